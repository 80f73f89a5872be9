// Combat statistics: each getter starts from the stored statistic and applies,
// in a fixed order, the held item's percentage, the second ability, the stage,
// abilities tied to weather or status, the item's status-effect bonus and
// field effects. Truncation to int happens exactly at the steps marked; the
// factors are single precision.

#include <cstdint>
#include <string>

#include "client/battle/state/qv_battle_data_mgr.h"
#include "client/battle/state/qv_battle_player_entity.h"
#include "client/battle/state/qv_character_buffer.h"
#include "client/battle/state/qv_combatant_state.h"
#include "client/battle/state/qv_characteristic_queries.h"
#include "client/battle/state/qv_field_buffer_mgr.h"
#include "client/battle/state/qv_game_utils.h"
#include "client/battle/state/qv_skill_info.h"
#include "client/battle/state/qv_weather_mgr.h"
#include "client/battle/rules/qv_characteristic_ids.h"
#include "client/battle/rules/qv_held_ability.h"
#include "client/config/story_effort_lookup.h"
#include "platform/uikit/localization.h"

using Ch = QVCharacteristicIds;
using BT = QVCharacterBuffer;
using Weather = WeatherMgr::BattleWeatherType;

namespace {

// Held-item bonus kinds (QVItem::EquipmentIncAbilityType).
constexpr int32_t E_INC_PHYSICAL_ATK = 1;
// These kinds select both the held item's percentage and its stage bonus, so a computation and the
// stage helper it calls must be given the same one.
constexpr int32_t E_INC_PHYSICAL_DEF = 2;
constexpr int32_t E_INC_MAGICAL_ATK = 3;
constexpr int32_t E_INC_MAGICAL_DEF = 4;
constexpr int32_t E_INC_SPEED = 5;
constexpr int32_t E_INC_DODGE_CHANCE = 7;
constexpr int32_t E_INC_HIT_RATE = 8;

// AttackComputation compares this id with the skill in use to decide whether a burn lowers the
// attack.
constexpr int32_t kSkillFacade = 400100256;
constexpr int32_t kElementFlying = 2;
constexpr int32_t kElementRock = 5;
constexpr int32_t kSkyFetter = 400501168;

// Toward zero as a cast would, but a value past int's range (or not a
// number) saturates instead of being undefined.
int32_t Trunc(float v) { return ConfigLookup::TruncateToInt32(v); }
// Applies a stage and truncates at once, so later factors work on a whole number. A stat of 30 at
// stage -3 becomes 30 * 2/5 = 12, and at stage 3 it becomes 75.
int32_t Fix(int32_t stat, int32_t stage) { return Trunc(QVGameUtils::StatsValueFix(static_cast<float>(stat), stage)); }

bool IsSunny(Weather w) { return w == Weather::BWIntenseSunlight || w == Weather::BWExtremelyHarshSunlight; }

// Adds the values of one buff type and takes away those of another; null entries are skipped and
// an empty list gives 0. The result is a plain sum with no clamp, so it can be negative.
float SumBuffs(const QVCombatantState::BuffList& list, int32_t subtract, int32_t add) {
  float sum = 0;
  for (const auto& b : list) {
    if (!b) continue;
    if (b->m_info.m_buffType == subtract) sum -= b->m_buffValue;
    if (b->m_info.m_buffType == add) sum += b->m_buffValue;
  }
  return sum;
}

// The same sum for rows held by value, which need no null check. There is no lowering type here,
// so rows of other types are ignored.
float SumRows(const std::vector<LocalDataProto::QVLocalBuffInfo>& list, int32_t add) {
  float sum = 0;
  for (const auto& row : list) {
    if (row.m_buffType == add) sum += row.m_propertyValue;
  }
  return sum;
}

// SkyFetter: its side's fainted creatures times argument 0, at most argument 1.
float SkyFetterAddVal(const QVCombatantState* entity) {
  return entity->GetCharacteristicId() == Ch::FinalFetter ? QVCharacteristicQueries::GetSkyFetterAddVal(entity) : 0.0f;
}

// The second ability's share of a statistic. Most creatures have none, and
// are answered without the call.
float SecondAbilityShare(const QVCombatantState& c, AbilityLevelType type) {
  return c.GetSecondCharacteristicId() != 0 ? c.GetSecondCharacteristicAddVal(type) : 0.0f;
}

}  // namespace

