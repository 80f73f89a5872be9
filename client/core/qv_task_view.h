#pragma once
// The player's current main task as the map reads it: the server's record,
// the model's condition, target NPCs and middle dialogue, and whether it is
// done; and handing it in. The city's task controller installs its view;
// until then a neutral view answers "no task", hands in nothing and logs the
// first question of each kind. Main thread only.

#include <cstdint>
#include <optional>
#include <string>

#include "generated/protocol/messages.h"

struct QVMainTask {
  protocol::TaskData task;
  std::string conditionType;
  int32_t conditionArgs = 0;  // the NPC or area the condition names
  int32_t completeNpc = 0;
  int32_t questDialogMiddle = 0;
  bool done = false;
};

class QVTaskView {
 public:
  virtual ~QVTaskView() = default;

  virtual std::optional<QVMainTask> CurrentMainTask() const = 0;
  virtual void CompleteTask(const protocol::TaskData& task) = 0;
  // The task button's red point looks at the tasks again (a new map stands).
  virtual void CheckRedPoint() = 0;
  // Walks to the main task's target when the NPC is its hand-in or
  // condition NPC; false (nothing done) otherwise.
  virtual bool MainTaskPathFinding(int32_t npcId) = 0;
  // The quest table was read again: the task configs built from its daily
  // and achievement rows follow it.
  virtual void ReloadQuestConfigs() {}

  // The installed view, or the neutral one.
  static QVTaskView& Get();
  // `view` answers from now on (kept, not owned); nullptr brings back the neutral view.
  static void Install(QVTaskView* view);
  static bool Installed();
};
