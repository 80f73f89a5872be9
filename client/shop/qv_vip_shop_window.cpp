/*
 * Shows the VIP shop's goods in pages, counts down to their renewal and sends purchases and
 * refreshes to the server. Opening the window asks for the list (1231); SetShopInfo fills the
 * pages from the reply and starts the countdown, which sends a refresh (1233) when it runs out.
 * The reply to a refresh empties the pages, and a 1231 list fills them. A tapped cell leaves its
 * entry id in the window and itself in the static m_selectItem; confirming sends 1232, and the
 * reply marks that cell as bought.
 */
#include "client/shop/qv_vip_shop_window.h"

#include "client/config/qv_vip_local_data_mgr.h"
#include "client/core/qv_macro.h"
#include "client/items/qv_item_data_mgr.h"
#include "client/net/http_mgr.h"
#include "client/net/protocol_id.h"
#include "client/player/qv_player.h"
#include "client/protocol/codec.h"
#include "client/ui/qv_widget_paths.h"
#include "client/ui/qv_overlay.h"
#include "client/ui/qv_popup_window.h"
#include "client/ui/qv_query_window.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "platform/engine/scheduler.h"
#include "platform/events/messenger.h"
#include "platform/uikit/localization.h"
#include "platform/uikit/touch.h"

using QVNetworkProtocol::HttpMgr;
using QVNetworkProtocol::ProtocolId;
using QVNetworkProtocol::QVProtocol;

namespace {

constexpr const char* kCountDown = "VipShopCountDown";

// With no player the level counts as 0, so a slot that asks for VIP 1 or higher leads to the
// recharge question.
int32_t VipLv() {
  QVPlayer* p = QVPlayer::sharedInstance();
  return p ? p->GetVipLv() : 0;
}

// Pay type 1 shows gold and every other value shows crystal. The sprite is named before
// MakePixelPerfect, which takes the size from it, and the scale then shrinks the result to 0.48. A
// missing node is skipped.
void PayIcon(engine::GameObject* root, std::string_view path, int32_t payType) {
  engine::GameObject* go = qvui::At(root, path);
  auto* s = go ? go->GetComponent<uikit::UISprite>() : nullptr;
  if (!s) return;
  s->set_spriteName(payType == 1 ? "common_icon_gold" : "common_icon_crystal");
  s->MakePixelPerfect();
  go->transform().localScale = {0.48f, 0.48f, 1};
}

}  // namespace

// ---- one slot ----

engine::Handle<QVVipShopItem> QVVipShopItem::m_selectItem;

void QVVipShopItem::Awake() {
  if (engine::GameObject* slot = qvui::At(gameObject(), "ItemSlot"))
    if (!slot->GetComponent<QVRiskerItemSlot>()) slot->AddComponent<QVRiskerItemSlot>();
}

// The selection is shared by all cells, so a purchase reply that arrives after the pages were
// cleared finds nothing to mark.
void QVVipShopItem::OnDestroy() { m_selectItem = nullptr; }

void QVVipShopItem::SetInfo(const protocol::ShopItem& item) {
  m_itemId = item.itemId;
  m_serdId = item.id;
  m_itemNum = item.num;
  m_itemGold = item.price;
  m_needVipLv = item.vipLevelRequire;
  m_discountItemGold = item.discountPrice;
  engine::GameObject* r = gameObject();
  // True means the slot is already sold out; OnClick then answers with a popup and asks nothing.
  if (riskershop::FillGoodsCell(r, item, "PriceLabel", "DisPriceLabel")) m_isSellNull = true;
  qvui::SetText(r, "VipLvLabel", std::to_string(item.vipLevelRequire));
  PayIcon(r, "IconType", item.payType);
  PayIcon(r, "DisIconType", item.payType);
}

// Sold out is checked first, so nobody is sent to recharge for a slot that is empty. For a slot
// that needs VIP 6, a player at level 6 gets the purchase question and one at level 5 gets the
// recharge question with 6 in its text.
void QVVipShopItem::OnClick() {
  using uikit::Localization;
  if (m_isSellNull) {
    QVPopupWindow::ShowPopupWindow(Localization::Get("BUY_OVER"));
    return;
  }
  QVVipShopWindow* wnd = QVVipShopWindow::GetInstance();
  if (VipLv() >= m_needVipLv) {
    if (!wnd) return;
    engine::Handle<QVVipShopWindow> target(wnd);
    riskershop::AskBuy([target] {
      // Confirmed after the shop closed: nothing to buy from.
      if (target) target->ConfirmBuyListen();
    });
    // ConfirmBuyListen sends m_buyItemId, and the reply to 1232 marks m_selectItem. Both must be
    // in place before the player answers.
    wnd->m_buyItemId = m_serdId;
    m_selectItem = this;
    return;
  }
  // The question can outlive the cell. The handle then turns empty, and the answer still leads to
  // the shop without touching the cell.
  engine::Handle<QVVipShopItem> self(this);
  QVQueryWindow::ShowQueryWindow(Localization::Get("VIP_SHOP"), Localization::Format("BUY_VIP_SHOP_ENOUGH", m_needVipLv),
                                 Localization::Get("YES"), Localization::Get("NO"),
                                 [self] {
                                   if (self)
                                     self->BuyVipJumpShop();
                                   else
                                     riskershop::BuyVipJumpShop();
                                 },
                                 nullptr);
}

