// A portrait entry of the settings window, pressed through the touch driver,
// sends its request to a loopback game server once the player agrees.

#include "client/net/http_mgr.h"
#include "client/protocol/codec.h"
#include "client/ui/qv_query_window.h"
#include "client/world/qv_system_setting_window.h"
#include "client/ui/ui_test_support.h"
#include "testkit/loopback_http_server.h"

namespace {

using QVNetworkProtocol::HttpMgr;

// Each test gets its own loopback server, HttpMgr and settings window. The tests build a portrait
// entry, press it and its question's buttons, and judge the outcome by the requests the server
// received.
class ModifyPortraitTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    Texts({{"MODIFY_PORTRAIT", "Portrait"}, {"ASK_MODIFY_PORTRAIT", "Take this portrait?"}, {"YES", "Yes"},
           {"NO", "No"}});
    QVNetworkProtocol::QVProtocol::Reset();
    ASSERT_TRUE(server.Start());
    // The server is started before its address is taken, and the address is set before the HttpMgr
    // component exists, so the component has the loopback address from its first frame.
    HttpMgr::SetCmdUrl(server.Url("/game"));
    engine::GameObject::Create("HttpMgr")->AddComponent<HttpMgr>();
    settings = QVSystemSettingWindow::Create();
    ASSERT_NE(settings, nullptr);
    engine::Engine::RunFrame();
  }
  void TearDown() override {
    engine::Engine::Reset();  // stops the workers
    QVNetworkProtocol::QVProtocol::Reset();
    UiTest::TearDown();
  }
  // A portrait entry as the settings window's list holds it.
  QVModifyPortrait* Entry(int number) {
    // The object name, the atlas sprite name and m_portraitNum all come from one number: Entry(12)
    // offers a sprite "12" of 64 by 72 pixels.
    engine::GameObject* go = engine::GameObject::Create(std::to_string(number));
    go->AddComponent<uikit::UIWidget>()->depth = 50;
    go->AddComponent<uikit::BoxCollider>();
    auto* atlas = engine::GameObject::Create("PortraitAtlas")->AddComponent<uikit::UIAtlas>();
    atlas->spriteList.push_back({std::to_string(number), 0, 0, 64, 72});
    auto* sprite = engine::GameObject::Create("Portrait", go)->AddComponent<uikit::UISprite>();
    sprite->set_atlas(atlas);
    auto* entry = go->AddComponent<QVModifyPortrait>();
    entry->m_portraitNum = number;
    entry->m_portrait = sprite;
    return entry;
  }
  static QVQueryWindow* Q() { return QVQueryWindow::m_self; }

  testkit::LoopbackHttpServer server;
  QVSystemSettingWindow* settings = nullptr;
};

TEST_F(ModifyPortraitTest, AYesSendsThePortraitNumberAndANoSendsNothing) {
  QVModifyPortrait* entry = Entry(12);
  engine::Engine::RunFrame();
  // Entry sets neither the sprite name nor its size, so these values show that the component
  // filled them in from its number.
  EXPECT_EQ(entry->m_portrait->spriteName(), "12");
  EXPECT_EQ(entry->m_portrait->width, 64);  // pixel-perfect
  EXPECT_EQ(entry->m_portrait->height, 72);

  EXPECT_EQ(uikit::Press(entry->gameObject()), entry->gameObject());
  EXPECT_EQ(settings->m_portraitName, "12");
  ASSERT_NE(Q(), nullptr);
  EXPECT_EQ(Q()->m_title->text(), "Portrait");
  EXPECT_EQ(Q()->m_content->text(), "Take this portrait?");
  engine::Engine::RunFor(0.5);
  uikit::Press(Q()->m_twoBtnLeftGo.Get());  // no
  // A count of zero means something only after time has passed in which a request could have
  // arrived.
  engine::Engine::RunFor(0.5);
  EXPECT_EQ(server.RequestCount(), 0u);

  // Cleared so that the "12" checked below has to come from the second press.
  settings->m_portraitName.clear();
  uikit::Press(entry->gameObject());
  engine::Engine::RunFor(0.5);
  uikit::Press(Q()->m_twoBtnRightGo.Get());  // yes
  EXPECT_EQ(settings->m_portraitName, "12");
  ASSERT_TRUE(server.WaitForRequests(1));
  const testkit::ReceivedRequest r = server.Requests().at(0);
  EXPECT_EQ(r.id, 6003);
  protocol::ResetIconCS sent;
  ASSERT_TRUE(protocol::Decode(r.body, sent));
  EXPECT_EQ(sent.iconUrl, "12");
}

TEST_F(ModifyPortraitTest, AnEntryGoneBeforeTheAnswerSendsNothing) {
  QVModifyPortrait* entry = Entry(3);
  engine::Engine::RunFrame();
  uikit::Press(entry->gameObject());
  // The entry is destroyed while its question is still open, so the later yes has no entry left to
  // act for.
  engine::DestroyImmediate(entry->gameObject());
  engine::Engine::RunFor(0.5);
  uikit::Press(Q()->m_twoBtnRightGo.Get());
  engine::Engine::RunFor(0.5);
  EXPECT_EQ(server.RequestCount(), 0u);
}

}  // namespace
