#pragma once
// The one owner of the player's tasks on the client: the mirror of the
// server's task list (main, daily, achievement and bounty tasks) with the day's
// counters, every task request and its reply, the task red dots, the hand-in
// sequence (dialog, queued reward window, creatures removed, level-up,
// closing dialog), the task window's redraw, and the way to a task's target.
// Replies are handled for the process's life, the window open or not.
// Main thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>
#include <map>

#include "client/core/qv_data_list.h"
#include "client/net/qv_protocol.h"
#include "client/player/qv_task_data_mgr.h"
#include "client/ui/qv_controller.h"
#include "client/world/qv_scene_data_mgr.h"
#include "client/ui/qv_reply_table.h"
#include "client/world/qv_scene_data_mgr.h"
#include "generated/config/records.h"
#include "generated/protocol/messages.h"

class QVTaskWindow;

class QVTaskList : public QVDataList<protocol::TaskData> {
 public:
  std::vector<protocol::TaskData> FindAllOfType(int32_t type) const;
  std::optional<protocol::TaskData> FindOfId(int32_t id) const;
  std::optional<protocol::TaskData> FindOfTaskId(int32_t taskId) const;
  // True when a task of the same id was replaced in place.
  bool AddOrReplace(const protocol::TaskData& data);
  void Sort() { Sort(list); }
  static void Sort(std::vector<protocol::TaskData>& tasks);
  bool RemoveOfId(int32_t id);
  void ClearAll() { Clear(); }
  const std::vector<protocol::TaskData>& All() const { return list; }
  std::string ToString() const override;
};

class QVTaskController : public QVController<QVTaskWindow, QVTaskController> {
 public:
  static constexpr int32_t kTaskList = 8001, kComplete = 8002, kTaskPush = 8003, kDayAward = 8004,
                           kAchAward = 8005, kAcceptReward = 8006, kFinishReward = 8007, kRefreshReward = 8008,
                           kQuickFinish = 8009;
  static constexpr int32_t kRewardLimit = 10;
  static constexpr int32_t kBountyNpc = 119900005;
  // The condition kinds whose jump seeks an activity's NPC, and that NPC.
  struct SeekJump {
    const char* kind;
    int32_t npc;
  };
  static constexpr SeekJump kSeekJumps[] = {
      {QVSceneDataMgr::ConditionType_13, 119900004}, {QVSceneDataMgr::ConditionType_15, 119900006},
      {QVSceneDataMgr::ConditionType_51, 119900006}, {QVSceneDataMgr::ConditionType_16, 119900003},
      {QVSceneDataMgr::ConditionType_25, 119900001}, {QVSceneDataMgr::ConditionType_37, 119900001},
      {QVSceneDataMgr::ConditionType_38, 119900002}, {QVSceneDataMgr::ConditionType_52, kBountyNpc}};
  // Where the fishing kind's jump travels unless the trainer is in a fishing area.
  static constexpr int32_t kFishingScene = 110000999;
  static constexpr const char* kWindowAsset = "Windows/TaskWindow";

  QVTaskController();
  ~QVTaskController() override;
  // The shared instance (made on first use).
  static QVTaskController* Get() { return GetInstance().get(); }

  bool Open() override;
  bool Close() override;
  bool ResetView() override { return ResetView(true, true, true, true); }
  bool ResetView(bool mainTaskChange, bool dayTaskChange, bool achTaskChange, bool rewardTaskChange);
  bool Reset() override;
  void ClearDatas();
  bool IsActiveTaskPanel() const { return m_isActive; }

  // Requests.
  void SendUpdataTaskList();
  // 8001 once per login, when no list has come yet.
  void RequestListOnce();
  void CompleteTask(const protocol::TaskData& taskData, const std::vector<int64_t>& usingIds = {});
  void GetTaskAward();
  void GetAchAward();
  void SendRenounceOrAcceptTask(int32_t indenId);
  void CompleteRewardTask(const LocalDataProto::QVLocalItemDrop* dropInfo);
  void SendQuickFinishTask(const LocalDataProto::QVLocalItemDrop* dropInfo);
  void SendRefreshRewardTask();
  // Whether a bounty request is waiting for its reply (no other is sent then).
  bool IsBountyWaiting() const { return m_bountyWaiting != 0; }

