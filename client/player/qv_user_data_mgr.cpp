/*
 * Keeps its own copies of the player tables and answers lookups by account level, title id and
 * royal level. A load reads the file, publishes the record in QVConfigTables, copies the lists and
 * then passes the record to the registered hand-ons. Account levels are found by position in the
 * table, titles and royal levels by searching for a matching field.
 */
#include "client/player/qv_user_data_mgr.h"

#include <algorithm>
#include <string>

#include "client/config/qv_config_load.h"
#include "platform/engine/log.h"

namespace {

void LogOutOfRange(int32_t lv) {
  engine::Debug::LogError("if (lv == 0 || lv > CST_MAX_USER_ACCOUNT_LV), lv=" + std::to_string(lv));
}

// The first matching row wins. The pointer leads into the list itself, so it must not be kept past
// the next load.
template <class Row, class Pred>
const Row* FirstOf(const std::vector<Row>& rows, Pred pred) {
  auto it = std::find_if(rows.begin(), rows.end(), pred);
  return it == rows.end() ? nullptr : &*it;
}

}  // namespace

QVUserDataMgr* QVUserDataMgr::SharedInstance() {
  static auto* instance = new QVUserDataMgr();
  return instance;
}

void QVUserDataMgr::LoadLocalData() {
  auto data = QVConfigLoad::ReadRoot<LocalDataProto::QVLocalUserData>(kFile);
  QVConfigTables::Instance().userData = data;
  SetLocalData(data);
  // Run after SetLocalData, so a hand-on that asks this manager already sees the new lists. A
  // hand-on must not add or remove hand-ons, since that would change the list during this loop.
  for (const HandOn& handOn : HandOns()) handOn.run(*data);
}

std::vector<QVUserDataMgr::HandOn>& QVUserDataMgr::HandOns() {
  static auto* handOns = new std::vector<HandOn>();
  return *handOns;
}

void QVUserDataMgr::AddHandOn(const void* owner,
                              std::function<void(const LocalDataProto::QVLocalUserData&)> handOn) {
  if (!handOn) return;
  for (HandOn& h : HandOns())
    if (h.owner == owner) {
      // Replaced in place, so the owner keeps its turn: with A, B, C registered, adding B again
      // still runs it second. An empty function returns above and leaves an earlier hand-on as it
      // was.
      h.run = std::move(handOn);
      return;
    }
  HandOns().push_back({owner, std::move(handOn)});
}

void QVUserDataMgr::RemoveHandOn(const void* owner) {
  std::erase_if(HandOns(), [owner](const HandOn& h) { return h.owner == owner; });
}

// Copies what it needs and does not hold on to the record. A null record changes nothing.
void QVUserDataMgr::SetLocalData(std::shared_ptr<const LocalDataProto::QVLocalUserData> data) {
  if (!data) return;
  m_userLvExpList = data->m_expInfoList;
  m_apInfoList = data->m_apInfoList;
  m_tiredInfoList = data->m_tiredInfoList;
  // A part that the file lacks is reset to defaults, so values of an earlier load do not linger.
  m_localSpInfo = data->m_localSpInfo ? *data->m_localSpInfo : LocalDataProto::QVLocalSpInfo();
  m_localFriendInfo = data->m_localfriendInfo ? *data->m_localfriendInfo : LocalDataProto::QVFriendInfo();
  m_TitleInfoList = data->m_TitleInfoList;
  m_LocalRoyalDataInfo = data->m_royalDataList;
  m_LocalRoyalSDDataInfo = data->m_royalSDDataList;
}

void QVUserDataMgr::InstallLoader(QVInstallRecord& record) {
  QVConfigLoad::SetLoader(record, kLoadStep, [] { SharedInstance()->LoadLocalData(); });
}

// Relies on the rows being in level order from 1. With 60 rows, level 60 reads index 59, while
// level 61 is logged and gives nullptr.
template <class Row>
const Row* QVUserDataMgr::RowOf(const std::vector<Row>& rows, int32_t lv) const {
  if (lv < 1 || lv > CST_MAX_USER_ACCOUNT_LV) {
    LogOutOfRange(lv);
    return nullptr;
  }
  if (static_cast<size_t>(lv) > rows.size()) {
    engine::Debug::LogError("QVUserDataMgr: the level table has no row for level " + std::to_string(lv));
    return nullptr;
  }
  return &rows[static_cast<size_t>(lv - 1)];
}

int32_t QVUserDataMgr::GetLvNeedExp(int32_t lv) const {
  const auto* row = RowOf(m_userLvExpList, lv);
  return row ? row->m_exp : -1;
}

int32_t QVUserDataMgr::GetCurrLvMaxAp(int32_t lv) const {
  const auto* row = RowOf(m_apInfoList, lv);
  return row ? row->m_currLvMaxAp : -1;
}

int32_t QVUserDataMgr::GetAddingApPerLv(int32_t lv) const {
  const auto* row = RowOf(m_apInfoList, lv);
  return row ? row->m_apPerLvAdd : -1;
}

int32_t QVUserDataMgr::GetMaxMaxAp(int32_t lv) const {
  const auto* row = RowOf(m_apInfoList, lv);
  return row ? row->m_maxMaxAp : -1;
}

// Levels 0 and 150 are both logged and answered from the row of level 1. A level within the range
// but beyond the table's rows still gives -1.
int32_t QVUserDataMgr::GetApRecoverTime(int32_t lv) const {
  if (lv < 1 || lv > CST_MAX_USER_ACCOUNT_LV) {
    LogOutOfRange(lv);
    lv = 1;
  }
  const auto* row = RowOf(m_apInfoList, lv);
  return row ? row->m_apRecoverTime : -1;
}

int32_t QVUserDataMgr::GetMaxTired() const {
  return m_tiredInfoList.empty() ? 0 : m_tiredInfoList.front().m_caughtPointCount;
}

// Costs of 3 and 5 in the first row give 8. Without rows the need is 0, so IsEnoughTiredTrigVX
// accepts any value from 0 up.
int32_t QVUserDataMgr::GetMinTiredTrigVX() const {
  if (m_tiredInfoList.empty()) return 0;
  const auto& row = m_tiredInfoList.front();
  return row.m_encountersCost + row.m_battleCompleteCost;
}

const LocalDataProto::QVlocalTitleInfo* QVUserDataMgr::GetTitleInfoById(int32_t titleId) const {
  return FirstOf(m_TitleInfoList, [titleId](const auto& r) { return r.m_TitleId == titleId; });
}

// Matches the row's own level field, so the row order does not matter and an unknown level gives
// nullptr without a log entry.
const LocalDataProto::QVLocalRoyalDataInfo* QVUserDataMgr::GetRoyalInfoById(int32_t level) const {
  return FirstOf(m_LocalRoyalDataInfo, [level](const auto& r) { return r.m_lv == level; });
}

const LocalDataProto::QVLocalRoyalDataInfo* QVUserDataMgr::GetRoyalSDInfoById(int32_t level) const {
  return FirstOf(m_LocalRoyalSDDataInfo, [level](const auto& r) { return r.m_lv == level; });
}
