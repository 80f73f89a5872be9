/*
 * Shows the backpack as slots that are built once and then switched on or off per tab, not
 * rebuilt. Awake finds the layout's parts, Start creates the slots from the item store and shows
 * the first list, and messages heard while the window is enabled add, drop or refresh slots. Each
 * tab goes through ShowTab, which filters, orders and lays out the slots and then brings the
 * detail panel into line. The slot list holds handles that turn empty when a slot's object is
 * destroyed, so it is swept before use or checked entry by entry.
 */
#include "client/items_ui/qv_backpack_window.h"

#include <algorithm>
#include <cstdio>

#include "client/core/qv_macro.h"
#include "client/items/qv_item_data_mgr.h"
#include "client/items_ui/qv_item_attr_show_panel.h"
#include "client/items_ui/qv_show_chest_panel.h"
#include "client/ui/qv_ui_slot_kinds.h"
#include "client/ui/qv_ui_widget_kinds.h"
#include "client/ui/qv_window_asset.h"
#include "client/ui/qv_window_id.h"
#include "client/ui/qv_widget_paths.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "platform/events/messenger.h"
#include "platform/uikit/touch.h"
#include "platform/uikit/ui_spring.h"

namespace {

using events::Messenger;

// Zero padding makes name order equal number order up to 999: Slot002 comes before Slot010, which
// Slot2 and Slot10 would not.
std::string SlotName(const char* prefix, int index) {
  char name[16];
  std::snprintf(name, sizeof name, "%s%03d", prefix, index);
  return name;
}

// Null for a slot without item data or without a table record, so callers test the result.
const LocalDataProto::QVLocalItemInfo* Record(const QVUIBackpackSlot& slot) {
  return slot.m_itemData ? slot.m_itemData->m_localItem.get() : nullptr;
}

}  // namespace

// Set in Start and not in Create, so GetInstance gives null until Start has run.
QVBackpackWindow* QVBackpackWindow::m_self = nullptr;

QVBackpackWindow* QVBackpackWindow::Create() {
  qvui::RegisterWidgetKinds();
  return qvui::OpenStackWindow<QVBackpackWindow>(kAsset, QVWindowID::E_WINDOW_ID_BACKPACK, "QVBackpackWindow");
}

void QVBackpackWindow::CloseWindow() { QVUIWindowMgr::CloseWindow(QVWindowID::E_WINDOW_ID_BACKPACK); }

void QVBackpackWindow::Awake() {
  // Invoke finds the method by this string, so it must match the name used in OnAmount and
  // OnSellEquipment.
  BindMethod("DelayNode", &QVBackpackWindow::DelayNode);
  engine::GameObject* r = gameObject();
  m_closeBtn = r->Find("CloseBtn");
  m_allItemToggle = qvui::Part<uikit::UIToggle>(r, "Tabs/AllToggle", "QVBackpackWindow");
  m_equipmentToggle = qvui::Part<uikit::UIToggle>(r, "Tabs/EquipmentToggle", "QVBackpackWindow");
  m_planToggle = qvui::Part<uikit::UIToggle>(r, "Tabs/PlanToggle", "QVBackpackWindow");
  m_materialToggle = qvui::Part<uikit::UIToggle>(r, "Tabs/MaterialToggle", "QVBackpackWindow");
  m_otherToggle = qvui::Part<uikit::UIToggle>(r, "Tabs/OtherToggle", "QVBackpackWindow");
  m_clipPanel = qvui::Part<uikit::UIPanel>(r, "ClipPanel", "QVBackpackWindow");
  m_allItemsGrid = qvui::Part<uikit::UIGrid>(r, "ClipPanel/AllItemsGrid", "QVBackpackWindow");
  m_emptySlotGrid = qvui::Part<uikit::UIGrid>(r, "ClipPanel/EmptySlotGrid", "QVBackpackWindow");
  if (engine::GameObject* attr = r->Find("AttrPanel")) {
    // The sell and chest parts get their components before the detail panel around them gets its
    // own. Each is added only if the layout does not already carry it, which avoids a second copy.
    if (engine::GameObject* sell = attr->Find("SellPanel"); sell && !sell->GetComponent<QVItemSellPanel>())
      sell->AddComponent<QVItemSellPanel>();
    if (engine::GameObject* chest = attr->Find("ShowChestPanel"); chest && !chest->GetComponent<QVShowChestPanel>())
      chest->AddComponent<QVShowChestPanel>();
    m_showAttrPanel = attr->GetComponent<QVItemAttrShowPanel>();
    if (!m_showAttrPanel) m_showAttrPanel = attr->AddComponent<QVItemAttrShowPanel>();
    attr->SetActive(false);  // shown by the first selection
  }
}

