#pragma once
// Socket chores the loopback servers share.

#include <string>

namespace testkit {

// A listening TCP socket on 127.0.0.1 at a port the OS chooses; -1 (logged
// with `who`) when it cannot be had.
int ListenOnLoopback(int& port, const char* who);
// Writes all of `bytes`; false when the peer is gone.
bool SendAll(int fd, const std::string& bytes);

// A listening socket on loopback and the pipe that wakes the serving
// threads when the server stops. Main thread opens and closes it; the
// serving threads poll its two descriptors.
class LoopbackListener {
 public:
  LoopbackListener() = default;
  ~LoopbackListener() { Close(); }
  LoopbackListener(const LoopbackListener&) = delete;
  LoopbackListener& operator=(const LoopbackListener&) = delete;

  // False (logged with `who`, nothing left open) when it cannot be had.
  bool Open(const char* who);
  // Wakes every thread polling wakeFd(); it stays readable until Close.
  void Wake();
  void Close();
  bool IsOpen() const { return listenFd_ >= 0; }
  int listenFd() const { return listenFd_; }
  int wakeFd() const { return wake_[0]; }
  int port() const { return port_; }

 private:
  int listenFd_ = -1;
  int wake_[2] = {-1, -1};
  int port_ = 0;
};

}  // namespace testkit
