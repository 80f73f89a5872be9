// The take-out window against the dev server on loopback: the confirm button
// through the touch driver, the server's frames through the client's own
// framing and reply routes, completions on the virtual clock.

#include "client/creatures/screens/qv_down_formation_window.h"

#include <gtest/gtest.h>

#include "client/core/qv_macro.h"
#include "client/core/qv_reply_routes.h"
#include "client/creatures/creatures_test_support.h"
#include "client/net/http_mgr.h"
#include "client/net/qv_protocol.h"
#include "client/protocol/codec.h"
#include "client/ui/qv_ui_data_mgr.h"
#include "platform/engine/application.h"
#include "platform/engine/engine.h"
#include "platform/engine/resources.h"
#include "platform/uikit/uikit.h"
#include "testkit/dev_client_session.h"
#include "testkit/fake_providers.h"
#include "testkit/poll.h"

namespace {

using QVNetworkProtocol::HttpMgr;
using QVNetworkProtocol::QVProtocol;

constexpr const char* kAccount = "quenra";
constexpr int64_t kPet = 70001;
constexpr int64_t kOther = 70002;

class TakeOut : public CreaturesTest {
 protected:
  void SetUp() override {
    CreaturesTest::SetUp();
    QVReplyRoutes::Reset();
    QVProtocol::Reset();
    engine::Application::set_streamingAssetsPath(QV_UI_DATA_DIR);
    engine::Resources::UnloadUnusedAssets();
    uikit::TouchDriver::Reset();
    auto& t = UseTable();
    AddSpecies(t, 1001).m_name = "Emberkit";
    QVCharacterDataMgr::Install();
    QVCharacterDataMgr::SharedInstance()->GetTrainingCards().clear();
    guild_.guild.guardianId = 0;
    events::Messenger::AddListener<QVProtocol::RspMsgCntx>(
        QVMacro::CST_NETWORK_CMD_GLOBAL, this, [](const QVProtocol::RspMsgCntx& rsp) {
          if (rsp.code == 0)
            QVReplyRoutes::Run(static_cast<int32_t>(rsp.msgType),
                               {static_cast<int32_t>(rsp.msgType), rsp.code, rsp.cmd});
        });
    events::Messenger::AddListener<QVProtocol::RspMsgCntx>(
        QVMacro::CST_NETWORK_CMD, this + 1,
        [this](const QVProtocol::RspMsgCntx& rsp) { seen_.push_back(static_cast<int32_t>(rsp.msgType)); });
    events::Messenger::AddListener<protocol::Card>(QVMacro::DOWN_FORMATION_TEAM, this + 2,
                                                   [this](const protocol::Card& c) { freed_.push_back(c.id); });

    dev_.EditAccount(kAccount, [](testkit::DevAccount& acc) {
      acc.game.creatures = {MakeCard(kPet, 1001, 5), MakeCard(kOther, 1001, 3)};
      acc.game.training = {kPet};
      acc.game.guardianId = kPet;
    });
    ASSERT_TRUE(dev_.Start());
    ASSERT_TRUE(testkit::DevClientLogIn(dev_, kAccount, "not-a-real-pw-2"));
    HttpMgr::HttpCmdRequest(1005, 0);
    ASSERT_TRUE(Replied(1005));
    // The creature is in the PvE team by the server's default, in training and guarding the guild.
    ASSERT_TRUE(Teams().IsInPveFormation(kPet));
    QVCharacterDataMgr::SharedInstance()->GetTrainingCards().push_back(*Mgr().GetPbCard(kPet));
    guild_.guild.guardianId = kPet;
  }
  void TearDown() override {
    QVReplyRoutes::Reset();
    QVProtocol::Reset();
    QVCharacterDataMgr::SharedInstance()->GetTrainingCards().clear();
    guild_.guild.guardianId = 0;
    CreaturesTest::TearDown();
  }

  bool Replied(int32_t id) { return RepliedSince(seen_.size(), id); }
  // From a place in `seen_` taken before the request went out.
  bool RepliedSince(size_t from, int32_t id) { return testkit::RepliedSince(seen_, from, id); }
  QVDownFormationWindow* Open(int64_t serialId) {
    QVDownFormationWindow* w = QVDownFormationWindow::Create(Mgr().GetPbCard(serialId));
    engine::Engine::RunFrame();
    return w;
  }
  static void Tap(const engine::Handle<engine::GameObject>& button) { uikit::TouchDriver::Press(button.Get()); }
  static bool Alive(engine::Handle<engine::GameObject> go) { return static_cast<bool>(go); }

