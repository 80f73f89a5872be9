/*
 * Keeps a selection of list cells in numbered places and mirrors it on screen. The choices live in
 * m_chosen; Place and Free change it together with the list cell's "Select" mark and the tray cell
 * at index place - 1, and Toggle, Unchoose and Fill go through them. ChosenIds reads the ids back
 * from the labels of the chosen cells. ShowResult fills the extra cell, which stays until the next
 * Place hides it. Reset destroys the list cells but only hides the tray cells, so those are
 * reused.
 */
#include "client/items_ui/qv_equipment_tray.h"

#include <cstdlib>

#include "client/ui/qv_popup_window.h"
#include "client/ui/qv_ui_item_slot.h"
#include "platform/uikit/localization.h"
#include "platform/uikit/ui_widget.h"

namespace {

constexpr int kIconDepth = 36;

void SetShown(engine::GameObject* go, bool shown) {
  if (go) go->SetActive(shown);
}

engine::GameObject* SelectOf(const engine::GameObject* cell) { return cell ? cell->FindChild("Select") : nullptr; }

void Popup(const char* key) { QVPopupWindow::ShowPopupWindow(uikit::Localization::Get(key)); }

}  // namespace

void QVEquipmentTray::ShowItem(engine::GameObject* cell, int32_t itemId) {
  engine::GameObject* item = cell ? cell->FindChild("Item") : nullptr;
  auto* slot = item ? item->GetComponent<QVUIItemBaseSlot>() : nullptr;
  if (!slot) return;
  slot->m_hideAmountLabel = true;
  slot->Create(itemId);
  slot->HideAmountLabel(true);
  if (uikit::UISprite* icon = slot->GetIconSprite()) icon->depth = kIconDepth;
}

// A missing cell, "Id" child or label gives 0, and so does text that does not start with a number.
int32_t QVEquipmentTray::CellId(const engine::GameObject* cell) {
  const engine::GameObject* id = cell ? cell->FindChild("Id") : nullptr;
  const auto* label = id ? id->GetComponent<uikit::UILabel>() : nullptr;
  return label ? std::atoi(label->text().c_str()) : 0;
}

bool QVEquipmentTray::IsSelected(const engine::GameObject* cell) {
  const engine::GameObject* select = SelectOf(cell);
  return select && select->activeSelf();
}

engine::GameObject* QVEquipmentTray::ResultCell() const {
  // With five places the tray needs at least six cells; a shorter one has no result cell and
  // callers get null.
  return static_cast<int>(m_trayCells.size()) > m_places ? m_trayCells[static_cast<size_t>(m_places)].Get() : nullptr;
}

void QVEquipmentTray::Reset() {
  for (int i = 0; i < m_places && i < static_cast<int>(m_trayCells.size()); ++i)
    SetShown(m_trayCells[static_cast<size_t>(i)].Get(), false);
  // Dropped before the list cells are destroyed, so m_chosen is not left with handles to dead
  // cells.
  m_chosen.clear();
  for (auto& [n, cell] : m_listCells)
    if (cell) engine::DestroyImmediate(cell.Get());
  m_listCells.clear();
}

int QVEquipmentTray::FreePlace() const {
  for (int p = 1; p <= m_places; ++p)
    if (!m_chosen.count(p)) return p;
  return 0;
}

void QVEquipmentTray::Place(int place, engine::GameObject* cell) {
  SetShown(SelectOf(cell), true);
  if (place - 1 < static_cast<int>(m_trayCells.size())) {
    engine::GameObject* tray = m_trayCells[static_cast<size_t>(place - 1)].Get();
    SetShown(tray, true);
    ShowItem(tray, CellId(cell));
  }
  m_chosen[place] = cell;
  SetShown(ResultCell(), false);
}

void QVEquipmentTray::Free(int place) {
  auto it = m_chosen.find(place);
  if (it == m_chosen.end()) return;
  if (place - 1 < static_cast<int>(m_trayCells.size())) SetShown(m_trayCells[static_cast<size_t>(place - 1)].Get(), false);
  SetShown(SelectOf(it->second.Get()), false);
  m_chosen.erase(it);
}

void QVEquipmentTray::Toggle(engine::GameObject* cell) {
  if (!cell) return;
  if (IsSelected(cell)) {
    for (auto& [place, chosen] : m_chosen)
      if (chosen && chosen->name() == cell->name()) {
        // Free erases the entry this loop stands on, so the loop must be left at once.
        Free(place);
        return;
      }
    SetShown(SelectOf(cell), false);  // marked but in no place
    return;
  }
  const int place = FreePlace();
  if (place == 0) {
    Popup(m_texts.full);
    return;
  }
  Place(place, cell);
}

void QVEquipmentTray::Unchoose(engine::GameObject* trayCell) {
  if (!trayCell) return;
  // A name without a leading number gives 0; places start at 1, so Free then finds nothing and
  // changes nothing.
  Free(std::atoi(trayCell->name().c_str()));
}

void QVEquipmentTray::Fill() {
  if (FreePlace() == 0) {
    Popup(m_texts.full);
    return;
  }
  bool placed = false;
  for (auto& [n, cell] : m_listCells) {
    // Asked again for every cell, so gaps fill first: with places 1 and 3 of five taken, the next
    // cells go to 2, 4 and 5.
    const int place = FreePlace();
    if (place == 0) break;
    if (!cell || IsSelected(cell.Get())) continue;
    Place(place, cell.Get());
    placed = true;
  }
  if (!placed) Popup(m_texts.nothing);
}

std::vector<int32_t> QVEquipmentTray::ChosenIds() const {
  std::vector<int32_t> ids;
  for (const auto& [place, cell] : m_chosen)
    if (cell) ids.push_back(CellId(cell.Get()));
  // An empty handle adds no id and so counts as an unfilled place: four ids for five places show
  // tooFew and return an empty vector.
  if (static_cast<int>(ids.size()) < m_places) {
    Popup(m_texts.tooFew);
    return {};
  }
  return ids;
}

void QVEquipmentTray::ShowResult(int32_t itemId) {
  engine::GameObject* result = ResultCell();
  if (!result) return;
  ShowItem(result, itemId);
  result->SetActive(true);
}
