/*
 * Runs a shop page whose goods list arrives with a renewal time in seconds. The first showing
 * finds the widgets and asks for the list; the reply reaches ShowList, which builds the cells and
 * starts a countdown from the moment of arrival. At the deadline the countdown clears the page and
 * asks again, so the next list starts the next countdown. m_lastTime, m_remainTime and m_leftTime
 * carry that deadline across hiding and showing. Paid renewals and purchases go out as requests,
 * and their replies clear the page or mark the chosen cell.
 */
#include "client/shop/qv_renewing_shop.h"

#include "client/config/qv_vip_local_data_mgr.h"
#include "client/core/qv_pvp_screens.h"
#include "client/net/http_mgr.h"
#include "client/player/qv_player.h"
#include "client/shop/qv_real_pvp_shop.h"
#include "client/ui/qv_widget_paths.h"
#include "client/ui/qv_popup_window.h"
#include "client/ui/qv_ui_window_mgr.h"
#include "platform/engine/log.h"
#include "platform/engine/scheduler.h"
#include "platform/events/messenger.h"
#include "platform/uikit/localization.h"

using QVNetworkProtocol::HttpMgr;
using QVNetworkProtocol::QVProtocol;

namespace {
int32_t VipLv() {
  QVPlayer* p = QVPlayer::sharedInstance();
  return p ? p->GetVipLv() : 0;
}
}  // namespace

// ---- one cell ----

void QVRenewingShopCell::Awake() {
  // FillGoodsCell writes the picture and amount through this slot component and skips them when it
  // finds none, so it has to be there before SetInfo runs.
  if (engine::GameObject* slot = qvui::At(gameObject(), "ItemSlot"))
    if (!slot->GetComponent<QVRiskerItemSlot>()) slot->AddComponent<QVRiskerItemSlot>();
}

void QVRenewingShopCell::SetInfo(const protocol::ShopItem& item) {
  m_itemId = item.itemId;
  m_itemNum = item.num;
  m_itemHonorNum = item.price;
  m_discountItemHonorNum = item.discountPrice;
  m_rankLevel = item.needArenaLevel;
  engine::GameObject* r = gameObject();
  // The sprite names keep their blank after the underscore.
  if (engine::GameObject* bg = qvui::At(r, "BaseBackground"))
    if (auto* s = bg->GetComponent<uikit::UISprite>()) s->set_spriteName("honour_ base_bg" + std::to_string(item.needArenaLevel));
  // The flag is set here and not reset, so a cell is filled once; a new list gets new cells.
  if (riskershop::FillGoodsCell(r, item, "PriceLabel", "DisPriceLabel")) isBuyItem = true;
}

bool QVRenewingShopCell::RefuseSoldOut() const {
  if (!isBuyItem) return false;
  QVPopupWindow::ShowPopupWindow(uikit::Localization::Get("BUY_OVER"));
  return true;
}

// Runs when the purchase reply arrives. The flag makes RefuseSoldOut stop the next tap without
// waiting for a new list.
void QVRenewingShopCell::MarkBought() {
  riskershop::MarkGoodsBought(gameObject());
  isBuyItem = true;
}

// ---- the page ----

void QVRenewingShopPage::FirstActivation() {
  BecomeCurrent();
  engine::GameObject* r = gameObject();
  m_closeBtn = qvui::At(r, "CloseBtn");
  m_refreshBtn = qvui::At(r, "RefreshBtn");
  m_refreshTimesLabel = qvui::LabelAt(r, "RefreshTimesLabel");
  qvui::OnClick(m_closeBtn.Get(), [this](engine::GameObject*) { CloseBtnListen(); });
  qvui::OnClick(m_refreshBtn.Get(), [this](engine::GameObject*) { RefreshListen(); });
  m_pages.Bind(r);
  InitItemInfo();
}

void QVRenewingShopPage::OnEnable() {
  // A positive m_leftTime means the page was hidden in mid-countdown. m_lastTime is untouched by
  // hiding, so 100 seconds left and 30 seconds hidden resume at 70.
  if (m_leftTime > 0) {
    StartCoroutine(kCountDown, StartRefreshCountDown());
    ShowRemain();
  }
  // The reply entries are declared before FirstActivation sends the list request, so its answer
  // finds a listener.
  DeclareList(m_replies);
  m_replies.OnDone(setup_.refreshId, [this] { CleanData(); })
      .OnDone(setup_.buyId, [this] { MarkSelectedBought(); })
      .Listen(this);
  if (!activated_) {
    activated_ = true;
    FirstActivation();
  }
  events::Messenger::Broadcast<bool>(setup_.shownEvent, true);
}

