#include "app/rtpvp_royal_client.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "app/battle_run/battle_run.h"
#include "app/battle_run/real_pvp_run.h"
#include "client/battle/qv_battle_data_mgr.h"
#include "client/battle/qv_game_utils.h"
#include "client/battle/qv_instance_item.h"
#include "client/core/qv_macro.h"
#include "client/net/net_frame.h"
#include "client/net/protocol_id.h"
#include "client/net/tcp_lc_mgr.h"
#include "client/player/qv_player.h"
#include "client/protocol/codec.h"
#include "client/pvp/realtime/royal/qv_royal_net_mgr.h"
#include "client/pvp/realtime/royal/qv_royal_pvp_entity_mgr.h"
#include "client/pvp/realtime/royal/qv_ui_royal_settlement.h"
#include "client/ui/qv_overlay.h"
#include "platform/engine/application.h"
#include "platform/engine/game_object.h"
#include "platform/engine/layout.h"
#include "platform/engine/log.h"
#include "platform/engine/scheduler.h"
#include "platform/events/messenger.h"

namespace rtpvp {
namespace {

using events::Messenger;

struct Options {
  protocol::PVPMatchResultSC match;
  std::int32_t playerId = 0;
  double maxSeconds = 600;
  float speed = 1;
  std::string out;
};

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
  if (!battle_sim::LoadSampleData(QV_SAMPLE_DATA_DIR)) return 1;
  std::ofstream file(options.out, std::ios::trunc);
  battle_sim::ResetForBattle();
  engine::Application::set_targetFrameRate(30);
  battle_sim::InstallRealTimeChannel();
  protocol::PlayerSC me;
  me.id = options.playerId;
  QVPlayer::sharedInstance()->SetPlayerData(me);

  bool settled = false;
  bool timeOutDue = false;
  engine::Handle<engine::GameObject> battleRoot;
  const int token = 0;
  auto roundStarted = [&] {
    file << "round " << QVGameUtils::F_GetRandomSeed() << " " << battle_sim::HashCreatures(EveryCreature()) << "\n";
    file.flush();
  };
  // The battle scene is the game's own layout, panels included; the
  // settlement showing is the end of this client's battle.
  qvui::RegisterLayoutKinds();
  QVRoyalPvpEntityMgr::RegisterKind();
  auto recordSettlement = [&] {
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
  Messenger::AddListener<bool>(QVMacro::RTP_SHOW_SELF_COUNT_DOWN, &token, [&](const bool& shown) {
    if (shown) timeOutDue = true;
  });
  Messenger::AddListener<protocol::PVPGetBattleSC>(
      QVMacro::E_REAL_PVP_TEAMS_INFO_10011, &token, [&](const protocol::PVPGetBattleSC& teams) {
        if (battleRoot) return;
        QVInstanceItemInfo info;
        info.m_type = QVInstanceType::E_PVP_ROYAL;
        info.m_isFullHpAndState = true;
        info.m_allPlayerList = QVInstanceItem::RoyalOrder(teams.teams, options.playerId);
        info.m_dmScores = teams.dmScores;
        QVBattleDataMgr* store = QVBattleDataMgr::SharedInstance();
        store->InitBattleDataListener();
        store->m_currInstanceInfo = std::move(info);
        engine::GameObject* root =
            engine::Layout::BuildFile(std::string(QV_UI_DATA_DIR) + "/Resources/Battle/RoyalPvpRoot.json");
        QVRoyalPvpEntityMgr* ctrl = root ? root->GetComponent<QVRoyalPvpEntityMgr>() : nullptr;
        if (!ctrl) {
          file << "no battle scene\n";
          return;
        }
        // The first phase starts with the ready reply, after creation.
        ctrl->v_roundStarted = roundStarted;
        battleRoot = root;
      });

  // The match reply arrives as the lobby would get it: a reply frame.
  QVRoyalNetMgr* lobby = engine::GameObject::Create("RoyalLobby")->AddComponent<QVRoyalNetMgr>();
  QVNetworkProtocol::MsgNode reply;
  reply.msgType = static_cast<std::int32_t>(QVNetworkProtocol::ProtocolId::E_REAL_PVP_MATCH_RESULT_1902);
  reply.msg = protocol::Encode(options.match);
  reply.msgLen = static_cast<std::int32_t>(reply.msg.size());
  lobby->Dispatch(reply);

  const bool done = engine::Engine::RunUntil(
      [&] {
        // The battle's own speed, run faster for the test.
        if (engine::Time::timeScale() == QVRoyalPvpEntityMgr::kTimeScale && options.speed != 1)
          engine::Time::set_timeScale(QVRoyalPvpEntityMgr::kTimeScale * options.speed);
        if (timeOutDue) {
          timeOutDue = false;
          Messenger::Broadcast<>(QVMacro::RTP_OP_TIME_OUT);
        }
        recordSettlement();
        return settled;
      },
      options.maxSeconds);
  if (!done) file << "unfinished\n";
  Messenger::RemoveListener<protocol::PVPOfflineSC>(QVMacro::E_REAL_PVP_OFFLINE_10022, &token);
  Messenger::RemoveListener<protocol::PVPRoundActionsSC>(QVMacro::E_REAL_PVP_ACTION_LIST_10014, &token);
  Messenger::RemoveListener<bool>(QVMacro::RTP_SHOW_SELF_COUNT_DOWN, &token);
  Messenger::RemoveListener<protocol::PVPGetBattleSC>(QVMacro::E_REAL_PVP_TEAMS_INFO_10011, &token);
  QVNetworkProtocol::TcpLcMgr::CloseNetwork();
  engine::Engine::RunFrame();
  return done && file ? 0 : 1;
}

}  // namespace rtpvp
