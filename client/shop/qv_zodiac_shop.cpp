/*
 * Fills a page of goods from a server list, takes purchases and early refreshes, and asks for a
 * new list when the countdown runs out. A tapped cell passes its item id to the current page,
 * which sends the buy request; the reply then marks the cell remembered in the static selection.
 * Replies are handled only between OnEnable and OnDisable. The same page runs as its own window or
 * inside the refreshing shop, and its window id decides how it closes.
 */
#include "client/shop/qv_zodiac_shop.h"

#include "client/config/qv_vip_local_data_mgr.h"
#include "client/core/qv_macro.h"
#include "client/net/http_mgr.h"
#include "client/net/protocol_id.h"
#include "client/player/qv_player.h"
#include "client/protocol/codec.h"
#include "client/ui/qv_widget_paths.h"
#include "client/ui/qv_popup_window.h"
#include "client/ui/qv_ui_system.h"
#include "client/ui/qv_ui_window_mgr.h"
#include "platform/engine/log.h"
#include "platform/events/messenger.h"
#include "platform/uikit/localization.h"

using QVNetworkProtocol::HttpMgr;
using QVNetworkProtocol::ProtocolId;
using QVNetworkProtocol::QVProtocol;

namespace {

// The name ties BindMethod, InvokeRepeating and CancelInvoke together, so all three must use this
// constant.
constexpr const char* kTicker = "RemainTimeCount";
constexpr int kZodiacShopClosed = 105;

int32_t Id(ProtocolId id) { return static_cast<int32_t>(id); }

// Without a player the level counts as 0, so the allowance lookups still get a number.
int32_t VipLv() {
  QVPlayer* p = QVPlayer::sharedInstance();
  return p ? p->GetVipLv() : 0;
}

// The currency icons keep the cell asset's picture, at their pixel size scaled down.
void SizeIcon(engine::GameObject* cell, std::string_view path, float scale) {
  // A missing object or sprite leaves the cell as it is. The scale comes after MakePixelPerfect
  // because it applies to the pixel size set there.
  engine::GameObject* go = qvui::At(cell, path);
  if (auto* s = go ? go->GetComponent<uikit::UISprite>() : nullptr) {
    s->MakePixelPerfect();
    go->transform().localScale = {scale, scale, 0};
  }
}

}  // namespace

// ---- one cell ----

engine::Handle<QVTwelveStartShopItem> QVTwelveStartShopItem::m_selectItem;

void QVTwelveStartShopItem::Awake() {
  // The slot component is added only when the asset has none, so a slot never gets a second one
  // here.
  if (engine::GameObject* slot = qvui::At(gameObject(), "ItemSlot"))
    if (!slot->GetComponent<QVRiskerItemSlot>()) slot->AddComponent<QVRiskerItemSlot>();
}

void QVTwelveStartShopItem::OnDestroy() { m_selectItem = nullptr; }

void QVTwelveStartShopItem::SetInfo(const protocol::ShopItem& item) {
  m_itemId = item.itemId;
  m_itemNum = item.num;
  m_itemStartNum = item.price;
  m_disStartNum = item.discountPrice;
  // Goods the server reports as already bought set the flag at once, so a tap is refused without a
  // request.
  if (riskershop::FillGoodsCell(gameObject(), item, "PriceLabel", "DisPriceLabel")) isBuyItem = true;
  SizeIcon(gameObject(), "IconType", 0.6f);
  SizeIcon(gameObject(), "DisIconType", 0.6f);
}

void QVTwelveStartShopItem::OnClick() {
  if (isBuyItem) {
    QVPopupWindow::ShowPopupWindow(uikit::Localization::Get("BUY_OVER"));
    return;
  }
  QVTwelveStartShopWindow* page = QVTwelveStartShopWindow::GetInstance();
  if (!page) return;
  // The answer can come after the page is gone, so the callback holds a handle it can test and a
  // copy of the id, and never touches the cell.
  engine::Handle<QVTwelveStartShopWindow> target(page);
  const int32_t itemId = m_itemId;
  riskershop::AskBuy([target, itemId] {
    if (!target) return;
    target->m_buyItemId = itemId;
    target->ConfirmBuyStartItem();
  });
  // The selection is set when the question is asked, whatever the answer, because the buy reply is
  // matched to a cell only through it. A sold-out cell returns earlier and leaves the previous
  // selection alone.
  m_selectItem = this;
}

