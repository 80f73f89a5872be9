// The shop window against the dev server: crystal goods paid through the
// channel stand-in and credited only by the server, month cards, and the VIP
// privilege pages with their level rewards.
#include "client/core/qv_server_time.h"
#include "client/net/qv_statistics_sdk.h"
#include "client/protocol/codec.h"
#include "client/shop/qv_shop_data.h"
#include "client/shop/qv_shop_subdate.h"
#include "client/shop/shop_test_support.h"
#include "client/ui/qv_widget_paths.h"
#include "testkit/fake_providers.h"
#include "platform/engine/camera.h"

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
  // Here the test plays the channel's confirmation to the server.
  sdk::ChannelSdk::Shared().EditScript([](sdk::Script& s) { s.confirmToServer = false; });
  LogIn();
  OpenShop();
  auto toGo = [](int crystals) {
    return uikit::Localization::Get("SHOP_TITLE_12") + std::to_string(crystals) + uikit::Localization::Get("SHOP_DIAMOND");
  };
  // VIP 0: the sixty crystals of VIP 1 to go.
  ASSERT_TRUE(Until([&] { return Text(Shop(), "Vip/NextVip") == toGo(60); })) << Text(Shop(), "Vip/NextVip");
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
  // Sixty crystals bought reach VIP 1 by the VIP level table, 300 short of VIP 2.
  ASSERT_TRUE(Until([&] { return Text(Shop(), "Vip/VipLv/Name") == "1"; }));
  EXPECT_EQ(Text(Shop(), "Vip/NextVip"), toGo(300));
  EXPECT_EQ(Sent(7401), vipAsked + 1);
  EXPECT_GE(Sent(6506), 1u);
  EXPECT_EQ(dev.Account(kAccount)->game.crystal, 220);
}

// Every crystal tier the goods list marks brings its crystals twice at its
// own first purchase and once after; the crystals bought (not the extra)
// move the VIP level and the crystals to the next by the VIP level table.
TEST_F(ShopWindow, EachCrystalTierDoublesOnlyItsOwnFirstPurchase) {
  sdk::ChannelSdk::Shared().EditScript([](sdk::Script& s) { s.confirmToServer = false; });  // the test confirms
  LogIn();
  OpenShop();
  auto toGo = [](int crystals) {
    return uikit::Localization::Get("SHOP_TITLE_12") + std::to_string(crystals) + uikit::Localization::Get("SHOP_DIAMOND");
  };
  engine::GameObject* button = CardButton(1);  // goods 3002, 3000 cents, 300 crystals
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(Text(button, "Name"), "$30");
  struct Buy {
    bool twoBefore;
    const char* arrived;
    const char* vipLv;
    int toNext;
  };
  // 300 bought: VIP 1, 60 short of the 360 of VIP 2; 600 bought: VIP 2, 360 short of VIP 3.
  for (const Buy& b : {Buy{true, "600 crystals have arrived.", "1", 60}, Buy{false, "300 crystals have arrived.", "2", 360}}) {
    SCOPED_TRACE(b.arrived);
    ASSERT_TRUE(Until([] { return HttpMgr::m_self->PendingCount() == 0; }));
    EXPECT_EQ(button->FindChild("Two")->activeSelf(), b.twoBefore);
    // The note of the extra shows only while it is offered.
    EXPECT_EQ(Text(button, "Name1").find("SHOP_TITLE_14") != std::string::npos, b.twoBefore) << Text(button, "Name1");
    EXPECT_FALSE(button->parent()->Find("Explanation/Name")->activeSelf());
    const size_t before = Recharges();
    uikit::TouchDriver::Press(button);
    ASSERT_TRUE(Until([&] { return Recharges() == before + 1; }));
    ASSERT_TRUE(Until([] { return HttpMgr::m_self->PendingCount() == 0; }));
    ASSERT_TRUE(dev.CompletePayment(dev.Orders(kAccount).back()));
    ASSERT_TRUE(Poke());
    ASSERT_TRUE(Until([&] { return QueryText() == b.arrived; })) << QueryText();
    EXPECT_FALSE(button->FindChild("Two")->activeSelf());
    ASSERT_TRUE(Until([&] { return Text(Shop(), "Vip/VipLv/Name") == b.vipLv; }));
    EXPECT_EQ(Text(Shop(), "Vip/NextVip"), toGo(b.toNext));
    ASSERT_TRUE(Until([] { return QVQueryWindow::m_self->m_canClick; }));
    engine::GameObject* ok = QVQueryWindow::m_self->m_oneBtnGo.Get();
    if (!ok || !ok->activeInHierarchy()) ok = QVQueryWindow::m_self->m_twoBtnRightGo.Get();
    ASSERT_EQ(uikit::TouchDriver::Press(ok), ok);
    ASSERT_TRUE(Until([] { return QueryText().empty(); }));
  }
  EXPECT_TRUE(CardButton(0)->FindChild("Two")->activeSelf()) << "the first tier's own extra is still offered";
}

