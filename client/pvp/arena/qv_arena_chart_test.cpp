// The leaderboards against the dev server, driven by touches: the podium and
// rows of each tab, likes by tab, profiles with and without a server, the
// cross-server tab and its own rank, lists kept across openings, and the way
// back to the arena.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "client/startup/activities_test_support.h"
#include "client/core/qv_model_parts.h"
#include "client/creatures/qv_character_data_mgr.h"
#include "client/creatures/qv_teams_data.h"
#include "client/net/qv_login_window.h"
#include "client/pvp/arena/qv_arena_chart.h"
#include "client/pvp/arena/qv_arena_mgr.h"
#include "client/pvp/realtime/qv_real_pvp_data_mgr.h"
#include "client/world/qv_entity_appearence.h"
#include "platform/uikit/markup.h"
#include "testkit/dev_arena.h"
#include "testkit/fake_providers.h"

namespace {

using activities_test::ActivitiesTest;
using QVNetworkProtocol::HttpMgr;
using Boards = std::vector<protocol::RankingsOneTypeListInfo>;

class ArenaChartTest : public ActivitiesTest {
 protected:
  void SetUp() override {
    ActivitiesTest::SetUp();
  }
  void TearDown() override {
    QVLoginWindow::m_currSelectedServerInfo.reset();
    ActivitiesTest::TearDown();
  }
  static QVArenaChartMgr* Chart() { return QVArenaChartMgr::Instance(); }
  static QVArenaChart* Layout() { return Chart()->m_QVArenaChart.get(); }
  static engine::GameObject* Root() { return Window("QVArenaChart"); }
  static engine::GameObject* Tab(const char* name) {
    return Root()->Find(std::string("Frame/List/QVScrollViewVertical/Grid/") + name);
  }
  static engine::GameObject* Place(int n) { return Layout()->m_Place[n - 1].Get(); }
  static engine::GameObject* Row(int key) { return Chart()->m_DicAwardDrag.at(key).Get(); }
  static engine::GameObject* Own() { return Chart()->m_ArenaOwnData.at(0).Get(); }

