// The newbie privilege pack, the recharge-day gift packs and the discount
// market against the dev server, driven by taps, with the channel scripted.
#include <algorithm>
#include <gtest/gtest.h>

#include "client/startup/offers_test_support.h"
#include "client/activities/qv_every_package_window.h"
#include "client/activities/qv_newbie_privilege_window.h"
#include "client/activities/qv_preferential_market_window.h"
#include "platform/engine/log.h"
#include "platform/uikit/localization.h"
#include "testkit/fake_providers.h"

namespace {

using activities_test::HttpMgr;
using activities_test::OffersTest;
using GO = engine::GameObject;
using uikit::Localization;

// ---- the newbie privilege pack ----

class NewbiePackTest : public OffersTest {
 protected:
  // Read afresh on each call, because the singleton is null until Create() has run; the tests
  // assert on it or create the window before they use it.
  static QVNewbiePrivilegeWindow* Win() { return QVNewbiePrivilegeWindow::Instance(); }
  static GO* Button() { return Win()->m_purhcaseBtn.Get(); }
  static std::string ButtonText() { return Text(Button(), "Label"); }
  // The pack's state as the client holds it: 0 reads BUY, 1 RECEIVE_REWARD and 2 HAD_RECEIVED in
  // the tests below. It dereferences the stored 7162 data, so that must have arrived before the
  // first call.
  static int Stored() { return QVLocalActivityDataMgr::Instance()->GetZqflDisposerInfoSC()->isGetReward; }
};

// Walks one pack through its whole life: two orders that fail, one the channel accepts, the
// server's credit, then the claim. At each stage the button text, the stored state and the request
// counts must move together, since the channel's word alone must not unlock the claim.
TEST_F(NewbiePackTest, TheBuyStaysOfferedUntilTheServersNoticeAndTheClaimEndsIt) {
  sdk::ChannelSdk::Shared().EditScript([](sdk::Script& s) { s.confirmToServer = false; });  // the test confirms
  LogInWithOffers();
  ASSERT_NE(QVLocalActivityDataMgr::Instance()->GetZqflDisposerInfoSC(), nullptr) << "7162 after the login data";
  testkit::FakeScreens screens;
  QVNewbiePrivilegeWindow::Create();
  ASSERT_NE(Win(), nullptr);
  EXPECT_EQ(Win()->m_itemGridCS->childCount(), 2u);
  EXPECT_EQ(ButtonText(), Localization::Get("BUY"));

  // Failure and cancel change nothing; the next tap orders again.
  size_t orders = 0;
  for (sdk::PaymentOutcome outcome : {sdk::PaymentOutcome::Failure, sdk::PaymentOutcome::Cancel}) {
    SCOPED_TRACE(static_cast<int>(outcome));
    // The outcome is scripted before the tap, because the tap is what sends the order that will
    // meet it.
    Pay(outcome);
    ASSERT_TRUE(Tap(Button()));
    // The count proves that a failed attempt leaves the button free to order: one recharge after
    // Failure, two after Cancel.
    ASSERT_TRUE(FramesUntil([&] { return Recharges() == orders + 1; }));
    ++orders;
    // A second of frames gives the outcome time to act on the window, so that the unchanged text
    // below means something.
    engine::Engine::RunFor(1);
    EXPECT_EQ(ButtonText(), Localization::Get("BUY"));
    EXPECT_FALSE(Win()->PaymentAwaitingCredit());
  }
  // The channel's success credits nothing and blocks a second order.
  Pay(sdk::PaymentOutcome::Success);
  ASSERT_TRUE(Tap(Button()));
  // The success only moves the window into waiting for the credit. The text stays BUY and the
  // stored state stays 0 until the server reports.
  ASSERT_TRUE(FramesUntil([] { return Win()->PaymentAwaitingCredit(); }));
  EXPECT_EQ(ButtonText(), Localization::Get("BUY"));
  EXPECT_EQ(Stored(), 0);
  ASSERT_TRUE(DismissPaymentNote());
  ASSERT_TRUE(Tap(Button()));
  engine::Engine::RunFor(1);
  // Three orders in all: Failure, Cancel and Success sent one each. The tap just made, while the
  // credit is awaited, must not make it four.
  EXPECT_EQ(Requests(1801), 3u);

  // A notice for other goods changes nothing.
  protocol::OrderFinishSC other;
  other.orderId = 1;
  other.goodsId = 9999;
  // Pushed while the window waits for its own credit: if it took any 1804 as its own, the wait
  // would end here and a second order would become possible.
  Push(1804, other);
  ASSERT_TRUE(Flush({1804}));
  EXPECT_EQ(ButtonText(), Localization::Get("BUY"));
  EXPECT_TRUE(Win()->PaymentAwaitingCredit());

  const auto ids = dev.Orders(pve_test::kAccount);
  // Failed and cancelled attempts left their orders on the server too, so there are three ids and
  // the last one belongs to the attempt that succeeded.
  ASSERT_EQ(ids.size(), 3u);
  ASSERT_TRUE(dev.CompletePayment(ids.back()));
  EXPECT_FALSE(dev.CompletePayment(ids.back())) << "one credit per order";
  // Both messages are needed before the checks: 1804 is the notice of the finished order and 7162
  // carries the pack's state, which goes from 0 to 1.
  ASSERT_TRUE(Flush({1804, 7162}));
  EXPECT_EQ(ButtonText(), Localization::Get("RECEIVE_REWARD"));
  EXPECT_EQ(Stored(), 1);

  // The same button now claims instead of ordering, so this tap is answered by 7164 and takes the
  // state from 1 to 2.
  ASSERT_TRUE(Tap(Button()));
  ASSERT_TRUE(Replied(7164));
  EXPECT_EQ(ButtonText(), Localization::Get("HAD_RECEIVED"));
  EXPECT_EQ(Stored(), 2);
  EXPECT_FALSE(Usable(Button()));
  // Counted rather than merely found, so that hiding the city's button twice would fail as well.
  EXPECT_EQ(std::count(screens.features.begin(), screens.features.end(), "novice bonus hidden"), 1);
  EXPECT_TRUE(QVLocalActivityDataMgr::Instance()->IsZqflClaimed());
  // Called directly, because the button is no longer usable by a tap. The handler must refuse by
  // itself: it shows the text, and the number of 7164 requests stays at one.
  Win()->PurchaseBtnOnClick();
  EXPECT_EQ(Popup(), Localization::Get("ACTIVITY_TITLE_14"));
  EXPECT_EQ(Requests(7164), 1u);
}

TEST_F(NewbiePackTest, ARefusedClaimShowsTheServersTextAndStaysClaimable) {
  // Starting in state 1 skips the purchase, so only the claim is under test.
  LogInWithOffers([](testkit::DevOffersState& o) { o.newbie.isGetReward = 1; });
  QVNewbiePrivilegeWindow::Create();
  EXPECT_EQ(ButtonText(), Localization::Get("RECEIVE_REWARD"));
  // Must be set before the tap, since it applies to the next 7164 the server answers.
  dev.RefuseNext(7164, "Try again later.");
  ASSERT_TRUE(Tap(Button()));
  ASSERT_TRUE(Replied(7164));
  EXPECT_EQ(Popup(), "Try again later.");
  EXPECT_EQ(ButtonText(), Localization::Get("RECEIVE_REWARD"));
  // The refusal must leave the button usable as well as its text unchanged, or the player could
  // not try again.
  EXPECT_TRUE(Usable(Button()));
}

// A state the table does not name reads "Buy" yet acts as claimed: the tap
// says so and neither orders nor claims.
TEST_F(NewbiePackTest, AnUnknownStateReadsBuyAndActsAsClaimed) {
  LogInWithOffers([](testkit::DevOffersState& o) { o.newbie.isGetReward = 5; });
  QVNewbiePrivilegeWindow::Create();
  ASSERT_NE(Win(), nullptr);
  EXPECT_EQ(ButtonText(), Localization::Get("BUY"));
  ASSERT_TRUE(Tap(Button()));
  EXPECT_EQ(Popup(), Localization::Get("ACTIVITY_TITLE_14"));
  // Lets a second pass, so that a request sent late would still show up in the counts below.
  engine::Engine::RunFor(1);
  EXPECT_EQ(Requests(1801), 0u);
  EXPECT_EQ(Requests(7164), 0u);
  EXPECT_EQ(Stored(), 5);
}

// ---- the recharge-day gift packs ----

class GiftPacksTest : public OffersTest {
 protected:
  static QVEveryPackageWindow* Win() { return QVEveryPackageWindow::Instance(); }
  // Finds a pack by its position in the window, 0 to 2; the names array has no entry outside that
  // range.
  static GO* Pack(int k) {
    static const char* names[] = {"OneDay", "ThreeDay", "FiveDay"};
    return Win()->gameObject()->Find(std::string("Packs/") + names[k]);
  }
  // Adds up the children of the pack's four slots. With one icon per slot a pack of four items
  // gives 4, and drawing the same items twice would give 8, so the total also catches doubled
  // icons.
  static size_t SlotsOf(int k) {
    size_t n = 0;
    for (int i = 0; i < 4; ++i) n += Pack(k)->Find("Slot" + std::to_string(i))->childCount();
    return n;
  }
  // The city's way in: its 7112 reply opens the window with that reply.
  void OpenAsTheCity() {
    // The reply has to be in before OpenFromCity(): the offers part keeps it as the window's last
    // reply, and the window is opened from there.
    HttpMgr::HttpCmdRequest(7112, 0, true);
    ASSERT_TRUE(Replied(7112));
    QVEveryPackageWindow::OpenFromCity();
    ASSERT_NE(Win(), nullptr);
    engine::Engine::RunFor(0.5);
  }
};

// Covers the first drawing, one claim and a second showing. The request count matters throughout:
// the window must use the city's reply first and ask for itself only when it is shown again.
TEST_F(GiftPacksTest, MarkersTotalsAndPacksFollowTheCitysReplyWithoutAskingAgain) {
  LogInWithOffers();
  OpenAsTheCity();
  // The single 7112 is the one OpenAsTheCity() sent.
  EXPECT_EQ(Requests(7112), 1u) << "opened with data: no request at the first showing";
  const auto* bg = Win()->gameObject()->FindDeep("BgTexture")->GetComponent<uikit::UITexture>();
  EXPECT_EQ(std::make_pair(bg->width, bg->height), std::make_pair(560, 360)) << "the background at its picture's size";
  std::vector<std::string> markers;
  // Each marker is reduced to sprite and width, or "-" when hidden, so one comparison checks all
  // seven and a failure prints the whole row.
  for (auto& m : Win()->m_highLightDaySprite)
    markers.push_back(m->gameObject()->activeSelf() ? m->spriteName() + ":" + std::to_string(m->width) : "-");
  // The third and fifth markers are 45 wide and the other visible ones 30, in step with the packs
  // titled three and five. The last two lie past the fifth day and stay hidden.
  EXPECT_EQ(markers, (std::vector<std::string>{"vx_ball_01:30", "vx_ball_01:30", "vx_ball_02:45", "vx_ball_02:30",
                                               "vx_ball_02:45", "-", "-"}));
  EXPECT_EQ(Win()->m_allCharageDes->text(), "Today: 12.5 USD");
  EXPECT_EQ(Text(Pack(1), "Title"), Localization::Format("TITLE_2", "three"));
  EXPECT_EQ(Text(Pack(2), "Title"), Localization::Format("TITLE_2", "five"));
  for (int k = 0; k < 3; ++k) EXPECT_EQ(SlotsOf(k), 4u) << k;
  EXPECT_FALSE(Usable(Pack(0)->Find("GetBtn")));
  EXPECT_TRUE(Usable(Pack(1)->Find("GetBtn")));

  ASSERT_TRUE(Tap(Pack(1)->Find("GetBtn")));
  ASSERT_TRUE(Replied(7113));
  // Read from the server's state rather than the window: it shows that the request named the
  // tapped pack, which went from claimable to 2.
  EXPECT_EQ(ServerOffers().giftPacks.packInfo[1].collectState, 2) << "pack 1 was asked for";
  EXPECT_EQ(Sprite(Pack(1), "GetBtn"), "EveryPk_HadGetGray");
  EXPECT_EQ(Sprite(Pack(1), "GetBtn/Bg"), "CharageGray");
  EXPECT_FALSE(Usable(Pack(1)->Find("GetBtn")));
  EXPECT_EQ(SlotsOf(1), 4u) << "items drawn once";

  // Shown again after a window above it closed: fresh data, once.
  Win()->gameObject()->SetActive(false);
  Win()->gameObject()->SetActive(true);
  ASSERT_TRUE(Replied(7112));
  // One request from the city and one from this second showing.
  EXPECT_EQ(Requests(7112), 2u);
  // The fresh reply redraws the packs, and the old icons must not remain beside the new ones: 4,
  // not 8.
  EXPECT_EQ(SlotsOf(0), 4u);
}

TEST_F(GiftPacksTest, EachPackStateHasItsButtonBackgroundAndUse) {
  LogInWithOffers([](testkit::DevOffersState& o) {
    // Gives packs 0, 1 and 2 the states 0, 1 and 2, so one opening shows every row of the table
    // below.
    for (int k = 0; k < 3; ++k) o.giftPacks.packInfo[static_cast<size_t>(k)].collectState = k;
  });
  OpenAsTheCity();
  struct Row {
    const char* button;
    bool usable;
    const char* background;
  };
  // In the order of the states: not yet claimable, claimable, claimed. The names are compared
  // exactly, and the claimable one is spelled with a capital K, unlike the two grey ones.
  const Row rows[] = {{"EveryPk_GetGray", false, "CharageGray"},
                      {"EveryPK_Get", true, "map_btn1"},
                      {"EveryPk_HadGetGray", false, "CharageGray"}};
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(Sprite(Pack(k), "GetBtn"), rows[k].button);
    EXPECT_EQ(Usable(Pack(k)->Find("GetBtn")), rows[k].usable);
    EXPECT_EQ(Sprite(Pack(k), "GetBtn/Bg"), rows[k].background);
  }
  // The day terms' number words, and none outside one to seven.
  const char* words[] = {"", "one", "two", "three", "four", "five", "six", "seven", ""};
  // Runs from 0 to 8 to take in one value past each end of the range; both must give an empty
  // word.
  for (int n = 0; n <= 8; ++n) EXPECT_EQ(QVEveryPackageWindow::GetChineseNumberWord(n), words[n]) << n;
}

