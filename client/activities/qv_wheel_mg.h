#pragma once
// The lucky wheel (window 175, the new turntable): prizes round a wheel of
// lights, one and ten draws (7142) for free draws or diamonds, the server's
// texts and prices, its countdown, the ticker of the wheel's notices and the
// draw-count rewards claimed one by one (7143). The server decides every
// draw; a spin of 40 light steps then shows the items won. A layout with
// fewer than 12 lights or fewer prize slots than prizes uses what it has.
// Main thread only.

#include <map>
#include <string>
#include <vector>

#include "client/net/qv_protocol.h"
#include "client/ui/qv_reply_table.h"
#include "generated/protocol/messages.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/routine.h"
#include "platform/uikit/ui_widget.h"

class QVRegnRun;

class QVWheelMG : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVWheelMG)
  using Rsp = QVNetworkProtocol::QVProtocol::RspMsgCntx;
  static constexpr const char* kAsset = "Windows/QVWheelMG";
  static constexpr const char* kRowAsset = "Windows/QVWheelMGSan";
  static constexpr int kLights = 12;
  static constexpr int kSpinSteps = 40;
  static constexpr float kStepSeconds = 0.03f;
  static constexpr size_t kTickerLines = 14;

  static QVWheelMG* CreatWindow();
  static QVWheelMG* SharedInstance();

  void UpdataMesg();
  void SetLocalData();
  void SetReWardList();
  void OnNETWORKResp(const protocol::NewTurntableInfoSC& msg);
  void OnNETWORKResp(const protocol::BuyNewTurntableSC& msg);
  void OnClaimed();
  void OnClickCloseButton();
  void OnClickBuyOneButton();
  void OnClickBuyTenButton();
  void OnClickShopButton();
  void OnClickGetReWardButton(engine::GameObject* button);
  void GoWheel();
  // "HH:MM:SS" of a number of seconds, the hours unbounded.
  static std::string TimeText(int seconds);
  // The ticker text: the newest lines, newest first, each ending in "\n".
  static std::string TickerText(const std::vector<std::string>& lines, size_t newest);

  std::vector<engine::Handle<engine::GameObject>> m_effectObj;
  std::vector<engine::Handle<QVRegnRun>> m_itemList;
  engine::Handle<engine::GameObject> m_closeBtn, m_buyOneBtn, m_buyTenBtn, m_buyDiamondBtn;
  engine::Handle<uikit::UILabel> m_time, m_timesMf, m_timesCj, m_ruleDes, m_careDec, m_showTip, m_oneTimeNum,
      m_tenTimeNum;

  protocol::NewTurntableInfoSC m_WheelMgData{};
  std::map<int, engine::Handle<engine::GameObject>> m_iconObj, m_iconObj_;
  int m_rewardStyle = 0;
  int m_wheelstyle = 1;
  int m_firstGoGame = 0;
  int m_goShop = 0;
  int m_wheelTimeIng = 0;
  int m_wheelTimes = 0;
  int m_getRewardBtn = 0;
  bool m_lastRewardStat = false;
  std::vector<protocol::ItemMsg> m_itemIdList;
  std::string m_bgName = "wheel_mg_bg";

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  engine::Routine RecordTimeGo();
  engine::Routine EffectGo();
  engine::Routine LaterShow();
  void Light(int k, bool on);
  bool HasClaimable() const;
  void ShowOneDrawPrice();
  static engine::Handle<QVWheelMG> m_self;
  QVReplyTable m_replies{"QVWheelMG"};
  bool shownOnce_ = false;
};
