#pragma once
// What the battle needs of the world's scene state: the player's state on
// the map, the current scene id and the area records of the scene table.
// The world map owns these; until it sets them the state is Birth and no
// scene is current.

#include <cstdint>

#include "generated/config/records.h"

class QVSceneDataMgr {
 public:
  enum class PlayerState : std::int32_t {
    Birth = 0,
    Normal = 1,
    EnterBattle = 2,
    Backing = 7,
  };

  static inline PlayerState playerState = PlayerState::Birth;
  static inline std::int32_t m_CurrentSceneId = 0;

  // The area row of the current scene, or none.
  static const LocalDataProto::QVLocalVXAreaInfo* GetCurrentAreaInfo();
  // The first area row with that id, or none (also when no scene table is loaded).
  static const LocalDataProto::QVLocalVXAreaInfo* GetAreaInfo(std::int32_t areaId);
  // The first NPC row of the scene table with that id, or none.
  static const LocalDataProto::QVLocalNpc* GetNpcInfo(std::int32_t npcId);
};
