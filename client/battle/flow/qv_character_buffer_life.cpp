// A status effect's engine life: attaching, enabling and disabling with its
// object, the first run, turn counting, ending and the deferred destroy.

#include <memory>
#include <utility>

#include "client/battle/state/qv_battle_data_mgr.h"
#include "client/battle/state/qv_battle_player_entity.h"
#include "client/battle/flow/qv_buffer_host.h"
#include "client/battle/flow/qv_buffer_rules.h"
#include "client/battle/state/qv_character_buffer.h"
#include "client/battle/state/qv_game_utils.h"
#include "client/battle/rules/qv_characteristic_ids.h"
#include "client/battle/flow/qv_character_entity.h"
#include "client/battle/state/qv_turn_boundaries.h"
#include "client/core/qv_macro.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/events/messenger.h"
#include "platform/uikit/localization.h"

using Ch = QVCharacteristicIds;

namespace {
constexpr int32_t kEmojiSad = 3;

// EnableStep and DisableStep both ask this, so the faint listener is removed under the same
// condition it was added.
bool WatchesFaints(const QVCharacterBuffer::Info& info) { return info.m_buffType == QVCharacterBuffer::MeanLook; }
}  // namespace

QVCharacterBuffer::~QVCharacterBuffer() {
  // Gives back this effect's share of s_startTextsPutOff; an effect dying with its text still
  // waiting would otherwise leave the shared count one too high.
  MarkStartTextPutOff(false);
  DisableStep();
  // Reads m_host and not Host(), so a host already being destroyed also loses its pointer to this
  // effect and cannot call into freed memory from a later engine callback.
  if (QVBufferHost* host = m_host) {
    host->m_buffer = nullptr;
    host->StopAllCoroutines();
    host->CancelInvoke();
    if (!host->isDestroying()) engine::Destroy(host);
  }
}

// Null also while the host is being destroyed, so callers start no timer or coroutine on a
// component that is going away.
QVBufferHost* QVCharacterBuffer::Host() const { return m_host && !m_host->isDestroying() ? m_host : nullptr; }

// The caller owns the returned effect; the host keeps a plain pointer to it. A given `kind` is
// used as it is, otherwise CreateKind picks the class from the type. `info` is moved from only in
// SetInfo, after its type has been read.
std::unique_ptr<QVCharacterBuffer> QVCharacterBuffer::Attach(engine::GameObject* go, QVCharacterEntity* owner,
                                                             Info&& info, QVCharacterEntity* creator,
                                                             std::unique_ptr<QVCharacterBuffer> kind) {
  std::unique_ptr<QVCharacterBuffer> buffer = kind ? std::move(kind) : CreateKind(info.m_buffType);
  // The enable step below reads the type (the rest comes with SetInfo).
  buffer->m_info.m_buffType = info.m_buffType;
  if (go) {
    QVBufferHost* host = go->AddComponent<QVBufferHost>();
    host->m_buffer = buffer.get();
    buffer->m_host = host;
    // The host's own enable ran before it knew its effect.
    if (host->isActiveAndEnabled()) buffer->EnableStep();
  } else {
    buffer->EnableStep();
  }
  buffer->SetInfo(owner, std::move(info), creator);
  // With a host the first run comes from the host's Start. Without one nothing else would call it,
  // so it runs here, after SetInfo, because RestartBuff reads m_info.
  if (!buffer->m_host) buffer->FirstRunStep();
  return buffer;
}

void QVCharacterBuffer::Release(std::unique_ptr<QVCharacterBuffer> buffer) {
  if (!buffer || buffer->m_released) return;
  buffer->m_released = true;
  if (QVBufferHost* host = buffer->Host()) {
    // Ownership moves to the host before it is destroyed, so the effect lives until OnDestroy has
    // run its last steps. A filled m_owned also tells OnDestroy that the effect was released and
    // did not just go with its object.
    host->m_owned = std::move(buffer);
    engine::Destroy(host);
    return;
  }
  // No engine object to defer with: the steps now, the memory once no turn
  // reaction can still be using it.
  buffer->DisableStep();
  buffer->DestroyStep();
  // Shared, so that the lambda holding it can be copied. The lambda does nothing: the effect is
  // freed when the last copy of it is dropped.
  std::shared_ptr<QVCharacterBuffer> keep(std::move(buffer));
  QVTurnReactions::AfterRun([keep] {});
}

