#pragma once
// The map's touch catcher, which turns taps and long presses on the map into
// the trainer's touch event, and the map camera's follow of the trainer,
// bounded inside buildings.

#include <optional>

#include "platform/engine/component.h"
#include "platform/engine/routine.h"
#include "platform/engine/vector_math.h"

namespace engine {
class Camera;
class GameObject;
}  // namespace engine

struct CameraPosLimit {
  float m_Left = 0, m_Right = 0, m_Up = 0, m_Down = 0;
  CameraPosLimit() = default;
  CameraPosLimit(float left, float right, float up, float down) : m_Left(left), m_Right(right), m_Up(up), m_Down(down) {}
};

class QVPlayerTouchScreen : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVPlayerTouchScreen)
  static constexpr float kLongPressDelay = 0.1f;

  engine::GameObject* m_bgCollider = nullptr;
  engine::Camera* m_camera = nullptr;
  int m_ClickTime = 0;
  engine::Vector3 m_touchPos;

  void DoOnClickEvent();
  void DoOnPressEvent(bool pressed);
  // A battle covers the map: no map camera and no long press under it.
  void OpenBattleSceneProc();
  void CloseBattleSceneProc();
  void UiWindowCreate();
  void OnSwitchScene();

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  engine::Routine DoLongPressEvent();
  void StopLongPress();
  bool CameraOn() const;
  void TakePointer();
};

class QVFollowPlayer : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVFollowPlayer)

  engine::Vector3 OffsetPos{0, 10, -13};

  bool IsInRoom() const { return m_IsInRoom; }
  void SetIsInRoom(bool on) { m_IsInRoom = on; }
  // A null limit keeps the previous one.
  void SetPosLimit(const std::optional<CameraPosLimit>& limit);
  const std::optional<CameraPosLimit>& PosLimit() const { return m_PosLimit; }
  engine::GameObject* Player();
  // Puts the camera over the trainer now.
  void Follow();

  // The camera object's follow, added at first call.
  static QVFollowPlayer* Of(engine::GameObject* cameraObject);

 protected:
  void Start() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  bool m_IsInRoom = false;
  std::optional<CameraPosLimit> m_PosLimit;
  engine::Handle<engine::GameObject> m_Player;
  bool m_subscribed = false;
};