void QVBackpackWindow::OnTabToggle(const engine::Handle<uikit::UIToggle>& toggle, void (QVBackpackWindow::*show)()) {
  uikit::UIToggle* t = toggle.Get();
  // A toggle going off is stopped by the value test, so one switch between tabs builds one list.
  // The test of `current` means that a call from outside the toggle's own notification does
  // nothing.
  if (t && uikit::UIToggle::current == t && t->value() && enabled()) (this->*show)();
}

void QVBackpackWindow::Start() {
  m_self = this;
  if (m_closeBtn)
    if (auto* l = uikit::UIEventListener::Get(m_closeBtn.Get()))
      qvui::OnClick(l->gameObject(), [this](engine::GameObject*) { CloseWindow(); });
  if (m_allItemToggle) m_allItemToggle->onChange.Add([this] { OnAllItemToggle(); });
  if (m_equipmentToggle) m_equipmentToggle->onChange.Add([this] { OnEquipmentToggle(); });
  if (m_planToggle) m_planToggle->onChange.Add([this] { OnPlanToggle(); });
  if (m_materialToggle) m_materialToggle->onChange.Add([this] { OnMaterialToggle(); });
  if (m_otherToggle) m_otherToggle->onChange.Add([this] { OnOtherToggle(); });
  if (m_clipPanel) {
    // The layout's resting place, taken before any scrolling; DelayClipPanel returns the list to
    // it on each tab change.
    m_clipOffset = m_clipPanel->clipOffset;
    m_clipPos = m_clipPanel->gameObject()->transform().localPosition;
  }
  for (const QVItemDataMgr::Entry& record : QVItemDataMgr::SharedInstance()->GetPbItemList()) AddSlot(record);
  if (m_emptySlotGrid) {
    for (int i = 0; i < kEmptySlots; ++i) {
      QVUIBackpackSlot* empty = QVUIBackpackSlot::Create(nullptr, i, m_emptySlotGrid->gameObject());
      if (!empty) break;
      empty->CreateEmptySlot();
      // The empty slots are only a backdrop, so their colliders are off and they take no touches.
      if (auto* box = empty->gameObject()->GetComponent<uikit::BoxCollider>()) box->set_enabled(false);
    }
    m_emptySlotGrid->Reposition();
  }
  // Must come after the slots exist: besides showing the plan list, it hides the slots that belong
  // to other tabs.
  ShowAllPlans();
}

void QVBackpackWindow::OnDestroy() {
  // A newer window may already have taken m_self, and its pointer must survive the end of this
  // one.
  if (m_self == this) m_self = nullptr;
}

// Each listener added here needs its match in OnDisable with the same owner and method, or
// messages would go on reaching a disabled or destroyed window.
void QVBackpackWindow::OnEnable() {
  Messenger::AddListener(QVMacro::CST_BACKPACK_SHOW_ITEM, this, &QVBackpackWindow::OnShowItem);
  Messenger::AddListener(QVMacro::CST_BACKPACK_UPDATE_SLOT_ITEM_AMOUNT, this, &QVBackpackWindow::OnAmount);
  Messenger::AddListener(QVMacro::CST_BACKPACK_SELL_BATTLE_EQUIPMENT, this, &QVBackpackWindow::OnSellEquipment);
  Messenger::AddListener(QVMacro::CST_BACKPACK_ITEMS_UPDATE, this, &QVBackpackWindow::UpdateAllItems);
}

void QVBackpackWindow::OnDisable() {
  Messenger::RemoveListener(QVMacro::CST_BACKPACK_SHOW_ITEM, this, &QVBackpackWindow::OnShowItem);
  Messenger::RemoveListener(QVMacro::CST_BACKPACK_UPDATE_SLOT_ITEM_AMOUNT, this, &QVBackpackWindow::OnAmount);
  Messenger::RemoveListener(QVMacro::CST_BACKPACK_SELL_BATTLE_EQUIPMENT, this, &QVBackpackWindow::OnSellEquipment);
  Messenger::RemoveListener(QVMacro::CST_BACKPACK_ITEMS_UPDATE, this, &QVBackpackWindow::UpdateAllItems);
}

