#pragma once
// The dev server's guilds: one state for the whole server (guilds, members
// with positions, applications, logs), set by tests and answered by the
// handlers of dev_guild.cpp.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "generated/protocol/messages.h"

namespace testkit {

struct DevGuildMember {
  int32_t playerId = 0;
  std::string name;
  int32_t position = 0;  // 0 member, 1 vice president, 2 president
  int32_t level = 1;
  int32_t contribution = 0;
  int64_t lastOnlineTime = 0;  // seconds since last online
  int32_t fightingCapacity = 0;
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

struct DevGuildWorld {
  std::vector<DevGuild> guilds;
  int32_t pageSize = 4;
  int32_t createCost = 200;            // diamonds
  std::map<int32_t, int32_t> viceLimit{{1, 1}, {2, 2}};  // by guild level
  int32_t memberLimit = 20;
  int32_t nextGuildId = 7001;
  int64_t now = 1767261600;            // the log clock, seconds
  int32_t treeStatus = 0;
  // The rankings 9012 answers; none: made from the guilds (the own guild
  // first in each this-server list).
  std::optional<std::vector<protocol::AllianceRankingInfo>> rankings{};

  DevGuild* ById(int32_t id);
  DevGuild* GuildOf(int32_t playerId);
  DevGuildMember* MemberOf(int32_t playerId);
};

}  // namespace testkit
