// Creature stats against values worked by hand in 32-bit float with the
// formula's order of operations.

#include <gtest/gtest.h>

#include "client/creatures/creatures_test_support.h"
#include "client/creatures/qv_creature_battle_source.h"
#include "client/items/qv_item.h"

namespace {

using LocalDataProto::QVLocalCharacterList;

// Builds a tiny creature table and an effort table before each test, then reads stats through the
// manager. A test takes a Standard card, changes the fields it is about and compares the stats
// with hand-worked numbers. The creature table is reached again through Mgr().TableRoot(), so a
// test can edit rows in place; the effort table sits in its own singleton and is replaced whole
// with SetTable.
class Formula : public CreaturesTest {
 protected:
  void SetUp() override {
    CreaturesTest::SetUp();
    auto& t = UseTable();
    // Species 1: HP 80, the other five stats 100.
    auto& plain = AddSpecies(t, 1);
    plain.m_abilityInfo.emplace();
    plain.m_abilityInfo->m_hp = 80;
    for (auto f : {&AbilityInfo::m_physicalDmg, &AbilityInfo::m_physicalDef, &AbilityInfo::m_magicalDmg,
                   &AbilityInfo::m_magicalDef, &AbilityInfo::m_speed})
      (*plain.m_abilityInfo).*f = 100;
    plain.m_petEvoRank = 1;
    // Species 2: a mega form (rank 5) with physical attack 120.
    auto& mega = AddSpecies(t, 2);
    mega.m_abilityInfo.emplace();
    mega.m_abilityInfo->m_physicalDmg = 120;
    mega.m_petEvoRank = 5;
    mega.m_megaStrengthenId = 9;
    // Tuple order is mega level, effect type, value text. Effect 1 feeds physical attack. The
    // level 3 row of 100 must stay out for a card at mega level 2, and the effect 6 row must not
    // reach attack or HP.
    for (auto [lv, effect, value] : {std::tuple{1, 1, "8"}, {2, 1, "12.7"}, {3, 1, "100"}, {1, 6, "50"}}) {
      auto& row = t.m_characterM2megaLvSysList.emplace_back();
      row.m_megaStrengthenId = 9;
      row.m_megaLv = lv;
      row.m_effectType = effect;
      row.m_valueNum = value;
    }
    auto& q1 = t.m_upgradeAblityList.emplace_back();
    q1.m_qualityLv = 1;
    q1.m_hp = q1.m_phyDmg = q1.m_phyDef = q1.m_specialDmg = q1.m_specialDef = q1.m_speed = 1.0f;
    auto& q2 = t.m_upgradeAblityList.emplace_back();
    q2.m_qualityLv = 2;
    q2.m_phyDmg = 1.2f;
    t.m_starUpgradeAbilityList.emplace_back().m_id = 1;
    auto& s2 = t.m_starUpgradeAbilityList.emplace_back();
    s2.m_id = 2;
    // The star rate is added to the quality rate, not multiplied with it: 1.2 + 0.1 = 1.3 for a
    // card at quality 2 and star 2.
    s2.m_physicalAtkRate = 0.1f;
    AddNature(t, 1, 1.0f);
    AddNature(t, 2, 1.0f).m_phyDmg = 1.1f;
    AddNature(t, 3, 0.9f);
    // Reset stage 1 from an HP value of 20 up, halving the values.
    auto& reset = t.m_characterResetList.emplace_back();
    reset.m_resetStage = 1;
    reset.m_resetMin = 20;
    reset.m_resetMax = 31;
    // The ratio divides: a value of 30 counts as 15, which is why the reset case expects the same
    // stats as the Standard card. That card's own 15 lies below the minimum and counts whole.
    reset.m_resetRatio = 2.0f;
    // Effort points: one stat point each up to 100, half a point up to 200.
    auto effort = std::make_shared<LocalDataProto::QVLocalEffortValueInfo>();
    for (int type = 1; type <= 6; ++type) {
      for (auto [cap, transform] : {std::pair{100, 1.0f}, {200, 0.5f}}) {
        auto& tier = effort->m_EffortValueInfo.emplace_back();
        tier.m_BaseStatType = type;
        // Caps are running totals, not tier widths: the second tier covers points 101 to 200, so
        // filling both gives 100*1 + 100*0.5 = 150 stat points.
        tier.m_BaseStatMaxCount = cap;
        tier.m_abilityTransform = transform;
      }
    }
    // The effort manager is a singleton that outlives a test. Setting the table here each time
    // undoes the replacements made by tests further down.
    QVEffortValueDataMgr::GetInstance()->SetTable(effort);
  }
  using AbilityInfo = LocalDataProto::QVLocalAbilityInfo;

