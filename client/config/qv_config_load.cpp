/*
 * Runs the numbered load steps one after another and publishes what they read in process-wide
 * tables. A loader reads its files into locals, throws when a file is missing or does not decode,
 * and assigns to the shared tables after that, so a failed read leaves the old values standing.
 * RunSteps turns the first exception into a result, logs it and keeps it for LastResult. SetLoader
 * can put another loader in a step's place, by number, before or between passes. Steps, result and
 * tables are function-local singletons without locks.
 */
#include "client/config/qv_config_load.h"

#include "client/core/qv_install_record.h"

#include "client/config/qv_local_data_mgr.h"
#include "client/config/qv_localization.h"
#include "client/config/qv_vip_local_data_mgr.h"
#include "client/core/qv_atlas_res_mgr.h"
#include "client/core/qv_file_utils.h"
#include "platform/engine/log.h"

namespace qv_config_load_detail {

// Turns an unreadable file into an exception, which is what makes a missing table end the pass
// instead of decoding as an empty one.
std::string ReadTableBytes(const std::string& fileName) {
  std::optional<std::string> bytes = QVFileUtils::ReadPbFileBytes(fileName);
  if (!bytes) throw QVConfigLoadError(fileName, "the file cannot be read");
  // The move is explicit because *bytes is not a plain local name; without it the whole file's
  // bytes would be copied.
  return std::move(*bytes);
}

// Must not return: ReadRoot and LoadStoryChat go straight on to use the decoded object after
// calling it in their failure branch.
void FailDecode(const std::string& fileName, const std::string& error) {
  throw QVConfigLoadError(fileName, "the table does not decode: " + error);
}

}  // namespace qv_config_load_detail

