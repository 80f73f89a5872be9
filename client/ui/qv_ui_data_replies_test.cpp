// The shared reply table fed by real requests of the HTTP manager against
// the loopback game server.

#include <gmock/gmock.h>

#include <functional>
#include <string>

#include "client/core/qv_reply_routes.h"
#include "client/net/http_mgr.h"
#include "client/protocol/codec.h"
#include "client/ui/qv_popup_window.h"
#include "client/ui/qv_set_red_point.h"
#include "client/ui/qv_ui_system_run.h"
#include "client/ui/ui_data_test_support.h"
#include "platform/engine/log.h"
#include "platform/uikit/markup.h"
#include "testkit/fake_providers.h"
#include "testkit/loopback_http_server.h"
#include "testkit/poll.h"

namespace {

using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;
using QVNetworkProtocol::HttpMgr;
using testkit::ScriptFrame;
using testkit::ScriptReply;

// Each test scripts the frames of a server answer, lets the HTTP manager fetch them, and then
// reads what the handlers left in the data store, the UI system, the red dots or the message
// windows. Follow-up requests are checked from the server's own record.
class ReplyTest : public UIDataTest {
 protected:
  // Red dots and protocol state are global, so they are dropped before the new manager exists;
  // otherwise a dot from an earlier test could satisfy a check here.
  void SetUp() override {
    UIDataTest::SetUp();
    QVSetRedPoint::Release();
    QVNetworkProtocol::QVProtocol::Reset();
    // A failed assertion leaves SetUp at once, so the manager is never pointed at a server that
    // did not start.
    ASSERT_TRUE(server.Start());
    HttpMgr::SetCmdUrl(server.Url("/game"));
    mgr = engine::GameObject::Create("HttpMgr")->AddComponent<HttpMgr>();
    MakeWindowRoot();  // the UI system's Init sets the shared table listening
  }
  void TearDown() override {
    // The engine goes down first so that no worker is still running while the routes and protocol
    // state it uses are cleared.
    engine::Engine::Reset();  // stops the workers
    QVReplyRoutes::Reset();
    QVSetRedPoint::Release();
    QVNetworkProtocol::QVProtocol::Reset();
    UIDataTest::TearDown();
  }

  // The server answers one request with these frames; when this returns they
  // are handled, and so are the replies to whatever the handler asked for.
  void Deliver(std::vector<ScriptFrame> frames) {
    // The trigger's id does not matter to the handlers: the frames carry their own ids, so one
    // request can deliver any reply, or several. SentBesidesTriggers filters out this same number,
    // so the two must stay equal.
    const int32_t trigger = 1005;
    server.On(trigger, ScriptReply::Frames(std::move(frames)));
    HttpMgr::HttpCmdRequest(trigger, 0, false);
    Drain();
  }
  void Drain() {
    // Engine frames run between the polls so that replies get handled while waiting. After ten
    // seconds the assertion fails, but it only leaves this helper; the test body goes on.
    ASSERT_TRUE(testkit::PollUntil([&] { return mgr->PendingCount() == 0; }, std::chrono::seconds(10),
                                   [] { engine::Engine::RunFrame(); }));
  }
  // Shorthand for a single successful reply. Errors, undecodable bodies and several frames at once
  // go through the overload above.
  template <class T>
  void Deliver(int32_t id, const T& msg) {
    Deliver({ScriptFrame::Ok(id, protocol::Encode(msg))});
  }
  // Ids of the requests the client sent besides the triggers, once `count`
  // have arrived.
  std::vector<int32_t> SentBesidesTriggers(size_t count) {
    // The server's record covers the whole test, so `count` is a running total, not the number
    // since the last delivery. The list is rebuilt on each poll to avoid duplicates. A timeout is
    // not reported here; the caller's matcher then shows the ids that did arrive.
    std::vector<int32_t> ids;
    testkit::PollUntil([&] {
      ids.clear();
      for (const auto& r : server.Requests())
        if (r.id != 1005) ids.push_back(r.id);
      return ids.size() >= count;
    });
    return ids;
  }
  static std::string ErrorBody(const std::string& text) {
    protocol::ErrSC err;
    err.msg = text;
    return protocol::Encode(err);
  }
  // The scene object's name is what makes CityPresent answer true. The anchors fill indexes 0 to
  // 5, since the menu dots use anchor 5.
  void ShowCity() {
    engine::GameObject* city = engine::GameObject::Create("CityUIRoot");
    for (int i = 0; i < 6; ++i)
      QVUISystem::Instance()->m_PointTran[i] = engine::GameObject::Create("Anchor" + std::to_string(i), city);
  }
  // Looks the style up with find, so asking about a badge never adds an entry; a missing entry
  // counts as no badge.
  static bool Badge(RenPointStyle style) {
    auto& dots = QVSetRedPoint::GetInstance()->RedPoint;
    auto it = dots.find(style);
    return it != dots.end() && it->second;
  }
  // UIWindowOpen only looks for a child of this name under the window parent, so a bare object
  // passes for an open window.
  void OpenWindow(const std::string& name) {
    engine::GameObject::Create(name, QVUISystem::Instance()->parentTran.Get());
  }

