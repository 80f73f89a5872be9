#pragma once
// What the dev server keeps for one trainer's daily rewards and quarterly
// pass: the sign-in day and its claim state with the rewards of each day,
// the chain of online-time gifts, and the pass (level, experience, both
// tracks, task groups, seconds left) with the goods of its two shops. Tests
// change it through DevServer::EditAccount and complete pass orders with
// CompletePassOrder, which plays the channel's confirmation.

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "generated/protocol/messages.h"

namespace testkit {

// The item a pass level is sold as, and the experience shop's drop of one.
constexpr int32_t kDevPassLevel = 100000031, kDevPassLevelDrop = 950021;

class DevServer;

struct DevSignInDay {
  std::vector<protocol::ItemMsg> items;  // what a claim of the day gives
  int32_t vipNeed = 0;                   // VIP level of the day's second reward; 0: none
};

struct DevSignInPassState {
  static std::map<int32_t, std::vector<protocol::ItemMsg>> SampleGiftItems();
  // Sign-in: today's day (1-based), 0 nothing taken, 1 the base reward, 2 complete.
  int32_t loginCount = 1;
  int32_t getState = 0;
  std::vector<DevSignInDay> days;
  // Online gifts: the tiers' progress values in order, the current tier and
  // its seconds left as they stood at the server's clock `giftSetAtMs` (the
  // count-down runs on that clock), the seconds of each later tier once it is
  // reached, and what each tier's claim credits: items (the sample tiers'
  // drops) and a creature's species.
  // The count-down runs while the trainer is online only: between his
  // sessions it stands at what was left at his last request (`giftSeenAtMs`,
  // -1 before his first login).
  std::vector<int32_t> giftTiers = {1, 2, 3};
  size_t giftCurrent = 0;
  int32_t giftSecondsLeft = 3600;
  int64_t giftSetAtMs = 0;
  int64_t giftSeenAtMs = -1;
  std::map<int32_t, int32_t> giftSecondsOf;  // tier progress -> seconds once current
  std::map<int32_t, std::vector<protocol::ItemMsg>> giftItemsOf = SampleGiftItems();
  std::map<int32_t, int32_t> giftCreatureOf;  // tier progress -> species
  bool giftOverToday = false;
  bool giftOmitNext = false;  // the next claim's reply carries no next state (once)
  // The pass as 252070 sends it, and the goods of both shops.
  protocol::BattlePassInfoSC pass;
  std::vector<protocol::MallPageModel> passGoods;  // cost type 9 and 10 entries
  std::set<int64_t> passOrders;                    // orders of pass goods
};

void InstallDevSignInPass(DevServer& server);
// A new session of the account at `nowMs`: the gift's count-down goes on
// from what was left when it was last seen (from its start at a first login).
void DevGiftResume(DevSignInPassState& s, int64_t nowMs);
// The days of the sign-in table under `dataDir` (dev_rules.cpp), the same
// rows the client shows; empty when the table is missing.
std::vector<DevSignInDay> DevSignInDaysOf(const std::string& dataDir);
// Every account without sign-in days of its own claims these.
void UseDevSignInDays(DevServer& server, const std::vector<DevSignInDay>& days);
// The current online gift's seconds left at the server's clock `nowMs`
// (whole seconds, rounded up: the client never sees a gift ready before the
// server takes its claim).
int32_t DevGiftSecondsLeft(const DevSignInPassState& s, int64_t nowMs);
// The channel's confirmation of a pass-shop or experience-shop order: queues
// 252073 when a pass-shop goods marks the pass bought, and 1804 for the next
// reply. False for an unknown or already credited order.
bool CompletePassOrder(DevServer& server, int64_t orderId);

}  // namespace testkit
