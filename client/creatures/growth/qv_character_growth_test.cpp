// The detail window's growth tabs against the dev server on loopback,
// driven by touches on the virtual clock: the individual-value tab (locks,
// costs, reroll, stage look, backup and restore), the evolution tab with its
// show, and the quality tab.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>

#include "client/app/qv_app_manager.h"
#include "client/core/qv_macro.h"
#include "client/core/qv_model_parts.h"
#include "client/core/qv_player_view.h"
#include "client/core/qv_reply_routes.h"
#include "client/config/qv_config_load.h"
#include "client/creatures/creatures_test_support.h"
#include "client/creatures/growth/qv_character_show_panel.h"
#include "client/creatures/growth/qv_ability_charts.h"
#include "client/creatures/growth/qv_character_evolution_window.h"
#include "client/creatures/growth/qv_character_mage.h"
#include "client/creatures/growth/qv_character_window.h"
#include "client/creatures/growth/qv_get_character_window.h"
#include "client/creatures/growth/qv_ui_character_growth_panels.h"
#include "client/creatures/growth/qv_ui_character_reset_panel.h"
#include "client/creatures/growth/qv_ui_character_break_panel.h"
#include "client/creatures/screens/qv_ui_character_collected_panel.h"
#include "client/items/qv_item_data_mgr.h"
#include "client/net/http_mgr.h"
#include "client/net/qv_protocol.h"
#include "client/player/qv_player_record_view.h"
#include "client/player/qv_task_data_mgr.h"
#include "client/protocol/codec.h"
#include "client/ui/qv_combat_power_window.h"
#include "client/ui/qv_overlay.h"
#include "client/ui/qv_popup_window.h"
#include "client/ui/qv_query_window.h"
#include "client/ui/qv_ui_item_slot.h"
#include "client/ui/qv_ui_slot_kinds.h"
#include "client/ui/qv_ui_system.h"
#include "client/ui/qv_ui_window_mgr.h"
#include "platform/engine/application.h"
#include "platform/engine/engine.h"
#include "platform/engine/resources.h"
#include "platform/uikit/inspect.h"
#include "platform/uikit/localization.h"
#include "platform/uikit/uikit.h"
#include "testkit/dev_client_session.h"
#include "testkit/poll.h"
#include "testkit/fake_providers.h"

namespace {

namespace fs = std::filesystem;
using QVNetworkProtocol::HttpMgr;
using QVNetworkProtocol::QVProtocol;

// Species, creature and item ids shared by the client's table and the server's account. The gold
// and crystal ids sit in the same cost lists as ordinary items; the reset tab counts them apart,
// into m_costGoldNum and m_costCrystal.
constexpr const char* kAccount = "quenra";
constexpr int64_t kPet = 70001;
constexpr int32_t kSpecies = 1001;
constexpr int32_t kNext = 1002;
constexpr int32_t kStone = 40100;
constexpr int32_t kGold = 100000001;
constexpr int32_t kCrystal = 100000002;

// Numbers the values from type 1 in argument order, so the second argument becomes type 2. This is
// not the order the panels show: their lists run by types 1, 4, 5, 6, 3, 2, so a value given
// second here turns up last there.
std::vector<protocol::Ability> Values(std::initializer_list<int32_t> byType) {
  std::vector<protocol::Ability> out;
  int32_t type = 1;
  for (int32_t v : byType) {
    protocol::Ability& a = out.emplace_back();
    a.type = type++;
    a.value = v;
  }
  return out;
}

// Fixture that runs the real client screens against a DevServer. One species table feeds both
// sides, touches drive the windows, and ids of incoming replies collect in seen_, which the
// Replied helpers wait on. Tests then compare three places: the widgets, the client's own records
// and the server's account.
class GrowthTabsTest : public CreaturesTest {
 protected:
  testkit::FakeItemView itemView_;  // the item records the slots read
  // The order matters: the table and layout kinds go in before any window is built, the reply
  // recorder before the first request, and the account is filled before the login and the 1005
  // request that load it. A failed ASSERT here makes gtest skip the test body, while TearDown
  // still runs.
  void SetUp() override {
    CreaturesTest::SetUp();
    QVReplyRoutes::Reset();
    QVProtocol::Reset();
    engine::Application::set_streamingAssetsPath(QV_UI_DATA_DIR);
    engine::Resources::UnloadUnusedAssets();
    uikit::TouchDriver::Reset();
    // Texts the tests compare against. A key left out of this table shows as the key itself, which
    // some later expectations rely on, such as the popup "ACTIVITY_TITLE_655".
    uikit::Localization::Set("test", {{"RESET_TIP_02", "Reroll first."},
                                      {"ACTIVITY_TITLE_23", "Not enough crystals. Visit the crystal shop?"},
                                      {"COPYED", "Already backed up."},
                                      {"RESTOREED", "Already restored."},
                                      {"UPGRADE_LIMIT", "Quality at its top."},
                                      {"LAST_EVOLUTION_37", "Choose the growth items first."},
                                      {"LAST_EVOLUTION_36", "Not that many items."},
                                      {"LAST_EVOLUTION_35", "It is at its top level."},
                                      {"ACTIVITY_TITLE_654", "Its level is too low."},
                                      {"LEVEL", "Lv.{0}"},
                                      {"UPGRADE_NEED_LV", "Needs Lv.{0}"},
                                      {"EVOLUTION_NEED_LV", "Evolves at Lv.{0}"}});
    uikit::Localization::set_language("test");
    // A random suffix keeps two runs on one machine from sharing, and at the end deleting, the
    // same directory.
    root_ = fs::temp_directory_path() / ("qv-growth-" + std::to_string(std::random_device{}()));
    fs::create_directories(root_ / "AssetBundles/Textures");
    // Creates reset_value_1 to reset_value_7 below the directory that becomes the client's data
    // path on the next line. The reset tab's background is expected to be number 7 while the
    // creature is at stage 9.
    for (int n = 1; n <= 7; ++n) std::ofstream(root_ / "AssetBundles/Textures" / ("reset_value_" + std::to_string(n))) << "png";
    QVAppManager::mStaDataPath = root_.string();

    auto& t = UseTable(table_);
    // Rows are filled through references into growing lists. Finish one row before adding the next
    // to the same list, as growth may move the rows: s is not touched again once the second
    // species is added.
    auto& s = AddSpecies(t, kSpecies, kNext);
    s.m_name = "Emberkit";
    s.m_abilityInfo.emplace();
    s.m_abilityInfo->m_hp = 50;
    // Joins by id: 31 leads to the evolution row added below, and 41 to the quality rows, where
    // the creature's present quality then picks one. If either number is changed on one side
    // alone, the tab finds no row.
    s.m_evolutionCond = 31;
    s.m_upgradeCond = 41;
    auto& n = AddSpecies(t, kNext);
    n.m_name = "Emberlord";
    n.m_abilityInfo.emplace();
    n.m_abilityInfo->m_hp = 80;
    n.m_modelName = "pet_lord";
    // Evolution asks for level 20 and two stones. The test creature is level 25 with 20 stones, so
    // it qualifies and is left with 18.
    auto& evo = t.m_characterEvolutionList.emplace_back();
    evo.m_evolutionCondId = 31;
    evo.m_needLv = 20;
    auto& cost = evo.m_expendItemList.emplace_back();
    cost.m_itemId = kStone;
    cost.m_itemAmount = 2;
    // The species' quality rows for qualities 3 and 4: quality 5 has none.
    auto& quality3 = t.m_upgradeCondList.emplace_back();
    // The row for the quality being left, not the one reached: a creature at quality 3 needs level
    // 20 and pays three stones, going from 20 stones to 17.
    quality3.m_conditionId = 41;
    quality3.m_qualityLv = 3;
    quality3.m_needLv = 20;
    auto& stones = quality3.m_itemList.emplace_back();
    stones.m_itemId = kStone;
    stones.m_itemAmount = 3;
    // Read once the creature has reached quality 4; its level 30 is what the label changes to
    // after the step.
    auto& quality4 = t.m_upgradeCondList.emplace_back();
    quality4.m_conditionId = 41;
    quality4.m_qualityLv = 4;
    quality4.m_needLv = 30;
    // Ten reset stages, stage k topping at 10 k; each with a lock cost list of five.
    for (int32_t k = 1; k <= 10; ++k) {
      auto& r = t.m_characterResetList.emplace_back();
      r.m_resetStage = k;
      r.m_resetMin = 0;
      r.m_resetMax = 10 * k;
      // Generic over the list type, because the reset and lock lists may hold different row types.
      // It needs just the m_itemId and m_itemAmount fields.
      auto add = [](auto& list, int32_t item, int32_t amount) {
        auto& e = list.emplace_back();
        e.m_itemId = item;
        e.m_itemAmount = amount;
      };
      add(r.m_resetItemList, kGold, 100);
      add(r.m_resetItemList, kStone, 1);
      for (int32_t i = 1; i <= 5; ++i) {
        // Entry i is the whole price for i locks, not a price per lock to be summed. Two locks
        // cost 10 crystals, 100 gold and 2 stones on top of the base 100 gold and 1 stone, giving
        // 200 gold and 3 stones.
        add(r.m_lockItemList, kCrystal, 5 * i);
        add(r.m_lockItemList2, kGold, 50 * i);
        add(r.m_lockItemList3, kStone, i);
      }
    }
    QVCharacterDataMgr::Install();
    QVPlayerView::Install(&QVPlayerRecordView::Instance());
    // One row answers for whatever id is asked, with the id written in at each call. A pointer
    // kept from an earlier lookup therefore shows the latest id. The lambda captures the fixture,
    // so TearDown has to clear it.
    itemView_.itemInfo = [this](int32_t id) -> const LocalDataProto::QVLocalItemInfo* {
      itemRow_.m_id = id;
      return &itemRow_;
    };
    qvui::RegisterLayoutKinds();
    MakeWindowStack();
    // Must precede the first request: Replied looks for ids in seen_, and a reply that arrives
    // before recording starts would not be found there.
    RouteAndRecordReplies(this, seen_);

    dev_.EditAccount(kAccount, [](testkit::DevAccount& acc) {
      protocol::Card c = MakeCard(kPet, kSpecies, 25);
      c.quality = 3;
      // HP is 95 and the other five are 85, so tests can tell HP from the rest and can see which
      // values a reroll changed.
      c.individualAbility = Values({95, 85, 85, 85, 85, 85});
      acc.game.creatures = {c};
      acc.game.backpack.push_back(testkit::DevItem(kStone, 20));
      acc.game.gold = 5000;
      acc.game.crystal = 500;
      // With the lowest and highest roll equal, the server's reroll gives 95 for each unlocked
      // value, which makes the outcome exact instead of random.
      acc.growth.rerollMin = acc.growth.rerollMax = 95;
    });
    // The server prices growth by the rows this client shows.
    dev_.UseSpeciesTable(table_);
    ASSERT_TRUE(dev_.Start());
    ASSERT_TRUE(testkit::DevClientLogIn(dev_, kAccount, "not-a-real-pw-2"));
    // The reply to 1005 fills the client's creature store, so tests can look up kPet and open
    // windows on its team. Without waiting for it the windows would be built from an empty store.
    HttpMgr::HttpCmdRequest(1005, 0);
    ASSERT_TRUE(Replied(1005));
    // The purse as the server has it (the player profile is not installed here).
    QVPlayer::sharedInstance()->SetGold(5000);
    QVPlayer::sharedInstance()->SetCrystal(500);
  }
  // The window goes first, at once, while the item lookup, player view and texts it may use are
  // still in place. The shared singletons are reset after it so that nothing carries over into the
  // next test, and the base fixture is torn down last.
  void TearDown() override {
    if (QVCharacterWindow::GetInstance()) engine::DestroyImmediate(QVCharacterWindow::GetInstance()->gameObject());
    itemView_.itemInfo = nullptr;
    QVPlayerView::Install(nullptr);
    QVAppManager::mStaDataPath.clear();
    fs::remove_all(root_);
    QVReplyRoutes::Reset();
    QVProtocol::Reset();
    QVItemDataMgr::SharedInstance()->ResetForTest();
    uikit::Localization::Reset();
    CreaturesTest::TearDown();
  }

