/*
 * Drives the invitation rows, the inviter's dialog, the ring list, the ring dialog and the
 * emoticon picker through real taps against a development server. A typical test makes another
 * account act, calls Heartbeat so that the push reaches the client, runs engine time, and then
 * compares label texts, the server's record of requests and the rooms noted by a fake screen
 * provider. The manager, the open dialogs and isRequest are shared state, so the fixture resets
 * the manager around each test, and loops over cases clear what the last case left. The atlas test
 * at the end needs no server and runs without the fixture.
 */
#include <gtest/gtest.h>

#include "client/social/interaction/qv_arena_handle_window.h"
#include "client/social/interaction/qv_emoticon_panel.h"
#include "client/social/interaction/qv_friend_fight_waitting_window.h"
#include "client/social/interaction/qv_friend_fight_tips.h"
#include "client/social/interaction/qv_friend_fight_window.h"
#include "client/social/interaction/qv_interaction_data_mgr.h"
#include "client/social/social_test_support.h"
#include "client/ui/qv_popup_window.h"
#include "client/ui/qv_window_asset.h"
#include "platform/uikit/touch.h"
#include "testkit/dev_friends.h"
#include "testkit/fake_providers.h"

namespace {

using GO = engine::GameObject;
using Mgr = QVInteractionDataMgr;

// Logs one account in with a fresh manager that is already listening. Tests may therefore push at
// once, and the shield starts switched off although the member's default is on.
class InteractionTest : public social_test::SocialDevTest {
 protected:
  void SetUp() override {
    SocialDevTest::SetUp();
    // A manager left from an earlier test would still be listening, and InitData would then skip
    // registering its handlers.
    Mgr::ResetForTests();
    // Bare {0} templates make a count-down label show just its number, so tests can compare it
    // with a text such as 59.
    Texts({{"INVITE_COUNTDOWN", "{0}"}, {"INVITE_WAITTING_REPLY", "{0}"}, {"INVITE_HAS_TIMED_OUT", "timed out"},
           {"REFRESH_TIME", "5"}, {"REFRESH_COOLING", "{0}"}, {"ARENA_FIGHT_CREATE", "Open a Ring"},
           {"ARENA_FIGHT_ENTER", "Enter the Ring"}, {"ARENA_FIGHT_SEACH", "Find a Ring"}});
    LogIn();
    Mgr::SharedInstance()->InitData(false, false);
  }
  void TearDown() override {
    // The manager goes before the base fixture takes down what it was listening through.
    Mgr::ResetForTests();
    SocialDevTest::TearDown();
  }

  // The account's 5232s of the reply type.
  int Replies(int32_t replyType) {
    // Account hands back a copy, so the list is copied out before it is walked; iterators into the
    // temporary account would dangle.
    const auto sent = dev.Account(kAccount)->friends.repliesSent;
    return static_cast<int>(std::count_if(sent.begin(), sent.end(), [&](const auto& r) { return r.replyType == replyType; }));
  }
  // Lets a test prove that nothing was sent: once no request is pending, an unwanted one would
  // already be in the server's log. Having no request manager at all also counts as flushed.
  bool Flush() {  // every request sent so far answered
    return testkit::FramesUntil(
        [] { return !QVNetworkProtocol::HttpMgr::m_self || QVNetworkProtocol::HttpMgr::m_self->PendingCount() == 0; });
  }
  // Dereferences the object and its label unchecked, so the path must exist and lead to a label.
  static std::string Text(GO* go, const char* path) { return go->Find(path)->GetComponent<uikit::UILabel>()->text(); }

  // The private rooms opened, by the inviter's player id (-1 without one).
  std::vector<int32_t> Rooms() const {
    std::vector<int32_t> ids;
    for (const auto& f : screens.privateRooms) ids.push_back(f.pvpInfo ? f.pvpInfo->playerId : -1);
    return ids;
  }
  // The ring rooms opened, by ring number (negative without an opponent).
  std::vector<int32_t> RingRooms() const {
    std::vector<int32_t> ids;
    for (const auto& r : screens.ringRooms) ids.push_back(r.opponent ? r.ringId : -r.ringId);
    return ids;
  }

