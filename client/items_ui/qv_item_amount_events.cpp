/*
 * Turns a list of item changes into amount broadcasts, reading each amount from QVItemDataMgr and
 * not from the change, so the store must have merged first. A positive instance id selects the
 * per-instance event, anything else the per-item one.
 */
#include "client/items_ui/qv_item_amount_events.h"

#include <algorithm>
#include <cstdint>

#include "client/core/qv_macro.h"
#include "client/items/qv_item_data_mgr.h"
#include "platform/events/messenger.h"

void QVItemAmountEvents::Announce(const std::vector<protocol::ItemMsg>& changes) {
  QVItemDataMgr* store = QVItemDataMgr::SharedInstance();
  std::vector<int32_t> told;
  for (const protocol::ItemMsg& change : changes) {
    if (!QVItemDataMgr::IsBackpackItem(change.itemId)) continue;
    if (change.id > 0) {
      QVItemDataMgr::Entry held = store->GetPbItemInfoById(change.id);
      events::Messenger::Broadcast<int64_t, int32_t>(QVMacro::CST_BACKPACK_SELL_BATTLE_EQUIPMENT, change.id,
                                                     held ? held->itemCount : 0);
      continue;
    }
    // Two changes to item 12 give one event, as the count read is already the item's total.
    if (std::find(told.begin(), told.end(), change.itemId) != told.end()) continue;
    told.push_back(change.itemId);
    events::Messenger::Broadcast<int64_t, int32_t>(QVMacro::CST_BACKPACK_UPDATE_SLOT_ITEM_AMOUNT, change.itemId,
                                                   store->GetPbItemCount(change.itemId));
  }
}