// The channel tells the game server of the order it took; until the
// server's notice comes, the player reads that the purchase is on its way.
TEST_F(ShopWindow, APaidOrderShowsANoteUntilTheServersNoticeCreditsIt) {
  shop_test::PlayerServices shipped;
  LogIn();
  OpenShop();
  const int32_t crystals = QVPlayer::sharedInstance()->GetCrystal();
  // The waiting window goes with the last reply of the opening.
  ASSERT_TRUE(Until([] { return HttpMgr::m_self->PendingCount() == 0; }));
  engine::Engine::RunFor(0.5);
  engine::GameObject* took = uikit::Press(CardButton(0));  // goods 3001: 60 crystals, doubled on the first purchase
  ASSERT_EQ(took, CardButton(0)) << (took ? took->root()->name() : std::string("none"));
  ASSERT_TRUE(Until([] { return !QueryText().empty(); }));
  EXPECT_EQ(QueryText(), "Payment made; it arrives once the server confirms it.");
  EXPECT_EQ(QVPlayer::sharedInstance()->GetCrystal(), crystals) << "the channel's word credits nothing";
  EXPECT_FALSE(Saw(7101));

  ASSERT_TRUE(Poke());  // the next reply brings the server's notice
  EXPECT_EQ(QueryText(), "120 crystals have arrived.");
  EXPECT_EQ(QVPlayer::sharedInstance()->GetCrystal(), crystals + 120);
  EXPECT_EQ(dev.Account(kAccount)->game.crystal, 220);
  EXPECT_FALSE(dev.CompletePayment(dev.Orders(kAccount).front())) << "one credit per order";
  ASSERT_TRUE(Poke());
  EXPECT_EQ(QVPlayer::sharedInstance()->GetCrystal(), crystals + 120);
}

