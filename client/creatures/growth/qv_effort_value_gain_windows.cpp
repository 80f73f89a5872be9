/*
 * Builds four windows from layout assets, finds their parts by path in Awake and fills them from
 * the effort value, item and character data managers. The tips window is registered with the
 * window manager and opens two of the popups from its buttons. Each popup's Create makes the
 * instance first and then calls Show, which relies on the parts Awake found. In the item popup a
 * slot tap adds to a batch and to a preview of points per type, confirm sends the batch, and the
 * reply handlers set in OnEnable reopen confirm and clear batch and preview.
 */
#include "client/creatures/growth/qv_effort_value_gain_windows.h"

#include <algorithm>

#include "client/core/qv_macro.h"
#include "client/core/qv_utils.h"
#include "client/creatures/growth/qv_character_growth_kinds.h"
#include "client/creatures/growth/qv_super_training_window.h"
#include "client/creatures/qv_character_data_mgr.h"
#include "client/creatures/qv_effort_value_data_mgr.h"
#include "client/creatures/screens/qv_character_small_widgets.h"
#include "client/items/qv_item_data_mgr.h"
#include "client/net/protocol_id.h"
#include "client/ui/qv_popup_framework.h"
#include "client/ui/qv_popup_window.h"
#include "client/ui/qv_widget_paths.h"
#include "client/ui/qv_window_asset.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "platform/events/messenger.h"
#include "platform/uikit/localization.h"
#include "platform/uikit/touch.h"

namespace {

using QVNetworkProtocol::ProtocolId;
using QVNetworkProtocol::ToInt;

// Each is set in its window's Awake and cleared in OnDestroy, so GetInstance gives null while no
// such window exists. If two are open, the one that woke last is returned.
QVForcePropGainWindow* s_itemGain = nullptr;
QVPropertyGainWindow* s_propertyGain = nullptr;


// A popup of its own: the layout root at `pos`, scale 1, scaling in.
template <class T>
T* OpenPopup(const char* asset, engine::Vector3 pos, const char* owner) {
  QVCharacterGrowthKinds::Register();
  T* w = qvui::InstantiatePopup<T>(asset, pos, owner);
  if (!w) return nullptr;
  // A layout without a "Camera" child still opens, only without the animation.
  if (engine::GameObject* cam = w->gameObject()->Find("Camera")) QVUIPopupAnimation::Create(cam, nullptr);
  return w;
}

}  // namespace

// ---- gain tips ----

QVEffortValueGainTipsWindow* QVEffortValueGainTipsWindow::Create(int64_t cardId) {
  QVCharacterGrowthKinds::Register();
  engine::GameObject* tpl = engine::Resources::Load(kAsset);
  if (!tpl) {
    engine::Debug::LogError(std::string("QVEffortValueGainTipsWindow: missing window asset \"") + kAsset + "\"");
    return nullptr;
  }
  engine::GameObject* go = engine::Instantiate(tpl);
  if (!go) return nullptr;
  auto* w = go->GetComponent<QVEffortValueGainTipsWindow>();
  // A layout without the component is never offered to the window manager. In both failure cases
  // the fresh instance is destroyed, so no unregistered window stays in the scene.
  if (!w || !QVUIWindowMgr::CreateWindow(QVWindowID::E_WINDOW_ID_EFFORT_VALUE_GAIN, go)) {
    engine::Destroy(go);
    return nullptr;
  }
  w->Show(cardId);
  return w;
}

void QVEffortValueGainTipsWindow::Awake() {
  engine::GameObject* r = gameObject();
  checkEnemyGain = r->Find("CheckEnemyGain");
  checkItemGain = r->Find("CheckItemGain");
  bgCloseBtn = r->Find("Bg");
  closeBtn = r->Find("CloseBtn");
  qvui::OnClick(checkEnemyGain.Get(), [] { QVGainRoadEnemyWindow::Create(); });
  // The handler reads m_CardId at the time of the tap, so it passes on the id that Show stored
  // after the window was created.
  qvui::OnClick(checkItemGain.Get(), [this] { QVForcePropGainWindow::Create(m_CardId); });
  // Closing goes by window id because Create registered this window with the manager; the popups
  // below destroy their own object instead.
  for (engine::GameObject* b : {bgCloseBtn.Get(), closeBtn.Get()})
    qvui::OnClick(b, [] { QVUIWindowMgr::CloseWindow(QVWindowID::E_WINDOW_ID_EFFORT_VALUE_GAIN); });
}

