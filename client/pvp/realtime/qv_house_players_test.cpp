// One trainer alone plays each real-time mode to its end against the dev
// server: a queue that has waited a few seconds of the server's clock gets
// the server's own players in its empty seats, and they answer every round.
// The long-time stock trainer logs in through the assembled client with his
// stock teams, starts matching in the mode's window as a player does, and
// plays the battle from the battle screen.

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <utility>

#include <fmt/format.h>

#include "client/battle/state/qv_battle_data_mgr.h"
#include "client/battle/flow/qv_battle_entity_manager.h"
#include "client/battle/qv_battle_manager.h"
#include "client/battle_ui/qv_battle_hp_bar.h"
#include "client/battle_ui/qv_battle_result_panel.h"
#include "client/battle_ui/qv_battle_result_pvp_panels.h"
#include "client/battle_ui/qv_battle_screen.h"
#include "client/battle_ui/qv_battle_skill_btn.h"
#include "client/battle_ui/qv_battle_switch_window.h"
#include "client/city/qv_player_info_windows.h"
#include "client/core/qv_macro.h"
#include "client/items/qv_item_data_mgr.h"
#include "client/player/qv_player.h"
#include "client/net/qv_login_window.h"
#include "client/pvp/realtime/gym/qv_pvp_road_museum_data_mgr.h"
#include "client/pvp/realtime/gym/qv_road_museum_chart_window.h"
#include "client/pvp/realtime/qv_jdls_window.h"
#include "client/pvp/realtime/qv_private_pvp_window.h"
#include "client/pvp/realtime/qv_real_pvp_window.h"
#include "client/pvp/realtime/qv_road_museum_pvp_window.h"
#include "client/pvp/realtime/royal/qv_royal_pvp_entity_mgr.h"
#include "client/pvp/realtime/royal/qv_ui_royal_pvp_window.h"
#include "client/pvp/realtime/royal/qv_ui_royal_settlement.h"
#include "client/social/friends/qv_friend_list_window.h"
#include "client/social/friends/qv_friend_rows.h"
#include "client/social/interaction/qv_friend_fight_window.h"
#include "client/social/interaction/qv_interaction_data_mgr.h"
#include "client/startup/pvp_window_test_support.h"
#include "client/pvp/realtime/gym/qv_character_show_item.h"
#include "client/pvp/realtime/gym/qv_pvp_road_museum_window.h"
#include "client/ui/qv_query_window.h"
#include "client/ui/qv_timer_mgr.h"
#include "client/ui/qv_ui_slot_kinds.h"
#include "client/ui/qv_ui_window_mgr.h"
#include "platform/uikit/inspect.h"
#include "platform/uikit/markup.h"
#include "client/ui/qv_ui_system.h"
#include "client/ui/qv_ui_system_run.h"
#include "testkit/dev_friends.h"
#include "testkit/dev_house_players.h"
#include "testkit/dev_pvp.h"
#include "testkit/dev_royal.h"
#include "testkit/loopback_house_player.h"
#include "testkit/dev_stock_accounts.h"

namespace pvp_test {
namespace {

using events::Messenger;

// The battles play this much faster than the wall's time.
constexpr float kSpeed = 8;

class HousePlayersTest : public PvpWindowTest {
 protected:
  void SetUp() override {
    QVUISystem::Instance()->ResetForTests();
    PvpWindowTest::SetUp();
    if (HasFatalFailure()) return;
    NamedWindowsUnderTheStack();
    QVPVPRoadMuseumDataMgr::InstallReplies();
  }
  void TearDown() override {
    QVInteractionDataMgr::ResetForTests();
    QVPVPRoadMuseumDataMgr::UninstallReplies();
    QVPVPRoadMuseumDataMgr::Release();
    engine::Time::set_timeScale(1.0f);
    PvpWindowTest::TearDown();
    QVUISystem::Instance()->ResetForTests();
  }
  // The window stack, and the battle manager with its scene as the client's start-up makes them.
  void PrepareScreen() override {
    PvpWindowTest::PrepareScreen();
    engine::GameObject* holder = engine::GameObject::Create("BattleManager");
    engine::GameObject* scene = engine::Resources::Load("Battle/BattleSceneRoot");
    ASSERT_NE(scene, nullptr);
    scene->SetActive(false);
    holder->AddComponent<QVBattleManager>()->m_root = engine::Instantiate(scene, holder);
    engine::GameObject::Create("TimerMgr")->AddComponent<QVTimerMgr>();
  }

  // A stock trainer logs in with the stock data; the login's frames reach
  // the application manager, whose heartbeat then runs (the map the scene
  // frame would load stays out of these windows' way).
  void LogInAs(const char* account, const char* password) {
    ASSERT_TRUE(testkit::DevClientLogIn(dev, account, password, [](const QVProtocol::RspMsgCntx& rsp) {
      Messenger::Broadcast<QVProtocol::RspMsgCntx>(QVMacro::CST_NETWORK_CMD_GLOBAL, rsp);
    }));
    TakePlayerRecord(account);
    HttpMgr::HttpCmdRequest(1005, 0);
    ASSERT_TRUE(Replied(1005));
  }
  void LogInAsLongTimePlayer() { LogInAs(testkit::kLongTimeAccount, testkit::kLongTimePassword); }

  // The queue's few seconds pass on the server's clock.
  void NobodyElseComes() { dev.AdvanceClock(testkit::kHouseSeatWaitMs); }

