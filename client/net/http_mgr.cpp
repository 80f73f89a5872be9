#include "client/net/http_mgr.h"

#include <algorithm>
#include <map>

#include "client/core/qv_app_state.h"
#include "client/core/qv_macro.h"
#include "client/core/qv_system_info.h"
#include "client/core/qv_window_services.h"
#include "client/net/net_settings.h"
#include "client/net/qv_android_sdk_mgr.h"
#include "client/net/qv_platform_data_mgr.h"
#include "client/net/qv_request_failures.h"
#include "client/net/qv_statistics_sdk.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/work_signal.h"
#include "platform/events/messenger.h"

namespace QVNetworkProtocol {

HttpMgr* HttpMgr::m_self = nullptr;

namespace {

// A failed request may be sent again once logged in to the game, or while
// the start-up asks for the switched-off functions.
bool RetryAllowed() { return QVAppState::m_staHadLogined || QVAppState::m_isCheckingFunctionSwitch; }

http::HttpOptions OptionsFromSettings() {
  http::HttpOptions o;
  o.connectTimeoutMs = Settings().httpConnectTimeoutMs;
  o.totalTimeoutMs = Settings().httpTotalTimeoutMs;
  return o;
}

// Paced frames wait for every pending reply of a manager: replies that come
// together are finished in the order of their requests.
std::map<const HttpMgr*, std::unique_ptr<engine::AwaitedWork>>& AwaitedReplies() {
  static auto* awaited = new std::map<const HttpMgr*, std::unique_ptr<engine::AwaitedWork>>();
  return *awaited;
}

// No reply will come for this request: those waiting on it hear so (raw
// requests carry no message id and have no such waiters).
void GiveUp(int32_t msgId) {
  if (msgId != ToInt(ProtocolId::E_MAX)) QVRequestFailures::Raise(msgId);
}

}  // namespace


std::optional<std::string> HttpMgr::m_staCmdUrl;
std::optional<std::string> HttpMgr::m_allServeCmdUrl;

const std::string& HttpMgr::CmdUrl() { return m_staCmdUrl ? *m_staCmdUrl : Settings().defaultCmdUrl; }
void HttpMgr::SetCmdUrl(std::string url) { m_staCmdUrl = std::move(url); }
const std::string& HttpMgr::AllServeCmdUrl() { return m_allServeCmdUrl ? *m_allServeCmdUrl : Settings().allServeCmdUrl; }
void HttpMgr::SetAllServeCmdUrl(std::string url) { m_allServeCmdUrl = std::move(url); }

void HttpMgr::Awake() {
  m_self = this;
  UpdateHold();
  engine::DontDestroyOnLoad(gameObject());
  // The statistics service counts the device as booted from here.
  const QVPlatformDataMgr& platform = *QVPlatformDataMgr::SharedInstance();
  QVStatisticsSdk::DeviceBoot(QVAndroidSdkMgr::SdkGetMacAddress(), QVSystemInfo::GetInfo(), platform.GetName(),
                              platform.GetGameVersion());
}

void HttpMgr::OnDestroy() {
  // Signal every worker first, then wait for them together.
  for (auto& req : m_httpsList) req->Cancel();
  if (m_currHttpReq) m_currHttpReq->Cancel();
  for (auto& req : m_httpsList) req->Abort();
  m_httpsList.clear();
  m_currHttpReq.reset();
  hold_.reset();
  AwaitedReplies().erase(this);
  if (m_self == this) m_self = nullptr;
}

void HttpMgr::HttpRequest(const std::string& url, HttpCallback callback, bool needNetWait) {
  if (m_self) m_self->_HttpRequest(url, std::move(callback), std::string(), needNetWait, 0.0f, ToInt(ProtocolId::E_MAX));
}

void HttpMgr::HttpRequest(const std::string& url, HttpCallback callback, std::string postData, bool needNetWait) {
  if (m_self)
    m_self->_HttpRequest(url, std::move(callback), std::move(postData), needNetWait, 0.0f, ToInt(ProtocolId::E_MAX));
}

void HttpMgr::_HttpRequest(const std::string& url, HttpCallback callback, std::string postData, bool needNetWait,
                           float waitingAppearTime, int32_t msgId) {
  if ((m_httpsList.size() >= kMaxPending && !needNetWait) || url.empty()) return;
  auto req = std::make_shared<HttpInterface>(OptionsFromSettings());
  req->m_needNetWait = needNetWait;
  req->CallBack(std::move(callback));
  std::shared_ptr<HttpInterface> superseded;
  if (needNetWait) {
    QVWindowServices::Get().WaitingRequestSent(waitingAppearTime);
    // A failed request still held for the retry is never sent again now.
    if (m_currHttpReq && m_currHttpReq->httpState() == Http::E_HTTP_STATE_ERROR &&
        std::find(m_httpsList.begin(), m_httpsList.end(), m_currHttpReq) == m_httpsList.end())
      superseded = m_currHttpReq;
    m_currHttpReq = req;
  }
  req->Request(url, std::move(postData), msgId);
  Append(std::move(req));
  if (superseded) GiveUp(superseded->msgId());
}

void HttpMgr::Append(std::shared_ptr<HttpInterface> req) {
  m_httpsList.push_back(std::move(req));
  UpdateHold();
}

void HttpMgr::UpdateHold() {
  // Update looks for finished requests only: with none out it is parked, so
  // a pump with nothing else to do passes through frames.
  SetUpdatePaused(m_httpsList.empty());
  if (m_httpsList.empty()) {
    hold_.reset();
    AwaitedReplies().erase(this);
  } else if (!hold_) {
    hold_ = std::make_unique<engine::PumpHold>(engine::PumpHold::Kind::External);
    AwaitedReplies()[this] =
        std::make_unique<engine::AwaitedWork>([this] { return FinishedCount() == m_httpsList.size(); });
  }
}

size_t HttpMgr::FinishedCount() const {
  return static_cast<size_t>(std::count_if(m_httpsList.begin(), m_httpsList.end(),
                                           [](const auto& r) { return r->CheckIfFinished(); }));
}

void HttpMgr::Update() {
  auto it = std::find_if(m_httpsList.begin(), m_httpsList.end(),
                         [](const std::shared_ptr<HttpInterface>& r) { return r->CheckIfFinished(); });
  if (it == m_httpsList.end()) return;
  std::shared_ptr<HttpInterface> req = *it;
  m_httpsList.erase(it);
  UpdateHold();
  // Another reply is in already: the next frame finishes it without waiting.
  if (FinishedCount() > 0) engine::WorkSignal::Done();
  if (req->m_httpCallback) {
    if (req->m_needNetWait) QVWindowServices::Get().WaitingRequestDone();
    req->m_httpCallback(*req);
  }
}

void HttpMgr::RaiseReply(const QVProtocol::RspMsgCntx& rsp) {
  events::Messenger::Broadcast<QVProtocol::RspMsgCntx>(QVMacro::CST_NETWORK_CMD_GLOBAL, rsp);
  events::Messenger::Broadcast<QVProtocol::RspMsgCntx>(QVMacro::CST_NETWORK_CMD, rsp);
}

void HttpMgr::HttpCmdResponse(HttpInterface& httpCntx) {
  switch (httpCntx.httpState()) {
    case Http::E_HTTP_STATE_DOWNLOAD_FINISHED:
      for (const QVProtocol::RspMsgCntx& rsp : QVProtocol::ParseRspCmd(httpCntx.httpData())) RaiseReply(rsp);
      break;
    case Http::E_HTTP_STATE_ERROR: {
      engine::Debug::LogError("Http.HttpState.E_HTTP_STATE_ERROR");
      // Only the latest waiting request can be sent again; any other is given up.
      const bool held = httpCntx.m_needNetWait && RetryAllowed() && m_self && m_self->m_currHttpReq.get() == &httpCntx;
      if (httpCntx.m_needNetWait) QVWindowServices::Get().WaitingRequestFailed(held);
      if (!held) GiveUp(httpCntx.msgId());
      break;
    }
    default:
      break;
  }
}

void HttpMgr::TryAgain() {
  if (!m_self || !m_self->m_currHttpReq) return;
  std::shared_ptr<HttpInterface> req = m_self->m_currHttpReq;
  req->m_needNetWait = true;
  QVWindowServices::Get().WaitingRequestSent(0.0f);
  req->Retry();
  auto& list = m_self->m_httpsList;
  if (std::find(list.begin(), list.end(), req) == list.end()) m_self->Append(std::move(req));
}

}  // namespace QVNetworkProtocol
