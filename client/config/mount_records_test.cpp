// Byte tables of the mount and crystal-mine records of the personality
// table: every field set to a value of its own.

#include <gtest/gtest.h>

#include "client/config/config_record_test_support.h"
#include "generated/config/records.h"

namespace LocalDataProto {
namespace {

using config_record_test::Case;

TEST(MountRecords, EveryFieldByNumberAndKind) {
  config_record_test::RunTable({
      Case<QVMountInfo>("mount", [](auto& r) {
        r.m_mountId = 1;
        r.m_mountTpye = 2;
        r.m_mountIcon = "i";
        r.m_mountName = "n";
        r.m_mountResource = "r";
        r.m_mountCondition = 6;
        r.m_mountPrescription = 7;
        r.m_unlockPrice = 8;
        r.m_unlockDiamonds = 9;
        r.m_moveArgs = 1.5f;
        r.m_meetArgs = 1.0f;
        r.m_modelCenter = 0.5f;
        r.m_modelRadius = 2.0f;
        r.m_modelHeight = 3.0f;
        r.m_petId = 15;
        r.m_mountNameHigh = 0.25f;
        r.m_addType = 17;
        r.m_upgradeConditions = 18;
        r.m_mountNameFake = "f";
        r.m_mountResourceFake = "g";
      }, "08 01  10 02  1A 01 69  22 01 6E  2A 01 72  30 06  38 07  40 08  48 09"
         "55 00 00 C0 3F  5D 00 00 80 3F  65 00 00 00 3F  6D 00 00 00 40  75 00 00 40 40"
         "78 0F  85 01 00 00 80 3E  88 01 11  90 01 12  9A 01 01 66  A2 01 01 67"),
      Case<QVMountConditionInfo>("unlock", [](auto& r) {
        r.m_unlockConditionId = 1;
        r.m_petLevelRequire = 2;
        r.m_petQualityRequire = 3;
        r.m_petStarRequire = 4;
        r.m_itemId = 5;
      }, "08 01  10 02  18 03  20 04  28 05"),
      Case<QVMountUpgradeConditionsInfo>("upgrade level", [](auto& r) {
        r.m_mountId = 1;
        r.m_upgradeOrder = 2;
        r.m_correspondingOrder = "o";
        r.m_itemID1 = 4;
        r.m_num1 = 5;
        r.m_itemId2 = 6;
        r.m_num2 = 7;
        r.m_level = 8;
        r.m_color = 9;
        r.m_stars = 10;
        r.m_attribute = 11;
        r.m_value = 12;
        r.m_corresponding = 13;
        r.m_bonusTotal = 14;
        r.m_series = 15;
      }, "08 01  10 02  1A 01 6F  20 04  28 05  30 06  38 07  40 08  48 09  50 0A"
         "58 0B  60 0C  68 0D  70 0E  78 0F"),
      Case<QVLocalMineData>("mine", [](auto& r) {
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
        r.appearWeight = 5;
        r.mintItemType = 6;
        r.mineItemQuality = 7;
        r.gainFactor = 0.5f;
      }, "08 01  12 01 6E  1A 01 64  22 01 72  28 05  30 06  38 07  45 00 00 00 3F"),
      Case<QVLocalMineralData>("mineral", [](auto& r) {
        r.mineralId = 1;
        r.mineralRes = "r";
        r.mineralEnlarge = 1.5f;
        r.appearMine = 4;
        r.appearWeight = 5;
        r.minealTime = 6;
        r.mineItemResetLimit = 7;
        r.mineResetTimeLimit = 8;
        r.snatchTimeLimit = 9;
        r.defendSuccessEffect = 10;
        r.defendSuccessEffectLimit = 11;
        r.defendFailEffect = 12;
        r.defendFailEffectLimit = 13;
        r.exploitReward = 14;
        r.grabReward = 15;
        r.mineRes = "m";
        r.mineEffect = "e";
      }, "08 01  12 01 72  1D 00 00 C0 3F  20 04  28 05  30 06  38 07  40 08  48 09  50 0A"
         "58 0B  60 0C  68 0D  70 0E  78 0F  82 01 01 6D  8A 01 01 65"),
  });
}

}  // namespace
}  // namespace LocalDataProto
