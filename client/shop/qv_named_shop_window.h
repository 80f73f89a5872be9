#pragma once
// What the name-based shop windows with a logic manager share: the widgets
// found by path under the window object (the close button, then objects,
// holders, labels and pictures by index), dropped before the window closes,
// and the manager's finding of its window and controller. Main thread only.

#include <array>
#include <cstddef>
#include <string>

#include "client/ui/qv_widget_paths.h"
#include "client/ui/qv_ui_system.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/uikit/ui_widget.h"

template <size_t NObj, size_t NTran, size_t NLabel, size_t NTexture>
class QVNamedShopWidgets {
 public:
  engine::Handle<engine::GameObject> m_CloseButton;
  std::array<engine::Handle<engine::GameObject>, NObj> m_Obj;
  std::array<engine::Handle<engine::GameObject>, NTran> m_Tran;
  std::array<engine::Handle<uikit::UILabel>, NLabel> m_Label;
  std::array<engine::Handle<uikit::UITexture>, NTexture> m_Texture;

  // Drops the references before the window closes.
  void SetUIData() {
    m_CloseButton = nullptr;
    for (auto& o : m_Obj) o = nullptr;
    for (auto& t : m_Tran) t = nullptr;
    for (auto& t : m_Texture) t = nullptr;
  }

 protected:
  // The close button and the objects by their paths under `window`.
  QVNamedShopWidgets(engine::GameObject* window, const char* const (&objPaths)[NObj]) {
    m_CloseButton = qvui::At(window, "Body/CloseButton");
    for (size_t i = 0; i < NObj; ++i) m_Obj[i] = qvui::At(window, objPaths[i]);
  }
  static engine::Handle<uikit::UITexture> TextureAt(engine::GameObject* window, const std::string& path) {
    engine::GameObject* go = qvui::At(window, path);
    return engine::Handle<uikit::UITexture>(go ? go->GetComponent<uikit::UITexture>() : nullptr);
  }
};

// The open window named `uiName` under the UI system's parent; null, logged
// for `owner`, when it is not there.
inline engine::GameObject* FindNamedShopWindow(const char* uiName, const char* owner) {
  engine::GameObject* parent = QVUISystem::Instance()->parentTran.Get();
  engine::GameObject* window = parent ? parent->FindChild(uiName) : nullptr;
  if (!window) engine::Debug::LogError(std::string(owner) + ": no window object");
  return window;
}

// The window's controller `Run`, added when missing.
template <class Run>
void AttachShopController(engine::GameObject* window, engine::Handle<Run>& run) {
  Run* r = window->GetComponent<Run>();
  run = r ? r : window->AddComponent<Run>();
}
