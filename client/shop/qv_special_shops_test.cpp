// The zodiac shop and the mystical shop against the dev server: pages and
// dots, refresh allowance and price, the renewal ticker, purchases by item
// or entry id, the market's countdown and the champion market.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <memory>

#include "client/config/qv_config_load.h"
#include "client/player/qv_city_stores.h"
#include "client/shop/qv_mystical_shop.h"
#include "client/shop/qv_risker_shop.h"
#include "client/ui/qv_widget_paths.h"
#include "client/shop/qv_zodiac_shop.h"
#include "client/shop/shop_test_support.h"
#include "client/world/qv_scene_data_mgr.h"
#include "platform/uikit/ui_widget.h"
#include "testkit/fake_providers.h"

namespace {

using shop_test::ItemShopTest;

// Z() looks the window up anew at each call, so after a close it gives null instead of a stale
// pointer.
class ZodiacShopTest : public ItemShopTest {
 protected:
  static QVTwelveStartShopWindow* Z() { return QVTwelveStartShopWindow::GetInstance(); }
};

// A page holds eight goods, so 12 goods need a second page that is only half full, yet all 12
// cells are counted. Dots follow the pages, and of these cases only those with two pages switch
// the background on.
TEST_F(ZodiacShopTest, PageCountsDotsAndBackground) {
  struct Case {
    int goods;
    size_t pages, dots;
    bool background;
  };
  const Case cases[] = {{16, 2, 2, true}, {8, 1, 1, false}, {12, 2, 2, true}, {24, 3, 3, false}};
  LogIn();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.goods);
    // The goods are changed before the window opens, because opening it is what asks for the list
    // (1271).
    dev.EditAccount(kAccount, [&](testkit::DevAccount& a) { a.shop.zodiacGoods = testkit::DevShopState::SampleItemGoods(301, c.goods); });
    ASSERT_NE(QVTwelveStartShopWindow::Create(), nullptr);
    ASSERT_TRUE(Replied(1271));
    EXPECT_EQ(Z()->m_pages.m_pagesNodeList.size(), c.pages);
    EXPECT_EQ(Z()->m_pages.m_itemList.size(), static_cast<size_t>(c.goods));
    EXPECT_EQ(Z()->m_pages.m_whiteList.size(), c.dots);
    EXPECT_EQ(Z()->m_whiteBackground->activeSelf(), c.background);
    // Each case ends with the window gone, so the next one starts from a new window and its own
    // list.
    uikit::TouchDriver::Press(Z()->m_closeBtn.Get());
    engine::Engine::RunFrame();
    EXPECT_EQ(Z(), nullptr);
  }
}