  // Waits for a reply newer than those recorded at the moment of the call. Call it straight after
  // the tap or request; if frames ran in between, the reply may already be counted as old, and
  // RepliedSince with an index noted beforehand is needed.
  bool Replied(int32_t id) { return RepliedSince(seen_.size(), id); }
  // For a reply to a request sent before frames ran (it may have come in already).
  bool RepliedSince(size_t from, int32_t id) { return testkit::RepliedSince(seen_, from, id); }
  // Request bodies the server received under this id. When a test expects none, it runs some
  // frames first, so that a request wrongly queued would have had time to arrive.
  std::vector<std::string> Sent(int32_t id) { return testkit::RequestBodies(dev_, id); }
  template <class T>
  T LastSent(int32_t id) {
    return LastRequest<T>(dev_, id);
  }
  // Opens on the PvE team's list, so the creature under test has to be in that team. The 0.2 s
  // lets the window finish setting itself up. The result can be null, and callers check it.
  QVCharacterWindow* Open() {
    QVCharacterWindow* w = QVCharacterWindow::Create(Teams().GetPveTeamCardList(), QVCharacterWindow::E_SPRITE);
    engine::Engine::RunFor(0.2);
    return w;
  }
  // The creature window on its reset tab, taken by its toggle.
  QVUICharacterResetPanel* OpenResetTab() {
    // Uses EXPECT and a null return because gtest's ASSERT macros need a function returning void.
    // The calling test makes the fatal check on the pointer.
    QVCharacterWindow* w = Open();
    auto* tab = w ? Tab<QVUICharacterResetPanel>(w->m_resetPanel) : nullptr;
    EXPECT_NE(tab, nullptr) << "the creature window has no reset tab";
    if (!tab) return nullptr;
    Tap(w->m_resetToggle.Get());
    engine::Engine::RunFrame();
    return tab;
  }
  // Returns the object that actually took the touch. Comparing it with the intended one catches a
  // button that is covered, hidden or out of place, which calling its handler directly would miss.
  static engine::GameObject* Tap(engine::GameObject* go) { return uikit::TouchDriver::Press(go); }
  // Gives an empty string when no popup window or label exists, so a test can compare texts
  // without checking for the popup first.
  static std::string Popup() {
    return QVPopupWindow::m_self && QVPopupWindow::m_self->m_contentLabel ? QVPopupWindow::m_self->m_contentLabel->text()
                                                                          : std::string();
  }
  // Answers yes to the open query dialog. A failed ASSERT leaves this helper but not the calling
  // test, which goes on and then fails at its next check on the reply or popup.
  static void Confirm() {
    ASSERT_NE(QVQueryWindow::m_self, nullptr);
    engine::Engine::RunFor(0.5);  // the dialog opens
    engine::GameObject* yes = QVQueryWindow::m_self->m_twoBtnRightGo.Get();
    ASSERT_EQ(Tap(yes), yes);
  }
  // Turns the window's general tab handle into the concrete panel. An empty handle and a panel of
  // another class both give null.
  template <class T>
  static T* Tab(const engine::Handle<QVCharacterTabPanel>& h) {
    return h ? dynamic_cast<T*>(h.Get()) : nullptr;
  }

