#pragma once
// The dev server's guilds: one state for the whole server (guilds, members
// with positions, applications, logs), set by tests and answered by the
// handlers of dev_guild.cpp.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "generated/config/records.h"
#include "generated/protocol/messages.h"
#include "testkit/dev_guild_tasks.h"

namespace testkit {

class DevServer;

struct DevGuildMember {
  int32_t playerId = 0;
  std::string name;
  int32_t position = 0;  // 0 member, 1 vice president, 2 president
  int32_t level = 1;
  int32_t contribution = 0;
  int64_t lastOnlineTime = 0;  // seconds since last online
  int32_t fightingCapacity = 0;
  int32_t vipLv = 0;       // a made-up member's; a dev account's is its own
  std::string account{};  // the dev account, empty for a made-up member (no pushes)
};

struct DevGuild {
  int32_t id = 0;
  std::string name;
  int32_t level = 1;
  int32_t exp = 0;
  std::string notice{};
  int32_t iconId = 1;
  int32_t iconNum = 5;
  int32_t applyLimit = 0;
  int32_t areaId = 1;
  std::vector<DevGuildMember> members{};
  std::vector<DevGuildMember> applicants{};
  std::vector<protocol::Alliancelog> logs{};  // in the order the server sends them
};

// One guild boss of the server: its state (0 locked, 1 open, 2 killed) and
// the share of its HP left, in percent; the damage each member dealt.
struct DevGuildBoss {
  int32_t dungeonId = 0;
  int32_t type = 1;
  float progress = 100;
  std::map<int32_t, int32_t> hurt{};  // player id -> damage dealt in total
};

// A prayer kind as the guild building table has it: what it costs the
// member (an item id, gold and crystals by theirs) and what it gives.
struct DevPrayerKind {
  int32_t costItem = 0, cost = 0;
  int32_t exp = 0, contribution = 0, active = 0;
};

struct DevGuildWorld {
  std::vector<DevGuild> guilds;
  int32_t pageSize = 4;
  int32_t createCost = 200;            // of createCurrency (an item id; crystals by theirs)
  int32_t createCurrency = 100000002;
  std::map<int32_t, int32_t> viceLimit{{1, 1}, {2, 2}};  // by guild level
  int32_t memberLimit = 20;
  int32_t nextGuildId = 7001;
  int32_t treeStatus = 0;
  // The rest of the fruit tree's state (its stage is treeStatus) and its
  // rules: waterings and fertilisings a day and the time each cuts (ms),
  // as the sample fruit-tree table has them.
  protocol::PlayerAllianceTreeInfoSC tree{};
  int32_t treeWaterings = 5, treeFertilisings = 3;
  int64_t treeCut = 600000, treeFeedCut = 1800000;
  // The rankings 9012 answers; none: made from the guilds (the own guild
  // first in each this-server list).
  std::optional<std::vector<protocol::AllianceRankingInfo>> rankings{};

  // Guild bosses, in the order 9037 lists them; tries per member a day, the
  // purchases made (player id -> count), the guild's activity points, the
  // boss HP each 9038 last reported (boss id -> HP) and what every battle
  // gives (item id, count).
  std::vector<DevGuildBoss> bosses{{3, 1}, {1, 1}, {2, 0}};
  int32_t bossTries = 2;
  std::map<int32_t, int32_t> bossTriesUsed{};
  std::map<int32_t, int32_t> bossBuys{};
  int32_t guildActive = 500;
  std::map<int32_t, int32_t> bossHpMax{};
  std::vector<std::pair<int32_t, int32_t>> bossReward{{100000001, 300}};

  // Prayer: the guild's prayer total, prayers a member has a day, those
  // made (player id -> count), the boxes claimed (player id -> box ids),
  // the boxes' thresholds (box id -> total) and contents; the kinds in the
  // table's order (kind n is row n; none without the table: no prayer).
  int32_t blessTotal = 0;
  int32_t blessPerDay = 3;
  std::map<int32_t, int32_t> blessed{};
  std::map<int32_t, std::vector<int32_t>> blessClaimed{};
  std::map<int32_t, int32_t> blessBoxes{{1, 10}, {2, 30}, {3, 60}};
  std::map<int32_t, std::vector<protocol::ItemMsg>> blessBoxItems{};
  std::vector<DevPrayerKind> prayerKinds{};

  // Study: the guild's research (grades per element, unlocked entries).
  protocol::AllianceResearchInfoSC research{};
  // Research experience the server gives per creature handed over.
  int32_t researchPerCreature = 10;

  // The guild task (9026, 9027; dev_guild_tasks.cpp).
  DevGuildTask task{};

  // Science: levels and resource counts 9030 answers; 9031 (president only)
  // raises a science to the level asked when that is one above its own.
  protocol::AllianceTecInfoSC science{};

  DevGuild* ById(int32_t id);
  DevGuild* GuildOf(int32_t playerId);
  DevGuildMember* MemberOf(int32_t playerId);
};

// The prayer by the elf centre table the client shows it from: each kind's
// price and gains, each box's threshold and contents (a drop of the items
// table). Without the table no prayer is answered.
void UseDevGuildPrayerTable(DevServer& server, const LocalDataProto::QVElfCenterInfo* elfCenter,
                            const LocalDataProto::QVLocalItemList* items);
// A new guild's price by the same table row the creation window shows (its last).
void UseDevGuildMakeTable(DevServer& server, const LocalDataProto::QVElfCenterInfo* elfCenter);

}  // namespace testkit
