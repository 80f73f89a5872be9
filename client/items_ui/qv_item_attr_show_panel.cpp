/*
 * Drives two panels over one shared item entry: a detail panel that shows, uses and exhibits the
 * item, and a sell panel opened from it. ShowItemAttr stores the entry in m_item, and the button
 * handlers send requests built from it. Replies are heard only while a panel is enabled; they lead
 * to amount broadcasts, which the detail panel also listens to, so its text and its hiding at zero
 * run through the same two update methods as for changes made elsewhere. The static flag
 * m_isOpenChest and the sell panel's m_pending tie a reply to the panel's own request.
 */
#include "client/items_ui/qv_item_attr_show_panel.h"

#include <utility>

#include "client/app/qv_app_manager.h"
#include "client/core/qv_macro.h"
#include "client/creatures/growth/qv_character_drop_window.h"
#include "client/items/qv_item_data_mgr.h"
#include "client/items_ui/qv_dynamic_chest_view_window.h"
#include "client/items_ui/qv_equipment_compound_panel.h"
#include "client/items_ui/qv_items_ui_widgets.h"
#include "client/items_ui/qv_show_item_info_window.h"
#include "client/items_ui/qv_ui_back_use_item_window.h"
#include "client/ui/qv_ui_system.h"
#include "client/net/http_mgr.h"
#include "client/player/qv_player.h"
#include "client/protocol/codec.h"
#include "client/ui/qv_popup_window.h"
#include "client/ui/qv_ui_anim_helpers.h"
#include "client/ui/qv_ui_data_mgr.h"
#include "client/ui/qv_widget_paths.h"
#include "platform/engine/log.h"
#include "platform/events/messenger.h"
#include "platform/uikit/localization.h"
#include "platform/uikit/touch.h"
#include "platform/uikit/ui_spring.h"

namespace {

using qvui::Part;
using qvui::OnClick;
using qvui::SetText;

using events::Messenger;
// Command numbers that requests are sent with and replies are matched on. Here 1401 and 1141 are
// only listened for, 5007 is only sent, and 7002 and 7003 are both.
constexpr int32_t E_GET_CHARACTER_LIST_1401 = 1401;
constexpr int32_t E_FORGING_EQUIPMENT_1141 = 1141;
constexpr int32_t E_UPDATE_BACKPACK_7002 = 7002;
constexpr int32_t E_SELL_ITEM_7003 = 7003;
constexpr int32_t E_LAST_CHAT_MSG_5007 = 5007;

void SetShown(const engine::Handle<engine::GameObject>& go, bool shown) {
  if (go) go->SetActive(shown);
}

}  // namespace

// ---- detail panel ----

QVItemAttrShowPanel* QVItemAttrShowPanel::m_self = nullptr;
// True from sending an open request until its 7002 reply is handled. Being static, it is shared by
// all instances of the panel.
bool QVItemAttrShowPanel::m_isOpenChest = false;
int32_t QVItemAttrShowPanel::m_openChestNum = 0;

void QVItemAttrShowPanel::Awake() {
  // Invoke finds these methods by name, so the strings must match the ones OnEnable passes to it.
  BindMethod("DelayUpdateForing", &QVItemAttrShowPanel::DelayUpdateForing);
  BindMethod("DelayUpdateUseItem", &QVItemAttrShowPanel::DelayUpdateUseItem);
  engine::GameObject* r = gameObject();
  m_itemNameLabel = Part<uikit::UILabel>(r, "NameLabel");
  m_itemAmountLabel = Part<uikit::UILabel>(r, "AmountLabel");
  m_itemDescLabel = Part<uikit::UILabel>(r, "DescLabel");
  m_eqDescLabel = Part<uikit::UILabel>(r, "EqDescLabel");
  m_itemPriceLabel = Part<uikit::UILabel>(r, "PriceLabel");
  m_sellBtn = r->Find("SellBtn");
  m_detailBtn = r->Find("DetailBtn");
  m_useBtn = r->Find("UseBtn");
  m_useTakeBtn = r->Find("UseTakeBtn");
  m_showButton = r->Find("ShowBtn");
  m_sellPanel = r->Find("SellPanel");
  if (QVUIItemReviewSlot* icon = QVUIItemReviewSlot::Create(r, {-130, 230, 0}, true)) {
    icon->gameObject()->set_name("CurrShowSlot");
    m_currShowSlot = icon;
  }
  m_uiPanelCS = r->GetComponent<uikit::UIPanel>();
  // The resting position: the spring pulls the panel towards it, and HidePanel puts the panel back
  // on it after the fade.
  m_orgPos = r->transform().localPosition;
  m_springPosition = r->GetComponent<uikit::SpringPosition>();
  if (m_springPosition) m_springPosition->target = m_orgPos;
  m_self = this;
  SetBtnsCallback();
}