  testkit::FakeScreens screens;
};

// The receiving side lets an invitation lapse without a word to the server, unlike the inviter's
// dialog, which sends a busy reply when its time is up.
TEST_F(InteractionTest, AnInvitationRowCountsDownOnRealTimeAndTimesOutSilently) {
  testkit::DevFriendsInvite(dev, kOther, kAccount);
  ASSERT_TRUE(Heartbeat());
  ASSERT_EQ(Mgr::SharedInstance()->HaveNewInvite(), 1);
  QVFriendFightWindow* wnd = QVFriendFightWindow::Create();
  ASSERT_NE(wnd, nullptr);
  ASSERT_EQ(wnd->m_FriendFightItem.size(), 1u);
  GO* row = wnd->m_FriendFightItem.begin()->second.Get();
  engine::Engine::RunFrame();
  engine::Engine::RunFrame();
  EXPECT_EQ(Text(row, "Des"), "59");
  EXPECT_TRUE(row->Find("BtnGroup/State_0")->activeSelf());
  // Times count from the first reading of 59. By 29.5 seconds 29 ticks have passed and 59 - 29 =
  // 30 is shown; by 59.2 the row reads 0, and it holds that 0 for more than a second before the
  // time-out text replaces it.
  const std::pair<double, const char*> steps[] = {{29.5, "30"}, {59.2, "0"}, {60.8, "0"}, {61.3, "timed out"}, {70, "timed out"}};
  double at = 0;
  for (auto [t, text] : steps) {
    // The table gives points in time but RunFor takes a duration, so the second step runs 59.2 -
    // 29.5 = 29.7 seconds.
    engine::Engine::RunFor(t - at);
    at = t;
    EXPECT_EQ(Text(row, "Des"), text) << t;
  }
  EXPECT_EQ(dev.Account(kAccount)->friends.repliesSent.size(), 0u);  // nothing sent at the time-out
}

// Each status a push brings shows its own buttons and keeps, stops or ends
// the row's count-down; statuses past 6 share the buttons of 6.
TEST_F(InteractionTest, AnInvitationRowFollowsEachPushedStatus) {
  // The row reads 59 when the status arrives, so 57 after two seconds means that the count goes
  // on. An empty text means it was stopped, and status 5 shows the time-out text early.
  struct Case {
    int32_t status;
    const char* buttons;
    const char* text;  // two seconds later
  } const cases[] = {{1, "State_1", ""},          {2, "State_2", "57"}, {3, "State_3", "57"},
                     {4, "State_4", ""},          {5, "State_5", "timed out"}, {6, "State_6", ""},
                     {7, "State_6", ""},          {8, "State_6", ""},  {9, "State_6", ""}};
  // One invitation for each case, so every row takes a single status and none inherits the effects
  // of another.
  for (size_t i = 0; i < std::size(cases); ++i) testkit::DevFriendsInvite(dev, kOther, kAccount);
  ASSERT_TRUE(Heartbeat());
  QVFriendFightWindow* wnd = QVFriendFightWindow::Create();
  ASSERT_NE(wnd, nullptr);
  // Copies the store on purpose: AddOrReplaceFight rewrites its entries in the loop below, while
  // the pushed messages are built from the state before.
  const auto stored = Mgr::SharedInstance()->friendFightDict();
  ASSERT_EQ(stored.size(), std::size(cases));
  engine::Engine::RunFrame();
  engine::Engine::RunFrame();
  for (size_t i = 0; i < std::size(cases); ++i) {
    protocol::FriendFightMsg pushed = stored[i].second;  // no private room: no opponent record
    pushed.status = cases[i].status;
    Mgr::SharedInstance()->AddOrReplaceFight(pushed);
  }
  engine::Engine::RunFor(2.0);
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    GO* row = wnd->m_FriendFightItem.at(stored[i].first).Get();
    ASSERT_NE(row, nullptr) << c.status;
    // Walks all the button groups and not just the expected one, so a group left on from the
    // waiting state also fails.
    for (GO* group : row->Find("BtnGroup")->children())
      EXPECT_EQ(group->activeSelf(), group->name() == c.buttons) << "status " << c.status << " " << group->name();
    EXPECT_EQ(Text(row, "Des"), c.text) << "status " << c.status;
  }
  // Status 6 came without pvpInfo, so the manager neither opened a room nor closed the window.
  // That is also why the rows could still be read above.
  EXPECT_TRUE(Rooms().empty());
}

TEST_F(InteractionTest, AnInvitationRowBehindTheRingTabGoesOnCountingFromItsBase) {
  testkit::DevFriendsInvite(dev, kOther, kAccount);
  ASSERT_TRUE(Heartbeat());
  QVFriendFightWindow* wnd = QVFriendFightWindow::Create();
  ASSERT_NE(wnd, nullptr);
  GO* w = wnd->gameObject();
  GO* row = wnd->m_FriendFightItem.begin()->second.Get();
  engine::Engine::RunFor(10.5);
  // Ten whole seconds have gone from 59, which leaves 49.
  EXPECT_EQ(Text(row, "Des"), "49");
  Tap(w->Find("ArenaFightBtn"));
  ASSERT_FALSE(w->Find("FriendFightPanel")->activeSelf());
  engine::Engine::RunFor(20.0);
  Tap(w->Find("FriendFightBtn"));
  engine::Engine::RunFrame();
  engine::Engine::RunFrame();
  // The 20 seconds behind the ring tab count in full: 30.5 seconds have passed since the start,
  // and 59 - 30 = 29. A count that paused while hidden would still read about 49.
  EXPECT_EQ(Text(row, "Des"), "29");
  engine::Engine::RunFor(35.0);
  EXPECT_EQ(Text(row, "Des"), "timed out");
}

