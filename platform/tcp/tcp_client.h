#pragma once
// A TCP client over POSIX sockets: connect with a time-out, send all, receive.
// One thread may connect, one send and one receive at a time; Shutdown() may
// be called from any thread and wakes all of them. Close() only once they are
// done.

#include <atomic>
#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace tcp {

class TcpClient {
 public:
  TcpClient();
  ~TcpClient();
  TcpClient(const TcpClient&) = delete;
  TcpClient& operator=(const TcpClient&) = delete;

  // Blocks until connected, failed, timed out (timeoutMs > 0) or shut down.
  bool Connect(const std::string& host, int port, int timeoutMs);
  bool IsConnected() const { return connected_.load(std::memory_order_acquire); }

  // Writes every byte; false when the link failed or was shut down.
  bool SendAll(std::string_view data);

  // Waits for bytes: > 0 read, 0 the peer closed, -1 error or shut down.
  ssize_t Receive(char* buffer, size_t capacity);

  // Ends the connection from any thread; blocked calls return failure.
  void Shutdown();
  // Releases the socket; no other call may be running.
  void Close();

  std::string LastError() const;

 private:
  // Waits until fd_ is ready for `events` or the wake pipe fires; false on wake,
  // time-out (timeoutMs >= 0) or error.
  bool WaitFor(short events, int timeoutMs);
  void SetError(std::string text);

  std::mutex fdMutex_;  // orders Shutdown() against the socket being closed
  std::atomic<int> fd_{-1};
  int wake_[2] = {-1, -1};
  std::atomic<bool> connected_{false};
  std::atomic<bool> shutdown_{false};
  mutable std::mutex errorMutex_;
  std::string error_;
};

}  // namespace tcp
