// The element chart and the full element factor.

#include <gtest/gtest.h>

#include <string>

#include "client/battle/battle_test_support.h"
#include "client/battle/state/qv_skill_info.h"
#include "client/battle/state/qv_vx_element.h"
#include "platform/engine/log.h"

namespace {

using E = QVVXElementType;
using Ability = QVCharacteristicMgr;

// Builds skills and ability tables for the factor tests, which ask either with bare element
// numbers through Against or with real combatants and skills. The ability table is shared through
// QVConfigTables::Instance(), so a test that fills it relies on TearDown to empty it again.
class ElementTest : public BattleTest {
 protected:
  // Sets just the id and the element; every other field keeps its default. The factor calls take a
  // raw pointer, so the test has to hold the returned pointer while it asks.
  std::shared_ptr<QVSkillInfo> Skill(std::int32_t id, std::int32_t element) {
    auto skill = std::make_shared<QVSkillInfo>();
    skill->m_id = id;
    skill->m_elementType = element;
    return skill;
  }
  // The factor of a skill of element s against a defender, attacker none.
  float Against(std::int32_t s, std::int32_t t1, std::int32_t t2 = -1) {
    // With no combatants and no skill, the rules that need one are skipped, which leaves the
    // chart, the weather and the handling of unknown elements.
    return QVVXElementCntx::GetElementFactor(s, t1, t2, nullptr, nullptr, nullptr);
  }
  // Replaces the whole property table with one that holds a single ability row, so a second call
  // drops the arguments of the first ability.
  void SetAbilityArgs(std::int32_t ability, std::vector<float> args) {
    auto property = std::make_shared<LocalDataProto::QVPropertyInfo>();
    auto& row = property->m_VxAbilityList.emplace_back();
    row.m_vxAbilityId = ability;
    row.m_speArgs = std::move(args);
    QVConfigTables::Instance().property = property;
  }
  void TearDown() override {
    // TearDown runs even after a failed assertion, so the made-up table does not reach the next
    // test.
    QVConfigTables::Instance().property.reset();
    BattleTest::TearDown();
  }
};

TEST_F(ElementTest, ChartHoldsOnlyTheFourFactors) {
  int superEffective = 0;
  for (int s = 0; s < 18; ++s) {
    for (int t = 0; t < 18; ++t) {
      const float f = QVVXElementCntx::GetFactor(s, t);
      ASSERT_TRUE(f == 0.0f || f == 0.5f || f == 1.0f || f == 2.0f) << s << "," << t;
      if (f == 2.0f) ++superEffective;
    }
  }
  // A cell mistyped as another legal factor passes the check above; the total catches it when a 2
  // is gained or lost. The Normal row adds none, the Fighting and Ground rows five each.
  EXPECT_EQ(superEffective, 51);
  EXPECT_FLOAT_EQ(QVVXElementCntx::GetFactor(E::E_FIRE, E::E_GRASS), 2.0f);
  EXPECT_FLOAT_EQ(QVVXElementCntx::GetFactor(E::E_ELECTRIC, E::E_GROUND), 0.0f);
  EXPECT_FLOAT_EQ(QVVXElementCntx::GetFactor(E::E_DRAGON, E::E_FAIRY), 0.0f);
  EXPECT_FLOAT_EQ(QVVXElementCntx::GetFactor(E::E_FAIRY, E::E_DRAGON), 2.0f);
}

// Every cell of the chart, one row per skill element, defenders in element
// order: 0 no effect, H half, 1 neutral, 2 double.
TEST_F(ElementTest, EveryCellOfTheChart) {
  struct Row {
    const char* skill;
    const char* against;
  };
  const Row chart[18] = {
      {"Normal", "11111H10H111111111"},
      {"Fighting", "21HH12H021111H212H"},
      {"Flying", "12111H21H112H11111"},
      {"Poison", "111HHH1H0112111112"},
      {"Ground", "110212H1221H211111"},
      {"Rock", "1H21H121H211112111"},
      {"Bug", "1HHH111HHH1212112H"},
      {"Ghost", "0111111211111211H1"},
      {"Steel", "11111211HHH1H12112"},
      {"Fire", "11111H212HH2112H11"},
      {"Water", "1111221112HH111H11"},
      {"Grass", "11HH22H1HH2H111H11"},
      {"Electric", "11210111112HH11H11"},
      {"Psychic", "12121111H1111H1101"},
      {"Ice", "11212111HHH211H211"},
      {"Dragon", "11111111H111111210"},
      {"Dark", "1H11111211111211HH"},
      {"Fairy", "121H1111HH11111221"},
  };
  for (int s = 0; s < 18; ++s) {
    // Checked before the inner loop, which indexes the string up to 17 and would run past the end
    // of a shorter row.
    ASSERT_EQ(std::string(chart[s].against).size(), 18u) << chart[s].skill;
    for (int t = 0; t < 18; ++t) {
      const char c = chart[s].against[t];
      // A digit becomes its value, so '2' gives 2. The four factors are exact in binary, which is
      // why the comparison below needs no tolerance.
      const float expected = c == 'H' ? 0.5f : static_cast<float>(c - '0');
      EXPECT_EQ(QVVXElementCntx::GetFactor(s, t), expected) << chart[s].skill << " against element " << t;
    }
  }
}

TEST_F(ElementTest, ElementsOutsideTheChartAreRefusedNotRead) {
  engine::LogCapture log;
  EXPECT_FLOAT_EQ(QVVXElementCntx::GetFactor(18, 0), 1.0f);
  EXPECT_FLOAT_EQ(QVVXElementCntx::GetFactor(0, -1), 1.0f);
  EXPECT_FLOAT_EQ(Against(E::E_ALL, E::E_FIRE), 1.0f);
  // Fire against Water is 0.5 on the chart, yet 1 is expected: one bad element voids the whole
  // ask, not just its own factor. The next line repeats this with the bad element in the second
  // slot.
  EXPECT_FLOAT_EQ(Against(E::E_FIRE, 40, E::E_WATER), 1.0f);
  EXPECT_FLOAT_EQ(Against(E::E_FIRE, E::E_WATER, 99), 1.0f);
  EXPECT_EQ(QVVXElementCntx::GetHighestFactorEle(-3, -1), E::E_NORMAL);
  // Six asks above, six errors in all, so an ask that logged twice or stayed silent would break
  // the count.
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 6u);
}

