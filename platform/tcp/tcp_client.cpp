/*
 * Offers blocking connect, send and receive on top of a non-blocking socket. Whenever a call has
 * to wait, it sleeps in poll on both the socket and a wake pipe, so another thread can interrupt
 * it. Shutdown sets a flag and writes to that pipe; neither is reset afterwards, so current and
 * later waits fail and the object cannot connect again. The descriptor is published and withdrawn
 * under a mutex, which keeps Shutdown from acting on a number that has already been closed.
 */
#include "platform/tcp/tcp_client.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace tcp {

namespace {

std::string ErrnoText(const char* what, int err) { return std::string(what) + ": " + std::strerror(err); }

}  // namespace

TcpClient::TcpClient() {
  // Non-blocking, so that the write in Shutdown can never hang on a full pipe.
  if (::pipe2(wake_, O_NONBLOCK | O_CLOEXEC) != 0) {
    // With -1 here WaitFor fails at once and the destructor skips the closes.
    wake_[0] = wake_[1] = -1;
    SetError(ErrnoText("pipe", errno));
  }
}

TcpClient::~TcpClient() {
  Close();
  if (wake_[0] >= 0) ::close(wake_[0]);
  if (wake_[1] >= 0) ::close(wake_[1]);
}

void TcpClient::SetError(std::string text) {
  // A sender and a receiver may fail at the same moment, hence the lock. A later success does not
  // clear the text, so it is meaningful only after a failed call.
  std::lock_guard lock(errorMutex_);
  error_ = std::move(text);
}

std::string TcpClient::LastError() const {
  std::lock_guard lock(errorMutex_);
  return error_;
}

bool TcpClient::WaitFor(short events, int timeoutMs) {
  // Read once, so the whole wait stays on one descriptor. A negative timeoutMs means no limit, and
  // the deadline is then ignored.
  const int fd = fd_.load(std::memory_order_acquire);
  if (fd < 0 || wake_[0] < 0) return false;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    if (shutdown_.load(std::memory_order_acquire)) return false;
    pollfd fds[2] = {{fd, events, 0}, {wake_[0], POLLIN, 0}};
    int wait = -1;
    if (timeoutMs >= 0) {
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      // Fractions of a millisecond are cut off, so 0.4 ms left already counts as timed out, and a
      // limit of 0 fails without polling.
      if (left.count() <= 0) {
        SetError("timed out");
        return false;
      }
      wait = static_cast<int>(left.count());
    }
    const int n = ::poll(fds, 2, wait);
    if (n < 0) {
      // The remaining time is computed afresh on each pass, so repeated signals do not stretch the
      // limit.
      if (errno == EINTR) continue;
      SetError(ErrnoText("poll", errno));
      return false;
    }
    if (n == 0) continue;  // re-check the deadline
    // Checked before the socket, so a shutdown wins when both are ready.
    if (fds[1].revents) return false;
    // Also true for POLLERR and POLLHUP, which poll reports unasked; the caller's next socket call
    // then gets the actual error.
    if (fds[0].revents) return true;
  }
}

