// The ring room and the friend room against the dev server: readiness,
// the count-downs on real time, leaving, and a room battle from both ready
// players to the launch with the room flag set, which counts for neither
// player's ranked standing.

#include <gmock/gmock.h>

#include "client/battle/state/qv_battle_data_mgr.h"
#include "client/core/qv_macro.h"
#include "client/startup/pvp_window_test_support.h"
#include "client/pvp/realtime/qv_private_pvp_window.h"
#include "client/pvp/realtime/qv_ring_pvp_window.h"
#include "client/protocol/codec.h"
#include "client/ui/qv_window_id.h"
#include "platform/uikit/markup.h"
#include "platform/uikit/touch.h"
#include "platform/uikit/ui_widget.h"
#include "testkit/dev_friends.h"
#include "testkit/dev_pvp.h"

namespace pvp_test {
namespace {

constexpr int32_t kRing = 41;
constexpr int32_t kRealPvpMedal = 100000012;

// Plays one client against the dev server, which also acts for the other trainer. The helpers
// bring a room to the point where both players are ready. Messages pushed by the server are
// collected by sending a 1911 request and then waiting for the pushed id with Replied.
class RealPvpRoomsTest : public PvpWindowTest {
 protected:
  static std::string Text(uikit::UILabel* label) { return label ? label->text() : "<none>"; }
  // Takes the parents into account: a button that is switched on inside a hidden window does not
  // count as shown.
  static bool Shown(engine::GameObject* go) { return go && go->activeInHierarchy(); }
  static bool WindowOpen(QVWindowID id) { return QVUIWindowMgr::SharedInstance()->_IsExist(static_cast<int>(id)); }

