// Byte-exact encodings of the dispatch-task, talent and pass records, computed by hand from the schema and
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

// A case pairs a fill function with the bytes its record must encode to. Each byte string is a run
// of protobuf fields in ascending number. A field's tag is its number times 8 plus the wire type,
// so 08 opens field 1 as a varint and 15 opens field 2 as a 32-bit float.
TEST(DispatchPassRecords, EncodeToHandCheckedBytes) {
  RunTable({
      Case<QVSendInfo>(
          "root: one row of each list",
          [](auto& r) {
            {
              // The six lists are root fields 1 to 6, opened by 0A, 12, 1A, 22, 2A and 32 in the
              // order filled here. This row takes 7 bytes: 08 01 for the position, then 28 and the
              // four-byte varint of 50010002. Tag 28 is field 5, and the zero fields between leave
              // no bytes.
              auto& e0 = r.m_TianZiUnlockList.emplace_back();
              e0.m_talentPosition = 1;
              e0.m_unlockItem_2 = 50010002;
            }
            {
              auto& e0 = r.m_TianZiCostList.emplace_back();
              e0.m_talentNum = 1;
            }
            {
              auto& e0 = r.m_QuarterlyPasslList.emplace_back();
              e0.m_levelId = 1;
              e0.m_levelExp = 100;
            }
            {
              auto& e0 = r.m_SendList.emplace_back();
              e0.m_sendId = 1;
            }
            {
              auto& e0 = r.m_SendSkill.emplace_back();
              e0.m_sendSkill = 2;
            }
            {
              auto& e0 = r.m_SendForceList.emplace_back();
              e0.m_playerLv = 1;
              // A float is written as four little-endian bytes: 1.5 is 3FC00000 in hex, so it
              // appears as 00 00 C0 3F.
              e0.m_recommendForce = 1.5f;
            }
          },
          "0A 07 08 01 28 92 AF EC 17 12 02 08 01 1A 04 08 01 10 64 22 02 08 01 2A 02 08 02 32 07 08"
          " 01 15 00 00 C0 3F"),
      Case<QVSendData>(
          "dispatch task: every field",
          [](auto& r) {
            // The fifteen fields use numbers 1 to 15 without a gap, so every tag fits in one byte,
            // the last being 78. Varints put the low seven bits first: 1000 is 7 * 128 + 104,
            // written E8 07.
            r.m_sendId = 1;
            r.m_sendType = 2;
            r.m_sendName = "Forest patrol";
            r.m_sendIcon = "send_1";
            r.m_appearTime = "a";
            r.m_renewTime = "r";
            r.m_existTime = 7;
            r.m_endTime = 90;
            r.m_recommendPower = 1000;
            r.m_basicDrop = 7001;
            r.m_besidesDrop = 7002;
            r.m_requirementId1 = 11;
            r.m_requirementId2 = 12;
            r.m_requirementId3 = 13;
            r.m_requirementId4 = 14;
          },
          "08 01 10 02 1A 0D 46 6F 72 65 73 74 20 70 61 74 72 6F 6C 22 06 73 65 6E 64 5F 31 2A 01 61"
          " 32 01 72 38 07 40 5A 48 E8 07 50 D9 36 58 DA 36 60 0B 68 0C 70 0D 78 0E"),
      Case<QVSendData>(
          "a task without requirements writes no fields 12 to 15",
          [](auto& r) {
            // Zeros and empty texts are left out, so after the type the bytes jump to tag 40,
            // field 8, with 3C for 60.
            r.m_sendId = 2;
            r.m_sendType = 1;
            r.m_endTime = 60;
          },
          "08 02 10 01 40 3C"),
      Case<QVSendSkillData>(
          "dispatch skill: every field, numbers 2 and 6 unused",
          [](auto& r) {
            r.m_sendSkill = 11;
            r.m_effectType = 2;
            r.m_effectParameter = 20.0f;
            r.m_sendSkillIcon = "skill_11";
            r.m_sendSkillDescribe = "Faster";
            r.m_additionTypee = 4;
            r.m_type_1 = 1;
            r.m_type_2 = 2;
            r.m_type_3 = 3;
            // The fourth and fifth of these are texts, unlike the three numbers before them. They
            // go out as tag, length and characters: 62 04, then the four bytes of "25;7".
            r.m_type_4 = "25;7";
            r.m_type_5 = "101";
          },
          "08 0B 18 02 25 00 00 A0 41 2A 08 73 6B 69 6C 6C 5F 31 31 3A 06 46 61 73 74 65 72 40 04 48"
          " 01 50 02 58 03 62 04 32 35 3B 37 6A 03 31 30 31"),
      Case<QVSendForceCoefficienData>(
          "power coefficient of a level",
          [](auto& r) {
            r.m_playerLv = 30;
            r.m_recommendForce = 1.25f;
          },
          "08 1E 15 00 00 A0 3F"),
      Case<QVTianZiUnlockData>(
          "slot cost: an empty second item still writes its amount",
          [](auto& r) {
            r.m_talentPosition = 2;
            r.m_unlockLv = 10;
            r.m_unlockItem_1 = 50010001;
            r.m_unlockItemNum_1 = 1;
            // The second item id stays 0 and its field 5 is absent, yet the amount is still
            // written as 30 05. Each field is dropped for its own value, not for its partner's.
            r.m_unlockItemNum_2 = 5;
            // Numbered hands out consecutive values from its first argument, here 3 to 10 for
            // fields 7 to 14.
            Numbered(3, r.m_unlockItem_3, r.m_unlockItemNum_3, r.m_unlockItem_4, r.m_unlockItemNum_4, r.m_unlockItem_5,
                     r.m_unlockItemNum_5, r.m_unlockItem_6, r.m_unlockItemNum_6);
          },
          "08 02 10 0A 18 91 AF EC 17 20 01 30 05 38 03 40 04 48 05 50 06 58 07 60 08 68 09 70 0A"),
      Case<QVTianZiCostData>(
          "refinement cost: every field",
          [](auto& r) {
            // Each value equals its field number, so two swapped columns would show up at once in
            // the bytes.
            Numbered(1, r.m_talentNum, r.m_lockTalentNum, r.m_costItem_1, r.m_costItemNum_1, r.m_costItem_2,
                     r.m_costItemNum_2, r.m_costItem_3, r.m_costItemNum_3, r.m_costItem_4, r.m_costItemNum_4);
          },
          "08 01 10 02 18 03 20 04 28 05 30 06 38 07 40 08 48 09 50 0A"),
      Case<QVQuarterlyPassData>(
          "pass level: every field",
          [](auto& r) {
            r.m_levelId = 2;
            r.m_levelExp = 300;
            r.m_isBattlePass = 1;
            r.m_battlePassDropId = 7004;
          },
          "08 02 10 AC 02 18 01 20 DC 36"),
  });
}

