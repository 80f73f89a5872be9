/*
 * Answers questions about one combatant in a battle and changes its stored state: hit points,
 * three element slots, ability, stat stages and status effects. Queries read the record's fields
 * live, and several pass through GetCharacteristicId, so an ability that is voided or hidden from
 * an attacker also changes weight, speed stage and ground contact. Element and main stage setters
 * broadcast their change with the combatant attached, while the plain resets stay silent. Two
 * lists are shared by all combatants, the names used in the current battle line and the live
 * combatants, and neither is locked.
 */
#include "client/battle/state/qv_combatant_state.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "client/battle/state/qv_battle_creature_source.h"
#include "client/battle/state/qv_battle_data_mgr.h"
#include "client/battle/state/qv_battle_player_entity.h"
#include "client/battle/state/qv_character_buffer.h"
#include "client/battle/state/qv_characteristic_queries.h"
#include "client/battle/state/qv_field_buffer_mgr.h"
#include "client/battle/state/qv_skill_info.h"
#include "client/battle/state/qv_vx_element.h"
#include "client/battle/rules/qv_characteristic_ids.h"
#include "client/core/qv_macro.h"
#include "platform/engine/log.h"
#include "platform/engine/scheduler.h"
#include "platform/events/messenger.h"
#include "platform/uikit/localization.h"
#include "platform/uikit/markup.h"

using BT = QVCharacterBuffer;
using Ch = QVCharacteristicIds;

