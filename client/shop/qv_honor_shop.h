#pragma once
// The honour page of the refreshing-shop window (the arena's shop): goods
// for honour on pages of eight, paid renewals within the VIP allowance, and
// the server's own renewal timed on real time from the list, hidden time
// included; one request per deadline. Main thread only.

#include <cstdint>

#include "client/net/qv_protocol.h"
#include "client/shop/qv_risker_shop.h"
#include "generated/protocol/messages.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/routine.h"
#include "platform/uikit/ui_widget.h"

class QVHonorShopItem : public QVShopGoodsCell {
 public:
  ENGINE_CLONEABLE(QVHonorShopItem)
  static engine::Handle<QVHonorShopItem> m_selectItem;

  int CellRank() const override { return 6; }
  void SetInfo(const protocol::ShopItem& item);
  void OnClick() override;
  void MarkBought();

  int32_t m_itemId = 0, m_itemNum = 0, m_itemHonorNum = 0, m_discountItemHonorNum = 0, m_rankLevel = 0;
  bool isBuyItem = false;

 protected:
  void Awake() override;
  void OnDestroy() override;
};

class QVHonorShopWindow : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVHonorShopWindow)
  using Rsp = QVNetworkProtocol::QVProtocol::RspMsgCntx;
  static constexpr const char* kCellAsset = "ArenaShop/HonorItem";
  static constexpr const char* kCountDown = "StartRefreshCountDown";

  static QVHonorShopWindow* GetInstance() { return m_self; }

  void InitItemInfo();
  void ReceiveItem(const protocol::ArenaShopSC& msg);
  void RefreshListen();
  void RefreshShop();
  void ConfirmBuyListen();
  void CloseBtnListen();
  void CleanData() { m_pages.CleanData(); }

  engine::Handle<engine::GameObject> m_closeBtn, m_refreshBtn;
  engine::Handle<uikit::UILabel> m_refreshTimesLabel;
  QVShopPages m_pages;
  int32_t m_buyItemId = 0;
  int32_t m_remainNum = 0, m_vipUseNum = 0, m_remainTime = 0;
  float m_lastTime = 0, m_leftTime = 0;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void FirstActivation();
  engine::Routine StartRefreshCountDown();
  void ShowRemain();
  void NetworkProc(const Rsp& rsp);
  static QVHonorShopWindow* m_self;
  bool listening_ = false;
  bool activated_ = false;
};
