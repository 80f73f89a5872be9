#pragma once
// The real-PvP shop page of the refreshing-shop window: the renewing-goods
// page sold for medals, renewals on the real-PvP shop's VIP allowance at the
// zodiac shop's price. Main thread only.

#include <functional>

#include "client/config/qv_vip_local_data_mgr.h"
#include "client/shop/qv_renewing_shop.h"

class QVRealPvpShopPanel;

class QVRealPvpShopItem : public QVRenewingShopCellOf<QVRealPvpShopPanel, QVRealPvpShopItem> {
 public:
  ENGINE_CLONEABLE(QVRealPvpShopItem)
  int CellRank() const override { return 5; }
  void SetInfo(const protocol::ShopItem& item) {
    QVRenewingShopCell::SetInfo(item);
    m_buyItemNeedHonorNum = item.price;
  }

  int32_t m_buyItemNeedHonorNum = 0;

 protected:
  void RecordChoice(QVRealPvpShopPanel& page) override;
};

class QVRealPvpShopPanel : public QVRenewingShopPageOf<QVRealPvpShopPanel, QVRealPvpShopItem, protocol::PvpShopSC,
                                                       protocol::PvpShopBuyItemCS> {
 public:
  ENGINE_CLONEABLE(QVRealPvpShopPanel)
  static constexpr const char* kCellAsset = "ArenaShop/RealPvpItem";
  static constexpr QVRenewingShopSetup kSetup{
      .logName = "QVRealPvpShopPanel",
      .listId = QVNetworkProtocol::ProtocolId::E_GET_REAL_PVP_SHOP_1612,
      .refreshId = QVNetworkProtocol::ProtocolId::E_REFRESH_SHOP_MSG_1613,
      .buyId = QVNetworkProtocol::ProtocolId::E_BUY_ITEM_MSG_1614,
      .allowanceKind = QVVipLocalDataMgr::E_REAL_PVP_SHOP,
      .priceKind = QVVipLocalDataMgr::E_ZODIACSHOP,  // the price column is the zodiac shop's
      .titleKey = "REAL_PVP_SHOP",
      .priceKey = "REFRESH_EXPEND_REAL_PVP_MEDAL",
      .shownEvent = QVMacro::CAST_SHOW_REAL_PVP_SHOP,
      .cellAsset = kCellAsset};
  QVRealPvpShopPanel() : QVRenewingShopPageOf(kSetup) {}

  int32_t m_buyPrice = 0, m_buyRankLevel = 0;
};

inline void QVRealPvpShopItem::RecordChoice(QVRealPvpShopPanel& page) {
  page.m_buyPrice = m_buyItemNeedHonorNum;
  page.m_buyRankLevel = m_rankLevel;
}
