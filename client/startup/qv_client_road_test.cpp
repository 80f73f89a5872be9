// The assembled client against the dev server on loopback: a new trainer's
// login brings the backpack, the currencies and the VIP record; the server's
// pushes change them, show the gains and the marquee; the first battle the
// client launches itself carries the bag the account owns.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <unistd.h>

#include "client/ui/qv_waiting_window.h"
#include "client/battle/flow/qv_battle_entity_manager.h"
#include "client/battle/flow/qv_character_entity.h"
#include "client/core/qv_creature_screens.h"
#include "client/core/qv_window_services.h"
#include "client/creatures/qv_character_data_mgr.h"
#include "client/creatures/growth/qv_character_window.h"
#include "client/creatures/growth/qv_get_character_window.h"
#include "client/battle/state/qv_skill_data_mgr.h"
#include "client/config/creature_rules.h"
#include "client/creatures/qv_character_data_mgr.h"
#include "client/battle/state/qv_item_types.h"
#include "client/battle_ui/battle_ui_test_support.h"
#include "client/battle_ui/qv_battle_bottom_bar.h"
#include "client/battle_ui/qv_battle_hp_bar.h"
#include "client/battle_ui/qv_battle_skill_btn.h"
#include "client/battle_ui/qv_battle_screen.h"
#include "client/battle_ui/qv_battle_ui_ctrl.h"
#include "client/config/qv_config_load.h"
#include "client/config/qv_localization.h"
#include "client/app/qv_app_manager.h"
#include "client/app/qv_ext_res_download.h"
#include "client/core/qv_stored_settings.h"
#include "client/creatures/exchange/qv_character_exchange_window.h"
#include "client/net/qv_sdk_mgr.h"
#include "client/core/qv_file_utils.h"
#include "client/items/qv_item_data_mgr.h"
#include "client/login/qv_login_scene.h"
#include "client/login/qv_privacy_window.h"
#include "client/net/http_mgr.h"
#include "client/net/qv_login_window.h"
#include "client/net/qv_platform_data_mgr.h"
#include "client/net/qv_protocol.h"
#include "client/net/qv_user_account.h"
#include "client/player/qv_player.h"
#include "client/player/qv_user_data_mgr.h"
#include "client/protocol/codec.h"
#include "client/startup/qv_client_startup.h"
#include "client/city/qv_city_main_screen.h"
#include "client/city/qv_task_window.h"
#include "client/ui/qv_window_asset.h"
#include "client/ui/qv_widget_paths.h"
#include "client/world/async_loading_scene.h"
#include "client/world/qv_player_controller_entity.h"
#include "client/world/qv_scene_data_mgr.h"
#include "client/world/qv_scene_mgr.h"
#include "client/world/vx_map_data_mgr.h"
#include "client/ui/qv_come_up_tips_window.h"
#include "client/ui/qv_marquee_window.h"
#include "client/ui/qv_ui_config_tables.h"
#include "client/ui/qv_ui_slot_kinds.h"
#include "client/battle/state/qv_battle_data_mgr.h"
#include "client/ui/qv_query_window.h"
#include "client/world/qv_system_setting_window.h"
#include "client/ui/qv_ui_data_mgr.h"
#include "platform/engine/camera.h"
#include "platform/engine/engine.h"
#include "platform/engine/random.h"
#include "platform/engine/scene_manager.h"
#include "platform/events/messenger.h"
#include "platform/sdk/channel_sdk.h"
#include "platform/settings/settings_store.h"
#include "platform/uikit/uikit.h"
#include "testkit/dev_server.h"
#include "testkit/dev_small_package.h"
#include "testkit/dev_stock_accounts.h"
#include "testkit/dev_world.h"
#include "testkit/inner_res_package.h"
#include "testkit/poll.h"

namespace {

using QVNetworkProtocol::HttpMgr;

constexpr int32_t kGold = 100000001;
constexpr int32_t kCrystal = 100000002;
constexpr int32_t kZumiBall = 20001;
constexpr int32_t kPotion = 40001;
constexpr const char* kAccount = "wren";
constexpr const char* kPassword = "tallgrass";

protocol::ItemMsg Item(int32_t id, int32_t count) {
  protocol::ItemMsg item;
  item.itemId = id;
  item.itemCount = count;
  return item;
}

class ClientRoadTest : public testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Reset();
    events::Messenger::Reset();
    uikit::TouchDriver::Reset();
    QVNetworkProtocol::QVProtocol::Reset();
    QVLoginWindow::ResetLoginState();
    QVAppManager::ResetAppStateForTests();
    engine::Application::set_streamingAssetsPath(QV_UI_DATA_DIR);
    dir = std::filesystem::temp_directory_path() / ("qv_client_road_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    ASSERT_TRUE(engine::SettingsStore::Shared().Open(dir));
    engine::SettingsStore::Shared().SetInt(QVPrivacyWindow::kPrivacyValKey, 1);
    battle_ui_test::PrepareScreen();
    QVUserAccount::SetCredentialFolder(dir);
    QVUserAccount::DestroyInstance();
    QVPlatformDataMgr::DestroyInstance();
    QVConfigLoad::ResetForTests();
    QVLocalization::ResetForTests();
    uikit::Localization::Reset();
    QVAppManager::mStaDataPath = QV_SAMPLE_DATA_DIR;
    QVFileUtils::SetTableKeys(QVTableKeys());
    // The phone's language, which the start-up's locale source reads.
    QVPlatformDataMgr::SharedInstance()->SetLanguageLocale("en_US");
    QVPlayer::Destroy();
    QVItemDataMgr::SharedInstance()->ClearPbItemList();
    testkit::DevAccount account;
    account.account = kAccount;
    account.password = kPassword;
    dev.AddAccount(account);
    ASSERT_TRUE(dev.Start());

    BeforeOpen();
    // As the shipped program assembles itself.
    QVClientStartup::Install();
    engine::SceneManager::RegisterScene("LoginWindow", [] {});
    engine::GameObject::Create("HttpMgr")->AddComponent<HttpMgr>();
    auto* mgr = engine::GameObject::Create("AppManager")->AddComponent<QVAppManager>();
    // The scene is opened here: the start-up's own wait is not wanted.
    mgr->StopCoroutine("CheckIfCanStart");
    QVWindowServices::Get().HideWaitingWindow();
    scene = engine::GameObject::Create("LoginWindow")->AddComponent<QVLoginScene>();
    scene->loginUrl = dev.LoginUrl();
    scene->gameVersion = testkit::DevServer::kGameVersion;
    ASSERT_TRUE(scene->Open());
  }
  virtual void BeforeOpen() {}
  void TearDown() override {
    QVAppManager::m_staInnerDataPath.clear();
    QVBattleScreen::Close();
    engine::Engine::Reset();
    QVClientStartup::Uninstall();
    QVNetworkProtocol::QVProtocol::Reset();
    QVUIDataMgr::Instance()->ResetForTests();
    QVUserAccount::DestroyInstance();
    QVUserAccount::SetCredentialFolder({});
    QVConfigLoad::ResetForTests();
    QVLocalization::ResetForTests();
    QVPlatformDataMgr::DestroyInstance();
    QVAppManager::ResetForTests();
    QVAppManager::ResetAppStateForTests();
    QVPlayer::Destroy();
    QVItemDataMgr::SharedInstance()->ClearPbItemList();
    uikit::Localization::Reset();
    engine::SettingsStore::Shared().Close();
    std::filesystem::remove_all(dir);
  }