// The ignore flag outranks a critical hit. A critical hit keeps a raised stage but treats a
// lowered one as 0, and it leaves out the held item's stage bonus: stored -3 gives 0, stored 3
// gives 3. The ordinary sum is not clamped here.
int32_t QVCombatantState::AttackStage(int32_t stored, int32_t incType, bool isHitVitalpart,
                                       bool isIgnoreAbilityLv) const {
  if (isIgnoreAbilityLv) return 0;
  if (isHitVitalpart) return stored > 0 ? stored : 0;
  return stored + GetEquipmentAbilityIncLv(incType);
}

// Mirror of AttackStage: a critical hit keeps a lowered defence and drops a raised one. Stored 2
// gives 0, while stored -2 stays -2 and turns a defence of 28 into 14.
int32_t QVCombatantState::DefenceStage(int32_t stored, int32_t incType, bool isHitVitalpart,
                                        bool isIgnoreAbilityLv) const {
  if (isIgnoreAbilityLv) return 0;
  if (isHitVitalpart) return stored <= 0 ? stored : 0;
  return stored + GetEquipmentAbilityIncLv(incType);
}

// Each step truncates before the next, so reordering them changes results. With Hustle and a burn,
// 30 becomes 45, then 22.5 is cut to 22; a later item bonus starts from that 22.
[[gnu::hot]] int32_t QVCombatantState::AttackComputation(bool isHitVitalpart, bool isIgnoreAbilityLv) {
  bool burnCounts = true;
  // No skill may be set, hence the null test. With Facade in use, a burn clears the flag and the
  // halving below is passed over.
  if (m_currSkillClone && m_currSkillClone->m_id == kSkillFacade) burnCounts = !IsExistBuffer(BT::Burn);
  // The item's and the second ability's shares are added inside one factor, not multiplied in
  // turn: shares of 0.1 and 0.2 give 1.3, not 1.32.
  int32_t a = Trunc(static_cast<float>(m_currPhysicalDamage) *
                    (1 + GetEquipmentAbilityIncPercent(E_INC_PHYSICAL_ATK) +
                     SecondAbilityShare(*this, AbilityLevelType::E_Ability_Atk)));
  int32_t value = Fix(a, AttackStage(m_attackLevelValue, E_INC_PHYSICAL_ATK, isHitVitalpart, isIgnoreAbilityLv));
  bool skipBurn = false;
  switch (GetCharacteristicId()) {
    case Ch::Hustle:
      value = Trunc(value * 1.5f);
      break;
    case Ch::Guts:
      // Guts needs a status condition to act, and then it also cancels the burn's halving: a
      // burned creature with attack 30 gets 45 rather than 22.
      if (FindExpceptionDebuffer()) {
        value = Trunc(value * 1.5f);
        skipBurn = true;
      }
      break;
    case Ch::HugePower:
    case Ch::PurePower:
      // Doubling stays in integers, so there is no fraction to cut.
      value = value * 2;
      break;
    case Ch::FlowerGift:
      if (IsSunny(WeatherMgr::GetCurrBattleWeather(this))) value = Trunc(value * 1.5f);
      break;
    case Ch::ToxicBoost:
      if (IsExistBuffer(BT::Poison)) value = Trunc(value * 1.5f);
      break;
    default:
      break;
  }
  // The halving follows the ability, so HugePower takes a burned 30 to 60 and back to 30.
  if (!skipBurn && burnCounts && IsExistBuffer(BT::Burn)) value = Trunc(value * 0.5f);
  // The item's status-effect bonus comes last, and a zero or negative value leaves the statistic
  // as it is.
  float itemBuff = GetEqupmentBuffAddAbVal(E_INC_PHYSICAL_ATK);
  if (itemBuff > 0) value = Trunc(value * (1 + itemBuff));
  return value;
}

