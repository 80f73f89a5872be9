// Creature stats must come out the same on every client and on the server,
// so the arithmetic is 32-bit float in a fixed order (no fused multiply-add;
// the build has -ffp-contract=off) and floats become ints by truncation
// toward zero.
#include "client/config/creature_rules.h"

#include <algorithm>
#include <array>
#include <span>

#include "client/config/skill_lookup.h"
#include "client/config/story_effort_lookup.h"
#include "client/core/qv_utils.h"

namespace ConfigLookup {

using namespace LocalDataProto;

namespace {

// Stat types of individual values, effort values and effort tiers.
enum StatType : std::int32_t { kHp = 1, kPhyDmg = 2, kPhyDef = 3, kSpecialDmg = 4, kSpecialDef = 5, kSpeed = 6 };

// The first entry of a type wins and later duplicates are ignored. A type with no entry reads as
// 0, so callers can't tell a missing value from a stored zero.
std::int32_t ValueOf(const std::vector<protocol::Ability>& list, std::int32_t type) {
  for (const protocol::Ability& a : list)
    if (a.type == type) return a.value;
  return 0;
}

// HP has to stay first, because StageOf takes the front element as the HP value. The rest follows
// the reset order, which differs from the numbering of StatType.
std::array<std::int32_t, 6> ResetOrder(const protocol::Card& card) {
  const auto& v = card.individualAbility;
  return {ValueOf(v, kHp),    ValueOf(v, kSpecialDmg), ValueOf(v, kSpecialDef),
          ValueOf(v, kSpeed), ValueOf(v, kPhyDef),     ValueOf(v, kPhyDmg)};
}

// True for an empty span, so callers that need six real values must check the size themselves.
bool AllReach(std::span<const std::int32_t> values, std::int32_t top) {
  return std::all_of(values.begin(), values.end(), [top](std::int32_t v) { return v >= top; });
}

// Picks the last row in table order that is not flagged m_isAwakenAgain, so the order of the rows
// matters. The result points into the table, and is null when every row is flagged or there are
// none.
const QVLocalCharacterResetInfo* BeforeSecondAwakening(const CreatureTable& t) {
  const QVLocalCharacterResetInfo* last = nullptr;
  for (const auto& r : t.m_characterResetList)
    if (!r.m_isAwakenAgain) last = &r;
  return last;
}

// A card whose values all reach the maximum of the last row before the second awakening gets that
// row's m_resetStage straight away. Otherwise the rows are scanned. With ranges 0 to 10 and 10 to
// 20, HP 10 and the rest 5 give stage 1, while six values of 10 give stage 2.
std::int32_t StageOf(const CreatureTable& t, std::span<const std::int32_t> values) {
  const QVLocalCharacterResetInfo* top = BeforeSecondAwakening(t);
  if (AllReach(values, top ? top->m_resetMax : 0)) return top ? top->m_resetStage : 0;
  const std::int32_t hp = values.empty() ? 0 : values.front();
  const auto& rows = t.m_characterResetList;
  // HP alone decides whether a row has been entered, but all the values together decide whether it
  // has been left. The result is the one-based row position, and ResetRowOfStage then searches for
  // it in m_resetStage, so the table must number its stages 1, 2, 3 in row order.
  for (size_t i = 0; i < rows.size(); ++i)
    if (hp >= rows[i].m_resetMin && !AllReach(values, rows[i].m_resetMax)) return static_cast<std::int32_t>(i + 1);
  return 0;
}

// Zero, negative and NaN inputs all fail the comparison and give the fallback, so an unset
// multiplier leaves a stat unchanged instead of wiping it out.
float Above0Or(float value, float otherwise) { return value > 0 ? value : otherwise; }

// One non-HP stat: the levelled part, plus 5, times nature, robot ratio and fix, plus the flat bonus.
std::int32_t Stat(float base, float mega, float rate, float iv, float ev, float lv, float nature, float robot, float fix,
                  std::int32_t flat) {
  // Each product is stored in its own float to pin the order of rounding; regrouping the factors
  // could move a result across a whole number. For a levelled part of 100, nature 1.1, robot and
  // fix 1 and flat 10: 105, then 115.5, then 125.5, which truncates to 125.
  const float f = LevelledStat(mega + base, rate, iv, ev, lv) + 5.0f;
  const float g = f * nature;
  const float h = robot * g;
  return TruncateToInt32(static_cast<float>(flat) + fix * h);
}

}  // namespace

std::int32_t CreatureStats::Total() const {
  // The first operand is 64-bit, which widens the whole left-to-right sum. Two stats of
  // 2,000,000,000 add up to 4,000,000,000 and are then clamped to 2,147,483,647 rather than
  // overflowing.
  const std::int64_t sum = std::int64_t{physicalDmg} + magicalDmg + hp + physicalDef + magicalDef + speed;
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, INT32_MIN, INT32_MAX));
}

