/*
 * Runs a timed show in two components, a controller that masks a layer of the main camera and an
 * effect object that it owns. A CST_BATTLE_BIG_SKILL_SHOW broadcast enters at the controller's
 * EffectShow, which passes the same delay and time on to the effect. Each side keeps its own
 * timers, and the controller's Reset also closes the effect. Awake must bind each method name
 * before an Invoke by that string can reach it.
 */
#include "client/battle/presentation/qv_z_skill_camera_ctrl.h"

#include "client/core/qv_macro.h"
#include "client/core/qv_model_parts.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "platform/events/messenger.h"

// ---- camera effect ----

void QVBattleBigSkillEffctShow::Awake() {
  BindMethod("FadeIn", &QVBattleBigSkillEffctShow::FadeIn);
  BindMethod("Close", &QVBattleBigSkillEffctShow::Close);
}

QVBattleBigSkillEffctShow* QVBattleBigSkillEffctShow::Create(engine::GameObject* parent,
                                                             const engine::Transform* mainCamera) {
  engine::GameObject* go = nullptr;
  if (const engine::GameObject* prefab = engine::Resources::Load(kPrefabPath)) {
    go = engine::Instantiate(prefab, parent);
  } else {
    engine::Debug::LogWarning(std::string("Big skill camera effect missing: ") + kPrefabPath);
    go = engine::GameObject::Create("MapCamera", parent);
  }
  if (mainCamera) {
    go->transform().localPosition = mainCamera->localPosition;
    go->transform().localRotation = mainCamera->localRotation;
    go->transform().localScale = mainCamera->localScale;
  }
  QVBattleBigSkillEffctShow* effect = go->GetComponent<QVBattleBigSkillEffctShow>();
  return effect ? effect : go->AddComponent<QVBattleBigSkillEffctShow>();
}

void QVBattleBigSkillEffctShow::EffectShow(float delay, float time) {
  // Without this, the Close of an earlier show would cut the new one short: after shows of (0, 2)
  // at seconds 0 and 1, the old Close would come at 2 instead of 3.
  CancelInvoke();
  gameObject()->SetActive(true);
  Invoke("FadeIn", delay);
  Invoke("Close", delay + time);
}

void QVBattleBigSkillEffctShow::FadeIn() {
  if (QVAnimation* animation = gameObject()->GetComponentInChildren<QVAnimation>(true))
    QVModelUtils::PlayAnimation(animation, kFadeInClip, 0, false, 1);
}

void QVBattleBigSkillEffctShow::Close() {
  CancelInvoke();
  gameObject()->SetActive(false);
}

// ---- controller ----

void QVBattleZSkillCameraCtrl::Awake() {
  BindMethod("DelayCloseGroundLayer", &QVBattleZSkillCameraCtrl::DelayCloseGroundLayer);
  BindMethod("Reset", &QVBattleZSkillCameraCtrl::Reset);
  events::Messenger::AddListener(QVMacro::CST_BATTLE_BIG_SKILL_SHOW, this, &QVBattleZSkillCameraCtrl::EffectShow);
  m_listening = true;
}

void QVBattleZSkillCameraCtrl::OnDestroy() {
  if (!m_listening) return;
  m_listening = false;
  events::Messenger::RemoveListener(QVMacro::CST_BATTLE_BIG_SKILL_SHOW, this, &QVBattleZSkillCameraCtrl::EffectShow);
  // The effect may hang outside this object; it goes with the controller.
  if (QVBattleBigSkillEffctShow* effect = m_mapCameraEff.Get()) engine::Destroy(effect->gameObject());
}

void QVBattleZSkillCameraCtrl::Start() {
  engine::Camera* camera = m_mainCamera.Get();
  if (!camera) engine::Debug::LogWarning("QVBattleZSkillCameraCtrl: no main camera; the ground stays visible");
  // Without a camera the effect keeps the transform it was instantiated with.
  m_mapCameraEff = QVBattleBigSkillEffctShow::Create(gameObject(), camera ? &camera->transform() : nullptr);
  m_mapCameraEff->gameObject()->SetActive(false);
}

void QVBattleZSkillCameraCtrl::EffectShow(float delay, float time) {
  // A show that comes while another runs replaces it.
  CancelInvoke();
  // A zero delay hides the ground within this call, with no timer in between.
  if (delay != 0) {
    Invoke("DelayCloseGroundLayer", delay);
  } else {
    DelayCloseGroundLayer();
  }
  // The handle is empty until Start has run; a broadcast that comes earlier still hides the ground
  // and brings it back.
  if (QVBattleBigSkillEffctShow* effect = m_mapCameraEff.Get()) effect->EffectShow(delay, time);
  Invoke("Reset", delay + time);
}

void QVBattleZSkillCameraCtrl::SwitchMainCameraGroundLayerMask(bool isOn) {
  engine::Camera* camera = m_mainCamera.Get();
  if (!camera) return;
  if (isOn) {
    // Only the ground bit changes: 0x20001 becomes 0x1 when switched off and 0x20001 again when
    // switched on.
    camera->cullingMask |= kGroundLayerMask;
  } else {
    camera->cullingMask &= ~kGroundLayerMask;
  }
}

void QVBattleZSkillCameraCtrl::DelayCloseGroundLayer() { SwitchMainCameraGroundLayerMask(false); }

void QVBattleZSkillCameraCtrl::Reset() {
  SwitchMainCameraGroundLayerMask(true);
  if (QVBattleBigSkillEffctShow* effect = m_mapCameraEff.Get()) effect->Close();
}

bool QVBattleZSkillCameraCtrl::IsGroundLayerShown() const {
  const engine::Camera* camera = m_mainCamera.Get();
  // Without a camera nothing can have hidden the ground, so it counts as shown.
  return !camera || (camera->cullingMask & kGroundLayerMask) != 0;
}

