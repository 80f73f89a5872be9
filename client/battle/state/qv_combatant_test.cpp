// The combatant record: stat stages and their broadcast, the combat
// statistics with stages, abilities, weather, status and field effects,
// absorb shields, elements, and the healing record.

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "client/battle/battle_test_support.h"
#include "client/battle/flow/qv_game_entity_utils.h"
#include "client/battle/state/qv_skill_info.h"
#include "client/battle/rules/qv_healing.h"
#include "client/core/qv_macro.h"

namespace {

using Ch = QVCharacteristicIds;
using BT = QVCharacterBuffer;
using E = QVVXElementTypes;
using Stage = std::tuple<AbilityLevelType, std::int32_t, QVCharacterEntity*>;

// Gives each test one creature per camp and a log of stage broadcasts. Both creatures have the
// same level 10 statistics, so the literal numbers in the tests can be worked out from the list in
// SetUp.
class CombatantTest : public BattleSidesTest {
 protected:
  // The base set-up must run first, since the sides and creatures are added to what it prepares.
  void SetUp() override {
    BattleSidesTest::SetUp();
    player_ = AddSide(CampType::E_PLAYER, 1);
    enemy_ = AddSide(CampType::E_ENEMY, 2);
    // Level 10: attack 30, defence 28, special attack 26, special defence 24, speed 22, HP 140.
    hero_ = AddCreature(player_, "hero", 10);
    foe_ = AddCreature(enemy_, "foe", 10);
    // The field manager is a singleton shared by the tests, so it is initialised again for each
    // one.
    QVFieldBufferMgr::Instance()->Init();
    // Broadcasts are logged in arrival order with their type, value and creature, which lets a
    // test compare the whole sequence or check that nothing was sent.
    events::Messenger::AddListener<AbilityLevelType, std::int32_t, QVCharacterEntity*>(
        QVMacro::E_CHARACTER_ABILITY_LEVEL_CHANGE, this,
        [this](AbilityLevelType t, std::int32_t v, QVCharacterEntity* c) { stages_.emplace_back(t, v, c); });
  }
  // Relies on GiveBuffer putting the new buffer at the end of the list, where its value is then
  // overwritten.
  void GiveValued(QVCharacterEntity* c, std::int32_t type, float value) {
    GiveBuffer(c, type);
    c->BufferList().back()->m_buffValue = value;
  }

