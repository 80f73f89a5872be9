// The collection hub and the badge popup, driven through the touch driver:
// the level gate of every entry, the first-open tab, switching panels, the
// tabs' red dots, the popup's check and close buttons and the badge type
// they leave for the badge screen.

#include "client/creatures/screens/qv_fun_collect_win.h"

#include "client/creatures/growth/growth_test_support.h"
#include "client/player/qv_badge_data_mgr.h"
#include "client/ui/qv_set_red_point.h"
#include "client/ui/qv_ui_data_mgr.h"
#include "client/ui/qv_ui_system.h"
#include "client/ui/qv_window_id.h"
#include "testkit/fake_providers.h"

namespace {

using Tab = FunCollectTypeBtns;
// Links the table row made in SetUp to the badge the popup test earns; the popup finds its name
// and type by this id.
constexpr int32_t kTidecaller = 7001;

// Gives each test a player above the level gate, one badge row and a few texts, and afterwards
// resets the shared state that the hub and the popup write.
class FunCollectTest : public GrowthScreenTest {
 protected:
  void SetUp() override {
    GrowthScreenTest::SetUp();
    // Only the texts that a test compares are supplied: the level tip and the titles of the three
    // tabs that have their own entry.
    UseTexts({{"CANT_OPEN_RIDE_TIP", "Reach level 15 first"},
              {"FUNCOLLECT_TYPE_CHARACTER", "Creatures"},
              {"FUNCOLLECT_TYPE_MOUNT", "Mounts"},
              {"FUNCOLLECT_TYPE_BADGE", "Badges"}});
    auto personality = std::make_shared<LocalDataProto::QVPersonalityInfo>();
    auto& badge = personality->m_badgeInfoList.emplace_back();
    badge.m_badgeId = kTidecaller;
    badge.m_badgeName = "Tidecaller";
    // Differs from the reset value 0, so the popup test can tell a type that was passed on from
    // one that was cleared.
    badge.m_badgeType = 2;
    badge.m_badgeRes = "tidecaller";
    QVConfigTables::Instance().personality = personality;
    // Above the gate of 15, so tests that are not about the level can open the hub directly.
    QVPlayer::sharedInstance()->SetLv(20);
  }
  void TearDown() override {
    QVConfigTables::Instance().personality.reset();
    QVGetBadgeWindowData::Release();
    QVBadgeDataMgr::Release();
    QVSetRedPoint::Release();
    QVUISystem::Instance()->m_PotentialRed = QVUISystem::Instance()->m_EquipMentRed = false;
    // The first-open type is static and would otherwise carry the last opened tab into the next
    // test.
    QVFunTypeBtn::SetFirstOpenType(Tab::FUNCOLLECT_TYPE_CHARACTER);
    GrowthScreenTest::TearDown();
  }
  static bool HubOpen() { return QVUIWindowMgr::SharedInstance()->_IsExist(135); }
  // The hub's panels that are shown.
  static std::vector<std::string> Shown(QVFunCollectWin* w) {
    // Collects names from all nine panels, including the three that no tab shows, so comparing
    // with a single name also proves that the other eight are hidden.
    std::vector<std::string> out;
    for (const auto* p : {&w->m_characterPanel, &w->m_mountPanel, &w->m_badgePanel, &w->m_potentialWindow,
                          &w->m_equipmentWindow, &w->m_mountPyWindow, &w->m_fashionPanel, &w->m_followPanel,
                          &w->CharacterTitlePanel})
      if (*p && (*p)->activeSelf()) out.push_back((*p)->name());
    return out;
  }
};

TEST_F(FunCollectTest, EveryEntryIsClosedBelowLevel15AndOpensOnItsOwnTab) {
  // The panel names tell which page was used. With no pages provided, the character tab shows an
  // instance of the bare layout and the mount tab keeps its placeholder, MountPanel.
  const struct {
    const char* entry;
    QVFunCollectWin* (*open)();
    Tab tab;
    std::string panel, title;
  } cases[] = {
      {"creatures", &QVFunCollectWin::CreateWinByCharacter, Tab::FUNCOLLECT_TYPE_CHARACTER, "QVPlayerSelect(Clone)", "Creatures"},
      {"mounts", &QVFunCollectWin::CreateWinFirstZQ, Tab::FUNCOLLECT_TYPE_MOUNT, "MountPanel", "Mounts"},
      {"badges", &QVFunCollectWin::CreateWinFirstBadge, Tab::FUNCOLLECT_TYPE_BADGE, "QVBadgePanel", "Badges"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entry);
    // 14 and 15 are the two sides of the gate. The refused call comes first in each case, so the
    // hub that opens afterwards cannot be a leftover.
    QVPlayer::sharedInstance()->SetLv(14);
    EXPECT_EQ(c.open(), nullptr);
    EXPECT_EQ(Popup(), "Reach level 15 first");
    EXPECT_FALSE(HubOpen());

    QVPlayer::sharedInstance()->SetLv(15);
    QVFunCollectWin* w = c.open();
    ASSERT_NE(w, nullptr);
    // The hub makes its tabs in Start, so a frame has to pass before Tab() can find one.
    engine::Engine::RunFrame();
    ASSERT_TRUE(HubOpen());
    EXPECT_TRUE(w->Tab(c.tab)->m_toggle->value());
    EXPECT_EQ(Shown(w), std::vector<std::string>{c.panel});
    EXPECT_EQ(w->LbTitle->text(), c.title);
    // One tab for each entry of kFunCollectTypes. The model they are cloned from sits beside the
    // grid and is not counted.
    EXPECT_EQ(w->FunTypeBtnGrid->gameObject()->children().size(), 6u);
    Tap(w->CloseBtn.Get());
    engine::Engine::RunFrame();
    EXPECT_FALSE(HubOpen());
  }
}

TEST_F(FunCollectTest, TheGoToRoutesOpenTheHubOnTheirTabs) {
  // The collection opens as the city's screens open it.
  struct HubScreens : testkit::FakeScreens {
    // Stands in for the city's side of the route: OpenUI arrives here with a collection tab, and
    // each of the three maps to its own hub entry.
    void OpenCollection(CollectionTab tab) override {
      if (tab == CollectionTab::Creatures) QVFunCollectWin::CreateWinByCharacter();
      if (tab == CollectionTab::Mounts) QVFunCollectWin::CreateWinFirstZQ();
      if (tab == CollectionTab::Badges) QVFunCollectWin::CreateWinFirstBadge();
    }
  } screens;
  const struct {
    int route;
    Tab tab;
  } cases[] = {{10020, Tab::FUNCOLLECT_TYPE_CHARACTER}, {10021, Tab::FUNCOLLECT_TYPE_MOUNT}, {10022, Tab::FUNCOLLECT_TYPE_BADGE}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.route);
    QVUIDataMgr::Instance()->OpenUI(c.route);
    engine::Engine::RunFrame();
    auto hubs = engine::FindObjectsOfType<QVFunCollectWin>();
    // Exactly one hub must exist, or hubs[0] could be the one left from the previous route. Hence
    // the Close and the extra frame that end each pass.
    ASSERT_EQ(hubs.size(), 1u);
    EXPECT_TRUE(hubs[0]->Tab(c.tab)->m_toggle->value());
    hubs[0]->Close();
    engine::Engine::RunFrame();
  }
}

