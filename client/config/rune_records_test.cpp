// Byte-exact encodings of the rune table records, computed by hand from the schema and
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

// Numbers are written as varints, seven bits a byte with the lowest group first; texts and nested
// records carry a byte length; floats are four little-endian bytes. Changing a value below can
// therefore also change the length of every record around it.
TEST(RuneRecords, EncodeToHandCheckedBytes) {
  RunTable({
      Case<QVLocalRuneSys>(
          "root: a rune, a strengthening level, a suit and a fusing rule",
          [](auto& r) {
            {
              auto& e0 = r.m_RuneConfig.emplace_back();
              // Takes four varint bytes, A5 B0 CC 12. With its key that is five bytes, and the
              // four small fields add two each, which gives the rune's length of 0D, or 13.
              e0.m_runeId = 39000101;
              e0.m_runeStar = 3;
              e0.m_runePosition = 1;
              e0.m_suitType = 1;
              e0.m_runeStrengtheningId = 3;
            }
            {
              auto& e0 = r.m_Trengthening.emplace_back();
              e0.m_runeStrengtheningId = 3;
              e0.m_runeLv = 1;
              e0.m_runeExp = 100;
              e0.m_strengtheningExp = 20;
              // 500 is 116 + 3 * 128, so it is written as F4 03: the low seven bits with the
              // continuation bit set, then 3.
              e0.m_strengtheningCost = 500;
              {
                // Each bonus is written as its own field 6, 32 0B, with 11 bytes inside: three
                // two-byte numbers and a five-byte float. The two bonuses take 26 of the level's
                // 37 (25 hex) bytes.
                auto& e1 = e0.m_property.emplace_back();
                e1.m_petType = 1;
                e1.m_attributeType = 2;
                e1.m_percentageType = 1;
                // 25.0f has the bits 41C80000 and appears lowest byte first as 00 00 C8 41, after
                // key 25 for field 4 with the four-byte wire type.
                e1.m_attributeNum = 25.0f;
              }
              {
                auto& e1 = e0.m_property.emplace_back();
                e1.m_petType = 1;
                e1.m_attributeType = 1;
                e1.m_percentageType = 2;
                e1.m_attributeNum = 1.25f;
              }
            }
            {
              auto& e0 = r.m_SuitType.emplace_back();
              e0.m_suitType = 1;
              e0.m_suitTitle = "Flame";
              // 20 characters, hence the length byte 14 in hex.
              e0.m_suitDescribe = "2 pieces: +5% attack";
              {
                auto& e1 = e0.m_property.emplace_back();
                e1.m_petType = 1;
                e1.m_attributeType = 2;
                e1.m_percentageType = 2;
                // 1.05 has no exact binary form, so the bytes 66 66 86 3F also pin the rounding to
                // the nearest float.
                e1.m_attributeNum = 1.05f;
              }
              e0.m_suitIconId = 3001;
            }
            {
              auto& e0 = r.m_RuneFuseList.emplace_back();
              e0.m_runeStar = 3;
              e0.m_fuseRuneStar = 2;
              e0.m_fuseRuneNum = 3;
              // An entry left at its defaults must still be written, as 22 00: an empty record of
              // length zero. Dropping it would shorten the list and shift the entries after it.
              e0.m_CostItem.emplace_back();
              {
                auto& e1 = e0.m_CostItem.emplace_back();
                e1.m_ItemId = 100000001;
                e1.m_ItemNum = 1000;
              }
            }
          },
          "0A 0D 08 A5 B0 CC 12 10 03 18 01 20 01 28 03 12 25 08 03 10 01 18 64 20 14 28 F4 03 32 0B"
          " 08 01 10 02 18 01 25 00 00 C8 41 32 0B 08 01 10 01 18 02 25 00 00 A0 3F 1A 2F 08 01 12 05"
          " 46 6C 61 6D 65 1A 14 32 20 70 69 65 63 65 73 3A 20 2B 35 25 20 61 74 74 61 63 6B 22 0B 08"
          " 01 10 02 18 02 25 66 66 86 3F 28 B9 17 22 12 08 03 10 02 18 03 22 00 22 08 08 81 C2 D7 2F"
          " 10 E8 07",
          [](const auto& r) {
            // Fatal size checks come first, since the last line indexes into both lists.
            ASSERT_EQ(r.m_RuneFuseList.size(), 1u);
            ASSERT_EQ(r.m_RuneFuseList[0].m_CostItem.size(), 2u);
            EXPECT_EQ(r.m_RuneFuseList[0].m_CostItem[0].m_ItemId, 0);
          }),
      Case<QVLocalRunesTrengtheningSys>(
          "a level without bonuses writes no field 6",
          [](auto& r) {
            r.m_runeStrengtheningId = 3;
            r.m_runeLv = 10;
            // A negative number is sign-extended to 64 bits before it is written, so -1 takes ten
            // bytes: nine FF and a final 01.
            r.m_runeExp = -1;
          },
          "08 03 10 0A 18 FF FF FF FF FF FF FF FF FF 01"),
      Case<QVLocalRuneSingleInfo>(
          "older single rune info, a list with a zero",
          [](auto& r) {
            r.m_id = 1;
            r.m_name = "Rune";
            r.m_iconId = 2;
            r.m_rare = 3;
            r.m_desc = "d";
            // Here the values do not match the field numbers: 4, 5 and 6 go into fields 6, 7 and
            // 8, seen as 30 04, 38 05 and 40 06.
            Numbered(4, r.m_position, r.m_imprCondition, r.m_baseProperty);
            // Zeros are left out only for single fields. A list writes one key and value per
            // element, so its zero stays as 48 00; without it the list would read back one element
            // short.
            r.m_extAttrNumList = {0, 7};
            r.m_salvageDropId = 8;
          },
          "08 01 12 04 52 75 6E 65 18 02 20 03 2A 01 64 30 04 38 05 40 06 48 00 48 07 50 08"),
      Case<QVLocalRuneSingleProperty>(
          "older single property: ints and floats in their places",
          [](auto& r) {
            // Whole numbers in this record equal their field numbers, up to 27, while the floats
            // differ from one another, so two exchanged fields cannot give the same bytes.
            Numbered(1, r.m_id, r.m_hpValue, r.m_hpIncValue);
            r.m_hpPercent = 0.5f;
            r.m_hpIncPercent = 0.25f;
            r.m_phyDmgValue = 6;
            r.m_phyDmgIncValue = 7;
            r.m_phyDmgPercent = 1.5f;
            r.m_phyDmgIncPercent = 2.5f;
            r.m_magDmgValue = 10;
            r.m_magDmgIncValue = 11;
            r.m_magDmgPercent = 3.5f;
            r.m_magDmgIncPercent = 4.5f;
            r.m_phyDefValue = 14;
            r.m_phyDefIncValue = 15;
            // This is field 16, the first whose key needs two bytes: 16 * 8 + 5 = 133, written as
            // 85 01.
            r.m_phyDefPercent = 5.5f;
            r.m_phyDefIncPercent = 6.5f;
            r.m_magDefValue = 18;
            r.m_magDefIncValue = 19;
            r.m_magDefPercent = 7.5f;
            r.m_magDefIncPercent = 8.5f;
            r.m_criticalValue = 9.5f;
            r.m_criticalIncValue = 10.5f;
            r.m_dodgeValue = 11.5f;
            r.m_dodgeIncValue = 12.5f;
            r.m_speedValue = 26;
            r.m_speedIncValue = 27;
          },
          "08 01 10 02 18 03 25 00 00 00 3F 2D 00 00 80 3E 30 06 38 07 45 00 00 C0 3F 4D 00 00 20 40"
          " 50 0A 58 0B 65 00 00 60 40 6D 00 00 90 40 70 0E 78 0F 85 01 00 00 B0 40 8D 01 00 00 D0 40"
          " 90 01 12 98 01 13 A5 01 00 00 F0 40 AD 01 00 00 08 41 B5 01 00 00 18 41 BD 01 00 00 28 41"
          " C5 01 00 00 38 41 CD 01 00 00 48 41 D0 01 1A D8 01 1B"),
      Case<QVLocalRuneSetProperty>(
          "older set property: whole-number percents, float rates",
          [](auto& r) {
            // The percents are whole numbers in this record, unlike the floats of the single
            // property, so all twelve fields are varints, ending with 60 0C for the speed in field
            // 12.
            Numbered(1, r.m_id, r.m_hpValue, r.m_hpPercent, r.m_phyDmgValue, r.m_phyDmgPercent, r.m_magDmgValue,
                     r.m_magDmgPercent, r.m_phyDefValue, r.m_phyDefPercent, r.m_magDefValue, r.m_magDefPercent,
                     r.m_speedValue);
            // The floats start at field 13, with key 6D, directly after the numbered run.
            r.m_dodgeValue = 0.5f;
            r.m_criticalValue = 1.5f;
            r.m_criticalDmgValue = 2.5f;
            r.m_blockValue = 3.5f;
            r.m_penetrationValue = 4.5f;
            r.m_weaknessAtkValue = 5.5f;
          },
          "08 01 10 02 18 03 20 04 28 05 30 06 38 07 40 08 48 09 50 0A 58 0B 60 0C 6D 00 00 00 3F 75"
          " 00 00 C0 3F 7D 00 00 20 40 85 01 00 00 60 40 8D 01 00 00 90 40 95 01 00 00 B0 40"),
      Case<QVLocalRuneSetInfo>(
          "older set info",
          [](auto& r) {
            // The order is kept and the trailing zero is written, giving 08 04 08 00.
            r.m_idList = {4, 0};
            {
              auto& e0 = r.m_infoList.emplace_back();
              e0.propertyId = 1;
              e0.needAmount = 2;
            }
          },
          "08 04 08 00 12 04 08 01 10 02"),
      Case<QVLocalRuneImprInfo>(
          "older improvement row",
          [](auto& r) {
            r.m_rare = 1;
            r.m_lv = 2;
            {
              auto& e0 = r.m_costInfoList.emplace_back();
              e0.m_itemId = 3;
              e0.m_itemAmount = 4;
            }
            r.succRate = 0.5f;
          },
          "08 01 10 02 1A 04 08 03 10 04 25 00 00 00 3F"),
      Case<QVLocalRunePropRerollInfo>(
          "older reroll row",
          [](auto& r) {
            r.m_timeCount = 1;
            r.m_rare = 2;
            {
              auto& e0 = r.m_costList.emplace_back();
              e0.m_itemId = 3;
              e0.m_itemAmount = 4;
            }
          },
          "08 01 10 02 1A 04 08 03 10 04"),
      Case<QVLocalRuneQualityUpgradeCond>(
          "older quality upgrade condition",
          [](auto& r) {
            r.m_quality = 1;
            r.m_needImprLv = 2;
          },
          "08 01 10 02"),
  });
}

