// The dev server's guild task: the task info (9027) and hand-ins (9026),
// which take the creatures from the trainer and move the progress by one
// each, with a log line naming the member.
#include "testkit/dev_guild_tasks.h"

#include <algorithm>

#include "client/net/protocol_id.h"
#include "client/protocol/codec.h"
#include "testkit/dev_replies.h"
#include "testkit/dev_server.h"

namespace testkit {

namespace {

using QVNetworkProtocol::ProtocolId;
using QVNetworkProtocol::ToInt;

// The state is worked out from the counters on each call and not stored in the task, so it cannot
// disagree with them: with a target of 5, progress 4 gives state 0 and progress 5 gives 1.
protocol::GetAllianceTaskInfoSC InfoOf(const DevGuildTask& t) {
  protocol::GetAllianceTaskInfoSC info;
  info.id = t.id;
  info.type = 1;
  info.taskId = t.taskId;
  info.progress = t.progress;
  info.state = t.progress >= t.target ? 1 : 0;
  info.target = t.target;
  info.targetId = t.speciesId;
  info.typeId = 5;
  info.log = t.log;
  return info;
}

// Whether the creature is placed somewhere the server keeps: a team, the
// guard post or training.
bool Engaged(const DevGameState& game, int64_t id) {
  if (id == game.guardianId) return true;
  if (std::find(game.training.begin(), game.training.end(), id) != game.training.end()) return true;
  const std::string text = std::to_string(id);
  // A formation's info is read as a comma-separated list, and whole pieces are compared, so id 12
  // is not found in "112". For "7,12" the first pass cuts "7" and moves from to 2, and the second
  // finds no comma and compares the rest, "12".
  for (const protocol::Formation& f : game.formations) {
    // Absent info becomes an empty text, whose one empty piece cannot equal a number.
    const std::string info = f.info.value_or("");
    size_t from = 0;
    for (;;) {
      const size_t at = info.find(',', from);
      if (info.substr(from, at == std::string::npos ? std::string::npos : at - from) == text) return true;
      if (at == std::string::npos) break;
      from = at + 1;
    }
  }
  return false;
}

}  // namespace

void InstallDevGuildTasks(DevServer& server) {
  server.SetHandler(ToInt(ProtocolId::E_RECHARGE_GUILD_MSG_9027), [](DevServer& s, DevAccount& acc, const ReceivedRequest& req) {
    DevGuildWorld& w = s.GuildsLocked();
    if (!w.GuildOf(acc.playerId)) return Refuse(req, "You are in no guild.");
    return One(Frame(req.id, InfoOf(w.task)));
  });

  server.SetHandler(ToInt(ProtocolId::E_RECHARGE_GUILD_MSG_9026), [](DevServer& s, DevAccount& acc, const ReceivedRequest& req) {
    DevGuildWorld& w = s.GuildsLocked();
    DevGuildTask& t = w.task;
    DevGuildMember* me = w.MemberOf(acc.playerId);
    protocol::SubmitAllianceTaskCS ask;
    if (!me || !protocol::Decode(req.body, ask)) return Refuse(req, "bad request");
    // Kept before the checks below, so handIns also holds requests that are then refused; only
    // non-members and unreadable bodies leave no trace.
    t.handIns.push_back(ask);
    // The second test matters when there is no task: an ask with id 0 would otherwise match taskId
    // 0.
    if (ask.id != t.taskId || t.taskId == 0) return Refuse(req, "No such task.");
    if (ask.usingIds.empty()) return Refuse(req, "Nothing handed in.");
    if (t.progress >= t.target) return Refuse(req, "The task is complete.");
    std::vector<protocol::Card>& owned = acc.game.creatures;
    // Every id is checked before anything changes, so a refusal halfway through the list leaves
    // creatures, progress and contribution as they were.
    for (size_t i = 0; i < ask.usingIds.size(); ++i) {
      const int64_t id = ask.usingIds[i];
      // Searches only the ids ahead of this one. A repeated id would count twice in n although
      // just one creature can be erased for it.
      if (std::find(ask.usingIds.begin(), ask.usingIds.begin() + static_cast<long>(i), id) !=
          ask.usingIds.begin() + static_cast<long>(i))
        return Refuse(req, "A creature was named twice.");
      auto card = std::find_if(owned.begin(), owned.end(), [&](const protocol::Card& c) { return c.id == id; });
      if (card == owned.end() || card->cardId != t.speciesId) return Refuse(req, "That creature cannot be handed in.");
      if (card->locked || Engaged(acc.game, id)) return Refuse(req, "That creature is busy.");
    }
    const int32_t n = static_cast<int32_t>(ask.usingIds.size());
    owned.erase(std::remove_if(owned.begin(), owned.end(),
                               [&](const protocol::Card& c) {
                                 return std::find(ask.usingIds.begin(), ask.usingIds.end(), c.id) != ask.usingIds.end();
                               }),
                owned.end());
    // Progress stops at the target: from 4 of 5, three creatures bring it to 5. The contribution
    // below still counts all three, 30 at 10 each.
    t.progress = std::min(t.target, t.progress + n);
    me->contribution += n * t.contribution;
    // Appending at the end keeps the log oldest first.
    protocol::AllianceTaskLog& line = t.log.emplace_back();
    line.playerId = acc.playerId;
    line.content = me->name + " handed in " + std::to_string(n) + ". ";
    line.logTime = s.DateMsLocked() / 1000;
    protocol::SubmitAllianceTaskSC rsp;
    rsp.cardId = t.speciesId;
    return One(Frame(req.id, rsp));
  });
}

}  // namespace testkit
