#pragma once
// The real-PvP shop page of the refreshing-shop window: goods for medals on
// pages of eight, a cell background by arena rank, refreshes within a VIP
// allowance, and the server's own renewal timed from the list. Main thread
// only.

#include <cstdint>
#include <functional>

#include "client/net/qv_protocol.h"
#include "client/shop/qv_risker_shop.h"
#include "generated/protocol/messages.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/routine.h"
#include "platform/uikit/ui_widget.h"

class QVRealPvpShopItem : public QVShopGoodsCell {
 public:
  ENGINE_CLONEABLE(QVRealPvpShopItem)
  static engine::Handle<QVRealPvpShopItem> m_selectItem;

  int CellRank() const override { return 5; }
  void SetInfo(const protocol::ShopItem& item);
  void OnClick() override;
  void MarkBought();

  int32_t m_itemId = 0, m_itemNum = 0, m_itemHonorNum = 0, m_discountItemHonorNum = 0, m_buyItemNeedHonorNum = 0,
          m_rankLevel = 0;
  bool isBuyItem = false;

 protected:
  void Awake() override;
  void OnDestroy() override;
};

class QVRealPvpShopPanel : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVRealPvpShopPanel)
  using Rsp = QVNetworkProtocol::QVProtocol::RspMsgCntx;
  static constexpr const char* kCellAsset = "ArenaShop/RealPvpItem";
  // The arena manager's CloseHonorShop (asks for the arena data again).
  static std::function<void()>& CloseHonorShop();

  static QVRealPvpShopPanel* GetInstance() { return m_self; }

  void InitItemInfo();
  void ReceiveItem(const protocol::PvpShopSC& msg);
  void RefreshListen();
  void RefreshShop();
  void ConfirmBuyListen();
  void BuyVipJumpShop() { riskershop::BuyVipJumpShop(); }
  void CloseBtnListen();
  void CleanData() { m_pages.CleanData(); }

  engine::Handle<engine::GameObject> m_closeBtn, m_refreshBtn;
  engine::Handle<uikit::UILabel> m_refreshTimesLabel;
  QVShopPages m_pages;
  int32_t m_buyItemId = 0, m_buyPrice = 0, m_buyRankLevel = 0;
  int32_t m_remainNum = 0, m_vipUseNum = 0, m_remainTime = 0;
  float m_lastTime = 0, m_leftTime = 0;

 protected:
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  engine::Routine StartRefreshCountDown();
  void ShowRemain();
  void NetworkProc(const Rsp& rsp);
  static QVRealPvpShopPanel* m_self;
  bool listening_ = false;
};
