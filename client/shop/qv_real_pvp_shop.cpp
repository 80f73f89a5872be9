#include "client/shop/qv_real_pvp_shop.h"

#include "client/config/qv_vip_local_data_mgr.h"
#include "client/core/qv_macro.h"
#include "client/net/http_mgr.h"
#include "client/net/protocol_id.h"
#include "client/player/qv_player.h"
#include "client/protocol/codec.h"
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
constexpr const char* kCountDown = "StartRefreshCountDown";

int32_t VipLv() {
  QVPlayer* p = QVPlayer::sharedInstance();
  return p ? p->GetVipLv() : 0;
}
}  // namespace

// ---- one cell ----

engine::Handle<QVRealPvpShopItem> QVRealPvpShopItem::m_selectItem;

void QVRealPvpShopItem::Awake() {
  if (engine::GameObject* slot = shopui::At(gameObject(), "ItemSlot"))
    if (!slot->GetComponent<QVRiskerItemSlot>()) slot->AddComponent<QVRiskerItemSlot>();
}

void QVRealPvpShopItem::OnDestroy() { m_selectItem = nullptr; }

void QVRealPvpShopItem::SetInfo(const protocol::ShopItem& item) {
  m_itemId = item.itemId;
  m_itemNum = item.num;
  m_itemHonorNum = item.price;
  m_discountItemHonorNum = item.discountPrice;
  m_rankLevel = item.needArenaLevel;
  m_buyItemNeedHonorNum = item.price;
  engine::GameObject* r = gameObject();
  // The sprite names keep their blank after the underscore.
  if (engine::GameObject* bg = shopui::At(r, "BaseBackground"))
    if (auto* s = bg->GetComponent<uikit::UISprite>()) s->set_spriteName("honour_ base_bg" + std::to_string(item.needArenaLevel));
  if (riskershop::FillGoodsCell(r, item, "PriceLabel", "DisPriceLabel")) isBuyItem = true;
}

void QVRealPvpShopItem::OnClick() {
  if (isBuyItem) {
    QVPopupWindow::ShowPopupWindow(uikit::Localization::Get("BUY_OVER"));
    return;
  }
  QVRealPvpShopPanel* page = QVRealPvpShopPanel::GetInstance();
  if (!page) return;
  engine::Handle<QVRealPvpShopPanel> target(page);
  riskershop::AskBuy([target] {
    if (target) target->ConfirmBuyListen();
  });
  page->m_buyItemId = m_itemId;
  page->m_buyPrice = m_buyItemNeedHonorNum;
  page->m_buyRankLevel = m_rankLevel;
  m_selectItem = this;
}

void QVRealPvpShopItem::MarkBought() {
  riskershop::MarkGoodsBought(gameObject());
  isBuyItem = true;
}

// ---- the page ----

QVRealPvpShopPanel* QVRealPvpShopPanel::m_self = nullptr;

std::function<void()>& QVRealPvpShopPanel::CloseHonorShop() {
  static std::function<void()> close;
  return close;
}

void QVRealPvpShopPanel::Start() {
  m_self = this;
  engine::GameObject* r = gameObject();
  m_closeBtn = shopui::At(r, "CloseBtn");
  m_refreshBtn = shopui::At(r, "RefreshBtn");
  m_refreshTimesLabel = shopui::LabelAt(r, "RefreshTimesLabel");
  shopui::OnClick(m_closeBtn.Get(), [this](engine::GameObject*) { CloseBtnListen(); });
  shopui::OnClick(m_refreshBtn.Get(), [this](engine::GameObject*) { RefreshListen(); });
  InitItemInfo();
  m_pages.Bind(r);
}

void QVRealPvpShopPanel::OnEnable() {
  if (m_leftTime > 0) {
    StartCoroutine(kCountDown, StartRefreshCountDown());
    ShowRemain();
  }
  if (!listening_) {
    listening_ = true;
    events::Messenger::AddListener<Rsp>(QVMacro::CST_NETWORK_CMD, this, [this](const Rsp& rsp) { NetworkProc(rsp); });
  }
  events::Messenger::Broadcast<bool>(QVMacro::CAST_SHOW_REAL_PVP_SHOP, true);
}

void QVRealPvpShopPanel::OnDisable() {
  listening_ = false;
  events::Messenger::RemoveListener<Rsp>(QVMacro::CST_NETWORK_CMD, this);
  events::Messenger::Broadcast<bool>(QVMacro::CAST_SHOW_REAL_PVP_SHOP, false);
}

void QVRealPvpShopPanel::OnDestroy() {
  if (m_self == this) m_self = nullptr;
}

