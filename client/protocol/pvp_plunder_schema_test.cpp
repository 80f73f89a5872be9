/*
 * Pins the wire bytes of the plunder and chest messages against hand-written hex, then decodes
 * empty input and encodes the result. That last step shows that required counts missing from the
 * input come back as explicit zeros.
 */
#include <gtest/gtest.h>

#include <string>

#include "client/protocol/codec.h"
#include "client/protocol/schema_test_support.h"

namespace {

using namespace schema_test;
using namespace protocol;

TEST(PvpPlunderSchema, EncodesHandCheckedBytes) {
  RunTable({
      Make<EndPlunderSC>("fresh answer: three counts, no reward", "10 00 18 00 20 00", [](auto&) {}),
      Make<EndPlunderSC>("reward and cool-down", "0A 04 08 03 10 01 10 02 18 00 20 00 28 3C",
                         [](auto& m) {
                           // The reward is field 1, so it comes before the counts no matter in
                           // which order the members are set.
                           auto& r = m.reward.emplace_back();
                           r.itemId = 3;
                           r.itemCount = 1;
                           m.winStreak = 2;
                           // 60 is 3C on field 5, which the fresh answer omits because the value
                           // is zero.
                           m.cdExt = 60;
                         }),
      Make<EndPlunderCS>("won", "08 01", [](auto& m) { m.isWin = true; }),
      Make<EndPlunderCS>("lost", "08 00", [](auto&) {}),
      Make<StartPlunderCS>("target 8", "08 08", [](auto& m) { m.targetId = 8; }),
      Make<Chest>("fresh chest", "08 00 10 00", [](auto&) {}),
      Make<OpenChestCS>("fresh request", "08 00", [](auto&) {}),
      Make<OpenChestSC>("nothing given", "", [](auto&) {}),
  });
  ExpectEmptyKeepsUnknown<StartPlunderSC>();

  EndPlunderSC empty;
  ASSERT_TRUE(Decode("", empty));
  EXPECT_EQ(Hex(Encode(empty)), Hex(Bytes("10 00 18 00 20 00")));
}

}  // namespace
