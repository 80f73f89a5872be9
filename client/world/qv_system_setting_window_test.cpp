// The settings window driven through the touch driver; its requests go to a
// loopback game server, the replies are raised as the network would.

#include "client/world/qv_system_setting_window.h"

#include <algorithm>
#include <tuple>

#include "client/core/qv_app_state.h"
#include "client/core/qv_sound_mgr.h"
#include "client/core/qv_stored_settings.h"
#include "client/net/http_mgr.h"
#include "client/protocol/codec.h"
#include "client/ui/qv_popup_window.h"
#include "client/ui/qv_query_window.h"
#include "client/ui/ui_test_support.h"
#include "client/world/qv_scene_data_mgr.h"
#include "platform/settings/settings_store.h"
#include "platform/uikit/inspect.h"
#include "platform/uikit/markup.h"
#include "testkit/fake_providers.h"
#include "testkit/loopback_http_server.h"

namespace {

using Rsp = QVSystemSettingWindow::RspMsgCntx;
using QVNetworkProtocol::HttpMgr;
using QVNetworkProtocol::ProtocolId;

// Fixture for driving the settings window by touch. A test presses widgets, reads what left the
// client through Sent, and raises the answers itself through Reply, so it picks the result code
// and body the window sees. The app state and the settings store are shared by the whole process,
// which is why both are put into a known state before each test body.
class SettingWindowTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    // Emptied here as well as in TearDown, so a value stored by an earlier test cannot pass for
    // one the window wrote.
    engine::SettingsStore::Shared().DeleteAll();
    QVAppState::ResetAppStateForTests();
    QVAppState::m_musicVolumeSize = 0.6f;
    QVAppState::m_soundVolumeSize = 0.7f;
    QVAppState::m_frameRankNum = 30;
    Texts({{"AMOUNT_EX_2", "{0} players"}, {"PLESSE_INPUT_BUG", "type a bug"}, {"SUBMIT_BUG_SUCCESS", "thanks"}});
    QVSceneDataMgr::playerDisplayCount = 10;
    QVNetworkProtocol::QVProtocol::Reset();
    // The server has to be up before its address is handed to HttpMgr, and the address set before
    // the component that sends to it is created.
    ASSERT_TRUE(server.Start());
    HttpMgr::SetCmdUrl(server.Url("/game"));
    engine::GameObject::Create("HttpMgr")->AddComponent<HttpMgr>();
    sound = QVSoundMgr::CreateSoundObject();
    engine::Engine::RunFrame();
  }
  void TearDown() override {
    // The engine goes first: once its workers have stopped, no request is still running while the
    // protocol state, the player count and the store are cleared below.
    engine::Engine::Reset();  // stops the workers
    QVNetworkProtocol::QVProtocol::Reset();
    QVSceneDataMgr::playerDisplayCount = 0;
    engine::SettingsStore::Shared().DeleteAll();
    UiTest::TearDown();
  }

  // Returns the window with its settings panel already opened by a press. A test that needs other
  // app state sets it before this call.
  QVSystemSettingWindow* OpenSettings() {
    QVSystemSettingWindow* w = QVSystemSettingWindow::Create();
    EXPECT_TRUE(w);
    engine::Engine::RunFrame();
    uikit::Press(w->m_settingBtn.Get());
    return w;
  }
  // Broadcasts the message directly and does not go through the server, so the listeners have run
  // by the time it returns. In these tests code 0 is success, and a refusal carries an encoded
  // ErrSC whose msg ends up in the popup.
  static void Reply(ProtocolId id, uint8_t code, std::optional<std::string> body = std::nullopt) {
    Rsp rsp;
    rsp.msgType = id;
    rsp.code = code;
    rsp.cmd = std::move(body);
    events::Messenger::Broadcast<Rsp>(QVMacro::CST_NETWORK_CMD, rsp);
  }
  // Gives an empty string when no popup or label exists, so a missing popup shows as a failed
  // comparison and not as a crash.
  static std::string Popup() {
    return QVPopupWindow::m_self && QVPopupWindow::m_self->m_contentLabel ? QVPopupWindow::m_self->m_contentLabel->text()
                                                                          : "";
  }
  static int Stored(const char* key) { return engine::SettingsStore::Shared().GetInt(key); }

  // The requests the server got, once `count` of them are in.
  std::vector<testkit::ReceivedRequest> Sent(size_t count) {
    // Requests arrive on their own time, hence the wait. The result holds all requests since the
    // server started, not just the new ones, so callers count from the beginning: Sent(1), then
    // Sent(3) after two more.
    EXPECT_TRUE(server.WaitForRequests(count));
    return server.Requests();
  }
  // The ids of the requests from `from` on, in id order (two requests of one
  // press may arrive in either order).
  std::vector<int32_t> IdsFrom(const std::vector<testkit::ReceivedRequest>& all, size_t from) {
    std::vector<int32_t> ids;
    for (size_t i = from; i < all.size(); ++i) ids.push_back(all[i].id);
    // Arrivals of 6001 then 2013, or 2013 then 6001, both come out as {2013, 6001}.
    std::sort(ids.begin(), ids.end());
    return ids;
  }

  testkit::LoopbackHttpServer server;
  testkit::FakeWindowServices windows;  // counts the requests that wait for their answer
  QVSoundMgr* sound = nullptr;
};

