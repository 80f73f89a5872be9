// Byte-exact encodings of the activity, seven-day target, notice, online
// gift, sign-in, gift code, red-point, weekly reward, reminder and wheel
// tier messages, computed by hand from the field tables.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "client/protocol/codec.h"
#include "client/protocol/schema_test_support.h"

namespace {

using namespace schema_test;
using namespace protocol;

constexpr const char* kDefaultActivity = "08 00 10 00 18 00 70 00 78 00 90 01 00";
constexpr const char* kDefaultTask = "08 00 10 00 18 00 20 00 28 00 30 00 38 00";

TEST(ActivitiesSchema, ActivityListAndStateMessages) {
  RunTable({
      Make<Activity>("Activity: defaults, null texts left out", kDefaultActivity, [](auto&) {}),
      Make<Activity>("Activity: every field, empty texts written",
                     "08 07 10 21 18 01 22 01 4E 2A 00 32 01 64 3A 01 73 42 01 65 4A 03 30 2E 30 52 00 5A 00 62 01 69"
                     " 6A 00 70 00 78 03 80 01 04 88 01 64 88 01 C8 01 90 01 01 9A 01 01 36 A2 01 03 31 5F 32 A2 01 00"
                     " AA 01 00 AA 01 06 0A 04 08 01 10 02",
                     [](auto& r) {
                       r.activityId = 7;
                       r.activityType = 33;
                       r.activityOrder = 1;
                       r.activityName = "N";
                       r.activityIcon = "";
                       r.activityDateDescription = "d";
                       r.activityStartDate = "s";
                       r.activityEndDate = "e";
                       r.timeInDay_1 = "0.0";
                       r.timeInDay_2 = "";
                       r.timeInDay_3 = "";
                       r.activityIntro = "i";
                       r.activityTips = "";
                       r.activitySpeArgs = 3;
                       r.rewardDrop = {4};
                       r.rewardRequire = {100, 200};
                       r.activityClass = 1;
                       r.requireText = {"6"};
                       r.requireStr = {"1_2", ""};
                       r.rewardDrops.emplace_back();
                       AddItem(r.rewardDrops.emplace_back().rewardItems, 1, 2);
                     }),
      Make<ActivityState>("ActivityState: defaults, ext 0 left out", "08 00 10 00 18 00", [](auto&) {}),
      Make<ActivityState>("ActivityState: every field", "08 07 10 F4 03 18 01 20 01 20 02 28 03 30 64 38 01",
                          [](auto& r) {
                            r.activityId = 7;
                            r.progress = 500;
                            r.isOpen = true;
                            r.awardState = {1, 2};
                            r.ext = 3;
                            r.awardTimesLimit = {100};
                            r.hasaAwardTimes = {1};
                          }),
      Make<GetActivityListSC>("GetActivityListSC: defaults", "", [](auto&) {}),
      Make<GetActivityListSC>("GetActivityListSC: one activity", (std::string("0A 0D ") + kDefaultActivity).c_str(),
                              [](auto& r) { r.activityList.emplace_back(); }),
      Make<GetActivityStateSC>("GetActivityStateSC: defaults", "", [](auto&) {}),
      Make<GetActivityStateSC>("GetActivityStateSC: one state", "0A 06 08 00 10 00 18 00",
                               [](auto& r) { r.activityState.emplace_back(); }),
      Make<UpdateActivityStateSC>("UpdateActivityStateSC: defaults, no state", "", [](auto&) {}),
      Make<UpdateActivityStateSC>("UpdateActivityStateSC", "0A 06 08 07 10 00 18 00 10 01",
                                  [](auto& r) {
                                    r.activityState.emplace().activityId = 7;
                                    r.redPointMsg = 1;
                                  }),
      Make<GetActivityAwardCS>("GetActivityAwardCS: tier 0 left out", "08 00", [](auto&) {}),
      Make<GetActivityAwardCS>("GetActivityAwardCS: tier 2", "08 07 10 02",
                               [](auto& r) {
                                 r.activityId = 7;
                                 r.awardIndex = 2;
                               }),
      Make<ActivityExtActionCS>("ActivityExtActionCS: defaults", "08 00", [](auto&) {}),
      Make<ActivityExtActionCS>("ActivityExtActionCS", "08 07", [](auto& r) { r.activityId = 7; }),
  });

  // Repeated texts read one key per value only: a second entry appends.
  Activity activity;
  ASSERT_TRUE(Decode(Bytes("9A 01 01 61 9A 01 00"), activity));
  EXPECT_EQ(activity.requireText, (std::vector<std::string>{"a", ""}));
  EXPECT_FALSE(activity.activityName);  // a required text never sent stays null
}

TEST(ActivitiesSchema, SevenDayTargetMessages) {
  RunTable({
      Make<TargetActivityReward>("TargetActivityReward: defaults", "08 00 18 00", [](auto&) {}),
      Make<TargetActivityReward>("TargetActivityReward", "08 0A 12 06 0A 04 08 01 10 02 18 01",
                                 [](auto& r) {
                                   r.count = 10;
                                   AddItem(r.item.emplace().rewardItems, 1, 2);
                                   r.state = 1;
                                 }),
      Make<TargetActivityTask>("TargetActivityTask: defaults", "08 00", [](auto&) {}),
      Make<TargetActivityTask>("TargetActivityTask: one task", (std::string("08 02 12 0E ") + kDefaultTask).c_str(),
                               [](auto& r) {
                                 r.day = 2;
                                 r.tasks.emplace_back();
                               }),
      Make<TargetActivityTopRewardInfo>("TargetActivityTopRewardInfo: defaults, no fields 3 and 5", "20 00",
                                        [](auto&) {}),
      Make<TargetActivityTopRewardInfo>("TargetActivityTopRewardInfo: every field, empty desc written",
                                        "0A 04 08 00 18 00 12 00 18 19 20 03 28 3C",
                                        [](auto& r) {
                                          r.rewards.emplace_back();
                                          r.desc = "";
                                          r.petId = 25;
                                          r.currentCount = 3;
                                          r.rewardRemainTime = 60;
                                        }),
      Make<TargetActivityInfoSC>("TargetActivityInfoSC: defaults", "10 00 28 00", [](auto&) {}),
      Make<TargetActivityInfoSC>("TargetActivityInfoSC: every field, ended",
                                 "0A 02 08 01 10 FF FF FF FF FF FF FF FF FF 01 1A 01 6E 22 02 20 00 28 01 32 01 74",
                                 [](auto& r) {
                                   r.tasks.emplace_back().day = 1;
                                   r.remainTime = -1;
                                   r.name = "n";
                                   r.topRewardInfo.emplace();
                                   r.date = 1;
                                   r.title = "t";
                                 }),
      Make<TargetActivityGetRewardSC>("TargetActivityGetRewardSC: defaults", "", [](auto&) {}),
      Make<TargetActivityGetRewardSC>("TargetActivityGetRewardSC: tiers under 3", "1A 04 08 00 18 00",
                                      [](auto& r) { r.rewards.emplace_back(); }),
      Make<TargetActivityGetTaskRewardCS>("TargetActivityGetTaskRewardCS: defaults", "08 00", [](auto&) {}),
      Make<TargetActivityGetTaskRewardCS>("TargetActivityGetTaskRewardCS", "08 04", [](auto& r) { r.taskId = 4; }),
      Make<TargetActivityGetTaskRewardSC>("TargetActivityGetTaskRewardSC: defaults", "08 00", [](auto&) {}),
      Make<TargetActivityGetTaskRewardSC>("TargetActivityGetTaskRewardSC", "08 03 12 04 08 00 18 02",
                                          [](auto& r) {
                                            r.currentCount = 3;
                                            r.rewards.emplace_back().state = 2;
                                          }),
      Make<TargetActivityTaskUpdateSC>("TargetActivityTaskUpdateSC: defaults", "", [](auto&) {}),
      Make<TargetActivityTaskUpdateSC>("TargetActivityTaskUpdateSC", "0A 0E 08 09 10 00 18 00 20 00 28 00 30 00 38 00",
                                       [](auto& r) { r.tasks.emplace_back().id = 9; }),
      Make<TargetActivityRedPointSC>("TargetActivityRedPointSC: defaults, false written", "08 00", [](auto&) {}),
      Make<TargetActivityRedPointSC>("TargetActivityRedPointSC", "08 01", [](auto& r) { r.show = true; }),
  });
  ExpectEmptyKeepsUnknown<TargetActivityGetRewardCS>();

  // Fields 1 and 2 of the claim reply are not ours: kept, written back last.
  TargetActivityGetRewardSC claimed;
  ASSERT_TRUE(Decode(Bytes("08 01 12 00 1A 04 08 00 18 02"), claimed));
  ASSERT_EQ(claimed.rewards.size(), 1u);
  EXPECT_EQ(claimed.rewards[0].state, 2);
  EXPECT_EQ(Hex(Encode(claimed)), "1A 04 08 00 18 02 08 01 12 00");
}

TEST(ActivitiesSchema, NoticeAndHeroRewardMessages) {
  RunTable({
      Case<Advertisement>(
          "Advertisement: defaults", [](auto&) {}, "10 00 20 00",
          [](const auto& r) {
            EXPECT_FALSE(r.url);
            EXPECT_EQ(r.adtCode, "");  // an absent optional text reads empty
          }),
      Make<Advertisement>("Advertisement: empty name written", "0A 00 10 02 1A 01 63 20 01",
                          [](auto& r) {
                            r.url = "";
                            r.adtId = 2;
                            r.adtCode = "c";
                            r.desplayType = 1;
                          }),
      Make<Advertisement>("Advertisement: empty code left out", "0A 01 61 10 00 20 00",
                          [](auto& r) {
                            r.url = "a";
                            r.adtCode = "";
                          }),
      Make<OpenAdvertisementSC>("OpenAdvertisementSC: defaults", "", [](auto&) {}),
      Make<OpenAdvertisementSC>("OpenAdvertisementSC", "0A 04 10 00 20 00", [](auto& r) { r.adtList.emplace_back(); }),
      Make<GetAdvertisementListSC>("GetAdvertisementListSC: defaults", "", [](auto&) {}),
      Make<GetAdvertisementListSC>("GetAdvertisementListSC", "0A 04 10 00 20 00",
                                   [](auto& r) { r.adtList.emplace_back(); }),
      Make<HeroGetStateSC>("HeroGetStateSC: ready to collect is an empty body", "", [](auto&) {}),
      Make<HeroGetStateSC>("HeroGetStateSC: hidden, -1 in ten bytes", "08 FF FF FF FF FF FF FF FF FF 01 10 07",
                           [](auto& r) {
                             r.playerGetTime = -1;
                             r.id = 7;
                           }),
  });
}

TEST(ActivitiesSchema, OnlineGiftAndSignInMessages) {
  RunTable({
      Make<OnlineGiftInfoSC>("OnlineGiftInfoSC: defaults, false written", "08 00 10 00 18 00", [](auto&) {}),
      Make<OnlineGiftInfoSC>("OnlineGiftInfoSC", "08 D8 04 10 1E 18 01",
                             [](auto& r) {
                               r.progress = 600;
                               r.timeRemaining = 30;
                               r.isOverToday = true;
                             }),
      Make<GetOnlineGiftCS>("GetOnlineGiftCS: defaults", "08 00", [](auto&) {}),
      Make<GetOnlineGiftCS>("GetOnlineGiftCS", "08 D8 04", [](auto& r) { r.progress = 600; }),
      Make<GetOnlineGiftSC>("GetOnlineGiftSC: defaults", "", [](auto&) {}),
      Make<GetOnlineGiftSC>("GetOnlineGiftSC: all collected",
                            "08 07 12 04 08 01 10 02 1A 0F 08 FF FF FF FF FF FF FF FF FF 01 10 00 18 00",
                            [](auto& r) {
                              r.cardId = 7;
                              AddItem(r.award, 1, 2);
                              r.next.emplace().progress = -1;
                            }),
      Make<GetLoginCountSC>("GetLoginCountSC: defaults, state 0 written", "08 00 10 00", [](auto&) {}),
      Make<GetLoginCountSC>("GetLoginCountSC", "08 05 10 01",
                            [](auto& r) {
                              r.loginCount = 5;
                              r.getState = 1;
                            }),
      Make<GetLoginAwardSC>("GetLoginAwardSC: defaults, state 0 written", "10 00", [](auto&) {}),
      Make<GetLoginAwardSC>("GetLoginAwardSC", "0A 04 08 01 10 02 10 02",
                            [](auto& r) {
                              AddItem(r.itemList, 1, 2);
                              r.getState = 2;
                            }),
  });
}

TEST(ActivitiesSchema, GiftCodeRedPointWeeklyAndReminderMessages) {
  RunTable({
      Make<SendCDKeyCS>("SendCDKeyCS: no code is an empty body", "", [](auto&) {}),
      Make<SendCDKeyCS>("SendCDKeyCS: empty code written", "0A 00", [](auto& r) { r.cdkey = ""; }),
      Make<SendCDKeyCS>("SendCDKeyCS: one character", "0A 01 41", [](auto& r) { r.cdkey = "A"; }),
      Make<SendCDKeySC>("SendCDKeySC: no creature is an empty body", "", [](auto&) {}),
      Make<SendCDKeySC>("SendCDKeySC", "08 19", [](auto& r) { r.cardId = 25; }),
      Make<CommonRedPointSC>("CommonRedPointSC: defaults", "", [](auto&) {}),
      Make<CommonRedPointSC>("CommonRedPointSC: one key per value", "08 01 08 03",
                             [](auto& r) {
                               r.typeList = {1, 3};
                             }),
      Make<GetWeeklyRewardCS>("GetWeeklyRewardCS: defaults", "08 00", [](auto&) {}),
      Make<GetWeeklyRewardCS>("GetWeeklyRewardCS", "08 03", [](auto& r) { r.orderId = 3; }),
      Make<WeeklyRewardItem>("WeeklyRewardItem: defaults", "08 00 18 00", [](auto&) {}),
      Make<WeeklyRewardItem>("WeeklyRewardItem", "08 01 12 00 18 03",
                             [](auto& r) {
                               r.id = 1;
                               r.dropItems.emplace();
                               r.timesRequire = 3;
                             }),
      Make<GetWeeklyRewardInfoSC>("GetWeeklyRewardInfoSC: defaults, time 0 written", "08 00", [](auto&) {}),
      Make<GetWeeklyRewardInfoSC>("GetWeeklyRewardInfoSC: 64-bit time", "08 80 80 80 80 80 20 12 04 08 00 18 00",
                                  [](auto& r) {
                                    r.surplusExpeditonTime = std::int64_t{1} << 40;
                                    r.rewardItems.emplace_back();
                                  }),
      Make<GetWeeklyRewardSC>("GetWeeklyRewardSC: defaults", "", [](auto&) {}),
      Make<GetWeeklyRewardSC>("GetWeeklyRewardSC", "0A 04 08 01 10 02 12 01 31",
                              [](auto& r) {
                                AddItem(r.reward, 1, 2);
                                r.weeklyRewardsReciveIds = "1";
                              }),
      Make<RemindMsg>("RemindMsg: defaults, target 0 left out", "08 00", [](auto&) {}),
      Make<RemindMsg>("RemindMsg", "08 02 10 09",
                      [](auto& r) {
                        r.type = 2;
                        r.targetId = 9;
                      }),
      Make<RemindUpataSC>("RemindUpataSC: defaults", "", [](auto&) {}),
      Make<RemindUpataSC>("RemindUpataSC", "0A 02 08 00", [](auto& r) { r.remindMsg.emplace_back(); }),
  });

  CommonRedPointSC dots;
  ASSERT_TRUE(Decode(Bytes("0A 02 01 03"), dots));  // packed
  EXPECT_EQ(dots.typeList, (std::vector<std::int32_t>{1, 3}));
}

TEST(ActivitiesSchema, WheelTierMessages) {
  RunTable({
      Make<AchRewardList>("AchRewardList: defaults, null title and state 0 left out", "", [](auto&) {}),
      Make<AchRewardList>("AchRewardList: empty title written", "0A 00 12 04 08 01 10 02 18 01",
                          [](auto& r) {
                            r.title = "";
                            AddItem(r.itemAwardList, 1, 2);
                            r.getReward = 1;
                          }),
      Make<GetAchRewardCS>("GetAchRewardCS: tier 0 still written", "08 00", [](auto&) {}),
      Make<GetAchRewardCS>("GetAchRewardCS", "08 02", [](auto& r) { r.index = 2; }),
  });
  ExpectEmptyKeepsUnknown<GetAchRewardSC>();
}

}  // namespace
