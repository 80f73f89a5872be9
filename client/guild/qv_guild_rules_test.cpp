// The guild's local rules: the guild record and its tests, the checks the
// dialogs make before sending, who gets which member dialog, the dispatch's
// refusals and ignored ids, and log times across a change of offset.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "client/core/qv_client_events.h"
#include "client/core/qv_function_open_data_mgr.h"
#include "client/core/qv_guild_view.h"
#include "client/guild/guild_test_support.h"
#include "client/guild/union_data_logic.h"
#include "testkit/dev_replies.h"

namespace {

using guild_test::GuildTest;
using guild_test::Member;
using QVNetworkProtocol::QVProtocol;
using testkit::DevGuild;
using testkit::DevGuildMember;
using testkit::DevGuildWorld;

constexpr const char* kPw = "not-a-real-pw-3";

class GuildRulesTest : public GuildTest {
 protected:
  void SetUp() override {
    GuildTest::SetUp();
    AddPlayer("orrin", "Orrin", 20);
    me = dev.Account("orrin")->playerId;
  }
  void InGuild(int32_t position, std::vector<DevGuildMember> others = {}, int32_t lv = 1) {
    dev.EditGuilds([&](DevGuildWorld& w) {
      DevGuild& g = w.guilds.emplace_back();
      g.id = 7100;
      g.name = "Emberfold";
      g.level = lv;
      DevGuildMember self = Member(me, "Orrin", position);
      self.account = "orrin";
      g.members = std::move(others);
      g.members.push_back(self);
    });
  }
  void Open() {
    LogIn("orrin", kPw);
    QVUISystem::Instance()->ShowUI("QVGuild");
    ASSERT_TRUE(Idle());
  }
  engine::GameObject* Row(const std::string& name) {
    engine::GameObject* grid = Find("Body/YesGuild/QVScrollViewY(Clone)/Grid");
    for (size_t i = 0; grid && i < grid->childCount(); ++i)
      if (Text(grid->GetChild(i), "Name") == name) return grid->GetChild(i);
    return nullptr;
  }
  // The buttons the member dialog shows after tapping that member's row;
  // none when no dialog opens.
  std::vector<std::string> DialogFor(const std::string& name) {
    Tap(Row(name), name);
    engine::Engine::RunFrame();
    std::vector<std::string> shown;
    engine::GameObject* dialog = Find("Body/YesGuild/QVGuildTransfer");
    if (!dialog) return shown;
    for (const char* b : {"TransferBtn", "UpBtn", "DownBtn", "OutBtn", "OutBtnFu"})
      if (dialog->Find(std::string("Body/NoGuild/Button/") + b)->activeSelf()) shown.push_back(b);
    Tap(dialog->Find("Body/NoGuild/Button/CloseButton"), "close");
    engine::Engine::RunFrame();
    return shown;
  }
  // Taps the member's row, then the dialog's button; confirms the question
  // and waits for the reply.
  void Operate(const std::string& name, const std::string& button, const std::string& question) {
    Tap(Row(name), name);
    engine::Engine::RunFrame();
    Tap("Body/YesGuild/QVGuildTransfer/Body/NoGuild/Button/" + button);
    EXPECT_EQ(QueryText(), question);
    ConfirmQuery();
    ASSERT_TRUE(Idle());
  }
  int32_t me = 0;
};

using Buttons = std::vector<std::string>;

TEST(UnionDataLogicTest, TheRecordTestsAndTheBossTurnLimit) {
  events::Messenger::Reset();
  UnionDataLogic::ResetForTests();
  UnionDataLogic* u = UnionDataLogic::Instance();
  EXPECT_FALSE(u->IsJoinUnion());
  EXPECT_FALSE(u->IsPresident());
  protocol::AllianceInfo info;
  info.allianceId = 0;
  info.postion = 2;
  u->SetPlayerAllianceInfo(info);
  EXPECT_FALSE(u->IsJoinUnion());  // no guild, whatever the position
  EXPECT_TRUE(u->IsPresident());
  info.allianceId = 5;
  info.postion = 1;
  u->SetPlayerAllianceInfo(info);
  EXPECT_TRUE(u->IsJoinUnion());
  EXPECT_FALSE(u->IsPresident());

  auto tables = std::make_shared<QVUIConfigTables>();
  auto elf = std::make_shared<LocalDataProto::QVElfCenterInfo>();
  LocalDataProto::QVLocalGuildPveData& boss = elf->m_guildPveDataList.emplace_back();
  boss.m_guildBossId = 31;
  boss.m_bossBattleTime = 10;
  tables->m_ElfCenterInfo = elf;
  QVUIConfigTables::SetCurrent(tables);
  EXPECT_EQ(u->GetUnionPveBattleMaxTurnCount(), 0);
  u->SetUnionPveBattleMaxTurnCount(99);
  EXPECT_EQ(u->GetUnionPveBattleMaxTurnCount(), 0);
  u->SetUnionPveBattleMaxTurnCount(31);
  EXPECT_EQ(u->GetUnionPveBattleMaxTurnCount(), 10);
  u->SetUnionPveBattleMaxTurnCount(99);  // no row: the last limit holds
  EXPECT_EQ(u->GetUnionPveBattleMaxTurnCount(), 10);

  // A push that does not decode, or a refused one, leaves the record.
  QVNetworkProtocol::QVProtocol::RspMsgCntx rsp;
  rsp.msgType = QVNetworkProtocol::ProtocolId::E_RECHARGE_GUILD_MSG_9000;
  rsp.cmd = std::string("\xff\xff\xff", 3);
  events::Messenger::Broadcast<QVNetworkProtocol::QVProtocol::RspMsgCntx>(QVMacro::CST_NETWORK_CMD, rsp);
  EXPECT_EQ(u->GetPlayerAllianceInfo().allianceId, 5);
  protocol::AllianceInfo none;
  rsp.cmd = protocol::Encode(none);
  events::Messenger::Broadcast<QVNetworkProtocol::QVProtocol::RspMsgCntx>(QVMacro::CST_NETWORK_CMD, rsp);
  EXPECT_FALSE(u->IsJoinUnion());
  QVUIConfigTables::SetCurrent(nullptr);
  UnionDataLogic::ResetForTests();
  events::Messenger::Reset();
}

TEST_F(GuildRulesTest, TheMemberDialogFollowsBothPositions) {
  InGuild(1, {Member(1, "Vasko", 2), Member(2, "Tamsin", 1), Member(3, "Ilsa", 0)});
  Open();
  EXPECT_EQ(DialogFor("Vasko"), Buttons{});
  EXPECT_EQ(DialogFor("Tamsin"), Buttons{});
  EXPECT_EQ(DialogFor("Orrin"), Buttons{});
  // The fourth row is below the list's view: open again with three members.
  dev.EditGuilds([](DevGuildWorld& w) { std::erase_if(w.guilds[0].members, [](auto& m) { return m.playerId == 2; }); });
  QVUISystem::Instance()->DelUI("QVGuild");
  engine::Engine::RunFrame();
  QVUISystem::Instance()->ShowUI("QVGuild");
  ASSERT_TRUE(Idle());
  EXPECT_EQ(DialogFor("Ilsa"), (Buttons{"OutBtnFu"}));
}

TEST_F(GuildRulesTest, ThePresidentsDialogsAndAGuildLevelWithoutATableRow) {
  InGuild(2, {Member(2, "Tamsin", 1), Member(3, "Ilsa", 0)}, 9);
  Open();
  EXPECT_EQ(DialogFor("Orrin"), Buttons{});
  EXPECT_EQ(DialogFor("Tamsin"), (Buttons{"TransferBtn", "DownBtn", "OutBtn"}));
  EXPECT_EQ(DialogFor("Ilsa"), (Buttons{"TransferBtn", "UpBtn", "OutBtn"}));
  // Level 9 has no row: no vice president may be added.
  Tap(Row("Ilsa"), "Ilsa");
  engine::Engine::RunFrame();
  Tap("Body/YesGuild/QVGuildTransfer/Body/NoGuild/Button/UpBtn");
  EXPECT_EQ(Popup(), "At most 0 vice presidents");
  EXPECT_FALSE(QueryShown());
  // A president with members left may not leave.
  ClearPopup();
  Tap("Body/YesGuild/Button/GuildQuitBtn");
  EXPECT_EQ(Popup(), "Hand over first");
  EXPECT_FALSE(QueryShown());
}

// The leaders' demote and expel buttons, each answered by the dev server:
// the list drawn again from its reply shows the change.
TEST_F(GuildRulesTest, ThePresidentDemotesAndExpelsAndAViceExpelsAMember) {
  InGuild(2, {Member(2, "Tamsin", 1), Member(3, "Ilsa", 0)});
  Open();
  Operate("Tamsin", "DownBtn", "Demote Tamsin?");
  EXPECT_EQ(Find("Body/YesGuild/QVGuildTransfer"), nullptr) << "the dialog closes on the reply";
  EXPECT_EQ(DialogFor("Tamsin"), (Buttons{"TransferBtn", "UpBtn", "OutBtn"})) << "Tamsin is a member now";

  Operate("Ilsa", "OutBtn", "Expel Ilsa?");
  EXPECT_EQ(Row("Ilsa"), nullptr);
  ASSERT_NE(Row("Tamsin"), nullptr);
}

TEST_F(GuildRulesTest, AViceExpelsAMemberButNotTheOtherLeaders) {
  InGuild(1, {Member(2, "Vasko", 2), Member(3, "Ilsa", 0)});
  Open();
  Operate("Ilsa", "OutBtnFu", "Expel Ilsa?");
  EXPECT_EQ(Row("Ilsa"), nullptr);
  EXPECT_EQ(DialogFor("Vasko"), Buttons{}) << "no button against the president";
}

TEST_F(GuildRulesTest, TheNoticeIsCheckedByWidthAndShownAsGiven) {
  InGuild(2);
  Open();
  Tap("Body/YesGuild/LDBtn/GGChangeBtn");
  engine::GameObject* dialog = Find("Body/YesGuild/QVGuildChangXY");
  ASSERT_NE(dialog, nullptr);
  std::string wide;
  for (int i = 0; i < 51; ++i) wide += "Ж";
  struct Case {
    std::string text;
    const char* popup;
  };
  for (const Case& c : {Case{wide, "Too long"}, Case{"", "Write something"}}) {
    ClearPopup();
    Type(dialog->Find("Body/NoGuild/Name"), c.text);
    Tap(dialog->Find("Body/NoGuild/Button/YesBtn"), "yes");
    EXPECT_EQ(Popup(), c.popup);
    EXPECT_TRUE(dialog->activeSelf());
  }
  EXPECT_TRUE(Sent<protocol::SetAllianceNoticeCS>(9010).empty());
  // Exactly 100 wide.
  const std::string notice = "[ff0000]Hi" + wide.substr(0, 2 * 45);
  Type(dialog->Find("Body/NoGuild/Name"), notice);
  Tap(dialog->Find("Body/NoGuild/Button/YesBtn"), "yes");
  ASSERT_TRUE(Idle());
  ASSERT_EQ(Sent<protocol::SetAllianceNoticeCS>(9010).size(), 1u);
  EXPECT_EQ(Find("Body/YesGuild/Tip/Lable1")->GetComponent<uikit::UILabel>()->plainText(), notice);
  EXPECT_EQ(Find("Body/YesGuild/QVGuildChangXY"), nullptr);
}

TEST_F(GuildRulesTest, SearchCreationAndApplyingCheckInTheirOrder) {
  dev.EditGuilds([](DevGuildWorld& w) {
    for (int i = 0; i < 2; ++i) {
      DevGuild& g = w.guilds.emplace_back();
      g.id = 7300 + i;
      g.name = i == 0 ? "Saltmarch" : "Emberfold";
      g.applyLimit = 25;
      g.members = {Member(100 + i, "Vasko", 2)};
    }
  });
  level = 5;
  Open();
  // Applying: level first unless the applications are used up.
  Tap("Body/NoGuild/Button/GuildAddBtn");
  EXPECT_EQ(Popup(), "Needs level 25 to join");
  ClearPopup();
  Mgr()->m_MaxApply = 0;
  Tap("Body/NoGuild/Button/GuildAddBtn");
  EXPECT_EQ(Popup(), "At most 0 applications");
  // Creation: the level comes before everything.
  Tap("Body/NoGuild/Button/GuildMakeBtn");
  engine::GameObject* make = Find("Body/NoGuild/QVGuildMake");
  Type(make->Find("Body/NoGuild/Name"), "Twelveletter");
  Tap(make->Find("Body/NoGuild/Button/YesBtn"), "create");
  EXPECT_EQ(Popup(), "Needs level 10");
  level = 20;
  Type(make->Find("Body/NoGuild/Name"), "");
  Tap(make->Find("Body/NoGuild/Button/YesBtn"), "create");
  EXPECT_EQ(Popup(), "Type a name");
  EXPECT_TRUE(Sent<protocol::CreateAllianceCS>(9001).empty());

  // Search: an empty text asks for one; a hit keeps the page text.
  Tap("Body/NoGuild/Button/GuildFindBtn");
  engine::Engine::RunFrame();
  engine::GameObject* find = Find("Body/NoGuild/QVGuildFind");
  ASSERT_NE(find, nullptr);
  EXPECT_EQ(Find("Body/NoGuild/QVGuildMake"), nullptr);
  ClearPopup();
  Tap(find->Find("Body/NoGuild/Button/YesBtn"), "search");
  EXPECT_EQ(Popup(), "Type a name");
  Type(find->Find("Body/NoGuild/Name"), "Ember");
  Tap(find->Find("Body/NoGuild/Button/YesBtn"), "search");
  ASSERT_TRUE(Idle());
  EXPECT_EQ(Sent<protocol::AllianceSearchCS>(9015).at(0).keyWord, "Ember");
  EXPECT_EQ(Text(Find("Body/NoGuild/QVScrollViewX(Clone)/Grid/1/1"), "Name1"), "Emberfold");
  EXPECT_EQ(Find("Body/NoGuild/QVScrollViewX(Clone)/Grid/1/2"), nullptr);
  EXPECT_TRUE(Shown("Body/NoGuild/Button/GuildCloseFindBtn"));
  EXPECT_FALSE(Shown("Body/NoGuild/Button/GuildFindBtn"));
  EXPECT_EQ(Text("Body/NoGuild/Tip/Lable2"), "1/1");
  Tap("Body/NoGuild/Button/GuildCloseFindBtn");
  ASSERT_TRUE(Idle());
  EXPECT_TRUE(Shown("Body/NoGuild/Button/GuildFindBtn"));
  EXPECT_NE(Find("Body/NoGuild/QVScrollViewX(Clone)/Grid/1/2"), nullptr);
}

TEST_F(GuildRulesTest, TheDispatchIgnoresOtherIdsAndAppliesOnlyWhatDecodes) {
  InGuild(0, {Member(1, "Vasko", 2)});
  Open();
  const auto members = UnionDataLogic::Instance()->allianceInfoSC().memberList.size();
  protocol::ErrSC err;
  err.msg = "tree is resting";
  ClearPopup();
  Deliver(9020, err, 1);
  EXPECT_EQ(Popup(), "");
  QVProtocol::RspMsgCntx rsp;
  rsp.msgType = QVNetworkProtocol::ProtocolId::E_RECHARGE_GUILD_MSG_9002;
  rsp.cmd = std::string("\x0a\xff", 2);
  events::Messenger::Broadcast<QVProtocol::RspMsgCntx>(QVMacro::CST_NETWORK_CMD, rsp);
  EXPECT_EQ(UnionDataLogic::Instance()->allianceInfoSC().memberList.size(), members);
  // A prayer raises the guild: the header follows.
  protocol::AllianceBlessOnceSC bless;
  bless.allianceInfoSC.emplace();
  bless.allianceInfoSC->level = 2;
  bless.allianceInfoSC->exp = 1500;
  Deliver(9034, bless);
  EXPECT_EQ(Text("Body/YesGuild/Tip/Lable3"), "Level: 2");
  EXPECT_EQ(Text("Body/YesGuild/Tip/Lable5"), "1500/3000");
}

// A member list pushed on its own is kept as the guild info keeps it:
// president, vices, members, and no one of another position.
TEST_F(GuildRulesTest, AMemberListPushIsKeptByPosition) {
  InGuild(2);
  Open();
  protocol::AllianceMemberSC push;
  const std::pair<const char*, int32_t> listed[] = {{"Tamsin", 0}, {"Orrin", 2}, {"Ghost", 3}, {"Vasko", 1}, {"Ulla", 0}};
  for (auto [name, position] : listed) {
    protocol::AllianceMember& m = push.memberList.emplace_back();
    m.name = name;
    m.postion = position;
  }
  Deliver(9004, push);
  std::vector<std::string> kept;
  for (const protocol::AllianceMember& m : UnionDataLogic::Instance()->allianceInfoSC().memberList)
    kept.push_back(m.name.value_or(""));
  EXPECT_EQ(kept, (std::vector<std::string>{"Orrin", "Vasko", "Tamsin", "Ulla"}));
}

TEST_F(GuildRulesTest, TheActivityListOrderAndTheStudyTabFromTheGoToId) {
  InGuild(0, {Member(1, "Vasko", 2)});
  LogIn("orrin", kPw);
  QVUIDataMgr::Instance()->bGoGulidStudyUI() = true;
  QVUISystem::Instance()->ShowUI("QVGuild");
  ASSERT_TRUE(Idle());
  EXPECT_TRUE(Shown("Body/YesGuildPart2/Study"));
  EXPECT_FALSE(QVUIDataMgr::Instance()->bGoGulidStudyUI());
  Tap("Body/YesGuildPart2/Button/ActivityBtn");
  engine::Engine::RunFrame();
  EXPECT_FALSE(Shown("Body/YesGuildPart2/Study"));
  EXPECT_EQ(Names(Find("Body/YesGuildPart2/Activity/QVScrollViewY(Clone)/Grid")),
            (std::vector<std::string>{"1", "4", "3", "5", "2"}));
  // Entry 2 leads to the logs, the others walk to NPCs.
  engine::GameObject* grid = Find("Body/YesGuildPart2/Activity/QVScrollViewY(Clone)/Grid");
  for (const char* k : {"1", "3", "4", "5"}) EXPECT_TRUE(grid->FindChild(k)->FindChild("OpenBtn")->activeSelf()) << k;
  EXPECT_TRUE(grid->FindChild("2")->FindChild("GoBtn")->activeSelf());
  EXPECT_FALSE(grid->FindChild("2")->FindChild("OpenBtn")->activeSelf());
  // The member tab brings the in-guild screen back.
  Tap("Body/YesGuildPart2/Button/MemberBtn");
  EXPECT_TRUE(Shown("Body/YesGuild"));
}

// Each activity entry shows its own picture, line and name.
TEST_F(GuildRulesTest, EachActivityEntryShowsItsPictureLineAndName) {
  InGuild(0, {Member(1, "Vasko", 2)});
  dev.EditGuilds([](DevGuildWorld& w) { w.treeStatus = 0; });  // a sapling
  uikit::Localization::Set("test", uikit::Localization::Dictionary{
                                       {"ACTIVITY_TITLE_366", "Tree: "},       {"ACTIVITY_TITLE_381", "sapling"},
                                       {"ACTIVITY_TITLE_362", "Fruit tree"},   {"ACTIVITY_TITLE_368", "What happened"},
                                       {"ACTIVITY_TITLE_363", "Logs"},         {"ACTIVITY_TITLE_369", "Who gave most"},
                                       {"ACTIVITY_TITLE_364", "Ranking"},      {"ACTIVITY_TITLE_498", "Help the guild"},
                                       {"ACTIVITY_TITLE_453", "Tasks"},        {"ACTIVITY_TITLE_499", "Guard the hall"},
                                       {"ACTIVITY_TITLE_393", "Guardians"}});
  Open();
  Tap("Body/YesGuildPart2/Button/ActivityBtn");
  engine::Engine::RunFrame();
  engine::GameObject* grid = Find("Body/YesGuildPart2/Activity/QVScrollViewY(Clone)/Grid");
  ASSERT_NE(grid, nullptr);
  struct Case {
    const char* entry;
    const char* picture;
    const char* line;
    const char* name;
  };
  const Case cases[] = {{"1", "101", "Tree: sapling", "Fruit tree"},
                        {"2", "102", "What happened", "Logs"},
                        {"3", "103", "Who gave most", "Ranking"},
                        {"4", "104", "Help the guild", "Tasks"},
                        {"5", "105", "Guard the hall", "Guardians"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    engine::GameObject* entry = grid->FindChild(c.entry);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->Find("Icon")->GetComponent<uikit::UISprite>()->spriteName(), c.picture);
    EXPECT_EQ(Text(entry, "Tip"), c.line);
    EXPECT_EQ(Text(entry, "Name"), c.name);
  }
  // Only the logs entry has the go button.
  EXPECT_TRUE(grid->Find("2/GoBtn")->activeSelf());
}

// Opened for the study, the tab row shows the study tab as the one chosen.
TEST_F(GuildRulesTest, TheGoToStudyTurnsTheTabTogglesToTheStudy) {
  InGuild(0, {Member(1, "Vasko", 2)});
  LogIn("orrin", kPw);
  QVUIDataMgr::Instance()->bGoGulidStudyUI() = true;
  QVUISystem::Instance()->ShowUI("QVGuild");
  // A layout whose tab buttons are toggles, the member tab chosen as it opens.
  auto* member = Find("Body/YesGuildPart2/Button/MemberBtn")->AddComponent<uikit::UIToggle>();
  auto* study = Find("Body/YesGuildPart2/Button/StudyBtn")->AddComponent<uikit::UIToggle>();
  member->Set(true, false);
  ASSERT_TRUE(Idle());
  EXPECT_TRUE(Shown("Body/YesGuildPart2/Study"));
  EXPECT_FALSE(member->value());
  EXPECT_TRUE(study->value());
}

TEST_F(GuildRulesTest, TheCityButtonWaitsForTheGuildLevel) {
  QVFunctionOpenDataMgr::GetInstance()->SetFunctionSystemList({});
  QVFunctionSystemActive row;
  row.m_systemType = 17;
  row.m_activeAccountLv = 25;
  QVFunctionOpenDataMgr::GetInstance()->SetFunctionSystemList({row});
  uikit::Localization::Dictionary d = {{"GUILD_NOT_OPEN", "Opens at level {0}"}};
  uikit::Localization::Set("test", d);
  LogIn("orrin", kPw);
  QVGuildMgr::GuildUI();
  EXPECT_EQ(Popup(), "Opens at level 25");
  EXPECT_EQ(Window(), nullptr);
  level = 25;
  QVGuildMgr::GuildUI();
  EXPECT_NE(Window(), nullptr);
  QVFunctionOpenDataMgr::GetInstance()->SetFunctionSystemList({});
}

// Log times read on the server's clock (GMT+8) whatever the device's zone,
// summer time or not; a late evening UTC is the next day's morning.
TEST_F(GuildRulesTest, LogTimesReadOnTheServersClockWhateverTheDevicesZone) {
  const char* old = std::getenv("TZ");
  const std::string saved = old ? old : "";
  setenv("TZ", "EST5EDT,M3.2.0,M11.1.0", 1);
  tzset();
  // 2026-01-15 14:00 UTC and 2026-07-15 13:00 UTC; 2026-07-15 17:30 UTC.
  EXPECT_EQ(QVGuildLogsRun::getShiTime(1768485600), "22:00");
  EXPECT_EQ(QVGuildLogsRun::getShiTime(1784120400), "21:00");
  EXPECT_EQ(QVGuildLogsRun::getYueTime(1784120400), "07-15");
  EXPECT_EQ(QVGuildLogsRun::getShiTime(1784136600), "01:30");
  EXPECT_EQ(QVGuildLogsRun::getYueTime(1784136600), "07-16");
  if (old) setenv("TZ", saved.c_str(), 1);
  else unsetenv("TZ");
  tzset();
}

}  // namespace

