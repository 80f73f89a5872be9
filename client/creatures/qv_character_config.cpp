// The species table and its lookups.

#include <charconv>

#include "client/config/creature_lookup.h"
#include "client/config/creature_rules.h"
#include "client/config/qv_config_load.h"
#include "client/config/qv_localization.h"
#include "client/core/qv_map_view.h"
#include "client/core/qv_utils.h"
#include "client/creatures/qv_character_data_mgr.h"
#include "client/items/qv_item_data_mgr.h"
#include "client/net/qv_platform_data_mgr.h"
#include "platform/engine/log.h"
#include "platform/uikit/localization.h"

namespace {

using namespace LocalDataProto;
using ConfigLookup::FindAll;
using ConfigLookup::FindFirst;

constexpr const char* kSpeciesFile = "/Xml/RC2/pets.pb";

// Shortest text that reads back as the same float, without an exponent
// ("7.5", "10", "0.1").
std::string FloatText(float value) {
  // The largest float has 39 digits before the point in fixed form, so the buffer has room to
  // spare.
  char buf[64];
  const auto result = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
  // to_chars writes no terminating zero, so the string is built from the start and end pointers.
  return result.ec == std::errc() ? std::string(buf, result.ptr) : "0";
}

}  // namespace

// The flag is set only after the load returns. If the load throws, the flag keeps its earlier
// value.
void QVCharacterDataMgr::LoadLocalCharacterData() {
  LoadCharacterInfo();
  m_hadLoadLocalData = true;
}

void QVCharacterDataMgr::LoadCharacterInfo() {
  const std::string bytes = qv_config_load_detail::ReadTableBytes(kSpeciesFile);
  // Decoding goes into a new table that is published by the last call. An exception before that
  // leaves the table in use untouched.
  auto fresh = std::make_shared<CreatureTable>();
  std::string error;
  if (!LocalDataProto::Decode(bytes, *fresh, &error, kSpeciesFile)) qv_config_load_detail::FailDecode(kSpeciesFile, error);
  QVPlatformDataMgr* platform = QVPlatformDataMgr::SharedInstance();
  if (platform != nullptr && platform->IsMultiLang()) {
    // In multi-language mode the name in the row serves as the lookup key and is overwritten by
    // the text found. This happens before the table is shared, so readers do not meet the keys.
    for (SpeciesInfo& row : fresh->m_characterList) row.m_name = QVLocalization::GetLangText(row.m_name);
  }
  SetLocalCharacterData(std::move(fresh));
}

// The lookups in this class hand out raw pointers into the table. Once the old table loses its
// last owner, pointers taken from it dangle, so callers must not keep them across a reload.
void QVCharacterDataMgr::SetLocalCharacterData(std::shared_ptr<CreatureTable> table) {
  m_localRoot = std::move(table);
  // Readers of the config load's tables see the same rows.
  QVConfigTables::Instance().pets = m_localRoot;
}

const QVCharacterDataMgr::CreatureTable& QVCharacterDataMgr::Table() const {
  // Gives the lookups an empty table to search before anything is loaded, so they report "not
  // found" without testing for null. It is never deleted, which keeps the returned reference valid
  // even during program shutdown.
  static const CreatureTable* empty = new CreatureTable();
  return m_localRoot ? *m_localRoot : *empty;
}

