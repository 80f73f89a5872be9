/*
 * Plays one battle by running engine frames and watching what the client shows. Parse fills in the
 * match reply, PrepareWholeClient builds the client, and the reply then goes in through HttpMgr
 * like one from the network. The listeners and the round callback write to one output file, while
 * the condition given to RunUntil looks for the battle's entity manager, adjusts the time scale,
 * answers a pending time-out and checks for the settlement. The player data must be set before the
 * lobby opens, and the listeners added before the reply is raised.
 */
#include "app/rtpvp_royal_client.h"

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "client/battle_run/real_pvp_run.h"
#include "app/rtpvp_whole_client.h"
#include "client/battle/state/qv_battle_data_mgr.h"
#include "client/battle/state/qv_game_utils.h"
#include "client/core/qv_macro.h"
#include "client/net/http_mgr.h"
#include "client/net/protocol_id.h"
#include "client/net/qv_protocol.h"
#include "client/net/tcp_lc_mgr.h"
#include "client/player/qv_player.h"
#include "client/protocol/codec.h"
#include "client/pvp/realtime/royal/qv_royal_net_mgr.h"
#include "client/pvp/realtime/royal/qv_royal_pvp_entity_mgr.h"
#include "client/pvp/realtime/royal/qv_ui_royal_pvp_window.h"
#include "client/pvp/realtime/royal/qv_ui_royal_settlement.h"
#include "client/startup/qv_client_startup.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scheduler.h"
#include "platform/events/messenger.h"

