#pragma once
// The task screens as the areas below the city reach them: the task window,
// the hand-in window of a task that asks for creatures, the reward tasks and
// the walk to a task's target. The city, which owns the task controller,
// installs them; until then neutral ones log the first request of each kind
// and open nothing. Main thread only.

#include <cstdint>

class QVTaskScreens {
 public:
  virtual ~QVTaskScreens() = default;

  virtual void OpenTaskWindow() = 0;
  // The hand-in window of the task `taskId` that asks for `count` creatures of `petId`.
  virtual void SubmitCreatures(int32_t petId, int32_t count, int32_t taskId) = 0;
  virtual void OpenRewardTasks() = 0;
  virtual void JumpToTaskTarget(int32_t questId) = 0;

  // The installed screens, or the neutral ones.
  static QVTaskScreens& Get();
  // `screens` serve from now on (kept, not owned); nullptr brings back the neutral ones.
  static void Install(QVTaskScreens* screens);
  static bool Installed();
};