void QVCharacterBuffer::EnableStep() {
  // Attach and the host's OnEnable can both get here; the flag keeps the effect from being
  // enrolled or listening twice.
  if (m_enabled) return;
  m_enabled = true;
  QVTurnBoundaries::Enrol<&QVCharacterBuffer::TurnStart, &QVCharacterBuffer::TurnEnd>(this);
  // Only a Mean Look answers a faint; an effect's type stays what it was made with.
  if (WatchesFaints(m_info)) events::Messenger::AddListener(QVMacro::CST_I_AM_DEAD, this, &QVCharacterBuffer::CharacterDead);
}

void QVCharacterBuffer::DisableStep() {
  // Reached from OnDisable, OnDestroy, Release and the destructor, often more than once for one
  // effect; just the first call after an enable does the work.
  if (!m_enabled) return;
  m_enabled = false;
  QVTurnReactions::Withdraw(this);
  if (WatchesFaints(m_info)) events::Messenger::RemoveListener(QVMacro::CST_I_AM_DEAD, this, &QVCharacterBuffer::CharacterDead);
}

void QVCharacterBuffer::DestroyStep() {
  if (m_destroyStepDone) return;
  m_destroyStepDone = true;
  DoBufferDestroyAction();
  events::Messenger::Broadcast<QVCharacterEntity*, int32_t>(QVMacro::CST_BATTLE_CLEAR_SPE_EXC_DEBUFF, m_owner,
                                                            m_info.m_buffType);
}

void QVCharacterBuffer::FirstRunStep() {
  // No info is passed: SetInfo has already bound the record in Attach, and binding it again would
  // apply its stage change twice.
  RestartBuff();
  // Lingering effects need an object to run their waits on. Without any the
  // routine would end in its first step: none is started (an inactive host
  // still has its start refused and logged).
  if (QVBufferHost* host = Host()) {
    if (!m_info.m_effectInList.empty() || !host->gameObject()->activeInHierarchy())
      host->StartCoroutine("ShowInEffect", ShowInEffect());
  }
  if (IsExceptionBuffer(m_info.m_buffType) && m_owner) m_owner->SetEmoji(kEmojiSad);
}

void QVCharacterBuffer::TurnStart(int32_t turn) {
  // Counted before the action, so the round-start action already sees the new turn in m_turnCount.
  m_turnCount += 1;
  DoBufferActionRoundStart(turn);
}

void QVCharacterBuffer::TurnEnd(int32_t turn) {
  DoBufferActionRoundEnd(turn);
  // With a count of 1 and a duration of 3, this end (1 < 3) and the next (2 < 3) are survived, and
  // the third (3 < 3 fails) finishes the effect. The round-end action above still runs on that
  // last turn.
  if (m_turnCount < m_durationTurn) return;
  if (m_info.m_buffType == EQ_ADD_ATK_SATK_SUB_AB_LV && m_owner) {
    // Both defence drops are added before Finished, while this effect is still bound to its owner.
    m_owner->AddBufferDynamic(DecreasePhysicalDefLv, -1, m_owner, 1, -1, false, true, 0);
    m_owner->AddBufferDynamic(DecreaseSpecialDefLv, -1, m_owner, 1, -1, false, true, 0);
  }
  Finished();
}

