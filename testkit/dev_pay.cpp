#include "testkit/dev_pay.h"

#include "client/net/protocol_id.h"
#include "client/protocol/codec.h"
#include "testkit/dev_replies.h"

namespace testkit {

int32_t DevOwned(const DevGameState& game, int32_t itemId) {
  if (itemId == kDevGold) return game.gold;
  if (itemId == kDevCrystal) return game.crystal;
  return game.Count(itemId);
}

std::optional<ScriptFrame> DevPay(DevGameState& game, const std::vector<std::pair<int32_t, int32_t>>& costs) {
  for (const auto& [item, amount] : costs)
    if (DevOwned(game, item) < amount) return std::nullopt;
  protocol::UpdataItemMsgSC msg;
  for (const auto& [item, amount] : costs) {
    if (amount == 0) continue;
    protocol::ItemMsg change = DevItem(item, -amount);
    game.Apply(change);
    msg.itemList.push_back(change);
  }
  using QVNetworkProtocol::ProtocolId;
  return Frame(ProtocolId::E_UPDATE_BACKPACK_7002, msg);
}

}  // namespace testkit
