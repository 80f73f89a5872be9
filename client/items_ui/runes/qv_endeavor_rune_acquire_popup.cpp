/*
 * Pairs a list of rune kinds on the left with the details of the selected kind on the right. A
 * tap, or the delayed pick of the first entry, runs OnClickRuneItem, whose callback leads through
 * the popup to F_ShowItemInfo, which counts the kind in the bag taken from the popup's record.
 * Search and filter each build m_tempList from the full list and show it until the back button
 * restores the full one. The panels must exist before Start, because F_Init wires the callback and
 * draws at once.
 */
#include "client/items_ui/runes/qv_endeavor_rune_acquire_popup.h"

#include <algorithm>
#include <functional>

#include "client/app/qv_app_manager.h"
#include "client/config/qv_local_data_mgr.h"
#include "client/items/runes/endeavor_rules.h"
#include "client/items_ui/qv_show_item_info_window.h"
#include "client/items_ui/runes/ui_select_panel.h"
#include "client/ui/qv_endless_scroll_view.h"
#include "client/ui/qv_ui_window_mgr.h"
#include "client/ui/qv_widget_paths.h"
#include "client/ui/qv_window_id.h"
#include "platform/engine/log.h"

using namespace endeavor_ui;

// ---- left panel ----

UIEndeavorRuneAcquireLeftPanel::UIEndeavorRuneAcquireLeftPanel(engine::GameObject* root) : m_root(root) {
  m_filtrateBtn = qvui::At(root, "FiltrateBtn");
  m_backBtn = qvui::At(root, "BackBtn");
  m_itemEndlessPos = qvui::At(root, "ItemEndless");
  m_nullTips = qvui::At(root, "NullTips");
  if (engine::GameObject* in = qvui::At(root, "Search/Label")) m_searchInput = in->GetComponent<uikit::UIInput>();
  m_searchBtn = qvui::At(root, "Search/Sprite_button");
}

void UIEndeavorRuneAcquireLeftPanel::F_Init(EndeavorCallback onClick) {
  qvui::OnClick(m_backBtn.Get(), [this] { OnClickBack(); });
  qvui::OnClick(m_searchBtn.Get(), [this] { OnClickSearch(); });
  qvui::OnClick(m_filtrateBtn.Get(), [this] { OnClickFiltrate(); });
  m_OnClickItem = std::move(onClick);
  UpdateAllRuneInfo();
}

// Clears the flag that the delayed pick and the filter's callback test before they touch this
// panel. Both can still fire after the popup has closed.
void UIEndeavorRuneAcquireLeftPanel::F_Close() {
  *m_alive = false;
  DestroyChildren(m_itemEndlessPos.Get());
  m_lastSelectUIItem = {};
}

// Builds the kinds once; later calls redraw the same objects. While the rune table is missing or
// empty it returns with the list still empty, so the next call tries again.
void UIEndeavorRuneAcquireLeftPanel::UpdateAllRuneInfo() {
  if (m_allRuneInfoList.empty()) {
    const auto& sys = QVLocalDataMgr::Instance()->v_LocalRuneSys;
    if (!sys || sys->m_RuneConfig.empty()) return;
    for (const auto& row : sys->m_RuneConfig) m_allRuneInfoList.push_back(std::make_shared<EndeavorItemMode>(row.m_runeId));
    // Lowest quality comes first. The sort is stable, so kinds of equal quality keep their order
    // in the table.
    std::stable_sort(m_allRuneInfoList.begin(), m_allRuneInfoList.end(),
                     [](const EndeavorItemModePtr& a, const EndeavorItemModePtr& b) { return a->Quality() < b->Quality(); });
  }
  ShowList(&m_allRuneInfoList);
  SelectFirstLater(false);
}

