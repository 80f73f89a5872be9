/*
 * Routes messages of both links through one id table and builds the outgoing action message. HTTP
 * replies are repacked as a MsgNode, so a handler cannot tell which link a message came by. A
 * typical handler stops on an error code, decodes the body and broadcasts the result for the
 * windows. A match runs through a chain of replies: the match result seeds the generator and
 * connects, the login reply asks for the teams, and the teams go out as an event. Two tokens guard
 * the connection: one kept by the component, and one for the whole process.
 */
#include "client/pvp/realtime/royal/qv_royal_net_mgr.h"

#include <fmt/format.h>

#include "client/battle/state/qv_battle_data_mgr.h"
#include "client/battle/flow/qv_character_entity.h"
#include "client/battle/state/qv_game_utils.h"
#include "client/battle/flow/qv_relayed_action_check.h"
#include "client/core/qv_macro.h"
#include "client/net/protocol_id.h"
#include "client/protocol/codec.h"
#include "client/ui/qv_popup_window.h"
#include "client/ui/qv_query_window.h"
#include "client/ui/qv_waiting_window.h"
#include "platform/engine/log.h"
#include "platform/engine/scheduler.h"
#include "platform/events/messenger.h"
#include "platform/uikit/localization.h"

namespace {

using QVNetworkProtocol::MsgNode;
using QVNetworkProtocol::ProtocolId;
using events::Messenger;

constexpr float kCancelWaitSeconds = 10.0f;
// The whole body of the teams request: F_SendTcpMsg serializes this bare integer instead of a
// message struct.
constexpr std::int32_t kTeamsRequest = 0;

std::int32_t Id(ProtocolId id) { return static_cast<std::int32_t>(id); }

// Lives as long as the process, not the component, so a dispatcher created later still knows which
// token was connected last. Returned by reference because callers assign and clear it.
std::string& ConnectedToken() {
  static std::string token;
  return token;
}

void ShowOneButton(const std::string& textKey, Callback confirm, Callback cancel) {
  QVQueryWindow::ShowQueryWindow(uikit::Localization::Get("TIP"), uikit::Localization::Get(textKey),
                                 uikit::Localization::Get("CONFIRM"), std::string(), std::move(confirm),
                                 std::move(cancel), true);
}

// Decodes the body or logs why not; a body that does not decode is dropped.
template <class M>
bool DecodeNode(const MsgNode& node, M& into) {
  if (protocol::Decode(node.msg, into)) return true;
  engine::Debug::LogError(fmt::format("QVRoyalNetMgr: message {} does not decode; ignored", node.msgType));
  return false;
}

// M is both the type decoded and the payload type of the broadcast, so it has to match the type
// the event's listeners take. When decoding fails nothing is broadcast.
template <class M>
void DecodeAndBroadcast(const MsgNode& node, QVMacro event, bool log) {
  M msg;
  if (!DecodeNode(node, msg)) return;
  if (log) engine::Debug::Trace(fmt::format("QVRoyalNetMgr: message {} received", node.msgType));
  Messenger::Broadcast<M>(event, msg);
}

void ExitMatch() { Messenger::Broadcast<>(QVMacro::E_REAL_PVP_EXIT_MATCH); }

}  // namespace

void QVRoyalNetMgr::ToChannel(const ChannelCall& call) {
  if (s_channelForTests) return s_channelForTests(call);
  switch (call.kind) {
    case ChannelCall::Connect: return QVNetworkProtocol::TcpLcMgr::LuanchTcpLC(call.host, call.port, call.token);
    case ChannelCall::Send: return QVNetworkProtocol::TcpLcMgr::SendBody(call.msgId, call.body);
    case ChannelCall::Close: return QVNetworkProtocol::TcpLcMgr::CloseNetwork();
  }
}

bool QVRoyalNetMgr::ConnectOnce(const std::string& host, int port, const std::string& token) {
  // An empty token never counts as connected, so it connects on each call. Only the latest token
  // is remembered: after "tk-a" and then "tk-b", "tk-a" would connect again.
  if (!token.empty() && token == ConnectedToken()) {
    engine::Debug::Trace("QVRoyalNetMgr: the channel is connected for this match already");
    return false;
  }
  // Recorded before the connect call and whatever comes of it; a retry with the same token needs
  // ForgetConnectedToken first.
  ConnectedToken() = token;
  ToChannel({.kind = ChannelCall::Connect, .host = host, .port = port, .token = token});
  return true;
}

