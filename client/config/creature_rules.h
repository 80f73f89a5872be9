#pragma once
// The rules of creature growth that the client shows and the game's servers
// apply, read from the creature, skill, item and effort tables: a creature's
// six stats and power, the reset stage of its individual values, what each
// growth step costs, the skills a species knows at a level and what worn
// equipment adds. Pure functions over the rows; a missing row answers as each
// one says, never an error.

#include <cstdint>
#include <utility>
#include <vector>

#include "client/config/creature_lookup.h"
#include "generated/config/records.h"
#include "generated/protocol/messages.h"

namespace ConfigLookup {

using EffortTable = LocalDataProto::QVLocalEffortValueInfo;
using ItemTable = LocalDataProto::QVLocalItemList;
using SkillTable = LocalDataProto::QVLocalSkillList;
// A price: item ids with amounts, in the order shown; gold and crystals by
// their item ids.
using Cost = std::vector<std::pair<std::int32_t, std::int32_t>>;

inline constexpr std::int32_t kGoldItemId = 100000001;
inline constexpr std::int32_t kCrystalItemId = 100000002;

struct CreatureStats {
  std::int32_t hp = 0;
  std::int32_t physicalDmg = 0;
  std::int32_t magicalDmg = 0;
  std::int32_t physicalDef = 0;
  std::int32_t magicalDef = 0;
  std::int32_t speed = 0;
  // Combat power: the sum of the six (saturating).
  std::int32_t Total() const;
};

// ---- individual values ----

// A card's six stored individual values in the order the reset stage reads
// them: HP, special attack, special defence, speed, defence, attack.
std::vector<std::int32_t> ResetOrderValues(const protocol::Card& card);
// The reset stage of six values in that order: the stage before a second
// awakening once every value reaches its top, else the position (from 1) of
// the first row whose low end the HP value reaches and whose top not every
// value reaches; 0 when no row fits.
std::int32_t ResetStage(const CreatureTable& t, const std::vector<std::int32_t>& values);
// The first reset row of a stage; none when no row has it.
const LocalDataProto::QVLocalCharacterResetInfo* ResetRowOfStage(const CreatureTable& t, std::int32_t stage);
// The reset row the card's values stand in (the one its reroll costs and rolls in).
const LocalDataProto::QVLocalCharacterResetInfo* ResetRowOf(const CreatureTable& t, const protocol::Card& card);
// Whether six values in that order stand at the top a reroll can reach: in
// the stage of the last row before a second awakening, every one at its top.
bool ValuesAtTop(const CreatureTable& t, const std::vector<std::int32_t>& values);
// What the card's individual values are divided by in the formula: its
// stage row's ratio, 1 without one.
float ResetRatio(const CreatureTable& t, const protocol::Card& card);
// A reroll's price from a reset row with `locks` stats kept: the row's base
// items, then for n locks entry n - 1 of each of its three lock lists, an
// item named twice summed, in the order of first appearance.
Cost RerollCost(const LocalDataProto::QVLocalCharacterResetInfo& row, std::size_t locks);

// ---- stats ----

// The mega bonus: for a species above evolution rank 4 and a card with mega
// data, every mega level row of the species up to the card's level adds its
// value (truncated) to its stat; HP never gains.
LocalDataProto::QVLocalAbilityInfo MegaBonus(const CreatureTable& t, const protocol::Card& card,
                                             const LocalDataProto::QVLocalCharacterInfo* species);
// The creature formula at `level` from base stats and an optional mega bonus:
// quality and star rates, individual values over the reset ratio, effort
// bonuses (none without an effort table), nature, robot ratio, fixes and
// flat bonuses, in 32-bit float in a fixed order, truncated toward zero. No
// base row gives six zeros; a missing star, quality or nature row adds no
// rate and multiplies by 1.
CreatureStats CreatureStatsAt(const CreatureTable& t, const EffortTable* effort, const protocol::Card& card,
                              std::int32_t level, const LocalDataProto::QVLocalAbilityInfo* base,
                              const LocalDataProto::QVLocalAbilityInfo* mega);
// A card's stats as every screen shows them: its species' base and mega
// bonus at its own level; six zeros for an unknown species.
CreatureStats CreatureStatsOf(const CreatureTable& t, const EffortTable* effort, const protocol::Card& card);

// ---- growth steps ----

// The highest star and quality of a species: 13 and 21 for a mega form, 7
// and 15 otherwise.
std::int32_t StarCap(const LocalDataProto::QVLocalCharacterInfo& species);
std::int32_t QualityCap(const LocalDataProto::QVLocalCharacterInfo& species);
// The materials of the step from `star` to the next: entry star - 1 of the
// species' star row; none without a row or such an entry. The entry's gold
// figure is not part of the price (no window shows it).
const std::vector<LocalDataProto::QVLocalCharacterStarCond_Item>* StarStepItems(
    const CreatureTable& t, const LocalDataProto::QVLocalCharacterInfo& species, std::int32_t star);
// The quality row of the step from the card's quality: its needed level and
// items; none without one.
const LocalDataProto::QVLocalCharacterUpgradeCond* QualityStepRow(const CreatureTable& t,
                                                                  const LocalDataProto::QVLocalCharacterInfo& species,
                                                                  std::int32_t quality);
// The species' evolution row (by its evolution condition id); none without one.
const LocalDataProto::QVLocalCharacterEvolutionCond* EvolutionRowOf(const CreatureTable& t,
                                                                    const LocalDataProto::QVLocalCharacterInfo& species);

// ---- skills ----

// The grow skills a creature of the group knows at `level`: the latest four
// whose level it has reached, latest first.
std::vector<std::int32_t> GrowSkillsKnownAt(const CreatureTable& t, std::int32_t growSkillReference,
                                            std::int32_t level);
// A new creature's skills by the tables: those grow skills in use, in that
// order, each with the full PP of its skill row (a skill without a row is
// left out).
std::vector<protocol::Skill> NewCreatureSkills(const CreatureTable& t, const SkillTable& skills,
                                               std::int32_t speciesId, std::int32_t level);

// ---- equipment ----

// An equipment value at an improve level: the base below level 1, else the
// base plus level times rate, truncated.
std::int32_t EquipmentValueAt(std::int32_t base, std::int32_t improveLv, float rate);
// What the card's worn equipment adds to its six stats as flat bonuses: each
// worn item's equipment property at its improve level, summed. An item the
// table lacks adds nothing.
CreatureStats WornEquipmentBonus(const ItemTable& items, const protocol::Card& card);

// The gold and ore of improving equipment of a quality to level `lv`: row
// lv - 1 of the condition the blacksmith's first level names for the
// quality; none past either list.
const LocalDataProto::QVEquipmentImproveCond::LvInfo* EquipmentImproveStep(const ItemTable& items,
                                                                          std::int32_t quality, std::int32_t lv);
// The highest improve level the blacksmith's first level allows; 0 without one.
std::int32_t EquipmentTopImproveLv(const ItemTable& items);

}  // namespace ConfigLookup
