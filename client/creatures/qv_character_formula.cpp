// Creature stats. Every client must reach the same integers, so the
// arithmetic is 32-bit float in a fixed order (no fused multiply-add; the
// build has -ffp-contract=off) and floats become ints by truncation toward
// zero.

#include "client/config/creature_lookup.h"
#include "client/config/creature_rules.h"
#include "client/config/story_effort_lookup.h"
#include "client/creatures/qv_character_data_mgr.h"
#include "client/core/qv_utils.h"
#include "client/creatures/qv_effort_value_data_mgr.h"

namespace {

using namespace LocalDataProto;
using ConfigLookup::TruncateToInt32;

// Takes 64-bit arguments so that six 32-bit stats can't overflow while being added, then limits
// the sum to the 32-bit range. Six stats of 2,000,000,000 give 2,147,483,647 instead of wrapping
// round.
int32_t Sum6(int64_t a, int64_t b, int64_t c, int64_t d, int64_t e, int64_t f) {
  const int64_t sum = a + b + c + d + e + f;
  return static_cast<int32_t>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
}

}  // namespace

// Fills the stats of an enemy by straight-line growth from its own ability row. If there is no
// such row, only the level is set and the other fields keep what they held.
void QVCharacterAbility::SetData(const QVLocalEnemyInfo& enemy) {
  m_lv = enemy.m_lv;
  if (!enemy.m_abilityInfo) return;
  const QVLocalAbilityInfo& b = *enemy.m_abilityInfo;
  // Growth counts the levels above the first, so a level 1 enemy has exactly its base values.
  const float k = static_cast<float>(enemy.m_lv - 1);
  // Truncates once, after the whole growth is added. Base 100 with 2.5 per level at level 4 is
  // 107.5 and becomes 107; truncating the step to 2 first would give 106.
  auto grow = [k](int32_t base, float inc) { return TruncateToInt32(static_cast<float>(base) + inc * k); };
  m_hp = grow(b.m_hp, b.m_hpInc);
  m_physicalDmg = grow(b.m_physicalDmg, b.m_physicalDmgInc);
  m_magicalDmg = grow(b.m_magicalDmg, b.m_magicalDmgInc);
  m_physicalDef = grow(b.m_physicalDef, b.m_physicalDefInc);
  m_magicalDef = grow(b.m_magicalDef, b.m_magicalDefInc);
  m_speed = grow(b.m_speed, b.m_speedInc);
  // The rates from here on stay as floats and are not truncated like the six main stats.
  m_criticalRate = b.m_criticalRate + b.m_criticalRateInc * k;
  m_criticalDmg = b.m_criticalDmg + b.m_criticalDmgInc * k;
  m_dodge = b.m_dodge + b.m_dodgeInc * k;
  m_block = b.m_block + b.m_blockInc * k;
  m_weaknessAtkRate = b.m_weaknessAtk + b.m_weaknessAtkInc * k;
  m_penetration = b.m_penetration + b.m_penetrationInc * k;
}

// Adds only the six integer stats; critical, dodge, block and the other rates don't count.
int32_t QVCharacterAbility::Total() const {
  return Sum6(m_physicalDmg, m_magicalDmg, m_hp, m_physicalDef, m_magicalDef, m_speed);
}

QVCharacterAbility QVCharacterDataMgr::GetCharacterAbility(const Card& card, const SpeciesInfo& species) const {
  const AbilityInfo mega = GetM2Ability(card, &species);
  // The bonus is a local value passed by address. That is enough because the called overload
  // returns a result of its own and stores no pointer in it.
  return GetCharacterAbility(card, card.level, species.m_abilityInfo.get(), &mega);
}

QVCharacterAbility QVCharacterDataMgr::GetCharacterAbility(int64_t serialId) const {
  CardPtr card = GetPbCard(serialId);
  const SpeciesInfo* species = card ? GetLocalCharacter(card->cardId) : nullptr;
  // An unknown serial id and a card without a species row both give a default-constructed result,
  // so callers can't tell the two apart.
  if (species == nullptr) return QVCharacterAbility();
  return GetCharacterAbility(*card, *species);
}

