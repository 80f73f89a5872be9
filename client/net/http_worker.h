#pragma once
// One HTTP request and its worker. Each attempt runs on a thread of its own;
// the worker reports its state to the request, which the main thread polls.
// The reply bytes are stored before the state that announces them. A worker
// still out when the process exits is stopped and joined on the way out.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "client/net/protocol_id.h"
#include "platform/http/http_client.h"

namespace QVNetworkProtocol {

class Http {
 public:
  enum HttpState {
    E_HTTP_STATE_IDLE = 0,
    E_HTTP_STATE_DOWNLOADING = 1,
    E_HTTP_STATE_ERROR = 2,
    E_HTTP_STATE_DOWNLOAD_FINISHED = 3,
    E_HTTP_STATE_MAX = 4,
  };

  // Receives the worker's reports, on the worker's thread.
  class HttpStateCB {
   public:
    virtual ~HttpStateCB() = default;
    virtual void httpStateNotify(HttpState state) = 0;
  };

  explicit Http(http::HttpOptions options = {});
  ~Http();  // stops and joins the running attempt
  Http(const Http&) = delete;
  Http& operator=(const Http&) = delete;

  void httpRequest(const std::string& url, HttpStateCB* cb);
  void httpPostRequest(const std::string& url, HttpStateCB* cb, std::string postData, int32_t msgId);
  void httpRetry();
  void httpPostRetry();
  // The reply of the last successful attempt; read it only after seeing
  // E_HTTP_STATE_DOWNLOAD_FINISHED.
  const std::string& getHttpData() const { return m_httpData; }
  void ExitThread();
  // Signals the running attempt to stop without waiting for it.
  void Cancel() { client->Cancel(); }

  HttpState state() const { return m_myHttpState.load(std::memory_order_acquire); }
  int32_t msgId() const { return m_msgId; }

 private:
  void Start(bool post);
  void Run(bool post);
  void Join();
  void SetState(HttpState state);

  http::HttpOptions options_;
  std::unique_ptr<http::HttpClient> client;
  std::atomic<HttpState> m_myHttpState{E_HTTP_STATE_IDLE};
  HttpStateCB* m_httpStateCB = nullptr;
  std::string m_myUrl;
  std::string m_httpData;
  std::string mPostData;
  std::thread m_thread;
  int32_t m_msgId = ToInt(ProtocolId::E_MAX);
};

class HttpInterface final : public Http::HttpStateCB {
 public:
  using HttpCallback = std::function<void(HttpInterface&)>;

  explicit HttpInterface(http::HttpOptions options = {});
  ~HttpInterface() override;

  void Request(const std::string& url, std::string postData, int32_t msgId);
  void Retry();
  void Abort();
  void Cancel() { m_http->Cancel(); }  // Abort without the wait
  bool CheckIfFinished() const;
  void CallBack(HttpCallback cb) { m_httpCallback = std::move(cb); }
  void httpStateNotify(Http::HttpState state) override;

  Http::HttpState httpState() const { return m_httpState.load(std::memory_order_acquire); }
  // The reply body; valid once httpState() reads E_HTTP_STATE_DOWNLOAD_FINISHED.
  const std::string& httpData() const { return m_httpData; }
  int32_t msgId() const { return m_http->msgId(); }

  bool m_needNetWait = false;
  HttpCallback m_httpCallback;
  bool m_isPost = false;

 private:
  std::string m_httpData;
  std::atomic<Http::HttpState> m_httpState{Http::E_HTTP_STATE_IDLE};
  std::unique_ptr<Http> m_http;  // last: its thread ends before the rest goes
};

}  // namespace QVNetworkProtocol