TEST_F(GiftPacksTest, ShortRepliesDrawWhatThereIs) {
  struct Case {
    const char* what;
    std::vector<int32_t> terms;
    size_t packs, items;
    int activeMarkers;
  };
  // The visible markers follow the second day term: 9 is cut to the seven markers there are, 4
  // shows four, and with no second term none is shown. Items and packs are cut separately, to
  // reach slots and packs that must stay empty.
  const Case cases[] = {
      {"a second term past the markers", {3, 9}, 3, 4, 7},
      {"one day term", {3}, 3, 4, 0},
      {"two packs of two items", {2, 4}, 2, 2, 4},
  };
  LogInWithOffers();
  OpenAsTheCity();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The window is closed first, so that the next opening draws from the edited reply and not
    // over what is already there.
    QVUIWindowMgr::CloseWindow(static_cast<int>(QVWindowID::E_WINDOW_ID_EVERYPACKAGE_WINDOW));
    engine::Engine::RunFor(0.5);
    dev.EditAccount(pve_test::kAccount, [&](testkit::DevAccount& acc) {
      auto& g = acc.offers.giftPacks;
      g.dayTerms = c.terms;
      // The edits build on the previous case's state. Growing the list again would add blank
      // packs, so the case that cuts it to two comes last.
      g.packInfo.resize(c.packs);
      for (auto& p : g.packInfo) p.award.resize(c.items);
    });
    OpenAsTheCity();
    int active = 0;
    for (auto& m : Win()->m_highLightDaySprite) active += m->gameObject()->activeSelf() ? 1 : 0;
    EXPECT_EQ(active, c.activeMarkers);
    EXPECT_EQ(SlotsOf(0), c.items);
    // With two packs the third has nothing to draw, so its slots must be empty rather than keep or
    // repeat other items.
    EXPECT_EQ(SlotsOf(2), c.packs > 2 ? c.items : 0u);
  }
}

