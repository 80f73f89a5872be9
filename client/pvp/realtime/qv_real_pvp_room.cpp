#include "client/pvp/realtime/qv_real_pvp_room.h"

#include <fmt/format.h>

#include "client/battle/qv_instance_item.h"
#include "client/core/qv_macro.h"
#include "client/creatures/screens/qv_ui_avatar_animation.h"
#include "client/net/protocol_id.h"
#include "client/net/qv_login_window.h"
#include "client/net/tcp_lc_mgr.h"
#include "client/player/qv_player.h"
#include "client/protocol/codec.h"
#include "client/pvp/realtime/qv_real_pvp_data_mgr.h"
#include "client/ui/qv_popup_window.h"
#include "client/ui/qv_query_window.h"
#include "client/ui/qv_waiting_window.h"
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
using qvrtpvp::SetText;

}  // namespace

void QVRealPvpRoom::Awake() {
  m_closeBtn = Find("CloseBtn");
  m_changeFormationBtn = Button("ChangeFormationBtn", &QVRealPvpRoom::OpenChangeFormationWindow);
  m_prepareBtn = Find("PrepareBtn");
  m_cancelPrepareBtn = Find("CancelPrepareBtn");
  m_lockBtnsCollider = Find("LockBtnsCollider");
  m_countDownLabel = FindLabel("CountDownLabel");
  m_selfInfoLabel = FindLabel("Self/InfoLabel");
  m_selfNameLabel = FindLabel("Self/NameLabel");
  if (engine::GameObject* t = Find("Self/ElementTex")) m_selfElementTex = t->GetComponent<uikit::UITexture>();
  m_selfGridCS = Find("Self/Grid");
  m_selfAvaterRootTrans = Find("Self/AvatarRoot");
  m_opponentInfoLabel = FindLabel("Opponent/InfoLabel");
  m_opponentNameLabel = FindLabel("Opponent/NameLabel");
  if (engine::GameObject* t = Find("Opponent/ElementTex")) m_opponentElementTex = t->GetComponent<uikit::UITexture>();
  m_opponentGridCS = Find("Opponent/Grid");
  m_opponentAvatarRootTrans = Find("Opponent/AvatarRoot");
  m_vsEffectPreb = Find("VsEffect");
  BindRoom();
  SetActive(m_vsEffectPreb, false);
  ActivePrepareBtn(true);
  using events::Messenger;
  Messenger::AddListener<QVProtocol::RspMsgCntx>(QVMacro::CST_NETWORK_CMD, this,
                                                 [this](const QVProtocol::RspMsgCntx& r) { NetworkProc(r); });
  m_listening = true;
  Messenger::AddListener<MsgNode>(QVMacro::TCPLC_NETWORK_CMD, this, [this](const MsgNode& n) { TcpLcNetworkProc(n); });
  Messenger::AddListener<>(QVMacro::CST_BATTLE_OPEN_SCENE, this, [this] { OpenScene(); });
  Messenger::AddListener<>(QVMacro::CST_BATTLE_CLOSE_SCENE, this, [this] {
    m_presenting = false;
    CloseScene();
  });
  Messenger::AddListener<std::string>(QVMacro::CAST_GOGAME_FORMATION, this,
                                      [this](const std::string& info) { UpdateSelfFormation(info); });
  Messenger::Broadcast<bool>(QVMacro::CST_HIDE_CURRENCY_PANEL, true);
}

void QVRealPvpRoom::OnDestroy() {
  using events::Messenger;
  StopListeningToServer();
  Messenger::RemoveListener<MsgNode>(QVMacro::TCPLC_NETWORK_CMD, this);
  Messenger::RemoveListener<>(QVMacro::CST_BATTLE_OPEN_SCENE, this);
  Messenger::RemoveListener<>(QVMacro::CST_BATTLE_CLOSE_SCENE, this);
  Messenger::RemoveListener<std::string>(QVMacro::CAST_GOGAME_FORMATION, this);
  Messenger::Broadcast<bool>(QVMacro::CST_HIDE_CURRENCY_PANEL, false);
}

void QVRealPvpRoom::StopListeningToServer() {
  if (!m_listening) return;
  m_listening = false;
  events::Messenger::RemoveListener<QVProtocol::RspMsgCntx>(QVMacro::CST_NETWORK_CMD, this);
}

engine::GameObject* QVRealPvpRoom::Find(const char* path) {
  const std::string_view at(path);
  engine::GameObject* go = gameObject();
  engine::GameObject* found = at.find('/') == std::string_view::npos ? go->FindDeep(at) : go->Find(at);
  if (!found) engine::Debug::LogWarning(fmt::format("{}: the window has no \"{}\"", Owner(), path));
  return found;
}

uikit::UILabel* QVRealPvpRoom::FindLabel(const char* path) {
  engine::GameObject* found = Find(path);
  return found ? found->GetComponent<uikit::UILabel>() : nullptr;
}

void QVRealPvpRoom::BindClick(engine::GameObject* go, std::function<void()> action) {
  uikit::UIEventListener::Get(go)->onClick = [action = std::move(action)](engine::GameObject*) { action(); };
}

qvrtpvp::Board QVRealPvpRoom::BoardOf(bool isSelf) const {
  if (isSelf) return {m_selfAvaterRootTrans, m_selfGridCS, m_selfInfoLabel, m_selfNameLabel, m_selfElementTex};
  return {m_opponentAvatarRootTrans, m_opponentGridCS, m_opponentInfoLabel, m_opponentNameLabel, m_opponentElementTex};
}