// ---- individual values ----

std::vector<std::int32_t> ResetOrderValues(const protocol::Card& card) {
  const auto values = ResetOrder(card);
  return {values.begin(), values.end()};
}

// Expects the values in the order ResetOrderValues produces, with HP first.
std::int32_t ResetStage(const CreatureTable& t, const std::vector<std::int32_t>& values) { return StageOf(t, values); }

const QVLocalCharacterResetInfo* ResetRowOfStage(const CreatureTable& t, std::int32_t stage) {
  return FindFirst(t.m_characterResetList, [&](const QVLocalCharacterResetInfo& r) { return r.m_resetStage == stage; });
}

const QVLocalCharacterResetInfo* ResetRowOf(const CreatureTable& t, const protocol::Card& card) {
  return ResetRowOfStage(t, StageOf(t, ResetOrder(card)));
}

bool ValuesAtTop(const CreatureTable& t, const std::vector<std::int32_t>& values) {
  const QVLocalCharacterResetInfo* top = BeforeSecondAwakening(t);
  // The size check is needed because an empty list would pass both the stage test and the
  // comparison below.
  if (!top || values.size() != 6 || StageOf(t, values) != top->m_resetStage) return false;
  // Equality, not "at least": with a maximum of 31, a list holding a 32 is still in the top stage
  // but does not count as being at the top.
  return std::all_of(values.begin(), values.end(), [top](std::int32_t v) { return v == top->m_resetMax; });
}

// The result is used as a divisor in CreatureStatsAt, so it must stay above zero. A missing row or
// a ratio that isn't positive becomes 1.
float ResetRatio(const CreatureTable& t, const protocol::Card& card) {
  const QVLocalCharacterResetInfo* row = ResetRowOf(t, card);
  return row && row->m_resetRatio > 0 ? row->m_resetRatio : 1.0f;
}

// Entries for the same item are merged, in order of first appearance. If the base list asks for 10
// of item 1 and the lock entry for 5 more, the cost holds one entry of 15.
Cost RerollCost(const QVLocalCharacterResetInfo& row, std::size_t locks) {
  Cost cost;
  auto add = [&cost](const QVLocalCharacterResetInfo_ResetItem& e) {
    auto same = std::find_if(cost.begin(), cost.end(), [&](const auto& c) { return c.first == e.m_itemId; });
    if (same == cost.end())
      cost.emplace_back(e.m_itemId, e.m_itemAmount);
    else
      same->second += e.m_itemAmount;
  };
  for (const auto& e : row.m_resetItemList) add(e);
  // The lock count selects a single entry from each lock list; it does not add up the entries
  // below it. Two locks take entry 1 of each list, and a list too short for that count adds
  // nothing.
  if (locks > 0)
    for (const auto* list : {&row.m_lockItemList, &row.m_lockItemList2, &row.m_lockItemList3})
      if (locks - 1 < list->size()) add((*list)[locks - 1]);
  return cost;
}

// ---- stats ----

QVLocalAbilityInfo MegaBonus(const CreatureTable& t, const protocol::Card& card, const QVLocalCharacterInfo* species) {
  QVLocalAbilityInfo bonus;
  // Without a species, with a rank of 4 or lower, or with no mega info on the card, the bonus
  // stays at its defaults. The emptiness test must come before front() below.
  if (species == nullptr || species->m_petEvoRank <= 4 || card.megaInfo.empty()) return bonus;
  const std::int32_t megaLevel = card.megaInfo.front().megaLevel;
  for (const auto& row : t.m_characterM2megaLvSysList) {
    // Levels accumulate: every matching row up to and including the card's mega level counts. Each
    // row is truncated before it is added, so three rows of "12.9" give 36, not 38.
    if (row.m_megaStrengthenId != species->m_megaStrengthenId || row.m_megaLv > megaLevel) continue;
    // Text that is not a number adds nothing.
    const std::int32_t value = TruncateToInt32(QVUtils::ParseFloat(row.m_valueNum));
    // These codes are one lower than the StatType values for the same stats, so the enum can't be
    // used here. No code touches HP, in line with CreatureStatsAt, which takes no mega part for
    // HP.
    switch (row.m_effectType) {
      case 1: bonus.m_physicalDmg += value; break;
      case 2: bonus.m_physicalDef += value; break;
      case 3: bonus.m_magicalDmg += value; break;
      case 4: bonus.m_magicalDef += value; break;
      case 5: bonus.m_speed += value; break;
      default: break;
    }
  }
  return bonus;
}