// A Reads case gives the input bytes, the record they must decode to and the bytes that record is
// written back as, which may differ from the input.
TEST(DispatchPassRecords, ReadOtherWireForms) {
  RunTable({
      Reads<QVSendSkillData>(
          "fields 2 and 6 are kept and written after field 13",
          "08 0B 10 01 30 02 6A 01 31",
          [](auto& r) {
            r.m_sendSkill = 11;
            r.m_type_5 = "1";
            // The schema has no fields 2 and 6, so the expected record must hold their raw bytes
            // too. On writing they follow the known fields, which moves 10 01 30 02 from the
            // middle to the end.
            Unknown(r, "10 01 30 02");
          },
          "08 0B 6A 01 31 10 01 30 02"),
  });
}

TEST(DispatchPassRecords, SampleDispatchTable) {
  QVSendInfo send;
  config_record_test::ReadSampleTable("/Xml/RC2/SendTask.pb", send);
  std::set<std::int32_t> skills;
  // Collected first so that each task's requirements can be looked up by skill id.
  for (const auto& s : send.m_SendSkill) skills.insert(s.m_sendSkill);
  // An empty list would let the loop below pass without checking a task, so the test stops here
  // instead.
  ASSERT_FALSE(send.m_SendList.empty());
  for (const auto& task : send.m_SendList) {
    for (int need : {task.m_requirementId1, task.m_requirementId2, task.m_requirementId3, task.m_requirementId4}) {
      // A 0 marks an unused requirement slot; any other value must be the id of a row in the skill
      // list.
      if (need != 0) {
        EXPECT_TRUE(skills.count(need)) << "task " << task.m_sendId;
      }
    }
  }
  std::set<std::int32_t> levels;
  for (const auto& f : send.m_SendForceList) levels.insert(f.m_playerLv);
  // Both ends count: levels 1 and 100 each need a row, and a gap is reported by its level.
  for (int lv = 1; lv <= 100; ++lv) {
    EXPECT_TRUE(levels.count(lv)) << "no power coefficient for level " << lv;
  }
  EXPECT_FALSE(send.m_TianZiUnlockList.empty());
  EXPECT_FALSE(send.m_TianZiCostList.empty());
  EXPECT_FALSE(send.m_QuarterlyPasslList.empty());
}

}  // namespace
