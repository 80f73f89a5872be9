/*
 * Runs one accept thread and one thread per connection, and passes each frame to the subclass's
 * Handle with the mutex held. Calls that Handle or Closed queue are swapped out under the mutex
 * and run after it is released, so they may take the lock themselves. Stop raises its flag, wakes
 * the threads, joins them and only then closes the listener they poll.
 */
#include "testkit/loopback_seat_server.h"

#include <unistd.h>

#include <atomic>
#include <random>

#include <fmt/format.h>

#include "client/net/net_frame.h"
#include "client/net/net_settings.h"
#include "testkit/loopback_channel.h"

namespace testkit {

namespace {

// Each match's seats get tokens of their own, unlike every other match's of
// any server run: a client keeps the last token it connected with and does
// not connect twice for one match.
std::string MatchMark() {
  static std::atomic<std::uint64_t> made{0};
  static const std::uint64_t run = std::random_device{}();
  // With run 42, the first match gets "2a-1", so seat 0's token ends in "2a-1-0".
  return fmt::format("{:x}-{}", run, ++made);
}

}  // namespace

LoopbackSeatServer::LoopbackSeatServer(const char* name, std::string tokenPrefix, std::int64_t randomSeed)
    : seed_(randomSeed),
      name_(name),
      tokenPrefix_(std::move(tokenPrefix) + MatchMark() + "-"),
      key_(QVNetworkProtocol::frame::DeriveBodyKey(QVNetworkProtocol::Settings().protocolKey, {})) {}

LoopbackSeatServer::~LoopbackSeatServer() { Stop(); }

bool LoopbackSeatServer::Listen() {
  if (!listener_.Open(name_)) return false;
  acceptThread_ = std::thread(&LoopbackSeatServer::Accept, this);
  return true;
}

void LoopbackSeatServer::Stop() {
  {
    std::lock_guard lock(mutex_);
    // Set before the wake, so a connection ended by it finds the flag up in Serve.
    stopping_ = true;
  }
  listener_.Wake();
  // The accept thread is what appends to serveThreads_, so it must be joined before the loop below
  // walks that vector.
  if (acceptThread_.joinable()) acceptThread_.join();
  for (std::thread& t : serveThreads_)
    if (t.joinable()) t.join();
  serveThreads_.clear();
  listener_.Close();
}

protocol::PVPMatchResultSC LoopbackSeatServer::MatchResult(int seat) const {
  protocol::PVPMatchResultSC reply;
  reply.code = 0;
  reply.host = "127.0.0.1";
  reply.port = listener_.port();
  reply.token = SeatToken(seat);
  reply.randomSeed = seed_;
  return reply;
}

void LoopbackSeatServer::SendTo(int fd, std::uint8_t code, std::int32_t id, const std::string& body) {
  channel::SendReply(fd, key_, code, id, body);
}

void LoopbackSeatServer::Accept() {
  channel::AcceptEach(listener_, [this](int fd) { serveThreads_.emplace_back(&LoopbackSeatServer::Serve, this, fd); });
}

void LoopbackSeatServer::Serve(int fd) {
  // Kept for the whole connection: Handle sets it by reference at login, and Closed gets -1 if
  // that never happened.
  int seat = -1;
  channel::ServeFrames(listener_, fd, key_, name_, [&](std::int32_t id, std::string body) {
    std::vector<std::function<void()>> after;
    {
      std::lock_guard lock(mutex_);
      Handle(fd, seat, id, body);
      after.swap(deferred_);
    }
    for (auto& call : after) call();
  });
  std::vector<std::function<void()>> after;
  {
    std::lock_guard lock(mutex_);
    // Closed comes before the descriptor is closed, under the same lock. Once closed, its number
    // can go to a new connection, and a seat still holding it would send there.
    Closed(fd, seat);
    ::close(fd);
    // A server going down tells nobody of the seats it drops.
    if (!stopping_) after.swap(deferred_);
    deferred_.clear();
  }
  for (auto& call : after) call();
}

}  // namespace testkit
