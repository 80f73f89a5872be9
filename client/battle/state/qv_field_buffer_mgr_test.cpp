// Field effects: placement by type, refresh, expiry at turn end, entry
// hazards, screens and status protection, and the instance's lifetime.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/battle/battle_test_support.h"
#include "client/core/qv_macro.h"
#include "platform/engine/log.h"

namespace {

using Ch = QVCharacteristicIds;
using BT = QVCharacterBuffer;
using E = QVVXElementTypes;
using F = QVFieldBufferMgr;

// Fixture with one creature on each of two sides, hero_ on side 1 and foe_ on side 2, and a
// manager set up for them. The sides are added before Init, which makes lists only for sides it
// finds. Dialog texts are collected in lines_, so tests can count the tips that a placement shows
// or check their wording.
class FieldBufferTest : public BattleSidesTest {
 protected:
  void SetUp() override {
    BattleSidesTest::SetUp();
    player_ = AddSide(CampType::E_PLAYER, 1);
    enemy_ = AddSide(CampType::E_ENEMY, 2);
    // Level 10: 140 HP.
    hero_ = AddCreature(player_, "hero", 10, nullptr, true, E::E_NORMAL);
    foe_ = AddCreature(enemy_, "foe", 10, nullptr, true, E::E_NORMAL);
    mgr_ = F::Instance();
    mgr_->Init();
    events::Messenger::AddListener<std::string, QVCharacterEntity*>(
        QVMacro::CST_BATTLE_UPDATE_DIALOG, this,
        [this](const std::string& text, QVCharacterEntity*) { lines_.push_back(text); });
  }
  // The enemy lays a hazard: it lands on the player's side.
  void EnemyLays(std::int32_t type, int times = 1) {
    // Laid for side 2, a hazard lands on side 1, where hero_ stands. Repeats go to the same effect
    // and add a level each. Duration 99 from round 1 lasts until the end of round 99, beyond the
    // turns used here.
    for (int i = 0; i < times; ++i) mgr_->CreateFieldBuffer(2, type, 99, 1, foe_);
  }
  void Heal() { hero_->SetCurrHp(hero_->GetDefaultHp()); }
  // Heals first, so each call measures the loss of a single entry. Only HP is reset: poison or a
  // speed drop from an earlier entry stays on hero_.
  std::int64_t LossOnEntry(bool batonPass = false) {
    Heal();
    mgr_->DoAppearProc(hero_, batonPass);
    return hero_->GetDefaultHp() - hero_->GetCurrHp();
  }

  QVBattlePlayerEntity *player_, *enemy_;
  TestCombatant *hero_, *foe_;
  F* mgr_ = nullptr;
  std::vector<std::string> lines_;
};

TEST_F(FieldBufferTest, PlacementFollowsTheTypeTable) {
  struct Case {
    std::int32_t type;
    bool onOwn, onOther;
  };
  for (const Case& c : {Case{F::QVFieldBuffer_Reflect, true, false}, Case{F::QVFieldBuffer_Tailwind, true, false},
                        Case{F::QVFieldBuffer_Gravity, true, true}, Case{F::QVFieldBuffer_GrassyTerrain, true, true},
                        Case{F::QVFieldBuffer_WonderRoom, true, true}, Case{F::QVFieldBuffer_Spikes, false, true},
                        Case{F::QVFieldBuffer_StickyWeb, false, true}, Case{5006, true, false}}) {
    mgr_->CreateFieldBuffer(1, c.type, 5, 1, hero_);
    EXPECT_EQ(mgr_->IsFindBuffer(1, c.type), c.onOwn) << c.type;
    EXPECT_EQ(mgr_->IsFindBuffer(2, c.type), c.onOther) << c.type;
    // Leaves both sides without the type before the next case and also checks that removal by type
    // reaches them all.
    mgr_->RemoveFieldBuffer(c.type);
    EXPECT_FALSE(mgr_->IsExistBuffer(c.type)) << c.type;
  }
}

// Every type of the placement table, Wide Guard and a type the table does not
// list: where it lands when side 1 lays it, and which a second use ends.
TEST_F(FieldBufferTest, EveryTypeLandsWhereThePlacementTableSays) {
  enum Placement { kOwn, kAll, kOthers };
  struct Row {
    std::int32_t type;
    Placement placement;
    bool secondUseEnds;
  };
  const Row rows[] = {
      {5005, kOwn, false},   {5007, kOwn, false},   {5008, kOwn, false},   {6001, kOwn, false},
      {6002, kOwn, false},   {6003, kOwn, false},   {6004, kOwn, false},   {6005, kAll, true},
      {6006, kAll, true},    {6007, kAll, true},    {6008, kAll, false},   {6009, kAll, false},
      {6010, kAll, false},   {6011, kOwn, false},   {6012, kOwn, false},   {6013, kOthers, false},
      {6014, kAll, false},   {6015, kOwn, false},   {6016, kOwn, false},   {6017, kOthers, false},
      {6018, kOthers, false}, {9003, kOwn, false},  {9004, kOthers, false},
      {5006, kOwn, false},   {7001, kOwn, false},  // not in the table: the own side
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.type);
    ASSERT_NE(mgr_->CreateFieldBuffer(1, r.type, 5, 1, hero_), nullptr);
    EXPECT_EQ(mgr_->IsFindBuffer(1, r.type), r.placement != kOthers);
    EXPECT_EQ(mgr_->IsFindBuffer(2, r.type), r.placement != kOwn);
    // The second use separates the two kinds: own-side, terrain and hazard types are refreshed and
    // stay, while the three rooms disappear.
    mgr_->CreateFieldBuffer(1, r.type, 5, 2, hero_);
    EXPECT_EQ(mgr_->IsExistBuffer(r.type), !r.secondUseEnds);
    mgr_->RemoveFieldBuffer(r.type);
    EXPECT_FALSE(mgr_->IsExistBuffer(r.type));
  }
}

