/*
 * Opens a client session by posting the account login and the game login directly, then leaves
 * HttpMgr ready for requests sent from client frames. From there a caller waits by running engine
 * frames until a condition holds or a reply id turns up, and can read back what the server
 * received. The clock functions hook the device clock with a time derived from the system clock,
 * which stays in force until the hook is set again.
 */
#include "testkit/dev_client_session.h"

#include <algorithm>
#include <chrono>

#include "client/core/qv_server_time.h"
#include "client/net/http_mgr.h"
#include "client/protocol/codec.h"
#include "client/net/qv_login_request.h"
#include "client/net/qv_protocol.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/http/http_client.h"
#include "testkit/dev_server_options.h"
#include "testkit/poll.h"

namespace testkit {

bool DevClientLogIn(DevServer& server, const std::string& account, const std::string& password,
                    const std::function<void(const QVNetworkProtocol::QVProtocol::RspMsgCntx&)>& loginFrames) {
  return DevClientLogIn(server.LoginUrl(), server.GameUrl(), account, password, loginFrames);
}

bool DevClientLogIn(const std::string& loginUrl, const std::string& gameUrl, const std::string& account,
                    const std::string& password,
                    const std::function<void(const QVNetworkProtocol::QVProtocol::RspMsgCntx&)>& loginFrames) {
  using QVNetworkProtocol::HttpMgr;
  using QVNetworkProtocol::QVProtocol;
  http::HttpClient client;
  QVLoginCredentials c;
  c.typedAccount = account;
  c.typedPassword = password;
  protocol::LoginWCS req;
  QVLoginRequest::FillAccount(req, "", c, false, "-1");
  auto r = client.Post(loginUrl, QVProtocol::PackMsg(10002, QVProtocol::SessionId(), req));
  auto frames = QVProtocol::ParseRspCmd(r.body);
  protocol::LoginWSC w;
  // The account login must come back as exactly one good frame; the code in it then serves as the
  // account of the game login.
  if (frames.size() != 1 || frames[0].code != 0 || !QVProtocol::PBDeserialize(w, frames[0].cmd)) return false;
  protocol::LoginCS login;
  login.account = w.code;
  login.ext = "adult=-1";
  login.srvId = DevServer::kServerId;
  r = client.Post(gameUrl, QVProtocol::PackMsg(1001, QVProtocol::SessionId(), login));
  // Frames are handed on whatever their code; success is judged below by the session id alone.
  for (const QVProtocol::RspMsgCntx& frame : QVProtocol::ParseRspCmd(r.body))
    if (loginFrames) loginFrames(frame);
  if (QVProtocol::SessionId().empty()) return false;
  // A manager left by an earlier login is reused, and only its URL changes.
  if (!HttpMgr::m_self) engine::GameObject::Create("HttpMgr")->AddComponent<HttpMgr>();
  HttpMgr::SetCmdUrl(gameUrl);
  return true;
}

bool FramesUntil(const std::function<bool()>& done) {
  // A frame runs before each check, so `done` sees what that frame brought.
  return PollUntil([&] {
    engine::Engine::RunFrame();
    return done();
  });
}

bool RepliedSince(const std::vector<int32_t>& seen, size_t from, int32_t id, const std::function<bool()>& idle) {
  return FramesUntil([&] {
    // Worked out anew on each check, as `seen` grows while frames run. The clamp makes a `from`
    // past the end match nothing: with `from` 3 and two ids, the search starts at the end.
    const auto start = seen.begin() + static_cast<std::ptrdiff_t>(std::min(from, seen.size()));
    return std::find(start, seen.end(), id) != seen.end() && (!idle || idle());
  });
}

std::vector<std::string> RequestBodies(DevServer& server, int32_t id) {
  std::vector<std::string> out;
  for (const ReceivedRequest& r : server.http().Requests())
    if (r.id == id) out.push_back(r.body);
  return out;
}

namespace {

// Reads the system clock itself, so a hook built on it does not read back its own shifted time.
int64_t WallMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// Today's moment of the time of day on the server's clock (GMT+8), as the city's clock reads it.
int64_t TodayAt(int64_t now, int hour, int minute) {
  return DevLedger::DayStartMs(DevLedger::DayOf(now)) + (hour * 60 + minute) * 60000;
}

}  // namespace

void DevClockAt(int hour, int minute) {
  const int64_t now = WallMs();
  // Fixed at the call and possibly negative: at 10:00 server time, asking for 21:30 gives
  // +41,400,000 ms.
  const int64_t offset = TodayAt(now, hour, minute) - now;
  QVServerTime::SetDeviceClock([offset] { return WallMs() + offset; });
}

void DevClockStillAt(int hour, int minute) {
  const int64_t at = TodayAt(WallMs(), hour, minute);
  // A constant: the hook is copied under the clock's lock, and what it reads never changes.
  QVServerTime::SetDeviceClock([at] { return at; });
}

}  // namespace testkit