  bool FramesUntil(const std::function<bool()>& done) {
    return testkit::PollUntil([&] {
      engine::Engine::RunFrame();
      return done();
    });
  }
  bool Active(const std::string& path) {
    auto* go = scene->Find(path);
    return go && go->activeInHierarchy();
  }
  bool Idle() { return HttpMgr::m_self->PendingCount() == 0; }
  void Type(const std::string& path, const std::string& text) {
    scene->Find(path)->GetComponent<uikit::UIInput>()->set_value(text);
  }
  // Taps once the waiting window no longer covers the button.
  void Tap(const std::string& path) {
    engine::GameObject* button = scene->Find(path);
    ASSERT_NE(button, nullptr) << path;
    ASSERT_TRUE(
        FramesUntil([&] { return uikit::TouchDriver::Raycast(uikit::TouchDriver::ScreenPointOf(button)) == button; }))
        << path;
    ASSERT_TRUE(uikit::Press(button)) << path;
  }
  // A new trainer through the creation, up to the starter choice.
  void UpToTheStarter() {
    Type("Camera/LoginPanel/AccountInput", kAccount);
    Type("Camera/LoginPanel/PasswordInput", kPassword);
    Tap("Camera/LoginPanel/ConfirmBtn");
    ASSERT_TRUE(FramesUntil([&] { return Active("Camera/ButtonPanel"); }));
    Tap("Camera/ButtonPanel/StartBtn");
    ASSERT_TRUE(FramesUntil([&] { return Active("Camera/PlayerCreatorPanel/Root/MakePlayButton"); }));
    Type("Camera/PlayerCreatorPanel/Root/PlayerNameSet/NameInput", "Wren");
    Tap("Camera/PlayerCreatorPanel/Root/MakePlayButton");
    ASSERT_TRUE(FramesUntil([&] { return Active("Camera/PlayerCreatorPanel/Root/ConfirmButton") && Idle(); }));
  }
  std::filesystem::path dir;
  testkit::DevServer dev;
  QVLoginScene* scene = nullptr;
};

TEST_F(ClientRoadTest, LoginDataAndPushesFillTheBackpackCurrenciesVipAndMarqueeAndTheFirstBattleBag) {
  UpToTheStarter();
  // The config load's UI step fills the UI system's own tables too (the
  // activity entries' level gates read them).
  ASSERT_NE(QVUIConfigTables::Current(), nullptr);
  EXPECT_FALSE(QVUIConfigTables::Current()->m_SystemActiveXml.empty());
  // The login data (after 1002 the client asks for 1005): the whole backpack and the VIP record.
  ASSERT_TRUE(FramesUntil([] { return QVItemDataMgr::SharedInstance()->GetPbItemCount(kZumiBall) == 5; }));
  EXPECT_EQ(QVPlayer::sharedInstance()->GetGold(), 1000);
  EXPECT_EQ(QVPlayer::sharedInstance()->GetCrystal(), 100);
  EXPECT_EQ(QVItemDataMgr::SharedInstance()->GetPbItemCount(kPotion), 3);
  EXPECT_EQ(QVItemDataMgr::SharedInstance()->GetPbItemCount(kGold), 0) << "currencies stay out of the backpack";
  EXPECT_EQ(QVPlayer::sharedInstance()->GetVipLv(), 0);

  // Pushes ride on the starter choice's reply: gains, VIP 3 and a notice.
  dev.PushBackpackChange(kAccount, {Item(kGold, 500), Item(kZumiBall, 2), Item(kPotion, -1)}, 0);
  dev.SetVipLv(kAccount, 3);
  protocol::GetNoticeSC notice;
  notice.noticeMsgs.emplace_back().msg = "Double [ff0000]rewards[-] tonight";
  notice.noticeMsgs.back().loopCount = 2;
  dev.Push(kAccount, testkit::ScriptFrame::Ok(5006, protocol::Encode(notice)));
  Tap("Camera/PlayerCreatorPanel/Root/Pet3");
  Tap("Camera/PlayerCreatorPanel/Root/ConfirmButton");

  // The gains ride on the reply that starts the first battle: they reach the
  // counts, and rise as no tips while the battle runs.
  std::set<std::string> tipsSeen;
  auto seeTips = [&] {
    if (QVComeResourceWindow* tips = QVComeResourceWindow::GetInstance())
      for (const std::string& t : uikit::VisibleTexts(tips->gameObject())) tipsSeen.insert(t);
  };
  ASSERT_TRUE(testkit::PollUntil([&] {
    engine::Engine::RunFrame();
    seeTips();
    return QVPlayer::sharedInstance()->GetGold() == 1500;
  }));
  EXPECT_TRUE(QVAppState::m_staBattleRunning);
  EXPECT_TRUE(tipsSeen.empty()) << *tipsSeen.begin();
  EXPECT_EQ(QVPlayer::sharedInstance()->GetGold(), 1500);
  EXPECT_EQ(QVItemDataMgr::SharedInstance()->GetPbItemCount(kZumiBall), 7);
  EXPECT_EQ(QVItemDataMgr::SharedInstance()->GetPbItemCount(kPotion), 2);
  EXPECT_EQ(QVPlayer::sharedInstance()->GetVipLv(), 3);
  EXPECT_EQ(QVPlayer::sharedInstance()->CreatePlayerInfoVerify().playerVipLv, 3);
  // The notice scrolls through the marquee, its markup shown as text.
  ASSERT_TRUE(FramesUntil([] {
    return QVMarqueeWindow::GetInstance() &&
           uikit::ShowsText(QVMarqueeWindow::GetInstance()->gameObject(), "Double [ff0000]rewards[-] tonight");
  }));
  ASSERT_NE(QVBattleScreen::Root(), nullptr) << "the client launched the first battle";

  // The first battle's bag reads the account's backpack. The first battle
  // is not a PvE kind, so its bag tab and speed button stay hidden: the
  // panels are asked directly.
  int asked = 0;
  events::Messenger::AddListener<>(QVMacro::CST_BATTLE_SHOW_SKILL_PANEL, &asked, [&asked] { ++asked; });
  ASSERT_TRUE(battle_ui_test::RunToCommand(asked));
  QVBattleBackpackPanel* bag = QVBattleScreen::Bag();
  ASSERT_NE(bag, nullptr);
  bag->gameObject()->SetActive(true);
  auto listed = [bag](int32_t useType) {
    std::vector<int32_t> ids;
    bag->ShowItemList(useType);
    for (auto* slot : bag->Slots()) ids.push_back(slot->GetItemSerId());
    return ids;
  };
  EXPECT_EQ(listed(QVItem::E_PETBALL), std::vector<int32_t>{kZumiBall});
  EXPECT_EQ(listed(QVItem::E_HP_PP), std::vector<int32_t>{kPotion});
  // VIP 3 offers the third speed in the speed button's cycle.
  QVBattleUICtrl* hud = QVBattleScreen::Hud();
  ASSERT_NE(hud, nullptr);
  bool triple = false;
  for (int press = 0; press < 3 && !triple; ++press) {
    hud->SpeedBtnEvent();
    triple = engine::Time::timeScale() == QVBattleUICtrl::CST_GAME_SPEED_X3;
  }
  EXPECT_TRUE(triple);
  events::Messenger::RemoveListener<>(QVMacro::CST_BATTLE_SHOW_SKILL_PANEL, &asked);
}