TEST_F(InteractionTest, TheInviteButtonWigglesWhileAnInvitationWaitsAndOpensTheWindow) {
  Texts({{"INVITE_TIPS_NONE", "none waiting"}, {"INVITE_TIPS", "{0} waiting"}});
  GO* go = qvui::InstantiateAsset(QVFriendFightTips::kAsset, "test");
  ASSERT_NE(go, nullptr);
  auto* tips = go->AddComponent<QVFriendFightTips>();
  engine::Engine::RunFrame();
  // Reads the turn of one half of the button about the z axis.
  auto angle = [](const engine::Handle<tween::TweenRotation>& half) { return half->transform().localEulerAngles().z; };
  EXPECT_FALSE(tips->IsWiggling());
  tips->OnClickShowTips();
  EXPECT_EQ(tips->tipsTextLabel->text(), "none waiting");
  tips->OnClickShowTips();  // back in

  // The invitation arrives on an unrelated reply; a second one keeps it going.
  testkit::DevFriendsInvite(dev, kOther, kAccount);
  ASSERT_TRUE(Heartbeat());
  EXPECT_TRUE(tips->IsWiggling());
  // A second broadcast while the button already wiggles must not toggle it off.
  events::Messenger::Broadcast<int>(QVMacro::CST_HAVE_NEW_INVITE, 1);
  engine::Engine::RunFor(0.4);
  EXPECT_TRUE(tips->IsWiggling());
  tips->OnClickShowTips();
  EXPECT_EQ(tips->tipsTextLabel->text(), "1 waiting");
  EXPECT_TRUE(tips->IsWiggling());

  Tap(go->Find("CheckBtn"));
  ASSERT_TRUE(windows->_IsExist(QVFriendFightWindow::kWindowId));
  // The invitation is still unanswered at this point, so it is the message, and not an empty
  // store, that brings the button to rest.
  events::Messenger::Broadcast<>(QVMacro::CST_CLOSE_FIGHT_WINDOW);
  EXPECT_FALSE(tips->IsWiggling());
  // Euler angles read from 0 to 360, so a half resting at minus kRestAngle reads as 360 minus that
  // angle. The right half rests at the same angle the other way.
  EXPECT_NEAR(angle(tips->m_leftRotation), 360 - QVFriendFightTips::kRestAngle, 0.01);
  EXPECT_NEAR(angle(tips->m_rightRotation), QVFriendFightTips::kRestAngle, 0.01);
}

TEST_F(InteractionTest, AcceptingOpensThePrivateRoomAndClosesTheWindow) {
  testkit::DevFriendsInvite(dev, kOther, kAccount);
  ASSERT_TRUE(Heartbeat());
  QVFriendFightWindow* wnd = QVFriendFightWindow::Create();
  ASSERT_NE(wnd, nullptr);
  GO* row = wnd->m_FriendFightItem.begin()->second.Get();
  engine::Engine::RunFrame();
  Tap(row->Find("BtnGroup/State_0/AcceptBtn"));
  // The tap sends a 5232, but the room opens on the 5231 status that follows, so that is the reply
  // to wait for.
  ASSERT_TRUE(Replied(5231));
  engine::Engine::RunFrame();
  // The room carries the opponent's record, so the id found in it is the inviter's and not this
  // player's.
  EXPECT_EQ(Rooms(), std::vector<int32_t>{PlayerId(kOther)});
  EXPECT_FALSE(QVUIWindowMgr::SharedInstance()->_IsExist(QVFriendFightWindow::kWindowId));
}

