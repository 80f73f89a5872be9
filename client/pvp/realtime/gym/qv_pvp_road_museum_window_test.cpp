// The gym window against the dev server: the contest timing on the real-time
// clock, the periodic ranking refresh, the join and team checks, the gym
// list and the showcase of ranked players and NPC trainers.

#include "client/creatures/screens/qv_enter_game_ui_mgr.h"
#include "client/pvp/realtime/gym/qv_pvp_road_museum_window.h"

#include <memory>
#include <optional>

#include "client/config/qv_config_load.h"
#include "client/core/qv_object_pool_mgr.h"
#include "client/protocol/codec.h"
#include "client/pvp/realtime/gym/qv_character_show_item.h"
#include "client/pvp/realtime/gym/qv_pvp_reward_window.h"
#include "client/pvp/realtime/gym/qv_pvp_road_museum_data_mgr.h"
#include "client/startup/pvp_window_test_support.h"
#include "client/pvp/realtime/qv_real_pvp_window.h"
#include "client/ui/qv_ui_data_mgr.h"
#include "client/ui/qv_window_id.h"
#include "client/world/qv_entity_appearence.h"
#include "platform/engine/scheduler.h"
#include "platform/uikit/inspect.h"
#include "platform/uikit/ui_widget.h"
#include "testkit/fake_providers.h"

namespace pvp_test {
namespace {

using Item = protocol::RankingsItem;
constexpr int32_t kVerdant = 1, kEmber = 2, kStorm = 3;

class RoadMuseumWindowTest : public PvpWindowTest {
 protected:
  void SetUp() override {
    PvpWindowTest::SetUp();
    QVPVPRoadMuseumDataMgr::InstallReplies();  // as the PvP area's start-up does
    if (HasFatalFailure()) return;
    uikit::Localization::Set("test", {{"TIP", "Tip"}, {"CONFIRM", "OK"}, {"START_TIME", "{0}:{1}:{2}"},
                                      {"BEING_RACE", "Running"}, {"CONTEST_OVER", "Over"}, {"NO_MATCH", "No gym"},
                                      {"NO_START", "Not started"}, {"QVLIGHTTEMPLE_TITLE_26", "Rules"},
                                      {"ROAD_MUSEUM_QUEST", "How the gyms work"}});
    screens.emplace();  // the player panels, over the city's
    // The showcase NPCs in the scene table.
    savedScene = QVConfigTables::Instance().scene;
    auto scene = std::make_shared<LocalDataProto::QVLocalSceneInfo>(savedScene ? *savedScene : LocalDataProto::QVLocalSceneInfo{});
    for (int32_t id : {20101, 20102, 20103}) {
      LocalDataProto::QVLocalNpc& npc = scene->m_NpcList.emplace_back();
      npc.m_id = id;
      npc.m_name = "Warden " + std::to_string(id);
      npc.m_NpcResName = "npc_" + std::to_string(id);
    }
    QVConfigTables::Instance().scene = scene;
  }

  void TearDown() override {
    QVPVPRoadMuseumDataMgr::UninstallReplies();
    screens.reset();
    QVConfigTables::Instance().scene = savedScene;
    QVPVPRoadMuseumDataMgr::Release();
    QVObjectPoolMgr::GetInstance()->ClearAllPool();
    PvpWindowTest::TearDown();
  }

