#pragma once
// Sends every HTTP request of the client. Each request runs on a worker
// thread; the manager finishes at most one per frame on the main thread and
// broadcasts the frames of a reply as CST_NETWORK_CMD_GLOBAL, then
// CST_NETWORK_CMD. Requests made with the waiting flag show the waiting window
// (the window services') and, when they fail, a window that can send them
// again once logged in or while the start-up checks the switched-off
// functions. Creating the manager reports the device's boot to the
// statistics service.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/net/http_worker.h"
#include "client/net/qv_protocol.h"
#include "platform/engine/component.h"
#include "platform/engine/scheduler.h"

namespace QVNetworkProtocol {

class HttpMgr : public engine::Component {
 public:
  using HttpCallback = HttpInterface::HttpCallback;

  // While this many requests are pending, new ones without the waiting window
  // are dropped.
  static constexpr size_t kMaxPending = 17;

  static HttpMgr* m_self;

  // URLs; the defaults come from the settings.
  static const std::string& CmdUrl();
  static void SetCmdUrl(std::string url);
  static const std::string& AllServeCmdUrl();
  static void SetAllServeCmdUrl(std::string url);
  static const std::string& SessionId() { return QVProtocol::SessionId(); }
  // Raises one reply frame as a finished request does: CST_NETWORK_CMD_GLOBAL,
  // then CST_NETWORK_CMD.
  static void RaiseReply(const QVProtocol::RspMsgCntx& rsp);

  template <class T>
  static void HttpCmdRequest(int32_t msgId, const T& cmd, bool needNetWait = false) {
    HttpCmdRequest(CmdUrl(), msgId, cmd, needNetWait, 0.0f);
  }
  template <class T>
  static void HttpCmdRequest(const std::string& url, int32_t msgId, const T& cmd, bool needNetWait,
                             float waitingAppearTime = 0.0f) {
    if (m_self) m_self->_HttpCmdRequest(url, msgId, cmd, needNetWait, waitingAppearTime);
  }
  template <class T>
  static void HttpCmdWaitingRequest(int32_t msgId, const T& cmd, float waitingAppearTime = 0.0f) {
    HttpCmdRequest(CmdUrl(), msgId, cmd, true, waitingAppearTime);
  }
  template <class T>
  static void HttpAllServeCmdRequest(int32_t msgId, const T& cmd, bool needNetWait) {
    HttpCmdRequest(AllServeCmdUrl(), msgId, cmd, needNetWait, 0.0f);
  }

  // Raw requests: the reply bytes go to the callback unparsed.
  static void HttpRequest(const std::string& url, HttpCallback callback, bool needNetWait);
  static void HttpRequest(const std::string& url, HttpCallback callback, std::string postData, bool needNetWait);

  template <class T>
  void _HttpCmdRequest(const std::string& url, int32_t msgId, const T& cmd, bool needNetWait,
                       float waitingAppearTime) {
    _HttpRequest(url, &HttpMgr::HttpCmdResponse, QVProtocol::PackMsg(msgId, SessionId(), cmd), needNetWait,
                 waitingAppearTime, msgId);
  }
  void _HttpRequest(const std::string& url, HttpCallback callback, std::string postData, bool needNetWait,
                    float waitingAppearTime, int32_t msgId);

  // The standard callback: splits the reply and broadcasts every frame.
  static void HttpCmdResponse(HttpInterface& httpCntx);
  // Sends the latest waiting request again.
  static void TryAgain();

  size_t PendingCount() const { return m_httpsList.size(); }
  // The message ids of the pending requests, in the order they were sent.
  std::vector<int32_t> PendingIds() const {
    std::vector<int32_t> ids;
    for (const auto& r : m_httpsList) ids.push_back(r->msgId());
    return ids;
  }
  // Pending requests whose worker has ended (finished on coming frames).
  size_t FinishedCount() const;

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void Append(std::shared_ptr<HttpInterface> req);
  void UpdateHold();

  // The game server's and the all-servers URL once set; none: the setting.
  static std::optional<std::string> m_staCmdUrl;
  static std::optional<std::string> m_allServeCmdUrl;

  std::vector<std::shared_ptr<HttpInterface>> m_httpsList;
  std::shared_ptr<HttpInterface> m_currHttpReq;
  // Keeps the clock paced to the wall while a worker is awaited.
  std::unique_ptr<engine::PumpHold> hold_;
};

}  // namespace QVNetworkProtocol
