// Skill choice by both automatic rules and the choice check, the targets of
// skills, and the leave-battle and hit checks as tables of cases.

#include "client/battle/battle_test_support.h"
#include "client/battle/state/qv_battle_data_mgr.h"
#include "client/battle/state/qv_battle_player_entity.h"
#include "client/battle/state/qv_skill_info.h"
#include "client/battle/rules/qv_game_random.h"
#include "client/config/qv_config_load.h"
#include "platform/engine/log.h"

namespace {

using BT = QVCharacterBuffer;
using SI = QVSkillInfo;
using Ch = QVCharacteristicIds;
using P = QVBattlePriority;

// Chart numbers, matching the Element enum of the ability rules; only the elements that several
// tests need have a name here, so a few calls below pass other chart numbers directly, such as 2
// for Flying or 4 for Ground.
constexpr int32_t kFire = 9, kWater = 10, kGrass = 11, kGhost = 7, kSteel = 8, kNormal = 0;

// Builds a fresh skill on each call, so a test can tell two skills of the same id apart by
// comparing pointers. Class 1 is physical, 2 special and 3 status. The maximum PP stays 10
// whatever pp is given; passing 0 makes a skill the automatic rules cannot use.
std::shared_ptr<SI> MakeSkill(int32_t id, int32_t element, int32_t classType, int32_t pp = 10) {
  auto s = std::make_shared<SI>();
  s->m_id = id;
  s->m_elementType = element;
  s->m_classType = classType;
  s->m_currPPVal = pp;
  s->m_maxPPVal = 10;
  return s;
}

// The shared field: Pip, a Normal creature on the player's side, faces Leafy, a Grass one on the
// enemy's, both level 10. Against Leafy, Fire does double and Water half, which is what the choice
// tests build on. Tests that need another element, place or ability change these two creatures
// directly.
class CombatantChoiceTest : public BattleSidesTest {
 protected:
  void SetUp() override {
    BattleSidesTest::SetUp();
    // An NPC battle is the default kind. The kind changes results: Teleport is refused in it, and
    // target search follows other rules in a team battle, so tests about those install their own
    // info over this one.
    QVInstanceItemInfo info;
    info.m_type = QVInstanceType::E_TYPE_NPC;
    store_->m_currInstanceInfo = info;
    own_ = AddSide(CampType::E_PLAYER, 0);
    foe_ = AddSide(CampType::E_ENEMY, 1);
    me_ = AddCreature(own_, "Pip", 10, nullptr, true, kNormal);
    target_ = AddCreature(foe_, "Leafy", 10, nullptr, true, kGrass);
    // Struggle sits in the special list, apart from the active skills, and has 0 PP. The tests
    // still expect it as the fallback, so its use must not depend on its own PP.
    me_->m_specialSkillInfoList = {MakeSkill(SI::Struggle, 999999, 1, 0)};
  }
  void TearDown() override {
    BattleSidesTest::TearDown();
  }
  QVBattlePlayerEntity* own_ = nullptr;
  QVBattlePlayerEntity* foe_ = nullptr;
  TestCombatant* me_ = nullptr;
  TestCombatant* target_ = nullptr;
};

// ---- the automatic rules ----

TEST_F(CombatantChoiceTest, NewAiTakesTheBestFactorFirstOnTiesNeverAStatusSkill) {
  auto water = MakeSkill(1, kWater, 2);
  auto fireA = MakeSkill(2, kFire, 1);
  auto fireB = MakeSkill(3, kFire, 2);
  auto status = MakeSkill(4, kFire, 3);
  // The order carries the test. The status skill comes first and is Fire too, so it would win on
  // factor and place if its class were not refused; fireA and fireB tie at double, and the earlier
  // one must be taken.
  me_->m_activeSkillInfoList = {status, water, fireA, fireB};
  me_->SelectSkillByAuto(target_);
  EXPECT_EQ(me_->GetCurrUseSkillInfo(), fireA);
  // The choice is written to the side as well as to the creature: the skill's id and the kind of
  // action for the turn.
  EXPECT_EQ(own_->m_currUseSkillId, 2);
  EXPECT_EQ(own_->m_battleActionType, QVBattleActionType::USE_SKILL);
}

TEST_F(CombatantChoiceTest, NewAiRotationSkipsLowestPrioritySkills) {
  auto tackle = MakeSkill(400100033, kGhost, 1);
  auto explosion = MakeSkill(SI::Explosion, kGhost, 1);
  target_->m_element1 = kNormal;  // Ghost moves do nothing to Normal: no first-pass candidate
  me_->m_activeSkillInfoList = {tackle, explosion};
  // The index points at Explosion's place. The rotation must pass over it and take Tackle at place
  // 0, which leaves the index at 1, one past the skill taken.
  me_->m_currAutoUseSkillIndex = 1;
  me_->SelectSkillByNewAI(target_);
  EXPECT_EQ(me_->GetCurrUseSkillInfo(), tackle);
  EXPECT_EQ(me_->m_currAutoUseSkillIndex, 1);

  // With nothing but a lowest-priority skill in the list, skipping it would leave no choice, so
  // the rotation takes it after all. The current skill is cleared first so that the earlier choice
  // cannot satisfy the check.
  me_->m_currUseSkillInfo.reset();
  me_->m_activeSkillInfoList = {explosion};
  me_->SelectSkillByNewAI(target_);
  EXPECT_EQ(me_->GetCurrUseSkillInfo(), explosion);
}

// Whatever its factor and place in the list, the first pass passes over a
// lowest-priority skill; with info lines kept its factor is not even asked
// (no line for it), nor, kept or not, the factor of one whose element is
// outside the chart (no error for it).
TEST_F(CombatantChoiceTest, NewAiFirstPassPassesOverLowestPrioritySkills) {
  // One row per mix of log level, list place and element. Element 99 is not on the chart, so
  // asking its factor would log an error; the Fire rows would instead win with a double factor if
  // Explosion were considered.
  struct Case {
    const char* name;
    bool traceLines;
    bool listedFirst;
    int32_t element;
  };
  const Case cases[] = {
      {"quiet, listed first", false, true, kFire},   {"quiet, listed last", false, false, kFire},
      {"logged, listed first", true, true, kFire},   {"logged, listed last", true, false, kFire},
      {"outside the chart, quiet", false, true, 99}, {"outside the chart, logged", true, false, 99},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::LogCapture log;
    // The level is set after the capture begins and before the choice runs. At Trace the factor
    // lines are written, so the check for a missing line means something in those rows; at Info
    // the choice itself and the error count are what matter.
    engine::Debug::SetLevel(c.traceLines ? engine::LogLevel::Trace : engine::LogLevel::Info);
    auto water = MakeSkill(1, kWater, 2);                     // half against grass
    auto explosion = MakeSkill(SI::Explosion, c.element, 1);  // fire: double
    me_->m_activeSkillInfoList = {water, explosion};
    if (c.listedFirst) std::swap(me_->m_activeSkillInfoList[0], me_->m_activeSkillInfoList[1]);
    me_->m_currUseSkillInfo.reset();
    me_->SelectSkillByNewAI(target_);
    // Water wins with a factor of one half although Explosion as Fire would give double, so the
    // skip happens before the factors are compared.
    EXPECT_EQ(me_->GetCurrUseSkillInfo(), water);
    EXPECT_FALSE(log.Contains("skill element " + std::to_string(c.element) + " against"));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u) << log.Dump();
  }
}