TEST_F(InteractionTest, TheInvitersDialogSendsOneCancelOrOneBusyAndCloses) {
  struct Case {
    double cancelAt;  // < 0: never
    int cancels, busies;
  };
  // In the first case the player cancels after ten seconds; in the second nobody acts and the
  // dialog runs out by itself.
  for (const Case c : {Case{10, 1, 0}, Case{-1, 0, 1}}) {
    SCOPED_TRACE(c.cancelAt);
    // The server keeps its record across cases, so the replies of the first would be counted again
    // in the second.
    dev.EditAccount(kAccount, [](testkit::DevAccount& a) { a.friends.repliesSent.clear(); });
    // SendFriendFightMessage does not raise the flag; the caller does. Without this line the check
    // at the end would pass without proving anything.
    Mgr::isRequest = true;
    Mgr::SendFriendFightMessage(PlayerId(kOther));
    ASSERT_TRUE(Replied(5230));
    engine::Engine::RunFrame();
    QVFriendFightWaittingWindow* dialog = QVFriendFightWaittingWindow::m_self;
    ASSERT_NE(dialog, nullptr);
    engine::Engine::RunFrame();
    EXPECT_EQ(Text(dialog->gameObject(), "Camera/Content"), "59");
    if (c.cancelAt >= 0) {
      engine::Engine::RunFor(c.cancelAt);
      Tap(dialog->gameObject()->Find("Camera/TwoBtnLeft"));
    }
    // Longer than the sixty-second count-down even after a cancel, so a cancelled dialog that went
    // on counting would be caught sending a late busy reply.
    engine::Engine::RunFor(75);
    EXPECT_TRUE(Flush());
    EXPECT_EQ(Replies(Mgr::Cancel), c.cancels);
    EXPECT_EQ(Replies(Mgr::Busy), c.busies);
    EXPECT_EQ(QVFriendFightWaittingWindow::m_self, nullptr);
    EXPECT_FALSE(Mgr::isRequest);
  }
}

// The player's own invitation never enters the store; a refusal or a busy
// friend is told, an acceptance opens the room, and each of them closes the
// waiting dialog; any other status leaves the dialog waiting.
TEST_F(InteractionTest, TheInvitersStatusesAreToldAndCloseTheDialogOrLeaveItWaiting) {
  Texts({{"INVITE_WAITTING_REPLY", "{0}"}, {"INVITE_REFUSE_TIPS", "Orrin said no"}, {"INVITE_BUSY_TIPS", "Orrin is busy"}});
  // Gives an empty string unless a popup is really on screen, so a hidden one with old text does
  // not count as told.
  auto popup = [] {
    QVPopupWindow* p = QVPopupWindow::m_self;
    return p && p->m_contentLabel && p->gameObject()->activeInHierarchy() ? p->m_contentLabel->text() : std::string();
  };
  struct Case {
    int32_t status;
    int32_t answer;  // the friend's own reply that brings the status; 0: pushed as it stands
    const char* told;
    bool closes;
    size_t rooms;
  } const cases[] = {{1, 1, "Orrin said no", true, 0}, {5, 5, "Orrin is busy", true, 0}, {6, 2, "", true, 1},
                     {2, 0, "", false, 0},             {3, 0, "", false, 0},           {4, 0, "", false, 0},
                     {7, 0, "", false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "status " << c.status);
    // A popup left from the case before would otherwise be read as this case's message.
    QVPopupWindow::HidePopupWindow();
    Mgr::isRequest = true;
    // The fake screens collect rooms over all the cases, so each case checks only what it added.
    const size_t roomsBefore = screens.privateRooms.size();
    Mgr::SendFriendFightMessage(PlayerId(kOther));
    ASSERT_TRUE(Replied(5230));
    engine::Engine::RunFrame();
    QVFriendFightWaittingWindow* dialog = QVFriendFightWaittingWindow::m_self;
    ASSERT_NE(dialog, nullptr);
    const auto account = dev.Account(kAccount);  // a copy: keep it while its fights are read
    const auto& fights = account->friends.fights;
    ASSERT_FALSE(fights.empty());
    // The last entry is the invitation this case has just sent; earlier cases leave theirs in the
    // account.
    protocol::FriendFightMsg own = fights.rbegin()->second;
    if (c.answer != 0) {
      // Goes the whole way through the server: an answer of 2, accept, comes back to the inviter
      // as status 6 with the opponent's record, which opens the one room expected.
      testkit::DevFriendsAnswer(dev, kOther, own.indexId, c.answer);
      ASSERT_TRUE(Heartbeat());
    } else {
      own.status = c.status;
      // These statuses are handed straight to the manager, since none of them comes from an answer
      // the friend gives here.
      Mgr::SharedInstance()->AddOrReplaceFight(own);
    }
    engine::Engine::RunFor(1.0);  // the dialog's closing
    EXPECT_EQ(popup(), c.told);
    EXPECT_EQ(QVFriendFightWaittingWindow::m_self == nullptr, c.closes);
    EXPECT_EQ(Mgr::isRequest, !c.closes);
    EXPECT_EQ(screens.privateRooms.size() - roomsBefore, c.rooms);
    EXPECT_EQ(Mgr::SharedInstance()->HaveNewInvite(), 0);
    EXPECT_TRUE(Mgr::SharedInstance()->friendFightDict().empty());
    // A case that leaves the dialog waiting must close it by hand. The manager creates a dialog
    // only when none is open, so the next case would otherwise get this old one.
    if (QVFriendFightWaittingWindow* open = QVFriendFightWaittingWindow::m_self) {
      open->HideWaittingWindow();
      engine::Engine::RunFor(1.0);
    }
  }
}