bool QVCharacterBuffer::HasPendingStartText() const {
  // Asked of every effect at every turn end: the timers are searched only
  // for an effect whose text was put off and not yet found told.
  if (!m_startTextPutOff) return false;
  const QVBufferHost* host = Host();
  if (!host) return false;
  if (host->IsInvoking("ShowBuffText")) return true;
  // The flag was still set but no timer waits, so it is corrected here. This is why a const
  // question may change the flag and the shared count.
  MarkStartTextPutOff(false);
  return false;
}

void QVCharacterBuffer::MarkStartTextPutOff(bool on) const {
  // Changes the count only when the flag really flips. Two quick restarts both mark the text as
  // put off, yet s_startTextsPutOff rises by one, and one clearing brings it back.
  if (m_startTextPutOff == on) return;
  m_startTextPutOff = on;
  s_startTextsPutOff += on ? 1 : -1;
}

void QVCharacterBuffer::TellPendingStartText() {
  if (!HasPendingStartText()) return;
  MarkStartTextPutOff(false);
  // Host() cannot be null here, since HasPendingStartText has just found a timer on it. The timer
  // is cancelled first, or the same text would come a second time.
  Host()->CancelInvoke("ShowBuffText");
  ShowBuffText();
}

void QVCharacterBuffer::CharacterDead(QVCharacterEntity* entity) {
  // Just the faint of the creature that cast it ends the effect; a faint of anyone else, the owner
  // included, is ignored unless that is the creator.
  if (m_info.m_buffType == MeanLook && entity && entity == m_creator && m_owner) m_owner->RemoveBuffer(MeanLook);
}

void QVCharacterBuffer::Finished() {
  // The visuals go first, while the owner and the record's out effect are still there to read.
  // After that an effect with a side leaves through the side, and otherwise through its owner by
  // type and id.
  RemoveBuffEffects();
  if (m_side) {
    m_side->RemoveBuffer(this);
  } else if (m_owner) {
    m_owner->BuffFinished(m_info.m_buffType, m_info.m_id);
  }
  // Not listed anywhere (a passive effect): only its engine life ends.
  if (!m_released) {
    if (QVBufferHost* host = Host()) engine::Destroy(host);
  }
}

bool QVCharacterBuffer::CheckOnDoDotOrHot() const {
  const int32_t t = m_info.m_buffType;
  return t == E_DOT || t == E_HOT || t == E_DIE_NOW;
}

void QVCharacterBuffer::DoDotOrHot() {
  if (m_owner) m_owner->BuffProc(m_info);
}

engine::Routine QVCharacterBuffer::DoProc() {
  // The turn progress stays 0 in this battle flow.
  constexpr float kTurnProgress = 0;
  const bool isPeriodic = CheckOnDoDotOrHot();
  while (true) {
    const int32_t counter = QVBattleDataMgr::m_staTurnCount;
    // The loop wakes every frame, so m_elapsedTurn limits it to one tick per change of the turn
    // counter. A counter that jumps by two still gives one tick.
    if (m_elapsedTurn < counter && m_startBuffTurnPercent <= kTurnProgress) {
      m_elapsedTurn = counter;
      m_turnCount += 1;
      if (CheckOnDoDotOrHot()) DoDotOrHot();
    }
    if (m_startBuffTurnPercent <= kTurnProgress) {
      // Started on turn 5 with a duration of 3, a periodic effect is due once the counter reaches
      // 7 (3 + 5 - 1), any other once it passes 8, that is on turn 9.
      const bool due = isPeriodic ? counter >= m_durationTurn + m_oldTurn - 1 : counter > m_durationTurn + m_oldTurn;
      if (due) {
        Finished();
        co_return;
      }
    }
    co_await engine::NextFrame();
  }
}

// ---- host ----

QVBufferHost::~QVBufferHost() {
  // The body runs before m_owned is destroyed, so an effect still held there finds no host to
  // reach back into.
  if (m_buffer) m_buffer->m_host = nullptr;
}

void QVBufferHost::OnEnable() {
  // A released effect is on its way out and must not enrol again if its object is switched back
  // on.
  if (m_buffer && !m_buffer->m_released) m_buffer->EnableStep();
}

