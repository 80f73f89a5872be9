// The crafts of the items table: equipment improvement, forging and the pet
// stones' lookups.
#include <algorithm>
#include <type_traits>

#include "client/config/creature_lookup.h"
#include "client/config/creature_rules.h"
#include "client/config/pet_stone_lookup.h"
#include "client/config/qv_config_load.h"
#include "client/items/qv_item_data_mgr.h"
#include "platform/engine/log.h"
#include "platform/engine/scheduler.h"
#include "platform/uikit/localization.h"

namespace {

using Forging = QVItemDataMgr::Forging;

// The pointers and references handed out by the lookups below lead into this table, so they last
// only while something still owns it; a reload installs another table object. It is null until a
// table is installed, which is why the callers test it first.
const LocalDataProto::QVLocalItemList* Table() { return QVConfigTables::Instance().items.get(); }

std::string Frame() { return "[" + std::to_string(engine::Time::frameCount()) + "]"; }

std::int32_t PlayerGold() { return QVItemDataMgr::PlayerAmount(QVCurrency::Gold); }
std::int32_t PlayerCityOre() { return QVItemDataMgr::PlayerAmount(QVCurrency::CityOre); }

// One null covers two cases, no item table and a table without pet stones, so callers need a
// single test.
const LocalDataProto::QVLocalPetStoneItemList* PetStones() {
  return Table() && Table()->m_petStoneItemList ? Table()->m_petStoneItemList.get() : nullptr;
}

}  // namespace

// ---- improvement ----

std::int32_t QVItemDataMgr::GetEquipmentImproveCondId(std::int32_t quality) {
  // front() on an empty list is undefined, so an empty list has to leave here, as a missing table
  // does.
  if (!Table() || Table()->m_blackSmithImproveInfoList.empty()) {
    engine::Debug::LogError(
        "QVItemDataMgr: no blacksmith records; no "
        "improvement condition for quality " +
        std::to_string(quality));
    return 0;
  }
  // The answer comes from the first blacksmith record, whatever its building level.
  const auto& conds = Table()->m_blackSmithImproveInfoList.front().m_condIdList;
  // Quality counts from 1 and the list from 0. With the list {11, 12}, quality 2 reads index 1 and
  // gives condition 12, while 0 and 3 are logged and give 0.
  if (quality < 1 || static_cast<std::size_t>(quality) > conds.size()) {
    engine::Debug::LogError("QVItemDataMgr: quality " + std::to_string(quality) +
                            " is past the blacksmith's condition list of " + std::to_string(conds.size()));
    return 0;
  }
  return conds[quality - 1];
}

// Finds what one improvement step costs: the quality selects a condition, the condition's record
// holds one entry per level. Level 1 is the first entry. Null means the step has no price, so
// callers must test the result before reading a cost from it.
const LocalDataProto::QVEquipmentImproveCond::LvInfo* QVItemDataMgr::GetEquipmentImproveCostInfo(std::int32_t quality,
                                                                                                 std::int32_t lv) {
  if (!Table()) return nullptr;
  // The price the server takes; a miss is told apart for the log.
  if (const auto* step = ConfigLookup::EquipmentImproveStep(*Table(), quality, lv)) return step;
  // From here on the answer is already null; the second lookup serves the log only. A quality
  // outside the condition list is reported by this call itself.
  const std::int32_t condId = GetEquipmentImproveCondId(quality);
  const auto* cond = ConfigLookup::FindFirst(Table()->m_equipmentImproveCondList,
                                             [&](const auto& c) { return c.m_improveCondId == condId; });
  // A condition that has a record but no entry for the level is reported with the list's size. A
  // condition without a record returns null with no message from this branch.
  if (cond)
    engine::Debug::LogError("QVItemDataMgr: improvement level " + std::to_string(lv) + " is past the cost list of " +
                            std::to_string(cond->m_lvInfoList.size()) + " (condition " + std::to_string(condId) + ")");
  return nullptr;
}

