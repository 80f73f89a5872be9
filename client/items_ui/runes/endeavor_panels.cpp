/*
 * Draws the rune window's left list and chooses which right-hand panel is visible. A setter stores
 * the bag in m_Data and picks a state; UpdatePanel turns that state into a view, and the view
 * builders derive the list whose models become cells in a scroll view. Cell clicks come back
 * through OnClickEndeavorItem, which marks material or passes the rune to the owner's callback.
 * Marks are read from v_SelectStrength on the shared models, so they outlast the cells. Awake has
 * to run before any state is drawn, because the tab buttons made there are used without a null
 * check in OnClickBtn.
 */
#include "client/items_ui/runes/endeavor_panels.h"

#include <algorithm>

#include "client/config/qv_local_data_mgr.h"
#include "client/items/runes/endeavor_rules.h"
#include "client/items_ui/runes/qv_endeavor_rune_acquire_popup.h"
#include "client/items_ui/runes/ui_select_panel.h"
#include "client/ui/qv_endless_scroll_view.h"
#include "client/ui/qv_popup_window.h"
#include "client/ui/qv_query_window.h"
#include "client/ui/qv_ui_window_mgr.h"
#include "client/ui/qv_widget_paths.h"
#include "client/ui/qv_window_id.h"
#include "platform/engine/log.h"
#include "platform/uikit/localization.h"

using namespace endeavor_ui;
using uikit::Localization;

// ---- set and position buttons ----

UIEndeavorTypeBtn::UIEndeavorTypeBtn(engine::GameObject* root) {
  if (engine::GameObject* img = qvui::At(root, "adds_img")) item_img = img->GetComponent<uikit::UISprite>();
  item_name = qvui::Part<uikit::UILabel>(root, "whitebg/adds_name");
  item_property = qvui::Part<uikit::UILabel>(root, "whitebg/adds");
  item_btn = qvui::At(root, "whitebg");
  // Captures the holder by raw pointer, so the holder has to live for as long as this click can
  // fire. ShowSetsView meets that by registering a click that owns the holder.
  qvui::OnClick(item_btn.Get(), [this] {
    if (onClick) onClick(m_CurrentType);
  });
}

// Type and callback are stored before the table lookups, so a cell whose config is missing still
// reacts to a click and merely keeps its template texts. The lookup takes two steps, rune config
// and then set row, and the first match wins in both.
void UIEndeavorTypeBtn::SetData(int32_t type, std::function<void(int32_t)> click) {
  m_CurrentType = type;
  onClick = std::move(click);
  const auto& sys = QVLocalDataMgr::Instance()->v_LocalRuneSys;
  const LocalDataProto::QVLocalRuneConfig* config = nullptr;
  if (sys)
    for (const auto& row : sys->m_RuneConfig)
      if (row.m_suitType == type) {
        config = &row;
        break;
      }
  // A null rune system also ends up here, because the search above is skipped and config stays
  // null. That is why the loop below can read through sys without another check.
  if (!config) {
    engine::Debug::LogError(Frame() + "为什么相应的符文关系数据不存在呢？type:" + std::to_string(type));
    return;
  }
  const LocalDataProto::QVLocalSuitType* suit = nullptr;
  for (const auto& row : sys->m_SuitType)
    if (row.m_suitType == config->m_suitType) {
      suit = &row;
      break;
    }
  if (!suit) {
    engine::Debug::LogError(Frame() + "为什么相应的套装数据不存在呢？type:" + std::to_string(type));
    return;
  }
  if (item_img) item_img->set_spriteName(std::to_string(suit->m_suitIconId));
  qvui::SetText(item_name, suit->m_suitTitle);
  qvui::SetText(item_property, suit->m_suitDescribe);
}

UIEndeavorBtnPage::UIEndeavorBtnPage(engine::GameObject* root) {
  num = qvui::Part<uikit::UILabel>(root, "num");
  engine::GameObject* b = qvui::At(root, "bg");
  if (b) bg = b->GetComponent<uikit::UISprite>();
  // The click turns the displayed number back into a position. Until F_SetMode has run m_OnClick
  // is empty, so the initial m_Shown of 0 is never turned into position -1.
  qvui::OnClick(b, [this] {
    if (m_OnClick) m_OnClick(static_cast<enEndeavorPosType>(m_Shown - 1));
  });
}

