// The battle data store: battle kinds, flags and counter, rewards and used
// items, shared buffs and its lifetime.

#include <gtest/gtest.h>

#include <set>

#include "client/battle/battle_test_support.h"
#include "client/battle/state/qv_battle_data_mgr.h"
#include "client/core/qv_macro.h"
#include "platform/engine/log.h"

namespace {

using T = QVInstanceType;

// Each test gets a newly made store with the turn counter at 1, so tests do not depend on the
// order they run in.
class BattleDataTest : public BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    QVBattleDataMgr::Release();
    // The counter is static, so releasing the instance does not reset it. The turn test relies on
    // starting from 1.
    QVBattleDataMgr::m_staTurnCount = 1;
    store_ = QVBattleDataMgr::SharedInstance();
  }
  void TearDown() override {
    // Releasing here also removes the store's event listener, so the next test starts without a
    // leftover one.
    QVBattleDataMgr::Release();
    BattleTest::TearDown();
  }
  // Puts the store into a battle of the given kind. Because emplace builds new instance info,
  // fields set after an earlier call, such as the stand position, are lost. Set them after Fight,
  // not before.
  void Fight(T type) {
    store_->m_currInstanceInfo.emplace();
    store_->m_currInstanceInfo->m_type = type;
  }
  // Not owned. Release leaves it dangling, so a test that releases the store must fetch the new
  // instance instead of using this.
  QVBattleDataMgr* store_ = nullptr;
};

// No Fight call here: the instance info is still empty, and the predicates have to answer as they
// would for E_TYPE_NORMAL.
TEST_F(BattleDataTest, BeforeAnyBattleTheKindIsNormalPve) {
  EXPECT_EQ(store_->GetCurrInstanceType(), T::E_TYPE_NORMAL);
  EXPECT_TRUE(store_->IsPveCurrInstance());
  EXPECT_TRUE(store_->IsMegaPveCurrInstance());
  EXPECT_TRUE(store_->IsVastifyPveCurrInstance());
  EXPECT_FALSE(store_->IsRealPvp());
  EXPECT_FALSE(store_->IsMultyPvp());
  EXPECT_EQ(store_->GetCurrNpcInfo(), nullptr);
  EXPECT_TRUE(store_->m_isNeedToCheckLastFieldBattle);
}

TEST_F(BattleDataTest, KindPredicates) {
  struct Case {
    T type;
    bool pve, mega, vastify, realPvp, multy;
  };
  for (const Case& c : {
           Case{T::E_TYPE_NORMAL, true, true, true, false, false},
           Case{T::E_STAR_PALACE, true, true, true, false, false},
           Case{T::E_PVP, false, true, true, false, false},
           Case{T::E_CHAMPION, false, true, true, false, false},
           Case{T::E_UNION_PVE, false, true, false, false, false},
           Case{T::E_REAL_PVP, false, false, false, true, false},
           Case{T::E_PVP_ROYAL, false, false, false, true, true},
           Case{T::E_PVE_DOUBLE, false, false, false, true, true},
           Case{T::E_FairBattle, false, false, false, true, false},
           Case{T::E_MINE_FIGHT, false, false, false, false, false},
       }) {
    Fight(c.type);
    // Streamed into each check so that a failure tells which kind of the table broke.
    const int n = static_cast<int>(c.type);
    EXPECT_EQ(store_->IsPveCurrInstance(), c.pve) << n;
    EXPECT_EQ(store_->IsMegaPveCurrInstance(), c.mega) << n;
    EXPECT_EQ(store_->IsVastifyPveCurrInstance(), c.vastify) << n;
    EXPECT_EQ(store_->IsRealPvp(), c.realPvp) << n;
    EXPECT_EQ(store_->IsMultyPvp(), c.multy) << n;
  }
  Fight(T::E_TYPE_GUILD);
  EXPECT_TRUE(store_->IsGuildBattlePve());
  Fight(T::E_PVP_MULTY);
  EXPECT_TRUE(store_->IsTeamPvp() && !store_->IsRoyalPvp() && !store_->IsTeamPve());
}