  // Logs in with this gym info and the three-gym table of the tests: two
  // grass and fire gyms with three showcase NPCs each, and an electric one.
  void Enter(int32_t gymId, int32_t remaining, int32_t interval = 30) {
    LogIn([&](testkit::DevAccount& acc) {
      acc.pvp.gym.gymId = gymId;
      acc.pvp.gym.remainingTime = remaining;
      acc.pvp.gym.score = 340;
      acc.pvp.gym.refreshRankingsInterval = interval;
      for (int32_t gym : {kVerdant, kEmber, kStorm}) acc.gymRankings.byGym[gym] = {};
    });
    auto table = std::make_shared<LocalDataProto::QVLocalRoadMuseumInfo>();
    const std::pair<const char*, int32_t> gyms[] = {{"Verdant Gym", 11}, {"Ember Gym", 9}, {"Storm Gym", 4}};
    for (int32_t id = 1; id <= 3; ++id) {
      auto& gym = table->m_RoadMuseum.emplace_back();
      gym.m_RoadMuseumId = id;
      gym.m_RoadMuseumName = gyms[id - 1].first;
      gym.m_Element = gyms[id - 1].second;
      auto& tier = table->m_RoadMuseumReward.emplace_back();
      tier.m_RoadMuseumId = id;
      tier.m_Name = std::string(gyms[id - 1].first) + " Leader";
      if (id == 3) continue;
      for (int32_t k = 0; k < 3; ++k) {
        auto& npc = table->m_RoadMuseumSpecial.emplace_back();
        npc.m_RoadMuseumId = id;
        npc.m_NpcRank = 7 + k;
        npc.m_NpcId = 20101 + k;
        npc.m_TitleName = 30 + k;
      }
    }
    QVPVPRoadMuseumDataMgr::GetInstance()->m_RoadMuseumInfo = table;
  }

  // Opens the window; its gym info and the rankings it asks for next are in
  // (Replied waits until nothing is pending).
  QVPVPRoadMuseumWindow* Open() {
    QVPVPRoadMuseumWindow* wnd = QVPVPRoadMuseumWindow::Create();
    return wnd && Replied(1721) ? wnd : nullptr;
  }
  void Reopen(QVPVPRoadMuseumWindow*& wnd) {
    QVUIWindowMgr::DestroyWindowOnly(QVWindowID::E_WINDOW_ID_PVP_ROAD_MUSEUM_WINDOW);
    engine::Engine::RunFrame();
    QVPopupWindow::HidePopupWindow();
    wnd = Open();
  }
  // Opens the window and runs only up to the frame that applied its gym
  // info: `shown` is what the time label showed then; the rest of the
  // replies are waited for.
  QVPVPRoadMuseumWindow* OpenWatching(std::string& shown) {
    QVUIWindowMgr::DestroyWindowOnly(QVWindowID::E_WINDOW_ID_PVP_ROAD_MUSEUM_WINDOW);
    engine::Engine::RunFrame();
    QVPVPRoadMuseumWindow* wnd = QVPVPRoadMuseumWindow::Create();
    if (!wnd || !FramesUntil([&] { return wnd->m_Gyminfo.has_value(); })) return nullptr;
    shown = Text(wnd->timeLabel);
    return FramesUntil([] { return HttpMgr::m_self->PendingCount() == 0; }) ? wnd : nullptr;
  }
  void SetRankings(int32_t gymId, std::vector<Item> rows) {
    dev.EditAccount(kAccount, [&](testkit::DevAccount& acc) { acc.gymRankings.byGym[gymId] = std::move(rows); });
  }
  std::vector<int32_t> Asked() const { return dev.Account(kAccount)->gymRankings.asked; }
  static Item Row(int32_t ranking, int32_t id, const std::string& name, int32_t serverId = 0) {
    Item row = testkit::DevGymRankedPlayer(id, ranking, name, 1000, serverId);
    row.gymTitleId = 50 + ranking;
    row.pinfo->modelName = kTrainerModel;
    return row;
  }
  static std::string Text(uikit::UILabel* label) { return label ? label->text() : "<none>"; }
  static int TopWindow() {
    QVUIWindow* top = QVUIWindowMgr::SharedInstance()->GetTop();
    return top ? top->WndID() : 0;
  }
  static bool Shown(engine::GameObject* go) { return go && go->activeInHierarchy(); }
  static std::string ShownPopup() {
    QVPopupWindow* p = QVPopupWindow::m_self;
    return p && p->gameObject()->activeSelf() && p->m_contentLabel ? p->m_contentLabel->text() : std::string();
  }
  // Runs to `seconds` of real time after the window took its gym info.
  static void At(const QVPVPRoadMuseumWindow* wnd, double seconds) {
    const double left = wnd->m_lastRealTime + seconds - engine::Time::realtimeSinceStartupAsDouble();
    if (left > 0) engine::Engine::RunFor(left);
  }
  // The names the showcase slots show, in slot order.
  static std::vector<std::string> SlotNames(const QVPVPRoadMuseumWindow* wnd) {
    std::vector<std::string> out;
    for (const QVCharacterShowItem* slot : wnd->m_ShowList) out.push_back(Text(slot->nameLabel));
    return out;
  }
  engine::GameObject* ListEntry(const QVPVPRoadMuseumWindow* wnd, int32_t gymId) {
    for (engine::GameObject* item : wnd->m_ListItems)
      if (item->name() == std::to_string(gymId)) return item;
    return nullptr;
  }

