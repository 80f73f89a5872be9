/*
 * Keeps one shared set of callbacks and runs the one given, or logs a warning when it is empty.
 */
#include "client/pve/qv_pve_hooks.h"

#include <string>

#include "platform/engine/log.h"

QVPveHooks& QVPveHooks::Get() {
  static QVPveHooks hooks;
  return hooks;
}

void QVPveHooks::Run(const std::function<void()>& hook, const char* what) {
  if (hook)
    hook();
  else
    engine::Debug::LogWarning(std::string("PvE: no area opens ") + what + " yet");
}