// The switches are stored inverted: 0 belongs to a toggle that is on, 1 to one that is off. A
// press has to change the widget, the app state field and the stored key together.
TEST_F(SettingWindowTest, SwitchTogglesFlipTheStoredSettingsAndTheSound) {
  QVSystemSettingWindow* w = OpenSettings();
  ASSERT_TRUE(w->m_settingPannel->activeSelf());
  struct Case {
    uikit::UIToggle* toggle;
    int* field;
    const char* key;
  };
  for (Case c : {Case{w->m_musicBtn.Get(), &QVAppState::m_musicSwitch, QVSettingKeys::kMusicOpenOrClose},
                 Case{w->m_soundBtn.Get(), &QVAppState::m_soundSwitch, QVSettingKeys::kSoundOpenOrClose},
                 Case{w->m_activityPushBtn.Get(), &QVAppState::m_actPushNum, QVSettingKeys::kActivityPush},
                 Case{w->m_routinePushBtn.Get(), &QVAppState::m_nolPushNum, QVSettingKeys::kRoutinePush}}) {
    SCOPED_TRACE(c.key);
    ASSERT_TRUE(c.toggle);
    EXPECT_TRUE(c.toggle->value());
    // Press returns the object that took the touch, so this also shows that no other widget covers
    // the toggle.
    EXPECT_EQ(uikit::Press(c.toggle->gameObject()), c.toggle->gameObject());
    EXPECT_FALSE(c.toggle->value());
    EXPECT_EQ(*c.field, 1);
    EXPECT_EQ(Stored(c.key), 1);
  }
  EXPECT_TRUE(sound->m_bgAudioSource->mute);
  // The one sound switch mutes both the effect source and the interface source; the music switch
  // has the background source to itself.
  EXPECT_TRUE(sound->m_seAudioSource->mute && sound->m_uiAudioSource->mute);

  // A second press must bring back 0 and the sound, which tells a real flip from code that only
  // ever writes 1.
  uikit::Press(w->m_musicBtn->gameObject());
  EXPECT_TRUE(w->m_musicBtn->value());
  EXPECT_EQ(QVAppState::m_musicSwitch, 0);
  EXPECT_EQ(Stored(QVSettingKeys::kMusicOpenOrClose), 0);
  EXPECT_FALSE(sound->m_bgAudioSource->mute);
  EXPECT_EQ(server.RequestCount(), 0u);  // nothing goes to the server before closing

  uikit::Press(w->m_haemalSwtichBtn->gameObject());
  EXPECT_FALSE(QVAppState::IsShowtripleAttack());
  // The same inversion: a stored 1 means the triple attack is not shown.
  EXPECT_EQ(Stored(QVSettingKeys::kTripleAttackShow), 1);
}

TEST_F(SettingWindowTest, FrameRateTogglesSetAndStoreTheRate) {
  QVSystemSettingWindow* w = OpenSettings();
  // SetUp left the rate at 30, which is the low toggle's rate; the high one stands for 50.
  EXPECT_TRUE(w->m_lowFrames->value());
  uikit::Press(w->m_highFrames->gameObject());
  EXPECT_EQ(engine::Application::targetFrameRate(), 50);
  EXPECT_EQ(Stored(QVSettingKeys::kFramesRank), 50);
  EXPECT_TRUE(w->m_highFrames->value());
  EXPECT_FALSE(w->m_lowFrames->value());

  // An odd stored rate: no toggle marked, nothing stored.
  engine::SettingsStore::Shared().DeleteAll();
  QVAppState::m_frameRankNum = 25;
  // The panel is created directly here and takes its marks from m_frameRankNum, where 25 matches
  // none of the three toggles.
  QVSystemSettingWindow* w2 = QVSystemSettingWindow::CreateSettingPanel();
  ASSERT_TRUE(w2);
  EXPECT_FALSE(w2->m_lowFrames->value() || w2->m_middleFrames->value() || w2->m_highFrames->value());
  // The store was emptied just before, so the key could exist only if opening the panel had
  // written a rate.
  EXPECT_FALSE(engine::SettingsStore::Shared().HasKey(QVSettingKeys::kFramesRank));
}

