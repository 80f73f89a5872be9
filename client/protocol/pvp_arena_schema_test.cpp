/*
 * Pins the wire bytes of the arena messages. Each table row pairs hand-written hex with a lambda
 * that fills a default message, so a row with an empty lambda shows which fields are written even
 * at zero. The hex follows the protobuf layout, where a header is the field number shifted left by
 * three plus the wire type. List rows wrap the shared fresh constants in a header and a length.
 * After the table, a decode of empty input covers the other direction.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "client/protocol/codec.h"
#include "client/protocol/schema_test_support.h"

namespace {

using namespace schema_test;
using namespace protocol;

// Fields 1, 2, 4, 6, 7 and 8, each a header and a zero, make 12 bytes. The list row prefixes them
// with 0A 0C, so a field added here needs a new length there.
constexpr const char* kFreshTarget = "08 00 10 00 20 00 30 00 38 00 40 00";
// Headers take two bytes from field 16 on: 21 << 3 is 168, written A8 01. Six two-byte pairs and
// three three-byte ones give 21 bytes, the 15 in the list row's prefix.
constexpr const char* kFreshRecord = "08 00 10 00 18 00 58 00 68 00 78 00 A8 01 00 B8 01 00 C8 01 00";

TEST(PvpArenaSchema, EncodesHandCheckedBytes) {
  // The strings behind the c_str() calls are temporaries that live until this whole statement
  // ends, so their pointers stay valid while the table runs.
  RunTable({
      Make<ChallengeTarget>("fresh opponent: no name or portrait, six numbers", kFreshTarget, [](auto&) {}),
      Make<ChallengeTarget>("empty guild name is left out", kFreshTarget, [](auto& m) { m.allianceName = ""; }),
      Make<ChallengeTarget>("guild name on field 16", (std::string(kFreshTarget) + " 82 01 01 67").c_str(),
                            [](auto& m) { m.allianceName = "g"; }),
      Make<ChallengeTargetsSC>("one opponent", (std::string("0A 0C ") + kFreshTarget).c_str(),
                               [](auto& m) { m.targets.emplace_back(); }),
      Make<ArenaInfoSC>("fresh state: eight numbers, no resets", "08 00 10 00 18 00 20 00 28 00 30 00 38 00 40 00",
                        [](auto&) {}),
      Make<ArenaInfoSC>("two resets bought", "08 00 10 00 18 00 20 00 28 00 30 00 38 00 40 00 48 02",
                        [](auto& m) { m.resetTimes = 2; }),
      Make<BattleRecord>("fresh record: two-byte headers from field 21", kFreshRecord, [](auto&) {}),
      Make<BattleRecord>("score lost by 12", (std::string(kFreshRecord) + " 80 02 F4 FF FF FF FF FF FF FF FF 01").c_str(),
                         [](auto& m) { m.addScore = -12; }),
      Make<BattleRecordsSC>("one record", (std::string("0A 15 ") + kFreshRecord).c_str(),
                            [](auto& m) { m.records.emplace_back(); }),
      Make<StartChallengeCS>("opponent 3 with one creature", "08 03 12 06 08 05 10 64 18 0A",
                             [](auto& m) {
                               m.targetId = 3;
                               auto& f = m.fights.emplace_back();
                               f.cardId = 5;
                               f.fightingCapacity = 100;
                               f.cardLv = 10;
                             }),
      Make<EndChallengeCS>("lost, no berry", "08 00", [](auto&) {}),
      Make<EndChallengeCS>("won with 300 damage", "08 01 10 AC 02",
                           [](auto& m) {
                             m.isWin = true;
                             // 300 is 44 + 2 * 128, so the varint is AC 02, low seven bits first.
                             m.damageCount = 300;
                           }),
      Make<EndChallengeCS>("lost with a berry used", "08 00 32 06 08 07 10 00 18 09",
                           [](auto& m) {
                             // Field 2 of the item is left unset here and still appears as 10 00,
                             // which makes the nested length 6 rather than 4.
                             auto& u = m.usedItem.emplace_back();
                             u.itemId = 7;
                             u.cardId = 9;
                           }),
      Make<EndChallengeSC>("fresh answer writes level and score", "08 00 10 00", [](auto&) {}),
      Make<EndChallengeSC>("honour held", "08 02 10 E8 07 18 05",
                           [](auto& m) {
                             m.level = 2;
                             m.score = 1000;
                             m.glory = 5;
                           }),
      Make<GetBattleRecordsCS>("arena records", "08 01", [](auto& m) { m.type = 1; }),
      Make<GetRecordDataCS>("record id beyond 32 bits", "08 80 80 80 80 80 20",
                            [](auto& m) { m.recordId = std::int64_t{1} << 40; }),
      Make<FallInLoveWithCS>("like for 1005 on the arena board", "08 ED 07 10 01",
                             [](auto& m) {
                               // 1005 is 109 + 7 * 128, hence ED 07.
                               m.playerId = 1005;
                               m.rankType = 1;
                             }),
      Make<UpdateMyFormationCS>("defence team", "0A 05 08 02 12 01 30",
                                [](auto& m) {
                                  // The formation has to be created before its members are set;
                                  // left absent, it adds no bytes, as the "no team" row shows for
                                  // the answer.
                                  m.formation.emplace();
                                  m.formation->type = 2;
                                  m.formation->info = "0";
                                }),
      Make<UpdateMyFormationSC>("no team", "", [](auto&) {}),
  });
  ExpectEmptyKeepsUnknown<RecordDataSC>();

  ChallengeTargetsSC none;
  ASSERT_TRUE(Decode("", none));
  EXPECT_TRUE(none.targets.empty());
}

}  // namespace
