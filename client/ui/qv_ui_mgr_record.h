#pragma once
// A feature's UI manager made under an install record: the record's Undo
// takes it back. A manager of that kind already standing under the name is
// kept, and left to whoever made it.

#include <memory>
#include <string>
#include <utility>

#include "client/core/qv_install_record.h"
#include "client/ui/qv_ui_system.h"

template <class T, class... A>
T* QVMakeUIMgr(QVInstallRecord& record, A&&... args) {
  QVUISystem* ui = QVUISystem::Instance();
  for (const auto& [name, standing] : ui->uiMgrs)
    if (T* same = dynamic_cast<T*>(standing)) return same;
  auto mgr = std::make_unique<T>(std::forward<A>(args)...);
  const std::string name = mgr->uiName();
  T* raw = mgr.get();
  if (!ui->RegisterUIMgr(std::move(mgr))) return nullptr;
  record.Did([name] { QVUISystem::Instance()->RemoveUIMgr(name); });
  return raw;
}
