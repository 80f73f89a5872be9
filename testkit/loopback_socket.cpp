/*
 * Opens the loopback listening socket, sends whole buffers, and pairs the listener with a pipe
 * whose read end wakes polling threads. Descriptors are -1 while closed, which lets Close run on a
 * half-opened or already closed listener.
 */
#include "testkit/loopback_socket.h"

#include <fcntl.h>
#include <unistd.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

#include "platform/engine/log.h"

namespace testkit {

int ListenOnLoopback(int& port, const char* who) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = 0;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof addr;
  // Evaluation stops at the first failure; getsockname comes last because port 0 is replaced by a
  // real one in bind.
  if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd, 8) != 0 ||
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
    engine::Debug::LogError(std::string(who) + " could not listen on 127.0.0.1");
    if (fd >= 0) ::close(fd);
    return -1;
  }
  port = ntohs(addr.sin_port);
  return fd;
}

bool SendAll(int fd, const std::string& bytes) {
  if (fd < 0) return false;
  size_t sent = 0;
  while (sent < bytes.size()) {
    // send may take only part: of 10 bytes, 4 sent leaves 6 from offset 4. MSG_NOSIGNAL turns a
    // vanished peer into an error return instead of a SIGPIPE that would end the process.
    const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    sent += static_cast<size_t>(n);
  }
  return true;
}

bool LoopbackListener::Open(const char* who) {
  if (listenFd_ >= 0) return false;
  if (::pipe2(wake_, O_NONBLOCK | O_CLOEXEC) != 0) return false;
  listenFd_ = ListenOnLoopback(port_, who);
  if (listenFd_ < 0) {
    // The pipe already exists here, so it has to be released too.
    Close();
    return false;
  }
  return true;
}

void LoopbackListener::Wake() {
  if (wake_[1] < 0) return;
  const char b = 1;
  [[maybe_unused]] ssize_t n = ::write(wake_[1], &b, 1);
}

void LoopbackListener::Close() {
  if (listenFd_ >= 0) ::close(listenFd_);
  listenFd_ = -1;
  for (int& fd : wake_) {
    if (fd >= 0) ::close(fd);
    fd = -1;
  }
}

}  // namespace testkit
