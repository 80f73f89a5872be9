/*
 * Runs the shop window: it builds the crystal, gold, VIP pack and month card pages, sends the
 * purchases and applies their replies. Init binds the buttons and reply handlers, then InitDate
 * either builds the first page or asks for the mall data, whose reply builds it. The goods and day
 * counts live in the UI system and the packs and VIP rewards in the shop store, so a reply changes
 * that shared data and then the card or page on screen. Tab changes clear the old page before
 * building the next. The VIP privilege panel lies over the hidden page and has its own paging and
 * claim flow.
 */
#include "client/shop/qv_shop_mgr.h"

#include <algorithm>

#include "client/config/qv_vip_local_data_mgr.h"
#include "client/core/qv_function_open_data_mgr.h"
#include "client/core/qv_macro.h"
#include "client/core/qv_activity_screens.h"
#include "client/core/qv_utils.h"
#include "client/items/qv_item_data_mgr.h"
#include "client/net/http_mgr.h"
#include "client/net/protocol_id.h"
#include "client/net/qv_android_sdk_mgr.h"
#include "client/net/qv_platform_data_mgr.h"
#include "client/player/qv_player.h"
#include "client/protocol/codec.h"
#include "client/ui/qv_ui_item_slot.h"
#include "platform/engine/camera.h"
#include "platform/engine/resources.h"
#include "client/shop/qv_shop_money.h"
#include "client/shop/qv_shop_data.h"
#include "client/ui/qv_widget_paths.h"
#include "client/ui/qv_popup_window.h"
#include "client/ui/qv_set_red_point.h"
#include "client/ui/qv_ui_data_mgr.h"
#include "client/ui/qv_ui_system_run.h"
#include "platform/engine/log.h"
#include "platform/events/messenger.h"
#include "platform/uikit/localization.h"
#include "platform/uikit/markup.h"
#include "platform/uikit/ui_controls.h"
#include "platform/uikit/ui_layout.h"
#include "platform/uikit/ui_widget.h"

namespace {

using QVNetworkProtocol::HttpMgr;
using QVNetworkProtocol::ProtocolId;
using QVNetworkProtocol::QVProtocol;
using qvui::T;

constexpr const char* kCard = "Windows/QVShopSubkey";
constexpr const char* kGiftCard = "Windows/QVShopSubkeyNew";
constexpr const char* kHorizontal = "Windows/QVScrollViewHorizontal";
constexpr const char* kVertical = "Windows/QVScrollViewVertical";
constexpr const char* kVipPanel = "Windows/QVShopVipTip";
constexpr const char* kVipPage = "Windows/QVShopVipSub";
constexpr const char* kItemIcon = "Windows/QVItemIcon";
// Pages are numbered 0 to 14 and page p shows level p + 1. The literals 14 and 13 in the paging
// code depend on this count.
constexpr int kVipPages = 15;

QVUISystem* UI() { return QVUISystem::Instance(); }
QVShopData* Shop() { return QVShopData::Instance(); }

int Id(ProtocolId id) { return static_cast<int>(id); }

engine::Handle<engine::GameObject> Child(engine::GameObject* root, std::string_view path) {
  return engine::Handle<engine::GameObject>(qvui::At(root, path));
}

using qvui::DestroyAll;

void SetActiveOf(const engine::Handle<engine::GameObject>& go, bool on) {
  if (go) go->SetActive(on);
}

// A page's clip range, on the scroll view that holds the page's grid.
void ClipPage(engine::GameObject* grid, uikit::ClipRegion clip) {
  // A null grid, which NewPage returns when it cannot build, passes through here without effect.
  engine::GameObject* view = grid ? grid->parent() : nullptr;
  if (auto* panel = view ? view->GetComponent<uikit::UIPanel>() : nullptr) panel->baseClipRegion = clip;
}

// The goods keys of one page, in key order.
std::vector<int> GoodsOf(int page) {
  std::vector<int> keys;
  for (const auto& [key, goods] : UI()->m_ShopShowDate)
    if (goods.displayPage == page) keys.push_back(key);
  return keys;
}

// A reward icon: the item cell filled by id, its amount shown.
engine::GameObject* RewardIcon(engine::GameObject* parent, const protocol::ItemMsg& item, float scale,
                               engine::Vector3 position) {
  engine::GameObject* asset = engine::Resources::Load(kItemIcon);
  if (!asset || !parent) return nullptr;
  engine::GameObject* icon = QVUISystem::InstantiateObject(asset, parent);
  icon->transform().localScale = {scale, scale, 1};
  icon->transform().localPosition = position;
  if (auto* slot = icon->GetComponentInChildren<QVUIItemBaseSlot>(true)) slot->Create(item.itemId);
  // The amount is written to two label paths, one through a cloned child and one directly under
  // the icon. The slot is filled first.
  qvui::SetText(icon, "UIItemIconSet(Clone)/AmountLabel", std::to_string(item.itemCount));
  qvui::SetText(icon, "AmountLabel", std::to_string(item.itemCount));
  return icon;
}

}  // namespace

// Two toggle names are crossed: m_GlodToggle is bound to the VIP pack tab, and m_GoldTabToggle is
// the one on the gold tab.
QVShop::QVShop(engine::GameObject* root)
    : m_root(root),
      m_CloseButton(Child(root, "CloseButton")),
      m_BuyDiamondButton(Child(root, "CrystalButton")),
      m_BuyGoldButton(Child(root, "Gold Button")),
      m_BuyPackageButton(Child(root, "VipPackage")),
      m_BuyOtherButton(Child(root, "OtherButton")),
      m_VipObj(Child(root, "Vip/VipPrivilegeButton")),
      m_DiamondToggle(qvui::Part<uikit::UIToggle>(root, "CrystalButton")),
      m_GlodToggle(qvui::Part<uikit::UIToggle>(root, "VipPackage")),
      m_MonthCardsToggle(qvui::Part<uikit::UIToggle>(root, "OtherButton")),
      m_GoldTabToggle(qvui::Part<uikit::UIToggle>(root, "Gold Button")),
      m_SprObj(qvui::Part<uikit::UISprite>(root, "Vip/VipPrivilegeButton/Name")),
      m_VipLv(qvui::Part<uikit::UILabel>(root, "Vip/VipLv/Name")),
      m_NextVip(qvui::Part<uikit::UILabel>(root, "Vip/NextVip")),
      m_VipProgress(qvui::Part<uikit::UIProgressBar>(root, "Vip/VipProgress")) {
  // Slots are numbered from 1 in the scene and from 0 in the arrays, so index 0 holds
  // "TeXiao/TeXiao1".
  const auto slot = [](int k) { return "TeXiao/TeXiao" + std::to_string(k); };
  for (int i = 0; i < kDiamondSlots; ++i) m_diamondTransList[i] = Child(root, slot(i + 1));
  // Layout of m_ShopObj: 0 to 5 are slots 1 to 6, 6 and 7 the two variants of slot 5, 8 and 9 the
  // two variants of slot 6, and 10 to 13 slots 7 to 10. SetDiamond and SetGold pick the variants
  // by these indices, so the order must hold.
  for (int i = 0; i < 6; ++i) m_ShopObj[i] = Child(root, slot(i + 1));
  const char* variants[] = {"TeXiao/TeXiao5/Sprite", "TeXiao/TeXiao5/Sprite1", "TeXiao/TeXiao6/Sprite",
                            "TeXiao/TeXiao6/Sprite1"};
  for (int i = 0; i < 4; ++i) m_ShopObj[6 + i] = Child(root, variants[i]);
  for (int i = 0; i < 4; ++i) m_ShopObj[10 + i] = Child(root, slot(7 + i));
  for (int i = 0; i < kSlotSprites; ++i) m_ShopSprint[i] = qvui::Part<uikit::UISprite>(root, slot(i + 1) + "/Sprite");
}