std::int32_t QVItemDataMgr::GetEquipmentMaxImproveLv() { return Table() ? ConfigLookup::EquipmentTopImproveLv(*Table()) : 0; }

// Takes the last blacksmith record instead of searching for the highest building level, so the
// answer depends on the order of the rows in the table.
std::int32_t QVItemDataMgr::GetEquipmentMaxImproveLvByMaxBuildingLv() {
  if (!Table() || Table()->m_blackSmithImproveInfoList.empty()) {
    engine::Debug::LogError(
        "QVItemDataMgr: no blacksmith records; the highest "
        "improvement level is 0");
    return 0;
  }
  return Table()->m_blackSmithImproveInfoList.back().m_maxImproveLv;
}

// 0 stands both for a missing table and for a quality with no limit record; a caller can't tell
// them apart from the result.
std::int32_t QVItemDataMgr::GetEquipmentImproveLimitLv(std::int32_t quality) {
  if (!Table()) return 0;
  const auto* r = ConfigLookup::FindFirst(Table()->m_equipmentImproveLimitList,
                                          [&](const auto& l) { return l.m_quality == quality; });
  return r ? r->m_MaxLv : 0;
}

// The overload is chosen by the type of the base value: whole numbers come here and drop the
// fraction. Base 100 at level 3 with rate 2.5 is 107.5 and gives 107.
std::int32_t QVItemDataMgr::GetEquipmentUpgradeValue(std::int32_t baseValue, std::int32_t lv, float upgradeRate) {
  // The value the server adds to a creature wearing it.
  return ConfigLookup::EquipmentValueAt(baseValue, lv, upgradeRate);
}

// The fraction overload keeps its decimals: 0.1 at level 2 with rate 0.05 gives 0.2. Below level 1
// the base comes back untouched, so callers may subtract it and get exactly 0.
float QVItemDataMgr::GetEquipmentUpgradeValue(float baseValue, std::int32_t lv, float upgradeRate) {
  if (lv < 1) return baseValue;
  const float step = static_cast<float>(lv) * upgradeRate;
  return baseValue + step;
}

// Describes what the single step from lv - 1 to lv adds, one line per ability, where
// EquipmentPropertyText shows the total gain since level 0. The abilities are chosen by their
// upgrade rate, so one that has a base value but no rate is left out.
std::string QVItemDataMgr::GetEquipmentImproveString(std::int32_t lv, const LocalDataProto::QVLocalEquipmentInfo& e) {
  std::string out;
  // Int abilities show their gain, fractions the gain in per cent.
  auto add = [&](auto base, float rate, const char* key) {
    if (rate <= 0) return;
    // The difference is taken between two finished values, so whole abilities show the gain after
    // rounding. With base 100 and rate 2.5, level 2 is 105 and level 3 is 107: that step shows 2,
    // although the step before it showed 3.
    const auto gain = GetEquipmentUpgradeValue(base, lv, rate) - GetEquipmentUpgradeValue(base, lv - 1, rate);
    // Decided at compile time from the type of the base. A fraction is scaled for display, so a
    // gain of 0.125 is passed to the text as 12.5.
    if constexpr (std::is_same_v<decltype(base), float>)
      out += uikit::Localization::Format(key, gain * 100.0f) + "\n";
    else
      out += uikit::Localization::Format(key, gain) + "\n";
  };
  // The order of these calls is the order of the lines in the text.
  add(e.m_hp, e.m_hpUpgradeRate, "HP_AFFIX");
  add(e.m_physicalDamage, e.m_physicalDmgUpgradeRate, "PHYSICAL_DMG_AFFIX");
  add(e.m_magicalDamage, e.m_magicalDmgUpgradeRate, "MAGICAL_DMG_AFFIX");
  add(e.m_physicalDefence, e.m_physicalDefUpgradeRate, "PHYSICAL_DEF_AFFIX");
  add(e.m_magicalDefence, e.m_magicalDefUpgradeRate, "MAGICAL_DEF_AFFIX");
  add(e.m_criticalRate, e.m_criticalUpgradeRate, "CRITICAL_RATE_AFFIX");
  add(e.m_criticalDamage, e.m_criticalDmgUpgradeRate, "CRITICAL_DMG_AFFIX");
  add(e.m_speed, e.m_speedUpgradeRate, "SPEED_AFFIX");
  add(e.m_dodge, e.m_dodgeUpgradeRate, "DODGE_AFFIX");
  add(e.m_weaknessAtkRate, e.m_weaknessAtkUpgradeRate, "WEAKNESS_ATK_AFFIX");
  add(e.m_blockRate, e.m_blockUpgradeRate, "BLOCK_AFFIX");
  add(e.m_penetrationRate, e.m_penetrationUpgradeRate, "PENETRATION_AFFIX");
  // Each line ends in a newline, so the last one is cut off. The test is needed because pop_back
  // on an empty string is undefined.
  if (!out.empty()) out.pop_back();
  return out;
}