namespace {

using LocalDataProto::QVLocalStoryChatInfo;

QVConfigTables& Tables() { return QVConfigTables::Instance(); }

// Step 9: the UI system's tables, swapped in together.
void LoadUiTables() {
  // Every read comes before the first assignment below. If SendTask.pb, the last one, throws, the
  // ten tables already read are dropped with the locals and the shared ones stay untouched.
  auto trainingSys = QVTextTable::ReadMap<TrainingSysXml>();
  auto trainingLock = QVTextTable::ReadMap<TrainingLockXml>();
  auto vxStore = QVTextTable::ReadMap<VxStoreXml>();
  auto activityUnlock = QVTextTable::ReadMap<ActivityunlockXml>();
  auto makePlayer = QVTextTable::ReadMap<MakePlayerXmlData>();
  // The same source as step 7, read here as a map by integer key and there as a list in row order;
  // a change to its format touches both.
  auto systemActive = QVTextTable::ReadMap<SystemActiveXml>();
  auto signIn = QVTextTable::ReadMap<RengnXmlData>();
  auto eliteFourRaid = QVTextTable::ReadMap<ActivityXml>();
  auto elfCenter = QVConfigLoad::ReadRoot<LocalDataProto::QVElfCenterInfo>("/Xml/RC2/ElfCenter.pb");
  auto property = QVConfigLoad::ReadRoot<LocalDataProto::QVPropertyInfo>("/Xml/RC2/Property.pb");
  auto sendTask = QVConfigLoad::ReadRoot<LocalDataProto::QVSendInfo>("/Xml/RC2/SendTask.pb");
  // From here on there are just moves, no file access, so the group is not left half replaced by a
  // failed read.
  QVConfigTables& t = Tables();
  t.trainingSys = std::move(trainingSys);
  t.trainingLock = std::move(trainingLock);
  t.vxStore = std::move(vxStore);
  t.activityUnlock = std::move(activityUnlock);
  t.makePlayer = std::move(makePlayer);
  t.systemActive = std::move(systemActive);
  t.signIn = std::move(signIn);
  t.eliteFourRaid = std::move(eliteFourRaid);
  t.elfCenter = std::move(elfCenter);
  t.property = std::move(property);
  t.sendTask = std::move(sendTask);
}

// Step 18: a bare list, read into a new list that replaces the old one.
void LoadStoryChat() {
  const std::string file = "/Xml/RC2/storyChat.pb";
  const std::string bytes = qv_config_load_detail::ReadTableBytes(file);
  std::vector<QVLocalStoryChatInfo> lines;
  std::string error;
  // The list is decoded into a local, so lines decoded before an error are thrown away with it.
  if (!LocalDataProto::DecodeList(bytes, lines, &error, file)) qv_config_load_detail::FailDecode(file, error);
  Tables().storyChat = std::move(lines);
}

// Builds the loader for a step with one file and one slot. The closure holds the member pointer
// and file name by value, since it runs long after Root has returned. A throw from ReadRoot comes
// before the assignment, and the stored pointer is to const, so readers cannot change a published
// table.
template <class T>
std::function<void()> Root(std::shared_ptr<const T> QVConfigTables::*slot, std::string file) {
  return [slot, file] { Tables().*slot = QVConfigLoad::ReadRoot<T>(file); };
}

// Entries must stay in number order without gaps, because SetLoader finds step n at index n - 1.
std::vector<QVConfigLoad::Step> BuiltInSteps() {
  using S = QVConfigLoad::Step;
  return {
      S{1, "QVLocalization.LoadAllLanguageInfos", {"/Xml/RC2/AllLanguages.pb"},
        [] { QVLocalization::LoadAllLanguageInfos(); }},
      S{2, "QVItemDataMgr.LoadLocalItemsData", {"/Xml/RC2/items.pb"},
        Root(&QVConfigTables::items, "/Xml/RC2/items.pb")},
      S{3, "QVCharacterDataMgr.LoadLocalCharacterData", {"/Xml/RC2/pets.pb"},
        Root(&QVConfigTables::pets, "/Xml/RC2/pets.pb")},
      S{4, "QVAtlasResMgr.LoadAllAtlasRes", {}, [] { QVAtlasResMgr::SharedInstance()->LoadAllAtlasRes(); }},
      S{5, "QVSkillDataMgr.LoadLocalData",
        {"/Xml/RC2/skill.pb", "/Xml/Characters/ProfilesPb/VX_Monster_Common.pb"},
        [] {
          // Both files are read before either is published, so skills and the common profile come
          // from the same pass.
          auto skills = QVConfigLoad::ReadRoot<LocalDataProto::QVLocalSkillList>("/Xml/RC2/skill.pb");
          auto profile = QVConfigLoad::ReadRoot<LocalDataProto::QVCharacterProfile>(
              "/Xml/Characters/ProfilesPb/VX_Monster_Common.pb");
          Tables().skills = std::move(skills);
          Tables().commonProfile = std::move(profile);
        }},
      S{6, "QVRiskerShopDataMgr.LoadRiskerShopData", {std::string(QVLocalRiskerShopInfo::kFile)},
        [] { Tables().riskerShop = QVTextTable::ReadList<QVLocalRiskerShopInfo>(); }},
      S{7, "QVFunctionOpenDataMgr.LoadFunctionOpenData", {std::string(SystemActiveXml::kFile)},
        [] { Tables().functionOpen = QVTextTable::ReadList<SystemActiveXml>(); }},
      S{8, "QVTaskDataMgr.LoadLocalData", {"/Xml/RC2/allQuest.pb"},
        Root(&QVConfigTables::quests, "/Xml/RC2/allQuest.pb")},
      S{9, "QVUISystem.LoadXmlData", {"the UI text tables", "/Xml/RC2/ElfCenter.pb"}, LoadUiTables},
      S{10, "QVVipLocalDataMgr.LoadLocalData", {"/Xml/RC2/vipExp.rc2", "/Xml/RC2/vipPrivilege.pb"},
        [] { QVVipLocalDataMgr::GetInstance()->LoadLocalDataOrThrow(); }},
      S{11, "QVTutorialDataMgr.LoadData", {"/Xml/RC2/guide.pb"},
        Root(&QVConfigTables::guide, "/Xml/RC2/guide.pb")},
      S{12, "QVUserDataMgr.LoadLocalData", {"/Xml/RC2/userData.pb"},
        Root(&QVConfigTables::userData, "/Xml/RC2/userData.pb")},
      S{13, "QVLocalization.UpdateLanguage", {"the localisation file", "/Xml/Characters/Data/Lang.cfg"},
        [] { QVLocalization::UpdateLanguage(); }},
      S{14, "QVSceneDataMgr.LoadLocalSceneData", {"/Xml/RC2/scene.pb"},
        Root(&QVConfigTables::scene, "/Xml/RC2/scene.pb")},
      S{15, "QVPersonalityDataMgr.LoadLocalPersonalityData", {"/Xml/RC2/Personality.pb"},
        Root(&QVConfigTables::personality, "/Xml/RC2/Personality.pb")},
      S{16, "QVLocalActivityDataMgr.LoadLoaclActivityData", {"/Xml/RC2/activity.pb"},
        Root(&QVConfigTables::activity, "/Xml/RC2/activity.pb")},
      S{17, "QVLocalDataMgr.F_Init", {"/Xml/RC2/RuneSys.pb"}, [] { QVLocalDataMgr::Instance()->F_Init(); }},
      S{18, "QVStoryChatDataMgr.LoadLocalQuestData", {"/Xml/RC2/storyChat.pb"}, LoadStoryChat},
  };
}

// Built on first use and never destroyed, so a loader installed before the first pass is kept and
// the list outlives other statics at exit.
std::vector<QVConfigLoad::Step>& MutableSteps() {
  static auto* steps = new std::vector<QVConfigLoad::Step>(BuiltInSteps());
  return *steps;
}

QVConfigLoadResult& Result() {
  static auto* result = new QVConfigLoadResult();
  return *result;
}

}  // namespace