  QVBattlePlayerEntity* player_ = nullptr;
  QVBattlePlayerEntity* enemy_ = nullptr;
  TestCombatant* hero_ = nullptr;
  TestCombatant* foe_ = nullptr;
  // Filled by the listener alone; tests clear it to leave out broadcasts caused by their own
  // preparation.
  std::vector<Stage> stages_;
};

// The broadcast carries the requested stage minus the current one, worked out before the clamp to
// -6..6. A listener can thus hear a larger change than the one that was stored.
TEST_F(CombatantTest, StageSettersBroadcastTheRequestedChangeThenClamp) {
  using Set = void (*)(QVCharacterEntity*, std::int32_t);
  using Get = std::int32_t (*)(const QVCharacterEntity*);
  // The setter and getter share one overloaded name, so each is wrapped in a lambda without
  // captures that converts to a plain function pointer.
  struct Case {
    Set set;
    Get get;
    AbilityLevelType type;
  };
  const Case cases[] = {
      {[](QVCharacterEntity* e, std::int32_t v) { e->AttackLevel(v); },
       [](const QVCharacterEntity* e) { return e->AttackLevel(); }, AbilityLevelType::E_Ability_Atk},
      {[](QVCharacterEntity* e, std::int32_t v) { e->SpecAttackLevel(v); },
       [](const QVCharacterEntity* e) { return e->SpecAttackLevel(); }, AbilityLevelType::E_Ability_SpeAtk},
      {[](QVCharacterEntity* e, std::int32_t v) { e->DefenseLevel(v); },
       [](const QVCharacterEntity* e) { return e->DefenseLevel(); }, AbilityLevelType::E_Ability_Def},
      {[](QVCharacterEntity* e, std::int32_t v) { e->SpecDefenseLevel(v); },
       [](const QVCharacterEntity* e) { return e->SpecDefenseLevel(); }, AbilityLevelType::E_Ability_SpeDef},
      {[](QVCharacterEntity* e, std::int32_t v) { e->SpeedLevel(v); },
       [](const QVCharacterEntity* e) { return e->SpeedLevel(); }, AbilityLevelType::E_Ability_Speed},
  };
  for (const Case& c : cases) {
    // All cases use the same creature and log, so entries of the previous case must go first.
    stages_.clear();
    c.set(hero_, 4);
    c.set(hero_, 9);
    EXPECT_EQ(c.get(hero_), 6);
    c.set(hero_, -6);
    c.set(hero_, -9);
    EXPECT_EQ(c.get(hero_), -6);
    // From 0, asking for 4 sends 4; asking for 9 sends 9 - 4 = 5 but stores 6; asking for -6 sends
    // -12; asking for -9 sends -3 and the stage stays at -6.
    const std::vector<Stage> want = {
        {c.type, 4, hero_}, {c.type, 5, hero_}, {c.type, -12, hero_}, {c.type, -3, hero_}};
    EXPECT_EQ(stages_, want) << static_cast<int>(c.type);
  }
}

// Accuracy and evasion are held within -6..6 and the vital stage within 0..3. Unlike the five
// stages above, these setters send no broadcast.
TEST_F(CombatantTest, AccuracyEvasionAndVitalStagesClampSilently) {
  hero_->AccuracyLevelValue(8);
  hero_->EvasionLevelValue(-8);
  EXPECT_EQ(hero_->AccuracyLevelValue(), 6);
  EXPECT_EQ(hero_->EvasionLevelValue(), -6);
  hero_->VitalLevel(5);
  EXPECT_EQ(hero_->VitalLevel(), 3);
  hero_->VitalLevel(-1);
  EXPECT_EQ(hero_->VitalLevel(), 0);
  EXPECT_TRUE(stages_.empty());
}

TEST_F(CombatantTest, ResetAblityLvGoesThroughTheSettersAndClearsStockpile) {
  hero_->AttackLevel(2);
  hero_->m_stockpileCount = 3;
  // Drops the broadcast of the +2 above, so that only those of the reset are counted.
  stages_.clear();
  hero_->ResetAblityLv();
  EXPECT_EQ(hero_->AttackLevel(), 0);
  EXPECT_EQ(hero_->m_stockpileCount, 0);
  // One broadcast for each of the five stages, including the four that were already 0. Attack
  // comes first, with 0 - 2 = -2.
  ASSERT_EQ(stages_.size(), 5u);
  EXPECT_EQ(stages_[0], Stage(AbilityLevelType::E_Ability_Atk, -2, hero_));
}

// The abilities shift the stage when it is read, after the clamp of the stored value, so a read
// can reach 7 or -7. IceCurtain adds 1 for its holder and an opposing RockLock takes 1 away;
// together they cancel out at 6.
TEST_F(CombatantTest, SpeedStageReadsIceCurtainAndOpposingRockLockUnclamped) {
  hero_->SpeedLevel(6);
  hero_->SetCurrCharacteristicId(Ch::IceCurtain);
  EXPECT_EQ(hero_->SpeedLevel(), 7);
  foe_->SetCurrCharacteristicId(Ch::RockLock);
  EXPECT_EQ(hero_->SpeedLevel(), 6);
  // Id 0 stands for no ability, which leaves only RockLock's -1 on the stored -6.
  hero_->SetCurrCharacteristicId(0);
  hero_->SpeedLevel(-6);
  EXPECT_EQ(hero_->SpeedLevel(), -7);
  // A fainted RockLock holder does not count.
  foe_->SetCurrHp(0);
  EXPECT_EQ(hero_->SpeedLevel(), -6);
}

// Each value is checked with and without a critical hit. The stage fractions are 2/5 at -3, 5/2 at
// 3, 2 at 2, 1/2 at -2 and 3/2 at 1.
TEST_F(CombatantTest, CriticalHitsIgnoreLoweredAttackAndRaisedDefence) {
  // The stage fields are written directly, so no setter and no broadcast is involved.
  hero_->m_attackLevelValue = -3;
  EXPECT_EQ(hero_->GetCurrPhysicalDamage(false, false), 12);  // 30 * 2/5
  EXPECT_EQ(hero_->GetCurrPhysicalDamage(true, false), 30);
  hero_->m_attackLevelValue = 3;
  EXPECT_EQ(hero_->GetCurrPhysicalDamage(true, false), 75);
  // With both flags set the ignore flag wins: even a raised stage, which a critical hit alone
  // would keep, is dropped.
  EXPECT_EQ(hero_->GetCurrPhysicalDamage(true, true), 30);

  hero_->m_defenseLevelValue = 2;
  EXPECT_EQ(hero_->GetCurrPhysicalDefend(false, false), 56);
  EXPECT_EQ(hero_->GetCurrPhysicalDefend(true, false), 28);
  hero_->m_defenseLevelValue = -2;
  // A lowered defence still counts on a critical hit: 28 at stage -2 is 14.
  EXPECT_EQ(hero_->GetCurrPhysicalDefend(true, false), 14);
  hero_->m_speDefenseLevelValue = 1;
  EXPECT_EQ(hero_->GetCurrMagicalDefend(), 36);
  EXPECT_EQ(hero_->GetCurrMagicalDefend(true, false), 24);
}

// The burn is applied after the ability, and each step is truncated. The plain attack is 30.
TEST_F(CombatantTest, BurnHalvesAttackExceptFacadeAndGuts) {
  struct Case {
    std::int32_t ability;
    bool facade;
    std::int32_t attack;
  };
  // No ability: 30 / 2 = 15. Facade: 30. Guts: 45 with no halving. Hustle: 45, then 22.5 cut to
  // 22. HugePower: 60, then 30.
  for (const Case& c : {Case{0, false, 15}, Case{0, true, 30}, Case{Ch::Guts, false, 45},
                        Case{Ch::Hustle, false, 22}, Case{Ch::HugePower, false, 30}}) {
    // Starts each row with exactly one burn and no buffer from the row before.
    hero_->BufferList().clear();
    GiveBuffer(hero_, BT::Burn);
    hero_->SetCurrCharacteristicId(c.ability);
    // Without this reset the Facade of the second row would also lift the halving in the rows
    // after it.
    hero_->m_currSkillClone = nullptr;
    if (c.facade) {
      hero_->m_currSkillClone = std::make_shared<QVSkillInfo>();
      hero_->m_currSkillClone->m_id = 400100256;
    }
    EXPECT_EQ(hero_->GetCurrPhysicalDamage(), c.attack) << c.ability << " facade " << c.facade;
  }
}

// The creature is made Rock in a sandstorm so that the two defences differ by more than their
// stored values: 28 against 24 * 1.5 = 36.
TEST_F(CombatantTest, WonderRoomSwapsTheDefencesAndPowerTrickTheAttackPair) {
  hero_->m_element1 = E::E_ROCK;
  WeatherMgr::SetCurrentWeather(WeatherMgr::BWSandstorm);
  EXPECT_EQ(hero_->GetCurrPhysicalDefend(), 28);
  EXPECT_EQ(hero_->GetCurrMagicalDefend(), 36);
  // Wonder Room exchanges the finished results, so the sandstorm bonus moves along to the physical
  // defence.
  QVFieldBufferMgr::Instance()->CreateFieldBuffer(1, QVFieldBufferMgr::QVFieldBuffer_WonderRoom, 5, 1, hero_);
  EXPECT_EQ(hero_->GetCurrPhysicalDefend(), 36);
  EXPECT_EQ(hero_->GetCurrMagicalDefend(), 28);
  // Removed before Power Trick is tried, because the two would otherwise both act on the defences.
  QVFieldBufferMgr::Instance()->RemoveFieldBuffer(QVFieldBufferMgr::QVFieldBuffer_WonderRoom);

  // Attack 30 and defence 28 change places, while the special defence keeps its 36.
  hero_->m_isPowerTrick = true;
  EXPECT_EQ(hero_->GetCurrPhysicalDamage(), 28);
  EXPECT_EQ(hero_->GetCurrPhysicalDefend(), 30);
  EXPECT_EQ(hero_->GetCurrMagicalDefend(), 36);
}

// The doublings build on each other: 22 becomes 44 through SwiftSwim in heavy rain and 88 with
// Tailwind.
TEST_F(CombatantTest, SpeedAppliesWeatherAbilityTailwindAndParalysisInOrder) {
  hero_->SetCurrCharacteristicId(Ch::SwiftSwim);
  WeatherMgr::SetCurrentWeather(WeatherMgr::BWHeavyRain);
  EXPECT_EQ(hero_->GetSpeed(), 44);
  QVFieldBufferMgr::Instance()->CreateFieldBuffer(1, QVFieldBufferMgr::QVFieldBuffer_Tailwind, 4, 1, hero_);
  EXPECT_EQ(hero_->GetSpeed(), 88);
  // The rain is the same for both creatures, but this one has neither SwiftSwim nor a Tailwind on
  // its side.
  EXPECT_EQ(foe_->GetSpeed(), 22);  // the other side has no tailwind

  GiveBuffer(foe_, BT::Paralysis);
  EXPECT_EQ(foe_->GetSpeed(), 11);
  EXPECT_FLOAT_EQ(foe_->GetSpeedBonus(), -0.25f);
  // The paralysis is still there; QuickFeet replaces its halving with a factor of 1.5, so 22 gives
  // 33.
  foe_->SetCurrCharacteristicId(Ch::QuickFeet);
  EXPECT_EQ(foe_->GetSpeed(), 33);
}

// A stored dodge of 50 must have no influence: the value comes from item, ability and weather
// alone. A null attacker is accepted.
TEST_F(CombatantTest, DodgeIgnoresTheStoredValueAndHitRateReadsAbilities) {
  hero_->SetDodge(50);
  EXPECT_FLOAT_EQ(hero_->GetDodge(nullptr), 0.0f);
  hero_->SetCurrCharacteristicId(Ch::SandVeil);
  WeatherMgr::SetCurrentWeather(WeatherMgr::BWSandstorm);
  EXPECT_FLOAT_EQ(hero_->GetDodge(nullptr), 0.2f);
  // A mold breaker does not see SandVeil.
  foe_->SetCurrCharacteristicId(Ch::MoldBreaker);
  EXPECT_FLOAT_EQ(hero_->GetDodge(foe_), 0.0f);

  // The base rate reads as 1.0 and Compoundeyes multiplies it by 1.3, so a rate above 1 is
  // expected.
  EXPECT_FLOAT_EQ(hero_->GetHitRate(), 1.0f);
  hero_->SetCurrCharacteristicId(Ch::Compoundeyes);
  EXPECT_FLOAT_EQ(hero_->GetHitRate(), 1.3f);
}

// The values come from different places but add up as fractions: 0.05 + 0.1 + 0.2 = 0.35. A
// tolerance is used because the floats do not sum exactly.
TEST_F(CombatantTest, CriticalChanceSumsOwnPassiveAndSharedRecords) {
  hero_->SetCriticalChance(0.05f);
  GiveValued(hero_, BT::E_INCREASE_CRITICAL_CHANCE, 0.1f);
  LocalDataProto::QVLocalBuffInfo shared;
  shared.m_buffType = BT::E_INCREASE_CRITICAL_CHANCE;
  shared.m_propertyValue = 0.2f;
  // The shared list belongs to a camp, so the creature on the enemy side must still read 0.
  store_->GetSharedBuffList(CampType::E_PLAYER).push_back(shared);
  EXPECT_NEAR(hero_->GetCriticalChance(), 0.35f, 1e-6);
  EXPECT_NEAR(foe_->GetCriticalChance(), 0.0f, 1e-6);
}

// Without a shield the full 100 returns. The physical share of 0.3 absorbs 30 and leaves 70, and
// the magical share of 0.5 leaves 50.
TEST_F(CombatantTest, AbsorbShieldTakesItsShareAndPrefersTheHpLimitShield) {
  EXPECT_EQ(hero_->DoAbsorbsBufferDecHp(100, true), 100);
  // The magical shield is added first, which shows that the search goes by type and not by
  // position for a physical hit.
  GiveValued(hero_, BT::E_MAGICAL_ABSORBS_SHIELD, 0.5f);
  GiveValued(hero_, BT::E_PHYSICAL_ABSORBS_SHIELD, 0.3f);
  EXPECT_EQ(hero_->DoAbsorbsBufferDecHp(100, true), 70);
  EXPECT_EQ(hero_->m_absorbsDamageCntx.m_absorbsDamage, 30);
  EXPECT_EQ(hero_->m_absorbsDamageCntx.m_buffType, BT::E_PHYSICAL_ABSORBS_SHIELD);
  EXPECT_EQ(hero_->DoAbsorbsBufferDecHp(100, false), 50);
  EXPECT_EQ(hero_->DoAbsorbsBufferDecHp(0, true), 0);
  // Added last and with the smallest share, yet it is chosen before the physical shield: 100 - 10
  // = 90.
  GiveValued(hero_, BT::E_HP_LIMIT_ABSORBS_SHIELD, 0.1f);
  EXPECT_EQ(hero_->DoAbsorbsBufferDecHp(100, true), 90);
  EXPECT_EQ(hero_->BufferList().size(), 3u);  // shields are not used up here
}

// The first slot refuses -1, while the second accepts it as empty. Only accepted changes send an
// event, with the slot number, the new element and the creature.
TEST_F(CombatantTest, ElementSlotsAndTheirEvents) {
  std::vector<std::tuple<std::int32_t, std::int32_t, QVCharacterEntity*>> changes;
  events::Messenger::AddListener<std::int32_t, std::int32_t, QVCharacterEntity*>(
      QVMacro::BATTLE_CHANGE_TYPE, this,
      [&](std::int32_t slot, std::int32_t e, QVCharacterEntity* c) { changes.emplace_back(slot, e, c); });
  hero_->m_element1 = E::E_WATER;
  hero_->m_element2 = E::E_FLYING;
  hero_->ChangeElement1(-1);
  EXPECT_EQ(hero_->GetElement1(), E::E_WATER);
  hero_->ChangeElement2(-1);
  EXPECT_EQ(hero_->GetElement2(), -1);
  hero_->ChangeElement3(E::E_GRASS);
  hero_->ChangeElement1(101);
  // Of the four calls only two are reported: the first slot sends nothing for -1 or for 101.
  const decltype(changes) want = {{2, -1, hero_}, {3, E::E_GRASS, hero_}};
  EXPECT_EQ(changes, want);

  hero_->m_defaultElement1 = E::E_FIRE;
  hero_->m_defaultElement2 = -1;
  // The first two slots return to their defaults, and the third, which has none set here, is
  // emptied to -1.
  hero_->ResetElement();
  EXPECT_EQ(std::make_tuple(hero_->GetElement1(), hero_->GetElement2(), hero_->GetElement3()),
            std::make_tuple(static_cast<std::int32_t>(E::E_FIRE), -1, -1));

  // After the reset the creature has empty slots too, but two empty slots are not a shared
  // element, and -1 cannot be asked for as if it were one.
  TestCombatant* blank = MakeCombatant("blank", -1);
  EXPECT_FALSE(hero_->IsExistSameElementType(blank));
  EXPECT_FALSE(blank->IsContainElementType(-1));
}

// The third slot is changed while the first stays Water, so an immunity found here must come from
// reading beyond the first slot.
TEST_F(CombatantTest, ElementImmunitiesReadEverySlot) {
  constexpr std::int32_t kThunderWave = 400100004, kSpore = 400100158, kVineWhip = 400100035;
  hero_->m_element1 = E::E_WATER;
  EXPECT_FALSE(hero_->SkillNoEffectByType(kThunderWave));
  hero_->m_element3 = E::E_GROUND;
  EXPECT_TRUE(hero_->SkillNoEffectByType(kThunderWave));
  hero_->m_element3 = E::E_GRASS;
  EXPECT_FALSE(hero_->SkillNoEffectByType(kThunderWave));
  EXPECT_TRUE(hero_->SkillNoEffectByType(kSpore));
  // The Grass immunity goes by particular skills: this one still takes effect on a creature with a
  // Grass slot.
  EXPECT_FALSE(hero_->SkillNoEffectByType(kVineWhip));
  // Every skill a Grass creature shrugs off, and Thunder Wave only on Ground.
  for (std::int32_t grassProof : {400100034, 400100036, 400100037, 400100050, 400100158})
    EXPECT_TRUE(hero_->SkillNoEffectByType(grassProof)) << grassProof;
  // The same five skills are tried on Ground to show that the immunity belongs to Grass and not to
  // a filled third slot.
  hero_->m_element3 = E::E_GROUND;
  for (std::int32_t grassProof : {400100034, 400100036, 400100037, 400100050, 400100158})
    EXPECT_FALSE(hero_->SkillNoEffectByType(grassProof)) << grassProof;
  hero_->m_element3 = E::E_GRASS;

  QVSkillInfo leech;
  leech.m_id = 400100034;
  std::string text;
  // This query looks for an effect already in place, not at elements: the creature is Grass, yet
  // the answer is false until it carries LeechSeed.
  EXPECT_FALSE(hero_->SkillsNoEffectByRepeat(&leech, text));
  GiveBuffer(hero_, BT::LeechSeed);
  EXPECT_TRUE(hero_->SkillsNoEffectByRepeat(&leech, text));
}

// The fixed damage of each skill that deals it, against a target that is or
// is not immune to the skill's element (the user is level 10).
TEST_F(CombatantTest, FixedDamageOfEachSkillAsTabled) {
  using S = QVSkillInfo;
  // Injury.Type is a plain integer, so the skill classes are converted once for use in the table.
  constexpr std::int32_t kPhysical = static_cast<std::int32_t>(S::ClassType::E_PHYSICAL);
  constexpr std::int32_t kSpecial = static_cast<std::int32_t>(S::ClassType::E_SPECIAL);
  // One row is one complete situation. Unless an injury type is given, the user has taken no hit,
  // which is what the counter skills depend on.
  struct Row {
    const char* name;
    std::int32_t skill;
    std::int32_t element;
    std::int32_t targetElement;
    std::int64_t targetHp;
    std::int32_t injuryType;  // 0: no injury taken
    bool injuryFromTarget;
    float injury;
    std::int32_t damage;
  };
  // Fractions are cut: half of 91 is 45, twice 12.6 is 25, one and a half times 11 is 16. Super
  // Fang still deals 1 to a target with 1 HP. An immune target gives 0, except for the two skills
  // marked "still".
  const Row rows[] = {
      {"Dragon Rage deals its argument", S::DragonRage, E::E_DRAGON, E::E_WATER, 100, 0, false, 0, 40},
      {"Dragon Rage on a Fairy still", S::DragonRage, E::E_DRAGON, E::E_FAIRY, 100, 0, false, 0, 40},
      {"Sonic Boom on a Ghost still", S::SonicBoom, E::E_NORMAL, E::E_GHOST, 100, 0, false, 0, 40},
      {"Seismic Toss: the user's level", S::SeismicToss, E::E_FIGHTING, E::E_WATER, 100, 0, false, 0, 20},
      {"Seismic Toss on a Ghost", S::SeismicToss, E::E_FIGHTING, E::E_GHOST, 100, 0, false, 0, 0},
      {"Night Shade on a Normal", S::NightShade, E::E_GHOST, E::E_NORMAL, 100, 0, false, 0, 0},
      {"Night Shade on a Water", S::NightShade, E::E_GHOST, E::E_WATER, 100, 0, false, 0, 20},
      {"Super Fang halves", S::SuperFang, E::E_NORMAL, E::E_WATER, 91, 0, false, 0, 45},
      {"Super Fang on 1 HP", S::SuperFang, E::E_NORMAL, E::E_WATER, 1, 0, false, 0, 1},
      {"Counter doubles a physical hit", S::Counter, E::E_FIGHTING, E::E_WATER, 100, kPhysical, true, 12.6f, 25},
      {"Counter after a special hit", S::Counter, E::E_FIGHTING, E::E_WATER, 100, kSpecial, true, 12, 0},
      {"Counter on a Ghost", S::Counter, E::E_FIGHTING, E::E_GHOST, 100, kPhysical, true, 12, 0},
      {"Counter on another's hit", S::Counter, E::E_FIGHTING, E::E_WATER, 100, kPhysical, false, 12, 0},
      {"Mirror Coat doubles a special hit", S::MirrorCoat, E::E_PSYCHIC, E::E_WATER, 100, kSpecial, true, 10, 20},
      {"Mirror Coat after a physical hit", S::MirrorCoat, E::E_PSYCHIC, E::E_WATER, 100, kPhysical, true, 10, 0},
      {"Metal Burst takes one and a half", S::MetalBurst, E::E_STEEL, E::E_WATER, 100, kSpecial, true, 11, 16},
      {"Metal Burst on another's hit", S::MetalBurst, E::E_STEEL, E::E_WATER, 100, kSpecial, false, 11, 0},
      {"any other skill", S::Tackle, E::E_NORMAL, E::E_WATER, 100, 0, false, 0, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    QVSkillInfo skill;
    skill.m_id = row.skill;
    skill.m_elementType = row.element;
    // Set for all rows alike, though only some skills use them: the 40 is Dragon Rage's argument,
    // and level 10 times 2 matches the 20 of Seismic Toss.
    skill.m_scaleCoefficient = 2;
    skill.m_modeArgsList = std::vector<float>{40};
    foe_->m_element1 = row.targetElement;
    // The second slot is emptied so that the row's element alone decides immunity.
    foe_->m_element2 = -1;
    // The maximum is set before the current HP, leaving room for each row's value of up to 100.
    foe_->SetDefaultHp(140);
    foe_->SetCurrHp(row.targetHp);
    // Hits recorded for an earlier row would otherwise be answered by a later counter skill.
    hero_->InjuryList().clear();
    if (row.injuryType != 0) {
      QVCharacterEntity::Injury injury;
      // For another's hit only the card id differs; the attacker pointer still names the target.
      // The expected 0 therefore shows that the id is what gets matched.
      injury.CardId = row.injuryFromTarget ? foe_->m_cardInfo->id : foe_->m_cardInfo->id + 1000;
      injury.m_attacker = foe_;
      injury.Type = row.injuryType;
      injury.InjuryValue = row.injury;
      hero_->InjuryList().push_back(injury);
    }
    EXPECT_EQ(QVGameEntityUtils::SpecStaticDamage(&skill, hero_, foe_), row.damage);
  }
  hero_->InjuryList().clear();
}

// HP is kept with a fraction but read as a whole number, so 0.6 left reads as 0 and counts as
// dead. Additions are held between 0 and the maximum of 140.
TEST_F(CombatantTest, HpIsStoredAboveTheWholeNumberAndReadTruncated) {
  hero_->m_currHp = 0.6;
  EXPECT_TRUE(hero_->IsDead());
  EXPECT_TRUE(hero_->IsIdleOrDead());
  hero_->SetCurrHp(70);
  EXPECT_EQ(hero_->GetCurrHp(), 70);
  EXPECT_FLOAT_EQ(hero_->GetHpLeftPercent(), 0.5f);
  hero_->AddCurrHp(500, false, false, false);
  EXPECT_EQ(hero_->GetCurrHp(), 140);
  hero_->AddCurrHp(-500, false, false, false);
  EXPECT_EQ(hero_->GetCurrHp(), 0);
}

TEST_F(CombatantTest, SmallAccessorsByTable) {
  // The speed depends on the standing position alone and follows no rising order, so each position
  // is listed.
  for (auto [pos, speed] : {std::pair{0, 40}, {1, 18}, {2, 16}, {3, 28}, {4, 22}, {5, 32}, {6, 40}}) {
    hero_->m_standPos = pos;
    EXPECT_EQ(hero_->GetBulletSpeed(), speed) << pos;
  }
  // Distances 5, 8, 12 and 20 have speeds of their own. The values between them give 12 again, so
  // these are not ranges in which a larger distance means a faster run.
  for (auto [d, speed] : {std::pair{3.0f, 12}, {5.0f, 14}, {6.0f, 12}, {8.0f, 16}, {10.0f, 12}, {12.0f, 20},
                          {15.0f, 12}, {20.0f, 24}}) {
    EXPECT_EQ(QVCharacterEntity::GetRunningSpeed({}, {d, 0, 0}), speed) << d;
  }
  // Preparing to attack counts as idle as well as being a state of its own, whereas being hit is
  // neither idle nor dead.
  hero_->m_battleState = QVEntityBattleState::E_PREPARE_TO_ATTACK;
  EXPECT_TRUE(hero_->IsIdle());
  EXPECT_TRUE(hero_->IsPrepareToAttack());
  hero_->m_battleState = QVEntityBattleState::E_BE_HITTED;
  EXPECT_FALSE(hero_->IsIdleOrDead());
  EXPECT_FLOAT_EQ(hero_->GetHeadBuffEffHeight(), 2.5f);
  EXPECT_FLOAT_EQ(hero_->GetHitPoint().y, 1.2f);
}

// Healing can be made from a profile record or from separate values. The last argument of the
// record form ends up as the skill type and must survive a clone.
TEST(HealingTest, CreateFormsAndDestroyDelay) {
  LocalDataProto::QVCharacterProfHealingInfo config;
  config.m_effectPath = "Effects/Heal";
  config.m_healingHp = 25;
  config.m_delay = 0.4f;
  const auto healing = QVHealing::Create(config, nullptr, 4);
  EXPECT_EQ(healing->m_effectPath, "Effects/Heal");
  EXPECT_FLOAT_EQ(healing->m_healingHp, 25);
  EXPECT_EQ(healing->m_belongSkillType, 4);
  EXPECT_EQ(healing->Clone()->m_belongSkillType, 4);

  // A 0 passed as the fourth argument reads back as 0, but leaving it out gives a delay of 2.
  EXPECT_FLOAT_EQ(QVHealing::Create("fx", 10, 0.5f, 0)->DelayToDestroy(), 0.0f);
  EXPECT_FLOAT_EQ(QVHealing::Create("fx", 10, 0.5f)->DelayToDestroy(), 2.0f);
  EXPECT_FLOAT_EQ(QVHealing::Create("fx", 10, 0.5f, 3)->m_delay, 0.5f);
  // Given to the setter, 0 reads back as 2, unlike the 0 passed at creation above.
  healing->DelayToDestroy(0);
  EXPECT_FLOAT_EQ(healing->DelayToDestroy(), 2.0f);
}

}  // namespace

namespace {

// Statistics given outright, the same for every card.
class FixedStatsSource : public QVBattleCreatureSource {
 public:
  explicit FixedStatsSource(QVBattleAbilityStats stats) : stats_(stats) {}
  // Both arguments are ignored on purpose, so whichever card is asked about gets the same answer.
  std::optional<QVBattleAbilityStats> GetCharacterAbility(
      const protocol::Card& /*card*/, const LocalDataProto::QVLocalCharacterInfo* /*species*/) const override {
    return stats_;
  }