  // Shared with the client through UseTable and with the server through UseSpeciesTable. Tests
  // that add rows later change this same object and call UseTable again so that the client takes
  // them in.
  std::shared_ptr<LocalDataProto::QVLocalCharacterList> table_ = std::make_shared<LocalDataProto::QVLocalCharacterList>();
  testkit::DevServer dev_;
  std::vector<int32_t> seen_;
  LocalDataProto::QVLocalItemInfo itemRow_;
  fs::path root_;
  engine::LogCapture quiet_;
};

// One long run in which each step starts from the state the last one left: open, lock two, lock
// five, unlock three, reroll with two locks, then reroll with one. The stone and lock checks
// depend on that order.
TEST_F(GrowthTabsTest, LocksCostsAndTheRerollThroughTheServer) {
  QVUICharacterResetPanel* tab = OpenResetTab();
  ASSERT_NE(tab, nullptr);
  // Values in chart order (HP, special attack, special defence, speed, defence, attack); stage 9.
  EXPECT_EQ(tab->m_abilityList, (std::vector<int32_t>{95, 85, 85, 85, 85, 85}));
  EXPECT_EQ(tab->m_hpLabel->text(), "95");
  EXPECT_EQ(tab->m_speedLabel->text(), "85");
  // The lowest value fits as what sets the stage: 85 lies above stage 8's top of 80 and within
  // stage 9's 90. After the first reroll speed is still 85 and the stage holds, although the
  // average has passed 90.
  EXPECT_EQ(tab->m_oldResetStage, 9);
  EXPECT_EQ(tab->m_meshNode->transform().localScale, (engine::Vector3{1.2f, 1.2f, 0}));
  const auto* material = tab->m_drawAblityPanel->gameObject()->GetComponent<QVRenderer>()->materials.data();
  EXPECT_EQ(material->color, (std::array<float, 4>{1, 0.1f, 0.1f, 0.75f}));
  EXPECT_EQ(tab->m_resetAbilityBg->mainTexture, "/AssetBundles/Textures/reset_value_7");
  // The chart draws 95 x 0.31 = 29 (truncated) at the top.
  EXPECT_NEAR(tab->m_drawAblityPanel->Corner(0).y, 29.0f, 1e-4f);
  // Base cost: gold 100 and one stone.
  EXPECT_EQ(tab->m_resetItemList.size(), 2u);
  EXPECT_EQ(tab->m_costGoldNum, 100);
  EXPECT_EQ(tab->m_costCrystal, 0);

  // HP then speed: two locks add entry 1 of each lock list; gold merges into one slot.
  Tap(tab->m_hpLabel->gameObject());
  Tap(tab->m_speedLabel->gameObject());
  // Lock ids are ability types, not chart positions: speed is type 6 though it stands fourth in
  // the chart. The reroll request carries this same list.
  EXPECT_EQ(tab->m_lockIdList, (std::vector<int32_t>{1, 6}));
  EXPECT_EQ(tab->LockSpriteOf(1), "locked");
  EXPECT_EQ(tab->LockSpriteOf(2), "unlock");
  // Gold, stone and crystal. The lock's gold and stones join the slots that the base cost already
  // had, and crystal adds the third.
  EXPECT_EQ(tab->m_resetItemList.size(), 3u);
  EXPECT_EQ(tab->m_costGoldNum, 200);
  EXPECT_EQ(tab->m_costCrystal, 10);

  // Five locks: the sixth label shows it cannot be locked, and a tap is refused.
  for (uikit::UILabel* l : {tab->m_magAttLabel.Get(), tab->m_magdefLabel.Get(), tab->m_phydefLabel.Get()}) Tap(l->gameObject());
  // Type 2 is attack, the one value still unlocked. One value has to stay free for a reroll to
  // change, so five locks are the most.
  EXPECT_EQ(tab->LockSpriteOf(2), "invalid_lock");
  Tap(tab->m_phyAttLabel->gameObject());
  EXPECT_EQ(Popup(), "Reroll first.");
  EXPECT_EQ(tab->m_lockIdList.size(), 5u);
  // Unlocking any turns every unlocked one back; unlocking then locking keeps the order of locking.
  for (uikit::UILabel* l : {tab->m_magAttLabel.Get(), tab->m_magdefLabel.Get(), tab->m_phydefLabel.Get()}) Tap(l->gameObject());
  EXPECT_EQ(tab->LockSpriteOf(2), "unlock");
  EXPECT_EQ(tab->m_lockIdList, (std::vector<int32_t>{1, 6}));

  // The reroll keeps HP and speed; the rest come back 95 from the server.
  Tap(tab->m_resetBtn.Get());
  ASSERT_TRUE(Replied(1410));
  const auto sent = LastSent<protocol::CardResetIndividualAbilityCS>(1410);
  EXPECT_EQ(sent.cardId, kPet);
  EXPECT_EQ(sent.lockAttrs, (std::vector<int32_t>{1, 6}));
  engine::Engine::RunFor(0.15);
  // Speed staying at 85, fourth in the list, is what proves the locks held. HP would read 95 with
  // or without its lock, since the server rolls 95.
  EXPECT_EQ(tab->m_abilityList, (std::vector<int32_t>{95, 95, 95, 85, 95, 95}));
  EXPECT_EQ(tab->m_lockIdList, (std::vector<int32_t>{1, 6})) << "the same stage keeps the locks";
  EXPECT_EQ(tab->m_hpLabel->text(), "95");
  EXPECT_EQ(tab->m_magAttLabel->text(), "85") << "the labels change when the chart's move ends";
  engine::Engine::RunFor(1.0);
  EXPECT_EQ(tab->m_magAttLabel->text(), "95");
  // One stone from the base cost and two from the entry for two locks, leaving 17.
  EXPECT_EQ(dev_.Account(kAccount)->game.Count(kStone), 20 - 1 - 2);

  // Speed unlocked: the next reroll lifts everything to 95, stage 10, and the locks go.
  Tap(tab->m_speedLabel->gameObject());
  Tap(tab->m_resetBtn.Get());
  ASSERT_TRUE(Replied(1410));
  engine::Engine::RunFor(0.15);
  EXPECT_EQ(tab->m_oldResetStage, 10);
  EXPECT_TRUE(tab->m_lockIdList.empty());
  EXPECT_EQ(tab->LockSpriteOf(1), "unlock");
  EXPECT_EQ(tab->m_meshNode->transform().localScale, (engine::Vector3{1.05f, 1.05f, 0}));
}

TEST_F(GrowthTabsTest, ARerollShortOfCrystalOffersTheCrystalShopAndSendsNothing) {
  // Lowered on the client alone; the server's account still holds 500. The refusal must therefore
  // come from the client's own check, before a request is made.
  QVPlayer::sharedInstance()->SetCrystal(5);
  QVUICharacterResetPanel* tab = OpenResetTab();
  ASSERT_NE(tab, nullptr);
  Tap(tab->m_hpLabel->gameObject());  // one lock asks 5 crystals: enough
  Tap(tab->m_speedLabel->gameObject());  // two ask 10
  EXPECT_EQ(tab->m_costCrystal, 10);
  Tap(tab->m_resetBtn.Get());
  ASSERT_NE(QVQueryWindow::m_self, nullptr);
  EXPECT_TRUE(QVQueryWindow::m_self->gameObject()->activeSelf());
  EXPECT_EQ(QVQueryWindow::m_self->m_content->text(), "Not enough crystals. Visit the crystal shop?");
  engine::Engine::RunFor(0.5);
  EXPECT_TRUE(Sent(1410).empty());
}

// The left-hand effect runs the kept finish step half a second later.
TEST_F(GrowthTabsTest, TheLeftEffectRunsTheFinishStepHalfASecondLater) {
  QVUICharacterResetPanel* tab = OpenResetTab();
  ASSERT_NE(tab, nullptr);
  int finished = 0;
  tab->m_finishCallBack = [&] { ++finished; };
  tab->AddLeftEff();
  // Checked at 0.4 s and again at 0.6 s, on either side of the half second. The count of exactly 1
  // also shows that the step is not run twice.
  engine::Engine::RunFor(0.4);
  EXPECT_EQ(finished, 0);
  engine::Engine::RunFor(0.2);
  EXPECT_EQ(finished, 1);
}

// Follows one copy through its life: none yet, made, refused as already made, made useful again by
// a reroll, restored, and refused as already restored.
TEST_F(GrowthTabsTest, BackupThenRestoreAndASecondBackupSendsNothing) {
  QVUICharacterResetPanel* tab = OpenResetTab();
  ASSERT_NE(tab, nullptr);
  Tap(tab->m_copyBtn.Get());
  engine::Engine::RunFrame();
  QVCharacterCopyValue* copy = tab->m_copyValue.Get();
  ASSERT_TRUE(copy->gameObject()->activeSelf());
  EXPECT_FALSE(tab->m_abilityMode->activeSelf());
  // No copy yet: the notice, six zeros, no restore button.
  EXPECT_TRUE(copy->m_nullCopyState->activeSelf());
  EXPECT_FALSE(copy->m_restoreValueBtn->activeSelf());
  // The chart for an absent copy still gets six entries, all zero, so it can be drawn like a full
  // one.
  EXPECT_EQ(copy->CopyChart()->m_abilityList, std::vector<int32_t>(6, 0));
  EXPECT_EQ(copy->CurrChart()->m_abilityList, tab->m_abilityList);

  ASSERT_EQ(Tap(copy->m_copyValueBtn.Get()), copy->m_copyValueBtn.Get());
  Confirm();
  ASSERT_TRUE(Replied(1426));
  EXPECT_EQ(LastSent<protocol::BackupIndividualAbilitiesCS>(1426).cardId, kPet);
  // Time for the chart to finish moving before its values and the restore button are read.
  engine::Engine::RunFor(1.0);
  EXPECT_TRUE(copy->m_restoreValueBtn->activeSelf());
  EXPECT_EQ(copy->CopyChart()->m_abilityList, tab->m_abilityList);
  EXPECT_EQ(dev_.Account(kAccount)->game.creatures[0].individualAbilitiesHistory.size(), 1u);

  // A second backup without a reroll: "COPYED", nothing sent.
  Tap(copy->m_copyValueBtn.Get());
  // The dialog opens even when there is nothing new to back up; the check comes after the yes.
  // That is why the count of 1426 requests has to be looked at as well as the popup.
  Confirm();
  EXPECT_EQ(Popup(), "Already backed up.");
  engine::Engine::RunFor(0.2);
  EXPECT_EQ(Sent(1426).size(), 1u);

  // A reroll, then the restore puts the copy back.
  Tap(copy->m_closeBtn.Get());
  EXPECT_TRUE(tab->m_abilityMode->activeSelf());
  Tap(tab->m_resetBtn.Get());
  ASSERT_TRUE(Replied(1410));
  engine::Engine::RunFor(1.0);
  // No locks were set, so all six values take the server's fixed roll of 95 and differ from the
  // copy in five places. That gives the restore something visible to undo.
  EXPECT_EQ(tab->m_abilityList, std::vector<int32_t>(6, 95));
  Tap(tab->m_copyBtn.Get());
  engine::Engine::RunFrame();
  Tap(copy->m_restoreValueBtn.Get());
  Confirm();
  ASSERT_TRUE(Replied(1427));
  engine::Engine::RunFor(1.0);
  EXPECT_EQ(tab->m_abilityList, (std::vector<int32_t>{95, 85, 85, 85, 85, 85}));
  EXPECT_EQ(copy->CurrChart()->m_abilityList, tab->m_abilityList);
  // The values now equal the copy. The second restore is turned down after its yes, so 1427 has
  // still been sent once.
  Tap(copy->m_restoreValueBtn.Get());
  Confirm();
  EXPECT_EQ(Popup(), "Already restored.");
  EXPECT_EQ(Sent(1427).size(), 1u);
}

TEST_F(GrowthTabsTest, EvolutionPlaysItsShowAndTheTapEndsInTheNextForm) {
  QVCharacterWindow* w = Open();
  ASSERT_NE(w, nullptr);
  auto* tab = Tab<QVUICharacterTransferPanel>(w->m_trasferPanel);
  ASSERT_NE(tab, nullptr);
  Tap(w->m_transferToggle.Get());
  EXPECT_EQ(tab->m_evolutionNeddLvLabel->text(), "Evolves at Lv.20");
  ASSERT_EQ(tab->m_evlutionExpendItemList.size(), 1u);
  // Stat view first: six rows, the next form's name in the creature's quality colour.
  EXPECT_EQ(tab->m_attrItemList.size(), 6u);
  const auto* texture = tab->m_camera->targetTexture.get();
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->width, 425);
  EXPECT_EQ(texture->height, 250);
  // A weak pointer does not keep the texture alive, so its expiry proves that Show let go of the
  // last owner. The raw pointer taken above must not be used after that call.
  std::weak_ptr<const engine::RenderTexture> old = tab->m_camera->targetTexture;
  w->Show(w->m_currCharacterData);
  EXPECT_TRUE(old.expired()) << "the replaced texture is released";

