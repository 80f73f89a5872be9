// The guild window against the dev server: opening, the in-guild header and
// members, and a guild's life from creation to the last member leaving.
#include <gtest/gtest.h>

#include <functional>

#include "client/guild/guild_test_support.h"
#include "client/guild/qv_guild_common.h"
#include "client/guild/union_data_logic.h"
#include "testkit/dev_replies.h"

namespace {

using guild_test::GuildTest;
using testkit::DevGuild;
using testkit::DevGuildMember;
using testkit::DevGuildWorld;
using guild_test::Member;
using QVNetworkProtocol::HttpMgr;
using QVNetworkProtocol::ToInt;

// Drives the guild window as a player would, with taps, typed names and confirmations, against a
// dev server whose guilds the tests set up and read back. GuildWith plants a guild for an account,
// LogIn loads the client's own guild record, and Open shows the window; the tests then check
// labels, buttons, sent requests and the stored record. That order matters, because a change made
// on the server after the window has asked does not show until it asks again. Positions appear as
// numbers: 2 leads the guild, 1 is vice and 0 a plain member.
constexpr const char* kPw = "not-a-real-pw-3";

class GuildWindowTest : public GuildTest {
 protected:
  int32_t PlayerId(const char* account) { return dev.Account(account)->playerId; }
  // A guild of level `lv` whose members are the account at `position` and `others`.
  void GuildWith(const char* account, int32_t position, std::vector<DevGuildMember> others, int32_t lv = 1) {
    // The member is named by the account and not by the player's display name, so a player added
    // as "orrin" with the name "Orrin" gets a row reading "orrin".
    DevGuildMember me = Member(PlayerId(account), account, position);
    me.account = account;
    dev.EditGuilds([&](DevGuildWorld& w) {
      DevGuild& g = w.guilds.emplace_back();
      g.id = 7100;
      g.name = "Emberfold";
      g.level = lv;
      g.exp = 1234;
      g.members = std::move(others);
      g.members.push_back(me);
    });
  }
  void Open() {
    waited.clear();
    QVUISystem::Instance()->ShowUI("QVGuild");
    ASSERT_NE(Window(), nullptr);
  }
  // The requests since `from`, sorted: they travel side by side.
  std::vector<int32_t> RequestsSince(size_t from) {
    auto all = Requests();
    // std::min keeps the start inside the list: with 3 requests and from at 5 the result is empty
    // instead of a range that starts past the end.
    std::vector<int32_t> out(all.begin() + static_cast<long>(std::min(from, all.size())), all.end());
    std::sort(out.begin(), out.end());
    return out;
  }
  engine::GameObject* MemberGrid() { return Find("Body/YesGuild")->Find("QVScrollViewY(Clone)/Grid"); }
  engine::GameObject* MemberRow(int n) { return MemberGrid()->FindChild(std::to_string(n)); }
};

// Plays a vice, position 1: in the guild but not its president. The two leader buttons must
// refuse, yet the applications window must open for this position.
TEST_F(GuildWindowTest, OpeningAsksByMembershipAndGatesTheLeaderButtons) {
  AddPlayer("orrin", "Orrin", 20);
  GuildWith("orrin", 1, {Member(1, "Vasko", 2)});
  LogIn("orrin", kPw);
  EXPECT_EQ(UnionDataLogic::Instance()->allianceInfo().postion, 1);
  EXPECT_TRUE(UnionDataLogic::Instance()->IsJoinUnion());
  EXPECT_FALSE(UnionDataLogic::Instance()->IsPresident());

  // Counted after the login, whose own requests would otherwise join the three expected.
  const size_t before = Requests().size();
  Open();
  // 9002 and 9007 wait with the waiting window; 9019 goes without it.
  EXPECT_EQ(waited, (std::vector<int>{0, 1}));
  ASSERT_TRUE(Idle());
  EXPECT_EQ(RequestsSince(before), (std::vector<int32_t>{9002, 9007, 9019}));
  EXPECT_TRUE(Shown("Body/YesGuild"));
  EXPECT_FALSE(Shown("Body/NoGuild"));

  for (const char* button : {"Body/YesGuild/LDBtn/IconChangeBtn", "Body/YesGuild/LDBtn/GGChangeBtn"}) {
    // Without clearing, the first button's refusal would still be there and pass for the second's.
    ClearPopup();
    Tap(button);
    EXPECT_EQ(Popup(), "Position too low") << button;
  }
  EXPECT_EQ(Find("Body/YesGuild/QVGuildHeadPortrait"), nullptr);
  Tap("Body/YesGuild/Button/GuildApplicationBtn");
  EXPECT_NE(Window("QVGuildApplication"), nullptr);
}

// The activity list's fruit-tree entry names the tree's stage from the
// server; a stage the client does not know (even int's last) shows the
// caption alone.
TEST_F(GuildWindowTest, TheActivityListNamesOnlyATreeStageItKnows) {
  AddPlayer("orrin", "Orrin", 20);
  GuildWith("orrin", 1, {Member(1, "Vasko", 2)});
  LogIn("orrin", kPw);
  struct Case {
    int32_t stage;
    std::string tip;
  };
  const std::string caption = uikit::Localization::Get("ACTIVITY_TITLE_366");
  // Stage 0 adds its own text to the caption. The others must add none: among them a negative
  // number, and a value that would overflow if 1 were added to it.
  const Case cases[] = {{0, caption + uikit::Localization::Get("ACTIVITY_TITLE_381")},
                        {INT32_MAX, caption},
                        {-1, caption},
                        {5, caption}};
  Open();
  ASSERT_TRUE(Idle());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stage);
    dev.EditGuilds([&](DevGuildWorld& w) { w.treeStatus = c.stage; });
    // Asking by hand brings the changed stage into the store while the window stays open; the
    // check of the store below tells a lost reply from a wrongly drawn list.
    HttpMgr::HttpCmdRequest(ToInt(qvguild::ProtocolId::E_RECHARGE_GUILD_MSG_9019), 0, false);
    ASSERT_TRUE(Idle());
    ASSERT_EQ(UnionDataLogic::Instance()->guildTreeInfo().curTreeStatus, c.stage);
    Tap("Body/YesGuildPart2/Button/ActivityBtn");
    engine::Engine::RunFrame();  // the list drawn before goes
    // The fruit tree's entry is the first of the list, the newest list last.
    engine::GameObject* tree = nullptr;
    // Does not stop at a match: each later one overwrites tree, which is how the newest list wins
    // over one not yet gone. The lambda is held in a std::function because it calls itself by
    // name.
    std::function<void(engine::GameObject*)> look = [&](engine::GameObject* at) {
      if (!at) return;
      if (at->name() == "1" && at->FindChild("Tip")) tree = at;
      for (engine::GameObject* child : at->children()) look(child);
    };
    look(Find("Body/YesGuildPart2/Activity"));
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(Text(tree, "Tip"), c.tip);
  }
}