  // Ids and name come from the dev account; score, rank and model are set here, so a test can tell
  // the passed record from one the server sends.
  protocol::PVPPlayer OtherRecord() {
    const testkit::DevAccount other = *dev.Account(kOther);
    protocol::PVPPlayer p;
    p.playerId = other.playerId;
    p.serverId = testkit::DevServer::kServerId;
    p.name = other.playerName;
    p.score = 1300;
    p.ranking = 4;
    p.modelName = "trainer_b";
    return p;
  }
  // The accepted invitation from the other trainer, as the friend screens pass it.
  protocol::FriendFightMsg Invitation() {
    const int32_t index = testkit::DevFriendsInvite(dev, kOther, kAccount);
    protocol::FriendFightMsg f;
    f.indexId = index;
    // The other trainer is the inviting side, so the room under test must address its replies to
    // attackeId.
    f.attackeId = dev.Account(kOther)->playerId;
    f.defendId = dev.Account(kAccount)->playerId;
    f.status = 6;
    f.pvpInfo.emplace(OtherRecord());
    return f;
  }
  // Keeps reply types from 7 up, the ones the room tests expect: 7 for ready and 9 for leaving.
  // The account is read afresh on each call, so the result is a snapshot and has to be asked for
  // again after new messages.
  std::vector<protocol::FriendFightReplyCS> RoomReplies() {
    std::vector<protocol::FriendFightReplyCS> out;
    const testkit::DevAccount me = *dev.Account(kAccount);
    for (const auto& r : me.friends.repliesSent)
      if (r.replyType >= 7) out.push_back(r);
    return out;
  }
  // Opens the room with the other player ready in it, and taps ready; none
  // when the room or the tap fails.
  QVRingPvpWindow* ReadyInRing() {
    QVRingPvpWindow* wnd = QVRingPvpWindow::Create(nullptr, "Nook", kRing, false);
    if (!wnd) return nullptr;
    // The other player is made ready after the room exists and before the tap, so the player's own
    // tap is what completes the pair and starts the match.
    testkit::DevPvpRingReady(dev, kOther, kRing, true);
    return Tap(wnd->m_prepareBtn) ? wnd : nullptr;
  }
  QVPrivatePvpWindow* ReadyInFriendRoom(const protocol::FriendFightMsg& invitation) {
    QVPrivatePvpWindow* wnd = QVPrivatePvpWindow::Create(invitation);
    if (!wnd) return nullptr;
    // Sends type 7 in the other trainer's name, the same reply the player's own ready tap
    // produces.
    testkit::DevFriendsAnswer(dev, kOther, invitation.indexId, 7);
    return Tap(wnd->m_prepareBtn) ? wnd : nullptr;
  }
  // Records the launched battle.
  void WatchLaunch() {
    // The address of `launched` is the key under which TearDown removes the listener. The battle
    // info is taken at the moment of the event, so a test can check it after the scene has moved
    // on.
    events::Messenger::AddListener<>(QVMacro::CST_BATTLE_OPEN_SCENE, &launched,
                                     [this] { launched = QVBattleDataMgr::SharedInstance()->m_currInstanceInfo; });
  }
  void TearDown() override {
    // Removed before the base tear-down, because the listener writes into this fixture and must
    // not outlive it.
    events::Messenger::RemoveListener<>(QVMacro::CST_BATTLE_OPEN_SCENE, &launched);
    PvpWindowTest::TearDown();
  }
  decltype(QVBattleDataMgr::SharedInstance()->m_currInstanceInfo) launched;
};

// Covers both count-downs of the ring room, the greyed ready button, and the team flag sent with
// each ready message. The steps depend on each other: the later part relies on the messages sent
// by the earlier one.
TEST_F(RealPvpRoomsTest, RingCountDownsRunOnRealTimeAndEndWhereTheirCutValueTurnsNegative) {
  LogIn();
  const protocol::PVPPlayer other = OtherRecord();
  // Entered while the other player is ready: the start count-down runs at once.
  QVRingPvpWindow* wnd = QVRingPvpWindow::Create(&other, "Nook [i]", kRing, true);
  ASSERT_NE(wnd, nullptr);
  engine::Engine::RunFrame();
  EXPECT_EQ(Text(wnd->m_RingNameLabel), "ring " + uikit::EscapeMarkup("Nook [i]"));
  EXPECT_EQ(Text(wnd->m_RingNumberLabel), "no. 41");
  EXPECT_EQ(Text(wnd->m_OpponentStatusLabel), "ready");
  EXPECT_EQ(Text(wnd->m_SelfStatusLabel), "preparing");
  EXPECT_EQ(Text(wnd->m_opponentNameLabel), uikit::EscapeMarkup("Orrin [b]"));
  EXPECT_EQ(wnd->m_opponentSlotsList.size(), 6u) << "empty slots until the teams arrive";
  EXPECT_FLOAT_EQ(wnd->m_PrepareCountDown, 15.0f);
  struct Step {
    double to;
    const char* label;
    bool running;
  };
  double at = 0;
  // The count runs from 30 and is cut towards zero before it is shown. At 0.5 s, 29.5 is left and
  // shows 0:29; at 30.9 s, -0.9 is cut to 0 and still counts as running; at 31.1 s, -1.1 is cut to
  // -1, which ends it. The label keeps its last text.
  for (const Step s : {Step{0.5, "0:29", true}, Step{29.5, "0:0", true}, Step{30.9, "0:0", true},
                       Step{31.1, "0:0", false}}) {
    SCOPED_TRACE(s.to);
    // RunFor takes a duration, so each step runs just the difference from the one before.
    engine::Engine::RunFor(s.to - at);
    at = s.to;
    EXPECT_EQ(Text(wnd->m_countDownLabel), s.label);
    EXPECT_EQ(wnd->IsStartCountingDown(), s.running);
  }
  EXPECT_TRUE(WindowOpen(QVWindowID::E_WINDOW_ID_RING_PVP)) << "nothing happens when it runs out";

  // Ready, then cancel: the ready button stays grey for 16 s.
  uikit::UISprite* readyBg = wnd->prepareButtonBg;
  ASSERT_NE(readyBg, nullptr);
  ASSERT_NE(readyBg->atlas(), nullptr) << "the button draws from the window atlas";
  // Kept to compare with later: the grey state swaps in another atlas, and the end of the
  // count-down must bring back this very one.
  uikit::UIAtlas* colour = readyBg->atlas();
  EXPECT_EQ(colour->gameObject()->name(), "UICommonAtlas");
  EXPECT_NE(readyBg->GetAtlasSprite(), nullptr) << "the atlas holds the button's sprite";
  EXPECT_FALSE(readyBg->isGray());
  ASSERT_TRUE(Tap(wnd->m_prepareBtn));
  ASSERT_TRUE(Replied(5260));
  EXPECT_TRUE(Shown(wnd->m_cancelPrepareBtn));
  EXPECT_FALSE(Shown(wnd->m_prepareBtn));
  EXPECT_EQ(Text(wnd->m_SelfStatusLabel), "ready");
  ASSERT_TRUE(Tap(wnd->m_cancelPrepareBtn));
  ASSERT_TRUE(Replied(5260));
  EXPECT_TRUE(Shown(wnd->m_prepareBtn));
  EXPECT_TRUE(Shown(wnd->countDownLabel->gameObject()));
  // Grey: the same sprite from the atlas's grey copy.
  EXPECT_TRUE(readyBg->isGray());
  EXPECT_EQ(readyBg->spriteName(), "button_bg");
  ASSERT_NE(readyBg->GetAtlasSprite(), nullptr);
  ASSERT_TRUE(readyBg->atlas()->spriteMaterial);
  EXPECT_EQ(readyBg->atlas()->spriteMaterial->shader, "QV/UI/Transparent GrayColored");
  // Same texture under a different shader, so the grey look comes from the material and not from a
  // second picture.
  EXPECT_EQ(readyBg->atlas()->spriteMaterial->mainTexture, colour->spriteMaterial->mainTexture);
  // The room's own starting time for this count-down. Frames have already run while waiting for
  // the reply, so measuring from here keeps the steps near the 16 s edge exact.
  const float cancelledAt = wnd->m_prepareLastRealTime;
  // The same cut as above, from 15: at 15.9 s, -0.9 still shows as 0:0, and at 16.1 s, -1.1
  // becomes -1 and the button is released. Collider and grey colour must change together with the
  // running flag.
  for (const Step s : {Step{15.5, "0:0", true}, Step{15.9, "0:0", true}, Step{16.1, "", false}}) {
    SCOPED_TRACE(s.to);
    engine::Engine::RunFor(s.to - (engine::Time::realtimeSinceStartup() - cancelledAt));
    EXPECT_EQ(wnd->IsPrepareCountingDown(), s.running);
    EXPECT_EQ(!wnd->prepareButtonCollider->enabled(), s.running);
    EXPECT_EQ(readyBg->isGray(), s.running);
    // No text is checked once the count has ended, since the label is hidden then.
    if (s.running) {
      EXPECT_EQ(Text(wnd->countDownLabel), s.label);
    }
  }
  EXPECT_FALSE(Shown(wnd->countDownLabel->gameObject()));
  EXPECT_EQ(readyBg->atlas(), colour) << "back in colour when the count-down ends";

  // The team flag: true until a battle ended with this team, then only when changed.
  events::Messenger::Broadcast<>(QVMacro::CST_BATTLE_CLOSE_SCENE);
  ASSERT_TRUE(Tap(wnd->m_prepareBtn));
  ASSERT_TRUE(Replied(5260));
  const auto asks = dev.Account(kAccount)->pvp.ringReadies;
  // Ready, cancel and ready again, in that order. The cancel still carries the team flag because
  // no battle had ended by then.
  ASSERT_EQ(asks.size(), 3u);
  EXPECT_TRUE(asks[0].ready && asks[0].updateFormaiton && asks[0].ringId == kRing);
  EXPECT_FALSE(asks[1].ready);
  EXPECT_TRUE(asks[1].updateFormaiton);
  EXPECT_FALSE(asks[2].updateFormaiton) << "the team is the one the last battle ended with";
}

// Contrasts the two ways out: the ring running out closes the room silently, while the close
// button has to tell the server with 5253.
TEST_F(RealPvpRoomsTest, RingRoomEndsOnTheRingsTimeOverOrTheCloseButton) {
  LogIn();
  QVRingPvpWindow* wnd = QVRingPvpWindow::Create(nullptr, "Nook", kRing, false);
  ASSERT_NE(wnd, nullptr);
  EXPECT_EQ(Text(wnd->m_countDownLabel), "waiting for a challenger");
  EXPECT_EQ(Text(wnd->m_OpponentStatusLabel), "");
  // The ring's time is over: the query closes the room without a quit message.
  protocol::RingFightReadyStatus over;
  // A ring id of 0 in the status is what the room takes as the end of the ring's time.
  over.ringId = 0;
  dev.Push(kAccount, testkit::ScriptFrame::Ok(5259, protocol::Encode(over)));
  // The pushed frame needs a request to come back with; 1911 serves for that and has no part in
  // what is tested.
  HttpMgr::HttpCmdRequest(1911, 0);
  ASSERT_TRUE(Replied(5259));
  EXPECT_EQ(QueryText(), "The ring's time is over");
  ASSERT_TRUE(ConfirmQuery());
  engine::Engine::RunFrame();
  EXPECT_FALSE(WindowOpen(QVWindowID::E_WINDOW_ID_RING_PVP));
  EXPECT_EQ(Requests(5253), 0);

  // The close button leaves the ring.
  wnd = QVRingPvpWindow::Create(nullptr, "Nook", kRing, false);
  ASSERT_NE(wnd, nullptr);
  ASSERT_TRUE(Tap(wnd->m_closeBtn));
  // Waits for the queue to drain as well, so the quit message has been answered before the window
  // is checked and the test ends.
  ASSERT_TRUE(FramesUntil([&] { return Requests(5253) == 1 && HttpMgr::m_self->PendingCount() == 0; }));
  EXPECT_FALSE(WindowOpen(QVWindowID::E_WINDOW_ID_RING_PVP));
}

// Follows one ring battle from the second ready to the return into the room. The match must be
// made once, the ready buttons must be gone while the opponent is presented, and the launch must
// carry the room flag.
TEST_F(RealPvpRoomsTest, BothReadyInARingStartARoomBattle) {
  LogIn();
  WatchLaunch();
  QVRingPvpWindow* wnd = ReadyInRing();
  ASSERT_NE(wnd, nullptr);
  ASSERT_TRUE(Replied(1902));
  EXPECT_EQ(testkit::DevPvpMatchCount(dev), 1u);
  ASSERT_TRUE(FramesUntil([&] { return wnd->IsPresenting(); }));
  EXPECT_FALSE(Shown(wnd->m_prepareBtn));
  EXPECT_FALSE(Shown(wnd->m_cancelPrepareBtn));
  EXPECT_EQ(Text(wnd->m_opponentNameLabel), uikit::EscapeMarkup("Orrin [b]"));
  // The opponent is presented for 4 s, so a limit of 5 s leaves one second to spare before the
  // launch counts as missing.
  ASSERT_TRUE(engine::Engine::RunUntil([&] { return launched.has_value(); }, 5));
  EXPECT_TRUE(launched->m_isPrivatePvp) << "a room battle";
  // After the battle both stay; the opponent's slots are empty again.
  events::Messenger::Broadcast<>(QVMacro::CST_BATTLE_CLOSE_SCENE);
  engine::Engine::RunFrame();
  // Reads the button's own switch, whatever the state of its parents; BeginPresentation had turned
  // it off.
  EXPECT_TRUE(wnd->m_prepareBtn->activeSelf());
  // The ring room refills the opponent's side with six empty slots, unlike the friend room, which
  // leaves the list empty.
  EXPECT_EQ(wnd->m_opponentSlotsList.size(), 6u);
  EXPECT_EQ(Text(wnd->m_countDownLabel), "prepare now");
}

// A ring or friend-room battle is a private one: it leaves the ranked score,
// wins and medals of both players as they were, and a room opened after it
// shows the same score line.
TEST_F(RealPvpRoomsTest, ARoomBattleLeavesBothPlayersRankedStandingAsItWas) {
  LogIn();
  WatchLaunch();
  for (const bool ring : {true, false}) {
    SCOPED_TRACE(ring ? "ring room" : "friend room");
    // Emptied for each pass; otherwise the launch left over from the ring room would satisfy the
    // friend room's wait at once.
    launched.reset();
    // Both passes share one dev server, so matches and medals are compared with their values at
    // the start of the pass and not with fixed numbers.
    const size_t matches = testkit::DevPvpMatchCount(dev);
    const int32_t medals = dev.Account(kAccount)->game.Count(kRealPvpMedal);
    if (ring) {
      ASSERT_NE(ReadyInRing(), nullptr);
    } else {
      ASSERT_NE(ReadyInFriendRoom(Invitation()), nullptr);
    }
    ASSERT_TRUE(Replied(1902));
    ASSERT_EQ(testkit::DevPvpMatchCount(dev), matches + 1);
    ASSERT_TRUE(engine::Engine::RunUntil([&] { return launched.has_value(); }, 5));
    // The player wins, the other loses.
    testkit::DevPvpReportEnd(dev, 0, 2);
    testkit::DevPvpReportEnd(dev, 1, 1);
    HttpMgr::HttpCmdRequest(1911, 0);
    ASSERT_TRUE(Replied(1904));
    // Copies taken after the 1904 result has arrived; taken earlier they would show the standing
    // from before the battle and prove nothing.
    const testkit::DevAccount me = *dev.Account(kAccount);
    const testkit::DevAccount other = *dev.Account(kOther);
    // Stops the test here when no result came, since back() on an empty list is undefined.
    ASSERT_FALSE(me.pvp.results.empty());
    EXPECT_EQ(me.pvp.results.back().score, 1200) << "the result names the score as it was";
    EXPECT_EQ(me.pvp.season.score, 1200);
    EXPECT_EQ(me.pvp.season.winTimes, 3);
    EXPECT_EQ(me.game.Count(kRealPvpMedal), medals) << "no medals either";
    EXPECT_EQ(other.pvp.season.score, 1300);
    EXPECT_EQ(other.pvp.season.winTimes, 0);
    events::Messenger::Broadcast<>(QVMacro::CST_BATTLE_CLOSE_SCENE);
    engine::Engine::RunFrame();
    // As after a new login: the season info asked again, a room opened with it.
    HttpMgr::HttpCmdRequest(1911, 0);
    ASSERT_TRUE(Replied(1911));
    QVRingPvpWindow* again = QVRingPvpWindow::Create(nullptr, "Nook", kRing, false);
    ASSERT_NE(again, nullptr);
    EXPECT_THAT(Text(again->m_selfInfoLabel), ::testing::EndsWith("|1200|9|3")) << "score, rank and wins as before";
    // Both ids are closed whichever room this pass used: the friend pass has its own room and the
    // ring room opened for the check, and the next pass must start with neither.
    QVUIWindowMgr::CloseWindow(QVWindowID::E_WINDOW_ID_RING_PVP);
    QVUIWindowMgr::CloseWindow(QVWindowID::E_WINDOW_ID_PRIVATE_PVP);
    engine::Engine::RunFrame();
  }
}

// The other player leaves the ring: the room hears it from the server and
// clears his seat, and his readiness goes with him.
TEST_F(RealPvpRoomsTest, TheOtherPlayerLeavingTheRingClearsHisSeat) {
  LogIn();
  // Opens a real ring on the dev server instead of using kRing, because the other player has to
  // enter and quit it there.
  const int32_t ringId = testkit::DevFriendsOpenRing(dev, kAccount, "Nook", "");
  QVRingPvpWindow* wnd = QVRingPvpWindow::Create(nullptr, "Nook", ringId, false);
  ASSERT_NE(wnd, nullptr);
  testkit::DevFriendsEnterRing(dev, kOther, ringId);
  HttpMgr::HttpCmdRequest(1911, 0);
  ASSERT_TRUE(Replied(5257));
  EXPECT_EQ(Text(wnd->m_opponentNameLabel), uikit::EscapeMarkup("Orrin [b]"));
  testkit::DevPvpRingReady(dev, kOther, ringId, true);
  HttpMgr::HttpCmdRequest(1911, 0);
  ASSERT_TRUE(Replied(5260));
  EXPECT_EQ(Text(wnd->m_OpponentStatusLabel), "ready");

  testkit::DevFriendsQuitRing(dev, kOther);
  HttpMgr::HttpCmdRequest(1911, 0);
  ASSERT_TRUE(Replied(5253));
  EXPECT_EQ(Text(wnd->m_opponentNameLabel), "");
  EXPECT_EQ(Text(wnd->m_OpponentStatusLabel), "");
  EXPECT_EQ(Text(wnd->m_opponentInfoLabel), "");
  EXPECT_EQ(Text(wnd->m_countDownLabel), "waiting for a challenger");
  EXPECT_EQ(wnd->m_opponentAvatar, nullptr);
  // Alone and ready: no battle with the one who left.
  ASSERT_TRUE(Tap(wnd->m_prepareBtn));
  ASSERT_TRUE(Replied(5260));
  EXPECT_EQ(Text(wnd->m_SelfStatusLabel), "ready");
  // Both players have declared ready during this test, though not while both were in the ring; a
  // readiness kept by mistake would show up here as one match.
  EXPECT_EQ(testkit::DevPvpMatchCount(dev), 0u);
}

// Lets the friend room run out with the player ready, then confirms the query. Declaring ready
// must not stop the clock, and closing after the time-out must still send the leaving message.
TEST_F(RealPvpRoomsTest, FriendRoomTimesOutAfterSixtyOneSecondsAndLeavingTellsTheOtherPlayer) {
  LogIn();
  const protocol::FriendFightMsg invitation = Invitation();
  QVPrivatePvpWindow* wnd = QVPrivatePvpWindow::Create(invitation);
  ASSERT_NE(wnd, nullptr);
  engine::Engine::RunFrame();
  EXPECT_EQ(Text(wnd->m_opponentNameLabel), uikit::EscapeMarkup("Orrin [b]"));
  // Ready and cancel switch the buttons at once; the count-down keeps running.
  ASSERT_TRUE(Tap(wnd->m_prepareBtn));
  EXPECT_TRUE(Shown(wnd->m_cancelPrepareBtn));
  EXPECT_FALSE(Shown(wnd->m_prepareBtn));
  ASSERT_TRUE(Replied(5232));
  EXPECT_TRUE(wnd->IsCountingDown());
  struct Step {
    double to;
    const char* label;
    bool query;
  };
  // The count started when the room opened, and frames have run since, so the steps are measured
  // from the room's own time.
  const float start = wnd->m_lastRealTime;
  // Counts from 60 with the same cut: at 59.5 s, 0.5 is left and shows 0:0; at 60.9 s, -0.9 is cut
  // to 0 and no query appears; at 61.1 s, -1.1 is cut to -1 and the query opens.
  for (const Step s : {Step{59.5, "0:0", false}, Step{60.9, "0:0", false}, Step{61.1, "0:0", true}}) {
    SCOPED_TRACE(s.to);
    engine::Engine::RunFor(s.to - (engine::Time::realtimeSinceStartup() - start));
    EXPECT_EQ(Text(wnd->m_countDownLabel), s.label);
    // Compared as a truth value, so a query that opens too early fails just like one that does not
    // open.
    EXPECT_EQ(QueryText() == "The room timed out", s.query);
  }
  ASSERT_TRUE(ConfirmQuery());
  // Two replies are due, ready and then leaving; the count is awaited first so that the indexed
  // checks below have both entries.
  ASSERT_TRUE(FramesUntil([&] { return RoomReplies().size() == 2 && HttpMgr::m_self->PendingCount() == 0; }));
  const auto replies = RoomReplies();
  EXPECT_EQ(replies[0].replyType, 7);
  EXPECT_EQ(replies[1].replyType, 9);
  for (const auto& r : replies) {
    EXPECT_EQ(r.targetId, invitation.attackeId) << "always the other player";
    EXPECT_EQ(r.indexId, invitation.indexId);
  }
  EXPECT_FALSE(WindowOpen(QVWindowID::E_WINDOW_ID_PRIVATE_PVP));
}

TEST_F(RealPvpRoomsTest, FriendRoomEndsOnlyOnTheQuitOfItsOwnInvitation) {
  LogIn();
  const protocol::FriendFightMsg invitation = Invitation();
  QVPrivatePvpWindow* wnd = QVPrivatePvpWindow::Create(invitation);
  ASSERT_NE(wnd, nullptr);
  // Pushes a status 9 entry that differs from the real invitation in its index alone, so the index
  // is what decides whether the room reacts.
  auto pushQuit = [&](int32_t indexId) {
    protocol::FriendFightStatusSC status;
    protocol::FriendFightMsg entry = invitation;
    entry.indexId = indexId;
    entry.status = 9;
    status.askMsg.push_back(entry);
    dev.Push(kAccount, testkit::ScriptFrame::Ok(5231, protocol::Encode(status)));
    HttpMgr::HttpCmdRequest(1911, 0);
    return Replied(5231);
  };
  // An index well away from the room's own. The reply must have arrived before the query is
  // checked, or an empty query would prove nothing.
  ASSERT_TRUE(pushQuit(invitation.indexId + 100));
  EXPECT_EQ(QueryText(), "") << "another invitation's quit";
  ASSERT_TRUE(pushQuit(invitation.indexId));
  EXPECT_EQ(QueryText(), "The other player left");
  ASSERT_TRUE(ConfirmQuery());
  // One reply here, not two: the player did not declare ready. Confirming still sends the leaving
  // message although the other player has gone first.
  ASSERT_TRUE(FramesUntil([&] { return RoomReplies().size() == 1 && HttpMgr::m_self->PendingCount() == 0; }));
  EXPECT_EQ(RoomReplies()[0].replyType, 9);
  EXPECT_FALSE(WindowOpen(QVWindowID::E_WINDOW_ID_PRIVATE_PVP));
}

// The friend room's clock has to stop for the presentation and start afresh after the battle; if
// it ran on, the old 60 s could time the room out during or right after the fight.
TEST_F(RealPvpRoomsTest, BothFriendsReadyStartARoomBattleAndTheRoomCountsAgainAfterIt) {
  LogIn();
  WatchLaunch();
  QVPrivatePvpWindow* wnd = ReadyInFriendRoom(Invitation());
  ASSERT_NE(wnd, nullptr);
  ASSERT_TRUE(Replied(1902));
  ASSERT_TRUE(FramesUntil([&] { return wnd->IsPresenting(); }));
  EXPECT_FALSE(wnd->IsCountingDown());
  EXPECT_EQ(Text(wnd->m_countDownLabel), "");
  ASSERT_TRUE(engine::Engine::RunUntil([&] { return launched.has_value(); }, 5));
  EXPECT_TRUE(launched->m_isPrivatePvp);
  events::Messenger::Broadcast<>(QVMacro::CST_BATTLE_CLOSE_SCENE);
  // Half a second of frames lets the room restart its count; the 0.6 tolerance on the new starting
  // time below covers this span.
  engine::Engine::RunFor(0.5);
  EXPECT_TRUE(wnd->m_opponentSlotsList.empty()) << "gone until the next teams";
  EXPECT_TRUE(wnd->IsCountingDown());
  EXPECT_NEAR(wnd->m_lastRealTime, engine::Time::realtimeSinceStartup(), 0.6) << "a new 60 s";
  EXPECT_TRUE(wnd->m_prepareBtn->activeSelf());
}

}  // namespace
}  // namespace pvp_test