// The statistics service sees the payment start with the order and end with
// the crystals the server's notice brought; the channel is told of them too.
TEST_F(ShopWindow, TheServersNoticeEndsThePaymentTheStatisticsSawStart) {
  struct Undo {
    ~Undo() { QVStatisticsSdk::Reset(); }
  } undo;
  std::vector<std::pair<std::string, QVStatisticsSdk::Values>> posted;
  QVStatisticsSdk::SetTransportForTests(
      [&posted](const std::string& action, const QVStatisticsSdk::Values& values, const QVStatisticsSdk::CallBack& cb) {
        posted.emplace_back(action, values);
        if (action == "paystart" && cb) cb({{"payId", "9"}});
      });
  QVStatisticsSdk::id = 5;  // the statistics login of this session
  shop_test::PlayerServices shipped;
  LogIn();
  OpenShop();
  ASSERT_TRUE(Until([] { return HttpMgr::m_self->PendingCount() == 0; }));
  engine::Engine::RunFor(0.5);
  const size_t told = sdk::ChannelSdk::Shared().CountCalls("OnPurchaseSucc");
  ASSERT_EQ(uikit::Press(CardButton(0)), CardButton(0));
  ASSERT_TRUE(Until([] { return !QueryText().empty(); }));
  EXPECT_EQ(QVStatisticsSdk::payId, 9);
  ASSERT_TRUE(Poke());
  EXPECT_EQ(QueryText(), "120 crystals have arrived.");
  auto finish = std::find_if(posted.begin(), posted.end(), [](const auto& p) { return p.first == "payfinish"; });
  ASSERT_NE(finish, posted.end());
  EXPECT_EQ(finish->second, (QVStatisticsSdk::Values{{"payId", int64_t{9}}, {"result", 1}, {"ext", std::string("获得水晶:120")}}));
  EXPECT_EQ(QVStatisticsSdk::payId, 0);
  EXPECT_EQ(sdk::ChannelSdk::Shared().CountCalls("OnPurchaseSucc"), told + 1);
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
  // Only the orders matter here: each payment page is closed unpaid.
  sdk::ChannelSdk::Shared().EditScript([](sdk::Script& s) { s.payment = sdk::PaymentOutcome::Cancel; });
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

// The mall data names the goods each month-card button buys; a mall without
// card pages keeps the last ones.
TEST_F(ShopWindow, TheMallsCardPagesNameTheMonthCardGoods) {
  const int saved[] = {QVShopMgr::m_normalMonthCardId, QVShopMgr::m_vipMonthCardId, QVShopMgr::m_lifeMonthCardId};
  LogIn();
  auto deliver = [](const protocol::MallInfoSC& mall) {
    QVNetworkProtocol::QVProtocol::RspMsgCntx rsp;
    rsp.msgType = QVNetworkProtocol::ProtocolId::E_RECHARGE_SHOPDATE_MSG_7100;
    rsp.cmd = protocol::Encode(mall);
    HttpMgr::RaiseReply(rsp);
  };
  protocol::MallInfoSC mall;
  for (auto [id, card] : {std::pair{501, 2}, std::pair{502, 0}, std::pair{503, 3}, std::pair{504, 1}}) {
    auto& page = mall.pageList.emplace_back();
    page.mallGoodsId = id;
    page.isMonthCard = card;
  }
  deliver(mall);
  EXPECT_EQ(QVShopMgr::m_vipMonthCardId, 501);
  EXPECT_EQ(QVShopMgr::m_lifeMonthCardId, 503);
  EXPECT_EQ(QVShopMgr::m_normalMonthCardId, 504);
  deliver(protocol::MallInfoSC{});
  EXPECT_EQ(QVShopMgr::m_vipMonthCardId, 501);
  QVShopMgr::m_normalMonthCardId = saved[0];
  QVShopMgr::m_vipMonthCardId = saved[1];
  QVShopMgr::m_lifeMonthCardId = saved[2];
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
  testkit::FakeScreens screens;  // the ongoing activities' marks
  engine::GameObject* mark = engine::GameObject::Create("ActivityRedTip");
  screens.activityRedMarks[QVShopMgr::kVipRewardRedKey] = mark;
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
  // His own page stands where the strip shows its pages, and the strip's
  // region has not moved off the panel with the pages before it.
  engine::GameObject* strip = panel->FindChild("QVScrollViewHorizontal");
  const float scale = panel->transform().lossyScale().x;
  const float shown = strip->GetComponent<uikit::UIPanel>()->worldClipBounds().center().x;
  EXPECT_NEAR(shown, panel->transform().position().x - 5 * scale, 0.01f);
  EXPECT_NEAR(strip->Find("Grid/4")->transform().position().x, shown, 0.01f);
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
  EXPECT_EQ(QVShopData::Instance()->vipReward()[5].state, 1);
  EXPECT_TRUE(claim->Find("Bg")->activeSelf());
  engine::Engine::RunFrame();
  EXPECT_FALSE(markHandle);
  EXPECT_TRUE(screens.activityRedMarks.empty());
  EXPECT_FALSE(QVUISystem::Instance()->m_isRedActivity_1);

  // Leaving the pages shows the goods page again.
  uikit::TouchDriver::Press(Shop()->Find("Vip/VipPrivilegeButton"));
  EXPECT_FALSE(shop->m_bVipUI);
  EXPECT_EQ(Find("QVShop/QVShopVipTip"), nullptr);
}

// The privilege pages' title names the level on show and the arrows the
// levels beside it; the first page has no left arrow, the last no right one.
TEST_F(ShopWindow, ThePrivilegePagesNameTheLevelShownAndItsNeighbours) {
  uikit::Localization::Set("test", uikit::Localization::Dictionary{{"SHOP_TITLE_4", "perks"}, {"SHOP_TITLE_2", "To VIP "}});
  struct Case {
    int32_t vipLv;
    const char* title;
    const char* left;   // nullptr: hidden
    const char* right;  // nullptr: hidden
  };
  const Case cases[] = {{1, "VIP 1 perks", nullptr, "To VIP 2"},
                        {5, "VIP 5 perks", "To VIP 4", "To VIP 6"},
                        {15, "VIP 15 perks", "To VIP 14", nullptr}};
  LogIn();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.vipLv);
    dev.EditAccount(kAccount, [&](testkit::DevAccount& acc) { acc.vipLv = c.vipLv; });
    OpenShop();
    ASSERT_TRUE(Until([&] { return Text(Shop(), "Vip/VipLv/Name") == std::to_string(c.vipLv); }));
    uikit::TouchDriver::Press(Shop()->Find("Vip/VipPrivilegeButton"));
    engine::Engine::RunFor(0.3);  // the panel scales in
    engine::GameObject* panel = Find("QVShop/QVShopVipTip");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(Text(panel, "Title/ButtonName"), c.title);
    EXPECT_EQ(panel->FindChild("LeftButton")->activeSelf(), c.left != nullptr);
    if (c.left) { EXPECT_EQ(Text(panel, "LeftButton/Name"), c.left); }
    EXPECT_EQ(panel->FindChild("RightButton")->activeSelf(), c.right != nullptr);
    if (c.right) { EXPECT_EQ(Text(panel, "RightButton/Name"), c.right); }
    QVShopMgr::Instance()->CloseUI();
    engine::Engine::RunFrame();
  }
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

