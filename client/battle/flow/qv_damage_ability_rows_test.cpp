// The abilities the damage formula itself asks, one case per row and one where
// the row's condition fails: the attacker's four and the defender's nine.
// Every ability's arguments are a0 = 0.5 and a1 = 0.25. Each case runs the
// formula twice on the same draw, once without the ability, and compares the
// damage, the power and attack values it leaves, and the text it gives or shows.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "client/battle/characteristic_test_support.h"
#include "client/battle/flow/qv_attack_cntx.h"
#include "client/battle/state/qv_battle_data_mgr.h"
#include "client/battle/state/qv_field_buffer_mgr.h"
#include "client/core/qv_macro.h"
#include "platform/uikit/localization.h"

namespace {

constexpr std::int32_t kNormal = 0, kFire = 9, kWater = 10, kGrass = 11;
constexpr std::int32_t kPhysical = 1, kSpecial = 2;

struct AbilityRow {
  const char* name;
  std::int32_t attackerAbility, defenderAbility;
  std::int32_t skillElement, defenderElement;  // fire on water 0.5, on grass 2; normal on normal 1
  std::int32_t skillClass;
  float defenderHp;      // fraction of full HP
  float damageRatio;     // the result against the run without the ability
  float skillPower;      // the power the formula leaves (starts at 40)
  float attack;          // the attack value it leaves (starts at 30)
  std::string tip;       // the text handed back; empty: none
  std::string line;      // the line shown at once; empty: none
  bool lineOnDefender = false;
};

class DamageAbilityRows : public AbilityHookTest {
 protected:
  void SetUp() override {
    AbilityHookTest::SetUp();
    QVFieldBufferMgr::Instance()->Init();
    std::map<std::int32_t, std::vector<float>> args;
    for (std::int32_t id : {400500099, 400501046, 400501048, 400501139, 400501096, 400501097, 400501098, 400501101,
                            400501180, 400500100, 400500104, 400500169, 400501147, 900501015})
      args[id] = {0.5f, 0.25f};
    SetArgs(args);
    std::map<std::string, std::string, std::less<>> texts;
    for (const char* key : {"BATTLE_DLG_122", "BATTLE_DLG_1046_1", "BATTLE_DLG_1048_1", "BATTLE_DLG_1139",
                            "BATTLE_DLG_123", "BATTLE_DLG_126", "BATTLE_DLG_232", "BATTLE_DLG_1147", "BATTLE_DLG_298"})
      texts[key] = std::string(key) + " {0}";
    for (const char* key : {"BATTLE_DLG_1096_1", "BATTLE_DLG_1097_1", "BATTLE_DLG_1101_1", "BATTLE_DLG_1180"})
      texts[key] = std::string(key) + " {0} {1}";
    uikit::Localization::Set("English", std::move(texts));
    uikit::Localization::set_language("English");
    for (TestCombatant* c : {hero_, enemy_}) {
      c->m_qualityAblity.emplace().m_phyDmg = 1;
      c->m_starAblity.emplace().m_physicalAtkRate = 1;
      c->m_element1 = kNormal;
      c->m_element2 = -1;
    }
    events::Messenger::AddListener<std::string, QVCharacterEntity*>(
        QVMacro::CST_BATTLE_UPDATE_DIALOG, &shownOn_,
        [this](const std::string&, QVCharacterEntity* about) { shownOn_.push_back(about); });
  }
  void TearDown() override {
    events::Messenger::RemoveListener<std::string, QVCharacterEntity*>(QVMacro::CST_BATTLE_UPDATE_DIALOG, &shownOn_);
    AbilityHookTest::TearDown();
  }

