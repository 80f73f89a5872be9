/*
 * Turns an XML table file into typed rows. Open reads and parses the text, FirstRow finds where
 * the rows begin, and the header's templates walk the siblings from there, calling the holder's
 * Read on each one. Read in turn passes each child element name and member to a Field overload,
 * which picks the conversion by the member's type. Failures to read, parse or find the first row
 * go through Fail, so they reach the caller as one logged exception type. Row pointers belong to
 * the parsed document, which has to stay alive during the walk.
 */
#include "client/config/qv_text_tables.h"

#include <optional>

#include "client/core/qv_file_utils.h"
#include "client/core/qv_utils.h"
#include "platform/engine/log.h"

namespace {

// Logs before throwing, so the message is recorded even when a caller catches the error. Being
// noreturn, it lets Open end in a handler without a return value, and FirstRow use its pointer
// right after the check.
[[noreturn]] void Fail(std::string_view fileName, const std::string& what) {
  QVConfigLoadError error{std::string(fileName), what};
  engine::Debug::LogError(std::string("QVTextTable: ") + error.what());
  throw error;
}

}  // namespace

TBXML QVTextTable::Open(std::string_view fileName, bool needDecrypt) {
  std::optional<std::string> text = QVFileUtils::ReadXmlFile(fileName, needDecrypt);
  if (!text) Fail(fileName, "the file cannot be read");
  try {
    // Parse errors are rethrown as QVConfigLoadError, so callers need to handle only that type and
    // still get the parser's own message after "bad XML, ".
    return TBXML(*text);
  } catch (const TBXMLException& e) {
    Fail(fileName, std::string("bad XML, ") + e.what());
  }
}

// Looks only among the root's direct children. Elements ahead of the first match are skipped,
// while those after it are rows for the callers that follow nextSibling.
const TBXMLElement* QVTextTable::FirstRow(const TBXML& xml, std::string_view fileName,
                                          std::string_view rowName) {
  const TBXMLElement* row = xml.childElement(rowName, xml.GetRootXMLElement());
  if (!row) Fail(fileName, "no row element \"" + std::string(rowName) + "\"");
  return row;
}

void QVTextTable::WarnNoRows(std::string_view fileName, std::string_view rowName) {
  engine::Debug::LogWarning(std::string(fileName) + ": no row element \"" + std::string(rowName) +
                            "\"; the table is empty");
}

// Counts by the same walk as the readers, without checking names after the first row, so the
// result matches the size of ReadList or ReadMap. It never returns 0, because FirstRow throws when
// there is no row.
int QVTextTable::CountRows(std::string_view fileName, std::string_view rowName) {
  TBXML xml = Open(fileName);
  int count = 0;
  for (const TBXMLElement* row = FirstRow(xml, fileName, rowName); row; row = row->nextSibling) ++count;
  return count;
}

// A missing element and a bad one differ: without the element `out` keeps its value, but text that
// does not parse overwrites it with 0.
void QVTextTable::Field(const TBXML& xml, const TBXMLElement* row, std::string_view name, int& out) {
  if (const TBXMLElement* e = xml.childElement(name, row)) out = QVUtils::ParseInt(xml.textForElement(e));
}

void QVTextTable::Field(const TBXML& xml, const TBXMLElement* row, std::string_view name, float& out) {
  if (const TBXMLElement* e = xml.childElement(name, row)) out = QVUtils::ParseFloat(xml.textForElement(e));
}

// Matching is case-sensitive: "True" stores false, and does so even over a default of true.
void QVTextTable::Field(const TBXML& xml, const TBXMLElement* row, std::string_view name, bool& out) {
  if (const TBXMLElement* e = xml.childElement(name, row)) out = QVUtils::ParseBool(xml.textForElement(e));
}

void QVTextTable::Field(const TBXML& xml, const TBXMLElement* row, std::string_view name, std::string& out) {
  if (const TBXMLElement* e = xml.childElement(name, row)) out = xml.textForElement(e);
}

// Element and member names often differ, so these pairs are the only record of which belongs to
// which: shopDiscount fills m_discountItem and refreshCost fills m_expendCrystalCount. A mistyped
// element name raises no error; the member just keeps its default.
void QVLocalRiskerShopInfo::Read(const TBXML& x, const TBXMLElement* r) {
  QVTextTable::Field(x, r, "riskerShopLv", m_shopLv);
  QVTextTable::Field(x, r, "itemRefreshCount", m_refreshCount);
  QVTextTable::Field(x, r, "itemRefreshInterval", m_refreshTime);
  QVTextTable::Field(x, r, "shopDiscount", m_discountItem);
  QVTextTable::Field(x, r, "riskerShopRefreshTimes", m_refreshTimes);
  QVTextTable::Field(x, r, "refreshCost", m_expendCrystalCount);
  QVTextTable::Field(x, r, "extendRefreshTimes", m_extendRefreshNum);
  QVTextTable::Field(x, r, "discountPro", m_discountPro);
}

void QVLocalMineData::Read(const TBXML& x, const TBXMLElement* r) {
  QVTextTable::Field(x, r, "mineLv", m_mineLv);
  QVTextTable::Field(x, r, "maxCount", m_maxCount);
}

void QVLocalStoryInfo::Read(const TBXML& x, const TBXMLElement* r) {
  QVTextTable::Field(x, r, "storyChatId", m_id);
  QVTextTable::Field(x, r, "storyChatName", m_name);
  QVTextTable::Field(x, r, "storyCharacterRes", m_portraitName);
  QVTextTable::Field(x, r, "characterDirection", m_poatrautPos);
  QVTextTable::Field(x, r, "chatContent", m_content);
  QVTextTable::Field(x, r, "nextStoryChatId", m_nextId);
  QVTextTable::Field(x, r, "isMask", m_isMask);
  QVTextTable::Field(x, r, "offsetX", m_offsetX);
}

