#pragma once
// A loopback game/account server for tests: speaks the HTTP request framing
// and body scrambling, scripted per message id. Binds 127.0.0.1 on a port the
// OS chooses.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "testkit/script_frame.h"

namespace httplib {
class Server;
}

namespace testkit {

struct ScriptReply {
  std::vector<ScriptFrame> frames;
  std::optional<std::string> raw;  // sent as is instead of the frames
  std::chrono::milliseconds delay{0};
  int httpStatus = 200;
  bool drop = false;  // cut the connection instead of replying

  static ScriptReply Frames(std::vector<ScriptFrame> frames) {
    ScriptReply r;
    r.frames = std::move(frames);
    return r;
  }
};

struct ReceivedRequest {
  std::string path;
  std::string method;
  std::string contentType;
  std::string rawBody;
  bool framed = false;  // the body parsed as a request frame
  std::string session;
  int32_t id = 0;
  bool scrambled = false;  // the body was unscrambled with a session key
  std::string body;        // unscrambled
};

class LoopbackHttpServer {
 public:
  using Handler = std::function<ScriptReply(const ReceivedRequest&)>;

  // The protocol key defaults to the client's setting.
  LoopbackHttpServer();
  explicit LoopbackHttpServer(std::string protocolKey);
  ~LoopbackHttpServer();

  bool Start();
  void Stop();
  int port() const { return port_; }
  std::string Url(const std::string& path = "/") const;

  // Replies to every request with this id (until replaced).
  void On(int32_t id, ScriptReply reply);
  // Replies to requests that no On() matched; the default is an empty 200.
  void OnAny(Handler handler);
  // Tells the server that clients hold this session (and its body key).
  void GrantSession(const std::string& session);

  std::vector<ReceivedRequest> Requests() const;
  size_t RequestCount() const;
  // Blocks until `count` requests arrived or the time-out passed.
  bool WaitForRequests(size_t count, std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;

  // The reply body a script turns into, keyed from `session`.
  std::string BuildReply(const std::vector<ScriptFrame>& frames, const std::string& session);

 private:
  ReceivedRequest Decode(const std::string& path, const std::string& method, const std::string& contentType,
                         const std::string& body);
  std::optional<std::string> KeyFor(const std::string& session) const;  // needs mutex_
  bool WaitDelay(std::chrono::milliseconds delay);

  std::string protocolKey_;
  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
  int port_ = 0;

  mutable std::mutex mutex_;
  mutable std::condition_variable cv_;
  bool stopping_ = false;
  std::map<int32_t, ScriptReply> scripts_;
  Handler fallback_;
  std::set<std::string> sessions_;
  std::vector<ReceivedRequest> requests_;
};

}  // namespace testkit