void QVItemAttrShowPanel::SetBtnsCallback() {
  OnClick(m_sellBtn.Get(), [this] { GoSellPanel(); });
  OnClick(m_useBtn.Get(), [this] { UsingItem(); });
  OnClick(m_useTakeBtn.Get(), [this] { UseTakeItemListen(); });
  OnClick(m_detailBtn.Get(), [this] { GoDetailPanel(); });
  OnClick(m_showButton.Get(), [this] { ShowItemListen(); });
}

void QVItemAttrShowPanel::GoSellPanel() {
  if (!m_sellPanel || !m_item) return;
  // Show writes to labels that QVItemSellPanel::Awake looks up, so the panel is made active before
  // it gets the item.
  m_sellPanel->SetActive(true);
  if (auto* sell = m_sellPanel->GetComponent<QVItemSellPanel>()) sell->Show(m_item);
}

void QVItemAttrShowPanel::UseTakeItemListen() {
  if (m_item) QVUIBackUseItemWindow::Create(m_item->m_id);
}

void QVItemAttrShowPanel::OnDestroy() {
  // Cleared only by the instance it points to, so a newer panel that has already taken over m_self
  // stays registered.
  if (m_self == this) m_self = nullptr;
}

void QVItemAttrShowPanel::OnEnable() {
  Messenger::AddListener(QVMacro::CST_BACKPACK_UPDATE_SLOT_ITEM_AMOUNT, this,
                         &QVItemAttrShowPanel::UpdateSlotItemAmount);
  Messenger::AddListener(QVMacro::CST_BACKPACK_SELL_BATTLE_EQUIPMENT, this, &QVItemAttrShowPanel::UpdateInstanceAmount);
  // Only the backpack answer to this panel's own chest opening, whatever its outcome.
  const auto opened = [this] { return std::exchange(m_isOpenChest, false); };
  // Both handlers wait 0.1 s so that the reply has been merged into the item store before the
  // counts are read.
  m_replies.OnDone(E_FORGING_EQUIPMENT_1141, [this] { Invoke("DelayUpdateForing", 0.1f); })
      .OnDone(E_GET_CHARACTER_LIST_1401, [this] { Invoke("DelayUpdateUseItem", 0.1f); })
      .OnFrame(
          E_UPDATE_BACKPACK_7002,
          [this, opened](const RspMsgCntx& rsp) {
            // Calling opened() also clears the flag, so one request accepts one reply. A 7002 that
            // arrives with the flag down, such as one caused by another window, is ignored here.
            if (opened()) OnChestOpened(rsp);
          },
          [opened](const RspMsgCntx& rsp) {
            if (opened()) QVReplyTable::ShowRefusal(rsp);
          })
      .Listen(this);
  if (m_springPosition) m_springPosition->set_enabled(true);
  // Amount events are not heard while the panel is disabled, so the count is read afresh from the
  // entry.
  if (m_item && m_item->m_pbItem) SetAmountText(m_item->m_pbItem->itemCount);
}

void QVItemAttrShowPanel::OnDisable() {
  Messenger::RemoveListener(QVMacro::CST_BACKPACK_UPDATE_SLOT_ITEM_AMOUNT, this,
                            &QVItemAttrShowPanel::UpdateSlotItemAmount);
  Messenger::RemoveListener(QVMacro::CST_BACKPACK_SELL_BATTLE_EQUIPMENT, this,
                            &QVItemAttrShowPanel::UpdateInstanceAmount);
  // Undoes what OnEnable registered; each listener added there needs its removal here, or a
  // disabled panel would go on reacting to events.
  m_replies.Stop();
}

void QVItemAttrShowPanel::SetAmountText(int32_t amount) {
  SetText(m_itemAmountLabel, uikit::Localization::Format("AMOUNT_EX", amount));
}

