#pragma once
// One stored team of a formation-screen mode: its mode and its formation
// string (serial ids of slots 1 to 6 joined by ",", "0" for an empty slot).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

enum Formationtype : int32_t {
  FORMATION_PVE = 1,
  FORMATION_PVP = 2,
  FORMATION_PVP2 = 3,
  FORMATION_PVP3 = 4,
  FORMATION_PVP_ROAD_MUSEUM = 5,
  FORMATION_PVP_FIRE = 6,
  FORMATION_PVP_FIGHELEAGUE = 7,
  FORMATION_PVP_ANIMAT = 8,
  FORMATION_PVP_WATER = 9,
  FORMATION_PVP_GRASS = 10,
  FORMATION_PVP_POISON = 11,
  FORMATION_PVP_INSECT = 12,
  FORMATION_PVP_ROCK = 13,
  FORMATION_PVP_ROYAL = 14,
  FORMATION_PVP_ROYAL_SD = 15,
  FORMATION_PVP_TEAM_PVP = 16,
  FORMATION_PVP_TEAM_PVE = 17,
  FORMATION_SEND_TASK = 18,
  UNION_PVE_FORMATION = 25,
  FORMATION_MINE = 26,
  MAX = 27,
};

class Formationinfo {
 public:
  static constexpr const char* kEmptyTeam = "0,0,0,0,0,0";

  Formationtype m_FormationType = FORMATION_PVE;
  std::string m_FormationInfo = kEmptyTeam;

  // True when one of the comma-separated entries is exactly the decimal text
  // of the serial id (whole entries only: 51 is not in "4518,0").
  bool IsContain(int64_t serialId) const;

  // The comma-separated entries in slot order (views into m_FormationInfo;
  // an empty text gives one empty entry).
  std::vector<std::string_view> Entries() const;
};
