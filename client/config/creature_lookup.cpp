#include "client/config/creature_lookup.h"

#include "client/config/story_effort_lookup.h"

namespace ConfigLookup {

using namespace LocalDataProto;

const QVLocalCharacterInfo* FindSpecies(const CreatureTable& t, std::int32_t id) {
  return FindFirst(t.m_characterList, [&](const auto& r) { return r.m_id == id; });
}

const QVLocalEnemyInfo* FindEnemy(const CreatureTable& t, std::int32_t id) {
  return FindFirst(t.m_enemyList, [&](const auto& r) { return r.m_id == id; });
}

std::vector<const QVLocalEnemyInfo*> WildEnemiesOfSpecies(const CreatureTable& t, std::int32_t petId) {
  constexpr std::int32_t kWild = 2;
  return FindAll(t.m_enemyList, [&](const auto& r) { return r.m_type == kWild && r.m_petId == petId; });
}

const QVLocalCharacterLvExp* FindLevelExp(const CreatureTable& t, std::int32_t lv) {
  return FindFirst(t.m_lvExpList, [&](const auto& r) { return r.m_lv == lv; });
}

std::int32_t NeedExpOfLevel(const CreatureTable& t, std::int32_t lv) {
  const QVLocalCharacterLvExp* row = FindLevelExp(t, lv);
  return row ? row->m_needExp : -1;
}

const QVLocalCharacterUpgradeCond* FindUpgradeCond(const CreatureTable& t, std::int32_t conditionId,
                                                   std::int32_t qualityLv) {
  return FindFirst(t.m_upgradeCondList,
                   [&](const auto& r) { return r.m_conditionId == conditionId && r.m_qualityLv == qualityLv; });
}

const QVLocalCharacterUpgradeCond* FindTransferCond(const CreatureTable& t, std::int32_t conditionId) {
  return FindFirst(t.m_upgradeCondList, [&](const auto& r) { return r.m_conditionId == conditionId; });
}

const QVLocalCharacterImproveCond* FindImproveCond(const CreatureTable& t, std::int32_t conditionId) {
  return FindFirst(t.m_improveCondList, [&](const auto& r) { return r.m_conditionId == conditionId; });
}

const QVLocalCharacterStarCond* FindStarCond(const CreatureTable& t, std::int32_t conditionId) {
  return FindFirst(t.m_starCondList, [&](const auto& r) { return r.m_conditionId == conditionId; });
}

const QVLocalCharacterStarUpgradeCntx* FindStarUpgradeCntx(const CreatureTable& t, std::int32_t upgradeId) {
  return FindFirst(t.m_starUpgradeCntxList, [&](const auto& r) { return r.m_upgradeId == upgradeId; });
}

const QVLocalCharacterStarUpgradeAbility* FindStarRates(const CreatureTable& t, std::int32_t star) {
  return FindFirst(t.m_starUpgradeAbilityList, [&](const auto& r) { return r.m_id == star; });
}

const QVLocalCharacterUpgradeAblityList* FindQualityRates(const CreatureTable& t, std::int32_t qualityLv) {
  return FindFirst(t.m_upgradeAblityList, [&](const auto& r) { return r.m_qualityLv == qualityLv; });
}

float LevelledStat(float base, float rate, float individual, float effort, float level) {
  constexpr float kPercent = 0.01f;  // the single-precision constant nearest to 0.01
  const float a = base * rate;
  const float b = (individual + 1.0f) * a;
  const float c = b + effort;
  const float d = c * level;
  return d * kPercent;
}

std::int32_t CreatureMaxHp(float baseHp, float rate, float individual, float effort, float level, float fix,
                           std::int32_t flat) {
  const float f = LevelledStat(baseHp, rate, individual, effort, level) + 20.0f;
  const float g = (level * rate) * 0.5f;
  const float h = f + g;
  return TruncateToInt32(static_cast<float>(flat) + fix * h);
}

std::int32_t PlainCreatureMaxHp(const CreatureTable& t, std::int32_t speciesId, std::int32_t level,
                                std::int32_t star, std::int32_t qualityLv, std::int32_t effortBonus,
                                float individual) {
  const QVLocalCharacterInfo* species = FindSpecies(t, speciesId);
  if (!species || !species->m_abilityInfo.get()) return 0;
  const auto* starRow = FindStarRates(t, star);
  const auto* qualityRow = FindQualityRates(t, qualityLv);
  const float rate = (qualityRow ? qualityRow->m_hp : 0.0f) + (starRow ? starRow->m_hpRate : 0.0f);
  return CreatureMaxHp(static_cast<float>(species->m_abilityInfo->m_hp), rate, individual,
                       static_cast<float>(effortBonus), static_cast<float>(level), 1.0f, 0);
}

const QVLocalPersonality* FindPersonality(const CreatureTable& t, std::int32_t personalityId) {
  return FindFirst(t.m_personalityList, [&](const auto& r) { return r.m_personalityId == personalityId; });
}

const QVLocalCharacterEvolutionCond* FindEvolutionCond(const CreatureTable& t, std::int32_t evolutionCondId) {
  return FindFirst(t.m_characterEvolutionList,
                   [&](const auto& r) { return r.m_evolutionCondId == evolutionCondId; });
}

const QVLocalCharacterEvoNodeCond* FindEvoNode(const CreatureTable& t, std::int32_t conditionId,
                                               std::int32_t nodeSort) {
  return FindFirst(t.m_characterEvoNodeCondList,
                   [&](const auto& r) { return r.m_conditionId == conditionId && r.m_nodeSort == nodeSort; });
}

std::vector<const QVLocalCharacterEvoNodeAbility*> EvoNodeBonuses(const CreatureTable& t,
                                                                  std::int32_t nodeUnlockConditionId) {
  return FindAll(t.m_characterEvoNodeAbility,
                 [&](const auto& r) { return r.m_nodeUnlockConditionId == nodeUnlockConditionId; });
}

const QVLocalCharacterEvoNodeStrenfthenCon* FindEvoNodeStrengthen(const CreatureTable& t,
                                                                  std::int32_t nodeStrengthenConditionId) {
  return FindFirst(t.m_characterEvoNodeStrenfthenCon,
                   [&](const auto& r) { return r.m_nodeStrengthenConditionId == nodeStrengthenConditionId; });
}

const QVLocalCharacterM2megaCostId* FindMegaCost(const CreatureTable& t, std::int32_t megaCostId) {
  return FindFirst(t.m_characterM2megaCostIdList, [&](const auto& r) { return r.m_megaCostId == megaCostId; });
}

std::vector<const QVLocalCharacterM2megaLvSys*> MegaLevels(const CreatureTable& t, std::int32_t megaStrengthenId) {
  return FindAll(t.m_characterM2megaLvSysList,
                 [&](const auto& r) { return r.m_megaStrengthenId == megaStrengthenId; });
}

const LocalStarLevelCostInfo* FindCharacteristicUnlockCost(const CreatureTable& t, std::int32_t lvCostId) {
  return FindFirst(t.m_characteristicUnlockCostList, [&](const auto& r) { return r.mLvCostId == lvCostId; });
}

std::vector<const QVLocalCharacterGrowSkillInfo*> GrowSkills(const CreatureTable& t, std::int32_t growSkillId) {
  return FindAll(t.m_characterGrowSkillList, [&](const auto& r) { return r.m_growSkillId == growSkillId; });
}

std::vector<const QVLocalCharacterStudySkillInfo*> StudySkills(const CreatureTable& t,
                                                               std::int32_t studySkillId) {
  return FindAll(t.m_characterStudySkillList, [&](const auto& r) { return r.m_studySkillId == studySkillId; });
}

std::vector<std::int32_t> ExchangeTargets(const CreatureTable& t, std::int32_t changeType) {
  std::vector<std::int32_t> targets;
  for (const QVLocalVxStaticExchange& row : t.m_staticExchangeList) {
    if (row.m_changeType == changeType) targets.push_back(row.m_targetPetId);
  }
  return targets;
}

}  // namespace ConfigLookup
