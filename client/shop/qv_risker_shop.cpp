/*
 * Holds the adventurer shop window together with the table, price rules, cell filling and paging
 * that other shop pages share. Opening the window puts a controller on each tab's panel; the
 * adventurer panel then requests its list and turns the reply into rows. A tap on a goods slot
 * climbs to the nearest cell, which leaves its id and cost with the window and itself in a static
 * handle before asking for confirmation. Confirming sends the purchase from those fields, and the
 * reply marks the remembered cell as sold out. The order matters: listeners come before requests,
 * and pages are cleaned before they are built again.
 */
#include "client/shop/qv_risker_shop.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "client/config/qv_config_load.h"
#include "client/config/qv_vip_local_data_mgr.h"
#include "client/core/qv_macro.h"
#include "client/core/qv_sound_mgr.h"
#include "client/items/qv_item_data_mgr.h"
#include "client/items_ui/qv_dynamic_chest_view_window.h"
#include "client/net/http_mgr.h"
#include "client/net/protocol_id.h"
#include "client/player/qv_player.h"
#include "client/protocol/codec.h"
#include "client/shop/qv_honor_shop.h"
#include "client/shop/qv_real_pvp_shop.h"
#include "client/ui/qv_widget_paths.h"
#include "client/shop/qv_vip_shop_window.h"
#include "client/shop/qv_zodiac_shop.h"
#include "client/ui/qv_overlay.h"
#include "client/ui/qv_popup_window.h"
#include "client/ui/qv_query_window.h"
#include "client/ui/qv_ui_data_mgr.h"
#include "client/ui/qv_ui_system.h"
#include "client/ui/qv_window_asset.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "platform/events/messenger.h"
#include "platform/uikit/localization.h"
#include "platform/uikit/touch.h"

using QVNetworkProtocol::HttpMgr;
using QVNetworkProtocol::ProtocolId;
using QVNetworkProtocol::QVProtocol;

namespace {

constexpr int32_t kServerChestType = 1200;
constexpr const char* kGoldIcon = "common_icon_gold";
constexpr const char* kCrystalIcon = "common_icon_crystal";

int32_t Id(ProtocolId id) { return static_cast<int32_t>(id); }

// Pay type 1 shows gold; every other value, unexpected ones included, shows crystal.
const char* PayIcon(int32_t payType) { return payType == 1 ? kGoldIcon : kCrystalIcon; }

void SetSprite(engine::GameObject* root, std::string_view path, const std::string& name) {
  engine::GameObject* go = qvui::At(root, path);
  if (auto* s = go ? go->GetComponent<uikit::UISprite>() : nullptr) s->set_spriteName(name);
}

// An item without a name gives an empty text rather than a null pointer for the labels.
std::string ItemName(int32_t itemId) {
  const std::string* name = QVItemDataMgr::GetItemName(itemId);
  return name ? *name : std::string();
}

}  // namespace

// ---- the table ----

QVRiskerShopDataMgr* QVRiskerShopDataMgr::SharedInstance() {
  // Built on the first call and kept until the program ends, so the pointer can be held.
  static QVRiskerShopDataMgr mgr;
  return &mgr;
}

void QVRiskerShopDataMgr::InstallLoader(QVInstallRecord& record) {
  QVConfigLoad::SetLoader(record, 6, [] { SharedInstance()->LoadRiskerShopData(); });
}

void QVRiskerShopDataMgr::LoadRiskerShopData() {
  // Read into a new list first: a failing file keeps the rows of the last pass.
  SetRows(QVTextTable::ReadList<QVLocalRiskerShopInfo>());
}

void QVRiskerShopDataMgr::PrepUpdateLoadData() {
  m_localRiskerShopList.clear();
  m_riskerDic.clear();
  LoadRiskerShopData();
}

void QVRiskerShopDataMgr::SetRows(std::vector<QVLocalRiskerShopInfo> rows) {
  m_localRiskerShopList = std::move(rows);
  BuildRefreshMap();
}

// Turns the running totals of the rows into one entry per refresh. With level 1 at count 3 and
// level 2 at count 5, refreshes 1 to 3 map to level 1 and refreshes 4 and 5 to level 2. The rows
// must therefore be in rising order of count; one that does not rise above its predecessor adds no
// entry.
void QVRiskerShopDataMgr::BuildRefreshMap() {
  m_riskerDic.clear();
  int32_t k = 1, previous = 0;
  for (const QVLocalRiskerShopInfo& row : m_localRiskerShopList) {
    // Widened before subtracting, so two extreme 32-bit counts cannot overflow.
    const int64_t n = int64_t{row.m_refreshCount} - previous;
    // A table is small; a count far beyond any refresh ordinal is a corrupt row.
    if (n >= 1 && n <= 100000)
      for (int64_t i = 0; i < n; ++i) m_riskerDic[k++] = row.m_shopLv;
    else if (n > 100000)
      engine::Debug::LogError(fmt::format("riskerShop: level {} refresh count {} skipped", row.m_shopLv,
                                          row.m_refreshCount));
    previous = row.m_refreshCount;
  }
}

