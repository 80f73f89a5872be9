/*
 * Drives the currency bar through a test login, city and server account, and checks its
 * count-down, purchases, ore animation, feature groups and label redraws. The fixture logs in; the
 * tests then build the city with MakeCity, act by taps, broadcasts or direct calls, and move time
 * on with RunTo, RunFor or RunFrame before reading labels, the player's data or the account.
 * Moments are measured from the start of the bar's current wait or from the present real time, not
 * from the start of the test. The action-point state and the player are shared statics, so the
 * order of editing, building and checking matters.
 */
#include "client/startup/city_test_support.h"

#include <functional>
#include <set>

#include "client/core/qv_client_events.h"
#include "client/player/qv_city_stores.h"
#include "client/player/qv_user_data_mgr.h"
#include "client/shop/qv_buy_gold_window.h"

namespace city_test {
namespace {

using Ctx = QVCurrencyController;

// UpdatePlayerData adds itemCount to the amount held instead of replacing it; the redraw test
// counts on this when it expects before + 321.
protocol::ItemMsg Msg(int32_t id, int32_t count) {
  protocol::ItemMsg m;
  m.itemId = id;
  m.itemCount = count;
  return m;
}

// Starting at 50 of 61 leaves eleven points to recover, enough for the gap test to gain five (51,
// then 54, then 55) without touching the limit.
class CurrencyBarTest : public CityTest {
 protected:
  // A level-1 trainer with 50 of 61 points, the next one 100 s away.
  void SetUp() override {
    CityTest::SetUp();
    LogIn([](testkit::DevAccount& acc) {
      acc.level = 1;
      acc.pve.ap = 50;
      acc.pve.maxAp = 61;
      acc.pve.apCountTime = 100;
    });
  }
  // Reads m_self and not GetInstance(), which supplies a bar object of its own when none is alive
  // and would hide that the city failed to make one.
  static QVCurrencyController* Bar() { return QVCurrencyController::m_self; }
  static int Ap() { return QVPlayer::sharedInstance()->GetAp(); }
};

TEST_F(CurrencyBarTest, PointsComeOnTimeAcrossGapsAndStopAtTheLimit) {
  // The times below hold only for level 1 with 300 s a point, so both are asserted before anything
  // is timed.
  ASSERT_EQ(QVPlayer::sharedInstance()->GetLv(), 1);
  ASSERT_EQ(QVUserDataMgr::SharedInstance()->GetApRecoverTime(1), 300);
  MakeCity();
  ASSERT_NE(Bar(), nullptr);
  // The wait began when the server's answer came in, so this moment, and not the start of the
  // test, is the zero for the times below.
  const double reply = Ctx::ApContext().m_lastRealTime;
  EXPECT_EQ(Text(Bar()->m_apLabel), "50/61");
  EXPECT_TRUE(Bar()->isApCountDown());

  // The first point: countTime + 5 s after the reply.
  RunTo(reply + 104.8);
  // The point is due at 100 + 5 = 105 s, and the two checks stand 0.2 s on either side of it. The
  // label drops fractions: 0.2 s left reads 00:00, and just after the point 299.8 s reads 04:59.
  EXPECT_EQ(Ap(), 50);
  EXPECT_EQ(Text(Bar()->m_apCountDownLabel), "00:00");
  RunTo(reply + 105.2);
  EXPECT_EQ(Ap(), 51);
  EXPECT_EQ(Text(Bar()->m_apLabel), "51/61");
  EXPECT_EQ(Text(Bar()->m_apCountDownLabel), "04:59");

  // 1000 s while the bar is hidden: three points, the next 200 s on.
  const double point = Ctx::ApContext().m_lastRealTime;
  events::Messenger::Broadcast<bool>(QVMacro::CST_HIDE_CURRENCY_PANEL, true);
  // 1000 s hold three whole waits of 300 s and 100 s of a fourth, so 51 becomes 54 and the fourth
  // point is due 300 - 100 = 200 s later.
  RunTo(point + 1000);
  events::Messenger::Broadcast<bool>(QVMacro::CST_HIDE_CURRENCY_PANEL, false);
  engine::Engine::RunFrame();
  EXPECT_EQ(Ap(), 54);
  // The pair of checks around 200 s shows that the 100 s already waited are carried over; a wait
  // begun afresh when the bar is shown would end only at 300 s.
  RunTo(point + 1000 + 199.8);
  EXPECT_EQ(Ap(), 54);
  RunTo(point + 1000 + 200.2);
  EXPECT_EQ(Ap(), 55);

  // Reaching the limit ends the count-down and empties its label.
  QVPlayer::sharedInstance()->SetAp(60);
  // 301 s is longer than a whole wait, so the one point missing falls within it however far the
  // running wait has come. The 600 s after that would bring two more points if the limit did not
  // hold.
  RunTo(engine::Time::realtimeSinceStartupAsDouble() + 301);
  EXPECT_EQ(Ap(), 61);
  EXPECT_FALSE(Bar()->isApCountDown());
  EXPECT_EQ(Text(Bar()->m_apCountDownLabel), "");
  RunTo(engine::Time::realtimeSinceStartupAsDouble() + 600);
  EXPECT_EQ(Ap(), 61);
}

// Points recover on the server's clock as on the bar's: a city made again
// (a change of area asks the server afresh) shows the point already counted
// and counts on towards the server's next one.
TEST_F(CurrencyBarTest, TheServerRecoversTheSamePointsSoANewBarKeepsThem) {
  MakeCity();
  const double reply = Ctx::ApContext().m_lastRealTime;
  // The server's clock is moved by hand, in milliseconds, by the same 105.2 s the bar runs. The
  // server's point came at 100 s, so about 295 s of its next 300 remain when the second city asks.
  dev.AdvanceClock(105'200);
  RunTo(reply + 105.2);
  ASSERT_EQ(Ap(), 51);
  engine::Destroy(engine::GameObject::FindInScene("CityUIRoot"));
  // Destroy takes effect with the frame, so one is run before the new city is made; otherwise the
  // old bar could still be there beside the new one.
  engine::Engine::RunFrame();
  MakeCity();
  EXPECT_EQ(Ap(), 51);
  EXPECT_EQ(Text(Bar()->m_apLabel), "51/61");
  EXPECT_EQ(dev.Account(kAccount)->pve.ap, 51);
  // The server's next point is 295 s away; the bar waits that and its 5 s.
  engine::Engine::RunFrame();
  EXPECT_EQ(Text(Bar()->m_apCountDownLabel), "04:59");
}

// A level the action-point table has no row for: the recovery time is not
// known, so the count-down stops with a logged error instead of running on.
TEST_F(CurrencyBarTest, ALevelPastTheActionPointTableStopsTheCountDownAndSaysSo) {
  // The table is copied before it is cut to ten rows, because the loaded one is shared with the
  // other tests.
  auto shortTable = std::make_shared<LocalDataProto::QVLocalUserData>(*QVConfigTables::Instance().userData);
  shortTable->m_apInfoList.resize(10);
  QVUserDataMgr::SharedInstance()->SetLocalData(shortTable);
  QVPlayer::sharedInstance()->SetLv(20);
  engine::LogCapture log;
  MakeCity();
  engine::Engine::RunFor(110);  // past the point the server named
  EXPECT_FALSE(Bar()->isApCountDown());
  EXPECT_EQ(Text(Bar()->m_apCountDownLabel), "");
  EXPECT_TRUE(log.Contains("level 20 has no recovery time")) << log.Dump();
  // The data manager outlives the test, so the full table goes back. The checks above are EXPECTs,
  // which carry on after a failure, and so this line is still reached.
  QVUserDataMgr::SharedInstance()->SetLocalData(QVConfigTables::Instance().userData);
}

TEST_F(CurrencyBarTest, OnePurchasePerConfirmationShowsTheServersPoints) {
  MakeCity();
  ASSERT_TRUE(Tap(Bar()->m_addApBtn.Get()));
  ASSERT_TRUE(FramesUntil([] { return QueryConfirm() && QVQueryWindow::m_self->canClick(); }));
  EXPECT_EQ(QVQueryWindow::m_self->m_content->text(), "Pay 20 crystals for 30 stamina? 2 left today.");  // VIP 0
  ASSERT_EQ(uikit::TouchDriver::Press(QueryConfirm()), QueryConfirm());
  // Asked again before the reply is in: the second confirmation sends nothing.
  Bar()->ShowBuyApWindow();
  // Opens the window to presses at once. Waiting for canClick(), as for the first offer, would run
  // frames in which the reply could arrive and end the pending state under test.
  QVQueryWindow::m_self->CanBeClick();
  uikit::TouchDriver::Press(QueryConfirm());
  ASSERT_TRUE(Replied(7103));
  // The second of running lets the reply reach the label and gives a second request time to show
  // up in the count. Bought points may pass the limit: 50 + 30 = 80 of 61.
  engine::Engine::RunFor(1);
  EXPECT_EQ(Sent(7103), 1u);
  EXPECT_EQ(Ap(), 80);
  EXPECT_EQ(Text(Bar()->m_apLabel), "80/61");
  EXPECT_FALSE(Bar()->apPurchasePending());
  EXPECT_EQ(QVPlayer::sharedInstance()->GetCrystal(), dev.Account(kAccount)->game.crystal);
}

// The purchases a day are the VIP privilege table's allowance for his VIP
// level (8 at VIP 6), less those made.
TEST_F(CurrencyBarTest, StaminaPurchasesADayAreTheVipLevelsAllowance) {
  // The account is edited before the city is made, as the bar's number of purchases left comes
  // from the server's answer.
  dev.EditAccount(kAccount, [](testkit::DevAccount& acc) { acc.vipLv = 6; });
  MakeCity();
  // Each round confirms its offer, so the next one must name one purchase fewer; two rounds leave
  // apBought at 2.
  for (const char* left : {"8 left today.", "7 left today."}) {
    ASSERT_TRUE(Tap(Bar()->m_addApBtn.Get()));
    ASSERT_TRUE(FramesUntil([] { return QueryConfirm() && QVQueryWindow::m_self->canClick(); }));
    EXPECT_EQ(QVQueryWindow::m_self->m_content->text(), std::string("Pay 20 crystals for 30 stamina? ") + left);
    ASSERT_EQ(uikit::TouchDriver::Press(QueryConfirm()), QueryConfirm());
    ASSERT_TRUE(Replied(7103));
    engine::Engine::RunFor(1);
  }
  EXPECT_EQ(dev.Account(kAccount)->city.apBought, 2);
}

TEST_F(CurrencyBarTest, OreGainsAnimateLateAndLossesShowAtOnce) {
  MakeCity();
  QVPlayer* p = QVPlayer::sharedInstance();
  p->SetCityOre(100);
  // Puts 100 on the label directly, so the gain below is animated from a known number.
  Bar()->UpdateAllCurrency();
  const double t = engine::Time::realtimeSinceStartupAsDouble();
  p->AddCityOre(50);
  // The three moments bracket the animation: still the old number at 0.59 s, strictly between 100
  // and 150 at 0.85 s, finished by 1.12 s.
  RunTo(t + 0.59);
  EXPECT_EQ(Text(Bar()->m_oreLabel), "100");
  RunTo(t + 0.85);
  const int mid = std::stoi(Text(Bar()->m_oreLabel));
  EXPECT_GT(mid, 100);
  EXPECT_LT(mid, 150);
  RunTo(t + 1.12);
  EXPECT_EQ(Text(Bar()->m_oreLabel), "150");

  const double u = engine::Time::realtimeSinceStartupAsDouble();
  p->AddCityOre(-30);
  // A gain is still on its way at 0.85 s, so reading the final 150 - 30 = 120 here shows that a
  // loss does not go through the same delay and count.
  RunTo(u + 0.6);
  engine::Engine::RunFrame();
  EXPECT_EQ(Text(Bar()->m_oreLabel), "120");
}

// The sample tables hold no ore prices: the plus says so and sends nothing.
TEST_F(CurrencyBarTest, TheOrePlusWithoutAPriceRowOffersNothing) {
  MakeCity();
  ASSERT_TRUE(Tap(Bar()->m_addOreBtn.Get()));
  engine::Engine::RunFrame();
  EXPECT_EQ(PopupText(), uikit::Localization::Get("FUNCTION_NOTOPEN"));
  // The window may never have been made or may exist hidden; either counts as no offer.
  EXPECT_TRUE(!QVQueryWindow::m_self || !QVQueryWindow::m_self->gameObject()->activeSelf()) << "no priced offer";
  EXPECT_EQ(Sent(1163), 0u);
}

TEST_F(CurrencyBarTest, NoPurchaseLeftOffersRechargeBelowTheTopVip) {
  MakeCity();
  // Written after MakeCity, because the server's answer to the new city fills this state and would
  // replace the zero.
  Ctx::ApContext().m_leftBuyTime = 0;
  Bar()->ShowBuyApWindow();
  ASSERT_TRUE(FramesUntil([] { return QueryConfirm() != nullptr; }));
  EXPECT_EQ(QVQueryWindow::m_self->m_content->text(), uikit::Localization::Get("AP_BUY_RECHARGE_TIP"));
  // The honour id changes nothing on the bar.
  const std::string gold = Text(Bar()->m_goldLabel);
  Bar()->UpdateCurrencyById(QVPlayer::kHonorEle, 0);
  EXPECT_EQ(Text(Bar()->m_goldLabel), gold);
}

// Each feature currency switch, on and off, from a bar with every group shown:
// the groups it hides, and the label it fills when it shows its currency.
TEST_F(CurrencyBarTest, FeatureCurrencySwitchesShowTheirGroupAndNumber) {
  MakeCity();
  QVCurrencyController* bar = Bar();
  QVPlayer* p = QVPlayer::sharedInstance();
  // The amounts all differ, so a label filled from the wrong currency cannot match by chance.
  p->UpdatePlayerData({Msg(QVPlayer::kHonorEle, 11), Msg(QVPlayer::kStarClastic, 12), Msg(QVPlayer::kPvpBook, 13),
                       Msg(QVPlayer::kRealPvpMedal, 14), Msg(QVPlayer::kShinningRoll, 15),
                       Msg(QVPlayer::kSupplication, 16), Msg(QVPlayer::kFriendShip, 17)});
  const std::vector<std::pair<const char*, engine::Handle<engine::GameObject>*>> groups = {
      {"ore", &bar->m_oreBarSet},         {"honour", &bar->m_honorBarSet},   {"star", &bar->m_starClasticBarSet},
      {"friend", &bar->m_friendNumBarset}, {"ticket", &bar->m_pvpBookSet},    {"ap", &bar->m_apSet},
      {"medal", &bar->m_realPvpSet},       {"roll", &bar->m_shinningRollSet}, {"supplication", &bar->m_supplicationSet}};
  // A group missing from the bar fails here by name, before the loop below calls through its
  // handle.
  for (const auto& [name, group] : groups) ASSERT_NE(group->Get(), nullptr) << name;

  // One switch call and its exact outcome. The hidden set must match completely, so a group hidden
  // without being listed fails as well; label and number are null for the calls that switch a
  // currency off.
  struct Case {
    const char* name;
    std::function<void(bool)> show;
    bool on;
    std::set<std::string> hidden;
    engine::Handle<uikit::UILabel>* label;  // filled when shown
    const char* number;
  };
  // Goes through the messenger, so the bar's subscription is tested along with the method behind
  // it. The friendship switch is called on the bar directly.
  auto event = [](QVMacro id) { return [id](bool on) { events::Messenger::Broadcast<bool>(id, on); }; };
  auto friends = [bar](bool on) { bar->ShowFriendNumCurrency(on); };
  const std::vector<Case> cases = {
      {"honour on", event(QVMacro::CST_SHOW_HONOR_CURRENCY), true, {"ore"}, &bar->m_honorLabel, "11"},
      {"honour off", event(QVMacro::CST_SHOW_HONOR_CURRENCY), false, {"honour"}, nullptr, nullptr},
      {"star on", event(QVMacro::CST_SHOW_STAR_CLASTIC_CURRENCY), true, {"ap", "ticket", "medal"},
       &bar->m_starClasticLabel, "12"},
      {"star off", event(QVMacro::CST_SHOW_STAR_CLASTIC_CURRENCY), false, {"ticket", "star", "medal"}, nullptr, nullptr},
      {"ticket on", event(QVMacro::CST_SHOW_PVP_CURRENCY), true, {"ap", "star", "medal"}, &bar->m_pvpBookNumLabel, "13"},
      {"ticket off", event(QVMacro::CST_SHOW_PVP_CURRENCY), false, {"ticket", "star", "medal"}, nullptr, nullptr},
      {"medal on", event(QVMacro::CAST_SHOW_REAL_PVP_SHOP), true, {"ap", "ticket", "star"}, &bar->m_realPvpNumLabel, "14"},
      {"medal off", event(QVMacro::CAST_SHOW_REAL_PVP_SHOP), false, {"ticket", "star", "medal"}, nullptr, nullptr},
      {"roll on", event(QVMacro::SHOW_SHINNING_EXCHANGE), true, {"ap", "ticket", "star"}, &bar->m_shinningRollLabel,
       "15"},
      {"roll off", event(QVMacro::SHOW_SHINNING_EXCHANGE), false, {"ticket", "star", "medal", "roll"}, nullptr, nullptr},
      {"supplication on", event(QVMacro::CAST_SHOW_SUPPLICATION), true, {"ap", "roll"}, &bar->m_supplicationLabel, "16"},
      {"supplication off", event(QVMacro::CAST_SHOW_SUPPLICATION), false, {"supplication"}, nullptr, nullptr},
      {"friendship on", friends, true, {"ore"}, &bar->m_friendNumLabel, "17"},
      {"friendship off", friends, false, {"friend"}, nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Groups hidden by the case before would otherwise be counted for this one. As every group
    // starts active, a group that a switch turns on shows no change here.
    for (const auto& [name, group] : groups) group->Get()->SetActive(true);
    if (c.label) {
      ASSERT_NE(c.label->Get(), nullptr);
      // Blanked so that the number must come from this call and not from the redraw
      // UpdatePlayerData caused earlier.
      c.label->Get()->set_text("");
    }
    c.show(c.on);
    std::set<std::string> hidden;
    for (const auto& [name, group] : groups)
      if (!group->Get()->activeSelf()) hidden.insert(name);
    EXPECT_EQ(hidden, c.hidden);
    if (c.label) {
      EXPECT_EQ(Text(*c.label), c.number);
    }
  }
}

// What each currency change redraws; honour and capacity redraw nothing.
TEST_F(CurrencyBarTest, EachCurrencyChangeRedrawsItsOwnLabel) {
  MakeCity();
  QVCurrencyController* bar = Bar();
  const std::vector<std::pair<int32_t, engine::Handle<uikit::UILabel>*>> rows = {
      {QVPlayer::kGold, &bar->m_goldLabel},
      {QVPlayer::kCrystal, &bar->m_crystalLabel},
      {QVPlayer::kPvpBook, &bar->m_pvpBookNumLabel},
      {QVPlayer::kFriendShip, &bar->m_friendNumLabel},
      {QVPlayer::kRealPvpMedal, &bar->m_realPvpNumLabel},
      {QVPlayer::kStarClastic, &bar->m_starClasticLabel},
      {QVPlayer::kShinningRoll, &bar->m_shinningRollLabel},
      {QVPlayer::kSupplication, &bar->m_supplicationLabel},
      {QVPlayer::kHonorEle, nullptr},
      {QVPlayer::kCharacterCapacity, nullptr},
  };
  // These three labels belong to no row; they are watched to prove that no change in the list
  // redraws them.
  std::vector<engine::Handle<uikit::UILabel>*> labels = {&bar->m_honorLabel, &bar->m_oreLabel, &bar->m_apLabel};
  for (const auto& [id, label] : rows)
    if (label) labels.push_back(label);
  for (const auto& [id, label] : rows) {
    SCOPED_TRACE(id);
    for (auto* l : labels) {
      ASSERT_NE(l->Get(), nullptr);
      // No amount is ever shown as a dash, so a label that still has it was not redrawn.
      l->Get()->set_text("-");
    }
    const int32_t before = QVPlayer::sharedInstance()->GetResource(id);
    QVPlayer::sharedInstance()->UpdatePlayerData({Msg(id, 321)});
    // The handles are compared by address: only the row's own label may change. In the two rows
    // with a null label each one must keep its dash.
    for (auto* l : labels) EXPECT_EQ(Text(*l), l == label ? std::to_string(before + 321) : "-");
  }
}

TEST_F(CurrencyBarTest, ActionPointStateOutlivesBarsUntilTheLoginWindow) {
  MakeCity();
  // ApContext returns a reference to the live state, so a copy by value is needed to compare with
  // later.
  const Ctx::ActionPowerCntx before = Ctx::ApContext();
  ASSERT_EQ(before.m_maxAp, 61);
  // Destroyed without running a frame, so nothing but the bar's own teardown can touch the shared
  // state between the copy and the checks.
  engine::DestroyImmediate(engine::GameObject::FindInScene("CityUIRoot"));
  EXPECT_EQ(QVCurrencyController::m_self, nullptr);
  EXPECT_EQ(Ctx::ApContext().m_leftBuyTime, before.m_leftBuyTime);
  EXPECT_FLOAT_EQ(Ctx::ApContext().m_lastRealTime, before.m_lastRealTime);
  // The fatigue and market countdowns go with the player's data too.
  QVGetTiredData::GetInstance()->SetTiredRemainTime(120);
  QVMysticalShopData::GetInstance()->GetMysticalRemainTime(300);
  // No bar is alive at this point, so the reset cannot depend on one. The state and both
  // countdowns held values beforehand, which makes the zeros below meaningful.
  QVClientEvents::RaiseSessionEnded();
  EXPECT_EQ(QVGetTiredData::GetInstance()->m_tiredRemainTime, 0);
  EXPECT_FLOAT_EQ(QVGetTiredData::GetInstance()->m_lastTime, 0.0f);
  EXPECT_EQ(QVMysticalShopData::GetInstance()->m_mysticalRemainTime, 0);
  EXPECT_EQ(Ctx::ApContext().m_maxAp, 0);
  EXPECT_EQ(Ctx::ApContext().m_leftBuyTime, 0);
  EXPECT_FLOAT_EQ(Ctx::ApContext().m_lastRealTime, 0.0f);
}

}  // namespace
}  // namespace city_test