  testkit::LoopbackHttpServer server;
  HttpMgr* mgr = nullptr;
  // These pointers are taken when the fixture is constructed, before SetUp runs, so SetUp must
  // keep the same instances alive.
  QVUIDataMgr* d = QVUIDataMgr::Instance();
  QVUISystem* ui = QVUISystem::Instance();
};

// The type is the server's number, the one OnFormations switches on, not a Formationtype value.
protocol::Formation Team(int type, const std::string& info) {
  protocol::Formation f;
  f.type = type;
  f.info = info;
  return f;
}

// ---- teams, training, bonds ----

TEST_F(ReplyTest, FormationsAreStoredByServerTypeAndThePveTeamIsAnnounced) {
  int broadcasts = 0;
  events::Messenger::AddListener(QVMacro::CST_UPDATE_TEAM_FORMATION, this, [&] { ++broadcasts; });
  protocol::GetFormationsSC msg;
  // The unhandled type 4 stands in the middle, so the teams after it also show that an unknown
  // type does not end the loop. Only type 1 broadcasts, hence one announcement for five teams.
  msg.formations = {Team(1, "11,12,0,0,0,0"), Team(4, "99,0,0,0,0,0"), Team(26, "31,0,0,0,0,0"),
                    Team(5, "51,0,0,0,0,0"), Team(12, "61,0,0,0,0,0")};
  Deliver(1501, msg);
  EXPECT_EQ(d->GetFormationPVE().m_FormationInfo, "11,12,0,0,0,0");
  EXPECT_EQ(d->F_GetMineTeam().m_FormationInfo, "31,0,0,0,0,0");
  EXPECT_EQ(d->GetDaoGuanFormationPVP(5).m_FormationInfo, "51,0,0,0,0,0");
  EXPECT_EQ(d->F_GetRotaySDFormation().m_FormationInfo, "61,0,0,0,0,0");
  EXPECT_EQ(d->GetFormationPVP2().m_FormationInfo, "0,0,0,0,0,0");  // type 4 is ignored
  EXPECT_EQ(broadcasts, 1);
}

// Every server formation type lands in its own team of the store; team PvE
// (11) and unnamed types keep nothing.
TEST_F(ReplyTest, EachServerFormationTypeFillsItsOwnTeam) {
  struct Case {
    int serverType;
    std::function<Formationinfo&()> team;
  };
  // The text is built from the type, for example 25 gives "2500,0,0,0,0,0", so a team filled by
  // the wrong case shows whose text it received. All types travel in one message, so a case that
  // overwrote another's team would be noticed too.
  const Case cases[] = {
      {1, [this]() -> Formationinfo& { return d->GetFormationPVE(); }},
      {2, [this]() -> Formationinfo& { return d->GetFormationPVP(); }},
      {3, [this]() -> Formationinfo& { return d->GetFormationPVP2(); }},
      {5, [this]() -> Formationinfo& { return d->GetDaoGuanFormationPVP(FORMATION_PVP_ROAD_MUSEUM); }},
      {7, [this]() -> Formationinfo& { return d->GetFormationFightLeague(); }},
      {8, [this]() -> Formationinfo& { return d->GetFormationAnimat(); }},
      {9, [this]() -> Formationinfo& { return d->F_GetRotayFormation(); }},
      {10, [this]() -> Formationinfo& { return d->F_GetTeamPVP(); }},
      {12, [this]() -> Formationinfo& { return d->F_GetRotaySDFormation(); }},
      {25, [this]() -> Formationinfo& { return d->GetUnionPveFormation(); }},
      {26, [this]() -> Formationinfo& { return d->F_GetMineTeam(); }},
  };
  protocol::GetFormationsSC msg;
  for (const Case& c : cases) msg.formations.push_back(Team(c.serverType, std::to_string(c.serverType) + "00,0,0,0,0,0"));
  msg.formations.push_back(Team(11, "1100,0,0,0,0,0"));
  msg.formations.push_back(Team(20, "2000,0,0,0,0,0"));
  Deliver(1501, msg);
  for (const Case& c : cases)
    EXPECT_EQ(c.team().m_FormationInfo, std::to_string(c.serverType) + "00,0,0,0,0,0") << "server type " << c.serverType;
  // Type 11 has no case in OnFormations, so this team keeps its default even though the message
  // carried a text for it.
  EXPECT_EQ(d->F_GetTeamPVE().m_FormationInfo, "0,0,0,0,0,0");
  EXPECT_EQ(d->GetFormationSend().m_FormationInfo, "0,0,0,0,0,0");
}

TEST_F(ReplyTest, AnErrorReplyShowsTheServerTextAndKeepsEveryFormation) {
  // A text other than the default is stored first; otherwise a team that was wiped would look the
  // same as one that was kept.
  d->SetFormationPVE("7,0,0,0,0,0");
  Deliver({ScriptFrame::Error(1501, 3, ErrorBody("[ff0000]Team[-] locked"))});
  EXPECT_EQ(d->GetFormationPVE().m_FormationInfo, "7,0,0,0,0,0");
  // Asserted instead of expected, because the next check dereferences the window.
  ASSERT_NE(QVPopupWindow::m_self, nullptr);
  // The server's text as written, its brackets not read as colours.
  EXPECT_TRUE(uikit::ShowsText(QVPopupWindow::m_self->gameObject(), "[ff0000]Team[-] locked"));
}

TEST_F(ReplyTest, AChangedFormationRoundTripsThroughTheServer) {
  // The server keeps what the client saves and pushes it back as the list.
  server.OnAny([](const testkit::ReceivedRequest& req) {
    protocol::UpdateFormationCS saved;
    protocol::Decode(req.body, saved);
    protocol::GetFormationsSC list;
    // The save request and the list reply hold the same formation type, so the saved teams can be
    // returned unchanged.
    list.formations = saved.formations;
    return ScriptReply::Frames({ScriptFrame::Ok(1501, protocol::Encode(list))});
  });
  protocol::UpdateFormationCS save;
  save.formations = {Team(8, "9000000000001,0,3,0,0,0"), Team(25, "4,5,0,0,0,0")};
  // The request is 1502 but its answer carries id 1501, so it reaches the store through the same
  // entry as a list the client asked for.
  HttpMgr::HttpCmdRequest(1502, save, false);
  Drain();
  EXPECT_EQ(d->GetFormationAnimat().m_FormationInfo, "9000000000001,0,3,0,0,0");
  EXPECT_EQ(d->GetFormationAnimat().m_FormationType, FORMATION_PVP_ANIMAT);
  // The id needs 64 bits, so this also covers encoding, decoding and membership without narrowing.
  EXPECT_TRUE(d->GetPetIsAnimalTrial(9000000000001));
  EXPECT_EQ(d->GetUnionPveFormation().m_FormationInfo, "4,5,0,0,0,0");
}

TEST_F(ReplyTest, DispatchMenuDotsAndPassDot) {
  ShowCity();
  bool passShown = false;
  events::Messenger::AddListener<bool>(QVMacro::CAST_SHOW_QUARTERLY_RED, this, [&](bool show) { passShown = show; });
  protocol::requestSendTaskInfoSC tasks;
  // Two tasks with two and one creatures become one flat list, 21, 22, 23, in task order.
  tasks.sendTaskInfos.emplace_back().cards = {Creature(21, 1), Creature(22, 1)};
  tasks.sendTaskInfos.emplace_back().cards = {Creature(23, 1)};
  protocol::CommonRedPointSC dots;
  // Type 3 sets the equipment flag and the badge, while type 2 is skipped. The potential flag
  // would need type 1, so it must stay false. The badge also needs an active anchor 5, which
  // ShowCity provides.
  dots.typeList = {3, 2};
  protocol::BattlePassRedPointSC pass;
  pass.show = true;
  // All three replies arrive in the answer to one request, so each frame must be routed by its own
  // id.
  Deliver({ScriptFrame::Ok(251144, protocol::Encode(tasks)), ScriptFrame::Ok(22004, protocol::Encode(dots)),
           ScriptFrame::Ok(252074, protocol::Encode(pass))});
  EXPECT_THAT(d->sendCards(), ElementsAre(21, 22, 23));
  EXPECT_TRUE(ui->m_EquipMentRed);
  EXPECT_FALSE(ui->m_PotentialRed);
  EXPECT_TRUE(Badge(RenPointStyle::E_REDPOINT_CITYPLAYER));
  EXPECT_TRUE(passShown);
}

TEST_F(ReplyTest, ABodyThatDoesNotDecodeChangesNothing) {
  d->SetFormationPVE("7,0,0,0,0,0");
  // The capture has to exist before the delivery to see the error line.
  engine::LogCapture log;
  // The frame itself reports success, so the failed decoding alone must keep the handler from
  // touching the team.
  Deliver({ScriptFrame::Ok(1501, std::string("\x0a\x05\x08", 3))});
  EXPECT_EQ(d->GetFormationPVE().m_FormationInfo, "7,0,0,0,0,0");
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "does not decode"));
}

