/*
 * Provides the task view that serves while none is installed, and forwards the static accessors to
 * the slot that holds the current one.
 */
#include "client/core/qv_task_view.h"

#include "client/core/qv_provider.h"

namespace {

class NeutralTaskView final : public QVTaskView, public QVNeutralLog {
 public:
  NeutralTaskView() : QVNeutralLog("task view: no tasks installed; ") {}

  std::optional<QVMainTask> CurrentMainTask() const override {
    Note(0, "there is no main task");
    return std::nullopt;
  }
  void CompleteTask(const protocol::TaskData&) override { Note(1, "the task is not handed in"); }
  void CheckRedPoint() override { Note(2, "no task red point is checked"); }
  // The result of Note doubles as the answer, which by the interface must be false, since no walk
  // starts.
  bool MainTaskPathFinding(int32_t) override { return Note(3, "no path to a task target"); }
  // Overrides the base's empty default so that this request is logged too.
  void ReloadQuestConfigs() override { Note(4, "no task configs are read again"); }
};

using Slot = QVProviderSlot<QVTaskView, NeutralTaskView>;

}  // namespace

QVTaskView& QVTaskView::Get() { return Slot::Get(); }
void QVTaskView::Install(QVTaskView* view) { Slot::Install(view); }
bool QVTaskView::Installed() { return Slot::Installed(); }
