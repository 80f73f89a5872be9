#pragma once
// The UI's XML config tables (creature-centre training levels and slot
// unlocks, storage-box prices, activity unlock levels, starter creatures,
// feature activation levels), each a map from row position to record, and
// the elf centre, property and dispatch-task tables with the skin, skin
// condition and reset maps derived from the elf centre table. A load decodes
// every table into a fresh map or root and swaps it in only when the file
// decoded; a missing or broken file keeps the previous table (and what was
// derived from it) and is logged. Screens read the tables through Current()
// each time. Main thread only.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "client/config/qv_text_tables.h"
#include "generated/config/records.h"

struct QVUIConfigTables {
  std::map<int, TrainingSysXml> m_TrainingSysXml;
  std::map<int, TrainingLockXml> m_TrainingLockXml;
  std::map<int, VxStoreXml> m_VxStoreXml;
  std::map<int, ActivityunlockXml> m_ActivityunlockXml;
  std::map<int, MakePlayerXmlData> m_MakePlayerXml;
  std::map<int, SystemActiveXml> m_SystemActiveXml;
  // Derived from the feature activation table.
  int m_TraniningOpenLv = 0;
  int m_EggOpenLv = 0;
  // The protocol-buffers tables; never null.
  std::shared_ptr<const LocalDataProto::QVElfCenterInfo> m_ElfCenterInfo =
      std::make_shared<LocalDataProto::QVElfCenterInfo>();
  std::shared_ptr<const LocalDataProto::QVPropertyInfo> m_QVPropertyInfo =
      std::make_shared<LocalDataProto::QVPropertyInfo>();
  std::shared_ptr<const LocalDataProto::QVSendInfo> m_QVSendInfo = std::make_shared<LocalDataProto::QVSendInfo>();
  // From the elf centre table, keyed by position in its lists. In
  // multi-language mode the skin names here are texts (the table keeps keys).
  std::map<int, CharacterSkinXml> m_CharacterSkinXml;
  std::map<int, SkinConditionXml> m_SkinConditionXml;
  std::map<int, VxResetXml> m_VxResetXml;

  // The tables in use; never null.
  static std::shared_ptr<const QVUIConfigTables> Current();
  static void SetCurrent(std::shared_ptr<const QVUIConfigTables> tables);

  // The file text by table path ("/Xml/RC2/trainingSys.rc2"); nothing when
  // it cannot be read. The default reads through QVFileUtils.ReadXmlFile.
  using TextSource = std::function<std::optional<std::string>(std::string_view path)>;
  // The six XML tables in their fixed order; true when all of them decoded.
  static bool LoadXmlTables(const TextSource& source = {});
  // One XML table each into these tables; false (logged) when its file did
  // not decode, the old rows staying. The feature activation loader also
  // derives the training and egg open levels.
  bool LoadTrainingSysXmlData(const TextSource& source);
  bool LoadTrainingLockXmlData(const TextSource& source);
  bool LoadVxStoreXmlData(const TextSource& source);
  bool LoadActivityXmlData(const TextSource& source);
  bool LoadMakePlayerXmlData(const TextSource& source);
  bool LoadSystemActiveXmlData(const TextSource& source);
  // The elf centre, property and dispatch-task tables, read through
  // QVFileUtils; each decodes into a fresh root that replaces the old one only
  // when its file decoded. In multi-language mode the elf centre's research
  // texts are replaced by their texts in the current language. True when all
  // three decoded.
  static bool LoadElfCenterXmlData();
};