// ---- the own guild, sign-in, VIP ----

// The guild area keeps the player's own guild; a refusal shows the
// server's text.
TEST_F(ReplyTest, TheOwnGuildsRefusalShowsTheServersText) {
  Deliver({ScriptFrame::Error(9000, 3, ErrorBody("Guild closed"))});
  ASSERT_NE(QVPopupWindow::m_self, nullptr);
  EXPECT_TRUE(uikit::ShowsText(QVPopupWindow::m_self->gameObject(), "Guild closed"));
}

TEST_F(ReplyTest, SignInIsDueByItsVipNeedAndClaimState) {
  ShowCity();
  ui->m_RengnXmlData[0].vipLvNeed = 2;
  ui->m_RengnXmlData[1].vipLvNeed = 0;
  struct Case {
    int day, state;
    bool due;
  };
  // The first two cases share state 1 and differ in their day's VIP need: day 1, with a need of 2,
  // is still due, while day 2, with none, is not. State 0 makes day 2 due. Day 5 has no entry set
  // up here and is not due even with state 0.
  for (Case c : {Case{1, 1, true}, Case{2, 1, false}, Case{2, 0, true}, Case{5, 0, false}}) {
    // Without this the badge raised by day 1 would still be there when the next case expects none.
    QVSetRedPoint::GetInstance()->ClearRedPoint();
    protocol::GetLoginCountSC msg;
    msg.loginCount = c.day;
    msg.getState = c.state;
    Deliver(6301, msg);
    EXPECT_EQ(Badge(RenPointStyle::E_REDPOINT_RWGN), c.due) << c.day << "/" << c.state;
  }
}

