/*
 * Answers HTTP requests on a loopback port from scripts keyed by message id, with a fallback
 * handler for the rest. A request is decoded, matched to a reply and recorded, and then its reply
 * is delayed, dropped or built. Handlers run in parallel on pool threads, so scripts, sessions and
 * the request log are shared under mutex_, and cv_ signals both new requests and the stop.
 * Sessions known to the server decide whether bodies are scrambled, in both directions.
 */
#include "testkit/loopback_http_server.h"

#include <httplib.h>

#include "client/net/net_frame.h"
#include "client/net/net_settings.h"
#include "client/net/protocol_id.h"
#include "platform/engine/log.h"

namespace testkit {

namespace frame = QVNetworkProtocol::frame;

LoopbackHttpServer::LoopbackHttpServer() : LoopbackHttpServer(QVNetworkProtocol::Settings().protocolKey) {}

LoopbackHttpServer::LoopbackHttpServer(std::string protocolKey) : protocolKey_(std::move(protocolKey)) {}

LoopbackHttpServer::~LoopbackHttpServer() { Stop(); }

// Meaningful only after a successful Start, which sets the port.
std::string LoopbackHttpServer::Url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

void LoopbackHttpServer::On(int32_t id, ScriptReply reply) {
  std::lock_guard lock(mutex_);
  scripts_[id] = std::move(reply);
}

void LoopbackHttpServer::OnAny(Handler handler) {
  std::lock_guard lock(mutex_);
  fallback_ = std::move(handler);
}

void LoopbackHttpServer::GrantSession(const std::string& session) {
  std::lock_guard lock(mutex_);
  sessions_.insert(session);
}

std::vector<ReceivedRequest> LoopbackHttpServer::Requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

size_t LoopbackHttpServer::RequestCount() const {
  std::lock_guard lock(mutex_);
  return requests_.size();
}

bool LoopbackHttpServer::WaitForRequests(size_t count, std::chrono::milliseconds timeout) const {
  std::unique_lock lock(mutex_);
  return cv_.wait_for(lock, timeout, [&] { return requests_.size() >= count; });
}

// The caller must hold mutex_; locking here would deadlock, since both callers already do. Without
// a key, bodies pass through unchanged.
std::optional<std::string> LoopbackHttpServer::KeyFor(const std::string& session) const {
  if (!sessions_.count(session) || session.empty()) return std::nullopt;
  return frame::DeriveBodyKey(session, protocolKey_);
}

// A body that does not parse leaves framed false, which sends the request to the fallback handler.
// rawBody keeps the bytes as received, while body is unscrambled if the session has a key and the
// id is not a plain one.
ReceivedRequest LoopbackHttpServer::Decode(const std::string& path, const std::string& method,
                                           const std::string& contentType, const std::string& body) {
  ReceivedRequest r;
  r.path = path;
  r.method = method;
  r.contentType = contentType;
  r.rawBody = body;
  if (auto req = frame::ParseRequest(body)) {
    r.framed = true;
    r.session = std::move(req->session);
    r.id = req->id;
    r.body = std::move(req->body);
    std::lock_guard lock(mutex_);
    if (auto key = KeyFor(r.session); key && !QVNetworkProtocol::IsPlainId(r.id)) {
      frame::Scramble(r.body, *key);
      r.scrambled = true;
    }
  }
  return r;
}

std::string LoopbackHttpServer::BuildReply(const std::vector<ScriptFrame>& frames, const std::string& session) {
  std::lock_guard lock(mutex_);
  std::optional<std::string> key = KeyFor(session);
  std::string out;
  for (const ScriptFrame& f : frames) {
    std::string body = f.body;
    if (!QVNetworkProtocol::IsPlainId(f.id) && key) frame::Scramble(body, *key);
    out += frame::BuildReplyFrame(f.code, f.id, body);
    // The key switches in the middle of a reply: the granting frame still goes out under the
    // request's session, and the frames after it use the granted one.
    if ((f.id == 1001 || f.id == 1004) && f.code == 0 && f.grantSession) {
      sessions_.insert(*f.grantSession);
      key = KeyFor(*f.grantSession);
    }
  }
  return out;
}

// True when the full delay has passed, false when Stop cut it short. Notifications for new
// requests wake it too, but the predicate sends it back to wait out the remainder.
bool LoopbackHttpServer::WaitDelay(std::chrono::milliseconds delay) {
  std::unique_lock lock(mutex_);
  return !cv_.wait_for(lock, delay, [&] { return stopping_; });
}

bool LoopbackHttpServer::Start() {
  if (server_) return false;
  server_ = std::make_unique<httplib::Server>();
  // One request per connection, so an idle client does not hold a handler thread.
  server_->set_keep_alive_max_count(1);
  // Enough handler threads that slow scripted replies do not queue the rest.
  server_->new_task_queue = [] { return new httplib::ThreadPool(32); };
  auto handle = [this](const httplib::Request& req, httplib::Response& res) {
    ReceivedRequest r = Decode(req.path, req.method, req.get_header_value("Content-Type"), req.body);
    ScriptReply reply;
    Handler fallback;
    bool scripted = false;
    {
      // The reply or handler is copied out so that the fallback runs unlocked and may itself call
      // On, GrantSession or Requests without deadlocking.
      std::lock_guard lock(mutex_);
      auto it = r.framed ? scripts_.find(r.id) : scripts_.end();
      if (it != scripts_.end()) {
        reply = it->second;
        scripted = true;
      } else {
        fallback = fallback_;
      }
    }
    if (!scripted && fallback) reply = fallback(r);
    // Kept aside because r is moved into the log before the reply is built.
    const std::string session = r.session;
    {
      std::lock_guard lock(mutex_);
      // Recorded before any delay or drop, so WaitForRequests can return while the reply is still
      // pending.
      requests_.push_back(std::move(r));
    }
    cv_.notify_all();
    if (reply.delay.count() > 0 && !WaitDelay(reply.delay)) {
      res.status = 503;
      return;
    }
    if (reply.drop) {
      // Announce a body and never send it: the client sees the link cut.
      res.set_content_provider(
          1024, "application/octet-stream", [](size_t, size_t, httplib::DataSink&) { return false; });
      return;
    }
    res.status = reply.httpStatus;
    // A raw reply takes precedence over frames and is sent as is. Frames are built after the
    // delay, so a session granted meanwhile already counts.
    std::string body = reply.raw ? *reply.raw : BuildReply(reply.frames, session);
    res.set_content(body, "application/octet-stream");
  };
  server_->Post(".*", handle);
  server_->Get(".*", handle);
  // Binding before the thread starts means the port is known when Start returns.
  port_ = server_->bind_to_any_port("127.0.0.1");
  if (port_ <= 0) {
    engine::Debug::LogError("LoopbackHttpServer could not bind 127.0.0.1");
    server_.reset();
    return false;
  }
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  // stop() is a no-op until the accept loop runs; wait for it so Stop() never hangs.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!server_->is_running() && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
  return server_->is_running();
}

void LoopbackHttpServer::Stop() {
  if (!server_) return;
  {
    // Setting the flag under the lock keeps a delayed handler from missing it between its check
    // and its sleep.
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  // Delayed handlers are released before the join; otherwise shutdown would wait for their full
  // delays.
  cv_.notify_all();
  server_->stop();
  if (thread_.joinable()) thread_.join();
  // The listening thread uses server_, so it is freed only after the join. The null pointer makes
  // a second Stop, such as the destructor's, do nothing.
  server_.reset();
}

}  // namespace testkit