// The pack list holds more packs than the window shows; a claim answer
// naming one past them changes nothing shown and is logged.
TEST_F(GiftPacksTest, AClaimAnswerForAPackTheWindowDoesNotShowChangesNothing) {
  LogInWithOffers([](testkit::DevOffersState& o) {
    // Packs 3 to 5 are copies of the first one, set to claimable, so a wrongly applied answer
    // would have a real pack to change.
    o.giftPacks.packInfo.resize(6, o.giftPacks.packInfo.front());
    for (size_t k = 3; k < 6; ++k) o.giftPacks.packInfo[k].collectState = 1;
  });
  OpenAsTheCity();
  std::vector<std::string> faces;
  // Remembers the three button sprites before any answer, since the rule is that none of them
  // changes, whatever they are.
  for (int k = 0; k < 3; ++k) faces.push_back(Sprite(Pack(k), "GetBtn"));
  // 5 is the last pack in the list, 3 the first one past the window's three, and -1 lies below the
  // range.
  for (int32_t index : {5, 3, -1}) {
    SCOPED_TRACE(index);
    // A new capture for each index, so every answer has to produce its own error line.
    engine::LogCapture log;
    protocol::DdGiftPackCollectSC done;
    done.index = index;
    Push(7113, done);
    ASSERT_TRUE(Flush({7113}));
    for (int k = 0; k < 3; ++k) EXPECT_EQ(Sprite(Pack(k), "GetBtn"), faces[static_cast<size_t>(k)]) << k;
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "which is not shown")) << log.Dump();
  }
  ASSERT_TRUE(Win()->m_data);
  EXPECT_EQ(Win()->m_data->packInfo.size(), 6u);
  // The data behind the window must stay untouched too: pack 5 exists in the list but must not
  // become claimed (2).
  EXPECT_NE(Win()->m_data->packInfo[5].collectState, 2);
}