void QVRoyalNetMgr::ForgetConnectedToken() { ConnectedToken().clear(); }

void QVRoyalNetMgr::Awake() {
  s_instance = this;
  m_RoyalNetEventDic = {
      {Id(ProtocolId::E_REAL_PVP_MATCH_1901), &QVRoyalNetMgr::E_REAL_PVP_MATCH_1901},
      {Id(ProtocolId::E_REAL_PVP_MATCH_RESULT_1902), &QVRoyalNetMgr::E_REAL_PVP_MATCH_RESULT_1902},
      {Id(ProtocolId::E_REAL_PVP_CANCEL_MATCH_1903), &QVRoyalNetMgr::E_REAL_PVP_CANCEL_MATCH_1903},
      {Id(ProtocolId::E_REAL_PVP_BATTLE_RESULT_1905), &QVRoyalNetMgr::E_REAL_PVP_BATTLE_RESULT_1905},
      {Id(ProtocolId::E_REAL_PVP_GET_INFO_1911), &QVRoyalNetMgr::E_REAL_PVP_GET_INFO_1911},
      {Id(ProtocolId::E_REAL_PVP_LOGIN_SERVER_10001), &QVRoyalNetMgr::E_REAL_PVP_LOGIN_SERVER_10001},
      {Id(ProtocolId::E_REAL_PVP_TEAMS_INFO_10011), &QVRoyalNetMgr::E_REAL_PVP_TEAMS_INFO_10011},
      {Id(ProtocolId::E_REAL_PVP_READY_TO_PLAY_10012), &QVRoyalNetMgr::E_REAL_PVP_READY_TO_PLAY_10012},
      {Id(ProtocolId::E_REAL_PVP_ACTION_REQ_10013), &QVRoyalNetMgr::E_REAL_PVP_ACTION_REQ_10013},
      {Id(ProtocolId::E_REAL_PVP_ACTION_LIST_10014), &QVRoyalNetMgr::E_REAL_PVP_ACTION_LIST_10014},
      {Id(ProtocolId::E_REAL_PVP_BATTLE_END_10021), &QVRoyalNetMgr::E_REAL_PVP_BATTLE_END_10021},
      {Id(ProtocolId::E_TCL_LC_ERROR_444444), &QVRoyalNetMgr::E_TCL_LC_ERROR_444444},
      {Id(ProtocolId::E_REAL_PVP_RANKING_10031), &QVRoyalNetMgr::E_REAL_PVP_RANKING_10031},
      {Id(ProtocolId::E_REAL_PVP_OFFLINE_10022), &QVRoyalNetMgr::E_REAL_PVP_OFFLINE_10022},
  };
  // Subscribed after the table is filled, because both listeners look their ids up in it.
  Messenger::AddListener(QVMacro::TCPLC_NETWORK_CMD, this, &QVRoyalNetMgr::RoyalNetListener);
  Messenger::AddListener(QVMacro::CST_NETWORK_CMD_GLOBAL, this, &QVRoyalNetMgr::RoyalHttpListener);
}

void QVRoyalNetMgr::OnDestroy() {
  // Must mirror the subscriptions made in Awake; one left behind would call into a destroyed
  // component.
  Messenger::RemoveListener(QVMacro::TCPLC_NETWORK_CMD, this, &QVRoyalNetMgr::RoyalNetListener);
  Messenger::RemoveListener(QVMacro::CST_NETWORK_CMD_GLOBAL, this, &QVRoyalNetMgr::RoyalHttpListener);
  // If a newer component has already taken over s_instance, destroying the older one must not
  // clear it.
  if (s_instance == this) s_instance = nullptr;
}

void QVRoyalNetMgr::Dispatch(const MsgNode& node) {
  auto it = m_RoyalNetEventDic.find(node.msgType);
  if (it != m_RoyalNetEventDic.end()) (this->*(it->second))(node);
}

