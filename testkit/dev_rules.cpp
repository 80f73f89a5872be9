// The rules the dev server answers by, read from the packed sample tables of
// a data folder when the server is made: the PvE chapters' levels, drops and
// chests (scene and items tables), the items' prices, chests, medicines and
// potions, the Four Kings' NPCs (their text table), the peak level's rows
// (property table), the mounts (personality table) and the skins (elf centre
// table), the runes (rune table). A folder is read once per process when all of them are there;
// tests may still set rules of their own over these.
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>

#include <fmt/format.h>

#include "client/config/qv_pb_file.h"
#include "client/config/qv_xml_reader.h"
#include "client/core/qv_file_utils.h"
#include "platform/engine/log.h"
#include "testkit/dev_economy.h"
#include "testkit/dev_growth_tables.h"
#include "testkit/dev_gym.h"
#include "testkit/dev_peak.h"
#include "testkit/dev_profiles.h"
#include "testkit/dev_runes.h"
#include "testkit/dev_training.h"
#include "testkit/dev_replies.h"
#include "testkit/dev_server.h"
#include "testkit/dev_signin_pass.h"
#include "testkit/dev_tasks.h"

namespace testkit {

namespace {

struct TableRules {
  std::optional<DevPveRules> pve;
  std::optional<DevItemRules> items;
  std::optional<DevActivityRules> kings;
  DevCreatureTables creatures;
  std::shared_ptr<const LocalDataProto::QVPropertyInfo> property;
  std::shared_ptr<const LocalDataProto::QVPersonalityInfo> personality;
  std::shared_ptr<const LocalDataProto::QVElfCenterInfo> elfCenter;
  std::shared_ptr<const LocalDataProto::QVLocalRuneSys> runes;
  std::shared_ptr<const LocalDataProto::QVSendInfo> send;
  std::shared_ptr<const LocalDataProto::QVLocalEffortValueInfo> effort;
  std::shared_ptr<const LocalDataProto::QVLocalQuestCntx> quests;
  std::shared_ptr<const LocalDataProto::QVLocalRoadMuseumInfo> gyms;
  std::vector<DevSignInDay> signInDays;
  std::vector<DevModuleOpening> moduleOpenings;
};

std::optional<std::string> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

template <class T>
std::optional<T> ReadTable(const std::string& dataDir, const char* name) {
  std::optional<std::string> bytes = ReadBytes(dataDir + name);
  if (!bytes) return std::nullopt;
  T table{};
  if (!LocalDataProto::ReadPbFile(*bytes, table, name)) return std::nullopt;
  return table;
}

// The NPC of each king at each difficulty: the `level_1` to `level_4`
// values of the text table's rows.
std::optional<DevActivityRules> ReadKings(const std::string& dataDir) {
  std::optional<std::string> bytes = ReadBytes(dataDir + "/Xml/RC2/eliteFourRaid.rc2");
  if (!bytes) return std::nullopt;
  const std::string text = QVFileUtils::ReadXmlFile(std::move(*bytes), true);
  DevActivityRules rules;
  for (int difficulty = 1; difficulty <= 4; ++difficulty) {
    const std::string open = fmt::format("<level_{}>", difficulty);
    for (size_t at = text.find(open); at != std::string::npos; at = text.find(open, at + 1)) {
      const size_t from = at + open.size();
      const size_t to = text.find('<', from);
      try {
        rules.kingNpcs.insert(std::stoi(text.substr(from, to - from)));
      } catch (const std::exception&) {
        engine::Debug::LogWarning("dev server: a Four Kings row has no NPC number at " + open);
      }
    }
  }
  if (rules.kingNpcs.empty()) return std::nullopt;
  return rules;
}

// The number in a row's element, 0 when absent or not a number (as the
// client reads the table).
int32_t RowNumber(const std::string& row, const std::string& name) {
  const std::string open = "<" + name + ">";
  const size_t at = row.find(open);
  if (at == std::string::npos) return 0;
  const size_t from = at + open.size();
  try {
    return std::stoi(row.substr(from, row.find('<', from) - from));
  } catch (const std::exception&) {
    return 0;
  }
}

// The rows of an XML text table of the data folder, in file order; none
// when the file is not there.
std::vector<std::string> XmlRows(const std::string& dataDir, const std::string& file, const std::string& tag) {
  std::optional<std::string> bytes = ReadBytes(dataDir + file);
  if (!bytes) return {};
  const std::string text = QVFileUtils::ReadXmlFile(std::move(*bytes), true);
  std::vector<std::string> rows;
  const std::string open = "<" + tag + ">", close = "</" + tag + ">";
  for (size_t at = text.find(open); at != std::string::npos; at = text.find(open, at + 1)) {
    const size_t end = text.find(close, at);
    rows.push_back(text.substr(at, end == std::string::npos ? std::string::npos : end - at));
  }
  return rows;
}

// One day per row of the sign-in table, in file order: its reward item and
// count, and the VIP level of its second reward.
std::vector<DevSignInDay> ReadSignInDays(const std::string& dataDir) {
  std::vector<DevSignInDay> days;
  for (const std::string& row : XmlRows(dataDir, "/Xml/RC2/signInSys.rc2", "signInSys")) {
    DevSignInDay& day = days.emplace_back();
    day.items = {DevItem(RowNumber(row, "rewardItemId"), RowNumber(row, "rewardItemNum"))};
    day.vipNeed = RowNumber(row, "vipLvRequire");
  }
  return days;
}

// The feature-opening table's rows: module, opening task and level.
std::vector<DevModuleOpening> ReadModuleOpenings(const std::string& dataDir) {
  std::vector<DevModuleOpening> rows;
  for (const std::string& row : XmlRows(dataDir, "/Xml/RC2/systemActive.rc2", "systemActive")) {
    const DevModuleOpening r{RowNumber(row, "systemType"), RowNumber(row, "activeQuestId"), RowNumber(row, "activeAccountLv")};
    if (r.type > 0) rows.push_back(r);
  }
  return rows;
}

std::shared_ptr<const TableRules> RulesOf(const std::string& dataDir) {
  static std::mutex mutex;
  static std::map<std::string, std::shared_ptr<const TableRules>> read;
  std::lock_guard lock(mutex);
  if (auto it = read.find(dataDir); it != read.end()) return it->second;
  auto rules = std::make_shared<TableRules>();
  auto scene = ReadTable<LocalDataProto::QVLocalSceneInfo>(dataDir, "/Xml/RC2/scene.pb");
  auto items = ReadTable<LocalDataProto::QVLocalItemList>(dataDir, "/Xml/RC2/items.pb");
  if (items) rules->items = DevItemRules::FromTable(*items);
  if (items) rules->creatures.items = std::make_shared<const LocalDataProto::QVLocalItemList>(*items);
  if (auto species = ReadTable<LocalDataProto::QVLocalCharacterList>(dataDir, "/Xml/RC2/pets.pb"))
    rules->creatures.species = std::make_shared<const LocalDataProto::QVLocalCharacterList>(std::move(*species));
  if (auto skills = ReadTable<LocalDataProto::QVLocalSkillList>(dataDir, "/Xml/RC2/skill.pb"))
    rules->creatures.skills = std::make_shared<const LocalDataProto::QVLocalSkillList>(std::move(*skills));
  if (scene && items) rules->pve = DevPveRules::FromTables(*scene, *items, rules->creatures.species.get());
  rules->kings = ReadKings(dataDir);
  if (auto property = ReadTable<LocalDataProto::QVPropertyInfo>(dataDir, "/Xml/RC2/Property.pb"))
    rules->property = std::make_shared<const LocalDataProto::QVPropertyInfo>(std::move(*property));
  if (auto personality = ReadTable<LocalDataProto::QVPersonalityInfo>(dataDir, "/Xml/RC2/Personality.pb"))
    rules->personality = std::make_shared<const LocalDataProto::QVPersonalityInfo>(std::move(*personality));
  if (auto elf = ReadTable<LocalDataProto::QVElfCenterInfo>(dataDir, "/Xml/RC2/ElfCenter.pb"))
    rules->elfCenter = std::make_shared<const LocalDataProto::QVElfCenterInfo>(std::move(*elf));
  if (auto runes = ReadTable<LocalDataProto::QVLocalRuneSys>(dataDir, "/Xml/RC2/RuneSys.pb"))
    rules->runes = std::make_shared<const LocalDataProto::QVLocalRuneSys>(std::move(*runes));
  if (auto send = ReadTable<LocalDataProto::QVSendInfo>(dataDir, "/Xml/RC2/SendTask.pb"))
    rules->send = std::make_shared<const LocalDataProto::QVSendInfo>(std::move(*send));
  if (auto effort = ReadTable<LocalDataProto::QVLocalEffortValueInfo>(dataDir, "/Xml/RC2/effortValue.pb"))
    rules->effort = std::make_shared<const LocalDataProto::QVLocalEffortValueInfo>(std::move(*effort));
  rules->creatures.effort = rules->effort;
  if (auto quests = ReadTable<LocalDataProto::QVLocalQuestCntx>(dataDir, "/Xml/RC2/allQuest.pb"))
    rules->quests = std::make_shared<const LocalDataProto::QVLocalQuestCntx>(std::move(*quests));
  rules->creatures.property = rules->property;
  rules->creatures.runes = rules->runes;
  if (auto gyms = ReadTable<LocalDataProto::QVLocalRoadMuseumInfo>(dataDir, "/Xml/RC2/roadMuseum.pb"))
    rules->gyms = std::make_shared<const LocalDataProto::QVLocalRoadMuseumInfo>(std::move(*gyms));
  rules->signInDays = ReadSignInDays(dataDir);
  rules->moduleOpenings = ReadModuleOpenings(dataDir);
  // A folder read only in part is read again by the next server: its tables
  // may be packed by then, or the table keys set back.
  if (rules->pve && rules->items && rules->kings) read[dataDir] = rules;
  return rules;
}

}  // namespace

std::optional<DevPveRules> DevTablePveRules(const std::string& dataDir) { return RulesOf(dataDir)->pve; }

DevCreatureTables DevCreatureTablesOf(const std::string& dataDir) { return RulesOf(dataDir)->creatures; }

std::shared_ptr<const LocalDataProto::QVPropertyInfo> DevPropertyTableOf(const std::string& dataDir) {
  return RulesOf(dataDir)->property;
}

std::shared_ptr<const LocalDataProto::QVPersonalityInfo> DevPersonalityTableOf(const std::string& dataDir) {
  return RulesOf(dataDir)->personality;
}

std::shared_ptr<const LocalDataProto::QVElfCenterInfo> DevElfCenterTableOf(const std::string& dataDir) {
  return RulesOf(dataDir)->elfCenter;
}

std::shared_ptr<const LocalDataProto::QVLocalRuneSys> DevRuneTableOf(const std::string& dataDir) {
  return RulesOf(dataDir)->runes;
}

std::shared_ptr<const LocalDataProto::QVSendInfo> DevSendTableOf(const std::string& dataDir) {
  return RulesOf(dataDir)->send;
}
std::shared_ptr<const LocalDataProto::QVLocalEffortValueInfo> DevEffortTableOf(const std::string& dataDir) {
  return RulesOf(dataDir)->effort;
}
std::shared_ptr<const LocalDataProto::QVLocalQuestCntx> DevQuestTableOf(const std::string& dataDir) {
  return RulesOf(dataDir)->quests;
}
std::shared_ptr<const LocalDataProto::QVLocalRoadMuseumInfo> DevGymTableOf(const std::string& dataDir) {
  return RulesOf(dataDir)->gyms;
}
std::vector<DevModuleOpening> DevModuleOpeningsOf(const std::string& dataDir) { return RulesOf(dataDir)->moduleOpenings; }
std::vector<DevSignInDay> DevSignInDaysOf(const std::string& dataDir) { return RulesOf(dataDir)->signInDays; }

DevEconomy DevEconomy::Of(const std::string& dataDir) {
  DevEconomy e;
  if (auto user = ReadTable<LocalDataProto::QVLocalUserData>(dataDir, "/Xml/RC2/userData.pb"))
    e.user = std::make_shared<const LocalDataProto::QVLocalUserData>(std::move(*user));
  else
    engine::Debug::LogWarning("dev server: no player table under " + dataDir + "; no action point recovers");
  auto privileges = ReadTable<LocalDataProto::QVlocalVipdataInfo>(dataDir, QVVipLocalDataMgr::kPrivilegeFile);
  // The level rows hold a field of the row's own name: read as the client reads them.
  std::vector<QVVipExpLocalData> levels;
  if (std::optional<std::string> bytes = ReadBytes(dataDir + QVVipLocalDataMgr::kVipExpFile)) {
    try {
      const TBXML xml(QVFileUtils::ReadXmlFile(std::move(*bytes), true));
      for (const TBXMLElement* row = xml.childElement(QVVipExpLocalData::kRow, xml.GetRootXMLElement()); row;
           row = row->nextSibling)
        levels.emplace_back().Read(xml, row);
    } catch (const std::exception& e) {
      engine::Debug::LogWarning(std::string("dev server: the VIP level table does not read: ") + e.what());
      levels.clear();
    }
  }
  if (!privileges || levels.empty()) {
    engine::Debug::LogWarning("dev server: no VIP tables under " + dataDir + "; nothing counted is allowed");
    return e;
  }
  auto vip = std::make_shared<QVVipLocalDataMgr>();
  vip->m_vipPrivilegeDataList = privileges->m_vipPrivilegeList;
  vip->m_vipTimeToPriceList = privileges->m_vipTimeToPriceList;
  vip->m_goldToPriceList = privileges->m_goldToPriceList;
  vip->m_vipExpDataList = std::move(levels);
  e.vip = std::move(vip);
  return e;
}

std::string DevServer::DefaultDataDir() {
#ifdef QV_DEV_DATA_DIR
  return QV_DEV_DATA_DIR;
#else
  return "data";
#endif
}

void DevServer::LoadTableRules(const std::string& dataDir) {
  std::shared_ptr<const TableRules> rules = RulesOf(dataDir);
  if (rules->items) SetItemRules(*rules->items);
  else engine::Debug::LogWarning("dev server: no items table under " + dataDir + "; items have no prices or effects");
  if (!rules->pve)
    engine::Debug::LogWarning("dev server: no scene or items table under " + dataDir + "; every chapter level is locked");
  // Without tables the PvE requests are still answered: no level is open.
  SetPveRules(rules->pve.value_or(DevPveRules{}));
  if (rules->kings) SetActivityRules(*rules->kings);
  else engine::Debug::LogWarning("dev server: no Four Kings table under " + dataDir + "; their battles are ordinary levels");
}

}  // namespace testkit
