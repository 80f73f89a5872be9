#pragma once
// Tells item cells what a backpack change left: one amount event per item of
// the change, with the amount held after the merge, so a cell showing
// another item is not touched. Main thread only.

#include <vector>

#include "generated/protocol/messages.h"

struct QVItemAmountEvents {
  // Stacks: CST_BACKPACK_UPDATE_SLOT_ITEM_AMOUNT (item id, amount held) once
  // per item id; tracked items: CST_BACKPACK_SELL_BATTLE_EQUIPMENT (instance
  // id, its count, 0 when it left). Player counters are not backpack cells.
  static void Announce(const std::vector<protocol::ItemMsg>& changes);
};
