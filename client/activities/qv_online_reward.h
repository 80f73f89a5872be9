#pragma once
// Online-time gifts: the city's gift button counts the current tier down
// from the server's seconds (6305) and glows when it can be claimed; its tap
// opens the gift window, which pages through the tiers' rewards from the
// current one on and claims the current tier (6306). The button handles the
// replies and refreshes or closes the window. Main thread only.

#include <map>
#include <optional>
#include <vector>

#include "client/net/qv_protocol.h"
#include "client/ui/qv_reply_table.h"
#include "generated/config/records.h"
#include "generated/protocol/messages.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/routine.h"
#include "platform/uikit/touch.h"
#include "platform/uikit/ui_widget.h"

class QVOnLineRewardWindow;

// Whole seconds left of `remaining` after `elapsed`, truncated toward zero.
int QVOnLineSecondsLeft(int remaining, float elapsed);

// On the city's gift button: children "CountDownLabel" and "EffGo".
class QVOnLineRewardBtn : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVOnLineRewardBtn)
  using Rsp = QVNetworkProtocol::QVProtocol::RspMsgCntx;
  static constexpr int CST_COUNT_DOWN_VAL = 3600;

  static QVOnLineRewardBtn* Instance() { return s_instance.Get(); }

  void OpenOnlineRewardWindow(engine::GameObject* go);
  void SetOnlineInfo(const protocol::OnlineGiftInfoSC& info);
  void SendReceiveRewardMessage();
  void OnClaimed(const protocol::GetOnlineGiftSC& msg);

  float LastRealTime() const { return m_lastRealTime; }
  int RemainingTime() const { return m_RemainingTime; }
  QVOnLineRewardWindow* Window() const;

  std::optional<protocol::OnlineGiftInfoSC> m_CurrentOnlineInfo;
  int m_RemainingTime = 2000;
  float m_lastRealTime = 0;
  float m_elapsedTime = 0;
  engine::Handle<uikit::UILabel> countDownLabel;
  engine::Handle<engine::GameObject> effGo;
  engine::Handle<engine::GameObject> m_OnLineWindow;

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  engine::Routine PrepareCountDown();
  static engine::Handle<QVOnLineRewardBtn> s_instance;
  QVReplyTable m_replies{"QVOnLineRewardBtn"};
};

// The gift window ("UIWindows/OnLineRewardWindow_UI Root").
class QVOnLineRewardWindow : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVOnLineRewardWindow)
  static constexpr const char* kAsset = "UIWindows/OnLineRewardWindow_UI Root";

  // The window showing the tier `onLineTime`; nullptr when the asset is missing.
  static QVOnLineRewardWindow* Create(int onLineTime);

  void Show(int onLineTime);
  void CreateRewardItem(int dropId);
  void CheckPage(int page);
  void OnNextReward();
  void OnPrevReward();
  void OnReceiveReward();
  void OnCloseWindow();

  engine::Handle<uikit::UILabel> countDownLabel, tipsLabel, otherLabel, receiveLabel;
  engine::Handle<engine::GameObject> rewardGrid, receiveBtn, leftBtn, rightBtn, bgClose, closeBtn;
  engine::Handle<uikit::UISprite> receiveBgSprite;
  engine::Handle<uikit::BoxCollider> receiveBoxCillider;
  std::map<int, LocalDataProto::QVLocalOnLineReward> m_OnLineRewardDict;
  std::vector<LocalDataProto::QVLocalOnLineReward> m_OnlineRewardList;
  int m_Page = 0;
  int m_CurrentPage = 0;
  float m_elapsedTime = 0;

 protected:
  void Awake() override;

 private:
  engine::Routine CountDown();
  // Seconds left of the current tier by the button's clock; 0 without a button.
  int SecondsLeft();
  void SetWaiting();
  void SetClaimable();
  void SetOtherTier();
};