// Both skills have 0 PP, one of them with a double factor. Each rule has to see that nothing is
// usable and fall back to Struggle; the reset between the two asks keeps the first result from
// standing in for the second.
TEST_F(CombatantChoiceTest, BothRulesStruggleWithoutPp) {
  me_->m_activeSkillInfoList = {MakeSkill(1, kFire, 1, 0), MakeSkill(2, kWater, 2, 0)};
  me_->SelectSkillByNewAI(target_);
  EXPECT_EQ(me_->GetCurrUseSkillInfo()->m_id, SI::Struggle);
  me_->m_currUseSkillInfo.reset();
  me_->SelectSkillByDefaultAI(target_);
  EXPECT_EQ(me_->GetCurrUseSkillInfo()->m_id, SI::Struggle);
}

TEST_F(CombatantChoiceTest, DefaultAiTakesTheFirstSuperEffectiveElseRotates) {
  auto water = MakeSkill(1, kWater, 2);
  auto fire = MakeSkill(2, kFire, 1);
  target_->m_eCamp = CampType::E_ENEMY;
  me_->m_activeSkillInfoList = {water, fire};
  // Water is listed first but does half, so the rule has to go on to Fire, the first skill with a
  // factor above 1.
  me_->SelectSkillByDefaultAI(target_);
  EXPECT_EQ(me_->GetCurrUseSkillInfo(), fire);

  me_->m_currUseSkillInfo.reset();
  // No target means no factor to compare, so the rule rotates. Water coming first and Fire second
  // shows that the choice made against the target above did not move the rotation's starting
  // place.
  me_->SelectSkillByDefaultAI(nullptr);
  EXPECT_EQ(me_->GetCurrUseSkillInfo(), water);
  me_->m_currUseSkillInfo.reset();
  me_->SelectSkillByDefaultAI(nullptr);
  EXPECT_EQ(me_->GetCurrUseSkillInfo(), fire);
}

// Without a target the rotating index counts usable skills only; an index
// past them (or below 0) starts again at the first usable one.
TEST_F(CombatantChoiceTest, DefaultAiRotatesOverTheUsableSkillsOnly) {
  // index is the rotation's value before the ask, chosen the id it must give, and indexAfter the
  // value it leaves behind.
  struct Case {
    int32_t index;
    int32_t chosen;
    int32_t indexAfter;
  };
  // Skills 1 and 3 have no PP left: the usable ones are 2, 4 and 5.
  const std::vector<Case> cases = {{0, 2, 1}, {1, 4, 2}, {2, 5, 3}, {3, 2, 1}, {7, 2, 1}, {-1, 2, 1}};
  me_->m_activeSkillInfoList = {MakeSkill(1, kFire, 1, 0), MakeSkill(2, kWater, 1), MakeSkill(3, kGrass, 1, 0),
                                MakeSkill(4, kFire, 1), MakeSkill(5, kSteel, 2)};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    me_->m_currUseSkillInfo.reset();
    me_->m_currAutoUseSkillIndex = c.index;
    me_->SelectSkillByDefaultAI(nullptr);
    ASSERT_TRUE(me_->GetCurrUseSkillInfo());
    EXPECT_EQ(me_->GetCurrUseSkillInfo()->m_id, c.chosen);
    EXPECT_EQ(me_->m_currAutoUseSkillIndex, c.indexAfter);
  }
}

TEST_F(CombatantChoiceTest, EncoreOnASkillWithoutPpFallsBackToTheRule) {
  auto fire = MakeSkill(2, kFire, 1);
  auto dry = MakeSkill(7, kWater, 2, 0);
  me_->m_activeSkillInfoList = {dry, fire};
  // The effect's value is the id of the skill the creature is bound to. Skill 7 has no PP, so it
  // cannot be forced; Fire is usable and double but is not the encored skill, so it is refused too
  // and Struggle is left.
  GiveBuffer(me_, BT::Encore, 7);
  me_->SelectSkillByAuto(target_);
  // The rule runs, and its check still refuses anything but the encored skill.
  ASSERT_TRUE(me_->GetCurrUseSkillInfo());
  EXPECT_EQ(me_->GetCurrUseSkillInfo()->m_id, SI::Struggle);
  EXPECT_EQ(own_->m_currUseSkillId, SI::Struggle);
}

