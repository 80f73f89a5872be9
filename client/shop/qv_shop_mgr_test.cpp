// The shop window against the dev server: crystal goods paid through the
// channel stand-in and credited only by the server, month cards, and the VIP
// privilege pages with their level rewards.
#include "client/core/qv_server_time.h"
#include "client/shop/qv_shop_subdate.h"
#include "client/shop/shop_test_support.h"

namespace {

using shop_test::ShopTest;
using shop_test::HttpMgr;

constexpr int32_t kOrder = 1801;

std::string AsyncRechargeArg(size_t n) {
  auto calls = sdk::ChannelSdk::Shared().CallsTo("AsyncRecharge");
  return n < calls.size() ? std::get<std::string>(calls[n].args.at(0)) : std::string();
}
size_t Recharges() { return sdk::ChannelSdk::Shared().CountCalls("AsyncRecharge"); }

class ShopWindow : public ShopTest {};

TEST_F(ShopWindow, CrystalGoodsAreCreditedOnlyByTheServersNotice) {
  LogIn();
  OpenShop();
  engine::GameObject* button = CardButton(0);  // goods 3001, 600 cents, double on its first purchase
  ASSERT_NE(button, nullptr);
  ASSERT_TRUE(button->FindChild("Two")->activeSelf());
  EXPECT_EQ(Text(button, "Name"), "$6");

  // A double tap places one order.
  uikit::TouchDriver::Press(button);
  uikit::TouchDriver::Press(button);
  ASSERT_TRUE(Until([] { return Recharges() == 1; }));
  EXPECT_EQ(Sent(kOrder), 1u);
  const auto orders = dev.Orders(kAccount);
  ASSERT_EQ(orders.size(), 1u);
  const std::string pay = AsyncRechargeArg(0);
  for (const std::string& part : {std::string("\"3001\""), "\"" + std::to_string(orders[0]) + "\"", std::string("\"600\"")})
    EXPECT_NE(pay.find(part), std::string::npos) << part << " in " << pay;

  // The channel's success alone credits nothing.
  ASSERT_TRUE(Poke());
  EXPECT_FALSE(Saw(7101));
  EXPECT_EQ(dev.Account(kAccount)->game.crystal, 100);
  EXPECT_TRUE(QVUISystem::Instance()->m_ShopShowDate[0].isdouble);

  const size_t vipAsked = Sent(7401);
  ASSERT_TRUE(dev.CompletePayment(orders[0]));
  EXPECT_FALSE(dev.CompletePayment(orders[0]));  // one credit per order
  ASSERT_TRUE(Poke());
  EXPECT_TRUE(Saw(7101));
  EXPECT_EQ(QueryText(), "120 crystals have arrived.");
  EXPECT_FALSE(QVUISystem::Instance()->m_ShopShowDate[0].isdouble);
  EXPECT_FALSE(button->FindChild("Two")->activeSelf());
  ASSERT_TRUE(Until([&] { return Text(Shop(), "Vip/VipLv/Name") == "2"; }));
  EXPECT_EQ(Sent(7401), vipAsked + 1);
  EXPECT_GE(Sent(6506), 1u);
  EXPECT_EQ(dev.Account(kAccount)->game.crystal, 220);
}

TEST_F(ShopWindow, AFailedOrCancelledPaymentCreditsNothing) {
  LogIn();
  OpenShop();
  size_t placed = 0;
  for (sdk::PaymentOutcome outcome : {sdk::PaymentOutcome::Failure, sdk::PaymentOutcome::Cancel}) {
    SCOPED_TRACE(static_cast<int>(outcome));
    sdk::ChannelSdk::Shared().EditScript([outcome](sdk::Script& s) { s.payment = outcome; });
    uikit::TouchDriver::Press(CardButton(1));  // goods 3002
    ASSERT_TRUE(Until([&] { return Recharges() == placed + 1; }));
    ++placed;
    engine::Engine::RunFor(1);
    ASSERT_TRUE(Poke());
    EXPECT_FALSE(Saw(7101));
    EXPECT_EQ(dev.Account(kAccount)->game.crystal, 100);
  }
  EXPECT_EQ(dev.Orders(kAccount).size(), 2u);
}

TEST_F(ShopWindow, MonthCardsOrderWhileNoneRunsWithTheirStoredPrice) {
  struct Case {
    int monthDay, vipMonthDay, card;
    int goodsId;  // 0: refused
    int price;
  };
  const Case cases[] = {
      {10, 0, 0, 0, 0},               // the normal card runs
      {10, 0, 1, 200101025, 9800},    // the lifetime card can be bought beside it
      {600, 0, 0, 0, 0},              // the lifetime card is owned
      {600, 0, 1, 0, 0},
      {600, 0, 2, 10654585, 4900},    // the VIP card whatever the normal one does
      {0, 3, 2, 0, 0},
      {0, 0, 0, 10654583, 2500},
  };
  QVUISystem::Instance()->m_isTopMonthCards = true;
  LogIn();
  OpenShop();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.monthDay) + "/" + std::to_string(c.vipMonthDay) + " card " + std::to_string(c.card));
    QVUISystem::Instance()->m_MouthDay = c.monthDay;
    QVUISystem::Instance()->m_VipMouthDay = c.vipMonthDay;
    const size_t before = Recharges();
    QVPopupWindow::HidePopupWindow();
    uikit::TouchDriver::Press(CardButton(c.card));
    if (c.goodsId == 0) {
      engine::Engine::RunFrame();
      EXPECT_EQ(Popup(), "A card is already running.");
      EXPECT_FALSE(QVAndroidSdkMgr::m_orderPending);
      continue;
    }
    ASSERT_TRUE(Until([&] { return Recharges() == before + 1; }));
    const std::string pay = AsyncRechargeArg(before);
    EXPECT_NE(pay.find("\"" + std::to_string(c.goodsId) + "\""), std::string::npos) << pay;
    EXPECT_NE(pay.find("\"" + std::to_string(c.price) + "\""), std::string::npos) << pay;
  }
}

