/*
 * Checks the exact bytes of the team messages, from creating and inviting to confirming and
 * leaving. Table rows run through RunTable in both directions and share one byte string for an
 * untouched team, wrapped in one or two hand-counted lengths. Input that is readable but would not
 * be written back in the same form, such as a packed id list, is decoded separately after the
 * table.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "client/protocol/codec.h"
#include "client/protocol/schema_test_support.h"

namespace {

using namespace schema_test;
using namespace protocol;

// Six zero fields (1 to 4, 8 and 10) make 12 bytes, so a nested team starts with 0A 0C. Wrapped
// once more in a waiting-list entry, the body is 2 + 12 = 14 bytes and starts with 0A 0E.
constexpr const char* kFreshTeam = "08 00 10 00 18 00 20 00 40 00 50 00";

TEST(PvpTeamSchema, EncodesHandCheckedBytes) {
  // One generic fill serves both the CS and the SC record, so the two need the same member names.
  // 30 becomes 1E on the wire.
  const auto masterChange = [](auto& m) {
    m.checkPointId = 4;
    m.diff = 2;
    m.levelLimit = 30;
    m.secret = true;
  };
  RunTable({
      Make<TeamInfo>("fresh team: six always-fields", kFreshTeam, [](auto&) {}),
      Make<TeamInfoSC>("holding a fresh team", (std::string("0A 0C ") + kFreshTeam).c_str(),
                       [](auto& m) { m.info.emplace(); }),
      Make<TeamInfoSC>("no team", "", [](auto&) {}),
      Make<TeamPlayer>("fresh player: strings absent", "08 00 18 00 30 00 38 00 40 00", [](auto&) {}),
      Make<TeamPlayer>("empty name is written", "08 00 12 00 18 00 30 00 38 00 40 00", [](auto& m) { m.name = ""; }),
      Make<TeamCreateCS>("fresh creation", "08 00 10 00", [](auto&) {}),
      Make<TeamCreateCS>("secret team", "08 00 10 00 30 01", [](auto& m) { m.secret = true; }),
      Make<TeamWaitingListCS>("check-point 9", "08 09", [](auto& m) { m.checkpointId = 9; }),
      Make<TeamWaitingListSC>("fresh list writes the difficulty", "10 00", [](auto&) {}),
      Make<TeamWaitingListSC>("one waiting team", (std::string("0A 0E 0A 0C ") + kFreshTeam + " 10 00").c_str(),
                              [](auto& m) { m.infos.emplace_back().info.emplace(); }),
      Make<TeamInvitePlayerListSC>("one guild member", "12 00", [](auto& m) { m.guildInfos.emplace_back(); }),
      Make<TeamInvitedListSC>("one team", (std::string("0A 0C ") + kFreshTeam).c_str(),
                              [](auto& m) { m.info.emplace_back(); }),
      Make<TeamAcceptInvitedSC>("fresh", "", [](auto&) {}),
      Make<RefuseInviteCS>("team 6", "08 06", [](auto& m) { m.teamId = 6; }),
      Make<TeamOverCS>("fresh end", "", [](auto&) {}),
      Make<TeamOverCS>("escaped", "08 01", [](auto& m) { m.escape = true; }),
      Make<TeamConfirmSC>("fresh", "08 00 10 00 18 00", [](auto&) {}),
      Make<TeamMasterChangeCS>("all four fields", "08 04 10 02 18 1E 20 01", masterChange),
      Make<TeamMasterChangeSC>("same values, same bytes", "08 04 10 02 18 1E 20 01", masterChange),
      Make<TeamChangeFollowSC>("ids one field each", "08 00 18 05 18 07", [](auto& m) { m.playerId = {5, 7}; }),
      Make<TeamChangeFollowSC>("one scene record", "08 00 12 06 08 00 18 00 20 00",
                               [](auto& m) { m.players.emplace_back(); }),
      Make<TeamOfflineSC>("flag first, then id", "08 01 10 03",
                          [](auto& m) {
                            m.offline = true;
                            m.id = 3;
                          }),
  });

  // The packed form holds both ids in one field, 1A 02 05 07. The encoder writes 18 05 18 07
  // instead, so these bytes would fail the re-encode step of a table row.
  TeamChangeFollowSC packed;
  ASSERT_TRUE(Decode(Bytes("08 00 1A 02 05 07"), packed));
  EXPECT_EQ(packed.playerId, (std::vector<std::int32_t>{5, 7}));
  // Fields the encoder writes even at zero may be missing on input; decoding still succeeds.
  TeamInfo empty;
  ASSERT_TRUE(Decode("", empty));
  EXPECT_EQ(empty.introduce, std::string());
  EXPECT_TRUE(empty.players.empty());
}

}  // namespace
