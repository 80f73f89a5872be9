// The battle screen's feedback panels over real battles from the sample
// tables, on the virtual clock: the NPC portrait dialog, floating texts on
// hits, the real-time turn countdown, and the pieces alone (text lifetime,
// screen shake, combination bars).

#include "client/battle_ui/qv_battle_feedback_panels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "client/battle_run/battle_run.h"
#include "client/battle/state/qv_battle_data_mgr.h"
#include "client/battle/flow/qv_battle_entity_manager.h"
#include "client/battle/flow/qv_character_entity.h"
#include "client/battle/flow/qv_real_pvp_turn_clock.h"
#include "client/battle_ui/battle_ui_test_support.h"
#include "client/battle_ui/qv_battle_combine_group.h"
#include "client/battle_ui/qv_battle_npc_illustration.h"
#include "client/battle_ui/qv_battle_real_pvp_panel.h"
#include "client/battle_ui/qv_battle_screen.h"
#include "client/battle_ui/qv_floating_text.h"
#include "client/config/qv_config_load.h"
#include "client/core/qv_macro.h"
#include "platform/engine/application.h"
#include "platform/engine/log.h"
#include "platform/engine/scheduler.h"
#include "platform/events/messenger.h"
#include "platform/settings/settings_store.h"
#include "platform/uikit/localization.h"
#include "platform/uikit/touch.h"

namespace {

using events::Messenger;
using Lines = QVBattleNpcIllustration::Lines;

// Builds one chat row. `next` is the id of the row that follows, and 0 ends the chain.
LocalDataProto::QVLocalStoryChatInfo Line(int id, const std::string& text, int next) {
  LocalDataProto::QVLocalStoryChatInfo line;
  line.m_StoryChatId = id;
  line.m_ChatContent = text;
  line.m_NextStoryChatId = next;
  return line;
}

// Runs each test against a real session with the battle screen open. Begin leaves the battle
// unstarted, so a test can adjust tables and listeners before it calls session_->Start().
class FeedbackPanels : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(battle_sim::LoadSampleData(QV_SAMPLE_DATA_DIR)); }

  // A battle of the level set up with the screen open; not started.
  void Begin(std::int32_t instanceType, bool autoPlay, std::int32_t chatBefore = 0) {
    battle_sim::Options options;
    options.levelId = 10104;
    options.team = {{1001, 30}};
    options.autoPlay = autoPlay;
    options.transcript = false;
    options.instanceType = instanceType;
    session_ = std::make_unique<battle_sim::Session>(options);
    ASSERT_TRUE(session_->ok());
    // Only NPC battles get a trainer. It is written into the instance data after the session
    // exists and before the start. In these tests chatBefore is 7 for a chat in the table, 99 for
    // one the table lacks and 0 for none.
    if (instanceType == 1) {
      LocalDataProto::QVLocalNpc npc;
      npc.m_id = 30001;
      npc.m_name = "Trainer Vessa";
      npc.m_battleChatBefore = chatBefore;
      QVBattleDataMgr::SharedInstance()->m_currInstanceInfo->m_npcInfo = npc;
    }
    battle_ui_test::PrepareScreen(autoPlay);
    ASSERT_NE(QVBattleScreen::Open(), nullptr);
  }

  void TearDown() override {
    // The screen closes while the session is still alive, because its panels hold on to objects of
    // the battle. The chat table is shared by the whole process, so it is emptied to keep rows out
    // of the next test.
    QVBattleScreen::Close();
    session_.reset();
    QVConfigTables::Instance().storyChat.clear();
  }

  // The tests take the presence of a current player creature as the sign that the opening dialog
  // has let the battle go on.
  static bool WavesStarted() { return QVBattleEntityManager::GetCurrPlayerEntity() != nullptr; }

  // A fresh real-time turn whose choice is made `seconds` into it: the own
  // window gives way to the opponent's.
  static void ChooseAfter(double seconds) {
    Messenger::Broadcast<bool>(QVMacro::RTP_SHOW_SELF_COUNT_DOWN, true);
    engine::Engine::RunFor(seconds);
    Messenger::Broadcast<bool>(QVMacro::RTP_SHOW_SELF_COUNT_DOWN, false);
  }

  std::unique_ptr<battle_sim::Session> session_;
};