// ---- the discount market ----

class MarketTest : public OffersTest {
 protected:
  static QVActivityPreferentialMarketWindow* Win() { return QVActivityPreferentialMarketWindow::Instance(); }
  static GO* Row(size_t p) { return Win()->m_activityItemGoList.at(p).Get(); }
  // A row's button is named after the row's position, so row 2 has "Btns/2".
  static GO* RowButton(size_t p) { return Row(p)->Find("Btns/" + std::to_string(p)); }
  // Copies a sample offer, so that items, prices and the other fields are filled in, and replaces
  // only what the tests vary: kind, goods or goal, total, number left and the all-servers mark.
  static protocol::PackReward Offer(int32_t type, int32_t param, int32_t total, int32_t canBuy, int32_t allServer) {
    protocol::PackReward o = testkit::SampleOffers().market.list[1];
    o.type = type;
    o.param = param;
    o.totalNum = total;
    o.canBuyNum = canBuy;
    o.allServer = allServer;
    return o;
  }
  // The default 90061 seconds are 86400 + 3600 + 60 + 1: one day, one hour, one minute and one
  // second.
  void LogInWithMarket(int32_t remainTime = 90061) {
    LogInWithOffers([&](testkit::DevOffersState& o) {
      // 500 crystals to spend, all spent.
      protocol::PackReward claim = Offer(1, 500, 0, 0, 0);
      // Progress equals the goal of 500 and getReward is 1, which makes this row claimable.
      claim.curProess = 500;
      claim.getReward = 1;
      claim.getRewardNum = 2;
      o.market.list = {Offer(2, 1000, 10, 3, 1), Offer(2, 1000, 99, 3, 1), Offer(2, 1001, 10, 3, 0),
                       Offer(3, 0, 0, 0, 1), claim};
      o.market.remainTime = remainTime;
    });
    // The window does not exist yet at this point: the offers part's route stored the data, and
    // the window draws from it when created.
    ASSERT_NE(QVActivityPreferentialMarketWindow::m_activityData, nullptr) << "stored from the login's 7144";
    QVActivityPreferentialMarketWindow::Create();
    ASSERT_NE(Win(), nullptr);
    // Opening is followed by another 7144. Waiting for it keeps a late redraw from replacing rows
    // while a test is using them.
    ASSERT_TRUE(Replied(7144));
  }
};