// The look-ups by creature and on any side find the first effect of each
// placement kind in a fresh battle, and nothing once the battle starts anew.
TEST_F(FieldBufferTest, LookUpsFindTheFirstEffectOfEachPlacement) {
  struct Case {
    const char* name;
    std::int32_t type;
    bool onHero, onFoe;
  } cases[] = {
      {"own side", F::QVFieldBuffer_Reflect, true, false},
      {"all sides", F::QVFieldBuffer_Gravity, true, true},
      {"all sides, a second use ends it", F::QVFieldBuffer_WonderRoom, true, true},
      {"the other sides", F::QVFieldBuffer_Spikes, false, true},
  };
  // The first Init in a pass makes the lookups take the shortcut for a battle with nothing placed;
  // the creation then forces the real search. The second Init must drop both the effects and the
  // raised flag.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    mgr_->Init();
    EXPECT_EQ(mgr_->GetFieldBuffer(hero_, c.type), nullptr);
    EXPECT_FALSE(mgr_->IsExistBuffer(c.type));
    ASSERT_NE(mgr_->CreateFieldBuffer(1, c.type, 5, 1, hero_), nullptr);
    EXPECT_EQ(mgr_->GetFieldBuffer(hero_, c.type) != nullptr, c.onHero);
    EXPECT_EQ(F::GetFieldBuffer(c.type, foe_) != nullptr, c.onFoe);
    EXPECT_TRUE(mgr_->IsExistBuffer(c.type));
    mgr_->Init();
    EXPECT_EQ(mgr_->GetFieldBuffer(hero_, c.type), nullptr);
    EXPECT_EQ(mgr_->GetFieldBuffer(foe_, c.type), nullptr);
    EXPECT_FALSE(mgr_->IsExistBuffer(c.type));
  }
}

TEST_F(FieldBufferTest, ASecondUseEndsTheRoomsSilently) {
  for (std::int32_t room : {F::QVFieldBuffer_TrickRoom, F::QVFieldBuffer_WonderRoom, F::QVFieldBuffer_MagicRoom}) {
    lines_.clear();
    ASSERT_NE(mgr_->CreateFieldBuffer(1, room, 5, 1, hero_), nullptr);
    // Used from the other side on purpose: a room ends whoever repeats it.
    EXPECT_EQ(mgr_->CreateFieldBuffer(2, room, 5, 2, foe_), nullptr);
    EXPECT_FALSE(mgr_->IsExistBuffer(room));
    // One line for two uses, because the ending use returns before the tip is shown. The third use
    // below starts the room afresh.
    EXPECT_EQ(lines_.size(), 1u) << room;
    EXPECT_NE(mgr_->CreateFieldBuffer(1, room, 5, 3, hero_), nullptr);
    EXPECT_TRUE(mgr_->IsFindBuffer(2, room));
  }
}