// The first row with the level wins. A result of 0 can mean an unknown level as well as a row that
// holds 0.
int32_t QVRiskerShopDataMgr::GetLocalRefreshCount(int32_t shopLv) const {
  for (const auto& row : m_localRiskerShopList)
    if (row.m_shopLv == shopLv) return row.m_refreshCount;
  return 0;
}

int32_t QVRiskerShopDataMgr::GetExtendCrystalCount(int32_t shopLv) const {
  for (const auto& row : m_localRiskerShopList)
    if (row.m_shopLv == shopLv) return row.m_expendCrystalCount;
  return 0;
}

// Ordinals start at 1. One below that or past the last row's total has no entry and gives 0.
int32_t QVRiskerShopDataMgr::ShopLevelAtRefresh(int32_t k) const {
  auto it = m_riskerDic.find(k);
  return it == m_riskerDic.end() ? 0 : it->second;
}

// ---- shared rules ----

namespace riskershop {

// Fractions are cut off, not rounded: 3725.9 seconds gives 1 hour, 2 minutes and 5 seconds, shown
// as "01:02:05". Hours do not wrap into days, so 100 hours shows as "100:00:00".
std::string TimeLabel(float seconds) {
  const int h = static_cast<int>(seconds / 3600.0f);
  const int m = static_cast<int>(std::fmod(seconds / 60.0f, 60.0f));
  const int s = static_cast<int>(std::fmod(seconds, 60.0f));
  return fmt::format("{:02}:{:02}:{:02}", h, m, s);
}

// Picks one of three outcomes from what is left of the VIP allowance. With 5 allowed and 2 used, 3
// are left and the price of the third refresh is offered. With none left, a player up to VIP 14 is
// pointed to the next level. Otherwise the offer keeps its default kind. The remaining count is
// written in all cases and can be negative if more were used than allowed.
RefreshOffer DecideRefresh(int32_t vipLv, int32_t used, int32_t vipKind, int32_t priceKind, int32_t* remaining) {
  QVVipLocalDataMgr* vip = QVVipLocalDataMgr::GetInstance();
  const int32_t r = vip->RefreshNum(vip->VipPrivilegeId(vipLv), vipKind) - used;
  if (remaining) *remaining = r;
  RefreshOffer offer;
  if (r >= 1) {
    // The price belongs to the refresh about to be made, hence one more than the number used.
    offer.price = vip->VipExpendPrice(used + 1, priceKind);
    // A negative price stands for a missing price row. Returning before the kind is set keeps such
    // a refresh from being marked as paid.
    if (offer.price < 0) {
      engine::Debug::LogError(fmt::format("refresh {} of kind {} has no price; not offered", used + 1, priceKind));
      return offer;
    }
    offer.kind = RefreshOffer::kPaid;
  } else if (r == 0 && vipLv <= 14) {
    // VIP 14 is the last level that gets this offer, naming 15; from 15 on there is no higher
    // level to propose.
    offer.kind = RefreshOffer::kVipJump;
    offer.nextVip = vipLv + 1;
  }
  return offer;
}

void OfferRefresh(const RefreshOffer& offer, const std::string& titleKey, const std::string& priceTextKey,
                  std::function<void()> refresh, std::function<void()> jump) {
  using uikit::Localization;
  // An offer that is neither paid nor a VIP jump opens no dialog. Just one branch runs, so each
  // callback is moved at most once.
  if (offer.kind == RefreshOffer::kPaid)
    QVQueryWindow::ShowQueryWindow(Localization::Get(titleKey), Localization::Format(priceTextKey, offer.price),
                                   Localization::Get("YES"), Localization::Get("NO"), std::move(refresh), nullptr);
  else if (offer.kind == RefreshOffer::kVipJump)
    QVQueryWindow::ShowQueryWindow(Localization::Get(titleKey), Localization::Format("PLEASE_PAY_VIP", offer.nextVip),
                                   Localization::Get("YES"), Localization::Get("NO"), std::move(jump), nullptr);
}

void BuyVipJumpShop() {
  // The flag is set before ShowUI so that it already holds while the shop opens.
  QVUISystem::Instance()->m_isTopDiamond = true;
  QVUISystem::Instance()->ShowUI("QVShop");
}

// Callers store the chosen id and cell after this call, so they rely on the confirmation coming
// later, from the player's answer. The callback should hold handles, since its window may close
// first.
void AskBuy(std::function<void()> confirm) {
  using uikit::Localization;
  QVQueryWindow::ShowQueryWindow(Localization::Get("BUY_ITEM"), Localization::Format("ASK_YES_NO_BUY"),
                                 Localization::Get("YES"), Localization::Get("NO"), std::move(confirm), nullptr, false);
}

// Fills the parts common to the goods cells and reports whether the item is sold out, so that the
// caller can keep its own flag. The label names are parameters because the cell layouts place
// price and discount differently.
bool FillGoodsCell(engine::GameObject* r, const protocol::ShopItem& item, std::string_view priceLabel,
                   std::string_view discountLabel) {
  const bool soldOut = item.num == 0;
  // The sold-out mark is switched on but not off here, so this expects a freshly made cell.
  if (soldOut) qvui::Show(r, "SellNull", true);
  qvui::SetText(r, priceLabel, std::to_string(item.price));
  qvui::SetText(r, discountLabel, std::to_string(item.discountPrice));
  qvui::SetText(r, "AmountLabel", std::to_string(item.num));
  if (auto* slot = r->GetComponentInChildren<QVRiskerItemSlot>(true)) {
    auto msg = std::make_shared<protocol::ItemMsg>();
    msg->itemId = item.itemId;
    msg->itemCount = item.num;
    slot->Create(msg);
  }
  qvui::SetText(r, "NameLabel", ItemName(item.itemId));
  return soldOut;
}

// Brings the cell to its sold-out look without a new list. Both the cell's label and the slot's
// own amount have to go to 0, or they would disagree.
void MarkGoodsBought(engine::GameObject* r) {
  qvui::Show(r, "SellNull", true);
  qvui::SetText(r, "AmountLabel", "0");
  if (auto* slot = r->GetComponentInChildren<QVRiskerItemSlot>(true)) slot->UpdateSlotItemAmount(0);
}

// Returns the window object, or null when the asset cannot be made or the stack refuses it. The
// component is added before the stack sees the object, so a refused window has already run the
// callback.
engine::GameObject* OpenStackWindow(const char* asset, int id, const std::function<void(engine::GameObject*)>& addComponent) {
  qvui::RegisterLayoutKinds();
  engine::GameObject* go = qvui::InstantiateAsset(asset, "riskershop");
  if (!go) return nullptr;
  addComponent(go);
  if (!QVUIWindowMgr::CreateWindow(id, go)) {
    // Destroying the object also destroys the components added to it, so a pointer taken in the
    // callback must not be used after a null result.
    engine::DestroyImmediate(go);
    return nullptr;
  }
  return go;
}

}  // namespace riskershop

