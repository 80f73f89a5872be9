#pragma once
// The mystical shop: a black market the server opens for a limited time
// (window 120, closed by itself when the time runs out), or, in a champion
// area (area type 5), the champion black market with its own goods and no
// time limit. Every purchase takes a cell's whole stock. The entry widget
// opens the shop. Main thread only.

#include <cstdint>
#include <functional>

#include "client/net/qv_protocol.h"
#include "client/shop/qv_risker_shop.h"
#include "client/ui/qv_reply_table.h"
#include "generated/protocol/messages.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/routine.h"
#include "platform/uikit/ui_widget.h"

class QVMysticalItem : public QVShopGoodsCell {
 public:
  ENGINE_CLONEABLE(QVMysticalItem)
  static constexpr const char* kAsset = "RiskerShop/MysticalItem";
  static engine::Handle<QVMysticalItem> m_selectItem;

  int CellRank() const override { return 4; }
  void SetInfo(const protocol::ShopItem& item, bool championBlack);
  void OnClick() override;
  void ConfirmBuyItem();
  void MarkBought();

  int32_t m_itemId = 0, m_serdId = 0, m_itemNum = 0, m_itemCrystalNum = 0, m_disItemCrystalNum = 0;
  bool isBuyItem = false;
  bool isChampionBlack = false;

 protected:
  void Awake() override;
  void OnDestroy() override;
};

class QVMysticalShopPanel : public QVUIWindow {
 public:
  ENGINE_CLONEABLE(QVMysticalShopPanel)
  using Rsp = QVNetworkProtocol::QVProtocol::RspMsgCntx;
  static constexpr const char* kAsset = "RiskerShop/MysticalShopPanel";
  static constexpr int32_t kChampionAreaType = 5;

  static QVMysticalShopPanel* Create();
  static QVMysticalShopPanel* GetInstance() { return m_self; }
  // Seconds the market stays open from now, from its shared record.
  static float MarketLeftTime();

  void SetShopInfo(const std::vector<protocol::ShopItem>& goods);
  void BuyItemListen();
  void CloseListen();
  void CleanData() { m_pages.CleanData(); }

  engine::Handle<engine::GameObject> m_closeBtn, m_whiteBackground;
  engine::Handle<uikit::UILabel> LbTitle, m_remainCloseTimeLabel;
  QVShopPages m_pages;
  int32_t m_remainCloseTime = 0;
  float leftTime = 0, m_lastTime = 0;
  int32_t m_areaType = 0;  // of the area the player stood in when the window was first shown
  bool isChampionBlack = false;

 protected:
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  engine::Routine CloseRemainTime();
  QVReplyTable m_replies{"QVMysticalShopPanel"};
  static QVMysticalShopPanel* m_self;
};

// The entry widget: a button that opens the shop, not on the window stack.
class QVMysticalEnterWindow : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVMysticalEnterWindow)
  static constexpr const char* kAsset = "RiskerShop/MysticalShopWindow_UI Root";
  static QVMysticalEnterWindow* Create(engine::GameObject* parent = nullptr);
  void OpenMySticalListen();

  engine::Handle<engine::GameObject> m_enterMysticalBtn;

 protected:
  void Start() override;
};