TEST_F(FeedbackPanels, TheNpcSpeaksItsLinesAtBattleStartAndATapGoesOn) {
  // Two rows chained 7 to 8, the second ending the chat, so the dialog needs two taps.
  QVConfigTables::Instance().storyChat = {Line(7, "Ready?", 8), Line(8, "Show me what your partner can do!", 0)};
  Begin(/*E_TYPE_NPC*/ 1, /*autoPlay*/ true, /*chatBefore*/ 7);
  session_->Start();
  QVBattleNpcIllustration* dialog = battle_ui::NpcIllustration();
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(engine::Engine::RunUntil([&] { return dialog->gameObject()->activeInHierarchy(); }, 5));
  EXPECT_EQ(dialog->m_contentLabel->text(), "Ready?");
  // Six characters at 20 a second: typed in 0.3 s, then the arrow waits.
  ASSERT_TRUE(engine::Engine::RunUntil([&] { return dialog->m_arrowGo->activeInHierarchy(); }, 2));
  // Ten idle seconds show that the battle waits for the tap and does not move on by itself.
  engine::Engine::RunFor(10);
  EXPECT_FALSE(WavesStarted());
  EXPECT_FALSE(dialog->IsDialogEnd());

  // Press returns the object that took the touch, so the comparison also proves that nothing
  // covers the arrow.
  ASSERT_EQ(uikit::TouchDriver::Press(dialog->m_arrowGo.Get()), dialog->m_arrowGo.Get());
  EXPECT_EQ(dialog->m_contentLabel->text(), "Show me what your partner can do!");
  // The arrow must go away while the second line types, then come back once it is complete.
  EXPECT_FALSE(dialog->m_arrowGo->activeSelf());
  ASSERT_TRUE(engine::Engine::RunUntil([&] { return dialog->m_arrowGo->activeInHierarchy(); }, 3));
  bool cameraOn = false;
  // The listener captures a local by reference, so it has to be removed before the test returns.
  Messenger::AddListener<bool>(QVMacro::CST_BATTLE_ACTIVE_UI_CAMERA, this, [&](bool on) { cameraOn = on; });
  uikit::TouchDriver::Press(dialog->m_arrowGo.Get());
  // The portrait leaves, the dialog ends and the waves begin.
  ASSERT_TRUE(engine::Engine::RunUntil([] { return WavesStarted(); }, 10));
  Messenger::RemoveListener<bool>(QVMacro::CST_BATTLE_ACTIVE_UI_CAMERA, this);
  EXPECT_TRUE(dialog->IsDialogEnd());
  EXPECT_TRUE(cameraOn);
  ASSERT_TRUE(engine::Engine::RunUntil([&] { return !dialog->gameObject()->activeSelf(); }, 2));
}

TEST_F(FeedbackPanels, AnNpcWithoutLinesEndsTheDialogAtOnce) {
  // The NPC names a chat the table does not have.
  Begin(/*E_TYPE_NPC*/ 1, /*autoPlay*/ true, /*chatBefore*/ 99);
  // Opened before the start, since the missing chat is logged while the battle is getting under
  // way.
  engine::LogCapture log;
  session_->Start();
  ASSERT_TRUE(engine::Engine::RunUntil([] { return WavesStarted(); }, 10));
  EXPECT_TRUE(log.Contains("UpdateDialog(List<QVLocalStoryInfo> storyInfoList)  NONE"));
  EXPECT_TRUE(battle_ui::NpcIllustration()->IsDialogEnd());
  // Running to the end shows that the missing chat leaves nothing waiting.
  EXPECT_TRUE(session_->RunToEnd());
}

TEST_F(FeedbackPanels, AnNpcWithoutPreBattleChatSaysTheGreetingLine) {
  Begin(/*E_TYPE_NPC*/ 1, /*autoPlay*/ true, /*chatBefore*/ 0);
  session_->Start();
  QVBattleNpcIllustration* dialog = battle_ui::NpcIllustration();
  ASSERT_TRUE(engine::Engine::RunUntil([&] { return dialog->gameObject()->activeInHierarchy(); }, 5));
  ASSERT_TRUE(engine::Engine::RunUntil([&] { return dialog->m_arrowGo->activeInHierarchy(); }, 5));
  EXPECT_EQ(dialog->m_contentLabel->text(), uikit::Localization::Format("BATTLE_DLG_010", "Trainer Vessa"));
  // The comparison above would also hold if the text had no place for a name, because both sides
  // use the same format. This check proves that the name is really shown.
  EXPECT_NE(dialog->m_contentLabel->text().find("Trainer Vessa"), std::string::npos);
  uikit::TouchDriver::Press(dialog->m_arrowGo.Get());
  EXPECT_TRUE(engine::Engine::RunUntil([] { return WavesStarted(); }, 10));
}