  static LocalDataProto::QVLocalPersonality& AddNature(QVLocalCharacterList& t, int32_t id, float all) {
    auto& n = t.m_personalityList.emplace_back();
    n.m_personalityId = id;
    n.m_hp = n.m_phyDmg = n.m_phyDef = n.m_specialDmg = n.m_specialDef = n.m_speed = all;
    return n;
  }

  // Level 50, star 1, quality 1, neutral nature, individual value 15 and 10
  // effort points in every stat.
  static protocol::Card Standard(int32_t species = 1, int32_t level = 50) {
    protocol::Card c = MakeCard(1, species, level);
    c.star = 1;
    c.quality = 1;
    c.personalityId = 1;
    for (int type = 1; type <= 6; ++type) {
      c.individualAbility.push_back(Ability(type, 15));
      c.hardAbility.push_back(Ability(type, 10));
    }
    return c;
  }
  static protocol::Ability Ability(int32_t type, int32_t value) {
    protocol::Ability a;
    a.type = type;
    a.value = value;
    return a;
  }
  static void SetAll(std::vector<protocol::Ability>& list, int32_t value) {
    for (auto& a : list) a.value = value;
  }

  QVCharacterAbility Stats(const protocol::Card& card) const {
    return Mgr().GetCharacterAbility(card, *Mgr().GetLocalCharacter(card.cardId));
  }
};

// A case's edit receives a fresh Standard card, and expected lists all six stats, so a case also
// proves that the stats it does not mean to touch stay put.
struct Case {
  const char* name;
  std::function<void(protocol::Card&)> edit;
  // HP, physical attack, physical defence, special attack, special defence, speed.
  std::array<int32_t, 6> expected;
};

TEST_F(Formula, WorkedCases) {
  // The 16 in the sums is the individual value plus one. HP is (value+1)*base*rate plus effort,
  // times level, times 0.01, plus 20 and half the level; the others add 5 instead and then take
  // the nature. The result is cut, not rounded: 867.5 becomes 867. The steps must keep this order,
  // since float results depend on it.
  const Case cases[] = {
      // HP: 80*1=80; 16*80=1280; +10=1290; *50=64500; *0.01f=645; +20=665; +(50*1)*0.5=690.
      // Others: 100; 16*100=1600; +10=1610; *50=80500; *0.01f=805; +5=810; *1; *1.
      {"level 50", [](protocol::Card&) {}, {690, 810, 810, 810, 810, 810}},
      // HP 1290*0.01f=12.9; +20=32.9; +0.5=33.4. Others 16.1+5=21.1.
      {"level 1", [](protocol::Card& c) { c.level = 1; }, {33, 21, 21, 21, 21, 21}},
      // HP 129000*0.01f=1290; +20; +50=1360. Others 1610+5=1615.
      {"level 100", [](protocol::Card& c) { c.level = 100; }, {1360, 1615, 1615, 1615, 1615, 1615}},
      // 810*1.1f=891.00002, nearest float 891.
      {"nature 1.1 attack", [](protocol::Card& c) { c.personalityId = 2; }, {690, 891, 810, 810, 810, 810}},
      {"unknown nature counts as neutral", [](protocol::Card& c) { c.personalityId = 77; },
       {690, 810, 810, 810, 810, 810}},
      // 810*0.9f=729.00002 -> 729 (HP takes no nature).
      {"nature 0.9", [](protocol::Card& c) { c.personalityId = 3; }, {690, 729, 729, 729, 729, 729}},
      {"robot ratio leaves HP", [](protocol::Card& c) { c.robotRatio = 2.0f; }, {690, 1620, 1620, 1620, 1620, 1620}},
      {"damage fix on both attacks",
       [](protocol::Card& c) {
         c.abilityFix.emplace();
         c.abilityFix->totalDamageFix = 1.5f;
       },
       {690, 1215, 810, 1215, 810, 810}},
      {"hp and defence fix",
       [](protocol::Card& c) {
         // The HP fix scales the finished value, constants included: 690*2=1380. The defence fix
         // reaches both defences, 810*0.5=405.
         c.abilityFix.emplace();
         c.abilityFix->totalHpFix = 2.0f;
         c.abilityFix->totalDefenceFix = 0.5f;
       },
       {1380, 810, 405, 810, 405, 810}},
      {"speed multiplier only", [](protocol::Card& c) { c.speedAdd = 1.5f; }, {690, 810, 810, 810, 810, 1215}},
      {"special defence multiplier only", [](protocol::Card& c) { c.specialDefenceAdd = 2.0f; },
       {690, 810, 810, 810, 1620, 810}},
      {"multiplier times fix",
       [](protocol::Card& c) {
         // The fix covers both attacks but the multiplier only the physical one: 810*1.5*2=2430
         // against 810*2=1620.
         c.abilityFix.emplace();
         c.abilityFix->totalDamageFix = 2.0f;
         c.physicalDamageAdd = 1.5f;
       },
       {690, 2430, 810, 1620, 810, 810}},
      {"multipliers of 0 or below are ignored",
       [](protocol::Card& c) {
         // Taken as factors, these would turn HP negative and physical attack to 0. They are
         // skipped instead, and the stats equal those of the plain card.
         c.hpMaxAdd = -1.0f;
         c.physicalDamageAdd = 0.0f;
         c.robotRatio = -3.0f;
       },
       {690, 810, 810, 810, 810, 810}},
      {"flat bonuses added last",
       [](protocol::Card& c) {
         c.hpAddValue = 5;
         c.physicalDamageAddValue = 7;
         c.speedAddValue = -10;
       },
       {695, 817, 810, 810, 810, 800}},
      // No effort points: HP 1280*50*0.01f=640; +20+25=685. Others 1600*50*0.01f=800; +5=805.
      {"no effort points", [](protocol::Card& c) { c.hardAbility.clear(); }, {685, 805, 805, 805, 805, 805}},
      // 150 points: 100*1 + 50*0.5 = 125 stat points. HP 1405*50*0.01f=702.5; +20+25=747.5.
      // Others 1725*50*0.01f=862.5; +5=867.5.
      {"effort points across two tiers", [](protocol::Card& c) { SetAll(c.hardAbility, 150); },
       {747, 867, 867, 867, 867, 867}},
      // Beyond the last cap only the full tiers count: 150 stat points.
      {"effort points past the last cap", [](protocol::Card& c) { SetAll(c.hardAbility, 900); },
       {760, 880, 880, 880, 880, 880}},
      // HP value 30 is reset stage 1 (ratio 2): every value counts 15.
      {"reset ratio halves individual values", [](protocol::Card& c) { SetAll(c.individualAbility, 30); },
       {690, 810, 810, 810, 810, 810}},
      // All values at the highest non-awaken max (31): that row's stage, ratio 2 -> 15.5.
      // HP 16.5*80=1320; +10; *50*0.01f=665; +20+25=710. Others 1650+10; *0.5=830; +5=835.
      {"values at the top use the top stage", [](protocol::Card& c) { SetAll(c.individualAbility, 31); },
       {710, 835, 835, 835, 835, 835}},
  };
  for (const Case& c : cases) {
    protocol::Card card = Standard();
    c.edit(card);
    const QVCharacterAbility a = Stats(card);
    EXPECT_EQ((std::array<int32_t, 6>{a.m_hp, a.m_physicalDmg, a.m_physicalDef, a.m_magicalDmg, a.m_magicalDef,
                                      a.m_speed}),
              c.expected)
        << c.name;
  }
}

TEST_F(Formula, MegaBonusAccumulatesTruncatedLevelsUpToTheCurrentOne) {
  // Physical attack: mega 8 + trunc(12.7) = 20 on base 120, rate 1.2 + 0.1,
  // individual value 20, no effort points, level 100, nature 0.9:
  // 140*1.3f=182; 21*182=3822; *100*0.01f=3822; +5=3827; *0.9f=3444.3.
  Mgr().TableRoot()->m_characterResetList.clear();  // the value counts whole
  // Without the cleared reset rows a value of 20 would reach stage 1 and count as 10, giving
  // 11*182 instead of 21*182.
  protocol::Card card = Standard(2, 100);
  card.quality = 2;
  card.star = 2;
  card.personalityId = 3;
  SetAll(card.individualAbility, 20);
  card.hardAbility.clear();
  // Mega level 2 takes in the rows for levels 1 and 2 but not level 3; with that one the bonus
  // would be 120.
  card.megaInfo.emplace_back().megaLevel = 2;
  EXPECT_EQ(Stats(card).m_physicalDmg, 3444);
  // The bonus on its own is the raw 20; the quality and star rates apply only after it has joined
  // the base value.
  const auto bonus = Mgr().GetM2Ability(card, Mgr().GetLocalCharacter(2));
  EXPECT_EQ(bonus.m_physicalDmg, 20);
  EXPECT_EQ(bonus.m_hp, 0);

  // The same card at rank 4 gets no bonus: 120*1.3f=156; 21*156=3276 -> 3281*0.9f=2952.9.
  Mgr().TableRoot()->m_characterList[1].m_petEvoRank = 4;
  EXPECT_EQ(Stats(card).m_physicalDmg, 2952);
  EXPECT_EQ(Mgr().GetM2Ability(card, Mgr().GetLocalCharacter(2)).m_physicalDmg, 0);
}

TEST_F(Formula, PowerAndMissingRows) {
  protocol::Card card = Standard();
  Own({card});
  EXPECT_EQ(Mgr().GetPetPowerNum(card), 690 + 5 * 810);
  EXPECT_EQ(Mgr().GetCombatPowerValue(int64_t{1}), 690 + 5 * 810);
  EXPECT_EQ(Mgr().GetCombatPowerValue(int64_t{404}), 0);
  EXPECT_EQ(Mgr().GetCombatPowerValue(QVCharacterAbility(), card), 0);
  EXPECT_EQ(Mgr().GetCharacterAbility(int64_t{404}).m_hp, 0);

  // No base row: all six 0, the level and grades still recorded.
  const QVCharacterAbility none = Mgr().GetCharacterAbility(card, 30, nullptr, nullptr);
  EXPECT_EQ(none.m_hp + none.m_physicalDmg + none.m_speed, 0);
  EXPECT_EQ(none.m_lv, 30);
  // The level-up window computes at another level than the card's.
  EXPECT_EQ(Mgr().GetCharacterAbility(card, 1, Mgr().GetLocalCharacter(1)->m_abilityInfo.get(), nullptr).m_hp, 33);
}

// The battle reads the same numbers through its creature source.
TEST_F(Formula, TheBattleSourceAnswersTheFormula) {
  const protocol::Card card = Standard();
  QVCreatureBattleSource source;
  const std::optional<QVBattleAbilityStats> stats = source.GetCharacterAbility(card, nullptr);
  ASSERT_TRUE(stats);
  const QVCharacterAbility direct = Mgr().GetCharacterAbility(card, *Mgr().GetLocalCharacter(1));
  EXPECT_EQ(stats->m_hp, direct.m_hp);
  EXPECT_EQ(stats->m_speed, direct.m_speed);
  EXPECT_EQ(stats->m_lv, card.level);
  EXPECT_EQ(source.GetCharacterAbilityAtLevel(card, 1, nullptr)->m_hp, 33);
  protocol::Card unknown = card;
  // A species without a row gives no stats at all rather than zeros, so the caller can tell a
  // missing creature from a weak one.
  unknown.cardId = 404;
  EXPECT_FALSE(source.GetCharacterAbility(unknown, nullptr));
}

// The battle's record bounds follow the tables loaded when it asks, a
// reloaded table included.
TEST_F(Formula, TheBattleSourceBoundsRecordsByTheLoadedTables) {
  // One source object is asked before and after the tables change, so a bound remembered from
  // construction or from the first call would fail here.
  const QVCreatureBattleSource source;
  const auto effortTop = [](std::int32_t cap) {
    auto table = std::make_shared<LocalDataProto::QVLocalEffortValueInfo>();
    table->m_EffortValueInfo.emplace_back().m_BaseStatMaxCount = cap;
    return table;
  };
  QVEffortValueDataMgr::GetInstance()->SetTable(effortTop(150));
  EXPECT_EQ(source.RecordLimits().maxEffort, 150);
  EXPECT_EQ(source.RecordLimits().maxLevel, 100);
  QVEffortValueDataMgr::GetInstance()->SetTable(effortTop(250));
  auto& creatures = UseTable();
  creatures.m_enemyList.emplace_back().m_lv = 130;
  creatures.m_characterResetList.emplace_back().m_resetMax = 40;
  const QVBattleRecordLimits limits = source.RecordLimits();
  EXPECT_EQ(limits.maxEffort, 250);
  EXPECT_EQ(limits.maxLevel, 130);
  EXPECT_EQ(limits.maxIndividual, 40);
}

// The battle takes a card's berry (slot 1) and held item (slot 2) from the
// creature manager's item look-ups.
TEST_F(Formula, TheBattleSourceGivesTheCardsBerryAndHeldItem) {
  auto items = std::make_shared<LocalDataProto::QVLocalItemList>();
  for (std::int32_t id : {501, 502}) items->m_itemList.emplace_back().m_id = id;
  // The test keeps its own shared pointer to the item list, so the row added later is seen by the
  // look-ups without setting the table again.
  QVConfigTables::Instance().items = items;
  protocol::Card card = Standard();
  for (auto [pos, id] : {std::pair{1, 501}, std::pair{2, 502}}) {
    protocol::Equipment& e = card.equipments.emplace_back();
    e.pos = pos;
    e.itemId = id;
  }
  const QVCreatureBattleSource source;
  const LocalDataProto::QVLocalItemInfo* berry = source.GetEquipmentItemAt(card, 1);
  const LocalDataProto::QVLocalItemInfo* held = source.GetEquipmentItemAt(card, 2);
  ASSERT_TRUE(berry && held);
  EXPECT_EQ(berry->m_id, 501);
  EXPECT_EQ(held->m_id, 502);
  EXPECT_EQ(held, Mgr().GetCharacterEquipmentItemInfo(card));
  card.equipments.pop_back();
  EXPECT_EQ(source.GetEquipmentItemAt(card, 2), nullptr);  // no held item
  // Quality-up equipment shares the place numbers; a claw in equipment place
  // 1, listed before the berry or alone, is no berry.
  auto& claw = items->m_itemList.emplace_back();
  claw.m_id = 503;
  claw.m_type = QVItem::ItemType::E_EQUIPMENT;
  protocol::Equipment worn;
  worn.pos = 1;
  worn.itemId = 503;
  // At the front, the claw is the first entry with place 1; a look-up that stopped there without
  // checking the item's type would miss the berry behind it.
  card.equipments.insert(card.equipments.begin(), worn);
  ASSERT_NE(source.GetEquipmentItemAt(card, 1), nullptr);
  EXPECT_EQ(source.GetEquipmentItemAt(card, 1)->m_id, 501);
  std::erase_if(card.equipments, [](const protocol::Equipment& e) { return e.itemId == 501; });
  EXPECT_EQ(source.GetEquipmentItemAt(card, 1), nullptr);
  EXPECT_EQ(Mgr().GetCardTakeExpendItemInfo(card), nullptr);
}

TEST_F(Formula, EffortPointsToStatPoints) {
  auto effort = std::make_shared<LocalDataProto::QVLocalEffortValueInfo>();
  for (auto [cap, transform] : {std::pair{100, 1.0f}, {200, 0.5f}, {300, 0.25f}}) {
    auto& tier = effort->m_EffortValueInfo.emplace_back();
    tier.m_BaseStatType = 4;
    tier.m_BaseStatMaxCount = cap;
    tier.m_abilityTransform = transform;
  }
  // This replaces the table from SetUp, which had tiers for all six types; now type 5 has none.
  QVEffortValueDataMgr::GetInstance()->SetTable(effort);
  EXPECT_EQ(Mgr().GetAbilityByHardValue(250, 4), 162);  // 100 + 50 + 12.5
  EXPECT_EQ(Mgr().GetAbilityByHardValue(400, 4), 175);
  EXPECT_EQ(Mgr().GetAbilityByHardValue(0, 4), 0);
  EXPECT_EQ(Mgr().GetAbilityByHardValue(250, 5), 0);  // no tiers for the type
}

TEST_F(Formula, ResetStages) {
  auto& rows = Mgr().TableRoot()->m_characterResetList;
  rows.clear();
  // The ranges overlap, so row order decides. A row matches once the HP value, first in the list,
  // reaches its minimum, and is passed over when all six values have reached its maximum. The
  // awaken row is left out for this card, so its 40 does not count as the top.
  for (auto [stage, min, max, awaken] : {std::tuple{1, 0, 10, false}, {2, 5, 20, false}, {3, 15, 40, true}}) {
    auto& r = rows.emplace_back();
    r.m_resetStage = stage;
    r.m_resetMin = min;
    r.m_resetMax = max;
    r.m_isAwakenAgain = awaken;
  }
  const protocol::Card card = Standard();
  EXPECT_EQ(Mgr().GetBeforeAwakenAgainMaxReset(), 20);
  EXPECT_EQ(Mgr().GetMaxResetStage(card), 2);
  EXPECT_EQ(Mgr().GetResetAblityValueStage({20, 20, 20, 20, 20, 20}, card), 2);  // all at the top
  EXPECT_EQ(Mgr().GetResetAblityValueStage({3, 30, 30, 30, 30, 30}, card), 1);
  EXPECT_EQ(Mgr().GetResetAblityValueStage({12, 1, 30, 30, 30, 30}, card), 1);  // row 1: not all at 10
  EXPECT_EQ(Mgr().GetResetAblityValueStage({12, 12, 12, 12, 12, 12}, card), 2);
  // The reference rows points into the live table, so the change counts at once. An HP value of 3
  // is then below each minimum, 4, 5 and 15, and the answer is stage 0.
  rows[0].m_resetMin = 4;
  EXPECT_EQ(Mgr().GetResetAblityValueStage({3, 0, 0, 0, 0, 0}, card), 0);
  EXPECT_TRUE(QVCharacterDataMgr::IsListAllBigNum({}, 5));
}

TEST_F(Formula, EnemyGrowthAndValueHelpers) {
  LocalDataProto::QVLocalEnemyInfo enemy;
  // Growth counts the levels gained since level 1, so level 11 adds ten steps of each increment.
  enemy.m_lv = 11;
  enemy.m_abilityInfo.emplace();
  enemy.m_abilityInfo->m_hp = 50;
  enemy.m_abilityInfo->m_hpInc = 2.55f;  // 50 + 25.5
  enemy.m_abilityInfo->m_speed = 10;
  enemy.m_abilityInfo->m_speedInc = -1.5f;  // 10 - 15 = -5
  enemy.m_abilityInfo->m_criticalRate = 0.05f;
  enemy.m_abilityInfo->m_criticalRateInc = 0.01f;
  QVCharacterAbility a;
  a.SetData(enemy);
  EXPECT_EQ(a.m_lv, 11);
  EXPECT_EQ(a.m_hp, 75);
  // A shrinking stat is not held at 0.
  EXPECT_EQ(a.m_speed, -5);
  EXPECT_FLOAT_EQ(a.m_criticalRate, 0.15f);
  EXPECT_EQ(a.m_starLv, 1);

  // Equipment grows by the full level count, 10 + 1.5*3 = 14.5, cut to 14; the improve value is
  // the growth alone, 4.5 cut to 4. The card value counts from level 1, so level 3 adds two steps:
  // 10 + 1.5*2 = 13.
  EXPECT_EQ(QVCharacterDataMgr::GetEquipmentAbilityValue(10, 1.5f, 3), 14);
  EXPECT_EQ(QVCharacterDataMgr::GetEquipmentImproveValue(10, 1.5f, 3), 4);
  EXPECT_EQ(QVCharacterDataMgr::GetCardAbilityValue(10, 1.5f, 3), 13);
  EXPECT_EQ(QVCharacterDataMgr::GetCardAbilityValue(-10, 1.5f, 3), -7);  // toward zero
  EXPECT_FLOAT_EQ(QVCharacterDataMgr::GetCardAbilityValue(10.0f, 1.5f, 3), 13.0f);
}

}  // namespace