TEST_F(SettingWindowTest, SlidersStoreVolumesAndTheShownPlayerCount) {
  QVSystemSettingWindow* w = OpenSettings();
  EXPECT_FLOAT_EQ(w->m_musicRegulation->value(), 0.6f);

  // Dragged all the way left: 0 becomes 0.01.
  engine::GameObject* music = w->m_musicRegulation->gameObject();
  const auto at = uikit::TouchDriver::ScreenPointOf(music);
  // The drag ends 400 to the left of the slider's point, meant to run past its end. The floor of
  // 0.01 must then reach the widget, the app state, the store and the audio source alike.
  uikit::TouchDriver::Drag(at, {at.x - 400, at.y});
  EXPECT_FLOAT_EQ(w->m_musicRegulation->value(), 0.01f);
  EXPECT_FLOAT_EQ(QVAppState::m_musicVolumeSize, 0.01f);
  EXPECT_FLOAT_EQ(engine::SettingsStore::Shared().GetFloat(QVSettingKeys::kMusicSize), 0.01f);
  EXPECT_FLOAT_EQ(sound->m_bgAudioSource->volume(), 0.01f);

  // Setting the value in code still has to reach the audio source, as a drag does.
  w->m_soundRegulation->set_value(0.2f);
  EXPECT_FLOAT_EQ(sound->m_seAudioSource->volume(), 0.2f);
  // The sound slider drives the effect source only; the interface source keeps full volume,
  // although the sound switch mutes both.
  EXPECT_FLOAT_EQ(sound->m_uiAudioSource->volume(), 1.0f);

  struct Case {
    float slider;
    int count, stored;
  };
  // The slider's 0 to 1 covers 0 to 30 players and the fraction is cut, not rounded: 0.999 * 30 =
  // 29.97 gives 29. Zero is a special case: the live count is 0, but -1 is stored.
  for (Case c : {Case{1.0f, 30, 30}, Case{0.999f, 29, 29}, Case{0.0f, 0, -1}}) {
    w->m_playerAmountSlider->set_value(c.slider);
    EXPECT_EQ(QVSceneDataMgr::playerDisplayCount, c.count);
    EXPECT_EQ(Stored(QVSettingKeys::kShowPlayerAmount), c.stored);
    EXPECT_EQ(w->m_playerAmountLabel->text(), std::to_string(c.count) + " players");
  }
}

// Closing takes two steps: the press sends the push switches as 6001, and the window goes away
// only when the answer is code 0. A refusal keeps it open, so the player can press close again.
TEST_F(SettingWindowTest, CloseReportsAndWaitsForTheServer) {
  QVSystemSettingWindow* w = OpenSettings();
  uikit::Press(w->m_activityPushBtn->gameObject());
  // The handle turns false once the object is destroyed, so it can be tested after the close, when
  // w may no longer be used.
  engine::Handle<engine::GameObject> root(w->gameObject());

  uikit::Press(w->m_closeBtn.Get());
  std::vector<testkit::ReceivedRequest> sent = Sent(1);
  // One more frame before counting again, so that a second request from the same press would have
  // a chance to show up.
  engine::Engine::RunFrame();
  ASSERT_EQ(server.RequestCount(), 1u);  // the count did not change: no 2013
  EXPECT_EQ(sent[0].id, 6001);
  EXPECT_EQ(windows.requestWaits.size(), 1u);
  protocol::SettingCS req;
  ASSERT_TRUE(protocol::Decode(sent[0].body, req));
  // The activity switch was pressed once, so it goes out as 1 (off); the untouched routine switch
  // stays 0 (on).
  EXPECT_EQ(req.actPush, 1);
  EXPECT_EQ(req.nolPush, 0);

  protocol::ErrSC err;
  err.msg = "try later";
  Reply(ProtocolId::E_SETTING_PUSH_MSG_6001, 3, protocol::Encode(err));
  engine::Engine::RunFrame();
  EXPECT_TRUE(root);
  EXPECT_EQ(Popup(), "try later");

  // Half of 30 is 15, which differs from the 10 set in SetUp, so this close reports the count as
  // 2013 besides repeating 6001.
  w->m_playerAmountSlider->set_value(0.5f);
  uikit::Press(w->m_closeBtn.Get());
  sent = Sent(3);
  ASSERT_EQ(sent.size(), 3u);
  // Counting starts at index 1 to skip the 6001 of the first, refused close.
  EXPECT_EQ(IdsFrom(sent, 1), (std::vector<int32_t>{2013, 6001}));
  EXPECT_EQ(windows.requestWaits.size(), 2u);  // the shown-player count does not wait

  Reply(ProtocolId::E_SETTING_PUSH_MSG_6001, 0);
  // The window is checked after a frame, which gives its destruction time to take effect.
  engine::Engine::RunFrame();
  EXPECT_FALSE(root);
  EXPECT_EQ(QVSystemSettingWindow::GetInstance(), nullptr);
}

