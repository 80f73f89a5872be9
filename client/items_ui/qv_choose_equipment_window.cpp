/*
 * Lists the backpack's fruits or held items as cells and puts the picked one on a creature. Create
 * clones the window from its asset and Show fills it; a tap on a cell then moves m_itemSlot, from
 * which PickedId reads the choice. Confirming runs through ConfirmListen, which may ask first, to
 * ConfirmWearItem, which sends the request and notes it in m_sentId. While that is nonzero, a 1411
 * reply is taken as this window's own: success ends in Worn, which closes the window, and a
 * refusal leaves it open for another try.
 */
#include "client/items_ui/qv_choose_equipment_window.h"

#include <algorithm>
#include <utility>

#include "client/core/qv_macro.h"
#include "client/items/qv_item_data_mgr.h"
#include "client/items_ui/qv_items_ui_widgets.h"
#include "client/net/http_mgr.h"
#include "client/net/protocol_id.h"
#include "client/protocol/codec.h"
#include "client/ui/qv_popup_window.h"
#include "client/ui/qv_query_window.h"
#include "client/ui/qv_ui_data_mgr.h"
#include "client/ui/qv_ui_system.h"
#include "client/ui/qv_widget_paths.h"
#include "platform/engine/log.h"
#include "platform/uikit/ui_layout.h"
#include "platform/events/messenger.h"
#include "platform/uikit/localization.h"

using QVNetworkProtocol::ProtocolId;
using QVNetworkProtocol::QVProtocol;
using QVNetworkProtocol::ToInt;

namespace {
// Compared both with the place being filled and with the pos of the equipment already worn.
constexpr int32_t kHeldPlace = 2;
std::string T(const char* key) { return uikit::Localization::Get(key); }
}  // namespace

// Moves the selection mark from the cell picked before to this one. The old mark goes off first,
// so tapping the picked cell again leaves it marked. An empty cell cannot be picked.
void QVTakeItemSlot::ClickHandler() {
  QVChooseEquipmentWindow* window = QVChooseEquipmentWindow::GetInstance();
  if (!window || IsEmpty()) return;
  if (QVUIItemBaseSlot* before = window->m_itemSlot.Get(); before && before->m_selectedSprite)
    before->m_selectedSprite->gameObject()->SetActive(false);
  window->m_itemSlot = this;
  if (m_selectedSprite) m_selectedSprite->gameObject()->SetActive(true);
}

QVChooseEquipmentWindow* QVChooseEquipmentWindow::m_self = nullptr;

QVChooseEquipmentWindow* QVChooseEquipmentWindow::Create(EquipmentType type, Callback confirmBack, Callback cancelBack,
                                                         std::shared_ptr<protocol::Card> card, int32_t pos) {
  engine::GameObject* go = items_ui::InstantiateUnder(kAsset, nullptr);
  auto* window = go ? go->GetComponent<QVChooseEquipmentWindow>() : nullptr;
  if (!window) {
    // A clone without the window component would otherwise stay in the scene with nothing to close
    // it.
    if (go) engine::Destroy(go);
    engine::Debug::LogError("QVChooseEquipmentWindow: no window in its asset");
    return nullptr;
  }
  go->transform().localPosition = engine::Vector3{0, 500, 0};
  window->Show(type, std::move(confirmBack), std::move(cancelBack), std::move(card), pos);
  return window;
}

void QVChooseEquipmentWindow::Awake() {
  m_self = this;
  engine::GameObject* r = gameObject();
  m_cancelBtn = r->Find("CancelBtn");
  m_confirmBtn = r->Find("ConfirmBtn");
  m_nullState = r->Find("NullState");
  m_itemNode = r->Find("ItemNode");
  // Kept apart from m_itemSlot, which moves to the picked cell, because CreateItem needs the
  // template for each new list.
  m_template = qvui::Part<QVUIItemBaseSlot>(r, "ItemSlot");
  m_itemSlot = m_template;
  qvui::OnClick(m_confirmBtn.Get(), [this] { ConfirmListen(); });
  qvui::OnClick(m_cancelBtn.Get(), [this] { CancelListen(); });
}

void QVChooseEquipmentWindow::OnDestroy() {
  // A newer window may have taken m_self already, and the old one's end must not clear it.
  if (m_self == this) m_self = nullptr;
}

void QVChooseEquipmentWindow::OnEnable() {
  // Only the answer to this window's own put-on, whatever its outcome, ends the wait.
  m_replies.When([this] { return m_sentId != 0; })
      .OnDone(
          ProtocolId::E_EQUIP_1411, [this] { Worn(std::exchange(m_sentId, 0)); },
          [this](const RspMsgCntx& rsp) {
            // Cleared on a refusal too, or ConfirmWearItem would turn down each later attempt.
            m_sentId = 0;
            if (QVUISystem::Instance()->m_bResp) QVReplyTable::ShowRefusal(rsp);
          })
      .Listen(this);
}

void QVChooseEquipmentWindow::OnDisable() { m_replies.Stop(); }

void QVChooseEquipmentWindow::Show(EquipmentType type, Callback confirmBack, Callback cancelBack,
                                   std::shared_ptr<protocol::Card> card, int32_t pos) {
  m_equipmentType = type;
  m_confirmBack = std::move(confirmBack);
  m_cancelBack = std::move(cancelBack);
  m_cardInfo = std::move(card);
  m_itemIndex = pos;
  CreateItem(type);
}