// The address of the list, not its content, picks the cell builder: &m_tempList gets the search
// cells, any other pointer the full list. Cells made later, while scrolling, therefore read the
// member list as it is at that moment.
void UIEndeavorRuneAcquireLeftPanel::ShowList(const EndeavorList* list) {
  QVEndlessScrollView::Info info;
  info.m_maxColShow = 5;
  info.m_maxRowShow = 5;
  info.m_maxSubItem = static_cast<int32_t>(list->size());
  // Five cells of 105 take 525 and fit the 526 of the clip region. Its height of 382 shows three
  // whole lines and part of a fourth.
  info.m_itemHeight = 105;
  info.m_subItemWidth = 105;
  info.m_clipRegion = {0, 0, 526, 382};
  info.m_uiPanelDepth = 11;
  if (list == &m_tempList)
    info.m_onSubItemUpate = std::bind_front(&UIEndeavorRuneAcquireLeftPanel::UpdateSearchItem, this);
  else
    info.m_onSubItemUpate = std::bind_front(&UIEndeavorRuneAcquireLeftPanel::UpdateItemEndLess, this);
  MakeList(info, m_itemEndlessPos.Get(), {});
}

engine::GameObject* UIEndeavorRuneAcquireLeftPanel::UpdateItemEndLess(engine::GameObject* row, int32_t, int32_t,
                                                                      int32_t index, engine::Vector3 pos) {
  return MakeCell(m_allRuneInfoList, row, index, pos);
}

engine::GameObject* UIEndeavorRuneAcquireLeftPanel::UpdateSearchItem(engine::GameObject* row, int32_t, int32_t,
                                                                     int32_t index, engine::Vector3 pos) {
  return MakeCell(m_tempList, row, index, pos);
}

engine::GameObject* UIEndeavorRuneAcquireLeftPanel::MakeCell(const EndeavorList& list, engine::GameObject* row,
                                                             int32_t index, engine::Vector3 pos) {
  // Rejects an index outside the list: with 12 kinds, 0 to 11 get a cell and 12 gets nullptr.
  if (index < 0 || index >= static_cast<int32_t>(list.size())) return nullptr;
  const EndeavorItemModePtr& kind = list[static_cast<size_t>(index)];
  UIEndeavorItem* item = UIEndeavorItem::F_Create(row, kind, [this](const EndeavorItemModePtr& k) { OnClickRuneItem(k); });
  if (!item) return nullptr;
  item->gameObject()->set_name("Kind" + std::to_string(kind->v_LocalRune ? kind->v_LocalRune->m_runeId : 0));
  item->F_SetPosition(pos.x, pos.y, pos.z);
  // The mark is worked out again from m_curRuneID whenever a cell is made, so the selected kind is
  // still marked when its cell is rebuilt. A kind without a rune row is not marked here.
  item->F_SetSelect2(kind->v_LocalRune && kind->v_LocalRune->m_runeId == m_curRuneID);
  item->F_HideLevel(false);
  // Lets OnClickRuneItem find the cell to mark from the kind alone. Each new cell for the kind
  // overwrites the link.
  kind->v_uiItem = item->gameObject();
  return item->gameObject();
}

// Picks the first entry 0.2 seconds later. The list is read when the timer fires, so a search made
// in between decides which entry is first; if the list is empty by then, the selection stays as it
// is.
void UIEndeavorRuneAcquireLeftPanel::SelectFirstLater(bool temp) {
  std::weak_ptr<bool> alive = m_alive;
  RunLater("RuneAcquireSelect", 0.2f, [this, alive, temp] {
    // The timer can outlive the panel, so the flag is checked before any member is read. A failed
    // lock means the panel is destroyed, a false flag that it was closed.
    auto a = alive.lock();
    if (!a || !*a) return;
    const EndeavorList& list = temp ? m_tempList : m_allRuneInfoList;
    if (!list.empty()) OnClickRuneItem(list.front());
  });
}

// Moves the mark to the tapped kind and reports it. The old mark is cleared before the new one is
// set, so tapping the selected kind again leaves it marked; in the other order it would lose its
// mark.
void UIEndeavorRuneAcquireLeftPanel::OnClickRuneItem(const EndeavorItemModePtr& kind) {
  if (!kind) return;
  m_curRuneID = kind->v_LocalRune ? kind->v_LocalRune->m_runeId : 0;
  if (m_lastSelectUIItem) m_lastSelectUIItem->F_SetSelect2(false);
  // A kind that has no cell at present empties the handle. No cell is marked then, but the details
  // on the right are still updated.
  m_lastSelectUIItem = kind->v_uiItem ? kind->v_uiItem->GetComponent<UIEndeavorItem>() : nullptr;
  if (m_lastSelectUIItem) m_lastSelectUIItem->F_SetSelect2(true);
  if (m_OnClickItem) m_OnClickItem(kind);
}

