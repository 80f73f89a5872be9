/*
 * Pins the wire bytes of the double zone messages by encoding filled messages against hand-written
 * hex. Requests and answers that look alike can differ in how they treat zeros and empty text, so
 * most rows exist to fix that choice per message. The last part decodes packed lists and encodes
 * the same object again, which shows that the form read does not carry over to the form written.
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

TEST(PvpDoubleZoneSchema, EncodesHandCheckedBytes) {
  RunTable({
      Make<DoubleZoneInfoSC>("one zone", "0A 04 08 01 10 02",
                             [](auto& m) {
                               // emplace_back returns a reference to the new element, which is
                               // filled in place; its two fields make the nested length 4.
                               auto& z = m.infos.emplace_back();
                               z.id = 1;
                               z.diff = 2;
                             }),
      Make<DoubleZoneEnterReadyCS>("empty gate left out", "08 00", [](auto& m) { m.gate = ""; }),
      Make<DoubleZoneEnterReadySC>("gate", "08 00 10 00 1A 01 67", [](auto& m) { m.gate = "g"; }),
      Make<DoubleZoneEnterSelectCS>("difficulty 0", "08 00", [](auto&) {}),
      Make<DoubleZoneEnterSelectSC>("difficulty 3", "08 03", [](auto& m) { m.diff = 3; }),
      Make<DoubleZoneEnterConfirmCS>("confirm is a number", "08 02", [](auto& m) { m.confirm = 2; }),
      Make<DoubleZoneEnterConfirmSC>("fresh", "08 00 10 00", [](auto&) {}),
      Make<DoubleZoneStatusBroadcastCS>("fresh", "08 00 10 00", [](auto&) {}),
      Make<DoubleZoneStatusBroadcastSC>("status on", "08 00 10 01", [](auto& m) { m.status = true; }),
      Make<DoubleZoneEnterInfoSC>("lists written unpacked", "18 01 18 02 20 03 28 04",
                                  [](auto& m) {
                                    // Each list repeats its own header, 18, 20 or 28, for every
                                    // element, with no length in front.
                                    m.ids = {1, 2};
                                    m.boxIds = {3};
                                    m.drawBoxIds = {4};
                                  }),
      Make<DoubleZoneChallengeCS>("fresh", "08 00", [](auto&) {}),
      Make<DoubleZoneChallengeSC>("one player", "08 00 10 01 1A 0C 08 00 10 00 20 00 28 00 40 00 48 00",
                                  [](auto& m) {
                                    m.diff = 1;
                                    // A default player still writes six zero fields, which is why
                                    // the nested length is 0C and not 0.
                                    m.players.emplace_back();
                                  }),
      Make<DoubleZoneChallengeReadySC>("seed 0 left out", "08 00", [](auto&) {}),
      Make<DoubleZoneChallengeReadySC>("seed above 2^31 kept whole", "08 01 10 81 80 80 80 08",
                                       [](auto& m) {
                                         m.ready = true;
                                         // The value does not fit a signed 32-bit integer. As 64
                                         // bits it takes five varint bytes, 1 plus 8 << 28;
                                         // narrowed to 32 bits it would turn negative and encode
                                         // differently.
                                         m.seed = std::int64_t{0x80000001};
                                       }),
      Make<DoubleZoneBroadcastCS>("no text: field 1 only", "08 00", [](auto&) {}),
      Make<DoubleZoneBroadcastCS>("empty text is written", "08 00 12 00", [](auto& m) { m.msg = ""; }),
      Make<DoubleZoneBroadcastSC>("texts, the empty one too", "0A 01 61 0A 00", [](auto& m) { m.msg = {"a", ""}; }),
      Make<DoubleZoneChallengeFinishCS>("lost", "08 00 10 00", [](auto&) {}),
      Make<DoubleZoneChallengeFinishSC>("no win, no boss: two fields and the reward",
                                        "08 00 10 00 22 04 08 00 10 00",
                                        [](auto& m) { m.reward.emplace_back(); }),
      Make<DoubleZoneChallengeFinishSC>("won against the boss", "08 00 10 01 18 01 28 01",
                                        [](auto& m) {
                                          // Fields 3 and 5 show up only in this row; the row
                                          // before it, with its flags left false, has just fields
                                          // 1 and 2 ahead of the reward.
                                          m.statement = true;
                                          m.win = true;
                                          m.boos = true;
                                        }),
      Make<DoubleZoneFinishConfirmCS>("fresh", "08 00", [](auto&) {}),
      Make<DoubleZoneFinishConfirmSC>("finished", "08 01", [](auto& m) { m.finish = true; }),
      Make<DoubleZoneForceFinishSC>("fresh", "08 00", [](auto&) {}),
      Make<DoubleZoneFinishRewardSC>("six figures", "08 00 10 00 18 00 20 00 28 00 30 00", [](auto&) {}),
      Make<DoubleZoneFinishBoxRewardCS>("id 0 is left out", "", [](auto&) {}),
      Make<DoubleZoneFinishBoxRewardSC>("id 0 is left out", "", [](auto&) {}),
      Make<DoubleZoneBoxRewardCS>("id 0 is written", "08 00", [](auto&) {}),
      Make<DoubleZoneBoxRewardSC>("id 0 is written", "08 00", [](auto&) {}),
  });
  // Unlike the fresh rows above that still write zeros, these messages are covered here by type
  // alone, without expected hex.
  ExpectEmptyKeepsUnknown<DoubleZoneInfoCS, DoubleZoneEnterCS, DoubleZoneEnterSC, DoubleZoneEnterInfoCS,
                          DoubleZoneChallengeReadyCS, DoubleZoneFinishReadyCS, DoubleZoneFinishReadySC,
                          DoubleZoneForceFinishCS, DoubleZoneFinishRewardCS>();

  // Fields 3, 4 and 5 arrive with wire type 2, so their headers are 1A, 22 and 2A instead of 18,
  // 20 and 28.
  DoubleZoneEnterInfoSC packed;
  ASSERT_TRUE(Decode(Bytes("1A 02 01 02 22 01 03 2A 01 04"), packed));
  EXPECT_EQ(packed.ids, (std::vector<std::int32_t>{1, 2}));
  // Ten packed bytes come back as eight unpacked ones. Comparing with the input bytes would fail
  // even though the values are the same.
  EXPECT_EQ(Hex(Encode(packed)), "18 01 18 02 20 03 28 04");
}

}  // namespace
