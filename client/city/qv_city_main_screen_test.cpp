/*
 * Drives the city main screen against a development server that runs inside the test, and checks
 * both what the widgets show and what the server received. A test usually shapes the account
 * inside LogIn, builds the screen with MakeCity, then acts on it by taps, broadcast messages or
 * requests, and runs frames until the answer has arrived. Account edits made in LogIn are there
 * when the screen is built, while later edits on the server reach the client with a reply. Player
 * data, switches, tables and the scene id sit in shared managers, so several tests keep the old
 * value and put it back at their end.
 */
#include "client/startup/city_test_support.h"
#include "client/shop/qv_first_recharge.h"

#include <cstdlib>
#include <set>
#include <ctime>

#include "client/activities/qv_local_activity_data_mgr.h"
#include "client/city/qv_city_heroes_btn.h"
#include "client/city/qv_city_listeners.h"
#include "client/city/qv_function_open_window.h"
#include "client/city/qv_user_account_upgrade_window.h"
#include "client/core/qv_app_state.h"
#include "client/core/qv_function_open_data_mgr.h"
#include "client/core/qv_server_time.h"
#include "client/creatures/qv_character_data_mgr.h"
#include "client/creatures/qv_teams_data.h"
#include "client/creatures/screens/qv_fun_collect_win.h"
#include "client/player/qv_badge_data_mgr.h"
#include "client/player/qv_function_open.h"
#include "client/player/qv_user_data_mgr.h"
#include "client/shop/qv_buy_gold_window.h"
#include "client/social/chat/qv_chatting_data_mgr.h"
#include "client/social/chat/qv_city_last_chat.h"
#include "client/social/interaction/qv_emoticon_panel.h"
#include "client/social/interaction/qv_friend_fight_tips.h"
#include "client/social/interaction/qv_friend_fight_window.h"
#include "client/world/qv_inscense_win.h"
#include "client/world/qv_scene_data_mgr.h"
#include "client/world/qv_system_setting_window.h"
#include "platform/uikit/markup.h"
#include "testkit/dev_city.h"
#include "testkit/dev_peak.h"
#include "testkit/fake_providers.h"

