/*
 * Shows one equipment place of a creature in a popup and lets the player put the item on or go on
 * to improve, obtain or synthesize it. The Create functions instantiate the prefab through Open
 * and then run one mode method, which fills the display slot and the texts. m_equipmentSlot is the
 * place the panel was opened for, while m_currShowSlot is the panel's own slot, whose item id is
 * counted and sent. Putting on runs from DoEquipEvent through the reply to PutOnSucceeded, which
 * updates the card and closes. A panel serves one opening: HidePanel fades it and HideAnimFinished
 * destroys it.
 */
#include "client/creatures/growth/qv_ui_equipment_panel.h"

#include <algorithm>

#include "client/core/qv_macro.h"
#include "client/core/qv_item_screens.h"
#include "client/creatures/growth/qv_character_growth_kinds.h"
#include "client/items/qv_item_data_mgr.h"
#include "client/net/http_mgr.h"
#include "client/net/protocol_id.h"
#include "client/protocol/codec.h"
#include "client/ui/qv_popup_window.h"
#include "client/ui/qv_ui_anim_helpers.h"
#include "client/ui/qv_ui_item_slot.h"
#include "client/ui/qv_ui_window_mgr.h"
#include "client/ui/qv_widget_paths.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "platform/events/messenger.h"
#include "platform/uikit/localization.h"
#include "platform/uikit/touch.h"
#include "platform/uikit/ui_controls.h"

using QVNetworkProtocol::ProtocolId;
using QVNetworkProtocol::ToInt;

namespace {

constexpr const char* kOwner = "QVUIEquipmentPanel";

// This and the two helpers below pass over an empty handle, so a mode may name a label or button
// that the prefab lacks.
void SetText(const engine::Handle<uikit::UILabel>& label, const std::string& text) {
  if (label) label->set_text(text);
}

void SetActive(const engine::Handle<engine::GameObject>& go, bool on) {
  if (go) go->SetActive(on);
}

void ClearTap(const engine::Handle<engine::GameObject>& go) {
  if (go) qvui::ClearClick(go.Get());
}

}  // namespace

// ---- opening ----

QVUIEquipmentPanel* QVUIEquipmentPanel::Open(QVCharacterEquipmentSlot* slot) {
  // The first step shared by the Create functions. The panel it returns is still unfilled, so the
  // caller has to run one of the mode methods next; null means that the place or the asset is
  // missing.
  if (!slot) return nullptr;
  QVCharacterGrowthKinds::Register();
  engine::GameObject* tpl = engine::Resources::Load(kAsset);
  if (!tpl) {
    engine::Debug::LogError(std::string(kOwner) + ": missing asset \"" + kAsset + "\"");
    return nullptr;
  }
  // Under the first window below the root of the place's object.
  engine::GameObject* root = slot->gameObject()->root();
  QVUIWindow* window = root->GetComponentInChildren<QVUIWindow>();
  // Without a window below the root, the root itself becomes the parent.
  engine::GameObject* go = engine::Instantiate(tpl, window ? window->gameObject() : root);
  go->transform().localPosition = engine::Vector3{0, 0, -800};
  go->transform().localScale = engine::Vector3::one();
  auto* panel = go->GetComponent<QVUIEquipmentPanel>();
  return panel ? panel : go->AddComponent<QVUIEquipmentPanel>();
}

// The four Create functions differ only in the mode method they run, and each passes on a null
// from Open.
QVUIEquipmentPanel* QVUIEquipmentPanel::Create(QVCharacterEquipmentSlot* slot) {
  QVUIEquipmentPanel* p = Open(slot);
  if (p) p->ShowItemForWillEquip(slot);
  return p;
}

QVUIEquipmentPanel* QVUIEquipmentPanel::CreateForInfoShow(QVCharacterEquipmentSlot* slot) {
  QVUIEquipmentPanel* p = Open(slot);
  if (p) p->ShowItemForInfoShow(slot);
  return p;
}

QVUIEquipmentPanel* QVUIEquipmentPanel::CreateForDetailShow(QVCharacterEquipmentSlot* slot) {
  QVUIEquipmentPanel* p = Open(slot);
  if (p) p->ShowItemForDetailShow(slot);
  return p;
}

QVUIEquipmentPanel* QVUIEquipmentPanel::CreateForSynthesisShow(QVCharacterEquipmentSlot* slot) {
  QVUIEquipmentPanel* p = Open(slot);
  if (p) p->ShowItemForSynthesisShow(slot);
  return p;
}

