// The hit half of a battle: the damage product, HP changes with faints and
// last-HP saves, berries, held items, the attack queue and projectiles that
// land by time.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "client/battle/battle_test_support.h"
#include "client/battle/flow/qv_attack_cntx.h"
#include "client/battle/flow/qv_bullet.h"
#include "client/battle/flow/qv_bullet_manager.h"
#include "client/battle/flow/qv_game_entity_utils.h"
#include "client/battle/state/qv_item_types.h"
#include "client/config/qv_config_load.h"
#include "client/core/qv_macro.h"
#include "platform/engine/log.h"

namespace {

using BT = QVCharacterBuffer;
using E = QVVXElementTypes;
using S = QVSkillIds;
using Ch = QVCharacteristicIds;

// Builds a skill with a hit rate of 1 and 10 PP, so that id, element, class and power are what a
// case varies. Tests that need a mode, a priority or another hit rate set it on the returned
// object before they hand it to a shot.
std::shared_ptr<QVSkillInfo> Skill(std::int32_t id, std::int32_t element, bool physical, float power) {
  auto s = std::make_shared<QVSkillInfo>();
  s->m_id = id;
  s->m_elementType = element;
  s->m_classType = static_cast<std::int32_t>(physical ? QVSkillInfo::ClassType::E_PHYSICAL
                                                      : QVSkillInfo::ClassType::E_SPECIAL);
  s->m_skillPower = power;
  s->m_hitRate = 1;
  s->m_currPPVal = 10;
  return s;
}

// The equip effect is put in place here in every case, because Hold reads it through the optional
// without a check. `args` become the item's own parameters, such as the 1.0 that makes a focus
// band hold for certain, and `chance` goes into the effect's hit rate.
LocalDataProto::QVLocalItemInfo HeldItem(std::int32_t type, std::vector<float> args = {}, float chance = 0) {
  LocalDataProto::QVLocalItemInfo item;
  item.m_id = 9000 + type;
  LocalDataProto::QVLocalItemEquipEffect effect;
  effect.m_equipmentType = type;
  effect.m_speParaList = std::move(args);
  effect.m_buffHitRate = chance;
  item.m_equipEffectInfo.emplace(effect);
  return item;
}

// Fixture with one level 10 creature on each side: the hero on side 1 and the foe on side 2. The
// helpers form a chain: Shot builds what an attack would launch, Damage runs that through the
// formula under a chosen seed, and Bullet skips the formula and starts from a finished damage
// figure. Tests pick the entry point by which of these stages they check.
class HitTest : public BattleSidesTest {
 protected:
  void SetUp() override {
    BattleSidesTest::SetUp();
    player_ = AddSide(CampType::E_PLAYER, 1);
    enemy_ = AddSide(CampType::E_ENEMY, 2);
    // Level 10: attack 30, defence 28, special attack 26, special defence 24, speed 22, HP 140.
    hero_ = AddCreature(player_, "hero", 10);
    foe_ = AddCreature(enemy_, "foe", 10);
    // The manager is reached through one shared instance, so it is initialised for each test;
    // otherwise a screen or terrain laid by an earlier test could still be up here. The
    // table-driven tests repeat this call between rows for the same reason.
    QVFieldBufferMgr::Instance()->Init();
    for (TestCombatant* c : {hero_, foe_}) {
      c->m_qualityAblity.emplace().m_phyDmg = 1;
      c->m_starAblity.emplace().m_physicalAtkRate = 1;
    }
  }
  // Sets the item and the separate list of its parameters together. Setting the item alone would
  // leave the parameters of whatever was held before. The item is copied, so changing the caller's
  // item later has no effect until Hold is called again.
  void Hold(TestCombatant* c, const LocalDataProto::QVLocalItemInfo& item) {
    c->m_equipmentItemInfo = item;
    c->m_equipmentSpeArgs = item.m_equipEffectInfo->m_speParaList;
  }

  // The shot the volley would fire at the target.
  QVBullet::Info Shot(QVCharacterEntity* attacker, QVCharacterEntity* target, std::shared_ptr<QVSkillInfo> skill,
                      bool critical) {
    // `m_isHit` is set by hand, so no accuracy roll decides the outcome, and the critical flag is
    // given by the caller instead of being drawn from the critical level.
    QVBullet::Info info;
    info.SetInfo(LocalDataProto::QVCharacterProfBulletInfo{}, std::move(skill), attacker);
    info.SetTargetEntity(target);
    info.m_isHitVitalpart = critical;
    info.m_isHit = true;
    // What goes in here is the attacker's attack figure, not the final damage: 30 for a plain
    // physical hit by the hero, 26 for a special one. The step has to follow SetInfo, because
    // element and class are read back from `m_prof` and not from the skill, which has already been
    // moved away.
    info.m_prof.m_damage = static_cast<float>(
        attacker->GetCurrDamage(info.m_prof.m_elementType, info.m_prof.m_isPhysical, critical, false));
    return info;
  }
  // The shot is built before the generator is seeded, so nothing drawn while building it can shift
  // the sequence. After seeding, the spread has to be the first number drawn by Create and
  // CalcDamage together, since SpreadFor predicts it from the first draw alone. An extra draw
  // placed ahead of it would break the comparisons.
  float Damage(QVCharacterEntity* attacker, QVCharacterEntity* target, std::shared_ptr<QVSkillInfo> skill,
               bool critical, std::int64_t seed, QVAttackCntx* out = nullptr) {
    QVBullet::Info info = Shot(attacker, target, std::move(skill), critical);
    QVGameUtils::CreateGameRandom(seed);
    QVAttackCntx cntx = QVAttackCntx::Create(info, target);
    std::string tip;
    float d = QVBattleDataMgr::CalcDamage(cntx, tip);
    // Copied after CalcDamage has run, so the caller sees the context as it stands once the damage
    // is worked out, including the mark for a super effective hit.
    if (out) *out = cntx;
    return d;
  }
  // Seeds the shared generator anew and takes one draw, so it disturbs any sequence in progress.
  // Callers therefore use it before a seeded run or after the result is already stored. Both 85
  // and 100 can come up: the edge test searches for a seed that gives exactly 100.
  static std::int32_t SpreadFor(std::int64_t seed) {
    QVGameUtils::CreateGameRandom(seed);
    return QVGameUtils::RandomRange(85, 100);
  }
  // A tackle from the hero at the foe, hitting for `finalDamage` after about
  // 0.3 s of flight and `comboDelay`.
  QVBullet::Info FlyingTackle(float finalDamage, float comboDelay) {
    QVBullet::Info info;
    info.SetInfo(LocalDataProto::QVCharacterProfBulletInfo{}, Skill(S::Tackle, E::E_NORMAL, true, 40), hero_);
    info.SetTargetEntity(foe_);
    info.m_isHit = true;
    info.m_finalDamage = finalDamage;
    // Three units from a launch at the origin; with the flight of about 0.3 s that is a speed of
    // roughly 10 units a second. Moving this point changes the landing times that the timing tests
    // expect.
    info.m_targetPos = {3, 0, 0};
    info.m_combotHitDelay = comboDelay;
    return info;
  }

  // A projectile component for the pipeline; no frame runs it.
  QVBullet* Bullet(QVCharacterEntity* attacker, QVCharacterEntity* target, std::shared_ptr<QVSkillInfo> skill,
                   float finalDamage) {
    // The figure is written straight into the projectile's info, so neither the spread nor the
    // attack and defence ratio touches it. What a test then sees is only what the later steps do
    // to it, such as a screen, Protect or a last-HP save.
    return HittingBullet(attacker, target, skill, [finalDamage](QVBullet::Info& info) { info.m_finalDamage = finalDamage; });
  }


