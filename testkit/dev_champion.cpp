// The dev server's champion road.
#include "testkit/dev_champion.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <sstream>

#include "client/net/protocol_id.h"
#include "client/protocol/codec.h"
#include "testkit/dev_creature_stats.h"
#include "testkit/dev_growth_tables.h"
#include "testkit/dev_replies.h"
#include "testkit/dev_server.h"
#include "testkit/dev_tasks.h"
#include "platform/engine/log.h"

namespace testkit {

namespace {

using QVNetworkProtocol::ProtocolId;
using QVNetworkProtocol::ToInt;

constexpr int32_t kRoadLength = 15;
constexpr const char* kRivals[] = {"Orrin Vale", "Pell Marsh", "Sera Quill", "Tomas Reed", "Ilka Fern"};

// The road's own opponent of a place (from 0): a rival's creature.
using TargetMaker = std::function<protocol::ChampionTarget(int32_t place)>;

protocol::ChampionTarget PlainTarget(int32_t place) {
  return DevChampionTarget(7100 + place, std::string(kRivals[place % 5]) + " " + std::to_string(place + 1), 10 + place, 1001);
}

std::vector<protocol::ChampionTarget>& Targets(DevChampionState& s, const TargetMaker& make) {
  if (s.targets.empty())
    for (int32_t i = 0; i < kRoadLength; ++i) s.targets.push_back(make ? make(i) : PlainTarget(i));
  return s.targets;
}

// The road's opponents from the tables: the handbook's species in turn, one
// a rival, at levels that rise along the road, each with the latest four
// moves of its level, its full HP and the first ability of its pool.
TargetMaker TableTargets(DevCreatureTables tables, std::shared_ptr<const LocalDataProto::QVPropertyInfo> property) {
  if (!tables.species) return nullptr;
  return [tables, property](int32_t place) {
    const auto& t = *tables.species;
    std::vector<const LocalDataProto::QVLocalCharacterInfo*> roster;
    for (const auto& s : t.m_characterList)
      if (s.m_isInHandBook && s.m_isMega != 1) roster.push_back(&s);
    if (roster.empty()) return PlainTarget(place);
    const LocalDataProto::QVLocalCharacterInfo& species = *roster[static_cast<size_t>(place * 7 + 5) % roster.size()];
    const int32_t level = 10 + 2 * place;
    protocol::ChampionTarget target = DevChampionTarget(7100 + place, std::string(kRivals[place % 5]) + " " +
                                                       std::to_string(place + 1), level, species.m_id);
    protocol::Card& card = target.defCards.front();
    card.level = level;
    card.skills.clear();
    std::vector<const LocalDataProto::QVLocalCharacterGrowSkillInfo*> grow;
    for (const auto& row : t.m_characterGrowSkillList)
      if (row.m_growSkillId == species.m_growSkillReference) grow.push_back(&row);
    for (auto it = grow.rbegin(); it != grow.rend() && card.skills.size() < 4; ++it) {
      if ((*it)->m_demandLevel > level) continue;
      int32_t pp = 10;
      if (tables.skills)
        for (const auto& s : tables.skills->m_activeSkillList)
          if (s.m_id == (*it)->m_skillId) pp = s.m_ppVal;
      protocol::Skill& skill = card.skills.emplace_back();
      skill.skillId = (*it)->m_skillId;
      skill.pp = pp;
      skill.using_ = true;
    }
    DevCreatureTables withPool = tables;
    withPool.property = property;
    card.characteristicId = DevFirstCharacteristic(withPool, species.m_id);
    card.hp = DevFullHp(tables, card);
    return target;
  };
}

protocol::GetChampionInfoSC Info(DevChampionState& s, const TargetMaker& make) {
  protocol::GetChampionInfoSC msg;
  msg.lastPassId = s.lastPassId;
  msg.leftRestTimes = s.usedResets;
  msg.rewardStatus = s.rewardStatus;
  msg.formation.emplace().info = s.formation;
  msg.alivePet = s.alivePet;
  msg.tartgets.emplace().targets = Targets(s, make);
  msg.blackmanShow = s.blackmanShow;
  const auto& all = Targets(s, make);
  msg.tartget.emplace(all[static_cast<size_t>(std::min<int32_t>(s.lastPassId, static_cast<int32_t>(all.size()) - 1))]);
  return msg;
}

ScriptReply State(DevChampionState& s, int32_t id, const TargetMaker& make) {
  return ScriptReply::Frames({Frame(id, Info(s, make))});
}

ScriptReply Enter(DevServer&, DevAccount& acc, const ReceivedRequest& req) {
  protocol::EnterChampionBattleCS enter;
  if (!protocol::Decode(req.body, enter)) return Bad(req.id);
  acc.champion.battlesOpened.push_back(enter.enterId);
  // The battle's reward list goes with it, as a level start's does: empty,
  // for what a stage gives lies in its chest.
  return ScriptReply::Frames({Frame(ProtocolId::E_START_BATTLE_1202, protocol::StartLevelSC{}),
                              Frame(req.id, protocol::EnterChampionBattleSC{})});
}

// What each chest (from 0) holds, in chest table order.
using ChestRewards = std::vector<std::vector<protocol::ItemMsg>>;

// The chests' rewards from the tables: the drop list each chest row names
// (`m_champtionOrder`, from 1, is its chest id).
ChestRewards TableChestRewards(const LocalDataProto::QVPersonalityInfo* personality,
                               const LocalDataProto::QVLocalItemList* items) {
  ChestRewards out;
  if (!personality || !items) return out;
  for (const auto& row : personality->m_championChestList) {
    if (row.m_champtionOrder < 1 || row.m_champtionRewardId == 0) continue;
    const auto drop = std::find_if(items->m_dropList.begin(), items->m_dropList.end(),
                                   [&](const auto& d) { return d.m_dropId == row.m_champtionRewardId; });
    if (drop == items->m_dropList.end()) {
      engine::Debug::LogWarning("dev server: champion chest " + std::to_string(row.m_champtionOrder) +
                                " names drop " + std::to_string(row.m_champtionRewardId) + ", which is not there");
      continue;
    }
    if (out.size() < static_cast<size_t>(row.m_champtionOrder)) out.resize(static_cast<size_t>(row.m_champtionOrder));
    auto& reward = out[static_cast<size_t>(row.m_champtionOrder - 1)];
    reward.clear();
    for (const auto& e : drop->m_dropInfoList) reward.push_back(DevItem(e.m_itemId, std::max(1, e.m_amount)));
  }
  return out;
}

// A win beats the next opponent and counts for the road's tasks, in the
// reply; what the stage gives lies in its chest, opened apart. Either way
// the creatures keep the HP they ended with.
ScriptReply End(DevServer& server, DevAccount& acc, const ReceivedRequest& req, const TargetMaker& make) {
  protocol::EndChampionBattleCS end;
  if (!protocol::Decode(req.body, end)) return Bad(req.id);
  DevChampionState& s = acc.champion;
  s.results.push_back(end);
  for (const protocol::Card& after : end.myPetState)
    for (protocol::Card& card : s.alivePet)
      if (card.id == after.id) card.hp = after.hp;
  const int32_t road = static_cast<int32_t>(Targets(s, make).size());
  if (!end.isWin || s.lastPassId >= road) return State(s, req.id, make);
  s.lastPassId += 1;
  std::vector<ScriptFrame> data;
  if (std::optional<ScriptFrame> tasks = DevCountQuests(acc.tasks, acc.tasks.roadQuests)) data.push_back(std::move(*tasks));
  return server.Reply(acc, Frame(req.id, Info(s, make)), std::move(data));
}

ScriptReply Reset(DevAccount& acc, const ReceivedRequest& req, const TargetMaker& make) {
  DevChampionState& s = acc.champion;
  if (s.usedResets >= s.resetAllowance) return Refuse(req, "No resets left today.");
  ++s.usedResets;
  s.lastPassId = 0;
  std::fill(s.rewardStatus.begin(), s.rewardStatus.end(), 0);
  return State(s, req.id, make);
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
  // A stand-in rival's lead: level 1, 5 HP and none of the individual values
  // a trainer's own creatures have, so that a blow ends the battle.
  protocol::Card card = DevCreatureCard(speciesId, 1);
  DevBornCreature(DevCreatureTablesOf(DevServer::DefaultDataDir()), card);
  card.id = playerId;
  card.hp = 5;
  t.defCards = {card};
  return t;
}

ScriptFrame ChampionBroadcast(bool blackmanShow) {
  protocol::ChampionBroadCastSC msg;
  msg.blackmanShow = blackmanShow;
  return Frame(ProtocolId::E_CHAMPION_ACTIVE_BLACKMAN_2508, msg);
}

namespace {

// A road chest opens once and credits what it holds: the drop its chest
// row names, or without the tables the account's own list. The reply lists
// every chest's state (1 opened), the same the road's state reports.
ScriptReply OpenChest(DevServer& server, DevAccount& acc, const ReceivedRequest& req, const ChestRewards& rewards) {
  protocol::GetChampionChestsCS get;
  if (!protocol::Decode(req.body, get)) return Bad(req.id);
  const ChestRewards& held = rewards.empty() ? acc.world.roadChests : rewards;
  if (get.chestId < 1 || static_cast<size_t>(get.chestId) > held.size()) return Refuse(req.id, "There is no such chest.");
  std::vector<int32_t>& status = acc.champion.rewardStatus;
  if (status.size() < held.size()) status.resize(held.size(), 0);
  int32_t& opened = status[static_cast<size_t>(get.chestId) - 1];
  if (opened != 0) return Refuse(req.id, "That chest is open already.");
  opened = 1;
  protocol::GetChampionChestsSC reply;
  reply.reward = held[static_cast<size_t>(get.chestId) - 1];
  reply.rewardStatus = status;
  return server.Reply(acc, Frame(req.id, reply), {BackpackChange(acc.game, reply.reward)});
}

void InstallRoad(DevServer& server, TargetMaker make, ChestRewards rewards) {
  server.SetHandler(ToInt(ProtocolId::E_CHAMPION_REWARD_GET_2504), [rewards](DevServer& server, DevAccount& acc, const ReceivedRequest& req) {
    return OpenChest(server, acc, req, rewards);
  });
  server.SetHandler(ToInt(ProtocolId::E_CHAMPION_INFO_2501), [make](DevServer&, DevAccount& acc, const ReceivedRequest& req) {
    // A road not walked yet takes the trainer's creatures as they are; from
    // then on the road keeps their HP between its battles.
    if (acc.champion.alivePet.empty()) acc.champion.alivePet = acc.game.creatures;
    return State(acc.champion, req.id, make);
  });
  server.SetHandler(ToInt(ProtocolId::E_CHAMPION_BATTLE_START_2502), Enter);
  server.SetHandler(ToInt(ProtocolId::E_CHAMPION_BATTLE_END_2503),
                    [make](DevServer& server, DevAccount& acc, const ReceivedRequest& req) { return End(server, acc, req, make); });
  server.SetHandler(ToInt(ProtocolId::E_CHAMPION_RESET_2506),
                    [make](DevServer&, DevAccount& acc, const ReceivedRequest& req) { return Reset(acc, req, make); });
  server.SetHandler(ToInt(ProtocolId::E_CHAMPION_RESET_FORMATION_2507), SaveTeam);
  server.SetHandler(ToInt(ProtocolId::E_HUNTDETECT_PREVIEW), HuntPreview);
}

}  // namespace

void InstallDevChampion(DevServer& server) { InstallRoad(server, nullptr, {}); }

void UseDevChampionTables(DevServer& server, const DevCreatureTables& tables,
                          std::shared_ptr<const LocalDataProto::QVPropertyInfo> property,
                          const LocalDataProto::QVPersonalityInfo* personality) {
  InstallRoad(server, TableTargets(tables, std::move(property)), TableChestRewards(personality, tables.items.get()));
}

}  // namespace testkit