  // The trainer models built so far, shown or pooled.
  static size_t TrainerBuilds() { return engine::FindObjectsOfType<QVEntityAppearence>(true).size(); }
  // The players the panel was made for or shown again with, in order.
  std::vector<std::string> PanelShows() const {
    std::vector<std::string> out;
    for (const auto& shown : screens->infoPanels)
      out.push_back((shown.reused ? "shown " : "made ") + shown.player.name.value_or(""));
    return out;
  }

  static constexpr const char* kTrainerModel = "VX_Hero_Male_001";  // a sample trainer
  std::optional<testkit::FakeScreens> screens;
  std::shared_ptr<const LocalDataProto::QVLocalSceneInfo> savedScene;
};

TEST_F(RoadMuseumWindowTest, CountDownRunsOnRealTimeAndOpensTheContestASecondAfterTheStart) {
  struct Step {
    double at;
    const char* shown;
    bool open;
  };
  struct Case {
    int32_t remaining;
    std::vector<Step> steps;
  };
  const Case cases[] = {
      {3725, {{0, "1:2:5", false}, {6.5, "1:1:58", false}}},
      {6, {{0, "0:0:6", false}, {5.5, "0:0:0", false}, {6.95, "0:0:0", false}, {7.05, "Running", true}}},
  };
  Enter(kVerdant, 0);
  QVPVPRoadMuseumWindow* wnd = nullptr;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.remaining);
    dev.EditAccount(kAccount, [&](testkit::DevAccount& acc) { acc.pvp.gym.remainingTime = c.remaining; });
    std::string first;
    wnd = OpenWatching(first);
    ASSERT_NE(wnd, nullptr);
    for (const Step& s : c.steps) {
      At(wnd, s.at);
      EXPECT_EQ(s.at == 0 ? first : Text(wnd->timeLabel), s.shown) << s.at;
      if (s.at > 0) {
        EXPECT_EQ(wnd->m_IsOpen, s.open) << s.at;
      }
    }
    EXPECT_FALSE(wnd->IsRefreshing()) << "only a running gym info starts the refresh";
  }
  // Joining is allowed once the count-down has passed the start.
  ASSERT_TRUE(Tap(wnd->joinBattleBtn));
  EXPECT_EQ(ShownPopup(), "");
  EXPECT_EQ(TopWindow(), static_cast<int>(QVWindowID::E_WINDOW_ID_ROAD_MUSEUM_PVP));
}

// A running contest opens only in the gym's daily hours (20:00-22:00 in the
// sample table, on the server's clock): before them the window counts down
// to the opening and joining is refused; in them it runs.
TEST_F(RoadMuseumWindowTest, OutsideTheGymsHoursTheWindowCountsDownAndJoiningIsRefused) {
  struct Case {
    int hour, minute;
    const char* shown;
    const char* joinPopup;  // "" opens the match window
  };
  const Case cases[] = {{19, 9, "0:51:0", "Not started"}, {22, 0, "22:0:0", "Not started"}, {20, 30, "Running", ""}};
  Enter(kVerdant, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.hour << ":" << c.minute);
    ClockAt(c.hour, c.minute);
    std::string first;
    QVPVPRoadMuseumWindow* wnd = OpenWatching(first);
    ASSERT_NE(wnd, nullptr);
    EXPECT_EQ(first, c.shown);
    const int asked = Requests(1722);
    ASSERT_TRUE(Tap(wnd->joinBattleBtn));
    EXPECT_EQ(ShownPopup(), c.joinPopup);
    const bool opens = std::string(c.joinPopup).empty();
    EXPECT_EQ(TopWindow(), static_cast<int>(opens ? QVWindowID::E_WINDOW_ID_ROAD_MUSEUM_PVP
                                                  : QVWindowID::E_WINDOW_ID_PVP_ROAD_MUSEUM_WINDOW));
    EXPECT_EQ(Requests(1722), asked);
    if (opens) QVUIWindowMgr::CloseWindow(QVWindowID::E_WINDOW_ID_ROAD_MUSEUM_PVP);
    QVPopupWindow::HidePopupWindow();
  }
}

