/*
 * Runs one TCP link on up to three threads: a connect thread that, on success, starts a sender and
 * a receiver and then ends. Outgoing bodies are scrambled as they are queued and framed by the
 * sender; incoming bytes pass through a resumable parser and are unscrambled on their way into the
 * receive queue. Two flags stop the loops: forceToClose for a close the owner asked for, after
 * which failures go unreported, and linkDown_ for the end of the link in general. login closes and
 * joins whatever ran before, so it can reset parser and flags without a lock.
 */
#include "client/net/tcp_lc_client.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstring>

#include "client/net/net_frame.h"
#include "platform/engine/log.h"
#include "platform/engine/work_signal.h"

namespace QVNetworkProtocol {

TcpLcClient::TcpLcClient() = default;

TcpLcClient::~TcpLcClient() { ForceToClose(); }

void TcpLcClient::SetEncryptKey(std::string_view key) {
  std::lock_guard lock(mutex_);
  m_nwEncodeKey = frame::DeriveBodyKey(key, {});  // the ASCII bytes of the key
}

// Returns a copy, so the lock is not held while a large body is scrambled.
std::string TcpLcClient::Key() const {
  std::lock_guard lock(mutex_);
  return m_nwEncodeKey;
}

void TcpLcClient::setStateCB(std::shared_ptr<NetworkStateCB> cb) {
  std::lock_guard lock(mutex_);
  stateCB = std::move(cb);
}

// The callback is copied under the lock and called outside it, so it may itself call setStateCB
// without a deadlock. It runs on the thread that saw the change and must not call login or
// ForceToClose: the joins there would make that thread wait for itself.
void TcpLcClient::Report(NetworkStatus state) {
  std::shared_ptr<NetworkStateCB> cb;
  {
    std::lock_guard lock(mutex_);
    cb = stateCB;
  }
  if (cb) cb->networkStateNotify(state);
  engine::WorkSignal::Done();
}

void TcpLcClient::SetLogin(bool on) {
  isLogin.store(on, std::memory_order_release);
  engine::WorkSignal::Done();
}

// A message queued for sending before this call is lost, because ForceToClose empties both queues;
// queue the first one afterwards.
void TcpLcClient::login(const std::string& ip, int port) {
  ForceToClose();  // joins the threads of any previous connection
  forceToClose.store(false);
  linkDown_.store(false);
  m_ip = ip;
  m_port = port;
  headerCount = 0;
  msgBody.clear();
  parserState = E_LC_PARSER_STATE_HEADER;
  lcClient = std::make_unique<tcp::TcpClient>();
  networkState_.store(E_LC_NETWORK_STATE_CONNECTING, std::memory_order_release);
  connectThread_ = std::thread(&TcpLcClient::loginProc, this, ip, port, connectTimeoutMs_);
}

void TcpLcClient::loginProc(std::string ip, int port, int timeoutMs) {
  const bool connected = lcClient->Connect(ip, port, timeoutMs);
  if (connected && !forceToClose.load()) {
    // State, report and login flag come before the loops start: Fail moves on from CONNECTED, so a
    // loop that fails at once still finds that state and its error is reported second.
    networkState_.store(E_LC_NETWORK_STATE_CONNECTED, std::memory_order_release);
    Report(E_LC_NETWORK_STATE_CONNECTED);
    SetLogin(true);
    sendThread_ = std::thread(&TcpLcClient::sendDataProc, this);
    recvThread_ = std::thread(&TcpLcClient::recvDataProc, this);
    return;
  }
  if (connected) return;  // a forced close came first: no state change, no report
  engine::Debug::LogWarning(fmt::format("TcpLcClient connect to {}:{} failed: {}", ip, port, lcClient->LastError()));
  networkState_.store(E_LC_NETWORK_STATE_LOGIN_FAILED, std::memory_order_release);
  if (!forceToClose.load()) Report(E_LC_NETWORK_STATE_LOGIN_FAILED);
}

// Either loop may get here. The flag, Wake and Shutdown bring the other one to its end, and the
// compare-exchange lets just the first caller report, since a second no longer finds CONNECTED.
void TcpLcClient::Fail(NetworkStatus state) {
  linkDown_.store(true);
  sendMsgQueue.Wake();
  lcClient->Shutdown();
  NetworkStatus expected = E_LC_NETWORK_STATE_CONNECTED;
  if (networkState_.compare_exchange_strong(expected, state) && !forceToClose.load()) Report(state);
}

void TcpLcClient::sendDataProc() {
  while (!forceToClose.load() && !linkDown_.load()) {
    // The wait can end without an item when the link goes down; the empty node then leads back to
    // the loop condition, which sees the flags.
    sendMsgQueue.WaitForItem(linkDown_);
    std::optional<MsgNode> node = readSendMsgQueue();
    if (!node) continue;
    if (!lcClient->SendAll(frame::BuildChannelFrame(node->msgType, node->msg))) {
      if (!forceToClose.load()) {
        engine::Debug::LogWarning(fmt::format("TcpLcClient send failed: {}", lcClient->LastError()));
        Fail(E_LC_NETWORK_STATE_ERROR);
      }
      break;
    }
  }
  SetLogin(false);
}

void TcpLcClient::recvDataProc() {
  char buffer[RECV_BUFFER_LEN];
  while (!forceToClose.load() && !linkDown_.load()) {
    const ssize_t n = lcClient->Receive(buffer, sizeof buffer);
    if (n > 0) {
      if (recvResponse(buffer, static_cast<size_t>(n))) continue;
      engine::Debug::LogError("TcpLcClient closing the channel: the stream from the server cannot be kept whole");
    } else if (forceToClose.load()) {
      // Tested before n == 0, so that our own Shutdown is not logged as the server closing.
      break;
    } else if (n == 0) {
      engine::Debug::LogWarning("TcpLcClient the server closed the connection");
    } else {
      engine::Debug::LogWarning(fmt::format("TcpLcClient receive failed: {}", lcClient->LastError()));
    }
    Fail(E_LC_NETWORK_STATE_ERROR);
    break;
  }
  SetLogin(false);
}

void TcpLcClient::JoinAll() {
  if (connectThread_.joinable()) connectThread_.join();
  // The connect thread has ended, so these are no longer being written.
  if (sendThread_.joinable()) sendThread_.join();
  if (recvThread_.joinable()) recvThread_.join();
}

// The flags are set before Shutdown and Wake, so a thread that wakes finds them and leaves its
// loop. Close and the clearing wait for the joins: no loop still uses the socket or adds a frame
// by then, and a byte count of zero matches the emptied queue. Works before the first login and
// when repeated.
void TcpLcClient::ForceToClose() {
  forceToClose.store(true);
  linkDown_.store(true);
  if (lcClient) lcClient->Shutdown();
  sendMsgQueue.Wake();
  JoinAll();
  if (lcClient) lcClient->Close();
  SetLogin(false);
  sendMsgQueue.Clear();
  recvMsgQueue.Clear();
  recvBytes_.store(0);
}

bool TcpLcClient::writeSendMsgQueue(int32_t msgType, std::string msg) {
  frame::Scramble(msg, Key());
  MsgNode node;
  // The extra 4 bytes are the message id that follows the length on the wire: body "ab" gives 6.
  node.msgLen = static_cast<int32_t>(msg.size() + 4);
  node.msgType = msgType;
  node.msg = std::move(msg);
  return writeSendMsgQueue(std::move(node));
}

bool TcpLcClient::writeSendMsgQueue(MsgNode node) {
  const int32_t id = node.msgType;
  if (sendMsgQueue.Enqueue(std::move(node))) return true;
  engine::Debug::LogError(fmt::format("TcpLcClient send queue full (队列已经满了), message {} dropped", id));
  return false;
}

std::optional<MsgNode> TcpLcClient::readSendMsgQueue() { return sendMsgQueue.Dequeue(); }

bool TcpLcClient::writeRecvMsgQueue(uint8_t retCode, int32_t msgType, std::string msg) {
  frame::Scramble(msg, Key());
  MsgNode node;
  node.msgLen = static_cast<int32_t>(msg.size());
  node.retCode = retCode;
  node.msgType = msgType;
  node.msg = std::move(msg);
  return writeRecvMsgQueue(std::move(node));
}

bool TcpLcClient::writeRecvMsgQueue(MsgNode node) {
  // Only the receive thread queues, so growing here cannot race another
  // writer; the main thread only ever makes room.
  const int32_t id = node.msgType;
  const auto size = static_cast<int64_t>(node.msg.size());
  // The bytes are counted before the frame is queued, because the main thread may take it and
  // subtract its size at once. fetch_add returns the old total, hence the second + size. Exactly
  // 16 MiB still fits; both refusals below give the bytes back.
  if (recvBytes_.fetch_add(size) + size > MAX_RECV_QUEUE_BYTES) {
    recvBytes_.fetch_sub(size);
    engine::Debug::LogError(fmt::format("TcpLcClient receive queue holds more than {} bytes; frame {} not kept",
                                        MAX_RECV_QUEUE_BYTES, id));
    return false;
  }
  // Four doublings take the queue from MAX_QUEUE_LEN to its bound of 16 times that.
  if (recvMsgQueue.isFull() && recvMsgQueue.Length() < MAX_RECV_QUEUE_LEN) recvMsgQueue.DoubleSize();
  if (recvMsgQueue.Enqueue(std::move(node))) {
    engine::WorkSignal::Done();
    return true;
  }
  recvBytes_.fetch_sub(size);
  engine::Debug::LogError(fmt::format("TcpLcClient receive queue full (队列已经满了) at {} frames; frame {} not kept",
                                      MAX_RECV_QUEUE_LEN, id));
  return false;
}

std::optional<MsgNode> TcpLcClient::readRecvMsgQueue() {
  std::optional<MsgNode> node = recvMsgQueue.Dequeue();
  if (node) recvBytes_.fetch_sub(static_cast<int64_t>(node->msg.size()));
  return node;
}

bool TcpLcClient::recvResponse(const char* data, size_t length) {
  size_t pos = 0;
  while (pos < length) {
    if (parserState == E_LC_PARSER_STATE_HEADER) {
      const size_t take = std::min<size_t>(MAX_HEADER_LEN - headerCount, length - pos);
      std::memcpy(msgHeader + headerCount, data + pos, take);
      headerCount += static_cast<int32_t>(take);
      pos += take;
      if (headerCount < MAX_HEADER_LEN) return true;
      headerCount = 0;
      // The length field counts the return code (1) and the id (4) besides the body: 16 announces
      // 11 body bytes. In 64 bits the subtraction cannot overflow, even for the lowest 32-bit
      // value.
      const int64_t bodyLen = int64_t{frame::GetInt32BE(msgHeader)} - 5;
      msgHeaderCntx.retCode = static_cast<uint8_t>(msgHeader[4]);
      msgHeaderCntx.msgType = frame::GetInt32BE(msgHeader + 5);
      if (bodyLen < 0 || bodyLen > MAX_BODY_LEN) {
        engine::Debug::LogError(fmt::format("TcpLcClient frame length {} out of range (id {})", bodyLen + 5,
                                            msgHeaderCntx.msgType));
        return false;
      }
      if (bodyLen == 0) {
        // Queued here because the body branch runs only while bytes remain: an empty frame at the
        // end of a read would otherwise wait for the next one.
        if (!writeRecvMsgQueue(msgHeaderCntx.retCode, msgHeaderCntx.msgType, std::string())) return false;
        continue;
      }
      msgHeaderCntx.bodyLen = static_cast<int32_t>(bodyLen);
      msgBody.clear();
      // Grow with the bytes that arrive, not with what the header announces.
      msgBody.reserve(std::min<size_t>(static_cast<size_t>(bodyLen), RECV_BUFFER_LEN * 4));
      parserState = E_LC_PARSER_STATE_BODY;
    } else {
      const size_t need = static_cast<size_t>(msgHeaderCntx.bodyLen) - bodyCount();
      const size_t take = std::min(need, length - pos);
      msgBody.append(data + pos, take);
      pos += take;
      if (bodyCount() < static_cast<size_t>(msgHeaderCntx.bodyLen)) return true;
      const bool kept = writeRecvMsgQueue(msgHeaderCntx.retCode, msgHeaderCntx.msgType, std::move(msgBody));
      // A moved-from string has unspecified content, and bodyCount() relies on its size.
      msgBody = std::string();
      parserState = E_LC_PARSER_STATE_HEADER;
      if (!kept) return false;
    }
  }
  return true;
}

}  // namespace QVNetworkProtocol
