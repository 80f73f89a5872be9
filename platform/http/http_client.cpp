/*
 * Runs blocking HTTP transfers over libcurl. Buffered requests go through Perform, which collects
 * the body up to a limit, while Stream hands status, range and bytes to the caller's handler as
 * they arrive. Both set up an easy handle, let RunTransfer drive it, then turn the curl code plus
 * flags left by the callbacks into a result. Cancel may come from another thread: it raises a flag
 * and wakes the running transfer through multi_, which is guarded by multiMutex_. Redirects are
 * not followed, so a 3xx ends as an error status.
 */
#include "platform/http/http_client.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <mutex>
#include <string_view>

namespace http {

namespace {

// call_once makes clients constructed at the same time on several threads wait until the one
// initialisation has finished.
void GlobalInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct Sink {
  std::string* body;
  size_t limit;
  bool overflow = false;
};

// curl takes any return other than the offered byte count as a failure. The limit is inclusive and
// checked before appending: with a limit of 10 and 8 bytes held, 2 more are accepted, while 3 are
// refused whole and set overflow, which tells Perform why the transfer failed.
size_t WriteBody(char* data, size_t size, size_t count, void* user) {
  auto* sink = static_cast<Sink*>(user);
  const size_t n = size * count;
  if (sink->body->size() + n > sink->limit) {
    sink->overflow = true;
    return 0;  // makes curl fail the transfer
  }
  sink->body->append(data, n);
  return n;
}


}  // namespace

HttpClient::HttpClient() { GlobalInit(); }

void HttpClient::Cancel() {
  // The flag must be raised before multi_ is looked at. If no transfer has published multi_ yet,
  // there is nothing to wake, but its loop tests Cancelled() before it first waits.
  cancelled_.store(true, std::memory_order_release);
  std::lock_guard lock(multiMutex_);
  if (multi_) curl_multi_wakeup(static_cast<CURLM*>(multi_));
}
HttpClient::~HttpClient() = default;

HttpResult HttpClient::Get(const std::string& url, const HttpOptions& options) {
  return Perform(url, nullptr, options);
}

HttpResult HttpClient::Post(const std::string& url, std::string_view data, const HttpOptions& options) {
  return Perform(url, &data, options);
}

// Blocks until the transfer ends or is cancelled. The easy handle stays the caller's, who still
// reads its info afterwards and cleans it up.
int HttpClient::RunTransfer(void* handle) {
  CURL* curl = static_cast<CURL*>(handle);
  // The multi interface so that Cancel() can wake the wait at once.
  CURLM* multi = curl_multi_init();
  // Stays in place if setup fails or the loop breaks before curl posts a completion message, so
  // those cases never look like success.
  CURLcode rc = CURLE_FAILED_INIT;
  if (multi && curl_multi_add_handle(multi, curl) == CURLM_OK) {
    {
      std::lock_guard lock(multiMutex_);
      multi_ = multi;
    }
    int running = 1;
    bool cancelled = false;
    while (running) {
      if (curl_multi_perform(multi, &running) != CURLM_OK) break;
      if (!running) break;
      if (Cancelled()) {
        cancelled = true;
        break;
      }
      // Returns early on socket activity or a wakeup; 1000 ms is only the longest wait. A wakeup
      // sent just before this call still ends it at once.
      curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
    {
      // Unpublished under the lock before the cleanup below, so Cancel() can't wake a destroyed
      // handle.
      std::lock_guard lock(multiMutex_);
      multi_ = nullptr;
    }
    // The result has to be read before the easy handle is removed, since removal invalidates its
    // messages.
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
      if (msg->msg == CURLMSG_DONE && msg->easy_handle == curl) rc = msg->data.result;
    }
    // A cancelled loop has no completion message, so this code stands in for one; Perform and
    // Stream recognise it as a cancel.
    if (cancelled) rc = CURLE_ABORTED_BY_CALLBACK;
    curl_multi_remove_handle(multi, curl);
  }
  if (multi) curl_multi_cleanup(multi);
  return rc;
}

namespace {

struct StreamState {
  CURL* curl = nullptr;
  const StreamHandler* handler = nullptr;
  StreamHead head;
  std::string pendingRange;  // Content-Range of the response being read
  bool headSent = false;
  bool stopped = false;
  bool errorStatus = false;
  uint64_t received = 0;
};

// The whole 2xx range counts, including 206, the answer to a range request.
bool IsSuccess(long status) { return status >= 200 && status < 300; }

bool IEquals(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

// curl calls this for each header line, status lines included, and the data is not
// null-terminated. It always reports the line as consumed, so headers alone never stop a transfer.
size_t StreamHeader(char* data, size_t size, size_t count, void* user) {
  auto* st = static_cast<StreamState*>(user);
  std::string_view line(data, size * count);
  if (line.starts_with("HTTP/")) st->pendingRange.clear();  // a new response (after 100 Continue)
  const size_t colon = line.find(':');
  if (colon != std::string_view::npos && IEquals(line.substr(0, colon), "Content-Range")) {
    std::string_view value = line.substr(colon + 1);
    while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
    while (!value.empty() && (value.back() == '\r' || value.back() == '\n' || value.back() == ' '))
      value.remove_suffix(1);
    st->pendingRange = std::string(value);
  }
  return size * count;
}

// Runs its work once, at the first body bytes or after an empty body. A non-2xx status sets
// errorStatus and returns false before onHead, so the handler never sees an error page.
bool SendHead(StreamState* st) {
  if (st->headSent) return !st->stopped;
  st->headSent = true;
  curl_easy_getinfo(st->curl, CURLINFO_RESPONSE_CODE, &st->head.status);
  // -1 means the length is unknown, as with a chunked response.
  curl_off_t length = -1;
  if (curl_easy_getinfo(st->curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) != CURLE_OK) length = -1;
  st->head.contentLength = length;
  st->head.contentRange = st->pendingRange;
  if (!IsSuccess(st->head.status)) {
    st->errorStatus = true;
    return false;
  }
  if (st->handler->onHead && !st->handler->onHead(st->head)) st->stopped = true;
  return !st->stopped;
}

size_t StreamBody(char* data, size_t size, size_t count, void* user) {
  auto* st = static_cast<StreamState*>(user);
  const size_t n = size * count;
  if (!SendHead(st)) return 0;
  if (n == 0) return 0;
  if (st->handler->onData && !st->handler->onData(data, n)) {
    st->stopped = true;
    return 0;
  }
  // Counts only bytes the handler accepted; a refused chunk is left out.
  st->received += n;
  return n;
}

}  // namespace

StreamResult HttpClient::Stream(const std::string& url, const StreamHandler& handler,
                                const StreamOptions& options) {
  StreamResult result;
  if (Cancelled()) {
    result.stopped = true;
    result.error = "cancelled";
    return result;
  }
  CURL* curl = curl_easy_init();
  if (!curl) {
    result.error = "curl_easy_init failed";
    return result;
  }
  char errorBuffer[CURL_ERROR_SIZE] = {};
  StreamState st;
  st.curl = curl;
  st.handler = &handler;
  // Open-ended range: rangeFrom 500 gives "500-", from byte 500 to the end.
  const std::string range = std::to_string(options.rangeFrom) + "-";

  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, options.connectTimeoutMs);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, options.totalTimeoutMs);
  // Aborts when the speed stays under 1 byte per second for this long. curl wants whole seconds,
  // so the value is rounded up: 1500 ms becomes 2 s, 1 ms becomes 1 s. Zero or less leaves the
  // check off.
  if (options.stallTimeoutMs > 0) {
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, std::max(1L, (options.stallTimeoutMs + 999) / 1000));
  }
  // Identity only: the lengths and ranges must count the bytes on disk.
  curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, nullptr);
  if (options.rangeFrom > 0) curl_easy_setopt(curl, CURLOPT_RANGE, range.c_str());
  curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, StreamHeader);
  curl_easy_setopt(curl, CURLOPT_HEADERDATA, &st);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, StreamBody);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &st);

  const CURLcode rc = static_cast<CURLcode>(RunTransfer(curl));
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &result.status);
  result.received = st.received;
  // Without body bytes StreamBody may never run, so the head is delivered here. It must come
  // before the checks below, because it can still set errorStatus or stopped.
  if (rc == CURLE_OK && !st.headSent) SendHead(&st);  // an empty body
  // The flags are tested before rc: a callback that returns 0 makes curl report a write error,
  // which would hide the real reason.
  if (st.errorStatus) {
    result.error = "HTTP status " + std::to_string(st.head.status);
  } else if (st.stopped || rc == CURLE_ABORTED_BY_CALLBACK) {
    result.stopped = true;
    result.error = "stopped";
  } else if (rc != CURLE_OK) {
    result.error = errorBuffer[0] ? errorBuffer : curl_easy_strerror(rc);
  } else {
    result.ok = true;
  }
  curl_easy_cleanup(curl);
  return result;
}

