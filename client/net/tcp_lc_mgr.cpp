#include "client/net/tcp_lc_mgr.h"

#include <fmt/format.h>

#include "client/core/qv_macro.h"
#include "client/net/net_settings.h"
#include "client/protocol/codec.h"
#include "generated/protocol/messages.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/work_signal.h"
#include "platform/events/messenger.h"

namespace QVNetworkProtocol {

TcpLcMgr* TcpLcMgr::m_self = nullptr;
std::atomic<TcpLcClient::NetworkStatus> TcpLcMgr::m_tcpLcState{TcpLcClient::E_LC_NETWORK_STATE_IDLE};

void TcpLcMgr::MyTcpLcStateNotify::networkStateNotify(TcpLcClient::NetworkStatus state) {
  m_tcpLcState.store(state, std::memory_order_release);
}

void TcpLcMgr::Awake() {
  m_self = this;
  BindMethod("SendHeartBeat", &TcpLcMgr::SendHeartBeat);
  m_tcpLcClient = std::make_unique<TcpLcClient>();
  m_tcpLcClient->SetEncryptKey(Settings().protocolKey);
}

void TcpLcMgr::OnDestroy() {
  if (m_self == this) m_self = nullptr;
  if (m_tcpLcClient) m_tcpLcClient->ForceToClose();
  m_tcpLcClient.reset();
  hold_.reset();
}

void TcpLcMgr::LuanchTcpLC(const std::string& ip, int port, const std::string& token) {
  if (m_self) m_self->_LuanchTcpLc(ip, port, token);
}

void TcpLcMgr::CloseNetwork() {
  if (m_self) m_self->_CloseNetwork();
}

void TcpLcMgr::_LuanchTcpLc(const std::string& ip, int port, const std::string& token) {
  m_currIp = ip;
  m_currPort = port;
  gameObject()->SetActive(true);
  // Close the old client first so that none of its reports outlive the reset.
  if (m_tcpLcClient) m_tcpLcClient->ForceToClose();
  m_tcpLcState.store(TcpLcClient::E_LC_NETWORK_STATE_IDLE);
  ++launches_;
  m_tcpLcClient = std::make_unique<TcpLcClient>();
  m_tcpLcClient->SetEncryptKey(Settings().protocolKey);
  m_tcpLcClient->SetConnectTimeoutMs(Settings().tcpConnectTimeoutMs);
  m_tcpLcClient->setStateCB(std::make_shared<MyTcpLcStateNotify>());
  m_tcpLcClient->login(ip, port);
  // Queued now, sent as soon as the connection stands.
  protocol::PVPLoginCS login;
  login.token = token;
  SendEncoded(ToInt(ProtocolId::E_REAL_PVP_LOGIN_SERVER_10001), protocol::Encode(login));
  if (!hold_) hold_ = std::make_unique<engine::PumpHold>(engine::PumpHold::Kind::External);
  // A running pump carries on with the new client; its loop reads the state afresh.
  if (!pump_.IsRunning()) pump_ = StartCoroutine(DoNetworkProc());
  CancelInvoke("SendHeartBeat");
  InvokeRepeating("SendHeartBeat", kHeartBeatSeconds, kHeartBeatSeconds);
}

void TcpLcMgr::_CloseNetwork() {
  CancelInvoke("SendHeartBeat");
  if (m_tcpLcClient) m_tcpLcClient->ForceToClose();
  hold_.reset();
}

void TcpLcMgr::SendHeartBeat() { SendCmdWaitingRequest(ToInt(ProtocolId::E_HEART_BEAT_1000), 0); }

void TcpLcMgr::SendEncoded(int32_t msgId, std::string body) {
  if (!m_tcpLcClient) return;
  m_tcpLcClient->writeSendMsgQueue(msgId, std::move(body));  // a full queue is logged there
}

void TcpLcMgr::Deliver(const MsgNode& node) {
  events::Messenger::Broadcast<MsgNode>(QVMacro::TCPLC_GLOBAL_NETWORK_CMD, node);
  events::Messenger::Broadcast<MsgNode>(QVMacro::TCPLC_NETWORK_CMD, node);
}

engine::Routine TcpLcMgr::DoNetworkProc() {
  for (;;) {
    const TcpLcClient::NetworkStatus state = m_tcpLcState.load(std::memory_order_acquire);
    const bool lost =
        state == TcpLcClient::E_LC_NETWORK_STATE_ERROR || state == TcpLcClient::E_LC_NETWORK_STATE_LOGIN_FAILED;
    const int waiting = m_tcpLcClient ? m_tcpLcClient->getRecvMsgQueueLen() : 0;
    if (lost && waiting == 0) {
      // Frames that arrived before the link went are delivered first.
      m_tcpLcState.store(TcpLcClient::E_LC_NETWORK_STATE_IDLE);
      hold_.reset();
      MsgNode notice;
      notice.msgType = ToInt(ProtocolId::E_TCL_LC_ERROR_444444);
      const unsigned launch = launches_;
      Deliver(notice);
      if (launches_ == launch) co_return;
      // A listener launched again: this pump serves the new channel.
    }
    for (int i = 0; i < std::min(waiting, kFramesPerPump); ++i) {
      if (!m_tcpLcClient) break;  // a handler may have closed things
      std::optional<MsgNode> node = m_tcpLcClient->readRecvMsgQueue();
      if (!node) break;
      Deliver(*node);
    }
    // Frames left for the next pump: its frame need not wait for more.
    if (m_tcpLcClient && m_tcpLcClient->getRecvMsgQueueLen() > 0) engine::WorkSignal::Done();
    co_await engine::NextFrame();
  }
}

}  // namespace QVNetworkProtocol
