// Leaving a battle, throwing balls and giving medicines, through whole turns
// of the small sample battle with the player choosing by hand; every server
// reply comes from the loopback game server.

#include <gtest/gtest.h>

#include "client/battle_run/battle_run.h"
#include "client/battle/battle_screen_test_support.h"
#include "client/battle/state/qv_battle_data_mgr.h"
#include "client/battle/flow/qv_battle_entity_manager.h"
#include "client/battle/presentation/qv_battle_item_mgr.h"
#include "client/battle/flow/qv_character_entity.h"
#include "client/battle/presentation/qv_ui_battle_using_item_slot.h"
#include "client/core/qv_macro.h"
#include "client/protocol/codec.h"
#include "client/net/http_mgr.h"
#include "client/net/protocol_id.h"
#include "client/ui/qv_waiting_window.h"
#include "platform/engine/log.h"
#include "platform/engine/scheduler.h"
#include "platform/events/messenger.h"
#include "platform/uikit/localization.h"
#include "platform/uikit/markup.h"
#include "testkit/loopback_http_server.h"

namespace {

using QVNetworkProtocol::HttpMgr;
using QVNetworkProtocol::ProtocolId;
using testkit::ScriptFrame;
using testkit::ScriptReply;

// Requests carry their id as a plain integer, so the enum values are converted once here.
constexpr auto kPassLevel = static_cast<int32_t>(ProtocolId::E_BATTLE_RESULT_1203);
constexpr auto kCatchPet = static_cast<int32_t>(ProtocolId::E_CATCH_PET_2006);

// Looks the store up at each call instead of keeping a reference, because a test may end one
// session and begin another.
QVBattleDataMgr& Store() { return *QVBattleDataMgr::SharedInstance(); }

// Runs a real session against the loopback server while the test plays the user: Begin stops at
// the first command choice, the test broadcasts a press or clicks a bag slot, and the RunUntil
// helpers advance the engine until the effect can be checked. What the game reported is read back
// from the requests the server kept.
class ByHand : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(battle_sim::LoadSampleData(QV_SAMPLE_DATA_DIR)); }

  void SetUp() override {
    ASSERT_TRUE(server.Start());
    // Requests without a script of their own get a reply with no frames in it; tests that need a
    // verdict set one for that id with On.
    server.OnAny([](const testkit::ReceivedRequest&) { return ScriptReply::Frames({}); });
  }
  void TearDown() override {
    // The session goes first, so the server is still there for whatever it does while closing.
    session.reset();
    server.Stop();
  }

  // The one-on-one first level, waiting for the player's first command.
  void Begin(int32_t instanceType = 0, bool canCatch = false) {
    battle_sim::Options options;
    options.levelId = 10101;
    options.team = {{1001, 5}};
    // With auto-play on, the battle would not wait for the commands these tests give.
    options.autoPlay = false;
    options.instanceType = instanceType;
    options.canCatch = canCatch;
    options.gameServerUrl = server.Url("/game");
    session = std::make_unique<battle_sim::Session>(options);
    ASSERT_TRUE(session->ok());
    session->Start();
    // The current creatures are read after the choice has opened, when both stand on the field.
    ASSERT_TRUE(RunUntil([this] { return manager()->m_isInSelectingSkill; }));
    // Plain pointers to creatures of the running session. After session.reset() they must not be
    // used until the next Begin has set them again.
    hero = QVBattleEntityManager::GetCurrPlayerEntity();
    wild = QVBattleEntityManager::GetCurrEnemyEntity();
    ASSERT_TRUE(hero && wild);
  }

  QVBattleEntityManager* manager() const { return session->manager(); }

  // The seconds are an upper limit, and false means that it ran out. Tests therefore also use it
  // to let time pass and show that something does not happen.
  bool RunUntil(const std::function<bool()>& done, double seconds = 600) {
    return engine::Engine::RunUntil(done, seconds);
  }
  // Runs until the turn that was being chosen has ended.
  bool RunUntilTurnEnded() {
    // The turn number is taken before anything runs. Waiting for the counter alone would not do:
    // the store must also have finished waiting for the turn end.
    const int32_t turn = QVBattleDataMgr::m_staTurnCount;
    return RunUntil([turn] { return QVBattleDataMgr::m_staTurnCount > turn && !Store().IsWaitingForTurnEnd(); });
  }
  bool RunUntilNoPending() {
    // As long as there is no HttpMgr the condition counts as unmet, so the wait goes on instead of
    // reading through a null pointer.
    return RunUntil([] { return HttpMgr::m_self && HttpMgr::m_self->PendingCount() == 0; });
  }

  std::vector<testkit::ReceivedRequest> RequestsOf(int32_t id) const {
    // Copies in order of arrival, so index 0 is the first request with that id.
    std::vector<testkit::ReceivedRequest> out;
    for (const auto& r : server.Requests())
      if (r.id == id) out.push_back(r);
    return out;
  }

  // A bag slot holding `count` of an item.
  QVUIBattleUsingItemSlot* BagSlot(int32_t itemId, int32_t useType, int32_t count,
                                   LocalDataProto::QVLocalItemMedicineEffect effect = {}) {
    // An item is made of two halves: the local description with use type and medicine effect, and
    // the protocol message with the count that using it lowers. The balls below pass use type 4,
    // the potion passes 1.
    auto info = std::make_shared<LocalDataProto::QVLocalItemInfo>();
    info->m_id = itemId;
    info->m_useType = useType;
    info->m_name = "item" + std::to_string(itemId);
    info->m_medicineEffectInfo.emplace(effect);
    auto item = std::make_shared<QVUIItemBaseItem>();
    item->m_id = itemId;
    item->m_localItem = info;
    item->m_pbItem = std::make_shared<protocol::ItemMsg>();
    item->m_pbItem->itemId = itemId;
    item->m_pbItem->itemCount = count;
    // The slot hangs under the manager's object, so BagSlot needs a session that has begun.
    engine::GameObject* go = engine::GameObject::Create("slot_001", manager()->gameObject());
    auto* slot = go->AddComponent<QVUIBattleUsingItemSlot>();
    slot->m_itemData = item;
    return slot;
  }

  // Adds the component that handles item use to the manager's object. It is called once after each
  // Begin that uses items, ahead of the first click on a slot.
  QVBattleItemMgr* ItemMgr() { return manager()->gameObject()->AddComponent<QVBattleItemMgr>(); }

  // Declared before the session and so destroyed after it, the same order that TearDown keeps.
  testkit::LoopbackHttpServer server;
  FakeBattleScreen screen;
  std::unique_ptr<battle_sim::Session> session;
  QVCharacterEntity* hero = nullptr;
  QVCharacterEntity* wild = nullptr;
  // Captures the log during a test; the test on escape attempts also searches it.
  engine::LogCapture quiet_;
};