namespace {

// The guild's notice and research pushes are kept with no guild window
// open: a guild that took the player in opens the guild's go-to features,
// and the research is what the areas below the guild read.
TEST_F(GuildRulesTest, NoticesAndResearchAreKeptWithNoGuildWindowOpen) {
  LogIn("orrin", kPw);
  ClearPopup();
  QVUIDataMgr::Instance()->OpenUI(800300101);
  EXPECT_EQ(Popup(), uikit::Localization::Get("ACTIVITY_TITLE_392"));
  EXPECT_FALSE(QVUISystem::Instance()->IsOpened("QVGuildFruittree"));

  protocol::AllianceNoticeSC taken;
  taken.noticeType = 2;
  taken.targetId = 7100;
  dev.Push("orrin", testkit::Frame(QVNetworkProtocol::ProtocolId::E_RECHARGE_GUILD_MSG_9016, taken));
  protocol::AllianceResearchInfoSC research;
  research.unlockIds = {3, 4};
  dev.Push("orrin", testkit::Frame(QVNetworkProtocol::ProtocolId::E_RECHARGE_GUILD_MSG_9028, research));
  QVNetworkProtocol::HttpMgr::HttpCmdRequest(1000, 0);
  ASSERT_TRUE(Idle());

  EXPECT_EQ(QVUIDataMgr::Instance()->allianceInfo().allianceId, 7100);
  EXPECT_EQ(QVGuildView::Get().Research().unlockIds, (std::vector<int32_t>{3, 4}));
  ClearPopup();
  QVUIDataMgr::Instance()->OpenUI(800300101);
  EXPECT_EQ(Popup(), "");
  EXPECT_TRUE(QVUISystem::Instance()->IsOpened("QVGuildFruittree"));
}

// Back at the login screen the guild of the last player is forgotten: the
// next one, in no guild, gets no guild record that would overwrite it.
TEST_F(GuildRulesTest, TheLoginScreenForgetsTheLastPlayersGuild) {
  InGuild(1);
  LogIn("orrin", kPw);
  ASSERT_EQ(QVUIDataMgr::Instance()->allianceInfo().allianceId, 7100);
  QVClientEvents::RaiseSessionEnded();
  EXPECT_EQ(QVUIDataMgr::Instance()->allianceInfo().allianceId, 0);
  ClearPopup();
  QVUIDataMgr::Instance()->OpenUI(800300101);
  EXPECT_EQ(Popup(), uikit::Localization::Get("ACTIVITY_TITLE_392"));
  EXPECT_FALSE(QVUISystem::Instance()->IsOpened("QVGuildFruittree"));
}

}  // namespace
