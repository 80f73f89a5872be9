#pragma once
// The ranked real-time match window: the player's board and the opponent's
// side by side, matching through the game server (1901, cancel 1903), the
// match clock, the channel login with the match reply's token, the teams
// (10011), the opponent shown for 4 s under an input lock, then the
// lockstep battle. Hidden while the battle runs; idle again when the battle
// scene closes. Main thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/net/qv_protocol.h"
#include "client/net/tcp_lc_client.h"
#include "client/pvp/realtime/qv_real_pvp_boards.h"
#include "client/ui/qv_ui_window_mgr.h"
#include "generated/protocol/messages.h"
#include "platform/engine/routine.h"

namespace uikit {
class UILabel;
class UITexture;
}  // namespace uikit

class QVRealPvpWindow : public QVUIWindow {
 public:
  ENGINE_CLONEABLE(QVRealPvpWindow)
  static constexpr const char* kAsset = "UIWindows/RealPvpWindow";
  static constexpr int kSlots = 6;
  static constexpr float kPresentSeconds = 4.0f;
  static constexpr float kLockSeconds = 4.3f;
  static constexpr int kRewardUi = 800300999;

  using CardList = std::vector<protocol::Card>;

  // With the player's real-time team; nullptr when resources must be
  // downloaded first or the window could not be made.
  static QVRealPvpWindow* Create();
  static QVRealPvpWindow* Create(const CardList& ourCardList);

  void Show(const CardList& ourCardList);
  void CreatePlayer(const CardList& cardList, bool isSelf, const std::string& modelName);
  void UpdateSlotsList(const CardList& cardList, bool isSelf);
  void SetDataInfos(int32_t score, const std::string& serverName, int32_t rank, int32_t winTime, int32_t level,
                    const std::string& name, bool isSelf);
  void UpdatePlayerSelfDataInfos();
  void OpenChangeFormationWindow();
  void UpdateSelfFormation(const std::string& info);
  void DoStartMatchEvent();
  void ActiveSearchPanel(bool isActive);
  void ProcTimeCount();
  void DoCancelMatchEvent();
  void ServerDisconnectedProc();
  void CloseScene();
  void ClearOpponent();
  void RuleListen();
  void RewardListen();
  void CloseWindow();

  bool IsMatching() const { return m_matching; }

  // Widgets, bound from the asset by path.
  engine::GameObject* m_closeBtn = nullptr;
  engine::GameObject* m_startMatchBtn = nullptr;
  engine::GameObject* m_cancelMatchBtn = nullptr;
  engine::GameObject* m_changeFormationBtn = nullptr;
  engine::GameObject* m_ruleBtn = nullptr;
  engine::GameObject* m_rewardBtn = nullptr;
  engine::GameObject* m_searchPanel = nullptr;  // the search picture's parent
  uikit::UILabel* m_matchCountDownLabel = nullptr;
  uikit::UILabel* m_selfInfoLabel = nullptr;
  uikit::UILabel* m_opponentInfoLabel = nullptr;
  uikit::UILabel* m_selfNameLabel = nullptr;
  uikit::UILabel* m_opponentNameLabel = nullptr;
  uikit::UITexture* m_selfElementTex = nullptr;
  uikit::UITexture* m_opponentElementTex = nullptr;
  engine::GameObject* m_selfGridCS = nullptr;
  engine::GameObject* m_opponentGridCS = nullptr;
  engine::GameObject* m_selfAvaterRootTrans = nullptr;
  engine::GameObject* m_opponentAvatarRootTrans = nullptr;
  engine::GameObject* m_opponentDataSet = nullptr;
  engine::GameObject* m_vsEffectPreb = nullptr;
  uikit::UILabel* m_challengeLeftLabel = nullptr;
  engine::GameObject* m_rulePanel = nullptr;
  uikit::UILabel* m_pvpOpenLabel = nullptr;

  // State.
  std::vector<engine::GameObject*> m_selfSlotsList;
  std::vector<engine::GameObject*> m_opponentSlotsList;
  engine::GameObject* m_selfAvatar = nullptr;
  engine::GameObject* m_opponentAvatar = nullptr;
  protocol::PVPGetBattleSC m_currBattleInfo;
  int32_t m_timeCount = 0;
  bool m_isFirstEnter = true;

 protected:
  void Awake() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void Bind();
  qvrtpvp::Board BoardOf(bool isSelf) const;
  void NetworkProc(const QVNetworkProtocol::QVProtocol::RspMsgCntx& rsp);
  void TcpLcNetworkProc(const QVNetworkProtocol::MsgNode& node);
  engine::Routine ShowOpponentInfoAndStartBattle(protocol::PVPGetBattleSC instance);

  bool m_matching = false;   // the search panel is up
  bool m_presenting = false; // the teams are in; the battle is about to start
  bool m_bound = false;
};
