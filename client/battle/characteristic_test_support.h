#pragma once
// The ability hook tests: a scripted generator, a hero and a foe on the
// field made from sample cards, the ability config the cases need, and the
// battle-log lines the hooks announce (a key without a text reads as the key).

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "client/battle/battle_test_support.h"
#include "client/battle/flow/qv_battle_entity_manager.h"
#include "client/battle/rules/qv_characteristic_context.h"
#include "client/core/qv_macro.h"

// Every rule-stream draw comes from the script, in order; the bound of each
// draw is recorded so a test sees which draws a rule made.
class ScriptedDraws {
 public:
  explicit ScriptedDraws(std::vector<std::int32_t> values) : values_(std::move(values)) {
    QVGameUtils::s_scriptedDrawForTests = [this](std::int32_t bound) {
      bounds_.push_back(bound);
      if (next_ >= values_.size()) {
        ADD_FAILURE() << "unscripted draw with bound " << bound;
        return 0;
      }
      const std::int32_t v = values_[next_++];
      EXPECT_LT(v, bound);
      return v;
    };
  }
  ~ScriptedDraws() { QVGameUtils::s_scriptedDrawForTests = nullptr; }
  const std::vector<std::int32_t>& Bounds() const { return bounds_; }
  bool AllUsed() const { return next_ == values_.size(); }

 private:
  std::vector<std::int32_t> values_;
  std::vector<std::int32_t> bounds_;
  std::size_t next_ = 0;
};

// Draw values: a chance of ProbabilityHappend passes with 0 and fails with 99.
inline constexpr std::int32_t kPass = 0;
inline constexpr std::int32_t kFail = 99;

using BuffSet = std::vector<std::pair<std::int32_t, float>>;  // (type, value)

class AbilityHookTest : public BattleSidesTest {
 protected:
  using Ch = QVCharacteristicIds;
  using BT = QVCharacterBuffer;

  void SetUp() override {
    BattleSidesTest::SetUp();
    me_ = AddSide(CampType::E_PLAYER, 0);
    foe_ = AddSide(CampType::E_ENEMY, 1);
    hero_ = AddCreature(me_, "hero", 10);
    enemy_ = AddCreature(foe_, "enemy", 10);
    events::Messenger::AddListener<std::string, QVCharacterEntity*>(
        QVMacro::CST_BATTLE_UPDATE_DIALOG, this,
        [this](const std::string& text, QVCharacterEntity*) { lines_.push_back(text); });
  }
  void TearDown() override {
    BattleSidesTest::TearDown();
  }

  // The ability config: each id with its argument list.
  static void SetArgs(const std::map<std::int32_t, std::vector<float>>& args) {
    auto property = std::make_shared<LocalDataProto::QVPropertyInfo>();
    for (const auto& [id, list] : args) {
      LocalDataProto::QVVxAbilityData row;
      row.m_vxAbilityId = id;
      row.m_vxAbilityName = "ability" + std::to_string(id);
      row.m_speArgs = list;
      property->m_VxAbilityList.push_back(row);
    }
    QVConfigTables::Instance().property = property;
  }

  // The stage and status effects the creature carries, in order.
  static BuffSet Buffs(const QVCharacterEntity* c) {
    BuffSet out;
    for (const auto& b : c->BufferList()) out.emplace_back(b->GetBuffType(), b->m_info.m_buffValue);
    return out;
  }

  static std::shared_ptr<QVSkillInfo> MakeSkill(std::int32_t id, std::int32_t element, float power,
                                                std::int32_t classType = 1, std::vector<std::int32_t> modes = {}) {
    auto skill = std::make_shared<QVSkillInfo>();
    skill->m_id = id;
    skill->m_elementType = element;
    skill->m_skillPower = power;
    skill->m_classType = classType;
    skill->m_modeList = std::move(modes);
    skill->m_bulletList.resize(2);
    return skill;
  }

  static QVAbilityShot Shot(QVCharacterEntity* attacker, QVSkillInfo* skill, float damage = 10) {
    QVAbilityShot shot;
    shot.m_owner = attacker;
    shot.m_skill = skill;
    shot.m_elementType = skill->m_elementType;
    shot.m_skillPower = skill->m_skillPower;
    shot.m_skillId = skill->m_id;
    shot.m_damage = damage;
    shot.m_finalDamage = damage;
    shot.m_isFirstOne = true;
    return shot;
  }

  // A battle controller over the two sides, with hero and enemy current.
  QVBattleEntityManager* AddBattleManager() {
    engine::GameObject* scene = engine::GameObject::Create("BattleScene");
    auto* manager = scene->AddComponent<QVBattleEntityManager>();
    std::vector<QVBattleWaveInfo> none;
    manager->CreateHeroWavePool(none, me_);
    manager->CreateEnemyPoolList(foe_);
    QVBattleEntityManager::SetCurrEntityOfCamp(CampType::E_PLAYER, hero_);
    QVBattleEntityManager::SetCurrEntityOfCamp(CampType::E_ENEMY, enemy_);
    return manager;
  }

  QVBattlePlayerEntity* me_ = nullptr;
  QVBattlePlayerEntity* foe_ = nullptr;
  TestCombatant* hero_ = nullptr;
  TestCombatant* enemy_ = nullptr;
  std::vector<std::string> lines_;
};