// Fills in nothing, whatever the name says: it lets go of the handles to the tabs, the VIP button
// and its sprite. The root and the toggles are kept.
void QVShop::SetUIData() {
  m_BuyDiamondButton.Reset();
  m_BuyGoldButton.Reset();
  m_BuyPackageButton.Reset();
  m_BuyOtherButton.Reset();
  m_VipObj.Reset();
  m_SprObj.Reset();
}

// Null when the UI system has no manager of this type under the shop's name, so callers test the
// result.
QVShopMgr* QVShopMgr::Instance() { return dynamic_cast<QVShopMgr*>(UI()->GetUIMgr(kUIName)); }

// QVUISystem::SetResp counts its entries separately from this class's SetResp, where 2 is a
// ten-hero draw. The windows are refreshed right after the request, not from its reply.
void QVShopMgr::RefreshActivities() {
  QVUISystem::SetResp(2);  // the ongoing-activity list (6506)
  QVActivityScreens::Get().RefreshActivityWindows();
}

// Takes away one mark and clears the activity flag only when none is left. With two marks,
// removing one returns early and the city keeps its red point; with no mark table at all, the flag
// is cleared as well.
void QVShopMgr::TakeDownVipRewardMark(int key) {
  if (auto* marks = QVActivityScreens::Get().ActivityRedMarks()) {
    if (auto it = marks->find(key); it != marks->end()) {
      // The object is destroyed before its entry is erased, because the entry holds the handle to
      // it.
      if (it->second) engine::Destroy(it->second.Get());
      marks->erase(it);
    }
    if (!marks->empty()) return;
  }
  QVUISystem::Instance()->m_isRedActivity_1 = false;
  // The visible point is closed only if the city screen is in the scene; the flag above is cleared
  // either way.
  if (engine::GameObject::FindInScene("CityUIRoot"))
    QVSetRedPoint::GetInstance()->CloseCityRedPoint(RenPointStyle::E_REDPOINT_ACTIVITYING_1);
}

// Null before Init and after Close, when there is no window object.
engine::GameObject* QVShopMgr::Root() const { return m_QVShop ? m_QVShop->m_root.Get() : nullptr; }

// The reply handlers are registered first and InitDate comes last, so that its requests go out
// with the handlers, the button bindings and the cleared purchase state in place.
void QVShopMgr::Init() {
  DeclareReplies();
  m_replies.Listen();
  engine::GameObject* parent = UI()->parentTran.Get();
  m_QVShop = std::make_unique<QVShop>(parent ? parent->FindChild(kUIName) : nullptr);
  engine::GameObject* root = Root();
  if (!QVFunctionOpenDataMgr::IsFuncOpen(FuncType::E_MONTH_CARD)) qvui::Show(root, "OtherButton", false);
  m_bVipUI = false;
  // Lets one mall reply through. OnDiamondResp clears it, so that a second reply does not rebuild
  // the page under the player.
  m_bUpData = true;
  qvui::SetText(root, "CrystalButton/ButtonName", T("SHOP_TITLE_8"));
  qvui::SetText(root, "Gold Button/ButtonName", T("SHOP_TITLE_9"));
  qvui::SetText(root, "VipPackage/ButtonName", T("SHOP_TITLE_10"));
  qvui::SetText(root, "OtherButton/ButtonName", T("SHOP_TITLE_11"));
  qvui::SetText(root, "Title/Name", T("SHOP_TITLE_1"));
  if (m_QVShop->m_SprObj) m_QVShop->m_SprObj->set_spriteName("4");
  // SetUIData needs m_QVShop, so it runs before CloseUI. After CloseUI the handler uses only the
  // shared activity screens and no member of this manager.
  qvui::OnClick(m_QVShop->m_CloseButton.Get(), [this](engine::GameObject*) {
    if (m_QVShop) m_QVShop->SetUIData();
    CloseUI();
    QVActivityScreens::Get().OpenNextActivityPanel();
  });
  qvui::OnClick(m_QVShop->m_BuyDiamondButton.Get(), [this](engine::GameObject* b) { OnClickDiamondButton(b); });
  qvui::OnClick(m_QVShop->m_BuyGoldButton.Get(), [this](engine::GameObject* b) { OnClickGoldButton(b); });
  qvui::OnClick(m_QVShop->m_BuyPackageButton.Get(), [this](engine::GameObject* b) { OnClickVipPackageBtn(b); });
  qvui::OnClick(m_QVShop->m_BuyOtherButton.Get(), [this](engine::GameObject* b) { OnClickOtherButton(b); });
  qvui::OnClick(m_QVShop->m_VipObj.Get(), [this](engine::GameObject* b) { OnClickVipButton(b); });
  // Forgets the purchase of an earlier opening, so that a reply cannot be matched to an old key or
  // button.
  m_DiamondObj.Reset();
  m_MouhtsCards = 0;
  m_DiamondNum = 0;
  InitDate();
}

// Picks the first page in a fixed order: missing mall data, then the crystal, VIP pack and month
// card flags, and the crystal page if none is set. A page flag is cleared once it has been
// followed.
void QVShopMgr::InitDate() {
  ClearDictionaryDate();
  QVUISystem* ui = UI();
  auto toggle = [](engine::Handle<uikit::UIToggle>& t, bool on) {
    if (t) t->set_value(on);
  };
  // No page is built on this path. The three page flags stay as they are, because FirstPage reads
  // them when the mall reply arrives.
  if (ui->m_bShowShopDate) {
    protocol::MallInfoCS ask;
    ask.goodIdPlatform = QVPlatformDataMgr::SharedInstance()->GetGoodIdPlatform();
    HttpMgr::HttpCmdRequest(Id(ProtocolId::E_RECHARGE_SHOPDATE_MSG_7100), ask, true);
    ui->m_bShowShopDate = false;
  } else if (ui->m_isTopDiamond) {
    toggle(m_QVShop->m_DiamondToggle, true);
    SetDiamond();
    ui->m_isTopDiamond = false;
  } else if (ui->m_isTopGlod) {
    // This flag leads to the VIP packs, not to the gold page, in keeping with the toggle of the
    // same name.
    toggle(m_QVShop->m_DiamondToggle, false);
    toggle(m_QVShop->m_GlodToggle, true);
    ClearDictionaryDate();
    SetVIPPackage();
    ui->m_isTopGlod = false;
  } else if (ui->m_isTopMonthCards) {
    toggle(m_QVShop->m_DiamondToggle, false);
    toggle(m_QVShop->m_MonthCardsToggle, true);
    SetOther();
    ui->m_isTopMonthCards = false;
  } else {
    SetDiamond();
  }
  // Entry 15 asks for the VIP information on every path; its reply fills the header through
  // SetVipDate.
  SetResp(15);
}

// Clearing the maps only forgets the handles, whereas CloseUI destroys the page objects itself.
// m_bVipUI is reset so that the next press of the VIP button opens the panel instead of closing
// one that is gone.
void QVShopMgr::Close() {
  // Also the path of the UI system's return to the first screen.
  m_replies.Stop();
  m_QVShop.reset();
  m_ScrollViewObj.clear();
  m_DicCardIcon.clear();
  m_VipTip.clear();
  m_VipTipSub.clear();
  m_VIPGetItems.clear();
  m_bVipUI = false;
}

// The page flags are cleared so that the next opening is not led to a page asked for earlier. The
// last call takes back the panel that OcClickVipBtn gave to the UI run.
void QVShopMgr::CloseUI() {
  m_replies.Stop();
  ClearDictionaryDate();
  QVUISystem* ui = UI();
  ui->DelUI(kUIName);
  ui->m_isTopDiamond = ui->m_isTopGlod = ui->m_isTopMonthCards = false;
  if (auto* run = QVUISystemRun::Instance()) run->SetShopRun(false, nullptr);
}

