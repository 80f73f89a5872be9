/*
 * Loads the UI config tables from XML and protocol-buffers files and publishes them as one
 * immutable set. Both loaders copy the current set, replace the tables whose files decode, and
 * swap the copy in through the shared slot, so a reader holding the earlier pointer keeps a
 * consistent snapshot. The UI system's load runs the XML tables first, then tells the feature
 * areas, then reads the elf centre group. That order matters, because the listeners read the new
 * XML tables and the last load empties the ticker lists.
 */
#include "client/ui/qv_ui_config_tables.h"

#include <utility>

#include "client/config/qv_localization.h"
#include "client/config/qv_pb_file.h"
#include "client/config/qv_xml_reader.h"
#include "client/core/qv_client_events.h"
#include "client/core/qv_file_utils.h"
#include "client/net/qv_platform_data_mgr.h"
#include "client/ui/qv_ui_data_mgr.h"
#include "client/ui/qv_ui_system.h"
#include "platform/engine/log.h"
#include "platform/uikit/localization.h"

namespace {

// The slot is allocated once and never freed, so it stays usable while other statics are being
// destroyed. It starts with an empty set, which lets readers use the tables before the first load.
std::shared_ptr<const QVUIConfigTables>& Slot() {
  static auto* tables = new std::shared_ptr<const QVUIConfigTables>(std::make_shared<QVUIConfigTables>());
  return *tables;
}

// Rows from the first element named after the record on, through every
// later sibling whatever its name, keyed by position; a root without such an
// element gives an empty table. Nothing (logged) when the file cannot be read
// or parsed: the caller keeps its old table.
template <class Record>
std::optional<std::map<int, Record>> ReadTable(const QVUIConfigTables::TextSource& source) {
  const std::string path(Record::kFile);
  std::optional<std::string> text = source(path);
  if (!text) {
    engine::Debug::LogError("UI config table " + path + " cannot be read; the old table stays");
    return std::nullopt;
  }
  // The parser reports bad XML by throwing. The rows are local to this block, so a failure at any
  // point drops them all and no partial table gets out.
  try {
    TBXML xml(*text);
    const TBXMLElement* root = xml.GetRootXMLElement();
    if (!root) {
      engine::Debug::LogError("UI config table " + path + " has no root element; the old table stays");
      return std::nullopt;
    }
    std::map<int, Record> rows;
    int index = 0;
    for (const TBXMLElement* row = xml.childElement(Record::kRow, root); row; row = row->nextSibling, ++index) {
      Record record;
      record.Read(xml, row);
      // The index grows with each sibling, so keys run from 0 without gaps and an insert never
      // meets an existing key.
      rows.emplace(index, std::move(record));
    }
    return rows;
  } catch (const TBXMLException& e) {
    engine::Debug::LogError("UI config table " + path + " is not valid XML (" + e.what() + "); the old table stays");
    return std::nullopt;
  }
}

// A fresh root from `path`; nothing (logged) when the file does not decode.
template <class Root>
std::shared_ptr<Root> ReadPbRoot(std::string_view path) {
  // Decoding goes into a new root, so a file that fails halfway cannot damage the root in use.
  auto fresh = std::make_shared<Root>();
  if (LocalDataProto::ReadPbFile(path, *fresh)) return fresh;
  engine::Debug::LogError("UI config table " + std::string(path) + " cannot be decoded; the old table stays");
  return nullptr;
}

}  // namespace

std::shared_ptr<const QVUIConfigTables> QVUIConfigTables::Current() { return Slot(); }

void QVUIConfigTables::SetCurrent(std::shared_ptr<const QVUIConfigTables> tables) {
  // A null argument means an empty set, which keeps the slot from ever holding null.
  Slot() = tables ? std::move(tables) : std::make_shared<QVUIConfigTables>();
}


namespace {

// Takes the rows when the file decoded; false leaves the old ones.
template <class Record>
bool Take(std::map<int, Record>& target, const QVUIConfigTables::TextSource& source) {
  auto rows = ReadTable<Record>(source);
  // A valid file without rows also counts as decoded: it empties the target and gives true. Only a
  // failed read keeps the old rows.
  if (rows) target = std::move(*rows);
  return rows.has_value();
}

}  // namespace