// The two taps cover both ends of the manager's queue: the accepted change drops the old value it
// saved, and the refused one takes its own back.
TEST_F(InteractionTest, ARefusedShieldChangePutsBackTheShieldAndTheToggle) {
  QVFriendFightWindow* wnd = QVFriendFightWindow::Create();
  ASSERT_NE(wnd, nullptr);
  GO* toggle = wnd->gameObject()->Find("FriendFightPanel/ShieldToggle");
  ASSERT_FALSE(toggle->GetComponent<uikit::UIToggle>()->value());
  Tap(toggle);  // accepted
  ASSERT_TRUE(Replied(5233));
  EXPECT_TRUE(Mgr::SharedInstance()->shieldInvite);
  EXPECT_TRUE(dev.Account(kAccount)->friends.shieldFight);
  engine::Engine::RunFor(1.0);
  dev.RefuseNext(5233, "Not now.");
  Tap(toggle);
  EXPECT_FALSE(Mgr::SharedInstance()->shieldInvite);  // as sent, until the answer
  ASSERT_TRUE(Replied(5233));
  EXPECT_TRUE(Mgr::SharedInstance()->shieldInvite);
  EXPECT_TRUE(toggle->GetComponent<uikit::UIToggle>()->value());
  const auto log = dev.GameRequestLog();
  EXPECT_EQ(std::count(log.begin(), log.end(), 5233), 2);  // putting the toggle back sends nothing
}

TEST_F(InteractionTest, ClearDataRefusesOnlyTheWaitingInvitations) {
  protocol::FriendFightStatusSC push;
  // Ids 11 and 13 are waiting, while 12 has been accepted and must get no refusal.
  for (auto [id, status] : {std::pair{11, 0}, {12, 2}, {13, 0}}) {
    protocol::FriendFightMsg f;
    // The other account is the attacker, which is what makes the manager store the fight at all.
    f.attackeId = PlayerId(kOther);
    f.defendId = PlayerId(kAccount);
    f.indexId = id;
    f.status = status;
    push.askMsg.push_back(f);
  }
  dev.Push(kAccount, testkit::ScriptFrame::Ok(5231, protocol::Encode(push)));
  ASSERT_TRUE(Heartbeat());
  ASSERT_EQ(Mgr::SharedInstance()->friendFightDict().size(), 3u);
  Mgr::SharedInstance()->ClearData();
  EXPECT_TRUE(Flush());
  std::vector<int32_t> refused;
  const auto sent = dev.Account(kAccount)->friends.repliesSent;
  for (const auto& r : sent)
    if (r.replyType == Mgr::Refuse) refused.push_back(r.indexId);
  std::sort(refused.begin(), refused.end());  // separate requests: any arrival order
  EXPECT_EQ(refused, (std::vector<int32_t>{11, 13}));
  // Counts replies of every type, so a reply of another kind to invitation 12 would show up here
  // too.
  EXPECT_EQ(sent.size(), 2u);
  EXPECT_TRUE(Mgr::SharedInstance()->friendFightDict().empty());
}

