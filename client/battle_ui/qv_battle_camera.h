#pragma once
// Small pieces of the battle scene the battle drives through events: the
// camera rig that frames a creature near or far and plays the victory move,
// a stand-alone speed button and the holder of the last skill highlight.
// Main thread only.

#include <cstdint>

#include "platform/engine/animator.h"
#include "platform/engine/camera.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/vector_math.h"
#include "platform/uikit/touch.h"
#include "platform/uikit/ui_widget.h"

class QVMainCameraController : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVMainCameraController)
  enum AnimationType : std::int32_t { E_PLAYER_ATTACK_START = 0, E_PLAYER_ATTACK_FIN = 1, E_PLAYER_HURT = 2, E_VICTORY = 3 };
  enum PositionMode : std::int32_t { E_NORMAL = 1, E_FAR = 2, E_CUSTOM = 3, E_MAX = 4 };

  static constexpr float CST_CAMERA_MOVE_SPEED = 4.0f;
  static constexpr float kMoveAcceleration = 1.0f;
  static constexpr engine::Vector3 CST_ORG_POS{-5.05f, 1.83f, -3.2f};
  static constexpr engine::Vector3 FAR_POS{-5.67f, 2.43f, -3.75f};

  // Shared by every battle of the process; not reset when a battle ends.
  static inline PositionMode m_staCurrPositionMode = E_NORMAL;
  // Whether a controller frames the battle now (its mode is the one above).
  static inline bool m_staFraming = false;

  void DoCameraAnimation(std::int32_t type);
  void SwitchCameraPositionMode(std::int32_t mode);
  void CameraMoveBack();

  engine::Handle<engine::Camera> m_mainCamera, m_mapCamera;
  engine::Handle<engine::Animator> m_victoryAnimator;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  engine::GameObject* CameraObject() const;
  void MoveTo(engine::Vector3 target);
  bool m_listening = false;
};

// Cycles the engine's time scale 1 -> 2 -> 3 -> 1; not the HUD's battle speed.
class QVSpeedUpBtn : public engine::Component, public uikit::TouchTarget {
 public:
  ENGINE_CLONEABLE(QVSpeedUpBtn)
  void OnClick() override;
  std::int32_t speed() const { return m_speed; }

  engine::Handle<uikit::UILabel> m_btnLabel;

 protected:
  void Awake() override;

 private:
  std::int32_t m_speed = 1;
};

// The highlight of the last chosen skill button (royal battles keep it lit
// until the next choice). Not owned: reads empty once the object is gone.
class SkillSelectEffectMgr {
 public:
  static void F_SetSelectObj(engine::GameObject* obj) { m_LastSelectObj = obj; }
  static void F_SetLastSelectVisible(bool visible) {
    if (engine::GameObject* obj = m_LastSelectObj.Get()) obj->SetActive(visible);
  }
  static engine::GameObject* LastSelectObj() { return m_LastSelectObj.Get(); }

 private:
  static inline engine::Handle<engine::GameObject> m_LastSelectObj;
};

// Registers the kinds above for layouts; safe to call again.
void RegisterBattleCameraKinds();
