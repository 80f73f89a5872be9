#pragma once
// What the dev server keeps of one trainer's friends: friends with the day's
// stamina counters, requests both ways, the blacklist; and the test API
// through which another trainer asks for friendship. Requests of one trainer
// reach the other as a 5210 push (with the social dot 5213) on their next
// reply; the login data brings the whole list of those waiting (5204).
// Stock trainers nobody plays are answered for by the server on its clock:
// they take requests and friend-fight invitations a few seconds after they
// come, ask a player who has looked at the friend list and is not their
// friend yet, once, and invite such a player who is, once (one of them).

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "generated/protocol/messages.h"

namespace testkit {

class DevServer;
struct DevAccount;

struct DevFriendLink {
  int32_t vitGiveSurplus = 1;  // gifts still possible to this friend today
  int32_t vitGainSurplus = -1;  // stamina to collect from them; -1 none
  int32_t offtime = 0;          // seconds offline; 0 online
};

struct DevRingRoom {
  protocol::Ring ring;
  std::string password;
  std::string entrant;  // the account that entered it; empty while the ring waits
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
  // The server answers for this trainer (a stock trainer nobody plays).
  bool playedByServer = false;
  // When requests (by message id) and invitations (by invitation id)
  // reached this trainer, on the server's clock.
  std::map<int32_t, int64_t> requestArrivedMs, inviteArrivedMs;
  // When this trainer first looked at its friend list; -1 never.
  int64_t listSeenAtMs = -1;
  std::set<int32_t> askedPlayers;  // players a server-played trainer has asked
  std::set<int32_t> readyIn;       // friend fights a server-played inviter is ready in
  bool invitedByServer = false;    // a server-played friend has invited this player
};

// How long a server-played trainer takes to answer, and how long after a
// player's first look at the friend list it asks for friendship, and one of
// the player's server-played friends invites the player to a friend fight.
inline constexpr int64_t kDevFriendAnswerMs = 3000;
inline constexpr int64_t kDevFriendAskMs = 20000;
inline constexpr int64_t kDevFriendInviteMs = 40000;

void InstallDevFriends(DevServer& server);
// `from` asks `to` for friendship, as if by 5203.
void DevFriendsApply(DevServer& server, const std::string& from, const std::string& to);
// `from` gives `to` stamina, as if by 5211.
void DevFriendsGiveStamina(DevServer& server, const std::string& from, const std::string& to);
// The power other players see of a trainer: the powers of its adventure
// team's creatures (the first creature without a team), as the server
// settles them by the creature rules.
int32_t DevTrainerPower(const DevAccount& acc);
// Makes two trainers friends (both sides), with the link as `a` sees `b`.
void DevFriendsBefriend(DevServer& server, const std::string& a, const std::string& b, DevFriendLink link = {});

// `from` invites `to` to a friend fight, as if by 5230; the invitation id.
int32_t DevFriendsInvite(DevServer& server, const std::string& from, const std::string& to);
// `account` answers an invitation, as if by 5232.
void DevFriendsAnswer(DevServer& server, const std::string& account, int32_t indexId, int32_t replyType);
// Opens a ring owned by `owner`; its number.
int32_t DevFriendsOpenRing(DevServer& server, const std::string& owner, const std::string& name,
                           const std::string& password, int32_t minLevel = 1, int32_t maxLevel = 100);
// Closes every ring `owner` opened, as if by 5253.
void DevFriendsCloseRings(DevServer& server, const std::string& owner);
// `account` enters the ring, as if by 5254 with its password: the room
// message (5257) to both players.
void DevFriendsEnterRing(DevServer& server, const std::string& account, int32_t ringId, const std::string& password = "");
// `account` leaves the rings it is in, as if by 5253: the other player of
// each hears who left (5253), and the rings it opened close.
void DevFriendsQuitRing(DevServer& server, const std::string& account);

}  // namespace testkit