void QVTwelveStartShopItem::MarkBought() {
  riskershop::MarkGoodsBought(gameObject());
  isBuyItem = true;
}

// ---- the page ----

QVTwelveStartShopWindow* QVTwelveStartShopWindow::m_self = nullptr;

QVTwelveStartShopWindow* QVTwelveStartShopWindow::Create() {
  // The stack closes the shop for this window (same id): the UI system lets
  // go of it first, so nothing later reaches a destroyed shop.
  QVUISystem* ui = QVUISystem::Instance();
  if (ui->IsOpened("QVShop")) ui->DelUI("QVShop");
  QVTwelveStartShopWindow* wnd = nullptr;
  if (!riskershop::OpenStackWindow(kAsset, int(QVWindowID::E_WINDOW_ID_TWELVE_START_SHOP), [&](engine::GameObject* o) {
        // A component already on the asset is reused; one is added only if it is absent.
        wnd = o->GetComponent<QVTwelveStartShopWindow>();
        if (!wnd) wnd = o->AddComponent<QVTwelveStartShopWindow>();
      }))
    return nullptr;
  return wnd;
}

void QVTwelveStartShopWindow::Awake() {
  m_self = this;
  // Binding comes first: the ticker is later started by name, from the list reply.
  BindMethod(kTicker, &QVTwelveStartShopWindow::RemainTimeCount);
  engine::GameObject* r = gameObject();
  m_closeBtn = qvui::At(r, "CloseBtn");
  m_updateBtn = qvui::At(r, "UpdateBtn");
  m_freeRefreshLabel = qvui::LabelAt(r, "FreeRefreshLabel");
  m_whiteBackground = qvui::At(r, "WhiteBackground");
}

void QVTwelveStartShopWindow::Start() {
  qvui::OnClick(m_closeBtn.Get(), [this](engine::GameObject*) { CloseListen(); });
  qvui::OnClick(m_updateBtn.Get(), [this](engine::GameObject*) { UpdateListen(); });
  // The first list is asked for here, not in OnEnable, so showing the page again sends no request
  // of its own.
  InitItemInfo();
  m_pages.Bind(gameObject());
}

void QVTwelveStartShopWindow::OnEnable() {
  // The page enabled last becomes the current one, which is where cells send their purchases.
  m_self = this;
  // The refresh reply only empties the page; cells return when a 1271 list arrives.
  m_replies
      .On<protocol::ZodiacShopSC>(ProtocolId::E_GET_TWELVESTARTSHOP_1271,
                                  [this](const protocol::ZodiacShopSC& msg) { InitShopItemInfo(msg); })
      .OnDone(ProtocolId::E_REFRESH_MSG_1272, [this] { CleanData(); })
      .OnDone(ProtocolId::E_BUY_STARTITEM_MSG_1273, [this] { BuyItemListen(); })
      .Listen(this);
  events::Messenger::Broadcast<bool>(QVMacro::CST_SHOW_STAR_CLASTIC_CURRENCY, true);
}

void QVTwelveStartShopWindow::OnDisable() {
  m_replies.Stop();
  events::Messenger::Broadcast<bool>(QVMacro::CST_SHOW_STAR_CLASTIC_CURRENCY, false);
}

void QVTwelveStartShopWindow::OnDestroy() {
  // Another page may have taken over the pointer by now, so only its own entry is cleared.
  if (m_self == this) m_self = nullptr;
}

void QVTwelveStartShopWindow::InitItemInfo() {
  HttpMgr::HttpCmdRequest(Id(ProtocolId::E_GET_TWELVESTARTSHOP_1271), protocol::GetZodiacShopCS{}, true);
}

void QVTwelveStartShopWindow::RefreshShop() {
  HttpMgr::HttpCmdRequest(Id(ProtocolId::E_REFRESH_MSG_1272), protocol::RefreshZodiacShopCS{}, true);
}

