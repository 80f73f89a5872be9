/*
 * Runs the honour shop page: it asks the server for the goods, shows them as cells, and handles
 * purchases, renewals and the countdown to the next list. The first OnEnable registers the network
 * listener and then binds the page and sends the first request; ReceiveItem builds the cells and
 * starts the countdown, which requests a new list when it runs out. A clicked cell leaves its item
 * id on the page and itself in the static m_selectItem, which is how the later buy reply finds the
 * cell to mark. Hiding the page stops the coroutine and the listener, but m_lastTime and
 * m_remainTime still hold the deadline.
 */
#include "client/shop/qv_honor_shop.h"

#include "client/config/qv_vip_local_data_mgr.h"
#include "client/core/qv_macro.h"
#include "client/net/http_mgr.h"
#include "client/net/protocol_id.h"
#include "client/player/qv_player.h"
#include "client/protocol/codec.h"
#include "client/shop/qv_real_pvp_shop.h"
#include "client/shop/qv_shop_widgets.h"
#include "client/ui/qv_popup_window.h"
#include "client/ui/qv_ui_window_mgr.h"
#include "platform/engine/log.h"
#include "platform/engine/scheduler.h"
#include "platform/events/messenger.h"
#include "platform/uikit/localization.h"

using QVNetworkProtocol::HttpMgr;
using QVNetworkProtocol::ProtocolId;
using QVNetworkProtocol::QVProtocol;

namespace {
// Without a player the level counts as 0, so the allowance lookups still have a level to work
// with.
int32_t VipLv() {
  QVPlayer* p = QVPlayer::sharedInstance();
  return p ? p->GetVipLv() : 0;
}
}  // namespace

// ---- one cell ----

engine::Handle<QVHonorShopItem> QVHonorShopItem::m_selectItem;

void QVHonorShopItem::Awake() {
  if (engine::GameObject* slot = shopui::At(gameObject(), "ItemSlot"))
    if (!slot->GetComponent<QVRiskerItemSlot>()) slot->AddComponent<QVRiskerItemSlot>();
}

// The selection is shared by all cells, and destroying any of them clears it; a buy reply that
// comes after that marks nothing.
void QVHonorShopItem::OnDestroy() { m_selectItem = nullptr; }

void QVHonorShopItem::SetInfo(const protocol::ShopItem& item) {
  m_itemId = item.itemId;
  m_itemNum = item.num;
  m_itemHonorNum = item.price;
  m_discountItemHonorNum = item.discountPrice;
  m_rankLevel = item.needArenaLevel;
  engine::GameObject* r = gameObject();
  // The sprite names keep their blank after the underscore.
  if (engine::GameObject* bg = shopui::At(r, "BaseBackground"))
    if (auto* s = bg->GetComponent<uikit::UISprite>()) s->set_spriteName("honour_ base_bg" + std::to_string(item.needArenaLevel));
  // The flag is raised here but not lowered, so a cell given a new item keeps an earlier bought
  // mark.
  if (riskershop::FillGoodsCell(r, item, "PriceLabel", "DisPriceLabel")) isBuyItem = true;
}

void QVHonorShopItem::OnClick() {
  if (isBuyItem) return QVPopupWindow::ShowPopupWindow(uikit::Localization::Get("BUY_OVER"));
  QVHonorShopWindow* page = QVHonorShopWindow::GetInstance();
  if (!page) return;
  // The question is answered later, when the page may be gone, so the callback holds a handle and
  // tests it first.
  engine::Handle<QVHonorShopWindow> target(page);
  riskershop::AskBuy([target] {
    if (target) target->ConfirmBuyListen();
  });
  // The id is not captured by the callback above; ConfirmBuyListen reads it from the page when the
  // player confirms.
  page->m_buyItemId = m_itemId;
  m_selectItem = this;
}

void QVHonorShopItem::MarkBought() {
  riskershop::MarkGoodsBought(gameObject());
  isBuyItem = true;
}

// ---- the page ----

QVHonorShopWindow* QVHonorShopWindow::m_self = nullptr;

