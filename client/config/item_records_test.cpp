// Byte-exact encodings of the item table records, computed by hand from the schema and
// checked against stock protoc; then the other wire forms the readers take.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "client/config/config_record_test_support.h"
#include "generated/config/records.h"

namespace {

using namespace config_record_test;
using namespace LocalDataProto;

// Each row fills a record, gives as hex the bytes it must encode to, and may end with extra
// checks. Fields stand in rising field number, and members left unset take no bytes. A key is the
// field number times 8 plus the wire type, so the leading 0A is field 1 with a length-prefixed
// body, and the 49 after it says that body is 73 bytes long.
TEST(ItemRecords, EncodeToHandCheckedBytes) {
  RunTable({
      Case<QVLocalItemList>(
          "root: one item and one drop, every equipment list, an empty pet stone sub-record",
          [](auto& r) {
            {
              auto& e0 = r.m_itemList.emplace_back();
              // A varint holds seven bits per byte, lowest first: 20010001 = 17 + 40 * 128 + 69 *
              // 16384 + 9 * 2097152, which gives 91 A8 C5 09 after the key 08.
              e0.m_id = 20010001;
              e0.m_type = 4;
              e0.m_name = "Potion";
              e0.m_desc = "Restores 20 HP.";
              e0.m_iconName = 2001;
              e0.m_qulity = 2;
              e0.m_sellPrice = 50;
              // From field 16 on a key needs two bytes. This is field 21, so 21 * 8 = 168 is
              // written as A8 01, followed by the value 01.
              e0.m_useType = 1;
              {
                // The body is 7 bytes, C2 01 07: three for the effect id with its key and two for
                // each of the other members. A changed value here can also change this length and
                // that of the enclosing item.
                auto& s1 = e0.m_medicineEffectInfo.emplace();
                s1.m_effectId = 4001;
                s1.m_hpCoverType = 1;
                s1.m_hpCoverVal = 20;
              }
              e0.m_nameFake = "Tonic";
              e0.m_descFake = "Heals.";
              e0.m_iconNameFake = 2002;
            }
            {
              auto& e0 = r.m_dropList.emplace_back();
              e0.m_dropId = 7001;
              e0.m_desc = "potion pack";
              {
                auto& e1 = e0.m_dropInfoList.emplace_back();
                e1.m_itemId = 20010001;
                e1.m_amount = 2;
                // Floats are four fixed bytes, low byte first: 0.5f is 00 00 00 3F after the key
                // 1D (field 3, wire type 5).
                e1.m_dropRate = 0.5f;
              }
            }
            {
              auto& e0 = r.m_forgingList.emplace_back();
              // This id is field 2 of its record, so the body starts with the key 10, while the
              // one-value entries that follow start with 08.
              e0.m_equipmentId = 30010001;
            }
            {
              auto& e0 = r.m_equipmentImproveCondList.emplace_back();
              e0.m_improveCondId = 1;
            }
            {
              auto& e0 = r.m_blackSmithImproveInfoList.emplace_back();
              e0.m_buidingLv = 1;
            }
            {
              auto& e0 = r.m_itemLotteryList.emplace_back();
              e0.m_orderId = 1;
            }
            {
              auto& e0 = r.m_equipmentImproveLimitList.emplace_back();
              e0.m_quality = 1;
            }
            // Presence alone is encoded: 42 00 is field 8 with a zero-length body. Without this
            // call those two bytes would be gone.
            r.m_petStoneItemList.emplace();
          },
          "0A 49 08 91 A8 C5 09 10 04 1A 06 50 6F 74 69 6F 6E 22 0F 52 65 73 74 6F 72 65 73 20 32 30"
          " 20 48 50 2E 28 D1 0F 38 02 50 32 A8 01 01 C2 01 07 08 A1 1F 28 01 30 14 F2 01 05 54 6F 6E"
          " 69 63 FA 01 06 48 65 61 6C 73 2E 80 02 D2 0F 12 1E 08 D9 36 12 0B 70 6F 74 69 6F 6E 20 70"
          " 61 63 6B 1A 0C 08 91 A8 C5 09 10 02 1D 00 00 00 3F 1A 05 10 91 D5 A7 0E 22 02 08 01 2A 02"
          " 08 01 32 02 08 01 3A 02 08 01 42 00",
          [](const auto& r) {
            // Stops the check here on a wrong size, because the next line indexes the first
            // element.
            ASSERT_EQ(r.m_itemList.size(), 1u);
            const auto& item = r.m_itemList[0];
            EXPECT_TRUE(item.m_medicineEffectInfo);
            // Sub-records that had no field in the bytes must stay unset rather than appear as
            // empty ones.
            EXPECT_FALSE(item.m_equipmentProperty);
            EXPECT_FALSE(item.m_zumiballEffectInfo);
            EXPECT_FALSE(item.m_equipEffectInfo);
            ASSERT_TRUE(r.m_petStoneItemList);
            EXPECT_TRUE(r.m_petStoneItemList->m_petStoneList.empty());
          }),
      Case<QVLocalItemInfo>(
          "held item: empty equipment record, number lists with a zero, piece flag, full held effect",
          [](auto& r) {
            r.m_id = 6001;
            r.m_type = 6;
            r.m_maxAmount = 99;
            r.m_packageReference = 7001;
            r.m_propertyReference = 3;
            r.m_sellPriceType = 1;
            r.m_buyPrice = 500;
            r.m_buyPriceType = 2;
            r.m_characterId = 25;
            // Present but empty gives 7A 00. The check below expects the record back, with its
            // numbers reading as zero.
            r.m_equipmentProperty.emplace();
            // Each element gets its own key, and the zero is written too, since leaving it out
            // would shorten the list: 80 01 03 80 01 00.
            r.m_droppingLevelList = {3, 0};
            r.m_droppingAreaList = {110000001};
            r.m_equipableCharacterList = {25};
            r.m_compoundItemList = {6002};
            r.m_requireLv = 10;
            r.m_isPiece = true;
            {
              // This sub-record is 50 bytes long, the 32 after CA 01. Adding or resizing a member
              // means correcting that length as well as the bytes.
              auto& s0 = r.m_equipEffectInfo.emplace();
              s0.m_effectId = 11;
              s0.m_equipmentType = 2;
              s0.m_requirePetIdList = {25};
              s0.m_elementType = {4};
              s0.m_skillIncreaseCoe = 1.25f;
              s0.m_abilityIncTypes = {1, 5};
              s0.m_abilityIncLv = 1;
              // As with the integer lists, the zero element keeps its place: 45 00 00 00 3F, then
              // 45 00 00 00 00.
              s0.m_abilityIncPercents = {0.5f, 0.0f};
              s0.m_speParaList = {2.0f};
              // 301 = 45 + 2 * 128, so the low byte is 2D with the continuation bit set, AD,
              // followed by 02.
              s0.m_buffId = 301;
              s0.m_buffHitRate = 0.25f;
              s0.m_describe = "d";
              s0.m_describeFake = "f";
            }
            r.m_decomposeItemType = 1;
          },
          "08 F1 2E 10 06 30 63 40 D9 36 48 03 58 01 60 F4 03 68 02 70 19 7A 00 80 01 03 80 01 00 88"
          " 01 81 EF B9 34 90 01 19 98 01 F2 2E A0 01 0A B0 01 01 CA 01 32 08 0B 10 02 18 19 20 04 2D"
          " 00 00 A0 3F 30 01 30 05 38 01 45 00 00 00 3F 45 00 00 00 00 4D 00 00 00 40 50 AD 02 5D 00"
          " 00 80 3E 82 01 01 64 A2 01 01 66 E0 01 01",
          [](const auto& r) {
            ASSERT_TRUE(r.m_equipmentProperty);
            EXPECT_EQ(r.m_equipmentProperty->m_hp, 0);
            EXPECT_EQ(r.m_droppingLevelList, (std::vector<std::int32_t>{3, 0}));
            ASSERT_TRUE(r.m_equipEffectInfo);
            EXPECT_EQ(r.m_equipEffectInfo->m_abilityIncPercents, (std::vector<float>{0.5f, 0.0f}));
          }),
      Case<QVLocalItemInfo>(
          "ball with its capture effect; a book with a negative icon index",
          [](auto& r) {
            r.m_id = 2001;
            r.m_type = 2;
            r.m_useType = 4;
            {
              auto& s0 = r.m_zumiballEffectInfo.emplace();
              s0.m_effectId = 1;
              s0.m_captureCoefficient = 1.5f;
              s0.m_captureElementType = 3;
              s0.m_elementCaptureCoefficient = 2.0f;
              s0.m_captureSpecialType = 1;
              s0.m_specialParaList = {10, 20};
            }
            r.m_bookType = 2;
            // A negative number is sign-extended to 64 bits before it is written, so -1 takes ten
            // bytes: nine FF and a final 01.
            r.m_iconIndex = -1;
            r.m_crystalPower = 30;
          },
          "08 D1 0F 10 02 A8 01 04 BA 01 14 08 01 15 00 00 C0 3F 18 03 25 00 00 00 40 28 01 30 0A 30"
          " 14 D0 01 02 D8 01 FF FF FF FF FF FF FF FF FF 01 E8 01 1E"),
      Case<QVLocalItemMedicineEffect>(
          "medicine: every field",
          [](auto& r) {
            // Fields 1 to 11 are all set, so the keys run from 08 to 58 in steps of 8. The total
            // is 23 bytes, as only this id needs a two-byte value.
            r.m_effectId = 4012;
            r.m_useType = 1;
            r.m_autoUseCond = 2;
            r.m_autoUseArgs = 50;
            r.m_hpCoverType = 2;
            r.m_hpCoverVal = 50;
            r.m_ppCoverType = 1;
            r.m_ppCoverVal = 10;
            r.m_statusRecover = 6;
            r.m_increaseAbilityType = 3;
            r.m_increaseAbilityLv = 1;
          },
          "08 AC 1F 10 01 18 02 20 32 28 02 30 32 38 01 40 0A 48 06 50 03 58 01"),
  });
}

TEST(ItemRecords, ReadOtherWireForms) {
  // Each row reads the first hex string, compares with the record built by the lambda, and gives
  // last the bytes expected on writing it again. Those may differ from the input: a packed float
  // list, one key 42 and 8 bytes for two floats, is written back with a key 45 before each float.
  RunTable({
      Reads<QVLocalItemEquipEffect>(
          "an undefined number 12 is kept and written after field 20",
          "10 02 60 07 A2 01 01 66",
          [](auto& r) {
            r.m_equipmentType = 2;
            r.m_describeFake = "f";
            // Key 60 is 12 * 8 + 0, field 12 as a varint. The bytes come in ahead of field 20 but
            // go out at the end, so the order on the wire changes while nothing is lost.
            Unknown(r, "60 07");
          },
          "10 02 A2 01 01 66 60 07"),
      Reads<QVLocalItemEquipEffect>(
          "a packed float list reads like separate fields",
          "42 08 00 00 00 3F 00 00 80 3F",
          [](auto& r) { r.m_abilityIncPercents = {0.5f, 1.0f}; },
          "45 00 00 00 3F 45 00 00 80 3F"),
      Reads<QVLocalItemInfo>(
          "the equipment sub-record twice merges into one",
          "7A 02 10 05 08 07 7A 02 18 06",
          [](auto& r) {
            r.m_id = 7;
            // The second 7A adds to the first instead of replacing it, even with field 1 between
            // them. Strength 5 comes from one part and intelligence 6 from the other, and a single
            // body of 4 bytes is written.
            auto& e = r.m_equipmentProperty.emplace();
            e.m_strength = 5;
            e.m_intelligence = 6;
          },
          "08 07 7A 04 10 05 18 06"),
      Reads<QVLocalItemList>(
          "a file without field 8 has no pet stone tables",
          "0A 02 08 01 12 02 08 02",
          [](auto& r) {
            // Only fields 1 and 2 occur, so the pet stone member stays unset. This differs from 42
            // 00 in the first table, where it is set but empty.
            r.m_itemList.emplace_back().m_id = 1;
            r.m_dropList.emplace_back().m_dropId = 2;
          },
          "0A 02 08 01 12 02 08 02",
          [](const auto& r) { EXPECT_FALSE(r.m_petStoneItemList); }),
  });
}

// Checks that references inside the sample table lead somewhere. The order of the loops matters:
// ids and drops must be complete before the later loops look anything up in them.
TEST(ItemRecords, SampleItemTable) {
  QVLocalItemList items;
  config_record_test::ReadSampleTable("/Xml/RC2/items.pb", items);
  std::set<std::int32_t> ids, drops, kinds;
  for (const auto& item : items.m_itemList) {
    // insert reports false in second when the id is already there, which is how a duplicate shows.
    EXPECT_TRUE(ids.insert(item.m_id).second) << "item " << item.m_id << " twice";
    kinds.insert(item.m_type);
    // An item whose quality is missing reads as 0 and fails this lower bound.
    EXPECT_GE(item.m_qulity, 1) << item.m_id;
    EXPECT_LE(item.m_qulity, 6) << item.m_id;
    // Works both ways: type 100 must have an equipment record, and an item of another type must
    // not.
    EXPECT_EQ(item.m_type == 100, static_cast<bool>(item.m_equipmentProperty)) << item.m_id;
  }
  for (const auto& drop : items.m_dropList) {
    EXPECT_TRUE(drops.insert(drop.m_dropId).second) << "drop " << drop.m_dropId << " twice";
    for (const auto& entry : drop.m_dropInfoList) {
      EXPECT_TRUE(ids.count(entry.m_itemId)) << drop.m_dropId;
    }
  }
  for (int kind : {1, 2, 3, 4, 5, 6, 7, 8, 10, 14, 20, 22, 30, 39, 100, 501, 502, 1100}) {
    EXPECT_TRUE(kinds.count(kind)) << "no item of kind " << kind;
  }
  // A second pass is needed because an item may name a drop, or an item later in the list, that
  // was not yet collected in the first pass.
  for (const auto& item : items.m_itemList) {
    // Zero means the item refers to no drop, so it is not looked up.
    if (item.m_packageReference != 0) {
      EXPECT_TRUE(drops.count(item.m_packageReference)) << item.m_id;
    }
    for (int made : item.m_compoundItemList) {
      EXPECT_TRUE(ids.count(made)) << item.m_id;
    }
  }
  for (const auto& recipe : items.m_forgingList) {
    // Both the product of a recipe and its materials must be known items.
    EXPECT_TRUE(ids.count(recipe.m_equipmentId)) << recipe.m_equipmentId;
    for (const auto& m : recipe.m_matItemList) {
      EXPECT_TRUE(ids.count(m.m_id)) << recipe.m_equipmentId;
    }
  }
  // The loop below reads element 0, so an empty list has to end the test here.
  ASSERT_FALSE(items.m_blackSmithImproveInfoList.empty());
  std::set<std::int32_t> costSets;
  // Several conditions may share an id; the set keeps one, which is enough for the lookup.
  for (const auto& c : items.m_equipmentImproveCondList) costSets.insert(c.m_improveCondId);
  for (int id : items.m_blackSmithImproveInfoList[0].m_condIdList) {
    EXPECT_TRUE(costSets.count(id)) << id;
  }
  // The member is optional and is dereferenced below, so the test must end here if it is unset.
  ASSERT_TRUE(items.m_petStoneItemList);
  for (const auto& stone : items.m_petStoneItemList->m_petStoneList) {
    EXPECT_TRUE(ids.count(stone.m_petStoneItemId));
  }
  EXPECT_EQ(items.m_petStoneItemList->m_petStoneSmeltCostList.size(), 1u);
}

}  // namespace