void QVBufferHost::Start() {
  if (m_buffer && !m_buffer->m_released) m_buffer->FirstRunStep();
}

void QVBufferHost::OnDisable() {
  if (m_buffer) m_buffer->DisableStep();
}

void QVBufferHost::OnDestroy() {
  if (m_buffer) {
    // Going with its creature's object (the battle is taken down), not ended
    // by a rule: its end tells nothing ("burn healed" in the next battle).
    const bool withItsObject = !m_owned;
    // A counter and not a flag, so nested teardowns can overlap; it must be lowered again after
    // DestroyStep, or later tips would stay hushed.
    if (withItsObject) ++QVGameUtils::s_tipsHushed;
    m_buffer->DisableStep();
    m_buffer->DestroyStep();
    if (withItsObject) --QVGameUtils::s_tipsHushed;
  }
  // Frees an effect handed over by Release, after its last steps. For one that was not released
  // this does nothing.
  m_owned.reset();
}

void QVBufferHost::ShowBuffTextCall() {
  if (!m_buffer) return;
  // Cleared before the text is shown, so the effect no longer counts as waiting while its text is
  // being told.
  m_buffer->MarkStartTextPutOff(false);
  m_buffer->ShowBuffText();
}

// ---- binding and restarting ----

void QVCharacterBuffer::SetInfo(QVCharacterEntity* owner, Info&& info, QVCharacterEntity* creator) {
  m_owner = owner;
  m_creator = creator;
  m_info = std::move(info);
  MakeEntry(m_info);
  SetDuration();

  const int32_t type = m_info.m_buffType;
  if (type == E_FIRE_BURN && creator) {
    const int32_t attack = m_info.m_isPhysical ? creator->GetCurrPhysicalDamage(false, false)
                                               : creator->GetCurrMagicalDamage(false, false);
    // The record holds a factor, turned here into an amount: 0.5 with an attack of 80 becomes 40.
    // m_info itself is overwritten, so later readers see the amount.
    m_info.m_buffValue = m_info.m_buffValue * static_cast<float>(attack);
  } else if ((type == E_INCREASE_HP || type == E_REDUCE_HP) && owner) {
    // A default limit of 200 and a value of 0.25 give 50, which a reducing effect turns into -50.
    // Fractions are cut off.
    m_incHpLimitVal = static_cast<int32_t>(static_cast<float>(owner->GetDefaultHpLimit()) * m_info.m_buffValue);
    if (type == E_REDUCE_HP) m_incHpLimitVal = -m_incHpLimitVal;
    owner->UpdateHpLimit(m_incHpLimitVal);
  }

  if (IsAbilityLvBuffer(type) && owner) {
    // Abilities change m_buffValue and leave m_info.m_buffValue alone. Under Contrary a +1 moves
    // the stage by -1, while the start text, which reads m_info, still says 1.
    const int32_t ability = owner->GetCharacteristicId(creator);
    if (ability == Ch::Contrary) {
      m_buffValue = -m_info.m_buffValue;
      QVGameUtils::ShowBattleTips(uikit::Localization::Format("BATTLE_DLG_201", owner->MarkupName()), nullptr);
    } else if (ability == Ch::Simple) {
      m_buffValue = m_info.m_buffValue * 2;
      QVGameUtils::ShowBattleTips(uikit::Localization::Format("BATTLE_DLG_105", owner->MarkupName()), nullptr);
    } else {
      m_buffValue = m_info.m_buffValue;
    }
  } else if (type == Wish) {
    // Taken from the creator when the effect is bound, so it does not follow later changes to that
    // creature; without a creator it is 0.
    m_buffValue = creator ? static_cast<float>(creator->GetDefaultHp() / 2) : 0.0f;
  } else {
    m_buffValue = m_info.m_buffValue;
  }
  SetProperty(type, static_cast<int32_t>(m_buffValue));
}

