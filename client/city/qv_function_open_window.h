#pragma once
// The window that announces a newly opened feature over the main city. Each
// waits in the city's queue until shown; showing it tells the server (6703)
// and closing it lets the next one show and the tutorials look again for a
// guide. Main thread only.

#include <cstdint>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/uikit/ui_widget.h"

class QVFunctionOpenWindow : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVFunctionOpenWindow)
  static constexpr const char* kAsset = "Buildings/FunctionOpen/FunctionOpenRoot";

  // Builds the window for the feature type and queues it on the city screen
  // (null, logged, without a city screen or the asset).
  static QVFunctionOpenWindow* Create(int32_t openType);
  // Tells the server the feature's window was shown.
  static void SendCreateSucces(int32_t openType);

  engine::Handle<uikit::UILabel> m_openNameLabel, m_openContentLabel;
  engine::Handle<engine::GameObject> m_coverBg, m_openPanel;
  engine::Handle<uikit::UITexture> m_openBuildName;
  int32_t m_functionOpenType = 0;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;

 private:
  void FindWidgets();
  void Close();
  bool m_bound = false;
};

// QVFunctionOpen's operations that belong to the window.
namespace QVFunctionOpenJump {
void SendFunctionOpen(int32_t openType);
}