// The effort table and the mega bonus are optional and count as 0 when null. A null base gives a
// default result, with no flat bonuses either.
CreatureStats CreatureStatsAt(const CreatureTable& t, const EffortTable* effort, const protocol::Card& card,
                              std::int32_t level, const QVLocalAbilityInfo* base, const QVLocalAbilityInfo* mega) {
  CreatureStats out;
  if (base == nullptr) return out;
  static const QVLocalCharacterStarUpgradeAbility kNoStar;
  static const QVLocalCharacterUpgradeAblityList kNoQuality;
  const auto* starRow = FindStarRates(t, card.star);
  const auto* qualityRow = FindQualityRates(t, card.quality);
  const auto& S = starRow ? *starRow : kNoStar;
  const auto& Q = qualityRow ? *qualityRow : kNoQuality;

  float nPhyDmg = 1, nPhyDef = 1, nSpecialDmg = 1, nSpecialDef = 1, nSpeed = 1;
  // Once a personality row is found its factors are used as stored, without the Above0Or fallback.
  // A factor of 0 in the row leaves only the flat bonus of that stat.
  if (const QVLocalPersonality* n = FindPersonality(t, card.personalityId)) {
    nPhyDmg = n->m_phyDmg;
    nPhyDef = n->m_phyDef;
    nSpecialDmg = n->m_specialDmg;
    nSpecialDef = n->m_specialDef;
    nSpeed = n->m_speed;
  }

  const float robot = Above0Or(card.robotRatio, 1.0f);
  float hpFix = 1, dmgFix = 1, defFix = 1;
  if (card.abilityFix) {
    hpFix = Above0Or(card.abilityFix->totalHpFix, 1.0f);
    dmgFix = Above0Or(card.abilityFix->totalDamageFix, 1.0f);
    defFix = Above0Or(card.abilityFix->totalDefenceFix, 1.0f);
  }
  // Despite their names, the "Add" fields are multipliers on top of the shared fix, while the
  // "AddValue" fields are the flat amounts. A fix of 1.5 with an add of 2 gives 3; an add of 0
  // leaves 1.5. Speed has no shared fix.
  const float hpStatFix = card.hpMaxAdd > 0 ? hpFix * card.hpMaxAdd : hpFix;
  const float phyDmgFix = card.physicalDamageAdd > 0 ? dmgFix * card.physicalDamageAdd : dmgFix;
  const float specialDmgFix = card.specialDamageAdd > 0 ? dmgFix * card.specialDamageAdd : dmgFix;
  const float phyDefFix = card.physicalDefenceAdd > 0 ? defFix * card.physicalDefenceAdd : defFix;
  const float specialDefFix = card.specialDefenceAdd > 0 ? defFix * card.specialDefenceAdd : defFix;
  const float speedFix = Above0Or(card.speedAdd, 1.0f);

  const float L = static_cast<float>(level);
  // The stage is the card's, the same for every stat.
  const float ratio = ResetRatio(t, card);
  // Individual values are scaled down by the stage's ratio before entering the formula: 30 at
  // ratio 2 counts as 15.
  auto iv = [&](std::int32_t type) { return static_cast<float>(ValueOf(card.individualAbility, type)) / ratio; };
  auto ev = [&](std::int32_t type) {
    return effort ? static_cast<float>(EffortStatBonus(*effort, type, ValueOf(card.hardAbility, type))) : 0.0f;
  };
  auto megaOf = [&](std::int32_t QVLocalAbilityInfo::*field) { return mega ? static_cast<float>(mega->*field) : 0.0f; };

  // HP has its own formula and takes no nature, robot ratio or mega bonus. As for the other stats,
  // the quality and star rates are added together first, so 1.0 and 0.25 act as one rate of 1.25.
  out.hp = CreatureMaxHp(static_cast<float>(base->m_hp), Q.m_hp + S.m_hpRate, iv(kHp), ev(kHp), L, hpStatFix,
                         card.hpAddValue);
  out.physicalDmg = Stat(static_cast<float>(base->m_physicalDmg), megaOf(&QVLocalAbilityInfo::m_physicalDmg),
                         Q.m_phyDmg + S.m_physicalAtkRate, iv(kPhyDmg), ev(kPhyDmg), L, nPhyDmg, robot, phyDmgFix,
                         card.physicalDamageAddValue);
  out.physicalDef = Stat(static_cast<float>(base->m_physicalDef), megaOf(&QVLocalAbilityInfo::m_physicalDef),
                         Q.m_phyDef + S.m_physicalDefRate, iv(kPhyDef), ev(kPhyDef), L, nPhyDef, robot, phyDefFix,
                         card.physicalDefenceAddValue);
  out.magicalDmg = Stat(static_cast<float>(base->m_magicalDmg), megaOf(&QVLocalAbilityInfo::m_magicalDmg),
                        Q.m_specialDmg + S.m_magicalAtkRate, iv(kSpecialDmg), ev(kSpecialDmg), L, nSpecialDmg, robot,
                        specialDmgFix, card.specialDamageAddValue);
  out.magicalDef = Stat(static_cast<float>(base->m_magicalDef), megaOf(&QVLocalAbilityInfo::m_magicalDef),
                        Q.m_specialDef + S.m_magicalDefRate, iv(kSpecialDef), ev(kSpecialDef), L, nSpecialDef, robot,
                        specialDefFix, card.specialDefenceAddValue);
  out.speed = Stat(static_cast<float>(base->m_speed), megaOf(&QVLocalAbilityInfo::m_speed), Q.m_speed + S.m_speedRate,
                   iv(kSpeed), ev(kSpeed), L, nSpeed, robot, speedFix, card.speedAddValue);
  return out;
}

