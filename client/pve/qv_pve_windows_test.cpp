// The chapter windows and the sweep results on their own: the chest rows and
// the red dot against a chapter's stars, the sweep counts of a level, and
// the sweep results' reveal on the virtual clock, driven by touches.
#include <gtest/gtest.h>

#include <memory>

#include "client/battle_ui/battle_ui_test_support.h"
#include "client/creatures/screens/qv_ui_character_slot_family.h"
#include "client/config/qv_config_load.h"
#include "client/app/qv_app_manager.h"
#include "client/core/qv_file_utils.h"
#include "client/player/qv_player.h"
#include "client/pve/qv_instance_data_mgr.h"
#include "client/pve/qv_instance_prepare_window.h"
#include "client/pve/qv_pve_prepare_window.h"
#include "client/pve/qv_sweep.h"
#include "client/ui/qv_overlay.h"
#include "client/ui/qv_ui_window_mgr.h"
#include "platform/engine/application.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "platform/events/messenger.h"
#include "platform/uikit/localization.h"
#include "platform/uikit/uikit.h"
#include "testkit/fake_providers.h"

namespace {

constexpr int32_t kChapter = 77;
constexpr int32_t kGold = 100000001;
constexpr int32_t kExp = 100000004;
constexpr int32_t kPotion = 40001;

// Gives each test a world with one listed chapter of five levels and three chests. Tests feed
// stars in through Progress(), then open or re-show a window and read its widgets.
class PveWindowsTest : public testing::Test {
 protected:
  void SetUp() override {
    // The engine, messenger, player and data manager are process-wide, so whatever an earlier test
    // left in them is dropped before anything is set up.
    engine::Engine::Reset();
    events::Messenger::Reset();
    QVInstanceDataMgr::ResetForTests();
    QVPlayer::Destroy();
    QVAppManager::mStaDataPath = QV_SAMPLE_DATA_DIR;
    QVFileUtils::SetTableKeys(QVTableKeys());
    engine::Application::set_streamingAssetsPath(std::string(QV_SAMPLE_DATA_DIR) + "/no-package");
    QVConfigTables::Instance().items = QVConfigLoad::ReadRoot<LocalDataProto::QVLocalItemList>("/Xml/RC2/items.pb");
    // Items come from the sample data, while the scene below is built by hand. A fatal failure
    // here makes gtest skip the test body, but TearDown still runs.
    ASSERT_TRUE(QVConfigTables::Instance().items);
    auto scene = std::make_shared<LocalDataProto::QVLocalSceneInfo>();
    scene->m_VXWorldInfoList.emplace_back().m_id = 1;
    auto& area = scene->m_VXAreaInfoList.emplace_back();
    area.m_id = kChapter;
    area.m_worldId = 1;
    area.m_uiOrder = 1;
    // Joins the area to the chest entry below, whose m_areaRewardId is also 7.
    area.m_AreaRewardId = 7;
    area.m_areaName = "Test Glade";
    auto& hidden = scene->m_VXAreaInfoList.emplace_back();  // not a chapter
    hidden.m_id = 78;
    hidden.m_worldId = 1;
    // Level ids 501 to 505, the same ones Progress() reports. At three stars each they could give
    // 15, which is what the last chest needs.
    for (int32_t i = 0; i < 5; ++i) {
      auto& npc = scene->m_NpcList.emplace_back();
      npc.m_id = 501 + i;
      npc.m_areaId = kChapter;
      npc.m_type = 2;
    }
    auto& chests = scene->m_areaRewardList.emplace_back();
    chests.m_areaRewardId = 7;
    // Against the 12 stars from Progress(), the chests needing 5 and 10 are reached and the one
    // needing 15 is three short.
    for (int32_t need : {5, 10, 15}) chests.m_resetItemList.emplace_back().m_needStars = need;
    QVConfigTables::Instance().scene = scene;
    uikit::Localization::Set("test", {{"CANT_RECEIVE_1", "missing {0}"},
                                      {"RECEIVE_REWARD", "Collect"},
                                      {"NO_REACH", "Not enough stars"},
                                      {"SWEEP_COUNT", "Sweep {0}"}});
    uikit::Localization::set_language("test");
    battle_ui_test::PrepareScreen();
    engine::Resources::UnloadUnusedAssets();
    qvui::RegisterLayoutKinds();
    engine::GameObject* root = engine::GameObject::Create("UIWindowRoot");
    // The inner Create runs first because its result is the parent, giving UIWindowRoot, Camera,
    // ChildRoot from the top down. The window manager is added once that tree exists.
    engine::GameObject::Create("ChildRoot", engine::GameObject::Create("Camera", root));
    root->AddComponent<QVUIWindowMgr>();
  }
  void TearDown() override {
    // The engine is reset while the tables and the player still exist. The table pointers are
    // process-wide too, so they are cleared to keep this scene out of the next test.
    engine::Engine::Reset();
    QVConfigTables::Instance().scene.reset();
    QVConfigTables::Instance().items.reset();
    QVInstanceDataMgr::ResetForTests();
    QVPlayer::Destroy();
    uikit::Localization::Reset();
    events::Messenger::Reset();
  }
  // Stars 3, 3, 3, 3 and none: 12 in all.
  void Progress(bool first, bool second) {
    protocol::GetChaptersSC list;
    auto& c = list.chapters.emplace_back();
    c.id = kChapter;
    // Only the first two chests get a received flag here, as the third is out of reach with 12
    // stars.
    c.receivedReward1 = first;
    c.receivedReward2 = second;
    for (int32_t i = 0; i < 5; ++i) {
      auto& l = list.levels.emplace_back();
      l.id = 501 + i;
      l.star = i < 4 ? 3 : 0;
      l.passed = i < 4;
    }
    QVInstanceDataMgr::SharedInstance()->SetPbChapterList(list);
  }
  QVPveChapterItem* Entry() {
    // Looked up afresh on each call, so no test holds an entry across a re-show. Null unless
    // exactly one chapter is listed, which also catches area 78 turning up in the list.
    auto& entries = QVPvePrePareWindow::GetInstance()->ChapterPanel()->Entries();
    return entries.size() == 1 ? entries[0]->GetComponent<QVPveChapterItem>() : nullptr;
  }
  engine::LogCapture quiet;
};

TEST_F(PveWindowsTest, ChestRowsAndTheRedDotFollowTheChaptersStars) {
  Progress(false, false);
  ASSERT_NE(QVPvePrePareWindow::Create(nullptr), nullptr);
  engine::Engine::RunFrame();
  ASSERT_NE(Entry(), nullptr) << "one listed chapter";
  // Two chests are reached and neither is received, so the dot is lit.
  EXPECT_TRUE(Entry()->m_redPoint->activeSelf());
  // Comparing the result of Press with the button checks that the touch landed on this button and
  // not on another widget.
  ASSERT_EQ(uikit::TouchDriver::Press(Entry()->m_chapterBoxBtn.Get()), Entry()->m_chapterBoxBtn.Get());
  engine::Engine::RunFrame();
  QVPveRewardPanel* panel = QVPvePrePareWindow::GetInstance()->RewardPanel();
  EXPECT_EQ(panel->m_starNumLabel->text(), "12");
  std::vector<std::string> labels;
  for (const auto& h : panel->m_rewardItemList) labels.push_back(h->GetComponent<QVPveRewardItem>()->m_getRewardLabel->text());
  EXPECT_EQ(labels, (std::vector<std::string>{"Collect", "Collect", "Not enough stars"}));
  auto* third = panel->m_rewardItemList[2]->GetComponent<QVPveRewardItem>();
  EXPECT_EQ(third->m_boxSprite->spriteName(), "box_04");
  ASSERT_EQ(uikit::TouchDriver::Press(third->m_getRewardBtn.Get()), third->m_getRewardBtn.Get());
  // The chest needs 15 and the chapter has 12, so {0} in CANT_RECEIVE_1 becomes 3.
  EXPECT_EQ(battle_ui_test::PopupText(), "missing 3");
  ASSERT_EQ(uikit::TouchDriver::Press(panel->m_closeBtn.Get()), panel->m_closeBtn.Get());
  EXPECT_FALSE(panel->gameObject()->activeSelf());

  struct Case {
    bool first, second, dot;
  };
  // With only the first chest received, the one needing 10 is still waiting and the dot stays.
  // With both received, only the 15-star chest remains, and 12 stars don't reach it, so the dot
  // goes out.
  for (const Case& c : {Case{true, false, true}, Case{true, true, false}}) {
    Progress(c.first, c.second);
    // The window is already open; showing it again is what brings the new progress into its
    // entries.
    QVPvePrePareWindow::GetInstance()->Show(nullptr);
    engine::Engine::RunFrame();
    EXPECT_EQ(Entry()->m_redPoint->activeSelf(), c.dot) << c.first << c.second;
  }
}

TEST(PveSweepCounts, WhatALevelAllowsToday) {
  struct Case {
    int32_t limit, bought, made, sweepsLeft, possible;
  };
  // The limited rows fit limit * (bought + 1) - made: 3 * 2 - 5 = 1, and 3 * 1 - 3 = 0. With limit
  // -1 the runs made don't reduce the result: 23 sweeps left give 10, and 4 left give 4. A limit
  // of 0 allows none.
  for (const Case& c : {Case{3, 1, 5, 20, 1}, Case{-1, 0, -2, 23, 10}, Case{-1, 0, 4, 4, 4}, Case{3, 0, 3, 20, 0},
                        Case{0, 0, 0, 20, 0}})
    EXPECT_EQ(QVInstancePrepareWindow::SweepsPossible(c.limit, c.bought, c.made, c.sweepsLeft), c.possible)
        << c.limit << "/" << c.bought << "/" << c.made << "/" << c.sweepsLeft;
}

// Adds sweep replies and a count of account upgrade screens. The player and QVSweep both start
// from level 12, so an upgrade is expected only where a test raises the level afterwards.
class SweepResultsTest : public PveWindowsTest {
 protected:
  void SetUp() override {
    // Must come first: the base SetUp destroys the player, so a level set before it would be lost.
    PveWindowsTest::SetUp();
    QVPlayer::sharedInstance()->SetLv(12);
    QVSweep::ResetStandIn(12);
  }
  static protocol::StartWipeSC Runs(int n) {
    protocol::StartWipeSC reply;
    for (int i = 0; i < n; ++i) {
      auto& run = reply.wipeResults.emplace_back();
      // Gold appears twice with different amounts, so a test can tell which entry a row shows.
      // With n = 0 the reply has no runs at all.
      for (auto [id, count] : {std::pair{kGold, 100}, std::pair{kPotion, 2}, std::pair{kGold, 120}, std::pair{kExp, 30}}) {
        auto& item = run.reward.emplace_back();
        item.itemId = id;
        item.itemCount = count;
      }
    }
    return reply;
  }
  QVSweep* Open(int n) {
    return QVSweep::Create(Runs(n), nullptr);
  }
  // An empty handle counts as not shown, so a false result can't tell a hidden object from a
  // missing one.
  static bool Shown(const engine::Handle<engine::GameObject>& go) { return go && go->activeSelf(); }
  // at() throws when the row doesn't exist, so a missing row fails the test instead of reading out
  // of bounds.
  static QVSweepItem* Row(size_t i) { return QVSweep::Rows().at(i)->GetComponent<QVSweepItem>(); }
  testkit::FakeScreens screens;
};

TEST_F(SweepResultsTest, OneRunRevealsItsRowThenConfirmAndSweepAgain) {
  QVSweep* w = Open(1);
  ASSERT_NE(w, nullptr);
  // A single run puts the confirm button left of centre; several runs put it at {0, -180, 0}, with
  // no sweep-again button shown.
  EXPECT_EQ(w->m_confirmBtn->transform().localPosition, (engine::Vector3{-80, -6, 0}));
  EXPECT_TRUE(Shown(w->m_oneSweepState));
  EXPECT_FALSE(Shown(w->m_confirmBtn));
  QVPlayer::sharedInstance()->SetLv(13);  // the runs' experience raised the level
  engine::Engine::RunFor(0.15);  // the slot has popped, the markers not yet
  EXPECT_TRUE(Shown(Row(0)->m_rewardItemList.at(0)));
  EXPECT_FALSE(Shown(Row(0)->m_addExp));
  engine::Engine::RunFor(0.3);
  EXPECT_TRUE(Shown(Row(0)->m_addExp));
  EXPECT_TRUE(Shown(w->m_confirmBtn));
  EXPECT_TRUE(Shown(w->m_sweepAgainBtn));
  // A sum of both entries would read 220, and the first entry alone 100.
  EXPECT_EQ(Row(0)->m_goldLabel->text(), "X 120") << "the later gold entry holds";
  EXPECT_EQ(Row(0)->m_sweepNumLabel->text(), "Sweep 1");
  EXPECT_EQ(screens.accountUpgrades, 1);

  ASSERT_EQ(uikit::TouchDriver::Press(w->m_confirmBtn.Get()), w->m_confirmBtn.Get());
  engine::Engine::RunFrame();
  // A cover tap closes a single run's window at any time.
  QVSweep::ResetStandIn(13);
  QVSweep* again = Open(1);
  engine::Engine::RunFrame();
  // Only one frame has passed since the window opened, so this tap comes long before the reveal is
  // over.
  ASSERT_EQ(uikit::TouchDriver::Press(again->m_coverSprite.Get()), again->m_coverSprite.Get());
  engine::Engine::RunFrame();
  EXPECT_EQ(QVSweep::GetInstance(), nullptr);
}

TEST_F(SweepResultsTest, SeveralRunsIgnoreTheCoverBelowSixAndSkipFromSix) {
  QVSweep* w = Open(3);
  EXPECT_EQ(w->m_confirmBtn->transform().localPosition, (engine::Vector3{0, -180, 0}));
  ASSERT_EQ(uikit::TouchDriver::Press(w->m_coverSprite.Get()), w->m_coverSprite.Get());
  // Long enough for all three rows to finish, so the checks below see the final state.
  engine::Engine::RunFor(5);
  EXPECT_EQ(QVSweep::GetInstance(), w) << "the cover does nothing below six runs";
  EXPECT_TRUE(Shown(w->m_confirmBtn));
  EXPECT_FALSE(Shown(w->m_sweepAgainBtn));
  EXPECT_TRUE(Shown(Row(2)->m_addExp));
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(Row(i)->m_sweepNumLabel->text(), "Sweep " + std::to_string(i + 1));
  ASSERT_EQ(uikit::TouchDriver::Press(w->m_confirmBtn.Get()), w->m_confirmBtn.Get());
  engine::Engine::RunFrame();
  EXPECT_EQ(QVSweep::GetInstance(), nullptr);
  // The rows are reached through the class, not the window, so they have to be emptied when it
  // closes or the next sweep would find them.
  EXPECT_TRUE(QVSweep::Rows().empty());
  EXPECT_EQ(screens.accountUpgrades, 0) << "no level gained";

  // Six runs: a cover tap during the reveal shows every row at once.
  QVPlayer::sharedInstance()->SetLv(14);
  w = Open(6);
  // Stops partway through the reveal, so that the tap has something left to skip.
  engine::Engine::RunFor(0.25);
  ASSERT_EQ(uikit::TouchDriver::Press(w->m_coverSprite.Get()), w->m_coverSprite.Get());
  engine::Engine::RunFor(0.15);
  ASSERT_EQ(QVSweep::Rows().size(), 6u);
  for (size_t i = 0; i < 6; ++i) EXPECT_TRUE(Shown(Row(i)->m_addGold) && Shown(Row(i)->m_addExp)) << i;
  EXPECT_TRUE(Shown(w->m_confirmBtn));
  EXPECT_EQ(screens.accountUpgrades, 1) << "the skip's level check";
  engine::Engine::RunFor(0.5);
  EXPECT_TRUE(w->stopAnimation);
  // The same cover now closes the window: the first tap skipped the reveal, and this one comes
  // after stopAnimation is set.
  ASSERT_EQ(uikit::TouchDriver::Press(w->m_coverSprite.Get()), w->m_coverSprite.Get());
  engine::Engine::RunFrame();
  EXPECT_EQ(QVSweep::GetInstance(), nullptr);
}

// A training creature's cell in a row settles at 0.8, flat; the others at one.
TEST_F(SweepResultsTest, ATrainingCreatureCellSettlesSmaller) {
  QVSweep* w = Open(1);
  ASSERT_NE(w, nullptr);
  ASSERT_FALSE(Row(0)->m_rewardItemList.empty());
  engine::GameObject* cell = engine::GameObject::Create("TrainingCell", Row(0)->gameObject());
  cell->AddComponent<QVUITrainingCharacterSlot>();
  // Starts inactive, so finding it active later proves that the reveal switched it on.
  cell->SetActive(false);
  auto& rewards = Row(0)->m_rewardItemList;
  // `rewards` refers to the row's own list, so the reveal meets the new cell first. The row's
  // original reward moves to index 1, where the full scale is checked.
  rewards.insert(rewards.begin(), engine::Handle<engine::GameObject>(cell));
  engine::Engine::RunFor(1.0);
  EXPECT_TRUE(cell->activeSelf());
  EXPECT_EQ(cell->transform().localScale, (engine::Vector3{0.8f, 0.8f, 0}));
  EXPECT_EQ(rewards.at(1)->transform().localScale, engine::Vector3::one());
}

TEST_F(SweepResultsTest, AReplyWithoutRunsStillHasAWayOut) {
  QVSweep* w = Open(0);
  ASSERT_NE(w, nullptr);
  engine::Engine::RunFrame();
  // One frame is enough here: there is no row to reveal, so the button must not wait for one.
  EXPECT_TRUE(Shown(w->m_confirmBtn));
  ASSERT_EQ(uikit::TouchDriver::Press(w->m_confirmBtn.Get()), w->m_confirmBtn.Get());
  engine::Engine::RunFrame();
  EXPECT_EQ(QVSweep::GetInstance(), nullptr);
}

}  // namespace
