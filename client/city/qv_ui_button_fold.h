#pragma once
// A toggle button's icon that turns 45 degrees one way on a click and back
// on the next, in 1 / m_speed seconds.

#include "platform/engine/component.h"

class QVUIButtonFold : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVUIButtonFold)
  void OnClick();
  bool turning() const { return m_startFold; }

  float m_speed = 6;
  bool m_foldOn = false;
  bool m_startFold = false;
  float m_elapsedTime = 0;

 protected:
  void Update() override;
};
