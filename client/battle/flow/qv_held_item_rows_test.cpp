// Every kind of held item in the table of kinds, each shown where it acts:
// the statistics it raises, what it does when its holder hits or is hit, at
// turn start, and at an HP threshold. Chances are 1 so every roll passes.

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "client/battle/characteristic_test_support.h"
#include "client/battle/flow/qv_bullet.h"
#include "client/battle/state/qv_item_types.h"

namespace {

using BT = QVCharacterBuffer;
using El = QVVXElementTypes;
using Inc = QVItem::EquipmentIncAbilityType;

// One row's item in short form. Rows fill the fields by position, so their order matters: kind,
// arguments, raised stats, the percentages for those stats, then the id of a status effect.
// Trailing fields left out stay empty or 0. incTypes and incPercents run in parallel, entry by
// entry.
struct HeldItem {
  std::int32_t kind;
  std::vector<float> args = {};
  std::vector<std::int32_t> incTypes = {};
  std::vector<float> incPercents = {};
  std::int32_t buffId = 0;
};

class HeldItemRowsTest : public AbilityHookTest {
 protected:
  // Turns the short form into a full item record and equips it. Ids are 700000 plus the kind, so
  // each kind has its own id. The element list accepts all elements, so no row fails because of
  // the holder's element; tests about element limits build their record by hand.
  static void Give(QVCharacterEntity* c, const HeldItem& held) {
    LocalDataProto::QVLocalItemInfo item;
    item.m_id = 700000 + held.kind;
    LocalDataProto::QVLocalItemEquipEffect effect;
    effect.m_equipmentType = held.kind;
    effect.m_buffHitRate = 1.0f;
    effect.m_buffId = held.buffId;
    effect.m_speParaList = held.args;
    effect.m_abilityIncTypes = held.incTypes;
    effect.m_abilityIncPercents = held.incPercents;
    effect.m_elementType = {QVItem::kAllElements};
    item.m_equipEffectInfo.emplace(effect);
    c->SetEquipmentItemInfo(&item);
  }

  // A fresh battle and an empty log for the next row of a table.
  void Restart() {
    // Runs the fixture's own hooks by hand so that several rows can share one test body. Read
    // hero_ and enemy_ again after this call and keep no creature pointer from before it. The log
    // is cleared last, so lines written during set-up do not count for the row.
    TearDown();
    SetUp();
    lines_.clear();
  }

  // The hero's shot at the enemy after it has landed.
  QVBullet* Shot(bool critical, bool firstOne = true) {
    // The hero is the shooter and the enemy the target in every row. Only the two flags that item
    // reactions depend on can vary.
    return HittingBullet(hero_, enemy_, MakeSkill(400100001, El::E_NORMAL, 40), [&](QVBullet::Info& info) {
      info.m_isHitVitalpart = critical;
      info.m_isFirstOne = firstOne;
    });
  }

 public:  // the cases of a table drive the fixture through a pointer
  using AbilityHookTest::enemy_;
  // Passes the damage straight to the item reaction, without a damage calculation in between. A
  // row can therefore choose the exact amount, including 0 for a hit that did no harm.
  void Hit(float damage, bool critical = false, bool firstOne = true) {
    enemy_->BeHittedEquipmentProc(Shot(critical, firstOne), enemy_, damage);
  }