TEST_F(ReplyTest, OnlyUnclaimedReachableVipRewardsAreDue) {
  ui->m_Vip.vipLv = 3;
  protocol::VipAwardSC msg;
  // At VIP level 3 the rewards 1 and 3 are within reach but have a state other than 0, and the
  // only one with state 0 needs level 5, so nothing is due.
  for (auto [id, state] : {std::pair{1, 1}, std::pair{3, 2}, std::pair{5, 0}}) {
    auto& r = msg.vipReward.emplace_back();
    r.vipId = id;
    r.state = state;
  }
  Deliver(6303, msg);
  EXPECT_FALSE(ui->m_isRedActivity_1);  // VIP 5 is out of reach
  // This is the reward of VIP 3, exactly the player's level, so the second delivery also shows
  // that an equal level counts as reached.
  msg.vipReward[1].state = 0;
  Deliver(6303, msg);
  EXPECT_TRUE(ui->m_isRedActivity_1);
}

// ---- mall, VIP, wheels ----

TEST_F(ReplyTest, AMallReplyWithoutPagesKeepsThePagesButReplacesTheRest) {
  protocol::MallInfoSC mall;
  auto& page = mall.pageList.emplace_back();
  page.mallGoodsId = 501;
  page.titleContent = "VIP card";
  page.isMonthCard = 2;
  mall.expendList.emplace_back().cooldownTime = 60;
  mall.vipGift.emplace_back().vipGiftOrder = 1;
  mall.vipOpenLv = 9;
  mall.monthcard = 12;
  Deliver(7100, mall);
  EXPECT_EQ(ui->m_ShopShowDate.at(0).titleContent, "VIP card");
  EXPECT_EQ(ui->m_MouthDay, 12);

  protocol::MallInfoSC next;
  // The second reply has no pages but two expend entries. The single page from the first reply
  // must survive, while the expend list grows from one to two because it is replaced.
  next.expendList.resize(2);
  next.vipOpenLv = 11;
  Deliver(7100, next);
  EXPECT_EQ(ui->m_ShopShowDate.size(), 1u);
  EXPECT_EQ(ui->m_ShopClickDate.size(), 2u);
}

