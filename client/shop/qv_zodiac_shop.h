#pragma once
// The zodiac shop: goods for stars on pages of eight, renewed by the server
// on a timer and refreshed earlier within the VIP allowance. It is the
// zodiac page of the refreshing-shop window and can open as its own window
// (id 104, which it shares with the shop). Main thread only.

#include <cstdint>

#include "client/net/qv_protocol.h"
#include "client/shop/qv_risker_shop.h"
#include "client/ui/qv_reply_table.h"
#include "generated/protocol/messages.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/uikit/ui_widget.h"

class QVTwelveStartShopItem : public QVShopGoodsCell {
 public:
  ENGINE_CLONEABLE(QVTwelveStartShopItem)
  static constexpr const char* kAsset = "RiskerShop/TwelveStartItem";
  static engine::Handle<QVTwelveStartShopItem> m_selectItem;

  int CellRank() const override { return 3; }
  void SetInfo(const protocol::ShopItem& item);
  void OnClick() override;
  void MarkBought();

  int32_t m_itemId = 0, m_itemNum = 0, m_itemStartNum = 0, m_disStartNum = 0;
  bool isBuyItem = false;

 protected:
  void Awake() override;
  void OnDestroy() override;
};

class QVTwelveStartShopWindow : public QVUIWindow {
 public:
  ENGINE_CLONEABLE(QVTwelveStartShopWindow)
  using Rsp = QVNetworkProtocol::QVProtocol::RspMsgCntx;
  static constexpr const char* kAsset = "RiskerShop/TwelveStartShopWindow";

  // The zodiac shop as its own window; nullptr (logged) when it cannot open.
  static QVTwelveStartShopWindow* Create();
  // The page shown last (its own window or the refreshing shop's page).
  static QVTwelveStartShopWindow* GetInstance() { return m_self; }

  void InitItemInfo();
  void InitShopItemInfo(const protocol::ZodiacShopSC& msg);
  void RemainTimeCount();
  void UpdateListen();
  void RefreshShop();
  void ConfirmBuyStartItem();
  void BuyItemListen();
  void BuyVipJumpShop() { riskershop::BuyVipJumpShop(); }
  void CloseListen();
  void CleanData() { m_pages.CleanData(); }

  engine::Handle<engine::GameObject> m_closeBtn, m_updateBtn, m_whiteBackground;
  engine::Handle<uikit::UILabel> m_freeRefreshLabel;
  QVShopPages m_pages;
  int32_t m_remainRefreshNum = 0, m_vipUseNum = 0, m_remainRefreshTime = 0;
  int32_t m_buyItemId = 0;

 protected:
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  QVReplyTable m_replies{"QVTwelveStartShopWindow"};
  static QVTwelveStartShopWindow* m_self;
};
