/*
 * Runs one background thread that accepts a client, records its frames and sends back the replies
 * scripted for their ids, while the test thread pushes frames or waits for progress. writeMutex_
 * covers the client socket and writes to it; mutex_ covers scripts, messages and connection state,
 * and cv_ announces changes to the latter two. The two locks are not held together. Replies go out
 * through the same Push that tests call.
 */
#include "testkit/loopback_battle_server.h"

#include <sys/socket.h>
#include <unistd.h>

#include "client/net/net_frame.h"
#include "client/net/net_settings.h"
#include "platform/engine/log.h"
#include "testkit/loopback_channel.h"

namespace testkit {

namespace frame = QVNetworkProtocol::frame;

LoopbackBattleServer::LoopbackBattleServer() : LoopbackBattleServer(QVNetworkProtocol::Settings().protocolKey) {}

LoopbackBattleServer::LoopbackBattleServer(std::string channelKey)
    : key_(frame::DeriveBodyKey(channelKey, {})) {}

LoopbackBattleServer::~LoopbackBattleServer() { Stop(); }

bool LoopbackBattleServer::Start() {
  if (!listener_.Open("LoopbackBattleServer")) return false;
  thread_ = std::thread(&LoopbackBattleServer::Run, this);
  return true;
}

// Wake comes first because the thread may sit in a poll without timeout. Nothing reads the wake
// descriptor there, so one wake ends both the frame loop and the accept loop. Close waits for the
// join, as the thread uses the listener until then.
void LoopbackBattleServer::Stop() {
  listener_.Wake();
  if (thread_.joinable()) thread_.join();
  listener_.Close();
}

void LoopbackBattleServer::On(int32_t id, std::vector<ScriptFrame> replies) {
  std::lock_guard lock(mutex_);
  scripts_[id] = std::move(replies);
}

bool LoopbackBattleServer::SendLocked(const std::string& bytes) { return SendAll(clientFd_, bytes); }

// Scramble changes its argument in place, hence the copy. The lock keeps a pushed frame from
// mixing with a scripted reply sent by the serving thread.
bool LoopbackBattleServer::Push(const ScriptFrame& f) {
  std::string body = f.body;
  frame::Scramble(body, key_);
  std::lock_guard lock(writeMutex_);
  return SendLocked(frame::BuildReplyFrame(f.code, f.id, body));
}

bool LoopbackBattleServer::PushRaw(const std::string& bytes) {
  std::lock_guard lock(writeMutex_);
  return SendLocked(bytes);
}

void LoopbackBattleServer::DropConnection() {
  std::lock_guard lock(writeMutex_);
  // The serving loop sees the end of the stream and closes the socket.
  if (clientFd_ >= 0) ::shutdown(clientFd_, SHUT_RDWR);
}

size_t LoopbackBattleServer::ConnectionCount() const {
  std::lock_guard lock(mutex_);
  return connections_;
}

bool LoopbackBattleServer::Connected() const {
  std::lock_guard lock(mutex_);
  return connected_;
}

std::vector<ChannelMessage> LoopbackBattleServer::Messages() const {
  std::lock_guard lock(mutex_);
  return messages_;
}

// The count is a running total that a disconnect does not lower; a total already reached returns
// at once.
bool LoopbackBattleServer::WaitForConnections(size_t count, std::chrono::milliseconds timeout) const {
  std::unique_lock lock(mutex_);
  return cv_.wait_for(lock, timeout, [&] { return connections_ >= count; });
}

bool LoopbackBattleServer::WaitForMessages(size_t count, std::chrono::milliseconds timeout) const {
  std::unique_lock lock(mutex_);
  return cv_.wait_for(lock, timeout, [&] { return messages_.size() >= count; });
}

// Also true at once before the first client arrives, so wait for the connection first.
bool LoopbackBattleServer::WaitForDisconnect(std::chrono::milliseconds timeout) const {
  std::unique_lock lock(mutex_);
  return cv_.wait_for(lock, timeout, [&] { return !connected_; });
}

void LoopbackBattleServer::Run() {
  // One client at a time: the next is accepted once this one has gone.
  channel::AcceptEach(listener_, [this](int fd) {
    {
      // The socket is published before the connection is counted, so a test woken by
      // WaitForConnections can push right away.
      std::lock_guard lock(writeMutex_);
      clientFd_ = fd;
    }
    {
      std::lock_guard lock(mutex_);
      ++connections_;
      connected_ = true;
    }
    cv_.notify_all();
    Serve(fd);
    {
      // Clearing and closing under one lock keeps Push from writing to a descriptor number that
      // has been closed or reused.
      std::lock_guard lock(writeMutex_);
      clientFd_ = -1;
      ::close(fd);
    }
    {
      std::lock_guard lock(mutex_);
      connected_ = false;
    }
    cv_.notify_all();
  });
}

void LoopbackBattleServer::Serve(int fd) {
  channel::ServeFrames(listener_, fd, key_, "LoopbackBattleServer", [this](std::int32_t id, std::string body) {
    std::vector<ScriptFrame> replies;
    {
      // The replies are copied so that Push runs without mutex_. A message with no script is still
      // recorded.
      std::lock_guard lock(mutex_);
      if (auto it = scripts_.find(id); it != scripts_.end()) replies = it->second;
      messages_.push_back(ChannelMessage{id, std::move(body)});
    }
    // Waiters wake before the replies are sent, so WaitForMessages does not prove that they are
    // out.
    cv_.notify_all();
    for (const ScriptFrame& f : replies) Push(f);
  });
}

}  // namespace testkit
