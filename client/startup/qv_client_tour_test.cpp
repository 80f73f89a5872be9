// A tour of the assembled client as a trainer who plays already takes it:
// logged in against the dev server, on the city screen, each button of the
// screen, of its fold lists and of the field's HUD tapped in turn through the
// touch driver, and each go-to route taken, the window that opens read for
// what the server sent, then left as a player leaves it.
#include "client/creatures/centre/qv_property_run.h"
#include "client/startup/city_test_support.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <optional>
#include <regex>
#include <set>

#include "client/activities/qv_activity_mgr.h"
#include "client/activities/qv_flicker_theme_window.h"
#include "client/shop/qv_first_recharge.h"
#include "client/battle_ui/battle_ui_test_support.h"
#include "client/battle_ui/qv_battle_screen.h"
#include "client/battle/state/qv_battle_data_mgr.h"
#include "client/battle/state/qv_skill_data_mgr.h"
#include "client/social/chat/qv_city_last_chat.h"
#include "client/social/interaction/qv_arena_handle_window.h"
#include "client/social/interaction/qv_friend_fight_window.h"
#include "client/items_ui/qv_backpack_window.h"
#include "client/ui/qv_ui_slot_kinds.h"
#include "client/items_ui/qv_ui_back_use_item_window.h"
#include "client/items_ui/runes/qv_window_endeavor_popup.h"
#include "client/creatures/growth/qv_character_show_panel.h"
#include "client/creatures/qv_character_data_mgr.h"
#include "client/battle/qv_instance_item.h"
#include "client/city/qv_user_account_upgrade_window.h"
#include "client/creatures/growth/qv_character_window.h"
#include "client/creatures/growth/qv_get_character_window.h"
#include "client/creatures/growth/qv_ui_character_break_panel.h"
#include "client/creatures/growth/qv_ui_character_reset_panel.h"
#include "client/ui/qv_ui_data_goto.h"
#include "client/creatures/centre/qv_learning_machine.h"
#include "client/startup/assembly_scan_test_support.h"
#include "client/ui/qv_ui_data_mgr.h"
#include "client/ui/qv_ui_shown.h"
#include "client/app/qv_app_manager.h"
#include "client/player/qv_player.h"
#include "client/pve/qv_champion_load_mgr.h"
#include "client/pve/qv_instance_prepare_window.h"
#include "client/pve/qv_pve_prepare_window.h"
#include "client/ui/qv_timer_mgr.h"
#include "client/world/async_loading_scene.h"
#include "client/city/qv_task_items.h"
#include "client/city/qv_task_window.h"
#include "client/world/qv_field_state_panel.h"
#include "client/world/qv_hunt_panel.h"
#include "client/world/qv_interaction_controller.h"
#include "client/world/qv_map_window.h"
#include "client/world/qv_mini_map_mgr.h"
#include "client/world/qv_npc.h"
#include "client/world/qv_player_controller_entity.h"
#include "client/world/qv_scene_data_mgr.h"
#include "client/world/qv_scene_mgr.h"
#include "client/world/qv_system_setting_window.h"
#include "client/world/vx_map_data_mgr.h"
#include "platform/engine/scene_manager.h"
#include "platform/uikit/inspect.h"
#include "testkit/dev_server_options.h"
#include "testkit/dev_city.h"
#include "testkit/dev_friends.h"
#include "testkit/dev_pay.h"
#include "testkit/dev_replies.h"
#include "testkit/dev_social.h"
#include "testkit/dev_stock_accounts.h"

namespace city_test {
namespace {

using Button = engine::Handle<engine::GameObject> QVCityMainScreen::*;

// What must show after a tap: the window (the name of the object that comes
// into view) with a text of the server's data for the player in it.
struct Shows {
  const char* window;
  std::string text;
  std::string also = {};  // a second text, when one does not say it all
  std::string more = {};  // and a third
};

class ClientTourTest : public CityTest {
 protected:
  // A client started afresh: no windows or UI data of earlier tests.
  void SetUp() override {
    QVUISystem::Instance()->ResetForTests();
    QVUIDataMgr::Instance()->ResetForTests();
    CityTest::SetUp();
  }

  // The long-time player on the city screen, the greeting of the themed
  // event closed as he closes it.
  QVCityMainScreen* EnterCity(const std::function<void(testkit::DevAccount&)>& edit = {}) {
    LogInAs(testkit::kLongTimeAccount, testkit::kLongTimePassword, edit);
    if (HasFatalFailure()) return nullptr;
    return CloseGreeting(MakeCity());
  }

  // The city's first replies in, and the greetings closed: the themed
  // event's, and the first-recharge offer that follows the notices.
  QVCityMainScreen* CloseGreeting(QVCityMainScreen* city) {
    engine::Engine::RunFor(1.0);
    Settle();
    for (QVFlickerThemeWindow* theme : engine::FindObjectsOfType<QVFlickerThemeWindow>()) {
      EXPECT_TRUE(Tap(theme->closeBtn.Get())) << "the greeting takes no close";
      Settle();
    }
    for (QVFirstRechargeWindow* offer : engine::FindObjectsOfType<QVFirstRechargeWindow>()) {
      EXPECT_TRUE(Tap(offer->m_closeBtn.Get())) << "the first-recharge offer takes no close";
      Settle();
    }
    return city;
  }

  // He logs in where the server has him standing: the login's scene reply
  // loads that map, and with it the city screen, as in the shipped client.
  // What the client keeps across scenes is kept across this load as well.
  QVCityMainScreen* EnterMap(int32_t scene, const std::string& account = testkit::kLongTimeAccount,
                             const std::string& password = testkit::kLongTimePassword) {
    engine::DontDestroyOnLoad(QVUIWindowMgr::SharedInstance()->gameObject());
    if (auto* app = engine::FindObjectOfType<QVAppManager>()) engine::DontDestroyOnLoad(app->gameObject());
    // Where he stands he has been: the server has the place recorded.
    dev.EditAccount(account, [scene](testkit::DevAccount& acc) {
      acc.world.sceneId = scene;
      if (std::ranges::find(acc.world.recordedScenes, scene) == acc.world.recordedScenes.end())
        acc.world.recordedScenes.push_back(scene);
    });
    // The world's store afresh, listening to this client's replies.
    AsyncLoadingScene::ResetForTests();
    QVSceneDataMgr::Release();
    QVSceneDataMgr::ClearState();
    VxMapDataMgr::MapLoadOk = false;
    VxMapDataMgr::LocalMapInfo.reset();
    QVSceneDataMgr::SharedInstance();
    // The login's replies already send requests of their own.
    if (!HttpMgr::m_self) engine::GameObject::Create("HttpMgr")->AddComponent<HttpMgr>();
    HttpMgr::SetCmdUrl(dev.GameUrl());
    engine::DontDestroyOnLoad(HttpMgr::m_self->gameObject());
    const bool in = testkit::DevClientLogIn(dev, account, password,
                                            [](const QVProtocol::RspMsgCntx& rsp) {
                                              events::Messenger::Broadcast<QVProtocol::RspMsgCntx>(QVMacro::CST_NETWORK_CMD_GLOBAL, rsp);
                                              events::Messenger::Broadcast<QVProtocol::RspMsgCntx>(QVMacro::CST_NETWORK_CMD, rsp);
                                            });
    EXPECT_TRUE(in) << "the login is refused";
    if (!in) return nullptr;
    HttpMgr::HttpCmdRequest(1005, 0);
    EXPECT_TRUE(FramesUntil([scene] { return OnMap(scene); })) << "map " << scene << " does not load";
    QVCityMainScreen* city = QVCityMainScreen::Get();
    EXPECT_NE(city, nullptr) << "the map has no city screen";
    return city ? CloseGreeting(city) : nullptr;
  }

  // The map stands, its trainer on it, the loading window gone.
  static bool OnMap(int32_t scene) {
    return QVSceneMgr::Instance && QVSceneMgr::Instance->areaId() == scene && QVSceneMgr::Instance->m_buildFrame == 4 &&
           !AsyncLoadingScene::m_instance && QVPlayerControllerEntity::SharedInstance();
  }

  void Settle() {
    EXPECT_TRUE(FramesUntil([] { return HttpMgr::m_self->PendingCount() == 0; }));
    engine::Engine::RunFor(0.5);
    EXPECT_TRUE(FramesUntil([] { return HttpMgr::m_self->PendingCount() == 0; }));
  }

  // His city screen's button, the fold opened first when it sits in the folded list.
  bool TapCityButton(QVCityMainScreen* city, engine::GameObject* button) {
    if (button && !button->activeInHierarchy() && !city->FoldBtnIsOn()) {
      if (!Tap(city->m_foldBtn.Get())) return false;
      engine::Engine::RunFor(1.5);
    }
    return Tap(button);
  }

  // Plays the running battle to its result page and leaves by it.
  void WinTheBattle() {
    ASSERT_TRUE(FramesUntil([] { return QVBattleEntityManager::GetInstance() != nullptr; })) << "no battle started";
    ASSERT_TRUE(battle_ui_test::PlayToEnd());
    ASSERT_TRUE(QVBattleDataMgr::SharedInstance()->m_battleIsWin);
    ASSERT_TRUE(FramesUntil([] { return QVBattleScreen::ResultContinueButton() != nullptr; }));
    Settle();
    // A level risen shows its window over the result; he taps it away.
    for (QVUserAccountUpgradeWindow* risen : engine::FindObjectsOfType<QVUserAccountUpgradeWindow>()) {
      ASSERT_TRUE(Tap(risen->m_bgCollider.Get()));
      Settle();
    }
    ASSERT_TRUE(Tap(QVBattleScreen::ResultContinueButton()));
    ASSERT_TRUE(FramesUntil([] { return !QVBattleScreen::Root(); })) << "the battle screen stays";
    Settle();
  }

  // The trainer who plays already walks into the grass of the field, where
  // the world's draw meets a wild creature and the battle screen comes up.
  void MeetAWildCreatureInTheGrass(int32_t field) {
    ASSERT_NE(EnterMap(field, "quenra", "not-a-real-pw-2"), nullptr);
    QVPlayerControllerEntity* trainer = QVPlayerControllerEntity::SharedInstance();
    ASSERT_NE(trainer, nullptr);
    trainer->m_encounterRoll = [] { return 0.0f; };  // the world's draw falls within the rate
    const size_t asked = Sent(2007);
    engine::GameObject* eye = engine::GameObject::FindInScene("Camera/FollowCamera");
    ASSERT_NE(eye, nullptr);
    const engine::Vector3 grass = eye->GetComponent<engine::Camera>()->WorldToScreenPoint({0, 0, 10.5f});
    ASSERT_NE(uikit::TouchDriver::Tap({grass.x, grass.y}), nullptr) << "the field takes no tap";
    ASSERT_TRUE(FramesUntil([&] { return Sent(2007) > asked; })) << "no wild creature in the grass; popup: " << PopupText();
    ASSERT_TRUE(FramesUntil([] { return QVBattleScreen::Root() && QVBattleScreen::Root()->activeInHierarchy(); }))
        << "no battle screen";
  }

  static std::string Describe(const std::vector<engine::GameObject*>& roots) {
    std::string out;
    for (engine::GameObject* r : roots) {
      out += "\n  " + r->name() + ":";
      int n = 0;
      for (const std::string& t : uikit::VisibleTexts(r))
        if (!t.empty() && n++ < 40) out += " [" + t + "]";
    }
    return out.empty() ? " nothing" : out;
  }

  // The text keys a window shows in place of their texts: words of capitals,
  // digits and underscores with an underscore in them ("SHOP_TITLE_8").
  static std::string RawKeys(const engine::GameObject* root) {
    std::set<std::string> keys;
    for (const std::string& t : uikit::VisibleTexts(root)) {
      std::string word;
      for (size_t i = 0; i <= t.size(); ++i) {
        const char c = i < t.size() ? t[i] : ' ';
        if (std::isupper(static_cast<unsigned char>(c)) || std::isdigit(static_cast<unsigned char>(c)) || c == '_') {
          word += c;
          continue;
        }
        if (word.find('_') != std::string::npos && std::isupper(static_cast<unsigned char>(word[0]))) keys.insert(word);
        word.clear();
      }
    }
    std::string out;
    for (const std::string& k : keys) out += " " + k;
    return out;
  }

