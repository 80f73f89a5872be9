#include "client/battle/flow/qv_character_entity.h"
#include "client/battle/flow/qv_character_entity_states.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "client/battle/state/qv_battle_creature_source.h"
#include "client/battle/state/qv_battle_data_mgr.h"
#include "client/battle/state/qv_battle_player_entity.h"
#include "client/battle/state/qv_character_buffer.h"
#include "client/battle/flow/qv_characteristic_mgr.h"
#include "client/battle/state/qv_skill_info.h"
#include "client/battle/state/qv_vx_element.h"
#include "client/battle/rules/qv_characteristic_ids.h"
#include "client/core/qv_macro.h"
#include "platform/engine/log.h"
#include "platform/engine/scheduler.h"
#include "platform/events/messenger.h"
#include "platform/uikit/localization.h"
#include "platform/uikit/markup.h"

using Ch = QVCharacteristicIds;

namespace {

constexpr int32_t kElementGrass = 11;
constexpr int32_t kElementGround = 4;
constexpr int32_t kElementRock = 5;
constexpr int32_t kElementSteel = 8;
constexpr int32_t kElementIce = 14;

constexpr int32_t kSkillLeechSeed = 400100034;
constexpr int32_t kSkillBide = 400100131;
constexpr int32_t kClassStatus = 3;

// Abilities a mold-breaker attacker does not see.
constexpr std::array<int32_t, 21> kMoldBreakerIgnored = {
    400500003, 400500007, 400500045, 400500066, 400500068, 400500072, 400500075,
    400500076, 400500077, 400500126, 400500134, 400500135, 400500136, 400500142,
    400500147, 400500156, 400500165, 400500166, 400500169, 400500171, 400500175,
};

int32_t Clamp(int32_t v, int32_t lo, int32_t hi) { return std::min(std::max(v, lo), hi); }

}  // namespace

QVCharacterEntity::QVCharacterEntity() {
  m_activeSkillInfoList.reserve(4);
  m_stateMachine.SetGlobalState(StateInstance<QVCharacterEntity_GlobalState>());
}

// A combatant freed without its OnDestroy (an engine reset) leaves the list too.
QVCharacterEntity::~QVCharacterEntity() { std::erase(LiveCombatants(), this); }

int32_t QVCharacterEntity::GetBattleIndex() const { return m_playerEntity ? m_playerEntity->GetBattleIndex() : 0; }

// ---- hit points ----

void QVCharacterEntity::SetCurrHp(int64_t hp) {
  m_currHp = static_cast<double>(hp) + kHpEpsilon;
  int64_t full = GetDefaultHp();
  m_hpLeftPercent = full > 0 ? static_cast<float>(static_cast<double>(hp) / static_cast<double>(full)) : 0.0f;
}

float QVCharacterEntity::HpPercent() const {
  int64_t full = GetDefaultHp();
  if (full == 0) return 0;
  return static_cast<float>(GetCurrHp()) / static_cast<float>(full);
}

float QVCharacterEntity::GetHpLeftPercent() const {
  int64_t full = GetDefaultHp();
  if (full == 0) return 0;
  return static_cast<float>(static_cast<double>(GetCurrHp()) / static_cast<double>(full));
}

bool QVCharacterEntity::IsIdle() const {
  return m_battleState == QVEntityBattleState::E_PREPARE_TO_ATTACK || m_battleState == QVEntityBattleState::E_IDLE;
}

// ---- elements ----

void QVCharacterEntity::ChangeElementSlot(ElementType& slot, int32_t slotNumber, ElementType e, ElementType lowest) {
  if (e < lowest || e > 100) return;
  slot = e;
  events::Messenger::Broadcast<int32_t, int32_t, QVCharacterEntity*>(QVMacro::BATTLE_CHANGE_TYPE, slotNumber, e,
                                                                     this);
}

void QVCharacterEntity::ChangeElement1(ElementType e) { ChangeElementSlot(m_element1, 1, e, 0); }
void QVCharacterEntity::ChangeElement2(ElementType e) { ChangeElementSlot(m_element2, 2, e, -1); }
void QVCharacterEntity::ChangeElement3(ElementType e) { ChangeElementSlot(m_element3, 3, e, -1); }

void QVCharacterEntity::ResetElement() {
  m_element1 = m_defaultElement1;
  m_element2 = m_defaultElement2;
  m_element3 = kNoElement;
}

bool QVCharacterEntity::IsContainElementType(ElementType type) const {
  if (type == kNoElement) return false;
  return m_element1 == type || m_element2 == type || m_element3 == type;
}

bool QVCharacterEntity::HasElement(int32_t element) const {
  return m_element1 == element || m_element2 == element || m_element3 == element;
}

