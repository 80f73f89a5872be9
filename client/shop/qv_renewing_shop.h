#pragma once
// A page of the refreshing-shop window whose goods the server renews on a
// timer: goods on pages of eight, paid renewals within a VIP allowance, the
// server's own renewal timed on real time from the list (hidden time
// included; one request per deadline) and a confirmed purchase. The honour
// and real-PvP pages are this page with their own ids, VIP kinds, texts and
// currency event. Main thread only.

#include <cstdint>
#include <vector>

#include "client/core/qv_macro.h"
#include "client/net/http_mgr.h"
#include "client/net/protocol_id.h"
#include "client/net/qv_protocol.h"
#include "client/protocol/codec.h"
#include "client/shop/qv_risker_shop.h"
#include "client/ui/qv_reply_table.h"
#include "generated/protocol/messages.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/routine.h"
#include "platform/uikit/ui_widget.h"

// What tells one renewing page from another.
struct QVRenewingShopSetup {
  const char* logName;  // the page's class, for log lines
  QVNetworkProtocol::ProtocolId listId, refreshId, buyId;
  int32_t allowanceKind;  // VIP kind of the renewal allowance
  int32_t priceKind;      // VIP kind of the renewal price column
  const char* titleKey;   // renewal dialog title
  const char* priceKey;   // renewal price question, formatted with the price
  QVMacro shownEvent;     // broadcast with true when shown, false when hidden
  const char* cellAsset;
};

// One goods cell: the fields and the filling every renewing page shares.
class QVRenewingShopCell : public QVShopGoodsCell {
 public:
  void SetInfo(const protocol::ShopItem& item);
  void MarkBought();

  int32_t m_itemId = 0, m_itemNum = 0, m_itemHonorNum = 0, m_discountItemHonorNum = 0, m_rankLevel = 0;
  bool isBuyItem = false;

 protected:
  void Awake() override;
  // True when the tap ends at the sold-out popup.
  bool RefuseSoldOut() const;
};

class QVRenewingShopPage : public engine::Component {
 public:
  using Rsp = QVNetworkProtocol::QVProtocol::RspMsgCntx;
  static constexpr const char* kCountDown = "StartRefreshCountDown";

  void InitItemInfo();
  void RefreshListen();
  void RefreshShop();
  void ConfirmBuyListen();
  void BuyVipJumpShop() { riskershop::BuyVipJumpShop(); }
  void CloseBtnListen();
  void CleanData() { m_pages.CleanData(); }

  engine::Handle<engine::GameObject> m_closeBtn, m_refreshBtn;
  engine::Handle<uikit::UILabel> m_refreshTimesLabel;
  QVShopPages m_pages;
  int32_t m_buyItemId = 0;
  int32_t m_remainNum = 0, m_vipUseNum = 0, m_remainTime = 0;
  float m_lastTime = 0, m_leftTime = 0;

 protected:
  explicit QVRenewingShopPage(const QVRenewingShopSetup& setup) : setup_(setup) {}

  void OnEnable() override;
  void OnDisable() override;

  // A list reply's contents, shown after the page was cleared.
  void ShowList(int32_t refreshTimes, int32_t remainingRefreshTime, const std::vector<protocol::ShopItem>& goods);

  virtual void BecomeCurrent() = 0;  // records the page class-wide
  // Declares the entry of the page's list reply.
  virtual void DeclareList(QVReplyTable& replies) = 0;
  virtual void SendBuy(int32_t itemId) = 0;
  virtual void FillCell(engine::GameObject* cell, const protocol::ShopItem& item) = 0;
  virtual void MarkSelectedBought() = 0;
  const QVRenewingShopSetup& setup() const { return setup_; }

 private:
  void FirstActivation();
  engine::Routine StartRefreshCountDown();
  void ShowRemain();

  QVRenewingShopSetup setup_;
  QVReplyTable m_replies{setup_.logName};
  bool activated_ = false;
};

// The typed layer: the page's own list and buy records, its cell kind and
// its class-wide open page and chosen cell.
template <class Page, class Cell>
class QVRenewingShopCellOf : public QVRenewingShopCell {
 public:
  static inline engine::Handle<Cell> m_selectItem;

  void OnClick() override {
    if (RefuseSoldOut()) return;
    Page* page = Page::GetInstance();
    if (!page) return;
    engine::Handle<Page> target(page);
    riskershop::AskBuy([target] {
      if (target) target->ConfirmBuyListen();
    });
    page->m_buyItemId = m_itemId;
    RecordChoice(*page);
    m_selectItem = static_cast<Cell*>(this);
  }

 protected:
  // What else the page keeps of the chosen cell.
  virtual void RecordChoice(Page&) {}
  void OnDestroy() override { m_selectItem = nullptr; }
};

template <class Page, class Cell, class ListSC, class BuyCS>
class QVRenewingShopPageOf : public QVRenewingShopPage {
 public:
  static Page* GetInstance() { return m_self; }

  void ReceiveItem(const ListSC& msg) { ShowList(msg.refreshTimes, msg.remainingRefreshTime, msg.itmes); }

 protected:
  using QVRenewingShopPage::QVRenewingShopPage;

  void OnDestroy() override {
    if (m_self == this) m_self = nullptr;
  }
  void BecomeCurrent() override { m_self = static_cast<Page*>(this); }
  void DeclareList(QVReplyTable& replies) override {
    replies.On<ListSC>(setup().listId, [this](const ListSC& msg) {
      CleanData();
      ReceiveItem(msg);
    });
  }
  void SendBuy(int32_t itemId) override {
    BuyCS req;
    req.itemId = itemId;
    QVNetworkProtocol::HttpMgr::HttpCmdRequest(static_cast<int32_t>(setup().buyId), req, true);
  }
  void FillCell(engine::GameObject* cell, const protocol::ShopItem& item) override {
    auto* c = cell->GetComponent<Cell>();
    if (!c) c = cell->AddComponent<Cell>();
    c->SetInfo(item);
  }
  void MarkSelectedBought() override {
    if (Cell::m_selectItem) Cell::m_selectItem->MarkBought();
  }

 private:
  static inline Page* m_self = nullptr;
};