// The side records the automatic choice, and choosing by id again still
// decides where it finds another skill than the rule took.
TEST_F(CombatantChoiceTest, TheSideRecordsTheChoiceAndTheIdStillDecides) {
  struct Case {
    const char* what;
    bool twinFirst;  // an earlier skill of the same id the rule passes over
    int32_t thunder;
  };
  const Case cases[] = {{"plain", false, 0}, {"twin of the same id", true, 0}, {"stored thunder", false, 6}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto fire = MakeSkill(2, kFire, 1);
    // The twin shares id 2 but has no PP, so the rule takes Fire. Looking up id 2 afterwards meets
    // the twin first, and the twin becomes the current skill. The final skill is thus decided by
    // the id and the list order, not by the pointer the rule chose.
    auto twin = MakeSkill(2, kWater, 2, 0);
    me_->m_activeSkillInfoList = c.twinFirst ? std::vector<std::shared_ptr<SI>>{twin, fire}
                                             : std::vector<std::shared_ptr<SI>>{fire};
    me_->m_currUseSkillInfo.reset();
    // No skill in these cases has class 4, so the type check below passes only if the choice
    // really writes the type.
    me_->m_currUseSkillType = 4;
    me_->m_thunderStorageCount = c.thunder;
    me_->SelectSkillByAuto(target_);
    EXPECT_EQ(own_->m_currUseSkillId, 2);
    // With 6 charges the side still records id 2, the rule's choice, while the creature's current
    // skill is replaced by another. The two records may therefore differ, and code reading one
    // must not assume the other.
    if (c.thunder > 5) {
      EXPECT_NE(me_->GetCurrUseSkillInfo(), fire);
    } else {
      const auto& found = c.twinFirst ? twin : fire;
      EXPECT_EQ(me_->GetCurrUseSkillInfo(), found);
      EXPECT_EQ(me_->GetCurrUseSkillType(), found->m_classType);
    }
  }
}

// A continuing effect names the skill it forces by its value. When that skill has run out of PP
// the choice answers false, removes the effect and sets no skill; it does not fall back to
// Struggle here. Were the effect kept, the creature would stay bound to a skill it cannot use.
TEST_F(CombatantChoiceTest, ForcedContinuingSkillWithoutPpEndsTheLock) {
  auto thrash = MakeSkill(SI::Thrash, kNormal, 1, 0);
  me_->m_activeSkillInfoList = {thrash};
  GiveBuffer(me_, BT::ContinuousSkill, SI::Thrash);
  EXPECT_FALSE(me_->SelectSkillById(SI::Thrash));
  EXPECT_FALSE(me_->IsExistBuffer(BT::ContinuousSkill));
  EXPECT_EQ(me_->GetCurrUseSkillInfo(), nullptr);
}

// ---- the choice check ----

struct CheckCase {
  const char* name;
  int32_t buff;
  int32_t classType;
  bool allowed;
  const char* tipKey;
};

class ChooseSkillChecks : public CombatantChoiceTest, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(ChooseSkillChecks, RefusesWithTheRightTip) {
  const CheckCase& k = GetParam();
  auto skill = MakeSkill(400100006, kNormal, k.classType);
  // The second skill has PP, which matters for Torment: a repeat is refused only while something
  // else can be used. The history entry makes the tested skill the last one used in every row, so
  // the Plain and TauntPhysical rows also show that a repeat alone is allowed.
  me_->m_activeSkillInfoList = {skill, MakeSkill(5, kFire, 1)};
  me_->m_historySkillList.push_back({400100006});
  // Disable acts on the skill whose id is its value, so it gets the tested skill's id; the other
  // effects get a value that matches neither skill.
  if (k.buff) GiveBuffer(me_, k.buff, k.buff == BT::Disable ? 400100006 : 99);
  std::string tip;
  EXPECT_EQ(me_->ChooseSkillIsOk(*skill, tip), k.allowed);
  EXPECT_EQ(tip, k.tipKey ? uikit::Localization::Format(k.tipKey, "Pip") : "");
}