  // Each close button of the window and what the touch reaches at its place.
  static std::string Closers(engine::GameObject* root) {
    std::string out;
    for (auto* w : root->GetComponentsInChildren<uikit::UIWidget>()) {
      const std::string& name = w->gameObject()->name();
      if (name.find("Close") == std::string::npos) continue;
      engine::GameObject* hit = uikit::TouchDriver::Raycast(uikit::TouchDriver::ScreenPointOf(w->gameObject()));
      out += "\n  " + name + " is covered by " + (hit ? hit->name() : "nothing") +
             (hit && hit->parent() ? " under " + hit->parent()->name() : "");
    }
    return out;
  }

  // Frames until `window` comes into view, which was not in view `before`.
  bool UntilShown(const decltype(QVShownObjects())& before, const std::string& window) {
    return FramesUntil([&] {
      for (engine::GameObject* g : uikit::NewlyShown(before))
        if (g->name() == window) return true;
      return false;
    });
  }

  // How far the trainer stands from the NPC; none when it stands on no map.
  static std::optional<float> DistanceToNpc(int32_t id) {
    for (QVNpc* n : engine::FindObjectsOfType<QVNpc>())
      if (n->NpcId() == id) {
        const engine::Vector3 a = n->transform().position();
        const engine::Vector3 b = QVPlayerControllerEntity::SharedInstance()->transform().position();
        return std::hypot(a.x - b.x, a.z - b.z);
      }
    return std::nullopt;
  }

  // The player's act (a tap: false when it took none), then `shows` must come
  // into view; the player leaves it with its close button.
  void Visit(const std::string& what, const std::function<bool()>& act, const Shows& shows,
             const char* leave = nullptr) {
    SCOPED_TRACE(what);
    const auto before = QVShownObjects();
    const int stack = QVUIWindowMgr::SharedInstance()->GetStackSize();
    ASSERT_TRUE(act()) << what << ": takes no tap";
    Settle();
    const std::vector<engine::GameObject*> opened = uikit::NewlyShown(before);
    auto it = std::find_if(opened.begin(), opened.end(), [&](engine::GameObject* g) { return g->name() == shows.window; });
    if (it == opened.end()) {
      ADD_FAILURE() << what << ": no \"" << shows.window << "\" opened; opened:" << Describe(opened)
                    << "\n  popup: " << PopupText();
    } else {
      for (const std::string& text : {shows.text, shows.also, shows.more}) {
        if (!text.empty() && !uikit::ShowsText(*it, text))
          ADD_FAILURE() << what << ": \"" << shows.window << "\" does not show \"" << text << "\":" << Describe({*it});
      }
    }
    if (it != opened.end()) {
      EXPECT_EQ(RawKeys(*it), "") << what << ": text keys shown in place of their texts";
    }
    if (it != opened.end()) {
      const engine::Handle<engine::GameObject> window(*it);
      engine::GameObject* button = leave ? (*it)->Find(leave) : nullptr;
      if (leave && !button) ADD_FAILURE() << what << ": no \"" << leave << "\" to leave by";
      else EXPECT_TRUE(button ? Tap(button) : uikit::PressCloseButton(*it)) << what << ": no close button takes a tap" << Closers(*it);
      Settle();
      // Leaving may ask first (creatures left free); the player says yes.
      if (engine::GameObject* yes = QueryConfirm(); yes && window && window->activeInHierarchy()) {
        EXPECT_TRUE(Tap(yes)) << what << ": the question's confirm takes no tap";
        Settle();
      }
      EXPECT_FALSE(window && window->activeInHierarchy()) << what << ": the window stays after the player leaves it";
    }
    // A window that stays is taken off the stack, so the next stop starts on the city.
    QVUIWindowMgr* mgr = QVUIWindowMgr::SharedInstance();
    while (mgr->GetStackSize() > stack && mgr->GetTop()) QVUIWindowMgr::CloseWindow(mgr->GetTop()->WndID());
    Settle();
  }