// Empty input is stopped in the client with a hint and never reaches the server; other text is
// sent unchanged. Success clears the input but leaves the panel open.
TEST_F(SettingWindowTest, BugReportPanelSendsTheTextAndClearsItOnSuccess) {
  QVSystemSettingWindow* w = OpenSettings();
  uikit::Press(w->m_otherBtn.Get());
  uikit::Press(w->m_bugFeedbackBtn.Get());
  ASSERT_TRUE(w->m_bugFeedPannel->activeInHierarchy());

  uikit::Press(w->m_submitBtn.Get());
  EXPECT_EQ(server.RequestCount(), 0u);
  EXPECT_EQ(Popup(), "type a bug");

  w->m_bugFeedbackInput->Insert("   ");  // spaces only are sent as they are
  uikit::Press(w->m_submitBtn.Get());
  std::vector<testkit::ReceivedRequest> sent = Sent(1);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].id, 6201);
  protocol::SendBugMsgCS req;
  ASSERT_TRUE(protocol::Decode(sent[0].body, req));
  EXPECT_EQ(req.bugStr, "   ");

  Reply(ProtocolId::E_SUBNIT_BUG_MSG_6201, 0);
  // No frame is needed before these checks, because Reply runs the window's handler before it
  // returns.
  EXPECT_EQ(w->m_bugFeedbackInput->value(), "");
  EXPECT_EQ(Popup(), "thanks");
  EXPECT_TRUE(w->m_bugFeedPannel->activeInHierarchy());
}

TEST_F(SettingWindowTest, TheServiceTextShowsAsTheAccountServerWroteIt) {
  // The bracket codes are there so the check covers how they come through to the query window, not
  // just plain words.
  const std::string text = "[ff0000]Lanternwick[-] desk: 9 to 18";
  QVAppState::m_serviceContent = text;
  QVSystemSettingWindow* w = OpenSettings();
  uikit::Press(w->m_otherBtn.Get());
  ASSERT_EQ(uikit::Press(w->m_serviceBtn.Get()), w->m_serviceBtn.Get());
  ASSERT_NE(QVQueryWindow::m_self, nullptr);
  engine::Engine::RunFor(0.5);
  EXPECT_TRUE(uikit::ShowsText(QVQueryWindow::m_self->gameObject(), text))
      << QVQueryWindow::m_self->m_content->text();
}

// A battle opening gives no shortcut past the server: the window sends the same 6001 as the close
// button and stays until it is answered. The shown-player count is untouched, so one request is
// expected.
TEST_F(SettingWindowTest, ABattleSceneOpeningClosesThroughTheSameReport) {
  QVSystemSettingWindow* w = OpenSettings();
  engine::Handle<engine::GameObject> root(w->gameObject());
  events::Messenger::Broadcast<>(QVMacro::CST_BATTLE_OPEN_SCENE);
  std::vector<testkit::ReceivedRequest> sent = Sent(1);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].id, 6001);
  engine::Engine::RunFrame();
  EXPECT_TRUE(root);  // until the server answers
  Reply(ProtocolId::E_SETTING_PUSH_MSG_6001, 0);
  engine::Engine::RunFrame();
  EXPECT_FALSE(root);
}

TEST_F(SettingWindowTest, ReviewModeShowsTheReviewPortraitAndHidesFourButtons) {
  // Declared before the mode is switched on and the window opened, and in scope until the mode is
  // switched off again.
  testkit::FakePlatformView review;
  review.resNeedSwitch = true;
  QVAppState::SetForApCheck(true);
  QVSystemSettingWindow* w = OpenSettings();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->m_accountPortrait->spriteName(), "23");
  for (engine::GameObject* hidden : {w->m_modifyPortraitBtn.Get(), w->m_jumpGameUrlBtn.Get(), w->m_serviceBtn.Get(),
                                     w->m_exchangeCDkeyBtn.Get()}) {
    ASSERT_NE(hidden, nullptr);
    // A button counts as hidden if it or its direct parent is inactive, since some may be hidden
    // through the object that holds them.
    EXPECT_FALSE(hidden->activeSelf() && hidden->parent()->activeSelf()) << hidden->name();
  }
  QVAppState::SetForApCheck(false);
}

