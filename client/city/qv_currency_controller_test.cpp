#include "client/startup/city_test_support.h"

#include "client/core/qv_client_events.h"
#include "client/player/qv_city_stores.h"
#include "client/player/qv_user_data_mgr.h"
#include "client/shop/qv_buy_gold_window.h"

namespace city_test {
namespace {

using Ctx = QVCurrencyController;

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
  static QVCurrencyController* Bar() { return QVCurrencyController::m_self; }
  static int Ap() { return QVPlayer::sharedInstance()->GetAp(); }
};

TEST_F(CurrencyBarTest, PointsComeOnTimeAcrossGapsAndStopAtTheLimit) {
  ASSERT_EQ(QVPlayer::sharedInstance()->GetLv(), 1);
  ASSERT_EQ(QVUserDataMgr::SharedInstance()->GetApRecoverTime(1), 300);
  MakeCity();
  ASSERT_NE(Bar(), nullptr);
  const double reply = Ctx::ApContext().m_lastRealTime;
  EXPECT_EQ(Text(Bar()->m_apLabel), "50/61");
  EXPECT_TRUE(Bar()->isApCountDown());

  // The first point: countTime + 5 s after the reply.
  RunTo(reply + 104.8);
  EXPECT_EQ(Ap(), 50);
  EXPECT_EQ(Text(Bar()->m_apCountDownLabel), "00:00");
  RunTo(reply + 105.2);
  EXPECT_EQ(Ap(), 51);
  EXPECT_EQ(Text(Bar()->m_apLabel), "51/61");
  EXPECT_EQ(Text(Bar()->m_apCountDownLabel), "04:59");

  // 1000 s while the bar is hidden: three points, the next 200 s on.
  const double point = Ctx::ApContext().m_lastRealTime;
  events::Messenger::Broadcast<bool>(QVMacro::CST_HIDE_CURRENCY_PANEL, true);
  RunTo(point + 1000);
  events::Messenger::Broadcast<bool>(QVMacro::CST_HIDE_CURRENCY_PANEL, false);
  engine::Engine::RunFrame();
  EXPECT_EQ(Ap(), 54);
  RunTo(point + 1000 + 199.8);
  EXPECT_EQ(Ap(), 54);
  RunTo(point + 1000 + 200.2);
  EXPECT_EQ(Ap(), 55);

  // Reaching the limit ends the count-down and empties its label.
  QVPlayer::sharedInstance()->SetAp(60);
  RunTo(engine::Time::realtimeSinceStartupAsDouble() + 301);
  EXPECT_EQ(Ap(), 61);
  EXPECT_FALSE(Bar()->isApCountDown());
  EXPECT_EQ(Text(Bar()->m_apCountDownLabel), "");
  RunTo(engine::Time::realtimeSinceStartupAsDouble() + 600);
  EXPECT_EQ(Ap(), 61);
}

TEST_F(CurrencyBarTest, OnePurchasePerConfirmationShowsTheServersPoints) {
  MakeCity();
  ASSERT_TRUE(Tap(Bar()->m_addApBtn.Get()));
  ASSERT_TRUE(FramesUntil([] { return QueryConfirm() && QVQueryWindow::m_self->canClick(); }));
  EXPECT_EQ(QVQueryWindow::m_self->m_content->text(), "Pay 20 crystals for 30 stamina? 3 left today.");
  ASSERT_EQ(uikit::TouchDriver::Press(QueryConfirm()), QueryConfirm());
  // Asked again before the reply is in: the second confirmation sends nothing.
  Bar()->ShowBuyApWindow();
  QVQueryWindow::m_self->CanBeClick();
  uikit::TouchDriver::Press(QueryConfirm());
  ASSERT_TRUE(Replied(7103));
  engine::Engine::RunFor(1);
  EXPECT_EQ(Sent(7103), 1u);
  EXPECT_EQ(Ap(), 80);
  EXPECT_EQ(Text(Bar()->m_apLabel), "80/61");
  EXPECT_FALSE(Bar()->apPurchasePending());
  EXPECT_EQ(QVPlayer::sharedInstance()->GetCrystal(), dev.Account(kAccount)->game.crystal);
}

TEST_F(CurrencyBarTest, OreGainsAnimateLateAndLossesShowAtOnce) {
  MakeCity();
  QVPlayer* p = QVPlayer::sharedInstance();
  p->SetCityOre(100);
  Bar()->UpdateAllCurrency();
  const double t = engine::Time::realtimeSinceStartupAsDouble();
  p->AddCityOre(50);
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
  EXPECT_TRUE(!QVQueryWindow::m_self || !QVQueryWindow::m_self->gameObject()->activeSelf()) << "no priced offer";
  EXPECT_EQ(Sent(1163), 0u);
}

TEST_F(CurrencyBarTest, NoPurchaseLeftOffersRechargeBelowTheTopVip) {
  MakeCity();
  Ctx::ApContext().m_leftBuyTime = 0;
  Bar()->ShowBuyApWindow();
  ASSERT_TRUE(FramesUntil([] { return QueryConfirm() != nullptr; }));
  EXPECT_EQ(QVQueryWindow::m_self->m_content->text(), uikit::Localization::Get("AP_BUY_RECHARGE_TIP"));
  // The honour id changes nothing on the bar.
  const std::string gold = Text(Bar()->m_goldLabel);
  Bar()->UpdateCurrencyById(QVPlayer::kHonorEle, 0);
  EXPECT_EQ(Text(Bar()->m_goldLabel), gold);
}

TEST_F(CurrencyBarTest, ActionPointStateOutlivesBarsUntilTheLoginWindow) {
  MakeCity();
  const Ctx::ActionPowerCntx before = Ctx::ApContext();
  ASSERT_EQ(before.m_maxAp, 61);
  engine::DestroyImmediate(engine::GameObject::FindInScene("CityUIRoot"));
  EXPECT_EQ(QVCurrencyController::m_self, nullptr);
  EXPECT_EQ(Ctx::ApContext().m_leftBuyTime, before.m_leftBuyTime);
  EXPECT_FLOAT_EQ(Ctx::ApContext().m_lastRealTime, before.m_lastRealTime);
  // The fatigue and market countdowns go with the player's data too.
  QVGetTiredData::GetInstance()->SetTiredRemainTime(120);
  QVMysticalShopData::GetInstance()->SetRemainTime(300);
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