TEST_F(FeedbackPanels, HitsShowDamageTextsOverTheCreature) {
  // Chat 99 is not in the table, so the dialog ends at once and the fight starts without a tap.
  Begin(/*E_TYPE_NPC*/ 1, /*autoPlay*/ true, /*chatBefore*/ 99);
  std::vector<std::string> shown;
  // Used as the RunUntil condition: texts live for little more than a second, so they are
  // collected while the battle runs, and the wait ends with the first one found.
  auto texts = [&] {
    for (QVFloatingText* t : engine::FindObjectsOfType<QVFloatingText>())
      if (t->m_textLabel) shown.push_back(t->m_textLabel->text());
    return !shown.empty();
  };
  session_->Start();
  ASSERT_TRUE(engine::Engine::RunUntil(texts, 120));
  const std::string& first = shown.front();
  // The first text may be damage, a critical hit, a miss or a heal, depending on how the battle
  // goes, so each of the four forms is accepted.
  const bool damage = first.rfind("-", 0) == 0 || first.find("Critical") != std::string::npos;
  EXPECT_TRUE(damage || first == "Miss" || first.rfind("+", 0) == 0) << first;
  EXPECT_TRUE(session_->RunToEnd());
}

TEST_F(FeedbackPanels, TheCountdownShowsTheSecondsTheRealTimeTurnHasLeft) {
  Begin(/*E_REAL_PVP*/ 10, /*autoPlay*/ false);
  QVRealPvpTurnClock* clock = QVRealPvpTurnClock::Current();
  ASSERT_NE(clock, nullptr);
  auto* panel = engine::FindObjectsOfType<QVBattleRealPvpPanel>().front();
  int timeOuts = 0;
  Messenger::AddListener<>(QVMacro::RTP_OP_TIME_OUT, this, [&] { ++timeOuts; });
  engine::Engine::RunFrame();
  engine::Time::set_timeScale(2);  // battle speed leaves the countdown alone

  Messenger::Broadcast<bool>(QVMacro::RTP_SHOW_SELF_COUNT_DOWN, true);
  engine::Engine::RunFrame();
  EXPECT_TRUE(panel->m_selfWaitingSet->activeSelf());
  EXPECT_FALSE(panel->m_opponentWaitingSet->activeSelf());
  engine::Engine::RunFor(0.1);
  // The label shows whole seconds rounded down: 0.1 s into a ten-second turn 9.9 are left and it
  // reads 9. One colour is filled at a time, and the other label is empty.
  EXPECT_EQ(panel->m_selfYellowTimeLabel->text(), "9");
  EXPECT_EQ(panel->m_selfRedTimeLabel->text(), "");
  engine::Engine::RunFor(4);
  // 4.1 s in, 5.9 are left. The 5 appears on the red label, while a 6 further down is still
  // yellow.
  EXPECT_EQ(panel->m_selfRedTimeLabel->text(), "5");
  EXPECT_EQ(panel->m_selfYellowTimeLabel->text(), "");
  EXPECT_EQ(timeOuts, 0);
  engine::Engine::RunFor(5);
  // The time-out belongs to the displayed 0, not to the full ten seconds: 9.1 s in, 0.9 are left,
  // the label reads 0 and the event has been sent once.
  EXPECT_EQ(timeOuts, 1);
  EXPECT_EQ(panel->m_selfRedTimeLabel->text(), "0");

  // A fresh turn, chosen 3.5 s in: the opponent window goes on from the
  // same start once it opens.
  ChooseAfter(3.5);
  // At time scale 2 the delay of 0.3 scaled seconds takes 0.15 real ones. After 0.1 s neither
  // window is up; another 0.15 s is past the opening.
  engine::Engine::RunFor(0.1);
  EXPECT_FALSE(panel->m_selfWaitingSet->activeSelf());
  EXPECT_FALSE(panel->m_opponentWaitingSet->activeSelf());
  // It opens 0.3 scaled seconds later, 3.75 s into the turn: 6 left.
  engine::Engine::RunFor(0.15);
  EXPECT_TRUE(panel->m_opponentWaitingSet->activeSelf());
  EXPECT_EQ(panel->m_opponentYellowTimeLabel->text(), "6");
  // A turn end restarts the time in that window.
  Messenger::Broadcast<std::int32_t>(QVMacro::CST_BATTLE_TURN_END, 2);
  engine::Engine::RunFor(0.1);
  EXPECT_EQ(panel->m_opponentYellowTimeLabel->text(), "9");
  // One-to-one: the opponent running out shows 0 and sends nothing.
  engine::Engine::RunFor(10);
  EXPECT_EQ(panel->m_opponentRedTimeLabel->text(), "0");
  EXPECT_EQ(timeOuts, 1);
  Messenger::Broadcast<>(QVMacro::RTP_HIDE_COUNT_DOWN);
  // The hiding is checked after a frame has run, not straight after the broadcast.
  engine::Engine::RunFrame();
  EXPECT_FALSE(panel->m_opponentWaitingSet->activeSelf());
  Messenger::RemoveListener<>(QVMacro::RTP_OP_TIME_OUT, this);
  // The time scale is global to the engine and would carry over into the next test.
  engine::Time::set_timeScale(1);
}

