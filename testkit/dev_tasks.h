#pragma once
// What the dev server keeps of one trainer's tasks: the task list as the
// sample task table starts it (main tasks 1 and 2, a daily task, an
// achievement, four bounty slots), the day's counters, and what handing a
// task in gives. Each request is answered with the changed tasks (8003)
// after it.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "generated/config/records.h"
#include "generated/protocol/messages.h"
#include "testkit/script_frame.h"

namespace testkit {

class DevServer;

// What a hand-in gives beside its quest's drop (the task table's).
struct DevTaskReward {
  int32_t levels = 0;        // whole levels of experience
  bool withCreature = true;  // a creature card of the drop is sent as the creature (1401)
};

struct DevTaskState {
  static std::vector<protocol::TaskData> SampleTasks();
  // Ids: main tasks 1001 and up, daily 2001 and up, achievements 3001 and up,
  // bounty slots 1 to 4.
  std::vector<protocol::TaskData> tasks = SampleTasks();
  int32_t taskCount = 0, taskIndex = 0, achCount = 0, achIndex = 0;
  int32_t optionalCount = 0, optionalRefreshCount = 0;
  int32_t dailyTotal = 3;  // daily tasks that unlock the daily award
  // By quest id: the first main task brings the second's level.
  std::map<int32_t, DevTaskReward> rewards{{1, {1}}};
  // Experience of each level from level 1 (the sample player table's).
  std::vector<int32_t> levelExp{120, 180, 280, 420, 600, 820, 1080, 1380, 1720, 2100, 2520, 2980, 3480, 4020, 4600};
  std::vector<protocol::CompleteTaskCS> handIns;  // 8002 as received
  // The quests a caught creature counts for (the sample table's daily catch).
  std::vector<int32_t> catchQuests{101};
  // The quests a champion road stage cleared counts for (the daily and the bounty).
  std::vector<int32_t> roadQuests{105, 306};
  // The quests a hunt done (its beast caught or beaten) counts for (the daily).
  std::vector<int32_t> huntQuests{104};
  // The server day (DevLedger::DayOf) the day's counts belong to; 0 until
  // the first task request names it.
  int32_t day = 0;
};

// The server's day has rolled since the day's counts were made: the daily
// tasks start again and the day's counts (daily tasks, their award, bounties
// and refreshes) go back to 0.
void DevRollTaskDay(DevTaskState& tasks, int64_t dateMs);

// A creature caught: the running tasks of the catch quests (and of the
// table's catch rows, main or daily) count it, and the tasks it moved go out
// as a task-list change (8003); none when none moved.
std::optional<ScriptFrame> DevCountCatch(DevTaskState& tasks, const LocalDataProto::QVLocalQuestCntx* quests = nullptr);
// The same for the running tasks of any of `quests`.
std::optional<ScriptFrame> DevCountQuests(DevTaskState& tasks, const std::vector<int32_t>& quests);
// The same for the running tasks whose quest row is of `conditionType`
// (and, unless `arg` is 0, names `arg`: the chapter won, for one).
std::optional<ScriptFrame> DevCountQuestKind(DevTaskState& tasks, const LocalDataProto::QVLocalQuestCntx* quests,
                                             const std::string& conditionType, int32_t arg = 0);
// The running tasks that ask for a trainer level stand at the trainer's
// `level` (up to their target); the ones that moved go out as 8003.
std::optional<ScriptFrame> DevCountLevel(DevTaskState& tasks, const LocalDataProto::QVLocalQuestCntx* quests, int32_t level);

// A task record as the server sends it.
protocol::TaskData DevTask(int32_t id, int32_t type, int32_t quest, int32_t progress, int32_t target, int32_t state);

void InstallDevTasks(DevServer& server);
// Tasks by the task table from now on: a hand-in gives its quest's drop in
// the items table, and so does a bounty (each quest's quality prices a
// finish at once); without the tables a task gives nothing of a drop and a
// bounty cannot be finished at once.
void UseDevBountyTables(DevServer& server, std::shared_ptr<const LocalDataProto::QVLocalQuestCntx> quests,
                        std::shared_ptr<const LocalDataProto::QVLocalItemList> items);
std::shared_ptr<const LocalDataProto::QVLocalQuestCntx> DevQuestTableOf(const std::string& dataDir);

// A row of the feature-opening table: the module it opens, the task whose
// hand-in opens it (0: none) and the account level that opens it otherwise.
struct DevModuleOpening {
  int32_t type = 0, task = 0, level = 0;
};
// A hand-in (8002) opens the account's locked modules that the handed-in
// task or the level it brings opens, and names them in a 6702 push.
void UseDevModuleOpenings(DevServer& server, std::vector<DevModuleOpening> rows);
std::vector<DevModuleOpening> DevModuleOpeningsOf(const std::string& dataDir);
// A task-list change (8003) with no task in it: it tells the client the
// server's time (`dateMs`, DevServer::DateMs).
ScriptFrame DevServerTimePush(const DevTaskState& tasks, int64_t dateMs);

}  // namespace testkit
