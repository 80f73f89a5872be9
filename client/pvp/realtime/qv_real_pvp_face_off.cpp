/*
 * Carries a one-to-one match from the server's reply to the start of the battle. Listen connects
 * the window to its replies and events; a good match reply opens the real-time channel, whose
 * messages come back through TcpLcNetworkProc. The teams message starts a coroutine that shows the
 * opponent, waits and then enters the battle. m_presenting guards that stretch: it is set when the
 * coroutine runs and cleared when the battle scene closes, so further teams messages are dropped
 * meanwhile. The concrete window fills in the steps through virtual hooks.
 */
#include "client/pvp/realtime/qv_real_pvp_face_off.h"

#include <fmt/format.h>

#include "client/battle/qv_instance_item.h"
#include "client/creatures/screens/qv_ui_avatar_animation.h"
#include "client/net/protocol_id.h"
#include "client/net/tcp_lc_mgr.h"
#include "client/player/qv_player.h"
#include "client/protocol/codec.h"
#include "client/pvp/realtime/qv_real_pvp_data_mgr.h"
#include "client/ui/qv_popup_window.h"
#include "client/ui/qv_ui_window_mgr.h"
#include "client/ui/qv_waiting_window.h"
#include "client/ui/qv_widget_paths.h"
#include "platform/engine/log.h"
#include "platform/events/messenger.h"
#include "platform/uikit/touch.h"
#include "platform/uikit/ui_widget.h"

namespace {

using QVNetworkProtocol::MsgNode;
using QVNetworkProtocol::ProtocolId;
using QVNetworkProtocol::QVProtocol;
using QVNetworkProtocol::TcpLcMgr;
using QVNetworkProtocol::ToInt;
using qvrtpvp::SetActive;

}  // namespace

// A bare name such as "VsEffect" is searched for at any depth, while a path with a slash such as
// "Self/Grid" is followed from the window's root. A missing widget is logged and gives null, which
// FindLabel and FindTexture pass on.
template <class Base>
engine::GameObject* QVRealPvpFaceOff<Base>::Find(const char* path) {
  const std::string_view at(path);
  engine::GameObject* go = this->gameObject();
  engine::GameObject* found = at.find('/') == std::string_view::npos ? go->FindDeep(at) : go->Find(at);
  if (!found) engine::Debug::LogWarning(fmt::format("{}: the window has no \"{}\"", Owner(), path));
  return found;
}

template <class Base>
uikit::UILabel* QVRealPvpFaceOff<Base>::FindLabel(const char* path) {
  engine::GameObject* found = Find(path);
  return found ? found->GetComponent<uikit::UILabel>() : nullptr;
}

template <class Base>
uikit::UITexture* QVRealPvpFaceOff<Base>::FindTexture(const char* path) {
  engine::GameObject* found = Find(path);
  return found ? found->GetComponent<uikit::UITexture>() : nullptr;
}

template <class Base>
void QVRealPvpFaceOff<Base>::BindClick(engine::GameObject* go, std::function<void()> action) {
  qvui::OnClick(go, [action = std::move(action)](engine::GameObject*) { action(); });
}

// Without element icons both texture pointers stay null, and BoardOf hands that null on as the
// board's level icon.
template <class Base>
void QVRealPvpFaceOff<Base>::FindBoards(bool elementIcons) {
  m_selfInfoLabel = FindLabel("Self/InfoLabel");
  m_selfNameLabel = FindLabel("Self/NameLabel");
  if (elementIcons) m_selfElementTex = FindTexture("Self/ElementTex");
  m_selfGridCS = Find("Self/Grid");
  m_selfAvaterRootTrans = Find("Self/AvatarRoot");
  m_opponentInfoLabel = FindLabel("Opponent/InfoLabel");
  m_opponentNameLabel = FindLabel("Opponent/NameLabel");
  if (elementIcons) m_opponentElementTex = FindTexture("Opponent/ElementTex");
  m_opponentGridCS = Find("Opponent/Grid");
  m_opponentAvatarRootTrans = Find("Opponent/AvatarRoot");
  m_vsEffectPreb = Find("VsEffect");
}

