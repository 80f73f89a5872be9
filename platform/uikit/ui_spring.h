#pragma once
// Springs: an object's local position pulled toward a target (SpringPosition)
// and a clipping panel scrolled toward a position (SpringPanel, the scroll
// spring; destroying it stops the scroll where it stands). Each eases by
// 1 - e^(-strength * dt) of the remaining distance per frame on game time
// and stops, snapped, within 0.01 of the target. Main thread only.

#include <functional>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/vector_math.h"

namespace uikit {

class SpringPosition : public engine::Component {
 public:
  ENGINE_CLONEABLE(SpringPosition)
  engine::Vector3 target;
  float strength = 10;
  // Called once when the target is reached.
  std::function<void()> onFinished;

  // Starts (or retargets) the spring on the object.
  static SpringPosition* Begin(engine::GameObject* go, engine::Vector3 pos, float strength);

 protected:
  void OnEnable() override;
  void OnDisable() override { SetWantsEveryFrame(false); }
  void Update() override;
};

class SpringPanel : public engine::Component {
 public:
  ENGINE_CLONEABLE(SpringPanel)
  engine::Vector3 target;
  float strength = 10;
  std::function<void()> onFinished;

  // Scrolls the panel on the object so that its local position reaches pos;
  // the clip offset moves the other way, keeping the content in view.
  static SpringPanel* Begin(engine::GameObject* go, engine::Vector3 pos, float strength);

 protected:
  void OnEnable() override;
  void OnDisable() override { SetWantsEveryFrame(false); }
  void Update() override;
};

}  // namespace uikit
