// The league window against the dev server, driven by touches: the reward
// tiers and failure marks of the league info, the join's crystal check, the
// matching clock and its cancel, the claim that moves the panel on, and a
// league match up to the battle's launch with the room flag set.

#include "client/pvp/realtime/qv_jdls_window.h"

#include "client/battle/qv_battle_data_mgr.h"
#include "client/config/qv_config_load.h"
#include "client/creatures/qv_ui_character_slot.h"
#include "client/core/qv_macro.h"
#include "client/protocol/codec.h"
#include "client/pvp/realtime/pvp_window_test_support.h"
#include "client/ui/qv_ui_config_tables.h"
#include "client/ui/qv_ui_data_mgr.h"
#include "client/ui/qv_ui_system.h"
#include "client/ui/qv_ui_system_run.h"
#include "client/ui/qv_ui_slot_kinds.h"
#include "platform/uikit/markup.h"
#include "platform/uikit/touch.h"
#include "platform/uikit/ui_widget.h"
#include "testkit/dev_pvp.h"

namespace pvp_test {
namespace {

using JS = JdlsState;
constexpr int32_t kPrice = 50;
constexpr int32_t kSevenDrop = 950001;
constexpr int32_t kSevenItems[7] = {40001, 40002, 20001, 20002, 14003, 80001, 100000001};

class JdlsWindowTest : public PvpWindowTest {
 protected:
  void SetUp() override {
    QVUISystem::Instance()->ResetForTests();
    PvpWindowTest::SetUp();
    if (HasFatalFailure()) return;
    engine::GameObject* child = engine::GameObject::FindInScene("UIWindowRoot")->Find("Camera/ChildRoot");
    QVUISystem::Instance()->Init(child);
    QVUISystemRun::Instance();
    auto tables = std::make_shared<QVUIConfigTables>(*QVUIConfigTables::Current());
    auto property = std::make_shared<LocalDataProto::QVPropertyInfo>(*tables->m_QVPropertyInfo);
    property->m_BattleLeagueDataList.clear();
    // Every row is read; the last one's values stay.
    for (int32_t price : {10, kPrice}) {
      auto& row = property->m_BattleLeagueDataList.emplace_back();
      row.m_dayBuyTime = 3;
      row.m_emptionPropNumber = price;
      row.m_leagueTimeInDay = "evenings";
    }
    // Reward rows: a drop of seven entries, one of three, one the table lacks.
    for (auto [wins, drop] : {std::pair{3, kSevenDrop}, {10, 7001}, {12, 999999}}) {
      auto& row = property->m_BattleLeagueRewardDataList.emplace_back();
      row.m_winsNumber = wins;
      row.m_winsReward = drop;
    }
    tables->m_QVPropertyInfo = property;
    QVUIConfigTables::SetCurrent(tables);
    auto items = std::make_shared<LocalDataProto::QVLocalItemList>(*QVConfigTables::Instance().items);
    auto& seven = items->m_dropList.emplace_back();
    seven.m_dropId = kSevenDrop;
    for (int k = 0; k < 7; ++k) {
      auto& e = seven.m_dropInfoList.emplace_back();
      e.m_itemId = kSevenItems[k];
      e.m_amount = k + 1;
    }
    QVConfigTables::Instance().items = items;
    uikit::Localization::Dictionary d = {{"ACTIVITY_TITLE_661", "joins {0}/{1}"}, {"ACTIVITY_TITLE_667", "searching "},
                                         {"ACTIVITY_TITLE_672", "Set a league team first"},
                                         {"ACTIVITY_TITLE_671", "{0} wins"}};
    uikit::Localization::Set("test", d);
  }
  void TearDown() override {
    PvpWindowTest::TearDown();
    QVUISystem::Instance()->ResetForTests();
  }

