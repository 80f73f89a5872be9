#pragma once
// The teams the client edits itself, one record per team type, each kept
// twice: as the server last confirmed it and as the player is editing it.
// Edits change the edit copy; a save sends every changed team (message 1502)
// and a successful reply, whoever sent it, makes the edit copies the
// confirmed ones. While the PvE-sharing flag is set the PvP team follows the
// PvE team and cannot be edited by itself.
//
// A team travels as text: the serial ids of slots 1 to 6 joined by ",", "0"
// for an empty slot. Membership compares whole serial ids. Main thread only.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "client/creatures/qv_character_data_mgr.h"
#include "generated/protocol/messages.h"

class QVTeamsData {
 public:
  enum TeamType : int32_t {
    E_TYPE_PVE = 1,
    E_TYPE_PVP = 2,
    E_TYPE_DEFENCE = 3,
    E_TYPE_REAL_PVP = 3,
    E_TYPE_CHAMPION = 4,
    E_TYPE_ROAD_MUSEUM_PVP = 5,
    E_TYPE_RoYAL = 9,
    E_TYPE_TEAM_PVP = 10,
    E_TYPE_TEAM_PVE = 11,
    E_TYPE_RoYAL_SD = 12,
    E_TYPE_MINE = 26,
    E_MAX = 27,
  };

  // Instance types that select the PvP team on the team screens.
  static constexpr int32_t kInstancePvp = 3;
  static constexpr int32_t kInstancePlunder = 6;
  static constexpr int32_t kInstancePlunderFightBack = 7;

  class TeamInfo {
   public:
    explicit TeamInfo(TeamType type = E_TYPE_PVE);

    TeamType m_teamType;
    std::map<int32_t, int64_t> m_heroList;   // server copy: slot -> serial id
    std::map<int32_t, int64_t> m_cacheList;  // edit copy

    // Slots walked by the whole-team operations: 1 to the slot count.
    int32_t SlotCount() const { return static_cast<int32_t>(m_heroList.size()); }
    void UpdateCacheData(int32_t slot, int64_t serialId) { m_cacheList[slot] = serialId; }
    void SetCacheData(const TeamInfo& other);
    bool IsChanged() const;
    protocol::Formation PackData() const;
    protocol::Formation PackData(const std::vector<QVCharacterDataMgr::CardPtr>& cards) const;
    void UpdateRealData();
    QVCharacterDataMgr::CardList GetCardList() const;
  };

  static QVTeamsData* SharedInstance();
  static void ResetForTests();

  void SetTeams(const protocol::GetFormationsSC& msg);
  // Writes a formation string into both copies of the record.
  void ParseFormationInfo(TeamInfo& team, const std::string* info) const;
  void ParseFormationInfo(TeamInfo& team, const std::optional<std::string>& info) const {
    ParseFormationInfo(team, info ? &*info : nullptr);
  }
  void ParseFormationInfo(TeamInfo& team, const std::string& info) const { ParseFormationInfo(team, &info); }
  bool IsNeedNetwork() const { return m_isFirstInit; }

  void UpdateCacheData(int32_t teamType, int32_t slot, int64_t serialId);
  void UpdatePvpCacheDataByPve();
  bool CheckAndSendUpdateFormationReq();
  void UpdateAllRealData();
  bool CheckIfCanModifyPvpFormation() const;
  static void SetCurrSelectedTeamType(int32_t instanceType);

  TeamInfo& GetPveTeamInfo() { return m_pveTeamInfo; }
  TeamInfo& GetPvpTeamInfo() { return m_pvpTeamInfo; }
  TeamInfo& GetDefenceTeamInfo() { return m_defenceTeamInfo; }
  TeamInfo& GetRealPvpTeamInfo() { return m_realPvpTeamInfo; }
  TeamInfo& GetRoadMuseumPvpTeamInfo() { return m_roadMuseumPvpTeamInfo; }
  TeamInfo& GetCrystalMineTeamInfo() { return m_Team_Mine; }
  TeamInfo& GetChampionTeamInfo() { return m_championTeamInfo; }

  QVCharacterDataMgr::CardList GetPveTeamCardList() const { return m_pveTeamInfo.GetCardList(); }
  QVCharacterDataMgr::CardList GetChampionCardList() const { return m_championTeamInfo.GetCardList(); }
  QVCharacterDataMgr::CardList GetMineTeamCardList() const { return m_Team_Mine.GetCardList(); }
  QVCharacterDataMgr::CardList GetRealPvpTeamCardList() const { return m_realPvpTeamInfo.GetCardList(); }
  QVCharacterDataMgr::CardList GetRoadMuseumPvpTeamCardList() const { return m_roadMuseumPvpTeamInfo.GetCardList(); }
  QVCharacterDataMgr::CardList GetCardList(const TeamInfo& team) const { return team.GetCardList(); }
  QVCharacterDataMgr::CardList GetCardList(const protocol::Formation& formation) const;

  int32_t GetPveTeamHeroAmount() const;
  int32_t GetPvpTeamHeroAmount() const;
  bool IsPveTeamsHeroExist() const { return GetPveTeamHeroAmount() >= 1; }
  bool IsPvpTeamsHeroExist() const { return GetPvpTeamHeroAmount() >= 1; }
  // True when the real-time PvP team holds at least one creature.
  bool IsRealPvpFormationEmpty() const;
  bool IsInPveFormation(int64_t serialId) const;
  bool IsInPvpFormation(int64_t serialId) const;
  bool IsInDefenceFormation(int64_t serialId) const;
  bool IsInRoadMuseumFormation(int64_t serialId) const;
  bool IsInFormation(int64_t serialId) const;
  bool IsInCurrSelectedFormation(int64_t serialId) const;
  bool IsPveFormationUsable() const;

  int32_t GetTeamsCombatPower(int32_t teamType) const;
  int32_t GetTeamsCombatPower(const TeamInfo& team) const;
  // `bonuses`: seven entries, 1 to 6 the HP, physical attack, physical
  // defence, special attack, special defence and speed bonuses to take away.
  int32_t GetPveTeamCombatPowerForSecret(const std::vector<int32_t>& bonuses) const;

  bool m_isUsePveFormation = true;
  TeamInfo m_pveTeamInfo{E_TYPE_PVE};
  TeamInfo m_pvpTeamInfo{E_TYPE_PVP};
  TeamInfo m_defenceTeamInfo{E_TYPE_DEFENCE};
  TeamInfo m_realPvpTeamInfo{E_TYPE_REAL_PVP};
  TeamInfo m_roadMuseumPvpTeamInfo{E_TYPE_ROAD_MUSEUM_PVP};
  TeamInfo m_Team_Mine{E_TYPE_MINE};
  TeamInfo m_championTeamInfo{E_TYPE_CHAMPION};
  TeamInfo m_TeamPVE_0{E_TYPE_TEAM_PVP};
  TeamInfo m_TeamPVE_1{E_TYPE_TEAM_PVE};
  bool m_isFirstInit = true;

  static TeamType m_currSelectedTeamType;
};
