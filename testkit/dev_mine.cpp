// The dev server's crystal mines and animal trial: the mine list, mineral and
// gain item refreshes, exploitations started, stopped and collected, the loot
// targets, loots and their fight reports; the trial's state, runs, rewards
// and rank lists.
#include "testkit/dev_mine.h"

#include <algorithm>

#include "client/net/protocol_id.h"
#include "client/protocol/codec.h"
#include "testkit/dev_economy.h"
#include "testkit/dev_pay.h"
#include "testkit/dev_replies.h"
#include "testkit/dev_server.h"

namespace testkit {

namespace {

using QVNetworkProtocol::ProtocolId;
using QVNetworkProtocol::ToInt;

// Returns a pointer into s.mines, valid only while that list is not resized. An unknown id gives
// null, which the callers refuse along with a wrong state.
protocol::Mine* MineOf(DevMineState& s, int64_t id) {
  for (auto& m : s.mines)
    if (m.id == id) return &m;
  return nullptr;
}

protocol::GetMinesSC MineList(const DevAccount& acc) {
  protocol::GetMinesSC msg;
  msg.mine = acc.mine.mines;
  msg.pets = acc.game.creatures;
  msg.mo.emplace(acc.mine.operate);
  msg.usedCardPIds = acc.mine.inUse;
  return msg;
}

// Replaces the mine's offer with the next three pool entries. nextGainItem is shared by the
// account's mines and wraps by the modulo: with a pool of five, one call takes entries 0, 1, 2 and
// the next 3, 4, 0. A pool of fewer than three repeats items within one offer; an empty pool
// leaves the offer empty.
void OfferGainItems(DevMineState& s, protocol::Mine& m) {
  m.itemIdList.clear();
  if (s.gainItemPool.empty()) return;
  for (int i = 0; i < 3; ++i) m.itemIdList.push_back(s.gainItemPool[s.nextGainItem++ % s.gainItemPool.size()]);
}

ScriptReply RefreshMineral(DevServer& s, DevAccount& acc, const ReceivedRequest& req) {
  protocol::RefreshMineralCS ask;
  if (!protocol::Decode(req.body, ask)) return Refuse(req, "bad request");
  protocol::Mine* m = MineOf(acc.mine, ask.id);
  // State 0 is idle. A running (1) or finished (2) mine keeps its mineral, because Stop may look
  // the reward up by mineralId.
  if (!m || m->state != 0) return Refuse(req, "That mine cannot be refreshed now.");
  std::string refusal;
  // The charge goes by the refreshes used before this one, so the counter goes up only after it.
  // No frame back means a refused charge: refusal holds the reason and the mine is unchanged.
  std::optional<ScriptFrame> paid =
      s.economy().ChargeRepetition(acc, acc.mine.operate.mineralRefreshTimes, QVVipLocalDataMgr::E_MINE_REFRESH,
                                   QVVipLocalDataMgr::E_MINE_REFRESH, kDevCrystal, refusal);
  if (!paid) return Refuse(req, refusal);
  if (!acc.mine.mineralPool.empty())
    m->mineralId = acc.mine.mineralPool[acc.mine.nextMineral++ % acc.mine.mineralPool.size()];
  ++acc.mine.operate.mineralRefreshTimes;
  protocol::RefreshMineralSC msg;
  msg.mineOperate.emplace(acc.mine.operate);
  msg.mine.emplace(*m);
  return s.Reply(acc, Frame(req.id, msg), {std::move(*paid)});
}

ScriptReply Begin(DevServer& s, DevAccount& acc, const ReceivedRequest& req) {
  protocol::BeginMinerCS ask;
  if (!protocol::Decode(req.body, ask)) return Refuse(req, "bad request");
  protocol::Mine* m = MineOf(acc.mine, ask.id);
  if (!m || m->state != 0) return Refuse(req, "That mine is busy.");
  if (ask.mineCardsList.empty() || ask.mineCardsList.size() > 3) return Refuse(req, "Choose one to three defenders.");
  // The creatures are all checked and copied before anything is written, so a refusal halfway
  // through the list leaves the mine and inUse as they were.
  std::vector<protocol::Card> pets;
  for (int64_t id : ask.mineCardsList) {
    auto card = std::find_if(acc.game.creatures.begin(), acc.game.creatures.end(),
                             [&](const protocol::Card& c) { return c.id == id; });
    if (card == acc.game.creatures.end() ||
        std::find(acc.mine.inUse.begin(), acc.mine.inUse.end(), id) != acc.mine.inUse.end())
      return Refuse(req, "That creature cannot defend.");
    pets.push_back(*card);
  }
  m->state = 1;
  // startTime holds the seconds left, not a moment: it begins at the full duration, 14400 by
  // default, and AdvanceMines counts it down to 0.
  m->startTime = acc.mine.exploitSeconds;
  m->itemId = ask.itemId;
  m->pets = pets;
  m->itemMsg.clear();
  for (int64_t id : ask.mineCardsList) acc.mine.inUse.push_back(id);
  protocol::BeginMinerSC msg;
  msg.mine.emplace(*m);
  msg.usedCardPIds = acc.mine.inUse;
  return Answer(s, acc, req, msg);
}

// One message serves two steps. With isGetAward false it works out the reward, stores it in the
// mine's itemMsg and shows it, and the mine goes on. With isGetAward true it gives what itemMsg
// holds, frees the defenders and makes the mine idle. What is collected is therefore what the
// latest first-step request stored.
ScriptReply Stop(DevServer& s, DevAccount& acc, const ReceivedRequest& req) {
  protocol::StopMinerCS ask;
  if (!protocol::Decode(req.body, ask)) return Refuse(req, "bad request");
  protocol::Mine* m = MineOf(acc.mine, ask.id);
  if (!m || m->state == 0) return Refuse(req, "That mine is not being exploited.");
  protocol::StopMinerSC msg;
  msg.isGetAward = ask.isGetAward;
  if (!ask.isGetAward) {
    // The reward so far: all of it once finished, the first item while running.
    m->itemMsg = acc.mine.reward;
    // The account's own reward comes first; the mineral's entry counts only when that is empty.
    // With neither, the list stays empty.
    if (m->itemMsg.empty())
      if (auto it = acc.mine.mineralRewards.find(m->mineralId); it != acc.mine.mineralRewards.end()) m->itemMsg = it->second;
    // A reward of three items is cut to one in state 1 and stays three in state 2.
    if (m->state == 1 && m->itemMsg.size() > 1) m->itemMsg.resize(1);
    msg.mine.emplace(*m);
    return Answer(s, acc, req, msg);
  }
  // Runs before m->pets is cleared, since those copies tell which creatures this mine holds. An id
  // left in inUse would make Begin go on refusing that creature.
  for (const auto& p : m->pets) {
    msg.mineCardsList.push_back(p.id);
    if (auto it = std::find(acc.mine.inUse.begin(), acc.mine.inUse.end(), p.id); it != acc.mine.inUse.end())
      acc.mine.inUse.erase(it);
  }
  // The collected reward reaches the bag with the reply (the reply's own
  // list only shows it).
  std::vector<ScriptFrame> data;
  if (!m->itemMsg.empty()) data.push_back(BackpackChange(acc.game, m->itemMsg));
  m->state = 0;
  m->startTime = 0;
  m->pets.clear();
  m->itemId = 0;
  m->itemMsg.clear();
  // The idle mine gets a new offer without using up one of its itemRefreshTimes. msg.mine is
  // filled afterwards, so the client sees the mine already reset.
  OfferGainItems(acc.mine, *m);
  msg.mine.emplace(*m);
  return s.Reply(acc, Frame(req.id, msg), std::move(data));
}

ScriptReply LootList(DevServer& s, DevAccount& acc, const ReceivedRequest& req) {
  protocol::MineLuckPlayerSC msg;
  msg.mineOperate.emplace(acc.mine.operate);
  return Answer(s, acc, req, msg);
}

// Only checks that a loot may start: one must be left and the target not yet looted. Nothing is
// spent here; LootResult takes the loot when the fight is reported.
ScriptReply Loot(DevServer& s, DevAccount& acc, const ReceivedRequest& req) {
  protocol::BobMineCS ask;
  if (!protocol::Decode(req.body, ask)) return Refuse(req, "bad request");
  if (acc.mine.operate.mineSnatchTimes < 1) return Refuse(req, "No loot left today.");
  const auto& targets = acc.mine.operate.mineLuckPlayer;
  auto t = std::find_if(targets.begin(), targets.end(),
                        [&](const protocol::MineLuckPlayer& p) { return p.mineId == ask.id; });
  if (t == targets.end() || t->isSantch == 1) return Refuse(req, "That mine cannot be looted.");
  protocol::BobMineSC msg;
  msg.mineOperate.emplace(acc.mine.operate);
  return Answer(s, acc, req, msg);
}

ScriptReply LootResult(DevServer& s, DevAccount& acc, const ReceivedRequest& req) {
  protocol::endMineChallengeCS report;
  if (!protocol::Decode(req.body, report)) return Refuse(req, "bad request");
  // lootFights and lootWins grow together, so one index in both belongs to one report.
  acc.mine.lootFights.push_back(report.id);
  acc.mine.lootWins.push_back(report.isWin);
  // Won or lost, a report uses up one loot and marks the target; the guard keeps the count from
  // going below zero.
  if (acc.mine.operate.mineSnatchTimes > 0) --acc.mine.operate.mineSnatchTimes;
  for (auto& p : acc.mine.operate.mineLuckPlayer)
    if (p.id == report.id) p.isSantch = 1;
  protocol::BobMineSC msg;
  msg.mineOperate.emplace(acc.mine.operate);
  return Answer(s, acc, req, msg);
}

ScriptReply RefreshGainItems(DevServer& s, DevAccount& acc, const ReceivedRequest& req) {
  protocol::refreshMineItemCS ask;
  if (!protocol::Decode(req.body, ask)) return Refuse(req, "bad request");
  protocol::Mine* m = MineOf(acc.mine, ask.id);
  if (!m || m->state != 0) return Refuse(req, "That mine cannot be refreshed now.");
  if (m->itemRefreshTimes < 1) return Refuse(req, "No refresh left.");
  // The refreshes a mine has left count down from the VIP level's allowance,
  // as the client prices the next one.
  const DevEconomy& e = s.economy();
  const int32_t kind = QVVipLocalDataMgr::E_MINEITEM_REFRESH;
  // Turns refreshes left into refreshes used: with an allowance of 5 and 3 left, 2 are used. A
  // mine with more left than the allowance counts as 0 used.
  const int32_t used = std::max(0, e.Allowance(acc.vipLv, kind) - m->itemRefreshTimes);
  std::string refusal;
  std::optional<ScriptFrame> paid = e.ChargeRepetition(acc, used, kind, kind, kDevCrystal, refusal);
  if (!paid) return Refuse(req, refusal);
  --m->itemRefreshTimes;
  OfferGainItems(acc.mine, *m);
  protocol::refreshMineItemSC msg;
  msg.id = m->id;
  msg.itemRefreshTimes = m->itemRefreshTimes;
  msg.itemId = m->itemIdList;
  return s.Reply(acc, Frame(req.id, msg), {std::move(*paid)});
}

// ---- the trial ----

protocol::DogzTrialInfoSC TrialInfo(const DevTrialState& t) {
  protocol::DogzTrialInfoSC msg;
  msg.isCan = t.isCan;
  msg.floor = t.floor;
  msg.isGet = t.isGet;
  msg.itemId = t.isGet ? t.rewardItemId : 0;
  if (t.isGet) msg.items = t.rewardItems;
  return msg;
}

ScriptReply TrialStart(DevServer& s, DevAccount& acc, const ReceivedRequest& req) {
  protocol::DogzTrialStartBattleCS ask;
  if (!protocol::Decode(req.body, ask)) return Refuse(req, "bad request");
  // The item and the team are both checked before DevPay, so a start refused for either costs
  // nothing.
  if (acc.game.Count(ask.itemId) < 1) return Refuse(req, "You have no such trial item.");
  if (ask.petIs.empty()) return Refuse(req, "The trial team is empty.");
  // The trial item used leaves the bag in the same reply.
  std::optional<ScriptFrame> used = DevPay(acc.game, {{ask.itemId, 1}});
  if (!used) return Refuse(req, "You have no such trial item.");
  acc.trial.starts.push_back(ask);
  protocol::DogzTrialStartBattleSC msg;
  msg.floor = acc.trial.floor;
  // operator[] adds an empty entry for a floor with no enemies listed, so such a floor is answered
  // with an empty list.
  msg.enemy = acc.trial.floorEnemies[acc.trial.floor];
  return s.Reply(acc, Frame(req.id, msg), {std::move(*used)});
}

ScriptReply TrialEnd(DevServer& s, DevAccount& acc, const ReceivedRequest& req) {
  protocol::DogzTrialEndBattleCS report;
  if (!protocol::Decode(req.body, report)) return Refuse(req, "bad request");
  // A lost run changes nothing. A win only sets isCan; the floor moves in TrialAward when the
  // reward is taken.
  if (report.isWin) acc.trial.isCan = true;
  return Answer(s, acc, req, protocol::GetChampionInfoSC());
}

// Leads a won run to its reward. Type 0 turns the waiting run (isCan) into an offer (isGet); type
// 1 takes the items and moves up a floor; other types close the offer with no items and the floor
// unchanged. From floor 1, a win, type 0 and then type 1 end on floor 2 with both flags false.
ScriptReply TrialAward(DevServer& s, DevAccount& acc, const ReceivedRequest& req) {
  protocol::DogzTrialAwardCS ask;
  if (!protocol::Decode(req.body, ask)) return Refuse(req, "bad request");
  DevTrialState& t = acc.trial;
  // Recorded before the checks, so refused requests are in the list too.
  t.awardTypes.push_back(ask.type);
  if (ask.type == 0) {
    if (!t.isCan) return Refuse(req, "No finished run waits.");
    t.isCan = false;
    t.isGet = true;
  }
  std::vector<ScriptFrame> data;
  if (ask.type != 0) {
    if (!t.isGet) return Refuse(req, "No reward is on offer.");
    // A taken reward reaches the bag with the reply.
    if (ask.type == 1 && !t.rewardItems.empty()) data.push_back(BackpackChange(acc.game, t.rewardItems));
    t.isGet = false;
    if (ask.type == 1) ++t.floor;
  }
  return s.Reply(acc, Frame(req.id, TrialInfo(t)), std::move(data));
}

ScriptReply TrialRank(DevServer& s, DevAccount& acc, const ReceivedRequest& req) {
  protocol::RankInfoCS ask;
  if (!protocol::Decode(req.body, ask)) return Refuse(req, "bad request");
  protocol::RankInfoSC msg;
  for (const auto& list : acc.trial.ranks)
    if (list.type == ask.type) msg.typeItems.emplace(list);
  // A type without a list is answered with an empty one that carries the type asked for.
  if (!msg.typeItems) msg.typeItems.emplace().type = ask.type;
  return Answer(s, acc, req, msg);
}

}  // namespace

void InstallDevMine(DevServer& server) {
  server.SetHandler(ToInt(ProtocolId::E_CRYSTAL_MSG_9601), [](DevServer& s, DevAccount& acc, const ReceivedRequest& req) {
    return Answer(s, acc, req, MineList(acc));
  });
  server.SetHandler(ToInt(ProtocolId::E_CRYSTAL_MSG_9602), RefreshMineral);
  server.SetHandler(ToInt(ProtocolId::E_CRYSTAL_MSG_9604), Begin);
  server.SetHandler(ToInt(ProtocolId::E_CRYSTAL_MSG_9605), Stop);
  server.SetHandler(ToInt(ProtocolId::E_CRYSTAL_MSG_9606), LootList);
  server.SetHandler(ToInt(ProtocolId::E_CRYSTAL_MSG_9608), Loot);
  server.SetHandler(ToInt(ProtocolId::E_CRYSTAL_MSG_9610), LootResult);
  server.SetHandler(ToInt(ProtocolId::E_CRYSTAL_MSG_9611), RefreshGainItems);
  server.SetHandler(ToInt(ProtocolId::E_DEVICE_ANIMAT_22008), [](DevServer& s, DevAccount& acc, const ReceivedRequest& req) {
    return Answer(s, acc, req, TrialInfo(acc.trial));
  });
  server.SetHandler(ToInt(ProtocolId::E_DEVICE_ANIMAT_22009), TrialRank);
  server.SetHandler(ToInt(ProtocolId::E_DEVICE_ANIMAT_22010), TrialStart);
  server.SetHandler(ToInt(ProtocolId::E_MYTHICAL_ANIMAL_BATTLE_RESULT_22011), TrialEnd);
  server.SetHandler(ToInt(ProtocolId::E_DEVICE_ANIMAT_22012), TrialAward);
}

void UseDevMineTables(DevServer& server, std::shared_ptr<const LocalDataProto::QVPersonalityInfo> personality,
                      std::shared_ptr<const LocalDataProto::QVLocalItemList> items) {
  if (!personality || !items) return;
  std::map<int32_t, std::vector<protocol::ItemMsg>> rewards;
  // The first row of a mineral decides; later rows with the same mineralId are passed over.
  for (const auto& row : personality->m_mineralList)
    if (!rewards.count(row.mineralId)) rewards.emplace(row.mineralId, DevDropItems(items.get(), row.exploitReward));
  const int id = ToInt(ProtocolId::E_CRYSTAL_MSG_9605);
  // Wraps the handler InstallDevMine sets for this id, so that must have run first: inner is
  // fetched now and called later with no check that there is one.
  DevServer::Handler inner = server.HandlerOf(id);
  server.SetHandler(id, [inner, rewards](DevServer& s, DevAccount& acc, const ReceivedRequest& req) {
    // Filled in at a stop request and only while the account has none, so mineral rewards put
    // there beforehand stay.
    if (acc.mine.mineralRewards.empty()) acc.mine.mineralRewards = rewards;
    return inner(s, acc, req);
  });
}

void AdvanceMines(DevServer& server, const std::string& account, int64_t seconds) {
  server.EditAccount(account, [&](DevAccount& acc) {
    for (auto& m : acc.mine.mines) {
      // Idle and finished mines are left alone. With 14400 seconds left, a step of 3600 leaves
      // 10800; a further step of 10800 or more stops at 0 and finishes the mine, which Stop then
      // pays in full.
      if (m.state != 1) continue;
      m.startTime = std::max<int64_t>(0, m.startTime - seconds);
      if (m.startTime == 0) m.state = 2;
    }
  });
}

}  // namespace testkit