  // Logs in with the league run as `league` leaves it and opens the window.
  QVJdlsWindowRun* Open(const std::function<void(protocol::PvpleagueInfo&)>& league, const std::string& team) {
    LogIn([&](testkit::DevAccount& acc) { league(acc.pvp.league); });
    if (HasFatalFailure()) return nullptr;
    QVUIDataMgr::Instance()->SetFormationFightLeague(team);
    QVUISystem::Instance()->ShowUI(QVJdlsWindowRun::kUIName);
    engine::GameObject* parent = QVUISystem::Instance()->parentTran.Get();
    engine::GameObject* root = parent ? parent->FindChild(QVJdlsWindowRun::kUIName) : nullptr;
    QVJdlsWindowRun* wnd = root ? root->GetComponent<QVJdlsWindowRun>() : nullptr;
    if (!wnd || !Replied(2701)) return nullptr;
    return wnd;
  }
  static std::string Team() { return std::to_string(kCardA) + ",0,0,0,0,0"; }
  static std::string Text(uikit::UILabel* label) { return label ? label->text() : "<none>"; }
  static bool Shown(engine::GameObject* go) { return go && go->activeInHierarchy(); }
  // The stage panel on show (an m_obj index), -1 for none or several.
  static int Panel(const QVJdlsWindowRun* wnd) {
    int on = -1;
    for (int i = 3; i <= 7; ++i)
      if (Shown(wnd->m_obj[i])) on = on == -1 ? i : -2;
    return on < 0 ? -1 : on;
  }
  void LeagueInfo(const protocol::PvpleagueInfo& run) {
    dev.EditAccount(kAccount, [&](testkit::DevAccount& acc) { acc.pvp.league = run; });
    HttpMgr::HttpCmdRequest(2701, protocol::GetPvpleagueInfoCS{});
    ASSERT_TRUE(Replied(2701));
  }
};

TEST_F(JdlsWindowTest, LeagueInfoPicksThePanelTierAndFailureMarks) {
  QVJdlsWindowRun* wnd = Open([](protocol::PvpleagueInfo& run) { run.buyTimes = 1; }, Team());
  ASSERT_NE(wnd, nullptr);
  EXPECT_EQ(Panel(wnd), 3);
  EXPECT_EQ(Text(wnd->m_label[1]), "joins 2/3");
  EXPECT_EQ(Text(wnd->m_label[0]), std::to_string(kPrice));
  EXPECT_EQ(Text(wnd->m_label[8]), "evenings");

  struct Case {
    int32_t state, wins, fails;
    int panel;
    const char* winsText;
    const char* badge;  // the wins panel's
    int mark;           // the reward panel's
    int failMarks;
  };
  const Case cases[] = {
      {1, 5, 2, 4, "5", "Jdls_reward_02", 0, 2}, {1, 0, 0, 4, "0", "Jdls_reward_01", 0, 0},
      {1, 9, 3, 4, "9", "Jdls_reward_03", 0, 3}, {1, 2, 7, 4, "2", "Jdls_reward_01", 0, 3},
      {2, 3, 0, 5, "3", nullptr, 17, 0},         {2, 4, 0, 5, "4", nullptr, 18, 0},
      {2, 7, 0, 5, "7", nullptr, 18, 0},         {2, 8, 0, 5, "8", nullptr, 19, 0},
      {2, 9, 0, 5, "9", nullptr, 19, 0},         {2, 10, 0, 5, "A", nullptr, 19, 0},
      {0, 0, 0, 3, nullptr, nullptr, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "state " << c.state << " wins " << c.wins << " fails " << c.fails);
    protocol::PvpleagueInfo run;
    run.state = c.state;
    run.wins = c.wins;
    run.curfailtures = c.fails;
    LeagueInfo(run);
    EXPECT_EQ(Panel(wnd), c.panel);
    if (c.panel == 4) {
      EXPECT_EQ(Text(wnd->m_label[2]), c.winsText);
      EXPECT_EQ(wnd->m_sprite->spriteName(), c.badge);
      for (int i = 0; i < 3; ++i) EXPECT_EQ(Shown(wnd->m_obj[12 + i]), i < c.failMarks) << "mark " << i;
    }
    if (c.panel == 5) {
      EXPECT_EQ(Text(wnd->m_label[3]), c.winsText);
      for (int m = 17; m <= 19; ++m) EXPECT_EQ(Shown(wnd->m_obj[m]), m == c.mark) << "mark " << m;
    }
  }
  // A state the window does not know leaves the stage as it was.
  protocol::PvpleagueInfo odd;
  odd.state = 7;
  LeagueInfo(odd);
  EXPECT_EQ(Panel(wnd), 3);
}

TEST_F(JdlsWindowTest, TheRewardListShowsEveryTierWithItsDropFiveIconsToALine) {
  QVJdlsWindowRun* wnd = Open([](protocol::PvpleagueInfo&) {}, Team());
  ASSERT_NE(wnd, nullptr);
  EXPECT_FALSE(Shown(wnd->m_obj[21]));
  ASSERT_TRUE(Tap(wnd->m_obj[1]));
  ASSERT_TRUE(Shown(wnd->m_obj[21]));
  ASSERT_NE(wnd->m_rewardTable, nullptr);
  EXPECT_EQ(wnd->m_rewardTable->GetComponent<uikit::UIPanel>()->depth, 151);
  engine::GameObject* table = wnd->m_rewardTable->FindChild("Table");
  ASSERT_NE(table, nullptr);
  ASSERT_EQ(table->childCount(), 3u) << "one row per reward tier, in table order";

  struct Row {
    const char* tip;
    std::vector<int32_t> items;
  };
  const Row rows[] = {{"3 wins", {std::begin(kSevenItems), std::end(kSevenItems)}},
                      {"10 wins", {40001, 20001, 100000001}},
                      {"12 wins", {}}};  // a drop the table lacks: no icons
  for (size_t r = 0; r < std::size(rows); ++r) {
    SCOPED_TRACE(testing::Message() << "row " << r);
    engine::GameObject* row = table->GetChild(r);
    EXPECT_EQ(Text(row->Find("Tip")->GetComponent<uikit::UILabel>()), rows[r].tip);
    engine::GameObject* pets = row->Find("PetPos");
    ASSERT_EQ(pets->childCount(), rows[r].items.size());
    for (size_t k = 0; k < rows[r].items.size(); ++k) {
      engine::GameObject* icon = pets->GetChild(k);
      const engine::Vector3 at{80.0f * static_cast<float>(k % 5), -80.0f * static_cast<float>(k / 5), 0};
      EXPECT_EQ(icon->transform().localPosition, at) << "icon " << k;
      EXPECT_EQ(icon->transform().localScale, (engine::Vector3{0.8f, 0.8f, 1}));
      auto* slot = icon->GetComponent<QVRegnRun>();
      ASSERT_TRUE(slot && slot->m_itemData && slot->m_itemData->m_pbItem);
      EXPECT_EQ(slot->m_itemData->m_pbItem->itemId, rows[r].items[k]);
    }
  }
  // The seven-entry drop's amounts, 1 to 7, under each icon.
  engine::GameObject* sevens = table->GetChild(0)->Find("PetPos");
  for (size_t k = 0; k < 7; ++k)
    EXPECT_EQ(Text(sevens->GetChild(k)->Find("UIItemIconSet(Clone)/AmountLabel")->GetComponent<uikit::UILabel>()),
              std::to_string(k + 1));
  ASSERT_TRUE(Tap(wnd->m_obj[22]));
  EXPECT_FALSE(Shown(wnd->m_obj[21]));
}

TEST_F(JdlsWindowTest, TheTeamSlotsShowTheLeagueTeamsOwnCreaturesInPlaceOrder) {
  QVJdlsWindowRun* wnd = Open([](protocol::PvpleagueInfo&) {}, Team());
  ASSERT_NE(wnd, nullptr);
  const std::string a = std::to_string(kCardA), b = std::to_string(kCardB);
  struct Case {
    std::string team;
    std::vector<std::pair<int32_t, int64_t>> slots;  // team place, creature, left to right
  };
  const Case cases[] = {
      {a + ",0,0,0,0,0", {{0, kCardA}}},
      {"0," + b + ",0,0," + a + ",0", {{1, kCardB}, {4, kCardA}}},
      // A creature the trainer does not own and a place that is no id are skipped.
      {"777,x," + a + ",0,0," + b, {{2, kCardA}, {5, kCardB}}},
      {"0,0,0,0,0,0", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.team);
    QVUIDataMgr::Instance()->SetFormationFightLeague(c.team);
    events::Messenger::Broadcast<std::string>(QVMacro::CAST_GOGAME_FIGHRLEGUEFORMATION, "ignored");
    EXPECT_EQ(wnd->m_teamNum, !c.slots.empty());
    ASSERT_EQ(wnd->m_teamObj.size(), c.slots.size());
    EXPECT_EQ(wnd->m_transform[2]->childCount(), c.slots.size()) << "the old slots are gone";
    for (size_t n = 0; n < c.slots.size(); ++n) {
      const auto [place, serial] = c.slots[n];
      engine::GameObject* slot = wnd->m_teamObj.at(place);
      ASSERT_NE(slot, nullptr);
      EXPECT_EQ(slot->parent(), wnd->m_transform[2]);
      EXPECT_EQ(slot->transform().localPosition, (engine::Vector3{75.0f * static_cast<float>(n), 0, 0}));
      EXPECT_EQ(slot->transform().localScale, (engine::Vector3{0.65f, 0.65f, 1}));
      auto* cs = slot->GetComponent<QVUICharacterBaseSlot>();
      ASSERT_TRUE(cs && cs->GetCardInfo());
      EXPECT_EQ(cs->GetCardInfo()->id, serial);
      auto* box = slot->GetComponent<uikit::BoxCollider>();
      EXPECT_TRUE(!box || !box->enabled()) << "the slots take no touches";
    }
  }
}

TEST_F(JdlsWindowTest, JoinChecksCrystalsThenMatchingRunsTheClockUntilCancelled) {
  QVJdlsWindowRun* wnd = Open([](protocol::PvpleagueInfo&) {}, Team());
  ASSERT_NE(wnd, nullptr);
  ASSERT_EQ(Panel(wnd), 3);
  QVPlayer::sharedInstance()->SetCrystal(kPrice - 1);
  ASSERT_TRUE(Tap(wnd->m_obj[8]));
  engine::Engine::RunFrame();
  EXPECT_EQ(Requests(2704), 0);
  EXPECT_FALSE(QueryText().empty()) << "the recharge offer";
  QVQueryWindow::m_self->gameObject()->SetActive(false);

  QVPlayer::sharedInstance()->SetCrystal(kPrice);
  ASSERT_TRUE(Tap(wnd->m_obj[8]));
  ASSERT_TRUE(Replied(2704));
  EXPECT_EQ(Panel(wnd), 4);
  EXPECT_EQ(dev.Account(kAccount)->pvp.league.state, 1);

  ASSERT_TRUE(Tap(wnd->m_obj[9]));
  ASSERT_TRUE(Replied(2705));
  EXPECT_EQ(Panel(wnd), 6);
  EXPECT_TRUE(dev.Account(kAccount)->pvp.queued);
  EXPECT_EQ(Text(wnd->m_label[6]), "searching 00:00");
  // The team cannot change while matching.
  uikit::TouchDriver::Press(wnd->m_obj[20]);
  EXPECT_EQ(wnd->m_jdlsState, JS::JDLS_RECORD);
  struct Step {
    int32_t at;
    const char* shown;
  };
  for (const Step s : {Step{59, "searching 00:59"}, Step{60, "searching 01:00"}, Step{6000, "searching 100:00"}}) {
    ASSERT_TRUE(engine::Engine::RunUntil([&] { return wnd->m_recordTime >= s.at; }, 7000));
    EXPECT_EQ(wnd->m_recordTime, s.at);
    EXPECT_EQ(Text(wnd->m_label[6]), s.shown);
  }
  ASSERT_TRUE(Tap(wnd->m_obj[11]));
  ASSERT_TRUE(Replied(1903));
  EXPECT_EQ(Panel(wnd), 4);
  EXPECT_FALSE(dev.Account(kAccount)->pvp.queued);
  const int32_t stopped = wnd->m_recordTime;
  engine::Engine::RunFor(3);
  EXPECT_EQ(wnd->m_recordTime, stopped) << "the clock stops with the panel";
}

TEST_F(JdlsWindowTest, AnEmptyTeamCannotMatchAndARefusalChangesNothing) {
  QVJdlsWindowRun* wnd = Open([](protocol::PvpleagueInfo& run) { run.state = 1; }, "0,0,0,0,0,0");
  ASSERT_NE(wnd, nullptr);
  EXPECT_FALSE(wnd->m_teamNum);
  EXPECT_EQ(wnd->m_transform[2]->childCount(), 0u);
  ASSERT_TRUE(Tap(wnd->m_obj[9]));
  EXPECT_EQ(Popup(), "Set a league team first");
  EXPECT_EQ(Requests(2705), 0);

  QVUIDataMgr::Instance()->SetFormationFightLeague(Team());
  events::Messenger::Broadcast<std::string>(QVMacro::CAST_GOGAME_FIGHRLEGUEFORMATION, "ignored");
  EXPECT_TRUE(wnd->m_teamNum);
  EXPECT_EQ(wnd->m_transform[2]->childCount(), 1u);
  dev.RefuseNext(2705, "The league is resting.");
  ASSERT_TRUE(Tap(wnd->m_obj[9]));
  ASSERT_TRUE(Replied(2705));
  EXPECT_EQ(Popup(), "The league is resting.");
  EXPECT_EQ(Panel(wnd), 4);
}

TEST_F(JdlsWindowTest, AClaimAsksForTheLeagueInfoAgain) {
  QVJdlsWindowRun* wnd = Open(
      [](protocol::PvpleagueInfo& run) {
        run.state = 2;
        run.wins = 8;
      },
      Team());
  ASSERT_NE(wnd, nullptr);
  ASSERT_EQ(Panel(wnd), 5);
  const int infos = Requests(2701);
  ASSERT_TRUE(Tap(wnd->m_obj[10]));
  ASSERT_TRUE(Replied(2703));
  ASSERT_TRUE(FramesUntil([&] { return Panel(wnd) == 3 && HttpMgr::m_self->PendingCount() == 0; }));
  EXPECT_EQ(Requests(2701), infos + 1);
  EXPECT_EQ(dev.Account(kAccount)->pvp.leagueClaims, 1);
  EXPECT_EQ(Panel(wnd), 3) << "the claimed run gives way to the join panel";
}

TEST_F(JdlsWindowTest, ALeagueMatchShowsTheOpponentThenLaunchesARoomBattle) {
  QVJdlsWindowRun* wnd = Open([](protocol::PvpleagueInfo& run) { run.state = 1; }, Team());
  ASSERT_NE(wnd, nullptr);
  std::optional<QVInstanceItemInfo> launched;
  events::Messenger::AddListener<>(QVMacro::CST_BATTLE_OPEN_SCENE, &launched,
                                   [&] { launched = QVBattleDataMgr::SharedInstance()->m_currInstanceInfo; });
  protocol::CardFightingCapacity otherFight;
  otherFight.cardId = kOtherCard;
  otherFight.fightingCapacity = 900;
  otherFight.cardLv = 20;
  testkit::DevPvpQueue(dev, kOther, {otherFight});
  ASSERT_TRUE(Tap(wnd->m_obj[9]));
  ASSERT_TRUE(Replied(1902));
  ASSERT_TRUE(FramesUntil([&] { return wnd->m_jdlsState == JS::JDLS_VS; }));
  EXPECT_EQ(Panel(wnd), 7);
  EXPECT_EQ(Text(wnd->m_label[5]), uikit::EscapeMarkup("Orrin [b]"));
  uikit::TouchDriver::Press(wnd->m_obj[20]);  // no team change with the opponent shown
  engine::Engine::RunFor(3.5);
  EXPECT_FALSE(launched.has_value());
  ASSERT_TRUE(engine::Engine::RunUntil([&] { return launched.has_value(); }, 2));
  EXPECT_TRUE(launched->m_isPrivatePvp);
  EXPECT_EQ(launched->m_type, QVInstanceType::E_REAL_PVP);
  EXPECT_TRUE(wnd->m_bGameOver);
  events::Messenger::RemoveListener<>(QVMacro::CST_BATTLE_OPEN_SCENE, &launched);
}

}  // namespace
}  // namespace pvp_test