// ---- the goods slot ----

int32_t QVRiskerItemSlot::ItemId() const {
  // The id in the server's item message takes precedence over the locally stored one; an empty
  // slot gives 0.
  if (!m_itemData) return 0;
  if (m_itemData->m_pbItem) return m_itemData->m_pbItem->itemId;
  return m_itemData->m_id;
}

void QVRiskerItemSlot::ClickHandler() {
  // An empty slot or an item without local data is not treated as a chest; its tap goes on to the
  // cell.
  const int32_t itemId = ItemId();
  const LocalDataProto::QVLocalItemInfo* info = itemId ? QVItemDataMgr::GetLocalItemInfo(itemId) : nullptr;
  if (info && info->m_type == kServerChestType) {
    // The chest's contents, with a buy button that comes back to this cell.
    QVUIDataMgr::Instance()->isShopBuyBox() = true;
    QVDynamicChestViewWindow::Create(itemId, QVDynamicChestViewWindow::E_TYPE_BUY, this);
    return;
  }
  RouteToCell();
}

void QVRiskerItemSlot::RouteToCell() {
  // The search starts at the parent and stops at the first object that has a goods cell. Reaching
  // the top without one drops the tap.
  for (engine::GameObject* go = gameObject()->parent(); go; go = go->parent()) {
    QVShopGoodsCell* best = nullptr;
    for (QVShopGoodsCell* cell : go->GetComponents<QVShopGoodsCell>())
      if (!best || cell->CellRank() < best->CellRank()) best = cell;
    if (best) {
      best->OnClick();
      return;
    }
  }
}

// ---- paged goods ----