TEST_F(FieldBufferTest, RefreshRestartsFromTheCurrentTurnAndEffectsExpireAtTurnEnd) {
  uikit::Localization::Set("en", {{"BATTLE_DLG_FIELD_BUFF_6001", "reflect up"}});
  uikit::Localization::set_language("en");
  QVFieldBuffer* reflect = mgr_->CreateFieldBuffer(1, F::QVFieldBuffer_Reflect, 5, 3, hero_);
  ASSERT_NE(reflect, nullptr);
  auto turnEnd = [](std::int32_t turn) {
    events::Messenger::Broadcast<std::int32_t>(QVMacro::CST_BATTLE_TURN_END, turn);
  };
  // Laid in round 3 for 5 rounds, so the last round is 3 + 5 - 1 = 7: the end of 6 keeps it and
  // the end of 7 removes it.
  turnEnd(6);
  EXPECT_TRUE(mgr_->IsFindBuffer(1, F::QVFieldBuffer_Reflect));
  turnEnd(7);
  EXPECT_FALSE(mgr_->IsFindBuffer(1, F::QVFieldBuffer_Reflect));

  reflect = mgr_->CreateFieldBuffer(1, F::QVFieldBuffer_Reflect, 5, 3, hero_);
  // A refresh must return the same object, now at level 2 and started in round 5. Its last round
  // moves to 5 + 5 - 1 = 9, which is why it outlives the end of 7 below.
  EXPECT_EQ(mgr_->CreateFieldBuffer(1, F::QVFieldBuffer_Reflect, 5, 5, hero_), reflect);
  EXPECT_EQ(reflect->Level(), 2);
  EXPECT_EQ(reflect->m_startRound, 5);
  turnEnd(7);
  EXPECT_TRUE(mgr_->IsFindBuffer(1, F::QVFieldBuffer_Reflect));
  turnEnd(9);
  EXPECT_FALSE(mgr_->IsFindBuffer(1, F::QVFieldBuffer_Reflect));
  // Two placements and one refresh, each with its own tip.
  EXPECT_EQ(lines_, (std::vector<std::string>{"reflect up", "reflect up", "reflect up"}));

  // A duration below one ends with the turn of its creation.
  mgr_->CreateFieldBuffer(1, F::QVFieldBuffer_Mist, 0, 4, hero_);
  // With duration 0 and start 4 the limit is 0 + 4 - 1 = 3, which round 4 has already passed.
  turnEnd(4);
  EXPECT_FALSE(mgr_->IsFindBuffer(1, F::QVFieldBuffer_Mist));
}

// The loss is rounded down: one layer takes 140 / 8 = 17.5, so 17, and three take 420 / 8 = 52.5,
// so 52. A fourth layer still raises the level to 4 but not the damage, so the limit of three lies
// in the damage and not in the count.
TEST_F(FieldBufferTest, SpikesStackToThreeEighths) {
  EnemyLays(F::QVFieldBuffer_Spikes);
  EXPECT_EQ(LossOnEntry(), 17);  // 140 / 8
  EnemyLays(F::QVFieldBuffer_Spikes, 2);
  EXPECT_EQ(LossOnEntry(), 52);  // 420 / 8
  EnemyLays(F::QVFieldBuffer_Spikes);
  EXPECT_EQ(mgr_->GetFieldBuffer(hero_, F::QVFieldBuffer_Spikes)->Level(), 4);
  EXPECT_EQ(LossOnEntry(), 52);
  EXPECT_TRUE(hero_->IsAssuranceEffectived());
  EXPECT_EQ(mgr_->IsFindBuffer(2, F::QVFieldBuffer_Spikes), false);
}

TEST_F(FieldBufferTest, StealthRockScalesWithTheRockFactor) {
  EnemyLays(F::QVFieldBuffer_StealthRock);
  hero_->m_element1 = E::E_FIRE;
  hero_->m_element2 = E::E_FLYING;
  // The eighth of 140 HP is cut to 17 before the type factor applies; 17.5 x 4 would give 70.
  EXPECT_EQ(LossOnEntry(), 68);  // 17 x 4
  hero_->m_element1 = E::E_FIGHTING;
  hero_->m_element2 = E::E_GROUND;
  // Two resistances of 0.5 each: 17 x 0.25 = 4.25, cut to 4.
  EXPECT_EQ(LossOnEntry(), 4);  // 17 x 0.25
  hero_->SetCurrCharacteristicId(Ch::MagicGuard);
  EXPECT_EQ(LossOnEntry(), 0);
}

