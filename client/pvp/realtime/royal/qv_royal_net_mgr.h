#pragma once
// The royal battle's dispatcher: one table from message id to handler for
// both links (HTTP reply frames and real-time channel messages), the protocol
// steps that belong to no window (seeding the shared generator, connecting
// the channel once per match token, asking for the teams after the login, the
// failure dialogs), and a QVMacro event for every decoded message. A reply
// that carries an error is never decoded as its message: its text shows and
// the lobby is sent back to idle. Lives on the lobby's scene object. Main
// thread only.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "client/battle/state/qv_battle_player_entity.h"
#include "client/net/http_mgr.h"
#include "client/net/qv_protocol.h"
#include "client/net/tcp_lc_client.h"
#include "client/net/tcp_lc_mgr.h"
#include "generated/protocol/messages.h"
#include "platform/engine/component.h"

class QVCharacterEntity;

class QVRoyalNetMgr : public engine::Component {
 public:
  using NetEventDelegate = void (QVRoyalNetMgr::*)(const QVNetworkProtocol::MsgNode&);

  // What the dispatcher asks of the real-time channel: connect (host, port,
  // token), send (msgId, body) or close.
  struct ChannelCall {
    enum Kind { Connect, Send, Close } kind = Send;
    std::string host{};
    int port = 0;
    std::string token{};
    std::int32_t msgId = 0;
    std::string body{};
  };
  // A test's own stand-in for the channel, which then takes every call;
  // unset in the client, the TCP channel serves.
  static inline std::function<void(const ChannelCall&)> s_channelForTests;

  static QVRoyalNetMgr* Instance() { return s_instance; }

  // Connects the channel for a token unless it was connected for that token
  // already in this process; every real-time window goes through here, so a
  // 1902 seen by several of them connects once. True when it connected.
  static bool ConnectOnce(const std::string& host, int port, const std::string& token);
  static void ForgetConnectedToken();  // tests
  static void ToChannel(const ChannelCall& call);

  template <class T>
  void F_SendHttpMsg(std::int32_t msgId, const T& cmd) {
    LogSend(msgId);
    QVNetworkProtocol::HttpMgr::HttpCmdWaitingRequest(msgId, cmd);
  }
  template <class T>
  void F_SendTcpMsg(std::int32_t msgId, const T& cmd) {
    ToChannel({.kind = ChannelCall::Send, .msgId = msgId, .body = QVNetworkProtocol::QVProtocol::PBSerialize(cmd)});
  }

  // Builds and sends the action message 10013 for a side: the decision (or
  // the round's end with its replacement), the faintings of the round and
  // every creature's state; records `pType` as the side's last request.
  void F_SendActionReq(QVBattlePlayerEntity* pActionEntity, QVBattleActionType pType,
                       const std::vector<protocol::PVPRoundKilled>& roundKills);
  static std::vector<protocol::PVPRoundState> GetRealPvpEntitiesStateByPlayer(QVBattlePlayerEntity* player);
  // Every creature of the side's pools, pool by pool.
  static std::vector<QVCharacterEntity*> GetPlayerAllEntity(QVBattlePlayerEntity* player);

  // One message of either link; ids outside the table are ignored.
  void Dispatch(const QVNetworkProtocol::MsgNode& node);
  void RoyalNetListener(QVNetworkProtocol::MsgNode node) { Dispatch(node); }
  void RoyalHttpListener(QVNetworkProtocol::QVProtocol::RspMsgCntx rsp);

  const std::string& Token() const { return m_Token; }

  void E_REAL_PVP_MATCH_1901(const QVNetworkProtocol::MsgNode& node);
  void E_REAL_PVP_MATCH_RESULT_1902(const QVNetworkProtocol::MsgNode& node);
  void E_REAL_PVP_CANCEL_MATCH_1903(const QVNetworkProtocol::MsgNode& node);
  void E_REAL_PVP_BATTLE_RESULT_1905(const QVNetworkProtocol::MsgNode& node);
  void E_REAL_PVP_GET_INFO_1911(const QVNetworkProtocol::MsgNode& node);
  void E_REAL_PVP_LOGIN_SERVER_10001(const QVNetworkProtocol::MsgNode& node);
  void E_REAL_PVP_TEAMS_INFO_10011(const QVNetworkProtocol::MsgNode& node);
  void E_REAL_PVP_READY_TO_PLAY_10012(const QVNetworkProtocol::MsgNode& node);
  void E_REAL_PVP_ACTION_REQ_10013(const QVNetworkProtocol::MsgNode& node);
  void E_REAL_PVP_ACTION_LIST_10014(const QVNetworkProtocol::MsgNode& node);
  void E_REAL_PVP_BATTLE_END_10021(const QVNetworkProtocol::MsgNode& node);
  void E_REAL_PVP_OFFLINE_10022(const QVNetworkProtocol::MsgNode& node);
  void E_REAL_PVP_RANKING_10031(const QVNetworkProtocol::MsgNode& node);
  void E_TCL_LC_ERROR_444444(const QVNetworkProtocol::MsgNode& node);

  static void OnCloseMatchTimeOutTips();
  static void TryConnectFightServer();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  static void LogSend(std::int32_t msgId);
  // Shows the error text of a failed reply and sends the lobby back to idle;
  // true when the reply failed.
  static bool Failed(const QVNetworkProtocol::MsgNode& node, bool backToIdle);

  static inline QVRoyalNetMgr* s_instance = nullptr;
  std::map<std::int32_t, NetEventDelegate> m_RoyalNetEventDic;
  std::string m_Token;
};
