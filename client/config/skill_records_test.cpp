// The skill table's records: field numbers and kinds, exact bytes, and the
// lookups over small tables and over the packed sample table.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "client/config/config_field_keys_test_support.h"
#include "client/config/config_record_test_support.h"
#include "client/config/profile_lookup.h"
#include "client/config/qv_pb_file.h"
#include "client/config/skill_lookup.h"
#include "generated/config/records.h"
#include "platform/engine/log.h"

namespace LocalDataProto {
namespace {

using namespace ConfigLookup;
using config_record_test::Case;
using config_record_test::Reads;

// Short names of the nested records, for the field rows below.
using PassiveAbility = QVLocalPassiveSkillInfo::Ability;
using CombinePartner = QVLocalCombineSkillInfo::CharacterInfo;
using BuffSlot = QVLocalBuffContext::Buff;
using UpgradeCostItem = QVLocalSkillUpgradeCondInfo::CostItemInfo;
using UpgradeBuffValue = QVLocalSkillUpgradeValue::BuffValue;

// Pins each member below to its protobuf field number and kind. Stored tables carry numbers and
// not names, so two members with swapped numbers would still compile but read each other's data.
// The tag in front of a value is the number times 8 plus the wire type, which is 0 for Int and
// Bool, 5 for Float and 2 for String and Record. A member may be renamed together with its row,
// but its number has to stay.
TEST(SkillRecords, FieldNumbersAndKinds) {
  QV_CONFIG_FIELD(QVLocalSkillList, m_activeSkillList, 1, Record);
  QV_CONFIG_FIELD(QVLocalSkillList, m_passiveSkillList, 2, Record);
  QV_CONFIG_FIELD(QVLocalSkillList, m_combineSkillList, 3, Record);
  QV_CONFIG_FIELD(QVLocalSkillList, m_buffInfoList, 4, Record);
  QV_CONFIG_FIELD(QVLocalSkillList, m_buffListIdContextList, 5, Record);
  // A single optional record among lists. The kind is Record for both, so the row does not tell
  // them apart; FillSparkFlick shows it, with ensure() here and emplace_back() on the lists.
  QV_CONFIG_FIELD(QVLocalSkillList, m_superKillFuryGenInfo, 6, Record);
  QV_CONFIG_FIELD(QVLocalSkillList, m_combineSkillUpgradeList, 7, Record);
  QV_CONFIG_FIELD(QVLocalSkillList, m_skillUpgradeCondList, 8, Record);
  QV_CONFIG_FIELD(QVLocalSkillList, m_skillUpgradeValueList, 9, Record);
  QV_CONFIG_FIELD(QVLocalSkillList, m_zMoveInfoList, 10, Record);
  QV_CONFIG_FIELD(QVLocalActiveSkillInfo, m_id, 1, Int);
  QV_CONFIG_FIELD(QVLocalActiveSkillInfo, m_name, 2, String);
  QV_CONFIG_FIELD(QVLocalActiveSkillInfo, m_desc, 3, String);
  QV_CONFIG_FIELD(QVLocalActiveSkillInfo, m_iconId, 4, Int);
  QV_CONFIG_FIELD(QVLocalActiveSkillInfo, m_preCd, 5, Float);
  QV_CONFIG_FIELD(QVLocalActiveSkillInfo, m_cd, 6, Float);
  QV_CONFIG_FIELD(QVLocalActiveSkillInfo, m_hpFeedback, 7, Int);
  QV_CONFIG_FIELD(QVLocalActiveSkillInfo, m_priority, 8, Int);
  QV_CONFIG_FIELD(QVLocalActiveSkillInfo, m_targetType, 9, Int);
  QV_CONFIG_FIELD(QVLocalActiveSkillInfo, m_targetAmount, 10, Int);
  QV_CONFIG_FIELD(QVLocalActiveSkillInfo, m_skillEffType, 11, Int);
  QV_CONFIG_FIELD(QVLocalActiveSkillInfo, m_value, 12, Float);
  QV_CONFIG_FIELD(QVLocalActiveSkillInfo, m_hpPercent, 13, Float);
  QV_CONFIG_FIELD(QVLocalActiveSkillInfo, m_buffContext, 14, Record);
  QV_CONFIG_FIELD(QVLocalActiveSkillInfo, m_comboTimesArgs, 15, Int);
  // From number 16 on a tag takes two bytes, as 16 x 8 = 128 no longer fits the seven value bits
  // of one varint byte.
  QV_CONFIG_FIELD(QVLocalActiveSkillInfo, m_targetTypeFlag, 16, Int);
  QV_CONFIG_FIELD(QVLocalActiveSkillInfo, m_skillUpgradeId, 17, Int);
  QV_CONFIG_FIELD(QVLocalActiveSkillInfo, m_studyMachine, 18, Int);
  QV_CONFIG_FIELD(QVLocalActiveSkillInfo, m_classType, 19, Int);
  // A list has the kind of its elements, so m_modeList is Int although it holds several values.
  QV_CONFIG_FIELD(QVLocalActiveSkillInfo, m_modeList, 20, Int);
  QV_CONFIG_FIELD(QVLocalActiveSkillInfo, m_modeArgsList, 21, Float);
  QV_CONFIG_FIELD(QVLocalActiveSkillInfo, m_elementType, 22, Int);
  QV_CONFIG_FIELD(QVLocalActiveSkillInfo, m_power, 23, Float);
  QV_CONFIG_FIELD(QVLocalActiveSkillInfo, m_hitRate, 24, Float);
  QV_CONFIG_FIELD(QVLocalActiveSkillInfo, m_skillPriority, 25, Int);
  QV_CONFIG_FIELD(QVLocalActiveSkillInfo, m_ppVal, 26, Int);
  QV_CONFIG_FIELD(QVLocalActiveSkillInfo, m_recoveryCost, 27, Int);
  QV_CONFIG_FIELD(QVLocalActiveSkillInfo, m_scaleCoefficient, 28, Int);
  QV_CONFIG_FIELD(QVLocalActiveSkillInfo, m_preAnimName, 29, String);
  QV_CONFIG_FIELD(QVLocalActiveSkillInfo, m_animName, 30, String);
  QV_CONFIG_FIELD(QVLocalActiveSkillInfo, m_skillTargetType, 31, Int);
  QV_CONFIG_FIELD(QVLocalActiveSkillInfo, m_skillType, 32, Int);
  QV_CONFIG_FIELD(QVLocalActiveSkillInfo, m_recommandPets, 33, String);
  QV_CONFIG_FIELD(QVLocalActiveSkillInfo, m_nameFake, 34, String);
  QV_CONFIG_FIELD(QVLocalActiveSkillInfo, m_descFake, 35, String);
  QV_CONFIG_FIELD(QVLocalPassiveSkillInfo, m_id, 1, Int);
  QV_CONFIG_FIELD(QVLocalPassiveSkillInfo, m_skillType, 2, Int);
  QV_CONFIG_FIELD(QVLocalPassiveSkillInfo, m_name, 3, String);
  QV_CONFIG_FIELD(QVLocalPassiveSkillInfo, m_desc, 4, String);
  QV_CONFIG_FIELD(QVLocalPassiveSkillInfo, m_iconId, 5, Int);
  QV_CONFIG_FIELD(QVLocalPassiveSkillInfo, m_abilityList, 6, Record);
  QV_CONFIG_FIELD(QVLocalPassiveSkillInfo, m_targetTypeFlag, 7, Int);
  QV_CONFIG_FIELD(QVLocalPassiveSkillInfo, m_skillUpgradeId, 8, Int);
  QV_CONFIG_FIELD(PassiveAbility, m_type, 1, Int);
  QV_CONFIG_FIELD(PassiveAbility, m_value, 2, Float);
  QV_CONFIG_FIELD(QVLocalCombineSkillInfo, m_id, 1, Int);
  QV_CONFIG_FIELD(QVLocalCombineSkillInfo, m_name, 2, String);
  QV_CONFIG_FIELD(QVLocalCombineSkillInfo, m_desc, 3, String);
  QV_CONFIG_FIELD(QVLocalCombineSkillInfo, m_firstCharacterInfoList, 4, Record);
  QV_CONFIG_FIELD(QVLocalCombineSkillInfo, m_intimacyNeed, 5, Int);
  QV_CONFIG_FIELD(QVLocalCombineSkillInfo, m_trigRate, 6, Float);
  QV_CONFIG_FIELD(QVLocalCombineSkillInfo, m_improveLvNeed, 7, Int);
  QV_CONFIG_FIELD(QVLocalCombineSkillInfo, m_starLvNeed, 8, Int);
  QV_CONFIG_FIELD(QVLocalCombineSkillInfo, m_roleLvNeed, 9, Int);
  QV_CONFIG_FIELD(QVLocalCombineSkillInfo, m_skillId, 10, Int);
  QV_CONFIG_FIELD(QVLocalCombineSkillInfo, m_qteDamageList, 11, Float);
  QV_CONFIG_FIELD(QVLocalCombineSkillInfo, m_groupId, 12, Int);
  QV_CONFIG_FIELD(QVLocalCombineSkillInfo, m_trigRateInc, 13, Float);
  QV_CONFIG_FIELD(QVLocalCombineSkillInfo, m_combineValueNeed, 14, Float);
  QV_CONFIG_FIELD(QVLocalCombineSkillInfo, m_normalAtkAddFury, 15, Float);
  QV_CONFIG_FIELD(QVLocalCombineSkillInfo, m_superSkillAddFury, 16, Float);
  QV_CONFIG_FIELD(QVLocalCombineSkillInfo, m_killAddFury, 17, Float);
  QV_CONFIG_FIELD(QVLocalCombineSkillInfo, m_intimacyAddFury, 18, Float);
  QV_CONFIG_FIELD(QVLocalCombineSkillInfo, m_secondCharacterInfoList, 19, Record);
  QV_CONFIG_FIELD(QVLocalCombineSkillInfo, m_sameQualityDmgBonus, 20, Float);
  QV_CONFIG_FIELD(CombinePartner, m_id, 1, Int);
  QV_CONFIG_FIELD(CombinePartner, m_attrId, 2, Int);
  QV_CONFIG_FIELD(QVLocalCombineSkillUpgradeInfo, m_level, 1, Int);
  QV_CONFIG_FIELD(QVLocalCombineSkillUpgradeInfo, m_goldCost, 2, Int);
  QV_CONFIG_FIELD(QVLocalCombineSkillUpgradeInfo, m_itemId, 3, Int);
  QV_CONFIG_FIELD(QVLocalCombineSkillUpgradeInfo, m_itemCost, 4, Int);
  QV_CONFIG_FIELD(QVLocalCombineSkillUpgradeInfo, m_damageBonus, 5, Int);
  QV_CONFIG_FIELD(QVLocalCombineSkillUpgradeInfo, m_buffHitRateBonus, 6, Float);
  QV_CONFIG_FIELD(QVLocalCombineSkillUpgradeInfo, m_buffValueBonus, 7, Float);
  QV_CONFIG_FIELD(QVLocalBuffInfo, m_id, 1, Int);
  QV_CONFIG_FIELD(QVLocalBuffInfo, m_name, 2, String);
  QV_CONFIG_FIELD(QVLocalBuffInfo, m_desc, 3, String);
  QV_CONFIG_FIELD(QVLocalBuffInfo, m_iconId, 4, Int);
  QV_CONFIG_FIELD(QVLocalBuffInfo, m_time, 5, Int);
  QV_CONFIG_FIELD(QVLocalBuffInfo, m_buffType, 6, Int);
  QV_CONFIG_FIELD(QVLocalBuffInfo, m_propertyType, 7, Int);
  QV_CONFIG_FIELD(QVLocalBuffInfo, m_propertyValue, 8, Float);
  QV_CONFIG_FIELD(QVLocalBuffInfo, m_specialArgs, 9, Int);
  // Bool and Int share wire type 0, so the bytes of a true value would look the same under either
  // kind.
  QV_CONFIG_FIELD(QVLocalBuffInfo, m_isAutoClearAfterBattle, 10, Bool);
  QV_CONFIG_FIELD(QVLocalBuffInfo, m_buffEffectType, 11, Int);
  QV_CONFIG_FIELD(QVLocalBuffInfo, m_maxTime, 12, Int);
  QV_CONFIG_FIELD(QVLocalBuffInfo, m_shortDes, 13, String);
  QV_CONFIG_FIELD(QVLocalBuffInfo, m_zSkillBuffRate, 14, Float);
  QV_CONFIG_FIELD(QVLocalBuffContext, m_contextId, 1, Int);
  QV_CONFIG_FIELD(QVLocalBuffContext, m_buffList, 2, Record);
  QV_CONFIG_FIELD(BuffSlot, m_info, 1, Record);
  QV_CONFIG_FIELD(BuffSlot, m_trigRate, 2, Float);
  QV_CONFIG_FIELD(BuffSlot, m_trigType, 3, Int);
  QV_CONFIG_FIELD(QVLocalSkillUpgradeCondInfo, m_lv, 1, Int);
  QV_CONFIG_FIELD(QVLocalSkillUpgradeCondInfo, m_costItemList, 2, Record);
  QV_CONFIG_FIELD(UpgradeCostItem, m_itemId, 1, Int);
  QV_CONFIG_FIELD(UpgradeCostItem, m_itemCount, 2, Int);
  QV_CONFIG_FIELD(QVLocalSkillUpgradeValue, m_id, 1, Int);
  QV_CONFIG_FIELD(QVLocalSkillUpgradeValue, m_extraValue, 2, Int);
  QV_CONFIG_FIELD(QVLocalSkillUpgradeValue, m_buffValueList, 3, Record);
  QV_CONFIG_FIELD(UpgradeBuffValue, m_rate, 1, Float);
  QV_CONFIG_FIELD(UpgradeBuffValue, m_value, 2, Float);
  QV_CONFIG_FIELD(QVLocalZMoveInfo, m_skillId, 1, Int);
  QV_CONFIG_FIELD(QVLocalZMoveInfo, m_skillName, 2, String);
  QV_CONFIG_FIELD(QVLocalZMoveInfo, m_skillGrade, 3, Int);
  QV_CONFIG_FIELD(QVLocalZMoveInfo, m_power, 4, Int);
  QV_CONFIG_FIELD(QVLocalZMoveInfo, m_pp, 5, Int);
  QV_CONFIG_FIELD(QVLocalZMoveInfo, m_hitRate, 6, Float);
  QV_CONFIG_FIELD(QVLocalZMoveInfo, m_buff, 7, Int);
  QV_CONFIG_FIELD(QVLocalZMoveInfo, m_specialDesc, 8, String);
  QV_CONFIG_FIELD(QVLocalZMoveInfo, m_interfaceDesc, 9, String);
  QV_CONFIG_FIELD(QVLocalZMoveInfo, m_skillDesc, 10, String);
  QV_CONFIG_FIELD(QVLocalZMoveInfo, m_costMetList, 11, Record);
  QV_CONFIG_FIELD(QVLocalZMoveInfo, m_isNode, 12, Bool);
  // The entries have an m_costId, as CostMet below does. FillSparkFlick writes one of them as 6A
  // 02 08 01, where 6A is 13 x 8 + 2.
  QV_CONFIG_FIELD(QVLocalZMoveInfo, m_buffMetList, 13, Record);
  QV_CONFIG_FIELD(CostMet, m_costId, 1, Int);
  QV_CONFIG_FIELD(CostMet, m_costNum, 2, Int);
  QV_CONFIG_FIELD(QVLocalFuryGenInfo, m_normalAtkAdd, 1, Float);
  QV_CONFIG_FIELD(QVLocalFuryGenInfo, m_normalSkillAdd, 2, Float);
  QV_CONFIG_FIELD(QVLocalFuryGenInfo, m_combineSkillAdd, 3, Float);
  QV_CONFIG_FIELD(QVLocalFuryGenInfo, m_beHitedAdd, 4, Float);
  QV_CONFIG_FIELD(QVLocalFuryGenInfo, m_killAdd, 5, Float);
}

// Builds the table whose bytes ByteTable spells out, so a value changed here needs its bytes, and
// possibly the lengths around them, changed there. Members left alone, such as m_preCd and
// m_skillGrade, have no bytes in that output, because a plain number at its default is not
// written.
void FillSparkFlick(QVLocalSkillList& t) {
  QVLocalActiveSkillInfo& s = t.m_activeSkillList.emplace_back();
  s.m_id = 400100016;
  s.m_name = "Spark Flick";
  // ensure() makes the optional context present and hands it back, so the slot has a list to go
  // into.
  QVLocalBuffContext::Buff& slot = s.m_buffContext.ensure().m_buffList.emplace_back();
  slot.m_info.ensure().m_id = 700101;
  // Plain access is enough here because the line above has made the buff present.
  slot.m_info->m_buffType = 3001;
  slot.m_trigRate = 0.1f;
  slot.m_trigType = 3;
  s.m_classType = 2;
  // A negative int is sign-extended to 64 bits before it is encoded, so -1 takes ten bytes, nine
  // FF and a final 01, while 1 takes a single byte.
  s.m_modeList = {1, -1};
  s.m_modeArgsList = {2.0f};
  s.m_elementType = 9;
  s.m_power = 40.0f;
  s.m_hitRate = 1.0f;
  s.m_skillType = 1;
  s.m_descFake = "x";
  // Present, but with no member set. It is still written, as tag 32 and length 0, which keeps an
  // empty record distinct from an absent one.
  t.m_superKillFuryGenInfo.ensure();
  QVLocalZMoveInfo& z = t.m_zMoveInfoList.emplace_back();
  z.m_skillId = 5;
  // The 0 in the middle must survive. A plain member at 0 is left out, but a list element at 0 is
  // written as 38 00; without it the list would come back as 5, 7.
  z.m_buff = {5, 0, 7};
  z.m_isNode = true;
  z.m_buffMetList.emplace_back().m_costId = 1;
}

// Case rows give a fill function and the exact bytes expected from it. Nested lengths are counted
// from the inside out: the buff's 4 + 3 bytes give 07, the slot's 9 + 5 + 2 give hex 10, and the
// context's 2 + 16 give hex 12. One more byte in the buff therefore raises four lengths: the
// buff's, the slot's, the context's and the skill's.
TEST(SkillRecords, ByteTable) {
  config_record_test::RunTable({
      Case<QVLocalSkillList>("active skill, fury, Z-move grade", FillSparkFlick,
                             "0A 55"                                              // active skill, 85 bytes
                             " 08 B0 95 E4 BE 01"                                 // 1 id 400100016
                             " 12 0B 53 70 61 72 6B 20 46 6C 69 63 6B"            // 2 "Spark Flick"
                             " 72 12 12 10"                                       // 14 context, 2 one slot
                             "  0A 07 08 C5 DD 2A 30 B9 17"                       //   1 buff: id 700101, kind 3001
                             "  15 CD CC CC 3D 18 03"                             //   2 chance 0.1, 3 timing 3
                             " 98 01 02"                                          // 19 class 2
                             " A0 01 01 A0 01 FF FF FF FF FF FF FF FF FF 01"      // 20 modes 1, -1
                             " AD 01 00 00 00 40"                                 // 21 argument 2.0
                             " B0 01 09"                                          // 22 element 9
                             " BD 01 00 00 20 42 C5 01 00 00 80 3F"               // 23 power 40, 24 accuracy 1
                             " 80 02 01"                                          // 32 Z-skill
                             " 9A 02 01 78"                                       // 35 "x"
                             "32 00"                                              // 6 fury record, present and empty
                             "52 0E 08 05 38 05 38 00 38 07 60 01 6A 02 08 01"),  // 10 grade
      Reads<QVLocalSkillList>(
          "packed mode and buff lists read the same", "0A 05 A2 01 02 01 01  52 05 3A 03 05 00 07",
          [](QVLocalSkillList& t) {
            // The packed input has one tag, A2 01, and one length for both values, where the bytes
            // after this function have the tag A0 01 before each value. That is why the skill's
            // length is 5 in the first string and 6 in the second.
            t.m_activeSkillList.emplace_back().m_modeList = {1, 1};
            t.m_zMoveInfoList.emplace_back().m_buff = {5, 0, 7};
          },
          "0A 06 A0 01 01 A0 01 01  52 06 38 05 38 00 38 07"),
      Case<QVLocalBuffContext>(
          "a slot without a buff writes only its chance and timing",
          [](QVLocalBuffContext& c) {
            // m_info is never touched, so no field 1 appears and the slot is 5 + 2 = 7 bytes. The
            // check after the bytes expects such a slot to count as empty even though its chance
            // and timing are set.
            c.m_buffList.emplace_back().m_trigRate = 0.5f;
            c.m_buffList.back().m_trigType = 2;
          },
          "12 07 15 00 00 00 3F 18 02", [](const QVLocalBuffContext& c) { EXPECT_TRUE(IsEmptySlot(c.m_buffList[0])); }),
  });
}

// A small table with the cases the lookups must get right.
QVLocalSkillList SmallTable() {
  QVLocalSkillList t;
  // Appends one skill row and returns its address. A later call may move the rows when the list
  // grows, so only the last row's address is kept, and no skill is added after it.
  auto skill = [&t](std::int32_t id, std::int32_t machine, const char* name) {
    QVLocalActiveSkillInfo& s = t.m_activeSkillList.emplace_back();
    s.m_id = id;
    s.m_studyMachine = machine;
    s.m_name = name;
    return &s;
  };
  skill(1, 0, "first");
  skill(2, 501, "taught");
  skill(1, 502, "second");  // duplicate id: the first one wins
  QVLocalActiveSkillInfo* withSlots = skill(3, 0, "slots");
  // Of the four slots only those with ids 71 and 72 may come back from SkillBuffSlots. The third
  // gets effect type 2 and the fourth keeps the default, which gives IsProjectileBuff one case of
  // each answer.
  auto& slots = withSlots->m_buffContext.ensure().m_buffList;
  slots.emplace_back();                            // no buff: empty
  slots.emplace_back().m_info.ensure().m_id = 0;   // id 0: empty
  slots.emplace_back().m_info.ensure().m_id = 71;  // kept
  slots.back().m_info->m_buffEffectType = 2;
  slots.emplace_back().m_info.ensure().m_id = 72;  // kept
  // Id 71 appears twice. The size is taken after the append, so the names run from buff1 to buff3
  // and tell which of the two rows a lookup returned.
  for (int id : {71, 72, 71}) {
    QVLocalBuffInfo& b = t.m_buffInfoList.emplace_back();
    b.m_id = id;
    b.m_name = "buff" + std::to_string(t.m_buffInfoList.size());
  }
  // Character 1001 is in the first list of group 9 and in the second list of group 10, while 1007
  // is in a second list only. A lookup by character therefore has to look in both lists, and for
  // 1001 it has to return the earlier row.
  QVLocalCombineSkillInfo& c1 = t.m_combineSkillList.emplace_back();
  c1.m_groupId = 9;
  c1.m_firstCharacterInfoList.emplace_back().m_id = 1001;
  c1.m_secondCharacterInfoList.emplace_back().m_id = 1004;
  QVLocalCombineSkillInfo& c2 = t.m_combineSkillList.emplace_back();
  c2.m_groupId = 10;
  c2.m_secondCharacterInfoList.emplace_back().m_id = 1001;
  c2.m_secondCharacterInfoList.emplace_back().m_id = 1007;
  // The three rows share skill id 80, so a single grade is found only by id and grade together.
  // The power of 100, 200 or 300 shows which row was picked.
  for (int grade : {1, 2, 3}) {
    QVLocalZMoveInfo& z = t.m_zMoveInfoList.emplace_back();
    z.m_skillId = 80;
    z.m_skillGrade = grade;
    z.m_power = 100 * grade;
  }
  // A row of another skill, which ZMoveGrades must leave out when asked for 80.
  t.m_zMoveInfoList.emplace_back().m_skillId = 81;
  for (int lv : {7, 8}) t.m_skillUpgradeCondList.emplace_back().m_lv = lv;  // own levels not consulted
  // The stored levels 5 and 6 sit at positions 1 and 2, so a lookup that compared m_level would
  // find nothing for level 1.
  for (int lv : {5, 6}) t.m_combineSkillUpgradeList.emplace_back().m_level = lv;
  t.m_skillUpgradeValueList.emplace_back().m_id = 800001;
  return t;
}

// The lookups return pointers into the table, so t has to outlive every result, and addresses can
// be compared to prove which row was found. Apart from the first one, results that must exist are
// dereferenced without a null check; SmallTable has to keep those rows.
TEST(SkillLookups, FirstMatchByKey) {
  const QVLocalSkillList t = SmallTable();
  ASSERT_NE(FindActiveSkill(t, 1), nullptr);
  EXPECT_EQ(FindActiveSkill(t, 1)->m_name, "first");
  EXPECT_EQ(FindActiveSkill(t, 4), nullptr);
  // The second row with id 1 is out of reach by id, but its machine number 502 is unique, so this
  // key finds it.
  EXPECT_EQ(FindActiveSkillByStudyMachine(t, 502)->m_name, "second");
  EXPECT_EQ(FindActiveSkillByStudyMachine(t, 0)->m_name, "first");  // the first row no machine teaches
  EXPECT_EQ(FindActiveSkillByStudyMachine(t, 503), nullptr);
  EXPECT_EQ(FindBuff(t, 71)->m_name, "buff1");
  EXPECT_EQ(FindBuff(t, 73), nullptr);
  EXPECT_EQ(FindSkillUpgradeValue(t, 800001), &t.m_skillUpgradeValueList[0]);
  EXPECT_EQ(FindCombineSkillByGroup(t, 10), &t.m_combineSkillList[1]);
  EXPECT_EQ(FindCombineSkillByCharacter(t, 1001), &t.m_combineSkillList[0]);
  EXPECT_EQ(FindCombineSkillByCharacter(t, 1007), &t.m_combineSkillList[1]);
  EXPECT_EQ(FindCombineSkillByCharacter(t, 1005), nullptr);
  EXPECT_EQ(FindZMove(t, 80, 2)->m_power, 200);
  EXPECT_EQ(FindZMove(t, 80, 4), nullptr);
  EXPECT_EQ(ZMoveGrades(t, 80).size(), 3u);
  EXPECT_TRUE(ZMoveGrades(t, 82).empty());
}

TEST(SkillLookups, LevelTablesGoByPosition) {
  const QVLocalSkillList t = SmallTable();
  // The capture has to start before the first lookup. The check that nothing was logged likewise
  // has to stand before the call with level 3, because that call logs the error.
  engine::LogCapture log;
  EXPECT_EQ(SkillUpgradeCond(t, 0), &t.m_skillUpgradeCondList[0]);  // below 1 counts as 1
  EXPECT_EQ(SkillUpgradeCond(t, 1), &t.m_skillUpgradeCondList[0]);
  EXPECT_EQ(SkillUpgradeCond(t, 2), &t.m_skillUpgradeCondList[1]);
  EXPECT_FALSE(log.Contains("out of range"));
  EXPECT_EQ(SkillUpgradeCond(t, 3), nullptr);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "GetSkillUpgradeCondInfo: skill level out of range, skillLv=3"));
  // Level 0 is not raised to 1 in this table, unlike in the one above; it finds nothing. Only
  // levels 1 and 2 have a row.
  EXPECT_EQ(CombineSkillUpgrade(t, 0), nullptr);
  EXPECT_EQ(CombineSkillUpgrade(t, 1)->m_level, 5);
  EXPECT_EQ(CombineSkillUpgrade(t, 2)->m_level, 6);
  EXPECT_EQ(CombineSkillUpgrade(t, 3), nullptr);
}

