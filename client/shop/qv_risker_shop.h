#pragma once
// The refreshing shop: its window with the adventurer, honour, real-PvP and
// zodiac pages, the adventurer rows with their quantity stepper, and what
// the item shops share (the goods slot that routes a tap to its cell, the
// paged goods grid with its dots, the refresh decision, the countdown text)
// plus the refreshing-shop table. Main thread only.

#include <cstdint>
#include <functional>
#include <map>
#include <string_view>
#include <string>
#include <vector>

#include "client/config/qv_text_tables.h"
#include "client/net/qv_protocol.h"
#include "client/ui/qv_reply_table.h"
#include "client/ui/qv_ui_item_slot.h"
#include "client/ui/qv_ui_window_mgr.h"
#include "generated/protocol/messages.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/uikit/ui_controls.h"
#include "platform/uikit/ui_layout.h"
#include "platform/uikit/ui_widget.h"

class QVInstallRecord;

// The refreshing-shop table (one row per shop level) and the shop level in
// force at each refresh ordinal.
class QVRiskerShopDataMgr {
 public:
  static QVRiskerShopDataMgr* SharedInstance();
  // Takes the table's step of the config load.
  static void InstallLoader(QVInstallRecord& record);

  // Reads the table; throws the config load's error and then keeps the rows it had.
  void LoadRiskerShopData();
  void PrepUpdateLoadData();
  // Rows in file order (tests and loaders).
  void SetRows(std::vector<QVLocalRiskerShopInfo> rows);

  int32_t GetLocalRefreshCount(int32_t shopLv) const;
  int32_t GetExtendCrystalCount(int32_t shopLv) const;
  // The shop level at the k-th refresh (from 1); 0 when the table has none.
  int32_t ShopLevelAtRefresh(int32_t k) const;

  std::vector<QVLocalRiskerShopInfo> m_localRiskerShopList;
  std::map<int32_t, int32_t> m_riskerDic;

 private:
  void BuildRefreshMap();
};

namespace riskershop {

// "HH:MM:SS" of a number of seconds; hours are not limited to 24.
std::string TimeLabel(float seconds);

// The answer of a refresh button: what it offers for the remaining count.
struct RefreshOffer {
  enum Kind { kNone, kPaid, kVipJump } kind = kNone;
  int32_t price = 0;  // kPaid
  int32_t nextVip = 0;  // kVipJump
};
// r = the VIP allowance of `vipKind` minus `used`; a paid refresh prices the
// (used + 1)-th repetition by `priceKind`. A price the table lacks (-1) is
// not offered (logged).
RefreshOffer DecideRefresh(int32_t vipLv, int32_t used, int32_t vipKind, int32_t priceKind, int32_t* remaining = nullptr);
// Shows the refresh decision: a paid refresh question (`priceText` formatted
// with the price) or the VIP page question; `refresh` and `jump` on confirm.
void OfferRefresh(const RefreshOffer& offer, const std::string& titleKey, const std::string& priceTextKey,
                  std::function<void()> refresh, std::function<void()> jump);
// Opens the shop window on its diamond page.
void BuyVipJumpShop();
// The confirm dialog of a goods purchase.
void AskBuy(std::function<void()> confirm);
// Fills a goods cell's shared widgets from its entry: the sold-out mark
// ("SellNull") when none is left, the two price labels, "AmountLabel", the
// item slot and "NameLabel". True when the entry is sold out.
bool FillGoodsCell(engine::GameObject* cell, const protocol::ShopItem& item, std::string_view priceLabel,
                   std::string_view discountLabel);
// A bought cell: sold-out mark, amount 0 on its label and its slot.
void MarkGoodsBought(engine::GameObject* cell);
// A stack window from its asset under `id`, the component added; nullptr
// (logged) when the asset is missing or the stack refuses it.
engine::GameObject* OpenStackWindow(const char* asset, int id, const std::function<void(engine::GameObject*)>& addComponent);

}  // namespace riskershop

// One goods cell of an item shop: the slot routing finds it above the slot.
class QVShopGoodsCell : public engine::Component {
 public:
  // Lower ranks win when one object carries cells of several kinds.
  virtual int CellRank() const = 0;
  virtual void OnClick() = 0;
};

// The item slot of every shop goods cell.
class QVRiskerItemSlot : public QVUIItemBaseSlot {
 public:
  ENGINE_CLONEABLE(QVRiskerItemSlot)
  // A server-defined chest (item type 1200) opens its contents for buying;
  // the contents window's buy button calls RouteToCell.

  void ClickHandler() override;
  bool Replace(QVUIItemBaseSlot*) override { return false; }
  // The owner cell's tap; nothing when the slot has none.
  void RouteToCell();
  int32_t ItemId() const;
};