void QVShopPages::Bind(engine::GameObject* root) {
  // Has to run before Build, which does nothing without the page grid. A missing dot template or
  // dot grid costs just the dots, since Build checks for them separately.
  engine::GameObject* pages = qvui::At(root, "ScrollView/Pages");
  m_itemNode = pages ? pages->GetComponent<uikit::UIGrid>() : nullptr;
  m_whitePage = qvui::At(root, "WhitePage");
  engine::GameObject* dots = qvui::At(root, "WhitePoint");
  m_whitePointNode = dots ? dots->GetComponent<uikit::UIGrid>() : nullptr;
  if (!m_itemNode || !m_whitePage || !m_whitePointNode)
    engine::Debug::LogError("shop pages: the page node, the dot template or the dot grid is missing");
  WhiteMaker(pages);
}

void QVShopPages::WhiteMaker(engine::GameObject* pages) {
  // Each call adds another handler, so binding twice would run Maker twice per centring. The
  // handler keeps this object's address, so the object must stay in place while the page node
  // lives.
  if (auto* centre = pages ? pages->GetComponent<uikit::UICenterOnChild>() : nullptr)
    centre->onCenter.Add([this](engine::GameObject* page) { Maker(page); });
}

void QVShopPages::Build(const std::vector<protocol::ShopItem>& goods, const std::string& cellAsset,
                        const std::function<void(engine::GameObject*, const protocol::ShopItem&)>& fill,
                        int32_t dotsFrom) {
  // Nodes are appended to the lists, so the caller has to run CleanData first or the old pages
  // remain beside the new ones.
  if (!m_itemNode) return;
  engine::GameObject* pageAsset = engine::Resources::Load("ArenaShop/Pages");
  engine::GameObject* cell = engine::Resources::Load(cellAsset);
  // Both assets are checked before the first page is made, so a missing one leaves no half-built
  // pages.
  if (!pageAsset || !cell) {
    engine::Debug::LogError("shop pages: missing asset \"ArenaShop/Pages\" or \"" + cellAsset + "\"");
    return;
  }
  // A last page partly filled rather than goods left out.
  count = static_cast<int32_t>((goods.size() + 7) / 8);
  std::vector<engine::GameObject*> pages;
  for (int32_t p = 0; p < count; ++p) {
    engine::GameObject* page = QVUISystem::InstantiateObject(pageAsset, m_itemNode->gameObject());
    page->transform().localPosition = {0, 0, 0};
    page->transform().localScale = {1, 1, 1};
    // The name is the page's index as text; Maker compares it with the dot's index to find the one
    // to light.
    page->set_name(std::to_string(p));
    if (auto* grid = page->GetComponent<uikit::UIGrid>()) {
      grid->cellWidth = 220;
      grid->cellHeight = 230;
    }
    m_itemNode->Reposition();
    m_pagesNodeList.emplace_back(page);
    pages.push_back(page);
  }
  for (size_t i = 0; i < goods.size(); ++i) {
    // Eight goods to a page: with 17 goods there are 3 pages, items 0 to 7 go to page 0 and item
    // 16 goes alone to page 2.
    engine::GameObject* page = pages[i / 8];
    engine::GameObject* c = QVUISystem::InstantiateObject(cell, page);
    c->transform().localPosition = {0, 0, 0};
    c->transform().localScale = {1, 1, 1};
    m_itemList.emplace_back(c);
    if (auto* grid = page->GetComponent<uikit::UIGrid>()) grid->Reposition();
    fill(c, goods[i]);
  }
  // Dots appear once there are at least dotsFrom pages. The lower limit of 1 keeps an empty list
  // from passing when dotsFrom is 0 or less.
  if (count >= std::max(dotsFrom, 1) && m_whitePage && m_whitePointNode) {
    for (int32_t p = 0; p < count; ++p) {
      engine::GameObject* dot = QVUISystem::InstantiateObject(m_whitePage.Get(), m_whitePointNode->gameObject());
      dot->transform().localPosition = {0, 0, 0};
      dot->transform().localScale = {1, 1, 1};
      m_whitePointNode->Reposition();
      m_whiteList.emplace_back(dot);
      dot->SetActive(true);
      // The first page is the one in view after a build, so its dot starts lit.
      SetSprite(dot, "", p == 0 ? "risker_white_bg1" : "risker_white_bg2");
    }
  }
}

void QVShopPages::Maker(engine::GameObject* centred) {
  if (!centred) return;
  // Dots were added in page order, so a centred page named "2" lights the third dot and dims the
  // others. Without dots the loop has nothing to do.
  for (size_t i = 0; i < m_whiteList.size(); ++i)
    if (m_whiteList[i])
      SetSprite(m_whiteList[i].Get(), "", centred->name() == std::to_string(i) ? "risker_white_bg1" : "risker_white_bg2");
}