bool QVUIConfigTables::LoadTrainingSysXmlData(const TextSource& source) { return Take(m_TrainingSysXml, source); }
bool QVUIConfigTables::LoadTrainingLockXmlData(const TextSource& source) { return Take(m_TrainingLockXml, source); }
bool QVUIConfigTables::LoadVxStoreXmlData(const TextSource& source) { return Take(m_VxStoreXml, source); }
bool QVUIConfigTables::LoadActivityXmlData(const TextSource& source) { return Take(m_ActivityunlockXml, source); }
bool QVUIConfigTables::LoadMakePlayerXmlData(const TextSource& source) { return Take(m_MakePlayerXml, source); }

bool QVUIConfigTables::LoadSystemActiveXmlData(const TextSource& source) {
  // On failure the open levels stay as well, so they keep matching the rows they came from.
  if (!Take(m_SystemActiveXml, source)) return false;
  // Rows are matched by displayed title, not by an id, so the localization texts must be loaded
  // before this table and be in the language the table is written in.
  const std::string training = uikit::Localization::Get("ACTIVITY_TITLE_48");
  const std::string egg = uikit::Localization::Get("ACTIVITY_TITLE_180");
  // The loop does not stop at a match, so the last one wins: egg rows with levels 15 and 20 give
  // 20. A level without a matching row keeps the value it had before.
  for (const auto& [index, row] : m_SystemActiveXml) {
    if (row.XnlDate_1 == training) m_TraniningOpenLv = row.XnlDate_2;
    else if (row.XnlDate_1 == egg) m_EggOpenLv = row.XnlDate_2;
  }
  return true;
}

bool QVUIConfigTables::LoadXmlTables(const TextSource& given) {
  // An empty function selects the default reader.
  const TextSource source = given ? given : TextSource([](std::string_view path) {
    return QVFileUtils::ReadXmlFile(path);
  });
  // Starting from a copy lets a failed loader simply leave its table alone, and readers see no
  // change until the swap.
  auto next = std::make_shared<QVUIConfigTables>(*Current());
  bool allRead = next->LoadTrainingSysXmlData(source);
  // The load stands left of the && on purpose: with the operands the other way round, one failure
  // would skip all the later tables.
  allRead = next->LoadTrainingLockXmlData(source) && allRead;
  allRead = next->LoadVxStoreXmlData(source) && allRead;
  allRead = next->LoadActivityXmlData(source) && allRead;
  allRead = next->LoadMakePlayerXmlData(source) && allRead;
  allRead = next->LoadSystemActiveXmlData(source) && allRead;
  // Published even when some files failed, so the good ones still take effect.
  SetCurrent(std::move(next));
  return allRead;
}

