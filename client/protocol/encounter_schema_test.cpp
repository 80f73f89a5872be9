// Byte-exact encodings of the world encounter, catching, fishing, pick-up,
// hunting and incense messages, computed by hand from the schema.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "client/protocol/codec.h"
#include "client/protocol/schema_test_support.h"

namespace {

using namespace schema_test;

// A row may end with a second lambda that takes the record as const and checks its values. An
// ASSERT in it leaves just that lambda, so it protects the indexing below it without ending the
// table.
TEST(EncounterSchema, RecordsEncodeToHandCheckedBytes) {
  RunTable({
      Case<protocol::EnemyAppearedCS>(
          "EnemyAppearedCS: grass with no power list",
          [](auto& r) { r.appearType = "grass"; }, "0A 05 67 72 61 73 73"),
      Case<protocol::EnemyAppearedSC>(
          "EnemyAppearedSC: waves in order, enemy floats at 13 to 15 and 17",
          [](auto& r) {
            // The first enemy has six two-byte varints, three floats of five bytes and one of six,
            // since the tag of field 17 needs two bytes (8D 01): 12 + 15 + 6 = 33, or 21 in hex.
            auto& a = r.enemy.emplace_back();
            a.enemyId = 9;
            a.personalityId = 3;
            a.gender = 2;
            a.level = 4;
            a.star = 5;
            a.quality = 6;
            // Floats are sent as four little-endian bytes: 2.0f is 0x40000000 and becomes 00 00 00
            // 40 after tag 6D, which is 13 * 8 + 5.
            a.y = 2.0f;
            a.z = -1.0f;
            a.dir = 90.0f;
            a.dogzTrialFloor = 1.5f;
            // An untouched enemy still writes its id at 0, so the body is 10 00 and the element 0A
            // 02 10 00. The reference a must not be used after this call, because a growing list
            // may move its elements.
            r.enemy.emplace_back();
          },
          "0A 21 10 09 18 03 20 02 30 04 38 05 40 06 6D 00 00 00 40 75 00 00 80 BF 7D 00 00 B4 42"
          " 8D 01 00 00 C0 3F 0A 02 10 00",
          [](const auto& r) {
            ASSERT_EQ(r.enemy.size(), 2u);
            EXPECT_EQ(r.enemy[0].enemyId, 9);
            EXPECT_EQ(r.enemy[0].gender, 2);
            EXPECT_EQ(r.enemy[0].dogzTrialFloor, 1.5f);
            EXPECT_EQ(r.enemy[1].enemyId, 0);
          }),
      Case<protocol::CatchPetCS>(
          "CatchPetCS: ball at species 7, zero HP left out",
          [](auto& r) {
            // Sent as C2 DC E3 2F, lowest seven bits first: 66 + 92 * 128 + 99 * 16384 + 47 *
            // 2097152 = 100200002.
            r.itemId = 100200002;
            r.petId = 7;
          },
          "08 C2 DC E3 2F 10 07"),
      Case<protocol::CatchPetCS>(
          "CatchPetCS: negative item id takes ten bytes",
          [](auto& r) { r.itemId = -1; }, "08 FF FF FF FF FF FF FF FF FF 01 10 00",
          [](const auto& r) { EXPECT_EQ(r.itemId, -1); }),
      Case<protocol::CatchPetCS>(
          "CatchPetCS: status effects as nested records, zero rounds left out",
          [](auto& r) {
            r.itemId = 1;
            r.petId = 7;
            r.hp = 50;
            // With both members set the entry is 22 04 08 03 10 02; the next one keeps rounds at
            // 0, loses that field and shrinks to 22 02 08 04.
            auto& a = r.buff.emplace_back();
            a.buffId = 3;
            a.rounds = 2;
            r.buff.emplace_back().buffId = 4;
          },
          "08 01 10 07 18 32 22 04 08 03 10 02 22 02 08 04",
          [](const auto& r) {
            EXPECT_EQ(r.hp, 50);
            ASSERT_EQ(r.buff.size(), 2u);
            EXPECT_EQ(r.buff[0].rounds, 2);
            EXPECT_EQ(r.buff[1].buffId, 4);
          }),
      Case<protocol::CatchPetSC>("CatchPetSC: failed catch still writes catchRs", [](auto&) {},
                                 "08 00"),
      Case<protocol::CatchPetSC>(
          "CatchPetSC: caught to mail with a 64-bit card id",
          [](auto& r) {
            // Of the three fields only catchRs is written when false, as the row above shows;
            // isToMail and cardId appear here because they are not zero.
            r.catchRs = true;
            r.isToMail = true;
            // The two's complement of -9 ends in the seven bits 0x77, so the ten-byte varint
            // starts with F7.
            r.cardId = -9;
          },
          "08 01 10 01 18 F7 FF FF FF FF FF FF FF FF 01",
          [](const auto& r) {
            EXPECT_TRUE(r.isToMail);
            EXPECT_EQ(r.cardId, -9);
          }),
      Case<protocol::FishingCS>("FishingCS: as the client sends it", [](auto&) {}, ""),
      Case<protocol::FishingSC>(
          "FishingSC: empty nested encounter is still present",
          [](auto& r) {
            // Creating the record is enough to send 0A 00, and the check below relies on that pair
            // to find it present again.
            r.enemyAppearedSC.emplace();
            r.itemId = 2;
            r.itemN = 3;
          },
          "0A 00 10 02 18 03",
          [](const auto& r) {
            EXPECT_TRUE(r.enemyAppearedSC);
            EXPECT_EQ(r.itemN, 3);
          }),
      Case<protocol::PickupItem>(
          "PickupItem: ids always, only the non-zero coordinate",
          [](auto& r) {
            r.id = 1;
            r.itemId = 2;
            r.itemNum = 3;
            // Tag 2D is field 5 with wire type 5, followed by 1.5f as 00 00 C0 3F. The coordinate
            // left at 0 writes nothing and reads back as 0.0f.
            r.y = 1.5f;
          },
          "08 01 10 02 18 03 2D 00 00 C0 3F",
          [](const auto& r) {
            EXPECT_EQ(r.itemNum, 3);
            EXPECT_EQ(r.x, 0.0f);
            EXPECT_EQ(r.y, 1.5f);
          }),
      Case<protocol::PickupItemCS>("PickupItemCS: id 0 written", [](auto&) {}, "08 00"),
      Case<protocol::ReceiveAreaRewardSC>(
          "ReceiveAreaRewardSC: text kept as sent",
          [](auto& r) { r.areaReceivedRewards = "5__7_x"; }, "0A 06 35 5F 5F 37 5F 78"),
      Case<protocol::ReceiveAreaRewardSC>("ReceiveAreaRewardSC: empty text is an empty body",
                                          [](auto& r) { r.areaReceivedRewards = ""; }, ""),
      Case<protocol::GetHuntSC>(
          "GetHuntSC: tier with an empty target and its detector item",
          [](auto& r) {
            auto& t = r.types.emplace_back();
            t.type = 1;
            // A default target has an empty body, yet 12 00 must be sent or the list would lose an
            // element. The tier is then 2 + 2 + 5 = 9 bytes.
            t.targets.emplace_back();
            t.typeItemId = 100900001;
          },
          "0A 09 08 01 12 00 18 A1 B9 8E 30",
          [](const auto& r) {
            ASSERT_EQ(r.types.size(), 1u);
            EXPECT_EQ(r.types[0].targets.size(), 1u);
            EXPECT_EQ(r.types[0].typeItemId, 100900001);
          }),
      Case<protocol::HuntTarget>(
          "HuntTarget: featured species",
          [](auto& r) {
            r.isHot = true;
            r.petId = 25;
          },
          "08 01 10 19"),
      Case<protocol::SceneEnemyUpdateSC>(
          "SceneEnemyUpdateSC: removed ids unpacked",
          [](auto& r) { r.removedEnemyIds = {4, 5}; }, "10 04 10 05"),
      Case<protocol::StartHuntingCS>(
          "StartHuntingCS: zero target left out, power entry with 64-bit id and negative power",
          [](auto& r) {
            auto& f = r.fights.emplace_back();
            // One above the largest unsigned 32-bit value, so a narrowed id would turn into 0.
            // Here it takes five bytes; the negative power after it takes ten.
            f.cardId = 4294967296;
            f.fightingCapacity = -5;
          },
          "12 11 08 80 80 80 80 10 10 FB FF FF FF FF FF FF FF FF 01",
          [](const auto& r) {
            ASSERT_EQ(r.fights.size(), 1u);
            EXPECT_EQ(r.fights[0].cardId, 4294967296);
            EXPECT_EQ(r.fights[0].fightingCapacity, -5);
          }),
      Case<protocol::IncenseInfoSC>("IncenseInfoSC: no creature, prices at 0", [](auto&) {},
                                    "10 00 18 00 20 00 28 00"),
      Case<protocol::IncenseInfoSC>(
          "IncenseInfoSC: enemy with its stat list at 11 and state at 16",
          [](auto& r) {
            auto& e = r.enemies.emplace_back();
            e.id = 1;
            e.enemyId = 2;
            e.petId = 5;
            // The stat list sits at field 11 (5A), between petId at 5 and x at 12. The enemy adds
            // up to 6 + 6 + 5 + 3 = 20 bytes, hence 0A 14.
            auto& a = e.individualAbility.emplace_back();
            a.type = 1;
            a.value = 31;
            e.x = 1.0f;
            // Field 16 is the first whose tag needs two bytes: 16 * 8 = 128, sent as 80 01.
            e.state = 2;
            // Negative zero compares equal to 0.0f, so the expected bytes hold no field for it. An
            // encoder that looked at the bit pattern would see 0x80000000 and write it.
            e.dogzTrialFloor = -0.0f;
          },
          "0A 14 08 01 10 02 28 05 5A 04 08 01 10 1F 65 00 00 80 3F 80 01 02 10 00 18 00 20 00 28 00",
          [](const auto& r) {
            ASSERT_EQ(r.enemies.size(), 1u);
            EXPECT_EQ(r.enemies[0].petId, 5);
            EXPECT_EQ(r.enemies[0].state, 2);
            ASSERT_EQ(r.enemies[0].individualAbility.size(), 1u);
            EXPECT_EQ(r.enemies[0].individualAbility[0].value, 31);
          }),
      Case<protocol::IncenseUsingItemCS>("IncenseUsingItemCS: item", [](auto& r) { r.itemId = 3; },
                                         "08 03"),
      Case<protocol::IncenseStartCS>("IncenseStartCS: enemy 0 written", [](auto&) {}, "08 00"),
      Case<protocol::IncenseUsingItemCostSpSC>(
          "IncenseUsingItemCostSpSC: negative cost", [](auto& r) { r.costSp = -2; },
          "08 FE FF FF FF FF FF FF FF FF 01"),
  });
}

TEST(EncounterSchema, ReadsPackedIdsAndKeepsUnknownFieldsOfEmptyRecords) {
  protocol::SceneEnemyUpdateSC update;
  // The packed run 12 02 04 05 and the single 10 06 belong to the same field 2, so all three ids
  // must land in one list in arrival order.
  ASSERT_TRUE(protocol::Decode(Bytes("12 02 04 05 10 06"), update));
  EXPECT_EQ(update.removedEnemyIds, (std::vector<int32_t>{4, 5, 6}));

  // Records without fields carry whatever arrives back unchanged.
  protocol::StartHuntingSC ack;
  // The two undeclared fields use different wire types, a varint and a four-byte value (15 is 2 *
  // 8 + 5). The reader has to know the size of either to step over it and keep its raw bytes.
  ASSERT_TRUE(protocol::Decode(Bytes("08 01 15 00 00 80 3F"), ack));
  EXPECT_EQ(Hex(protocol::Encode(ack)), "08 01 15 00 00 80 3F");
}

}  // namespace