// The first battle fights the starter the server made: its bar reads the
// account's card, values and effort raised, as the creature window reads it
// after the battle, not a bare card of the starter's level.
TEST_F(ClientRoadTest, TheFirstBattlesStarterHasTheHealthItsCreatureWindowShows) {
  UpToTheStarter();
  Tap("Camera/PlayerCreatorPanel/Root/ConfirmButton");
  ASSERT_TRUE(FramesUntil([] {
    const QVBattleHpBar* bar = QVBattleScreen::PlayerBar();
    return bar && bar->owner() && bar->m_hpLabel && !bar->m_hpLabel->text().empty();
  }));
  const std::optional<testkit::DevAccount> mine = dev.Account(kAccount);
  ASSERT_TRUE(mine && mine->game.creatures.size() == 1);
  const protocol::Card starter = mine->game.creatures.front();
  const auto* kind = QVCharacterDataMgr::SharedInstance()->GetLocalCharacter(starter.cardId);
  ASSERT_NE(kind, nullptr);
  const int32_t full = QVCharacterDataMgr::SharedInstance()->GetCharacterAbility(starter, *kind).m_hp;
  ASSERT_EQ(starter.hp, full) << "a new starter comes at full health";
  EXPECT_EQ(QVBattleScreen::PlayerBar()->m_hpLabel->text(), qvui::Fraction(full, full));
  EXPECT_EQ(QVBattleScreen::PlayerBar()->owner()->GetDefaultHp(), full);
}

// A tap in the screen's corner, away from a panel's entries, on its cover.
// A player waits for the waiting window to go first.
engine::GameObject* TapCorner(const engine::GameObject* cover) {
  uikit::Vector2 corner = uikit::TouchDriver::ScreenPointOf(QVSystemSettingWindow::GetInstance()->gameObject());
  corner.x += 600;
  corner.y += 330;
  testkit::PollUntil([&] {
    engine::Engine::RunFrame();
    return uikit::TouchDriver::Raycast(corner) == cover;
  });
  return uikit::TouchDriver::Tap(corner);
}

// The requests of one id the client sent to the game server, decoded.
template <class T>
std::vector<T> Sent(const testkit::DevServer& dev, int32_t id) {
  std::vector<T> out;
  for (const testkit::ReceivedRequest& r : const_cast<testkit::DevServer&>(dev).http().Requests())
    if (r.id == id && protocol::Decode(r.body, out.emplace_back())) continue;
    else if (r.id == id) out.pop_back();
  return out;
}

// A trainer who plays already, in a client started afresh (nothing has used
// the world's store yet): the scene frame riding on the game login loads the
// town he stands in, and the city screen over it greets him by name.
TEST_F(ClientRoadTest, AReturningTrainerLogsInOntoHisTownWithTheCityScreen) {
  QVSceneDataMgr::Release();
  QVSceneDataMgr::ClearState();
  Type("Camera/LoginPanel/AccountInput", testkit::kLongTimeAccount);
  Type("Camera/LoginPanel/PasswordInput", testkit::kLongTimePassword);
  Tap("Camera/LoginPanel/ConfirmBtn");
  ASSERT_TRUE(FramesUntil([&] { return Active("Camera/ButtonPanel"); }));
  Tap("Camera/ButtonPanel/StartBtn");
  const int32_t town = testkit::DevWorldState::kFirstScene;
  ASSERT_TRUE(FramesUntil([&] {
    return QVSceneMgr::Instance && QVSceneMgr::Instance->areaId() == town && QVSceneMgr::Instance->m_buildFrame == 4 &&
           QVPlayerControllerEntity::SharedInstance() && QVCityMainScreen::Get();
  })) << "the login window stays: " << engine::SceneManager::activeSceneName();
  EXPECT_EQ(engine::FindObjectOfType<QVLoginScene>(), nullptr);
  EXPECT_TRUE(uikit::ShowsText(QVCityMainScreen::Get()->gameObject(), testkit::kLongTimeName));
}

