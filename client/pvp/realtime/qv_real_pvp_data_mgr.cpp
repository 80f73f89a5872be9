/*
 * Keeps what the server and the player table say about real-time PvP, ready for windows that come
 * and go. Install routes two replies: the match result goes straight into the battle generator's
 * seed, the season info replaces the stored standing. It also registers for the table load, whose
 * lists arrive through SetLocalData and are then read through plain pointers. Lookups made before
 * a table arrives see an empty list, so they need no null checks of their own.
 */
#include "client/pvp/realtime/qv_real_pvp_data_mgr.h"

#include <cmath>
#include <cstdlib>

#include "client/battle/state/qv_game_utils.h"
#include "client/battle/state/qv_skill_data_mgr.h"
#include "client/battle/rules/qv_real_pvp_layout.h"
#include "client/config/qv_config_load.h"
#include "client/core/qv_reply_routes.h"
#include "client/player/qv_user_data_mgr.h"
#include "client/protocol/codec.h"
#include "platform/engine/log.h"

namespace {

constexpr int kMatchResult = 1902;
constexpr int kSeasonInfo = 1911;

// Returns the pointer itself by reference, so ResetForTests can clear it and the next
// SharedInstance call builds a fresh manager.
QVRealPvpDataMgr*& Self() {
  static QVRealPvpDataMgr* self = nullptr;
  return self;
}

// One empty list per row type; it is static because callers return it by reference.
template <class Row>
const std::vector<Row>& Empty() {
  static const std::vector<Row> none;
  return none;
}

// Rows after the second are ignored; a single row gives its text alone, and no rows give an empty
// text.
template <class Row>
std::string TwoRows(const std::vector<Row>& rows) {
  if (rows.size() < 2) {
    engine::Debug::LogWarning("QVRealPvpDataMgr: the opening-time table holds fewer than two rows");
    return rows.empty() ? std::string() : rows.front().m_timeInDay;
  }
  return rows[0].m_timeInDay + "  " + rows[1].m_timeInDay;
}

// Both callers decode into a fresh object and use it only on true, so a bad body never touches
// what is already stored.
template <class M>
bool DecodeFrame(const QVReplyFrame& frame, M& into, const char* what) {
  if (protocol::Decode(frame.cmd.value_or(std::string()), into)) return true;
  engine::Debug::LogError(std::string("QVRealPvpDataMgr: the ") + what + " does not decode; ignored");
  return false;
}

}  // namespace

QVRealPvpDataMgr* QVRealPvpDataMgr::SharedInstance() {
  if (!Self()) Self() = new QVRealPvpDataMgr();
  return Self();
}

void QVRealPvpDataMgr::ResetForTests() {
  delete Self();
  Self() = nullptr;
}

namespace {
// Only its address counts: it is the key under which Install registers and Uninstall removes.
const char kRouteOwner = 0;  // the store's reply routes and table hand-on
}  // namespace

void QVRealPvpDataMgr::Uninstall() {
  QVReplyRoutes::RemoveOwner(&kRouteOwner);
  QVUserDataMgr::RemoveHandOn(&kRouteOwner);
}

void QVRealPvpDataMgr::Install() {
  QVReplyRoutes::Add(kMatchResult, &kRouteOwner, [](const QVReplyFrame& frame) {
    protocol::PVPMatchResultSC match;
    if (DecodeFrame(frame, match, "match result")) QVGameUtils::CreateGameRandom(match.randomSeed);
  });
  // The manager is looked up when the reply comes, not captured here, so a reset in between leaves
  // no stale pointer.
  QVReplyRoutes::Add(kSeasonInfo, &kRouteOwner, [](const QVReplyFrame& frame) {
    auto infos = std::make_shared<protocol::PVPBattleSC>();
    if (DecodeFrame(frame, *infos, "season info")) SharedInstance()->UpdateInfos(std::move(infos));
  });
  // The player table's load (the player data manager's step) hands its
  // real-time lists here.
  QVUserDataMgr::AddHandOn(&kRouteOwner, [](const UserData& table) {
    // The handler gets only a reference, so the table is copied into shared ownership before list
    // pointers into it are kept.
    SharedInstance()->SetLocalData(std::make_shared<const UserData>(table));
  });

}

