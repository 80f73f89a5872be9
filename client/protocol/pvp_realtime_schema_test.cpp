/*
 * Pins the wire bytes of the real-time battle messages, from matching and login through the rounds
 * to the results. Each test runs a table of filled messages against hand-written hex, and then
 * decodes short inputs to check defaults or packed lists. Three properties recur: whether a zero
 * is written or dropped, whether an empty text differs from one never set, and whether 64-bit
 * values keep all their bits.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "client/protocol/codec.h"
#include "client/protocol/schema_test_support.h"

namespace {

using namespace schema_test;
using namespace protocol;

// A fresh participant: the six required numbers, no name.
constexpr const char* kFreshPlayer = "08 00 10 00 20 00 28 00 40 00 48 00";

TEST(PvpRealtimeSchema, MatchingAndSetUpBytes) {
  // The fresh player has 12 bytes, so its header and length 0A 0C bring the team to 14, which is
  // the 0E in front. A change to the player's fields shifts both lengths.
  const std::string team = std::string("0A 0E 0A 0C ") + kFreshPlayer;
  RunTable({
      Make<PVPRequestMatchCS>("one-to-one request: no type, one entry per creature", "12 04 08 05 10 64",
                              [](auto& m) {
                                // The type stays 0 and is dropped, so the request starts with
                                // field 2; the royal request shows the type on field 1.
                                auto& f = m.fights.emplace_back();
                                f.cardId = 5;
                                f.fightingCapacity = 100;
                              }),
      Make<PVPRequestMatchCS>("royal request", "08 02", [](auto& m) { m.type = 2; }),
      Make<PVPRequestMultiMatchCS>("fresh", "", [](auto&) {}),
      Make<PVPMatchResultSC>("matched with server, token and a 64-bit seed",
                             "08 00 12 01 68 18 07 22 01 74 28 80 80 80 80 80 20",
                             [](auto& m) {
                               m.host = "h";
                               m.port = 7;
                               m.token = "t";
                               // Bit 40 sits in the sixth group of seven bits: five groups of
                               // zeros give 80 five times, then 1 << 5 gives 20.
                               m.randomSeed = std::int64_t{1} << 40;
                             }),
      Make<PVPCancelRequestMatchSC>("cancelled", "08 01", [](auto& m) { m.state = 1; }),
      Make<RoyalLimitTimeSC>("thirty seconds", "08 1E", [](auto& m) { m.time = 30; }),
      Make<PVPLoginCS>("token never set", "", [](auto&) {}),
      Make<PVPLoginCS>("empty token is still written", "0A 00", [](auto& m) { m.token = ""; }),
      Make<PVPLoginSC>("logged in", "", [](auto&) {}),
      Make<PVPPlayer>("fresh participant", kFreshPlayer, [](auto&) {}),
      Make<PVPPlayer>("seat 3 on field 31, server address on field 30",
                      (std::string(kFreshPlayer) + " F2 01 01 75 F8 01 03").c_str(),
                      [](auto& m) {
                        // Field 30 with a length is 30 << 3 plus 2, or 242, written F2 01; the
                        // seat on field 31 is 248, written F8 01. The address comes first because
                        // fields go out by number.
                        m.serverUrl = "u";
                        m.battleIndex = 3;
                      }),
      Make<PVPGetBattleSC>("one side of one player, royal place scores", (team + " 10 1E 10 F6 FF FF FF FF FF FF FF FF 01").c_str(),
                           [](auto& m) {
                             // One default player inside one default team is enough to produce
                             // both nested headers, since the player writes its six numbers at
                             // zero.
                             m.teams.emplace_back().players.emplace_back();
                             // A negative score is sign-extended to 64 bits and takes ten bytes:
                             // -10 starts with F6 and ends with 01, while 30 is the single byte
                             // 1E.
                             m.dmScores = {30, -10};
                           }),
  });
  ExpectEmptyKeepsUnknown<PVPRequestMatchSC, PVPReadySC>();

  // Only field 1 is present in the input. The texts must then compare equal to an empty string,
  // unlike the player's name below, which has no value at all.
  PVPMatchResultSC matched;
  ASSERT_TRUE(Decode(Bytes("08 00"), matched));
  EXPECT_EQ(matched.host, std::string());  // empty, not absent
  EXPECT_EQ(matched.token, std::string());
  PVPPlayer seatless;
  ASSERT_TRUE(Decode(Bytes(kFreshPlayer), seatless));
  // A player without field 31 reads as seat 0, so the decoded number alone cannot tell a missing
  // seat from seat 0.
  EXPECT_EQ(seatless.battleIndex, 0);
  EXPECT_FALSE(seatless.name.has_value());
}

// Covers what is exchanged during a battle. One action message serves several kinds of turn, and
// the fields a kind does not use are left out rather than sent as zero.
TEST(PvpRealtimeSchema, RoundBytes) {
  RunTable({
      Make<PVPActionCS>("skill action: no stand position, no creature id",
                        "08 01 28 21 A2 01 06 08 07 10 0A 18 32",
                        [](auto& m) {
                          m.type = 1;
                          m.skillId = 33;
                          // Field 20 needs a two-byte header, 20 << 3 plus 2 or 162, written A2
                          // 01; the three set numbers make the length 6.
                          auto& s = m.selfState.emplace_back();
                          s.cardId = 7;
                          s.level = 10;
                          s.hp = 50;  // berry eaten: no field 4
                        }),
      Make<PVPActionCS>("switch to a creature id beyond 32 bits", "08 02 28 21 30 01 50 80 80 80 80 20",
                        [](auto& m) {
                          m.type = 2;
                          m.skillId = 33;
                          m.targetBattleIndex = 1;
                          // The id takes five varint bytes, four times 80 and then 20, so it must
                          // be held in 64 bits. The knock-out entry in the next row has only a
                          // 32-bit creature id.
                          m.cardId = std::int64_t{1} << 33;
                        }),
      Make<PVPActionCS>("royal round close with targets and a knock-out",
                        "08 03 38 02 38 04 82 01 06 08 01 10 02 18 05",
                        [](auto& m) {
                          m.type = 3;
                          // The seats are written unpacked, one 38 header each, as 38 02 38 04.
                          m.targetBattleIndexes = {2, 4};
                          auto& k = m.killed.emplace_back();
                          k.killerBattleIndex = 1;
                          k.targetBattleIndex = 2;
                          // The cast keeps the low 32 bits: 0x100000005 becomes 5, and 18 05 is
                          // what gets written. Two ids that differ only above bit 31 therefore
                          // look the same here.
                          k.targetCardId = static_cast<std::int32_t>(std::int64_t{0x100000005});
                        }),
      Make<PVPRoundState>("berry still held", "08 07 20 D1 0F", [](auto& m) {
        m.cardId = 7;
        // 2001 is 81 + 15 * 128, hence D1 0F on field 4. Level and hit points are unset in this
        // row and write nothing.
        m.itemId_pos1 = 2001;
      }),
      Make<PVPRoundActionsSC>("turn end with a switch and a seat gone", "0A 06 08 03 10 01 50 09 10 04",
                              [](auto& m) {
                                auto& a = m.actions.emplace_back();
                                a.type = 3;
                                a.actionBattleIndex = 1;
                                // The unset target and skill are dropped, so the nested action is
                                // just fields 1, 2 and 10, six bytes long.
                                a.cardId = 9;
                                m.indexes = {4};
                              }),
      Make<PVPOfflineSC>("two seats left", "08 02 08 03", [](auto& m) { m.battleIndexes = {2, 3}; }),
      Make<PVPBattleEndCS>("fresh end writes result 0", "10 00", [](auto&) {}),
      Make<PVPBattleEndCS>("lost", "10 02", [](auto& m) { m.result = 2; }),
  });

  // Seats are encoded with one header each, but the packed form, header 0A and length 2, must
  // decode to the same list in the same order.
  PVPOfflineSC packed;
  ASSERT_TRUE(Decode(Bytes("0A 02 02 03"), packed));
  EXPECT_EQ(packed.battleIndexes, (std::vector<std::int32_t>{2, 3}));
}

// Covers the end of a battle and the season standings. A result always writes its first three
// numbers, whereas a standing at its defaults has no bytes.
TEST(PvpRealtimeSchema, ResultAndStandingBytes) {
  // Eight distinct fields in number order. The values 1 to 7 follow the field numbers, so a
  // swapped pair of fields would show up in the bytes.
  const char* season = "08 01 10 02 18 03 20 04 28 05 30 06 38 07 40 01";
  // The generic parameter lets one lambda fill three unrelated message types. It compiles only
  // while all three have these member names, and together with the shared hex it ties them to one
  // layout.
  const auto fillSeason = [](auto& m) {
    m.ranking = 1;
    m.score = 2;
    m.level = 3;
    m.winRate = 4;
    m.totalChallengeTimes = 5;
    m.remainingChallengeTimes = 6;
    m.winTimes = 7;
    m.isSettlementTime = true;
  };
  RunTable({
      Make<PVPBattleResult>("fresh result writes result, level and score", "08 00 10 00 18 00", [](auto&) {}),
      Make<PVPBattleResult>("won gym battle with medals", "08 01 10 03 18 B0 09 20 05 30 04",
                            [](auto& m) {
                              m.result = 1;
                              m.level = 3;
                              // 1200 is 48 + 9 * 128, hence B0 09.
                              m.score = 1200;
                              m.medal = 5;
                              m.battleType = 4;
                            }),
      Make<PVPBattleResultItem>("fresh line writes server and player", "08 00 10 00", [](auto&) {}),
      Make<PVPBattleResultItem>("every field, 5 and 8 unused",
                                "08 01 10 ED 07 1A 01 61 20 02 32 01 62 38 03 48 FC FF FF FF FF FF FF FF FF 01 "
                                "50 14 58 01 60 01 68 02 70 02 78 01 80 01 06 88 01 07",
                                [](auto& m) {
                                  // Every member gets a non-zero value so that none is dropped.
                                  // The headers then show the gaps at fields 5 and 8 and the
                                  // switch to two bytes at field 16, written 80 01.
                                  m.serverId = 1;
                                  m.playerId = 1005;
                                  m.name = "a";
                                  m.level = 2;
                                  m.iconUrl = "b";
                                  m.iconFrame = 3;
                                  // A loss is a signed number, -4, sent as ten bytes from FC to
                                  // 01, not as a separate flag with a magnitude.
                                  m.gainScore = -4;
                                  m.score = 20;
                                  m.index = 1;
                                  m.result = 1;
                                  m.loseCause = 2;
                                  m.killedNum = 2;
                                  m.livingNum = 1;
                                  m.dan = 6;
                                  m.battleScore = 7;
                                }),
      Make<PVPBattleResult2>("royal result with one line", "08 05 12 04 08 00 10 09",
                             [](auto& m) {
                               m.battleType = 5;
                               // The server number is unset but still written as 08 00, so the
                               // line has length 4 instead of 2.
                               m.items.emplace_back().playerId = 9;
                             }),
      Make<PVPBattleSC>("fresh standing", "", [](auto&) {}),
      Make<PVPBattleSC>("every field", season, fillSeason),
      Make<RoyalBattleSC>("royal standing, same layout", season, fillSeason),
      Make<RoyalSDBattleSC>("SD standing, same layout", season, fillSeason),
      Make<PVPBattleScoreRankingsSC>("one seat in first place", "0A 04 08 02 10 01",
                                     [](auto& m) {
                                       auto& r = m.rankings.emplace_back();
                                       r.battleIndex = 2;
                                       r.ranking = 1;
                                     }),
      Make<PVPBattleScoreRank>("fresh seat", "08 00 10 00", [](auto&) {}),
      Make<FightAlterSC>("empty text left out", "", [](auto& m) { m.content = ""; }),
      Make<FightAlterSC>("text", "0A 01 78", [](auto& m) { m.content = "x"; }),
  });

  // A standing without field 8 is outside the settlement time.
  PVPBattleSC standing;
  ASSERT_TRUE(Decode(Bytes("10 02"), standing));
  EXPECT_FALSE(standing.isSettlementTime);
  // Field 4 and field 6 are missing from the input and must read as 0, which matches the encoder
  // dropping them at zero in the fresh result.
  PVPBattleResult won;
  ASSERT_TRUE(Decode(Bytes("08 01 10 01 18 05"), won));
  EXPECT_EQ(won.medal, 0);
  EXPECT_EQ(won.battleType, 0);
}

}  // namespace