void QVItemAttrShowPanel::ShowItemAttr(QVUIItemBaseSlot* slot) {
  if (!slot || !slot->m_itemData || !slot->m_itemData->m_localItem) return;
  gameObject()->SetActive(true);
  // A fade still running from HidePanel would end by deactivating the panel just opened, so it is
  // removed and the alpha it had lowered is restored.
  ToolkitPanelTweenAlpha::DestroyTweenAlpha(gameObject());
  if (m_uiPanelCS) m_uiPanelCS->alpha = 1;
  m_item = slot->m_itemData;
  if (m_currShowSlot) m_currShowSlot->ReCreate(m_item);
  const auto& info = *m_item->m_localItem;
  SetText(m_itemNameLabel, QVItemDataMgr::GetItemNameByQuality(info));
  // A copy of the count taken when the item is shown; OnChestOpened subtracts from this copy and
  // not from the entry. An item with no held entry shows 0.
  m_itemAmount = m_item->m_pbItem ? m_item->m_pbItem->itemCount : 0;
  SetAmountText(m_itemAmount);
  if (info.m_equipmentProperty) {
    // Equipment puts its property text in the main label and moves the description to the second
    // one; other items use the main label for the description and blank the second.
    ShowEquipmentProperty(*info.m_equipmentProperty, m_itemDescLabel.Get(), 0);
    SetText(m_eqDescLabel, info.m_desc);
  } else {
    SetText(m_itemDescLabel, info.m_desc);
    SetText(m_eqDescLabel, "");
  }
  SetText(m_itemPriceLabel, std::to_string(info.m_sellPrice));
  const bool usable = QVItemDataMgr::CheckIfCanUse(info.m_type);
  // Tested only when the item is not directly usable, so at most one of the use, use-on-creature
  // and detail buttons is shown. A fruit that CheckIfCanUse accepts gets the plain use button.
  const bool onCreature =
      !usable && (QVItemDataMgr::IsFruitItem(info.m_id) || QVItemDataMgr::IsBattleExpendItem(info.m_id));
  SetShown(m_useBtn, usable);
  SetShown(m_useTakeBtn, onCreature);
  SetShown(m_detailBtn, !usable && !onCreature && !QVAppManager::IsApCheck());
  if (m_detailBtn && !usable && !onCreature) {
    // Only white equipment that is not a piece is labelled GET_LEVEL; a white piece still gets
    // COMPOUND, like all other qualities.
    const bool white =
        QVItemDataMgr::SharedInstance()->IsCompoundEquipment(info.m_id) == QVItemDataMgr::E_WHITE_EQUIPMENT;
    SetText(Part<uikit::UILabel>(m_detailBtn.Get(), "Label"),
            uikit::Localization::Get(white && !info.m_isPiece ? "GET_LEVEL" : "COMPOUND"));
  }
}

void QVItemAttrShowPanel::ShowEquipmentProperty(const LocalDataProto::QVLocalEquipmentInfo& info,
                                                uikit::UILabel* descLabel, int32_t improveLv) {
  if (descLabel) descLabel->set_text(QVItemDataMgr::EquipmentPropertyText(info, improveLv));
}

// serId carries an item id here, not an instance id. An amount of 0 for the shown item closes the
// panel.
void QVItemAttrShowPanel::UpdateSlotItemAmount(int64_t serId, int32_t amount) {
  // Only the item shown: another item running out (a forging material) leaves the panel.
  if (!m_item || serId != m_item->m_id) return;
  SetAmountText(amount);
  if (amount == 0) HidePanel();
}

void QVItemAttrShowPanel::UpdateInstanceAmount(int64_t id, int32_t amount) {
  // Only entries with a positive instance id are tracked singly; stacks are left to
  // UpdateSlotItemAmount, which matches on the item id.
  if (!m_item || !m_item->m_pbItem || m_item->m_pbItem->id <= 0 || id != m_item->m_pbItem->id) return;
  SetAmountText(amount);
  if (amount == 0) HidePanel();
}

void QVItemAttrShowPanel::HidePanel() {
  // The callback runs after the fade, when the panel may already be gone, so it holds a handle and
  // checks it instead of capturing this. Position is restored before deactivation so the next
  // opening starts from the resting place.
  ToolkitPanelTweenAlpha::AlphaTo(gameObject(), 0, kFadeSeconds, [h = engine::Handle<QVItemAttrShowPanel>(this)] {
    if (!h) return;
    h->gameObject()->transform().localPosition = h->m_orgPos;
    h->gameObject()->SetActive(false);
  });
}

