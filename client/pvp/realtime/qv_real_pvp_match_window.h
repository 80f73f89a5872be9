#pragma once
// What the two match windows (ranked and gym) share: the player's board and
// the opponent's side by side, the search panel with its match clock, the
// match reply (1902) connecting the real-time channel with its token, the
// teams (10011), the opponent shown for 4 s under an input lock, then the
// lockstep battle. Hidden while the battle runs; idle again when the battle
// scene closes. Each window adds its own request, checks and replies.
// Main thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "client/core/qv_macro.h"
#include "client/net/qv_protocol.h"
#include "client/net/tcp_lc_client.h"
#include "client/pvp/realtime/qv_real_pvp_boards.h"
#include "client/ui/qv_ui_window_mgr.h"
#include "client/ui/qv_window_id.h"
#include "generated/protocol/messages.h"
#include "platform/engine/routine.h"

namespace uikit {
class UILabel;
class UITexture;
}  // namespace uikit

class QVRealPvpMatchWindow : public QVUIWindow {
 public:
  static constexpr int kSlots = qvrtpvp::kSlots;
  static constexpr float kPresentSeconds = 4.0f;
  static constexpr float kLockSeconds = 4.3f;

  using CardList = std::vector<protocol::Card>;

  void CreatePlayer(const CardList& cardList, bool isSelf, const std::string& modelName);
  void UpdateSlotsList(const CardList& cardList, bool isSelf);
  virtual void UpdatePlayerSelfDataInfos() = 0;
  virtual void OpenChangeFormationWindow() = 0;
  virtual void UpdateSelfFormation(const std::string& info) = 0;
  virtual void DoStartMatchEvent() = 0;
  virtual void DoCancelMatchEvent() = 0;
  virtual void RuleListen() = 0;
  virtual void RewardListen() = 0;
  void ActiveSearchPanel(bool isActive);
  void ProcTimeCount();
  void ServerDisconnectedProc();
  void CloseScene();
  void ClearOpponent();
  void CloseWindow();

  bool IsMatching() const { return m_matching; }
  bool IsPresenting() const { return m_presenting; }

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
  uikit::UITexture* m_selfElementTex = nullptr;      // ranked window only
  uikit::UITexture* m_opponentElementTex = nullptr;  // ranked window only
  engine::GameObject* m_selfGridCS = nullptr;
  engine::GameObject* m_opponentGridCS = nullptr;
  engine::GameObject* m_selfAvaterRootTrans = nullptr;
  engine::GameObject* m_opponentAvatarRootTrans = nullptr;
  engine::GameObject* m_opponentDataSet = nullptr;
  engine::GameObject* m_vsEffectPreb = nullptr;
  uikit::UILabel* m_pvpOpenLabel = nullptr;

  // State.
  std::vector<engine::GameObject*> m_selfSlotsList;
  std::vector<engine::GameObject*> m_opponentSlotsList;
  engine::GameObject* m_selfAvatar = nullptr;
  engine::GameObject* m_opponentAvatar = nullptr;
  protocol::PVPGetBattleSC m_currBattleInfo;
  int32_t m_timeCount = 0;

 protected:
  void Awake() override;
  void OnDestroy() override;

  // The window's name in log lines, its stack id, the formation screen's answer.
  virtual const char* Owner() const = 0;
  virtual QVWindowID WindowId() const = 0;
  virtual QVMacro FormationEvent() const = 0;
  // The window's own widgets, bound before the shared set-up.
  virtual void BindOwn() {}
  // The game-server replies the window reacts to; each refusal shows its error.
  virtual bool Handles(int32_t id) const = 0;
  virtual void OnRefused(int32_t /*id*/) {}
  // A handled reply with code 0, other than the match reply.
  virtual void OnReply(int32_t id, const QVNetworkProtocol::QVProtocol::RspMsgCntx& rsp) = 0;

  engine::GameObject* Find(const char* path);
  uikit::UILabel* FindLabel(const char* path);
  uikit::UITexture* FindTexture(const char* path);
  qvrtpvp::Board BoardOf(bool isSelf) const;
  // Neither searching nor presenting: a start may send its request.
  bool Idle() const { return !m_matching && !m_presenting; }

 private:
  template <class Action>
  engine::GameObject* Button(const char* path, Action action);
  void NetworkProc(const QVNetworkProtocol::QVProtocol::RspMsgCntx& rsp);
  void MatchResult(const QVNetworkProtocol::QVProtocol::RspMsgCntx& rsp);
  void TcpLcNetworkProc(const QVNetworkProtocol::MsgNode& node);
  engine::Routine ShowOpponentInfoAndStartBattle(protocol::PVPGetBattleSC instance);

  bool m_matching = false;    // the search panel is up
  bool m_presenting = false;  // the teams are in; the battle is about to start
};