// ---- enemy gain ----

void QVGainItem::Awake() {
  engine::GameObject* r = gameObject();
  property_icon = qvui::Part<uikit::UISprite>(r, "Icon");
  // Show fills the list from index 0, so handles left over from another row would be written
  // before this row's own chips.
  propertyItemList.clear();  // a copied row starts with the chips of the row it was copied from
  if (engine::GameObject* chips = r->Find("Chips"))
    for (engine::GameObject* c : chips->children())
      if (auto* chip = c->GetComponent<QVCharacterPropertyItem>()) propertyItemList.emplace_back(chip);
}

// Element i goes to chip i, and the shorter list sets the limit: five elements on three chips show
// the first three and log a warning. Chips past the last element are left as they were.
void QVGainItem::Show(const std::string& iconName, const std::vector<std::string>& elements) {
  if (property_icon) property_icon->set_spriteName(iconName);
  if (elements.size() > propertyItemList.size())
    engine::Debug::LogWarning("QVGainItem: more element types than chips; the rest are not shown");
  for (size_t i = 0; i < elements.size() && i < propertyItemList.size(); ++i) {
    if (!propertyItemList[i]) continue;
    // Shown first: a hidden chip finds its label and picture when it wakes.
    propertyItemList[i]->gameObject()->SetActive(true);
    // The element string serves twice: parsed as a number for the label, and unparsed in the
    // picture name, so "3" gives "element_type_3".
    propertyItemList[i]->Create(QVEffortValueDataMgr::GetPropertyString(QVUtils::ParseInt(elements[i])),
                                "element_type_" + elements[i]);
  }
}

QVGainRoadEnemyWindow* QVGainRoadEnemyWindow::Create() {
  auto* w = OpenPopup<QVGainRoadEnemyWindow>(kAsset, {0, 3000, 0}, "QVGainRoadEnemyWindow");
  if (w) w->Show();
  return w;
}

void QVGainRoadEnemyWindow::Awake() {
  engine::GameObject* r = gameObject();
  peopertyGrid = qvui::Part<uikit::UIGrid>(r, "Camera/Grid");
  gainItem = r->Find("Camera/GainItem");
  closeBtn = r->Find("Camera/CloseBtn");
  qvui::OnClick(closeBtn.Get(), [this] { engine::Destroy(gameObject()); });
}

void QVGainRoadEnemyWindow::Show() {
  if (!peopertyGrid || !gainItem) return;
  for (const auto& row : QVEffortValueDataMgr::GetInstance()->GetEffortValueGain()) {
    engine::GameObject* go = engine::Instantiate(gainItem.Get(), peopertyGrid->gameObject());
    // Activated before Show, because the row finds its icon and chips in Awake and Show would have
    // nothing to fill without them.
    go->SetActive(true);
    // The drop type number itself is the sprite name, so type 2 uses the sprite "2".
    if (auto* item = go->GetComponent<QVGainItem>()) item->Show(std::to_string(row.m_DropType), row.m_TargetElement);
  }
  peopertyGrid->Reposition();
}

// ---- item gain ----

QVForcePropGainWindow* QVForcePropGainWindow::GetInstance() { return s_itemGain; }

QVForcePropGainWindow* QVForcePropGainWindow::Create(int64_t cardId) {
  auto* w = OpenPopup<QVForcePropGainWindow>(kAsset, {0, 5000, 0}, "QVForcePropGainWindow");
  if (w) w->Show(cardId);
  return w;
}

void QVForcePropGainWindow::Awake() {
  s_itemGain = this;
  engine::GameObject* r = gameObject();
  selectGrid = qvui::Part<uikit::UIGrid>(r, "Camera/SelectGrid");
  gainGrid = qvui::Part<uikit::UIGrid>(r, "Camera/GainGrid");
  confirmBtn = r->Find("Camera/ConfirmBtn");
  closeBtn = r->Find("Camera/CloseBtn");
  qvui::OnClick(confirmBtn.Get(), [this] { OnConfirm(); });
  qvui::OnClick(closeBtn.Get(), [this] { OnCloseWindow(); });
}

void QVForcePropGainWindow::OnEnable() {
  // Two handlers share one reply: the first lets confirm send again, the second empties the batch.
  // Kept apart, confirm can reopen without the player's selection being lost.
  m_replies.Always(ProtocolId::E_BATCH_USING_ITEM_7007, [this] { m_waiting = false; })
      .OnDone(ProtocolId::E_BATCH_USING_ITEM_7007, [this] { Used(); })
      .Listen(this);
}

