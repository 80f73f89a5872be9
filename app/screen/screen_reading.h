#pragma once
// Reading the client's screen and tapping it as a player does: shared by the
// demo, the real-time clients and the terminal front end.

#include <cstdint>
#include <string>
#include <string_view>

#include "client/world/qv_scene_data_mgr.h"
#include "platform/engine/game_object.h"
#include "platform/engine/vector_math.h"

class QVBattleHpBar;

namespace screen {

// Whether `hit` is `object` or lies under it.
bool Within(const engine::GameObject* hit, const engine::GameObject* object);
// "Root/Panel/Button": the object's names from its root down.
std::string PathOf(const engine::GameObject* object);

// How a player waiting for a button looks at the screen: at once, or only
// after the next frame has been drawn.
enum class Look { Now, AfterNextFrame };
// Runs frames until nothing covers the object any more (a player waits while
// the waiting window or a fading panel is over it), for at most `seconds` of
// virtual time; whether it came free.
bool AwaitReachable(engine::GameObject* object, double seconds = 10, Look look = Look::Now);
// Waits so, then taps the object; the object that took the tap (nullptr for none).
engine::GameObject* TapWhenFree(engine::GameObject* object, double seconds = 10, Look look = Look::Now);
// The same, true when the tap reached the object.
bool TapFree(engine::GameObject* object, double seconds = 10, Look look = Look::Now);

// A tap on the map where the world point is drawn (through the follow camera).
bool TapMap(engine::Vector3 world);
// Whether a tap where the world point is drawn reaches the map's touch
// catcher (no window or button over it).
bool MapTapReaches(engine::Vector3 world);
// The map of `area` is built, the loading window is closed and the trainer stands.
bool MapReady(std::int32_t area);
// The trainer's state by name ("Normal", "EnterBattle", ...).
const char* PlayerStateName(QVSceneDataMgr::PlayerState state);
// "at (x, z), state S", or "no trainer".
std::string Where();

// What a battle's bar shows: name, level and HP (the bar settles on the HP a
// moment after a hit, so the creature's own figure is told).
std::string DescribeBar(const QVBattleHpBar* bar);

// The visible texts under `root` joined with " | ", empty ones left out, and
// any holding `secret` (a typed password) too; "(no text)" when none is left.
std::string JoinedTexts(const engine::GameObject* root, std::string_view secret = {});

}  // namespace screen