TEST_F(FunCollectTest, TappingAnotherTabSwitchesThePanelAndTheSelectedTabDoesNothing) {
  testkit::FakeScreens screens;
  // Provides an equipment page but no mount training page, so one run covers both outcomes:
  // EquipmentPage replaces its placeholder, while MountPyWindow remains.
  screens.equipmentPageName = "EquipmentPage";
  QVFunCollectWin* w = QVFunCollectWin::CreateWinByCharacter();
  ASSERT_NE(w, nullptr);
  engine::Engine::RunFrame();
  int broadcasts = 0;
  // Added after the first frame, so the broadcast of the tab that opens by itself is not counted.
  events::Messenger::AddListener<int>(QVMacro::CST_FUNCTION_COLLECT_TYPE, this, [&](int) { ++broadcasts; });
  Tap(w->Tab(Tab::FUNCOLLECT_TYPE_CHARACTER)->gameObject());
  // The creatures tab is already the current one, so ClickObj returns before it broadcasts.
  EXPECT_EQ(broadcasts, 0);
  EXPECT_EQ(Shown(w), std::vector<std::string>{"QVPlayerSelect(Clone)"});
  const struct {
    Tab tab;
    std::string panel;
  } steps[] = {{Tab::FUNCOLLECT_TYPE_BADGE, "QVBadgePanel"},
               {Tab::FUNCOLLECT_MOUNT_PY, "MountPyWindow"},
               {Tab::FUNCOLLECT_TYPE_EQUIPMENT, "EquipmentPage"},
               {Tab::FUNCOLLECT_TYPE_CHARACTER, "QVPlayerSelect(Clone)"}};
  // The last step goes back to the tab the hub opened on, which shows that only the current tab
  // ignores a tap, not one that was selected earlier.
  for (const auto& s : steps) {
    SCOPED_TRACE(s.panel);
    Tap(w->Tab(s.tab)->gameObject());
    // Checked without running a frame: the broadcast reaches the hub during the tap itself.
    EXPECT_EQ(Shown(w), std::vector<std::string>{s.panel});
  }
  // One for each step, and none from the earlier tap on the selected tab.
  EXPECT_EQ(broadcasts, 4);
  // The listener holds a reference to the local counter, so it must go before the test returns.
  events::Messenger::RemoveListener<int>(QVMacro::CST_FUNCTION_COLLECT_TYPE, this);
}

