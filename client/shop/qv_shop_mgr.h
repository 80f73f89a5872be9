#pragma once
// The shop window ("QVShop", window 104): the crystal, gold, VIP-package and
// month-card pages built from the mall data the UI system keeps, the VIP
// header, the buying side (paid orders through the channel SDK bridge, gold
// and VIP packs for crystals), the shop's replies, and the VIP privilege
// pages with the level rewards. Main thread only.

#include <cstdint>
#include <map>
#include <string>

#include "client/net/qv_protocol.h"
#include "client/ui/qv_reply_table.h"
#include "client/ui/qv_ui_system.h"
#include "platform/engine/game_object.h"
#include "platform/uikit/ui_controls.h"

// Bindings to the children of the open window object.
struct QVShop {
  explicit QVShop(engine::GameObject* root);
  void SetUIData();

  engine::Handle<engine::GameObject> m_root;
  engine::Handle<engine::GameObject> m_CloseButton, m_BuyDiamondButton, m_BuyGoldButton, m_BuyPackageButton,
      m_BuyOtherButton, m_VipObj;
  engine::Handle<uikit::UIToggle> m_DiamondToggle, m_GlodToggle, m_MonthCardsToggle;
  // The gold tab's own mark, so that the gold page marks its own tab.
  engine::Handle<uikit::UIToggle> m_GoldTabToggle;
  engine::Handle<uikit::UISprite> m_SprObj;
  engine::Handle<uikit::UILabel> m_VipLv, m_NextVip;
  engine::Handle<uikit::UIProgressBar> m_VipProgress;
  // Effect slots "TeXiao/TeXiao1".. of the crystal page; the gold page's
  // slots 1 to 6 (entries 0 to 5) and the crystal and gold variants of slots
  // 5 and 6 (entries 6 to 9); each slot's picture sprite.
  static constexpr int kDiamondSlots = 15, kShopObjs = 14, kSlotSprites = 10;
  engine::Handle<engine::GameObject> m_diamondTransList[kDiamondSlots];
  engine::Handle<engine::GameObject> m_ShopObj[kShopObjs];
  engine::Handle<uikit::UISprite> m_ShopSprint[kSlotSprites];
};

class QVShopMgr : public QVBaseUIMgr {
 public:
  using Rsp = QVNetworkProtocol::QVProtocol::RspMsgCntx;
  static constexpr const char* kUIName = "QVShop";
  static constexpr int kVipRewardRedKey = 180000051;
  static constexpr int kCardTextureWidth = 250, kCardTextureHeight = 344;

  QVShopMgr() : QVBaseUIMgr(kUIName) {}
  // The registered manager, or null while the shop area is not installed.
  static QVShopMgr* Instance();

  void Init() override;
  void Close() override;
  void InitDate();
  void CloseUI();

  // Pages.
  // The four goods tabs and the VIP header.
  void OnClickDiamondButton(engine::GameObject* clicked);
  void OnClickGoldButton(engine::GameObject* clicked);
  void OnClickVipPackageBtn(engine::GameObject* clicked);
  void OnClickOtherButton(engine::GameObject* clicked);
  void OnClickVipButton(engine::GameObject* clicked);
  void DiamondGet();
  void GoldGet();
  void ClearDictionaryDate();
  void SetDiamond();
  void SetGold();
  void SetVIPPackage();
  void SetOther();
  void SetVipDate();

  // Buying.
  void OnClickBuyDianmondButton(engine::GameObject* button);
  void OnClickBuyMonthCradsButton(engine::GameObject* button);
  void GoToAllDayMonthCrads(const std::string& goodName);
  void GetOrderId(int goodId, int price, const std::string& goodName);
  void OnClickBuyGoldButton(engine::GameObject* button);
  void OnClickBuyPackageButton(engine::GameObject* button);
  void BuyPackage();
  void SetResp(int entry);
  void DeclareReplies();
  // The shop's state replies: the month cards (7100), a bought card (7105)
  // and the VIP level (7401).
  void OnDiamondResp(const protocol::MallInfoSC& msg);
  void OnDiamondResp(const protocol::BugMonthCardSC& msg);
  void OnDiamondResp(const protocol::GetVipInfoSC& msg);

  // VIP privilege pages.
  void OcClickVipBtn();
  // The privilege page the scroll centred on.
  void SetVipMoves(engine::GameObject* page);
  void ClearVipDate();
  void SetVipPackage(engine::GameObject* panel, int vipLv);
  void OnClickVipLeft();
  void OnClickVipRight();
  void OnClickVipPackage(engine::GameObject* button);

  std::unique_ptr<QVShop> m_QVShop;
  std::map<int, engine::Handle<engine::GameObject>> m_ScrollViewObj, m_DicCardIcon, m_VipTip, m_VipTipSub,
      m_VIPGetItems;
  bool m_bVipUI = false;
  bool m_bUpData = false;
  int m_VipPage = 0;
  int m_MouhtsCards = 0;
  int m_DiamondNum = 0;
  engine::Handle<engine::GameObject> m_DiamondObj;
  int m_VIPpackAgeId = 0;
  int m_GetNowVipLv = 0;
  int m_vipShownLv = 0;  // the level whose reward the panel shows
  // Claims sent and not yet answered, so a claim or a pack is sent once.
  bool m_claimPending = false, m_packPending = false, m_goldPending = false;
  // The gold goods being bought and its buy button, whose extra's note goes
  // once the purchase is answered.
  int m_goldKey = 0;
  engine::Handle<engine::GameObject> m_goldObj;

  static inline int m_normalMonthCardId = 10654583;
  static inline int m_lifeMonthCardId = 200101025;
  static inline int m_vipMonthCardId = 10654585;

  // After a recharge: asks for the ongoing activities (6506) and refreshes
  // the open activity windows.
  static void RefreshActivities();
  // Removes the red mark of `key` from the ongoing activities and, when none
  // is left, the activities' red mark and the city's red point.
  static void TakeDownVipRewardMark(int key);

 private:
  engine::GameObject* Root() const;
  engine::GameObject* NewPage(const char* scrollAsset, engine::Vector3 position);
  engine::GameObject* NewCard(const char* asset, engine::GameObject* grid, float scale, engine::Vector3 position);
  void FirstPage();
  void VipHeaderTabs(bool shown);
  // Shows what effect slot `slot`'s own camera sees on the card's texture.
  static void ShowSlotOnCard(engine::GameObject* slot, engine::GameObject* card);
  QVReplyTable m_replies{"QVShopMgr"};
};