void QVCharacterDataMgr::ChangeCharacterResNameToFake() {
  // Loads when either list is empty, since names are replaced in both. If that load throws, the
  // error is logged and no name is changed.
  if (Table().m_characterList.empty() || Table().m_enemyList.empty()) {
    try {
      LoadLocalCharacterData();
    } catch (const QVConfigLoadError& e) {
      engine::Debug::LogError(std::string("fake names: the species table did not load: ") + e.what());
      return;
    }
  }
  if (!m_localRoot) return;
  // Rows are edited in place, so existing pointers into the table see the new names too. Lookups
  // by model name must use the replaced name from then on. Loading the table again brings back the
  // names from the data, and this has to be called once more.
  for (SpeciesInfo& row : m_localRoot->m_characterList) {
    // An empty replacement means that the row keeps its own value. Model and display name are
    // decided separately.
    if (!row.m_fakeModleRes.empty()) row.m_modelName = row.m_fakeModleRes;
    if (!row.m_fakeName.empty()) row.m_name = row.m_fakeName;
  }
  for (QVLocalEnemyInfo& enemy : m_localRoot->m_enemyList)
    if (!enemy.m_nameFake.empty()) enemy.m_name = enemy.m_nameFake;
}

const QVCharacterDataMgr::SpeciesInfo* QVCharacterDataMgr::GetLocalCharacter(int32_t speciesId) const {
  return ConfigLookup::FindSpecies(Table(), speciesId);
}

// The argument's width picks the overload: 32 bits is a species id, 64 bits the serial id of an
// owned card. Passing a serial id as a 32-bit value would compile and search for the wrong thing.
const QVCharacterDataMgr::SpeciesInfo* QVCharacterDataMgr::GetLocalCharacter(int64_t serialId) const {
  CardPtr card = GetPbCard(serialId);
  return card ? GetLocalCharacter(card->cardId) : nullptr;
}

// Compares the whole name, case included, and returns the first match in table order.
const QVCharacterDataMgr::SpeciesInfo* QVCharacterDataMgr::GetLocalCharacter(const std::string& modelName) const {
  return FindFirst(Table().m_characterList, [&](const SpeciesInfo& r) { return r.m_modelName == modelName; });
}

std::string QVCharacterDataMgr::GetLocalCharacterModelName(int32_t speciesId) const {
  const SpeciesInfo* row = GetLocalCharacter(speciesId);
  return row ? row->m_modelName : "";
}

std::string QVCharacterDataMgr::GetLocalCharacterModelName(int64_t serialId) const {
  const SpeciesInfo* row = GetLocalCharacter(serialId);
  return row ? row->m_modelName : "";
}

// Keeps owned cards with a rarity above 1, in the order they are held. Cards whose species row is
// missing are left out.
QVCharacterDataMgr::CardList QVCharacterDataMgr::GetPetRankList() const {
  CardList found;
  for (const CardPtr& c : m_pbCharacterList) {
    const SpeciesInfo* row = GetLocalCharacter(c->cardId);
    if (row && row->m_rare > 1) found.push_back(c);
  }
  return found;
}

// Follows the superior ids to the end of the line: from 1, with 1 leading to 2 and 2 to 3, the
// result is 3. A species without a superior returns the address of the argument itself, so that
// row must outlive the result.
const QVCharacterDataMgr::SpeciesInfo* QVCharacterDataMgr::GetLocalHighestCharacter(const SpeciesInfo& row) const {
  const SpeciesInfo* at = &row;
  // Bounded by the table size: a loop in the evolution chain (bad data) ends.
  for (size_t steps = 0; at->m_superiorId >= 1 && steps <= Table().m_characterList.size(); ++steps) {
    const SpeciesInfo* next = GetLocalCharacter(at->m_superiorId);
    // A superior id without a row ends the walk at the last form that does exist.
    if (next == nullptr) break;
    at = next;
  }
  return at;
}

// An unknown species gives -2, not the -1 used by the condition id getters below.
int32_t QVCharacterDataMgr::GetCharacterElement1(int32_t speciesId) const {
  const SpeciesInfo* row = GetLocalCharacter(speciesId);
  return row ? row->m_elementType1 : -2;
}

int32_t QVCharacterDataMgr::GetCharacterElement2(int32_t speciesId) const {
  const SpeciesInfo* row = GetLocalCharacter(speciesId);
  return row ? row->m_elementType2 : -2;
}