TEST_F(ZodiacShopTest, RefreshesWithinTheAllowanceAndBuysByItemId) {
  shop_test::PlayerServices shipped;  // the currencies and the bag the player sees
  // One refresh is already used, and 500 stars are enough for the refresh and the purchase that
  // follow.
  LogIn([](testkit::DevAccount& a) {
    a.shop.zodiacRefreshTimes = 1;
    a.game.Apply(testkit::DevItem(testkit::kDevStars, 500));
  });
  SetVip(5);
  ASSERT_NE(QVRiskerShopWindow::CreateFsShop(), nullptr);
  ASSERT_TRUE(Replied(1271));
  ASSERT_NE(Z(), nullptr);
  // VIP 5 allows 4 zodiac refreshes: 3 left; the second refresh costs 20.
  EXPECT_EQ(Z()->m_remainRefreshNum, 3);
  EXPECT_EQ(Z()->m_freeRefreshLabel->text(), "3 refreshes left");
  uikit::TouchDriver::Press(Z()->m_updateBtn.Get());
  EXPECT_EQ(QueryText(), "Refresh for 20 stars?");
  // The mark is taken before confirming. Opening the window already brought one 1271, and only a
  // list that arrives after the refresh may satisfy the wait.
  size_t from = seen.size();
  Confirm();
  ASSERT_TRUE(SeenSince(from, 1271));
  EXPECT_EQ(Sent(1272), 1u);
  EXPECT_EQ(Z()->m_remainRefreshNum, 2);
  EXPECT_EQ(Z()->m_pages.m_itemList.size(), 16u);  // replaced, not doubled

  engine::GameObject* cell = Z()->m_pages.m_itemList.at(3).Get();
  // This is a copy, so it keeps the slot as it was before the purchase changes the account, for
  // ExpectBought to compare with.
  const protocol::ShopItem slot = dev.Account(kAccount)->shop.zodiacGoods.at(3);
  const Holdings before = Held(testkit::kDevStars, slot.itemId);
  uikit::TouchDriver::Press(cell->Find("ItemSlot"));
  from = seen.size();
  Confirm();
  ASSERT_TRUE(SeenSince(from, 1273));
  EXPECT_EQ(dev.Account(kAccount)->shop.zodiacBuys, (std::vector<int32_t>{40004}));
  ExpectBought(slot, testkit::kDevStars, before);
  EXPECT_TRUE(qvui::Shown(cell, "SellNull"));
  EXPECT_EQ(Text(cell, "AmountLabel"), "0");
  // The neighbouring cell must stay unsold: the purchase marks the pressed cell and not the page.
  EXPECT_FALSE(qvui::Shown(Z()->m_pages.m_itemList.at(2).Get(), "SellNull"));

  // A price not held is refused: nothing is taken, given or marked.
  dev.EditAccount(kAccount, [](testkit::DevAccount& a) {
    // Applying minus the held count leaves exactly zero stars, whatever the refresh and the
    // purchase above have cost.
    a.game.Apply(testkit::DevItem(testkit::kDevStars, -a.game.Count(testkit::kDevStars)));
  });
  engine::GameObject* dear = Z()->m_pages.m_itemList.at(2).Get();
  const Holdings short_ = Held(testkit::kDevStars, dev.Account(kAccount)->shop.zodiacGoods.at(2).itemId);
  uikit::TouchDriver::Press(dear->Find("ItemSlot"));
  from = seen.size();
  Confirm();
  // A refused purchase is answered with 1273 as well, so the reply alone proves nothing; the popup
  // and the unchanged account do. The purchase list still holds just the first item.
  ASSERT_TRUE(SeenSince(from, 1273));
  EXPECT_EQ(Popup(), "Not enough stars.");
  EXPECT_EQ(dev.Account(kAccount)->shop.zodiacBuys, (std::vector<int32_t>{40004}));
  EXPECT_EQ(dev.Account(kAccount)->shop.zodiacGoods.at(2).num, 5);
  EXPECT_EQ(Held(testkit::kDevStars, dev.Account(kAccount)->shop.zodiacGoods.at(2).itemId).item, short_.item);
  EXPECT_FALSE(qvui::Shown(dear, "SellNull"));
}

// All four refreshes of VIP 5 are used, 4 - 4 = 0, so the button names the next level, 5 + 1 = 6,
// instead of a price.
TEST_F(ZodiacShopTest, NoRefreshLeftOffersTheNextVipLevel) {
  LogIn([](testkit::DevAccount& a) { a.shop.zodiacRefreshTimes = 4; });
  SetVip(5);
  ASSERT_NE(QVTwelveStartShopWindow::Create(), nullptr);
  ASSERT_TRUE(Replied(1271));
  EXPECT_EQ(Z()->m_remainRefreshNum, 0);
  uikit::TouchDriver::Press(Z()->m_updateBtn.Get());
  EXPECT_EQ(QueryText(), "Reach VIP 6 for more.");
}

TEST_F(ZodiacShopTest, RenewalTickerAsksAgainOnItsThirdTick) {
  LogIn([](testkit::DevAccount& a) { a.shop.zodiacRemainingTime = 3; });
  ASSERT_NE(QVTwelveStartShopWindow::Create(), nullptr);
  ASSERT_TRUE(Replied(1271));
  // This edit has to come after the first list, which needs the 3 seconds to start the ticker. The
  // renewed list then carries 0, and the ticker does not start a second time.
  dev.EditAccount(kAccount, [](testkit::DevAccount& a) { a.shop.zodiacRemainingTime = 0; });
  // The first tick comes in the next frame, so the third falls 2 s after the list.
  engine::Engine::RunFor(1.9);
  EXPECT_EQ(Sent(1271), 1u);
  const size_t from = seen.size();
  // 1.9 s and 0.2 s make 2.1 s, just past the third tick at 2 s, so the two checks enclose the
  // moment of the request.
  engine::Engine::RunFor(0.2);
  ASSERT_TRUE(SeenSince(from, 1271));
  EXPECT_EQ(Sent(1271), 2u);
  EXPECT_EQ(Z()->m_pages.m_itemList.size(), 16u);
  // A list with no time left brings no renewal.
  engine::Engine::RunFor(5);
  EXPECT_EQ(Sent(1271), 2u);
}