void QVShopMgr::OnClickDiamondButton(engine::GameObject*) { DiamondGet(); }

void QVShopMgr::OnClickGoldButton(engine::GameObject*) { GoldGet(); }

void QVShopMgr::OnClickVipPackageBtn(engine::GameObject*) {
  ClearDictionaryDate();
  SetVIPPackage();
}

void QVShopMgr::OnClickOtherButton(engine::GameObject*) {
  ClearDictionaryDate();
  SetOther();
}

void QVShopMgr::OnClickVipButton(engine::GameObject*) { OcClickVipBtn(); }

// Also reached from outside the window through QVShopAreaScreens, where no tab was pressed, so the
// toggle is set here.
void QVShopMgr::DiamondGet() {
  ClearDictionaryDate();
  if (m_QVShop && m_QVShop->m_DiamondToggle) m_QVShop->m_DiamondToggle->set_value(true);
  SetDiamond();
}

void QVShopMgr::GoldGet() {
  ClearDictionaryDate();
  if (m_QVShop && m_QVShop->m_DiamondToggle) m_QVShop->m_DiamondToggle->set_value(false);
  // The gold page marks the gold tab, not the VIP packs' whose toggle bears the gold name.
  if (m_QVShop && m_QVShop->m_GoldTabToggle) m_QVShop->m_GoldTabToggle->set_value(true);
  SetGold();
}

// Destroys the page, its cards and any privilege panel. Call it before building another page:
// NewPage keeps the view under key 0, so a new view would replace the only handle to the old one
// and leave that one in the scene.
void QVShopMgr::ClearDictionaryDate() {
  DestroyAll(m_ScrollViewObj);
  DestroyAll(m_DicCardIcon);
  ClearVipDate();
}

// Builds an empty scroll view and returns its "Grid" child, which holds the cards. Returns null if
// the window or the template is missing, and the page builders then stop.
engine::GameObject* QVShopMgr::NewPage(const char* scrollAsset, engine::Vector3 position) {
  engine::GameObject* root = Root();
  engine::GameObject* asset = engine::Resources::Load(scrollAsset);
  if (!root || !asset) {
    engine::Debug::LogError(std::string("QVShopMgr: no window or no page template \"") + scrollAsset + "\"");
    return nullptr;
  }
  engine::GameObject* view = QVUISystem::InstantiateObject(asset, root);
  view->set_name("Scroll View");
  view->transform().localPosition = position;
  if (auto* panel = view->GetComponent<uikit::UIPanel>()) panel->depth = 121;
  m_ScrollViewObj[0] = view;
  return view->FindChild("Grid");
}

// A scale of 0 keeps the template's own size, which is what the gold page asks for. The result is
// null when the template or the grid is missing.
engine::GameObject* QVShopMgr::NewCard(const char* asset, engine::GameObject* grid, float scale,
                                       engine::Vector3 position) {
  engine::GameObject* tpl = engine::Resources::Load(asset);
  if (!tpl || !grid) return nullptr;
  engine::GameObject* card = QVUISystem::InstantiateObject(tpl, grid);
  if (scale > 0) card->transform().localScale = {scale, scale, 1};
  card->transform().localPosition = position;
  return card;
}

// The effect object stays in its slot. The slot's own camera supplies the picture for the card's
// texture, and if either is missing the card goes without.
void QVShopMgr::ShowSlotOnCard(engine::GameObject* slot, engine::GameObject* card) {
  auto* camera = slot ? slot->GetComponentInChildren<engine::Camera>(true) : nullptr;
  auto* texture = qvui::Part<uikit::UITexture>(card, "Texture").Get();
  if (camera && texture) QVUISystem::DelayShowTex(texture, camera, kCardTextureWidth, kCardTextureHeight);
}

// Builds the crystal page from the goods with displayPage 2. These are paid in real money, so the
// price carries the currency symbol.
void QVShopMgr::SetDiamond() {
  engine::GameObject* grid = NewPage(kHorizontal, {-25, -108, 0});
  ClipPage(grid, {0, 0, 904, 500});
  if (!grid || !engine::Resources::Load(kCard)) return;
  // The crystal variants of slots 5 and 6.
  for (int i : {6, 8}) SetActiveOf(m_QVShop->m_ShopObj[i], true);
  for (int i : {7, 9}) SetActiveOf(m_QVShop->m_ShopObj[i], false);
  int r = 0;
  for (int key : GoodsOf(2)) {
    if (r >= 15) break;  // fifteen effect slots
    const MallPageModel& goods = UI()->m_ShopShowDate[key];
    // Cards stand 260 apart: the first three are at x = -314, -54 and 206.
    engine::GameObject* card = NewCard(kCard, grid, 0.9f, {260.0f * r - 314, 15, 0});
    const auto* drop = QVItemDataMgr::GetDropInfo(goods.dropId);
    // The label is data, not decoration: OnClickBuyDianmondButton parses the goods key back out of
    // it.
    qvui::SetText(card, "Move/NoUnfold/BuyButton/Mark", std::to_string(key));
    qvui::OnClick(qvui::At(card, "Move/NoUnfold/BuyButton"),
                    [this](engine::GameObject* b) { OnClickBuyDianmondButton(b); });
    int amount = 0;
    if (drop)
      for (const auto& e : drop->m_dropInfoList) {
        // Each entry overwrites the one before, so a drop with several entries shows the last
        // amount. Without drop data the amount stays 0 and the title keeps the template's text.
        amount = e.m_amount;
        qvui::SetText(card, "Move/NoUnfold/Title/Num", std::to_string(amount) + " " + T("SHOP_TITLE_13"));
      }
    qvui::Show(card, "Move/NoUnfold/BuyButton/Icon", false);
    qvui::SetText(card, "Move/NoUnfold/BuyButton/Name", T("MONEY_SYMBOL") + shopui::Money(goods.costCount));
    qvui::Show(card, "Move/NoUnfold/Explanation/Bg", false);
    const std::string note = T("SHOP_TITLE_13") + "[8ceb6e]" + std::to_string(amount) + "[-]" + T("SHOP_TITLE_14");
    qvui::SetText(card, "Move/NoUnfold/Explanation/Name", note);
    // The note names the first purchase's extra: it shows only while the extra is offered.
    qvui::Show(card, "Move/NoUnfold/Explanation/Name", false);
    if (goods.isdouble) {
      // These two parts are the ones the 7101 handler removes again once the extra has been used.
      qvui::Show(card, "Move/NoUnfold/BuyButton/Two", true);
      qvui::SetText(card, "Move/NoUnfold/BuyButton/Name1", note);
    }
    // Cards are keyed from 1, while r and the effect slots count from 0.
    m_DicCardIcon[r + 1] = card;
    if (engine::GameObject* slot = m_QVShop->m_diamondTransList[r].Get()) {
      slot->SetActive(true);
      qvui::Show(slot, "Diamond", true);
      // The first three cards take pictures 1 to 3, the fourth and fifth take 4, and all later
      // ones take 5. For r = 4 the sprite is "diamond_4", for r = 5 it is "diamond_5".
      const int picture = r < 3 ? r + 1 : r < 5 ? 4 : 5;
      if (auto* sprite = qvui::Part<uikit::UISprite>(slot, "Sprite").Get()) sprite->set_spriteName("diamond_" + std::to_string(picture));
      ShowSlotOnCard(slot, card);
    }
    ++r;
  }
}

