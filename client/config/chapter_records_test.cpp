// The chapter table's records: field numbers and kinds, exact bytes, and the
// chapter, level and battle map lookups over the packed sample table.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "client/config/chapter_lookup.h"
#include "client/config/config_field_keys_test_support.h"
#include "client/config/config_record_test_support.h"
#include "client/config/qv_pb_file.h"
#include "generated/config/records.h"

namespace LocalDataProto {
namespace {

using namespace ConfigLookup;
using config_record_test::Case;

// Packed tables carry numbers, not names, so a field whose number or kind changed would no longer
// match existing data. Numbers start again at 1 in each record type, the nested Reward and
// EnemyInfo included. Record covers both lists, such as m_levelInfoList, and single sub-records,
// such as m_rewardInfo.
TEST(ChapterRecords, FieldNumbersAndKinds) {
  QV_CONFIG_FIELD(QVLocalChapterList, m_dataList, 1, Record);
  QV_CONFIG_FIELD(QVLocalChapterInfo, m_id, 1, Int);
  QV_CONFIG_FIELD(QVLocalChapterInfo, m_name, 2, String);
  QV_CONFIG_FIELD(QVLocalChapterInfo, m_nextChapterId, 3, Int);
  QV_CONFIG_FIELD(QVLocalChapterInfo, m_levelInfoList, 4, Record);
  QV_CONFIG_FIELD(QVLocalChapterInfo, m_rewardInfo, 5, Record);
  QV_CONFIG_FIELD(QVLocalChapterInfo, m_worldMap, 6, String);
  QV_CONFIG_FIELD(QVLocalChapterInfo, m_battleMap, 7, String);
  QV_CONFIG_FIELD(QVLocalLevelInfo, m_id, 1, Int);
  QV_CONFIG_FIELD(QVLocalLevelInfo, m_name, 2, String);
  QV_CONFIG_FIELD(QVLocalLevelInfo, m_desc, 3, String);
  QV_CONFIG_FIELD(QVLocalLevelInfo, m_chapterId, 4, Int);
  QV_CONFIG_FIELD(QVLocalLevelInfo, m_waveList, 5, Record);
  QV_CONFIG_FIELD(QVLocalLevelInfo, m_dropReference, 6, Int);
  QV_CONFIG_FIELD(QVLocalLevelInfo, m_nextLevelId, 7, Int);
  QV_CONFIG_FIELD(QVLocalLevelInfo, m_apCost, 8, Int);
  QV_CONFIG_FIELD(QVLocalLevelInfo, m_combineSkillDefaultFury, 9, Int);
  QV_CONFIG_FIELD(QVLocalLevelInfo, m_superSkillDefaultFury, 10, Int);
  QV_CONFIG_FIELD(QVLocalLevelInfo, m_enemySuperSkillDefaultFury, 11, Int);
  QV_CONFIG_FIELD(QVLocalLevelInfo, m_extendRewardDropId, 12, Int);
  QV_CONFIG_FIELD(QVLocalLevelInfo, m_battleScoreValue, 13, Int);
  QV_CONFIG_FIELD(QVLocalChapterRewardInfo, m_id, 1, Int);
  QV_CONFIG_FIELD(QVLocalChapterRewardInfo, m_rewardList, 2, Record);
  QV_CONFIG_FIELD(QVLocalChapterRewardInfo::Reward, m_needStars, 1, Int);
  QV_CONFIG_FIELD(QVLocalChapterRewardInfo::Reward, m_rewardId, 2, Int);
  QV_CONFIG_FIELD(QVLocalWaveInfo, m_id, 1, Int);
  QV_CONFIG_FIELD(QVLocalWaveInfo, m_formationType, 2, Int);
  QV_CONFIG_FIELD(QVLocalWaveInfo, m_enemyList, 3, Record);
  QV_CONFIG_FIELD(QVLocalWaveInfo, m_startDialog, 4, Int);
  QV_CONFIG_FIELD(QVLocalWaveInfo, m_endDialog, 5, Int);
  QV_CONFIG_FIELD(QVLocalWaveInfo::EnemyInfo, m_id, 1, Int);
  QV_CONFIG_FIELD(QVLocalWaveInfo::EnemyInfo, m_pos, 2, Int);
  QV_CONFIG_FIELD(QVLocalWaveInfo::EnemyInfo, m_personalityId, 3, Int);
  QV_CONFIG_FIELD(QVLocalWaveInfo::EnemyInfo, m_sex, 4, Int);
  QV_CONFIG_FIELD(QVLocalWaveInfo::EnemyInfo, m_personalAbility, 5, Record);
  QV_CONFIG_FIELD(QVLocalWaveInfo::EnemyInfo, m_localEnemyInfo, 6, Record);
}

TEST(ChapterRecords, ByteTable) {
  config_record_test::RunTable({
      Case<QVLocalChapterList>(
          "chapter, level, wave, enemy, rewards",
          [](QVLocalChapterList& t) {
            // These references stay valid because each list gets just one element; a second
            // emplace_back on the same list could move the first.
            QVLocalChapterInfo& c = t.m_dataList.emplace_back();
            c.m_id = 1;
            QVLocalLevelInfo& l = c.m_levelInfoList.emplace_back();
            // 10101 does not fit in seven bits: its low seven, 0x75, go first with the
            // continuation bit set, as F5, then the remaining 78 as 4E.
            l.m_id = 10101;
            QVLocalWaveInfo& w = l.m_waveList.emplace_back();
            w.m_id = 1;
            QVLocalWaveInfo::EnemyInfo& e = w.m_enemyList.emplace_back();
            e.m_id = 5;
            e.m_pos = 2;
            // The sub-record is absent until ensure() creates it. With just m_hp set its content
            // is two bytes, 10 03, inside the enemy's eight.
            e.m_personalAbility.ensure().m_hp = 3;
            l.m_apCost = 6;
            QVLocalChapterRewardInfo::Reward& r = c.m_rewardInfo.ensure().m_rewardList.emplace_back();
            r.m_needStars = 3;
            r.m_rewardId = 9;
            // The outer length 0x27 is 39 bytes: 2 for the id, 21 for the level, 8 for the rewards
            // and 8 for this name. A nested value of another size also changes the lengths of the
            // records around it.
            c.m_battleMap = "map_01";
          },
          "0A 27 08 01"                       // chapter 1
          " 22 13 08 F5 4E"                   // 4 level 10101
          "  2A 0C 08 01"                     //   5 wave 1
          "   1A 08 08 05 10 02 2A 02 10 03"  //     3 enemy 5 at 2, 5 hp 3
          "  40 06"                           //   8 stamina 6
          " 2A 06 12 04 08 03 10 09"          // 5 rewards: 3 stars -> 9
          " 3A 06 6D 61 70 5F 30 31"),        // 7 "map_01"
  });
}

// Loads the sample table afresh for each test; the lookups return pointers into table_, which live
// as long as the fixture.
class ChapterSample : public ::testing::Test {
 protected:
  void SetUp() override {
    // Binary mode keeps the bytes as they are on platforms that translate line ends.
    std::ifstream in(std::string(QV_SAMPLE_DATA_DIR) + "/Xml/RC2/chapter.pb", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    std::string bytes = text.str();
    // A fatal failure in SetUp keeps the test body from running on a half-filled table.
    ASSERT_TRUE(ReadPbFile(bytes, table_, "chapter.pb"));
  }
  ChapterTable table_;
};

TEST_F(ChapterSample, ChaptersLevelsAndMaps) {
  ASSERT_NE(FindChapter(table_, 1), nullptr);
  EXPECT_EQ(FindChapter(table_, 2), nullptr);
  const QVLocalLevelInfo* first = FindLevel(table_, 10101);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->m_chapterId, 1);
  EXPECT_GT(first->m_apCost, 0);
  // The levels chain to the last, which names none.
  int count = 1;
  const QVLocalLevelInfo* level = first;
  // Counting from 1 for the first level, two links give 3. The walk stops at the first null, so it
  // needs a sample chain without a cycle.
  while (const QVLocalLevelInfo* next = NextLevel(table_, *level)) {
    level = next;
    ++count;
  }
  EXPECT_EQ(count, 3);
  EXPECT_EQ(level->m_nextLevelId, 0);
  EXPECT_EQ(FindLevel(table_, 99999), nullptr);
  // Every wave enemy names an enemy and carries individual values.
  for (const QVLocalLevelInfo& l : FindChapter(table_, 1)->m_levelInfoList) {
    for (const QVLocalWaveInfo& w : l.m_waveList) {
      for (const QVLocalWaveInfo::EnemyInfo& e : w.m_enemyList) {
        EXPECT_GT(e.m_id, 0);
        EXPECT_TRUE(e.m_personalAbility);
      }
    }
  }
  // Both lines expect the same text by different paths: chapter 1 from its map name "map_01" plus
  // "_01", chapter 7 from the fallback.
  EXPECT_EQ(BattleMapName(table_, 1), "map_01_01");
  EXPECT_EQ(BattleMapName(table_, 7), "map_01_01");  // unknown chapter
}

TEST(ChapterLookups, DuplicatesAndEmptyMapNames) {
  ChapterTable t;
  for (int id : {4, 4}) {
    QVLocalChapterInfo& c = t.m_dataList.emplace_back();
    c.m_id = id;
    // The size is taken after emplace_back, so the first chapter sees 1 and gets the empty name,
    // and the second sees 2 and gets "map_09". Both hold a level 40, told apart by the names "in
    // 1" and "in 2".
    c.m_battleMap = t.m_dataList.size() == 1 ? "" : "map_09";
    c.m_levelInfoList.emplace_back().m_id = 40;
    c.m_levelInfoList.back().m_name = "in " + std::to_string(t.m_dataList.size());
  }
  EXPECT_EQ(FindChapter(t, 4), &t.m_dataList[0]);
  EXPECT_EQ(FindLevel(t, 40)->m_name, "in 1");
  EXPECT_EQ(BattleMapName(t, 4), "_01");  // the first chapter's empty name
  // This level is in no chapter, as NextLevel reads just its next id: -1 ends without a search,
  // while 40 finds the first chapter's level.
  QVLocalLevelInfo loose;
  loose.m_nextLevelId = -1;
  EXPECT_EQ(NextLevel(t, loose), nullptr);
  loose.m_nextLevelId = 40;
  EXPECT_EQ(NextLevel(t, loose), &t.m_dataList[0].m_levelInfoList[0]);
}

}  // namespace
}  // namespace LocalDataProto