  void Visit(const std::string& what, QVCityMainScreen* city, Button button, const Shows& shows,
             const char* leave = nullptr) {
    Visit(what, [&] { return Tap((city->*button).Get()); }, shows, leave);
  }
};

constexpr int32_t kTown = 110000005;

// The city's windows over the city screen alone, and over a real town map,
// where the map's own touch catcher lies under them.
class CityWindowsTest : public ClientTourTest, public testing::WithParamInterface<bool> {
 protected:
  QVCityMainScreen* Enter() { return GetParam() ? EnterMap(kTown) : EnterCity(); }
};

INSTANTIATE_TEST_SUITE_P(Where, CityWindowsTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "OnTheTownMap" : "OverTheCity"; });

// One stop: what the player taps, what must show, and the button of the
// window that leaves it (null: its close button).
struct Stop {
  const char* what;
  Button button;
  Shows shows;
  const char* leave = nullptr;
};

// A button the player does not see, and why.
struct Hidden {
  const char* what;
  Button button;
  const char* why;
};

TEST_P(CityWindowsTest, CityButtons) {
  QVCityMainScreen* city = Enter();
  ASSERT_NE(city, nullptr);
  const Stop stops[] = {
      {"the portrait: the settings with his name", &QVCityMainScreen::m_portraitBtn,
       {"SystemSetting_Root(Clone)", testkit::kLongTimeName}},
      {"the tasks: his main task", &QVCityMainScreen::m_taskbutton, {"TaskWindow(Clone)", "Catch 3 wild creatures. (1 / 3)"}},
      {"the mailbox: his letters", &QVCityMainScreen::m_MailboxBtn, {"QVMailbox", "Season rewards of the Ember league"}},
      {"the sign-in: his day of the cycle", &QVCityMainScreen::m_attendanceBtn, {"QVRegn", "Today is day 4"}},
      {"the ongoing activities", &QVCityMainScreen::m_activityBtn, {"QVActivityIng", "Climb the Ladder"}},
      {"the welfare page", &QVCityMainScreen::m_wealBtn, {"QVActivityIng", "Recharge Days"}},
      {"the VIP gifts: the server's bundles", &QVCityMainScreen::m_vipGiftBtn, {"QVShop", "Patron Bundle 1"}},
      {"the themed event", &QVCityMainScreen::m_themeBtn, {"FlickerThemeWindow(Clone)", "Three friends from the"}},
      {"the leaderboards: his place", &QVCityMainScreen::m_rankbutton, {"QVArenaChart", testkit::kLongTimeName, "Lv.58"}},
      {"the pass: his points", &QVCityMainScreen::m_quarterlyPassBtn, {"QVQuarterlyPass(Clone)", "50/300"}},
      {"the online gift: the day's next gift", &QVCityMainScreen::m_onLineRewardBtn,
       {"OnLineRewardWindow_UI Root(Clone)", "400"}},
      {"the emoticon picker", &QVCityMainScreen::m_OpenEmoticonGo, {"EmoticonPanel", ""}, "CloseBg"},
      // The crystals he still needs for the next VIP level.
      {"the shop", &QVCityMainScreen::m_shopMallBtn, {"QVShop", "Recharge 2600 crystals for the next VIP level", "Crystals 60 extra on the first purchase",
        "980 Crystals"}},
      {"the lucky wheel: his spins", &QVCityMainScreen::m_luckyBtn, {"QVluckWheel", "Times left:", "4d 23h"}},
      {"the chat: the world channel's last words", &QVCityMainScreen::m_chattingBtn,
       {"ChatPanel(Clone)", "Trading a Lv.40 water creature for a fire one"}},
      {"the seven-day targets: his progress", &QVCityMainScreen::m_sevenTargetBtn,
       {"SevenTargetWindow(Clone)", "Win 3 battles in tall grass."}},
      {"the first recharge: its rewards", &QVCityMainScreen::m_rechargeBtn, {"FirstRechargeWindow_UI Root(Clone)", "Mega Catalyst", "Collect"}},
      {"the daily gift: his days of recharge", &QVCityMainScreen::m_everyGiftBtn,
       {"EveryPackageWindow(Clone)", "Days recharged: 2"}},
      {"the black market: its closing time", &QVCityMainScreen::m_mysticalShopBtn,
       {"MysticalShopPanel(Clone)", "Closes in 01:5"}},
      {"the recharge ranking: the week's event", &QVCityMainScreen::m_rechargeRankBtn,
       {"QVRechargeRank", "Event: The week's biggest recharges win gold."}},
      {"the crystal ranking: the week's event", &QVCityMainScreen::m_diamondRankBtn,
       {"QVRechargeRank", "Event: The week's biggest spenders of crystals win gold."}},
  };
  for (const Stop& s : stops) Visit(s.what, city, s.button, s.shows, s.leave);
  // The chat ticker's off and on buttons take turns, and the ticker fades with them.
  QVCityLastChat* ticker = QVCityLastChat::GetInstance();
  ASSERT_NE(ticker, nullptr) << "no chat ticker over the city";
  auto tickerAlpha = [&] {
    auto* panel = ticker->gameObject()->GetComponent<uikit::UIPanel>();
    return panel ? panel->alpha : -1.0f;
  };
  ASSERT_TRUE(Tap(city->m_hideChatBtn.Get())) << "the ticker's off button takes no tap";
  EXPECT_EQ(tickerAlpha(), 0.0f) << "the ticker stays after its off button";
  ASSERT_TRUE(Tap(city->m_showChatBtn.Get())) << "the ticker's on button takes no tap";
  EXPECT_EQ(tickerAlpha(), 1.0f) << "the ticker stays away after its on button";
  const Hidden hidden[] = {
      {"the gift bag", &QVCityMainScreen::m_giftBagBtn, "it sits in the folded left list"},
      {"the limited creature", &QVCityMainScreen::m_godBtn, "the server's switch 32 is off"},
      {"the flash myth", &QVCityMainScreen::m_flashMythBtn, "the server's switch 29 is off"},
      {"the user centre", &QVCityMainScreen::m_userCenterBtn, "the channel's settings hide the user centre"},
      {"the ticker's on button", &QVCityMainScreen::m_showChatBtn, "the ticker is on"},
      {"the beginner's bonus", &QVCityMainScreen::m_noviceBonusBtn, "the server sends him no beginner's bonus"},
  };
  for (const Hidden& h : hidden) {
    engine::GameObject* b = (city->*h.button).Get();
    ASSERT_NE(b, nullptr) << h.what;
    EXPECT_FALSE(b->activeInHierarchy()) << h.what << " shows, though " << h.why;
  }
}

TEST_P(CityWindowsTest, FoldLists) {
  QVCityMainScreen* city = Enter();
  ASSERT_NE(city, nullptr);
  ASSERT_TRUE(Tap(city->m_foldBtn.Get()));
  engine::Engine::RunFor(1.5);
  ASSERT_TRUE(city->FoldBtnIsOn());
  // His leader is unhurt: its HP is the most its level, star and quality give.
  const auto& cards = QVCharacterDataMgr::SharedInstance()->GetPbCharacterList();
  ASSERT_FALSE(cards.empty());
  const std::string fullHp = std::to_string(QVCharacterDataMgr::SharedInstance()->GetCharacterAbility(cards.front()->id).m_hp);
  const Stop stops[] = {
      {"the creatures: his team's leader", &QVCityMainScreen::m_characterBtn,
       {"CharacterWindow(Clone)", "Lv.57", "HP:" + fullHp + "/" + fullHp}},
      {"the battle modes", &QVCityMainScreen::m_pvpBtn, {"QVActivity", "Hunting Grounds"}},
      {"the exchange: the creatures he could give", &QVCityMainScreen::m_sevenActivitybtn,
       {"CharacterExchangeWindow(Clone)", "Lv.38"}},
      {"the friends", &QVCityMainScreen::m_friendBtn, {"FriendPanel(Clone)", "Ysolde"}},
      {"the guild", &QVCityMainScreen::m_guildBtn, {"QVGuild", testkit::kLongTimeGuild}},
      {"the trainer's collection", &QVCityMainScreen::m_mainHeroBtn, {"QVFunCollect(Clone)", "Ranger"}},
      {"the bonds: his team", &QVCityMainScreen::m_fetterBtn, {"QVFetters", "Emberkit"}, "Obj0"},
      {"the peak upgrade", &QVCityMainScreen::m_topUpgradeBtn, {"QVTopGrade(Clone)", "Critical"}},
      {"the creature centre", &QVCityMainScreen::m_characterCenterBtn, {"ElfCenter", "Lv.57"}},
      {"the hatchery: his eggs", &QVCityMainScreen::m_egeBtn, {"QVLightTemple", "1/5"}},
      {"the bag", &QVCityMainScreen::m_bagbutton, {"BackpackWindow(Clone)", "25"}},
      {"the field shop", &QVCityMainScreen::m_shopButton, {"RiskerShopWindow(Clone)", "Strong Potion"}},
      // The buttons above the right-hand list stay free while it is out.
      {"the mailbox beside the lists", &QVCityMainScreen::m_MailboxBtn, {"QVMailbox", "Season rewards of the Ember league"}},
      {"the tasks beside the lists", &QVCityMainScreen::m_taskbutton, {"TaskWindow(Clone)", "Catch 3 wild creatures. (1 / 3)"}},
      {"the map beside the lists", &QVCityMainScreen::m_MapBtn, {"MapWindow(Clone)", ""}},
  };
  for (const Stop& s : stops) Visit(s.what, city, s.button, s.shows, s.leave);
  // The left fold button slides out the gift bag, and takes it in again.
  ASSERT_TRUE(Tap(city->m_leftFoldbtn.Get()));
  engine::Engine::RunFor(1.5);
  Visit("the gift bag in the left list", city, &QVCityMainScreen::m_giftBagBtn, {"QVFunCollect(Clone)", "Ranger"});
  ASSERT_TRUE(Tap(city->m_leftFoldbtn.Get()));
  engine::Engine::RunFor(1.5);
  EXPECT_FALSE(city->m_giftBagBtn->activeInHierarchy()) << "the gift bag stays out";
  // Tapped again, the fold button takes the lists back in.
  ASSERT_TRUE(Tap(city->m_foldBtn.Get()));
  engine::Engine::RunFor(1.5);
  EXPECT_FALSE(city->FoldBtnIsOn());
  for (const auto& b : city->m_foldBtnsList) EXPECT_FALSE(b && b->activeInHierarchy()) << b->name() << " stays out";
}

// The creature window's rune window is a window of the stack like the rest:
// its own buttons take his taps (the one-key wear reaches the server, the
// fuse layout opens and closes back to the worn runes), its close button
// takes it away for good, and the city is his again once the creature window
// goes too.
TEST_P(CityWindowsTest, TheRuneWindowTakesItsButtonsAndGoesWhenClosed) {
  QVCityMainScreen* city = Enter();
  ASSERT_NE(city, nullptr);
  ASSERT_TRUE(Tap(city->m_foldBtn.Get()));
  engine::Engine::RunFor(1.5);
  ASSERT_TRUE(Tap(city->m_characterBtn.Get())) << "the creatures take no tap";
  Settle();
  QVCharacterWindow* creatures = QVCharacterWindow::GetInstance();
  ASSERT_NE(creatures, nullptr);
  ASSERT_NE(creatures->m_characterShowPanel.Get(), nullptr);
  ASSERT_TRUE(Tap(creatures->m_characterShowPanel->m_runeBtn.Get())) << "the rune button takes no tap";
  Settle();
  QVWindowEndeavorPopUp* runes = QVWindowEndeavorPopUp::GetInstance();
  ASSERT_NE(runes, nullptr);
  engine::GameObject* window = runes->gameObject();
  EXPECT_TRUE(uikit::ShowsText(window, "Flame")) << Describe({window});
  const size_t oneKeys = Sent(1705);
  ASSERT_TRUE(Tap(window->Find("EndeavorPopUpRightPanel/Wear/EndeavorEquiped/OneKeyEquip")))
      << "the one-key wear takes no tap" << Closers(window);
  Settle();
  EXPECT_EQ(Sent(1705), oneKeys + 1);
  ASSERT_TRUE(Tap(window->Find("EndeavorPopUpLeftPanel/FuseBtn"))) << "the fuse button takes no tap";
  Settle();
  EXPECT_TRUE(window->Find("EndeavorPopUpRightPanel/FusePanel")->activeInHierarchy()) << "no fuse layout";
  ASSERT_TRUE(Tap(window->Find("btn_close"))) << "the close button takes no tap" << Closers(window);
  Settle();
  EXPECT_FALSE(window->Find("EndeavorPopUpRightPanel/FusePanel")->activeInHierarchy()) << "the fuse layout stays";
  EXPECT_TRUE(window->Find("EndeavorPopUpRightPanel/Wear")->activeInHierarchy()) << "the worn runes do not come back";
  ASSERT_TRUE(Tap(window->Find("btn_close")));
  Settle();
  EXPECT_EQ(QVWindowEndeavorPopUp::GetInstance(), nullptr) << "the rune window stays after its close";
  ASSERT_EQ(QVCharacterWindow::GetInstance(), creatures);
  EXPECT_TRUE(creatures->gameObject()->activeInHierarchy()) << "the creature window does not come back";
  ASSERT_TRUE(Tap(creatures->m_closeBtn.Get()));
  Settle();
  EXPECT_EQ(QVUIWindowMgr::SharedInstance()->GetStackSize(), 0);
  EXPECT_EQ(QVWindowEndeavorPopUp::GetInstance(), nullptr);
  EXPECT_TRUE(uikit::IsReachable(city->m_portraitBtn.Get())) << "the city stays covered";
}

// Windows that stand on UI roots of their own, placed away from the others,
// come into view through their own cameras and take his taps: the bag's use
// window for a Potion, which heals his hurt leader.
TEST_P(CityWindowsTest, TheBagsUseWindowComesIntoViewAndUsesThePotion) {
  dev.EditAccount(testkit::kLongTimeAccount, [](testkit::DevAccount& acc) { acc.game.creatures.front().hp = 10; });
  QVCityMainScreen* city = Enter();
  ASSERT_NE(city, nullptr);
  ASSERT_TRUE(Tap(city->m_foldBtn.Get()));
  engine::Engine::RunFor(1.5);
  ASSERT_TRUE(Tap(city->m_bagbutton.Get())) << "the bag takes no tap";
  Settle();
  QVBackpackWindow* bag = QVBackpackWindow::GetInstance();
  ASSERT_NE(bag, nullptr);
  ASSERT_TRUE(Tap(bag->gameObject()->Find("Tabs/PlanToggle")));
  QVUIBackpackSlot* potion = nullptr;
  for (const auto& slot : bag->Slots())
    if (slot && slot->GetItemSerId() == 40001) potion = slot.Get();
  ASSERT_NE(potion, nullptr) << "no Potion in his bag";
  ASSERT_TRUE(Tap(potion->gameObject()));
  ASSERT_TRUE(Tap(bag->gameObject()->Find("AttrPanel/UseTakeBtn"))) << "the use button takes no tap";
  Settle();
  QVUIBackUseItemWindow* use = QVUIBackUseItemWindow::GetInstance();
  ASSERT_NE(use, nullptr);
  ASSERT_FALSE(use->m_rows.empty());
  ASSERT_TRUE(Tap(use->m_rows.front()->gameObject())) << "his leader's row is out of sight";
  Settle();
  EXPECT_EQ(QVUIBackUseItemWindow::GetInstance(), nullptr) << "the use window stays";
  EXPECT_EQ(PopupText(), "Used Potion.");
}

// The currency bar's Add buttons: each window they open closes by its own
// button.
TEST_P(CityWindowsTest, CurrencyAddButtons) {
  ASSERT_NE(Enter(), nullptr);
  QVCurrencyController* bar = QVCurrencyController::m_self;
  ASSERT_NE(bar, nullptr) << "no currency bar over the city";
  const struct {
    const char* what;
    engine::Handle<engine::GameObject> QVCurrencyController::*button;
    Shows shows;
    const char* leave = nullptr;
  } adds[] = {
      {"the gold's Add: his purchases left today", &QVCurrencyController::m_addGoldBtn,
       {"BuyGoldWindow_UI Root(Clone)", "9 left today"}, "Camera/TwoBtnLeft"},
      {"the crystals' Add: the shop's crystals", &QVCurrencyController::m_addCrystalBtn, {"QVShop", "$30"}},
  };
  for (const auto& a : adds) Visit(a.what, [&] { return Tap((bar->*a.button).Get()); }, a.shows, a.leave);
}

// The battle modes' cards: each column of the three takes its tap where the
// player sees it, the third as well.
TEST_F(ClientTourTest, BattleModeCards) {
  // In the live battles' and the gym's hours, whatever the wall clock says:
  // out of them their windows open with a notice over them.
  testkit::MoveDevClockTo(dev, 20 * 60 + 30);
  QVCityMainScreen* city = EnterCity();
  ASSERT_NE(city, nullptr);
  ASSERT_TRUE(Tap(city->m_foldBtn.Get()));
  engine::Engine::RunFor(1.5);
  ASSERT_TRUE(Tap(city->m_pvpBtn.Get())) << "the battle modes take no tap";
  Settle();
  QVActivityMgr* modes = QVActivityMgr::Instance();
  ASSERT_NE(modes, nullptr);
  auto card = [&](const char* count) -> engine::GameObject* {
    auto it = modes->m_ScrollViewobj.find(0);
    engine::GameObject* grid = it != modes->m_ScrollViewobj.end() && it->second ? it->second->FindChild("Grid") : nullptr;
    return grid ? grid->FindChild(count) : nullptr;
  };
  const struct {
    const char* count;
    const char* title;
    Shows shows;
  } cards[] = {
      {"1", "Hunting Grounds", {"QVHunt", "Pyrrel Figurine"}},
      {"2", "Four Kings", {"QVFourkings", "Free battles left:  2"}},
      {"3", "Gym Battles", {"PVPRoadMuseumWindow(Clone)", "Verdant Gym"}},
      {"6", "Live Battles", {"RealPvpWindow(Clone)", "score 1480, rank 12"}},
  };
  for (const auto& c : cards) {
    engine::GameObject* go = card(c.count);
    ASSERT_NE(go, nullptr) << "no card " << c.count;
    EXPECT_TRUE(uikit::ShowsText(go, c.title)) << "card " << c.count << " is not \"" << c.title << "\"";
    Visit(std::string("the card ") + c.title, [&] { return Tap(go); }, c.shows);
  }
}

struct GoTo {
  int id;
  Shows shows;
  const char* leave = nullptr;
};

TEST_F(ClientTourTest, GoToIds) {
  // In the live battles' and the gym's hours, whatever the wall clock says:
  // out of them their windows open with a notice over them.
  testkit::MoveDevClockTo(dev, 20 * 60 + 30);
  QVCityMainScreen* city = EnterCity();
  ASSERT_NE(city, nullptr);
  const GoTo stops[] = {
      {1, {"QVActivityIng", "Climb the Ladder"}},
      {10001, {"CharacterWindow(Clone)", "Lv.57"}},
      {10002, {"ElfCenter", "Lv.58"}},
      {10003, {"QVPropertyHe", "Spirit Fist Stone"}},
      {10005, {"TaskWindow(Clone)", "Catch 3 wild creatures. (1 / 3)"}},
      {10008, {"EffortValueGainTipsWindow(Clone)", "Points from defeated wild creatures"}},
      // Over his creatures, the picture of the display set; its background closes it.
      {10010, {"CharacterSetWindow_UI Root(Clone)", ""}, "Camera/Bg"},
      {10022, {"QVFunCollect(Clone)", "Badges earned: 2/4"}},
      {10025, {"CharacterExchangeWindow(Clone)", "Tidepup"}},
      {800300008, {"RealPvpWindow(Clone)", "score 1480, rank 12"}},
      {10006, {"TaskWindow(Clone)", "Bounties"}},
      {10009, {"CharacterWindow(Clone)", "Lv.57"}},
      {10011, {"CharacterExchangeWindow(Clone)", "120/200"}},
      {10024, {"CharacterExchangeWindow(Clone)", "120/200"}},
      {10023, {"CharacterExchangeWindow(Clone)", "Lv.58"}},
      {10012, {"QVFetters", "Emberkit"}, "Obj0"},
      {10013, {"MapWindow(Clone)", "World map"}},
      // His purchases left today.
      {10014, {"BuyGoldWindow_UI Root(Clone)", "9 left today"}, "Camera/TwoBtnLeft"},
      {10015, {"RiskerShopWindow(Clone)", "Refreshes left: 5"}},
      {10016, {"RiskerShopWindow(Clone)", "Refreshes left: 5"}},
      {10017, {"RiskerShopWindow(Clone)", "Refreshes left: 5"}},
      {10018, {"QVGuild", "Fire study"}},
      {10020, {"QVFunCollect(Clone)", "Ranger"}},
      {10021, {"QVFunCollect(Clone)", "Blazefang Saddle"}},
      {10026, {"PvePrepareWindow(Clone)", "Mossy Hollow"}},
      {800300005, {"QVHunt", "Pyrrel Figurine"}},
      {800300006, {"QVFourkings", "Free battles left:  2"}},
      {800300007, {"QVArena", "Orla Venn"}},
      {800300010, {"CharacterExchangeWindow(Clone)", "Lv.38"}},
      {800300013, {"QVLightTemple", "1/5"}},
      {800300015, {"RewardTaskWindow(Clone)", "Arena Bout"}},
      {800300018, {"PVPRoadMuseumWindow(Clone)", "Verdant Gym"}},
      {800300019, {"FriendFightWindow(Clone)", "1/1"}},
      {800300101, {"QVGuildFruittree", "Waterings left: 4"}},
      {800300103, {"QVGuildGxRank", "Hesk Dunmore"}},
      {800300104, {"QVGuildPutPet", "No guardians yet"}},
      {800300105, {"QVGuildTask", "Bring Tidepups to the guild kennels.", "2/5"}},
      {800300999, {"QVArenaReward", "Score needed: 1000"}},
      {999999999, {"QVShop", "Patron Bundle 1"}},
  };
  // Every route of the table has its stop.
  const std::vector<int> routes = QVGoToIds();
  std::set<int> routed(routes.begin(), routes.end()), toured;
  for (const GoTo& s : stops) toured.insert(s.id);
  toured.insert(10004);
  std::string missing;
  // Toured on the map below.
  for (int id : {10007, 10019, 800300016, 800300100}) toured.insert(id);
  for (int id : routed)
    if (!toured.count(id)) missing += " " + std::to_string(id);
  EXPECT_EQ(missing, "") << "go-to ids without a stop";
  for (const GoTo& s : stops)
    Visit("go-to " + std::to_string(s.id), [id = s.id] { QVUIDataMgr::Instance()->OpenUI(id); return true; }, s.shows,
          s.leave);
  // The characteristics go-to comes from a creature he looks at: his leader;
  // he holds two of the stone its characteristic takes.
  const auto& cards = QVCharacterDataMgr::SharedInstance()->GetPbCharacterList();
  ASSERT_FALSE(cards.empty());
  Visit("go-to 10004",
        [&] {
          QVPropertyRun::teXingCard() = *cards.front();
          QVUIDataMgr::Instance()->OpenUI(10004);
          return true;
        },
        {"QVProperty", "Spirit Fist Stone: 2"});
}

// Every go-to id the shipped code passes to the routing, and every one the
// sample tables give an NPC, has a route: an id without one opens nothing.
// A call whose id is not written at the call names where its ids come from.
TEST(ClientTourCoverage, EveryGoToIdTheCodeOrTheSampleTablesNameHasARoute) {
  const std::filesystem::path source(QV_SOURCE_DIR);
  const assembly_scan::GoToCalls calls = assembly_scan::GoToIdsInCode(source / "client");
  ASSERT_TRUE(calls.ids.count(800300999)) << "the reward go-to of the real-time windows is not found";
  const std::map<std::string, const char*> fromElsewhere = {
      {"qv_quarterly_pass.cpp: id", "the pass's own openUI forwards its argument; its calls are scanned"},
      {"qv_learning_machine.cpp: style", "a guide's route, from QVLearningMachine::GuideRoutes, checked below"},
      {"qv_npc.cpp: m_LocalNpcData->m_funcType", "an NPC row's m_funcType, checked from the sample tables below"},
  };
  for (const std::string& call : calls.dynamic)
    EXPECT_TRUE(fromElsewhere.count(call)) << "a go-to call whose ids are not known: " << call;
  for (const auto& [call, why] : fromElsewhere)
    EXPECT_TRUE(calls.dynamic.count(call)) << call << " is not found any more: remove it (" << why << ")";

  std::map<int, std::string> named;
  for (int id : calls.ids) named.emplace(id, "the code");
  for (const auto& [guide, id] : QVLearningMachine::GuideRoutes()) named.emplace(id, "guide " + std::to_string(guide));
  const std::set<int> npcs = assembly_scan::TableFieldValues(source / "data" / "tables", "m_funcType");
  ASSERT_TRUE(npcs.count(800300015)) << "the sample NPCs' functions are not read";
  for (int id : npcs)
    if (id != 0) named.emplace(id, "an NPC of the sample tables");
  const std::vector<int> routes = QVGoToIds();
  const std::set<int> routed(routes.begin(), routes.end());
  for (const auto& [id, where] : named) EXPECT_TRUE(routed.count(id)) << "go-to " << id << " (" << where << ") has no route";
}

// Every button the city screen binds a tap to is toured here, or opened by
// the stock-account area cases of the city's tests, or shown hidden.
TEST(ClientTourCoverage, EveryCityButtonIsToured) {
  const std::filesystem::path source(QV_SOURCE_DIR);
  std::set<std::string> bound;
  const std::regex click(R"(\bOnClick\((m_\w+))");
  for (const char* file : {"client/city/qv_city_main_screen.cpp"}) {
    const std::string text = assembly_scan::StripComments(assembly_scan::ReadFile(source / file));
    for (std::sregex_iterator it(text.begin(), text.end(), click), stop; it != stop; ++it) bound.insert((*it)[1].str());
  }
  ASSERT_TRUE(bound.count("m_taskbutton")) << "the city's buttons are not read";
  std::set<std::string> toured;
  const std::regex named(R"((?:QVCityMainScreen::|city->)(m_\w+))");
  for (const char* file : {"client/startup/qv_client_tour_test.cpp", "client/city/qv_city_stock_account_test.cpp"}) {
    const std::string text = assembly_scan::StripComments(assembly_scan::ReadFile(source / file));
    for (std::sregex_iterator it(text.begin(), text.end(), named), stop; it != stop; ++it) toured.insert((*it)[1].str());
  }
  for (const std::string& b : bound) EXPECT_TRUE(toured.count(b)) << "the city button " << b << " is toured nowhere";
}

// His creature's reset tab: the six individual values the server rolled, the
// reroll's price by the sample table (a lock adds the first entry of each lock
// list, the gold merged into one slot), and a reroll that keeps the locked HP
// and that the server charges.
// The settings window opened from his portrait: a new name shows as typed on
// the window and on the city screen; his gift code brings its creature.
TEST_F(ClientTourTest, TheSettingsRenameHimOnTheCityAndRedeemHisGiftCode) {
  QVCityMainScreen* city = EnterCity();
  ASSERT_NE(city, nullptr);
  ASSERT_TRUE(Tap(city->m_portraitBtn.Get()));
  Settle();
  QVSystemSettingWindow* w = QVSystemSettingWindow::GetInstance();
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(Tap(w->m_accountBtn.Get()));
  ASSERT_TRUE(Tap(w->m_renameBtn.Get()));
  const std::string typed = "[ff0000]Morwick[-] II";
  w->m_renameInput->Insert(typed);
  ASSERT_TRUE(Tap(w->m_confirmRenameBtn.Get()));
  Settle();
  EXPECT_EQ(PopupText(), "Name changed.");
  EXPECT_EQ(dev.Account(testkit::kLongTimeAccount)->playerName, typed);
  EXPECT_TRUE(uikit::ShowsText(w->m_accountName->gameObject(), typed)) << uikit::VisibleTexts(w->m_accountName->gameObject()).front();
  EXPECT_TRUE(uikit::ShowsText(city->m_nameLabel->gameObject(), typed)) << uikit::VisibleTexts(city->m_nameLabel->gameObject()).front();
  EXPECT_FALSE(w->m_renamePannel->activeSelf());

  ASSERT_TRUE(Tap(w->m_otherBtn.Get()));
  ASSERT_TRUE(Tap(w->m_exchangeCDkeyBtn.Get()));
  w->m_CDkeyInput->Insert("LANTERN-MOSS-58");
  ASSERT_TRUE(Tap(w->m_confirmExchangeBtn.Get()));
  Settle();
  engine::Engine::RunFor(0.2);
  QVGetCharacterWindow* got = QVGetCharacterWindow::m_self;
  ASSERT_NE(got, nullptr) << "no new-creature window; popup: " << PopupText();
  EXPECT_TRUE(uikit::ShowsText(got->gameObject(), "Tidepup"));
  EXPECT_TRUE(w->m_CDkeyInput->value().empty());
  ASSERT_TRUE(Tap(got->m_closeBtn.Get()));
  Settle();
  // The same code again: the server's refusal, as written.
  w->m_CDkeyInput->Insert("LANTERN-MOSS-58");
  ASSERT_TRUE(Tap(w->m_confirmExchangeBtn.Get()));
  Settle();
  EXPECT_EQ(PopupText(), "That code has been used already.");
  EXPECT_EQ(QVGetCharacterWindow::m_self, nullptr);
}

// His payments made him VIP 6 and reached every first-pay tier: the city's
// first-recharge offer holds the one tier left to collect, and once it is
// collected the offer and its button are gone.
TEST_F(ClientTourTest, HisFirstRechargeOfferHoldsTheTierLeftToCollectAndGoesOnceCollected) {
  QVCityMainScreen* city = EnterCity();
  ASSERT_NE(city, nullptr);
  ASSERT_TRUE(Tap(city->m_rechargeBtn.Get()));
  Settle();
  QVFirstRechargeWindow* offer = QVFirstRechargeWindow::GetInstance();
  ASSERT_NE(offer, nullptr);
  auto* panel = offer->m_tabPanels[0]->GetComponent<QVFirstRechargePanel>();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->m_rechargeLabel->plainText(), "Collect");
  EXPECT_TRUE(uikit::ShowsText(offer->gameObject(), "Mega Catalyst"));
  ASSERT_TRUE(Tap(panel->m_rechargeBtn.Get()));
  Settle();
  EXPECT_EQ(dev.Account(testkit::kLongTimeAccount)->shop.firstPay, (std::vector<int32_t>{2, 2, 2}));
  EXPECT_EQ(QVFirstRechargeWindow::GetInstance(), nullptr);
  EXPECT_FALSE(city->m_rechargeBtn->activeInHierarchy());
}

