/*
 * Checks and moves items in a trainer's DevGameState and builds the 7002 frame that tells the
 * client of the change. Both ways of paying read the balance through DevOwned before they change
 * anything, so a refusal leaves the state as it was, and DevShortOf words that refusal by
 * currency. The drop helpers leave the game state alone: one turns a drop of the items table into
 * item messages, the other words such messages for a win notice.
 */
#include "testkit/dev_pay.h"

#include <algorithm>
#include <utility>

#include "client/net/protocol_id.h"
#include "client/protocol/codec.h"
#include "platform/engine/log.h"
#include "testkit/dev_replies.h"

namespace testkit {

int32_t DevOwned(const DevGameState& game, int32_t itemId) {
  if (itemId == kDevGold) return game.gold;
  if (itemId == kDevCrystal) return game.crystal;
  if (itemId == kDevTired) return game.tired;
  return game.Count(itemId);
}

std::optional<ScriptFrame> DevPay(DevGameState& game, const std::vector<std::pair<int32_t, int32_t>>& costs) {
  // One total per item, in 64 bits, in the order the items first come: an
  // item named twice is charged both amounts, and no sum wraps round.
  std::vector<std::pair<int32_t, int64_t>> totals;
  for (const auto& [item, amount] : costs) {
    if (amount < 0) return std::nullopt;  // a negative price would credit
    // The init-capture copies item, as a structured binding cannot be captured by name before
    // C++20.
    auto it = std::find_if(totals.begin(), totals.end(), [item = item](const auto& t) { return t.first == item; });
    if (it == totals.end()) totals.emplace_back(item, amount);
    else it->second += amount;
  }
  // All totals are checked before the first Apply. Costs of 3 and 4 of one item make 7, so a
  // holding of 6 is refused although it covers either alone.
  for (const auto& [item, total] : totals)
    if (DevOwned(game, item) < total) return std::nullopt;
  protocol::UpdataItemMsgSC msg;
  for (const auto& [item, total] : totals) {
    // A price of nothing still succeeds: the caller gets a frame with an empty item list, not a
    // refusal.
    if (total == 0) continue;
    protocol::ItemMsg change = DevItem(item, -static_cast<int32_t>(total));
    game.Apply(change);
    msg.itemList.push_back(change);
  }
  using QVNetworkProtocol::ProtocolId;
  return Frame(ProtocolId::E_UPDATE_BACKPACK_7002, msg);
}

std::optional<ScriptFrame> DevSellSlot(DevGameState& game, protocol::ShopItem& slot, int32_t currency) {
  if (slot.num < 1 || slot.discountPrice < 0 || DevOwned(game, currency) < slot.discountPrice) return std::nullopt;
  // The price is for the whole stock: 5 pieces at 100 give -100 and +5. The slot is left at 0,
  // which the check above refuses next time.
  const int32_t count = std::exchange(slot.num, 0);
  return BackpackChange(game, {DevItem(currency, -slot.discountPrice), DevItem(slot.itemId, count)});
}

int32_t DevSlotCurrency(const protocol::ShopItem& slot) { return slot.payType == 1 ? kDevGold : kDevCrystal; }

const char* DevShortOf(int32_t currency) {
  switch (currency) {
    case kDevGold: return "Not enough gold.";
    case kDevCrystal: return "Not enough crystals.";
    case kDevStars: return "Not enough stars.";
    case kDevMedals: return "Not enough medals.";
    case kDevArenaBooks: return "Not enough honour.";
    default: return "Not enough.";
  }
}

std::vector<protocol::ItemMsg> DevDropItems(const LocalDataProto::QVLocalItemList* items, int32_t dropId) {
  std::vector<protocol::ItemMsg> out;
  if (!items) return out;
  for (const auto& drop : items->m_dropList)
    if (drop.m_dropId == dropId) {
      for (const auto& e : drop.m_dropInfoList) out.push_back(DevItem(e.m_itemId, e.m_amount));
      break;
    }
  return out;
}

std::string DevWonText(const LocalDataProto::QVLocalItemList* items, const std::vector<protocol::ItemMsg>& won) {
  std::string text;
  for (const protocol::ItemMsg& w : won) {
    std::string name;
    if (items)
      for (const auto& row : items->m_itemList)
        if (row.m_id == w.itemId) name = row.m_name;
    // An item without a row and a row with an empty name both end up here.
    if (name.empty()) {
      engine::Debug::LogWarning("dev server: a won item " + std::to_string(w.itemId) + " is not in the items table");
      name = "a prize";
    }
    text += (text.empty() ? " won " : " and ") + name + " ×" + std::to_string(w.itemCount);
  }
  return text.empty() ? " won a prize" : text;
}

}  // namespace testkit