void QVRoyalNetMgr::RoyalHttpListener(QVNetworkProtocol::QVProtocol::RspMsgCntx rsp) {
  const std::int32_t id = static_cast<std::int32_t>(rsp.msgType);
  // Ids without a handler leave here, before the reply body is copied.
  if (!m_RoyalNetEventDic.contains(id)) return;
  MsgNode node;
  node.msgType = id;
  node.retCode = rsp.code;
  // A reply without a body becomes an empty string of length 0; the handlers then decide by the
  // code and by decoding.
  node.msg = rsp.cmd.value_or(std::string());
  node.msgLen = static_cast<std::int32_t>(node.msg.size());
  Dispatch(node);
}

void QVRoyalNetMgr::LogSend(std::int32_t msgId) {
  engine::Debug::Trace(fmt::format("QVRoyalNetMgr: {:.2f} s frame {} sends {}", engine::Time::realtimeSinceStartup(),
                                 engine::Time::frameCount(), msgId));
}

bool QVRoyalNetMgr::Failed(const MsgNode& node, bool backToIdle) {
  if (node.retCode == 0) return false;
  protocol::ErrSC err;
  std::string text;
  // The body of a failed reply is read as ErrSC. If that does not decode or carries no text, a
  // text is made from the numbers, so code 9 on message 1902 shows "error 9 on message 1902".
  if (protocol::Decode(node.msg, err)) text = err.msg.value_or(std::string());
  if (text.empty()) text = fmt::format("error {} on message {}", node.retCode, node.msgType);
  engine::Debug::LogWarning(fmt::format("QVRoyalNetMgr: message {} failed with code {}", node.msgType, node.retCode));
  QVPopupWindow::ShowPopupWindow(text);
  if (backToIdle) ExitMatch();
  return true;
}

std::vector<QVCharacterEntity*> QVRoyalNetMgr::GetPlayerAllEntity(QVBattlePlayerEntity* player) {
  std::vector<QVCharacterEntity*> all;
  if (!player) {
    engine::Debug::LogError("QVRoyalNetMgr: no side to list the creatures of");
    return all;
  }
  // Null pools and null creatures are skipped, so callers may dereference every pointer returned.
  // The pointers are borrowed from the pools.
  for (const auto& pool : player->GetWavesPoolList())
    if (pool)
      for (QVCharacterEntity* c : pool->m_characterList)
        if (c) all.push_back(c);
  return all;
}

std::vector<protocol::PVPRoundState> QVRoyalNetMgr::GetRealPvpEntitiesStateByPlayer(QVBattlePlayerEntity* player) {
  std::vector<protocol::PVPRoundState> states;
  // A null side gives an empty list, as GetPlayerAllEntity logs it and returns nothing.
  for (const QVCharacterEntity* c : GetPlayerAllEntity(player)) states.push_back(QVRelayedActionCheck::RoundStateOf(*c));
  return states;
}

