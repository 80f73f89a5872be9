#pragma once
// The XML text tables (".rc2" under "/Xml/RC2/") and their row holders.
// A table is read (unscrambled), parsed with TBXML, and its rows are the
// first child of the root with the table's row name and every element after
// it under the root, whatever its name. Each field is a child element of the
// row; a missing one keeps the holder's default. Int and float that do not
// parse give 0; a bool is true only for "true" and "1".
//
// Readers return a fresh list or map: the caller swaps it in, so a failed
// read leaves the rows it held and a second read never duplicates them.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "client/config/qv_config_load_error.h"
#include "client/config/qv_xml_reader.h"

class QVTextTable {
 public:
  // Reads and parses the table. Throws QVConfigLoadError (logged) for a file
  // that cannot be read or that the XML reader rejects.
  static TBXML Open(std::string_view fileName, bool needDecrypt = true);
  // The first row; throws QVConfigLoadError (logged) when the root has no
  // child of that name.
  static const TBXMLElement* FirstRow(const TBXML& xml, std::string_view fileName,
                                      std::string_view rowName);

  // Rows as holders, in file order (H: Read(xml, row), kFile, kRow).
  template <class H>
  static std::vector<H> ReadList(std::string_view fileName = H::kFile, std::string_view rowName = H::kRow) {
    TBXML xml = Open(fileName);
    return ListFrom<H>(xml, FirstRow(xml, fileName, rowName));
  }
  // The same, except that a root without the row gives no rows and a logged
  // warning instead of failing.
  template <class H>
  static std::vector<H> ReadListOrEmpty(std::string_view fileName = H::kFile, std::string_view rowName = H::kRow) {
    TBXML xml = Open(fileName);
    const TBXMLElement* first = xml.childElement(rowName, xml.GetRootXMLElement());
    if (!first) WarnNoRows(fileName, rowName);
    return ListFrom<H>(xml, first);
  }
  // Rows as holders keyed by their position (0 for the first row).
  template <class H>
  static std::map<int, H> ReadMap(std::string_view fileName = H::kFile, std::string_view rowName = H::kRow) {
    std::map<int, H> rows;
    TBXML xml = Open(fileName);
    int index = 0;
    for (const TBXMLElement* row = FirstRow(xml, fileName, rowName); row; row = row->nextSibling) {
      H holder;
      holder.Read(xml, row);
      rows.emplace(index++, std::move(holder));
    }
    return rows;
  }
  // How many rows the table has (for tables whose holders live elsewhere).
  static int CountRows(std::string_view fileName, std::string_view rowName);

  // Sets `out` from the row's child element `name` when it is there.
  static void Field(const TBXML& xml, const TBXMLElement* row, std::string_view name, int& out);
  static void Field(const TBXML& xml, const TBXMLElement* row, std::string_view name, float& out);
  static void Field(const TBXML& xml, const TBXMLElement* row, std::string_view name, bool& out);
  static void Field(const TBXML& xml, const TBXMLElement* row, std::string_view name, std::string& out);

 private:
  template <class H>
  static std::vector<H> ListFrom(const TBXML& xml, const TBXMLElement* first) {
    std::vector<H> rows;
    for (const TBXMLElement* row = first; row; row = row->nextSibling) {
      H holder;
      holder.Read(xml, row);
      rows.push_back(std::move(holder));
    }
    return rows;
  }
  static void WarnNoRows(std::string_view fileName, std::string_view rowName);
};

// Text fields that have no stated default start empty.

struct QVLocalRiskerShopInfo {
  static constexpr std::string_view kFile = "/Xml/RC2/riskerShop.rc2";
  static constexpr std::string_view kRow = "riskerShop";
  int m_shopLv = 0;
  int m_refreshCount = 0;
  int m_refreshTime = 0;
  float m_discountItem = 0;
  int m_refreshTimes = 0;
  int m_expendCrystalCount = 0;
  int m_extendRefreshNum = 0;
  float m_discountPro = 0;
  void Read(const TBXML& xml, const TBXMLElement* row);
};

struct QVLocalMineData {
  static constexpr std::string_view kFile = "/Xml/RC2/mineSys.rc2";
  static constexpr std::string_view kRow = "mineSys";
  int m_mineLv = 0;
  int m_maxCount = 0;
  void Read(const TBXML& xml, const TBXMLElement* row);
};

struct QVLocalStoryInfo {
  static constexpr std::string_view kFile = "/Xml/RC2/storyChat.rc2";
  static constexpr std::string_view kRow = "storyChat";
  int m_id = 0;
  std::string m_name;
  std::string m_portraitName;
  int m_poatrautPos = 0;
  std::string m_content;
  int m_nextId = 0;
  bool m_isMask = false;
  float m_offsetX = 0;
  void Read(const TBXML& xml, const TBXMLElement* row);
};

struct TrainingSysXml {
  static constexpr std::string_view kFile = "/Xml/RC2/trainingSys.rc2";
  static constexpr std::string_view kRow = "trainingSys";
  int m_TrainingLv = 0;
  int m_LevelUpCost = 0;
  int m_ExpPerSecond = 0;
  void Read(const TBXML& xml, const TBXMLElement* row);
};

