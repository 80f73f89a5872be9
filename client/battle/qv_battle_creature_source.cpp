/*
 * Holds the one installed creature source behind Current() and Install(), and looks species up in
 * the loaded pets table, giving null when it is not loaded.
 */
#include "client/battle/qv_battle_creature_source.h"

#include "client/config/creature_lookup.h"
#include "client/config/qv_config_load.h"

namespace {

std::shared_ptr<const QVBattleCreatureSource>& Slot() {
  // Made on first use and never deleted, so it can still be read while other statics are destroyed
  // at exit.
  static auto* slot = new std::shared_ptr<const QVBattleCreatureSource>(std::make_shared<QVBattleCreatureSource>());
  return *slot;
}

}  // namespace

const LocalDataProto::QVLocalCharacterInfo* QVBattleCreatureSource::GetLocalCharacter(std::int32_t speciesId) const {
  const auto& pets = QVConfigTables::Instance().pets;
  if (!pets) return nullptr;
  return ConfigLookup::FindFirst(pets->m_characterList,
                                 [speciesId](const auto& row) { return row.m_id == speciesId; });
}

const QVBattleCreatureSource& QVBattleCreatureSource::Current() { return *Slot(); }

void QVBattleCreatureSource::Install(std::shared_ptr<const QVBattleCreatureSource> source) {
  Slot() = source ? std::move(source) : std::make_shared<QVBattleCreatureSource>();
}
