/*
 * Shows an item's icon beside its count: waking finds the two child widgets, and a later call
 * fills whichever were found from an id and a number.
 */
#include "client/pve/qv_item_with_num.h"

#include <string>

#include "client/items/qv_item_data_mgr.h"
#include "client/pve/qv_hunt_item_slot.h"
#include "platform/engine/log.h"
#include "platform/uikit/ui_widget.h"

void QVItemWithNum::Awake() {
  if (engine::GameObject* icon = gameObject()->FindChild("Item")) {
    auto* slot = icon->GetComponent<HuntDetectItemSolt>();
    Item = slot ? slot : icon->AddComponent<HuntDetectItemSolt>();
  }
  if (engine::GameObject* num = gameObject()->FindChild("LbNum")) LbNum = num->GetComponent<uikit::UILabel>();
}

void QVItemWithNum::Init(std::int32_t id, std::int32_t num) {
  if (id < 1) return;
  // Cleared first, so an id without a row keeps no data of the previous item.
  m_data.reset();
  if (const auto* info = QVItemDataMgr::GetLocalItemInfo(id)) m_data = *info;
  else engine::Debug::LogWarning("QVItemWithNum: no item " + std::to_string(id) + " in the item table");
  if (HuntDetectItemSolt* slot = Item.Get()) slot->ItemCreateById(id);
  if (uikit::UILabel* label = LbNum.Get()) label->set_text(std::to_string(num));
}
