// A combatant's form changes and what it drops or hands over when it leaves:
// Transform and its undo, the substitute doll's model, the switch-out
// clean-up, the hand-over of binding effects, Baton Pass and the reaction to
// another creature leaving.

#include "client/battle/characteristic_test_support.h"
#include "client/battle/flow/qv_characteristic_rules.h"
#include "client/battle/flow/qv_lingering_buffers.h"

namespace {

// Adds a third creature, bench_, on the side of me_. It serves as the successor in the switch
// tests and as the receiver in the Baton Pass tests, where PassStatusByBatonPassSkill is called on
// it with hero_ as the argument.
class ChangeTest : public AbilityHookTest {
 protected:
  void SetUp() override {
    // Has to come first, because the next line uses me_ from the base fixture.
    AbilityHookTest::SetUp();
    bench_ = AddCreature(me_, "bench", 10, nullptr, false);
  }

  // An effect of the type made by `creator`, with its turn count.
  static QVCharacterBuffer* Give(QVCharacterEntity* owner, std::int32_t type, QVCharacterEntity* creator,
                                 std::int32_t turns = 1) {
    // Relies on the new effect being the last in the owner's list. The creator is set by hand
    // because the hand-over code compares and copies it. The returned pointer is valid only while
    // the effect stays in that list.
    GiveBuffer(owner, type, 0, turns, 5);
    QVCharacterBuffer* b = owner->BufferList().back().get();
    b->m_creator = creator;
    b->m_owner = owner;
    return b;
  }
  static bool Has(const QVCharacterEntity* c, std::int32_t type) { return c->IsExistBuffer(type); }

