// The dev server's tasks: the list (8001), hand-ins (8002) with their
// rewards, the daily and achievement awards (8004, 8005) and the bounty
// slots: accept or give up (8006), hand in (8007), refresh (8008) and
// finish at once (8009).
#include "testkit/dev_tasks.h"

#include <algorithm>
#include <random>

#include "client/config/qv_vip_local_data_mgr.h"
#include "client/protocol/codec.h"
#include "testkit/dev_centre.h"
#include "testkit/dev_ledger.h"
#include "testkit/dev_pay.h"
#include "testkit/dev_replies.h"
#include "testkit/dev_server.h"

namespace testkit {

namespace {

// The hand-in sums the experience of a task's reward into one item of this id, so it is applied
// and shown like the other items of the reward.
constexpr int32_t kPlayerExp = 100000004;
// The frame id under which changed task records and the counters go out beside an answer. The full
// list is the answer to 8001 itself.
constexpr int32_t kTaskPush = 8003;
constexpr const char* kLevelQuest = "QuestType_07";  // reach a trainer level

// Copies the counters from the state and takes the records from the caller, who may pass the whole
// list, only the changed tasks or none. serverTime keeps its default here; the callers that
// announce the time set it afterwards. The copy is taken at the call, so the state must be final
// before it.
protocol::GetTaskListSC ListOf(const DevTaskState& s, std::vector<protocol::TaskData> tasks) {
  protocol::GetTaskListSC msg;
  msg.taskList = std::move(tasks);
  msg.taskCount = s.taskCount;
  msg.taskIndex = s.taskIndex;
  msg.achCount = s.achCount;
  msg.achIndex = s.achIndex;
  msg.optionalCount = s.optionalCount;
  msg.optionalRefreshCount = s.optionalRefreshCount;
  return msg;
}

// Main task 1 is fulfilled once the trainer plays (after the first battle).
std::vector<protocol::TaskData> Current(const DevAccount& acc) {
  // Works on a copy, so the fulfilment is only shown and the stored record keeps its own progress.
  // HandIn checks against the same view and writes the progress back when the task is accepted.
  std::vector<protocol::TaskData> tasks = acc.tasks.tasks;
  for (auto& t : tasks)
    if (t.type == 1 && t.taskId == 1 && t.state == 0 && acc.userState == 0) t.progress = std::max(t.progress, t.target);
  return tasks;
}

// Every slot is included whatever its state, so a push shows the running bounty, the offers and
// the done ones together.
std::vector<protocol::TaskData> Bounties(const DevTaskState& s) {
  std::vector<protocol::TaskData> out;
  for (const auto& t : s.tasks)
    if (t.type == 4) out.push_back(t);
  return out;
}

// The push is built from the state as it stands, so a handler must finish its changes before
// calling this. Frames already in data, such as a payment, keep their place ahead of the push.
ScriptReply WithBounties(DevServer& server, DevAccount& acc, const ReceivedRequest& req, std::vector<ScriptFrame> data = {}) {
  data.push_back(Frame(kTaskPush, ListOf(acc.tasks, Bounties(acc.tasks))));
  return server.Reply(acc, ScriptFrame::Ok(req.id), std::move(data));
}

// Gives a pointer into the table, valid only as long as the table lives. Null means either no
// table or no such quest, and callers treat both alike unless they test the table too.
const LocalDataProto::QVLocalTaskInfo* QuestRow(const LocalDataProto::QVLocalQuestCntx* quests, int32_t quest) {
  if (!quests) return nullptr;
  for (const auto& q : quests->m_taskList)
    if (q.questId == quest) return &q;
  return nullptr;
}

// A refresh: each offer draws a bounty of the task table that no slot holds
// (any when the table has too few), with the row's count; the draw follows
// the trainer and the day's refreshes, so a replay draws alike.
void DrawBounties(DevTaskState& s, const LocalDataProto::QVLocalQuestCntx* quests, int64_t playerId) {
  std::vector<const LocalDataProto::QVLocalTaskInfo*> pool;
  if (quests)
    for (const auto& q : quests->m_taskList)
      if (q.questType == 4) pool.push_back(&q);
  // Without a table, or with one that has no bounty rows, the offers stay as they are.
  if (pool.empty()) return;
  // The caller raises the refresh count first, so the day's first refresh of player 3 seeds with 3
  // * 7919 + 1 = 23758. The date does not enter the seed.
  std::mt19937 draw(static_cast<uint32_t>(playerId * 7919 + s.optionalRefreshCount));
  for (auto& t : s.tasks) {
    // Only offers (state 2) are redrawn; a running or finished bounty keeps its quest and
    // progress.
    if (t.type != 4 || t.state != 2) continue;
    // Rebuilt for each slot because the slots drawn before it have changed what is held. The
    // slot's own present quest counts as held too. With rows 301, 302 and 303 and slots holding
    // 301, 302, 301, 302, the first slot must get 303; then nothing is free and the second draws
    // from the whole pool.
    std::vector<const LocalDataProto::QVLocalTaskInfo*> free;
    for (const auto* q : pool)
      if (std::none_of(s.tasks.begin(), s.tasks.end(), [&](const protocol::TaskData& o) { return o.type == 4 && o.taskId == q->questId; }))
        free.push_back(q);
    const std::vector<const LocalDataProto::QVLocalTaskInfo*>& from = free.empty() ? pool : free;
    const auto* row = from[std::uniform_int_distribution<size_t>(0, from.size() - 1)(draw)];
    t.taskId = row->questId;
    t.target = row->conditionArgsNum;
    t.progress = 0;
  }
}

// The main task after `quest` starts: the table's next of its row (without
// the table, the quest after it), the list's locked record of it or a new
// one with the row's count.
std::optional<protocol::TaskData> StartNextMain(DevTaskState& s, const LocalDataProto::QVLocalQuestCntx* quests, int32_t quest) {
  const LocalDataProto::QVLocalTaskInfo* row = QuestRow(quests, quest);
  // Three cases: a row gives its successor, a table without the row gives 0 and ends the chain,
  // and no table at all counts on, so quest 1 leads to quest 2.
  const int32_t next = quests ? (row ? row->nextQuestId : 0) : quest + 1;
  if (next == 0) return std::nullopt;
  for (auto& t : s.tasks)
    if (t.type == 1 && t.taskId == next) {
      // A successor that already runs or has been handed in is left alone, so no main task is
      // opened twice.
      if (t.state != 2) return std::nullopt;
      t.state = 0;
      return t;
    }
  const LocalDataProto::QVLocalTaskInfo* nextRow = QuestRow(quests, next);
  // A new record needs a row of main type. Without a table QuestRow gives null, so only records
  // already in the list can start.
  if (!nextRow || nextRow->questType != 1) return std::nullopt;
  // The new id is one above the highest main task id, and at least 1001. With main records 1001
  // and 1002 it is 1003; ids of other types, such as 2001, are not counted.
  int32_t id = 1000;
  for (const auto& t : s.tasks)
    if (t.type == 1) id = std::max(id, t.id);
  // A target of at least 1 keeps a row with a count of 0 from being fulfilled the moment it
  // starts. The push_back may move the vector, so pointers and references into s.tasks must not be
  // used across this call.
  s.tasks.push_back(DevTask(id + 1, 1, next, 0, std::max(1, nextRow->conditionArgsNum), 0));
  return s.tasks.back();
}

// Points into s.tasks, so it is valid only until the vector grows. Accepting an offer sends the
// bounty found here back to the offers first, which keeps a single one running.
protocol::TaskData* Running(DevTaskState& s) {
  for (auto& t : s.tasks)
    if (t.type == 4 && t.state == 0) return &t;
  return nullptr;
}

// Everything that can refuse comes before the first change to tasks, creatures or items, so a
// refused hand-in costs nothing. After that the order is: creatures given up, task closed, next
// main task started, reward credited, answer built, creature added.
ScriptReply HandIn(DevServer& server, DevAccount& acc, const ReceivedRequest& req) {
  protocol::CompleteTaskCS ask;
  if (!protocol::Decode(req.body, ask)) return Refuse(req, "Bad hand-in.");
  DevTaskState& s = acc.tasks;
  // Each request that decodes is recorded, also one that is refused below.
  s.handIns.push_back(ask);
  // The fulfilment the list shows counts.
  std::vector<protocol::TaskData> shown = Current(acc);
  // The iterator points into the copy, not into s.tasks, so it stays valid when StartNextMain adds
  // a record.
  auto it = std::find_if(shown.begin(), shown.end(), [&](const protocol::TaskData& t) { return t.id == ask.id; });
  if (it == shown.end()) return Refuse(req, "No such task.");
  if (it->state != 0 || it->progress < it->target)
    return Refuse(req, "The task is not done yet.");
  // All the ids are checked before any creature is removed, so one unknown id leaves the whole box
  // untouched.
  for (int64_t id : ask.usingIds)
    if (std::none_of(acc.game.creatures.begin(), acc.game.creatures.end(), [&](const protocol::Card& c) { return c.id == id; }))
      return Refuse(req, "You have no such creature.");
  std::erase_if(acc.game.creatures, [&](const protocol::Card& c) {
    return std::find(ask.usingIds.begin(), ask.usingIds.end(), c.id) != ask.usingIds.end();
  });
  std::vector<protocol::TaskData> changed;
  const int32_t quest = it->taskId;
  for (auto& t : s.tasks) {
    if (t.id == ask.id) {
      // Stores the progress the list showed, which for main task 1 may be more than the record
      // held.
      t.progress = std::max(t.progress, it->progress);
      t.state = 1;
      changed.push_back(t);
      // Handed-in daily tasks raise the counter that the daily award (8004) compares with
      // dailyTotal.
      if (t.type == 2) ++s.taskCount;
    }
  }
  if (it->type == 1)
    if (std::optional<protocol::TaskData> next = StartNextMain(s, server.questTable(), quest)) {
      // A level quest that has just started takes over the level already reached. StartNextMain
      // returned a copy made before this count, so the record is looked up again by id to push its
      // present progress.
      DevCountLevel(s, server.questTable(), acc.level);
      for (const auto& t : s.tasks)
        if (t.id == next->id) changed.push_back(t);
    }
  std::vector<ScriptFrame> data;
  const DevTaskReward reward = s.rewards.count(quest) ? s.rewards.at(quest) : DevTaskReward{};
  // The reward is the drop of the quest's row, the one the task window
  // shows; a creature card among it comes as the creature itself.
  std::vector<protocol::ItemMsg> items;
  int32_t species = 0;
  // Cards that stand for creatures never go into the items. The first one sets the species if the
  // task's reward allows a creature; any others in the drop are passed over.
  if (const LocalDataProto::QVLocalTaskInfo* row = QuestRow(server.questTable(), quest))
    for (protocol::ItemMsg& i : DevDropItems(server.creatureTables().items.get(), row->questDrop)) {
      const auto card = server.itemRules().creatureItems.find(i.itemId);
      if (card == server.itemRules().creatureItems.end()) items.push_back(std::move(i));
      else if (reward.withCreature && !species) species = card->second;
    }
  int32_t exp = 0;
  // levelExp[lv - 1] holds the experience for leaving level lv. At level 3 with a reward of 2
  // levels the sum is levelExp[2] + levelExp[3]. Levels beyond the table add nothing, and a level
  // below 1 counts as 1.
  for (int32_t lv = std::max(acc.level, 1); lv < std::max(acc.level, 1) + reward.levels; ++lv) {
    const size_t row = static_cast<size_t>(lv - 1);
    exp += row < s.levelExp.size() ? s.levelExp[row] : 0;
  }
  // The server's level rule raises the level from it, with the stamina each
  // level reached brings (the same reply carries both).
  if (exp) items.push_back(DevItem(kPlayerExp, exp));
  // The reward window presents them: no gain tips beside it.
  for (const protocol::ItemMsg& i : items) acc.game.Apply(i);
  // The items are moved away here, so they must have been applied to the game state before this
  // line.
  if (!items.empty()) data.push_back(BackpackFrame(std::move(items), 1));
  data.push_back(Frame(kTaskPush, ListOf(s, changed)));
  ScriptReply reply = server.Reply(acc, Frame(req.id, protocol::CompleteTaskSC{}), std::move(data));
  // The creature comes after the hand-in's answer, which opens the reward
  // window that presents it.
  if (species) {
    // The creature gets its own instance id from the account's counter, is stored, and its species
    // is registered with the centre before the frame shows it to the client.
    protocol::Card card = DevStarterCard(species, server.creatureTables());
    card.id = acc.game.nextInstanceId++;
    acc.game.creatures.push_back(card);
    DevRegisterSpecies(acc.centre, card.cardId);
    protocol::GetCardsSC cards;
    cards.cards.push_back(card);
    cards.isAdd = true;
    reply.frames.push_back(Frame(1401, cards));
  }
  return reply;
}

// The lock flag of a module by its number; none for a number the record does not govern.
int32_t* ModuleLock(protocol::GetModuleInfoSC& m, int32_t type) {
  // The pointer leads into the account's own record, so the caller opens a module by writing 0
  // through it. Number 14 has no flag here.
  switch (type) {
    case 1: return &m.training;
    case 2: return &m.achievement;
    case 3: return &m.dayTask;
    case 4: return &m.social;
    case 5: return &m.hunting;
    case 6: return &m.boss;
    case 7: return &m.arena;
    case 8: return &m.allianceCompetitive;
    case 9: return &m.friendlyShop;
    case 10: return &m.staticExchange;
    case 11: return &m.shiningExchange;
    case 12: return &m.miracleExchagne;
    case 13: return &m.summon;
    case 15: return &m.optionalTask;
    case 16: return &m.champion;
    case 17: return &m.alliance;
    default: return nullptr;
  }
}

// A bounty handed in (8007) or finished at once (8009, for the crystals its
// quality costs by the VIP table, the price the row asks): the reward is the
// drop of its quest's row, the reward window's, credited with the answer.
ScriptReply FinishBounty(DevServer& server, DevAccount& acc, const ReceivedRequest& req, bool quick,
                         const LocalDataProto::QVLocalQuestCntx* quests, const LocalDataProto::QVLocalItemList* items) {
  // The roll comes first because it may set optionalCount back to 0, which the limit below reads.
  DevRollTaskDay(acc.tasks, server.DateMsLocked());
  DevTaskState& s = acc.tasks;
  protocol::TaskData* running = Running(s);
  // After nine finished bounties the tenth is still accepted; from then on accepting, finishing
  // and refreshing are refused until the day rolls.
  if (s.optionalCount >= 10) return Refuse(req, "Every bounty is done today.");
  if (!running) return Refuse(req, "No bounty is running.");
  if (!quick && running->progress < running->target) return Refuse(req, "The bounty is not done yet.");
  const LocalDataProto::QVLocalTaskInfo* row = QuestRow(quests, running->taskId);
  std::vector<ScriptFrame> data;
  if (quick) {
    // Without a row the price is -1, and any negative price refuses, so 8009 needs a quest table
    // that holds the bounty. 8007 works without a row but then gives no items.
    const int32_t price =
        row ? server.economy().Vip().VipExpendId(row->questQuality, QVVipLocalDataMgr::E_FAST_FINISH_PRICE) : -1;
    std::optional<ScriptFrame> paid = price < 0 ? std::nullopt : DevPay(acc.game, {{kDevCrystal, price}});
    if (!paid) return Refuse(req, price < 0 ? "This bounty cannot be finished at once." : DevShortOf(kDevCrystal));
    data.push_back(std::move(*paid));
  }
  // Reached only after the checks and any payment have succeeded. A bounty bought out at 0 of 2 is
  // stored as 2 of 2, so the pushed record reads as fulfilled.
  running->progress = running->target;
  running->state = 1;
  ++s.optionalCount;
  if (std::vector<protocol::ItemMsg> reward = row ? DevDropItems(items, row->questDrop) : std::vector<protocol::ItemMsg>{};
      !reward.empty())
    data.push_back(BackpackChange(acc.game, std::move(reward)));
  data.push_back(Frame(kTaskPush, ListOf(s, Bounties(s))));
  return server.Reply(acc, Frame(req.id, protocol::CompleteOptionalTaskSC{}), std::move(data));
}

}  // namespace

// Call this after InstallDevTasks, which calls it with null tables and would replace both the
// table and the two handlers. The handlers hold the shared pointers, which keeps the raw pointers
// given to FinishBounty alive.
void UseDevBountyTables(DevServer& server, std::shared_ptr<const LocalDataProto::QVLocalQuestCntx> quests,
                        std::shared_ptr<const LocalDataProto::QVLocalItemList> items) {
  server.SetQuestTable(quests);
  for (const bool quick : {false, true})
    server.SetHandler(quick ? 8009 : 8007, [quick, quests, items](DevServer& srv, DevAccount& acc, const ReceivedRequest& req) {
      return FinishBounty(srv, acc, req, quick, quests.get(), items.get());
    });
}

// Wraps the 8002 handler present at the time of the call and does nothing if there is none, so it
// belongs after InstallDevTasks. Installed earlier, the wrapper would become that function's
// previous handler and see only the hand-ins of unlisted tasks.
void UseDevModuleOpenings(DevServer& server, std::vector<DevModuleOpening> rows) {
  if (rows.empty()) return;
  DevServer::Handler inner = server.HandlerOf(8002);
  if (!inner) return;
  server.SetHandler(8002, [rows = std::move(rows), inner](DevServer& s, DevAccount& acc, const ReceivedRequest& req) {
    ScriptReply reply = inner(s, acc, req);
    // Success is read from the finished reply: a refused hand-in must open nothing.
    const bool done = std::any_of(reply.frames.begin(), reply.frames.end(),
                                  [](const ScriptFrame& f) { return f.id == 8002 && f.code == 0; });
    protocol::CompleteTaskCS ask;
    if (!done || !protocol::Decode(req.body, ask)) return reply;
    protocol::OpenModuleSC opened;
    for (const DevModuleOpening& r : rows) {
      int32_t* lock = ModuleLock(acc.modules, r.type);
      // A flag of 0 means open already, so a module is announced only once.
      if (!lock || *lock == 0) continue;
      // A row with a task opens by that task alone and its level is ignored; the number is
      // compared with the record's id, such as 1001, not its quest. A row without a task opens
      // from its level on, and one with neither never opens.
      const bool opens = r.task != 0 ? r.task == ask.id : r.level > 0 && acc.level >= r.level;
      if (!opens) continue;
      *lock = 0;
      opened.moduleId.push_back(r.type);
    }
    if (!opened.moduleId.empty()) reply.frames.push_back(Frame(6702, opened));
    return reply;
  });
}

// In the state field 0 is running and 1 is handed in. 2 is waiting: a locked main task, or a
// bounty on offer.
protocol::TaskData DevTask(int32_t id, int32_t type, int32_t quest, int32_t progress, int32_t target, int32_t state) {
  protocol::TaskData t;
  t.id = id;
  t.type = type;
  t.taskId = quest;
  t.progress = progress;
  t.target = target;
  t.state = state;
  return t;
}

// The bounty ids 1 to 4 double as the slot index of an accept request (8006). Since index 0 there
// means giving up, no slot may have the id 0. Main task 1002 starts locked and opens when quest 1
// is handed in.
std::vector<protocol::TaskData> DevTaskState::SampleTasks() {
  return {DevTask(1001, 1, 1, 0, 1, 0), DevTask(1002, 1, 2, 0, 1, 2), DevTask(2001, 2, 101, 1, 3, 0),
          DevTask(3001, 3, 201, 1, 4, 0), DevTask(1, 4, 301, 0, 2, 2),  DevTask(2, 4, 302, 0, 1, 2),
          DevTask(3, 4, 301, 0, 2, 2),    DevTask(4, 4, 302, 0, 1, 2)};
}

// The table adds catch quests of types 1 and 2 only; a bounty counts catches if its quest is in
// the state's own catchQuests list, which also works without a table.
std::optional<ScriptFrame> DevCountCatch(DevTaskState& s, const LocalDataProto::QVLocalQuestCntx* quests) {
  std::vector<int32_t> catches = s.catchQuests;
  if (quests)
    for (const auto& q : quests->m_taskList)
      if (q.conditionType == "QuestType_05" && (q.questType == 1 || q.questType == 2)) catches.push_back(q.questId);
  std::sort(catches.begin(), catches.end());
  catches.erase(std::unique(catches.begin(), catches.end()), catches.end());
  return DevCountQuests(s, catches);
}

std::optional<ScriptFrame> DevCountQuestKind(DevTaskState& s, const LocalDataProto::QVLocalQuestCntx* quests,
                                             const std::string& conditionType, int32_t arg) {
  if (!quests) return std::nullopt;
  std::vector<int32_t> ids;
  // An arg of 0 matches every row of the kind; any other value must equal the row's argument.
  // Unlike the catch count, this takes quests of all types.
  for (const auto& q : quests->m_taskList)
    if (q.conditionType == conditionType && (arg == 0 || q.conditionArgs == arg)) ids.push_back(q.questId);
  return DevCountQuests(s, ids);
}

// Progress is set to the level rather than counted up. With a target of 10 and progress 5, level 7
// gives 7 and level 12 gives 10. Without a table no row is found and nothing moves.
std::optional<ScriptFrame> DevCountLevel(DevTaskState& s, const LocalDataProto::QVLocalQuestCntx* quests, int32_t level) {
  std::vector<protocol::TaskData> moved;
  for (auto& t : s.tasks) {
    const LocalDataProto::QVLocalTaskInfo* row = QuestRow(quests, t.taskId);
    if (t.state != 0 || !row || row->conditionType != kLevelQuest) continue;
    const int32_t now = std::min(level, t.target);
    // Progress never goes down, and a task that does not move is left out of the push.
    if (now <= t.progress) continue;
    t.progress = now;
    moved.push_back(t);
  }
  if (moved.empty()) return std::nullopt;
  return Frame(kTaskPush, ListOf(s, std::move(moved)));
}

// Adds one to each running task whose quest is listed: 1 of 3 becomes 2 of 3, while a full one
// stays. The frame holds only the moved tasks; with none moved there is no frame to send.
std::optional<ScriptFrame> DevCountQuests(DevTaskState& s, const std::vector<int32_t>& quests) {
  std::vector<protocol::TaskData> moved;
  for (auto& t : s.tasks) {
    if (t.state != 0 || t.progress >= t.target) continue;
    if (std::find(quests.begin(), quests.end(), t.taskId) == quests.end()) continue;
    ++t.progress;
    moved.push_back(t);
  }
  if (moved.empty()) return std::nullopt;
  return Frame(kTaskPush, ListOf(s, std::move(moved)));
}

void DevRollTaskDay(DevTaskState& s, int64_t dateMs) {
  const int32_t day = static_cast<int32_t>(DevLedger::DayOf(dateMs));
  // A stored day of 0 means no day was noted yet, so the first call only records the date and
  // keeps seeded progress. Any different day resets, an earlier one too. Achievement counters and
  // bounty slots are not touched.
  if (s.day != 0 && day != s.day) {
    for (auto& t : s.tasks)
      if (t.type == 2) {
        t.progress = 0;
        t.state = 0;
      }
    s.taskCount = s.taskIndex = s.optionalCount = s.optionalRefreshCount = 0;
  }
  s.day = day;
}

// Sends no task records, but the message carries the counters as well, so they are filled from the
// state rather than left at their defaults.
ScriptFrame DevServerTimePush(const DevTaskState& tasks, int64_t dateMs) {
  protocol::GetTaskListSC list = ListOf(tasks, {});
  list.serverTime = dateMs;
  return Frame(kTaskPush, list);
}

// Sets the quest table to null through UseDevBountyTables, so real tables and module openings have
// to be given afterwards.
void InstallDevTasks(DevServer& server) {
  server.SetHandler(8001, [](DevServer& server, DevAccount& acc, const ReceivedRequest& req) {
    // The roll must precede the level count: a daily level quest reset to 0 then regains the level
    // reached. The push frame the count returns is dropped because this answer holds the whole
    // list.
    DevRollTaskDay(acc.tasks, server.DateMsLocked());
    DevCountLevel(acc.tasks, server.questTable(), acc.level);
    protocol::GetTaskListSC list = ListOf(acc.tasks, Current(acc));
    list.serverTime = server.DateMsLocked();
    return ScriptReply::Frames({Frame(req.id, list)});
  });
  // Hand-ins of tasks this list does not hold (the pass's) go to the handler before it.
  DevServer::Handler previous = server.HandlerOf(8002);
  server.SetHandler(8002, [previous](DevServer& server, DevAccount& acc, const ReceivedRequest& req) {
    DevRollTaskDay(acc.tasks, server.DateMsLocked());
    protocol::CompleteTaskCS ask;
    // A body that does not decode falls through to HandIn, which gives the refusal.
    if (previous && protocol::Decode(req.body, ask)) {
      const std::vector<protocol::TaskData> shown = Current(acc);
      if (std::none_of(shown.begin(), shown.end(), [&](const protocol::TaskData& t) { return t.id == ask.id; }))
        return previous(server, acc, req);
    }
    return HandIn(server, acc, req);
  });
  server.SetHandler(8004, [](DevServer& server, DevAccount& acc, const ReceivedRequest& req) {
    DevRollTaskDay(acc.tasks, server.DateMsLocked());
    DevTaskState& s = acc.tasks;
    if (s.taskCount < s.dailyTotal) return Refuse(req, "Not enough daily tasks done.");
    ++s.taskIndex;
    protocol::GetTaskTotalAwardSC msg;
    msg.taskCount = s.taskCount;
    return ScriptReply::Frames({Frame(req.id, msg)});
  });
  // No day roll is needed, as the achievement counters last beyond the day.
  server.SetHandler(8005, [](DevServer&, DevAccount& acc, const ReceivedRequest& req) {
    DevTaskState& s = acc.tasks;
    ++s.achIndex;
    protocol::GetAchTotalAwardSC msg;
    msg.achCount = s.achCount;
    msg.achIndex = s.achIndex;
    return ScriptReply::Frames({Frame(req.id, msg)});
  });
  server.SetHandler(8006, [](DevServer& server, DevAccount& acc, const ReceivedRequest& req) {
    protocol::AcquireOptionalTaskCS ask;
    if (!protocol::Decode(req.body, ask)) return Refuse(req, "Bad bounty request.");
    DevRollTaskDay(acc.tasks, server.DateMsLocked());
    DevTaskState& s = acc.tasks;
    if (s.optionalCount >= 10) return Refuse(req, "Every bounty is done today.");
    protocol::TaskData* running = Running(s);
    // Index 0 gives up the running bounty, which becomes an offer again and loses its progress;
    // any other index names the slot to accept.
    if (ask.index == 0) {
      if (!running) return Refuse(req, "No bounty is running.");
      running->state = 2;
      running->progress = 0;
      return WithBounties(server, acc, req);
    }
    auto slot = std::find_if(s.tasks.begin(), s.tasks.end(), [&](const auto& t) { return t.type == 4 && t.id == ask.index; });
    // Tested before the running bounty is put back, so a request for the one already running is
    // refused and its progress survives.
    if (slot == s.tasks.end() || slot->state != 2) return Refuse(req, "No such offer.");
    if (running) {
      running->state = 2;
      running->progress = 0;
    }
    slot->state = 0;
    return WithBounties(server, acc, req);
  });
  // Until tables are given, 8007 finishes bounties without items and 8009 refuses.
  UseDevBountyTables(server, nullptr, nullptr);
  server.SetHandler(8008, [](DevServer& server, DevAccount& acc, const ReceivedRequest& req) {
    DevRollTaskDay(acc.tasks, server.DateMsLocked());
    DevTaskState& s = acc.tasks;
    if (s.optionalCount >= 10) return Refuse(req, "Every bounty is done today.");
    // Past the free refreshes each costs the VIP table's price of its turn,
    // the price the board asks.
    const QVVipLocalDataMgr& vip = server.economy().Vip();
    std::vector<ScriptFrame> data;
    // With 2 free refreshes, the first two pass (2 < 1 and 2 < 2 are false) and the third pays the
    // price of turn 3. A negative price means the table sells no such turn. Payment comes before
    // the count and the draw, so a refusal changes neither.
    if (vip.GetFreeCount() < s.optionalRefreshCount + 1) {
      const int32_t price = vip.VipExpendId(s.optionalRefreshCount + 1, QVVipLocalDataMgr::E_REWARD_PRICE_REFRESH);
      std::optional<ScriptFrame> paid = price < 0 ? std::nullopt : DevPay(acc.game, {{kDevCrystal, price}});
      if (!paid) return Refuse(req, price < 0 ? "No refresh is left today." : DevShortOf(kDevCrystal));
      data.push_back(std::move(*paid));
    }
    // Must come before the draw, whose seed includes this count.
    ++s.optionalRefreshCount;
    DrawBounties(s, server.questTable(), acc.playerId);
    return WithBounties(server, acc, req, std::move(data));
  });
}

}  // namespace testkit
