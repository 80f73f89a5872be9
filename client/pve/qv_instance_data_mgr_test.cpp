// The chapter progress store: absent ids, local updates, star sums, the
// newest level, the local level finish and the chapter map's level points.
#include "client/pve/qv_instance_data_mgr.h"

#include <gtest/gtest.h>

#include <memory>

#include "client/config/qv_config_load.h"
#include "platform/engine/log.h"

namespace {

// A server level record; made fills attackTimes and bought fills boughtTimes.
protocol::Level L(int32_t id, int32_t star, bool passed, int32_t made = 0, int32_t bought = 0) {
  protocol::Level l;
  l.id = id;
  l.star = star;
  l.passed = passed;
  l.attackTimes = made;
  l.boughtTimes = bought;
  return l;
}

protocol::Chapter C(int32_t id, bool r1 = false, bool r2 = false, bool r3 = false) {
  protocol::Chapter c;
  c.id = id;
  c.receivedReward1 = r1;
  c.receivedReward2 = r2;
  c.receivedReward3 = r3;
  return c;
}

class InstanceDataTest : public testing::Test {
 protected:
  // Starts from an empty store and a scene whose area 77 has levels 501 to 503. That area id
  // matches the default chapter in List, so star sums for chapter 77 find these levels.
  void SetUp() override {
    QVInstanceDataMgr::ResetForTests();
    auto scene = std::make_shared<LocalDataProto::QVLocalSceneInfo>();
    for (int32_t id : {501, 502, 503}) {
      auto& npc = scene->m_NpcList.emplace_back();
      npc.m_id = id;
      npc.m_areaId = 77;
      npc.m_type = 2;
    }
    // Differs from the others in its type alone, 1 instead of 2.
    auto& talker = scene->m_NpcList.emplace_back();  // not a level
    talker.m_id = 504;
    talker.m_areaId = 77;
    talker.m_type = 1;
    QVConfigTables::Instance().scene = scene;
  }
  // Both the config tables and the store are shared by the process, so each is cleared for the
  // next test.
  void TearDown() override {
    QVConfigTables::Instance().scene.reset();
    QVInstanceDataMgr::ResetForTests();
  }
  QVInstanceDataMgr& store() { return *QVInstanceDataMgr::SharedInstance(); }
  // Replaces the whole list, as a server reply would. Chapter 77 is included unless the caller
  // passes other chapters.
  void List(std::vector<protocol::Level> levels, std::vector<protocol::Chapter> chapters = {C(77)}) {
    protocol::GetChaptersSC list;
    list.levels = std::move(levels);
    list.chapters = std::move(chapters);
    store().SetPbChapterList(list);
  }
};

TEST_F(InstanceDataTest, AbsentLevelsAndChaptersAnswerTheirFallbacks) {
  // Runs once with no list and once with a list that lacks the ids, as both must give the same
  // answers.
  for (bool withList : {false, true}) {
    if (withList) List({L(501, 2, true)});
    EXPECT_EQ(store().GetLevelStarNum(999), -1);
    EXPECT_EQ(store().GetlevelChallengeNum(999), -2);
    EXPECT_EQ(store().GetLevelBuyTimes(999), 0);
    EXPECT_FALSE(store().IsPassLevel(999));
    EXPECT_FALSE(store().IsLevelUnlock(999));
    EXPECT_FALSE(store().IsChapterUnLock(12));
    EXPECT_FALSE(store().IsRewardReceiveed(12, 0));
    // Updates on an unknown id must neither crash nor create a record, which the null lookup after
    // them confirms.
    store().SetFinishedLevelStar(999, 3);
    store().AddChallengeNum(999, 2);
    store().BuyChallengeTimes(999);
    EXPECT_EQ(store().GetPbLevelInfo(999), nullptr);
  }
  // The second pass left level 501 as the only one, and it is passed, so the last level is the
  // answer.
  EXPECT_EQ(store().GetCurrNewestLevelId(), 501);
}

TEST_F(InstanceDataTest, LocalUpdatesChangeTheListUntilTheNextOne) {
  List({L(501, 3, true, 1, 0)});
  store().SetFinishedLevelStar(501, 1);  // fewer stars: kept, one more challenge
  EXPECT_EQ(store().GetLevelStarNum(501), 3);
  EXPECT_EQ(store().GetlevelChallengeNum(501), 2);
  // One challenge to start with, one from the finish and three here make 5.
  store().AddChallengeNum(501, 3);
  store().BuyChallengeTimes(501);
  EXPECT_EQ(store().GetlevelChallengeNum(501), 5);
  EXPECT_EQ(store().GetLevelBuyTimes(501), 1);

  // Step 3 is the chest read at index 2; index 3 lies outside the range and reads as not received.
  store().SetChapterChestRewardStateRecved(77, 3);
  EXPECT_FALSE(store().IsRewardReceiveed(77, 0));
  EXPECT_TRUE(store().IsRewardReceiveed(77, 2));
  EXPECT_FALSE(store().IsRewardReceiveed(77, 3));
  {
    engine::LogCapture log;
    store().SetChapterChestRewardStateRecved(77, 0);
    EXPECT_TRUE(log.Contains("Wrong index=0"));
  }
  // The new list wins outright: the stars drop from 3 to 1 and the chest marked locally is gone.
  List({L(501, 1, true)});
  EXPECT_EQ(store().GetLevelStarNum(501), 1);
  EXPECT_FALSE(store().IsRewardReceiveed(77, 2));
}

TEST_F(InstanceDataTest, StarSumsAndTheNewestLevel) {
  List({L(501, 3, true), L(502, 2, true)});
  EXPECT_EQ(store().GetChapterStarNum(77), 5);  // 503 has no record
  // 502 and 503 are both open, and the earlier one in the list is chosen.
  List({L(501, 3, true), L(502, 0, false), L(503, 0, false)});
  EXPECT_EQ(store().GetCurrNewestLevelId(), 502);
  // With everything passed, the last level is returned.
  List({L(501, 3, true), L(502, 1, true), L(503, 2, true)});
  EXPECT_EQ(store().GetCurrNewestLevelId(), 503);
  List({});
  EXPECT_EQ(store().GetCurrNewestLevelId(), 0);
}

TEST_F(InstanceDataTest, AFinishedLevelAddsItselfAndUnlocksTheNext) {
  LocalDataProto::QVLocalLevelInfo info;
  info.m_id = 501;
  info.m_nextLevelId = 502;
  EXPECT_FALSE(store().AddFinishedLevel(info, 2)) << "no list yet";
  // The list now exists but has no levels, which is enough for AddFinishedLevel to work.
  List({});
  EXPECT_TRUE(store().AddFinishedLevel(info, 2));
  EXPECT_TRUE(store().IsPassLevel(501));
  EXPECT_EQ(store().GetLevelStarNum(502), 0);
  EXPECT_FALSE(store().IsPassLevel(502));
  // The repeat brings 3 stars but adds nothing, so the list stays at two levels.
  EXPECT_FALSE(store().AddFinishedLevel(info, 3)) << "passed already, next listed";
  EXPECT_EQ(store().GetPbChapterList()->levels.size(), 2u);
}

TEST_F(InstanceDataTest, LevelPointsOfTheChapterMap) {
  engine::LogCapture log;
  // The first chapter has a point that maps to the centre, one at the file's origin, and a text
  // without a comma, which is expected to read as (0, 0).
  std::string xml = "<root><chapter><position>512,288</position><position>0,0</position><position>7</position>"
                    "</chapter><chapter>";
  // Twelve positions against a limit of ten: the last two are dropped and logged.
  for (int i = 0; i < 12; ++i) xml += "<position>" + std::to_string(i) + ",1</position>";
  xml += "</chapter></root>";
  store().SetChapterMapCoor(xml);
  ASSERT_EQ(store().ChapterMapCoorList().size(), 2u);
  struct Case {
    int32_t chapter, level;
    float x, y;
  };
  // Point 9 of the second chapter is the last one kept: x is 9 * 1.25 - 640 = -628.75 and y is 360
  // - 1.25 = 358.75. The last three cases step outside the chapter or level range and give plain
  // (0, 0).
  for (const Case& c : {Case{0, 0, 0, 0}, Case{0, 1, -640, 360}, Case{0, 2, -640, 360}, Case{1, 9, 9 * 1.25f - 640, 358.75f},
                        Case{2, 0, 0, 0}, Case{0, 10, 0, 0}, Case{-1, 0, 0, 0}}) {
    const auto p = store().GetLevelPointCoor(c.chapter, c.level);
    EXPECT_FLOAT_EQ(p[0], c.x) << c.chapter << "/" << c.level;
    EXPECT_FLOAT_EQ(p[1], c.y) << c.chapter << "/" << c.level;
  }
  EXPECT_TRUE(log.Contains("more than 10 level points"));
  // Empty text is not an error, but it still clears the points loaded before.
  store().SetChapterMapCoor("");
  EXPECT_TRUE(store().ChapterMapCoorList().empty());
}

}  // namespace