TEST_F(ElementTest, DualElementsMultiply) {
  struct Case {
    std::int32_t s, t1, t2;
    float factor;
  };
  // Fire gives 2 x 2 against Grass/Steel and 0.5 x 0.5 against Water/Rock. A single 0 wins over a
  // 2, as with Electric against Water/Ground. E_NOT_ELEMENT has no row in the chart and expects 1,
  // even against Ghost.
  for (const Case& c : {
           Case{E::E_FIRE, E::E_GRASS, E::E_STEEL, 4.0f},
           Case{E::E_FIRE, E::E_WATER, E::E_ROCK, 0.25f},
           Case{E::E_WATER, E::E_FIRE, E::E_GROUND, 4.0f},
           Case{E::E_ELECTRIC, E::E_WATER, E::E_GROUND, 0.0f},
           Case{E::E_ICE, E::E_DRAGON, E::E_FLYING, 4.0f},
           Case{E::E_NORMAL, E::E_GHOST, -1, 0.0f},
           Case{E::E_NOT_ELEMENT, E::E_GHOST, E::E_STEEL, 1.0f},
       }) {
    EXPECT_FLOAT_EQ(Against(c.s, c.t1, c.t2), c.factor) << c.s << " vs " << c.t1 << "/" << c.t2;
  }
}