// Uses the enemy's base values but the card's own level, and adds no mega bonus. It doesn't use
// the enemy's level as SetData does.
QVCharacterAbility QVCharacterDataMgr::GetCharacterAbility(const Card& card, const QVLocalEnemyInfo& enemy) const {
  return GetCharacterAbility(card, card.level, enemy.m_abilityInfo.get(), nullptr);
}

// The overload the others end in. The level is a separate argument, so stats can be worked out for
// a level other than the card's own.
QVCharacterAbility QVCharacterDataMgr::GetCharacterAbility(const Card& card, int32_t level, const AbilityInfo* base,
                                                           const AbilityInfo* m2AbilityInfo) const {
  QVCharacterAbility result;
  result.m_lv = level;
  result.m_starLv = card.star;
  result.m_qualityLv = card.quality;
  // Level, star and quality are already set at this point, so a result without base stats still
  // carries them.
  if (base == nullptr) return result;
  // The formula the server computes too.
  const ConfigLookup::CreatureStats stats =
      ConfigLookup::CreatureStatsAt(Table(), &QVEffortValueDataMgr::GetInstance()->Table(), card, level, base, m2AbilityInfo);
  // Only these six stats come from the shared formula. The rate fields keep their default values,
  // unlike in SetData.
  result.m_hp = stats.hp;
  result.m_physicalDmg = stats.physicalDmg;
  result.m_magicalDmg = stats.magicalDmg;
  result.m_physicalDef = stats.physicalDef;
  result.m_magicalDef = stats.magicalDef;
  result.m_speed = stats.speed;
  return result;
}

int32_t QVCharacterDataMgr::GetPetPowerNum(const Card& card) const {
  const SpeciesInfo* species = GetLocalCharacter(card.cardId);
  return species ? GetCharacterAbility(card, *species).Total() : 0;
}

int32_t QVCharacterDataMgr::GetCombatPowerValue(int64_t serialId) const {
  CardPtr card = GetPbCard(serialId);
  return card ? GetPetPowerNum(*card) : 0;
}

// Base values plus the mega bonus, with no level, star or quality growth. HP is the species value
// alone. Without a species ability row the result stays at its defaults and the bonus isn't added
// either.
QVCharacterDataMgr::AbilityInfo QVCharacterDataMgr::GetCardAbilityInfo(const Card& card,
                                                                       const SpeciesInfo& species) const {
  AbilityInfo info;
  const AbilityInfo mega = GetM2Ability(card, &species);
  if (species.m_abilityInfo) {
    const AbilityInfo& b = *species.m_abilityInfo;
    info.m_hp = b.m_hp;
    info.m_physicalDmg = b.m_physicalDmg + mega.m_physicalDmg;
    info.m_physicalDef = b.m_physicalDef + mega.m_physicalDef;
    info.m_magicalDmg = b.m_magicalDmg + mega.m_magicalDmg;
    info.m_magicalDef = b.m_magicalDef + mega.m_magicalDef;
    info.m_speed = b.m_speed + mega.m_speed;
  }
  return info;
}

// Sums the ungrown values from GetCardAbilityInfo, so it doesn't rise with the card's level.
// GetPetPowerNum is the total that does include growth.
int32_t QVCharacterDataMgr::GetLocalAbilityTotal(const Card& card) const {
  const SpeciesInfo* species = GetLocalCharacter(card.cardId);
  if (species == nullptr) return 0;
  const AbilityInfo i = GetCardAbilityInfo(card, *species);
  return Sum6(i.m_hp, i.m_physicalDmg, i.m_physicalDef, i.m_magicalDmg, i.m_magicalDef, i.m_speed);
}

// ---- individual values ----

int32_t QVCharacterDataMgr::GetPersonalAbilityVal(const std::vector<protocol::Ability>& list, int32_t type) {
  for (const protocol::Ability& a : list) {
    if (a.type == type) return a.value;
  }
  return 0;
}

