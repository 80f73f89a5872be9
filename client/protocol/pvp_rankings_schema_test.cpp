/*
 * Pins the wire bytes of the leaderboard messages by encoding filled messages against hand-written
 * hex. The rows build up from a single entry to a board and then to the answers that carry boards,
 * each level adding a header and a length around the one below. They also fix which zeros are
 * written.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "client/protocol/codec.h"
#include "client/protocol/schema_test_support.h"

namespace {

using namespace schema_test;
using namespace protocol;

TEST(PvpRankingsSchema, EncodesHandCheckedBytes) {
  RunTable({
      Make<RankingsItem>("fresh entry writes the rank only", "08 00", [](auto&) {}),
      Make<RankingsItem>("top title id on field 19", "08 00 98 01 03", [](auto& m) { m.rankScore1 = 3; }),
      Make<RankingsItem>("player, real-time score and server",
                         "08 01 12 0A 08 2A 18 00 20 00 30 00 38 00 58 64 60 03",
                         [](auto& m) {
                           m.ranking = 1;
                           // Setting only the id still yields 10 bytes, 0A, because four other
                           // numbers of the player are written at zero.
                           m.pinfo.emplace();
                           m.pinfo->id = 42;
                           m.pvpScore = 100;
                           m.serverId = 3;
                         }),
      Make<RankingsOneTypeListInfo>("board 8 with its own entry", "08 08 12 02 08 00",
                                    [](auto& m) {
                                      m.type = 8;
                                      // The entry writes its rank even when it is 0, so the list
                                      // element is 12 02 08 00 and not an empty message.
                                      m.rankingItems.emplace_back();
                                    }),
      Make<RankingsSC>("fresh boards", "", [](auto&) {}),
      Make<RankingsSC>("empty openings left out", "", [](auto& m) { m.openings = ""; }),
      Make<RankingsSC>("one board and openings", "0A 02 08 01 12 03 32 2C 36",
                       [](auto& m) {
                         // The board here writes nothing but its type, so its length is 2; the
                         // text that follows is sent as plain characters, 32 2C 36 for "2,6".
                         m.typeItems.emplace_back().type = 1;
                         m.openings = "2,6";
                       }),
      Make<RankInfoCS>("this server's trial board", "08 0B", [](auto& m) { m.type = 11; }),
      Make<RankInfoCS>("all servers' trial board", "08 1F", [](auto& m) { m.type = 31; }),
      Make<RankInfoCS>("type 0 is an empty body", "", [](auto&) {}),
      Make<RankInfoSC>("a single board", "0A 02 08 0B",
                       [](auto& m) {
                         // Here typeItems holds at most one board rather than a list as in
                         // RankingsSC, but a single board is encoded the same way on field 1.
                         m.typeItems.emplace();
                         m.typeItems->type = 11;
                       }),
  });
}

}  // namespace
