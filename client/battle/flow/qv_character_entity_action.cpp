// The combatant's active-skill action: the pre-checks that decide whether
// the chosen skill runs (or is replaced by a forced one), the announcement
// of an allowed action, and the end of every action with the check whether
// the turn is over. The skill itself is the ranged combatant's.

#include <algorithm>
#include <cstring>
#include <string_view>

#include "client/battle/state/qv_battle_data_mgr.h"
#include "client/battle/flow/qv_battle_entity_manager.h"
#include "client/ui/qv_timer_mgr.h"
#include "client/battle/state/qv_battle_player_entity.h"
#include "client/battle/flow/qv_behaviour_buffers.h"
#include "client/battle/state/qv_character_buffer.h"
#include "client/battle/flow/qv_character_entity.h"
#include "client/battle/flow/qv_character_entity_states.h"
#include "client/battle/flow/qv_characteristic_mgr.h"
#include "client/battle/state/qv_field_buffer_mgr.h"
#include "client/battle/flow/qv_game_entity_utils.h"
#include "client/battle/state/qv_game_utils.h"
#include "client/battle/state/qv_skill_info.h"
#include "client/battle/state/qv_weather_mgr.h"
#include "client/battle/rules/qv_instance_info.h"
#include "client/core/qv_macro.h"
#include "client/ui/qv_timer_mgr.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/events/messenger.h"
#include "platform/uikit/localization.h"

using BT = QVCharacterBuffer;
using Ch = QVCharacteristicIds;
using Sk = QVSkillIds;

namespace {

constexpr float kBlockedActionDelay = 1.8f;
constexpr float kTurnEndCheckDelay = 0.01f;
constexpr int32_t kElementNormal = 0;
constexpr int32_t kElementSteel = 8;
constexpr int32_t kElementFire = 9;
constexpr int32_t kElementElectric = 12;
constexpr int32_t kClassStatus = static_cast<int32_t>(QVSkillInfo::ClassType::E_STATUS);

void Tip(const std::string& text, QVCharacterEntity* about) { QVGameUtils::ShowBattleTips(text, about); }

// The team lockstep kinds end their turns in the battle flow.
bool IsTeamLockstepKind(QVInstanceType kind) {
  return kind == QVInstanceType::E_PVP_ROYAL || kind == QVInstanceType::E_PVP_MULTY ||
         kind == QVInstanceType::E_PVE_DOUBLE;
}

// One stage up or down on the creature, made by itself.
void AddStage(QVCharacterEntity* target, int32_t type, QVCharacterEntity* creator, float value) {
  target->AddBufferDynamic(type, -1, creator, 1.0f, value, false, true, 0);
}

// The timers tick only through a manager instance; a battle scene without
// one would never end its turn.
void EnsureTimerMgr() {
  if (QVTimerMgr::m_self) return;
  engine::Debug::LogWarning("No timer manager in the scene; creating one for the turn-end check");
  engine::GameObject::Create("QVTimerMgr")->AddComponent<QVTimerMgr>();
}

// RemoveBuffer of a type most creatures do not hold: the held counts answer
// at once, and the search is made only for a holder.
void RemoveIfHeld(QVCharacterEntity& creature, int32_t type) {
  if (creature.IsExistBuffer(type)) creature.RemoveBuffer(type);
}

// Moves the side within the turn's attack queue (front or back); a side not
// in the queue has acted already and stays out.
void MoveInAttackQueue(QVBattlePlayerEntity* side, bool toFront) {
  auto& queue = QVBattleDataMgr::SharedInstance()->m_characterPriorityQ;
  auto it = std::find_if(queue.begin(), queue.end(), [side](const auto& h) { return h.Get() == side; });
  if (!side || it == queue.end()) return;
  engine::Handle<QVBattlePlayerEntity> handle = *it;
  queue.erase(it);
  if (toFront) {
    queue.insert(queue.begin(), handle);
  } else {
    queue.push_back(handle);
  }
}

// Needs nothing of the combatant that asked: it may be gone by then.
void AnnounceTurnEndIfNobodyIsLeft() {
  QVBattleDataMgr* store = QVBattleDataMgr::SharedInstance();
  if (!IsTeamLockstepKind(store->GetCurrInstanceType()) && store->IsCharacterQueueEmpty()) {
    // Once a turn, out of line: most checks find somebody left.
    [] [[gnu::noinline]] () {
      QVCharacterEntity::TellPendingStartTexts();
      events::Messenger::Broadcast<int32_t>(QVMacro::CST_BATTLE_TURN_END, QVBattleDataMgr::m_staTurnCount);
    }();
  }
  store->SetWaitingForTurnEnd(false);
}

// Written for every action: the pieces are measured, then copied once into
// a buffer kept from one action to the next, the fixed words as constants.
void LogActionLine(std::string_view name, std::string_view skill, bool allowed,
                   const QVCombatantList* targets) {
  using namespace std::string_view_literals;
  constexpr std::string_view kHead = "PreEnterActiveSkillState "sv;
  constexpr std::string_view kSkill = " skill="sv;
  constexpr std::string_view kAllowed = " allowed=true targets="sv;
  constexpr std::string_view kRefused = " allowed=false targets="sv;
  static std::string line;
  size_t size = kHead.size() + name.size() + kSkill.size() + skill.size() +
                (allowed ? kAllowed.size() : kRefused.size());
  if (targets) {
    for (const QVCharacterEntity* t : *targets) size += (t ? t->m_characterName.size() : 4) + 1;
  } else {
    size += 4;
  }
  if (line.size() < size) line.resize(size);
  char* at = line.data();
  auto put = [&at](std::string_view piece) {
    std::memcpy(at, piece.data(), piece.size());
    at += piece.size();
  };
  put(kHead);
  put(name);
  put(kSkill);
  put(skill);
  if (allowed) {
    put(kAllowed);
  } else {
    put(kRefused);
  }
  if (targets) {
    for (const QVCharacterEntity* t : *targets) {
      if (t) {
        put(t->m_characterName);
      } else {
        put("null"sv);
      }
      *at++ = ' ';
    }
  } else {
    put("none"sv);
  }
  // A trace of every action, not a fault: an info line.
  engine::Debug::Trace(std::string_view(line.data(), size));
}

}  // namespace