TEST_F(MarketTest, OffersShowTheirKindLimitsAndStates) {
  LogInWithMarket();
  struct Case {
    size_t p;
    const char* flag;
    const char* button;
    std::string left;
    bool usable;
    const char* finished;
  };
  // Rows 0 and 2 have a total of 10, so their tip gives both numbers, 3 and 10. Row 1 has a total
  // of 99 and gives only the 3 left. Row 3 has none left, so it is marked sold and its button is
  // off.
  const Case cases[] = {
      {0, "preferential_mark_all_servers", "RUSH_BUY", Localization::Format("PREFERENTIAL_MARKET_TIP_04", 3, 10), true, nullptr},
      {1, "preferential_mark_all_servers", "RUSH_BUY", Localization::Format("PREFERENTIAL_MARKET_TIP_03", 3), true, nullptr},
      {2, "preferential_market_single_servers", "RUSH_BUY", Localization::Format("PREFERENTIAL_MARKET_TIP_04", 3, 10), true, nullptr},
      {3, "preferential_mark_all_servers", "RUSH_BUY", Localization::Format("PREFERENTIAL_MARKET_TIP_03", 0), false, "preferential_mark_sold"},
  };
  // Asserted before the loop, since Row() looks rows up by position and throws past the end.
  ASSERT_EQ(Win()->m_activityItemGoList.size(), 5u);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.p);
    GO* row = Row(c.p);
    EXPECT_EQ(Sprite(row, "FlagSprite"), c.flag);
    EXPECT_EQ(Text(RowButton(c.p), "Label"), Localization::Get(c.button));
    EXPECT_EQ(Text(row, "BuyDatas/LeftTimeLabel"), c.left);
    EXPECT_EQ(Usable(RowButton(c.p)), c.usable);
    EXPECT_FALSE(RowButton(c.p)->Find("RedPoint")->activeSelf());
    EXPECT_EQ(row->Find("FinishedSprite")->activeSelf(), c.finished != nullptr);
    if (c.finished) {
      EXPECT_EQ(Sprite(row, "FinishedSprite"), c.finished);
    }
    EXPECT_EQ(row->Find("ItemsPanel/Grid")->childCount(), 2u);
  }
  // The claim offer: red point, tip with its second line; claimed by the server's new push.
  GO* claim = Row(4);
  EXPECT_TRUE(RowButton(4)->Find("RedPoint")->activeSelf());
  EXPECT_EQ(Text(claim, "OtherDatas/TipLabel"), Localization::Format("PREFERENTIAL_MARKET_TIP_02", 500, 500) + "\n" +
                                                   Localization::Format("PREFERENTIAL_MARKET_TIP_05", 2));
  ASSERT_TRUE(Tap(RowButton(4)));
  ASSERT_TRUE(Replied(7145));
  // The 7145 answer does not end the wait: the row changes with the market data pushed after it,
  // so frames run until the mark appears.
  ASSERT_TRUE(FramesUntil([&] { return Row(4)->Find("FinishedSprite")->activeSelf(); }));
  EXPECT_EQ(Sprite(Row(4), "FinishedSprite"), "preferential_mark_received");
  EXPECT_FALSE(Usable(RowButton(4)));
  EXPECT_EQ(Row(4)->Find("ItemsPanel/Grid")->childCount(), 2u) << "one icon per item after a redraw";
}