int32_t QVCharacterDataMgr::GetEvolutionConditionId(int32_t speciesId) const {
  const SpeciesInfo* row = GetLocalCharacter(speciesId);
  return row ? row->m_evolutionCond : -1;
}

const LocalDataProto::QVLocalCharacterEvolutionCond* QVCharacterDataMgr::GetEvolutionConditionInfo(
    int32_t speciesId) const {
  // The row the server prices the evolution by.
  const SpeciesInfo* row = GetLocalCharacter(speciesId);
  return row ? ConfigLookup::EvolutionRowOf(Table(), *row) : nullptr;
}

// Returns -1 both for an unknown species and for one without an evolution row, so test for it
// before comparing levels.
int32_t QVCharacterDataMgr::GetEvolutionNeedLv(int32_t speciesId) const {
  const auto* cond = GetEvolutionConditionInfo(speciesId);
  return cond ? cond->m_needLv : -1;
}

// The list belongs to the table. Null means that no row was found, which differs from a row with
// an empty list.
const std::vector<QVLocalCharacterEvolutionCond_ExpendItem>* QVCharacterDataMgr::GetEvolutionExpendItemList(
    int32_t speciesId) const {
  const auto* cond = GetEvolutionConditionInfo(speciesId);
  return cond ? &cond->m_expendItemList : nullptr;
}

int32_t QVCharacterDataMgr::GetCharacterUpgradeId(int32_t speciesId) const {
  const SpeciesInfo* row = GetLocalCharacter(speciesId);
  return row ? row->m_upgradeCond : -1;
}

// The quality step's row is the one the server prices the step by.
const std::vector<QVLocalCharacterUpgradeCond_ExpendItem>* QVCharacterDataMgr::GetCharacterUpgradeExpendList(
    int32_t speciesId, int32_t qualityLv) const {
  const SpeciesInfo* row = GetLocalCharacter(speciesId);
  const auto* cond = row ? ConfigLookup::QualityStepRow(Table(), *row, qualityLv) : nullptr;
  return cond ? &cond->m_itemList : nullptr;
}

// Uses the same row lookup as GetCharacterUpgradeExpendList, so the level and the items shown for
// a step come from one row.
int32_t QVCharacterDataMgr::GetCharacterUpgradeLv(int32_t speciesId, int32_t qualityLv) const {
  const SpeciesInfo* row = GetLocalCharacter(speciesId);
  const auto* cond = row ? ConfigLookup::QualityStepRow(Table(), *row, qualityLv) : nullptr;
  return cond ? cond->m_needLv : -1;
}

const QVLocalCharacterUpgradeCond* QVCharacterDataMgr::GetCharacterUpgradeCond(int32_t upgradeId) const {
  return ConfigLookup::FindTransferCond(Table(), upgradeId);
}

// The readiness checks take an entry's index plus 1 as its equipment place, so the order of this
// list carries meaning.
const std::vector<QVLocalCharacterUpgradeCond_Equipment>* QVCharacterDataMgr::GetLocalCharacterEquipList(
    int32_t upgradeId) const {
  const auto* cond = GetCharacterUpgradeCond(upgradeId);
  return cond ? &cond->m_equipmentList : nullptr;
}

int32_t QVCharacterDataMgr::GetCharacterUpgradeStarId(int32_t speciesId) const {
  const SpeciesInfo* row = GetLocalCharacter(speciesId);
  return row ? row->m_starCond : -1;
}

const QVLocalCharacterStarCond* QVCharacterDataMgr::GetStarCondition(int32_t starCondId) const {
  return ConfigLookup::FindStarCond(Table(), starCondId);
}

const QVLocalCharacterImproveCond* QVCharacterDataMgr::GetImproveCondition(int32_t improveCondId) const {
  return ConfigLookup::FindImproveCond(Table(), improveCondId);
}