// Opening the zodiac window closes QVShop, so the way to recharge has to work with no shop left
// open.
TEST_F(ZodiacShopTest, OwnWindowLetsTheShopGoFirst) {
  LogIn();
  OpenShop();
  ASSERT_TRUE(QVUISystem::Instance()->IsOpened("QVShop"));
  ASSERT_NE(QVTwelveStartShopWindow::Create(), nullptr);
  EXPECT_FALSE(QVUISystem::Instance()->IsOpened("QVShop"));
  ASSERT_TRUE(Replied(1271));
  // Leading to recharge opens a new shop rather than reaching the old one.
  QVUISystem::Instance()->GoToShopDiamond();
  // Being open is not enough: the new shop counts as ready once its card icons are filled, which
  // the test waits for.
  ASSERT_TRUE(Until([] { return QVShopMgr::Instance() && !QVShopMgr::Instance()->m_DicCardIcon.empty(); }));
  EXPECT_TRUE(QVUISystem::Instance()->IsOpened("QVShop"));
}

// The market's remaining time, the scene table and the current scene id are shared beyond one
// test. A test may change them freely through this fixture, because TearDown puts them back.
class MysticalShopTest : public ItemShopTest {
 protected:
  void TearDown() override {
    QVMysticalShopData::GetInstance()->ResetShopTime();
    // The table is restored only if StandIn replaced it; otherwise saved_ is still null and would
    // wipe the scene table.
    if (standing_) QVConfigTables::Instance().scene = saved_;
    QVSceneDataMgr::SharedInstance()->SetCurrentSceneIdForTests(0);
    ItemShopTest::TearDown();
  }
  // The player stands in an area of the given type.
  void StandIn(int32_t areaType) {
    // Only the first call saves the table. A second call would otherwise save the altered one, and
    // TearDown would restore that.
    if (!standing_) saved_ = QVConfigTables::Instance().scene;
    standing_ = true;
    // Each call starts from the saved table and works on a copy. The area of an earlier call is
    // therefore not carried along, and no two areas with the id 119000005 pile up when the type
    // changes from 2 to 5.
    auto scene = saved_ ? std::make_shared<LocalDataProto::QVLocalSceneInfo>(*saved_)
                        : std::make_shared<LocalDataProto::QVLocalSceneInfo>();
    auto& area = scene->m_VXAreaInfoList.emplace_back();
    area.m_id = 119000005;
    area.m_areaType = areaType;
    QVConfigTables::Instance().scene = scene;
    QVSceneDataMgr::SharedInstance()->SetCurrentSceneIdForTests(119000005);
  }
  static QVMysticalShopPanel* M() { return QVMysticalShopPanel::GetInstance(); }
  std::shared_ptr<const LocalDataProto::QVLocalSceneInfo> saved_;
  bool standing_ = false;
};

TEST_F(MysticalShopTest, MarketCountsDownAndClosesItselfWithTheCityButton) {
  LogIn();
  QVMysticalShopData::GetInstance()->GetMysticalRemainTime(3725);  // as the market's push (1221) leaves it
  testkit::FakeScreens screens;
  // A reference to the counter, not a copy, so the check at the end of the test sees the hides
  // that happen in between.
  const int& hidden = screens.mysticalButtonHides;
  // Opened without a city screen: the time comes from the market's record.
  ASSERT_NE(QVMysticalShopPanel::Create(), nullptr);
  ASSERT_TRUE(Replied(1222));
  EXPECT_FALSE(M()->isChampionBlack);
  // The count shows from the panel's second frame; the reply may come in its
  // first.
  ASSERT_TRUE(testkit::FramesUntil([] { return !M()->m_remainCloseTimeLabel->text().empty(); }));
  // Whole seconds left when first shown (a frame has passed since the push).
  const int32_t t0 = M()->m_remainCloseTime;
  EXPECT_TRUE(t0 == 3724 || t0 == 3725) << t0;
  // For 3724 this gives 3724 / 3600 = 1 hour, 62 % 60 = 2 minutes and 3724 % 60 = 4 seconds, so
  // all three parts are above zero and a mix-up would show.
  auto split = [](int32_t s) { return fmt::format("Closes in {}h {}m {}s", s / 3600, s / 60 % 60, s % 60); };
  EXPECT_EQ(M()->gameObject()->transform().localPosition.y, -45.0f);
  EXPECT_EQ(M()->LbTitle->text(), "Night market");
  EXPECT_EQ(M()->m_remainCloseTimeLabel->text(), split(t0 - 1));
  engine::Engine::RunFor(1.0);
  EXPECT_EQ(M()->m_remainCloseTimeLabel->text(), split(t0 - 2));
  // 16 goods: 2 pages, 2 dots on a background 100 wide.
  EXPECT_EQ(M()->m_pages.m_pagesNodeList.size(), 2u);
  EXPECT_EQ(M()->m_pages.m_whiteList.size(), 2u);
  EXPECT_EQ(M()->m_whiteBackground->GetComponent<uikit::UISprite>()->width, 100);

  // This outlasts the time that is left, and nothing is pressed: the panel has to close by itself,
  // clear the record and hide the city button exactly once.
  engine::Engine::RunFor(3725);
  EXPECT_EQ(M(), nullptr);
  EXPECT_EQ(QVMysticalShopData::GetInstance()->m_mysticalRemainTime, 0);
  EXPECT_EQ(hidden, 1);
}