// The team kinds give 15 s a turn, and there the opponent window's running out
// is a time-out too.
TEST_F(FeedbackPanels, ATeamBattlesTurnLastsFifteenSecondsAndEitherWindowTimesOut) {
  Begin(/*E_PVP_MULTY*/ 16, /*autoPlay*/ false);
  ASSERT_NE(QVRealPvpTurnClock::Current(), nullptr);
  auto* panel = engine::FindObjectsOfType<QVBattleRealPvpPanel>().front();
  int timeOuts = 0;
  Messenger::AddListener<>(QVMacro::RTP_OP_TIME_OUT, this, [&] { ++timeOuts; });
  engine::Engine::RunFrame();

  Messenger::Broadcast<bool>(QVMacro::RTP_SHOW_SELF_COUNT_DOWN, true);
  engine::Engine::RunFor(0.1);
  EXPECT_EQ(panel->m_selfYellowTimeLabel->text(), "14");
  // Brackets the moment the label turns to 0. At 13.9 s of the 15 there are 1.1 left and no
  // time-out; at 14.1 s there are 0.9 left and it has come.
  engine::Engine::RunFor(13.8);
  EXPECT_EQ(timeOuts, 0);
  engine::Engine::RunFor(0.2);
  EXPECT_EQ(timeOuts, 1);
  EXPECT_EQ(panel->m_selfRedTimeLabel->text(), "0");

  ChooseAfter(1);
  // The choice came 1 s into a fresh turn, so 15 s more outlast what is left of it. The count goes
  // from 1 to 2, the second time-out being the opponent window's.
  engine::Engine::RunFor(15);
  EXPECT_EQ(panel->m_opponentRedTimeLabel->text(), "0");
  EXPECT_EQ(timeOuts, 2);
  Messenger::RemoveListener<>(QVMacro::RTP_OP_TIME_OUT, this);
}

TEST_F(FeedbackPanels, ABattleThatIsNotRealTimeHasNoTurnClock) {
  Begin(/*E_TYPE_NORMAL*/ 0, /*autoPlay*/ false);
  EXPECT_EQ(QVRealPvpTurnClock::Current(), nullptr);
  auto* panel = engine::FindObjectsOfType<QVBattleRealPvpPanel>().front();
  // Without a clock the request to show the countdown has to leave the panel closed.
  Messenger::Broadcast<bool>(QVMacro::RTP_SHOW_SELF_COUNT_DOWN, true);
  engine::Engine::RunFor(0.5);
  EXPECT_FALSE(panel->m_selfWaitingSet->activeSelf());
}

// ---- the pieces alone ----