// A gift shows only in unbroken order and with purchases left, one row
// under the other; a gift above the player's VIP level cannot be bought.
TEST_F(ShopWindow, VipGiftCardsFollowOrderStockAndLevel) {
  struct Case {
    std::vector<int32_t> orders, left;
    std::vector<std::pair<int, float>> cards;  // order and height of each card shown
  };
  const Case cases[] = {
      {{2, 1}, {2, 2}, {{1, 90}}},
      {{1, 2, 3}, {0, 2, 1}, {{2, 90}, {3, -105}}},
      {{1, 2, 3}, {2, 2, 2}, {{1, 90}, {2, -105}, {3, -300}}},
  };
  LogIn([](testkit::DevAccount& acc) { acc.vipLv = 1; });
  QVUISystem::Instance()->m_isTopGlod = true;
  OpenShop();
  ASSERT_TRUE(Until([] { return Text(Shop(), "Vip/VipLv/Name") == "1"; }));
  QVShopMgr::Instance()->CloseUI();
  engine::Engine::RunFrame();
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.orders) + " left " + ::testing::PrintToString(c.left));
    dev.EditAccount(kAccount, [&](testkit::DevAccount& acc) {
      const auto sample = testkit::DevShopState::SampleVipGifts();
      acc.shop.vipGifts.clear();
      for (size_t i = 0; i < c.orders.size(); ++i) {
        protocol::MallVipGiftModel g = sample.at(static_cast<size_t>(c.orders[i] - 1));
        g.lastBuyTimes = c.left[i];
        acc.shop.vipGifts.push_back(g);
      }
    });
    const size_t from = seen.size();
    HttpMgr::HttpCmdRequest(7100, protocol::MallInfoCS{}, false);
    ASSERT_TRUE(RepliedSince(from, 7100));
    QVUISystem::Instance()->m_isTopGlod = true;
    OpenShop();
    QVShopMgr* shop = QVShopMgr::Instance();
    std::vector<std::pair<int, float>> shown;
    for (const auto& [order, card] : shop->m_DicCardIcon) shown.emplace_back(order, card->transform().localPosition.y);
    EXPECT_EQ(shown, c.cards);
    QVShopMgr::Instance()->CloseUI();
    engine::Engine::RunFrame();
  }
  // At VIP 1 the first gift is for sale and the second (VIP 2) is grey and does nothing.
  QVUISystem::Instance()->m_isTopGlod = true;
  OpenShop();
  QVShopMgr* shop = QVShopMgr::Instance();
  engine::GameObject* open = qvui::At(shop->m_DicCardIcon.at(1).Get(), "Move/NoUnfold");
  engine::GameObject* closed = qvui::At(shop->m_DicCardIcon.at(2).Get(), "Move/NoUnfold");
  ASSERT_NE(open->FindChild("1+120"), nullptr);
  engine::GameObject* grey = closed->FindChild("BuyButton");
  ASSERT_NE(grey, nullptr);
  uikit::TouchDriver::Press(grey);
  engine::Engine::RunFrame();
  EXPECT_EQ(QueryText(), "");
  uikit::TouchDriver::Press(open->FindChild("1+120"));
  engine::Engine::RunFrame();
  EXPECT_NE(QueryText(), "");
}