int32_t QVCharacterDataMgr::GetPbCardCopyAblity(const Card& card, int32_t type) const {
  // Needed because front() on an empty vector is undefined. Only the first history entry is read.
  if (card.individualAbilitiesHistory.empty()) return 0;
  return GetPersonalAbilityVal(card.individualAbilitiesHistory.front().ability, type);
}

// Divides the stored value by the card's reset ratio and keeps the fraction, so the result may not
// be a whole number.
float QVCharacterDataMgr::GetPbCardRealPersonalVal(const Card& card, int32_t type) const {
  return static_cast<float>(GetPbCardAblity(card, type)) / ConfigLookup::ResetRatio(Table(), card);
}

int32_t QVCharacterDataMgr::GetResetAblityValueStage(const std::vector<int32_t>& values, const Card&) const {
  return ConfigLookup::ResetStage(Table(), values);
}

QVCharacterDataMgr::AbilityInfo QVCharacterDataMgr::GetPersonalAbility(const std::vector<protocol::Ability>& list) {
  AbilityInfo info;
  info.m_hp = GetPersonalAbilityVal(list, E_HP);
  info.m_physicalDmg = GetPersonalAbilityVal(list, E_PHYDMG);
  info.m_physicalDef = GetPersonalAbilityVal(list, E_PHYDEF);
  info.m_magicalDmg = GetPersonalAbilityVal(list, E_SPECIAL_DMG);
  info.m_magicalDef = GetPersonalAbilityVal(list, E_SPECIAL_DEF);
  info.m_speed = GetPersonalAbilityVal(list, E_SPEED);
  return info;
}

// Packs the six stats into a list with types 1 to 6, zeros included. GetPersonalAbility can read
// the list back only while the order of values matches the numbering of its type constants.
std::vector<protocol::Ability> QVCharacterDataMgr::GetPersonalAbilityList(const AbilityInfo& info) {
  const int32_t values[] = {info.m_hp,         info.m_physicalDmg, info.m_physicalDef,
                            info.m_magicalDmg, info.m_magicalDef,  info.m_speed};
  std::vector<protocol::Ability> list(6);
  for (int i = 0; i < 6; ++i) {
    // Types start at 1 while the array starts at 0, so m_physicalDef at index 2 is written as type
    // 3.
    list[i].type = i + 1;
    list[i].value = values[i];
  }
  return list;
}

// ---- reset table ----

const QVLocalCharacterResetInfo* QVCharacterDataMgr::GetCharacterResetInfo(int32_t stage) const {
  return ConfigLookup::ResetRowOfStage(Table(), stage);
}

// An empty list gives true, as no value falls below num.
bool QVCharacterDataMgr::IsListAllBigNum(const std::vector<int32_t>& list, int32_t num) {
  return std::all_of(list.begin(), list.end(), [&](int32_t v) { return v >= num; });
}

const QVLocalCharacterResetInfo* QVCharacterDataMgr::GetBeforeAwakenAgainMaxResetInfo() const {
  const QVLocalCharacterResetInfo* last = nullptr;
  for (const auto& r : Table().m_characterResetList) {
    // Keeps overwriting, so the last row in table order without the flag is the one returned,
    // whatever its stage number. Reordering the table can therefore change both maximums below.
    if (!r.m_isAwakenAgain) last = &r;
  }
  return last;
}

int32_t QVCharacterDataMgr::GetBeforeAwakenAgainMaxReset() const {
  const auto* row = GetBeforeAwakenAgainMaxResetInfo();
  return row ? row->m_resetMax : 0;
}

int32_t QVCharacterDataMgr::GetMaxResetStage(const Card&) const {
  const auto* row = GetBeforeAwakenAgainMaxResetInfo();
  return row ? row->m_resetStage : 0;
}

// ---- effort values ----