// Matches the typed text anywhere in the item name, with case taken into account. Empty text is
// found in every name, so it lists all kinds that have an item row. The search starts from the
// full list each time and does not narrow an earlier result.
void UIEndeavorRuneAcquireLeftPanel::OnClickSearch() {
  m_tempList.clear();
  const std::string text = m_searchInput ? m_searchInput->value() : "";
  for (const auto& kind : m_allRuneInfoList)
    if (kind->v_LocalItem && kind->v_LocalItem->m_name.find(text) != std::string::npos) m_tempList.push_back(kind);
  qvui::Show(m_filtrateBtn, false);
  qvui::Show(m_backBtn, true);
  UpdateTempList();
}

// Opens the selection panel with the button states kept from the last filter. The result comes
// back through the callback, which does nothing once this panel is closed or destroyed.
void UIEndeavorRuneAcquireLeftPanel::OnClickFiltrate() {
  auto record = std::make_shared<WP_UISelectPanelData>();
  std::weak_ptr<bool> alive = m_alive;
  record->onClickSelect2 = [this, alive](const std::vector<Quality>& q, const std::vector<int32_t>& s,
                                         const std::vector<int32_t>& p, const std::vector<bool>& states) {
    auto a = alive.lock();
    if (a && *a) HandleSeleteResult(q, s, p, states);
  };
  record->BtnSelect = m_BtnSelectType;
  record->v_isAcquireWay = true;
  WindowPopupBase::F_Create<UISelectPanel>(record);
}

void UIEndeavorRuneAcquireLeftPanel::HandleSeleteResult(const std::vector<Quality>& qualities,
                                                        const std::vector<int32_t>& stars,
                                                        const std::vector<int32_t>& attributes,
                                                        const std::vector<bool>& states) {
  // Forgets the selected kind before the redraw, so no cell of the filtered list is drawn marked
  // until the delayed pick chooses one.
  m_curRuneID = 0;
  m_BtnSelectType = states;
  std::vector<int32_t> q;
  for (Quality v : qualities) q.push_back(static_cast<int32_t>(v));
  m_tempList = endeavor::FilterKinds(m_allRuneInfoList, q, stars, attributes);
  qvui::Show(m_filtrateBtn, false);
  qvui::Show(m_backBtn, true);
  UpdateTempList();
}

// Replaces the shown cells with m_tempList. An empty result shows the hint and makes no pick, so
// the right panel keeps the kind it showed before.
void UIEndeavorRuneAcquireLeftPanel::UpdateTempList() {
  DestroyChildren(m_itemEndlessPos.Get());
  qvui::Show(m_nullTips, m_tempList.empty());
  if (m_tempList.empty()) return;
  ShowList(&m_tempList);
  SelectFirstLater(true);
}

// Returns to the full list. The cells of the result are removed first, because UpdateAllRuneInfo
// puts a new list under the same parent; it also schedules the pick of the first kind. The
// filter's button states are kept for the next time it opens.
void UIEndeavorRuneAcquireLeftPanel::OnClickBack() {
  if (m_lastSelectUIItem) m_lastSelectUIItem->F_SetSelect2(false);
  m_curRuneID = 0;
  DestroyChildren(m_itemEndlessPos.Get());
  qvui::Show(m_nullTips, false);
  UpdateAllRuneInfo();
  qvui::Show(m_filtrateBtn, true);
  qvui::Show(m_backBtn, false);
}

// ---- right panel ----