TEST_F(RoadMuseumWindowTest, CoveringStopsTheCountDownAndTheOverStateStays) {
  Enter(kVerdant, 600);
  std::string first;
  QVPVPRoadMuseumWindow* wnd = OpenWatching(first);
  ASSERT_NE(wnd, nullptr);
  EXPECT_TRUE(wnd->IsCountingDown());
  EXPECT_EQ(first, "0:10:0");
  // Another stack window covers it: no count-down, no showcase updates.
  ASSERT_NE(QVRealPvpWindow::Create(), nullptr);
  ASSERT_TRUE(Replied(1911));
  EXPECT_FALSE(Shown(wnd->gameObject()));
  EXPECT_FALSE(wnd->IsCountingDown());
  SetRankings(kVerdant, {Row(1, 7001, "Sela")});
  wnd->SendGetRankingInfoMessage(kVerdant);
  ASSERT_TRUE(Replied(1723));
  EXPECT_NE(SlotNames(wnd)[0], "Sela");
  // Uncovered, the count-down goes on from the same start.
  At(wnd, 60.5);
  QVUIWindowMgr::CloseWindow(QVWindowID::E_WINDOW_ID_REAL_PVP);
  ASSERT_TRUE(FramesUntil([&] { return Shown(wnd->gameObject()) && wnd->IsCountingDown(); }));
  At(wnd, 120.5);
  EXPECT_EQ(Text(wnd->timeLabel), "0:7:59");

  dev.EditAccount(kAccount, [&](testkit::DevAccount& acc) { acc.pvp.gym.remainingTime = -1; });
  Reopen(wnd);
  ASSERT_NE(wnd, nullptr);
  EXPECT_EQ(Text(wnd->timeLabel), "Over");
  ASSERT_NE(QVRealPvpWindow::Create(), nullptr);
  ASSERT_TRUE(Replied(1911));
  QVUIWindowMgr::CloseWindow(QVWindowID::E_WINDOW_ID_REAL_PVP);
  ASSERT_TRUE(FramesUntil([&] { return Shown(wnd->gameObject()); }));
  EXPECT_EQ(Text(wnd->timeLabel), "Over");
  EXPECT_FALSE(wnd->IsCountingDown());
}

TEST_F(RoadMuseumWindowTest, ARunningContestRefreshesTheOwnGymsRankingsOnceEveryInterval) {
  Enter(kVerdant, 0, 30);
  QVPVPRoadMuseumWindow* wnd = Open();
  ASSERT_NE(wnd, nullptr);
  EXPECT_EQ(Text(wnd->timeLabel), "Running");
  EXPECT_TRUE(wnd->IsRefreshing());
  EXPECT_EQ(Asked(), std::vector<int32_t>{kVerdant});

  // Viewing another gym; a second running gym info rides on that reply.
  protocol::GetGymInfo again = dev.Account(kAccount)->pvp.gym;
  dev.Push(kAccount, testkit::ScriptFrame::Ok(1721, protocol::Encode(again)));
  {
    // The two taps come one after the other, frame by frame: no quiet frame
    // runs the clock on to the next refresh between them.
    const engine::PumpHold quick;
    const size_t from = seen.size();  // the reply may come in during the taps' own frames
    ASSERT_TRUE(Tap(wnd->sortBtn));
    ASSERT_TRUE(Tap(ListEntry(wnd, kEmber)));
    ASSERT_TRUE(RepliedSince(from, 1721));
  }
  EXPECT_EQ(Asked(), (std::vector<int32_t>{kVerdant, kEmber}));

  // One refresh per interval, of the player's own gym: the store takes the
  // reply, the showcase of the viewed gym stays.
  SetRankings(kVerdant, {Row(1, 7001, "Sela")});
  At(wnd, 29.5);
  EXPECT_EQ(Asked().size(), 2u);
  At(wnd, 95);  // a frame more could jump the clock to the next refresh
  EXPECT_EQ(Asked(), (std::vector<int32_t>{kVerdant, kEmber, kVerdant, kVerdant, kVerdant}));
  const auto* stored = QVPVPRoadMuseumDataMgr::GetInstance()->GetRankingInfo(kVerdant);
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(stored->size(), 1u);
  EXPECT_EQ(wnd->m_CurrentShowId, kEmber);
  EXPECT_NE(SlotNames(wnd)[0], "Sela");

  // Over: the refresh ends.
  dev.Push(kAccount, testkit::ScriptFrame::Ok(1721, protocol::Encode([&] {
    protocol::GetGymInfo over = again;
    over.remainingTime = -1;
    return over;
  }())));
  engine::Engine::RunFor(30);
  ASSERT_TRUE(FramesUntil([] { return HttpMgr::m_self->PendingCount() == 0; }));
  EXPECT_EQ(Text(wnd->timeLabel), "Over");
  EXPECT_FALSE(wnd->IsRefreshing());
}

