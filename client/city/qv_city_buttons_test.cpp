// The city screen's buttons a player taps on the assembled client against
// the dev server: the adventure and user-centre buttons in their layout
// places, the exchange entry behind its download check, the rotating fold
// button, the online-time gift button and the creature shortcuts of the
// go-to routes.
#include "client/battle/qv_instance_item.h"
#include "client/shop/qv_recharge_windows.h"
#include "client/startup/city_test_support.h"
#include "client/city/peak_test_support.h"

#include <cmath>
#include <functional>

#include "client/activities/qv_online_reward.h"
#include "client/battle/state/qv_battle_data_mgr.h"
#include "client/city/qv_tutorial_mgr.h"
#include "client/city/qv_ui_button_fold.h"
#include "client/app/qv_ext_res_download.h"
#include "client/creatures/exchange/qv_character_exchange_window.h"
#include "client/creatures/exchange/qv_ordinary_exchange_panel.h"
#include "client/creatures/growth/qv_character_popups.h"
#include "client/creatures/growth/qv_character_window.h"
#include "client/creatures/qv_character_data_mgr.h"
#include "client/creatures/qv_teams_data.h"
#include "client/creatures/growth/qv_ui_character_use_exp_panel.h"
#include "client/core/qv_macro.h"
#include "client/net/qv_platform_data_mgr.h"
#include "client/ui/qv_ui_data_mgr.h"
#include "platform/events/messenger.h"
#include "platform/sdk/channel_sdk.h"
#include "client/core/qv_stored_settings.h"
#include "platform/settings/settings_store.h"
#include "testkit/dev_city.h"
#include "testkit/dev_friends.h"
#include "testkit/dev_stock_accounts.h"
#include "testkit/fake_providers.h"