// Chooses the mode by the place's state; any state not named here gets the detail view with its
// get button. A place without m_upgradeCondEquip opens nothing, because that is the item the modes
// show.
QVUIEquipmentPanel* QVUIEquipmentPanel::OpenFor(QVCharacterEquipmentSlot* slot) {
  if (!slot || !slot->m_upgradeCondEquip) return nullptr;
  switch (slot->GetState()) {
    case QVCharacterEquipmentSlot::E_CAN_EQUIP: return Create(slot);
    case QVCharacterEquipmentSlot::E_EQUIPED: return CreateForInfoShow(slot);
    case QVCharacterEquipmentSlot::E_CAN_SYNTHESIS: return CreateForSynthesisShow(slot);
    default: return CreateForDetailShow(slot);
  }
}

// ---- life ----

void QVUIEquipmentPanel::Awake() {
  // The mode methods rely on the buttons and the display slot set up here, so this has to run
  // before them. Lookups go by path, so the prefab's child names must match these strings.
  engine::GameObject* r = gameObject();
  m_itemNameLabel = qvui::Part<uikit::UILabel>(r, "NameLabel", kOwner);
  m_itemAmountLabel = qvui::Part<uikit::UILabel>(r, "AmountLabel", kOwner);
  m_itemDescLabel = qvui::Part<uikit::UILabel>(r, "AttrPanel/DescLabel", kOwner);
  m_eqDescLabel = qvui::Part<uikit::UILabel>(r, "AttrPanel/EqDescLabel", kOwner);
  m_requireLvLabel = qvui::Part<uikit::UILabel>(r, "RequireLvLabel", kOwner);
  m_equipBtn = r->Find("EquipBtn");
  m_cancelBtn = r->Find("CancelBtn");
  m_useBtn = r->Find("UseBtn");
  m_bgCollider = r->Find("Bg");
  m_backBtn = r->Find("BackBtn");
  m_improveBtn = r->Find("ImproveBtn");
  m_detailBtn = r->Find("DetailBtn");
  m_getBtn = r->Find("GetBtn");
  m_synthesisBtn = r->Find("SynthesisBtn");
  m_slotRootTrans = r->Find("SlotRoot");
  m_AttrPanelTrans = r->Find("AttrPanel");
  qvui::OnClick(m_equipBtn.Get(), [this] { DoEquipEvent(); });
  for (auto* b : {&m_cancelBtn, &m_bgCollider, &m_backBtn}) qvui::OnClick(b->Get(), [this] { HidePanel(); });
  qvui::OnClick(m_improveBtn.Get(), [this] { GoImproveWindow(); });
  for (auto* b : {&m_detailBtn, &m_getBtn}) qvui::OnClick(b->Get(), [this] { ShowDetailPanel(); });
  qvui::OnClick(m_synthesisBtn.Get(), [this] { ShowSynthesisPanel(); });
  if (engine::GameObject* tpl = engine::Resources::Load(kSlotAsset); tpl && m_slotRootTrans) {
    engine::GameObject* go = engine::Instantiate(tpl, m_slotRootTrans.Get());
    go->transform().localPosition = engine::Vector3{-148, -85, 0};
    go->transform().localScale = engine::Vector3::one();
    go->SetActive(true);
    // With its collider off the display slot takes no taps and only shows the item.
    if (auto* box = go->GetComponent<uikit::BoxCollider>()) box->set_enabled(false);
    m_currShowSlot = go->GetComponent<QVCharacterEquipmentSlot>();
  }
  if (!m_currShowSlot) engine::Debug::LogError(std::string(kOwner) + ": no display slot");
  // Tied to the panel's life, not to its being active. HidePanel removes it when the fade starts,
  // and OnDestroy covers a panel that goes without a fade.
  events::Messenger::AddListener<>(QVMacro::CST_BACKPACK_ITEMS_UPDATE, this, [this] { UpdateEquipment(); });
}

// Replies are heard only while the panel is active. A forging success is handled 0.1 seconds late,
// and a forging refusal gets an empty handler, so this panel shows nothing for it.
void QVUIEquipmentPanel::OnEnable() {
  // A put-on answer is ours only while this panel's put-on is out.
  m_replies
      .OnDone(
          ProtocolId::E_EQUIP_1411, [this] { if (TakePutOn()) PutOnSucceeded(); },
          [this](const QVReplyTable::Frame& rsp) { if (TakePutOn()) QVReplyTable::ShowRefusal(rsp); })
      .OnDone(
          ProtocolId::E_FORGING_EQUIPMENT_1141,
          [this] { StartCoroutine(qvui::After(0.1f, [this] { CompoundEqupmentSuccProc(); })); },
          [](const QVReplyTable::Frame&) {})
      .Listen(this);
}