struct TrainingLockXml {
  static constexpr std::string_view kFile = "/Xml/RC2/trainingUnitUnlockCondition.rc2";
  static constexpr std::string_view kRow = "trainingUnitUnlockCondition";
  int m_TrainingUnitId = 0;
  bool m_IsOpenDefaults = false;
  int m_UnlockCost = 0;
  void Read(const TBXML& xml, const TBXMLElement* row);
};

struct VxStoreXml {
  static constexpr std::string_view kFile = "/Xml/RC2/vxStore.rc2";
  static constexpr std::string_view kRow = "vxStore";
  int m_StoreContent = 0;
  int m_UnlockGoldCost = 0;
  int m_UnlockCrystalCost = 0;
  void Read(const TBXML& xml, const TBXMLElement* row);
};

struct ActivityunlockXml {
  static constexpr std::string_view kFile = "/Xml/RC2/unlockCondition.rc2";
  static constexpr std::string_view kRow = "unlockCondition";
  int XnlDate_1 = 0;
  int XnlDate_2 = 0;
  void Read(const TBXML& xml, const TBXMLElement* row);
};

struct MakePlayerXmlData {
  static constexpr std::string_view kFile = "/Xml/RC2/VxChoosen.rc2";
  static constexpr std::string_view kRow = "VxChoosen";
  int orederId = 0;
  int vxId = 0;
  int defaultLv = 0;
  void Read(const TBXML& xml, const TBXMLElement* row);
};

struct SystemActiveXml {
  static constexpr std::string_view kFile = "/Xml/RC2/systemActive.rc2";
  static constexpr std::string_view kRow = "systemActive";
  std::string XnlDate_1;
  int XnlDate_2 = 0;
  int XnlDate_3 = 0;
  void Read(const TBXML& xml, const TBXMLElement* row);
};

struct RengnXmlData {
  static constexpr std::string_view kFile = "/Xml/RC2/signInSys.rc2";
  static constexpr std::string_view kRow = "signInSys";
  int signInDays = 0;
  int signInItems = 0;
  int signInItemCount = 0;
  int vipLvNeed = 0;
  int vipExtendReward = 0;  // 2 when the row has the element, whatever its text
  void Read(const TBXML& xml, const TBXMLElement* row);
};

struct ActivityXml {
  static constexpr std::string_view kFile = "/Xml/RC2/eliteFourRaid.rc2";
  static constexpr std::string_view kRow = "eliteFourRaid";
  int XnlDate_1 = 0;
  std::string XnlDate_2;
  std::string XnlDate_3;
  int XnlDate_4 = 0;
  int XnlDate_5 = 0;
  int XnlDate_6 = 0;
  int XnlDate_7 = 0;
  std::string XnlDate_8;
  int XnlDate_9 = 0;
  int XnlDate_10 = 0;
  int XnlDate_11 = 0;
  int XnlDate_12 = 0;
  void Read(const TBXML& xml, const TBXMLElement* row);
};

// One VIP level; its privilege set is the privilege row whose id equals
// m_vipPrivilegeId.
struct QVVipExpLocalData {
  static constexpr std::string_view kFile = "/Xml/RC2/vipExp.rc2";
  static constexpr std::string_view kRow = "vipExp";
  int m_vipLv = 0;
  std::string m_vipDescription;
  int m_vipExp = 0;
  int m_totalCrystalGet = 0;
  int m_vipPrivilegeId = 0;
  void Read(const TBXML& xml, const TBXMLElement* row);
};

struct ArenaXml {
  static constexpr std::string_view kFile = "/Xml/RC2/arenaLevel.rc2";
  static constexpr std::string_view kRow = "arenaLevel";
  int XnlDate_1 = 0;
  std::string XnlDate_2;
  int XnlDate_3 = 0;
  int XnlDate_4 = 0;
  int XnlDate_5 = 0;
  int XnlDate_6 = 0;
  int XnlDate_7 = 0;
  int XnlDate_8 = 0;
  int XnlDate_9 = 0;
  void Read(const TBXML& xml, const TBXMLElement* row);
};

// Filled from the creature-centre table's records by the UI system.
struct CharacterSkinXml {
  int m_SkinId = 0;
  std::string m_SkinName;
  int m_SkinOrder = 0;
  std::string m_SkinResource;
  int m_SkinType = 0;
  int m_SkinUnlockCodition = 0;
  int m_passiveSkillIconId = 7;
  std::string m_skillEffectType;
  std::string m_zumiType;
  std::string m_passiveSkillEffect;
  std::string m_passiveSkillDescribe;
  std::string m_skillName;
};

struct SkinConditionXml {
  int m_UnlockId = 0;
  int m_CrystalCost = 0;
  int m_PriceCost = 0;
  int m_vipCondition = 0;
};

struct VxResetXml {
  int m_VxResetOrder = 0;
  int m_VxResetPrice = 0;
  float m_VxResetReturn = 0;
};
