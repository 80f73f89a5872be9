// The character profile records: field numbers and kinds, exact bytes, the
// skill and per-model position lookups, and the packed common profile.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "client/config/config_field_keys_test_support.h"
#include "client/config/config_record_test_support.h"
#include "client/config/profile_lookup.h"
#include "client/config/qv_pb_file.h"
#include "generated/config/records.h"

namespace LocalDataProto {
namespace {

using namespace ConfigLookup;
using config_record_test::Case;

TEST(ProfileRecords, FieldNumbersAndKinds) {
  QV_CONFIG_FIELD(QVCharacterProfile, m_scriptName, 1, String);
  QV_CONFIG_FIELD(QVCharacterProfile, m_id, 2, Int);
  QV_CONFIG_FIELD(QVCharacterProfile, m_hitRate, 3, Float);
  QV_CONFIG_FIELD(QVCharacterProfile, m_normalAttackAT, 4, Float);
  QV_CONFIG_FIELD(QVCharacterProfile, m_normalSkillPreAT, 5, Float);
  QV_CONFIG_FIELD(QVCharacterProfile, m_normalSkillAT, 6, Float);
  QV_CONFIG_FIELD(QVCharacterProfile, m_superSkillPreAT, 7, Float);
  QV_CONFIG_FIELD(QVCharacterProfile, m_superSkillAT, 8, Float);
  QV_CONFIG_FIELD(QVCharacterProfile, m_combinationSkillPreAT, 9, Float);
  QV_CONFIG_FIELD(QVCharacterProfile, m_combinationSkillAT, 10, Float);
  QV_CONFIG_FIELD(QVCharacterProfile, m_height, 11, String);
  QV_CONFIG_FIELD(QVCharacterProfile, m_element1, 12, String);
  QV_CONFIG_FIELD(QVCharacterProfile, m_element2, 13, String);
  QV_CONFIG_FIELD(QVCharacterProfile, m_skillInfoList, 14, Record);
  QV_CONFIG_FIELD(QVCharacterProfile, m_effectInfoList, 15, Record);
  QV_CONFIG_FIELD(QVCharacterProfile, m_name, 16, String);
  QV_CONFIG_FIELD(QVCharacterProfile, emojiList, 17, Record);
  QV_CONFIG_FIELD(QVCharacterProfSkillInfo, m_id, 1, Int);
  QV_CONFIG_FIELD(QVCharacterProfSkillInfo, m_name, 2, String);
  QV_CONFIG_FIELD(QVCharacterProfSkillInfo, m_eSkillType, 3, Int);
  QV_CONFIG_FIELD(QVCharacterProfSkillInfo, m_eEffectType, 4, Int);
  QV_CONFIG_FIELD(QVCharacterProfSkillInfo, m_eAttackType, 5, Int);
  QV_CONFIG_FIELD(QVCharacterProfSkillInfo, m_cd, 6, Float);
  QV_CONFIG_FIELD(QVCharacterProfSkillInfo, m_damagePercent, 7, Float);
  QV_CONFIG_FIELD(QVCharacterProfSkillInfo, m_healing, 8, Record);
  QV_CONFIG_FIELD(QVCharacterProfSkillInfo, m_furyPercent, 9, Float);
  QV_CONFIG_FIELD(QVCharacterProfSkillInfo, m_targetOffset, 10, Float);
  QV_CONFIG_FIELD(QVCharacterProfSkillInfo, m_prefabName, 11, String);
  QV_CONFIG_FIELD(QVCharacterProfSkillInfo, m_csCharacterIndex, 12, Int);
  QV_CONFIG_FIELD(QVCharacterProfSkillInfo, m_trigRate, 13, Float);
  QV_CONFIG_FIELD(QVCharacterProfSkillInfo, m_maxBuffTarget, 14, Int);
  QV_CONFIG_FIELD(QVCharacterProfSkillInfo, m_attackPriority, 15, Int);
  QV_CONFIG_FIELD(QVCharacterProfSkillInfo, m_bulletList, 16, Record);
  QV_CONFIG_FIELD(QVCharacterProfSkillInfo, m_buffInfoList, 17, Record);
  QV_CONFIG_FIELD(QVCharacterProfSkillInfo, m_isPhysicalAtk, 18, Bool);
  QV_CONFIG_FIELD(QVCharacterProfSkillInfo, m_useLifeToBuff, 19, Float);
  QV_CONFIG_FIELD(QVCharacterProfSkillInfo, m_preActionSoundInfo, 20, Record);
  QV_CONFIG_FIELD(QVCharacterProfSkillInfo, m_inActionSoundInfo, 21, Record);
  QV_CONFIG_FIELD(QVCharacterProfSkillInfo, m_cskillIllustrationInfo, 22, Record);
  QV_CONFIG_FIELD(QVCharacterProfSkillInfo, m_qteAnim, 23, String);
  QV_CONFIG_FIELD(QVCharacterProfSkillInfo, m_extraDamage, 24, Int);
  QV_CONFIG_FIELD(QVCharacterProfSkillInfo, m_maxPPVal, 25, Int);
  QV_CONFIG_FIELD(QVCharacterProfSkillInfo, m_effectInfoList, 26, Record);
  QV_CONFIG_FIELD(QVCharacterProfSkillInfo, m_animName, 27, String);
  QV_CONFIG_FIELD(QVCharacterProfSkillInfo, m_elementType, 28, Int);
  QV_CONFIG_FIELD(QVCharacterProfSkillInfo, m_classType, 29, Int);
  QV_CONFIG_FIELD(QVCharacterProfSkillInfo, m_skillPriority, 30, Int);
  QV_CONFIG_FIELD(QVCharacterProfSkillInfo, m_hitRate, 31, Float);
  QV_CONFIG_FIELD(QVCharacterProfSkillInfo, m_skillPower, 32, Float);
  QV_CONFIG_FIELD(QVCharacterProfSkillInfo, m_modeList, 33, Int);
  QV_CONFIG_FIELD(QVCharacterProfSkillInfo, m_modeArgsList, 34, Float);
  QV_CONFIG_FIELD(QVCharacterProfSkillInfo, m_preAnimName, 35, String);
  QV_CONFIG_FIELD(QVCharacterProfSkillInfo, m_scaleCoefficient, 36, Int);
  QV_CONFIG_FIELD(QVCharacterProfSkillInfo, m_skillType, 37, Int);
  QV_CONFIG_FIELD(QVCharacterProfSkillInfo, m_blackTime, 38, Float);
  QV_CONFIG_FIELD(QVCharacterProfSkillInfo, m_blackDelay, 39, Float);
  QV_CONFIG_FIELD(QVCharacterProfBulletInfo, m_id, 1, Int);
  QV_CONFIG_FIELD(QVCharacterProfBulletInfo, m_speed, 2, Float);
  QV_CONFIG_FIELD(QVCharacterProfBulletInfo, m_damage, 3, Float);
  QV_CONFIG_FIELD(QVCharacterProfBulletInfo, m_hitRate, 4, Float);
  QV_CONFIG_FIELD(QVCharacterProfBulletInfo, m_buffHitRate, 5, Float);
  QV_CONFIG_FIELD(QVCharacterProfBulletInfo, m_offsetPos, 6, String);
  QV_CONFIG_FIELD(QVCharacterProfBulletInfo, m_isPhysical, 7, Bool);
  QV_CONFIG_FIELD(QVCharacterProfBulletInfo, m_hitEffPath, 8, String);
  QV_CONFIG_FIELD(QVCharacterProfBulletInfo, m_hitEffNeedFlip, 9, Bool);
  QV_CONFIG_FIELD(QVCharacterProfBulletInfo, m_hitEffOffset, 10, String);
  QV_CONFIG_FIELD(QVCharacterProfBulletInfo, m_colliderSize, 11, String);
  QV_CONFIG_FIELD(QVCharacterProfBulletInfo, m_delay, 12, Float);
  QV_CONFIG_FIELD(QVCharacterProfBulletInfo, m_generateTime, 13, Float);
  QV_CONFIG_FIELD(QVCharacterProfBulletInfo, m_isEffectOnly, 14, Bool);
  QV_CONFIG_FIELD(QVCharacterProfBulletInfo, m_isParabolaMove, 15, Bool);
  QV_CONFIG_FIELD(QVCharacterProfBulletInfo, m_isHitFoot, 16, Bool);
  QV_CONFIG_FIELD(QVCharacterProfBulletInfo, m_hitEffDelayDestroy, 17, Float);
  QV_CONFIG_FIELD(QVCharacterProfBulletInfo, m_elementType, 18, Int);
  QV_CONFIG_FIELD(QVCharacterProfBulletInfo, m_buffInfoList, 19, Record);
  QV_CONFIG_FIELD(QVCharacterProfBulletInfo, m_prefabPath, 20, String);
  QV_CONFIG_FIELD(QVCharacterProfBulletInfo, m_prefabFlipType, 21, Int);
  QV_CONFIG_FIELD(QVCharacterProfBulletInfo, m_prefabOffsetX, 22, Float);
  QV_CONFIG_FIELD(QVCharacterProfBulletInfo, m_prefabDelayDestroy, 23, Float);
  QV_CONFIG_FIELD(QVCharacterProfBulletInfo, m_isGenAtTarget, 24, Bool);
  QV_CONFIG_FIELD(QVCharacterProfBulletInfo, m_hitDelay, 25, Float);
  QV_CONFIG_FIELD(QVCharacterProfBulletInfo, m_isLookAtTarget, 26, Bool);
  QV_CONFIG_FIELD(QVCharacterProfBulletInfo, m_criticalRate, 27, Float);
  QV_CONFIG_FIELD(QVCharacterProfBulletInfo, m_ingoreDodgeChance, 28, Bool);
  QV_CONFIG_FIELD(QVCharacterProfBulletInfo, m_hitSoundInfo, 29, Record);
  QV_CONFIG_FIELD(QVCharacterProfBulletInfo, m_isShake, 30, Bool);
  QV_CONFIG_FIELD(QVCharacterProfBulletInfo, m_shakeDelay, 31, Float);
  QV_CONFIG_FIELD(QVCharacterProfBulletInfo, m_shakeTime, 32, Float);
  QV_CONFIG_FIELD(QVCharacterProfBulletInfo, m_shakePos, 33, String);
  QV_CONFIG_FIELD(QVCharacterProfBulletInfo, m_skillPower, 34, Float);
  QV_CONFIG_FIELD(QVCharacterProfBulletInfo, m_isMeeleeAtk, 35, Bool);
  QV_CONFIG_FIELD(QVCharacterProfBulletInfo, m_skillId, 36, Int);
  QV_CONFIG_FIELD(QVCharacterProfBulletInfo, m_offsetPosList, 37, Record);
  QV_CONFIG_FIELD(QVCharacterProfBuffInfo, m_id, 1, Int);
  QV_CONFIG_FIELD(QVCharacterProfBuffInfo, m_buffType, 2, Int);
  QV_CONFIG_FIELD(QVCharacterProfBuffInfo, m_buffValue, 3, Float);
  QV_CONFIG_FIELD(QVCharacterProfBuffInfo, m_delay, 4, Float);
  QV_CONFIG_FIELD(QVCharacterProfBuffInfo, m_rate, 5, Float);
  QV_CONFIG_FIELD(QVCharacterProfBuffInfo, m_durationTurn, 6, Int);
  QV_CONFIG_FIELD(QVCharacterProfBuffInfo, m_isPhysical, 7, Bool);
  QV_CONFIG_FIELD(QVCharacterProfBuffInfo, m_effectStart, 8, Record);
  QV_CONFIG_FIELD(QVCharacterProfBuffInfo, m_effectInList, 9, Record);
  QV_CONFIG_FIELD(QVCharacterProfBuffInfo, m_effectOut, 10, Record);
  QV_CONFIG_FIELD(QVCharacterProfBuffInfo, m_hitRate, 11, Float);
  QV_CONFIG_FIELD(QVCharacterProfBuffInfo, m_targetType, 12, Int);
  QV_CONFIG_FIELD(QVCharacterProfBuffInfo, m_addType, 13, Int);
  QV_CONFIG_FIELD(QVCharacterProfBuffInfo, m_isPassive, 14, Bool);
  QV_CONFIG_FIELD(QVCharacterProfBuffInfo, m_buffProperty, 15, Int);
  QV_CONFIG_FIELD(QVCharacterProfBuffInfo, m_specialArgs, 16, Float);
  QV_CONFIG_FIELD(QVCharacterProfBuffInfo, m_actionType, 17, Int);
  QV_CONFIG_FIELD(QVCharacterProfBuffInfo, m_maxDurationTurn, 18, Int);
  QV_CONFIG_FIELD(QVCharacterProfBuffInfo, m_isAutoClearAfterBattle, 19, Bool);
  QV_CONFIG_FIELD(QVCharacterProfBuffInfo, m_skillId, 20, Int);
  QV_CONFIG_FIELD(QVCharacterProfEffectInfo, m_path, 1, String);
  QV_CONFIG_FIELD(QVCharacterProfEffectInfo, m_boneName, 2, String);
  QV_CONFIG_FIELD(QVCharacterProfEffectInfo, m_needFlip, 3, Bool);
  QV_CONFIG_FIELD(QVCharacterProfEffectInfo, m_flipType, 4, Int);
  QV_CONFIG_FIELD(QVCharacterProfEffectInfo, m_useDefaultRotate, 5, Bool);
  QV_CONFIG_FIELD(QVCharacterProfEffectInfo, m_skillType, 6, Int);
  QV_CONFIG_FIELD(QVCharacterProfEffectInfo, m_isMat, 7, Bool);
  QV_CONFIG_FIELD(QVCharacterProfEffectInfo, m_delay, 8, Float);
  QV_CONFIG_FIELD(QVCharacterProfEffectInfo, m_inBuffType, 9, Int);
  QV_CONFIG_FIELD(QVCharacterProfEffectInfo, m_position, 10, String);
  QV_CONFIG_FIELD(QVCharacterProfEffectInfo, m_noParent, 11, Bool);
  QV_CONFIG_FIELD(QVCharacterProfEffectInfo, m_anchor, 12, Int);
  QV_CONFIG_FIELD(QVCharacterProfEffectInfo, m_anchorOffset, 13, String);
  QV_CONFIG_FIELD(QVCharacterProfEffectInfo, m_isPreEffect, 14, Bool);
  QV_CONFIG_FIELD(QVCharacterProfEffectInfo, m_belongSkillId, 15, Int);
  QV_CONFIG_FIELD(QVCharacterProfEffectInfo, m_positionList, 16, Record);
  QV_CONFIG_FIELD(QVCharacterProfSoundInfo, m_id, 1, Int);
  QV_CONFIG_FIELD(QVCharacterProfSoundInfo, m_path, 2, String);
  QV_CONFIG_FIELD(QVCharacterProfSoundInfo, m_delay, 3, Float);
  QV_CONFIG_FIELD(QVCharacterProfSoundInfo, m_isPreAction, 4, Bool);
  QV_CONFIG_FIELD(QVCharacterProfHealingInfo, m_effectPath, 1, String);
  QV_CONFIG_FIELD(QVCharacterProfHealingInfo, m_healingHp, 2, Float);
  QV_CONFIG_FIELD(QVCharacterProfHealingInfo, m_healingPercent, 3, Float);
  QV_CONFIG_FIELD(QVCharacterProfHealingInfo, m_delay, 4, Float);
  QV_CONFIG_FIELD(QVCharacterProfHealingInfo, m_delayToDestroy, 5, Float);
  QV_CONFIG_FIELD(QVCharacterProfHealingInfo, m_delayToShowText, 6, Float);
  QV_CONFIG_FIELD(QVCharacterProfHealingInfo, m_delayToIdle, 7, Float);
  QV_CONFIG_FIELD(QVCharacterProfHealingInfo, m_isMagicalAtkPercent, 8, Bool);
  QV_CONFIG_FIELD(QVCharacterProfHealingInfo, m_extraHealingHp, 9, Int);
  QV_CONFIG_FIELD(QVCharacterEmojiInfo, m_type, 1, Int);
  QV_CONFIG_FIELD(QVCharacterEmojiInfo, m_eyeUV, 2, String);
  QV_CONFIG_FIELD(QVCharacterEmojiInfo, m_mouthUV, 3, String);
  QV_CONFIG_FIELD(QVCharacterEffectPositionInfo, m_characterName, 1, String);
  QV_CONFIG_FIELD(QVCharacterEffectPositionInfo, m_position, 2, Record);
  QV_CONFIG_FIELD(QVCSkillIllustrationInfo, m_portraitIndex, 1, Int);
  QV_CONFIG_FIELD(QVCSkillIllustrationInfo, m_moveTargetOffsetX, 2, Int);
  QV_CONFIG_FIELD(QVCSkillIllustrationInfo, m_layerDepth, 3, Int);
  QV_CONFIG_FIELD(QVCSkillIllustrationInfo, m_bgEffPath, 4, String);
}

TEST(ProfileRecords, ByteTable) {
  config_record_test::RunTable({
      Case<QVCharacterProfile>(
          "profile with one skill and one expression",
          [](QVCharacterProfile& p) {
            p.m_scriptName = "JW_Common_Range";
            p.m_hitRate = 0.5f;
            QVCharacterProfSkillInfo& s = p.m_skillInfoList.emplace_back();
            s.m_id = 1;
            s.m_healing.ensure().m_delay = 0.5f;
            QVCharacterProfBulletInfo& b = s.m_bulletList.emplace_back();
            QVCharacterProfBuffInfo& buff = b.m_buffInfoList.emplace_back();
            buff.m_id = 2;
            buff.m_effectStart.ensure();
            b.m_isShake = true;
            QVCharacterEffectPositionInfo& at = b.m_offsetPosList.emplace_back();
            at.m_characterName = "a";
            at.m_position.ensure().x = 1.0f;
            s.m_inActionSoundInfo.ensure().m_path = "s";
            s.m_modeArgsList = {0.0f};  // list elements are written even when 0
            s.m_blackDelay = 2.0f;
            p.emojiList.emplace_back().m_eyeUV = "0,0";
          },
          "0A 0F 4A 57 5F 43 6F 6D 6D 6F 6E 5F 52 61 6E 67 65"  // 1 "JW_Common_Range"
          "1D 00 00 00 3F"                                      // 3 hit rate 0.5
          "72 35 08 01"                                         // 14 skill, 1 id 1
          " 42 05 25 00 00 00 3F"                               // 8 healing: 4 delay 0.5
          " 82 01 17"                                           // 16 projectile, 23 bytes
          "  9A 01 04 08 02 42 00"                              //   19 buff: id 2, 8 empty start effect
          "  F0 01 01"                                          //   30 shake
          "  AA 02 0A 0A 01 61 12 05 0D 00 00 80 3F"            //   37 offset of model "a": x 1
          " AA 01 03 12 01 73"                                  // 21 action sound "s"
          " 95 02 00 00 00 00"                                  // 34 argument 0.0
          " BD 02 00 00 00 40"                                  // 39 2.0
          "8A 01 05 12 03 30 2C 30"),                           // 17 expression "0,0"
  });
}

TEST(ProfileLookups, SkillsAndModelPositions) {
  QVCharacterProfile p;
  for (int id : {5, 6, 5}) {
    p.m_skillInfoList.emplace_back().m_id = id;
    p.m_skillInfoList.back().m_name = "n" + std::to_string(p.m_skillInfoList.size());
  }
  EXPECT_EQ(FindProfileSkill(p, 5)->m_name, "n1");
  EXPECT_EQ(FindProfileSkill(p, 7), nullptr);

  std::vector<QVCharacterEffectPositionInfo> list(4);
  list[0].m_characterName = "pet_a";
  list[0].m_position.ensure();  // the zero vector: never overrides
  list[1].m_characterName = "pet_b";
  list[1].m_position.ensure().y = 2.0f;
  list[2].m_characterName = "pet_b";
  list[2].m_position.ensure().y = 3.0f;
  list[3].m_characterName = "pet_c";  // no position at all
  EXPECT_EQ(ModelPosition(list, "pet_b").y, 2.0f);
  EXPECT_TRUE(IsZeroVector(ModelPosition(list, "pet_a")));
  EXPECT_TRUE(IsZeroVector(ModelPosition(list, "pet_c")));
  EXPECT_TRUE(IsZeroVector(ModelPosition(list, "PET_B")));  // exact, case-sensitive
  EXPECT_TRUE(IsZeroVector(ModelPosition({}, "pet_b")));
}

TEST(ProfileSample, CommonProfile) {
  std::ifstream in(std::string(QV_SAMPLE_DATA_DIR) + "/Xml/Characters/ProfilesPb/VX_Monster_Common.pb",
                   std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  std::string bytes = text.str();
  QVCharacterProfile p;
  ASSERT_TRUE(ReadPbFile(bytes, p, "VX_Monster_Common"));
  EXPECT_EQ(p.m_scriptName, "JW_Common_Range");
  EXPECT_EQ(p.emojiList.size(), 8u);  // one per expression type
  ASSERT_FALSE(p.m_effectInfoList.empty());
  for (const QVCharacterProfEffectInfo& e : p.m_effectInfoList) EXPECT_EQ(e.m_skillType, 0);
  EXPECT_GE(p.m_skillInfoList.size(), 20u);
  const QVCharacterProfSkillInfo* ember = FindProfileSkill(p, 400100016);
  ASSERT_NE(ember, nullptr);
  ASSERT_EQ(ember->m_bulletList.size(), 1u);
  EXPECT_EQ(ModelPosition(ember->m_bulletList[0].m_offsetPosList, "pet_blazefang").y, 1.1f);
  const QVCharacterProfSkillInfo* heal = FindProfileSkill(p, 400100041);
  ASSERT_NE(heal, nullptr);
  EXPECT_EQ(heal->m_eEffectType, 9);
  EXPECT_TRUE(heal->m_healing);
}

}  // namespace
}  // namespace LocalDataProto
