/*
 * Holds the quest context and builds the task models from it, and keeps the older quest table in a
 * manager of its own. A load puts the new context in place first, because QVTaskModel::Load reads
 * its rows through the shared manager, then rebuilds the models and finally publishes the context
 * in QVConfigTables. The older table is read when its manager is first asked for.
 */
#include "client/player/qv_task_data_mgr.h"

#include <algorithm>
#include <utility>

#include "client/config/qv_config_load.h"
#include "client/core/qv_task_view.h"
#include "platform/engine/log.h"

QVTaskDataMgr* QVTaskDataMgr::SharedInstance() {
  static auto* instance = new QVTaskDataMgr();
  return instance;
}

void QVTaskDataMgr::LoadLocalData() {
  // Throws before anything is replaced, so an unreadable file leaves the context in place.
  auto fresh = QVConfigLoad::ReadRoot<LocalDataProto::QVLocalQuestCntx>(kFile);
  // The models read the context being loaded; a table they refuse (two rows
  // of one quest id) leaves the old context with its models.
  std::shared_ptr<LocalDataProto::QVLocalQuestCntx> held = std::exchange(m_questCntx, std::move(fresh));
  try {
    ReloadModels();
  } catch (...) {
    m_questCntx = std::move(held);
    throw;
  }
  // Published only after the models are rebuilt. Both places share one object, so the text swap in
  // ChangeQuestConentToFake shows here too.
  QVConfigTables::Instance().quests = m_questCntx;
}

void QVTaskDataMgr::InstallLoader(QVInstallRecord& record) {
  QVConfigLoad::SetLoader(record, kLoadStep, [] { SharedInstance()->LoadLocalData(); });
}

void QVTaskDataMgr::ReloadModels() {
  // The first access loads once already; the reload makes every later call the
  // same. The task models go first: only they can refuse the table.
  QVTaskModelManager::GetInstance()->LoadData();
  QVTaskView::Get().ReloadQuestConfigs();
}

// Overwrites names and descriptions in the held rows, field by field: a row with a fake name but
// no fake description changes its name only. The replaced texts are not kept, so getting them back
// takes another LoadLocalData.
void QVTaskDataMgr::ChangeQuestConentToFake() {
  for (auto& row : m_questCntx->m_taskList) {
    if (!row.questNameFake.empty()) row.questName = row.questNameFake;
    if (!row.questDescriptionFake.empty()) row.questDescription = row.questDescriptionFake;
  }
  // The task models hold copies of the texts and would go on showing the old ones without this.
  ReloadModels();
}

// The pointer leads into the current context's rows, so look it up again after a load instead of
// keeping it.
const LocalDataProto::QVLocalTaskInfo* QVTaskDataMgr::GetTaskItemInfo(int32_t taskId) const {
  const auto& rows = m_questCntx->m_taskList;
  auto it = std::find_if(rows.begin(), rows.end(), [taskId](const auto& r) { return r.questId == taskId; });
  return it == rows.end() ? nullptr : &*it;
}

int32_t QVTaskDataMgr::GetRewardFinishCount() const {
  return m_questCntx->m_rewardConfig ? m_questCntx->m_rewardConfig->m_rewardFinishNum : 0;
}

// The index is a position in the task rows, not a quest id. With 3 rows, 0 to 2 load and 3 returns
// false, leaving the model unchanged.
bool QVTaskModel::Load(int index) {
  const auto& rows = QVTaskDataMgr::SharedInstance()->m_questCntx->m_taskList;
  if (index < 0 || static_cast<size_t>(index) >= rows.size()) return false;
  const auto& r = rows[static_cast<size_t>(index)];
  questId = r.questId;
  preQuestId = r.preQuestId;
  nextQuestId = r.nextQuestId;
  questName = r.questName;
  questNeedLv = r.questNeedLv;
  questType = r.questType;
  questAchivementPoint = r.questAchivementPoint;
  questQuality = r.questQuality;
  questDescription = r.questDescription;
  conditionType = r.conditionType;
  conditionArgs = r.conditionArgs;
  conditionArgsNum = r.conditionArgsNum;
  questDrop = r.questDrop;
  completeNpc = r.completeNpc;
  questDialogBefore = r.questDialogBefore;
  questDialogMiddle = r.questDialogMiddle;
  questDialogAfter = r.questDialogAfter;
  isAutoComplete = r.isAutoComplete;
  questTips = r.questTips;
  conditionArgs2 = r.conditionArgs2;
  contribution = r.contribution;
  return true;
}

// Joins the fields from questId to questDrop, each followed by a space, so the text ends in one.
// The fields after questDrop are left out.
std::string QVTaskModel::ToString() const {
  std::string s;
  for (const std::string& part :
       {std::to_string(questId), std::to_string(preQuestId), std::to_string(nextQuestId), questName,
        std::to_string(questNeedLv), std::to_string(questType), std::to_string(questAchivementPoint),
        std::to_string(questQuality), questDescription, conditionType, std::to_string(conditionArgs),
        std::to_string(conditionArgsNum), std::to_string(questDrop)})
    s += part + " ";
  return s;
}

QVQuestDataMgr* QVQuestDataMgr::SharedInstance() {
  // The load runs while the static is still being initialised, so LoadLocalQuestData must not call
  // SharedInstance. It catches standard exceptions itself, so a bad file still yields a manager,
  // with an empty list.
  static QVQuestDataMgr* instance = [] {
    auto* mgr = new QVQuestDataMgr();
    mgr->LoadLocalQuestData();
    return mgr;
  }();
  return instance;
}

void QVQuestDataMgr::LoadLocalQuestData() {
  try {
    const std::string bytes = qv_config_load_detail::ReadTableBytes(kFile);
    std::vector<LocalDataProto::QVLocalQusetInfo> rows;
    std::string error;
    // Decoded into a local list and moved over only on success. Keeping the old rows relies on
    // FailDecode leaving by an exception.
    if (!LocalDataProto::DecodeList(bytes, rows, &error, kFile)) qv_config_load_detail::FailDecode(kFile, error);
    m_QuestInfoList = std::move(rows);
  } catch (const std::exception& e) {
    engine::Debug::LogError(std::string("QVQuestDataMgr: ") + e.what() + "; the quest rows held stay");
  }
}

LocalDataProto::QVLocalQusetInfo QVQuestDataMgr::GetQuest(int32_t questId) const {
  // Searched from the back, so a later row overrides an earlier one: with ids 7, 8, 7 the third
  // row answers for 7. The caller gets a copy, which stays valid after a reload.
  auto it = std::find_if(m_QuestInfoList.rbegin(), m_QuestInfoList.rend(),
                         [questId](const auto& r) { return r.m_QuestId == questId; });
  return it == m_QuestInfoList.rend() ? LocalDataProto::QVLocalQusetInfo() : *it;
}
