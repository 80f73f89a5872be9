/*
 * Builds step and guide records from the loaded config table, files guides by trigger, and picks
 * the first one whose conditions hold. Queries that read the records call Sync first, which
 * rebuilds them when the config's table pointer has changed. A selection walks one trigger list in
 * table order and drops a guide at its first failed test, so table order is priority. Finished ids
 * are kept apart from the records, so a rebuild leaves progress alone.
 */
#include "client/city/qv_tutorial_data_mgr.h"

#include <algorithm>
#include <string>

#include "client/city/qv_task_controller.h"
#include "client/city/qv_task_items.h"
#include "client/config/qv_config_load.h"
#include "client/config/qv_localization.h"
#include "client/core/qv_player_view.h"
#include "client/net/qv_platform_data_mgr.h"
#include "client/player/qv_function_open.h"
#include "client/ui/qv_ui_window_mgr.h"
#include "client/world/qv_scene_data_mgr.h"
#include "platform/engine/log.h"

namespace {
constexpr int32_t kWorldMapWindow = 50, kArenaWindow = 63;

bool Has(const std::vector<int32_t>& list, int32_t id) { return std::find(list.begin(), list.end(), id) != list.end(); }
}  // namespace

QVTutorialDataMgr::QVTutorialDataMgr() { m_windowSceneDict = {{kWorldMapWindow, 2}, {kArenaWindow, 3}}; }

QVTutorialDataMgr* QVTutorialDataMgr::SharedInstance() {
  static QVTutorialDataMgr* const self = new QVTutorialDataMgr();
  return self;
}


void QVTutorialDataMgr::LoadData() {
  const auto& table = QVConfigTables::Instance().guide;
  if (!table) {
    // An empty table also stores the null pointer in loadedFrom_, so Sync sees no difference and
    // the error isn't logged again on each query.
    SetTable({});
    return engine::Debug::LogError("QVTutorialDataMgr: no guide table loaded; no guide starts");
  }
  SetTable(*table);
}

void QVTutorialDataMgr::Sync() const {
  // Compares addresses, not contents, so an unchanged table costs one comparison per query. The
  // cast lets const queries rebuild the records.
  if (QVConfigTables::Instance().guide.get() != loadedFrom_) const_cast<QVTutorialDataMgr*>(this)->LoadData();
}

void QVTutorialDataMgr::SetTable(const LocalDataProto::QVTutoriaContext& table) {
  // Kept until the config load reads a table again.
  loadedFrom_ = QVConfigTables::Instance().guide.get();
  m_stepList.clear();
  infos_.clear();
  m_cityTrlInfoList.clear();
  m_battleStartTrlInfoList.clear();
  m_battleEndTrlInfoList.clear();
  m_unlimitedTrlInfoList.clear();
  const bool multiLang = QVPlatformDataMgr::SharedInstance()->IsMultiLang();
  for (const auto& s : table.m_stepList) {
    m_stepList.push_back(std::make_unique<QVTutorialStep>(s));
    // Only the record's copy is translated; the config table keeps the text it was read with.
    if (multiLang) m_stepList.back()->m_desc = QVLocalization::GetLangText(s.m_desc);
  }
  for (const auto& i : table.m_infoList) {
    std::vector<QVTutorialInfo*>* list = nullptr;
    switch (i.m_eventType) {
      case E_UNLIMITED: list = &m_unlimitedTrlInfoList; break;
      case E_CITY: list = &m_cityTrlInfoList; break;
      case E_BATTLE_END: list = &m_battleEndTrlInfoList; break;
      case E_BATTLE_START: list = &m_battleStartTrlInfoList; break;
      // A guide with an unknown trigger is dropped before it is stored, so GetInfo can't find it
      // either.
      default:
        engine::Debug::LogError("GuildEventType....Wrong!!!!---" + std::to_string(i.m_eventType));
        continue;
    }
    // Stored first, because the trigger list borrows its pointer from infos_. Growth of the vector
    // moves the unique_ptr, not the guide, so the pointer holds.
    infos_.push_back(std::make_unique<QVTutorialInfo>(i));
    list->push_back(infos_.back().get());
  }
}

void QVTutorialDataMgr::ClearData() {
  m_finishedTrlIdList.clear();
  m_finishedKeyStepIdList.clear();
}

void QVTutorialDataMgr::UpdateFinishedList(const protocol::GuideInfoSC& info) {
  // Appends to what is already there; a repeated id changes no answer, since lookups only ask for
  // presence. Call ClearData first when the old progress must not remain.
  m_finishedTrlIdList.insert(m_finishedTrlIdList.end(), info.guideIds.begin(), info.guideIds.end());
  m_finishedKeyStepIdList.insert(m_finishedKeyStepIdList.end(), info.setpIds.begin(), info.setpIds.end());
  IsSkipTutorial = info.skipGuide;
}

bool QVTutorialDataMgr::IsTutorialFinished(int32_t id) const { return Has(m_finishedTrlIdList, id); }
bool QVTutorialDataMgr::IsStepFinished(int32_t id) const { return Has(m_finishedKeyStepIdList, id); }

QVTutorialStep* QVTutorialDataMgr::GetStep(int32_t id) const {
  Sync();
  for (const auto& s : m_stepList)
    if (s->m_id == id) return s.get();
  return nullptr;
}

QVTutorialInfo* QVTutorialDataMgr::GetInfo(int32_t id) const {
  Sync();
  for (const auto* list : {&m_cityTrlInfoList, &m_battleStartTrlInfoList, &m_battleEndTrlInfoList, &m_unlimitedTrlInfoList})
    for (QVTutorialInfo* i : *list)
      if (i->m_id == id) return i;
  return nullptr;
}

