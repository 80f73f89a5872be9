#pragma once
// The load step: every config table read in one fixed order, in one frame,
// at the login screen (and again whenever the data on disk may have
// changed). A routine named "LoadAllLocalDataProc" runs the 18 loaders at
// once, then waits one frame and ends.
//
// Each loader reads into new objects and swaps them in only when the whole
// step succeeded, so a missing or corrupt file leaves the tables of the
// previous pass, and a second pass replaces list tables instead of
// appending. The first failing step ends the pass: it is logged with the
// step and the file, and reported as the pass's result so that the login
// does not go on with half the tables.
//
// The managers of higher areas that keep the tables install their loaders
// with SetLoader; until then a step keeps its decoded roots in
// QVConfigTables. Managers of this folder (the VIP tables) are the steps'
// own loaders. Main thread only.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "client/config/config_codec.h"
#include "client/config/qv_text_tables.h"
#include "generated/config/records.h"
#include "platform/engine/component.h"
#include "platform/engine/routine.h"

struct QVConfigLoadResult {
  bool ok = false;
  int failedStep = 0;  // 1 to 18; 0 when every step ran
  std::string loader;  // the failed step's loader
  std::string fileName;
  std::string error;
};

// The tables of the steps whose managers have not installed loaders.
struct QVConfigTables {
  std::shared_ptr<const LocalDataProto::QVLocalItemList> items;
  std::shared_ptr<const LocalDataProto::QVLocalCharacterList> pets;
  std::shared_ptr<const LocalDataProto::QVLocalSkillList> skills;
  std::shared_ptr<const LocalDataProto::QVCharacterProfile> commonProfile;
  std::vector<QVLocalRiskerShopInfo> riskerShop;
  std::vector<SystemActiveXml> functionOpen;
  std::shared_ptr<const LocalDataProto::QVLocalQuestCntx> quests;
  // The UI system's text tables and creature-centre tables.
  std::map<int, TrainingSysXml> trainingSys;
  std::map<int, TrainingLockXml> trainingLock;
  std::map<int, VxStoreXml> vxStore;
  std::map<int, ActivityunlockXml> activityUnlock;
  std::map<int, MakePlayerXmlData> makePlayer;
  std::map<int, SystemActiveXml> systemActive;
  std::map<int, RengnXmlData> signIn;
  std::map<int, ActivityXml> eliteFourRaid;
  std::shared_ptr<const LocalDataProto::QVElfCenterInfo> elfCenter;
  std::shared_ptr<const LocalDataProto::QVPropertyInfo> property;
  std::shared_ptr<const LocalDataProto::QVSendInfo> sendTask;
  std::shared_ptr<const LocalDataProto::QVTutoriaContext> guide;
  std::shared_ptr<const LocalDataProto::QVLocalUserData> userData;
  std::shared_ptr<const LocalDataProto::QVLocalSceneInfo> scene;
  std::shared_ptr<const LocalDataProto::QVPersonalityInfo> personality;
  std::shared_ptr<const LocalDataProto::QVLocalActiviyInfo> activity;
  std::shared_ptr<const LocalDataProto::QVLocalRuneSys> runeSys;
  std::vector<LocalDataProto::QVLocalStoryChatInfo> storyChat;

  static QVConfigTables& Instance();
};

class QVInstallRecord;

class QVConfigLoad {
 public:
  static constexpr int kStepCount = 18;
  static constexpr const char* kRoutineName = "LoadAllLocalDataProc";

  struct Step {
    int number;
    std::string loader;                  // "QVSkillDataMgr.LoadLocalData"
    std::vector<std::string> fileNames;  // what it reads, for the log
    std::function<void()> run;           // throws on failure
  };

  // The steps in load order.
  static const std::vector<Step>& Steps();
  // Replaces the loader of step `number` (1 to 18); others are refused
  // (logged).
  static void SetLoader(int number, std::function<void()> run);
  // The same under an install record: its Undo puts back the loader that
  // stood before.
  static void SetLoader(QVInstallRecord& record, int number, std::function<void()> run);

  // Runs every step in order, stopping at the first that throws.
  static QVConfigLoadResult RunSteps();
  // The routine: the steps at once, then one frame's wait.
  static engine::Routine LoadAllLocalDataProc();
  // Starts the routine on the host (the login window), under its name.
  static engine::RoutineHandle LoadAllLocalData(engine::Component& host);

  static const QVConfigLoadResult& LastResult();

  // Reads a table file into a new root; throws QVConfigLoadError. The root
  // is the caller's alone until published, so it may still be adjusted.
  template <class T>
  static std::shared_ptr<T> ReadRoot(const std::string& fileName);

  // The built-in loaders again, no result, no tables (tests).
  static void ResetForTests();
};

namespace qv_config_load_detail {
std::string ReadTableBytes(const std::string& fileName);
[[noreturn]] void FailDecode(const std::string& fileName, const std::string& error);
}  // namespace qv_config_load_detail

template <class T>
std::shared_ptr<T> QVConfigLoad::ReadRoot(const std::string& fileName) {
  const std::string bytes = qv_config_load_detail::ReadTableBytes(fileName);
  auto fresh = std::make_shared<T>();
  std::string error;
  if (!LocalDataProto::Decode(bytes, *fresh, &error, fileName)) qv_config_load_detail::FailDecode(fileName, error);
  return fresh;
}