// Positions count from zero but players see them from one: position value 2 is stored and shown as
// 3, and the click handler subtracts one to report 2 again.
void UIEndeavorBtnPage::F_SetMode(enEndeavorPosType pos, std::function<void(enEndeavorPosType)> click) {
  m_Shown = static_cast<int32_t>(pos) + 1;
  qvui::SetText(num, std::to_string(m_Shown));
  m_OnClick = std::move(click);
}

void UIEndeavorBtnPage::F_SetState(bool on) {
  if (bg) bg->set_spriteName(on ? "slice_bg_90" : "slice_bg_54");
}

// ---- left panel ----

void UIEndeavorPopUpLeftPanel::Awake() {
  engine::GameObject* r = gameObject();
  // Starts from the default state, the set overview, whatever the component held before.
  m_CurrentPanelState = {};
  // A tab has two handlers: one for an ordinary press and one for a press while it acts as a back
  // button, the state ShowSetRunes gives the type tab.
  auto normal = [this](enUIBtnType t) { OnClickBtn(t); };
  auto back = [this](enUIBtnType t) { OnClickBtnBack(t); };
  m_TypeBtn = std::make_shared<UIBtn>(qvui::At(r, "Btn_type"), enUIBtnType::Type, normal, back);
  m_PosBtn = std::make_shared<UIBtn>(qvui::At(r, "Btn_pos"), enUIBtnType::Pos, normal, back);
  m_TypeEndLess = qvui::At(r, "TypeView/endLessTrans");
  m_ItemEndLess = qvui::At(r, "ItemEndless");
  m_PosViewObj = qvui::At(r, "PosView");
  m_CloneTypeBtn = qvui::At(r, "TypeView/TypeBtn");
  m_ClonePageBtn = qvui::At(r, "PosView/Btn_Pos");
  m_PageGrid = qvui::At(r, "PosView/page_grid");
  m_NullTips = qvui::At(r, "NullTips");
  m_getWayBtn = qvui::At(r, "GetWayBtn");
  m_fuseBtn = qvui::At(r, "FuseBtn");
  m_AllSelect = qvui::At(r, "AllSelect");
  m_OneKeySelect = qvui::At(r, "OneKeySelect");
  m_FuseRuleBtn = qvui::At(r, "FuseRuleBtn");
  // These two objects are templates that ShowSetsView and RebuildPosButtons clone, so they stay
  // hidden themselves.
  qvui::Show(m_CloneTypeBtn, false);
  qvui::Show(m_ClonePageBtn, false);
  qvui::OnClick(m_getWayBtn.Get(), [this] { OnOpenAcquireWayPopup(); });
  qvui::OnClick(m_fuseBtn.Get(), [this] { OnClickFuseBtn(); });
  qvui::OnClick(m_AllSelect.Get(), [this] { OnAllSelect(); });
  qvui::OnClick(m_OneKeySelect.Get(), [this] { OnClickOneKeySelect(); });
  qvui::OnClick(m_FuseRuleBtn.Get(), [this] { OnClickFuseRule(); });
  UIDropDownMenuMode menu;
  menu.v_Parent = r;
  menu.v_Pos = {-17.4f, 221.4f, 0};
  menu.v_OnClickCallback.emplace_back(Localization::Get("SORT_STAR"), [this] { OnClickSortStart(); });
  menu.v_OnClickCallback.emplace_back(Localization::Get("SORT_LV"), [this] { OnClickSortLv(); });
  m_DropDownMenu = UIDropDownMenu::F_CreateDropDownMenu(std::move(menu));
  // The menu starts hidden; the views that list single runes turn it on, except when choosing fuse
  // material.
  if (m_DropDownMenu) m_DropDownMenu->F_SetVisible(false);
}

// Sorting reorders m_Data itself and then redraws the current state. The per-set and per-position
// lists are rebuilt from m_Data on the way, which is how the new order reaches them.
void UIEndeavorPopUpLeftPanel::OnClickSortStart() {
  endeavor::SortAscending(m_Data);
  UpdatePanel();
}

void UIEndeavorPopUpLeftPanel::OnClickSortLv() {
  endeavor::SortDescending(m_Data);
  UpdatePanel();
}

// Only the set overview passes true; every other view hides both buttons.
void UIEndeavorPopUpLeftPanel::SetTopButtons(bool shown) {
  qvui::Show(m_getWayBtn, shown);
  qvui::Show(m_fuseBtn, shown);
}

