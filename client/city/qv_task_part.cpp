/*
 * Connects the task controller to the rest of the client through two static hooks: a listener that
 * resets the controller when player data is released, and a view that reports the current main
 * task. Start-up replaces the controller before it registers them, and shutdown withdraws them
 * before the controller is reset and released. Both look the controller up on each call, so
 * neither keeps a pointer to a replaced one.
 */
#include "client/city/qv_task_part.h"

#include "client/city/qv_event_queue.h"
#include "client/city/qv_task_controller.h"
#include "client/city/qv_task_items.h"
#include "client/core/qv_client_events.h"
#include "client/core/qv_task_view.h"
#include "platform/engine/log.h"

namespace {
QVTaskController* Ctl() { return QVTaskController::Get(); }

// Back at the login screen the task controller starts again.
struct TaskEvents : QVClientEvents {
  void ReleasePlayerData() override { Ctl()->Reset(); }
};
TaskEvents& Events() {
  static TaskEvents listener;
  return listener;
}

// The controller's current main task with its model's condition, for the map.
class CityTaskView final : public QVTaskView {
 public:
  std::optional<QVMainTask> CurrentMainTask() const override {
    auto task = Ctl()->getCurrentMainTesk();
    if (!task) return std::nullopt;
    QVMainTask out;
    out.task = *task;
    // Progress past the target counts too: 5 of 3 is done, 2 of 3 is not.
    out.done = task->progress >= task->target;
    // A task whose model isn't found is still returned, with the condition fields left at their
    // defaults.
    if (auto model = QVTaskModelManager::GetInstance()->Get(task->taskId)) {
      out.conditionType = model->conditionType;
      out.conditionArgs = model->conditionArgs;
      out.completeNpc = model->completeNpc;
      out.questDialogMiddle = model->questDialogMiddle;
    }
    return out;
  }
  void CompleteTask(const protocol::TaskData& task) override { Ctl()->CompleteTask(task); }
  void CheckRedPoint() override { Ctl()->CheckRedPoint(); }
  bool MainTaskPathFinding(int32_t npcId) override {
    const auto task = Ctl()->getCurrentMainTesk();
    // Zero is turned away first, since it would match a model whose completeNpc or conditionArgs
    // is 0.
    if (!task || npcId == 0) return false;
    const auto model = QVTaskModelManager::GetInstance()->Get(task->taskId);
    if (!model || (model->completeNpc != npcId && model->conditionArgs != npcId)) return false;
    Ctl()->TaskPathFinding(task);
    return true;
  }
  void ReloadQuestConfigs() override {
    QVDailyQuestConfig::GetInstance()->LoadData();
    QVAchievementQuestConfig::GetInstance()->LoadData();
  }
};

CityTaskView& TaskView() {
  static CityTaskView view;
  return view;
}
}  // namespace

void QVTaskPart::Install() {
  // A fresh controller: its reply subscription belongs to this start-up.
  QVTaskController::GetInstance(true);
  QVEventQueue::GetInstance()->Clear();
  QVTaskView::Install(&TaskView());
  QVClientEvents::Add(&Events());
  engine::Debug::Trace("city: the task controller and its hooks installed");
}

void QVTaskPart::Uninstall() {
  QVClientEvents::Remove(&Events());
  QVTaskView::Install(nullptr);
  QVEventQueue::GetInstance()->Clear();
  Ctl()->Reset();
  Ctl()->Release();
}
