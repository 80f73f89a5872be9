#pragma once
// The dev server's one-to-one real-time matchmaker: ranked matching (1901),
// gym matching (1722), the cancel of either (1903), the season info (1911)
// and the rooms' readiness (ring 5260, friend room 5232). Two queued players
// get one match: a loopback battle server holding both teams (battle
// indexes 1 and 2), and a match reply (1902: host, port, own token, one
// seed) riding on each one's next reply. The battle server's end reports
// come back as the result (1904) pushed to each player. Also the league run
// (2701-2705): joins pay crystals, league players are matched among
// themselves and their results count the run's wins and failures up to its
// limits. Gym players wait apart too; their results move the gym standing
// (`battleType` 4). A player who has waited alone a few seconds of the
// server's clock meets one of the server's own players (dev_house_players.h),
// whose seat the battle server plays; so does a room's stock trainer whom
// the server plays (DevFriendsState::playedByServer).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "generated/config/records.h"
#include "generated/protocol/messages.h"

namespace testkit {

class DevServer;
struct DevAccount;

struct DevPvpState {
  protocol::PVPBattleSC season{};       // what 1911 answers
  std::string modelName = "trainer_a";  // the avatar the opponent sees
  int32_t medalPerWin = 5;              // real-time medals a win brings
  int32_t scorePerWin = 20;             // score a win adds, a loss takes
  bool queued = false;
  // Logged for the tests.
  std::vector<protocol::PVPRequestMatchCS> matchRequests;
  int32_t cancels = 0;
  std::vector<protocol::PVPBattleResult> results;  // the 1904s pushed
  std::vector<protocol::ReadyToRingCS> ringReadies;  // the 5260s received
  // The league run (2701 answers it; 2704 joins, 2703 claims a run over).
  protocol::PvpleagueInfo league{};
  int32_t leagueStart = 0, leagueEnd = 0;
  int32_t leagueClaims = 0;
  // The league's rules: crystals a join costs, joins a day, and the wins or
  // failures that end a run.
  int32_t leaguePrice = 50;
  int32_t leagueJoinsPerDay = 3;
  int32_t leagueMostWins = 10;
  int32_t leagueMostLoss = 3;
  // The gym standing: the gym, whether its contest runs (remainingTime 0),
  // the score, rank and wins a gym match shows and moves.
  protocol::GetGymInfo gym{};
  std::vector<protocol::GymRequestMatchCS> gymMatchRequests;  // the 1722s received
  protocol::Team2PInfo team2p{};  // the team battles' own record (251041)
};

void InstallDevPvp(DevServer& server);
// The trainer as another player is shown him: name, level and the ranked
// season's score line (score, rank, level, wins), no team.
protocol::PVPPlayer DevPvpSeasonPlayer(const DevAccount& acc);
// The trainer's place in the ranked season, the one the live season's board
// lists him at: his season record's, else where his season score stands
// among the board's invented players (a tie keeps them ahead).
int32_t DevLiveSeasonPlace(const DevAccount& acc);
// The league's replies; InstallDevPvp installs them.
void InstallDevLeague(DevServer& server);
// After InstallDevPvp: a claimed run pays the reward row of the property
// table that its wins reached, from the items table's drops.
void UseDevLeagueTables(DevServer& server, std::shared_ptr<const LocalDataProto::QVPropertyInfo> property,
                        std::shared_ptr<const LocalDataProto::QVLocalItemList> items);
// Matches made so far.
size_t DevPvpMatchCount(DevServer& server);
// Queues an account for ranked matching as its 1901 would, with these
// creatures (serial id, power, level) as its team.
void DevPvpQueue(DevServer& server, const std::string& account, std::vector<protocol::CardFightingCapacity> fights);
// Queues an account for gym matching as its 1722 would.
void DevPvpGymQueue(DevServer& server, const std::string& account, std::vector<protocol::CardFightingCapacity> fights);
// A friend-room answer (5232 of type 7 ready, 8 not ready, 9 leaving) for
// the invitation: two ready make a match; leaving tells the other player
// (5231 with the entry's status 9). Needs the server's lock.
void DevPvpFriendRoomReply(DevServer& server, DevAccount& acc, const protocol::FriendFightMsg& fight,
                           const protocol::FriendFightReplyCS& reply);
// The account has left the rings it was in: its readiness there is gone.
// Needs the server's lock.
void DevPvpRingLeft(DevServer& server, const std::string& account);
// The account's ring readiness (5260) as its client would send it.
void DevPvpRingReady(DevServer& server, const std::string& account, int32_t ringId, bool ready);
// Seats logged in to the battle server of the last match (0 when none).
size_t DevPvpLastMatchLogins(DevServer& server);
// Queues an account in a league run for league matching as its 2705
// would; false when it is not in a run.
bool DevPvpLeagueQueue(DevServer& server, const std::string& account);
// The battle server's end report (10021) of a seat of the last match, as
// that seat's client would send it: 1 won, 2 lost.
void DevPvpReportEnd(DevServer& server, int seat, int32_t result);

}  // namespace testkit
