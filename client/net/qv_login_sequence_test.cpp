// The login sequence against the local dev server: the client's own request
// framing and codec, the dev server's answers.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

#include "client/net/protocol_id.h"
#include "client/net/qv_login_request.h"
#include "client/net/qv_protocol.h"
#include "client/net/qv_user_account.h"
#include "client/protocol/codec.h"
#include "generated/protocol/messages.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/http/http_client.h"
#include "platform/settings/settings_store.h"
#include "testkit/dev_server.h"

namespace QVNetworkProtocol {
namespace {

class LoginSequenceTest : public testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Reset();
    QVProtocol::Reset();
    ASSERT_TRUE(dev.Start());
  }
  void TearDown() override {
    QVProtocol::Reset();
  }

  template <class T>
  std::vector<QVProtocol::RspMsgCntx> Send(const std::string& url, ProtocolId id, const T& msg) {
    http::HttpResult r = client.Post(url, QVProtocol::PackMsg(ToInt(id), QVProtocol::SessionId(), msg));
    EXPECT_TRUE(r.ok) << r.error;
    return QVProtocol::ParseRspCmd(r.body);
  }

  // Account login with typed credentials; the reply frames.
  std::vector<QVProtocol::RspMsgCntx> AccountLogin(const std::string& account, const std::string& password) {
    QVLoginCredentials c;
    c.typedAccount = account;
    c.typedPassword = password;
    protocol::LoginWCS req;
    QVLoginRequest::FillAccount(req, "", c, false, "-1");
    return Send(dev.LoginUrl(), ProtocolId::E_LOGIN_LOGIN_SERVER_10002, req);
  }

  protocol::LoginWSC LoggedIn(const std::string& account, const std::string& password) {
    auto rsp = AccountLogin(account, password);
    protocol::LoginWSC w;
    EXPECT_EQ(rsp.size(), 1u);
    if (rsp.size() == 1) {
      EXPECT_EQ(rsp[0].code, 0) << QVProtocol::GetErrorMsg(rsp[0]);
      EXPECT_TRUE(QVProtocol::PBDeserialize(w, rsp[0].cmd));
    }
    return w;
  }

  std::vector<QVProtocol::RspMsgCntx> GameLogin(const protocol::LoginWSC& w) {
    protocol::LoginCS login;
    login.account = w.code;
    login.ext = "adult=-1";
    login.srvId = w.srvList.at(0).srvId;
    return Send(*w.srvList.at(0).srvUrl, ProtocolId::E_LOGIN_GAME_SERVER_1001, login);
  }

  static int32_t ErrCode(const QVProtocol::RspMsgCntx& f) {
    protocol::ErrSC e;
    QVProtocol::PBDeserialize(e, f.cmd);
    return e.code;
  }

  testkit::DevServer dev;
  http::HttpClient client;
};

TEST_F(LoginSequenceTest, NewTrainerCreatesAndChoosesThenLogsInAsExisting) {
  protocol::LoginWSC w = LoggedIn("tavik", "not-a-real-pw-1");
  ASSERT_EQ(w.srvList.size(), 4u);  // Mossgate, Flintmere, Brassholm and the review server
  EXPECT_EQ(w.prevSrvId, 0);

  auto login = GameLogin(w);
  ASSERT_EQ(login.size(), 1u);
  protocol::LoginSC sc;
  ASSERT_TRUE(QVProtocol::PBDeserialize(sc, login[0].cmd));
  EXPECT_EQ(sc.userState, 1);
  EXPECT_EQ(QVProtocol::SessionId(), sc.sessionId.value_or(""));  // scrambling on from here

  protocol::CreatePlayerCS create;
  create.name = "Corvell";
  create.gender = 1;
  create.modelName = "hero_boy";
  auto created = Send(dev.GameUrl(), ProtocolId::E_CREATE_PLAYER_1002, create);
  ASSERT_EQ(created.size(), 1u);
  protocol::PlayerSC player;
  ASSERT_TRUE(QVProtocol::PBDeserialize(player, created[0].cmd));
  EXPECT_EQ(player.name, "Corvell");
  EXPECT_TRUE(dev.http().Requests().back().scrambled);

  protocol::SelectRoleCS select;
  select.selectedFormationIds = {120002};
  auto chosen = Send(dev.GameUrl(), ProtocolId::E_CREATE_PLAYER_1006, select);
  // The new creature's card comes ahead of the answer, so the first battle
  // fights the starter the server made.
  ASSERT_EQ(chosen.size(), 2u);
  EXPECT_EQ(static_cast<int>(chosen[0].msgType), 1401);
  EXPECT_EQ(chosen.back().code, 0);
  EXPECT_EQ(dev.Account("tavik")->starters, std::vector<int32_t>{120002});

  // The next visit is an existing trainer: the record follows the login.
  QVProtocol::Reset();
  protocol::LoginWSC again = LoggedIn("tavik", "not-a-real-pw-1");
  EXPECT_EQ(again.prevSrvId, testkit::DevServer::kServerId);
  ASSERT_TRUE(again.srvList[0].playerInfo);
  EXPECT_EQ(again.srvList[0].playerInfo->name, "Corvell");
  auto relogin = GameLogin(again);
  ASSERT_EQ(relogin.size(), 3u);
  EXPECT_EQ(relogin[2].msgType, ProtocolId::E_GetSceneCS_2001) << "the trainer's scene follows its record";
  protocol::SceneSC scene;
  ASSERT_TRUE(QVProtocol::PBDeserialize(scene, relogin[2].cmd));
  ASSERT_FALSE(scene.playerSceneInfo.empty());
  EXPECT_EQ(scene.playerSceneInfo[0].modelName.value_or(""), "hero_boy") << "the trainer wears the look chosen at creation";
  ASSERT_TRUE(QVProtocol::PBDeserialize(sc, relogin[0].cmd));
  EXPECT_EQ(sc.userState, 0);
  EXPECT_EQ(relogin[1].msgType, ProtocolId::E_CREATE_PLAYER_1002);
  ASSERT_TRUE(QVProtocol::PBDeserialize(player, relogin[1].cmd));
  EXPECT_EQ(player.name, "Corvell");
}

