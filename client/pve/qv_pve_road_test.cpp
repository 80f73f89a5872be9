// A chapter level end to end against the dev server, driven by touches: the
// chapter window, the level prepare window, the battle on its screen, the
// stars on the way back, and a star chest into the backpack; then sweeps and
// their challenge counts.
#include <gtest/gtest.h>

#include "client/pve/pve_test_support.h"
#include "client/pve/qv_instance_prepare_window.h"
#include "client/pve/qv_pve_prepare_window.h"
#include "client/pve/qv_sweep.h"
#include "client/ui/qv_ui_data_hooks.h"

namespace {

using pve_test::PveRoadTest;

constexpr int32_t kMossyHollow = 110000011;
constexpr int32_t kFirstLevel = 30101;
constexpr int32_t kLimitedLevel = 30105;  // three a day
constexpr int32_t kPotion = 40001;

std::vector<std::string> StarSprites(QVPveEnemySlot* entry) {
  std::vector<std::string> out;
  for (const auto& star : entry->m_npcStarList)
    if (auto* sprite = star ? star->GetComponent<uikit::UISprite>() : nullptr) out.push_back(sprite->spriteName());
  return out;
}

class PveLevelTest : public PveRoadTest {
 protected:
  QVPveChapterItem* Chapter(int32_t areaId) {
    QVPvePrePareWindow* w = QVPvePrePareWindow::GetInstance();
    if (!w || !w->ChapterPanel()) return nullptr;
    for (const auto& h : w->ChapterPanel()->Entries())
      if (auto* item = h ? h->GetComponent<QVPveChapterItem>() : nullptr; item && item->m_areaInfo.m_id == areaId)
        return item;
    return nullptr;
  }
  // The chapter's prepare window, open with its first sweep info read.
  QVInstancePrepareWindow* EnterChapter(int32_t areaId) {
    QVPveChapterItem* chapter = Chapter(areaId);
    if (!chapter) return nullptr;
    if (!Tap(chapter->m_enterBtn.Get())) {
      ADD_FAILURE() << "enter button not tapped";
      return nullptr;
    }
    if (!Replied(1212)) {
      ADD_FAILURE() << "no sweep info " << (QVInstancePrepareWindow::GetInstance() != nullptr) << quiet.Dump();
      return nullptr;
    }
    return QVInstancePrepareWindow::GetInstance();
  }
  void OpenChapters() {
    ASSERT_TRUE(QVUIDataHooks::Run("QVPvePrePareWindow.Create"));
    engine::Engine::RunFrame();
    ASSERT_NE(QVPvePrePareWindow::GetInstance(), nullptr);
  }
};

TEST_F(PveLevelTest, ALevelWonOnTheBattleScreenLightsItsStarsAndOpensAChest) {
  LogIn();
  EXPECT_EQ(QVPlayer::sharedInstance()->GetAp(), 100);
  OpenChapters();
  // The first world's listed areas in order (the map areas are not listed).
  const auto& entries = QVPvePrePareWindow::GetInstance()->ChapterPanel()->Entries();
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0]->GetComponent<QVPveChapterItem>()->m_areaInfo.m_id, kMossyHollow);
  QVPveChapterItem* locked = Chapter(110000012);
  ASSERT_NE(locked, nullptr);
  EXPECT_EQ(locked->m_lockType, QVPveChapterItem::E_LOCK);
  ASSERT_TRUE(Tap(locked->m_enterBtn.Get()));
  EXPECT_EQ(Popup(), "This chapter is still locked.");

  QVInstancePrepareWindow* prepare = EnterChapter(kMossyHollow);
  ASSERT_NE(prepare, nullptr);
  EXPECT_FALSE(QVPvePrePareWindow::GetInstance()->gameObject()->activeSelf());
  ASSERT_EQ(prepare->Entries().size(), 6u);
  EXPECT_EQ(prepare->m_challengeNpcId, kFirstLevel) << "the first sweep info selects the first level";
  EXPECT_EQ(prepare->EntryOf(30102)->m_passType, QVPveEnemySlot::LOCKED);
  ASSERT_TRUE(Tap(prepare->EntryOf(30102)->gameObject()));
  EXPECT_EQ(Popup(), "Win the level before it first.");

  ASSERT_TRUE(Tap(prepare->m_challengeNpcBtn.Get()));
  ASSERT_TRUE(WinBattleOnScreen());
  ASSERT_TRUE(FramesUntil([] {
    return QVInstancePrepareWindow::GetInstance() && QVInstancePrepareWindow::GetInstance()->gameObject()->activeInHierarchy();
  }));
  auto& store = *QVInstanceDataMgr::SharedInstance();
  EXPECT_TRUE(store.IsPassLevel(kFirstLevel));
  EXPECT_EQ(store.GetLevelStarNum(kFirstLevel), 3);
  EXPECT_TRUE(store.IsLevelUnlock(30102));
  EXPECT_EQ(QVPlayer::sharedInstance()->GetAp(), 94);

  // What the battle side told the server: nobody lost, the team's states.
  const auto reports = dev.Account(pve_test::kAccount)->pve.reports;
  ASSERT_EQ(reports.size(), 1u);
  protocol::PassLevelCS report;
  ASSERT_TRUE(protocol::Decode(reports[0], report));
  EXPECT_EQ(report.remainCardNum, 0);
  ASSERT_FALSE(report.currCard.empty());
  EXPECT_EQ(report.currCard[0].cardId, pve_test::kTeamCard);
  EXPECT_NE(reports[0].find('\x5a'), std::string::npos) << "currCard travels as field 11";

  // Opened again, the won level shows its three lit stars.
  ASSERT_TRUE(Tap(prepare->m_closeBtn.Get()));
  engine::Engine::RunFrame();
  ASSERT_TRUE(QVPvePrePareWindow::GetInstance()->gameObject()->activeSelf());
  prepare = EnterChapter(kMossyHollow);
  ASSERT_NE(prepare, nullptr);
  EXPECT_EQ(prepare->EntryOf(kFirstLevel)->m_passType, QVPveEnemySlot::PASSED);
  EXPECT_EQ(StarSprites(prepare->EntryOf(kFirstLevel)), (std::vector<std::string>{"star_01", "star_01", "star_01"}));
  EXPECT_EQ(prepare->EntryOf(30102)->m_passType, QVPveEnemySlot::UNPASS);
  ASSERT_TRUE(Tap(prepare->m_closeBtn.Get()));
  engine::Engine::RunFrame();

  // The chest panel: three stars open the first chest.
  QVPveChapterItem* mossy = Chapter(kMossyHollow);
  ASSERT_NE(mossy, nullptr);
  ASSERT_TRUE(mossy->m_redPoint->activeSelf());
  const int32_t potions = QVItemDataMgr::SharedInstance()->GetPbItemCount(kPotion);
  ASSERT_TRUE(Tap(mossy->m_chapterBoxBtn.Get()));
  QVPveRewardPanel* panel = QVPvePrePareWindow::GetInstance()->RewardPanel();
  ASSERT_TRUE(panel->gameObject()->activeSelf());
  ASSERT_EQ(panel->m_rewardItemList.size(), 3u);
  auto row = [&](size_t k) { return panel->m_rewardItemList.at(k)->GetComponent<QVPveRewardItem>(); };
  EXPECT_EQ(row(0)->m_getRewardLabel->text(), "Collect");
  EXPECT_EQ(row(1)->m_getRewardLabel->text(), "Not enough stars");
  EXPECT_EQ(row(0)->m_boxSprite->spriteName(), "box_02");
  ASSERT_TRUE(Tap(row(0)->m_getRewardBtn.Get()));
  ASSERT_TRUE(Replied(1211));
  engine::Engine::RunFrame();
  EXPECT_TRUE(store.IsRewardReceiveed(kMossyHollow, 0));
  EXPECT_EQ(row(0)->m_receiveType, QVPveRewardItem::E_GET);
  EXPECT_EQ(row(0)->m_getRewardLabel->text(), "Collected");
  EXPECT_EQ(QVItemDataMgr::SharedInstance()->GetPbItemCount(kPotion), potions + 2);
  EXPECT_EQ(dev.Account(pve_test::kAccount)->game.Count(kPotion), potions + 2);
  ASSERT_TRUE(Tap(row(0)->m_getRewardBtn.Get()));
  EXPECT_EQ(Popup(), "Collected");
}