namespace city_test {
namespace {

class CityButtonsTest : public CityTest {
 protected:
  void SetUp() override {
    CityTest::SetUp();
    if (HasFatalFailure()) return;
    SetTexts(ExtraTexts(), {{"WONDER_EXCHANGE", "Creature swap"}, {"EXT_DOWNLOAD_FILE_TIP", "Fetch the extra packs?"}});
  }
  void TearDown() override {
    QVPlatformDataMgr::SharedInstance()->ParseConfig("ShowUserCenter = false\n");
    QVExternalResDownloadDataMgr::Release();
    CityTest::TearDown();
  }
  static float TurnOf(const engine::GameObject* go) {
    const float z = std::fmod(go->transform().localEulerAngles().z, 360.0f);
    return z < 0 ? z + 360 : z;
  }
  // Unfolds the main lists and waits for the buttons to arrive.
  bool Unfold(QVCityMainScreen* city) {
    if (!Tap(city->m_foldBtn.Get())) return false;
    engine::Engine::RunFor(1.5);
    return city->FoldBtnIsOn();
  }
  static std::string Label(engine::GameObject* root, const char* path) {
    engine::GameObject* go = root ? root->Find(path) : nullptr;
    auto* l = go ? go->GetComponent<uikit::UILabel>() : nullptr;
    return l ? l->text() : "<none>";
  }
};

TEST_F(CityButtonsTest, TheAdventureAndUserCentreButtonsAnswerWhereTheLayoutHasThem) {
  LogIn();
  QVPlatformDataMgr::SharedInstance()->ParseConfig("ShowUserCenter = true\n");
  QVCityMainScreen* city = MakeCity();
  engine::Engine::RunFrame();

  // The adventure button of the town's right-hand group, moved to its place.
  ASSERT_TRUE(city->m_adventureBtn);
  EXPECT_EQ(city->m_adventureBtn->parent()->name(), "AdventureBtnRoot");
  EXPECT_EQ(city->m_adventureBtn->transform().localPosition, engine::Vector3(-92, 0, 0));
  // It starts the fixed adventure battle: the battle scene is asked for once.
  int adventures = 0;
  events::Messenger::AddListener<>(QVMacro::CST_BATTLE_OPEN_SCENE, this, [&] { ++adventures; });
  ASSERT_TRUE(Tap(city->m_adventureBtn.Get()));
  events::Messenger::RemoveListener<>(QVMacro::CST_BATTLE_OPEN_SCENE, this);
  EXPECT_EQ(adventures, 1);
  auto& battle = QVBattleDataMgr::SharedInstance()->m_currInstanceInfo;
  ASSERT_TRUE(battle.has_value());
  EXPECT_EQ(battle->m_mapIdNameList, std::vector<std::string>{"map_01_01"});
  // Something to fight: a battle with no foe ended as it began and left the
  // town without its windows.
  ASSERT_TRUE(battle->m_localLevelInfo.has_value());
  ASSERT_EQ(battle->m_localLevelInfo->m_waveList.size(), 1u);
  ASSERT_EQ(battle->m_localLevelInfo->m_waveList[0].m_enemyList.size(), 1u);
  EXPECT_EQ(battle->m_localLevelInfo->m_waveList[0].m_enemyList[0].m_id, QVInstanceItem::kOpeningFoe);
  battle.reset();

  // The channel's user centre, shown because the channel has one.
  ASSERT_TRUE(city->m_userCenterBtn->activeSelf());
  sdk::ChannelSdk::Shared().ClearCalls();
  ASSERT_TRUE(Tap(city->m_userCenterBtn.Get()));
  EXPECT_EQ(sdk::ChannelSdk::Shared().CountCalls("EnterUserCenter"), 1u);
}

// The buttons that open a named screen or ask the server, tapped one after
// the other; each screen is closed again before the next tap.
TEST_F(CityButtonsTest, EachScreenButtonOpensItsScreenOrAsksTheServer) {
  // The server runs the wheel, the limited creature and both rankings.
  LogIn([](testkit::DevAccount& acc) {
    for (int32_t type : {30, 32, 36, 37}) {
      protocol::ActSwitchInfo on;
      on.type = type;
      on.isOpen = true;
      acc.city.actSwitches.push_back(on);
    }
  });
  QVCityMainScreen* city = MakeCity();
  HttpMgr::HttpCmdRequest(7140, 0);
  ASSERT_TRUE(Replied(7140));
  ASSERT_TRUE(Unfold(city));
  QVUISystem* ui = QVUISystem::Instance();
  struct Row {
    const char* name;
    engine::Handle<engine::GameObject> button;
    const char* screen;  // or none: a request
    int32_t request;
    std::function<bool()> also;
  };
  auto style = [ui](int s) { return [ui, s] { return ui->m_ActivityingStyle == s; }; };
  auto rank = [](int r) { return [r] { return QVRechargeRankRun::rechargeRank() == r; }; };
  const std::vector<Row> rows = {
      {"attendance", city->m_attendanceBtn, "QVRegn", 0, nullptr},
      {"activity", city->m_activityBtn, "QVActivityIng", 0, style(0)},
      {"weal", city->m_wealBtn, "QVActivityIng", 0, style(1)},
      {"shop mall", city->m_shopMallBtn, "QVShop", 0, nullptr},
      {"pvp", city->m_pvpBtn, "QVActivity", 0, nullptr},
      {"mailbox", city->m_MailboxBtn, "QVMailbox", 0, nullptr},
      {"creature centre", city->m_characterCenterBtn, "ElfCenter", 0, nullptr},
      {"egg", city->m_egeBtn, "QVLightTemple", 0, nullptr},
      {"lucky wheel", city->m_luckyBtn, "QVluckWheel", 0, nullptr},
      {"recharge rank", city->m_rechargeRankBtn, "QVRechargeRank", 0, rank(1)},
      {"diamond rank", city->m_diamondRankBtn, "QVRechargeRank", 0, rank(2)},
      {"limited creature", city->m_godBtn, nullptr, 7130, nullptr},
      {"daily gift", city->m_everyGiftBtn, nullptr, 7112, nullptr},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ASSERT_TRUE(row.button);
    ui->m_ActivityingStyle = 5;
    QVRechargeRankRun::rechargeRank() = 0;
    const size_t before = row.request ? Sent(row.request) : 0;
    ASSERT_TRUE(Tap(row.button.Get()));
    engine::Engine::RunFrame();
    if (row.screen) {
      EXPECT_TRUE(ui->IsOpening(row.screen));
      ui->CloseAllUI();
    } else {
      EXPECT_EQ(Sent(row.request), before + 1);
    }
    if (row.also) {
      EXPECT_TRUE(row.also());
    }
  }
}

TEST_F(CityButtonsTest, TheExchangeButtonOffersTheDueDownloadBeforeTheWindowThenOpensItsFirstPage) {
  LogIn([](testkit::DevAccount& acc) { acc.level = 12; });
  struct SmallPackage {
    SmallPackage() { QVPlatformDataMgr::SharedInstance()->ParseConfig("smallPackage = true\n"); }
    ~SmallPackage() { QVPlatformDataMgr::SharedInstance()->ParseConfig("smallPackage = false\n"); }
  } smallPackage;
  QVExternalResDownloadDataMgr::SharedInstance()->SetWasChecked(true);
  QVExternalResDownloadDataMgr::SharedInstance()->SetIsNewestVer(false);
  QVCityMainScreen* city = MakeCity();
  ASSERT_TRUE(Unfold(city));

  ASSERT_TRUE(Tap(city->m_sevenActivitybtn.Get()));
  engine::Engine::RunFrame();
  QVQueryWindow* q = QVQueryWindow::m_self;
  ASSERT_TRUE(q && q->gameObject()->activeSelf());
  EXPECT_EQ(q->m_content->text(), "Fetch the extra packs?");
  EXPECT_EQ(QVCharacterExchangeWindow::m_self, nullptr) << "the window waits for the packs";
  ASSERT_TRUE(FramesUntil([q] { return q->canClick(); }));
  ASSERT_TRUE(uikit::TouchDriver::Press(q->m_twoBtnLeftGo.Get()));  // not now
  engine::Engine::RunFrame();

  // With the packs in place the window opens on the stack, titled, on its first page.
  QVExternalResDownloadDataMgr::SharedInstance()->SetIsNewestVer(true);
  ASSERT_TRUE(Tap(city->m_sevenActivitybtn.Get()));
  QVCharacterExchangeWindow* w = QVCharacterExchangeWindow::m_self;
  ASSERT_NE(w, nullptr);
  ASSERT_NE(QVUIWindowMgr::SharedInstance()->GetTop(), nullptr);
  EXPECT_EQ(QVUIWindowMgr::SharedInstance()->GetTop()->WndID(), 126);
  EXPECT_EQ(w->m_bigTitleLabel->text(), "Creature swap");
  EXPECT_TRUE(w->m_exchangePanel->gameObject()->activeSelf());
  EXPECT_TRUE(w->m_exchangeToggle->value());
}

TEST_F(CityButtonsTest, TheFoldButtonTurnsWithTheListsAndBackWhenATutorialFoldsThem) {
  LogIn();
  QVCityMainScreen* city = MakeCity();
  auto* fold = city->m_foldBtn->GetComponent<QVUIButtonFold>();
  ASSERT_NE(fold, nullptr) << "the layout puts the turn on the fold button";
  ASSERT_TRUE(Unfold(city));
  EXPECT_NEAR(TurnOf(city->m_foldBtn.Get()), 315.0f, 0.01f);
  ASSERT_TRUE(Tap(city->m_foldBtn.Get()));
  engine::Engine::RunFor(0.5);
  EXPECT_FALSE(city->FoldBtnIsOn());
  EXPECT_NEAR(TurnOf(city->m_foldBtn.Get()), 0.0f, 0.01f);

  // A city guide folds the lists in as the player's tap would: the turn goes back too.
  ASSERT_TRUE(Unfold(city));
  city->FoldForGuide();
  engine::Engine::RunFor(0.5);
  EXPECT_FALSE(city->FoldBtnIsOn());
  EXPECT_NEAR(TurnOf(city->m_foldBtn.Get()), 0.0f, 0.01f);
}

TEST_F(CityButtonsTest, TheSocialDotFollowsTheServersPushAndGoesOutWhenTheFriendsWindowOpens) {
  engine::SettingsStore::Shared().DeleteKey(QVPerferKeys::SocalKeyRedPoint);
  LogIn();
  QVCityMainScreen* city = MakeCity();
  ASSERT_NE(city, nullptr);
  ASSERT_TRUE(Unfold(city));
  engine::GameObject* friends = city->m_friendBtn.Get();
  engine::GameObject* dot = friends->FindChild("SocialRedPoint");
  ASSERT_NE(dot, nullptr);
  EXPECT_FALSE(dot->activeInHierarchy());

  // A friend request comes with the server's social dot.
  testkit::DevFriendsApply(dev, testkit::kLongTimeAccount, kAccount);
  HttpMgr::HttpCmdRequest(1000, 0);
  ASSERT_TRUE(Replied(1000));
  EXPECT_TRUE(dot->activeInHierarchy());
  EXPECT_NE(engine::SettingsStore::Shared().GetInt(QVPerferKeys::SocalKeyRedPoint), 0);

  ASSERT_TRUE(Tap(friends));
  ASSERT_TRUE(Replied(5201));
  EXPECT_FALSE(dot->activeSelf());
  EXPECT_EQ(engine::SettingsStore::Shared().GetInt(QVPerferKeys::SocalKeyRedPoint), 0);
}

TEST_F(CityButtonsTest, TheOnlineGiftButtonCountsDownInItsPlaceAndOpensTheGiftWindow) {
  LogIn([](testkit::DevAccount& acc) {
    acc.signInPass.giftCurrent = 0;
    acc.signInPass.giftSecondsLeft = 125;
  });
  QVCityMainScreen* city = MakeCity();
  ASSERT_TRUE(FramesUntil([] { return QVOnLineRewardBtn::Instance() && QVOnLineRewardBtn::Instance()->m_CurrentOnlineInfo; }));
  QVOnLineRewardBtn* button = QVOnLineRewardBtn::Instance();
  EXPECT_EQ(button->gameObject()->parent(), city->m_onLineRewardRoot.Get());
  EXPECT_TRUE(button->gameObject()->activeInHierarchy());
  // Counted from the moment the state came, on real time.
  const double got = button->LastRealTime();
  RunTo(got + 5.5);
  EXPECT_EQ(Label(button->gameObject(), "CountDownLabel"), "00:01:59");
  RunTo(got + 65.5);
  EXPECT_EQ(Label(button->gameObject(), "CountDownLabel"), "00:00:59");

  ASSERT_TRUE(Tap(button->gameObject()));
  engine::GameObject* window = button->m_OnLineWindow.Get();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(Label(window, "ReceiveBtn/Label"), uikit::Localization::Get("LATER_RECEIVE"));
  EXPECT_EQ(window->Find("RewardGrid")->children().size(), 2u) << "gold and one item of the first tier";

  // Run out: the label turns to the claim text and the glow shows.
  RunTo(got + 125.5);
  EXPECT_EQ(Label(button->gameObject(), "CountDownLabel"), "00:00:00");
  EXPECT_FALSE(button->effGo->activeSelf());
  RunTo(got + 126.1);
  EXPECT_EQ(Label(button->gameObject(), "CountDownLabel"), uikit::Localization::Get("PROMPTLY_GET"));
  EXPECT_TRUE(button->effGo->activeSelf());
}

// Each trainer's gift counts his own time online: the next one to log in on
// the device starts from his own count, and the first one's stood still
// while he was away.
TEST_F(CityButtonsTest, TheOnlineGiftCountsEachTrainersOwnTimeOnline) {
  LogInAs("tavik", "not-a-real-pw-1", [](testkit::DevAccount& acc) { acc.signInPass.giftSecondsLeft = 1800; });
  MakeCity();
  ASSERT_TRUE(FramesUntil([] { return QVOnLineRewardBtn::Instance() && QVOnLineRewardBtn::Instance()->m_CurrentOnlineInfo; }));
  QVOnLineRewardBtn* button = QVOnLineRewardBtn::Instance();
  // The seconds the button counts down from, as the server answers them.
  auto shown = [&] {
    HttpMgr::HttpCmdRequest(6305, int32_t{0});
    EXPECT_TRUE(Replied(6305));
    return button->RemainingTime();
  };
  dev.AdvanceClock(10 * 60 * 1000);
  EXPECT_EQ(shown(), 1200) << "ten minutes online";
  LogIn([](testkit::DevAccount& acc) { acc.signInPass.giftSecondsLeft = 3600; });
  EXPECT_EQ(shown(), 3600) << "the second trainer's own count";
  dev.AdvanceClock(5 * 60 * 1000);
  EXPECT_EQ(shown(), 3300);
  LogInAs("tavik", "not-a-real-pw-1");
  EXPECT_EQ(shown(), 1200) << "the first one's count stood still while he was away";
}

// The long-time stock player's gift chain on the server's clock: a claim the
// client's own count-down calls ready is refused until the server's clock
// has run too; the claim credits the tier's drop, the next tier counts down,
// and the last tier's creature is stored on the account.
TEST_F(CityButtonsTest, TheOnlineGiftIsClaimableOnTheServersClockCreditsItsTierAndStartsTheNext) {
  constexpr int32_t kPotion = 40001, kLastTierCreature = 1002;
  const char* account = testkit::kLongTimeAccount;
  LogInAs(account, testkit::kLongTimePassword, [](testkit::DevAccount& acc) { acc.signInPass.giftSecondsLeft = 20; });
  QVCityMainScreen* city = MakeCity();
  ASSERT_NE(city, nullptr);
  ASSERT_TRUE(FramesUntil([] { return QVOnLineRewardBtn::Instance() && QVOnLineRewardBtn::Instance()->m_CurrentOnlineInfo; }));
  QVOnLineRewardBtn* button = QVOnLineRewardBtn::Instance();
  EXPECT_EQ(button->m_CurrentOnlineInfo->progress, 2) << "the stock player is on the second tier";
  EXPECT_EQ(button->RemainingTime(), 20);
  ASSERT_TRUE(Tap(button->gameObject()));
  engine::GameObject* window = button->m_OnLineWindow.Get();
  ASSERT_NE(window, nullptr);
  auto claimOpen = [&] {
    auto* collider = window->Find("ReceiveBtn")->GetComponent<uikit::BoxCollider>();
    return collider && collider->enabled();
  };

  // Only the client's clock ran: the server refuses, the button is free again.
  RunTo(button->LastRealTime() + 21.1);
  ASSERT_TRUE(FramesUntil(claimOpen));
  const int64_t goldBefore = QVPlayer::sharedInstance()->GetGold();
  const int32_t potionsBefore = QVItemDataMgr::SharedInstance()->GetPbItemCount(kPotion);
  ASSERT_TRUE(Tap(window->Find("ReceiveBtn")));
  ASSERT_TRUE(Replied(6306));
  EXPECT_EQ(PopupText(), "The gift is not ready yet.");
  EXPECT_TRUE(FramesUntil(claimOpen)) << "a refused claim frees the button";
  EXPECT_EQ(QVPlayer::sharedInstance()->GetGold(), goldBefore);

  // The server's clock runs out too: the claim credits the tier's gold and potion.
  dev.AdvanceClock(20'000);
  ASSERT_TRUE(Tap(window->Find("ReceiveBtn")));
  ASSERT_TRUE(Replied(6306));
  EXPECT_EQ(QVPlayer::sharedInstance()->GetGold(), goldBefore + 400);
  EXPECT_EQ(QVItemDataMgr::SharedInstance()->GetPbItemCount(kPotion), potionsBefore + 1);
  const testkit::DevAccount stored = *dev.Account(account);
  EXPECT_EQ(stored.game.gold, testkit::DevLongTimePlayer().game.gold + 400);
  // The third tier counts down from its own length, on both clocks.
  EXPECT_EQ(button->m_CurrentOnlineInfo->progress, 3);
  EXPECT_EQ(button->RemainingTime(), 1800);
  EXPECT_EQ(testkit::DevGiftSecondsLeft(stored.signInPass, dev.NowMs()), 1800);
  EXPECT_EQ(Label(button->gameObject(), "CountDownLabel"), "00:30:00");
  dev.AdvanceClock(600'000);
  EXPECT_EQ(testkit::DevGiftSecondsLeft(dev.Account(account)->signInPass, dev.NowMs()), 1200);

  // The last tier's creature is the account's once claimed.
  dev.AdvanceClock(1'200'000);
  const size_t creatures = QVCharacterDataMgr::SharedInstance()->GetPbCharacterList().size();
  HttpMgr::HttpCmdRequest(6305, 0);
  ASSERT_TRUE(Replied(6305));
  ASSERT_TRUE(FramesUntil(claimOpen));
  ASSERT_TRUE(Tap(window->Find("ReceiveBtn")));
  ASSERT_TRUE(Replied(6306));
  const std::vector<protocol::Card> owned = dev.Account(account)->game.creatures;
  EXPECT_EQ(std::count_if(owned.begin(), owned.end(), [&](const protocol::Card& c) { return c.cardId == kLastTierCreature; }),
            std::count_if(stored.game.creatures.begin(), stored.game.creatures.end(),
                          [&](const protocol::Card& c) { return c.cardId == kLastTierCreature; }) + 1);
  EXPECT_EQ(QVCharacterDataMgr::SharedInstance()->GetPbCharacterList().size(), creatures + 1);
  EXPECT_EQ(dev.Account(account)->game.gold, stored.game.gold + 600);
  EXPECT_FALSE(button->gameObject()->activeSelf()) << "every gift of the day is claimed";
}

TEST_F(CityButtonsTest, TheOnlineGiftButtonHidesWhenTheDayIsOver) {
  LogIn([](testkit::DevAccount& acc) { acc.signInPass.giftOverToday = true; });
  MakeCity();
  ASSERT_TRUE(FramesUntil([this] { return Sent(6305) == 1; }));
  ASSERT_NE(QVOnLineRewardBtn::Instance(), nullptr);
  ASSERT_TRUE(FramesUntil([] { return !QVOnLineRewardBtn::Instance()->gameObject()->activeSelf(); }));
}

TEST_F(CityButtonsTest, TheOnlineGiftButtonStaysHiddenAndSilentInReviewMode) {
  LogIn();
  testkit::FakePlatformView review;
  review.resNeedSwitch = true;
  QVAppManager::m_staIsApCheck = true;
  MakeCity();
  engine::Engine::RunFor(1);
  ASSERT_NE(QVOnLineRewardBtn::Instance(), nullptr);
  EXPECT_FALSE(QVOnLineRewardBtn::Instance()->gameObject()->activeSelf());
  EXPECT_EQ(Sent(6305), 0u);
}

TEST_F(CityButtonsTest, CreatureGoToRoutesOpenTheTeamOnItsPotionsItsOwnValuesOrTheDisplaySet) {
  LogIn([](testkit::DevAccount& acc) { acc.game.creatures = {testkit::DevStarterCard(1001)}; });
  MakeCity();
  ASSERT_FALSE(QVTeamsData::SharedInstance()->GetPveTeamCardList().empty());
  QVUIDataMgr* data = QVUIDataMgr::Instance();

  // 10001: the team's window with the experience potions of its first creature.
  data->OpenUI(10001);
  QVCharacterWindow* w = QVCharacterWindow::GetInstance();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->m_enterType, QVCharacterWindow::E_SPRITE);
  ASSERT_TRUE(w->m_useExpPanel);
  EXPECT_TRUE(w->m_useExpPanel->gameObject()->activeSelf());
  w->CloseWindow();
  ASSERT_TRUE(FramesUntil([] { return !QVCharacterWindow::GetInstance(); }));

  // 10009: its individual values, the experience hint hidden once the show panel stands.
  data->OpenUI(10009);
  w = QVCharacterWindow::GetInstance();
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(w->m_resetPanel);
  EXPECT_TRUE(w->m_resetPanel->gameObject()->activeSelf());
  EXPECT_FALSE(w->m_abilityPanel->gameObject()->activeSelf());
  engine::GameObject* hint = w->gameObject()->Find("CharacterShowPanel(Clone)/CharacterRoot/ExpPanel/TextSprite");
  ASSERT_NE(hint, nullptr);
  engine::Engine::RunFor(0.1);
  EXPECT_FALSE(hint->activeSelf());
  w->CloseWindow();
  ASSERT_TRUE(FramesUntil([] { return !QVCharacterWindow::GetInstance(); }));

  // 10010 without a team: the team prompt, and the display-set popup all the same.
  QVTeamsData::SharedInstance()->GetPveTeamInfo().m_heroList.clear();
  data->OpenUI(10010);
  engine::Engine::RunFrame();
  EXPECT_EQ(QVCharacterWindow::GetInstance(), nullptr);
  EXPECT_EQ(PopupText(), uikit::Localization::Get("PLESSE_FORMATION"));
  EXPECT_NE(engine::FindObjectOfType<QVCharacterSetShowWindow>(), nullptr);
}

}  // namespace
}  // namespace city_test
