/*
 * Takes a trainer by taps from the login window to the town, through the portal into the field,
 * into a wild battle and back to the map. Progress is read in two ways: by polling client state
 * such as the player state, and through messenger events that set local variables. Listeners are
 * therefore added before the steps that can fire them, and guard objects remove them on each way
 * out. Each stage relies on the map or window the one before it left, and a stage that fails ends
 * the run with 1.
 */
#include "app/demo_world_road.h"

#include <fmt/format.h>

#include "app/demo_city_road.h"
#include "app/screen/screen_reading.h"
#include "app/screen_battle_demo.h"
#include "client/battle/flow/qv_battle_entity_manager.h"
#include "client/battle/qv_battle_manager.h"
#include "client/core/qv_macro.h"
#include "client/login/qv_login_scene.h"
#include "client/login/qv_privacy_window.h"
#include "client/net/qv_login_window.h"
#include "client/world/async_loading_scene.h"
#include "client/world/qv_player_controller_entity.h"
#include "client/world/qv_scene_data_mgr.h"
#include "client/world/qv_scene_mgr.h"
#include "platform/engine/camera.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/random.h"
#include "platform/events/messenger.h"
#include "platform/uikit/touch.h"
#include "platform/uikit/ui_controls.h"
#include "client/app/qv_app_manager.h"
#include "platform/engine/scene_manager.h"
#include "testkit/dev_server.h"

