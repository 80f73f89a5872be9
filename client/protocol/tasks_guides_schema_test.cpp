// Byte-exact encodings of the task, optional task, tutorial guide, module
// unlock and dispatch task messages, computed by hand from the field tables.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "client/protocol/codec.h"
#include "client/protocol/schema_test_support.h"

namespace {

using namespace schema_test;
using namespace protocol;

// The braces make the 1 a 64-bit value before the shift, so bit 31 is an ordinary value bit. As a
// varint it is 80 80 80 80 08: four groups of seven zero bits, then 8, since 8 * 2^28 = 2^31.
constexpr std::int64_t kBigId = std::int64_t{1} << 31;  // one above the int32 range
// Seven key and value pairs, 14 bytes in all. The same text serves as a whole message and as a
// nested one, so the length byte 0E in front of it in the task list has to change if a field is
// added here.
constexpr const char* kDefaultTask = "08 00 10 00 18 00 20 00 28 00 30 00 38 00";

// A key byte is the field number times 8 plus the wire type, 0 for a varint and 2 for a
// length-prefixed value. So 18 is field 3 as a varint, and 52 is field 10 with a length after it.
TEST(TasksGuidesSchema, TaskMessages) {
  // 96 01 is 150 (22 + 1 * 128), and 80 80 80 80 80 20 is 2^40 (32 * 2^35). The string is a local
  // because its c_str() is handed to the table below and has to stay valid while the table runs.
  const std::string list =
      std::string("0A 0E ") + kDefaultTask + " 10 04 18 02 20 96 01 28 01 30 80 80 80 80 80 20 38 03 40 01";
  // Whether a zero goes on the wire is settled per message, so the defaults rows matter as much as
  // the filled ones: CompleteTaskCS writes 08 00 for id 0, while CompleteTaskSC drops cardId 0 and
  // encodes to nothing.
  RunTable({
      Make<TaskData>("TaskData: defaults, fields 1 to 7 written", kDefaultTask, [](auto&) {}),
      Make<TaskData>("TaskData: every field",
                     "08 01 10 02 18 AC 02 20 03 28 00 30 05 38 06 40 08 48 01 52 06 0A 04 08 01 10 02",
                     [](auto& r) {
                       // Field 5 is not assigned here and so appears as 28 00, which puts target
                       // at field 6 (30 05) and targetId at field 7 (38 06).
                       r.id = 1;
                       r.type = 2;
                       // 300 needs two varint bytes, low group first: 44 with the continuation bit
                       // is AC, then 2, as 44 + 2 * 128 = 300.
                       r.taskId = 300;
                       r.progress = 3;
                       r.target = 5;
                       r.targetId = 6;
                       r.typeId = 8;
                       r.isnew = true;
                       // The item is absent until emplace() creates it, which is why the defaults
                       // row has no key 52. Its body is one reward entry, 0A 04 08 01 10 02, hence
                       // the outer length 06.
                       AddItem(r.item.emplace().rewardItems, 1, 2);
                     }),
      Make<GetTaskListCS>("GetTaskListCS: defaults, an empty body", "", [](auto&) {}),
      Make<GetTaskListCS>("GetTaskListCS", "08 01", [](auto& r) { r.readType = 1; }),
      Make<GetTaskListSC>("GetTaskListSC: defaults, counters 2 to 5 written", "10 00 18 00 20 00 28 00", [](auto&) {}),
      Make<GetTaskListSC>("GetTaskListSC: every field, 64-bit server clock", list.c_str(),
                          [](auto& r) {
                            // A default element still costs 16 bytes, 0A 0E and the 14 bytes of
                            // zeros, because TaskData writes its first seven fields even when they
                            // are 0.
                            r.taskList.emplace_back();
                            r.taskCount = 4;
                            r.taskIndex = 2;
                            r.achCount = 150;
                            r.achIndex = 1;
                            r.serverTime = std::int64_t{1} << 40;
                            r.optionalCount = 3;
                            r.optionalRefreshCount = 1;
                          }),
      Make<CompleteTaskCS>("CompleteTaskCS: defaults", "08 00", [](auto&) {}),
      Make<CompleteTaskCS>("CompleteTaskCS: an ordinary task", "08 04", [](auto& r) { r.id = 4; }),
      Make<CompleteTaskCS>("CompleteTaskCS: two creatures handed in, unpacked", "08 04 10 05 10 80 80 80 80 08",
                           [](auto& r) {
                             r.id = 4;
                             // Each id gets its own key 10, and the second one proves that the ids
                             // are carried in 64 bits.
                             r.usingIds = {5, kBigId};
                           }),
      Make<CompleteTaskSC>("CompleteTaskSC: defaults", "", [](auto&) {}),
      Make<CompleteTaskSC>("CompleteTaskSC", "08 07 12 04 08 01 10 02",
                           [](auto& r) {
                             r.cardId = 7;
                             // The entry goes out as field 2: key 12, length 04, then 08 01 10 02
                             // for the arguments 1 and 2.
                             AddItem(r.award, 1, 2);
                           }),
      Make<GetTaskTotalAwardSC>("GetTaskTotalAwardSC: defaults", "08 00", [](auto&) {}),
      Make<GetTaskTotalAwardSC>("GetTaskTotalAwardSC", "08 05", [](auto& r) { r.taskCount = 5; }),
      Make<GetAchTotalAwardSC>("GetAchTotalAwardSC: defaults", "08 00 10 00", [](auto&) {}),
      Make<GetAchTotalAwardSC>("GetAchTotalAwardSC", "08 A0 01 10 02",
                               [](auto& r) {
                                 // 160 is past the one-byte limit of 127, so it becomes A0 01 (32
                                 // + 1 * 128).
                                 r.achCount = 160;
                                 r.achIndex = 2;
                               }),
  });
  ExpectEmptyKeepsUnknown<GetTaskTotalAwardCS, GetAchTotalAwardCS>();

  // Encoding writes one key per id, but decoding has to accept the packed form too. 12 02 05 06 is
  // field 2 holding two ids in two bytes, and the 10 07 after it must append to them, not replace
  // them.
  CompleteTaskCS handIn;  // hand-in ids packed, then one more
  ASSERT_TRUE(Decode(Bytes("08 04 12 02 05 06 10 07"), handIn));
  EXPECT_EQ(handIn.usingIds, (std::vector<std::int64_t>{5, 6, 7}));
}

TEST(TasksGuidesSchema, OptionalTaskMessages) {
  // Index 0 is a meaningful request here, so it has to appear as 08 00; leaving it out would make
  // the body empty.
  RunTable({
      Make<AcquireOptionalTaskCS>("AcquireOptionalTaskCS: give up, index 0 written", "08 00", [](auto&) {}),
      Make<AcquireOptionalTaskCS>("AcquireOptionalTaskCS: accept the second", "08 02", [](auto& r) { r.index = 2; }),
      Make<CompleteOptionalTaskSC>("CompleteOptionalTaskSC: defaults, an empty body", "", [](auto&) {}),
      Make<CompleteOptionalTaskSC>("CompleteOptionalTaskSC", "08 07 12 04 08 01 10 02",
                                   [](auto& r) {
                                     r.cardId = 7;
                                     AddItem(r.award, 1, 2);
                                   }),
  });
  ExpectEmptyKeepsUnknown<FastFinishOptionalTaskCS>();
}

TEST(TasksGuidesSchema, GuideMessages) {
  // A guideId of -1 is sign-extended to 64 bits before it is written, which gives ten varint
  // bytes, nine FF and a final 01. A five-byte 32-bit form would not match.
  RunTable({
      Make<GuideInfoSC>("GuideInfoSC: defaults, the skip flag written", "18 00", [](auto&) {}),
      Make<GuideInfoSC>("GuideInfoSC: lists one key per value", "08 03 08 04 10 09 18 01",
                        [](auto& r) {
                          // List entries keep their order, and a list's keys are all written
                          // before the next field: 08 03 08 04, then 10 09, then the flag.
                          r.guideIds = {3, 4};
                          r.setpIds = {9};
                          r.skipGuide = true;
                        }),
      Make<GuideCompleteCS>("GuideCompleteCS: defaults", "08 00", [](auto&) {}),
      Make<GuideCompleteCS>("GuideCompleteCS: all tutorials stopped", "08 FF FF FF FF FF FF FF FF FF 01",
                            [](auto& r) { r.guideId = -1; }),
      Make<GuideStepCompleteCS>("GuideStepCompleteCS: defaults", "08 00", [](auto&) {}),
      Make<GuideStepCompleteCS>("GuideStepCompleteCS", "08 05", [](auto& r) { r.stepId = 5; }),
      Make<GuideStepLogCS>("GuideStepLogCS: defaults", "08 00", [](auto&) {}),
      Make<GuideStepLogCS>("GuideStepLogCS", "08 06", [](auto& r) { r.actionId = 6; }),
      Make<CompleteGuideCS>("CompleteGuideCS: defaults", "08 00 10 00", [](auto&) {}),
      Make<CompleteGuideCS>("CompleteGuideCS", "08 01 10 02",
                            [](auto& r) {
                              r.guideId = 1;
                              r.stepId = 2;
                            }),
      Make<CompleteGuideSC>("CompleteGuideSC: defaults", "08 00", [](auto&) {}),
      Make<CompleteGuideSC>("CompleteGuideSC", "08 01", [](auto& r) { r.isComplete = true; }),
      Make<StartGuideSC>("StartGuideSC: defaults", "08 00 10 00 18 00 20 00", [](auto&) {}),
      Make<StartGuideSC>("StartGuideSC", "08 01 10 02 18 01 20 01",
                         [](auto& r) {
                           r.guideId = 1;
                           r.stepId = 2;
                           r.isSkip = true;
                           r.isRecord = true;
                         }),
  });
  ExpectEmptyKeepsUnknown<GuideInfoCS>();

  // Both lists read packed as well as one key per value, in any mix.
  GuideInfoSC info;
  // Field 1 arrives packed (0A 02 03 04) and then as a single value (08 05), giving 3, 4, 5 in
  // order of arrival. Field 2 arrives only packed, as 12 01 09.
  ASSERT_TRUE(Decode(Bytes("0A 02 03 04 08 05 12 01 09 18 01"), info));
  EXPECT_EQ(info.guideIds, (std::vector<std::int32_t>{3, 4, 5}));
  EXPECT_EQ(info.setpIds, (std::vector<std::int32_t>{9}));
  EXPECT_TRUE(info.skipGuide);
}

TEST(TasksGuidesSchema, ModuleUnlockMessages) {
  RunTable({
      Make<GetModuleInfoSC>("GetModuleInfoSC: defaults, every module open", "", [](auto&) {}),
      Case<GetModuleInfoSC>(
          "GetModuleInfoSC: every flag set to its field number, none under 4",
          [](auto& r) {
            // With each value equal to its field number, two swapped fields show up as a mismatch
            // in the bytes. Equal values such as all 1 would hide the swap.
            r.bastion = 1;
            r.smithy = 2;
            r.school = 3;
            // The numbering jumps from 3 to 5, so the bytes go from 18 03 straight to 28 05.
            r.temple = 5;
            r.mshop = 6;
            r.mine = 7;
            r.trade = 8;
            r.tower = 9;
            r.player = 10;
            r.packsack = 11;
            r.task = 12;
            r.friend_ = 13;
            r.guild = 14;
            r.shop = 15;
            // From field 16 on the key itself takes two bytes: 16 * 8 = 128 encodes as 80 01,
            // followed by the value 10.
            r.speedup = 16;
            r.speedup2 = 17;
            r.auto_ = 18;
            r.xg12 = 19;
            r.ldz = 20;
            r.lhl = 21;
            r.training = 22;
            r.achievement = 23;
            r.dayTask = 24;
            r.social = 25;
            r.hunting = 26;
            r.boss = 27;
            r.arena = 28;
            r.allianceCompetitive = 29;
            r.friendlyShop = 30;
            r.staticExchange = 31;
            r.shiningExchange = 32;
            r.miracleExchagne = 33;
            r.summon = 34;
            r.chat = 35;
            r.optionalTask = 36;
            r.champion = 37;
            r.alliance = 38;
            // The highest key is 39 * 8 = 312, written B8 02 (56 + 2 * 128), then the value 27 in
            // hex.
            r.blinkExchagne = 39;
          },
          "08 01 10 02 18 03 28 05 30 06 38 07 40 08 48 09 50 0A 58 0B 60 0C 68 0D 70 0E 78 0F 80 01 10 88 01 11"
          " 90 01 12 98 01 13 A0 01 14 A8 01 15 B0 01 16 B8 01 17 C0 01 18 C8 01 19 D0 01 1A D8 01 1B E0 01 1C"
          " E8 01 1D F0 01 1E F8 01 1F 80 02 20 88 02 21 90 02 22 98 02 23 A0 02 24 A8 02 25 B0 02 26 B8 02 27"),
      Make<OpenModuleSC>("OpenModuleSC: defaults", "", [](auto&) {}),
      Make<OpenModuleSC>("OpenModuleSC: guild and an unknown -1", "08 11 08 FF FF FF FF FF FF FF FF FF 01",
                         [](auto& r) {
                           // The negative id takes the ten-byte sign-extended form and has to come
                           // back as -1 in a 32-bit element.
                           r.moduleId = {17, -1};
                         }),
      Make<CompleteModuleCS>("CompleteModuleCS: module 0 still written", "08 00", [](auto&) {}),
      Make<CompleteModuleCS>("CompleteModuleCS", "08 11", [](auto& r) { r.moduleId = 17; }),
  });

  // guild and alliance are two fields; a field 4 is kept as unknown.
  GetModuleInfoSC modules;
  // 70 is field 14, guild, and 20 is field 4, which has no member. Alliance is field 38 and must
  // stay 0.
  ASSERT_TRUE(Decode(Bytes("70 01 20 05"), modules));
  EXPECT_EQ(modules.guild, 1);
  EXPECT_EQ(modules.alliance, 0);
  // The unknown pair is written back after the known field, not sorted in by number, and the flags
  // that are 0 add nothing.
  EXPECT_EQ(Hex(Encode(modules)), "70 01 20 05");

  OpenModuleSC opened;
  // The packed run 11 0F gives 17 and 15, and the single value 1 is appended after them.
  ASSERT_TRUE(Decode(Bytes("0A 02 11 0F 08 01"), opened));
  EXPECT_EQ(opened.moduleId, (std::vector<std::int32_t>{17, 15, 1}));
}

TEST(TasksGuidesSchema, DispatchTaskMessages) {
  // The nested card is 14 bytes (0E) of zeros that skip field 5: its keys run 08 10 18 20 and then
  // 30 38 40. The two long varints are 2^31 in field 4 and 2^40 in field 5.
  const char* full =
      "08 03 12 0E 08 00 10 00 18 00 20 00 30 00 38 00 40 00 18 01 20 80 80 80 80 08 28 80 80 80 80 80 20 30 02";
  // Task id 0 is left out by startSendTaskCS, getSendTaskRewardCS and cancelSendTaskCS, but
  // refreshSendTaskCS writes it as 08 00. Making them uniform would break these rows.
  RunTable({
      Make<SendTaskInfo>("SendTaskInfo: all 0 is an empty body", "", [](auto&) {}),
      Case<SendTaskInfo>(
          "SendTaskInfo: times beyond 32 bits",
          [](auto& r) {
            r.sendTaskId = 3;
            r.cards.emplace_back();
            r.state = 1;
            r.remainTime = kBigId;
            r.disappearTime = std::int64_t{1} << 40;
            r.index = 2;
          },
          full,
          [](const auto& r) {
            // The decimal literals state 2^31 and 2^40 independently of the shifts used to fill
            // the message, so a value cut to 32 bits cannot pass.
            EXPECT_EQ(r.remainTime, std::int64_t{2147483648});
            EXPECT_EQ(r.disappearTime, std::int64_t{1099511627776});
          }),
      Make<requestSendTaskInfoSC>("requestSendTaskInfoSC: defaults", "", [](auto&) {}),
      Make<requestSendTaskInfoSC>("requestSendTaskInfoSC", "0A 00 10 01 18 05 20 02",
                                  [](auto& r) {
                                    // A default SendTaskInfo has an empty body, yet the entry
                                    // still has to be sent as 0A 00, or the receiver would see a
                                    // shorter list.
                                    r.sendTaskInfos.emplace_back();
                                    r.dailyOverNum = 1;
                                    r.maxNum = 5;
                                    r.dailyRefreshNum = 2;
                                  }),
      Make<startSendTaskCS>("startSendTaskCS: task 0 left out", "", [](auto&) {}),
      Make<startSendTaskCS>("startSendTaskCS: two creatures", "08 03 10 05 10 06",
                            [](auto& r) {
                              r.sendTaskId = 3;
                              r.cardIdList = {5, 6};
                            }),
      Make<startSendTaskSC>("startSendTaskSC: defaults", "", [](auto&) {}),
      Make<startSendTaskSC>("startSendTaskSC: the started task", "0A 02 30 01",
                            [](auto& r) { r.sendTaskInfo.emplace().index = 1; }),
      Make<getSendTaskRewardCS>("getSendTaskRewardCS: defaults", "", [](auto&) {}),
      Make<getSendTaskRewardCS>("getSendTaskRewardCS", "08 03", [](auto& r) { r.sendTaskId = 3; }),
      Make<getSendTaskRewardSC>("getSendTaskRewardSC: defaults", "", [](auto&) {}),
      Make<getSendTaskRewardSC>("getSendTaskRewardSC", "0A 04 08 01 10 02", [](auto& r) { AddItem(r.reward, 1, 2); }),
      Make<refreshSendTaskCS>("refreshSendTaskCS: task 0 still written", "08 00", [](auto&) {}),
      Make<refreshSendTaskCS>("refreshSendTaskCS", "08 03", [](auto& r) { r.sendTaskId = 3; }),
      Make<cancelSendTaskCS>("cancelSendTaskCS: defaults", "", [](auto&) {}),
      Make<cancelSendTaskCS>("cancelSendTaskCS", "08 03", [](auto& r) { r.sendTaskId = 3; }),
  });
}

}  // namespace
