/*
 * Splits input on the map into taps and long presses and keeps a camera on the trainer. The
 * collider's click and press callbacks both report through one broadcast, whose flag is false for
 * a tap and true for a long press. Presses drive a named coroutine, and battles, new windows and
 * scene switches stop it. Battle events also turn the camera off and on, and the catcher ignores
 * input while its camera is off. The follower works separately, moving its own camera after the
 * trainer.
 */
#include "client/world/qv_map_touch.h"

#include "client/app/qv_app_manager.h"
#include "client/core/qv_macro.h"
#include "client/ui/qv_widget_paths.h"
#include "platform/engine/camera.h"
#include "platform/engine/game_object.h"
#include "platform/events/messenger.h"
#include "platform/uikit/touch.h"

// ---- touch catcher ----

void QVPlayerTouchScreen::Awake() {
  engine::GameObject* go = gameObject();
  // A collider assigned beforehand is kept; the child is looked up only as a fallback.
  if (!m_bgCollider) m_bgCollider = go->FindChild("BgCollider");
  m_camera = go->GetComponent<engine::Camera>();
  if (!m_camera) m_camera = go->GetComponentInChildren<engine::Camera>(true);
  if (m_bgCollider) {
    uikit::UIEventListener* listener = uikit::UIEventListener::Get(m_bgCollider);
    qvui::OnClick(listener->gameObject(), [this](engine::GameObject*) { DoOnClickEvent(); });
    listener->onPress = [this](engine::GameObject*, bool pressed) { DoOnPressEvent(pressed); };
  }
  // These callbacks capture this object, so every event added here needs its matching removal in
  // OnDestroy, or a later broadcast would call into a destroyed component.
  events::Messenger::AddListener<>(QVMacro::CST_BATTLE_OPEN_SCENE, this, [this] { OpenBattleSceneProc(); });
  events::Messenger::AddListener<>(QVMacro::CST_BATTLE_CLOSE_SCENE, this, [this] { CloseBattleSceneProc(); });
  events::Messenger::AddListener<>(QVMacro::CST_UIWINDOW_CREATE, this, [this] { UiWindowCreate(); });
  events::Messenger::AddListener<>(QVMacro::CST_SWITCH_SCENE, this, [this] { OnSwitchScene(); });
}

void QVPlayerTouchScreen::OpenBattleSceneProc() {
  if (m_camera) m_camera->set_enabled(false);
  // With the camera off, a release is ignored by the press handler, so a running long press has to
  // be stopped here or it would go on through the battle.
  StopLongPress();
}

void QVPlayerTouchScreen::CloseBattleSceneProc() {
  if (m_camera) m_camera->set_enabled(true);
}

void QVPlayerTouchScreen::UiWindowCreate() { StopLongPress(); }
void QVPlayerTouchScreen::OnSwitchScene() { StopLongPress(); }

void QVPlayerTouchScreen::OnDestroy() {
  events::Messenger::RemoveListener<>(QVMacro::CST_BATTLE_OPEN_SCENE, this);
  events::Messenger::RemoveListener<>(QVMacro::CST_BATTLE_CLOSE_SCENE, this);
  events::Messenger::RemoveListener<>(QVMacro::CST_UIWINDOW_CREATE, this);
  events::Messenger::RemoveListener<>(QVMacro::CST_SWITCH_SCENE, this);
}

bool QVPlayerTouchScreen::CameraOn() const { return m_camera && m_camera->isActiveAndEnabled(); }

// The catcher covers the whole screen, so a pointer over it is over the map.
void QVPlayerTouchScreen::TakePointer() {
  const uikit::Vector2 p = uikit::TouchDriver::pointerPosition();
  m_touchPos = {p.x, p.y, 0};
}

void QVPlayerTouchScreen::Update() {
  // A running long press broadcasts the stored position anew each frame, so a sample taken here
  // reaches it at its next step.
  if (CameraOn() && uikit::TouchDriver::pointerDown()) TakePointer();
}

void QVPlayerTouchScreen::DoOnClickEvent() {
  if (!CameraOn()) return;
  events::Messenger::Broadcast<engine::Vector3, bool>(QVMacro::CST_PLAYER_ON_TOUCH_SCREEN, m_touchPos, false);
}