// The order differs from the physical attack: ability and item status bonus come first, then the
// percentages, and the stage last. It matters for rounding: 25 with a 1.5 ability at stage 2 gives
// 37 and then 74, whereas stage first would give 50 and then 75.
int32_t QVCombatantState::MagicalAttackComputation(bool isHitVitalpart, bool isIgnoreAbilityLv) {
  int32_t a = m_currMagicalDamage;
  int32_t ability = GetCharacteristicId();
  // At most one ability factor applies, and it multiplies the stored statistic before anything
  // else. A burn has no lowering effect in this method; it only serves FlareBoost.
  if ((ability == Ch::SolarPower || ability == Ch::FlowerGift) && IsSunny(WeatherMgr::GetCurrBattleWeather(this))) {
    a = Trunc(a * 1.5f);
  } else if (ability == Ch::FlareBoost && IsExistBuffer(BT::Burn)) {
    a = Trunc(a * 1.5f);
  }
  float itemBuff = GetEqupmentBuffAddAbVal(E_INC_MAGICAL_ATK);
  if (itemBuff > 0) a = Trunc(a * (1 + itemBuff));
  int32_t b = Trunc(static_cast<float>(a) * (1 + GetEquipmentAbilityIncPercent(E_INC_MAGICAL_ATK) +
                                              SecondAbilityShare(*this, AbilityLevelType::E_Ability_SpeAtk)));
  return Fix(b, AttackStage(m_speAttackLevelValue, E_INC_MAGICAL_ATK, isHitVitalpart, isIgnoreAbilityLv));
}

// Percentages, stage, ability and last bonus, each cut to int. GetCurrPhysicalDamage also calls
// this under Power Trick, so a change here can alter attack values too.
[[gnu::hot]] int32_t QVCombatantState::DefenceComputation(bool isHitVitalpart, bool isIgnoreAbilityLv) {
  int32_t a = Trunc(static_cast<float>(m_currPhysicalDefend) *
                    (1 + GetEquipmentAbilityIncPercent(E_INC_PHYSICAL_DEF) +
                     SecondAbilityShare(*this, AbilityLevelType::E_Ability_Def)));
  int32_t c = Fix(a, DefenceStage(m_defenseLevelValue, E_INC_PHYSICAL_DEF, isHitVitalpart, isIgnoreAbilityLv));
  // MarvelScale acts on the staged value and needs a status condition to be present.
  if (GetCharacteristicId() == Ch::MarvelScale && FindExpceptionDebuffer()) c = Trunc(c * 1.5f);
  // The item bonus and the SkyFetter share are summed before the test and the single truncation. A
  // negative item bonus can therefore be outweighed by the share, and 0.1 with 0.2 gives one
  // factor of 1.3.
  float s = GetEqupmentBuffAddAbVal(E_INC_PHYSICAL_DEF) + SkyFetterAddVal(this);
  if (s > 0) c = Trunc(c * (1 + s));
  return c;
}

[[gnu::hot]] int32_t QVCombatantState::MagicalDefenceComputation(bool isHitVitalpart, bool isIgnoreAbilityLv) {
  int32_t a = Trunc(static_cast<float>(m_currMagicalDefend) *
                    (1 + GetEquipmentAbilityIncPercent(E_INC_MAGICAL_DEF) +
                     SecondAbilityShare(*this, AbilityLevelType::E_Ability_SpeDef)));
  int32_t d = Fix(a, DefenceStage(m_speDefenseLevelValue, E_INC_MAGICAL_DEF, isHitVitalpart, isIgnoreAbilityLv));
  // The Rock bonus depends on the creature's elements, not on its ability, and is applied after
  // the stage: 24 becomes 36 in a sandstorm.
  if (IsContainElementType(kElementRock) && WeatherMgr::GetCurrBattleWeather(this) == Weather::BWSandstorm)
    d = Trunc(d * 1.5f);
  float s = GetEqupmentBuffAddAbVal(E_INC_MAGICAL_DEF) + SkyFetterAddVal(this);
  if (s > 0) d = Trunc(d * (1 + s));
  return d;
}