// Lays all three ground hazards at once, so one entry shows that flying avoids the damage, the
// poison and the speed drop together, and that Gravity brings all three back.
TEST_F(FieldBufferTest, AirborneCreaturesSkipGroundHazardsUntilGravity) {
  EnemyLays(F::QVFieldBuffer_Spikes);
  EnemyLays(F::QVFieldBuffer_StickyWeb);
  EnemyLays(F::QVFieldBuffer_ToxicSpikes);
  hero_->m_element1 = E::E_FLYING;
  EXPECT_EQ(LossOnEntry(), 0);
  EXPECT_TRUE(hero_->BufferList().empty());

  mgr_->CreateFieldBuffer(1, F::QVFieldBuffer_Gravity, 5, 1, hero_);
  EXPECT_EQ(LossOnEntry(), 17);
  EXPECT_TRUE(hero_->IsExistBuffer(BT::Poison));
  EXPECT_TRUE(hero_->IsExistBuffer(BT::DecreaseSpeedLv));

  // The text must be set for the ability message to be recognised in lines_.
  uikit::Localization::Set("en", {{"BATTLE_DLG_091", "{0} floats"}});
  uikit::Localization::set_language("en");
  hero_->m_element1 = E::E_NORMAL;
  hero_->SetCurrCharacteristicId(Ch::Levitate);
  lines_.clear();
  EXPECT_EQ(LossOnEntry(), 0);  // grounded by gravity, still above the spikes
  EXPECT_NE(std::find(lines_.begin(), lines_.end(), "hero floats"), lines_.end());
}

// The hazard is checked in an order that leaves hero_ unpoisoned until the last entry, as
// LossOnEntry doesn't remove a status.
TEST_F(FieldBufferTest, ToxicSpikesSpareBatonPassAndPoisonTypes) {
  EnemyLays(F::QVFieldBuffer_ToxicSpikes, 2);
  LossOnEntry(true);
  EXPECT_FALSE(hero_->IsExistBuffer(BT::Poison));
  hero_->m_element2 = E::E_POISON;
  LossOnEntry();
  EXPECT_FALSE(hero_->IsExistBuffer(BT::Poison));
  // A poison-type creature is spared, and its entry leaves the layers lying for the next one.
  EXPECT_TRUE(mgr_->IsFindBuffer(1, F::QVFieldBuffer_ToxicSpikes));
  hero_->m_element2 = -1;
  LossOnEntry();
  auto* poison = dynamic_cast<QVPoisonBuffer*>(hero_->FindBuffer(BT::Poison));
  ASSERT_NE(poison, nullptr);
  EXPECT_TRUE(poison->m_isToxic);  // two layers poison badly
}

TEST_F(FieldBufferTest, MythicalBossesIgnoreHazards) {
  store_->m_currInstanceInfo.emplace();
  store_->m_currInstanceInfo->m_type = QVInstanceType::E_TYPE_MYTHICAL;
  // Laid by side 1 this time, so that the spikes lie under foe_ on side 2.
  mgr_->CreateFieldBuffer(1, F::QVFieldBuffer_Spikes, 99, 1, hero_);
  // Set below the full 140, so the check would also notice a reset to full HP.
  foe_->SetCurrHp(100);
  mgr_->DoAppearProc(foe_, false);
  EXPECT_EQ(foe_->GetCurrHp(), 100);
}

