/*
 * Pins the wire bytes of the gym and league messages, using table rows that set up a message and
 * give its expected hex. The rows separate required numbers, which appear even at zero, from
 * optional ones that vanish, and whole nested states that may be missing. Two decodes at the end
 * check the defaults a reader sees when such fields were not sent.
 */
#include <gtest/gtest.h>

#include <string>

#include "client/protocol/codec.h"
#include "client/protocol/schema_test_support.h"

namespace {

using namespace schema_test;
using namespace protocol;

TEST(PvpGymLeagueSchema, EncodesHandCheckedBytes) {
  RunTable({
      Make<GetGymInfo>("no gym yet, contest running", "08 00", [](auto& m) { m.timeRule = ""; }),
      Make<GetGymInfo>("contest over: -1 takes ten bytes", "08 00 10 FF FF FF FF FF FF FF FF FF 01",
                       [](auto& m) { m.remainingTime = -1; }),
      Make<GetGymInfo>("state of gym 2", "08 02 10 3C 18 0A 20 03 28 01 32 01 74 38 1E 40 04",
                       [](auto& m) {
                         // Every field from 1 to 8 is set to a non-zero value, so all eight
                         // headers appear in order, from 08 to 40.
                         m.gymId = 2;
                         m.remainingTime = 60;
                         m.score = 10;
                         m.winTimes = 3;
                         m.titleId = 1;
                         m.timeRule = "t";
                         m.refreshRankingsInterval = 30;
                         m.ranking = 4;
                       }),
      Make<GymRequestMatchCS>("one creature of the gym team", "0A 04 08 05 10 64",
                              [](auto& m) {
                                auto& f = m.fights.emplace_back();
                                f.cardId = 5;
                                f.fightingCapacity = 100;
                              }),
      Make<GymRankingsCS>("gym 0 is written", "08 00", [](auto&) {}),
      Make<GymRankingsSC>("one unranked entry", "08 03 12 02 08 00",
                          [](auto& m) {
                            m.gymId = 3;
                            // The added entry is left at its defaults and still writes 08 00,
                            // giving the nested length 2.
                            m.itmes.emplace_back();
                          }),
      Make<GetPvpleagueInfoSC>("no state", "", [](auto&) {}),
      Make<GetPvpleagueInfoSC>("run under way and season times", "0A 0E 08 00 10 01 18 00 20 00 28 00 30 00 38 00 10 01 18 02",
                               [](auto& m) {
                                 // Only the state is changed, yet all seven numbers of the nested
                                 // message are written: seven pairs make 14 bytes, the 0E after
                                 // the header.
                                 m.info.emplace();
                                 m.info->state = 1;
                                 m.starttime = 1;
                                 m.endtime = 2;
                               }),
      Make<PvpleagueInfo>("all zeros writes all seven", "08 00 10 00 18 00 20 00 28 00 30 00 38 00", [](auto&) {}),
      Make<PvpleagueRequestMatchCS>("as the client sends it", "", [](auto&) {}),
      Make<BuyPvpleagueTicketCS>("fresh", "08 00", [](auto&) {}),
      Make<BuyPvpleagueTicketSC>("fresh", "08 00", [](auto&) {}),
  });
  ExpectEmptyKeepsUnknown<GetGymInfoCS, GymRequestMatchSC, GetPvpleagueInfoCS, JoinInPvpleagueCS, JoinInPvpleagueSC,
                          PvpleagueRequestMatchSC, ReceivePvpleagueRewardCS, ReceivePvpleagueRewardSC>();

  // A remaining time of zero is dropped when encoding, so its absence has to decode to 0. The -1
  // of a finished contest is sent explicitly and cannot be confused with it.
  GetGymInfo running;
  ASSERT_TRUE(Decode(Bytes("08 02"), running));
  EXPECT_EQ(running.remainingTime, 0);
  EXPECT_EQ(running.timeRule, std::string());
  GetPvpleagueInfoSC absent;
  // The input holds only field 2, so a season time can arrive without any league state, and
  // readers must test info before using it.
  ASSERT_TRUE(Decode(Bytes("10 05"), absent));
  EXPECT_FALSE(absent.info.has_value());
}

}  // namespace
