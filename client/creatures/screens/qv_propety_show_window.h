#pragma once
// The popup with the picture that explains a creature's stats: opened by the
// ability tab's question button, closed by a tap on its background. Outside
// the window stack; it listens to no replies. Main thread only.

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/uikit/ui_widget.h"

class QVPropetyShowWindow : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVPropetyShowWindow)
  static constexpr const char* kAsset = "Characters/CharacterPropetyWindow_UI Root";
  static constexpr const char* kPicture = "character_property.jpg";

  engine::Handle<engine::GameObject> m_CloseBg;
  engine::Handle<uikit::UITexture> m_setTexture;

  // A new popup at (0, 5000, 0); null (logged) when the asset is missing.
  static QVPropetyShowWindow* Create();
  void CloseListen();

 protected:
  void Awake() override;
};