// Walks the block list from loading through a refused and a granted unblock to closing. The list
// button is pressed straight after creation, so OpenSettings is not used.
TEST_F(SettingWindowTest, BlacklistRowsUnblockOneAtATime) {
  Texts({{"LEVEL", "Lv.{0}"}, {"NO_REMOVE_BLACKLIST", "nobody blocked"}});
  QVSystemSettingWindow* w = QVSystemSettingWindow::Create();
  ASSERT_TRUE(w);
  engine::Engine::RunFrame();
  uikit::Press(w->m_blackListBtn.Get());
  ASSERT_TRUE(w->m_blackListPannel->activeInHierarchy());
  std::vector<testkit::ReceivedRequest> sent = Sent(1);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].id, 5005);
  EXPECT_EQ(windows.requestWaits.size(), 1u);

  protocol::GetBlacklistListSC list;
  // The first name carries a colour code, to show below that a name chosen by another player is
  // escaped before it reaches the label.
  for (auto [id, name, lv] : {std::tuple{71, "[ff0000]Orrin", 12}, std::tuple{72, "Pell", 30}}) {
    protocol::PlayerInfo p;
    p.id = id;
    p.name = name;
    p.lv = lv;
    p.iconUrl = "7";
    list.list.push_back(p);
  }
  Reply(ProtocolId::E_BLACK_LIST_MSG_5005, 0, protocol::Encode(list));
  engine::Engine::RunFrame();
  ASSERT_EQ(w->m_blackList.size(), 2u);
  auto* first = w->m_blackList[0]->GetComponent<QVBlackListItem>();
  auto* second = w->m_blackList[1]->GetComponent<QVBlackListItem>();
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->m_blackListName->text(), uikit::EscapeMarkup("[ff0000]Orrin"));  // another player's name
  EXPECT_EQ(second->m_blackListLevel->text(), "Lv.30");
  // Row indexes start at 0, so the second row holds 1.
  EXPECT_EQ(second->m_indexNum, 1);

  // The second row's unblock: a refusal keeps it, a success takes it out.
  uikit::Press(second->m_removeBtn.Get());
  sent = Sent(2);
  ASSERT_EQ(sent.size(), 2u);
  protocol::SetBlacklistCS req;
  ASSERT_TRUE(protocol::Decode(sent[1].body, req));
  EXPECT_EQ(sent[1].id, 5003);
  EXPECT_EQ(req.playerId, 72);
  // 5003 serves both directions; enable 0 asks for the unblock, here of player 72 from the second
  // row.
  EXPECT_EQ(req.enable, 0);
  protocol::ErrSC err;
  err.msg = "not now";
  Reply(ProtocolId::E_SEND_BLACKLIST_MSG_5003, 2, protocol::Encode(err));
  EXPECT_EQ(Popup(), "not now");
  EXPECT_EQ(w->m_blackList.size(), 2u);
  // This success has no body to name a player, so the row must come from the unblock the window
  // remembers. The refusal before it did not drop that memory: no second press is made.
  Reply(ProtocolId::E_SEND_BLACKLIST_MSG_5003, 0);
  engine::Engine::RunFrame();
  ASSERT_EQ(w->m_blackList.size(), 1u);
  // The remaining row is the same component as before, so removal takes out one row and does not
  // rebuild the list.
  EXPECT_EQ(w->m_blackList[0]->GetComponent<QVBlackListItem>(), first);
  EXPECT_EQ(w->m_blackListNode->gameObject()->childCount(), 1u);
  // A stray 5003 (the chat's block) with no unblock pending removes nothing.
  Reply(ProtocolId::E_SEND_BLACKLIST_MSG_5003, 0);
  EXPECT_EQ(w->m_blackList.size(), 1u);

  // Closing empties the panel; an empty list says so.
  uikit::Press(w->m_blackCoverBackground.Get());
  engine::Engine::RunFrame();
  EXPECT_TRUE(w->m_blackList.empty());
  EXPECT_FALSE(w->m_blackListPannel->activeSelf());
  uikit::Press(w->m_blackListBtn.Get());
  // The empty list is raised at once, without waiting for the request of this second opening to
  // arrive.
  Reply(ProtocolId::E_BLACK_LIST_MSG_5005, 0, protocol::Encode(protocol::GetBlacklistListSC{}));
  EXPECT_EQ(Popup(), "nobody blocked");
  EXPECT_TRUE(w->m_blackList.empty());
}

}  // namespace
