// The result panels on top of real battles: a PvE battle won or lost through
// the battle screen with a loopback game server answering the level report,
// the PvP panels from scripted result replies, and dropped rewards counted
// into the HUD. Touches go through the touch driver on the virtual clock.

#include "client/battle_ui/qv_battle_result_panel.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "client/battle_run/battle_run.h"
#include "client/battle/state/qv_battle_data_mgr.h"
#include "client/battle/flow/qv_battle_entity_manager.h"
#include "client/battle/flow/qv_character_entity.h"
#include "client/creatures/qv_character_data_mgr.h"
#include "client/battle_ui/battle_ui_test_support.h"
#include "client/battle_ui/qv_battle_bottom_bar.h"
#include "client/battle_ui/qv_battle_dropping_item.h"
#include "client/battle_ui/qv_battle_result_pvp_panels.h"
#include "client/battle_ui/qv_battle_result_modes.h"
#include "client/battle_ui/qv_battle_screen.h"
#include "client/battle_ui/qv_battle_skill_btn.h"
#include "client/battle_ui/qv_battle_ui_ctrl.h"
#include "client/config/qv_text_tables.h"
#include "client/core/qv_app_state.h"
#include "client/core/qv_file_utils.h"
#include "client/ui/qv_ui_slot_kinds.h"
#include "client/core/qv_macro.h"
#include "client/core/qv_model_parts.h"
#include "client/creatures/screens/qv_ui_avatar_animation.h"
#include "client/net/http_mgr.h"
#include "client/player/qv_player.h"
#include "client/player/qv_user_data_mgr.h"
#include "client/protocol/codec.h"
#include "client/ui/qv_widget_paths.h"
#include "platform/engine/application.h"
#include "platform/engine/log.h"
#include "platform/engine/scheduler.h"
#include "platform/events/messenger.h"
#include "platform/settings/settings_store.h"
#include "platform/uikit/inspect.h"
#include "platform/uikit/localization.h"
#include "platform/uikit/touch.h"
#include "platform/uikit/ui_controls.h"
#include "platform/uikit/ui_widget.h"
#include "testkit/fake_providers.h"
#include "testkit/loopback_http_server.h"

namespace {

using events::Messenger;
using RspMsgCntx = QVNetworkProtocol::QVProtocol::RspMsgCntx;
using QVNetworkProtocol::ProtocolId;
using testkit::ScriptFrame;
using testkit::ScriptReply;

// The message id the scripted server answers the level report under. The handler registered with
// On and the frame it returns both use it, so the reply reaches the same result handling that the
// other tests drive directly through Deliver.
constexpr std::int32_t kPassLevel = 1203;
// An ordinary item id, different from the gold, experience and two hidden ids of the PvE panel, so
// a reward with it keeps its own entry and its place in the list.
constexpr std::int32_t kItem = 20010;

protocol::ItemMsg Item(std::int32_t id, std::int32_t count) {
  protocol::ItemMsg item;
  item.itemId = id;
  item.itemCount = count;
  return item;
}

// The modes' standing as the areas above would give it; levels won are recorded.
struct FakeResultModes final : QVBattleResultModes {
  std::optional<ArenaData> arena;
  std::optional<protocol::PVPBattleSC> season;
  std::int32_t medal = 0;
  // Left empty, the needed score is 0. A test that checks the points-to-go line sets a function
  // here, so the expected figure follows from the score the panel passes in.
  std::function<std::int32_t(std::int32_t score, std::int32_t level)> needed;
  std::int32_t gymScore = 0;
  // Pairs of level id and stars in the order they were reported. The fixture holds a new object
  // for each test, so a test can compare the whole list and also catch a second report.
  std::vector<std::pair<std::int32_t, std::int32_t>> starsRecorded;