  TestCombatant* bench_ = nullptr;
};

TEST_F(ChangeTest, TransformCopiesFormAndStagesButNotAccuracyAndTheUndoRestoresAll) {
  for (std::int32_t id = 1; id <= 4; ++id) enemy_->m_activeSkillInfoList.push_back(MakeSkill(id, 3, 40));
  // Gives one source skill a PP value that differs from 5, so the check further down can show that
  // writing the copy's PP leaves the source at 20.
  enemy_->m_activeSkillInfoList[0]->m_currPPVal = 20;
  enemy_->AttackLevel(2);
  // The counter-example to the attack stage: it must not be copied, so hero_ is expected to stay
  // at 0.
  enemy_->AccuracyLevelValue(1);
  enemy_->m_element1 = 7;
  enemy_->m_element2 = 9;
  enemy_->SetCurrCharacteristicId(Ch::Intimidate);
  enemy_->SetCurrPhysicalDamage(77);
  // Defaults are set along with the current values because the undo reads only the defaults.
  hero_->m_defaultElement1 = hero_->m_element1 = 1;
  hero_->m_defaultCharacteristicId = Ch::Regenerator;
  hero_->SetCurrCharacteristicId(Ch::Regenerator);
  const auto ownSkill = MakeSkill(99, 1, 40);
  // Both lists hold the same skill object, and the comparison after the undo expects exactly that
  // object back, not an equal clone.
  hero_->m_activeSkillInfoList = hero_->m_defaultSkillInfoList = {ownSkill};
  // Taken before the transform to show that the copy leaves HP alone.
  const std::int64_t hp = hero_->GetCurrHp();

  hero_->SetPropertyByTransform(enemy_);
  ASSERT_EQ(hero_->m_activeSkillInfoList.size(), 4u);
  for (std::size_t i = 0; i < 4; ++i) {
    const auto& copy = hero_->m_activeSkillInfoList[i];
    EXPECT_NE(copy, enemy_->m_activeSkillInfoList[i]);  // a copy, not the foe's own skill
    EXPECT_EQ(copy->m_id, static_cast<std::int32_t>(i + 1));
    EXPECT_EQ(copy->m_currPPVal, 5);
    EXPECT_EQ(copy->m_maxPPVal, 5);
  }
  EXPECT_EQ(enemy_->m_activeSkillInfoList[0]->m_currPPVal, 20);
  EXPECT_EQ(hero_->AttackLevel(), 2);
  EXPECT_EQ(hero_->AccuracyLevelValue(), 0);
  EXPECT_EQ(hero_->m_element1, 7);
  EXPECT_EQ(hero_->m_element2, 9);
  EXPECT_EQ(hero_->GetCurrCharacteristicId(), Ch::Intimidate);
  EXPECT_EQ(hero_->m_currPhysicalDamage, 77);
  EXPECT_EQ(hero_->GetCurrHp(), hp);
  EXPECT_TRUE(hero_->IsTransform());

  hero_->ResetToSelfFromTransform();
  EXPECT_EQ(hero_->m_activeSkillInfoList, std::vector<QVCharacterEntity::Skill>{ownSkill});
  EXPECT_EQ(hero_->AttackLevel(), 0);
  EXPECT_EQ(hero_->m_element1, 1);
  EXPECT_EQ(hero_->m_element3, QVCharacterEntity::kNoElement);
  EXPECT_EQ(hero_->GetCurrCharacteristicId(), Ch::Regenerator);
  EXPECT_EQ(hero_->m_currPhysicalDamage, hero_->GetDefaultPhysicalDamage());
  EXPECT_FALSE(hero_->IsTransform());
}

TEST_F(ChangeTest, ABrokenDollUnderATransformShowsTheTransformModel) {
  engine::GameObject* own = engine::GameObject::Create("own", hero_->gameObject());
  engine::GameObject* other = engine::GameObject::Create("other", hero_->gameObject());
  engine::GameObject* doll = engine::GameObject::Create("VX_Pet", hero_->gameObject());
  hero_->m_RealAvatar = own;
  hero_->m_TransformAvater = other;
  hero_->m_SubstituteAvatar = doll;
  hero_->m_avatar = doll;
  // The effect is needed as well as the model: with m_TransformAvater alone,
  // ShowOwnOrTransformModel would pick the own model.
  GiveBuffer(hero_, BT::Transform);
  GiveBuffer(hero_, BT::Substitute);
  // The effect is still there but its HP is used up, which is the state that
  // CheckAndResetSubstitute has to clear.
  hero_->SubstituteHp(0);

  hero_->CheckAndResetSubstitute();
  EXPECT_FALSE(hero_->IsHaveSubstitute());
  EXPECT_EQ(hero_->m_avatar.Get(), other);
  EXPECT_FALSE(hero_->m_SubstituteAvatar);

  // Without the transform the own model comes back, and the transform model goes.
  hero_->BufferList().clear();
  // RecoverAvatar does not look at the effects. It goes back to m_RealAvatar when that is set and
  // destroys both replacement models.
  hero_->RecoverAvatar();
  EXPECT_EQ(hero_->m_avatar.Get(), own);
  EXPECT_FALSE(hero_->m_TransformAvater);
}

TEST_F(ChangeTest, SwitchingOutDropsWhatTheBattleGaveAndReleasesStrategicBlockade) {
  // The default must be StrategicBlockade too. DoActionBeChange resets the characteristic to the
  // default before it handles the blockade, so with another default the creature would no longer
  // have it at that point.
  hero_->m_defaultCharacteristicId = Ch::StrategicBlockade;
  hero_->SetCurrCharacteristicId(Ch::StrategicBlockade);
  hero_->m_defaultElement1 = 1;
  hero_->m_element1 = 5;
  hero_->m_element3 = 4;
  hero_->AttackLevel(3);
  hero_->m_stockpileCount = 2;
  hero_->SetIsPursuited(true);
  const auto own = MakeSkill(10, 1, 40);
  hero_->m_defaultSkillInfoList = {own};
  // Holds a different skill from the default list, so the return of skill 10 can be told from a
  // list that was never touched.
  hero_->m_activeSkillInfoList = {MakeSkill(11, 1, 40)};
  hero_->SetCurrUseSkillInfo(own);
  hero_->m_LastProtectBufferRate = 0.5f;
  hero_->UsedSkillList().push_back({10, false, 1, 1, 1});
  // The block is set directly, without lowering the speed stage. The release therefore shows as
  // one stage above the value recorded next, for instance from 0 to 1.
  enemy_->m_strategicBlock = true;
  const std::int32_t foeSpeed = enemy_->SpeedLevel();

  hero_->DoActionBeChange();
  EXPECT_EQ(hero_->AttackLevel(), 0);
  EXPECT_EQ(hero_->m_stockpileCount, 0);
  EXPECT_FALSE(hero_->GetIsPursuited());
  EXPECT_EQ(hero_->m_activeSkillInfoList, std::vector<QVCharacterEntity::Skill>{own});
  EXPECT_FALSE(hero_->GetCurrUseSkillInfo());
  EXPECT_EQ(hero_->m_LastProtectBufferRate, 1.0f);
  EXPECT_EQ(hero_->m_element1, 1);
  EXPECT_EQ(hero_->m_element3, QVCharacterEntity::kNoElement);
  EXPECT_TRUE(hero_->UsedSkillList().empty());
  EXPECT_FALSE(enemy_->m_strategicBlock);
  EXPECT_EQ(enemy_->SpeedLevel(), foeSpeed + 1);
}

TEST_F(ChangeTest, LeavingHandsLeechSeedOverAndDropsTrapsItMade) {
  QVCharacterBuffer* seed = Give(enemy_, BT::LeechSeed, hero_);
  Give(enemy_, BT::PartiallyTrapped, hero_);
  Give(enemy_, BT::MeanLook, hero_);
  // A seed that hero_ did not make. Its creator must still be enemy_ after the switch.
  QVCharacterBuffer* otherSeed = Give(bench_, BT::LeechSeed, enemy_);

  hero_->ChangePetHandleBuff(bench_, {enemy_});
  EXPECT_EQ(seed->m_creator, bench_);
  EXPECT_FALSE(Has(enemy_, BT::PartiallyTrapped));
  EXPECT_FALSE(Has(enemy_, BT::MeanLook));
  EXPECT_EQ(otherSeed->m_creator, enemy_);
}

// One row of HP values, before and after the switch, for a creature whose full HP is 100.
struct RegeneratorCase {
  const char* name;
  std::int64_t hpBefore;
  std::int64_t hpAfter;
};
class RegeneratorTest : public ChangeTest, public ::testing::WithParamInterface<RegeneratorCase> {};

// The heal is 100 * 0.333 cut to 33. From 50 that gives 83, from 90 the sum of 123 is held at 100,
// and at 0 the check on current HP prevents any healing.
TEST_P(RegeneratorTest, HealsAThirdOfFullHpOnlyWhileAlive) {
  hero_->SetCurrCharacteristicId(Ch::Regenerator);
  hero_->SetDefaultHp(100);
  hero_->SetCurrHp(GetParam().hpBefore);
  hero_->ChangePetHandleBuff(bench_, {enemy_});
  EXPECT_EQ(hero_->GetCurrHp(), GetParam().hpAfter);
}

// The last argument turns each row's name into the test name's suffix. GoogleTest needs these to
// be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Rows, RegeneratorTest,
                         ::testing::Values(RegeneratorCase{"Hurt", 50, 83}, RegeneratorCase{"NearlyFull", 90, 100},
                                           RegeneratorCase{"Fainted", 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ChangeTest, BatonPassHandsOverTheListedEffectsWithTheirTurnCountAndTheStages) {
  // The turn counts 3 and 2 differ from each other and from the 0 with which copies are added, so
  // a match proves that the count was written afterwards. The creator is enemy_, to show that it
  // is not replaced by the passing creature.
  Give(hero_, BT::Confused, enemy_, 3);
  Give(hero_, BT::FocusEnergy, hero_, 2);
  Give(hero_, BT::BadDreams, enemy_, 1);  // the receiver is awake: not passed
  Give(hero_, BT::Taunt, enemy_, 1);      // not a passed type
  hero_->AttackLevel(2);
  // Accuracy and VitalLevel are passed here although a transform leaves them out. The negative
  // value shows that lowered stages are handed over as well.
  hero_->AccuracyLevelValue(-1);
  hero_->VitalLevel(1);

  bench_->PassStatusByBatonPassSkill(hero_);
  ASSERT_TRUE(Has(bench_, BT::Confused));
  EXPECT_EQ(bench_->FindBuffer(BT::Confused)->m_turnCount, 3);
  EXPECT_EQ(bench_->FindBuffer(BT::Confused)->m_creator, enemy_);
  ASSERT_TRUE(Has(bench_, BT::FocusEnergy));
  EXPECT_EQ(bench_->FindBuffer(BT::FocusEnergy)->m_turnCount, 2);
  EXPECT_FALSE(Has(bench_, BT::BadDreams));
  EXPECT_FALSE(Has(bench_, BT::Taunt));
  EXPECT_EQ(bench_->AttackLevel(), 2);
  EXPECT_EQ(bench_->AccuracyLevelValue(), -1);
  EXPECT_EQ(bench_->VitalLevel(), 1);
}

TEST_F(ChangeTest, BatonPassPassesBadDreamsToASleeperAndTheSubstituteWithItsHp) {
  // The sleep is on the receiver, since that is the creature the BadDreams condition looks at.
  Give(bench_, BT::Sleep, enemy_, 1);
  Give(hero_, BT::BadDreams, enemy_, 2);
  // The doll effect is added twice during the pass, so the turn count of 2 and the 12 HP must both
  // survive the second time.
  Give(hero_, BT::Substitute, hero_, 2);
  hero_->SubstituteHp(12);

  bench_->PassStatusByBatonPassSkill(hero_);
  EXPECT_TRUE(Has(bench_, BT::BadDreams));
  ASSERT_TRUE(bench_->IsHaveSubstitute());
  EXPECT_EQ(bench_->SubstituteHp(), 12);
  EXPECT_EQ(bench_->FindBuffer(BT::Substitute)->m_turnCount, 2);
}

TEST_F(ChangeTest, BatonPassMovesAPendingWishOnlyFromALivingCreature) {
  // Added through AddBufferDynamic so that the list holds a real QVWishBuffer. The pass uses a
  // dynamic_cast and skips an effect of another class.
  hero_->AddBufferDynamic(BT::Wish, 2, hero_, 1, 0, false, false, 0);
  auto* wish = dynamic_cast<QVWishBuffer*>(hero_->FindBuffer(BT::Wish));
  // Guards the first half below: without a real Wish, the expectation that nothing is passed would
  // hold for the wrong reason.
  ASSERT_NE(wish, nullptr);

  hero_->SetCurrHp(0);
  bench_->PassStatusByBatonPassSkill(hero_);
  EXPECT_FALSE(Has(bench_, BT::Wish));

  // The refused pass left the Wish on hero_, so restoring HP is enough for the second attempt to
  // succeed.
  hero_->SetCurrHp(30);
  bench_->PassStatusByBatonPassSkill(hero_);
  ASSERT_TRUE(Has(bench_, BT::Wish));
  EXPECT_EQ(bench_->FindBuffer(BT::Wish)->m_creator, hero_);
}

TEST_F(ChangeTest, AnotherCreatureLeavingEndsTheAttractionAndTrapItMade) {
  Give(hero_, BT::Attract, enemy_);
  Give(hero_, BT::CantEscape, enemy_);
  Give(bench_, BT::Attract, hero_);
  // Names a creature that made none of the effects on hero_, so the attraction caused by enemy_
  // has to stay.
  events::Messenger::Broadcast<QVCharacterEntity*>(QVMacro::E_BATTLE_DOWN_OR_DEAD, bench_);
  EXPECT_TRUE(Has(hero_, BT::Attract));

  enemy_->gameObject()->SetActive(false);  // leaving the field announces it
  EXPECT_FALSE(Has(hero_, BT::Attract));
  EXPECT_FALSE(Has(hero_, BT::CantEscape));
}

}  // namespace

namespace {

TEST_F(ChangeTest, SunshineThawsEveryCreatureAndTheSameWeatherChangesNothing) {
  hero_->SetCurrCharacteristicId(QVCharacteristicIds::Chlorophyll);
  GiveBuffer(hero_, QVCharacterBuffer::Freeze);
  GiveBuffer(enemy_, QVCharacterBuffer::Freeze);
  const std::int32_t sun = WeatherMgr::BWIntenseSunlight;
  // Current and last weather are both sun, so the handler returns at once: the freeze stays and no
  // tip is shown.
  events::Messenger::Broadcast<std::int32_t, std::int32_t, std::int32_t, std::int32_t>(QVMacro::WEATHER_CHANGE, sun,
                                                                                       sun, sun, 5);
  EXPECT_TRUE(hero_->IsExistBuffer(QVCharacterBuffer::Freeze));
  EXPECT_TRUE(lines_.empty());

  // Now the last weather differs. Both creatures receive the broadcast and each removes its own
  // freeze, but only hero_ has Chlorophyll, so its tip appears once.
  events::Messenger::Broadcast<std::int32_t, std::int32_t, std::int32_t, std::int32_t>(
      QVMacro::WEATHER_CHANGE, sun, sun, WeatherMgr::BWNONE, 5);
  EXPECT_FALSE(hero_->IsExistBuffer(QVCharacterBuffer::Freeze));
  EXPECT_FALSE(enemy_->IsExistBuffer(QVCharacterBuffer::Freeze));
  EXPECT_EQ(std::count(lines_.begin(), lines_.end(), "BATTLE_DLG_094"), 1);
}

}  // namespace

namespace {

// The random stage change draws 0 to 7 and moves the stage of that row.
TEST_F(ChangeTest, TheRandomStageChangeMovesTheStageOfTheDrawnRow) {
  using BT = QVCharacterBuffer;
  struct Row {
    std::int32_t raise, lower;
  };
  // The index is the drawn number, so the order of the rows is part of what is tested: a draw of 4
  // must give a speed change.
  const Row rows[8] = {{BT::IncreasePhysicalAtkLv, BT::DecreasePhysicalAtkLv},
                       {BT::IncreasePhysicalDefLv, BT::DecreasePhysicalDefLv},
                       {BT::IncreaseSpecialAtkLv, BT::DecreaseSpecialAtkLv},
                       {BT::IncreaseSpecialDefLv, BT::DecreaseSpecialDefLv},
                       {BT::IncreaseSpeedLv, BT::DecreaseSpeedLv},
                       {BT::IncreaseDodgeLv, BT::DecreaseDodgeLv},
                       {BT::IncreaseHitHeartLv, BT::DecreaseHitHeartLv},
                       {BT::IncreaseHitRateLv, BT::DecreaseHitRateLv}};
  for (std::int32_t r = 0; r < 8; ++r) {
    for (bool raise : {true, false}) {
      // All 16 combinations share the same expectations, so the trace tells which row and
      // direction failed.
      SCOPED_TRACE(std::to_string(r) + (raise ? " raise" : " lower"));
      // Rebuilds the fixture by hand for each combination. Otherwise the effects of earlier rounds
      // would still be on hero_ and the count of one below would fail. The creature pointers must
      // be read again after SetUp, as hero_ is here.
      TearDown();
      SetUp();
      // Feeds the row number as the only draw and lives for one round, so each round starts with
      // its own script.
      ScriptedDraws draws({r});
      qv_ability::RandomAllAbilityLv(hero_, raise, 2);
      // Exactly one draw with a bound of 8 is expected, which gives the numbers 0 to 7 and so
      // reaches every row.
      EXPECT_EQ(draws.Bounds(), std::vector<std::int32_t>{8});
      const BuffSet buffs = Buffs(hero_);
      ASSERT_EQ(buffs.size(), 1u);
      EXPECT_EQ(buffs[0].first, raise ? rows[r].raise : rows[r].lower);
    }
  }
}

}  // namespace