TEST_F(ClientRoadTest, TheSettingsWindowShowsTheAccountDrawsARandomNameAndSendsPortraitAndFrame) {
  UpToTheStarter();
  ASSERT_TRUE(FramesUntil([] { return QVPlayer::sharedInstance()->GetId() != 0 && QVPlayer::sharedInstance()->GetGold() > 0; }));
  QVSystemSettingWindow* w = QVSystemSettingWindow::Create();
  ASSERT_NE(w, nullptr);
  engine::Engine::RunFrame();
  engine::GameObject* root = w->gameObject();
  EXPECT_TRUE(uikit::ShowsText(root, "Wren"));
  EXPECT_TRUE(uikit::ShowsText(root, std::to_string(QVPlayer::sharedInstance()->GetId())));

  // The random name comes from the name table, never the current name.
  ASSERT_EQ(uikit::Press(w->m_renameBtn.Get()), w->m_renameBtn.Get());
  ASSERT_EQ(uikit::Press(w->m_randomBtn.Get()), w->m_randomBtn.Get());
  const std::string drawn = w->m_renameInput->value();
  EXPECT_FALSE(drawn.empty());
  EXPECT_NE(drawn, "Wren");
  ASSERT_EQ(uikit::Press(w->m_coverBackgroundRename.Get()), w->m_coverBackgroundRename.Get());

  // Portraits: 30 entries; confirming before a choice asks for one; a chosen
  // portrait is sent as its number.
  ASSERT_EQ(uikit::Press(w->m_modifyPortraitBtn.Get()), w->m_modifyPortraitBtn.Get());
  engine::Engine::RunFrame();
  ASSERT_EQ(w->m_portraitList.size(), 30u);
  ASSERT_EQ(uikit::Press(w->m_confirmPortraitBtn.Get()), w->m_confirmPortraitBtn.Get());
  EXPECT_EQ(battle_ui_test::PopupText(), "Please choose a portrait.");
  engine::GameObject* fifth = w->m_portraitList.at(4).Get();
  ASSERT_EQ(uikit::Press(fifth), fifth);
  ASSERT_NE(QVQueryWindow::m_self, nullptr);
  engine::Engine::RunFor(0.5);
  engine::GameObject* yes = QVQueryWindow::m_self->m_twoBtnRightGo.Get();
  engine::GameObject* took = uikit::Press(yes);
  ASSERT_EQ(took, yes) << "the tap went to " << (took ? took->name() : "nothing") << ", under " << (took && took->parent() ? took->parent()->name() : "");
  ASSERT_TRUE(FramesUntil([&] { return !Sent<protocol::ResetIconCS>(dev, 6003).empty() && Idle(); }));
  EXPECT_EQ(Sent<protocol::ResetIconCS>(dev, 6003).at(0).iconUrl, "5");
  engine::GameObject* corner = TapCorner(w->m_modifyCoverBackground.Get());
  ASSERT_EQ(corner, w->m_modifyCoverBackground.Get()) << (corner ? corner->name() : "nothing");
  EXPECT_TRUE(w->m_portraitList.empty());
  EXPECT_FALSE(w->m_modifyPortraitPannel->activeSelf());

  // Frames: 4 entries; the tapped one is sent.
  ASSERT_EQ(uikit::Press(w->m_modifyFrameBtn.Get()), w->m_modifyFrameBtn.Get());
  engine::Engine::RunFrame();
  ASSERT_EQ(w->m_frameList.size(), 4u);
  engine::GameObject* second = w->m_frameList.at(1).Get();
  ASSERT_EQ(uikit::Press(second), second);
  ASSERT_EQ(uikit::Press(w->m_confirmFrameBtn.Get()), w->m_confirmFrameBtn.Get());
  ASSERT_TRUE(FramesUntil([&] { return !Sent<protocol::ResetIconFrameCS>(dev, 6004).empty(); }));
  EXPECT_EQ(Sent<protocol::ResetIconFrameCS>(dev, 6004).at(0).iconFrame, 2);

  // The shown-player slider sets how many other players the map shows.
  w->m_playerAmountSlider->set_value(0.5f);
  EXPECT_EQ(QVSceneDataMgr::playerDisplayCount, 15);

  // The customer-service text is the account login's.
  ASSERT_EQ(TapCorner(w->m_frameCoverBackground.Get()), w->m_frameCoverBackground.Get());
  ASSERT_EQ(uikit::Press(w->m_otherBtn.Get()), w->m_otherBtn.Get());
  ASSERT_EQ(uikit::Press(w->m_serviceBtn.Get()), w->m_serviceBtn.Get());
  ASSERT_NE(QVQueryWindow::m_self, nullptr);
  engine::Engine::RunFor(0.5);
  EXPECT_TRUE(uikit::ShowsText(QVQueryWindow::m_self->gameObject(),
                               "The Lanternwick help desk answers every day from 9 to 18."));
}

// The battle's catch and the settings' gift code greet the creature with the
// new-creature window; its answers reach the caller, which waits on them.
TEST_F(ClientRoadTest, ACaughtOrGiftedCreatureIsGreetedByTheNewCreatureWindowWhoseAnswersReachTheCaller) {
  UpToTheStarter();
  protocol::Card card;
  card.id = 880001;
  card.cardId = 1001;
  card.level = 4;
  struct Case {
    bool releasable;
    const char* tap;  // the button the player taps
    int kept, released;
  };
  for (const Case& c : {Case{true, "Camera/KeepBtn", 1, 0}, Case{false, "Camera/CloseBtn", 1, 0}}) {
    int kept = 0, released = 0;
    QVCharacterEntity::CatchAnswer release;
    if (c.releasable) release = [&] { ++released; };
    QVCreatureScreens::Get().ShowGetCharacterWindow(card, "Emberkit", [&] { ++kept; }, release, false);
    QVGetCharacterWindow* window = QVGetCharacterWindow::m_self;
    ASSERT_NE(window, nullptr) << c.tap;
    EXPECT_EQ(window->m_cancelGetBtn->activeSelf(), c.releasable) << c.tap;
    EXPECT_EQ(kept, 0) << "the caller waits for the player";
    engine::GameObject* button = window->gameObject()->Find(c.tap);
    ASSERT_NE(button, nullptr) << c.tap;
    ASSERT_EQ(uikit::Press(button), button) << c.tap;
    engine::Engine::RunFrame();
    EXPECT_EQ(kept, c.kept) << c.tap;
    EXPECT_EQ(released, c.released) << c.tap;
    EXPECT_EQ(QVGetCharacterWindow::m_self, nullptr) << c.tap;
  }

  // A gift code's creature: no release; closing ends the settings' wait.
  int done = 0;
  QVSystemSettingWindow::ShowGiftCreature(card.cardId, card, [&] { ++done; });
  QVGetCharacterWindow* window = QVGetCharacterWindow::m_self;
  ASSERT_NE(window, nullptr);
  EXPECT_FALSE(window->m_cancelGetBtn->activeSelf());
  ASSERT_EQ(uikit::Press(window->m_closeBtn.Get()), window->m_closeBtn.Get());
  engine::Engine::RunFrame();
  EXPECT_EQ(done, 1);
  // Without the creature's record nothing opens and the wait ends at once.
  QVSystemSettingWindow::ShowGiftCreature(card.cardId, std::nullopt, [&] { ++done; });
  EXPECT_EQ(done, 2);
  EXPECT_EQ(QVGetCharacterWindow::m_self, nullptr);
}

TEST_F(ClientRoadTest, ALevelStartsRewardsReachTheBattleStoreAndTheirSlotsShowIconAndName) {
  UpToTheStarter();
  protocol::StartLevelSC start;
  start.reward = {Item(kGold, 120), Item(kZumiBall, 2)};
  dev.Push(kAccount, testkit::ScriptFrame::Ok(1202, protocol::Encode(start)));
  Tap("Camera/PlayerCreatorPanel/Root/ConfirmButton");  // the starter's reply carries the push
  ASSERT_TRUE(FramesUntil([] { return QVBattleDataMgr::SharedInstance()->GetRewardList().has_value(); }));
  const auto& rewards = *QVBattleDataMgr::SharedInstance()->GetRewardList();
  ASSERT_EQ(rewards.size(), 2u);

  // The win page's slots: the item's icon and its name with the count.
  engine::GameObject* grid = engine::GameObject::Create("RewardGrid");
  std::vector<std::string> names;
  std::vector<std::string> icons;
  for (const protocol::ItemMsg& item : rewards) {
    engine::GameObject* slot = QVUIItemRewardSlot::Create(item.itemId, item.itemCount, grid);
    ASSERT_NE(slot, nullptr);
    auto* reward = slot->GetComponent<QVUIItemRewardSlot>();
    ASSERT_TRUE(reward && reward->m_nameLabel && reward->GetIconSetCS() && reward->GetIconSetCS()->m_iconSprite);
    names.push_back(reward->m_nameLabel->plainText());
    icons.push_back(reward->GetIconSetCS()->m_iconSprite->spriteName());
  }
  EXPECT_EQ(names, (std::vector<std::string>{"Gold\n120G", "Zumi Ball\nx2"}));
  EXPECT_EQ(icons, (std::vector<std::string>{"1", std::to_string(kZumiBall)}));
}

