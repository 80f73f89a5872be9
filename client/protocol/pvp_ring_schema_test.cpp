/*
 * Pins the wire bytes of the ring messages in both directions. Each table row pairs a filled
 * record with hand-written hex; RunTable encodes the record, decodes the hex, compares the result
 * with a second record filled the same way, and encodes it once more. Rows that nest a ring reuse
 * one shared byte string behind a hand-written length, so the two have to change together. A last
 * decode of an empty body checks named members directly.
 */
#include <gtest/gtest.h>

#include <string>

#include "client/protocol/codec.h"
#include "client/protocol/schema_test_support.h"

namespace {

using namespace schema_test;
using namespace protocol;

// Fields 1 to 5 as tag and zero, 10 bytes in all, which is why rows that nest this ring put 0A 0A
// (field 1, length 10) in front of it.
constexpr const char* kFreshRing = "08 00 10 00 18 00 20 00 28 00";

TEST(PvpRingSchema, EncodesHandCheckedBytes) {
  // WireCase keeps the case name as a raw pointer, so names must outlive the table, as literals
  // do. The hex is copied into a std::string during the call, so c_str() of a temporary lasts long
  // enough.
  RunTable({
      Make<Ring>("fresh ring", kFreshRing, [](auto&) {}),
      Make<Ring>("locked ring with owner and name",
                 (std::string(kFreshRing) + " 30 01 38 01 42 0C 08 00 10 00 20 00 28 00 40 00 48 00 4A 01 72").c_str(),
                 [](auto& m) {
                   m.mlock = true;
                   m.stat = 1;
                   // Emplacing alone puts field 8 on the wire: the untouched record still writes
                   // six zero fields, 12 bytes, giving 42 0C. In the fresh row the member is unset
                   // and the field is missing.
                   m.playerInfo.emplace();
                   m.ringName = "r";
                 }),
      Make<RingListInfoCS>("first page", "08 01", [](auto& m) { m.page = 1; }),
      Make<RingListInfoSC>("no rings, no pages", "", [](auto&) {}),
      Make<RingListInfoSC>("one ring on one page of six", (std::string("0A 0A ") + kFreshRing + " 10 01 18 06").c_str(),
                           [](auto& m) {
                             m.rings.emplace_back();
                             m.totalPage = 1;
                             m.perPageNum = 6;
                           }),
      Make<RingFightShieldCS>("fresh", "08 00", [](auto&) {}),
      Make<RingFightShieldSC>("shielded", "08 01", [](auto& m) { m.shield = true; }),
      Make<SetupRingCS>("empty password is written, empty name is not", "08 00 10 00 1A 00",
                        [](auto& m) {
                          // The password tracks presence, so assigning an empty one writes 1A 00.
                          // An empty ringName equals the default and leaves field 4 out.
                          m.password = "";
                          m.ringName = "";
                        }),
      Make<SetupRingCS>("levels, password and name", "08 0A 10 64 1A 01 70 22 01 6E",
                        [](auto& m) {
                          m.levelLimitMin = 10;
                          m.levelLimitMax = 100;
                          m.password = "p";
                          m.ringName = "n";
                        }),
      Make<SetupRingSC>("the ring set up", (std::string("0A 0A ") + kFreshRing).c_str(),
                        [](auto& m) { m.ring.emplace(); }),
      Make<QuitRingSC>("opponent left", "10 05", [](auto& m) { m.playerId = 5; }),
      Make<ChallengeRingCS>("ring without password: field 1 only", "08 0C",
                            [](auto& m) {
                              m.ringId = 12;
                              // Unlike in SetupRingCS, an empty password here adds no bytes.
                              m.password = "";
                            }),
      Make<ChallengeRingSC>("fresh", "08 00", [](auto&) {}),
      Make<QuickJoinRingCS>("as the client sends it", "", [](auto&) {}),
      Make<QuickJoinRingSC>("ten seconds", "08 0A", [](auto& m) { m.time = 10; }),
      Make<SearchRingCS>("ring 12", "08 0C", [](auto& m) { m.ringId = 12; }),
      Make<SearchRingSC>("no password still writes field 2", "08 00 10 00", [](auto&) {}),
      Make<RingFightMsg>("fresh push writes the code", "18 00", [](auto&) {}),
      Make<RingFightReadyStatus>("ring time ran out: no field 2", "08 05 18 07",
                                 [](auto& m) {
                                   m.playerId = 5;
                                   m.status = 7;
                                 }),
      Make<ReadyToRingCS>("ready with a changed team", "08 03 10 01 18 01",
                          [](auto& m) {
                            m.ringId = 3;
                            m.ready = true;
                            m.updateFormaiton = true;
                          }),
      Make<ReadyToRingSC>("fresh", "08 00", [](auto&) {}),
      Make<WorldRing>("fresh", "20 00 28 00", [](auto&) {}),
      Make<WorldRing>("typed ring id", "0A 04 08 01 10 02 20 00 28 00",
                      [](auto& m) {
                        m.ringId.emplace();
                        m.ringId->type = 1;
                        m.ringId->id = 2;
                      }),
      Make<Rid>("fresh", "08 00 10 00", [](auto&) {}),
  });

  // An empty body is valid input and leaves the defaults in place.
  RingListInfoSC none;
  ASSERT_TRUE(Decode("", none));
  EXPECT_TRUE(none.rings.empty());
  EXPECT_EQ(none.totalPage, 0);
}

}  // namespace
