/*
 * Holds the one shared hook table and the check callers make first; the warned names are kept for
 * the whole process.
 */
#include "client/pvp/realtime/qv_real_pvp_hooks.h"

#include <set>

#include "platform/engine/log.h"

QVRealPvpHooks& QVRealPvpHooks::Current() {
  static QVRealPvpHooks hooks;
  return hooks;
}

bool QVRealPvpHooks::Has(bool set, const char* name) {
  if (set) return true;
  static std::set<std::string> logged;
  if (logged.insert(name).second)
    engine::Debug::LogWarning(std::string("QVRealPvpHooks.") + name + " is not set; skipped");
  return false;
}