namespace {

bool IsMultiLang() { return QVPlatformDataMgr::SharedInstance()->IsMultiLang(); }

// In multi-language mode the research texts are language keys.
void LocalizeResearch(LocalDataProto::QVElfCenterInfo& elf) {
  // Replaces keys by texts in place, so it must run once on a freshly decoded root, while that
  // root can still be changed.
  for (LocalDataProto::QVPResarchScienceData& r : elf.m_QVPResarchScienceData) {
    r.m_researchName = QVLocalization::GetLangText(r.m_researchName);
    r.m_researchDescribe = QVLocalization::GetLangText(r.m_researchDescribe);
    r.m_unlockResearchDes = QVLocalization::GetLangText(r.m_unlockResearchDes);
  }
}

// Rebuilds the three maps from the root already stored in the set, so the new root must be
// assigned first.
void DeriveElfCentreMaps(QVUIConfigTables& t, bool multiLang) {
  const LocalDataProto::QVElfCenterInfo& elf = *t.m_ElfCenterInfo;
  // The set is a copy and still holds the old maps. Without clearing, emplace would keep the old
  // row at each position already taken.
  t.m_CharacterSkinXml.clear();
  t.m_SkinConditionXml.clear();
  t.m_VxResetXml.clear();
  int i = 0;
  for (const LocalDataProto::QVCharacterSkinData& s : elf.m_CharacterSkinList) {
    CharacterSkinXml x;
    x.m_SkinId = s.m_SkinId;
    x.m_SkinName = multiLang ? QVLocalization::GetLangText(s.m_SkinName) : s.m_SkinName;
    x.m_SkinOrder = s.m_SkinOrder;
    x.m_SkinResource = s.m_SkinResource;
    x.m_SkinType = s.m_SkinType;
    x.m_SkinUnlockCodition = s.m_SkinUnlockCodition;
    x.m_passiveSkillIconId = s.m_passiveSkillIconId;
    x.m_skillEffectType = s.m_skillEffectType;
    x.m_zumiType = s.m_zumiType;
    x.m_passiveSkillEffect = s.m_passiveSkillEffect;
    x.m_passiveSkillDescribe = s.m_passiveSkillDescribe;
    x.m_skillName = s.m_skillName;
    t.m_CharacterSkinXml.emplace(i++, std::move(x));
  }
  i = 0;
  for (const LocalDataProto::QVSkinConditionData& s : elf.m_SkinConditionList) {
    SkinConditionXml x;
    x.m_CrystalCost = s.m_vxExtendRecoveryPrice;
    x.m_PriceCost = s.m_vxExtendRecoveryId;
    x.m_UnlockId = s.m_actionTimes;
    x.m_vipCondition = s.m_aceTrainerRefreshPrice;
    t.m_SkinConditionXml.emplace(i++, x);
  }
  i = 0;
  for (const LocalDataProto::QVResetData& r : elf.m_ResetList)
    t.m_VxResetXml.emplace(i++, VxResetXml{r.m_VxResetOrder, r.m_VxResetPrice, r.m_VxResetReturn});
}

}  // namespace

bool QVUIConfigTables::LoadElfCenterXmlData() {
  QVUIDataMgr* store = QVUIDataMgr::Instance();
  // The ticker lists are emptied before any file is read, so this happens even when all three
  // files fail.
  store->wheelMesg().clear();
  store->wheeMylMesg().clear();
  auto next = std::make_shared<QVUIConfigTables>(*Current());
  bool allRead = true;
  // Replaces a root only when decoding gave one; a null result leaves the previous root shared
  // with the old set.
  auto take = [&allRead](auto& target, auto root) {
    if (root) target = std::move(root);
    else allRead = false;
  };
  const bool multiLang = IsMultiLang();
  // This table does not go through the helper: its texts are localized while the root is still
  // mutable, and its maps are derived only after the root is in the set.
  if (auto elf = ReadPbRoot<LocalDataProto::QVElfCenterInfo>("/Xml/RC2/ElfCenter.pb")) {
    if (multiLang) LocalizeResearch(*elf);
    next->m_ElfCenterInfo = std::move(elf);
    DeriveElfCentreMaps(*next, multiLang);
  } else {
    allRead = false;  // the old table and its maps stay
  }
  take(next->m_QVPropertyInfo, ReadPbRoot<LocalDataProto::QVPropertyInfo>("/Xml/RC2/Property.pb"));
  take(next->m_QVSendInfo, ReadPbRoot<LocalDataProto::QVSendInfo>("/Xml/RC2/SendTask.pb"));
  SetCurrent(std::move(next));
  return allRead;
}

void QVUISystem::LoadXmlData() { LoadXmlData({}); }

// An empty source selects the default file reader for the XML tables; the elf centre group does
// not use the source.
void QVUISystem::LoadXmlData(const QVUIConfigTables::TextSource& source) {
  uiObjs.clear();  // the next showing of each name loads its asset anew
  QVUIConfigTables::LoadXmlTables(source);
  // Raised after the swap, so listeners find the new XML tables through Current(), but still the
  // previous elf centre tables.
  QVClientEvents::RaiseUiTablesRead();
  QVUIConfigTables::LoadElfCenterXmlData();
}