 public:
  // These are public because the table rows hold functions that take a `HitTest*`. A test body is
  // a class derived from HitTest, and C++ does not let a derived class reach protected members
  // through a pointer to its base.
  QVBattlePlayerEntity* player_ = nullptr;
  QVBattlePlayerEntity* enemy_ = nullptr;
  TestCombatant* hero_ = nullptr;
  TestCombatant* foe_ = nullptr;
};

// The product in its fixed grouping, from hand-worked inputs.
float Product(std::int32_t r, float e, float critical, float stab, float power, float attack, float defence,
              std::int32_t level) {
  // The grouping matters as much as the numbers: float rounding depends on the order of
  // operations, and EXPECT_FLOAT_EQ allows a difference of only a few units in the last place.
  // Regrouping the factors here or in the battle code could make rows fail without any rule having
  // changed.
  const float factors = 1.0f * ((static_cast<float>(r) * 0.01f) * (e * ((critical * stab) * 1.0f)));
  // Level 10 gives 30 x 0.004 = 0.12 and level 50 gives 110 x 0.004 = 0.44. For a plain hit of
  // power 40, attack 30 and defence 28 at level 10, the next line gets 40 x 1.0714 x 0.12 + 2 =
  // 7.14, which a same-type bonus of 1.5 and a spread of 100 turn into 10.71.
  const float lv = static_cast<float>(2 * level + 10) * 0.004f;
  return factors * (((power * ((attack / defence) * lv)) + 2) * 2.0f * 0.5f);
}

// Each row states the inputs that the rules should arrive at, and Product turns them into the
// expected damage. The row's change is made on the creatures, so the test covers both how the
// inputs are gathered and how they are multiplied.
TEST_F(HitTest, DamageProductOfHandWorkedCases) {
  struct Case {
    const char* name;
    std::int32_t attackerElement1, targetElement1, targetElement2, skillElement;
    bool physical, critical;
    std::function<void(HitTest*)> prepare;
    float e, critical_, stab, attack, defence;
  };
  // How the expected figures come about: two weaknesses give 2 x 2 = 4, two resistances 0.5 x 0.5
  // = 0.25, and one of each cancels to 1. Two defence stages double 28 to 56, one attack stage
  // down takes 30 to 20, burn takes 30 to 15, and a sandstorm lifts the rock's special defence
  // from 24 to 36. The critical row keeps 28 although the defence was raised.
  const Case cases[] = {
      {"plain, same element", 0, 0, -1, E::E_NORMAL, true, false, nullptr, 1, 1, 1.5f, 30, 28},
      {"no same element", 10, 0, -1, E::E_NORMAL, true, false, nullptr, 1, 1, 1, 30, 28},
      {"dual weakness", 9, E::E_GRASS, E::E_BUG, E::E_FIRE, false, false, nullptr, 4, 1, 1.5f, 26, 24},
      {"dual resistance", 9, E::E_WATER, E::E_ROCK, E::E_FIRE, false, false, nullptr, 0.25f, 1, 1.5f, 26, 24},
      {"weak and resisted", 9, E::E_GRASS, E::E_WATER, E::E_FIRE, false, false, nullptr, 1, 1, 1.5f, 26, 24},
      {"critical ignores a raised defence", 0, 0, -1, E::E_NORMAL, true, true,
       [](HitTest* t) { t->foe_->DefenseLevel(2); }, 1, 1.5f, 1.5f, 30, 28},
      {"raised defence stage", 0, 0, -1, E::E_NORMAL, true, false, [](HitTest* t) { t->foe_->DefenseLevel(2); }, 1,
       1, 1.5f, 30, 56},
      {"lowered attack stage", 0, 0, -1, E::E_NORMAL, true, false, [](HitTest* t) { t->hero_->AttackLevel(-1); },
       1, 1, 1.5f, 20, 28},
      {"burn halves attack", 0, 0, -1, E::E_NORMAL, true, false, [](HitTest* t) { GiveBuffer(t->hero_, BT::Burn); },
       1, 1, 1.5f, 15, 28},
      {"sandstorm guards a rock", 10, E::E_ROCK, -1, E::E_WATER, false, false,
       [](HitTest*) { WeatherMgr::SetCurrentWeather(WeatherMgr::BWSandstorm); }, 2, 1, 1.5f, 26, 36},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    hero_->m_element1 = c.attackerElement1;
    foe_->m_element1 = c.targetElement1;
    foe_->m_element2 = c.targetElement2;
    if (c.prepare) c.prepare(this);
    const std::int64_t seed = 77;
    const float d = Damage(hero_, foe_, Skill(S::Tackle, c.skillElement, c.physical, 40), c.critical, seed);
    // SpreadFor seeds the generator again, which does no harm here because `d` is already
    // computed. With the same seed it returns the very spread that went into `d`.
    EXPECT_FLOAT_EQ(d, Product(SpreadFor(seed), c.e, c.critical_, c.stab, 40, c.attack, c.defence, 10));
    // Reset what the case changed.
    hero_->AttackLevel(0);
    // The call with an argument sets the stage outright and does not add to it, so 0 brings back
    // the unraised 28 whatever the row did.
    foe_->DefenseLevel(0);
    hero_->BufferList().clear();
    WeatherMgr::SetCurrentWeather(WeatherMgr::BWNONE);
  }
}

// Each rule of the hit's inputs, one case each: hero (attack 30, special
// attack 26, speed 22, Normal) hits foe (defence 28, special defence 24, HP
// 140) with a skill of power 40 unless the case says otherwise.
TEST_F(HitTest, EachRuleOfTheHitsInputs) {
  using F = QVFieldBufferMgr;
  // Makes a prepare step out of a field effect, laid for side 2. A row can use the returned
  // function as its whole preparation, or call it at once inside a longer one, as the water sport
  // row does.
  auto field = [](std::int32_t type) {
    // The type is captured by value because this function runs long after the call to `field` has
    // returned; a reference to the parameter would dangle by then. The bond helper below copies
    // its arguments for the same reason.
    return [type](HitTest* t) { F::Instance()->CreateFieldBuffer(2, type, 5, 1, t->foe_); };
  };
  // Adds one bond to the card of the attacker or of the target. Bonds are appended, so a row that
  // calls this twice builds a list in that order, which is how the row with two bonds of one kind
  // shows that the first one counts.
  auto bond = [](bool onAttacker, std::int32_t type, float value, std::int32_t element) {
    return [=](HitTest* t) {
      protocol::FettersbattleAttributeAdd b;
      b.type = type;
      b.value = value;
      b.zumiElement = element;
      (onAttacker ? t->hero_ : t->foe_)->m_cardInfo->fettersbattleAttributeAdd.push_back(b);
    };
  };
  // The last five figures are compared with the context of the hit, not with a damage result, so a
  // failing row names the very input that went wrong. `check` is for rules that also change a
  // creature, such as the slap that wakes the sleeper.
  struct InputCase {
    const char* name;
    std::int32_t skill, element;
    bool physical, critical;
    float power;
    std::function<void(HitTest*)> prepare;
    float damage, skillPower, defence, stab, criticalFactor;
    std::function<void(HitTest*)> check = nullptr;
  };
  // Some of the arithmetic: Heatproof and Water Sport each halve, 26 to 13 to 6.5. Gyro Ball takes
  // 25 times the foe's speed over the user's, so 50 against 100 gives 50, while 50 against 400
  // would give 200 and stops at 150. The card's factor comes before its bonus: 40 x 1.5 + 5 = 65,
  // where the other order would give 67.5. Of two type 13 bonds only the 1.5 applies, for 60. The
  // flat bond of 7.9 counts as 7. Guard bonds scale attack by 2 minus their value, so 1.5 leaves
  // 15 of 30 and 2.5 stops at 0.
  const InputCase cases[] = {
      {"plain", S::Tackle, E::E_NORMAL, true, false, 40, nullptr, 30, 40, 28, 1.5f, 1},
      {"critical", S::Tackle, E::E_NORMAL, true, true, 40, nullptr, 30, 40, 28, 1.5f, 1.5f},
      {"another element than the attacker's", S::Ember, E::E_FIRE, false, false, 40, nullptr, 26, 40, 24, 1, 1},
      {"fire on heatproof under water sport", S::Ember, E::E_FIRE, false, false, 40,
       [&](HitTest* t) {
         field(F::QVFieldBuffer_WaterSport)(t);
         t->foe_->SetCurrCharacteristicId(Ch::Heatproof);
       },
       6.5f, 40, 24, 1, 1},
      {"fire on dry skin", S::Ember, E::E_FIRE, false, false, 40,
       [](HitTest* t) { t->foe_->SetCurrCharacteristicId(Ch::DrySkin); }, 32.5f, 40, 24, 1, 1},
      {"electric under mud sport", S::ThunderShock, E::E_ELECTRIC, false, false, 40, field(F::QVFieldBuffer_MudSport),
       13, 40, 24, 1, 1},
      {"gyro ball against a far faster foe is capped", S::GyroBall, E::E_STEEL, true, false, 1,
       [](HitTest* t) {
         t->hero_->SetDafaultSpeed(50);
         t->foe_->SetDafaultSpeed(400);
       },
       30, 150, 28, 1, 1},
      {"gyro ball against a foe twice as fast", S::GyroBall, E::E_STEEL, true, false, 1,
       [](HitTest* t) {
         t->hero_->SetDafaultSpeed(50);
         t->foe_->SetDafaultSpeed(100);
       },
       30, 50, 28, 1, 1},
      {"wake-up slap on a sleeper", S::Wake_UpSlap, E::E_FIGHTING, true, false, 70,
       [](HitTest* t) { GiveBuffer(t->foe_, BT::Sleep); }, 30, 140, 28, 1, 1,
       [](HitTest* t) { EXPECT_FALSE(t->foe_->IsExistBuffer(BT::Sleep)); }},
      {"brine on a foe below half", S::Brine, E::E_WATER, false, false, 65,
       [](HitTest* t) { t->foe_->SetCurrHp(69); }, 26, 150, 24, 1, 1},
      {"earthquake on grassy terrain", S::Earthquake, E::E_GROUND, true, false, 100,
       field(F::QVFieldBuffer_GrassyTerrain), 30, 50, 28, 1, 1},
      {"payback after the foe acted", S::Payback, E::E_DARK, true, false, 50,
       [](HitTest* t) { t->enemy_->m_hadDoThisAction = true; }, 30, 100, 28, 1, 1},
      {"psyshock reads the physical defence", S::Psyshock, E::E_PSYCHIC, false, false, 80, nullptr, 26, 80, 28, 1, 1},
      {"electric on electric terrain", S::ThunderShock, E::E_ELECTRIC, false, false, 40,
       field(F::QVFieldBuffer_ElectricTerrain), 26, 60, 24, 1, 1},
      {"adaptability", S::Tackle, E::E_NORMAL, true, false, 40,
       [](HitTest* t) { t->hero_->SetCurrCharacteristicId(Ch::Adaptability); }, 30, 40, 28, 2, 1},
      {"a raised defence", S::Tackle, E::E_NORMAL, true, false, 40, [](HitTest* t) { t->foe_->DefenseLevel(2); }, 30,
       40, 56, 1.5f, 1},
      {"chip away past a raised defence", S::ChipAway, E::E_NORMAL, true, false, 70,
       [](HitTest* t) { t->foe_->DefenseLevel(2); }, 30, 70, 28, 1.5f, 1},
      {"the card's power factor and bonus", S::Tackle, E::E_NORMAL, true, false, 40,
       [](HitTest* t) {
         t->hero_->m_cardInfo->skillStrengthAdd = 1.5f;
         t->hero_->m_cardInfo->skillStrengthAddValue = 5;
       },
       30, 65, 28, 1.5f, 1},
      {"a power bond for every element, the first of its kind", S::Tackle, E::E_NORMAL, true, false, 40,
       [&](HitTest* t) {
         bond(true, 13, 1.5f, E::E_ALL)(t);
         bond(true, 13, 3, E::E_NORMAL)(t);
       },
       30, 60, 28, 1.5f, 1},
      {"a flat power bond", S::Tackle, E::E_NORMAL, true, false, 40, bond(true, 16, 7.9f, E::E_NORMAL), 30, 47, 28,
       1.5f, 1},
      {"an attack bond against the foe's element", S::Tackle, E::E_NORMAL, true, false, 40,
       bond(true, 15, 2, E::E_NORMAL), 60, 40, 28, 1.5f, 1},
      {"an attack bond of the skill's element", S::Tackle, E::E_NORMAL, true, false, 40,
       bond(true, 17, 1.5f, E::E_NORMAL), 45, 40, 28, 1.5f, 1},
      {"the foe's guard bond beyond 2 leaves no attack", S::Tackle, E::E_NORMAL, true, false, 40,
       bond(false, 14, 2.5f, E::E_NORMAL), 0, 40, 28, 1.5f, 1},
      {"the foe's guard bond of the skill's element", S::Tackle, E::E_NORMAL, true, false, 40,
       bond(false, 18, 1.5f, E::E_NORMAL), 15, 40, 28, 1.5f, 1},
  };
  for (const InputCase& c : cases) {
    SCOPED_TRACE(c.name);
    F::Instance()->Init();
    // The preparation must come before the shot, because Shot already reads the attacker's current
    // attack. A change made after it would reach the context only in part.
    if (c.prepare) c.prepare(this);
    QVBullet::Info shot = Shot(hero_, foe_, Skill(c.skill, c.element, c.physical, c.power), c.critical);
    const QVAttackCntx cntx = QVAttackCntx::Create(shot, foe_);
    EXPECT_FLOAT_EQ(cntx.m_damage, c.damage);
    EXPECT_FLOAT_EQ(cntx.m_skillPower, c.skillPower);
    EXPECT_FLOAT_EQ(cntx.m_targetDef, c.defence);
    EXPECT_FLOAT_EQ(cntx.m_stab, c.stab);
    EXPECT_FLOAT_EQ(cntx.m_criticalFactor, c.criticalFactor);
    // This runs before the reset below. Clearing the buffers first would remove Sleep in any case,
    // and the check that the slap woke the foe would then prove nothing.
    if (c.check) c.check(this);
    // Undo what the case changed.
    for (TestCombatant* t : {hero_, foe_}) {
      t->SetCurrCharacteristicId(0);
      t->BufferList().clear();
      t->DefenseLevel(0);
      t->SetDafaultSpeed(22);
      // Back to full HP after the Brine row, which set the foe to 69, the highest whole number
      // below half of 140.
      t->SetCurrHp(t->GetDefaultHp());
      t->m_cardInfo->fettersbattleAttributeAdd.clear();
      t->m_cardInfo->skillStrengthAdd = 0;
      t->m_cardInfo->skillStrengthAddValue = 0;
    }
    // This flag belongs to the side and not to the creature, so the loop above does not reach it.
    // Left on, it would double a later Payback.
    enemy_->m_hadDoThisAction = false;
  }
}

// The same-type bonus reads an ability's figure only in the rows that have
// one: a holder of an ability with no figures logs nothing for its own type.
TEST_F(HitTest, SameTypeBonusReadsOnlyTheFiguresItsRowsHave) {
  auto property = std::make_shared<LocalDataProto::QVPropertyInfo>();
  // These two get a row in the table but no figures. Looking up a figure for them would find none,
  // which is the case the error count below is meant to catch.
  for (std::int32_t id : {Ch::Static, Ch::Adaptability}) property->m_VxAbilityList.emplace_back().m_vxAbilityId = id;
  auto& soul = property->m_VxAbilityList.emplace_back();
  soul.m_vxAbilityId = Ch::DragonSoul;
  // The only figure in the table. Dragon Soul's bonus of 1.8 has to come from here, while the 2
  // for Adaptability and the ordinary 1.5 must come out without any table figure.
  soul.m_speArgs = {1.8f};
  QVConfigTables::Instance().property = property;
  const struct {
    std::int32_t ability;
    float stab;
  } cases[] = {{Ch::Static, 1.5f}, {Ch::Adaptability, 2}, {Ch::DragonSoul, 1.8f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ability);
    // A new capture for each ability, so that an error logged for one is not counted against the
    // next.
    engine::LogCapture log;
    hero_->SetCurrCharacteristicId(c.ability);
    QVBullet::Info shot = Shot(hero_, foe_, Skill(S::Tackle, E::E_NORMAL, true, 40), false);
    EXPECT_FLOAT_EQ(QVAttackCntx::Create(shot, foe_).m_stab, c.stab);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u) << log.Dump();
  }
  hero_->SetCurrCharacteristicId(0);
  // The tables are shared through one instance, so the small table made here is dropped again;
  // otherwise later tests would look abilities up in a list of three.
  QVConfigTables::Instance().property.reset();
}

