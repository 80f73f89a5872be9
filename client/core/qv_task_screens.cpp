/*
 * Provides the task screens that serve while none are installed, and forwards the static accessors
 * to the slot that holds the current ones.
 */
#include "client/core/qv_task_screens.h"

#include "client/core/qv_provider.h"

namespace {

class NeutralTaskScreens final : public QVTaskScreens, public QVNeutralLog {
 public:
  NeutralTaskScreens() : QVNeutralLog("task screens: none installed; the ", " does not open") {}

  // Each kind of request has its own number, so that one kind being logged does not silence
  // another.
  void OpenTaskWindow() override { Note(0, "task window"); }
  void SubmitCreatures(int32_t, int32_t, int32_t) override { Note(1, "task hand-in window"); }
  void OpenRewardTasks() override { Note(2, "reward task window"); }
  void JumpToTaskTarget(int32_t) override { Note(3, "way to the task's target"); }
};

using Slot = QVProviderSlot<QVTaskScreens, NeutralTaskScreens>;

}  // namespace

QVTaskScreens& QVTaskScreens::Get() { return Slot::Get(); }
void QVTaskScreens::Install(QVTaskScreens* screens) { Slot::Install(screens); }
bool QVTaskScreens::Installed() { return Slot::Installed(); }
