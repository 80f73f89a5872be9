/*
 * Declares four side panels and the window that owns their handles. Panels never fetch their task
 * or count: a caller pushes it in, the panel stores it and ResetView redraws from the stored
 * fields, so a redraw can be repeated at will. Child handles stay empty until Awake has run.
 */
#pragma once
// The task window (stack window 101) with its main, daily, achievement and
// bounty tabs, each a list of task rows beside a side panel, and the side
// panels: the daily total award with its countdown to the server's
// midnight, the achievement total award, the main task's details and the
// running bounty task's buttons. Main thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "client/city/qv_task_items.h"
#include "client/ui/qv_ui_window_mgr.h"
#include "generated/protocol/messages.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/uikit/ui_widget.h"

// InitView stores the counts and picks the drop, and ResetView draws them. The countdown is
// separate from both and depends only on the server clock.
class QVTaskPanel : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVTaskPanel)
  void InitView(int32_t taskCount, int32_t taskIndex);
  void ResetView();
  void RefreshTime();
  void OnBtnClick();
  static bool CheckDayCanGet(int32_t taskCount);

  engine::Handle<engine::GameObject> m_getAwardBtn, m_awardGrid, m_lockPanel;
  engine::Handle<uikit::UILabel> m_tastAwardCount, m_taskTimeText;
  int64_t prevTime = 0;
  // The 56 holds only until Awake replaces it with the configured total.
  int32_t m_taskCount = 0, m_taskIndex = 0, m_taskDrop = 0, m_taskMaxCount = 56;

 protected:
  void Awake() override;
  void Update() override { RefreshTime(); }
};

// Has no Update, so it changes only when InitView or ResetView is called.
class QVAchPanel : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVAchPanel)
  void InitView(int32_t achCount, int32_t achIndex);
  void ResetView();
  void OnBtnClick();
  static bool CheckAchCanGet(int32_t achCount, int32_t achIndex);

  engine::Handle<engine::GameObject> m_getAwardBtn, m_lockPanel, m_awardGrid;
  engine::Handle<uikit::UILabel> m_achCountLabel, m_needCountLabel;
  // InitView derives achMaxCount and achDrop from the stage at achIndex; changing the index alone
  // would leave both belonging to the old stage.
  int32_t achCount = 0, achMaxCount = 100, achIndex = 0, achDrop = 0;

 protected:
  void Awake() override;
};

// Shows one main task, given either as a list row, which also gets the selection mark, or as bare
// task data.
class QVMainTaskPanel : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVMainTaskPanel)
  bool ShowTastInfo(QVTaskItem* row);
  bool ShowTastInfo(const std::optional<protocol::TaskData>& task, std::shared_ptr<QVTaskModel> model);
  void ResetView();
  void OnGetAward();
  const std::optional<protocol::TaskData>& showData() const { return m_data; }
  bool isEmpty() const { return !m_data; }

  engine::Handle<uikit::UILabel> m_textLabel;
  engine::Handle<engine::GameObject> m_getAwardBtn, m_awardGrid;
  // Task and model are stored as a pair, and ResetView draws nothing unless both are present.
  std::optional<protocol::TaskData> m_data;
  std::shared_ptr<QVTaskModel> m_model;
  // A handle rather than a pointer, since the list may drop its rows while the panel lives on.
  engine::Handle<QVMainTaskItem> _prevItem;

 protected:
  void Awake() override;
};

// Shows the bounty task the way the main panel shows its own, but swaps whole buttons in and out
// instead of greying one.
class QVRewardTaskPanel : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVRewardTaskPanel)
  bool ShowTastInfo(QVTaskItem* row);
  bool ShowTastInfo(const std::optional<protocol::TaskData>& task, std::shared_ptr<QVTaskModel> model);
  void ResetView();
  void OnGetAward();
  void OnRenounceTask();
  void OnQuickFinish();
  const std::optional<protocol::TaskData>& showData() const { return m_data; }
  bool isEmpty() const { return !m_data; }

  engine::Handle<uikit::UILabel> m_textLabel;
  engine::Handle<engine::GameObject> m_getAwardBtn, m_quickFinishBtn, m_RenounceBtn, m_awardGrid, taskDes;
  std::optional<protocol::TaskData> m_data;
  std::shared_ptr<QVTaskModel> m_model;
  engine::Handle<QVRewardTaskPanelItem> _prevItem;

 protected:
  void Awake() override;
};

// Tabs are switched through OpenTab, which checks the level gate and then sets all four tabs'
// visibility together.
class QVTaskWindow : public QVUIWindow {
 public:
  ENGINE_CLONEABLE(QVTaskWindow)
  enum class Tab { Main, Day, Ach, Reward };

  // Null before a window's Awake and after the registered window is destroyed, so callers must
  // check it.
  static QVTaskWindow* GetInstance() { return m_self.Get(); }
  void OnClickMainToggle();
  void OnClickDayToggle();
  void OnClickAchToggle();
  void OnClickRewardToggle() { SetRewardUI(); }
  void SetRewardUI();
  void SetRewardsUI();
  void CloseWindow();
  void AddgradeLvPanel(int32_t lastLv);
  Tab CurrentTab() const { return m_tab; }

  engine::Handle<engine::GameObject> m_closeBtn, m_mainTaskBtn, m_taskBtn, m_achBtn, m_rewardBtn;
  // Each tab's normal and selected look.
  engine::Handle<engine::GameObject> mainTaskBackground, mainTaskCheckmark, dayTaskBackground, dayTaskCheckmark,
      achTaskBackground, achTaskCheckmark, rewardTaskBackground, rewardTaskCheckmard;
  engine::Handle<QVTaskListView> m_mainTaskList, m_taskList, m_achList, m_rewardList;
  engine::Handle<QVMainTaskPanel> m_mainTaskPanel;
  engine::Handle<QVTaskPanel> m_taskPanel;
  engine::Handle<QVAchPanel> m_achPanel;
  engine::Handle<QVRewardTaskPanel> m_rewardPanel;
  int32_t m_lastPlayerLv = 0;

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  // Returns false, with nothing switched, when the player's level is below the gate's; a gate of 0
  // always passes.
  bool OpenTab(Tab tab, int32_t gate);
  engine::Routine ElfCenterRuning();
  // Shared by all instances: Awake overwrites it, and OnDestroy clears it only if it still names
  // the window being destroyed.
  static inline engine::Handle<QVTaskWindow> m_self;
  Tab m_tab = Tab::Main;
};
