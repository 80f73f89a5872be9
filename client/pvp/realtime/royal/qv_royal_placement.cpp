/*
 * Turns the number of sides still fighting into the place of an eliminated side, and reads that
 * place from a score list. Index and Score work on plain values, while IsOut looks through a
 * side's creatures; none of them keeps state.
 */
#include "client/pvp/realtime/royal/qv_royal_placement.h"

#include <algorithm>

#include <fmt/format.h>

#include "client/battle/state/qv_battle_player_entity.h"
#include "client/battle/flow/qv_character_entity.h"
#include "platform/engine/log.h"

namespace QVRoyalPlacement {

int Index(int sideCount, const std::vector<std::int32_t>& outBattleIndexes, std::int32_t localBattleIndex) {
  const int out = static_cast<int>(outBattleIndexes.size());
  const int fighting = sideCount - out;
  if (fighting == 3) return 3;
  if (fighting == 2 && out == 1) return 2;
  // With four sides and {1, 3} out, the higher index is 3: side 3 places 3 and side 1 places 2.
  if (fighting == 2 && out == 2) {
    const std::int32_t higher = std::max(outBattleIndexes[0], outBattleIndexes[1]);
    return localBattleIndex == higher ? 3 : 2;
  }
  return 0;
}

std::int32_t Score(const std::vector<std::int32_t>& dmScores, int index) {
  if (index < 0 || static_cast<size_t>(index) >= dmScores.size()) {
    engine::Debug::LogError(
        fmt::format("QVRoyalPlacement: no score change for placement {} among {}", index, dmScores.size()));
    return 0;
  }
  return dmScores[static_cast<size_t>(index)];
}

// Null pools and null creatures are passed over, so a side without creatures counts as out.
bool IsOut(const QVBattlePlayerEntity& side) {
  for (const auto& pool : side.m_wavePoolList) {
    if (!pool) continue;
    for (const QVCharacterEntity* c : pool->m_characterList)
      if (c && c->GetBattleState() != QVEntityBattleState::E_DEAD) return false;
  }
  return true;
}

}  // namespace QVRoyalPlacement