// Enters bag browsing. A panel that was choosing material falls back to the set overview, while an
// open set or position is kept, so handing in a refreshed bag leaves the player where they were.
void UIEndeavorPopUpLeftPanel::F_SetMode(EndeavorList list, EndeavorCallback onClickItem, std::function<void()> onClickFuse) {
  m_Data = std::move(list);
  m_OnClickItem = std::move(onClickItem);
  m_OnClickFuseBtn = std::move(onClickFuse);
  m_FuseTargetStar = 0;
  if (m_CurrentPanelState.v_StateType == enStateType::Strength || m_CurrentPanelState.v_StateType == enStateType::Fuse)
    m_CurrentPanelState.v_StateType = enStateType::Type;
  // The flags sit on models shared with the material views, so marks from an abandoned selection
  // would otherwise come back the next time material is chosen.
  for (const auto& m : m_Data) m->v_SelectStrength = false;
  endeavor::SortDescending(m_Data);
  UpdatePanel();
}

// Lists material for strengthening one rune, starting with the ascending order. Marks on the
// incoming models are left alone and appear on the cells as they are.
void UIEndeavorPopUpLeftPanel::F_SetStrengthMode(EndeavorList list, EndeavorCallback onClickItem) {
  m_Data = std::move(list);
  m_OnClickItem = std::move(onClickItem);
  m_CurrentPanelState.v_StateType = enStateType::Strength;
  m_FuseTargetStar = 0;
  SetTopButtons(false);
  endeavor::SortAscending(m_Data);
  UpdatePanel();
}

// Lists material for fusing. The item callback is cleared, so clicks here only change marks and
// the owner collects the result through F_GetSelectList. A targetStar of 0 means that no target is
// chosen yet, and marking is refused until one is.
void UIEndeavorPopUpLeftPanel::F_SetFuseMode(EndeavorList list, int32_t targetStar) {
  m_Data = std::move(list);
  m_OnClickItem = nullptr;
  m_CurrentPanelState.v_StateType = enStateType::Fuse;
  m_FuseTargetStar = targetStar;
  SetTopButtons(false);
  endeavor::SortAscending(m_Data);
  UpdatePanel();
}

// Narrows the list to runes exactly one star below the target: for star 5 only 4-star runes are
// offered, each starting unmarked. m_Data keeps the whole bag, so a later call with another target
// filters from the full list again. It relies on F_SetFuseMode having set the state, since
// ShowMaterialView leaves the state alone when strength is false.
void UIEndeavorPopUpLeftPanel::F_SetFuseTargetSelect(int32_t star) {
  m_FuseTargetStar = star;
  EndeavorList offered;
  for (const auto& m : m_Data)
    if (m->v_StarNum + 1 == star) {
      m->v_SelectStrength = false;
      offered.push_back(m);
    }
  ShowMaterialView(offered, false);
}

// Collects marks from m_CurrentList, not m_Data, so a mark left on a rune that the current fuse
// target filters out is not returned. Outside the two material states it logs an error and returns
// an empty list.
EndeavorList UIEndeavorPopUpLeftPanel::F_GetSelectList() const {
  const enStateType s = m_CurrentPanelState.v_StateType;
  if (s != enStateType::Strength && s != enStateType::Fuse) {
    engine::Debug::LogError(Frame() + "为什么想要的选中的物件列表不在强化面板状态下呢?");
    return {};
  }
  EndeavorList out;
  for (const auto& m : m_CurrentList)
    if (m->v_SelectStrength) out.push_back(m);
  return out;
}

// Shows or hides the state-dependent buttons from v_StateType alone. It has to run after a view
// builder, because those builders may change the state. In Fuse, for example, the one-key and rule
// buttons appear and both tabs disappear.
void UIEndeavorPopUpLeftPanel::ApplyStateRules() {
  const enStateType s = m_CurrentPanelState.v_StateType;
  qvui::Show(m_OneKeySelect, s == enStateType::Fuse);
  qvui::Show(m_FuseRuleBtn, s == enStateType::Fuse);
  const bool tabs = s != enStateType::Strength && s != enStateType::Fuse;
  if (m_TypeBtn) m_TypeBtn->F_SetVisible(tabs);
  if (m_PosBtn) m_PosBtn->F_SetVisible(tabs);
}

