// Every mode of a Z-skill's damage, one case each, against numbers worked by
// hand: the attacker at 50 of 100 HP and level 12, the target at 120 of 200
// HP and level 10, the damage going in at 100.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/battle/battle_test_support.h"
#include "client/battle/flow/qv_attack_cntx.h"
#include "client/battle/state/qv_battle_creature_source.h"
#include "client/battle/state/qv_battle_data_mgr.h"
#include "client/battle/state/qv_game_utils.h"

namespace {

// A creature source whose base-stat total is ten times the card's level.
class TotalsByLevel : public QVBattleCreatureSource {
 public:
  // Levels 12 and 10 give totals of 120 and 100. The difference of 20 times 0.01 adds a fifth,
  // hence 120 damage in RaceNum and 20 HP healed in RaceNumRecovery.
  std::int32_t GetLocalAbilityTotal(const protocol::Card& card) const override { return card.level * 10; }
};

// Declared ahead because ModeCase's setup takes the fixture, while the fixture takes ModeCase as
// its parameter type.
class ZSkillModes;
struct ModeCase {
  const char* name;
  std::int32_t mode;
  std::vector<float> args;
  float damage;                 // D after the mode
  // The defaults equal the HP that SetUp gives, so a case that lists only a damage also checks
  // that neither creature's HP moved.
  std::int64_t attackerHp = 50;  // HP after the mode
  std::int64_t targetHp = 120;
  // Runs after SetUp and before the mode, for cases that need more than the common start; empty
  // for the rest.
  std::function<void(ZSkillModes&)> setup = {};
};

class ZSkillModes : public BattleSidesTest, public ::testing::WithParamInterface<ModeCase> {
 protected:
  void SetUp() override {
    BattleSidesTest::SetUp();
    QVBattlePlayerEntity* own = AddSide(CampType::E_PLAYER, 1);
    QVBattlePlayerEntity* foe = AddSide(CampType::E_ENEMY, 2);
    attacker_ = AddCreature(own, "striker", 12);
    target_ = AddCreature(foe, "guard", 10);
    attacker_->SetDefaultHp(100);
    attacker_->SetCurrHp(50);
    target_->SetDefaultHp(200);
    target_->SetCurrHp(120);
    // The battle-wide rounds cases raise this to 4 and expect three rounds to count: 3 x 0.5 more
    // makes 250, and 3 x 0.1 of 100 HP heals 30. The attacker's own count of 3 likewise counts as
    // two, while the target's count of 2 counts in full.
    QVBattleDataMgr::m_staTurnCount = 1;
  }
  void TearDown() override {
    // The creature source and the turn count are global, and some cases change them, so both are
    // put back for the tests that follow.
    QVBattleCreatureSource::Install(nullptr);
    QVBattleDataMgr::m_staTurnCount = 1;
    BattleSidesTest::TearDown();
  }

