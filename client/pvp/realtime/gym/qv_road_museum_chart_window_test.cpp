// The gym rankings and reward windows against the dev server, driven by
// touches: stored rankings shown without a request, a gym never asked for
// asked once, the empty board, rank badges and fonts, the own entry in the
// fixed row, rows reused by position, a reply of another gym, player
// information from the rows, refusals; the reward tiers of the chosen gym.

#include "client/pvp/realtime/gym/qv_road_museum_chart_window.h"

#include "client/city/qv_player_info_windows.h"
#include "client/protocol/codec.h"
#include "client/pvp/realtime/gym/qv_pvp_reward_window.h"
#include "client/pvp/realtime/gym/qv_pvp_road_museum_data_mgr.h"
#include "client/startup/pvp_window_test_support.h"
#include "client/ui/qv_ui_slot_kinds.h"
#include "platform/uikit/markup.h"
#include "platform/uikit/ui_layout.h"
#include "platform/uikit/ui_widget.h"
#include "testkit/dev_gym_rankings.h"

namespace pvp_test {
namespace {

using testkit::DevGymRankedPlayer;
constexpr int32_t kRankings = 1723;
constexpr int32_t kLook = 8100;
constexpr int32_t kVerdant = 1, kCinder = 2, kTide = 3;

class RoadMuseumChartTest : public PvpWindowTest {
 protected:
  void SetUp() override {
    QVPVPRoadMuseumDataMgr::Release();
    PvpWindowTest::SetUp();
    QVPVPRoadMuseumDataMgr::InstallReplies();  // as the PvP area's start-up does
    if (HasFatalFailure()) return;
    uikit::Localization::Set("test", {{"ACTIVITY_TITLE_512", "Unranked"}, {"LEVEL", "Lv.{0}"}, {"NONE", "None"}});
    QVPVPRoadMuseumDataMgr::GetInstance()->m_RoadMuseumInfo = Table();
  }
  void TearDown() override {
    QVPVPRoadMuseumDataMgr::UninstallReplies();
    QVPVPRoadMuseumDataMgr::Release();
    PvpWindowTest::TearDown();
  }

  // Three gyms; Verdant with three tiers, Cinder with two, Tide with none.
  static std::shared_ptr<const LocalDataProto::QVLocalRoadMuseumInfo> Table() {
    auto t = std::make_shared<LocalDataProto::QVLocalRoadMuseumInfo>();
    for (auto [id, name] : {std::pair{kVerdant, "Verdant Gym"}, {kCinder, "Cinder Gym"}, {kTide, "Tide Gym"}}) {
      auto& g = t->m_RoadMuseum.emplace_back();
      g.m_RoadMuseumId = id;
      g.m_RoadMuseumName = name;
    }
    struct Tier {
      int32_t gym;
      const char* name;
      int32_t rank, drop, title;
    };
    for (const Tier& r : {Tier{kVerdant, "Champion", 1, 900701, 2}, Tier{kCinder, "Blaze", 1, 900702, 3},
                          Tier{kVerdant, "Challenger", 10, 900702, 0}, Tier{kVerdant, "Hopeful", 50, 424242, 77},
                          Tier{kCinder, "Spark", 20, 900701, 0}}) {
      auto& row = t->m_RoadMuseumReward.emplace_back();
      row.m_RoadMuseumId = r.gym;
      row.m_LvName = r.name;
      row.m_RankNeed = r.rank;
      row.m_WeekReward = r.drop;
      row.m_TitleReward = r.title;
    }
    return t;
  }