void QVCharacterEntity::DoBattleAction() {
  m_stateMachine.ChangeState(StateInstance<QVCharacterEntity_ActiveSkillState>());
  m_battleActionType = static_cast<int32_t>(QVBattleActionType::DO_NOTHING);
}

[[gnu::hot]] void QVCharacterEntity::PreEnterActiveSkillState() {
  auto endWithDelay = [this] { ChangeToIdleStateAfter(kBlockedActionDelay); };
  QVBattleDataMgr* store = QVBattleDataMgr::SharedInstance();
  const int32_t turn = QVBattleDataMgr::m_staTurnCount;
  bool verdict = true;

  SetBattleStateOnEnter(*this, QVEntityBattleState::E_NORMAL_SKILL_ATTACK);
  if (!m_currUseSkillInfo) {
    engine::Debug::LogWarning("PreEnterActiveSkillState: no skill for " + m_characterName);
    return endWithDelay();
  }
  if (IsExistBuffer(BT::Flinch)) {
    Tip(uikit::Localization::Format("BATTLE_TIP_018", MarkupName()), this);
    return endWithDelay();
  }
  const int32_t chosenId = m_currUseSkillInfo->m_id;
  if (chosenId == Sk::BatonPass) {
    // The switch window continues the turn.
    if (store->OpenCharacterChangeWindowByBatonPass(this)) return;
    return endWithDelay();
  }
  if (chosenId == Sk::HealingWish || chosenId == Sk::LunarDance) {
    if (IsExistBuffer(BT::Sleep)) {
      Tip(uikit::Localization::Format("BATTLE_TIP_0010", MarkupName()), this);
      return endWithDelay();
    }
    if (IsExistBuffer(BT::Taunt)) {
      Tip(uikit::Localization::Format("BATTLE_TIP_0023", MarkupName()), this);
      return endWithDelay();
    }
    if (m_playerEntity && store->FindUsableWavePool(m_playerEntity->GetBattleIndex())) {
      m_playerEntity->SetNeedToHealingWish(true, chosenId == Sk::LunarDance);
      SetCurrHp(0, false, true);  // faints; the next creature receives the wish
      return;
    }
    Tip(uikit::Localization::Get("BATTLE_TIP_0030"), nullptr);
    return endWithDelay();
  }
  if (QVCharacteristicMgr::PreAttackCharacteristicProc(m_currUseSkillInfo.get(), this)) return endWithDelay();
  if (!WeatherMgr::CanUseSkillInWeather(*m_currUseSkillInfo, this)) {
    Tip(uikit::Localization::Format("BATTLE_TIP_009", MarkupName(), m_currUseSkillInfo->m_name), nullptr);
    return endWithDelay();
  }
  if (m_eCamp == CampType::E_PLAYER) {
    // Asked of the enemy camp: are the bosses immune to the player's skill?
    // The asks read only the battle's kind and the tables: all are made first.
    const bool immunities[] = {store->IsMythicalPveImmuneSkill(chosenId, CampType::E_ENEMY),
                               store->IsGuildPveImmuneSkill(chosenId, CampType::E_ENEMY),
                               store->IsDailyBossImmuneSkill(chosenId, CampType::E_ENEMY),
                               store->IsGlodExpBossImmuneSkill(chosenId, CampType::E_ENEMY)};
    const bool anyImmune = immunities[0] || immunities[1] || immunities[2] || immunities[3];
    for (bool immune : immunities) {
      if (!anyImmune) break;
      if (!immune) continue;
      const TargetList targets = FindTargetList(m_currUseSkillInfo.get(), false);
      if (targets && !targets->empty() && targets->front()) {
        Tip(uikit::Localization::Format("BATTLE_TIP_0034", targets->front()->MarkupName(),
                                        m_currUseSkillInfo->m_name),
            nullptr);
        return endWithDelay();
      }
      engine::Debug::LogError("PreEnterActiveSkillState: immune skill " + std::to_string(chosenId) +
                              " without a target for " + m_characterName);
    }
  }
  // A thawing skill frees a frozen user: nothing to free without the freeze.
  if (IsExistBuffer(BT::Freeze)) QVBattleDataMgr::RemoveFreezeDebuffByUseSkill(chosenId, this);

  // Every effect is asked; their refusal texts are not shown, so none is made.
  const size_t buffCount = m_buffList.size();
  for (size_t i = 0; i < buffCount && i < m_buffList.size(); ++i) {
    if (m_buffList[i] && !m_buffList[i]->DoBufferActionBeforeSkill(m_currUseSkillInfo.get(), nullptr)) verdict = false;
  }

  // Each needs an effect of its own on the creature.
  if (!m_buffList.empty()) {
    HandleTauntBufferSkill(*m_currUseSkillInfo);
    HandleTormentSkill(*m_currUseSkillInfo);
    HandleEncoreSkill(*m_currUseSkillInfo);
  }

  UsedSkill record;
  record.UseSkillId = m_currUseSkillInfo->m_id;
  record.mClassType = m_currUseSkillInfo->m_classType;
  record.mElementType = m_currUseSkillInfo->m_elementType;
  record.Round = turn;
  // A record an action: room for a battle's worth at once.
  if (m_historySkillList.capacity() == 0) m_historySkillList.reserve(32);
  m_historySkillList.push_back(record);
  const size_t recordIndex = m_historySkillList.size() - 1;

  if (store->m_isUseIonDeluge) HandleIonDelugeEffect(*m_currUseSkillInfo);
  if (verdict) verdict = HandleImprisonBuffSkill(*m_currUseSkillInfo);

  if (m_isInChaos) {
    if (Skill typeless = FindSpecialSkillInfo(Sk::NoPropertySkill)) {
      m_currUseSkillInfo = typeless;
      m_currUseSkillType = typeless->m_classType;
    }
    m_historySkillList.back().IsFaild = true;
  }

  // The list found is mostly the creature's own, filled in place.
  if (const TargetList& found = FindTargetList(m_currUseSkillInfo.get(), false); &found != &m_targetList)
    m_targetList = found;
  if (IsHaveSubstitute()) HideSubstituteAvatar();
  RemoveIfHeld(*this, BT::DestinyBond);
  RemoveIfHeld(*this, BT::Grudge);

  if (m_targetList) {
    if (verdict) {
      // Each asks the skill as it is then: Metronome may have called another.
      auto calls = [this](int32_t id) { return m_currUseSkillInfo && m_currUseSkillInfo->m_id == id; };
      verdict = (!calls(Sk::Metronome) || HandleMetronome(m_currUseSkillInfo.get())) &&
                (!calls(Sk::Assist) || HandleAssistSkill(m_currUseSkillInfo.get()));
      PreHandleSpeSkill(m_currUseSkillInfo.get(), verdict);
    }
    const QVSkillInfo& skill = *m_currUseSkillInfo;
    const int32_t ability = GetCharacteristicId();
    auto chance = [ability] { return QVCharacteristicMgr::GetCharacteristicSpeArg(ability, 0); };
    if (ability == Ch::IntensifyMetal && skill.m_elementType == kElementSteel) {
      const bool first = QVGameUtils::ProbabilityHappend(chance());
      const bool second = QVGameUtils::ProbabilityHappend(chance());
      if (first || second) Tip(uikit::Localization::Format("BATTLE_DLG_291_NEW", MarkupName()), nullptr);
      if (first) AddStage(this, BT::IncreasePhysicalDefLv, this, 1.0f);
      if (second) AddStage(this, BT::IncreaseSpecialDefLv, this, 1.0f);
    } else if (ability == Ch::LavaPower) {
      if (QVGameUtils::ProbabilityHappend(chance())) {
        Tip(uikit::Localization::Format("BATTLE_DLG_292_NEW", MarkupName()), nullptr);
        if (!m_targetList->empty() && m_targetList->front()) AddStage(m_targetList->front(), BT::Burn, this, 0);
      }
    } else if (ability == Ch::LightningPower && skill.m_elementType == kElementElectric) {
      Tip(uikit::Localization::Format("BATTLE_DLG_1040_NEW", MarkupName()), nullptr);
      AddStage(this, BT::IncreasePhysicalAtkLv, this, 1.0f);
      AddStage(this, BT::IncreaseSpecialAtkLv, this, 1.0f);
    }

    if (!m_targetList->empty() && m_targetList->front()) {
      QVCharacterEntity* target = m_targetList->front();
      QVFieldBufferMgr* field = QVFieldBufferMgr::Instance();
      if (field->GetFieldBuffer(target, BT::QuickGuard)) {
        if (m_playerEntity && m_playerEntity->GetCurrUseSkillPriority() >= 1) verdict = false;
      } else if (field->GetFieldBuffer(target, BT::CraftyShield)) {
        if (skill.m_classType == kClassStatus && skill.m_id != Sk::PerishSong) verdict = false;
      }
      const bool contact = skill.HasMode(QVSkillInfo::MoveMode::E_MEELEE_ATK);
      if (target->IsExistBuffer(BT::Protect) && contact && target->m_isUseKingShield)
        AddStage(this, BT::DecreasePhysicalAtkLv, this, -2.0f);
      if (target->IsExistBuffer(BT::Protect) && contact && target->m_isUseSpikyShield)
        AddCurrHp(-static_cast<int64_t>(static_cast<double>(GetDefaultHp()) * 0.125), true, true, true);
      if (IsExistBuffer(BT::Powder) && skill.m_elementType == kElementFire) {
        AddCurrHp(-static_cast<int64_t>(static_cast<double>(GetDefaultHp()) * 0.25), true, true, true);
        verdict = false;
        RemoveBuffer(BT::Powder);
        m_currUseSkillInfo->ConsumePP(this, *m_targetList);
      }
    }
  }

  // Gravity alone fails a skill here.
  if (verdict && QVFieldBufferMgr::Instance()->IsExistBuffer(QVFieldBufferMgr::QVFieldBuffer_Gravity))
    verdict = QVGameEntityUtils::IsUseSkillFailInGravity(m_currUseSkillInfo.get());

  // Info lines are dropped when off: the line is only made for a log that keeps it.
  if (engine::Debug::TraceEnabled())
    LogActionLine(m_characterName, m_currUseSkillInfo->m_name, verdict, m_targetList ? &*m_targetList : nullptr);

  if (verdict && m_targetList) {
    ActiveSkillStateEnter();
    return;
  }
  const Skill skill = m_currUseSkillInfo;
  if (skill->m_id == Sk::Rototiller || skill->m_id == Sk::FlowerShield)
    skill->ConsumePP(this, m_targetList ? *m_targetList : EntityList{});
  QVGameUtils::ShowBattleTipsMade(
      [&] { return uikit::Localization::Format("BATTLE_TIP_009", MarkupName(), skill->m_name); }, this);
  if (IsHaveSubstitute()) ShowSubstituteAvatar();
  CantAttackRemoveBuffer();
  if (recordIndex < m_historySkillList.size()) m_historySkillList[recordIndex].IsFaild = true;
  skill->Owner(this);
  skill->HandleContinusSkillFaild();
  endWithDelay();
}