void QVUIEquipmentPanel::OnDisable() { m_replies.Stop(); }

void QVUIEquipmentPanel::OnDestroy() {
  OnDisable();
  events::Messenger::RemoveListener<>(QVMacro::CST_BACKPACK_ITEMS_UPDATE, this);
}

// ---- modes ----

void QVUIEquipmentPanel::ShowItemForWillEquip(QVCharacterEquipmentSlot* slot) {
  // No button is switched in this mode, so the prefab's own starting state decides which ones are
  // seen.
  m_equipmentSlot = slot;
  if (m_currShowSlot && slot->m_upgradeCondEquip) {
    // The player's own record is preferred; without one the slot is built from the bare item id.
    if (QVItemDataMgr::Entry owned = QVItemDataMgr::SharedInstance()->GetPbItemInfo(slot->m_upgradeCondEquip->m_id))
      m_currShowSlot->Create(owned);
    else
      m_currShowSlot->Create(slot->m_upgradeCondEquip->m_id);
  }
  ShowItemAttr(slot);
}

// Stores the opened place, which CreateCompoundPanel and ShowItemAttr read afterwards, so the
// modes call this first. Unlike the put-on mode, it gives the display slot the creature and the
// place index too.
void QVUIEquipmentPanel::ShowReviewOfSlot(QVCharacterEquipmentSlot* slot) {
  m_equipmentSlot = slot;
  if (m_currShowSlot) m_currShowSlot->Show(slot->m_upgradeCondEquip, slot->m_characterSlotData, slot->m_slotIndex, true);
}

void QVUIEquipmentPanel::ShowItemForInfoShow(QVCharacterEquipmentSlot* slot) {
  SetActive(m_cancelBtn, false);
  SetActive(m_equipBtn, false);
  SetActive(m_backBtn, true);
  SetActive(m_improveBtn, true);
  ShowReviewOfSlot(slot);
  ShowItemAttr(slot);
}

void QVUIEquipmentPanel::ShowItemForDetailShow(QVCharacterEquipmentSlot* slot) {
  for (auto* b : {&m_cancelBtn, &m_equipBtn, &m_improveBtn}) SetActive(*b, false);
  SetActive(m_backBtn, true);
  SetActive(m_getBtn, true);
  ShowReviewOfSlot(slot);
  // Prepared now but left hidden; ShowDetailPanel brings it into view.
  CreateCompoundPanel();
  ShowItemAttr(slot);
}

void QVUIEquipmentPanel::ShowItemForSynthesisShow(QVCharacterEquipmentSlot* slot) {
  for (auto* b : {&m_cancelBtn, &m_equipBtn, &m_improveBtn}) SetActive(*b, false);
  SetActive(m_backBtn, true);
  SetActive(m_synthesisBtn, true);
  gameObject()->transform().localPosition = engine::Vector3{0, 0, -800};
  ShowReviewOfSlot(slot);
  CreateCompoundPanel();
  ShowItemAttr(slot);
}

// Gives 0 when the display slot is empty. The amount label, the put-on request and the forging
// broadcast all use this id, so they follow the item on display.
int32_t QVUIEquipmentPanel::ShownItemId() const {
  if (!m_currShowSlot || !m_currShowSlot->m_itemData) return 0;
  return m_currShowSlot->m_itemData->m_id;
}