void QVVipShopItem::BuyVipJumpShop() {
  if (engine::GameObject* view = engine::GameObject::FindInScene("DynamicChestView_UI Root(Clone)")) engine::Destroy(view);
  riskershop::BuyVipJumpShop();
}

// The flag matters as much as the look: it stops a second purchase of this slot before a new list
// arrives.
void QVVipShopItem::MarkBought() {
  riskershop::MarkGoodsBought(gameObject());
  m_isSellNull = true;
}

// ---- the window ----

QVVipShopWindow* QVVipShopWindow::m_self = nullptr;

// The callback captures wnd by reference and fills it while the window is being opened. If opening
// fails, the result is null.
QVVipShopWindow* QVVipShopWindow::Create() {
  QVVipShopWindow* wnd = nullptr;
  return riskershop::OpenStackWindow(kAsset, int(QVWindowID::E_WINDOW_ID_VIPSHOP),
                                     [&](engine::GameObject* o) { wnd = o->AddComponent<QVVipShopWindow>(); })
             ? wnd
             : nullptr;
}

void QVVipShopWindow::Awake() {
  m_self = this;
  engine::GameObject* r = gameObject();
  m_closeBtn = qvui::At(r, "CloseBtn");
  m_updateBtn = qvui::At(r, "UpdateBtn");
  m_refreshTimesLabel = qvui::LabelAt(r, "RefreshTimesLabel");
  m_vipTimeUpdateLabel = qvui::LabelAt(r, "VipTimeUpdateLabel");
  m_pages.scrollHome = {-31, -43, 0};
  m_pages.Bind(r);
  qvui::OnClick(m_closeBtn.Get(), [this](engine::GameObject*) { CloseListen(); });
  qvui::OnClick(m_updateBtn.Get(), [this](engine::GameObject*) { UpdateListen(); });
  // The list is asked for here and not in OnEnable, so showing a hidden window again resumes the
  // countdown without another request.
  GetVipShopMsg();
}

void QVVipShopWindow::OnEnable() {
  // Time left means a countdown was under way. It goes on from the old starting point, so hidden
  // time counts too: with 60 s at the list, 20 s shown and 30 s hidden, 10 s remain.
  if (leftTime > 0) {
    StartCountDown();
    ShowRemain();
  }
  m_replies.On<protocol::VipShopSC>(ProtocolId::E_VIP_SHOP_MSG_1231, [this](const protocol::VipShopSC& msg) { SetShopInfo(msg); })
      .OnDone(ProtocolId::E_BUY_VIP_ITEM_1232,
              [] {
                // The slot may be gone (a refresh destroyed it): then nothing to mark.
                if (QVVipShopItem::m_selectItem) QVVipShopItem::m_selectItem->MarkBought();
              })
      .OnDone(ProtocolId::E_UPDATE_VIP_SHOP_1233, [this] { CleanData(); })
      .Listen(this);
}

void QVVipShopWindow::OnDisable() {
  m_replies.Stop();
}

void QVVipShopWindow::OnDestroy() {
  // A newer window may already have put itself in m_self, and the old one must not clear that.
  if (m_self == this) m_self = nullptr;
}

int32_t QVVipShopWindow::Allowance() const {
  QVVipLocalDataMgr* vip = QVVipLocalDataMgr::GetInstance();
  return vip->RefreshNum(vip->VipPrivilegeId(VipLv()), QVVipLocalDataMgr::E_VIPSHOP);
}

void QVVipShopWindow::ShowRemain() {
  // With 4 refreshes allowed and 1 used, 3 remain. UpdateListen decides by this number, so it has
  // to be worked out again whenever the used count changes.
  m_remainNum = Allowance() - m_vipUseNum;
  if (m_refreshTimesLabel) m_refreshTimesLabel->set_text(uikit::Localization::Format("REFRESH_NUM", m_remainNum));
}

void QVVipShopWindow::GetVipShopMsg() {
  HttpMgr::HttpCmdRequest(static_cast<int32_t>(ProtocolId::E_VIP_SHOP_MSG_1231), protocol::VipShopCS{}, true);
}