// The map stands, its trainer on it, the loading window gone.
bool OnMap(int32_t area) {
  return QVSceneMgr::Instance && QVSceneMgr::Instance->areaId() == area && QVSceneMgr::Instance->m_buildFrame == 4 &&
         !AsyncLoadingScene::m_instance && QVPlayerControllerEntity::SharedInstance();
}

// A tap on the map where the world point is drawn, once the input lock a
// scene start puts up has gone.
bool TapMap(engine::Vector3 world) {
  engine::Engine::RunUntil(
      [] { return !QVLockScreenWindow::m_self || !QVLockScreenWindow::m_self->gameObject()->activeInHierarchy(); }, 10);
  engine::GameObject* go = engine::GameObject::FindInScene("Camera/FollowCamera");
  auto* camera = go ? go->GetComponent<engine::Camera>() : nullptr;
  if (!camera) return false;
  const engine::Vector3 at = camera->WorldToScreenPoint(world);
  return uikit::TouchDriver::Tap({at.x, at.y}) != nullptr;
}

// The "mm:ss" of the battle clock in seconds.
int ClockSeconds(const std::string& shown) {
  const size_t colon = shown.find(':');
  return colon == std::string::npos ? -1 : std::stoi(shown.substr(0, colon)) * 60 + std::stoi(shown.substr(colon + 1));
}

// The new trainer wins the first battle, starts from the login window into
// the town, walks through the portal into the field and into the grass until
// a wild creature appears, and is asked for his first command there.
class WildRoadTest : public ClientRoadTest {
 protected:
  void TearDown() override {
    events::Messenger::RemoveListener<>(QVMacro::CST_BATTLE_OPEN_SCENE, &opened);
    events::Messenger::RemoveListener<>(QVMacro::CST_BATTLE_SHOW_SKILL_PANEL, &asked);
    ClientRoadTest::TearDown();
  }
  void IntoAWildBattle() {
    // The login scene as the client builds it, on this test's account server.
    engine::SceneManager::RegisterScene("LoginWindow", [this] {
      scene = engine::GameObject::Create("LoginWindow")->AddComponent<QVLoginScene>();
      scene->loginUrl = dev.LoginUrl();
      scene->gameVersion = testkit::DevServer::kGameVersion;
      EXPECT_TRUE(scene->Open());
    });
    // What the first battle's buttons show each time they are offered.
    std::vector<std::vector<std::string>> offered;
    events::Messenger::AddListener<>(QVMacro::CST_BATTLE_SHOW_SKILL_PANEL, &offered, [&] { offered.push_back(Moves()); });
    UpToTheStarter();
    Tap("Camera/PlayerCreatorPanel/Root/ConfirmButton");
    ASSERT_TRUE(FramesUntil([] { return QVBattleEntityManager::GetInstance() != nullptr; }));
    ASSERT_TRUE(battle_ui_test::PlayToEnd());
    ASSERT_TRUE(QVBattleDataMgr::SharedInstance()->m_battleIsWin);
    events::Messenger::RemoveListener<>(QVMacro::CST_BATTLE_SHOW_SKILL_PANEL, &offered);
    ASSERT_FALSE(offered.empty());
    firstMoves = offered.back();
    // The starter knew its species' moves at its level by the table, latest
    // first, and its health on record is within its maximum on either side.
    const auto& table = QVCharacterDataMgr::SharedInstance()->Table();
    const std::optional<testkit::DevAccount> mine = dev.Account(kAccount);
    ASSERT_TRUE(mine && mine->game.creatures.size() == 1);
    const protocol::Card& starter = mine->game.creatures.front();
    const auto* kind = QVCharacterDataMgr::SharedInstance()->GetLocalCharacter(starter.cardId);
    ASSERT_NE(kind, nullptr);
    std::vector<std::string> known;
    for (int32_t id : ConfigLookup::GrowSkillsKnownAt(table, kind->m_growSkillReference, starter.level))
      known.push_back(QVSkillDataMgr::SharedInstance()->GetActiveSkillInfo(id)->m_name);
    known.resize(4, "-");
    EXPECT_EQ(firstMoves, known);
    EXPECT_LE(starter.hp, QVCharacterDataMgr::SharedInstance()->GetCharacterAbility(starter, *kind).m_hp) << "on the server";
    for (const auto& c : QVCharacterDataMgr::SharedInstance()->GetPbCharacterList()) {
      const auto* species = QVCharacterDataMgr::SharedInstance()->GetLocalCharacter(c->cardId);
      ASSERT_NE(species, nullptr);
      EXPECT_LE(c->hp, QVCharacterDataMgr::SharedInstance()->GetCharacterAbility(*c, *species).m_hp) << "in the client";
    }
    // Back at the login window: the trainer logs in again.
    ASSERT_TRUE(FramesUntil([&] {
      return engine::SceneManager::activeSceneName() == "LoginWindow" && engine::FindObjectOfType<QVLoginScene>() &&
             scene->window() && Active("Camera/LoginPanel/ConfirmBtn") && Idle();
    }));
    // The world's store afresh, taking the town's scene frame in (as the tour makes it).
    AsyncLoadingScene::ResetForTests();
    QVSceneDataMgr::Release();
    QVSceneDataMgr::ClearState();
    VxMapDataMgr::MapLoadOk = false;
    VxMapDataMgr::LocalMapInfo.reset();
    QVSceneDataMgr::SharedInstance();

    Type("Camera/LoginPanel/AccountInput", kAccount);
    Type("Camera/LoginPanel/PasswordInput", kPassword);
    Tap("Camera/LoginPanel/ConfirmBtn");
    ASSERT_TRUE(FramesUntil([&] { return Active("Camera/ButtonPanel/StartBtn") && Idle(); }));
    constexpr int32_t kTown = 110000005, kField = 110000001;
    Tap("Camera/ButtonPanel/StartBtn");
    ASSERT_TRUE(engine::Engine::RunUntil([] { return OnMap(kTown); }, 30));
    EXPECT_EQ(QVBattleScreen::Root(), nullptr) << "the first battle's screen still covers the town";
    // He starts at his starter's level with its stamina limit, not past it.
    const int32_t lv = QVPlayer::sharedInstance()->GetLv();
    EXPECT_EQ(lv, mine->game.creatures.front().level);
    EXPECT_EQ(QVPlayer::sharedInstance()->GetAp(), QVUserDataMgr::SharedInstance()->GetCurrLvMaxAp(lv));
    EXPECT_EQ(dev.Account(kAccount)->pve.ap, QVUserDataMgr::SharedInstance()->GetCurrLvMaxAp(lv));
    // Up the square in short steps: a point far north of him stands on the
    // screen under the city's top buttons.
    for (float z : {6.0f, 10.0f}) {
      ASSERT_TRUE(TapMap({0, 0, z}));
      engine::Engine::RunUntil([] {
        auto* trainer = QVPlayerControllerEntity::SharedInstance();
        return trainer && !trainer->isRun();
      }, 10);
    }
    ASSERT_TRUE(TapMap({0, 0, 14}));  // the portal at the town's north edge
    ASSERT_TRUE(engine::Engine::RunUntil([] { return OnMap(kField); }, 30));
    EXPECT_EQ(QVBattleScreen::Root(), nullptr) << "the first battle's screen still covers the field";

    // Into the grass and out again until a wild creature appears.
    events::Messenger::AddListener<>(QVMacro::CST_BATTLE_OPEN_SCENE, &opened, [this] {
      opened = true;
      openedAt = engine::Time::timeAsDouble();
    });
    events::Messenger::AddListener<>(QVMacro::CST_BATTLE_SHOW_SKILL_PANEL, &asked, [this] { ++asked; });
    engine::Random::InitState(20261);
    for (int walk = 0; walk < 60 && !opened; ++walk) {
      ASSERT_TRUE(TapMap(walk % 2 == 0 ? engine::Vector3{0, 0, 6} : engine::Vector3{0, 0, -0.5f}));
      engine::Engine::RunUntil([&] {
        auto* trainer = QVPlayerControllerEntity::SharedInstance();
        return opened || QVSceneDataMgr::playerState == QVSceneDataMgr::PlayerState::EnterBattle ||
               (trainer && !trainer->isRun());
      }, 10);
      engine::Engine::RunUntil([&] { return opened; }, 3);
    }
    ASSERT_TRUE(opened) << "no wild creature in the grass";
    ASSERT_TRUE(battle_ui_test::RunToCommand(asked));
  }
  static std::vector<std::string> Moves() { return battle_ui_test::MoveNames(); }
  bool opened = false;
  double openedAt = 0;
  int asked = 0;
  std::vector<std::string> firstMoves;  // the first battle's
};