const QVLocalCharacterUpgradeAblityList* QVCharacterDataMgr::GetUpgardeAblity(int32_t qualityLv) const {
  return ConfigLookup::FindQualityRates(Table(), qualityLv);
}

const QVLocalPersonality* QVCharacterDataMgr::GetPersonalityInfo(int32_t personalityId) const {
  return ConfigLookup::FindPersonality(Table(), personalityId);
}

std::vector<QVCharacterItemData> QVCharacterDataMgr::GetCharacterItemListById(int32_t personalityId) const {
  std::vector<QVCharacterItemData> list;
  const QVLocalPersonality* nature = GetPersonalityInfo(personalityId);
  if (nature == nullptr) return list;
  // The order must match the numbered PERSON_ texts: HP is 1, physical damage 2, and so on to
  // speed at 6. Swapping two entries would show a factor under the wrong name.
  const float factors[] = {nature->m_hp,         nature->m_phyDmg,     nature->m_phyDef,
                           nature->m_specialDmg, nature->m_specialDef, nature->m_speed};
  for (int i = 0; i < 6; ++i) {
    // A factor of 1 changes nothing and is left out. With 1.1 for physical damage, 0.9 for speed
    // and 1 elsewhere, the list holds PERSON_2 and PERSON_6. The exact comparison works because 1
    // has an exact float form.
    if (factors[i] == 1.0f) continue;
    list.push_back({uikit::Localization::Get("PERSON_" + std::to_string(i + 1)), factors[i]});
  }
  return list;
}

// Each row applies from its own reset count up to the next row's, and the last row applies to
// everything above it. With rows 1, 3 and 5, a count of 2 uses row 1, 4 uses row 3 and 9 uses row
// 5. A count of 0 lies before the first row and gives null. The rows must be in ascending order.
const std::vector<QVLocalCharacterResetInfo_ResetItem>* QVCharacterDataMgr::GetResetItemList(
    int32_t resetTimes) const {
  const auto& rows = Table().m_characterResetList;
  if (rows.empty()) return nullptr;
  const QVLocalCharacterResetInfo& last = rows.back();
  for (size_t i = 0; i < rows.size(); ++i) {
    if (resetTimes > last.m_resetTimes) return &last.m_resetItemList;
    const bool hasNext = i + 1 < rows.size();
    const bool inRange =
        rows[i].m_resetTimes <= resetTimes && hasNext && resetTimes < rows[i + 1].m_resetTimes;
    if (inRange || resetTimes == rows[i].m_resetTimes) return &rows[i].m_resetItemList;
  }
  return nullptr;
}

const QVLocalCharacterResetInfo* QVCharacterDataMgr::GetResetItemListInfo(int32_t resetTimes) const {
  const auto& rows = Table().m_characterResetList;
  if (rows.empty()) return nullptr;
  // Below the last row only an exact count matches, unlike in GetResetItemList. With rows 1, 3 and
  // 5, a count of 2 gives null here, while 5 and above give the last row.
  if (resetTimes < rows.back().m_resetTimes)
    return FindFirst(rows, [&](const QVLocalCharacterResetInfo& r) { return r.m_resetTimes == resetTimes; });
  return &rows.back();
}

std::vector<const QVLocalCharacterGrowSkillInfo*> QVCharacterDataMgr::GetGrowSkillList(int32_t growId) const {
  return ConfigLookup::GrowSkills(Table(), growId);
}

// The counterpart of GetUnLockGrowSkillList: for one level, a skill of the group is in exactly one
// of the two. At card level 10, a skill that demands 10 is unlocked and one that demands 11 is
// locked.
std::vector<const QVLocalCharacterGrowSkillInfo*> QVCharacterDataMgr::GetLockGrowSkillList(int32_t growId,
                                                                                          int32_t cardLv) const {
  return FindAll(Table().m_characterGrowSkillList, [&](const QVLocalCharacterGrowSkillInfo& r) {
    return r.m_growSkillId == growId && cardLv < r.m_demandLevel;
  });
}

