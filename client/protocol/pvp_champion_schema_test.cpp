/*
 * Pins the wire bytes of the champion road messages, with rows that fill a default message and
 * compare it with hand-written hex. Much of the table is about zeros: the same kind of value is
 * written at zero in one message and dropped in another, so the rows must not be made uniform. The
 * opponent constant is reused inside larger messages, where its length is spelled out by hand. The
 * decodes after the table check what absent fields turn into and that packed lists are accepted as
 * well.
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

// Six zero fields, numbers 1, 3, 5, 6, 7 and 15, make the 12 bytes announced as 0C wherever this
// opponent is nested.
constexpr const char* kFreshTarget = "08 00 18 00 28 00 30 00 38 00 78 00";

TEST(PvpChampionSchema, EncodesHandCheckedBytes) {
  RunTable({
      Make<GetChampionInfoSC>("fresh road still writes the merchant flag", "08 00 10 00 48 00", [](auto&) {}),
      Make<GetChampionInfoSC>("opened chest, team and next opponent",
                              (std::string("08 0D 10 01 20 00 20 02 32 0F 08 04 12 0B 31 2C 30 2C 30 2C 30 2C 30 2C 30 "
                                           "48 01 52 0C ") +
                               kFreshTarget)
                                  .c_str(),
                              [](auto& m) {
                                m.lastPassId = 13;
                                m.leftRestTimes = 1;
                                // A zero inside a list is an element, not a default to drop: field
                                // 4 appears twice, as 20 00 and 20 02.
                                m.rewardStatus = {0, 2};
                                m.formation.emplace();
                                m.formation->type = 4;
                                // Eleven characters, so the text has length 0B; with its own
                                // two-byte prefix and the two bytes of the type, the formation has
                                // length 0F.
                                m.formation->info = "1,0,0,0,0,0";
                                m.blackmanShow = true;
                                m.tartget.emplace();
                              }),
      Make<ChampionBroadCastSC>("merchant hidden: no bytes", "", [](auto&) {}),
      Make<ChampionBroadCastSC>("merchant shown", "08 01", [](auto& m) { m.blackmanShow = true; }),
      Make<ChampionTarget>("fresh opponent: no ratio, no name", kFreshTarget, [](auto&) {}),
      Make<ChampionTarget>("robot ratio as fixed 32-bit", (std::string(kFreshTarget) + " 85 01 00 00 00 3F").c_str(),
                           [](auto& m) { m.robotRatio = 0.5f; }),
      Make<ChampionTargetList>("one opponent", (std::string("0A 0C ") + kFreshTarget).c_str(),
                               [](auto& m) { m.targets.emplace_back(); }),
      Make<ChampionPetState>("instance id beyond 32 bits", "08 80 80 80 80 80 20 10 00 18 00 20 00",
                             [](auto& m) { m.petId = std::int64_t{1} << 40; }),
      Make<EnterChampionBattleCS>("first opponent writes enterId 0, one field per id",
                                  "08 00 10 80 80 80 80 20 10 05",
                                  [](auto& m) { m.petIs = {std::int64_t{1} << 33, 5}; }),
      Make<EnterChampionBattleSC>("nothing given", "", [](auto&) {}),
      Make<EndChampionBattleCS>("first opponent won: no enterId", "08 01", [](auto& m) { m.isWin = true; }),
      Make<EndChampionBattleCS>("battle team ends with a comma",
                                "08 00 1A 10 08 04 12 0C 37 2C 30 2C 30 2C 30 2C 30 2C 30 2C 28 02",
                                [](auto& m) {
                                  // The type takes two bytes and the 12-character text 14, so
                                  // field 3 has length 16, written 10.
                                  m.formation.emplace();
                                  m.formation->type = 4;
                                  m.formation->info = "7,0,0,0,0,0,";
                                  // This message writes enterId only when it is not zero, as the
                                  // row for the first opponent shows, whereas
                                  // EnterChampionBattleCS writes it at zero too.
                                  m.enterId = 2;
                                }),
      Make<EndChampionBattleSC>("fresh", "08 00 10 00", [](auto&) {}),
      Make<GetChampionChestsCS>("first chest", "08 01", [](auto& m) { m.chestId = 1; }),
      Make<GetChampionChestsSC>("one status", "10 01", [](auto& m) { m.rewardStatus = {1}; }),
      Make<GetWeeklyChampionChestsSC>("fresh", "", [](auto&) {}),
      Make<UpdateMyChampionFormationCS>("type 0 is written, five commas",
                                        "0A 0F 08 00 12 0B 31 2C 32 2C 30 2C 30 2C 30 2C 30",
                                        [](auto& m) {
                                          m.formation.emplace();
                                          m.formation->info = "1,2,0,0,0,0";
                                        }),
      Make<UpdateMyChampionFormationSC>("no team", "", [](auto&) {}),
      Make<ChampionSweepSC>("state after a sweep", "0A 06 08 00 10 00 48 00", [](auto& m) { m.info.emplace(); }),
  });
  ExpectEmptyKeepsUnknown<GetWeeklyChampionChestsCS, ChampionSweepCS>();

  // None of the three text fields is in the input. The name must stay without a value, while the
  // two URLs must compare equal to an empty string.
  ChampionTarget absent;
  ASSERT_TRUE(Decode(Bytes(kFreshTarget), absent));
  EXPECT_FALSE(absent.name.has_value());
  EXPECT_EQ(absent.iconUrl, std::string());
  EXPECT_EQ(absent.modelUrl, std::string());
  // The encoder gives each id its own header, but the decoder must also take one length-prefixed
  // run. Length 6 covers five bytes for 1 << 33 (four groups of seven zero bits, then 20 for bit
  // 5) and one byte for 5.
  EnterChampionBattleCS packed;
  ASSERT_TRUE(Decode(Bytes("08 00 12 06 80 80 80 80 20 05"), packed));
  EXPECT_EQ(packed.petIs, (std::vector<std::int64_t>{std::int64_t{1} << 33, 5}));
}

}  // namespace