// The handlers capture this window, so they must not stay registered after it goes.
void QVForcePropGainWindow::OnDisable() { m_replies.Stop(); }

void QVForcePropGainWindow::OnDestroy() {
  // The check matters when a newer window has taken the pointer: the older one's end must not
  // clear it.
  if (s_itemGain == this) s_itemGain = nullptr;
}

void QVForcePropGainWindow::Show(int64_t cardId) {
  m_ItemMsgList = QVItemDataMgr::GetItemByEffortValueType();
  if (selectGrid) {
    // A slot that can't be created is left out of itemSlotList, so an index there need not match
    // the same index in m_ItemMsgList.
    for (size_t i = 0; i < m_ItemMsgList.size(); ++i)
      if (QVUIEffortValueSlot* slot =
              QVUIEffortValueSlot::CreateByInfo(m_ItemMsgList[i], static_cast<int32_t>(i), selectGrid->gameObject(),
                                                [this](const QVUIItemBaseItem& item) { OnClickSlot(item); }))
        itemSlotList.emplace_back(slot);
    selectGrid->Reposition();
  }
  m_CardId = cardId;
}

// One tap stands for one pack. It first raises the count in the batch, then follows the pack's
// data to the points it gives and updates the preview.
void QVForcePropGainWindow::OnClickSlot(const QVUIItemBaseItem& item) {
  const int32_t packId = item.m_pbItem ? item.m_pbItem->itemId : item.m_id;
  auto batch = std::find_if(OpenItemDict.begin(), OpenItemDict.end(), [&](const auto& p) { return p.first == packId; });
  if (batch == OpenItemDict.end()) {
    protocol::OpenItem open;
    open.itemId = packId;
    open.itemCount = 1;
    OpenItemDict.emplace_back(packId, open);
  } else {
    ++batch->second.itemCount;
  }
  // The path is pack id, local item row, package reference, drop info. Only the first drop entry
  // is read, for both the effort item and its amount.
  const auto* row = QVItemDataMgr::GetLocalItemInfo(packId);
  const auto* drop = row ? QVItemDataMgr::GetDropInfo(row->m_packageReference) : nullptr;
  // Such a pack stays in the batch and is sent on confirm; it just adds nothing to the preview.
  if (!drop || drop->m_dropInfoList.empty()) {
    engine::Debug::LogWarning("QVForcePropGainWindow: pack " + std::to_string(packId) + " names no effort points");
    ++m_SumCount;
    return;
  }
  const int32_t effortItem = drop->m_dropInfoList.front().m_itemId;
  const int32_t amount = drop->m_dropInfoList.front().m_amount;
  const int32_t type = QVEffortValueDataMgr::GetInstance()->GetEffortValueTypeForCostItemId(effortItem);
  // The preview has one slot per stat type, not per pack. A first pack worth 10 creates the slot
  // with 10; another pack of the same type worth 5 makes the sum 15 and rewrites the label.
  if (auto held = m_ItemSlotDict.find(type); held != m_ItemSlotDict.end()) {
    m_GetEffortValuePointDict[type] += amount;
    if (held->second) held->second->SetAmountLabelText(m_GetEffortValuePointDict[type]);
  } else if (gainGrid) {
    auto msg = std::make_shared<protocol::ItemMsg>();
    msg->itemId = effortItem;
    msg->itemCount = amount;
    // m_SumCount is the number of taps so far, not of slots: taps of types 1, 1, 2 create slots
    // with 0 and 2.
    if (QVUIBackpackSlot* slot = QVUIBackpackSlot::Create(msg, m_SumCount, gainGrid->gameObject())) {
      slot->transform().localScale = engine::Vector3::one();
      slot->m_eSlotType = QVUIItemBaseSlot::E_TYPE_NONE;
      m_ItemSlotDict[type] = slot;
    }
    m_GetEffortValuePointDict[type] = amount;
    gainGrid->Reposition();
  }
  ++m_SumCount;
}

void QVForcePropGainWindow::OnConfirm() {
  if (OpenItemDict.empty()) {
    QVPopupWindow::ShowPopupWindow(uikit::Localization::Get("SELECT_PROP"));
    return;
  }
  // Further taps on confirm are dropped silently until the reply arrives, so the same batch isn't
  // sent twice.
  if (m_waiting) return;
  std::vector<protocol::OpenItem> open;
  // Two taps on pack A and one on B give two entries, A with count 2 and B with count 1.
  for (const auto& [id, item] : OpenItemDict) open.push_back(item);
  // Set before sending, so that a reply handled during the call would still find the flag to
  // clear.
  m_waiting = true;
  QVEffortValueDataMgr::SendBatchUsingItemMessage(open);
}