 private:
  QVBattleAbilityStats stats_;
};

// The highest base statistic: ties go to the earlier one; speed wins only
// when strictly above the other four.
TEST_F(CombatantTest, FindMaxAbilityNamesTheHighestStatTiesToTheEarlier) {
  // The expected number is the position of the winning statistic in this field order, from 1 for
  // attack to 5 for speed.
  struct Row {
    std::int32_t atk, def, spAtk, spDef, speed, expected;
  };
  // Equal 30s in attack and special attack give 1; three 40s give 2, so speed loses its tie. At 11
  // against 10 speed wins by one point, and with all five equal the answer is 1.
  for (const Row& r : {Row{30, 10, 30, 10, 10, 1}, Row{10, 40, 10, 40, 40, 2}, Row{10, 10, 50, 20, 20, 3},
                       Row{10, 10, 10, 60, 59, 4}, Row{10, 10, 10, 10, 11, 5}, Row{10, 10, 10, 10, 10, 1}}) {
    SCOPED_TRACE(r.expected);
    QVBattleAbilityStats s;
    s.m_physicalDmg = r.atk;
    s.m_physicalDef = r.def;
    s.m_magicalDmg = r.spAtk;
    s.m_magicalDef = r.spDef;
    s.m_speed = r.speed;
    // The new source replaces the previous row's, so the same creature is measured with different
    // numbers.
    QVBattleCreatureSource::Install(std::make_shared<FixedStatsSource>(s));
    EXPECT_EQ(hero_->FindMaxAbility(), r.expected);
  }
  // With no old card there is nothing to look statistics up for, and 0 says that no statistic was
  // named.
  hero_->m_oldCardInfo.reset();
  EXPECT_EQ(hero_->FindMaxAbility(), 0);
}

}  // namespace

namespace {

// The skill effects of the profile: a record with a skill type ends the list;
// on the enemy camp the offset is mirrored; each is made hidden.
TEST_F(CombatantTest, SkillEffectListStopsAtASkillTypedRecordAndMirrorsTheEnemysOffsets) {
  // Records differ only in path and skill type, so the type alone can explain why one is left out.
  // The position text is read as an offset of x, y and z.
  auto record = [](const char* path, std::int32_t skillType) {
    LocalDataProto::QVCharacterProfEffectInfo info;
    info.m_path = path;
    info.m_skillType = skillType;
    info.m_position = "1,2,3";
    info.m_belongSkillId = 400100001;
    return info;
  };
  // The same records are used for a creature of each camp, so the sign of the x offset is the one
  // expected difference.
  for (TestCombatant* c : {hero_, foe_}) {
    SCOPED_TRACE(c->m_characterName);
    // The third record has a skill type and ends the reading. The fourth has type 0 but is not
    // reached, so two effects remain instead of three.
    c->m_effectInfoList = {record("Effects/glow_a", 0), record("Effects/glow_b", 0), record("Effects/glow_c", 1),
                           record("Effects/glow_d", 0)};
    c->InitEffectList();
    ASSERT_EQ(c->m_activeSkillEffectList.size(), 2u);
    for (const QVEffectProperty& e : c->m_activeSkillEffectList) {
      engine::GameObject* go = e.m_instance.Get();
      ASSERT_NE(go, nullptr);
      // The effect object exists from the start but stays inactive after the list is built.
      EXPECT_FALSE(go->activeSelf());
      // Only x is checked as mirrored, 1 becoming -1 for the enemy camp; y stays 2 for both.
      EXPECT_FLOAT_EQ(go->transform().localPosition.x, c == foe_ ? -1.0f : 1.0f);
      EXPECT_FLOAT_EQ(go->transform().localPosition.y, 2.0f);
      EXPECT_EQ(e.m_belongSkillId, 400100001);
    }
    // The list keeps the order of the records, and the effect's name is its full path.
    EXPECT_EQ(c->m_activeSkillEffectList[1].m_effectName, "Effects/glow_b");
  }
}

}  // namespace