  std::optional<ArenaData> ArenaRecord() const override { return arena; }
  // The pointer leads into arenaLevels and stays good until that entry is erased or this object
  // goes away. A key with no row gives null, which callers must expect.
  const ArenaXml* ArenaLevelRow(std::int32_t key) const override {
    auto it = arenaLevels.find(key);
    return it == arenaLevels.end() ? nullptr : &it->second;
  }
  std::map<int, ArenaXml> arenaLevels;
  std::optional<protocol::PVPBattleSC> RealPvpSeason() const override { return season; }
  std::int32_t RealPvpMedal() const override { return medal; }
  std::string RealPvpLevelName(std::int32_t) const override { return "not found"; }
  std::int32_t RealPvpNextLevelNeededScore(std::int32_t score, std::int32_t level) const override {
    return needed ? needed(score, level) : 0;
  }
  std::int32_t RoadMuseumScore() const override { return gymScore; }
  bool IsShowBackCityBtn() override { return true; }
  void BattleEndTutorial() override {}
  void SetFinishedLevelStar(std::int32_t levelId, std::int32_t star) override {
    starsRecorded.emplace_back(levelId, star);
  }
  // False says that no guild page was put up. The guild result test depends on this answer,
  // because it expects the player to be led out by a continue button instead.
  bool ShowUnionPveResult(const std::string&, std::int32_t) override { return false; }
};

// The account level table: 100 experience for every level, and the royal ranks given.
void SetUserTable(std::vector<LocalDataProto::QVLocalRoyalDataInfo> royalRanks = {}) {
  // Each call builds a whole new table and swaps it in, so nothing from an earlier call survives.
  // That is why a test that needs royal ranks gets the experience rows again along with them.
  auto table = std::make_shared<LocalDataProto::QVLocalUserData>();
  for (std::int32_t lv = 1; lv <= QVUserDataMgr::CST_MAX_USER_ACCOUNT_LV; ++lv) {
    auto& row = table->m_expInfoList.emplace_back();
    row.m_lv = lv;
    row.m_exp = 100;
  }
  table->m_royalSDDataList = std::move(royalRanks);
  QVUserDataMgr::SharedInstance()->SetLocalData(table);
}

// Sets the shared player record. The id 77 is the one the royal tests put in their own result
// line, and the colour tags in the name let a test prove that a server name is shown literally.
// With 100 experience per level, an exp of 50 is half a bar.
void SetPlayer(std::int32_t level, std::int32_t exp) {
  protocol::PlayerSC player;
  player.id = 77;
  player.name = "[ff0000]Tavik[-]";
  player.level = level;
  QVPlayer::sharedInstance()->SetPlayerData(player);
  // The experience inside the level comes with the backpack, not the player reply.
  QVPlayer::sharedInstance()->SetCurrExp(exp);
}

// Fixture for tests that need a battle screen. A test calls Begin, then either plays the battle so
// the loopback server answers, or hands in a reply with Deliver. Results are read from the panels,
// from closed_ and from the fakes.
class ResultPanels : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(battle_sim::LoadSampleData(QV_SAMPLE_DATA_DIR)); }

  void SetUp() override {
    ASSERT_TRUE(server_.Start());
    // Requests without a script of their own get an answer with no frames, so a battle can report
    // its end in tests that don't care about the reply. Tests that need rewards or stars register
    // a handler for the exact id.
    server_.OnAny([](const testkit::ReceivedRequest&) { return ScriptReply::Frames({}); });
    // The modes are installed by address and before a screen exists, so the panels opened by Begin
    // find this fake and its recorded stars can be checked later.
    QVBattleResultModes::Install(&modes_);
    SetUserTable();
  }

  // Undoes everything that outlives the fixture. The listener captures this and modes_ is a
  // member, so both must be taken out before the object is destroyed. The screen is closed before
  // the session because it was opened on top of that battle.
  void TearDown() override {
    Messenger::RemoveListener<>(QVMacro::CST_BATTLE_CLOSE_SCENE, this);
    QVBattleScreen::Close();
    session_.reset();
    QVBattleResultModes::Install(nullptr);
    QVUserDataMgr::SharedInstance()->SetLocalData(std::make_shared<LocalDataProto::QVLocalUserData>());
    QVPlayer& player = *QVPlayer::sharedInstance();
    // The player is a singleton and AddPvpBook takes a difference, so adding the negated balance
    // brings it to zero: the 100 set by the arena test becomes 100 - 100 = 0 for the next test.
    player.AddPvpBook(-player.GetPvpBook());
    server_.Stop();
  }

  // The battle set up with the screen open; `start` runs it too.
  void Begin(std::int32_t instanceType, std::int32_t heroLevel, bool start = true, bool privatePvp = false) {
    // Autoplay is off so that the test itself decides when a skill is pressed, and the server
    // address must already be known, which is why SetUp starts the server first.
    battle_sim::Options options;
    options.levelId = 10101;
    options.team = {{1001, heroLevel}};
    options.autoPlay = false;
    options.transcript = false;
    options.instanceType = instanceType;
    options.gameServerUrl = server_.Url("/game");
    session_ = std::make_unique<battle_sim::Session>(options);
    ASSERT_TRUE(session_->ok());
    // Level 30 with 50 of 100 experience is the starting point of the bar. It has to be in place
    // before the screen opens, since the win page later compares the record with what it was
    // before the reward.
    SetPlayer(30, 50);
    if (privatePvp) {
      // The private flag lives in the instance info that creating the session fills in, so it can
      // be set only after the session exists. It is set before the screen opens and before a
      // result can be delivered.
      ASSERT_TRUE(QVBattleDataMgr::SharedInstance()->m_currInstanceInfo.has_value());
      QVBattleDataMgr::SharedInstance()->m_currInstanceInfo->m_isPrivatePvp = true;
    }
    battle_ui_test::PrepareScreen();
    ASSERT_NE(QVBattleScreen::Open(), nullptr);
    // Counts the close broadcasts, so a test can tell one exit from none or from two. It is
    // registered before the battle starts, so a close during the run would be counted too.
    Messenger::AddListener<>(QVMacro::CST_BATTLE_CLOSE_SCENE, this, [this] { ++closed_; });
    if (start) session_->Start();
  }

  // The screen and its battle gone, for another Begin.
  void Reopen() {
    // Takes the same order as TearDown but leaves the server, the modes and the user table in
    // place. The listener must go here because the next Begin adds one again under the same key.
    // closed_ keeps its count.
    Messenger::RemoveListener<>(QVMacro::CST_BATTLE_CLOSE_SCENE, this);
    QVBattleScreen::Close();
    session_.reset();
  }

  // Plays the first skill each turn until the battle has ended.
  bool PlayToTheEnd() {
    // The condition also does the playing: each time it is polled it presses the first skill
    // button if there is one, then answers false so that time moves on. The end is tested first,
    // so nothing is pressed after it. The result is false if the battle outlasts the limit of 600.
    return engine::Engine::RunUntil(
        [this] {
          if (session_->manager()->m_isBattleEnded) return true;
          QVBattleSkillPanel* panel = QVBattleScreen::SkillPanel();
          // Between turns, or before the panel is built, there may be no panel, no button or no
          // owner for the button. In those cases the poll does nothing and the next one tries
          // again.
          QVBattleSkillBtn* button = panel ? panel->Button(0) : nullptr;
          if (button && button->owner()) uikit::TouchDriver::Press(button->gameObject());
          return false;
        },
        600);
  }

  // Null while there is no result container or no PvE page in it. Wait conditions call it afresh
  // on each poll instead of keeping a pointer from before the page existed.
  static QVBattleResultPvePanel* Pve() {
    QVBattleResultPanel* panel = QVBattleScreen::ResultPanel();
    return panel ? panel->m_pvePanel.Get() : nullptr;
  }

  // Skips the network and broadcasts a reply as if it had just arrived. The listeners run inside
  // this call, so a test can check the page right after it. A code other than zero marks a
  // refusal, and the body is then an encoded error message.
  static void Deliver(ProtocolId id, const std::string& body, std::uint8_t code = 0) {
    RspMsgCntx rsp;
    rsp.msgType = id;
    rsp.code = code;
    rsp.cmd = body;
    Messenger::Broadcast<RspMsgCntx>(QVMacro::CST_NETWORK_CMD, rsp);
  }

  testkit::LoopbackHttpServer server_;
  // Made by Begin, and null before it and after Reopen. PlayToTheEnd and the direct manager calls
  // need a Begin that succeeded.
  std::unique_ptr<battle_sim::Session> session_;
  int closed_ = 0;
  testkit::FakeScreens screens_;
  FakeResultModes modes_;
  // Captures the log for the whole test, so a check for an expected error finds it wherever in the
  // test it was logged.
  engine::LogCapture quiet_;
};

