/*
 * Shows the owned creatures as cells in one grid over a second grid of background bars, and keeps
 * the cells in the chosen order. Awake finds the layout's parts and connects the sort button, the
 * sort list and the message about an eaten creature; Show then fills both grids and applies the
 * quality order. Each sort reorders the cell list, after which Rename writes that order into the
 * object names and lays the grid out again, so an alphabetic grid follows the list. The skill icon
 * at the end looks up its children again before each write.
 */
#include "client/creatures/screens/qv_ui_character_collected_panel.h"

#include <cstdio>

#include "client/core/qv_macro.h"
#include "client/creatures/qv_character_data_mgr.h"
#include "client/creatures/screens/qv_creature_widget_kinds.h"
#include "client/creatures/screens/qv_ui_character_slot_family.h"
#include "client/creatures/screens/qv_ui_character_sort_btn_list.h"
#include "client/ui/qv_widget_paths.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "platform/events/messenger.h"
#include "platform/uikit/touch.h"
#include "platform/uikit/ui_popup_list.h"

namespace {

// Zero padding makes text order equal number order up to 999: "slot009" comes before "slot010",
// whereas "slot9" would come after "slot10".
std::string Numbered(const char* word, size_t n) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%s%03zu", word, n);
  return buf;
}

// The sorters work on bare pointers, so the live cells are copied out, sorted and written back.
// Handles whose cell is gone are dropped on the way, which can shorten the list.
template <class Sort>
void SortCells(std::vector<engine::Handle<QVUICharacterBaseSlot>>& list, Sort sort) {
  std::vector<QVUICharacterBaseSlot*> raw;
  for (const auto& h : list)
    if (h) raw.push_back(h.Get());
  sort(raw);
  list.assign(raw.begin(), raw.end());
}

}  // namespace

void QVUICharacterCollectedPanel::Awake() {
  engine::GameObject* r = gameObject();
  auto grid = [r](const char* path) -> uikit::UIGrid* {
    engine::GameObject* g = r->Find(path);
    return g ? g->GetComponent<uikit::UIGrid>() : nullptr;
  };
  // Fields that are already set are kept; the lookup by name fills just the gaps.
  if (!m_gridScript) m_gridScript = grid("Grid");
  if (!m_slotBarsGrid) m_slotBarsGrid = grid("SlotBarsGrid");
  if (!m_slotBarSprite) m_slotBarSprite = r->Find("SlotBarSprite");
  if (!m_sortMethodBtn) m_sortMethodBtn = r->Find("SortMethodBtn");
  if (!m_sortBtnListParent) m_sortBtnListParent = r->Find("SortBtnListParent");
  if (!m_gridScript || !m_slotBarsGrid || !m_slotBarSprite)
    engine::Debug::LogError("QVUICharacterCollectedPanel: the layout lacks the cell grid, the bar grid or the bar");
  events::Messenger::AddListener<int64_t>(QVMacro::CST_EATING_CHARACTER, this, [this](int64_t id) { RemoveSlot(id); });
  if (m_sortMethodBtn)
    qvui::OnClick(m_sortMethodBtn.Get(), [this](engine::GameObject*) { SortBtnsOnFold(); });
  m_sorBtnListCS = QVUICharacterSortBtnList::Create(m_sortBtnListParent ? m_sortBtnListParent.Get() : r, {8, -12, 0},
                                                    [this] { SortByQuality(); }, [this] { SortByLv(); },
                                                    [this] { SortByStar(); });
}

void QVUICharacterCollectedPanel::OnDestroy() {
  // The listener captures this panel, so it must be removed before the panel goes; otherwise a
  // later message would call into a destroyed object.
  events::Messenger::RemoveListener<int64_t>(QVMacro::CST_EATING_CHARACTER, this);
}