void QVShopPages::CleanData() {
  // Removal is immediate because a list reply clears and rebuilds in one go; nodes still waiting
  // for removal would take up places in the grids.
  for (auto* list : {&m_itemList, &m_whiteList, &m_pagesNodeList}) {
    for (auto& h : *list)
      if (h) engine::DestroyImmediate(h.Get());
    list->clear();
  }
  // The grid's parent is the scrolling panel. Its position and clip offset move together while
  // scrolling, so both are reset; otherwise the new pages would appear shifted or cut off.
  engine::GameObject* panel = m_itemNode ? m_itemNode->gameObject()->parent() : nullptr;
  if (panel) {
    panel->transform().localPosition = scrollHome;
    if (auto* p = panel->GetComponent<uikit::UIPanel>()) p->clipOffset = {0, 0};
  }
}

// ---- adventurer cells and rows ----

engine::Handle<engine::GameObject> QVRiskerShopItem::m_staCurrSelectedItem;

void QVRiskerShopItem::SetInfo(const protocol::ShopItem& item) {
  m_itemId = item.itemId;
  // The purchase request carries this id, while m_itemId names the kind of goods; the two are not
  // interchangeable.
  m_serdId = item.id;
  m_itemNum = item.num;
  m_itemGold = item.price;
  m_discountItemGold = item.discountPrice;
  engine::GameObject* r = gameObject();
  // The price shows on the discount label and the discount on the price label.
  if (riskershop::FillGoodsCell(r, item, "DiscountPriceLabel", "PriceLabel")) m_isSellNull = true;
  SetSprite(r, "IconType", PayIcon(item.payType));
  SetSprite(r, "DiscountSprite", PayIcon(item.payType));
}

void QVRiskerShopItem::OnClick() {
  QVRiskerShopWindow* wnd = QVRiskerShopWindow::GetInstance();
  // The cost goes to the window because ConfirmItemListen checks the player's gold against it
  // after the dialog.
  if (wnd) wnd->m_costGoldNum = m_discountItemGold;
  if (m_isSellNull) {
    QVPopupWindow::ShowPopupWindow(uikit::Localization::Get("BUY_OVER"));
    return;
  }
  if (m_itemType != E_TYPE_OPEN || !wnd) return;
  // A handle instead of the plain pointer: the window can be closed while the question is still
  // open, and the answer is then ignored.
  engine::Handle<QVRiskerShopWindow> target(wnd);
  riskershop::AskBuy([target] {
    if (target) target->ConfirmItemListen();
  });
  // The id is what the confirmed purchase sends, and the static handle is how its reply finds the
  // cell to mark.
  wnd->m_buyItemId = m_serdId;
  m_staCurrSelectedItem = gameObject();
}

void QVRiskerShopItem::MarkBought() {
  riskershop::MarkGoodsBought(gameObject());
  m_isSellNull = true;
}

void QVRiskerShopItem::OnDestroy() {
  // Clears the choice only if it is this cell, so removing another one leaves the pending
  // purchase's target intact.
  if (m_staCurrSelectedItem.Get() == gameObject()) m_staCurrSelectedItem = nullptr;
}

void QVRiskerItem::Awake() {
  // InvokeRepeating and CancelInvoke find these methods by name, so the texts here and there must
  // match.
  BindMethod("AutoReduct", &QVRiskerItem::AutoReduct);
  BindMethod("AutoPlus", &QVRiskerItem::AutoPlus);
  if (engine::GameObject* item = qvui::At(gameObject(), "Item"))
    if (!item->GetComponent<QVRiskerItemSlot>()) item->AddComponent<QVRiskerItemSlot>();
}

void QVRiskerItem::Start() {
  engine::GameObject* r = gameObject();
  // The stepper buttons listen for press and release rather than clicks, because holding one down
  // repeats the step.
  if (auto* l = uikit::UIEventListener::Get(qvui::At(r, "ReductBtn")))
    l->onPress = [this](engine::GameObject*, bool down) { ReductPress(down); };
  if (auto* l = uikit::UIEventListener::Get(qvui::At(r, "PlusBtn")))
    l->onPress = [this](engine::GameObject*, bool down) { PlusPress(down); };
  qvui::OnClick(qvui::At(r, "BuyBtn"), [this](engine::GameObject*) { BuyBtnClick(); });
  ShowNum();
}