TEST_F(RoadMuseumWindowTest, JoinAndTeamChecksGoInOrder) {
  struct Case {
    int32_t gymId;
    int32_t remaining;
    const char* joinPopup;  // "" opens the match window
  };
  const Case cases[] = {
      {0, -1, "No gym"}, {0, 0, "No gym"}, {kVerdant, -1, "Over"}, {kVerdant, 0, ""}, {kEmber, 90, "Not started"},
  };
  Enter(0, 0);
  QVPVPRoadMuseumWindow* wnd = nullptr;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.gymId << " " << c.remaining);
    dev.EditAccount(kAccount, [&](testkit::DevAccount& acc) {
      acc.pvp.gym.gymId = c.gymId;
      acc.pvp.gym.remainingTime = c.remaining;
    });
    Reopen(wnd);
    ASSERT_NE(wnd, nullptr);
    ASSERT_TRUE(Tap(wnd->joinBattleBtn));
    EXPECT_EQ(ShownPopup(), c.joinPopup);
    const bool opens = std::string(c.joinPopup).empty();
    EXPECT_EQ(TopWindow(), static_cast<int>(opens ? QVWindowID::E_WINDOW_ID_ROAD_MUSEUM_PVP
                                                  : QVWindowID::E_WINDOW_ID_PVP_ROAD_MUSEUM_WINDOW));
    if (opens) QVUIWindowMgr::CloseWindow(QVWindowID::E_WINDOW_ID_ROAD_MUSEUM_PVP);
  }

  // The team screen opens with the formation type of the gym's element; an
  // element outside the six takes the fire one.
  struct Team {
    int32_t gymId;
    int32_t type;
  };
  for (const Team t : {Team{kVerdant, FORMATION_PVP_GRASS}, Team{kEmber, FORMATION_PVP_FIRE},
                       Team{kStorm, FORMATION_PVP_FIRE}, Team{0, -1}}) {
    SCOPED_TRACE(t.gymId);
    dev.EditAccount(kAccount, [&](testkit::DevAccount& acc) { acc.pvp.gym.gymId = t.gymId; });
    Reopen(wnd);
    ASSERT_NE(wnd, nullptr);
    const Formationtype before = QVEnterGameUIMgr::LastGoGame().goGametype;
    ASSERT_TRUE(Tap(wnd->formationBtn));
    if (t.type < 0) {
      EXPECT_EQ(ShownPopup(), "No gym");
      EXPECT_EQ(QVEnterGameUIMgr::LastGoGame().goGametype, before);
    } else {
      EXPECT_EQ(QVEnterGameUIMgr::LastGoGame().goGametype, t.type);
    }
  }

  // The confirmed team is saved as the one gym team.
  const std::string team = std::to_string(kCardB) + "," + std::to_string(kCardA) + ",0,0,0,0";
  const int before = Requests(1502);
  events::Messenger::Broadcast<std::string>(QVMacro::CAST_GOGAME_MUSEUM_FORMATION, team);
  ASSERT_TRUE(Replied(1502));
  EXPECT_EQ(Requests(1502), before + 1);
  const auto cards = QVTeamsData::SharedInstance()->GetRoadMuseumPvpTeamCardList();
  ASSERT_EQ(cards.size(), 2u);
  EXPECT_EQ(cards[0]->id, kCardB);
}