  QVTeamsData::SharedInstance();
  Tap(tab->m_confirmEvolutionBtn.Get());
  ASSERT_TRUE(Replied(1409));
  EXPECT_EQ(LastSent<protocol::CardEvolutionCS>(1409).cardId, kPet);
  QVCharacterEvolutionWindow* show = QVCharacterEvolutionWindow::m_self;
  ASSERT_NE(show, nullptr);
  // The show needs two taps: one to start the spin, and one after kShowTime to close it. The
  // window must still exist between them, hence the check that m_self is not null.
  EXPECT_EQ(Tap(show->m_storyBtn.Get()), show->m_storyBtn.Get());  // the first tap starts the spin
  EXPECT_NE(QVCharacterEvolutionWindow::m_self, nullptr);
  engine::Engine::RunFor(QVCharacterEvolutionWindow::kShowTime + 0.1);
  EXPECT_EQ(Tap(show->m_storyBtn.Get()), show->m_storyBtn.Get());
  engine::Engine::RunFrame();
  EXPECT_EQ(QVCharacterEvolutionWindow::m_self, nullptr);
  // On a card, cardId is the species and changes with evolution; the creature's own id, kPet,
  // stays the same. In the request, by contrast, cardId carries kPet. The window's card, its local
  // row and the stored card must all move to the new species.
  EXPECT_EQ(w->m_currCharacterData->m_pbCharacter->cardId, kNext);
  ASSERT_NE(w->m_currCharacterData->m_localCharacter, nullptr);
  EXPECT_EQ(w->m_currCharacterData->m_localCharacter->m_id, kNext);
  EXPECT_EQ(Mgr().GetPbCard(kPet)->cardId, kNext);
  EXPECT_FALSE(tab->m_confirmEvolutionBtn->activeSelf()) << "the last form has no next one";
  // No next form: no view switch, the stat view's placeholder, its own name twice.
  EXPECT_FALSE(tab->m_previewBtn->activeSelf());
  EXPECT_TRUE(tab->m_abilityNull->activeSelf());
  EXPECT_TRUE(tab->m_attrItemList.empty());
  EXPECT_NE(tab->m_currPetNameLabel->plainText().find("Emberlord"), std::string::npos);
  EXPECT_EQ(tab->m_nextPetNameLabel->plainText(), tab->m_currPetNameLabel->plainText());
  EXPECT_EQ(dev_.Account(kAccount)->game.Count(kStone), 18);
}

// Takes quality 3 to 4 through the server, then looks at the top quality by editing the client's
// card, as reaching 15 would need many more rows.
TEST_F(GrowthTabsTest, QualityStepsUpAndStopsAtTheCap) {
  QVCharacterWindow* w = Open();
  ASSERT_NE(w, nullptr);
  auto* tab = Tab<QVUICharacterUpgradePanel>(w->m_upgradePanel);
  ASSERT_NE(tab, nullptr);
  Tap(w->m_tupoBtn.Get());
  EXPECT_EQ(tab->m_attrItemList.size(), 6u);
  EXPECT_EQ(tab->m_upgradeNeedLvLabel->text(), "Needs Lv.20");
  Tap(tab->m_breakbtn.Get());
  ASSERT_TRUE(Replied(1404));
  EXPECT_EQ(LastSent<protocol::CardUpQualityCS>(1404).cardId, kPet);
  engine::Engine::RunFor(0.15);
  EXPECT_EQ(w->m_currCharacterData->m_pbCharacter->quality, 4);
  EXPECT_EQ(tab->m_upgradeNeedLvLabel->text(), "Needs Lv.30");
  EXPECT_EQ(dev_.Account(kAccount)->game.Count(kStone), 17) << "the row's three stones";
  // The model shows the quality-up effect for 3 s.
  auto effect = [w]() -> engine::GameObject* {
    QVCharacterShowPanel* show = w->m_characterShowPanel.Get();
    engine::GameObject* root = show ? show->m_avatarRoot.Get() : nullptr;
    if (root)
      for (engine::GameObject* child : root->children())
        if (child->name().find("VX_Eff_UIEff_VxUI_QualityIncrease") != std::string::npos) return child;
    return nullptr;
  };
  EXPECT_NE(effect(), nullptr);
  engine::Engine::RunFor(3.1);
  EXPECT_EQ(effect(), nullptr);

  // A creature of quality 15 that is not a mega form: the limit, no rows, one name on both labels.
  w->m_currCharacterData->m_pbCharacter->quality = 15;
  w->m_currCharacterData->m_pbCharacter->name = "Sparky";
  tab->Show(w->m_currCharacterData);
  EXPECT_EQ(tab->m_upgradeNeedLvLabel->text(), "Quality at its top.");
  EXPECT_TRUE(tab->m_expendMaxState->activeSelf());
  EXPECT_TRUE(tab->m_abilityMaxState->activeSelf());
  EXPECT_TRUE(tab->m_attrItemList.empty());
  EXPECT_EQ(tab->m_beforeLabel->text(), tab->m_afterLabel->text());
  EXPECT_NE(tab->m_beforeLabel->text().find("Emberkit"), std::string::npos);
}