  // Logs in with the boards `edit` leaves; profiles of places 1 to 3 known.
  void LogInBoards(const std::function<void(testkit::DevAccount&)>& edit = {}) {
    LogIn([&](testkit::DevAccount& acc) {
      acc.playerName = "Corvell";
      for (int place = 0; place <= 3; ++place) {
        const int32_t id = place == 0 ? acc.playerId : 810000 + place;
        protocol::ChallengeTarget& t = acc.profiles.others[id];
        t.id = id;
        t.name = fmt::format("Looked {}", place);
      }
      if (edit) edit(acc);
    });
    ownId = dev.Account(pve_test::kAccount)->playerId;
    // The 8100 requests as sent.
    DevServer::Handler see = dev.HandlerOf(8100);
    dev.SetHandler(8100, [this, see](testkit::DevServer& s, testkit::DevAccount& acc, const testkit::ReceivedRequest& req) {
      protocol::SeeOtherPlayerInfoCS ask;
      if (protocol::Decode(req.body, ask)) looks.push_back(ask);
      return see(s, acc, req);
    });
  }
  using DevServer = testkit::DevServer;
  void OpenChart() {
    const size_t before = Requests(1607);
    QVUISystem::Instance()->ShowUI("QVArenaChart");
    ASSERT_NE(Root(), nullptr);
    ASSERT_TRUE(FramesUntil([&] { return Requests(1607) == before + 1 && HttpMgr::m_self->PendingCount() == 0; }))
        << quiet.Dump();
  }
  void CloseChart() {
    ASSERT_TRUE(Tap(Layout()->m_CloseButton.Get()));
    ASSERT_TRUE(FramesUntil([] { return Root() == nullptr; }));
  }
  static std::vector<int32_t> Keys(const QVArenaChartMgr::ObjectMap& m) {
    std::vector<int32_t> keys;
    for (const auto& [k, v] : m) keys.push_back(k);
    return keys;
  }
  std::vector<protocol::SeeOtherPlayerInfoCS> looks;
  int32_t ownId = 0;
};

TEST_F(ArenaChartTest, SixtyEntriesGiveTheOwnEntryFiftyOneRowsAndThePodiumOnEveryTab) {
  LogInBoards([](testkit::DevAccount& acc) {
    acc.arena.boards = testkit::DevArenaState::SampleBoards({1, 2, 3, 4, 8}, acc.playerId, acc.playerName, acc.level, 60, 2, 1);
    for (auto& b : acc.arena.boards) b.rankingItems[1].pinfo->name = "[ff0000]Zell";
  });
  OpenChart();
  EXPECT_FALSE(Tab("ShopingButton")->activeSelf());  // "6" is not among the openings
  // The window opens on the fighting-power tab.
  EXPECT_EQ(Chart()->m_Style, 2);
  EXPECT_EQ(Chart()->m_bChartData_1, 5);
  std::vector<int32_t> keys;
  for (int k = 0; k <= 50; ++k) keys.push_back(k);

  struct Case {
    const char* tab;
    int style;
    std::string place1Value, row5Value, title;
  };
  const std::vector<Case> cases = {
      {"FightingButton", 2, "99000", "95000", "Power"},
      {"ArenaButton", 0, "2927", "2879", "Score"},
      {"GetCardsButton", 3, "199", "195/250", "Collected"},
      {"LvButton", 4, "59", "55", "Level"},
      {"RealPvpButton", 8, "2980", "2900", "Score"},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(Tap(Tab(c.tab))) << c.tab;
    EXPECT_EQ(Chart()->m_Style, c.style);
    EXPECT_EQ(Keys(Chart()->m_DicAwardDrag), keys) << c.tab;
    // The podium: places 1 to 3 with likes, level, escaped name and value.
    EXPECT_EQ(Text(Place(1), "Name"), uikit::EscapeMarkup("[ff0000]Zell")) << c.tab;
    EXPECT_EQ(Text(Place(1), "Num1"), c.place1Value) << c.tab;
    EXPECT_EQ(Text(Place(1), "NumName"), c.title) << c.tab;
    EXPECT_EQ(Text(Place(3), "Num"), "Likes: 9");
    EXPECT_EQ(Text(Place(3), "Lv"), "Lv.57");
    EXPECT_EQ(Chart()->m_podium[1].playerId, ownId);
    // Rows: named by player, placed by key, valued by the tab.
    engine::GameObject* row = Row(5);
    EXPECT_EQ(row->name(), "810005");
    EXPECT_EQ(row->transform().localPosition.y, 175 - 140 * 5);
    const char* value = c.style == 3 ? "GetCards" : "Fighting";
    EXPECT_EQ(Text(row, value), c.row5Value) << c.tab;
    EXPECT_EQ(Text(row, std::string(value) + "/Name"), c.title) << c.tab;
    EXPECT_EQ(Text(row, "Ranking"), "5");
    EXPECT_EQ(row->Find("Sprite1")->GetComponent<uikit::UISprite>()->spriteName(), "53");
    EXPECT_EQ(Row(3)->Find("Icon")->Find("Sprite")->GetComponent<uikit::UISprite>()->spriteName(), "1");  // "0": none
    // The own entry, second place: medal plate 38, no medal, marked, ranked 2.
    EXPECT_EQ(Own()->Find("Sprite1")->GetComponent<uikit::UISprite>()->spriteName(), "38");
    EXPECT_FALSE(Own()->Find("Icon1")->activeSelf());
    EXPECT_TRUE(Own()->Find("MyChat")->activeSelf());
    EXPECT_EQ(Text(Own(), "Ranking"), "2");
    EXPECT_EQ(Text(Own(), "Name"), "Corvell");
    EXPECT_EQ(Row(1)->Find("Icon1")->GetComponent<uikit::UISprite>()->spriteName(), "40");
  }

  // Podium and list trade places.
  engine::GameObject* view = Chart()->m_DicAwardIcon.at(0).Get();
  EXPECT_FALSE(view->activeSelf());
  ASSERT_TRUE(Tap(Layout()->m_MoreBtn.Get()));
  EXPECT_TRUE(view->activeSelf());
  EXPECT_FALSE(Layout()->m_Texture->activeSelf());
  ASSERT_TRUE(Tap(Layout()->m_MoreBtn.Get()));
  EXPECT_FALSE(view->activeSelf());
  EXPECT_TRUE(Layout()->m_Texture->activeSelf());
}

TEST_F(ArenaChartTest, ThePodiumStandsEachPlacesTrainerAndTheCreatureItFollows) {
  LogInBoards([](testkit::DevAccount& acc) {
    acc.arena.boards = testkit::DevArenaState::SampleBoards({1, 2, 3, 4, 8}, acc.playerId, acc.playerName, acc.level, 10, 5, 1);
    // Place 1 is followed by a Tidepup, place 3 by a Voltmouse; place 2 by none.
    for (auto& b : acc.arena.boards)
      for (auto& item : b.rankingItems) {
        if (item.ranking == 1) item.pinfo->followedId = 1004;
        if (item.ranking == 3) item.pinfo->followedId = 1006;
      }
  });
  OpenChart();
  auto standing = [](engine::GameObject* pos) -> engine::GameObject* {
    return pos && pos->children().size() == 1 ? pos->children().front() : nullptr;
  };
  const auto* species = QVCharacterDataMgr::SharedInstance();
  struct Case {
    int place;
    std::string trainer;  // the look the board names
    std::string pet;      // the model of the creature it follows; empty for none
    int32_t followed;
  };
  for (const char* tab : {"FightingButton", "LvButton"}) {
    ASSERT_TRUE(Tap(Tab(tab))) << tab;
    for (const Case& c : {Case{1, "Role/Trainer_02", "pet_tidepup", 1004}, Case{2, "Role/Trainer_01", "", 0},
                          Case{3, "Role/Trainer_02", "pet_voltmouse", 1006}}) {
      SCOPED_TRACE(std::string(tab) + " place " + std::to_string(c.place));
      // The trainer: the skeleton dressed in the board's look, on its spot.
      engine::GameObject* trainer = standing(Layout()->m_ActorPos[c.place - 1].Get());
      ASSERT_NE(trainer, nullptr);
      EXPECT_EQ(Chart()->m_ArenaOwnData1.at(c.place).Get(), trainer);
      auto* look = trainer->GetComponent<QVEntityAppearence>();
      ASSERT_NE(look, nullptr);
      ASSERT_TRUE(look->Parts().count(EquipMentPart::EquipMent_Body));
      EXPECT_EQ(look->Parts().at(EquipMentPart::EquipMent_Body).ModleName, c.trainer);
      EXPECT_EQ(trainer->transform().localPosition, (engine::Vector3{}));
      // The creature beside it, at its city scale, idling.
      engine::GameObject* pet = standing(Layout()->m_PetPos[c.place - 1].Get());
      if (c.pet.empty()) {
        EXPECT_EQ(pet, nullptr);
        EXPECT_FALSE(Chart()->m_ArenaOwnData1.count(c.place + QVArenaChart::kPlaces));
        continue;
      }
      ASSERT_NE(pet, nullptr);
      EXPECT_EQ(pet->name(), c.pet);
      const float scale = species->GetLocalCharacter(c.followed)->m_cityModelScale;
      EXPECT_FLOAT_EQ(pet->transform().localScale.x, scale);
      auto* clips = pet->GetComponentInChildren<QVAnimation>(true);
      ASSERT_NE(clips, nullptr);
      EXPECT_EQ(clips->playing, "idle");
    }
  }
}

TEST_F(ArenaChartTest, LikesNameTheTabsBoardAndPlacesTheNewListLeavesEmptySendNothing) {
  LogInBoards([](testkit::DevAccount& acc) { acc.arena.openings = "4,6"; });
  OpenChart();
  EXPECT_TRUE(Tab("ShopingButton")->activeSelf());
  struct Case {
    const char* tab;
    int rankType;
  };
  for (const Case& c : {Case{"ArenaButton", 1}, Case{"LvButton", 4}, Case{"RealPvpButton", 8}, Case{"FightingButton", 2}}) {
    ASSERT_TRUE(Tap(Tab(c.tab)));
    ASSERT_TRUE(Tap(Layout()->m_Like[0].Get())) << c.tab;
    ASSERT_TRUE(Replied(1626));
    const auto likes = dev.Account(pve_test::kAccount)->worldMap.likes;
    ASSERT_FALSE(likes.empty());
    EXPECT_EQ(likes.back().kind, c.rankType) << c.tab;
    EXPECT_EQ(likes.back().playerId, 810001) << c.tab;
    EXPECT_EQ(Popup(), "Liked!");
  }

  // A board holding only the own entry: the podium keeps nobody of the old one.
  CloseChart();
  dev.EditAccount(pve_test::kAccount, [](testkit::DevAccount& acc) {
    acc.arena.boards = testkit::DevArenaState::SampleBoards({2}, acc.playerId, acc.playerName, acc.level, 0, 0, 1);
  });
  OpenChart();
  EXPECT_EQ(Keys(Chart()->m_DicAwardDrag), std::vector<int32_t>{0});
  EXPECT_EQ(Keys(Chart()->m_ArenaOwnData), std::vector<int32_t>{0});
  EXPECT_TRUE(Chart()->m_ArenaOwnData1.empty());
  const size_t likes = Requests(1626), seen = Requests(8100);
  for (int p = 1; p <= 3; ++p) {
    EXPECT_EQ(Text(Place(p), "Name"), "") << p;
    ASSERT_TRUE(Tap(Layout()->m_Like[p - 1].Get()));
    ASSERT_TRUE(Tap(Layout()->m_Look[p - 1].Get()));
  }
  FramesUntil([] { return HttpMgr::m_self->PendingCount() == 0; });
  EXPECT_EQ(Requests(1626), likes);
  EXPECT_EQ(Requests(8100), seen);
}

// The server's boards place the player by his own figures: his PvE team's
// power as the server settles it (the city's figure) puts him after the
// twelve invented players. A like shows on the count at once; a second like
// of the same player on the same board that day is refused, by the window
// and by the server, and the next list counts the one.
TEST_F(ArenaChartTest, ThePlayerStandsWhereHisOwnPowerPlacesHimAndALikeCountsOnceADay) {
  LogInBoards();
  OpenChart();
  ASSERT_EQ(Chart()->m_Style, 2);
  const int32_t power = QVTeamsData::SharedInstance()->GetTeamsCombatPower(QVTeamsData::E_TYPE_PVE);
  ASSERT_GT(power, 0);
  ASSERT_LT(power, 88000) << "below the invented twelfth";
  EXPECT_EQ(Text(Own(), "Ranking"), "13");
  EXPECT_EQ(Text(Own(), "Fighting"), std::to_string(power));
  EXPECT_EQ(Text(Place(1), "Num"), "Likes: 3");
  ASSERT_TRUE(Tap(Layout()->m_Like[0].Get()));
  ASSERT_TRUE(Replied(1626));
  EXPECT_EQ(Popup(), "Liked!");
  EXPECT_EQ(Text(Place(1), "Num"), "Likes: 4");
  const size_t sent = Requests(1626);
  ASSERT_TRUE(Tap(Layout()->m_Like[0].Get()));
  EXPECT_EQ(Popup(), "You have liked this player on this board today.");
  EXPECT_EQ(Requests(1626), sent) << "the window sends no second like";
  EXPECT_EQ(Text(Place(1), "Num"), "Likes: 4");
  CloseChart();
  OpenChart();
  EXPECT_EQ(Text(Place(1), "Num"), "Likes: 4");
  // The server refuses it too, whatever a client sends.
  HttpMgr::HttpCmdRequest(1626, [] {
    protocol::FallInLoveWithCS again;
    again.playerId = 810001;
    again.rankType = 2;
    return again;
  }(), false);
  ASSERT_TRUE(FramesUntil([] { return HttpMgr::m_self->PendingCount() == 0; }));
  EXPECT_EQ(dev.Account(pve_test::kAccount)->worldMap.likes.size(), 1u);
}

// The arena window's rank is the server's, and the arena board places the
// player there: among the listed places or, below them, in his own row.
TEST_F(ArenaChartTest, TheArenaWindowAndTheArenaBoardShowTheServersRank) {
  for (int32_t rank : {7, 100}) {
    SCOPED_TRACE(rank);
    // A score just above the invented player of that place puts him there.
    LogInBoards([rank](testkit::DevAccount& acc) { acc.arena.score = testkit::DevArenaState::FieldScore(rank) + 1; });
    QVUISystem::Instance()->ShowUI("QVArena");
    ASSERT_TRUE(FramesUntil([] { return HttpMgr::m_self->PendingCount() == 0; }));
    engine::GameObject* arena = Window("QVArena");
    ASSERT_NE(arena, nullptr);
    EXPECT_EQ(Text(arena, "ActivityShow/Records/Rank/NowRank/Num"), std::to_string(rank));
    ASSERT_TRUE(Tap(arena->Find("ActivityShow/Records/RankTime/Charts")));
    ASSERT_TRUE(FramesUntil([] { return Root() && HttpMgr::m_self->PendingCount() == 0; }));
    ASSERT_TRUE(Tap(Tab("ArenaButton")));
    EXPECT_EQ(Text(Own(), "Ranking"), std::to_string(rank));
    if (rank <= 12) {
      EXPECT_EQ(Row(rank)->name(), std::to_string(ownId));
    }
    CloseChart();
    ASSERT_TRUE(Tap(QVArenaMgr::Instance()->m_QVArena->m_CloseButton.Get()));
    ASSERT_TRUE(FramesUntil([] { return Window("QVArena") == nullptr; }));
  }
}

TEST_F(ArenaChartTest, ProfilesWithoutAServerGoToTheLoggedInServerAndShowThePanel) {
  // Boards that place him second.
  LogInBoards([](testkit::DevAccount& acc) {
    acc.arena.boards = testkit::DevArenaState::SampleBoards({2}, acc.playerId, acc.playerName, acc.level, 12, 2, 1);
  });
  testkit::FakeScreens screens;
  // The server the login window logged in to.
  const int32_t server = 7;
  QVLoginWindow::m_currSelectedServerInfo.emplace().srvId = server;
  OpenChart();

  ASSERT_TRUE(Tap(Layout()->m_Look[1].Get()));  // place 2
  ASSERT_TRUE(Replied(8100));
  ASSERT_TRUE(Tap(Layout()->m_MoreBtn.Get()));
  ASSERT_TRUE(Tap(Row(1)));
  ASSERT_TRUE(Replied(8100));
  ASSERT_EQ(looks.size(), 2u);
  EXPECT_EQ(looks[0].playerId, ownId);
  EXPECT_EQ(looks[1].playerId, 810001);
  for (const auto& l : looks) EXPECT_EQ(l.serverId, server);
  ASSERT_FALSE(screens.playerInfos.empty());
  EXPECT_EQ(screens.playerInfos.back().name.value_or(""), "Looked 1");
}

TEST_F(ArenaChartTest, TheCrossServerTabNamesServersAndRanksTheOwnEntryByItsLatestList) {
  LogInBoards([](testkit::DevAccount& acc) {
    acc.arena.boards = testkit::DevArenaState::SampleBoards({2}, acc.playerId, acc.playerName, acc.level, 6, 2, 1);
  });
  testkit::FakeServerListView list;
  auto& servers = list.servers;
  for (auto [id, name] : {std::pair{1, "Ashvale-North"}, {2, "Brindle-East"}}) {
    protocol::ServerItem& s = servers.emplace_back();
    s.srvId = id;
    s.srvName = name;
  }
  OpenChart();
  // No cross-server list yet: the notice instead of the podium; nothing to switch.
  ASSERT_TRUE(Tap(Tab("AllRealPvpButton")));
  EXPECT_TRUE(Chart()->m_allRank);
  EXPECT_FALSE(Layout()->m_Texture->activeSelf());
  EXPECT_FALSE(Layout()->m_MoreBtn->activeSelf());
  EXPECT_TRUE(Layout()->m_Tip->activeSelf());
  Chart()->OnClickMoreBtn();
  EXPECT_FALSE(Layout()->m_Texture->activeSelf());
  EXPECT_FALSE(Chart()->m_DicAwardIcon.at(0)->activeSelf());
  CloseChart();

  // The sample list: the trainer second on server 1; others on servers 2, 3, 1.
  dev.EditAccount(pve_test::kAccount, [](testkit::DevAccount& acc) {
    acc.arena.boards = testkit::DevArenaState::SampleBoards({8, 30}, acc.playerId, acc.playerName, acc.level, 6, 2, 1);
  });
  OpenChart();
  ASSERT_TRUE(Tap(Tab("AllRealPvpButton")));
  EXPECT_FALSE(Chart()->m_allRank);
  EXPECT_EQ(Chart()->m_myRanks, 2);
  EXPECT_EQ(Text(Own(), "Ranking"), "2");
  EXPECT_EQ(Text(Row(1), "Name"), "Brindle-" + Text(Place(1), "Name"));
  EXPECT_EQ(Text(Row(2), "Name"), "Ashvale-Corvell");
  EXPECT_EQ(Text(Row(5), "Name"), "-Quillan");  // server 3 is not listed
  EXPECT_EQ(Text(Place(1), "Fu/Num"), "Brindle");
  for (int p = 0; p < 3; ++p) {
    EXPECT_FALSE(Layout()->m_Like[p]->activeSelf());
    EXPECT_TRUE(Place(p + 1)->Find("Fu")->activeSelf());
    EXPECT_FALSE(Place(p + 1)->Find("Num")->activeSelf());
  }
  ASSERT_TRUE(Tap(Layout()->m_Look[0].Get()));
  ASSERT_TRUE(Replied(8100));
  EXPECT_EQ(looks.back().serverId, 2);
  // The profile lies over the boards until a tap puts it away.
  engine::GameObject* profile = QVUISystem::Instance()->parentTran.Get()->Find("QVArenaRoleDetailed(Clone)");
  ASSERT_NE(profile, nullptr);
  ASSERT_TRUE(Tap(profile));
  engine::Engine::RunFor(0.1);
  CloseChart();

  // A later list without the trainer further down: unranked, not the old rank.
  dev.EditAccount(pve_test::kAccount, [](testkit::DevAccount& acc) {
    acc.arena.boards = testkit::DevArenaState::SampleBoards({30}, acc.playerId, acc.playerName, acc.level, 6, 2, 1);
    auto& items = acc.arena.boards[0].rankingItems;
    items.erase(items.begin() + 2);  // place 2, the trainer
  });
  OpenChart();
  ASSERT_TRUE(Tap(Tab("AllRealPvpButton")));
  EXPECT_EQ(Chart()->m_myRanks, 0);
  EXPECT_EQ(Text(Own(), "Ranking"), "Unranked");
  // The real-time list of the earlier reply is kept; the others are not.
  EXPECT_EQ(Chart()->m_ArenaChartData_8.size(), 7u);
  CloseChart();
  EXPECT_EQ(Chart()->m_ArenaChartData_8.size(), 7u);
  EXPECT_TRUE(Chart()->m_ArenaChartData_3.empty());
}

TEST_F(ArenaChartTest, ClosingLeaderboardsTheArenaOpenedShowsTheArenaAgain) {
  LogInBoards();
  QVUISystem::Instance()->ShowUI("QVArena");
  ASSERT_TRUE(FramesUntil([] { return HttpMgr::m_self->PendingCount() == 0; }));
  engine::GameObject* arena = Window("QVArena");
  ASSERT_NE(arena, nullptr);
  ASSERT_TRUE(Tap(arena->Find("ActivityShow/Records/RankTime/Charts")));
  ASSERT_NE(Root(), nullptr);
  EXPECT_TRUE(Chart()->m_ArenaOpen);
  ASSERT_TRUE(FramesUntil([] { return HttpMgr::m_self->PendingCount() == 0; }));
  CloseChart();
  EXPECT_FALSE(Chart()->m_ArenaOpen);
  EXPECT_TRUE(Window("QVArena")->activeInHierarchy());
}

TEST_F(ArenaChartTest, TheRealTimeLevelRewardsListEveryLevelWithItsBadgeAndClose) {
  LogInBoards();
  const auto& levels = QVRealPvpDataMgr::SharedInstance()->GetLocalPvpInfoList();
  ASSERT_GE(levels.size(), 2u);
  QVUIDataMgr::Instance()->OpenUI(800300999);
  QVArenaRewardMgr* rewards = QVArenaRewardMgr::Instance();
  engine::GameObject* window = Window("QVArenaReward");
  ASSERT_TRUE(rewards && window);
  EXPECT_EQ(Text(window, "Tip"), "Rewards are sent by mail at each day's and each month's close.");
  for (const char* tab : {"CrystalButton", "CardButton"}) {
    ASSERT_TRUE(Tap(window->Find(tab))) << tab;
    ASSERT_EQ(rewards->m_DicAwardIcon.size(), levels.size()) << tab;
    EXPECT_EQ(rewards->m_DicAwardDrag.size(), 1u);
    engine::GameObject* second = rewards->m_DicAwardIcon.at(1).Get();
    EXPECT_EQ(second->Find("Icon")->GetComponent<uikit::UITexture>()->mainTexture, "Texture/RealPvp/real_pvp_icon_2");
    EXPECT_EQ(Text(second, "Icon/Name"), uikit::EscapeMarkup(levels[1].m_name) + "\u00a0Tier");
    EXPECT_EQ(Text(second, "NeedJifen"), "Score needed: " + std::to_string(levels[1].m_minScore));
  }
  ASSERT_TRUE(Tap(window->Find("CloseButton")));
  EXPECT_TRUE(FramesUntil([] { return Window("QVArenaReward") == nullptr; }));
  EXPECT_FALSE(QVUISystem::Instance()->IsOpened("QVArenaReward"));
}

}  // namespace