TEST_F(RoadMuseumWindowTest, GymListChoosesTheShowcaseAndAViewedGymOnlyClosesTheList) {
  Enter(kEmber, 100);
  QVPVPRoadMuseumWindow* wnd = Open();
  ASSERT_NE(wnd, nullptr);
  ASSERT_EQ(wnd->m_ListItems.size(), 3u);
  EXPECT_EQ(Text(wnd->roadMuseumLabel), "Ember Gym");
  EXPECT_EQ(Text(wnd->roadMuseumNameLabel), "Ember Gym Leader");
  EXPECT_EQ(Text(wnd->scoreLabel), "340");
  EXPECT_EQ(wnd->iconSprite->spriteName(), "2");
  EXPECT_EQ(wnd->itemBgSprite->height, static_cast<int>(4 * wnd->roadMuseumGrid->cellHeight));

  ASSERT_TRUE(Tap(wnd->sortBtn));
  EXPECT_TRUE(wnd->m_ListShow);
  ASSERT_TRUE(Tap(ListEntry(wnd, kEmber)));
  EXPECT_FALSE(wnd->m_ListShow);
  engine::Engine::RunFor(1);
  EXPECT_EQ(Asked(), std::vector<int32_t>{kEmber});

  ASSERT_TRUE(Tap(wnd->sortBtn));
  ASSERT_TRUE(Tap(wnd->hideOpenListGo));
  EXPECT_FALSE(wnd->m_ListShow);
  ASSERT_TRUE(Tap(wnd->sortBtn));
  ASSERT_TRUE(Tap(ListEntry(wnd, kVerdant)));
  ASSERT_TRUE(Replied(1723));
  EXPECT_FALSE(wnd->m_ListShow);
  EXPECT_EQ(wnd->m_CurrentShowId, kVerdant);
  EXPECT_EQ(Text(wnd->roadMuseumLabel), "Verdant Gym");
  EXPECT_EQ(Asked(), (std::vector<int32_t>{kEmber, kVerdant}));

  // The detail windows open for the viewed gym.
  ASSERT_TRUE(Tap(wnd->rewardBtn));
  const auto* rewards = engine::FindObjectOfType<QVPVPRewardWindow>();
  ASSERT_NE(rewards, nullptr);
  EXPECT_EQ(rewards->m_CurrentShowId, kVerdant);
  // It covers the gym window until he closes it.
  EXPECT_FALSE(uikit::IsReachable(wnd->moreRankBtn));
  ASSERT_TRUE(Tap(rewards->closeBtn.Get()));
  engine::Engine::RunFrame();
  ASSERT_TRUE(Tap(wnd->moreRankBtn));
  EXPECT_EQ(TopWindow(), static_cast<int>(QVWindowID::E_WINDOW_ID_ROAD_MUSEUM_CHART));
}

TEST_F(RoadMuseumWindowTest, ShowcasePutsRankedPlayersFirstAndNpcsOnlyInTheSlotsLeft) {
  struct Case {
    const char* what;
    std::vector<Item> rows;
    std::vector<std::string> names;
  };
  const Case cases[] = {
      {"two ranked", {Row(1, 7001, "Sela", 4), Row(5, 7002, "Ann [b]")},
       {"Harbor-Sela", "Ann [[]b]", "Warden 20103"}},
      {"an unranked row between", {Row(1, 7001, "Sela", 4), Row(0, 7003, "Idle"), Row(2, 7002, "Ann")},
       {"Harbor-Sela", "Ann", "Warden 20103"}},
      {"no rows", {}, {"Warden 20101", "Warden 20102", "Warden 20103"}},
  };
  Enter(0, 100);
  testkit::FakeServerListView list;
  list.servers.emplace_back().srvId = 4;
  list.servers.back().srvName = "Harbor-East";
  QVPVPRoadMuseumWindow* wnd = nullptr;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetRankings(kVerdant, c.rows);
    Reopen(wnd);
    ASSERT_NE(wnd, nullptr);
    // No gym of their own: the placeholder, and the first gym's showcase.
    EXPECT_TRUE(Shown(wnd->iconLabel->gameObject()));
    EXPECT_FALSE(Shown(wnd->iconSprite->gameObject()));
    EXPECT_EQ(Text(wnd->scoreLabel), "0");
    EXPECT_EQ(wnd->m_CurrentShowId, kVerdant);
    EXPECT_EQ(Text(wnd->roadMuseumLabel), "Verdant Gym");
    ASSERT_EQ(wnd->m_ShowList.size(), 3u);
    EXPECT_EQ(SlotNames(wnd), c.names);
  }
  // The last case: NPC ranks and titles from the special rows.
  EXPECT_EQ(Text(wnd->m_ShowList[2]->otherRank), "D9M");
  EXPECT_EQ(wnd->m_ShowList[2]->titleSprite->spriteName(), "32");
  EXPECT_EQ(wnd->m_ShowList[2]->m_PlayerId, 0);
}