// Both the player's confirmed refresh and the countdown's end come through here, and the request
// carries no details of which it was.
void QVVipShopWindow::ExpendCrystalRefresh() {
  HttpMgr::HttpCmdRequest(static_cast<int32_t>(ProtocolId::E_UPDATE_VIP_SHOP_1233), protocol::VipShopRefreshCS{}, true);
}

void QVVipShopWindow::ConfirmBuyListen() {
  protocol::VipShopBuyCS req;
  // This is the entry id of the slot (m_serdId), not the id of the item in it.
  req.id = m_buyItemId;
  HttpMgr::HttpCmdRequest(static_cast<int32_t>(ProtocolId::E_BUY_VIP_ITEM_1232), req, true);
}

// Closes the refreshing-shop window it was opened from, and itself with it.
void QVVipShopWindow::CloseListen() {
  QVUIWindowMgr::CloseWindow(QVWindowID::E_WINDOW_ID_VIPSHOP);
  QVUIWindowMgr::CloseWindow(QVWindowID::E_WINDOW_ID_RISKERSHOP);
}

void QVVipShopWindow::CleanData() { m_pages.CleanData(); }

void QVVipShopWindow::SetShopInfo(const protocol::VipShopSC& msg) {
  // The used count is stored first because ShowRemain subtracts it from the allowance.
  m_vipUseNum = msg.refreshTimes;
  ShowRemain();
  m_remainTime = msg.remainingTime;
  if (m_remainTime < 1) {
    ExpendCrystalRefresh();
  } else {
    // CountDown measures from this moment, so it is set before the countdown starts.
    m_lastTime = engine::Time::realtimeSinceStartup();
    StartCountDown();
  }
  // A list replaces what the pages show.
  CleanData();
  m_pages.Build(msg.itmes, kCellAsset, [](engine::GameObject* cell, const protocol::ShopItem& item) {
    auto* c = cell->GetComponent<QVVipShopItem>();
    if (!c) c = cell->AddComponent<QVVipShopItem>();
    c->SetInfo(item);
  });
}

void QVVipShopWindow::StartCountDown() {
  if (gameObject()->activeInHierarchy()) StartCoroutine(kCountDown, CountDown());
}

// The time left is worked out each frame from the real clock rather than summed up, so slow frames
// cause no drift: 30.5 s after a list with 90 s, 59.5 s are left. At 90 s it sends one refresh and
// ends; the next list with time on it starts it again.
engine::Routine QVVipShopWindow::CountDown() {
  leftTime = 0;
  co_await engine::NextFrame{};
  for (;;) {
    const float now = engine::Time::realtimeSinceStartup();
    const float elapsed = now - m_lastTime;
    if (elapsed < static_cast<float>(m_remainTime)) {
      leftTime = static_cast<float>(m_remainTime) - elapsed;
      if (m_vipTimeUpdateLabel) m_vipTimeUpdateLabel->set_text(TimeLabel(leftTime));
    } else {
      m_lastTime = now;
      ExpendCrystalRefresh();
      co_return;
    }
    co_await engine::NextFrame{};
  }
}

void QVVipShopWindow::UpdateListen() {
  using uikit::Localization;
  if (m_remainNum != 0) {
    // The price is that of the next refresh: with 2 used, the third is looked up. A negative price
    // means there is none, and no question is shown.
    const int32_t price = QVVipLocalDataMgr::GetInstance()->VipExpendPrice(m_vipUseNum + 1, QVVipLocalDataMgr::E_VIPSHOP);
    if (price < 0) {
      engine::Debug::LogError("QVVipShopWindow: refresh " + std::to_string(m_vipUseNum + 1) + " has no price; not offered");
      return;
    }
    engine::Handle<QVVipShopWindow> self(this);
    QVQueryWindow::ShowQueryWindow(Localization::Get("VIP_SHOP"), Localization::Format("REFRESH_EXPEND_CRYSTAL", price),
                                   Localization::Get("YES"), Localization::Get("NO"),
                                   [self] {
                                     if (self) self->ExpendCrystalRefresh();
                                   },
                                   nullptr);
    return;
  }
  // Level 15 is the last one offered: at 14 the question names 15, and from 15 on there is only a
  // popup.
  if (VipLv() >= 15) {
    QVPopupWindow::ShowPopupWindow(Localization::Get("RISKER_UPGRADE_NOT_ENOUGH"));
    return;
  }
  QVQueryWindow::ShowQueryWindow(Localization::Get("VIP_SHOP"), Localization::Format("PLEASE_PAY_VIP", VipLv() + 1),
                                 Localization::Get("YES"), Localization::Get("NO"), [] { riskershop::BuyVipJumpShop(); },
                                 nullptr);
}