namespace rtpvp {
namespace {

using events::Messenger;

// match is both the parsed options and the payload: Parse writes straight into it and
// RunRoyalClient encodes it as it stands. A speed of 1 leaves the time scale alone.
struct Options {
  protocol::PVPMatchResultSC match;
  std::int32_t playerId = 0;
  double maxSeconds = 600;
  float speed = 1;
  std::string out;
};

// Reads pairs of key and value; only --royal stands alone. An unknown key, or a last key without a
// value, fails. atoi gives 0 for text that is no number, so "--port abc" is refused by the final
// test along with a missing port. The host stays the local machine, as no option changes it.
bool Parse(int argc, char** argv, Options& o) {
  o.match.code = 0;
  o.match.host = "127.0.0.1";
  for (int i = 1; i < argc; ++i) {
    const std::string key = argv[i];
    if (key == "--royal") continue;
    if (i + 1 >= argc) return false;
    const char* value = argv[++i];
    if (key == "--port") o.match.port = std::atoi(value);
    else if (key == "--token") o.match.token = value;
    else if (key == "--seed") o.match.randomSeed = std::strtoll(value, nullptr, 10);
    else if (key == "--player-id") o.playerId = std::atoi(value);
    else if (key == "--seconds") o.maxSeconds = std::atof(value);
    else if (key == "--speed") o.speed = static_cast<float>(std::atof(value));
    else if (key == "--out") o.out = value;
    else {
      std::cerr << "unknown option " << key << "\n";
      return false;
    }
  }
  return !o.out.empty() && o.match.port > 0;
}

// Gathers the creatures afresh for each hash, side by side in the order of the player list. The
// vector only borrows the pointers, so use it at once and do not keep it across frames.
std::vector<QVCharacterEntity*> EveryCreature() {
  std::vector<QVCharacterEntity*> all;
  for (QVBattlePlayerEntity* side : QVBattleDataMgr::SharedInstance()->GetPlayerEntityList())
    for (QVCharacterEntity* c : QVRoyalNetMgr::GetPlayerAllEntity(side)) all.push_back(c);
  return all;
}

}  // namespace

int RunRoyalClient(int argc, char** argv) {
  Options options;
  if (!Parse(argc, argv, options)) {
    std::cerr << "usage: rtpvp_client --royal --port P --token T --seed S --player-id ID [--seconds S] [--speed X] "
                 "--out FILE\n";
    return 2;
  }
  // The reset has to precede PrepareWholeClient, which creates its objects in this engine; the
  // other way round they would be thrown away.
  engine::Engine::Reset();
  if (!PrepareWholeClient()) return 1;
  std::ofstream file(options.out, std::ios::trunc);
  // The player as the login would have left it: the lobby puts the team
  // with this id first.
  protocol::PlayerSC me;
  me.id = options.playerId;
  me.name = "Seat player " + std::to_string(options.playerId);
  QVPlayer::sharedInstance()->SetPlayerData(me);

  bool settled = false;
  bool timeOutDue = false;
  engine::Handle<QVRoyalPvpEntityMgr> controller;
  // Only the address of token matters: it marks the listeners below as this call's, and
  // RemoveListener must be given the same address to find them.
  const int token = 0;
  // Flushed at each round, so the rounds already played stay readable in the file if the process
  // is stopped midway.
  auto roundStarted = [&] {
    file << "round " << QVGameUtils::F_GetRandomSeed() << " " << battle_sim::HashCreatures(EveryCreature()) << "\n";
    file.flush();
  };
  // The settlement showing is the end of this client's battle.
  auto recordSettlement = [&] {
    // Called again and again from the wait below; settled makes the items go to the file once,
    // however long the settlement stays on screen.
    const QVUIRoyalSettlement* settlement = QVUIRoyalSettlement::Instance();
    if (settled || !settlement || !settlement->IsShown()) return;
    for (const protocol::PVPBattleResultItem& item : settlement->ShownItems())
      file << "settled " << item.index << " " << item.result << " " << item.gainScore << "\n";
    file.flush();
    settled = true;
  };
  Messenger::AddListener<protocol::PVPOfflineSC>(QVMacro::E_REAL_PVP_OFFLINE_10022, &token,
                                                 [&](const protocol::PVPOfflineSC& notice) {
                                                   for (std::int32_t seat : notice.battleIndexes)
                                                     file << "offline " << seat << "\n";
                                                 });
  Messenger::AddListener<protocol::PVPRoundActionsSC>(QVMacro::E_REAL_PVP_ACTION_LIST_10014, &token,
                                                       [&](const protocol::PVPRoundActionsSC& script) {
                                                         for (std::int32_t seat : script.indexes)
                                                           file << "left " << seat << "\n";
                                                       });
  // Only notes that a time-out is due. The wait below broadcasts it later, so the message that
  // shows the countdown is fully delivered before the operation is ended.
  Messenger::AddListener<bool>(QVMacro::RTP_SHOW_SELF_COUNT_DOWN, &token, [&](const bool& shown) {
    if (shown) timeOutDue = true;
  });
  Messenger::AddListener<>(QVMacro::CST_BATTLE_OPEN_SCENE, &token, [&] {
    file << "opened " << engine::Time::timeAsDouble() << "\n";
  });

  // The lobby as the activity entry opens it; its dispatcher gets the match
  // reply as the game server's reply frame, as a search would end.
  if (!QVUIRoyalPvpWindow::Create()) return Fail("the royal lobby did not open"), 1;
  // The comma drops the false that Fail returns and makes the exit code 1. The dispatcher is
  // checked here because the reply raised below is meant for it.
  if (!QVRoyalNetMgr::Instance()) return Fail("the royal lobby has no dispatcher"), 1;
  QVNetworkProtocol::QVProtocol::RspMsgCntx reply;
  reply.msgType = QVNetworkProtocol::ProtocolId::E_REAL_PVP_MATCH_RESULT_1902;
  // The same encoded form a server reply has, so the client decodes it on its usual path. cmdLen
  // is taken from the encoded bytes and must follow this line.
  reply.cmd = protocol::Encode(options.match);
  reply.cmdLen = static_cast<std::int32_t>(reply.cmd->size());
  QVNetworkProtocol::HttpMgr::RaiseReply(reply);

  const bool done = engine::Engine::RunUntil(
      [&] {
        // The lobby opens the battle after its presentation; the first phase
        // starts seconds after the scene, with the server's ready reply.
        if (!controller)
          if (QVRoyalPvpEntityMgr* found = engine::FindObjectOfType<QVRoyalPvpEntityMgr>()) {
            // The callback is attached once, when the manager is first found. From then on
            // controller is set, which skips the search and also tells the time scale code that
            // the battle exists.
            found->v_roundStarted = roundStarted;
            controller = engine::Handle<QVRoyalPvpEntityMgr>(found);
          }
        // The lobby's presentation and the battle's own speed, run faster
        // for the test.
        if (options.speed != 1) {
          // With a speed of 4, a scale of 1 becomes 4 before the battle; the next check sees 4 and
          // leaves it. Comparing with the plain value is what keeps the factor from being applied
          // again and again.
          if (!controller && engine::Time::timeScale() == 1) engine::Time::set_timeScale(options.speed);
          // Whenever the battle puts back its own scale, it is multiplied once more by the speed.
          if (engine::Time::timeScale() == QVRoyalPvpEntityMgr::kTimeScale)
            engine::Time::set_timeScale(QVRoyalPvpEntityMgr::kTimeScale * options.speed);
        }
        // Cleared before the broadcast, so a countdown shown in answer to it sets the flag anew
        // and is not lost.
        if (timeOutDue) {
          timeOutDue = false;
          Messenger::Broadcast<>(QVMacro::RTP_OP_TIME_OUT);
        }
        recordSettlement();
        return settled;
      },
      options.maxSeconds);
  // controller tells the two failures apart: it is empty when no battle's entity manager was ever
  // found.
  if (!done) file << (controller ? "unfinished\n" : "no battle scene\nunfinished\n");
  Messenger::RemoveListener<protocol::PVPOfflineSC>(QVMacro::E_REAL_PVP_OFFLINE_10022, &token);
  Messenger::RemoveListener<protocol::PVPRoundActionsSC>(QVMacro::E_REAL_PVP_ACTION_LIST_10014, &token);
  Messenger::RemoveListener<bool>(QVMacro::RTP_SHOW_SELF_COUNT_DOWN, &token);
  Messenger::RemoveListener<>(QVMacro::CST_BATTLE_OPEN_SCENE, &token);
  QVNetworkProtocol::TcpLcMgr::CloseNetwork();
  // The objects go first, while what PrepareWholeClient installed is still there; Uninstall comes
  // last.
  engine::Engine::Reset();
  QVClientStartup::Uninstall();
  // A file that could not be opened or written also gives 1, even when the battle was settled.
  return done && file ? 0 : 1;
}

}  // namespace rtpvp
