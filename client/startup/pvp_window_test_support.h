/*
 * Builds a fixture on the whole-client test that holds one trainer's client and a server account
 * for his opponent. The hooks clear the match and team stores, add the opponent, raise the window
 * tree with fixed texts, and at the end close the match connection and release the clock. A test
 * calls LogIn first, which writes the trainer's state on the server before the client fetches it,
 * then fills the client's player record and team directly. The remaining helpers read or tap the
 * popup and query windows and count the requests sent.
 */
#pragma once
// The assembled client against the dev server on loopback with the sample
// tables, for the real-time match windows: a trainer who plays already logs
// in with two creatures in the real-time team, the window stack stands ready
// and frames run on the virtual clock. A second trainer ("orrin") can be
// queued for matching from the test.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "client/battle_run/battle_run.h"
#include "client/battle_ui/battle_ui_test_support.h"
#include "client/config/qv_config_load.h"
#include "client/app/qv_app_manager.h"
#include "client/core/qv_file_utils.h"
#include "client/core/qv_server_time.h"
#include "client/creatures/qv_teams_data.h"
#include "client/items/qv_item_data_mgr.h"
#include "client/net/http_mgr.h"
#include "client/net/qv_protocol.h"
#include "client/net/tcp_lc_mgr.h"
#include "client/player/qv_player.h"
#include "client/pvp/realtime/qv_real_pvp_data_mgr.h"
#include "client/startup/whole_client_test_support.h"
#include "client/ui/qv_popup_window.h"
#include "client/ui/qv_query_window.h"
#include "client/ui/qv_ui_system.h"
#include "client/ui/qv_ui_system_run.h"
#include "client/ui/qv_ui_window_mgr.h"
#include "client/ui/qv_overlay.h"
#include "platform/engine/application.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "platform/events/messenger.h"
#include "platform/uikit/localization.h"
#include "platform/uikit/touch.h"
#include "platform/uikit/uikit.h"
#include "testkit/dev_client_session.h"
#include "testkit/dev_server.h"

namespace pvp_test {

using QVNetworkProtocol::HttpMgr;
using QVNetworkProtocol::QVProtocol;

inline constexpr const char* kAccount = "quenra";
inline constexpr const char* kOther = "orrin";
inline constexpr int64_t kCardA = 91001;
inline constexpr int64_t kCardB = 91002;
// Differs from both of the trainer's card ids, so a card id alone tells which side a creature
// belongs to.
inline constexpr int64_t kOtherCard = 92001;

class PvpWindowTest : public startup_test::WholeClientTest {
 protected:
  // The base resets run first, then the two stores these windows read, so a season or team left by
  // an earlier test cannot show up in the next one.
  void ResetStores() override {
    WholeClientTest::ResetStores();
    QVRealPvpDataMgr::ResetForTests();
    QVTeamsData::ResetForTests();
  }
  void PrepareServer() override {
    ClockAt(20, 30);  // in the day's live and gym battle hours
    testkit::DevAccount other{kOther, "not-a-real-pw-3", 0, 0, 0, "Orrin [b]", 10, 0, {}};
    other.game.creatures = {battle_sim::TeamCard(kOtherCard, 1004, 20)};
    // Score 1300 and rank 4 put him above the trainer, whom LogIn gives 1200 and rank 9, so the
    // two sides' figures cannot be mistaken for each other.
    other.pvp.season.score = 1300;
    other.pvp.season.ranking = 4;
    other.pvp.modelName = "trainer_b";
    // The account is moved into the server, so later changes must go through the server and not
    // through this local.
    dev.AddAccount(std::move(other));
  }
  void PrepareScreen() override {
    Texts();
    battle_ui_test::PrepareScreen();
    engine::Resources::UnloadUnusedAssets();
    qvui::RegisterLayoutKinds();
    engine::GameObject* root = engine::GameObject::Create("UIWindowRoot");
    // The inner call makes Camera under the root and the outer one hangs ChildRoot below it.
    // NamedWindowsUnderTheStack looks up this very path, Camera/ChildRoot, so the names must stay
    // in step.
    engine::GameObject::Create("ChildRoot", engine::GameObject::Create("Camera", root));
    root->AddComponent<QVUIWindowMgr>();
    engine::GameObject::Create("TcpLcMgr")->AddComponent<QVNetworkProtocol::TcpLcMgr>();
  }
  void CloseArea() override {
    QVNetworkProtocol::TcpLcMgr::CloseNetwork();
    // Undoes the clock set in PrepareServer, which would otherwise carry over to whatever runs
    // next in the process.
    QVServerTime::SetDeviceClock(nullptr);
  }
  static void ClockAt(int hour, int minute) { testkit::DevClockStillAt(hour, minute); }