HttpResult HttpClient::Perform(const std::string& url, const std::string_view* postData, const HttpOptions& options) {
  HttpResult result;
  if (Cancelled()) {
    result.error = "cancelled";
    return result;
  }
  CURL* curl = curl_easy_init();
  if (!curl) {
    result.error = "curl_easy_init failed";
    return result;
  }
  char errorBuffer[CURL_ERROR_SIZE] = {};
  Sink sink{&result.body, options.maxBodyBytes};
  curl_slist* headers = nullptr;

  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, options.connectTimeoutMs);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, options.totalTimeoutMs);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, WriteBody);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
  if (postData) {
    const std::string contentType = "Content-Type: " + options.contentType;
    headers = curl_slist_append(headers, contentType.c_str());
    // An empty Expect header keeps curl from sending "Expect: 100-continue" and waiting for the
    // go-ahead before a larger body.
    headers = curl_slist_append(headers, "Expect:");
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_POST, 1L);
    // curl keeps this pointer without copying, so the caller's data must live until RunTransfer
    // returns. The explicit size lets the body hold null bytes and spares it a terminator.
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, postData->data());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(postData->size()));
  }

  const CURLcode rc = static_cast<CURLcode>(RunTransfer(curl));
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &result.status);
  if (rc != CURLE_OK) {
    if (sink.overflow) {
      result.error = "reply larger than " + std::to_string(options.maxBodyBytes) + " bytes";
    } else if (rc == CURLE_ABORTED_BY_CALLBACK) {
      result.error = "cancelled";
    } else {
      result.error = errorBuffer[0] ? errorBuffer : curl_easy_strerror(rc);
    }
    // Drops a partly received body, so a failed result never carries half a reply.
    result.body.clear();
  } else if (!IsSuccess(result.status)) {
    // A redirect or any other status is no reply: a captive portal's page
    // must never pass for the server's answer.
    result.error = "HTTP status " + std::to_string(result.status);
    result.body.clear();
  } else {
    result.ok = true;
  }
  // The list must outlive the transfer, as curl only refers to it. Freeing a null list, as for a
  // GET, does nothing.
  curl_slist_free_all(headers);
  curl_easy_cleanup(curl);
  return result;
}

}  // namespace http
