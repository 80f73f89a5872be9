#include "testkit/loopback_resource_host.h"

#include <httplib.h>

#include <algorithm>
#include <optional>

namespace testkit {

namespace {

struct Range {
  uint64_t from = 0;
  std::optional<uint64_t> to;  // inclusive
};

// "bytes=N-" or "bytes=N-M"; nullopt for anything else.
std::optional<Range> ParseRange(const std::string& header) {
  const std::string prefix = "bytes=";
  if (header.rfind(prefix, 0) != 0) return std::nullopt;
  const std::string bounds = header.substr(prefix.size());
  const size_t dash = bounds.find('-');
  if (dash == std::string::npos || dash == 0) return std::nullopt;
  try {
    Range r;
    r.from = std::stoull(bounds.substr(0, dash));
    if (dash + 1 < bounds.size()) r.to = std::stoull(bounds.substr(dash + 1));
    return r;
  } catch (...) {
    return std::nullopt;
  }
}

}  // namespace

LoopbackResourceHost::LoopbackResourceHost() = default;
LoopbackResourceHost::~LoopbackResourceHost() { Stop(); }

std::string LoopbackResourceHost::Url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

void LoopbackResourceHost::Serve(const std::string& path, std::string bytes) {
  std::lock_guard lock(mutex_);
  files_[path] = std::move(bytes);
}

void LoopbackResourceHost::Script(const std::string& path, ResourceScript script) {
  std::lock_guard lock(mutex_);
  scripts_[path] = script;
}

std::vector<ResourceRequest> LoopbackResourceHost::Requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

bool LoopbackResourceHost::WaitDelay(std::chrono::milliseconds delay) {
  std::unique_lock lock(mutex_);
  return !cv_.wait_for(lock, delay, [this] { return stopping_; });
}

bool LoopbackResourceHost::Start() {
  server_ = std::make_unique<httplib::Server>();
  server_->Get(".*", [this](const httplib::Request& req, httplib::Response& res) {
    // The host answers ranges itself, so faults can break the rules; the
    // library would otherwise slice every body it sees a Range for.
    const_cast<httplib::Request&>(req).ranges.clear();
    const std::string rangeHeader = req.get_header_value("Range");
    std::optional<std::string> file;
    ResourceScript script;
    {
      std::lock_guard lock(mutex_);
      requests_.push_back({req.path, rangeHeader});
      if (auto it = files_.find(req.path); it != files_.end()) file = it->second;
      if (auto it = scripts_.find(req.path); it != scripts_.end() && it->second.times != 0) {
        script = it->second;
        if (it->second.times > 0) --it->second.times;
      }
    }
    if (script.delay.count() > 0 && !WaitDelay(script.delay)) {
      res.status = 503;
      return;
    }
    if (!file || script.fault == ResourceFault::NotFound) {
      res.status = 404;
      res.set_content("not found", "text/plain");
      return;
    }
    if (script.fault == ResourceFault::RangeNotSatisfiable) {
      res.status = 416;
      res.set_header("Content-Range", "bytes */" + std::to_string(file->size()));
      return;
    }
    auto bytes = std::make_shared<std::string>(std::move(*file));
    uint64_t from = 0;
    uint64_t to = bytes->empty() ? 0 : bytes->size() - 1;
    bool partial = false;
    if (!rangeHeader.empty() && script.fault != ResourceFault::IgnoreRange) {
      std::optional<Range> range = ParseRange(rangeHeader);
      if (!range || range->from >= bytes->size()) {
        res.status = 416;
        res.set_header("Content-Range", "bytes */" + std::to_string(bytes->size()));
        return;
      }
      from = range->from;
      if (range->to && *range->to < to) to = *range->to;
      partial = true;
    }
    const uint64_t length = bytes->empty() ? 0 : to - from + 1;
    res.status = partial ? 206 : 200;
    if (partial) {
      const uint64_t shownFrom = script.fault == ResourceFault::WrongRange ? 0 : from;
      res.set_header("Content-Range", "bytes " + std::to_string(shownFrom) + "-" + std::to_string(to) +
                                          "/" + std::to_string(bytes->size()));
    }
    if (script.fault == ResourceFault::NoLength) {
      res.set_chunked_content_provider(
          "application/zip", [bytes, from, length](size_t offset, httplib::DataSink& sink) {
            if (offset < length) {
              const size_t n = std::min<size_t>(length - offset, 4096);
              sink.write(bytes->data() + from + offset, n);
            } else {
              sink.done();
            }
            return true;
          });
      return;
    }
    const uint64_t limit = script.fault == ResourceFault::CutShort ? std::min(script.cutAfter, length) : length;
    res.set_content_provider(
        length, "application/zip",
        [bytes, from, limit](size_t offset, size_t want, httplib::DataSink& sink) {
          if (offset >= limit) return false;  // closes the connection mid-body
          const size_t n = std::min<size_t>({want, limit - offset, 4096});
          sink.write(bytes->data() + from + offset, n);
          return true;
        });
  });
  port_ = server_->bind_to_any_port("127.0.0.1");
  if (port_ <= 0) {
    server_.reset();
    return false;
  }
  {
    std::lock_guard lock(mutex_);
    stopping_ = false;
  }
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  // stop() is a no-op until the accept loop runs; wait for it so Stop() never hangs.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!server_->is_running() && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
  return server_->is_running();
}

void LoopbackResourceHost::Stop() {
  if (!server_) return;
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  cv_.notify_all();
  if (server_) server_->stop();
  if (thread_.joinable()) thread_.join();
  server_.reset();
}

}  // namespace testkit