template <class Base>
void QVRealPvpFaceOff<Base>::Listen(QVMacro formationEvent) {
  using events::Messenger;
  // Kept so that StopListening removes the listener from the same event.
  formationEvent_ = formationEvent;
  // Shared by each reply id: the error is shown first, then the window's own hook runs.
  const auto refused = [this](const Rsp& rsp) {
    QVReplyTable::ShowRefusal(rsp);
    OnRefused(ToInt(rsp.msgType));
  };
  m_replies.Clear();
  for (const int32_t id : Replies()) {
    // The match reply is handled here and never reaches OnReply; the other ids do.
    if (id == ToInt(ProtocolId::E_REAL_PVP_MATCH_RESULT_1902))
      m_replies.OnFrame(
          id, [this](const Rsp& rsp) { MatchResult(rsp); }, refused);
    else
      m_replies.OnFrame(
          id, [this, id](const Rsp& rsp) { OnReply(id, rsp); }, refused);
  }
  m_replies.Listen(this);
  Messenger::AddListener<MsgNode>(QVMacro::TCPLC_NETWORK_CMD, this, [this](const MsgNode& n) { TcpLcNetworkProc(n); });
  Messenger::AddListener<>(QVMacro::CST_BATTLE_OPEN_SCENE, this, [this] { OpenScene(); });
  // The flag is cleared before CloseScene, so the window's hook already sees the presentation as
  // over and the next match's teams are accepted.
  Messenger::AddListener<>(QVMacro::CST_BATTLE_CLOSE_SCENE, this, [this] {
    m_presenting = false;
    CloseScene();
  });
  Messenger::AddListener<std::string>(formationEvent_, this,
                                      [this](const std::string& info) { UpdateSelfFormation(info); });
  Messenger::Broadcast<bool>(QVMacro::CST_HIDE_CURRENCY_PANEL, true);
}

// Undoes Listen step by step, including the currency bar. The handlers hold a plain pointer to
// this window, so a listener added in Listen needs its removal here.
template <class Base>
void QVRealPvpFaceOff<Base>::StopListening() {
  using events::Messenger;
  StopListeningToServer();
  Messenger::RemoveListener<MsgNode>(QVMacro::TCPLC_NETWORK_CMD, this);
  Messenger::RemoveListener<>(QVMacro::CST_BATTLE_OPEN_SCENE, this);
  Messenger::RemoveListener<>(QVMacro::CST_BATTLE_CLOSE_SCENE, this);
  Messenger::RemoveListener<std::string>(formationEvent_, this);
  Messenger::Broadcast<bool>(QVMacro::CST_HIDE_CURRENCY_PANEL, false);
}

// Stops the game-server replies only; channel messages and scene events still arrive until
// StopListening.
template <class Base>
void QVRealPvpFaceOff<Base>::StopListeningToServer() {
  m_replies.Stop();
}

// The values follow the field order of Board. The info and name labels have the same type, so
// swapping them would still compile.
template <class Base>
qvrtpvp::Board QVRealPvpFaceOff<Base>::BoardOf(bool isSelf) const {
  if (isSelf) return {m_selfAvaterRootTrans, m_selfGridCS, m_selfInfoLabel, m_selfNameLabel, m_selfElementTex};
  return {m_opponentAvatarRootTrans, m_opponentGridCS, m_opponentInfoLabel, m_opponentNameLabel, m_opponentElementTex};
}

// ---- boards ----

template <class Base>
void QVRealPvpFaceOff<Base>::CreatePlayer(const CardList& cardList, bool isSelf, const std::string& modelName) {
  // A reference to the member, so the model MakeAvatar creates or clears is stored for the right
  // side.
  engine::GameObject*& avatar = isSelf ? m_selfAvatar : m_opponentAvatar;
  qvrtpvp::MakeAvatar(avatar, isSelf ? m_selfAvaterRootTrans : m_opponentAvatarRootTrans, modelName, isSelf);
  const bool moves = isSelf || setup_.bothTrainersMove;
  // The avatar can be null after MakeAvatar, and a model that already carries the animation does
  // not get a second one.
  if (moves && avatar && !avatar->GetComponent<QVUIAvatarAnimation>()) avatar->AddComponent<QVUIAvatarAnimation>();
  UpdateSlotsList(cardList, isSelf);
}

// Only one side's slots are replaced, but both grids are laid out again.
template <class Base>
void QVRealPvpFaceOff<Base>::UpdateSlotsList(const CardList& cardList, bool isSelf) {
  qvrtpvp::FillSlots(isSelf ? m_selfSlotsList : m_opponentSlotsList, isSelf ? m_selfGridCS : m_opponentGridCS, cardList,
                     {m_selfGridCS, m_opponentGridCS});
}