// Replacing m_table may free the old table, so the five pointers into it must be cleared or set
// again before anything reads them.
void QVRealPvpDataMgr::SetLocalData(std::shared_ptr<const UserData> table) {
  m_table = std::move(table);
  if (!m_table) {
    m_localDataList = nullptr;
    m_localConfigList = nullptr;
    m_localRoyalConfigList = nullptr;
    m_localRoyalSDConfigList = nullptr;
    m_localTeamPvpDataList = nullptr;
    return;
  }
  SetLocalDataInfos(m_table->m_realPvpDataList);
  SetLocalConfigInfo(m_table->m_realPvpConfigList);
  SetLocalRoyalConfigInfo(m_table->m_royalConfigList);
  SetLocalRoyalSDConfigInfo(m_table->m_royalSDConfigList);
  SetLocalTeamPvpData(m_table->m_teamPvpInfoList);
}

const std::vector<LocalDataProto::QVLocalRealPvpDataInfo>& QVRealPvpDataMgr::GetLocalPvpInfoList() const {
  return m_localDataList ? *m_localDataList : Empty<LocalDataProto::QVLocalRealPvpDataInfo>();
}

const std::vector<LocalDataProto::QVLocalRoyalDataInfo>& QVRealPvpDataMgr::GetRoyalLevels() const {
  return m_table ? m_table->m_royalSDDataList : Empty<LocalDataProto::QVLocalRoyalDataInfo>();
}

std::string QVRealPvpDataMgr::GetName(std::int32_t level) const {
  for (const auto& row : GetLocalPvpInfoList())
    if (row.m_lv == level) return row.m_name;
  return "not found";
}

std::int32_t QVRealPvpDataMgr::GetNextLevelNeededScore(std::int32_t currScore, std::int32_t currLevel) const {
  for (const auto& row : GetLocalPvpInfoList())
    if (row.m_lv == currLevel) return row.m_maxScore - currScore;
  return 0;
}

std::string QVRealPvpDataMgr::GetPvpConfigTimeDay() const {
  return TwoRows(m_localConfigList ? *m_localConfigList : Empty<LocalDataProto::QVLocalRealPvpConfigInfo>());
}

std::string QVRealPvpDataMgr::GetRoyalSDConfigTimeDay() const {
  return TwoRows(m_localRoyalSDConfigList ? *m_localRoyalSDConfigList : Empty<LocalDataProto::QVLocalRoyalBattleSys>());
}

float QVRealPvpDataMgr::GetRoyalPvpRotateY(int src, int dest) {
  return QVRealPvpLayout::GetRoyalPvpRotateY(static_cast<float>(src), static_cast<float>(dest));
}

float QVRealPvpDataMgr::GetRoyalPvpRotateY(float src, float dest) { return QVRealPvpLayout::GetRoyalPvpRotateY(src, dest); }

int GetRoyalLevelByScore(const std::vector<LocalDataProto::QVLocalRoyalDataInfo>& rows, std::int32_t score) {
  int ceilingIndex = -1;
  // With rows 0-100, 100-200 and 200-300, a score of 100 matches the range of row 1 before row 0's
  // ceiling is looked at. A score of 300 fits no range, so the ceiling noted for row 2 is
  // returned.
  for (int i = static_cast<int>(rows.size()) - 1; i >= 0; --i) {
    const auto& row = rows[static_cast<size_t>(i)];
    if (row.m_minScore <= score && score < row.m_maxScore) return i;
    // Overwritten on the way down, so the lowest matching row remains.
    if (score == row.m_maxScore) ceilingIndex = i;
  }
  return ceilingIndex < 0 ? 0 : ceilingIndex;
}