 protected:
  // Compares whole lines, not parts of them, so a key such as BATTLE_DLG_EQ_0036_1 is not found by
  // its beginning alone.
  bool Said(const std::string& line) const { return std::find(lines_.begin(), lines_.end(), line) != lines_.end(); }
  // For items that may give one of several effects: the row names the possible set and passes if
  // the creature carries at least one of them.
  static bool HasAnyOf(const QVCharacterEntity* c, std::initializer_list<std::int32_t> types) {
    return std::any_of(types.begin(), types.end(), [c](std::int32_t t) { return c->IsExistBuffer(t); });
  }
};

// A bonus can come through two separate queries, one for the item's own percentage and one for the
// status share. Each row states both results, with 0 for the query that must stay silent.
struct StatRow {
  const char* name;
  HeldItem item;
  std::function<void(QVCharacterEntity*)> setup;
  std::int32_t asked;
  float percent;      // GetEquipmentAbilityIncPercent
  float statusShare;  // GetEqupmentBuffAddAbVal
};

TEST_F(HeldItemRowsTest, StatisticsEachKindRaises) {
  // Two rows list the same stat twice, with 0.1 and 0.3, to fix which entry wins: the base-stat
  // item answers 0.1, the disturbed gem 0.3. Rows that begin with "not" ask for a stat the item
  // must leave alone.
  const std::vector<StatRow> rows = {
      {"base-stat item, the first entry of a stat counts",
       {QVItem::E_INC_BASE_ABILITY, {}, {Inc::E_INC_SPEED, Inc::E_INC_SPEED}, {0.1f, 0.3f}}, nullptr, Inc::E_INC_SPEED,
       0.1f, 0},
      {"speed and dodge item: speed", {QVItem::E_ADD_SPEED_AND_RAND_DODGE_WHEN_BE_HIT, {0.25f, 1}}, nullptr,
       Inc::E_INC_SPEED, 0.25f, 0},
      {"speed and dodge item: not attack", {QVItem::E_ADD_SPEED_AND_RAND_DODGE_WHEN_BE_HIT, {0.25f, 1}}, nullptr,
       Inc::E_INC_PHYSICAL_ATK, 0, 0},
      {"thorns item: attack", {QVItem::E_ADD_ATK_DEF_AND_THORNS_WHEN_BE_HIT, {0.2f, 0.5f}}, nullptr,
       Inc::E_INC_PHYSICAL_ATK, 0.2f, 0},
      {"thorns item: defence", {QVItem::E_ADD_ATK_DEF_AND_THORNS_WHEN_BE_HIT, {0.2f, 0.5f}}, nullptr,
       Inc::E_INC_PHYSICAL_DEF, 0.2f, 0},
      {"thorns item: not special attack", {QVItem::E_ADD_ATK_DEF_AND_THORNS_WHEN_BE_HIT, {0.2f, 0.5f}}, nullptr,
       Inc::E_INC_MAGICAL_ATK, 0, 0},
      {"item-voiding item: its listed stat",
       {QVItem::E_ADD_ATK_SATK_AND_EMM_EQUIPMENT, {}, {Inc::E_INC_MAGICAL_ATK}, {0.15f}}, nullptr,
       Inc::E_INC_MAGICAL_ATK, 0.15f, 0},
      {"weather-proof item: special defence", {QVItem::E_ADD_DEF_SDEF_INVALID_WEATHER, {0.3f}}, nullptr,
       Inc::E_INC_MAGICAL_DEF, 0.3f, 0},
      {"weather-proof item: not speed", {QVItem::E_ADD_DEF_SDEF_INVALID_WEATHER, {0.3f}}, nullptr, Inc::E_INC_SPEED,
       0, 0},
      {"warning blade: attack", {QVItem::E_WARNING_BLADE, {0.4f}}, nullptr, Inc::E_INC_PHYSICAL_ATK, 0, 0.4f},
      {"warning blade: special attack", {QVItem::E_WARNING_BLADE, {0.4f}}, nullptr, Inc::E_INC_MAGICAL_ATK, 0, 0.4f},
      {"warning blade: not defence", {QVItem::E_WARNING_BLADE, {0.4f}}, nullptr, Inc::E_INC_PHYSICAL_DEF, 0, 0},
      {"cloak clock: defence", {QVItem::E_CLOAK_CLOCK, {0.35f}}, nullptr, Inc::E_INC_PHYSICAL_DEF, 0, 0.35f},
      {"cloak clock: special defence", {QVItem::E_CLOAK_CLOCK, {0.35f}}, nullptr, Inc::E_INC_MAGICAL_DEF, 0, 0.35f},
      {"cloak clock with a defence effect on", {QVItem::E_CLOAK_CLOCK, {0.35f}},
       [](QVCharacterEntity* c) {
         // The share of a running effect is added to the item's own: 0.35 from the cloak clock and
         // 0.1 from this buffer make the 0.45 expected below.
         c->AddBufferDynamic(BT::EQ_ADD_DEF_SDEF_VAL_UNLIMIT, -1, c, 1.0f, 0.1f, true, true, 0);
       },
       Inc::E_INC_MAGICAL_DEF, 0, 0.45f},
      {"disturbed gem, the last entry of a stat counts",
       {QVItem::E_DISTURBED_GEM, {}, {Inc::E_INC_HIT_RATE, Inc::E_INC_HIT_RATE}, {0.1f, 0.3f}}, nullptr,
       Inc::E_INC_HIT_RATE, 0.3f, 0},
      {"speed booster: its listed stat", {QVItem::E_SPEED_BOOSTER, {}, {Inc::E_INC_DODGE_CHANCE}, {0.05f}}, nullptr,
       Inc::E_INC_DODGE_CHANCE, 0.05f, 0},
      {"reborn amulet before its revive", {QVItem::E_REBORN_AMULET, {}, {Inc::E_INC_PHYSICAL_ATK}, {0.2f}}, nullptr,
       Inc::E_INC_PHYSICAL_ATK, 0, 0},
      {"reborn amulet after its revive", {QVItem::E_REBORN_AMULET, {}, {Inc::E_INC_PHYSICAL_ATK}, {0.2f}},
       [](QVCharacterEntity* c) { c->SetCurrHp(0, false, true); }, Inc::E_INC_PHYSICAL_ATK, -0.2f, 0},
      {"assault vest: its listed stat", {QVItem::E_ASSAULT_VEST, {}, {Inc::E_INC_MAGICAL_DEF}, {0.5f}}, nullptr,
       Inc::E_INC_MAGICAL_DEF, 0.5f, 0},
      {"kill-back shield: its listed stat", {QVItem::KILL_BACK_SHIELD, {0.3f}, {Inc::E_INC_PHYSICAL_DEF}, {0.12f}},
       nullptr, Inc::E_INC_PHYSICAL_DEF, 0.12f, 0},
      {"fatal sight: its listed stat", {QVItem::FATAL_SIGHT, {}, {Inc::E_INC_HIT_HEART_RATE}, {0.08f}}, nullptr,
       Inc::E_INC_HIT_HEART_RATE, 0.08f, 0},
      {"leftovers raise nothing", {QVItem::E_EAT_LEFT_OVERS}, nullptr, Inc::E_INC_PHYSICAL_ATK, 0, 0},
  };
  for (const StatRow& r : rows) {
    SCOPED_TRACE(r.name);
    Restart();
    Give(hero_, r.item);
    // Must come after Give. The reborn amulet row drops the holder to 0 HP, and the amulet has to
    // be in place by then for the revive to happen; afterwards its 0.2 counts as a loss of 0.2.
    if (r.setup) r.setup(hero_);
    EXPECT_FLOAT_EQ(hero_->GetEquipmentAbilityIncPercent(r.asked), r.percent);
    // Asked in every row, so a bonus that moved from one query to the other would fail even though
    // the total stayed the same.
    EXPECT_FLOAT_EQ(hero_->GetEqupmentBuffAddAbVal(r.asked), r.statusShare);
  }
}

// One reaction case. The hit is a function because some rows must first change the holder's HP or
// status, or strike twice. The check receives the attacker and then the target, whichever of them
// holds the item.
struct ReactionRow {
  const char* name;
  bool attackerHolds;  // else the enemy, the one hit, holds it
  HeldItem item;
  std::function<void(HeldItemRowsTest*)> hit;
  std::function<void(QVCharacterEntity* attacker, QVCharacterEntity* target)> check;
  const char* line;  // the battle-log line it shows, or none
};

TEST_F(HeldItemRowsTest, WhatEachKindDoesWhenItsHolderHitsOrIsHit) {
  using C = QVCharacterEntity;
  // Makes the hit function for the plain rows. It captures by value because the returned function
  // is called long after the damage and critical arguments of this call are gone.
  const auto hit = [](float damage, bool critical = false) {
    return [=](HeldItemRowsTest* t) { t->Hit(damage, critical); };
  };
  // Many items appear in pairs, one row where the trigger is met and one where it is not: no
  // damage, a later projectile, a plain hit, a standing holder, or HP above the ratio. When adding
  // a kind, add its silent case too.
  const std::vector<ReactionRow> rows = {
      {"lava stone burns the target", true, {QVItem::E_DEEPDOWN_LAVA}, hit(10),
       [](C*, C* t) { EXPECT_TRUE(t->IsExistBuffer(BT::Burn)); }, "BATTLE_DLG_EQ_0036_1"},
      {"needle paralyses the target", true, {QVItem::E_POSION_NEEDLE}, hit(10),
       [](C*, C* t) { EXPECT_TRUE(t->IsExistBuffer(BT::Paralysis)); }, "BATTLE_DLG_EQ_0037_1"},
      {"venom poisons the target", true, {QVItem::E_VENOM}, hit(10),
       [](C*, C* t) { EXPECT_TRUE(t->IsExistBuffer(BT::Poison)); }, "BATTLE_DLG_EQ_0038_1"},
      {"grenade confuses the target", true, {QVItem::E_GRENADE}, hit(10),
       [](C*, C* t) { EXPECT_TRUE(t->IsExistBuffer(BT::Confused)); }, "BATTLE_DLG_EQ_0039_1"},
      {"lava stone after no damage does nothing", true, {QVItem::E_DEEPDOWN_LAVA}, hit(0),
       [](C*, C* t) { EXPECT_FALSE(t->IsExistBuffer(BT::Burn)); }, nullptr},
      {"stat-cut item lowers a stat of the target", true, {QVItem::E_DEC_AB_LV_WHEN_HIT}, hit(10),
       [](C*, C* t) {
         // Which stat falls is left open; any one of the five lowering effects satisfies the row.
         EXPECT_TRUE(HasAnyOf(t, {BT::DecreasePhysicalAtkLv, BT::DecreasePhysicalDefLv, BT::DecreaseSpecialAtkLv,
                                  BT::DecreaseSpecialDefLv, BT::DecreaseSpeedLv}));
       },
       "BATTLE_DLG_EQ_0013_NEW"},
      {"stat-cut item on a later projectile does nothing", true, {QVItem::E_DEC_AB_LV_WHEN_HIT},
       [](HeldItemRowsTest* t) { t->Hit(10, false, false); }, [](C*, C* t) { EXPECT_TRUE(t->BufferList().empty()); },
       nullptr},
      {"critical item raises the attacker's attack on a critical hit", true,
       {QVItem::E_ADD_ATK_OR_SATK_WHEN_CRITICAL_HIT}, hit(10, true),
       [](C* a, C*) { EXPECT_TRUE(HasAnyOf(a, {BT::IncreasePhysicalAtkLv, BT::IncreaseSpecialAtkLv})); },
       "BATTLE_DLG_EQ_0023_NEW"},
      {"critical item does nothing on a plain hit", true, {QVItem::E_ADD_ATK_OR_SATK_WHEN_CRITICAL_HIT}, hit(10),
       [](C* a, C*) { EXPECT_TRUE(a->BufferList().empty()); }, nullptr},
      {"fire blade raises the attacker's critical stage", true, {QVItem::E_FIRE_BLADE}, hit(10),
       [](C* a, C*) { EXPECT_TRUE(a->IsExistBuffer(BT::IncreaseHitHeartLv)); }, "BATTLE_DLG_EQ_0012"},
      {"thorns item: a fainted holder hurts the attacker by its full HP share", false,
       {QVItem::E_ADD_ATK_DEF_AND_THORNS_WHEN_BE_HIT, {0.2f, 0.5f}},
       [](HeldItemRowsTest* t) {
         // The holder must be down before the hit, since the thorns answer only for a fainted one.
         // The share is the second argument, 0.5, taken from the holder's full HP: a holder with
         // 200 HP costs the attacker 100.
         t->enemy_->SetCurrHp(0, false, false);
         t->Hit(10);
       },
       [](C* a, C* t) { EXPECT_EQ(a->GetCurrHp(), a->GetDefaultHp() - t->GetDefaultHp() / 2); },
       "BATTLE_DLG_EQ_0017_NEW"},
      {"thorns item: a standing holder does nothing", false, {QVItem::E_ADD_ATK_DEF_AND_THORNS_WHEN_BE_HIT, {0.2f, 0.5f}},
       hit(10), [](C* a, C*) { EXPECT_EQ(a->GetCurrHp(), a->GetDefaultHp()); }, nullptr},
      {"spiked item: the attacker loses a share of its own HP", false,
       {QVItem::E_THORNS_WHEN_HURT_BY_DIRECT_DMG, {0.25f}}, hit(10),
       [](C* a, C*) { EXPECT_EQ(a->GetCurrHp(), a->GetDefaultHp() - a->GetDefaultHp() / 4); },
       "BATTLE_DLG_EQ_0019_NEW"},
      {"critical item raises the hit holder's attack", false, {QVItem::E_ADD_ATK_OR_SATK_WHEN_CRITICAL_HIT},
       hit(10, true), [](C*, C* t) { EXPECT_TRUE(HasAnyOf(t, {BT::IncreasePhysicalAtkLv, BT::IncreaseSpecialAtkLv})); },
       "BATTLE_DLG_EQ_0023_NEW"},
      {"speed and dodge item: one dodge stage a turn", false,
       {QVItem::E_ADD_SPEED_AND_RAND_DODGE_WHEN_BE_HIT, {0.1f, 1.0f}},
       [](HeldItemRowsTest* t) {
         // Struck twice within the same turn: without the limit of one stage a turn, the evasion
         // level would be 2 and not 1.
         t->Hit(10);
         t->Hit(10);
       },
       [](C*, C* t) { EXPECT_EQ(t->EvasionLevelValue(), 1); }, "BATTLE_DLG_EQ_0016_NEW"},
      {"colourful armour gives the attacker a status", false, {QVItem::E_COLORFUL_ARMAR}, hit(10),
       [](C* a, C*) { EXPECT_TRUE(HasAnyOf(a, {BT::Burn, BT::Freeze, BT::Paralysis, BT::Sleep, BT::Poison})); },
       "BATTLE_DLG_EQ_0014"},
      {"silence amulet cures the holder", false, {QVItem::E_SILENCE_AMULET},
       [](HeldItemRowsTest* t) {
         // The burn is given before the hit so that the amulet has something to cure; without it
         // the check would pass on an item that does nothing.
         GiveBuffer(t->enemy_, BT::Burn);
         t->Hit(10);
       },
       [](C*, C* t) { EXPECT_FALSE(t->IsExistBuffer(BT::Burn)); }, "BATTLE_DLG_EQ_0017"},
      {"soul bell raises a stat of the holder", false, {QVItem::E_SOUL_BELL, {1.0f}}, hit(10),
       [](C*, C* t) { EXPECT_FALSE(t->BufferList().empty()); }, "BATTLE_DLG_EQ_00050"},
      {"destiny judge knocks out the attacker of a low holder", false, {QVItem::DESTINY_JUDGE, {0.5f, 1.0f}},
       [](HeldItemRowsTest* t) {
         // 10 HP puts the holder under the 0.5 ratio. The next row uses the same item at untouched
         // HP and expects no reaction.
         t->enemy_->SetCurrHp(10);
         t->Hit(10);
       },
       [](C* a, C*) { EXPECT_EQ(a->GetCurrHp(), 0); }, "BATTLE_DLG_EQ_00051"},
      {"destiny judge above its HP ratio does nothing", false, {QVItem::DESTINY_JUDGE, {0.5f, 1.0f}}, hit(10),
       [](C* a, C*) { EXPECT_EQ(a->GetCurrHp(), a->GetDefaultHp()); }, nullptr},
      {"kill-back shield: a fainted holder hurts the attacker by its own share", false,
       {QVItem::KILL_BACK_SHIELD, {0.5f}},
       [](HeldItemRowsTest* t) {
         // The same trigger as the thorns item but a different base: here the attacker loses half
         // of its own full HP, whatever the holder's HP is.
         t->enemy_->SetCurrHp(0, false, false);
         t->Hit(10);
       },
       [](C* a, C*) { EXPECT_EQ(a->GetCurrHp(), a->GetDefaultHp() / 2); }, "BATTLE_DLG_EQ_00053"},
      {"fatal sight raises the holder's critical stage when hit critically", false, {QVItem::FATAL_SIGHT}, hit(10, true),
       [](C*, C* t) { EXPECT_TRUE(t->IsExistBuffer(BT::IncreaseHitHeartLv)); }, "BATTLE_DLG_EQ_00054"},
  };
  for (const ReactionRow& r : rows) {
    SCOPED_TRACE(r.name);
    Restart();
    // The creature pointers are read here, after Restart, and the side that holds the item is
    // chosen per row.
    Give(r.attackerHolds ? hero_ : enemy_, r.item);
    // Cleared once more after equipping, because rows without a line demand an empty log and must
    // not fail on text from before the hit.
    lines_.clear();
    r.hit(this);
    r.check(hero_, enemy_);
    if (r.line) {
      // Only the presence of the line is required; other lines may stand next to it.
      EXPECT_TRUE(Said(r.line)) << r.line;
    } else {
      // Stricter than the branch above: a row without a line must leave the log completely empty,
      // so an item that stays inactive but still announces itself is caught.
      EXPECT_TRUE(lines_.empty());
    }
  }
}

TEST_F(HeldItemRowsTest, ReflectGuardSendsTheWholeHitBackEvenWhenItKnocksTheAttackerOut) {
  Give(enemy_, {QVItem::E_REFLECT_GUARD});
  // 30 HP against 50 reflected damage: the attacker ends at 0 and not at -20, and the holder's own
  // share of the hit is 0.
  hero_->SetCurrHp(30);
  EXPECT_FLOAT_EQ(QVCharacterEntity::EquipmentDamageSub(50, hero_, enemy_), 0);
  EXPECT_EQ(hero_->GetCurrHp(), 0);
  EXPECT_TRUE(Said("BATTLE_DLG_EQ_0018"));
}

TEST_F(HeldItemRowsTest, ALockCrystalOnATrappedTargetEndsTheWholeReaction) {
  // The lock crystal names its effect only by id, so a table with row 88 has to be installed
  // before the hit. The same 88 is passed as the last field of the item below.
  auto table = std::make_shared<LocalDataProto::QVLocalSkillList>();
  LocalDataProto::QVLocalBuffInfo row;
  row.m_id = 88;
  row.m_buffType = BT::PartiallyTrapped;
  row.m_buffEffectType = 2;
  row.m_time = 2;
  row.m_maxTime = 2;
  table->m_buffInfoList.push_back(row);
  QVSkillDataMgr::SharedInstance()->UseTables(table, std::make_shared<LocalDataProto::QVCharacterProfile>());
  Give(hero_, {QVItem::E_LOCK_CRYSTAL, {}, {}, {}, 88});
  // The target's spiked item shows how far the reaction gets: it costs the attacker a quarter of
  // its HP whenever its step is reached.
  Give(enemy_, {QVItem::E_THORNS_WHEN_HURT_BY_DIRECT_DMG, {0.25f}});

  // The first hit finds the target free, so the trap is set and the reaction goes on to the
  // spikes.
  Hit(10);
  ASSERT_TRUE(enemy_->IsExistBuffer(BT::PartiallyTrapped));
  EXPECT_TRUE(Said("BATTLE_DLG_EQ_0013_1"));
  EXPECT_EQ(hero_->GetCurrHp(), hero_->GetDefaultHp() - hero_->GetDefaultHp() / 4);  // the spikes answered

  lines_.clear();
  // The attacker has already lost a quarter, so the second hit is measured against this value and
  // not against full HP.
  const std::int64_t before = hero_->GetCurrHp();
  // The target is trapped now. The reaction stops at the crystal, so there is no new line and the
  // spikes are never reached.
  Hit(10);
  EXPECT_TRUE(lines_.empty());
  EXPECT_EQ(hero_->GetCurrHp(), before);  // the spikes did not
}

TEST_F(HeldItemRowsTest, TurnStartKinds) {
  // Unlike the reaction rows, these need no hit; the holder is the hero and the trigger is the
  // turn-start message.
  struct Row {
    const char* name;
    HeldItem item;
    const char* line;
    std::function<void(QVCharacterEntity*)> check;
  };
  // Keep the blast air row last: the check after the loop goes on with the battle that the final
  // row leaves behind.
  const std::vector<Row> rows = {
      {"stat-up item", {QVItem::E_ADD_AB_LV_TURN_BY_TURN}, "BATTLE_DLG_EQ_0018_NEW",
       [](QVCharacterEntity* c) { EXPECT_FALSE(c->BufferList().empty()); }},
      {"power dice", {QVItem::E_POWER_DICE}, "BATTLE_DLG_EQ_0021_2",
       [](QVCharacterEntity* c) { EXPECT_FALSE(c->BufferList().empty()); }},
      {"blast air, once a battle", {QVItem::E_BLAST_AIR, {0.3f, 3}}, "BATTLE_DLG_EQ_0042",
       [](QVCharacterEntity* c) {
         // A failed ASSERT leaves only this lambda, which is enough to keep the next lines from
         // reading through a null pointer.
         ASSERT_NE(c->FindBuffer(BT::EQ_ADD_ATK_SATK_SUB_AB_LV), nullptr);
         EXPECT_FLOAT_EQ(c->FindBuffer(BT::EQ_ADD_ATK_SATK_SUB_AB_LV)->m_info.m_buffValue, 0.3f);
         // The argument 0.3 is seen twice, as the buffer's stored value and as the status share of
         // the attack query, so both the storing and the reading are covered.
         EXPECT_FLOAT_EQ(c->GetEqupmentBuffAddAbVal(Inc::E_INC_PHYSICAL_ATK), 0.3f);
       }},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    Restart();
    Give(hero_, r.item);
    // Goes through the messenger, not through a direct call, so the test also covers that the
    // creature listens for the turn start.
    events::Messenger::Broadcast<std::int32_t>(QVMacro::CST_BATTLE_TURN_START, QVBattleDataMgr::m_staTurnCount);
    EXPECT_TRUE(Said(r.line)) << r.line;
    r.check(hero_);
  }
  lines_.clear();
  // A second turn start in the same battle, without Restart: the blast air has been used and must
  // stay silent.
  events::Messenger::Broadcast<std::int32_t>(QVMacro::CST_BATTLE_TURN_START, QVBattleDataMgr::m_staTurnCount);
  EXPECT_FALSE(Said("BATTLE_DLG_EQ_0042"));
}

TEST_F(HeldItemRowsTest, HpThresholdKinds) {
  // The magic kettle heals in full once when HP falls below a fifth.
  Give(hero_, {QVItem::E_MAGIC_KETTLE});
  hero_->SetCurrHp(20, false, true);
  EXPECT_EQ(hero_->GetCurrHp(), hero_->GetDefaultHp());
  EXPECT_TRUE(Said("BATTLE_DLG_EQ_0020"));
  // The same call as the first drop. HP stays at 20 this time, which shows that the kettle is used
  // up.
  hero_->SetCurrHp(20, false, true);
  EXPECT_EQ(hero_->GetCurrHp(), 20);

  // The reborn amulet stands its holder up once at its HP limit.
  Give(enemy_, {QVItem::E_REBORN_AMULET});
  enemy_->SetCurrHp(0, false, true);
  // The revive is measured against the HP limit, a separate getter from the full HP that the
  // kettle restores.
  EXPECT_EQ(enemy_->GetCurrHp(), enemy_->GetDefaultHpLimit());
  EXPECT_TRUE(Said("BATTLE_DLG_EQ_00047"));
  enemy_->SetCurrHp(0, false, false);
  EXPECT_EQ(enemy_->GetCurrHp(), 0);
}

TEST_F(HeldItemRowsTest, TheLifeCrystalFiresOnceBelowItsRatioAndCountsTurnsAfter) {
  Give(hero_, {QVItem::LIFE_CRYSTAL, {0.5f}});
  // One HP below full is still above half, so this shows that losing HP alone does not set the
  // crystal off.
  hero_->SetCurrHp(hero_->GetDefaultHp() - 1, false, true);
  EXPECT_FALSE(hero_->m_haveTriggedLifeCrystal);
  // 10 HP is under the 0.5 ratio and sets the flag. The turn counter checked below starts from
  // this point.
  hero_->SetCurrHp(10, false, true);
  EXPECT_TRUE(hero_->m_haveTriggedLifeCrystal);
  EXPECT_TRUE(Said("BATTLE_DLG_EQ_00052_1"));
  // The first turn end after the trigger brings the count to 1.
  events::Messenger::Broadcast<std::int32_t>(QVMacro::CST_BATTLE_TURN_END, QVBattleDataMgr::m_staTurnCount);
  EXPECT_EQ(hero_->m_lifeCrystalTurnCount, 1);
}

TEST_F(HeldItemRowsTest, TheInfinityLeechSeedsEveryNonGrassOpponentAsItsHolderFaints) {
  Give(enemy_, {QVItem::INFINITY_LEECH});
  // Grass creatures are left out of the seeding, so the opponent's first element is set explicitly
  // and the result does not hang on the fixture's choice.
  hero_->m_element1 = El::E_FIRE;
  enemy_->SetCurrHp(0, false, true);
  EXPECT_TRUE(Said("BATTLE_DLG_EQ_00055"));
  EXPECT_TRUE(hero_->IsExistBuffer(BT::LeechSeed));
}

TEST_F(HeldItemRowsTest, TheBladeAndTheCloakStopAOneHitKill) {
  // Both kinds share one expectation, zero damage and a living holder, and differ only in the line
  // they log.
  for (std::int32_t kind : {QVItem::E_WARNING_BLADE, QVItem::E_CLOAK_CLOCK}) {
    SCOPED_TRACE(kind);
    Restart();
    Give(enemy_, {kind, {0.1f}});
    // The one-hit-kill mode is what the two items react to, so it is passed in the skill's mode
    // list.
    auto skill = MakeSkill(400100002, El::E_NORMAL, 0, 1, {static_cast<std::int32_t>(QVSkillInfo::MoveMode::E_ONE_HIT_KILL)});
    QVBullet* b = HittingBullet(hero_, enemy_, skill);
    // Goes through the full BeHitted path, not the reaction step that Hit uses, because the kill
    // has to be stopped while the damage is being decided.
    EXPECT_FLOAT_EQ(enemy_->BeHitted(skill->m_id, b, false), 0);
    EXPECT_GT(enemy_->GetCurrHp(), 0);
    EXPECT_TRUE(Said(kind == QVItem::E_WARNING_BLADE ? "BATTLE_DLG_EQ_0040" : "BATTLE_DLG_EQ_0041"));
  }
}

TEST_F(HeldItemRowsTest, TheCriticalItemWorksForItsElementsAndCreaturesOnly) {
  // Built by hand because Give accepts all elements and sets neither a level nor a creature list.
  LocalDataProto::QVLocalItemInfo item;
  item.m_id = 700014;
  LocalDataProto::QVLocalItemEquipEffect effect;
  effect.m_equipmentType = QVItem::E_INC_SKILL_HIT_HEART_RATE;
  effect.m_elementType = {El::E_FIRE};
  // The critical rate stands second in the list on purpose: a lookup that read only the first
  // entry would miss it and return 0, not the level of 2.
  effect.m_abilityIncTypes = {Inc::E_INC_SPEED, Inc::E_INC_HIT_HEART_RATE};
  effect.m_abilityIncLv = 2;
  item.m_equipEffectInfo.emplace(effect);
  hero_->SetEquipmentItemInfo(&item);
  EXPECT_EQ(hero_->GetEquipmentSkillHitHeartRate(El::E_FIRE), 2);
  EXPECT_EQ(hero_->GetEquipmentSkillHitHeartRate(El::E_WATER), 0);

  // The creature restriction is compared with the card's configuration id, so the lists below are
  // built around the hero's own.
  const std::int32_t own = hero_->m_cardInfo->cardId;
  item.m_equipEffectInfo->m_requirePetIdList = {own + 1};  // other creatures only
  // The item is equipped again after every edit, so the test does not depend on how the creature
  // holds the record.
  hero_->SetEquipmentItemInfo(&item);
  EXPECT_EQ(hero_->GetEquipmentSkillHitHeartRate(El::E_FIRE), 0);
  item.m_equipEffectInfo->m_requirePetIdList = {0, own + 1};  // a first id of 0 restricts nothing
  hero_->SetEquipmentItemInfo(&item);
  EXPECT_EQ(hero_->GetEquipmentSkillHitHeartRate(El::E_FIRE), 2);
  // The hero's id comes second here, after a foreign one, so the whole list has to be searched.
  item.m_equipEffectInfo->m_requirePetIdList = {own + 1, own};
  hero_->SetEquipmentItemInfo(&item);
  EXPECT_EQ(hero_->GetEquipmentSkillHitHeartRate(El::E_FIRE), 2);
}

TEST_F(HeldItemRowsTest, AnItemsElementsMatchTheFirstTwoSlotsOnly) {
  // Each slot gets its own element, so every answer points to one slot: Fire, found only in the
  // third, is refused, while the first two match.
  hero_->m_element1 = El::E_NORMAL;
  hero_->m_element2 = El::E_GHOST;
  hero_->m_element3 = El::E_FIRE;
  EXPECT_FALSE(hero_->IsEquipmentMatchElement({El::E_FIRE}));
  EXPECT_TRUE(hero_->IsEquipmentMatchElement({El::E_GHOST}));
  EXPECT_TRUE(hero_->IsEquipmentMatchElement({El::E_NORMAL}));
  EXPECT_TRUE(hero_->IsEquipmentMatchElement({QVItem::kAllElements}));
}

// Each stat's early ability gives its second argument while the turns ended
// on the field stay below its first; the constant one and PotentialBlow give
// the constant one's first argument.
TEST_F(HeldItemRowsTest, TheSecondAbilityBonusOfEachRow) {
  using Ch = QVCharacteristicIds;
  // Pairs a stat with its two abilities: one that works for the first turns and one that works all
  // the time.
  struct Row {
    AbilityLevelType stat;
    std::int32_t early, constant;
  };
  const Row rows[] = {{AbilityLevelType::E_Ability_Atk, Ch::FullPower, Ch::StrongPower},
                      {AbilityLevelType::E_Ability_SpeAtk, Ch::MagicFlood, Ch::MagicRing},
                      {AbilityLevelType::E_Ability_Def, Ch::NewStealBody, Ch::ProtectShield},
                      {AbilityLevelType::E_Ability_SpeDef, Ch::MagicShield, Ch::LightShield},
                      {AbilityLevelType::E_Ability_Speed, Ch::FlyingFeather, Ch::SpeedBlast}};
  for (const Row& r : rows) {
    SCOPED_TRACE(static_cast<int>(r.stat));
    // The early ability is given 3 turns and 0.5, the constant one 0.2. Three different answers,
    // 0.5, 0.2 and 0, make it clear which ability replied.
    SetArgs({{r.early, {3, 0.5f}}, {r.constant, {0.2f}}});
    hero_->SetSecondCharacteristicId(r.early);
    // 2 turns are below the limit of 3, so the bonus holds. At exactly 3, set next, it is gone:
    // the comparison is strict.
    hero_->m_inBattleTotalTurn = 2;
    EXPECT_FLOAT_EQ(hero_->GetSecondCharacteristicAddVal(r.stat), 0.5f);
    hero_->m_inBattleTotalTurn = 3;
    EXPECT_FLOAT_EQ(hero_->GetSecondCharacteristicAddVal(r.stat), 0);
    hero_->SetSecondCharacteristicId(r.constant);
    EXPECT_FLOAT_EQ(hero_->GetSecondCharacteristicAddVal(r.stat), 0.2f);
    // No arguments are set for this ability here, so the 0.2 can only come from the constant
    // ability of the same stat.
    hero_->SetSecondCharacteristicId(Ch::PotentialBlow);
    EXPECT_FLOAT_EQ(hero_->GetSecondCharacteristicAddVal(r.stat), 0.2f);
    // Another row's ability gives this stat nothing.
    hero_->SetSecondCharacteristicId(r.stat == AbilityLevelType::E_Ability_Atk ? Ch::SpeedBlast : Ch::StrongPower);
    // The foreign ability is normally StrongPower. The attack row borrows SpeedBlast, because
    // StrongPower is attack's own and would rightly give a bonus.
    EXPECT_FLOAT_EQ(hero_->GetSecondCharacteristicAddVal(r.stat), 0);
  }
}

// The extra damage of the attacker's item: its argument's share of the
// damage while the target carries the item's condition, with its line.
TEST_F(HeldItemRowsTest, TheExtraDamageOfEachKind) {
  // A condition of 0 marks an item that needs none; the loop then skips the check without the
  // condition.
  struct Row {
    std::int32_t kind;
    std::int32_t targetCondition;  // 0: none needed
    const char* line;
  };
  const Row rows[] = {{QVItem::E_LOCK_CRYSTAL, BT::PartiallyTrapped, "BATTLE_DLG_EQ_0013_2"},
                      {QVItem::E_POWER_DICE, 0, "BATTLE_DLG_EQ_0021_1"},
                      {QVItem::E_DEEPDOWN_LAVA, BT::Burn, "BATTLE_DLG_EQ_0036_2"},
                      {QVItem::E_POSION_NEEDLE, BT::Paralysis, "BATTLE_DLG_EQ_0037_2"},
                      {QVItem::E_VENOM, BT::Poison, "BATTLE_DLG_EQ_0038_2"},
                      {QVItem::E_GRENADE, BT::Confused, "BATTLE_DLG_EQ_0039_2"}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.line);
    Restart();
    Give(hero_, {r.kind, {0.25f}});
    if (r.targetCondition) {
      // Asked before the condition is given, so the same item and target are seen first without
      // and then with the bonus.
      EXPECT_FLOAT_EQ(QVCharacterEntity::EquipmentDamageAdd(40, hero_, enemy_), 0);  // condition missing
      EXPECT_TRUE(lines_.empty());
      GiveBuffer(enemy_, r.targetCondition);
    }
    // A quarter of 40 is 10. The function returns only the extra part, not the total of 50.
    EXPECT_FLOAT_EQ(QVCharacterEntity::EquipmentDamageAdd(40, hero_, enemy_), 10);
    // Compares the whole log, so the line must appear exactly once and nothing may stand beside
    // it.
    EXPECT_EQ(lines_, std::vector<std::string>{r.line});
    // No damage gives no extra, even with the condition still in place.
    EXPECT_FLOAT_EQ(QVCharacterEntity::EquipmentDamageAdd(0, hero_, enemy_), 0);
  }
  Restart();
  // Same argument of 0.25 but a kind without extra damage: the number alone must not produce a
  // bonus.
  Give(hero_, {QVItem::E_EAT_LEFT_OVERS, {0.25f}});
  EXPECT_FLOAT_EQ(QVCharacterEntity::EquipmentDamageAdd(40, hero_, enemy_), 0);
  EXPECT_TRUE(lines_.empty());
}

