/*
 * Keeps one process-wide set of hooks, created on first use.
 */
#include "client/app/qv_res_download_hooks.h"

QVResHooks& QVResHooks::Get() {
  static auto* hooks = new QVResHooks();
  return *hooks;
}

void QVResHooks::Reset() { Get() = QVResHooks(); }