// Each goods page sits and clips where its frame says, its cards in their
// scale and places.
TEST_F(ShopWindow, EachPageHasItsFrameAndCardPlaces) {
  LogIn([](testkit::DevAccount& acc) {
    acc.vipLv = 3;
    acc.shop.goods.clear();
    for (int32_t page : {2, 3, 5})
      for (int32_t k = 0; k < 2; ++k) {
        protocol::MallPageModel goods;
        goods.mallGoodsId = 3500 + 10 * page + k;
        goods.displayPage = page;
        goods.costCount = 600;
        acc.shop.goods.push_back(goods);
      }
  });
  const float templateScale = engine::Resources::Load("Windows/QVShopSubkey")->transform().localScale.x;
  struct Case {
    const char* page;
    engine::Vector3 at;
    uikit::ClipRegion clip;
    float scale;
    engine::Vector3 first, second;  // the first two cards
  };
  const Case cases[] = {
      {"crystal", {-25, -108, 0}, {0, 0, 904, 500}, 0.9f, {-314, 15, 0}, {-54, 15, 0}},
      {"gold", {-25, -108, 0}, {0, 0, 920, 500}, templateScale, {-324, 15, 0}, {-64, 15, 0}},
      {"vip gifts", {-25, -115, 0}, {0, 0, 920, 390}, 0.9f, {19, 90, 0}, {19, -105, 0}},
      {"month cards", {-20, -108, 0}, {0, 0, 920, 500}, 0.9f, {-324, 15, 0}, {-64, 15, 0}},
  };
  QVUISystem* ui = QVUISystem::Instance();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page);
    const std::string_view page = c.page;
    ui->m_isTopGlod = page == "vip gifts";
    ui->m_isTopMonthCards = page == "month cards";
    OpenShop();
    if (page == "gold") {
      ASSERT_EQ(uikit::TouchDriver::Press(Shop()->Find("Gold Button")), Shop()->Find("Gold Button"));
    }
    QVShopMgr* shop = QVShopMgr::Instance();
    engine::GameObject* view = shop->m_ScrollViewObj.at(0).Get();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->name(), "Scroll View");
    EXPECT_EQ(view->transform().localPosition, c.at);
    EXPECT_EQ(view->GetComponent<uikit::UIPanel>()->baseClipRegion, c.clip);
    EXPECT_EQ(view->GetComponent<uikit::UIPanel>()->depth, 121);
    ASSERT_GE(shop->m_DicCardIcon.size(), 2u);
    auto card = shop->m_DicCardIcon.begin();
    EXPECT_FLOAT_EQ(card->second->transform().localScale.x, c.scale);
    EXPECT_EQ(card->second->transform().localPosition, c.first);
    EXPECT_EQ(std::next(card)->second->transform().localPosition, c.second);
    shop->CloseUI();
    engine::Engine::RunFrame();
  }
}

// Every request entry sends its request with its mode (draws) or type
// (month cards); the VIP entry sends a bare request; others send nothing.
TEST_F(ShopWindow, EachRequestEntrySendsItsRequestAndMode) {
  struct Case {
    int entry;
    int32_t id, mode;  // id 0: nothing is sent
  };
  const Case cases[] = {{1, 7201, 2},  {2, 7202, 2},  {3, 7201, 1},  {4, 7202, 1},  {5, 7301, 2},  {6, 7302, 2},
                        {7, 7301, 1},  {8, 7302, 1},  {9, 7201, 3},  {10, 7201, 4}, {11, 7201, 5}, {12, 7201, 6},
                        {13, 7201, 7}, {14, 7301, 3}, {15, 7401, 0}, {16, 7105, 0}, {17, 7105, 1}, {0, 0, 0},
                        {18, 0, 0}};
  LogIn();
  OpenShop();
  ASSERT_TRUE(Until([] { return HttpMgr::m_self->PendingCount() == 0; }));
  QVShopMgr* shop = QVShopMgr::Instance();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    const size_t before = dev.http().Requests().size();
    shop->SetResp(c.entry);
    ASSERT_TRUE(Until([] { return HttpMgr::m_self->PendingCount() == 0; }));
    const auto requests = dev.http().Requests();
    if (c.id == 0) {
      EXPECT_EQ(requests.size(), before);
      continue;
    }
    ASSERT_EQ(requests.size(), before + 1);
    const testkit::ReceivedRequest& r = requests.back();
    EXPECT_EQ(r.id, c.id);
    int32_t mode = -1;
    switch (c.id) {
      case 7201: { protocol::SummonHeroCS m; ASSERT_TRUE(protocol::Decode(r.body, m)); mode = m.mode; break; }
      case 7202: { protocol::SummonHeroTenCS m; ASSERT_TRUE(protocol::Decode(r.body, m)); mode = m.mode; break; }
      case 7301: { protocol::ItemLotteryCS m; ASSERT_TRUE(protocol::Decode(r.body, m)); mode = m.mode; break; }
      case 7302: { protocol::ItemLotteryTenCS m; ASSERT_TRUE(protocol::Decode(r.body, m)); mode = m.mode; break; }
      case 7105: { protocol::BugMonthCardCS m; ASSERT_TRUE(protocol::Decode(r.body, m)); mode = m.type; break; }
      default: mode = 0;
    }
    EXPECT_EQ(mode, c.mode);
  }
}

