// The refreshing shop and the VIP shop against the dev server: rows, the
// held stepper, purchases, pages and dots, refresh prices and countdowns.
#include <gtest/gtest.h>

#include <iostream>

#include "client/core/qv_file_utils.h"
#include "client/core/qv_player_view.h"
#include "client/core/qv_server_time.h"
#include "client/items/qv_item_data_mgr.h"
#include "client/shop/qv_luck_wheel.h"
#include "client/shop/qv_real_pvp_shop.h"
#include "client/shop/qv_risker_shop.h"
#include "client/ui/qv_come_up_tips_window.h"
#include "client/ui/qv_widget_paths.h"
#include "client/shop/qv_vip_shop_window.h"
#include "client/shop/shop_test_support.h"
#include "platform/engine/random.h"
#include "platform/engine/scheduler.h"
#include "platform/uikit/inspect.h"
#include "platform/uikit/markup.h"
#include "platform/uikit/ui_widget.h"
#include "testkit/fake_providers.h"

namespace {

using shop_test::ItemShopTest;
using shop_test::ShopTest;

TEST(RiskerShopTable, RefreshOrdinalsMapToTheLevelInForce) {
  struct Case {
    std::vector<int32_t> counts;  // itemRefreshCount of levels 1, 2, 3, ...
    std::map<int32_t, int32_t> expected;
  };
  const Case cases[] = {
      {{6, 8, 10}, {{1, 1}, {6, 1}, {7, 2}, {8, 2}, {9, 3}, {10, 3}, {11, 0}, {0, 0}}},
      {{5, 5, 9}, {{5, 1}, {6, 3}, {9, 3}, {10, 0}}},  // the second row adds nothing
      {{5, 3, 4}, {{5, 1}, {6, 3}, {7, 0}}},           // a fall adds nothing, and counts on from there
  };
  QVRiskerShopDataMgr mgr;
  for (const Case& c : cases) {
    std::vector<QVLocalRiskerShopInfo> rows;
    for (size_t i = 0; i < c.counts.size(); ++i) {
      QVLocalRiskerShopInfo r;
      r.m_shopLv = static_cast<int32_t>(i) + 1;
      r.m_refreshCount = c.counts[i];
      r.m_expendCrystalCount = 10 * r.m_shopLv;
      rows.push_back(r);
    }
    mgr.SetRows(rows);
    for (const auto& [k, lv] : c.expected) EXPECT_EQ(mgr.ShopLevelAtRefresh(k), lv) << "refresh " << k;
  }
  EXPECT_EQ(mgr.GetExtendCrystalCount(2), 20);
  EXPECT_EQ(mgr.GetLocalRefreshCount(9), 0);
}

TEST(RiskerShopTable, CountdownText) {
  EXPECT_EQ(riskershop::TimeLabel(3725.9f), "01:02:05");
  EXPECT_EQ(riskershop::TimeLabel(90000.0f), "25:00:00");
  EXPECT_EQ(riskershop::TimeLabel(59.99f), "00:00:59");
  EXPECT_EQ(QVVipShopWindow::TimeLabel(0), "00:00:00");
}


TEST_F(ItemShopTest, AdventurerRowsStepBuyAndRebuild) {
  LogIn();
  ASSERT_NE(QVRiskerShopWindow::Create(), nullptr);
  ASSERT_TRUE(Replied(1121));
  ASSERT_EQ(Rows(), 3u);
  engine::Engine::RunFrame();  // the rows start
  engine::GameObject* row = Row(0);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(Text(row, "LbNum"), "1");
  EXPECT_EQ(Text(row, "LbTotalPrice"), "100");
  EXPECT_EQ(Text(row, "LbName"), "Potion");
  EXPECT_EQ(row->Find("SpIcon")->GetComponent<uikit::UISprite>()->spriteName(), "common_icon_gold");
  EXPECT_EQ(Row(1)->Find("SpIcon")->GetComponent<uikit::UISprite>()->spriteName(), "common_icon_crystal");

  // A tap steps once; a hold repeats after 1 s, every 0.05 s, until released.
  uikit::TouchDriver::Press(row->Find("PlusBtn"));
  EXPECT_EQ(Text(row, "LbNum"), "2");
  Hold(row->Find("PlusBtn"), 0.98);
  EXPECT_EQ(Text(row, "LbNum"), "3");
  Hold(row->Find("PlusBtn"), 1.52);  // 1 on press, 1 at 1 s, 10 more
  EXPECT_EQ(Text(row, "LbNum"), "15");
  engine::Engine::RunFor(2);
  EXPECT_EQ(Text(row, "LbNum"), "15");
  EXPECT_EQ(Text(row, "LbTotalPrice"), "1500");

  // Bounds: 99 at the top, 1 at the bottom.
  Hold(row->Find("PlusBtn"), 10);
  EXPECT_EQ(Text(row, "LbNum"), "99");
  uikit::TouchDriver::Press(row->Find("PlusBtn"));
  EXPECT_EQ(Text(row, "LbNum"), "99");
  EXPECT_EQ(Text(row, "LbTotalPrice"), "9900");
  Hold(row->Find("ReductBtn"), 10);
  EXPECT_EQ(Text(row, "LbNum"), "1");
  uikit::TouchDriver::Press(row->Find("ReductBtn"));
  EXPECT_EQ(Text(row, "LbNum"), "1");
  EXPECT_EQ(Text(row, "LbTotalPrice"), "100");

  // The buy request carries the row's count; the server prices it.
  uikit::TouchDriver::Press(row->Find("PlusBtn"));
  uikit::TouchDriver::Press(row->Find("PlusBtn"));
  EXPECT_EQ(Text(row, "LbTotalPrice"), "300");
  uikit::TouchDriver::Press(row->Find("BuyBtn"));
  ASSERT_TRUE(Replied(1122));
  const auto buys = dev.Account(kAccount)->shop.adventurerBuys;
  ASSERT_EQ(buys.size(), 1u);
  EXPECT_EQ(buys[0], std::make_pair(1, 3));

  // A refresh reply is followed by the new list: it replaces the rows.
  dev.EditAccount(kAccount, [](testkit::DevAccount& a) { a.shop.adventurerGoods = testkit::DevShopState::SampleItemGoods(11, 2); });
  QVRiskerShopWindow::GetInstance()->ExpendCrystalRefresh();
  ASSERT_TRUE(Replied(1123));
  ASSERT_TRUE(Until([] { return Rows() == 2; }));
  engine::Engine::RunFrame();
  EXPECT_EQ(Rows(), 2u);
  EXPECT_EQ(Text(Row(1), "LbNum"), "1");
}

// A row's Buy takes the total it shows (the unit price times its count) in
// the currency it shows, and brings the items, which the player sees rise;
// what cannot be paid is refused with the server's text and changes nothing.
TEST_F(ItemShopTest, ARowsBuyPaysTheTotalItShowsAndBringsTheItems) {
  shop_test::PlayerServices shipped;
  LogIn([](testkit::DevAccount& a) { a.game.crystal = 1000; });
  ASSERT_NE(QVRiskerShopWindow::Create(), nullptr);
  ASSERT_TRUE(Replied(1121));
  engine::Engine::RunFrame();  // the rows start
  struct Case {
    const char* what;
    int row, taps;  // taps of Plus before Buy
    int32_t gold;   // the trainer's gold before
    int32_t item, got, goldSpent, crystalsSpent;
    const char* tip;    // the gain shown, or the refusal
  };
  const Case cases[] = {
      {"three potions for gold", 0, 2, 1000, 40001, 3, 300, 0, "Potion x3"},
      {"one for crystals", 1, 0, 1000, 40002, 1, 0, 110, "Strong Potion x1"},
      {"short of gold", 0, 0, 50, 40001, 0, 0, 0, "Not enough gold."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    dev.EditAccount(kAccount, [&](testkit::DevAccount& a) { a.game.gold = c.gold; });
    ASSERT_TRUE(Poke());
    QVPopupWindow::HidePopupWindow();
    const int32_t gold = QVPlayer::sharedInstance()->GetGold();
    const int32_t crystals = QVPlayer::sharedInstance()->GetCrystal();
    const int32_t held = QVItemDataMgr::SharedInstance()->GetPbItemCount(c.item);
    engine::GameObject* row = Row(c.row);
    for (int i = 0; i < c.taps; ++i) uikit::TouchDriver::Press(row->Find("PlusBtn"));
    uikit::TouchDriver::Press(row->Find("BuyBtn"));
    ASSERT_TRUE(Replied(1122));
    EXPECT_EQ(QVPlayer::sharedInstance()->GetGold(), gold - c.goldSpent);
    EXPECT_EQ(QVPlayer::sharedInstance()->GetCrystal(), crystals - c.crystalsSpent);
    EXPECT_EQ(QVItemDataMgr::SharedInstance()->GetPbItemCount(c.item), held + c.got);
    if (c.got == 0) {
      EXPECT_EQ(Popup(), c.tip);
      continue;
    }
    // The gain rises among the tips, one after another.
    EXPECT_TRUE(Until([&] {
      QVComeResourceWindow* tips = QVComeResourceWindow::GetInstance();
      return tips && std::any_of(tips->m_tipsList.begin(), tips->m_tipsList.end(),
                                 [&](const auto& tip) { return uikit::ShowsText(tip.Get(), c.tip); });
    }));
    for (int i = 0; i < c.taps; ++i) uikit::TouchDriver::Press(row->Find("ReductBtn"));
  }
}

TEST_F(ItemShopTest, PageVariantsAndClose) {
  LogIn();
  ASSERT_NE(QVRiskerShopWindow::CreateLmShop(), nullptr);
  QVRiskerShopWindow* w = QVRiskerShopWindow::GetInstance();
  EXPECT_TRUE(w->m_QVRealPvpShopPanel->activeSelf());
  EXPECT_FALSE(w->m_riskerShopPanel->activeSelf());
  EXPECT_TRUE(w->m_realPvpToggle->value());
  EXPECT_FALSE(w->m_riskerToggle->value());
  // The adventurer page was never shown: no list asked for.
  engine::Engine::RunFor(0.5);
  EXPECT_EQ(Sent(1121), 0u);
  // Its tab shows it (and asks for the goods).
  uikit::TouchDriver::Press(w->m_riskerToggle->gameObject());
  EXPECT_TRUE(w->m_riskerShopPanel->activeSelf());
  EXPECT_FALSE(w->m_QVRealPvpShopPanel->activeSelf());
  ASSERT_TRUE(Replied(1121));
  EXPECT_FALSE(w->m_vipEnterBtn->activeSelf());  // VIP 0
  uikit::TouchDriver::Press(w->m_closeRiskerShopPanelBtn.Get());
  engine::Engine::RunFrame();
  EXPECT_EQ(QVRiskerShopWindow::GetInstance(), nullptr);
}

class VipShopTest : public ItemShopTest {
 protected:
  // Opens the VIP shop at VIP 5 with `used` refreshes spent and waits for its goods.
  void Open(int goods, int32_t used, int32_t remaining = 3600) {
    LogIn([&](testkit::DevAccount& a) {
      a.shop.vipGoods = testkit::DevShopState::SampleItemGoods(101, goods);
      a.shop.vipRefreshTimes = used;
      a.shop.vipRemainingTime = remaining;
    });
    SetVip(5);
    ASSERT_NE(QVVipShopWindow::Create(), nullptr);
    ASSERT_TRUE(Replied(1231));
  }
  static QVVipShopWindow* W() { return QVVipShopWindow::GetInstance(); }
  static engine::GameObject* Cell(size_t i) { return W()->m_pages.m_itemList.at(i).Get(); }
  static std::vector<std::string> Dots() {
    std::vector<std::string> out;
    for (auto& d : W()->m_pages.m_whiteList) out.push_back(d->GetComponent<uikit::UISprite>()->spriteName());
    return out;
  }
};

TEST_F(VipShopTest, GoodsFillPagesOfEightWithDots) {
  struct Case {
    int goods;
    std::vector<size_t> perPage;
    size_t dots;
  };
  Open(16, 0);
  for (const Case& c : {Case{16, {8, 8}, 2}, Case{12, {8, 4}, 2}, Case{8, {8}, 0}, Case{16, {8, 8}, 2}}) {
    SCOPED_TRACE(c.goods);
    // Each list replaces the pages the last one made.
    dev.EditAccount(kAccount, [&](testkit::DevAccount& a) { a.shop.vipGoods = testkit::DevShopState::SampleItemGoods(101, c.goods); });
    W()->GetVipShopMsg();
    ASSERT_TRUE(Replied(1231));
    ASSERT_EQ(W()->m_pages.m_pagesNodeList.size(), c.perPage.size());
    EXPECT_EQ(W()->m_pages.m_itemNode->gameObject()->children().size(), c.perPage.size());
    for (size_t p = 0; p < c.perPage.size(); ++p) {
      EXPECT_EQ(W()->m_pages.m_pagesNodeList[p]->children().size(), c.perPage[p]);
      EXPECT_EQ(W()->m_pages.m_pagesNodeList[p]->name(), std::to_string(p));
    }
    EXPECT_EQ(W()->m_pages.m_itemList.size(), static_cast<size_t>(c.goods));
    EXPECT_EQ(W()->m_pages.m_whiteList.size(), c.dots);
    if (c.dots == 2) {
      EXPECT_EQ(Dots(), (std::vector<std::string>{"risker_white_bg1", "risker_white_bg2"}));
      W()->m_pages.Maker(W()->m_pages.m_pagesNodeList[1].Get());
      EXPECT_EQ(Dots(), (std::vector<std::string>{"risker_white_bg2", "risker_white_bg1"}));
    }
  }
}

TEST_F(VipShopTest, PaidRefreshPricesTheNextRepetitionAndReplacesTheGoods) {
  Open(16, 1);
  // VIP 5 allows 3 a day: 2 left; the second refresh costs 40.
  EXPECT_EQ(W()->m_remainNum, 2);
  EXPECT_EQ(W()->m_refreshTimesLabel->text(), "2 refreshes left");
  uikit::TouchDriver::Press(W()->m_updateBtn.Get());
  EXPECT_EQ(QueryText(), "Refresh for 40 crystals?");
  const size_t from = seen.size();
  Confirm();
  // The server's new list follows the refresh reply.
  ASSERT_TRUE(Until([&] { return std::count(seen.begin() + static_cast<long>(from), seen.end(), 1231) == 1; }));
  EXPECT_EQ(Sent(1233), 1u);
  EXPECT_EQ(W()->m_pages.m_itemList.size(), 16u);
  EXPECT_EQ(W()->m_pages.m_pagesNodeList.size(), 2u);
  EXPECT_EQ(W()->m_remainNum, 1);

  // None left (VIP 14 and 15 allow 8): VIP 14 is asked to reach 15, VIP 15 told there is none.
  dev.EditAccount(kAccount, [](testkit::DevAccount& a) { a.shop.vipRefreshTimes = 8; });
  for (int32_t lv : {14, 15}) {
    SetVip(lv);
    W()->GetVipShopMsg();
    ASSERT_TRUE(Replied(1231));
    EXPECT_EQ(W()->m_remainNum, 0);
    uikit::TouchDriver::Press(W()->m_updateBtn.Get());
    if (lv == 14) {
      EXPECT_EQ(QueryText(), "Reach VIP 15 for more.");
      QVQueryWindow::HideWindowProc();
    } else {
      EXPECT_EQ(Popup(), "No refresh is left.");
    }
  }
}

TEST_F(VipShopTest, CountdownSendsTheRefreshOnRealTime) {
  Open(8, 0, 3);
  engine::Time::set_timeScale(4);  // game time runs fast; the countdown does not
  engine::Engine::RunFor(2.5);
  EXPECT_EQ(Sent(1233), 0u);
  EXPECT_EQ(W()->m_vipTimeUpdateLabel->text(), "00:00:00");
  const size_t lists = std::count(seen.begin(), seen.end(), 1231);
  engine::Engine::RunFor(0.6);
  EXPECT_EQ(Sent(1233), 1u);
  engine::Time::set_timeScale(1);
  ASSERT_TRUE(Until([&] { return std::count(seen.begin(), seen.end(), 1231) > static_cast<long>(lists); }));
  engine::Engine::RunFor(1.5);
  EXPECT_EQ(W()->m_vipTimeUpdateLabel->text(), "00:59:58");
}

TEST_F(VipShopTest, ListWithNoTimeLeftRefreshesAtOnce) {
  Open(8, 0, 0);
  ASSERT_TRUE(Until([this] { return Sent(1233) == 1 && std::count(seen.begin(), seen.end(), 1231) == 2; }));
  engine::Engine::RunFor(1);
  EXPECT_EQ(Sent(1233), 1u);
  EXPECT_EQ(W()->m_pages.m_itemList.size(), 8u);
}

TEST_F(VipShopTest, BuyingMarksTheTappedSlotAndVipLevelsGate) {
  shop_test::PlayerServices shipped;  // the currencies and the bag the player sees
  LogIn([](testkit::DevAccount& a) {
    a.shop.vipGoods = testkit::DevShopState::SampleItemGoods(101, 8);
    a.shop.vipGoods[2].vipLevelRequire = 7;
    a.shop.vipGoods[3].num = 0;
    a.game.crystal = 500;
  });
  SetVip(5);
  ASSERT_NE(QVVipShopWindow::Create(), nullptr);
  ASSERT_TRUE(Replied(1231));

  const protocol::ShopItem slot = dev.Account(kAccount)->shop.vipGoods.at(1);
  const Holdings before = Held(PaidIn(slot), slot.itemId);
  uikit::TouchDriver::Press(Cell(1)->Find("ItemSlot"));
  EXPECT_EQ(QueryText(), "Buy it?");
  size_t from = seen.size();
  Confirm();
  ASSERT_TRUE(SeenSince(from, 1232));
  EXPECT_EQ(dev.Account(kAccount)->shop.vipBuys, (std::vector<int32_t>{102}));
  ExpectBought(slot, PaidIn(slot), before);
  EXPECT_TRUE(qvui::Shown(Cell(1), "SellNull"));
  EXPECT_EQ(Text(Cell(1), "AmountLabel"), "0");
  EXPECT_FALSE(qvui::Shown(Cell(0), "SellNull"));

  uikit::TouchDriver::Press(Cell(3)->Find("ItemSlot"));
  EXPECT_EQ(Popup(), "Sold out.");
  uikit::TouchDriver::Press(Cell(2)->Find("ItemSlot"));
  EXPECT_EQ(QueryText(), "Needs VIP 7.");
  Confirm();
  EXPECT_TRUE(QVUISystem::Instance()->m_isTopDiamond);
  ASSERT_TRUE(Until([] { return Shop() != nullptr; }));
  QVUISystem::Instance()->DelUI("QVShop");
  engine::Engine::RunFrame();

  // A buy confirmed after a refresh destroyed the slot marks nothing.
  uikit::TouchDriver::Press(Cell(0)->Find("ItemSlot"));
  W()->CleanData();
  from = seen.size();
  Confirm();
  ASSERT_TRUE(SeenSince(from, 1232));
  EXPECT_TRUE(W()->m_pages.m_itemList.empty());
}

// The refreshing shop's VIP button opens the VIP shop over it; the
// VIP shop's close button leaves both.
TEST_F(VipShopTest, TheEntryButtonOpensTheVipShopWhoseCloseLeavesBothWindows) {
  LogIn();
  SetVip(5);
  ASSERT_NE(QVRiskerShopWindow::Create(), nullptr);
  engine::Engine::RunFrame();  // the window starts
  engine::GameObject* entry = QVRiskerShopWindow::GetInstance()->m_vipEnterBtn.Get();
  ASSERT_TRUE(entry->activeSelf());
  uikit::TouchDriver::Press(entry);
  ASSERT_TRUE(Replied(1231));
  ASSERT_NE(W(), nullptr);
  EXPECT_EQ(W()->m_pages.m_itemList.size(), 16u);
  EXPECT_EQ(Text(W()->gameObject(), "RefreshTimesLabel"), "3 refreshes left");  // VIP 5 allows three
  EXPECT_EQ(QVUIWindowMgr::SharedInstance()->GetTop()->WndID(), int(QVWindowID::E_WINDOW_ID_VIPSHOP));
  uikit::TouchDriver::Press(W()->m_closeBtn.Get());
  engine::Engine::RunFrame();
  EXPECT_EQ(W(), nullptr);
  EXPECT_EQ(QVRiskerShopWindow::GetInstance(), nullptr);
}

TEST_F(ItemShopTest, RealPvpPageRefreshesWithinTheVipAllowanceAtTheZodiacPrice) {
  shop_test::PlayerServices shipped;  // the currencies and the bag the player sees
  LogIn([](testkit::DevAccount& a) {
    a.shop.pvpGoods = testkit::DevShopState::SampleItemGoods(201, 16);
    a.shop.pvpGoods[1].needArenaLevel = 3;
    a.shop.pvpRefreshTimes = 1;
    a.game.Apply(testkit::DevItem(testkit::kDevMedals, 500));
  });
  SetVip(5);
  ASSERT_NE(QVRiskerShopWindow::CreateLmShop(), nullptr);
  ASSERT_TRUE(Replied(1612));
  QVRealPvpShopPanel* page = QVRealPvpShopPanel::GetInstance();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->m_pages.m_pagesNodeList.size(), 2u);
  EXPECT_EQ(page->m_pages.m_whiteList.size(), 2u);
  auto background = [&](size_t i) {
    return page->m_pages.m_itemList.at(i)->Find("BaseBackground")->GetComponent<uikit::UISprite>()->spriteName();
  };
  EXPECT_EQ(background(0), "honour_ base_bg0");
  EXPECT_EQ(background(1), "honour_ base_bg3");

  // VIP 5 allows 4 real-PvP refreshes: 3 left; the second costs the zodiac column's 20.
  EXPECT_EQ(page->m_remainNum, 3);
  EXPECT_EQ(page->m_refreshTimesLabel->text(), "3 refreshes left");
  uikit::TouchDriver::Press(page->m_refreshBtn.Get());
  EXPECT_EQ(QueryText(), "Refresh for 20 medals?");
  size_t from = seen.size();
  Confirm();
  ASSERT_TRUE(SeenSince(from, 1612));
  EXPECT_EQ(Sent(1613), 1u);
  EXPECT_EQ(page->m_remainNum, 2);
  EXPECT_EQ(page->m_pages.m_itemList.size(), 16u);

  // A purchase names the item id and marks the tapped cell.
  engine::GameObject* cell = page->m_pages.m_itemList.at(2).Get();
  const protocol::ShopItem slot = dev.Account(kAccount)->shop.pvpGoods.at(2);
  const Holdings before = Held(testkit::kDevMedals, slot.itemId);
  uikit::TouchDriver::Press(cell->Find("ItemSlot"));
  from = seen.size();
  Confirm();
  ASSERT_TRUE(SeenSince(from, 1614));
  EXPECT_EQ(dev.Account(kAccount)->shop.pvpBuys, (std::vector<int32_t>{40003}));
  ExpectBought(slot, testkit::kDevMedals, before);
  EXPECT_TRUE(qvui::Shown(cell, "SellNull"));
  EXPECT_EQ(Text(cell, "AmountLabel"), "0");
}

TEST_F(ItemShopTest, SampleTableMapsRefreshesToLevels) {
  QVRiskerShopDataMgr* mgr = QVRiskerShopDataMgr::SharedInstance();
  mgr->PrepUpdateLoadData();
  ASSERT_EQ(mgr->m_localRiskerShopList.size(), 3u);
  const std::pair<int32_t, int32_t> cases[] = {{1, 1}, {6, 1}, {7, 2}, {8, 2}, {9, 3}, {10, 3}, {11, 0}};
  for (auto [k, lv] : cases) EXPECT_EQ(mgr->ShopLevelAtRefresh(k), lv) << k;
  EXPECT_EQ(mgr->GetExtendCrystalCount(3), 30);
}

class LuckWheelTest : public ItemShopTest {
 protected:
  void SetUp() override {
    ItemShopTest::SetUp();
  }
  // The notice lists' refreshes reach the open wheel as the city's screens send them.
  struct WheelScreens : testkit::FakeScreens {
    void RefreshLuckWheelOwnNotices() override {
      if (QVluckWheelMgr* wheel = QVluckWheelMgr::Instance()) wheel->UpDataMesgUI();
    }
    void RefreshLuckWheelNotices() override {
      if (QVluckWheelMgr* wheel = QVluckWheelMgr::Instance()) wheel->SetWebUIData2();
    }
  } screens;
  // The player's crystals from the record; the own name as the server knows the account.
  class Me : public testkit::FakePlayerView {
   public:
    explicit Me(testkit::DevServer& server) : server_(server) {}
    std::string Name() const override { return server_.Account(kAccount)->playerName; }
    int64_t Amount(QVCurrency kind) const override {
      return kind == QVCurrency::Crystal ? QVPlayer::sharedInstance()->GetCrystal() : 0;
    }

