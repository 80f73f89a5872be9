#pragma once
// One TCP connection to the real-time battle server. A connect thread, then a
// send and a receive thread; messages wait in bounded queues that the main
// thread fills and drains. Bodies are scrambled with the channel key in both
// directions. State changes reach a callback on the client's threads.
//
// No received frame is ever dropped while the link stays up: the receive
// queue grows while the main thread falls behind, up to a hard bound of
// frames and bytes; a frame past that bound closes the link (reported as an
// error), so the stream ends instead of going on with a hole.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "client/net/tcp_lc_queue.h"
#include "platform/tcp/tcp_client.h"

namespace QVNetworkProtocol {

struct MsgNode {
  int32_t msgLen = 0;  // outgoing: body length + 4; incoming: body length
  uint8_t retCode = 0;
  int32_t msgType = 0;
  std::string msg;  // outgoing scrambled, incoming unscrambled
};

class TcpLcClient {
 public:
  enum NetworkStatus {
    E_LC_NETWORK_STATE_IDLE = 0,
    E_LC_NETWORK_STATE_CONNECTING = 1,
    E_LC_NETWORK_STATE_CONNECTED = 2,
    E_LC_NETWORK_STATE_ERROR = 3,
    E_LC_NETWORK_STATE_LOGIN_FAILED = 4,
    E_LC_NETWORK_STATE_MAX = 5,
  };
  enum ParserState { E_LC_PARSER_STATE_HEADER = 0, E_LC_PARSER_STATE_BODY = 1, E_LC_PARSER_STATE_MAX = 2 };

  struct MsgHeaderCntx {
    int32_t msgType = 0;
    uint8_t retCode = 0;
    int32_t bodyLen = 0;
  };

  class NetworkStateCB {
   public:
    virtual ~NetworkStateCB() = default;
    virtual void networkStateNotify(NetworkStatus state) = 0;
  };

  static constexpr int MAX_HEADER_BUF_LEN = 16;
  static constexpr int MAX_HEADER_LEN = 9;
  static constexpr size_t RECV_BUFFER_LEN = 2048;
  // Largest body the server may announce; more is a corrupt stream.
  static constexpr int32_t MAX_BODY_LEN = 1024 * 1024;
  // Hard bounds of the receive queue, which starts at MAX_QUEUE_LEN slots.
  static constexpr int32_t MAX_RECV_QUEUE_LEN = 16 * TcpLcQueue::MAX_QUEUE_LEN;
  static constexpr int64_t MAX_RECV_QUEUE_BYTES = 16 * 1024 * 1024;

  TcpLcClient();
  ~TcpLcClient();  // closes and joins every thread
  TcpLcClient(const TcpLcClient&) = delete;
  TcpLcClient& operator=(const TcpLcClient&) = delete;

  void login(const std::string& ip, int port);
  void ForceToClose();
  void SetEncryptKey(std::string_view key);
  void setStateCB(std::shared_ptr<NetworkStateCB> cb);
  void SetConnectTimeoutMs(int ms) { connectTimeoutMs_ = ms; }

  // Scrambles the body and queues it; false (logged) when the queue is full.
  bool writeSendMsgQueue(int32_t msgType, std::string msg);
  bool writeSendMsgQueue(MsgNode node);
  std::optional<MsgNode> readSendMsgQueue();
  // Unscrambles the body and queues it, growing the queue within its hard
  // bounds; false (logged) past them.
  bool writeRecvMsgQueue(uint8_t retCode, int32_t msgType, std::string msg);
  bool writeRecvMsgQueue(MsgNode node);
  std::optional<MsgNode> readRecvMsgQueue();
  int32_t getSendMsgQueueLen() const { return sendMsgQueue.Count(); }
  int32_t getRecvMsgQueueLen() const { return recvMsgQueue.Count(); }
  // The connection; null before the first login.
  tcp::TcpClient* getLcClient() const { return lcClient.get(); }

  // Feeds bytes read from the stream to the frame parser, which keeps partial
  // frames between calls. False (logged) on a corrupt frame header or a frame
  // the receive queue cannot keep; the stream cannot be trusted after that.
  bool recvResponse(const char* data, size_t length);

  NetworkStatus networkState() const { return networkState_.load(std::memory_order_acquire); }
  bool IsLogin() const { return isLogin.load(std::memory_order_acquire); }

 private:
  void loginProc(std::string ip, int port, int timeoutMs);
  void sendDataProc();
  void recvDataProc();
  // Moves CONNECTED to `state` once and reports it; also ends the link.
  void Fail(NetworkStatus state);
  void Report(NetworkStatus state);
  void SetLogin(bool on);  // any thread; wakes a frame waiting for it
  void JoinAll();
  std::string Key() const;

  std::unique_ptr<tcp::TcpClient> lcClient;
  std::string m_ip;
  int m_port = 0;
  int connectTimeoutMs_ = 10000;
  std::atomic<bool> isLogin{false};
  std::atomic<bool> forceToClose{false};
  std::atomic<bool> linkDown_{false};
  std::atomic<NetworkStatus> networkState_{E_LC_NETWORK_STATE_IDLE};
  TcpLcQueue::Queue<MsgNode> sendMsgQueue;
  TcpLcQueue::Queue<MsgNode> recvMsgQueue;
  std::atomic<int64_t> recvBytes_{0};  // body bytes waiting in recvMsgQueue

  // Parser state, touched only by the receive thread.
  char msgHeader[MAX_HEADER_BUF_LEN] = {};
  int32_t headerCount = 0;
  std::string msgBody;
  // Body bytes gathered so far.
  size_t bodyCount() const { return msgBody.size(); }
  ParserState parserState = E_LC_PARSER_STATE_HEADER;
  MsgHeaderCntx msgHeaderCntx;

  mutable std::mutex mutex_;  // guards the key and the callback
  std::string m_nwEncodeKey;
  std::shared_ptr<NetworkStateCB> stateCB;

  std::thread connectThread_;
  std::thread sendThread_;  // started by the connect thread, joined after it
  std::thread recvThread_;
};

}  // namespace QVNetworkProtocol
