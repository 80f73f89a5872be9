#include "client/guild/qv_guild_area.h"

#include <cstdint>

#include "client/battle/qv_battle_entity_manager.h"
#include "client/guild/qv_guild_hooks.h"
#include "client/guild/union_data_logic.h"

void QVGuildArea::Install() {
  QVGuildHooks::Install();
  QVBattleEntityManager::s_unionPveMaxTurnCount = [] {
    return static_cast<std::int32_t>(UnionDataLogic::Instance()->GetUnionPveBattleMaxTurnCount());
  };
}

void QVGuildArea::Uninstall() {
  QVBattleEntityManager::s_unionPveMaxTurnCount = nullptr;
  QVGuildHooks::Uninstall();
}
