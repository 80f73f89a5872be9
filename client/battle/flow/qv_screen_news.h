#pragma once
// News the battle screen listens for. Without a listener (a battle with no
// screen) the news is for the pump alone, as the broadcast would have been:
// the caller sends the broadcast only when this says someone listens.

#include "client/core/qv_macro.h"
#include "platform/engine/scheduler.h"
#include "platform/events/messenger.h"

inline bool ScreenListens(QVMacro id) {
  if (events::Messenger::HasListeners(id)) return true;
  engine::Engine::NoteActivity();
  return false;
}
