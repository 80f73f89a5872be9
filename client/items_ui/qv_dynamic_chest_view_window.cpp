/*
 * Fills a window from one chest record and turns its buttons into an open request or a shop
 * purchase. Awake finds the widgets and registers the listeners, then Show stores the chest and
 * the mode and fills the labels and the grid. Ticks on the contents arrive through the messenger
 * and gather in m_selectedItemList, which a choice chest must have filled before OpenChestEvent
 * sends anything. The shared isShopBuyBox flag pins the count to one while it is set, and
 * m_pending spans the time from the request to the backpack reply.
 */
#include "client/items_ui/qv_dynamic_chest_view_window.h"

#include <algorithm>

#include "client/core/qv_macro.h"
#include "client/core/qv_shop_screens.h"
#include "client/items/qv_item_data_mgr.h"
#include "client/items_ui/qv_item_attr_show_panel.h"
#include "client/items_ui/qv_items_ui_widgets.h"
#include "client/net/http_mgr.h"
#include "client/protocol/codec.h"
#include "client/ui/qv_popup_window.h"
#include "client/ui/qv_ui_data_mgr.h"
#include "client/ui/qv_ui_slot_kinds.h"
#include "client/ui/qv_ui_widget_kinds.h"
#include "client/ui/qv_window_asset.h"
#include "client/ui/qv_widget_paths.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "platform/events/messenger.h"
#include "platform/uikit/localization.h"
#include "platform/uikit/markup.h"
#include "platform/uikit/touch.h"

namespace {

using qvui::Part;
using qvui::OnClick;
using qvui::SetText;

using events::Messenger;
constexpr int32_t E_UPDATE_BACKPACK_7002 = 7002;
constexpr int32_t E_OPEN_DYNAMIC_CHEST_7004 = 7004;
// Apart from every other separate UI root.
constexpr float kFarOff = 4400;

}  // namespace

// Looks the chest up by id and hands over to the other overload. Returns null, with an error
// logged, when the id is unknown.
QVDynamicChestViewWindow* QVDynamicChestViewWindow::Create(int32_t chestId, ShowType type, QVUIItemBaseSlot* shopSlot) {
  const protocol::Chest2* chest = QVItemDataMgr::SharedInstance()->GetDynamicChestInfo(chestId);
  if (!chest) {
    engine::Debug::LogError("QVDynamicChestViewWindow: no chest " + std::to_string(chestId) + " in the chest list");
    return nullptr;
  }
  QVDynamicChestViewWindow* wnd = Create(*chest, type);
  // The shop slot is kept for buying alone; BuyChestEvent does nothing without it.
  if (wnd && type == E_TYPE_BUY) wnd->m_buyChestSlot = shopSlot;
  return wnd;
}

QVDynamicChestViewWindow* QVDynamicChestViewWindow::Create(const protocol::Chest2& chest, ShowType type) {
  qvui::RegisterWidgetKinds();
  engine::GameObject* go = qvui::InstantiateAsset(kAsset, "QVDynamicChestViewWindow");
  if (!go) return nullptr;
  go->transform().localPosition = {kFarOff, kFarOff, kFarOff};
  auto* wnd = go->AddComponent<QVDynamicChestViewWindow>();
  // Adding the component has run Awake by now, so the widget handles that Show writes to are in
  // place.
  wnd->Show(chest, type);
  return wnd;
}