// One offer of each kind, with the purchasable kinds in both limit variants, plus a type the
// window does not know. The expected texts are written out instead of looked up, so a wrong
// localization key fails here.
TEST_F(MarketTest, EachOfferTypeHasItsTitleMarkBackgroundPricesAndButton) {
  LogInWithOffers([&](testkit::DevOffersState& o) {
    auto priced = [](protocol::PackReward r) {
      r.originalPrice = 60;
      r.currentprice = 30;
      return r;
    };
    // The claim rows' goals, and their progress: a negative one from the
    // server, and 250 recharged of 600.
    auto progress = [](protocol::PackReward r, int32_t done) {
      r.curProess = done;
      return r;
    };
    // Types 1 and 4 are claim offers with a goal and a progress, 2 and 3 are sold for money and
    // for crystals, and 9 is unknown. All carry prices, so a claim row that showed them would be
    // caught.
    o.market.list = {priced(progress(Offer(1, 100, 0, 0, 0), -5)), priced(Offer(2, 1000, 10, 3, 1)),
                     priced(Offer(2, 1000, 10, 3, 0)),             priced(Offer(3, 0, 10, 3, 1)),
                     priced(Offer(3, 0, 10, 3, 0)),                priced(progress(Offer(4, 600, 0, 0, 0), 250)),
                     priced(Offer(9, 0, 10, 3, 0))};
  });
  QVActivityPreferentialMarketWindow::Create();
  ASSERT_NE(Win(), nullptr);
  ASSERT_TRUE(Replied(7144));
  struct Look {
    const char* title;
    const char* flag;  // nullptr: no limit mark
    const char* background;
    const char* oldPrice;  // nullptr: a claim offer, no prices
    const char* newPrice;
    const char* button;
  };
  const Look rows[] = {
      {"Spending reward", nullptr, "preferential_item_bg_green", nullptr, nullptr, "Collect"},
      {"Money offer", "preferential_mark_all_servers", "preferential_item_bg_purple", "Was $60", "Now $30", "Grab it"},
      {"Money offer", "preferential_market_single_servers", "preferential_item_bg_purple", "Was $60", "Now $30", "Grab it"},
      {"Crystal offer", "preferential_mark_all_servers", "preferential_item_bg_rose", "Was 60 crystals",
       "Now 30 crystals", "Grab it"},
      {"Crystal offer", "preferential_market_single_servers", "preferential_item_bg_rose", "Was 60 crystals",
       "Now 30 crystals", "Grab it"},
      {"Recharge reward", nullptr, "preferential_item_bg_blue", nullptr, nullptr, "Collect"},
  };
  ASSERT_EQ(Win()->m_activityItemGoList.size(), 7u);
  // The table has six entries for seven rows; the unknown type in row 6 is checked after the loop.
  for (size_t p = 0; p < std::size(rows); ++p) {
    SCOPED_TRACE(p);
    const Look& r = rows[p];
    GO* row = Row(p);
    EXPECT_EQ(Text(row, "TitleLabel"), r.title);
    EXPECT_EQ(row->Find("FlagSprite")->activeSelf(), r.flag != nullptr);
    if (r.flag) {
      EXPECT_EQ(Sprite(row, "FlagSprite"), r.flag);
    }
    const std::string bg = row->Find("Texture")->GetComponent<uikit::UITexture>()->mainTexture;
    // Only the end is compared, as the texture's name may have a path in front.
    EXPECT_TRUE(bg.ends_with(r.background)) << bg;
    // A row shows either its prices or its progress tip, so exactly one of the two blocks is
    // active.
    EXPECT_EQ(row->Find("BuyDatas")->activeSelf(), r.oldPrice != nullptr);
    EXPECT_EQ(row->Find("OtherDatas")->activeSelf(), r.oldPrice == nullptr);
    if (r.oldPrice) {
      EXPECT_EQ(Text(row, "BuyDatas/OldPriceLabel"), r.oldPrice);
      EXPECT_EQ(Text(row, "BuyDatas/NowPriceLabel"), r.newPrice);
    }
    EXPECT_EQ(Text(RowButton(p), "Label"), r.button);
  }
  // The server's -5 is shown as 0, while 250 of 600 passes through unchanged.
  EXPECT_EQ(Text(Row(0), "OtherDatas/TipLabel"), "Spent 0/100 crystals");
  EXPECT_EQ(Text(Row(5), "OtherDatas/TipLabel"), "Recharged 250/600");
  // An offer of an unknown type has no title and no limit mark, and cannot be used.
  EXPECT_EQ(Text(Row(6), "TitleLabel"), "");
  EXPECT_FALSE(Row(6)->Find("FlagSprite")->activeSelf());
  EXPECT_FALSE(Usable(RowButton(6)));
}