void QVCharacterBuffer::SetProperty(int32_t buffertype, int32_t value) {
  // Sums what was asked for, not what took effect: +2 on a stage already at 6 leaves the stage at
  // 6 and this at 2. Types without a stage are summed too.
  m_propertyValue += value;
  QVCharacterEntity* o = m_owner;
  if (!o) return;
  switch (buffertype) {
    case DecreasePhysicalAtkLv: case IncreasePhysicalAtkLv: o->AttackLevel(o->AttackLevel() + value); break;
    case DecreasePhysicalDefLv: case IncreasePhysicalDefLv: o->DefenseLevel(o->DefenseLevel() + value); break;
    case DecreaseSpecialAtkLv: case IncreaseSpecialAtkLv: o->SpecAttackLevel(o->SpecAttackLevel() + value); break;
    case DecreaseSpecialDefLv: case IncreaseSpecialDefLv: o->SpecDefenseLevel(o->SpecDefenseLevel() + value); break;
    // The stored stage, not the one abilities adjust when read.
    case DecreaseSpeedLv: case IncreaseSpeedLv: o->SpeedLevel(o->m_speedLevelValue + value); break;
    case DecreaseHitHeartLv: case IncreaseHitHeartLv: o->VitalLevel(o->VitalLevel() + value); break;
    case DecreaseDodgeLv: case IncreaseDodgeLv: o->EvasionLevelValue(o->EvasionLevelValue() + value); break;
    case DecreaseHitRateLv: case IncreaseHitRateLv: o->AccuracyLevelValue(o->AccuracyLevelValue() + value); break;
    default: break;
  }
}

void QVCharacterBuffer::RestartBuff(const Info* info, QVCharacterEntity* creator) {
  m_startBuffTurnPercent = 0;
  // SetInfo takes its record by move, so the caller's record is copied first. Binding again also
  // applies the stage change again, which is how repeated stage effects add up.
  if (info) SetInfo(m_owner, Info(*info), creator);
  DoBufferStartAction();
  m_buffLv += static_cast<int32_t>(m_info.m_buffValue);
  ShowStartEffect();
  if (QVBufferHost* host = Host()) {
    // The old timer is dropped before a new one starts, so restarts within half a second end in
    // one text, half a second after the last of them.
    host->CancelInvoke("ShowBuffText");
    host->Invoke("ShowBuffText", &QVBufferHost::ShowBuffTextCall, 0.5f);
    MarkStartTextPutOff(true);
  } else {
    ShowBuffText();
  }
  // DoProc measures from these two, so a restart makes its turn span begin again at the current
  // turn. m_turnCount, used by TurnEnd, is not reset here.
  m_oldTurn = QVBattleDataMgr::m_staTurnCount;
  m_elapsedTurn = QVBattleDataMgr::m_staTurnCount;
  if (m_owner) {
    const float value = m_info.m_buffValue;
    switch (m_info.m_buffType) {
      case E_HP_LIMIT_ABSORBS_SHIELD:
        // The record's value is a share of the owner's default HP: 0.5 of 151 is 75.5, cut to 75
        // points absorbed. The two shields below do the same with attack values.
        m_absorbsDamage = static_cast<int32_t>(value * static_cast<float>(m_owner->GetDefaultHp()));
        break;
      case E_PHYSICAL_ABSORBS_SHIELD:
        m_absorbsDamage = static_cast<int32_t>(value * static_cast<float>(m_owner->GetDefaultPhysicalDamage()));
        break;
      case E_MAGICAL_ABSORBS_SHIELD:
        m_absorbsDamage = static_cast<int32_t>(value * static_cast<float>(m_owner->GetDefaultMagicalDamage()));
        break;
      default:
        break;
    }
  }
}

QVCreatorLink& QVCreatorLink::operator=(QVCharacterEntity* creator) {
  // Both members are set together, so that they always speak of the same creature; assigning null
  // clears both.
  target_ = creator;
  alive_ = creator;
  return *this;
}