TEST_F(ShopWindow, CrystalAndGoldCardsShowTheirEffectSlotsPictures) {
  LogIn([](testkit::DevAccount& acc) {
    acc.shop.goods.clear();
    for (int32_t k = 0; k < 7; ++k) {
      protocol::MallPageModel crystal;
      crystal.mallGoodsId = 3300 + k;
      crystal.displayPage = 2;
      crystal.costCount = 600 + 100 * k;
      protocol::MallPageModel gold = crystal;
      gold.mallGoodsId = 3400 + k;
      gold.displayPage = 3;
      gold.costType = 1;
      acc.shop.goods.push_back(crystal);
      acc.shop.goods.push_back(gold);
    }
  });
  auto* uiCamera = engine::GameObject::FindInScene("UIWindowRoot/Camera")->AddComponent<engine::Camera>();
  uiCamera->orthographic = true;
  uiCamera->orthographicSize = 8;
  OpenShop();
  QVShopMgr* shop = QVShopMgr::Instance();
  const auto slot = [](int k) { return Shop()->Find("TeXiao/TeXiao" + std::to_string(k)); };
  const auto picture = [&](int k, const char* sprite) {
    auto* s = slot(k)->Find(sprite)->GetComponent<uikit::UISprite>();
    return s->gameObject()->activeSelf() ? s->spriteName() : std::string("<hidden>");
  };
  // The card shows what its slot's camera sees.
  const auto showsSlot = [&](int card, int k) {
    auto* texture = shop->m_DicCardIcon.at(card)->Find("Texture")->GetComponent<uikit::UITexture>();
    auto* camera = slot(k)->Find("Camera_1")->GetComponent<engine::Camera>();
    return texture->renderTexture && texture->renderTexture == camera->targetTexture &&
           texture->renderTexture->width == 250 && texture->renderTexture->height == 344;
  };

  const char* crystal[] = {"diamond_1", "diamond_2", "diamond_3", "diamond_4", "diamond_4", "diamond_5", "diamond_5"};
  ASSERT_EQ(shop->m_DicCardIcon.size(), 7u);
  for (int k = 1; k <= 7; ++k) {
    SCOPED_TRACE(k);
    EXPECT_TRUE(slot(k)->activeSelf());
    EXPECT_EQ(picture(k, "Sprite"), crystal[k - 1]);
    EXPECT_TRUE(showsSlot(k, k));
    if (k <= 6) { EXPECT_TRUE(slot(k)->Find("Diamond")->activeSelf()); }
  }
  EXPECT_EQ(picture(5, "Sprite1"), "<hidden>");
  EXPECT_FALSE(slot(8)->activeSelf());
  // Under a UI camera of size 8 the first ten effect cameras frame at 4.4.
  for (int k = 1; k <= 11; ++k)
    EXPECT_FLOAT_EQ(slot(k)->Find("Camera_1")->GetComponent<engine::Camera>()->orthographicSize, k <= 10 ? 4.4f : 5.0f)
        << k;

  engine::GameObject* goldTab = Shop()->Find("Gold Button");
  ASSERT_EQ(uikit::TouchDriver::Press(goldTab), goldTab);
  ASSERT_EQ(shop->m_DicCardIcon.size(), 7u);
  const char* gold[] = {"gold_1", "gold_2", "gold_3", "gold_4"};
  for (int k = 1; k <= 6; ++k) {
    SCOPED_TRACE(k);
    EXPECT_FALSE(slot(k)->Find("Diamond")->activeSelf());
    EXPECT_TRUE(slot(k)->Find("Gold")->activeSelf());
    EXPECT_TRUE(showsSlot(k, k));
    if (k <= 4) { EXPECT_EQ(picture(k, "Sprite"), gold[k - 1]); }
  }
  // Slots 5 and 6 show their gold variants; the seventh card has no slot.
  for (int k : {5, 6}) {
    EXPECT_EQ(picture(k, "Sprite"), "<hidden>");
    EXPECT_NE(picture(k, "Sprite1"), "<hidden>");
  }
  EXPECT_FALSE(shop->m_DicCardIcon.at(7)->Find("Texture")->GetComponent<uikit::UITexture>()->renderTexture);
}

