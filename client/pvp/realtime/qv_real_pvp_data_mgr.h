#pragma once
// The real-time PvP data that outlives any one window: the season standing
// last sent by the server, the medal count taken before a battle, and the
// level and opening-time rows of the player table. Also the facing turns of
// royal battles and the settlement's score-to-level walk. Main thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "generated/config/records.h"
#include "generated/protocol/messages.h"

class QVRealPvpDataMgr {
 public:
  using UserData = LocalDataProto::QVLocalUserData;

  static QVRealPvpDataMgr* SharedInstance();
  static void ResetForTests();

  // Routes of the season reply (1911) and of the match result (1902, which
  // seeds the shared battle generator), the step of the login table load
  // that hands over the player table's lists, the result panels' reads and
  // the royal facing rule of the battle combatant.
  static void Install();
  static void Uninstall();

  void UpdateInfos(std::shared_ptr<const protocol::PVPBattleSC> infos) { m_infos = std::move(infos); }
  const protocol::PVPBattleSC* GetInfos() const { return m_infos.get(); }

  // The player table whose lists this manager reads; kept, never copied. It
  // hands its five real-time lists to the setters below.
  void SetLocalData(std::shared_ptr<const UserData> table);
  // Each keeps a reference to the list; the list must outlive the manager's use
  // (SetLocalData keeps its table alive for that).
  void SetLocalDataInfos(const std::vector<LocalDataProto::QVLocalRealPvpDataInfo>& list) { m_localDataList = &list; }
  void SetLocalConfigInfo(const std::vector<LocalDataProto::QVLocalRealPvpConfigInfo>& list) {
    m_localConfigList = &list;
  }
  void SetLocalRoyalConfigInfo(const std::vector<LocalDataProto::QVLocalRoyalBattleSys>& list) {
    m_localRoyalConfigList = &list;
  }
  void SetLocalRoyalSDConfigInfo(const std::vector<LocalDataProto::QVLocalRoyalBattleSys>& list) {
    m_localRoyalSDConfigList = &list;
  }
  void SetLocalTeamPvpData(const std::vector<LocalDataProto::QVLocalTeamPvpDataInfo>& list) {
    m_localTeamPvpDataList = &list;
  }
  const std::vector<LocalDataProto::QVLocalRealPvpDataInfo>& GetLocalPvpInfoList() const;
  const std::vector<LocalDataProto::QVLocalRoyalDataInfo>& GetRoyalLevels() const;

  // Name of the first level row of that number, or "not found".
  std::string GetName(std::int32_t level) const;
  // Ceiling of the first row of that level minus the score (may be 0 or
  // below); 0 when no row has the level.
  std::int32_t GetNextLevelNeededScore(std::int32_t currScore, std::int32_t currLevel) const;
  std::string GetPvpConfigTimeDay() const;
  std::string GetRoyalSDConfigTimeDay() const;

  // Facing of an attacker of default facing `src` that hits a creature of
  // default facing `dest` (the four diagonals, each within 4 degrees).
  static float GetRoyalPvpRotateY(int src, int dest);
  static float GetRoyalPvpRotateY(float src, float dest);

  std::int32_t m_medal = 0;

 private:
  std::shared_ptr<const protocol::PVPBattleSC> m_infos;
  std::shared_ptr<const UserData> m_table;
  const std::vector<LocalDataProto::QVLocalRealPvpDataInfo>* m_localDataList = nullptr;
  const std::vector<LocalDataProto::QVLocalRealPvpConfigInfo>* m_localConfigList = nullptr;
  const std::vector<LocalDataProto::QVLocalTeamPvpDataInfo>* m_localTeamPvpDataList = nullptr;  // stored, not read
  const std::vector<LocalDataProto::QVLocalRoyalBattleSys>* m_localRoyalConfigList = nullptr;   // stored, not read
  const std::vector<LocalDataProto::QVLocalRoyalBattleSys>* m_localRoyalSDConfigList = nullptr;
};

// Row index (0-based) of the royal level list that a score falls in; a score
// on a row's ceiling that no range holds counts for the lowest such row; 0
// when nothing matches.
int GetRoyalLevelByScore(const std::vector<LocalDataProto::QVLocalRoyalDataInfo>& rows, std::int32_t score);