// Each Reads entry starts from bytes instead of a record: it names the input, the record it must
// produce and the bytes that record is written back as. Input and output may differ: 4A 02 00 07
// packs 0 and 7 into one field 9, while the writer repeats the key for each value.
TEST(RuneRecords, ReadOtherWireForms) {
  RunTable({
      Case<QVLocalRunesProperty>(
          "a negative-zero bonus is left out",
          [](auto& r) {
            r.m_attributeType = 2;
            // Negative zero has its sign bit set yet compares equal to 0.0f, so leaving it out
            // goes by value and not by bit pattern.
            r.m_attributeNum = -0.0f;
          },
          "10 02"),
      Reads<QVLocalRunesProperty>(
          "an explicit negative zero reads as 0.0 and is not written back",
          "10 02 25 00 00 00 80",
          [](auto& r) { r.m_attributeType = 2; },
          "10 02"),
      Reads<QVLocalRuneSys>(
          "an empty file is a root with four empty lists", "", [](auto&) {}, "",
          [](const auto& r) {
            EXPECT_TRUE(r.m_RuneConfig.empty());
            EXPECT_TRUE(r.m_Trengthening.empty());
            EXPECT_TRUE(r.m_SuitType.empty());
            EXPECT_TRUE(r.m_RuneFuseList.empty());
          }),
      Reads<QVLocalRuneSingleInfo>(
          "a packed extra-attribute list is written back unpacked, zeros included",
          "4A 02 00 07",
          [](auto& r) { r.m_extAttrNumList = {0, 7}; },
          "48 00 48 07"),
      Reads<QVLocalRuneSetInfo>(
          "a packed id list is written back unpacked",
          "0A 02 04 00",
          [](auto& r) { r.m_idList = {4, 0}; },
          "08 04 08 00"),
      Reads<QVLocalRuneRerollLockCond>(
          "a record without fields keeps fields 1 and 2 and writes them back unchanged",
          "08 01 12 01 61",
          [](auto& r) { Unknown(r, "08 01 12 01 61"); },
          "08 01 12 01 61"),
  });
}

