// The dev server's champion road.
#include "testkit/dev_champion.h"

#include <algorithm>
#include <sstream>

#include "client/net/protocol_id.h"
#include "client/protocol/codec.h"
#include "testkit/dev_replies.h"
#include "testkit/dev_server.h"

namespace testkit {

namespace {

using QVNetworkProtocol::ProtocolId;
using QVNetworkProtocol::ToInt;

constexpr int32_t kRoadLength = 15;
constexpr const char* kRivals[] = {"Orrin Vale", "Pell Marsh", "Sera Quill", "Tomas Reed", "Ilka Fern"};

std::vector<protocol::ChampionTarget>& Targets(DevChampionState& s) {
  if (s.targets.empty())
    for (int32_t i = 0; i < kRoadLength; ++i)
      s.targets.push_back(DevChampionTarget(7100 + i, std::string(kRivals[i % 5]) + " " + std::to_string(i + 1), 10 + i, 1001));
  return s.targets;
}

protocol::GetChampionInfoSC Info(DevChampionState& s) {
  protocol::GetChampionInfoSC msg;
  msg.lastPassId = s.lastPassId;
  msg.leftRestTimes = s.usedResets;
  msg.rewardStatus = s.rewardStatus;
  msg.formation.emplace().info = s.formation;
  msg.alivePet = s.alivePet;
  msg.tartgets.emplace().targets = Targets(s);
  msg.blackmanShow = s.blackmanShow;
  const auto& all = Targets(s);
  msg.tartget.emplace(all[static_cast<size_t>(std::min<int32_t>(s.lastPassId, static_cast<int32_t>(all.size()) - 1))]);
  return msg;
}

ScriptReply State(DevChampionState& s, int32_t id) {
  return ScriptReply::Frames({Frame(id, Info(s))});
}

ScriptReply Enter(DevServer&, DevAccount& acc, const ReceivedRequest& req) {
  protocol::EnterChampionBattleCS enter;
  if (!protocol::Decode(req.body, enter)) return Bad(req.id);
  acc.champion.battlesOpened.push_back(enter.enterId);
  return ScriptReply::Frames({Frame(req.id, protocol::EnterChampionBattleSC{})});
}

// A win beats the next opponent; either way the creatures keep the HP they ended with.
ScriptReply End(DevServer&, DevAccount& acc, const ReceivedRequest& req) {
  protocol::EndChampionBattleCS end;
  if (!protocol::Decode(req.body, end)) return Bad(req.id);
  DevChampionState& s = acc.champion;
  s.results.push_back(end);
  for (const protocol::Card& after : end.myPetState)
    for (protocol::Card& card : s.alivePet)
      if (card.id == after.id) card.hp = after.hp;
  if (end.isWin) s.lastPassId = std::min<int32_t>(s.lastPassId + 1, static_cast<int32_t>(Targets(s).size()));
  return State(s, req.id);
}

ScriptReply Reset(DevServer&, DevAccount& acc, const ReceivedRequest& req) {
  DevChampionState& s = acc.champion;
  if (s.usedResets >= s.resetAllowance) return Refuse(req, "No resets left today.");
  ++s.usedResets;
  s.lastPassId = 0;
  std::fill(s.rewardStatus.begin(), s.rewardStatus.end(), 0);
  return State(s, req.id);
}

ScriptReply SaveTeam(DevServer&, DevAccount& acc, const ReceivedRequest& req) {
  protocol::UpdateMyChampionFormationCS save;
  if (!protocol::Decode(req.body, save) || !save.formation || !save.formation->info) return Bad(req.id);
  DevChampionState& s = acc.champion;
  std::stringstream entries(*save.formation->info);
  std::string entry;
  int places = 0;
  while (std::getline(entries, entry, ',')) {
    ++places;
    int64_t id = 0;
    try {
      id = std::stoll(entry);
    } catch (...) {
      return Bad(req.id);
    }
    if (id == 0) continue;
    if (std::none_of(s.alivePet.begin(), s.alivePet.end(), [id](const protocol::Card& c) { return c.id == id; }))
      return Refuse(req, "That creature is not on the road.");
  }
  if (places != 6) return Bad(req.id);
  s.formation = *save.formation->info;
  protocol::UpdateMyChampionFormationSC saved;
  saved.formation.emplace().info = s.formation;
  return ScriptReply::Frames({Frame(req.id, saved)});
}

ScriptReply HuntPreview(DevServer&, DevAccount& acc, const ReceivedRequest& req) {
  protocol::GetHuntSC msg;
  msg.types = acc.champion.huntKinds;
  if (msg.types.empty())
    for (int32_t kind = 1; kind <= 3; ++kind) {
      protocol::HuntType& t = msg.types.emplace_back();
      t.type = kind;
      t.typeItemId = 100900000 + kind;
      for (int32_t i = 0; i < 3; ++i) {
        protocol::HuntTarget& target = t.targets.emplace_back();
        target.petId = 1100 + kind * 3 + i;
        target.isHot = i == 0;
      }
    }
  return ScriptReply::Frames({Frame(req.id, msg)});
}

}  // namespace

protocol::ChampionTarget DevChampionTarget(int32_t playerId, const std::string& name, int32_t level, int32_t speciesId) {
  protocol::ChampionTarget t;
  t.playerId = playerId;
  t.name = name;
  t.level = level;
  t.modelUrl = "VX_Hero_Rival_01";
  protocol::Card card = DevStarterCard(speciesId);
  card.id = playerId;
  card.level = 1;
  card.hp = 5;
  t.defCards = {card};
  return t;
}

ScriptFrame ChampionBroadcast(bool blackmanShow) {
  protocol::ChampionBroadCastSC msg;
  msg.blackmanShow = blackmanShow;
  return Frame(ProtocolId::E_CHAMPION_ACTIVE_BLACKMAN_2508, msg);
}

void InstallDevChampion(DevServer& server) {
  server.SetHandler(ToInt(ProtocolId::E_CHAMPION_INFO_2501),
                    [](DevServer&, DevAccount& acc, const ReceivedRequest& req) { return State(acc.champion, req.id); });
  server.SetHandler(ToInt(ProtocolId::E_CHAMPION_BATTLE_START_2502), Enter);
  server.SetHandler(ToInt(ProtocolId::E_CHAMPION_BATTLE_END_2503), End);
  server.SetHandler(ToInt(ProtocolId::E_CHAMPION_RESET_2506), Reset);
  server.SetHandler(ToInt(ProtocolId::E_CHAMPION_RESET_FORMATION_2507), SaveTeam);
  server.SetHandler(ToInt(ProtocolId::E_HUNTDETECT_PREVIEW), HuntPreview);
}

}  // namespace testkit