TEST_F(ShopWindow, VipPagesOpenOnTheOwnLevelAndTheLastClaimTakesTheMarkDown) {
  LogIn([](testkit::DevAccount& acc) {
    acc.vipLv = 5;
    acc.shop.vipRewardState = {{3, 1}, {5, 0}, {6, 0}};
    acc.shop.vipRewardItems[5] = {testkit::DevItem(100000001, 5000)};
  });
  HttpMgr::HttpCmdRequest(6303, 0);
  ASSERT_TRUE(Replied(6303));
  EXPECT_TRUE(QVUISystem::Instance()->m_isRedActivity_1);
  engine::GameObject* mark = engine::GameObject::Create("ActivityRedTip");
  QVShopHooks::RedTips()[QVShopMgr::kVipRewardRedKey] = mark;
  engine::Handle<engine::GameObject> markHandle(mark);

  OpenShop();
  ASSERT_TRUE(Until([] { return Text(Shop(), "Vip/VipLv/Name") == "5"; }));
  uikit::TouchDriver::Press(Shop()->Find("Vip/VipPrivilegeButton"));
  engine::Engine::RunFor(0.3);  // the panel scales in
  QVShopMgr* shop = QVShopMgr::Instance();
  ASSERT_TRUE(shop->m_bVipUI);
  EXPECT_EQ(shop->m_VipPage, 4);
  engine::GameObject* panel = Find("QVShop/QVShopVipTip");
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(panel->FindChild("LeftButton")->activeSelf());
  EXPECT_TRUE(panel->FindChild("RightButton")->activeSelf());
  engine::GameObject* claim = panel->Find("Bg/Get/BuyButton");
  EXPECT_TRUE(claim->Find("Bg1")->activeSelf());
  EXPECT_EQ(shop->m_VIPGetItems.size(), 1u);

  // Level 6 lies above the player's: its claim button is grey and does nothing.
  uikit::TouchDriver::Press(panel->FindChild("RightButton"));
  EXPECT_EQ(shop->m_VipPage, 5);
  EXPECT_TRUE(claim->Find("Bg")->activeSelf());
  uikit::TouchDriver::Press(panel->FindChild("LeftButton"));
  EXPECT_EQ(shop->m_VipPage, 4);

  uikit::TouchDriver::Press(claim);
  uikit::TouchDriver::Press(claim);
  ASSERT_TRUE(Replied(6304));
  EXPECT_EQ(Sent(6304), 1u);
  EXPECT_EQ(dev.Account(kAccount)->shop.vipRewardState[5], 1);
  EXPECT_EQ(QVUIDataMgr::Instance()->m_VipReward[5].state, 1);
  EXPECT_TRUE(claim->Find("Bg")->activeSelf());
  engine::Engine::RunFrame();
  EXPECT_FALSE(markHandle);
  EXPECT_TRUE(QVShopHooks::RedTips().empty());
  EXPECT_FALSE(QVUISystem::Instance()->m_isRedActivity_1);

  // Leaving the pages shows the goods page again.
  uikit::TouchDriver::Press(Shop()->Find("Vip/VipPrivilegeButton"));
  EXPECT_FALSE(shop->m_bVipUI);
  EXPECT_EQ(Find("QVShop/QVShopVipTip"), nullptr);
}

