#pragma once
// What every one-to-one real-time window shares, the match windows and the
// rooms alike: the player's board and the opponent's side by side, the
// match reply (1902) connecting the real-time channel with its token, the
// teams (10011), the opponent shown for 4 s under an input lock, then the
// lockstep battle; hidden while the battle runs. `Base` is the window's
// component kind. Main thread only.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "client/core/qv_macro.h"
#include "client/net/qv_protocol.h"
#include "client/net/tcp_lc_client.h"
#include "client/pvp/realtime/qv_real_pvp_boards.h"
#include "client/ui/qv_reply_table.h"
#include "generated/protocol/messages.h"
#include "platform/engine/routine.h"

namespace uikit {
class UILabel;
class UITexture;
}  // namespace uikit

template <class Base>
class QVRealPvpFaceOff : public Base {
 public:
  static constexpr float kPresentSeconds = 4.0f;
  static constexpr float kLockSeconds = 4.3f;

  using CardList = std::vector<protocol::Card>;
  using Rsp = QVNetworkProtocol::QVProtocol::RspMsgCntx;

  void CreatePlayer(const CardList& cardList, bool isSelf, const std::string& modelName);
  void UpdateSlotsList(const CardList& cardList, bool isSelf);
  virtual void ServerDisconnectedProc();
  virtual void CloseScene() = 0;
  // The formation screen's answer: the player's new team.
  virtual void UpdateSelfFormation(const std::string& info) = 0;
  bool IsPresenting() const { return m_presenting; }

  // Widgets, bound from the asset by path.
  engine::GameObject* m_closeBtn = nullptr;
  engine::GameObject* m_changeFormationBtn = nullptr;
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

 protected:
  struct Setup {
    bool bothTrainersMove;  // the opponent's trainer moves too
    bool roomBattle;        // the battle starts with the room flag
  };
  explicit QVRealPvpFaceOff(Setup setup) : setup_(setup) {}

  // The window's name in log lines.
  virtual const char* Owner() const = 0;
  // The game-server replies the window reacts to; each refusal shows its error.
  virtual std::vector<int32_t> Replies() const = 0;
  virtual void OnRefused(int32_t /*id*/) {}
  // A handled reply with code 0, other than the match reply.
  virtual void OnReply(int32_t id, const Rsp& rsp) = 0;
  virtual void OpenScene() {}
  // A match reply while the window would not take it: ignored.
  virtual bool TakesMatch() const { return true; }
  // The match failed, or the channel refused the login.
  virtual void OnMatchFailed() {}
  // The teams message arrived (`ok`: it decoded), before the presentation.
  virtual void OnTeamsRead(bool /*ok*/) {}
  // The window's own widgets as the presentation begins, and one opponent's line.
  virtual void BeginPresentation() = 0;
  virtual void ShowOpponent(const protocol::PVPPlayer& p) = 0;

  engine::GameObject* Find(const char* path);
  uikit::UILabel* FindLabel(const char* path);
  uikit::UITexture* FindTexture(const char* path);
  template <class Action>
  engine::GameObject* Button(const char* path, Action action) {
    engine::GameObject* found = Find(path);
    if (found) BindClick(found, std::function<void()>(std::move(action)));
    return found;
  }
  template <class Window>
  engine::GameObject* Button(const char* path, void (Window::*action)()) {
    return Button(path, [this, action] { (static_cast<Window*>(this)->*action)(); });
  }
  // The two boards; the element icons only where the window shows them.
  void FindBoards(bool elementIcons);
  // Server replies, channel messages, the battle scene and the formation
  // screen's answer (`formationEvent`); the currency bar hides meanwhile.
  void Listen(QVMacro formationEvent);
  void StopListening();
  // Game-server replies are not handled any more (a time-out, a desertion).
  void StopListeningToServer();
  qvrtpvp::Board BoardOf(bool isSelf) const;
  void MatchResult(const Rsp& rsp);

 private:
  static void BindClick(engine::GameObject* go, std::function<void()> action);
  void TcpLcNetworkProc(const QVNetworkProtocol::MsgNode& node);
  engine::Routine ShowOpponentInfoAndStartBattle(protocol::PVPGetBattleSC instance);

  Setup setup_;
  QVMacro formationEvent_ = QVMacro::CAST_GOGAME_FORMATION;
  bool m_presenting = false;  // the teams are in; the battle is about to start
  QVReplyTable m_replies{"QVRealPvpFaceOff"};
};