// Builds the full ability text of a piece at level lv: base values, and beside them the gain
// improvement has brought so far. Here an ability is listed when its base is above 0, whatever its
// rate. The two key parameters separate a line with the base alone from one that takes base and
// gain.
std::string QVItemDataMgr::EquipmentPropertyText(const LocalDataProto::QVLocalEquipmentInfo& e, std::int32_t lv) {
  std::string out;
  auto line = [&](std::string text) { out += std::move(text) + "\n"; };
  // Whole abilities without improvement.
  auto plain = [&](std::int32_t base, const char* key) {
    if (base > 0) line(uikit::Localization::Format(key, base));
  };
  auto whole = [&](std::int32_t base, float rate, const char* key, const char* keyGain) {
    if (base <= 0) return;
    // The total gain since level 0: base 100 with rate 5 at level 2 gives 110 - 100 = 10. At level
    // 0, or where rounding swallows the gain, it is 0 and the shorter text is used.
    const std::int32_t gain = GetEquipmentUpgradeValue(base, lv, rate) - base;
    line(gain == 0 ? uikit::Localization::Format(key, base) : uikit::Localization::Format(keyGain, base, gain));
  };
  // Fractions show as per cent.
  auto share = [&](float base, float rate, const char* key, const char* keyGain) {
    if (base <= 0) return;
    // Comparing this float with 0 is meaningful because level 0 and rate 0 both give back the base
    // itself, so the subtraction leaves exactly 0.
    const float gain = GetEquipmentUpgradeValue(base, lv, rate) - base;
    line(gain == 0 ? uikit::Localization::Format(key, base * 100.0f)
                   : uikit::Localization::Format(keyGain, base * 100.0f, gain * 100.0f));
  };
  // The calls run in display order; moving one moves its line in the text.
  plain(e.m_strength, "STR_AFFIX");
  plain(e.m_dexterity, "DEX_AFFIX");
  plain(e.m_intelligence, "INT_AFFIX");
  plain(e.m_vitality, "VIT_AFFIX");
  plain(e.m_agility, "AGI_AFFIX");
  whole(e.m_physicalDamage, e.m_physicalDmgUpgradeRate, "PHYSICAL_DMG_AFFIX", "PHYSICAL_DMG_AFFIX_1");
  whole(e.m_magicalDamage, e.m_magicalDmgUpgradeRate, "MAGICAL_DMG_AFFIX", "MAGICAL_DMG_AFFIX_1");
  whole(e.m_physicalDefence, e.m_physicalDefUpgradeRate, "PHYSICAL_DEF_AFFIX", "PHYSICAL_DEF_AFFIX_1");
  whole(e.m_magicalDefence, e.m_magicalDefUpgradeRate, "MAGICAL_DEF_AFFIX", "MAGICAL_DEF_AFFIX_1");
  whole(e.m_speed, e.m_speedUpgradeRate, "SPEED_AFFIX", "SPEED_AFFIX_1");
  share(e.m_criticalRate, e.m_criticalUpgradeRate, "CRITICAL_RATE_AFFIX", "CRITICAL_RATE_AFFIX_1");
  share(e.m_criticalDamage, e.m_criticalDmgUpgradeRate, "CRITICAL_DMG_AFFIX", "CRITICAL_DMG_AFFIX_1");
  // Hit rate is passed a rate of 0, so its gain stays 0 and the gain key is never used; the same
  // key fills both places.
  share(e.m_hitRate, 0, "HIT_RATE_AFFIX", "HIT_RATE_AFFIX");
  share(e.m_dodge, e.m_dodgeUpgradeRate, "DODGE_AFFIX", "DODGE_AFFIX_1");
  whole(e.m_hp, e.m_hpUpgradeRate, "HP_AFFIX", "HP_AFFIX_1");
  share(e.m_weaknessAtkRate, e.m_weaknessAtkUpgradeRate, "WEAKNESS_ATK_AFFIX", "WEAKNESS_ATK_AFFIX_1");
  // Block and penetration have one key; the gain is its second argument.
  share(e.m_blockRate, e.m_blockUpgradeRate, "BLOCK_AFFIX", "BLOCK_AFFIX");
  share(e.m_penetrationRate, e.m_penetrationUpgradeRate, "PENETRATION_AFFIX", "PENETRATION_AFFIX");
  if (!out.empty()) out.pop_back();
  return out;
}