TEST_F(InteractionTest, TheRefreshCoolsDownFiveSecondsAndAFoundOpenRingIsEnteredByNumberOnly) {
  QVFriendFightWindow* wnd = QVFriendFightWindow::Create();
  ASSERT_NE(wnd, nullptr);
  GO* w = wnd->gameObject();
  Tap(w->Find("ArenaFightBtn"));
  ASSERT_TRUE(Replied(5250));
  GO* refresh = w->Find("ArenaFightPanel/RefreshBtn");
  Tap(refresh);
  // Read straight after the tap and then once a second, which gives six texts: 5 down to 1, then
  // the empty label when the cool-down ends.
  std::vector<std::string> shown{Text(w, "ArenaFightPanel/RefreshBtn/Label")};
  for (int s = 1; s <= 5; ++s) {
    engine::Engine::RunFor(1.0);
    shown.push_back(Text(w, "ArenaFightPanel/RefreshBtn/Label"));
    // At the fifth second the button is live again, so only the first four readings expect the
    // press to miss.
    if (s < 5) {
      EXPECT_NE(uikit::Press(refresh), refresh) << s;  // cooling: no hit
    }
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"5", "4", "3", "2", "1", ""}));
  EXPECT_EQ(uikit::Press(refresh), refresh);

  // An empty password makes the ring open to all, which lets the search enter it directly:
  // confirming leads to a 5254 with no password step between.
  const int32_t ring = testkit::DevFriendsOpenRing(dev, kOther, "Mossy Hollow", "");
  Tap(w->Find("ArenaFightPanel/SearchBtn"));
  ASSERT_NE(QVArenaHandleWindow::m_self, nullptr);
  GO* dialog = QVArenaHandleWindow::m_self->gameObject();
  dialog->Find("Panel/SearchGroup/Number")->GetComponent<uikit::UIInput>()->Insert(std::to_string(ring));
  Tap(dialog->Find("Panel/ConfirmBtn"));
  ASSERT_TRUE(Replied(5254));
  protocol::ChallengeRingCS sent;
  ASSERT_TRUE(protocol::Decode(dev.Account(kAccount)->friends.lastRingRequest, sent));
  EXPECT_EQ(sent.ringId, ring);
  // Compares encoded lengths with a request that holds the ring number alone, so any further field
  // that was sent would make the sizes differ.
  EXPECT_EQ(protocol::Encode(sent).size(), protocol::Encode([&] {
                                             protocol::ChallengeRingCS only;
                                             only.ringId = ring;
                                             only.password.reset();
                                             return only;
                                           }())
                                               .size());
  EXPECT_EQ(dev.Account(kAccount)->friends.lastRingRequest.find('\x12'), std::string::npos);  // no password field
  // The 5254 reply alone does not prove that the room is open yet, so the test runs frames until
  // the fake screens note it.
  ASSERT_TRUE(testkit::FramesUntil([&] { return !screens.ringRooms.empty(); }));
  EXPECT_EQ(RingRooms(), std::vector<int32_t>{ring});
}

// The ring tab pages through the server's rings, hides the rows a shorter
// page leaves over, asks for no page past either end, and follows the rings
// other trainers open and close while it is shown.
TEST_F(InteractionTest, TheRingListPagesHidesSpareRowsAndFollowsOtherTrainersRings) {
  // Two rings to a page split the three rings below into a full page and a page of one, which the
  // label shows as 1/2 and 2/2.
  dev.EditAccount(kAccount, [](testkit::DevAccount& acc) { acc.friends.ringsPerPage = 2; });
  for (const char* name : {"Fern Court", "Gravel Pit", "Moss Step"}) testkit::DevFriendsOpenRing(dev, kOther, name, "");
  QVFriendFightWindow* wnd = QVFriendFightWindow::Create();
  ASSERT_NE(wnd, nullptr);
  GO* w = wnd->gameObject();
  // Skips rows that are gone or hidden, because the list keeps spare rows that still carry the
  // text of an earlier ring.
  auto shown = [&] {
    std::vector<std::string> names;
    for (const auto& h : wnd->m_ArenaFightItemList)
      if (h && h->activeSelf()) names.push_back(Text(h.Get(), "ArenaInfo/Name"));
    return names;
  };
  // Counts list requests in the server's log, so a tap that should ask for nothing can be checked
  // by an unchanged count.
  auto asked = [&] {
    const auto log = dev.GameRequestLog();
    return std::count(log.begin(), log.end(), 5250);
  };
  Tap(w->Find("ArenaFightBtn"));
  ASSERT_TRUE(Replied(5250));
  EXPECT_EQ(shown(), (std::vector<std::string>{"Fern Court", "Gravel Pit"}));
  EXPECT_EQ(Text(w, "Page/Label"), "1/2");

  int before = asked();
  Tap(w->Find("Page/PrevBtn"));  // already on the first page
  // Waits until nothing is pending before counting; checked straight after the tap, a wrongly sent
  // request might not be in the log yet.
  ASSERT_TRUE(Flush());
  EXPECT_EQ(asked(), before);
  Tap(w->Find("Page/NextBtn"));
  ASSERT_TRUE(Replied(5250));
  // The second row held Gravel Pit and is now hidden, not removed, which is what leaves room for
  // the ring opened below.
  EXPECT_EQ(shown(), std::vector<std::string>{"Moss Step"});
  EXPECT_EQ(Text(w, "Page/Label"), "2/2");
  before = asked();
  Tap(w->Find("Page/NextBtn"));  // the last page
  ASSERT_TRUE(Flush());
  EXPECT_EQ(asked(), before);

  // A ring opened elsewhere takes the hidden row; one more finds the page
  // full and waits for the next list.
  testkit::DevFriendsOpenRing(dev, kOther, "Reed Hall", "");
  ASSERT_TRUE(Heartbeat());
  EXPECT_EQ(shown(), (std::vector<std::string>{"Moss Step", "Reed Hall"}));
  testkit::DevFriendsOpenRing(dev, kOther, "Slate Yard", "");
  ASSERT_TRUE(Heartbeat());
  EXPECT_EQ(shown(), (std::vector<std::string>{"Moss Step", "Reed Hall"}));
  // Its owner closing his rings takes them off the tab.
  testkit::DevFriendsCloseRings(dev, kOther);
  ASSERT_TRUE(Heartbeat());
  EXPECT_EQ(shown(), std::vector<std::string>{});
}

