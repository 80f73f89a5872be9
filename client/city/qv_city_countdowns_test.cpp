/*
 * Runs the city screen and its timed buttons in a live engine and checks what a player would see
 * after time has passed or a server reply has arrived. The city tests log in first and then build
 * the screen, because its start-up reads the player record and stored red-dot flags. After that
 * they advance the engine and read the widgets, with tolerances where the clock itself is
 * measured.
 */
#include "client/startup/city_test_support.h"

#include "client/city/qv_city_reward_btn.h"
#include "client/city/qv_ui_button_fold.h"
#include "client/ui/qv_set_red_point.h"
#include "testkit/dev_city.h"

namespace city_test {
namespace {

using CityCountdownTest = CityTest;

// Turning on must end at 315 degrees, an eighth of a turn backwards from 0, and turning off must
// come back to 0.
TEST_F(CityCountdownTest, FoldToggleTurnsInASixthOfASecondEachWay) {
  engine::GameObject* go = engine::GameObject::Create("FoldToggle");
  auto* fold = go->AddComponent<QVUIButtonFold>();
  engine::Engine::RunFrame();
  for (bool on : {true, false}) {
    const double start = engine::Time::realtimeSinceStartupAsDouble();
    fold->OnClick();
    engine::Engine::RunUntil([fold] { return !fold->turning(); }, 1);
    const double took = engine::Time::realtimeSinceStartupAsDouble() - start;
    EXPECT_NEAR(took, 1.0 / 6, 0.05) << on;
    const float z = go->transform().localEulerAngles().z;
    // Adding 360 before the modulo folds a reading of -45 into 315 and one of 360 into 0, so
    // either way of reporting the angle passes.
    EXPECT_NEAR(std::fmod(z + 360.0f, 360.0f), on ? 315.0f : 0.0f, 0.01f) << on;
  }
}

TEST_F(CityCountdownTest, RewardCountdownKeepsTheFractionOfEachStep) {
  LogIn();
  MakeCity();
  ASSERT_TRUE(QVCityRewardBtn::Instance());
  QVCityRewardBtn* button = QVCityRewardBtn::Instance();
  const float now = engine::Time::realtimeSinceStartup();
  button->SetTime(100, now, 2);
  EXPECT_TRUE(button->gameObject()->activeSelf());
  EXPECT_EQ(button->m_time->text(), "00:01:40");
  // A gap of 2.7 s takes 2 s off; the 0.7 s left counts toward the next.
  button->SetTime(100, now - 2.7f, 2);
  engine::Engine::RunFrame();
  EXPECT_EQ(button->m_leftTime, 98);
  // The gap is now about 2.9 s, still two whole steps. The next 0.2 s makes it 3.1 and takes the
  // third second off, and 20.5 s more makes 23.6, so 100 - 23 = 77.
  engine::Engine::RunFor(0.2);
  EXPECT_EQ(button->m_leftTime, 98);
  engine::Engine::RunFor(0.2);
  EXPECT_EQ(button->m_leftTime, 97);
  engine::Engine::RunFor(20.5);
  EXPECT_EQ(button->m_leftTime, 77);
  // Exactly one day left already uses the day text, with 2 as its number; one second less goes
  // back to the clock.
  button->ShowLeftTime(86400);
  EXPECT_EQ(button->m_tips->text(), uikit::Localization::Format("LEFT_DAYS", 2));
  button->ShowLeftTime(86399);
  EXPECT_EQ(button->m_time->text(), "23:59:59");
  button->SetTime(-1, now, 0);
  EXPECT_FALSE(button->gameObject()->activeSelf());

  // The server's reward state shows the button again with its kind's background.
  testkit::PushHeroState(dev, kAccount, 3600, 7);
  HttpMgr::HttpCmdRequest(6301, 0);
  ASSERT_TRUE(Replied(6508));
  EXPECT_TRUE(button->gameObject()->activeSelf());
  EXPECT_EQ(button->m_time->text(), "01:00:00");
  EXPECT_EQ(button->m_backgound->spriteName(), QVCityRewardBtn::kSpriteKind7);
  EXPECT_EQ(QVGetHeroData::GetInstance()->m_getHeroRemainTime, 3600);
}

TEST_F(CityCountdownTest, MysticalShopPushShowsItsButtonUntilTheTimeRunsOut) {
  LogIn();
  QVCityMainScreen* city = MakeCity();
  testkit::PushMysticalShop(dev, kAccount, 30);
  HttpMgr::HttpCmdRequest(6301, 0);
  ASSERT_TRUE(Replied(1221));
  EXPECT_TRUE(city->m_mysticalShopBtn->activeSelf());
  engine::Engine::RunFor(10);
  EXPECT_NEAR(city->ShopLeftTime(), 20.0f, 0.1f);
  engine::Engine::RunFor(21);
  EXPECT_FALSE(city->m_mysticalShopBtn->activeSelf());
  // The zero is exact because ShopLeftTime returns 0 once no countdown is running.
  EXPECT_EQ(city->ShopLeftTime(), 0.0f);
}

// Where each city badge sits: mail and activities from the start, guild and
// trainer when the lists slide out.
TEST_F(CityCountdownTest, EachCityBadgeSitsOnItsButton) {
  LogIn();
  QVUISystem* ui = QVUISystem::Instance();
  // These two flags are set before the city exists because its Start reads them; the guild and
  // equipment flags are read when the tap below opens the lists.
  ui->m_MailBoxRed = true;
  ui->m_isRedActivity = true;
  QVCityMainScreen* city = MakeCity();
  engine::Engine::RunFrame();
  ui->m_guildRed = true;
  ui->m_EquipMentRed = true;
  ASSERT_TRUE(Tap(city->m_foldBtn.Get()));
  engine::Engine::RunFor(1.5);
  struct Row {
    RenPointStyle style;
    engine::GameObject* parent;
    engine::Vector3 at;
  };
  const std::vector<Row> rows = {
      {RenPointStyle::E_REDPOINT_MAILBOX, city->m_MailboxBtn->Find("RedPos"), {23, 12, 0}},
      {RenPointStyle::E_REDPOINT_ACTIVITYING, city->m_activityBtn->Find("Background/RedPos"), {3, -17, 0}},
      {RenPointStyle::E_REDPOINT_GUILD, city->m_guildBtn.Get(), {37, -26, 0}},
      {RenPointStyle::E_REDPOINT_CITYPLAYER, city->m_mainHeroBtn.Get(), {37, -26, 0}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(static_cast<int>(row.style));
    ASSERT_NE(row.parent, nullptr);
    engine::GameObject* badge = QVSetRedPoint::GetInstance()->RedPoint[row.style].Get();
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(badge->parent(), row.parent);
    EXPECT_EQ(badge->transform().localPosition, row.at);
  }
  // The flags live in the QVUISystem singleton, not in the city screen, so they would outlast it
  // if left set.
  ui->m_MailBoxRed = ui->m_guildRed = ui->m_EquipMentRed = false;
}

TEST_F(CityCountdownTest, BadgesOfTheOldSceneFollowTheNewAnchors) {
  LogIn();
  QVSetRedPoint* red = QVSetRedPoint::GetInstance();
  engine::GameObject* old = engine::GameObject::Create("OldAnchor");
  red->SetCityRedPoint(RenPointStyle::E_REDPOINT_ARENACHART, old, {0, 0, 0});
  // A copy of the handle keeps watching the old badge even after the map entry is given a new one.
  engine::Handle<engine::GameObject> gone = red->RedPoint[RenPointStyle::E_REDPOINT_ARENACHART];
  ASSERT_TRUE(gone);
  engine::DestroyImmediate(old);  // the previous scene and its badge
  ASSERT_FALSE(gone);
  QVCityMainScreen* city = MakeCity();
  engine::GameObject* badge = red->RedPoint[RenPointStyle::E_REDPOINT_ARENACHART].Get();
  ASSERT_NE(badge, nullptr);
  // Start makes a new badge because the map still has an entry for this style whose handle is
  // dead.
  EXPECT_EQ(badge->parent(), city->PointTran[1].Get());
  EXPECT_EQ(QVUISystem::Instance()->m_PointTran[1].Get(), city->PointTran[1].Get());
}

}  // namespace
}  // namespace city_test