// Redraws whatever the current state describes, after the data or its order has changed. The
// state's v_ItemType and v_ItemPos say which set or position to reopen.
void UIEndeavorPopUpLeftPanel::UpdatePanel() {
  switch (m_CurrentPanelState.v_StateType) {
    case enStateType::Type:
      OnClickBtn(enUIBtnType::Type);
      qvui::Show(m_AllSelect, false);
      break;
    case enStateType::SelectType:
      // ShowSetRunes only looks up m_AllTypeData, so the groups have to be rebuilt first or it
      // would show runes from the previous bag.
      GroupBySet();
      qvui::Show(m_AllSelect, false);
      ShowSetRunes(m_CurrentPanelState.v_ItemType);
      break;
    case enStateType::Pos:
      ShowPosView(m_CurrentPanelState.v_ItemPos);
      qvui::Show(m_AllSelect, false);
      break;
    case enStateType::Strength:
      // Strengthening can be entered from the position tab, whose page buttons would otherwise
      // stay on screen.
      qvui::Show(m_PosViewObj, false);
      ShowMaterialView(m_Data, true);
      qvui::Show(m_AllSelect, true);
      break;
    case enStateType::Fuse:
      SetTopButtons(false);
      ShowMaterialView(m_Data, false);
      break;
  }
  ApplyStateRules();
}

// Switches tabs: one button becomes selected, the other is reset, and the matching view is built.
// The position tab reopens at m_CurrentPos. Any type other than the two tabs is ignored.
void UIEndeavorPopUpLeftPanel::OnClickBtn(enUIBtnType type) {
  if (type == enUIBtnType::Type) {
    m_TypeBtn->F_SetBtn(enUIBtnState::NormalSelect);
    m_PosBtn->F_SetBtn(enUIBtnState::NormalNull);
    ShowSetsView();
    qvui::Show(m_PosViewObj, false);
    SetTopButtons(true);
  } else if (type == enUIBtnType::Pos) {
    m_PosBtn->F_SetBtn(enUIBtnState::NormalSelect);
    m_TypeBtn->F_SetBtn(enUIBtnState::NormalNull);
    ShowPosView(m_CurrentPos);
    SetTopButtons(false);
  }
}

// Leaves a single set and returns to the overview. Only the pressed tab is reset here, because
// ShowSetRunes has already put the position tab in NormalNull.
void UIEndeavorPopUpLeftPanel::OnClickBtnBack(enUIBtnType type) {
  if (type == enUIBtnType::Type) {
    m_TypeBtn->F_SetBtn(enUIBtnState::NormalSelect);
    ShowSetsView();
    SetTopButtons(true);
  } else if (type == enUIBtnType::Pos) {
    m_PosBtn->F_SetBtn(enUIBtnState::NormalSelect);
    ShowPosView(m_CurrentPos);
    SetTopButtons(false);
  }
}

// Groups m_Data by set using a linear search over a vector, so groups appear in order of first
// occurrence and runes keep their sorted order. Runes a, b, c of sets 3, 1, 3 give (3: a, c) and
// then (1: b).
void UIEndeavorPopUpLeftPanel::GroupBySet() {
  m_AllTypeData.clear();
  for (const auto& m : m_Data) {
    auto it = std::find_if(m_AllTypeData.begin(), m_AllTypeData.end(), [&](const auto& e) { return e.first == m->v_Type; });
    if (it == m_AllTypeData.end())
      m_AllTypeData.emplace_back(m->v_Type, EndeavorList{m});
    else
      it->second.push_back(m);
  }
}

