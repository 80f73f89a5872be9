#pragma once
// The honour page of the refreshing-shop window (the arena's shop): the
// renewing-goods page sold for honour, renewals on the arena shop's VIP
// allowance and price. Main thread only.

#include "client/config/qv_vip_local_data_mgr.h"
#include "client/shop/qv_renewing_shop.h"

class QVHonorShopWindow;

class QVHonorShopItem : public QVRenewingShopCellOf<QVHonorShopWindow, QVHonorShopItem> {
 public:
  ENGINE_CLONEABLE(QVHonorShopItem)
  int CellRank() const override { return 6; }
};

class QVHonorShopWindow : public QVRenewingShopPageOf<QVHonorShopWindow, QVHonorShopItem, protocol::ArenaShopSC,
                                                      protocol::ArenaShopBuyItemCS> {
 public:
  ENGINE_CLONEABLE(QVHonorShopWindow)
  static constexpr const char* kCellAsset = "ArenaShop/HonorItem";
  static constexpr QVRenewingShopSetup kSetup{
      .logName = "QVHonorShopWindow",
      .listId = QVNetworkProtocol::ProtocolId::E_GET_HONOR_SHOP_MSG_1608,
      .refreshId = QVNetworkProtocol::ProtocolId::E_REFRESH_SHOP_MSG_1609,
      .buyId = QVNetworkProtocol::ProtocolId::E_BUY_ITEM_MSG_1610,
      .allowanceKind = QVVipLocalDataMgr::E_ARENASHOP,
      .priceKind = QVVipLocalDataMgr::E_ARENASHOP,
      .titleKey = "HONOR_SHOP",
      .priceKey = "REFRESH_EXPEND_HONOR",
      .shownEvent = QVMacro::CST_SHOW_PVP_CURRENCY,
      .cellAsset = kCellAsset};

  QVHonorShopWindow() : QVRenewingShopPageOf(kSetup) {}
};
