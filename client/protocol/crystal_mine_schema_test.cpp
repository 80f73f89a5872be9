/*
 * Checks that crystal mine records encode to exactly the protobuf wire bytes given in hex, and
 * that such bytes read back into the expected values. The first test is a table: a row pairs a
 * label and the expected hex with a lambda that fills the record, and RunTable takes all the rows.
 * The later tests begin from hex, decode it into a local record and inspect its members, including
 * inputs the encoder does not produce itself, such as packed lists and undeclared fields. In the
 * hex a tag is the field number times 8 plus the wire type.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <typeinfo>

#include "client/protocol/codec.h"
#include "client/protocol/schema_test_support.h"

namespace {

using namespace schema_test;

using namespace protocol;

// Seven two-byte fields, numbers 1 to 4 and 6 to 8, give 14 bytes. Any string that nests this body
// must therefore put the length 0E before it; adding a field here means changing that prefix
// everywhere.
constexpr const char* kDefaultCard = "08 00 10 00 18 00 20 00 30 00 38 00 40 00";

// Rows with an empty lambda show which fields are written even at 0: they yield "" when a record
// has none, and pairs such as "08 00" when it does.
TEST(CrystalMineSchema, EncodesHandCheckedBytes) {
  // Tags up to field 15 fit in one byte (78), while 18 and 19 need two: 18 * 8 = 144 is sent as 90
  // 01, and 19 * 8 = 152 as 98 01.
  const std::string fullMine = std::string("08 89 CF 95 9A 12 18 03 4A 0E ") + kDefaultCard +
                               " 50 90 1C 5A 04 08 01 10 02 78 01 90 01 04 90 01 00 "
                               "98 01 FF FF FF FF FF FF FF FF FF 01";
  // Held in a local so that the pointer from c_str() stays valid for the whole RunTable call.
  const std::string cardWiper = std::string("0A 0E ") + kDefaultCard;
  RunTable({
      Make<Mine>("idle mine with defaults", "", [](auto&) {}),
      Make<Mine>("mining mine with creature, reward and offer", fullMine.c_str(),
                 [](auto& m) {
                   // Needs 33 bits, so the varint takes five bytes, 89 CF 95 9A 12; a field cut to
                   // 32 bits would give a different value.
                   m.id = 0x123456789;
                   m.mineId = 3;
                   // A default creature is not an empty body: it adds 4A 0E and the 14 bytes of
                   // kDefaultCard.
                   m.pets.emplace_back();
                   m.startTime = 3600;
                   auto& item = m.itemMsg.emplace_back();
                   item.itemId = 1;
                   item.itemCount = 2;
                   m.state = 1;
                   // List elements carry a tag apiece and a 0 in the list is kept, giving 90 01 04
                   // 90 01 00. Leaving out zeros, as single fields may do, would shorten the list.
                   m.itemIdList = {4, 0};
                   // A negative number is sign-extended to 64 bits before it is split into groups
                   // of seven, so -1 takes nine FF bytes and a final 01.
                   m.itemAdd = -1;
                 }),
      Make<MineOperate>("record with defaults", "", [](auto&) {}),
      Make<MineOperate>("record with one target",
                        "18 03 2A 0C 08 02 12 02 61 62 1A 00 20 05 40 01 40 80 80 80 80 80 20",
                        [](auto& m) {
                          m.mineSnatchTimes = 3;
                          // The nested body is 2 + 4 + 2 + 2 + 2 = 12 bytes, hence 2A 0C. Its last
                          // field and the outer list after it both use tag 40, so only that length
                          // tells them apart.
                          auto& t = m.mineLuckPlayer.emplace_back();
                          t.id = 2;
                          t.name = "ab";
                          // Text that is set but empty is still sent, as 1A 00; a target whose
                          // text was never set writes just its level.
                          t.iconId = "";
                          t.level = 5;
                          t.isSantch = 1;
                          // Bit 40 falls in the sixth group of seven bits (40 = 5 * 7 + 5), so the
                          // value is five 80 bytes and then 20.
                          m.mainCardPIds = {int64_t{1} << 40};
                        }),
      Make<MineLuckPlayer>("fresh target writes only level", "20 00", [](auto&) {}),
      Make<MineLuckPlayer>("empty name that is set", "12 00 20 00", [](auto& m) { m.name = ""; }),
      Make<GetMinesSC>("mines, record and creatures in use",
                       "12 02 78 02 22 00 28 FF FF FF FF FF FF FF FF FF 01 28 08",
                       [](auto& m) {
                         m.mine.emplace_back().state = 2;
                         // Presence alone is visible on the wire: the empty record is sent as 22
                         // 00, whereas an unset one would add nothing.
                         m.mo.emplace();
                         m.usedCardPIds = {-1, 8};
                       }),
      Make<RefreshMineralCS>("mine id beyond 32 bits", "08 80 80 80 80 20",
                             [](auto& m) { m.id = int64_t{1} << 33; }),
      Make<RefreshMineralSC>("refreshed mine only", "12 02 08 01", [](auto& m) {
        m.mine.emplace();
        m.mine->id = 1;
      }),
      Make<BeginMinerCS>("mine 3, creatures 11 and 12, gain item 2", "08 03 18 0B 18 0C 20 02",
                         [](auto& m) {
                           m.id = 3;
                           m.mineCardsList = {11, 12};
                           m.itemId = 2;
                         }),
      Make<BeginMinerSC>("mine and creatures in use", "0A 02 08 04 10 04 10 05",
                         [](auto& m) {
                           m.mine.emplace();
                           m.mine->id = 4;
                           m.usedCardPIds = {4, 5};
                         }),
      Make<StopMinerCS>("first step", "08 05", [](auto& m) { m.id = 5; }),
      Make<StopMinerCS>("second step", "08 05 10 01",
                        [](auto& m) {
                          m.id = 5;
                          // Tag 10 appears because the flag is true; the row before it leaves the
                          // flag false and gets no second field.
                          m.isGetAward = true;
                        }),
      Make<StopMinerSC>("reward taken, one creature released", "0A 00 10 01 18 0B",
                        [](auto& m) {
                          m.mine.emplace();
                          m.isGetAward = true;
                          m.mineCardsList = {11};
                        }),
      Make<MineLuckPlayerSC>("empty record", "0A 00", [](auto& m) { m.mineOperate.emplace(); }),
      Make<BobMineCS>("target mine -5", "08 FB FF FF FF FF FF FF FF FF 01", [](auto& m) { m.id = -5; }),
      Make<BobMineSC>("record after loot", "0A 02 38 02",
                      [](auto& m) {
                        m.mineOperate.emplace();
                        m.mineOperate->mineralRefreshTimes = 2;
                      }),
      Make<endMineChallengeCS>("lost battle, VIP record not arrived",
                               "08 07 10 00 22 0D 08 1E 10 FF FF FF FF FF FF FF FF FF 01",
                               [](auto& m) {
                                 m.id = 7;
                                 // The sub-record has to be created before its members are set.
                                 // Its 13 bytes (0D) are 08 1E plus tag 10 with a ten-byte -1.
                                 m.playerInfoVerify.emplace();
                                 m.playerInfoVerify->playerLv = 30;
                                 m.playerInfoVerify->playerVipLv = -1;
                               }),
      Make<endMineChallengeCS>("won battle with a power entry", "08 00 10 01 1A 08 08 80 80 80 80 10 10 64",
                               [](auto& m) {
                                 m.isWin = true;
                                 auto& f = m.fights.emplace_back();
                                 // 2^32 takes five bytes, 80 80 80 80 10, so with its tag and 10
                                 // 64 the entry is 8 bytes long.
                                 f.cardId = int64_t{1} << 32;
                                 f.fightingCapacity = 100;
                               }),
      Make<refreshMineItemCS>("writes id 0", "08 00", [](auto&) {}),
      Make<refreshMineItemSC>("no refresh left, no offer, mine 9", "08 00 18 09", [](auto& m) { m.id = 9; }),
      Make<refreshMineItemSC>("new offer", "08 02 10 04 10 05 18 09",
                              [](auto& m) {
                                m.itemRefreshTimes = 2;
                                m.itemId = {4, 5};
                                m.id = 9;
                              }),
      Make<GetMineInfoSC>("writes 0", "08 00", [](auto&) {}),
      Make<MineCards>("one creature", cardWiper.c_str(), [](auto& m) { m.cards.emplace_back(); }),
      Make<MineLuckPlayerWiper>("one target", "0A 02 20 00", [](auto& m) { m.mineLuckPlayerList.emplace_back(); }),
      Make<MinePvpPetsWiper>("one creature", "0A 0E 08 00 10 05 18 00 20 00 30 00 38 00 40 00",
                             [](auto& m) { m.card.emplace_back().cardId = 5; }),
  });
}

// Fields missing from the input do not make decoding fail: this body has no mineId, item or state.
TEST(CrystalMineSchema, MineDecodesWideIdsAndLists) {
  Mine m;
  // The id list arrives in two forms. 90 01 04 is one value of field 18, and 92 01 02 00 07 is the
  // same field with wire type 2, holding two bytes of packed values.
  ASSERT_TRUE(Decode(Bytes(std::string("08 89 CF 95 9A 12 4A 0E ") + kDefaultCard +
                           " 50 90 1C 90 01 04 92 01 02 00 07 98 01 FF FF FF FF FF FF FF FF FF 01"),
                     m));
  EXPECT_EQ(m.id, 0x123456789);
  EXPECT_EQ(m.pets.size(), 1u);
  EXPECT_EQ(m.startTime, 3600);
  EXPECT_EQ(m.itemIdList, (std::vector<int32_t>{4, 0, 7}));  // single entry, then a packed run
  EXPECT_EQ(m.itemAdd, -1);

  MineOperate mo;
  ASSERT_TRUE(Decode(Bytes("2A 0C 08 02 12 02 61 62 1A 00 20 05 40 01 40 80 80 80 80 80 20"), mo));
  ASSERT_EQ(mo.mineLuckPlayer.size(), 1u);
  EXPECT_EQ(mo.mineLuckPlayer[0].name, "ab");
  EXPECT_EQ(mo.mineLuckPlayer[0].isSantch, 1);
  EXPECT_EQ(mo.mainCardPIds, (std::vector<int64_t>{int64_t{1} << 40}));
}

// Reading accepts the packed form, but writing does not preserve it: 1A 02 0B 0C comes back as 18
// 0B 18 0C.
TEST(CrystalMineSchema, PackedCreatureListsRead) {
  BeginMinerCS begin;
  ASSERT_TRUE(Decode(Bytes("08 03 1A 02 0B 0C 20 02"), begin));
  EXPECT_EQ(begin.mineCardsList, (std::vector<int64_t>{11, 12}));
  EXPECT_EQ(Hex(Encode(begin)), "08 03 18 0B 18 0C 20 02");

  refreshMineItemSC offer;
  // Values from the packed run 04 05 and the single 10 06 join one list in order of arrival.
  ASSERT_TRUE(Decode(Bytes("08 01 12 02 04 05 10 06 18 09"), offer));
  EXPECT_EQ(offer.itemId, (std::vector<int32_t>{4, 5, 6}));
  EXPECT_EQ(offer.id, 9);
}

TEST(CrystalMineSchema, BattleReportDecodesVerify) {
  endMineChallengeCS m;
  ASSERT_TRUE(Decode(Bytes("08 07 10 01 22 0D 08 1E 10 FF FF FF FF FF FF FF FF FF 01"), m));
  EXPECT_EQ(m.id, 7);
  EXPECT_TRUE(m.isWin);
  // Fatal on purpose, since the next lines dereference the optional record.
  ASSERT_TRUE(m.playerInfoVerify);
  EXPECT_EQ(m.playerInfoVerify->playerLv, 30);
  EXPECT_EQ(m.playerInfoVerify->playerVipLv, -1);
}

TEST(CrystalMineSchema, MineListHasNoFieldOne) {
  GetMinesSC m;
  ASSERT_TRUE(Decode(Bytes("0A 01 41 22 02 18 02"), m));
  ASSERT_TRUE(m.mo);
  EXPECT_EQ(m.mo->mineSnatchTimes, 2);
  // The unknown field 0A 01 41 came first in the input but is written after the known field 4, so
  // the round trip keeps its content, not its position.
  EXPECT_EQ(Hex(Encode(m)), "22 02 18 02 0A 01 41");
}

TEST(CrystalMineSchema, FieldlessRecordsKeepUnknownFields) { ExpectEmptyKeepsUnknown<GetMineInfoCS>(); }

}  // namespace