// The wild battle's screen is its own, not the first battle's, up to the
// wild creature's fall.
TEST_F(WildRoadTest, AfterTheFirstBattleAWildBattleShowsItsOwnSkillsPpClockAndBalls) {
  ASSERT_NO_FATAL_FAILURE(IntoAWildBattle());

  // The skill buttons are the wild battle's creature's, with its PP: the
  // moves it knew in the first battle.
  EXPECT_EQ(Moves(), firstMoves);
  QVCharacterEntity* hero = QVBattleEntityManager::GetCurrPlayerEntity();
  ASSERT_NE(hero, nullptr);
  for (int i = 0; i < 4; ++i) {
    QVBattleSkillBtn* button = QVBattleScreen::SkillPanel()->Button(i);
    ASSERT_NE(button, nullptr) << i;
    const std::shared_ptr<QVSkillInfo> skill = hero->GetSkillInfoByIndex(i);
    EXPECT_EQ(button->owner(), hero) << i;
    EXPECT_EQ(button->skill(), skill) << i;
    if (!skill) continue;
    EXPECT_EQ(button->m_nameLabel->text(), skill->m_name) << i;
    EXPECT_EQ(button->m_ppValLabel->text(), std::to_string(skill->m_currPPVal) + "/" + std::to_string(skill->m_maxPPVal))
        << i;
  }
  // The clock counts this battle's seconds.
  const int clock = ClockSeconds(QVBattleScreen::Hud()->m_timeLabel->text());
  EXPECT_GE(clock, 0);
  EXPECT_LE(clock, static_cast<int>(engine::Time::timeAsDouble() - openedAt) + 1);
  // One ball per team creature on each side, each for this battle's pools.
  QVCharacterEntity* wild = QVBattleEntityManager::GetCurrEnemyEntity();
  ASSERT_NE(wild, nullptr);
  for (const auto& [bar, side] : {std::pair{QVBattleScreen::PlayerBar(), hero->GetPlayerEntity()},
                                  std::pair{QVBattleScreen::EnemyBar(), wild->GetPlayerEntity()}}) {
    ASSERT_TRUE(bar && side);
    ASSERT_EQ(bar->balls().size(), side->GetWavesPoolList().size());
    for (size_t i = 0; i < bar->balls().size(); ++i)
      EXPECT_EQ(bar->balls()[i].m_wavePool, side->GetWavesPoolList()[i].get()) << i;
  }

  // The wild creature falls, its bar looking its ball up among this battle's pools.
  const auto met = dev.Account(kAccount)->world.wild;
  ASSERT_EQ(met.size(), 1u);
  const auto* foe = QVCharacterDataMgr::SharedInstance()->GetLocalEnemyInfo(met.front().enemyId);
  ASSERT_NE(foe, nullptr);
  const int64_t starter = hero->m_cardInfo->id;
  const int32_t before = QVCharacterDataMgr::SharedInstance()->GetPbCard(starter)->exp;
  ASSERT_TRUE(battle_ui_test::PlayToEnd());
  EXPECT_TRUE(QVBattleDataMgr::SharedInstance()->m_battleIsWin);
  // Its experience moves the new trainer's starter's bar, answered with the
  // result and kept by the server for his next login.
  ASSERT_TRUE(FramesUntil([&] { return Idle(); }));
  const int32_t after = before + foe->m_exp;
  ASSERT_GT(foe->m_exp, 0);
  EXPECT_EQ(QVCharacterDataMgr::SharedInstance()->GetPbCard(starter)->exp, after);
  EXPECT_EQ(dev.Account(kAccount)->game.creatures.front().exp, after);
  // Back on the map his creature window reads the new figure.
  ASSERT_TRUE(engine::Engine::RunUntil([] { return QVBattleScreen::ResultContinueButton() != nullptr; }, 60));
  ASSERT_TRUE(engine::Engine::RunUntil(
      [] { return uikit::Press(QVBattleScreen::ResultContinueButton()) == QVBattleScreen::ResultContinueButton(); }, 30));
  ASSERT_TRUE(engine::Engine::RunUntil([] { return OnMap(110000001); }, 30));
  auto* city = engine::FindObjectOfType<QVCityMainScreen>();
  ASSERT_NE(city, nullptr);
  // The window stack's root, as the client's start-up makes it; the heroes
  // button of the folded row (this fixture lays no button rows out, so the
  // tap goes to the button itself).
  engine::GameObject* root = qvui::InstantiateAsset("CommonWindows/UIWindowRoot", "WildRoadTest");
  ASSERT_NE(root, nullptr);
  root->set_name("UIWindowRoot");
  engine::GameObject* creatures = city->m_characterBtn.Get();
  ASSERT_NE(creatures, nullptr);
  creatures->SetActive(true);
  ASSERT_TRUE(uikit::SendTouchMessage(creatures, "OnClick"));
  const std::string bar = std::to_string(after) + "/" +
                          std::to_string(QVCharacterDataMgr::SharedInstance()->GetCurrLvNeedExp(
                              QVCharacterDataMgr::SharedInstance()->GetPbCard(starter)->level));
  EXPECT_TRUE(FramesUntil([&] {
    QVCharacterWindow* window = QVCharacterWindow::GetInstance();
    return window && uikit::ShowsText(window->gameObject(), bar);
  })) << bar << ": " << (QVCharacterWindow::GetInstance() ? uikit::DumpTree(QVCharacterWindow::GetInstance()->gameObject()) : "no creature window");
}

