/*
 * Lists the contents of a chest as reward slots and passes a confirmed opening to the detail panel
 * above it. Show builds the slots from the drop record, ConfirmUseListen starts the use, and
 * ClosePanel removes the slots and hides the panel. The grid and the parent panel are looked up
 * once, in Awake.
 */
#include "client/items_ui/qv_show_chest_panel.h"

#include "client/items/qv_item_data_mgr.h"
#include "client/items_ui/qv_item_attr_show_panel.h"
#include "client/items_ui/qv_items_ui_widgets.h"
#include "client/ui/qv_ui_slot_kinds.h"
#include "client/ui/qv_widget_paths.h"
#include "platform/engine/log.h"

void QVShowChestPanel::Awake() {
  engine::GameObject* r = gameObject();
  m_confirmBtn = r->Find("ConfirmBtn");
  m_bgCollider = r->Find("BgCollider");
  m_slotsGrid = qvui::Part<uikit::UIGrid>(r, "SlotsGrid");
  itemAttrShowPanel = r->GetComponentInParent<QVItemAttrShowPanel>();
  qvui::OnClick(m_confirmBtn.Get(), [this] { ConfirmUseListen(); });
  qvui::OnClick(m_bgCollider.Get(), [this] { ClosePanel(); });
}

void QVShowChestPanel::DestroySlots() {
  for (auto& go : m_slotsGoList)
    if (go) engine::Destroy(go.Get());
  m_slotsGoList.clear();
}

void QVShowChestPanel::Show(QVUIItemBaseSlot* slot) {
  gameObject()->SetActive(true);
  // Slots of an earlier chest go first, so they are gone even when the new chest has no drop
  // record.
  DestroySlots();
  const auto* drop = slot ? QVItemDataMgr::GetDropInfo(slot->GetItemDropId()) : nullptr;
  if (!drop) {
    engine::Debug::LogError("QVShowChestPanel: no drop record for the chest");
    return;
  }
  // Without a grid in the layout the slots go straight under the panel.
  engine::GameObject* grid = m_slotsGrid ? m_slotsGrid->gameObject() : gameObject();
  for (const auto& entry : drop->m_dropInfoList)
    if (engine::GameObject* go = QVUIItemRewardSlot::Create(entry.m_itemId, entry.m_amount, grid))
      m_slotsGoList.emplace_back(go);
  if (m_slotsGrid) m_slotsGrid->Reposition();
}

void QVShowChestPanel::ConfirmUseListen() {
  if (itemAttrShowPanel && !QVItemAttrShowPanel::m_isOpenChest) {
    // One chest: a count left from the chest view must not be taken again.
    QVItemAttrShowPanel::m_openChestNum = 1;
    itemAttrShowPanel->UseChestListen();
  }
  // The panel closes whether or not a use request was made above.
  ClosePanel();
}

void QVShowChestPanel::ClosePanel() {
  DestroySlots();
  gameObject()->SetActive(false);
}