TEST(ResultRewards, GoldIsSummedLastAndExperienceAndHiddenIdsAreNotShown) {
  // The nine inputs contain three gold entries, two of experience, both hidden ids and two plain
  // items. The items keep their order, and the gold, 10 + 20 + 5 = 35, moves behind them although
  // it came first.
  const auto display = QVBattleResultPvePanel::BuildRewardDisplay(
      {Item(100000001, 10), Item(kItem, 2), Item(100000004, 40), Item(100000001, 20), Item(100000005, 1),
       Item(110000019, 1), Item(100000004, 60), Item(20011, 1), Item(100000001, 5)});
  ASSERT_EQ(display.entries.size(), 3u);
  EXPECT_EQ(display.entries[0].itemId, kItem);
  EXPECT_EQ(display.entries[1].itemId, 20011);
  EXPECT_EQ(display.entries[2].itemId, 100000001);
  EXPECT_EQ(display.entries[2].itemCount, 35);
  EXPECT_EQ(display.exp, 60);  // the last experience entry counts
  // With no gold in the list no gold entry is added, so a reward of experience alone gives an
  // empty list and not a line with zero gold.
  EXPECT_TRUE(QVBattleResultPvePanel::BuildRewardDisplay({Item(100000004, 5)}).entries.empty());
}

// Runs the whole path from the last skill through the level report and its scripted reply to the
// timed win page. The checks follow the order of the page: first what shows at once, then the
// state after the sequence, then the exit.
TEST_F(ResultPanels, AWonBattleShowsTheServersRewardsAndTheAccountLevelUps) {
  protocol::PassLevelSC reply;
  reply.score = 2;
  reply.reward = {Item(100000001, 10), Item(kItem, 3), Item(100000004, 150), Item(100000001, 25)};
  // The script must be in place before Begin, since the battle sends its report by itself as soon
  // as it ends.
  server_.On(kPassLevel, ScriptReply::Frames({ScriptFrame::Ok(kPassLevel, protocol::Encode(reply))}));
  Begin(0, 30);
  ASSERT_TRUE(PlayToTheEnd());
  ASSERT_TRUE(QVBattleDataMgr::SharedInstance()->m_battleIsWin);
  ASSERT_TRUE(engine::Engine::RunUntil([] { return QVBattleScreen::IsResultShown(); }, 30));
  QVBattleResultPvePanel* pve = Pve();
  ASSERT_NE(pve, nullptr);
  EXPECT_TRUE(pve->m_winPanel->activeSelf());
  EXPECT_FALSE(pve->m_losePanel->activeSelf());
  EXPECT_EQ(pve->m_playerExpLabel->text(), "+150");
  EXPECT_EQ(pve->m_playerNameLabel->plainText(), "[ff0000]Tavik[-]");  // a server name shows as written

  // The server's level-up lands before the bar starts: level 30 at half a
  // bar to level 32 at a quarter, so the bar runs 0.5 to 2.25.
  SetPlayer(32, 25);
  EXPECT_EQ(QVBattleScreen::ResultContinueButton(), nullptr);  // nothing to press while the page plays
  ASSERT_TRUE(engine::Engine::RunUntil([pve] { return pve->IsWinSequenceDone(); }, 30));
  EXPECT_EQ(pve->m_playerLvLabel->text(), uikit::Localization::Format("LEVEL", 32));
  // The run from 0.5 to 2.25 passes two whole levels, 30 to 32, and the bar keeps only the
  // fraction left over, 0.25, which matches the 25/100 on the label.
  EXPECT_NEAR(pve->m_playerExpSlider->value(), 0.25f, 1e-4);
  EXPECT_EQ(pve->m_playerCurrExpLabel->text(), "25/100");
  // Two levels were gained in one result, yet the level-up window is opened once for both.
  EXPECT_EQ(screens_.accountUpgrades, 1);
  // An ordinary chapter keeps the player area hidden and lights no stars.
  EXPECT_FALSE(pve->m_playerDataPanel->activeSelf());
  for (const auto& star : pve->m_starItemArr) EXPECT_FALSE(star->activeSelf());

  // The item, then the summed gold.
  const auto& slots = pve->RewardSlots();
  // Four rewards make two slots: the experience goes to its label and the two gold entries, 10 and
  // 25, share one slot.
  ASSERT_EQ(slots.size(), 2u);
  EXPECT_TRUE(slots[0]->activeSelf());
  const std::string first = slots[0]->GetComponent<QVUIItemRewardSlot>()->m_nameLabel->text();
  const std::string second = slots[1]->GetComponent<QVUIItemRewardSlot>()->m_nameLabel->text();
  // Only the end of the text is compared, because the start is the item's name from the
  // configuration data.
  EXPECT_TRUE(first.ends_with("x3")) << first;
  EXPECT_TRUE(second.ends_with("35G")) << second;

  // Both ways out say what they do: each leaves the battle for the map it
  // was fought over, with its city screen.
  EXPECT_EQ(uikit::VisibleTexts(pve->m_backToCityBtn.Get()), (std::vector<std::string>{"Back"}));
  EXPECT_EQ(uikit::VisibleTexts(pve->m_backToMapBtn.Get()), (std::vector<std::string>{"Continue"}));
  engine::GameObject* next = QVBattleScreen::ResultContinueButton();
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(closed_, 0);
  // Press returns the object that took the touch. Comparing it with the button proves that the
  // button is reachable and that nothing lies over it.
  ASSERT_EQ(uikit::TouchDriver::Press(next), next);
  EXPECT_EQ(closed_, 1);
}

TEST_F(ResultPanels, AnNpcWinLightsTheServersStars) {
  protocol::PassLevelSC reply;
  reply.score = 2;
  server_.On(kPassLevel, ScriptReply::Frames({ScriptFrame::Ok(kPassLevel, protocol::Encode(reply))}));
  // Instance type 1 is what separates this test from the ordinary chapter above: the player area
  // and the star row are visible here, while type 0 keeps them hidden.
  Begin(1, 30);
  ASSERT_TRUE(PlayToTheEnd());
  ASSERT_TRUE(engine::Engine::RunUntil([] { return Pve() && Pve()->IsWinSequenceDone(); }, 60));
  QVBattleResultPvePanel* pve = Pve();
  EXPECT_TRUE(pve->m_grayStarsSet->activeSelf());
  EXPECT_TRUE(pve->m_starItemArr[0]->activeSelf());
  EXPECT_TRUE(pve->m_starItemArr[1]->activeSelf());
  // A score of 2 lights the first two of the three stars, and the third stays dark over its grey
  // background.
  EXPECT_FALSE(pve->m_starItemArr[2]->activeSelf());
  EXPECT_TRUE(pve->m_playerDataPanel->activeSelf());
  // The level id is the one Begin sets up and the star count is the server's score, and the pair
  // is reported exactly once.
  EXPECT_EQ(modes_.starsRecorded, (std::vector<std::pair<std::int32_t, std::int32_t>>{{10101, 2}}));
  EXPECT_EQ(screens_.accountUpgrades, 0);  // the record did not change: no level-up window
  // No reward list for this kind from this reply: logged, no slots.
  EXPECT_TRUE(pve->RewardSlots().empty());
}