// With the item tables read, so the cards name what their drops hold.
class ShopCards : public shop_test::ItemShopTest {};

// Each gold card brings the gold its title names, the first purchase the
// extra its explanation names as well (a note gone once it is had), for the
// crystals its button names.
TEST_F(ShopCards, EachGoldCardBringsTheGoldItNames) {
  shop_test::PlayerServices shipped;  // the currencies the player sees
  LogIn([](testkit::DevAccount& a) { a.game.crystal = 500; });
  OpenShop();
  // Each tap once the waiting window is gone, as a player's would land.
  const auto tap = [&](engine::GameObject* button) {
    return Until([&] { return uikit::IsReachable(button); }) && uikit::TouchDriver::Press(button) == button;
  };
  ASSERT_TRUE(tap(Shop()->Find("Gold Button")));
  for (int card : {0, 1}) {
    SCOPED_TRACE(card);
    const auto* title =
        QVShopMgr::Instance()->m_DicCardIcon.at(card + 1)->Find("Move/NoUnfold/Title/Num")->GetComponent<uikit::UILabel>();
    const std::string named = title->plainText();
    ASSERT_FALSE(named.empty());
    const int gold = std::stoi(named);  // "2000 Gold"
    const std::string extra = QVShopMgr::Instance()->m_DicCardIcon.at(card + 1)
                                  ->Find("Move/NoUnfold/Explanation/Name")->GetComponent<uikit::UILabel>()->plainText();
    EXPECT_NE(extra.find(std::to_string(gold)), std::string::npos) << extra;
    const std::string price = QVShopMgr::Instance()->m_DicCardIcon.at(card + 1)
                                  ->Find("Move/NoUnfold/BuyButton/Name")->GetComponent<uikit::UILabel>()->plainText();
    for (const int brought : {2 * gold, gold}) {
      // The extra's note shows while the extra is to come, and only then.
      EXPECT_EQ(QVShopMgr::Instance()->m_DicCardIcon.at(card + 1)->Find("Move/NoUnfold/Explanation/Name")->activeSelf(),
                brought == 2 * gold)
          << named;
      const int before = QVPlayer::sharedInstance()->GetGold();
      const int crystals = QVPlayer::sharedInstance()->GetCrystal();
      const size_t from = seen.size();
      ASSERT_TRUE(tap(CardButton(card)));
      ASSERT_TRUE(RepliedSince(from, 7102));
      EXPECT_EQ(QVPlayer::sharedInstance()->GetGold(), before + brought) << named;
      EXPECT_EQ(price, std::to_string(crystals - QVPlayer::sharedInstance()->GetCrystal()) + " crystals") << named;
    }
  }
}