QVTutorialStep* QVTutorialDataMgr::GetFirstStep(const QVTutorialInfo* info) const {
  if (!info) return nullptr;
  QVTutorialStep* first = GetStep(info->m_startStepId);
  if (!first) return nullptr;
  // A first step for scene 1 is passed over when the area check reports a town: with start step 10
  // leading to 11, the guide begins at 11. If the table lacks 11, the result is null.
  if (first->m_actionScene == 1 && QVSceneDataMgr::CheckAreaTypeIfTown(0)) return GetStep(first->m_nextStepId);
  return first;
}

bool QVTutorialDataMgr::Kind(const QVTutorialInfo* info, bool force) const {
  // The test excludes rather than matches: a forced query refuses type 2 and the other refuses
  // type 1, so a guide of some other type passes both.
  return force ? info->m_type != E_WEAK : info->m_type != E_FORCE;
}

// Not finished, the level reached and the task to pass completed.
bool QVTutorialDataMgr::Common(const QVTutorialInfo* info) const {
  if (IsTutorialFinished(info->m_id)) return false;
  if (QVPlayerView::Get().Level() < info->m_characterLvNeed) return false;
  return info->m_passQuestNeed < 1 || QVTaskController::Get()->IsCompleteTask(info->m_passQuestNeed);
}

namespace {
// The selection reads the city task tracker, the features and the window stack.
bool SystemActive(int32_t id) { return id < 1 || QVFunctionOpen::GetInstance()->IsSystemActive(id); }

// The id of the window on top of the stack; none when the stack is empty.
std::optional<int32_t> TopWindowId() {
  QVUIWindowMgr* mgr = QVUIWindowMgr::SharedInstance();
  QVUIWindow* top = mgr ? mgr->GetTop() : nullptr;
  return top ? std::optional<int32_t>(top->WndID()) : std::nullopt;
}
}  // namespace

QVTutorialInfo* QVTutorialDataMgr::GetCityCanDoInfo(bool force) const {
  Sync();
  for (QVTutorialInfo* i : m_cityTrlInfoList) {
    if (i->m_startStepId < 1 || !Kind(i, force) || i->m_eventType != E_CITY || !Common(i)) continue;
    // The first step is looked up here only for guides tied to a feature; for the rest,
    // _StartGuide does that lookup.
    if (i->m_activeSystemId >= 1 && (!SystemActive(i->m_activeSystemId) || !GetFirstStep(i))) continue;
    if (i->m_prevGuideId >= 1 && !IsTutorialFinished(i->m_prevGuideId)) continue;
    return i;
  }
  return nullptr;
}

QVTutorialInfo* QVTutorialDataMgr::GetBattleStartCanDoInfo(int32_t levelId, bool force) const {
  Sync();
  for (QVTutorialInfo* i : m_battleStartTrlInfoList) {
    if (i->m_startStepId < 1 || !Kind(i, force) || i->m_eventType != E_BATTLE_START || !Common(i)) continue;
    if (i->m_battleQuestNeed >= 1 && !QVTaskItem::CheckIsInCurrentTask(i->m_battleQuestNeed)) continue;
    if (!SystemActive(i->m_activeSystemId)) continue;
    // With m_enterBattleLevel 305 the guide starts only in level 305; 0 accepts any level.
    if (i->m_enterBattleLevel >= 1 && i->m_enterBattleLevel != levelId) continue;
    if (!GetFirstStep(i)) continue;
    if (i->m_prevGuideId >= 1 && !IsTutorialFinished(i->m_prevGuideId)) continue;
    return i;
  }
  return nullptr;
}

QVTutorialInfo* QVTutorialDataMgr::GetBattleEndCanDoInfo() const {
  Sync();
  for (QVTutorialInfo* i : m_battleEndTrlInfoList) {
    // There is no force flag: weak guides are refused here, so the forced and the weak manager get
    // the same answer.
    if (i->m_startStepId == 0 || i->m_type == E_WEAK || i->m_eventType != E_BATTLE_END || !Common(i)) continue;
    if (!SystemActive(i->m_activeSystemId)) continue;
    if (i->m_prevGuideId >= 1 && !IsTutorialFinished(i->m_prevGuideId)) continue;
    return i;
  }
  return nullptr;
}

QVTutorialInfo* QVTutorialDataMgr::GetCityUnfinishedInfo() const {
  Sync();
  for (QVTutorialInfo* i : m_cityTrlInfoList)
    if (!IsTutorialFinished(i->m_id)) return i;
  return nullptr;
}

bool QVTutorialDataMgr::CheckIfFirstStepCanDo(const QVTutorialInfo* info) const {
  const QVTutorialStep* step = info ? GetStep(info->m_startStepId) : nullptr;
  if (!step) return false;
  if (step->m_actionScene < 1) return true;
  const std::optional<int32_t> top = TopWindowId();
  // Scene 1 means no window may be open. Higher scenes need a mapped window on top: scene 3 needs
  // window 63, and window 50 would give scene 2.
  if (step->m_actionScene == 1) return !top;
  if (!top) return false;
  auto it = m_windowSceneDict.find(*top);
  return it != m_windowSceneDict.end() && it->second == step->m_actionScene;
}

void QVTutorialDataMgr::ChangeContentToFake() {
  if (!QVPlatformDataMgr::SharedInstance()->IsFakeModel()) return;
  // Rebuilds first if the table changed; otherwise the next query would do it and discard the
  // replaced text.
  Sync();
  for (auto& s : m_stepList)
    if (!s->m_descFake.empty()) s->m_desc = s->m_descFake;
}
