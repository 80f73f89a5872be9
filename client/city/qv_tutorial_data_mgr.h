/*
 * Copies config records into mutable classes of the same shape and declares the singleton that
 * owns the copies. Steps form a chain: a guide names its start step and each step names the next,
 * with an id below 1 ending the chain. The manager hands out raw pointers into its own storage,
 * while finished ids sit in separate lists that outlive a table change. A few fixed guide ids
 * serve as milestones for questions about overall progress.
 */
#pragma once
// The guide table and the guides' progress: which guide may start in the
// city, at a battle's start or end, and which guides and key steps the
// server has recorded. The step machines keep pointers to the records and
// change `m_isFinished`, `m_maskWidth` and `m_maskHeight` in place. Main
// thread only.

#include <cstdint>
#include <map>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "generated/config/records.h"
#include "generated/protocol/messages.h"

// One guide and one step: the table's records, changed in place at run time.
class QVTutorialInfo {
 public:
  QVTutorialInfo() = default;
  explicit QVTutorialInfo(const LocalDataProto::QVTutorialInfo& r)
      : m_id(r.m_id),
        m_type(r.m_type),
        m_startStepId(r.m_startStepId),
        m_endStepId(r.m_endStepId),
        m_characterLvNeed(r.m_characterLvNeed),
        m_chapterLvNeed(r.m_chapterLvNeed),
        m_passQuestNeed(r.m_passQuestNeed),
        m_skipable(r.m_skipable),
        m_stepRecord(r.m_stepRecord),
        m_prevGuideId(r.m_prevGuideId),
        m_enterBattleLevel(r.m_enterBattleLevel),
        m_activeSystemId(r.m_activeSystemId),
        m_eventType(r.m_eventType),
        m_isFinished(r.m_isFinished),
        m_isCompleteNeedBattleFinish(r.m_isCompleteNeedBattleFinish),
        m_battleQuestNeed(r.m_battleQuestNeed) {}

  int32_t m_id = 0;
  int32_t m_type = 0;
  int32_t m_startStepId = 0;
  // Completion is reported after this step even when more steps follow, unless
  // m_isCompleteNeedBattleFinish is set.
  int32_t m_endStepId = 0;
  // Lowest player level at which the guide is offered; a player at exactly this level qualifies.
  int32_t m_characterLvNeed = 0;
  int32_t m_chapterLvNeed = 0;
  // Task that must be complete before the guide is offered; below 1 means none.
  int32_t m_passQuestNeed = 0;
  bool m_skipable = false;
  bool m_stepRecord = false;
  int32_t m_prevGuideId = 0;
  int32_t m_enterBattleLevel = 0;
  int32_t m_activeSystemId = 0;
  int32_t m_eventType = 0;
  // Cleared when the guide starts and set when completion is sent at m_endStepId, so the end of
  // the chain doesn't send it twice.
  bool m_isFinished = false;
  bool m_isCompleteNeedBattleFinish = false;
  int32_t m_battleQuestNeed = 0;
};
class QVTutorialStep {
 public:
  QVTutorialStep() = default;
  explicit QVTutorialStep(const LocalDataProto::QVTutorialStep& r)
      : m_id(r.m_id),
        m_nextStepId(r.m_nextStepId),
        m_compenontPath(r.m_compenontPath),
        m_operationMode(r.m_operationMode),
        m_desc(r.m_desc),
        m_arrowRotation(r.m_arrowRotation),
        m_needMask(r.m_needMask),
        m_maskWidth(r.m_maskWidth),
        m_maskHeight(r.m_maskHeight),
        m_stepDuration(r.m_stepDuration),
        m_beginSubtitleId(r.m_beginSubtitleId),
        m_endSubtitleId(r.m_endSubtitleId),
        m_cameraSize(r.m_cameraSize),
        m_colliderName(r.m_colliderName),
        m_arrowPosX(r.m_arrowPosX),
        m_arrowPosY(r.m_arrowPosY),
        m_recordStepId(r.m_recordStepId),
        m_needRecord(r.m_needRecord),
        m_actionScene(r.m_actionScene),
        m_isEffActive(r.m_isEffActive),
        m_dialogSoundFile(r.m_dialogSoundFile),
        m_offsetCollideX(r.m_offsetCollideX),
        m_offsetCollideY(r.m_offsetCollideY),
        m_isPathFinding(r.m_isPathFinding),
        m_descFake(r.m_descFake) {}

