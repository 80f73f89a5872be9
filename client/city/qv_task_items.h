#pragma once
// The task rows and their shared parts: the row base (text rules, button
// dispatch), the button states, the list view that builds rows from task
// records, the daily and achievement configs, and the rows of the four tabs
// and of the city tracker. Rows find their widgets by child name when first
// filled. Main thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/player/qv_task_data_mgr.h"
#include "client/config/qv_model_manager.h"
#include "generated/protocol/messages.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/uikit/ui_controls.h"
#include "platform/uikit/ui_layout.h"
#include "platform/uikit/ui_widget.h"

class QVTaskItem : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVTaskItem)
  static constexpr int32_t taskQuality_normal = 0, taskQuality_qintong = 1, taskQuality_baiyin = 2,
                           taskQuality_huanjin = 3, taskQuality_baijin = 4, taskQuality_zuansi = 5;
  static constexpr int32_t taskState_run = 0, taskState_complete = 1, taskState_lock = 2, taskState_reward = 3;
  static constexpr int32_t taskType_main = 1, taskType_task = 2, taskType_ach = 3, taskType_reward = 4;

  // False for no data; else keeps it, looks its model up and redraws.
  bool InitWith(const std::optional<protocol::TaskData>& data);
  virtual bool ResetView() { return m_data && m_model; }
  void ChangeContext();
  virtual void OnClick(engine::GameObject*) {}
  virtual void OnBtnClick(engine::GameObject* obj);
  virtual void OnBtnClick_DoComponent(engine::GameObject*) {}
  virtual void OnBtnClick_Running(engine::GameObject*) {}

  static bool CheckTaskComponent(const std::optional<protocol::TaskData>& data) {
    return data && data->progress >= data->target;
  }
  static bool CheckRedPoint(const std::optional<protocol::TaskData>& data) {
    return CheckTaskComponent(data) && data->state == 0;
  }
  static bool CheckIsInCurrentTask(int32_t taskId);

  const std::optional<protocol::TaskData>& data() const { return m_data; }
  const std::shared_ptr<QVTaskModel>& model() const { return m_model; }

  std::optional<protocol::TaskData> m_data;
  std::shared_ptr<QVTaskModel> m_model;
  engine::Handle<uikit::UISprite> m_itemIcon;
  engine::Handle<uikit::UILabel> m_taskTitle, m_taskText, progressLabel;
  engine::Handle<uikit::UISlider> m_taskProgress;
  engine::Handle<engine::GameObject> m_taskBtn, m_selfBtn, m_okSprite, m_clickSprite;
  engine::Handle<uikit::UIGrid> m_rewardItemNode;

 protected:
  // Finds the widgets and binds the buttons, once.
  void Bind();
  // Reward icons of the model's drop under m_rewardItemNode at `scale`.
  void GetRewardItem(float scale);

 private:
  bool m_bound = false;
};

// Button looks by state: children "state_00" to "state_03".
class QVTaskBtn {
 public:
  static constexpr int32_t btnState_nojump = 0, btnState_normat = 1, btnState_ok = 2, btnState_canGet = 3;
  static void setBtnActive(engine::GameObject* btnObj, int32_t stateIndex);
  static engine::GameObject* findStateSprite(engine::GameObject* btnObj, int32_t stateIndex);
  // The shown state child's index, -1 when none shows.
  static int32_t ShownState(engine::GameObject* btnObj);
  // Collider on or off, "Background" greyed when off.
  static void SetEnabled(engine::GameObject* btnObj, bool enabled);
};

class QVTaskListView : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVTaskListView)
  void ResetItemList(const std::vector<protocol::TaskData>& dataList);
  QVTaskItem* AddItem(const protocol::TaskData& taskData);
  void AddItemList(const std::vector<protocol::TaskData>& dataList);
  void CleanAll();
  std::vector<QVTaskItem*> Rows() const;
  template <class T>
  T* GetTaskItem(int32_t index) const {
    std::vector<QVTaskItem*> rows = Rows();
    if (index < 0 || index >= static_cast<int32_t>(rows.size())) return nullptr;
    return dynamic_cast<T*>(rows[static_cast<size_t>(index)]);
  }

  engine::Handle<uikit::UIGrid> m_cellGrid;
  engine::Handle<engine::GameObject> m_cellItem;  // inactive template carrying the row class
};

class QVDailyQuestConfig : public QVModelManager<QVDailyQuestConfig, QVDailyQuestConfig>, public IQVModel {
 public:
  bool InitLoad() override { return LoadData(); }
  bool LoadData() override { return Load(0); }
  bool Load(int index) override;
  int GetId() override { return 0; }
  std::string ToString() const;
  int32_t dailyQuestRefreshTime = 0, dailyQuestRefreshNum = 0, dailyQuestTotalCount = 0, dailyQuestSpeDrop_1 = 0,
          dailyQuestSpeDrop_2 = 0, dailyQuestSpeDrop_3 = 0;
};

class QVAchievementQuestConfigModel : public IQVModel {
 public:
  int32_t index = 0, achievementPoint = 0, achivementSpeDrop = 0;
  bool Load(int i) override;
  int GetId() override { return index; }
  std::string ToString() const;
};

class QVAchievementQuestConfig : public QVModelManager<QVAchievementQuestConfigModel, QVAchievementQuestConfig> {
 public:
  bool InitLoad() override { return LoadData(); }
  bool LoadData() override;
  int32_t maxIndex() const { return _maxIndex; }
  // The stage at min(index, maxIndex); none without stage rows.
  std::shared_ptr<QVAchievementQuestConfigModel> Stage(int32_t index) const;

 private:
  int32_t _maxIndex = 0;
  std::vector<std::shared_ptr<QVAchievementQuestConfigModel>> m_stages;  // by row index
};

class QVDayTaskItem : public QVTaskItem {
 public:
  ENGINE_CLONEABLE(QVDayTaskItem)
  bool ResetView() override;
  void OnBtnClick_DoComponent(engine::GameObject*) override;
  void OnBtnClick_Running(engine::GameObject*) override;
};

class QVAchTaskItem : public QVTaskItem {
 public:
  ENGINE_CLONEABLE(QVAchTaskItem)
  static std::string TierSprite(int32_t quality);
  bool ResetView() override;
  void OnBtnClick_DoComponent(engine::GameObject*) override;
  engine::Handle<uikit::UILabel> awardCountLabel;
};

class QVMainTaskItem : public QVTaskItem {
 public:
  ENGINE_CLONEABLE(QVMainTaskItem)
  bool ResetView() override;
  void OnClick(engine::GameObject*) override;
  void OnBtnClick_DoComponent(engine::GameObject*) override;
  void OnBtnClick_Running(engine::GameObject*) override;
  void SetLockState();
  static std::string GetLockString(int32_t taskId);
};

class QVRewardTaskPanelItem : public QVTaskItem {
 public:
  ENGINE_CLONEABLE(QVRewardTaskPanelItem)
  bool ResetView() override;
  void OnClick(engine::GameObject*) override;
  void OnBtnClick_DoComponent(engine::GameObject*) override;
  void OnBtnClick_Running(engine::GameObject*) override;
};

class QVCityMainTaskItem : public QVTaskItem {
 public:
  ENGINE_CLONEABLE(QVCityMainTaskItem)
  bool ResetView() override;
  void OnClick(engine::GameObject*) override;
  void OnBtnClick(engine::GameObject*) override;
  void OnBtnClick_DoComponent(engine::GameObject*) override;
};