QVConfigTables& QVConfigTables::Instance() {
  static auto* tables = new QVConfigTables();
  return *tables;
}

// Refers to the live list, so a later SetLoader shows through it. ResetForTests assigns a whole
// new list, after which references to single steps must not be used.
const std::vector<QVConfigLoad::Step>& QVConfigLoad::Steps() { return MutableSteps(); }

// Swaps just the function; number, loader name and file names stay, so the log still shows the
// built-in name. An empty function is refused because calling it during a pass would throw.
void QVConfigLoad::SetLoader(int number, std::function<void()> run) {
  if (number < 1 || number > kStepCount || !run) {
    engine::Debug::LogError("QVConfigLoad: no load step " + std::to_string(number) + " to replace");
    return;
  }
  // The range check has to come first: 0 would become a huge index after the cast.
  MutableSteps()[static_cast<size_t>(number - 1)].run = std::move(run);
}

void QVConfigLoad::SetLoader(QVInstallRecord& record, int number, std::function<void()> run) {
  // The check is repeated here because the standing loader is read by index below, and because a
  // refused call must not leave an undo entry.
  if (number < 1 || number > kStepCount || !run) {
    SetLoader(number, std::move(run));  // logs the refusal
    return;
  }
  // Copied before the replacement, as the undo needs it. With A installed over the built-in loader
  // and B over A, undoing B brings back A and undoing A the built-in one.
  std::function<void()> standing = Steps()[static_cast<size_t>(number - 1)].run;
  SetLoader(number, std::move(run));
  record.Did([number, standing = std::move(standing)] { SetLoader(number, standing); });
}

// Steps before the failing one keep their new tables: if step 5 throws, 1 to 4 are already
// replaced while 5 to 18 still hold the previous pass.
QVConfigLoadResult QVConfigLoad::RunSteps() {
  QVConfigLoadResult result;
  result.ok = true;
  for (const Step& step : Steps()) {
    try {
      step.run();
      // Success skips the failure handling below the catch blocks.
      continue;
    } catch (const QVConfigLoadError& e) {
      // This type must be caught before std::exception, its base, or the file name would be lost.
      // For other exceptions fileName stays empty.
      result.fileName = e.fileName();
      result.error = e.what();
    } catch (const std::exception& e) {
      result.error = e.what();
    } catch (...) {
      result.error = "unknown error";
    }
    result.ok = false;
    result.failedStep = step.number;
    result.loader = step.loader;
    engine::Debug::LogError("LoadAllLocalData: step " + std::to_string(step.number) + " " + step.loader +
                            " failed, the load stops here: " + result.error);
    break;
  }
  if (result.ok) engine::Debug::Trace("LoadAllLocalData: all config tables loaded");
  // Stored for failed passes too, since the routine drops the return value and its callers have to
  // ask LastResult.
  Result() = result;
  return result;
}

// No suspension happens between steps, so other routines cannot see a pass half done; the wait
// comes after the last step.
engine::Routine QVConfigLoad::LoadAllLocalDataProc() {
  RunSteps();
  co_await engine::NextFrame();
}

engine::RoutineHandle QVConfigLoad::LoadAllLocalData(engine::Component& host) {
  return host.StartCoroutine(kRoutineName, LoadAllLocalDataProc());
}

// Before the first pass ok is false with failedStep 0; after a failure failedStep is at least 1.
// The reference shows the next pass's result once that has run.
const QVConfigLoadResult& QVConfigLoad::LastResult() { return Result(); }

// Loaders installed with SetLoader are dropped as well. State kept outside QVConfigTables, such as
// the VIP manager's lists, is not cleared here.
void QVConfigLoad::ResetForTests() {
  MutableSteps() = BuiltInSteps();
  Result() = {};
  QVConfigTables::Instance() = {};
}