  struct Outcome {
    float damage;
    QVAttackCntx cntx;
    std::string tip;
  };
  // The enemy hits the hero with a 40-power skill, attack 30 against defence 28.
  Outcome Hit(const AbilityRow& r, bool withAbilities) {
    enemy_->SetCurrCharacteristicId(withAbilities ? r.attackerAbility : 0);
    hero_->SetCurrCharacteristicId(withAbilities ? r.defenderAbility : 0);
    hero_->m_element1 = r.defenderElement;
    hero_->SetCurrHp(static_cast<std::int64_t>(r.defenderHp * static_cast<float>(hero_->GetDefaultHp())));
    auto skill = MakeSkill(1, r.skillElement, 40, r.skillClass);
    enemy_->SetCurrUseSkillInfo(skill);
    QVAttackCntx cntx;
    cntx.m_attackerLv = 10;
    cntx.m_damage = 30;
    cntx.m_skillPower = 40;
    cntx.m_targetDef = 28;
    cntx.m_attackSkillInfo = skill.get();
    cntx.m_attackerEntity = enemy_;
    cntx.m_targetEntity = hero_;
    QVGameUtils::CreateGameRandom(77);
    std::string tip;
    const float d = QVBattleDataMgr::CalcDamage(cntx, tip);
    return {d, cntx, tip};
  }
  QVCombatantList shownOn_;
};

TEST_F(DamageAbilityRows, EachRowChangesTheHitAsItsTableSays) {
  const AbilityRow rows[] = {
      // The attacker's abilities.
      {"TintedLens on a resisted hit", 400500099, 0, kFire, kWater, kSpecial, 1, 2, 40, 30, "BATTLE_DLG_122 enemy", ""},
      {"TintedLens on a plain hit", 400500099, 0, kNormal, kNormal, kSpecial, 1, 1, 40, 30, "", ""},
      {"Kill below half HP", 400501046, 0, kNormal, kNormal, kSpecial, 0.4f, 0, 50, 30, "", "BATTLE_DLG_1046_1 enemy"},
      {"Kill above half HP", 400501046, 0, kNormal, kNormal, kSpecial, 0.6f, 1, 40, 30, "", ""},
      {"Kill with a status skill", 400501046, 0, kNormal, kNormal, 3, 0.4f, 1, 40, 30, "", ""},
      {"ForceRestraint on a weakness", 400501048, 0, kFire, kGrass, kSpecial, 1, 0, 60, 30, "",
       "BATTLE_DLG_1048_1 enemy"},
      {"ForceRestraint on a plain hit", 400501048, 0, kNormal, kNormal, kSpecial, 1, 1, 40, 30, "", ""},
      {"SwiftPower on a weakness", 400501139, 0, kFire, kGrass, kSpecial, 1, 0, 40, 45, "", "BATTLE_DLG_1139 enemy"},
      {"SwiftPower on a plain hit", 400501139, 0, kNormal, kNormal, kSpecial, 1, 1, 40, 30, "", ""},
      // The defender's abilities.
      {"VineArmor on a weakness", 0, 400501096, kFire, kGrass, kSpecial, 1, 0, 40, 22.5f, "",
       "BATTLE_DLG_1096_1 hero enemy"},
      {"VineArmor on a plain hit", 0, 400501096, kNormal, kNormal, kSpecial, 1, 1, 40, 30, "", ""},
      {"WindArmor", 0, 400501097, kNormal, kNormal, kSpecial, 1, 0, 40, 15, "", "BATTLE_DLG_1097_1 hero enemy"},
      {"StealBody", 0, 400501101, kNormal, kNormal, kSpecial, 1, 0, 40, 15, "", "BATTLE_DLG_1101_1 hero enemy"},
      {"KeelArmor", 0, 400501180, kNormal, kNormal, kSpecial, 1, 0, 40, 15, "", "BATTLE_DLG_1180 hero enemy", true},
      {"Filter on a weakness", 0, 400500100, kFire, kGrass, kSpecial, 1, 0.75f, 40, 30, "BATTLE_DLG_123 enemy", ""},
      {"Filter on a plain hit", 0, 400500100, kNormal, kNormal, kSpecial, 1, 1, 40, 30, "", ""},
      {"SolidRock on a weakness", 0, 400500104, kFire, kGrass, kSpecial, 1, 0.75f, 40, 30, "BATTLE_DLG_126 enemy", ""},
      {"FurCoat against a physical skill", 0, 400500169, kNormal, kNormal, kPhysical, 1, 0.5f, 40, 30,
       "BATTLE_DLG_232 hero", ""},
      {"FurCoat against a special skill", 0, 400500169, kNormal, kNormal, kSpecial, 1, 1, 40, 30, "", ""},
      {"ForestShield caps a fire weakness", 0, 400501147, kFire, kGrass, kSpecial, 1, 0.25f, 40, 30, "",
       "BATTLE_DLG_1147 hero"},
      {"ForestShield lets a resisted fire hit be", 0, 400501147, kFire, kWater, kSpecial, 1, 1, 40, 30, "", ""},
      {"ForestShield against a normal skill", 0, 400501147, kNormal, kNormal, kSpecial, 1, 1, 40, 30, "", ""},
      {"DarkSpace on a weakness", 0, 900501015, kFire, kGrass, kSpecial, 1, 0, 40, 7.5f, "", "BATTLE_DLG_298 hero"},
      {"DarkSpace on a plain hit", 0, 900501015, kNormal, kNormal, kSpecial, 1, 1, 40, 30, "", ""},
      // Numbered beside the armours, it does nothing here.
      {"400501098", 0, 400501098, kNormal, kNormal, kSpecial, 1, 1, 40, 30, "", ""},
  };
  for (const AbilityRow& r : rows) {
    SCOPED_TRACE(r.name);
    const Outcome plain = Hit(r, false);
    lines_.clear();
    shownOn_.clear();
    const Outcome got = Hit(r, true);
    ASSERT_GT(plain.damage, 0);
    // A ratio of 0 means the result follows from the power and attack checked below.
    if (r.damageRatio > 0) {
      EXPECT_NEAR(got.damage / plain.damage, r.damageRatio, 1e-5);
    }
    EXPECT_FLOAT_EQ(got.cntx.m_skillPower, r.skillPower);
    EXPECT_FLOAT_EQ(got.cntx.m_damage, r.attack);
    EXPECT_EQ(got.tip, r.tip);
    if (r.line.empty()) {
      EXPECT_TRUE(lines_.empty()) << lines_.front();
    } else {
      EXPECT_EQ(lines_, std::vector<std::string>{r.line});
      ASSERT_EQ(shownOn_.size(), 1u);
      EXPECT_EQ(shownOn_[0], r.lineOnDefender ? static_cast<QVCharacterEntity*>(hero_) : nullptr);
    }
  }
}

}  // namespace