TEST_F(FunCollectTest, ThePotentialAndEquipmentTabsCarryTheirRedDots) {
  // Set before the hub opens, because Start reads the two flags only once.
  QVUISystem::Instance()->m_PotentialRed = QVUISystem::Instance()->m_EquipMentRed = true;
  QVFunCollectWin* w = QVFunCollectWin::CreateWinByCharacter();
  ASSERT_NE(w, nullptr);
  engine::Engine::RunFrame();
  auto& dots = QVSetRedPoint::GetInstance()->RedPoint;
  for (auto [style, tab] : {std::pair{RenPointStyle::E_REDPOINT_POTENTIA, Tab::FUNCOLLECT_TYPE_POTENTIAL},
                            std::pair{RenPointStyle::E_REDPOINT_EQUIPMENT, Tab::FUNCOLLECT_TYPE_EQUIPMENT}}) {
    engine::GameObject* dot = dots[style].Get();
    ASSERT_NE(dot, nullptr);
    // The dot has to be a child of its tab for the offset checked next to be relative to that tab.
    EXPECT_EQ(dot->parent(), w->Tab(tab)->gameObject());
    EXPECT_EQ(dot->transform().localPosition, (engine::Vector3{18, 35, 0}));
  }
}

TEST_F(FunCollectTest, TheBadgePopupReplacesItselfAndItsButtonsOpenTheBadgeTabOrForgetTheBadge) {
  protocol::BadgeInfo earned;
  earned.badgeId = kTidecaller;
  // The earned badge waits here until the player has dealt with it; the checks further down expect
  // it to be gone.
  QVBadgeDataMgr::GetInstance()->m_waitBadge = earned;
  QVGetBadgeWindow* first = QVGetBadgeWindow::Create(earned);
  ASSERT_NE(first, nullptr);
  // Made in the same frame as the first, so for a moment both objects exist. The first is only
  // destroyed when the frame ends.
  QVGetBadgeWindow* popup = QVGetBadgeWindow::Create(earned);
  ASSERT_NE(popup, nullptr);
  engine::Engine::RunFrame();
  EXPECT_EQ(engine::FindObjectsOfType<QVGetBadgeWindow>().size(), 1u) << "one popup at a time";
  // Holds only if the first popup's late OnDestroy leaves the second one's handle alone.
  EXPECT_EQ(QVGetBadgeWindow::GetInstance(), popup);
  EXPECT_EQ(popup->m_nameLabel->text(), "Tidecaller");
  EXPECT_EQ(QVGetBadgeWindowData::GetInstance()->m_badgeType, 2);

  Tap(popup->m_checkBtn.Get());
  engine::Engine::RunFrame();
  EXPECT_EQ(QVGetBadgeWindow::GetInstance(), nullptr);
  ASSERT_TRUE(HubOpen());
  auto* hub = engine::FindObjectsOfType<QVFunCollectWin>().at(0);
  EXPECT_TRUE(hub->Tab(Tab::FUNCOLLECT_TYPE_BADGE)->m_toggle->value());
  EXPECT_EQ(hub->m_badgePanel->GetComponent<QVBadgePanel>()->m_startType, 2) << "the badge screen starts on its type";
  EXPECT_FALSE(QVBadgeDataMgr::GetInstance()->m_waitBadge) << "the badge tab, once shown, takes the waiting badge";
  Tap(hub->CloseBtn.Get());
  // No frame is run after the tap, since Close resets the type immediately.
  EXPECT_EQ(QVGetBadgeWindowData::GetInstance()->m_badgeType, 0) << "closing the hub resets the badge type";

  // The check button used up the earlier popup, so the close button needs a new one.
  popup = QVGetBadgeWindow::Create(earned);
  ASSERT_NE(popup, nullptr);
  engine::Engine::RunFrame();
  Tap(popup->m_closeBtn.Get());
  engine::Engine::RunFrame();
  EXPECT_EQ(QVGetBadgeWindow::GetInstance(), nullptr);
  EXPECT_FALSE(QVBadgeDataMgr::GetInstance()->m_waitBadge);
}

}  // namespace