// Builds the gold page from the goods with displayPage 3, using the same card template and effect
// slots as the crystal page.
void QVShopMgr::SetGold() {
  engine::GameObject* grid = NewPage(kHorizontal, {-25, -108, 0});
  ClipPage(grid, {0, 0, 920, 500});
  if (!grid || !engine::Resources::Load(kCard)) return;
  // The gold variants of slots 5 and 6.
  for (int i : {6, 8}) SetActiveOf(m_QVShop->m_ShopObj[i], false);
  for (int i : {7, 9}) SetActiveOf(m_QVShop->m_ShopObj[i], true);
  int r = 0, picture = 0;
  for (int key : GoodsOf(3)) {
    // Counts 1, 2, 3, 4 and then stays at 5, so the fifth card and all after it have picture 5.
    picture = picture + 1 >= 5 ? 5 : picture + 1;
    const MallPageModel& goods = UI()->m_ShopShowDate[key];
    engine::GameObject* card = NewCard(kCard, grid, 0, {260.0f * r - 324, 15, 0});
    qvui::SetText(card, "Move/NoUnfold/BuyButton/Mark", std::to_string(key));
    qvui::OnClick(qvui::At(card, "Move/NoUnfold/BuyButton"),
                    [this](engine::GameObject* b) { OnClickBuyGoldButton(b); });
    int amount = 0;
    // As on the crystal page, the last entry of the drop decides the amount.
    if (const auto* drop = QVItemDataMgr::GetDropInfo(goods.dropId))
      for (const auto& e : drop->m_dropInfoList) {
        amount = e.m_amount;
        qvui::SetText(card, "Move/NoUnfold/Title/Num", "[ffea35]" + std::to_string(amount) + "[-]" + T("SHOP_TITLE_9"));
      }
    // Gold is bought with crystals: the price names them, not money.
    qvui::SetText(card, "Move/NoUnfold/BuyButton/Name", uikit::Localization::Format("SHOP_GOLD_PRICE", goods.costCount));
    qvui::Show(card, "Move/NoUnfold/Explanation/Bg", false);
    qvui::SetText(card, "Move/NoUnfold/Explanation/Name",
                    T("SHOP_TITLE_9") + "[8ceb6e]" + std::to_string(amount) + "[-]" + T("SHOP_TITLE_14"));
    // As on the crystal cards, the note of the first purchase's extra shows
    // only while the extra is offered.
    qvui::Show(card, "Move/NoUnfold/Explanation/Name", goods.isdouble);
    m_DicCardIcon[r + 1] = card;
    // Only indices 0 to 5 of m_ShopObj are whole slots; 6 holds a variant sprite. A seventh card
    // is therefore still built and can be bought, but gets no effect picture.
    if (engine::GameObject* slot = r < 6 ? m_QVShop->m_ShopObj[r].Get() : nullptr) {
      slot->SetActive(true);
      // The crystal page shows its own object in these same slots, so that one is hidden before
      // the gold one appears.
      qvui::Show(slot, "Diamond", false);
      qvui::Show(slot, "Gold", true);
      // Slots 5 and 6 keep the pictures of their gold variants.
      if (uikit::UISprite* sprite = m_QVShop->m_ShopSprint[r].Get(); sprite && picture <= 4) {
        sprite->set_spriteName("gold_" + std::to_string(picture));
        // Has to follow the name change, as it fits the widget to the sprite now set.
        sprite->MakePixelPerfect();
      }
      ShowSlotOnCard(slot, card);
    }
    ++r;
  }
}

// Builds the VIP packs as a vertical list. They come from the shop store, not from the goods table
// the other pages use.
void QVShopMgr::SetVIPPackage() {
  engine::GameObject* grid = NewPage(kVertical, {-25, -115, 0});
  ClipPage(grid, {0, 0, 920, 390});
  if (!grid || !engine::Resources::Load(kGiftCard)) return;
  int expected = 1, r = 0;
  for (const auto& [index, gift] : Shop()->mallVipGiftModel()) {
    // The walk follows the map's key order and accepts a pack only if its order number is the next
    // one due. With orders 1, 2, 4 the first two pass, 3 is then expected, and 4 is skipped.
    if (gift.vipGiftOrder != expected) continue;  // shown only in unbroken order
    // Counted before the sold-out test, so that a pack with no purchases left does not hide the
    // ones after it.
    ++expected;
    if (gift.lastBuyTimes <= 0) continue;
    // r counts drawn cards only, so sold-out packs leave no gap. The cards go down from y = 90 to
    // -105 and -300.
    engine::GameObject* card = NewCard(kGiftCard, grid, 0.9f, {19, 90.0f - 195 * r, 0});
    // The name comes from the mall data and is escaped, so that brackets in it are shown as text
    // and not read as markup.
    qvui::SetText(card, "Move/NoUnfold/Title/Name",
                    uikit::EscapeMarkup(gift.vipGiftName.value_or("")) +
                        uikit::Localization::Format("SHOP_TITLE_25", gift.giftBuyTimes));
    qvui::SetText(card, "Move/NoUnfold/Title/Num1", "X" + std::to_string(gift.giftBeforePrice));
    qvui::SetText(card, "Move/NoUnfold/Title/Num2", "X" + std::to_string(gift.giftAfterPrice));
    qvui::SetText(card, "Move/NoUnfold/Title/Tip1", T("ACTIVITY_TITLE_37"));
    qvui::SetText(card, "Move/NoUnfold/Title/Tip2", T("ACTIVITY_TITLE_38"));
    qvui::SetText(card, "Move/NoUnfold/BuyButton/Bg/Name", T("BUY"));
    ++r;
    // The reward list is optional; without it the card is shown with no icons.
    if (gift.dropItems) {
      int k = 0;
      for (const auto& item : gift.dropItems->rewardItems)
        RewardIcon(qvui::At(card, "Move/NoUnfold/Title/Pos"), item, 1, {100.0f * k++, 0, 0});
    }
    engine::GameObject* button = qvui::At(card, "Move/NoUnfold/BuyButton");
    // Below the required level the button is greyed and gets neither a click handler nor the name
    // that carries the price.
    if (UI()->m_Vip.vipLv < gift.vipLvRequire) {
      qvui::Gray(button, "Bg");
      qvui::Gray(button, "Bg/Sprite");
    } else if (button) {
      // The button's name carries the pack and its price: order 3 at price 200 becomes "3+200",
      // which OnClickBuyPackageButton splits again. The path "BuyButton" no longer matches after
      // this, so every lookup by that path comes earlier.
      button->set_name(std::to_string(gift.vipGiftOrder) + "+" + std::to_string(gift.giftAfterPrice));
      qvui::OnClick(button, [this](engine::GameObject* b) { OnClickBuyPackageButton(b); });
    }
    // Keyed by the pack's order number here, not by the card's position as on the other pages.
    m_DicCardIcon[gift.vipGiftOrder] = card;
  }
}