void QVDynamicChestViewWindow::Awake() {
  engine::GameObject* r = gameObject();
  engine::GameObject* grid = r->Find("Grid");
  m_gridCS = grid ? grid->GetComponent<uikit::UIGrid>() : nullptr;
  m_titleLabel = Part<uikit::UILabel>(r, "TitleLabel");
  m_tipLabel = Part<uikit::UILabel>(r, "TipLabel");
  m_numLabel = Part<uikit::UILabel>(r, "NumLabel");
  m_confirmBtnLabel = Part<uikit::UILabel>(r, "ConfirmBtn/Label");
  OnClick(r->Find("CancelBtn"), [this] { CloseWindow(); });
  OnClick(r->Find("SubBtn"), [this] { SubListen(); });
  OnClick(r->Find("AddBtn"), [this] { AddListen(); });
  OnClick(r->Find("MaxBtn"), [this] { MaxListen(); });
  // The mode is read at the click and not here, since Show sets m_type after Awake.
  OnClick(r->Find("ConfirmBtn"), [this] { m_type == E_TYPE_BUY ? BuyChestEvent() : OpenChestEvent(); });
  // The backpack answer to this window's own open, whatever its outcome, ends the wait.
  m_replies.When([this] { return m_pending; })
      .Always(E_UPDATE_BACKPACK_7002, [this] { m_pending = false; })
      .OnDone(E_UPDATE_BACKPACK_7002, [this] { CloseWindow(); })
      .Listen(this);
  Messenger::AddListener(QVMacro::CST_BACKPACK_REWARD_ITEM_ON_CHECK, this, &QVDynamicChestViewWindow::ItemOnCheck);
}

void QVDynamicChestViewWindow::OnDestroy() {
  // Replies and ticks must stop reaching a window that is going away, as both handlers use its
  // members.
  m_replies.Stop();
  Messenger::RemoveListener(QVMacro::CST_BACKPACK_REWARD_ITEM_ON_CHECK, this, &QVDynamicChestViewWindow::ItemOnCheck);
  // The flag is shared state. Left set, it would hold the next window at "1/1" and make its count
  // buttons do nothing.
  QVUIDataMgr::Instance()->isShopBuyBox() = false;
}

void QVDynamicChestViewWindow::CloseWindow() { engine::Destroy(gameObject()); }

void QVDynamicChestViewWindow::Show(const protocol::Chest2& chest, ShowType type) {
  // Must come before SetNumLabel, which looks up the owned amount by m_currChest.id.
  m_currChest = chest;
  m_type = type;
  SetNumLabel(1);
  if (m_titleLabel) m_titleLabel->set_text(uikit::EscapeMarkup(chest.name.value_or("")));
  const int32_t n = chest.itemNum;
  std::string tip;
  bool tick = true, amount = true;
  // The types that ChoiceChest accepts, 2 and 5, fall into the default branch and so keep their
  // tick boxes. The other named types show contents without a choice, and type 3 also passes the
  // slot the opposite amount flag.
  switch (chest.chestType) {
    case 1:
    case 4:
      // With 4 entries and itemNum 4 the fixed text is used; with 4 entries and itemNum 2 the text
      // that takes the number is used, with 2 filled in.
      tip = static_cast<int32_t>(chest.dropItem.size()) == n ? uikit::Localization::Get("DYNAMIC_CHEST_TIP_5")
                                                             : uikit::Localization::Format("DYNAMIC_CHEST_TIP_1", n);
      tick = false;
      break;
    case 3:
      tip = uikit::Localization::Format("DYNAMIC_CHEST_TIP_4", n);
      tick = false;
      amount = false;
      break;
    default:
      tip = uikit::Localization::Format("DYNAMIC_CHEST_TIP_2", n);
      break;
  }
  if (m_tipLabel) m_tipLabel->set_text(tip);
  if (m_gridCS) {
    for (size_t i = 0; i < chest.dropItem.size(); ++i) {
      const protocol::ItemMsg& item = chest.dropItem[i];
      engine::GameObject* go = QVUIItemRewardSlot::Create(item.itemId, item.itemCount, m_gridCS->gameObject(), tick,
                                                          static_cast<int32_t>(i), !amount);
      if (go) go->set_name("slot" + std::to_string(i));
    }
    m_gridCS->Reposition();
  }
  if (m_confirmBtnLabel) m_confirmBtnLabel->set_text(uikit::Localization::Get(type == E_TYPE_BUY ? "BUY" : "OPEN"));
}