void QVBackpackWindow::AddSlot(const std::shared_ptr<protocol::ItemMsg>& record) {
  if (!m_allItemsGrid || !record) return;
  const auto* info = QVItemDataMgr::GetLocalItemInfo(record->itemId);
  // Items without a table record and currencies get no slot.
  if (!info || info->m_type == QVItem::ItemType::E_CURRENCY) return;
  if (QVUIBackpackSlot* slot = QVUIBackpackSlot::Create(record, m_slotCount, m_allItemsGrid->gameObject())) {
    // Counts slots ever created and does not go down when one leaves, so indexes are not reused:
    // after five slots and one removal the next still gets index 5.
    ++m_slotCount;
    m_slotsList.emplace_back(slot);
  }
}

// Empty handles do not count, so an item whose slot has gone can get a new one.
bool QVBackpackWindow::IsExistInSlots(int32_t itemId) const {
  return std::any_of(m_slotsList.begin(), m_slotsList.end(),
                     [&](const auto& s) { return s && s->GetItemSerId() == itemId; });
}

// Filters by the slot's item kind through `test`, then orders, lays out and selects. The order of
// steps matters: names are set before the grid is laid out, and FollowTab runs last because it
// reads which slots are active.
void QVBackpackWindow::ShowTab(const std::function<bool(int32_t)>& test, Order order, bool selectFirstBall) {
  // Slots whose object has gone (amount 0 while hidden) are dropped first.
  std::erase_if(m_slotsList, [](const auto& s) { return !s; });
  std::vector<QVUIBackpackSlot*> first, rest;
  for (const auto& handle : m_slotsList) {
    QVUIBackpackSlot* slot = handle.Get();
    const bool shown = test(slot->GetItemSerId());
    if (shown && selectFirstBall) {
      // m_count keeps growing across calls, so this click comes only with the first ball shown; on
      // later visits FollowTab alone decides whether the details change.
      if (m_count == 0) slot->ClickHandler();
      ++m_count;
    }
    slot->gameObject()->SetActive(shown);
    if (!shown) continue;
    slot->UpdateAmountText();
    const auto* info = Record(*slot);
    // With Order::Creation nothing leads, so all shown slots land in `rest` in list order and keep
    // their names.
    const bool leads = (order == Order::PiecesFirst && info && info->m_isPiece) ||
                       (order == Order::ChestsFirst && info && info->m_type == QVItem::ItemType::E_DYNAMIC_CHEST);
    (leads ? first : rest).push_back(slot);
  }
  if (order != Order::Creation) {
    // The exchange sort of the pieces or chests by amount, largest first.
    for (size_t i = 0; i + 1 < first.size(); ++i)
      for (size_t j = i; j < first.size(); ++j)
        if (first[i]->GetItemAmount() < first[j]->GetItemAmount()) std::swap(first[i], first[j]);
    // One running number covers both groups. Pieces with amounts 3, 9 and 5 become Slot002,
    // Slot000 and Slot001, and the other shown slots go on from Slot003.
    int n = 0;
    for (QVUIBackpackSlot* s : first) s->gameObject()->set_name(SlotName("Slot", n++));
    for (QVUIBackpackSlot* s : rest) s->gameObject()->set_name(SlotName("Slot", n++));
  }
  DelayClipPanel();
  if (selectFirstBall && m_count == 0 && !m_slotsList.empty()) m_slotsList.front()->ClickHandler();
  FollowTab(!first.empty() ? first.front() : !rest.empty() ? rest.front() : nullptr);
}

void QVBackpackWindow::FollowTab(QVUIBackpackSlot* firstShown) {
  // The details follow the tab: an item the tab does not show gives way to
  // the tab's first, and a tab that shows none shows no details.
  QVItemAttrShowPanel* panel = m_showAttrPanel.Get();
  // A panel that is not open stays closed; changing tabs does not open it from here.
  if (!panel || !panel->gameObject()->activeSelf()) return;
  const int32_t shown = panel->ShownItemId();
  // Relies on the active flags ShowTab has just set, so an item counts as on the tab only if its
  // slot is visible now.
  const bool onTab = std::any_of(m_slotsList.begin(), m_slotsList.end(), [shown](const auto& s) {
    return s && s->gameObject()->activeSelf() && s->GetItemSerId() == shown;
  });
  if (onTab) return;
  if (firstShown) {
    firstShown->ClickHandler();
  } else {
    panel->HidePanel();
  }
}