// Uses the card's own level and mega level. An unknown species gives a default result, as does one
// without ability info, whose null base is handled in CreatureStatsAt.
CreatureStats CreatureStatsOf(const CreatureTable& t, const EffortTable* effort, const protocol::Card& card) {
  const QVLocalCharacterInfo* species = FindSpecies(t, card.cardId);
  if (species == nullptr) return {};
  const QVLocalAbilityInfo mega = MegaBonus(t, card, species);
  return CreatureStatsAt(t, effort, card, card.level, species->m_abilityInfo.get(), &mega);
}

// ---- growth steps ----

std::int32_t StarCap(const QVLocalCharacterInfo& species) { return species.m_isMega == 1 ? 13 : 7; }

std::int32_t QualityCap(const QVLocalCharacterInfo& species) { return species.m_isMega == 1 ? 21 : 15; }

const std::vector<QVLocalCharacterStarCond_Item>* StarStepItems(const CreatureTable& t,
                                                                const QVLocalCharacterInfo& species,
                                                                std::int32_t star) {
  const QVLocalCharacterStarCond* row = FindStarCond(t, species.m_starCond);
  // Stars count from 1, so star 1 reads entry 0. Star 0 and stars past the end of the list give
  // null; otherwise the pointer refers to the table's own list.
  const std::int32_t entry = star - 1;
  if (!row || entry < 0 || entry >= static_cast<std::int32_t>(row->m_starItemList.size())) return nullptr;
  return &row->m_starItemList[static_cast<size_t>(entry)].m_itemList;
}

const QVLocalCharacterUpgradeCond* QualityStepRow(const CreatureTable& t, const QVLocalCharacterInfo& species,
                                                  std::int32_t quality) {
  return FindUpgradeCond(t, species.m_upgradeCond, quality);
}

const QVLocalCharacterEvolutionCond* EvolutionRowOf(const CreatureTable& t, const QVLocalCharacterInfo& species) {
  return FindEvolutionCond(t, species.m_evolutionCond);
}

// ---- skills ----

std::vector<std::int32_t> GrowSkillsKnownAt(const CreatureTable& t, std::int32_t growSkillReference,
                                            std::int32_t level) {
  const auto rows = GrowSkills(t, growSkillReference);
  std::vector<std::int32_t> ids;
  // Walks from the last row back and stops at four skills, so the result is in reverse row order.
  // Rows demanding levels 1, 5, 10, 15, 20 and 30 give, at level 20, the skills of 20, 15, 10 and
  // 5. Rows above the level don't use up a place.
  for (auto it = rows.rbegin(); it != rows.rend() && ids.size() < 4; ++it)
    if ((*it)->m_demandLevel <= level) ids.push_back((*it)->m_skillId);
  return ids;
}

