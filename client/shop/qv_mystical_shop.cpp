/*
 * Requests the shop's goods, lays them out as clickable cells, sends purchases and closes the
 * window when the market's time runs out. Start picks the champion or the ordinary list by area
 * and sends the request; the reply comes back through the handlers registered in OnEnable and
 * reaches SetShopInfo. A click on a cell leads through a confirmation to the buy request, whose
 * completion empties the page. The remaining time comes from the shared QVMysticalShopData record,
 * and the clicked cell is kept in the static m_selectItem.
 */
#include "client/shop/qv_mystical_shop.h"

#include <algorithm>
#include <cmath>

#include "client/core/qv_macro.h"
#include "client/core/qv_screens.h"
#include "client/net/http_mgr.h"
#include "client/net/protocol_id.h"
#include "client/player/qv_city_stores.h"
#include "client/protocol/codec.h"
#include "client/ui/qv_widget_paths.h"
#include "client/ui/qv_popup_window.h"
#include "client/ui/qv_ui_system.h"
#include "client/ui/qv_ui_window_mgr.h"
#include "client/ui/qv_window_asset.h"
#include "client/world/qv_scene_data_mgr.h"
#include "platform/engine/log.h"
#include "platform/engine/scheduler.h"
#include "platform/events/messenger.h"
#include "platform/uikit/localization.h"

using QVNetworkProtocol::HttpMgr;
using QVNetworkProtocol::ProtocolId;
using QVNetworkProtocol::QVProtocol;

namespace {

constexpr const char* kCountDown = "CloseRemainTime";

int32_t Id(ProtocolId id) { return static_cast<int32_t>(id); }
// Real time, so the countdown does not depend on the game's time scale.
float Now() { return engine::Time::realtimeSinceStartup(); }

// The sprite name is set first because the pixel-perfect size comes from the chosen sprite; the
// scale then shrinks it, so a 100 pixel icon shows at 48. A cell without that child or without a
// sprite on it is left alone.
void SetIcon(engine::GameObject* cell, std::string_view path, const char* sprite) {
  engine::GameObject* go = qvui::At(cell, path);
  if (auto* s = go ? go->GetComponent<uikit::UISprite>() : nullptr) {
    s->set_spriteName(sprite);
    s->MakePixelPerfect();
    go->transform().localScale = {0.48f, 0.48f, 0};
  }
}

}  // namespace

// ---- one cell ----

engine::Handle<QVMysticalItem> QVMysticalItem::m_selectItem;

void QVMysticalItem::Awake() {
  if (engine::GameObject* slot = qvui::At(gameObject(), "ItemSlot"))
    if (!slot->GetComponent<QVRiskerItemSlot>()) slot->AddComponent<QVRiskerItemSlot>();
}

void QVMysticalItem::OnDestroy() { m_selectItem = nullptr; }

void QVMysticalItem::SetInfo(const protocol::ShopItem& item, bool championBlack) {
  isChampionBlack = championBlack;
  m_itemId = item.itemId;
  m_serdId = item.id;
  m_itemNum = item.num;
  m_itemCrystalNum = item.price;
  m_disItemCrystalNum = item.discountPrice;
  // True here means the goods are already bought, so OnClick will refuse them.
  if (riskershop::FillGoodsCell(gameObject(), item, "PriceLabel", "DisPriceLabel")) isBuyItem = true;
  // Pay type 1 is priced in gold; every other value gets the crystal icon. The normal and the
  // discount price share one currency.
  const char* icon = item.payType == 1 ? "common_icon_gold" : "common_icon_crystal";
  SetIcon(gameObject(), "IconType", icon);
  SetIcon(gameObject(), "DisIconType", icon);
}

void QVMysticalItem::OnClick() {
  if (isBuyItem) {
    QVPopupWindow::ShowPopupWindow(uikit::Localization::Get("BUY_OVER"));
    return;
  }
  // The confirmation holds a handle instead of a bare pointer, so if the cell has gone by the time
  // the player agrees, nothing is sent.
  engine::Handle<QVMysticalItem> self(this);
  riskershop::AskBuy([self] {
    if (self) self->ConfirmBuyItem();
  });
  // The buy completion handler receives no item, so this handle is how BuyItemListen finds the
  // cell.
  m_selectItem = this;
}