TEST_F(ElementTest, GroundAgainstFlyingNeedsTheTargetGrounded) {
  TestCombatant* target = MakeCombatant("Steelkite", E::E_FLYING, E::E_STEEL);
  TestCombatant* attacker = MakeCombatant("Dig", E::E_GROUND);
  auto quake = Skill(QVSkillInfo::Earthquake, E::E_GROUND);
  // The chart gives 0 against Flying and 2 against Steel, and the 0 decides the product.
  EXPECT_FLOAT_EQ(QVVXElementCntx::GetElementFactor(attacker, quake.get(), target), 0.0f);
  GiveBuffer(target, QVCharacterBuffer::SmackDown);
  // Once the target is grounded its Flying factor counts as 1 instead of 0, so 1 x 2 leaves the 2
  // against Steel.
  EXPECT_FLOAT_EQ(QVVXElementCntx::GetElementFactor(attacker, quake.get(), target), 2.0f);

  // Thousand Arrows reaches an airborne target for a neutral hit.
  TestCombatant* bird = MakeCombatant("Bird", E::E_FLYING);
  auto arrows = Skill(QVSkillInfo::ThousandArrows, E::E_GROUND);
  EXPECT_FLOAT_EQ(QVVXElementCntx::GetElementFactor(attacker, arrows.get(), bird), 1.0f);
  // A levitating creature of another element is out of reach as well.
  TestCombatant* floater = MakeCombatant("Float", E::E_GHOST, -1, Ability::Levitate);
  // The chart has Ground against Ghost at 1, so the 0 comes from Levitate.
  EXPECT_FLOAT_EQ(QVVXElementCntx::GetElementFactor(attacker, quake.get(), floater), 0.0f);
}

TEST_F(ElementTest, StatusEffectsAndAbilitiesLiftImmunities) {
  TestCombatant* ghost = MakeCombatant("Ghost", E::E_GHOST);
  TestCombatant* attacker = MakeCombatant("Hornox", E::E_NORMAL);
  auto tackle = Skill(QVSkillInfo::Tackle, E::E_NORMAL);
  EXPECT_FLOAT_EQ(QVVXElementCntx::GetElementFactor(attacker, tackle.get(), ghost), 0.0f);
  GiveBuffer(ghost, QVCharacterBuffer::Foresight);
  EXPECT_FLOAT_EQ(QVVXElementCntx::GetElementFactor(attacker, tackle.get(), ghost), 1.0f);

  // A fresh Ghost without Foresight, so that Scrappy is what lifts the 0 here.
  TestCombatant* ghost2 = MakeCombatant("Ghost2", E::E_GHOST);
  attacker->SetCurrCharacteristicId(Ability::Scrappy);
  EXPECT_FLOAT_EQ(QVVXElementCntx::GetElementFactor(attacker, tackle.get(), ghost2), 1.0f);

  // Miracle Eye sets both factors to 1: not 2 against Dark/Fighting.
  TestCombatant* dark = MakeCombatant("Dark", E::E_DARK, E::E_FIGHTING);
  auto psychic = Skill(QVSkillInfo::Psychic, E::E_PSYCHIC);
  // 0 against Dark times 2 against Fighting. A null attacker is allowed: the skill then keeps its
  // own element.
  EXPECT_FLOAT_EQ(QVVXElementCntx::GetElementFactor(nullptr, psychic.get(), dark), 0.0f);
  GiveBuffer(dark, QVCharacterBuffer::MiracleEye);
  EXPECT_FLOAT_EQ(QVVXElementCntx::GetElementFactor(nullptr, psychic.get(), dark), 1.0f);
}

TEST_F(ElementTest, StrongWindsOnlyNeutraliseTheFlyingFactor) {
  WeatherMgr::SetCurrentWeather(WeatherMgr::BWStrongWinds);
  EXPECT_FLOAT_EQ(Against(E::E_ROCK, E::E_FLYING), 1.0f);
  // The chart product is 2 x 2 = 4; the winds cut the Flying 2 to 1 and leave the Fire 2 alone.
  // The Ice ask below has Flying in the second slot, so both positions are covered.
  EXPECT_FLOAT_EQ(Against(E::E_ROCK, E::E_FLYING, E::E_FIRE), 2.0f);
  EXPECT_FLOAT_EQ(Against(E::E_ICE, E::E_GRASS, E::E_FLYING), 2.0f);
  EXPECT_FLOAT_EQ(Against(E::E_FIGHTING, E::E_FLYING), 0.5f);  // only Rock, Electric and Ice
  // The weather is static state, so the winds would otherwise stay on for later asks. With them
  // gone, Rock against Flying/Fire is back at 2 x 2.
  WeatherMgr::SetCurrentWeather(WeatherMgr::BWNONE);
  EXPECT_FLOAT_EQ(Against(E::E_ROCK, E::E_FLYING, E::E_FIRE), 4.0f);
}