std::vector<protocol::Skill> NewCreatureSkills(const CreatureTable& t, const SkillTable& skills,
                                               std::int32_t speciesId, std::int32_t level) {
  std::vector<protocol::Skill> out;
  const QVLocalCharacterInfo* species = FindSpecies(t, speciesId);
  if (!species) return out;
  for (std::int32_t id : GrowSkillsKnownAt(t, species->m_growSkillReference, level)) {
    const QVLocalActiveSkillInfo* row = FindActiveSkill(skills, id);
    // A skill without a row is dropped and not replaced by an earlier one, so the creature may
    // start with fewer than four.
    if (!row) continue;
    protocol::Skill& s = out.emplace_back();
    s.skillId = id;
    s.level = 1;
    s.pp = row->m_ppVal;
    s.using_ = true;
    // Read after the new element is in the list, so orders start at 1 and have no gaps even when
    // an id was skipped.
    s.order = static_cast<std::int32_t>(out.size());
  }
  return out;
}

// ---- equipment ----

std::int32_t EquipmentValueAt(std::int32_t base, std::int32_t improveLv, float rate) {
  // Returning early keeps an unimproved value out of float, which can't hold every integer above
  // 16,777,216. With base 10, level 3 and rate 1.5 the line below gets 14.5 and returns 14.
  if (improveLv < 1) return base;
  return TruncateToInt32(static_cast<float>(base) + static_cast<float>(improveLv) * rate);
}

CreatureStats WornEquipmentBonus(const ItemTable& items, const protocol::Card& card) {
  // Summed wide: a corrupt table cannot wrap a bonus round.
  std::array<std::int64_t, 6> sum{};
  for (const protocol::Equipment& worn : card.equipments) {
    const QVLocalItemInfo* item = FindFirst(items.m_itemList, [&](const QVLocalItemInfo& i) { return i.m_id == worn.itemId; });
    if (!item || !item->m_equipmentProperty) continue;
    const QVLocalEquipmentInfo& e = *item->m_equipmentProperty;
    const std::int32_t lv = worn.strengthenLevel;
    // Each piece is truncated before it is summed, so two pieces worth 14.5 add 28, not 29. The
    // slot order here must match the one read back into the result below.
    sum[0] += EquipmentValueAt(e.m_hp, lv, e.m_hpUpgradeRate);
    sum[1] += EquipmentValueAt(e.m_physicalDamage, lv, e.m_physicalDmgUpgradeRate);
    sum[2] += EquipmentValueAt(e.m_magicalDamage, lv, e.m_magicalDmgUpgradeRate);
    sum[3] += EquipmentValueAt(e.m_physicalDefence, lv, e.m_physicalDefUpgradeRate);
    sum[4] += EquipmentValueAt(e.m_magicalDefence, lv, e.m_magicalDefUpgradeRate);
    sum[5] += EquipmentValueAt(e.m_speed, lv, e.m_speedUpgradeRate);
  }
  auto narrow = [](std::int64_t v) { return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX)); };
  CreatureStats out;
  out.hp = narrow(sum[0]);
  out.physicalDmg = narrow(sum[1]);
  out.magicalDmg = narrow(sum[2]);
  out.physicalDef = narrow(sum[3]);
  out.magicalDef = narrow(sum[4]);
  out.speed = narrow(sum[5]);
  return out;
}

const QVEquipmentImproveCond::LvInfo* EquipmentImproveStep(const ItemTable& items, std::int32_t quality,
                                                          std::int32_t lv) {
  // Guards front(), which is undefined on an empty vector.
  if (items.m_blackSmithImproveInfoList.empty()) return nullptr;
  const auto& conds = items.m_blackSmithImproveInfoList.front().m_condIdList;
  if (quality < 1 || static_cast<std::size_t>(quality) > conds.size()) return nullptr;
  // Quality and level both count from 1. Quality 2 at level 1 takes the second condition id, finds
  // the condition with that id, and returns its first level entry.
  const std::int32_t condId = conds[static_cast<std::size_t>(quality - 1)];
  const auto* cond = FindFirst(items.m_equipmentImproveCondList, [&](const auto& c) { return c.m_improveCondId == condId; });
  if (!cond || lv < 1 || static_cast<std::size_t>(lv) > cond->m_lvInfoList.size()) return nullptr;
  return &cond->m_lvInfoList[static_cast<std::size_t>(lv - 1)];
}

std::int32_t EquipmentTopImproveLv(const ItemTable& items) {
  // The row is found by its building level, not by its position; without a level 1 row the cap is
  // 0.
  const auto* r = FindFirst(items.m_blackSmithImproveInfoList, [](const auto& b) { return b.m_buidingLv == 1; });
  return r ? r->m_maxImproveLv : 0;
}

}  // namespace ConfigLookup