  // What a player does on the battle screen when it asks something: the
  // first skill with PP left when the skill panel offers it (the next one
  // when a tap is refused), then (in a royal battle) the first target marker
  // shown; a fainted creature's replacement left to the
  // switch window's close (the first creature standing comes in); a switch
  // offered after the other side's faint declined. A tap at most every
  // quarter second, as a quick person taps.
  void ActAsPlayer() {
    if (QVBattleHpBar* mine = QVBattleScreen::PlayerBar(); chosen_ && mine && mine->owner() == chosen_.Get()) switched_ = true;
    const double now = engine::Time::realtimeSinceStartup();
    if (now < nextTapAt_) return;
    auto tap = [&](engine::GameObject* go) {
      uikit::TouchDriver::Press(go);
      nextTapAt_ = now + 0.25;
    };
    if (acceptSwitch_ && !switched_ && TakeOfferedSwitch(tap)) return;
    if (burnt_ && burnt_->IsDead()) burntFainted_ = true;
    if (burntFainted_ && !replaced_)
      if (QVBattleHpBar* mine = QVBattleScreen::PlayerBar(); mine && mine->owner() && mine->owner() != burnt_.Get())
        replaced_ = !mine->owner()->IsDead();
    if (tapMoveWhileDown_ && !movedWhileDown_ && burntFainted_ && OwnCreatureDown()) {
      if (QVBattleSkillBtn* b = OfferedMove()) {
        movedWhileDown_ = true;
        return tap(b->gameObject());
      }
    }
    if (QVUICharacterChangeWindow* change = QVUICharacterChangeWindow::Current()) {
      // Once, the player lets the count-down answer the forced switch.
      if (waitOutSwitch_ && !waitedOutSwitch_ && OwnCreatureDown()) {
        sawSwitchWindow_ = true;
        return;
      }
      return tap(change->m_closeBtn.Get());
    }
    if (sawSwitchWindow_) waitedOutSwitch_ = true;
    if (QVQueryWindow* ask = QVQueryWindow::m_self; ask && ask->gameObject()->activeInHierarchy() && ask->canClick())
      return tap(ask->m_twoBtnLeftGo.Get());
    for (QVBattleHpBar* bar : engine::FindObjectsOfType<QVBattleHpBar>())
      if (bar->m_SelectTargetObj && bar->m_SelectTargetObj->activeInHierarchy())
        if (engine::GameObject* mark = bar->m_SelectTargetObj->Find("Root/Sprite_out")) {
          moveTries_ = 0;
          return tap(mark);
        }
    QVBattleSkillPanel* panel = QVBattleScreen::SkillPanel();
    std::vector<QVBattleSkillBtn*> usable;
    for (int i = 0; panel && i < 4; ++i)
      if (QVBattleSkillBtn* b = panel->Button(i); b && b->owner() && b->gameObject()->activeInHierarchy() && b->skill() &&
                                                  b->skill()->IsCanBeUsed())
        usable.push_back(b);
    if (usable.empty()) return;
    tap(usable[static_cast<size_t>(moveTries_++) % usable.size()]->gameObject());
  }
  double nextTapAt_ = 0;
  int moveTries_ = 0;
  float speed_ = kSpeed;  // how fast the one-to-one battles play
  // A move button offered while the player's creature on the field has
  // fainted is tapped once, as an impatient player would.
  bool tapMoveWhileDown_ = false;
  bool movedWhileDown_ = false;
  // The forced switch's window is left alone once, for the count-down.
  bool waitOutSwitch_ = false;
  bool sawSwitchWindow_ = false;
  bool waitedOutSwitch_ = false;
  // The creature a test burns; whether it fainted and a standing one came in.
  engine::Handle<QVCharacterEntity> burnt_;
  bool burntFainted_ = false;
  bool replaced_ = false;
  static bool OwnCreatureDown() {
    QVCharacterEntity* mine = QVBattleEntityManager::GetCurrPlayerEntity();
    return !mine || mine->IsDead();
  }
  static QVBattleSkillBtn* OfferedMove() {
    QVBattleSkillPanel* panel = QVBattleScreen::SkillPanel();
    if (!panel || !panel->gameObject()->activeInHierarchy()) return nullptr;
    for (int i = 0; i < 4; ++i)
      if (QVBattleSkillBtn* b = panel->Button(i); b && b->skill() && uikit::IsReachable(b->gameObject())) return b;
    return nullptr;
  }
  // The switch offered after the other side's faint, taken: Yes, then a
  // creature of the bench and its Replace. True when it tapped.
  template <class Tap>
  bool TakeOfferedSwitch(Tap&& tap) {
    if (QVUICharacterChangeWindow* change = QVUICharacterChangeWindow::Current(); change && switchOffered_) {
      if (change->IsSkillPanelShown()) {
        tap(change->m_skillPanelReplaceBtn.Get());
        return true;
      }
      QVCharacterEntity* fighting = QVBattleScreen::PlayerBar() ? QVBattleScreen::PlayerBar()->owner() : nullptr;
      for (QVUICharacterItemUsingListItem* row : change->Rows())
        if (QVCharacterEntity* c = row->entity(); c && c != fighting && !c->IsDead()) {
          chosen_ = c;
          chose_ = true;
          tap(row->gameObject());
          return true;
        }
    }
    QVQueryWindow* ask = QVQueryWindow::m_self;
    if (!ask || !ask->gameObject()->activeInHierarchy() || !ask->canClick()) return false;
    if (uikit::ShowsText(ask->gameObject(), uikit::Localization::Get("BATTLE_TIP_IF_CHANGE_VX"))) {
      switchOffered_ = true;
      tap(ask->m_twoBtnRightGo.Get());
      return true;
    }
    return false;
  }
  bool acceptSwitch_ = false;
  bool switchOffered_ = false;
  bool switched_ = false;
  bool chose_ = false;
  engine::Handle<QVCharacterEntity> chosen_;