// ---- forging ----

const std::vector<Forging>& QVItemDataMgr::GetEquipmentForgingList() {
  // The empty list is static because the function returns a reference, which must outlive the call
  // when there is no table.
  static const std::vector<Forging> kEmpty;
  return Table() ? Table()->m_forgingList : kEmpty;
}

// Looks up the recipe that makes this item; a null result is what the callers use to recognise an
// item that can't be forged. Each miss writes a trace line, so code that expects misses searches
// the list directly.
const Forging* QVItemDataMgr::GetEquipmentForgingInfo(std::int32_t equipmentId) {
  const Forging* r = ConfigLookup::FindFirst(GetEquipmentForgingList(),
                                             [&](const Forging& f) { return f.m_equipmentId == equipmentId; });
  // Most items have no recipe (materials, white equipment): an answer, not a fault.
  if (!r) engine::Debug::Trace(Frame() + "返回本地装备null,propertyId:" + std::to_string(equipmentId));
  return r;
}

// Goes from a material to what it is used for: the first recipe in table order that lists it wins,
// even if later ones use it too. 0 means that no recipe does.
std::int32_t QVItemDataMgr::GetForgingequipmentId(std::int32_t materialId) {
  for (const Forging& f : GetEquipmentForgingList())
    for (const auto& m : f.m_matItemList)
      if (m.m_id == materialId) return f.m_equipmentId;
  return 0;
}

// Tells whether a piece can be forged now and, if not, what stops it. It also changes state: a
// short material that can itself be forged is added to m_oneKeyCompoundIdList, and
// DecideNextMaterialNum sets isOneKeyCompound. Example: a helm needs 2 plates, 1 is held, and a
// plate needs 3 rivets; with 3 rivets and enough gold and ore the plate id is listed and the
// answer is E_COMPOUND_SUCCEED, with 2 rivets it is E_MATERIAL_NOT_ENOUGH.
QVItemDataMgr::CompoundEquiType QVItemDataMgr::IsCompoundEquipment(std::int32_t equipmentId) {
  // Leaves before the recipe lookup, so an empty choice writes no trace line.
  if (equipmentId == -1) return E_NULL;
  const Forging* recipe = GetEquipmentForgingInfo(equipmentId);
  if (!recipe) return E_WHITE_EQUIPMENT;
  const std::int32_t gold = PlayerGold();
  const std::int32_t ore = PlayerCityOre();
  const auto& mats = recipe->m_matItemList;
  for (std::size_t i = 0; i < mats.size(); ++i) {
    const std::int32_t need = mats[i].m_amount;
    const std::int32_t held = GetBackpackItemAmount(mats[i].m_id);
    // Gold is tested ahead of the material in each round. As it doesn't change during the loop,
    // the first round settles it, and a lack of gold is reported whatever the materials are.
    if (gold < recipe->m_forgingNeedGold) return E_GOLD_NOT_ENOUGH;
    if (held < need) {
      // A short material is accepted only if it has a recipe of its own and that recipe can be
      // paid. The recipe test must come first, because DecideNextMaterialNum answers true for an
      // item without one. The search goes one level down, not further.
      if (!GetEquipmentForgingInfo(mats[i].m_id) || !DecideNextMaterialNum(mats[i].m_id)) return E_MATERIAL_NOT_ENOUGH;
      m_oneKeyCompoundIdList.push_back(mats[i].m_id);
    } else if (ore < recipe->m_forgingNeedOrc) {
      return E_ORE_NOT_ENOUGH;
    }
    // Success is given on the last material only, once each earlier one has been held or found
    // forgeable.
    if (i + 1 == mats.size() && gold >= recipe->m_forgingNeedGold && ore >= recipe->m_forgingNeedOrc)
      return E_COMPOUND_SUCCEED;
  }
  return E_NULL;
}

