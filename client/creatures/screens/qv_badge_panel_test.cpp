// The badge tab: filled once when it first shows, on the announced badge's
// kind; finished badges first; the count over all kinds; tabs by tap.
#include "client/creatures/screens/qv_badge_panel.h"

#include "client/creatures/growth/growth_test_support.h"
#include "client/creatures/screens/qv_fun_collect_win.h"
#include "client/player/qv_badge_data_mgr.h"

namespace {

// Every test starts from four table badges and five server badges held in process-wide singletons,
// so TearDown has to empty those before the base fixture goes.
class BadgePanelTest : public GrowthScreenTest {
 protected:
  void SetUp() override {
    GrowthScreenTest::SetUp();
    UseTexts({{"COLLECT_COUNT", "{0} of {1}"}, {"COLLECT_PROGRESS", "done {0}"}, {"GETED", "Earned"}, {"UN_FINISH", "Open"}});
    auto t = std::make_shared<LocalDataProto::QVPersonalityInfo>();
    // Adds a badge row and its condition row together; the two are joined by the unlock id, which
    // here equals the badge id, and need becomes the target progress.
    auto badge = [&](int id, int kind, int need) {
      auto& b = t->m_badgeInfoList.emplace_back();
      b.m_badgeId = id;
      b.m_badgeType = kind;
      b.m_badgeUnlockId = id;
      b.m_badgeName = "Badge " + std::to_string(id);
      auto& c = t->m_badgeConditonList.emplace_back();
      c.m_unLockId = id;
      c.m_unLockArges_1 = need;
    };
    badge(1, 1, 5);
    badge(2, 1, 3);
    badge(3, 1, 4);
    badge(4, 2, 2);
    QVConfigTables::Instance().personality = t;
    protocol::BadgeInfoSyncS push;
    // Against the needs 5, 3, 4 and 2 this leaves badges 2 and 4 finished. Badge 9 has no table
    // row on purpose: it counts in the total but can't be placed under a kind.
    for (auto [id, progress] : {std::pair{1, 2}, {2, 3}, {3, 1}, {4, 2}, {9, 7}}) {
      auto& b = push.badgeInfo.emplace_back();
      b.badgeId = id;
      b.progress = progress;
    }
    QVBadgeDataMgr::GetInstance()->GetBadgeDataInfo(push);
  }
  void TearDown() override {
    QVConfigTables::Instance().personality.reset();
    QVGetBadgeWindowData::Release();
    QVBadgeDataMgr::Release();
    GrowthScreenTest::TearDown();
  }
  // Joins name and progress of each row in shown order, so one comparison checks order, finished
  // state and numbers.
  static std::vector<std::string> Shown(QVBadgePanel* p) {
    std::vector<std::string> out;
    for (QVBadgeItem* row : p->Rows()) out.push_back(row->m_nameLabel->text() + " " + row->m_progressLabel->text());
    return out;
  }
};

TEST_F(BadgePanelTest, FirstShowingFillsTheAnnouncedKindWithFinishedBadgesFirst) {
  QVGetBadgeWindowData::GetInstance()->m_badgeType = 0;
  protocol::BadgeInfo waiting;
  waiting.badgeId = 2;
  QVBadgeDataMgr::GetInstance()->m_waitBadge = waiting;
  engine::GameObject* go = QVBadgePanel::Create(engine::GameObject::Create("HubRoot"));
  auto* panel = go->GetComponent<QVBadgePanel>();
  go->SetActive(true);
  // The rows are read only after two frames, which gives the panel time to fill itself once
  // active.
  engine::Engine::RunFrame();
  engine::Engine::RunFrame();
  EXPECT_EQ(panel->m_collectLabel->text(), "2 of 5") << "finished of every kind over all server badges";
  EXPECT_FALSE(QVBadgeDataMgr::GetInstance()->m_waitBadge) << "showing the badges clears the waiting one";
  EXPECT_EQ(Shown(panel), (std::vector<std::string>{"Badge 2 done 3/3", "Badge 1 2/5", "Badge 3 1/4"}));
  Tap(panel->m_battleBtn.Get());
  EXPECT_EQ(Shown(panel), std::vector<std::string>{"Badge 4 done 2/2"});
  // The tap itself is asserted because a missed tap would leave the battle row standing, and the
  // empty list below is meant to come from the club tab.
  ASSERT_TRUE(Tap(panel->m_clubBtn.Get()));
  EXPECT_TRUE(Shown(panel).empty()) << "a badge without a table row belongs to no tab";
}

TEST_F(BadgePanelTest, TheAnnouncedBattleBadgeOpensTheBattleTab) {
  // The kind is set before Create, so it is already in place whenever the new panel reads it.
  QVGetBadgeWindowData::GetInstance()->m_badgeType = 2;
  engine::GameObject* go = QVBadgePanel::Create(engine::GameObject::Create("HubRoot"));
  auto* panel = go->GetComponent<QVBadgePanel>();
  go->SetActive(true);
  engine::Engine::RunFrame();
  engine::Engine::RunFrame();
  EXPECT_EQ(Shown(panel), std::vector<std::string>{"Badge 4 done 2/2"});
  EXPECT_TRUE(panel->m_battleBtn->GetComponent<uikit::UIToggle>()->value());
  EXPECT_FALSE(panel->m_collectBtn->GetComponent<uikit::UIToggle>()->value());
}

}  // namespace
