// Byte-exact encodings of the guild records, computed by hand from the schema and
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

// The expected bytes hold only non-zero fields, in ascending field number. Varints carry seven
// bits a byte, low part first: the 5000 of the first case is 39 * 128 + 8 and becomes 88 27.
TEST(GuildRecords, EncodeToHandCheckedBytes) {
  RunTable({
      Case<QVGuildData>(
          "guild level: every field",
          [](auto& r) {
            r.m_guildGrade = 2;
            r.m_nextGradeLv = 5000;
            r.m_guildNumber = 25;
            r.m_vicePresidentNumber = 2;
            r.m_guildIcon = 1;
            r.m_iconID = 3;
            r.m_welfare = 4;
          },
          "08 02 10 88 27 18 19 20 02 28 01 30 03 38 04"),
      Case<QVEstablishGuildData>(
          "founding terms: every field",
          [](auto& r) {
            r.m_playerLv = 20;
            r.m_costDiamonds = 1;
            r.m_costNumber = 500;
            r.m_vipLv = 3;
            r.m_applyGuild = 5;
          },
          "08 14 10 01 18 F4 03 20 03 28 05"),
      Case<QVGuildScienceData>(
          "science level: floats, texts and the high numbers",
          [](auto& r) {
            // This record has fields up to number 46, split over two cases: the one here sets 21
            // of them and the last case of this table the other 25. A new column needs a place in
            // one of the two.
            r.m_scienceLv = 1;
            r.m_guildHall = 20;
            r.m_guildHallExperience = 1001;
            // 1.05 is rounded to the nearest 32-bit float, 3F866666 in hex, and stored low byte
            // first as 66 66 86 3F.
            r.m_zumiResearch = 1.05f;
            r.m_zumiResearchCondition = 1002;
            r.m_guardianGuard = 0.5f;
            r.m_fruitTreeExperience = 1003;
            r.m_fruitTreeMatureFrequency = 3;
            r.m_fruitTreeNumber = 2;
            // Two ids joined by a semicolon travel as plain text: 8A 01 opens field 17 and 13 is
            // hexadecimal for its 19 characters.
            r.m_dorpShow = "100000016;100000017";
            r.m_fruitTreeName = "Fig";
            r.m_contribution = 0.5f;
            r.m_strengthenExperiencee = 7;
            r.m_epicZumi = 1.5f;
            r.m_counterpartExperience = 8;
            r.m_spirit = 10;
            r.m_spiritCondition = 1004;
            r.m_fatigue = 30;
            r.m_fatigueCondition = 1005;
            r.m_fruitTreeFlower = 4;
            r.m_fruitTreeGains = 6;
          },
          "08 01 10 14 18 E9 07 25 66 66 86 3F 28 EA 07 35 00 00 00 3F 50 EB 07 70 03 78 02 8A 01 13"
          " 31 30 30 30 30 30 30 31 36 3B 31 30 30 30 30 30 30 31 37 92 01 03 46 69 67 CD 01 00 00 00"
          " 3F E0 01 07 AD 02 00 00 C0 3F C0 02 08 C8 02 0A D0 02 EC 07 D8 02 1E E0 02 ED 07 E8 02 04"
          " F0 02 06"),
      Case<QVFruitTreeData>(
          "fruit tree care: every field",
          [](auto& r) {
            r.m_waterNumer = 5;
            r.m_fertilizerNumber = 3;
            // This id and the fertilizer's below have the values of kGoldItemId and kCrystalItemId
            // in creature_rules.h. They differ only in the first varint byte, 81 against 82.
            r.m_waterPropId = 100000001;
            r.m_waterPropNumber = 1000;
            r.m_waterContribution = 10;
            r.m_fertilizerPropId = 100000002;
            r.m_fertilizerPropNumber = 20;
            r.m_fertilizerFertilizer = 30;
            r.m_waterReduceTime = 600;
            r.m_fertilizerReduceTime = 1800;
          },
          "08 05 10 03 18 81 C2 D7 2F 20 E8 07 28 0A 30 82 C2 D7 2F 38 14 40 1E 48 D8 04 50 88 0E"),
      Case<QVGuildScienceSysData>(
          "unused consumption row",
          [](auto& r) {
            r.m_scienceUpgradeConsume = 1;
            r.m_increaseExperience = 2;
          },
          "08 01 10 02"),
      Case<QVGuildSUnlockData>(
          "science tree node, position fields without prefix",
          [](auto& r) {
            // An id of this size exceeds 28 bits, so its varint takes five bytes, C1 E4 C1 EE 01,
            // where the ids around 100000000 need four.
            r.m_scienceId = 500200001;
            r.m_scienceName = "Hall";
            r.m_scienceIconId = 5001;
            r.m_scienceUnlockId = 1000;
            r.iconPosX = 1;
            r.iconPosY = 2;
            r.m_scienceType = 1;
            r.m_classify = 1;
            r.m_unlockDescribe = "Locked";
            r.m_updataDescribe = "Members +";
            r.m_scienceEffectField = "e";
            r.m_scienceUpdataField = "u";
          },
          "08 C1 E4 C1 EE 01 12 04 48 61 6C 6C 18 89 27 20 E8 07 28 01 30 02 38 01 40 01 4A 06 4C 6F"
          " 63 6B 65 64 52 09 4D 65 6D 62 65 72 73 20 2B 5A 01 65 62 01 75"),
      Case<QVGuildSConditionData>(
          "materials in slots 1 and 4 and the lock marker",
          [](auto& r) {
            // Each slot's material is followed directly by its amount, in fields 3 to 10: 18 and
            // 20 for slot 1, up to 48 and 50 for slot 4. Distinct values in all four slots make a
            // mixed-up pair visible.
            r.m_updataId = 1001;
            r.m_unlockCondition = 2;
            r.m_unlockMaterial_1 = 100000016;
            r.m_item_1 = 50;
            r.m_unlockMaterial_2 = 7;
            r.m_item_2 = 1;
            r.m_unlockMaterial_3 = 8;
            r.m_item_3 = 2;
            r.m_unlockMaterial_4 = 100000019;
            r.m_item_4 = 5;
            r.m_unlockScienceId = 9;
            r.m_exclusiveScienceRank = 3;
            r.m_exclusiveScienceId = 500200002;
          },
          "08 E9 07 10 02 18 90 C2 D7 2F 20 32 28 07 30 01 38 08 40 02 48 93 C2 D7 2F 50 05 58 09 60"
          " 03 68 C2 E4 C1 EE 01"),
      Case<QVGuildBuildingData>(
          "prayer kind: every field",
          [](auto& r) {
            r.m_guildBuildingType = 1;
            r.m_costItemId = 100000001;
            // 10000 is 78 * 128 + 16, so it is written as 90 4E.
            r.m_itemNum = 10000;
            r.m_guildExp = 10;
            r.m_guildContribution = 20;
            r.m_guildActive = 5;
            r.m_guildTrickValue = 1;
          },
          "08 01 10 81 C2 D7 2F 18 90 4E 20 0A 28 14 30 05 38 01"),
      Case<QVGuildBuildingRewardData>(
          "prayer chest",
          [](auto& r) {
            r.m_buildingTime = 30;
            r.m_buildingReward = 7002;
            r.m_rewardId = 3;
          },
          "08 1E 10 DA 36 18 03"),
      Case<QVLocalGuildPveData>(
          "guild boss with two enemy waves",
          [](auto& r) {
            r.m_guildBossId = 1;
            r.m_bossRes = "boss_1";
            r.m_unLockGuildLv = 3;
            r.m_costGuildActive = 100;
            r.m_bossChallengeReward = 7001;
            r.m_bossRankReward = 1;
            r.m_boosName = "Brulk";
            // Each enemy id is written as its own field 8, so tag 40 appears twice, and the order
            // of the list is the order in the bytes.
            r.m_bossListId = {900001, 900002};
            r.m_bossRewardShow = 7002;
            r.m_bossBattleTime = 30;
          },
          "08 01 12 06 62 6F 73 73 5F 31 18 03 20 64 28 D9 36 30 01 3A 05 42 72 75 6C 6B 40 A1 F7 36"
          " 40 A2 F7 36 48 DA 36 50 1E"),
      Case<QVLocalGuildPveRewardData>(
          "rank range reward",
          [](auto& r) {
            r.m_rankingRewardId = 1;
            r.m_rankRangeLess = 1;
            r.m_rankRangeMax = 3;
            r.m_rewardId = 7003;
          },
          "08 01 10 01 18 03 20 DB 36"),
      Case<QVGuildScienceData>(
          "science level: the columns no screen reads",
          [](auto& r) {
            // Apart from the floats, each column here is given its own field number as value, so a
            // column bound to the wrong number shows up as a tag and value that disagree. For
            // example, field 8 is 40 08 and field 39 is B8 02 27.
            r.m_petGuard = 0.25f;
            r.m_petGuardExperience = 8;
            r.m_fruitTree = 9;
            Numbered(11, r.m_fruitTreeRewardId, r.m_fruitTreeSproutingTime, r.m_fruitTreeMatureTime);
            r.m_guildGuard = 16;
            // The values 19 to 24 match fields 19 to 24. The run is separate from the one above
            // because fields 14, 15, 17 and 18 belong to the earlier case.
            Numbered(19, r.m_mainReceive, r.m_mainReceiveExperience, r.m_extendKnapsack, r.m_extendKnapsackExperience,
                     r.m_zumiRecovery, r.m_zumiRecoveryExperience);
            r.m_contributionExperience = 26;
            r.m_strengthen = 27;
            r.m_allianceChallenge = 2.5f;
            r.m_allianceChallengeExperience = 30;
            r.m_warChampion = 3.5f;
            r.m_warChampionExperience = 32;
            r.m_warCenter = 4.5f;
            r.m_warCenterExperience = 34;
            r.m_competeTrain = 5.5f;
            r.m_competeTrainExperience = 36;
            r.m_epicZumiExperience = 38;
            r.m_counterpart = 39;
          },
          "3D 00 00 80 3E 40 08 48 09 58 0B 60 0C 68 0D 80 01 10 98 01 13 A0 01 14 A8 01 15 B0 01 16"
          " B8 01 17 C0 01 18 D0 01 1A D8 01 1B ED 01 00 00 20 40 F0 01 1E FD 01 00 00 60 40 80 02 20"
          " 8D 02 00 00 90 40 90 02 22 9D 02 00 00 B0 40 A0 02 24 B0 02 26 B8 02 27"),
  });
}