TEST_F(ClientTourTest, TheResetTabShowsHisValuesAndTheRerollIsCharged) {
  QVCityMainScreen* city = EnterCity();
  ASSERT_NE(city, nullptr);
  QVUIDataMgr::Instance()->OpenUI(10009);
  Settle();
  QVCharacterWindow* w = QVCharacterWindow::GetInstance();
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(Tap(w->m_resetToggle.Get()));
  Settle();
  auto* tab = w->m_resetPanel ? dynamic_cast<QVUICharacterResetPanel*>(w->m_resetPanel.Get()) : nullptr;
  ASSERT_NE(tab, nullptr);
  ASSERT_TRUE(tab->m_characterSlotData && tab->m_characterSlotData->m_pbCharacter);
  const int64_t serial = tab->m_characterSlotData->GetSerId();
  // The six values the server holds for him, in the labels' order.
  auto rolled = [&] {
    std::vector<std::string> out;
    const std::optional<testkit::DevAccount> acc = dev.Account(testkit::kLongTimeAccount);
    for (const protocol::Card& c : acc->game.creatures)
      if (c.id == serial)
        for (int32_t type : {1, 2, 3, 4, 5, 6})
          for (const protocol::Ability& a : c.individualAbility)
            if (a.type == type) out.push_back(std::to_string(a.value));
    return out;
  };
  auto shown = [&] {
    std::vector<std::string> out;
    for (auto* l : {&tab->m_hpLabel, &tab->m_phyAttLabel, &tab->m_phydefLabel, &tab->m_magAttLabel, &tab->m_magdefLabel,
                    &tab->m_speedLabel})
      out.push_back(*l ? (*l)->text() : "?");
    return out;
  };
  const std::vector<std::string> expected = rolled();
  ASSERT_EQ(expected.size(), 6u);
  EXPECT_EQ(shown(), expected);
  EXPECT_NE(expected, std::vector<std::string>(6, "0"));
  auto costs = [&] {
    std::vector<std::string> out;
    for (const auto& slot : tab->m_resetItemList)
      if (slot && slot->m_nameLabel) out.push_back(uikit::VisibleTexts(slot->m_nameLabel->gameObject()).front());
    return out;
  };
  EXPECT_EQ(costs(), (std::vector<std::string>{"100", "6/1"}));  // gold, reset tokens
  // HP locked: the gold slot shows the sum, then crystal and lock tokens.
  ASSERT_TRUE(Tap(tab->m_hpLabel->gameObject()));
  Settle();
  EXPECT_EQ(costs(), (std::vector<std::string>{"150", "6/1", "10", "8/1"}));
  const int64_t gold = QVPlayer::sharedInstance()->GetGold(), crystal = QVPlayer::sharedInstance()->GetCrystal();
  ASSERT_TRUE(Tap(tab->m_resetBtn.Get()));
  Settle();
  engine::Engine::RunFor(4.0);
  Settle();
  EXPECT_EQ(QVPlayer::sharedInstance()->GetGold(), gold - 150);
  EXPECT_EQ(QVPlayer::sharedInstance()->GetCrystal(), crystal - 10);
  EXPECT_EQ(costs(), (std::vector<std::string>{"150", "5/1", "10", "7/1"}));
  EXPECT_EQ(shown().front(), expected.front()) << "the locked HP is kept";
  EXPECT_EQ(shown(), rolled()) << "the tab shows the server's new values";
  EXPECT_NE(shown(), expected) << "the other five were rolled anew";
}

