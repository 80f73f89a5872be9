#pragma once
// The UI's XML config tables (creature-centre training levels and slot
// unlocks, storage-box prices, activity unlock levels, starter creatures,
// feature activation levels), each a map from row position to record.
// A load decodes every table into a fresh map and swaps it in only when the
// file decoded; a missing or broken file keeps the previous table and is
// logged. Screens read the tables through Current() each time. Main thread
// only.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

struct TrainingSysXml {
  int m_TrainingLv = 0;
  int m_LevelUpCost = 0;
  int m_ExpPerSecond = 0;
};
struct TrainingLockXml {
  int m_TrainingUnitId = 0;
  bool m_IsOpenDefaults = false;
  int m_UnlockCost = 0;
};
struct VxStoreXml {
  int m_StoreContent = 0;
  int m_UnlockGoldCost = 0;
  int m_UnlockCrystalCost = 0;
};
struct ActivityunlockXml {
  int XnlDate_1 = 0;
  int XnlDate_2 = 0;
};
struct MakePlayerXmlData {
  int orederId = 0;
  int vxId = 0;
  int defaultLv = 0;
};
struct SystemActiveXml {
  std::string XnlDate_1;  // system name, in the game's language
  int XnlDate_2 = 0;      // open level
  int XnlDate_3 = 0;      // feature id
};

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

  // The tables in use; never null.
  static std::shared_ptr<const QVUIConfigTables> Current();
  static void SetCurrent(std::shared_ptr<const QVUIConfigTables> tables);

  // The file text by table path ("/Xml/RC2/trainingSys.rc2"); nothing when
  // it cannot be read. The default reads through QVFileUtils.ReadXmlFile.
  using TextSource = std::function<std::optional<std::string>(std::string_view path)>;
  // The loads that other features own, run in the middle of LoadXmlData
  // (sign-in table, activity table) and at its end (elf centre, property and
  // dispatch-task tables); any may be empty.
  struct Hooks {
    std::function<void()> loadRegnTable;
    std::function<void()> loadActivityTable;
    std::function<void()> loadElfCenterTables;
  };
  static void SetHooks(Hooks hooks);

  // The six XML tables in their fixed order; true when all of them decoded.
  static bool LoadXmlTables(const TextSource& source = {});
};
