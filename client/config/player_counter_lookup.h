#pragma once
// The item ids that are counters of the player record (currencies,
// experience, tickets) rather than stacks of the backpack: a reward's or a
// change list's entries of these ids go to the player record, the others to
// the backpack. Shared by the client's stores and the dev server.

#include <cstdint>

namespace ConfigLookup {

constexpr bool IsPlayerCounterItem(std::int32_t itemId) {
  switch (itemId) {
    case 100000001:  // gold
    case 100000002:  // crystals
    case 100000004:  // the trainer's experience
    case 100000005:  // creature experience
    case 100000008:  // arena books
    case 100000009:  // friendship
    case 100000011:  // guild certificates
    case 100000015:  // star fragments
    case 110000005:  // city ore
    case 110000006:  // action points
    case 110000007:  // arena tickets
    case 110000008:  // battle bugles
    case 110000012:  // lost keys
    case 110000013:  // achievement points
      return true;
    default:
      return false;
  }
}

}  // namespace ConfigLookup
