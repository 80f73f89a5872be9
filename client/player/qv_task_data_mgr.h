#pragma once
// The quest tables: the quest context of "/Xml/RC2/allQuest.pb" (task rows,
// daily and achievement configs, the bounty config), the task models by
// quest id that every task view looks up, and the older quest table of
// "/Xml/RC2/quest.pb". The models are rebuilt after each load and after the
// fake-content swap. Main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/config/qv_model_manager.h"
#include "generated/config/records.h"

class QVInstallRecord;

class QVTaskDataMgr {
 public:
  static constexpr const char* kFile = "/Xml/RC2/allQuest.pb";
  static constexpr int kLoadStep = 8;

  static QVTaskDataMgr* SharedInstance();

  // Reads the file (throws QVConfigLoadError; what was held stays), then
  // rebuilds the task models.
  void LoadLocalData();
  static void InstallLoader(QVInstallRecord& record);
  void ChangeQuestConentToFake();

  const std::vector<LocalDataProto::QVLocalTaskInfo>& GetTaskInfoList() const { return m_questCntx->m_taskList; }
  const std::vector<LocalDataProto::QVLocalDailyQuestInfo>& GetDailyInfoList() const {
    return m_questCntx->m_dailyList;
  }
  const std::vector<LocalDataProto::QVLocalAchievementInfo>& GetAchievementInfoList() const {
    return m_questCntx->m_achievementList;
  }
  const LocalDataProto::QVLocalTaskInfo* GetTaskItemInfo(int32_t taskId) const;
  int32_t GetRewardFinishCount() const;

  std::shared_ptr<LocalDataProto::QVLocalQuestCntx> m_questCntx = std::make_shared<LocalDataProto::QVLocalQuestCntx>();

 private:
  static void ReloadModels();
};

class QVTaskModel : public IQVModel {
 public:
  int32_t questId = 0;
  int32_t preQuestId = 0;
  int32_t nextQuestId = 0;
  std::string questName;
  int32_t questNeedLv = 0;
  int32_t questType = 0;
  int32_t questAchivementPoint = 0;
  int32_t questQuality = 0;
  std::string questDescription;
  std::string conditionType;
  int32_t conditionArgs = 0;
  int32_t conditionArgsNum = 0;
  int32_t questDrop = 0;
  int32_t completeNpc = 0;
  int32_t questDialogBefore = 0;
  int32_t questDialogMiddle = 0;
  int32_t questDialogAfter = 0;
  bool isAutoComplete = false;
  int32_t questTips = 0;
  int32_t conditionArgs2 = 0;
  int32_t contribution = 0;

  int GetId() override { return questId; }
  bool Load(int index) override;
  std::string ToString() const;
};

class QVTaskModelManager : public QVModelManager<QVTaskModel, QVTaskModelManager> {
 public:
  bool InitLoad() override { return LoadData(); }
};

class QVQuestDataMgr {
 public:
  static constexpr const char* kFile = "/Xml/RC2/quest.pb";

  // Creating it reads the table.
  static QVQuestDataMgr* SharedInstance();
  // A missing or broken file leaves the list held (logged).
  void LoadLocalQuestData();
  // The last row of the id; an empty row when none has it.
  LocalDataProto::QVLocalQusetInfo GetQuest(int32_t questId) const;

  std::vector<LocalDataProto::QVLocalQusetInfo> m_QuestInfoList;
};
