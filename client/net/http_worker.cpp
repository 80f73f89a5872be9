#include "client/net/http_worker.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include <fmt/format.h>

#include "platform/engine/log.h"
#include "platform/engine/work_signal.h"

namespace QVNetworkProtocol {

namespace {

// The requests whose worker is yet to be joined. Never destroyed, so a
// request that outlives the exit's join can still leave the list.
struct Unjoined {
  std::mutex mutex;
  std::vector<Http*> list;
};
Unjoined& Workers() {
  static auto* workers = new Unjoined();
  return *workers;
}

// Made before the first worker starts, so it goes before the statics made
// after: a worker still out at exit is stopped and joined before what it
// reports through is gone. Stopping does not wait for the reply.
struct JoinAtExit {
  ~JoinAtExit() {
    std::vector<Http*> out;
    {
      std::lock_guard lock(Workers().mutex);
      out = Workers().list;
    }
    for (Http* h : out) h->Cancel();
    for (Http* h : out) h->ExitThread();
  }
};

}  // namespace

Http::Http(http::HttpOptions options)
    : options_(std::move(options)), client(std::make_unique<http::HttpClient>()) {}

Http::~Http() { ExitThread(); }

void Http::httpRequest(const std::string& url, HttpStateCB* cb) {
  m_myUrl = url;
  m_httpStateCB = cb;
  mPostData.clear();
  Start(false);
}

void Http::httpPostRequest(const std::string& url, HttpStateCB* cb, std::string postData, int32_t msgId) {
  m_myUrl = url;
  m_httpStateCB = cb;
  mPostData = std::move(postData);
  m_msgId = msgId;
  Start(true);
}

void Http::httpRetry() { Start(false); }
void Http::httpPostRetry() { Start(true); }

void Http::Start(bool post) {
  if (state() == E_HTTP_STATE_DOWNLOADING) return;
  // The previous attempt has reported its end; its thread is finishing.
  Join();
  if (client->Cancelled()) return;
  static JoinAtExit joinAtExit;
  SetState(E_HTTP_STATE_DOWNLOADING);
  {
    std::lock_guard lock(Workers().mutex);
    Workers().list.push_back(this);
  }
  m_thread = std::thread(&Http::Run, this, post);
}

void Http::Join() {
  if (!m_thread.joinable()) return;
  m_thread.join();
  std::lock_guard lock(Workers().mutex);
  std::erase(Workers().list, this);
}

void Http::SetState(HttpState state) {
  m_myHttpState.store(state, std::memory_order_release);
  if (m_httpStateCB) m_httpStateCB->httpStateNotify(state);
  // The attempt has ended: a frame waiting for it ends now.
  if (state == E_HTTP_STATE_DOWNLOAD_FINISHED || state == E_HTTP_STATE_ERROR) engine::WorkSignal::Done();
}

void Http::Run(bool post) {
  http::HttpResult r = post ? client->Post(m_myUrl, mPostData, options_) : client->Get(m_myUrl, options_);
  if (r.ok) {
    m_httpData = std::move(r.body);
    SetState(E_HTTP_STATE_DOWNLOAD_FINISHED);
  } else {
    if (!client->Cancelled())
      engine::Debug::LogWarning(fmt::format("Http request {} to {} failed: {}", m_msgId, m_myUrl, r.error));
    SetState(E_HTTP_STATE_ERROR);
  }
}

void Http::ExitThread() {
  client->Cancel();
  Join();
}

HttpInterface::HttpInterface(http::HttpOptions options) : m_http(std::make_unique<Http>(std::move(options))) {}

HttpInterface::~HttpInterface() { m_http.reset(); }

void HttpInterface::Request(const std::string& url, std::string postData, int32_t msgId) {
  if (postData.empty()) {
    m_http->httpRequest(url, this);
  } else {
    m_isPost = true;
    m_http->httpPostRequest(url, this, std::move(postData), msgId);
  }
}

void HttpInterface::Retry() {
  if (m_isPost) {
    m_http->httpPostRetry();
  } else {
    m_http->httpRetry();
  }
}

void HttpInterface::Abort() { m_http->ExitThread(); }

bool HttpInterface::CheckIfFinished() const {
  const Http::HttpState s = httpState();
  return s == Http::E_HTTP_STATE_DOWNLOAD_FINISHED || s == Http::E_HTTP_STATE_ERROR;
}

void HttpInterface::httpStateNotify(Http::HttpState state) {
  if (state == Http::E_HTTP_STATE_DOWNLOAD_FINISHED) m_httpData = m_http->getHttpData();
  m_httpState.store(state, std::memory_order_release);
}

}  // namespace QVNetworkProtocol
