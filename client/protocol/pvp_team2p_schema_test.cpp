/*
 * Checks the exact bytes of the two-player team messages, with most of the weight on which default
 * values reach the wire and which are dropped. The table handles records that compare equal after
 * a round trip; NaN is handled after it with separate encode and decode checks.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "client/protocol/codec.h"
#include "client/protocol/schema_test_support.h"

namespace {

using namespace schema_test;
using namespace protocol;

// Seven zero fields, 1 to 4 and 6 to 8, take 14 bytes, hence the 12 0E in front of each nested
// creature.
constexpr const char* kFreshCard = "08 00 10 00 18 00 20 00 30 00 38 00 40 00";

TEST(PvpTeam2PSchema, EncodesHandCheckedBytes) {
  RunTable({
      Make<Team2PInfo>("fresh record: no bytes", "", [](auto&) {}),
      Make<Team2PInfo>("win rate one half, fixed 32-bit", "25 00 00 00 3F", [](auto& m) { m.winRate = 0.5f; }),
      Make<Team2PInfo>("negative zero compares equal to zero", "", [](auto& m) { m.winRate = -0.0f; }),
      Make<Team2PInfo>("id 1, empty name left out", "60 01",
                       [](auto& m) {
                         // Field 12 as a varint has the tag 12 * 8 + 0 = 96, which is 60 in hex.
                         m.id = 1;
                         m.name = "";
                       }),
      Make<Team2PInfoSC>("holding a fresh record", "0A 00", [](auto& m) { m.info.emplace(); }),
      Make<Team2PInfoSC>("no record", "", [](auto&) {}),
      Make<Team2PInviteInfo>("fresh entry: five numbers and flags", "08 00 20 00 28 00 30 00 38 00", [](auto&) {}),
      Make<Team2PInviteListSC>("one entry", "0A 0A 08 00 20 00 28 00 30 00 38 00",
                               [](auto& m) { m.infos.emplace_back(); }),
      Make<Team2PInviteCS>("fresh", "08 00", [](auto&) {}),
      Make<Team2PJoinSC>("fresh", "", [](auto&) {}),
      Make<Team2PJoinSC>("player 9", "08 09", [](auto& m) { m.playerId = 9; }),
      Make<Team2PExitSC>("fresh", "08 00", [](auto&) {}),
      Make<Team2PKickOffCS>("fresh", "08 00", [](auto&) {}),
      Make<Team2PKickOffSC>("fresh", "08 00", [](auto&) {}),
      Make<Team2PReadyCS>("fresh", "08 00", [](auto&) {}),
      Make<Team2PReadySC>("fresh", "08 00 10 00", [](auto&) {}),
      Make<Team2PSyncFormation>("two creatures in list order",
                                (std::string("12 0E 08 01 10 00 18 00 20 00 30 00 38 00 40 00 12 0E ") + kFreshCard).c_str(),
                                [](auto& m) {
                                  // The reference is used at once, before the next emplace_back
                                  // can move the elements.
                                  m.formation.emplace_back().id = 1;
                                  m.formation.emplace_back();
                                }),
  });

  // NaN is unequal even to itself, so the equality check inside a table row could not pass for it.
  Team2PInfo nan;
  nan.winRate = std::numeric_limits<float>::quiet_NaN();
  // NaN also differs from zero, so field 4 is written: 0x7FC00000 with its low byte first.
  EXPECT_EQ(Hex(Encode(nan)), "25 00 00 C0 7F");
  Team2PInfo back;
  ASSERT_TRUE(Decode(Encode(nan), back));
  EXPECT_TRUE(std::isnan(back.winRate));
}

}  // namespace