void QVRiskerItem::Init(const protocol::ShopItem* item) {
  // Without data the row keeps m_hasData false, which blocks buying and leaves the total price
  // unwritten.
  if (!item) return;
  // Copied, because the pointer leads into the reply message and the row needs the price and id
  // long after it.
  m_data = *item;
  m_hasData = true;
  engine::GameObject* r = gameObject();
  // The goods' picture, without an amount: the row's stepper counts the pieces.
  if (auto* slot = r->GetComponentInChildren<QVRiskerItemSlot>(true)) {
    slot->Create(item->itemId);
    slot->HideAmountLabel(true);
  }
  qvui::SetText(r, "LbName", ItemName(item->itemId));
  qvui::SetText(r, "LbTotalPrice", std::to_string(item->price));
  SetSprite(r, "SpIcon", PayIcon(item->payType));
}

void QVRiskerItem::ShowNum() {
  qvui::SetText(gameObject(), "LbNum", std::to_string(m_curNum));
  // Multiplied in 64 bits: a price of 50,000,000 times 99 is 4,950,000,000, beyond the 32-bit
  // range.
  if (m_hasData)
    qvui::SetText(gameObject(), "LbTotalPrice", std::to_string(int64_t{m_data.price} * m_curNum));
}

void QVRiskerItem::BuyBtnClick() {
  if (!m_hasData) return;
  protocol::BuyItemCS req;
  req.id = m_data.id;
  req.num = m_curNum;
  HttpMgr::HttpCmdRequest(Id(ProtocolId::E_BUY_RISKER_ITEM_MSG_1122), req, true);
}

void QVRiskerItem::AutoReduct() {
  // The lower limit is checked on every step because the repeat calls this directly. From 2 the
  // count goes to 1, and at 1 it stays.
  if (m_curNum < 2) return;
  --m_curNum;
  ShowNum();
}

void QVRiskerItem::AutoPlus() {
  // The upper limit is 99: from 98 one more step is taken, and at 99 the call returns.
  if (m_curNum > 98) return;
  ++m_curNum;
  ShowNum();
}

// A press takes one step at once, then after a second repeats 20 times a second until release.
// Reaching the limit does not stop the repeat; the further calls change nothing.
void QVRiskerItem::ReductPress(bool pressed) {
  if (!pressed) {
    CancelInvoke("AutoReduct");
    return;
  }
  if (m_curNum < 2) return;
  AutoReduct();
  InvokeRepeating("AutoReduct", 1.0f, 0.05f);
}

// Mirrors ReductPress. Held from a count of 1, it shows 2 at once and reaches 99 after roughly six
// seconds.
void QVRiskerItem::PlusPress(bool pressed) {
  if (!pressed) {
    CancelInvoke("AutoPlus");
    return;
  }
  if (m_curNum > 98) return;
  AutoPlus();
  InvokeRepeating("AutoPlus", 1.0f, 0.05f);
}

// ---- the adventurer page ----

void QVRiskerShopPanel::Awake() {
  engine::GameObject* r = gameObject();
  ItemModel = qvui::At(r, "ItemModel");
  engine::GameObject* grid = qvui::At(r, "ItemGrid");
  ItemGrid = grid ? grid->GetComponent<uikit::UIGrid>() : nullptr;
  if (!ItemModel || !ItemGrid) engine::Debug::LogError("QVRiskerShopPanel: no row template or grid");
  // Listening starts in Awake and the request goes out in Start, so the reply cannot come before
  // its entry. It lasts until OnDestroy, so a panel hidden by a tab change still takes a new list.
  m_replies
      .On<protocol::AdventurerShopSC>(ProtocolId::E_RISKER_SHOP_MSG_1121,
                                      [this](const protocol::AdventurerShopSC& msg) { Init(msg); })
      .Listen(this);
}

void QVRiskerShopPanel::Start() {
  // Start runs once per component, so returning to this tab does not request the list again.
  HttpMgr::HttpCmdRequest(Id(ProtocolId::E_RISKER_SHOP_MSG_1121), protocol::AdventurerShopCS{}, true);
}

void QVRiskerShopPanel::OnDestroy() { m_replies.Stop(); }

void QVRiskerShopPanel::Init(const protocol::AdventurerShopSC& msg) {
  if (!ItemGrid || !ItemModel) return;
  // At once, so the new rows are all the grid lays out.
  std::vector<engine::GameObject*> old(ItemGrid->gameObject()->children().begin(),
                                       ItemGrid->gameObject()->children().end());
  for (engine::GameObject* go : old) engine::DestroyImmediate(go);
  for (size_t i = 0; i < msg.itmes.size(); ++i) {
    engine::GameObject* row = QVUISystem::InstantiateObject(ItemModel.Get(), ItemGrid->gameObject());
    // Switched on before the row component is added, so that its Awake can put the goods slot in
    // place before Init looks for it.
    row->SetActive(true);
    row->set_name("item" + std::to_string(i));
    auto* item = row->GetComponent<QVRiskerItem>();
    if (!item) item = row->AddComponent<QVRiskerItem>();
    item->Init(&msg.itmes[i]);
  }
  ItemGrid->Reposition();
}

