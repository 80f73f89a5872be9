#pragma once
// A blocking HTTP client over libcurl, one transfer at a time; run it on a
// worker thread. Status 400 and above is a failure; certificates of https
// URLs are always verified.

#include <atomic>
#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>

namespace http {

struct HttpOptions {
  long connectTimeoutMs = 10000;
  long totalTimeoutMs = 30000;  // 0: no limit
  size_t maxBodyBytes = 64u * 1024 * 1024;
  std::string contentType = "application/x-www-form-urlencoded";
};

struct HttpResult {
  bool ok = false;
  long status = 0;  // 0 when no reply came
  std::string body;
  std::string error;  // why it failed
};

class HttpClient {
 public:
  HttpClient();
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  HttpResult Get(const std::string& url, const HttpOptions& options = {});
  HttpResult Post(const std::string& url, std::string_view data, const HttpOptions& options = {});

  // From any thread: the running transfer ends at once, and every later one
  // fails.
  void Cancel();
  bool Cancelled() const { return cancelled_.load(std::memory_order_acquire); }

 private:
  HttpResult Perform(const std::string& url, const std::string_view* postData, const HttpOptions& options);

  std::atomic<bool> cancelled_{false};
  std::mutex multiMutex_;  // guards multi_ against Cancel() from another thread
  void* multi_ = nullptr;  // the running transfer's multi handle
};

}  // namespace http
