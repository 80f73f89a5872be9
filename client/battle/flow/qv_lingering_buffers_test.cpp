/*
 * Plays short battles between m_self and m_foe and checks the HP, effects and tips that the
 * lingering effects leave behind. A test typically opens a turn, adds an effect and then closes
 * turns with TurnEnd or FullTurn, so the turn of adding counts as the first. RunFrame and RunFor
 * let engine time pass for work that is not done at once, such as a projectile in flight. Expected
 * numbers follow from full HP, either set in the test or the fixture's 100.
 */
#include "client/battle/flow/qv_lingering_buffers.h"

#include <gtest/gtest.h>

#include "client/battle/rules/qv_skill_ids.h"
#include "client/battle/status_effect_test_support.h"

namespace {

using BT = QVCharacterBuffer;
using Ch = QVCharacteristicIds;

class LingeringTest : public StatusEffectTest {
 protected:
  // Gives the delayed attack just added to `side` its stored projectile and
  // notes, in m_struck, each combatant a strike lands on.
  void StoreShot(QVBattlePlayerEntity* side) {
    // Calling back() on an empty list is undefined, so this must come first. A failed ASSERT
    // leaves only this helper, not the test that called it.
    ASSERT_FALSE(side->m_buffList.empty());
    side->m_buffList.back()->m_bulletInfo = QVBullet::Info{};
    events::Messenger::AddListener<QVCharacterEntity*, bool, bool, float>(
        QVMacro::CST_BATTLE_HIT_RESULT, this,
        [this](QVCharacterEntity* target, bool, bool, float) { m_struck.push_back(target); });
  }