// A ball thrown in the wild catches the creature, and the catch counts for
// his daily catch task: the task list reads the server's new count.
TEST_F(WildRoadTest, ACatchInTheWildCountsForTheDailyCatchTask) {
  // The window stack's root with its camera, as the client's start-up makes it.
  engine::GameObject* root = qvui::InstantiateAsset("CommonWindows/UIWindowRoot", "WildRoadTest");
  ASSERT_NE(root, nullptr);
  root->set_name("UIWindowRoot");
  dev.EditAccount(kAccount, [](testkit::DevAccount& acc) { acc.modules.dayTask = 0; });  // his daily tasks are open
  ASSERT_NO_FATAL_FAILURE(IntoAWildBattle());
  auto tap = [](const std::string& path) {
    engine::GameObject* go = qvui::At(QVBattleScreen::Root(), path);
    return go && uikit::TouchDriver::Press(go) == go;
  };
  ASSERT_TRUE(tap(std::string(QVBattleScreen::kBottomBarPath) + "/Root/BagTab"));
  ASSERT_TRUE(tap(std::string(QVBattleScreen::kBagPath) + "/Menu/BallBtn"));
  engine::LogCapture log;
  ASSERT_TRUE(tap(std::string(QVBattleScreen::kBagPath) + "/List/Grid/slot_001"));
  // The caught creature is greeted; he closes the greeting, and the battle ends.
  ASSERT_TRUE(engine::Engine::RunUntil([] { return QVGetCharacterWindow::m_self != nullptr; }, 30))
      << "no greeting of the caught creature";
  // The throw, the ball and the capture play from the sample assets.
  EXPECT_FALSE(log.Contains(engine::LogLevel::Warning, "asset missing")) << log.Dump();
  engine::GameObject* keep = QVGetCharacterWindow::m_self->gameObject()->Find("Camera/CloseBtn");
  ASSERT_NE(keep, nullptr);
  ASSERT_TRUE(engine::Engine::RunUntil([&] { return keep->activeInHierarchy() && uikit::Press(keep) == keep; }, 30))
      << uikit::DumpTree(QVGetCharacterWindow::m_self->gameObject());
  ASSERT_TRUE(engine::Engine::RunUntil([] { return QVBattleScreen::ResultContinueButton() != nullptr; }, 60))
      << "the caught creature's battle does not end";
  ASSERT_TRUE(engine::Engine::RunUntil(
      [] { return uikit::Press(QVBattleScreen::ResultContinueButton()) == QVBattleScreen::ResultContinueButton(); }, 30));
  ASSERT_TRUE(engine::Engine::RunUntil([] { return OnMap(110000001); }, 30));
  auto* city = engine::FindObjectOfType<QVCityMainScreen>();
  ASSERT_NE(city, nullptr);
  QVPlayer::sharedInstance()->SetLv(10);  // the level the daily tab opens at
  engine::GameObject* button = city->m_taskbutton.Get();
  ASSERT_NE(button, nullptr);
  ASSERT_TRUE(FramesUntil([&] { return uikit::TouchDriver::Press(button) == button; }));
  ASSERT_TRUE(FramesUntil([] { return QVTaskWindow::GetInstance() != nullptr; }));
  engine::GameObject* daily = QVTaskWindow::GetInstance()->gameObject()->Find("Tabs/DayBtn");
  ASSERT_TRUE(FramesUntil([&] { return daily && uikit::Press(daily) == daily; }));
  EXPECT_TRUE(FramesUntil([] {
    QVTaskWindow* window = QVTaskWindow::GetInstance();
    return window && uikit::ShowsText(window->gameObject(), "Catch 3 wild creatures. (2 / 3)");
  })) << (QVTaskWindow::GetInstance() ? uikit::DumpTree(QVTaskWindow::GetInstance()->gameObject()) : "no task window");
}

// The new trainer loses the first battle: the starter is chosen on the
// server already, so the way on is the login window, as after a win, and
// the next login enters the town with it.
TEST_F(ClientRoadTest, ALostFirstBattleGoesBackToTheLoginWindowAndTheNextLoginEntersTheTown) {
  engine::SceneManager::RegisterScene("LoginWindow", [this] {
    scene = engine::GameObject::Create("LoginWindow")->AddComponent<QVLoginScene>();
    scene->loginUrl = dev.LoginUrl();
    scene->gameVersion = testkit::DevServer::kGameVersion;
    EXPECT_TRUE(scene->Open());
  });
  UpToTheStarter();
  Tap("Camera/PlayerCreatorPanel/Root/ConfirmButton");
  ASSERT_TRUE(FramesUntil([] {
    const QVBattleEntityManager* m = QVBattleEntityManager::GetInstance();
    return m && !m->GetHeroesList().empty();
  }));
  // His starter comes in on its last point of health, and its foe moves first.
  for (QVCharacterEntity* hero : QVBattleEntityManager::GetInstance()->GetHeroesList()) hero->SetCurrHp(1);
  for (QVCharacterEntity* foe : QVBattleDataMgr::SharedInstance()->GetEnemyList()) foe->SetDafaultSpeed(9999);
  ASSERT_TRUE(battle_ui_test::PlayToEnd());
  ASSERT_FALSE(QVBattleDataMgr::SharedInstance()->m_battleIsWin);
  ASSERT_TRUE(FramesUntil([&] {
    return engine::SceneManager::activeSceneName() == "LoginWindow" && scene && scene->window() &&
           Active("Camera/LoginPanel/ConfirmBtn") && Idle();
  })) << "the lost battle leaves him on its screen";
  EXPECT_EQ(QVBattleScreen::Root(), nullptr) << "the lost battle's screen stays";
  AsyncLoadingScene::ResetForTests();
  QVSceneDataMgr::Release();
  QVSceneDataMgr::ClearState();
  VxMapDataMgr::MapLoadOk = false;
  VxMapDataMgr::LocalMapInfo.reset();
  QVSceneDataMgr::SharedInstance();
  Type("Camera/LoginPanel/AccountInput", kAccount);
  Type("Camera/LoginPanel/PasswordInput", kPassword);
  Tap("Camera/LoginPanel/ConfirmBtn");
  ASSERT_TRUE(FramesUntil([&] { return Active("Camera/ButtonPanel/StartBtn") && Idle(); }));
  Tap("Camera/ButtonPanel/StartBtn");
  EXPECT_TRUE(engine::Engine::RunUntil([] { return OnMap(110000005); }, 30)) << "the next login does not enter the town";
}

// A phone whose packaged resources are broken at the first start.
class ClientUnpackTest : public ClientRoadTest {
 protected:
  void BeforeOpen() override {
    package = dir / "package";
    std::filesystem::create_directories(package / "assets/ARes");
    std::ofstream(package / "assets/ARes/InnerRes.zip", std::ios::binary) << "not a zip archive";
    QVAppManager::mStaDataPath = (dir / "data").string();
    QVAppManager::m_staInnerDataPath = package.string();
    engine::Application::set_platform(engine::RuntimePlatform::Android);
  }
  std::filesystem::path package;
};

