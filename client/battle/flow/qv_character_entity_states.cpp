// The combatant's state machine: the global state with the battle's
// telegrams, idle, prepare-attack, be-hit, victory and the preview attack
// states, plus the small routines other steps start on the combatant.

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "client/battle/state/qv_battle_data_mgr.h"
#include "client/battle/state/qv_battle_player_entity.h"
#include "client/battle/flow/qv_character_entity.h"
#include "client/battle/flow/qv_character_entity_states.h"
#include "client/battle/rules/qv_healing.h"
#include "client/core/qv_blink_routine.h"
#include "client/core/qv_macro.h"
#include "client/core/qv_sound_mgr.h"
#include "client/ui/qv_ui_anim_helpers.h"
#include "platform/engine/log.h"
#include "platform/engine/random.h"
#include "platform/engine/resources.h"
#include "platform/engine/scheduler.h"
#include "platform/events/messenger.h"

namespace {

constexpr int32_t kEmojiEyeClose = 6;
constexpr int32_t kEmojiPain = 1;
constexpr int32_t kCameraAnimVictory = 3;

// Turns `from` toward `to` by at most maxRadians, its length changing by at
// most maxLength (the engine's vector rotate-towards).
engine::Vector3 RotateTowards(engine::Vector3 from, engine::Vector3 to, float maxRadians, float maxLength) {
  auto length = [](engine::Vector3 v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); };
  const float lenFrom = length(from);
  const float lenTo = length(to);
  float newLen = lenFrom + std::clamp(lenTo - lenFrom, -maxLength, maxLength);
  if (lenFrom < 1e-6f || lenTo < 1e-6f) {
    engine::Vector3 d = to - from;
    float dl = length(d);
    return dl <= maxLength || dl < 1e-6f ? to : from + d * (maxLength / dl);
  }
  engine::Vector3 a = from * (1.0f / lenFrom);
  engine::Vector3 b = to * (1.0f / lenTo);
  float cosAngle = std::clamp(a.x * b.x + a.y * b.y + a.z * b.z, -1.0f, 1.0f);
  float angle = std::acos(cosAngle);
  engine::Vector3 dir = b;
  if (angle > maxRadians && angle > 1e-6f) {
    float t = maxRadians / angle;
    float s = std::sin(angle);
    float wa = std::sin((1 - t) * angle) / s;
    float wb = std::sin(t * angle) / s;
    dir = a * wa + b * wb;
  }
  return dir * newLen;
}

}  // namespace

namespace {
// Asked every frame: looked up once.
QVCharacterEntity::EntityState* const kUsualGlobalState =
    QVCharacterEntity::StateInstance<QVCharacterEntity::QVCharacterEntity_GlobalState>();

// Stops the routine the handle was kept for, if any, and forgets it. Mostly
// none was kept (headless, no blink; no hurt clip): that costs a test.
void StopKept(engine::Component& owner, engine::RoutineHandle& kept) {
  if (kept == engine::RoutineHandle{}) return;
  owner.StopCoroutine(std::exchange(kept, {}));
}

// Out of line, so the usual frame's Update is one jump to the current state's
// step with no frame of its own. The usual global state's step is the
// creature's own, called as the state would.
[[gnu::hot]] [[gnu::noinline]] void StepWholeMachine(QVCharacterEntity& creature,
                                        MyStateMachine::StateMachine<QVCharacterEntity>& machine) {
  if (machine.GlobalState() == kUsualGlobalState) {
    creature.GlobalStateExecute();
    machine.StepCurrState();
  } else {
    machine.SMUpdate();
  }
}
}  // namespace

void QVCharacterEntity::Update() {
  // The usual global state looks at an idle combatant only; for any other
  // only the current state has a step to take.
  if (m_battleState != QVEntityBattleState::E_IDLE && m_stateMachine.GlobalState() == kUsualGlobalState) [[likely]]
    m_stateMachine.StepCurrState();
  else
    StepWholeMachine(*this, m_stateMachine);
}

[[gnu::hot]] void QVCharacterEntity::StateMachineChanged() {
  // A state's Enter is running: the machine asks again once it returns.
  if (m_stateMachine.Entering()) return;
  // Update's step, as it picks it above, would do nothing: it waits for the
  // next change (for an idle combatant, also of the battle's flags).
  const EntityState* current = m_stateMachine.CurrState();
  const bool globalActs = m_battleState == QVEntityBattleState::E_IDLE && QVBattleDataMgr::GetBattleStarted() &&
                          !QVBattleDataMgr::GetBattleFinished();
  SetUpdatePaused(!globalActs && m_stateMachine.GlobalState() == kUsualGlobalState &&
                       (!current || !current->Steps(this)));
}