class FeedbackPieces : public FeedbackPanels {
 protected:
  // The battle is set up but not started, so no hits or messages of its own disturb the piece
  // under test.
  void SetUp() override { Begin(/*E_TYPE_NORMAL*/ 0, /*autoPlay*/ false); }
};

TEST_F(FeedbackPieces, AFloatingTextLastsItsTimeInRealSecondsAndHoldsStillInAPause) {
  // A fixed 60 frames a second keeps each timing check within about a frame of the intended
  // moment.
  engine::Application::set_targetFrameRate(60);
  engine::Engine::RunFrame();
  engine::Time::set_timeScale(2);
  // Held by handle because the text destroys itself during the test; the handle then reads as
  // empty, where a raw pointer would dangle.
  engine::Handle<engine::GameObject> text =
      QVFloatingText::CreateFloatingText(nullptr, "[ff0000]-12[-]", {0, 0, 0}, 1.2f);
  ASSERT_TRUE(text);
  auto* ft = text->GetComponent<QVFloatingText>();
  EXPECT_EQ(ft->m_textLabel->text(), "[ff0000]-12[-]");
  EXPECT_EQ(ft->m_textLabel->fontSize, 48);
  engine::Engine::RunFor(0.3);
  const engine::Vector3 popped = text->transform().localScale;
  EXPECT_GE(popped.x, 0.011f);
  engine::Engine::RunFor(0.5);
  const float alpha = ft->m_alpha;
  // 0.8 s of the 1.2 have passed, so the fade must have begun.
  EXPECT_LT(alpha, 1.0f);
  // Paused: nothing moves or fades, and the text waits.
  engine::Time::set_timeScale(0);
  const engine::Vector3 at = text->transform().localPosition;
  // Only 0.4 s of life remain, so three seconds would outlast the text if its time went on during
  // the pause.
  engine::Engine::RunFor(3);
  ASSERT_TRUE(text);
  EXPECT_EQ(ft->m_alpha, alpha);
  EXPECT_EQ(text->transform().localPosition.y, at.y);
  engine::Time::set_timeScale(2);
  // 0.8 and 0.45 make 1.25 s, just past the 1.2 s lifetime. The doubled time scale has not
  // shortened it, which shows that it counts real seconds.
  engine::Engine::RunFor(0.45);
  EXPECT_FALSE(text);
  engine::Time::set_timeScale(1);
}

TEST_F(FeedbackPieces, StateValueTextsPickTheirTemplateByColourAndRefuseOthers) {
  engine::GameObject* green = QVFloatingText::CreateBattleStateValueText(nullptr, 3001, "+2", {0, 0, 0}, 1, 2);
  ASSERT_NE(green, nullptr);
  // The clone keeps its template's name, which shows that colour 2 chose the green one.
  EXPECT_EQ(green->name(), "BattleStateValueText(Green)(Clone)");
  auto* ft = green->GetComponent<QVFloatingText>();
  EXPECT_EQ(ft->m_textSprite->spriteName(), "3001");
  EXPECT_EQ(ft->m_textLabel->text(), "+2");
  EXPECT_FALSE(ft->m_isLabel);
  // Opened after the successful call, so what it captures starts with the refused colour.
  engine::LogCapture log;
  EXPECT_EQ(QVFloatingText::CreateBattleStateValueText(nullptr, 3001, "+2", {0, 0, 0}, 1, 5), nullptr);
  EXPECT_TRUE(log.Contains("colour 5"));
  engine::GameObject* absorbed = QVSpeDmgFloatingText::Create(nullptr, "shield", "-30", "12", {0, 0, 0}, 1);
  ASSERT_NE(absorbed, nullptr);
  auto* sd = absorbed->GetComponent<QVSpeDmgFloatingText>();
  ASSERT_NE(sd, nullptr);
  EXPECT_EQ(sd->m_buffValueLabel->text(), "12");
}