// ---- escape ----

TEST_F(ByHand, AWildBattleEscapeEndsItAndReportsItAbandoned) {
  Begin();
  hero->SetSpeed(10000);  // x >= 255: no roll can fail
  const int32_t turn = QVBattleDataMgr::m_staTurnCount;
  events::Messenger::Broadcast<int32_t>(QVMacro::CST_BATTLE_DO_ESCAPE, 0);
  EXPECT_TRUE(Store().m_isEscapeBattle);  // set while the success plays out
  events::Messenger::Broadcast<int32_t>(QVMacro::CST_BATTLE_DO_ESCAPE, 1);  // a second press does nothing
  // The report goes out some time after the press, once the success has been played, so the test
  // waits for the request itself.
  ASSERT_TRUE(RunUntil([this] { return !RequestsOf(kPassLevel).empty(); }));
  ASSERT_TRUE(RunUntilNoPending());

  const auto reports = RequestsOf(kPassLevel);
  // Two presses, one report: the second press must not send another.
  ASSERT_EQ(reports.size(), 1u);
  protocol::PassLevelCS report;
  ASSERT_TRUE(protocol::Decode(reports[0].body, report));
  // -1 marks a battle that was left early; the forfeited trainer battle below reports the same.
  EXPECT_EQ(report.remainCardNum, -1);
  EXPECT_EQ(report.useTime, 0);
  // The turn in which the escape was pressed, as no further turn was played.
  EXPECT_EQ(report.roundCount, turn);
  EXPECT_EQ(report.currCard.size(), 1u);

  // Nothing of the battle runs on.
  EXPECT_FALSE(RunUntil([] { return false; }, 30));
  // The wait above has a condition that is never met, so 30 seconds pass in which a leftover turn
  // could have moved the counter.
  EXPECT_EQ(QVBattleDataMgr::m_staTurnCount, turn);
  EXPECT_TRUE(hero->UsedSkillList().empty());
  EXPECT_TRUE(wild->UsedSkillList().empty());
}

