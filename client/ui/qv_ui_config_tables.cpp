#include "client/ui/qv_ui_config_tables.h"

#include <utility>

#include "client/config/qv_pb_file.h"
#include "client/core/qv_file_utils.h"
#include "client/core/qv_utils.h"
#include "client/ui/qv_ui_system.h"
#include "client/ui/qv_ui_xml.h"
#include "platform/engine/log.h"
#include "platform/uikit/localization.h"

namespace {

std::shared_ptr<const QVUIConfigTables>& Slot() {
  static auto* tables = new std::shared_ptr<const QVUIConfigTables>(std::make_shared<QVUIConfigTables>());
  return *tables;
}

QVUIConfigTables::Hooks& TheHooks() {
  static auto* h = new QVUIConfigTables::Hooks();
  return *h;
}

void Field(const QVUIXmlElement& row, std::string_view name, int& out) {
  if (const QVUIXmlElement* e = row.FirstChild(name)) out = QVUtils::ParseInt(e->text());
}
void Field(const QVUIXmlElement& row, std::string_view name, bool& out) {
  if (const QVUIXmlElement* e = row.FirstChild(name)) out = QVUtils::ParseBool(e->text());
}
void Field(const QVUIXmlElement& row, std::string_view name, std::string& out) {
  if (const QVUIXmlElement* e = row.FirstChild(name)) out = e->text();
}

// Rows from the first element named `recordName` on, through every later
// sibling whatever its name, keyed by position. Nothing when the file cannot
// be read or parsed (the caller keeps its old table).
template <class Record, class Fill>
std::optional<std::map<int, Record>> ReadTable(const QVUIConfigTables::TextSource& source, std::string_view path,
                                               std::string_view recordName, Fill fill) {
  std::optional<std::string> text = source(path);
  if (!text) {
    engine::Debug::LogError("UI config table " + std::string(path) + " cannot be read; the old table stays");
    return std::nullopt;
  }
  QVUIXmlDocument doc = QVUIXmlDocument::Parse(*text);
  if (!doc.root()) {
    engine::Debug::LogError("UI config table " + std::string(path) + " is not valid XML (" + doc.error() +
                            "); the old table stays");
    return std::nullopt;
  }
  std::map<int, Record> rows;
  int index = 0;
  for (const QVUIXmlElement* row = doc.root()->FirstChild(recordName); row; row = row->NextSibling(), ++index) {
    Record record;
    fill(*row, record);
    rows.emplace(index, std::move(record));
  }
  return rows;
}

// A fresh root from `path`; nothing (logged) when the file does not decode.
template <class Root>
std::shared_ptr<const Root> ReadPbRoot(std::string_view path) {
  auto fresh = std::make_shared<Root>();
  if (LocalDataProto::ReadPbFile(path, *fresh)) return fresh;
  engine::Debug::LogError("UI config table " + std::string(path) + " cannot be decoded; the old table stays");
  return nullptr;
}

}  // namespace

std::shared_ptr<const QVUIConfigTables> QVUIConfigTables::Current() { return Slot(); }

void QVUIConfigTables::SetCurrent(std::shared_ptr<const QVUIConfigTables> tables) {
  Slot() = tables ? std::move(tables) : std::make_shared<QVUIConfigTables>();
}

void QVUIConfigTables::SetHooks(Hooks hooks) { TheHooks() = std::move(hooks); }