// Builds the month card page from the goods with displayPage 5. The day counts in the UI system
// decide whether a card shows its price or a tip in its place.
void QVShopMgr::SetOther() {
  engine::GameObject* grid = NewPage(kHorizontal, {-20, -108, 0});
  ClipPage(grid, {0, 0, 920, 500});
  if (!grid || !engine::Resources::Load(kCard)) return;
  QVUISystem* ui = UI();
  int r = 0;
  for (int key : GoodsOf(5)) {
    const MallPageModel& goods = ui->m_ShopShowDate[key];
    engine::GameObject* card = NewCard(kCard, grid, 0.9f, {260.0f * r - 324, 15, 0});
    // The three known month cards replace this key below with 0, 1 or 2; other goods on the page
    // keep it.
    qvui::SetText(card, "Move/NoUnfold/BuyButton/Mark", std::to_string(key));
    qvui::OnClick(qvui::At(card, "Move/NoUnfold/BuyButton"),
                    [this](engine::GameObject* b) { OnClickBuyMonthCradsButton(b); });
    qvui::Show(card, "Move/NoUnfold/BuyButton/Icon", false);
    qvui::SetText(card, "Move/NoUnfold/Title/Num", uikit::EscapeMarkup(goods.titleContent));
    qvui::SetText(card, "Move/NoUnfold/BuyButton/Name", T("MONEY_SYMBOL") + shopui::Money(goods.costCount));
    qvui::SetText(card, "Move/NoUnfold/BuyButton/Name1", shopui::Money(goods.costCount));
    std::string tip;
    auto background = [card](const char* sprite) {
      qvui::Show(card, "ShopBg", true);
      if (engine::GameObject* bg = qvui::At(card, "ShopBg"))
        if (auto* s = bg->GetComponent<uikit::UISprite>()) s->set_spriteName(sprite);
    };
    // One day left has its own text, 2 to 34 days are put into a format, and any other count gives
    // an empty tip. So 30 shows the days, while 0 leaves the price visible.
    const auto dayTip = [](int days) -> std::string {
      if (days == 1) return T("SHOP_TITLE_16");
      if (days >= 2 && days <= 34) return uikit::Localization::Format("SHOP_TITLE_15", days);
      return {};
    };
    if (goods.mallGoodsId == m_normalMonthCardId) {
      // The mark now names the kind of card, and OnClickBuyMonthCradsButton chooses the order by
      // it: 0 is the normal card, 1 the life card and 2 the VIP card.
      qvui::SetText(card, "Move/NoUnfold/BuyButton/Mark", "0");
      background("8001");
      // A day count of 501 or more gives the normal and the life card the same tip, and the buy
      // handler refuses both at that count.
      tip = ui->m_MouthDay >= 501 ? T("SHOP_TITLE_17") : dayTip(ui->m_MouthDay);
      qvui::SetText(card, "Move/NoUnfold/Explanation/Name1",
                      uikit::Localization::Format("SHOP_TITLE_24", ui->m_MouthDayNum));
    } else if (goods.mallGoodsId == m_lifeMonthCardId) {
      qvui::SetText(card, "Move/NoUnfold/BuyButton/Mark", "1");
      background("8002");
      // Below 501 the life card has no tip, so it keeps its price even while a normal card is
      // running.
      if (ui->m_MouthDay >= 501) tip = T("SHOP_TITLE_17");
      qvui::SetText(card, "Move/NoUnfold/Explanation/Name1",
                      uikit::Localization::Format("SHOP_TITLE_24", ui->m_MouthDayNum));
    } else if (goods.mallGoodsId == m_vipMonthCardId) {
      qvui::SetText(card, "Move/NoUnfold/BuyButton/Mark", "2");
      background("8003");
      // The VIP card has day counts of its own and does not depend on those of the other two.
      tip = dayTip(ui->m_VipMouthDay);
      qvui::SetText(card, "Move/NoUnfold/Explanation/Name1",
                      uikit::Localization::Format("SHOP_TITLE_24", ui->m_VipMouthDayNum));
    }
    // The bare price stands in for the symbol's only once the tip hides that one.
    qvui::Show(card, "Move/NoUnfold/BuyButton/Name1", !tip.empty());
    qvui::Show(card, "Move/NoUnfold/BuyButton/Name1Caption", !tip.empty());
    if (!tip.empty()) {
      qvui::Show(card, "Move/NoUnfold/BuyButton/Icon1", false);
      qvui::Show(card, "Move/NoUnfold/BuyButton/Name", false);
      qvui::Show(card, "Move/NoUnfold/BuyButton/Tip", true);
      qvui::SetText(card, "Move/NoUnfold/BuyButton/Tip", tip);
    }
    qvui::Show(card, "Bg1", true);
    m_DicCardIcon[r + 1] = card;
    ++r;
  }
}

// Fills the VIP header from m_Vip, so the reply must be stored there before this is called.
void QVShopMgr::SetVipDate() {
  if (!m_QVShop) return;
  const Vip& vip = UI()->m_Vip;
  if (m_QVShop->m_VipLv) m_QVShop->m_VipLv->set_text(std::to_string(vip.vipLv));
  if (m_QVShop->m_VipProgress) m_QVShop->m_VipProgress->set_value(vip.vipRate);
  if (m_QVShop->m_NextVip) {
    // Below level 15 the line tells how many crystals are still needed; from 15 on a fixed text
    // takes its place.
    if (QVPlayer::sharedInstance()->GetVipLv() < 15)
      m_QVShop->m_NextVip->set_text(T("SHOP_TITLE_12") + std::to_string(vip.vipNeedCrystal) + T("SHOP_DIAMOND"));
    else
      m_QVShop->m_NextVip->set_text(T("QVDRAGONCORRIDOR_TITLE_44"));
  }
  // A wish to enter on the privilege pages waits for the VIP reply, because the panel picks its
  // first page by the level in m_Vip. OcClickVipBtn is a switch, so m_bVipUI is set to false first
  // to make sure that it opens. The wish is then cleared, or the next VIP reply would open the
  // panel again.
  if (UI()->m_bEnterShopVip) {
    m_bVipUI = false;
    OcClickVipBtn();
    UI()->m_bEnterShopVip = false;
  }
}

// ---- buying ----

void QVShopMgr::OnClickBuyDianmondButton(engine::GameObject* button) {
  const int key = QVUtils::ParseInt(qvui::TextAt(button, "Mark"));
  // Looked up with find, since indexing would add an empty entry for an unknown key.
  auto it = UI()->m_ShopShowDate.find(key);
  if (it == UI()->m_ShopShowDate.end()) {
    engine::Debug::LogWarning("QVShopMgr: no goods under key " + std::to_string(key));
    return;
  }
  // The 7101 handler receives no goods key, so the key and the button are kept here for it to mark
  // the extra as used.
  m_DiamondNum = key;
  m_DiamondObj = button;
  const std::string name = qvui::TextAt(button ? button->parent() : nullptr, "Title/Num");
  GetOrderId(it->second.mallGoodsId, it->second.costCount, name);
}

// Sorts the order by the mark SetOther wrote. The VIP card is handled first and returns, because
// the 501-day test that follows concerns only the normal and the life card.
void QVShopMgr::OnClickBuyMonthCradsButton(engine::GameObject* button) {
  QVUISystem* ui = UI();
  const std::string mark = qvui::TextAt(button, "Mark");
  const std::string name = qvui::TextAt(button ? button->parent() : nullptr, "Title/Num");
  // The card orders with its goods' stored price, as crystal goods do: the
  // label shows the converted price, which is no whole number of cents.
  const auto priceOf = [ui](int goodsId) {
    for (const auto& [key, goods] : ui->m_ShopShowDate)
      if (goods.mallGoodsId == goodsId) return goods.costCount;
    engine::Debug::LogWarning("QVShopMgr: no goods " + std::to_string(goodsId) + " in the mall data");
    return 0;
  };
  m_MouhtsCards = 0;
  if (mark == "2") {
    if (ui->m_VipMouthDay <= 0) {
      m_MouhtsCards = priceOf(m_vipMonthCardId);
      GetOrderId(m_vipMonthCardId, m_MouhtsCards, name);
    } else {
      QVPopupWindow::ShowPopupWindow(T("SHOP_TITLE_18"));
    }
    return;
  }
  if (ui->m_MouthDay >= 501) {
    QVPopupWindow::ShowPopupWindow(T("SHOP_TITLE_18"));
    return;
  }
  if (mark == "0") {
    // A normal card cannot be ordered while one is running. The life card below has no such test,
    // so it can be bought on top of a normal card.
    if (ui->m_MouthDay <= 0) {
      m_MouhtsCards = priceOf(m_normalMonthCardId);
      GetOrderId(m_normalMonthCardId, m_MouhtsCards, name);
    } else {
      QVPopupWindow::ShowPopupWindow(T("SHOP_TITLE_18"));
    }
  } else if (mark == "1") {
    m_MouhtsCards = priceOf(m_lifeMonthCardId);
    GoToAllDayMonthCrads(name);
  }
}

// Takes its price from m_MouhtsCards, which the caller must have set just before.
void QVShopMgr::GoToAllDayMonthCrads(const std::string& goodName) { GetOrderId(m_lifeMonthCardId, m_MouhtsCards, goodName); }