namespace city_test {
namespace {

// Builds one activity switch, used both in the list that the server's account holds and in replies
// handed straight to CheckAcitityBtns.
protocol::ActSwitchInfo Switch(int32_t type, bool open) {
  protocol::ActSwitchInfo s;
  s.type = type;
  s.isOpen = open;
  return s;
}

// Adds to the common city fixture a switch into review mode and the clean-up of the device clock
// and the fatigue timer, which are reached through statics and would outlast a test.
class CityScreenTest : public CityTest {
 protected:
  void TearDown() override {
    review_.reset();
    // Takes out the fixed clock that the clock test installs, which would otherwise go on giving
    // the same instant to whatever runs next.
    QVServerTime::SetDeviceClock(nullptr);
    QVGetTiredData::GetInstance()->ResetTiredTime();
    CityTest::TearDown();
  }
  // Sets the platform view's flag and the app's own flag together. Call it before MakeCity to see
  // the button lists built for review mode, or on a standing screen before CheckAcitityBtns, which
  // looks at the mode when it is called.
  void Review() {
    review_.emplace().resNeedSwitch = true;
    QVAppManager::m_staIsApCheck = true;
  }
  // Reads the position relative to the parent, so the fold tests can compare plain offsets such as
  // -110 or 120.
  static engine::Vector3 At(const engine::Handle<engine::GameObject>& h) { return h->transform().localPosition; }
  // Empty until Review is called, so the fake platform view stands only in the tests that ask for
  // it.
  std::optional<testkit::FakePlatformView> review_;
};

TEST_F(CityScreenTest, LabelsShowTheServersFiguresAndTheNameAsTyped) {
  // The name holds colour markup on purpose: the label has to show the brackets as typed, so the
  // expected text is the escaped form.
  LogIn([](testkit::DevAccount& acc) { acc.playerName = "[ff0000]Rune[-]"; });
  QVCityMainScreen* city = MakeCity();
  engine::Engine::RunFrame();
  const QVPlayer& p = *QVPlayer::sharedInstance();
  EXPECT_EQ(Text(city->m_lvLabel), "12");
  EXPECT_EQ(Text(city->m_nameLabel), uikit::EscapeMarkup("[ff0000]Rune[-]"));
  EXPECT_EQ(Text(city->m_vipLabel), std::to_string(p.GetVipLv()));
  const int need = QVUserDataMgr::SharedInstance()->GetLvNeedExp(12);
  // The percentage multiplies before it divides, in whole numbers: 50 of 200 gives 5000 / 200 =
  // 25, where dividing first would give 0.
  EXPECT_EQ(Text(city->m_playerExpLabel), std::to_string(p.GetCurrExp() * 100 / need) + "%");
  EXPECT_EQ(Text(city->m_tiredLabel),
            std::to_string(p.GetTired()) + "/" + std::to_string(QVUserDataMgr::SharedInstance()->GetMaxTired()));
  // Checked as "at least one", since other parts of the start may send the same request too.
  EXPECT_GE(Sent(1681), 1u);
  EXPECT_GE(Sent(6301), 1u);

  // Past the level table there is no need: a full bar, never a division by it.
  QVPlayer::sharedInstance()->SetCurrExp(500);
  // One level past the table's highest, with 500 experience in hand. The bar is then redrawn by a
  // direct call, so the result does not hang on a message.
  QVPlayer::sharedInstance()->SetLv(QVUserDataMgr::CST_MAX_USER_ACCOUNT_LV + 1);
  city->ChangePlayerExpSprite();
  EXPECT_EQ(Text(city->m_playerExpLabel), "100%");
  EXPECT_FLOAT_EQ(city->m_palyerExpSprite->fillAmount, 1.0f);
}

// The login data may land after the city screen stands: the experience bar
// then shows the trainer's experience from it, not 0 until he earns some.
TEST_F(CityScreenTest, TheExperienceBarTakesTheLoginDataThatLandsAfterTheCity) {
  // Logs in without the fixture's LogIn and just passes the replies on as the global network
  // message, so the screen can be built while the experience still reads 0%.
  ASSERT_TRUE(testkit::DevClientLogIn(dev, kAccount, "not-a-real-pw-2", [](const QVProtocol::RspMsgCntx& rsp) {
    events::Messenger::Broadcast<QVProtocol::RspMsgCntx>(QVMacro::CST_NETWORK_CMD_GLOBAL, rsp);
  }));
  QVCityMainScreen* city = MakeCity();
  ASSERT_NE(city, nullptr);
  EXPECT_EQ(Text(city->m_playerExpLabel), "0%");
  const int need = QVUserDataMgr::SharedInstance()->GetLvNeedExp(12);
  ASSERT_GT(need, 0);
  // Changes the experience on the server alone, after the screen stands, so the bar can learn of
  // it only from the 1005 reply.
  dev.EditAccount(kAccount, [&](testkit::DevAccount& acc) { acc.game.exp = need / 2; });
  HttpMgr::HttpCmdRequest(1005, 0);
  ASSERT_TRUE(Replied(1005));
  engine::Engine::RunFrame();
  // The expected text repeats the whole-number steps instead of saying 50%: with a need of 101,
  // half is 50 and 5000 / 101 shows 49%. The fill's tolerance of 0.01 covers the same rounding.
  EXPECT_EQ(Text(city->m_playerExpLabel), std::to_string(need / 2 * 100 / need) + "%");
  EXPECT_NEAR(city->m_palyerExpSprite->fillAmount, 0.5f, 0.01f);
}

// Each first-pay state the server sends redraws the first-recharge offer in
// one window: a claim's new state, or the notices' close meeting the login's
// state, replaces the window that is open.
TEST_F(CityScreenTest, EveryFirstPayStateLeavesOneFirstRechargeWindow) {
  LogIn([](testkit::DevAccount& acc) {
    acc.shop.firstPay = {0, 1, 1};
    acc.shop.firstPayNeed = {600, 3000, 9800};
  });
  MakeCity();
  engine::Engine::RunFor(1.0);  // past the city's short lock at its start
  // Counts the live windows by type, because GetInstance gives a single window and would not
  // reveal a second one.
  auto windows = [] { return engine::FindObjectsOfType<QVFirstRechargeWindow>().size(); };
  QVFirstRechargeWindow::Create();
  // Two rounds are needed: the first state meets the window opened by Create, the second meets the
  // one that the first redraw left. The frame after each reply lets a replaced window go before
  // the count.
  for (int n = 1; n <= 2; ++n) {
    HttpMgr::HttpCmdRequest(7108, 0, false);
    ASSERT_TRUE(Replied(7108));
    engine::Engine::RunFrame();
    EXPECT_EQ(windows(), 1u) << "after state " << n;
  }
  // The claim's reply carries the next state; the offer, all received, goes.
  QVFirstRechargeWindow* window = QVFirstRechargeWindow::GetInstance();
  ASSERT_NE(window, nullptr);
  auto* panel = window->m_tabPanels[0]->GetComponent<QVFirstRechargePanel>();
  // Set on the server before the press, so that the claim's own reply brings the state in which
  // nothing is left to receive.
  dev.EditAccount(kAccount, [](testkit::DevAccount& acc) { acc.shop.firstPay = {0, 2, 2}; });
  // Press returns the object that took the touch, so comparing it with the button also proves that
  // nothing lies over it.
  ASSERT_EQ(uikit::TouchDriver::Press(panel->m_rechargeBtn.Get()), panel->m_rechargeBtn.Get());
  ASSERT_TRUE(Replied(7109));
  engine::Engine::RunFrame();
  EXPECT_EQ(windows(), 0u);
  EXPECT_FALSE(QVCityMainScreen::Get()->m_rechargeBtn->activeSelf());
}

TEST_F(CityScreenTest, SixTopButtonsCarryTheirEffects) {
  LogIn();
  QVCityMainScreen* city = MakeCity();
  // Three of the buttons share one effect name, which is why the search below runs under each
  // button and not over the whole screen.
  const std::pair<engine::Handle<engine::GameObject>, const char*> expected[] = {
      {city->m_luckyBtn, "VX_Eff_UI_luckTurnTable"},     {city->m_flashMythBtn, "VX_Eff_UI_blinkComing"},
      {city->m_godBtn, "VX_Eff_UI_limitPet"},            {city->m_rechargeRankBtn, "VX_Eff_UI_limitPet"},
      {city->m_diamondRankBtn, "VX_Eff_UI_limitPet"},    {city->m_themeBtn, "VX_Eff_UI_Themezumi"}};
  for (const auto& [button, effect] : expected) {
    ASSERT_TRUE(button) << effect;
    const engine::GameObject* found = nullptr;
    // Looks for the effect's name anywhere in the child's name, so additions around it do no harm.
    // With several matches the last child is taken.
    for (engine::GameObject* child : button->children())
      if (child->name().find(effect) != std::string::npos) found = child;
    ASSERT_NE(found, nullptr) << effect << " under " << button->name();
    EXPECT_EQ(found->transform().localPosition, engine::Vector3(0, 0, 0));
    EXPECT_EQ(found->transform().localScale, engine::Vector3::one());
  }
}

TEST_F(CityScreenTest, FoldListsSlideOutInOrderAndHideOnTheWayBack) {
  LogIn();
  QVCityMainScreen* city = MakeCity();
  // The sizes are asserted first because the lines below read fixed places, up to index 7.
  ASSERT_EQ(city->m_foldBtnsList.size(), 8u);
  ASSERT_EQ(city->m_rightBtnsList.size(), 4u);
  EXPECT_EQ(city->m_foldBtnsList[0].Get(), city->m_characterBtn.Get());
  EXPECT_EQ(city->m_foldBtnsList[7].Get(), city->m_topUpgradeBtn.Get());
  ASSERT_TRUE(Tap(city->m_foldBtn.Get()));
  EXPECT_TRUE(city->FoldBtnIsOn());
  // Long enough for the slides to finish, so the positions read below are final ones.
  engine::Engine::RunFor(1.5);
  for (size_t i = 0; i < city->m_foldBtnsList.size(); ++i) {
    EXPECT_TRUE(city->m_foldBtnsList[i]->activeSelf()) << i;
    // The row runs left in steps of 110, counted from 1: button 0 rests at -110 and button 7 at
    // -880.
    EXPECT_NEAR(At(city->m_foldBtnsList[i]).x, -110.0f * static_cast<float>(i + 1), 0.01f) << i;
    EXPECT_NEAR(At(city->m_foldBtnsList[i]).y, 0.0f, 0.01f) << i;
  }
  // The second list climbs in steps of 120, so its four buttons rest at 120, 240, 360 and 480.
  for (size_t i = 0; i < city->m_rightBtnsList.size(); ++i)
    EXPECT_NEAR(At(city->m_rightBtnsList[i]).y, 120.0f * static_cast<float>(i + 1), 0.01f) << i;
  // The background names the action that a tap would take next: the "hide" picture while the list
  // is open, the "show" picture once it is closed.
  EXPECT_EQ(city->m_foldBtnBgSprite->spriteName(), "hide_btn_bg");

  ASSERT_TRUE(Tap(city->m_foldBtn.Get()));
  // Looks just after the closing starts: a button must stay visible during its way back and be
  // hidden at the end of it, otherwise the slide could not be seen.
  engine::Engine::RunFor(0.05);
  EXPECT_TRUE(city->m_foldBtnsList[7]->activeSelf());  // still on its way
  engine::Engine::RunFor(1.5);
  for (const auto& b : city->m_foldBtnsList) {
    EXPECT_FALSE(b->activeSelf());
    EXPECT_NEAR(At(b).x, 0.0f, 0.01f);
  }
  EXPECT_EQ(city->m_foldBtnBgSprite->spriteName(), "show_btn_bg");

  // The left list: folded in twice plays its closing once.
  ASSERT_TRUE(Tap(city->m_leftFoldbtn.Get()));
  // Taken after the tap, so that whatever the opening did to the count is left out. Of the two
  // calls below, the second finds the list already folded and adds nothing.
  const int before = city->foldCount();
  city->HideFoldBtn();
  city->HideFoldBtn();
  EXPECT_EQ(city->foldCount(), before + 1);
  EXPECT_TRUE(city->isFolded());
}

TEST_F(CityScreenTest, ReviewModeListsOnlyTheCreatureAndBagButtons) {
  LogIn();
  // Switched on before MakeCity, because the button lists are already filled when it returns.
  Review();
  QVCityMainScreen* city = MakeCity();
  ASSERT_EQ(city->m_foldBtnsList.size(), 1u);
  ASSERT_EQ(city->m_rightBtnsList.size(), 1u);
  EXPECT_EQ(city->m_foldBtnsList[0].Get(), city->m_characterBtn.Get());
  EXPECT_EQ(city->m_rightBtnsList[0].Get(), city->m_bagbutton.Get());
  // These buttons belong to the layout and not to the two lists, so they have to be hidden one by
  // one.
  for (auto* b : {&city->m_activityBtn, &city->m_MailboxBtn, &city->m_attendanceBtn, &city->m_taskbutton,
                  &city->m_inscenseBtn})
    EXPECT_FALSE((*b)->activeSelf());
}

TEST_F(CityScreenTest, RankButtonShownAtNineteenStillTellsItOpensLater) {
  // One level below the one named in the tip: the button is already visible at 19, and a tap
  // explains when it starts to work.
  LogIn([](testkit::DevAccount& acc) { acc.level = 19; });
  QVCityMainScreen* city = MakeCity();
  engine::Engine::RunFrame();
  ASSERT_TRUE(city->m_rankbutton->activeSelf());
  ASSERT_TRUE(Tap(city->m_rankbutton.Get()));
  engine::Engine::RunFrame();
  EXPECT_EQ(PopupText(), "Rankings open at level 20.");
}

TEST_F(CityScreenTest, ClockIsUniversalTimePlusEightInAnyZone) {
  // 2020-01-31 23:30:00 UTC.
  QVServerTime::SetDeviceClock([] { return int64_t{1580513400000}; });
  const char* old = std::getenv("TZ");
  // Copied into a string because the pointer from getenv may no longer be valid once setenv has
  // changed the variable.
  const std::string saved = old ? old : "";
  // One zone lies east of universal time by a half-hour offset, the other west of it. Their local
  // clocks read 05:00 and 15:30 at this instant, so a text built from local time would differ.
  for (const char* zone : {"Asia/Kolkata", "America/Los_Angeles"}) {
    setenv("TZ", zone, 1);
    // Makes the C library read the changed variable; without it the conversions could go on using
    // the former zone.
    tzset();
    EXPECT_EQ(QVCityMainScreen::BeiJingTimeText(), "GMT+8  2020.02.01  07:30:00") << zone;
  }
  // A variable that was not set before is removed again, not left behind as an empty one, so later
  // code sees the environment as it was.
  if (old) setenv("TZ", saved.c_str(), 1);
  else unsetenv("TZ");
  tzset();
  LogIn();
  QVCityMainScreen* city = MakeCity();
  // Runs past a full second, so the label has had time to be redrawn. The fixed clock does not
  // move, hence the same text as above.
  engine::Engine::RunFor(1.1);
  EXPECT_EQ(Text(city->m_beiJingTimeLab), "GMT+8  2020.02.01  07:30:00");
}

TEST_F(CityScreenTest, FatigueCountdownDropsHoursAndFullFatigueAsksOnce) {
  // 3700 seconds are 1 hour, 1 minute and 40 seconds; the label leaves the hour out and shows
  // 01:40.
  EXPECT_EQ(QVCityMainScreen::TimeLabel(3700), "01:40");
  LogIn([](testkit::DevAccount& acc) { acc.game.tired = 10; });
  QVCityMainScreen* city = MakeCity();
  // The wait is set on the standing screen, and half a second later the label reads 01:39, for
  // 3699 seconds: the running count-down has picked it up and taken one second off.
  QVGetTiredData::GetInstance()->SetTiredRemainTime(3700);
  engine::Engine::RunFor(0.5);
  EXPECT_EQ(Text(city->m_remainTiredLabel), "01:39");
  // Counted here because requests may already have gone out at the start; what matters is the one
  // added below.
  const size_t asked = Sent(9102);
  // Adds the full maximum to the 10 points already there, so the fatigue is full whichever way the
  // sum is limited. The broadcast then tells the screen.
  QVPlayer::sharedInstance()->AddTired(QVUserDataMgr::SharedInstance()->GetMaxTired());
  events::Messenger::Broadcast<>(QVMacro::CST_UPDATE_TIRED);
  ASSERT_TRUE(Replied(9102));
  // Gives a count-down that had not stopped two more seconds to ask again. The count must stay at
  // one more than before, with the label empty.
  engine::Engine::RunFor(2);
  EXPECT_EQ(Sent(9102), asked + 1);
  EXPECT_EQ(Text(city->m_remainTiredLabel), "");
}

// Fatigue comes back on the server's clock: when the city's count-down runs
// out it asks the server, whose answer brings the point recovered.
TEST_F(CityScreenTest, FatigueRecoversOnTheServersClockAndTheCountDownsEndShowsIt) {
  LogIn([](testkit::DevAccount& acc) {
    acc.game.tired = 10;
    acc.shop.tiredCountTime = 300;
  });
  MakeCity();
  // Brings the server's wait of 300 seconds to the client, where the asserts below find it
  // together with the 10 points still unchanged.
  HttpMgr::HttpCmdRequest(9102, 0, true);
  ASSERT_TRUE(Replied(9102));
  ASSERT_EQ(QVGetTiredData::GetInstance()->m_tiredRemainTime, 300);
  ASSERT_EQ(QVPlayer::sharedInstance()->GetTired(), 10);
  // The server keeps its own clock, in milliseconds. It is moved first, so that the point has
  // already come back there when the client's 300 seconds of frames run out and it asks.
  dev.AdvanceClock(300'000);
  const size_t asked = Sent(9102);
  engine::Engine::RunFor(300.5);
  // Waits for the new request and for its answer too: the sending alone would let the checks run
  // before the recovered point had arrived.
  ASSERT_TRUE(FramesUntil([&] { return Sent(9102) > asked && HttpMgr::m_self->PendingCount() == 0; }));
  EXPECT_EQ(QVPlayer::sharedInstance()->GetTired(), 11);
  EXPECT_EQ(dev.Account(kAccount)->game.tired, 11);
  // The answer also starts the next wait, again at 300 seconds.
  EXPECT_EQ(QVGetTiredData::GetInstance()->m_tiredRemainTime, 300);
}

TEST_F(CityScreenTest, QueuedNewFunctionWindowsShowOneAtATimeWithOneAckEach) {
  LogIn();
  QVCityMainScreen* city = MakeCity();
  // Both windows join the screen's queue as they are made and stay there until
  // StartCreateOpenWindow. The two ids cover the two texts, one for a feature and one for a
  // building.
  QVFunctionOpenWindow* task = QVFunctionOpenWindow::Create(2008);
  QVFunctionOpenWindow* dragon = QVFunctionOpenWindow::Create(4001);
  ASSERT_TRUE(task && dragon);
  EXPECT_EQ(task->m_openContentLabel->text(), "A new feature");
  EXPECT_EQ(task->m_openBuildName->mainTexture, "Texture/FunctionOpen/2008");
  EXPECT_EQ(dragon->m_openContentLabel->text(), "A new building");
  ASSERT_EQ(city->m_openPanelList.size(), 2u);

  int tutorialLooks = 0;
  // The message goes out as a window closes, so the counter reads 1 after the first tap and 2
  // after the second.
  events::Messenger::AddListener<bool>(QVMacro::CST_FINISHED_WEAK_TUTORIAL, this, [&](bool) { ++tutorialLooks; });
  city->StartCreateOpenWindow();
  EXPECT_TRUE(task->gameObject()->activeSelf());
  EXPECT_FALSE(dragon->gameObject()->activeSelf());
  EXPECT_TRUE(QVFunctionOpen::IsFunctionOpenActive());
  ASSERT_TRUE(Replied(6703));
  // The server hears of a module when its window comes up, not when it was queued: 4001 is missing
  // here because its window is still hidden.
  EXPECT_EQ(dev.Account(kAccount)->city.shownModules, (std::vector<int32_t>{2008}));

  // A handle turns false once its object is destroyed, while the plain task pointer must not be
  // used after the tap.
  engine::Handle<engine::GameObject> first(task->gameObject());
  ASSERT_TRUE(Tap(task->m_coverBg.Get()));
  ASSERT_TRUE(Replied(6703));
  EXPECT_FALSE(first);
  EXPECT_TRUE(dragon->gameObject()->activeSelf());
  EXPECT_EQ(tutorialLooks, 1);
  EXPECT_EQ(dev.Account(kAccount)->city.shownModules, (std::vector<int32_t>{2008, 4001}));

  ASSERT_TRUE(Tap(dragon->m_coverBg.Get()));
  engine::Engine::RunFor(0.5);
  EXPECT_FALSE(QVFunctionOpen::IsFunctionOpenActive());
  // One message for each window shown; closing them adds none.
  EXPECT_EQ(Sent(6703), 2u);
  EXPECT_EQ(tutorialLooks, 2);
}

TEST_F(CityScreenTest, PushedModulesThatOpenGetTheirWindowsOnceNoOtherWindowIsUp) {
  LogIn();
  QVFunctionOpen* open = QVFunctionOpen::GetInstance();
  QVCityMainScreen* city = MakeCity();
  engine::Engine::RunFor(0.6);
  // In these fields 1 stands for a module still closed and 0 for an open one, as the checks after
  // the push show. Training starts at 0 and so has nothing to announce.
  open->m_isOpenHunting = 1;
  open->m_isOpenGuild = 1;
  open->m_isOpenTraining = 0;

  // A window on the stack holds them back; repeats and modules already open get none.
  engine::GameObject* cover = engine::GameObject::Create("Cover");
  cover->AddComponent<QVUIWindow>();
  ASSERT_TRUE(QVUIWindowMgr::CreateWindow(200, cover));
  // Four entries lead to two windows: the second hunting entry is a repeat and training is open
  // already.
  testkit::PushOpenModules(dev, kAccount, {QVFunctionOpen::E_HUNTING, QVFunctionOpen::E_GUILD,
                                           QVFunctionOpen::E_HUNTING, QVFunctionOpen::E_TRAINING});
  // The pushed modules wait on the server until some reply carries them, so an ordinary request is
  // sent to fetch them.
  HttpMgr::HttpCmdRequest(6301, 0);
  ASSERT_TRUE(Replied(6702));
  EXPECT_EQ(open->m_isOpenHunting, 0);
  EXPECT_EQ(open->m_isOpenGuild, 0);
  ASSERT_EQ(city->m_openPanelList.size(), 2u);
  EXPECT_FALSE(QVFunctionOpen::IsFunctionOpenActive());
  // Nothing has been shown yet, so nothing may be reported as shown.
  EXPECT_EQ(Sent(6703), 0u);

  // Closing the last other window must start the queue by itself; the test makes no call to
  // StartCreateOpenWindow.
  QVUIWindowMgr::CloseWindow(200);
  ASSERT_TRUE(Replied(6703));
  EXPECT_TRUE(QVFunctionOpen::IsFunctionOpenActive());
  EXPECT_EQ(dev.Account(kAccount)->city.shownModules, (std::vector<int32_t>{QVFunctionOpen::E_HUNTING}));
  // Hunting left the list when its window came up, which leaves the guild's window waiting.
  ASSERT_EQ(city->m_openPanelList.size(), 1u);
}

TEST_F(CityScreenTest, ModulesOpenedWithoutACityScreenWaitForTheNextOne) {
  LogIn();
  QVFunctionOpen* open = QVFunctionOpen::GetInstance();
  open->m_isOpenHunting = 1;
  testkit::PushOpenModules(dev, kAccount, {QVFunctionOpen::E_HUNTING});
  HttpMgr::HttpCmdRequest(6301, 0);
  ASSERT_TRUE(Replied(6702));
  EXPECT_EQ(open->m_isOpenHunting, 0);
  // With no screen to hold a window, the module is marked open at once and its type is recorded
  // for later.
  EXPECT_EQ(open->m_recordFunctionIdList, (std::vector<int32_t>{QVFunctionOpen::E_HUNTING}));

  MakeCity();
  // Building the screen is enough to replay the record, which is emptied so that a later screen
  // does not announce the module again.
  ASSERT_TRUE(FramesUntil([] { return QVFunctionOpen::IsFunctionOpenActive(); }));
  EXPECT_TRUE(open->m_recordFunctionIdList.empty());
  ASSERT_TRUE(FramesUntil([&] { return Sent(6703) == 1u; }));
}

TEST_F(CityScreenTest, AnIncenseStateParkedWhileNoScreenStoodRunsTheIncenseButtonsAction) {
  LogIn();
  QVSceneDataMgr* scenes = QVSceneDataMgr::SharedInstance();
  const int32_t before = scenes->currentSceneId();
  struct Case {
    int32_t scene;
    bool window;
  };
  for (const Case& c : {Case{110000005, false}, Case{110000001, true}}) {
    SCOPED_TRACE(c.scene);
    scenes->SetCurrentSceneIdForTests(c.scene);
    // Parked before the screen exists. MakeCity must act on it and clear it, or the next screen
    // would run the same action again.
    QVInsData::GetInstance()->InsInfo = protocol::IncenseInfoSC{};
    // Keeps the root and not just the screen's own object, so that the destroy below removes the
    // whole tree built for this case.
    engine::Handle<engine::GameObject> screen(MakeCity()->gameObject()->root());
    EXPECT_FALSE(QVInsData::GetInstance()->InsInfo);
    // The same parked state ends in two ways, chosen by the scene: a tip in the first, the incense
    // window in the second.
    EXPECT_EQ(QVInscenseWin::Instance() != nullptr, c.window);
    if (!c.window) {
      EXPECT_EQ(PopupText(), uikit::Localization::Get("INSCENSE_USE_NO"));
    }
    // The window is removed apart from the screen, and the frame below lets both go, so no window
    // from one case can answer the check of the next.
    if (QVInscenseWin::Instance()) engine::Destroy(QVInscenseWin::Instance()->gameObject());
    engine::Destroy(screen.Get());
    engine::Engine::RunFrame();
  }
  scenes->SetCurrentSceneIdForTests(before);
}

TEST_F(CityScreenTest, LevelUpWindowShowsOneStepAndClosesByItsBackground) {
  LogIn();
  MakeCity();
  engine::GameObject* go = QVUserAccountUpgradeWindow::Create();
  ASSERT_NE(go, nullptr);
  auto* w = go->GetComponent<QVUserAccountUpgradeWindow>();
  const QVUserDataMgr* levels = QVUserDataMgr::SharedInstance();
  EXPECT_TRUE(QVAccountUpgradeData::GetInstance()->IsAccountUpgradeActive());
  // No level was gained here: the window works from the current level 12 and shows the step from
  // the one before it, 11 to 12, with the limits of both levels.
  EXPECT_EQ(w->m_oldCharacterLvLabel->text(), "11");
  EXPECT_EQ(w->m_newCharacterLvLabel->text(), "[00ff00]12[-]");
  EXPECT_EQ(w->m_oldMaxApLabel->text(), std::to_string(levels->GetCurrLvMaxAp(11)));
  EXPECT_EQ(w->m_newMaxApLabel->text(), std::to_string(levels->GetCurrLvMaxAp(12)));
  engine::Engine::RunFor(1.1);
  // Watches the window object itself, so its destruction can be seen after the tap without
  // touching a dead pointer.
  engine::Handle<engine::GameObject> window(go);
  ASSERT_TRUE(Tap(w->m_bgCollider.Get()));
  engine::Engine::RunFrame();
  EXPECT_FALSE(window);
  EXPECT_FALSE(QVAccountUpgradeData::GetInstance()->IsAccountUpgradeActive());
}

// The level-up window's unlock icons and its numbers, at a level that unlocks
// a feature and past the last unlock.
TEST_F(CityScreenTest, LevelUpWindowShowsTheFeaturesOpenedNowAndNext) {
  LogIn();
  MakeCity();
  QVFunctionOpenDataMgr* features = QVFunctionOpenDataMgr::GetInstance();
  // A copy, not a reference, because the list is replaced below and has to be put back at the end.
  const std::vector<QVFunctionSystemActive> kept = features->m_functionSystemList;
  auto row = [](int type, int lv, int order) {
    QVFunctionSystemActive r;
    r.m_systemId = type;
    r.m_systemType = type;
    r.m_activeAccountLv = lv;
    r.m_openOrder = order;
    return r;
  };
  // At level 12 the two rows for 12 are the ones opened now, in the order given. The next step is
  // the nearest higher level, 15, so the row for 20 must not appear yet.
  features->SetFunctionSystemList({row(31, 12, 1), row(34, 12, 1), row(32, 15, 2), row(33, 20, 3)});
  // Lists the sprites of the visible children in their order; hidden children and those without a
  // sprite are passed over.
  auto icons = [](const engine::Handle<engine::GameObject>& grid) {
    std::vector<std::string> names;
    for (engine::GameObject* child : grid->children())
      if (child->activeSelf())
        if (auto* sprite = child->GetComponent<uikit::UISprite>()) names.push_back(sprite->spriteName());
    return names;
  };
  QVPlayer* p = QVPlayer::sharedInstance();
  ASSERT_EQ(p->GetLv(), 12);
  const QVUserDataMgr* levels = QVUserDataMgr::SharedInstance();
  {
    auto* w = QVUserAccountUpgradeWindow::Create()->GetComponent<QVUserAccountUpgradeWindow>();
    EXPECT_TRUE(w->m_haveFunctionState->activeSelf());
    EXPECT_FALSE(w->m_NoneFunctionState->activeSelf());
    EXPECT_TRUE(w->m_haveUnLockState->activeSelf());
    EXPECT_FALSE(w->m_NoneUnlockState->activeSelf());
    EXPECT_EQ(icons(w->m_currGird), (std::vector<std::string>{"31", "34"}));
    EXPECT_EQ(icons(w->m_nextGrid), (std::vector<std::string>{"32"}));
    EXPECT_EQ(w->m_nextUnLockLabel->text(), "Next unlock at level 15");
    EXPECT_EQ(w->m_titleLabel->text(), "Trainer level 12!");
    // The former value is worked out, not stored: the current points less what level 12 adds.
    EXPECT_EQ(w->m_oldCurrApLabel->text(), std::to_string(p->GetAp() - levels->GetAddingApPerLv(12)));
    EXPECT_EQ(w->m_newCurrApLabel->text(), "[00ff00]" + std::to_string(p->GetAp()) + "[-]");
    // Destroyed at once, so the second window is built with the first one already gone.
    engine::DestroyImmediate(w->gameObject());
  }
  // Level 25 lies above the last unlock at 20, so neither grid has anything to show.
  p->SetLv(25);
  {
    auto* w = QVUserAccountUpgradeWindow::Create()->GetComponent<QVUserAccountUpgradeWindow>();
    EXPECT_FALSE(w->m_haveFunctionState->activeSelf());
    EXPECT_TRUE(w->m_NoneFunctionState->activeSelf());
    EXPECT_TRUE(icons(w->m_currGird).empty());
    EXPECT_TRUE(icons(w->m_nextGrid).empty());
    engine::DestroyImmediate(w->gameObject());
  }
  features->SetFunctionSystemList(kept);
}

// The layout of each area type: what of the right-hand buttons and the
// panels stays shown.
TEST_F(CityScreenTest, EachAreaTypeSetsItsButtonLayout) {
  LogIn();
  QVCityMainScreen* city = MakeCity();
  QVSceneDataMgr::SharedInstance()->SetCurrentSceneIdForTests(110000005);  // he stands in the town
  const auto kept = QVConfigTables::Instance().scene;
  ASSERT_TRUE(kept);
  // A full copy of the table: the area type is changed in the copy, and the shared original can be
  // put back untouched.
  auto scene = std::make_shared<LocalDataProto::QVLocalSceneInfo>(*kept);
  // Points into the copy's own list, which stays valid because the list is not resized and the
  // copy lives to the end of the test.
  LocalDataProto::QVLocalVXAreaInfo* here = nullptr;
  for (auto& area : scene->m_VXAreaInfoList)
    if (area.m_id == QVSceneDataMgr::SharedInstance()->currentSceneId()) here = &area;
  ASSERT_NE(here, nullptr);
  QVConfigTables::Instance().scene = scene;
  // The field buttons and their parent are listed apart: a town hides the buttons themselves, the
  // champion layout hides their parent. Since activeSelf reads an object's own flag, the two cases
  // can be told apart.
  const std::vector<std::pair<const char*, engine::GameObject*>> parts = {
      {"city", city->m_cityRightBtns.Get()},
      {"field", city->m_fieldRightBtns.Get()},
      {"field parent", city->m_fieldRightBtns->parent()},
      {"right", city->m_rightFunsPanel.Get()},
      {"left", city->m_leftFunsPanel.Get()},
      {"top", city->m_topFunsPanel.Get()},
      {"friend fight", city->m_friendFight.Get()},
      {"lucky parent", city->m_luckyBtn->parent()},
      {"task", city->m_taskbutton.Get()},
  };
  for (const auto& [name, go] : parts) ASSERT_NE(go, nullptr) << name;
  const std::set<std::string> field = {"city"};
  const std::set<std::string> town = {"field"};
  const std::set<std::string> champion = {"city",  "field parent", "right", "left",
                                          "top",   "friend fight", "lucky parent", "task"};
  // Types 1, 3, 7 and 9 use the town layout, 2, 4, 6 and 8 the field one, and 5 stands alone.
  const std::vector<std::pair<int, std::set<std::string>>> rows = {
      {1, town}, {2, field}, {3, town}, {4, field}, {5, champion}, {6, field}, {7, town}, {8, field}, {9, town}};
  for (const auto& [type, hidden] : rows) {
    SCOPED_TRACE(type);
    // Shows all the parts again first; otherwise something hidden by the row before would be
    // counted for this one.
    for (const auto& [name, go] : parts) go->SetActive(true);
    here->m_areaType = type;
    city->set_enabled(false);  // the layout is chosen as the screen is enabled
    city->set_enabled(true);
    std::set<std::string> got;
    for (const auto& [name, go] : parts)
      if (!go->activeSelf()) got.insert(name);
    EXPECT_EQ(got, hidden);
  }
  QVConfigTables::Instance().scene = kept;
}

// Each switch type against its button, open and closed, above and below the
// activity level; types without a button change nothing.
TEST_F(CityScreenTest, EachActivitySwitchTypeDrivesItsOwnButton) {
  LogIn();
  QVCityMainScreen* city = MakeCity();
  const std::vector<std::pair<int32_t, engine::GameObject*>> buttons = {
      {28, city->m_vipGiftBtn.Get()},      {29, city->m_flashMythBtn.Get()},  {30, city->m_luckyBtn.Get()},
      {32, city->m_godBtn.Get()},          {34, city->m_themeBtn.Get()},      {36, city->m_rechargeRankBtn.Get()},
      {37, city->m_diamondRankBtn.Get()},  {49, city->m_sevenTargetBtn.Get()}, {55, city->m_quarterlyPassBtn.Get()}};
  for (const auto& [type, go] : buttons) ASSERT_NE(go, nullptr) << type;
  // Types 28 and 30 are left out: their buttons follow the switch at whatever level the player
  // has.
  const std::set<int32_t> gated = {29, 32, 34, 36, 37, 49, 55};
  // One level on either side of the limit, to see the gated buttons both allowed and held back.
  for (int32_t lv : {12, 3}) {  // the activity level is 5
    QVPlayer::sharedInstance()->SetLv(lv);
    for (const auto& [type, go] : buttons) {
      for (bool open : {true, false}) {
        SCOPED_TRACE("type " + std::to_string(type) + " level " + std::to_string(lv) + (open ? " open" : " closed"));
        // Starts the buttons opposite to the switch, so one that simply kept its state could not
        // pass for one that was opened or closed.
        for (const auto& [t, b] : buttons) b->SetActive(!open);
        const size_t asked = Sent(251106);
        protocol::ActSwitchSC reply;
        reply.actSwitchInfo = {Switch(type, open)};
        city->CheckAcitityBtns(&reply);
        // At level 3 an open switch 28 shows its button while an open 29 stays hidden; at level 12
        // both show. A closed switch hides its button at either level.
        const bool shown = open && (lv >= 5 || !gated.count(type));
        EXPECT_EQ(go->activeSelf(), shown);
        for (const auto& [t, b] : buttons) {
          if (t != type) {
            EXPECT_EQ(b->activeSelf(), !open) << "button of " << t;
          }
        }
        // Lets requests still under way finish, so one sent by this reply is not counted in the
        // next round.
        ASSERT_TRUE(FramesUntil([] { return QVNetworkProtocol::HttpMgr::m_self->PendingCount() == 0; }));
        // Type 49 alone asks for more data, and only when its button is really shown; hidden by
        // level or by the switch, it sends nothing.
        EXPECT_EQ(Sent(251106), asked + (type == 49 && shown ? 1 : 0));
      }
    }
  }
  for (int32_t type : {31, 33, 35, 99}) {
    SCOPED_TRACE(type);
    // Even types start shown and odd ones hidden, so a wrong change in either direction would be
    // noticed.
    for (const auto& [t, b] : buttons) b->SetActive(t % 2 == 0);
    protocol::ActSwitchSC reply;
    reply.actSwitchInfo = {Switch(type, true), Switch(type, false)};
    city->CheckAcitityBtns(&reply);
    for (const auto& [t, b] : buttons) EXPECT_EQ(b->activeSelf(), t % 2 == 0) << "button of " << t;
  }
}

// A portrait chosen in the settings window: once the server agrees, the city
// and the settings window both show it and say so; a refused frame shows the
// server's text.
TEST_F(CityScreenTest, AChosenPortraitShowsOnTheCityAndTheSettingsWindow) {
  LogIn();
  QVCityMainScreen* city = MakeCity();
  ASSERT_TRUE(city->m_portrait);
  // Checked first because two empty names would also be equal and make the next comparison
  // worthless.
  EXPECT_FALSE(QVPlayer::sharedInstance()->GetPortrait().empty());
  EXPECT_EQ(city->m_portrait->spriteName(), QVPlayer::sharedInstance()->GetPortrait());
  QVSystemSettingWindow* w = QVSystemSettingWindow::Create();
  ASSERT_NE(w, nullptr);
  engine::Engine::RunFrame();
  ASSERT_TRUE(Tap(w->m_modifyPortraitBtn.Get()));
  engine::Engine::RunFrame();
  ASSERT_EQ(w->m_portraitList.size(), 30u);
  // Place 6 is the seventh portrait, and the pictures are named from 1, hence the "7" expected
  // below.
  ASSERT_TRUE(Tap(w->m_portraitList.at(6).Get()));
  // The confirm window must exist and also accept clicks. The existence is tested first, so m_self
  // is read only once there is a confirm button.
  ASSERT_TRUE(FramesUntil([] { return QueryConfirm() && QVQueryWindow::m_self->canClick(); }));
  ASSERT_EQ(uikit::TouchDriver::Press(QueryConfirm()), QueryConfirm());
  ASSERT_TRUE(Replied(6003));
  EXPECT_EQ(QVPlayer::sharedInstance()->GetPortrait(), "7");
  ASSERT_EQ(QVCityMainScreen::Get(), city);
  ASSERT_TRUE(city->m_portrait);
  EXPECT_EQ(city->m_portrait->spriteName(), "7");
  ASSERT_TRUE(w->m_accountPortrait);
  EXPECT_EQ(w->m_accountPortrait->spriteName(), "7");
  EXPECT_EQ(PopupText(), uikit::Localization::Get("MODIFY_PORTRAIT_SUCC"));
  // Rules out a lookup that merely hands back its key, which would satisfy the line above without
  // any real text.
  EXPECT_NE(PopupText(), "MODIFY_PORTRAIT_SUCC");

  dev.RefuseNext(6004, "That frame is resting.");
  HttpMgr::HttpCmdRequest(6004, protocol::ResetIconFrameCS(), true);
  ASSERT_TRUE(Replied(6004));
  EXPECT_EQ(PopupText(), "That frame is resting.");
}

// A VIP record pushed while the city stands: the VIP label follows, and the
// city asks again for the stamina purchase offer.
TEST_F(CityScreenTest, AVipRecordShowsItsLevelAndAsksForTheStaminaOfferAgain) {
  LogIn();
  QVCityMainScreen* city = MakeCity();
  // Waits until the start's own requests are done, so the count taken next holds still.
  ASSERT_TRUE(FramesUntil([] { return QVNetworkProtocol::HttpMgr::m_self->PendingCount() == 0; }));
  const size_t offers = Sent(7104);
  dev.SetVipLv(kAccount, 3);
  HttpMgr::HttpCmdRequest(1681, 0);
  ASSERT_TRUE(Replied(7401));
  // The offer is asked for in answer to the VIP record, so the test waits again before it counts.
  ASSERT_TRUE(FramesUntil([] { return QVNetworkProtocol::HttpMgr::m_self->PendingCount() == 0; }));
  EXPECT_EQ(Text(city->m_vipLabel), "3");
  EXPECT_EQ(Sent(7104), offers + 1);
}

TEST_F(CityScreenTest, ActivitySwitchesFollowTheLevelGateAndReviewMode) {
  LogIn([](testkit::DevAccount& acc) {
    acc.level = 3;  // below "ACTIVITY_OPEN_LV"
    // One ungated switch and two gated ones, all open: below the limit only the button of 28 may
    // show.
    acc.city.actSwitches = {Switch(28, true), Switch(29, true), Switch(49, true)};
  });
  QVCityMainScreen* city = MakeCity();
  HttpMgr::HttpCmdRequest(7140, 0);
  ASSERT_TRUE(Replied(7140));
  EXPECT_TRUE(city->m_vipGiftBtn->activeSelf());
  EXPECT_FALSE(city->m_flashMythBtn->activeSelf());
  EXPECT_FALSE(city->m_sevenTargetBtn->activeSelf());
  // The hidden button of 49 must not ask for its data either.
  EXPECT_EQ(Sent(251106), 0u);

  // Level 6 passes the gate, so whatever is hidden from here on is hidden by review mode.
  QVPlayer::sharedInstance()->SetLv(6);
  Review();
  const auto& stored = QVLocalActivityDataMgr::Instance()->GetActivitySwitchInfo();
  ASSERT_TRUE(stored);
  // The stored reply itself is passed, not a copy, since the checks below expect its switch to be
  // closed in the store as well.
  city->CheckAcitityBtns(stored.get());
  EXPECT_FALSE(city->m_vipGiftBtn->activeSelf());
  EXPECT_FALSE(stored->actSwitchInfo[0].isOpen);
  engine::Engine::RunFor(0.5);
  EXPECT_EQ(Sent(251106), 0u);

  // A failed switch reply keeps the switches and shows nothing.
  dev.RefuseNext(7140, "Switches are resting.");
  HttpMgr::HttpCmdRequest(7140, 0);
  ASSERT_TRUE(Replied(7140));
  EXPECT_EQ(PopupText(), "");
}

TEST_F(CityScreenTest, HealSendsThePveTeamAndAnEmptyTeamOpensNoCreatureWindow) {
  LogIn([](testkit::DevAccount& acc) { acc.game.creatures = {testkit::DevStarterCard(1001)}; });
  QVCityMainScreen* city = MakeCity();
  std::vector<int64_t> team;
  const auto& pve = QVTeamsData::SharedInstance()->GetPveTeamInfo();
  // Slots without a creature hold no positive id and are skipped. The ids keep the list's order,
  // because the recorded request is compared as a whole, order included.
  for (const auto& [slot, id] : pve.m_heroList)
    if (id > 0) team.push_back(id);
  ASSERT_FALSE(team.empty());
  city->PetRecover();
  ASSERT_TRUE(Replied(1422));
  ASSERT_EQ(dev.Account(kAccount)->game.recoveries.size(), 1u);
  EXPECT_EQ(dev.Account(kAccount)->game.recoveries[0], team);

  // Empties the team on the client alone, so the prompt that follows comes from the screen's own
  // check and not from the server.
  QVTeamsData::SharedInstance()->GetPveTeamInfo().m_heroList.clear();
  city->ElfUI();
  engine::Engine::RunFrame();
  EXPECT_EQ(PopupText(), uikit::Localization::Get("PLESSE_FORMATION"));
}

// The sample table's badge 3 is finished at 10.
TEST_F(CityScreenTest, ABadgeFinishedInBattleIsAnnouncedWhenTheBattleCloses) {
  LogIn([](testkit::DevAccount& a) {
    protocol::BadgeInfo b;
    b.badgeId = 3;
    // One short of the finishing value, so the pushed progress of 10 is what completes the badge.
    b.progress = 9;
    a.peak.badges.badgeInfo = {b};
  });
  MakeCity();
  // The flag alone stands for a running battle; no battle scene is loaded.
  QVAppState::m_staBattleRunning = true;
  protocol::BadgeInfo done;
  done.badgeId = 3;
  done.progress = 10;
  testkit::PushDevBadgeChange(dev, kAccount, {done});
  QVNetworkProtocol::HttpMgr::HttpCmdRequest(2200, 0);  // any reply carries the queued push
  ASSERT_TRUE(Replied(2200));
  EXPECT_EQ(QVGetBadgeWindow::GetInstance(), nullptr) << "not over the battle";

  // The flag falls before the message goes out, so a listener that looks at it finds no battle
  // running.
  QVAppState::m_staBattleRunning = false;
  events::Messenger::Broadcast(QVMacro::CST_BATTLE_CLOSE_SCENE);
  ASSERT_TRUE(FramesUntil([] { return QVGetBadgeWindow::GetInstance() != nullptr; }));
  const auto* row = QVBadgeDataMgr::GetLocalBadgeInfo(3);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(Text(QVGetBadgeWindow::GetInstance()->m_nameLabel), row->m_badgeName);
  // The held change is used up by the announcement, so a later battle's end cannot show the same
  // badge again.
  EXPECT_FALSE(QVBadgeDataMgr::GetInstance()->GetSelfBadgeInfo()) << "announced once";
}

TEST_F(CityScreenTest, UnreadChatFromBeforeTheSceneLightsTheNewScreensChatDots) {
  LogIn();
  // Set before the screen exists and without a message, so the dots can light only if the new
  // screen reads the stored state itself.
  QVChattingDataMgr::SharedInstance()->IsPrivateChatHaveRed = true;
  QVCityMainScreen* city = MakeCity();
  ASSERT_TRUE(city->ChatRedPoint1 && city->ChatRedPoint2);
  EXPECT_TRUE(city->ChatRedPoint1->activeSelf());
  EXPECT_TRUE(city->ChatRedPoint2->activeSelf());
  QVChattingDataMgr::SharedInstance()->IsPrivateChatHaveRed = false;
}

TEST_F(CityScreenTest, TheTaskButtonStepsAsideInsideTheCreatureCentre) {
  LogIn();
  QVCityMainScreen* city = MakeCity();
  ASSERT_TRUE(city->m_taskbutton->activeSelf());
  for (bool entering : {true, false}) {
    // One message serves both ways, with the flag telling entering from leaving, so the button
    // must be hidden by true and brought back by false.
    events::Messenger::Broadcast<QVSceneDataMgr::BuildingCategory, bool>(
        QVMacro::SCENE_ENTER_ROOM, QVSceneDataMgr::BuildingCategory::VxCenter, entering);
    EXPECT_EQ(city->m_taskbutton->activeSelf(), !entering) << "entering " << entering;
  }
}

TEST_F(CityScreenTest, TheFollowerAnswerRecordsTheOwnFollowerAndClearsItWithNone) {
  LogIn([](testkit::DevAccount& acc) { acc.game.creatures = {testkit::DevStarterCard(1001)}; });
  MakeCity();
  const int64_t serial = dev.Account(kAccount)->game.creatures.front().id;
  // The order matters: the second round starts with a follower recorded, so the 0 it ends with is
  // a real clearing and not the starting value.
  for (const auto& [card, species] : {std::pair<int64_t, int32_t>{serial, 1001}, {0, 0}}) {
    protocol::ChangeFollowingPetCS ask;
    // The request names the creature by its own serial number, while the player's record holds its
    // species, here 1001.
    ask.cardId = card;
    QVNetworkProtocol::HttpMgr::HttpCmdRequest(2008, ask, true);
    ASSERT_TRUE(Replied(2008));
    EXPECT_EQ(QVPlayer::sharedInstance()->GetFollowPetId(), species);
  }
}

TEST_F(CityScreenTest, TheFriendFightPanelCarriesTheInviteButtonThatOpensTheFightWindow) {
  LogIn();
  QVCityMainScreen* city = MakeCity();
  engine::Engine::RunFor(0.6);  // the city's opening input lock
  auto* tips = city->m_friendFight->GetComponentInChildren<QVFriendFightTips>(true);
  ASSERT_NE(tips, nullptr);
  ASSERT_EQ(uikit::Press(tips->checkBtn.Get()), tips->checkBtn.Get());
  EXPECT_TRUE(QVUIWindowMgr::SharedInstance()->_IsExist(QVFriendFightWindow::kWindowId));
}

TEST_F(CityScreenTest, TheEmoticonButtonTogglesThePickerWhoseIconSendsItsBubble) {
  LogIn();
  QVCityMainScreen* city = MakeCity();
  engine::Engine::RunFor(0.6);  // the city's opening input lock
  ASSERT_EQ(uikit::Press(city->m_OpenEmoticonGo.Get()), city->m_OpenEmoticonGo.Get());
  auto* picker = city->m_emoticonPanel->GetComponent<QVEmoticonPanel>();
  ASSERT_NE(picker, nullptr);
  ASSERT_EQ(picker->m_EmoticonItemList.size(), 3u);  // one per icon of the atlas
  EXPECT_TRUE(city->m_emoticonPanel->activeSelf());
  engine::Engine::RunFrame();
  engine::GameObject* second = picker->m_EmoticonItemList[1].Get();
  ASSERT_EQ(uikit::Press(second), second);
  // A press on an icon closes the picker at once, before the server has answered the bubble.
  EXPECT_FALSE(city->m_emoticonPanel->activeSelf());
  ASSERT_TRUE(Replied(5011));
  ASSERT_EQ(uikit::Press(city->m_OpenEmoticonGo.Get()), city->m_OpenEmoticonGo.Get());
  EXPECT_TRUE(city->m_emoticonPanel->activeSelf());
  // Still three icons after the second opening; building them again would make six.
  EXPECT_EQ(picker->m_EmoticonItemList.size(), 3u);  // made once
}

TEST_F(CityScreenTest, TheCreatureButtonsDotFollowsTheStoresWorkAndIsAnnouncedAsTheBondKind) {
  LogIn();
  std::vector<std::pair<int, bool>> told;
  QVCityListeners listen;
  // Listening starts before the screen is built, so announcements made during its start are caught
  // as well.
  listen.Add<int, bool>(QVMacro::CST_UPDATE_FOLDBTN_RED_POINT, [&](int kind, bool on) { told.emplace_back(kind, on); });
  QVCityMainScreen* city = MakeCity();
  auto* heroes = city->m_characterBtn->GetComponent<QVCityHeroesBtn>();
  ASSERT_NE(heroes, nullptr);
  QVCharacterDataMgr* store = QVCharacterDataMgr::SharedInstance();
  // Asked from the store instead of assumed, so the test holds whether or not the account's
  // creatures have something to do.
  const bool work = store->CheckIfHeroesBtnNeedShowRedPoint();
  ASSERT_TRUE(Tap(city->m_foldBtn.Get()));  // shown: the dot is checked
  ASSERT_NE(heroes->m_redPoint, nullptr);
  EXPECT_EQ(heroes->m_redPoint->activeSelf(), work);
  ASSERT_FALSE(told.empty());
  EXPECT_EQ(told.back(), std::make_pair(static_cast<int>(QVCityMainScreen::E_TYPE_FETTER), work));

  // Without creatures there can be no work left. The message makes the button look again, as the
  // emptied list is not relied on to do so.
  store->ClearPbCharacterList();
  events::Messenger::Broadcast<>(QVMacro::CST_CITY_UPDATE_HEROES_BTN_RED_POINT);
  EXPECT_FALSE(heroes->m_redPoint->activeSelf());
  EXPECT_EQ(told.back(), std::make_pair(static_cast<int>(QVCityMainScreen::E_TYPE_FETTER), false));
}

TEST_F(CityScreenTest, TheFoldButtonsDotIsMadeOnceAndRemoved) {
  LogIn();
  QVCityMainScreen* city = MakeCity();
  city->AddFoldBtnRedPoint();
  // A second handle to the same dot. It shows at the end that the object itself is gone, which the
  // screen's emptied member alone would not prove.
  engine::Handle<engine::GameObject> dot = city->m_foldBtnRedPoint;
  ASSERT_NE(dot.Get(), nullptr);
  EXPECT_EQ(dot->parent(), city->m_foldBtn.Get());
  // The second call must find the dot already made and leave it in place, without stacking another
  // on top.
  city->AddFoldBtnRedPoint();
  EXPECT_EQ(city->m_foldBtnRedPoint.Get(), dot.Get());
  city->RemoveFoldBtnRedPoint();
  engine::Engine::RunFrame();
  EXPECT_EQ(city->m_foldBtnRedPoint.Get(), nullptr);
  EXPECT_FALSE(dot);
}

TEST_F(CityScreenTest, TheChatTickerIsMadeWhenTheScreenIsEnabledAndItsButtonsTurnItOnAndOff) {
  LogIn();
  // Set before MakeCity, because the ticker is made and its state shown as the screen is enabled.
  QVChattingDataMgr::SharedInstance()->IsShowChatState = true;
  QVCityMainScreen* city = MakeCity();
  ASSERT_NE(QVCityLastChat::GetInstance(), nullptr);
  ASSERT_EQ(city->m_chatWindow.Get(), QVCityLastChat::GetInstance()->gameObject());
  // The ticker is turned off by making its panel transparent, so the object lives on and the same
  // handle serves for both states.
  auto alpha = [&] { return city->m_chatWindow->GetComponent<uikit::UIPanel>()->alpha; };
  EXPECT_TRUE(city->m_showChatState->activeSelf());
  EXPECT_FALSE(city->m_showChatBtn->activeSelf());

  ASSERT_TRUE(Tap(city->m_hideChatBtn.Get()));
  // The tap changes the shared setting along with the widgets, so a screen built later finds the
  // player's choice.
  EXPECT_FALSE(QVChattingDataMgr::SharedInstance()->IsShowChatState);
  EXPECT_FLOAT_EQ(alpha(), 0.0f);
  EXPECT_TRUE(city->m_showChatBtn->activeSelf());
  EXPECT_FALSE(city->m_showChatState->activeSelf());

  ASSERT_TRUE(Tap(city->m_showChatBtn.Get()));
  EXPECT_TRUE(QVChattingDataMgr::SharedInstance()->IsShowChatState);
  EXPECT_FLOAT_EQ(alpha(), 1.0f);
  EXPECT_TRUE(city->m_showChatState->activeSelf());
}

}  // namespace
}  // namespace city_test
