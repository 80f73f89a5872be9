/*
 * Builds a panel with up to three grids from one item's table entry. Create checks the slot,
 * instantiates the asset and calls Fill, which uses the handles Awake found to switch on a section
 * for each list that has entries and add one cell per entry. Fill is meant to run once per panel:
 * it adds cells without clearing old ones and never switches a section off. Closing destroys the
 * object, so another item gets a new panel.
 */
#include "client/items_ui/qv_item_show_detail_panel.h"

#include <cstdio>

#include "client/creatures/qv_ui_character_slot.h"
#include "client/creatures/screens/qv_creature_widget_kinds.h"
#include "client/creatures/screens/qv_ui_character_icon_set.h"
#include "client/items_ui/qv_items_ui_widgets.h"
#include "client/items_ui/qv_show_item_info_window.h"
#include "client/ui/qv_ui_slot_kinds.h"
#include "client/ui/qv_widget_paths.h"
#include "platform/engine/log.h"
#include "platform/uikit/ui_layout.h"

namespace {

using qvui::Part;
using qvui::OnClick;
using qvui::Show;

// Expects a format with one int: "slot%03d" with 7 gives "slot007". Zero padding keeps the names
// in list order when sorted as text. A result over 23 characters would be cut by snprintf.
std::string Numbered(const char* format, size_t i) {
  char name[24];
  std::snprintf(name, sizeof name, format, static_cast<int>(i));
  return name;
}

engine::GameObject* GridObject(const engine::Handle<uikit::UIGrid>& grid) { return grid ? grid->gameObject() : nullptr; }

}  // namespace

QVItemShowDetailPanel* QVItemShowDetailPanel::Create(engine::GameObject* parent, QVUIItemBaseSlot* slot,
                                                     engine::Vector3 localPos) {
  // Checked before anything is instantiated, so a slot without table data leaves no empty panel
  // behind.
  if (!slot || !slot->m_itemData || !slot->m_itemData->m_localItem) {
    engine::Debug::LogError("QVItemShowDetailPanel: no item to show");
    return nullptr;
  }
  engine::GameObject* go = items_ui::InstantiateUnder(kAsset, parent);
  if (!go) return nullptr;
  go->transform().localPosition = localPos;
  auto* panel = go->GetComponent<QVItemShowDetailPanel>();
  if (!panel) panel = go->AddComponent<QVItemShowDetailPanel>();
  panel->Fill(*slot->m_itemData->m_localItem);
  return panel;
}

void QVItemShowDetailPanel::Awake() {
  engine::GameObject* r = gameObject();
  m_canSynthesisPanel = r->Find("SynthesisPanel");
  m_canEquipPanel = r->Find("EquipPanel");
  m_gotWayPanel = r->Find("GotWayPanel");
  m_synthesisGrid = Part<uikit::UIGrid>(r, "SynthesisPanel/Grid");
  m_equipGrid = Part<uikit::UIGrid>(r, "EquipPanel/Grid");
  m_gotWayGrid = Part<uikit::UIGrid>(r, "GotWayPanel/Grid");
  m_closeBtn = r->Find("CloseBtn");
  m_bgCollider = r->Find("BgCollider");
  OnClick(m_closeBtn.Get(), [this] { ClosePanel(); });
  OnClick(m_bgCollider.Get(), [this] { ClosePanel(); });
}

void QVItemShowDetailPanel::ClosePanel() { engine::Destroy(gameObject()); }

void QVItemShowDetailPanel::Fill(const LocalDataProto::QVLocalItemInfo& info) {
  const bool synthesis = !info.m_compoundItemList.empty();
  if (synthesis && m_canSynthesisPanel) {
    Show(m_canSynthesisPanel.Get(), true);
    m_canSynthesisPanel->transform().localPosition = {0, -113, 0};
    for (size_t i = 0; i < info.m_compoundItemList.size(); ++i) {
      // One cell that cannot be made ends the loop, but the grid still lays out the cells already
      // added.
      engine::GameObject* go = items_ui::InstantiateUnder("Backpack/UIReviewSlot", GridObject(m_synthesisGrid));
      if (!go) break;
      go->set_name(Numbered("slot%03d", i));
      if (auto* slot = go->GetComponent<QVUIItemReviewSlot>()) slot->Create(info.m_compoundItemList[i]);
    }
    if (m_synthesisGrid) m_synthesisGrid->Reposition();
  }
  if (!info.m_droppingAreaList.empty() && m_gotWayPanel) {
    Show(m_gotWayPanel.Get(), true);
    // Below the synthesis section when the item has compound entries, otherwise moved up from -242
    // to -25 to take its place.
    m_gotWayPanel->transform().localPosition = synthesis ? engine::Vector3{0, -242, 0} : engine::Vector3{0, -25, 0};
    for (int32_t place : info.m_droppingAreaList) {
      engine::GameObject* go = items_ui::InstantiateUnder("CommonWindows/LevelItem", GridObject(m_gotWayGrid));
      if (!go) break;
      if (auto* row = go->GetComponent<QVShowInfoItem>()) row->Create(place);
    }
    if (m_gotWayGrid) m_gotWayGrid->Reposition();
  }
  if (!info.m_equipableCharacterList.empty() && m_canEquipPanel) {
    QVCreatureWidgetKinds::Register();
    Show(m_canEquipPanel.Get(), true);
    m_canEquipPanel->transform().localPosition = {};
    for (size_t i = 0; i < info.m_equipableCharacterList.size(); ++i) {
      engine::GameObject* go = items_ui::InstantiateUnder("Characters/UICharacterReviewSlot", GridObject(m_equipGrid));
      if (!go) break;
      go->set_name(Numbered("slot%02d", i));
      // Added only where the cell asset lacks it, so that a drag begun on a cell scrolls the list.
      if (!go->GetComponent<uikit::UIDragScrollView>()) go->AddComponent<uikit::UIDragScrollView>();
      if (auto* cell = go->GetComponent<QVUICharacterBaseSlot>()) {
        cell->m_slotIndex = static_cast<int32_t>(i);
        cell->Create(info.m_equipableCharacterList[i]);
        // The cells stand for kinds of creature from the item table, not for owned ones, so there
        // is no level to show. The label is hidden both in the icon set and as a direct child.
        if (auto* icons = cell->GetIconSetCS(); icons && icons->m_lvLabel) Show(icons->m_lvLabel->gameObject(), false);
      }
      Show(go->Find("LevelLabel"), false);
    }
    if (m_equipGrid) m_equipGrid->Reposition();
  }
}
