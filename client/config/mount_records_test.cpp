// Byte tables of the mount and crystal-mine records of the personality
// table: every field set to a value of its own.

#include <gtest/gtest.h>

#include "client/config/config_record_test_support.h"
#include "generated/config/records.h"

namespace LocalDataProto {
namespace {

using config_record_test::Case;
using config_record_test::Numbered;

// Numbered stores consecutive integers starting at its first argument, so Numbered(6, ...) with
// four fields sets 6 to 9. Started at the field number, it makes value and field agree: 30 06, 38
// 07, 40 08, 48 09.
TEST(MountRecords, EveryFieldByNumberAndKind) {
  config_record_test::RunTable({
      Case<QVMountInfo>("mount", [](auto& r) {
        Numbered(1, r.m_mountId, r.m_mountTpye);
        r.m_mountIcon = "i";
        r.m_mountName = "n";
        r.m_mountResource = "r";
        Numbered(6, r.m_mountCondition, r.m_mountPrescription, r.m_unlockPrice, r.m_unlockDiamonds);
        r.m_moveArgs = 1.5f;
        r.m_meetArgs = 1.0f;
        r.m_modelCenter = 0.5f;
        r.m_modelRadius = 2.0f;
        r.m_modelHeight = 3.0f;
        r.m_petId = 15;
        // From field 16 on the key no longer fits in seven bits and takes two bytes: 16 * 8 + 5 is
        // 133, written 85 01. Field 15 is the last with a one-byte key, 78.
        r.m_mountNameHigh = 0.25f;
        Numbered(17, r.m_addType, r.m_upgradeConditions);
        r.m_mountNameFake = "f";
        r.m_mountResourceFake = "g";
      }, "08 01  10 02  1A 01 69  22 01 6E  2A 01 72  30 06  38 07  40 08  48 09"
         "55 00 00 C0 3F  5D 00 00 80 3F  65 00 00 00 3F  6D 00 00 00 40  75 00 00 40 40"
         "78 0F  85 01 00 00 80 3E  88 01 11  90 01 12  9A 01 01 66  A2 01 01 67"),
      Case<QVMountConditionInfo>("unlock", [](auto& r) {
        Numbered(1, r.m_unlockConditionId, r.m_petLevelRequire, r.m_petQualityRequire, r.m_petStarRequire,
                 r.m_itemId);
      }, "08 01  10 02  18 03  20 04  28 05"),
      Case<QVMountUpgradeConditionsInfo>("upgrade level", [](auto& r) {
        Numbered(1, r.m_mountId, r.m_upgradeOrder);
        r.m_correspondingOrder = "o";
        // Text field 3 breaks the run of integers, so numbering resumes at 4 and covers twelve
        // fields up to 15 (78 0F). The arguments must stay in field order, since position alone
        // decides each value.
        Numbered(4, r.m_itemID1, r.m_num1, r.m_itemId2, r.m_num2, r.m_level, r.m_color, r.m_stars, r.m_attribute,
                 r.m_value, r.m_corresponding, r.m_bonusTotal, r.m_series);
      }, "08 01  10 02  1A 01 6F  20 04  28 05  30 06  38 07  40 08  48 09  50 0A"
         "58 0B  60 0C  68 0D  70 0E  78 0F"),
      Case<QVLocalMineData>("mine", [](auto& r) {
        // The values are set one by one because text fields 2 and 4 stand between the integers.
        r.mineId = 1;
        r.mineName = "n";
        r.mineType = 3;
        r.mineRes = "r";
        r.openLv = 5;
      }, "08 01  12 01 6E  18 03  22 01 72  28 05"),
      Case<QVLocalMineItem>("mine item", [](auto& r) {
        r.mintItemId = 1;
        r.mineItemName = "n";
        r.mineItemDescribe = "d";
        r.itemRes = "r";
        Numbered(5, r.appearWeight, r.mintItemType, r.mineItemQuality);
        // 45 is field 8 as a float; as an integer field its key would be 40.
        r.gainFactor = 0.5f;
      }, "08 01  12 01 6E  1A 01 64  22 01 72  28 05  30 06  38 07  45 00 00 00 3F"),
      Case<QVLocalMineralData>("mineral", [](auto& r) {
        r.mineralId = 1;
        r.mineralRes = "r";
        r.mineralEnlarge = 1.5f;
        Numbered(4, r.appearMine, r.appearWeight, r.minealTime, r.mineItemResetLimit, r.mineResetTimeLimit,
                 r.snatchTimeLimit, r.defendSuccessEffect, r.defendSuccessEffectLimit, r.defendFailEffect,
                 r.defendFailEffectLimit, r.exploitReward, r.grabReward);
        // Fields 16 and 17 are text with two-byte keys: 82 01, then length 01 and the letter.
        r.mineRes = "m";
        r.mineEffect = "e";
      }, "08 01  12 01 72  1D 00 00 C0 3F  20 04  28 05  30 06  38 07  40 08  48 09  50 0A"
         "58 0B  60 0C  68 0D  70 0E  78 0F  82 01 01 6D  8A 01 01 65"),
  });
}

}  // namespace
}  // namespace LocalDataProto