TEST_F(ResultPanels, ALostBattleShowsTheLossPageAndContinueClosesTheBattle) {
  Begin(0, 30);
  // The loss is forced only once the battle waits for a skill, so it comes from a battle that is
  // fully under way. The server has just the empty default answer here, which shows that the loss
  // page needs no reward data.
  ASSERT_TRUE(engine::Engine::RunUntil([this] { return session_->manager()->m_isInSelectingSkill; }, 120));
  session_->manager()->DoBattleFailed();
  ASSERT_TRUE(engine::Engine::RunUntil([] { return QVBattleScreen::ResultContinueButton() != nullptr; }, 60));
  QVBattleResultPvePanel* pve = Pve();
  EXPECT_TRUE(pve->m_losePanel->activeSelf());
  EXPECT_FALSE(pve->m_winPanel->activeSelf());
  EXPECT_TRUE(pve->m_loseNormalInstanceBtns->activeSelf());
  EXPECT_FALSE(pve->m_loseDragonInstanceBtns->activeSelf());
  // The bottom bar going down holds taps for a moment.
  battle_ui_test::WaitForBarToSettle();
  // The button is looked up again after the wait, and the press must land on it, which it would
  // not do while the bar still holds the taps.
  engine::GameObject* button = QVBattleScreen::ResultContinueButton();
  ASSERT_EQ(uikit::TouchDriver::Press(button), button);
  EXPECT_EQ(closed_, 1);
}

TEST_F(ResultPanels, AFailedOrUnreadableResultReply) {
  Begin(0, 30);
  // A truncated body still ends on a page with an exit.
  QVBattleDataMgr::SharedInstance()->m_battleIsWin = false;
  Deliver(ProtocolId::E_BATTLE_RESULT_1203, std::string("\x08", 1));
  EXPECT_TRUE(QVBattleScreen::IsResultShown());
  EXPECT_TRUE(quiet_.Contains(engine::LogLevel::Error, "could not be read"));
  // After a flee the reply only closes the battle.
  QVBattleDataMgr::SharedInstance()->m_isEscapeBattle = true;
  Deliver(ProtocolId::E_BATTLE_RESULT_1203, protocol::Encode(protocol::PassLevelSC{}));
  // The flee is decided before any page is chosen, so this reply adds one close although the
  // earlier reply in the same test put up a page and added none.
  EXPECT_EQ(closed_, 1);
  // A screen without its result pages closes the battle rather than leave
  // the player on it.
  QVBattleDataMgr::SharedInstance()->m_isEscapeBattle = false;
  engine::Destroy(QVBattleScreen::ResultPanel()->gameObject());
  // The destroyed object is gone only after the engine has run on a little, so the following check
  // and delivery need this short step.
  engine::Engine::RunFor(0.05);
  ASSERT_EQ(QVBattleScreen::ResultPanel(), nullptr);
  Deliver(ProtocolId::E_BATTLE_RESULT_1203, protocol::Encode(protocol::PassLevelSC{}));
  EXPECT_EQ(closed_, 2);
}

// A refused result shows the server's text, and the finished battle still
// has a way out: the loss page, or the close itself after a flee.
TEST_F(ResultPanels, ARefusedResultLeavesAWayOut) {
  // The battle is set up but never started, which makes the replies below the only events.
  // Starting would also switch on the UI camera, so the test has to broadcast that itself before
  // it can press anything.
  Begin(0, 30, false);
  Messenger::Broadcast<bool>(QVMacro::CST_BATTLE_ACTIVE_UI_CAMERA, true);  // as the battle's entry does
  protocol::ErrSC err;
  err.msg = "server says no";
  struct Case {
    ProtocolId id;
    bool fled;
  };
  // The four results that were not fled must all end on the same loss page although they belong to
  // different modes. The last case repeats the first id with the flee set, to show that the flee
  // alone changes the outcome.
  const std::vector<Case> cases = {{ProtocolId::E_BATTLE_RESULT_1203, false},
                                   {ProtocolId::E_REAL_PVP_BATTLE_RESULT_1904, false},
                                   {ProtocolId::E_RECHARGE_ARENAS_MSG_1604, false},
                                   {ProtocolId::E_CRYSTAL_MSG_9610, false},
                                   {ProtocolId::E_BATTLE_RESULT_1203, true}};
  QVBattleUICtrl* hud = QVBattleScreen::Hud();
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.id));
    // All cases share one screen, so the container and the PvE page are hidden again first.
    // Otherwise a page left from the case before could satisfy the checks.
    hud->m_battleResultPanel->SetActive(false);
    if (Pve()) Pve()->gameObject()->SetActive(false);
    QVBattleDataMgr::SharedInstance()->m_isEscapeBattle = c.fled;
    // The battle counts as won on purpose: that the loss page still appears shows that a refusal
    // outweighs the local outcome.
    QVBattleDataMgr::SharedInstance()->m_battleIsWin = true;
    closed_ = 0;
    Deliver(c.id, protocol::Encode(err), 3);
    if (c.fled) {
      EXPECT_EQ(closed_, 1);
      EXPECT_FALSE(QVBattleScreen::IsResultShown());
      continue;
    }
    EXPECT_EQ(closed_, 0);
    EXPECT_TRUE(Pve()->m_losePanel->activeSelf());
    EXPECT_FALSE(Pve()->m_winPanel->activeSelf());
    engine::GameObject* button = QVBattleScreen::ResultContinueButton();
    ASSERT_NE(button, nullptr);
    ASSERT_EQ(uikit::TouchDriver::Press(button), button);
    EXPECT_EQ(closed_, 1);
  }
  EXPECT_TRUE(quiet_.Contains(engine::LogLevel::Error, "refused with code 3"));
}

