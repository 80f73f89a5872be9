#pragma once
// Runs the real-time battle channel: connects a new client per launch, logs
// in with the match token, sends a heartbeat every 3 s and hands at most three
// received frames per frame to the broadcaster (TCPLC_GLOBAL_NETWORK_CMD, then
// TCPLC_NETWORK_CMD). A lost or failed link arrives as one local frame with
// the id E_TCL_LC_ERROR_444444, after the frames already received.

#include <atomic>
#include <memory>
#include <string>

#include "client/net/qv_protocol.h"
#include "client/net/tcp_lc_client.h"
#include "platform/engine/component.h"
#include "platform/engine/scheduler.h"

namespace QVNetworkProtocol {

class TcpLcMgr : public engine::Component {
 public:
  static constexpr int kFramesPerPump = 3;
  static constexpr float kHeartBeatSeconds = 3.0f;

  // Stores the client's state for the main thread; nothing else.
  class MyTcpLcStateNotify : public TcpLcClient::NetworkStateCB {
   public:
    void networkStateNotify(TcpLcClient::NetworkStatus state) override;
  };

  static TcpLcMgr* m_self;
  static std::atomic<TcpLcClient::NetworkStatus> m_tcpLcState;

  static void LuanchTcpLC(const std::string& ip, int port, const std::string& token);
  template <class T>
  static void SendCmdWaitingRequest(int32_t msgId, const T& cmd) {
    if (m_self) m_self->SendEncoded(msgId, QVProtocol::PBSerialize(cmd));
  }
  // Puts an already encoded body on the channel; nothing without a channel.
  static void SendBody(int32_t msgId, std::string body) {
    if (m_self) m_self->SendEncoded(msgId, std::move(body));
  }
  static void CloseNetwork();

  void SendHeartBeat();
  engine::Routine DoNetworkProc();

  TcpLcClient* client() const { return m_tcpLcClient.get(); }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void _LuanchTcpLc(const std::string& ip, int port, const std::string& token);
  void _CloseNetwork();
  void SendEncoded(int32_t msgId, std::string body);
  void Deliver(const MsgNode& node);

  std::unique_ptr<TcpLcClient> m_tcpLcClient;
  std::string m_currIp;
  int m_currPort = 0;
  engine::RoutineHandle pump_;
  unsigned launches_ = 0;
  // Paces the clock to the wall while the channel is up.
  std::unique_ptr<engine::PumpHold> hold_;
};

}  // namespace QVNetworkProtocol