using FieldButton = engine::GameObject* QVFieldStatePanel::*;

struct FieldStop {
  const char* what;
  FieldButton button;
  Shows shows;
};

constexpr int32_t kField = 110000001;

TEST_F(ClientTourTest, FieldHud) {
  // He stands in the field, on the server and on the loaded map.
  QVSceneDataMgr::SharedInstance()->SetCurrentSceneIdForTests(kField);
  QVCityMainScreen* city = EnterCity([](testkit::DevAccount& acc) {
    acc.world.sceneId = kField;
    acc.game.creatures.front().hp = 10;
  });
  ASSERT_NE(city, nullptr);
  QVFieldStatePanel* panel = QVFieldStatePanel::GetInstance();
  ASSERT_NE(panel, nullptr) << "no field HUD over the field";
  const FieldStop stops[] = {
      {"the creature centre", &QVFieldStatePanel::m_spriteCenterBtn, {"ElfCenter", "Lv.57"}},
      {"the hatchery", &QVFieldStatePanel::m_eggBtn, {"QVLightTemple", "1/5"}},
      {"the bag", &QVFieldStatePanel::m_backPackBtn, {"BackpackWindow(Clone)", "25"}},
      {"the field shop", &QVFieldStatePanel::m_shopBtn, {"RiskerShopWindow(Clone)", "Strong Potion"}},
  };
  for (const FieldStop& s : stops) Visit(s.what, [&] { return Tap(panel->*s.button); }, s.shows);
  // The city screen's incense burns only in the wild: here its window opens
  // with his incense sticks and the three creatures his burning one drew;
  // leaving them free asks first.
  Visit("the incense", [&] { return Tap(city->m_inscenseBtn.Get()); }, {"QVIncense(Clone)", "x 50"});
  ASSERT_FALSE(panel->m_haveCardItemList.empty()) << "no card of his adventure team";
  Visit("his first card: its detail", [&] { return Tap(panel->m_haveCardItemList.front().Get()); },
        {"CharacterWindow(Clone)", "Emberkit"});
  // The free heal fills his wounded leader's health bar.
  auto health = [&] {
    auto* card = panel->m_haveCardItemList.front()->GetComponent<QVFieldCardItem>();
    return card && card->m_hpProgress ? card->m_hpProgress->value() : -1.0f;
  };
  EXPECT_LT(health(), 0.5f) << "his leader comes in wounded";
  ASSERT_TRUE(Tap(panel->m_recoverBtn.Get())) << "the recovery takes no tap";
  Settle();
  EXPECT_FLOAT_EQ(health(), 1.0f) << "the recovery leaves his leader wounded";
  // Its fold and its empty creature places read in words.
  EXPECT_TRUE(uikit::ShowsText(panel->m_showHideBtn, "Fold"));
  size_t empty = 0;
  for (const auto& card : panel->m_cardItemList)
    if (auto* item = card ? card->GetComponent<QVFieldCardItem>() : nullptr; item && !item->m_cardInfo) {
      ++empty;
      EXPECT_TRUE(uikit::ShowsText(card.Get(), "No creature")) << card->name();
    }
  EXPECT_GT(empty, 0u) << "his adventure team fills every place";
  // The fold takes the right-hand buttons away and brings them back.
  for (const bool out : {false, true}) {
    ASSERT_TRUE(Tap(panel->m_showHideBtn));
    engine::Engine::RunFor(1.5);
    for (engine::GameObject* b : panel->m_rightBtnsList)
      EXPECT_EQ(b->activeInHierarchy(), out) << b->name() << (out ? " stays folded" : " stays out");
  }
  EXPECT_FALSE(panel->m_backCityBtn && panel->m_backCityBtn->activeInHierarchy())
      << "the way back to town shows, though nothing in the field shows it";
}

constexpr int32_t kGuildCourt = 110010000;

// In the guild court: the go-to ids that walk him to one of its NPCs, who
// opens the guild window he keeps; the mystical market while it is open;
// the champion road, a map of its own.
TEST_F(ClientTourTest, OnTheMap) {
  QVCityMainScreen* city = EnterMap(kGuildCourt);
  ASSERT_NE(city, nullptr);
  struct Walk {
    int id;
    int32_t npc;
    Shows shows;
  };
  const Walk walks[] = {
      {10007, 110303805, {"QVGuildTask", "Bring Tidepups to the guild kennels.", "2/5"}},
      {10019, 110303801, {"QVGuildFruittree", "Waterings left: 4"}},
  };
  for (const Walk& w : walks) {
    const auto before = QVShownObjects();
    Visit("go-to " + std::to_string(w.id) + ": the walk to NPC " + std::to_string(w.npc),
          [&] {
            QVUIDataMgr::Instance()->OpenUI(w.id);
            // He walks until the NPC's window opens.
            return UntilShown(before, w.shows.window);
          },
          w.shows);
    // He stands beside the NPC whose window it is.
    const std::optional<float> away = DistanceToNpc(w.npc);
    ASSERT_TRUE(away) << "no NPC " << w.npc << " in the court";
    EXPECT_LT(*away, 2 * QVSceneDataMgr::kSeekTalkDistance)
        << "go-to " << w.id << " leaves him away from NPC " << w.npc;
  }

  // While the server keeps the mystical market open, its go-to opens it
  // with the server's goods and the time left.
  testkit::PushMysticalShop(dev, testkit::kLongTimeAccount, 3600);
  HttpMgr::HttpCmdRequest(6301, 0);
  Settle();
  ASSERT_TRUE(city->m_mysticalShopBtn->activeInHierarchy()) << "the market's button stays away while it is open";
  Visit("go-to 800300100: the open mystical market", [] { QVUIDataMgr::Instance()->OpenUI(800300100); return true; },
        {"MysticalShopPanel(Clone)", "Strong Potion", "Closes in 00:59:"});

  // The champion road is a map of its own, with the road's screen over it.
  QVUIDataMgr::Instance()->OpenUI(800300016);
  ASSERT_TRUE(FramesUntil([] { return OnMap(QVChampionLoadMgr::kSceneId); })) << "the champion road does not load";
  Settle();
  QVChampionLoadMgr* road = engine::FindObjectOfType<QVChampionLoadMgr>();
  ASSERT_NE(road, nullptr) << "no champion road screen over its map";
  // His first stage, the resets the server leaves him and the stage chests.
  ASSERT_NE(road->LbCurGuan, nullptr);
  EXPECT_EQ(road->LbCurGuan->text(), "1");
  for (const char* text : {"Resets left: 2", "Stages 1-3", "Bronze Chest"})
    EXPECT_TRUE(uikit::ShowsText(road->gameObject(), text)) << "the road shows no \"" << text << "\":" << Describe({road->gameObject()});
  EXPECT_EQ(RawKeys(road->gameObject()), "") << "text keys on the road's screen";
  EXPECT_EQ(QVUIDataMgr::Instance()->goActivityStyle(), 0) << "the go-to leaves its flag behind";
}


// In the town: each function NPC, sought out, opens its window with his data.
TEST_F(ClientTourTest, TheTownsFunctionNpcsOpenTheirWindows) {
  QVCityMainScreen* city = EnterMap(kTown);
  ASSERT_NE(city, nullptr);
  testkit::PushMysticalShop(dev, testkit::kLongTimeAccount, 3600);
  HttpMgr::HttpCmdRequest(6301, 0);
  Settle();
  struct Stand {
    int32_t npc;
    Shows shows;
  };
  const Stand stands[] = {
      {50011, {"MysticalShopPanel(Clone)", "Strong Potion"}},
      {119900005, {"RewardTaskWindow(Clone)", "Arena Bout"}},
      {50014, {"CharacterExchangeWindow(Clone)", "120/200"}},
      {50015, {"FriendFightWindow(Clone)", "1/1"}},
      {119900002, {"PVPRoadMuseumWindow(Clone)", "Verdant Gym"}},
      // No creature chosen before: his team's leader, with the stones he holds for it.
      {50016, {"QVProperty", "Spirit Fist Stone: 2"}},
  };
  for (const Stand& st : stands) {
    const auto before = QVShownObjects();
    Visit("NPC " + std::to_string(st.npc),
          [&] {
            return QVSceneDataMgr::SeekNpc(st.npc) && UntilShown(before, st.shows.window);
          },
          st.shows);
    QVSceneDataMgr::playerState = QVSceneDataMgr::PlayerState::Normal;
  }
}

// In the field, the minimap's three buttons: the chapter list, the learning
// machine, and the way back to the town nearby; before that, the map window.
TEST_F(ClientTourTest, TheMinimapInTheField) {
  QVCityMainScreen* city = EnterMap(kField);
  ASSERT_NE(city, nullptr);
  QVMiniMapMgr* minimap = QVMiniMapMgr::Instance;
  ASSERT_NE(minimap, nullptr) << "no minimap over the field";
  Visit("the minimap's chapter list", [&] { return Tap(minimap->npcListBtn); }, {"PvePrepareWindow(Clone)", "Mossy Hollow", "Cinder Steps"});
  Visit("the minimap's learning machine", [&] { return Tap(minimap->m_machineBtn.Get()); }, {"QVLearningMachine", "Creature Training", "From level 12"});
  // The map button: the field's own picture under its name (without the
  // picture the window says the map is still downloading and names nothing).
  Visit("the map window", city, &QVCityMainScreen::m_MapBtn, {"MapWindow(Clone)", "Verdant Vale"});
  ASSERT_TRUE(Tap(minimap->backCityBtn)) << "the way back to town takes no tap";
  EXPECT_TRUE(FramesUntil([] { return OnMap(kTown); })) << "he does not come to the town";
  EXPECT_TRUE(QVSceneDataMgr::CheckAreaTypeIfTown(0)) << "he stands in area " << QVSceneDataMgr::SharedInstance()->currentSceneId();
}

// The battle's dialog lines as its screen shows them, while this lives.
struct BattleLines {
  std::vector<std::string> said;
  BattleLines() {
    events::Messenger::AddListener<std::string, QVCharacterEntity*>(
        QVMacro::CST_BATTLE_UPDATE_DIALOG, this,
        [this](const std::string& text, QVCharacterEntity*) { said.push_back(uikit::StripMarkup(text)); });
  }
  ~BattleLines() { events::Messenger::RemoveListener<std::string, QVCharacterEntity*>(QVMacro::CST_BATTLE_UPDATE_DIALOG, this); }
  BattleLines(const BattleLines&) = delete;
  BattleLines& operator=(const BattleLines&) = delete;
  bool Said(const std::string& line) const { return std::find(said.begin(), said.end(), line) != said.end(); }
};

