#pragma once
// The id a cell a window made stands for (a creature, a player, an entry),
// kept on the cell itself rather than in a hidden label; a copy of the cell
// carries it. Main thread only.

#include <cstdint>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"

namespace qvui {

class QVCellId final : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVCellId)
  int64_t id = 0;
};

inline void SetCellId(engine::GameObject* cell, int64_t id) {
  if (!cell) return;
  QVCellId* held = cell->GetComponent<QVCellId>();
  if (!held) held = cell->AddComponent<QVCellId>();
  held->id = id;
}

// The cell's id; 0 without one.
inline int64_t CellId(const engine::GameObject* cell) {
  const QVCellId* held = cell ? cell->GetComponent<QVCellId>() : nullptr;
  return held ? held->id : 0;
}

}  // namespace qvui