// Draws on two slots: name, amount and description come from the display slot's item, while
// strengthening and required level come from the slot passed in. The modes pass the opened place,
// UpdateEquipment the display slot.
void QVUIEquipmentPanel::ShowItemAttr(QVCharacterEquipmentSlot* slot) {
  if (!slot) return;
  const auto* info = m_currShowSlot && m_currShowSlot->m_itemData ? m_currShowSlot->m_itemData->m_localItem.get() : nullptr;
  const int32_t shown = ShownItemId();
  if (info) SetText(m_itemNameLabel, QVItemDataMgr::GetItemNameByQuality(*info));
  SetText(m_itemAmountLabel,
          uikit::Localization::Format("BACKPACK_LEFT_AMOUNT", QVItemDataMgr::SharedInstance()->GetBackpackItemAmount(shown)));
  // Equipment with properties lists them at its strengthening level and moves its description to
  // the second label. Other items describe themselves in the first, and the second is emptied so
  // no earlier text stays behind.
  if (info && info->m_equipmentProperty) {
    const int32_t improve = slot->m_equipmentInfo ? slot->m_equipmentInfo->strengthenLevel : 0;
    SetText(m_itemDescLabel, QVItemDataMgr::EquipmentPropertyText(*info->m_equipmentProperty, improve));
    SetText(m_eqDescLabel, info->m_desc);
  } else {
    SetText(m_itemDescLabel, info ? info->m_desc : std::string());
    SetText(m_eqDescLabel, "");
  }
  const int32_t need = slot->GetRqrLv();
  // The display slot shows an item for no creature: the level is that of the
  // creature the panel was opened for.
  const QVCharacterEquipmentSlot* opened = m_equipmentSlot.Get();
  // The condition groups as (slot has a creature, or no place is opened), and only when both fail
  // is the opened place's creature used.
  const auto& who = slot->m_characterSlotData || !opened ? slot->m_characterSlotData : opened->m_characterSlotData;
  const int32_t level = who ? who->GetLv() : 0;
  // A need of 20 gives REQUIRE_LV_2 at level 15 and REQUIRE_LV_1 at level 20; a need of 0 gives
  // REQUIRE_LV_3. Without a creature the level counts as 0, so a need above 0 reads as unmet.
  if (level < need)
    SetText(m_requireLvLabel, uikit::Localization::Format("REQUIRE_LV_2", need));
  else if (need == 0)
    SetText(m_requireLvLabel, uikit::Localization::Get("REQUIRE_LV_3"));
  else
    SetText(m_requireLvLabel, uikit::Localization::Format("REQUIRE_LV_1", need));
}

// Runs on backpack changes and after forging. isEquipBtnShow is set by ShowDetailPanel, which
// shows the equip button unusable; the first copy in the backpack makes it usable here.
void QVUIEquipmentPanel::UpdateEquipment() {
  if (m_currShowSlot) ShowItemAttr(m_currShowSlot.Get());
  if (isEquipBtnShow && m_equipBtn && QVItemDataMgr::SharedInstance()->GetBackpackItemAmount(ShownItemId()) >= 1)
    uikit::UIButton::SetUIButtonUsable(m_equipBtn.Get(), true);
}

// Made at most once per panel. It hangs under this panel's parent, not under the panel, so moving,
// fading and destroying it each need a separate step.
void QVUIEquipmentPanel::CreateCompoundPanel() {
  if (m_compoundPanel) return;
  engine::GameObject* go = QVItemScreens::Get().CreateCompoundPanel(gameObject()->parent(), m_equipmentSlot.Get());
  if (!go) return;
  go->transform().localPosition = engine::Vector3{0, -20, -800};
  go->SetActive(false);
  m_compoundPanel = go;
}

// Puts the two panels side by side, this one at x -240 and the compound panel at 240. The equip
// button appears but stays unusable until UpdateEquipment finds the item in the backpack.
void QVUIEquipmentPanel::ShowDetailPanel() {
  SetActive(m_getBtn, false);
  SetActive(m_synthesisBtn, false);
  SetActive(m_equipBtn, true);
  if (m_equipBtn) uikit::UIButton::SetUIButtonUsable(m_equipBtn.Get(), false);
  isEquipBtnShow = true;
  QVMoveTowards::Create(gameObject(), 2000, 500, engine::Vector3{-240, 0, -800}, nullptr, true);
  if (m_compoundPanel) {
    m_compoundPanel->SetActive(true);
    QVMoveTowards::Create(m_compoundPanel.Get(), 2000, 500, engine::Vector3{240, -20, -800}, nullptr, true);
  }
}

// ---- putting on ----