// In the town: the adventure button starts its fixed battle on the battle
// manager the map scene made: its screen comes up over the town, and his
// team meets the foe its one wave holds.
TEST_F(ClientTourTest, TheAdventureOnTheMap) {
  QVCityMainScreen* city = EnterMap(kTown);
  ASSERT_NE(city, nullptr);
  BattleLines lines;
  ASSERT_TRUE(Tap(city->m_adventureBtn.Get())) << "the adventure button takes no tap";
  ASSERT_TRUE(FramesUntil([] { return QVBattleScreen::Root() && QVBattleScreen::Root()->activeInHierarchy(); }))
      << "no battle screen over the map";
  ASSERT_TRUE(QVBattleDataMgr::SharedInstance()->m_currInstanceInfo.has_value());
  EXPECT_EQ(QVBattleDataMgr::SharedInstance()->m_currInstanceInfo->m_id, 110109999);
  EXPECT_TRUE(uikit::ShowsText(QVBattleScreen::Root(), "Manual")) << Describe({QVBattleScreen::Root()});
  EXPECT_EQ(engine::SceneManager::activeSceneName(), std::to_string(kTown)) << "the battle leaves the town";
  EXPECT_TRUE(FramesUntil([&] { return lines.Said("A wild Emberkit appeared!") && lines.Said("Go, Emberkit!"); }))
      << ::testing::PrintToString(lines.said);
  // His leader wins it: the result page says so, the moves go, and the map
  // button takes him back to the town.
  ASSERT_TRUE(battle_ui_test::PlayToEnd());
  Settle();
  ASSERT_TRUE(FramesUntil([] { return QVBattleScreen::ResultContinueButton() != nullptr; })) << "no way out of the battle";
  EXPECT_TRUE(lines.Said("Emberkit fainted!")) << ::testing::PrintToString(lines.said);
  EXPECT_TRUE(uikit::ShowsText(QVBattleScreen::Root(), "Victory!")) << Describe({QVBattleScreen::Root()});
  QVBattleSkillPanel* moves = QVBattleScreen::SkillPanel();
  ASSERT_NE(moves, nullptr);
  EXPECT_FALSE(moves->gameObject()->activeInHierarchy()) << "the moves stay on the result page";
  EXPECT_TRUE(uikit::Tappables({moves->gameObject()}).empty());
  ASSERT_TRUE(Tap(QVBattleScreen::ResultContinueButton()));
  EXPECT_TRUE(FramesUntil([] { return !QVBattleScreen::Root(); })) << "the battle screen stays";
  EXPECT_EQ(QVSceneDataMgr::playerState, QVSceneDataMgr::PlayerState::Normal);
}

// In the town: the minimap's chapter list opens the first chapter's level,
// whose challenge is fought on the battle screen over the town: the level's
// trainer calls him out, his team's leader goes out to meet hers and faints
// it with one blow of its strongest move, and the level's window comes back
// over the town.
TEST_F(ClientTourTest, AChapterLevelFromTheMinimapIsFoughtOverTheTown) {
  // The timers' scene object, kept across the map's load as the client's start-up keeps it.
  engine::DontDestroyOnLoad(engine::GameObject::Create("TimerMgr")->AddComponent<QVTimerMgr>()->gameObject());
  QVCityMainScreen* city = EnterMap(kTown);
  ASSERT_NE(city, nullptr);
  BattleLines lines;
  QVMiniMapMgr* minimap = QVMiniMapMgr::Instance;
  ASSERT_NE(minimap, nullptr);
  ASSERT_TRUE(Tap(minimap->npcListBtn));
  Settle();
  QVPvePrePareWindow* chapters = QVPvePrePareWindow::GetInstance();
  ASSERT_NE(chapters, nullptr);
  QVPveChapterItem* first = nullptr;
  for (const auto& h : chapters->ChapterPanel()->Entries())
    if (auto* item = h ? h->GetComponent<QVPveChapterItem>() : nullptr; item && !first) first = item;
  ASSERT_NE(first, nullptr);
  ASSERT_TRUE(Tap(first->m_enterBtn.Get()));
  Settle();
  QVInstancePrepareWindow* prepare = QVInstancePrepareWindow::GetInstance();
  ASSERT_NE(prepare, nullptr);
  ASSERT_TRUE(Tap(prepare->m_challengeNpcBtn.Get()));
  ASSERT_TRUE(FramesUntil([] { return QVBattleScreen::Root() && QVBattleScreen::Root()->activeInHierarchy(); }))
      << "no battle screen over the map";
  // The trainer's line waits for his tap on its arrow; then both go out and
  // his level 57 leader wins.
  ASSERT_TRUE(battle_ui_test::PlayToEnd());
  EXPECT_TRUE(lines.Said("Sprout Keeper Ilsa sent out Emberkit!") && lines.Said("Go, Emberkit!") &&
              lines.Said("Emberkit used Blaze Torrent!"))
      << ::testing::PrintToString(lines.said);
  // His blow faints her creature before it can act: the skill tapped again
  // while his creature acts (as the loop above taps whatever it is offered)
  // gives no second command, which would have let hers start her move.
  EXPECT_FALSE(lines.Said("Emberkit used Spark Flick!")) << ::testing::PrintToString(lines.said);
  EXPECT_TRUE(QVBattleDataMgr::SharedInstance()->m_battleIsWin);
  ASSERT_TRUE(FramesUntil([] { return QVBattleScreen::ResultContinueButton() != nullptr; }));
  ASSERT_TRUE(Tap(QVBattleScreen::ResultContinueButton()));
  EXPECT_TRUE(FramesUntil([] {
    return QVInstancePrepareWindow::GetInstance() && QVInstancePrepareWindow::GetInstance()->gameObject()->activeInHierarchy();
  })) << "the level's window does not come back";
  EXPECT_EQ(engine::SceneManager::activeSceneName(), std::to_string(kTown)) << "the battle leaves the town";
  EXPECT_TRUE(lines.Said("Sprout Keeper Ilsa's Emberkit fainted!")) << ::testing::PrintToString(lines.said);
}

// The city's adventure battle, won twice: each win's experience (the opening
// foe's) shows on his leader's bar in the creature window at once, as the
// server keeps it.
TEST_F(ClientTourTest, EachWonAdventureBattleMovesTheLeadersBarInTheCreatureWindow) {
  QVCityMainScreen* city = EnterMap(kTown);
  ASSERT_NE(city, nullptr);
  const auto* foe = QVCharacterDataMgr::SharedInstance()->GetLocalEnemyInfo(QVInstanceItem::kOpeningFoe);
  ASSERT_TRUE(foe && foe->m_exp > 0);
  for (int win = 1; win <= 2; ++win) {
    SCOPED_TRACE(win);
    ASSERT_TRUE(TapCityButton(city, city->m_adventureBtn.Get()));
    ASSERT_TRUE(FramesUntil([] { return QVBattleEntityManager::GetCurrPlayerEntity() != nullptr; }));
    const int64_t leader = QVBattleEntityManager::GetCurrPlayerEntity()->m_cardInfo->id;
    const protocol::Card before = *QVCharacterDataMgr::SharedInstance()->GetPbCard(leader);
    ASSERT_NO_FATAL_FAILURE(WinTheBattle());
    const int32_t need = QVCharacterDataMgr::SharedInstance()->GetCurrLvNeedExp(before.level);
    ASSERT_GT(need, before.exp + foe->m_exp) << "the win stays within the level";
    const std::string bar = std::to_string(before.exp + foe->m_exp) + "/" + std::to_string(need);
    ASSERT_TRUE(TapCityButton(city, city->m_characterBtn.Get()));
    ASSERT_TRUE(FramesUntil([] { return QVCharacterWindow::GetInstance() != nullptr; }));
    Settle();
    EXPECT_TRUE(uikit::ShowsText(QVCharacterWindow::GetInstance()->gameObject(), bar))
        << "his leader's bar reads " << bar << ":" << Describe({QVCharacterWindow::GetInstance()->gameObject()});
    const auto held = dev.Account(testkit::kLongTimeAccount)->game.creatures;
    const auto kept = std::ranges::find_if(held, [&](const protocol::Card& c) { return c.id == leader; });
    ASSERT_NE(kept, held.end());
    EXPECT_EQ(kept->exp, before.exp + foe->m_exp) << "on the server";
    ASSERT_TRUE(Tap(QVCharacterWindow::GetInstance()->m_closeBtn.Get()));
    ASSERT_TRUE(FramesUntil([] { return QVCharacterWindow::GetInstance() == nullptr; }));
    // The lists folded again, as they cover the adventure button.
    ASSERT_TRUE(Tap(city->m_foldBtn.Get()));
    engine::Engine::RunFor(1.5);
  }
}

// His leader fights with the moves his card holds in every battle, not
// only the first of the session: each adventure battle's buttons name the
// moves in use on his card as the server keeps it, where later battles
// offered one bare move and three empty places.
TEST_F(ClientTourTest, EachAdventureBattleOffersHisLeaderTheMovesOfHisCard) {
  QVCityMainScreen* city = EnterMap(kTown);
  ASSERT_NE(city, nullptr);
  for (int battle = 1; battle <= 2; ++battle) {
    SCOPED_TRACE(battle);
    int asked = 0;
    events::Messenger::AddListener<>(QVMacro::CST_BATTLE_SHOW_SKILL_PANEL, &asked, [&asked] { ++asked; });
    ASSERT_TRUE(TapCityButton(city, city->m_adventureBtn.Get()));
    const bool offered = battle_ui_test::RunToCommand(asked);
    events::Messenger::RemoveListener<>(QVMacro::CST_BATTLE_SHOW_SKILL_PANEL, &asked);
    ASSERT_TRUE(offered) << "no move was asked of him";
    const int64_t leader = QVBattleEntityManager::GetCurrPlayerEntity()->m_cardInfo->id;
    const auto held = dev.Account(testkit::kLongTimeAccount)->game.creatures;
    const auto card = std::ranges::find_if(held, [&](const protocol::Card& c) { return c.id == leader; });
    ASSERT_NE(card, held.end());
    std::vector<std::string> inUse;
    for (const protocol::Skill& s : card->skills) {
      if (!s.using_) continue;
      const auto info = QVSkillDataMgr::SharedInstance()->GetActiveSkillInfo(s.skillId);
      ASSERT_TRUE(info) << "no table row for move " << s.skillId;
      inUse.push_back(info->m_name);
    }
    ASSERT_EQ(inUse.size(), 4u) << "his level-57 leader knows four moves";
    std::vector<std::string> shown = battle_ui_test::MoveNames();
    std::ranges::sort(shown);
    std::ranges::sort(inUse);
    EXPECT_EQ(shown, inUse);
    ASSERT_NO_FATAL_FAILURE(WinTheBattle());
  }
}

// A chapter win whose trainer experience crosses his level: the city
// screen and his trainer window show the new level and what is left over at
// once, as the server keeps them.
TEST_F(ClientTourTest, ALevelRisenByAWinShowsOnTheCityScreenAndTheTrainerWindow) {
  // 30 short of level 59 (level 58 needs 67380); the first level's win gives 60.
  dev.EditAccount(testkit::kLongTimeAccount, [](testkit::DevAccount& acc) { acc.game.exp = 67350; });
  engine::DontDestroyOnLoad(engine::GameObject::Create("TimerMgr")->AddComponent<QVTimerMgr>()->gameObject());
  QVCityMainScreen* city = EnterMap(kTown);
  ASSERT_NE(city, nullptr);
  ASSERT_EQ(city->m_lvLabel->text(), "58");
  ASSERT_TRUE(Tap(QVMiniMapMgr::Instance->npcListBtn));
  Settle();
  QVPvePrePareWindow* chapters = QVPvePrePareWindow::GetInstance();
  ASSERT_NE(chapters, nullptr);
  QVPveChapterItem* first = nullptr;
  for (const auto& h : chapters->ChapterPanel()->Entries())
    if (auto* item = h ? h->GetComponent<QVPveChapterItem>() : nullptr; item && !first) first = item;
  ASSERT_NE(first, nullptr);
  ASSERT_TRUE(Tap(first->m_enterBtn.Get()));
  Settle();
  ASSERT_NE(QVInstancePrepareWindow::GetInstance(), nullptr);
  ASSERT_TRUE(Tap(QVInstancePrepareWindow::GetInstance()->m_challengeNpcBtn.Get()));
  ASSERT_NO_FATAL_FAILURE(WinTheBattle());
  EXPECT_EQ(QVCityMainScreen::Get()->m_lvLabel->text(), "59");
  QVSystemSettingWindow::Create();  // what his portrait opens
  Settle();
  ASSERT_NE(QVSystemSettingWindow::GetInstance(), nullptr);
  EXPECT_TRUE(uikit::ShowsText(QVSystemSettingWindow::GetInstance()->gameObject(), "30/69720"))
      << Describe({QVSystemSettingWindow::GetInstance()->gameObject()});
  const auto mine = dev.Account(testkit::kLongTimeAccount);
  EXPECT_EQ(mine->level, 59);
  EXPECT_EQ(mine->game.exp, 30);
}