void QVMysticalItem::ConfirmBuyItem() {
  // Bought by the shop entry id, not the item id.
  if (isChampionBlack) {
    protocol::ChampionShopBuyItemCS req;
    req.id = m_serdId;
    HttpMgr::HttpCmdRequest(Id(ProtocolId::E_CHAMPION_BLACK_BUY_ITEM_1226), req, true);
  } else {
    protocol::BlackShopBuyItemCS req;
    req.id = m_serdId;
    HttpMgr::HttpCmdRequest(Id(ProtocolId::E_MYSTICAL_SHOP_BUY_MSG_1223), req, true);
  }
}

void QVMysticalItem::MarkBought() {
  riskershop::MarkGoodsBought(gameObject());
  isBuyItem = true;
}

// ---- the window ----

QVMysticalShopPanel* QVMysticalShopPanel::m_self = nullptr;

// The record holds the seconds left at the moment it was stored, so the time since then is
// subtracted. With 600 stored at 100 and a clock of 250, 450 remain; past the end the result stays
// at 0.
float QVMysticalShopPanel::MarketLeftTime() {
  const QVMysticalShopData* data = QVMysticalShopData::GetInstance();
  return std::max(0.0f, static_cast<float>(data->m_mysticalRemainTime) - (Now() - data->m_lastMysticalTime));
}

QVMysticalShopPanel* QVMysticalShopPanel::Create() {
  QVMysticalShopPanel* wnd = nullptr;
  engine::GameObject* go =
      riskershop::OpenStackWindow(kAsset, int(QVWindowID::E_WINDOW_ID_MYSTICALSHOP), [&](engine::GameObject* o) {
        // Reuses the component if the window object already carries one, so there are never two
        // panels on it through this path.
        wnd = o->GetComponent<QVMysticalShopPanel>();
        if (!wnd) wnd = o->AddComponent<QVMysticalShopPanel>();
      });
  if (!go) return nullptr;
  go->transform().localPosition = {0, -45, 0};
  return wnd;
}

void QVMysticalShopPanel::Awake() {
  m_self = this;
  engine::GameObject* r = gameObject();
  m_closeBtn = qvui::At(r, "CloseBtn");
  LbTitle = qvui::LabelAt(r, "LbTitle");
  m_remainCloseTimeLabel = qvui::LabelAt(r, "RemainCloseTimeLabel");
  m_whiteBackground = qvui::At(r, "WhiteBackground");
}

void QVMysticalShopPanel::OnEnable() {
  // Resumes the countdown when the window is shown again. On the first showing leftTime is still 0
  // and Start begins it instead; in a champion area it stays 0, so no countdown runs.
  if (leftTime > 0) StartCoroutine(kCountDown, CloseRemainTime());
  // The champion list has the same layout as the mystical one.
  for (ProtocolId list : {ProtocolId::E_MYSTICAL_SHOP_ITEMS_MSG_1222, ProtocolId::E_CHAMPION_BLACK_GET_INFO_1225})
    m_replies.On<protocol::BlackShopSC>(list, [this](const protocol::BlackShopSC& msg) { SetShopInfo(msg.itmes); });
  // After a purchase the page empties; the server's next list shows the goods again.
  for (ProtocolId buy : {ProtocolId::E_MYSTICAL_SHOP_BUY_MSG_1223, ProtocolId::E_CHAMPION_BLACK_BUY_ITEM_1226})
    m_replies.OnDone(buy, [this] {
      CleanData();
      BuyItemListen();
    });
  m_replies.Listen(this);
}

void QVMysticalShopPanel::OnDisable() {
  m_replies.Stop();
}

void QVMysticalShopPanel::OnDestroy() {
  // Clears the pointer only if it is still this panel, so a newer one that has registered itself
  // is kept.
  if (m_self == this) m_self = nullptr;
}

void QVMysticalShopPanel::Start() {
  qvui::OnClick(m_closeBtn.Get(), [this](engine::GameObject*) { CloseListen(); });
  const LocalDataProto::QVLocalVXAreaInfo* areaInfo = QVSceneDataMgr::SharedInstance()->GetCurrentAreaInfo();
  // Without area info the type is 0 and the ordinary market is opened.
  m_areaType = areaInfo ? areaInfo->m_areaType : 0;
  if (areaInfo && areaInfo->m_areaType == kChampionAreaType) {
    if (m_remainCloseTimeLabel) m_remainCloseTimeLabel->set_text(qvui::T("CHAMPION_MYSTICAL_TIP"));
    if (LbTitle) LbTitle->set_text(qvui::T("CHAMPION_MYSTICAL_TITLE"));
    isChampionBlack = true;
  } else {
    // The shared record holds the time also when no city screen counts it.
    m_remainCloseTime = static_cast<int32_t>(MarketLeftTime());
    isChampionBlack = false;
    // CloseRemainTime measures elapsed time from m_lastTime, so this and m_remainCloseTime must be
    // set together before it starts.
    m_lastTime = Now();
    StartCoroutine(kCountDown, CloseRemainTime());
  }
  if (isChampionBlack)
    HttpMgr::HttpCmdRequest(Id(ProtocolId::E_CHAMPION_BLACK_GET_INFO_1225), protocol::GetChampionShopCS{}, true);
  else
    HttpMgr::HttpCmdRequest(Id(ProtocolId::E_MYSTICAL_SHOP_ITEMS_MSG_1222), protocol::GetBlackShopCS{}, true);
  m_pages.Bind(gameObject());
}

