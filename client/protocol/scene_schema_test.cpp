// Byte-exact encodings of the scene and movement messages, computed by hand
// from the schema.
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

// Each row is checked both ways. The optional last function sees only the decoded record, so it
// can name single members where the equality check would just report a difference.
TEST(SceneSchema, RecordsEncodeToHandCheckedBytes) {
  RunTable({
      Case<protocol::MoveCS>(
          "MoveCS: required floats written at 0.0, zero optionals left out",
          [](auto& r) {
            // Floats travel as four bytes, low byte first: 1.0 is 3F800000 and becomes 00 00 80
            // 3F, 90.0 is 42B40000 and becomes 00 00 B4 42. The two untouched floats are written
            // as four zero bytes each.
            r.x = 1.0f;
            r.dir = 90.0f;
          },
          "0D 00 00 80 3F 15 00 00 00 00 1D 00 00 00 00 25 00 00 B4 42",
          [](const auto& r) {
            EXPECT_EQ(r.x, 1.0f);
            EXPECT_EQ(r.dir, 90.0f);
            // The bytes hold no fishing field, so this is the default left by decoding.
            EXPECT_EQ(r.fishingState, 0);
          }),
      Case<protocol::MoveCS>(
          "MoveCS: fishing reported at 7 after the gap at 5",
          [](auto& r) {
            // Field 6 (tag 30) is followed directly by field 7 (tag 38); number 5 has no bytes
            // here.
            r.buildingCategory = 1;
            r.fishingState = 1;
          },
          "0D 00 00 00 00 15 00 00 00 00 1D 00 00 00 00 25 00 00 00 00 30 01 38 01"),
      Case<protocol::GetScenePlayerInfoCS>(
          "GetScenePlayerInfoCS: one entry per id", [](auto& r) { r.playerId = {5, 300}; },
          "08 05 08 AC 02",
          [](const auto& r) { EXPECT_EQ(r.playerId, (std::vector<int32_t>{5, 300})); }),
      Case<protocol::GetScenePlayerInfoCS>("GetScenePlayerInfoCS: no new player", [](auto&) {}, ""),
      Case<protocol::EnterSceneCS>(
          "EnterSceneCS: hunting ground", [](auto& r) { r.sceneId = 110001098; }, "08 CA F7 B9 34"),
      Case<protocol::EnterSceneCS>(
          "EnterSceneCS: creature centre, heading 0 left out",
          [](auto& r) {
            // The heading would be field 5, between z (tag 25) and the category (tag 30). Here a
            // zero heading is dropped, whereas MoveCS writes it.
            r.sceneId = 7;
            r.x = -200.0f;
            r.y = 0.1f;
            r.z = -200.0f;
            r.buildingCategory = 1;
          },
          "08 07 15 00 00 48 C3 1D CD CC CC 3D 25 00 00 48 C3 30 01",
          [](const auto& r) {
            // Exact comparison works because the float's bits are copied unchanged; 0.1f is
            // 3DCCCCCD on both sides.
            EXPECT_EQ(r.x, -200.0f);
            EXPECT_EQ(r.y, 0.1f);
            EXPECT_EQ(r.buildingCategory, 1);
          }),
      Case<protocol::SceneSC>(
          "SceneSC: nested player with sparse 20 and 27, pick-up list, reward text",
          [](auto& r) {
            r.sceneId = 2;
            // The player body is 15 bytes (0F). Field numbers from 16 up need a two-byte tag:
            // field 20 is 160, written A0 01, and field 27 is 216, written D8 01.
            auto& p = r.playerSceneInfo.emplace_back();
            p.id = 9;
            p.name = "a";
            p.isShieldFight = true;
            p.badgeId = 3;
            // Items sit in a list of their own, so adding one leaves the player reference valid.
            // The body is three 2-byte fields plus a 5-byte float, 11 bytes or 0B.
            auto& item = r.pickupItem.emplace_back();
            item.id = 1;
            item.itemId = 2;
            item.itemNum = 3;
            item.y = 1.5f;
            r.areaReceivedRewards = "5_7";
          },
          "08 02 12 0F 08 09 12 01 61 18 00 20 00 A0 01 01 D8 01 03 1A 0B 08 01 10 02 18 03 2D 00 00 C0 3F"
          " 22 03 35 5F 37",
          [](const auto& r) {
            ASSERT_EQ(r.playerSceneInfo.size(), 1u);
            EXPECT_TRUE(r.playerSceneInfo[0].isShieldFight);
            EXPECT_EQ(r.playerSceneInfo[0].badgeId, 3);
            ASSERT_EQ(r.pickupItem.size(), 1u);
            EXPECT_EQ(r.pickupItem[0].y, 1.5f);
            EXPECT_EQ(r.areaReceivedRewards, "5_7");
            // No bytes were sent for this text, and it reads as an empty string.
            EXPECT_EQ(r.recordSceneIds, "");
          }),
      Case<protocol::PlayerSceneInfo>(
          "PlayerSceneInfo: every field from 3 to 23",
          [](auto& r) {
            // Field 2 is skipped because the name is never assigned, and the check below confirms
            // it stays unset after decoding. Tags grow to two bytes at field 16, where 05 turns
            // into 80 01 05.
            r.id = 1;
            r.lv = 2;
            r.vipLv = 3;
            r.modelName = "m";
            r.gender = 2;
            r.isCreate = true;
            r.hp = 4;
            r.x = 1.0f;
            r.y = 2.0f;
            r.z = -1.0f;
            r.dir = 90.0f;
            r.followingPetId = 5;
            r.mountingPetId = 6;
            r.buildingCategory = 1;
            r.fishingState = 1;
            r.allianceName = "g";
            r.mountingTimes = 7;
            r.isRingFight = true;
          },
          "08 01 18 02 20 03 2A 01 6D 30 02 38 01 58 04 65 00 00 80 3F 6D 00 00 00 40 75 00 00 80 BF"
          " 7D 00 00 B4 42 80 01 05 88 01 06 90 01 01 98 01 01 AA 01 01 67 B0 01 07 B8 01 01",
          [](const auto& r) {
            EXPECT_FALSE(r.name.has_value());
            EXPECT_EQ(r.z, -1.0f);
            EXPECT_EQ(r.mountingPetId, 6);
            EXPECT_TRUE(r.isRingFight);
          }),
      Case<protocol::ScenePosInfoSC>(
          "ScenePosInfoSC: negative id, fishing at 9, heading only",
          [](auto& r) {
            auto& a = r.playerPosInfo.emplace_back();
            // A negative id is sign-extended to 64 bits and takes ten bytes, so this entry is 1 +
            // 10 + 2 = 13 bytes long (0D).
            a.id = -3;
            a.fishingState = 1;
            // The second emplace_back may move the list, so the first reference is finished with
            // by now.
            auto& b = r.playerPosInfo.emplace_back();
            b.id = 4;
            b.dir = 180.0f;
          },
          "0A 0D 08 FD FF FF FF FF FF FF FF FF 01 48 01 0A 07 08 04 2D 00 00 34 43",
          [](const auto& r) {
            ASSERT_EQ(r.playerPosInfo.size(), 2u);
            EXPECT_EQ(r.playerPosInfo[0].id, -3);
            EXPECT_EQ(r.playerPosInfo[0].fishingState, 1);
            EXPECT_EQ(r.playerPosInfo[1].dir, 180.0f);
          }),
      Case<protocol::SetSceneVisiblePlayersCS>("SetSceneVisiblePlayersCS: 0 is an empty body",
                                               [](auto&) {}, ""),
      Case<protocol::GetSceneVisiblePlayersSC>("GetSceneVisiblePlayersSC: required fields at 0",
                                               [](auto&) {}, "08 00 10 00"),
      Case<protocol::AlwaySeeFriendCS>(
          "AlwaySeeFriendCS: negative id, bool",
          [](auto& r) {
            // Minus one has all 64 bits set: nine bytes of FF and a final 01.
            r.id = -1;
            r.alwaySee = true;
          },
          "08 FF FF FF FF FF FF FF FF FF 01 10 01"),
      Case<protocol::ChangeFollowingPetCS>(
          "ChangeFollowingPetCS: serial id past 2^31 written whole",
          [](auto& r) { r.cardId = 2147483648; }, "08 80 80 80 80 08",
          [](const auto& r) { EXPECT_EQ(r.cardId, 2147483648); }),
      Case<protocol::ChangeFollowingPetSC>(
          "ChangeFollowingPetSC: follower of another player",
          [](auto& r) {
            r.playerId = 8;
            // A zero pet id adds no bytes, so on the wire it cannot be told from one that was
            // never set.
            r.followingPetId = 0;
          },
          "08 08"),
      Case<protocol::VisitNPCCS>("VisitNPCCS: npc 0 still written", [](auto&) {}, "08 00"),
  });
}