void QVCharacterEntity::CantAttackRemoveBuffer() {
  for (int32_t type : {BT::Dive, BT::EnergyCharge, BT::Fly, BT::Dig, BT::ShadowForce}) RemoveIfHeld(*this, type);
  if (const QVCharacterBuffer* bide = FindBuffer(BT::Bide); bide && bide->m_oldTurn + 1 != QVBattleDataMgr::m_staTurnCount)
    RemoveBuffer(BT::Bide);
}

void QVCharacterEntity::HandleTauntBufferSkill(const QVSkillInfo& skill) {
  if (!IsExistBuffer(BT::Taunt) || skill.m_classType != kClassStatus) return;
  if (Skill struggle = FindSpecialSkillInfo(Sk::Struggle)) {
    m_currUseSkillInfo = struggle;
  } else {
    engine::Debug::LogError("HandleTauntBufferSkill: no Struggle for " + m_characterName);
  }
}

void QVCharacterEntity::HandleTormentSkill(const QVSkillInfo& skill) {
  // This action's own record comes later: two records mean two earlier actions.
  if (!IsExistBuffer(BT::Torment) || m_historySkillList.size() < 2) return;
  if (skill.m_id != m_historySkillList.back().UseSkillId) return;
  if (Skill struggle = FindSpecialSkillInfo(Sk::Struggle)) {
    m_currUseSkillInfo = struggle;
  } else {
    engine::Debug::LogError("HandleTormentSkill: no Struggle for " + m_characterName);
  }
}