bool QVUIConfigTables::LoadXmlTables(const TextSource& given) {
  const TextSource source = given ? given : TextSource([](std::string_view path) {
    return QVFileUtils::ReadXmlFile(path);
  });
  auto next = std::make_shared<QVUIConfigTables>(*Current());
  bool allRead = true;
  auto take = [&allRead](auto& target, auto rows) {
    if (rows) target = std::move(*rows);
    else allRead = false;
  };

  take(next->m_TrainingSysXml,
       ReadTable<TrainingSysXml>(source, "/Xml/RC2/trainingSys.rc2", "trainingSys", [](const auto& e, auto& r) {
         Field(e, "trainingLv", r.m_TrainingLv);
         Field(e, "levelUpCost", r.m_LevelUpCost);
         Field(e, "expPerSecond", r.m_ExpPerSecond);
       }));
  take(next->m_TrainingLockXml,
       ReadTable<TrainingLockXml>(source, "/Xml/RC2/trainingUnitUnlockCondition.rc2", "trainingUnitUnlockCondition",
                                  [](const auto& e, auto& r) {
                                    Field(e, "trainingUnitId", r.m_TrainingUnitId);
                                    Field(e, "isOpenDefault", r.m_IsOpenDefaults);
                                    Field(e, "unlockCost", r.m_UnlockCost);
                                  }));
  take(next->m_VxStoreXml,
       ReadTable<VxStoreXml>(source, "/Xml/RC2/vxStore.rc2", "vxStore", [](const auto& e, auto& r) {
         Field(e, "storeContent", r.m_StoreContent);
         Field(e, "unlockGoldCost", r.m_UnlockGoldCost);
         Field(e, "unlockCrystalCost", r.m_UnlockCrystalCost);
       }));
  take(next->m_ActivityunlockXml,
       ReadTable<ActivityunlockXml>(source, "/Xml/RC2/unlockCondition.rc2", "unlockCondition",
                                    [](const auto& e, auto& r) {
                                      Field(e, "unlockConditionId", r.XnlDate_1);
                                      Field(e, "userLvCondition", r.XnlDate_2);
                                    }));
  take(next->m_MakePlayerXml,
       ReadTable<MakePlayerXmlData>(source, "/Xml/RC2/VxChoosen.rc2", "VxChoosen", [](const auto& e, auto& r) {
         Field(e, "orederId", r.orederId);
         Field(e, "vxId", r.vxId);
         Field(e, "defaultLv", r.defaultLv);
       }));
  auto active = ReadTable<SystemActiveXml>(source, "/Xml/RC2/systemActive.rc2", "systemActive",
                                           [](const auto& e, auto& r) {
                                             Field(e, "systemName", r.XnlDate_1);
                                             Field(e, "activeAccountLv", r.XnlDate_2);
                                             Field(e, "systemId", r.XnlDate_3);
                                           });
  if (active) {
    next->m_SystemActiveXml = std::move(*active);
    const std::string training = uikit::Localization::Get("ACTIVITY_TITLE_48");
    const std::string egg = uikit::Localization::Get("ACTIVITY_TITLE_180");
    for (const auto& [index, row] : next->m_SystemActiveXml) {
      if (row.XnlDate_1 == training) next->m_TraniningOpenLv = row.XnlDate_2;
      else if (row.XnlDate_1 == egg) next->m_EggOpenLv = row.XnlDate_2;
    }
  } else {
    allRead = false;
  }
  SetCurrent(std::move(next));
  return allRead;
}

bool QVUIConfigTables::LoadPbTables() {
  auto next = std::make_shared<QVUIConfigTables>(*Current());
  bool allRead = true;
  auto take = [&allRead](auto& target, auto root) {
    if (root) target = std::move(root);
    else allRead = false;
  };
  take(next->m_ElfCenterInfo, ReadPbRoot<LocalDataProto::QVElfCenterInfo>("/Xml/RC2/ElfCenter.pb"));
  take(next->m_QVPropertyInfo, ReadPbRoot<LocalDataProto::QVPropertyInfo>("/Xml/RC2/Property.pb"));
  take(next->m_QVSendInfo, ReadPbRoot<LocalDataProto::QVSendInfo>("/Xml/RC2/SendTask.pb"));
  SetCurrent(std::move(next));
  return allRead;
}

void QVUISystem::LoadXmlData() { LoadXmlData({}); }

void QVUISystem::LoadXmlData(const QVUIConfigTables::TextSource& source) {
  uiObjs.clear();  // the next showing of each name loads its asset anew
  QVUIConfigTables::LoadXmlTables(source);
  if (TheHooks().loadRegnTable) TheHooks().loadRegnTable();
  if (TheHooks().loadActivityTable) TheHooks().loadActivityTable();
  if (TheHooks().loadElfCenterTables) TheHooks().loadElfCenterTables();
  else QVUIConfigTables::LoadPbTables();
}
