#pragma once
// What the dev server keeps for one trainer's dispatch tasks and seven-day
// targets. Dispatch: the four slots' tasks (states 0 running, 1 succeeded,
// 2 failed, 3 ready, 4 claimed; the seconds left run on the server's clock
// and a task that runs out succeeds), the day's starts used and allowed and
// refreshes used, the tasks a refresh puts in a slot, the running time a
// start gives and what a claim credits. Seven
// days: the activity as 251101 sends it and the creatures the gift's tiers
// grant. Tests change it through DevServer::EditAccount and the calls below.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "generated/protocol/messages.h"
#include "testkit/dev_game_state.h"

namespace testkit {

class DevServer;

struct DevDispatchState {
  std::vector<protocol::SendTaskInfo> tasks;
  int32_t dailyOverNum = 0;
  int32_t maxNum = 3;
  int32_t dailyRefreshNum = 0;
  int64_t runSeconds = 3600;          // remainTime of a started task
  std::vector<int32_t> refreshPool;   // task ids a refresh hands out, in order
  std::vector<protocol::ItemMsg> reward = {DevItem(100000001, 800)};  // a succeeded task's claim
};

struct DevSevenTargetState {
  protocol::TargetActivityInfoSC info;
  std::map<size_t, protocol::Card> tierCreatures;  // gift tier position -> creature it grants
};

void InstallDevDispatch(DevServer& server);
// Ends the running dispatch of that task: state 1 on success, else 2; no
// time left. False when the task is not running.
bool FinishDispatch(DevServer& server, const std::string& account, int32_t sendTaskId, bool success);
// Sets a seven-day task's progress and queues its 251105. False for an unknown task.
bool AdvanceSevenTask(DevServer& server, const std::string& account, int32_t id, int32_t progress);

}  // namespace testkit