void QVHonorShopWindow::FirstActivation() {
  m_self = this;
  engine::GameObject* r = gameObject();
  m_closeBtn = shopui::At(r, "CloseBtn");
  m_refreshBtn = shopui::At(r, "RefreshBtn");
  m_refreshTimesLabel = shopui::LabelAt(r, "RefreshTimesLabel");
  shopui::OnClick(m_closeBtn.Get(), [this](engine::GameObject*) { CloseBtnListen(); });
  shopui::OnClick(m_refreshBtn.Get(), [this](engine::GameObject*) { RefreshListen(); });
  // The pages are bound before the request goes out, because its reply builds the cells into them.
  m_pages.Bind(r);
  InitItemInfo();
}

void QVHonorShopWindow::OnEnable() {
  // Time left over means an earlier countdown was cut off by hiding the page. Restarting it works
  // from the old deadline: of 600, with 100 passed while shown and 200 while hidden, 300 remain.
  if (m_leftTime > 0) {
    StartCoroutine(kCountDown, StartRefreshCountDown());
    ShowRemain();
  }
  if (!listening_) {
    listening_ = true;
    // The listener must be in place before FirstActivation sends the first request, or its reply
    // could pass unheard.
    events::Messenger::AddListener<Rsp>(QVMacro::CST_NETWORK_CMD, this, [this](const Rsp& rsp) { NetworkProc(rsp); });
  }
  if (!activated_) {
    activated_ = true;
    FirstActivation();
  }
  events::Messenger::Broadcast<bool>(QVMacro::CST_SHOW_PVP_CURRENCY, true);
}

void QVHonorShopWindow::OnDisable() {
  // The deadline keeps counting on real time; the next showing picks it up.
  StopCoroutine(kCountDown);
  listening_ = false;
  events::Messenger::RemoveListener<Rsp>(QVMacro::CST_NETWORK_CMD, this);
  events::Messenger::Broadcast<bool>(QVMacro::CST_SHOW_PVP_CURRENCY, false);
}

void QVHonorShopWindow::OnDestroy() {
  if (m_self == this) m_self = nullptr;
}

void QVHonorShopWindow::ShowRemain() {
  QVVipLocalDataMgr* vip = QVVipLocalDataMgr::GetInstance();
  // With 5 renewals allowed at this VIP level and 2 used, 3 are shown.
  m_remainNum = vip->RefreshNum(vip->VipPrivilegeId(VipLv()), QVVipLocalDataMgr::E_ARENASHOP) - m_vipUseNum;
  if (m_refreshTimesLabel) m_refreshTimesLabel->set_text(uikit::Localization::Format("REFRESH_NUM", m_remainNum));
}

void QVHonorShopWindow::InitItemInfo() {
  HttpMgr::HttpCmdRequest(static_cast<int32_t>(ProtocolId::E_GET_HONOR_SHOP_MSG_1608), int32_t{0}, true);
}

void QVHonorShopWindow::RefreshShop() {
  HttpMgr::HttpCmdRequest(static_cast<int32_t>(ProtocolId::E_REFRESH_SHOP_MSG_1609), int32_t{0}, true);
}

void QVHonorShopWindow::ConfirmBuyListen() {
  protocol::ArenaShopBuyItemCS req;
  req.itemId = m_buyItemId;
  HttpMgr::HttpCmdRequest(static_cast<int32_t>(ProtocolId::E_BUY_ITEM_MSG_1610), req, true);
}

void QVHonorShopWindow::CloseBtnListen() {
  if (QVUIWindowMgr* stack = QVUIWindowMgr::SharedInstance();
      stack && stack->_IsExist(static_cast<int>(QVWindowID::E_WINDOW_ID_HONORSHOP)))
    QVUIWindowMgr::CloseWindow(QVWindowID::E_WINDOW_ID_HONORSHOP);
  // CloseHonorShop returns a callable, which is tested before it is called, as it may be empty.
  if (QVRealPvpShopPanel::CloseHonorShop())
    QVRealPvpShopPanel::CloseHonorShop()();
  else
    engine::Debug::LogWarning("QVHonorShopWindow: no arena manager to close the honour shop");
}