// Power Trick swaps whole computations, not just stored numbers, so stages, abilities and item
// bonuses of the defence come along. On a critical hit the attack then follows the defence rule,
// which drops raised stages.
int32_t QVCombatantState::GetCurrPhysicalDamage(bool isHitVitalpart, bool isIgnoreAbilityLv) {
  if (m_isPowerTrick) return DefenceComputation(isHitVitalpart, isIgnoreAbilityLv);
  return AttackComputation(isHitVitalpart, isIgnoreAbilityLv);
}

int32_t QVCombatantState::GetCurrMagicalDamage(bool isHitVitalpart, bool isIgnoreAbilityLv) {
  return MagicalAttackComputation(isHitVitalpart, isIgnoreAbilityLv);
}

// Power Trick is tested before Wonder Room, so while it is on, the physical defence is the attack
// computation whether or not the room is active.
int32_t QVCombatantState::GetCurrPhysicalDefend(bool isHitVitalpart, bool isIgnoreAbilityLv) {
  if (m_isPowerTrick) return AttackComputation(isHitVitalpart, isIgnoreAbilityLv);
  if (QVFieldBufferMgr::Instance()->IsExistBuffer(BT::WonderRoom))
    return MagicalDefenceComputation(isHitVitalpart, isIgnoreAbilityLv);
  return DefenceComputation(isHitVitalpart, isIgnoreAbilityLv);
}

// Only Wonder Room matters here. With Power Trick on as well, this returns the physical defence
// computation while GetCurrPhysicalDefend returns the attack.
int32_t QVCombatantState::GetCurrMagicalDefend(bool isHitVitalpart, bool isIgnoreAbilityLv) {
  if (QVFieldBufferMgr::Instance()->IsExistBuffer(BT::WonderRoom))
    return DefenceComputation(isHitVitalpart, isIgnoreAbilityLv);
  return MagicalDefenceComputation(isHitVitalpart, isIgnoreAbilityLv);
}

// For a Flying skill used with SkyFantasy, isPhysical is ignored and the larger attack is taken.
// Both values pass through the getters above, so Power Trick still counts.
int32_t QVCombatantState::GetCurrDamage(int32_t skillElement, bool isPhysical, bool isCritical,
                                         bool isIgnoreAbilityLv) {
  if (skillElement == kElementFlying && GetCharacteristicId() == Ch::SkyFantasy) {
    // Out of line: the usual ask is one of the two below.
    return [this, isCritical, isIgnoreAbilityLv] [[gnu::noinline]] () {
      // The tip is shown on each call that takes this path, so asking for the value is not free of
      // side effects.
      QVGameUtils::ShowBattleTips(uikit::Localization::Format("BATTLE_DLG_1163", MarkupName()), m_self);
      int32_t physical = GetCurrPhysicalDamage(isCritical, isIgnoreAbilityLv);
      int32_t magical = GetCurrMagicalDamage(isCritical, isIgnoreAbilityLv);
      return physical > magical ? physical : magical;
    }();
  }
  return isPhysical ? GetCurrPhysicalDamage(isCritical, isIgnoreAbilityLv)
                    : GetCurrMagicalDamage(isCritical, isIgnoreAbilityLv);
}

