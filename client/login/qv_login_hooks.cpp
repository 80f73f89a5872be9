/*
 * Keeps one hook table for the process, built on first use.
 */
#include "client/login/qv_login_hooks.h"

QVLoginHooks& QVLoginHooks::Get() {
  static auto* hooks = new QVLoginHooks();
  return *hooks;
}

void QVLoginHooks::Reset() { Get() = QVLoginHooks(); }
