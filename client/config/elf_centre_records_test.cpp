// The elf centre table's records against a byte string worked out by hand
// (and cross-checked with stock protoc): one element in every list, those of
// this table's own records with fields picked to hit every kind and the
// sparse numbers, the guild and equipment ones empty.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "client/config/config_codec.h"
#include "client/config/config_record_test_support.h"
#include "generated/config/records.h"

namespace {

using namespace LocalDataProto;
using config_record_test::Bytes;
using config_record_test::Hex;

constexpr std::string_view kElfCentreTable =
    "0a08 0803 2a016d 620173"                        // 1 skin 3, resource "m", m_skillName "s" (12)
    "1202 2009"                                      // 2 m_aceTrainerRefreshPrice 9 (4)
    "1a09 0801 1032 1d0000003f"                      // 3 reset level 1, price 50, return 0.5
    "2200 2a00 3200 3a00 4200 4a00 5200"             // 4 to 10 guild records, empty
    "5a05 0802 10ac02"                               // 11 study level 2 needs 300
    "620a 0801 2d0000c03f 420175"                    // 12 research 1, effect 1.5, "u" (8)
    "6a04 0803 1814"                                 // 13 rarity 3 gives exp 20 (3)
    "7200 7a00"                                      // 14, 15 trainer equipment, empty
    "82010d 0a0141 1208 0801 120162 1a0165"          // 16 model "A", effect {1, "b", "e"}
    "8a0100 920100 9a0100 a20100";                   // 17 to 20 guild records, empty

QVElfCenterInfo SampleTable() {
  QVElfCenterInfo t;
  QVCharacterSkinData& skin = t.m_CharacterSkinList.emplace_back();
  skin.m_SkinId = 3;
  skin.m_SkinResource = "m";
  skin.m_skillName = "s";
  t.m_SkinConditionList.emplace_back().m_aceTrainerRefreshPrice = 9;
  t.m_Guildist.emplace_back();
  t.m_EstablishGuildist.emplace_back();
  t.m_GuildScienceList.emplace_back();
  t.m_FruitTreeList.emplace_back();
  t.m_QVGuildScienceSysDataList.emplace_back();
  t.m_QVGuildSUnlockDataList.emplace_back();
  t.m_QVGuildSConditionDataList.emplace_back();
  t.m_QVEquipmentSysData.emplace_back();
  t.m_EquipmentStrengDatalist.emplace_back();
  t.m_guildBuildingData.emplace_back();
  t.m_guildBuildingRewardData.emplace_back();
  t.m_guildPveDataList.emplace_back();
  t.m_guildPveRewardDataList.emplace_back();
  QVResetData& reset = t.m_ResetList.emplace_back();
  reset.m_VxResetOrder = 1;
  reset.m_VxResetPrice = 50;
  reset.m_VxResetReturn = 0.5f;
  QVZumiResarchData& level = t.m_QVZumiResarchData.emplace_back();
  level.m_researchGrade = 2;
  level.m_researchGradeExp = 300;
  QVPResarchScienceData& research = t.m_QVPResarchScienceData.emplace_back();
  research.m_researchId = 1;
  research.m_researchEffect = 1.5f;
  research.m_unlockResearchDes = "u";
  QVResearchSysData& yield = t.m_QVResearchSysDatalist.emplace_back();
  yield.m_zumiRarity = 3;
  yield.m_getZumiExp = 20;
  QVLocalAvatarBodyEffectInfo& body = t.m_avatarEffectInfoList.emplace_back();
  body.m_avatarName = "A";
  QVLocalAvatarBodyEffectInfo::EffectInfo& effect = body.m_infoList.emplace_back();
  effect.m_effectType = 1;
  effect.m_boneName = "b";
  effect.m_effectName = "e";
  return t;
}

TEST(ElfCentreRecords, TableEncodesToTheHandCheckedBytes) {
  EXPECT_EQ(Hex(Encode(SampleTable())), Hex(Bytes(kElfCentreTable)));
}

TEST(ElfCentreRecords, HandCheckedBytesDecodeToTheTable) {
  QVElfCenterInfo back;
  ASSERT_TRUE(Decode(Bytes(kElfCentreTable), back));
  EXPECT_EQ(back, SampleTable());
  EXPECT_FALSE(back.extensionObject);
}

}  // namespace
