#pragma once
// What the dev server keeps of one trainer's friends: friends with the day's
// stamina counters, requests both ways, the blacklist; and the test API
// through which another trainer asks for friendship. Requests of one trainer
// reach the other as a 5210 push (with the social dot 5213) on their next
// reply.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "generated/protocol/messages.h"

namespace testkit {

class DevServer;

struct DevFriendLink {
  int32_t vitGiveSurplus = 1;  // gifts still possible to this friend today
  int32_t vitGainSurplus = -1;  // stamina to collect from them; -1 none
  int32_t offtime = 0;          // seconds offline; 0 online
};

struct DevRingRoom {
  protocol::Ring ring;
  std::string password;
};

struct DevFriendsState {
  std::map<int32_t, DevFriendLink> friends;  // by player id
  std::vector<protocol::FriendMsg> received, sent;
  std::vector<int32_t> blacklist;
  int32_t vitGainCount = 5, vitGiveCount = 5;
  int32_t nextMsgId = 1;
  // Friend fights this trainer takes part in, by invitation id.
  std::map<int32_t, protocol::FriendFightMsg> fights;
  bool shieldFight = false;
  std::vector<protocol::FriendFightReplyCS> repliesSent;  // every 5232, in order
  std::vector<DevRingRoom> rings;                        // rings this trainer opened
  int32_t ringsPerPage = 3;
  std::string lastRingRequest;  // the body of the last 5252 or 5254, as sent
};

void InstallDevFriends(DevServer& server);
// `from` asks `to` for friendship, as if by 5203.
void DevFriendsApply(DevServer& server, const std::string& from, const std::string& to);
// Makes two trainers friends (both sides), with the link as `a` sees `b`.
void DevFriendsBefriend(DevServer& server, const std::string& a, const std::string& b, DevFriendLink link = {});
// Pushes the account's whole received list (5204) on its next reply.
void DevFriendsPushList(DevServer& server, const std::string& account);

// `from` invites `to` to a friend fight, as if by 5230; the invitation id.
int32_t DevFriendsInvite(DevServer& server, const std::string& from, const std::string& to);
// `account` answers an invitation, as if by 5232.
void DevFriendsAnswer(DevServer& server, const std::string& account, int32_t indexId, int32_t replyType);
// Opens a ring owned by `owner`; its number.
int32_t DevFriendsOpenRing(DevServer& server, const std::string& owner, const std::string& name,
                           const std::string& password, int32_t minLevel = 1, int32_t maxLevel = 100);
// Closes every ring `owner` opened, as if by 5253.
void DevFriendsCloseRings(DevServer& server, const std::string& owner);

}  // namespace testkit