std::vector<const QVLocalCharacterGrowSkillInfo*> QVCharacterDataMgr::GetUnLockGrowSkillList(int32_t growId,
                                                                                            int32_t cardLv) const {
  return FindAll(Table().m_characterGrowSkillList, [&](const QVLocalCharacterGrowSkillInfo& r) {
    return r.m_growSkillId == growId && r.m_demandLevel <= cardLv;
  });
}

// Finds the skills gained by a level-up, so the card must already carry its new level. From old
// level 9 to level 12 it returns those that demand 10, 11 or 12. The old level is excluded because
// its skills were gained before.
std::vector<const QVLocalCharacterGrowSkillInfo*> QVCharacterDataMgr::GetUnLockCardLevelUpSkillList(
    int32_t oldLv, const Card& card) const {
  const SpeciesInfo* row = GetLocalCharacter(card.cardId);
  if (row == nullptr) return {};
  return FindAll(Table().m_characterGrowSkillList, [&](const QVLocalCharacterGrowSkillInfo& r) {
    return r.m_growSkillId == row->m_growSkillReference && oldLv < r.m_demandLevel && r.m_demandLevel <= card.level;
  });
}

std::vector<const QVLocalCharacterStudySkillInfo*> QVCharacterDataMgr::GetStudySkillList(int32_t studyId) const {
  return ConfigLookup::StudySkills(Table(), studyId);
}

// Adds a level limit to the overload above: only skills whose demanded level the card has reached
// are returned.
std::vector<const QVLocalCharacterStudySkillInfo*> QVCharacterDataMgr::GetStudySkillList(int32_t studyId,
                                                                                        int32_t cardLv) const {
  return FindAll(Table().m_characterStudySkillList, [&](const QVLocalCharacterStudySkillInfo& r) {
    return r.m_studySkillId == studyId && r.m_demandLevel <= cardLv;
  });
}

// Goes from the skill to the study groups that teach it, and from each group to the species that
// refer to it. Ids come out grouped by study row, and a species appears again if its group lists
// the skill twice.
std::vector<int32_t> QVCharacterDataMgr::GetCardIdList(int32_t skillId) const {
  std::vector<int32_t> ids;
  for (const auto& study : Table().m_characterStudySkillList) {
    if (study.m_skillId != skillId) continue;
    for (const SpeciesInfo& s : Table().m_characterList) {
      if (s.m_studySkillReference == study.m_studySkillId) ids.push_back(s.m_id);
    }
  }
  return ids;
}

// Builds the evolution line from neighbouring rows and not by following ids, so the stages of a
// line must stand next to each other, lowest first. An id that is not found gives an empty list.
std::vector<int32_t> QVCharacterDataMgr::GetPetModeNameList(int32_t speciesId) const {
  const auto& L = Table().m_characterList;
  std::vector<int32_t> line;
  // The first three rows are read as one three-stage line.
  if (L.size() >= 3) {
    if (L[0].m_id == speciesId) return {speciesId, L[0].m_superiorId, L[1].m_superiorId};
    if (L[1].m_id == speciesId) return {L[0].m_id, speciesId, L[2].m_id};
    if (L[2].m_id == speciesId) return {L[0].m_id, L[1].m_id, speciesId};
  }
  // Starts at 1 because each step reads the row before it.
  for (size_t i = 1; i < L.size(); ++i) {
    if (L[i].m_id != speciesId) continue;
    // A previous row without a superior closes the line before, so this species starts a new one.
    // If rows 20, 21 and 22 follow such a row, with 20 leading to 21 and 21 to 22, asking for 20
    // gives all three.
    if (L[i - 1].m_superiorId == 0) {
      line.push_back(speciesId);
      if (L[i].m_superiorId != 0) {
        line.push_back(L[i].m_superiorId);
        if (i + 1 < L.size() && L[i + 1].m_superiorId != 0) line.push_back(L[i + 1].m_superiorId);
      }
    } else {
      // Here the previous row is the stage below. The row two back is added only if it evolves
      // too, otherwise it ends another line. For 21 in the same example it is left out and the
      // result is 20, 21, 22.
      if (i >= 2 && L[i - 2].m_superiorId != 0) line.push_back(L[i - 2].m_id);
      line.push_back(L[i - 1].m_id);
      line.push_back(speciesId);
      if (L[i].m_superiorId != 0) line.push_back(L[i].m_superiorId);
    }
    return line;
  }
  return line;
}

