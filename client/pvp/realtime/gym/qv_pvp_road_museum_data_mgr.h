#pragma once
// What the client knows of the gym contest: the gym table (read once per
// instance), the last gym info (1721) and the last rankings (1723) of each
// gym asked for; and the small lookups the gym screens share. Released with
// the login's data release; the next use reads the table again. Main
// thread only.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/net/qv_protocol.h"
#include "client/ui/formationinfo.h"
#include "client/ui/qv_reply_table.h"
#include "generated/config/records.h"
#include "generated/protocol/messages.h"

class QVPVPRoadMuseumDataMgr {
 public:
  static constexpr const char* kTableFile = "/Xml/RC2/roadMuseum.pb";

  static QVPVPRoadMuseumDataMgr* GetInstance();
  static void Release();
  // The gym replies listen from the PvP area's start-up, whether or not the
  // store is made yet.
  static void InstallReplies();
  static void UninstallReplies();

  void LoadLocalData();
  const std::vector<LocalDataProto::QVLocalRoadMuseum>& GetAllRoadMuseum() const;
  const LocalDataProto::QVLocalRoadMuseum* GetRoadMuseumInfoById(int32_t gymId) const;
  std::vector<LocalDataProto::QVLocalRoadMuseumReward> GetRoadMuseumReward(int32_t gymId) const;
  std::vector<LocalDataProto::QVLocalRoadMuseumSpecial> GetRoadMuseumSpecialNpc(int32_t gymId) const;
  void UpdateRankingInfo(const protocol::GymRankingsSC& rankings);
  // None when no reply of that gym is stored.
  const std::vector<protocol::RankingsItem>* GetRankingInfo(int32_t gymId) const;
  int32_t GetRoadMuseumScore() const;
  std::string GetRoadMuseumName(int32_t gymId) const;
  static Formationtype GetFormationtype(int32_t element);
  // The server name's part before "-", "-", the player name; the bare name
  // for a server not on the list.
  static std::string GetPlayerShowName(int32_t serverId, const std::string& playerName);

  std::shared_ptr<const LocalDataProto::QVLocalRoadMuseumInfo> m_RoadMuseumInfo;
  std::map<int32_t, protocol::GymRankingsSC> m_AllRankingDict;
  std::optional<protocol::GetGymInfo> m_GymInfo;

 private:
  QVPVPRoadMuseumDataMgr() = default;
  void OnRemove();
  static QVReplyTable& Replies();
};
