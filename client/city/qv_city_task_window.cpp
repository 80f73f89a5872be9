/*
 * Puts the main-task tracker on screen and keeps its single row filled. Create instantiates the
 * prefab and passes the task to ShowCityTaskPanel, which fills the row that Awake looked up or
 * added. From then on messenger events drive it: the battle events switch the camera, and the
 * task-window event switches the whole object through OnShowOrHide.
 */
#include "client/city/qv_city_task_window.h"

#include "client/app/qv_app_manager.h"
#include "client/core/qv_macro.h"
#include "client/ui/qv_window_asset.h"
#include "platform/engine/camera.h"
#include "platform/engine/log.h"
#include "platform/events/messenger.h"

QVCityTaskWindow* QVCityTaskWindow::Create(const std::optional<protocol::TaskData>& taskData) {
  if (!taskData) return nullptr;
  engine::GameObject* go = qvui::InstantiateAsset(kAsset, "QVCityTaskWindow");
  if (!go) return nullptr;
  go->transform().localPosition = {0, 0, -200};
  go->transform().localScale = {1, 1, 1};
  go->SetActive(!QVAppManager::IsApCheck());
  auto* tracker = go->GetComponent<QVCityTaskWindow>();
  if (!tracker) tracker = go->AddComponent<QVCityTaskWindow>();
  tracker->ShowCityTaskPanel(taskData);
  return tracker;
}

void QVCityTaskWindow::Awake() {
  instance = this;
  engine::GameObject* go = gameObject();
  m_mainTaskItem = engine::Handle<engine::GameObject>(go->Find("Camera/MainTaskItem"));
  if (engine::GameObject* row = m_mainTaskItem.Get())
    m_MainTask = row->GetComponent<QVCityMainTaskItem>() ? row->GetComponent<QVCityMainTaskItem>()
                                                          : row->AddComponent<QVCityMainTaskItem>();
  engine::Camera* camera = nullptr;
  for (auto* c : go->GetComponentsInChildren<engine::Camera>(true)) {
    camera = c;
    break;
  }
  if (camera) m_camera = camera->gameObject();
  // The camera handle is resolved on each call, so a camera that is absent is skipped. Only the
  // camera component is switched, which leaves the object's own active state to OnShowOrHide.
  auto cam = [this](bool on) {
    if (engine::GameObject* c = m_camera.Get())
      if (auto* camera = c->GetComponent<engine::Camera>()) camera->set_enabled(on);
  };
  events::Messenger::AddListener<>(QVMacro::CST_BATTLE_OPEN_SCENE, this, [cam] { cam(false); });
  events::Messenger::AddListener<>(QVMacro::CST_BATTLE_CLOSE_SCENE, this, [cam] { cam(true); });
  events::Messenger::AddListener<bool>(QVMacro::CST_CITY_TASK_WINDOW, this, [this](bool show) { OnShowOrHide(show); });
  if (camera) QVAppManager::SetCameraViewportRect(camera, 0);
  if (QVAppManager::IsApCheck()) go->SetActive(false);
}

void QVCityTaskWindow::OnDestroy() {
  // A newer window may already have registered itself in Awake, so the handle is cleared only
  // while it still points here.
  if (instance.Get() == this) instance.Reset();
  events::Messenger::RemoveListener<>(QVMacro::CST_BATTLE_OPEN_SCENE, this);
  events::Messenger::RemoveListener<>(QVMacro::CST_BATTLE_CLOSE_SCENE, this);
  events::Messenger::RemoveListener<bool>(QVMacro::CST_CITY_TASK_WINDOW, this);
}

void QVCityTaskWindow::OnShowOrHide(bool show) { gameObject()->SetActive(show && !QVAppManager::IsApCheck()); }

void QVCityTaskWindow::ShowCityTaskPanel(const std::optional<protocol::TaskData>& taskData) {
  if (QVAppManager::IsApCheck()) return;
  // An empty task keeps the previous id, yet still goes on to InitWith, whose result decides
  // whether the row stays.
  if (taskData) m_taskMainId = taskData->id;
  QVCityMainTaskItem* row = m_MainTask.Get();
  if (!row) return;
  if (!row->InitWith(taskData)) {
    engine::Debug::LogWarning("QVCityTaskWindow: the main task cannot be shown; its row is removed");
    row->gameObject()->SetActive(false);
    engine::Destroy(row->gameObject());
    // With both handles empty, a later call stops at the row check above instead of reaching a
    // destroyed object.
    m_MainTask.Reset();
    m_mainTaskItem.Reset();
  }
}