void QVCharacterEntity::HandleEncoreSkill(const QVSkillInfo& skill) {
  const QVCharacterBuffer* encore = FindBuffer(BT::Encore);
  if (!encore || QVEncoreBuffer::SkillIdOf(encore) == skill.m_id) return;
  if (Skill struggle = FindSpecialSkillInfo(Sk::Struggle)) {
    m_currUseSkillInfo = struggle;
  } else {
    engine::Debug::LogError("HandleEncoreSkill: no Struggle for " + m_characterName);
  }
}

bool QVCharacterEntity::HandleImprisonBuffSkill(const QVSkillInfo& skill) const {
  if (!QVBuffList::MayBeHeld(BT::Imprison)) return true;
  return !QVBattleDataMgr::SharedInstance()->AnyFightingEnemy(
      GetBattleIndex(), true, [&skill](const QVCharacterEntity* enemy) {
        if (!enemy->IsExistBuffer(BT::Imprison)) return false;
        const auto& known = enemy->m_activeSkillInfoList;
        return std::any_of(known.begin(), known.end(), SkillIdMatch{skill.m_id});
      });
}

void QVCharacterEntity::HandleIonDelugeEffect(const QVSkillInfo& skill) {
  if (!QVBattleDataMgr::SharedInstance()->m_isUseIonDeluge || skill.m_elementType != kElementNormal) return;
  if (!m_currUseSkillInfo) return;
  // The record is the creature's own skill: the change lasts for this action only.
  m_currUseSkillInfo->m_elementType = kElementElectric;
  m_ionDelugeSkill = m_currUseSkillInfo;
}