TEST_F(GrowthTabsTest, TheNewCreatureWindowKeepsItsCreatureWhenTheReleaseIsRefused) {
  auto& t = *table_;
  t.m_characterList[0].m_growSkillReference = 5;
  t.m_characterList[0].m_elementType2 = -1;  // one element
  // Three skills to learn: 330 at level 30, 340 at level 40 and 350 at level 50. They belong to
  // the species through the shared reference 5.
  for (int32_t lv : {30, 40, 50}) {
    auto& g = t.m_characterGrowSkillList.emplace_back();
    g.m_growSkillId = 5;
    g.m_skillId = 300 + lv;
    g.m_demandLevel = lv;
  }
  UseTable(table_);
  // A copy, so the skills added below go to the window and not to the stored card that later
  // checks read.
  protocol::Card card = *Mgr().GetPbCard(kPet);
  for (int32_t id : {101, 102, 103}) {
    protocol::Skill& s = card.skills.emplace_back();
    s.skillId = id;
    s.using_ = id != 103;
  }
  int kept = 0, cancelled = 0;
  QVGetCharacterWindow* w = QVGetCharacterWindow::Create(card, "", [&] { ++kept; }, [&] { ++cancelled; });
  ASSERT_NE(w, nullptr);
  engine::Engine::RunFrame();
  // Two in use, then two of the three grow skills still locked at level 25.
  ASSERT_EQ(w->m_usingSkillItemList.size(), 4u);
  EXPECT_FALSE(w->m_usingSkillItemList[1].locked);
  EXPECT_TRUE(w->m_usingSkillItemList[2].locked);
  EXPECT_EQ(w->m_usingSkillItemList[3].skill.skillId, 340);
  EXPECT_EQ(w->m_usingSkillItemList[3].lockLv, 40);
  EXPECT_EQ(w->m_characterPropertyList.size(), 1u);
  EXPECT_EQ(w->m_abilityList, (std::vector<int32_t>{95, 85, 85, 85, 85, 85}));
  EXPECT_EQ(w->m_nameLabel->text(), "Emberkit");

  // A release sent from elsewhere is not this window's.
  protocol::CardDecomposeCS other;
  other.usingCardIds = {kPet};
  HttpMgr::HttpCmdRequest(1406, other, true);
  ASSERT_TRUE(Replied(1406));
  EXPECT_NE(QVGetCharacterWindow::m_self, nullptr);

  // The creature leads the team: the server refuses, the window stays and the creature is owned.
  Tap(w->m_cancelGetBtn.Get());
  Confirm();
  ASSERT_TRUE(Replied(1406));
  engine::Engine::RunFrame();
  EXPECT_EQ(QVGetCharacterWindow::m_self, w);
  EXPECT_NE(Mgr().GetPbCard(kPet), nullptr);
  EXPECT_FALSE(Popup().empty());
  EXPECT_EQ(cancelled, 0);

  // Out of the team: released, gone from the store, the window closed through its cancel step.
  dev_.EditAccount(kAccount, [](testkit::DevAccount& acc) {
    protocol::Card spare = MakeCard(70009, kSpecies, 1);
    acc.game.creatures.push_back(spare);
    protocol::Formation team;
    team.type = 1;
    team.info = "70009,0,0,0,0,0";
    acc.game.formations = {team};
  });
  engine::Engine::RunFor(3.0);  // the error popup goes
  Tap(w->m_cancelGetBtn.Get());
  Confirm();
  ASSERT_TRUE(Replied(1406));
  engine::Engine::RunFrame();
  EXPECT_EQ(QVGetCharacterWindow::m_self, nullptr);
  EXPECT_EQ(Mgr().GetPbCard(kPet), nullptr);
  // Release runs the cancel step once and leaves the keep step alone; the two callbacks are
  // alternatives.
  EXPECT_EQ(cancelled, 1);
  EXPECT_EQ(kept, 0);

  // The keep-only form: the close button without its tip, and closing keeps.
  QVGetCharacterWindow* only = QVGetCharacterWindow::CreateAndHideFreeBtn(card, "", [&] { ++kept; });
  ASSERT_NE(only, nullptr);
  EXPECT_FALSE(only->m_cancelGetBtn->activeSelf());
  EXPECT_FALSE(only->m_closeBtn->FindChild("TipLabel")->activeSelf());
  engine::Engine::RunFor(0.5);
  engine::GameObject* took = Tap(only->m_closeBtn.Get());
  EXPECT_EQ(took, only->m_closeBtn.Get()) << (took ? took->name() : "nothing");
  EXPECT_EQ(kept, 1);
}

// Each figure of the new-creature window has its words, the individual
// values are the creature's own, and a move it knows is not offered again
// as one it will learn.
TEST_F(GrowthTabsTest, TheNewCreatureWindowNamesItsFiguresAndListsEachMoveOnce) {
  auto& t = *table_;
  t.m_characterList[0].m_growSkillReference = 5;
  for (int32_t lv : {30, 40}) {
    auto& g = t.m_characterGrowSkillList.emplace_back();
    g.m_growSkillId = 5;
    g.m_skillId = 300 + lv;
    g.m_demandLevel = lv;
  }
  UseTable(table_);
  protocol::Card card = *Mgr().GetPbCard(kPet);
  protocol::Skill& known = card.skills.emplace_back();
  // The creature is level 25 and the species offers 330 at level 30, so this skill is both known
  // and still to come. It must be listed once, as known, followed by 340 as locked.
  known.skillId = 330;  // learnt early
  known.using_ = true;
  card.individualAbility.clear();
  for (int32_t type = 1; type <= 6; ++type) {
    protocol::Ability& a = card.individualAbility.emplace_back();
    a.type = type;
    // Gives the six types the different values 3 to 8, so a mix-up in order cannot hide. The
    // expected 3, 6, 7, 8, 5, 4 reads back as types 1, 4, 5, 6, 3, 2.
    a.value = type + 2;
  }
  QVGetCharacterWindow* w = QVGetCharacterWindow::Create(card, "", [] {}, [] {});
  ASSERT_NE(w, nullptr);
  engine::Engine::RunFrame();
  const std::vector<std::string> texts = uikit::VisibleTexts(w->gameObject());
  const auto dump = ::testing::PrintToString(texts);
  std::vector<std::pair<int32_t, bool>> moves;  // skill, locked
  for (const auto& e : w->m_usingSkillItemList) moves.emplace_back(e.skill.skillId, e.locked);
  EXPECT_EQ(moves, (std::vector<std::pair<int32_t, bool>>{{330, false}, {340, true}}));
  for (const char* caption : {"Nature", "Characteristic", "Type", "Individual values", "Handbook No."})
    EXPECT_TRUE(uikit::ShowsText(w->gameObject(), caption)) << caption << ": " << dump;
  EXPECT_EQ(w->m_abilityList, (std::vector<int32_t>{3, 6, 7, 8, 5, 4})) << dump;
  w->OnClose();
}

// The mega screen on a creature of the team, opened from the show panel.
class MegaScreenTest : public GrowthTabsTest {
 protected:
  static constexpr int64_t kMon = 70002;
  static constexpr int32_t kNodeItem = 60001;
  static constexpr int32_t kGrowItem = 60002;