TEST_F(MarketTest, AMoneyBuyOrdersTheOffersGoodsOnceUntilTheServerCreditsIt) {
  sdk::ChannelSdk::Shared().EditScript([](sdk::Script& s) { s.confirmToServer = false; });  // the test confirms
  LogInWithMarket();
  Pay(sdk::PaymentOutcome::Success);
  ASSERT_TRUE(Tap(RowButton(2)));
  ASSERT_TRUE(FramesUntil([] { return Win()->PaymentAwaitingCredit(); }));
  // Row 2 was built with the parameter 1001, and that is the goods id the order must carry.
  EXPECT_EQ(Win()->m_lastOrder.goodsId, 1001);
  EXPECT_EQ(Win()->m_lastOrder.price, 6000) << "the shown 60, in the smallest unit";
  EXPECT_EQ(Win()->m_lastOrder.name, "");
  // Compared as one string, so the order of the keys and the quotes around the numbers are part of
  // what is checked.
  EXPECT_EQ(Win()->m_lastOrder.ext, R"({"flag":"thsc","index":"2","activityId":"2","activityType":"2"})");
  ASSERT_TRUE(DismissPaymentNote());
  // Another offer is tapped on purpose: the wait for a credit blocks the whole window, not just
  // the row that was bought.
  ASSERT_TRUE(Tap(RowButton(0)));
  engine::Engine::RunFor(1);
  EXPECT_EQ(Requests(1801), 1u) << "no second order before the credit";
  const auto ids = dev.Orders(pve_test::kAccount);
  ASSERT_EQ(ids.size(), 1u);
  ASSERT_TRUE(dev.CompletePayment(ids[0]));
  ASSERT_TRUE(Flush({1804, 7144}));
  EXPECT_FALSE(Win()->PaymentAwaitingCredit());
  // The credit takes one from both numbers, so 3 of 10 becomes 2 of 9.
  EXPECT_EQ(Text(Row(2), "BuyDatas/LeftTimeLabel"), Localization::Format("PREFERENTIAL_MARKET_TIP_04", 2, 9));
}