// ---- the match ----

template <class Base>
void QVRealPvpFaceOff<Base>::MatchResult(const Rsp& rsp) {
  // Done before any check, so a failed or ignored reply also takes the waiting window away.
  QVWaitingWindow::HideWaitingWindow();
  protocol::PVPMatchResultSC match;
  if (!protocol::Decode(rsp.cmd.value_or(std::string()), match)) {
    engine::Debug::LogError(fmt::format("{}: a match result that does not decode; taken as failed", Owner()));
    // A non-zero code sends the unreadable reply down the same path as a refused match.
    match.code = -1;
  }
  // Tested before the code, so a late failure does not pop up a message in a window that has
  // stopped matching.
  if (!TakesMatch()) {
    engine::Debug::LogWarning(fmt::format("{}: a match result while not matching; ignored", Owner()));
    return;
  }
  if (match.code != 0) {
    qvrtpvp::TipQuery("MATCH_FAILED");
    OnMatchFailed();
    return;
  }
  // The channel object must exist before the connection is started; its login answer then arrives
  // in TcpLcNetworkProc.
  qvrtpvp::EnsureChannel();
  TcpLcMgr::LuanchTcpLC(match.host.value_or(std::string()), match.port, match.token.value_or(std::string()));
}

template <class Base>
void QVRealPvpFaceOff<Base>::TcpLcNetworkProc(const MsgNode& node) {
  if (node.msgType == ToInt(ProtocolId::E_REAL_PVP_LOGIN_SERVER_10001)) {
    if (!qvrtpvp::AnswerChannelLogin(node.retCode)) OnMatchFailed();
    return;
  }
  if (node.msgType == ToInt(ProtocolId::E_REAL_PVP_TEAMS_INFO_10011)) {
    if (m_presenting) return;  // one battle per match
    std::optional<protocol::PVPGetBattleSC> teams = qvrtpvp::ReadTeams(node, Owner());
    // Called on failure too, so the window can react before this message is dropped.
    OnTeamsRead(teams.has_value());
    if (!teams) return;
    // Stored before the teams are moved into the coroutine, because GoBattle reads the member
    // after the wait.
    m_currBattleInfo = *teams;
    this->StartCoroutine(ShowOpponentInfoAndStartBattle(std::move(*teams)));
    return;
  }
  // The player may confirm the notice after the window is gone, so the callback holds a handle and
  // does nothing when it yields null.
  engine::Handle<QVRealPvpFaceOff> self(this);
  qvrtpvp::AnswerChannelNotice(node, [self] {
    if (QVRealPvpFaceOff* wnd = self.Get()) wnd->ServerDisconnectedProc();
  });
}

// Takes the teams by value, so they live in the coroutine's frame across the wait.
template <class Base>
engine::Routine QVRealPvpFaceOff<Base>::ShowOpponentInfoAndStartBattle(protocol::PVPGetBattleSC instance) {
  m_presenting = true;
  SetActive(m_vsEffectPreb, true);
  BeginPresentation();
  // The lock is asked for 4.3 s against a wait of 4 s, so it does not run out before the explicit
  // Hide below.
  QVLockScreenWindow::Create(kLockSeconds);
  qvrtpvp::ForEachOpponent(instance, [this](const protocol::PVPPlayer& p) {
    CreatePlayer(p.defCards, false, p.modelName.value_or(std::string()));
    ShowOpponent(p);
  });
  co_await engine::WaitForSeconds(kPresentSeconds);
  // Taken just before the battle starts, so the count from before it can still be read afterwards.
  QVRealPvpDataMgr::SharedInstance()->m_medal = QVPlayer::sharedInstance()->GetRealPvpMedal();
  QVLockScreenWindow::Hide();
  SetActive(m_vsEffectPreb, false);
  QVInstanceItem::GoBattle(m_currBattleInfo, setup_.roomBattle);
}

// Goes through the event instead of calling CloseScene directly, so the handler in Listen clears
// m_presenting as well and other listeners hear of it too.
template <class Base>
void QVRealPvpFaceOff<Base>::ServerDisconnectedProc() {
  events::Messenger::Broadcast<>(QVMacro::CST_BATTLE_CLOSE_SCENE);
}

// The member bodies live in this source file, so a window on another base class needs its own line
// here or it will not link.
template class QVRealPvpFaceOff<engine::Component>;
template class QVRealPvpFaceOff<QVUIWindow>;