INSTANTIATE_TEST_SUITE_P(Checks, ChooseSkillChecks,
                         ::testing::Values(CheckCase{"Plain", 0, 3, true, nullptr},
                                           CheckCase{"TauntStatus", BT::Taunt, 3, false, "BATTLE_TIP_0023"},
                                           CheckCase{"TauntPhysical", BT::Taunt, 1, true, nullptr},
                                           CheckCase{"Disable", BT::Disable, 1, false, "BATTLE_TIP_0013"},
                                           CheckCase{"TormentRepeat", BT::Torment, 1, false, "BATTLE_TIP_0022"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CombatantChoiceTest, TormentAllowsTheRepeatWhenNothingElseHasPp) {
  auto skill = MakeSkill(400100006, kNormal, 1);
  // The same position as the TormentRepeat row except that the other skill has 0 PP. Refusing the
  // repeat would leave the creature nothing to choose.
  me_->m_activeSkillInfoList = {skill, MakeSkill(5, kFire, 1, 0)};
  me_->m_historySkillList.push_back({400100006});
  GiveBuffer(me_, BT::Torment);
  std::string tip;
  EXPECT_TRUE(me_->ChooseSkillIsOk(*skill, tip));
}

TEST_F(CombatantChoiceTest, PriorityAbilitiesAndCrash) {
  auto status = MakeSkill(1, kNormal, 3);
  me_->m_currUseSkillInfo = status;
  // Prankster adds 1 for a status skill, and Gale Wings adds 1 for a Flying one (element 2) while
  // HP is full; losing a single HP takes the bonus away.
  me_->SetCurrCharacteristicId(Ch::Prankster);
  EXPECT_EQ(me_->GetCurrUseSkillPriority(), 1);

  auto flying = MakeSkill(2, 2, 1);
  me_->m_currUseSkillInfo = flying;
  me_->SetCurrCharacteristicId(Ch::GaleWings);
  EXPECT_EQ(me_->GetCurrUseSkillPriority(), 1);
  me_->SetCurrHp(me_->GetCurrHp() - 1);
  EXPECT_EQ(me_->GetCurrUseSkillPriority(), 0);

  me_->SetCurrCharacteristicId(Ch::Crash);
  me_->m_crashTimes = 2;
  me_->m_crashTurnCount = -1;
  me_->m_battleTurnCount = 1;
  QVBattleDataMgr::m_staTurnCount = 3;
  // Asking the priority is not a plain read under Crash: the first ask spends one of the two
  // times. A second ask in the same turn gives 20 again without spending another, so m_crashTimes
  // is 1 and not 0; code may ask repeatedly while ordering a turn.
  EXPECT_EQ(me_->GetCurrUseSkillPriority(), 20);
  EXPECT_EQ(me_->GetCurrUseSkillPriority(), 20);
  EXPECT_EQ(me_->m_crashTimes, 1);
  // One time is left, yet the bonus is gone once the creature's own battle-turn count is 2, so the
  // count of times alone does not decide it.
  me_->m_battleTurnCount = 2;
  EXPECT_EQ(me_->GetCurrUseSkillPriority(), 0);
}

// Teleport escapes only from a wild battle; elsewhere it is refused with the
// battle's text and spends nothing.
TEST_F(CombatantChoiceTest, TeleportEscapesOnlyFromAWildBattle) {
  int escapes = 0;
  events::Messenger::AddListener<>(QVMacro::CST_BATTLE_ESCAPE_IMMEDIATLY, this, [&escapes] { ++escapes; });
  using Outcome = QVCharacterEntity::ManualSkillChoice::Outcome;
  // A null tip marks the row that escapes; the expected number of escape messages is derived from
  // it. The refused row keeps all 10 PP and the escaping one pays 1, leaving 9.
  struct KindCase {
    QVInstanceType kind;
    Outcome outcome;
    const char* tip;
    int32_t ppLeft;
  };
  const KindCase cases[] = {{QVInstanceType::E_TYPE_NPC, Outcome::Refused, "BATTLE_TIP_0027", 10},
                            {QVInstanceType::E_TYPE_NORMAL, Outcome::Escaped, nullptr, 9}};
  for (const KindCase& k : cases) {
    SCOPED_TRACE(static_cast<int>(k.kind));
    QVInstanceItemInfo info;
    info.m_type = k.kind;
    store_->m_currInstanceInfo = info;
    escapes = 0;
    auto teleport = MakeSkill(SI::Teleport, 13, 3);
    me_->m_activeSkillInfoList = {teleport};
    const auto choice = me_->ChooseSkillByManual(teleport);
    EXPECT_EQ(choice.outcome, k.outcome);
    EXPECT_EQ(choice.tip, k.tip ? uikit::Localization::Get(k.tip) : "");
    EXPECT_EQ(teleport->m_currPPVal, k.ppLeft);
    EXPECT_EQ(escapes, k.tip ? 0 : 1);
  }
  // The listener holds a reference to the local counter, so it has to be removed before the test
  // returns; a later escape message would otherwise write to a variable that no longer exists.
  events::Messenger::RemoveListener<>(QVMacro::CST_BATTLE_ESCAPE_IMMEDIATLY, this);
}

// ---- targets ----

TEST_F(CombatantChoiceTest, CounterAnswersOnlyAPhysicalHitOfThisTurn) {
  QVBattleDataMgr::m_staTurnCount = 5;
  target_->m_historySkillList.push_back({400100062});
  auto counter = MakeSkill(SI::Counter, 1, 1);
  auto metal = MakeSkill(SI::MetalBurst, kSteel, 1);
  struct Case {
    int32_t type, round, skill;
    bool counterHits;
  };
  // Counter needs three things of the hit taken: class 1, the current round 5, and the skill the
  // attacker last used, 400100062. Each later row breaks one of them. Metal Burst is asked on the
  // same hits and depends on the round alone, so it still answers the special hit and the
  // unmatched skill.
  for (const Case& k : {Case{1, 5, 400100062, true}, Case{2, 5, 400100062, false}, Case{1, 4, 400100062, false},
                        Case{1, 5, 400100001, false}}) {
    me_->m_injuryList = {{target_->m_cardInfo->id, target_, k.round, k.type, k.skill, 10}};
    const auto list = me_->FindTargetList(counter.get(), false);
    EXPECT_EQ(list.has_value(), k.counterHits) << k.type << " " << k.round;
    const auto metalList = me_->FindTargetList(metal.get(), false);
    EXPECT_EQ(metalList.has_value(), k.round == 5);
  }
  me_->m_injuryList.clear();
  EXPECT_FALSE(me_->FindTargetList(metal.get(), false).has_value());
}

TEST_F(CombatantChoiceTest, FieldWideTargetRules) {
  const auto perish = me_->FindTargetList(MakeSkill(SI::PerishSong, kNormal, 3).get(), false);
  ASSERT_TRUE(perish);
  EXPECT_EQ(std::count(perish->begin(), perish->end(), me_), 1);
  const auto quake = me_->FindTargetList(MakeSkill(SI::Earthquake, 4, 1).get(), false);
  ASSERT_TRUE(quake);
  EXPECT_EQ(std::count(quake->begin(), quake->end(), me_), 0);
  // Rototiller looks for Grass creatures, and making Leafy Fire removes the last one. Synchronoise
  // looks for an element shared with the user, and Normal against Fire shares none. The two report
  // it differently: the first gives a list without entries, the second no list, so callers must
  // tell these apart.
  target_->m_element1 = kFire;
  const auto till = me_->FindTargetList(MakeSkill(SI::Rototiller, 4, 3).get(), false);
  ASSERT_TRUE(till);  // empty, not none
  EXPECT_TRUE(till->empty());
  EXPECT_FALSE(me_->FindTargetList(MakeSkill(SI::Synchronoise, 13, 2).get(), false).has_value());
  EXPECT_FALSE(me_->FindTargetList(nullptr, false).has_value());
}

// Every skill with a target rule of its own, on a field of Pip (Normal), a
// Grass foe and a Ghost/Normal foe; a rule of its own wins over aiming at
// partners.
TEST_F(CombatantChoiceTest, EachSkillWithItsOwnTargetRuleFindsItsCreatures) {
  // Shade joins Leafy's wave, so both are on the field. Its second element is Normal like Pip's,
  // which makes it the one target of Synchronoise, and it is no Grass creature, so Rototiller and
  // Flower Shield leave it out.
  TestCombatant* shade = AddCreature(foe_, "Shade", 10, foe_->GetCurrWavePool(), true, kGhost, kNormal);
  // Pip and Leafy share place 1 and Shade stands in 2, so rules that aim at the front find Leafy
  // and not Shade.
  me_->m_standPos = 1;
  target_->m_standPos = 1;
  shade->m_standPos = 2;
  QVBattleDataMgr::m_staTurnCount = 3;
  target_->m_historySkillList.push_back({400100062});
  const std::vector<std::string> none{"(none)"};
  struct RuleCase {
    const char* name;
    int32_t skill;
    int32_t hitClass;  // class of the latest hit Pip took this turn; 0: no hit
    std::vector<std::string> targets;
  };
  const RuleCase cases[] = {
      {"Counter after a physical hit", SI::Counter, 1, {"Leafy"}},
      {"Counter after a special hit", SI::Counter, 2, none},
      {"Mirror Coat after a special hit", SI::MirrorCoat, 2, {"Leafy"}},
      {"Mirror Coat after a physical hit", SI::MirrorCoat, 1, none},
      {"Mirror Coat with no hit", SI::MirrorCoat, 0, none},
      {"Metal Burst after a status hit", SI::MetalBurst, 3, {"Leafy"}},
      {"Earthquake", SI::Earthquake, 0, {"Leafy", "Shade"}},
      {"Self-Destruct", SI::SelfDestruct, 0, {"Leafy", "Shade"}},
      {"Explosion", SI::Explosion, 0, {"Leafy", "Shade"}},
      {"Magnitude", SI::Magnitude, 0, {"Leafy", "Shade"}},
      {"Teeter Dance", SI::TeeterDance, 0, {"Leafy", "Shade"}},
      {"Perish Song", SI::PerishSong, 0, {"Pip", "Leafy", "Shade"}},
      {"Psycho Shift", SI::PsychoShift, 0, {"Leafy"}},
      {"Synchronoise", SI::Synchronoise, 0, {"Shade"}},
      {"Rototiller", SI::Rototiller, 0, {"Leafy"}},
      {"Flower Shield", SI::FlowerShield, 0, {"Leafy"}},
      {"Fairy Lock", SI::FairyLock, 0, {"Pip", "Leafy"}},
  };
  for (const RuleCase& k : cases) {
    // Each rule runs twice, once with a plain effect and once with the partner-aimed buff effect,
    // and must give the same names both times. This holds the order of the search: the skill's own
    // rule is asked before the effect type.
    for (int32_t effect : {0, static_cast<int32_t>(SI::EffectType::E_BUFF)}) {
      SCOPED_TRACE(std::string(k.name) + (effect ? " aimed at partners" : ""));
      me_->m_injuryList.clear();
      // The hit carries round 3, the current turn, and the skill in Leafy's history; without both,
      // Counter and Mirror Coat would refuse it whatever its class.
      if (k.hitClass) me_->m_injuryList = {{target_->m_cardInfo->id, target_, 3, k.hitClass, 400100062, 10}};
      auto skill = MakeSkill(k.skill, kNormal, 1);
      skill->m_eEffectType = effect;
      skill->m_attackPriority = P::E_SELF;  // Psycho Shift aims at the front whatever its own reach
      const auto& list = me_->FindTargetList(skill.get(), false);
      std::vector<std::string> names;
      if (!list) names = none;
      else
        for (const QVCharacterEntity* c : *list) names.push_back(c->m_characterName);
      EXPECT_EQ(names, k.targets);
    }
  }
  // A skill with no rule of its own leaves the list to the ordinary search.
  me_->SetTargetList(QVCharacterEntity::EntityList{shade});
  EXPECT_FALSE(me_->HandleSpeFindTargt(*MakeSkill(400100062, kNormal, 1)));
  EXPECT_EQ(*me_->F_GetTargetList(), QVCombatantList{shade});
}

TEST_F(CombatantChoiceTest, EnemiesAndPartnersInOneAgainstOne) {
  me_->m_standPos = 1;
  target_->m_standPos = 1;
  const auto enemies = me_->FindEnemies(P::E_FRONT);
  ASSERT_TRUE(enemies);
  EXPECT_EQ(*enemies, QVCombatantList{target_});
  EXPECT_EQ(*me_->FindPartners(P::E_SELF, false), QVCombatantList{me_});
  me_->F_ChangeTarget(target_, me_);
  EXPECT_EQ(*me_->F_GetTargetList(), QVCombatantList{me_});
  me_->F_ChangeTarget(target_, target_);  // not in the list: an equal list
  EXPECT_EQ(*me_->F_GetTargetList(), QVCombatantList{me_});
  // Setting no list also empties the list kept on the side, so targets of an earlier ask do not
  // linger there.
  me_->SetTargetList(std::nullopt);
  EXPECT_TRUE(own_->m_targetList.empty());
}

// A front attack aims at the foe in the attacker's place (the first place
// from the back row), else the first foe, a taunting foe before all; the
// list holds that one alone whatever an earlier ask left in it.
TEST_F(CombatantChoiceTest, FrontAttackTargets) {
  struct Case {
    const char* name;
    int32_t myPlace;
    std::vector<int32_t> foePlaces;  // the foes on the field, in order
    int taunting;                    // index of a taunting foe, -1 none
    int expected;                    // index of the target, -1 no list at all
  };
  // A place in the back row is brought to the first place, not to a matching column: from place 4
  // the target is the foe in place 1, here the second one listed. In the taunting row the foe in
  // place 3 is chosen although another stands in Pip's own place.
  const Case cases[] = {
      {"same place", 1, {1, 2}, -1, 0},
      {"second place", 2, {1, 2}, -1, 1},
      {"from the back row", 4, {2, 1}, -1, 1},
      {"nobody in the place", 1, {2, 3}, -1, 0},
      {"taunting foe", 1, {1, 3}, 1, 1},
      {"nobody on the field", 1, {}, -1, -1},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    // The field is emptied for each row, which also removes Leafy; a foe left from an earlier row
    // would otherwise stand in a place the row means to be empty.
    foe_->ClearCurrEntityList();
    QVCombatantList placed;
    for (size_t i = 0; i < test.foePlaces.size(); ++i) {
      TestCombatant* foe = AddCreature(foe_, "Foe" + std::to_string(i), 10);
      foe->m_standPos = test.foePlaces[i];
      foe->m_isInTaunt = static_cast<int>(i) == test.taunting;
      placed.push_back(foe);
    }
    me_->m_standPos = test.myPlace;
    me_->SetTargetList(QVCombatantList{me_, target_, me_});  // an earlier ask's list
    const auto& targets = me_->FindEnemies(P::E_FRONT);
    if (test.expected < 0) {
      // With no foe on the field the answer is no list at all, not an empty one, even though the
      // stale list set above had entries.
      EXPECT_FALSE(targets.has_value());
    } else {
      ASSERT_TRUE(targets.has_value());
      EXPECT_EQ(*targets, QVCombatantList{placed[static_cast<size_t>(test.expected)]});
    }
  }
}

TEST_F(CombatantChoiceTest, ChaosInATeamBattleTargetsItself) {
  // A team battle takes its targets from the side's own choice instead of searching by place.
  // Chaos overrides that for enemy and partner searches alike, leaving the creature itself;
  // without it the answer is a list that exists but is empty, since nobody chose.
  QVInstanceItemInfo info;
  info.m_type = QVInstanceType::E_PVP_MULTY;
  store_->m_currInstanceInfo = info;
  me_->m_isInChaos = true;
  EXPECT_EQ(*me_->FindEnemies(P::E_FRONT), QVCombatantList{me_});
  EXPECT_EQ(*me_->FindPartners(P::E_FRONT, false), QVCombatantList{me_});
  me_->m_isInChaos = false;
  EXPECT_TRUE(me_->FindEnemies(P::E_FRONT)->empty());  // the side chose no targets
}

TEST_F(CombatantChoiceTest, RandomPicksReplayFromTheSeed) {
  TestCombatant* b = AddCreature(foe_, "B", 10, foe_->GetCurrWavePool());
  TestCombatant* c = AddCreature(foe_, "C", 10, foe_->GetCurrWavePool());
  (void)b;
  (void)c;
  QVCombatantList first, second;
  // The seed fixes the whole sequence of draws, so the second run must make the same asks in the
  // same order: five single picks, then the three. One extra draw inside a search would shift
  // every pick after it.
  QVGameUtils::CreateGameRandom(77);
  for (int i = 0; i < 5; ++i) first.push_back(me_->FindEnemies(P::E_ALL_RAND)->front());
  // Held as a copy, so the later searches cannot change what the second run is compared with.
  // Leafy, B and C are the whole field, so three picks are possible.
  const auto three = me_->FindEnemies(P::E_ALL_RAND_THREE);
  QVGameUtils::CreateGameRandom(77);
  for (int i = 0; i < 5; ++i) second.push_back(me_->FindEnemies(P::E_ALL_RAND)->front());
  EXPECT_EQ(first, second);
  EXPECT_EQ(*me_->FindEnemies(P::E_ALL_RAND_THREE), *three);
  EXPECT_EQ(three->size(), 3u);
}

// ---- leave-battle checks ----

struct LeaveCase {
  // A second element of -1 means none, and 0 in the ability and buff columns means no ability or
  // effect. withEnemyName marks texts that are filled with the name of the enemy holding the
  // creature.
  const char* name;
  int32_t ownElement1, ownElement2, ownAbility, ownBuff, enemyAbility;
  bool fainted;
  const char* key;  // none: may leave
  bool withEnemyName;
};

class LeaveChecks : public CombatantChoiceTest, public ::testing::WithParamInterface<LeaveCase> {};

// The answer is empty when the creature may leave, else the text of one refusal. Where several
// rules could apply, the text shows which was asked first: in TrappedVsArenaTrap the creature's
// own trapping effect answers, not the enemy's ability.
TEST_P(LeaveChecks, FirstRuleThatAppliesAnswers) {
  const LeaveCase& k = GetParam();
  me_->m_element1 = k.ownElement1;
  me_->m_element2 = k.ownElement2;
  me_->SetCurrCharacteristicId(k.ownAbility);
  if (k.ownBuff) GiveBuffer(me_, k.ownBuff);
  target_->SetCurrCharacteristicId(k.enemyAbility);
  if (k.fainted) me_->SetCurrHp(0);
  const auto answer = me_->CanLeaveBattle(true);
  if (!k.key) {
    EXPECT_FALSE(answer.has_value()) << *answer;
  } else {
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(*answer, k.withEnemyName ? uikit::Localization::Format(k.key, "Leafy") : uikit::Localization::Get(k.key));
  }
}

// Fainting lifts even Mean Look, as does Flexible Jump. A Ghost escapes Shadow Tag, but the
// Steel/Ghost row shows that being a Ghost does not free a Steel creature from Magnet Pull; a
// general exemption for Ghosts would break that row.
INSTANTIATE_TEST_SUITE_P(
    Cases, LeaveChecks,
    ::testing::Values(LeaveCase{"FaintedTrapped", 0, -1, 0, BT::MeanLook, 0, true, nullptr, false},
                      LeaveCase{"FlexibleJumpMeanLook", 0, -1, Ch::FlexibleJump, BT::MeanLook, 0, false, nullptr, false},
                      LeaveCase{"GhostVsShadowTag", kGhost, -1, 0, 0, Ch::ShadowTag, false, nullptr, false},
                      LeaveCase{"NormalVsShadowTag", 0, -1, 0, 0, Ch::ShadowTag, false, "BATTLE_DLG_084", true},
                      LeaveCase{"SteelGhostVsMagnetPull", kSteel, kGhost, 0, 0, Ch::MagnetPull, false,
                                "BATTLE_DLG_085", true},
                      LeaveCase{"TrappedVsArenaTrap", 0, -1, 0, BT::PartiallyTrapped, Ch::ArenaTrap, false,
                                "BATTLE_TIP_0012", false},
                      LeaveCase{"Free", 0, -1, 0, 0, 0, false, nullptr, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CombatantChoiceTest, ATeamMatesBlockadeDoesNotHoldTheCreatureOnlyAnEnemysDoes) {
  QVBattlePlayerEntity* mate = AddSide(CampType::E_PLAYER, 2);
  // The link is set on both sides, so each finds the other as its team-mate whichever one the
  // check starts from.
  own_->m_teamMatePlayerEntity = mate;
  mate->m_teamMatePlayerEntity = own_;
  TestCombatant* partner = AddCreature(mate, "Bram", 10, nullptr, true, kNormal);
  for (std::int32_t ability : {Ch::StrategicBlockade, Ch::RockLock}) {
    SCOPED_TRACE(ability);
    partner->SetCurrCharacteristicId(ability);
    // The foe still has the ability from the previous pass of the loop, so it is cleared first;
    // otherwise the check that the partner alone holds nobody would fail on the second ability.
    target_->SetCurrCharacteristicId(0);
    EXPECT_FALSE(me_->CanLeaveBattle(true).has_value());
    target_->SetCurrCharacteristicId(ability);
    const auto answer = me_->CanLeaveBattle(true);
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(*answer, uikit::Localization::Get(ability == Ch::StrategicBlockade ? "BATTLE_DLG_1035" : "BATTLE_DLG_1154"));
  }
}

// ---- hit checks ----

struct HitCase {
  // A hitRate of 0 means the skill has no rate. powerAfter is the bullet's power after the check,
  // starting from 50, and differs from 50 where the check itself changes it.
  const char* name;
  int32_t skillId;
  int32_t classType;
  float hitRate;
  std::vector<int32_t> modes;
  int32_t targetBuff;
  int32_t evasion;
  bool hit;
  float powerAfter;  // from 50
};

class HitChecks : public CombatantChoiceTest, public ::testing::WithParamInterface<HitCase> {};

TEST_P(HitChecks, StepsDecideTheHit) {
  const HitCase& k = GetParam();
  QVGameUtils::CreateGameRandom(5);
  auto skill = MakeSkill(k.skillId, kNormal, k.classType);
  skill->m_modeList = k.modes;
  if (k.targetBuff) GiveBuffer(target_, k.targetBuff);
  target_->m_evasionLevelValue = k.evasion;
  QVBullet::Info bullet;
  bullet.m_owner = me_;
  bullet.m_bulletSkillInfo = skill;
  bullet.m_prof.m_hitRate = k.hitRate;
  bullet.m_skillPower = 50;
  // The check writes to the bullet it is given: Earthquake against a digging target doubles the
  // power from 50 to 100. Asking twice for one bullet could therefore change its damage, so the
  // power is verified along with the answer.
  EXPECT_EQ(target_->GetBulletCanHitMe(bullet), k.hit);
  EXPECT_EQ(bullet.m_skillPower, k.powerAfter);
}

// With no rate, a status skill hits even at evasion 6 while a damaging one misses, unless mode 17
// or Body Slam on a minimised target makes it certain. A full rate of 1.0 is not a sure hit:
// evasion 6 can still beat it, and Foresight cancels that evasion.
INSTANTIATE_TEST_SUITE_P(
    Cases, HitChecks,
    ::testing::Values(HitCase{"StatusNoRateHitsFullEvasion", 1, 3, 0, {}, 0, 6, true, 50},
                      HitCase{"DamagingNoRateMisses", 1, 1, 0, {}, 0, 0, false, 50},
                      HitCase{"MustHit", 1, 1, 0, {17}, 0, 0, true, 50},
                      HitCase{"CertainRateHits", 1, 1, 1.0f, {}, 0, 0, true, 50},
                      HitCase{"EarthquakeDoublesOnDig", SI::Earthquake, 1, 1.0f, {}, BT::Dig, 0, true, 100},
                      HitCase{"SurfMissesFlying", SI::Surf, 2, 1.0f, {}, BT::Fly, 0, false, 50},
                      HitCase{"ShadowForceUnreachable", SI::Thunder, 2, 1.0f, {}, BT::ShadowForce, 0, false, 50},
                      HitCase{"BodySlamOnMinimize", SI::BodySlam, 1, 0, {}, BT::Minimize, 0, true, 50},
                      HitCase{"ForesightIgnoresEvasion", 1, 1, 1.0f, {}, BT::Foresight, 6, true, 50},
                      HitCase{"EvasionBeatsCertainRate", 1, 1, 1.0f, {}, 0, 6, false, 50}),
    [](const auto& info) { return std::string(info.param.name); });

// Two field abilities take the whole hit rate here (argument 1) from the
// elements each lowers; a fainted holder lowers nothing.
TEST_F(CombatantChoiceTest, FieldAbilitiesLowerTheHitRateOfTheirElements) {
  constexpr int32_t kIce = 14;
  auto property = std::make_shared<LocalDataProto::QVPropertyInfo>();
  for (int32_t id : {static_cast<int32_t>(Ch::DiamondStorm), static_cast<int32_t>(Ch::GroundMatrixFox)}) {
    LocalDataProto::QVVxAbilityData row;
    row.m_vxAbilityId = id;
    // The argument is taken off the hit rate: 1.0 less 1.0 leaves 0, which a damaging skill misses
    // with. That makes each row certain, with no dependence on the draw.
    row.m_speArgs = {1.0f};
    property->m_VxAbilityList.push_back(row);
  }
  QVConfigTables::Instance().property = property;
  struct Case {
    const char* name;
    int32_t element;
    TestCombatant* storm;
    TestCombatant* fox;
    bool holderFainted;
    bool hit;
  };
  // A null holder means nobody has that ability. The row with both abilities on the field asks for
  // Ice, which the storm leaves alone, so the search must go on past the storm's holder to find
  // the fox.
  const Case cases[] = {
      {"StormLowersGrass", kGrass, target_, nullptr, false, false},
      {"StormLeavesIce", kIce, target_, nullptr, false, true},
      {"FoxLowersIce", kIce, nullptr, target_, false, false},
      {"FoxFoundBesideAStorm", kIce, me_, target_, false, false},
      {"NeitherTouchesFire", kFire, me_, target_, false, true},
      {"FaintedHolderLowersNothing", kWater, me_, nullptr, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The two creatures are reused by every row, so abilities are cleared and HP is set again each
    // time; a leftover holder would lower the rate in a row that expects none.
    me_->SetCurrCharacteristicId(0);
    target_->SetCurrCharacteristicId(0);
    if (c.storm) c.storm->SetCurrCharacteristicId(Ch::DiamondStorm);
    if (c.fox) c.fox->SetCurrCharacteristicId(Ch::GroundMatrixFox);
    me_->SetCurrHp(c.holderFainted ? 0 : me_->GetDefaultHp());
    QVGameUtils::CreateGameRandom(5);
    QVBullet::Info bullet;
    bullet.m_owner = me_;
    bullet.m_bulletSkillInfo = MakeSkill(1, c.element, 1);
    bullet.m_prof.m_hitRate = 1.0f;
    EXPECT_EQ(target_->GetBulletCanHitMe(bullet), c.hit);
  }
  // The config tables are shared by the whole process, so the test's ability rows are taken out
  // again before other tests read them.
  QVConfigTables::Instance().property.reset();
}

TEST_F(CombatantChoiceTest, OneHitKoRollsByLevelDifference) {
  auto skill = MakeSkill(400100012, kNormal, 1);
  skill->m_modeList = {static_cast<int32_t>(SI::MoveMode::E_ONE_HIT_KILL)};
  QVBullet::Info bullet;
  bullet.m_owner = me_;
  bullet.m_bulletSkillInfo = skill;
  bullet.m_prof.m_hitRate = 1.0f;
  for (int64_t seed : {1, 2, 3, 4, 5, 6, 7, 8}) {
    me_->m_lv = 50;
    target_->m_lv = 50;
    QVGameUtils::CreateGameRandom(seed);
    QVGameRandom copy(seed);
    // Repeats the roll on a separate generator with the same seed. At equal levels the chance is
    // 0.3: a draw of 29 becomes 0.30 and hits, 30 becomes 0.31 and misses. It matches only while
    // this roll is the first draw the hit check makes.
    const bool expected = static_cast<float>(copy.Random(100) + 1) / 100 <= 0.3f;
    EXPECT_EQ(target_->GetBulletCanHitMe(bullet), expected) << seed;
  }
  // One level below the target the skill cannot hit. No seed is set for this ask, because the miss
  // must not depend on a draw.
  me_->m_lv = 49;
  EXPECT_FALSE(target_->GetBulletCanHitMe(bullet));
}

TEST_F(CombatantChoiceTest, MatBlockStopsDamagingSkillsOnly) {
  QVFieldBufferMgr::Instance()->Init();
  QVFieldBufferMgr::Instance()->CreateFieldBuffer(1, QVFieldBufferMgr::QVFieldBuffer_MatBlock, 1, 1, target_);
  me_->m_targetList = QVCombatantList{target_};
  QVBullet::Info bullet;
  bullet.m_owner = me_;
  bullet.m_prof.m_hitRate = 0;
  bullet.m_bulletSkillInfo = MakeSkill(1, kNormal, 1, 10);
  // Mode 17 would make this skill a certain hit, so the miss shows that the mat is asked before
  // the must-hit rule. The status skill after it has no rate and still lands.
  bullet.m_bulletSkillInfo->m_modeList = {17};
  EXPECT_FALSE(target_->GetBulletCanHitMe(bullet));
  bullet.m_bulletSkillInfo = MakeSkill(2, kNormal, 3, 10);
  EXPECT_TRUE(target_->GetBulletCanHitMe(bullet));
}

// Above five stored charges the charged bolt is used whatever the command
// asks; at five the asked skill is.
TEST_F(CombatantChoiceTest, StoredChargesAboveFiveFireTheChargedBoltWhateverTheCommand) {
  auto table = std::make_shared<LocalDataProto::QVLocalSkillList>();
  LocalDataProto::QVLocalActiveSkillInfo row;
  row.m_id = SI::ThunderBomb;
  row.m_name = "Storm Shell";
  table->m_activeSkillList.push_back(row);
  auto profile = std::make_shared<LocalDataProto::QVCharacterProfile>();
  auto& shot = profile->m_skillInfoList.emplace_back();
  shot.m_id = SI::ThunderBomb;
  shot.m_name = "Storm Shell";
  // The charged bolt is not among the creature's own skills; it is built from these tables, so
  // they must be in place before the count goes above five. Both the table row and the profile
  // entry carry its id.
  QVSkillDataMgr::SharedInstance()->UseTables(table, profile);
  auto asked = MakeSkill(400100006, kNormal, 1);
  me_->m_activeSkillInfoList = {asked};

  me_->m_thunderStorageCount = 5;
  EXPECT_TRUE(me_->SelectSkillById(asked->m_id));
  ASSERT_TRUE(me_->GetCurrUseSkillInfo());
  EXPECT_EQ(me_->GetCurrUseSkillInfo()->m_id, asked->m_id);

  // The call still answers true although the skill asked for is not the one set; a caller must
  // read the current skill to know what will be used.
  me_->m_thunderStorageCount = 6;
  EXPECT_TRUE(me_->SelectSkillById(asked->m_id));
  ASSERT_TRUE(me_->GetCurrUseSkillInfo());
  EXPECT_EQ(me_->GetCurrUseSkillInfo()->m_id, SI::ThunderBomb);
  EXPECT_EQ(me_->GetCurrUseSkillInfo()->m_name, "Storm Shell");

  // A forcing effect still wins over the charges.
  GiveBuffer(me_, BT::Bide, asked->m_id);
  me_->SelectSkillById(SI::Struggle);
  ASSERT_TRUE(me_->GetCurrUseSkillInfo());
  EXPECT_EQ(me_->GetCurrUseSkillInfo()->m_id, asked->m_id);
}

}  // namespace