  void SetUp() override {
    GrowthTabsTest::SetUp();
    auto items = std::make_shared<LocalDataProto::QVLocalItemList>();
    auto& node = items->m_itemList.emplace_back();
    node.m_id = kNodeItem;
    node.m_type = 701;
    node.m_crystalPower = 100;
    auto& grow = items->m_itemList.emplace_back();
    grow.m_id = kGrowItem;
    grow.m_name = "Spark Shard";
    grow.m_desc = "Raises the mega level.";
    QVConfigTables::Instance().items = items;
    // Reset before Init so that no screen from an earlier test remains. Screens are attached under
    // the window manager's ChildRoot, so that manager has to exist first, which the base SetUp
    // sees to.
    QVUISystem::Instance()->ResetForTests();
    engine::GameObject* child = QVUIWindowMgr::SharedInstance()->gameObject()->Find("Camera/ChildRoot");
    QVUISystem::Instance()->Init(child);
  }
  void TearDown() override {
    QVUISystem::Instance()->ResetForTests();
    GrowthTabsTest::TearDown();
  }
  // A species of evolution rank 4 whose final form `final` is reached
  // through four nodes of 600 power each; answers the final form's row.
  LocalDataProto::QVLocalCharacterInfo& AddNodeTree(int32_t base, int32_t final, int32_t evolutionCond, int32_t condition) {
    auto& t = *table_;
    auto& s = AddSpecies(t, base);
    s.m_petEvoRank = 4;
    s.m_megaPetId = final;
    s.m_megaCostId = 0;
    s.m_evolutionCond = evolutionCond;
    auto& evo = t.m_characterEvolutionList.emplace_back();
    evo.m_evolutionCondId = evolutionCond;
    evo.m_conditionId = condition;
    for (int32_t n = 1; n <= 4; ++n) {
      auto& row = t.m_characterEvoNodeCondList.emplace_back();
      row.m_conditionId = condition;
      row.m_nodeSort = n;
      row.m_nodeUnlockConditionId = 80 + n;
      row.m_nodeStrengthenConditionId = 70 + n;
      auto& full = t.m_characterEvoNodeStrenfthenCon.emplace_back();
      full.m_nodeStrengthenConditionId = 70 + n;
      full.m_needPower = 600;
    }
    return AddSpecies(t, final);
  }
  // A second creature of species `species` in the team, shown in the window.
  QVCharacterWindow* OpenOn(int32_t species, const std::function<void(protocol::Card&)>& edit) {
    UseTable(table_);  // with the rows the test added
    dev_.EditAccount(kAccount, [&](testkit::DevAccount& acc) {
      protocol::Card c = MakeCard(kMon, species, 79);
      edit(c);
      acc.game.creatures = {c};
    });
    HttpMgr::HttpCmdRequest(1005, 0);
    EXPECT_TRUE(Replied(1005));
    // The client's backpack as the server keeps it.
    QVItemDataMgr::SharedInstance()->ReplacePbItemList(dev_.Account(kAccount)->game.backpack);
    auto card = Mgr().GetPbCard(kMon);
    EXPECT_NE(card, nullptr);
    if (!card) return nullptr;
    QVCharacterWindow* w = QVCharacterWindow::Create({card}, QVCharacterWindow::E_SPRITE_CENTER);
    engine::Engine::RunFor(0.2);
    if (!w) return nullptr;
    engine::GameObject* mage = w->m_characterShowPanel->m_mageBtn.Get();
    // Noted before the tap because the reply to the tree request may arrive during the frame that
    // follows. Tests pass this index to RepliedSince, where Replied could wait for a second reply
    // that does not come.
    opened_ = seen_.size();  // the screen asks for its node tree as it opens
    EXPECT_EQ(Tap(mage), mage);
    engine::Engine::RunFrame();
    return w;
  }
  static QVCharacterMageRun* Screen() { return QVCharacterMageRun::m_self; }
  size_t opened_ = 0;
};

TEST_F(MegaScreenTest, TheNodeTreeFillsThroughTheServerAndEndsInTheFinalForm) {
  constexpr int32_t kBase = 2001, kFinal = 2002;
  auto& t = *table_;
  AddNodeTree(kBase, kFinal, 51, 61).m_name = "Emberking";
  // Node 4's bonuses: a per-element flat one listed first, a factor of 1 (no line), then an all-element factor.
  auto bonus = [&](int32_t element, int32_t kind, int32_t type, float value) {
    auto& b = t.m_characterEvoNodeAbility.emplace_back();
    b.m_nodeUnlockConditionId = 84;
    b.m_vxElement = element;
    b.m_elementType = kind;
    b.m_valueType = type;
    b.m_elementValue = value;
  };
  bonus(3, 1, 0, 20);
  bonus(99, 2, 1, 1.0f);
  bonus(99, 2, 1, 1.05f);
  dev_.EditAccount(kAccount, [&](testkit::DevAccount& acc) {
    std::vector<protocol::NodeInfos> nodes;
    for (int32_t n = 1; n <= 4; ++n) {
      protocol::NodeInfos& node = nodes.emplace_back();
      node.nodeId = n;
      node.progress = n < 4 ? 600 : 300;
      protocol::TaskData& task = node.taskList.emplace_back();
      task.taskId = 9000 + n;
      task.progress = task.target = 1;
      // The server keeps its own need per node. It has to agree with the 600 in the client's
      // table, or the two sides would disagree on when a node is full.
      acc.growth.nodeNeed[n] = 600;
    }
    acc.growth.nodes[kMon] = nodes;
    acc.growth.nodePower[kNodeItem] = 100;
    acc.growth.nextForm[kBase] = kFinal;
    acc.game.backpack.push_back(testkit::DevItem(kNodeItem, 5));
  });
  dev_.EditAccount(kAccount, [](testkit::DevAccount& acc) {
    protocol::EvolutionAttr water;
    water.zumiElement = 3;
    water.addType = 1;
    water.addValue = 20;
    protocol::EvolutionAttr all = water;
    all.zumiElement = 99;
    all.addType = 2;
    all.valueType = 1;
    all.addValue = 1.05f;
    acc.growth.nodeBonuses = {water, all};
    acc.growth.fightingCapacity = 1234;
  });
  uikit::Localization::Set("test", {{"LEVEL", "Lv.{0}"},
                                    {"LAST_EVOLUTION_13", "Node IV"},
                                    {"LAST_EVOLUTION_33", "This node is full."},
                                    {"FETTER_TYPE_EX_99", "All "},
                                    {"FETTER_TYPE_EX_3", "Water "},
                                    {"EQUIPMENT_STYLE_1", "HP"},
                                    {"EQUIPMENT_STYLE_2", "Attack"}});
  uikit::Localization::set_language("test");
  QVCharacterWindow* w = OpenOn(kBase, [](protocol::Card&) {});
  ASSERT_NE(w, nullptr);
  QVCharacterMageRun* screen = Screen();
  ASSERT_NE(screen, nullptr);
  QVLastEvolutionPanel* tree = screen->m_LastEvolutionPanel.Get();
  ASSERT_TRUE(RepliedSince(opened_, 1470));
  EXPECT_FALSE(screen->m_m1EvolutionPanel->activeSelf());
  // Three nodes full, node 4 at 300 of 600: 3 x 0.25 + 300 x 0.25 / 600.
  EXPECT_FLOAT_EQ(tree->m_proShow->value(), 0.875f);
  // The lists count from 0, so index 3 is node 4 and index 2 is node 3.
  EXPECT_EQ(tree->m_nodeBtnNoExpList[3]->text(), "300/600");
  EXPECT_TRUE(tree->m_nodeBtnFullList[2]->activeSelf());
  EXPECT_FALSE(tree->m_evolutionBtn->activeSelf());

  Tap(tree->m_nodeBtnList[3].Get());
  EXPECT_EQ(tree->m_nodeShowTip->text(), "Node IV");
  // The all-element line comes first although the water bonus was added first, and the factor of 1
  // is passed over without using up a number.
  EXPECT_EQ(tree->m_abilityShow_other->text(), "1.All Attack+5.00%\n2.Water HP+20\n");

  // The overview of what the nodes gave: one row per bonus, every other row on its bar.
  Tap(tree->m_openAllShowBtn.Get());
  // These rows come from the server's bonus list, not the client's table. Here too the all-element
  // row is shown ahead of water, the reverse of the order the server holds.
  ASSERT_TRUE(Replied(1473));
  EXPECT_TRUE(tree->m_allShowUI->activeSelf());
  EXPECT_FALSE(tree->m_allShowTip->activeSelf());
  EXPECT_EQ(tree->m_fight_Num->text(), "1234");
  ASSERT_FALSE(tree->m_scrollDic_Other.empty());
  std::vector<QVUnionSkillIcon*> rows;
  for (engine::GameObject* row : tree->m_scrollDic_Other.front()->FindChild("Grid")->children())
    if (auto* icon = row->GetComponent<QVUnionSkillIcon>()) rows.push_back(icon);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0]->m_tip_Name->text(), "All    Attack[4AFF02FF]+5.00%[-]");
  EXPECT_EQ(rows[1]->m_tip_Name->text(), "Water    HP[4AFF02FF]+20[-]");
  EXPECT_TRUE(rows[0]->m_bg->activeSelf());
  EXPECT_FALSE(rows[1]->m_bg->activeSelf());
  Tap(tree->m_closeAllShowBtn.Get());
  EXPECT_FALSE(tree->m_allShowUI->activeSelf());
  ASSERT_EQ(tree->m_itemRun.size(), 1u);
  EXPECT_TRUE(tree->m_nodeLvBtn->activeSelf());

  // Three taps on the node item fill it; the third makes it full and the tree offers the evolution.
  for (int i = 0; i < 3; ++i) {
    // Fetched again on each pass, so that a slot rebuilt after a reply is the one tapped. Each
    // item gives 100 power: 300 + 3 x 100 = 600 fills the node and leaves 2 of the 5 items.
    engine::GameObject* slot = tree->m_itemRun[0]->gameObject();
    ASSERT_EQ(Tap(slot), slot) << i;
    ASSERT_TRUE(Replied(1471)) << Popup();
  }
  // A further tree reply follows the tap that fills the node. The bar and the evolution button are
  // checked once it is in.
  ASSERT_TRUE(Replied(1470));
  engine::Engine::RunFrame();
  EXPECT_FLOAT_EQ(tree->m_proShow->value(), 1.0f);
  EXPECT_TRUE(tree->m_evolutionBtn->activeSelf());
  EXPECT_EQ(LastSent<protocol::EvolutionNodeUpgradeCS>(1471).itemId, kNodeItem);
  EXPECT_EQ(dev_.Account(kAccount)->game.Count(kNodeItem), 2);
  // Full now: another tap is refused here.
  Tap(tree->m_itemRun[0]->gameObject());
  EXPECT_EQ(Popup(), "This node is full.");

  Tap(tree->m_evolutionBtn.Get());
  ASSERT_TRUE(Replied(1472));
  Tap(QVCharacterEvolutionWindow::m_self->m_storyBtn.Get());
  engine::Engine::RunFor(QVCharacterEvolutionWindow::kShowTime + 0.1);
  Tap(QVCharacterEvolutionWindow::m_self->m_storyBtn.Get());
  engine::Engine::RunFrame();
  EXPECT_EQ(Screen(), nullptr);
  EXPECT_EQ(w->m_currCharacterData->m_pbCharacter->cardId, kFinal);
}