UIEndeavorRuneAcquireRightPanel::UIEndeavorRuneAcquireRightPanel(engine::GameObject* root) {
  m_runeName = qvui::Part<uikit::UILabel>(root, "RuneInfo/Name");
  m_itemCount = qvui::Part<uikit::UILabel>(root, "RuneInfo/Nums");
  m_itemMountPos = qvui::At(root, "RuneInfo/RunePos");
  m_runeAddsItem1 = std::make_unique<UIRuneAddsDescItem>(qvui::At(root, "RuneInfo/AddsGroup/Adds1"));
  m_runeAddsItem2 = std::make_unique<UIRuneAddsDescItem>(qvui::At(root, "RuneInfo/AddsGroup/Adds2"));
  m_runeSuitsItem1 = std::make_unique<UIRuneSuitDescItem>(qvui::At(root, "RuneInfo/EffectGroup/Effect1"));
  m_runeSuitsItem2 = std::make_unique<UIRuneSuitDescItem>(qvui::At(root, "RuneInfo/EffectGroup/Effect2"));
  m_nullTips = qvui::At(root, "GetWayGroup/NullTips");
  if (engine::GameObject* g = qvui::At(root, "GetWayGroup/ScrollView/UIGrid")) m_grid = g->GetComponent<uikit::UIGrid>();
  if (engine::GameObject* s = qvui::At(root, "GetWayGroup/ScrollView")) m_scrollView = s->GetComponent<uikit::UIScrollView>();
}

// Counts the bag entries of this kind, one for each entry. Null entries and entries without a rune
// row are left out.
int32_t UIEndeavorRuneAcquireRightPanel::CalcRuneCount(int32_t runeId) const {
  return static_cast<int32_t>(std::count_if(m_runeList.begin(), m_runeList.end(), [&](const EndeavorItemModePtr& m) {
    return m && m->v_LocalRune && m->v_LocalRune->m_runeId == runeId;
  }));
}

// Fills the details for one kind, which must not be null; ShowRightPanelInfo checks that. The
// property rows are hidden first, since they are shown again only for entries that pass the tests
// below.
void UIEndeavorRuneAcquireRightPanel::F_ShowItemInfo(const EndeavorItemModePtr& kind, const EndeavorList& bag) {
  m_runeAddsItem1->F_SetVisible(false);
  m_runeAddsItem2->F_SetVisible(false);
  m_runeList = bag;
  qvui::SetText(m_runeName, kind->v_LocalItem ? kind->v_LocalItem->m_name : "");
  qvui::SetText(m_itemCount, std::to_string(CalcRuneCount(kind->v_LocalRune ? kind->v_LocalRune->m_runeId : 0)));
  DestroyChildren(m_itemMountPos.Get());
  // Made without a click callback, as this cell only displays the kind.
  if (UIEndeavorItem* cell = UIEndeavorItem::F_Create(m_itemMountPos.Get(), kind, nullptr)) {
    cell->F_HideLevel(false);
    cell->F_SetPosition(0, 0, 0);
  }
  // The properties are shown only when the kind's strengthening row is the one for level 10.
  if (const auto* row = kind->v_TrengtheningSys; row && row->m_runeLv == 10) {
    UIRuneAddsDescItem* rows[] = {m_runeAddsItem1.get(), m_runeAddsItem2.get()};
    // There are two rows, so at most two entries are read. Row and entry share an index: if the
    // first entry has m_petType 0 and the second does not, the first row stays hidden and the
    // second is filled.
    for (size_t i = 0; i < row->m_property.size() && i < 2; ++i) {
      const auto& p = row->m_property[i];
      if (p.m_petType == 0) continue;
      rows[i]->F_SetData(EndeavorItemMode::F_GetAttributeTypeName(p.m_attributeType), EndeavorItemMode::F_GetPropertyNum(p));
      rows[i]->F_SetVisible(true);
    }
  }
  if (kind->v_SuitType) {
    UIRuneSuitDescItem* rows[] = {m_runeSuitsItem1.get(), m_runeSuitsItem2.get()};
    const auto& props = kind->v_SuitType->m_property;
    for (size_t i = 0; i < props.size() && i < 2; ++i) {
      if (props[i].m_petType == 0) continue;
      rows[i]->F_SetData(EndeavorItemMode::F_GetAttributeTypeName(props[i].m_attributeType),
                         EndeavorItemMode::F_GetPropertyNum(props[i]));
    }
  }
  ShowAcquireWay(kind);
}

