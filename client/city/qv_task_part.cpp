#include "client/city/qv_task_part.h"

#include "client/city/qv_event_queue.h"
#include "client/city/qv_reward_task_window.h"
#include "client/city/qv_task_controller.h"
#include "client/city/qv_user_account_upgrade_window.h"
#include "client/login/qv_login_hooks.h"
#include "client/ui/qv_ui_data_hooks.h"
#include "client/world/qv_npc.h"
#include "client/world/qv_scene_data_mgr.h"
#include "client/world/qv_scene_mgr.h"
#include "platform/engine/log.h"

namespace {
QVTaskController* Ctl() { return QVTaskController::Get(); }
}  // namespace

void QVTaskPart::Install() {
  // A fresh controller: its reply subscription belongs to this start-up.
  QVTaskController::GetInstance(true);
  QVEventQueue::GetInstance()->Clear();
  QVUserAccountUpgradeWindow::s_afterTaskDialog = [] { Ctl()->AfterTaskDialog(); };
  QVNpcHooks& npc = QVNpc::GetHooks();
  npc.currentMainTask = []() -> std::optional<QVNpcTask> {
    auto task = Ctl()->getCurrentMainTesk();
    if (!task) return std::nullopt;
    QVNpcTask out;
    out.task = *task;
    out.done = task->progress >= task->target;
    if (auto model = QVTaskModelManager::GetInstance()->Get(task->taskId)) {
      out.conditionType = model->conditionType;
      out.conditionArgs = model->conditionArgs;
      out.completeNpc = model->completeNpc;
      out.questDialogMiddle = model->questDialogMiddle;
    }
    return out;
  };
  npc.completeTask = [](const protocol::TaskData& task) { Ctl()->CompleteTask(task); };
  QVSceneDataMgr::currentMainTaskId = []() -> std::optional<int32_t> {
    auto task = Ctl()->getCurrentMainTesk();
    return task ? std::optional<int32_t>(task->taskId) : std::nullopt;
  };
  QVSceneMgr::s_checkTaskRedPoint = [] { Ctl()->CheckRedPoint(); };
  QVSceneMgr::s_mainTaskPathFinding = [](int32_t npcId) {
    const auto task = Ctl()->getCurrentMainTesk();
    if (!task || npcId == 0) return false;
    const auto model = QVTaskModelManager::GetInstance()->Get(task->taskId);
    if (!model || (model->completeNpc != npcId && model->conditionArgs != npcId)) return false;
    Ctl()->TaskPathFinding(task);
    return true;
  };
  auto& actions = QVUIDataHooks::Get().actions;
  actions["QVTaskController.Open"] = [](int64_t) { Ctl()->Open(); };
  actions["QVRewardTaskWindow.Create"] = [](int64_t) { QVRewardTaskWindow::Create(); };
  // Other areas' go buttons name the task by its quest id.
  actions["QVTaskController.JumpToTaskTarget"] = [](int64_t questId) {
    auto model = QVTaskModelManager::GetInstance()->Get(static_cast<int>(questId));
    if (!model) return engine::Debug::LogWarning("city: no task model " + std::to_string(questId) + " to jump to");
    Ctl()->JumpToTaskTarget(model.get());
  };
  QVLoginHooks& login = QVLoginHooks::Get();
  login.releasePlayerData = [before = login.releasePlayerData] {
    if (before) before();
    Ctl()->Reset();
  };
  engine::Debug::Log("city: the task controller and its hooks installed");
}

void QVTaskPart::Uninstall() {
  QVUserAccountUpgradeWindow::s_afterTaskDialog = nullptr;
  QVNpcHooks& npc = QVNpc::GetHooks();
  npc.currentMainTask = nullptr;
  npc.completeTask = nullptr;
  QVSceneDataMgr::currentMainTaskId = nullptr;
  QVSceneMgr::s_checkTaskRedPoint = nullptr;
  QVSceneMgr::s_mainTaskPathFinding = nullptr;
  QVEventQueue::GetInstance()->Clear();
  Ctl()->Reset();
  Ctl()->Release();
}