  int32_t Me() const { return dev.Account(kAccount)->playerId; }
  void Board(int32_t gymId, std::vector<protocol::RankingsItem> rows) {
    dev.EditAccount(kAccount, [&](testkit::DevAccount& acc) { acc.gymRankings.byGym[gymId] = std::move(rows); });
  }
  // A 1723 asked by someone else (the gym window's refresh), stored by the store.
  void Fetch(int32_t gymId) {
    protocol::GymRankingsCS ask;
    ask.gymId = gymId;
    HttpMgr::HttpCmdRequest(kRankings, ask);
    ASSERT_TRUE(Replied(kRankings));
  }
  QVRoadMuseumChartWindow* Open(int32_t gymId) {
    QVRoadMuseumChartWindow* wnd = QVRoadMuseumChartWindow::Create(gymId);
    EXPECT_NE(wnd, nullptr);
    return wnd;
  }
  static bool Shown(engine::GameObject* go) { return go && go->activeInHierarchy(); }
  template <class T>
  static bool Shown(const engine::Handle<T>& h) {
    return h && h->gameObject()->activeInHierarchy();
  }
  static std::string Text(const engine::Handle<uikit::UILabel>& l) { return l ? l->text() : "<none>"; }
  // The ranks the shown list rows stand for, in order.
  static std::vector<int32_t> ShownRanks(const QVRoadMuseumChartWindow* wnd) {
    std::vector<int32_t> out;
    for (const auto& row : wnd->m_ChartItemList)
      if (Shown(row)) out.push_back(row->m_RankingItem.ranking);
    return out;
  }
};

TEST_F(RoadMuseumChartTest, StoredBoardsShowWithoutAskingAndAGymNeverAskedIsAskedOnce) {
  LogIn();
  ASSERT_FALSE(HasFatalFailure());
  Board(kTide, {});
  Fetch(kVerdant);
  Fetch(kTide);
  const int before = Requests(kRankings);
  QVRoadMuseumChartWindow* wnd = Open(kVerdant);
  ASSERT_NE(wnd, nullptr);
  // The stored board is on show before any reply: the server's four players
  // and the gym's long-time member.
  EXPECT_EQ(ShownRanks(wnd), (std::vector<int32_t>{1, 2, 3, 4, 5}));
  for (int32_t gym : {kVerdant, kCinder, kTide}) EXPECT_NE(wnd->TabOf(gym), nullptr) << gym;

  struct Case {
    int32_t gym;
    int asks;  // 1723s the touch sends
    std::vector<int32_t> ranks;
    bool nullTips, fixedRow;
  };
  const Case cases[] = {
      {kTide, 0, {}, true, false},  // stored empty board
      // Never asked: the server's four, and the player unranked in the row
      // made earlier (such rows show entries whatever their rank).
      {kCinder, 1, {1, 2, 3, 4, 0}, false, true},
      {kCinder, 0, {1, 2, 3, 4, 0}, false, true},  // stored by that reply
      {kVerdant, 0, {1, 2, 3, 4, 5}, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "gym " << c.gym);
    const int from = Requests(kRankings);
    // Scrolled down the list; any tab touch brings it back to the top.
    wnd->chartPanel->clipOffset = {0, -120};
    wnd->chartTrans->transform().localPosition = {0, 120, 0};
    ASSERT_TRUE(Tap(wnd->TabOf(c.gym)));
    EXPECT_EQ(wnd->chartPanel->clipOffset, (uikit::Vector2{0, 0}));
    EXPECT_EQ(wnd->chartTrans->transform().localPosition, (engine::Vector3{0, 0, 0}));
    if (c.asks) {
      ASSERT_TRUE(Replied(kRankings));
    }
    for (int i = 0; i < 5; ++i) engine::Engine::RunFrame();
    EXPECT_EQ(Requests(kRankings) - from, c.asks);
    EXPECT_EQ(ShownRanks(wnd), c.ranks);
    EXPECT_EQ(Shown(wnd->nullTips.Get()), c.nullTips);
    EXPECT_EQ(Shown(wnd->myChartItem), c.fixedRow);
  }
  EXPECT_EQ(dev.Account(kAccount)->gymRankings.asked, (std::vector<int32_t>{kVerdant, kTide, kCinder}));
  EXPECT_EQ(Requests(kRankings) - before, 1);
}

TEST_F(RoadMuseumChartTest, BadgesFontsAndTheOwnEntryOnlyInTheFixedRowThenRowsReusedByPosition) {
  LogIn();
  ASSERT_FALSE(HasFatalFailure());
  const int32_t me = Me();
  const std::string marked = "Pell [ff0000]Maro[-]";
  Board(kVerdant, {DevGymRankedPlayer(701, 1, "Tamsin", 900), DevGymRankedPlayer(702, 2, "Orrick", 800),
                   DevGymRankedPlayer(703, 3, marked, 700), DevGymRankedPlayer(704, 4, "Wynn", 600),
                   DevGymRankedPlayer(me, 0, "quenra", 10)});
  QVRoadMuseumChartWindow* wnd = Open(kVerdant);
  ASSERT_NE(wnd, nullptr);
  ASSERT_TRUE(Replied(kRankings));
  // The unranked own entry gets no list row on the first filling.
  ASSERT_EQ(wnd->m_ChartItemList.size(), 4u);
  struct Row {
    const char* badge;  // nullptr: the number shows
    const char* rank;
    const char* name;
  };
  const Row rows[] = {{"40", nullptr, "Tamsin"}, {"41", nullptr, "Orrick"}, {"42", nullptr, nullptr}, {nullptr, "4", "Wynn"}};
  for (size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(testing::Message() << "row " << i);
    const QVChartItem* row = wnd->m_ChartItemList[i].Get();
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(Shown(row->rankingSprite), rows[i].badge != nullptr);
    EXPECT_EQ(Shown(row->rankingLabel), rows[i].badge == nullptr);
    EXPECT_FALSE(Shown(row->myChartGo.Get()));
    if (rows[i].badge) {
      EXPECT_EQ(row->rankingSprite->spriteName(), rows[i].badge);
    }
    else {
      EXPECT_EQ(Text(row->rankingLabel), rows[i].rank);
      EXPECT_EQ(row->rankingLabel->fontSize, 50);
    }
    EXPECT_EQ(Text(row->nameLabel), rows[i].name ? rows[i].name : uikit::EscapeMarkup(marked));
  }
  const QVChartItem* own = wnd->myChartItem.Get();
  ASSERT_TRUE(Shown(wnd->myChartItem));
  EXPECT_EQ(Text(own->rankingLabel), "Unranked");
  EXPECT_EQ(own->rankingLabel->fontSize, 30);
  EXPECT_TRUE(Shown(own->rankingLabel));
  EXPECT_FALSE(Shown(own->rankingSprite));
  EXPECT_TRUE(Shown(own->myChartGo.Get()));
  EXPECT_EQ(Text(own->levelLabel), "Lv.20");
  EXPECT_EQ(Text(own->scoreLabel), "10");

  // Earlier rows show entries by position whatever their rank; new rows skip
  // unranked entries; rows past the list hide.
  Board(kCinder, {DevGymRankedPlayer(801, 1, "Anse", 900), DevGymRankedPlayer(802, 2, "Brel", 800),
                  DevGymRankedPlayer(803, 3, "Cato", 700), DevGymRankedPlayer(804, 0, "Dara", 0),
                  DevGymRankedPlayer(805, 5, "Eske", 500), DevGymRankedPlayer(806, 0, "Fenn", 0),
                  DevGymRankedPlayer(me, 7, "quenra", 300)});
  ASSERT_TRUE(Tap(wnd->TabOf(kCinder)));
  ASSERT_TRUE(Replied(kRankings));
  EXPECT_EQ(ShownRanks(wnd), (std::vector<int32_t>{1, 2, 3, 0, 5, 7}));
  EXPECT_EQ(Text(wnd->m_ChartItemList[3]->rankingLabel), "0");
  EXPECT_EQ(Text(wnd->myChartItem->rankingLabel), "7");
  EXPECT_EQ(wnd->myChartItem->m_RoadMuseumId, kCinder);

  Board(kTide, {DevGymRankedPlayer(901, 1, "Gale", 900)});
  ASSERT_TRUE(Tap(wnd->TabOf(kTide)));
  ASSERT_TRUE(Replied(kRankings));
  EXPECT_EQ(ShownRanks(wnd), (std::vector<int32_t>{1}));
  // No own entry on this board: the fixed row does not keep the last gym's.
  EXPECT_FALSE(Shown(wnd->myChartItem));
  EXPECT_FALSE(Shown(wnd->nullTips.Get()));
}

TEST_F(RoadMuseumChartTest, AnotherGymsReplyFillsTheRowsWithThatGym) {
  LogIn();
  ASSERT_FALSE(HasFatalFailure());
  Board(kCinder, {DevGymRankedPlayer(801, 1, "Anse", 900), DevGymRankedPlayer(802, 2, "Brel", 800)});
  Fetch(kVerdant);
  QVRoadMuseumChartWindow* wnd = Open(kVerdant);
  ASSERT_NE(wnd, nullptr);
  ASSERT_EQ(ShownRanks(wnd), (std::vector<int32_t>{1, 2, 3, 4, 5}));
  Fetch(kCinder);
  EXPECT_EQ(ShownRanks(wnd), (std::vector<int32_t>{1, 2}));
  for (const auto& row : wnd->m_ChartItemList)
    if (Shown(row)) {
      EXPECT_EQ(row->m_RoadMuseumId, kCinder);
    }
  EXPECT_EQ(Text(wnd->m_ChartItemList[0]->nameLabel), "Anse");
}

TEST_F(RoadMuseumChartTest, RowsAskForThePlayerWhoseInformationFillsOnePanelAndRefusalsShowTheirText) {
  LogIn();
  ASSERT_FALSE(HasFatalFailure());
  QVRoadMuseumChartWindow* wnd = Open(kVerdant);
  ASSERT_NE(wnd, nullptr);
  ASSERT_TRUE(Replied(kRankings));
  ASSERT_EQ(wnd->m_ChartItemList.size(), 5u);

  engine::GameObject* panel = nullptr;
  for (size_t i : {size_t{1}, size_t{3}}) {
    QVChartItem* row = wnd->m_ChartItemList[i].Get();
    SCOPED_TRACE(testing::Message() << "row " << i);
    ASSERT_TRUE(Tap(row->gameObject()));
    ASSERT_TRUE(Replied(kLook));
    ASSERT_TRUE(wnd->m_InfoShow);
    if (!panel) panel = wnd->m_InfoShow.Get();
    EXPECT_EQ(wnd->m_InfoShow.Get(), panel);  // made once, then reused
    EXPECT_EQ(panel->parent(), wnd->gameObject());
    auto* shown = panel->GetComponent<QVPlayerInfoShowWindow>();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->m_PlayerInfo.id, row->m_RankingItem.pinfo->id);
    ASSERT_TRUE(Tap(panel));  // the panel lies over the rows: a tap on it puts it away
    EXPECT_FALSE(panel->activeSelf());
  }

