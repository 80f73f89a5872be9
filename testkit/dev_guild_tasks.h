#pragma once
// The dev server's guild task: one shared task of the server's guilds, its
// progress towards the target and its log, and the creatures handed in.

#include <cstdint>
#include <string>
#include <vector>

#include "generated/protocol/messages.h"

namespace testkit {

class DevServer;

struct DevGuildTask {
  int32_t id = 1;
  int32_t taskId = 0;     // the task record; 0: the guild has no task
  int32_t speciesId = 0;  // creatures of this species are taken
  int32_t progress = 0;
  int32_t target = 5;
  int32_t contribution = 10;  // earned by a member per creature
  std::vector<protocol::AllianceTaskLog> log{};  // oldest first
  std::vector<protocol::SubmitAllianceTaskCS> handIns{};  // as received
};

// Answers 9027 (the task) and 9026 (a hand-in: each creature must be the
// player's own, of the task's species and not in a team or guarding).
void InstallDevGuildTasks(DevServer& server);

}  // namespace testkit
