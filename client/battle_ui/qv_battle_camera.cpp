/*
 * Answers two battle events for the camera rig: one turns on the victory animator, the other
 * glides the camera between two fixed framings. Awake adds the listeners and raises a static flag,
 * and OnDestroy undoes both, so other battle code can read the mode and the flag without holding
 * the rig. QVMoveTowards carries out the moves. Apart from that, a button cycles the engine's time
 * scale, and a registration function makes both component kinds known by name.
 */
#include "client/battle_ui/qv_battle_camera.h"

#include <string>

#include "client/app/qv_app_manager.h"
#include "client/core/qv_macro.h"
#include "client/ui/qv_ui_anim_helpers.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/scheduler.h"
#include "platform/events/messenger.h"

using events::Messenger;

void QVMainCameraController::Awake() {
  Messenger::AddListener<std::int32_t>(QVMacro::BATTLE_DO_CAMERA_ANIM, this,
                                       [this](std::int32_t type) { DoCameraAnimation(type); });
  Messenger::AddListener<std::int32_t>(QVMacro::BATTLE_CAMERA_SWITCH_POSITION_MODE, this,
                                       [this](std::int32_t mode) { SwitchCameraPositionMode(mode); });
  m_listening = true;
  // The creature entering the field compares its framing with this one.
  m_staFraming = true;
  if (!m_mainCamera) m_mainCamera = gameObject()->GetComponent<engine::Camera>();
  if (engine::Camera* cam = m_mainCamera.Get()) QVAppManager::SetCameraViewportRect(cam, 0);
  if (engine::Camera* cam = m_mapCamera.Get()) QVAppManager::SetCameraViewportRect(cam, 0);
}

void QVMainCameraController::OnDestroy() {
  // Without a finished Awake there are no listeners to remove, and the static flag may have been
  // raised by another controller.
  if (!m_listening) return;
  Messenger::RemoveListener<std::int32_t>(QVMacro::BATTLE_DO_CAMERA_ANIM, this);
  Messenger::RemoveListener<std::int32_t>(QVMacro::BATTLE_CAMERA_SWITCH_POSITION_MODE, this);
  m_staFraming = false;
  m_listening = false;
}

engine::GameObject* QVMainCameraController::CameraObject() const {
  return m_mainCamera ? m_mainCamera->gameObject() : gameObject();
}

void QVMainCameraController::DoCameraAnimation(std::int32_t type) {
  if (type != E_VICTORY) return;
  if (engine::Animator* animator = m_victoryAnimator.Get()) animator->set_enabled(true);
}

void QVMainCameraController::SwitchCameraPositionMode(std::int32_t mode) {
  // The camera's position decides, not the recorded mode: a switch to the place it already
  // occupies records nothing and starts no move. E_CUSTOM matches neither branch.
  const engine::Vector3 at = CameraObject()->transform().localPosition;
  if (mode == E_FAR && !(at == FAR_POS)) {
    m_staCurrPositionMode = E_FAR;
    MoveTo(FAR_POS);
  } else if (mode == E_NORMAL && !(at == CST_ORG_POS)) {
    m_staCurrPositionMode = E_NORMAL;
    MoveTo(CST_ORG_POS);
  }
}

void QVMainCameraController::CameraMoveBack() { MoveTo(CST_ORG_POS); }

void QVMainCameraController::MoveTo(engine::Vector3 target) {
  QVMoveTowards::Create(CameraObject(), CST_CAMERA_MOVE_SPEED, kMoveAcceleration, target, nullptr, false);
}

void QVSpeedUpBtn::Awake() {
  if (!m_btnLabel)
    if (engine::GameObject* label = gameObject()->FindDeep("Label")) m_btnLabel = label->GetComponent<uikit::UILabel>();
}

void QVSpeedUpBtn::OnClick() {
  // Keeps the speed within 1 to 3: 1 % 3 + 1 is 2, 2 gives 3, and 3 % 3 + 1 is back to 1.
  m_speed = m_speed % 3 + 1;
  engine::Time::set_timeScale(static_cast<float>(m_speed));
  if (m_btnLabel) m_btnLabel->set_text("Sp X" + std::to_string(m_speed));
}

void RegisterBattleCameraKinds() {
  using engine::ComponentRegistry;
  if (ComponentRegistry::IsRegistered("QVMainCameraController")) return;
  ComponentRegistry::Register<QVMainCameraController>("QVMainCameraController");
  ComponentRegistry::Register<QVSpeedUpBtn>("QVSpeedUpBtn");
}