TEST(RuneRecords, SampleRuneTable) {
  QVLocalRuneSys runes;
  config_record_test::ReadSampleTable("/Xml/RC2/RuneSys.pb", runes);
  // An empty list would let the loop over the runes pass without checking anything.
  ASSERT_FALSE(runes.m_RuneConfig.empty());
  std::set<std::int32_t> suits;
  // Collected first so that each rune's suit can be looked up below.
  for (const auto& s : runes.m_SuitType) suits.insert(s.m_suitType);
  for (const auto& rune : runes.m_RuneConfig) {
    EXPECT_TRUE(suits.count(rune.m_suitType)) << rune.m_runeId;
    EXPECT_GE(rune.m_runePosition, 1);
    EXPECT_LE(rune.m_runePosition, 6);
    // Searches the strengthening rows for one with this rune's strengthening id at level 10. Rows
    // of other ids do not count, so a rune whose id has no such row fails by its own id.
    bool top = false;
    for (const auto& row : runes.m_Trengthening) {
      top = top || (row.m_runeStrengtheningId == rune.m_runeStrengtheningId && row.m_runeLv == 10);
    }
    EXPECT_TRUE(top) << "rune " << rune.m_runeId << " has no level-10 row";
  }
  // The fuse window offers the stars 2 to the number of rows: each has its row.
  std::set<std::int32_t> fuseStars;
  // A set, because only the presence of a star matters here, not the order of the rows.
  for (const auto& row : runes.m_RuneFuseList) fuseStars.insert(row.m_runeStar);
  ASSERT_FALSE(fuseStars.empty());
  // The upper bound is the row count, not the highest star: five rows require stars 2, 3, 4 and 5.
  // The cast keeps the comparison between signed numbers.
  for (std::int32_t star = 2; star <= static_cast<std::int32_t>(runes.m_RuneFuseList.size()); ++star)
    EXPECT_TRUE(fuseStars.count(star)) << "the offered target star " << star << " has no fuse row";
  // With a single row the loop above has nothing to test, and this line still requires that row to
  // be for star 1.
  EXPECT_TRUE(fuseStars.count(static_cast<std::int32_t>(runes.m_RuneFuseList.size())))
      << "the top fuse row's star is never offered";
}

}  // namespace
