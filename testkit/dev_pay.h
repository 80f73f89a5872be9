#pragma once
// Paying a price on the dev server: what the trainer holds of an item (gold
// and crystals by their ids), and taking a price whole or not at all.

#include <cstdint>
#include <optional>
#include <string>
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
// Sells a shop slot whole: its discounted price in `currency` (an item id;
// gold and crystals by theirs) goes and its stock of the item comes in, as
// one backpack change (7002); the slot is then sold out. None, with nothing
// changed, when the price is not held.
std::optional<ScriptFrame> DevSellSlot(DevGameState& game, protocol::ShopItem& slot, int32_t currency);
// The currency of a gold-or-crystal shop's slot: pay type 1 gold, any other crystals.
int32_t DevSlotCurrency(const protocol::ShopItem& slot);
// The refusal of a price not held in `currency`.
const char* DevShortOf(int32_t currency);
// The items of a drop of the items table, as the client shows the drop;
// none for an unknown drop or without the table.
std::vector<protocol::ItemMsg> DevDropItems(const LocalDataProto::QVLocalItemList* items, int32_t dropId);
// What a win notice says after the winner's name: " won " and each item by
// its name in the items table with its count ("Potion ×2 and Gold ×300"),
// joined without a comma, which would end the notice's text.
std::string DevWonText(const LocalDataProto::QVLocalItemList* items, const std::vector<protocol::ItemMsg>& won);

}  // namespace testkit