namespace demo {

namespace {

using State = QVSceneDataMgr::PlayerState;

constexpr int kGrassSeed = 20261;

// Runs the engine until the condition holds or the seconds are over, and tells which. Some callers
// drop the result, either because the awaited window need not come or because they check the state
// themselves afterwards.
bool Await(const std::function<bool()>& done, double seconds) { return engine::Engine::RunUntil(done, seconds); }

using screen::MapReady;
using screen::TapMap;
using screen::Where;

// Taps the button once nothing covers it any more.
bool TapObject(engine::GameObject* go, const char* path) {
  // A path that was not found arrives here as null and fails without a tap or a warning.
  if (!go) return false;
  // The tap returns the object that really took it. A child of the button counts as the button;
  // anything else fails, and its path is logged to show what was in the way.
  engine::GameObject* took = screen::TapWhenFree(go);
  if (screen::Within(took, go)) return true;
  engine::Debug::LogWarning(std::string("demo: the tap on ") + path + " went to " + screen::PathOf(took));
  return false;
}

// A null root and an unknown path both become a null object, which TapObject answers with false.
bool TapIn(engine::GameObject* root, const char* path) { return TapObject(root ? root->Find(path) : nullptr, path); }

// The login window again, typed and tapped to the game server.
bool LogInAgain(const std::string& account, const std::string& password,
                const std::function<void(const std::string&)>& say) {
  // Back to the login scene as the client goes there itself (a session's end).
  engine::SceneManager::LoadScene(QVAppManager::GetLoginWindowSceneName());
  QVLoginScene* scene = nullptr;
  Await([&] {
    // The scene name is checked first, so no login scene object is taken while another scene is
    // still the active one. Until then the pointer is set back to null at every check.
    scene = engine::SceneManager::activeSceneName() == QVAppManager::GetLoginWindowSceneName()
                ? engine::FindObjectOfType<QVLoginScene>()
                : nullptr;
    return scene && scene->window();
  }, 10);
  // The comma says the reason and then yields false, so the message and the return stay in one
  // statement; the same form is used with 1 further down.
  if (!scene || !scene->window()) return say("world demo failed: the login window does not open"), false;
  // Asks for the whole chain of parents to be active, since an object can be found by its path
  // while its panel is hidden.
  auto active = [scene](const char* path) {
    engine::GameObject* go = scene->Find(path);
    return go && go->activeInHierarchy();
  };
  // Either page may come up: the account form, or the start button without it. The form is filled
  // in only when it shows, and both ways meet at the wait for the start button.
  Await([&] { return active("Camera/LoginPanel/ConfirmBtn") || active("Camera/ButtonPanel/StartBtn"); }, 10);
  if (active("Camera/LoginPanel/ConfirmBtn")) {
    scene->Find("Camera/LoginPanel/AccountInput")->GetComponent<uikit::UIInput>()->set_value(account);
    scene->Find("Camera/LoginPanel/PasswordInput")->GetComponent<uikit::UIInput>()->set_value(password);
    say("logs in again as \"" + account + "\", a returning trainer");
    if (!TapObject(scene->Find("Camera/LoginPanel/ConfirmBtn"), "the login button")) return say("world demo failed: login tap"), false;
  }
  if (!Await([&] { return active("Camera/ButtonPanel/StartBtn"); }, 10))
    return say("world demo failed: the account login did not finish"), false;
  // Waits at most a second for windows that may lie over the start button. Neither has to appear,
  // so running out of time is no failure.
  Await([] { return engine::FindObjectOfType<QVPrivacyWindow>() || engine::FindObjectOfType<QVLoginNotice>(); }, 1);
  // Agrees to at most two pages: the button is tapped at page 0 and 1, and a window still found at
  // page 2 ends the loop. The frame after each tap lets the closed window go before the next
  // search.
  for (int page = 0; auto* consent = engine::FindObjectOfType<QVPrivacyWindow>(); ++page) {
    if (page == 2 || !TapIn(consent->gameObject(), "Camera/Panel/AgreeBtn")) break;
    engine::Engine::RunFrame();
  }
  if (auto* notice = engine::FindObjectOfType<QVLoginNotice>()) {
    engine::Engine::RunFrame();
    TapIn(notice->gameObject(), "Camera/Panel/CloseBtn");
    engine::Engine::RunFrame();
  }
  say("taps the start button");
  return TapObject(scene->Find("Camera/ButtonPanel/StartBtn"), "the start button");
}

}  // namespace

int RunWorldRoadDemo(testkit::DevServer& server, const std::string& account, const std::string& password,
                     const std::function<void(const std::string&)>& say) {
  say("---- the world ----");
  int mapDoneFrame = -1;
  int switchFrame = -1;
  // Only the address matters: it is the key under which both listeners are added and later
  // removed.
  int owner = 0;
  events::Messenger::AddListener<std::string>(QVMacro::SCENE_MAP_LOAD_FINISHED, &owner,
                                              [&](const std::string&) { mapDoneFrame = engine::Time::frameCount(); });
  events::Messenger::AddListener<>(QVMacro::CST_SWITCH_SCENE, &owner, [&] { switchFrame = engine::Time::frameCount(); });
  // The callbacks write to locals of this function, so a listener left behind after any of the
  // returns below would write to dead stack memory at the next event.
  struct Unsubscribe {
    int* owner;
    ~Unsubscribe() {
      events::Messenger::RemoveListener<std::string>(QVMacro::SCENE_MAP_LOAD_FINISHED, owner);
      events::Messenger::RemoveListener<>(QVMacro::CST_SWITCH_SCENE, owner);
    }
  } unsubscribe{&owner};
  // An area without a row is still reported, with "?" as its name.
  auto tellMap = [&](int32_t area) {
    const auto* row = QVSceneDataMgr::SharedInstance()->GetAreaInfo(area);
    say(fmt::format("map {} \"{}\" built; set-up in frame {} after the scene frame; loading window closed; trainer {}",
                    area, row ? row->m_areaName : "?", QVSceneMgr::Instance->m_buildFrame, Where()));
  };

  if (!LogInAgain(account, password, say)) return 1;
  const int32_t town = 110000005, field = 110000001;
  if (!Await([&] { return MapReady(town); }, 30)) return say("world demo failed: the town did not load"), 1;
  tellMap(town);
  // Has to leave the trainer on the town map, because the portal tap that follows aims at a point
  // there.
  if (RunCityDemo(say) != 0) return 1;

  // Through the portal at the north edge of the town.
  say("taps the portal to the field");
  if (!TapMap({0, 0, 14})) return say("world demo failed: the tap went nowhere"), 1;
  // Watching for Transmit before the field's map tells a portal that was never reached from a
  // field that did not load.
  if (!Await([] { return QVSceneDataMgr::playerState == State::Transmit; }, 10))
    return say("world demo failed: the portal was not reached, " + Where()), 1;
  say("in the portal: the scene-enter request goes out");
  if (!Await([&] { return MapReady(field); }, 30)) return say("world demo failed: the field did not load"), 1;
  tellMap(field);

  // Into the grass and out again until a wild creature appears.
  bool battleOpened = false, battleClosed = false;
  // Added before the first walk, because the battle can open while a walk is still being awaited.
  // The address of each flag is its listener's key.
  events::Messenger::AddListener<>(QVMacro::CST_BATTLE_OPEN_SCENE, &battleOpened, [&] { battleOpened = true; });
  events::Messenger::AddListener<>(QVMacro::CST_BATTLE_CLOSE_SCENE, &battleClosed, [&] { battleClosed = true; });
  // Declared after the flags and so destroyed before them: the listeners are gone while the flags
  // still exist.
  struct UnsubscribeBattle {
    ~UnsubscribeBattle() {
      events::Messenger::RemoveListener<>(QVMacro::CST_BATTLE_OPEN_SCENE, open);
      events::Messenger::RemoveListener<>(QVMacro::CST_BATTLE_CLOSE_SCENE, close);
    }
    const void* open;
    const void* close;
  } unsubscribeBattle{&battleOpened, &battleClosed};
  // The grass rolls from a fixed seed: how many frames the loading took
  // before (which grows with the package) does not decide the encounter.
  engine::Random::InitState(kGrassSeed);
  int walks = 0;
  // Walks 0, 1, 2 aim at z 6, -0.5, 6, so each tap sends the trainer back across the grass instead
  // of to where it stands. The counter also rises after the walk that meets a creature: an
  // encounter at index 2 leaves 3, the number told below.
  for (; walks < 60 && QVSceneDataMgr::playerState != State::EnterBattle; ++walks) {
    const engine::Vector3 target = walks % 2 == 0 ? engine::Vector3{0, 0, 6} : engine::Vector3{0, 0, -0.5f};
    if (!TapMap(target)) return say("world demo failed: the tap on the map went nowhere"), 1;
    // A walk is over when the trainer stops or a creature appears. A missing trainer does not
    // count as stopped, so that case waits the full ten seconds.
    Await([] {
      auto* t = QVPlayerControllerEntity::SharedInstance();
      return QVSceneDataMgr::playerState == State::EnterBattle || (t && !t->isRun());
    }, 10);
  }
  // The state decides, not the counter, since an encounter on the last walk also leaves it at 60.
  if (QVSceneDataMgr::playerState != State::EnterBattle)
    return say("world demo failed: no wild creature in " + std::to_string(walks) + " walks"), 1;
  say(fmt::format("walk {} into the grass: a wild creature appears ({}); the encounter request goes out", walks, Where()));
  if (!Await([&] { return battleOpened; }, 30)) return say("world demo failed: the wild battle did not open"), 1;
  // The event tells only that the scene opened; the battle itself counts as started once its
  // manager exists and is not marked as ended.
  if (!Await([] { return QVBattleEntityManager::GetInstance() && !QVBattleEntityManager::GetInstance()->m_isBattleEnded; }, 30))
    return say("world demo failed: the wild battle did not start"), 1;
  say("the wild battle opens on the battle screen");

  const ScreenBattleOutcome outcome = PlayOnScreen(say);
  // A lost or unfinished battle does not end the demo here, because its goal is the way back to
  // the map.
  say(std::string("wild battle ") + (outcome.finished ? (outcome.won ? "won" : "lost") : "did not finish") + " after " +
      std::to_string(outcome.turns) + " choices");
  size_t reports = 0;
  // Adds each comparison as 0 or 1, so a log of 1005, 1203, 1203 gives 2. The figure is told but
  // decides nothing.
  for (int32_t id : server.GameRequestLog()) reports += id == 1203;
  say("battle report sent to the server: " + std::to_string(reports));
  // The result page: its way back to the map.
  for (int tries = 0; tries < 20 && !battleClosed; ++tries) {
    // The names are tried in this order, and the first button that takes the press ends the round.
    // A round that finds none is no failure, as the page may still be coming up: the next follows
    // after at most two seconds, for up to twenty rounds.
    for (const char* name : {"BackToMapBtn", "BackBtn", "BackToCityBtn"}) {
      engine::GameObject* button = nullptr;
      // Hidden buttons are passed over, and if several active ones share the name, the last one
      // found is used.
      for (auto* panel : engine::FindObjectsOfType<uikit::UIEventListener>()) {
        engine::GameObject* go = panel->gameObject();
        if (go->name() == name && go->activeInHierarchy()) button = go;
      }
      // Any object taking the press counts as a tap here; the proof that it worked is the close
      // event, awaited below.
      if (button && uikit::TouchDriver::Press(button)) {
        say(std::string("taps the result page's ") + name);
        break;
      }
    }
    Await([&] { return battleClosed; }, 2);
  }
  if (!battleClosed) return say("world demo failed: the result page did not lead back to the map"), 1;
  // The close event can come before the player is back in the Normal state. The result is dropped
  // because the return below reads the state itself, half a second later.
  Await([] { return QVSceneDataMgr::playerState == State::Normal; }, 5);
  engine::Engine::RunFor(0.5);
  say("back on the map " + Where());
  return QVSceneDataMgr::playerState == State::Normal ? 0 : 1;
}

}  // namespace demo