// In the town his city screen stands on the area's own map scene: another
// trainer's world chat runs in its ticker for the row's whole life, and a
// friend request lights the friend button's dot.
TEST_F(ClientTourTest, TheTownsChatTickerAndFriendDotStandOnItsMapScene) {
  QVCityMainScreen* city = EnterMap(kTown);
  ASSERT_NE(city, nullptr);
  ASSERT_FALSE(city->m_friendBtnRedPoint) << "a request waits already";
  testkit::DevChatLine line;
  line.fromAccount = "quenra";
  line.channel = testkit::DevChatChannel::World;
  line.text = "Meet me at the mill";
  testkit::DevSocialSay(dev, line);
  testkit::DevFriendsApply(dev, "quenra", testkit::kLongTimeAccount);
  HttpMgr::HttpCmdRequest(1000, int32_t{0}, false);
  QVCityLastChat* ticker = nullptr;
  auto rowShown = [&] {
    ticker = QVCityLastChat::GetInstance();
    return ticker && uikit::ShowsText(ticker->gameObject(), "Meet me at the mill");
  };
  ASSERT_TRUE(FramesUntil(rowShown)) << "the ticker shows no line";
  engine::Engine::RunFor(2.0);
  EXPECT_TRUE(rowShown()) << "the row ends before its time";
  ASSERT_TRUE(city->m_friendBtnRedPoint) << "the request lights no dot";
  EXPECT_EQ(city->m_friendBtnRedPoint->parent(), city->m_friendBtn.Get());
}

// His task window's row of a task, by the task's id, on the daily or the
// bounty tab (tapped first), the list dragged up until its button shows.
QVTaskItem* TaskRow(bool bounty, int32_t id) {
  QVTaskWindow* wnd = QVTaskWindow::GetInstance();
  if (!wnd || !uikit::TouchDriver::Press((bounty ? wnd->m_rewardBtn : wnd->m_taskBtn).Get())) return nullptr;
  engine::Engine::RunFrame();
  QVTaskListView* list = (bounty ? wnd->m_rewardList : wnd->m_taskList).Get();
  QVTaskItem* found = nullptr;
  for (QVTaskItem* row : list->Rows())
    if (row->data()->id == id) found = row;
  for (int i = 0; found && i < 6 && !uikit::IsReachable(found->m_taskBtn.Get()); ++i) {
    const uikit::Vector2 from = uikit::TouchDriver::ScreenPointOf(list->Rows().front()->gameObject());
    uikit::TouchDriver::Drag(from, {from.x, from.y + 120}, 6);
    engine::Engine::RunFor(0.5);
  }
  return found;
}

// The day's tasks and his running bounty that name an activity: each row's
// go, tapped in the task window, walks him to that activity's steward in the
// town, who opens its page with his data.
TEST_F(ClientTourTest, EachActivityTasksGoWalksHimToItsStewardWhoOpensItsPage) {
  QVCityMainScreen* city = EnterMap(kTown);
  ASSERT_NE(city, nullptr);
  const struct {
    int32_t task;
    bool bounty;
    int32_t steward;
    Shows shows;
  } rows[] = {
      {2002, false, 119900004, {"QVFourkings", "Free battles left:  2"}},
      {2004, false, 119900001, {"QVHunt", "Pyrrel Figurine"}},
      {1, true, 119900003, {"QVArena", "Orla Venn"}},
  };
  for (const auto& r : rows) {
    const std::string what = "the go of task " + std::to_string(r.task);
    Visit(what,
          [&] {
            const auto before = QVShownObjects();
            if (!Tap(city->m_taskbutton.Get()) || !FramesUntil([] { return QVTaskWindow::GetInstance() != nullptr; }))
              return false;
            QVTaskItem* row = TaskRow(r.bounty, r.task);
            EXPECT_NE(row, nullptr) << "no row of task " << r.task;
            if (!row || !Tap(row->m_taskBtn.Get())) return false;
            EXPECT_EQ(QVSceneDataMgr::npcId, r.steward) << what << " seeks another NPC";
            return UntilShown(before, r.shows.window);
          },
          r.shows);
    const std::optional<float> away = DistanceToNpc(r.steward);
    ASSERT_TRUE(away) << "no steward " << r.steward << " in the town";
    EXPECT_LT(*away, 2 * QVSceneDataMgr::kSeekTalkDistance) << what << " leaves him away from the steward";
    QVSceneDataMgr::playerState = QVSceneDataMgr::PlayerState::Normal;
  }
  // The road's steward sends him on to the champion road, a map of its own.
  ASSERT_TRUE(Tap(city->m_taskbutton.Get()));
  ASSERT_TRUE(FramesUntil([] { return QVTaskWindow::GetInstance() != nullptr; }));
  QVTaskItem* road = TaskRow(false, 2005);
  ASSERT_NE(road, nullptr) << "no row of the road task";
  ASSERT_TRUE(Tap(road->m_taskBtn.Get()));
  EXPECT_EQ(QVSceneDataMgr::npcId, 119900006);
  EXPECT_TRUE(FramesUntil([] { return OnMap(QVChampionLoadMgr::kSceneId); })) << "the champion road does not load: " << PopupText();
}

// His fishing task's go takes him down to the pier: a fishing area, where a
// tap on a fishing spot walks him onto it, the rod is offered, and a cast
// brings up one of the pier's creatures to fight.
TEST_F(ClientTourTest, TheFishingTasksGoTakesHimToThePierWhereACastBringsUpACreature) {
  constexpr int32_t kPier = 110000999;
  QVCityMainScreen* city = EnterMap(kTown);
  ASSERT_NE(city, nullptr);
  ASSERT_TRUE(Tap(city->m_taskbutton.Get()));
  ASSERT_TRUE(FramesUntil([] { return QVTaskWindow::GetInstance() != nullptr; }));
  QVTaskItem* row = TaskRow(false, 2003);
  ASSERT_NE(row, nullptr) << "no row of the fishing task";
  ASSERT_TRUE(Tap(row->m_taskBtn.Get()));
  ASSERT_TRUE(FramesUntil([] { return OnMap(kPier); })) << "he does not come to the pier: " << PopupText();
  Settle();

  engine::GameObject* spot = QVSceneMgr::Instance->m_tileMapRoot->FindChild("Fish");
  ASSERT_NE(spot, nullptr) << "no fishing spot on the pier";
  engine::GameObject* eye = engine::GameObject::FindInScene("Camera/FollowCamera");
  ASSERT_NE(eye, nullptr);
  const engine::Vector3 at = eye->GetComponent<engine::Camera>()->WorldToScreenPoint(spot->transform().position());
  ASSERT_NE(uikit::TouchDriver::Tap({at.x, at.y}), nullptr) << "the pier takes no tap";
  auto rod = [] {
    QVSelfInteractionContrtller* self = QVSelfInteractionContrtller::Instance();
    for (int i = 0; self && i < 3; ++i)
      if (self->Button(i)->activeInHierarchy() && self->ButtonType(i) == QVInteractionBase::InteractionType::Fishing)
        return self->Button(i);
    return static_cast<engine::GameObject*>(nullptr);
  };
  ASSERT_TRUE(FramesUntil([&] { return rod() != nullptr; })) << "no rod offered on the spot";
  const size_t casts = Sent(2041);
  ASSERT_TRUE(Tap(rod()));
  ASSERT_TRUE(FramesUntil([&] { return Sent(2041) == casts + 1; })) << "no bite within the rolls";
  ASSERT_TRUE(FramesUntil([] { return QVBattleScreen::Root() && QVBattleScreen::Root()->activeInHierarchy(); }))
      << "the caught creature is not fought";
  EXPECT_TRUE(FramesUntil([] { return uikit::ShowsText(QVBattleScreen::Root(), "Tidepup"); }))
      << "the pier's water holds Tidepups:" << Describe({QVBattleScreen::Root()});
}

// The champion road is left for the map he came from, where he stood.
TEST_F(ClientTourTest, LeavingTheChampionRoadTakesHimBackToTheTown) {
  ASSERT_NE(EnterMap(kTown), nullptr);
  QVUIDataMgr::Instance()->OpenUI(800300016);
  ASSERT_TRUE(FramesUntil([] { return OnMap(QVChampionLoadMgr::kSceneId); })) << "the champion road does not load";
  Settle();
  QVChampionLoadMgr* road = engine::FindObjectOfType<QVChampionLoadMgr>();
  ASSERT_NE(road, nullptr);
  ASSERT_TRUE(Tap(road->ExitChampionBtn)) << "the exit takes no tap";
  EXPECT_TRUE(FramesUntil([] { return OnMap(kTown); })) << "he stays on the champion road: " << PopupText();
  EXPECT_EQ(QVSceneDataMgr::playerState, QVSceneDataMgr::PlayerState::Normal);
}

// On the champion road he walks: the joystick stays on the road's screen
// (its function lists go), the ground runs under the whole road, and the
// first opponent, walked up to, calls him out to its battle.
TEST_F(ClientTourTest, OnTheChampionRoadTheJoystickWalksHimUpToTheFirstOpponent) {
  ASSERT_NE(EnterMap(kTown), nullptr);
  QVUIDataMgr::Instance()->OpenUI(800300016);
  ASSERT_TRUE(FramesUntil([] { return OnMap(QVChampionLoadMgr::kSceneId); })) << "the champion road does not load";
  Settle();
  QVCityMainScreen* city = QVCityMainScreen::Get();
  ASSERT_NE(city, nullptr);
  EXPECT_FALSE(city->m_leftFoldbtn->activeInHierarchy()) << "the city's left list stays on the road";
  engine::GameObject* stick = engine::GameObject::FindInScene(QVPlayerControllerEntity::kJoystickPath);
  ASSERT_NE(stick, nullptr);
  ASSERT_TRUE(uikit::IsReachable(stick)) << "no joystick on the road";
  QVPlayerControllerEntity* trainer = QVPlayerControllerEntity::SharedInstance();
  const float start = trainer->transform().position().z;
  const uikit::Vector2 centre = uikit::TouchDriver::ScreenPointOf(stick);
  uikit::TouchDriver::TouchDown(centre);
  uikit::TouchDriver::TouchMove({centre.x, centre.y + 100});  // up the road
  EXPECT_TRUE(FramesUntil([] { return QVSceneDataMgr::playerState == QVSceneDataMgr::PlayerState::EnterBattle; }))
      << "the first opponent does not stop him; he walked from z " << start << " to " << trainer->transform().position().z;
  uikit::TouchDriver::TouchUp({centre.x, centre.y + 100});
  EXPECT_GT(trainer->transform().position().z, start + 2) << "he stays at the road's start";
}

// In the town the tower herald's ring rooms: Create opens the room dialog
// in sight, its inputs take his typing and its confirm sets the room up,
// which opens the room with the name he typed.
TEST_F(ClientTourTest, TheRingRoomDialogComesIntoViewAndSetsUpHisRoom) {
  ASSERT_NE(EnterMap(kTown), nullptr);
  const auto before = QVShownObjects();
  ASSERT_TRUE(QVSceneDataMgr::SeekNpc(50015) && UntilShown(before, "FriendFightWindow(Clone)"))
      << "the herald opens no ring rooms";
  QVSceneDataMgr::playerState = QVSceneDataMgr::PlayerState::Normal;
  QVFriendFightWindow* rooms = engine::FindObjectOfType<QVFriendFightWindow>();
  ASSERT_NE(rooms, nullptr);
  ASSERT_TRUE(Tap(rooms->gameObject()->Find("ArenaFightBtn")));
  Settle();
  ASSERT_TRUE(Tap(rooms->gameObject()->Find("ArenaFightPanel/CreateBtn"))) << "Create takes no tap";
  Settle();
  QVArenaHandleWindow* dialog = QVArenaHandleWindow::m_self;
  ASSERT_NE(dialog, nullptr);
  engine::GameObject* name = dialog->gameObject()->Find("Panel/CreateGroup/Name");
  ASSERT_TRUE(Tap(name)) << "the room's name takes no tap";
  name->GetComponent<uikit::UIInput>()->Insert("Ember Hall");
  const size_t setups = Sent(5252);
  ASSERT_TRUE(Tap(dialog->gameObject()->Find("Panel/ConfirmBtn"))) << "the dialog's confirm is out of sight";
  Settle();
  EXPECT_EQ(Sent(5252), setups + 1);
  EXPECT_FALSE(dialog->gameObject()->activeInHierarchy()) << "the dialog stays after the room is set up";
}