TEST_F(ResultPanels, APlunderOrGuildResultStillHasAnExit) {
  Begin(0, 30, false);
  Messenger::Broadcast<bool>(QVMacro::CST_BATTLE_ACTIVE_UI_CAMERA, true);
  QVBattleDataMgr::SharedInstance()->m_battleIsWin = true;
  Deliver(ProtocolId::E_END_PLUNDER_1624, protocol::Encode(protocol::EndPlunderSC{}));
  QVBattleResultPlunderPanel* plunder = QVBattleScreen::ResultPanel()->m_plunderPanel.Get();
  ASSERT_TRUE(plunder && plunder->gameObject()->activeSelf());
  EXPECT_TRUE(plunder->m_winPanel->activeSelf());
  ASSERT_EQ(uikit::TouchDriver::Press(plunder->m_backBtn.Get()), plunder->m_backBtn.Get());
  EXPECT_EQ(closed_, 1);

  // No guild page in this build: the loss page leads out.
  plunder->gameObject()->SetActive(false);
  // The win flag is still set and the body is empty, so the exit can't depend on the outcome or on
  // anything the server sent.
  Deliver(ProtocolId::E_UNION_PVE_RESULT_9046, std::string());
  engine::GameObject* button = QVBattleScreen::ResultContinueButton();
  ASSERT_NE(button, nullptr);
  ASSERT_EQ(uikit::TouchDriver::Press(button), button);
  EXPECT_EQ(closed_, 2);
}

TEST_F(ResultPanels, AMineFightResultLeadsOutWonOrLost) {
  Begin(0, 30, false);
  Messenger::Broadcast<bool>(QVMacro::CST_BATTLE_ACTIVE_UI_CAMERA, true);
  battle_ui_test::WaitForBarToSettle();
  for (const bool won : {true, false}) {
    SCOPED_TRACE(won);
    QVBattleUICtrl* hud = QVBattleScreen::Hud();
    hud->m_battleResultPanel->SetActive(false);
    if (Pve()) Pve()->gameObject()->SetActive(false);
    QVBattleDataMgr::SharedInstance()->m_battleIsWin = won;
    closed_ = 0;
    Deliver(ProtocolId::E_CRYSTAL_MSG_9610, protocol::Encode(protocol::BobMineSC{}));
    // A won result plays the timed win page and offers its button only at the end, so the test
    // waits for the button in both rounds instead of looking for it at once.
    ASSERT_TRUE(engine::Engine::RunUntil([] { return QVBattleScreen::ResultContinueButton() != nullptr; }, 60));
    EXPECT_EQ(Pve()->m_winPanel->activeSelf(), won);
    engine::GameObject* button = QVBattleScreen::ResultContinueButton();
    ASSERT_EQ(uikit::TouchDriver::Press(button), button);
    EXPECT_EQ(closed_, 1);
  }
}

TEST_F(ResultPanels, ACreatureItemRunsItsBarThroughItsLevelUps) {
  Begin(0, 30);
  ASSERT_TRUE(engine::Engine::RunUntil([this] { return session_->manager()->m_isInSelectingSkill; }, 120));
  QVCharacterEntity* hero = QVBattleEntityManager::GetCurrPlayerEntity();
  ASSERT_TRUE(hero && hero->m_cardInfo);
  const std::int32_t need11 = QVCharacterDataMgr::SharedInstance()->GetCurrLvNeedExp(11);
  // The expected bar value divides by this figure, and half of it is used as the experience in the
  // new level, so it has to be positive.
  ASSERT_GT(need11, 0);
  // Builds the smallest object the item can work on. The children come first and the item
  // component last, because the item gets its bar and labels from children with these names when
  // it is added. The test never assigns them.
  auto makeItem = [] {
    engine::GameObject* go = engine::GameObject::Create("CharacterItem");
    engine::GameObject::Create("ExpSlider", go)->AddComponent<uikit::UIProgressBar>();
    for (const char* name : {"ExpLabel", "IntimacyLabel", "LvLabel"})
      engine::GameObject::Create(name, go)->AddComponent<uikit::UILabel>();
    return go->AddComponent<QVBattleResultCharacterItem>();
  };
  struct Case {
    std::int32_t oldLv, newLv, newExp, intimacy;
    std::string lv, exp, intimacyText;
    float bar;
  };
  // The first case gains two levels and ends at the integer half of the need: a need of 101 would
  // give 50, and the bar 50/101. The second passes the last level of the table, where the level
  // label stays empty. An intimacy of -1 stands for full, while 5 is shown as +5.
  const std::vector<Case> cases = {
      {9, 11, need11 / 2, 5, "11", uikit::Localization::Format("EXP_ADD", 40),
       uikit::Localization::Get("INTIMACY_VALUE") + "+5", static_cast<float>(need11 / 2) / need11},
      // Past the table's last level: the maximum text and a full bar, no division.
      {100, 101, 0, -1, "", uikit::Localization::Get("MAX_LEVEL"), uikit::Localization::Get("INTIMACY_IS_FULL"), 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.newLv);
    // The item compares two cards of the same creature, so the old one is a copy with the lower
    // level and no experience. Both cards must be set before SetInfo, which starts the animation
    // from their difference.
    protocol::Card old = *hero->m_cardInfo;
    old.level = c.oldLv;
    old.exp = 0;
    hero->m_oldCardInfo = old;
    hero->m_cardInfo->level = c.newLv;
    hero->m_cardInfo->exp = c.newExp;
    QVBattleResultCharacterItem* item = makeItem();
    item->SetInfo(*hero, 40, c.intimacy);
    // Long enough for the bar to finish, including the two level-ups of the first case, so the
    // checks see the final values and not a moment of the run.
    engine::Engine::RunFor(2);
    EXPECT_EQ(item->m_lvLabel->text(), c.lv);
    EXPECT_EQ(item->m_expLabel->text(), c.exp);
    EXPECT_EQ(item->m_intimacyLabel->text(), c.intimacyText);
    EXPECT_NEAR(item->m_expSlider->value(), c.bar, 1e-4);
  }
}

// ---- PvP panels from scripted results ----

