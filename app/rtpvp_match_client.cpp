/*
 * Plays one ranked real-time match through the client's own windows and writes a short report of
 * it. Prepare logs in and loads the player, then RunMatchClient sets the team, opens the match
 * window and presses its start button. From there one wait loop drives the rest: message listeners
 * fill a Seen record, and the loop reads that record and the windows to decide when to speed up,
 * leave the result page and stop. The listeners have to be in place before the start button is
 * pressed, or a message could pass unrecorded.
 */
#include "app/rtpvp_match_client.h"

#include <fstream>
#include <map>
#include <iostream>
#include <optional>
#include <string>

#include "app/rtpvp_whole_client.h"
#include "app/screen/screen_reading.h"
#include "client/battle/state/qv_battle_data_mgr.h"
#include "client/battle/flow/qv_battle_entity_manager.h"
#include "client/battle_ui/qv_battle_result_panel.h"
#include "client/battle_ui/qv_battle_result_pvp_panels.h"
#include "client/battle_ui/qv_battle_screen.h"
#include "client/core/qv_macro.h"
#include "client/creatures/qv_teams_data.h"
#include "client/net/http_mgr.h"
#include "client/net/protocol_id.h"
#include "client/net/qv_protocol.h"
#include "client/net/tcp_lc_mgr.h"
#include "client/player/qv_player.h"
#include "client/protocol/codec.h"
#include "client/pvp/realtime/qv_real_pvp_data_mgr.h"
#include "client/pvp/realtime/qv_real_pvp_window.h"
#include "client/startup/qv_client_startup.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/events/messenger.h"
#include "platform/uikit/touch.h"
#include "testkit/dev_client_session.h"

namespace rtpvp {
namespace {

using QVNetworkProtocol::HttpMgr;
using QVNetworkProtocol::ProtocolId;
using QVNetworkProtocol::QVProtocol;
using QVNetworkProtocol::ToInt;

// Asks the game server for nothing every second so that its pushes (the
// match reply, the result) ride back.
class Poller : public engine::Component {
 public:
  ENGINE_CLONEABLE(Poller)
  void Beat() { HttpMgr::HttpCmdRequest(ToInt(ProtocolId::E_HEART_BEAT_1000), 0); }