// In the town, the map's navigation tab lists the town's function NPCs,
// and a row's Go walks him to that NPC, whose window opens.
TEST_F(ClientTourTest, TheMapsNavigationListsTheTownsFunctionNpcsAndWalksHimToOne) {
  QVCityMainScreen* city = EnterMap(kTown);
  ASSERT_NE(city, nullptr);
  ASSERT_TRUE(Tap(city->m_MapBtn.Get()));
  Settle();
  QVMapWindow* map = QVMapWindow::Instance;
  ASSERT_NE(map, nullptr);
  ASSERT_TRUE(Tap(map->m_NpcNavigationToggle->gameObject()));
  Settle();
  std::vector<std::string> names;
  QVNpcNavigationItem* herald = nullptr;
  for (const auto& row : map->m_NpcItemList) {
    names.push_back(row->npcName->text());
    if (row->npc && row->npc->m_id == 50015) herald = row.Get();
    EXPECT_TRUE(uikit::IsReachable(row->m_GoBtn)) << "the Go of " << row->npcName->text() << " is out of reach";
  }
  EXPECT_EQ(names, (std::vector<std::string>{"Pedlar Osk", "Bounty Clerk Wynn", "Trader Venn", "Tower Herald Cass",
                                              "Lorekeeper Maelis", "Hunt Steward Brisa", "Gym Steward Orrin", "Arena Steward Tully",
                                              "Kings' Steward Hale", "Road Steward Penn"}));
  ASSERT_NE(herald, nullptr);
  const auto before = QVShownObjects();
  ASSERT_TRUE(Tap(herald->m_GoBtn)) << "the herald's Go takes no tap";
  EXPECT_TRUE(UntilShown(before, "FriendFightWindow(Clone)")) << "Go does not take him to the herald: " << PopupText();
  EXPECT_EQ(QVMapWindow::Instance, nullptr) << "the map stays";
}

// The trainer who plays already, in the field: walking into its grass, a
// roll that hits meets a wild creature, which her team goes out to fight.
TEST_F(ClientTourTest, TheTrainerWhoPlaysAlreadyMeetsAWildCreatureInTheGrass) {
  BattleLines lines;
  ASSERT_NO_FATAL_FAILURE(MeetAWildCreatureInTheGrass(kField));
  EXPECT_TRUE(FramesUntil([&] {
    return std::any_of(lines.said.begin(), lines.said.end(), [](const std::string& l) { return l.rfind("A wild ", 0) == 0; }) &&
           lines.Said("Go, Tidepup!");
  })) << ::testing::PrintToString(lines.said);
}

// She wins her wild battle: the result page says so, her moves go with the
// battle's controls, and Continue takes the battle screen away and leaves
// her free to walk the field she fought on.
TEST_F(ClientTourTest, AWonWildBattleEndsOnItsVictoryPageAndLeavesHerOnTheField) {
  BattleLines lines;
  ASSERT_NO_FATAL_FAILURE(MeetAWildCreatureInTheGrass(kField));
  ASSERT_TRUE(battle_ui_test::PlayToEnd());
  ASSERT_TRUE(QVBattleDataMgr::SharedInstance()->m_battleIsWin) << ::testing::PrintToString(lines.said);
  ASSERT_TRUE(FramesUntil([] { return QVBattleScreen::ResultContinueButton() != nullptr; })) << "no way out of the battle";
  Settle();
  EXPECT_TRUE(std::any_of(lines.said.begin(), lines.said.end(), [](const std::string& l) { return l.ends_with(" fainted!"); }))
      << ::testing::PrintToString(lines.said);
  EXPECT_TRUE(uikit::ShowsText(QVBattleScreen::Root(), "Victory!")) << Describe({QVBattleScreen::Root()});
  QVBattleSkillPanel* moves = QVBattleScreen::SkillPanel();
  ASSERT_NE(moves, nullptr);
  EXPECT_FALSE(moves->gameObject()->activeInHierarchy()) << "the moves stay on the result page";
  EXPECT_TRUE(uikit::Tappables({moves->gameObject()}).empty());
  ASSERT_TRUE(Tap(QVBattleScreen::ResultContinueButton())) << "Continue takes no tap";
  EXPECT_TRUE(FramesUntil([] { return !QVBattleScreen::Root(); })) << "the battle screen stays";
  EXPECT_EQ(QVSceneDataMgr::playerState, QVSceneDataMgr::PlayerState::Normal);
  EXPECT_TRUE(OnMap(kField)) << "she is not back on the field";
}

// In the hunting zone: his lures stand on the detector buttons with their
// counts; the first reveals the creature its kind finds, and catching it
// starts the hunt's battle.
class HuntTourTest : public ClientTourTest {
 protected:
  static constexpr int32_t kHunt = 110001099;
  static constexpr int32_t kHuntTask = 2004;  // his daily "Hunt once in the hunting grounds."

  void TearDown() override {
    events::Messenger::RemoveListener<>(QVMacro::CST_BATTLE_SHOW_SKILL_PANEL, &asked);
    ClientTourTest::TearDown();
  }
  static std::string Count(DetectItem* d) {
    auto* label = d && d->LbNum ? d->LbNum->GetComponent<uikit::UILabel>() : nullptr;
    return label ? label->text() : std::string("<none>");
  }
  // He reveals a beast with his first faint lure and goes after it.
  void IntoAHunt() {
    ASSERT_NE(EnterMap(kHunt), nullptr);
    // He came from the town.
    dev.EditAccount(testkit::kLongTimeAccount, [](testkit::DevAccount& acc) { acc.world.beforeSpecial.sceneId = kTown; });
    ASSERT_TRUE(FramesUntil([] { return HuntPanel::Instance() != nullptr; })) << "no hunting panel";
    HuntPanel* panel = HuntPanel::Instance();
    ASSERT_TRUE(Tap(panel->PrimaryBtn->gameObject()));
    Settle();
    ASSERT_TRUE(panel->enemy().has_value()) << "no creature revealed; popup: " << PopupText();
    events::Messenger::AddListener<>(QVMacro::CST_BATTLE_SHOW_SKILL_PANEL, &asked, [this] { ++asked; });
    const size_t hunts = Sent(2022);
    ASSERT_TRUE(Tap(panel->CatchBtn));
    ASSERT_TRUE(FramesUntil([&] { return Sent(2022) > hunts; })) << "no hunt started; popup: " << PopupText();
  }
  // His hunting task's words in the daily list, once he has left the hunt
  // for the town.
  std::string HuntTaskText() {
    HuntPanel* panel = HuntPanel::Instance();
    if (!panel || !Tap(panel->ExitSceneBtn)) return "<no way out of the hunt>";
    engine::Engine::RunFor(0.5);
    if (engine::GameObject* leave = QueryConfirm()) Tap(leave);
    if (!FramesUntil([] { return OnMap(kTown); })) return "<not back in the town>; popup: " + PopupText();
    QVCityMainScreen* city = QVCityMainScreen::Get();
    if (!city || !Tap(city->m_taskbutton.Get()) || !FramesUntil([] { return QVTaskWindow::GetInstance() != nullptr; }))
      return "<no task window>";
    QVTaskItem* row = TaskRow(false, kHuntTask);
    return row && row->m_taskText ? row->m_taskText->text() : "<no hunting task row>";
  }
  int asked = 0;
};

TEST_F(HuntTourTest, HisLuresShowTheirCountsAndOneRevealsACreatureToHunt) {
  ASSERT_NE(EnterMap(kHunt), nullptr);
  ASSERT_TRUE(FramesUntil([] { return HuntPanel::Instance() != nullptr; })) << "no hunting panel";
  HuntPanel* panel = HuntPanel::Instance();
  // The counts come with the backpack's answer, which may land a few frames
  // after the panel.
  EXPECT_TRUE(FramesUntil([&] { return Count(panel->PrimaryBtn) == "X6"; })) << Count(panel->PrimaryBtn);
  EXPECT_EQ(Count(panel->MiddleBtn), "X3");
  EXPECT_EQ(Count(panel->AdvanceBtn), "X1");
  ASSERT_TRUE(Tap(panel->PrimaryBtn->gameObject()));
  Settle();
  EXPECT_EQ(PopupText(), "") << "the lure finds nothing";
  ASSERT_TRUE(panel->enemy().has_value()) << "no creature revealed";
  EXPECT_GE(panel->enemy()->petId, 1101) << "one of the faint lure's own three";
  EXPECT_LE(panel->enemy()->petId, 1103) << "one of the faint lure's own three";
  EXPECT_EQ(Count(panel->PrimaryBtn), "X5");
  const size_t hunts = Sent(2022);
  ASSERT_TRUE(Tap(panel->CatchBtn));
  ASSERT_TRUE(FramesUntil([&] { return Sent(2022) > hunts; })) << "no hunt started; popup: " << PopupText();
  EXPECT_EQ(dev.Account(testkit::kLongTimeAccount)->worldMap.huntBattles.size(), 1u);
}

// A ball thrown at the hunted beast catches it: the ball is used, the beast
// greeted, and the catch counts as his day's hunt.
TEST_F(HuntTourTest, ABallCatchesTheHuntedBeastAndTheCatchIsTheDaysHunt) {
  ASSERT_NO_FATAL_FAILURE(IntoAHunt());
  const int32_t balls = testkit::DevOwned(dev.Account(testkit::kLongTimeAccount)->game, testkit::kDevBall);
  ASSERT_GT(balls, 0) << "he has no ball to throw";
  BattleLines lines;
  ASSERT_TRUE(battle_ui_test::RunToCommand(asked)) << "no command asked in the hunt";
  auto tap = [](const std::string& path) {
    engine::GameObject* go = qvui::At(QVBattleScreen::Root(), path);
    return go && uikit::TouchDriver::Press(go) == go;
  };
  ASSERT_TRUE(tap(std::string(QVBattleScreen::kBottomBarPath) + "/Root/BagTab"));
  ASSERT_TRUE(tap(std::string(QVBattleScreen::kBagPath) + "/Menu/BallBtn"));
  ASSERT_TRUE(tap(std::string(QVBattleScreen::kBagPath) + "/List/Grid/slot_001"));
  ASSERT_TRUE(FramesUntil([] { return QVGetCharacterWindow::m_self != nullptr; }))
      << "no greeting of the caught beast; popup: " << PopupText() << "; " << ::testing::PrintToString(lines.said);
  EXPECT_EQ(testkit::DevOwned(dev.Account(testkit::kLongTimeAccount)->game, testkit::kDevBall), balls - 1);
  const auto account = dev.Account(testkit::kLongTimeAccount);  // a copy: keep it while reading its tasks
  const auto& tasks = account->tasks.tasks;
  const auto hunt = std::find_if(tasks.begin(), tasks.end(), [](const protocol::TaskData& t) { return t.id == kHuntTask; });
  ASSERT_NE(hunt, tasks.end());
  EXPECT_EQ(hunt->progress, 1) << "the catch is no hunt done";
}

// A hunt won in battle is his day's hunt.
TEST_F(HuntTourTest, AWonHuntIsTheDaysHunt) {
  ASSERT_NO_FATAL_FAILURE(IntoAHunt());
  ASSERT_NO_FATAL_FAILURE(WinTheBattle());
  const std::string task = HuntTaskText();
  EXPECT_NE(task.find("Hunt once in the hunting grounds. (1 / 1)"), std::string::npos) << task;
}

}  // namespace
}  // namespace city_test