TEST_F(MegaScreenTest, ThreeFullNodesNeverOfferTheFinalFormAndUnfinishedTasksRefuseTheItem) {
  constexpr int32_t kBase = 2101, kFinal = 2102;
  AddNodeTree(kBase, kFinal, 53, 63);
  // The server lists three nodes, all full; the third's task is not done.
  dev_.EditAccount(kAccount, [&](testkit::DevAccount& acc) {
    std::vector<protocol::NodeInfos> nodes;
    for (int32_t n = 1; n <= 3; ++n) {
      protocol::NodeInfos& node = nodes.emplace_back();
      node.nodeId = n;
      node.progress = 600;
      protocol::TaskData& task = node.taskList.emplace_back();
      task.taskId = 9100 + n;
      task.target = 1;
      // The third node has full power but an unfinished task, 0 of 1. Two reasons to refuse the
      // item thus apply together, and the popup shows which is checked first.
      task.progress = n < 3 ? 1 : 0;
      acc.growth.nodeNeed[n] = 600;
    }
    acc.growth.nodes[kMon] = nodes;
    acc.growth.nodePower[kNodeItem] = 100;
    acc.game.backpack.push_back(testkit::DevItem(kNodeItem, 5));
  });
  // The third node's task as the task table describes it; the table is put back after.
  QVTaskDataMgr* taskTable = QVTaskDataMgr::SharedInstance();
  // Puts the shared task table back when the test ends, even if a failed ASSERT leaves early. It
  // must take hold of the old table before the next statement replaces it.
  struct Restore {
    QVTaskDataMgr* tasks;
    std::shared_ptr<LocalDataProto::QVLocalQuestCntx> held;
    ~Restore() { tasks->m_questCntx = held; }
  } restore{taskTable, taskTable->m_questCntx};
  taskTable->m_questCntx = std::make_shared<LocalDataProto::QVLocalQuestCntx>();
  auto& quest = taskTable->m_questCntx->m_taskList.emplace_back();
  // Matches the id 9100 + 3 given to the third node's task, which is how its description is found.
  quest.questId = 9103;
  quest.questDescription = "Win a battle";
  uikit::Localization::Set("test", {{"LAST_EVOLUTION_12", "Node III"}, {"LAST_EVOLUTION_32", "Finish this node's tasks first."}});
  uikit::Localization::set_language("test");
  QVCharacterWindow* w = OpenOn(kBase, [](protocol::Card&) {});
  ASSERT_NE(w, nullptr);
  QVCharacterMageRun* screen = Screen();
  ASSERT_NE(screen, nullptr);
  QVLastEvolutionPanel* tree = screen->m_LastEvolutionPanel.Get();
  ASSERT_TRUE(RepliedSince(opened_, 1470));
  EXPECT_FALSE(tree->m_evolutionBtn->activeSelf()) << "every listed node full, but only three listed";

  Tap(tree->m_nodeBtnList[2].Get());
  EXPECT_EQ(tree->m_nodeShowTip->text(), "Node III");
  EXPECT_EQ(tree->m_taskLabel->text(), "1.Win a battle (0/1)\n");
  ASSERT_EQ(tree->m_itemRun.size(), 1u);
  Tap(tree->m_itemRun[0]->gameObject());
  EXPECT_EQ(Popup(), "Finish this node's tasks first.") << "refused before the node's fullness is looked at";
  engine::Engine::RunFor(0.2);
  EXPECT_TRUE(Sent(1471).empty());
}

