#pragma once
// The newbie privilege pack (window 184): the pack's items and one button
// that buys it through the channel, then claims it (7164), then only says it
// is done. The state lives in the stored offer record (7162) and is written
// back there on every change; it turns claimable only on the server's 1804
// for the pack's goods. Main thread only.

#include "client/activities/qv_paid_order_guard.h"
#include "client/net/qv_protocol.h"
#include "client/ui/qv_reply_table.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"

class QVNewbiePrivilegeWindow : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVNewbiePrivilegeWindow)
  using Rsp = QVNetworkProtocol::QVProtocol::RspMsgCntx;
  static constexpr const char* kAsset = "UIWindows/NewbiePrivilegeWindow";

  // The shown window; nullptr when the asset is missing, the stack refuses
  // it or no offer is stored.
  static QVNewbiePrivilegeWindow* Create();
  static QVNewbiePrivilegeWindow* Instance() { return s_self.Get(); }

  void Show();
  void SetPurchaseBtnState(int state);
  void PurchaseBtnOnClick();
  void CloseBtnOnClick();
  // A finished order: the offer's own is credited and its button shows bought.
  void OnNetworkProc(const protocol::OrderFinishSC& done);
  QVReplyTable m_replies{"QVNewbiePrivilegeWindow"};
  bool PaymentAwaitingCredit() const { return m_order.AwaitingCredit(); }

  engine::Handle<engine::GameObject> m_purhcaseBtn, m_closeBtn, m_itemGridCS, m_bgTex;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  static engine::Handle<QVNewbiePrivilegeWindow> s_self;
  QVPaidOrderGuard m_order;
};
