#pragma once
// The dev server's world map per trainer: the scene it stands in, its
// position and building category, the scenes it has recorded (an entered
// scene is recorded), the claimed area rewards, the pick-ups per scene and
// the number of other players it wants to see.

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "generated/protocol/messages.h"
#include "testkit/dev_pve.h"
#include "testkit/loopback_http_server.h"

namespace testkit {

class DevServer;

struct DevAccount;

struct DevWorldState {
  static constexpr int32_t kFirstScene = 110000005;  // the town a new trainer starts in
  int32_t sceneId = kFirstScene;
  float x = 0, y = 0, z = 0, dir = 0;
  int32_t buildingCategory = 0;
  // Where the trainer stood before the champion road or the hunting ground;
  // scene 0 on leaving either takes it back there.
  struct Spot {
    int32_t sceneId = 0;
    float x = 0, y = 0, z = 0, dir = 0;
    int32_t buildingCategory = 0;
  };
  Spot beforeSpecial;
  bool entered = false;  // has been in a scene once (isCreate goes out before that)
  std::vector<int32_t> recordedScenes{kFirstScene};
  std::vector<int32_t> areaRewards;
  std::map<int32_t, std::vector<protocol::PickupItem>> pickups;  // by scene
  int32_t visiblePlayers = -1;  // 2013; -1 until set
  // Other trainers standing in the scenes, by scene (2004 positions, 2002 looks).
  std::map<int32_t, std::vector<protocol::PlayerSceneInfo>> others;
  int32_t encounters = 0;  // wild encounters answered (2007)
  // What each fishing cast (2041) catches, in turn, before the area's own catches.
  std::vector<protocol::FishingSC> fishing;
  int32_t casts = 0;  // casts answered from the area's water
  std::vector<int32_t> visitedNpcs;  // 2010
  // What claiming an area's completion reward gives (2011, as a 7002), by area.
  std::map<int32_t, std::vector<protocol::ItemMsg>> areaRewardItems;
  // The ranking titles the title list (2203) answers with.
  std::vector<protocol::RankingTitle> rankingTitles;
  // The trainer's model the scene reply (2001) names; empty names none.
  std::string modelName;
  // The wild creatures of the last encounter (2007), until caught (2006) or
  // beaten (its battle reported, 1203).
  std::vector<protocol::Enemy> wild;
  // Where the wild creature was met: a hunted beast's catch or won battle
  // counts for the hunting tasks, an incense creature's marks its entry.
  enum class From { kField, kHunt, kIncense };
  From wildFrom = From::kField;
  // The next catches that fail: the creature breaks free (2006).
  int32_t catchMisses = 0;
  // What the champion road's chests (from 1) give where the server has no
  // chest table; which are opened is the road's state (DevChampionState).
  std::vector<std::vector<protocol::ItemMsg>> roadChests;
};

// The wild creatures of an area met by a kind of encounter (the tables'
// appearance rows, DevPveRules::wild): enemy id, species and level, with the
// row's weight; none without the tables.
const std::vector<DevPveRules::Wild>& DevWildCreatures(const DevServer& server, int32_t sceneId,
                                                       const std::string& appearType);

// A wild creature as it is shown and fought: at least one star and the
// first quality, and its own individual values, each within the first
// reset stage's range and fixed by its id (one that has them keeps them).
// A ball catches it as it was fought.
void DevGiveWildValues(protocol::Enemy& wild);

// A battle the trainer starts against one wild creature (met in the grass or
// the water, hunted or drawn by incense): it is the one a ball may catch and
// the one the battle's report (1203) beats.
void DevMeetWild(DevWorldState& world, const protocol::Enemy& wild, DevWorldState::From from);

// A caught wild creature kept by the account: raised as a new creature, into
// the storage (its card pushed in `data`) or, with the storage full, to the
// mailbox; the catch tasks count it.
struct DevCaught {
  int64_t cardId = 0;
  bool toMail = false;
};
DevCaught DevKeepCaught(DevServer& server, DevAccount& acc, const protocol::Enemy& wild, std::vector<ScriptFrame>& data);

// The champion road and the hunting ground: left with scene 0.
inline constexpr int32_t kDevChampionScene = 110001098, kDevHuntingScene = 110001099;

// Scenes the dev server lets trainers enter (the sample areas, the hunting
// ground, the champion road and the guild court).
inline const std::set<int32_t>& DevWorldScenes() {
  static const std::set<int32_t> scenes{110000001, 110000005, 110000999, kDevChampionScene, kDevHuntingScene, 110010000};
  return scenes;
}

// The 2001 frame of the account's scene; the first one marks `entered`.
ScriptFrame DevSceneFrame(DevAccount& acc);

}  // namespace testkit