bool QVCharacterEntity::IsGroundType() const { return IsContainElementType(kElementGround); }
bool QVCharacterEntity::IsRockType() const { return IsContainElementType(kElementRock); }
bool QVCharacterEntity::IsSteelType() const { return IsContainElementType(kElementSteel); }
bool QVCharacterEntity::IsIceType() const { return IsContainElementType(kElementIce); }

bool QVCharacterEntity::IsExistSameElementType(const QVCharacterEntity* other) const {
  if (!other) return false;
  for (ElementType e : {other->m_element1, other->m_element2, other->m_element3}) {
    if (e != kNoElement && IsContainElementType(e)) return true;
  }
  return false;
}

bool QVCharacterEntity::SkillNoEffectByType(int32_t skillId) const {
  switch (skillId) {
    case 400100034:  // LeechSeed
    case 400100036:  // PoisonPowder
    case 400100037:  // SleepPowder
    case 400100050:  // StunSpore
    case 400100158:  // Spore
      return IsContainElementType(kElementGrass);
    case 400100004:  // ThunderWave
      return IsContainElementType(kElementGround);
    default:
      return false;
  }
}

bool QVCharacterEntity::SkillNoEffectByType(const QVSkillInfo& skill) const { return SkillNoEffectByType(skill.m_id); }

bool QVCharacterEntity::BuffAvoidAttack(const QVSkillInfo* skill) const {
  if (!skill || !QVVXElementCntx::IsChartElement(skill->m_elementType)) return false;
  return IsExistBuffer(QVCharacterBuffer::FATE_FIGHT_AVOID_NORMAL_ATTACK + skill->m_elementType);
}

bool QVCharacterEntity::SkillsNoEffectByRepeat(const QVSkillInfo* skill, std::string& text) const {
  if (!skill || skill->m_id != kSkillLeechSeed || !IsExistBuffer(QVCharacterBuffer::LeechSeed)) return false;
  text = uikit::Localization::Get("BATTLE_DLG_041");
  return true;
}

bool QVCharacterEntity::SkillIgoreType(const QVSkillInfo* skill) {
  return skill && (skill->m_id == kSkillBide || skill->m_classType == kClassStatus);
}

// ---- skills ----

void QVCharacterEntity::SetCurrUseSkillInfo(Skill info) {
  if (info) m_currUseSkillType = info->m_classType;
  m_currUseSkillInfo = std::move(info);
}

bool QVCharacterEntity::IsCurZSkill(int32_t skillId) const { return m_zSkillInfo && m_zSkillInfo->m_id == skillId; }

bool QVCharacterEntity::IsInUsedSkillList(int32_t skillId) const {
  return std::any_of(m_historySkillList.begin(), m_historySkillList.end(),
                     [&](const UsedSkill& u) { return u.UseSkillId == skillId; });
}

bool QVCharacterEntity::IsInSilence() const { return IsExistBuffer(QVCharacterBuffer::E_IN_SILENCE); }

// ---- abilities ----

int32_t QVCharacterEntity::CharacteristicIdFor(const QVCharacterEntity* attacker) const {
  if (IsExistBuffer(QVCharacterBuffer::GastroAcid)) return 0;
  const int32_t id = m_currCharacteristicId.Get();
  if (!attacker) return id;
  if (QVCharacteristicMgr::IsUserExistMoldBreakerType(attacker)) {
    bool ignored = std::find(kMoldBreakerIgnored.begin(), kMoldBreakerIgnored.end(), id) !=
                   kMoldBreakerIgnored.end();
    return ignored ? 0 : id;
  }
  if (attacker->GetCharacteristicId() == Ch::ThousandMegaThunder) return 0;
  return id;
}

float QVCharacterEntity::GetWeight(const QVCharacterEntity* attacker) const {
  int32_t ability = GetCharacteristicId(attacker);
  if (ability == Ch::HeavyMetal) return m_weight * 2;
  if (ability == Ch::LightMetal) return m_weight * 0.5f;
  return m_weight;
}

int32_t QVCharacterEntity::FindMaxAbility() const {
  const QVBattleCreatureSource& source = QVBattleCreatureSource::Current();
  std::optional<QVBattleAbilityStats> ability =
      m_oldCardInfo ? source.GetCharacterAbility(*m_oldCardInfo, &m_localCharacter) : std::nullopt;
  if (!ability) return 0;
  const std::array<int32_t, 4> firstFour = {ability->m_physicalDmg, ability->m_physicalDef, ability->m_magicalDmg,
                                            ability->m_magicalDef};
  int32_t best = 0;
  for (int32_t i = 1; i < 4; ++i) {
    if (firstFour[i] > firstFour[best]) best = i;
  }
  if (ability->m_speed > firstFour[best]) return 5;
  return best + 1;
}

// ---- stat stages ----

void QVCharacterEntity::AnnounceStageChange(AbilityLevelType type, int32_t change) {
  events::Messenger::Broadcast<AbilityLevelType, int32_t, QVCharacterEntity*>(
      QVMacro::E_CHARACTER_ABILITY_LEVEL_CHANGE, type, change, this);
}