// ---- the window ----

QVRiskerShopWindow* QVRiskerShopWindow::m_self = nullptr;

QVRiskerShopWindow* QVRiskerShopWindow::Open(Page page) {
  QVRiskerShopWindow* wnd = nullptr;
  engine::GameObject* go = riskershop::OpenStackWindow(kAsset, int(QVWindowID::E_WINDOW_ID_RISKERSHOP),
                                                       [&](engine::GameObject* o) {
                                                         // Adding the component runs its Awake, which looks
                                                         // up the panels and toggles that ShowPage needs
                                                         // later.
                                                         o->transform().localPosition = {0, -45, 0};
                                                         wnd = o->AddComponent<QVRiskerShopWindow>();
                                                       });
  // On failure the component was destroyed with its object, so wnd is not touched and null is
  // returned.
  if (!go) return nullptr;
  // Set again after CreateWindow, so this offset holds whatever placing the stack has done.
  go->transform().localPosition = {0, -45, 0};
  if (page != Page::kRisker) wnd->ShowPage(page);
  return wnd;
}

QVRiskerShopWindow* QVRiskerShopWindow::Create() { return Open(Page::kRisker); }
QVRiskerShopWindow* QVRiskerShopWindow::CreateArenaShop() { return Open(Page::kArena); }
QVRiskerShopWindow* QVRiskerShopWindow::CreateLmShop() { return Open(Page::kRealPvp); }
QVRiskerShopWindow* QVRiskerShopWindow::CreateFsShop() { return Open(Page::kTwelveStart); }

void QVRiskerShopWindow::ShowPage(Page page) {
  // Any page other than the arena and real-PvP ones ends at the twelve-start panel, so this must
  // not be called with kRisker; Open leaves that page as the asset shows it.
  engine::Handle<engine::GameObject> obj = page == Page::kArena     ? m_arenaShopPanel
                                           : page == Page::kRealPvp ? m_QVRealPvpShopPanel
                                                                    : m_TwelveStartPanel;
  engine::Handle<uikit::UIToggle> toggle = page == Page::kArena     ? m_arenaToggle
                                           : page == Page::kRealPvp ? m_realPvpToggle
                                                                    : m_TwelveStartToggle;
  // The panels are switched directly here, so the right page shows even if setting the toggles
  // raises no change.
  if (obj) obj->SetActive(true);
  if (m_riskerShopPanel) m_riskerShopPanel->SetActive(false);
  if (m_riskerToggle) m_riskerToggle->Set(false, false);
  if (toggle) toggle->Set(true, false);
}

void QVRiskerShopWindow::Awake() {
  m_self = this;
  engine::GameObject* r = gameObject();
  auto toggle = [r](const char* path) {
    engine::GameObject* go = qvui::At(r, path);
    return engine::Handle<uikit::UIToggle>(go ? go->GetComponent<uikit::UIToggle>() : nullptr);
  };
  m_closeRiskerShopPanelBtn = qvui::At(r, "CloseBtn");
  m_vipEnterBtn = qvui::At(r, "VipEnterBtn");
  m_riskerShopPanel = qvui::At(r, "RiskerShopPanel");
  m_arenaShopPanel = qvui::At(r, "ArenaShopPanel");
  m_QVRealPvpShopPanel = qvui::At(r, "RealPvpShopPanel");
  m_TwelveStartPanel = qvui::At(r, "TwelveStartPanel");
  m_riskerToggle = toggle("Tabs/RiskerToggle");
  m_arenaToggle = toggle("Tabs/ArenaToggle");
  m_realPvpToggle = toggle("Tabs/RealPvpToggle");
  m_TwelveStartToggle = toggle("Tabs/TwelveStartToggle");
  // Each panel gets its controller only if it has none, so a list is not requested and handled
  // twice.
  if (m_riskerShopPanel && !m_riskerShopPanel->GetComponent<QVRiskerShopPanel>())
    m_riskerShopPanel->AddComponent<QVRiskerShopPanel>();
  if (m_arenaShopPanel && !m_arenaShopPanel->GetComponent<QVHonorShopWindow>())
    m_arenaShopPanel->AddComponent<QVHonorShopWindow>();
  if (m_QVRealPvpShopPanel && !m_QVRealPvpShopPanel->GetComponent<QVRealPvpShopPanel>())
    m_QVRealPvpShopPanel->AddComponent<QVRealPvpShopPanel>();
  if (m_TwelveStartPanel && !m_TwelveStartPanel->GetComponent<QVTwelveStartShopWindow>())
    m_TwelveStartPanel->AddComponent<QVTwelveStartShopWindow>();
  // The tabs switch pages as the asset's bindings would.
  const std::pair<engine::Handle<uikit::UIToggle>, engine::Handle<engine::GameObject>> tabs[] = {
      {m_riskerToggle, m_riskerShopPanel},
      {m_arenaToggle, m_arenaShopPanel},
      {m_realPvpToggle, m_QVRealPvpShopPanel},
      {m_TwelveStartToggle, m_TwelveStartPanel}};
  // The handles are copied into each handler because the tabs array is gone once Awake returns.
  for (const auto& [t, page] : tabs)
    if (t) t->onChange.Add([t = t, page = page] {
      // The toggle going off hides its page and the one coming on shows its own, so a tab change
      // takes two calls.
      if (page && t) page->SetActive(t->value());
    });
}

