// The limited mythical-creature event against the dev server: the time
// text, the rank tiers, the ranking refilled or rebuilt, names kept as text,
// the score sources' counts and where each kind leads, the window the
// pop-up queue opened going on with the chain when it closes, and the
// world-map tips beside their points.
#include <gtest/gtest.h>

#include "client/startup/popups_test_support.h"
#include "client/activities/qv_mythical_animals.h"
#include "client/shop/qv_buy_gold_window.h"
#include "client/ui/qv_small_widgets.h"
#include "client/ui/qv_ui_config_tables.h"
#include "client/world/qv_mythical_animals_tips.h"
#include "testkit/fake_providers.h"

namespace {

using activities_test::HttpMgr;
using activities_test::PopupsTest;
using GO = engine::GameObject;

class MythicalTest : public PopupsTest {
 protected:
  void SetUp() override {
    PopupsTest::SetUp();
    if (HasFatalFailure()) return;
    AddTexts({{"RANKING_STAGE", "Ranks {0}-{1}"}, {"MY_SCORES", "Points {0}"}, {"MY_SCORES_RANKING", "Rank {0}"},
              {"SCORES_IS_NOT_ENOUGH", "Not ranked"}, {"GET_SCORES_CURR_COUNT", "Used {0} times"},
              {"ACTIVITY_LEFT_TIME", "Left: "}});
  }
  static protocol::RankInfo Ranked(std::string name, int points) {
    protocol::RankInfo r;
    r.playerId = points;
    r.name = std::move(name);
    r.iconUrl = "";
    r.num = points;
    return r;
  }
  static protocol::CrRankSC Ranking(int entries, int mine = -1) {
    protocol::CrRankSC rank;
    rank.myPoints = 120;
    rank.myRanking = mine;
    for (int i = 0; i < entries; ++i) rank.rankInfo.push_back(Ranked("Trainer " + std::to_string(i + 1), 1000 - i));
    return rank;
  }
  static protocol::RankReward Tier(int from, int to, int items) {
    protocol::RankReward r;
    r.rankStart = from;
    r.rankEnd = to;
    protocol::DropItems d;
    for (int i = 0; i < items; ++i) {
      protocol::ItemMsg item;
      item.itemId = 20001;
      item.itemCount = i + 1;
      d.rewardItems.push_back(item);
    }
    r.dropItems.emplace(d);
    return r;
  }
  void LogInWithEvent(protocol::CrRankSC rank) {
    LogInWithPopups([&](testkit::DevAccount& acc) {
      protocol::CrInfoSC& info = acc.popups.mythical;
      info.remainTime = 90061;
      info.crRankSC.emplace(rank);
      info.actDec = "Points for every hatch";
      info.rankReward = {Tier(1, 1, 6), Tier(2, 2, 2), Tier(3, 3, 1), Tier(4, 10, 1)};
      info.petId = 1001;
      protocol::CrPointsInfo used;
      used.type = 2;
      used.count = 4;
      acc.popups.points.crPointsInfo = {used};
    });
  }
  // The info as the city gets it, and the window it opens for it.
  QVMythicalAnimalsWindow* OpenAsTheCity() {
    HttpMgr::HttpCmdWaitingRequest(7130, 0);
    if (!Replied(7130)) return nullptr;
    QVMythicalAnimalsWindow::CreateWindow();
    QVMythicalAnimalsWindow* win = QVMythicalAnimalsWindow::Instance();
    if (!win || !Replied(7131)) return nullptr;
    return win;
  }
  // The event window as the city opens it, then its score sources with the server's counts.
  QVMythAnGetScoresWindow* OpenSources() {
    QVMythicalAnimalsWindow* win = OpenAsTheCity();
    if (!win || !Tap(win->m_getScoreBtn.Get()) || !Replied(7132)) return nullptr;
    auto* sources = dynamic_cast<QVMythAnGetScoresWindow*>(Top());
    return sources && sources->m_limMonScoreItemList.size() == 3 ? sources : nullptr;
  }
  static std::vector<std::string> RankColumn(QVMythicalAnimalsWindow* win) {
    std::vector<std::string> out;
    for (auto& row : win->m_scoreItemList) out.push_back(row && row->m_ranking ? row->m_ranking->text() : "?");
    return out;
  }
};

TEST_F(MythicalTest, TimeLeftShowsDaysHoursMinutesSecondsAndTheEndBelowOne) {
  uikit::Localization::Set("en", {{"ACTIVITY_LEFT_TIME", "Left "}, {"ACTIVITY_TITLE_321", "{0}/{1}/{2}/{3}"},
                                  {"ACTIVITY_END", "Over"}});
  const std::pair<int, const char*> cases[] = {{90061, "Left 1/1/1/1"}, {59, "Left 0/0/0/59"}, {0, "Over"}, {-3, "Over"}};
  for (const auto& [t, text] : cases) EXPECT_EQ(QVMythicalLeftTime(t), text) << t;
}

TEST_F(MythicalTest, TiersRankingAndOwnRankAsTheServerSendsThem) {
  protocol::CrRankSC rank = Ranking(20, 7);
  rank.rankInfo[0].name = "<b>[ff0000]Mallow[-]";
  LogInWithEvent(rank);
  QVMythicalAnimalsWindow* win = OpenAsTheCity();
  ASSERT_NE(win, nullptr);
  EXPECT_EQ(Text(win->gameObject(), "TimeLabel"), uikit::Format("Left: " + uikit::Localization::Get("ACTIVITY_TITLE_321"),
                                                                 {"1", "1", "1", "1"}));
  EXPECT_EQ(Text(win->gameObject(), "MyRanking"), "Rank 7");

  // Tiers: sprites for the first three single ranks, the range text for the rest; at most four items.
  ASSERT_EQ(win->m_giftItemList.size(), 4u);
  const char* sprites[] = {"first", "second", "third"};
  for (size_t i = 0; i < 3; ++i) {
    QVMythicalAnimalsGiftItem* row = win->m_giftItemList[i].Get();
    EXPECT_TRUE(row->m_rankSprte->gameObject()->activeSelf());
    EXPECT_EQ(row->m_rankSprte->spriteName(), sprites[i]);
    EXPECT_FALSE(row->m_rankDes->gameObject()->activeSelf());
  }
  EXPECT_EQ(win->m_giftItemList[3]->m_rankDes->text(), "Ranks 4-10");
  EXPECT_FALSE(win->m_giftItemList[3]->m_rankSprte->gameObject()->activeSelf());
  EXPECT_EQ(win->m_giftItemList[0]->m_slotList.size(), 4u);
  EXPECT_EQ(win->m_giftItemList[1]->m_slotList.size(), 2u);

  // Positions are the list's; the name stays text.
  std::vector<std::string> numbers;
  for (int i = 1; i <= 20; ++i) numbers.push_back(std::to_string(i));
  EXPECT_EQ(RankColumn(win), numbers);
  EXPECT_EQ(win->m_scoreItemList[0]->m_name->text(), uikit::EscapeMarkup("<b>[ff0000]Mallow[-]"));
  EXPECT_NE(win->m_scoreItemList[0]->m_name->text(), "<b>[ff0000]Mallow[-]");

  // Twenty again refill the same rows; nineteen rebuild them; -1 is not ranked.
  const QVScoreItem* firstRow = win->m_scoreItemList[0].Get();
  dev.EditAccount(pve_test::kAccount, [](testkit::DevAccount& acc) {
    acc.popups.mythical.crRankSC->rankInfo[0].name = "Quill";
  });
  HttpMgr::HttpCmdRequest(7131, 0);
  ASSERT_TRUE(Replied(7131));
  EXPECT_EQ(win->m_scoreItemList[0].Get(), firstRow);
  EXPECT_EQ(win->m_scoreItemList[0]->m_name->text(), "Quill");
  dev.EditAccount(pve_test::kAccount, [](testkit::DevAccount& acc) {
    acc.popups.mythical.crRankSC->rankInfo.pop_back();
    acc.popups.mythical.crRankSC->myRanking = -1;
  });
  HttpMgr::HttpCmdRequest(7131, 0);
  ASSERT_TRUE(Replied(7131));
  EXPECT_EQ(win->m_scoreItemList.size(), 19u);
  EXPECT_EQ(RankColumn(win).back(), "19");
  EXPECT_EQ(Text(win->gameObject(), "MyRanking"), "Not ranked");
}

TEST_F(MythicalTest, ScoreSourcesCountWhatTheServerSentAndZeroForTheRest) {
  LogInWithEvent(Ranking(3));
  QVMythAnGetScoresWindow* sources = OpenSources();
  ASSERT_NE(sources, nullptr);
  const char* counts[] = {"Used 0 times", "Used 4 times", "Used 0 times"};
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(sources->m_limMonScoreItemList[i]->m_currCount->text(), counts[i]) << i;
  EXPECT_EQ(sources->m_limMonScoreItemList[0]->m_des->text(), "Buy action points: +10, 50 more every 5 times");
  EXPECT_EQ(sources->m_limMonScoreItemList[0]->m_extraScore->text(), "+10");

  // Back on the event window, the ranking is asked again.
  const size_t before = Requests(7131);
  ASSERT_TRUE(Tap(sources->m_closeBtn.Get()));
  ASSERT_TRUE(Replied(7131));
  EXPECT_EQ(Requests(7131), before + 1);
}

TEST_F(MythicalTest, OpenedByThePopupQueueItsCloseGoesOnWithTheChain) {
  LogInWithEvent(Ranking(2));
  QVFlickerWin::s_eventInfo.reset();
  Flags()->m_isShowPanel = true;
  Queue()->m_activityIdList = {32, 34};
  Queue()->OpenNextActivityPanel();
  ASSERT_TRUE(Replied(7130));
  QVMythicalAnimalsWindow::CreateWindow();
  QVMythicalAnimalsWindow* win = QVMythicalAnimalsWindow::Instance();
  ASSERT_NE(win, nullptr);
  ASSERT_TRUE(Replied(7131));
  ASSERT_TRUE(Tap(win->m_closeBtn.Get()));
  ASSERT_TRUE(FramesUntil([] { return TopId() == static_cast<int>(QVWindowID::E_WINDOW_ID_FLICKER_THEME_WINDOW); }));
  EXPECT_TRUE(Queue()->m_activityIdList.empty());
  EXPECT_TRUE(Flags()->IsShowActivePanel());
}

// A world-map tip stands 90 beside its map point on the side its direction
// names, with only that arrow lit; an unknown direction lights none and
// leaves the tip at the origin of the points' layer.
TEST_F(MythicalTest, AMapTipStandsBesideItsPointByItsDirection) {
  LogInWithEvent(Ranking(1));
  GO* layer = GO::Create("MapPoints");
  GO* point = GO::Create("110000011", layer);
  point->transform().localPosition = {100, 50, 0};
  struct Case {
    int dir;
    const char* arrow;  // or null: none
    engine::Vector3 at;
  };
  const Case cases[] = {{0, "upSprite", {100, 140, 0}},   {1, "downSprite", {100, -40, 0}},
                        {2, "rightSprite", {10, 50, 0}},  {3, "leftSprite", {190, 50, 0}},
                        {5, nullptr, {0, 0, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dir);
    QVMythicalAnimalsTips* tip = QVMythicalAnimalsTips::Create(point, c.dir, 1001);
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->gameObject()->parent(), layer);
    EXPECT_EQ(tip->transform().localPosition, c.at);
    for (GO* arrow : {tip->upSprite, tip->downSprite, tip->leftSprite, tip->rightSprite}) {
      ASSERT_NE(arrow, nullptr);
      EXPECT_EQ(arrow->activeSelf(), c.arrow && arrow->name() == c.arrow) << arrow->name();
    }
    engine::DestroyImmediate(tip->gameObject());
  }
  engine::DestroyImmediate(layer);
}

// Each kind of score source leads to its own purchase or screen: stamina,
// gold, the summon temple; a kind the table does not name shows no
// picture and its button does nothing.
TEST_F(MythicalTest, EachScoreSourceLeadsWhereItsKindSays) {
  LogInWithEvent(Ranking(1));
  testkit::FakeScreens screens;
  QVMythAnGetScoresWindow* sources = OpenSources();
  ASSERT_NE(sources, nullptr);
  auto& rows = sources->m_limMonScoreItemList;
  for (int kind = 1; kind <= 3; ++kind) EXPECT_EQ(rows[static_cast<size_t>(kind - 1)]->m_type, kind);

  ASSERT_TRUE(Tap(rows[0]->m_getBtn.Get()));
  EXPECT_EQ(screens.buyAp, 1);
  ASSERT_TRUE(Tap(rows[1]->m_getBtn.Get()));
  ASSERT_NE(QVBuyGoldWindow::GetInstance(), nullptr);
  engine::DestroyImmediate(QVBuyGoldWindow::GetInstance()->gameObject());
  QVPlayer::sharedInstance()->SetLv(QVUIConfigTables::Current()->m_EggOpenLv);  // the temple opens from its level
  ASSERT_TRUE(Tap(rows[2]->m_getBtn.Get()));
  EXPECT_TRUE(QVUISystem::Instance()->IsOpening("QVLightTemple"));
  QVUISystem::Instance()->DelUI("QVLightTemple");

  LocalDataProto::QVLimMonActGetScore unknown;
  unknown.m_type = 4;
  unknown.m_activityDes = "Something else: +{0}";
  unknown.m_costGetScores = 3;
  rows[0]->Show(unknown, 0);
  EXPECT_TRUE(rows[0]->m_texture->mainTexture.empty());
  EXPECT_EQ(rows[0]->m_des->text(), "Something else: +3");
  ASSERT_TRUE(Tap(rows[0]->m_getBtn.Get()));
  engine::Engine::RunFor(1);
  EXPECT_EQ(screens.buyAp, 1);
  EXPECT_EQ(QVBuyGoldWindow::GetInstance(), nullptr);
  EXPECT_FALSE(QVUISystem::Instance()->IsOpening("QVLightTemple"));
  EXPECT_EQ(Top(), sources);
}

}  // namespace
