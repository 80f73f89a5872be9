/*
 * Blocking loops that accept sockets and cut a byte stream into frames, plus the matching reply
 * writer. Both loops poll their socket together with the listener's wake descriptor and leave it
 * unread, so a single wake ends a frame loop and the accept loop around it. Callbacks run on the
 * calling thread, so the next socket or frame waits until the current callback returns.
 */
#include "testkit/loopback_channel.h"

#include <poll.h>
#include <sys/socket.h>

#include <cerrno>

#include "client/net/net_frame.h"
#include "platform/engine/log.h"

namespace testkit::channel {

namespace frame = QVNetworkProtocol::frame;

void AcceptEach(const LoopbackListener& listener, const std::function<void(int fd)>& onAccept) {
  for (;;) {
    pollfd fds[2] = {{listener.listenFd(), POLLIN, 0}, {listener.wakeFd(), POLLIN, 0}};
    if (::poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    // The wake is checked first, so a stop wins over a connection that is already pending.
    if (fds[1].revents) return;
    if (!(fds[0].revents & POLLIN)) continue;
    const int fd = ::accept4(listener.listenFd(), nullptr, nullptr, SOCK_CLOEXEC);
    if (fd >= 0) onAccept(fd);
  }
}

void ServeFrames(const LoopbackListener& listener, int fd, const std::string& key, const char* who,
                 const std::function<void(std::int32_t id, std::string body)>& onFrame) {
  std::string pending;
  char buffer[4096];
  for (;;) {
    pollfd fds[2] = {{fd, POLLIN, 0}, {listener.wakeFd(), POLLIN, 0}};
    if (::poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    if (fds[1].revents) return;
    const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    pending.append(buffer, static_cast<size_t>(n));
    // One recv may bring several frames or part of one; an incomplete tail stays in pending for
    // the next read.
    while (pending.size() >= frame::kChannelHeaderLen) {
      // The length prefix also counts the 4-byte id: 10 means 6 body bytes, 4 an empty body, and 3
      // gives -1 and is refused. The 64-bit type keeps the subtraction from overflowing on a
      // hugely negative prefix.
      const int64_t bodyLen = int64_t{frame::GetInt32BE(pending.data())} - 4;
      if (bodyLen < 0 || bodyLen > frame::kMaxBodyLen) {
        engine::Debug::LogError(std::string(who) + ": corrupt frame from a player");
        return;
      }
      if (pending.size() < frame::kChannelHeaderLen + static_cast<size_t>(bodyLen)) break;
      const std::int32_t id = frame::GetInt32BE(pending.data() + 4);
      std::string body = pending.substr(frame::kChannelHeaderLen, static_cast<size_t>(bodyLen));
      pending.erase(0, frame::kChannelHeaderLen + static_cast<size_t>(bodyLen));
      frame::Scramble(body, key);
      onFrame(id, std::move(body));
    }
  }
}

void SendReply(int fd, const std::string& key, std::uint8_t code, std::int32_t id, const std::string& body) {
  if (fd < 0) return;
  std::string scrambled = body;
  frame::Scramble(scrambled, key);
  SendAll(fd, frame::BuildReplyFrame(code, id, scrambled));
}

}  // namespace testkit::channel