void QVRiskerShopWindow::ClosePanelSound() { QVSoundMgr::PlayUiSeByAb(UISoundEffectType::E_BUILDING_MENU_CLOSE); }

void QVRiskerShopWindow::Start() {
  qvui::OnClick(m_closeRiskerShopPanelBtn.Get(), [this](engine::GameObject*) {
    ClosePanelSound();
    CloseRiskerShopListen();
  });
  // The VIP shop opens over this window, once.
  qvui::OnClick(m_vipEnterBtn.Get(), [](engine::GameObject*) {
    if (!QVVipShopWindow::GetInstance()) QVVipShopWindow::Create();
  });
  ShowVipShopBtn();
}

void QVRiskerShopWindow::OnEnable() {
  // The list reply needs no action at window level: the panel's own reply table turns it into
  // rows. The purchase reply leads to the chosen cell.
  m_replies.OnDone(ProtocolId::E_RISKER_SHOP_MSG_1121, [] {})
      .OnDone(ProtocolId::E_BUY_RISKER_ITEM_MSG_1122, [this] { BuyItemListen(); })
      .OnDone(ProtocolId::E_UPDATE_ADVENTURE_SHOPPING_LIST_ITEM_1123, [this] { CleanData(); })
      .Listen(this);
}

void QVRiskerShopWindow::OnDisable() {
  m_replies.Stop();
}

void QVRiskerShopWindow::OnDestroy() {
  // Another window may already have taken the place, and its pointer must survive this one's
  // destruction.
  if (m_self == this) m_self = nullptr;
}

void QVRiskerShopWindow::ShowVipShopBtn() {
  QVPlayer* player = QVPlayer::sharedInstance();
  // A missing player counts like VIP 0 and hides the button.
  if (m_vipEnterBtn) m_vipEnterBtn->SetActive(player && player->GetVipLv() > 0);
}

void QVRiskerShopWindow::ExpendCrystalRefresh() {
  HttpMgr::HttpCmdRequest(Id(ProtocolId::E_UPDATE_ADVENTURE_SHOPPING_LIST_ITEM_1123),
                          protocol::RefreshAdventurerShopCS{}, true);
}

void QVRiskerShopWindow::ConfirmItemListen() {
  // Uses the cost and id that the cell's OnClick left here. Too little gold ends the purchase
  // before a request is sent.
  if (!QVItemDataMgr::IsCostGoldEnough(m_costGoldNum)) return;
  protocol::BuyItemCS req;
  req.id = m_buyItemId;
  HttpMgr::HttpCmdRequest(Id(ProtocolId::E_BUY_RISKER_ITEM_MSG_1122), req, true);
}

void QVRiskerShopWindow::BuyItemListen() {
  // The cell may be gone by the time the reply arrives; the empty handle then gives null and
  // nothing is marked.
  engine::GameObject* sel = QVRiskerShopItem::m_staCurrSelectedItem.Get();
  if (auto* cell = sel ? sel->GetComponent<QVRiskerShopItem>() : nullptr) cell->MarkBought();
}

void QVRiskerShopWindow::CleanData() {
  for (auto* list : {&m_riskerItemList, &m_whiteList, &m_pagesNodeList}) {
    for (auto& h : *list)
      if (h) engine::DestroyImmediate(h.Get());
    list->clear();
  }
}

void QVRiskerShopWindow::CloseRiskerShopListen() {
  events::Messenger::Broadcast<bool>(QVMacro::CST_SHOW_PVP_CURRENCY, false);
  QVUIWindowMgr::CloseWindow(QVWindowID::E_WINDOW_ID_RISKERSHOP);
}