TEST_F(MarketTest, TheCountDownEndsTheMarketsActions) {
  LogInWithMarket();
  // Set directly, so that the time already spent since login does not matter; 90061 gives 1 for
  // each of the four parts.
  Win()->SetCountDownLabel(90061);
  EXPECT_EQ(Win()->m_countDownLabel->text(), Localization::Format("ACTIVITY_LEFT_TIME_1", 1, 1, 1, 1));
  const int left = static_cast<int>(Win()->m_activityLeftTime);
  engine::Engine::RunFor(1);
  EXPECT_EQ(static_cast<int>(Win()->m_activityLeftTime), left - 1) << "one second a second";

  Win()->CloseWindow();
  engine::Engine::RunFor(0.5);
  dev.EditAccount(pve_test::kAccount, [](testkit::DevAccount& acc) { acc.offers.market.remainTime = 2; });
  // Refreshes the stored market data before the window is created, so that it opens with 2 seconds
  // left instead of the old time.
  HttpMgr::HttpCmdRequest(7144, 0, false);
  ASSERT_TRUE(Replied(7144));
  QVActivityPreferentialMarketWindow::Create();
  ASSERT_TRUE(Replied(7144));
  // Three seconds run past the 2 that were left, so the label must have changed to the end text.
  engine::Engine::RunFor(3);
  EXPECT_EQ(Win()->m_countDownLabel->text(), Localization::Get("ACTIVITY_TITLE_330"));
  // Every action only answers with the end text.
  Win()->DoMoneyBuy(RowButton(2));
  // The handlers are called directly, so the check does not depend on whether the ended market
  // still lets its buttons be tapped.
  EXPECT_EQ(Popup(), Localization::Get("ACTIVITY_TITLE_330"));
  Win()->DoReceiveReward(RowButton(4));
  EXPECT_EQ(Popup(), Localization::Get("ACTIVITY_TITLE_330"));
  engine::Engine::RunFor(1);
  // A second later neither an order nor a claim has gone out, so the end text replaced the action
  // rather than accompanying it.
  EXPECT_EQ(Requests(1801), 0u);
  EXPECT_EQ(Requests(7145), 0u);
}

}  // namespace