void QVItemAttrShowPanel::GoDetailPanel() {
  if (!m_item || !m_item->m_localItem) return;
  // Characteristic pieces have their own screen, so they skip the item info window.
  if (m_item->m_localItem->m_type == QVItem::ItemType::E_CHARACTERISTIC_PIECE) {
    if (auto* ui = QVUISystem::Instance()) ui->ShowUI("QVPropertyHe");
    return;
  }
  QVShowItemInfoWindow::Create(m_item);
}

// Runs shortly after a 1141 reply and works in two steps: first the materials of the recipe open
// in the compound panel, then the item shown here. Only materials the store no longer holds are
// announced, with 0: if a recipe takes items 11 and 12 and 12 is used up, one event for 12 goes
// out.
void QVItemAttrShowPanel::DelayUpdateForing() {
  QVItemDataMgr* store = QVItemDataMgr::SharedInstance();
  if (auto* panel = QVEquipmentCompoundPanel::GetInstance(); panel && panel->m_needCompoundEquipmentSlot &&
                                                             panel->m_needCompoundEquipmentSlot->m_itemData) {
    if (const auto* recipe =
            QVItemDataMgr::GetEquipmentForgingInfo(panel->m_needCompoundEquipmentSlot->m_itemData->m_id))
      for (const auto& mat : recipe->m_matItemList)
        if (!store->GetPbItemInfo(mat.m_id))
          Messenger::Broadcast<int64_t, int32_t>(QVMacro::CST_BACKPACK_UPDATE_SLOT_ITEM_AMOUNT, mat.m_id, 0);
  }
  if (!m_item) return;
  // The shown entry is the mirror's: the merge has run by now.
  const int32_t count = store->GetPbItemCount(m_item->m_id);
  // At zero the text is left alone: the broadcast below comes back to UpdateSlotItemAmount, which
  // sets it and hides the panel.
  if (count >= 1) SetAmountText(count);
  Messenger::Broadcast<int64_t, int32_t>(QVMacro::CST_BACKPACK_UPDATE_SLOT_ITEM_AMOUNT, m_item->m_id,
                                         count >= 1 ? count : 0);
}

void QVItemAttrShowPanel::DelayUpdateUseItem() {
  QVUIBackUseItemWindow* window = QVUIBackUseItemWindow::GetInstance();
  // A 1401 reply is treated as a finished use only while the use window exists; otherwise no
  // message is shown and no amount is sent.
  if (!window || !m_item) return;
  const std::string name = m_item->m_localItem ? m_item->m_localItem->m_name : std::string();
  QVPopupWindow::ShowPopupWindow(uikit::Localization::Format("USE_ITEM_SUCC", name));
  window->CloseListen();
  // Read from the shared entry, where a missing entry counts as 0. The broadcast then updates the
  // cells and, at 0, fades out this panel.
  const int32_t count = m_item->m_pbItem ? m_item->m_pbItem->itemCount : 0;
  Messenger::Broadcast<int64_t, int32_t>(QVMacro::CST_BACKPACK_UPDATE_SLOT_ITEM_AMOUNT, m_item->m_id,
                                         count < 1 ? 0 : count);
  SetAmountText(count < 1 ? 0 : count);
}

void QVItemAttrShowPanel::UsingItem() {
  if (!m_item || !m_item->m_localItem) return;
  if (m_isOpenChest) return;  // the request before has no reply yet
  // Dynamic chests are opened from their own window, so no request is sent here and m_isOpenChest
  // stays down.
  if (m_item->m_localItem->m_type == QVItem::ItemType::E_DYNAMIC_CHEST) {
    QVDynamicChestViewWindow::Create(m_item->m_id, QVDynamicChestViewWindow::E_TYPE_OPEN);
    return;
  }
  // Must be set before the reply comes, since OnChestOpened takes this number off the shown
  // amount.
  m_openChestNum = 1;
  UseChestListen();
}

void QVItemAttrShowPanel::UseChestListen() {
  if (!m_item) return;
  protocol::OpenItemMsgCS use;
  use.itemId = m_item->m_id;
  QVNetworkProtocol::HttpMgr::HttpCmdWaitingRequest(E_UPDATE_BACKPACK_7002, use);
  // Blocks further taps in UsingItem and lets the 7002 handlers accept the reply as this panel's
  // own.
  m_isOpenChest = true;
}