// The orders paid in real money, for crystals and month cards, end here. Gold and VIP packs are
// requested from the server directly.
void QVShopMgr::GetOrderId(int goodId, int price, const std::string& goodName) {
  QVAndroidSdkMgr::GetOrderId(goodId, price, goodName, "");
}

void QVShopMgr::OnClickBuyGoldButton(engine::GameObject* button) {
  const int key = QVUtils::ParseInt(qvui::TextAt(button, "Mark"));
  auto it = UI()->m_ShopShowDate.find(key);
  // One gold purchase at a time: presses are dropped until the reply to the last one has arrived.
  if (it == UI()->m_ShopShowDate.end() || m_goldPending) return;
  // The purchase goes on only if this returns true. m_goldPending is set after it, so stopping
  // here does not block the next press.
  if (!UI()->OpenRechargeDiamond(it->second.costCount)) return;
  protocol::BuyMoneyCS buy;
  buy.goodsId = it->second.mallGoodsId;
  m_goldPending = true;
  // Kept for the 7102 handler, which marks the extra as used in the goods table and hides the note
  // on this button's card.
  m_goldKey = key;
  m_goldObj = button;
  HttpMgr::HttpCmdRequest(Id(ProtocolId::E_RECHARGE_GOLD_MSG_7102), buy, true);
}

void QVShopMgr::OnClickBuyPackageButton(engine::GameObject* button) {
  const std::string name = button ? button->name() : std::string();
  if (name.empty()) return;
  const size_t plus = name.find('+');
  // For the name "3+200" this gives pack 3 and the price 200. With no plus sign the whole name is
  // parsed as the pack and the price is 0.
  m_VIPpackAgeId = QVUtils::ParseInt(name.substr(0, plus));
  const int price = plus == std::string::npos ? 0 : QVUtils::ParseInt(name.substr(plus + 1));
  UI()->GetBuyDiamond(price, uikit::Localization::Format("SHOP_TITLE_27", price));
  // Nothing is sent yet. The purchase is left with the UI system as a callback, and BuyPackage
  // takes the pack from m_VIPpackAgeId, not from an argument.
  UI()->m_BuyGetMoneyBack = [this] { BuyPackage(); };
}

void QVShopMgr::BuyPackage() {
  // A second call before the reply is dropped, so one pack is not requested twice at once.
  if (m_packPending) return;
  protocol::BuyVipGiftCS buy;
  buy.giftId = m_VIPpackAgeId;
  m_packPending = true;
  HttpMgr::HttpCmdRequest(Id(ProtocolId::E_SHOP_VIP_BUYPACKAGE_7402), buy, true);
}

void QVShopMgr::SetResp(int entry) {
  // Entries 1 to 14 are the summon and item draws, 15 the VIP information,
  // 16 and 17 the month-card requests.
  auto send = [](ProtocolId id, const auto& msg) { HttpMgr::HttpCmdRequest(Id(id), msg, true); };
  // hero and ten together select exactly one of the four messages; mode is passed on unchanged
  // inside it.
  auto draw = [&send](bool hero, bool ten, int32_t mode) {
    if (hero && !ten) { protocol::SummonHeroCS m; m.mode = mode; send(ProtocolId::E_RECHARGE_HERO_ONE_MSG_7201, m); }
    if (hero && ten) { protocol::SummonHeroTenCS m; m.mode = mode; send(ProtocolId::E_RECHARGE_HERO_TEN_MSG_7202, m); }
    if (!hero && !ten) { protocol::ItemLotteryCS m; m.mode = mode; send(ProtocolId::E_RECHARGE_GOOD_ONE_MSG_7301, m); }
    if (!hero && ten) { protocol::ItemLotteryTenCS m; m.mode = mode; send(ProtocolId::E_RECHARGE_GOOD_TEN_MSG_7302, m); }
  };
  switch (entry) {
    case 1: return draw(true, false, 2);
    case 2: return draw(true, true, 2);
    case 3: return draw(true, false, 1);
    case 4: return draw(true, true, 1);
    case 5: return draw(false, false, 2);
    case 6: return draw(false, true, 2);
    case 7: return draw(false, false, 1);
    case 8: return draw(false, true, 1);
    // Entries 9 to 13 are single hero draws with modes 3 to 7: entry 9 gives 9 - 6 = 3.
    case 9: case 10: case 11: case 12: case 13: return draw(true, false, entry - 6);
    case 14: return draw(false, false, 3);
    case 15: return HttpMgr::HttpCmdRequest(Id(ProtocolId::E_RECHARGE_Vip_MSG_7401), 0, true);
    case 16:
    case 17: {
      protocol::BugMonthCardCS card;
      // Entry 16 asks for type 0 and entry 17 for type 1.
      card.type = entry - 16;
      return send(ProtocolId::E_RECHARGE_MONTHCARD_MSG_7105, card);
    }
    default:
      engine::Debug::LogWarning("QVShopMgr: no request entry " + std::to_string(entry));
  }
}

// Makes the same choice as InitDate once the mall data is there. Flags not cleared here last until
// CloseUI clears all three.
void QVShopMgr::FirstPage() {
  QVUISystem* ui = UI();
  auto toggle = [](engine::Handle<uikit::UIToggle>& t, bool on) {
    if (t) t->set_value(on);
  };
  if (ui->m_isTopDiamond) {
    toggle(m_QVShop->m_DiamondToggle, true);
    SetDiamond();
  } else if (ui->m_isTopGlod) {
    toggle(m_QVShop->m_DiamondToggle, false);
    toggle(m_QVShop->m_GlodToggle, true);
    ClearDictionaryDate();
    SetVIPPackage();
    ui->m_isTopGlod = false;
  } else if (ui->m_isTopMonthCards) {
    toggle(m_QVShop->m_DiamondToggle, false);
    toggle(m_QVShop->m_MonthCardsToggle, true);
    SetOther();
  } else {
    SetDiamond();
  }
}

// The day counts are stored before FirstPage runs, because the month card page reads them while it
// is built.
void QVShopMgr::OnDiamondResp(const protocol::MallInfoSC& msg) {
  if (!m_bUpData) return;
  QVUISystem* ui = UI();
  ui->m_MouthDay = msg.monthcard;
  ui->m_VipMouthDay = msg.vipmonthcard;
  ui->m_MouthDayNum = msg.monthcardnum;
  ui->m_VipMouthDayNum = msg.vipmonthcardnum;
  FirstPage();
  m_bUpData = false;
}

// Type 2 sets the days of the VIP card, any other type the count shared by the normal and the life
// card. A positive count rebuilds the month card page, whichever tab is open, so that the tip
// takes the place of the price.
void QVShopMgr::OnDiamondResp(const protocol::BugMonthCardSC& msg) {
  QVUISystem* ui = UI();
  (msg.monthCardType == 2 ? ui->m_VipMouthDay : ui->m_MouthDay) = msg.monthCardDay;
  if (msg.monthCardDay > 0) {
    ClearDictionaryDate();
    SetOther();
  }
}

void QVShopMgr::OnDiamondResp(const protocol::GetVipInfoSC& msg) {
  UI()->m_Vip = Vip{msg.vipLv, msg.vipRate, msg.vipNeedCrystal};
  SetVipDate();
}