  testkit::DevServer dev_;
  std::vector<int32_t> seen_;
  std::vector<int64_t> freed_;
  testkit::FakeWindowServices windows_;
  testkit::FakeGuildView guild_;
  std::vector<std::string>& messages_ = windows_.popups;
};

TEST_F(TakeOut, ACreatureEverywhereIsFreedFromTeamTrainingAndGuild) {
  QVDownFormationWindow* w = Open(kPet);
  ASSERT_NE(w, nullptr);
  engine::Handle<engine::GameObject> root = w->gameObject();
  ASSERT_TRUE(w->m_downSlot);
  EXPECT_EQ(w->m_downSlot->GetItemSerId(), kPet);

  Tap(w->m_confirmBtn);
  ASSERT_TRUE(Replied(1503));
  EXPECT_EQ(std::vector<int32_t>(seen_.end() - 3, seen_.end()), (std::vector<int32_t>{1501, 1401, 1503}));
  EXPECT_TRUE(messages_.empty());  // the completions wait 0.1 s
  engine::Engine::RunFor(0.2);

  EXPECT_EQ(messages_, (std::vector<std::string>{"DOWN_FORMATION_SUCC", "DOWN_TRAINING", "DOWN_UNION"}));
  EXPECT_EQ(freed_, (std::vector<int64_t>{kPet, kPet, kPet}));
  EXPECT_EQ(guild_.guild.guardianId, 0);
  EXPECT_TRUE(QVCharacterDataMgr::SharedInstance()->GetTrainingCards().empty());
  EXPECT_FALSE(Teams().IsInPveFormation(kPet));
  EXPECT_FALSE(Alive(root));
  const testkit::DevGameState server = dev_.Account(kAccount)->game;
  EXPECT_TRUE(server.training.empty());
  EXPECT_EQ(server.guardianId, 0);
}

TEST_F(TakeOut, TheCreatureListArrivingAfterTheReplyStillFreesIt) {
  QVDownFormationWindow* w = Open(kPet);
  ASSERT_NE(w, nullptr);
  dev_.ReorderNext(1503);
  Tap(w->m_confirmBtn);
  ASSERT_TRUE(Replied(1501));
  EXPECT_EQ(std::vector<int32_t>(seen_.end() - 3, seen_.end()), (std::vector<int32_t>{1503, 1401, 1501}));
  engine::Engine::RunFor(0.2);
  // The completions in the order their replies came.
  EXPECT_EQ(messages_, (std::vector<std::string>{"DOWN_UNION", "DOWN_TRAINING", "DOWN_FORMATION_SUCC"}));
  EXPECT_EQ(freed_, (std::vector<int64_t>{kPet, kPet, kPet}));
  EXPECT_FALSE(Teams().IsInPveFormation(kPet));
}

TEST_F(TakeOut, ClosingFirstBroadcastsNothing) {
  QVDownFormationWindow* w = Open(kPet);
  ASSERT_NE(w, nullptr);
  engine::Handle<engine::GameObject> root = w->gameObject();
  Tap(w->m_confirmBtn);
  // The waiting lock covers the buttons while the request is out: the window
  // goes by the close handler itself (a back key, a scene change).
  w->OnClose();
  ASSERT_TRUE(Replied(1503));
  engine::Engine::RunFor(0.2);
  EXPECT_FALSE(Alive(root));
  EXPECT_TRUE(freed_.empty());
  EXPECT_TRUE(messages_.empty());
  EXPECT_EQ(guild_.guild.guardianId, kPet);  // no window left to clear it
}

TEST_F(TakeOut, OtherScreensFramesAndARefusalFreeNothing) {
  QVDownFormationWindow* w = Open(kOther);
  ASSERT_NE(w, nullptr);
  engine::Handle<engine::GameObject> root = w->gameObject();

  // A creature list pushed while the window waits for nothing of its own.
  protocol::GetCardsSC push;
  push.cards = {*Mgr().GetPbCard(kOther)};
  dev_.Push(kAccount, testkit::ScriptFrame::Ok(1401, protocol::Encode(push)));
  HttpMgr::HttpCmdRequest(1000, 0);
  ASSERT_TRUE(Replied(1401));
  engine::Engine::RunFor(0.2);
  EXPECT_TRUE(freed_.empty());
  EXPECT_TRUE(Alive(root));

  // A refused take-out shows the server's text, stays open and takes no later frame.
  dev_.RefuseNext(1503, "Not right now.");
  Tap(w->m_confirmBtn);
  ASSERT_TRUE(Replied(1503));
  EXPECT_EQ(messages_, std::vector<std::string>{"Not right now."});
  HttpMgr::HttpCmdRequest(1005, 0);  // the login data again: 1401 and 1501 for another screen
  ASSERT_TRUE(Replied(1005));
  engine::Engine::RunFor(0.2);
  EXPECT_TRUE(freed_.empty());
  EXPECT_TRUE(Alive(root));

  // The second try goes through; the creature stood nowhere but the reply still completes.
  Tap(w->m_confirmBtn);
  ASSERT_TRUE(Replied(1503));
  engine::Engine::RunFor(0.2);
  EXPECT_EQ(freed_, std::vector<int64_t>{kOther});
  EXPECT_FALSE(Alive(root));
}

}  // namespace