void QVItemAttrShowPanel::ShowItemListen() {
  if (!m_item || m_item->m_id == 0) return;
  // Quality values are compared by order, so orange and everything above it may be exhibited;
  // lower ones get a message and no request.
  if (m_item->m_localItem->m_qulity < QVItem::Quality::E_ORANGE) {
    QVPopupWindow::ShowPopupWindow(uikit::Localization::Get("ACTIVITY_TITLE_340"));
    return;
  }
  protocol::ItemExhibitionCS show;
  show.itemType = 1;
  show.petId = 0;
  show.itemId = m_item->m_id;
  QVNetworkProtocol::HttpMgr::HttpCmdRequest(E_LAST_CHAT_MSG_5007, show, true);
  QVUIDataMgr::Instance()->bShowPetItem() = true;
}

void QVItemAttrShowPanel::OnChestOpened(const RspMsgCntx& rsp) {
  // With five chests held and one opened, the event carries 4; opening the last one carries 0 and
  // hides the panel. This happens before the reply is parsed, so an unreadable reply still updates
  // the amount.
  m_itemAmount -= m_openChestNum;
  if (m_item)
    Messenger::Broadcast<int64_t, int32_t>(QVMacro::CST_BACKPACK_UPDATE_SLOT_ITEM_AMOUNT, m_item->m_id, m_itemAmount);
  protocol::UpdataItemMsgSC change;
  if (!QVNetworkProtocol::QVProtocol::PBDeserialize(change, rsp.cmd)) return;
  for (const protocol::ItemMsg& item : change.itemList) {
    // Only entries with a count of exactly 1 are looked at, and the loop stops at the first card
    // among them, so one reply opens at most one drop window.
    if (item.itemCount != 1) continue;
    const auto* info = QVItemDataMgr::GetLocalItemInfo(item.itemId);
    if (!info || info->m_type != QVItem::ItemType::E_CARD) continue;
    // A chest or gift that yields a creature shows the creature it drops.
    QVCharacterDropWindow::Create(info->m_characterId);
    break;
  }
}

// ---- sell panel ----

QVItemSellPanel* QVItemSellPanel::m_self = nullptr;

void QVItemSellPanel::Awake() {
  engine::GameObject* r = gameObject();
  m_self = this;
  m_sellAmountLabel = Part<uikit::UILabel>(r, "CountLabel");
  m_totalPriceLabel = Part<uikit::UILabel>(r, "TotalLabel");
  m_unitPriceLabel = Part<uikit::UILabel>(r, "UnitPriceLabel");
  m_itemNameLabel = Part<uikit::UILabel>(r, "NameLabel");
  m_itemAmountLabel = Part<uikit::UILabel>(r, "AmountLabel");
  m_subAmountBtn = r->Find("SubBtn");
  m_addAmountBtn = r->Find("AddBtn");
  m_maxAmountBtn = r->Find("MaxBtn");
  m_confirmBtn = r->Find("ConfirmBtn");
  m_cancelBtn = r->Find("CancelBtn");
  m_bgCollider = r->Find("BgCollider");
  // The buttons keep the amount between 1 and the total: with seven held, adding at 7 stays at 7
  // and subtracting at 1 stays at 1. With none held, adding gives 0, which Sell refuses.
  OnClick(m_addAmountBtn.Get(), [this] { SetSellAmount(std::min(m_totalAmount, m_currSellAmount + 1)); });
  OnClick(m_subAmountBtn.Get(), [this] { SetSellAmount(std::max(1, m_currSellAmount - 1)); });
  OnClick(m_maxAmountBtn.Get(), [this] { SetSellAmount(m_totalAmount); });
  OnClick(m_confirmBtn.Get(), [this] { Sell(); });
  OnClick(m_cancelBtn.Get(), [this] { gameObject()->SetActive(false); });
  OnClick(m_bgCollider.Get(), [this] { gameObject()->SetActive(false); });
  // The panel's own icon of the item, beside its name.
  engine::GameObject* iconParent = m_itemNameLabel ? m_itemNameLabel->gameObject()->parent() : r;
  if (QVUIItemReviewSlot* icon = QVUIItemReviewSlot::Create(iconParent, {-151, -25, 0}, true)) m_currSlot = icon;
}

void QVItemSellPanel::OnDestroy() {
  // As in the detail panel, a newer instance already stored in m_self is not cleared.
  if (m_self == this) m_self = nullptr;
}

void QVItemSellPanel::OnEnable() {
  // Only the answer to this panel's own sale, whatever its outcome, ends the wait.
  m_replies.When([this] { return m_pending; })
      .Always(E_SELL_ITEM_7003, [this] { m_pending = false; })
      .OnDone(E_SELL_ITEM_7003, [this] { Sold(); })
      .Listen(this);
}
// Ends what OnEnable started, so sale replies are handled only while the panel is enabled.
void QVItemSellPanel::OnDisable() { m_replies.Stop(); }