TEST_F(GuildWindowTest, WithoutAGuildOnlyTheFirstPageIsAsked) {
  AddPlayer("orrin", "Orrin", 20);
  LogIn("orrin", kPw);
  // The guild holds only Vasko, so the player is outside it while the join list still has one
  // entry, enough for page 1 of 1.
  dev.EditGuilds([](DevGuildWorld& w) {
    DevGuild& g = w.guilds.emplace_back();
    g.id = 7200;
    g.name = "Saltmarch";
    g.members = {Member(1, "Vasko", 2)};
  });
  const size_t before = Requests().size();
  Open();
  EXPECT_EQ(waited, (std::vector<int>{0}));
  ASSERT_TRUE(Idle());
  EXPECT_EQ(RequestsSince(before), (std::vector<int32_t>{9003}));
  EXPECT_EQ(Sent<protocol::AllianceJoinListCS>(9003).back().reqPage, 1);
  EXPECT_TRUE(Shown("Body/NoGuild"));
  EXPECT_FALSE(Shown("Body/YesGuild"));
  EXPECT_EQ(Text("Body/NoGuild/Tip/Lable2"), "1/1");
}

TEST_F(GuildWindowTest, MembersShowByPositionWithHeaderAndDaysAway) {
  AddPlayer("orrin", "Orrin", 20);
  // Planted out of order to show the sort: positions 0, 2, 1, 3 and the own 0 come out as 2, 1, 0,
  // 0. Odo at position 3 gets no row. The last argument is seconds away: 86399 is one second short
  // of a day and shows nothing, 86400 shows "1 days ago".
  GuildWith("orrin", 0,
            {Member(11, "Ilsa", 0, 86399), Member(12, "Vasko", 2, 86400), Member(13, "Tamsin", 1), Member(14, "Odo", 3)},
            2);
  LogIn("orrin", kPw);
  Open();
  ASSERT_TRUE(Idle());
  EXPECT_EQ(Names(MemberGrid()), (std::vector<std::string>{"1", "2", "3", "4"}));
  std::vector<std::string> names, who;
  for (int n = 1; n <= 4; ++n) {
    names.push_back(Text(MemberRow(n), "Name"));
    who.push_back(MemberRow(n)->Find("Who")->GetComponent<uikit::UISprite>()->spriteName());
  }
  EXPECT_EQ(names, (std::vector<std::string>{"Vasko", "Tamsin", "Ilsa", "orrin"}));
  EXPECT_EQ(who, (std::vector<std::string>{"022", "023", "024", "024"}));
  EXPECT_EQ(Text(MemberRow(1), "LastDay"), "1 days ago");
  EXPECT_EQ(Text(MemberRow(3), "LastDay"), "");
  EXPECT_EQ(Mgr()->m_FuHzNums, 1);

  // The server counts five; level 2 holds 15 and needs 3000 experience.
  EXPECT_EQ(Text("Body/YesGuild/Tip/Lable3"), "Level: 2");
  EXPECT_EQ(Text("Body/YesGuild/Tip/Lable4"), "Members: 5/15");
  EXPECT_EQ(Text("Body/YesGuild/Tip/Lable5"), "1234/3000");
  // 1234 / 3000 is 0.4113; the bar is expected at two decimals, and the unrounded value would fail
  // this comparison.
  EXPECT_FLOAT_EQ(Find("Body/YesGuild/Lv")->GetComponent<uikit::UIProgressBar>()->value(), 0.41f);
  // A member gets no dialog on anyone.
  Tap(MemberRow(1), "the president's row");
  EXPECT_EQ(Find("Body/YesGuild/QVGuildTransfer"), nullptr);
}