void UIEndeavorPopUpLeftPanel::ShowSetsView() {
  m_CurrentPanelState.v_StateType = enStateType::Type;
  engine::GameObject* root = m_TypeEndLess.Get();
  // Old cells go before the empty check, so an emptied bag does not leave its former sets on
  // screen.
  DestroyChildren(root);
  if (m_DropDownMenu) m_DropDownMenu->F_SetVisible(false);
  if (m_Data.empty()) {
    qvui::Show(m_NullTips, true);
    return;
  }
  qvui::Show(m_NullTips, false);
  GroupBySet();
  qvui::Show(m_TypeEndLess, true);
  qvui::Show(m_ItemEndLess, false);
  QVEndlessScrollView::Info info;
  info.m_maxColShow = 2;
  info.m_maxRowShow = 4;
  // One cell per set present in the bag, not per set that exists in the tables.
  info.m_maxSubItem = static_cast<int32_t>(m_AllTypeData.size());
  info.m_itemHeight = 102;
  info.m_subItemWidth = 262;
  info.m_clipRegion = {0, 0, 522, 380};
  info.m_uiPanelDepth = 2;
  // The scroll view calls this whenever it needs a cell, which can be after this method has
  // returned. The index is therefore checked against the list as it is at that moment, and a null
  // result stands for no cell.
  info.m_onSubItemUpate = [this](engine::GameObject* row, int32_t, int32_t, int32_t index,
                                 engine::Vector3 pos) -> engine::GameObject* {
    if (index < 0 || index >= static_cast<int32_t>(m_AllTypeData.size())) {
      engine::Debug::LogError(Frame() + "没有数据？数组越界了");
      return nullptr;
    }
    engine::GameObject* cell = CloneUnder(m_CloneTypeBtn.Get(), row);
    if (!cell) return nullptr;
    cell->set_name("Set" + std::to_string(m_AllTypeData[static_cast<size_t>(index)].first));
    auto btn = std::make_shared<UIEndeavorTypeBtn>(cell);
    btn->SetData(m_AllTypeData[static_cast<size_t>(index)].first, [this](int32_t t) { ShowSetRunes(t); });
    // The holder lives as long as its cell's click.
    qvui::OnClick(btn->item_btn.Get(), [btn] {
      if (btn->onClick) btn->onClick(btn->m_CurrentType);
    });
    cell->transform().localPosition = pos;
    return cell;
  };
  MakeList(info, root, {2, -60, 0});
}

// Builds the rune grid for the three views that list single runes. Callers clear m_ItemEndLess
// first, because the new scroll view is added below it. Five columns of 105 take 525 units, just
// inside the 526-wide clip region; only the height and vertical offset differ between callers.
void UIEndeavorPopUpLeftPanel::ShowRuneView(const EndeavorList& list, int32_t clipHeight, float y) {
  // Cells are built through a callback that indexes m_CurrentList, so the list has to be copied
  // into the member before the scroll view is created.
  m_CurrentList = list;
  QVEndlessScrollView::Info info;
  info.m_maxColShow = 5;
  info.m_maxRowShow = 4;
  info.m_maxSubItem = static_cast<int32_t>(list.size());
  info.m_itemHeight = 105;
  info.m_subItemWidth = 105;
  info.m_clipRegion = {0, 0, 526, static_cast<float>(clipHeight)};
  info.m_uiPanelDepth = 2;
  info.m_onSubItemUpate = [this](engine::GameObject* row, int32_t, int32_t, int32_t index,
                                 engine::Vector3 pos) -> engine::GameObject* {
    if (index < 0 || index >= static_cast<int32_t>(m_CurrentList.size())) {
      engine::Debug::LogError(Frame() + "没有数据？数组越界了");
      return nullptr;
    }
    const EndeavorItemModePtr& m = m_CurrentList[static_cast<size_t>(index)];
    UIEndeavorItem* item = UIEndeavorItem::F_Create(row, m, [this](const EndeavorItemModePtr& c) { OnClickEndeavorItem(c); });
    if (!item) return nullptr;
    item->gameObject()->set_name("Rune" + std::to_string(m->RuneUid()));
    item->F_SetPosition(pos.x, pos.y, pos.z);
    const enStateType s = m_CurrentPanelState.v_StateType;
    // New cells take their mark from the model, which is how a selection survives scrolling and
    // re-sorting. When browsing the bag the mark is not applied.
    if (s == enStateType::Strength || s == enStateType::Fuse) item->F_SetSelectState(m->v_SelectStrength);
    return item->gameObject();
  };
  engine::GameObject* view = MakeList(info, m_ItemEndLess.Get(), {2, y, 0});
  // Kept so that OnClickOneKeySelect can refresh the cells after changing marks directly on the
  // models.
  m_RuneView = view;
}

// Opens one set. It reads the groups made by GroupBySet, so they have to be current. A set that no
// longer has runes, for instance after its last one was used up, is not found and the empty hint
// is shown instead.
void UIEndeavorPopUpLeftPanel::ShowSetRunes(int32_t type) {
  m_CurrentPanelState.v_StateType = enStateType::SelectType;
  m_CurrentPanelState.v_ItemType = type;
  m_TypeBtn->F_SetBtn(enUIBtnState::Back);
  m_PosBtn->F_SetBtn(enUIBtnState::NormalNull);
  SetTopButtons(false);
  qvui::Show(m_TypeEndLess, false);
  qvui::Show(m_ItemEndLess, true);
  DestroyChildren(m_ItemEndLess.Get());
  auto it = std::find_if(m_AllTypeData.begin(), m_AllTypeData.end(), [&](const auto& e) { return e.first == type; });
  if (it != m_AllTypeData.end()) {
    qvui::Show(m_NullTips, false);
    ShowRuneView(it->second, 388, -9);
  } else {
    qvui::Show(m_NullTips, true);
  }
  if (m_DropDownMenu) m_DropDownMenu->F_SetVisible(true);
  ApplyStateRules();
}

