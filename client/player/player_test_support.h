#pragma once
// A login against the local dev server straight over HTTP, for tests that
// need a live game session: the account login's code, then the game login,
// which gives the client's protocol layer its session.

#include <string>

#include <gtest/gtest.h>

#include "client/net/qv_login_request.h"
#include "client/net/qv_protocol.h"
#include "platform/http/http_client.h"
#include "testkit/dev_server.h"

namespace player_test {

template <class T>
std::vector<QVNetworkProtocol::QVProtocol::RspMsgCntx> Post(const std::string& url, int32_t id, const T& msg) {
  using QVNetworkProtocol::QVProtocol;
  http::HttpClient client;
  http::HttpResult r = client.Post(url, QVProtocol::PackMsg(id, QVProtocol::SessionId(), msg));
  EXPECT_TRUE(r.ok) << r.error;
  return QVProtocol::ParseRspCmd(r.body);
}

// The code the account login hands out for the game server.
inline std::string AccountCode(testkit::DevServer& dev, const std::string& account, const std::string& password) {
  QVLoginCredentials c;
  c.typedAccount = account;
  c.typedPassword = password;
  protocol::LoginWCS req;
  QVLoginRequest::FillAccount(req, "", c, false, "-1");
  auto frames = Post(dev.LoginUrl(), 10002, req);
  protocol::LoginWSC w;
  if (frames.size() == 1) QVNetworkProtocol::QVProtocol::PBDeserialize(w, frames[0].cmd);
  return w.code.value_or("");
}

inline protocol::LoginCS GameLoginRequest(const std::string& code) {
  protocol::LoginCS login;
  login.account = code;
  login.ext = "adult=-1";
  login.srvId = testkit::DevServer::kServerId;
  return login;
}

// Account and game login of the trainer who plays already; the protocol
// layer holds the session afterwards.
inline void LogInQuenra(testkit::DevServer& dev) {
  auto frames = Post(dev.GameUrl(), 1001, GameLoginRequest(AccountCode(dev, "quenra", "not-a-real-pw-2")));
  ASSERT_FALSE(frames.empty());
  ASSERT_FALSE(QVNetworkProtocol::QVProtocol::SessionId().empty());
}

}  // namespace player_test
