/*
 * Finds out what the client shows and touches it through the same raycast and touch driver a
 * finger would use, so a covered button cannot be pressed unnoticed. The waiting functions run
 * engine frames themselves, and game state may change during a call. Taps on widgets go by object,
 * while taps on the map first turn a world point into a screen point through the follow camera.
 * The remaining functions only read state and turn it into text, with a fixed wording when there
 * is nothing to read.
 */
#include "app/screen/screen_reading.h"

#include <fmt/format.h>

#include "client/battle/flow/qv_character_entity.h"
#include "client/battle_ui/qv_battle_hp_bar.h"
#include "client/ui/qv_widget_paths.h"
#include "client/world/async_loading_scene.h"
#include "client/world/qv_player_controller_entity.h"
#include "client/world/qv_scene_mgr.h"
#include "platform/engine/camera.h"
#include "platform/engine/engine.h"
#include "platform/uikit/inspect.h"
#include "platform/uikit/touch.h"

namespace screen {

// Climbs from hit through its parents. A tap on a button usually hits its label or picture, which
// counts as the button. Null on either side gives false.
bool Within(const engine::GameObject* hit, const engine::GameObject* object) {
  for (const engine::GameObject* p = hit; p; p = p->parent())
    if (p == object) return true;
  return false;
}

std::string PathOf(const engine::GameObject* object) {
  std::string path = object ? object->name() : "nothing";
  for (const engine::GameObject* p = object ? object->parent() : nullptr; p; p = p->parent()) path = p->name() + "/" + path;
  return path;
}

// The extra frame of AfterNextFrame is run before the wait and does not count towards seconds. A
// null object returns false without running a frame.
bool AwaitReachable(engine::GameObject* object, double seconds, Look look) {
  if (!object) return false;
  if (look == Look::AfterNextFrame) engine::Engine::RunFrame();
  return engine::Engine::RunUntil([object] { return uikit::IsReachable(object); }, seconds);
}

// The tap is made even when the wait ran out. What covers the object then takes it, and the
// returned pointer shows that, so compare it with Within as TapFree does.
engine::GameObject* TapWhenFree(engine::GameObject* object, double seconds, Look look) {
  if (!object) return nullptr;
  AwaitReachable(object, seconds, look);
  return uikit::TouchDriver::Press(object);
}

bool TapFree(engine::GameObject* object, double seconds, Look look) {
  return object && Within(TapWhenFree(object, seconds, look), object);
}

namespace {
// Where the follow camera draws the world point; false without the camera.
bool MapScreenPoint(engine::Vector3 world, uikit::Vector2* point) {
  // Looked up at each call, so no pointer is kept to a camera that a scene change may remove. On
  // failure point is left unset and must not be read.
  engine::GameObject* go = engine::GameObject::FindInScene("Camera/FollowCamera");
  auto* camera = go ? go->GetComponent<engine::Camera>() : nullptr;
  if (!camera) return false;
  const engine::Vector3 s = camera->WorldToScreenPoint(world);
  *point = {s.x, s.y};
  return true;
}
}  // namespace

// True means that something took the tap, which may be a window lying over the map. Ask
// MapTapReaches first when it has to be the map.
bool TapMap(engine::Vector3 world) {
  uikit::Vector2 point;
  return MapScreenPoint(world, &point) && uikit::TouchDriver::Tap(point) != nullptr;
}

// Only casts the ray and sends no touch, so it can be polled without side effects.
bool MapTapReaches(engine::Vector3 world) {
  uikit::Vector2 point;
  const engine::GameObject* catcher = engine::GameObject::FindInScene("TouchScreen");
  return catcher && MapScreenPoint(world, &point) && Within(uikit::TouchDriver::Raycast(point), catcher);
}

bool MapReady(std::int32_t area) {
  // Instance is tested first because the next two tests go through it. The area check keeps a
  // finished map of the previous area from passing as the new one.
  return QVSceneMgr::Instance && QVSceneMgr::Instance->areaId() == area && QVSceneMgr::Instance->m_buildFrame == 4 &&
         !AsyncLoadingScene::m_instance && QVPlayerControllerEntity::SharedInstance();
}

// The names stand in the order of the enum's values, so a new state needs its name at the same
// place and a higher bound below. Values outside the table give "?".
const char* PlayerStateName(QVSceneDataMgr::PlayerState state) {
  static const char* const names[] = {"Birth",    "Normal",      "EnterBattle", "Dialog",   "TaskPathfinding",
                                      "SubmitPet", "Transmit",   "Backing",     "PickUpItem", "Healing",
                                      "Hunting",  "FishingReady", "IsFishing"};
  const int i = static_cast<int>(state);
  return i >= 0 && i < 13 ? names[i] : "?";
}

std::string Where() {
  auto* trainer = QVPlayerControllerEntity::SharedInstance();
  if (!trainer) return "no trainer";
  const engine::Vector3 p = trainer->transform().position();
  // Height is left out: x and z are the position on the ground. A trainer at x 12.46 and z -3 in
  // state 1 reads "at (12.5, -3.0), state Normal".
  return fmt::format("at ({:.1f}, {:.1f}), state {}", p.x, p.z, PlayerStateName(QVSceneDataMgr::playerState));
}

std::string DescribeBar(const QVBattleHpBar* bar) {
  const QVCharacterEntity* c = bar ? bar->owner() : nullptr;
  if (!c) return "(nobody)";
  // The name falls back to the creature's own when the bar has no name label; a missing level
  // label leaves the level empty.
  const std::string name = bar->m_nameLabel ? bar->m_nameLabel->plainText() : c->m_characterName;
  const std::string level = bar->m_lvLabel ? bar->m_lvLabel->text() : std::string();
  return name + " " + level + " HP " + qvui::Fraction(c->GetCurrHp(), c->GetDefaultHp());
}

std::string JoinedTexts(const engine::GameObject* root, std::string_view secret) {
  std::string line;
  for (const std::string& t : uikit::VisibleTexts(root)) {
    // The test for an empty secret is needed, since an empty string is found in every text and
    // would drop them all. A text holding the secret is left out whole: "Name", "" and "pw abc"
    // with secret "abc" give "Name".
    if (t.empty() || (!secret.empty() && t.find(secret) != std::string::npos)) continue;
    line += (line.empty() ? "" : " | ") + t;
  }
  return line.empty() ? "(no text)" : line;
}

}  // namespace screen
