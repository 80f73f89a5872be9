/*
 * Runs the map's speech bubble and the tap catcher that advances it. The two are joined only by
 * messages: a conversation broadcasts DIALOG_START, which turns the catcher's camera on; a tap
 * broadcasts DIALOG_TOUCH_SCENE, on which the bubble completes the line, shows the next or closes;
 * closing broadcasts DIALOG_FINISH, which turns the camera off. m_index moves on when a line has
 * finished typing, so from then on it names the next line to show.
 */
#include "client/world/qv_top_dialog.h"

#include <cmath>

#include "client/core/qv_character_anim_name.h"
#include "client/core/qv_macro.h"
#include "client/core/qv_model_parts.h"
#include "client/ui/qv_typewriter_effect.h"
#include "client/ui/qv_waiting_window.h"
#include "client/ui/qv_widget_paths.h"
#include "client/world/qv_npc.h"
#include "client/world/qv_player_controller_entity.h"
#include "client/world/qv_scene_data_mgr.h"
#include "platform/engine/camera.h"
#include "platform/engine/game_object.h"
#include "platform/events/messenger.h"
#include "platform/uikit/touch.h"
#include "platform/uikit/ui_widget.h"

class QVTutorialInfo;

namespace {

// Turns who about the vertical axis only, so a height difference never tilts it. The angle is
// measured from +z: a target straight along +x gives 90 degrees. Closer than 0.0001 units there is
// no usable direction and the rotation stays.
void FaceGround(engine::Transform& who, engine::Vector3 at) {
  const engine::Vector3 p = who.position();
  const float dx = at.x - p.x, dz = at.z - p.z;
  if (dx * dx + dz * dz < 1e-8f) return;
  who.SetRotation(engine::Quaternion::Euler(0, std::atan2(dx, dz) * 180.0f / 3.14159265358979f, 0));
}

}  // namespace

// ---- bubble ----

void QVTopDialog::OnAwake() {
  s_instance = this;
  engine::GameObject* go = gameObject();
  m_TweenGo = go->FindChild("TopDialog");
  // Missing child objects and components are created, so the bubble also works on an object that
  // lacks them.
  if (!m_TweenGo) m_TweenGo = engine::GameObject::Create("TopDialog", go);
  m_DialogPanel = m_TweenGo->FindChild("DialogLabel");
  if (!m_DialogPanel) m_DialogPanel = engine::GameObject::Create("DialogLabel", m_TweenGo);
  m_DialogLabel = m_DialogPanel->GetComponent<uikit::UILabel>();
  if (!m_DialogLabel) m_DialogLabel = m_DialogPanel->AddComponent<uikit::UILabel>();
  m_DIalogShowEff = m_DialogPanel->GetComponent<QVTypewriterEffect>();
  if (!m_DIalogShowEff) m_DIalogShowEff = m_DialogPanel->AddComponent<QVTypewriterEffect>();
  m_DIalogShowEff->onFinished = [this] { FinishEff(); };
  m_TweenGo->SetActive(false);
  events::Messenger::AddListener<>(QVMacro::DIALOG_TOUCH_SCENE, this, [this] { OnTouchDialogScene(); });
  // Invoke and CancelInvoke find the method by this string, so it must match the name used in
  // those calls.
  BindMethod("StopAnimation", &QVTopDialog::StopAnimation);
}

void QVTopDialog::OnDestroy() {
  events::Messenger::RemoveListener<>(QVMacro::DIALOG_TOUCH_SCENE, this);
  // Cleared only if it still points here, so a bubble that woke later keeps its place as the
  // instance.
  if (s_instance.Get() == this) s_instance.Reset();
}

bool QVTopDialog::isShown() const { return m_TweenGo && m_TweenGo->activeSelf(); }

const std::string& QVTopDialog::shownLine() const {
  static const std::string kNone;
  return m_DialogLabel ? m_DialogLabel->text() : kNone;
}

// Moves the anchor itself, relative to its parent, then makes it the follow target. A null anchor
// leaves the previous target in place.
void QVTopDialog::PlaceAnchor(engine::GameObject* anchor, float height) {
  if (!anchor) return;
  anchor->transform().localPosition = {0, height, -0.3f};
  m_FollowTarget = anchor;
  m_hadTarget = true;
  ResetPos();
}

// The index is not checked here: callers pass 0 for a list they know is not empty, or an index
// already compared with the size.
void QVTopDialog::ShowLine(int index) {
  m_DialogLabel->set_text(dialogList[static_cast<size_t>(index)]);
}

void QVTopDialog::PopIn() {
  if (m_TweenGo) m_TweenGo->SetActive(true);
}

void QVTopDialog::PopOut() {
  if (m_TweenGo) m_TweenGo->SetActive(false);
}

