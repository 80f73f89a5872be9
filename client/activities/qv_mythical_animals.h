#pragma once
// The limited mythical-creature event: the event window (147) with the
// featured creature, the time left, the player's points and rank, the
// ranking (7131) and the reward tier of each rank range; the score-sources
// window (148) with how often each source was used (7132) and a way to it.
// The city opens the event window on the event's info (7130). Main thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "client/net/qv_protocol.h"
#include "client/ui/qv_reply_table.h"
#include "client/ui/qv_ui_window_mgr.h"
#include "generated/config/records.h"
#include "generated/protocol/messages.h"
#include "platform/engine/game_object.h"
#include "platform/uikit/ui_widget.h"

class QVScoreItem;
class QVUIItemReviewSlot;

// The time-left text: days, hours, minutes, seconds, or the end text below 1.
std::string QVMythicalLeftTime(int seconds);

class QVMythicalAnimalsGiftItem : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVMythicalAnimalsGiftItem)
  static constexpr size_t kSlots = 4;
  void Show(const protocol::RankReward& reward);

  engine::Handle<uikit::UILabel> m_rankDes;
  engine::Handle<uikit::UISprite> m_rankSprte;
  std::vector<engine::Handle<engine::GameObject>> m_slotParent;
  std::vector<engine::Handle<QVUIItemReviewSlot>> m_slotList;

 protected:
  void Awake() override;
};

class QVMythicalAnimalsWindow : public QVUIWindow {
 public:
  ENGINE_CLONEABLE(QVMythicalAnimalsWindow)
  using Rsp = QVNetworkProtocol::QVProtocol::RspMsgCntx;
  static constexpr const char* kAsset = "MythicalAnimals/MythicalAnimalsWindow";

  // The event's last info (7130), taken by the window the city opens for it.
  static inline std::optional<protocol::CrInfoSC> s_lastInfo;

  static QVMythicalAnimalsWindow* CreateWindow();
  static QVMythicalAnimalsWindow* Instance() { return s_self.Get(); }
  void SetAllData(const protocol::CrInfoSC& data);
  void Show();
  void ShowLeftTime(int t);
  void ShowScoreList(const protocol::CrRankSC& rank);
  void SendGetRankingInfo();
  void SetRankingData(const protocol::CrRankSC& rank);
  void SaveActivityHelpDes(const std::string& text);
  void ShowGiftList(const std::vector<protocol::RankReward>& rewards);
  engine::GameObject* ShowAvatar(int petId);
  void HandleGetScoreWindow();
  void ShowHelp();
  void CloseWin();

  engine::Handle<engine::GameObject> m_closeBtn, m_getScoreBtn, m_helpBtn, m_avatarParent, m_giftGrid, m_scoreGrid,
      m_avatar;
  engine::Handle<uikit::UILabel> m_activityTimeDes, m_activityDes, m_mySocre, m_myRanking;
  engine::Handle<uikit::UITexture> m_bgTexture;
  std::vector<engine::Handle<QVMythicalAnimalsGiftItem>> m_giftItemList;
  std::vector<engine::Handle<QVScoreItem>> m_scoreItemList;
  int m_leftTime = 1000;
  std::optional<protocol::CrInfoSC> m_data;
  protocol::CrRankSC m_rankingInfo;
  float m_currentTime = 0, m_lastTime = 0;
  std::string m_saveHelpString;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  static engine::Handle<QVMythicalAnimalsWindow> s_self;
  bool m_fromQueue = false;
  bool m_closed = false;
  QVReplyTable m_replies{"QVMythicalAnimalsWindow"};
};

class QVMythAnGetScoreItem : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVMythAnGetScoreItem)
  void Show(const LocalDataProto::QVLimMonActGetScore& row, int count);
  void ShowTexture(int type);
  void HandleGetScore();

  engine::Handle<engine::GameObject> m_getBtn;
  engine::Handle<uikit::UILabel> m_des, m_currCount, m_extraScore;
  engine::Handle<uikit::UITexture> m_texture;
  int m_type = 0;

 protected:
  void Awake() override;
};

class QVMythAnGetScoresWindow : public QVUIWindow {
 public:
  ENGINE_CLONEABLE(QVMythAnGetScoresWindow)
  using Rsp = QVNetworkProtocol::QVProtocol::RspMsgCntx;
  static constexpr const char* kAsset = "MythicalAnimals/GetScoreWindow";

  static QVMythAnGetScoresWindow* CreateWindow();
  void Show();
  int GetCountByType(int type) const;

  engine::Handle<engine::GameObject> m_closeBtn, m_grid;
  std::vector<LocalDataProto::QVLimMonActGetScore> m_limMonActScoreList;
  std::vector<engine::Handle<QVMythAnGetScoreItem>> m_limMonScoreItemList;
  protocol::CrPointsGainSC m_pointsList;

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  QVReplyTable m_replies{"QVMythAnGetScoresWindow"};
};