// Rows are numbered by sorted place, which can shift when a position changes, so the tests find a
// member by the name shown. Gives the first match, or null when there is no match or no grid.
engine::GameObject* RowNamed(engine::GameObject* grid, const std::string& name) {
  for (size_t i = 0; grid && i < grid->childCount(); ++i)
    if (engine::GameObject* label = grid->GetChild(i)->Find("Name"))
      if (label->GetComponent<uikit::UILabel>()->text() == name) return grid->GetChild(i);
  return nullptr;
}

TEST_F(GuildWindowTest, AGuildFromCreationToItsLastPresidentLeaving) {
  AddPlayer("orrin", "orrin", 20);
  AddPlayer("brisa", "brisa", 20);
  LogIn("orrin", kPw);
  Open();
  ASSERT_TRUE(Idle());

  // Too few diamonds: the shop is offered before the name is even read.
  crystal = 100;
  Tap("Body/NoGuild/Button/GuildMakeBtn");
  engine::GameObject* make = Find("Body/NoGuild/QVGuildMake");
  ASSERT_NE(make, nullptr);
  Tap(make->Find("Body/NoGuild/Button/YesBtn"), "create");
  EXPECT_EQ(QueryText(), "Too few diamonds");
  CancelQuery();
  crystal = 1000;
  // The account on the server needs the amount as well, since it pays for the guild: 1000 falls to
  // 800 after the 9001 request.
  dev.EditAccount("orrin", [](testkit::DevAccount& a) { a.game.crystal = 1000; });

  Type(make->Find("Body/NoGuild/Name"), "ΑΒΓΔΕΖΗ");
  Tap(make->Find("Body/NoGuild/Button/YesBtn"), "create");
  EXPECT_EQ(Popup(), "Name too wide");
  // The width check is the client's own: seven Greek letters stop before a request, and six go
  // through with exactly one.
  EXPECT_TRUE(Sent<protocol::CreateAllianceCS>(9001).empty());
  Type(make->Find("Body/NoGuild/Name"), "ΑΒΓΔΕΖ");
  Tap(make->Find("Body/NoGuild/Button/YesBtn"), "create");
  ASSERT_TRUE(Idle());
  ASSERT_EQ(Sent<protocol::CreateAllianceCS>(9001).size(), 1u);
  EXPECT_EQ(dev.Account("orrin")->game.crystal, 800);
  EXPECT_TRUE(Shown("Body/YesGuild"));
  EXPECT_EQ(Text("Body/YesGuild/Tip/Lable2"), "Guild: ΑΒΓΔΕΖ");
  EXPECT_EQ(Text("Body/YesGuild/Tip/Lable4"), "Members: 1/10");
  EXPECT_EQ(UnionDataLogic::Instance()->allianceInfo().postion, 2);
  EXPECT_EQ(QVPlayer::sharedInstance()->GetGuildName(), "ΑΒΓΔΕΖ");
  // The window closes before the next login, and one frame lets it go, so that Open starts afresh
  // for the next account.
  Tap("Body/YesGuildPart2/CloseButton");
  engine::Engine::RunFrame();

  // A second trainer applies.
  LogIn("brisa", kPw);
  Open();
  ASSERT_TRUE(Idle());
  EXPECT_TRUE(Shown("Body/NoGuild/Button/GuildAddBtn"));
  Tap("Body/NoGuild/Button/GuildAddBtn");
  ASSERT_TRUE(Idle());
  EXPECT_FALSE(Shown("Body/NoGuild/Button/GuildAddBtn"));
  EXPECT_TRUE(Shown("Body/NoGuild/Button/GuildNoAddBtn"));
  EXPECT_EQ(Text("Body/NoGuild/Tip/Lable3"), "Applied: 1");
  Tap("Body/NoGuild/CloseButton");
  engine::Engine::RunFrame();

  // The president hears of it at once and accepts; a made-up member waits too.
  LogIn("orrin", kPw);
  EXPECT_TRUE(QVUISystem::Instance()->m_guildRed);
  // Changed on the server after the login but before Open, so the member list asked for on opening
  // already has Pell. With orrin and the accepted brisa that makes the three rows below.
  dev.EditGuilds([](DevGuildWorld& w) { w.guilds.back().members.push_back(Member(31, "Pell", 0)); });
  Open();
  ASSERT_TRUE(Idle());
  Tap("Body/YesGuild/Button/GuildApplicationBtn");
  engine::GameObject* apps = Window("QVGuildApplication");
  ASSERT_NE(apps, nullptr);
  engine::GameObject* appRow = apps->Find("Body/NoGuild/QVScrollViewY(Clone)/Grid/1");
  ASSERT_NE(appRow, nullptr);
  EXPECT_EQ(Text(appRow, "Name"), "brisa");
  Tap(appRow->Find("YesBtn"), "accept");
  ASSERT_TRUE(Idle());
  EXPECT_TRUE(Shown("Body/NoGuild/Tip/Tip7", "QVGuildApplication"));
  EXPECT_FALSE(QVUISystem::Instance()->m_guildRed);
  Tap("Body/NoGuild/Button/GuildBackBtn", "QVGuildApplication");
  ASSERT_TRUE(Idle());
  // The join limit was not touched, so going back must not send it.
  EXPECT_TRUE(Sent<protocol::SetAllianceJoinLimitCS>(9011).empty());
  ASSERT_EQ(MemberGrid()->childCount(), 3u);

  // Promote brisa; the level's one vice place is then taken.
  Tap(RowNamed(MemberGrid(), "brisa"), "brisa");
  engine::GameObject* dialog = Find("Body/YesGuild/QVGuildTransfer");
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(dialog->Find("Body/NoGuild/Button/UpBtn")->activeSelf());
  EXPECT_FALSE(dialog->Find("Body/NoGuild/Button/DownBtn")->activeSelf());
  Tap(dialog->Find("Body/NoGuild/Button/UpBtn"), "promote");
  EXPECT_EQ(QueryText(), "Promote brisa?");
  ConfirmQuery();
  EXPECT_EQ(Mgr()->m_FuHzNums, 1);
  Tap(RowNamed(MemberGrid(), "Pell"), "Pell");
  // The dialog for brisa may still be waiting to be destroyed; after one frame the path below
  // leads to Pell's.
  engine::Engine::RunFrame();
  ClearPopup();
  Tap(Find("Body/YesGuild/QVGuildTransfer/Body/NoGuild/Button/UpBtn"), "promote");
  EXPECT_EQ(Popup(), "At most 1 vice presidents");

  // Hand over the presidency: the own position is 0 from the reply on.
  Tap(RowNamed(MemberGrid(), "brisa"), "brisa");
  engine::Engine::RunFrame();
  Tap(Find("Body/YesGuild/QVGuildTransfer/Body/NoGuild/Button/TransferBtn"), "transfer");
  EXPECT_EQ(QueryText(), "Hand over to brisa?");
  ConfirmQuery();
  EXPECT_EQ(UnionDataLogic::Instance()->allianceInfo().postion, 0);
  // brisa now leads with position 2 and so sorts to the first row.
  EXPECT_EQ(Text(MemberGrid()->FindChild("1"), "Name"), "brisa");

  // Leave: page 1 of the list follows and the pushed record clears the guild.
  Tap("Body/YesGuild/Button/GuildQuitBtn");
  EXPECT_EQ(QueryText(), "Leave?");
  ConfirmQuery();
  EXPECT_EQ(Sent<protocol::AllianceJoinListCS>(9003).back().reqPage, 1);
  EXPECT_EQ(UnionDataLogic::Instance()->allianceInfo().allianceId, 0);
  EXPECT_FALSE(UnionDataLogic::Instance()->IsJoinUnion());
  EXPECT_TRUE(Shown("Body/NoGuild"));
  EXPECT_FALSE(Shown("Body/YesGuild"));
  // brisa and Pell remain; only orrin's own membership ends.
  EXPECT_EQ(dev.Guilds().guilds.back().members.size(), 2u);
}