void QVHonorShopWindow::RefreshListen() {
  // A renewal without a price row is not offered (logged), rather than sent at an unknown price.
  const riskershop::RefreshOffer offer =
      riskershop::DecideRefresh(VipLv(), m_vipUseNum, QVVipLocalDataMgr::E_ARENASHOP, QVVipLocalDataMgr::E_ARENASHOP);
  engine::Handle<QVHonorShopWindow> self(this);
  riskershop::OfferRefresh(
      offer, "HONOR_SHOP", "REFRESH_EXPEND_HONOR",
      [self] {
        if (self) self->RefreshShop();
      },
      [] { riskershop::BuyVipJumpShop(); });
}

void QVHonorShopWindow::ReceiveItem(const protocol::ArenaShopSC& msg) {
  // The renewal time in the message counts from its arrival, so this moment is the base of the
  // countdown.
  m_lastTime = engine::Time::realtimeSinceStartup();
  // Set before ShowRemain, which subtracts it from the allowance.
  m_vipUseNum = msg.refreshTimes;
  ShowRemain();
  m_remainTime = msg.remainingRefreshTime;
  m_pages.Build(msg.itmes, kCellAsset, [](engine::GameObject* cell, const protocol::ShopItem& item) {
    auto* c = cell->GetComponent<QVHonorShopItem>();
    if (!c) c = cell->AddComponent<QVHonorShopItem>();
    c->SetInfo(item);
  });
  // A renewal time of 0 or less starts no timed renewal: a server sending 0
  // would otherwise be asked again without end.
  if (m_remainTime <= 0) {
    // Zero also keeps the next OnEnable from restarting a countdown for this list.
    m_leftTime = 0;
    engine::Debug::LogWarning("QVHonorShopWindow: the list gives no renewal time; no timed renewal");
    return;
  }
  if (gameObject()->activeInHierarchy()) StartCoroutine(kCountDown, StartRefreshCountDown());
}

engine::Routine QVHonorShopWindow::StartRefreshCountDown() {
  m_leftTime = 0;
  for (;;) {
    const float now = engine::Time::realtimeSinceStartup();
    const float elapsed = now - m_lastTime;
    // With 60 to wait from moment 100, at 130 there are 30 left; at 160 the elapsed time is no
    // longer below 60 and a new list is requested.
    if (elapsed < static_cast<float>(m_remainTime)) {
      m_leftTime = static_cast<float>(m_remainTime) - elapsed;
    } else {
      m_lastTime = now;
      // At 0, hiding and showing the page before the new list arrives does not start the countdown
      // again.
      m_leftTime = 0;
      CleanData();
      InitItemInfo();
      StopCoroutine(kCountDown);
      co_return;
    }
    co_await engine::NextFrame{};
  }
}

void QVHonorShopWindow::NetworkProc(const Rsp& rsp) {
  const auto id = rsp.msgType;
  // The channel carries replies to other requests too. They are dropped before the error check, so
  // their failures open no popup here.
  if (id != ProtocolId::E_GET_HONOR_SHOP_MSG_1608 && id != ProtocolId::E_REFRESH_SHOP_MSG_1609 &&
      id != ProtocolId::E_BUY_ITEM_MSG_1610)
    return;
  if (rsp.code != 0) return QVPopupWindow::ShowPopupWindow(QVProtocol::GetErrorMsg(rsp));
  if (id == ProtocolId::E_GET_HONOR_SHOP_MSG_1608) {
    protocol::ArenaShopSC msg;
    // Decoding comes before CleanData, so a list that cannot be read leaves the present page as it
    // is.
    if (!QVProtocol::PBDeserialize(msg, rsp.cmd)) {
      engine::Debug::LogError("QVHonorShopWindow: goods list does not decode");
      return;
    }
    CleanData();
    ReceiveItem(msg);
  } else if (id == ProtocolId::E_REFRESH_SHOP_MSG_1609) {
    CleanData();
  } else if (QVHonorShopItem::m_selectItem) {
    QVHonorShopItem::m_selectItem->MarkBought();
  }
}
