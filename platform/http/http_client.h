#pragma once
// A blocking HTTP client over libcurl, one transfer at a time; run it on a
// worker thread. Only a 2xx status is a success: redirects are not followed
// and, like every other status, end the transfer as a failure that names the
// status. Certificates of https URLs are always verified.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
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

// A streamed GET: the body goes to a sink block by block instead of memory.
struct StreamOptions {
  long connectTimeoutMs = 10000;
  long totalTimeoutMs = 0;   // 0: no limit
  long stallTimeoutMs = 0;   // ends a transfer that moves no byte this long; 0: never
  uint64_t rangeFrom = 0;    // above 0: asks for the bytes from here to the end
};

// The final response's status line and headers, before any body byte.
struct StreamHead {
  long status = 0;
  int64_t contentLength = -1;  // -1 when the response announces none
  std::string contentRange;    // the Content-Range header, empty when absent
};

struct StreamResult {
  bool ok = false;  // the whole body arrived, with a 2xx status
  long status = 0;  // 0 when no reply came
  bool stopped = false;  // a callback or Cancel() ended it
  uint64_t received = 0;  // body bytes handed to onData
  std::string error;      // why it failed
};

struct StreamHandler {
  // Once, when the head is known (also for an empty body); false stops the
  // transfer. Not called for a status outside 2xx.
  std::function<bool(const StreamHead&)> onHead;
  // Each block of the body, in order; false stops the transfer.
  std::function<bool(const char* data, size_t size)> onData;
};

class HttpClient {
 public:
  HttpClient();
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  HttpResult Get(const std::string& url, const HttpOptions& options = {});
  HttpResult Post(const std::string& url, std::string_view data, const HttpOptions& options = {});
  // A GET whose body streams to `handler`; a transfer that ends before the
  // announced length fails.
  StreamResult Stream(const std::string& url, const StreamHandler& handler,
                      const StreamOptions& options = {});

  // From any thread: the running transfer ends at once, and every later one
  // fails.
  void Cancel();
  bool Cancelled() const { return cancelled_.load(std::memory_order_acquire); }

 private:
  HttpResult Perform(const std::string& url, const std::string_view* postData, const HttpOptions& options);
  // Runs one prepared easy handle to its end (or Cancel()); its CURLcode.
  int RunTransfer(void* curl);

  std::atomic<bool> cancelled_{false};
  std::mutex multiMutex_;  // guards multi_ against Cancel() from another thread
  void* multi_ = nullptr;  // the running transfer's multi handle
};

}  // namespace http