void QVUICharacterCollectedPanel::Show() {
  if (!m_gridScript) return;
  QVCreatureWidgetKinds::Register();
  engine::GameObject* tpl = engine::Resources::Load(kCellAsset);
  if (!tpl) {
    engine::Debug::LogError(std::string("QVUICharacterCollectedPanel: asset ") + kCellAsset + " is missing");
    return;
  }
  const auto& owned = QVCharacterDataMgr::SharedInstance()->GetPbCharacterList();
  for (size_t i = 0; i < owned.size(); ++i) {
    engine::GameObject* go = engine::Instantiate(tpl, m_gridScript->gameObject());
    go->set_name(Numbered("slot", i));
    go->transform().localScale = engine::Vector3::one();
    go->transform().localPosition = {0, 0, 0};
    auto* cell = go->GetComponent<QVUICharacterCollectedSlot>();
    if (!cell) continue;
    cell->Create(owned[i], static_cast<int32_t>(i));
    m_characterSlotList.emplace_back(cell);
  }
  m_gridScript->Reposition();
  if (m_slotBarsGrid && m_slotBarSprite) {
    // Six cells fill a row and a started row counts as a full one: 13 creatures give (13 + 5) / 6
    // = 3 bars, 19 give 4. With none owned the minimum of 3 remains.
    const size_t rows = std::max<size_t>(3, (owned.size() + 5) / 6);
    for (size_t n = 0; n < rows; ++n) {
      engine::GameObject* bar = engine::Instantiate(m_slotBarSprite.Get(), m_slotBarsGrid->gameObject());
      bar->set_name(Numbered("bar", n));
      bar->transform().localPosition = {0, 0, 0};
      bar->transform().localScale = engine::Vector3::one();
      // The template bar may be inactive in the layout, and its copies would then be inactive too.
      bar->SetActive(true);
      // Even bars turn white while odd ones keep the template's colour, which makes the stripes.
      if (n % 2 == 0) {
        if (auto* w = bar->GetComponent<uikit::UIWidget>()) w->color = uikit::Color::white();
      }
      m_bars.emplace_back(bar);
    }
  }
  // The cells were named in the order of the owned list; this sort renames them and lays out their
  // grid.
  SortByQuality();
  if (m_slotBarsGrid) m_slotBarsGrid->Reposition();
}

// The number is the place in the list, so this has to follow every reordering.
void QVUICharacterCollectedPanel::Rename() {
  for (size_t i = 0; i < m_characterSlotList.size(); ++i)
    if (m_characterSlotList[i]) m_characterSlotList[i]->gameObject()->set_name(Numbered("slot", i));
  if (m_gridScript) m_gridScript->Reposition();
}

void QVUICharacterCollectedPanel::SortByQuality() {
  SortCells(m_characterSlotList, [](auto& v) { QVCharacterDataMgr::SortSlotByQuality(v); });
  Rename();
}
void QVUICharacterCollectedPanel::SortByStar() {
  SortCells(m_characterSlotList, [](auto& v) { QVCharacterDataMgr::SortSlotByStarLv(v); });
  Rename();
}
void QVUICharacterCollectedPanel::SortByLv() {
  SortCells(m_characterSlotList, [](auto& v) { QVCharacterDataMgr::SortSlotByLv(v); });
  Rename();
}

void QVUICharacterCollectedPanel::SortOnChange() {
  // The popup list is known here only through the static current one, so a call outside its change
  // event does nothing.
  if (!uikit::UIPopupList::current) return;
  const std::string& v = uikit::UIPopupList::current->value();
  if (v == "SORT_QUALITY") SortByQuality();
  else if (v == "SORT_STAR") SortByStar();
  else if (v == "SORT_LV") SortByLv();
}

void QVUICharacterCollectedPanel::SortBtnsOnFold() {
  if (m_sorBtnListCS) m_sorBtnListCS->OnFoldEvent();
}

// An unknown id leaves the list as it is. The object is destroyed before the erase because it is
// reached through the list's handle, and the loop must stop there since erasing invalidates the
// iterator. The remaining names are not renumbered: a gap, such as slot000 followed by slot002,
// keeps their order.
void QVUICharacterCollectedPanel::RemoveSlot(int64_t serialId) {
  for (auto it = m_characterSlotList.begin(); it != m_characterSlotList.end(); ++it) {
    if (*it && (*it)->GetItemSerId() == serialId) {
      engine::Destroy((*it)->gameObject());
      m_characterSlotList.erase(it);
      break;
    }
  }
  if (m_gridScript) m_gridScript->Reposition();
}

void QVUnionSkillIcon::Awake() { Resolve(); }

// A copy of a row takes its own children, not those of the row it was copied from.
void QVUnionSkillIcon::Resolve() {
  engine::GameObject* go = gameObject();
  // A child that is not found leaves its handle untouched, so handles assigned by hand stay valid.
  if (engine::GameObject* bg = go->FindChild("Bg")) m_bg = bg;
  if (engine::GameObject* label = go->FindChild("TipLabel")) m_tip_Name = label->GetComponent<uikit::UILabel>();
  if (engine::GameObject* label = go->FindChild("NumLabel")) m_tip_Num = label->GetComponent<uikit::UILabel>();
}

void QVUnionSkillIcon::SetsKillLock(bool show) {
  Resolve();
  if (m_bg) m_bg->SetActive(show);
}
void QVUnionSkillIcon::SetTipName(const std::string& text) {
  Resolve();
  // Appends to the label's present text, so a prefix from the layout survives and a second call
  // adds a second name. The number label is replaced instead.
  if (m_tip_Name) m_tip_Name->set_text(m_tip_Name->text() + text);
}
void QVUnionSkillIcon::SetTipNum(const std::string& text) {
  Resolve();
  if (m_tip_Num) m_tip_Num->set_text(text);
}