// Stage, then the weather, Tailwind and terrain doublings, then percentages, then status, then the
// item's status bonus. A speed of 22 with SwiftSwim in rain gives 44, and Tailwind on top gives
// 88.
[[gnu::hot]] int32_t QVCombatantState::GetSpeed() {
  // SpeedLevel() is used rather than the stored stage because reading it takes abilities on the
  // field into account, and the sum may pass 6.
  int32_t stage = SpeedLevel() + GetEquipmentAbilityIncLv(E_INC_SPEED);
  int32_t b = Fix(m_speed, stage);
  Weather weather = WeatherMgr::GetCurrBattleWeather(this);
  int32_t ability = GetCharacteristicId();
  if (weather == Weather::BWRain || weather == Weather::BWHeavyRain) {
    if (ability == Ch::SwiftSwim) b *= 2;
  } else if (IsSunny(weather)) {
    if (ability == Ch::Chlorophyll) b *= 2;
  } else if (weather == Weather::BWSandstorm) {
    if (ability == Ch::SandRush) b *= 2;
  }
  QVFieldBufferMgr* field = QVFieldBufferMgr::Instance();
  // The field buffer is looked up for this creature, so a Tailwind on the other side does not
  // double its speed.
  if (field->GetFieldBuffer(this, BT::TailWind)) b *= 2;
  if (field->GetFieldBuffer(this, BT::ElectricTerrain) && ability == Ch::SurgeSurfer) b *= 2;
  // Kept as a float here; each branch below makes the first cut itself.
  float x = static_cast<float>(b) * (1 + GetEquipmentAbilityIncPercent(E_INC_SPEED) +
                                     SecondAbilityShare(*this, AbilityLevelType::E_Ability_Speed));
  int32_t value;
  // QuickFeet is asked first, so a paralysed holder is sped up instead of slowed: 22 gives 33, not
  // 11.
  if (ability == Ch::QuickFeet && FindExpceptionDebuffer()) {
    // The inner cut comes before the factor: 33.4 becomes 33 and then 49, where a single cut would
    // give 50.
    value = Trunc(Trunc(x) * 1.5f);
  } else if (IsExistBuffer(BT::Paralysis)) {
    value = Trunc(Trunc(x) * 0.5f);
  } else {
    value = Trunc(x);
  }
  float itemBuff = GetEqupmentBuffAddAbVal(E_INC_SPEED);
  if (itemBuff > 0) value = Trunc(value * (1 + itemBuff));
  return value;
}

[[gnu::hot]] float QVCombatantState::GetHitRate() const {
  // The stored rate is in hundredths and the item's share is a fraction. They are added first, so
  // the ability factors below scale both; 1.0 with both abilities gives 1.43, with no upper limit
  // applied here.
  float h = GetEquipmentAbilityIncPercent(E_INC_HIT_RATE) + m_hitRate * 0.01f;
  if (GetCharacteristicId() == Ch::Compoundeyes) h *= 1.3f;
  // The side is asked only while some creature holds the ability.
  if (m_playerEntity && QVHeldAbility::MayBeHeld(Ch::VictoryStar) &&
      m_playerEntity->IsOursideExistCharacteristic(Ch::VictoryStar))
    h *= 1.1f;
  return h;
}

// Starts from the held item alone; the creature's own stored dodge is not read. The attacker is
// passed to the ability lookup, so one that disregards abilities can take away the 0.2.
[[gnu::hot]] float QVCombatantState::GetDodge(const QVCombatantState* attacker) const {
  float d = GetEquipmentAbilityIncPercent(E_INC_DODGE_CHANCE);
  int32_t ability = GetCharacteristicId(attacker);
  Weather weather = WeatherMgr::GetCurrBattleWeather(this);
  if ((ability == Ch::SandVeil && weather == Weather::BWSandstorm) ||
      (ability == Ch::SnowCloak && weather == Weather::BWHail) ||
      (ability == Ch::TangledFeet && IsExistBuffer(BT::Confused)))
    d += 0.2f;
  return d;
}

// The stored chance is in hundredths while buff values are already fractions, so only the former
// is scaled. Own 0.05, a buff of 0.1 and a camp-wide row of 0.2 give 0.35.
float QVCombatantState::GetCriticalChance() const {
  return m_criticalChance * 0.01f + GetCriticalChanceBonus(m_buffList) + GetCriticalChanceBonus(m_passiveBuffList) +
         GetCriticalChanceBonus(QVBattleDataMgr::SharedInstance()->GetSharedBuffList(m_eCamp));
}

float QVCombatantState::GetCriticalDamage() const {
  return m_criticalDamage * 0.01f + GetCriticalDamageBonus(m_buffList) + GetCriticalDamageBonus(m_passiveBuffList) +
         GetCriticalDamageBonus(QVBattleDataMgr::SharedInstance()->GetSharedBuffList(m_eCamp));
}

// A separate flat figure; GetSpeed does not use it and halves for paralysis on its own.
float QVCombatantState::GetSpeedBonus() const { return IsExistBuffer(BT::Paralysis) ? -0.25f : 0.0f; }

