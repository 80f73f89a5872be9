// The login scene over loopback against the dev server, driven by taps.
#include <gtest/gtest.h>

#include <filesystem>

#include "client/login/qv_login_scene.h"
#include "client/net/http_mgr.h"
#include "client/net/qv_login_window.h"
#include "client/net/qv_user_account.h"
#include "client/ui/qv_overlay.h"
#include "platform/engine/engine.h"
#include "platform/engine/resources.h"
#include "platform/events/messenger.h"
#include "platform/settings/settings_store.h"
#include "platform/uikit/uikit.h"
#include "testkit/dev_server.h"
#include "testkit/poll.h"

namespace {

using QVNetworkProtocol::HttpMgr;

class LoginSceneTest : public testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Reset();
    events::Messenger::Reset();
    uikit::TouchDriver::Reset();
    QVNetworkProtocol::QVProtocol::Reset();
    QVNetworkProtocol::QVProtocol::SetLoginHooks(QVNetworkProtocol::QVProtocol::DefaultLoginHooks());
    QVLoginWindow::ResetLoginState();
    engine::Application::set_streamingAssetsPath(QV_UI_DATA_DIR);
    dir = std::filesystem::temp_directory_path() / ("qv_login_scene_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    ASSERT_TRUE(engine::SettingsStore::Shared().Open(dir));
    QVUserAccount::SetCredentialFolder(dir);
    QVUserAccount::DestroyInstance();
    ASSERT_TRUE(dev.Start());
    engine::GameObject::Create("HttpMgr")->AddComponent<HttpMgr>();
    scene = engine::GameObject::Create("LoginWindow")->AddComponent<QVLoginScene>();
    scene->loginUrl = dev.LoginUrl();
    ASSERT_TRUE(scene->Open());
  }
  void TearDown() override {
    engine::Engine::Reset();
    QVNetworkProtocol::QVProtocol::Reset();
    QVNetworkProtocol::QVProtocol::SetLoginHooks({});
    QVLoginScene::onFirstBattle = nullptr;
    QVUserAccount::DestroyInstance();
    QVUserAccount::SetCredentialFolder({});
    engine::SettingsStore::Shared().Close();
    std::filesystem::remove_all(dir);
  }
  void Type(const std::string& path, const std::string& text) {
    scene->Find(path)->GetComponent<uikit::UIInput>()->set_value(text);
  }
  void Tap(const std::string& path) { ASSERT_TRUE(uikit::Press(scene->Find(path))) << path; }
  // Runs frames until `done` holds.
  bool FramesUntil(const std::function<bool()>& done) {
    return testkit::PollUntil([&] {
      engine::Engine::RunFrame();
      return done();
    });
  }
  bool Active(const std::string& path) { return scene->Find(path)->activeInHierarchy(); }

  std::filesystem::path dir;
  testkit::DevServer dev;
  QVLoginScene* scene = nullptr;
};

TEST_F(LoginSceneTest, NewTrainerCreatesChoosesAStarterAndIsHandedToTheFirstBattle) {
  std::optional<QVLoginScene::FirstBattle> battle;
  QVLoginScene::onFirstBattle = [&](const QVLoginScene::FirstBattle& b) { battle = b; };
  Type("Camera/LoginPanel/AccountInput", "ash");
  Type("Camera/LoginPanel/PasswordInput", "pikapika");
  Tap("Camera/LoginPanel/ConfirmBtn");
  ASSERT_TRUE(FramesUntil([&] { return Active("Camera/ButtonPanel"); }));
  EXPECT_FALSE(Active("Camera/LoginPanel"));
  EXPECT_FALSE(QVLoginWindow::serverName.empty());
  EXPECT_EQ(QVUserAccount::SharedInstance()->GetAccountId(), "ash");

  Tap("Camera/ButtonPanel/StartBtn");
  ASSERT_TRUE(FramesUntil([&] { return Active("Camera/PlayerCreatorPanel/Root/MakePlayButton"); }));
  EXPECT_TRUE(QVLoginWindow::m_createPlayer);
  Type("Camera/PlayerCreatorPanel/Root/PlayerNameSet/NameInput", "Red");
  Tap("Camera/PlayerCreatorPanel/Root/GirlBtn");
  Tap("Camera/PlayerCreatorPanel/Root/MakePlayButton");
  ASSERT_TRUE(FramesUntil([&] { return Active("Camera/PlayerCreatorPanel/Root/ConfirmButton"); }));
  EXPECT_EQ(dev.Account("ash")->gender, 0);
  Tap("Camera/PlayerCreatorPanel/Root/Pet3");  // slot 1
  Tap("Camera/PlayerCreatorPanel/Root/ConfirmButton");
  ASSERT_TRUE(FramesUntil([&] { return battle.has_value(); }));
  EXPECT_EQ(battle->instanceId, QVLoginScene::kFirstBattleInstanceId);
  EXPECT_EQ(dev.Account("ash")->starters, std::vector<int32_t>{120001});
  EXPECT_FALSE(QVLoginWindow::m_createPlayer);
}

TEST_F(LoginSceneTest, NamesAreMeasuredInWideAndNarrowUnits) {
  EXPECT_EQ(QVLoginScene::NameWidth("abcdefghijklmnop"), 16);
  EXPECT_EQ(QVLoginScene::NameWidth("\xe5\xa4\xa7\xe5\xa4\xa7"), 4);
}

}  // namespace
