// The guild window's lists and dialogs against the dev server: paging and
// applying, logs, the icon choice, the applications, both rankings and the
// contribution ranking; server texts are shown as given.
#include <gtest/gtest.h>


#include "client/core/qv_date_time.h"
#include "client/guild/guild_test_support.h"
#include "client/guild/qv_guild_gx_rank_run.h"
#include "client/guild/qv_guild_rank_mgr.h"
#include "client/guild/union_data_logic.h"
#include "testkit/dev_friends.h"
#include "testkit/fake_providers.h"

namespace {

using guild_test::GuildTest;
using testkit::DevGuild;
using testkit::DevGuildMember;
using testkit::DevGuildWorld;
using guild_test::Member;

constexpr const char* kPw = "not-a-real-pw-3";

// Seconds of a time on 2026-03-<day> on the server's clock (GMT+8).
int64_t ServerTime(int day, int hour, int minute) {
  // The civil time is built as if it were UTC and the eight hours are then taken off: 09:05 on the
  // server's clock becomes 01:05 UTC.
  const QVDateTime t = QVDateTime::FromCivil(2026, 3, day, hour, minute, 0, 0, QVDateTimeKind::Utc);
  return t.Ticks() / QVDateTime::kTicksPerSecond - 8 * 3600;
}

// Puts a player account into the dev server's world and keeps its id in `me`. A test then sets up
// guilds, logs in through OpenAs, which opens the guild window, and checks what the window shows
// and which requests went out.
class GuildFeaturesTest : public GuildTest {
 protected:
  void SetUp() override {
    GuildTest::SetUp();
    AddPlayer("orrin", "Orrin", 20);
    // Read only after AddPlayer, since the account has to exist before its id can be asked for.
    // InGuild builds the player's own member entry from it.
    me = dev.Account("orrin")->playerId;
  }
  // The guild with the player at `position`; `edit` adds the rest.
  void InGuild(int32_t position, const std::function<void(DevGuild&)>& edit = {}) {
    dev.EditGuilds([&](DevGuildWorld& w) {
      DevGuild& g = w.guilds.emplace_back();
      g.id = 7100;
      g.name = "Emberfold";
      DevGuildMember self = Member(me, "Orrin", position);
      // Member is passed no account name, so the player's own entry gets it here; it ties the
      // entry to the account that logs in.
      self.account = "orrin";
      g.members = {self};
      // Position 2 is the leader's. If the player holds another one, Vasko leads, and the members
      // are the player at index 0 and Vasko at index 1; tests that edit members by index rely on
      // this order.
      if (position != 2) g.members.push_back(Member(1, "Vasko", 2));
      // Runs last, so that `edit` finds the members in place and can change them or add more.
      if (edit) edit(g);
    });
  }
  void OpenAs() {
    LogIn("orrin", kPw);
    QVUISystem::Instance()->ShowUI("QVGuild");
    // A failed ASSERT ends only this helper, not the test that called it.
    ASSERT_TRUE(Idle());
  }
  std::vector<std::string> Labels(engine::GameObject* parent, const char* label = "Label") {
    std::vector<std::string> out;
    for (size_t i = 0; parent && i < parent->childCount(); ++i) out.push_back(Text(parent->GetChild(i), label));
    return out;
  }
  int32_t me = 0;
};

TEST_F(GuildFeaturesTest, PagesMoveWhenTheyArriveAndARefusedPageChangesNothing) {
  dev.EditGuilds([](DevGuildWorld& w) {
    // Two guilds to a page, so the three guilds make two pages.
    w.pageSize = 2;
    for (int i = 0; i < 3; ++i) {
      DevGuild& g = w.guilds.emplace_back();
      g.id = 7300 + i;
      g.name = "Guild " + std::to_string(i);
      g.notice = "[ff0000]Hi";
      g.members = {Member(100 + i, "[b]Boss[/b]", 2)};
    }
  });
  OpenAs();
  EXPECT_EQ(Text("Body/NoGuild/Tip/Lable2"), "1/2");
  engine::GameObject* row = Find("Body/NoGuild/QVScrollViewX(Clone)/Grid/1/1");
  ASSERT_NE(row, nullptr);
  // Server texts show as given: no colour starts, no bold.
  EXPECT_EQ(Find("Body/NoGuild/Tip/Lable1")->GetComponent<uikit::UILabel>()->plainText(), "[ff0000]Hi");
  EXPECT_EQ(row->Find("Name2")->GetComponent<uikit::UILabel>()->plainText(), "[b]Boss[/b]");

  Tap("Body/NoGuild/Button/LeftBtn");  // page 1: nothing
  Tap("Body/NoGuild/Button/RightBtn");
  ASSERT_TRUE(Idle());
  EXPECT_EQ(Text("Body/NoGuild/Tip/Lable2"), "2/2");
  EXPECT_EQ(Mgr()->NowPage, 2);
  // Counted before the tap, so the comparison shows that this tap sent no list request, however
  // many went out earlier.
  const size_t asked = Sent<protocol::AllianceJoinListCS>(9003).size();
  Tap("Body/NoGuild/Button/RightBtn");  // the last page: nothing
  EXPECT_EQ(Sent<protocol::AllianceJoinListCS>(9003).size(), asked);

  // The refusal is for the next list request. The tap does ask for page 1, but no list comes back,
  // so NowPage and the page text must both stay at 2 while the server's words show in the popup.
  dev.RefuseNext(9003, "Busy.");
  Tap("Body/NoGuild/Button/LeftBtn");
  ASSERT_TRUE(Idle());
  EXPECT_EQ(Popup(), "Busy.");
  EXPECT_EQ(Mgr()->NowPage, 2);
  EXPECT_EQ(Text("Body/NoGuild/Tip/Lable2"), "2/2");
}

TEST_F(GuildFeaturesTest, ApplyAndWithdrawSwitchOnlyWhenTheServerAgrees) {
  dev.EditGuilds([](DevGuildWorld& w) {
    DevGuild& g = w.guilds.emplace_back();
    g.id = 7400;
    g.name = "Saltmarch";
    g.members = {Member(1, "Vasko", 2)};
  });
  OpenAs();
  Tap("Body/NoGuild/Button/GuildAddBtn");
  ASSERT_TRUE(Idle());
  // The apply and withdraw buttons stand for the two states: the withdraw button showing means
  // that the application was taken, and the row's IsAdd mark goes with it.
  ASSERT_TRUE(Shown("Body/NoGuild/Button/GuildNoAddBtn"));
  EXPECT_TRUE(Shown("Body/NoGuild/QVScrollViewX(Clone)/Grid/1/1/IsAdd"));

  // A refused withdrawal must leave the applied state as it was: the withdraw button stays up and
  // the apply button stays hidden.
  dev.RefuseNext(9014, "Not now.");
  Tap("Body/NoGuild/Button/GuildNoAddBtn");
  ConfirmQuery();
  EXPECT_EQ(Popup(), "Not now.");
  EXPECT_TRUE(Shown("Body/NoGuild/Button/GuildNoAddBtn"));
  EXPECT_FALSE(Shown("Body/NoGuild/Button/GuildAddBtn"));

  ClearPopup();
  engine::Engine::RunFor(1.0);
  Tap("Body/NoGuild/Button/GuildNoAddBtn");
  ConfirmQuery();
  EXPECT_TRUE(Shown("Body/NoGuild/Button/GuildAddBtn"));
  EXPECT_FALSE(Shown("Body/NoGuild/QVScrollViewX(Clone)/Grid/1/1/IsAdd"));
  // The only application is withdrawn, so the count is back at 0.
  EXPECT_EQ(Text("Body/NoGuild/Tip/Lable3"), "Applied: 0");
}

TEST_F(GuildFeaturesTest, LogsGroupByDayNewestFirstWithTheServersTimes) {
  InGuild(0, [](DevGuild& g) {
    // Stored as day 3 at 09:05, day 4 at 10:05 and day 3 at 11:05. Keeping the stored order would
    // not pass: the two entries of day 3 have to be brought together under one heading.
    for (auto [day, hour, who] : {std::tuple{3, 9, "A"}, std::tuple{4, 10, "B"}, std::tuple{3, 11, "A"}}) {
      protocol::Alliancelog& log = g.logs.emplace_back();
      log.playerId = 1;
      log.content = std::string(who) + " [i]came[/i]";
      log.logTime = ServerTime(day, hour, 5);
    }
  });
  OpenAs();
  Tap("Body/YesGuild/Button/GuildDailyBtn");
  ASSERT_TRUE(Idle());
  engine::GameObject* page = Find("Body/YesGuildPart2/QVGuildLogs/Body/NoGuild/QVScrollViewY(Clone)/Grid/1");
  ASSERT_NE(page, nullptr);
  std::vector<std::string> rows;
  for (size_t i = 0; i < page->childCount(); ++i)
    rows.push_back(page->GetChild(i)->Find("Label")->GetComponent<uikit::UILabel>()->plainText());
  // Each day's heading comes before its entries. Within 03-03 the later 11:05 stands above 09:05,
  // yet 03-03 itself stands above 03-04: newest first holds inside a day, not between the days
  // here.
  EXPECT_EQ(rows, (std::vector<std::string>{"03-03", "11:05   A [i]came[/i]", "09:05   A [i]came[/i]", "03-04",
                                            "10:05   B [i]came[/i]"}));
  // Seconds are dropped, not rounded: 14:05:59 still reads 14:05.
  EXPECT_EQ(QVGuildLogsRun::getShiTime(ServerTime(5, 14, 5) + 59), "14:05");
}

TEST_F(GuildFeaturesTest, TheIconChoiceListsTheCurrentFirstAndSendsOnlyAChange) {
  InGuild(2, [](DevGuild& g) {
    g.iconId = 3;
    g.iconNum = 5;
  });
  OpenAs();
  Tap("Body/YesGuild/LDBtn/IconChangeBtn");
  engine::Engine::RunFrame();
  engine::GameObject* dialog = Find("Body/YesGuild/QVGuildHeadPortrait");
  ASSERT_NE(dialog, nullptr);
  engine::GameObject* grid = dialog->Find("Body/NoGuild/QVScrollViewY(Clone)/Grid");
  // Icon 3 is in force and comes first; the rest of the five follow in number order.
  EXPECT_EQ(Names(grid), (std::vector<std::string>{"3", "1", "2", "4", "5"}));
  Tap(grid->FindChild("5"), "icon 5");
  // The pick goes to 5 and back to 3, the icon in force. The last pick is what counts, so
  // confirming it changes nothing and sends no request.
  Tap(grid->FindChild("3"), "icon 3");
  Tap(dialog->Find("Body/NoGuild/Button/YesBtn"), "yes");
  ASSERT_TRUE(Idle());
  EXPECT_TRUE(Sent<protocol::ChangeAllianceIconCS>(9009).empty());

  Tap("Body/YesGuild/LDBtn/IconChangeBtn");
  engine::Engine::RunFrame();
  // Looked up again for the second opening; the earlier pointer belongs to the first one.
  dialog = Find("Body/YesGuild/QVGuildHeadPortrait");
  Tap(dialog->Find("Body/NoGuild/QVScrollViewY(Clone)/Grid/5"), "icon 5");
  Tap(dialog->Find("Body/NoGuild/Button/YesBtn"), "yes");
  ASSERT_TRUE(Idle());
  // One request over both openings together, so it can only come from the second confirmation. The
  // icon in the guild window follows it and the dialog is gone.
  ASSERT_EQ(Sent<protocol::ChangeAllianceIconCS>(9009).size(), 1u);
  EXPECT_EQ(Sent<protocol::ChangeAllianceIconCS>(9009)[0].iconIndex, 5);
  EXPECT_EQ(Find("Body/YesGuild/Icon")->GetComponent<uikit::UISprite>()->spriteName(), "5");
  EXPECT_EQ(Find("Body/YesGuild/QVGuildHeadPortrait"), nullptr);
}

TEST_F(GuildFeaturesTest, ApplicationsShowAHundredRowsAndAChangedJoinLevelGoesOnClosing) {
  InGuild(1, [](DevGuild& g) {
    g.applyLimit = 20;
    // More applicants than the hundred rows the list draws, so the row count below shows the limit
    // and not the supply.
    for (int i = 0; i < 150; ++i) {
      DevGuildMember a = Member(1000 + i, "Applicant " + std::to_string(i), 0);
      g.applicants.push_back(a);
    }
  });
  OpenAs();
  Tap("Body/YesGuild/Button/GuildApplicationBtn");
  engine::GameObject* grid = Find("Body/NoGuild/QVScrollViewY(Clone)/Grid", "QVGuildApplication");
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(grid->childCount(), 100u);
  // Rows are named from 1, so the child at index 99 is row "100"; the fifty applicants beyond it
  // get no row.
  EXPECT_EQ(grid->GetChild(99)->name(), "100");
  EXPECT_FALSE(Shown("Body/NoGuild/Tip/Tip7", "QVGuildApplication"));

  // The sample table opens the guild at 15; 20 is the level in force.
  Tap("Body/NoGuild/Button/RightBtn1", "QVGuildApplication");
  // One up and one down ends at 20 again. Closing then sends nothing: what matters is whether the
  // level differs from the one in force, not whether the buttons were used.
  Tap("Body/NoGuild/Button/LeftBtn1", "QVGuildApplication");
  EXPECT_EQ(Text("Body/NoGuild/Tip/Lable1", "QVGuildApplication"), "20");
  Tap("Body/CloseButton", "QVGuildApplication");
  ASSERT_TRUE(Idle());
  EXPECT_TRUE(Sent<protocol::SetAllianceJoinLimitCS>(9011).empty());

  Tap("Body/YesGuild/Button/GuildApplicationBtn");
  Tap("Body/NoGuild/Button/RightBtn1", "QVGuildApplication");
  Tap("Body/CloseButton", "QVGuildApplication");
  ASSERT_TRUE(Idle());
  // One tap up from 20 and then closing sends a single request with 21, and the client's own guild
  // info takes the new level too.
  ASSERT_EQ(Sent<protocol::SetAllianceJoinLimitCS>(9011).size(), 1u);
  EXPECT_EQ(Sent<protocol::SetAllianceJoinLimitCS>(9011)[0].joinLevel, 21);
  EXPECT_EQ(UnionDataLogic::Instance()->allianceInfoSC().applyLimit, 21);
}

// An application made while the leader is in the game shows when he next
// opens the guild window, with the applicant's level and power as they are.
TEST_F(GuildFeaturesTest, ANewApplicationShowsOnTheNextOpeningWithTheApplicantsPower) {
  InGuild(2, [](DevGuild& g) { g.applicants = {Member(501, "Quill", 0)}; });
  OpenAs();
  Tap("Body/YesGuild/Button/GuildApplicationBtn");
  engine::GameObject* grid = Find("Body/NoGuild/QVScrollViewY(Clone)/Grid", "QVGuildApplication");
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(grid->childCount(), 1u);
  Tap("Body/CloseButton", "QVGuildApplication");
  ASSERT_TRUE(Idle());

  // Copied by value, so the name and power compared at the end are the ones the account had at
  // this point.
  const testkit::DevAccount applicant = *dev.Account("quenra");
  // With a power of 0 the last check could not tell a power that was worked out from one that was
  // never set.
  ASSERT_GT(testkit::DevTrainerPower(applicant), 0);
  dev.EditGuilds([&](DevGuildWorld& w) {
    DevGuildMember a = Member(applicant.playerId, applicant.playerName, 0);  // as it was when she applied
    // Member is passed no power for the applicant. The account name leads to the stored player
    // whose power the row has to show.
    a.account = "quenra";
    w.guilds[0].applicants.push_back(a);
  });
  // The guild was changed on the server while the window was open, so the window is closed and
  // opened again: the new row is expected on the next opening, not at once.
  Tap("Body/YesGuildPart2/CloseButton");
  ASSERT_TRUE(Idle());
  QVUISystem::Instance()->ShowUI("QVGuild");
  ASSERT_TRUE(Idle());
  Tap("Body/YesGuild/Button/GuildApplicationBtn");
  grid = Find("Body/NoGuild/QVScrollViewY(Clone)/Grid", "QVGuildApplication");
  ASSERT_NE(grid, nullptr);
  ASSERT_EQ(grid->childCount(), 2u);
  EXPECT_EQ(Text(grid->FindChild("2"), "Name"), applicant.playerName);
  EXPECT_EQ(Text(grid->FindChild("2"), "Flighting"), std::to_string(testkit::DevTrainerPower(applicant)));
}

TEST_F(GuildFeaturesTest, ApplicationRowsButtonsLevelBoundsAndRedPoints) {
  InGuild(1, [](DevGuild& g) {
    g.applyLimit = 80;
    g.applicants = {Member(501, "Quill", 0), Member(502, "Rook", 0)};
  });
  LogIn("orrin", kPw);
  // Raised by hand before the window opens, so the check after opening shows that a list with
  // applicants does not clear it.
  QVUISystem::Instance()->m_guildRed = true;
  QVUISystem::Instance()->ShowUI("QVGuild");
  ASSERT_TRUE(Idle());
  // A list with applications leaves the red point up.
  EXPECT_TRUE(QVUISystem::Instance()->m_guildRed);
  EXPECT_TRUE(QVSetRedPoint::GetInstance()->RedPoint.count(RenPointStyle::E_REDPOINT_GUILDBTN));
  Tap("Body/YesGuild/Button/GuildApplicationBtn");
  engine::GameObject* grid = Find("Body/NoGuild/QVScrollViewY(Clone)/Grid", "QVGuildApplication");
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(grid->FindChild("1")->Find("Icon")->GetComponent<uikit::UISprite>()->spriteName(), "400100002");

  // 80 is the most; nothing goes while the level is edited.
  Tap("Body/NoGuild/Button/RightBtn1", "QVGuildApplication");
  EXPECT_EQ(Popup(), "At most 80");
  Tap("Body/NoGuild/Button/LeftBtn1", "QVGuildApplication");
  // The refused tap left the level at 80, so one tap down reads 79. Had the refusal still counted
  // up to 81, this would read 80.
  EXPECT_EQ(Text("Body/NoGuild/Tip/Lable1", "QVGuildApplication"), "79");

  Tap(grid->FindChild("2")->FindChild("NoBtn"), "reject Rook");
  ASSERT_TRUE(Idle());
  ASSERT_FALSE(Sent<protocol::ApplyForAllianceRetCS>(9006).empty());
  EXPECT_EQ(Sent<protocol::ApplyForAllianceRetCS>(9006).back().targetId, 502);
  EXPECT_FALSE(Sent<protocol::ApplyForAllianceRetCS>(9006).back().accept);
  Tap("Body/NoGuild/Button/GuildYesBtn", "QVGuildApplication");
  ASSERT_TRUE(Idle());
  // Rejecting one applicant sends that applicant's id; the button for the whole list sends 0,
  // which takes in everyone still on it.
  EXPECT_EQ(Sent<protocol::ApplyForAllianceRetCS>(9006).back().targetId, 0);
  EXPECT_TRUE(Sent<protocol::ApplyForAllianceRetCS>(9006).back().accept);
  // The emptied list takes the red points down.
  EXPECT_FALSE(QVUISystem::Instance()->m_guildRed);
  EXPECT_FALSE(QVSetRedPoint::GetInstance()->RedPoint.count(RenPointStyle::E_REDPOINT_GUILDBTN));
  // Orrin, Vasko and the accepted Quill; Rook was rejected before the rest were accepted.
  EXPECT_EQ(dev.Guilds().guilds[0].members.size(), 3u);
  Tap("Body/CloseButton", "QVGuildApplication");
  ASSERT_TRUE(Idle());
  // If no request had gone out, at(0) would throw and fail the test, where an index in brackets
  // would read past the end.
  EXPECT_EQ(Sent<protocol::SetAllianceJoinLimitCS>(9011).at(0).joinLevel, 79);

  // A join level below the lowest: lowering is refused at once, raising counts up.
  UnionDataLogic::Instance()->allianceInfoSC().applyLimit = 0;
  Tap("Body/YesGuild/Button/GuildApplicationBtn");
  ClearPopup();
  Tap("Body/NoGuild/Button/LeftBtn1", "QVGuildApplication");
  EXPECT_EQ(Popup(), "At least 15");
  Tap("Body/NoGuild/Button/RightBtn1", "QVGuildApplication");
  // From 0 one tap up gives 1 and not 15: raising adds one and does not lift the level to the
  // lowest allowed.
  EXPECT_EQ(Text("Body/NoGuild/Tip/Lable1", "QVGuildApplication"), "1");
}

// Adds access to the two places where the rank window shows a guild: the fixed row, which is child
// "1" of NoGuild, and the scroll list. Both are looked up on each call because a redraw can
// replace or remove them; a null from Fixed means that no fixed row is drawn.
class GuildRankTest : public GuildFeaturesTest {
 protected:
  engine::GameObject* Fixed() { return Find("Body/NoGuild/1", "QVGuildRank"); }
  engine::GameObject* Grid() { return Find("Body/NoGuild/QVScrollViewY(Clone)/Grid", "QVGuildRank"); }
  void TapTab(const char* button) {
    Tap(std::string("Body/NoGuild/Button/") + button, "QVGuildRank");
    // A frame runs after the tap, so that the checks read the redrawn tab.
    engine::Engine::RunFrame();
  }
};

TEST_F(GuildRankTest, LocalPutsTheOwnGuildInTheFixedRowAndAllFindsItsPlace) {
  InGuild(0);
  dev.EditGuilds([](DevGuildWorld& w) {
    DevGuild& other = w.guilds.emplace_back();
    other.id = 7500;
    other.name = "Saltmarch";
    other.level = 7;  // no table row: 20 members
    for (int i = 0; i < 12; ++i) other.members.push_back(Member(200 + i, "M" + std::to_string(i), i == 0 ? 2 : 0));
  });
  protocol::ServerItem server;
  server.srvId = 1;
  server.srvName = "Mossgate";
  server.section = 3;
  OpenAs();
  // Section 3 and the name Mossgate become the "3 zone Mossgate" checked below. The list is a
  // local object, so it stays in place until the test ends.
  testkit::FakeServerListView list;
  list.servers = {server};
  Tap("Body/YesGuild/Button/GuildRingBtn");
  ASSERT_TRUE(Idle());
  // Local, type 1: entry 0 (the own guild) only in the fixed row.
  ASSERT_NE(Fixed(), nullptr);
  EXPECT_EQ(Text(Fixed(), "Name1"), "Emberfold");
  EXPECT_TRUE(Fixed()->Find("NoOwn")->activeSelf());
  EXPECT_EQ(Text(Fixed(), "NoOwn"), "2");
  // Rows are named by index plus one and entry 0 is left out of the list, so its first row is "2".
  // The name is not a ranking place: the fixed row shows the own guild's place in NoOwn.
  EXPECT_EQ(Names(Grid()), (std::vector<std::string>{"2", "3"}));
  EXPECT_EQ(Text(Grid()->FindChild("2"), "Name1"), "Saltmarch");
  EXPECT_EQ(Text(Grid()->FindChild("2"), "Num"), "12/20");

  // All: every entry in the list, the fixed row with the place from the
  // type-1 all-servers list.
  TapTab("AllRankBtn");
  // No entry is left out here, so the row names start at "1".
  EXPECT_EQ(Names(Grid()), (std::vector<std::string>{"1", "2"}));
  ASSERT_NE(Fixed(), nullptr);
  EXPECT_EQ(Text(Fixed(), "NoOwn"), "2");
  EXPECT_EQ(Text(Fixed(), "Name3"), "Emberfold");
  EXPECT_EQ(Text(Fixed(), "Where"), "3 zone Mossgate");

  // Not in that list: "Not ranked".
  QVGuildRankMgr* rank = QVGuildRankMgr::Current();
  // The place is found by name. With a name that no entry has, a redraw from the data already held
  // puts the text into NoOwn1 instead of a number.
  rank->m_AllianceRanking.name = "Gone";
  rank->SetWebUIData();
  engine::Engine::RunFrame();
  EXPECT_TRUE(Fixed()->Find("NoOwn1")->activeSelf());
  EXPECT_EQ(Text(Fixed(), "NoOwn1"), "Not ranked");
}

TEST_F(GuildRankTest, WithoutAGuildEveryEntryIsAListRowAndAnEmptyListDrawsNothing) {
  dev.EditGuilds([](DevGuildWorld& w) {
    for (int i = 0; i < 2; ++i) {
      DevGuild& g = w.guilds.emplace_back();
      g.id = 7600 + i;
      g.name = "Guild " + std::to_string(i);
      g.members = {Member(300 + i, "Vasko", 2)};
    }
  });
  OpenAs();
  Tap("Body/NoGuild/Button/GuildRingBtn");
  ASSERT_TRUE(Idle());
  for (const char* tab : {"LocalRankBtn", "AllRankBtn"}) {
    TapTab(tab);
    EXPECT_EQ(Names(Grid()), (std::vector<std::string>{"1", "2"})) << tab;
    EXPECT_EQ(Fixed(), nullptr) << tab;
  }
  TapTab("PvpBtn");
  EXPECT_TRUE(Shown("Body/NoGuild/Tip/Tip9", "QVGuildRank"));
  EXPECT_FALSE(Shown("Body/NoGuild/Tip/Tip7", "QVGuildRank"));

  // In a guild, an empty list: no rows and no fixed row.
  protocol::AllianceInfo own;
  // The own guild goes straight into the client's data, the ranking is emptied and the window
  // redrawn, with no request to the server. Being in a guild is not enough for a fixed row; the
  // ranking needs an entry too.
  own.allianceId = 7600;
  UnionDataLogic::Instance()->allianceInfo() = own;
  UnionDataLogic::Instance()->allianceRankingInfo() = {};
  QVGuildRankMgr::Current()->SetWebUIData();
  engine::Engine::RunFrame();
  EXPECT_TRUE(Names(Grid()).empty());
  EXPECT_EQ(Fixed(), nullptr);
}

TEST_F(GuildRankTest, ARefusedContributionRankingDrawsNothingAndOneEntryOnlyTheFixedRow) {
  InGuild(2);
  OpenAs();
  Tap("Body/YesGuildPart2/CloseButton");
  dev.RefuseNext(9023, "Ranking closed.");
  // This id opens the window that is looked up below as QVGuildGxRank.
  QVUIDataMgr::Instance()->OpenUI(800300103);
  ASSERT_TRUE(Idle());
  EXPECT_EQ(Popup(), "Ranking closed.");
  engine::GameObject* body = Find("Body", "QVGuildGxRank");
  ASSERT_NE(body, nullptr);
  // The window is there but has no fixed row: a refusal leaves it open and empty rather than
  // closing it.
  EXPECT_EQ(body->FindChild("1"), nullptr);
  Tap("Body/CloseBtn", "QVGuildGxRank");
  engine::Engine::RunFrame();
  // The refusal was used up by the first request, so this opening gets its ranking. The player is
  // the guild's only member and so entry 0, which goes to the fixed row and leaves the list
  // without rows.
  QVUIDataMgr::Instance()->OpenUI(800300103);
  ASSERT_TRUE(Idle());
  body = Find("Body", "QVGuildGxRank");
  EXPECT_EQ(Text(body->FindChild("1"), "Name"), "Orrin");
  EXPECT_TRUE(Names(body->Find("QVScrollViewY(Clone)/Grid")).empty());
}

TEST_F(GuildRankTest, TheContributionRankingAsksOnceAndKeepsEntryZeroApart) {
  InGuild(0, [](DevGuild& g) {
    // Indexes 0 and 1 are Orrin and Vasko, in the order InGuild adds them. With 90 against 50
    // Vasko is entry 0 and takes the fixed row: here that row belongs to the first entry, not to
    // the player.
    g.members[0].contribution = 50;
    g.members[1].contribution = 90;
    g.members.push_back(Member(3, "Tamsin", 0));
  });
  OpenAs();
  Tap("Body/YesGuildPart2/CloseButton");
  QVUIDataMgr::Instance()->OpenUI(800300103);
  ASSERT_TRUE(Idle());
  EXPECT_EQ(std::count(seen.begin(), seen.end(), 9023), 1);
  engine::GameObject* body = Find("Body", "QVGuildGxRank");
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(Text(body->FindChild("1"), "Name"), "Vasko");
  EXPECT_EQ(Text(body->FindChild("1"), "Gx"), "Local 90");
  engine::GameObject* grid = body->Find("QVScrollViewY(Clone)/Grid");
  // Entry 0 is in the fixed row, so three members leave two rows, named from "2".
  EXPECT_EQ(Names(grid), (std::vector<std::string>{"2", "3"}));
  Tap("Body/AllBtn", "QVGuildGxRank");
  engine::Engine::RunFrame();
  // The same entry with another prefix: both tabs draw from the one 9023 reply.
  EXPECT_EQ(Text(body->FindChild("1"), "Gx"), "All 90");
  ASSERT_TRUE(Idle());
  EXPECT_EQ(std::count(seen.begin(), seen.end(), 9023), 1);  // the tabs ask nothing
}

TEST_F(GuildRankTest, TheFruitTreeAndTheContributionRankingReplaceEachOtherAndOpenAgain) {
  InGuild(0);
  OpenAs();
  QVUISystem* ui = QVUISystem::Instance();
  ui->DelUI("QVGuild");
  // Each window opens twice, the second time after the other has replaced it, so one that closes
  // properly but cannot be made again would fail here.
  for (const char* name : {"QVGuildFruittree", "QVGuildGxRank", "QVGuildFruittree", "QVGuildGxRank"}) {
    ui->ShowUI(name);
    ASSERT_TRUE(Idle());
    // The string_view compares the characters; == between two const char* would compare addresses.
    const char* other = std::string_view(name) == "QVGuildGxRank" ? "QVGuildFruittree" : "QVGuildGxRank";
    EXPECT_NE(Window(name), nullptr) << name;
    EXPECT_TRUE(ui->IsOpened(name));
    EXPECT_FALSE(ui->IsOpened(other)) << other;
    // A replaced window has to be gone in both ways: no longer counted as opened, and its object
    // no longer found.
    EXPECT_EQ(Window(other), nullptr) << other;
  }
}

}  // namespace