  // Kept in order of impact with repeats, so its size also tells how many strikes landed.
  QVCombatantList m_struck;
};

TEST_F(LingeringTest, YawnBecomesSleepAtItsLastTurnEnd) {
  TurnStart();
  // A duration of 2 gives one turn end at count 1, where the yawn stays, and one at count 2, where
  // sleep replaces it.
  Add(m_self, BT::Yawn, 2, m_foe);
  TurnEnd();
  EXPECT_TRUE(Has(m_self, BT::Yawn));
  EXPECT_FALSE(Has(m_self, BT::Sleep));
  TurnStart();
  TurnEnd();
  EXPECT_FALSE(Has(m_self, BT::Yawn));
  BT* sleep = m_self->FindBuffer(BT::Sleep);
  ASSERT_NE(sleep, nullptr);
  EXPECT_EQ(sleep->m_creator, m_foe);
  EXPECT_EQ(sleep->m_info.m_actionType, static_cast<int32_t>(BT::TriggedType::E_Yawn));
  // The new sleep counts from the next turn start, not the one it came in.
  EXPECT_EQ(sleep->m_turnCount, 1);
  TurnStart();
  EXPECT_EQ(sleep->m_turnCount, 2);
}

TEST_F(LingeringTest, YawnDoesNothingOnABurnedOwner) {
  TurnStart();
  Add(m_self, BT::Yawn, 1, m_foe);
  // Burn goes straight into the list after Yawn, so both are present when the turn ends.
  m_self->BufferList().push_back(QVCharacterBuffer::Attach(nullptr, m_self, Info(BT::Burn, -1), m_foe));
  TurnEnd();
  EXPECT_FALSE(Has(m_self, BT::Sleep));
  // The condition stops only the sleep; the yawn still runs out on time.
  EXPECT_FALSE(Has(m_self, BT::Yawn));
}

TEST_F(LingeringTest, FutureSightStrikesTwoTurnsLaterAtTheFirstEnemy) {
  QVBattlePlayerEntity* side = m_self->GetPlayerEntity();
  TurnStart();
  BT::Info info = Info(BT::FutureSight, 3, 1, 0, 400100248);
  // The effect is held by the side, not by the creature, and its duration of 3 lets the count
  // reach the striking turn.
  side->AddBuffer(&info, m_self, m_self);
  StoreShot(side);
  engine::Engine::RunFrame();
  TurnEnd();
  FullTurn();
  // Two turn ends have passed, at counts 1 and 2. The extra time would let a projectile land if
  // one had been launched too early.
  engine::Engine::RunFor(1.0);
  EXPECT_TRUE(m_struck.empty());
  TurnStart();
  TurnEnd();
  engine::Engine::RunFor(1.0);
  EXPECT_EQ(m_struck, QVCombatantList{m_foe});
  EXPECT_EQ(engine::FindObjectOfType<QVBullet>(true), nullptr);  // the projectile is gone
  EXPECT_TRUE(side->m_buffList.empty());
  // A further turn shows that the attack strikes once and does not repeat.
  FullTurn();
  engine::Engine::RunFor(1.0);
  EXPECT_EQ(m_struck.size(), 1u);
}

TEST_F(LingeringTest, DelayedAttackWithShortDurationEndsWithoutStriking) {
  QVBattlePlayerEntity* side = m_self->GetPlayerEntity();
  TurnStart();
  // With a duration of 2 the effect expires at count 2, while a strike needs a count above 2.
  BT::Info info = Info(BT::DoomDesire, 2);
  side->AddBuffer(&info, m_self, m_self);
  StoreShot(side);
  engine::Engine::RunFrame();
  TurnEnd();
  FullTurn();
  engine::Engine::RunFor(1.0);
  EXPECT_TRUE(m_struck.empty());
  EXPECT_TRUE(side->m_buffList.empty());
}

TEST_F(LingeringTest, PerishSongCountsDownThenFaints) {
  // The template prints both arguments, so the tip reveals the name and the turns left.
  Texts({{"BATTLE_DLG_BUFFER_21", "{0} {1}"}});
  TurnStart();
  Add(m_self, BT::PerishSong, 3, m_foe);
  TurnEnd();
  EXPECT_TRUE(Tipped("Zibble 2"));
  FullTurn();
  EXPECT_TRUE(Tipped("Zibble 1"));
  EXPECT_EQ(m_self->GetCurrHp(), 100);
  FullTurn();
  EXPECT_EQ(m_self->GetCurrHp(), 0);
  EXPECT_FALSE(Has(m_self, BT::PerishSong));
}

TEST_F(LingeringTest, LeechSeedDrainsByOwnersFullHp) {
  // Full HP is 80 throughout, so the drain is 10, and the creator starts at 50. Liquid Ooze takes
  // that 10 from the creator, and Magic Guard leaves both untouched. The owner with 5 HP faints,
  // yet the creator still gains the whole 10.
  struct Case {
    int32_t ability;
    int64_t ownerHp;
    int64_t ownerAfter, creatorAfter;
  } cases[] = {{0, 80, 70, 60}, {Ch::LiquidOoze, 80, 70, 40}, {Ch::MagicGuard, 80, 80, 50}, {0, 5, 0, 60}};
  // The fainting case last: the owner stays fainted.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ability);
    m_self->SetCurrCharacteristicId(c.ability);
    m_self->SetDefaultHp(80);
    m_self->SetCurrHp(c.ownerHp);
    m_foe->SetCurrHp(50);
    TurnStart();
    Add(m_self, BT::LeechSeed, -1, m_foe);
    TurnEnd();
    EXPECT_EQ(m_self->GetCurrHp(), c.ownerAfter);
    EXPECT_EQ(m_foe->GetCurrHp(), c.creatorAfter);
    EXPECT_EQ(m_self->m_battleState == QVEntityBattleState::E_DEAD, c.ownerAfter == 0);
    // The seed lasts without limit, so it has to be removed by hand before the next case adds its
    // own.
    m_self->RemoveBuffer(BT::LeechSeed);
    engine::Engine::RunFrame();
  }
}

// One turn end of the draining effects on an owner of full HP 80: Curse
// takes a quarter, Partially Trapped an eighth, Nightmare nothing while the
// owner is awake; Magic Guard spares the owner of either loss.
TEST_F(LingeringTest, DrainsTakeTheirShareOfFullHpAtATurnEnd) {
  // The after column is the HP left: 80 - 80 / 4 = 60 for Curse and 80 - 80 / 8 = 70 for Partially
  // Trapped. Nightmare is added under the type BT::BadDreams.
  struct Case {
    const char* name;
    int32_t type;
    int32_t ability;
    int64_t after;
  } cases[] = {
      {"Curse", BT::Curse, 0, 60},
      {"Curse under Magic Guard", BT::Curse, Ch::MagicGuard, 80},
      {"Partially Trapped", BT::PartiallyTrapped, 0, 70},
      {"Partially Trapped under Magic Guard", BT::PartiallyTrapped, Ch::MagicGuard, 80},
      {"Nightmare while awake", BT::BadDreams, 0, 80},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    m_self->SetCurrCharacteristicId(c.ability);
    m_self->SetDefaultHp(80);
    m_self->SetCurrHp(80);
    TurnStart();
    Add(m_self, c.type, 5, m_foe);
    TurnEnd();
    EXPECT_EQ(m_self->GetCurrHp(), c.after);
    m_self->RemoveBuffer(c.type);
    engine::Engine::RunFrame();
  }
  m_self->SetCurrCharacteristicId(0);
}