bool TcpClient::Connect(const std::string& host, int port, int timeoutMs) {
  if (fd_.load() >= 0) {
    SetError("already connected");
    return false;
  }
  if (port <= 0 || port > 65535) {
    SetError("bad port");
    return false;
  }
  addrinfo hints{};
  // Accepts IPv4 and IPv6; the results are tried in the order the resolver gives until one
  // connects.
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* list = nullptr;
  const std::string service = std::to_string(port);
  if (int rc = ::getaddrinfo(host.c_str(), service.c_str(), &hints, &list); rc != 0) {
    SetError(std::string("resolve: ") + ::gai_strerror(rc));
    return false;
  }
  // One deadline for all addresses: with 3000 ms, if the first uses up 1200, the second has 1800
  // left.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  bool ok = false;
  for (addrinfo* ai = list; ai && !ok && !shutdown_.load(); ai = ai->ai_next) {
    const int fd = ::socket(ai->ai_family, ai->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, ai->ai_protocol);
    if (fd < 0) {
      SetError(ErrnoText("socket", errno));
      continue;
    }
    {
      std::lock_guard lock(fdMutex_);
      // Published before connecting, because WaitFor polls fd_ and Shutdown must be able to reach
      // a connection still in progress.
      fd_.store(fd, std::memory_order_release);
    }
    if (::connect(fd, ai->ai_addr, ai->ai_addrlen) == 0) {
      ok = true;
    } else if (errno == EINPROGRESS) {
      int left = -1;
      if (timeoutMs > 0) {
        left = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                    deadline - std::chrono::steady_clock::now())
                                    .count());
        // A negative value would tell WaitFor to wait without limit; 0 makes it time out.
        if (left < 0) left = 0;
      }
      if (WaitFor(POLLOUT, left)) {
        // Writable means only that the attempt has ended. SO_ERROR tells how: 0 for connected,
        // otherwise the error code, which is not in errno.
        int err = 0;
        socklen_t len = sizeof err;
        ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len);
        if (err == 0) {
          ok = true;
        } else {
          SetError(ErrnoText("connect", err));
        }
      } else if (shutdown_.load()) {
        SetError("shut down");
      }
    } else {
      SetError(ErrnoText("connect", errno));
    }
    if (!ok) {
      // Clearing and closing under one lock keeps Shutdown from hitting an unrelated socket that
      // was given the same number.
      std::lock_guard lock(fdMutex_);
      fd_.store(-1, std::memory_order_release);
      ::close(fd);
    }
  }
  ::freeaddrinfo(list);
  if (ok) {
    // Turns off Nagle's algorithm, so small messages are not held back to be merged.
    const int one = 1;
    ::setsockopt(fd_.load(), IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    connected_.store(true, std::memory_order_release);
    // A shutdown that raced with the connect must still end the connection.
    std::lock_guard lock(fdMutex_);
    if (shutdown_.load()) ::shutdown(fd_.load(), SHUT_RDWR);
  }
  return ok;
}

bool TcpClient::SendAll(std::string_view data) {
  const int fd = fd_.load(std::memory_order_acquire);
  if (fd < 0 || !connected_.load()) return false;
  size_t sent = 0;
  while (sent < data.size()) {
    if (shutdown_.load(std::memory_order_acquire)) return false;
    // Continues after a partial write: if 4 of 10 bytes were taken, the next call offers 6 from
    // offset 4. MSG_NOSIGNAL turns a closed peer into an EPIPE error instead of a SIGPIPE that
    // would end the process.
    const ssize_t n = ::send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
    if (n > 0) {
      sent += static_cast<size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      if (!WaitFor(POLLOUT, -1)) return false;
      continue;
    }
    SetError(ErrnoText("send", errno));
    connected_.store(false);
    return false;
  }
  return true;
}

ssize_t TcpClient::Receive(char* buffer, size_t capacity) {
  const int fd = fd_.load(std::memory_order_acquire);
  if (fd < 0 || !connected_.load()) return -1;
  for (;;) {
    if (!WaitFor(POLLIN, -1)) return -1;
    // The capacity must be above zero, since a read of zero bytes returns 0 and would be taken for
    // the peer closing.
    const ssize_t n = ::recv(fd, buffer, capacity, 0);
    if (n > 0) return n;
    if (n == 0) {
      connected_.store(false);
      return 0;
    }
    if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK) continue;
    SetError(ErrnoText("recv", errno));
    connected_.store(false);
    return -1;
  }
}

void TcpClient::Shutdown() {
  // The flag comes before the lock: either this call finds the published socket below, or Connect
  // sees the flag after connecting.
  shutdown_.store(true, std::memory_order_release);
  if (wake_[1] >= 0) {
    const char b = 1;
    // The result can be ignored: if the pipe is full, it is readable already and wakes the
    // pollers.
    [[maybe_unused]] ssize_t n = ::write(wake_[1], &b, 1);
  }
  std::lock_guard lock(fdMutex_);
  const int fd = fd_.load(std::memory_order_acquire);
  // Ends traffic but keeps the descriptor, since other threads may still be using it; Close
  // releases it.
  if (fd >= 0) ::shutdown(fd, SHUT_RDWR);
}

void TcpClient::Close() {
  std::lock_guard lock(fdMutex_);
  // The exchange makes a second Close do nothing. The shutdown flag is left alone, so a client
  // closed without Shutdown may connect again.
  const int fd = fd_.exchange(-1);
  connected_.store(false);
  if (fd >= 0) ::close(fd);
}

}  // namespace tcp