void QVTopDialog::ShowTopDialogPanel(const std::vector<std::string>& lines, engine::GameObject* anchor,
                                     std::function<void()> callback) {
  using State = QVSceneDataMgr::PlayerState;
  QVSceneDataMgr::m_CurrentTransmitName.clear();
  QVSceneDataMgr::npcId = 0;
  QVLockScreenWindow::Hide();
  // Nothing to say counts as a finished conversation: the callback runs at once and no start or
  // finish message is sent.
  if (lines.empty()) {
    QVSceneDataMgr::playerState = State::Normal;
    if (callback) callback();
    return;
  }
  QVNpc* npc = QVSceneDataMgr::currentInteraction.Get();
  auto* trainer = QVPlayerControllerEntity::SharedInstance();
  if (!npc) {
    // Without an NPC the bubble does not show: the catcher stays off.
    if (trainer) trainer->StopMove();
    QVSceneDataMgr::playerState = State::Normal;
    return;
  }
  events::Messenger::Broadcast<>(QVMacro::DIALOG_START);
  m_DialogFinishCallback = std::move(callback);
  PlaceAnchor(anchor, 3.5f);
  if (trainer) {
    trainer->StopMove();
    FaceGround(trainer->transform(), npc->transform().position());
    FaceGround(npc->transform(), trainer->transform().position());
  }
  const auto* row = npc->LocalNpcData();
  // An NPC without a table row is treated like any that is not a champion: it plays the gesture
  // and goes idle after kStopAnimationDelay.
  if (!row || row->m_type != QVSceneDataMgr::NpcType_Champion) {
    QVModelUtils::PlayAnimation(npc->NpcAnimation(), QVCharacterAnimName::INTERACTION, 0.3f, false, 1.0f);
    // Drops the timer of an earlier conversation, which would otherwise cut this gesture short.
    CancelInvoke("StopAnimation");
    Invoke("StopAnimation", kStopAnimationDelay);
  }
  dialogList = lines;
  m_index = 0;
  m_IsFinishEff = false;
  ShowLine(0);
  PopIn();
  m_DIalogShowEff->ResetToBeginning();
}

void QVTopDialog::ShowTopDialog(const std::vector<std::string>& lines, engine::GameObject* anchor) {
  if (lines.empty()) return;
  if (anchor) anchor->transform().localPosition = {0, 3.0f, -0.3f};
  if (auto* trainer = QVPlayerControllerEntity::SharedInstance()) trainer->StopMove();
  dialogList = lines;
  m_index = 0;
  m_IsFinishEff = false;
  PlaceAnchor(anchor, 3.0f);
  ShowLine(0);
  PopIn();
  m_DIalogShowEff->ResetToBeginning();
}

void QVTopDialog::HideTopDialog() {
  PopOut();
  // Finish can report back through FinishEff, which sets the flag and raises the index, so both
  // are reset after it and not before.
  m_DIalogShowEff->Finish();
  m_IsFinishEff = false;
  m_index = 0;
}

void QVTopDialog::FinishEff() {
  // The flag lets a line count once, even if its end is reported again.
  if (!m_IsFinishEff) {
    m_IsFinishEff = true;
    ++m_index;
  }
}

void QVTopDialog::OnTouchDialogScene() {
  if (dialogList.empty() || !isShown()) return;
  if (!m_IsFinishEff) {
    m_DIalogShowEff->Finish();  // completes the line and reports it
    m_IsFinishEff = true;
    return;
  }
  if (m_index < static_cast<int>(dialogList.size())) {
    ShowLine(m_index);
    m_IsFinishEff = false;
    m_DIalogShowEff->ResetToBeginning();
    return;
  }
  PopOut();
  m_IsFinishEff = false;
  m_index = 0;
  if (QVSceneDataMgr::isAfterDialog) {
    events::Messenger::Broadcast<const QVTutorialInfo*>(QVMacro::CST_FINISHED_TUTORIAL, nullptr);
    QVSceneDataMgr::isAfterDialog = false;
  }
  // Moved out and the member cleared before the call, because the callback may itself store a new
  // one there.
  auto callback = std::move(m_DialogFinishCallback);
  m_DialogFinishCallback = nullptr;
  dialogList.clear();
  if (callback) callback();
  events::Messenger::Broadcast<>(QVMacro::DIALOG_FINISH);
}

void QVTopDialog::StopAnimation() {
  // Looks up the NPC when the timer fires, so one that is gone by then is skipped.
  if (QVNpc* npc = QVSceneDataMgr::currentInteraction.Get())
    QVModelUtils::PlayAnimation(npc->NpcAnimation(), QVCharacterAnimName::IDLE, 0.3f, true, 1.0f);
  CancelInvoke("StopAnimation");
}

// ---- tap catcher ----

void QVTopDialogTouchScreen::Awake() {
  engine::GameObject* go = gameObject();
  if (engine::GameObject* cam = go->FindChild("Camera")) m_camera = cam->GetComponent<engine::Camera>();
  if (!m_bgCollider) m_bgCollider = go->Find("Camera/BgCollider");
  if (!m_bgCollider) m_bgCollider = go->FindChild("BgCollider");
  if (m_bgCollider) {
    qvui::OnClick(m_bgCollider, [](engine::GameObject*) {
      events::Messenger::Broadcast<>(QVMacro::DIALOG_TOUCH_SCENE);
    });
  }
  // Off until a conversation starts, so the catcher does not take taps meant for the map.
  if (m_camera) m_camera->set_enabled(false);
  events::Messenger::AddListener<>(QVMacro::DIALOG_START, this, [this] {
    if (m_camera) m_camera->set_enabled(true);
  });
  events::Messenger::AddListener<>(QVMacro::DIALOG_FINISH, this, [this] {
    if (m_camera) m_camera->set_enabled(false);
  });
}

void QVTopDialogTouchScreen::OnDestroy() {
  events::Messenger::RemoveListener<>(QVMacro::DIALOG_START, this);
  events::Messenger::RemoveListener<>(QVMacro::DIALOG_FINISH, this);
}

bool QVTopDialogTouchScreen::IsCatching() const { return m_camera && m_camera->isActiveAndEnabled(); }