// A goods page of eight, its cells and its dots: the grid the zodiac,
// mystical, real-PvP and VIP pages share.
class QVShopPages {
 public:
  engine::Handle<uikit::UIGrid> m_itemNode;          // the page node
  engine::Handle<engine::GameObject> m_whitePage;    // dot template
  engine::Handle<uikit::UIGrid> m_whitePointNode;    // dot grid
  std::vector<engine::Handle<engine::GameObject>> m_pagesNodeList, m_itemList, m_whiteList;
  int32_t count = 0;
  engine::Vector3 scrollHome{-25, -43, 0};

  // Finds the widgets under `root` ("ScrollView/Pages", "WhitePoint", "WhitePage").
  void Bind(engine::GameObject* root);
  // Lays out every good on ceil(n / 8) pages of `cellAsset`; `fill` fills a
  // new cell; one dot a page when there are `dotsFrom` pages or more.
  void Build(const std::vector<protocol::ShopItem>& goods, const std::string& cellAsset,
             const std::function<void(engine::GameObject*, const protocol::ShopItem&)>& fill, int32_t dotsFrom = 2);
  // The dots for the centred page.
  void Maker(engine::GameObject* centred);
  // Maker as the callback of the pages' centring.
  void WhiteMaker(engine::GameObject* pages);
  void CleanData();
};

class QVRiskerShopItem : public QVShopGoodsCell {
 public:
  ENGINE_CLONEABLE(QVRiskerShopItem)
  enum OpenType : int32_t { E_TYPE_OPEN = 0, E_TYPE_UNOPEN = 1 };
  static engine::Handle<engine::GameObject> m_staCurrSelectedItem;

  int CellRank() const override { return 0; }
  void SetInfo(const protocol::ShopItem& item);
  void OnClick() override;
  void MarkBought();

  int32_t m_itemId = 0, m_serdId = 0, m_itemNum = 0, m_itemGold = 0, m_discountItemGold = 0;
  bool m_isSellNull = false;
  OpenType m_itemType = E_TYPE_UNOPEN;

 protected:
  void OnDestroy() override;
};

// One adventurer row: item, name, total price, quantity stepper, buy button.
class QVRiskerItem : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVRiskerItem)
  void Init(const protocol::ShopItem* item);
  void BuyBtnClick();
  void ReductPress(bool pressed);
  void PlusPress(bool pressed);
  void AutoReduct();
  void AutoPlus();

  int32_t m_curNum = 1;
  bool m_hasData = false;
  protocol::ShopItem m_data{};

 protected:
  void Awake() override;
  void Start() override;

 private:
  void ShowNum();
};

// The adventurer page: asks for the goods when first shown, rebuilds its rows
// on every list reply (also while hidden).
class QVRiskerShopPanel : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVRiskerShopPanel)
  using Rsp = QVNetworkProtocol::QVProtocol::RspMsgCntx;
  void Init(const protocol::AdventurerShopSC& msg);

  engine::Handle<engine::GameObject> ItemModel;
  engine::Handle<uikit::UIGrid> ItemGrid;

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  QVReplyTable m_replies{"QVRiskerShopPanel"};
};

class QVRiskerShopWindow : public QVUIWindow {
 public:
  ENGINE_CLONEABLE(QVRiskerShopWindow)
  using Rsp = QVNetworkProtocol::QVProtocol::RspMsgCntx;
  static constexpr const char* kAsset = "RiskerShop/RiskerShopWindow";
  static constexpr const char* kObjectName = "RiskerShopWindow(Clone)";
  enum class Page { kRisker, kArena, kRealPvp, kTwelveStart };

  static QVRiskerShopWindow* Create();
  static QVRiskerShopWindow* CreateArenaShop();
  static QVRiskerShopWindow* CreateLmShop();
  static QVRiskerShopWindow* CreateFsShop();
  static QVRiskerShopWindow* GetInstance() { return m_self; }

  void ShowVipShopBtn();
  void ExpendCrystalRefresh();
  void BuyVipJumpShop() { riskershop::BuyVipJumpShop(); }
  void ConfirmItemListen();
  void BuyItemListen();
  void CleanData();
  void CloseRiskerShopListen();
  // The close button's click sound.
  static void ClosePanelSound();

  engine::Handle<engine::GameObject> m_closeRiskerShopPanelBtn, m_vipEnterBtn, m_riskerShopPanel, m_arenaShopPanel,
      m_QVRealPvpShopPanel, m_TwelveStartPanel;
  engine::Handle<uikit::UIToggle> m_riskerToggle, m_arenaToggle, m_realPvpToggle, m_TwelveStartToggle;
  int32_t m_buyItemId = 0;
  int32_t m_costGoldNum = 0;
  std::vector<engine::Handle<engine::GameObject>> m_riskerItemList, m_pagesNodeList, m_whiteList;

 protected:
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  static QVRiskerShopWindow* Open(Page page);
  void ShowPage(Page page);
  static QVRiskerShopWindow* m_self;
  QVReplyTable m_replies{"QVRiskerShopWindow"};
};