TEST_F(HitTest, DamageEdgesOfTheFormula) {
  // Level 50, power 50, attack equal to defence, full spread: (50 x 0.44 + 2) x 2 x 0.5 = 24.
  std::int64_t seed = 1;
  while (SpreadFor(seed) != 100) ++seed;
  // Only the level changes. The stats stay as they were built at level 10, so the attack is still
  // 30, and the formula's level term can be checked on its own.
  hero_->m_lv = 50;
  // A Water attacker gets no same-type bonus on a Normal skill. Together with a defence of 30
  // against an attack of 30, this reduces each factor except the level term and the power to 1.
  hero_->m_element1 = E::E_WATER;
  foe_->SetDefaultPhysicalDefend(30);
  EXPECT_NEAR(Damage(hero_, foe_, Skill(S::Tackle, E::E_NORMAL, true, 50), false, seed), 24.0f, 1e-4f);

  // A defence of 0 counts as 1: a finite, positive hit.
  foe_->SetDefaultPhysicalDefend(0);
  // With the defence counted as 1 the ratio is 30, so the hit comes to 50 x 30 x 0.44 + 2 = 662.
  // Dividing by the real 0 would have given infinity.
  const float d = Damage(hero_, foe_, Skill(S::Tackle, E::E_NORMAL, true, 50), false, seed);
  EXPECT_FLOAT_EQ(d, Product(100, 1, 1, 1, 50, 30, 1, 50));

  // Power 0 deals nothing and marks nothing, even super effective.
  foe_->m_element1 = E::E_FIRE;
  QVAttackCntx cntx;
  // The element matchup is the same in this call and in the one two lines down; only the power
  // differs. That ties the missing mark to the power of 0 and not to the elements.
  EXPECT_EQ(Damage(hero_, foe_, Skill(S::WaterGun, E::E_WATER, false, 0), false, seed, &cntx), 0.0f);
  EXPECT_FALSE(cntx.m_isRestrained);
  // The same context object is filled again here, so the mark checked next comes from this hit.
  EXPECT_GT(Damage(hero_, foe_, Skill(S::WaterGun, E::E_WATER, false, 40), false, seed, &cntx), 0.0f);
  EXPECT_TRUE(cntx.m_isRestrained);

  // A pursued target takes double.
  foe_->m_element1 = 0;
  foe_->SetDefaultPhysicalDefend(28);
  const float plain = Damage(hero_, foe_, Skill(S::Tackle, E::E_NORMAL, true, 40), false, seed);
  foe_->m_isPursuited = true;
  // The seed is the same as for `plain`, so both hits have the same spread and the ratio is
  // exactly 2.
  EXPECT_FLOAT_EQ(Damage(hero_, foe_, Skill(S::Tackle, E::E_NORMAL, true, 40), false, seed), 2 * plain);
}

// The one case in this test file where a skill of power 0 still deals damage through the formula.
// The user's HP of 77 becomes the damage, and it is already spent when the damage has been worked
// out, before any projectile could land.
TEST_F(HitTest, FinalGambitDealsTheUsersHpAndLeavesItAtZero) {
  hero_->SetCurrHp(77);
  auto gambit = Skill(S::FinalGambit, E::E_FIGHTING, false, 0);
  // The skill is also made the user's current one, in addition to travelling with the shot, as it
  // would be when a creature picks its move in battle.
  hero_->SetCurrUseSkillInfo(gambit);
  EXPECT_FLOAT_EQ(Damage(hero_, foe_, gambit, false, 5), 77.0f);
  EXPECT_EQ(hero_->GetCurrHp(), 0);
}

TEST_F(HitTest, HpChangesFaintAndSurvive) {
  // A loss past 0 faints, once.
  hero_->AddCurrHp(-500, true, true, true);
  EXPECT_EQ(hero_->GetCurrHp(), 0);
  EXPECT_EQ(hero_->GetBattleState(), QVEntityBattleState::E_DEAD);

  // A focus band that always holds keeps 1 HP.
  Hold(foe_, HeldItem(QVItem::E_FOCUS_BAND, {1.0f}));
  // AddCurrHp returns the change that really took place, not the one asked for: from 140 HP down
  // to 1 is -139, although -500 was requested.
  EXPECT_EQ(foe_->AddCurrHp(-500, true, true, true), -139);
  EXPECT_EQ(foe_->GetCurrHp(), 1);
  EXPECT_NE(foe_->GetBattleState(), QVEntityBattleState::E_DEAD);
  // Without the focus check it does not.
  foe_->AddCurrHp(-5, false, true, true);
  // The band is still held and would still hold for certain, but the first flag is off, so the
  // check is skipped and 1 - 5 stops at 0.
  EXPECT_EQ(foe_->GetCurrHp(), 0);
}

// The running HP explains the figures: Multiscale halves the loss of 200 at full HP, leaving 200
// of 300. The first gain is refused by Heal Block, the second brings 250, and the last can add
// only the 50 that are missing.
TEST_F(HitTest, GainsAndLossesByAbilityAndHealBlock) {
  foe_->SetDefaultHp(300);
  foe_->SetCurrCharacteristicId(Ch::Multiscale);
  EXPECT_EQ(foe_->AddCurrHp(-200, true, true, true), -100);
  GiveBuffer(foe_, BT::HealBlock);
  EXPECT_EQ(foe_->AddCurrHp(50, true, true, true), 0);
  // The same gain as before with the last flag off: that flag decides whether Heal Block is asked
  // at all.
  EXPECT_EQ(foe_->AddCurrHp(50, true, true, false), 50);
  EXPECT_EQ(foe_->AddCurrHp(1000, true, true, false), 50);  // capped at full HP
}