TEST_F(RoadMuseumWindowTest, SlotsShowBadgesReusePooledModelsAndAskForPlayers) {
  Enter(kVerdant, 100);
  SetRankings(kVerdant, {Row(2, 7001, "Sela"), Row(5, 7002, "Ann")});
  QVPVPRoadMuseumWindow* wnd = Open();
  ASSERT_NE(wnd, nullptr);
  struct Badge {
    int slot;
    const char* pedestal;
    bool podium;
    const char* rank;
  };
  for (const Badge b : {Badge{0, "second", true, ""}, Badge{1, "other", false, "D5M"}}) {
    const QVCharacterShowItem* slot = wnd->m_ShowList[static_cast<size_t>(b.slot)];
    EXPECT_EQ(slot->bottomBgSprite->spriteName(), b.pedestal);
    EXPECT_EQ(Shown(slot->firstThreeRankSprite->gameObject()), b.podium);
    EXPECT_EQ(Shown(slot->otherRank->gameObject()), !b.podium);
    if (b.podium) {
      EXPECT_EQ(slot->firstThreeRankSprite->spriteName(), b.pedestal);
    }
    else EXPECT_EQ(Text(slot->otherRank), b.rank);
  }
  EXPECT_EQ(TrainerBuilds(), 2u);
  engine::GameObject* sela = wnd->m_ShowList[0]->PlayerAvatar();
  ASSERT_NE(sela, nullptr);
  EXPECT_EQ(sela->name(), kTrainerModel);

  // The same players again: their pooled models, no new build.
  wnd->SendGetRankingInfoMessage(kVerdant);
  ASSERT_TRUE(Replied(1723));
  EXPECT_EQ(TrainerBuilds(), 2u);
  EXPECT_EQ(wnd->m_ShowList[0]->PlayerAvatar(), sela);
  EXPECT_TRUE(Shown(sela));

  // Touching a player asks for them; the panel is made once, then reused.
  ASSERT_TRUE(Tap(wnd->m_ShowList[0]->gameObject()));
  ASSERT_TRUE(Replied(8100));
  ASSERT_TRUE(Tap(wnd->m_ShowList[1]->gameObject()));
  ASSERT_TRUE(Replied(8100));
  EXPECT_EQ(PanelShows(), (std::vector<std::string>{"made Sela", "shown Ann"}));
  // Placed once, when made.
  ASSERT_EQ(screens->infoPanelPlaces.size(), 1u);
  EXPECT_EQ(screens->infoPanelPlaces[0].panel, wnd->m_InfoShow.Get());
  EXPECT_EQ(screens->infoPanelPlaces[0].y, -1100);
  EXPECT_EQ(screens->infoPanelPlaces[0].transY, 1100);
  // An NPC slot asks for nobody.
  const int asks = Requests(8100);
  ASSERT_TRUE(Tap(wnd->m_ShowList[2]->gameObject()));
  engine::Engine::RunFor(1);
  EXPECT_EQ(Requests(8100), asks);

  // Closing the window empties the pools.
  QVUIWindowMgr::CloseWindow(QVWindowID::E_WINDOW_ID_PVP_ROAD_MUSEUM_WINDOW);
  ASSERT_TRUE(FramesUntil([&] { return QVUIWindowMgr::SharedInstance()->IsEmpty(); }));
  engine::Engine::RunFrame();
  EXPECT_TRUE(QVObjectPoolMgr::GetInstance()->Pooled(QVObjectPoolMgr::ObjectPoolType::Character).empty());
}

}  // namespace
}  // namespace pvp_test