TEST_F(LingeringTest, LeechSeedFeedsTheFaintedCreatorsReplacement) {
  TurnStart();
  Add(m_self, BT::LeechSeed, -1, m_foe);
  // The creator must be down before the newcomer is announced, since a living creator keeps the
  // seed.
  m_foe->SetCurrHp(0);
  TestCombatant* next = MakeCombatant("Cragworm", 5);
  // Sharing the side of the fainted creator is what entitles the newcomer to the seed.
  next->SetPlayerEntity(m_foe->GetPlayerEntity());
  next->SetCurrHp(40);
  // The broadcast alone stands for the entry; it is the message Leech Seed subscribed to at its
  // start.
  events::Messenger::Broadcast<QVCharacterEntity*>(QVMacro::BATTLE_SHOW_CHARACTER, next);
  TurnEnd();
  // The owner's full HP of 100 gives 100 / 8 = 12, and 40 + 12 = 52.
  EXPECT_EQ(next->GetCurrHp(), 52);
}

TEST_F(LingeringTest, WishHealsWhenItEndsUnlessCleared) {
  // The expected heal of 60 is half the full HP of the wish's creator, 120, and not half the
  // owner's own 100.
  m_foe->SetDefaultHp(120);
  m_self->SetCurrHp(10);
  TurnStart();
  Add(m_self, BT::Wish, 2, m_foe);
  TurnEnd();
  EXPECT_EQ(m_self->GetCurrHp(), 10);
  FullTurn();
  EXPECT_EQ(m_self->GetCurrHp(), 70);

  auto* wish = static_cast<QVWishBuffer*>(Add(m_self, BT::Wish, 5, m_foe));
  // With the flag off, the destroy action returns before healing, so removal leaves HP at 70.
  wish->IsAddHp(false);
  m_self->RemoveBuffer(BT::Wish);
  engine::Engine::RunFrame();
  EXPECT_EQ(m_self->GetCurrHp(), 70);
}

TEST_F(LingeringTest, IngrainHealsOnlyBelowFullAndNeverRestarts) {
  TurnStart();
  BT* ingrain = Add(m_self, BT::Ingrain, -1);
  // Long enough for a start text to show if there were one; the empty FirstRunStep means none
  // comes.
  engine::Engine::RunFor(1);
  EXPECT_TRUE(m_tips.empty());
  EXPECT_EQ(ingrain->m_buffLv, 0);
  TurnEnd();
  EXPECT_FALSE(Tipped("BATTLE_DLG_BUFFER_25"));
  m_self->SetCurrHp(50);
  FullTurn();
  // A sixteenth of 100 is 6 after rounding down, so 50 becomes 56.
  EXPECT_EQ(m_self->GetCurrHp(), 56);
}

TEST_F(LingeringTest, RoostGroundsTheFlyingElementWhileItLasts) {
  // Only the second slot is Flying, so the first must come through the whole effect unchanged.
  m_self->m_element1 = 0;
  m_self->m_element2 = 2;
  TurnStart();
  Add(m_self, BT::Roost, 1);
  EXPECT_EQ(m_self->GetElement2(), 0);
  // A duration of 1 ends Roost here, and its destroy action puts the saved element back.
  TurnEnd();
  EXPECT_EQ(m_self->GetElement2(), 2);
  EXPECT_EQ(m_self->GetElement1(), 0);
}

}  // namespace

namespace {

// The effects reach the combatant's own dead state.
TEST_F(LingeringTest, ADrainToZeroEntersTheCombatantsDeadStateOnce) {
  FaintCounter faints;
  m_self->SetDefaultHp(80);
  // Less than the drain of 80 / 8 = 10, so the first turn end is fatal.
  m_self->SetCurrHp(5);
  m_foe->SetCurrHp(50);
  TurnStart();
  Add(m_self, BT::LeechSeed, -1, m_foe);
  TurnEnd();
  EXPECT_EQ(m_self->GetCurrHp(), 0);
  EXPECT_EQ(m_self->m_battleState, QVEntityBattleState::E_DEAD);
  EXPECT_EQ(faints.count, 1);  // the drain fainted it; the effect's own faint call adds nothing
}

}  // namespace