// A passed limited level (three a day) with nothing made today.
class PveSweepTest : public PveLevelTest {
 protected:
  void SetUp() override {
    PveLevelTest::SetUp();
    if (HasFatalFailure()) return;
    LogIn([this](testkit::DevAccount& acc) {
      acc.pve = rules.StartState();
      protocol::Level& level = acc.pve.levels.emplace_back();
      level.id = kLimitedLevel;
      level.star = 2;
      level.passed = true;
      acc.pve.pushChapters = false;  // the client's own counts, not the server's next list
    });
    OpenChapters();
    prepare = EnterChapter(kMossyHollow);
    ASSERT_NE(prepare, nullptr);
    ASSERT_TRUE(Tap(prepare->EntryOf(kLimitedLevel)->gameObject()));
    ASSERT_EQ(prepare->m_challengeNpcId, kLimitedLevel);
  }
  QVInstancePrepareWindow* prepare = nullptr;
};

TEST_F(PveSweepTest, SweepingSeveralRunsCountsThemOnceAndARefusalCountsNothing) {
  auto& store = *QVInstanceDataMgr::SharedInstance();
  EXPECT_EQ(prepare->m_sweepMoreLabel->text(), "Sweep x3");
  dev.RefuseNext(1213, "No sweeps today.");
  ASSERT_TRUE(Tap(prepare->m_sweepMoreBtn.Get()));
  ASSERT_TRUE(Replied(1213));
  EXPECT_EQ(Popup(), "No sweeps today.");
  EXPECT_EQ(store.GetlevelChallengeNum(kLimitedLevel), 0);
  EXPECT_EQ(QVSweep::GetInstance(), nullptr);

  ASSERT_TRUE(Tap(prepare->m_sweepMoreBtn.Get()));
  ASSERT_TRUE(Replied(1213));
  auto results = std::find(seen.rbegin(), seen.rend(), 1213);
  EXPECT_NE(std::find(seen.rbegin(), results, 1212), results) << "the sweep info follows the results";
  prepare->ReceiveSweep();  // and once more
  ASSERT_TRUE(Replied(1212));
  EXPECT_EQ(store.GetlevelChallengeNum(kLimitedLevel), 3);
  EXPECT_EQ(dev.Account(pve_test::kAccount)->pve.levels.back().attackTimes, 3);
  ASSERT_NE(QVSweep::GetInstance(), nullptr);
  EXPECT_EQ(prepare->m_sweepResultList_.size(), 3u);
  // No run left: buying is offered instead.
  EXPECT_EQ(prepare->m_sweepMoreNum, 0);
}

}  // namespace