// The flags move only an idle combatant's answer above.
void QVCharacterEntity::BattleFlagsHeard() {
  if (m_battleState == QVEntityBattleState::E_IDLE) StateMachineChanged();
}

// ---- global state ----

void QVCharacterEntity::GlobalStateExecute() {
  if (m_battleState == QVEntityBattleState::E_IDLE && QVBattleDataMgr::GetBattleStarted() &&
      !QVBattleDataMgr::GetBattleFinished())
    m_stateMachine.ChangeState(StateInstance<QVCharacterEntity_PrepareAttackState>());
}

bool QVCharacterEntity::GlobalStateOnMessage(const Telegram& telegram) {
  switch (static_cast<QVBattleMsgID>(telegram.mMsgId)) {
    case QVBattleMsgID::E_BT_BATTLE_START:
      if (gameObject()) gameObject()->transform().localPosition = m_prepareCombatPos;
      if (m_battleState != QVEntityBattleState::E_IDLE) ChangeToIdleState();
      break;
    case QVBattleMsgID::E_BT_CURR_WAVE_CLEAR:
      RemoveAllDebuff();
      break;
    case QVBattleMsgID::E_BT_BATTLE_END: {
      const bool* lost = std::any_cast<bool>(&telegram.mUserData);
      if (!lost) {
        engine::Debug::LogError("E_BT_BATTLE_END without a result flag for " + m_characterName);
        break;
      }
      if (!*lost) m_stateMachine.ChangeState(StateInstance<QVCharacterEntity_VictoryState>());
      break;
    }
    case QVBattleMsgID::E_BT_HEALING_ONCE: {
      std::shared_ptr<QVHealing> healing;
      if (const auto* p = std::any_cast<std::shared_ptr<QVHealing>>(&telegram.mUserData)) healing = *p;
      if (!healing) {
        engine::Debug::LogError("E_BT_HEALING_ONCE without a heal for " + m_characterName);
        break;
      }
      AddCurrHp(static_cast<int64_t>(healing->m_healingHp), true, true, true);
      if (s_showsEffects && !healing->m_effectPath.empty()) {
        engine::GameObject* effect = engine::Resources::Load(healing->m_effectPath);
        if (effect) effect = engine::Instantiate(effect);
        if (!effect) {
          engine::Debug::LogWarning("Healing effect missing: " + healing->m_effectPath);
          break;
        }
        effect->transform().localPosition = gameObject() ? gameObject()->transform().localPosition : engine::Vector3{};
        effect->transform().localScale = engine::Vector3::one();
        QVGOKillSelf::Create(effect, healing->DelayToDestroy());
      }
      break;
    }
    default:
      break;
  }
  return false;
}

// ---- idle and waiting ----

[[gnu::hot]] void QVCharacterEntity::IdleStateEnter() {
  SetBattleStateOnEnter(*this, QVEntityBattleState::E_IDLE);
  ResetEmoji();
  // A creature without clips walks its tree once, not on every return to
  // idle: the miss holds until something joins its tree.
  if (!m_animation && gameObject() && m_animationMissAt != gameObject()->treeGrowths()) {
    [this] [[gnu::noinline]] () {
      if (QVAnimation* animation = gameObject()->GetComponentInChildren<QVAnimation>(true)) m_animation = animation;
      else m_animationMissAt = gameObject()->treeGrowths();
    }();
  }
  if (QVAnimation* animation = m_animation.Get()) QVModelUtils::PlayAnimation(animation, "idle", 0.3f, true, 1);
  if (GetCurrHp() <= 0) ChangeToDeadState();
}

void QVCharacterEntity::PrepareAttackStateEnter() {
  SetBattleStateOnEnter(*this, QVEntityBattleState::E_PREPARE_TO_ATTACK);
  StopKept(*this, m_blinkRoutine);
  // Blinks are only seen: without a screen nobody would see the eyes close.
  if (s_showsEffects) m_blinkRoutine = StartCoroutine("CheckAndDoBlink", CheckAndDoBlink());
}

void QVCharacterEntity::PrepareAttackStateExit() {
  m_isInOrder = false;
  StopKept(*this, m_blinkRoutine);
}

engine::Routine QVCharacterEntity::CheckAndDoBlink() {
  return QVBlinkRoutineWith([this] { SetEmoji(kEmojiEyeClose); }, [this] { ResetEmoji(); },
                            [this] { return HaveExceptionBuffer() != nullptr; });
}

// ---- hits ----

