#pragma once
// Dispatch tasks (window "SendTaskMainPanel", 180): four slots of server
// tasks that a small team of owned creatures runs for a while and that
// succeed or fail as the server decides. The main window shows the slots,
// counts their times down between replies and refreshes a slot for the
// day's price; the task card picks the team in the shared formation screen,
// shows the success chance, duration and extra reward the team's conditions
// give (shown only: the start carries just the task and the team), starts
// and claims. Main thread only.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "client/net/qv_protocol.h"
#include "client/ui/qv_reply_table.h"
#include "generated/config/records.h"
#include "generated/protocol/messages.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/routine.h"
#include "platform/uikit/ui_widget.h"

// The first task row of the dispatch table with that id; none without.
const LocalDataProto::QVSendData* QVSendTaskRow(int32_t sendTaskId);
// trunc(recommended power x the player's coefficient), in single precision.
int32_t QVSendTaskRequiredPower(const LocalDataProto::QVSendData& row);

// The shown success chance: its band (0-3) and its text.
struct QVSendChance {
  float chance = 0;
  int band = 0;
  std::string text;
};
// From the team's and the required power, the chance bonus of the met
// conditions (percentage points) and whether the team has anyone.
QVSendChance QVSendTaskChance(int32_t teamPower, int32_t requiredPower, float bonus, bool teamEmpty);
// Seconds of a task of `minutes` cut by `cutPercent`; never below 0.
int64_t QVSendTaskDuration(int32_t minutes, int32_t cutPercent);
// The team string: the ids joined by "," and padded with "0" to six places.
std::string QVSendTeamString(const std::vector<int64_t>& ids);

class QVSendTask;
class QVSendTaskMainSan;

class qvSendTaskMain : public engine::Component {
 public:
  ENGINE_CLONEABLE(qvSendTaskMain)
  using Rsp = QVNetworkProtocol::QVProtocol::RspMsgCntx;
  static constexpr const char* kUIName = "SendTaskMainPanel";

  static void CreatWindow();
  static qvSendTaskMain* SharedInstance() { return s_instance.Get(); }
  // The refreshes used today, as the last task list said.
  static int& sendUpdataNums();

  void BackSendTask();
  int64_t GetTaskTime(int32_t sendTaskId) const;
  int64_t GetLimitedTaskTime(int32_t sendTaskId) const;
  bool GetCanStarTask() const { return m_dailyOverNum < m_maxNum; }
  void SendTaskBtn(int32_t sendTaskId);
  void upData();
  void OnList(const protocol::requestSendTaskInfoSC& msg);
  void OnStarted(const protocol::startSendTaskSC& msg);
  QVReplyTable m_replies{"qvSendTaskMain"};
  bool TickerRunning() const { return m_ticking; }

  std::vector<protocol::SendTaskInfo> m_sendData;
  int32_t m_dailyOverNum = 0, m_maxNum = 0;
  int32_t m_sendMaxTimes = 0;
  std::vector<engine::Handle<QVSendTaskMainSan>> m_taskObj;
  std::vector<int32_t> m_taskId;
  protocol::SendTaskInfo m_sendTaskinfo;
  engine::Handle<QVSendTask> m_SendTask;
  bool m_timeGo = false;
  bool isShowEffect = false;
  int32_t isShowEffectNum = 0;

 protected:
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  engine::Routine Ticker();
  void StartTicker();
  void StopTicker();
  engine::GameObject* At(std::string_view path) const;

  static engine::Handle<qvSendTaskMain> s_instance;
  bool m_subscribed = false;
  bool m_ticking = false;
};

// One slot row of the main window.
class QVSendTaskMainSan : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVSendTaskMainSan)
  void SetSendSkillData(const protocol::SendTaskInfo& task, int32_t maxTimes);
  void SetNolimitedTime(int64_t seconds);
  void SetlimitedTime(int64_t seconds);
  void SetUpEffectShow();

  protocol::SendTaskInfo m_dataInfo;
  int32_t m_nowTaskId = 0;
  int32_t m_maxTimes = 0;

 protected:
  void OnDisable() override;

 private:
  void OpenTask(engine::GameObject* button);
  void AskRefresh();
};

// The dispatched-creatures area of a running row: the follow-model names of
// the task's creatures (nothing is shown of them).
class QVSendGoingPetRun : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVSendGoingPetRun)
  void SetData(const protocol::SendTaskInfo& task);
  std::vector<std::string> m_followNames;
};

// The task card.
class QVSendTask : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVSendTask)
  static QVSendTask* SharedInstance() { return s_instance.Get(); }

  void SetLocalData(const protocol::SendTaskInfo& task);
  void SetBtnStat(int32_t state);
  void UpSendData();
  int32_t GetTaskId() const { return m_info.sendTaskId; }
  static int32_t GetAllPower(const std::vector<protocol::Card>& cards);
  void BackChangeTeamData(const std::string& team);

  protocol::SendTaskInfo m_info;
  std::vector<protocol::Card> newCard;
  std::vector<int64_t> newCardList;
  std::vector<int> m_allSkillList;
  int32_t m_doubleReWard = 0;
  std::map<int, engine::Handle<engine::GameObject>> m_DicObjIcon, m_DicObjPet;
  // A start or claim waits for its reply (a refusal frees it again).
  bool m_startSent = false;
  bool m_claimSent = false;

 protected:
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDestroy() override;

 private:
  void PickTeam();
  void StartTask();
  void ClaimReward();
  void Close();
  void GoBtn();
  void GetReWard();
  engine::Routine RunningCountDown();
  engine::Routine ExpiryCountDown();
  void RestartRunning();
  void RestartExpiry();
  engine::GameObject* At(std::string_view path) const;

  static engine::Handle<QVSendTask> s_instance;
};