void QVTwelveStartShopWindow::ConfirmBuyStartItem() {
  // The zodiac shop buys by item id, not by its entry id.
  protocol::ZodiacShopBuyItemCS req;
  req.itemId = m_buyItemId;
  HttpMgr::HttpCmdRequest(Id(ProtocolId::E_BUY_STARTITEM_MSG_1273), req, true);
}

void QVTwelveStartShopWindow::BuyItemListen() {
  // The selection may be empty by the time the reply comes, since a destroyed cell resets it; then
  // nothing is marked.
  if (QVTwelveStartShopItem::m_selectItem) QVTwelveStartShopItem::m_selectItem->MarkBought();
}

void QVTwelveStartShopWindow::CloseListen() {
  // Sent before either way of closing, so listeners hear of it for the page and the window alike.
  events::Messenger::Broadcast<int>(QVMacro::CST_ACTIVITYMGR_DATA, kZodiacShopClosed);
  // As a page of the refreshing shop it closes that window.
  if (m_wndID != int(QVWindowID::E_WINDOW_ID_TWELVE_START_SHOP)) {
    if (QVRiskerShopWindow* host = QVRiskerShopWindow::GetInstance()) host->CloseRiskerShopListen();
    return;
  }
  QVUIWindowMgr::CloseWindow(QVWindowID::E_WINDOW_ID_TWELVE_START_SHOP);
}

void QVTwelveStartShopWindow::UpdateListen() {
  const riskershop::RefreshOffer offer = riskershop::DecideRefresh(VipLv(), m_vipUseNum, QVVipLocalDataMgr::E_ZODIACSHOP,
                                                                   QVVipLocalDataMgr::E_ZODIACSHOP);
  // The handle lets a late confirmation find the window gone and send nothing.
  engine::Handle<QVTwelveStartShopWindow> self(this);
  riskershop::OfferRefresh(
      offer, "WILD_SHOP", "REFRESH_EXPEND_STAR",
      [self] {
        if (self) self->RefreshShop();
      },
      [] { riskershop::BuyVipJumpShop(); });
}

void QVTwelveStartShopWindow::InitShopItemInfo(const protocol::ZodiacShopSC& msg) {
  m_vipUseNum = msg.refreshTimes;
  QVVipLocalDataMgr* vip = QVVipLocalDataMgr::GetInstance();
  // What is left is the VIP allowance minus the refreshes used: an allowance of 5 with 2 used
  // shows 3.
  m_remainRefreshNum = vip->RefreshNum(vip->VipPrivilegeId(VipLv()), QVVipLocalDataMgr::E_ZODIACSHOP) - msg.refreshTimes;
  m_remainRefreshTime = msg.remainingRefreshTime;
  // One ticker: its first call in the next frame, then every second.
  CancelInvoke(kTicker);
  InvokeRepeating(kTicker, 0.0f, 1.0f);
  if (m_freeRefreshLabel) m_freeRefreshLabel->set_text(uikit::Localization::Format("REFRESH_NUM", m_remainRefreshNum));
  // A list replaces what the page shows.
  CleanData();
  m_pages.Build(
      msg.itmes, QVTwelveStartShopItem::kAsset,
      [](engine::GameObject* cell, const protocol::ShopItem& item) {
        auto* c = cell->GetComponent<QVTwelveStartShopItem>();
        if (!c) c = cell->AddComponent<QVTwelveStartShopItem>();
        c->SetInfo(item);
      },
      1);
  if (m_whiteBackground && m_pages.count == 2) m_whiteBackground->SetActive(true);
}

void QVTwelveStartShopWindow::RemainTimeCount() {
  // A list that arrives with no time left makes the ticker idle instead of asking for lists over
  // and over.
  if (m_remainRefreshTime < 1) return;
  // Starting from 3, the calls leave 2, then 1, then 0, and the third goes on to reload.
  if (--m_remainRefreshTime > 0) return;
  CleanData();
  m_pages.count = 0;
  // The ticker stops before the request goes out and starts again only with the next list.
  CancelInvoke(kTicker);
  m_remainRefreshTime = 0;
  InitItemInfo();
}