TEST_F(ShopWindow, MonthCardsShowTheirDaysLeftInPlaceOfThePrice) {
  uikit::Localization::Set("test", [] {
    auto d = uikit::Localization::Dictionary{{"MONEY_TYPE_FACTOR", "0.01"},        {"MONEY_SYMBOL", "$"},
                                             {"SHOP_TITLE_15", "{0} days left"},    {"SHOP_TITLE_16", "Last day"},
                                             {"SHOP_TITLE_17", "Yours for good"},   {"SHOP_TITLE_24", "{0} a day"},
                                             {"SHOP_TITLE_12", "Top up "},          {"SHOP_DIAMOND", " crystals more"},
                                             {"QVDRAGONCORRIDOR_TITLE_44", "Highest VIP"}};
    return d;
  }());
  struct Case {
    int monthDay, vipMonthDay;
    const char* shown[3];  // the normal, lifetime and VIP card's buy line
  };
  const Case cases[] = {
      {0, 0, {"$25", "$98", "$49"}},
      {1, 1, {"Last day", "$98", "Last day"}},
      {10, 34, {"10 days left", "$98", "34 days left"}},
      {35, 35, {"$25", "$98", "$49"}},
      {500, 0, {"$25", "$98", "$49"}},
      {501, 0, {"Yours for good", "Yours for good", "$49"}},
  };
  LogIn();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.monthDay) + "/" + std::to_string(c.vipMonthDay));
    QVUISystem* ui = QVUISystem::Instance();
    ui->m_MouthDay = c.monthDay;
    ui->m_VipMouthDay = c.vipMonthDay;
    ui->m_isTopMonthCards = true;
    OpenShop();
    for (int n = 0; n < 3; ++n) {
      engine::GameObject* button = CardButton(n);
      ASSERT_NE(button, nullptr);
      const bool tip = button->FindChild("Tip")->activeSelf();
      EXPECT_NE(tip, button->FindChild("Name")->activeSelf()) << n;
      EXPECT_EQ(Text(button, tip ? "Tip" : "Name"), c.shown[n]) << n;
    }
    QVShopMgr::Instance()->CloseUI();
    engine::Engine::RunFrame();
  }
}

TEST_F(ShopWindow, TheVipHeaderNamesTheCrystalsToTheNextLevelBelowTheTop) {
  uikit::Localization::Set("test", uikit::Localization::Dictionary{{"SHOP_TITLE_12", "Top up "},
                                                                   {"SHOP_DIAMOND", " crystals more"},
                                                                   {"QVDRAGONCORRIDOR_TITLE_44", "Highest VIP"}});
  struct Case {
    int32_t vipLv;
    const char* next;
  };
  // VIP 14 with 278760 crystals bought: 200 short of the 278960 of VIP 15.
  LogIn([](testkit::DevAccount& acc) { acc.shop.crystalsBought = 278760; });
  for (const Case c : {Case{14, "Top up 200 crystals more"}, Case{15, "Highest VIP"}, Case{16, "Highest VIP"}}) {
    SCOPED_TRACE(c.vipLv);
    dev.EditAccount(kAccount, [&](testkit::DevAccount& acc) { acc.vipLv = c.vipLv; });
    OpenShop();  // asks for the VIP info
    ASSERT_TRUE(Until([&] { return Text(Shop(), "Vip/VipLv/Name") == std::to_string(c.vipLv); }));
    EXPECT_EQ(Text(Shop(), "Vip/NextVip"), c.next);
    QVShopMgr::Instance()->CloseUI();
    engine::Engine::RunFrame();
  }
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

// The mall's summon banners and VIP gate, the VIP rewards and the luck
// wheel are kept by the shop's own routes with no shop window open.
TEST_F(ShopWindow, TheMallRewardsAndWheelAreKeptWithNoShopWindowOpen) {
  LogIn([](testkit::DevAccount& a) {
    a.shop.vipOpenLv = 7;
    a.shop.lotteryShows.clear();
    a.shop.lotteryShows.emplace_back().showPicRes = "summon_dusk";
  });
  EXPECT_EQ(Shop(), nullptr);
  QVShopData* kept = QVShopData::Instance();
  EXPECT_EQ(kept->vipOpenLevel(), 7);
  ASSERT_EQ(kept->lotteryShowModel().size(), 1u);
  EXPECT_EQ(kept->lotteryShowModel().at(0).showPicRes, "summon_dusk");

  protocol::VipAwardSC rewards;
  rewards.vipReward.emplace_back().vipId = 4;
  protocol::TurntableInfoSC wheel;
  wheel.countSurplus = 3;
  dev.Push(kAccount, testkit::ScriptFrame::Ok(6303, protocol::Encode(rewards)));
  dev.Push(kAccount, testkit::ScriptFrame::Ok(7120, protocol::Encode(wheel)));
  ASSERT_TRUE(Poke());
  EXPECT_EQ(kept->vipReward().count(4), 1u);
  EXPECT_EQ(kept->turntableInfoSC().countSurplus, 3);
}

}  // namespace
