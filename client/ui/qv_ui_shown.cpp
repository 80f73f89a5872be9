/*
 * Lists the objects in view, passing along as holders the window manager's root and those of three
 * fixed paths below it that exist, or none without a manager.
 */
#include "client/ui/qv_ui_shown.h"

#include <vector>

#include "client/ui/qv_ui_window_mgr.h"
#include "platform/uikit/inspect.h"

uikit::ShownSet QVShownObjects() {
  std::vector<const engine::GameObject*> holders;
  if (QVUIWindowMgr* mgr = QVUIWindowMgr::SharedInstance()) {
    holders.push_back(mgr->gameObject());
    for (const char* path : {"Camera", "Camera/ChildRoot", "Camera/ChildRoot/QVUISystem"})
      if (const engine::GameObject* g = mgr->gameObject()->Find(path)) holders.push_back(g);
  }
  return uikit::ShownObjects(holders);
}
