#include "client/battle/state/qv_battle_creature_source.h"

#include <memory>
#include <unordered_map>
#include <vector>

#include "client/battle/state/qv_item_types.h"
#include "client/config/creature_lookup.h"
#include "client/config/qv_config_load.h"

namespace {

std::shared_ptr<const QVBattleCreatureSource>& Slot() {
  static auto* slot = new std::shared_ptr<const QVBattleCreatureSource>(std::make_shared<QVBattleCreatureSource>());
  return *slot;
}

bool& InstalledFlag() {
  static bool installed = false;
  return installed;
}

}  // namespace

const LocalDataProto::QVLocalCharacterInfo* QVBattleCreatureSource::GetLocalCharacter(std::int32_t speciesId) const {
  const auto& pets = QVConfigTables::Instance().pets;
  if (!pets) return nullptr;
  return ConfigLookup::FindFirst(pets->m_characterList,
                                 [speciesId](const auto& row) { return row.m_id == speciesId; });
}

namespace {

// The skill ids of each grow or study list, in table order, read once per
// loaded creature table: every creature of every battle asks, and a walk of
// the whole table for each was most of a battle's set-up.
struct SkillListIndex {
  std::weak_ptr<const LocalDataProto::QVLocalCharacterList> table;
  std::unordered_map<std::int32_t, std::vector<std::int32_t>> grow;
  std::unordered_map<std::int32_t, std::vector<std::int32_t>> study;
};

template <class Row, class Id>
void IndexRows(const std::vector<Row>& rows, Id Row::*listId,
               std::unordered_map<std::int32_t, std::vector<std::int32_t>>& lists) {
  for (const Row& row : rows) lists[row.*listId].push_back(row.m_skillId);
}

const SkillListIndex* IndexOf(const std::shared_ptr<const LocalDataProto::QVLocalCharacterList>& pets) {
  if (!pets) return nullptr;
  // A weak pointer keeps its table's control block, so no later table can
  // share it: a different owner is a reloaded table.
  static SkillListIndex index;
  if (index.table.owner_before(pets) || pets.owner_before(index.table)) {
    index = SkillListIndex{pets, {}, {}};
    IndexRows(pets->m_characterGrowSkillList, &LocalDataProto::QVLocalCharacterGrowSkillInfo::m_growSkillId,
              index.grow);
    IndexRows(pets->m_characterStudySkillList, &LocalDataProto::QVLocalCharacterStudySkillInfo::m_studySkillId,
              index.study);
  }
  return &index;
}

void CopyList(const std::unordered_map<std::int32_t, std::vector<std::int32_t>>& lists, std::int32_t id,
              std::vector<std::int32_t>& ids) {
  const auto it = lists.find(id);
  if (it != lists.end()) ids.assign(it->second.begin(), it->second.end());
}

}  // namespace

void QVBattleCreatureSource::GetGrowSkillList(std::int32_t growId, std::vector<std::int32_t>& ids) const {
  ids.clear();
  if (const SkillListIndex* index = IndexOf(QVConfigTables::Instance().pets)) CopyList(index->grow, growId, ids);
}

void QVBattleCreatureSource::GetStudySkillList(std::int32_t studyId, std::vector<std::int32_t>& ids) const {
  ids.clear();
  if (const SkillListIndex* index = IndexOf(QVConfigTables::Instance().pets)) CopyList(index->study, studyId, ids);
}

const LocalDataProto::QVLocalCharacterStarUpgradeAbility* QVBattleCreatureSource::GetStarUpgardeAbility(
    std::int32_t star) const {
  const auto& pets = QVConfigTables::Instance().pets;
  return pets ? ConfigLookup::FindStarRates(*pets, star) : nullptr;
}

const LocalDataProto::QVLocalCharacterUpgradeAblityList* QVBattleCreatureSource::GetUpgardeAblity(
    std::int32_t quality) const {
  const auto& pets = QVConfigTables::Instance().pets;
  return pets ? ConfigLookup::FindQualityRates(*pets, quality) : nullptr;
}

const LocalDataProto::QVLocalItemInfo* QVBattleCreatureSource::GetEquipmentItemAt(const protocol::Card& card,
                                                                                    std::int32_t pos) const {
  const auto& items = QVConfigTables::Instance().items;
  if (!items) return nullptr;
  // The six equipment places share the numbers of the berry and the held
  // item; equipment (kind 100) is never held in battle.
  for (const protocol::Equipment& e : card.equipments) {
    if (e.pos != pos) continue;
    const auto* row = ConfigLookup::FindFirst(items->m_itemList, [&](const auto& r) { return r.m_id == e.itemId; });
    if (row && row->m_type != QVItem::ItemType::E_EQUIPMENT) return row;
  }
  return nullptr;
}

const QVBattleCreatureSource& QVBattleCreatureSource::Current() { return *Slot(); }

void QVBattleCreatureSource::Install(std::shared_ptr<const QVBattleCreatureSource> source) {
  InstalledFlag() = source != nullptr;
  Slot() = source ? std::move(source) : std::make_shared<QVBattleCreatureSource>();
}

bool QVBattleCreatureSource::Installed() { return InstalledFlag(); }
