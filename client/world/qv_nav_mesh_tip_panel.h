#pragma once
// The walking tip shown while the trainer walks a computed path to an NPC or
// a portal: three dots that light one after another every 0.5 s.

#include <array>

#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/engine/routine.h"

namespace engine {
class GameObject;
}

class QVNavMeshTipPanel : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVNavMeshTipPanel)
  static inline QVNavMeshTipPanel* Instance = nullptr;
  static constexpr float kDotSeconds = 0.5f;

  std::array<engine::Handle<engine::GameObject>, 3> pointList;
  engine::Handle<engine::GameObject> NavPanel;
  bool m_IsShow = false;

  void Show();
  void Hide();
  // Hides the live tip, when there is one.
  static void HideIfShown();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  engine::Routine PlayPoint();
};