int32_t QVCharacterDataMgr::GetAbilityByHardValue(int32_t points, int32_t type) const {
  return ConfigLookup::EffortStatBonus(QVEffortValueDataMgr::GetInstance()->Table(), type, points);
}

// Works in two steps: it finds the points the card holds for this type, then converts them into a
// stat bonus. A type with no entry is converted as 0 points.
int32_t QVCharacterDataMgr::GetPbCardHardAbility(const Card& card, int32_t type) const {
  return GetAbilityByHardValue(GetPersonalAbilityVal(card.hardAbility, type), type);
}

// ---- mega evolution ----

QVCharacterDataMgr::AbilityInfo QVCharacterDataMgr::GetM2Ability(const Card& card, const SpeciesInfo* species) const {
  return ConfigLookup::MegaBonus(Table(), card, species);
}

// The top mega level is the row that asks for no more experience. With rows of level 1 needing 50,
// level 2 needing 80 and level 3 needing 0, the result is 3.
int32_t QVCharacterDataMgr::GetPetNowMaxLv(int32_t megaStrengthenId) const {
  const auto* row = ConfigLookup::FindFirst(Table().m_characterM2megaLvSysList, [&](const auto& r) {
    return r.m_megaStrengthenId == megaStrengthenId && r.m_megaExp == 0;
  });
  return row ? row->m_megaLv : 1;
}

int32_t QVCharacterDataMgr::GetPetNowLvExp(int32_t megaStrengthenId, int32_t lv) const {
  const auto* row = GetM2LvSysData(megaStrengthenId, lv);
  // The fallback is 1 and not 0, because an experience of 0 is what marks the top level in this
  // table.
  return row ? row->m_megaExp : 1;
}

const QVLocalCharacterM2megaLvSys* QVCharacterDataMgr::GetM2LvSysData(int32_t megaStrengthenId, int32_t lv) const {
  return ConfigLookup::FindFirst(Table().m_characterM2megaLvSysList, [&](const auto& r) {
    return r.m_megaStrengthenId == megaStrengthenId && r.m_megaLv == lv;
  });
}

const QVLocalCharacterM2megaCostId* QVCharacterDataMgr::GetM2LvItemID(int32_t megaCostId) const {
  return ConfigLookup::FindMegaCost(Table(), megaCostId);
}

// ---- value helpers ----

int32_t QVCharacterDataMgr::GetEquipmentAbilityValue(int32_t base, float rate, int32_t improveLv) {
  return TruncateToInt32(static_cast<float>(base) + static_cast<float>(improveLv) * rate);
}

float QVCharacterDataMgr::GetEquipmentAbilityValue(float base, float rate, int32_t improveLv) {
  return base + static_cast<float>(improveLv) * rate;
}

int32_t QVCharacterDataMgr::GetEquipmentImproveValue(int32_t base, float rate, int32_t improveLv) {
  // The base is subtracted after truncation, so the gain always matches the difference between the
  // shown values. Base -100 with rate 2.5 at level 3 is -92.5, cut to -92, a gain of 8; truncating
  // 7.5 alone would give 7.
  return TruncateToInt32(static_cast<float>(base) + static_cast<float>(improveLv) * rate) - base;
}

float QVCharacterDataMgr::GetEquipmentImproveValue(float base, float rate, int32_t improveLv) {
  // Not the same as level times rate, because adding the base rounds the float sum. Shortening the
  // expression could change the last digits.
  return (static_cast<float>(improveLv) * rate + base) - base;
}

// Card levels start at 1, so level 1 returns the base, where the equipment versions do so at level
// 0. Base 100 with rate 2.5 at level 4 gives 107.
int32_t QVCharacterDataMgr::GetCardAbilityValue(int32_t base, float rate, int32_t lv) {
  return TruncateToInt32(static_cast<float>(base) + static_cast<float>(lv - 1) * rate);
}

// The same growth without truncation, for stats kept as floats.
float QVCharacterDataMgr::GetCardAbilityValue(float base, float rate, int32_t lv) {
  return static_cast<float>(lv - 1) * rate + base;
}
