/*
 * Keeps one lazily made store that server replies write and the gym screens read. The 1721 and
 * 1723 handlers put their replies into the instance, while the table rows come from LoadLocalData,
 * which must run before the table lookups can find anything. The reply registration lives apart
 * from the store, so releasing the store drops its data and leaves the handlers listening. The
 * formation and display-name helpers are static and need no instance.
 */
#include "client/pvp/realtime/gym/qv_pvp_road_museum_data_mgr.h"

#include <fmt/format.h>

#include "client/core/qv_server_list_view.h"
#include "client/battle/state/qv_vx_element.h"
#include "client/config/qv_config_load.h"
#include "client/net/protocol_id.h"
#include "platform/engine/log.h"

namespace {

using QVNetworkProtocol::ProtocolId;
using E = QVVXElementTypes;

// Returns the pointer by reference so that GetInstance and Release work on the same one.
std::unique_ptr<QVPVPRoadMuseumDataMgr>& Self() {
  static std::unique_ptr<QVPVPRoadMuseumDataMgr> self;
  return self;
}

}  // namespace

QVPVPRoadMuseumDataMgr* QVPVPRoadMuseumDataMgr::GetInstance() {
  if (!Self()) Self().reset(new QVPVPRoadMuseumDataMgr());
  return Self().get();
}

void QVPVPRoadMuseumDataMgr::Release() {
  if (!Self()) return;
  Self()->OnRemove();
  Self().reset();
}

// Held outside the instance and not destroyed by Release. The handlers go through GetInstance, so
// a reply that arrives after a release makes a new store.
QVReplyTable& QVPVPRoadMuseumDataMgr::Replies() {
  static auto* replies = new QVReplyTable("QVPVPRoadMuseumDataMgr");
  return *replies;
}

void QVPVPRoadMuseumDataMgr::InstallReplies() {
  Replies()
      .On<protocol::GetGymInfo>(ProtocolId::E_GET_ROAD_MUSEUM_INFO_1721,
                                [](const protocol::GetGymInfo& gym) { GetInstance()->m_GymInfo = gym; })
      .On<protocol::GymRankingsSC>(ProtocolId::E_GET_ROAD_MUSEUM_RANKING_INFO_1723,
                                   [](const protocol::GymRankingsSC& rankings) { GetInstance()->UpdateRankingInfo(rankings); })
      .Listen();
}

void QVPVPRoadMuseumDataMgr::UninstallReplies() { Replies().Clear(); }

void QVPVPRoadMuseumDataMgr::OnRemove() {
  m_AllRankingDict.clear();
  m_GymInfo.reset();
}

void QVPVPRoadMuseumDataMgr::LoadLocalData() {
  if (m_RoadMuseumInfo) return;
  // Kept empty when the file cannot be read: it is not read again.
  m_RoadMuseumInfo = std::make_shared<const LocalDataProto::QVLocalRoadMuseumInfo>();
  try {
    // The assignment takes place only if the read returns; when it throws, the empty table set
    // above stays in place.
    m_RoadMuseumInfo = QVConfigLoad::ReadRoot<LocalDataProto::QVLocalRoadMuseumInfo>(kTableFile);
  } catch (const std::exception& e) {
    engine::Debug::LogError(fmt::format("QVPVPRoadMuseumDataMgr: the gym table could not be read ({}); no gyms", e.what()));
  }
}

const std::vector<LocalDataProto::QVLocalRoadMuseum>& QVPVPRoadMuseumDataMgr::GetAllRoadMuseum() const {
  // The getter returns a reference, so the empty answer needs an object that outlives the call.
  static const std::vector<LocalDataProto::QVLocalRoadMuseum> none;
  return m_RoadMuseumInfo ? m_RoadMuseumInfo->m_RoadMuseum : none;
}

// The result points into the loaded table, so it must not be kept past the store's release.
const LocalDataProto::QVLocalRoadMuseum* QVPVPRoadMuseumDataMgr::GetRoadMuseumInfoById(int32_t gymId) const {
  for (const auto& gym : GetAllRoadMuseum())
    if (gym.m_RoadMuseumId == gymId) return &gym;
  return nullptr;
}

std::vector<LocalDataProto::QVLocalRoadMuseumReward> QVPVPRoadMuseumDataMgr::GetRoadMuseumReward(int32_t gymId) const {
  std::vector<LocalDataProto::QVLocalRoadMuseumReward> out;
  if (m_RoadMuseumInfo)
    for (const auto& row : m_RoadMuseumInfo->m_RoadMuseumReward)
      if (row.m_RoadMuseumId == gymId) out.push_back(row);
  return out;
}

std::vector<LocalDataProto::QVLocalRoadMuseumSpecial> QVPVPRoadMuseumDataMgr::GetRoadMuseumSpecialNpc(
    int32_t gymId) const {
  std::vector<LocalDataProto::QVLocalRoadMuseumSpecial> out;
  if (m_RoadMuseumInfo)
    for (const auto& row : m_RoadMuseumInfo->m_RoadMuseumSpecial)
      if (row.m_RoadMuseumId == gymId) out.push_back(row);
  return out;
}

// Replaces the gym's whole earlier reply; rows are not merged.
void QVPVPRoadMuseumDataMgr::UpdateRankingInfo(const protocol::GymRankingsSC& rankings) {
  m_AllRankingDict[rankings.gymId] = rankings;
}

// Null means no reply is stored, while an empty vector means a reply without rows. A later reply
// for the same gym overwrites the vector pointed to.
const std::vector<protocol::RankingsItem>* QVPVPRoadMuseumDataMgr::GetRankingInfo(int32_t gymId) const {
  auto it = m_AllRankingDict.find(gymId);
  return it == m_AllRankingDict.end() ? nullptr : &it->second.itmes;
}

int32_t QVPVPRoadMuseumDataMgr::GetRoadMuseumScore() const { return m_GymInfo ? m_GymInfo->score : 0; }

// The name is taken from the gym's first reward row, not from the gym row's own m_RoadMuseumName.
std::string QVPVPRoadMuseumDataMgr::GetRoadMuseumName(int32_t gymId) const {
  if (m_RoadMuseumInfo)
    for (const auto& row : m_RoadMuseumInfo->m_RoadMuseumReward)
      if (row.m_RoadMuseumId == gymId) return row.m_Name;
  return std::string();
}

Formationtype QVPVPRoadMuseumDataMgr::GetFormationtype(int32_t element) {
  switch (element) {
    case E::E_POISON: return FORMATION_PVP_POISON;
    case E::E_ROCK: return FORMATION_PVP_ROCK;
    case E::E_BUG: return FORMATION_PVP_INSECT;
    case E::E_FIRE: return FORMATION_PVP_FIRE;
    case E::E_WATER: return FORMATION_PVP_WATER;
    case E::E_GRASS: return FORMATION_PVP_GRASS;
    default: return FORMATION_PVP_FIRE;
  }
}

std::string QVPVPRoadMuseumDataMgr::GetPlayerShowName(int32_t serverId, const std::string& playerName) {
  for (const protocol::ServerItem& server : QVServerListView::Get().Servers()) {
    if (server.srvId != serverId) continue;
    const std::string name = server.srvName.value_or(std::string());
    // Cuts at the first dash: "Brightmoor-East-2" gives "Brightmoor". Without a dash, find returns
    // npos and substr keeps the whole name.
    return name.substr(0, name.find('-')) + "-" + playerName;
  }
  return playerName;
}