int32_t QVCharacterDataMgr::GetCurrLvNeedExp(int32_t lv) const { return ConfigLookup::NeedExpOfLevel(Table(), lv); }

const QVLocalCharacterStarUpgradeCntx* QVCharacterDataMgr::GetStarUpgradeCntx(int32_t upgradeId) const {
  return ConfigLookup::FindStarUpgradeCntx(Table(), upgradeId);
}

const QVLocalCharacterStarUpgradeAbility* QVCharacterDataMgr::GetStarUpgardeAbility(int32_t id) const {
  return ConfigLookup::FindStarRates(Table(), id);
}

const QVLocalEnemyInfo* QVCharacterDataMgr::GetLocalEnemyInfo(int32_t enemyId) const {
  return ConfigLookup::FindEnemy(Table(), enemyId);
}

// Reduces the matching wild enemy rows to their ids and keeps the order of the lookup. A species
// without such enemies gives an empty list.
std::vector<int32_t> QVCharacterDataMgr::GetEnemyIdByPetId(int32_t petId) const {
  std::vector<int32_t> ids;
  for (const QVLocalEnemyInfo* e : ConfigLookup::WildEnemiesOfSpecies(Table(), petId)) ids.push_back(e->m_id);
  return ids;
}

const QVLocalCharacterEvoNodeCond* QVCharacterDataMgr::GetCharacterEvoNode(int32_t conditionId,
                                                                           int32_t nodeNum) const {
  return ConfigLookup::FindEvoNode(Table(), conditionId, nodeNum);
}

std::vector<const QVLocalCharacterEvoNodeAbility*> QVCharacterDataMgr::GetCharacterEvoNodeAbility(
    int32_t unlockId) const {
  return ConfigLookup::EvoNodeBonuses(Table(), unlockId);
}

// A missing row reads as 0 needed power, so callers cannot tell it from a row that asks for 0.
int32_t QVCharacterDataMgr::GetCharacterEvoNodeStrengthen(int32_t strengthenId) const {
  const auto* row = ConfigLookup::FindEvoNodeStrengthen(Table(), strengthenId);
  return row ? row->m_needPower : 0;
}

namespace {

// The berry (place 1) or held item (place 2) the creature carries. The six
// quality-up equipment places share the numbers 1 to 6 in the same list: a
// claw worn in equipment place 1 is no berry, so equipment is passed over.
const QVLocalItemInfo* ItemOfEquipmentAt(const protocol::Card& card, int32_t pos) {
  for (const protocol::Equipment& e : card.equipments) {
    if (e.pos != pos) continue;
    const QVLocalItemInfo* info = QVItemDataMgr::GetLocalItemInfo(e.itemId);
    if (info && info->m_type == QVItem::ItemType::E_EQUIPMENT) continue;
    // The first entry at this place that is not equipment decides the result. If its item has no
    // local row, null is returned and later entries are not looked at.
    return info;
  }
  return nullptr;
}

}  // namespace

const QVLocalItemInfo* QVCharacterDataMgr::GetCardTakeExpendItemInfo(const Card& card) const {
  return ItemOfEquipmentAt(card, 1);
}

const QVLocalItemInfo* QVCharacterDataMgr::GetCharacterEquipmentItemInfo(const Card& card) const {
  return ItemOfEquipmentAt(card, 2);
}

