#pragma once
// A toggle button that turns 45 degrees one way on a click and back on the
// next, in 1 / m_speed seconds. The layout puts it on the button it turns
// (kind "QVUIButtonFold", value "speed"); the tap reaches it with the
// button's own click.

#include "platform/engine/component.h"
#include "platform/uikit/touch.h"

class QVUIButtonFold : public engine::Component, public uikit::TouchTarget {
 public:
  ENGINE_CLONEABLE(QVUIButtonFold)
  // Registers the layout kind once.
  static void RegisterKind();

  void OnClick() override;
  bool turning() const { return m_startFold; }

  float m_speed = 6;
  bool m_foldOn = false;
  bool m_startFold = false;
  float m_elapsedTime = 0;

 protected:
  void Update() override;
};