TEST_F(ShopWindow, VipGiftsShowOnlyInUnbrokenOrder) {
  LogIn([](testkit::DevAccount& acc) {
    acc.vipLv = 3;
    auto gifts = testkit::DevShopState::SampleVipGifts();  // orders 1, 2, 3
    std::swap(gifts[1], gifts[2]);                           // 1, 3, 2
    acc.shop.vipGifts = gifts;
  });
  QVUISystem::Instance()->m_isTopGlod = true;
  OpenShop();
  QVShopMgr* shop = QVShopMgr::Instance();
  EXPECT_TRUE(shop->m_DicCardIcon.contains(1));
  EXPECT_TRUE(shop->m_DicCardIcon.contains(2));
  EXPECT_FALSE(shop->m_DicCardIcon.contains(3));
}

TEST_F(ShopWindow, GoodsCardCountdownShowsTheTimeToTheNextFreeUse) {
  constexpr int64_t kNow = 1'800'000'000'000;
  QVServerTime::SetDeviceClock([] { return kNow; });
  QVServerTime::getInstance().offsetTime = 0;
  uikit::Localization::Dictionary d = {{"QVLIGHTTEMPLE_TITLE_20", "Free"}, {"QVLIGHTTEMPLE_TITLE_17", "to free"}};
  uikit::Localization::Set("test", d);
  struct Case {
    int64_t sinceMs;
    int freeCount;
    const char* countdown;
    const char* price;
  };
  const Case cases[] = {{100'000, 1, "00:08:20 to free", "120"},
                        {700'000, 1, "00:00:00 to free", "Free"},
                        {700'000, 0, "00:00:00 to free", "120"}};
  engine::GameObject* card = engine::GameObject::Create("Card");
  auto* sub = card->AddComponent<QVShopSubdate>();
  auto* countdown = engine::GameObject::Create("Time", card)->AddComponent<uikit::UILabel>();
  auto* price = engine::GameObject::Create("Price", card)->AddComponent<uikit::UILabel>();
  sub->SetObj(countdown, 1, price, 1);
  for (const Case& c : cases) {
    MallExpendModel e;
    e.cooldownTime = 600;
    e.prevTime = kNow - c.sinceMs;
    e.freeCount = c.freeCount;
    QVUISystem::Instance()->m_ShopClickDate[2] = e;
    price->set_text("120");
    sub->SetTimeGo(1);
    EXPECT_EQ(countdown->text(), c.countdown);
    EXPECT_EQ(price->text(), c.price);
  }
  // Without the entry the countdown stops instead of reading past the list.
  QVUISystem::Instance()->m_ShopClickDate.clear();
  sub->SetTimeGo(1);
  EXPECT_FALSE(sub->m_TeroTimeGo[1]);
  QVServerTime::SetDeviceClock(nullptr);
}

}  // namespace