// Recreates the six position buttons named Pos1 to Pos6 and highlights the one being shown.
// Pressing one leads to ShowPosView, which calls this again, so the whole row is replaced on each
// change of position.
void UIEndeavorPopUpLeftPanel::RebuildPosButtons(enEndeavorPosType shown) {
  DestroyChildren(m_PageGrid.Get());
  for (int32_t p = 0; p < 6; ++p) {
    engine::GameObject* go = CloneUnder(m_ClonePageBtn.Get(), m_PageGrid.Get());
    if (!go) continue;
    go->set_name("Pos" + std::to_string(p + 1));
    auto page = std::make_shared<UIEndeavorBtnPage>(go);
    page->F_SetMode(static_cast<enEndeavorPosType>(p), [this](enEndeavorPosType pos) { ShowPosView(pos); });
    page->F_SetState(static_cast<int32_t>(shown) == p);
    // The click owns the holder through the shared pointer; nothing else keeps it once this loop
    // moves on.
    qvui::OnClick(qvui::At(go, "bg"), [page] {
      if (page->m_OnClick) page->m_OnClick(static_cast<enEndeavorPosType>(page->m_Shown - 1));
    });
  }
  if (m_PageGrid)
    if (auto* g = m_PageGrid->GetComponent<uikit::UIGrid>()) g->Reposition();
}

// Shows the runes of one position. State and v_ItemPos are updated even when there is nothing to
// show, so UpdatePanel stays on the position the player picked.
void UIEndeavorPopUpLeftPanel::ShowPosView(enEndeavorPosType pos) {
  qvui::Show(m_PosViewObj, true);
  m_CurrentPanelState.v_StateType = enStateType::Pos;
  m_CurrentPanelState.v_ItemPos = pos;
  RebuildPosButtons(pos);
  DestroyChildren(m_ItemEndLess.Get());
  if (m_DropDownMenu) m_DropDownMenu->F_SetVisible(true);
  if (m_Data.empty()) {
    qvui::Show(m_NullTips, true);
    return;
  }
  // Regrouped from m_Data on each call, keeping its order. Indexing creates a key only for
  // positions that hold a rune, so a failed find below means that the position is empty.
  m_AllPosData.clear();
  for (const auto& m : m_Data) m_AllPosData[m->v_Pos].push_back(m);
  auto it = m_AllPosData.find(pos);
  if (it == m_AllPosData.end()) {
    qvui::Show(m_NullTips, true);
    qvui::Show(m_TypeEndLess, false);
    qvui::Show(m_ItemEndLess, false);
    return;
  }
  qvui::Show(m_NullTips, false);
  // Moves only after runes were found: picking an empty position leaves m_CurrentPos at the last
  // filled one, and the tab reopens there.
  m_CurrentPos = pos;
  qvui::Show(m_TypeEndLess, false);
  qvui::Show(m_ItemEndLess, true);
  ShowRuneView(it->second, 350, -28);
}

// Shared view of both material modes. With strength set it also enters the Strength state and
// offers the sort menu; without it the caller must already have entered Fuse.
void UIEndeavorPopUpLeftPanel::ShowMaterialView(const EndeavorList& list, bool strength) {
  if (strength) m_CurrentPanelState.v_StateType = enStateType::Strength;
  // Assigned even for an empty list, since ShowRuneView is skipped then and F_GetSelectList would
  // otherwise read the previous selection.
  m_CurrentList = list;
  qvui::Show(m_TypeEndLess, false);
  qvui::Show(m_ItemEndLess, true);
  DestroyChildren(m_ItemEndLess.Get());
  if (list.empty()) {
    qvui::Show(m_NullTips, true);
  } else {
    qvui::Show(m_NullTips, false);
    ShowRuneView(list, 388, -9);
  }
  if (m_DropDownMenu) m_DropDownMenu->F_SetVisible(strength);
}

