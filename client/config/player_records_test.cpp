// Byte-exact encodings of the player tables, computed by hand from the schema and
// checked against stock protoc; then the other wire forms the readers take.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "client/config/config_record_test_support.h"
#include "generated/config/records.h"

namespace {

using namespace config_record_test;
using namespace LocalDataProto;

TEST(PlayerRecords, EncodeToHandCheckedBytes) {
  RunTable({
      Case<QVLocalUserData>(
          "root: every list and both single records; a zero level row stays in place",
          [](auto& r) {
            {
              auto& e0 = r.m_expInfoList.emplace_back();
              e0.m_lv = 1;
              e0.m_exp = 100;
            }
            r.m_expInfoList.emplace_back();
            {
              auto& e0 = r.m_apInfoList.emplace_back();
              e0.m_lv = 1;
              e0.m_currLvMaxAp = 60;
              e0.m_maxMaxAp = 999;
              e0.m_apPerLvAdd = 5;
              e0.m_apRecoverTime = 300;
              e0.m_apRecoverNum = 1;
            }
            {
              auto& e0 = r.m_tiredInfoList.emplace_back();
              e0.m_caughtPointCount = 100;
              e0.m_encountersCost = 2;
              e0.m_battleCompleteCost = 3;
            }
            {
              auto& e0 = r.m_realPvpDataList.emplace_back();
              e0.m_lv = 1;
              e0.m_name = "Bronze";
              e0.m_maxScore = 1000;
            }
            {
              auto& e0 = r.m_realPvpConfigList.emplace_back();
              e0.m_sessionOrder = 1;
              e0.m_timeInDay = "12:00";
            }
            {
              auto& s0 = r.m_localSpInfo.emplace();
              s0.m_spMaxCount = 10;
            }
            {
              auto& s0 = r.m_localfriendInfo.emplace();
              s0.m_maxFriend = 50;
            }
            {
              auto& e0 = r.m_TitleInfoList.emplace_back();
              e0.m_TitleId = 1;
              e0.m_TitleName = "Champion";
            }
            {
              auto& e0 = r.m_royalDataList.emplace_back();
              e0.m_lv = 1;
            }
            {
              auto& e0 = r.m_royalConfigList.emplace_back();
              e0.m_timeInDay = "20:00";
            }
            {
              auto& e0 = r.m_royalSDDataList.emplace_back();
              e0.m_lv = 2;
            }
            {
              auto& e0 = r.m_royalSDConfigList.emplace_back();
              e0.m_timeInDay = "21:00";
            }
            {
              auto& e0 = r.m_teamPvpInfoList.emplace_back();
              e0.m_id = 3;
            }
            r.m_realPvpNotSupportSkills = {101, 0};
            r.m_guildWarNotSupportSkills = {102};
            r.m_guildWarNotSupportBuffs = {7};
          },
          "0A 04 08 01 10 64 0A 00 12 0E 08 01 10 3C 18 E7 07 20 05 28 AC 02 30 01 1A 06 08 64 10 02"
          " 18 03 22 0D 10 01 1A 06 42 72 6F 6E 7A 65 28 E8 07 2A 09 08 01 12 05 31 32 3A 30 30 32 02"
          " 08 0A 3A 02 08 32 42 0C 08 01 22 08 43 68 61 6D 70 69 6F 6E 4A 02 10 01 52 07 12 05 32 30"
          " 3A 30 30 62 02 10 02 6A 07 12 05 32 31 3A 30 30 72 02 08 03 78 65 78 00 80 01 66 88 01 07",
          [](const auto& r) {
            ASSERT_EQ(r.m_expInfoList.size(), 2u);
            EXPECT_EQ(r.m_expInfoList[1].m_exp, 0);
            ASSERT_TRUE(r.m_localSpInfo);
            ASSERT_TRUE(r.m_localfriendInfo);
            EXPECT_EQ(r.m_localfriendInfo->m_maxFriend, 50);
          }),
      Case<QVFriendInfo>(
          "friend limits: every field",
          [](auto& r) {
            Numbered(1, r.m_maxFriend, r.m_sendFriendShipNum, r.m_getFriendShipNum, r.m_getAmountByDay,
                     r.m_sendAmountByDay, r.m_sendPowerEachTime, r.m_getPowerEachTime, r.m_getTimesEachFriend,
                     r.m_sendTimesEachFriend);
          },
          "08 01 10 02 18 03 20 04 28 05 30 06 38 07 40 08 48 09"),
      Case<QVlocalTitleInfo>(
          "road-museum title: every field",
          [](auto& r) {
            Numbered(1, r.m_TitleId, r.m_TitleType, r.m_TitleGrade);
            r.m_TitleName = "Explorer";
          },
          "08 01 10 02 18 03 22 08 45 78 70 6C 6F 72 65 72"),
      Case<QVLocalTeamPvpDataInfo>(
          "team-PvP rank level: every field",
          [](auto& r) {
            Numbered(1, r.m_id, r.m_lv);
            r.m_name = "Silver";
            r.m_minScore = 1000;
            r.m_maxScore = 2000;
            Numbered(6, r.m_upgradeId, r.m_rankNeedLv, r.m_dailyDropId, r.m_monthDropId);
          },
          "08 01 10 02 1A 06 53 69 6C 76 65 72 20 E8 07 28 D0 0F 30 06 38 07 40 08 48 09"),
      Case<QVTitleInfo>(
          "title screen entry: every field",
          [](auto& r) {
            r.m_titleID = 1;
            r.m_titleName = "n";
            r.m_titleResource = "title_1";
            r.m_titleType = 5;
            r.m_titleOrder = 2;
            r.m_tieltDescribe = "First title";
            r.m_titlePrescription = 7;
            r.m_titleUnlockCodition = 3;
          },
          "08 01 12 01 6E 1A 07 74 69 74 6C 65 5F 31 20 05 28 02 32 0B 46 69 72 73 74 20 74 69 74 6C"
          " 65 38 07 40 03"),
      Case<QVBadgeInfo>(
          "badge with an empty title resource writes no field 7",
          [](auto& r) {
            r.m_badgeId = 1;
            r.m_badgeName = "Collector";
            r.m_badgeType = 1;
            r.m_badgeDes = "Catch 10";
            r.m_badgeUnlockId = 11;
            r.m_badgeRes = "badge_1";
          },
          "08 01 12 09 43 6F 6C 6C 65 63 74 6F 72 18 01 22 08 43 61 74 63 68 20 31 30 28 0B 32 07 62"
          " 61 64 67 65 5F 31"),
      Case<QVBadgeInfo>(
          "badge naming a title",
          [](auto& r) {
            r.m_badgeId = 2;
            r.m_titleResource = "17";
          },
          "08 02 3A 02 31 37"),
      Case<QVBadgeConditionInfo>(
          "badge condition: every field",
          [](auto& r) {
            r.m_unLockId = 11;
            r.m_unLockType = 1;
            r.m_unLockArges_1 = 10;
            r.m_unLockArges_2 = 2;
          },
          "08 0B 10 01 18 0A 20 02"),
      Case<QVChampionChestInfo>(
          "chest with position, model and preview only: fields 8, 9 and 11",
          [](auto& r) {
            r.m_chestPos = "1;0;-2";
            r.m_chestType = 2;
            r.m_dorpShow = "20010001;2001";
          },
          "42 06 31 3B 30 3B 2D 32 48 02 5A 0D 32 30 30 31 30 30 30 31 3B 32 30 30 31"),
      Case<QVChampionChestInfo>(
          "chest: the other fields",
          [](auto& r) {
            Numbered(1, r.m_champtionOrder, r.m_battleChatId);
            r.m_difficultyCoefficientLess = 0.5f;
            r.m_difficultyCoefficientBigest = 1.5f;
            Numbered(5, r.m_chaptionRewardNum, r.m_champtionRewardId, r.m_specialChatID);
            r.m_npcNormalChatId = 10;
          },
          "08 01 10 02 1D 00 00 00 3F 25 00 00 C0 3F 28 05 30 06 38 07 50 0A"),
      Case<QVBattleLeagueData>(
          "league settings: every field",
          [](auto& r) {
            r.m_dayBuyTime = 5;
            r.m_emptionPropId = 100000002;
            r.m_emptionPropNumber = 50;
            r.m_mostWins = 12;
            r.m_mostLoss = 3;
            r.m_leagueTimeInDay = "10:00-22:00";
          },
          "08 05 10 82 C2 D7 2F 18 32 20 0C 28 03 32 0B 31 30 3A 30 30 2D 32 32 3A 30 30"),
      Case<QVBattleLeagueRewardData>(
          "league win reward",
          [](auto& r) {
            r.m_winsNumber = 3;
            r.m_winsReward = 7001;
          },
          "08 03 10 D9 36"),
      Case<QVHelpGuideData>(
          "help guide entry: every field",
          [](auto& r) {
            r.m_helpGuideId = 1;
            r.m_helpGuideName = "Balls";
            r.m_helpGuide = 2001;
            r.m_helpGuideLv = 5;
            r.m_helpGuideIntroduce = "Throw a ball.";
          },
          "08 01 12 05 42 61 6C 6C 73 18 D1 0F 20 05 2A 0D 54 68 72 6F 77 20 61 20 62 61 6C 6C 2E"),
      Case<QVHelpGuideLogicData>(
          "help guide line: every field",
          [](auto& r) {
            Numbered(1, r.m_indexesId_1, r.m_indexesId_2, r.m_indexesId_3_1, r.m_indexesId_3_2, r.m_indexesId_3_3);
          },
          "08 01 10 02 18 03 20 04 28 05"),
  });
}

TEST(PlayerRecords, ReadOtherWireForms) {
  RunTable({
      Reads<QVLocalUserData>(
          "an empty file has empty lists and no single records", "", [](auto&) {}, "",
          [](const auto& r) {
            EXPECT_TRUE(r.m_expInfoList.empty());
            EXPECT_FALSE(r.m_localSpInfo);
            EXPECT_FALSE(r.m_localfriendInfo);
          }),
      Reads<QVLocalUserData>(
          "the friend record twice merges field by field",
          "3A 04 08 32 10 01 3A 02 08 3C",
          [](auto& r) {
            auto& f = r.m_localfriendInfo.emplace();
            f.m_maxFriend = 60;
            f.m_sendFriendShipNum = 1;
          },
          "3A 04 08 3C 10 01"),
      Reads<QVLocalUserData>(
          "packed id lists read like separate fields; number 11 is kept and written last",
          "58 05 7A 02 65 00 88 01 07 82 01 01 66",
          [](auto& r) {
            r.m_realPvpNotSupportSkills = {101, 0};
            r.m_guildWarNotSupportSkills = {102};
            r.m_guildWarNotSupportBuffs = {7};
            Unknown(r, "58 05");
          },
          "78 65 78 00 80 01 66 88 01 07 58 05"),
  });
}

TEST(PlayerRecords, DecodingAppendsToTheListsAlreadyHeld) {
  QVLocalUserData data;
  data.m_expInfoList.emplace_back().m_lv = 1;
  ASSERT_TRUE(LocalDataProto::Decode(Bytes("0A 02 08 02"), data));
  ASSERT_EQ(data.m_expInfoList.size(), 2u);
  EXPECT_EQ(data.m_expInfoList[0].m_lv, 1);
  EXPECT_EQ(data.m_expInfoList[1].m_lv, 2);
}

TEST(PlayerRecords, SamplePlayerDataTable) {
  QVLocalUserData data;
  config_record_test::ReadSampleTable("/Xml/RC2/userData.pb", data);
  ASSERT_EQ(data.m_expInfoList.size(), 100u);
  ASSERT_EQ(data.m_apInfoList.size(), 100u);
  for (std::size_t i = 0; i < 100; ++i) {
    EXPECT_EQ(data.m_expInfoList[i].m_lv, static_cast<std::int32_t>(i + 1));
    EXPECT_GT(data.m_apInfoList[i].m_apRecoverTime, 0) << "level " << i + 1;
  }
  EXPECT_FALSE(data.m_tiredInfoList.empty());
  EXPECT_GE(data.m_realPvpDataList.size(), 8u);
  EXPECT_GE(data.m_realPvpConfigList.size(), 2u);
  EXPECT_GE(data.m_royalConfigList.size(), 2u);
  EXPECT_GE(data.m_royalSDConfigList.size(), 2u);
  EXPECT_FALSE(data.m_royalDataList.empty());
  EXPECT_FALSE(data.m_royalSDDataList.empty());
  ASSERT_TRUE(data.m_localfriendInfo);
  EXPECT_GT(data.m_localfriendInfo->m_maxFriend, 0);
}

}  // namespace