TEST(SceneSchema, PlayerIdsReadPackedAndAnswerReadsAsBareList) {
  protocol::GetScenePlayerInfoCS ids;
  // Packed input: one field of three bytes holding 5 and 300, where 300 is 2 * 128 + 44 and so
  // becomes AC 02.
  ASSERT_TRUE(protocol::Decode(Bytes("0A 03 05 AC 02"), ids));
  EXPECT_EQ(ids.playerId, (std::vector<int32_t>{5, 300}));

  // The answer with the players' looks is a bare list of field-1 records,
  // byte for byte the layout of ScenePlayerInfoSC.
  const std::string answer = Bytes("0A 06 08 04 18 00 20 00 0A 08 08 05 12 00 18 00 20 00");
  std::vector<protocol::PlayerSceneInfo> bare;
  // DecodeList fills the vector straight from the repeated field 1, with no enclosing record type.
  ASSERT_TRUE(protocol::DecodeList(answer, bare));
  ASSERT_EQ(bare.size(), 2u);
  EXPECT_EQ(bare[0].id, 4);
  // The first record has no field 2 and its name stays unset; the second carries 12 00, a name
  // that is present but empty. Both states must survive, or the re-encoded answer below would
  // differ.
  EXPECT_FALSE(bare[0].name.has_value());
  EXPECT_EQ(bare[1].id, 5);
  EXPECT_EQ(bare[1].name, "");

  protocol::ScenePlayerInfoSC list;
  ASSERT_TRUE(protocol::Decode(answer, list));
  // Reading the same bytes as a message must give equal players, which ties the two ways of
  // reading together.
  EXPECT_EQ(list.playerSceneInfo, bare);
  EXPECT_EQ(Hex(protocol::Encode(list)), Hex(answer));
}

}  // namespace
