// The dev server's PvE requests: the chapter list with the login data, level
// starts and battle reports, challenge purchases, star chests, sweeps and
// stamina. Every change is kept in the account's state; the chapter list
// (1201), the backpack change (7002) and stamina (9101) follow the reply's
// own frame, as the real server's pushes do.
#include <algorithm>
#include <memory>
#include <optional>

#include "client/config/player_counter_lookup.h"
#include "client/protocol/codec.h"
#include "testkit/dev_pay.h"
#include "testkit/dev_replies.h"
#include "testkit/dev_server.h"
#include "testkit/dev_tasks.h"

namespace testkit {

namespace {

constexpr int32_t E_READ_PLAYER_ALL_DATA_1005 = 1005;
constexpr int32_t E_GET_CHAPTERS_1201 = 1201;
constexpr int32_t E_START_BATTLE_1202 = 1202;
constexpr int32_t E_BATTLE_RESULT_1203 = 1203;
constexpr int32_t E_BUY_NPC_TIMES_1204 = 1204;
constexpr int32_t E_RECEIVE_CHAPTER_REWARD_1211 = 1211;
constexpr int32_t E_GET_SWEEP_MSG_1212 = 1212;
constexpr int32_t E_START_SWEEP_MSG_1213 = 1213;
constexpr int32_t E_UPDATE_BACKPACK_7002 = 7002;
constexpr int32_t E_GET_AP_DATA_9101 = 9101;

protocol::Level* FindLevel(DevPveState& pve, int32_t id) {
  auto it = std::find_if(pve.levels.begin(), pve.levels.end(), [&](const protocol::Level& l) { return l.id == id; });
  return it == pve.levels.end() ? nullptr : &*it;
}

protocol::Chapter* FindChapter(DevPveState& pve, int32_t id) {
  auto it = std::find_if(pve.chapters.begin(), pve.chapters.end(), [&](const protocol::Chapter& c) { return c.id == id; });
  return it == pve.chapters.end() ? nullptr : &*it;
}

void Unlock(DevPveState& pve, int32_t chapterId, int32_t levelId) {
  if (!FindChapter(pve, chapterId)) {
    protocol::Chapter c;
    c.id = chapterId;
    pve.chapters.push_back(c);
  }
  if (levelId != 0 && !FindLevel(pve, levelId)) {
    protocol::Level l;
    l.id = levelId;
    pve.levels.push_back(l);
  }
}

// The level after this one: the next of its chapter, else the next chapter's first.
void UnlockNext(const DevPveRules& rules, DevPveState& pve, int32_t levelId) {
  auto rule = rules.levels.find(levelId);
  if (rule == rules.levels.end()) return;
  const std::vector<int32_t>& order = rules.chapterLevels.at(rule->second.chapterId);
  auto at = std::find(order.begin(), order.end(), levelId);
  if (at != order.end() && at + 1 != order.end()) return Unlock(pve, rule->second.chapterId, *(at + 1));
  auto chapter = std::find(rules.chapterOrder.begin(), rules.chapterOrder.end(), rule->second.chapterId);
  if (chapter == rules.chapterOrder.end() || chapter + 1 == rules.chapterOrder.end()) return;
  auto next = rules.chapterLevels.find(*(chapter + 1));
  Unlock(pve, *(chapter + 1), next == rules.chapterLevels.end() || next->second.empty() ? 0 : next->second.front());
}

// A beaten field trainer stays beaten: the chapter list holds him as a
// passed level (ahead of the chapters' own, which the newest level is read
// from), so that after a new login he no longer blocks the way.
void MarkTrainerBeaten(DevPveState& pve, int32_t npcId, int32_t star) {
  protocol::Level* level = FindLevel(pve, npcId);
  if (!level) {
    level = &*pve.levels.emplace(pve.levels.begin());
    level->id = npcId;
  }
  level->passed = true;
  level->star = std::max(level->star, star);
  level->attackTimes += 1;
}

int32_t ChapterStars(const DevPveRules& rules, DevPveState& pve, int32_t chapterId) {
  int32_t sum = 0;
  auto it = rules.chapterLevels.find(chapterId);
  if (it == rules.chapterLevels.end()) return 0;
  for (int32_t id : it->second)
    if (const protocol::Level* l = FindLevel(pve, id)) sum += l->star;
  return sum;
}

ScriptFrame Chapters(const DevPveState& pve) {
  protocol::GetChaptersSC msg;
  msg.chapters = pve.chapters;
  msg.levels = pve.levels;
  return Frame(E_GET_CHAPTERS_1201, msg);
}

ScriptFrame Stamina(const DevPveState& pve) { return DevStaminaFrame(pve); }

ScriptFrame SweepInfo(const DevPveState& pve) {
  protocol::WipeInfoSC msg;
  msg.wipeTimes = pve.wipeTimes;
  return Frame(E_GET_SWEEP_MSG_1212, msg);
}

// Applies the items to the backpack; their change list.
ScriptFrame Grant(DevGameState& game, const std::vector<protocol::ItemMsg>& items) {
  for (const protocol::ItemMsg& item : items) game.Apply(item);
  protocol::UpdataItemMsgSC msg;
  msg.itemList = items;
  return Frame(E_UPDATE_BACKPACK_7002, msg);
}

// The reply's own frame, then what changed.
// A trainer of the map beaten: the running tasks whose quest asks for a
// battle against it count the win.
std::optional<ScriptFrame> CountTrainerWin(DevTaskState& tasks, const LocalDataProto::QVLocalQuestCntx* quests,
                                           int32_t npcId) {
  if (!quests) return std::nullopt;
  std::vector<int32_t> battles;
  for (const auto& q : quests->m_taskList)
    if (q.conditionArgs == npcId && (q.conditionType == "QuestType_01" || q.conditionType == "QuestType_26"))
      battles.push_back(q.questId);
  return DevCountQuests(tasks, battles);
}

ScriptReply Changed(const DevAccount& acc, ScriptFrame own, std::vector<ScriptFrame> after) {
  ScriptReply reply;
  reply.frames.push_back(std::move(own));
  for (ScriptFrame& f : after) reply.frames.push_back(std::move(f));
  if (acc.pve.pushChapters) reply.frames.push_back(Chapters(acc.pve));
  return reply;
}

}  // namespace

ScriptFrame DevStaminaFrame(const DevPveState& pve) {
  protocol::GetActionPowerSC msg;
  msg.power = pve.ap;
  msg.countTime = pve.apCountTime;
  msg.intervalTime = pve.apRecoverSeconds;
  msg.maxPower = pve.maxAp;
  return Frame(E_GET_AP_DATA_9101, msg);
}

DevPveRules DevPveRules::FromTables(const LocalDataProto::QVLocalSceneInfo& scene,
                                    const LocalDataProto::QVLocalItemList& items,
                                    const LocalDataProto::QVLocalCharacterList* species) {
  DevPveRules rules;
  if (species)
    for (const auto& appear : scene.m_AppearPetList)
      for (const auto& enemy : species->m_enemyList)
        if (enemy.m_id == appear.m_id) {
          rules.wild[{appear.m_areaId, appear.m_appearType}].push_back(
              {enemy.m_id, enemy.m_petId, std::max(1, enemy.m_lv), std::max(1, static_cast<int32_t>(appear.m_appearWeight))});
          break;
        }
  auto dropOf = [&](int32_t dropId) {
    std::vector<protocol::ItemMsg> out;
    for (const auto& drop : items.m_dropList)
      if (drop.m_dropId == dropId) {
        for (const auto& e : drop.m_dropInfoList) out.push_back(DevItem(e.m_itemId, std::max(1, e.m_amount)));
        break;
      }
    return out;
  };
  for (const auto& npc : scene.m_NpcList)
    if (npc.m_type == 2 && !npc.m_petList.empty())
      rules.npcBattles[npc.m_id] = {0, -1, 0, dropOf(npc.m_dropListId), npc.m_petList};
  for (const auto& area : scene.m_VXAreaInfoList)
    if (area.m_AtlasRewardId > 0) rules.atlasRewards[area.m_id] = dropOf(area.m_AtlasRewardId);
  const int32_t world = scene.m_VXWorldInfoList.empty() ? 0 : scene.m_VXWorldInfoList.front().m_id;
  std::vector<const LocalDataProto::QVLocalVXAreaInfo*> areas;
  for (const auto& area : scene.m_VXAreaInfoList)
    if (area.m_worldId == world && area.m_uiOrder != 0) areas.push_back(&area);
  std::stable_sort(areas.begin(), areas.end(), [](auto* a, auto* b) { return a->m_uiOrder < b->m_uiOrder; });
  for (const auto* area : areas) {
    std::vector<int32_t> ids;
    for (const auto& npc : scene.m_NpcList)
      if (npc.m_areaId == area->m_id && npc.m_type == 2 && npc.m_movieTouchNpc <= 0) ids.push_back(npc.m_id);
    std::sort(ids.begin(), ids.end());
    if (ids.empty()) continue;
    rules.chapterOrder.push_back(area->m_id);
    rules.chapterLevels[area->m_id] = ids;
    for (const auto& npc : scene.m_NpcList)
      if (std::find(ids.begin(), ids.end(), npc.m_id) != ids.end())
        rules.levels[npc.m_id] = {area->m_id, npc.m_ChallengeTimesPerDay, npc.m_apCost, dropOf(npc.m_dropListId),
                                  npc.m_petList};
    for (const auto& reward : scene.m_areaRewardList)
      if (reward.m_areaRewardId == area->m_AreaRewardId)
        for (const auto& chest : reward.m_resetItemList)
          rules.chests[area->m_id].push_back({chest.m_needStars, dropOf(chest.m_rewardDropId)});
  }
  for (const auto& [id, level] : rules.levels) rules.npcBattles.erase(id);
  return rules;
}

DevPveState DevPveRules::StartState() const {
  DevPveState state;
  if (chapterOrder.empty()) return state;
  const int32_t first = chapterOrder.front();
  Unlock(state, first, chapterLevels.at(first).front());
  return state;
}

void DevServer::SetPveRules(DevPveRules given) {
  std::lock_guard lock(mutex_);
  // Rules made without the species table keep the field's creatures the
  // server read with its tables.
  if (given.wild.empty() && pveRules_) given.wild = pveRules_->wild;
  auto rules = std::make_shared<const DevPveRules>(std::move(given));
  pveRules_ = rules;
  if (!basePlayerData_) basePlayerData_ = handlers_[E_READ_PLAYER_ALL_DATA_1005];
  Handler base = basePlayerData_;
  // Battles that are no chapter level (the field's, the first battle) keep
  // the report answer they had before the PvE rules.
  if (!basePassLevel_) basePassLevel_ = handlers_[E_BATTLE_RESULT_1203];
  Handler otherBattles = basePassLevel_;

  handlers_[E_READ_PLAYER_ALL_DATA_1005] = [base, rules](DevServer& server, DevAccount& acc, const ReceivedRequest& req) {
    ScriptReply reply = base ? base(server, acc, req) : ScriptReply::Frames({ScriptFrame::Ok(req.id)});
    if (acc.pve.chapters.empty() && acc.pve.levels.empty()) {
      DevPveState start = rules->StartState();
      acc.pve.chapters = start.chapters;
      acc.pve.levels = start.levels;
    }
    std::vector<ScriptFrame> extra;
    extra.push_back(Stamina(acc.pve));
    extra.push_back(Chapters(acc.pve));
    // Beside the other login data: before the reply's own frame, or after
    // it when the data frames are asked to come after.
    auto own = std::find_if(reply.frames.begin(), reply.frames.end(), [&](const ScriptFrame& f) { return f.id == req.id; });
    if (server.dataAfter_ && own != reply.frames.end()) ++own;
    reply.frames.insert(own, extra.begin(), extra.end());
    return reply;
  };

  handlers_[E_START_BATTLE_1202] = [rules](DevServer&, DevAccount& acc, const ReceivedRequest& req) {
    protocol::StartLevelCS start;
    if (!protocol::Decode(req.body, start)) return Refuse(req.id, "bad request");
    acc.pve.team = DevTeamOf(start.fights);
    auto rule = rules->levels.find(start.levelId);
    if (rule == rules->levels.end()) {
      // No chapter level: an NPC met in the field, whose battle nothing
      // locks; a trainer of the tables fights for its drop.
      protocol::StartLevelSC reply;
      if (auto npc = rules->npcBattles.find(start.levelId); npc != rules->npcBattles.end()) {
        acc.pve.fightingNpc = start.levelId;
        reply.reward = npc->second.drop;
      }
      return ScriptReply::Frames({Frame(req.id, reply)});
    }
    const protocol::Level* level = FindLevel(acc.pve, start.levelId);
    if (!level) return Refuse(req.id, "This level is locked.");
    if (rule->second.limit > 0 && level->attackTimes >= rule->second.limit * (1 + level->boughtTimes))
      return Refuse(req.id, "No challenges left today.");
    if (acc.pve.ap < rule->second.apCost) return Refuse(req.id, "Not enough stamina.");
    acc.pve.ap -= rule->second.apCost;
    acc.pve.fighting = start.levelId;
    protocol::StartLevelSC reply;
    reply.reward = rule->second.drop;
    return ScriptReply::Frames({Frame(req.id, reply), Stamina(acc.pve)});
  };

  handlers_[E_BATTLE_RESULT_1203] = [rules, otherBattles](DevServer& server, DevAccount& acc, const ReceivedRequest& req) {
    if (acc.pve.fighting == 0 && acc.pve.fightingNpc != 0) {
      // A field trainer's battle: a win takes its drop and its team's experience.
      protocol::PassLevelCS report;
      if (!protocol::Decode(req.body, report)) return Refuse(req.id, "bad request");
      acc.pve.reports.push_back(req.body);
      const auto npc = rules->npcBattles.find(std::exchange(acc.pve.fightingNpc, 0));
      protocol::PassLevelSC reply;
      reply.score = report.remainCardNum < 0 ? 0 : std::max(1, 3 - report.remainCardNum);
      if (reply.score == 0 || npc == rules->npcBattles.end()) return ScriptReply::Frames({Frame(req.id, reply)});
      reply.reward = npc->second.drop;
      MarkTrainerBeaten(acc.pve, npc->first, reply.score);
      std::vector<ScriptFrame> after = {Grant(acc.game, reply.reward)};
      if (std::optional<ScriptFrame> grown = DevAwardBattleExp(server, acc, npc->second.foes, report, acc.pve.team))
        after.push_back(std::move(*grown));
      // The win counts for the tasks that ask to beat this trainer.
      if (std::optional<ScriptFrame> tasks = CountTrainerWin(acc.tasks, server.questTable(), npc->first))
        after.push_back(std::move(*tasks));
      return Changed(acc, Frame(req.id, reply), std::move(after));
    }
    if (acc.pve.fighting == 0 && otherBattles) return otherBattles(server, acc, req);
    protocol::PassLevelCS report;
    if (!protocol::Decode(req.body, report)) return Refuse(req.id, "bad request");
    acc.pve.reports.push_back(req.body);
    protocol::PassLevelSC reply;
    // Stars: none for a lost battle, else three less one per creature lost.
    reply.score = report.remainCardNum < 0 ? 0 : std::max(1, 3 - report.remainCardNum);
    const int32_t levelId = std::exchange(acc.pve.fighting, 0);
    protocol::Level* level = FindLevel(acc.pve, levelId);
    auto rule = rules->levels.find(levelId);
    if (!level || rule == rules->levels.end() || reply.score == 0)
      return ScriptReply::Frames({Frame(req.id, reply)});
    const bool firstWin = !level->passed;
    level->star = std::max(level->star, reply.score);
    level->passed = true;
    level->attackTimes += 1;
    UnlockNext(*rules, acc.pve, levelId);
    reply.reward = rule->second.drop;
    std::vector<ScriptFrame> after = {Grant(acc.game, reply.reward)};
    if (std::optional<ScriptFrame> grown = DevAwardBattleExp(server, acc, rule->second.foes, report, acc.pve.team))
      after.push_back(std::move(*grown));
    // A stage's first win counts for the tasks that ask for stages of its
    // chapter; winning a stage again is no new stage.
    if (firstWin)
      if (std::optional<ScriptFrame> tasks = DevCountQuestKind(acc.tasks, server.questTable(), "QuestType_11", rule->second.chapterId))
        after.push_back(std::move(*tasks));
    return Changed(acc, Frame(req.id, reply), std::move(after));
  };

  // The day's n-th purchase of a level's challenges: within the VIP level's
  // allowance, at the VIP price row n's crystals, as the prepare window offers it.
  handlers_[E_BUY_NPC_TIMES_1204] = [](DevServer& server, DevAccount& acc, const ReceivedRequest& req) {
    protocol::BuyLevelAttackTimesCS buy;
    if (!protocol::Decode(req.body, buy)) return Refuse(req.id, "bad request");
    protocol::Level* level = FindLevel(acc.pve, buy.levelId);
    if (!level) return Refuse(req.id, "This level is locked.");
    const DevEconomy& e = server.economy();
    if (level->boughtTimes >= e.Allowance(acc.vipLv, QVVipLocalDataMgr::E_VX_HARD_NPC_TIMES))
      return Refuse(req.id, "No purchases left today.");
    const int32_t price = e.Vip().VipExpendPrice(level->boughtTimes + 1, QVVipLocalDataMgr::E_VX_HARD_NPC_TIMES);
    if (price < 0) return Refuse(req.id, "This purchase has no price.");
    std::optional<ScriptFrame> paid = DevPay(acc.game, {{kDevCrystal, price}});
    if (!paid) return Refuse(req.id, "Not enough crystals.");
    level->boughtTimes += 1;
    return Changed(acc, ScriptFrame::Ok(req.id), {*paid});
  };

  handlers_[E_RECEIVE_CHAPTER_REWARD_1211] = [rules](DevServer&, DevAccount& acc, const ReceivedRequest& req) {
    protocol::ReceiveChapterRewardCS ask;
    if (!protocol::Decode(req.body, ask)) return Refuse(req.id, "bad request");
    protocol::Chapter* chapter = FindChapter(acc.pve, ask.chapterId);
    auto chests = rules->chests.find(ask.chapterId);
    if (!chapter || chests == rules->chests.end() || ask.step < 1 || ask.step > 3 ||
        static_cast<size_t>(ask.step) > chests->second.size())
      return Refuse(req.id, "No such chest.");
    bool* claimed[] = {&chapter->receivedReward1, &chapter->receivedReward2, &chapter->receivedReward3};
    if (*claimed[ask.step - 1]) return Refuse(req.id, "This chest is collected already.");
    const DevPveRules::Chest& chest = chests->second[static_cast<size_t>(ask.step - 1)];
    if (ChapterStars(*rules, acc.pve, ask.chapterId) < chest.needStars) return Refuse(req.id, "Not enough stars.");
    *claimed[ask.step - 1] = true;
    // The client puts the reply's items in its backpack itself; its gold and
    // the other counters of the player record come as a change list.
    std::vector<protocol::ItemMsg> counters;
    for (const protocol::ItemMsg& item : chest.drop) {
      if (ConfigLookup::IsPlayerCounterItem(item.itemId)) counters.push_back(item);
      else acc.game.Apply(item);
    }
    protocol::ReceiveChapterRewardSC reply;
    reply.reward = chest.drop;
    std::vector<ScriptFrame> after;
    if (!counters.empty()) after.push_back(BackpackChange(acc.game, counters));
    return Changed(acc, Frame(req.id, reply), std::move(after));
  };

  handlers_[E_GET_SWEEP_MSG_1212] = [](DevServer&, DevAccount& acc, const ReceivedRequest&) {
    return ScriptReply::Frames({SweepInfo(acc.pve)});
  };

  handlers_[E_START_SWEEP_MSG_1213] = [rules](DevServer& server, DevAccount& acc, const ReceivedRequest& req) {
    protocol::StartWipeCS ask;
    if (!protocol::Decode(req.body, ask) || ask.n < 1) return Refuse(req.id, "bad request");
    protocol::Level* level = FindLevel(acc.pve, ask.levelId);
    auto rule = rules->levels.find(ask.levelId);
    if (!level || !level->passed || rule == rules->levels.end()) return Refuse(req.id, "Win the level first.");
    if (acc.pve.wipeTimes + ask.n > server.economy().Allowance(acc.vipLv, QVVipLocalDataMgr::E_WIPE))
      return Refuse(req.id, "No sweeps left today.");
    if (rule->second.limit > 0 && level->attackTimes + ask.n > rule->second.limit * (1 + level->boughtTimes))
      return Refuse(req.id, "No challenges left today.");
    if (acc.pve.ap < ask.n * rule->second.apCost) return Refuse(req.id, "Not enough stamina.");
    acc.pve.ap -= ask.n * rule->second.apCost;
    acc.pve.wipeTimes += ask.n;
    level->attackTimes += ask.n;
    protocol::StartWipeSC reply;
    std::vector<protocol::ItemMsg> all;
    for (int32_t i = 0; i < ask.n; ++i) {
      reply.wipeResults.emplace_back().reward = rule->second.drop;
      all.insert(all.end(), rule->second.drop.begin(), rule->second.drop.end());
    }
    return Changed(acc, Frame(req.id, reply),
                   {SweepInfo(acc.pve), Grant(acc.game, all), Stamina(acc.pve)});
  };

}

}  // namespace testkit