void QVRealPvpShopPanel::ShowRemain() {
  QVVipLocalDataMgr* vip = QVVipLocalDataMgr::GetInstance();
  m_remainNum = vip->RefreshNum(vip->VipPrivilegeId(VipLv()), QVVipLocalDataMgr::E_REAL_PVP_SHOP) - m_vipUseNum;
  if (m_refreshTimesLabel) m_refreshTimesLabel->set_text(uikit::Localization::Format("REFRESH_NUM", m_remainNum));
}

void QVRealPvpShopPanel::InitItemInfo() {
  HttpMgr::HttpCmdRequest(static_cast<int32_t>(ProtocolId::E_GET_REAL_PVP_SHOP_1612), int32_t{0}, true);
}

void QVRealPvpShopPanel::RefreshShop() {
  HttpMgr::HttpCmdRequest(static_cast<int32_t>(ProtocolId::E_REFRESH_SHOP_MSG_1613), int32_t{0}, true);
}

void QVRealPvpShopPanel::ConfirmBuyListen() {
  protocol::PvpShopBuyItemCS req;
  req.itemId = m_buyItemId;
  HttpMgr::HttpCmdRequest(static_cast<int32_t>(ProtocolId::E_BUY_ITEM_MSG_1614), req, true);
}

void QVRealPvpShopPanel::CloseBtnListen() {
  if (QVUIWindowMgr* stack = QVUIWindowMgr::SharedInstance();
      stack && stack->_IsExist(static_cast<int>(QVWindowID::E_WINDOW_ID_HONORSHOP)))
    QVUIWindowMgr::CloseWindow(QVWindowID::E_WINDOW_ID_HONORSHOP);
  if (CloseHonorShop())
    CloseHonorShop()();
  else
    engine::Debug::LogWarning("QVRealPvpShopPanel: no arena manager to close the honour shop");
}

void QVRealPvpShopPanel::RefreshListen() {
  // The price comes from the zodiac shop's column; the allowance is the real-PvP shop's.
  const riskershop::RefreshOffer offer = riskershop::DecideRefresh(
      VipLv(), m_vipUseNum, QVVipLocalDataMgr::E_REAL_PVP_SHOP, QVVipLocalDataMgr::E_ZODIACSHOP);
  engine::Handle<QVRealPvpShopPanel> self(this);
  riskershop::OfferRefresh(
      offer, "REAL_PVP_SHOP", "REFRESH_EXPEND_REAL_PVP_MEDAL",
      [self] {
        if (self) self->RefreshShop();
      },
      [] { riskershop::BuyVipJumpShop(); });
}

void QVRealPvpShopPanel::ReceiveItem(const protocol::PvpShopSC& msg) {
  m_lastTime = engine::Time::realtimeSinceStartup();
  m_vipUseNum = msg.refreshTimes;
  ShowRemain();
  m_remainTime = msg.remainingRefreshTime;
  m_pages.Build(msg.itmes, kCellAsset, [](engine::GameObject* cell, const protocol::ShopItem& item) {
    auto* c = cell->GetComponent<QVRealPvpShopItem>();
    if (!c) c = cell->AddComponent<QVRealPvpShopItem>();
    c->SetInfo(item);
  });
  if (m_remainTime > 0 && gameObject()->activeInHierarchy()) StartCoroutine(kCountDown, StartRefreshCountDown());
}

engine::Routine QVRealPvpShopPanel::StartRefreshCountDown() {
  m_leftTime = 0;
  for (;;) {
    const float now = engine::Time::realtimeSinceStartup();
    const float elapsed = now - m_lastTime;
    if (elapsed < static_cast<float>(m_remainTime)) {
      m_leftTime = static_cast<float>(m_remainTime) - elapsed;
    } else {
      m_lastTime = now;
      CleanData();
      InitItemInfo();
      co_return;
    }
    co_await engine::NextFrame{};
  }
}

void QVRealPvpShopPanel::NetworkProc(const Rsp& rsp) {
  const auto id = rsp.msgType;
  if (id != ProtocolId::E_GET_REAL_PVP_SHOP_1612 && id != ProtocolId::E_REFRESH_SHOP_MSG_1613 &&
      id != ProtocolId::E_BUY_ITEM_MSG_1614)
    return;
  if (rsp.code != 0) {
    QVPopupWindow::ShowPopupWindow(QVProtocol::GetErrorMsg(rsp));
    return;
  }
  if (id == ProtocolId::E_GET_REAL_PVP_SHOP_1612) {
    protocol::PvpShopSC msg;
    if (!QVProtocol::PBDeserialize(msg, rsp.cmd)) {
      engine::Debug::LogError("QVRealPvpShopPanel: goods list does not decode");
      return;
    }
    CleanData();
    ReceiveItem(msg);
  } else if (id == ProtocolId::E_REFRESH_SHOP_MSG_1613) {
    CleanData();
  } else if (QVRealPvpShopItem::m_selectItem) {
    QVRealPvpShopItem::m_selectItem->MarkBought();
  }
}