namespace {
// The shown cell of a model in the rune view, or none.
UIEndeavorItem* CellOf(engine::GameObject* view, const EndeavorItemModePtr& m) {
  // Compares pointers, not rune ids, so the model has to be the very one the cell was created
  // with. A rune that has no cell at the moment yields null, and callers check for it.
  if (!view) return nullptr;
  for (UIEndeavorItem* item : view->GetComponentsInChildren<UIEndeavorItem>(false))
    if (item->F_GetMode() == m) return item;
  return nullptr;
}
}  // namespace

// In the material states a click toggles the rune's mark; in every state it is then passed to the
// owner's callback if there is one.
void UIEndeavorPopUpLeftPanel::OnClickEndeavorItem(const EndeavorItemModePtr& m) {
  const enStateType s = m_CurrentPanelState.v_StateType;
  UIEndeavorItem* cell = CellOf(m_ItemEndLess.Get(), m);
  if (s == enStateType::Strength) {
    if (cell) cell->F_SetSelectState(!m->v_SelectStrength);
  } else if (s == enStateType::Fuse) {
    if (m_FuseTargetStar == 0) {
      QVPopupWindow::ShowPopupWindow(Localization::Get("Rune_Fuse_Target01"));
    } else if (const auto* row = endeavor::FindFuseRow(m_FuseTargetStar)) {
      // The limit counts marks in the offered list. With a fuse row asking for 3 runes and 3
      // already marked, a click on an unmarked rune does nothing, while a click on a marked one
      // still frees its place.
      const auto marked = std::count_if(m_CurrentList.begin(), m_CurrentList.end(),
                                        [](const EndeavorItemModePtr& e) { return e->v_SelectStrength; });
      if (cell) {
        if (marked < row->m_fuseRuneNum)
          cell->F_SetSelectState(!m->v_SelectStrength);
        else if (m->v_SelectStrength)
          cell->F_SetSelectState(false);
      }
    }
  }
  if (m_OnClickItem) {
    // Runs a copy, because the owner may answer by calling a setter that replaces m_OnClickItem,
    // and that would destroy the function while it is executing.
    EndeavorCallback cb = m_OnClickItem;
    cb(m);
  }
}

// Tops the selection up to the number the fuse row asks for and keeps what the player already
// marked. With 3 needed and 1 marked, the first 2 unmarked runes in list order are added; if the
// list runs out, fewer stay marked.
void UIEndeavorPopUpLeftPanel::OnClickOneKeySelect() {
  if (m_FuseTargetStar == 0) {
    QVPopupWindow::ShowPopupWindow(Localization::Get("Rune_Fuse_Target01"));
    return;
  }
  const auto* row = endeavor::FindFuseRow(m_FuseTargetStar);
  if (!row) return;
  int32_t marked = 0;
  for (const auto& m : m_CurrentList)
    if (m->v_SelectStrength) ++marked;
  for (const auto& m : m_CurrentList) {
    if (marked >= row->m_fuseRuneNum) break;
    if (m->v_SelectStrength) continue;
    m->v_SelectStrength = true;
    ++marked;
  }
  // The loop above changed only the models, so the existing cells have to be refreshed to show the
  // new marks.
  if (m_CurrentList.empty() || !m_RuneView) return;
  if (auto* view = m_RuneView->GetComponent<QVEndlessScrollView>())
    view->Refresh(static_cast<int32_t>(m_CurrentList.size()), 0, m_CurrentList.size() > 24);
}

void UIEndeavorPopUpLeftPanel::OnClickFuseRule() {
  QVQueryWindow::ShowQueryWindow(Localization::Get("TIP"), Localization::Get("Rune_Fuse_Rule"), Localization::Get("CONFIRM"),
                                 Localization::Get("CANCEL"), nullptr, nullptr, true);
}