// The leader buttons grey when the own position falls and brighten again
// when it rises, in the same window.
TEST_F(GuildWindowTest, LeaderButtonsFollowTheOwnPositionBothWays) {
  AddPlayer("orrin", "Orrin", 20);
  GuildWith("orrin", 2, {Member(1, "Vasko", 1)});
  LogIn("orrin", kPw);
  Open();
  ASSERT_TRUE(Idle());
  // A missing object or sprite reads as not grey, so the not-grey checks alone would not notice
  // it. The loop that sets the atlas dereferences each sprite first, which does.
  const auto grey = [this](const char* path) {
    engine::GameObject* go = Find(std::string("Body/YesGuild/") + path);
    auto* s = go ? go->GetComponent<uikit::UISprite>() : nullptr;
    return s ? s->isGray() : false;
  };
  const char* leader[] = {"LDBtn/IconChangeBtn", "LDBtn/GGChangeBtn", "Button/GuildApplicationBtn/Sprite"};
  // The sample layout's buttons name no atlas; grey shows only on one.
  auto* sheet = engine::GameObject::Create("GuildButtons")->AddComponent<uikit::UIAtlas>();
  sheet->spriteList.push_back({"button_bg", 0, 0, 80, 40});
  for (const char* b : leader) {
    auto* s = Find(std::string("Body/YesGuild/") + b)->GetComponent<uikit::UISprite>();
    s->set_atlas(sheet);
    s->set_spriteName("button_bg");
  }
  for (const char* b : leader) EXPECT_FALSE(grey(b)) << b;

  Tap(RowNamed(MemberGrid(), "Vasko"), "Vasko");
  engine::Engine::RunFrame();
  Tap(Find("Body/YesGuild/QVGuildTransfer/Body/NoGuild/Button/TransferBtn"), "transfer");
  ConfirmQuery();
  ASSERT_TRUE(Idle());
  EXPECT_EQ(UnionDataLogic::Instance()->allianceInfo().postion, 0);
  for (const char* b : leader) EXPECT_TRUE(grey(b)) << b;

  // Vasko hands the presidency back; the record rides on the next reply.
  const int32_t orrin = PlayerId("orrin");
  dev.EditGuilds([&](DevGuildWorld& w) {
    // Two members only: orrin gets 2 and Vasko 1. The server's list must agree with the record
    // pushed below, because the member tab reads the guild from the server again.
    for (DevGuildMember& m : w.guilds.back().members) m.position = m.playerId == orrin ? 2 : 1;
  });
  // A copy of the current record with the position alone changed, so the push leaves the guild's
  // other fields as the client has them.
  protocol::AllianceInfo back = UnionDataLogic::Instance()->allianceInfo();
  back.postion = 2;
  dev.Push("orrin", testkit::Frame(QVNetworkProtocol::ProtocolId::E_RECHARGE_GUILD_MSG_9000, back));
  Tap("Body/YesGuild/Button/GuildDailyBtn");
  ASSERT_TRUE(Idle());
  EXPECT_EQ(UnionDataLogic::Instance()->allianceInfo().postion, 2);
  // Back from a guild activity, the member tab asks for the guild again.
  Mgr()->SetActivityFreeUI(true);
  Tap("Body/YesGuildPart2/Button/MemberBtn");
  ASSERT_TRUE(Idle());
  for (const char* b : leader) EXPECT_FALSE(grey(b)) << b;
  ClearPopup();
  Tap("Body/YesGuild/LDBtn/GGChangeBtn");
  // Another popup, or none, will do; only the refusal must be gone.
  EXPECT_NE(Popup(), "Position too low");
}

}  // namespace
