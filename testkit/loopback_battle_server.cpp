#include "testkit/loopback_battle_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

#include "client/net/net_frame.h"
#include "client/net/net_settings.h"
#include "platform/engine/log.h"
#include "testkit/loopback_socket.h"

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

bool LoopbackBattleServer::WaitForConnections(size_t count, std::chrono::milliseconds timeout) const {
  std::unique_lock lock(mutex_);
  return cv_.wait_for(lock, timeout, [&] { return connections_ >= count; });
}

bool LoopbackBattleServer::WaitForMessages(size_t count, std::chrono::milliseconds timeout) const {
  std::unique_lock lock(mutex_);
  return cv_.wait_for(lock, timeout, [&] { return messages_.size() >= count; });
}

bool LoopbackBattleServer::WaitForDisconnect(std::chrono::milliseconds timeout) const {
  std::unique_lock lock(mutex_);
  return cv_.wait_for(lock, timeout, [&] { return !connected_; });
}

void LoopbackBattleServer::Run() {
  for (;;) {
    pollfd fds[2] = {{listener_.listenFd(), POLLIN, 0}, {listener_.wakeFd(), POLLIN, 0}};
    if (::poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    if (fds[1].revents) return;
    if (!(fds[0].revents & POLLIN)) continue;
    const int fd = ::accept4(listener_.listenFd(), nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    {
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
      std::lock_guard lock(writeMutex_);
      clientFd_ = -1;
      ::close(fd);
    }
    {
      std::lock_guard lock(mutex_);
      connected_ = false;
    }
    cv_.notify_all();
  }
}

void LoopbackBattleServer::Serve(int fd) {
  std::string pending;
  char buffer[4096];
  for (;;) {
    pollfd fds[2] = {{fd, POLLIN, 0}, {listener_.wakeFd(), POLLIN, 0}};
    if (::poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    if (fds[1].revents) return;
    const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    pending.append(buffer, static_cast<size_t>(n));
    while (pending.size() >= frame::kChannelHeaderLen) {
      const int64_t bodyLen = int64_t{frame::GetInt32BE(pending.data())} - 4;
      if (bodyLen < 0 || bodyLen > frame::kMaxBodyLen) {
        engine::Debug::LogError("LoopbackBattleServer corrupt frame from the client");
        return;
      }
      if (pending.size() < frame::kChannelHeaderLen + static_cast<size_t>(bodyLen)) break;
      ChannelMessage m;
      m.id = frame::GetInt32BE(pending.data() + 4);
      m.body = pending.substr(frame::kChannelHeaderLen, static_cast<size_t>(bodyLen));
      pending.erase(0, frame::kChannelHeaderLen + static_cast<size_t>(bodyLen));
      frame::Scramble(m.body, key_);
      std::vector<ScriptFrame> replies;
      {
        std::lock_guard lock(mutex_);
        if (auto it = scripts_.find(m.id); it != scripts_.end()) replies = it->second;
        messages_.push_back(m);
      }
      cv_.notify_all();
      for (const ScriptFrame& f : replies) Push(f);
    }
  }
}

}  // namespace testkit