// Every predicate of the battle kind over every kind there is: true exactly
// for the kinds it lists.
TEST_F(BattleDataTest, EachKindPredicateHoldsForExactlyItsListedKinds) {
  using Set = std::set<int>;
  // These are the numeric values of the kinds, so renumbering the enum means updating the sets.
  // The plain PVE kinds all appear in this wider set too.
  const Set mega = {0, 1, 2, 3, 4, 5, 8, 11, 18, 19, 20, 21, 23, 25};
  Set vastify = mega;
  // Value 25 is the one kind that counts as mega but not vastify, which the table above shows as
  // E_UNION_PVE.
  vastify.erase(25);
  struct Row {
    const char* name;
    // A pointer to a const member function lets one loop run every predicate. A new predicate
    // needs only a new row.
    bool (QVBattleDataMgr::*test)() const;
    Set listed;
  };
  const Row rows[] = {
      {"IsPveCurrInstance", &QVBattleDataMgr::IsPveCurrInstance, {0, 1, 2, 4, 5, 8}},
      {"IsMegaPveCurrInstance", &QVBattleDataMgr::IsMegaPveCurrInstance, mega},
      {"IsVastifyPveCurrInstance", &QVBattleDataMgr::IsVastifyPveCurrInstance, vastify},
      {"IsRealPvp", &QVBattleDataMgr::IsRealPvp, {10, 12, 16, 17, 22}},
      {"IsMultyPvp", &QVBattleDataMgr::IsMultyPvp, {12, 16, 17}},
      {"IsGuildBattlePve", &QVBattleDataMgr::IsGuildBattlePve, {5}},
      {"IsRoyalPvp", &QVBattleDataMgr::IsRoyalPvp, {12}},
      {"IsTeamPvp", &QVBattleDataMgr::IsTeamPvp, {16}},
      {"IsTeamPve", &QVBattleDataMgr::IsTeamPve, {17}},
  };
  // The loop runs up to E_MAX, so a kind added before it is checked without touching the test, and
  // must be false for each row that does not list it. Kind 12, for example, must satisfy
  // IsRealPvp, IsMultyPvp and IsRoyalPvp and fail the other six.
  for (int kind = 0; kind < static_cast<int>(T::E_MAX); ++kind) {
    Fight(static_cast<T>(kind));
    for (const Row& r : rows) EXPECT_EQ((store_->*r.test)(), r.listed.count(kind) == 1) << r.name << " of kind " << kind;
  }
}

// Index 3 and position 2 differ on purpose, so the result shows which one was read: 3 before a
// battle, 2 once the kind is E_PVE_DOUBLE. The last check reads a third source, the stand position
// in the instance info.
TEST_F(BattleDataTest, SelfIndexInCoOperativePveIsTheStandPosition) {
  store_->F_SetSelfBattleindex(3);
  store_->F_SetSelfPos(2);
  EXPECT_EQ(store_->F_GetSelfBattleIndex(), 3);
  Fight(T::E_PVE_DOUBLE);
  EXPECT_EQ(store_->F_GetSelfBattleIndex(), 2);
  store_->m_currInstanceInfo->m_playerStandPos = 4;
  EXPECT_EQ(store_->GetRealPvpSelfPlayerIndex(), 4);
}

// Listeners receive the counter's value before it is raised. Three starts from 1 therefore
// announce 1, 2 and 3 and leave the counter at 4.
TEST_F(BattleDataTest, TurnStartAnnouncesThenCounts) {
  std::vector<std::int32_t> announced;
  events::Messenger::AddListener<std::int32_t>(QVMacro::CST_BATTLE_TURN_START, this,
                                               [&](std::int32_t turn) { announced.push_back(turn); });
  for (int i = 0; i < 3; ++i) store_->TurnStartProc();
  EXPECT_EQ(announced, (std::vector<std::int32_t>{1, 2, 3}));
  EXPECT_EQ(QVBattleDataMgr::m_staTurnCount, 4);
}

