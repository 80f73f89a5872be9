// The lucky wheel against the dev server on the virtual clock, its reward
// preview, and the ranking row.
#include <gtest/gtest.h>

#include <set>

#include "client/startup/offers_test_support.h"
#include "client/activities/qv_reward_show.h"
#include "client/activities/qv_safari_rank_item.h"
#include "client/activities/qv_wheel_mg.h"
#include "client/items/qv_item_data_mgr.h"
#include "client/ui/qv_ui_config_tables.h"
#include "client/ui/qv_ui_slot_kinds.h"
#include "testkit/fake_providers.h"
#include "platform/uikit/localization.h"
#include "platform/uikit/markup.h"

namespace {

using activities_test::OffersTest;
using GO = engine::GameObject;
using uikit::Localization;

std::vector<protocol::ItemMsg> ItemsOf(int n) {
  std::vector<protocol::ItemMsg> items;
  for (int i = 0; i < n; ++i) {
    protocol::ItemMsg m;
    m.itemId = 40001 + i % 3;
    m.itemCount = i + 1;
    items.push_back(m);
  }
  return items;
}

// The icons a parent holds (objects with an item slot), in order.
std::vector<GO*> Icons(GO* parent) {
  std::vector<GO*> icons;
  for (GO* c : parent->children())
    if (c->GetComponent<QVRegnRun>()) icons.push_back(c);
  return icons;
}

class WheelTest : public OffersTest {
 protected:
  static QVWheelMG* Wheel() { return QVWheelMG::SharedInstance(); }
  static GO* At(std::string_view path) { return Wheel()->gameObject()->Find(path); }
  static std::vector<int> Lit() {
    std::vector<int> lit;
    for (size_t k = 0; k < Wheel()->m_effectObj.size(); ++k)
      if (Wheel()->m_effectObj[k]->activeSelf()) lit.push_back(static_cast<int>(k));
    return lit;
  }
  void LogInWithWheel(const std::function<void(testkit::DevOffersState&)>& edit = {}) {
    LogInWithOffers([&](testkit::DevOffersState& o) {
      o.oneDrawPrizes = 3;
      o.wheelWinner = "[ff0000]Orlin";
      o.wheel.achRewardList[0].itemAwardList = ItemsOf(3);
      o.wheel.achRewardList[1].itemAwardList = ItemsOf(5);
      o.wheel.achRewardList[1].getReward = 1;
      o.wheel.achRewardList[2].itemAwardList = ItemsOf(8);
      o.wheel.achRewardList[2].getReward = 3;
      if (edit) edit(o);
    });
  }
  void Open() {
    QVWheelMG::CreatWindow();
    ASSERT_NE(Wheel(), nullptr);
    ASSERT_TRUE(Replied(7141));
  }
  // Confirms a draw and follows the spin frame by frame: the lit lights at
  // each step while it runs.
  std::vector<std::vector<int>> DrawAndWatch() {
    std::vector<std::vector<int>> steps;
    int last = -1;
    bool spun = false;
    EXPECT_TRUE(TapQuery(true));
    EXPECT_TRUE(FramesUntil([&] {
      if (Wheel()->m_wheelTimeIng == 1 && Wheel()->m_wheelTimes != last) {
        spun = true;
        last = Wheel()->m_wheelTimes;
        steps.push_back(Lit());
      }
      return spun && Wheel()->m_wheelTimeIng == 0;
    }));
    return steps;
  }
};

TEST_F(WheelTest, TheFirstInfoDrawsPrizesTextsAndTheRewardListAtItsClaimableRow) {
  LogInWithWheel([](testkit::DevOffersState& o) {
    // Two prizes more than the wheel has slots: the slots are filled, the rest left out.
    o.wheel.itemAwardList.push_back(o.wheel.itemAwardList[0]);
    o.wheel.itemAwardList.push_back(o.wheel.itemAwardList[1]);
    o.wheel.remainTime = 5999;
  });
  Open();
  for (auto& slot : Wheel()->m_itemList) EXPECT_FALSE(slot->IsEmpty());
  EXPECT_EQ(Wheel()->m_WheelMgData.remainTime, 5) << "5999 ms, truncated";
  EXPECT_EQ(Wheel()->m_time->text(), "00:00:05");
  EXPECT_EQ(Wheel()->m_oneTimeNum->text(), Localization::Get("ACTIVITY_TITLE_734")) << "two free draws";
  EXPECT_EQ(Wheel()->m_tenTimeNum->text(), "280");
  EXPECT_EQ(Wheel()->m_timesMf->text(), Localization::Format("ACTIVITY_TITLE_732", 2));
  EXPECT_EQ(Lit(), std::vector<int>{0});
  EXPECT_EQ(Wheel()->m_itemList.size(), 12u);
  EXPECT_EQ(Wheel()->m_itemList[0]->gameObject()->transform().localPosition.y, 3);

  // Rows: item places by count, the state marks, the list moved to row 1.
  GO* list = Wheel()->m_iconObj.at(0).Get();
  EXPECT_EQ(list->transform().localPosition.y, -54 + 300);
  EXPECT_EQ(list->GetComponent<uikit::UIPanel>()->clipOffset.y, -300);
  struct Case {
    int row;
    std::vector<std::pair<float, float>> places;
    const char* mark;
  };
  const Case cases[] = {
      {0, {{-80, 0}, {0, 0}, {80, 0}}, "NoBtn"},
      {1, {{-80, 40}, {0, 40}, {80, 40}, {-80, -40}, {0, -40}}, "YesBtn"},
      {2, {{-80, 40}, {0, 40}, {80, 40}, {-80, -40}, {0, -40}, {80, -40}}, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    GO* row = Wheel()->m_iconObj_.at(c.row).Get();
    std::vector<std::pair<float, float>> places;
    for (GO* icon : Icons(row)) places.emplace_back(icon->transform().localPosition.x, icon->transform().localPosition.y);
    EXPECT_EQ(places, c.places);
    for (const char* mark : {"HasBtn", "YesBtn", "NoBtn"})
      EXPECT_EQ(row->Find(mark)->activeSelf(), c.mark && std::string(c.mark) == mark) << mark;
  }
  ASSERT_TRUE(Tap(Wheel()->m_iconObj_.at(1)->Find("YesBtn")));
  ASSERT_TRUE(Replied(7143));
  EXPECT_TRUE(Wheel()->m_iconObj_.at(1)->Find("HasBtn")->activeSelf());
  EXPECT_EQ(ServerOffers().wheel.achRewardList[1].getReward, 2);
}

// Each tier is reached at the draws its title names; a refused claim leaves
// the tier claimable, and the next claim takes it.
TEST_F(WheelTest, TenDrawsReachOnlyTheTierOfTenAndARefusedClaimCanBeMadeAgain) {
  LogInWithOffers();
  dev.EditAccount(pve_test::kAccount, [](testkit::DevAccount& acc) { acc.game.crystal = 1000; });
  Open();
  QVPlayer::sharedInstance()->SetCrystal(1000);
  const char* captions[] = {"After 10 draws", "After 20 draws", "After 30 draws"};
  for (int row = 0; row < 3; ++row) EXPECT_EQ(Text(Wheel()->m_iconObj_.at(row).Get(), "Title"), captions[row]) << row;
  ASSERT_TRUE(Tap(Wheel()->m_buyTenBtn.Get()));
  DrawAndWatch();
  ASSERT_TRUE(FramesUntil([] { return Wheel()->m_iconObj_.at(0)->Find("YesBtn")->activeSelf(); }));
  for (int row : {1, 2}) EXPECT_TRUE(Wheel()->m_iconObj_.at(row)->Find("NoBtn")->activeSelf()) << row;

  dev.RefuseNext(7143, "The wheel is resting.");
  ASSERT_TRUE(Tap(Wheel()->m_iconObj_.at(0)->Find("YesBtn")));
  ASSERT_TRUE(Replied(7143));
  EXPECT_EQ(Popup(), "The wheel is resting.");
  EXPECT_TRUE(Wheel()->m_iconObj_.at(0)->Find("YesBtn")->activeSelf());
  ASSERT_TRUE(Tap(Wheel()->m_iconObj_.at(0)->Find("YesBtn")));
  ASSERT_TRUE(Replied(7143));
  EXPECT_TRUE(Wheel()->m_iconObj_.at(0)->Find("HasBtn")->activeSelf());
  EXPECT_EQ(ServerOffers().wheel.achRewardList[0].getReward, 2);
  EXPECT_EQ(ServerOffers().wheel.achRewardList[1].getReward, 0);
}

TEST_F(WheelTest, ADrawSpinsFortyStepsThenShowsItsItemsAndHoldsTheTickerUntilThen) {
  LogInWithWheel();
  for (int i = 1; i <= 15; ++i) QVUIDataMgr::Instance()->wheeMG_Mesg().push_back("line " + std::to_string(i));
  Open();
  std::string expected;
  for (int i = 15; i >= 2; --i) expected += "line " + std::to_string(i) + "\n";
  EXPECT_EQ(Wheel()->m_showTip->text(), expected) << "the newest 14, newest first";

  ASSERT_TRUE(Tap(Wheel()->m_buyOneBtn.Get()));
  EXPECT_EQ(QueryText(), Localization::Get("ACTIVITY_TITLE_735"));
  const std::vector<std::vector<int>> steps = DrawAndWatch();
  std::vector<std::vector<int>> expectedSteps;
  for (int k = 0; k < 40; ++k) expectedSteps.push_back({k % 12});
  EXPECT_EQ(steps, expectedSteps);
  EXPECT_EQ(Lit(), std::vector<int>{0});
  GO* preview = Wheel()->gameObject()->FindChild("qvReWardShow");
  ASSERT_NE(preview, nullptr);
  GO* grid = preview->GetComponent<qvReWardShow>()->m_DicObjIcon.at(0)->FindChild("Grid");
  EXPECT_EQ(Icons(grid).size(), 3u);

  // The draw's notice came during the spin and shows only now, escaped.
  ASSERT_TRUE(FramesUntil([] { return Wheel()->m_showTip->text().find(uikit::EscapeMarkup("[ff0000]Orlin")) != std::string::npos; }));
  EXPECT_EQ(QVUIDataMgr::Instance()->wheeMG_Mesg().size(), 15u);
  EXPECT_EQ(ServerOffers().wheel.countSurplus, 1);
  ASSERT_TRUE(FramesUntil([] { return Wheel()->m_WheelMgData.countSurplus == 1; }));
}

TEST_F(WheelTest, ButtonsDoNothingWhileTheWheelSpins) {
  LogInWithWheel();
  Open();
  ASSERT_TRUE(Tap(Wheel()->m_buyTenBtn.Get()));
  EXPECT_EQ(QueryText(), Localization::Format("ACTIVITY_TITLE_736", 280, 10));
  ASSERT_TRUE(TapQuery(true));
  ASSERT_TRUE(FramesUntil([] { return Wheel()->m_wheelTimeIng == 1; }));
  ASSERT_TRUE(FramesUntil([] {
    Wheel()->m_wheelTimes = 0;  // spinning until the confirmation has gone
    return QueryText().empty();
  }));
  for (GO* b : {Wheel()->m_closeBtn.Get(), Wheel()->m_buyOneBtn.Get(), Wheel()->m_buyTenBtn.Get(), Wheel()->m_buyDiamondBtn.Get()}) {
    Wheel()->m_wheelTimes = 0;  // keep it spinning while the taps land
    uikit::TouchDriver::Press(b);
  }
  EXPECT_EQ(QueryText(), "");
  EXPECT_NE(Wheel(), nullptr);
  EXPECT_EQ(Wheel()->m_goShop, 0);
  EXPECT_EQ(Requests(7142), 1u);
  ASSERT_TRUE(FramesUntil([] { return Wheel()->m_wheelTimeIng == 0; }));
  EXPECT_EQ(Icons(Wheel()->gameObject()->FindChild("qvReWardShow")->GetComponent<qvReWardShow>()->m_DicObjIcon.at(0)->FindChild("Grid")).size(), 10u);
}

TEST_F(WheelTest, APaidDrawChecksDiamondsFirst) {
  LogInWithWheel([](testkit::DevOffersState& o) { o.wheel.countSurplus = 0; });
  dev.EditAccount(pve_test::kAccount, [](testkit::DevAccount& acc) { acc.game.crystal = 100; });
  Open();
  QVPlayer::sharedInstance()->SetCrystal(100);
  EXPECT_EQ(Wheel()->m_oneTimeNum->text(), "30");
  ASSERT_TRUE(Tap(Wheel()->m_buyTenBtn.Get()));
  EXPECT_NE(QueryText(), Localization::Format("ACTIVITY_TITLE_736", 280, 10)) << "the shop's offer instead";
  EXPECT_EQ(Wheel()->m_wheelstyle, 1);
  ASSERT_TRUE(TapQuery(false));
  ASSERT_TRUE(Tap(Wheel()->m_buyOneBtn.Get()));
  EXPECT_EQ(QueryText(), Localization::Format("ACTIVITY_TITLE_736", 30, 1));
}

TEST(WheelTexts, TimesAndTicker) {
  const std::pair<int, const char*> times[] = {{5, "00:00:05"}, {360000, "100:00:00"}, {3661, "01:01:01"}, {1, "00:00:01"}};
  for (auto [s, text] : times) EXPECT_EQ(QVWheelMG::TimeText(s), text) << s;
  EXPECT_EQ(QVWheelMG::TickerText({"a", "b"}, 14), "b\na\n");
  EXPECT_EQ(QVWheelMG::TickerText({}, 14), "");
}

// ---- the reward preview and the ranking row ----

using PreviewAndRowTest = OffersTest;

TEST_F(PreviewAndRowTest, OneItemShowsItsNameSeveralAGridNoneOnlyThePanel) {
  LogInWithOffers();
  // Over the wheel, as the wheel opens it.
  QVWheelMG::CreatWindow();
  ASSERT_TRUE(Replied(7141));
  GO* parent = QVWheelMG::SharedInstance()->gameObject();
  struct Case {
    int items;
    size_t gridIcons, anchorIcons;
  };
  for (const Case c : {Case{1, 0, 1}, Case{2, 2, 0}, Case{0, 0, 0}}) {
    SCOPED_TRACE(c.items);
    qvReWardShow* show = qvReWardShow::CreatWindow(parent, ItemsOf(c.items));
    ASSERT_NE(show, nullptr);
    GO* anchor = show->gameObject()->Find("ItemTran");
    auto view = show->m_DicObjIcon.find(0);
    EXPECT_EQ(view == show->m_DicObjIcon.end() ? 0u : Icons(view->second->FindChild("Grid")).size(), c.gridIcons);
    EXPECT_EQ(Icons(anchor).size(), c.anchorIcons);
    if (c.anchorIcons == 1) {
      GO* icon = Icons(anchor)[0];
      EXPECT_TRUE(icon->Find("ReWardName")->activeSelf());
      EXPECT_EQ(Text(icon, "ReWardName"), QVItemDataMgr::GetItemNameByQuality(40001));
    }
    GO* close = show->gameObject()->Find("CloseBtn");
    ASSERT_TRUE(Tap(close));
    engine::Engine::RunFrame();
    EXPECT_EQ(parent->FindChild("qvReWardShow"), nullptr);
  }
}

TEST_F(PreviewAndRowTest, TheRankingRowShowsEveryPlaceAsANumberAndTheTitleOnlyWhenAsked) {
  LogInWithOffers();
  protocol::ServerItem server;
  server.srvId = 3;
  server.srvName = "Mossvale";
  testkit::FakeServerListView servers;
  servers.servers = {server};
  auto tables = std::make_shared<QVUIConfigTables>(*QVUIConfigTables::Current());
  auto property = std::make_shared<LocalDataProto::QVPropertyInfo>(*tables->m_QVPropertyInfo);
  LocalDataProto::QVTopTitleItem title;
  title.m_id = 5;
  title.m_icon = 7;
  property->m_QVTopTitleItem.push_back(title);
  tables->m_QVPropertyInfo = property;
  QVUIConfigTables::SetCurrent(tables);

  struct Case {
    int32_t place, serverId;
    int64_t title;
    bool topGrade;
    const char* local;
    const char* titleSprite;  // nullptr: TopNoTip shown
  };
  const Case cases[] = {
      {1, 3, 0, true, "Mossvale", nullptr},    {2, 3, 5, true, "Mossvale", "7"},
      {3, 9, 6, true, "Unknown server", "title"}, {15, 3, 5, false, "Mossvale", "title"},
  };
  GO* list = GO::Create("RankList");  // the rank panel's list
  for (const Case& c : cases) {
    SCOPED_TRACE(c.place);
    GO* go = QVUISystem::GetResourcesObj("Windows/SafariRankItem", list);
    ASSERT_NE(go, nullptr);
    go->Find("TopTitle")->GetComponent<uikit::UISprite>()->set_spriteName("title");
    auto* row = go->AddComponent<SafariRankItem>();
    protocol::RankingsItem item;
    item.ranking = c.place;
    item.serverId = c.serverId;
    item.rankScore = 4200;
    item.rankScore1 = c.title;
    item.pinfo.ensure().name = "[b]Pell[/b]";
    item.pinfo->iconUrl = "face_3";
    row->Init(item, c.topGrade);
    EXPECT_EQ(row->RanNumLb->text(), std::to_string(c.place));
    EXPECT_TRUE(row->RanNumLb->gameObject()->activeSelf());
    EXPECT_FALSE(row->RankNumUI->gameObject()->activeSelf());
    EXPECT_FALSE(row->RankNumUI_->activeSelf());
    EXPECT_EQ(row->Local->text(), c.local);
    EXPECT_EQ(row->JiFen->text(), "4200");
    EXPECT_EQ(row->Name->plainText(), "[b]Pell[/b]") << "the server's name as it is";
    EXPECT_EQ(row->Icon->spriteName(), "face_3");
    EXPECT_EQ(row->TopNoTip->gameObject()->activeSelf(), c.titleSprite == nullptr);
    if (c.titleSprite) {
      EXPECT_EQ(row->TopTitle->spriteName(), c.titleSprite);
    }
  }
}

}  // namespace
