/*
 * Turns a drop table into laid-out reward icons, creating one slot object per entry under the grid
 * and handing back handles to them.
 */
#include "client/pve/qv_pve_widgets.h"

#include "client/items/qv_item_data_mgr.h"
#include "client/ui/qv_ui_slot_kinds.h"
#include "platform/engine/log.h"
#include "platform/uikit/ui_widget.h"

namespace qvpve {

std::vector<engine::Handle<engine::GameObject>> AddDropIcons(
    std::int32_t dropId, uikit::UIGrid* grid,
    const std::function<bool(std::int32_t, std::int32_t, engine::GameObject*)>& special) {
  std::vector<engine::Handle<engine::GameObject>> icons;
  const auto* drop = QVItemDataMgr::GetDropInfo(dropId);
  // An unknown drop id or a null grid gives an empty list, and the grid is not repositioned.
  if (!drop || !grid) return icons;
  for (const auto& entry : drop->m_dropInfoList) {
    engine::GameObject* icon = QVUIItemRewardSlot::Create(entry.m_itemId, entry.m_amount, grid->gameObject());
    if (!icon) continue;
    icons.emplace_back(icon);
    auto* slot = icon->GetComponent<QVUIItemRewardSlot>();
    if (slot) {
      slot->HideAmountLabel(true);
      if (uikit::UILabel* name = slot->m_nameLabel.Get()) {
        const auto* info = QVItemDataMgr::GetLocalItemInfo(entry.m_itemId);
        name->set_text(QVItemDataMgr::GetItemNameByQuality("x" + std::to_string(entry.m_amount), info ? info->m_qulity : 0));
        name->depth = 100;
        name->fontSize = 20;
        name->alignment = uikit::UILabel::Alignment::Right;
        name->gameObject()->transform().localPosition = {40, -29, 0};
      }
    }
    // The icon is already in the returned list, so one that `special` claims by returning true is
    // hidden, not removed, and callers still get its handle.
    if (special && special(entry.m_itemId, entry.m_amount, icon)) icon->SetActive(false);
  }
  // Runs once, after the claimed icons have been switched off.
  grid->Reposition();
  return icons;
}

}  // namespace qvpve