TEST_F(ElementTest, NamedSkillsWithTheirOwnFactors) {
  TestCombatant* water = MakeCombatant("Water", E::E_WATER);
  TestCombatant* mud = MakeCombatant("Mud", E::E_WATER, E::E_GROUND);
  auto freezeDry = Skill(QVSkillInfo::FreezeDry, E::E_ICE);
  EXPECT_FLOAT_EQ(QVVXElementCntx::GetElementFactor(nullptr, freezeDry.get(), water), 2.0f);
  // On the chart Ice gives 0.5 against Water and 2 against Ground, a product of 1. Freeze-Dry
  // counts Water as 2, so the result is 2 x 2.
  EXPECT_FLOAT_EQ(QVVXElementCntx::GetElementFactor(nullptr, freezeDry.get(), mud), 4.0f);

  TestCombatant* grass = MakeCombatant("Grass", E::E_GRASS);
  TestCombatant* ghost = MakeCombatant("Ghost", E::E_GHOST);
  TestCombatant* user = MakeCombatant("Talonbrawl", E::E_FIGHTING, E::E_FLYING);
  auto press = Skill(QVSkillInfo::FlyingPress, E::E_FIGHTING);
  // The expected values are the product of the Fighting and Flying rows: 1 x 2 against Grass, and
  // 0 x 1 against Ghost below.
  EXPECT_FLOAT_EQ(QVVXElementCntx::GetElementFactor(user, press.get(), grass), 2.0f);
  EXPECT_FLOAT_EQ(QVVXElementCntx::GetElementFactor(user, press.get(), ghost), 0.0f);
  // Either ability lifts the Fighting factor against Ghost from 0 to 1, and the Flying factor is 1
  // already, so the product becomes 1.
  user->SetCurrCharacteristicId(Ability::Researcher);
  EXPECT_FLOAT_EQ(QVVXElementCntx::GetElementFactor(user, press.get(), ghost), 1.0f);
  user->SetCurrCharacteristicId(Ability::Scrappy);
  EXPECT_FLOAT_EQ(QVVXElementCntx::GetElementFactor(user, press.get(), ghost), 1.0f);

  // A powder misses Grass outright, though Poison beats it on the chart.
  TestCombatant* rock = MakeCombatant("Rock", E::E_ROCK);
  auto powder = Skill(QVSkillInfo::PoisonPowder, E::E_POISON);
  EXPECT_FLOAT_EQ(QVVXElementCntx::GetElementFactor(nullptr, powder.get(), grass), 0.0f);
  // Rock has no powder rule, so the chart's 0.5 for Poison stands.
  EXPECT_FLOAT_EQ(QVVXElementCntx::GetElementFactor(nullptr, powder.get(), rock), 0.5f);
}

TEST_F(ElementTest, AttackerAbilitiesChangeTheSkillElementOrFixTheFactor) {
  TestCombatant* rock = MakeCombatant("Rock", E::E_ROCK);
  TestCombatant* attacker = MakeCombatant("Star", E::E_NORMAL, -1, Ability::RisingStar);
  auto tackle = Skill(QVSkillInfo::Tackle, E::E_NORMAL);
  // Normal becomes Steel: 2 against Rock instead of 0.5.
  EXPECT_FLOAT_EQ(QVVXElementCntx::GetElementFactor(attacker, tackle.get(), rock), 2.0f);
  attacker->SetCurrCharacteristicId(Ability::SkySkin);
  EXPECT_FLOAT_EQ(QVVXElementCntx::GetElementFactor(attacker, tackle.get(), rock), 0.5f);

  // Fighting against Rock is 2 on the chart, so the 3 expected below has to come from this row,
  // which must be in place before the ask.
  SetAbilityArgs(Ability::PunishSword, {3.0f});
  attacker->SetCurrCharacteristicId(Ability::PunishSword);
  auto chop = Skill(QVSkillInfo::KarateChop, E::E_FIGHTING);
  EXPECT_FLOAT_EQ(QVVXElementCntx::GetElementFactor(attacker, chop.get(), rock), 3.0f);

  // The Electrify status turns any skill electric.
  TestCombatant* bird = MakeCombatant("Bird", E::E_FLYING);
  // Clears Punish Sword so that the status alone changes the outcome: Normal against Flying is 1,
  // Electric against Flying 2.
  attacker->SetCurrCharacteristicId(0);
  GiveBuffer(attacker, QVCharacterBuffer::Electrify);
  EXPECT_FLOAT_EQ(QVVXElementCntx::GetElementFactor(attacker, tackle.get(), bird), 2.0f);
}