void UIEndeavorRuneAcquireRightPanel::ShowAcquireWay(const EndeavorItemModePtr& kind) {
  engine::GameObject* grid = m_grid ? m_grid->gameObject() : nullptr;
  DestroyChildren(grid);
  if (m_scrollView) m_scrollView->SetDragAmount(0, -1, false);
  // A kind without an item row and one with an empty level list are treated alike: the hint is
  // shown and no rows are added.
  const bool none = !kind->v_LocalItem || kind->v_LocalItem->m_droppingLevelList.empty();
  qvui::Show(m_nullTips, none);
  if (kind->v_LocalItem)
    for (int32_t place : kind->v_LocalItem->m_droppingLevelList) {
      engine::GameObject* row = Spawn("LearningMachine/OneMaterialGetWay", grid);
      if (!row) continue;
      // Uses the component the template may already carry and adds one only when it is absent, so
      // a row does not get two.
      auto* way = row->GetComponent<QVShowInfoItem>();
      if (!way) way = row->AddComponent<QVShowInfoItem>();
      way->Create(place, kind->v_LocalItem);
    }
  if (m_grid) {
    // Requested after the loop, so that the layout covers all the new rows.
    m_grid->repositionNow = true;
    m_grid->set_enabled(true);
  }
}

void UIEndeavorRuneAcquireRightPanel::F_Close() { DestroyChildren(m_grid ? m_grid->gameObject() : nullptr); }

// ---- popup ----

QVEndeavorRuneAcquirePopUp* QVEndeavorRuneAcquirePopUp::Open(const std::shared_ptr<WP_EndeavorRuneAcquireInfoData>& record) {
  // Creates the popup and stacks it. The object is destroyed when the stack refuses it, so no
  // unstacked popup stays on screen. A null record is accepted and gives an empty bag, which makes
  // every count 0.
  engine::GameObject* go = Spawn(kAsset, nullptr);
  if (!go) return nullptr;
  // Made before it is stacked: the rune window under it tells its own popup by it.
  auto* popup = go->GetComponent<QVEndeavorRuneAcquirePopUp>();
  if (!popup) popup = go->AddComponent<QVEndeavorRuneAcquirePopUp>();
  popup->m_Data = record;
  popup->m_runeList = record ? record->v_List : EndeavorList{};
  if (!QVUIWindowMgr::CreateWindow(QVWindowID::E_WINDOW_ID_RuneAcquire, go)) {
    engine::Destroy(go);
    return nullptr;
  }
  return popup;
}

void QVEndeavorRuneAcquirePopUp::Awake() {
  engine::GameObject* r = gameObject();
  m_leftPanel = std::make_shared<UIEndeavorRuneAcquireLeftPanel>(qvui::At(r, "LeftPanel"));
  m_rightPanel = std::make_shared<UIEndeavorRuneAcquireRightPanel>(qvui::At(r, "RightPanel"));
  m_closeBtn = qvui::At(r, "btn_close");
  m_IsApCheck = {qvui::At(r, "ApCheck")};
  if (QVAppManager::IsApCheck())
    for (const auto& go : m_IsApCheck) qvui::Show(go, false);
}

// The click callback leads to m_rightPanel, which Awake has built by now.
void QVEndeavorRuneAcquirePopUp::Start() {
  qvui::OnClick(m_closeBtn.Get(), [this] { F_Close(); });
  m_leftPanel->F_Init([this](const EndeavorItemModePtr& kind) { ShowRightPanelInfo(kind); });
}

// A record of the wrong type is logged and leaves m_Data null, while the bag keeps its former
// content.
void QVEndeavorRuneAcquirePopUp::SetData(const std::shared_ptr<WindowPopupModeBase>& data) {
  m_Data = std::dynamic_pointer_cast<WP_EndeavorRuneAcquireInfoData>(data);
  if (!m_Data) {
    engine::Debug::LogError("QVEndeavorRuneAcquirePopUp: not a rune acquisition record");
    return;
  }
  m_runeList = m_Data->v_List;
}

void QVEndeavorRuneAcquirePopUp::ShowRightPanelInfo(const EndeavorItemModePtr& kind) {
  if (kind) m_rightPanel->F_ShowItemInfo(kind, m_runeList);
}

// The panels are closed before the window, so the left panel's flag is already false if a delayed
// pick fires afterwards.
void QVEndeavorRuneAcquirePopUp::F_Close() {
  m_leftPanel->F_Close();
  m_rightPanel->F_Close();
  QVUIWindowMgr::CloseWindow(QVWindowID::E_WINDOW_ID_RuneAcquire);
}