// Recomputes the time left from the clock on each pass instead of counting down, so late wake-ups
// do not add up. With 3725 seconds and 0.5 elapsed, 3724.5 remain: the label gets 1, 2 and 4, and
// the wait is 0.51 seconds.
engine::Routine QVMysticalShopPanel::CloseRemainTime() {
  if (LbTitle) LbTitle->set_text(qvui::T("MYSTICAL_SHOP"));
  leftTime = 0;
  co_await engine::NextFrame();
  for (;;) {
    const float elapsed = Now() - m_lastTime;
    if (elapsed >= static_cast<float>(m_remainCloseTime)) break;
    leftTime = static_cast<float>(m_remainCloseTime) - elapsed;
    const int32_t whole = static_cast<int32_t>(leftTime);
    if (m_remainCloseTimeLabel)
      m_remainCloseTimeLabel->set_text(
          uikit::Localization::Format("MYSTICALL_REMAIN_NUM_TIME", whole / 3600, whole / 60 % 60, whole % 60));
    // The text changes with the whole second: wake just past it.
    co_await engine::WaitForSecondsRealtime(leftTime - static_cast<float>(whole) + 0.01f);
  }
  m_lastTime = Now();
  // Zeroing the shared record makes MarketLeftTime return 0 from now on.
  QVMysticalShopData::GetInstance()->m_mysticalRemainTime = 0;
  QVScreens::Get().HideMysticalShopButton();
  QVUIWindowMgr::CloseWindow(QVWindowID::E_WINDOW_ID_MYSTICALSHOP);
}

void QVMysticalShopPanel::CloseListen() { QVUIWindowMgr::CloseWindow(QVWindowID::E_WINDOW_ID_MYSTICALSHOP); }

void QVMysticalShopPanel::SetShopInfo(const std::vector<protocol::ShopItem>& goods) {
  // A list replaces what the page shows.
  CleanData();
  // Copied so that the cell callback does not need the panel; it decides which buy request each
  // cell will send.
  const bool champion = isChampionBlack;
  m_pages.Build(goods, QVMysticalItem::kAsset, [champion](engine::GameObject* cell, const protocol::ShopItem& item) {
    auto* c = cell->GetComponent<QVMysticalItem>();
    if (!c) c = cell->AddComponent<QVMysticalItem>();
    c->SetInfo(item, champion);
  });
  if (m_whiteBackground && !m_pages.m_whiteList.empty()) {
    if (auto* s = m_whiteBackground->GetComponent<uikit::UISprite>())
      s->width = 50 * static_cast<int>(m_pages.m_whiteList.size());
    m_whiteBackground->SetActive(true);
  }
}

void QVMysticalShopPanel::BuyItemListen() {
  if (QVMysticalItem::m_selectItem) QVMysticalItem::m_selectItem->MarkBought();
}

// ---- the entry widget ----

QVMysticalEnterWindow* QVMysticalEnterWindow::Create(engine::GameObject* parent) {
  // Returns nullptr if the asset cannot be instantiated; otherwise the component is taken from the
  // asset or added.
  engine::GameObject* go = qvui::InstantiateAsset(kAsset, "QVMysticalEnterWindow", parent);
  if (!go) return nullptr;
  go->transform().localPosition = {0, 0, -200};
  go->transform().localScale = engine::Vector3::one();
  go->SetActive(true);
  auto* w = go->GetComponent<QVMysticalEnterWindow>();
  return w ? w : go->AddComponent<QVMysticalEnterWindow>();
}

void QVMysticalEnterWindow::Start() {
  m_enterMysticalBtn = qvui::At(gameObject(), "EnterMysticalBtn");
  qvui::OnClick(m_enterMysticalBtn.Get(), [this](engine::GameObject*) { OpenMySticalListen(); });
}

void QVMysticalEnterWindow::OpenMySticalListen() { QVMysticalShopPanel::Create(); }