TEST_F(ElementTest, DefenderImmunitiesUnlessTheSkillIgnoresAbilities) {
  TestCombatant* target = MakeCombatant("Armor", E::E_NORMAL, -1, Ability::RockArmor);
  auto chop = Skill(QVSkillInfo::KarateChop, E::E_FIGHTING);
  // The chart gives 2 for Fighting against Normal; the ability turns it into 0.
  EXPECT_FLOAT_EQ(QVVXElementCntx::GetElementFactor(nullptr, chop.get(), target), 0.0f);
  auto sunsteel = Skill(QVSkillInfo::SunsteelStrike, E::E_STEEL);
  EXPECT_FLOAT_EQ(QVVXElementCntx::GetElementFactor(nullptr, sunsteel.get(), target), 1.0f);
  auto ember = Skill(QVSkillInfo::Ember, E::E_FIRE);
  TestCombatant* grassShield = MakeCombatant("Shield", E::E_GRASS, -1, Ability::IceShield);
  // Fire against Grass is 2 on the chart, and Ice Shield brings it down to 1 without voiding the
  // hit.
  EXPECT_FLOAT_EQ(QVVXElementCntx::GetElementFactor(nullptr, ember.get(), grassShield), 1.0f);

  // The bond effect of an element voids that element's attacks.
  TestCombatant* bonded = MakeCombatant("Bond", E::E_GRASS);
  // The shield ids run in element order from the Normal one, so adding E_FIRE, which is 9, picks
  // the shield against Fire. The cast makes this a plain integer sum.
  GiveBuffer(bonded, static_cast<std::int32_t>(QVCharacterBuffer::FATE_FIGHT_AVOID_NORMAL_ATTACK) + E::E_FIRE);
  EXPECT_FLOAT_EQ(QVVXElementCntx::GetElementFactor(nullptr, ember.get(), bonded), 0.0f);
}