void QVPlayerTouchScreen::DoOnPressEvent(bool pressed) {
  if (!CameraOn()) return;
  if (pressed) {
    TakePointer();
    // Any earlier run is stopped first, so two presses in a row cannot leave two loops
    // broadcasting side by side.
    StopCoroutine("DoLongPressEvent");
    StartCoroutine("DoLongPressEvent", DoLongPressEvent());
  } else {
    StopLongPress();
  }
}

void QVPlayerTouchScreen::StopLongPress() {
  m_ClickTime = 0;
  StopCoroutine("DoLongPressEvent");
}

engine::Routine QVPlayerTouchScreen::DoLongPressEvent() {
  // m_ClickTime is 0 when idle, 1 during the delay and 2 while repeating. A press released after
  // 0.05 seconds never reaches the loop; one held for 0.3 seconds broadcasts each frame for about
  // the last 0.2. The loop has no end of its own and relies on StopLongPress.
  m_ClickTime = 1;
  co_await engine::WaitForSeconds(kLongPressDelay);
  m_ClickTime = 2;
  for (;;) {
    events::Messenger::Broadcast<engine::Vector3, bool>(QVMacro::CST_PLAYER_ON_TOUCH_SCREEN, m_touchPos, true);
    co_await engine::NextFrame();
  }
}

// ---- camera follow ----

QVFollowPlayer* QVFollowPlayer::Of(engine::GameObject* cameraObject) {
  if (!cameraObject) return nullptr;
  QVFollowPlayer* follow = cameraObject->GetComponent<QVFollowPlayer>();
  return follow ? follow : cameraObject->AddComponent<QVFollowPlayer>();
}

void QVFollowPlayer::SetPosLimit(const std::optional<CameraPosLimit>& limit) {
  if (limit) m_PosLimit = limit;
}

engine::GameObject* QVFollowPlayer::Player() {
  // The scene is searched only while the handle is empty, so a trainer object that was destroyed
  // and made again is picked up by the next call.
  if (!m_Player) m_Player = engine::GameObject::FindInScene("SelfPlayer(Clone)/Player");
  return m_Player.Get();
}

void QVFollowPlayer::Start() {
  // Remembers that the listeners exist, since a component can be destroyed before its Start has
  // run.
  m_subscribed = true;
  events::Messenger::AddListener<>(QVMacro::CST_BATTLE_OPEN_SCENE, this, [this] {
    if (auto* c = gameObject()->GetComponent<engine::Camera>()) c->set_enabled(false);
  });
  events::Messenger::AddListener<>(QVMacro::CST_BATTLE_CLOSE_SCENE, this, [this] {
    if (auto* c = gameObject()->GetComponent<engine::Camera>()) c->set_enabled(true);
  });
  if (auto* camera = gameObject()->GetComponent<engine::Camera>()) {
    camera->depth = -100;
    QVAppManager::SetCameraViewportRect(camera, 0);
  }
}

void QVFollowPlayer::OnDestroy() {
  if (!m_subscribed) return;
  events::Messenger::RemoveListener<>(QVMacro::CST_BATTLE_OPEN_SCENE, this);
  events::Messenger::RemoveListener<>(QVMacro::CST_BATTLE_CLOSE_SCENE, this);
}

// Follows in the late step so that the trainer's movement from this frame's updates is already
// included.
void QVFollowPlayer::LateUpdate() { Follow(); }

void QVFollowPlayer::Follow() {
  engine::GameObject* player = Player();
  if (!player) return;
  engine::Vector3 p = player->transform().position() + OffsetPos;
  // The limits bound the camera's own position, after the offset, and leave its height alone. A
  // trainer at z 20 puts the camera at z 7; with a lower limit of 10 it stays at 10. Outside rooms
  // a stored limit is kept but not applied.
  if (m_IsInRoom && m_PosLimit) {
    if (p.z < m_PosLimit->m_Down) p.z = m_PosLimit->m_Down;
    else if (p.z > m_PosLimit->m_Up) p.z = m_PosLimit->m_Up;
    if (p.x > m_PosLimit->m_Right) p.x = m_PosLimit->m_Right;
    else if (p.x < m_PosLimit->m_Left) p.x = m_PosLimit->m_Left;
  }
  transform().SetPosition(p);
}
