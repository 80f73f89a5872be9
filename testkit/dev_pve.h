#pragma once
// The dev server's PvE chapters per trainer: the unlocked chapters with
// their collected chests, the unlocked levels with stars and today's
// challenges, stamina and today's sweeps; and the rules it answers by
// (each level's chapter, daily limit, stamina cost, drop and foes; the
// chests). The daily sweeps and challenge purchases, and the purchases'
// prices, are the VIP tables' (DevEconomy).

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "generated/config/records.h"
#include "generated/protocol/messages.h"
#include "testkit/loopback_http_server.h"

namespace testkit {

struct DevPveState {
  std::vector<protocol::Chapter> chapters;
  std::vector<protocol::Level> levels;
  // Stamina: it recovers one point every apRecoverSeconds up to maxAp on the
  // server's clock (both the trainer's level's, from the player table), the
  // next in apCountTime seconds, as 9101 reports them.
  int32_t ap = 100;
  int32_t maxAp = 120;
  int32_t apCountTime = 100;
  int32_t apRecoverSeconds = 300;
  int32_t wipeTimes = 0;  // sweeps used today
  int32_t fighting = 0;   // the level a started battle is for
  int32_t fightingNpc = 0;  // the NPC of a started battle outside the chapters (a field trainer)
  // The PvE team's creatures as the start of a battle listed them, lead first.
  std::vector<int64_t> team;
  // The chapter list (1201) follows every change; off, only the login sends it.
  bool pushChapters = true;
  std::vector<std::string> reports;  // bodies of the battle reports (1203), in order
};

struct DevPveRules {
  struct LevelRule {
    int32_t chapterId = 0;
    int32_t limit = -1;  // challenges a day; -1 none
    int32_t apCost = 0;
    std::vector<protocol::ItemMsg> drop;
    std::vector<int32_t> foes;  // the enemies fought (the NPC's pet list)
  };
  struct Chest {
    int32_t needStars = 0;
    std::vector<protocol::ItemMsg> drop;
  };
  std::map<int32_t, LevelRule> levels;                 // level id -> rule
  // The NPCs with a team outside the chapters (field trainers, the Four
  // Kings): NPC id -> its drop and foes; no chapter, limit or stamina.
  std::map<int32_t, LevelRule> npcBattles;
  std::map<int32_t, std::vector<int32_t>> chapterLevels;  // chapter id -> level ids in order
  std::vector<int32_t> chapterOrder;                   // the first world's chapters in list order
  std::map<int32_t, std::vector<Chest>> chests;        // chapter id -> its chests
  // area id -> what registering every creature of its handbook gives (2011)
  std::map<int32_t, std::vector<protocol::ItemMsg>> atlasRewards;
  // The wild creatures each area meets by kind of encounter ("grass",
  // "water"): the scene table's appearance rows, in table order, with their
  // enemy rows' species and levels (made only with the species table; rules
  // set without them keep the server's).
  struct Wild {
    int32_t enemyId = 0;
    int32_t petId = 0;
    int32_t level = 1;
    int32_t weight = 1;
  };
  std::map<std::pair<int32_t, std::string>, std::vector<Wild>> wild;

  // The levels, chests and handbook rewards of the sample scene table, their
  // drops from the items table.
  static DevPveRules FromTables(const LocalDataProto::QVLocalSceneInfo& scene,
                                const LocalDataProto::QVLocalItemList& items,
                                const LocalDataProto::QVLocalCharacterList* species = nullptr);
  // A new trainer's progress: the first chapter open with its first level.
  DevPveState StartState() const;
};

// The PvE rules of the packed tables under `dataDir`, as the dev server
// reads them when it is made (dev_rules.cpp); none without the tables.
std::optional<DevPveRules> DevTablePveRules(const std::string& dataDir);

// The stamina frame (9101) of the trainer's PvE state; its query is answered
// from the city's handlers, the PvE replies carry it after their own frame.
ScriptFrame DevStaminaFrame(const DevPveState& pve);

}  // namespace testkit
