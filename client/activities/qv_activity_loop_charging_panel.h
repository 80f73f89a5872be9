#pragma once
// The loop recharge's panel in the ongoing-activities window: crystals
// recharged count up a ladder of thresholds that starts over at its top; a
// bar towards the next threshold of the current cycle, balls marking the
// cycles, and one reward row per threshold with the claims waiting and a
// claim button. Built from the activity store's list and states. Main
// thread only.

#include <string>
#include <vector>

#include "client/net/qv_protocol.h"
#include "client/ui/qv_reply_table.h"
#include "generated/protocol/messages.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/uikit/ui_controls.h"
#include "platform/uikit/ui_layout.h"
#include "platform/uikit/ui_widget.h"

class QVActivityLoopCharingRewardItem : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVActivityLoopCharingRewardItem)
  using Rsp = QVNetworkProtocol::QVProtocol::RspMsgCntx;

  void Show(int activityId, int index, const protocol::DropItems& bundle, const protocol::ActivityState* state,
            int threshold);
  void UpdateBtnState(int count);
  void UpdateBtnState(const protocol::UpdateActivityStateSC& update);
  void OnReceiveBtnEvent();

  engine::Handle<engine::GameObject> m_receiveBtn;
  engine::Handle<uikit::UIGrid> m_slotsGrid;
  engine::Handle<uikit::UILabel> m_totalReceiveLabel, m_titleLabel;
  int m_index = 0;
  int m_activityId = 0;
  bool m_claiming = false;  // a claim of this row awaits its answer
  int m_count = 0;          // the claims waiting, as last shown

 protected:
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  QVReplyTable m_replies{"QVActivityLoopCharingRewardItem"};
};

class QVActivityLoopChargingPanel : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVActivityLoopChargingPanel)
  using Rsp = QVNetworkProtocol::QVProtocol::RspMsgCntx;
  static constexpr const char* kAsset = "Activity/ActivityLoopChargingPanel";

  // A new panel in the open window's panel area, filled from the stored
  // first kind-33 activity and its state; empty (logged) without them. Null
  // when the window or the asset is missing.
  static QVActivityLoopChargingPanel* Create();
  void Show(const protocol::Activity& activity, const protocol::ActivityState* state);
  void CreateBallList(int count);

  engine::Handle<uikit::UILabel> m_titleLabel, m_timeLabel, m_descLabel, m_tipLabel, m_totalCrystalLabel,
      m_currProgressLabel;
  engine::Handle<uikit::UIProgressBar> m_uiSliderCS;
  engine::Handle<uikit::UIGrid> m_ballGrid;
  engine::Handle<engine::GameObject> m_ballSpriteGo, m_rewardItemPref;
  engine::Handle<uikit::UITable> m_uiTableCS;
  std::vector<engine::Handle<uikit::UISprite>> m_ballSpriteList;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  QVReplyTable m_replies{"QVActivityLoopChargingPanel"};
};