TEST_F(FeedbackPieces, TheScreenShakesFromItsRestingPlaceAndTheLastRequestWins) {
  engine::GameObject* view = engine::GameObject::Create("View");
  view->transform().localPosition = {1, 2, 3};
  auto* shake = view->AddComponent<QVBattleShakeScreen>();
  struct Case {
    float time;
    std::string amplitude;
    float duration;
    engine::Vector3 shakePos;
  };
  // An empty amplitude and a time of 0 fall back to 0.1, 0.1, 0 and 0.7 s. Three numbers are taken
  // as they are. Two numbers do not make a vector, so the offset becomes zero while the time of 1
  // s still counts.
  for (const Case& c : {Case{0, "", 0.7f, {0.1f, 0.1f, 0}}, Case{0.4f, "0.5,0,0.2", 0.4f, {0.5f, 0, 0.2f}},
                        Case{1, "0.5,0.5", 1, {0, 0, 0}}}) {
    Messenger::Broadcast<float, float, std::string>(QVMacro::CST_BATTLE_SHAKE_SCREEN_BY_TIME, c.time, 0.2f,
                                                    c.amplitude);
    EXPECT_EQ(shake->m_duration, c.duration) << c.amplitude;
    EXPECT_EQ(shake->m_shakePos.x, c.shakePos.x) << c.amplitude;
    EXPECT_EQ(shake->m_shakePos.z, c.shakePos.z) << c.amplitude;
  }
  // Only the last one ran: a zero amplitude, so the view stays put.
  engine::Engine::RunFor(0.3);
  // The last request lasts 1 s, so at 0.3 s it is still running even though nothing moves.
  EXPECT_TRUE(shake->isShaking());
  EXPECT_EQ(view->transform().position().x, 1);
  Messenger::Broadcast<float, float, std::string>(QVMacro::CST_BATTLE_SHAKE_SCREEN_BY_TIME, 0.5f, 0, "0.3,0.3,0");
  engine::Engine::RunFor(0.2);
  EXPECT_TRUE(shake->isShaking());
  // 0.7 s after a request for 0.5 s the shake is over, and the view must be back at its exact
  // resting place, not at the last offset.
  engine::Engine::RunFor(0.5);
  EXPECT_FALSE(shake->isShaking());
  EXPECT_EQ(view->transform().position().x, 1);
  EXPECT_EQ(view->transform().position().y, 2);
}

