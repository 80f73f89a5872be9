#pragma once
// The VIP shop: goods only a VIP level may buy, on pages of eight, refreshed
// by the server when its countdown ends or on demand a VIP-limited number of
// times a day for crystals. Main thread only.

#include <cstdint>
#include <vector>

#include "client/net/qv_protocol.h"
#include "client/shop/qv_risker_shop.h"
#include "client/ui/qv_reply_table.h"
#include "client/ui/qv_ui_window_mgr.h"
#include "generated/protocol/messages.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/routine.h"
#include "platform/uikit/ui_widget.h"

class QVVipShopItem : public QVShopGoodsCell {
 public:
  ENGINE_CLONEABLE(QVVipShopItem)
  static engine::Handle<QVVipShopItem> m_selectItem;

  int CellRank() const override { return 4; }
  void SetInfo(const protocol::ShopItem& item);
  void OnClick() override;
  void BuyVipJumpShop();
  void MarkBought();

  int32_t m_itemId = 0, m_serdId = 0, m_itemNum = 0, m_itemGold = 0, m_discountItemGold = 0, m_needVipLv = 0;
  bool m_isSellNull = false;

 protected:
  void Awake() override;
  void OnDestroy() override;
};

class QVVipShopWindow : public QVUIWindow {
 public:
  ENGINE_CLONEABLE(QVVipShopWindow)
  using Rsp = QVNetworkProtocol::QVProtocol::RspMsgCntx;
  static constexpr const char* kAsset = "RiskerShop/VipShopPanel";
  static constexpr const char* kCellAsset = "RiskerShop/VipShopItem";

  static QVVipShopWindow* Create();
  static QVVipShopWindow* GetInstance() { return m_self; }
  static std::string TimeLabel(float seconds) { return riskershop::TimeLabel(seconds); }

  void GetVipShopMsg();
  void SetShopInfo(const protocol::VipShopSC& msg);
  void UpdateListen();
  void ExpendCrystalRefresh();
  void ConfirmBuyListen();
  void BuyVipJumpShop() { riskershop::BuyVipJumpShop(); }
  void CloseListen();
  void CleanData();
  // m_remainNum and its label from the VIP allowance and the used count.
  void ShowRemain();

  engine::Handle<engine::GameObject> m_closeBtn, m_updateBtn;
  engine::Handle<uikit::UILabel> m_refreshTimesLabel, m_vipTimeUpdateLabel;
  QVShopPages m_pages;
  int32_t m_vipUseNum = 0;
  int32_t m_remainNum = 0;
  float m_lastTime = 0;
  float leftTime = 0;
  int32_t m_remainTime = 0;
  int32_t m_buyItemId = 0;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  engine::Routine CountDown();
  void StartCountDown();
  int32_t Allowance() const;
  static QVVipShopWindow* m_self;
  QVReplyTable m_replies{"QVVipShopWindow"};
};