  // Plays the one-to-one battle that opens to its end as a player does and
  // leaves the result page by its way back; the result (1904) the server
  // sent, none when it did not come. `resultPage` keeps the texts the
  // result page showed.
  std::optional<protocol::PVPBattleResult> PlayOneToOneToTheEnd(std::string* resultPage = nullptr) {
    std::optional<protocol::PVPBattleResult> result;
    Messenger::AddListener<QVProtocol::RspMsgCntx>(QVMacro::CST_NETWORK_CMD, &result, [&](const QVProtocol::RspMsgCntx& r) {
      protocol::PVPBattleResult got;
      if (r.code == 0 && QVNetworkProtocol::ToInt(r.msgType) == 1904 && protocol::Decode(r.cmd.value_or(std::string()), got)) result = got;
    });
    bool launched = false;
    Messenger::AddListener<>(QVMacro::CST_BATTLE_OPEN_SCENE, &launched, [&] { launched = true; });
    const bool ended = engine::Engine::RunUntil(
        [&] {
          if (launched && engine::Time::timeScale() > 0 && engine::Time::timeScale() < speed_) engine::Time::set_timeScale(speed_);
          if (result) {
            if (engine::GameObject* back = BackButton()) {
              if (resultPage && resultPage->empty())
                for (const std::string& line : uikit::VisibleTexts(QVBattleScreen::ResultPanel()->gameObject()))
                  *resultPage += line + "\n";
              uikit::TouchDriver::Press(back);
            }
            else if (engine::GameObject* on = QVBattleScreen::ResultContinueButton()) uikit::TouchDriver::Press(on);
          } else if (launched && QVBattleEntityManager::GetInstance()) {
            ActAsPlayer();
          }
          return result && !BackButton() && !QVBattleEntityManager::GetInstance();
        },
        300);
    Messenger::RemoveListener<QVProtocol::RspMsgCntx>(QVMacro::CST_NETWORK_CMD, &result);
    Messenger::RemoveListener<>(QVMacro::CST_BATTLE_OPEN_SCENE, &launched);
    engine::Time::set_timeScale(1.0f);
    EXPECT_TRUE(launched) << "no battle opened";
    EXPECT_TRUE(ended) << "the battle did not end (turn " << QVBattleDataMgr::m_staTurnCount << "):\n" << quiet.Dump();
    return result;
  }
  // The way back of the real-time or the gym result page, once it shows.
  static engine::GameObject* BackButton() {
    QVBattleResultPanel* panel = QVBattleScreen::ResultPanel();
    if (!panel) return nullptr;
    for (QVBattleResultPvpPanelBase* page : {static_cast<QVBattleResultPvpPanelBase*>(panel->m_realPvpPanel.Get()),
                                             static_cast<QVBattleResultPvpPanelBase*>(panel->m_roadMuseumPvpPanel.Get())}) {
      if (!page || !page->gameObject()->activeInHierarchy()) continue;
      engine::GameObject* back = page->m_backBtn.Get();
      if (back && back->activeInHierarchy()) return back;
    }
    return nullptr;
  }
  // The gym window's join opens the gym match window on top, which asks for
  // the season record; null (with the failure said) when it does not.
  QVRoadMuseumPvpWindow* JoinFromTheGymWindow(QVPVPRoadMuseumWindow* gym) {
    if (!Tap(gym->joinBattleBtn)) {
      ADD_FAILURE() << "no join button to tap";
      return nullptr;
    }
    QVUIWindow* top = QVUIWindowMgr::SharedInstance()->GetTop();
    auto* wnd = top ? top->gameObject()->GetComponent<QVRoadMuseumPvpWindow>() : nullptr;
    if (!wnd) {
      ADD_FAILURE() << "the join opens no gym match window; popup: " << Popup();
      return nullptr;
    }
    if (!Replied(1911)) {
      ADD_FAILURE() << "the gym match window asked for no season record";
      return nullptr;
    }
    return wnd;
  }
  // The match window's search, started by its start button, finds nobody
  // else; the battle with one of the server's players is played to its end.
  // The result (none when it did not come) and the opponent's name the
  // face-off showed when the battle opened (and its score line, into
  // `opponentInfo`).
  std::pair<std::optional<protocol::PVPBattleResult>, std::string> MatchAlone(QVRealPvpMatchWindow* wnd, int32_t request,
                                                                              std::string* resultPage = nullptr,
                                                                              std::string* opponentInfo = nullptr) {
    std::string opponent;
    if (!Tap(wnd->m_startMatchBtn) || !Replied(request) || !wnd->IsMatching()) {
      ADD_FAILURE() << "no search; popup: " << Popup();
      return {std::nullopt, opponent};
    }
    EXPECT_EQ(testkit::DevPvpMatchCount(dev), 0u) << "nobody else is queued";
    NobodyElseComes();
    Messenger::AddListener<>(QVMacro::CST_BATTLE_OPEN_SCENE, &opponent, [wnd, &opponent, opponentInfo] {
      if (wnd->m_opponentNameLabel) opponent = wnd->m_opponentNameLabel->text();
      if (opponentInfo && wnd->m_opponentInfoLabel) *opponentInfo = wnd->m_opponentInfoLabel->text();
    });
    std::optional<protocol::PVPBattleResult> result = PlayOneToOneToTheEnd(resultPage);
    Messenger::RemoveListener<>(QVMacro::CST_BATTLE_OPEN_SCENE, &opponent);
    return {result, opponent};
  }
  // The long-time player joins the league from its window and starts a
  // match; nobody else is queued, so one of the server's players comes.
  void JoinTheLeagueAndMatch(QVJdlsWindowRun*& wnd) {
    ClockAt(19, 30);  // in the league's hours
    LogInAsLongTimePlayer();
    ASSERT_NO_FATAL_FAILURE(OpenTheLeague(wnd));
    ASSERT_TRUE(Tap(wnd->m_obj[8]));
    ASSERT_TRUE(Replied(2704));
    ASSERT_EQ(dev.Account(testkit::kLongTimeAccount)->pvp.league.state, 1) << Popup();
    ASSERT_TRUE(Tap(wnd->m_obj[9]));
    ASSERT_TRUE(Replied(2705));
    NobodyElseComes();
  }
  // The trainer who plays already, in the day's second royal battle hours,
  // opens the royal lobby, which asks for her season line.
  void ToTheRoyalLobby(QVUIRoyalPvpWindow*& lobby) {
    ClockAt(18, 5);
    LogInAs("quenra", "not-a-real-pw-2");
    ASSERT_TRUE(QVUIRoyalPvpWindow::Create());
    QVUIWindow* top = QVUIWindowMgr::SharedInstance()->GetTop();
    lobby = top ? top->gameObject()->GetComponent<QVUIRoyalPvpWindow>() : nullptr;
    ASSERT_NE(lobby, nullptr);
    ASSERT_TRUE(Replied(1922));
  }
  // The league window opened by its name, its run asked for.
  void OpenTheLeague(QVJdlsWindowRun*& wnd) {
    QVUISystem::Instance()->ShowUI(QVJdlsWindowRun::kUIName);
    engine::GameObject* parent = QVUISystem::Instance()->parentTran.Get();
    engine::GameObject* root = parent ? parent->FindChild(QVJdlsWindowRun::kUIName) : nullptr;
    wnd = root ? root->GetComponent<QVJdlsWindowRun>() : nullptr;
    ASSERT_NE(wnd, nullptr);
    ASSERT_TRUE(Replied(2701));
  }
  static bool Shown(engine::GameObject* go) { return go && go->activeInHierarchy(); }
  // The match window back at rest: no search, the start button up, no opponent.
  static void ExpectIdle(QVRealPvpMatchWindow* wnd) {
    EXPECT_FALSE(wnd->IsMatching());
    EXPECT_TRUE(Shown(wnd->m_startMatchBtn));
    EXPECT_TRUE(wnd->m_opponentSlotsList.empty());
  }
};

// The trainer who plays already, alone in the royal queue: after the wait
// three of the server's players sit down, the lobby presents them, and the
// battle is fought to its end, each of her operations her own choice,
// until the settlement shows her own result.
TEST_F(HousePlayersTest, ARoyalBattleWithThreeOfTheServersPlayersIsFoughtToItsSettlement) {
  QVUIRoyalPvpWindow* lobby = nullptr;
  ASSERT_NO_FATAL_FAILURE(ToTheRoyalLobby(lobby));
  ASSERT_TRUE(Tap(lobby->gameObject()->Find("Button_Plane/Match/Button_startMatch")));
  ASSERT_TRUE(Replied(1901));
  ASSERT_TRUE(lobby->m_isInMatching) << Popup();
  EXPECT_EQ(testkit::DevRoyalMatchCount(dev), 0u) << "nobody else is queued";
  NobodyElseComes();

  std::optional<protocol::PVPGetBattleSC> teams;
  Messenger::AddListener<protocol::PVPGetBattleSC>(QVMacro::E_REAL_PVP_TEAMS_INFO_10011, &teams,
                                                   [&](const protocol::PVPGetBattleSC& t) { teams = t; });
  ASSERT_TRUE(engine::Engine::RunUntil([&] { return teams.has_value(); }, 60)) << "no match after the wait";
  Messenger::RemoveListener<protocol::PVPGetBattleSC>(QVMacro::E_REAL_PVP_TEAMS_INFO_10011, &teams);
  ASSERT_EQ(teams->teams.size(), 4u);
  std::set<std::string> names;
  for (const protocol::PVPTeam& t : teams->teams) names.insert(t.players.at(0).name.value_or(""));
  EXPECT_EQ(names, (std::set<std::string>{"Quenra", "Corla Fenwright", "Dagny Reedmoor", "Ivo Marchbank"}));
  EXPECT_TRUE(uikit::ShowsText(lobby->gameObject(), "Dagny Reedmoor")) << "the lobby's boards show who sat down";

  // Who each of the server's players aims at in the first round of moves.
  std::map<std::int32_t, std::int32_t> aims;
  Messenger::AddListener<protocol::PVPRoundActionsSC>(
      QVMacro::E_REAL_PVP_ACTION_LIST_10014, &aims, [&](const protocol::PVPRoundActionsSC& script) {
        if (!aims.empty()) return;
        for (const protocol::PVPAction& a : script.actions)
          if (a.type == testkit::house::kUseSkill && !a.targetBattleIndexes.empty())
            aims[a.actionBattleIndex] = a.targetBattleIndexes.front();
      });

  // The battle, the player choosing each of her operations.
  QVUIRoyalSettlement* settlement = nullptr;
  const bool settled = engine::Engine::RunUntil(
      [&] {
        if (engine::Time::timeScale() == QVRoyalPvpEntityMgr::kTimeScale)
          engine::Time::set_timeScale(QVRoyalPvpEntityMgr::kTimeScale * kSpeed * 2);  // four seats' moves a round
        settlement = QVUIRoyalSettlement::Instance();
        if (settlement && settlement->IsShown()) return true;
        ActAsPlayer();
        return false;
      },
      1800);
  engine::Time::set_timeScale(1.0f);
  Messenger::RemoveListener<protocol::PVPRoundActionsSC>(QVMacro::E_REAL_PVP_ACTION_LIST_10014, &aims);
  ASSERT_TRUE(settled) << "no settlement; turn " << QVBattleDataMgr::m_staTurnCount;
  // The server's players spread over their foes, as players do: not all at her.
  std::int32_t herSeat = 0;
  for (const protocol::PVPTeam& t : teams->teams)
    if (t.players.at(0).name.value_or("") == "Quenra") herSeat = t.players.at(0).battleIndex;
  int atHer = 0;
  for (const auto& [seat, aim] : aims) {
    EXPECT_NE(seat, aim) << "a seat aims at itself";
    atHer += aim == herSeat;
  }
  EXPECT_GE(aims.size(), 3u) << "the first round's moves";
  EXPECT_LE(atHer, 1) << "every one of the server's players aims at her";
  const int32_t me = dev.Account("quenra")->playerId;
  bool own = false;
  for (const protocol::PVPBattleResultItem& item : settlement->ShownItems())
    if (item.playerId == me) own = item.result == 1 || item.result == 2;
  EXPECT_TRUE(own) << "the settlement has no result of the player's own";
  EXPECT_EQ(testkit::DevRoyalMatchCount(dev), 1u);
}

// A search cancelled after the wait, before her client has heard of any
// match, costs nothing: no match forms behind it and the lobby still counts
// her challenges as before. A second search is filled by the server's
// players after the same wait, and the lobby counts the challenge it took
// at once.
TEST_F(HousePlayersTest, ACancelledRoyalSearchCostsNothingAndASecondSearchIsFilledAfterTheSameWait) {
  QVUIRoyalPvpWindow* lobby = nullptr;
  ASSERT_NO_FATAL_FAILURE(ToTheRoyalLobby(lobby));
  const int32_t challenges = dev.Account("quenra")->royal.season.remainingChallengeTimes;
  ASSERT_GT(challenges, 1);
  auto challengeLine = [](int32_t n) { return uikit::Localization::Format("ACTIVITY_TITLE_316", n); };
  ASSERT_EQ(lobby->m_MatchTips->text(), challengeLine(challenges));

  engine::GameObject* start = lobby->gameObject()->Find("Button_Plane/Match/Button_startMatch");
  ASSERT_TRUE(Tap(start));
  ASSERT_TRUE(Replied(1901));
  NobodyElseComes();
  ASSERT_TRUE(Tap(lobby->gameObject()->Find("Button_Plane/Matching/Button_ExitMatch")));
  ASSERT_TRUE(Replied(1903));
  ASSERT_TRUE(FramesUntil([&] { return !lobby->m_isInMatching && Shown(start); }));
  EXPECT_EQ(testkit::DevRoyalMatchCount(dev), 0u) << "a match formed behind the cancel";
  EXPECT_EQ(lobby->m_MatchTips->text(), challengeLine(challenges));
  EXPECT_EQ(dev.Account("quenra")->royal.season.remainingChallengeTimes, challenges);

  std::optional<protocol::PVPGetBattleSC> teams;
  Messenger::AddListener<protocol::PVPGetBattleSC>(QVMacro::E_REAL_PVP_TEAMS_INFO_10011, &teams,
                                                   [&](const protocol::PVPGetBattleSC& t) { teams = t; });
  ASSERT_TRUE(Tap(start));
  ASSERT_TRUE(Replied(1901));
  ASSERT_TRUE(lobby->m_isInMatching) << Popup();
  NobodyElseComes();
  // The season line the match brings sets the lobby's count; the match
  // clock's next tick may write over its line within the same frame, so the
  // count is read, not the label.
  std::string countShown;
  const bool matched = engine::Engine::RunUntil(
      [&] {
        if (countShown.empty() && lobby->m_ChallengeTime == challenges - 1) countShown = "yes";
        return teams.has_value();
      },
      60);
  Messenger::RemoveListener<protocol::PVPGetBattleSC>(QVMacro::E_REAL_PVP_TEAMS_INFO_10011, &teams);
  ASSERT_TRUE(matched) << "no match for the second search; popup: " << Popup();
  EXPECT_EQ(testkit::DevRoyalMatchCount(dev), 1u);
  EXPECT_EQ(countShown, "yes") << "the lobby never showed the challenge the match took";
}

// Ranked: the player alone presses start; after the wait one of the
// server's players is shown on the face-off, the battle is fought to its
// end, the result moves the season score, and the window is at rest again.
TEST_F(HousePlayersTest, ARankedMatchAgainstOneOfTheServersPlayersEndsWithItsResult) {
  LogInAsLongTimePlayer();
  const int32_t scoreBefore = dev.Account(testkit::kLongTimeAccount)->pvp.season.score;
  QVRealPvpWindow* wnd = QVRealPvpWindow::Create();
  ASSERT_TRUE(wnd && Replied(1911));
  std::string resultPage;
  const auto [result, opponent] = MatchAlone(wnd, 1901, &resultPage);
  ASSERT_TRUE(result);
  EXPECT_EQ(opponent, uikit::EscapeMarkup("Corla Fenwright"));
  EXPECT_EQ(result->battleType, 1);
  const bool won = result->result == 1;
  const int32_t score = scoreBefore + (won ? 20 : -20);
  EXPECT_EQ(result->score, score);
  EXPECT_EQ(dev.Account(testkit::kLongTimeAccount)->pvp.season.score, result->score);
  // Still Silver (1000 to 2000): the page counts the change and what Gold needs.
  EXPECT_NE(resultPage.find(won ? "(+20)" : "(-20)"), std::string::npos) << resultPage;
  EXPECT_NE(resultPage.find(fmt::format("{} to the next level", 2000 - score)), std::string::npos) << resultPage;
  ExpectIdle(wnd);
  // Back in the window his own line reads the season as it stands now.
  EXPECT_EQ(wnd->m_selfInfoLabel ? wnd->m_selfInfoLabel->text() : "",
            fmt::format("{}|{}|12|{}", uikit::EscapeMarkup(QVLoginWindow::serverName), score, won ? 22 : 21));
}

// The trainer who plays already starts the day with her ranked challenges,
// in the season: the window counts them, says nothing of the season being
// over, and her search is taken.
TEST_F(HousePlayersTest, TheTrainerWhoPlaysAlreadyHasHerRankedChallengesInTheSeason) {
  LogInAs("quenra", "not-a-real-pw-2");
  QVRealPvpWindow* wnd = QVRealPvpWindow::Create();
  ASSERT_TRUE(wnd && Replied(1911));
  engine::Engine::RunFrame();
  EXPECT_EQ(wnd->m_challengeLeftLabel ? wnd->m_challengeLeftLabel->text() : "", uikit::Localization::Format("REAL_PVP_LEFT_TIME", 5));
  EXPECT_EQ(QueryText(), "") << "no word of the season being out";
  ASSERT_TRUE(Tap(wnd->m_startMatchBtn));
  ASSERT_TRUE(Replied(1901));
  EXPECT_TRUE(wnd->IsMatching()) << Popup();
}

// The gym: the stock gym member's window shows his gym and lets him join;
// the gym match window's search meets one of the server's players after the
// wait, and the battle's result moves his gym score.
TEST_F(HousePlayersTest, TheGymMemberJoinsFromTheGymWindowAndFightsAGymMatchToItsEnd) {
  LogInAsLongTimePlayer();
  QVPVPRoadMuseumWindow* gym = QVPVPRoadMuseumWindow::Create();
  ASSERT_NE(gym, nullptr);
  ASSERT_TRUE(Replied(1721));
  EXPECT_EQ(gym->scoreLabel ? gym->scoreLabel->text() : "", "1320");
  EXPECT_EQ(gym->roadMuseumNameLabel ? gym->roadMuseumNameLabel->text() : "", "Verdant Leader");
  QVRoadMuseumPvpWindow* wnd = JoinFromTheGymWindow(gym);
  ASSERT_NE(wnd, nullptr);
  EXPECT_EQ(wnd->m_pvpOpenLabel ? wnd->m_pvpOpenLabel->text() : "", uikit::Localization::Format("PVP_TIME", "20:00-22:00"))
      << "the contest's hours as the gym table gives them";
  std::string opponentInfo;
  // The two creatures first facing each other, at full health, as their bars show them.
  std::optional<std::pair<int32_t, int32_t>> fullHps;
  Messenger::AddListener<std::string, QVCharacterEntity*>(
      QVMacro::CST_BATTLE_UPDATE_DIALOG, &fullHps, [&](const std::string&, QVCharacterEntity*) {
        const QVBattleHpBar* mine = QVBattleScreen::PlayerBar();
        const QVBattleHpBar* foe = QVBattleScreen::EnemyBar();
        if (!fullHps && mine && foe && mine->owner() && foe->owner())
          fullHps.emplace(mine->owner()->GetDefaultHp(), foe->owner()->GetDefaultHp());
      });
  const auto [result, opponent] = MatchAlone(wnd, 1722, nullptr, &opponentInfo);
  Messenger::RemoveListener<std::string, QVCharacterEntity*>(QVMacro::CST_BATTLE_UPDATE_DIALOG, &fullHps);
  ASSERT_TRUE(result);
  // Her creature is raised as his of its level: the fight is a match.
  ASSERT_TRUE(fullHps);
  EXPECT_GE(fullHps->second * 3, fullHps->first * 2) << "his " << fullHps->first << " HP against her " << fullHps->second;
  EXPECT_EQ(opponent, uikit::EscapeMarkup("Corla Fenwright"));
  EXPECT_NE(opponentInfo.find("|1900|1|"), std::string::npos)
      << opponentInfo << ": the score and place the gym's board gives her";
  EXPECT_EQ(result->battleType, 4);
  EXPECT_EQ(result->score, 1320 + (result->result == 1 ? 20 : -20));
  EXPECT_EQ(dev.Account(testkit::kLongTimeAccount)->pvp.gym.score, result->score);
  ExpectIdle(wnd);
  // Back in the windows his gym standing reads as it stands now.
  EXPECT_EQ(wnd->m_selfInfoLabel ? wnd->m_selfInfoLabel->text() : "",
            fmt::format("{}|{}|5|{}", uikit::EscapeMarkup(QVLoginWindow::serverName), result->score,
                        result->result == 1 ? 12 : 11));
  EXPECT_EQ(gym->scoreLabel ? gym->scoreLabel->text() : "", std::to_string(result->score));
}

// A gym trainer's card shows the team he fights with: the creatures the
// member looks at on the first trainer's card, their levels and full HP,
// are the ones that come on against him in the match, in the card's order.
TEST_F(HousePlayersTest, AGymTrainersCardShowsTheTeamTheMatchMeets) {
  LogInAsLongTimePlayer();
  QVPVPRoadMuseumWindow* gym = QVPVPRoadMuseumWindow::Create();
  ASSERT_NE(gym, nullptr);
  ASSERT_TRUE(Replied(1721));
  ASSERT_TRUE(Replied(1723));
  ASSERT_FALSE(gym->m_ShowList.empty());
  ASSERT_TRUE(Tap(gym->m_ShowList[0]->gameObject()));
  ASSERT_TRUE(Replied(8100));
  auto* card = gym->m_InfoShow ? gym->m_InfoShow->GetComponent<QVPlayerInfoShowWindow>() : nullptr;
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(card->nameLabel ? card->nameLabel->text() : "", uikit::EscapeMarkup("Corla Fenwright"));
  // What the card's places show and their creature details read.
  std::vector<std::pair<int32_t, int64_t>> shown;
  for (const protocol::Card& c : card->m_PlayerInfo.defCards) {
    ASSERT_TRUE(card->m_PetList.count(c.id)) << "a place opens creature " << c.id;
    const protocol::Card& held = card->m_PetList.at(c.id);
    shown.emplace_back(held.level, held.hp);
  }
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(card->levelLabel ? card->levelLabel->text() : "", "58") << "at the member's level, his first rival";

  // Each foe as its bar first shows it: its level, and its HP at full health.
  std::vector<std::pair<int32_t, int64_t>> met;
  std::set<const QVCharacterEntity*> seen;
  Messenger::AddListener<std::string, QVCharacterEntity*>(
      QVMacro::CST_BATTLE_UPDATE_DIALOG, &met, [&](const std::string&, QVCharacterEntity*) {
        const QVBattleHpBar* foe = QVBattleScreen::EnemyBar();
        if (!foe || !foe->owner() || !seen.insert(foe->owner()).second) return;
        met.emplace_back(foe->owner()->GetLv(), foe->owner()->GetDefaultHp());
      });
  QVRoadMuseumPvpWindow* wnd = JoinFromTheGymWindow(gym);
  ASSERT_NE(wnd, nullptr);
  const auto [result, opponent] = MatchAlone(wnd, 1722);
  Messenger::RemoveListener<std::string, QVCharacterEntity*>(QVMacro::CST_BATTLE_UPDATE_DIALOG, &met);
  ASSERT_TRUE(result);
  EXPECT_EQ(opponent, uikit::EscapeMarkup("Corla Fenwright"));
  ASSERT_FALSE(met.empty());
  ASSERT_LE(met.size(), shown.size()) << "no foe the card does not show";
  for (size_t i = 0; i < met.size(); ++i) {
    SCOPED_TRACE(testing::Message() << "foe " << i);
    EXPECT_EQ(met[i], shown[i]);
  }
}

// A trainer who plays already but has no gym: opening the gym window, the
// only thing a player asks of the gyms, has the server take her in by the
// gym her creatures can fight for (her grass one, for the grass gym); she
// joins from the window and her gym team fights a gym match to its result.
TEST_F(HousePlayersTest, ATrainerWithoutAGymIsTakenInByTheGymWindowAndFightsAGymMatchToItsEnd) {
  LogInAs("quenra", "not-a-real-pw-2");
  ASSERT_EQ(dev.Account("quenra")->pvp.gym.gymId, 0) << "she starts without a gym";
  QVPVPRoadMuseumWindow* gym = QVPVPRoadMuseumWindow::Create();
  ASSERT_NE(gym, nullptr);
  ASSERT_TRUE(Replied(1721));
  EXPECT_EQ(gym->roadMuseumNameLabel ? gym->roadMuseumNameLabel->text() : "", "Verdant Leader");
  EXPECT_EQ(gym->scoreLabel ? gym->scoreLabel->text() : "", "0");
  EXPECT_FALSE(Shown(gym->iconLabel ? gym->iconLabel->gameObject() : nullptr)) << "no placeholder: she has a gym";
  QVRoadMuseumPvpWindow* wnd = JoinFromTheGymWindow(gym);
  ASSERT_NE(wnd, nullptr);
  const auto [result, opponent] = MatchAlone(wnd, 1722);
  ASSERT_TRUE(result);
  EXPECT_EQ(result->battleType, 4);
  const auto asked = dev.Account("quenra")->pvp.gymMatchRequests;  // a copy: the account is a snapshot
  ASSERT_FALSE(asked.empty());
  ASSERT_EQ(asked.back().fights.size(), 1u);
  EXPECT_EQ(asked.back().fights[0].cardId, 20003) << "her grass creature, the only one the gym takes";
  EXPECT_EQ(result->score, result->result == 1 ? 20 : 0);
  ExpectIdle(wnd);
  EXPECT_EQ(gym->scoreLabel ? gym->scoreLabel->text() : "", std::to_string(result->score));
  // The rankings read the board the result moved her on: a score puts her
  // below the five who score more (the server's four and the gym's long-time
  // member); without one she stays unranked.
  ASSERT_TRUE(FramesUntil([] { return HttpMgr::m_self->PendingCount() == 0; }));
  QVRoadMuseumChartWindow* board = QVRoadMuseumChartWindow::Create(1);
  ASSERT_NE(board, nullptr);
  engine::Engine::RunFrame();
  QVChartItem* own = board->myChartItem.Get();
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(own->scoreLabel ? own->scoreLabel->text() : "", std::to_string(result->score));
  EXPECT_EQ(own->rankingLabel ? own->rankingLabel->text() : "",
            result->score > 0 ? "6" : uikit::Localization::Get("ACTIVITY_TITLE_512"));
  // A gym match takes none of the day's live challenges.
  QVRealPvpWindow* live = QVRealPvpWindow::Create();
  ASSERT_TRUE(live && Replied(1911));
  engine::Engine::RunFrame();
  EXPECT_EQ(live->m_challengeLeftLabel ? live->m_challengeLeftLabel->text() : "",
            uikit::Localization::Format("REAL_PVP_LEFT_TIME", 5));
}

// A gym's rankings are one board on the server: the server's own players
// and every trainer of the gym by score, the same for each of them; a
// player picked on it shows the figures the board gives him.
TEST_F(HousePlayersTest, AGymsRankingsAreOneBoardAndAPickedPlayerShowsItsFigures) {
  const int32_t gymId = dev.Account(testkit::kLongTimeAccount)->pvp.gym.gymId;
  dev.EditAccount("quenra", [&](testkit::DevAccount& acc) {
    acc.pvp.gym.gymId = gymId;
    acc.pvp.gym.score = 1500;
  });
  LogInAsLongTimePlayer();
  QVRoadMuseumChartWindow* board = QVRoadMuseumChartWindow::Create(gymId);
  ASSERT_NE(board, nullptr);
  ASSERT_TRUE(Replied(1723));
  struct Row {
    const char* name;
    const char* score;
  };
  const Row rows[] = {{"Corla Fenwright", "1900"}, {"Dagny Reedmoor", "1800"}, {"Ivo Marchbank", "1700"},
                      {"Tessaly Quarn", "1600"},   {"Quenra", "1500"},         {"Morwick", "1320"}};
  ASSERT_GE(board->m_ChartItemList.size(), std::size(rows));
  for (size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE(testing::Message() << "row " << i);
    QVChartItem* row = board->m_ChartItemList[i].Get();
    ASSERT_NE(row, nullptr);
    EXPECT_NE((row->nameLabel ? row->nameLabel->text() : "").find(rows[i].name), std::string::npos);
    EXPECT_EQ(row->scoreLabel ? row->scoreLabel->text() : "", rows[i].score);
  }
  QVChartItem* own = board->myChartItem.Get();
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(own->rankingLabel ? own->rankingLabel->text() : "", "6") << "below the trainer who scores more";

  // The board's first player, picked: his power and the board's score and place.
  ASSERT_TRUE(Tap(board->m_ChartItemList[0]->gameObject()));
  ASSERT_TRUE(Replied(8100));
  auto* info = board->m_InfoShow ? board->m_InfoShow->GetComponent<QVPlayerInfoShowWindow>() : nullptr;
  ASSERT_NE(info, nullptr);
  EXPECT_NE(info->nameLabel ? info->nameLabel->text() : "", "");
  EXPECT_EQ(info->integralLabel ? info->integralLabel->text() : "", "1900");
  EXPECT_EQ(info->rangingLabel ? info->rangingLabel->text() : "", "1");
  const std::string power = info->powerLabel ? info->powerLabel->text() : "";
  EXPECT_TRUE(!power.empty() && power != "0") << "power " << power;
}

// The league: a join pays its crystals, the match press waits, one of the
// server's players sits down, and the battle counts for the run.
TEST_F(HousePlayersTest, ALeagueMatchAgainstOneOfTheServersPlayersCountsForTheRun) {
  QVJdlsWindowRun* wnd = nullptr;
  ASSERT_NO_FATAL_FAILURE(JoinTheLeagueAndMatch(wnd));
  std::string resultPage;
  const std::optional<protocol::PVPBattleResult> result = PlayOneToOneToTheEnd(&resultPage);
  ASSERT_TRUE(result);
  EXPECT_EQ(result->battleType, 3);
  EXPECT_NE(resultPage.find(result->result == 1 ? "Victory!" : "Defeat"), std::string::npos)
      << "the result page does not say how it ended:\n" << resultPage;
  const protocol::PvpleagueInfo run = dev.Account(testkit::kLongTimeAccount)->pvp.league;
  EXPECT_EQ(run.wins + run.curfailtures, 1) << "the battle counts once for the run";
  EXPECT_EQ(run.wins, result->result == 1 ? 1 : 0);
  // Back from the battle the window asks for the run again and shows it.
  ASSERT_TRUE(FramesUntil([&] { return wnd->gameObject()->activeInHierarchy() && wnd->m_jdlsState == JdlsState::JDLS_WINTIMES; }));
  // The reward list still reads what each row pays (the three-win row: the
  // bronze chest's drop), whatever the battle changed in the backpack.
  ASSERT_TRUE(Tap(wnd->m_obj[1]));
  engine::GameObject* table = wnd->m_rewardTable ? wnd->m_rewardTable->FindChild("Table") : nullptr;
  ASSERT_TRUE(table && table->childCount() > 0);
  std::vector<std::string> amounts;
  for (engine::GameObject* icon : table->GetChild(0)->Find("PetPos")->children())
    if (auto* slot = icon->GetComponent<QVRegnRun>(); slot && slot->GetIconSetCS() && slot->GetIconSetCS()->m_amountLabel)
      amounts.push_back(slot->GetIconSetCS()->m_amountLabel->text());
  EXPECT_EQ(amounts, (std::vector<std::string>{"3", "5", "1000"}));
}

// The league takes joins only in its daily hours, the window's "League
// hours" text; outside them the join is refused with those hours and costs
// nothing. The reward list's close button reads apart from the window's.
TEST_F(HousePlayersTest, TheLeagueJoinsOnlyInItsHoursAndItsRewardListClosesByItsOwnButton) {
  ClockAt(13, 30);
  LogInAsLongTimePlayer();
  QVJdlsWindowRun* wnd = nullptr;
  ASSERT_NO_FATAL_FAILURE(OpenTheLeague(wnd));
  const int32_t crystals = QVPlayer::sharedInstance()->GetCrystal();
  ASSERT_TRUE(Tap(wnd->m_obj[8]));
  ASSERT_TRUE(Replied(2704));
  EXPECT_EQ(Popup(), "League hours: 19:00-22:00");
  EXPECT_EQ(wnd->m_jdlsState, JdlsState::JDLS_BUY);
  EXPECT_EQ(dev.Account(testkit::kLongTimeAccount)->pvp.league.state, 0);
  EXPECT_EQ(QVPlayer::sharedInstance()->GetCrystal(), crystals);

  ClockAt(19, 30);
  ASSERT_TRUE(FramesUntil([] { return HttpMgr::m_self->PendingCount() == 0; }));
  ASSERT_TRUE(Tap(wnd->m_obj[8]));
  ASSERT_TRUE(Replied(2704));
  EXPECT_EQ(wnd->m_jdlsState, JdlsState::JDLS_WINTIMES) << Popup();
  EXPECT_EQ(QVPlayer::sharedInstance()->GetCrystal(), crystals - 50);
  ASSERT_TRUE(Tap(wnd->m_obj[1]));
  const std::vector<std::string> rewards = uikit::VisibleTexts(wnd->gameObject());
  EXPECT_EQ(std::count(rewards.begin(), rewards.end(), "Close"), 1) << testing::PrintToString(rewards);
  EXPECT_EQ(std::count(rewards.begin(), rewards.end(), "Close rewards"), 1) << testing::PrintToString(rewards);
}

// A run that is over pays, when claimed, the reward row its wins reached
// (seven wins reach the six-win row: the silver chest's drop) in the claim's
// reply; the window then offers a new run.
TEST_F(HousePlayersTest, AClaimedLeagueRunPaysTheRewardItsWinsReached) {
  dev.EditAccount(testkit::kLongTimeAccount, [](testkit::DevAccount& acc) {
    acc.pvp.league.state = 2;
    acc.pvp.league.wins = 7;
    acc.pvp.league.curfailtures = 3;
  });
  LogInAsLongTimePlayer();
  QVJdlsWindowRun* wnd = nullptr;
  ASSERT_NO_FATAL_FAILURE(OpenTheLeague(wnd));
  ASSERT_EQ(wnd->m_jdlsState, JdlsState::JDLS_REWARD);
  QVPlayer* me = QVPlayer::sharedInstance();
  QVItemDataMgr* bag = QVItemDataMgr::SharedInstance();
  const int32_t crystals = me->GetCrystal(), stones = bag->GetPbItemCount(40002), chests = bag->GetPbItemCount(14003);
  ASSERT_TRUE(Tap(wnd->m_obj[10]));
  ASSERT_TRUE(Replied(2703));
  EXPECT_EQ(me->GetCrystal(), crystals + 20);
  EXPECT_EQ(bag->GetPbItemCount(40002), stones + 3);
  EXPECT_EQ(bag->GetPbItemCount(14003), chests + 1);
  ASSERT_TRUE(FramesUntil([&] { return wnd->m_jdlsState == JdlsState::JDLS_BUY && HttpMgr::m_self->PendingCount() == 0; }));
  EXPECT_EQ(dev.Account(testkit::kLongTimeAccount)->pvp.leagueClaims, 1);
}

// A league match in which the switch offered after the opponent's faint is
// taken: Yes, a creature of the bench, Replace; that creature comes in.
TEST_F(HousePlayersTest, ALeagueMatchsOfferedSwitchBringsInTheChosenCreature) {
  QVJdlsWindowRun* wnd = nullptr;
  ASSERT_NO_FATAL_FAILURE(JoinTheLeagueAndMatch(wnd));
  acceptSwitch_ = true;
  ASSERT_TRUE(PlayOneToOneToTheEnd());
  ASSERT_TRUE(switchOffered_) << "no switch was offered";
  ASSERT_TRUE(chose_) << "the switch window offered no creature";
  EXPECT_TRUE(switched_) << "the chosen creature never came in";
}

// A ranked match in which the player's creature is burnt low and faints
// from the burn at the end of the first turn: he is asked for a
// replacement only, a creature standing comes in, and the match goes on to
// its result (the later faints by the foe's moves and of his last creature
// included). The replacement is picked by the player, who first taps a
// move button if one is offered meanwhile, or by the count-down run out.
class BurnFaintTest : public HousePlayersTest, public ::testing::WithParamInterface<bool> {};

TEST_P(BurnFaintTest, ACreatureThatFaintsFromABurnAtTheTurnsEndIsReplacedAndTheMatchEnds) {
  const bool countDownPicks = GetParam();
  ClockAt(13, 2);
  LogInAs("quenra", "not-a-real-pw-2");
  QVRealPvpWindow* wnd = QVRealPvpWindow::Create();
  ASSERT_TRUE(wnd && Replied(1911));
  // The first turn's end finds the creature burnt with 1 HP left.
  Messenger::AddListener<std::int32_t>(QVMacro::CST_BATTLE_TURN_END, &burnt_, [this](std::int32_t) {
    QVCharacterEntity* mine = QVBattleEntityManager::GetCurrPlayerEntity();
    if (burnt_ || !mine || mine->IsDead()) return;
    burnt_ = mine;
    mine->AddBufferDynamic(QVCharacterBuffer::Burn, -1, nullptr, 1.0f, 0, true, false, 0);
    mine->SetCurrHp(1, true, false);
  });
  speed_ = 1;  // as a player plays: the wave's end then takes its time
  tapMoveWhileDown_ = !countDownPicks;
  waitOutSwitch_ = countDownPicks;
  const auto [result, opponent] = MatchAlone(wnd, 1901);
  Messenger::RemoveListener<std::int32_t>(QVMacro::CST_BATTLE_TURN_END, &burnt_);
  ASSERT_TRUE(result) << "the match never reached its result";
  EXPECT_TRUE(burntFainted_) << "the burn never fainted the creature";
  EXPECT_TRUE(replaced_) << "no creature standing came in for the burnt one";
  if (countDownPicks) {
    EXPECT_TRUE(sawSwitchWindow_ && waitedOutSwitch_) << "the count-down never answered the switch";
  }
  EXPECT_TRUE(result->result == 1 || result->result == 2) << result->result;
  ExpectIdle(wnd);
}

INSTANTIATE_TEST_SUITE_P(ByWhoPicks, BurnFaintTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& p) {
                           return p.param ? "TheCountDown" : "ThePlayer";
                         });

// A friendly fight with a friend the server plays: the invitation from her
// friend row is taken on the server's clock, the room opens, and once the
// player is ready the battle against her own team is fought to its end.
TEST_F(HousePlayersTest, AFriendThePlayerInvitesTakesItAndTheFriendlyFightIsFoughtToItsEnd) {
  LogInAsLongTimePlayer();
  QVInteractionDataMgr::SharedInstance()->InitData(false, false);  // as the scene reply sets fights up
  ASSERT_NE(QVFriendListWindow::Create(), nullptr);
  ASSERT_TRUE(Replied(5201));
  engine::GameObject* row = nullptr;
  for (QVFriendItem* item : engine::FindObjectsOfType<QVFriendItem>())
    if (engine::GameObject* name = item->gameObject()->Find("Name"))
      if (name->GetComponent<uikit::UILabel>()->plainText() == "Ysolde") row = item->gameObject();
  ASSERT_NE(row, nullptr) << "no row of his friend";
  ASSERT_TRUE(Tap(row->Find("Default/FightBtn")));
  ASSERT_TRUE(Replied(5230));
  dev.AdvanceClock(testkit::kDevFriendAnswerMs);
  QVPrivatePvpWindow* room = nullptr;
  ASSERT_TRUE(engine::Engine::RunUntil([&] { return (room = engine::FindObjectOfType<QVPrivatePvpWindow>()) != nullptr; }, 30))
      << "she never takes the invitation; popup: " << Popup();
  EXPECT_EQ(room->m_opponentNameLabel ? room->m_opponentNameLabel->text() : "", "Ysolde");
  ASSERT_TRUE(Tap(room->m_prepareBtn));
  const std::optional<protocol::PVPBattleResult> result = PlayOneToOneToTheEnd();
  ASSERT_TRUE(result);
  EXPECT_TRUE(result->result == 1 || result->result == 2);
}

// A friend the server plays invites the player a while after his first look
// at his friends; he accepts from the friend-fight window, the room opens
// with the friend ready, and the battle is fought to its end.
TEST_F(HousePlayersTest, AFriendInvitesThePlayerAfterAWhileAndTheAcceptedFightIsFoughtToItsEnd) {
  LogInAsLongTimePlayer();
  QVInteractionDataMgr* fights = QVInteractionDataMgr::SharedInstance();
  fights->InitData(false, false);
  ASSERT_NE(QVFriendListWindow::Create(), nullptr);
  ASSERT_TRUE(Replied(5201));
  QVUIWindowMgr::CloseWindow(QVFriendListWindow::kWindowId);
  dev.AdvanceClock(testkit::kDevFriendInviteMs);
  ASSERT_TRUE(engine::Engine::RunUntil([&] { return fights->HaveNewInvite() > 0; }, 30)) << "nobody invites him";
  // A later look at his friends brings no second invitation.
  dev.AdvanceClock(testkit::kDevFriendInviteMs);
  ASSERT_NE(QVFriendListWindow::Create(), nullptr);
  ASSERT_TRUE(Replied(5201));
  QVUIWindowMgr::CloseWindow(QVFriendListWindow::kWindowId);
  EXPECT_EQ(fights->HaveNewInvite(), 1) << "he is invited once";

  QVFriendFightWindow* invitations = QVFriendFightWindow::Create();
  ASSERT_NE(invitations, nullptr);
  ASSERT_EQ(invitations->m_FriendFightItem.size(), 1u);
  engine::GameObject* row = invitations->m_FriendFightItem.begin()->second.Get();
  engine::Engine::RunFrame();
  ASSERT_TRUE(Tap(row->Find("BtnGroup/State_0/AcceptBtn")));
  QVPrivatePvpWindow* room = nullptr;
  ASSERT_TRUE(engine::Engine::RunUntil([&] { return (room = engine::FindObjectOfType<QVPrivatePvpWindow>()) != nullptr; }, 30))
      << "no room; popup: " << Popup();
  EXPECT_EQ(room->m_opponentNameLabel ? room->m_opponentNameLabel->text() : "", "Brannoch");
  EXPECT_EQ(room->m_opponentInfoLabel ? room->m_opponentInfoLabel->text() : "",
            fmt::format("{}|1245|31|7", uikit::EscapeMarkup(QVLoginWindow::serverName)))
      << "his season's standing";
  EXPECT_EQ(room->m_selfNameLabel ? room->m_selfNameLabel->text() : "", "Morwick") << "before any season line";
  ASSERT_TRUE(Tap(room->m_prepareBtn));
  const std::optional<protocol::PVPBattleResult> result = PlayOneToOneToTheEnd();
  ASSERT_TRUE(result);
  EXPECT_TRUE(result->result == 1 || result->result == 2);
}

}  // namespace
}  // namespace pvp_test
