// The dev server's creature service: the formations and the day's counters
// of the login data, saving formations (1502), and taking a creature out of
// everything it stands in. A creature request is answered with its own frame
// plus, in the same answer, the changed formations (1501), the changed
// creatures (1401) and the backpack changes (7002) it caused.
#include <algorithm>
#include <sstream>

#include "client/net/protocol_id.h"
#include "client/protocol/codec.h"
#include "testkit/dev_server.h"

namespace testkit {

namespace {

using QVNetworkProtocol::ProtocolId;
using QVNetworkProtocol::ToInt;

constexpr int32_t kPveTeam = 1;

std::vector<std::string> Split(const std::string& info) {
  std::vector<std::string> out;
  std::stringstream in(info);
  std::string part;
  while (std::getline(in, part, ',')) out.push_back(part);
  return out;
}

std::string Join(const std::vector<std::string>& parts) {
  std::string out;
  for (size_t i = 0; i < parts.size(); ++i) out += (i ? "," : "") + parts[i];
  return out;
}

// A trainer without formations of its own: the first creature leads the PvE team.
void EnsureFormations(DevGameState& game) {
  auto pve = std::find_if(game.formations.begin(), game.formations.end(),
                          [](const protocol::Formation& f) { return f.type == kPveTeam; });
  // A team kept empty before the trainer had creatures (a new trainer's
  // login data comes before the starter) takes the first one too.
  const bool empty = pve == game.formations.end() || pve->info.value_or("").find_first_not_of("0,") == std::string::npos;
  if (!empty) return;
  std::vector<std::string> slots(6, "0");
  if (!game.creatures.empty()) slots[0] = std::to_string(game.creatures.front().id);
  if (pve == game.formations.end()) {
    protocol::Formation team;
    team.type = kPveTeam;
    team.info = Join(slots);
    game.formations.push_back(team);
  } else {
    pve->info = Join(slots);
  }
}

ScriptFrame FormationsFrame(const DevGameState& game) {
  protocol::GetFormationsSC msg;
  msg.formations = game.formations;
  msg.usePVEFormation = true;
  return ScriptFrame::Ok(ToInt(ProtocolId::E_GET_FORMATIONS_1501), protocol::Encode(msg));
}

ScriptFrame CountersFrame(const DevGameState& game) {
  protocol::CardDataSC msg;
  msg.resumeTimes = game.resumeTimes;
  msg.boughtGoldTimes = game.boughtGoldTimes;
  return ScriptFrame::Ok(ToInt(ProtocolId::E_CHARACTER_DATA_1400), protocol::Encode(msg));
}

ScriptFrame CreaturesFrame(const std::vector<protocol::Card>& cards) {
  protocol::GetCardsSC msg;
  msg.cards = cards;
  return ScriptFrame::Ok(ToInt(ProtocolId::E_GET_CHARACTER_LIST_1401), protocol::Encode(msg));
}

// Takes the serial id out of every formation; true when it stood in one.
bool TakeOutOfFormations(DevGameState& game, int64_t serialId) {
  const std::string id = std::to_string(serialId);
  bool changed = false;
  for (protocol::Formation& f : game.formations) {
    std::vector<std::string> slots = Split(f.info.value_or(""));
    for (std::string& s : slots) {
      if (s == id) {
        s = "0";
        changed = true;
      }
    }
    f.info = Join(slots);
  }
  return changed;
}

}  // namespace

void DevServer::InstallCreatureHandlers() {
  // The login data brings the formations and the day's counters too.
  Handler playerData = handlers_[ToInt(ProtocolId::E_READ_PLAYER_ALL_DATA_1005)];
  handlers_[ToInt(ProtocolId::E_READ_PLAYER_ALL_DATA_1005)] = [playerData](DevServer& server, DevAccount& acc,
                                                                           const ReceivedRequest& req) {
    ScriptReply reply = playerData ? playerData(server, acc, req) : ScriptReply::Frames({ScriptFrame::Ok(req.id)});
    EnsureFormations(acc.game);
    std::vector<ScriptFrame> extra = {FormationsFrame(acc.game), CountersFrame(acc.game)};
    auto own = std::find_if(reply.frames.begin(), reply.frames.end(),
                            [&](const ScriptFrame& f) { return f.id == req.id; });
    if (server.dataAfter_ || own == reply.frames.end())
      reply.frames.insert(reply.frames.end(), extra.begin(), extra.end());
    else
      reply.frames.insert(own, extra.begin(), extra.end());
    return reply;
  };

  // Saving formations: each sent team replaces the kept one of its type.
  handlers_[ToInt(ProtocolId::E_UPDATE_FORMATION_1502)] = [](DevServer& server, DevAccount& acc,
                                                              const ReceivedRequest& req) {
    protocol::UpdateFormationCS save;
    if (!protocol::Decode(req.body, save)) return ScriptReply::Frames({DevServer::Refusal(req.id, "bad request")});
    EnsureFormations(acc.game);
    for (const protocol::Formation& f : save.formations) {
      auto kept = std::find_if(acc.game.formations.begin(), acc.game.formations.end(),
                               [&](const protocol::Formation& k) { return k.type == f.type; });
      if (kept != acc.game.formations.end())
        *kept = f;
      else
        acc.game.formations.push_back(f);
    }
    return server.Reply(acc, ScriptFrame::Ok(req.id), {FormationsFrame(acc.game)});
  };

  handlers_[ToInt(ProtocolId::E_DOWN_FORMATION_1503)] = [](DevServer& server, DevAccount& acc,
                                                           const ReceivedRequest& req) {
    protocol::EasyShuttleOfExitFormationCS take;
    if (!protocol::Decode(req.body, take)) return ScriptReply::Frames({DevServer::Refusal(req.id, "bad request")});
    DevGameState& game = acc.game;
    auto card = std::find_if(game.creatures.begin(), game.creatures.end(),
                             [&](const protocol::Card& c) { return c.id == take.petId; });
    if (card == game.creatures.end())
      return ScriptReply::Frames({DevServer::Refusal(req.id, "You have no such creature.")});
    EnsureFormations(game);
    std::vector<ScriptFrame> data;
    if (TakeOutOfFormations(game, take.petId)) data.push_back(FormationsFrame(game));
    if (auto t = std::find(game.training.begin(), game.training.end(), take.petId); t != game.training.end()) {
      game.training.erase(t);
      data.push_back(CreaturesFrame({*card}));
    }
    if (game.guardianId == take.petId) game.guardianId = 0;
    return server.Reply(acc, ScriptFrame::Ok(req.id, protocol::Encode(protocol::EasyShuttleOfExitFormationSC())),
                        std::move(data));
  };

  // The team screens: a held item put on a creature (1411) and a creature's
  // nickname (1424), each answered with the changed creature (1401).
  auto ownCard = [](DevAccount& acc, int64_t id) -> protocol::Card* {
    auto it = std::find_if(acc.game.creatures.begin(), acc.game.creatures.end(),
                           [&](const protocol::Card& c) { return c.id == id; });
    return it == acc.game.creatures.end() ? nullptr : &*it;
  };
  handlers_[ToInt(ProtocolId::E_EQUIP_1411)] = [ownCard](DevServer& server, DevAccount& acc,
                                                         const ReceivedRequest& req) {
    protocol::PutOnEquipmentCS put;
    if (!protocol::Decode(req.body, put)) return ScriptReply::Frames({DevServer::Refusal(req.id, "bad request")});
    protocol::Card* card = ownCard(acc, put.cardId);
    if (!card) return ScriptReply::Frames({DevServer::Refusal(req.id, "You have no such creature.")});
    std::erase_if(card->equipments, [&](const protocol::Equipment& e) { return e.pos == put.pos; });
    protocol::Equipment& e = card->equipments.emplace_back();
    e.itemId = put.itemId;
    e.pos = put.pos;
    return server.Reply(acc, ScriptFrame::Ok(req.id), {CreaturesFrame({*card})});
  };
  handlers_[ToInt(ProtocolId::E_CHARACTER_RENAME_1424)] = [ownCard](DevServer& server, DevAccount& acc,
                                                                    const ReceivedRequest& req) {
    protocol::CardChangeNameCS rename;
    if (!protocol::Decode(req.body, rename)) return ScriptReply::Frames({DevServer::Refusal(req.id, "bad request")});
    protocol::Card* card = ownCard(acc, rename.cardId);
    if (!card) return ScriptReply::Frames({DevServer::Refusal(req.id, "You have no such creature.")});
    const std::string name = rename.newName.value_or("");
    if (name.empty() || name.size() > 24)
      return ScriptReply::Frames({DevServer::Refusal(req.id, "That name cannot be used.")});
    card->name = name;
    return server.Reply(acc, ScriptFrame::Ok(req.id, protocol::Encode(protocol::CardChangeNameSC())),
                        {CreaturesFrame({*card})});
  };
}

}  // namespace testkit
