#pragma once
// The tracker beside the main city screen: the current main task as one
// row whose button walks the trainer to the task's target or hands the
// task in. Hidden and left unfilled in review mode; a task without a model
// removes the row for the rest of the scene. Main thread only.

#include <optional>

#include "client/city/qv_task_items.h"
#include "generated/protocol/messages.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"

class QVCityTaskWindow : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVCityTaskWindow)
  static constexpr const char* kAsset = "CityLayout/Task/CityTaskWindow_UI Root";

  static QVCityTaskWindow* Create(const std::optional<protocol::TaskData>& taskData);
  static QVCityTaskWindow* getInstance() { return instance.Get(); }
  void ShowCityTaskPanel(const std::optional<protocol::TaskData>& taskData);
  void OnShowOrHide(bool show);
  QVCityMainTaskItem* MainTask() const { return m_MainTask.Get(); }

  int32_t m_taskMainId = 0;
  engine::Handle<engine::GameObject> m_mainTaskItem, m_camera;
  engine::Handle<QVCityMainTaskItem> m_MainTask;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  static inline engine::Handle<QVCityTaskWindow> instance;
};
