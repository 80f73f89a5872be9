#include "platform/engine/input.h"

#include <map>

#include "platform/engine/engine_internal.h"
#include "platform/engine/scheduler.h"

namespace engine {

namespace {

struct KeyState {
  int pressedAt = -1;  // the frame count at the press; -1: none waiting
  int downIn = -1;     // the frame it went down in
};

std::map<KeyCode, KeyState>& Keys() {
  static auto* keys = new std::map<KeyCode, KeyState>();
  return *keys;
}

}  // namespace

bool Input::GetKeyDown(KeyCode key) {
  auto it = Keys().find(key);
  if (it == Keys().end()) return false;
  KeyState& state = it->second;
  const int frame = Time::frameCount();
  if (frame < state.pressedAt) state.pressedAt = frame - 1;  // the clock was reset since
  if (state.pressedAt >= 0 && frame > state.pressedAt) {
    state.downIn = frame;
    state.pressedAt = -1;
  }
  return state.downIn == frame;
}

void Input::PressKey(KeyCode key) {
  Keys()[key] = {Time::frameCount(), -1};
  detail::NoteActivity();
}

}  // namespace engine