// 101 and 103 are chosen together: their halves 50.5 and 51.5 must give 50 and 52. Cutting off
// would give 50 and 51, and rounding halves up 51 and 52.
TEST_F(FieldBufferTest, ScreensRoundHalvesToEvenAndReflectSparesCriticalHits) {
  EXPECT_EQ(F::HandleFieldBufferForDamage(101, foe_, hero_, 1, false), 101);
  mgr_->CreateFieldBuffer(1, F::QVFieldBuffer_Reflect, 5, 1, hero_);
  mgr_->CreateFieldBuffer(1, F::QVFieldBuffer_LightScreen, 5, 1, hero_);
  EXPECT_EQ(F::HandleFieldBufferForDamage(101, foe_, hero_, 1, false), 50);
  EXPECT_EQ(F::HandleFieldBufferForDamage(103, foe_, hero_, 1, false), 52);
  EXPECT_EQ(F::HandleFieldBufferForDamage(101, foe_, hero_, 1, true), 101);
  // The same critical flag that lifts Reflect above has no effect on LightScreen.
  EXPECT_EQ(F::HandleFieldBufferForDamage(101, foe_, hero_, 2, true), 50);
  // A second fighter on the target's side changes the factor from 1/2 to 2/3, so 101 becomes 67.33
  // and then 67.
  AddCreature(player_, "partner", 10, player_->m_currWavePool);
  EXPECT_EQ(F::HandleFieldBufferForDamage(101, foe_, hero_, 1, false), 67);
  foe_->SetCurrCharacteristicId(Ch::Infiltrator);
  EXPECT_EQ(F::HandleFieldBufferForDamage(101, foe_, hero_, 1, false), 101);
}

TEST_F(FieldBufferTest, SafeguardAndMistyTerrainProtectFromOpponentsOnly) {
  // The action type defaults to 0, which Safeguard blocks for major effects; passing 1 selects the
  // kind it lets through.
  auto record = [](std::int32_t type, std::int32_t actionType = 0) {
    LocalDataProto::QVCharacterProfBuffInfo r;
    r.m_buffType = type;
    r.m_actionType = actionType;
    return r;
  };
  EXPECT_FALSE(F::HandleFieldBufferForSelf(record(BT::Burn), foe_, hero_));
  mgr_->CreateFieldBuffer(1, F::QVFieldBuffer_Safeguard, 5, 1, hero_);
  EXPECT_TRUE(F::HandleFieldBufferForSelf(record(BT::Burn), foe_, hero_));
  EXPECT_TRUE(F::HandleFieldBufferForSelf(record(BT::Confused), foe_, hero_));
  EXPECT_TRUE(F::HandleFieldBufferForSelf(record(BT::Yawn), foe_, hero_));
  // Taunt is not among the major effects, so Safeguard leaves it alone.
  EXPECT_FALSE(F::HandleFieldBufferForSelf(record(BT::Taunt), foe_, hero_));
  EXPECT_FALSE(F::HandleFieldBufferForSelf(record(BT::Sleep, 1), foe_, hero_));
  // Passes Safeguard and reaches the MistyTerrain test, which fails only because no terrain lies
  // there yet. The same record is blocked once it is laid below.
  EXPECT_FALSE(F::HandleFieldBufferForSelf(record(BT::Burn, 1), foe_, hero_));
  EXPECT_FALSE(F::HandleFieldBufferForSelf(record(BT::Burn), hero_, hero_));  // own side never blocked

  mgr_->CreateFieldBuffer(1, F::QVFieldBuffer_MistyTerrain, 5, 1, hero_);
  EXPECT_TRUE(F::HandleFieldBufferForSelf(record(BT::Burn, 1), foe_, hero_));
  // The terrain protects creatures on the ground only, so a flying type loses its cover.
  hero_->m_element1 = E::E_FLYING;
  EXPECT_FALSE(F::HandleFieldBufferForSelf(record(BT::Burn, 1), foe_, hero_));
}

TEST_F(FieldBufferTest, ClosingTheSceneDropsTheInstance) {
  mgr_->CreateFieldBuffer(1, F::QVFieldBuffer_Reflect, 5, 1, hero_);
  events::Messenger::Broadcast<>(QVMacro::CST_BATTLE_CLOSE_SCENE);
  engine::LogCapture log;
  // Instance() makes a new manager here that has not been through Init, so the lookup answers
  // false with a warning and creation returns null. From this point mgr_ no longer refers to the
  // shared instance.
  EXPECT_FALSE(F::Instance()->IsExistBuffer(F::QVFieldBuffer_Reflect));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "no field map"));
  EXPECT_EQ(F::Instance()->CreateFieldBuffer(1, F::QVFieldBuffer_Reflect, 5, 1, hero_), nullptr);
  // The old instance no longer listens.
  events::Messenger::Broadcast<std::int32_t>(QVMacro::CST_BATTLE_TURN_END, 9);
}

}  // namespace
