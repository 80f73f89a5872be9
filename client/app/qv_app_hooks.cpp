#include "client/app/qv_app_hooks.h"

QVAppHooks& QVAppHooks::Get() {
  static auto* hooks = new QVAppHooks();
  return *hooks;
}

void QVAppHooks::Reset() { Get() = QVAppHooks{}; }
