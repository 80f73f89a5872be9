#pragma once
// What the loopback real-time battle servers share: a listener on 127.0.0.1,
// one thread per player reading its frames, the seat tokens and the match
// reply that points a player here. A frame is handled under the server's lock;
// calls queued in `deferred_` run after the lock is let go.
// A subclass's destructor calls Stop() before its own members go.

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "generated/protocol/messages.h"
#include "testkit/loopback_socket.h"

namespace testkit {

class LoopbackSeatServer {
 public:
  LoopbackSeatServer(const LoopbackSeatServer&) = delete;
  LoopbackSeatServer& operator=(const LoopbackSeatServer&) = delete;

  void Stop();
  int port() const { return listener_.port(); }
  // The match reply of a seat (code 0, this server, the seat's token, the seed).
  protocol::PVPMatchResultSC MatchResult(int seat) const;

 protected:
  // `name` is what logs say; a seat's token is `tokenPrefix`, the match's own
  // mark and the seat's number.
  LoopbackSeatServer(const char* name, std::string tokenPrefix, std::int64_t randomSeed);
  virtual ~LoopbackSeatServer();

  bool Listen();
  std::string SeatToken(int seat) const { return tokenPrefix_ + std::to_string(seat); }
  void SendTo(int fd, std::uint8_t code, std::int32_t id, const std::string& body);  // needs mutex_
  // One frame of the player on `fd`; `seat` is its seat once logged in (-1 before).
  virtual void Handle(int fd, int& seat, std::int32_t id, const std::string& body) = 0;  // needs mutex_
  // The player's socket closed; it is closed after this returns, and what
  // it queued in `deferred_` runs then, unless the server is stopping.
  virtual void Closed(int fd, int seat) = 0;  // needs mutex_

  const std::int64_t seed_;
  mutable std::mutex mutex_;
  std::vector<std::function<void()>> deferred_;  // run after the lock is let go
  bool stopping_ = false;                         // set by Stop, under mutex_

 private:
  void Accept();
  void Serve(int fd);

  const char* name_;
  std::string tokenPrefix_;
  std::string key_;
  LoopbackListener listener_;
  std::thread acceptThread_;
  std::vector<std::thread> serveThreads_;
};

}  // namespace testkit