// Checks whether gold, ore and materials cover one forging of this material, and leaves the same
// answer in isOneKeyCompound. That flag therefore describes the last material asked about. An item
// without a recipe counts as true.
bool QVItemDataMgr::DecideNextMaterialNum(std::int32_t materialId) {
  // Searches the list directly instead of through GetEquipmentForgingInfo, which would trace a
  // miss.
  const Forging* recipe = ConfigLookup::FindFirst(GetEquipmentForgingList(),
                                                  [&](const Forging& f) { return f.m_equipmentId == materialId; });
  if (recipe) {
    const std::int32_t gold = PlayerGold();
    const std::int32_t ore = PlayerCityOre();
    for (const auto& m : recipe->m_matItemList) {
      if (gold < recipe->m_forgingNeedGold || GetBackpackItemAmount(m.m_id) < m.m_amount ||
          ore < recipe->m_forgingNeedOrc) {
        isOneKeyCompound = false;
        return false;
      }
    }
  }
  isOneKeyCompound = true;
  return true;
}

// Lists the materials held in too small a number, in recipe order. The duplicate test keeps an id
// that the recipe names twice from appearing twice. Unlike IsCompoundEquipment it leaves the
// one-key state alone, so a screen can call it at will.
std::vector<std::int32_t> QVItemDataMgr::ShortMaterials(std::int32_t equipmentId) const {
  std::vector<std::int32_t> out;
  const Forging* recipe = ConfigLookup::FindFirst(GetEquipmentForgingList(),
                                                  [&](const Forging& f) { return f.m_equipmentId == equipmentId; });
  if (!recipe) return out;
  for (const auto& m : recipe->m_matItemList)
    if (GetBackpackItemAmount(m.m_id) < m.m_amount && std::find(out.begin(), out.end(), m.m_id) == out.end())
      out.push_back(m.m_id);
  return out;
}

// ---- pet stones ----

const LocalDataProto::QVLocalPetStoneInfo* QVItemDataMgr::GetLocalPetStoneInfo(std::int32_t itemId) {
  const auto* stones = PetStones();
  return stones ? ConfigLookup::FindFirst(stones->m_petStoneList,
                                          [&](const auto& s) { return s.m_petStoneItemId == itemId; })
                : nullptr;
}

const LocalDataProto::QVLocalSuperPetStoneInfo* QVItemDataMgr::GetLocalSuperPetStoneInfo(std::int32_t itemId) {
  const auto* stones = PetStones();
  return stones ? ConfigLookup::FindFirst(stones->m_superPetStoneList,
                                          [&](const auto& s) { return s.m_superPetStoneItem == itemId; })
                : nullptr;
}

