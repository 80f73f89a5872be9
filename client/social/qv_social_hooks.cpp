/*
 * Hands out one shared hook set and tells callers whether a hook is filled.
 */
#include "client/social/qv_social_hooks.h"

#include <set>
#include <string>

#include "platform/engine/log.h"

QVSocialHooks& QVSocialHooks::Current() {
  static QVSocialHooks hooks;
  return hooks;
}

bool QVSocialHooks::Has(bool set, const char* name) {
  if (set) return true;
  static std::set<std::string> told;
  // A name stays in the set for the whole process.
  if (told.insert(name).second) engine::Debug::LogWarning(std::string("social: no ") + name + " is installed; skipped");
  return false;
}