void QVShopMgr::DeclareReplies() {
  QVUISystem* ui = UI();
  // Replies are handled only while the UI system accepts them and the window exists, which lets
  // the handlers build pages through m_QVShop without testing it.
  m_replies.When([this, ui] { return ui->m_bResp && m_QVShop; });
  m_replies.On<protocol::MallInfoSC>(ProtocolId::E_RECHARGE_SHOPDATE_MSG_7100,
                                     [this](const protocol::MallInfoSC& msg) { OnDiamondResp(msg); });
  m_replies.OnDone(
      ProtocolId::E_RECHARGE_DIAMOND_MSG_7101,
      [this, ui] {
        auto it = ui->m_ShopShowDate.find(m_DiamondNum);
        // The search and the page test keep out a key that no longer fits, such as the 0 set by
        // Init when nothing has been bought.
        if (it != ui->m_ShopShowDate.end() && it->second.displayPage == 2 && it->second.isdouble) {
          // The stored goods change as well as the card, so the extra stays away when the page is
          // built again.
          it->second.isdouble = false;
          // The extra is spent: its mark and its note go.
          if (engine::GameObject* button = m_DiamondObj.Get()) {
            qvui::Show(button, "Two", false);
            qvui::SetText(button, "Name1", "");
          }
        }
        RefreshActivities();
        // The VIP header is asked for again after success and refusal alike.
        SetResp(15);
      },
      [this](const Rsp& rsp) {
        QVReplyTable::ShowRefusal(rsp);
        SetResp(15);
      });
  // The pending flag is released in the Always handler, apart from the success handler, so that a
  // refused purchase does not leave the gold buttons dead.
  m_replies.Always(ProtocolId::E_RECHARGE_GOLD_MSG_7102, [this] { m_goldPending = false; })
      .On<protocol::BuyMoneySC>(ProtocolId::E_RECHARGE_GOLD_MSG_7102, [this, ui](const protocol::BuyMoneySC&) {
        // The first purchase's extra is had: its note goes.
        if (auto it = ui->m_ShopShowDate.find(m_goldKey); it != ui->m_ShopShowDate.end() && it->second.displayPage == 3)
          it->second.isdouble = false;
        if (engine::GameObject* button = m_goldObj.Get(); button && button->parent())
          qvui::Show(button->parent(), "Explanation/Name", false);
      });
  m_replies.On<protocol::BugMonthCardSC>(ProtocolId::E_RECHARGE_MONTHCARD_MSG_7105,
                                         [this](const protocol::BugMonthCardSC& msg) { OnDiamondResp(msg); });
  m_replies.On<protocol::GetVipInfoSC>(ProtocolId::E_RECHARGE_Vip_MSG_7401,
                                       [this](const protocol::GetVipInfoSC& msg) { OnDiamondResp(msg); });
  m_replies.Always(ProtocolId::E_SHOP_VIP_BUYPACKAGE_7402, [this] { m_packPending = false; })
      .OnDone(ProtocolId::E_SHOP_VIP_BUYPACKAGE_7402, [this] {
        // The remaining count is lowered locally instead of being asked for again. When it goes
        // from 1 to 0, the rebuilt page leaves the pack out and the later ones move up.
        for (auto& [k, gift] : Shop()->mallVipGiftModel())
          if (gift.vipGiftOrder == m_VIPpackAgeId) --gift.lastBuyTimes;
        ClearDictionaryDate();
        SetVIPPackage();
      });
  // The award's body is not needed: the chosen level is known here.
  m_replies.Always(ProtocolId::E_SHOP_VIP_PACKAGE_6304, [this] { m_claimPending = false; })
      .OnDone(ProtocolId::E_SHOP_VIP_PACKAGE_6304, [this, ui] {
        engine::GameObject* parent = ui->parentTran.Get();
        if (engine::GameObject* panel = parent ? parent->Find("QVShop/QVShopVipTip") : nullptr) {
          // "Bg" is the greyed face and "Bg1" the active one. OnClickVipPackage reads the visible
          // face to decide whether there is something to claim, so the two must change together.
          qvui::Show(panel, "Bg/Get/BuyButton/Bg", true);
          qvui::Show(panel, "Bg/Get/BuyButton/Bg1", false);
        }
        auto& rewards = Shop()->vipReward();
        // State 0 means not yet claimed. Setting 1 here makes a later visit to the same level show
        // the grey button.
        for (auto& [lv, reward] : rewards)
          if (reward.vipId == m_GetNowVipLv) reward.state = 1;
        // The red mark stays while a level already reached has an unclaimed reward. At level 3, an
        // unclaimed reward of level 2 keeps it, but one of level 4 does not count.
        for (const auto& [lv, reward] : rewards)
          if (reward.state == 0 && reward.vipId <= ui->m_Vip.vipLv) return;
        TakeDownVipRewardMark(kVipRewardRedKey);
      });
}

// ---- VIP privilege pages ----

void QVShopMgr::VipHeaderTabs(bool shown) {
  if (!m_QVShop) return;
  for (auto* h : {&m_QVShop->m_BuyDiamondButton, &m_QVShop->m_BuyOtherButton, &m_QVShop->m_BuyPackageButton})
    if (*h) (*h)->SetActive(shown);
  if (!shown && m_QVShop->m_BuyGoldButton) m_QVShop->m_BuyGoldButton->SetActive(false);
  // The page is hidden, not destroyed, so it comes back as it was when the panel closes.
  for (auto& [k, view] : m_ScrollViewObj)
    if (view) view->SetActive(shown);
}

// One button opens and closes the privilege pages, with m_bVipUI telling which is due. Closing
// destroys the panel, then restores the button's sprite and the tabs.
void QVShopMgr::OcClickVipBtn() {
  if (m_bVipUI) {
    ClearVipDate();
    if (m_QVShop && m_QVShop->m_SprObj) m_QVShop->m_SprObj->set_spriteName("4");
    VipHeaderTabs(true);
    m_bVipUI = false;
    if (auto* run = QVUISystemRun::Instance()) run->SetShopRun(false, nullptr);
    return;
  }
  ClearVipDate();
  engine::GameObject* panelAsset = engine::Resources::Load(kVipPanel);
  engine::GameObject* pageAsset = engine::Resources::Load(kVipPage);
  engine::GameObject* root = Root();
  // Everything needed is tested before the header changes, so a missing template cannot leave the
  // tabs hidden with no panel to close.
  if (!panelAsset || !pageAsset || !root) {
    engine::Debug::LogError("QVShopMgr: the privilege page templates are missing; the shop stays as it is");
    return;
  }
  if (m_QVShop->m_SprObj) m_QVShop->m_SprObj->set_spriteName("3");
  VipHeaderTabs(false);
  engine::GameObject* panel = QVUISystem::InstantiateObject(panelAsset, root);
  // The name matters: the paging and claim code finds the panel by the path "QVShop/QVShopVipTip".
  panel->set_name("QVShopVipTip");
  qvui::SetText(panel, "Title/ButtonName", "VIP 1 " + T("SHOP_TITLE_4"));
  qvui::Show(panel, "LeftButton", false);
  qvui::SetText(panel, "RightButton/Name", T("SHOP_TITLE_2") + "2");
  engine::GameObject* grid = qvui::At(panel, "QVScrollViewHorizontal/Grid");
  const auto& levels = QVVipLocalDataMgr::GetInstance()->m_vipExpDataList;
  for (int p = 0; p < kVipPages && grid; ++p) {
    engine::GameObject* page = QVUISystem::InstantiateObject(pageAsset, grid);
    // The page's name is its index, which SetVipMoves parses when a page comes to the centre.
    page->set_name(std::to_string(p));
    page->transform().localPosition = {650.0f * p, -60, 0};
    // Page p reads table entry p + 1, so entry 0 is not shown. The level is compared too, and a
    // short or shifted table leaves the template's text instead of describing the wrong level.
    const size_t entry = static_cast<size_t>(p) + 1;
    if (entry < levels.size() && levels[entry].m_vipLv == p + 1) qvui::SetText(page, "Name", levels[entry].m_vipDescription);
    m_VipTipSub[p] = page;
  }
  qvui::OnClick(qvui::At(panel, "LeftButton"), [this](engine::GameObject*) { OnClickVipLeft(); });
  qvui::OnClick(qvui::At(panel, "RightButton"), [this](engine::GameObject*) { OnClickVipRight(); });
  QVUISystem::AddTweenSprint("TweenScale", panel, 0.2f);
  m_VipTip[0] = panel;
  m_bVipUI = true;
  if (auto* run = QVUISystemRun::Instance()) run->SetShopRun(true, panel);
  const int vipLv = UI()->m_Vip.vipLv;
  auto* center = grid ? grid->GetComponent<uikit::UICenterOnChild>() : nullptr;
  if (vipLv > 1) {
    // The panel opens on the player's own level: level 5 gives page 4, and a level above 15 stops
    // at page 14. Levels 0 and 1 keep page 0, set by ClearVipDate.
    m_VipPage = std::min(vipLv - 1, kVipPages - 1);
    // The strip moves left by the pages before and its clip back right, so the
    // visible region stays where it is and shows the player's own page.
    if (engine::GameObject* view = qvui::At(panel, "QVScrollViewHorizontal")) {
      // For page 4 the strip goes to x = -2605 and the clip to 2600, so the two cancel out except
      // for the constant -5.
      view->transform().localPosition = {-650.0f * m_VipPage - 5, -72, 0};
      if (auto* clip = view->GetComponent<uikit::UIPanel>()) clip->clipOffset = {650.0f * m_VipPage, -5};
    }
    qvui::Show(panel, "LeftButton", true);
    qvui::Show(panel, "RightButton", m_VipPage != 14);
  }
  if (center && m_VipTipSub[m_VipPage]) center->CenterOn(m_VipTipSub[m_VipPage].Get());
  if (auto* run = QVUISystemRun::Instance()) run->m_VipPages = m_VipPage;
  SetVipPackage(panel, vipLv);
  // Attached after the first CenterOn, so that call does not itself go through SetVipMoves; later
  // page changes do.
  if (center)
    center->onCenter.Set([this](engine::GameObject* page) { SetVipMoves(page); });
}