void QVRenewingShopPage::OnDisable() {
  // The deadline keeps counting on real time; the next showing picks it up.
  StopCoroutine(kCountDown);
  m_replies.Stop();
  events::Messenger::Broadcast<bool>(setup_.shownEvent, false);
}

void QVRenewingShopPage::ShowRemain() {
  QVVipLocalDataMgr* vip = QVVipLocalDataMgr::GetInstance();
  // The count is the allowance of the player's current VIP level minus the renewals used: 5
  // allowed and 2 used show 3.
  m_remainNum = vip->RefreshNum(vip->VipPrivilegeId(VipLv()), setup_.allowanceKind) - m_vipUseNum;
  if (m_refreshTimesLabel) m_refreshTimesLabel->set_text(uikit::Localization::Format("REFRESH_NUM", m_remainNum));
}

void QVRenewingShopPage::InitItemInfo() {
  HttpMgr::HttpCmdRequest(static_cast<int32_t>(setup_.listId), int32_t{0}, true);
}

void QVRenewingShopPage::RefreshShop() {
  HttpMgr::HttpCmdRequest(static_cast<int32_t>(setup_.refreshId), int32_t{0}, true);
}

void QVRenewingShopPage::ConfirmBuyListen() { SendBuy(m_buyItemId); }

void QVRenewingShopPage::CloseBtnListen() {
  // The stack window is closed if it exists, while the PvP screens are told to close in either
  // case.
  if (QVUIWindowMgr* stack = QVUIWindowMgr::SharedInstance();
      stack && stack->_IsExist(static_cast<int>(QVWindowID::E_WINDOW_ID_HONORSHOP)))
    QVUIWindowMgr::CloseWindow(QVWindowID::E_WINDOW_ID_HONORSHOP);
  QVPvpScreens::Get().CloseHonourShop();
}

void QVRenewingShopPage::RefreshListen() {
  // A renewal without a price row is not offered (logged), rather than sent at an unknown price.
  const riskershop::RefreshOffer offer =
      riskershop::DecideRefresh(VipLv(), m_vipUseNum, setup_.allowanceKind, setup_.priceKind);
  // The dialog can be answered after the page is gone; the handle then tests false and no request
  // is sent.
  engine::Handle<QVRenewingShopPage> self(this);
  riskershop::OfferRefresh(
      offer, setup_.titleKey, setup_.priceKey,
      [self] {
        if (self) self->RefreshShop();
      },
      [] { riskershop::BuyVipJumpShop(); });
}

void QVRenewingShopPage::ShowList(int32_t refreshTimes, int32_t remainingRefreshTime,
                                  const std::vector<protocol::ShopItem>& goods) {
  // The renewal time is relative to the reply, so its arrival is recorded before the countdown can
  // start.
  m_lastTime = engine::Time::realtimeSinceStartup();
  m_vipUseNum = refreshTimes;
  ShowRemain();
  m_remainTime = remainingRefreshTime;
  m_pages.Build(goods, setup_.cellAsset,
                [this](engine::GameObject* cell, const protocol::ShopItem& item) { FillCell(cell, item); });
  // A renewal time of 0 or less starts no timed renewal: a server sending 0
  // would otherwise be asked again without end.
  if (m_remainTime <= 0) {
    m_leftTime = 0;
    engine::Debug::LogWarning(std::string(setup_.logName) + ": the list gives no renewal time; no timed renewal");
    return;
  }
  if (gameObject()->activeInHierarchy()) StartCoroutine(kCountDown, StartRefreshCountDown());
}

engine::Routine QVRenewingShopPage::StartRefreshCountDown() {
  m_leftTime = 0;
  for (;;) {
    const float now = engine::Time::realtimeSinceStartup();
    const float elapsed = now - m_lastTime;
    // With 90 seconds given and 30 elapsed, m_leftTime becomes 60; at exactly 90 the other branch
    // runs.
    if (elapsed < static_cast<float>(m_remainTime)) {
      m_leftTime = static_cast<float>(m_remainTime) - elapsed;
    } else {
      // m_leftTime goes to 0 so that OnEnable does not restart a finished countdown. The routine
      // then ends, which keeps it to one request per deadline.
      m_lastTime = now;
      m_leftTime = 0;
      CleanData();
      InitItemInfo();
      StopCoroutine(kCountDown);
      co_return;
    }
    co_await engine::NextFrame{};
  }
}
