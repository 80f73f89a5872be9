// Byte-exact encodings of the equipment records, computed by hand from the schema and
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

TEST(EquipmentRecords, EncodeToHandCheckedBytes) {
  RunTable({
      Case<QVLocalEquipmentInfo>(
          "only the HP pair: two fields, the rest decodes as 0",
          [](auto& r) {
            // Tags from field 16 on need two bytes: 16 * 8 is 128, written 80 01, and the rate in
            // field 17 opens with 8D 01.
            r.m_hp = 120;
            r.m_hpUpgradeRate = 1.5f;
          },
          "80 01 78 8D 01 00 00 C0 3F",
          [](const auto& r) {
            // The optional last function checks the record after decoding: fields that were not in
            // the bytes must read as 0.
            EXPECT_EQ(r.m_hp, 120);
            EXPECT_EQ(r.m_physicalDamage, 0);
            EXPECT_EQ(r.m_penetrationUpgradeRate, 0.0f);
          }),
      Case<QVLocalEquipmentInfo>(
          "whole-number and fraction attributes across the range",
          [](auto& r) {
            // Together with the HP case this covers fields 1 to 31. The bytes jump from 7D, field
            // 15, to 95 01, field 18, because the HP pair in 16 and 17 is left at zero here.
            r.m_propertyId = 9;
            Numbered(1, r.m_strength, r.m_intelligence, r.m_vitality, r.m_dexterity, r.m_agility);
            Numbered(10, r.m_physicalDamage, r.m_magicalDamage, r.m_physicalDefence, r.m_magicalDefence);
            r.m_criticalRate = 0.25f;
            r.m_criticalDamage = 1.5f;
            r.m_speed = 7;
            r.m_hitRate = 0.125f;
            r.m_dodge = 0.0625f;
            r.m_physicalDmgUpgradeRate = 1.5f;
            r.m_magicalDmgUpgradeRate = 2.0f;
            r.m_physicalDefUpgradeRate = 0.5f;
            r.m_magicalDefUpgradeRate = 0.75f;
            // 0.01 has no exact binary form. The bytes 0A D7 23 3C are the nearest 32-bit float,
            // so a detour that rounds differently would fail the case.
            r.m_criticalUpgradeRate = 0.01f;
            r.m_criticalDmgUpgradeRate = 0.02f;
            r.m_speedUpgradeRate = 1.0f;
            r.m_dodgeUpgradeRate = 0.03f;
            r.m_weaknessAtkRate = 0.1f;
            r.m_weaknessAtkUpgradeRate = 0.2f;
            r.m_blockRate = 0.3f;
            r.m_blockUpgradeRate = 0.4f;
            r.m_penetrationRate = 0.6f;
            r.m_penetrationUpgradeRate = 0.5f;
          },
          "08 09 10 01 18 02 20 03 28 04 30 05 38 0A 40 0B 48 0C 50 0D 5D 00 00 80 3E 65 00 00 C0 3F"
          " 68 07 75 00 00 00 3E 7D 00 00 80 3D 95 01 00 00 C0 3F 9D 01 00 00 00 40 A5 01 00 00 00 3F"
          " AD 01 00 00 40 3F B5 01 0A D7 23 3C BD 01 0A D7 A3 3C C5 01 00 00 80 3F CD 01 8F C2 F5 3C"
          " D5 01 CD CC CC 3D DD 01 CD CC 4C 3E E5 01 9A 99 99 3E ED 01 CD CC CC 3E F5 01 9A 99 19 3F"
          " FD 01 00 00 00 3F"),
      Case<QVLocalEquipmentForging>(
          "recipe with a material and an all-default material",
          [](auto& r) {
            r.m_orderId = 1;
            r.m_equipmentId = 30010001;
            r.m_equipmentType = 1;
            r.m_smithyUnlockLv = 2;
            r.m_forgingNeedGold = 500;
            r.m_forgingNeedOrc = 20;
            {
              auto& e0 = r.m_matItemList.emplace_back();
              e0.m_id = 50010001;
              e0.m_amount = 3;
            }
            // A list element is written even when all its fields are zero. It becomes 3A 00, a tag
            // with length 0, and dropping it would change the number of materials.
            r.m_matItemList.emplace_back();
          },
          "08 01 10 91 D5 A7 0E 18 01 20 02 28 F4 03 30 14 3A 07 08 91 AF EC 17 10 03 3A 00",
          [](const auto& r) {
            // The size is asserted before index 1 is read, since a shorter list would make that
            // access invalid.
            ASSERT_EQ(r.m_matItemList.size(), 2u);
            EXPECT_EQ(r.m_matItemList[1].m_id, 0);
          }),
      Case<QVEquipmentImproveCond>(
          "cost set with two levels",
          [](auto& r) {
            r.m_improveCondId = 1;
            {
              // The first level takes 0B, or 11 bytes: two for each of the three small numbers and
              // five for the float. The second sets only its gold and shrinks to 3 bytes, with 200
              // written as C8 01.
              auto& e0 = r.m_lvInfoList.emplace_back();
              e0.m_goldCost = 100;
              e0.m_oreCost = 5;
              e0.m_successfulRate = 1.0f;
              e0.m_crystalCost = 2;
            }
            {
              auto& e0 = r.m_lvInfoList.emplace_back();
              e0.m_goldCost = 200;
            }
          },
          "08 01 12 0B 08 64 10 05 1D 00 00 80 3F 20 02 12 03 08 C8 01"),
      Case<QVBlackSmithImproveInfo>(
          "smithy row; the condition list keeps its zero",
          [](auto& r) {
            r.m_buidingLv = 1;
            r.m_maxImproveLv = 10;
            // Zeros are dropped from single fields but not from lists: each element gets its own
            // tag 18, and the last is written as 18 00. Without it the list would come back with
            // two entries.
            r.m_condIdList = {1, 2, 0};
          },
          "08 01 10 0A 18 01 18 02 18 00"),
      Case<QVItemLotteryInfo>(
          "lottery row: every field",
          [](auto& r) {
            r.m_orderId = 1;
            r.m_itemId = 20010001;
            r.m_itemQuality = 3;
            r.m_lotteryType = 2;
            r.m_accountLvMin = 10;
            r.m_accountLvMax = 30;
            r.m_lotteryWeight = 500;
          },
          "08 01 10 91 A8 C5 09 18 03 20 02 28 0A 30 1E 38 F4 03"),
      Case<QVEquipmentImproveLimit>(
          "cap of one quality",
          [](auto& r) {
            r.m_quality = 4;
            r.m_MaxLv = 40;
          },
          "08 04 10 28"),
      Case<QVEquipmentSysData>(
          "trainer equipment slot",
          [](auto& r) {
            Numbered(1, r.m_equipmentId, r.m_equipmentPosition, r.m_equipmentType);
            r.m_baseEquipmentAttribute = 10;
            r.m_upAttribute = 2;
            r.m_equipmentMax = 50;
            r.m_equipmentDescribe = "ATK";
          },
          "08 01 10 02 18 03 20 0A 28 02 30 32 3A 03 41 54 4B"),
      Case<QVEquipmentStrengData>(
          "strengthening materials as texts",
          [](auto& r) {
            r.m_equipmentStrengthenLv = 1;
            // Several ids share one text, separated by a semicolon. Its length byte 11 is
            // hexadecimal for 17: two ids of eight digits and the separator.
            r.m_strengthenNeed = "50010001;50010002";
            r.m_strengthenNeedNum = "3";
          },
          "08 01 12 11 35 30 30 31 30 30 30 31 3B 35 30 30 31 30 30 30 32 1A 01 33"),
  });
}