  // The own entry is no one the server shows; its refusal pops up and the rows stay.
  ASSERT_TRUE(Tap(wnd->myChartItem->gameObject()));
  ASSERT_TRUE(Replied(kLook));
  EXPECT_EQ(Popup(), "No such player.");

  dev.RefuseNext(kRankings, "The boards are being tallied.");
  ASSERT_TRUE(Tap(wnd->TabOf(kCinder)));
  ASSERT_TRUE(Replied(kRankings));
  EXPECT_EQ(Popup(), "The boards are being tallied.");
  EXPECT_EQ(ShownRanks(wnd), (std::vector<int32_t>{1, 2, 3, 4, 5}));
  EXPECT_EQ(wnd->m_ChartItemList[0]->m_RoadMuseumId, kVerdant);
  EXPECT_EQ(QVPVPRoadMuseumDataMgr::GetInstance()->GetRankingInfo(kCinder), nullptr);

  ASSERT_TRUE(Tap(wnd->closeBtn.Get()));
  EXPECT_TRUE(FramesUntil([&] { return !QVUIWindowMgr::SharedInstance()->_IsExist(165); }));
}

TEST_F(RoadMuseumChartTest, RewardTiersOfExactlyTheChosenGymInFileOrder) {
  LogIn();
  ASSERT_FALSE(HasFatalFailure());
  QVPVPRewardWindow* wnd = QVPVPRewardWindow::Create(kVerdant);
  ASSERT_NE(wnd, nullptr);
  EXPECT_EQ(wnd->gameObject()->transform().localPosition, (engine::Vector3{0, 3000, 0}));
  engine::Engine::RunFrame();

  struct Tier {
    const char* name;
    const char* rank;
    const char* title;
    std::vector<std::string> amounts;
  };
  struct Case {
    int32_t gym;
    std::vector<Tier> tiers;
  };
  const Case cases[] = {
      {kVerdant, {{"Champion", "1", "Gym Keeper", {"5000"}}, {"Challenger", "10", "None", {"10000"}},
                  {"Hopeful", "50", "None", {}}}},  // unknown title and drop entry
      {kCinder, {{"Blaze", "1", "Vale Champion", {"10000"}}, {"Spark", "20", "None", {"5000"}}}},
      {kTide, {}},
      {kVerdant, {{"Champion", "1", "Gym Keeper", {"5000"}}, {"Challenger", "10", "None", {"10000"}},
                  {"Hopeful", "50", "None", {}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "gym " << c.gym);
    if (c.gym != wnd->m_CurrentShowId) {
      wnd->itemPanel->clipOffset = {0, -90};
      ASSERT_TRUE(Tap(wnd->TabOf(c.gym)));
      EXPECT_EQ(wnd->itemPanel->clipOffset, (uikit::Vector2{0, 0}));
    }
    EXPECT_EQ(wnd->m_CurrentShowId, c.gym);
    std::vector<const QVRoadMuseumRewardItem*> rows;
    for (const auto& row : wnd->rewardItemList)
      if (Shown(row)) rows.push_back(row.Get());
    ASSERT_EQ(rows.size(), c.tiers.size());
    for (size_t i = 0; i < rows.size(); ++i) {
      const Tier& t = c.tiers[i];
      EXPECT_EQ(Text(rows[i]->nameLabel), t.name);
      EXPECT_EQ(Text(rows[i]->needRankLabel), t.rank);
      EXPECT_EQ(Text(rows[i]->rewardTitleLabel), t.title);
      std::vector<std::string> amounts;
      for (engine::GameObject* slot : rows[i]->rewardGrid->gameObject()->children()) {
        auto* item = slot->GetComponent<QVUIItemReviewSlot>();
        ASSERT_NE(item, nullptr);
        EXPECT_FLOAT_EQ(slot->transform().localScale.x, 0.8f);
        ASSERT_TRUE(item->m_itemIconSetCS && item->m_itemIconSetCS->m_amountLabel);
        EXPECT_TRUE(item->m_itemIconSetCS->m_amountLabel->isVisible());
        amounts.push_back(item->m_itemIconSetCS->m_amountLabel->text());
      }
      EXPECT_EQ(amounts, t.amounts) << t.name;
    }
  }
  // The tab on show again changes nothing.
  wnd->itemPanel->clipOffset = {0, -90};
  ASSERT_TRUE(Tap(wnd->TabOf(kVerdant)));
  EXPECT_EQ(wnd->m_CurrentShowId, kVerdant);
  EXPECT_EQ(wnd->itemPanel->clipOffset, (uikit::Vector2{0, -90}));

  engine::Handle<engine::GameObject> root(wnd->gameObject());
  ASSERT_TRUE(Tap(wnd->closeBtn.Get()));
  EXPECT_TRUE(FramesUntil([&] { return !root; }));
}

}  // namespace
}  // namespace pvp_test
