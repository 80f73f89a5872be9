/*
 * Small shared steps for building guild windows: finding the grid, reaching the config root,
 * filling reward cells, measuring text and asking for confirmation. Nothing here keeps state; a
 * missing view, table or drop ends the step early.
 */
#include "client/guild/qv_guild_common.h"

#include <utility>

#include "client/items/qv_item_data_mgr.h"
#include "client/ui/qv_query_window.h"
#include "client/ui/qv_ui_data_mgr.h"
#include "client/ui/qv_ui_slot_kinds.h"
#include "client/ui/qv_widget_paths.h"
#include "platform/uikit/localization.h"

namespace qvguild {

engine::GameObject* GridOf(ObjectMap& views) {
  // Uses find, not operator[], so asking never adds an empty entry 0 to the caller's map.
  auto it = views.find(0);
  return it == views.end() || !it->second ? nullptr : it->second->FindChild("Grid");
}

const LocalDataProto::QVElfCenterInfo* ElfCenter() {
  const auto& tables = QVUIDataMgr::Tables();
  return tables ? tables->m_ElfCenterInfo.get() : nullptr;
}

void FillDrop(engine::GameObject* grid, int32_t dropId, bool hideAmount) {
  if (!grid) return;
  const LocalDataProto::QVLocalItemDrop* drop = QVItemDataMgr::GetDropInfo(dropId);
  if (!drop) {
    engine::Debug::LogWarning("guild: no drop " + std::to_string(dropId));
    return;
  }
  // Elements whose item is not in the catalogue are skipped without a log line.
  for (const auto& e : drop->m_dropInfoList)
    if (QVItemDataMgr::GetLocalItemInfo(e.m_itemId))
      QVUIItemRewardSlot::Create(e.m_itemId, e.m_amount, grid, false, 0, hideAmount);
  qvui::Reposition(grid);
}

int TextWidth(std::string_view utf8) {
  // Two ASCII letters followed by three Han characters give 2 + 2 * 3 = 8.
  return QVUISystem::GetABCNumFromString(utf8) + 2 * QVUISystem::GetHanNumFromString(utf8);
}

void Confirm(const std::string& text, std::function<void()> onConfirm) {
  QVQueryWindow::ShowQueryWindow(uikit::Localization::Get("QVDRAGONCORRIDOR_TITLE_6"), text,
                                 uikit::Localization::Get("CONFIRM"), uikit::Localization::Get("CANCEL"),
                                 std::move(onConfirm), nullptr);
}

}  // namespace qvguild