void QVItemSellPanel::Show(QVUIItemBaseSlot* slot) {
  // Forwards to the panel that last woke; with no such panel or a null slot nothing happens.
  if (m_self && slot) m_self->Show(slot->m_itemData);
}

// Loads the item and starts again at an amount of 1, without activating the panel; GoSellPanel
// does that. A null item or missing entry gives zero totals, so the label reads "1/0" and Sell
// refuses because 1 is above the total.
void QVItemSellPanel::Show(const std::shared_ptr<QVUIItemBaseItem>& item) {
  m_item = item;
  m_currSellAmount = 1;
  m_totalAmount = item && item->m_pbItem ? item->m_pbItem->itemCount : 0;
  m_unitPrice = item && item->m_localItem ? item->m_localItem->m_sellPrice : 0;
  SetText(m_unitPriceLabel, std::to_string(m_unitPrice));
  if (m_currSlot && item) m_currSlot->ReCreate(item);
  SetText(m_itemNameLabel, item && item->m_localItem ? QVItemDataMgr::GetItemNameByQuality(*item->m_localItem) : "");
  SetText(m_itemAmountLabel, uikit::Localization::Format("AMOUNT_EX", m_totalAmount));
  UpdatePriceLabels();
}

void QVItemSellPanel::SetSellAmount(int32_t amount) {
  m_currSellAmount = amount;
  UpdatePriceLabels();
}

void QVItemSellPanel::UpdatePriceLabels() {
  SetText(m_sellAmountLabel, std::to_string(m_currSellAmount) + "/" + std::to_string(m_totalAmount));
  // Widened before multiplying: 50,000 pieces at 50,000 each make 2,500,000,000, which does not
  // fit in 32 bits.
  SetText(m_totalPriceLabel, std::to_string(static_cast<int64_t>(m_unitPrice) * m_currSellAmount));
}

void QVItemSellPanel::Sell() {
  // The range is checked again because Show starts at 1 even when nothing is held. m_pending stops
  // a second tap from sending the same sale twice.
  if (!m_item || m_currSellAmount < 1 || m_currSellAmount > m_totalAmount || m_pending) return;
  protocol::SellItemCS sell;
  sell.itemId = m_item->m_id;
  if (m_item->m_pbItem && m_item->m_pbItem->id > 0) {
    // A tracked item is named by its instance id and sent without an amount; a stack is sent as
    // item id plus amount.
    sell.itemPids = {m_item->m_pbItem->id};
  } else if (m_item->m_localItem && m_item->m_localItem->m_iconName != 0 &&
             m_item->m_localItem->m_iconName == QVPlayer::sharedInstance()->GetMountPetId()) {
    // The token of the creature being ridden.
    QVPopupWindow::ShowPopupWindow(uikit::Localization::Get("FUNCOLLECT_MOUNT_RIDE"));
    return;
  } else {
    sell.itemCount = m_currSellAmount;
  }
  // Raised before the request goes out, as the reply handlers act only while it is set.
  m_pending = true;
  QVNetworkProtocol::HttpMgr::HttpCmdWaitingRequest(E_SELL_ITEM_7003, sell);
}

void QVItemSellPanel::Sold() {
  gameObject()->SetActive(false);
  if (!m_item) return;
  // The merge has run: the shared entry holds what is left.
  const int32_t left = m_item->m_pbItem ? m_item->m_pbItem->itemCount : 0;
  // A tracked item is looked up again by instance id, because the shared entry can outlive its
  // removal from the store; if the lookup fails, 0 is sent whatever count the entry still has. A
  // stack sends the store's total for the item: ten held and three sold give 7.
  if (m_item->m_pbItem && m_item->m_pbItem->id > 0)
    Messenger::Broadcast<int64_t, int32_t>(
        QVMacro::CST_BACKPACK_SELL_BATTLE_EQUIPMENT, m_item->m_pbItem->id,
        QVItemDataMgr::SharedInstance()->GetPbItemInfoById(m_item->m_pbItem->id) ? left : 0);
  else
    Messenger::Broadcast<int64_t, int32_t>(QVMacro::CST_BACKPACK_UPDATE_SLOT_ITEM_AMOUNT, m_item->m_id,
                                           QVItemDataMgr::SharedInstance()->GetPbItemCount(m_item->m_id));
}