// Opens the filter popup and marks every rune that matches the player's choice. The result
// replaces all earlier marks, including ones set by hand.
void UIEndeavorPopUpLeftPanel::OnAllSelect() {
  auto record = std::make_shared<WP_UISelectPanelData>();
  engine::Handle<engine::GameObject> self(gameObject());
  record->onClickSelect = [this, self](const std::vector<Quality>& qualities, const std::vector<int32_t>& stars,
                                       const std::vector<bool>& states) {
    // The popup can outlive this panel, so the handle is tested before anything is reached through
    // this.
    if (!self) return;
    m_BtnSelectType = states;
    std::vector<int32_t> q;
    for (Quality v : qualities) q.push_back(static_cast<int32_t>(v));
    for (const auto& m : m_Data) {
      // An empty filter does not restrict, but two empty filters mark nothing. Quality 3 with
      // stars 4 and 5 marks a 4-star rune of quality 3 and skips a 2-star one; stars alone mark
      // any quality.
      bool chosen = !q.empty() ? std::find(q.begin(), q.end(), m->Quality()) != q.end() : !stars.empty();
      if (chosen && !stars.empty()) chosen = std::find(stars.begin(), stars.end(), m->v_StarNum) != stars.end();
      m->v_SelectStrength = chosen;
    }
    ShowMaterialView(m_Data, true);
    if (m_OnClickItem) {
      EndeavorCallback cb = m_OnClickItem;
      // A null rune tells the owner that the selection changed as a whole, so the callback given
      // to F_SetStrengthMode has to accept null.
      cb(nullptr);
    }
  };
  // Passes back the button states of the last confirmed filter, so the popup can reopen with them.
  record->BtnSelect = m_BtnSelectType;
  record->v_isAcquireWay = false;
  WindowPopupBase::F_Create<UISelectPanel>(record);
}

void UIEndeavorPopUpLeftPanel::OnOpenAcquireWayPopup() {
  auto record = std::make_shared<WP_EndeavorRuneAcquireInfoData>();
  // The popup gets the whole bag, whichever view is open.
  record->v_List = m_Data;
  QVEndeavorRuneAcquirePopUp::Open(record);
}

// ---- right panel ----

void UIEndeavorPopUpRightPanel::Awake() {
  engine::GameObject* r = gameObject();
  if (engine::GameObject* f = qvui::At(r, "FusePanel")) {
    m_FusePanel = f->GetComponent<UIFusePanel>();
    // The fuse panel is a component and may already sit on the prefab; it is added only if absent.
    // Without a FusePanel child the handle stays null and the fuse calls below do nothing.
    if (!m_FusePanel) m_FusePanel = f->AddComponent<UIFusePanel>();
  }
  m_StrengthenPanel = std::make_shared<UIStrengthenPanel>(qvui::At(r, "Strengthen"));
  m_WearPanel = std::make_shared<UIWearPanel>(qvui::At(r, "Wear"));
}

// Gives each panel its visibility from the same number, so at most one is shown. A panel that does
// not exist is skipped.
void UIEndeavorPopUpRightPanel::ShowOnly(int which) {
  if (m_WearPanel) m_WearPanel->F_SetVisible(which == 0);
  if (m_StrengthenPanel) m_StrengthenPanel->F_SetVisible(which == 1);
  if (m_FusePanel) m_FusePanel->F_SetVisible(which == 2);
}

void UIEndeavorPopUpRightPanel::F_SetWearPanel(const UIRightPanelMode& mode) {
  ShowOnly(0);
  if (m_WearPanel) m_WearPanel->F_SetMode(mode.v_WearList, mode.v_OnOpenItemInfoPanel);
}

// A null rune still switches to the strengthen view; the panel then drops its model and chosen
// material and leaves the labels alone.
void UIEndeavorPopUpRightPanel::F_SetSrengthenPanel(const EndeavorItemModePtr& mode) {
  ShowOnly(1);
  if (m_StrengthenPanel) m_StrengthenPanel->F_SetMode(mode);
}

void UIEndeavorPopUpRightPanel::F_SetFusePanel(std::function<void(int32_t)> onTarget, std::function<void(int32_t)> onFuse) {
  ShowOnly(2);
  if (m_FusePanel) m_FusePanel->SetData(std::move(onTarget), std::move(onFuse));
}

// Forwards the chosen material and returns whether the strengthen panel accepted it. Without a
// panel the answer is true, so the caller sees no rejection.
bool UIEndeavorPopUpRightPanel::F_SetSelectItemList(const EndeavorList& list) {
  return m_StrengthenPanel ? m_StrengthenPanel->F_SetSelectItemList(list) : true;
}

EndeavorItemModePtr UIEndeavorPopUpRightPanel::F_GetItemModeByPos(enEndeavorPosType pos) const {
  return m_WearPanel ? m_WearPanel->F_GetItemModeByPos(pos) : nullptr;
}

void UIEndeavorPopUpRightPanel::SetFusePanelEffect(bool show) {
  if (m_FusePanel) m_FusePanel->ShowEffect(show);
}