// Covers the feeding of one item type into mega levels: the page's figures, the picker's count
// buttons, a use of 200 items, a use with none owned, and the refusals at the top level.
TEST_F(MegaScreenTest, TheMegaLevelPickerCountsAndFeedsThroughTheServer) {
  constexpr int32_t kSpeciesM = 3001;
  auto& t = *table_;
  auto& s = AddSpecies(t, kSpeciesM);
  s.m_petEvoRank = 5;
  s.m_megaCostId = 81;
  s.m_megaStrengthenId = 91;
  s.m_evolutionCond = 52;
  t.m_characterEvolutionList.emplace_back().m_evolutionCondId = 52;
  auto& cost = t.m_characterM2megaCostIdList.emplace_back();
  cost.m_megaCostId = 81;
  cost.m_growItemId_1 = kGrowItem;
  for (int32_t lv = 1; lv <= 4; ++lv) {
    auto& row = t.m_characterM2megaLvSysList.emplace_back();
    row.m_megaStrengthenId = 91;
    row.m_megaLv = lv;
    // Levels 1 to 3 ask 120 each, and the 0 at level 4 marks the top. The server is given the same
    // figures below, with one point of experience per item.
    row.m_megaExp = lv < 4 ? 120 : 0;
    row.m_effectType = 1;
    row.m_valueType = 2;
    row.m_valueNum = "5";
  }
  dev_.EditAccount(kAccount, [&](testkit::DevAccount& acc) {
    acc.game.backpack.push_back(testkit::DevItem(kGrowItem, 250));
    acc.growth.megaExpPerItem = 1;
    acc.growth.megaLevelExp = {{1, 120}, {2, 120}, {3, 120}, {4, 0}};
  });
  QVCharacterWindow* w = OpenOn(kSpeciesM, [](protocol::Card& c) {
    protocol::MegaEvolveInfo& m = c.megaInfo.emplace_back();
    m.megaLevel = 1;
    m.megaExp = 30;
  });
  ASSERT_NE(w, nullptr);
  QVCharacterMageRun* screen = Screen();
  ASSERT_NE(screen, nullptr);
  QVLastEvolutionPanel* page = screen->m_LastEvolutionPanel.Get();
  EXPECT_TRUE(page->m_m2UIShow->activeSelf());
  EXPECT_EQ(page->m_petExpShow->text(), "30/120");
  EXPECT_FLOAT_EQ(page->m_petexpBar->value(), 0.25f);
  EXPECT_EQ(page->m_petNowSxShow->text(), "MEGASTRENGTHEN_LV_1 +5%");

  Tap(page->m_m2LvBtn.Get());
  QVLastEvoM2LvPanel* picker = page->m_m2LvPanle.Get();
  ASSERT_TRUE(picker->gameObject()->activeSelf());
  EXPECT_EQ(picker->m_itemName->text(), "Spark Shard");
  EXPECT_EQ(picker->m_itemMaxNum, 250);
  struct Step {
    int32_t from;
    engine::GameObject* button;
    int32_t to;
  };
  // A step of 100 that would leave the range 1 to 250 is refused whole, not cut to the limit: 151
  // + 100 = 251 stays at 151, while 150 reaches 250. Likewise 100 - 100 = 0 stays at 100, while
  // 101 goes down to 1.
  const Step steps[] = {{150, picker->m_addHunderBtn.Get(), 250}, {151, picker->m_addHunderBtn.Get(), 151},
                        {100, picker->m_loseHunderBtn.Get(), 100}, {101, picker->m_loseHunderBtn.Get(), 1},
                        {250, picker->m_addBtn.Get(), 250},        {1, picker->m_loseBtn.Get(), 1},
                        {7, picker->m_minBtn.Get(), 1},            {7, picker->m_maxBtn.Get(), 250}};
  for (const Step& st : steps) {
    // The count is set directly, so each case stands alone and does not depend on the result of
    // the one before.
    picker->m_nowLoseItemNum = st.from;
    Tap(st.button);
    EXPECT_EQ(picker->m_nowLoseItemNum, st.to) << st.from << " " << st.button->name();
    EXPECT_EQ(picker->m_nowLoseItemNumShow->text(), std::to_string(st.to));
  }
  picker->m_nowLoseItemNum = 200;
  Tap(picker->m_lvBtn.Get());
  ASSERT_TRUE(Replied(3002));
  EXPECT_EQ(Popup(), "Choose the growth items first.");
  const auto sent = LastSent<protocol::UseItemAddMegaExpCS>(3002);
  EXPECT_EQ(sent.num, 200);
  // The request names the species' strengthening id, 91, in this field, not the creature or the
  // species.
  EXPECT_EQ(sent.megaCardId, 91);
  engine::Engine::RunFrame();
  // 30 + 200 = 230: level 2 with 110 of 120.
  EXPECT_EQ(page->m_petExpShow->text(), "110/120");
  EXPECT_EQ(dev_.Account(kAccount)->game.Count(kGrowItem), 50);

  // None owned: max gives 0 and the use asks for nothing.
  dev_.EditAccount(kAccount, [](testkit::DevAccount& acc) { acc.game.backpack.clear(); });
  QVItemDataMgr::SharedInstance()->ReplacePbItemList({});
  Tap(page->m_m2LvBtn.Get());
  Tap(picker->m_maxBtn.Get());
  EXPECT_EQ(picker->m_nowLoseItemNum, 0);
  Tap(picker->m_lvBtn.Get());
  EXPECT_EQ(Popup(), "Not that many items.");
  engine::Engine::RunFor(0.2);
  EXPECT_EQ(Sent(3002).size(), 1u);

  // Fed to the top level: the use answers the top-level text and the picker no longer opens.
  dev_.EditAccount(kAccount, [](testkit::DevAccount& acc) { acc.game.backpack.push_back(testkit::DevItem(kGrowItem, 250)); });
  QVItemDataMgr::SharedInstance()->ReplacePbItemList({testkit::DevItem(kGrowItem, 250)});
  Tap(picker->m_closeBtn.Get());
  Tap(page->m_m2LvBtn.Get());
  // Takes all 250, worth 250 points. From level 2 with 110: 360 - 120 = 240 at level 3, then 240 -
  // 120 = 120 at level 4, which is the top.
  Tap(picker->m_maxBtn.Get());
  Tap(picker->m_lvBtn.Get());
  ASSERT_TRUE(Replied(3002));
  engine::Engine::RunFrame();
  ASSERT_EQ(w->m_currCharacterData->m_pbCharacter->megaInfo.front().megaLevel, 4);
  const size_t fed = Sent(3002).size();
  ASSERT_TRUE(picker->gameObject()->activeSelf());
  // Set to 1 because a count of 0 is answered with the other text, as seen above. The refusal then
  // comes from the level.
  picker->m_nowLoseItemNum = 1;
  Tap(picker->m_lvBtn.Get());
  EXPECT_EQ(Popup(), "It is at its top level.");
  Tap(picker->m_closeBtn.Get());
  ASSERT_FALSE(picker->gameObject()->activeSelf());
  Tap(page->m_m2LvBtn.Get());
  EXPECT_EQ(Popup(), "It is at its top level.");
  EXPECT_FALSE(picker->gameObject()->activeSelf()) << "the picker does not open at the top level";
  EXPECT_EQ(Sent(3002).size(), fed);
}

TEST_F(MegaScreenTest, MegaEvolutionChecksInOrderThenEvolves) {
  constexpr int32_t kPlain = 4001, kMega = 4002;
  auto& t = *table_;
  auto& s = AddSpecies(t, kPlain);
  s.m_petEvoRank = 2;
  s.m_megaPetId = kMega;
  s.m_name = "Emberkit";
  auto& m = AddSpecies(t, kMega);
  m.m_name = "Mega Emberkit";
  // The needs and costs hang on the mega form's species row, not on the plain form that is
  // evolving.
  m.m_evolutionCond = 53;
  m.m_isMega = 1;
  auto& evo = t.m_characterEvolutionList.emplace_back();
  evo.m_evolutionCondId = 53;
  evo.m_needLv = 80;
  evo.m_needUpgradeCondition = 15;
  evo.m_needStarLv = 5;
  for (auto [item, amount] : {std::pair{kGold, 900}, std::pair{kStone, 30}}) {
    auto& e = evo.m_expendItemList.emplace_back();
    e.m_itemId = item;
    e.m_itemAmount = amount;
  }
  // Level 79 and every other need short too: the level is named first.
  QVCharacterWindow* w = OpenOn(kPlain, [](protocol::Card& c) { c.quality = 3; });
  ASSERT_NE(w, nullptr);
  QVCharacterMageRun* screen = Screen();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->m_label[22]->text(), "11111");
  EXPECT_EQ(screen->m_label[19]->text(), "Mega Emberkit");
  Tap(screen->m_obj[1].Get());
  EXPECT_EQ(Popup(), "Its level is too low.");
  struct Case {
    int32_t level, quality, star;
    const char* popup;
  };
  // Each case passes one more check and fails at the next: quality 14 of 15, star 4 of 5, then
  // materials. These keys have no text set, so the popup shows the keys themselves.
  for (const Case& c : {Case{80, 14, 5, "ACTIVITY_TITLE_655"}, Case{80, 15, 4, "ACTIVITY_TITLE_656"},
                        Case{80, 15, 5, "ACTIVITY_TITLE_657"}}) {
    // Edits the card the screen itself reads, on the client alone. The server's record still has
    // level 79 and quality 3 until the account is edited below.
    QVCharacterMageRun::m_card.level = c.level;
    QVCharacterMageRun::m_card.quality = c.quality;
    QVCharacterMageRun::m_card.star = c.star;
    Tap(screen->m_obj[1].Get());
    EXPECT_EQ(Popup(), c.popup);
  }
  EXPECT_TRUE(Sent(1430).empty());
  // The stones owned, gold short: the server decides, by its record of him.
  dev_.EditAccount(kAccount, [](testkit::DevAccount& acc) {
    protocol::Card& c = acc.game.creatures.front();
    c.level = 80;
    c.quality = 15;
    c.star = 5;
    acc.game.backpack.push_back(testkit::DevItem(kStone, 30));
    acc.game.gold = 900;
  });
  // Marks the materials as present on the client, whose backpack has not been refreshed since the
  // account was edited. With this check passed, the tap sends 1430 and the server judges by its
  // own account.
  screen->m_meGaMaterial = true;
  Tap(screen->m_obj[1].Get());
  ASSERT_TRUE(Replied(1430));
  EXPECT_EQ(LastSent<protocol::MegaEvolveCS>(1430).cardPId, kMon);
  Tap(QVCharacterEvolutionWindow::m_self->m_storyBtn.Get());
  engine::Engine::RunFor(QVCharacterEvolutionWindow::kShowTime + 0.1);
  Tap(QVCharacterEvolutionWindow::m_self->m_storyBtn.Get());
  engine::Engine::RunFrame();
  EXPECT_EQ(Screen(), nullptr);
  EXPECT_EQ(w->m_currCharacterData->m_pbCharacter->cardId, kMega);
  // The server held exactly 900, so nothing is left. The stones were 20 from the start plus 30
  // added, and 50 - 30 = 20.
  EXPECT_EQ(dev_.Account(kAccount)->game.gold, 0) << "the mega form's row: 900 gold";
  EXPECT_EQ(dev_.Account(kAccount)->game.Count(kStone), 20) << "and 30 stones";
}

}  // namespace