// Follows a change of the centred page: the page named "4" sets m_VipPage to 4 and shows the
// rewards of level 5.
void QVShopMgr::SetVipMoves(engine::GameObject* page) {
  engine::GameObject* parent = UI()->parentTran.Get();
  if (!page || !parent) return;
  m_VipPage = QVUtils::ParseInt(page->name());
  SetVipPackage(parent->Find("QVShop/QVShopVipTip"), m_VipPage + 1);
}

// The icons and pages are children of the panel and go before it. The page index returns to 0, the
// starting point for the next opening.
void QVShopMgr::ClearVipDate() {
  DestroyAll(m_VIPGetItems);
  DestroyAll(m_VipTipSub);
  DestroyAll(m_VipTip);
  m_VipPage = 0;
}

// Shows one level's rewards and sets the claim button. The button starts greyed and turns active
// only if the loop finds an unclaimed reward for a level the player has reached.
void QVShopMgr::SetVipPackage(engine::GameObject* panel, int vipLv) {
  // The icons of the level shown before are removed first, otherwise they would lie under the new
  // ones.
  DestroyAll(m_VIPGetItems);
  if (!panel) return;
  qvui::SetText(panel, "Bg/Name", uikit::Localization::Format("VIP_LV", vipLv));
  qvui::SetText(panel, "Bg/Name2", T("SHOP_TITLE_26"));
  engine::GameObject* button = qvui::At(panel, "Bg/Get/BuyButton");
  qvui::Gray(button, "Bg");
  qvui::Gray(button, "Bg/Sprite");
  qvui::SetText(button, "Name", T("RECEIVE_REWARD"));
  qvui::Show(button, "Bg", true);
  qvui::Show(button, "Bg1", false);
  // A greyed button still answers, saying why it claims nothing.
  qvui::OnClick(button, [this](engine::GameObject* b) { OnClickVipPackage(b); });
  // Kept apart from m_GetNowVipLv: this is the level on view, claimable or not, and a press on the
  // grey button is explained by it.
  m_vipShownLv = vipLv;
  for (const auto& [lv, reward] : Shop()->vipReward()) {
    if (reward.vipId != vipLv) continue;
    int k = 0;
    if (reward.dropItem)
      for (const auto& item : reward.dropItem->rewardItems) {
        // Icons stand 85 apart, at x = -250, -165 and -80 for the first three.
        m_VIPGetItems[k] = RewardIcon(qvui::At(panel, "Bg/Pos"), item, 0.8f, {85.0f * k - 250, -143, 0});
        ++k;
      }
    if (UI()->m_Vip.vipLv >= vipLv && reward.state == 0) {
      qvui::Show(button, "Bg", false);
      qvui::Show(button, "Bg1", true);
      // Changes only together with the active face, so whenever "Bg1" is shown by this method it
      // holds the level to claim.
      m_GetNowVipLv = vipLv;
    }
  }
}

void QVShopMgr::OnClickVipLeft() {
  // Page 0 is the first, so there is nothing to the left of it.
  if (m_VipPage < 1) return;
  --m_VipPage;
  auto* grid = m_VipTip[0] ? qvui::At(m_VipTip[0].Get(), "QVScrollViewHorizontal/Grid") : nullptr;
  if (auto* center = grid ? grid->GetComponent<uikit::UICenterOnChild>() : nullptr)
    if (m_VipTipSub[m_VipPage]) center->CenterOn(m_VipTipSub[m_VipPage].Get());
  // The UI run keeps its own page number, which must move along with m_VipPage.
  if (auto* run = QVUISystemRun::Instance()) run->m_VipPages = m_VipPage;
  engine::GameObject* parent = UI()->parentTran.Get();
  if (engine::GameObject* panel = parent ? parent->Find("QVShop/QVShopVipTip") : nullptr)
    SetVipPackage(panel, m_VipPage + 1);
}

void QVShopMgr::OnClickVipRight() {
  // From page 13 the step leads to 14, the last one; there it stops.
  if (m_VipPage > 13) return;
  ++m_VipPage;
  auto* grid = m_VipTip[0] ? qvui::At(m_VipTip[0].Get(), "QVScrollViewHorizontal/Grid") : nullptr;
  if (auto* center = grid ? grid->GetComponent<uikit::UICenterOnChild>() : nullptr)
    if (m_VipTipSub[m_VipPage]) center->CenterOn(m_VipTipSub[m_VipPage].Get());
  if (auto* run = QVUISystemRun::Instance()) run->m_VipPages = m_VipPage;
  engine::GameObject* parent = UI()->parentTran.Get();
  if (engine::GameObject* panel = parent ? parent->Find("QVShop/QVShopVipTip") : nullptr)
    SetVipPackage(panel, m_VipPage + 1);
}

void QVShopMgr::OnClickVipPackage(engine::GameObject* button) {
  if (m_claimPending) return;
  // A visible grey face means nothing can be claimed. A reward already taken is reported first,
  // then a level not yet reached; a level with no reward entry that the player has reached gives
  // no message.
  if (qvui::Shown(button, "Bg")) {
    const auto& rewards = Shop()->vipReward();
    const bool taken = std::any_of(rewards.begin(), rewards.end(),
                                   [this](const auto& r) { return r.second.vipId == m_vipShownLv && r.second.state != 0; });
    if (taken) {
      QVPopupWindow::ShowPopupWindow(T("ACTIVITY_TITLE_14"));
    } else if (UI()->m_Vip.vipLv < m_vipShownLv) {
      QVPopupWindow::ShowPopupWindow(uikit::Localization::Format("SHOP_VIP_REWARD_LOCKED", m_vipShownLv));
    }
    return;
  }
  protocol::VipGetAwardCS claim;
  // Reached only with the active face showing, so this is the level SetVipPackage last found
  // claimable.
  claim.vipId = m_GetNowVipLv;
  // Blocks further presses until the 6304 reply, whose Always handler releases it.
  m_claimPending = true;
  HttpMgr::HttpCmdRequest(Id(ProtocolId::E_SHOP_VIP_PACKAGE_6304), claim, true);
}