// The second case sends zeros for fields 3, 5, 10, 42 and 44, the five condition columns of a
// science level. A zero that was sent and a field that was absent give the same record, so only
// the level, 08 14, is written back.
TEST(GuildRecords, ReadOtherWireForms) {
  RunTable({
      Reads<QVLocalGuildPveData>(
          "a packed enemy list reads like separate fields, one wave per id in order",
          "08 01 42 07 A1 F7 36 A2 F7 36 01",
          [](auto& r) {
            r.m_guildBossId = 1;
            // Length 07 covers the whole block: three bytes for each of the two large ids and one
            // for the 1. A reader must split it by varint, not by a fixed size.
            r.m_bossListId = {900001, 900002, 1};
          },
          "08 01 40 A1 F7 36 40 A2 F7 36 40 01"),
      Reads<QVGuildScienceData>(
          "condition fields sent as explicit zeros read as 0 and are not written back",
          "08 14 18 00 28 00 50 00 D0 02 00 E0 02 00",
          [](auto& r) { r.m_scienceLv = 20; },
          "08 14"),
  });
}

TEST(GuildRecords, SampleGuildTables) {
  QVElfCenterInfo centre;
  config_record_test::ReadSampleTable("/Xml/RC2/ElfCenter.pb", centre);
  EXPECT_FALSE(centre.m_Guildist.empty());
  EXPECT_FALSE(centre.m_EstablishGuildist.empty());
  EXPECT_FALSE(centre.m_FruitTreeList.empty());
  std::set<std::int32_t> conditions;
  // Gathers the condition ids once; both the tree nodes and the science levels below refer to
  // them.
  for (const auto& c : centre.m_QVGuildSConditionDataList) conditions.insert(c.m_updataId);
  for (const auto& node : centre.m_QVGuildSUnlockDataList) {
    // A node has no exemption for 0, unlike the level rows below: its unlock id must always name a
    // condition row.
    EXPECT_TRUE(conditions.count(node.m_scienceUnlockId)) << node.m_scienceId;
  }
  ASSERT_FALSE(centre.m_GuildScienceList.empty());
  for (const auto& row : centre.m_GuildScienceList) {
    // These five columns hold ids of condition rows, not amounts, although some are named as
    // experience.
    for (int cost : {row.m_guildHallExperience, row.m_zumiResearchCondition, row.m_fruitTreeExperience,
                     row.m_spiritCondition, row.m_fatigueCondition}) {
      // 0 means that the level has no condition in that column, so there is nothing to look up.
      if (cost != 0) {
        EXPECT_TRUE(conditions.count(cost)) << "level " << row.m_scienceLv << " cost " << cost;
      }
    }
  }
  EXPECT_EQ(centre.m_guildBuildingData.size(), 3u) << "low, middle and high prayer";
  // Several reward rows may share one group id, one for each rank range. The set keeps each id
  // once, which is enough to test that a group exists.
  std::set<std::int32_t> rankGroups;
  for (const auto& r : centre.m_guildPveRewardDataList) rankGroups.insert(r.m_rankingRewardId);
  // Stops the test on an empty boss list, where the loop below would check nothing.
  ASSERT_FALSE(centre.m_guildPveDataList.empty());
  for (const auto& boss : centre.m_guildPveDataList) {
    EXPECT_FALSE(boss.m_bossListId.empty()) << boss.m_guildBossId;
    // A boss names its reward group by id, and at least one reward row must carry that id. The
    // boss id is printed on failure to point to the row.
    EXPECT_TRUE(rankGroups.count(boss.m_bossRankReward)) << boss.m_guildBossId;
  }
}

}  // namespace