void QVForcePropGainWindow::OnCloseWindow() { engine::Destroy(gameObject()); }

void QVForcePropGainWindow::Used() {
  OpenItemDict.clear();
  // The map holds only handles, so the slot objects must be destroyed before it is cleared or they
  // would stay in the grid.
  for (auto& [type, slot] : m_ItemSlotDict)
    if (slot) engine::Destroy(slot->gameObject());
  m_ItemSlotDict.clear();
  m_GetEffortValuePointDict.clear();
}

// ---- stat gain ----

QVPropertyGainWindow* QVPropertyGainWindow::GetInstance() { return s_propertyGain; }

QVPropertyGainWindow* QVPropertyGainWindow::Create(const std::vector<protocol::Ability>& abilities) {
  auto* w = OpenPopup<QVPropertyGainWindow>(kAsset, {0, 3000, 0}, "QVPropertyGainWindow");
  if (w) w->Show(abilities);
  return w;
}

// Types run from 1 to 6. For any other type Show writes no value label but still adds a change
// row.
uikit::UILabel* QVPropertyGainWindow::ValueLabel(int32_t type) const {
  switch (type) {
    case 1: return hpValue.Get();
    case 2: return attackValue.Get();
    case 3: return defValue.Get();
    case 4: return specialAttackValue.Get();
    case 5: return specialDefValue.Get();
    case 6: return speedValue.Get();
    default: return nullptr;
  }
}

void QVPropertyGainWindow::Show(const std::vector<protocol::Ability>& abilities) {
  const QVCharacterDataMgr& mgr = *QVCharacterDataMgr::SharedInstance();
  for (const protocol::Ability& a : abilities) {
    if (uikit::UILabel* label = ValueLabel(a.type)) {
      // The entry's value is converted to stat points for its type; the label shows the result,
      // not the raw value.
      const int32_t gain = mgr.GetAbilityByHardValue(a.value, a.type);
      label->set_text(std::to_string(gain));
      // A gain of 0 leaves the label's colour untouched.
      if (gain > 0) label->color = uikit::Color{0, 1, 0, 1};
    }
    // The value labels above are filled even when the grid or the row template is missing.
    if (!abilityGrid || !changeValueItem) continue;
    engine::GameObject* go = engine::Instantiate(changeValueItem.Get(), abilityGrid->gameObject());
    go->SetActive(true);
    if (auto* row = go->GetComponent<QVEffortValueChangeItem>()) row->Show(a);
  }
  if (abilityGrid) abilityGrid->Reposition();
}

void QVPropertyGainWindow::OnCloseWindow() { engine::Destroy(gameObject()); }

void QVPropertyGainWindow::Awake() {
  s_propertyGain = this;
  engine::GameObject* r = gameObject();
  abilityGrid = qvui::Part<uikit::UIGrid>(r, "Camera/Grid");
  changeValueItem = r->Find("Camera/Row");
  closeBtn = r->Find("Camera/CloseBtn");
  hpValue = qvui::Part<uikit::UILabel>(r, "Camera/Values/HpValue");
  attackValue = qvui::Part<uikit::UILabel>(r, "Camera/Values/AttackValue");
  defValue = qvui::Part<uikit::UILabel>(r, "Camera/Values/DefValue");
  specialAttackValue = qvui::Part<uikit::UILabel>(r, "Camera/Values/SpecialAttackValue");
  specialDefValue = qvui::Part<uikit::UILabel>(r, "Camera/Values/SpecialDefValue");
  speedValue = qvui::Part<uikit::UILabel>(r, "Camera/Values/SpeedValue");
  // A missing label only logs here; ValueLabel then gives null for that type and Show passes over
  // it.
  if (!hpValue || !attackValue || !defValue || !specialAttackValue || !specialDefValue || !speedValue)
    engine::Debug::LogWarning("QVPropertyGainWindow: its layout lacks a value label");
  qvui::OnClick(closeBtn.Get(), [this] { OnCloseWindow(); });
}

void QVPropertyGainWindow::OnDestroy() {
  if (s_propertyGain == this) s_propertyGain = nullptr;
}