void QVDynamicChestViewWindow::SubListen() {
  // The count never steps below 1 here, and a shop's box ignores the button.
  if (!QVUIDataMgr::Instance()->isShopBuyBox() && m_openChestNum > 1) SetNumLabel(m_openChestNum - 1);
}

void QVDynamicChestViewWindow::AddListen() {
  // The limit is the owned amount read by the last SetNumLabel call.
  if (!QVUIDataMgr::Instance()->isShopBuyBox() && m_openChestNum < m_chestNum) SetNumLabel(m_openChestNum + 1);
}

void QVDynamicChestViewWindow::MaxListen() {
  if (!QVUIDataMgr::Instance()->isShopBuyBox()) SetNumLabel(m_chestNum);
}

void QVDynamicChestViewWindow::SetNumLabel(int32_t n) {
  // A shop's box has one fixed count, so neither n nor the backpack is consulted.
  if (QVUIDataMgr::Instance()->isShopBuyBox()) {
    m_openChestNum = 1;
    if (m_numLabel) m_numLabel->set_text("1/1");
    return;
  }
  // The owned amount is read afresh at each change, so the label and the limit for AddListen
  // follow the backpack. Opening 3 of 10 shows "3/10".
  m_chestNum = QVItemDataMgr::SharedInstance()->GetBackpackItemAmount(m_currChest.id);
  m_openChestNum = n;
  if (m_numLabel) m_numLabel->set_text(std::to_string(n) + "/" + std::to_string(m_chestNum));
}

void QVDynamicChestViewWindow::ItemOnCheck(QVUIItemRewardSlot* slot, bool ticked) {
  // Removing the slot first serves both cases: an untick is then finished, and a repeated tick
  // cannot enter the slot twice. Handles whose slot is gone are dropped as well.
  std::erase_if(m_selectedItemList, [&](const auto& s) { return !s || s.Get() == slot; });
  if (!ticked) return;
  // The list runs from oldest to newest tick. With itemNum 2 and a, b ticked, ticking c unticks a
  // and leaves b, c. An itemNum of 0 sets no limit.
  if (m_currChest.itemNum > 0 && static_cast<int32_t>(m_selectedItemList.size()) >= m_currChest.itemNum) {
    m_selectedItemList.front()->ResetCheckBox();
    m_selectedItemList.erase(m_selectedItemList.begin());
  }
  m_selectedItemList.emplace_back(slot);
}

void QVDynamicChestViewWindow::OpenChestEvent() {
  // A second tap while the reply is awaited would send another open request.
  if (m_pending) return;
  protocol::OpenChest2CS open;
  open.chestId = m_currChest.id;
  open.num = m_openChestNum;
  if (ChoiceChest()) {
    // A choice chest needs exactly itemNum ticks: with itemNum 3 and one tick the popup names 2
    // and nothing is sent.
    const int32_t missing = m_currChest.itemNum - static_cast<int32_t>(m_selectedItemList.size());
    if (missing != 0) {
      QVPopupWindow::ShowPopupWindow(uikit::Localization::Format("DYNAMIC_CHEST_TIP_3", missing));
      return;
    }
    for (const auto& s : m_selectedItemList) open.selectIndex.push_back(s->m_slotIndex);
  }
  QVNetworkProtocol::HttpMgr::HttpCmdWaitingRequest(E_OPEN_DYNAMIC_CHEST_7004, open);
  // Set after the checks above, so a tap turned away for missing ticks can be repeated at once.
  m_pending = true;
  QVItemAttrShowPanel::m_isOpenChest = true;
  // The item panel's static fields receive the count of this opening, so they are set along with
  // the request.
  QVItemAttrShowPanel::m_openChestNum = m_openChestNum;
}

void QVDynamicChestViewWindow::BuyChestEvent() {
  if (!m_buyChestSlot) return;
  QVShopScreens::Get().BuyChestFromShop(m_buyChestSlot.Get());
}