   private:
    testkit::DevServer& server_;
  } me{dev};
  void Open(int slots = 8, int rankedPlayers = -1) {
    LogIn([slots, rankedPlayers](testkit::DevAccount& a) {
      a.shop.wheel = testkit::DevShopState::SampleWheel(slots);
      a.shop.wheelPrize = a.shop.wheel.itemAwardList.at(2);
      if (rankedPlayers >= 0) testkit::DevShopState::SampleRankedWheel(a.shop, rankedPlayers);
      a.game.crystal = 500;
    });
    QVPlayer::sharedInstance()->SetCrystal(500);  // the wallet the server keeps
    QVUISystem::Instance()->ShowUI("QVluckWheel");
    ASSERT_TRUE(Replied(7120));
  }
  static QVluckWheelMgr* M() { return QVluckWheelMgr::Instance(); }
  static engine::GameObject* Go() { return M()->m_QVluckWheelMgr->m_Obj[0].Get(); }
  static engine::GameObject* Face() { return M()->m_QVluckWheelMgr->m_Obj[1].Get(); }
  static bool Lit(int slot) {  // the highlight holder of an 8-slot wheel
    return qvui::Shown(M()->m_QVluckWheelMgr->m_Tran.at(static_cast<size_t>(slot - 1)).Get(), "TeXiao");
  }
};

TEST_F(LuckWheelTest, AsksAtOnceAndEveryTenSecondsAndBuildsTheSlots) {
  Open();
  EXPECT_EQ(Sent(7120), 1u);
  EXPECT_EQ(Sent(7121), 0u);  // no ranking
  EXPECT_EQ(M()->m_DicObjIcon3.size(), 8u);
  EXPECT_TRUE(M()->m_QVluckWheelMgr->m_Obj[12]->activeSelf());
  EXPECT_EQ(M()->m_QVluckWheelMgr->m_Label[6]->text(), "Spin to win.\nOne prize a spin.");
  // The running effect's sparks, one in each of its 18 holders.
  auto sparks = [] {
    std::vector<size_t> n;
    for (int i = 1; i <= 18; ++i) {
      engine::GameObject* h = qvui::At(M()->m_QVluckWheelMgr->m_Obj[16].Get(), "texiao/texiao" + std::to_string(i) + "/texiao");
      n.push_back(h ? h->childCount() : 0);
    }
    return n;
  };
  EXPECT_EQ(sparks(), std::vector<size_t>(18, 1));
  engine::Engine::RunFor(9.9);
  EXPECT_EQ(Sent(7120), 1u);
  engine::Engine::RunFor(0.2);
  EXPECT_EQ(Sent(7120), 2u);
  engine::Engine::RunFor(10);
  EXPECT_EQ(Sent(7120), 3u);
  EXPECT_EQ(M()->m_DicObjIcon3.size(), 8u);  // slots are built from the first reply only
  EXPECT_EQ(sparks(), std::vector<size_t>(18, 1));
}

// A recharge wheel counts the money paid: a recharge reported while it is
// open shows in its next information.
TEST_F(LuckWheelTest, ARechargeRaisesTheWheelsRechargedFigure) {
  Open();
  EXPECT_EQ(M()->m_QVluckWheelMgr->m_Label[2]->text(), "Recharged: 5");
  protocol::CreateOrderCS order;
  order.goodsId = 3001;  // 600 cents
  shop_test::HttpMgr::HttpCmdRequest(1801, order);
  ASSERT_TRUE(Replied(1801));
  const auto orders = dev.Orders(kAccount);
  ASSERT_EQ(orders.size(), 1u);
  dev.CompletePayment(orders[0]);  // unless the stand-in channel has confirmed it already
  engine::Engine::RunFor(10.1);  // the wheel asks again
  ASSERT_TRUE(Until([] { return M()->m_QVluckWheelMgr->m_Label[2]->text() == "Recharged: 11"; }))
      << M()->m_QVluckWheelMgr->m_Label[2]->text();
}

TEST_F(LuckWheelTest, SpinTurnsSixSecondsToTheWonSlotWithTheTipAtFiveAndAHalf) {
  Open();
  // The offset is the seeded engine random's draw in [-18, 17).
  engine::Random::InitState(4242);
  const int expected = engine::Random::Range(-18, 17);
  engine::Random::InitState(4242);
  const engine::Vector3 start = Go()->transform().localEulerAngles();
  const size_t from = seen.size();
  ASSERT_EQ(uikit::TouchDriver::Press(Go()), Go());
  ASSERT_TRUE(SeenSince(from, 7123));
  EXPECT_EQ(M()->m_WhitchOne, 3);
  EXPECT_EQ(QVUIDataMgr::Instance()->wheeMylMesg().size(), 1u);  // the own line is held back for 5 s
  EXPECT_EQ(M()->m_RotoMove, static_cast<float>(expected));
  EXPECT_GE(M()->m_RotoMove, -18.0f);
  EXPECT_LT(M()->m_RotoMove, 17.0f);
  ASSERT_TRUE(M()->mNowTween);
  EXPECT_FLOAT_EQ(M()->mNowTween->to.z, start.z + static_cast<float>(expected) + 45 * 2 + 1440);
  EXPECT_FLOAT_EQ(M()->mNowTween->duration, 6.0f);

  // Turning: a second spin and closing are refused.
  uikit::TouchDriver::Press(Go());
  uikit::TouchDriver::Press(M()->m_QVluckWheelMgr->m_CloseButton.Get());
  EXPECT_EQ(Popup(), "A spin is running.");
  engine::Engine::RunFor(5.3);
  EXPECT_FALSE(Lit(3));
  engine::Engine::RunFor(0.3);  // 5.5 s: the result shows before the wheel rests
  EXPECT_TRUE(Lit(3));
  EXPECT_FALSE(Lit(1));
  ASSERT_EQ(M()->m_DicObjIcon6.size(), 1u);  // the highlight sits in the won slot
  EXPECT_EQ(M()->m_DicObjIcon6.at(0)->parent(), qvui::At(M()->m_QVluckWheelMgr->m_Tran[2].Get(), "TeXiao"));
  EXPECT_TRUE(M()->m_bPause);
  engine::Engine::RunFor(0.5);
  EXPECT_FALSE(M()->m_bPause);
  EXPECT_FALSE(M()->mNowTween);
  EXPECT_EQ(Sent(7123), 1u);

  // The player's own record line joined the list.
  ASSERT_FALSE(QVUIDataMgr::Instance()->wheelMesg().empty());
  EXPECT_EQ(QVUIDataMgr::Instance()->wheelMesg().back(), "[89FC75]" + dev.Account(kAccount)->playerName + "[-] won Gold ×300");
  EXPECT_TRUE(QVUIDataMgr::Instance()->wheeMylMesg().empty());
}

TEST_F(LuckWheelTest, TheSpinButtonRefusesBeforeTheFirstReplyWithoutSpinsAndAfterTheEnd) {
  // The device clock moves only when the test moves it.
  static int64_t nowMs = 0;
  nowMs = 1'700'000'000'000;
  struct Clock {
    Clock() { QVServerTime::SetDeviceClock([] { return nowMs; }); }
    ~Clock() { QVServerTime::SetDeviceClock(nullptr); }
  } clock;
  LogIn([](testkit::DevAccount& a) {
    a.shop.wheel = testkit::DevShopState::SampleWheel(8);
    a.shop.wheel.countSurplus = 0;
    a.shop.wheel.startTime = static_cast<int32_t>(nowMs / 1000 - 86400);
    a.shop.wheel.overTime = static_cast<int32_t>(nowMs / 1000 + 2);
  });
  QVUISystem::Instance()->ShowUI("QVluckWheel");
  ASSERT_EQ(uikit::TouchDriver::Press(Go()), Go());  // before the first reply: nothing
  EXPECT_EQ(Popup(), "");
  ASSERT_TRUE(Replied(7120));
  QVluckWheel* w = M()->m_QVluckWheelMgr.get();
  EXPECT_EQ(w->m_Label[3]->text(), "Spins left: 0");
  EXPECT_EQ(w->m_Label[10]->text(), "0d 0h 0m 2s");
  ASSERT_EQ(uikit::TouchDriver::Press(Go()), Go());
  EXPECT_EQ(Popup(), "No spin is left.");
  nowMs += 2000;
  engine::Engine::RunFor(1.0);
  EXPECT_EQ(w->m_Label[10]->text(), "0d 0h 0m 0s");  // zero still counts
  nowMs += 1000;
  engine::Engine::RunFor(1.0);
  EXPECT_EQ(w->m_Label[10]->text(), "Ended");
  ASSERT_EQ(uikit::TouchDriver::Press(Go()), Go());
  EXPECT_EQ(Popup(), "The event has ended.");
  EXPECT_EQ(Sent(7123), 0u);
}

TEST_F(LuckWheelTest, RecordLinesKeepTheNewest27Escaped) {
  Open();
  for (int i = 1; i <= 28; ++i) dev.Push(kAccount, testkit::ScriptFrame::Ok(5006, protocol::Encode(testkit::DevWheelNotice("Rival" + std::to_string(i), "won"))));
  dev.Push(kAccount, testkit::ScriptFrame::Ok(5006, protocol::Encode(testkit::DevWheelNotice("[ff0000]Mallo", "won [b]big"))));
  ASSERT_TRUE(Poke());
  const auto& lines = QVUIDataMgr::Instance()->wheelMesg();
  ASSERT_EQ(lines.size(), 27u);
  EXPECT_EQ(lines.front(), "[89FC75]Rival3[-]won");
  EXPECT_EQ(lines.back(), "[89FC75]" + uikit::EscapeMarkup("[ff0000]Mallo") + "[-]" + uikit::EscapeMarkup("won [b]big"));
  // The label without a ranking shows the newest 26, newest first.
  const std::string label = M()->m_QVluckWheelMgr->m_Label[7]->text();
  EXPECT_EQ(label.rfind(lines.back() + "\n", 0), 0u);
  EXPECT_EQ(label.find("Rival3[-]"), std::string::npos);
  EXPECT_NE(label.find("Rival4[-]"), std::string::npos);
}

TEST_F(LuckWheelTest, AWheelOfNoLayoutTurnsButHighlightsNothing) {
  Open(9);
  EXPECT_TRUE(M()->m_DicObjIcon3.empty());
  ASSERT_EQ(uikit::TouchDriver::Press(Go()), Go());
  ASSERT_TRUE(Until([] { return M()->m_bPause; }));
  engine::Engine::RunFor(6.5);
  EXPECT_FALSE(M()->m_bPause);
  EXPECT_TRUE(M()->m_DicObjIcon6.empty());
  // Closed now, and opened again: asked at once, slots rebuilt from the first reply.
  uikit::TouchDriver::Press(M()->m_QVluckWheelMgr->m_CloseButton.Get());
  engine::Engine::RunFrame();
  EXPECT_EQ(M()->m_QVluckWheelMgr, nullptr);
}

TEST_F(LuckWheelTest, RankedWheelListsPlayersAndBandsAndARefreshKeepsTheScroll) {
  Open(8, 5);
  ASSERT_TRUE(Replied(7121));
  QVluckWheel* w = M()->m_QVluckWheelMgr.get();
  EXPECT_TRUE(w->m_Obj[2]->activeSelf());
  EXPECT_FALSE(w->m_Obj[5]->activeSelf());
  auto sprite = [](engine::GameObject* row, const char* path) {
    engine::GameObject* go = qvui::At(row, path);
    return go && go->GetComponent<uikit::UISprite>() ? go->GetComponent<uikit::UISprite>()->spriteName() : "?";
  };
  auto view = [] { return M()->m_DicObjIcon2.at(0).Get(); };
  // Medal rows for the first three places, the place in text after them.
  struct Row {
    const char* bg;
    bool medal;
    const char* medalSprite;
    const char* playerTip;
    const char* bandTip;
  };
  const Row rows[] = {{"37", true, "026", "", ""},
                      {"38", true, "027", "", ""},
                      {"39", true, "028", "", ""},
                      {"36", false, "026", "4", "4-10"},
                      {"36", false, "026", "5", ""}};
  auto checkMedals = [&](size_t n, bool players) {
    ASSERT_EQ(M()->m_DicObjIcon5.size(), n);
    for (size_t i = 0; i < n; ++i) {
      engine::GameObject* row = M()->m_DicObjIcon5.at(static_cast<int>(i)).Get();
      ASSERT_NE(row, nullptr);
      EXPECT_EQ(sprite(row, "Bg"), rows[i].bg) << "row " << i;
      EXPECT_EQ(qvui::Shown(row, "Icon1"), rows[i].medal) << "row " << i;
      EXPECT_EQ(sprite(row, "Icon1"), rows[i].medalSprite) << "row " << i;
      EXPECT_EQ(qvui::TextAt(row, "Tip"), players ? rows[i].playerTip : rows[i].bandTip) << "row " << i;
    }
  };
  checkMedals(5, true);
  engine::GameObject* fourth = M()->m_DicObjIcon5.at(3).Get();
  EXPECT_EQ(qvui::TextAt(fourth, "Name"), uikit::EscapeMarkup("Marrow [b]Fen"));
  EXPECT_EQ(qvui::TextAt(fourth, "Num"), "29");
  EXPECT_EQ(sprite(fourth, "Icon/Sprite"), "head_4");
  EXPECT_EQ(view()->transform().localPosition, (engine::Vector3{-415, 153, 0}));

  // The player scrolls; the next refresh rebuilds the list where it was.
  view()->transform().localPosition = {-415, 233, 0};
  view()->GetComponent<uikit::UIPanel>()->clipOffset = {0, -80};
  const size_t from = seen.size();
  engine::Engine::RunFor(10.1);
  ASSERT_TRUE(SeenSince(from, 7121));
  ASSERT_EQ(M()->m_DicObjIcon5.size(), 5u);
  EXPECT_EQ(view()->transform().localPosition, (engine::Vector3{-415, 233, 0}));
  EXPECT_EQ(view()->GetComponent<uikit::UIPanel>()->clipOffset.y, -80);
  EXPECT_EQ(M()->m_DicObjIcon2.size(), 1u);

  // The reward tab lists the bands from the top, each with its items.
  ASSERT_EQ(uikit::TouchDriver::Press(w->m_Obj[4].Get()), w->m_Obj[4].Get());
  EXPECT_EQ(M()->m_ChatStyle, 2);
  checkMedals(4, false);
  EXPECT_EQ(view()->transform().localPosition, (engine::Vector3{-415, 153, 0}));
  engine::GameObject* pos = qvui::At(M()->m_DicObjIcon5.at(1).Get(), "Pos");
  ASSERT_EQ(pos->childCount(), 2u);
  EXPECT_EQ(pos->GetChild(1)->transform().localPosition.x, 98);
  EXPECT_EQ(qvui::TextAt(pos->GetChild(0), "UIItemIconSet(Clone)/AmountLabel"), "5");
  // Back to the players.
  ASSERT_EQ(uikit::TouchDriver::Press(w->m_Obj[3].Get()), w->m_Obj[3].Get());
  checkMedals(5, true);
}

}  // namespace
