#pragma once
// The league window "QVJdlsWindow": a paid run of real-time one-to-one
// battles with the league team. The stage of the run picks the panel (join,
// wins, matching clock, opponent, reward); matching goes through the game
// server (2705, cancel 1903), the battle through the real-time channel with
// the room flag set. Main thread only.

#include <array>
#include <cstdint>
#include <map>
#include <string>

#include "client/net/qv_protocol.h"
#include "client/net/tcp_lc_client.h"
#include "client/ui/qv_reply_table.h"
#include "client/ui/qv_ui_system.h"
#include "generated/protocol/messages.h"
#include "platform/engine/component.h"
#include "platform/engine/routine.h"

class QVInstallRecord;

namespace uikit {
class UILabel;
class UISprite;
}  // namespace uikit

enum class JdlsState : int32_t { JDLS_BUY = 0, JDLS_WINTIMES = 1, JDLS_RECORD = 2, JDLS_VS = 3, JDLS_REWARD = 4 };

// Puts the controller on the loaded window.
class QVJdlsWindowMgr : public QVBaseUIMgr {
 public:
  QVJdlsWindowMgr() : QVBaseUIMgr("QVJdlsWindow") {}
  void Init() override;
  // Registers the manager with the UI system (once).
  static void Install(QVInstallRecord& record);
};

class QVJdlsWindowRun : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVJdlsWindowRun)
  static constexpr const char* kUIName = "QVJdlsWindow";
  static constexpr int kMarks = 3;  // failure marks the panel holds
  static constexpr float kPresentSeconds = 4.0f;
  static constexpr float kLockSeconds = 4.3f;
  static constexpr const char* kRewardRowAsset = "Windows/QVJdlsWindowSan";
  static constexpr int kIconsPerLine = 5;
  static constexpr float kIconStep = 80.0f;
  static constexpr float kTeamStep = 75.0f;

  // The reward tier of a win count: the wins text, the badge sprite and the
  // reward panel's mark (an m_obj index).
  struct Tier {
    std::string winsText;
    const char* badge;
    int mark;
  };
  static Tier TierOf(int32_t wins);
  // "mm:ss", minutes unbounded.
  static std::string ClockText(int32_t seconds);

  void SetLocalUIData();
  void SetTeamUIData();
  void SetWebUIData();
  // The stage panels: buying entries, the win count, the match search, the
  // opponent shown, the season's reward.
  void SetBuyUIData(const protocol::PvpleagueInfo& info);
  void SetWinTimesUIData(const protocol::PvpleagueInfo& info);
  void SetRecordUIData();
  void SetVsUIData();
  void SetRewardUIData(const protocol::PvpleagueInfo& info);
  void OnClickCloseButton();
  void OnClickRewardButton();
  void OnClickClsoeRewardBtn();
  void OnClickRuleButton();
  void OnClickCloseRuleBtn();
  void OnClickBuyButton();
  void OnClickMatchButton();
  void OnClickGetRewardButton();
  void OnClickNoRecordButton();
  void OnClickChangeTeamBtn();
  void ServerDisconnectedProc();

  std::array<engine::GameObject*, 23> m_obj{};
  std::array<uikit::UILabel*, 10> m_label{};
  std::array<engine::GameObject*, 3> m_transform{};
  uikit::UISprite* m_sprite = nullptr;
  JdlsState m_jdlsState = JdlsState::JDLS_BUY;
  protocol::GetPvpleagueInfoSC m_pvpleagueData;
  int32_t m_maxBuyTimes = 0;
  int32_t m_buyNum = 0;
  int32_t m_recordTime = 0;
  protocol::PVPGetBattleSC m_currBattleInfo;
  std::map<int32_t, engine::GameObject*> m_otherModel;
  // The league team's creature slots by team place.
  std::map<int32_t, engine::GameObject*> m_teamObj;
  // The reward list's clipped table under the reward-list panel.
  engine::GameObject* m_rewardTable = nullptr;
  engine::GameObject* m_selfModel = nullptr;
  bool m_bGameOver = false;
  bool m_teamNum = true;

 protected:
  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void DeclareReplies();
  void OnJdlsMageResp(const protocol::GetPvpleagueInfoSC& reply);
  // A match result that does not decode ends the search as a failed match.
  void OnMatchResult(const QVReplyTable::Frame& rsp);
  QVReplyTable m_replies{"QVJdlsWindowRun"};
  void TcpLcNetworkProc(const QVNetworkProtocol::MsgNode& node);
  void ClearOtherModel();
  void SetRewardList();
  void ToStage(JdlsState state);
  engine::Routine RecordTimeGo();
  engine::Routine ShowOpponentInfoAndStartBattle();

  bool m_presenting = false;
};