  int32_t m_id = 0;
  // Below 1 ends the guide; a positive id that the table lacks stops it with an error.
  int32_t m_nextStepId = 0;
  std::string m_compenontPath;
  int32_t m_operationMode = 0;
  std::string m_desc;
  int32_t m_arrowRotation = 0;
  bool m_needMask = false;
  int32_t m_maskWidth = 0;
  int32_t m_maskHeight = 0;
  // Milliseconds: 1500 gives a wait of 1.5 seconds once the target is found.
  int32_t m_stepDuration = 0;
  int32_t m_beginSubtitleId = 0;
  int32_t m_endSubtitleId = 0;
  float m_cameraSize = 0;
  std::string m_colliderName;
  int32_t m_arrowPosX = 0;
  int32_t m_arrowPosY = 0;
  // When this id is already recorded, the step is passed over without being shown; below 1 turns
  // that check off.
  int32_t m_recordStepId = 0;
  bool m_needRecord = false;
  // Below 1 fits any screen, 1 needs no open window, and higher values are scene numbers from
  // m_windowSceneDict.
  int32_t m_actionScene = 0;
  bool m_isEffActive = false;
  std::string m_dialogSoundFile;
  int32_t m_offsetCollideX = 0;
  int32_t m_offsetCollideY = 0;
  bool m_isPathFinding = false;
  std::string m_descFake;
};

enum GuideForceType : int32_t { E_FORCE = 1, E_WEAK = 2 };
// The table's m_eventType is compared with these values to choose a guide's list, so renumbering
// them would misfile guides. E_MAX is not a trigger and is rejected.
enum GuideEventType : int32_t { E_UNLIMITED = 0, E_CITY = 1, E_BATTLE_END = 2, E_BATTLE_START = 3, E_MAX = 4 };
enum class OperationType : int32_t { E_NONE = 0, E_ON_CLICK = 1, E_ON_DOUBLE_CLICK = 2, E_ON_PRESS = 3, E_MAX = 4 };

class QVTutorialDataMgr {
 public:
  static constexpr int32_t CST_FINAL_FORCE_GUIDE = 800100026;
  static constexpr int32_t kNextAtOnceGuide = 800100011;
  static constexpr int32_t kLastGuide = 800100034;

  static QVTutorialDataMgr* SharedInstance();

  // Takes the guide table the config load read ("/Xml/RC2/guide.pb");
  // the finished lists stay. Queries take a newly loaded table themselves.
  void LoadData();
  // The table from records already read (the config load step's).
  void SetTable(const LocalDataProto::QVTutoriaContext& table);
  void ClearData();
  void UpdateFinishedList(const protocol::GuideInfoSC& info);
  void AddFinishedTrlId(int32_t id) { m_finishedTrlIdList.push_back(id); }
  void AddFinishedKeyStepId(int32_t id) { m_finishedKeyStepIdList.push_back(id); }
  bool IsTutorialFinished(int32_t id) const;
  bool IsStepFinished(int32_t id) const;

  QVTutorialStep* GetStep(int32_t id) const;
  QVTutorialInfo* GetInfo(int32_t id) const;
  QVTutorialStep* GetFirstStep(const QVTutorialInfo* info) const;
  QVTutorialInfo* GetCityCanDoInfo(bool force) const;
  QVTutorialInfo* GetBattleStartCanDoInfo(int32_t levelId, bool force) const;
  QVTutorialInfo* GetBattleEndCanDoInfo() const;
  QVTutorialInfo* GetCityUnfinishedInfo() const;
  bool CheckIfFirstStepCanDo(const QVTutorialInfo* info) const;

  // Looks for one id instead of checking every forced guide, so it relies on that guide being
  // finished last.
  bool IsAllForceGuideFinished() const { return IsTutorialFinished(CST_FINAL_FORCE_GUIDE); }
  bool IsAllGuideFinished() const { return IsTutorialFinished(kLastGuide); }
  static bool IsFinalForceGuide(const QVTutorialInfo* info) { return info && info->m_id == CST_FINAL_FORCE_GUIDE; }
  static bool CheckIfCanDoNextGuideWhenFinished(const QVTutorialInfo* info) {
    return info && info->m_id == kNextAtOnceGuide;
  }
  void ChangeContentToFake();

  bool IsSkipTutorial = false;
  // Owns the steps; pointers from GetStep hold until SetTable clears the list.
  std::vector<std::unique_ptr<QVTutorialStep>> m_stepList;
  std::vector<QVTutorialInfo*> m_cityTrlInfoList;
  std::vector<QVTutorialInfo*> m_battleStartTrlInfoList;
  std::vector<QVTutorialInfo*> m_battleEndTrlInfoList;
  std::vector<QVTutorialInfo*> m_unlimitedTrlInfoList;
  // May hold an id more than once, as ids are appended without a search.
  std::vector<int32_t> m_finishedTrlIdList;
  std::vector<int32_t> m_finishedKeyStepIdList;
  // Window id to scene number, filled by the constructor and left alone by table reloads.
  std::map<int32_t, int32_t> m_windowSceneDict;

 private:
  QVTutorialDataMgr();
  // The tests the three queries share, in their order.
  bool Kind(const QVTutorialInfo* info, bool force) const;
  bool Common(const QVTutorialInfo* info) const;
  void Sync() const;
  // Owns the guides that the four trigger lists point to.
  std::vector<std::unique_ptr<QVTutorialInfo>> infos_;
  // Address of the config table at the last SetTable, used only for comparison and not
  // dereferenced.
  const void* loadedFrom_ = nullptr;
};