[[gnu::hot]] void QVCharacterEntity::BeHittedStateEnter() {
  if (!m_beHittedSoundEff.empty()) QVSoundMgr::PlaySeByBigPackage(m_beHittedSoundEff, "base");
  SetBattleStateOnEnter(*this, QVEntityBattleState::E_BE_HITTED);
  StopKept(*this, m_beHittedWaitingRoutine);
  // On an inactive or ending object the routine's failed start is logged and
  // nothing plays. Else a hurt clip run out at once (or none) goes back to
  // idle here: the wait routine would do so in its first step.
  if (CanStartRoutines()) {
    if (QVAnimation* animation = m_animation.Get()) QVModelUtils::PlayAnimation(animation, "hurt", 0, false, 1);
    if (!ClipSecondsLeft("hurt")) {
      ChangeToIdleState();
      SetEmoji(kEmojiPain);
      return;
    }
  }
  m_beHittedWaitingRoutine = StartCoroutine("BeHittedWaiting", BeHittedWaiting());
  SetEmoji(kEmojiPain);
}

void QVCharacterEntity::BeHittedStateExit() { StopKept(*this, m_beHittedWaitingRoutine); }

engine::EndsWithWaiter QVCharacterEntity::WaitWhileClipPlays(std::string clip) {
  return engine::EndsWithWaiter(ClipWait(std::move(clip)));
}

engine::Routine QVCharacterEntity::ClipWait(std::string clip) {
  while (const std::optional<double> left = ClipSecondsLeft(clip)) {
    if (*left > 0) {
      co_await engine::WaitForSeconds(static_cast<float>(*left));
    } else {
      co_await engine::NextFrame();
    }
  }
}

engine::Routine QVCharacterEntity::BeHittedWaiting() {
  while (const std::optional<double> left = ClipSecondsLeft("hurt")) {
    if (*left > 0) {
      co_await engine::WaitForSeconds(static_cast<float>(*left));
    } else {
      co_await engine::NextFrame();
    }
  }
  ChangeToIdleState();
}

// ---- victory ----

void QVCharacterEntity::VictoryStateEnter() {
  SetBattleState(QVEntityBattleState::E_VICTORY);
  events::Messenger::Broadcast<int32_t>(QVMacro::BATTLE_DO_CAMERA_ANIM, kCameraAnimVictory);
  if (IsExistBuffer(QVCharacterBuffer::Substitute)) RecoverSubstituteAvatar();
  if (IsExistBuffer(QVCharacterBuffer::Transform)) ResetToSelfFromTransform();
  QVModelUtils::PlayAnimation(m_animation.Get(), "speact", 0.3f, false, 1);
  StartCoroutine("VictoryProc", VictoryProc());
}

engine::Routine QVCharacterEntity::VictoryProc() {
  while (const std::optional<double> left = ClipSecondsLeft("speact")) {
    if (*left > 0) {
      co_await engine::WaitForSeconds(static_cast<float>(*left));
    } else {
      co_await engine::NextFrame();
    }
  }
  ChangeToIdleState();
}

// ---- the skill preview's attack states ----

void QVCharacterEntity::NormalAttackStateExit() { QVBattleDataMgr::SharedInstance()->RemoveAttackerQueueByEntity(this); }
void QVCharacterEntity::CriticalAttackStateExit() { QVBattleDataMgr::SharedInstance()->RemoveAttackerQueueByEntity(this); }

void QVCharacterEntity::SuperSkillStateExit() {
  if (engine::GameObject* root = m_buffEffectRoot.Get()) root->SetActive(true);
  m_isSuperSkillInOrder = false;
  QVBattleDataMgr::SharedInstance()->RemoveAttackerQueueByEntity(this);
  events::Messenger::Broadcast<QVCharacterEntity*, bool>(QVMacro::CST_SHOW_SUPER_SKILL_ILLUSTRATION, this, false);
}

// ---- entries ----

void QVCharacterEntity::DelayChangeToPrevState() { ChangeToIdleState(); }

void QVCharacterEntity::ChangeToIdleStateAfter(float delaySeconds) {
  Invoke("DelayChangeToPrevState", &QVCharacterEntity::DelayChangeToPrevState, delaySeconds);
}

void QVCharacterEntity::ResetAvatarRotation() {
  StopCoroutine("DoResetAvatarRotateNow");
  StartCoroutine("DoResetAvatarRotateNow", DoResetAvatarRotateNow());
}

engine::Routine QVCharacterEntity::DoResetAvatarRotateNow() { co_await RotateAvatarTowards(m_defaultAvatarRotationY); }

engine::Routine QVCharacterEntity::RotateAvatarTowards(float yaw) {
  const engine::Vector3 target{0, yaw, 0};
  float step = 0;
  for (;;) {
    engine::GameObject* model = m_avatar.Get();
    if (!model) co_return;
    step += engine::Time::deltaTime() * 2000;
    engine::Vector3 angles = RotateTowards(model->transform().localEulerAngles(), target, step, 6);
    model->transform().SetLocalEulerAngles(angles);
    if (std::fabs(model->transform().localEulerAngles().y - target.y) < 1) co_return;
    co_await engine::NextFrame();
  }
}