TEST(SkillLookups, EmptySlotsAreSkipped) {
  const QVLocalSkillList t = SmallTable();
  // The result holds pointers to the kept slots in their stored order. Its size is asserted
  // because both elements are indexed below.
  const auto slots = SkillBuffSlots(*FindActiveSkill(t, 3));
  ASSERT_EQ(slots.size(), 2u);
  EXPECT_EQ(slots[0]->m_info->m_id, 71);
  EXPECT_TRUE(IsProjectileBuff(*slots[0]->m_info));
  EXPECT_FALSE(IsProjectileBuff(*slots[1]->m_info));
  EXPECT_TRUE(SkillBuffSlots(*FindActiveSkill(t, 2)).empty());  // no context at all
}

// Reads a whole sample file and decodes it into `table`. A file that cannot be opened leaves the
// text empty, and that returns false before ReadPbFile is called, so a missing sample fails the
// caller's assert instead of passing as an empty table. `name` is appended to the directory as it
// stands and so has to begin with a slash. Binary mode keeps line-end translation away from the
// bytes.
template <class T>
bool LoadSample(const std::string& name, T& table) {
  std::ifstream in(std::string(QV_SAMPLE_DATA_DIR) + name, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  std::string bytes = text.str();
  return !bytes.empty() && ReadPbFile(bytes, table, name);
}

// The sample skill table and the common profile: enough moves of every
// class for a battle, each buff resolvable, each move with a presentation
// that has room for its buffs where the battle applies them.
TEST(SkillSample, CoversABattle) {
  QVLocalSkillList t;
  ASSERT_TRUE(LoadSample("/Xml/RC2/skill.pb", t));
  ASSERT_NE(FindActiveSkill(t, 400100069), nullptr);
  QVCharacterProfile common;
  ASSERT_TRUE(LoadSample("/Xml/Characters/ProfilesPb/VX_Monster_Common.pb", common));

  EXPECT_GE(t.m_activeSkillList.size(), 20u);
  std::set<int> classes, elements;
  // Each skill is checked against both files: the skill table for its id and buffs, the common
  // profile for its presentation. The trace puts the skill's name into a failure message, which
  // would otherwise not tell the row.
  for (const QVLocalActiveSkillInfo& s : t.m_activeSkillList) {
    SCOPED_TRACE(s.m_name);
    classes.insert(s.m_classType);
    elements.insert(s.m_elementType);
    // FindActiveSkill returns the first match, so a later row with the same id gets the earlier
    // row's address and fails here.
    EXPECT_EQ(FindActiveSkill(t, s.m_id), &s) << "duplicate id";
    // SkillBuffSlots has already dropped the slots without a buff, so m_info can be dereferenced.
    for (const auto* slot : SkillBuffSlots(s)) EXPECT_NE(FindBuff(t, slot->m_info->m_id), nullptr);
    const QVCharacterProfSkillInfo* shown = FindProfileSkill(common, s.m_id);
    // An assert, since `shown` is dereferenced below. A move without a presentation thus ends the
    // whole test and not just its own round of the loop.
    ASSERT_NE(shown, nullptr);
    std::size_t own = 0, carried = 0;
    // The conditional yields one of the two counters itself, so the increment lands in `carried`
    // for a projectile buff and in `own` for another. The slots 71 and 72 of SmallTable would
    // count one each.
    for (const auto* slot : SkillBuffSlots(s)) (IsProjectileBuff(*slot->m_info) ? carried : own)++;
    // Status and debuff moves fire no projectile in battle: the status
    // routine applies the move's own entries, so those carry every buff.
    const bool statusRoutine = shown->m_eEffectType == 7 || shown->m_eEffectType == 8;
    if (statusRoutine) {
      EXPECT_GE(shown->m_buffInfoList.size(), own + carried);
    } else {
      // Here the buffs split: the move needs entries for its own, and each projectile needs
      // entries for all the carried ones. With one own and two carried buffs that means at least
      // one entry on the move and two on every bullet.
      EXPECT_GE(shown->m_buffInfoList.size(), own);
      for (const QVCharacterProfBulletInfo& b : shown->m_bulletList) EXPECT_GE(b.m_buffInfoList.size(), carried);
      // The loop above checks nothing when the bullet list is empty, so carried buffs need this
      // separate check that a bullet exists.
      if (carried > 0) {
        EXPECT_FALSE(shown->m_bulletList.empty());
      }
    }
  }
  // Set equality works both ways: a class that no move has fails the test, and so does a class
  // value other than 1, 2 or 3.
  EXPECT_EQ(classes, (std::set<int>{1, 2, 3}));
  EXPECT_GE(elements.size(), 4u);
  // These two ids are looked up in the profile alone; the skill table need not have them.
  for (int special : {400100174, 400100175}) EXPECT_NE(FindProfileSkill(common, special), nullptr);

  // The Z-skill's grades, with the buff choice of its node grade.
  const QVLocalActiveSkillInfo* z = FindActiveSkill(t, 400110641);
  ASSERT_NE(z, nullptr);
  EXPECT_EQ(z->m_skillType, 1);
  const auto grades = ZMoveGrades(t, z->m_id);
  // The size has to hold before grades[1] is read. The loop then wants grades 1, 2 and 3 at
  // indexes 0, 1 and 2, so the order of the rows counts too.
  ASSERT_EQ(grades.size(), 3u);
  for (std::size_t k = 0; k < grades.size(); ++k) EXPECT_EQ(grades[k]->m_skillGrade, static_cast<int>(k + 1));
  ASSERT_TRUE(grades[1]->m_isNode);
  for (int id : grades[1]->m_buff) {
    ASSERT_NE(FindBuff(t, id), nullptr);
    EXPECT_FALSE(FindBuff(t, id)->m_shortDes.empty());
  }
  // Every skill level has its material and gold entries.
  ASSERT_NE(SkillUpgradeCond(t, 1), nullptr);
  for (const QVLocalSkillUpgradeCondInfo& c : t.m_skillUpgradeCondList) EXPECT_EQ(c.m_costItemList.size(), 2u);
  ASSERT_NE(FindCombineSkillByGroup(t, 9001), nullptr);
  // The combine row names its skill by id only, so the id must resolve in the active skill list as
  // well.
  EXPECT_NE(FindActiveSkill(t, FindCombineSkillByGroup(t, 9001)->m_skillId), nullptr);
}

}  // namespace
}  // namespace LocalDataProto