  // Queries.
  std::optional<protocol::TaskData> getCurrentMainTesk() const;
  std::shared_ptr<QVTaskModel> GetCurrentMainTaskModel() const;
  bool IsShowBackCityBtn() const;
  bool IsCompleteTask(int32_t taskId) const;
  bool isCompleted(int32_t taskId) const;
  bool IsContainsTask(int32_t taskType) const;
  std::vector<protocol::TaskData> GetTaskDataForType(int32_t taskType) const { return taskList.FindAllOfType(taskType); }
  std::vector<protocol::TaskData> GetAllRewardTask() const;
  std::optional<protocol::TaskData> GetRewardTaskForId(int32_t id) const;
  std::optional<protocol::TaskData> IsAcceptRewardTask() const;
  bool CanAcceptRewardTask() const;
  int32_t rewardTaskDoneCount() const { return m_rewardTaskDoneCount; }
  int32_t refreshCount() const { return m_refreshCount; }

  // Red dots.
  static void ResetTaskRedPoint(const protocol::TaskData& task);
  static void CleanTaskRedPoint(const protocol::TaskData& task);
  void ClearRedPoint();
  void UpdataRedPoint();
  void CheckRedPoint();

  // Targets and jumps.
  void TaskPathFinding(const std::optional<protocol::TaskData>& data);
  static bool ChechJump(const QVTaskModel* model);
  bool JumpToTaskTarget(const QVTaskModel* model);
  void OnClickGoBtn();

  // The hand-in sequence after a successful 8002.
  void AfterTaskDialog();

  static bool IsClaimable(const protocol::TaskData& t) { return t.progress >= t.target && t.state == 0; }

  QVTaskList taskList;
  int32_t taskCount = 0, taskIndex = 0, achCount = 0, achIndex = 0;
  bool m_isActive = false;
  std::vector<int64_t> m_UsingIds;
  int32_t m_LastLv = 0;
  std::shared_ptr<QVTaskModel> m_currentModel;
  int32_t m_rewardTaskDoneCount = 0;  // optionalCount of the last list
  int32_t m_refreshCount = 0;         // optionalRefreshCount
  std::vector<protocol::TaskData> m_RewardTaskDataList;
  // Bounty tasks by slot id, in first-insertion order; never emptied.
  std::vector<std::pair<int32_t, protocol::TaskData>> m_RewardTaskDict;
  std::optional<LocalDataProto::QVLocalItemDrop> m_TaskDropList;

 private:
  // One hand-in as it was sent: its own model, level and creatures, kept
  // with its queue entry so a later hand-in cannot overwrite them.
  struct HandIn {
    int32_t id = 0;  // the task's instance id
    std::shared_ptr<QVTaskModel> model;
    int32_t lastLv = 0;
    std::vector<int64_t> usingIds;
  };

  // A task list: the whole list (`whole`, 8001) or the changed tasks.
  void OnTaskUpdate(const protocol::GetTaskListSC& reply, bool whole);
  // The oldest hand-in still waiting for its answer, or null.
  std::shared_ptr<HandIn> TakeHandIn();
  void OnCompleteTesk();
  void OnGetTaskAward(const protocol::GetTaskTotalAwardSC& reply);
  void OnGetAchAward(const protocol::GetAchTotalAwardSC& reply);
  void OnGetRewardAward();
  bool InitView();
  void FinishTaskItem(std::shared_ptr<HandIn> handIn);
  void CreateRewardPanel(std::shared_ptr<HandIn> handIn);
  void OnHandleFinishTaskAfter(std::shared_ptr<HandIn> handIn);
  static void OnHandleTaskAfterDialog();
  void FinishShowReward(std::shared_ptr<HandIn> handIn);
  void AfterTaskDialog(const std::shared_ptr<HandIn>& handIn);
  void SetRewardTaskState(bool isFinish);
  static void RegisterTabNodes();
  void PutRewardTask(const protocol::TaskData& task);

  bool m_listAsked = false;
  bool SendBounty(int32_t msgId);
  int32_t m_bountyWaiting = 0;  // the bounty request in flight, 0: none
  std::vector<std::shared_ptr<HandIn>> m_sent;     // 8002 sent, reply awaited, in order
  std::shared_ptr<HandIn> m_afterDialog;             // the hand-in whose level-up window is open
};