// Shows the row of one level only. Value type 1 is a plain number and type 2 a percentage: effect
// 3 with the value "5" and type 2 gives the MEGASTRENGTHEN_LV_3 text followed by " +5%". Other
// types and missing rows give an empty string.
std::string QVCharacterDataMgr::GetPetNowLvSxShow(int32_t lvId, int32_t nowLv) const {
  const QVLocalCharacterM2megaLvSys* row = GetM2LvSysData(lvId, nowLv);
  if (row == nullptr || (row->m_valueType != 1 && row->m_valueType != 2)) return "";
  std::string text =
      uikit::Localization::Get("MEGASTRENGTHEN_LV_" + std::to_string(row->m_effectType)) + " +" + row->m_valueNum;
  if (row->m_valueType == 2) text += "%";
  return text;
}

// Adds up the rows of the given id from the lowest level to nowLv, one sum per effect type. Rows
// of 2.5 and 5 for the same effect show as a single line with +7.5.
std::string QVCharacterDataMgr::GetPetNowLvSxAllShow(int32_t lvId, int32_t nowLv) const {
  // The number of effect types comes from a localization text, so it can be absent or not a
  // number. The fallback of 12 then sets the size of both arrays.
  int n = QVUtils::ParseInt(uikit::Localization::Get("MEGASTRENGTHEN_LV_MAX"));
  // A count beyond any sane table is bad data, not a reason to allocate.
  if (n <= 0 || n > 1000) n = 12;
  std::vector<float> sums(static_cast<size_t>(n), 0.0f);
  std::vector<int32_t> valueTypes(static_cast<size_t>(n), 0);
  for (const auto& row : Table().m_characterM2megaLvSysList) {
    if (row.m_megaStrengthenId != lvId || row.m_megaLv > nowLv) continue;
    // Effect types count from 1 and index the arrays after subtracting 1. A value outside 1 to n
    // would write out of bounds, so its row is ignored.
    if (row.m_effectType < 1 || row.m_effectType > n) continue;
    const size_t k = static_cast<size_t>(row.m_effectType - 1);
    sums[k] += QVUtils::ParseFloat(row.m_valueNum);
    // The last row read sets the type for the whole sum, so rows of one effect are expected to
    // share a value type.
    valueTypes[k] = row.m_valueType;
  }
  std::string text;
  for (size_t k = 0; k < sums.size(); ++k) {
    // Effects that add up to zero get no line, which also covers those without any row.
    if (sums[k] == 0.0f || (valueTypes[k] != 1 && valueTypes[k] != 2)) continue;
    text += uikit::Localization::Get("MEGASTRENGTHEN_LV_" + std::to_string(k + 1)) + " +" + FloatText(sums[k]);
    text += valueTypes[k] == 2 ? " %\n" : "\n";
  }
  // The tags are added even when no effect has a line, so callers cannot detect that case by
  // testing for an empty string.
  return "[00FF00FF]" + text + "[-]";
}

const LocalStarLevelCostInfo* QVCharacterDataMgr::GetUnlockSecondCharacteristicCostInfo(int32_t unlockId) const {
  return ConfigLookup::FindCharacteristicUnlockCost(Table(), unlockId);
}

// Lists the species whose area list contains the scene the player is in at the time of the call.
// The pointers lead into the table, and the result must be fetched again after a scene change or a
// reload.
std::vector<const QVLocalCharacterInfo*> QVCharacterDataMgr::GetAreaPetInfoList() const {
  std::vector<const QVLocalCharacterInfo*> found;
  const int32_t sceneId = QVMapView::Get().CurrentSceneId();
  for (const SpeciesInfo& s : Table().m_characterList) {
    const auto& areas = s.m_AttributeAreaIdList;
    if (std::find(areas.begin(), areas.end(), sceneId) != areas.end()) found.push_back(&s);
  }
  return found;
}