[[gnu::hot]] void QVCharacterEntity::ActiveSkillStateEnter() {
  // Mostly set already by the pre-checks; setting it again would only ask
  // StateMachineChanged the same (each of its inputs asks it when it changes).
  if (m_battleState != QVEntityBattleState::E_NORMAL_SKILL_ATTACK)
    SetBattleState(QVEntityBattleState::E_NORMAL_SKILL_ATTACK);
  const int32_t skillId = m_currUseSkillInfo ? m_currUseSkillInfo->m_id : 0;
  const size_t buffCount = m_buffList.size();
  for (size_t i = 0; i < buffCount && i < m_buffList.size(); ++i)
    if (m_buffList[i]) m_buffList[i]->DoBufferActionSkilling(skillId);
  QVGameUtils::ShowBattleTipsMade(
      [this] {
        if (m_isInChaos) return uikit::Localization::Format("BATTLE_DLG_10021", MarkupName());
        return uikit::Localization::Format("BATTLE_DLG_003", MarkupName(),
                                           m_currUseSkillInfo ? m_currUseSkillInfo->m_name : std::string());
      },
      this);
}

[[gnu::hot]] void QVCharacterEntity::ActiveSkillStateExit() {
  QVBattleDataMgr* store = QVBattleDataMgr::SharedInstance();
  if (const Skill& skill = m_currUseSkillInfo) {
    QVCharacterEntity* firstTarget =
        m_targetList && !m_targetList->empty() ? m_targetList->front() : nullptr;
    if (skill->m_id == Sk::FoulPlay) {
      m_currPhysicalDamage = m_defaultPhysicalDamage;
    } else if (skill->m_id == Sk::Quash) {
      if (firstTarget) MoveInAttackQueue(firstTarget->GetPlayerEntity(), false);
    } else if (skill->m_id == Sk::AfterYou) {
      if (store->m_isUseAfterYouCount == 1 && m_targetList) {
        if (firstTarget && firstTarget->m_currUseSkillInfo) {
          MoveInAttackQueue(firstTarget->GetPlayerEntity(), true);
        } else if (firstTarget) {
          Tip(uikit::Localization::Get("BATTLE_DLG_041"), nullptr);
        }
      } else if (store->m_isUseAfterYouCount != 1) {
        Tip(uikit::Localization::Get("BATTLE_DLG_041"), nullptr);
      }
    }
  }
  if (m_ionDelugeSkill) {
    m_ionDelugeSkill->m_elementType = kElementNormal;
    m_ionDelugeSkill.reset();
  }
  store->RemoveAttackerQueueByEntity(m_playerEntity);
  if (IsHaveSubstitute()) {
    if (m_substituteHp < 1) {
      CheckAndResetSubstitute();
    } else {
      ShowSubstituteAvatar();
    }
  }
  ResetEmoji();
  const QVInstanceType kind = store->GetCurrInstanceType();
  if (IsTeamLockstepKind(kind)) {
    if (GetCurrHp() >= 1) ResetAvatarRotation();
    if (kind == QVInstanceType::E_PVP_MULTY) {
      ResetTeamPvpEffRootRotation();
    } else {
      ResetEffectRootRotation();
    }
  }
  if (store->IsRealPvp())
    if (QVBattleEntityManager* manager = QVBattleEntityManager::GetInstance()) manager->StopRealPvpWaveEndRoutine();
  store->SetWaitingForTurnEnd(true);
  EnsureTimerMgr();
  // A timer of its own: the item's turn-skip timer must not replace it, nor it that one.
  QVTimerMgr::StartTimer(QVTimerID::E_CHECK_IF_TURN_END, kTurnEndCheckDelay, AnnounceTurnEndIfNobodyIsLeft);
}

void QVCharacterEntity::CheckIfTurnEnd() { AnnounceTurnEndIfNobodyIsLeft(); }

void QVCharacterEntity::NormalSkillStateExit() { QVBattleDataMgr::SharedInstance()->RemoveAttackerQueueByEntity(this); }

// ---- the substitute doll's model ----

void QVCharacterEntity::ShowSubstituteAvatar() {
  engine::GameObject* doll = m_SubstituteAvatar.Get();
  if (!doll || m_avatar.Get() == doll) return;
  Hide(true);
  m_avatar = doll;
  InitCom(true);
  doll->SetActive(true);
}

void QVCharacterEntity::HideSubstituteAvatar() {
  if (m_avatar.Get() == m_RealAvatar.Get()) return;
  ShowOwnOrTransformModel();
  if (engine::GameObject* doll = m_SubstituteAvatar.Get()) doll->SetActive(false);
  PlayAnimation("idle", 0.2f, true);
}

void QVCharacterEntity::CheckAndResetSubstitute() {
  if (!IsHaveSubstitute() || m_substituteHp >= 1) return;
  RemoveBuffer(BT::Substitute);
  RecoverSubstituteAvatar();
}
