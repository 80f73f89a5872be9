// The chat window and the city ticker driven by touches against the dev
// server, with another trainer speaking.
#include "client/social/chat/qv_chat_panel.h"

#include <cstdio>

#include "client/core/qv_server_time.h"
#include "client/social/chat/qv_chat_grid.h"
#include "client/social/chat/qv_chat_rows.h"
#include "client/social/chat/qv_city_last_chat.h"
#include "client/social/chat/qv_private_ui_listen.h"
#include "client/social/friends/qv_check_other_window.h"
#include "client/ui/qv_popup_window.h"
#include "client/ui/qv_query_window.h"
#include "client/social/social_test_support.h"
#include "client/ui/qv_ui_data_mgr.h"
#include "testkit/fake_providers.h"

namespace {

using social_test::SocialDevTest;
using testkit::DevChatChannel;
using testkit::DevChatLine;

// Fixture that opens the chat window on a logged-in client and plays the other side on the dev
// server. A line queued by Say shows nowhere until a reply comes back, so the tests follow it with
// Heartbeat, or with Replied after a tap that sends a request, before they look at rows, tips or
// the store.
class ChatPanelTest : public SocialDevTest {
 protected:
  void SetUp() override {
    SocialDevTest::SetUp();
    cityScreen.city.screen = true;  // the ticker stands over the city screen
    Texts({{"PRIVATE_CHAT", "{0} says"}, {"NOT_JOIN_GUILD", "No guild"}});
    LogIn();
  }
  testkit::FakeScreens cityScreen;
  // Runs one frame after creating the window, so that its start-up work is done before a test
  // reads its handles or taps its buttons.
  QVChatPanel* Open() {
    QVChatPanel* panel = QVChatPanel::Create();
    EXPECT_NE(panel, nullptr);
    engine::Engine::RunFrame();
    return panel;
  }
  // Queues a line from the other trainer. Only a private line needs `to`, while world and guild
  // lines leave it 0. Tests that set their own times or links fill a DevChatLine themselves.
  void Say(DevChatChannel channel, const std::string& text, int32_t to = 0) {
    DevChatLine line;
    line.fromAccount = kOther;
    line.channel = channel;
    line.text = text;
    line.toPlayerId = to;
    testkit::DevSocialSay(dev, line);
  }
  // The text a row shows, its pieces' markup stripped.
  static std::string Shown(const engine::Handle<engine::GameObject>& row) {
    // A row's text is spread over several label pieces. Pieces that are switched off are skipped,
    // so only what the player can see is joined.
    std::string out;
    for (const auto& piece : row->GetComponent<QVChatTextItem>()->labelCur)
      if (piece->activeSelf()) out += piece->GetComponent<uikit::UILabel>()->plainText();
    return out;
  }
  void Type(uikit::UIInput* input, const std::string& text) {
    input->set_value(text);
  }
  engine::GameObject* Find(QVChatPanel* p, const char* path) { return p->gameObject()->Find(path); }
};

TEST_F(ChatPanelTest, AnotherTrainersLinesRideOnAnUnrelatedReplyIntoStoreWindowAndTicker) {
  QVCityLastChat::Create();
  QVChatPanel* panel = Open();
  for (int i = 0; i < 35; ++i) Say(DevChatChannel::World, "m" + std::to_string(i));
  ASSERT_TRUE(Heartbeat());
  const auto& world = QVChattingDataMgr::SharedInstance()->GetWorldChattingList();
  // The store caps a channel at 30 lines and drops from the front: of the 35 lines m0 to m34, the
  // first five go and m5 becomes the oldest.
  ASSERT_EQ(world.size(), 30u);
  EXPECT_EQ(world.front().chatStr, "m5");
  EXPECT_EQ(world.back().chatStr, "m34");
  ASSERT_EQ(panel->m_pubChatItemList.size(), 30u);
  EXPECT_EQ(Shown(panel->m_pubChatItemList.back()), "m34");

  QVCityLastChat* ticker = QVCityLastChat::GetInstance();
  ASSERT_NE(ticker, nullptr);
  std::vector<std::string> rows;
  for (const auto& row : ticker->m_chatItemList) {
    std::string text;
    for (const auto& piece : row->GetComponent<QVCityLastChatItem>()->labelCur)
      text += piece->GetComponent<uikit::UILabel>()->plainText();
    // A ticker row carries a lead-in before the message. Cutting just past the first ": " leaves
    // the bare text, such as "m31", to compare.
    rows.push_back(text.substr(text.find(": ") + 2));
  }
  // The ticker keeps far fewer rows than the window: only the newest four of the 35 lines, still
  // oldest first.
  EXPECT_EQ(rows, (std::vector<std::string>{"m31", "m32", "m33", "m34"}));
  // Each row fades from its making: background and name, not the message.
  const engine::Handle<engine::GameObject> first = ticker->m_chatItemList.front();
  auto alphaOf = [&](const char* child) { return first->Find(child)->GetComponent<uikit::UIWidget>()->alpha(); };
  EXPECT_FLOAT_EQ(alphaOf("Bg"), 1.0f);
  // The steps add up to bracket a row's life: at 1.9 s it is half faded, at 3.6 s all four rows
  // still stand, and at 3.9 s they are gone.
  engine::Engine::RunFor(1.9);
  EXPECT_NEAR(alphaOf("Bg"), 0.5f, 0.05f);
  EXPECT_NEAR(alphaOf("Name"), 0.5f, 0.05f);
  engine::Engine::RunFor(1.7);
  EXPECT_EQ(ticker->m_chatItemList.size(), 4u);
  engine::Engine::RunFor(0.3);
  EXPECT_TRUE(ticker->m_chatItemList.empty());
  // The list being empty is not enough: the row objects must have left the node too, or faded rows
  // would pile up under it.
  EXPECT_EQ(ticker->m_chatItemNode->gameObject()->children().size(), 0u);
}

// Each row shows when its line was said, by the server's clock: two lines a
// minute and a half apart show times ninety seconds apart.
TEST_F(ChatPanelTest, EachRowShowsTheServersTimeOfItsLine) {
  // The server's date is the device clock moved on by its own; the device
  // clock stands still here, so only the server's clock moves.
  struct StillClock {
    StillClock() { QVServerTime::SetDeviceClock([] { return int64_t{1'790'000'000'000}; }); }
    // The destructor takes the frozen clock away on every way out, including the early return of a
    // failed ASSERT, so it can't leak into the next test.
    ~StillClock() { QVServerTime::SetDeviceClock({}); }
  } still;
  QVChatPanel* panel = Open();
  Say(DevChatChannel::World, "first");
  // The clock is moved between the two lines, in milliseconds: 90'000 is the ninety seconds the
  // rows must show. Both lines then arrive on one heartbeat, so a row stamped on arrival would
  // show no gap.
  dev.AdvanceClock(90'000);
  Say(DevChatChannel::World, "second");
  ASSERT_TRUE(Heartbeat());
  engine::Engine::RunFrame();  // the rows start
  ASSERT_EQ(panel->m_pubChatItemList.size(), 2u);
  auto seconds = [&](size_t row) {
    const std::string shown = panel->m_pubChatItemList[row]->GetComponent<QVChatTextItem>()->m_timeLabel->text();
    int h = -1, m = -1, sec = -1;
    EXPECT_EQ(std::sscanf(shown.c_str(), "%d:%d:%d", &h, &m, &sec), 3) << shown;
    return h * 3600 + m * 60 + sec;
  };
  // Adding a day before the remainder keeps the gap right across midnight: 23:59:30 is 86370 and
  // 00:01:00 is 60, and (60 - 86370 + 86400) % 86400 is 90.
  EXPECT_EQ((seconds(1) - seconds(0) + 86400) % 86400, 90);
}

// Another player's lines on any tab keep at most the store's 30 rows on the
// open window, the oldest destroyed first.
TEST_F(ChatPanelTest, EveryTabKeepsAtMostTheStoresRowsOldestGoingFirst) {
  dev.EditAccount(kAccount, [](testkit::DevAccount& acc) { acc.guildName = "Tidewardens"; });
  QVChatPanel* panel = Open();
  struct Case {
    const char* name;
    DevChatChannel channel;
    // A reference to the panel's own vector, not a copy: the table is built while the lists are
    // still empty, and the checks below must see the rows added later.
    const std::vector<engine::Handle<engine::GameObject>>& rows;
    engine::GameObject* grid;
  };
  const Case cases[] = {
      {"world", DevChatChannel::World, panel->m_pubChatItemList, panel->m_grid->gameObject()},
      {"guild", DevChatChannel::Guild, panel->m_guildChatItemList, panel->m_guildGrid->gameObject()},
      {"private", DevChatChannel::Private, panel->m_priChatItemList, panel->m_priGrid->gameObject()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Sixty lines come in three batches of twenty, so the cap is crossed between replies and not
    // just within one. The numbers run 0 to 59, and the last thirty, 30 to 59, must remain.
    for (int frame = 0; frame < 3; ++frame) {
      for (int i = 0; i < 20; ++i)
        Say(c.channel, std::string(c.name) + std::to_string(frame * 20 + i),
            c.channel == DevChatChannel::Private ? PlayerId(kAccount) : 0);
      ASSERT_TRUE(Heartbeat());
    }
    ASSERT_EQ(c.rows.size(), QVChattingDataMgr::CST_MAX_CHATTING_COUNT);
    // Counts the grid's children as well as the list, which catches a row that was dropped from
    // the list but left standing in the grid.
    EXPECT_EQ(c.grid->childCount(), QVChattingDataMgr::CST_MAX_CHATTING_COUNT);
    EXPECT_EQ(c.rows.front()->GetComponent<QVChatTextItem>()->m_chatText, std::string(c.name) + "30");
    EXPECT_EQ(c.rows.back()->GetComponent<QVChatTextItem>()->m_chatText, std::string(c.name) + "59");
  }
}

// On the world tab another trainer's portrait opens their card; a block is
// offered, a city visit is not.
TEST_F(ChatPanelTest, AWorldLinesPortraitOpensItsSendersCard) {
  Texts({{"PRIVATE_CHAT", "{0} says"}, {"LEVEL", "Lv.{0}"}});
  QVChatPanel* panel = Open();
  Say(DevChatChannel::World, "anyone for the ring?");
  ASSERT_TRUE(Heartbeat());
  ASSERT_FALSE(panel->m_pubChatItemList.empty());
  // The new row gets a frame to start before its portrait is tapped.
  engine::Engine::RunFrame();
  ASSERT_TRUE(engine::FindObjectsOfType<QVCheckOtherWindow>().empty());
  Tap(panel->m_pubChatItemList.back()->Find("Portrait"));
  engine::Engine::RunFrame();
  const auto cards = engine::FindObjectsOfType<QVCheckOtherWindow>();
  ASSERT_EQ(cards.size(), 1u);
  engine::GameObject* card = cards.front()->gameObject();
  EXPECT_EQ(card->Find("Card/Name")->GetComponent<uikit::UILabel>()->plainText(), "Orrin");
  EXPECT_EQ(card->Find("Card/Level")->GetComponent<uikit::UILabel>()->plainText(), "Lv.10");
  EXPECT_TRUE(card->Find("Card/BlackBtn")->activeSelf());
  EXPECT_FALSE(card->Find("Card/CheckBtn")->activeSelf());
}

TEST_F(ChatPanelTest, APrivateLineLightsTheTipUnlessThePrivateTabIsShown) {
  QVChatPanel* panel = Open();
  DevChatLine same;
  same.fromAccount = kOther;
  same.channel = DevChatChannel::Private;
  same.toPlayerId = PlayerId(kAccount);
  same.text = "psst";
  same.chatTime = 5000;
  // A line counts as news only when its time is later than the previous one. With both at 5000 the
  // row is still made but no tip lights; 5001 against the same 5000 lights it.
  same.prevChatTime = 5000;
  testkit::DevSocialSay(dev, same);
  ASSERT_TRUE(Heartbeat());
  EXPECT_FALSE(panel->PrivateRedTip->activeSelf());
  EXPECT_FALSE(QVChattingDataMgr::SharedInstance()->IsPrivateChatHaveRed);

  same.chatTime = 5001;
  testkit::DevSocialSay(dev, same);
  ASSERT_TRUE(Heartbeat());
  EXPECT_TRUE(panel->PrivateRedTip->activeSelf());
  EXPECT_TRUE(QVChattingDataMgr::SharedInstance()->IsPrivateChatHaveRed);
  // The private row keeps the sender for the portrait tap.
  ASSERT_EQ(panel->m_priChatItemList.size(), 2u);
  // The private row shows its sender through the PRIVATE_CHAT text, so "{0} says" gives "Orrin
  // says".
  EXPECT_EQ(panel->m_priChatItemList.back()->GetComponent<QVChatTextItem>()->m_heroname, "Orrin says");

  Tap(Find(panel, "PrivateBtn"));
  // Showing the private tab clears the tip on the button and the store's flag together. The next
  // line, at 5002, is newer again but must light neither while the tab stays shown.
  EXPECT_FALSE(panel->PrivateRedTip->activeSelf());
  EXPECT_FALSE(QVChattingDataMgr::SharedInstance()->IsPrivateChatHaveRed);
  same.chatTime = 5002;
  testkit::DevSocialSay(dev, same);
  ASSERT_TRUE(Heartbeat());
  EXPECT_FALSE(panel->PrivateRedTip->activeSelf());

  // The portrait of the sender's row makes them the target under their own name.
  engine::Engine::RunFrame();
  Tap(panel->m_priChatItemList.back()->Find("Portrait"));
  EXPECT_EQ(panel->m_heroId, PlayerId(kOther));
  // The target's name is built from the sender's plain name with "To" in front, not from the
  // "Orrin says" that the row displays.
  EXPECT_EQ(panel->m_heroName, "ToOrrin");
}

TEST_F(ChatPanelTest, ASendIsAnsweredInTheChannelItWasSentOnWithTheServersText) {
  QVChatPanel* panel = Open();
  Type(panel->m_worldInput.Get(), "hello [FF0000]all");
  // The server's accepted text differs from what was typed, so the row and the store can only pass
  // if they take the text from the answer and not from the input.
  dev.EditAccount(kAccount, [](testkit::DevAccount& a) { a.social.nextAcceptedText = "hello [FF0000]***"; });
  Tap(Find(panel, "WorldInput/SendBtn"));
  Tap(Find(panel, "PrivateBtn"));  // switched before the answer
  ASSERT_TRUE(Replied(5002));
  ASSERT_EQ(panel->m_pubChatItemList.size(), 1u);
  // The typed "[FF0000]" must come out as visible characters. Shown strips markup, so a row that
  // took it for a colour code would lose it here.
  EXPECT_EQ(Shown(panel->m_pubChatItemList.back()), "hello [FF0000]***");
  EXPECT_TRUE(panel->m_priChatItemList.empty());
  // A reference into the store, so the later checks on this list see the second line without
  // fetching it again.
  const auto& world = QVChattingDataMgr::SharedInstance()->GetWorldChattingList();
  ASSERT_EQ(world.size(), 1u);
  EXPECT_EQ(world.back().chatStr, "hello [FF0000]***");
  EXPECT_EQ(panel->m_worldInput->value(), "");

  // The other trainer got the line as a world frame.
  EXPECT_EQ(dev.Account(kOther)->social.prevChatTime, world.back().chatTime);

  // A "/" line is stored with the server's time but gets no row; without
  // the developer option the developers' commands are plain text too.
#ifdef QV_DEVELOPER_TOOLS
  const std::string slashLine = "/hello";
#else
  const std::string slashLine = "/cid";
#endif
  Tap(Find(panel, "WorldBtn"));
  Type(panel->m_worldInput.Get(), slashLine);
  Tap(Find(panel, "WorldInput/SendBtn"));
  ASSERT_TRUE(Replied(5002));
  EXPECT_EQ(panel->m_pubChatItemList.size(), 1u);
  ASSERT_EQ(world.size(), 2u);
  EXPECT_EQ(world.back().chatStr, slashLine);
  EXPECT_GT(world.back().chatTime, world.front().chatTime);
}

TEST_F(ChatPanelTest, PrivateAndGuildSendsNeedATargetAndAGuild) {
  Texts({{"PRIVATE_CHAT", "{0} says"}, {"NOT_JOIN_GUILD", "No guild"}, {"CHOOSE_CHAT_TARGET", "Pick a trainer first"}});
  QVChatPanel* panel = Open();
  Tap(Find(panel, "PrivateBtn"));
  Type(panel->m_privateInput.Get(), "hi");
  Tap(Find(panel, "PrivateInput/SendBtn"));  // no target: nothing sent, the player is told why
  // The input is emptied even though nothing was sent.
  EXPECT_EQ(panel->m_privateInput->value(), "");
  {
    QVPopupWindow* toast = QVPopupWindow::m_self;
    ASSERT_NE(toast, nullptr);
    EXPECT_TRUE(toast->gameObject()->activeInHierarchy());
    EXPECT_EQ(toast->m_contentLabel->text(), "Pick a trainer first");
  }
  panel->PrivateChatting(PlayerId(kOther), "Orrin");
  Type(panel->m_privateInput.Get(), "hi Orrin");
  Tap(Find(panel, "PrivateInput/SendBtn"));
  ASSERT_TRUE(Replied(5002));
  ASSERT_EQ(panel->m_priChatItemList.size(), 1u);
  auto& priv = QVChattingDataMgr::SharedInstance()->GetPrivateChattingList();
  ASSERT_EQ(priv.size(), 1u);
  EXPECT_EQ(priv.back().recvID, PlayerId(kOther));
  const auto log = dev.GameRequestLog();
  // Exactly one send is logged, the one to Orrin, which proves that the attempt without a target
  // never reached the server.
  EXPECT_EQ(std::count(log.begin(), log.end(), 5002), 1);

  // The guild line reaches the other trainer of the guild.
  Tap(Find(panel, "GuildBtn"));
  Type(panel->m_guildInputCS.Get(), "guild hi");
  Tap(Find(panel, "GuildInput/SendBtn"));
  ASSERT_TRUE(Replied(5002));
  EXPECT_EQ(panel->m_guildChatItemList.size(), 1u);
  // The other trainer's latest chat time has moved past that of the private line, so something
  // said after it, the guild line, was delivered to them.
  EXPECT_GT(dev.Account(kOther)->social.prevChatTime, priv.back().chatTime);

  // The store going while the window is open leaves it no dangling list.
  QVChattingDataMgr::Release();
  EXPECT_EQ(panel->m_worldChatList, nullptr);
  // Switching tabs would read the store's lists, so the tap shows that the window copes once they
  // are gone. The `priv` reference above points into the released store and must not be used from
  // here on.
  Tap(Find(panel, "WorldBtn"));
}

// Two trainers of the server's guild hear each other on the guild tab: the
// leader takes in an applicant who played under another guild name before,
// and each one's guild line reaches the other.
TEST_F(ChatPanelTest, AGuildLineReachesTheOtherMemberOfTheGuildJoinedOnTheServer) {
  dev.EditAccount(kOther, [](testkit::DevAccount& a) { a.guildName = "Emberfall"; });
  const int32_t leader = PlayerId(kOther), applicant = PlayerId(kAccount);
  dev.EditGuilds([&](testkit::DevGuildWorld& w) {
    testkit::DevGuild& g = w.guilds.emplace_back();
    g.id = 7100;
    g.name = "Emberfall";
    g.members.push_back({leader, "Orrin", 2, 10, 0, 0, 0, 0, kOther});
    g.applicants.push_back({applicant, "Quenra", 0, 12, 0, 0, 0, 0, kAccount});
  });
  auto as = [&](const char* account, const char* password) {
    // A failed ASSERT returns from this lambda only, so the test itself carries on and fails at a
    // later step.
    ASSERT_TRUE(testkit::DevClientLogIn(dev, account, password));
  };
  as(kOther, "not-a-real-pw-3");
  protocol::ApplyForAllianceRetCS take;
  take.targetId = applicant;
  take.accept = true;
  QVNetworkProtocol::HttpMgr::HttpCmdRequest(9006, take, false);
  ASSERT_TRUE(Replied(9006));
  protocol::SendChatCS welcome;
  welcome.chatStr = "welcome aboard";
  welcome.chatType = 2;
  // The leader's line is sent as a bare request, since no window is open yet. The window is made
  // after the switch to the applicant, so what it shows belongs to that login.
  QVNetworkProtocol::HttpMgr::HttpCmdRequest(5002, welcome, false);
  ASSERT_TRUE(Replied(5002));

  as(kAccount, "not-a-real-pw-2");
  QVChatPanel* panel = Open();
  ASSERT_TRUE(Heartbeat());
  engine::Engine::RunFrame();
  ASSERT_EQ(panel->m_guildChatItemList.size(), 1u);
  // Guild rows show the bare name, without the PRIVATE_CHAT wording that private rows use.
  EXPECT_EQ(panel->m_guildChatItemList.back()->GetComponent<QVChatTextItem>()->m_heroname, "Orrin");
  EXPECT_EQ(Shown(panel->m_guildChatItemList.back()), "welcome aboard");

  Tap(Find(panel, "GuildBtn"));
  Type(panel->m_guildInputCS.Get(), "glad to be here");
  Tap(Find(panel, "GuildInput/SendBtn"));
  ASSERT_TRUE(Replied(5002));

  // Drops the lines gathered under the applicant's login. What the leader's list holds afterwards
  // must have come from the server, and it is the applicant's line alone, not the leader's own
  // welcome.
  QVChattingDataMgr::Release();
  as(kOther, "not-a-real-pw-3");
  ASSERT_TRUE(Heartbeat());
  const auto& guild = QVChattingDataMgr::SharedInstance()->GetGuildChattingList();
  ASSERT_EQ(guild.size(), 1u);
  EXPECT_EQ(guild.back().chatStr, "glad to be here");
  EXPECT_EQ(guild.back().playerInfo->name, "Quenra");
}

TEST_F(ChatPanelTest, ThePrivateChatPopupActsOnItsPlayerAndBlocksOnlyAfterAYes) {
  Texts({{"BLACKLIST", "Block"}, {"YESORNO_BLACK_LIST", "Sure?"}});
  QVChatPanel* panel = Open();
  QVPrivateUIListen* popup = QVPrivateUIListen::Find();
  ASSERT_NE(popup, nullptr);
  auto sent = [this](int32_t id) {
    const auto log = dev.GameRequestLog();
    return std::count(log.begin(), log.end(), id);
  };

  // Opened for nobody: its buttons send nothing.
  popup->ShowFor(0, "");
  engine::Engine::RunFrame();
  Tap(Find(panel, "PrivateUI/AddFriendlist"));
  Tap(Find(panel, "PrivateUI/Blacklist"));
  EXPECT_EQ(QVQueryWindow::m_self, nullptr);
  // Calls the confirmation directly, as a yes would. With player id 0 it must still send nothing,
  // so the guard can't rest on the dialog alone.
  panel->ConfirmBlackListListen();
  engine::Engine::RunFrame();
  // 5003 is the block and 5203 the friend request, as the taps further down show.
  EXPECT_EQ(sent(5003) + sent(5203), 0);

  const int32_t orrin = PlayerId(kOther);
  popup->ShowFor(orrin, "Orrin");
  Tap(Find(panel, "PrivateUI/Blacklist"));
  engine::Engine::RunFor(1.5);  // the dialog opens
  ASSERT_NE(QVQueryWindow::m_self, nullptr);
  EXPECT_EQ(sent(5003), 0);  // nothing until the yes
  Tap(QVQueryWindow::m_self->gameObject()->Find("Camera/TwoBtnRight"));
  ASSERT_TRUE(Replied(5003));
  const std::vector<int32_t> blocked = dev.Account(kAccount)->friends.blacklist;
  EXPECT_NE(std::find(blocked.begin(), blocked.end(), orrin), blocked.end());
  EXPECT_TRUE(Find(panel, "PrivateUI")->activeSelf());  // the popup stays

  engine::Engine::RunFor(1.5);  // the dialog closes
  Tap(Find(panel, "PrivateUI/AddFriendlist"));
  ASSERT_TRUE(Replied(5203));

  // One tap does three things: it closes the popup, switches to the private tab and makes the
  // popup's player the chat target.
  Tap(Find(panel, "PrivateUI/Startprivate"));
  EXPECT_FALSE(Find(panel, "PrivateUI")->activeSelf());
  EXPECT_TRUE(panel->IsPrivateShown());
  EXPECT_EQ(panel->m_heroId, orrin);
  EXPECT_TRUE(panel->m_privateClick->activeSelf());
  EXPECT_FALSE(panel->m_worldClick->activeSelf());

  popup->ShowFor(orrin, "Orrin");
  Tap(Find(panel, "PrivateUI/CloseBtn"));
  EXPECT_FALSE(Find(panel, "PrivateUI")->activeSelf());
}

TEST_F(ChatPanelTest, FaceItemsGoToTheShownInputAndCreatureLinksAskForTheCreature) {
  QVChatPanel* panel = Open();
  // Text waits in the hidden private input, to show that a picked face goes to the world input
  // alone and leaves this one untouched.
  Type(panel->m_privateInput.Get(), "keep");
  Tap(Find(panel, "WorldInput/FaceBtn"));
  engine::Engine::RunFrame();
  engine::GameObject* face = panel->m_spriteNode->gameObject()->FindChild("{3}");
  ASSERT_NE(face, nullptr);
  Tap(face);
  // The picker's item is named "{3}", but the token it puts into the message is "{f3}".
  EXPECT_EQ(panel->m_worldInput->value(), "{f3}");
  EXPECT_EQ(panel->m_privateInput->value(), "keep");
  Tap(Find(panel, "FacePanel/CloseBtn"));
  EXPECT_FALSE(panel->m_spritePanel->activeSelf());

  DevChatLine link;
  link.fromAccount = kOther;
  link.text = "look+Moonfang+1";
  link.msgType = 2;
  link.petId = 880077;
  testkit::DevSocialSay(dev, link);
  ASSERT_TRUE(Heartbeat());
  ASSERT_EQ(panel->m_pubChatItemList.size(), 1u);
  engine::GameObject* show = panel->m_pubChatItemList.back()->Find("Show/Show");
  ASSERT_TRUE(show->activeSelf());
  auto* box = show->GetComponent<uikit::BoxCollider>();
  EXPECT_EQ(box->size.x, 180);
  // With a width of 180 centred on -75, the tap area runs from -165 to 15 along x, mostly to the
  // left of the link's origin.
  EXPECT_EQ(box->center.x, -75);
  engine::Engine::RunFrame();
  // The owner's record comes back; the ticker hands it to the creature show.
  dev.EditAccount(kOther, [](testkit::DevAccount& acc) {
    protocol::Card moonfang;
    // The id has to match the petId of the link above, since that is how the creature is picked
    // out of the owner's record.
    moonfang.id = 880077;
    moonfang.cardId = 1001;
    acc.game.creatures.push_back(moonfang);
  });
  testkit::FakeScreens screens;
  Tap(show);
  QVCityLastChat::Create();  // made after the tap: it would cover the row
  // The ticker has to exist before this answer is taken in, because it passes the creature on.
  // That leaves the gap between the tap and the reply as the only place to create it.
  ASSERT_TRUE(Replied(5008));
  ASSERT_EQ(screens.shownCreatures.size(), 1u);
  EXPECT_EQ(screens.shownCreatures[0].first.id, 880077);
  EXPECT_EQ(screens.shownCreatures[0].second, "Orrin");
}

TEST_F(ChatPanelTest, TheTickerFollowsTheShowStateAndTheBattleEventsAndEndsOutsideTheCity) {
  // Hidden, the ticker is clear; over a city screen it stays faintly there.
  testkit::FakeScreens screens;
  QVChattingDataMgr::SharedInstance()->IsShowChatState = false;
  QVCityLastChat::Create();
  QVCityLastChat* ticker = QVCityLastChat::GetInstance();
  ASSERT_NE(ticker, nullptr);
  EXPECT_EQ(ticker->gameObject()->GetComponent<uikit::UIPanel>()->alpha, 0);
  screens.city.screen = true;
  QVCityLastChat::Create();
  // A second Create keeps the existing ticker and only brings its alpha up to date with the screen
  // now shown.
  ASSERT_EQ(QVCityLastChat::GetInstance(), ticker);
  EXPECT_EQ(ticker->gameObject()->GetComponent<uikit::UIPanel>()->alpha, 0.01f);

  events::Messenger::Broadcast(QVMacro::CST_BATTLE_OPEN_SCENE);
  // A battle switches off just the ticker's camera, so the ticker itself lives on and closing the
  // battle brings it back.
  EXPECT_FALSE(ticker->m_camera->enabled());
  events::Messenger::Broadcast(QVMacro::CST_BATTLE_CLOSE_SCENE);
  EXPECT_TRUE(ticker->m_camera->enabled());

  Say(DevChatChannel::World, "before the map");
  ASSERT_TRUE(Heartbeat());
  ASSERT_EQ(ticker->m_chatItemList.size(), 1u);
  screens.city.screen = false;  // the city screen goes with its map: the rows' own watch ends them
  engine::Engine::RunFrame();
  engine::Engine::RunFrame();
  ASSERT_EQ(QVCityLastChat::GetInstance(), ticker);
  // The row object is gone but its entry stays in the list as an empty handle, unlike a row that
  // fades out, which leaves the list too. Code that walks this list must therefore expect empty
  // handles.
  EXPECT_FALSE(ticker->m_chatItemList.front());
  EXPECT_TRUE(ticker->m_chatItemNode->gameObject()->children().empty());
}

}  // namespace
