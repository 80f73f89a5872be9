#pragma once
// What the two one-to-one rooms (the ring room and the friend room) share:
// the two boards, the ready and cancel-ready buttons, the team change, the
// match reply (1902) connecting the real-time channel, the channel's
// messages, and the opponent shown for 4 s under an input lock before the
// battle starts with the room flag set. Hidden while the battle runs; the
// two players stay in the room afterwards. Main thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "client/net/qv_protocol.h"
#include "client/net/tcp_lc_client.h"
#include "client/pvp/realtime/qv_real_pvp_boards.h"
#include "generated/protocol/messages.h"
#include "platform/engine/component.h"
#include "platform/engine/routine.h"

class QVRealPvpRoom : public engine::Component {
 public:
  static constexpr float kPresentSeconds = 4.0f;
  static constexpr float kLockSeconds = 4.3f;

  using CardList = std::vector<protocol::Card>;

  void CreatePlayer(const CardList& cardList, bool isSelf, const std::string& modelName);
  void UpdateSlotsList(const CardList& cardList, bool isSelf);
  void SetDataInfos(int32_t score, const std::string& serverName, int32_t rank, int32_t winTime, int32_t level,
                    const std::string& name, bool isSelf);
  void UpdatePlayerSelfDataInfos();
  void OpenChangeFormationWindow();
  void UpdateSelfFormation(const std::string& info);
  void ActivePrepareBtn(bool active);
  void ServerDisconnectedProc();
  bool IsPresenting() const { return m_presenting; }

  // Widgets, bound from the asset by path.
  engine::GameObject* m_closeBtn = nullptr;
  engine::GameObject* m_changeFormationBtn = nullptr;
  engine::GameObject* m_prepareBtn = nullptr;
  engine::GameObject* m_cancelPrepareBtn = nullptr;
  engine::GameObject* m_lockBtnsCollider = nullptr;
  uikit::UILabel* m_countDownLabel = nullptr;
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
  engine::GameObject* m_vsEffectPreb = nullptr;

  // State.
  std::vector<engine::GameObject*> m_selfSlotsList;
  std::vector<engine::GameObject*> m_opponentSlotsList;
  engine::GameObject* m_selfAvatar = nullptr;
  engine::GameObject* m_opponentAvatar = nullptr;
  protocol::PVPGetBattleSC m_currBattleInfo;
  bool m_isPreparing = true;

 protected:
  void Awake() override;
  void OnDestroy() override;

  // The room's own name in log lines, its own widgets and buttons.
  virtual const char* Owner() const = 0;
  virtual void BindRoom() = 0;
  virtual void NetworkProc(const QVNetworkProtocol::QVProtocol::RspMsgCntx& rsp) = 0;
  virtual void OpenScene() {}
  virtual void CloseScene() = 0;
  // The room's part of the teams' arrival, before the presentation.
  virtual void OnTeams() = 0;

  engine::GameObject* Find(const char* path);
  uikit::UILabel* FindLabel(const char* path);
  template <class Room>
  engine::GameObject* Button(const char* path, void (Room::*action)()) {
    engine::GameObject* found = Find(path);
    if (found) BindClick(found, [this, action] { (static_cast<Room*>(this)->*action)(); });
    return found;
  }
  // The match reply among the game server's replies: connects the channel.
  void MatchResult(const QVNetworkProtocol::QVProtocol::RspMsgCntx& rsp);
  // Game-server replies are not handled any more (a time-out, a desertion).
  void StopListeningToServer();
  qvrtpvp::Board BoardOf(bool isSelf) const;

 private:
  static void BindClick(engine::GameObject* go, std::function<void()> action);
  void TcpLcNetworkProc(const QVNetworkProtocol::MsgNode& node);
  engine::Routine ShowOpponentInfoAndStartBattle(protocol::PVPGetBattleSC instance);

  bool m_presenting = false;
  bool m_listening = false;
};
