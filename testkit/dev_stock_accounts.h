#pragma once
// The dev server's stock accounts, as qv_dev_server, the demo and the tests
// find them: "tavik" (a new player), "quenra" (a trainer who plays already)
// and "morwick", a long-time player whose state fills the screens of every
// area: creatures in a full centre, runes and equipment, a guild with
// members, friends, mail and chat lines waiting, activities and their
// states, the themed event, summon banners with their showcase, exchange
// offers, study columns, tasks, dispatch tasks, the pass, the mines and the
// arena. The samples here are the ones the area tests seed as well.

#include <cstdint>
#include <vector>

#include "generated/config/records.h"
#include "generated/protocol/messages.h"

namespace testkit {

class DevServer;
struct DevAccount;
struct DevShopState;

inline constexpr const char* kLongTimeAccount = "morwick";
inline constexpr const char* kLongTimePassword = "not-a-real-pw-3";
inline constexpr const char* kLongTimeName = "Morwick";
inline constexpr const char* kLongTimeGuild = "Emberhold";
// The long-time player's friends: trainers who play, with no other role.
inline constexpr const char* kLongTimeFriends[] = {"ysolde", "brannoch"};
// A trainer the server plays, nobody's friend: he asks every trainer who
// looks at the friend list, the long-time player too.
inline constexpr const char* kServerPlayedStranger = "idrel";

// Adds the stock accounts with the long-time player's guild, friends and
// waiting chat lines (dev server construction).
void AddDevStockAccounts(DevServer& server);
// The long-time player's own state, before the server gives it a player id,
// with his purchases of years in the ledger up to the server's date `nowMs`.
DevAccount DevLongTimePlayer(int64_t nowMs = 0);
// Every account's creatures by the server's tables (dev server
// construction, once they are read): the skills each species knows at the
// creature's level, for a creature that knows none, and full health but for
// the fainted; their stats settled.
void SettleDevStockCreatures(DevServer& server);

// ---- samples the stock accounts and the area tests share ----
// A themed event's creature cell: its picture "cell_<petId>", a ball drop.
protocol::Themesprite DevSampleThemeCreature(int32_t petId, int32_t status, float needNum = 0);
// A themed event of that kind with a day and a bit to run.
protocol::ThemespriteInfoSC DevSampleThemeEvent(int32_t actType, std::vector<protocol::Themesprite> list);
// The rewards of the three first-pay tiers (6, 30 and 98 paid): balls and
// potions, then stones and a shard, then a catalyst and a band.
std::vector<protocol::DropItems> DevSampleFirstPayDrops();
// The gifts of VIP levels 1 to 15 (level n: 1000 n gold and n balls), those
// up to `claimedUpTo` claimed.
void DevSampleVipRewards(DevShopState& shop, int32_t claimedUpTo);
// A pass of fifteen levels at level 3 (see the pass tests for the tracks).
protocol::BattlePassInfoSC DevSamplePass();
// A pass task record of group type 7 that gives `exp` as gold-counted experience.
protocol::TaskData DevSamplePassTask(int32_t id, int32_t taskId, int32_t progress, int32_t target, int32_t targetId,
                                     int32_t state, int32_t exp);
// A pass track entry.
protocol::BattlePassReward DevSamplePassReward(int32_t level, int32_t itemId, int32_t state, int32_t index = 0);
// A goods entry of the pass shops (cost type 9: the pass, 10: experience).
protocol::MallPageModel DevSamplePassGoods(int32_t id, int32_t order, int32_t costType, int32_t cents, int32_t dropId);
// Gold-pool summon showcase entries of orders 1 to `last`.
std::vector<protocol::ShowItemListModel> DevSampleGoldShowcase(int last);
// A crystal mine opening at level 30 in a state (0 idle, 1 exploiting with
// seconds left, 2 finished).
protocol::Mine DevSampleMine(int64_t id, int32_t mineId, int32_t mineralId, int32_t state, int64_t secondsLeft);
// A mail of the system: two potions, or a creature for mail type 9.
protocol::MailMsg DevSampleMail(const std::string& text, int32_t recvId, int32_t type = 1, int64_t creature = 0);

}  // namespace testkit