TEST_F(MysticalShopTest, PurchasesTakeTheEntryAndTheNextListShowsTheGoods) {
  shop_test::PlayerServices shipped;  // the currencies and the bag the player sees
  struct Case {
    int32_t areaType;
    int32_t list, buy;
    const char* title;
  };
  // The same panel serves both markets; the area type decides the title and which pair of list and
  // purchase messages is used.
  const Case cases[] = {{2, 1222, 1223, "Night market"}, {5, 1225, 1226, "Champions' market"}};
  LogIn([](testkit::DevAccount& a) { a.game.crystal = 500; });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.list);
    StandIn(c.areaType);
    // Without time on record the panel would close itself within two frames, before anything could
    // be bought.
    QVMysticalShopData::GetInstance()->GetMysticalRemainTime(600);
    ASSERT_NE(QVMysticalShopPanel::Create(), nullptr);
    ASSERT_TRUE(Replied(c.list));
    EXPECT_EQ(M()->LbTitle->text(), c.title);
    EXPECT_EQ(M()->isChampionBlack, c.areaType == 5);
    const size_t goods = M()->m_pages.m_itemList.size();
    ASSERT_GE(goods, 8u);
    auto* cell = M()->m_pages.m_itemList.at(1)->GetComponent<QVMysticalItem>();
    // The entry id is read now, because the list that follows the purchase may replace this cell.
    const int32_t entry = cell->m_serdId;
    EXPECT_EQ(cell->gameObject()->Find("IconType")->GetComponent<uikit::UISprite>()->spriteName(), "common_icon_crystal");
    const testkit::DevShopState was = dev.Account(kAccount)->shop;
    const protocol::ShopItem slot = (c.areaType == 5 ? was.championGoods : was.blackGoods).at(1);
    const Holdings before = Held(PaidIn(slot), slot.itemId);
    uikit::TouchDriver::Press(cell->gameObject()->Find("ItemSlot"));
    const size_t from = seen.size();
    Confirm();
    // The wait is for the next list, not for the purchase's own reply, since the sold state is
    // checked on the cells that list brings.
    ASSERT_TRUE(SeenSince(from, c.list));
    EXPECT_EQ(Sent(c.buy), 1u);
    const testkit::DevShopState s = dev.Account(kAccount)->shop;
    EXPECT_EQ(c.areaType == 5 ? s.championBuys : s.blackBuys, (std::vector<int32_t>{entry}));
    ExpectBought(slot, PaidIn(slot), before);
    ASSERT_EQ(M()->m_pages.m_itemList.size(), goods);
    // The cell is looked up again rather than through the earlier pointer, which may belong to the
    // replaced list.
    EXPECT_TRUE(M()->m_pages.m_itemList.at(1)->GetComponent<QVMysticalItem>()->isBuyItem);
    uikit::TouchDriver::Press(M()->m_closeBtn.Get());
    engine::Engine::RunFrame();
    EXPECT_EQ(M(), nullptr);
  }
}

// No push has set a time, so the record is 0. The panel still opens, and it is the countdown that
// closes it, which is why Create succeeds and two frames later the panel is gone.
TEST_F(MysticalShopTest, NoTimeLeftClosesOnTheFirstCountdownFrame) {
  LogIn();
  ASSERT_NE(QVMysticalShopPanel::Create(), nullptr);
  EXPECT_EQ(M()->m_remainCloseTime, 0);
  engine::Engine::RunFrame();
  engine::Engine::RunFrame();
  EXPECT_EQ(M(), nullptr);
}

}  // namespace