TEST_F(ResultPanels, RealTimeAndGymResultsShowTheirChanges) {
  Begin(10, 30, false);
  modes_.season.emplace();
  // The standing before the battle. The panel shows differences against it: 1515 - 1540 gives -25
  // in score, and medals 12 - 10 give +2.
  modes_.season->score = 1540;
  modes_.season->level = 3;
  modes_.medal = 10;
  // Stands in for a next level at 1600 points. With the new score of 1515 it gives 85, the number
  // in the right tip, so the panel must ask with the score after the battle and not with 1540.
  modes_.needed = [](std::int32_t score, std::int32_t) { return 1600 - score; };
  modes_.gymScore = 300;

  protocol::PVPBattleResult loss;
  loss.result = 2;
  loss.level = 3;
  loss.score = 1515;
  loss.medal = 12;
  loss.loseCause = 0;
  Deliver(ProtocolId::E_REAL_PVP_BATTLE_RESULT_1904, protocol::Encode(loss));
  QVBattleResultRealPvpPanel* real = QVBattleScreen::ResultPanel()->m_realPvpPanel.Get();
  ASSERT_NE(real, nullptr);
  EXPECT_TRUE(real->gameObject()->activeSelf());
  EXPECT_TRUE(real->m_losePanel->activeSelf());
  EXPECT_EQ(real->m_scoreLabel->text(), uikit::Localization::Format("BATTLE_RS_SCORE_TIP", 1515) + " [ff0000](-25)[-]");
  EXPECT_EQ(real->m_honorLabel->text(), uikit::Localization::Format("BATTLE_RS_ELEMENT_TIP", 2));
  EXPECT_EQ(real->m_leftTipLabel->text(), uikit::Localization::Get("BATTLE_RS_ARENA_TIP_1"));
  EXPECT_EQ(real->m_rightTipLabel->text(), uikit::Localization::Format("BATTLE_RS_ARENA_TIP_2", 85));
  EXPECT_TRUE(QVBattleUICtrl::IsHidden());

  protocol::PVPBattleResult gymWin;
  gymWin.result = 0;  // anything but 2 is a win
  gymWin.score = 340;
  // The gym result arrives under the same message id as the real-time one, and this type sends it
  // to the other panel. Its gain is taken from the gym score, 340 - 300 = +40, and not from the
  // season.
  gymWin.battleType = 4;
  Deliver(ProtocolId::E_REAL_PVP_BATTLE_RESULT_1904, protocol::Encode(gymWin));
  QVBattleResultRoadMuseumPvpPanel* gym = QVBattleScreen::ResultPanel()->m_roadMuseumPvpPanel.Get();
  ASSERT_TRUE(gym && gym->gameObject()->activeSelf());
  EXPECT_TRUE(gym->m_winPanel->activeSelf());
  EXPECT_EQ(gym->m_scoreLabel->text(), uikit::Localization::Format("BATTLE_RS_SCORE_TIP", 340) + " [00ff00](+40)[-]");

  ASSERT_EQ(uikit::TouchDriver::Press(gym->m_backBtn.Get()), gym->m_backBtn.Get());
  EXPECT_EQ(closed_, 1);
}

TEST_F(ResultPanels, ArenaScoreLinesAndRankSprites) {
  Begin(3, 30, false);
  ArenaData& data = modes_.arena.emplace();
  data.m_ArenaIntegral = 1540;
  // The arena level before the battle. The sprite follows the comparison with it: a reply of 3 is
  // below 4 and takes the front name, while 5 is above it and takes the next name.
  data.m_Dan = 4;
  data.m_NowDanName = "dan_now";
  data.m_NextDanName = "dan_next";
  data.m_FrontDanName = "dan_front";
  QVPlayer& player = *QVPlayer::sharedInstance();
  // Sets the balance to exactly 100 whatever was there, because the call adds a difference. The
  // reply's 103 is a new total, so the panel must show a gain of 3.
  player.AddPvpBook(100 - player.GetPvpBook());  // honour held before the battle
  QVBattleDataMgr::SharedInstance()->m_battleIsWin = false;
  protocol::EndChallengeSC reply;
  reply.level = 3;  // a demotion
  reply.score = 1515;
  reply.glory = 103;
  Deliver(ProtocolId::E_RECHARGE_ARENAS_MSG_1604, protocol::Encode(reply));
  QVBattleResultArenaPanel* arena = QVBattleScreen::ResultPanel()->m_arenaPanel.Get();
  ASSERT_TRUE(arena && arena->gameObject()->activeSelf());
  EXPECT_TRUE(arena->m_losePanel->activeSelf());
  EXPECT_EQ(arena->m_scoreLabel->text(), uikit::Localization::Format("BATTLE_RS_SCORE_TIP", 1515) + " [ff0000](-25)[-]");
  EXPECT_EQ(arena->m_honorLabel->text(), uikit::Localization::Format("BATTLE_RS_HONOR_TIP", 3));
  EXPECT_EQ(arena->m_leftTipLabel->text(), uikit::Localization::Get("BATTLE_RS_ARENA_TIP_FAIL"));
  EXPECT_EQ(arena->m_currRankSprite->spriteName(), "dan_front");

  reply.level = 5;  // a promotion
  reply.score = 1600;
  // Called on the panel directly with a win, although the battle data still says lost, so the page
  // follows the argument. The recorded standing is unchanged, and the gain is again counted from
  // 1540: 1600 - 1540 = 60.
  arena->ShowResult(reply, true);
  EXPECT_TRUE(arena->m_winPanel->activeSelf());
  EXPECT_EQ(arena->m_scoreLabel->text(), uikit::Localization::Format("BATTLE_RS_SCORE_TIP", 1600) + " [00ff00](+60)[-]");
  EXPECT_EQ(arena->m_currRankSprite->spriteName(), "dan_next");
}

// The arena level table of the sample data, behind modes at arena level `dan`.
FakeResultModes ArenaAt(int dan) {
  QVFileUtils::SetTableKeys(QVTableKeys());
  // The data path is global state and is needed only while the table is read, so it is set just
  // before and cleared again below. The returned object has its own copy of the rows.
  QVAppState::mStaDataPath = QV_SAMPLE_DATA_DIR;
  FakeResultModes modes;
  modes.arenaLevels = QVTextTable::ReadMap<ArenaXml>();
  modes.arena.emplace().m_Dan = dan;
  QVAppState::mStaDataPath.clear();
  return modes;
}

