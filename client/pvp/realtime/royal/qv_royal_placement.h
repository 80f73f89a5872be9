#pragma once
// Where an eliminated player places while the others fight on, and the
// score change that placement carries.

#include <cstdint>
#include <vector>

class QVBattlePlayerEntity;

namespace QVRoyalPlacement {

// Placement index of the local side among `sideCount` sides of which those
// with the battle indexes `outBattleIndexes` can no longer fight: 3 with
// three still fighting, 2 with two (of two out at once, the higher battle
// index takes 3 and the lower 2), otherwise 0.
int Index(int sideCount, const std::vector<std::int32_t>& outBattleIndexes, std::int32_t localBattleIndex);
// The score change at a placement; 0 (logged) when the list is too short.
std::int32_t Score(const std::vector<std::int32_t>& dmScores, int index);
// True when every creature of the side has fainted (its faint played out).
bool IsOut(const QVBattlePlayerEntity& side);

}  // namespace QVRoyalPlacement