TEST_F(ReplyTest, VipLevelAndRebateWheel) {
  protocol::GetVipInfoSC vip;
  vip.vipLv = 6;
  vip.vipRate = 0.5f;
  protocol::RebatingRotaryTableSC rebate;
  rebate.num = 2;
  rebate.ratios.emplace_back().rate = 1.5f;
  // The level and rate come from the first frame; the rebate wheel's frame is the one expected to
  // open the recharge shop.
  Deliver({ScriptFrame::Ok(7401, protocol::Encode(vip)), ScriptFrame::Ok(7156, protocol::Encode(rebate))});
  EXPECT_EQ(ui->m_Vip.vipLv, 6);
  EXPECT_FLOAT_EQ(ui->m_Vip.vipRate, 0.5f);
  EXPECT_TRUE(ui->IsOpened("QVRechargeShop"));
}

protocol::GetNoticeSC Notice(int type, const std::string& text) {
  protocol::GetNoticeSC msg;
  auto& n = msg.noticeMsgs.emplace_back();
  n.msgType = type;
  n.msg = text;
  return msg;
}

TEST_F(ReplyTest, WinNoticesFeedTheCappedTickers) {
  // The player's name decides whether a notice counts as the player's own, so the fake view needs
  // a known one.
  testkit::FakePlayerView player;
  player.name = "Me";
  // Fills the ticker to its cap of 27. The next notice must push out "old0", leaving "old1" in
  // front and the size unchanged.
  for (int i = 0; i < 27; ++i) d->wheelMesg().push_back("old" + std::to_string(i));
  // The text is split at commas: the first part is the coloured name, the second the message, and
  // the third is dropped.
  Deliver(5006, Notice(100, "Ann,won 3 balls,extra"));
  ASSERT_EQ(d->wheelMesg().size(), 27u);
  EXPECT_EQ(d->wheelMesg().front(), "old1");
  EXPECT_EQ(d->wheelMesg().back(), "[89FC75]Ann[-]won 3 balls");

  Deliver(5006, Notice(100, "Me,won a ball"));  // wheel closed: everybody's ticker
  EXPECT_EQ(d->wheelMesg().back(), "[89FC75]Me[-]won a ball");
  EXPECT_TRUE(d->wheeMylMesg().empty());

  // Names and texts are the server's: escaped before the colour markup.
  Deliver(5006, Notice(100, "[ff0000]Eve,won [b]all[-]"));
  EXPECT_EQ(d->wheelMesg().back(),
            "[89FC75]" + uikit::EscapeMarkup("[ff0000]Eve") + "[-]" + uikit::EscapeMarkup("won [b]all[-]"));
  // Guards the comparison above: if escaping returned its input unchanged, that check would pass
  // without proving anything.
  EXPECT_NE(uikit::EscapeMarkup("[ff0000]Eve"), "[ff0000]Eve");

  testkit::FakeScreens screens;
  // With the wheel's window open, the player's own win goes to the personal list and the screen is
  // told, unlike the same name's notice earlier.
  OpenWindow("QVluckWheel");
  // A text without a comma is all name, so nothing follows the closing colour tag.
  Deliver(5006, Notice(100, "Me"));
  EXPECT_THAT(d->wheeMylMesg(), ElementsAre("[89FC75]Me[-]"));
  EXPECT_THAT(screens.features, ElementsAre("luck wheel own notices"));

  Deliver(5006, Notice(101, "Bo,won"));
  EXPECT_THAT(d->wheeMG_Mesg(), ElementsAre("[89FC75]Bo[-]won"));
  // The snapshot is compared after two notices that must add nothing: one of type 102 and one with
  // an empty text.
  const auto before = d->wheelMesg();
  Deliver(5006, Notice(102, "Cy,won"));
  Deliver(5006, Notice(100, ""));
  EXPECT_EQ(d->wheelMesg(), before);
}