void QVRoyalNetMgr::F_SendActionReq(QVBattlePlayerEntity* pActionEntity, QVBattleActionType pType,
                                    const std::vector<protocol::PVPRoundKilled>& roundKills) {
  if (!pActionEntity) {
    engine::Debug::LogError("QVRoyalNetMgr: an action without a side is not sent");
    return;
  }
  protocol::PVPActionCS cmd;
  cmd.killed = roundKills;
  const QVCharacterEntity* in = pActionEntity->m_changeCharacterEntity;
  // Writes the replacement's card and standing place. Without a replacement both fields keep their
  // defaults; a replacement without card info sends card id 0.
  auto writeSwitch = [&] {
    if (!in) return;
    cmd.cardId = in->m_cardInfo ? in->m_cardInfo->id : 0;
    cmd.targetBattleIndex = in->m_standPos;
  };
  if (pType == QVBattleActionType::TURN_END) {
    // A round's end carries the replacement only while the side's action is CHANGE_VX. Setting the
    // action to TURN_END afterwards keeps a second round-end request from sending the same switch
    // again.
    if (pActionEntity->m_battleActionType == QVBattleActionType::CHANGE_VX && in) {
      writeSwitch();
      pActionEntity->m_battleActionType = QVBattleActionType::TURN_END;
    }
    cmd.type = static_cast<std::int32_t>(QVBattleActionType::TURN_END);
  } else {
    // The type sent is the side's own stored action, not pType, which here only tells that this is
    // no round's end. The two can differ.
    cmd.type = static_cast<std::int32_t>(pActionEntity->m_battleActionType);
    cmd.targetBattleIndexes = pActionEntity->m_targetList;
    writeSwitch();
    cmd.skillId = pActionEntity->m_currUseSkillId;
  }
  for (QVBattlePlayerEntity* side : QVBattleDataMgr::SharedInstance()->GetPlayerEntityList()) {
    std::vector<protocol::PVPRoundState> states = GetRealPvpEntitiesStateByPlayer(side);
    // Sides are told apart by pointer: the sender's creatures go to selfState, those of all the
    // others are appended to targetState in list order. With four sides of three creatures that
    // makes 3 and 9 entries.
    auto& into = side == pActionEntity ? cmd.selfState : cmd.targetState;
    into.insert(into.end(), states.begin(), states.end());
  }
  // Keeps the requested type, even where the message carried m_battleActionType instead.
  pActionEntity->m_preBattleActionType = pType;
  engine::Debug::Trace(fmt::format("QVRoyalNetMgr: seat {} sends type {} skill {} card {}",
                                 pActionEntity->GetBattleIndex(), cmd.type, cmd.skillId, cmd.cardId));
  F_SendTcpMsg(Id(ProtocolId::E_REAL_PVP_ACTION_REQ_10013), cmd);
}

// A successful reply needs no action here, since the match itself arrives as 1902; only an error
// text is shown.
void QVRoyalNetMgr::E_REAL_PVP_MATCH_1901(const MsgNode& node) { Failed(node, false); }

void QVRoyalNetMgr::E_REAL_PVP_ACTION_REQ_10013(const MsgNode& node) { Failed(node, false); }

void QVRoyalNetMgr::E_REAL_PVP_MATCH_RESULT_1902(const MsgNode& node) {
  if (Failed(node, true)) return;
  protocol::PVPMatchResultSC match;
  if (!DecodeNode(node, match)) return;
  // Seeds before the token check below, so a repeated result with the same token still reseeds the
  // generator although it does not connect again.
  QVGameUtils::CreateGameRandom(match.randomSeed);
  // Confirm and cancel share one callback, so either way out of the dialog broadcasts
  // E_CLOSE_MATCH_TIMEOUT. The handler runs on and stores the token.
  if (match.code == 1) ShowOneButton("MATCH_FAILED", &OnCloseMatchTimeOutTips, &OnCloseMatchTimeOutTips);
  const std::string token = match.token.value_or(std::string());
  // The token is stored for every code, so a result with code 1 and "tk-f" followed by code 0 and
  // "tk-f" stops here without connecting.
  if (token == m_Token) return;
  m_Token = token;
  // Only code 0 connects. ConnectOnce then checks the token of the whole process, which covers a
  // window that connected for this match first.
  if (match.code == 0) ConnectOnce(match.host.value_or(std::string()), match.port, token);
}

void QVRoyalNetMgr::E_REAL_PVP_CANCEL_MATCH_1903(const MsgNode& node) {
  if (Failed(node, false)) return;
  protocol::PVPCancelRequestMatchSC reply;
  if (!DecodeNode(node, reply)) return;
  // Only state 1 confirms the cancel and leaves the match; any other state keeps the match and
  // shows the waiting window.
  if (reply.state == 1)
    ExitMatch();
  else
    QVWaitingWindow::ShowWaitingWindow(kCancelWaitSeconds);
}

void QVRoyalNetMgr::E_REAL_PVP_BATTLE_RESULT_1905(const MsgNode& node) {
  if (Failed(node, false)) return;
  protocol::PVPBattleResult2 result;
  if (!DecodeNode(node, result)) return;
  // Only battle types 5 and 7 are passed on; a result of type 6, for instance, is dropped
  // silently. The type is known only after decoding, hence no DecodeAndBroadcast here.
  if (result.battleType == 5 || result.battleType == 7)
    Messenger::Broadcast<protocol::PVPBattleResult2>(QVMacro::E_REAL_PVP_BATTLE_RESULT_1905, result);
}