 protected:
  void Awake() override {
    // Binds the name first, since the repeating call below finds the method by that string; the
    // two spellings must agree.
    BindMethod("Beat", &Poller::Beat);
    InvokeRepeating("Beat", 1.0f, 1.0f);
  }
};

// What the listeners have caught so far. An empty optional means the message has not come, which
// keeps a real value of 0 apart from nothing; the report prints the empty ones as "none".
struct Seen {
  std::optional<std::int64_t> seed;
  std::optional<std::int32_t> result;
  std::optional<std::int32_t> medalBefore;
  bool launched = false;
};

// The real-time result page's way back, once it shows.
engine::GameObject* RealPvpBackButton() {
  // Looked up afresh on each call, because the panel, its page and the button come and go with the
  // battle. Null means there is nothing to press now, which the wait loop also takes as the page
  // being closed.
  QVBattleResultPanel* panel = QVBattleScreen::ResultPanel();
  QVBattleResultRealPvpPanel* page = panel ? panel->m_realPvpPanel.Get() : nullptr;
  if (!page || !page->gameObject()->activeInHierarchy()) return nullptr;
  engine::GameObject* back = page->m_backBtn.Get();
  return back && back->activeInHierarchy() ? back : nullptr;
}

// Presses the object once nothing covers it; false when it never comes free.
bool Tap(engine::GameObject* go, double seconds) { return screen::TapFree(go, seconds); }

// Leaves a logged-in client with its player data loaded, or returns false at the first step that
// fails. The login comes first because the data request goes out on the session it opens.
bool Prepare(const std::string& login, const std::string& game, const std::string& account,
             const std::string& password) {
  if (!PrepareWholeClient()) return false;
  std::optional<protocol::PlayerSC> player;
  if (!testkit::DevClientLogIn(login, game, account, password, [&](const QVProtocol::RspMsgCntx& frame) {
        protocol::PlayerSC record;
        // A record that fails to decode is dropped and leaves player empty; the login itself can
        // still succeed, and SetPlayerData is then skipped.
        if (frame.code == 0 && ToInt(frame.msgType) == 1002 && QVProtocol::PBDeserialize(record, frame.cmd))
          player = record;
      }))
    return Fail("login refused for " + account);
  if (player) QVPlayer::sharedInstance()->SetPlayerData(*player);
  bool data = false;
  // Listens before the request is sent so that the reply cannot slip by. The address of data is
  // the listener's key, and the same address removes it below before the local goes out of scope.
  events::Messenger::AddListener<QVProtocol::RspMsgCntx>(QVMacro::CST_NETWORK_CMD, &data,
                                                         [&](const QVProtocol::RspMsgCntx& r) {
                                                           if (ToInt(r.msgType) == 1005) data = true;
                                                         });
  HttpMgr::HttpCmdRequest(1005, 0);
  // Waits for the reply and for an empty request queue, so that no request from loading is still
  // open when the match starts.
  const bool gotData = engine::Engine::RunUntil([&] { return data && HttpMgr::m_self->PendingCount() == 0; }, 30);
  events::Messenger::RemoveListener<QVProtocol::RspMsgCntx>(QVMacro::CST_NETWORK_CMD, &data);
  if (!gotData) return Fail("no player data");
  return true;
}

}  // namespace

// Returns 2 for missing options, 1 when a step fails or the wait runs out, and 0 when the awaited
// end came and the report file is good.
int RunMatchClient(int argc, char** argv) {
  std::string login, game, account, password, out, team;
  double seconds = 600;
  // Acts as a floor for the time scale during the battle: with 3, a scale of 1 becomes 3, while 0
  // (paused) and anything from 3 up stay as they are.
  float speed = 1;
  bool untilLaunch = false;
  // Reads options as name and value pairs and passes over unknown names. A last word without a
  // value is not read: with "--login U --game", argc is 4, so i = 1 is read and i = 3 ends the
  // loop.
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string key = argv[i];
    const std::string value = argv[i + 1];
    if (key == "--login") login = value;
    else if (key == "--game") game = value;
    else if (key == "--account") account = value;
    else if (key == "--password") password = value;
    else if (key == "--out") out = value;
    else if (key == "--team") team = value;
    else if (key == "--seconds") seconds = std::stod(value);
    else if (key == "--speed") speed = std::stof(value);
    else if (key == "--until") untilLaunch = value == "launch";
  }
  if (login.empty() || game.empty() || account.empty() || out.empty()) {
    std::cerr << "usage: rtpvp_client --login URL --game URL --account A --password P --team IDS --out FILE [--seconds S] [--speed X] [--until launch]\n";
    return 2;
  }
  engine::Engine::Reset();
  if (!Prepare(login, game, account, password)) return 1;

  Seen seen;
  events::Messenger::AddListener<QVProtocol::RspMsgCntx>(
      QVMacro::CST_NETWORK_CMD, &seen, [&](const QVProtocol::RspMsgCntx& r) {
        if (r.code != 0) return;
        if (ToInt(r.msgType) == ToInt(ProtocolId::E_REAL_PVP_MATCH_RESULT_1902)) {
          protocol::PVPMatchResultSC match;
          // The seed is stored after a successful decode, so a garbled message leaves it empty.
          if (protocol::Decode(r.cmd.value_or(std::string()), match)) seen.seed = match.randomSeed;
        }
        if (ToInt(r.msgType) == ToInt(ProtocolId::E_REAL_PVP_BATTLE_RESULT_1904)) {
          protocol::PVPBattleResult result;
          if (protocol::Decode(r.cmd.value_or(std::string()), result)) seen.result = result.result;
        }
      });
  // Counts channel messages by type, for the diagnostic line printed when the wait runs out.
  std::map<std::int32_t, int> channel;
  events::Messenger::AddListener<QVNetworkProtocol::MsgNode>(QVMacro::TCPLC_NETWORK_CMD, &channel,
                                                             [&](const QVNetworkProtocol::MsgNode& n) { ++channel[n.msgType]; });
  events::Messenger::AddListener<>(QVMacro::CST_BATTLE_OPEN_SCENE, &seen.launched, [&] {
    seen.launched = true;
    // Taken as the battle scene opens, before there is a result that could change the medals.
    seen.medalBefore = QVRealPvpDataMgr::SharedInstance()->m_medal;
  });

  // The real-time team as the formation screen would have set it.
  QVTeamsData* teams = QVTeamsData::SharedInstance();
  // Without --team the team already held is used; the check below covers both cases.
  if (!team.empty()) teams->ParseFormationInfo(teams->GetRealPvpTeamInfo(), team);
  // The comma drops Fail's own value, so the function returns 1 as its exit code.
  if (teams->GetRealPvpTeamCardList().empty()) return Fail("the real-time team is empty"), 1;