TEST(ArenaLevels, NamesAroundThePlayersLevel) {
  ASSERT_EQ(ArenaAt(0).arenaLevels.size(), 8u);
  // Level 3 looking forward and level 5 looking back both name level 4, Platinum. At the low end
  // the name stays Bronze and at the high end Champion, so levels at or beyond the edges still get
  // a name.
  struct Case {
    int dan;
    bool isNext;
    const char* name;
  } cases[] = {
      {0, false, "Bronze"}, {1, false, "Bronze"},  {2, false, "Bronze"},     {5, false, "Platinum"},
      {3, true, "Platinum"}, {7, true, "Champion"}, {8, true, "Champion"}, {9, true, "Champion"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ArenaAt(c.dan).GetArenaName(c.isNext), c.name) << "level " << c.dan << " next " << c.isNext;
  FakeResultModes high = ArenaAt(20);
  // Level 20 is far past the end and is answered from row 7. With that row gone the name is empty,
  // and no lower row takes its place.
  high.arenaLevels.erase(7);
  EXPECT_EQ(high.GetArenaName(true), "");
}

TEST(ArenaLevels, PointsToTheNextLevel) {
  const FakeResultModes modes = ArenaAt(0);
  // The points are the row's mark minus the score and never go below zero: for a mark of 2000, a
  // score of 400 leaves 1600, 1999 leaves 1, and 2000 or 2500 leave 0. A negative score adds to
  // the distance. Rows 42 and -1 don't exist and give 0.
  struct Case {
    int score, row, points;
  } cases[] = {
      {400, 2, 1600}, {1999, 2, 1}, {2000, 2, 0}, {2500, 2, 0}, {-100, 0, 100},
      {0, 7, 7000},   {500, 8, 0},  // the last row exists but is never a target
      {0, 42, 0},     {0, -1, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(modes.GetArenaNextLvNum(c.score, c.row), c.points) << "score " << c.score << " row " << c.row;
}

TEST(ArenaLevels, WithoutTheArenaTheLookupsAnswerTheirMissValues) {
  // With nothing installed, Get still returns an object to call, so callers need no null check.
  // Its lookups give an empty name and zero points and leave a note in the log.
  QVBattleResultModes::Install(nullptr);
  engine::LogCapture log;
  EXPECT_EQ(QVBattleResultModes::Get().GetArenaName(true), "");
  EXPECT_EQ(QVBattleResultModes::Get().GetArenaNextLvNum(0, 3), 0);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "arena"));
}

TEST_F(ResultPanels, RoyalResultPicksThePlayersLineAndABadFormatShowsRaw) {
  Begin(12, 30, false);
  LocalDataProto::QVLocalRoyalDataInfo rank;
  rank.m_lv = 4;
  rank.m_name = "[00ff00]Duke";
  SetUserTable({rank});
  // The score text asks for an argument that is never passed. The number that is given must still
  // be filled in and the unknown placeholder must stay as written, which gives Score 900 of {4}
  // and no failure.
  uikit::Localization::Set("Broken", {{"BATTLE_RS_SCORE_TIP", "Score {0} of {4}"}, {"BATTLE_RS_ELEMENT_TIP", "+{0}"}});
  uikit::Localization::set_language("Broken");

  protocol::PVPBattleResult2 result;
  result.battleType = 5;
  // Another player's line comes first and is a win. A panel that took the first line, and not the
  // one with the player's own id, would show the win page and fail the checks.
  protocol::PVPBattleResultItem other;
  other.playerId = 5;
  other.result = 1;
  protocol::PVPBattleResultItem mine;
  mine.playerId = 77;
  mine.level = 4;
  mine.score = 900;
  mine.result = 2;
  result.items = {other, mine};
  // The royal result is broadcast as a decoded object under an event of its own, so it does not go
  // through Deliver.
  Messenger::Broadcast<protocol::PVPBattleResult2>(QVMacro::E_REAL_PVP_BATTLE_RESULT_1905, result);
  auto* royal = qvui::Get<QVBattleResultRoyalPvpPanel>(QVBattleScreen::Root(), "Camera/RoyalResultPanel");
  ASSERT_NE(royal, nullptr);
  EXPECT_EQ(royal->gameObject()->transform().localPosition.y, 0);
  EXPECT_TRUE(royal->m_losePanel->activeSelf());
  EXPECT_EQ(royal->m_scoreLabel->text(), "Score 900 of {4}");
  EXPECT_EQ(royal->m_honorLabel->text(), "+0");
  EXPECT_EQ(royal->m_rightTipLabel->plainText(), "[00ff00]Duke");
}

// The royal result shows the trainer's own model, idle on the UI layer, over
// either page; none is made without a model name.
TEST_F(ResultPanels, RoyalResultStandsTheTrainersModelInItsAvatarRoot) {
  Begin(12, 30, false);
  // The map makes trainers: a body with one part here.
  testkit::FakeMapView map;
  map.makeTrainer = [](const std::string& name, bool) {
    engine::GameObject* body = engine::GameObject::Create(name);
    // The child part gives the layer check below something beneath the root to look at.
    engine::GameObject::Create("Mesh", body);
    return body;
  };
  testkit::FakePlayerView me;
  // The id must match the one in the result line so that the line is recognised as the player's
  // own.
  me.id = 77;
  me.avatarName = "VX_Hero_Male_001";
  protocol::PVPBattleResult2 result;
  result.battleType = 7;
  protocol::PVPBattleResultItem mine;
  mine.playerId = 77;
  mine.result = 1;
  result.items = {mine};
  Messenger::Broadcast<protocol::PVPBattleResult2>(QVMacro::E_REAL_PVP_BATTLE_RESULT_1905, result);
  auto* royal = qvui::Get<QVBattleResultRoyalPvpPanel>(QVBattleScreen::Root(), "Camera/RoyalResultPanel");
  ASSERT_NE(royal, nullptr);
  EXPECT_TRUE(royal->m_winPanel->activeSelf());
  engine::GameObject* root = royal->m_avatarRoot.Get();
  ASSERT_NE(root, nullptr);
  ASSERT_EQ(root->children().size(), 1u);
  engine::GameObject* model = root->children()[0];
  EXPECT_EQ(model->transform().localPosition.x, 20);
  EXPECT_EQ(model->transform().localPosition.y, -200);
  EXPECT_EQ(model->transform().localPosition.z, -300);
  EXPECT_EQ(model->transform().localScale.x, 300);
  EXPECT_NE(model->GetComponent<QVUIAvatarAnimation>(), nullptr);
  // Walks the whole model, since each object has its own layer: setting it on the root alone would
  // leave the mesh outside what the UI camera draws. One wrong object makes the result false.
  std::function<bool(engine::GameObject*)> onUi = [&](engine::GameObject* go) {
    if (go->layer() != QVModelUtils::kUILayer) return false;
    for (engine::GameObject* c : go->children())
      if (!onUi(c)) return false;
    return true;
  };
  EXPECT_TRUE(onUi(model));
  // Comparing the complete list also proves that the model was requested only once.
  EXPECT_EQ(map.trainerModels, (std::vector<std::pair<std::string, bool>>{{"VX_Hero_Male_001", false}}));
}

// The season record's reply shows the real-time and royal panels' tip outside
// the settlement time; a private battle hides the figures of the real-time
// and gym pages.
TEST_F(ResultPanels, TheSeasonReplyShowsTheNotInTimeTipAndAPrivateBattleHidesTheFigures) {
  protocol::PVPBattleResult realTime;
  realTime.result = 2;
  // A copy of the loss in which only the battle type differs, so any difference between the two
  // pages comes from the type.
  protocol::PVPBattleResult gym = realTime;
  gym.battleType = 4;
  auto shown = [](QVBattleResultPvpPanelBase* panel) { return panel && panel->gameObject()->activeSelf(); };

  Begin(10, 30, false);
  Deliver(ProtocolId::E_REAL_PVP_BATTLE_RESULT_1904, protocol::Encode(realTime));
  QVBattleResultRealPvpPanel* real = QVBattleScreen::ResultPanel()->m_realPvpPanel.Get();
  ASSERT_TRUE(shown(real));
  auto* royal = qvui::Get<QVBattleResultRoyalPvpPanel>(QVBattleScreen::Root(), "Camera/RoyalResultPanel");
  ASSERT_NE(royal, nullptr);
  // The royal panel is a kind of real-time panel and is found under the screen's root. It has not
  // been shown here, yet it must react to the season reply just as the visible one does.
  for (QVBattleResultRealPvpPanel* panel : {real, static_cast<QVBattleResultRealPvpPanel*>(royal)}) {
    ASSERT_TRUE(panel->m_notInTimeTip);
    EXPECT_TRUE(qvui::At(panel->gameObject(), "DataSet")->activeSelf());
  }
  // Runs both values on the same panels, so the tip is first seen switched on and then switched
  // off again by the second reply.
  for (bool settling : {false, true}) {
    protocol::PVPBattleSC season;
    season.isSettlementTime = settling;
    Deliver(ProtocolId::E_REAL_PVP_GET_INFO_1911, protocol::Encode(season));
    for (QVBattleResultRealPvpPanel* panel : {real, static_cast<QVBattleResultRealPvpPanel*>(royal)})
      EXPECT_EQ(panel->m_notInTimeTip->activeSelf(), !settling) << (settling ? "settling" : "not settling");
  }
  Reopen();

  for (const protocol::PVPBattleResult& record : {realTime, gym}) {
    SCOPED_TRACE(record.battleType == 4 ? "gym" : "real-time");
    // A new battle for each record, because the private flag has to be set before the screen
    // opens. The figures seen as visible above must now be hidden while the page itself still
    // shows.
    Begin(10, 30, false, true);
    Deliver(ProtocolId::E_REAL_PVP_BATTLE_RESULT_1904, protocol::Encode(record));
    QVBattleResultPanel* container = QVBattleScreen::ResultPanel();
    QVBattleResultPvpPanelBase* panel = record.battleType == 4
                                            ? static_cast<QVBattleResultPvpPanelBase*>(container->m_roadMuseumPvpPanel.Get())
                                            : container->m_realPvpPanel.Get();
    ASSERT_TRUE(shown(panel));
    EXPECT_FALSE(qvui::At(panel->gameObject(), "DataSet")->activeSelf());
    Reopen();
  }
}

// ---- dropped rewards ----

TEST_F(ResultPanels, DroppedGoldCountsAtOnceAndAChestWhenItsFlightEnds) {
  Begin(0, 30);
  // Kept as a handle, because the gold object destroys itself after rising and the last check
  // needs to see the handle turn empty. A plain pointer could not tell.
  engine::Handle<engine::GameObject> gold = QVBattleDroppingItem::Create(QVBattleDroppingItem::E_GOLD, {}, 25);
  ASSERT_TRUE(gold);
  engine::GameObject* chest = QVBattleDroppingItem::Create(QVBattleDroppingItem::E_ITEM, Item(kItem, 1), 0);
  ASSERT_NE(chest, nullptr);
  EXPECT_EQ(QVBattleDroppingItem::Create(QVBattleDroppingItem::E_NONE, {}, 1), nullptr);
  testkit::FakeScreens screens;
  // Refers to the list inside the local fake, so it grows as the battle asks for pick-up windows
  // and needs no second read.
  const std::vector<protocol::ItemMsg>& flights = screens.pickUps;
  QVBattleUICtrl* hud = QVBattleScreen::Hud();

  Messenger::Broadcast<bool>(QVMacro::CST_BATTLE_CLEAR_DROPPING_ITEM, true);
  Messenger::Broadcast<bool>(QVMacro::CST_BATTLE_CLEAR_DROPPING_ITEM, true);  // ignored while picking up
  engine::Engine::RunFor(0.4);
  // The figure is still running up at this moment, so the test asks only that it has left zero.
  // The exact 25 is checked at the end.
  EXPECT_NE(hud->m_goldAmountLabel->text(), "0");  // gold counts from the pick-up's start
  EXPECT_TRUE(flights.empty());
  EXPECT_EQ(hud->m_itemAmountLabel->text(), "0");
  // Brings the time to 0.6. The chest's flight is requested between 0.4 and 0.6, later than the
  // gold, and the item count stays at zero until the flight reports its end.
  engine::Engine::RunFor(0.2);
  ASSERT_EQ(flights.size(), 1u);
  EXPECT_EQ(flights[0].itemId, kItem);
  // The pick-up window counts the chest when its flight ends.
  Messenger::Broadcast<std::int32_t, std::int32_t>(QVMacro::CST_BATTLE_REWARD_ITEM, QVBattleDroppingItem::E_ITEM, 1);
  EXPECT_EQ(hud->m_itemAmountLabel->text(), "1");
  engine::Engine::RunFor(3);
  EXPECT_EQ(hud->m_goldAmountLabel->text(), "25");  // once, though asked twice
  EXPECT_FALSE(gold);                                  // risen and gone
}

TEST_F(ResultPanels, HidingTheBattleHidesDroppedRewardsOnlyWhenAsked) {
  Begin(0, 30);
  engine::GameObject* gold = QVBattleDroppingItem::Create(QVBattleDroppingItem::E_GOLD, {}, 5);
  ASSERT_NE(gold, nullptr);
  auto* drop = gold->GetComponent<QVBattleDroppingItem>();
  engine::GameObject* shadow = gold->Find("Shadow");
  // The first flag hides the battle UI and the second says whether dropped rewards go with it.
  // With the second false, the drop and its shadow stay as they were.
  Messenger::Broadcast<bool, bool>(QVMacro::CST_HIDE_BATTLE_UI, true, false);
  EXPECT_EQ(drop->m_color.a, 1);
  EXPECT_TRUE(shadow->activeSelf());
  Messenger::Broadcast<bool, bool>(QVMacro::CST_HIDE_BATTLE_UI, true, true);
  EXPECT_EQ(drop->m_color.a, 0);
  EXPECT_FALSE(shadow->activeSelf());
  // Hiding changes only what can be seen, the transparency and the shadow. The drop's animation
  // stays in its state.
  EXPECT_EQ(drop->m_animation->state, "Drop");
}

}  // namespace