// A ring's row shows its owner's team power.
TEST_F(InteractionTest, ARingRowShowsItsOwnersPower) {
  // A partner for the owner: the server reckons its power.
  dev.EditAccount(kOther, [](testkit::DevAccount& acc) {
    protocol::Card& card = acc.game.creatures.emplace_back();
    card.id = 90001;
    card.cardId = 1004;
  });
  const int32_t power = testkit::DevTrainerPower(*dev.Account(kOther));
  // Without this check a power of 0 would match a row that was never filled with a real value.
  ASSERT_GT(power, 0);
  testkit::DevFriendsOpenRing(dev, kOther, "Fern Court", "");
  QVFriendFightWindow* wnd = QVFriendFightWindow::Create();
  ASSERT_NE(wnd, nullptr);
  Tap(wnd->gameObject()->Find("ArenaFightBtn"));
  ASSERT_TRUE(Replied(5250));
  ASSERT_FALSE(wnd->m_ArenaFightItemList.empty());
  EXPECT_EQ(Text(wnd->m_ArenaFightItemList.front().Get(), "Fighting"), std::to_string(power));
}

TEST_F(InteractionTest, TheRingDialogCapsLevelsAndReadsNonNumbersAsZero) {
  QVArenaHandleWindow* dialog = QVArenaHandleWindow::Create(QVArenaHandleWindow::HandleType::Create, 0, true);
  ASSERT_NE(dialog, nullptr);
  engine::Engine::RunFrame();
  GO* d = dialog->gameObject();
  auto input = [&](const char* path) { return d->Find(std::string("Panel/CreateGroup/") + path)->GetComponent<uikit::UIInput>(); };
  EXPECT_EQ(input("MinLevel")->value(), "0");
  EXPECT_EQ(input("MaxLevel")->value(), "100");
  // Each level is read on its own: 150 is cut to the cap of 100, and a text that is no number
  // becomes 0. The request checked below holds exactly these two values.
  input("MinLevel")->set_value("150");
  input("MaxLevel")->set_value("x");
  input("Password")->Insert("reed-42");
  input("Name")->Insert("Pebble Court");
  // The password shows as masks; the name as typed.
  EXPECT_FALSE(uikit::ShowsText(d, "reed-42"));
  // Seven masks stand for the seven characters of the password.
  EXPECT_TRUE(uikit::ShowsText(d, "*******"));
  EXPECT_TRUE(uikit::ShowsText(d, "Pebble Court"));
  Tap(d->Find("Panel/ConfirmBtn"));
  ASSERT_TRUE(Replied(5252));
  protocol::SetupRingCS sent;
  ASSERT_TRUE(protocol::Decode(dev.Account(kAccount)->friends.lastRingRequest, sent));
  EXPECT_EQ(sent.levelLimitMin, 100);
  EXPECT_EQ(sent.levelLimitMax, 0);
  EXPECT_EQ(sent.password.value_or(""), "reed-42");
  // Shown again: the levels and password reset, the name kept.
  QVArenaHandleWindow::Create(QVArenaHandleWindow::HandleType::Create, 0, true);
  // The inputs are looked up in the same dialog object as before: the 5252 handler closed it, and
  // Create brought it back instead of making another.
  EXPECT_EQ(input("MinLevel")->value(), "0");
  EXPECT_EQ(input("Password")->value(), "");
  EXPECT_EQ(input("Name")->value(), "Pebble Court");
  EXPECT_EQ(Text(d, "Panel/Title"), "Open a Ring");

  // A second call turns the shown dialog to the new mode in place; a room
  // without a password shows no hint and keeps its password input shut.
  struct Case {
    bool needPassword;
  };
  // The room without a password comes first, so the second pass also proves that the hint and the
  // input are switched on again after being shut.
  for (const Case& c : {Case{false}, Case{true}}) {
    SCOPED_TRACE(c.needPassword);
    EXPECT_EQ(QVArenaHandleWindow::Create(QVArenaHandleWindow::HandleType::Enter, 4321, c.needPassword), dialog);
    EXPECT_EQ(Text(d, "Panel/Title"), "Enter the Ring");
    EXPECT_FALSE(d->Find("Panel/CreateGroup")->activeSelf());
    EXPECT_TRUE(d->Find("Panel/EnterGroup")->activeSelf());
    EXPECT_EQ(d->Find("Panel/EnterGroup/Number")->GetComponent<uikit::UIInput>()->value(), "4321");
    EXPECT_EQ(d->Find("Panel/EnterGroup/Tips")->activeSelf(), c.needPassword);
    EXPECT_EQ(d->Find("Panel/EnterGroup/Password")->GetComponent<uikit::BoxCollider>()->enabled(), c.needPassword);
    if (!c.needPassword) continue;
    d->Find("Panel/EnterGroup/Password")->GetComponent<uikit::UIInput>()->Insert("reed-42");
    EXPECT_FALSE(uikit::ShowsText(d, "reed-42"));
    EXPECT_TRUE(uikit::ShowsText(d, "*******"));
  }
  // The search mode has to hide the group that the enter mode left showing, not only show its own.
  EXPECT_EQ(QVArenaHandleWindow::Create(QVArenaHandleWindow::HandleType::Search, 0, true), dialog);
  EXPECT_EQ(Text(d, "Panel/Title"), "Find a Ring");
  EXPECT_TRUE(d->Find("Panel/SearchGroup")->activeSelf());
  EXPECT_FALSE(d->Find("Panel/EnterGroup")->activeSelf());
}