TEST_F(HeldItemRowsTest, TheElementBoostAndTheItemVoidingKind) {
  LocalDataProto::QVLocalItemInfo item;
  item.m_id = 700002;
  // emplace returns a reference into the item, so the settings below change the record that is
  // equipped afterwards.
  auto& effect = item.m_equipEffectInfo.emplace();
  effect.m_equipmentType = QVItem::E_INC_SKILL_ELEMENT;
  effect.m_elementType = {El::E_WATER};
  effect.m_skillIncreaseCoe = 1.2f;
  hero_->SetEquipmentItemInfo(&item);
  EXPECT_FLOAT_EQ(hero_->GetEquipmentElementInc(El::E_WATER), 1.2f);
  // The result is a multiplier, so an element the item does not cover gives 1 and not 0.
  EXPECT_FLOAT_EQ(hero_->GetEquipmentElementInc(El::E_FIRE), 1);
  EXPECT_FALSE(hero_->IsExistInvalidEqItem());
  // Replaces the item equipped above; the check just before it shows that the answer was false
  // while the other kind was held.
  Give(hero_, {QVItem::E_ADD_ATK_SATK_AND_EMM_EQUIPMENT});
  EXPECT_TRUE(hero_->IsExistInvalidEqItem());
  EXPECT_FALSE(enemy_->IsExistInvalidEqItem());  // holds nothing
}

}  // namespace