void QVRoyalNetMgr::E_REAL_PVP_GET_INFO_1911(const MsgNode& node) {
  if (Failed(node, false)) return;
  DecodeAndBroadcast<protocol::PVPBattleSC>(node, QVMacro::E_REAL_PVP_GET_INFO_1911, false);
}

void QVRoyalNetMgr::E_REAL_PVP_LOGIN_SERVER_10001(const MsgNode& node) {
  protocol::PVPLoginSC login;
  // The order matters: with an error code the body is not decoded as a login, and state keeps its
  // default in the log below. A reply with code 0 and state 2 is refused as well.
  const bool refused = node.retCode != 0 || !DecodeNode(node, login) || login.state != 0;
  if (!refused) {
    F_SendTcpMsg(Id(ProtocolId::E_REAL_PVP_TEAMS_INFO_10011), kTeamsRequest);
    return;
  }
  // Left as it is the lobby would wait for teams that never come.
  engine::Debug::LogError(fmt::format("QVRoyalNetMgr: the real-time login was refused (code {}, state {})",
                                      node.retCode, login.state));
  QVPopupWindow::ShowPopupWindow(uikit::Localization::Get("REAL_PVP_LOGIN_FAILED"));
  ToChannel({.kind = ChannelCall::Close});
  // Without this ConnectOnce would take the token as still connected and return false for it,
  // although the channel has just been closed.
  ForgetConnectedToken();
  ExitMatch();
}

void QVRoyalNetMgr::E_REAL_PVP_TEAMS_INFO_10011(const MsgNode& node) {
  // An error on the teams or on the ready message also leaves the match, as the battle cannot
  // begin without them.
  if (Failed(node, true)) return;
  DecodeAndBroadcast<protocol::PVPGetBattleSC>(node, QVMacro::E_REAL_PVP_TEAMS_INFO_10011, true);
}

void QVRoyalNetMgr::E_REAL_PVP_READY_TO_PLAY_10012(const MsgNode& node) {
  if (Failed(node, true)) return;
  DecodeAndBroadcast<protocol::PVPReadySC>(node, QVMacro::E_REAL_PVP_READY_TO_PLAY_10012, true);
}

void QVRoyalNetMgr::E_REAL_PVP_ACTION_LIST_10014(const MsgNode& node) {
  // From here on errors only show their text; the match is not left because of one failed message.
  if (Failed(node, false)) return;
  DecodeAndBroadcast<protocol::PVPRoundActionsSC>(node, QVMacro::E_REAL_PVP_ACTION_LIST_10014, false);
}

void QVRoyalNetMgr::E_REAL_PVP_BATTLE_END_10021(const MsgNode& node) {
  if (Failed(node, false)) return;
  DecodeAndBroadcast<protocol::PVPBattleEndCS>(node, QVMacro::E_REAL_PVP_BATTLE_END_10021, false);
}

void QVRoyalNetMgr::E_REAL_PVP_OFFLINE_10022(const MsgNode& node) {
  if (Failed(node, false)) return;
  DecodeAndBroadcast<protocol::PVPOfflineSC>(node, QVMacro::E_REAL_PVP_OFFLINE_10022, false);
}

void QVRoyalNetMgr::E_REAL_PVP_RANKING_10031(const MsgNode& node) {
  if (Failed(node, false)) return;
  DecodeAndBroadcast<protocol::PVPBattleScoreRankingsSC>(node, QVMacro::E_REAL_PVP_RANKING_10031, false);
}

void QVRoyalNetMgr::E_TCL_LC_ERROR_444444(const MsgNode&) {
  engine::Debug::LogWarning("QVRoyalNetMgr: the real-time channel is lost");
  // The node is not read, as its arrival alone means the channel is lost. Only confirming has a
  // callback, and it leaves the match.
  ShowOneButton("SERVER_DISCONNECTED", &TryConnectFightServer, nullptr);
}

void QVRoyalNetMgr::OnCloseMatchTimeOutTips() { Messenger::Broadcast<>(QVMacro::E_CLOSE_MATCH_TIMEOUT); }

// Opens no connection: it broadcasts the same exit event as a confirmed cancel.
void QVRoyalNetMgr::TryConnectFightServer() { ExitMatch(); }