// These inputs are valid protobuf that the writer itself would not produce, so the bytes written
// back differ from those read.
TEST(EquipmentRecords, ReadOtherWireForms) {
  RunTable({
      Reads<QVBlackSmithImproveInfo>(
          "a packed condition list reads like separate fields and is written unpacked",
          "08 01 1A 03 01 02 00",
          [](auto& r) {
            r.m_buidingLv = 1;
            // Tag 1A is field 3 as a block of 3 bytes, holding the varints 1, 2 and 0. Tag 18 is
            // the same field with a single value, the form the writer uses.
            r.m_condIdList = {1, 2, 0};
          },
          "08 01 18 01 18 02 18 00"),
      Reads<QVBlackSmithImproveInfo>(
          "separate and packed runs around another field join in arrival order",
          "18 04 10 0A 1A 02 05 06",
          [](auto& r) {
            r.m_maxImproveLv = 10;
            // The 4 comes from a single field, the 5 and 6 from a later block, so a block must
            // append to the list and not replace it. Writing sorts by field number, which puts 10
            // 0A ahead of the whole list.
            r.m_condIdList = {4, 5, 6};
          },
          "10 0A 18 04 18 05 18 06"),
  });
}

TEST(EquipmentRecords, SampleTrainerEquipment) {
  QVElfCenterInfo centre;
  config_record_test::ReadSampleTable("/Xml/RC2/ElfCenter.pb", centre);
  // With exactly six rows, the set comparison below also proves that no position occurs twice.
  ASSERT_EQ(centre.m_QVEquipmentSysData.size(), 6u);
  std::set<std::int32_t> positions;
  for (const auto& slot : centre.m_QVEquipmentSysData) positions.insert(slot.m_equipmentPosition);
  EXPECT_EQ(positions, (std::set<std::int32_t>{1, 2, 3, 4, 5, 6}));
  ASSERT_FALSE(centre.m_EquipmentStrengDatalist.empty());
  for (std::size_t i = 0; i < centre.m_EquipmentStrengDatalist.size(); ++i) {
    // Strengthening rows must run from level 1 without gaps or reordering, so that the row for
    // level n stands at index n - 1.
    EXPECT_EQ(centre.m_EquipmentStrengDatalist[i].m_equipmentStrengthenLv, static_cast<std::int32_t>(i + 1));
  }
}

}  // namespace