void QVUIEquipmentPanel::DoEquipEvent() {
  // A second tap while a request is out, or any tap during the fade, sends nothing.
  if (m_waitingPutOn || m_hiding || !m_equipmentSlot || !m_equipmentSlot->m_characterInfo) return;
  const protocol::Card& card = *m_equipmentSlot->m_characterInfo;
  if (card.level < m_equipmentSlot->GetRqrLv()) {
    QVPopupWindow::ShowPopupWindow(uikit::Localization::Get("CHARACTER_EQUIP_ERROR_1"));
    return;
  }
  protocol::PutOnEquipmentCS put;
  put.cardId = card.id;
  put.itemId = ShownItemId();
  put.pos = m_equipmentSlot->m_slotIndex;
  // Set before sending, so that TakePutOn recognises the reply however soon it comes.
  m_waitingPutOn = true;
  QVNetworkProtocol::HttpMgr::HttpCmdWaitingRequest(ToInt(ProtocolId::E_EQUIP_1411), put);
}

// Returns true once per request. Clearing the flag on a refusal as well lets the player try again.
bool QVUIEquipmentPanel::TakePutOn() {
  if (!m_waitingPutOn) return false;  // another screen's put-on
  m_waitingPutOn = false;
  return true;
}

void QVUIEquipmentPanel::PutOnSucceeded() {
  QVCharacterEquipmentSlot* slot = m_equipmentSlot.Get();
  if (!slot || !slot->m_characterInfo) return;
  const int32_t pos = slot->m_slotIndex;
  const int32_t itemId = ShownItemId();
  // The answer's creature frame may have put it on the record already.
  auto& worn = slot->m_characterInfo->equipments;
  // Place and item must both match for the entry to count as present. Without this test, a card
  // already updated by the answer would list the same item twice.
  if (std::none_of(worn.begin(), worn.end(),
                   [&](const protocol::Equipment& e) { return e.pos == pos && e.itemId == itemId; })) {
    protocol::Equipment& e = worn.emplace_back();
    e.itemId = itemId;
    e.pos = pos;
  }
  slot->Show(slot->m_upgradeCondEquip, slot->m_characterSlotData, pos);
  // Only starts the fade, so the panel still exists for the lines below. The delayed step runs on
  // the panel itself, so the fade has to last longer than its 0.15 seconds.
  HidePanel();
  events::Messenger::Broadcast<int32_t>(QVMacro::CST_EQUIP_ONE_SUCC, pos);
  StartCoroutine(qvui::After(0.15f, [this] { DelayToUpdate(); }));
}

// These general notices follow CST_EQUIP_ONE_SUCC, which names the place and goes out at once.
void QVUIEquipmentPanel::DelayToUpdate() {
  events::Messenger::Broadcast(QVMacro::CST_EQUIP_SUCC);
  events::Messenger::Broadcast(QVMacro::CST_CHARACTER_UPDATE_RED_POINT);
}

void QVUIEquipmentPanel::CompoundEqupmentSuccProc() {
  // Refreshes the count and the equip button before other screens hear of the new item.
  UpdateEquipment();
  events::Messenger::Broadcast<int32_t>(QVMacro::CST_COMPOUND_SUCC, ShownItemId());
}

// ---- closing ----

void QVUIEquipmentPanel::HidePanel() {
  // Lets the closing run once; a second pass would start another fade and reach HideAnimFinished
  // twice. The flag also blocks DoEquipEvent.
  if (m_hiding) return;
  m_hiding = true;
  for (auto* b : {&m_equipBtn, &m_cancelBtn, &m_bgCollider}) ClearTap(*b);
  ToolkitPanelTweenAlpha::AlphaTo(gameObject(), 0, kFadeSeconds, [this] { HideAnimFinished(); });
  if (m_compoundPanel) {
    QVItemScreens::Get().UnsetCompoundButtons(m_compoundPanel.Get());
    // Fading, nothing on it answers: its other handlers go too, and its
    // cells, which answer by their own taps, take none.
    for (uikit::BoxCollider* box : m_compoundPanel->GetComponentsInChildren<uikit::BoxCollider>(true))
      qvui::ClearClick(box->gameObject());
    for (QVUIItemBaseSlot* cell : m_compoundPanel->GetComponentsInChildren<QVUIItemBaseSlot>(true)) cell->m_isCanBeClick = false;
    ToolkitPanelTweenAlpha::AlphaTo(m_compoundPanel.Get(), 0, kFadeSeconds);
  }
  // A backpack change during the fade must no longer redraw this panel.
  events::Messenger::RemoveListener<>(QVMacro::CST_BACKPACK_ITEMS_UPDATE, this);
}

void QVUIEquipmentPanel::HideAnimFinished() {
  // The compound panel is a sibling, so destroying this object would not take it along.
  if (m_compoundPanel) engine::Destroy(m_compoundPanel.Get());
  engine::Destroy(gameObject());
}