void TrainingSysXml::Read(const TBXML& x, const TBXMLElement* r) {
  QVTextTable::Field(x, r, "trainingLv", m_TrainingLv);
  QVTextTable::Field(x, r, "levelUpCost", m_LevelUpCost);
  QVTextTable::Field(x, r, "expPerSecond", m_ExpPerSecond);
}

void TrainingLockXml::Read(const TBXML& x, const TBXMLElement* r) {
  QVTextTable::Field(x, r, "trainingUnitId", m_TrainingUnitId);
  QVTextTable::Field(x, r, "isOpenDefault", m_IsOpenDefaults);
  QVTextTable::Field(x, r, "unlockCost", m_UnlockCost);
}

void VxStoreXml::Read(const TBXML& x, const TBXMLElement* r) {
  QVTextTable::Field(x, r, "storeContent", m_StoreContent);
  QVTextTable::Field(x, r, "unlockGoldCost", m_UnlockGoldCost);
  QVTextTable::Field(x, r, "unlockCrystalCost", m_UnlockCrystalCost);
}

// The member names say nothing about their content; the element names here do.
void ActivityunlockXml::Read(const TBXML& x, const TBXMLElement* r) {
  QVTextTable::Field(x, r, "unlockConditionId", XnlDate_1);
  QVTextTable::Field(x, r, "userLvCondition", XnlDate_2);
}

// "orederId" has to match the spelling in the data file. Changing it on one side alone would leave
// the member at 0.
void MakePlayerXmlData::Read(const TBXML& x, const TBXMLElement* r) {
  QVTextTable::Field(x, r, "orederId", orederId);
  QVTextTable::Field(x, r, "vxId", vxId);
  QVTextTable::Field(x, r, "defaultLv", defaultLv);
}

void SystemActiveXml::Read(const TBXML& x, const TBXMLElement* r) {
  QVTextTable::Field(x, r, "systemName", XnlDate_1);
  QVTextTable::Field(x, r, "activeAccountLv", XnlDate_2);
  QVTextTable::Field(x, r, "systemId", XnlDate_3);
}

void RengnXmlData::Read(const TBXML& x, const TBXMLElement* r) {
  QVTextTable::Field(x, r, "day", signInDays);
  QVTextTable::Field(x, r, "rewardItemId", signInItems);
  QVTextTable::Field(x, r, "rewardItemNum", signInItemCount);
  QVTextTable::Field(x, r, "vipLvRequire", vipLvNeed);
  // Only the element's presence counts.
  if (x.childElement("vipExtendReward", r)) vipExtendReward = 2;
}

// openDays is kept as raw text, so a list such as "1,3,5" is not split here. The numbered elements
// map by offset: level_n goes to XnlDate_(n+3) and levelUnlockCondition_n to XnlDate_(n+8), so
// level_2 lands in XnlDate_5 and levelUnlockCondition_2 in XnlDate_10.
void ActivityXml::Read(const TBXML& x, const TBXMLElement* r) {
  QVTextTable::Field(x, r, "orderId", XnlDate_1);
  QVTextTable::Field(x, r, "raidName", XnlDate_2);
  QVTextTable::Field(x, r, "openDays", XnlDate_3);
  QVTextTable::Field(x, r, "level_1", XnlDate_4);
  QVTextTable::Field(x, r, "level_2", XnlDate_5);
  QVTextTable::Field(x, r, "level_3", XnlDate_6);
  QVTextTable::Field(x, r, "level_4", XnlDate_7);
  QVTextTable::Field(x, r, "textDescription", XnlDate_8);
  QVTextTable::Field(x, r, "levelUnlockCondition_1", XnlDate_9);
  QVTextTable::Field(x, r, "levelUnlockCondition_2", XnlDate_10);
  QVTextTable::Field(x, r, "levelUnlockCondition_3", XnlDate_11);
  QVTextTable::Field(x, r, "levelUnlockCondition_4", XnlDate_12);
}

void QVVipExpLocalData::Read(const TBXML& x, const TBXMLElement* r) {
  QVTextTable::Field(x, r, "vipLv", m_vipLv);
  QVTextTable::Field(x, r, "vipDescription", m_vipDescription);
  QVTextTable::Field(x, r, "vipExp", m_vipExp);
  QVTextTable::Field(x, r, "totalCrystalGet", m_totalCrystalGet);
  QVTextTable::Field(x, r, "vipPrivilegeId", m_vipPrivilegeId);
}

// Members are numbered in the order of these lines, and only arenaLevelName is text; the icon is
// read as a number.
void ArenaXml::Read(const TBXML& x, const TBXMLElement* r) {
  QVTextTable::Field(x, r, "arenaLevelId", XnlDate_1);
  QVTextTable::Field(x, r, "arenaLevelName", XnlDate_2);
  QVTextTable::Field(x, r, "arenaLevelIcon", XnlDate_3);
  QVTextTable::Field(x, r, "arenaMinScore", XnlDate_4);
  QVTextTable::Field(x, r, "arenaMaxScore", XnlDate_5);
  QVTextTable::Field(x, r, "arenaRankNeed", XnlDate_6);
  QVTextTable::Field(x, r, "dailyReward", XnlDate_7);
  QVTextTable::Field(x, r, "monthlyReward", XnlDate_8);
  QVTextTable::Field(x, r, "nextArenaLv", XnlDate_9);
}