TEST_F(BattleDataTest, RewardsAndUsedItems) {
  EXPECT_EQ(store_->GetRewardGold(), 0);
  std::vector<protocol::ItemMsg> rewards(3);
  rewards[0].itemId = QVBattleDataMgr::E_GOLD;
  rewards[0].itemCount = 50;
  rewards[1].itemId = QVBattleDataMgr::E_GOLD;
  rewards[1].itemCount = 70;
  rewards[2].itemId = QVBattleDataMgr::E_PLAYER_EXP;
  rewards[2].itemCount = 9;
  store_->SetRewardList(rewards);
  // Two gold entries are present, and the getter gives the first, 50, not the sum of 120.
  EXPECT_EQ(store_->GetRewardGold(), 50);
  EXPECT_EQ(store_->GetPlayerRewardExp(), 9);

  store_->UpdateUsingItem(101, 1);
  store_->UpdateUsingItem(202, 1);
  // A repeated item id adds to its existing entry, so 101 becomes 1 + 2 = 3, keeps its first
  // place, and the list stays at two entries.
  store_->UpdateUsingItem(101, 2);
  ASSERT_EQ(store_->GetUsedItemList().size(), 2u);
  EXPECT_EQ(store_->GetUsedItemList()[0].itemId, 101);
  EXPECT_EQ(store_->GetUsedItemList()[0].num, 3);

  engine::LogCapture log;
  // Asking for a wave that has no reward data yields 0 and logs exactly one error.
  EXPECT_EQ(store_->GetWaveRewardGold(0), 0);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);

  // Fill a buff list and set the delay flag first, so that the checks after ReleaseAllEntities
  // prove they were reset.
  store_->m_heroSharedBuffList.emplace_back().m_id = 1;
  store_->m_delayStartNextRound = true;
  store_->ReleaseAllEntities();
  EXPECT_TRUE(store_->GetUsedItemList().empty());
  EXPECT_TRUE(store_->GetHeroSharedBuffList().empty());
  EXPECT_FALSE(store_->GetDelayStartNextRound());
  EXPECT_EQ(store_->GetRewardGold(), 50);  // kept for the result panels
}

// Comparing addresses proves that the getter hands out the store's own lists and not copies.
// E_START shares the hero list.
TEST_F(BattleDataTest, SharedBuffListOfACamp) {
  store_->m_enemySharedBuffList.emplace_back().m_id = 2;
  EXPECT_EQ(&store_->GetSharedBuffList(CampType::E_START), &store_->m_heroSharedBuffList);
  EXPECT_EQ(&store_->GetSharedBuffList(CampType::E_PLAYER), &store_->m_heroSharedBuffList);
  EXPECT_EQ(&store_->GetSharedBuffList(CampType::E_ENEMY), &store_->m_enemySharedBuffList);
}

TEST_F(BattleDataTest, ReleaseMakesAFreshStoreThatAloneListens) {
  const std::size_t listening = events::Messenger::ListenerCount(QVMacro::E_CHARACTER_ABILITY_LEVEL_CHANGE);
  EXPECT_EQ(listening, 1u);
  store_->m_isHunting = true;
  store_->m_currInstanceInfo.emplace().m_playerCardList.resize(2);
  QVBattleDataMgr::SetIsAutoPlay(true);
  QVBattleDataMgr::Release();
  // SharedInstanceIfMade does not create a store, so it must be asked before SharedInstance makes
  // the next one.
  EXPECT_EQ(QVBattleDataMgr::SharedInstanceIfMade(), nullptr);
  EXPECT_EQ(events::Messenger::ListenerCount(QVMacro::E_CHARACTER_ABILITY_LEVEL_CHANGE), 0u);
  QVBattleDataMgr* fresh = QVBattleDataMgr::SharedInstance();
  EXPECT_EQ(QVBattleDataMgr::SharedInstanceIfMade(), fresh);
  EXPECT_FALSE(fresh->m_isHunting);
  EXPECT_FALSE(fresh->m_currInstanceInfo);
  EXPECT_TRUE(QVBattleDataMgr::GetIsAutoPlay());  // class-level flags outlive the instance
  // One listener, not two: the released store took its own away.
  EXPECT_EQ(events::Messenger::ListenerCount(QVMacro::E_CHARACTER_ABILITY_LEVEL_CHANGE), 1u);
  // Being class-level, the flag would otherwise stay on for later tests.
  QVBattleDataMgr::SetIsAutoPlay(false);
  // A stage change broadcast reaches the store with its argument types.
  engine::LogCapture log;
  // The template arguments are spelled out because a bare nullptr would not deduce to
  // QVCharacterEntity*. The handler must also accept a null entity without logging an error.
  events::Messenger::Broadcast<AbilityLevelType, std::int32_t, QVCharacterEntity*>(
      QVMacro::E_CHARACTER_ABILITY_LEVEL_CHANGE, AbilityLevelType::E_Ability_Atk, 1, nullptr);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
}

}  // namespace