  static void Texts() {
    // Short texts of the test's own, so expected strings do not depend on the sample localization.
    // The bars in MY_SCORE_INFOS keep its four values apart: 1, 2, 3 and 4 would read "1|2|3|4".
    uikit::Localization::Dictionary d = {
        {"TIP", "Tip"}, {"CONFIRM", "OK"}, {"MATCH_TIME_COUNT", "{0}:{1}"},
        {"PLUNDER_NUM_NOT_ENOUGH", "No challenges left"}, {"MY_SCORE_INFOS", "{0}|{1}|{2}|{3}"},
        {"REAL_PVP_LEFT_TIME", "left {0}"}, {"PVP_RULE", "Win to climb; the season ends at midnight."}, {"PVP_TIME", "open {0}"}, {"MATCH_FAILED", "Matching failed"},
        {"REAL_PVP_NO_SEASON_INFO", "Season info not in yet"}, {"BATTLE_TIP_0016", "Season tip"},
        {"REAL_PVP_LOGIN_FAILED", "Battle login failed"}, {"SERVER_DISCONNECTED", "Disconnected"},
        {"COUNT_DOWN_TIME", "15"}, {"ARENA_NAME", "ring {0}"}, {"ARENA_NUMBER", "no. {0}"},
        {"RING_PREPARE", "preparing"}, {"RING_READY", "ready"}, {"PREPARING_PHASE", "prepare now"},
        {"PVP_WAIT", "waiting for a challenger"}, {"RING_WAIT", "waiting for the other"}, {"COOLING_TIME", "{0}:{1}"},
        {"REAL_PVP_PREPARE_CD", "{0}:{1}"}, {"REAL_PVP_NO_FORMATION", "Set a team first"},
        {"PLAYER_READY", "The other player is ready"}, {"RING_TIME_OVER", "The ring's time is over"},
        {"REAL_PVP_OP_TIME_OUT", "The room timed out"}, {"REAL_PVP_OP_QUIT", "The other player left"},
        {"BATTLE_RS_ARENA_TIP_2", "{0} to the next level"}};
    uikit::Localization::Set("test", d);
    uikit::Localization::set_language("test");
  }

  // The trainer's state on the server, the login, its player data (1005)
  // and its real-time team.
  void LogIn(const std::function<void(testkit::DevAccount&)>& edit = {}) {
    dev.EditAccount(kAccount, [&](testkit::DevAccount& acc) {
      // Replaces whatever creatures the account had, so the two ids named in the team below are
      // the ones he owns.
      acc.game.creatures = {battle_sim::TeamCard(kCardA, 1001, 30), battle_sim::TeamCard(kCardB, 1004, 25)};
      acc.pvp.season.score = 1200;
      acc.pvp.season.ranking = 9;
      acc.pvp.season.level = 2;
      acc.pvp.season.winTimes = 3;
      acc.pvp.season.remainingChallengeTimes = 5;
      acc.pvp.season.isSettlementTime = true;
      // Runs after the defaults, so a test overrides only the fields it cares about, and before
      // the login, so the client's first replies already carry the change.
      if (edit) edit(acc);
    });
    // A failed ASSERT leaves only this method, not the test that called it; a caller that must
    // stop then has to check HasFatalFailure itself.
    ASSERT_TRUE(testkit::DevClientLogIn(dev, kAccount, "not-a-real-pw-2"));
    HttpMgr::HttpCmdRequest(1005, 0);
    ASSERT_TRUE(Replied(1005));
    TakePlayerRecord(kAccount);
    QVTeamsData* teams = QVTeamsData::SharedInstance();
    // Six comma-separated places with 0 for an empty one: "91001,91002,0,0,0,0". The check below
    // expects 2 cards, so the zeros must not count as creatures.
    teams->ParseFormationInfo(teams->GetRealPvpTeamInfo(), std::to_string(kCardA) + "," + std::to_string(kCardB) + ",0,0,0,0");
    ASSERT_EQ(teams->GetRealPvpTeamCardList().size(), 2u);
  }

  // The account's player record, as the game login brings it.
  void TakePlayerRecord(const std::string& account) {
    // The account must already exist on the server, since the result is dereferenced unchecked.
    // This is a copy: a later server edit reaches the player record only if this method is called
    // again.
    const testkit::DevAccount me = *dev.Account(account);
    protocol::PlayerSC record;
    record.id = me.playerId;
    record.name = me.playerName;
    record.level = me.level;
    QVPlayer::sharedInstance()->SetPlayerData(record);
  }
  // Windows opened by name (the league's) go under the stack's root, as the
  // client's start-up puts them.
  static void NamedWindowsUnderTheStack() {
    // Needs the tree from PrepareScreen. LogIn does not call this, so a test that opens windows by
    // name must do so itself.
    engine::GameObject* child = engine::GameObject::FindInScene("UIWindowRoot")->Find("Camera/ChildRoot");
    QVUISystem::Instance()->Init(child);
    QVUISystemRun::Instance();
  }

  int Requests(int32_t id) const { return static_cast<int>(Sent(id)); }
  std::string Popup() { return battle_ui_test::PopupText(); }
  static std::string QueryText() {
    QVQueryWindow* q = QVQueryWindow::m_self;
    // A missing query, one without content and a hidden one all give an empty string, so a test
    // can compare the text without checking for the window first.
    return q && q->m_content && q->gameObject()->activeSelf() ? q->m_content->text() : std::string();
  }
  // The query's confirm button, once its opening has settled.
  bool ConfirmQuery() {
    QVQueryWindow* q = QVQueryWindow::m_self;
    // Runs frames until the query accepts clicks; no query, or one that never becomes clickable,
    // returns false without a tap.
    if (!q || !FramesUntil([q] { return q->canClick(); })) return false;
    engine::GameObject* one = q->m_oneBtnGo.Get();
    // A query has either a single button or a pair. If the single one is visible it is tapped,
    // otherwise the right one of the pair, which confirms.
    return Tap(one && one->activeInHierarchy() ? one : q->m_twoBtnRightGo.Get());
  }

  // As a member it is built before SetUp and destroyed after TearDown, so it spans the log of both
  // as well as the test body.
  engine::LogCapture quiet;
};

}  // namespace pvp_test