TEST_F(FeedbackPieces, CombinationBarsFillByKindFreezeOnAFaintAndStack) {
  session_->Start();
  auto foes = [] { return QVBattleDataMgr::SharedInstance()->GetCharacterListByCamp(CampType::E_ENEMY); };
  // The enemy list can still be empty, and front() below needs at least one entry.
  ASSERT_TRUE(engine::Engine::RunUntil([&] { return WavesStarted() && !foes().empty(); }, 60));
  auto* mgr = engine::FindObjectsOfType<QVBattleCombineGroupMgr>().front();
  // Two creatures of the battle as a pair.
  QVCharacterEntity* first = QVBattleEntityManager::GetCurrPlayerEntity();
  QVCharacterEntity* second = foes().front();
  // The two come from opposite camps and share no real skill, so they are made partners by hand.
  // The links are cleared at the end of the test.
  first->m_fetterEntity = second;
  second->m_fetterEntity = first;
  for (int i = 0; i < 3; ++i)
    Messenger::Broadcast<std::int32_t, std::vector<QVCharacterEntity*>, bool>(
        QVMacro::CST_UI_ADD_COMBINE_GROUP, i + 1, std::vector<QVCharacterEntity*>{first, second}, true);
  EXPECT_EQ(mgr->m_groupCount, 3);
  std::vector<QVBattleCombineGroupItem*> bars;
  // A group id is 0 by default, so this keeps the bars that were given one of the ids 1 to 3.
  for (auto* bar : engine::FindObjectsOfType<QVBattleCombineGroupItem>())
    if (bar->m_info.m_groupId > 0) bars.push_back(bar);
  ASSERT_EQ(bars.size(), 3u);
  std::vector<float> ys;
  for (auto* bar : bars) ys.push_back(bar->transform().localPosition.y);
  // The order in which the objects are found is not relied on. Sorted, the rows must lie
  // kRowHeight apart: 0, 70 and 140.
  std::sort(ys.begin(), ys.end());
  EXPECT_EQ(ys, (std::vector<float>{0, 70, 140}));

  // One bar with a need of 100 and 30 per attack.
  QVBattleCombineGroupItem* bar = bars.front();
  LocalDataProto::QVLocalCombineSkillInfo record;
  record.m_combineValueNeed = 100;
  record.m_normalAtkAddFury = 30;
  record.m_superSkillAddFury = 50;
  record.m_killAddFury = 10;
  bar->m_info.m_groupSkillInfo = record;
  // All three bars hold the same pair and would answer the same events. Emptying the other two
  // leaves `bar` alone to set the members' ready flags.
  for (auto* other : bars)
    if (other != bar) other->m_info.m_characterList.clear();
  const std::int64_t id = first->GetId();
  std::vector<float> fills;
  // Four normal attacks of 30 against a need of 100 bring the fury to 30, 60, 90 and 120. The flag
  // is checked before each one, so it must still be off at 90 and come on with the fourth.
  for (int i = 0; i < 4; ++i) {
    EXPECT_FALSE(first->m_isCombineSkillReady);
    Messenger::Broadcast<std::int64_t, std::int32_t>(QVMacro::CST_UPDATE_COMBINE_SKILL_FURY, id, 0);
    fills.push_back(bar->m_spBarSprite->fillAmount);
  }
  EXPECT_NEAR(fills[0], 0.3f, 1e-6);
  EXPECT_NEAR(fills[2], 0.9f, 1e-6);
  EXPECT_EQ(fills[3], 1.0f);
  // The stored fury is not capped at the need; only the drawn gauge stops at 1.
  EXPECT_EQ(bar->m_info.m_currFury, 120);
  EXPECT_TRUE(first->m_isCombineSkillReady && second->m_isCombineSkillReady);
  EXPECT_TRUE(bar->m_spFullEff->activeSelf());

  // Hidden screen hides the effect; shown again, it returns while full.
  Messenger::Broadcast<bool, bool>(QVMacro::CST_HIDE_BATTLE_UI, true, false);
  EXPECT_FALSE(bar->m_spFullEff->activeSelf());
  Messenger::Broadcast<bool, bool>(QVMacro::CST_HIDE_BATTLE_UI, false, false);
  EXPECT_TRUE(bar->m_spFullEff->activeSelf());

  // A wrong kind adds nothing; a reset empties the gauge.
  engine::LogCapture log;
  // Kind 3 is E_MAX, the end marker and not a kind, so it is logged and the fury stays at 120.
  Messenger::Broadcast<std::int64_t, std::int32_t>(QVMacro::CST_UPDATE_COMBINE_SKILL_FURY, id, 3);
  EXPECT_TRUE(log.Contains("UpdateFury wrong type=3"));
  EXPECT_EQ(bar->m_info.m_currFury, 120);
  // Sent for the second member although the first did the attacking: either one empties the gauge
  // they share.
  Messenger::Broadcast<QVCharacterEntity*>(QVMacro::CST_COMBINATION_SKILL_ADD_ENTITY, second);
  EXPECT_EQ(bar->m_spBarSprite->fillAmount, 0);
  EXPECT_FALSE(bar->m_spFullEff->activeSelf());

  // After a faint the pair's fury events change nothing; a set still does.
  Messenger::Broadcast<QVCharacterEntity*>(QVMacro::CST_I_AM_DEAD, second);
  EXPECT_TRUE(bar->isDead);
  EXPECT_FALSE(first->m_isCombineSkillReady);
  // The second creature is the pair's second member, so it is the second portrait that darkens.
  EXPECT_FLOAT_EQ(bar->m_portraitTex2->color.r, 0.313f);
  // A knock-out would add 10, so a gauge still at 0 shows that the survivor's events no longer
  // count.
  Messenger::Broadcast<std::int64_t, std::int32_t>(QVMacro::CST_UPDATE_COMBINE_SKILL_FURY, id, 2);
  EXPECT_EQ(bar->m_info.m_currFury, 0);
  Messenger::Broadcast<std::int64_t, float>(QVMacro::CST_SET_CURR_COMBINE_SKILL_FURY, id, 40.0f);
  // The value is set directly, 40 of 100, and does not pass through the check that stops fury
  // events.
  EXPECT_NEAR(bar->m_spBarSprite->fillAmount, 0.4f, 1e-6);
  // Undoes the pairing made by hand before TearDown takes the battle apart.
  first->m_fetterEntity = nullptr;
  second->m_fetterEntity = nullptr;
}

}  // namespace