TEST_F(InteractionTest, ThePickerMakesItsIconsOnceAndAnIconSendsItsNameOnce) {
  // Stands in for the map and records each emoticon it is asked to show, with the player it
  // belongs to.
  testkit::FakeMapView map;
  const auto& bubbles = map.emoticons;
  GO* faces = GO::Create("Faces");
  auto* atlas = faces->AddComponent<uikit::UIAtlas>();
  for (int n = 1; n <= 12; ++n) atlas->spriteList.push_back({std::to_string(n), 0, 0, 64, 64});
  GO* panel = GO::Create("EmoticonPanel");
  GO::Create("Grid", panel)->AddComponent<uikit::UIGrid>()->maxPerLine = 4;
  GO* item = GO::Create("EmoticonItem", panel);
  item->AddComponent<uikit::UISprite>()->set_atlas(atlas);
  item->AddComponent<uikit::BoxCollider>();
  item->AddComponent<uikit::UIButton>();
  // The item serves as the template for the icons, so it is itself kept out of sight.
  item->SetActive(false);
  auto* picker = panel->AddComponent<QVEmoticonPanel>();
  // Show works as a toggle, so the panel must start hidden for the first call to open it.
  panel->SetActive(false);

  picker->Show();
  ASSERT_EQ(picker->m_EmoticonItemList.size(), 12u);
  // Twelve icons are enough to test the order: sorted as plain text, 10 would come right after 1.
  for (int n = 1; n <= 12; ++n) EXPECT_EQ(picker->m_EmoticonItemList[n - 1]->name(), std::to_string(n));
  // The second call closes the panel and the third opens it again, which is when a picker that
  // rebuilt its icons would end up with 24.
  picker->Show();
  EXPECT_FALSE(panel->activeSelf());
  picker->Show();
  EXPECT_EQ(picker->m_EmoticonItemList.size(), 12u);  // made once
  engine::Engine::RunFrame();
  // Index 2 is the third icon, whose sprite is named 3; that name is the text expected in the
  // bubble.
  Tap(picker->m_EmoticonItemList[2].Get());
  EXPECT_FALSE(panel->activeSelf());
  ASSERT_TRUE(Replied(5011));
  const auto log = dev.GameRequestLog();
  EXPECT_EQ(std::count(log.begin(), log.end(), 5011), 1);
  // The bubble comes from the server's 5011 reply and carries this player's own id, so one entry
  // also shows that the tap did not draw a second one locally.
  EXPECT_EQ(bubbles, (std::vector<std::pair<int32_t, std::string>>{{PlayerId(kAccount), "3"}}));
}

TEST(EmoticonAtlases, LoadUpToTheFirstMissingAsset) {
  engine::Application::set_streamingAssetsPath(QV_UI_DATA_DIR);
  QVEmoticonResMgr::ResetForTests();
  QVEmoticonResMgr* store = QVEmoticonResMgr::ShareInstance();
  // Atlases are numbered from 1 and loading ends at the first gap, so this count has to follow the
  // sample data.
  EXPECT_EQ(store->size(), 3u);  // the sample has 1 to 3
  ASSERT_NE(store->GetAtlasByResName("3"), nullptr);
  EXPECT_EQ(store->GetAtlasByResName("3")->spriteList.size(), 4u);
  EXPECT_EQ(store->GetAtlasByResName("4"), nullptr);
  // The store is shared by the whole process, so it is emptied again lest a later test find these
  // atlases.
  QVEmoticonResMgr::ResetForTests();
}

}  // namespace