TEST_F(HitTest, ProjectileDamageWithLastHpSaves) {
  // `damage` is what the projectile carries, `hpAfter` the target's HP afterwards, and `reported`
  // what DecCurrHp returns. The reported figure is the HP really taken, so a hit of 50 on 10 HP
  // reports 10, or 9 when a save leaves 1 HP.
  struct Case {
    const char* name;
    std::int32_t skillId;
    std::int32_t ability;
    std::int64_t hp;
    bool focusBand;
    float damage;
    std::int64_t hpAfter;
    float reported;
    std::int32_t attackerAbility = 0;
    bool protect = false;
  };
  // Sturdy needs full HP: 140 of 140 survives a hit of 140 with 1 HP, while 139 of 140 faints from
  // a hit of 139. A Mold Breaker attacker switches that save off. A damage of 20.5 becomes 20, the
  // even neighbour, where ordinary rounding would give 21. Protect takes a Tackle completely but
  // does not stop Roar.
  const Case cases[] = {
      {"plain", S::Tackle, 0, 100, false, 30, 70, 30},
      {"fatal", S::Tackle, 0, 10, false, 50, 0, 10},
      {"false swipe leaves 1", S::FalseSwipe, 0, 10, false, 50, 1, 9},
      {"focus band leaves 1", S::Tackle, 0, 10, true, 50, 1, 9},
      {"sturdy at full HP", S::Tackle, Ch::Sturdy, 140, false, 140, 1, 139},
      {"sturdy below full HP", S::Tackle, Ch::Sturdy, 139, false, 139, 0, 139},
      {"sturdy gives way to a mold breaker", S::Tackle, Ch::Sturdy, 140, false, 140, 0, 140, Ch::MoldBreaker},
      {"rounds half to even", S::Tackle, 0, 100, false, 20.5f, 80, 20},
      {"protect takes the whole hit", S::Tackle, 0, 100, false, 30, 100, 0, 0, true},
      {"protect lets a roar through", S::Roar, 0, 100, false, 30, 70, 30, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Full HP is set before current HP, because raising or setting the full figure also moves the
    // current one, as the Multiscale test relies on. In the other order the row's own HP would be
    // overwritten.
    foe_->SetDefaultHp(140);
    foe_->SetCurrHp(c.hp);
    // A fatal row leaves the foe in the dead state, so the state is put back before the next hit.
    foe_->SetBattleState(QVEntityBattleState::E_IDLE);
    foe_->SetCurrCharacteristicId(c.ability);
    hero_->SetCurrCharacteristicId(c.attackerAbility);
    // An item from an earlier row is taken away first, so that only rows which ask for a focus
    // band have one.
    foe_->m_equipmentItemInfo.reset();
    foe_->BufferList().clear();
    if (c.focusBand) Hold(foe_, HeldItem(QVItem::E_FOCUS_BAND, {1.0f}));
    if (c.protect) GiveBuffer(foe_, BT::Protect);
    QVBullet* b = Bullet(hero_, foe_, Skill(c.skillId, E::E_NORMAL, true, 40), c.damage);
    EXPECT_FLOAT_EQ(foe_->DecCurrHp(b), c.reported);
    EXPECT_EQ(foe_->GetCurrHp(), c.hpAfter);
  }
}

// Reflect lies on the foe's side and halves only physical hits: 40 becomes 20, while the special
// Water Gun keeps its 40. The foe starts with 140 HP and still has 80 at the end, so neither
// result is cut short by a lack of HP.
TEST_F(HitTest, ScreensHalveProjectileDamage) {
  QVFieldBufferMgr::Instance()->CreateFieldBuffer(2, QVFieldBufferMgr::QVFieldBuffer_Reflect, 5, 1, foe_);
  QVBullet* b = Bullet(hero_, foe_, Skill(S::Tackle, E::E_NORMAL, true, 40), 40);
  EXPECT_FLOAT_EQ(foe_->DecCurrHp(b), 20);
  QVBullet* special = Bullet(hero_, foe_, Skill(S::WaterGun, E::E_WATER, false, 40), 40);
  EXPECT_FLOAT_EQ(foe_->DecCurrHp(special), 40);
}

TEST_F(HitTest, EndeavorNeverHeals) {
  auto endeavor = Skill(S::Endeavor, E::E_NORMAL, true, 1);
  hero_->SetCurrHp(10);
  foe_->SetDefaultHp(300);
  foe_->SetCurrHp(200);
  // Starts at a value no hit can produce, so that a call which left it untouched would be noticed.
  float damage = -1;
  EXPECT_TRUE(QVGameEntityUtils::HandleSpeSkillHit(Bullet(hero_, foe_, endeavor, 0), foe_, damage));
  // Endeavor brings the target down to the user's HP: 200 - 10 = 190.
  EXPECT_FLOAT_EQ(damage, 190);
  hero_->SetDefaultHp(300);
  hero_->SetCurrHp(200);
  foe_->SetCurrHp(10);
  EXPECT_TRUE(QVGameEntityUtils::HandleSpeSkillHit(Bullet(hero_, foe_, endeavor, 0), foe_, damage));
  // With the user at 200 and the target at 10 the difference would be -190, which as damage would
  // heal the target. It is held at 0, and the two checks below confirm the same through the full
  // HP path.
  EXPECT_FLOAT_EQ(damage, 0);
  EXPECT_FLOAT_EQ(foe_->DecCurrHp(Bullet(hero_, foe_, endeavor, 0)), 0);
  EXPECT_EQ(foe_->GetCurrHp(), 10);
}

// Fixed-damage skills, Bide and Endeavor set a projectile's damage
// themselves; any other skill keeps the damage it was launched with.
TEST_F(HitTest, SkillsThatSetTheirOwnDamageReplaceTheLaunchedDamage) {
  using Mode = QVSkillInfo::MoveMode;
  struct Case {
    const char* name;
    std::int32_t skillId;
    bool fixedDamage;
    float reported;
  };
  // Each projectile is launched with 30. Tackle keeps it, the fixed-damage skill takes the 40 from
  // its arguments, Bide has stored nothing and deals 0, and Endeavor deals 100 - 10 = 90.
  const Case cases[] = {
      {"a plain skill", S::Tackle, false, 30},
      {"a fixed-damage skill", S::DragonRage, true, 40},
      {"Bide with nothing taken", S::Bide, false, 0},
      {"Endeavor brings the target to the user's HP", S::Endeavor, false, 90},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    hero_->SetDefaultHp(140);
    // The user's 10 HP matters only to Endeavor, which measures the target's 100 against it.
    hero_->SetCurrHp(10);
    foe_->SetDefaultHp(140);
    foe_->SetCurrHp(100);
    foe_->SetBattleState(QVEntityBattleState::E_IDLE);
    auto skill = Skill(c.skillId, E::E_NORMAL, true, 40);
    if (c.fixedDamage) {
      // The fixed damage hangs on the mode and its argument. Both are set on the skill here, since
      // the builder leaves the mode list empty.
      skill->m_modeList = {static_cast<std::int32_t>(Mode::E_STATIC_DMG_ATK)};
      skill->m_modeArgsList = std::vector<float>{40};
    }
    EXPECT_FLOAT_EQ(foe_->DecCurrHp(Bullet(hero_, foe_, skill, 30)), c.reported);
    EXPECT_EQ(foe_->GetCurrHp(), 100 - static_cast<std::int64_t>(c.reported));
  }
}

// Which skills reach a creature out of the field (flying, underground, under
// water, in the shadows), and which of them hit it with double power; a skill
// not listed leaves the caller's flags alone.
TEST_F(HitTest, SkillsThatReachACreatureOutOfTheField) {
  struct Row {
    const char* name;
    std::int32_t state;
    std::int32_t skillId;
    bool reaches;
    bool doublePower;
  };
  const Row rows[] = {
      {"Thunder on a flier", BT::Fly, S::Thunder, true, false},
      {"Gust on a flier", BT::Fly, S::Gust, true, true},
      {"Twister on a flier", BT::Fly, S::Twister, true, true},
      {"Sonic Boom on a flier", BT::Fly, S::SonicBoom, true, false},
      {"Sky Uppercut on a flier", BT::Fly, S::SkyUppercut, true, false},
      {"Hurricane on a flier", BT::Fly, S::Hurricane, true, false},
      {"Smack Down on a flier", BT::Fly, S::SmackDown, true, false},
      {"Earthquake on a digger", BT::Dig, S::Earthquake, true, true},
      {"Magnitude on a digger", BT::Dig, S::Magnitude, true, true},
      {"Sonic Boom on a digger", BT::Dig, S::SonicBoom, true, false},
      {"Surf on a diver", BT::Dive, S::Surf, true, true},
      {"Whirlpool on a diver", BT::Dive, S::Whirlpool, true, true},
      {"Earthquake on a flier", BT::Fly, S::Earthquake, false, false},
      {"Gust on a diver", BT::Dive, S::Gust, false, false},
      {"Tackle on a digger", BT::Dig, S::Tackle, false, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    foe_->ClearAllBuffers();
    GiveBuffer(foe_, row.state);
    bool reaches = false, doublePower = false;
    // The return value says that the target is in one of these states and that the skill was
    // judged, not that the skill reaches it. Tackle on a digger also returns true, with `reaches`
    // left at false.
    EXPECT_TRUE(foe_->SkillAgainstFiledBuffer(row.skillId, reaches, doublePower));
    EXPECT_EQ(reaches, row.reaches);
    EXPECT_EQ(doublePower, row.doublePower);
  }
  // In the shadows nothing reaches it; out of none of these states the skill
  // is not judged here.
  foe_->ClearAllBuffers();
  GiveBuffer(foe_, BT::ShadowForce);
  // Both flags start at true this time, so the false values below must have been written by the
  // call. In the rows above they start at false, where an untouched flag and a refusal look the
  // same.
  bool reaches = true, doublePower = true;
  EXPECT_TRUE(foe_->SkillAgainstFiledBuffer(S::Thunder, reaches, doublePower));
  EXPECT_FALSE(reaches);
  EXPECT_FALSE(doublePower);
  foe_->ClearAllBuffers();
  EXPECT_FALSE(foe_->SkillAgainstFiledBuffer(S::Thunder, reaches, doublePower));
}

// Recoil: the share of the damage dealt that each recoil skill costs its user,
// and the two abilities that spare it.
TEST_F(HitTest, RecoilOfEachSkillAsTabled) {
  using Mode = QVSkillInfo::MoveMode;
  struct Row {
    const char* name;
    std::int32_t skillId;
    std::int32_t ability;
    std::int64_t lost;
  };
  // With 60 damage dealt, the groups cost a quarter (15), a third (20) and a half (30). The last
  // row shows that the mode alone costs nothing: the share depends on the skill's id.
  const Row rows[] = {
      {"Take Down", S::TakeDown, 0, 15},       {"Submission", S::Submission, 0, 15},
      {"Head Charge", S::HeadCharge, 0, 15},   {"Double-Edge", S::DoubleEdge, 0, 20},
      {"Volt Tackle", S::VoltTackle, 0, 20},   {"Brave Bird", S::BraveBird, 0, 20},
      {"Wood Hammer", S::WoodHammer, 0, 20},   {"Flare Blitz", S::FlareBlitz, 0, 20},
      {"Head Smash", S::HeadSmash, 0, 30},     {"Light of Ruin", S::LightofRuin, 0, 30},
      {"Rock Head spares it", S::DoubleEdge, Ch::RockHead, 0},
      {"Magic Guard spares it", S::HeadSmash, Ch::MagicGuard, 0},
      {"another skill with the mode", S::Tackle, 0, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    hero_->SetDefaultHp(140);
    hero_->SetCurrHp(140);
    hero_->SetCurrCharacteristicId(row.ability);
    auto skill = Skill(row.skillId, E::E_NORMAL, true, 120);
    skill->m_modeList = {static_cast<std::int32_t>(Mode::E_THORNS)};
    // The damage is passed to the recoil step itself, so the target never takes the hit and its HP
    // or abilities have no part in the result.
    Bullet(hero_, foe_, skill, 60)->BulletDoThorns(60);
    EXPECT_EQ(hero_->GetCurrHp(), 140 - row.lost);
  }
  hero_->SetCurrCharacteristicId(0);
}

// What each drain skill gives back of 80 damage dealt, Liquid Ooze turning
// it into a loss (unless the attacker has Magic Guard); Rapid Spin clears the
// attacker's side only when it dealt damage; the stage skills' own stages.
TEST_F(HitTest, AttackerSideResultsOfEachSkillAsTabled) {
  struct DrainRow {
    std::int32_t skillId;
    std::int32_t targetAbility, attackerAbility;
    std::int64_t change;
  };
  // Of 80 dealt, most rows give back half (40), Draining Kiss and Oblivion Wing three quarters
  // (60), and Parabolic Charge 52. Liquid Ooze turns the 40 into a loss, and Magic Guard on the
  // attacker reduces that loss to 0.
  const DrainRow rows[] = {
      {S::Absorb, 0, 0, 40},          {S::MegaDrain, 0, 0, 40},         {S::DreamEater, 0, 0, 40},
      {S::LeechLife, 0, 0, 40},       {S::GigaDrain, 0, 0, 40},         {S::DrainPunch, 0, 0, 40},
      {S::HornLeech, 0, 0, 40},       {S::ParabolicCharge, 0, 0, 52},   {S::DrainingKiss, 0, 0, 60},
      {S::OblivionWing, 0, 0, 60},    {S::ColorfulZCrystals, 0, 0, 40}, {S::GigaDrain, Ch::LiquidOoze, 0, -40},
      {S::GigaDrain, Ch::LiquidOoze, Ch::MagicGuard, 0},
  };
  for (const DrainRow& row : rows) {
    SCOPED_TRACE(std::to_string(row.skillId) + " vs " + std::to_string(row.targetAbility));
    // Half of 140 leaves room both ways: the largest gain ends at 130 and the loss at 30, so
    // neither the full-HP cap nor a faint hides the true amount.
    hero_->SetCurrHp(70);
    hero_->SetCurrCharacteristicId(row.attackerAbility);
    foe_->SetCurrCharacteristicId(row.targetAbility);
    Bullet(hero_, foe_, Skill(row.skillId, E::E_GRASS, false, 75), 80)->BulletDamgeResult(80);
    EXPECT_EQ(hero_->GetCurrHp(), 70 + row.change);
  }
  hero_->SetCurrCharacteristicId(0);
  foe_->SetCurrCharacteristicId(0);

  using F = QVFieldBufferMgr;
  for (float damage : {0.0f, 20.0f}) {
    SCOPED_TRACE(damage);
    GiveBuffer(hero_, BT::LeechSeed);
    // The index passed is that of the side that lays the spikes, yet they are looked up below
    // under the hero's index: unlike a screen, they lie on the opposing side.
    F::Instance()->CreateFieldBuffer(foe_->GetBattleIndex(), F::QVFieldBuffer_Spikes, 99, 1, foe_);  // laid by the foe
    Bullet(hero_, foe_, Skill(S::RapidSpin, E::E_NORMAL, true, 20), damage)->BulletDamgeResult(damage);
    // Seed and spikes are still there after the run with 0 damage and gone after the run with 20.
    // Running both shows that it is the damage, and not just the use of the skill, that clears
    // them.
    EXPECT_EQ(hero_->IsExistBuffer(BT::LeechSeed), damage == 0);
    EXPECT_EQ(F::Instance()->IsFindBuffer(hero_->GetBattleIndex(), F::QVFieldBuffer_Spikes), damage == 0);
    hero_->BufferList().clear();
  }

  Bullet(hero_, foe_, Skill(S::PowerUpPunch, E::E_FIGHTING, true, 40), 10)->BulletDamgeResult(10);
  Bullet(hero_, foe_, Skill(S::ShowPoint, E::E_NORMAL, true, 40), 10)->BulletDamgeResult(10);
  std::vector<std::pair<std::int32_t, float>> stages;
  for (const auto& b : hero_->BufferList()) stages.emplace_back(b->GetBuffType(), b->m_info.m_buffValue);
  // Comparing whole vectors checks the order too: the punch's attack stage comes first, then the
  // two defence cuts of the second skill. It also requires that the list was empty before, which
  // the clear at the end of the loop above sees to.
  EXPECT_EQ(stages, (std::vector<std::pair<std::int32_t, float>>{{BT::IncreasePhysicalAtkLv, 1},
                                                                  {BT::DecreasePhysicalDefLv, -1},
                                                                  {BT::DecreaseSpecialDefLv, -1}}));
}

// The shot's hit rate: the attacker's rate times the skill's, Hustle's cut
// for physical skills, and Gravity's raise for all but one-hit knock-outs.
TEST_F(HitTest, TheShotsHitRateByHustleAndGravity) {
  using F = QVFieldBufferMgr;
  using Mode = QVSkillInfo::MoveMode;
  struct RateCase {
    const char* name;
    bool physical, oneHitKo, gravity;
    std::int32_t ability;
    float rate;  // the attacker's certain rate times the skill's 0.9
  };
  // Hustle takes a fifth off, 0.9 x 0.8 = 0.72, and only for physical skills. Gravity multiplies
  // by 1.67, so 0.9 becomes 1.503: the rate is not capped at 1 at this point. A one-hit knock-out
  // keeps its 0.9.
  const RateCase cases[] = {
      {"plain", true, false, false, 0, 0.9f},
      {"hustle on a physical skill", true, false, false, Ch::Hustle, 0.72f},
      {"hustle on a special skill", false, false, false, Ch::Hustle, 0.9f},
      {"gravity", false, false, true, 0, 1.503f},
      {"gravity on a one-hit knock-out", false, true, true, 0, 0.9f},
  };
  for (const RateCase& k : cases) {
    SCOPED_TRACE(k.name);
    F::Instance()->Init();
    if (k.gravity) F::Instance()->CreateFieldBuffer(1, F::QVFieldBuffer_Gravity, 5, 1, hero_);
    hero_->SetCurrCharacteristicId(k.ability);
    auto skill = Skill(S::Tackle, E::E_NORMAL, k.physical, 40);
    skill->m_hitRate = 0.9f;
    if (k.oneHitKo) skill->m_modeList = {static_cast<std::int32_t>(Mode::E_ONE_HIT_KILL)};
    // The rate is read from the shot's info, where SetInfo has put it. The ability, the field
    // effect and the skill's modes must therefore all be in place before Shot is called.
    EXPECT_NEAR(Shot(hero_, foe_, skill, false).m_prof.m_hitRate, k.rate, 1e-5);
  }
  hero_->SetCurrCharacteristicId(0);
}

// The critical level adds its sources and stops at 3.
TEST_F(HitTest, TheCriticalLevelAddsItsSourcesUpToThree) {
  using Mode = QVSkillInfo::MoveMode;
  struct LevelCase {
    const char* name;
    bool focusEnergy, superLuck, highRatio, alwaysCritical;
    std::int32_t level;
  };
  // Focus Energy counts 2, Super Luck 1 and a high-ratio skill 1. All three together would make 4
  // and stop at 3, the level an always-critical skill has by itself.
  const LevelCase cases[] = {
      {"nothing", false, false, false, false, 0},        {"focus energy", true, false, false, false, 2},
      {"super luck", false, true, false, false, 1},      {"a high-ratio skill", false, false, true, false, 1},
      {"an always-critical skill", false, false, false, true, 3},
      {"all three, capped", true, true, true, false, 3},
  };
  for (const LevelCase& k : cases) {
    SCOPED_TRACE(k.name);
    hero_->BufferList().clear();
    if (k.focusEnergy) GiveBuffer(hero_, BT::FocusEnergy);
    hero_->SetCurrCharacteristicId(k.superLuck ? Ch::SuperLuck : 0);
    auto skill = Skill(S::Slash, E::E_NORMAL, true, 70);
    if (k.highRatio) skill->m_modeList = {static_cast<std::int32_t>(Mode::E_EASY_HIT_HEART)};
    if (k.alwaysCritical) skill->m_modeList = {static_cast<std::int32_t>(Mode::E_MUST_HIT_HEART)};
    // The level is asked with the skill as an argument, but the skill is also made the current
    // one, so both ways of finding it lead to the same object.
    hero_->SetCurrUseSkillInfo(skill);
    EXPECT_EQ(QVGameEntityUtils::GetHitVitalpartLevel(hero_, skill.get()), k.level);
  }
  hero_->SetCurrCharacteristicId(0);
  hero_->BufferList().clear();
}

// What a hit does to the creature it reaches, by the skill: every hit ends
// Mind Reader; the rows of the skills that touch the hit creature.
TEST_F(HitTest, SkillsThatTouchTheHitCreature) {
  // `addBuff` is the answer the call gives about the skill's own effect: whether it should still
  // be added to the target. `check` looks at what the call changed on the creatures directly.
  struct TouchCase {
    const char* name;
    std::int32_t skillId;
    std::function<void(HitTest*)> prepare;
    bool addBuff;
    std::function<void(HitTest*)> check;
  };
  // Flatter shows how the answer follows the target: at special attack stage 6 there is nothing
  // left to raise and it is false, below that it is true. Smelling Salts answers false, since its
  // work on the target is the cure itself.
  const TouchCase cases[] = {
      {"any hit ends mind reader", S::Tackle, [](HitTest* t) { GiveBuffer(t->foe_, BT::MindReader); }, true,
       [](HitTest* t) { EXPECT_FALSE(t->foe_->IsExistBuffer(BT::MindReader)); }},
      {"pluck eats the foe's healing berry", S::Pluck,
       [](HitTest* t) {
         auto& berry = t->foe_->m_autoUseBerries.emplace();
         berry.m_name = "Plumble";
         auto& effect = berry.m_medicineEffectInfo.ensure();
         effect.m_effectId = QVItem::BERRIES_AddHp;
         effect.m_hpCoverVal = 20;
         // The hero stands at 100 so that the berry's 20 shows as 120. The healing goes to the
         // attacker, while the berry is marked as used on the foe.
         t->hero_->SetCurrHp(100);
       },
       true,
       [](HitTest* t) {
         EXPECT_EQ(t->hero_->GetCurrHp(), 120);
         EXPECT_TRUE(t->foe_->BerriesHaveUsed);
       }},
      {"feint breaks a protection", S::Feint, [](HitTest* t) { GiveBuffer(t->foe_, BT::Protect); }, true,
       [](HitTest* t) { EXPECT_FALSE(t->foe_->IsExistBuffer(BT::Protect)); }},
      {"flatter on a topped special attack adds nothing", S::Flatter, [](HitTest* t) { t->foe_->SpecAttackLevel(6); },
       false, nullptr},
      {"flatter below the top", S::Flatter, nullptr, true, nullptr},
      {"smelling salts cures paralysis", S::SmellingSalts, [](HitTest* t) { GiveBuffer(t->foe_, BT::Paralysis); },
       false, [](HitTest* t) { EXPECT_FALSE(t->foe_->IsExistBuffer(BT::Paralysis)); }},
      {"spite takes four PP, not below 0", S::Spite,
       [](HitTest* t) {
         t->foe_->m_activeSkillInfoList = {Skill(S::Ember, E::E_FIRE, false, 40)};
         t->foe_->m_activeSkillInfoList[0]->m_currPPVal = 3;
         // Spite finds its target through the history: the last used skill's id leads to the entry
         // in the active list. Without this record there would be no skill to take PP from. Its 3
         // PP less 4 would be -1, so the check for 0 covers the lower bound.
         QVCharacterEntity::UsedSkill used;
         used.UseSkillId = S::Ember;
         t->foe_->m_historySkillList.push_back(used);
       },
       true, [](HitTest* t) { EXPECT_EQ(t->foe_->m_activeSkillInfoList[0]->m_currPPVal, 0); }},
      {"attract on the other gender", S::Attract,
       [](HitTest* t) {
         t->hero_->m_cardInfo->gender = 1;
         t->foe_->m_cardInfo->gender = 2;
       },
       true, nullptr},
      {"attract on a genderless creature", S::Attract,
       [](HitTest* t) {
         t->hero_->m_cardInfo->gender = 1;
         // The foe's card still says 2 from the row before, which alone would let Attract work.
         // Only the genderless mark makes this row answer false.
         t->foe_->m_localCharacter.m_isNullSex = true;
       },
       false, nullptr},
  };
  for (const TouchCase& k : cases) {
    SCOPED_TRACE(k.name);
    if (k.prepare) k.prepare(this);
    bool addBuff = false;
    // A new projectile is made for each row after the preparation, and only the step for special
    // skills is called, so the 10 damage is not taken from the foe's HP.
    QVGameEntityUtils::BeHittedSpeSkillProc(Bullet(hero_, foe_, Skill(k.skillId, E::E_NORMAL, false, 40), 10), foe_,
                                            addBuff);
    EXPECT_EQ(addBuff, k.addBuff);
    if (k.check) k.check(this);
    foe_->BufferList().clear();
    foe_->SpecAttackLevel(0);
    foe_->m_localCharacter.m_isNullSex = false;
  }
}

// A jump kick costs its share only when it missed.
TEST_F(HitTest, AJumpKickCostsItsShareOnlyWhenItMissed) {
  using Mode = QVSkillInfo::MoveMode;
  for (float damage : {0.0f, 30.0f}) {
    SCOPED_TRACE(damage);
    hero_->SetCurrHp(140);
    auto kick = Skill(S::HighJumpKick, E::E_FIGHTING, true, 130);
    kick->m_modeList = {static_cast<std::int32_t>(Mode::E_THORNS)};
    // The second argument is the share a miss costs: half of 140 is 70, which leaves 70.
    kick->m_modeArgsList = std::vector<float>{0, 0.5f};
    // A damage of 0 is how the recoil step learns of a miss. With 30 dealt the same skill, with
    // the same mode and arguments, costs nothing.
    Bullet(hero_, foe_, kick, damage)->BulletDoThorns(damage);
    EXPECT_EQ(hero_->GetCurrHp(), damage == 0 ? 70 : 140);
  }
}

// Every damaging hit counts toward the abilities that wait for a number of
// hits, whoever has an ability, and ends the target's Mind Reader whatever
// the skill.
TEST_F(HitTest, EachDamagingHitIsCountedAndEndsMindReader) {
  struct Case {
    const char* name;
    std::int32_t skillId;
    std::int32_t targetAbility;
    std::int32_t attackerAbility;
  };
  // None of these hits is fatal, so Sturdy has no reason to act and each row must end at 140 - 30
  // = 110. The last row uses a skill with a step of its own, to show that this step does not
  // replace the general one.
  const Case cases[] = {
      {"no abilities", S::Tackle, 0, 0},
      {"the target's ability", S::Tackle, Ch::Sturdy, 0},
      {"the attacker's ability", S::Tackle, 0, Ch::MoldBreaker},
      {"a skill with a rule of its own on the hit", S::SmellingSalts, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    foe_->SetDefaultHp(140);
    foe_->SetCurrHp(140);
    foe_->SetBattleState(QVEntityBattleState::E_IDLE);
    foe_->SetCurrCharacteristicId(c.targetAbility);
    hero_->SetCurrCharacteristicId(c.attackerAbility);
    foe_->BufferList().clear();
    GiveBuffer(foe_, BT::MindReader);
    // The counter is not reset between rows, so each row compares it with the value it had just
    // before the hit.
    const std::int32_t counted = foe_->m_beDamageBySkillTimes;
    foe_->BeHittedProc(Bullet(hero_, foe_, Skill(c.skillId, E::E_NORMAL, true, 40), 30));
    EXPECT_EQ(foe_->GetCurrHp(), 110);
    EXPECT_EQ(foe_->m_beDamageBySkillTimes, counted + 1);
    EXPECT_FALSE(foe_->IsExistBuffer(BT::MindReader));
  }
}

TEST_F(HitTest, HpBerryAtItsThreshold) {
  LocalDataProto::QVLocalItemInfo berry;
  berry.m_id = 4444;
  LocalDataProto::QVLocalItemMedicineEffect effect;
  effect.m_effectId = QVItem::BERRIES_AddHp;
  effect.m_hpCoverVal = 20;
  berry.m_medicineEffectInfo.emplace(effect);
  foe_->SetDefaultHp(100);
  foe_->m_autoUseBerries = berry;

  foe_->SetCurrHp(51);
  // Confirms that the berry is there and ready. The unchanged HP below is then due to the
  // threshold and not to a missing berry: 51 of 100 is still above half.
  ASSERT_TRUE(foe_->IsAutoAddHpBerries());
  foe_->BerriesAutoAddHp();
  EXPECT_EQ(foe_->GetCurrHp(), 51);
  EXPECT_FALSE(foe_->IsBarriesHaveUsed());

  // A hit to half HP eats it at once.
  foe_->SetCurrHp(80);
  // The order inside the hit shows in the result: 80 - 30 = 50 reaches the threshold, and the
  // berry then adds 20 for the 70 checked next.
  foe_->BeHitted(S::Tackle, Bullet(hero_, foe_, Skill(S::Tackle, E::E_NORMAL, true, 40), 30), false);
  EXPECT_EQ(foe_->GetCurrHp(), 70);
  EXPECT_TRUE(foe_->IsBarriesHaveUsed());
  EXPECT_FALSE(foe_->IsAutoAddHpBerries());
  foe_->SetCurrHp(10);
  foe_->BerriesAutoAddHp();
  EXPECT_EQ(foe_->GetCurrHp(), 10);  // eaten already

  // Knock Off keeps it in the bag.
  foe_->ProduceBerries();
  // The berry has been made available again and the foe is at 10 of 100, well below the threshold,
  // so Knock Off is the only thing that holds the berry back.
  GiveBuffer(foe_, BT::KnockOff);
  foe_->BerriesAutoAddHp();
  EXPECT_EQ(foe_->GetCurrHp(), 10);
}

TEST_F(HitTest, HeldItemBonuses) {
  auto badge = HeldItem(QVItem::E_BLOOD_BADGE);
  Hold(hero_, badge);
  hero_->SetCurrHp(hero_->GetDefaultHp());
  // The badge gives more the lower its holder's HP: nothing at full HP, and 30 on a hit of 40 at a
  // quarter, which is three quarters of the damage for three quarters of the HP missing.
  EXPECT_FLOAT_EQ(QVCharacterEntity::EquipmentDamageAdd(40, hero_, foe_), 0);
  hero_->SetCurrHp(35);  // a quarter of 140
  EXPECT_FLOAT_EQ(QVCharacterEntity::EquipmentDamageAdd(40, hero_, foe_), 30);
  // The bonus is a share of the damage, so a hit of 0 stays at 0 even at low HP.
  EXPECT_FLOAT_EQ(QVCharacterEntity::EquipmentDamageAdd(0, hero_, foe_), 0);

  // A base-stat item for Fire and Water on a Grass creature gives nothing; for all elements it gives.
  auto base = HeldItem(QVItem::E_INC_BASE_ABILITY);
  base.m_equipEffectInfo->m_elementType = {E::E_FIRE, E::E_WATER};
  base.m_equipEffectInfo->m_abilityIncTypes = {QVItem::E_INC_PHYSICAL_ATK, QVItem::E_INC_PHYSICAL_ATK};
  // The same ability is listed twice, with 0.2 and 0.5. The result of 0.2 below shows that the
  // first match counts and that they are not added up.
  base.m_equipEffectInfo->m_abilityIncPercents = {0.2f, 0.5f};
  hero_->m_element1 = E::E_GRASS;
  Hold(hero_, base);
  EXPECT_FLOAT_EQ(hero_->GetEquipmentAbilityIncPercent(QVItem::E_INC_PHYSICAL_ATK), 0);
  base.m_equipEffectInfo->m_elementType = {QVItem::kAllElements};
  // Held again because the creature has its own copy of the item; the change of elements made
  // above would not reach it otherwise.
  Hold(hero_, base);
  EXPECT_FLOAT_EQ(hero_->GetEquipmentAbilityIncPercent(QVItem::E_INC_PHYSICAL_ATK), 0.2f);
  EXPECT_EQ(hero_->GetCurrPhysicalDamage(), 36);  // 30 x 1.2
  // Knock Off silences an item below kind 14.
  GiveBuffer(hero_, BT::KnockOff);
  // Kind 0 stands for no item. The item itself is still stored on the creature, but whoever asks
  // for its kind is told that there is none.
  EXPECT_EQ(hero_->GetEquipmentType(), 0);

  // The reflect guard sends the whole hit back.
  hero_->SetCurrHp(140);
  // A chance of 1 makes the guard act every time, so no seed is needed. The target is left with 0
  // damage and the attacker loses the full 50.
  auto guard = HeldItem(QVItem::E_REFLECT_GUARD, {}, 1.0f);
  Hold(foe_, guard);
  EXPECT_FLOAT_EQ(QVCharacterEntity::EquipmentDamageSub(50, hero_, foe_), 0);
  EXPECT_EQ(hero_->GetCurrHp(), 140 - 50);
}

TEST_F(HitTest, AttackOrder) {
  auto use = [](TestCombatant* c, std::int32_t priority) {
    auto s = Skill(S::Tackle, 0, true, 40);
    s->m_skillPriority = priority;
    c->SetCurrUseSkillInfo(s);
  };
  // Sorts the queue and returns the creatures in the order in which they will act. Sorting also
  // updates the last-attacker marks, so checks of those marks must follow a call to this helper.
  auto order = [this] {
    store_->SortAttacksQueue();
    QVCombatantList out;
    for (QVBattlePlayerEntity* side : store_->GetCharacterQList()) out.push_back(side->m_currCharacterEntity);
    return out;
  };
  using List = QVCombatantList;
  use(hero_, 0);
  use(foe_, 0);
  hero_->SetDafaultSpeed(10);
  foe_->SetDafaultSpeed(50);
  EXPECT_EQ(order(), (List{foe_, hero_}));
  EXPECT_TRUE(hero_->m_isLastAttacker);
  EXPECT_FALSE(foe_->m_isLastAttacker);
  // Priority outranks speed: the hero still has speed 10 against 50 and now goes first.
  use(hero_, 1);
  EXPECT_EQ(order(), (List{hero_, foe_}));
  use(hero_, 0);
  hero_->SetDafaultSpeed(50);
  EXPECT_EQ(order(), (List{hero_, foe_}));  // equal speed: lower battle index
  QVFieldBufferMgr::Instance()->CreateFieldBuffer(1, QVFieldBufferMgr::QVFieldBuffer_TrickRoom, 5, 1, hero_);
  // The hero is now strictly faster, 60 against 50. Under Trick Room that puts it second; with the
  // tie left from above, the result would not have shown the reversal.
  hero_->SetDafaultSpeed(60);
  EXPECT_EQ(order(), (List{foe_, hero_}));  // slower first
  hero_->m_isSkipThisTurn = true;
  // A creature that skips its turn is left out of the queue altogether and not moved to its end.
  // Index 1 is then past the end, and the lookup below answers with null.
  EXPECT_EQ(order(), (List{foe_}));
  EXPECT_EQ(store_->F_GetCharacterQByIndex(1), nullptr);
}

// The later rules of the order: switches first (the faster of two first),
// whatever the attacker's priority; a Stall holder after one without it, two
// holders by speed even under Trick Room. Only switching sides leave their
// switch unfinished.
TEST_F(HitTest, AttackOrderSwitchesFirstAndStallHoldersLast) {
  using List = QVCombatantList;
  auto order = [this] {
    store_->SortAttacksQueue();
    List out;
    for (QVBattlePlayerEntity* side : store_->GetCharacterQList()) out.push_back(side->m_currCharacterEntity);
    return out;
  };
  auto use = [](TestCombatant* c, std::int32_t priority) {
    auto s = Skill(S::Tackle, 0, true, 40);
    s->m_skillPriority = priority;
    c->SetCurrUseSkillInfo(s);
  };
  constexpr std::int32_t kStall = 400500090;
  struct Case {
    const char* name;
    bool heroStall, foeStall, trickRoom;
    std::int32_t heroSpeed, foeSpeed;
    List expected;
  };
  // In the first two rows the side without the ability goes first whether it is slower or faster.
  // When both have it, speed decides again and Trick Room does not reverse it, so the last two
  // rows expect the same order.
  const Case cases[] = {
      {"the faster holder waits for the other", true, false, false, 60, 10, {foe_, hero_}},
      {"the slower holder waits too", false, true, false, 10, 60, {hero_, foe_}},
      {"two holders: faster first", true, true, false, 10, 60, {foe_, hero_}},
      {"two holders under Trick Room: still faster first", true, true, true, 10, 60, {foe_, hero_}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A Trick Room from one row would otherwise turn round the speeds of the next.
    QVFieldBufferMgr::Instance()->Init();
    if (c.trickRoom)
      QVFieldBufferMgr::Instance()->CreateFieldBuffer(1, QVFieldBufferMgr::QVFieldBuffer_TrickRoom, 5, 1, hero_);
    hero_->SetCurrCharacteristicId(c.heroStall ? kStall : 0);
    foe_->SetCurrCharacteristicId(c.foeStall ? kStall : 0);
    hero_->SetDafaultSpeed(c.heroSpeed);
    foe_->SetDafaultSpeed(c.foeSpeed);
    use(hero_, 0);
    use(foe_, 0);
    EXPECT_EQ(order(), c.expected);
  }
  hero_->SetCurrCharacteristicId(0);
  foe_->SetCurrCharacteristicId(0);
  QVFieldBufferMgr::Instance()->Init();

  // A switching side goes before an attacker of any priority.
  hero_->SetDafaultSpeed(60);
  foe_->SetDafaultSpeed(10);
  // The hero gets both advantages, the higher speed and the higher priority, so only the switch
  // can put the foe in front.
  use(hero_, 1);
  enemy_->m_battleActionType = QVBattleActionType::CHANGE_VX;
  EXPECT_EQ(order(), (List{foe_, hero_}));
  // Sorting marks the switching side as having its switch still to do, while the attacking side
  // counts as finished.
  EXPECT_FALSE(enemy_->m_isChangeFinished);
  EXPECT_TRUE(player_->m_isChangeFinished);
  // Two switching sides: the faster first, whatever the battle index.
  player_->m_battleActionType = QVBattleActionType::CHANGE_VX;
  // The hero has the lower battle index but is now slower. If ties between two switches were
  // settled by index, it would come first.
  hero_->SetDafaultSpeed(10);
  foe_->SetDafaultSpeed(60);
  EXPECT_EQ(order(), (List{foe_, hero_}));
  EXPECT_TRUE(hero_->m_isLastAttacker);
}

TEST_F(HitTest, FirstStrikeItemRollsOnTheSeededGenerator) {
  auto use = [](TestCombatant* c) { c->SetCurrUseSkillInfo(Skill(S::Tackle, 0, true, 40)); };
  use(hero_);
  use(foe_);
  hero_->SetDafaultSpeed(50);
  foe_->SetDafaultSpeed(10);
  foe_->HoldItemOfKind(QVItem::E_ATTACK_FIRST);
  for (std::int64_t seed = 1; seed <= 12; ++seed) {
    QVGameUtils::CreateGameRandom(seed);
    // Works out in advance what the item's roll will be. The generator is then seeded again, so
    // the sort draws the same number, provided that this roll is the first draw it makes.
    const bool wins = QVGameUtils::ProbabilityHappend(QVBattleDataMgr::CST_BATTLE_ITEM_ATK_FIRST_RANDVAL);
    QVGameUtils::CreateGameRandom(seed);
    store_->SortAttacksQueue();
    // The foe is the slower one, 10 against 50, so it can only come first when its item wins the
    // roll. On the other seeds the order by speed stands.
    EXPECT_EQ(store_->F_GetCharacterQByIndex(0), wins ? enemy_ : player_) << seed;
  }
}

TEST_F(HitTest, ProjectileLandsByTimeOnTheVirtualClock) {
  foe_->SetCurrHp(100);
  engine::GameObject* shot = QVBulletManager::CreateBullet(nullptr, {0, 0, 0}, FlyingTackle(30, 0.5f));
  QVBullet* bullet = shot->GetComponent<QVBullet>();
  // The handle turns false once the projectile is destroyed, which makes it the signal for the
  // landing. The raw pointer must not be used after that.
  const engine::Handle<QVBullet> flying(bullet);
  // About 0.3 s of flight plus the combo delay; no collider contact needed.
  EXPECT_NEAR(bullet->LandingDelay(), 0.8f, 0.01f);
  // At 0.5 s the flight of 0.3 s is over but the combo delay is not, so unchanged HP shows that
  // the delay is waited for.
  engine::Engine::RunFor(0.5);
  EXPECT_EQ(foe_->GetCurrHp(), 100);
  ASSERT_TRUE(engine::Engine::RunUntil([&] { return !flying; }, 5.0));
  EXPECT_EQ(foe_->GetCurrHp(), 70);
  EXPECT_NEAR(engine::Time::time(), 0.8f, 0.05f);
}

// Headless, projectiles without an effect ride one object under the target's
// parent; each still lands at its own time and ends on its own, the object
// left for the next ones.
TEST_F(HitTest, ProjectilesShownNowhereShareAnObjectAndEndOnTheirOwn) {
  struct ScreenCase {
    const char* name;
    bool screen;
  };
  // Puts the shared flag back when the test ends, also when an ASSERT leaves it early. Without it,
  // a failure in the headless case would leave effects switched off for later tests.
  struct ScreenBack {
    ~ScreenBack() { QVCharacterEntity::s_showsEffects = true; }
  } screenBack;
  foe_->gameObject()->SetParent(root_);
  for (const ScreenCase& c : {ScreenCase{"with a screen", true}, ScreenCase{"headless", false}}) {
    SCOPED_TRACE(c.name);
    QVCharacterEntity::s_showsEffects = c.screen;
    foe_->SetCurrHp(100);
    std::vector<QVBullet*> shots;
    for (int i = 0; i < 2; ++i) {
      // The delays are 0.2 and 0.6 s, so with 0.3 s of flight the two land at about 0.5 and 0.9 s.
      // The pause of 0.6 s further down falls between them.
      shots.push_back(
          QVBulletManager::LaunchBullet(nullptr, {0, 0, 0}, FlyingTackle(10, 0.2f + 0.4f * static_cast<float>(i))));
    }
    // Taken as a handle while the object is certain to exist, because with a screen it is gone by
    // the time it is asked for at the end.
    const engine::Handle<engine::GameObject> first(shots[0]->gameObject());
    const std::vector<engine::Handle<QVBullet>> flying(shots.begin(), shots.end());
    // The shots still flying, by launch index.
    const auto inFlight = [&flying] {
      std::vector<int> out;
      for (int i = 0; i < static_cast<int>(flying.size()); ++i)
        if (flying[i]) out.push_back(i);
      return out;
    };
    EXPECT_EQ(inFlight(), (std::vector<int>{0, 1}));
    EXPECT_EQ(shots[0]->gameObject() == shots[1]->gameObject(), !c.screen);
    EXPECT_EQ(shots[1]->gameObject()->parent(), root_);
    engine::Engine::RunFor(0.6);
    EXPECT_EQ(foe_->GetCurrHp(), 90);
    EXPECT_EQ(inFlight(), (std::vector<int>{1}));
    ASSERT_TRUE(engine::Engine::RunUntil([&] { return inFlight().empty(); }, 5.0));
    EXPECT_EQ(foe_->GetCurrHp(), 80);
    // With a screen each projectile has its own object, which goes with it. Headless the shared
    // object stays, and the check below makes sure that no finished projectile is left on it as a
    // component.
    EXPECT_EQ(static_cast<bool>(first), !c.screen);
    if (first) {
      EXPECT_TRUE(first->components().empty());
    }
  }
}

// Lands `info` by time on the virtual clock.
void Land(QVBullet::Info info) {
  info.m_isHit = true;
  const engine::Handle<QVBullet> flying(
      QVBulletManager::CreateBullet(nullptr, {0, 0, 0}, std::move(info))->GetComponent<QVBullet>());
  // A failed ASSERT in a helper returns from the helper only, so the calling test goes on to its
  // own checks. The limit of 5 s keeps a projectile that never lands from hanging the run.
  ASSERT_TRUE(engine::Engine::RunUntil([&] { return !flying; }, 5.0));
}

TEST_F(HitTest, AFaintingProjectileEntersTheDeadStateOnce) {
  // Must exist before the projectile lands, since it can only count what happens while it is
  // there. The state checked below would look the same after one entry or two; the count tells
  // them apart.
  FaintCounter faints;
  foe_->SetCurrHp(20);
  QVBullet::Info info;
  info.SetInfo(LocalDataProto::QVCharacterProfBulletInfo{}, Skill(S::Tackle, E::E_NORMAL, true, 40), hero_);
  info.SetTargetEntity(foe_);
  info.m_finalDamage = 30;
  Land(std::move(info));
  EXPECT_EQ(foe_->GetCurrHp(), 0);
  EXPECT_EQ(foe_->GetBattleState(), QVEntityBattleState::E_DEAD);
  EXPECT_EQ(faints.count, 1);
  const auto& field = enemy_->GetCurrEntityList();
  // A fainted creature is also taken off its side's list of creatures on the field.
  EXPECT_EQ(std::count(field.begin(), field.end(), foe_), 0);
}

TEST_F(HitTest, CarriedStatusEffectRollsPerTarget) {
  TestCombatant* second = AddCreature(enemy_, "foe2", 10);
  LocalDataProto::QVCharacterProfBulletInfo entry;
  auto& burn = entry.m_buffInfoList.emplace_back();
  burn.m_buffType = BT::Burn;
  burn.m_durationTurn = 3;
  burn.m_hitRate = 0.5f;
  auto skill = Skill(S::Tackle, E::E_NORMAL, true, 40);
  auto record = [&](QVCharacterEntity* target) {
    QVBullet::Info info;
    info.SetInfo(entry, skill, hero_);
    info.SetTargetEntity(target);
    info.m_finalDamage = 1;
    // The roll is made for each record, once its target is set. This is what gives two targets of
    // the same skill separate outcomes.
    info.RollBuffChances();
    return info;
  };
  // A seed whose two draws fall on both sides of the chance: a roll shared
  // between the records would give both targets the same outcome.
  bool found = false;
  for (std::int64_t seed = 1; seed <= 64 && !found; ++seed) {
    QVGameUtils::CreateGameRandom(seed);
    QVBullet::Info a = record(foe_);
    QVBullet::Info b = record(second);
    // An effect lands when its rolled number is at most its hit rate. Both outcomes are noted
    // before the records are moved into Land, since they must not be read afterwards.
    const bool aLands = a.m_prof.m_buffInfoList[0].m_rate <= 0.5f;
    const bool bLands = b.m_prof.m_buffInfoList[0].m_rate <= 0.5f;
    if (aLands == bLands) continue;
    found = true;
    Land(std::move(a));
    Land(std::move(b));
    EXPECT_EQ(foe_->IsExistBuffer(BT::Burn), aLands) << seed;
    EXPECT_EQ(second->IsExistBuffer(BT::Burn), bLands) << seed;
  }
  ASSERT_TRUE(found);

  // Sheer Force draws nothing and no carried effect lands.
  hero_->SetCurrCharacteristicId(Ch::SheerForce);
  QVGameUtils::CreateGameRandom(7);
  QVBullet::Info info = record(second);
  // 999 lies above any hit rate used here, so the comparison on landing fails and the burn is left
  // out.
  EXPECT_FLOAT_EQ(info.m_prof.m_buffInfoList[0].m_rate, 999.0f);
  const std::int32_t next = QVGameUtils::RandomRange(0, 1000);
  QVGameUtils::CreateGameRandom(7);
  // With the same seed, the number drawn after the record equals the very first one. If the record
  // had used up a draw, `next` would be the second number of the sequence.
  EXPECT_EQ(QVGameUtils::RandomRange(0, 1000), next);
}

TEST_F(HitTest, MistKeepsOffStageCutsButNotACutOfTheCriticalStage) {
  // foe_'s side (battle index 2) under Mist; foe_ starts at critical stage 2.
  QVFieldBufferMgr::Instance()->CreateFieldBuffer(2, QVFieldBufferMgr::QVFieldBuffer_Mist, 5, 1, foe_);
  // Starting at 2 leaves room for a cut to show as 1, apart from both the starting value and 0.
  foe_->VitalLevel(2);
  LocalDataProto::QVCharacterProfBulletInfo entry;
  // Both cuts travel on one projectile under the same Mist, so their different results can only
  // come from the kind of stage. The casts give the list a single element type, which the loop
  // needs.
  for (std::int32_t type : {static_cast<std::int32_t>(BT::DecreasePhysicalAtkLv),
                            static_cast<std::int32_t>(BT::DecreaseHitHeartLv)}) {
    auto& cut = entry.m_buffInfoList.emplace_back();
    cut.m_buffType = type;
    cut.m_buffValue = -1;
    cut.m_durationTurn = -1;
    cut.m_hitRate = 1;  // sure to land: m_rate stays 0
  }
  QVBullet::Info info;
  info.SetInfo(entry, Skill(S::Tackle, E::E_NORMAL, true, 40), hero_);
  info.SetTargetEntity(foe_);
  info.m_finalDamage = 1;
  Land(std::move(info));
  EXPECT_EQ(foe_->AttackLevel(), 0);  // kept off by Mist
  EXPECT_EQ(foe_->VitalLevel(), 1);   // lowered all the same
}

TEST_F(HitTest, AHitShowsItsEffectAtTheHitPointMirroredOnThePlayersSideUntilItsDelay) {
  engine::GameObject* stage = engine::GameObject::Create("stage");
  hero_->gameObject()->SetParent(stage, false);
  hero_->gameObject()->transform().localPosition = {2, 0, 1};
  // Collects the children of the stage other than the hero. The foe is not placed there, so what
  // remains are the effects that hits have shown.
  auto effectsOnStage = [&] {
    std::vector<engine::GameObject*> out;
    for (engine::GameObject* child : stage->children())
      if (child != hero_->gameObject()) out.push_back(child);
    return out;
  };
  struct Case {
    bool foot, flip;
    const char* offset;
    engine::Vector3 at;
  };
  const engine::Vector3 hitPoint = hero_->GetHitEffPoint();
  // The first case expects the hit point itself. The other two add their offset to the creature's
  // position of {2, 0, 1}: 0.5 up gives {2, 0.5, 1}, and 1 along x gives {3, 0, 1}, the latter
  // also without the foot flag.
  for (const Case& c : {Case{false, true, "", hitPoint}, Case{true, false, "0,0.5,0", {2, 0.5f, 1}},
                        Case{false, false, "1,0,0", {3, 0, 1}}}) {
    SCOPED_TRACE(c.offset);
    auto entry = std::make_shared<LocalDataProto::QVCharacterProfBulletInfo>();
    entry->m_hitEffPath = "Effects/Hit/hit_spark";
    entry->m_hitEffNeedFlip = c.flip;
    entry->m_isHitFoot = c.foot;
    entry->m_hitEffOffset = c.offset;
    QVBullet::Info info;
    // The foe attacks here and the hero is hit, because the mirroring applies to effects on the
    // player's side.
    info.SetInfo(*entry, Skill(S::Tackle, E::E_NORMAL, true, 40), foe_);
    info.SetTargetEntity(hero_);
    info.HitEffDelayDestroy(0.5f);
    info.m_finalDamage = 1;
    Land(std::move(info));
    const auto shown = effectsOnStage();
    // An ASSERT and not an EXPECT, because the next line reads the first element and must not run
    // on an empty list.
    ASSERT_EQ(shown.size(), 1u);
    const engine::Transform& t = shown[0]->transform();
    EXPECT_FLOAT_EQ(t.localPosition.x, c.at.x);
    EXPECT_FLOAT_EQ(t.localPosition.y, c.at.y);
    EXPECT_FLOAT_EQ(t.localPosition.z, c.at.z);
    // Mirrored as a weapon trail: turned half round about the vertical.
    EXPECT_NEAR(std::fmod(t.localEulerAngles().y + 360.0f, 360.0f), c.flip ? 180.0f : 0.0f, 1e-3);
    // The effect was given 0.5 s, so it has to be gone within 1 s. Waiting for that also leaves
    // the stage empty for the next case, which again counts exactly one effect.
    ASSERT_TRUE(engine::Engine::RunUntil([&] { return effectsOnStage().empty(); }, 1.0));
  }

  // Without a hit effect path nothing is shown.
  auto entry = std::make_shared<LocalDataProto::QVCharacterProfBulletInfo>();
  QVBullet::Info plain;
  plain.SetInfo(*entry, Skill(S::Tackle, E::E_NORMAL, true, 40), foe_);
  plain.SetTargetEntity(hero_);
  plain.m_finalDamage = 1;
  Land(std::move(plain));
  EXPECT_TRUE(effectsOnStage().empty());
}

}  // namespace