namespace {

constexpr int32_t kElementGrass = 11;
constexpr int32_t kElementGround = 4;
constexpr int32_t kElementRock = 5;
constexpr int32_t kElementSteel = 8;
constexpr int32_t kElementIce = 14;
constexpr int32_t kElementFlying = 2;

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

// Without a player entity the index is 0, and SpeedLevel and IsInGround pass that 0 on to their
// opponent and field lookups.
int32_t QVCombatantState::GetBattleIndex() const { return m_playerEntity ? m_playerEntity->GetBattleIndex() : 0; }

// ---- hit points ----

void QVCombatantState::SetCurrHp(int64_t hp) {
  // The small addition keeps the truncating getters on the intended whole number: 120 is stored
  // just above 120 and reads back as 120.
  m_currHp = static_cast<double>(hp) + kHpEpsilon;
  int64_t full = GetDefaultHp();
  // Worked out from the whole hp, not the padded field. It divides by the full HP already stored,
  // which is why SetDefaultHp sets that field before it calls here.
  m_hpLeftPercent = full > 0 ? static_cast<float>(static_cast<double>(hp) / static_cast<double>(full)) : 0.0f;
}

// Recomputed on each call, so it follows a full HP changed by UpdateDefaultHp, which the stored
// m_hpLeftPercent does not until the next SetCurrHp.
float QVCombatantState::HpPercent() const {
  int64_t full = GetDefaultHp();
  if (full == 0) return 0;
  return static_cast<float>(GetCurrHp()) / static_cast<float>(full);
}

float QVCombatantState::GetHpLeftPercent() const {
  int64_t full = GetDefaultHp();
  if (full == 0) return 0;
  // Divides in double and narrows last, while HpPercent converts both operands to float first.
  // Floats hold whole numbers exactly only up to 16,777,216, so the two may differ slightly for
  // larger HP.
  return static_cast<float>(static_cast<double>(GetCurrHp()) / static_cast<double>(full));
}

bool QVCombatantState::IsIdle() const {
  return m_battleState == QVEntityBattleState::E_PREPARE_TO_ATTACK || m_battleState == QVEntityBattleState::E_IDLE;
}

// ---- elements ----

void QVCombatantState::ChangeElementSlot(ElementType& slot, int32_t slotNumber, ElementType e, ElementType lowest) {
  // An element out of range is dropped without news. With these limits ChangeElement1(-1) does
  // nothing, but ChangeElement2(-1) stores -1 and announces it.
  if (e < lowest || e > 100) return;
  // Stored before the broadcast, so a listener that reads the slot finds the new element. Setting
  // the element already held is still announced.
  slot = e;
  events::Messenger::Broadcast<int32_t, int32_t, QVCharacterEntity*>(QVMacro::BATTLE_CHANGE_TYPE, slotNumber, e,
                                                                     m_self);
}

void QVCombatantState::ChangeElement1(ElementType e) { ChangeElementSlot(m_element1, 1, e, 0); }
void QVCombatantState::ChangeElement2(ElementType e) { ChangeElementSlot(m_element2, 2, e, -1); }
void QVCombatantState::ChangeElement3(ElementType e) { ChangeElementSlot(m_element3, 3, e, -1); }

// Sends no BATTLE_CHANGE_TYPE. The third slot has no default of its own and is simply emptied.
void QVCombatantState::ResetElement() {
  m_element1 = m_defaultElement1;
  m_element2 = m_defaultElement2;
  m_element3 = kNoElement;
}

bool QVCombatantState::IsContainElementType(ElementType type) const {
  // Without this test an empty slot would match a query for no element.
  if (type == kNoElement) return false;
  return m_element1 == type || m_element2 == type || m_element3 == type;
}

// Unlike IsContainElementType, this compares plainly, so asking for kNoElement is true as soon as
// one slot is empty.
bool QVCombatantState::HasElement(int32_t element) const {
  return m_element1 == element || m_element2 == element || m_element3 == element;
}

bool QVCombatantState::IsGroundType() const { return IsContainElementType(kElementGround); }
bool QVCombatantState::IsRockType() const { return IsContainElementType(kElementRock); }
bool QVCombatantState::IsSteelType() const { return IsContainElementType(kElementSteel); }
bool QVCombatantState::IsIceType() const { return IsContainElementType(kElementIce); }

bool QVCombatantState::IsExistSameElementType(const QVCombatantState* other) const {
  if (!other) return false;
  for (ElementType e : {other->m_element1, other->m_element2, other->m_element3}) {
    if (e != kNoElement && IsContainElementType(e)) return true;
  }
  return false;
}

// Reads the current slots, not the default ones, so a change of element during battle also changes
// which skills do nothing.
bool QVCombatantState::SkillNoEffectByType(int32_t skillId) const {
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

bool QVCombatantState::SkillNoEffectByType(const QVSkillInfo& skill) const { return SkillNoEffectByType(skill.m_id); }

bool QVCombatantState::BuffAvoidAttack(const QVSkillInfo* skill) const {
  if (!skill || !QVVXElementCntx::IsChartElement(skill->m_elementType)) return false;
  // The effect type is the base value plus the element number, so element 11 looks for base + 11.
  // The enum must keep these effects consecutive and in element order. The chart check above keeps
  // other elements from landing on an unrelated type.
  return IsExistBuffer(QVCharacterBuffer::FATE_FIGHT_AVOID_NORMAL_ATTACK + skill->m_elementType);
}

bool QVCombatantState::SkillsNoEffectByRepeat(const QVSkillInfo* skill, std::string& text) const {
  // text is written only when the answer is true; on false the caller's string stays as it was.
  if (!skill || skill->m_id != kSkillLeechSeed || !IsExistBuffer(QVCharacterBuffer::LeechSeed)) return false;
  text = uikit::Localization::Get("BATTLE_DLG_041");
  return true;
}

bool QVCombatantState::SkillIgoreType(const QVSkillInfo* skill) {
  return skill && (skill->m_id == kSkillBide || skill->m_classType == kClassStatus);
}

// ---- skills ----

void QVCombatantState::SetCurrUseSkillInfo(Skill info) {
  // Read before the move below, which may leave info empty. A null info clears the skill but keeps
  // the type of the last one used.
  if (info) m_currUseSkillType = info->m_classType;
  m_currUseSkillInfo = std::move(info);
}

bool QVCombatantState::IsCurZSkill(int32_t skillId) const { return m_zSkillInfo && m_zSkillInfo->m_id == skillId; }

bool QVCombatantState::IsInUsedSkillList(int32_t skillId) const {
  return std::any_of(m_historySkillList.begin(), m_historySkillList.end(),
                     [&](const UsedSkill& u) { return u.UseSkillId == skillId; });
}

bool QVCombatantState::IsInSilence() const { return IsExistBuffer(QVCharacterBuffer::E_IN_SILENCE); }

// ---- abilities ----

int32_t QVCombatantState::CharacteristicIdFor(const QVCombatantState* attacker) const {
  // Comes first because this effect voids the ability for everyone, including a query without an
  // attacker.
  if (IsExistBuffer(QVCharacterBuffer::GastroAcid)) return 0;
  const int32_t id = m_currCharacteristicId.Get();
  if (!attacker) return id;
  // This branch returns in both cases, so for such an attacker only the abilities in the list are
  // hidden and the test further down is not reached.
  if (QVCharacteristicQueries::IsUserExistMoldBreakerType(attacker)) {
    bool ignored = std::find(kMoldBreakerIgnored.begin(), kMoldBreakerIgnored.end(), id) !=
                   kMoldBreakerIgnored.end();
    return ignored ? 0 : id;
  }
  // Hides every ability from this attacker. The attacker's own ability is asked without an
  // argument, so the nested call stops at the null check above and cannot recurse further.
  if (attacker->GetCharacteristicId() == Ch::ThousandMegaThunder) return 0;
  return id;
}

// Uses the ability as the attacker sees it: a stored weight of 60 becomes 120 or 30, but stays 60
// when the ability is hidden from that attacker.
float QVCombatantState::GetWeight(const QVCombatantState* attacker) const {
  int32_t ability = GetCharacteristicId(attacker);
  if (ability == Ch::HeavyMetal) return m_weight * 2;
  if (ability == Ch::LightMetal) return m_weight * 0.5f;
  return m_weight;
}

int32_t QVCombatantState::FindMaxAbility() const {
  const QVBattleCreatureSource& source = QVBattleCreatureSource::Current();
  // Computed afresh from m_oldCardInfo, so stages and current statistics play no part. Without
  // that card there is nothing to compute and the result is 0.
  std::optional<QVBattleAbilityStats> ability =
      m_oldCardInfo ? source.GetCharacterAbility(*m_oldCardInfo, &m_localCharacter) : std::nullopt;
  if (!ability) return 0;
  // The order here fixes the returned codes 1 to 4, since the result is the index plus one.
  const std::array<int32_t, 4> firstFour = {ability->m_physicalDmg, ability->m_physicalDef, ability->m_magicalDmg,
                                            ability->m_magicalDef};
  int32_t best = 0;
  for (int32_t i = 1; i < 4; ++i) {
    if (firstFour[i] > firstFour[best]) best = i;
  }
  // Ties go to the earlier statistic, and speed must be strictly higher to win. With 100, 120,
  // 120, 90 and speed 120, best stays at index 1 and the result is 2.
  if (ability->m_speed > firstFour[best]) return 5;
  return best + 1;
}

// ---- stat stages ----

void QVCombatantState::AnnounceStageChange(AbilityLevelType type, int32_t change) {
  events::Messenger::Broadcast<AbilityLevelType, int32_t, QVCharacterEntity*>(
      QVMacro::E_CHARACTER_ABILITY_LEVEL_CHANGE, type, change, m_self);
}

void QVCombatantState::AttackLevel(int32_t level) {
  // The difference needs the old level, so it is announced before the store. It is taken from the
  // wanted level before clamping: from 5, a request for 8 announces 3 and stores 6. The other four
  // announcing setters work the same way.
  AnnounceStageChange(AbilityLevelType::E_Ability_Atk, level - m_attackLevelValue);
  m_attackLevelValue = Clamp(level, -6, 6);
}
void QVCombatantState::SpecAttackLevel(int32_t level) {
  AnnounceStageChange(AbilityLevelType::E_Ability_SpeAtk, level - m_speAttackLevelValue);
  m_speAttackLevelValue = Clamp(level, -6, 6);
}
void QVCombatantState::DefenseLevel(int32_t level) {
  AnnounceStageChange(AbilityLevelType::E_Ability_Def, level - m_defenseLevelValue);
  m_defenseLevelValue = Clamp(level, -6, 6);
}
void QVCombatantState::SpecDefenseLevel(int32_t level) {
  AnnounceStageChange(AbilityLevelType::E_Ability_SpeDef, level - m_speDefenseLevelValue);
  m_speDefenseLevelValue = Clamp(level, -6, 6);
}
void QVCombatantState::SpeedLevel(int32_t level) {
  // Compares with the stored field, not the adjusted getter. A caller that adds to SpeedLevel()
  // would store the adjustment too: with IceCurtain and a stored 2, adding 1 to the getter's 3
  // stores 4.
  AnnounceStageChange(AbilityLevelType::E_Ability_Speed, level - m_speedLevelValue);
  m_speedLevelValue = Clamp(level, -6, 6);
  // The check comes first so that the message string is built only while tracing is on.
  if (engine::Debug::TraceEnabled())
    engine::Debug::Trace("frame=" + std::to_string(engine::Time::frameCount()) + " SpeedLevel=" +
                       std::to_string(m_speedLevelValue) + " name=" + m_characterName +
                       " player=" + (m_playerEntity ? m_playerEntity->m_playerName : std::string()));
}

// The adjustments apply to the result alone and cancel out when both hold. A stored 6 can read as
// 7 and a stored -6 as -7, so users of this value must cope with one step beyond the clamp.
int32_t QVCombatantState::SpeedLevel() const {
  int32_t level = m_speedLevelValue;
  if (GetCharacteristicId() == Ch::IceCurtain) level += 1;
  if (QVBattleDataMgr::SharedInstance()->IsCurrOpponentExistCharacteristic(Ch::RockLock, GetBattleIndex()))
    level -= 1;
  return level;
}

// Accuracy, evasion and critical stages are clamped and stored without a broadcast.
void QVCombatantState::AccuracyLevelValue(int32_t level) { m_accuracyLevelValue = Clamp(level, -6, 6); }
void QVCombatantState::EvasionLevelValue(int32_t level) { m_evasionLevelValue = Clamp(level, -6, 6); }
void QVCombatantState::VitalLevel(int32_t level) { m_vitalLevelValue = Clamp(level, 0, 3); }

// No listener hears of this reset, and the critical stage and stockpile count keep their values.
void QVCombatantState::ResetAbility() {
  m_accuracyLevelValue = 0;
  m_evasionLevelValue = 0;
  m_attackLevelValue = 0;
  m_defenseLevelValue = 0;
  m_speAttackLevelValue = 0;
  m_speDefenseLevelValue = 0;
  m_speedLevelValue = 0;
}

// The first five setters each broadcast, even for a stage already at 0; an attack stage of 3 is
// announced as -3.
void QVCombatantState::ResetAblityLv() {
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

namespace {

// One note serves all combatants. It holds plain pointers and owns none of them.
std::vector<const QVCombatantState*>& Named() {
  static std::vector<const QVCombatantState*> named;
  return named;
}

}  // namespace

// Removes every entry for this combatant from the current note, as the same one may have been
// named several times.
QVCombatantState::~QVCombatantState() { std::erase(Named(), this); }

// Although const, each call adds to the shared note, so fetching a name also affects which
// combatants NamedInLine reports.
std::string QVCombatantState::MarkupName() const {
  // A line names one or two; names written for no line are not kept long.
  constexpr std::size_t kKept = 4;
  std::vector<const QVCombatantState*>& named = Named();
  // Drops the oldest entry to make room: after A, B, C, D, naming E leaves B, C, D, E. Repeated
  // names take a place each.
  if (named.size() == kKept) named.erase(named.begin());
  named.push_back(this);
  return uikit::EscapeMarkup(m_characterName);
}

const std::vector<const QVCombatantState*>& QVCombatantState::NamedInLine() { return Named(); }

void QVCombatantState::LineTold() { Named().clear(); }

QVCombatantState::LineAside::LineAside() : m_kept(std::move(Named())) { Named().clear(); }

// Replaces whatever the inner line noted with the outer line's names. Nested asides must therefore
// end in reverse order, as scoped objects do.
QVCombatantState::LineAside::~LineAside() { Named() = std::move(m_kept); }

// Skips empty entries and returns the first match in list order. The pointer is borrowed from the
// list.
QVCharacterBuffer* QVCombatantState::FindBuffer(int32_t type, int32_t id) const {
  for (const auto& b : m_buffList)
    if (b && b->GetBuffType() == type && b->GetBuffId() == id) return b.get();
  return nullptr;
}

bool QVCombatantState::IsUnmovableDebuff(int32_t type) {
  return type == BT::E_IN_FROZEN || type == BT::E_IN_NUMB || type == BT::E_IN_STONE || type == BT::E_IN_SLEEP ||
         type == BT::E_IN_STUN;
}

// FindExpceptionDebuffer calls this only when the list reports such a condition, which spares the
// scan in the common case.
QVCharacterBuffer* QVCombatantState::FindHeldExceptionDebuffer() const {
  for (const auto& b : m_buffList)
    if (b && QVCharacterBuffer::IsExceptionBuffer(b->GetBuffType())) return b.get();
  return nullptr;
}

bool QVCombatantState::IsInGround(const QVCombatantState* attacker) const {
  // Effects that hold a creature down are asked before anything that lifts it, so a Flying
  // creature under Gravity counts as grounded. Moving these checks below the others would reverse
  // that.
  if (IsExistBuffer(BT::SmackDown) || IsExistBuffer(BT::Ingrain)) return true;
  if (QVFieldBufferMgr::Instance()->IsFindBuffer(GetBattleIndex(), BT::Gravity)) return true;
  if (const LocalDataProto::QVLocalItemInfo* item = GetWorkingEquipment()) {
    if (item->m_id == -1) return true;
    if (item->m_id == -2) return false;
  }
  // An attacker that ignores the target's abilities is not stopped by Levitate; with no attacker
  // given, Levitate counts.
  bool levitating = GetCharacteristicId() == Ch::Levitate &&
                    !(attacker && QVCharacteristicQueries::IsIgnoreBeHitterCharacteristic(attacker));
  if (levitating) return false;
  if (IsContainElementType(kElementFlying)) return false;
  // Grounded is the default, lost here only through one of these three effects.
  return !IsExistBuffer(BT::Telekinesis) && !IsExistBuffer(BT::MagnetRise) && !IsExistBuffer(BT::Fly);
}

int32_t QVCombatantState::FindExpceptionDebufferType() const {
  const QVCharacterBuffer* buffer = FindExpceptionDebuffer();
  return buffer ? buffer->GetBuffType() : 0;
}

std::vector<QVCombatantState*>& QVCombatantState::LiveCombatants() {
  static std::vector<QVCombatantState*> live;
  return live;
}

void QVCombatantState::BattleFlagsChanged() {
  // BattleFlagsHeard must not add or remove live combatants, because changing the vector during
  // this loop would invalidate its iterators.
  for (QVCombatantState* creature : LiveCombatants()) creature->BattleFlagsHeard();
}