// The automatic skill choice asks with the target alone: the target's own
// status effects and abilities still decide there.
TEST_F(ElementTest, TheTargetAloneStillBringsItsOwnRules) {
  struct Case {
    const char* name;
    std::int32_t skillElement, e1, e2, ability, buffer;
    float factor;
  };
  // An ability or buffer of 0 means none. Where a value differs from the chart, the target caused
  // it: Ground against Normal is 1 but drops to 0 with StealPower, and Fire against Grass falls
  // from 2 to 1 with IceShield.
  const Case cases[] = {
      {"ghost", E::E_NORMAL, E::E_GHOST, -1, 0, 0, 0.0f},
      {"ghost under Foresight", E::E_NORMAL, E::E_GHOST, -1, 0, QVCharacterBuffer::Foresight, 1.0f},
      {"dark under Miracle Eye", E::E_PSYCHIC, E::E_DARK, E::E_FIGHTING, 0, QVCharacterBuffer::MiracleEye, 1.0f},
      {"ground immunity by ability", E::E_GROUND, E::E_NORMAL, -1, Ability::StealPower, 0, 0.0f},
      {"fire softened by ability", E::E_FIRE, E::E_GRASS, -1, Ability::IceShield, 0, 1.0f},
      {"levitating out of reach", E::E_GROUND, E::E_GHOST, -1, Ability::Levitate, 0, 0.0f},
      {"flyer brought down", E::E_GROUND, E::E_FLYING, -1, 0, QVCharacterBuffer::SmackDown, 1.0f},
      {"plain", E::E_FIRE, E::E_GRASS, E::E_STEEL, 0, 0, 4.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestCombatant* target = MakeCombatant(c.name, c.e1, c.e2, c.ability);
    if (c.buffer != 0) GiveBuffer(target, c.buffer);
    EXPECT_FLOAT_EQ(QVVXElementCntx::GetElementFactor(c.skillElement, c.e1, c.e2, target, nullptr, nullptr), c.factor);
  }
}

// A status effect the rules read changes a factor only in its own matchup;
// beside it, on either side, the chart decides.
TEST_F(ElementTest, StatusEffectsChangeOnlyTheirOwnMatchups) {
  struct Case {
    const char* name;
    std::int32_t skillElement, e1, e2, targetBuffer, attackerBuffer;
    float factor;
  };
  const std::int32_t shieldOfFire =
      static_cast<std::int32_t>(QVCharacterBuffer::FATE_FIGHT_AVOID_NORMAL_ATTACK) + E::E_FIRE;
  // Foresight lifts just the Ghost factor, so Fighting against Normal/Ghost goes from 2 x 0 to 2 x
  // 1. Electrify makes the Normal skill Electric, hence 2 against Water and 0 against Ground,
  // where Normal would give 1 both times.
  const Case cases[] = {
      {"Foresight against a Rock", E::E_NORMAL, E::E_ROCK, -1, QVCharacterBuffer::Foresight, 0, 0.5f},
      {"Foresight against a Ghost", E::E_FIGHTING, E::E_NORMAL, E::E_GHOST, QVCharacterBuffer::Foresight, 0, 2.0f},
      {"Miracle Eye where Psychic hits", E::E_PSYCHIC, E::E_FIGHTING, -1, QVCharacterBuffer::MiracleEye, 0, 2.0f},
      {"Miracle Eye against a Dark", E::E_PSYCHIC, E::E_DARK, -1, QVCharacterBuffer::MiracleEye, 0, 1.0f},
      {"a shield of another element", E::E_WATER, E::E_FIRE, -1, shieldOfFire, 0, 2.0f},
      {"a shield of the skill's element", E::E_FIRE, E::E_GRASS, -1, shieldOfFire, 0, 0.0f},
      {"Electrify before a quiet target", E::E_NORMAL, E::E_WATER, -1, 0, QVCharacterBuffer::Electrify, 2.0f},
      {"Electrify before a watched target", E::E_NORMAL, E::E_GROUND, -1, QVCharacterBuffer::Foresight,
       QVCharacterBuffer::Electrify, 0.0f},
      {"a status the rules do not read", E::E_FIRE, E::E_GRASS, E::E_STEEL, QVCharacterBuffer::Taunt,
       QVCharacterBuffer::Taunt, 4.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both sides are made anew for each case, so no status carries over from the one before.
    TestCombatant* attacker = MakeCombatant("User", E::E_NORMAL);
    TestCombatant* target = MakeCombatant(c.name, c.e1, c.e2);
    if (c.targetBuffer != 0) GiveBuffer(target, c.targetBuffer);
    if (c.attackerBuffer != 0) GiveBuffer(attacker, c.attackerBuffer);
    // The id stays Tackle whatever the element, so the cases differ by element and status and not
    // by skill.
    auto skill = Skill(QVSkillInfo::Tackle, c.skillElement);
    EXPECT_FLOAT_EQ(QVVXElementCntx::GetElementFactor(attacker, skill.get(), target), c.factor);
  }
}

TEST_F(ElementTest, HighestFactorElement) {
  // Fairy also gives 2 against Dragon, but the search ends at Dark, which leaves Dragon as the
  // last match.
  EXPECT_EQ(QVVXElementCntx::GetHighestFactorEle(E::E_DRAGON, -1), E::E_DRAGON);
  EXPECT_EQ(QVVXElementCntx::GetHighestFactorEle(E::E_NORMAL, -1), E::E_FIGHTING);
  // Flying, Poison, Steel and Psychic all reach 2 against this pair, and Psychic comes last in
  // element order.
  EXPECT_EQ(QVVXElementCntx::GetHighestFactorEle(E::E_FIGHTING, E::E_FAIRY), E::E_PSYCHIC);
  // Ground and Fire both give 2 against Steel/Fairy; the later wins.
  EXPECT_EQ(QVVXElementCntx::GetHighestFactorEle(E::E_STEEL, E::E_FAIRY), E::E_FIRE);
}

}  // namespace
