#pragma once
// The discount market (window 181): the server's offers (7144, stored by the
// application manager's route whether the window is open or not) drawn as
// claim offers, crystal buys (both 7145) and money buys through the
// channel's order, with the event's countdown. After the channel reports a
// money payment no offer orders again until the server's notice (1804 or a
// fresh 7144). Main thread only.

#include <memory>
#include <string>
#include <vector>

#include "client/activities/qv_paid_order_guard.h"
#include "client/net/qv_protocol.h"
#include "client/ui/qv_reply_table.h"
#include "generated/protocol/messages.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/routine.h"
#include "platform/uikit/ui_widget.h"

enum class ActivityItemType : int {
  E_NONE = 0,
  E_CONSUME_CRYSTAL_RECEIVE = 1,
  E_PERSONAL_LIMIT_MONEY_TO_BUY = 2,
  E_SINGLE_SERVER_LIMIT_MONEY_TO_BUY = 3,
  E_ALL_SERVER_LIMIT_MONEY_TO_BUY = 4,
  E_PERSONAL_LIMIT_CRYSTAL_TO_BUY = 5,
  E_SINGLE_SERVER_LIMIT_CRYSTAL_TO_BUY = 6,
  E_ALL_SERVER_LIMIT_CRYSTAL_TO_BUY = 7,
  E_TOTAL_RECHARGE_RECEIVE = 8,
  MAX = 9,
};

enum class ActivityItemState : int { E_UNCATCH = 0, E_RECEIVABLE = 1, E_RECEIVED = 2, E_BUYABLE = 3, E_SOLD_OUT = 4, MAX = 5 };

// One offer as drawn, made anew for every drawing.
struct ActivityCntx {
  int m_id = 0;
  ActivityItemType m_type = ActivityItemType::E_NONE;
  std::string m_title;
  int m_conditionValue = 0, m_catchValue = 0;
  int m_leftTime = 0, m_totalTime = 0, m_rewardTime = 0;
  float m_oldPrice = 0, m_newPrice = 0;
  int m_state = 0;  // an ActivityItemState, or the server's value as sent
  std::vector<protocol::ItemMsg> m_itemList;
};

class QVActivityPreferentialMarketWindow : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVActivityPreferentialMarketWindow)
  using Rsp = QVNetworkProtocol::QVProtocol::RspMsgCntx;
  static constexpr const char* kAsset = "UIWindows/PreferentialMarketWindow";
  static constexpr int CST_TOTAL_GIFT_NUM_NEED_SHOW = 99;

  static QVActivityPreferentialMarketWindow* Create();
  static QVActivityPreferentialMarketWindow* Instance() { return s_self.Get(); }
  // The last successful 7144, kept by the application manager's route.
  static std::shared_ptr<protocol::DiscountMallSC> m_activityData;
  // When it came (real time since start-up): its time left counts from then.
  static double m_activityDataAt;

  void Show();
  void Show(const protocol::DiscountMallSC* data);
  void RefreshAllItems();
  void CloseWindow();
  void DoReceiveReward(engine::GameObject* button);
  void DoCrystalBuy(engine::GameObject* button);
  void DoMoneyBuy(engine::GameObject* button);
  QVReplyTable m_replies{"QVActivityPreferentialMarketWindow"};
  void SetCountDownLabel(int seconds);
  static ActivityCntx CreateActivityCntx(const protocol::PackReward& offer, int position);
  bool PaymentAwaitingCredit() const { return m_order.AwaitingCredit(); }

  // The last order asked of the channel (goods, price, name, extra text).
  struct Order {
    int goodsId = 0, price = 0;
    std::string name, ext;
  };
  Order m_lastOrder;

  engine::Handle<engine::GameObject> m_closeBtn, m_activityItemPref, m_activityItemGrid;
  engine::Handle<uikit::UILabel> m_ruleLabel, m_countDownLabel;
  bool m_isActivityOver = false;
  float m_activityLeftTime = 3;
  std::vector<engine::Handle<engine::GameObject>> m_activityItemGoList;
  bool m_isFirstEnter = true;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;

 private:
  // A drawn offer object from the template, kept in m_activityItemGoList.
  void CreateActivityItem(const ActivityCntx& record);
  void SetActivityItemContent(engine::GameObject* item, const ActivityCntx& record);
  void SetBtnData(engine::GameObject* button, ActivityItemType kind, int position, int state);
  engine::Routine DoCountDown();
  bool Over();
  static engine::Handle<QVActivityPreferentialMarketWindow> s_self;
  QVPaidOrderGuard m_order;
};