// Goes from the item to its stone id and then through the upgrade rows. Each match overwrites the
// one before, so the last listed level is returned: rows in the order 3, 1, 2 give 2. An item that
// is no super stone gives 0.
std::int32_t QVItemDataMgr::GetSuperStoneMaxUpgradeLv(std::int32_t itemId) {
  const auto* stone = GetLocalSuperPetStoneInfo(itemId);
  if (!stone) return 0;
  std::int32_t lv = 0;
  // PetStones() can't be null here, since the stone was just found in it.
  for (const auto& u : PetStones()->m_superPetStoneUpgradeList)
    if (u.m_petStoneId == stone->m_petStoneId) lv = u.m_upgradeLv;
  return lv;
}

// Two steps: the item id leads to the stone record, and the ability id kept there leads to the
// ability. Null if either is missing.
const LocalDataProto::QVLocalPetStoneAbility* QVItemDataMgr::GetLocalPetStoneAbility(std::int32_t itemId) {
  const auto* stone = GetLocalPetStoneInfo(itemId);
  if (!stone) return nullptr;
  return ConfigLookup::FindFirst(PetStones()->m_petStoneAbilityList,
                                 [&](const auto& a) { return a.m_petStoneAbilityId == stone->m_petStoneAbilityId; });
}

const LocalDataProto::QVLocalSuperPetStoneUpgrade* QVItemDataMgr::GetLocalSuperPetStoneUpgrade(std::int32_t itemId,
                                                                                              std::int32_t strengthenLv) {
  // The price the server takes for the step.
  return PetStones() ? ConfigLookup::SuperPetStoneStep(*PetStones(), itemId, strengthenLv) : nullptr;
}

// Gathers the abilities a super stone has at one level, in table order. The pointers lead into the
// table. An unknown item or a level without an upgrade row gives an empty list.
std::vector<const LocalDataProto::QVLocalSuperPetStoneAbility*> QVItemDataMgr::GetSuperPetStoneAbilityList(
    std::int32_t itemId, std::int32_t strengthenLv) {
  std::vector<const LocalDataProto::QVLocalSuperPetStoneAbility*> out;
  const auto* level = GetLocalSuperPetStoneUpgrade(itemId, strengthenLv);
  if (!level) return out;
  // The two ids compared have different names: an ability's m_petStoneId is matched with the
  // level's m_petStoneAbilityId, not with the stone's own id. Several rows may share it, hence a
  // list.
  for (const auto& a : PetStones()->m_superPetStoneAbilityList)
    if (a.m_petStoneId == level->m_petStoneAbilityId) out.push_back(&a);
  return out;
}

const LocalDataProto::QVLocalSuperPetStoneCondition* QVItemDataMgr::GetSuperPetStoneCondition(std::int32_t conditionId) {
  const auto* stones = PetStones();
  return stones ? ConfigLookup::FindFirst(stones->m_superPetStoneConditionList,
                                          [&](const auto& c) { return c.m_suitCondition == conditionId; })
                : nullptr;
}

// Follows the ability list one for one, except that an ability whose condition has no record is
// skipped. A condition shared by two abilities appears twice, so positions don't line up with the
// ability list once one is skipped.
std::vector<const LocalDataProto::QVLocalSuperPetStoneCondition*> QVItemDataMgr::GetSuperPetStoneConditionList(
    std::int32_t itemId, std::int32_t strengthenLv) {
  std::vector<const LocalDataProto::QVLocalSuperPetStoneCondition*> out;
  for (const auto* a : GetSuperPetStoneAbilityList(itemId, strengthenLv))
    if (const auto* c = GetSuperPetStoneCondition(a->m_petCondittionSys)) out.push_back(c);
  return out;
}

// Returns a copy of the cost list in the first record, so the caller may keep it across a reload.
// Without pet stones or cost records it is empty.
std::vector<LocalDataProto::QVLocalPetStoneSmeltCost_SmeltCostInfo> QVItemDataMgr::GetPetStoneSmeltCostList() {
  const auto* stones = PetStones();
  if (!stones || stones->m_petStoneSmeltCostList.empty()) return {};
  return stones->m_petStoneSmeltCostList.front().m_costInfoList;
}
