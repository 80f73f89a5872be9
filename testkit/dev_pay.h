#pragma once
// Paying a price on the dev server: what the trainer holds of an item (gold
// and crystals by their ids), and taking a price whole or not at all.

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "testkit/dev_game_state.h"
#include "testkit/script_frame.h"

namespace testkit {

int32_t DevOwned(const DevGameState& game, int32_t itemId);
// Takes the costs (item id, amount; an item named twice costs the sum) when
// all are held: the backpack change frame (7002); none, with nothing taken,
// when something is short or an amount is negative.
std::optional<ScriptFrame> DevPay(DevGameState& game, const std::vector<std::pair<int32_t, int32_t>>& costs);

}  // namespace testkit