void QVCharacterEntity::AttackLevel(int32_t level) {
  AnnounceStageChange(AbilityLevelType::E_Ability_Atk, level - m_attackLevelValue);
  m_attackLevelValue = Clamp(level, -6, 6);
}
void QVCharacterEntity::SpecAttackLevel(int32_t level) {
  AnnounceStageChange(AbilityLevelType::E_Ability_SpeAtk, level - m_speAttackLevelValue);
  m_speAttackLevelValue = Clamp(level, -6, 6);
}
void QVCharacterEntity::DefenseLevel(int32_t level) {
  AnnounceStageChange(AbilityLevelType::E_Ability_Def, level - m_defenseLevelValue);
  m_defenseLevelValue = Clamp(level, -6, 6);
}
void QVCharacterEntity::SpecDefenseLevel(int32_t level) {
  AnnounceStageChange(AbilityLevelType::E_Ability_SpeDef, level - m_speDefenseLevelValue);
  m_speDefenseLevelValue = Clamp(level, -6, 6);
}
void QVCharacterEntity::SpeedLevel(int32_t level) {
  AnnounceStageChange(AbilityLevelType::E_Ability_Speed, level - m_speedLevelValue);
  m_speedLevelValue = Clamp(level, -6, 6);
  if (engine::Debug::TraceEnabled())
    engine::Debug::Trace("frame=" + std::to_string(engine::Time::frameCount()) + " SpeedLevel=" +
                       std::to_string(m_speedLevelValue) + " name=" + m_characterName +
                       " player=" + (m_playerEntity ? m_playerEntity->m_playerName : std::string()));
}

int32_t QVCharacterEntity::SpeedLevel() const {
  int32_t level = m_speedLevelValue;
  if (GetCharacteristicId() == Ch::IceCurtain) level += 1;
  if (QVBattleDataMgr::SharedInstance()->IsCurrOpponentExistCharacteristic(Ch::RockLock, GetBattleIndex()))
    level -= 1;
  return level;
}

void QVCharacterEntity::AccuracyLevelValue(int32_t level) { m_accuracyLevelValue = Clamp(level, -6, 6); }
void QVCharacterEntity::EvasionLevelValue(int32_t level) { m_evasionLevelValue = Clamp(level, -6, 6); }
void QVCharacterEntity::VitalLevel(int32_t level) { m_vitalLevelValue = Clamp(level, 0, 3); }

void QVCharacterEntity::ResetAbility() {
  m_accuracyLevelValue = 0;
  m_evasionLevelValue = 0;
  m_attackLevelValue = 0;
  m_defenseLevelValue = 0;
  m_speAttackLevelValue = 0;
  m_speDefenseLevelValue = 0;
  m_speedLevelValue = 0;
}

void QVCharacterEntity::ResetAblityLv() {
  AttackLevel(0);
  DefenseLevel(0);
  SpecAttackLevel(0);
  SpecDefenseLevel(0);
  SpeedLevel(0);
  AccuracyLevelValue(0);
  EvasionLevelValue(0);
  VitalLevel(0);
  m_stockpileCount = 0;
}

// ---- small accessors ----

void QVCharacterEntity::PlayAnimation(std::string_view name, float crossFadeTime, bool loop) {
  QVModelUtils::PlayAnimation(m_animation.Get(), name, crossFadeTime, loop, 1);
}

bool QVCharacterEntity::AnimationIsPlaying(std::string_view name) const {
  const QVAnimation* animation = m_animation.Get();
  return animation && animation->IsPlaying(name);
}

int32_t QVCharacterEntity::GetBulletSpeed() const {
  switch (m_standPos) {
    case 1: return 18;
    case 2: return 16;
    case 3: return 28;
    case 4: return 22;
    case 5: return 32;
    default: return 40;
  }
}

int32_t QVCharacterEntity::GetRunningSpeed(engine::Vector3 src, engine::Vector3 dest) {
  engine::Vector3 d = dest - src;
  float distance = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
  if (distance > 4 && distance < 6) return 14;
  if (distance > 6 && distance < 10) return 16;
  if (distance > 10 && distance < 15) return 20;
  if (distance > 15) return 24;
  return 12;
}

engine::Vector3 QVCharacterEntity::GetFloatingTextPos() const {
  return gameObject() ? gameObject()->transform().localPosition + engine::Vector3{0, 2.2f, -2} : engine::Vector3{};
}

engine::Vector3 QVCharacterEntity::GetHitPoint() const {
  engine::Vector3 local = gameObject() ? gameObject()->transform().localPosition : engine::Vector3{};
  return local + engine::Vector3{0, m_height * 0.5f + 0.2f, 0};
}

std::string QVCharacterEntity::MarkupName() const { return uikit::EscapeMarkup(m_characterName); }