// ---- boards ----

void QVRealPvpRoom::CreatePlayer(const CardList& cardList, bool isSelf, const std::string& modelName) {
  engine::GameObject*& avatar = isSelf ? m_selfAvatar : m_opponentAvatar;
  qvrtpvp::MakeAvatar(avatar, isSelf ? m_selfAvaterRootTrans : m_opponentAvatarRootTrans, modelName, isSelf);
  // Both trainers move in a room.
  if (avatar && !avatar->GetComponent<QVUIAvatarAnimation>()) avatar->AddComponent<QVUIAvatarAnimation>();
  UpdateSlotsList(cardList, isSelf);
}

void QVRealPvpRoom::UpdateSlotsList(const CardList& cardList, bool isSelf) {
  qvrtpvp::FillSlots(isSelf ? m_selfSlotsList : m_opponentSlotsList, isSelf ? m_selfGridCS : m_opponentGridCS, cardList,
                     {m_selfGridCS, m_opponentGridCS});
}

void QVRealPvpRoom::SetDataInfos(int32_t score, const std::string& serverName, int32_t rank, int32_t winTime,
                                 int32_t level, const std::string& name, bool isSelf) {
  const qvrtpvp::Board board = BoardOf(isSelf);
  qvrtpvp::ShowScoreLine(board, score, serverName, rank, winTime, level, name);
  if (board.levelIcon) board.levelIcon->gameObject()->SetActive(true);
}

void QVRealPvpRoom::UpdatePlayerSelfDataInfos() { qvrtpvp::ShowOwnScoreLine(BoardOf(true)); }

void QVRealPvpRoom::OpenChangeFormationWindow() { qvrtpvp::OpenRealPvpFormation(); }

void QVRealPvpRoom::UpdateSelfFormation(const std::string& info) {
  UpdateSlotsList(qvrtpvp::StoreRealPvpTeam(info), true);
}

void QVRealPvpRoom::ActivePrepareBtn(bool active) {
  SetActive(m_prepareBtn, active);
  SetActive(m_cancelPrepareBtn, !active);
  SetActive(m_lockBtnsCollider, !active);
  m_isPreparing = active;
}

// ---- the match ----

void QVRealPvpRoom::MatchResult(const QVProtocol::RspMsgCntx& rsp) {
  QVWaitingWindow::HideWaitingWindow();
  protocol::PVPMatchResultSC match;
  if (!protocol::Decode(rsp.cmd.value_or(std::string()), match)) {
    engine::Debug::LogError(fmt::format("{}: a match result that does not decode; taken as failed", Owner()));
    match.code = -1;
  }
  if (match.code != 0) {
    qvrtpvp::TipQuery("MATCH_FAILED");
    return;
  }
  qvrtpvp::EnsureChannel();
  TcpLcMgr::LuanchTcpLC(match.host.value_or(std::string()), match.port, match.token.value_or(std::string()));
}

void QVRealPvpRoom::TcpLcNetworkProc(const MsgNode& node) {
  if (node.msgType == ToInt(ProtocolId::E_REAL_PVP_LOGIN_SERVER_10001)) {
    qvrtpvp::AnswerChannelLogin(node.retCode);
    return;
  }
  if (node.msgType == ToInt(ProtocolId::E_REAL_PVP_TEAMS_INFO_10011)) {
    if (m_presenting) return;  // one battle per match
    std::optional<protocol::PVPGetBattleSC> teams = qvrtpvp::ReadTeams(node, Owner());
    if (!teams) return;
    m_currBattleInfo = *teams;
    OnTeams();
    QVQueryWindow::HideWindowProc();
    StartCoroutine(ShowOpponentInfoAndStartBattle(std::move(*teams)));
    return;
  }
  engine::Handle<QVRealPvpRoom> self(this);
  qvrtpvp::AnswerChannelNotice(node, [self] {
    if (QVRealPvpRoom* room = self.Get()) room->ServerDisconnectedProc();
  });
}

engine::Routine QVRealPvpRoom::ShowOpponentInfoAndStartBattle(protocol::PVPGetBattleSC instance) {
  m_presenting = true;
  SetActive(m_vsEffectPreb, true);
  ActivePrepareBtn(true);
  SetActive(m_prepareBtn, false);
  QVLockScreenWindow::Create(kLockSeconds);
  qvrtpvp::ForEachOpponent(instance, [this](const protocol::PVPPlayer& p) {
    CreatePlayer(p.defCards, false, p.modelName.value_or(std::string()));
    SetDataInfos(p.score, QVLoginWindow::GetSeverNameById(p.serverId), p.ranking, p.pvpWinStreak, p.pvpLevel,
                 p.name.value_or(std::string()), false);
  });
  co_await engine::WaitForSeconds(kPresentSeconds);
  QVRealPvpDataMgr::SharedInstance()->m_medal = QVPlayer::sharedInstance()->GetRealPvpMedal();
  QVLockScreenWindow::Hide();
  SetActive(m_vsEffectPreb, false);
  QVInstanceItem::GoBattle(m_currBattleInfo, true);
}

void QVRealPvpRoom::ServerDisconnectedProc() { events::Messenger::Broadcast<>(QVMacro::CST_BATTLE_CLOSE_SCENE); }