TEST_F(ClientUnpackTest, AFailedUnpackOffersTheRetryWhichUnpacksOnceThePackageIsSound) {
  auto queryShown = [] { return QVQueryWindow::m_self && QVQueryWindow::m_self->gameObject()->activeInHierarchy(); };
  ASSERT_TRUE(FramesUntil(queryShown)) << "the player is not left on the unpack panel";
  ASSERT_TRUE(FramesUntil([] {
    return uikit::ShowsText(QVQueryWindow::m_self->gameObject(), uikit::Localization::Get("UNZIP_FAILED_1"));
  }));
  EXPECT_FALSE(Active("Camera/LoginPanel"));

  std::string error;
  ASSERT_TRUE(testkit::WriteInnerResPackage(QV_SAMPLE_DATA_DIR, package, "InnerRes.zip", "", &error)) << error;
  engine::GameObject* retry = QVQueryWindow::m_self->gameObject()->Find("Camera/OneBtn");
  ASSERT_TRUE(FramesUntil([&] { return uikit::TouchDriver::Raycast(uikit::TouchDriver::ScreenPointOf(retry)) == retry; }));
  engine::Engine::RunFor(0.5);  // the dialog takes taps once it has opened
  ASSERT_EQ(uikit::Press(retry), retry);
  ASSERT_TRUE(engine::Engine::RunUntil([&] { return Active("Camera/LoginPanel"); }, 30));
  EXPECT_TRUE(std::filesystem::exists(dir / "data/Xml/RC2/pets.pb"));
}

// A phone of a small-package build: the channel's platform data says so, and
// its packaged tables unpack into a data folder of its own.
class ClientSmallPackageTest : public ClientRoadTest {
 protected:
  void BeforeOpen() override {
    const std::filesystem::path package = dir / "package";
    std::string error;
    ASSERT_TRUE(testkit::WriteInnerResPackage(QV_SAMPLE_DATA_DIR, package, "InnerRes.zip", "", &error)) << error;
    QVAppManager::mStaDataPath = (dir / "data").string();
    QVAppManager::m_staInnerDataPath = package.string();
    engine::Application::set_platform(engine::RuntimePlatform::Android);
    testkit::UseSmallPackageChannel(dev.http().Url(""));
    // What the start-up reads once the channel SDK is ready.
    QVPlatformDataMgr::SharedInstance()->ParseConfig(QVSdkMgr::GetPlatformData());
  }
  void TearDown() override {
    sdk::ChannelSdk::Shared().EditScript([](sdk::Script& s) { s.answers.erase("GetPlatformData"); });
    QVExternalResDownloadDataMgr::Release();
    ClientRoadTest::TearDown();
  }
  static QVQueryWindow* Asking() {
    QVQueryWindow* q = QVQueryWindow::m_self;
    return q && q->gameObject()->activeInHierarchy() && q->m_content &&
                   q->m_content->text() == uikit::Localization::Get("EXT_DOWNLOAD_FILE_TIP")
               ? q
               : nullptr;
  }
  void Answer(bool download) {
    QVQueryWindow* q = Asking();
    ASSERT_NE(q, nullptr);
    ASSERT_TRUE(FramesUntil([q] { return q->canClick(); }));
    engine::GameObject* button = download ? q->m_twoBtnRightGo.Get() : q->m_twoBtnLeftGo.Get();
    ASSERT_TRUE(FramesUntil([&] { return uikit::TouchDriver::Raycast(uikit::TouchDriver::ScreenPointOf(button)) == button; }))
        << "the answer is covered by "
        << (uikit::TouchDriver::Raycast(uikit::TouchDriver::ScreenPointOf(button))
                ? uikit::TouchDriver::Raycast(uikit::TouchDriver::ScreenPointOf(button))->name()
                : "nothing");
    ASSERT_EQ(uikit::TouchDriver::Press(button), button);
    engine::Engine::RunFrame();
  }
};

// A trainer past level 10 is offered the server's extra resources right
// after his login; until he takes them, a feature that needs them asks again
// and waits. Once downloaded they sit in his data folder, the version is kept
// and the feature opens.
TEST_F(ClientSmallPackageTest, AfterTheLoginTheExtraResourcesAreOfferedDownloadedAndNoLongerAskedFor) {
  // The window stack's root, as the client's start makes it.
  ASSERT_NE(qvui::InstantiateAsset("CommonWindows/UIWindowRoot", "test"), nullptr);
  ASSERT_TRUE(FramesUntil([&] { return Active("Camera/LoginPanel"); }));
  Type("Camera/LoginPanel/AccountInput", "quenra");
  Type("Camera/LoginPanel/PasswordInput", "not-a-real-pw-2");
  Tap("Camera/LoginPanel/ConfirmBtn");
  ASSERT_TRUE(FramesUntil([&] { return Active("Camera/ButtonPanel"); }));
  Tap("Camera/ButtonPanel/StartBtn");
  ASSERT_TRUE(FramesUntil([] { return QVCityMainScreen::Get() && Asking(); }))
      << "no download offered after the login";
  EXPECT_EQ(uikit::Localization::Get("EXT_DOWNLOAD_FILE_TIP"), "More game files are needed. Download them now?");
  Answer(false);
  ASSERT_FALSE(HasFatalFailure());

  QVCityMainScreen* city = QVCityMainScreen::Get();
  ASSERT_TRUE(FramesUntil([&] { return uikit::TouchDriver::Press(city->m_foldBtn.Get()) == city->m_foldBtn.Get(); }));
  engine::Engine::RunFor(1.5);
  engine::GameObject* exchange = city->m_sevenActivitybtn.Get();
  ASSERT_TRUE(FramesUntil([&] { return uikit::TouchDriver::Press(exchange) == exchange; }));
  engine::Engine::RunFrame();
  ASSERT_NE(Asking(), nullptr) << "the exchange does not wait for the extra resources";
  EXPECT_EQ(QVCharacterExchangeWindow::m_self, nullptr);
  Answer(true);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(engine::Engine::RunUntil(
      [] { return QVExternalResDownloadDataMgr::SharedInstance()->IsNewestVer(); }, 30))
      << "the download does not finish";
  engine::Engine::RunFrame();
  EXPECT_EQ(engine::FindObjectOfType<QVExternalResDownloadWindow>(), nullptr);
  EXPECT_EQ(engine::SettingsStore::Shared().GetInt(QVSettingKeys::kExtResVersion), 1);
  std::ifstream installed(dir / "data" / testkit::kExtraResourceFile);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(installed), {}), testkit::kExtraResourceText);

  ASSERT_TRUE(FramesUntil([&] { return uikit::TouchDriver::Press(exchange) == exchange; }));
  engine::Engine::RunFrame();
  EXPECT_EQ(Asking(), nullptr);
  EXPECT_NE(QVCharacterExchangeWindow::m_self, nullptr) << "the exchange does not open";
}

}  // namespace
