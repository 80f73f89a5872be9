// The dev server's activity requests: the Four Kings day (1241) with the
// kings' battles counted and paid as they start (1202) and rewarded when
// they are reported (1203), the zodiac info
// (1261: the trainer's signs; 1262 claims a cleared difficulty level's reward
// once, 1263 starts a sign over) and the activity switches after the login data (7140).
// The server counts and charges by the VIP tables; the client deducts nothing.
#include <algorithm>
#include <memory>
#include <optional>
#include <utility>

#include "client/protocol/codec.h"
#include "testkit/dev_levels.h"
#include "testkit/dev_pay.h"
#include "testkit/dev_replies.h"
#include "testkit/dev_server.h"

namespace testkit {

namespace {

constexpr int32_t E_READ_PLAYER_ALL_DATA_1005 = 1005;
constexpr int32_t E_START_BATTLE_1202 = 1202;
constexpr int32_t E_BATTLE_RESULT_1203 = 1203;
constexpr int32_t E_DRAGON_RAID_1241 = 1241;
constexpr int32_t E_ZODIAC_1261 = 1261;
constexpr int32_t E_ZODIAC_REWARD_1262 = 1262;
constexpr int32_t E_ZODIAC_RESET_1263 = 1263;
constexpr int32_t E_ACTIVITY_SWITCH_7140 = 7140;

// The battle rule of a king's NPC, from the server's PvE rules.
const DevPveRules::LevelRule* KingBattle(const DevServer& server, int32_t npcId) {
  const DevPveRules* rules = server.pveRules();
  if (!rules) return nullptr;
  auto it = rules->npcBattles.find(npcId);
  return it == rules->npcBattles.end() ? nullptr : &it->second;
}

// The kings' battles a day at a VIP level: its privilege row's, the last
// row of that privilege as the window takes it; none without a row.
int32_t KingBattlesADay(const QVVipLocalDataMgr& vip, int32_t vipLv) {
  const int32_t privilege = vip.VipPrivilegeId(vipLv);
  int32_t times = 0;
  for (const auto& row : vip.m_vipPrivilegeDataList)
    if (row.m_privilegeId == privilege) times = row.m_eliteFourRaidTimes;
  return times;
}

protocol::Sign* FindSign(DevAccount& acc, int32_t zodiacId) {
  for (protocol::Sign& s : acc.activities.signs)
    if (s.zodiacId == zodiacId) return &s;
  return nullptr;
}

}  // namespace

void DevServer::InstallActivityHandlers() {
  handlers_[E_DRAGON_RAID_1241] = [](DevServer&, DevAccount& acc, const ReceivedRequest& req) {
    protocol::GetDragonRaidInfoSC info;
    info.battleNum = acc.activities.raidBattles;
    info.battles = acc.activities.raids;
    info.openingIds = acc.activities.openKings;
    return ScriptReply::Frames({Frame(req.id, info)});
  };
  handlers_[E_ZODIAC_1261] = [](DevServer&, DevAccount& acc, const ReceivedRequest& req) {
    protocol::ZodiacInfoSC info;
    info.signs = acc.activities.signs;
    return ScriptReply::Frames({Frame(req.id, info)});
  };
  handlers_[E_ZODIAC_REWARD_1262] = [](DevServer&, DevAccount& acc, const ReceivedRequest& req) {
    protocol::ReceiveDiffLvRewardCS ask;
    if (!protocol::Decode(req.body, ask)) return Refuse(req.id, "bad request");
    protocol::Sign* sign = FindSign(acc, ask.zodiacId);
    if (!sign) return Refuse(req.id, "That sign is not open.");
    if (ask.diffLv < 1 || ask.diffLv > sign->difficultyLevel) return Refuse(req.id, "That level is not cleared yet.");
    auto& got = sign->receivedRewards;
    if (std::find(got.begin(), got.end(), ask.diffLv) != got.end())
      return Refuse(req.id, "That reward was claimed already.");
    got.push_back(ask.diffLv);
    return ScriptReply::Frames({ScriptFrame::Ok(req.id)});
  };
  handlers_[E_ZODIAC_RESET_1263] = [](DevServer&, DevAccount& acc, const ReceivedRequest& req) {
    protocol::ResetSignCS ask;
    if (!protocol::Decode(req.body, ask)) return Refuse(req.id, "bad request");
    protocol::Sign* sign = FindSign(acc, ask.zodiacId);
    if (!sign) return Refuse(req.id, "That sign is not open.");
    sign->curPos = 0;
    sign->finishedPercent = 0;
    sign->attackTimes.clear();
    ++sign->resetTimes;
    return ScriptReply::Frames({ScriptFrame::Ok(req.id)});
  };
  Handler login = handlers_[E_READ_PLAYER_ALL_DATA_1005];
  handlers_[E_READ_PLAYER_ALL_DATA_1005] = [login](DevServer& server, DevAccount& acc, const ReceivedRequest& req) {
    ScriptReply reply = login ? login(server, acc, req) : ScriptReply::Frames({ScriptFrame::Ok(req.id)});
    reply.frames.push_back(Frame(E_ACTIVITY_SWITCH_7140, acc.activities.switches));
    return reply;
  };
}

void DevServer::SetActivityRules(DevActivityRules given) {
  auto rules = std::make_shared<const DevActivityRules>(std::move(given));
  std::lock_guard lock(mutex_);
  Handler start = handlers_[E_START_BATTLE_1202];
  Handler result = handlers_[E_BATTLE_RESULT_1203];

  handlers_[E_START_BATTLE_1202] = [rules, start](DevServer& server, DevAccount& acc, const ReceivedRequest& req) {
    protocol::StartLevelCS ask;
    if (!protocol::Decode(req.body, ask)) return Refuse(req.id, "bad request");
    if (!rules->kingNpcs.count(ask.levelId))
      return start ? start(server, acc, req) : Refuse(req.id, "This level is locked.");
    // The day's allowance is the VIP level's, the n-th battle's price the
    // VIP price row n's, as the window reads them; a battle counts when it
    // starts, paid or free.
    DevActivityState& day = acc.activities;
    const QVVipLocalDataMgr& vip = server.economy().Vip();
    if (day.raidBattles >= KingBattlesADay(vip, acc.vipLv)) return Refuse(req.id, "No battles are left today.");
    std::vector<ScriptFrame> paid;
    if (const auto* row = vip.PriceRow(day.raidBattles + 1); row && row->m_eliteFourRaidPrice >= 1) {
      const int32_t currency = row->m_eliteFourRaidId != 0 ? row->m_eliteFourRaidId : kDevCrystal;
      std::optional<ScriptFrame> change = DevPay(acc.game, {{currency, row->m_eliteFourRaidPrice}});
      if (!change) return Refuse(req.id, DevShortOf(currency));
      paid.push_back(std::move(*change));
    }
    ++day.raidBattles;
    day.fightingKing = ask.levelId;
    acc.pve.team = DevTeamOf(ask.fights);
    // The king's NPC fights for its drop of the tables.
    protocol::StartLevelSC reply;
    if (const DevPveRules::LevelRule* npc = KingBattle(server, ask.levelId)) reply.reward = npc->drop;
    return server.Reply(acc, Frame(req.id, reply), std::move(paid));
  };

  handlers_[E_BATTLE_RESULT_1203] = [result](DevServer& server, DevAccount& acc, const ReceivedRequest& req) {
    if (acc.activities.fightingKing == 0)
      return result ? result(server, acc, req) : Refuse(req.id, "No battle is running.");
    protocol::PassLevelCS report;
    if (!protocol::Decode(req.body, report)) return Refuse(req.id, "bad request");
    const int32_t king = std::exchange(acc.activities.fightingKing, 0);
    protocol::PassLevelSC reply;
    reply.score = report.remainCardNum < 0 ? 0 : 3;
    const DevPveRules::LevelRule* npc = KingBattle(server, king);
    if (reply.score == 0 || !npc) return ScriptReply::Frames({Frame(req.id, reply)});
    // A win takes the drop and the king's team's experience; the battle
    // restores everything, so its report carries no creature states.
    reply.reward = npc->drop;
    std::vector<ScriptFrame> frames = {Frame(req.id, reply), BackpackChange(acc.game, reply.reward)};
    if (std::optional<ScriptFrame> grown = DevAwardBattleExp(server, acc, npc->foes, report, acc.pve.team))
      frames.push_back(std::move(*grown));
    return ScriptReply::Frames(std::move(frames));
  };
}

}  // namespace testkit