 public:
  // Fainted creatures in reserve on each side.
  void Fainted(std::int32_t onAttackerSide, std::int32_t onTargetSide) {
    // The cases use one on the attacker's side and two on the target's. At 0.1 each the own side
    // gives 110, the foe's 120 and both together 130, so a mode that counted the wrong side would
    // show.
    for (int i = 0; i < onAttackerSide; ++i)
      AddCreature(attacker_->GetPlayerEntity(), "down", 10, nullptr, false)->SetCurrHp(0);
    for (int i = 0; i < onTargetSide; ++i)
      AddCreature(target_->GetPlayerEntity(), "down", 10, nullptr, false)->SetCurrHp(0);
  }
  TestCombatant* attacker_ = nullptr;
  TestCombatant* target_ = nullptr;
};

// Runs a single mode on a damage of 100 and checks all three outcomes at once: the damage, changed
// in place through the reference, and the HP of both creatures.
TEST_P(ZSkillModes, EachModeShapesTheDamageOrHealsAsTabled) {
  const ModeCase& c = GetParam();
  if (c.setup) c.setup(*this);
  QVSkillInfo skill;
  skill.m_id = 400200001;
  skill.m_modeList = {c.mode};
  skill.m_modeArgsList = c.args;
  QVAttackCntx cntx;
  cntx.m_attackSkillInfo = &skill;
  cntx.m_attackerEntity = attacker_;
  cntx.m_targetEntity = target_;
  float d = 100;
  QVBattleDataMgr::DisposeZSkill(cntx, d);
  EXPECT_FLOAT_EQ(d, c.damage);
  EXPECT_EQ(attacker_->GetCurrHp(), c.attackerHp);
  EXPECT_EQ(target_->GetCurrHp(), c.targetHp);
}

// Some results worked out. EnemyGradeMultiple: level 10 divides by 5, so 100 x 3; by 4 it does
// not, though the attacker's 12 would. SelfLossLife: 50 HP lost x 0.5 adds 25. Grade: 2 levels x
// 0.5 doubles the damage. EnemyLifeKill: the target stands at 120 / 200 = 0.6, below 0.75 but
// above 0.5; the heal is 0.2 of the resulting damage, 24 or 20. The wave cases have equal bounds,
// so the draw is fixed: 0.1 x 200 adds 20, 0.1 x 120 adds 12. The last two leave the damage alone.
INSTANTIATE_TEST_SUITE_P(
    Modes, ZSkillModes,
    ::testing::Values(
        ModeCase{"EnemyLossLife", 100, {0.5f}, 140},  // + trunc(80 x 0.5)
        ModeCase{"EnemyCurrentLife", 101, {0.5f}, 160},
        // Attacker to 0.6 x 0.5 of its maximum, target to min(1, 0.5 + 0.25) of its.
        ModeCase{"BothLife", 102, {0.5f, 0.25f}, 100, 30, 150},
        ModeCase{"LastHurt", 103, {}, 130, 50, 120,
                 [](ZSkillModes& t) {
                   // The mode reads the injury list's last entry; its 30 is added to the 100. With
                   // an empty list, as in the next case, the damage stays as it was.
                   t.target_->InjuryList().push_back({});
                   t.target_->InjuryList().back().InjuryValue = 30;
                 }},
        ModeCase{"LastHurtWithoutInjury", 103, {}, 100},
        ModeCase{"LastCauseHarm", 104, {}, 140, 50, 120, [](ZSkillModes& t) { t.attacker_->m_reActDamages = 40; }},
        ModeCase{"EnemyGradeMultiple", 105, {5, 3}, 300},
        ModeCase{"EnemyGradeNotMultiple", 105, {4, 3}, 100},
        ModeCase{"EnemyGradeDivisorRoundsToZero", 105, {0.4f, 3}, 100},
        ModeCase{"EnemyGradeRecoveryMultiple", 106, {0.5f, 5, 0.25f}, 100, 75},
        ModeCase{"EnemyGradeRecoveryNotMultiple", 106, {0.5f, 4, 0.25f}, 100, 100},
        ModeCase{"SelfLossLife", 107, {0.5f}, 125},
        ModeCase{"SelfLossLifeRecovery", 108, {0.5f}, 100, 75},
        ModeCase{"Grade", 109, {0.5f}, 200},  // two levels above
        ModeCase{"GradeRecovery", 110, {0.1f}, 100, 70},
        ModeCase{"EnemyLifeKillBelow", 111, {0.2f, 0.75f}, 120, 74},  // D := target HP, heal 0.2 x 120
        ModeCase{"EnemyLifeKillAbove", 111, {0.2f, 0.5f}, 100, 70},
        ModeCase{"EnemyDeadPet", 112, {0.1f}, 120, 50, 120, [](ZSkillModes& t) { t.Fainted(1, 2); }},
        ModeCase{"EnemyDeadPetRecovery", 113, {0.1f}, 100, 70, 120, [](ZSkillModes& t) { t.Fainted(1, 2); }},
        ModeCase{"SelfDeadPet", 114, {0.1f}, 110, 50, 120, [](ZSkillModes& t) { t.Fainted(1, 2); }},
        ModeCase{"SelfDeadPetRecovery", 115, {0.1f}, 100, 60, 120, [](ZSkillModes& t) { t.Fainted(1, 2); }},
        ModeCase{"BothDeadPet", 116, {0.1f}, 130, 50, 120, [](ZSkillModes& t) { t.Fainted(1, 2); }},
        ModeCase{"BothDeadPetRecovery", 117, {0.1f}, 100, 80, 120, [](ZSkillModes& t) { t.Fainted(1, 2); }},
        ModeCase{"RaceNum", 118, {0.01f}, 120, 50, 120,
                 [](ZSkillModes&) { QVBattleCreatureSource::Install(std::make_shared<TotalsByLevel>()); }},
        ModeCase{"RaceNumEqualTotals", 118, {0.01f}, 100},
        ModeCase{"RaceNumRecovery", 119, {0.01f}, 100, 70, 120,
                 [](ZSkillModes&) { QVBattleCreatureSource::Install(std::make_shared<TotalsByLevel>()); }},
        ModeCase{"SelfCombatRounds", 120, {0.5f}, 200, 50, 120,
                 [](ZSkillModes& t) { t.attacker_->m_battleTurnCount = 3; }},
        ModeCase{"SelfCombatRoundsRecovery", 121, {0.1f}, 100, 70, 120,
                 [](ZSkillModes& t) { t.attacker_->m_battleTurnCount = 3; }},
        ModeCase{"EnemyCombatRounds", 122, {0.5f}, 200, 50, 120,
                 [](ZSkillModes& t) { t.target_->m_battleTurnCount = 2; }},
        ModeCase{"EnemyCombatRoundsRecovery", 123, {0.1f}, 100, 70, 120,
                 [](ZSkillModes& t) { t.target_->m_battleTurnCount = 2; }},
        ModeCase{"BothCombatRounds", 124, {0.5f}, 250, 50, 120,
                 [](ZSkillModes&) { QVBattleDataMgr::m_staTurnCount = 4; }},
        ModeCase{"BothCombatRoundsRecovery", 125, {0.1f}, 100, 80, 120,
                 [](ZSkillModes&) { QVBattleDataMgr::m_staTurnCount = 4; }},
        ModeCase{"HurtWave", 126, {0.5f, 0.5f}, 50},
        ModeCase{"EnemyMaxLifeHurtWave", 127, {0.1f, 0.1f}, 120},
        ModeCase{"EnemyCurrentLifeHurtWave", 128, {0.1f, 0.1f}, 112},
        ModeCase{"OutsideTheModes", 99, {0.5f}, 100},
        ModeCase{"MissingArgument", 101, {}, 100}),
    [](const auto& info) { return std::string(info.param.name); });

// The wave draws its percentage inclusively from the seeded generator.
TEST_F(ZSkillModes, HurtWaveDrawsItsPercentFromTheSeededGenerator) {
  QVSkillInfo skill;
  skill.m_modeList = {126};
  // Bounds are given as fractions but drawn as whole percents, 85 to 100.
  skill.m_modeArgsList = {0.85f, 1.0f};
  QVAttackCntx cntx;
  cntx.m_attackSkillInfo = &skill;
  cntx.m_attackerEntity = attacker_;
  cntx.m_targetEntity = target_;
  for (std::int64_t seed : {3, 17, 29}) {
    // Seeding twice with the same value makes the mode's draw repeat the one taken here. This
    // holds only while DisposeZSkill draws nothing else before the percentage.
    QVGameUtils::CreateGameRandom(seed);
    const std::int32_t p = QVGameUtils::RandomRange(85, 100);
    QVGameUtils::CreateGameRandom(seed);
    float d = 100;
    QVBattleDataMgr::DisposeZSkill(cntx, d);
    // A draw of 90, for example, must leave 90 of the 100 damage. The seed is printed on failure
    // to show which round broke.
    EXPECT_FLOAT_EQ(d, 100 * (static_cast<float>(p) / 100.0f)) << seed;
  }
}

}  // namespace
