// Sides and wave pools, the store's queries over them, and the special
// battle rules the store answers.

#include <gtest/gtest.h>

#include <any>
#include <tuple>
#include <vector>

#include "client/battle/battle_screen_test_support.h"
#include "client/battle/battle_test_support.h"
#include "client/battle/state/qv_item_types.h"
#include "client/core/qv_macro.h"
#include "platform/engine/log.h"
#include "testkit/fake_providers.h"

namespace {

using Ch = QVCharacteristicIds;
using BT = QVCharacterBuffer;
using E = QVVXElementTypes;
using State = QVBattleWavesPool::State;
using T = QVInstanceType;

// Adds two helpers to the side fixture: a stored battle kind and bare skills. The tests build
// sides and creatures by hand, then compare the store's answers with them. Sides made in the
// player camp also move the store's own battle index, so a test with two of them sets that index
// again.
class BattleSidesQueryTest : public BattleSidesTest {
 protected:
  // Replaces the whole instance record, so only the type differs from a fresh one. A test that
  // never calls this runs with no battle stored.
  void Fight(T type) {
    store_->m_currInstanceInfo.emplace();
    store_->m_currInstanceInfo->m_type = type;
  }
  // Only the element and the class are set; the rest of the skill keeps its defaults.
  static std::shared_ptr<QVSkillInfo> Skill(std::int32_t element, std::int32_t classType = 1) {
    auto skill = std::make_shared<QVSkillInfo>();
    skill->m_elementType = element;
    skill->m_classType = classType;
    return skill;
  }
};

// ---- sides ----

TEST_F(BattleSidesQueryTest, SidesAreListedOnceByAscendingBattleIndex) {
  // Side 2 is made before side 1, so the order checked below can only come from sorting by battle
  // index.
  QVBattlePlayerEntity* two = AddSide(CampType::E_ENEMY, 2);
  QVBattlePlayerEntity* one = AddSide(CampType::E_PLAYER, 1);
  EXPECT_EQ(store_->GetPlayerEntityList(), (std::vector<QVBattlePlayerEntity*>{one, two}));
  // A side already in the list is refused, and the list stays at two entries.
  EXPECT_FALSE(store_->AddAndSortPlayerEntity(two));
  EXPECT_EQ(store_->GetPlayerEntityList().size(), 2u);

  EXPECT_EQ(store_->F_GetSelfBattleIndex(), 1);  // the player camp's index
  EXPECT_EQ(store_->GetSelfPlayerEntity(), one);
  EXPECT_EQ(store_->GetEnemyPlayerEntity(), two);
  EXPECT_EQ(store_->GetPlayerEntityByCamp(CampType::E_ENEMY), two);
  EXPECT_EQ(store_->GetPlayerEntityByBattleIndex(3), nullptr);
  EXPECT_EQ(one->gameObject()->name(), "Player_1_E_PLAYER");
  EXPECT_EQ(one->m_posIndex, 1);
  // Battle index and seat are separate values: index 4 with an explicit seat of 2 keeps the 2.
  EXPECT_EQ(QVBattlePlayerEntity::Create(CampType::E_ENEMY, 4, root_, "seat", 2)->m_posIndex, 2);
}

TEST_F(BattleSidesQueryTest, ADestroyedSideDropsOutOfTheList) {
  AddSide(CampType::E_PLAYER, 1);
  QVBattlePlayerEntity* foe = AddSide(CampType::E_ENEMY, 2);
  // The object dies at once rather than at the end of the frame, so the queries that follow must
  // already miss it. foe dangles from here on and must not be used.
  engine::DestroyImmediate(foe->gameObject());
  EXPECT_EQ(store_->GetPlayerEntityList().size(), 1u);
  // Asking for the missing enemy gives null, and asking for its creatures gives an empty list.
  EXPECT_EQ(store_->GetEnemyPlayerEntity(), nullptr);
  EXPECT_TRUE(store_->GetCharacterListByCamp(CampType::E_ENEMY).empty());
}

TEST_F(BattleSidesQueryTest, CoOperativePveTakesTheEnemyCampAsEnemy) {
  Fight(T::E_PVE_DOUBLE);
  store_->F_SetSelfPos(1);
  AddSide(CampType::E_PLAYER, 1);
  AddSide(CampType::E_PLAYER, 2);
  QVBattlePlayerEntity* boss = AddSide(CampType::E_ENEMY, 3);
  // Has to come after the sides: creating player-camp side 2 made 2 the store's own battle index,
  // and this sets it back to 1.
  store_->F_SetSelfBattleindex(1);
  // Side 2 is the first other side by index, but in this battle kind the camp decides, so side 3
  // is the enemy.
  EXPECT_EQ(store_->GetEnemyPlayerEntity(), boss);
}

TEST_F(BattleSidesQueryTest, WavePoolsAndCommandsOfASide) {
  QVBattlePlayerEntity* side = AddSide(CampType::E_PLAYER, 1);
  TestCombatant* a = AddCreature(side, "a", 10);
  // The false keeps b off the field. It waits in a second pool, whose index of 1 is checked below.
  TestCombatant* b = AddCreature(side, "b", 12, nullptr, false);
  TestCombatant* stray = MakeCombatant("stray", 0);
  QVBattleWavesPool* first = side->GetWavePoolByEntity(a);
  // A creature that is in no pool gives false and must leave the current pool as it was.
  EXPECT_FALSE(side->SetCurrWavePool(stray));
  EXPECT_EQ(side->GetCurrWavePool(), first);
  EXPECT_TRUE(side->SetCurrWavePool(b));
  EXPECT_EQ(side->GetCurrWavePool()->m_index, 1);
  // a is on the field already, so adding it again must not list it twice.
  side->AddEntity(a);
  EXPECT_EQ(side->GetCurrEntityList().size(), 1u);

  // A switch command has no skill (-1) and here no acting creature, so the side's speed is taken
  // from the incoming b. Setting a command also clears m_hadDoThisAction, which starts out true.
  side->SetBattleCmdInfo(QVBattleActionType::CHANGE_VX, -1, nullptr, b);
  EXPECT_EQ(side->GetSpeed(), b->GetSpeed());
  EXPECT_FALSE(side->m_hadDoThisAction);
  EXPECT_TRUE(side->IsIdleOrDead());

  // Damage is summed over the side's whole team, on the field or not: 7 + 5 = 12.
  a->m_damageStatistics = 7;
  b->m_damageStatistics = 5;
  // HP lost is the HP before the battle minus the HP now. b goes from full to 0 and loses all of
  // it; a records its present HP as the starting value and so adds 0.
  b->m_hpBeforeBattle = b->GetDefaultHp();
  b->SetCurrHp(0);
  a->m_hpBeforeBattle = a->GetCurrHp();
  EXPECT_EQ(side->GetDamageStatistics(), 12);
  EXPECT_EQ(side->GetAllHpLost(), b->GetDefaultHp());
  // b is reported although it never took the field and the test adds no faint record for it.
  EXPECT_EQ(side->GetDeathEntitys(), (QVCombatantList{b}));
}

// A side's targets are the acting creatures of the sides it names; a battle
// index without a side, or a side with nobody acting, gives none.
TEST_F(BattleSidesQueryTest, TargetsAreTheActingCreaturesOfTheNamedSides) {
  QVBattlePlayerEntity* own = AddSide(CampType::E_PLAYER, 1);
  QVBattlePlayerEntity* foes = AddSide(CampType::E_ENEMY, 2);
  QVBattlePlayerEntity* idle = AddSide(CampType::E_ENEMY, 3);
  AddCreature(own, "own", 10);
  TestCombatant* foe = AddCreature(foes, "foe", 10);
  AddCreature(idle, "benched", 10, nullptr, false);
  // The case with index 3 means something only if that side really has nobody acting, so the test
  // stops here otherwise.
  ASSERT_EQ(idle->m_currCharacterEntity, nullptr);
  // 7 names no side and 3 has nobody acting, so only 2 yields a creature. The other two must leave
  // no null entries in the list.
  own->m_targetList = {7, 3, 2};
  EXPECT_EQ(own->GetTargetEntityList(), (QVCombatantList{foe}));
  own->m_targetList.clear();
  EXPECT_TRUE(own->GetTargetEntityList().empty());
}

TEST_F(BattleSidesQueryTest, SideWideDelayedAttacksOnlyForFutureSightAndDoomDesire) {
  QVBattlePlayerEntity* side = AddSide(CampType::E_PLAYER, 1);
  TestCombatant* a = AddCreature(side, "a", 10);
  BT::Info other;
  other.m_buffType = BT::Reflect;
  // A buffer type that is not a side-wide delayed attack is refused with null.
  EXPECT_EQ(side->AddBuffer(&other, a, a), nullptr);
  BT::Info sight;
  sight.m_buffType = BT::FutureSight;
  sight.m_id = 9;
  QVCharacterBuffer* first = side->AddBuffer(&sight, a, a);
  ASSERT_NE(first, nullptr);
  // The same type and id again returns the buffer already kept, so a second use does not queue a
  // second attack.
  EXPECT_EQ(side->AddBuffer(&sight, a, a), first);
  EXPECT_EQ(side->m_buffList.size(), 1u);
  EXPECT_TRUE(side->IsExistBuffer(BT::FutureSight));
}

TEST_F(BattleSidesQueryTest, FlameBurstSplashesTheAllyUnlessMagicGuard) {
  QVBattlePlayerEntity* side = AddSide(CampType::E_PLAYER, 1);
  QVBattlePlayerEntity* ally = AddSide(CampType::E_PLAYER, 3);
  AddCreature(side, "a", 10);
  TestCombatant* b = AddCreature(ally, "b", 10);  // 140 HP
  // Both sides are in the player camp, but no team-mate link is set yet. The splash follows that
  // link and not the camp, so b keeps its 140 HP.
  side->DoFlameBurstProc(400110481);
  EXPECT_EQ(b->GetCurrHp(), 140);
  side->m_teamMatePlayerEntity = ally;
  side->DoFlameBurstProc(400110481);
  // The splash takes 8 HP, which fits a sixteenth of 140 (8.75) rounded down.
  EXPECT_EQ(b->GetCurrHp(), 132);
  b->SetCurrCharacteristicId(Ch::MagicGuard);
  side->DoFlameBurstProc(400110481);
  // With Magic Guard the HP stays at the 132 left by the previous splash.
  EXPECT_EQ(b->GetCurrHp(), 132);
}

// ---- creature queries ----

class TeamBattleTest : public BattleSidesQueryTest {
 protected:
  // Sides 1 and 2 fight together against 3.
  void SetUp() override {
    BattleSidesQueryTest::SetUp();
    me_ = AddSide(CampType::E_PLAYER, 1);
    mate_ = AddSide(CampType::E_PLAYER, 2);
    foe_ = AddSide(CampType::E_ENEMY, 3);
    // The link is two separate pointers, one on each side, so both have to be set.
    me_->m_teamMatePlayerEntity = mate_;
    mate_->m_teamMatePlayerEntity = me_;
    // Making mate_ moved the store's own index to 2; these tests look at the battle from side 1.
    store_->F_SetSelfBattleindex(1);
    mine_ = AddCreature(me_, "mine", 10);
    mates_ = AddCreature(mate_, "mates", 10);
    foes_ = AddCreature(foe_, "foes", 10);
    // reserve_ stays off the field, which leaves side 3 with one idle pool to fall back on.
    reserve_ = AddCreature(foe_, "reserve", 10, nullptr, false);
  }
  QVBattlePlayerEntity *me_, *mate_, *foe_;
  TestCombatant *mine_, *mates_, *foes_, *reserve_;
};

TEST_F(TeamBattleTest, EnemiesWithAndWithoutTheTeamMate) {
  using L = QVBattleDataMgr::EntityList;
  // The flag decides whether the team-mate counts among the others: false leaves only side 3, true
  // puts mates_ first, in battle index order. reserve_ is in neither list because it is not
  // fighting.
  EXPECT_EQ(store_->GetFightingEnemyList(1, false), (L{foes_}));
  EXPECT_EQ(store_->GetFightingEnemyList(1, true), (L{mates_, foes_}));
  EXPECT_EQ(store_->GetFightingOurSideEntityList(1, true), (L{mine_, mates_}));
  EXPECT_EQ(store_->GetFightingEntityList(), (L{mine_, mates_, foes_}));
  // The side of a creature includes its team-mate's creatures, so asking with mine_ brings mates_
  // too.
  EXPECT_EQ(store_->GetLeftEntityListBySide(mine_), (L{mine_, mates_}));
  // Outside co-operative PvE the "enemy" is simply the first other side.
  EXPECT_EQ(store_->GetEnemyList(), (L{mates_}));
  Fight(T::E_PVE_DOUBLE);
  // Once the camp decides, side 3 is the enemy. This list covers the whole team, so the benched
  // reserve_ appears as well.
  EXPECT_EQ(store_->GetEnemyList(), (L{foes_, reserve_}));
}

TEST_F(TeamBattleTest, OpponentsFallBackToTheFirstIdlePoolWhenAllOnTheFieldFainted) {
  using L = QVBattleDataMgr::EntityList;
  EXPECT_EQ(store_->GetCurrOpponentEntityList(mine_), (L{foes_}));
  // foes_ stays on the field with 0 HP, which is what sends the opponent query on to the idle
  // pool.
  foes_->SetCurrHp(0);
  EXPECT_EQ(store_->GetDeadOurList(3), (L{foes_}));
  EXPECT_EQ(store_->GetCurrOpponentEntityList(mine_), (L{reserve_}));
  EXPECT_EQ(store_->GetTheLastUsableEnttiy(3), reserve_);
  // A battle index without a side gives null.
  EXPECT_EQ(store_->GetTheLastUsableEnttiy(9), nullptr);
}

TEST_F(TeamBattleTest, RelayedBattlesAddTheIncomingCreatureOfASwitchingSide) {
  using L = QVBattleDataMgr::EntityList;
  Fight(T::E_REAL_PVP);
  // foes_ is the creature leaving and reserve_ the one coming in; the skill id of -1 goes with a
  // switch.
  foe_->SetBattleCmdInfo(QVBattleActionType::CHANGE_VX, -1, foes_, reserve_);
  // The outgoing creature remains listed and the incoming one follows it. The team-mate's creature
  // is not part of either list.
  EXPECT_EQ(store_->GetCurrRealPvpEnemyList(1), (L{foes_, reserve_}));
  EXPECT_EQ(store_->GetCurrOpponentEntityList(mine_), (L{foes_, reserve_}));
}

TEST_F(TeamBattleTest, ARevivedCreatureReopensOnlyASpentPool) {
  QVBattleWavesPool* pool = foe_->GetWavePoolByEntity(reserve_);
  // The pool is marked spent by hand, so the two updates that follow differ only in the creature's
  // HP.
  pool->m_state = State::E_ALL_DEAD;
  reserve_->SetCurrHp(0);
  store_->UpdateWavePoolState(reserve_);
  // At 0 HP nothing has been revived, and the pool remains spent.
  EXPECT_EQ(pool->m_state, State::E_ALL_DEAD);
  reserve_->SetCurrHp(20);
  store_->UpdateWavePoolState(reserve_);
  EXPECT_EQ(pool->m_state, State::E_IDLE);
  QVBattleWavesPool* onField = foe_->GetWavePoolByEntity(foes_);
  // A living creature alone does not make a pool idle: one that is in battle keeps its state.
  store_->UpdateWavePoolState(foes_);
  EXPECT_EQ(onField->m_state, State::E_IN_BATTLE);
}

TEST_F(TeamBattleTest, AbilityQueriesSkipTheFaintedAndTheTeamMate) {
  mates_->SetCurrCharacteristicId(Ch::LegendHeart);
  // The ability sits on the team-mate, so it is no opponent's ability for side 1 but does count
  // for its own side.
  EXPECT_FALSE(store_->IsCurrOpponentExistCharacteristic(Ch::LegendHeart, 1));
  EXPECT_TRUE(store_->IsOurSideExistCharacteristc(Ch::LegendHeart, 1));
  EXPECT_TRUE(store_->IsCurrExistCharacteristic(Ch::LegendHeart, mine_));
  // The creature passed in is left out of the search. mates_ is the only holder at this point, so
  // asking with mates_ finds nobody.
  EXPECT_FALSE(store_->IsCurrExistCharacteristic(Ch::LegendHeart, mates_));
  foes_->SetCurrCharacteristicId(Ch::LegendHeart);
  EXPECT_EQ(store_->GetCurrOpponentByCharacteristic(Ch::LegendHeart, 1), foes_);
  foes_->SetCurrHp(0);
  EXPECT_FALSE(store_->IsCurrOpponentExistCharacteristic(Ch::LegendHeart, 1));
  // Unlike the opponent query above, this list does not look at HP: it still counts the fainted
  // foes_ beside mates_.
  EXPECT_EQ(store_->GetEntityListByCharacteristic(Ch::LegendHeart).size(), 2u);
}

TEST_F(TeamBattleTest, HeldItemsThatSuppressItemsAndWeather) {
  EXPECT_FALSE(store_->IsExistInvalidOppEqupment(mine_));
  foes_->HoldItemOfKind(QVItem::E_ADD_ATK_SATK_AND_EMM_EQUIPMENT);
  EXPECT_TRUE(store_->IsExistInvalidOppEqupment(mine_));
  // An ability in the second slot is enough to cancel the effect of the foe's item on mine_.
  mine_->m_secondCharacteristicId = Ch::IgnoreEmmEquipment;
  EXPECT_FALSE(store_->IsExistInvalidOppEqupment(mine_));
  // The same ability seen from the other side: foes_ asks whether an opponent has it.
  EXPECT_TRUE(store_->IsExistInvalidOppSecondCharacteristic(foes_));
  // The foe's item would void the team-mate's own.
  foes_->SetEquipmentItemInfo(nullptr);
  // Each of these item kinds on a creature in the field must trigger the check. The kind is
  // streamed into the message so that a failure names its round.
  for (std::int32_t kind : {14, 25, 44}) {
    mates_->HoldItemOfKind(kind);
    EXPECT_TRUE(store_->IsCurrFieldExistInvalidWeatherEquipment()) << kind;
  }
  // A holder that has fainted no longer suppresses the weather, even with the item still in hand.
  mates_->SetCurrHp(0);
  EXPECT_FALSE(store_->IsCurrFieldExistInvalidWeatherEquipment());
}

TEST_F(TeamBattleTest, IdleChecksOfTheTurnLoop) {
  // Preparing to attack still counts as idle; only the attack itself, set below, makes the side
  // busy.
  mine_->m_battleState = QVEntityBattleState::E_PREPARE_TO_ATTACK;
  EXPECT_TRUE(store_->AllHeroAreIdle());
  mine_->m_battleState = QVEntityBattleState::E_NORMAL_SKILL_ATTACK;
  EXPECT_FALSE(store_->AllHeroAreIdle());
  EXPECT_FALSE(store_->AllPlayerAreIdleOrDead());
  // The battle state still says attacking, so it is the 0 HP alone that lets this check pass.
  mine_->SetCurrHp(0);
  EXPECT_TRUE(store_->AllPlayerAreIdleOrDead());
  EXPECT_TRUE(store_->AllEnemyAreIdle());
}

TEST_F(TeamBattleTest, TelegramsReachTheCreaturesOnTheField) {
  // Keeps the ids of the messages it receives, in order, so that the test can compare the complete
  // delivery.
  struct Listener : TestCombatant {
    std::vector<std::int32_t> got;
    bool HandleMessage(const Telegram& t) override {
      got.push_back(t.mMsgId);
      return true;
    }
  };
  Fight(T::E_PVE_DOUBLE);  // the enemy is the enemy camp, not the team-mate
  engine::GameObject* go = engine::GameObject::Create("listener");
  auto* listener = go->AddComponent<Listener>();
  // The listener is put together by hand: it gets its side, is registered with the entity manager
  // and joins the field list of side 3.
  listener->SetPlayerEntity(foe_);
  MyStateMachine::EntityManager::Instance()->RegisterEntity(listener);
  foe_->AddEntity(listener);
  store_->BrocastMsgToAllEntities(0, static_cast<std::int32_t>(QVBattleMsgID::E_BT_BATTLE_START));
  store_->BrocastMsgToHeroes(0, static_cast<std::int32_t>(QVBattleMsgID::E_BT_BATTLE_END));
  // An exact comparison covers both calls: the message to all arrives once, and the one to the
  // heroes does not reach the enemy camp.
  EXPECT_EQ(listener->got, (std::vector<std::int32_t>{static_cast<std::int32_t>(QVBattleMsgID::E_BT_BATTLE_START)}));
}

TEST_F(BattleSidesQueryTest, AllelopathyPoolChoicePrefersTheCurrentThenASuperEffectivePool) {
  // Three benched creatures give the side three idle pools, in the order water, grass, fire.
  QVBattlePlayerEntity* ai = AddSide(CampType::E_ENEMY, 2);
  TestCombatant* water = AddCreature(ai, "water", 10, nullptr, false);
  water->m_activeSkillInfoList = {Skill(E::E_WATER)};
  TestCombatant* grass = AddCreature(ai, "grass", 10, nullptr, false);
  // The Electric skill is the one that matters against the Water and Flying opponent below, since
  // it is strong against both of its elements.
  grass->m_activeSkillInfoList = {Skill(E::E_GRASS, 3), Skill(E::E_ELECTRIC)};
  TestCombatant* fire = AddCreature(ai, "fire", 10, nullptr, false);
  fire->m_activeSkillInfoList = {Skill(E::E_FIRE)};
  QVBattleWavesPool* waterPool = ai->GetWavePoolByEntity(water);
  QVBattleWavesPool* grassPool = ai->GetWavePoolByEntity(grass);
  TestCombatant* opponent = MakeCombatant("opponent", E::E_WATER, E::E_FLYING);

  // Without an opponent there is nothing to compare: the first idle pool is taken, or the current
  // pool if one is given.
  EXPECT_EQ(store_->FindUsableAllelopathyWavePool(2, nullptr, nullptr), waterPool);
  EXPECT_EQ(store_->FindUsableAllelopathyWavePool(2, nullptr, grassPool), grassPool);
  EXPECT_EQ(store_->FindUsableAllelopathyWavePool(2, opponent, nullptr), grassPool);
  // The current pool does not win by being current. Water is weak against this opponent, so the
  // choice moves to the grass pool, and the same holds for fire below.
  EXPECT_EQ(store_->FindUsableAllelopathyWavePool(2, opponent, waterPool), grassPool);
  QVBattleWavesPool* firePool = ai->GetWavePoolByEntity(fire);
  EXPECT_EQ(store_->FindUsableAllelopathyWavePool(2, opponent, firePool), grassPool);
  // With the only effective pool spent, the current pool is kept, and without a current one the
  // first idle pool is used again.
  grassPool->m_state = State::E_ALL_DEAD;
  EXPECT_EQ(store_->FindUsableAllelopathyWavePool(2, opponent, firePool), firePool);
  EXPECT_EQ(store_->FindUsableAllelopathyWavePool(2, opponent, nullptr), waterPool);
  // A null first argument counts as no advantage.
  EXPECT_FALSE(QVBattleDataMgr::IsAllelopathy(nullptr, opponent));
}

TEST_F(BattleSidesQueryTest, CreatureFactoryMakesOnlyTheRangedScriptAndEnlargesBosses) {
  AddSide(CampType::E_PLAYER, 1);
  // The capture must exist before the call whose error message it is to catch.
  engine::LogCapture log;
  // An unknown script name gives null and an error that repeats the name, not a creature without a
  // script.
  EXPECT_EQ(store_->CreateCharacter(1, "JW_Pet", "JW_Other", CampType::E_PLAYER, root_, 0), nullptr);
  EXPECT_TRUE(log.Contains("Add entity script failed, not exist, name=JW_Other"));

  QVCharacterEntity* boss = store_->CreateCharacter(2, "JW_Monster_Chapter1_Cyclops_Boss", "JW_Common_Range",
                                                    CampType::E_ENEMY, 0.8f, 0, root_, 0, 0);
  ASSERT_NE(boss, nullptr);
  EXPECT_EQ(boss->m_characterName, "JW_Monster_Chapter1_Cyclops_Boss");
  EXPECT_EQ(boss->m_standPos, 2);
  // The scale argument goes to the creature's own object, which is created inactive.
  EXPECT_FLOAT_EQ(boss->gameObject()->transform().localScale.x, 0.8f);
  EXPECT_FLOAT_EQ(boss->gameObject()->transform().localPosition.x, 6.0f);
  EXPECT_FALSE(boss->gameObject()->activeSelf());
  // The enlargement by 1.5 sits on the model and is separate from the 0.8 of the creature's
  // object. It is checked only when a model is present.
  if (engine::GameObject* model = boss->m_avatar.Get()) {
    EXPECT_FLOAT_EQ(model->transform().localScale.x, 1.5f);
  }
}

// ---- special rules ----

TEST_F(BattleSidesQueryTest, BossesShrugOffGuildWarExceptionsOnlyOnTheEnemyCamp) {
  // Both immunity rules are checked against these lists, here with one skill and one buff.
  QVSkillDataMgr::SharedInstance()->SetGuildWarNotSupportSkillList({400100004});
  QVSkillDataMgr::SharedInstance()->SetGuildWarNotSupportBuffList({BT::Sleep});
  EXPECT_FALSE(store_->IsMythicalPveImmuneSkill(400100004, CampType::E_ENEMY));  // no battle stored
  Fight(T::E_TYPE_MYTHICAL);
  EXPECT_TRUE(store_->IsMythicalPveImmuneSkill(400100004, CampType::E_ENEMY));
  EXPECT_TRUE(store_->IsMythicalPveImmuneBuff(BT::Sleep, CampType::E_ENEMY));
  // The same skill in the same battle still works on the player camp, as only the enemy camp is
  // immune.
  EXPECT_FALSE(store_->IsMythicalPveImmuneSkill(400100004, CampType::E_PLAYER));
  // The mythical rule and the guild rule do not overlap: in each kind of battle only one of them
  // answers true.
  EXPECT_FALSE(store_->IsGuildPveImmuneSkill(400100004, CampType::E_ENEMY));
  for (T kind : {T::E_TYPE_GUILD, T::E_GUILD_BOSS, T::E_UNION_PVE}) {
    Fight(kind);
    EXPECT_TRUE(store_->IsGuildPveImmuneSkill(400100004, CampType::E_ENEMY));
    // Burn is not in the buff list, so being in a guild battle is not enough for immunity.
    EXPECT_FALSE(store_->IsGuildPveImmuneBuff(BT::Burn, CampType::E_ENEMY));
    EXPECT_FALSE(store_->IsMythicalPveImmuneSkill(400100004, CampType::E_ENEMY));
  }
}

TEST_F(BattleSidesQueryTest, BossModelNamesCompareExactly) {
  EXPECT_TRUE(QVBattleDataMgr::IsBossNeedScale("JW_Monster_Chapter1_Cyclops_Boss"));
  // Differs from the name above only in letter case and must not match.
  EXPECT_FALSE(QVBattleDataMgr::IsBossNeedScale("JW_Monster_Chapter1_Cyclops_BOSS"));
  // The cast selects the overload that takes a pointer; a null name is simply no boss to enlarge.
  EXPECT_FALSE(QVBattleDataMgr::IsBossNeedScale(static_cast<const std::string*>(nullptr)));
  // Being a boss and being enlarged are separate questions: this name fails here and passes IsBoss
  // on the next line.
  EXPECT_FALSE(QVBattleDataMgr::IsBossNeedScale("JW_Monster_Chapter0_Pirate_Boss"));
  EXPECT_TRUE(QVBattleDataMgr::IsBoss("JW_Monster_Chapter0_Pirate_Boss"));
  // A name without the word Boss in it can be a boss as well.
  EXPECT_TRUE(QVBattleDataMgr::IsBoss("JW_Monster_WindCloister_AncientDragon"));
}

TEST_F(BattleSidesQueryTest, LegendHeartMirrorsStageChangesOfItsOpponents) {
  QVBattlePlayerEntity* me = AddSide(CampType::E_PLAYER, 1);
  QVBattlePlayerEntity* mate = AddSide(CampType::E_PLAYER, 2);
  QVBattlePlayerEntity* foe = AddSide(CampType::E_ENEMY, 3);
  me->m_teamMatePlayerEntity = mate;
  mate->m_teamMatePlayerEntity = me;
  TestCombatant* riser = AddCreature(me, "riser", 10);
  TestCombatant* mateHeart = AddCreature(mate, "mateHeart", 10, nullptr, true, 0, -1, Ch::LegendHeart);
  TestCombatant* foeHeart = AddCreature(foe, "foeHeart", 10, nullptr, true, 0, -1, Ch::LegendHeart);
  // Written to the field directly, so the starting value does not go through AttackLevel, the call
  // under test.
  foeHeart->m_attackLevelValue = 5;

  riser->AttackLevel(2);
  EXPECT_EQ(riser->AttackLevel(), 2);
  // The change is mirrored, not the resulting level: 5 + 2 would be 7 and is held at 6. Copying
  // the level would have given 2.
  EXPECT_EQ(foeHeart->AttackLevel(), 6);
  // The team-mate has the same ability but is no opponent of the riser, so it copies nothing.
  EXPECT_EQ(mateHeart->AttackLevel(), 0);
  riser->SpeedLevel(-1);
  // Drops are mirrored as well as rises.
  EXPECT_EQ(foeHeart->m_speedLevelValue, -1);
  riser->AccuracyLevelValue(3);
  // Accuracy is not among the mirrored stages: the riser's change leaves foeHeart at 0.
  EXPECT_EQ(foeHeart->AccuracyLevelValue(), 0);
}

// Records the events by which the store asks for a switch or for the switch window, so the tests
// can tell a direct switch from a question to the player.
class SwitchBySkillTest : public BattleSidesQueryTest {
 protected:
  void SetUp() override {
    BattleSidesQueryTest::SetUp();
    me_ = AddSide(CampType::E_PLAYER, 1);
    foe_ = AddSide(CampType::E_ENEMY, 2);
    user_ = AddCreature(me_, "user", 10);
    // next_ is the only other creature of the side until a test adds more.
    next_ = AddCreature(me_, "next", 10, nullptr, false);
    AddCreature(foe_, "foe", 10);
    events::Messenger::AddListener<QVCharacterEntity*, QVCharacterEntity*, bool, bool>(
        QVMacro::BATTLE_PRE_CHANGE_CHARACTER, this,
        [this](QVCharacterEntity* from, QVCharacterEntity* to, bool forced, bool baton) {
          // Kept in the order of the event: outgoing, incoming, forced, Baton Pass.
          changes_.emplace_back(from, to, forced, baton);
        });
    events::Messenger::AddListener<QVCharacterEntity*>(QVMacro::BATTLE_FORCE_OPEN_CHARACTER_CHANGE_WINDOW, this,
                                                       [this](QVCharacterEntity* c) { windows_.push_back(c); });
  }
  void TearDown() override {
    BattleSidesQueryTest::TearDown();
  }
  QVBattlePlayerEntity *me_, *foe_;
  TestCombatant *user_, *next_;
  std::vector<std::tuple<QVCharacterEntity*, QVCharacterEntity*, bool, bool>> changes_;
  std::vector<QVCharacterEntity*> windows_;
  // Stands in for the battle screen; the Baton Pass test puts its own function in place of the
  // switch window.
  FakeBattleScreen screen_;
};

TEST_F(SwitchBySkillTest, UTurnSwitchesStraightInWithOneOtherCreatureElseOpensTheWindow) {
  // With next_ as the only candidate there is nothing to choose, so the switch is announced at
  // once, neither forced nor as a Baton Pass.
  EXPECT_TRUE(store_->AutoChangeCharacterBySkill(CampType::E_PLAYER, user_));
  ASSERT_EQ(changes_.size(), 1u);
  EXPECT_EQ(changes_[0], std::make_tuple(user_, next_, false, false));

  // A third creature makes it a real choice. The call still returns true, but it opens the window
  // for user_ and announces no switch.
  AddCreature(me_, "third", 10, nullptr, false);
  changes_.clear();
  EXPECT_TRUE(store_->AutoChangeCharacterBySkill(CampType::E_PLAYER, user_));
  EXPECT_TRUE(changes_.empty());
  EXPECT_EQ(windows_, (std::vector<QVCharacterEntity*>{user_}));
  // Auto play picks a creature itself instead of opening the window. The flag is static, so it is
  // switched off again for whatever runs next.
  QVBattleDataMgr::SetIsAutoPlay(true);
  EXPECT_TRUE(store_->AutoChangeCharacterBySkill(CampType::E_PLAYER, user_));
  EXPECT_EQ(changes_.size(), 1u);
  QVBattleDataMgr::SetIsAutoPlay(false);

  next_->SetCurrHp(0);
  // The third creature can still fight, so the refusal does not come from a lack of replacements:
  // a fainted user does not switch by skill.
  user_->SetCurrHp(0);
  EXPECT_FALSE(store_->AutoChangeCharacterBySkill(CampType::E_PLAYER, user_));
}

TEST_F(SwitchBySkillTest, BatonPassRefusalsAndTheWindow) {
  testkit::FakeWindowServices windows;
  const std::vector<std::string>& popups = windows.popups;
  uikit::Localization::Set("en", {{"BATTLE_DLG_BUFFER_32", "trapped"}});
  uikit::Localization::set_language("en");

  // A trapped user is refused with a popup. The buffer is cleared afterwards so that the next call
  // can get through.
  GiveBuffer(user_, BT::PartiallyTrapped);
  EXPECT_FALSE(store_->OpenCharacterChangeWindowByBatonPass(user_));
  EXPECT_EQ(popups, (std::vector<std::string>{"trapped"}));
  user_->BufferList().clear();

  QVCharacterEntity* shownOpponent = nullptr;
  // Plays the player's part: it checks what the window is given and confirms next_ at once, before
  // the call that opened it returns.
  screen_.switchWindow =
      [&](QVCharacterEntity*, const std::vector<QVCharacterEntity*>& creatures,
          std::function<void(QVCharacterEntity*, QVCharacterEntity*, QVCharacterEntity*)> onConfirm,
          std::function<void(QVCharacterEntity*)> onCancel, QVCharacterEntity* opponent, QVCharacterEntity* source) {
        EXPECT_FALSE(onCancel);  // a Baton Pass cannot be declined
        // The list holds both creatures of the side, the user included.
        EXPECT_EQ(creatures.size(), 2u);
        shownOpponent = opponent;
        onConfirm(nullptr, next_, source);
      };
  EXPECT_TRUE(store_->OpenCharacterChangeWindowByBatonPass(user_));
  ASSERT_NE(shownOpponent, nullptr);
  ASSERT_EQ(changes_.size(), 1u);
  // The last flag marks the switch as a Baton Pass, which sets it apart from the U-turn switch in
  // the test above.
  EXPECT_EQ(changes_[0], std::make_tuple(user_, next_, false, true));

  // In real-time PvP the same user is refused, and a second popup says so.
  Fight(T::E_REAL_PVP);
  EXPECT_FALSE(store_->OpenCharacterChangeWindowByBatonPass(user_));
  EXPECT_EQ(popups.size(), 2u);
}

TEST_F(SwitchBySkillTest, BatonPassWithNobodyLeftShowsTwoLinesAndDoesNotSwitch) {
  std::vector<std::string> lines;
  events::Messenger::AddListener<std::string, QVCharacterEntity*>(
      QVMacro::CST_BATTLE_UPDATE_DIALOG, this, [&](const std::string& text, QVCharacterEntity*) { lines.push_back(text); });
  uikit::Localization::Set("en", {{"BATTLE_DLG_003", "{0} used {1}"}, {"BATTLE_DLG_048", "nobody left"}});
  uikit::Localization::set_language("en");
  // next_ still has its HP; the spent state of its pool alone rules it out.
  me_->GetWavePoolByEntity(next_)->m_state = State::E_ALL_DEAD;
  EXPECT_FALSE(store_->OpenCharacterChangeWindowByBatonPass(user_));
  // The second placeholder is filled with nothing, so the first line ends after the space.
  EXPECT_EQ(lines, (std::vector<std::string>{"user used ", "nobody left"}));
  EXPECT_TRUE(changes_.empty());
}

TEST_F(BattleSidesQueryTest, SkillHistoryAndThawingSkills) {
  QVBattlePlayerEntity* me = AddSide(CampType::E_PLAYER, 1);
  TestCombatant* c = AddCreature(me, "c", 10);
  c->UsedSkillList().push_back({400100001, false, 1, 1, 0});
  // The newest entry does not count as last turn's use, so a history of one entry gives false.
  EXPECT_FALSE(QVBattleDataMgr::IsLastTurnUsedSkillIdSucc(400100001, c));
  c->UsedSkillList().push_back({400100002, false, 2, 1, 0});
  EXPECT_TRUE(QVBattleDataMgr::IsLastTurnUsedSkillIdSucc(400100001, c));
  // Last turn's use must also have succeeded: the same entry marked as failed no longer counts.
  c->UsedSkillList()[0].IsFaild = true;
  EXPECT_FALSE(QVBattleDataMgr::IsLastTurnUsedSkillIdSucc(400100001, c));

  GiveBuffer(c, BT::Freeze);
  // An ordinary skill leaves the freeze in place. A thawing skill removes the buffer itself and
  // reports that it did.
  EXPECT_FALSE(QVBattleDataMgr::RemoveFreezeDebuffByUseSkill(400100001, c));
  EXPECT_TRUE(c->IsExistBuffer(BT::Freeze));
  EXPECT_TRUE(QVBattleDataMgr::RemoveFreezeDebuffByUseSkill(400110503, c));  // Scald
  EXPECT_FALSE(c->IsExistBuffer(BT::Freeze));
}

}  // namespace