  QVRealPvpWindow* wnd = QVRealPvpWindow::Create();
  if (!wnd) return Fail("no match window"), 1;
  engine::GameObject* poller = engine::GameObject::Create("Poller");
  // The match moves on to a battle scene, and the poller must outlive the scene it was made in to
  // fetch the result.
  engine::DontDestroyOnLoad(poller);
  poller->AddComponent<Poller>();
  // The window may be destroyed during the wait, so later code asks this handle again and tests
  // for null instead of keeping wnd.
  engine::Handle<QVRealPvpWindow> window(wnd);
  if (!Tap(wnd->m_startMatchBtn, 30)) return Fail("the start button never took the press"), 1;

  // Matched, presented, fought; the result page's way out closes the battle.
  const bool ended = engine::Engine::RunUntil(
      [&] {
        // The battle plays faster than wall time, as --speed does.
        if (seen.launched && engine::Time::timeScale() > 0 && engine::Time::timeScale() < speed)
          engine::Time::set_timeScale(speed);
        // The result message and its page need not arrive together, so the press waits for both
        // and is repeated on later passes until the page is gone.
        if (seen.result)
          if (engine::GameObject* back = RealPvpBackButton()) uikit::TouchDriver::Press(back);
        QVRealPvpWindow* w = window.Get();
        // With --until launch the wait ends once the scene has opened and the battle's manager
        // exists, without a result.
        if (untilLaunch) return seen.launched && QVBattleEntityManager::GetInstance() != nullptr;
        // A result alone is not the end: the page must be closed and the match window back at
        // rest, with no opponent shown and its start button active again.
        return seen.result && w && !RealPvpBackButton() && !w->IsMatching() &&
               w->m_opponentSlotsList.empty() && w->m_startMatchBtn && w->m_startMatchBtn->activeSelf();
      },
      seconds);
  QVRealPvpWindow* w = window.Get();
  std::ofstream file(out, std::ios::trunc);
  // The report is written even when the wait ran out. For example, a battle that opened but never
  // finished gives "result none", "launched 1" and "idle 0"; --until launch also gives "idle 0".
  file << "seed " << (seen.seed ? std::to_string(*seen.seed) : "none") << "\n"
       << "medal_before " << (seen.medalBefore ? std::to_string(*seen.medalBefore) : "none") << "\n"
       << "result " << (seen.result ? std::to_string(*seen.result) : "none") << "\n"
       << "launched " << (seen.launched ? 1 : 0) << "\n"
       << "idle " << (ended && w && !untilLaunch ? 1 : 0) << "\n";
  if (!ended) {
    std::cerr << "rtpvp_client: the match did not end (launched " << seen.launched << ", turn "
              << QVBattleDataMgr::m_staTurnCount << "); channel messages:";
    for (const auto& [id, n] : channel) std::cerr << " " << id << "x" << n;
    const QVBattleEntityManager* m = QVBattleEntityManager::GetInstance();
    std::cerr << "; battle " << (m ? 1 : 0) << " active " << (m && m->gameObject()->activeInHierarchy())
              << " timeScale " << engine::Time::timeScale() << " tcp active " << (QVNetworkProtocol::TcpLcMgr::m_self && QVNetworkProtocol::TcpLcMgr::m_self->gameObject()->activeInHierarchy()) << " state " << static_cast<int>(QVNetworkProtocol::TcpLcMgr::m_tcpLcState.load());
    std::cerr << "\n";
  }
  // These listeners hold references to locals of this function, so they are removed before it
  // returns, each with the key it was added under.
  events::Messenger::RemoveListener<QVNetworkProtocol::MsgNode>(QVMacro::TCPLC_NETWORK_CMD, &channel);
  events::Messenger::RemoveListener<QVProtocol::RspMsgCntx>(QVMacro::CST_NETWORK_CMD, &seen);
  events::Messenger::RemoveListener<>(QVMacro::CST_BATTLE_OPEN_SCENE, &seen.launched);
  QVNetworkProtocol::TcpLcMgr::CloseNetwork();
  engine::Engine::Reset();
  QVClientStartup::Uninstall();
  return ended && file ? 0 : 1;
}

}  // namespace rtpvp