TEST_F(LoginSequenceTest, AccountErrorsCarryTheirCodes) {
  auto wrong = AccountLogin("quenra", "wrong");
  ASSERT_EQ(wrong.size(), 1u);
  EXPECT_NE(wrong[0].code, 0);
  EXPECT_EQ(QVProtocol::GetErrorMsg(wrong[0]), "Wrong account or password.");

  for (int32_t code : {-1000, -9999, 42}) {
    dev.FailNextAccountLogin(code, "scripted");
    auto rsp = AccountLogin("quenra", "not-a-real-pw-2");
    ASSERT_EQ(rsp.size(), 1u);
    EXPECT_EQ(ErrCode(rsp[0]), code);
  }
  EXPECT_EQ(LoggedIn("quenra", "not-a-real-pw-2").accountName, "quenra");  // a failure is used once
}

TEST_F(LoginSequenceTest, VersionCheckAndSessionEndings) {
  protocol::VersionWCS v;
  v.version = testkit::DevServer::kGameVersion;
  v.resversion = "0";
  auto same = Send(dev.LoginUrl(), ProtocolId::E_CHECK_GAME_VERSION_16001, v);
  protocol::VersionWSC vs;
  ASSERT_TRUE(QVProtocol::PBDeserialize(vs, same.at(0).cmd));
  ASSERT_TRUE(vs.ver);
  EXPECT_EQ(vs.ver->version, v.version);
  dev.SetCurrentGameVersion("2.0.0", "https://example.com/get", "Please update.");
  ASSERT_TRUE(QVProtocol::PBDeserialize(vs, Send(dev.LoginUrl(), ProtocolId::E_CHECK_GAME_VERSION_16001, v).at(0).cmd));
  EXPECT_EQ(vs.ver->version, "2.0.0");
  EXPECT_EQ(vs.ver->notice, "Please update.");

  GameLogin(LoggedIn("quenra", "not-a-real-pw-2"));
  EXPECT_EQ(Send(dev.GameUrl(), ProtocolId::E_READ_PLAYER_ALL_DATA_1005, 0).at(0).code, 0);
  dev.ExpireSessions();
  auto expired = Send(dev.GameUrl(), ProtocolId::E_READ_PLAYER_ALL_DATA_1005, 0);
  EXPECT_EQ(expired.at(0).msgType, ProtocolId::E_SESSION_EXPIRED_101);
  EXPECT_EQ(expired.at(0).code, 0);
  dev.StopGameServer(30);
  auto stop = Send(dev.GameUrl(), ProtocolId::E_READ_PLAYER_ALL_DATA_1005, 0);
  EXPECT_EQ(stop.at(0).msgType, ProtocolId::E_SERVER_SHUT_DOWN_9201);
  protocol::ServerStopSC s;
  ASSERT_TRUE(QVProtocol::PBDeserialize(s, stop[0].cmd));
  EXPECT_EQ(s.count_down, 30);
}

TEST(QVUserAccount, PasswordNeverInTheSettingsStore) {
  engine::Engine::Reset();
  auto dir = std::filesystem::temp_directory_path() / ("qv_user_account_" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  ASSERT_TRUE(engine::SettingsStore::Shared().Open(dir));
  QVUserAccount::SetCredentialFolder(dir);
  QVUserAccount::DestroyInstance();

  EXPECT_EQ(QVUserAccount::SharedInstance()->GetAccountId(), "");  // fresh install
  QVUserAccount::SharedInstance()->SetAccountId("quenra");
  QVUserAccount::SharedInstance()->SetPassword("not-a-real-pw-2");
  QVUserAccount::SharedInstance()->SetPassword("");  // ignored
  QVUserAccount::DestroyInstance();
  EXPECT_EQ(QVUserAccount::SharedInstance()->GetAccountId(), "quenra");
  EXPECT_EQ(QVUserAccount::SharedInstance()->GetPassword(), "not-a-real-pw-2");

  EXPECT_FALSE(engine::SettingsStore::Shared().HasKey(QVUserAccount::kPasswordEntry));
  struct stat st {};
  ASSERT_EQ(::stat((dir / QVUserAccount::kPasswordEntry).c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 077, 0u);
  // A file others can read is not trusted.
  ::chmod((dir / QVUserAccount::kPasswordEntry).c_str(), 0644);
  QVUserAccount::DestroyInstance();
  engine::LogCapture logs;
  EXPECT_EQ(QVUserAccount::SharedInstance()->GetPassword(), "");
  EXPECT_TRUE(logs.Contains(engine::LogLevel::Error, "readable by others"));

  QVUserAccount::DestroyInstance();
  QVUserAccount::SetCredentialFolder({});
  engine::SettingsStore::Shared().Close();
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace QVNetworkProtocol
