/*
 * Exercises the friend feature at two levels: the request store and the offline-time text by
 * direct calls, and the windows by simulated touches against a dev server. The window tests share
 * a fixture that logs one account in and adds a second counterpart. They arrange friendships and
 * requests on the server, tap buttons found by layout path, wait for the numbered reply, then
 * compare the labels with the server's own account data. The wait has to come before the check,
 * because rows and counters change only once the reply has been handled. The store and several
 * window pointers are static, so state left by one test would reach the next.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "client/player/qv_user_data_mgr.h"
#include "client/social/chat/qv_chat_panel.h"
#include "client/social/friends/qv_check_other_window.h"
#include "client/social/friends/qv_friend_data_manager.h"
#include "client/social/friends/qv_friend_list_window.h"
#include "client/social/friends/qv_friend_rows.h"
#include "client/social/social_test_support.h"
#include "client/ui/qv_popup_window.h"
#include "client/ui/qv_query_window.h"
#include "platform/engine/scene_manager.h"
#include "client/core/qv_stored_settings.h"
#include "platform/settings/settings_store.h"
#include "testkit/dev_friends.h"
#include "testkit/dev_stock_accounts.h"
#include "testkit/fake_providers.h"

namespace {

using GO = engine::GameObject;

// Fills just the two fields that these store tests compare and leaves the others at their
// defaults.
protocol::FriendMsg Request(int32_t msgId, int32_t from) {
  protocol::FriendMsg m;
  m.msgId = msgId;
  m.friendId = from;
  return m;
}

// Returns (message id, sender id) pairs in stored order, so a comparison checks the position of an
// entry as well as its presence.
std::vector<std::pair<int32_t, int32_t>> Pending() {
  std::vector<std::pair<int32_t, int32_t>> out;
  for (const auto& m : QVFriendDataManager::GetInstance()->m_waitReceiveFriendList) out.emplace_back(m.msgId, m.friendId);
  return out;
}

// Calls the store directly, with no server or window. Sender 7 is listed twice on purpose: a merge
// may touch only the first of the two entries, while a removal has to take both.
TEST(FriendRequestStore, MergesByReplacingTheSendersEntryInPlaceAndRemovesEveryEntryOfAPlayer) {
  QVFriendDataManager::ResetForTests();
  QVFriendDataManager* store = QVFriendDataManager::GetInstance();
  store->SetWaitReceiveFriendList({Request(1, 7), Request(2, 8), Request(3, 7)});
  store->m_midwayReceiveFriend = Request(4, 7);
  store->AddMidWayReceiveFriend();
  // Message 4 from sender 7 overwrites {1, 7} at index 0. The later {3, 7} stays, so the merge
  // stops at the first match.
  EXPECT_EQ(Pending(), (std::vector<std::pair<int32_t, int32_t>>{{4, 7}, {2, 8}, {3, 7}}));
  // The merge also empties the held slot, which is why a repeated call further down adds nothing.
  EXPECT_FALSE(store->m_midwayReceiveFriend);
  store->m_midwayReceiveFriend = Request(5, 9);
  store->AddMidWayReceiveFriend();
  // Sender 9 has no entry to replace, so the message goes to the end.
  EXPECT_EQ(Pending().back(), std::make_pair(5, 9));
  store->AddMidWayReceiveFriend();  // nothing held
  // Three entries were set and one was appended; the call with an empty slot must leave the count
  // at four.
  EXPECT_EQ(Pending().size(), 4u);
  store->RemoveWaitReceiveFriendList(7);
  EXPECT_EQ(Pending(), (std::vector<std::pair<int32_t, int32_t>>{{2, 8}, {5, 9}}));
  store->SetWaitReceiveFriendList({});
  EXPECT_FALSE(store->IsFriendBtnRedPoint());
  QVFriendDataManager::ResetForTests();
}

// Pins the edges between units. Exactly 3600 seconds still reads in minutes, as 59, and 3601 is
// the first value in hours; 86399 gives 23 whole hours and 86400 the first day. 200000 seconds is
// about 2.3 days and reads 2. Nonzero values under a minute, the negative one included, read as 1
// minute, since only 0 means online.
TEST(FriendRowText, OfflineTimeReadsInWholeUnitsTowardZero) {
  // The unit texts bring their own leading space, so the expected strings show the number and unit
  // simply joined.
  uikit::Localization::Set("friends", {{"ONLINE", "online"}, {"OUTLINE", ""}, {"MINUTE", " min"}, {"HOUR", " h"},
                                       {"DAY", " d"}});
  uikit::Localization::set_language("friends");
  const std::pair<int32_t, const char*> cases[] = {
      {0, "online"},  {59, "1 min"},    {3600, "59 min"}, {3601, "1 h"}, {86399, "23 h"},
      {86400, "1 d"}, {200000, "2 d"}, {-10, "1 min"},  {30, "1 min"},
  };
  for (auto [t, text] : cases) EXPECT_EQ(QVFriendItem::OffTimeText(t), text) << t;
  // The localization table is global; without the reset these texts would still be in force for
  // later tests.
  uikit::Localization::Reset();
}

// Gives each window test a logged-in account, two possible counterparts (kOther and kThird), a
// fake city screen and short texts whose results are easy to compare.
class FriendsWindowTest : public social_test::SocialDevTest {
 protected:
  static constexpr const char* kThird = "brisk";

  // The order matters: the base sets up the dev server first, then the static client state is
  // cleared, and the extra account and the reply routes are in place before the login, so that
  // replies from then on find their handlers.
  void SetUp() override {
    SocialDevTest::SetUp();
    QVFriendDataManager::ResetForTests();
    // The selected row is a static member, so a selection made in an earlier test would otherwise
    // still be held here.
    QVFriendItem::m_friendSeleteItem = {};
    testkit::DevAccount third{kThird, "not-a-real-pw-4", 0, 0, 0, "Brisk", 14, 0, {120001}};
    dev.AddAccount(std::move(third));
    QVFriendDataManager::InstallReplyRoutes();
    screens.city.screen = true;
    Texts({{"ONLINE", "online"}, {"OUTLINE", ""}, {"MINUTE", " min"}, {"HOUR", " h"}, {"DAY", " d"},
           {"PHY_RECEIVE", "Collect"}, {"HAD_RECVEIVE", "Collected"}, {"LEVEL", "Lv.{0}"}});
    LogIn();
  }
  void TearDown() override {
    QVFriendDataManager::ResetForTests();
    SocialDevTest::TearDown();
  }

  // Waits for the friend list reply, so callers can read the rows at once. It uses EXPECT because
  // gtest's ASSERT macros can't be used in a function that returns a value.
  QVFriendListWindow* Open() {
    QVFriendListWindow* wnd = QVFriendListWindow::Create();
    EXPECT_NE(wnd, nullptr);
    EXPECT_TRUE(Replied(5201));
    return wnd;
  }
  // Looks the window up on each call and uses the result unchecked, so it may be called only while
  // the window is open.
  GO* Win() { return QVFriendListWindow::Find()->gameObject(); }
  // Searches the direct children by name prefix, so a suffix on the instance's name does no harm.
  // Null means the button carries no dot.
  static GO* DotOn(GO* button) {
    for (GO* c : button->children())
      if (c->name().starts_with("OperationRedPoint")) return c;
    return nullptr;
  }
  // Gives one "name:offline text" string per live row, in display order, for example "Orrin:2
  // min". Sorting checks rely on that order being kept.
  std::vector<std::string> FriendRows() {
    std::vector<std::string> names;
    for (auto& h : QVFriendListWindow::Find()->m_friendList)
      if (h) names.push_back(h->Find("Name")->GetComponent<uikit::UILabel>()->text() + ":" +
                             h->Find("OffTime")->GetComponent<uikit::UILabel>()->text());
    return names;
  }
  // Taps the right-hand button of the question dialog once it has had time to open. A failed
  // ASSERT in here leaves only this helper, so the test itself goes on to its next wait and fails
  // there.
  void Confirm() {
    engine::Engine::RunFor(1.5);  // the dialog opens
    ASSERT_NE(QVQueryWindow::m_self, nullptr);
    Tap(QVQueryWindow::m_self->gameObject()->Find("Camera/TwoBtnRight"));
  }

  // How often the city screen was asked to light its friend dot.
  int CityAsked() const {
    // Counts entries in the history of changes, which shows repeated requests that the current
    // value of the dot would hide.
    return static_cast<int>(std::count(screens.cityChanges.begin(), screens.cityChanges.end(),
                                       QVScreens::CityDotChange::FriendRemind));
  }

  testkit::FakeScreens screens;
  // Bound to a field of the member above it. Members are initialized in declaration order, so it
  // has to stay below screens.
  bool& cityDot = screens.city.friendDot;
};

// Follows two requests from their arrival, alongside a heartbeat, to the last acceptance. The dots
// on the tab, on the receive button and on the city screen have to stay while a request is left
// and go with the last one.
TEST_F(FriendsWindowTest, RequestsArriveOnOtherRepliesAndAcceptingTheLastByTouchClearsEveryDot) {
  testkit::DevFriendsApply(dev, kOther, kAccount);
  testkit::DevFriendsApply(dev, kThird, kAccount);
  ASSERT_TRUE(Heartbeat());
  ASSERT_EQ(Pending().size(), 2u);
  // Kept to tell a replaced entry from an untouched one: after Orrin asks again, index 0 must hold
  // the same player under a different message id.
  const int32_t firstId = Pending()[0].first;
  EXPECT_EQ(Pending()[0].second, PlayerId(kOther));
  EXPECT_EQ(CityAsked(), 1);  // the second arrival finds the dot already lit

  // Without the city screen the store takes the request and asks for no dot.
  cityDot = false;
  screens.city.screen = false;
  testkit::DevFriendsApply(dev, kOther, kAccount);
  ASSERT_TRUE(Heartbeat());
  EXPECT_EQ(CityAsked(), 1);
  ASSERT_EQ(Pending().size(), 2u);
  EXPECT_EQ(Pending()[0].second, PlayerId(kOther));  // in place, a new request
  EXPECT_NE(Pending()[0].first, firstId);
  // The city screen is back and its dot is lit by hand, so the dark dot expected at the end proves
  // that it was cleared, not that it was never lit.
  screens.city.screen = true;
  cityDot = true;

  Open();
  GO* addTab = Win()->Find("AddFriendBtn");
  ASSERT_NE(DotOn(addTab), nullptr);
  EXPECT_EQ(DotOn(addTab)->transform().localPosition, (engine::Vector3{-55, 49, 0}));
  Tap(addTab);
  // The rows and the counter below are read only after this reply, which the tap on the tab leads
  // to.
  ASSERT_TRUE(Replied(5205));
  GO* receiveBtn = Win()->Find("AddFriendPanel/ReceiveBtn");
  ASSERT_NE(DotOn(receiveBtn), nullptr);
  EXPECT_EQ(DotOn(receiveBtn)->transform().localPosition, (engine::Vector3{78, 14, 0}));
  // A reference to the window's own list, not a copy, so the loop below sees it shrink as rows are
  // dropped.
  auto& rows = QVFriendListWindow::Find()->m_waitReceiveItemList;
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(Win()->Find("AddFriendPanel/ReceivePanel/Counter")->GetComponent<uikit::UILabel>()->text(), "2/30");

  // Accepts the front row until none is left. With two rows the inner check runs once, after the
  // first acceptance; after the second the list is empty and the checks below the loop take over.
  while (!rows.empty()) {
    Tap(rows.front()->Find("ReceiveBtn"));
    ASSERT_TRUE(Replied(5207));
    // Gives the window a frame to finish dropping the accepted row before the list is read again.
    engine::Engine::RunFrame();
    if (!rows.empty()) {
      EXPECT_NE(DotOn(addTab), nullptr) << "a row is left";
    }
  }
  EXPECT_EQ(DotOn(addTab), nullptr);
  EXPECT_EQ(DotOn(receiveBtn), nullptr);
  EXPECT_FALSE(cityDot);
  EXPECT_TRUE(Pending().empty());
  EXPECT_EQ(Win()->Find("AddFriendPanel/ReceivePanel/Counter")->GetComponent<uikit::UILabel>()->text(), "0/30");

  Tap(Win()->Find("FriendListBtn"));
  ASSERT_TRUE(Replied(5201));
  std::vector<std::string> friends = FriendRows();
  // Both friends are online, and their order is not the subject here, so the names are sorted
  // before the comparison.
  std::sort(friends.begin(), friends.end());
  EXPECT_EQ(friends, (std::vector<std::string>{"Brisk:online", "Orrin:online"}));
  for (auto& h : QVFriendListWindow::Find()->m_friendList)  // online reads in the online green
    EXPECT_EQ(h->Find("OffTime")->GetComponent<uikit::UILabel>()->effectColor, uikit::Color::FromBytes(81, 134, 28));
}

// Covers the three outcomes of a search: nothing typed gives a hint, no match leaves the panel as
// it was, and a match replaces the recommendations. It then checks that a second tap on the add
// button is answered by the client alone.
TEST_F(FriendsWindowTest, ASearchByNameReplacesTheRecommendationsAndAnAskedPlayerIsNotAskedTwice) {
  Texts({{"INPUT_NAME_ID", "Type a name or an id"}, {"ADDED_FRIEND", "Already asked"}});
  Open();
  QVFriendListWindow* wnd = QVFriendListWindow::Find();
  // Returns the toast's text only while it is on screen and an empty string otherwise, so a toast
  // that has already gone can't satisfy a check.
  auto popup = [] {
    QVPopupWindow* p = QVPopupWindow::m_self;
    return p && p->m_contentLabel && p->gameObject()->activeInHierarchy() ? p->m_contentLabel->text() : std::string();
  };
  auto label = [](GO* root, const char* path) { return root->Find(path)->GetComponent<uikit::UILabel>()->text(); };
  Tap(Win()->Find("AddFriendBtn"));
  // The recommendations appear some frames after the tap, so the test runs frames until there are
  // rows to count.
  ASSERT_TRUE(testkit::FramesUntil([&] { return !wnd->m_RecommendItemList.empty(); }));
  const size_t recommended = wnd->m_RecommendItemList.size();
  GO* searchBtn = Win()->Find("AddFriendPanel/SearchBtn");
  auto* input = Win()->Find("AddFriendPanel/SearchInput")->GetComponent<uikit::UIInput>();

  Tap(searchBtn);  // nothing typed
  EXPECT_EQ(popup(), "Type a name or an id");
  input->Insert("Nobody Here");
  // Remembers how many replies have been seen. The recommendations also arrive as 5202, so a plain
  // wait for that number could be met by the older reply.
  size_t from = seen.size();
  Tap(searchBtn);
  ASSERT_TRUE(RepliedSince(from, 5202));
  EXPECT_TRUE(wnd->m_searchItemList.empty());  // no result: the recommendations and the text stay
  EXPECT_EQ(wnd->m_RecommendItemList.size(), recommended);
  EXPECT_EQ(input->value(), "Nobody Here");

  // The failed search left its text in the field, and Insert adds to what is there; without
  // clearing, the query would hold both names.
  input->set_value("");
  input->Insert("Brisk");
  from = seen.size();
  Tap(searchBtn);
  ASSERT_TRUE(RepliedSince(from, 5202));
  ASSERT_EQ(wnd->m_searchItemList.size(), 1u);
  // The same row is tapped twice below, so this pointer relies on the row staying in place after
  // the first request.
  GO* found = wnd->m_searchItemList[0].Get();
  EXPECT_EQ(label(found, "Name"), "Brisk");
  // A hit takes the place of the recommendations and uses up the typed text, the opposite of the
  // search without a result above.
  EXPECT_TRUE(wnd->m_RecommendItemList.empty());
  EXPECT_EQ(input->value(), "");

  from = seen.size();
  Tap(found->Find("AddBtn"));
  ASSERT_TRUE(RepliedSince(from, 5203));
  EXPECT_EQ(label(Win(), "AddFriendPanel/RequestPanel/Counter"), "1/30");
  EXPECT_EQ(dev.Account(kThird)->friends.received.size(), 1u);
  engine::Engine::RunFor(3.0);  // the earlier toast goes
  Tap(found->Find("AddBtn"));
  EXPECT_EQ(popup(), "Already asked");
  // Leaves time for a second request to reach the server's log. If the log were read at once, the
  // count of one could pass too early.
  engine::Engine::RunFor(0.5);
  const auto log = dev.GameRequestLog();
  EXPECT_EQ(std::count(log.begin(), log.end(), 5203), 1);
}

// Checks both directions of a pending request: Orrin has asked her before the window opens, and
// she asks Brisk between two refreshes.
TEST_F(FriendsWindowTest, TrainersWithARequestEitherWayAreNotRecommended) {
  testkit::DevFriendsApply(dev, kOther, kAccount);  // Orrin has asked her
  ASSERT_TRUE(Heartbeat());
  Open();
  QVFriendListWindow* wnd = QVFriendListWindow::Find();
  // Collects the names shown, skipping rows already destroyed, and sorts them so that the order
  // chosen by the server plays no part.
  auto recommended = [&] {
    std::vector<std::string> names;
    for (auto& h : wnd->m_RecommendItemList)
      if (h) names.push_back(h->Find("Name")->GetComponent<uikit::UILabel>()->text());
    std::sort(names.begin(), names.end());
    return names;
  };
  size_t from = seen.size();
  Tap(Win()->Find("AddFriendBtn"));
  ASSERT_TRUE(RepliedSince(from, 5202));
  EXPECT_EQ(wnd->m_waitReceiveItemList.size(), 1u);
  const std::vector<std::string> first = recommended();
  EXPECT_EQ(std::count(first.begin(), first.end(), "Orrin"), 0);
  // Brisk has to be offered at first; otherwise his absence after the refresh would prove nothing.
  ASSERT_EQ(std::count(first.begin(), first.end(), "Brisk"), 1);

  // She asks Brisk; a refresh no longer offers him either.
  testkit::DevFriendsApply(dev, kAccount, kThird);
  from = seen.size();
  Tap(Win()->Find("AddFriendPanel/RefreshBtn"));
  ASSERT_TRUE(RepliedSince(from, 5202));
  const std::vector<std::string> later = recommended();
  EXPECT_EQ(std::count(later.begin(), later.end(), "Orrin"), 0);
  EXPECT_EQ(std::count(later.begin(), later.end(), "Brisk"), 0);
  // Exactly one name fewer: the refresh drops Brisk and takes no other trainer with him.
  EXPECT_EQ(later.size() + 1, first.size());
}

// The stock trainers the server plays answer on its clock: her request to
// one is taken a few seconds later and he joins her friend rows; a while
// after her first look at her friends another asks her, and the request
// reaches her by push with the social dot; her next login brings it again,
// as the whole list of requests waiting.
TEST_F(FriendsWindowTest, TheServersOwnTrainersTakeAndSendRequestsOnItsClock) {
  Texts({{"INPUT_NAME_ID", "Type a name or an id"}, {"LEVEL", "Lv.{0}"}, {"ONLINE", "online"}});
  // This store is shared and could hold a value from earlier. Starting from 0 makes the later
  // nonzero check show that the pushed request lit the dot.
  engine::SettingsStore::Shared().SetInt(QVPerferKeys::SocalKeyRedPoint, 0);
  Open();
  QVFriendListWindow* wnd = QVFriendListWindow::Find();
  Tap(Win()->Find("AddFriendBtn"));
  ASSERT_TRUE(testkit::FramesUntil([&] { return !wnd->m_RecommendItemList.empty(); }));
  Win()->Find("AddFriendPanel/SearchInput")->GetComponent<uikit::UIInput>()->Insert("Brannoch");
  size_t from = seen.size();
  Tap(Win()->Find("AddFriendPanel/SearchBtn"));
  ASSERT_TRUE(RepliedSince(from, 5202));
  ASSERT_EQ(wnd->m_searchItemList.size(), 1u);
  from = seen.size();
  Tap(wnd->m_searchItemList[0]->Find("AddBtn"));
  ASSERT_TRUE(RepliedSince(from, 5203));

  // Moves the server's clock instead of waiting in real time. The friend list requested next then
  // shows the answer that has come due.
  dev.AdvanceClock(testkit::kDevFriendAnswerMs);
  Tap(Win()->Find("FriendListBtn"));
  ASSERT_TRUE(Replied(5201));
  EXPECT_EQ(FriendRows(), (std::vector<std::string>{"Brannoch:online"})) << "he took her request";
  EXPECT_TRUE(Pending().empty());

  // The two the server plays who are not her friends ask her.
  const std::multiset<int32_t> askers = {PlayerId(testkit::kLongTimeFriends[0]), PlayerId(testkit::kServerPlayedStranger)};
  // A multiset ignores the order of arrival but keeps duplicates, so one trainer asking twice
  // would not pass for two trainers asking once.
  auto senders = [] {
    std::multiset<int32_t> out;
    for (const auto& [msg, from] : Pending()) out.insert(from);
    return out;
  };
  dev.AdvanceClock(testkit::kDevFriendAskMs);
  ASSERT_TRUE(Heartbeat());
  ASSERT_EQ(Pending().size(), 2u) << "nobody asked her";
  EXPECT_EQ(senders(), askers);
  EXPECT_NE(engine::SettingsStore::Shared().GetInt(QVPerferKeys::SocalKeyRedPoint), 0) << "the social dot stays dark";
  dev.AdvanceClock(testkit::kDevFriendAskMs);
  ASSERT_TRUE(Heartbeat());
  EXPECT_EQ(Pending().size(), 2u) << "she is asked once by each";

  // A new client of hers: the login data brings what waits for her answer.
  QVFriendDataManager::ResetForTests();
  // The client's store was emptied just before this login, so the requests found afterwards can
  // only have come from the server.
  ASSERT_TRUE(testkit::DevClientLogIn(dev, kAccount, "not-a-real-pw-2"));
  QVNetworkProtocol::HttpMgr::HttpCmdRequest(1005, 0);
  ASSERT_TRUE(Replied(5204));
  ASSERT_EQ(Pending().size(), 2u);
  EXPECT_EQ(senders(), askers);
}

// The third number of each friendship is the offline time in seconds: 120 reads as 2 min and 7200
// as 2 h. The second is the stamina waiting to be collected, 0 from Orrin and 5 from Brisk. The
// two values order the friends in opposite ways, so each mode gives a different first row.
TEST_F(FriendsWindowTest, ModesSortTheRowsAndADeletedFriendStaysGone) {
  testkit::DevFriendsBefriend(dev, kAccount, kOther, {1, 0, 120});
  testkit::DevFriendsBefriend(dev, kAccount, kThird, {1, 5, 7200});
  Open();
  // The default mode puts the shorter absence first, 120 seconds before 7200.
  EXPECT_EQ(FriendRows(), (std::vector<std::string>{"Orrin:2 min", "Brisk:2 h"}));
  EXPECT_TRUE(Win()->Find("FriendPanel/PhyRedPoint")->activeSelf());
  {
    // The level reads as a level, and an offline time in the offline brown.
    GO* row = QVFriendListWindow::Find()->m_friendList[1].Get();
    EXPECT_EQ(row->Find("Level")->GetComponent<uikit::UILabel>()->text(), "Lv.14");
    EXPECT_EQ(row->Find("OffTime")->GetComponent<uikit::UILabel>()->effectColor, uikit::Color::FromBytes(134, 88, 28));
  }

  Tap(Win()->Find("FriendPanel/PhyBtn"));
  // In stamina mode Brisk's 5 comes before Orrin's 0, which reverses the rows.
  EXPECT_EQ(FriendRows(), (std::vector<std::string>{"Brisk:2 h", "Orrin:2 min"}));
  GO* brisk = QVFriendListWindow::Find()->m_friendList[0].Get();
  GO* get = brisk->Find("PhyPower/GetBtn");
  EXPECT_EQ(get->Find("Label")->GetComponent<uikit::UILabel>()->text(), "Collect");
  Tap(get);
  ASSERT_TRUE(Replied(5212));
  // Collected: redrawn and sorted again; Brisk's 0 now ties with Orrin's.
  for (auto& h : QVFriendListWindow::Find()->m_friendList)
    EXPECT_EQ(h->Find("PhyPower/GetBtn/Label")->GetComponent<uikit::UILabel>()->text(), "Collected");
  // With Brisk's stamina taken, no row has anything left to collect, so the mark on the mode
  // button goes out.
  EXPECT_FALSE(Win()->Find("FriendPanel/PhyRedPoint")->activeSelf());

  Tap(Win()->Find("FriendPanel/DelBtn"));
  GO* orrin = nullptr;
  // The row is found by player id because both rows now tie on stamina and their order is not
  // worth relying on.
  for (auto& h : QVFriendListWindow::Find()->m_friendList)
    if (h->GetComponent<QVFriendItem>()->m_friendId == PlayerId(kOther)) orrin = h.Get();
  ASSERT_NE(orrin, nullptr);
  Tap(orrin->Find("Delete/DeleteBtn"));
  Confirm();
  ASSERT_TRUE(Replied(5208));
  engine::Engine::RunFor(1.5);  // the dialog closes
  Tap(Win()->Find("FriendPanel/DelBtn"));  // back to the default mode: a redraw
  EXPECT_EQ(FriendRows(), (std::vector<std::string>{"Brisk:2 h"}));
  // The redraw shows that the client forgot the friend; this shows that the server did too.
  EXPECT_FALSE(dev.Account(kAccount)->friends.friends.count(PlayerId(kOther)));
}

// Gives stamina to one of two friends, then blocks that same friend from the details panel. The
// other friend's row serves as the control in both steps.
TEST_F(FriendsWindowTest, AGiftOfStaminaMarksItsRowAndABlockFromTheCheckPanelTakesTheFriendAway) {
  Texts({{"ONLINE", "online"}, {"SEND", "Give"}, {"HAD_SEND", "Given"}, {"PHY_POWER_SEND_OK", "Stamina given"},
         {"LEFTPHYPOWERCOUNT", "Collections left: {0}"}, {"LIST_SUCCEED", "Blocked"}});
  auto user = std::make_shared<LocalDataProto::QVLocalUserData>();
  // Supplies the limit after the slash in the friend counter, "2/50".
  user->m_localfriendInfo.ensure().m_maxFriend = 50;
  QVUserDataMgr::SharedInstance()->SetLocalData(user);
  testkit::DevFriendsBefriend(dev, kAccount, kOther, {1, -1, 0});
  testkit::DevFriendsBefriend(dev, kAccount, kThird, {1, -1, 0});
  Open();
  QVFriendListWindow* wnd = QVFriendListWindow::Find();
  auto text = [](GO* root, const char* path) {
    GO* go = root ? root->Find(path) : nullptr;
    auto* label = go ? go->GetComponent<uikit::UILabel>() : nullptr;
    return label ? label->plainText() : std::string("<none>");
  };
  // Searches again on each call, so a check after a redraw reads the current row. Null means the
  // friend has no row, which is what the block has to bring about.
  auto rowOf = [&](const char* account) -> GO* {
    for (auto& h : wnd->m_friendList)
      if (h && h->GetComponent<QVFriendItem>()->m_friendId == PlayerId(account)) return h.Get();
    return nullptr;
  };
  auto popup = [] {
    QVPopupWindow* p = QVPopupWindow::m_self;
    return p && p->m_contentLabel && p->gameObject()->activeInHierarchy() ? p->m_contentLabel->text() : std::string();
  };
  EXPECT_EQ(text(Win(), "FriendPanel/FriendNum"), "2/50");
  EXPECT_EQ(text(Win(), "FriendPanel/LeftPhyPower"), "Collections left: 5");

  Tap(Win()->Find("FriendPanel/PhyBtn"));
  ASSERT_NE(rowOf(kOther), nullptr);
  EXPECT_EQ(text(rowOf(kOther), "PhyPower/SendBtn/Label"), "Give");
  Tap(rowOf(kOther)->Find("PhyPower/SendBtn"));
  ASSERT_TRUE(Replied(5211));
  EXPECT_EQ(popup(), "Stamina given");
  EXPECT_EQ(text(rowOf(kOther), "PhyPower/SendBtn/Label"), "Given");
  // The reply for Orrin must mark his row alone; Brisk can still be given stamina.
  EXPECT_EQ(text(rowOf(kThird), "PhyPower/SendBtn/Label"), "Give");

  // Back to the default buttons; the details of one friend, then a block.
  Tap(Win()->Find("FriendPanel/PhyBtn"));
  // The details button belongs to the default set of buttons, so stamina mode had to be left by
  // the second tap on its button first.
  Tap(rowOf(kOther)->Find("Default/DetailsBtn"));
  GO* panel = Win()->Find("CheckPanel");
  ASSERT_TRUE(panel->activeSelf());
  EXPECT_EQ(text(panel, "FriendName"), "Orrin");
  EXPECT_EQ(text(panel, "FriendLel"), std::to_string(dev.Account(kOther)->level));
  Tap(panel->Find("BlackBtn"));
  ASSERT_TRUE(Replied(5003));
  EXPECT_EQ(popup(), "Blocked");
  EXPECT_FALSE(panel->activeSelf());
  // The block removes the friend as well: the panel closes, the row goes and the counter falls
  // from 2 to 1, without a new list being opened.
  EXPECT_EQ(rowOf(kOther), nullptr);
  EXPECT_NE(rowOf(kThird), nullptr);
  EXPECT_EQ(text(Win(), "FriendPanel/FriendNum"), "1/50");
  EXPECT_EQ(dev.Account(kAccount)->friends.blacklist, std::vector<int32_t>{PlayerId(kOther)});
}

// Follows a gift in both directions and compares the server's numbers with the labels: what she
// gives waits on Orrin's side, and what he gives is credited to her once.
TEST_F(FriendsWindowTest, StaminaGivenEitherWayWaitsOnTheOtherSideAndCollectingItCreditsTheTablesAmount) {
  Texts({{"ONLINE", "online"}, {"SEND", "Give"}, {"HAD_SEND", "Given"}, {"PHY_RECEIVE", "Collect"},
         {"HAD_RECVEIVE", "Collected"}, {"LEFTPHYPOWERCOUNT", "Collections left: {0}"}});
  // The -1 means that nothing has been given, and the collect button stays hidden. A 0, as in the
  // sorting test, shows the button as already collected.
  testkit::DevFriendsBefriend(dev, kAccount, kOther, {1, -1, 0});
  Open();
  QVFriendListWindow* wnd = QVFriendListWindow::Find();
  auto orrinRow = [&]() -> GO* {
    for (auto& h : wnd->m_friendList)
      if (h && h->GetComponent<QVFriendItem>()->m_friendId == PlayerId(kOther)) return h.Get();
    return nullptr;
  };
  auto text = [](GO* go) { return go->GetComponent<uikit::UILabel>()->plainText(); };
  Tap(Win()->Find("FriendPanel/PhyBtn"));
  ASSERT_NE(orrinRow(), nullptr);
  EXPECT_FALSE(orrinRow()->Find("PhyPower/GetBtn")->activeSelf());  // nothing from Orrin yet
  Tap(orrinRow()->Find("PhyPower/SendBtn"));
  ASSERT_TRUE(Replied(5211));
  EXPECT_EQ(text(orrinRow()->Find("PhyPower/SendBtn/Label")), "Given");
  // Quenra's gift waits for Orrin: the friend table's two points.
  EXPECT_EQ(dev.Account(kOther)->friends.friends.at(PlayerId(kAccount)).vitGainSurplus, 2);

  // Orrin gives back; the next friend list offers it to collect.
  testkit::DevFriendsGiveStamina(dev, kOther, kAccount);
  // Leaving the tab and coming back makes the window ask for the friend list again, which is how
  // Orrin's gift becomes visible.
  Tap(Win()->Find("AddFriendBtn"));
  Tap(Win()->Find("FriendListBtn"));
  ASSERT_TRUE(Replied(5201));
  GO* get = orrinRow()->Find("PhyPower/GetBtn");
  ASSERT_TRUE(get->activeSelf());
  EXPECT_EQ(text(get->Find("Label")), "Collect");
  EXPECT_TRUE(Win()->Find("FriendPanel/PhyRedPoint")->activeSelf());
  // The starting amount is remembered, so the check is on the gain of 2 and does not depend on the
  // account's initial stamina.
  const int32_t apBefore = dev.Account(kAccount)->pve.ap;
  const size_t from = seen.size();
  Tap(get);
  ASSERT_TRUE(RepliedSince(from, 5212));
  ASSERT_TRUE(RepliedSince(from, 9101));  // the new stamina in the same reply
  EXPECT_EQ(dev.Account(kAccount)->pve.ap, apBefore + 2);
  EXPECT_EQ(text(orrinRow()->Find("PhyPower/GetBtn/Label")), "Collected");
  // The allowance starts at 5, as the gift test shows, and one collection takes one from it.
  EXPECT_EQ(text(Win()->Find("FriendPanel/LeftPhyPower")), "Collections left: 4");
  EXPECT_FALSE(Win()->Find("FriendPanel/PhyRedPoint")->activeSelf());

  // Held by the server: the next list still reads it collected.
  Tap(Win()->Find("AddFriendBtn"));
  Tap(Win()->Find("FriendListBtn"));
  ASSERT_TRUE(Replied(5201));
  EXPECT_EQ(text(orrinRow()->Find("PhyPower/GetBtn/Label")), "Collected");
  EXPECT_EQ(text(Win()->Find("FriendPanel/LeftPhyPower")), "Collections left: 4");
  // Reading the list again must not pay a second time: the total stays 2 above the start, not 4.
  EXPECT_EQ(dev.Account(kAccount)->pve.ap, apBefore + 2);
}

// Refusing a received request and withdrawing a sent one both end in reply 5206. Each has to
// remove the row here and the entry on the server; only the withdrawal asks for confirmation
// first.
TEST_F(FriendsWindowTest, RefusingAndWithdrawingByTouchAskTheServerAndDropTheRows) {
  testkit::DevFriendsApply(dev, kOther, kAccount);
  ASSERT_TRUE(Heartbeat());
  Open();
  Tap(Win()->Find("AddFriendBtn"));
  ASSERT_TRUE(Replied(5202));  // the first opening asks for recommendations
  auto& recommended = QVFriendListWindow::Find()->m_RecommendItemList;
  ASSERT_TRUE(testkit::FramesUntil([&] { return !recommended.empty(); }));
  GO* brisk = nullptr;
  // Picks Brisk by player id, since his place among the recommendations is not fixed.
  for (auto& h : recommended)
    if (h->GetComponent<QVRecommendItem>()->m_player.m_friendId == PlayerId(kThird)) brisk = h.Get();
  ASSERT_NE(brisk, nullptr);
  Tap(brisk->Find("AddBtn"));
  ASSERT_TRUE(Replied(5203));
  auto& sent = QVFriendListWindow::Find()->m_waitRequestItemList;
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(dev.Account(kThird)->friends.received.size(), 1u);

  auto& received = QVFriendListWindow::Find()->m_waitReceiveItemList;
  ASSERT_EQ(received.size(), 1u);
  Tap(received[0]->Find("RefuseBtn"));
  ASSERT_TRUE(Replied(5206));
  engine::Engine::RunFrame();
  EXPECT_TRUE(received.empty());
  // With the last row gone, the panel shows its placeholder for an empty list.
  EXPECT_TRUE(Win()->Find("AddFriendPanel/ReceivePanel/Null")->activeSelf());
  EXPECT_TRUE(dev.Account(kAccount)->friends.received.empty());

  Tap(Win()->Find("AddFriendPanel/RequestBtn"));
  ASSERT_TRUE(Replied(5205));
  ASSERT_EQ(sent.size(), 1u);
  Tap(sent[0]->Find("CancelBtn"));
  Confirm();
  ASSERT_TRUE(Replied(5206));
  engine::Engine::RunFrame();
  EXPECT_TRUE(sent.empty());
  // The request was held on Brisk's side, so the withdrawal is checked on his account and not on
  // hers.
  EXPECT_TRUE(dev.Account(kThird)->friends.received.empty());
  const auto log = dev.GameRequestLog();
  // Recommendations were requested once, at the first opening; refusing, switching lists and
  // withdrawing must not ask for them again.
  EXPECT_EQ(std::count(log.begin(), log.end(), 5202), 1);
}

}  // namespace

namespace {

// Checks first which buttons each kind of card offers, then uses a single chat card to block the
// player and go on to a private chat.
TEST_F(FriendsWindowTest, ACardFromChatBlocksAndStaysOpenAndItsPrivateChatOpensTheChatWindow) {
  struct Case {
    QVCheckOtherWindow::Type type;
    bool block, visit;
  };
  // A card opened from chat can block but not visit; cards from the friend list and the ranking
  // are the reverse.
  for (const Case c : {Case{QVCheckOtherWindow::Type::E_CHAT, true, false},
                       Case{QVCheckOtherWindow::Type::E_FRIEND, false, true},
                       Case{QVCheckOtherWindow::Type::E_RANKING, false, true}}) {
    QVCheckOtherWindow* card = QVCheckOtherWindow::Create("1", "[ff0000]Orrin", 10, PlayerId(kOther), c.type);
    ASSERT_NE(card, nullptr);
    GO* go = card->gameObject();
    EXPECT_EQ(go->Find("Card/BlackBtn")->activeSelf(), c.block);
    EXPECT_EQ(go->Find("Card/CheckBtn")->activeSelf(), c.visit);
    // The bracketed colour code has to survive in the plain text, so a player's name appears as
    // typed and is not read as markup.
    EXPECT_EQ(go->Find("Card/Name")->GetComponent<uikit::UILabel>()->plainText(), "[ff0000]Orrin");
    engine::Destroy(go);
    // Runs a frame so that the destroyed card is gone before the next type is created.
    engine::Engine::RunFrame();
  }
  QVCheckOtherWindow* card =
      QVCheckOtherWindow::Create("1", "Orrin", 10, PlayerId(kOther), QVCheckOtherWindow::Type::E_CHAT);
  // A handle, not a raw pointer, because the test later asks whether the object still exists; it
  // reads as empty once the card is destroyed.
  engine::Handle<GO> go(card->gameObject());
  engine::Engine::RunFrame();
  Tap(go->Find("Card/BlackBtn"));
  ASSERT_TRUE(Replied(5003));
  // Lets a second pass, so a card that closed itself with a delay after the block would be
  // noticed.
  engine::Engine::RunFor(1.0);
  EXPECT_TRUE(go);
  EXPECT_EQ(dev.Account(kAccount)->friends.blacklist, std::vector<int32_t>{PlayerId(kOther)});
  // No chat window may exist yet; otherwise the one found below might not have been opened by the
  // button.
  ASSERT_EQ(QVChatPanel::GetInstance(), nullptr);
  Tap(go->Find("Card/PrivateBtn"));
  engine::Engine::RunFrame();
  EXPECT_FALSE(go);
  ASSERT_NE(QVChatPanel::GetInstance(), nullptr);
  EXPECT_EQ(QVChatPanel::GetInstance()->m_heroId, PlayerId(kOther));
}

}  // namespace