// Despite its name this does not show the whole backpack, only what IsStudyBoxItem accepts, with
// pieces in front.
void QVBackpackWindow::ShowAllItem() {
  ShowTab([](int32_t id) { return QVItemDataMgr::IsStudyBoxItem(id); }, Order::PiecesFirst, false);
}
void QVBackpackWindow::ShowAllEquipments() {
  ShowTab([](int32_t id) { return QVItemDataMgr::IsSpriteBall(id); }, Order::Creation, true);
}
// The plan tab is filled by IsExpendItem; the method's name does not tell which items it shows.
void QVBackpackWindow::ShowAllPlans() {
  ShowTab([](int32_t id) { return QVItemDataMgr::IsExpendItem(id); }, Order::Creation, false);
}
void QVBackpackWindow::ShowAllMaterials() {
  ShowTab([](int32_t id) { return QVItemDataMgr::IsMaterialType(id); }, Order::Creation, false);
}
void QVBackpackWindow::ShowAllOthers() {
  ShowTab([](int32_t id) { return QVItemDataMgr::IsOtherItem(id); }, Order::ChestsFirst, false);
}

// Rebuilds the list of whichever tab is on, read from the toggles since the window stores no
// current tab. If none of the four tested is on, or they are missing, ShowAllItem is the fallback.
void QVBackpackWindow::ReshowSlots() {
  if (m_planToggle && m_planToggle->value())
    ShowAllPlans();
  else if (m_materialToggle && m_materialToggle->value())
    ShowAllMaterials();
  else if (m_equipmentToggle && m_equipmentToggle->value())
    ShowAllEquipments();
  else if (m_otherToggle && m_otherToggle->value())
    ShowAllOthers();
  else
    ShowAllItem();
}

// Runs at once, despite its name: lays out the grid and scrolls the list back to its start.
void QVBackpackWindow::DelayClipPanel() {
  // A scroll spring still running would carry the list away from its start.
  if (m_clipPanel)
    if (auto* spring = m_clipPanel->gameObject()->GetComponent<uikit::SpringPanel>()) engine::DestroyImmediate(spring);
  if (m_allItemsGrid) m_allItemsGrid->Reposition();
  if (!m_clipPanel) return;
  // Offset and position are restored together, as one without the other would leave the clip area
  // shifted against the list.
  m_clipPanel->clipOffset = m_clipOffset;
  m_clipPanel->gameObject()->transform().localPosition = m_clipPos;
}

// Runs a moment after a slot has left, to close the gap in the grid. Unlike DelayClipPanel it
// leaves the scroll position alone, so the player keeps their place in the list.
void QVBackpackWindow::DelayNode() {
  std::erase_if(m_slotsList, [](const auto& s) { return !s; });
  if (m_allItemsGrid) m_allItemsGrid->Reposition();
}

void QVBackpackWindow::OnShowItem(QVUIItemBaseSlot* slot) {
  if (m_showAttrPanel) m_showAttrPanel->ShowItemAttr(slot);
}

// At 0 the slot leaves the list, found by item kind; its object is not destroyed here. Any other
// amount changes nothing in the list and only leads to a new layout.
void QVBackpackWindow::OnAmount(int64_t itemId, int32_t amount) {
  if (amount == 0) {
    auto it = std::find_if(m_slotsList.begin(), m_slotsList.end(),
                           [&](const auto& s) { return s && s->GetItemSerId() == itemId; });
    if (it != m_slotsList.end()) m_slotsList.erase(it);
  }
  // The delay gives the slot's object time to go before the grid is laid out, since one still
  // there could keep its cell.
  Invoke("DelayNode", 0.1f);
}

void QVBackpackWindow::OnSellEquipment(int64_t id, int32_t amount) {
  if (amount == 0) {
    // Matched by the single item's id and not by kind, so of two equal pieces of equipment only
    // the sold one leaves.
    auto it = std::find_if(m_slotsList.begin(), m_slotsList.end(),
                           [&](const auto& s) { return s && s->GetItemOnlyId() == id; });
    if (it != m_slotsList.end()) m_slotsList.erase(it);
  }
  Invoke("DelayNode", 0.1f);
}

void QVBackpackWindow::UpdateAllItems() {
  for (const QVItemDataMgr::Entry& record : QVItemDataMgr::SharedInstance()->GetPbItemList())
    if (!IsExistInSlots(record->itemId)) AddSlot(record);
  // Needed even if nothing was added: it hides new slots that belong to another tab and refreshes
  // the amounts of those shown.
  ReshowSlots();
}