void QVChooseEquipmentWindow::CreateItem(EquipmentType type) {
  // The old cells go at once, so they are no longer under the node when the grid is laid out again
  // below.
  for (auto& c : m_cells)
    if (c) engine::DestroyImmediate(c.Get());
  m_cells.clear();
  // The cell picked before has just been destroyed, so the pick returns to the template.
  m_itemSlot = m_template;
  std::vector<QVItemDataMgr::Entry> entries;
  for (const auto& e : QVItemDataMgr::SharedInstance()->GetPbItemList()) {
    if (!e) continue;
    const bool fits = type == E_FRUIT ? QVItemDataMgr::IsFruitItem(e->itemId) : QVItemDataMgr::IsTakeType(e->itemId);
    if (fits) entries.push_back(e);
  }
  // Set before the early return, so that an empty list still shows its notice.
  if (m_nullState) m_nullState->SetActive(entries.empty());
  if (entries.empty() || !m_template || !m_itemNode) return;
  for (const auto& e : entries) {
    engine::GameObject* clone = engine::Instantiate(m_template->gameObject(), m_itemNode.Get());
    clone->transform().localPosition = engine::Vector3{};
    clone->transform().localScale = engine::Vector3{0.9f, 0.9f, 0};
    clone->SetActive(true);
    // The cell gets its own copy of the message, so later changes to the store's entry do not
    // reach it.
    if (auto* slot = clone->GetComponent<QVUIItemBaseSlot>()) slot->Create(std::make_shared<protocol::ItemMsg>(*e));
    m_cells.emplace_back(clone);
  }
  if (auto* grid = m_itemNode->GetComponent<uikit::UIGrid>()) grid->Reposition();
}

// Gives -1 when there is no slot at all; callers treat anything below 1 as nothing picked.
int32_t QVChooseEquipmentWindow::PickedId() const { return m_itemSlot ? m_itemSlot->GetItemSerId() : -1; }

bool QVChooseEquipmentWindow::IsTakeItem(const protocol::Card& card) {
  return std::any_of(card.equipments.begin(), card.equipments.end(),
                     [](const protocol::Equipment& e) { return e.pos == kHeldPlace; });
}

// Asks first only when the held place is being filled and the creature already wears something
// there. The pick is checked before that, so the question never comes up for nothing.
void QVChooseEquipmentWindow::ConfirmListen() {
  if (m_itemIndex == kHeldPlace && m_cardInfo && IsTakeItem(*m_cardInfo)) {
    if (PickedId() < 1) {
      QVPopupWindow::ShowPopupWindow(T("PLEASE_WEAR_ITEM"));
      return;
    }
    // The answer may come after this window is destroyed; the handle then tests false and nothing
    // is sent.
    engine::Handle<QVChooseEquipmentWindow> self(this);
    QVQueryWindow::ShowQueryWindow(T("CHOOSE_ITEM"), T("WEAR_ITEM_WARN"), T("CONFIRM"), T("CANCEL"),
                                   [self] {
                                     if (self) self->ConfirmWearItem();
                                   },
                                   nullptr, false);
    return;
  }
  ConfirmWearItem();
}

void QVChooseEquipmentWindow::ConfirmWearItem() {
  const int32_t picked = PickedId();
  if (picked < 1) {
    QVPopupWindow::ShowPopupWindow(T("PLEASE_WEAR_ITEM"));
    return;
  }
  if (!m_cardInfo || m_sentId != 0) return;  // one put-on at a time
  const auto* info = QVItemDataMgr::GetLocalItemInfo(picked);
  if (info && info->m_equipEffectInfo) {
    const auto& allowed = info->m_equipEffectInfo->m_requirePetIdList;
    // An empty list admits every creature; otherwise the card's cardId must be in it, or a popup
    // replaces the request.
    if (!allowed.empty() && std::find(allowed.begin(), allowed.end(), m_cardInfo->cardId) == allowed.end()) {
      QVPopupWindow::ShowPopupWindow(T("CANT_EQUIP_TIP"));
      return;
    }
  }
  protocol::PutOnEquipmentCS req;
  // The request carries the card's id, not the cardId compared with the allowed list above.
  req.cardId = m_cardInfo->id;
  req.itemId = picked;
  req.pos = m_itemIndex;
  // Set before sending, so the reply filter already recognises the answer whenever it arrives.
  m_sentId = picked;
  QVNetworkProtocol::HttpMgr::HttpCmdWaitingRequest(ToInt(ProtocolId::E_EQUIP_1411), req);
  QVUIDataMgr::Instance()->getItemId() = picked;
}

void QVChooseEquipmentWindow::CancelListen() {
  if (m_cancelBack) m_cancelBack();
  engine::Destroy(gameObject());
}

// Runs with m_sentId already back at 0. Listeners and the confirm callback are told before the
// window is destroyed.
void QVChooseEquipmentWindow::Worn(int32_t sent) {
  if (!QVUISystem::Instance()->m_bResp) return;
  events::Messenger::Broadcast<int32_t>(QVMacro::CAST_WEAR_ITEM, sent);
  if (m_confirmBack) m_confirmBack();
  engine::Destroy(gameObject());
}