// ---- guild and mail ----

TEST_F(ReplyTest, OwnGuildRecordAsksForTheFollowUps) {
  protocol::AllianceInfo none;
  Deliver(9000, none);
  // Even without a guild the reply leads to two requests. Their order is not part of the check.
  EXPECT_THAT(SentBesidesTriggers(2), UnorderedElementsAre(7120, 1241));

  protocol::AllianceInfo officer;
  officer.allianceId = 40;
  officer.postion = 1;
  officer.allianceName = "Tide";
  Deliver(9000, officer);
  // Five is the total since the test began: the two requests from before plus three now. Position
  // 1 in a guild adds 9007, the application list.
  EXPECT_THAT(SentBesidesTriggers(5), UnorderedElementsAre(7120, 1241, 9007, 7120, 1241));
}

TEST_F(ReplyTest, GuildNoticesAndApplicationsRaiseTheGuildDot) {
  protocol::AllianceNoticeSC notice;
  notice.noticeType = 1;
  Deliver(9016, notice);
  EXPECT_FALSE(ui->m_guildRed);  // a plain member

  // An empty application list must not raise the dot; a single applicant is enough.
  protocol::ApplyForAllianceListSC none;
  Deliver(9007, none);
  EXPECT_FALSE(ui->m_guildRed);
  protocol::ApplyForAllianceListSC one;
  one.items.emplace_back().playerName = "Ann";
  Deliver(9007, one);
  EXPECT_TRUE(ui->m_guildRed);

  // Cleared so that the last check can only pass through the notice, not through the flag the
  // application left set.
  ui->m_guildRed = false;
  guildView.guild.postion = 1;
  Deliver(9016, notice);
  EXPECT_TRUE(ui->m_guildRed);  // an officer hears of the guild's notices
}

protocol::MailMsg Mail(int type) {
  protocol::MailMsg m;
  m.mailType = type;
  return m;
}

TEST_F(ReplyTest, OnlyTheFirstMailListCountsAndSystemMailsRaiseNoDot) {
  // The anchor exists so that a missing place for the badge cannot be why no dot appears.
  ui->m_PointTran[0] = engine::GameObject::Create("MailAnchor");
  protocol::GetMailSC system;
  system.mailList = {Mail(8), Mail(8), Mail(8)};
  Deliver(5101, system);
  EXPECT_FALSE(ui->m_MailBoxRed);
  // The flag is false once the first list is handled; the city test below shows it staying true
  // where the badge path is not taken.
  EXPECT_FALSE(ui->m_isRedTip);
  protocol::GetMailSC personal;
  // A type 3 mail is not one of the type 8 system mails, so here only its arrival in a second list
  // keeps the dot off.
  personal.mailList = {Mail(3)};
  Deliver(5101, personal);
  EXPECT_FALSE(ui->m_MailBoxRed);
}

TEST_F(ReplyTest, ANewMailOnTheCityScreenGoesToTheCityController) {
  ShowCity();
  // The fake records which feature was asked for, which is how the test sees the mail handed to
  // the city screen.
  testkit::FakeScreens screens;
  protocol::NewMailSC mail;
  mail.mail.emplace(Mail(3));
  Deliver(5106, mail);
  EXPECT_THAT(screens.features, ElementsAre("mail dot"));
  EXPECT_FALSE(ui->m_MailBoxRed);
  EXPECT_TRUE(ui->m_isRedTip);  // the badge path was not taken
}

TEST_F(ReplyTest, ANewMailAwayFromTheCityRaisesTheBadgeOnce) {
  ui->m_PointTran[0] = engine::GameObject::Create("MailAnchor");
  protocol::NewMailSC mail;
  // A type 8 mail alone must not raise the badge.
  mail.mail.emplace(Mail(8));
  Deliver(5106, mail);
  EXPECT_FALSE(ui->m_MailBoxRed);
  // Replaces the type 8 mail in the same message, so the mail type is the only difference between
  // the two deliveries.
  mail.mail.emplace(Mail(2));
  Deliver(5106, mail);
  EXPECT_TRUE(ui->m_MailBoxRed);
  EXPECT_TRUE(Badge(RenPointStyle::E_REDPOINT_MAILBOX));
  EXPECT_FALSE(ui->m_isRedTip);
}

}  // namespace
