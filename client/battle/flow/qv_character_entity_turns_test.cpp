// The combatant's turn start and turn end, driven by the turn events over a
// hero and a foe from sample cards (140 full HP each) with scripted draws.

#include "client/battle/characteristic_test_support.h"
#include "client/battle/state/qv_item_types.h"

namespace {

using BT = QVCharacterBuffer;
using Ch = QVCharacteristicIds;

// Turns are driven by broadcasting the start and end events instead of calling the combatant, so a
// test sees whatever the listeners do with them. The turn number is a static shared with the
// battle data, and here only TurnEnd moves it on.
class TurnsTest : public AbilityHookTest {
 protected:
  // Equips an item holding a single effect. With the defaults it has a hit rate of 1, no buff and
  // no parameters, so a test names just what its item kind reads.
  static void GiveItem(QVCharacterEntity* c, std::int32_t kind, float hitRate = 1.0f, std::int32_t buffId = 0,
                       std::vector<float> args = {}) {
    LocalDataProto::QVLocalItemInfo item;
    item.m_id = 900000 + kind;
    LocalDataProto::QVLocalItemEquipEffect effect;
    effect.m_equipmentType = kind;
    effect.m_buffHitRate = hitRate;
    effect.m_buffId = buffId;
    effect.m_speParaList = std::move(args);
    item.m_equipEffectInfo.emplace(effect);
    c->SetEquipmentItemInfo(&item);
  }
  void TurnStart() {
    events::Messenger::Broadcast<int32_t>(QVMacro::CST_BATTLE_TURN_START, QVBattleDataMgr::m_staTurnCount);
  }
  // The broadcast comes before the increment, so listeners receive the number of the turn that is
  // ending.
  void TurnEnd() {
    events::Messenger::Broadcast<int32_t>(QVMacro::CST_BATTLE_TURN_END, QVBattleDataMgr::m_staTurnCount);
    ++QVBattleDataMgr::m_staTurnCount;
  }
  // Looks for presence only; order, repeats and other lines are not checked.
  bool Said(const std::string& line) const { return std::find(lines_.begin(), lines_.end(), line) != lines_.end(); }
};

// The heal is fullHp / 16 with the fraction dropped: 100 gives 6.25, so 6, and 15 gives 0.94, so
// 0.
struct LeftoversCase {
  const char* name;
  std::int64_t fullHp;
  std::int64_t healed;
};
class LeftoversTest : public TurnsTest, public ::testing::WithParamInterface<LeftoversCase> {};

TEST_P(LeftoversTest, HealsASixteenthTruncated) {
  hero_->SetDefaultHp(GetParam().fullHp);
  // Starting at 5 leaves room under both full HP values, so the cap cannot hide a wrong heal.
  hero_->SetCurrHp(5);
  GiveItem(hero_, QVItem::E_EAT_LEFT_OVERS);
  TurnEnd();
  EXPECT_EQ(hero_->GetCurrHp(), 5 + GetParam().healed);
  // The line is expected in the Fifteen row too, where the heal comes to 0.
  EXPECT_TRUE(Said("BATTLE_DLG_10031"));
}

INSTANTIATE_TEST_SUITE_P(Rows, LeftoversTest,
                         ::testing::Values(LeftoversCase{"Hundred", 100, 6}, LeftoversCase{"Fifteen", 15, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TurnsTest, AFaintedCombatantCountsTheTurnAndClearsFlagsButGetsNoEffects) {
  hero_->SetCurrHp(0);
  hero_->SetCurrCharacteristicId(Ch::PoisonBurst);
  GiveItem(hero_, QVItem::E_EAT_LEFT_OVERS);
  GiveBuffer(hero_, BT::AquaRing);
  hero_->m_isUseKingShield = true;
  hero_->m_isConfusion = true;
  hero_->m_FierceTurnCount = 2;
  hero_->SetCurrUseSkillInfo(MakeSkill(400100001, 0, 40));
  me_->m_isChangeCurrTurn = true;
  store_->m_isUseAfterYouCount = 1;
  SetArgs({{Ch::PoisonBurst, {}}});
  // Two ends are needed because PoisonBurst acts on every second one; after a single end the
  // missing debuff would prove nothing.
  TurnEnd();
  TurnEnd();
  EXPECT_EQ(hero_->GetCurrHp(), 0);
  // The two counters are expected to differ by one after the same two ends, so they are not
  // interchangeable.
  EXPECT_EQ(hero_->m_battleTurnEndCount, 3);
  EXPECT_EQ(hero_->m_inBattleTotalTurn, 2);
  EXPECT_EQ(hero_->m_poisonBurstCount, 0);
  // An exact comparison: the ring stays although it heals nothing, and no defence drop has joined
  // it.
  EXPECT_EQ(Buffs(hero_), (BuffSet{{BT::AquaRing, 0.0f}}));
  EXPECT_TRUE(lines_.empty());
  EXPECT_FALSE(hero_->m_isUseKingShield);
  EXPECT_FALSE(hero_->m_isConfusion);
  EXPECT_EQ(hero_->m_FierceTurnCount, 0);
  EXPECT_FALSE(hero_->GetCurrUseSkillInfo());
  EXPECT_FALSE(me_->m_isChangeCurrTurn);
  EXPECT_EQ(store_->m_isUseAfterYouCount, 0);
}

TEST_F(TurnsTest, TheOncePerBattleItemNeverRetriesAfterAFailedFirstRoll) {
  auto table = std::make_shared<LocalDataProto::QVLocalSkillList>();
  // Both items point at this row through buff id 77. Its time and maximum time differ, and the
  // foe's duration takes a draw of its own.
  LocalDataProto::QVLocalBuffInfo row;
  row.m_id = 77;
  row.m_buffType = BT::EQ_ADD_ATK_SATK_VAL_LIMIT;
  row.m_buffEffectType = 1;
  row.m_time = 2;
  row.m_maxTime = 3;
  table->m_buffInfoList.push_back(row);
  QVSkillDataMgr::SharedInstance()->UseTables(table, std::make_shared<LocalDataProto::QVCharacterProfile>());
  GiveItem(hero_, QVItem::E_ADD_ATK_SATK_IN_TURN_START, 0.5f, 77, {0.2f});
  GiveItem(enemy_, QVItem::E_ADD_ATK_SATK_IN_TURN_START, 0.5f, 77, {0.2f});
  {
    ScriptedDraws draws({kFail, kPass, 0});  // hero's roll fails; the foe's passes, then its duration
    TurnStart();
    EXPECT_TRUE(draws.AllUsed());
  }
  EXPECT_TRUE(Buffs(hero_).empty());
  ASSERT_EQ(Buffs(enemy_), (BuffSet{{BT::EQ_ADD_ATK_SATK_VAL_LIMIT, 0.2f}}));
  EXPECT_EQ(lines_, std::vector<std::string>{"BATTLE_DLG_EQ_0015_NEW"});
  // Nothing is scripted for the later starts, as neither item is expected to roll again.
  ScriptedDraws none({});
  TurnStart();
  TurnStart();
  EXPECT_TRUE(Buffs(hero_).empty());
  EXPECT_EQ(hero_->m_battleTurnCount, 4);
}

// From stage 5 the first start lifts the speed to 6 and says so; the second changes nothing and
// stays silent.
TEST_F(TurnsTest, TheSpeedBoosterStopsOnceTheStagePassesFive) {
  GiveItem(hero_, QVItem::E_SPEED_BOOSTER);
  hero_->SpeedLevel(5);
  TurnStart();
  EXPECT_EQ(hero_->SpeedLevel(), 6);
  EXPECT_EQ(lines_, std::vector<std::string>{"BATTLE_DLG_EQ_00045"});
  TurnStart();
  EXPECT_EQ(hero_->SpeedLevel(), 6);
  EXPECT_EQ(lines_.size(), 1u);
}

// Holds the hero's HP after one turn end and the exact lines in order.
struct ColdCase {
  const char* name;
  std::int32_t foeAbility;
  std::int64_t heroHp;
  std::vector<std::string> lines;
};
class ColdFieldTest : public TurnsTest, public ::testing::WithParamInterface<ColdCase> {};

TEST_P(ColdFieldTest, FrozenPlaceWinsOverPolarIceSnow) {
  // On 140 HP, FrozenPlace takes 140 x 0.1 = 14 and PolarIceSnow 140 x 0.0625 = 8.75, truncated to
  // 8. With both present the hero loses 14, not 22.
  SetArgs({{Ch::FrozenPlace, {0.1f}}, {Ch::PolarIceSnow, {0.0625f}}});
  hero_->SetCurrCharacteristicId(Ch::PolarIceSnow);
  enemy_->SetCurrCharacteristicId(GetParam().foeAbility);
  TurnEnd();
  EXPECT_EQ(hero_->GetCurrHp(), GetParam().heroHp);
  EXPECT_EQ(lines_, GetParam().lines);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, ColdFieldTest,
    ::testing::Values(ColdCase{"Both", Ch::FrozenPlace, 140 - 14, {"BATTLE_DLG_1031", "BATTLE_DLG_1031"}},
                      ColdCase{"PolarOnly", 0, 140 - 8, {"BATTLE_DLG_1152"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TurnsTest, PoisonBurstLowersADefenceEverySecondTurnEnd) {
  SetArgs({{Ch::PoisonBurst, {}}});
  hero_->SetCurrCharacteristicId(Ch::PoisonBurst);
  // One draw for each second turn end: the pass lowers the physical defence, the fail the special
  // one. The first and third ends use none.
  ScriptedDraws draws({kPass, kFail});
  TurnEnd();
  EXPECT_TRUE(Buffs(hero_).empty());
  TurnEnd();
  EXPECT_EQ(Buffs(hero_), (BuffSet{{BT::DecreasePhysicalDefLv, -1.0f}}));
  TurnEnd();
  TurnEnd();
  EXPECT_EQ(Buffs(hero_), (BuffSet{{BT::DecreasePhysicalDefLv, -1.0f}, {BT::DecreaseSpecialDefLv, -1.0f}}));
  EXPECT_TRUE(draws.AllUsed());
}

TEST_F(TurnsTest, LifeDrainItemTakesFromEveryOpponent) {
  GiveItem(hero_, QVItem::E_SUCK_HP_TURN_BY_TURN, 1.0f, 0, {0.1f});
  // At 100 the hero can take the full 14 (140 x 0.1) without reaching the cap of 140.
  hero_->SetCurrHp(100);
  TurnEnd();
  EXPECT_EQ(enemy_->GetCurrHp(), 140 - 14);
  EXPECT_EQ(hero_->GetCurrHp(), 100 + 14);
  EXPECT_EQ(lines_, std::vector<std::string>{"BATTLE_DLG_EQ_0020_NEW"});
}

TEST_F(TurnsTest, GrassyTerrainHealsGroundedLivingCombatants) {
  QVFieldBufferMgr::Instance()->Init();
  QVFieldBufferMgr::Instance()->CreateFieldBuffer(me_->GetBattleIndex(), BT::GrassyTerrain, 5, 1, hero_);
  // Stops here if the terrain is absent, so a failed setup is not mistaken for a missing heal.
  ASSERT_TRUE(QVFieldBufferMgr::Instance()->GetFieldBuffer(hero_, BT::GrassyTerrain));
  hero_->SetCurrHp(100);
  enemy_->SetCurrHp(0);
  enemy_->m_battleState = QVEntityBattleState::E_DEAD;
  // Drops anything said during setup, since the final check compares the whole list.
  lines_.clear();
  TurnEnd();
  EXPECT_EQ(hero_->GetCurrHp(), 100 + 8);  // 140 x 0.06, truncated
  EXPECT_EQ(enemy_->GetCurrHp(), 0);
  EXPECT_EQ(lines_, std::vector<std::string>{"BATTLE_DLG_BUFFER_30"});
}

}  // namespace