// What a battle left early reports depends on its kind.
TEST_F(ByHand, AnAbandonedBattleIsReportedByItsKind) {
  struct Case {
    int32_t kind;
    int32_t reportId;  // 0: nothing is sent
    bool tellsActivities;
  };
  const Case cases[] = {
      {/*E_TYPE_DRAGON_CORRIDOR*/ 2, 0, true},
      {/*E_PLUNDER*/ 6, static_cast<int32_t>(ProtocolId::E_END_PLUNDER_1624), false},
      {/*E_PVP*/ 3, static_cast<int32_t>(ProtocolId::E_RECHARGE_ARENAS_MSG_1604), false},
      {/*E_TYPE_NPC*/ 1, kPassLevel, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    Begin(/*E_TYPE_NPC*/ 1);  // a battle of the kind, waiting for a command
    ASSERT_TRUE(Store().m_currInstanceInfo);
    // The battle starts as an ordinary one and its kind is exchanged afterwards. The report has to
    // go by the kind held at the moment of leaving, so one level serves for all four cases.
    Store().m_currInstanceInfo->m_type = static_cast<QVInstanceType>(c.kind);
    // The server keeps its requests across the cases, so those from here on are the ones this case
    // caused.
    const size_t before = server.Requests().size();
    std::vector<int> activity;
    // The listener refers to a local list of this loop pass, so it has to be removed before the
    // pass ends.
    events::Messenger::AddListener<int>(QVMacro::CST_ACTIVITYMGR_DATA, this, [&](int v) { activity.push_back(v); });
    manager()->ReportInterruptedBattle();
    events::Messenger::RemoveListener<int>(QVMacro::CST_ACTIVITYMGR_DATA, this);
    ASSERT_TRUE(RunUntilNoPending());
    EXPECT_EQ(activity, c.tellsActivities ? std::vector<int>{103} : std::vector<int>{});
    const auto all = server.Requests();
    std::vector<int32_t> sent;
    for (size_t i = before; i < all.size(); ++i) sent.push_back(all[i].id);
    EXPECT_EQ(sent, c.reportId ? std::vector<int32_t>{c.reportId} : std::vector<int32_t>{});
    // Ends the old session before Begin builds the next. The assignment in Begin alone would
    // construct the new one while the old one was still alive.
    session.reset();
  }
}

TEST_F(ByHand, AFailedEscapeCostsTheHeroItsTurnAndTheEnemyActs) {
  Begin();
  hero->SetSpeed(0);  // x = 0: every roll fails
  events::Messenger::Broadcast<int32_t>(QVMacro::CST_BATTLE_DO_ESCAPE, 0);
  // The failed attempt is already the player's command for this turn, so the choice closes at
  // once.
  EXPECT_FALSE(manager()->m_isInSelectingSkill);
  ASSERT_TRUE(RunUntilTurnEnded());

  EXPECT_FALSE(Store().m_isEscapeBattle);
  EXPECT_TRUE(hero->UsedSkillList().empty());
  // The wild creature has used one skill and the hero none: the failed escape took the place of
  // the hero's action.
  EXPECT_EQ(wild->UsedSkillList().size(), 1u);
  EXPECT_TRUE(RequestsOf(kPassLevel).empty());
  // The next turn asks again.
  ASSERT_TRUE(RunUntil([this] { return manager()->m_isInSelectingSkill; }));
  // The skip holds for the turn of the attempt and must not carry over into the next.
  EXPECT_FALSE(hero->IsSkipThisTurn());
}

TEST_F(ByHand, EscapingATrainerBattleForfeitsItWithoutARoll) {
  Begin(/*E_TYPE_NPC*/ 1);
  // At this speed a wild escape cannot fail, yet the escape flag stays off below: a trainer battle
  // does not go through the roll but counts as lost.
  hero->SetSpeed(10000);
  events::Messenger::Broadcast<int32_t>(QVMacro::CST_BATTLE_DO_ESCAPE, 0);
  EXPECT_FALSE(Store().m_isEscapeBattle);
  ASSERT_TRUE(RunUntil([this] { return manager()->m_isBattleEnded; }));
  ASSERT_TRUE(RunUntilNoPending());

  EXPECT_FALSE(Store().m_battleIsWin);
  const auto reports = RequestsOf(kPassLevel);
  ASSERT_EQ(reports.size(), 1u);
  protocol::PassLevelCS report;
  ASSERT_TRUE(protocol::Decode(reports[0].body, report));
  EXPECT_EQ(report.remainCardNum, -1);
  EXPECT_TRUE(hero->UsedSkillList().empty());
}

TEST_F(ByHand, EscapeOutsideTheChoiceOrUnderAutoPlayIsRefused) {
  Begin();
  hero->SetSpeed(10000);
  // The two reasons for refusal are tried one at a time: first auto-play during the choice, then
  // no auto-play but the choice closed.
  QVBattleDataMgr::SetIsAutoPlay(true);
  manager()->PreDoEscape(0);
  QVBattleDataMgr::SetIsAutoPlay(false);
  manager()->m_isInSelectingSkill = false;
  manager()->PreDoEscape(0);
  EXPECT_FALSE(Store().m_isEscapeBattle);
  // Five seconds without a report show that neither call started an escape that would end later.
  EXPECT_FALSE(RunUntil([this] { return !RequestsOf(kPassLevel).empty(); }, 5));
}

TEST_F(ByHand, TheBattleCountsEscapeAttemptsAndNamesTheCreatureAsGiven) {
  std::vector<std::string> tips;
  events::Messenger::AddListener<std::string, QVCharacterEntity*>(
      QVMacro::CST_BATTLE_UPDATE_DIALOG, this,
      [&tips](const std::string& text, QVCharacterEntity*) { tips.push_back(text); });
  Begin();
  // A name with a colour tag and a placeholder in it. Neither may take effect: the tag must not
  // colour the line, and {1} must not be filled in when the text is formatted.
  hero->m_characterName = "[ff0000]Pip{1}";
  hero->SetSpeed(0);  // x = 30 per attempt: the roll alone decides
  for (int32_t attempt : {1, 2}) {
    // Reading the number does not use it up: the log line of the press that follows must carry the
    // same one.
    ASSERT_EQ(manager()->NextEscapeTime(), attempt);
    // Emptied so that the search below finds this attempt's entry and not the one before. The
    // space after the number in the search text keeps 1 from matching 10.
    quiet_.Clear();
    events::Messenger::Broadcast<int32_t>(QVMacro::CST_BATTLE_DO_ESCAPE, 0);
    EXPECT_TRUE(quiet_.Contains("Escape attempt " + std::to_string(attempt) + " ")) << quiet_.Dump();
    ASSERT_FALSE(tips.empty());
    const std::string& line = tips.back();
    // The roll may go either way, so the line for success and the line for failure are both
    // accepted.
    EXPECT_TRUE(line == uikit::Localization::Format("BATTLE_DLG_028", hero->MarkupName()) ||
                line == uikit::Localization::Format("BATTLE_DLG_027", hero->MarkupName()))
        << line;
    // On the markup label the nickname shows as written.
    EXPECT_NE(uikit::StripMarkup(line).find("[ff0000]Pip{1}"), std::string::npos) << line;
    // After a success no next turn comes, and waiting for one would run into the time limit.
    if (Store().m_isEscapeBattle) break;  // got away at the first roll
    ASSERT_TRUE(RunUntilTurnEnded());
    ASSERT_TRUE(RunUntil([this] { return manager()->m_isInSelectingSkill; }));
  }
  // Refused presses are no attempts; a new battle counts from 1 again.
  events::Messenger::RemoveListener<std::string, QVCharacterEntity*>(QVMacro::CST_BATTLE_UPDATE_DIALOG, this);
  // The count belongs to one battle. The new session starts at 1, and the press refused under
  // auto-play leaves it there.
  session.reset();
  Begin();
  EXPECT_EQ(manager()->NextEscapeTime(), 1);
  QVBattleDataMgr::SetIsAutoPlay(true);
  events::Messenger::Broadcast<int32_t>(QVMacro::CST_BATTLE_DO_ESCAPE, 0);
  QVBattleDataMgr::SetIsAutoPlay(false);
  EXPECT_EQ(manager()->NextEscapeTime(), 1);
}

// ---- balls ----

struct CatchCase {
  // Becomes the last part of the test's name, so it may hold only letters, digits and underscores
  // and must differ between the cases.
  const char* name;
  bool caught;
};

class Catching : public ByHand, public ::testing::WithParamInterface<CatchCase> {};

// Runs once per verdict. The client's own part is the request, which must name the ball, the
// species and the HP of the wild creature; the outcome comes from the reply alone.
TEST_P(Catching, TheServerDecidesAndTheBattlePlaysIt) {
  Begin(0, /*canCatch*/ true);
  protocol::CatchPetSC verdict;
  verdict.catchRs = GetParam().caught;
  // The id under which the server files the caught creature. It has to turn up in the creature's
  // card data after a catch.
  verdict.cardId = 777;
  // The answer is in place before the ball is thrown, since the request goes out as a result of
  // the click.
  server.On(kCatchPet, ScriptReply::Frames({ScriptFrame::Ok(kCatchPet, protocol::Encode(verdict))}));
  ItemMgr();
  // Taken before the throw, because the checks compare the request and the hero's later state with
  // the values at this moment.
  const int64_t wildHp = wild->GetCurrHp();
  const int32_t wildSpecies = wild->m_cardInfo->cardId;
  const int64_t heroExp = hero->m_cardInfo->exp;
  const int32_t heroLevel = hero->m_cardInfo->level;
  const int32_t turn = QVBattleDataMgr::m_staTurnCount;
  BagSlot(100200001, 4, 5)->ClickHandler();
  ASSERT_TRUE(RunUntil([this] { return !RequestsOf(kCatchPet).empty(); }));

  protocol::CatchPetCS request;
  ASSERT_TRUE(protocol::Decode(RequestsOf(kCatchPet)[0].body, request));
  EXPECT_EQ(request.itemId, 100200001);
  EXPECT_EQ(request.petId, wildSpecies);
  EXPECT_EQ(request.hp, wildHp);

  if (GetParam().caught) {
    // A catch ends the battle as a win and sends the usual result report, although the hero has
    // used no skill.
    ASSERT_TRUE(RunUntil([this] { return manager()->m_isBattleEnded; }));
    ASSERT_TRUE(RunUntilNoPending());
    EXPECT_TRUE(Store().m_battleIsWin);
    EXPECT_TRUE(wild->IsBeCatched());
    EXPECT_EQ(wild->m_cardInfo->id, 777);
    EXPECT_EQ(hero->m_cardInfo->exp, heroExp);  // a caught creature gives no experience
    EXPECT_EQ(hero->m_cardInfo->level, heroLevel);
    EXPECT_TRUE(hero->UsedSkillList().empty());
    ASSERT_EQ(RequestsOf(kPassLevel).size(), 1u);
  } else {
    // After a miss the battle goes on: the turn counter moves by exactly one and the wild creature
    // has its action.
    ASSERT_TRUE(RunUntilTurnEnded());
    EXPECT_EQ(QVBattleDataMgr::m_staTurnCount, turn + 1);
    EXPECT_FALSE(wild->IsBeCatched());
    EXPECT_NE(wild->GetBattleState(), QVEntityBattleState::E_BE_CATCHING);
    EXPECT_TRUE(hero->UsedSkillList().empty());   // the throw was the player's turn
    EXPECT_EQ(wild->UsedSkillList().size(), 1u);  // the wild creature acted
    EXPECT_FALSE(manager()->m_isBattleEnded);
    ASSERT_TRUE(RunUntil([this] { return manager()->m_isInSelectingSkill; }));
  }
}

INSTANTIATE_TEST_SUITE_P(Verdicts, Catching, ::testing::Values(CatchCase{"Caught", true}, CatchCase{"Escaped", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Counts the skill panel's showings: the throw hides it, and a throw that
// gets no verdict must show it again or the player has nothing to press.
class PanelWatch {
 public:
  // Subscribes under its own address and unsubscribes when it goes out of scope. The tests create
  // it after Begin, so the panel's first showing is not counted.
  PanelWatch() { events::Messenger::AddListener<>(QVMacro::CST_BATTLE_SHOW_SKILL_PANEL, this, [this] { ++shown; }); }
  ~PanelWatch() { events::Messenger::RemoveListener<>(QVMacro::CST_BATTLE_SHOW_SKILL_PANEL, this); }
  int shown = 0;
};

bool InputLocked() {
  // A lock window that was never created counts as unlocked.
  return QVLockScreenWindow::m_self && QVLockScreenWindow::m_self->gameObject()->activeSelf();
}

TEST_F(ByHand, BallsAreRefusedWhereCatchingIsNotAllowedAndARefusedCatchChangesNothing) {
  Begin(0, /*canCatch*/ false);
  ItemMgr();
  BagSlot(100200001, 4, 5)->ClickHandler();
  // No request at all may leave the client: the ball is refused before the server is asked.
  EXPECT_FALSE(RunUntil([this] { return !RequestsOf(kCatchPet).empty(); }, 5));

  // Allows catching in the running battle, so the second throw gets as far as the server, which
  // then refuses it.
  Store().m_currInstanceInfo->m_isCanCatch = true;
  protocol::ErrSC err;
  err.msg = "no balls";
  server.On(kCatchPet, ScriptReply::Frames({ScriptFrame::Error(kCatchPet, 4, protocol::Encode(err))}));
  PanelWatch panel;
  BagSlot(100200001, 4, 5)->ClickHandler();
  ASSERT_TRUE(RunUntil([this] { return !RequestsOf(kCatchPet).empty(); }));
  ASSERT_TRUE(RunUntilNoPending());
  // The refusal hands the choice back at once, not when the lock runs out.
  ASSERT_TRUE(RunUntil([&panel] { return panel.shown > 0; }, 1));
  EXPECT_FALSE(InputLocked());
  // Gives a catch that was wrongly begun five seconds to show itself before the state is checked.
  EXPECT_FALSE(RunUntil([] { return false; }, 5));
  EXPECT_NE(wild->GetBattleState(), QVEntityBattleState::E_BE_CATCHING);
  EXPECT_FALSE(wild->m_catchVxInfo.has_value());
  EXPECT_TRUE(manager()->m_isInSelectingSkill);  // still the player's choice
}

// A catch request that gets no answer (a dropped connection) plays nothing:
// once the wait times out the turn is the player's again, a verdict coming
// after that is not played, and the next ball is thrown and decided as usual.
TEST_F(ByHand, ACatchRequestWithoutAnAnswerLeavesTheTurnToThePlayer) {
  Begin(0, /*canCatch*/ true);
  QVBattleItemMgr* items = ItemMgr();
  ScriptReply dropped;
  dropped.drop = true;
  server.On(kCatchPet, dropped);
  PanelWatch panel;
  BagSlot(100200001, 4, 5)->ClickHandler();
  ASSERT_TRUE(RunUntil([this] { return !RequestsOf(kCatchPet).empty(); }));
  ASSERT_TRUE(RunUntilNoPending());
  // The connection is already gone here, but the item manager goes on waiting: the player gets the
  // turn back through the time limit, not through the lost connection.
  EXPECT_TRUE(items->m_isWaitingCatchReply);
  EXPECT_EQ(panel.shown, 0);
  // One second more than the limit itself, so that the panel has time to appear after it.
  ASSERT_TRUE(RunUntil([&panel] { return panel.shown > 0; }, QVBattleItemMgr::kCatchReplyTimeOut + 1));
  EXPECT_FALSE(items->m_isWaitingCatchReply);
  EXPECT_FALSE(InputLocked());
  EXPECT_NE(wild->GetBattleState(), QVEntityBattleState::E_BE_CATCHING);
  EXPECT_FALSE(wild->m_catchVxInfo.has_value());
  EXPECT_TRUE(manager()->m_isInSelectingSkill);

  protocol::CatchPetSC late;
  late.catchRs = true;
  // The late verdict is broadcast by hand as a received frame, as no connection is left to bring
  // it. It reports a catch, so playing it would show in the wild creature's state.
  QVNetworkProtocol::QVProtocol::RspMsgCntx frame;
  frame.msgType = ProtocolId::E_CATCH_PET_2006;
  frame.code = 0;
  frame.cmd = protocol::Encode(late);
  events::Messenger::Broadcast<QVNetworkProtocol::QVProtocol::RspMsgCntx>(QVMacro::CST_NETWORK_CMD, frame);
  EXPECT_FALSE(wild->m_catchVxInfo.has_value());
  EXPECT_NE(wild->GetBattleState(), QVEntityBattleState::E_BE_CATCHING);

  protocol::CatchPetSC verdict;
  verdict.catchRs = true;
  verdict.cardId = 778;
  // Replaces the dropped reply, so the next throw gets a proper answer.
  server.On(kCatchPet, ScriptReply::Frames({ScriptFrame::Ok(kCatchPet, protocol::Encode(verdict))}));
  BagSlot(100200001, 4, 5)->ClickHandler();
  ASSERT_TRUE(RunUntil([this] { return manager()->m_isBattleEnded; }));
  EXPECT_TRUE(wild->IsBeCatched());
  // The dropped request and the new one; the late verdict was a reply and adds none.
  EXPECT_EQ(RequestsOf(kCatchPet).size(), 2u);
}

// ---- medicines ----

TEST_F(ByHand, AHealingItemFromTheBagSpendsTheTurn) {
  Begin();
  // 30 below full, so that the 20 points fit completely. With less room the limit at full HP could
  // hide a wrong amount.
  hero->SetCurrHp(hero->GetDefaultHp() - 30);
  // Stands in for the window in which the player picks a creature: it uses the item on the first
  // of the team at once. The checks after the click can therefore follow without running a frame.
  screen.useItemWindow = [](const std::vector<QVCharacterEntity*>& team, std::shared_ptr<QVUIItemBaseItem> item) {
    ASSERT_FALSE(team.empty());
    team.front()->UseItem(*item, QVItem::E_HP_PP, true);
  };
  ItemMgr();
  LocalDataProto::QVLocalItemMedicineEffect potion;
  potion.m_hpCoverType = 1;
  potion.m_hpCoverVal = 20;
  QVUIBattleUsingItemSlot* slot = BagSlot(100300001, 1, 2, potion);
  const int64_t before = hero->GetCurrHp();
  slot->ClickHandler();

  EXPECT_EQ(hero->GetCurrHp(), before + 20);
  // One of the two potions is gone, and the list of used items must record that same single piece.
  EXPECT_EQ(slot->m_itemData->m_pbItem->itemCount, 1);
  ASSERT_EQ(Store().GetUsedItemList().size(), 1u);
  EXPECT_EQ(Store().GetUsedItemList()[0].itemId, 100300001);
  EXPECT_EQ(Store().GetUsedItemList()[0].num, 1);

  ASSERT_TRUE(RunUntilTurnEnded());
  // The potion was the hero's action for the turn, so the wild creature alone has used a skill.
  EXPECT_TRUE(hero->UsedSkillList().empty());
  EXPECT_EQ(wild->UsedSkillList().size(), 1u);
}

}  // namespace