float QVCombatantState::GetPhysicalDamageBonus(const BuffList& list) {
  return SumBuffs(list, BT::E_REDUCE_PHYSICAL_ATTACK, BT::E_INCREASE_PHYSICAL_ATTACK);
}
float QVCombatantState::GetPhysicalDefendBonus(const BuffList& list) {
  return SumBuffs(list, BT::E_REDUCE_PHYSICAL_DEFEND, BT::E_INCREASE_PHYSICAL_DEFEND);
}
float QVCombatantState::GetMagicalDamageBonus(const BuffList& list) {
  return SumBuffs(list, BT::E_REDUCE_MAGICAL_ATTACK, BT::E_INCREASE_MAGICAL_ATTACK);
}
float QVCombatantState::GetMagicalDefendBonus(const BuffList& list) {
  return SumBuffs(list, BT::E_REDUCE_MAGICAL_DEFEND, BT::E_INCREASE_MAGICAL_DEFEND);
}
float QVCombatantState::GetHitRateBonus(const BuffList& list) {
  return SumBuffs(list, BT::E_REDUCE_HIT_RATE, BT::E_INCREASE_HIT_RATE);
}
float QVCombatantState::GetCriticalChanceBonus(const BuffList& list) {
  // E_START fills the place of the lowering type, so a buff of that type would be subtracted.
  return SumBuffs(list, BT::E_START, BT::E_INCREASE_CRITICAL_CHANCE);
}
float QVCombatantState::GetCriticalDamageBonus(const BuffList& list) {
  return SumBuffs(list, BT::E_START, BT::E_INCREASE_CRITICAL_DAMAGE);
}
float QVCombatantState::GetCriticalChanceBonus(const std::vector<LocalDataProto::QVLocalBuffInfo>& list) {
  return SumRows(list, BT::E_INCREASE_CRITICAL_CHANCE);
}
float QVCombatantState::GetCriticalDamageBonus(const std::vector<LocalDataProto::QVLocalBuffInfo>& list) {
  return SumRows(list, BT::E_INCREASE_CRITICAL_DAMAGE);
}

// ---- absorb shields ----

QVCharacterBuffer* QVCombatantState::FindHpLimitAbsorbsShieldBuffer() const {
  // The first match in list order wins. The pointer is borrowed from the list and must not be kept
  // past the buffer's removal.
  for (const auto& b : m_buffList)
    if (b && b->IsHpLimitAbsorbsShieldBuff()) return b.get();
  return nullptr;
}
QVCharacterBuffer* QVCombatantState::FindPhysicalAbsorbsShieldBuffer() const {
  for (const auto& b : m_buffList)
    if (b && b->IsPhysicalAtkAbsorbsShieldBuff()) return b.get();
  return nullptr;
}
QVCharacterBuffer* QVCombatantState::FindMagicalAbsorbsShieldBuffer() const {
  for (const auto& b : m_buffList)
    if (b && b->IsMagicalAtkAbsorbsShieldBuff()) return b.get();
  return nullptr;
}

// A shield tied to the HP limit is taken ahead of the others for either kind of attack. Only one
// shield acts per hit, even when several are present.
int32_t QVCombatantState::DoAbsorbsBufferDecHp(int32_t realDamage, bool isPhysical) {
  QVCharacterBuffer* shield = FindHpLimitAbsorbsShieldBuffer();
  if (!shield) shield = isPhysical ? FindPhysicalAbsorbsShieldBuffer() : FindMagicalAbsorbsShieldBuffer();
  return DoAbsorbsBufferDecHp(realDamage, shield);
}

// Returns the damage that remains and records the absorbed part. With no shield the damage comes
// back whole and the record of an earlier hit stays as it was. The shield itself is not changed.
int32_t QVCombatantState::DoAbsorbsBufferDecHp(int32_t damage, QVCharacterBuffer* buffer) {
  if (!buffer) return damage;
  m_absorbsDamageCntx = AbsorbsDamageCntx{};
  m_absorbsDamageCntx.m_buffType = buffer->m_info.m_buffType;
  // The absorbed part is cut toward zero, so the odd point goes through: 7 damage against a share
  // of 0.5 absorbs 3 and returns 4.
  m_absorbsDamageCntx.m_absorbsDamage = Trunc(static_cast<float>(damage) * buffer->m_buffValue);
  return damage - m_absorbsDamageCntx.m_absorbsDamage;
}
