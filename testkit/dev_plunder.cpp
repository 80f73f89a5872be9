#include "testkit/dev_plunder.h"

#include <algorithm>

#include "client/net/protocol_id.h"
#include "client/protocol/codec.h"
#include "testkit/dev_replies.h"
#include "testkit/dev_server.h"

namespace testkit {

namespace {

using QVNetworkProtocol::ProtocolId;
using QVNetworkProtocol::ToInt;

// Each win in a row adds to the gold and ore of the next, up to a cap (percent).
constexpr int32_t kStreakStep = 10, kStreakCap = 50;
// A lost plunder keeps the next one waiting (seconds).
constexpr int32_t kLossCoolDown = 300;

ScriptReply Start(DevServer&, DevAccount& acc, const ReceivedRequest& req) {
  protocol::StartPlunderCS ask;
  if (!protocol::Decode(req.body, ask)) return Refuse(req, "bad request");
  DevPlunderState& p = acc.plunder;
  if (!p.targets.count(ask.targetId)) return Refuse(req, "That trainer cannot be plundered.");
  // A start replaces a plunder whose result never came.
  if (p.triesLeft < 1) return Refuse(req, "No plunders left today.");
  --p.triesLeft;
  p.fighting = ask.targetId;
  return ScriptReply::Frames({Frame(req.id, protocol::StartPlunderSC{})});
}

ScriptReply End(DevServer& server, DevAccount& acc, const ReceivedRequest& req) {
  protocol::EndPlunderCS report;
  if (!protocol::Decode(req.body, report)) return Refuse(req, "bad request");
  DevPlunderState& p = acc.plunder;
  if (p.fighting == 0) return Refuse(req, "No plunder is running.");
  p.fighting = 0;
  protocol::EndPlunderSC rsp;
  std::vector<ScriptFrame> data;
  if (report.isWin) {
    const int32_t increase = std::min(p.winStreak * kStreakStep, kStreakCap);
    ++p.winStreak;
    protocol::ItemMsg gold = DevItem(kDevGold, p.goldPerWin * (100 + increase) / 100);
    acc.game.Apply(gold);
    rsp.reward = {gold};
    protocol::UpdataItemMsgSC change;
    change.itemList = rsp.reward;
    data.push_back(Frame(ProtocolId::E_UPDATE_BACKPACK_7002, change));
  } else {
    p.winStreak = 0;
    rsp.cdExt = kLossCoolDown;
  }
  rsp.winStreak = p.winStreak;
  rsp.goldIncPer = std::min(p.winStreak * kStreakStep, kStreakCap);
  rsp.mineIncPer = rsp.goldIncPer / 2;
  return server.Reply(acc, Frame(req.id, rsp), std::move(data));
}

// The body is a bare 0: the target is whoever plundered this trainer last.
// A fight back reports no result; it is used up by its start.
ScriptReply FightBack(DevServer&, DevAccount& acc, const ReceivedRequest& req) {
  DevPlunderState& p = acc.plunder;
  if (p.fightBackFrom == 0) return Refuse(req, "Nobody has plundered you.");
  p.fightBackFrom = 0;
  return ScriptReply::Frames({ScriptFrame::Ok(req.id)});
}

}  // namespace

void InstallDevPlunder(DevServer& server) {
  server.SetHandler(ToInt(ProtocolId::E_START_PLUNDER_MSG_1623), Start);
  server.SetHandler(ToInt(ProtocolId::E_END_PLUNDER_1624), End);
  server.SetHandler(ToInt(ProtocolId::E_PLUNDER_FIGHT_BACK_START_1632), FightBack);
}

}  // namespace testkit
