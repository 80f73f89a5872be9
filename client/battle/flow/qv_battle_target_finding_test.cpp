// Target finding by attack priority: every priority of the table over one
// side of four (two in front at places 1 and 2, two behind at 3 and 4), the
// fall-backs when a row is empty, taunting, and the lowest-HP pick.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "client/battle/battle_test_support.h"
#include "client/battle/state/qv_battle_data_mgr.h"
#include "client/battle/state/qv_game_utils.h"
#include "platform/engine/log.h"

namespace {

using P = QVBattlePriority;
using List = QVBattleDataMgr::EntityList;

class TargetFindingTest : public BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    QVGameUtils::CreateGameRandom(4242);
    for (int pos = 1; pos <= 4; ++pos) {
      TestCombatant* c = MakeCombatant(std::string(1, static_cast<char>('A' + pos - 1)), 0);
      c->m_standPos = pos;
      all_.push_back(c);
    }
  }
  QVCharacterEntity* At(int pos) const { return all_[static_cast<size_t>(pos - 1)]; }
  List Of(const std::vector<int>& places) const {
    List out;
    for (int p : places) out.push_back(At(p));
    return out;
  }
  // One search: the side's places, the user's place, the priority, whether
  // the user's own place is set aside; always for an enemy.
  struct Ask {
    const char* what = "";
    std::vector<int> side;
    int myPos = 0;
    int priority = 0;
    bool withoutSelf = false;
  };
  std::optional<List> Find(const Ask& a) const {
    return QVBattleDataMgr::FindCharacterListByPriority(Of(a.side), a.myPos, a.priority, a.withoutSelf, true);
  }
  // The places of a result; "none" when there is no result.
  static std::string Places(const std::optional<List>& found) {
    if (!found) return "none";
    std::string out;
    for (const QVCharacterEntity* c : *found) out += std::to_string(c->m_standPos);
    return out.empty() ? "empty" : out;
  }
  List all_;
};

// The priorities with one answer: the places the result holds, in order.
TEST_F(TargetFindingTest, EachFixedPriorityFindsItsCreatures) {
  struct Case {
    Ask ask;
    const char* found;
  };
  const Case cases[] = {
      {{"start", {1, 2, 3, 4}, 2, P::E_START, false}, "none"},
      {{"front, from place 2", {1, 2, 3, 4}, 2, P::E_FRONT, false}, "2"},
      {{"front, from place 4: place 1", {1, 2, 3, 4}, 4, P::E_FRONT, false}, "1"},
      {{"front, from place 4, nobody at 1: the first", {3, 2, 4}, 4, P::E_FRONT, false}, "3"},
      {{"front without self: the first not at my place", {1, 2, 3, 4}, 1, P::E_FRONT, true}, "2"},
      {{"front without self, only my place", {1}, 1, P::E_FRONT, true}, "none"},
      {{"all front", {1, 2, 3, 4}, 1, P::E_FRONT_ALL, false}, "12"},
      {{"all front, nobody in front: the back", {3, 4}, 1, P::E_FRONT_ALL, false}, "34"},
      {{"back reverse", {1, 2, 3, 4}, 1, P::E_BACK_REVERSE, false}, "none"},
      {{"all back", {1, 2, 3, 4}, 1, P::E_BACK_ALL, false}, "34"},
      {{"all back, nobody behind: the front", {1, 2}, 1, P::E_BACK_ALL, false}, "12"},
      {{"all but my place", {1, 2, 3, 4}, 2, P::E_ALL_WITHOUT_SELF, false}, "134"},
      {{"all", {1, 2, 3, 4}, 2, P::E_ALLS, false}, "1234"},
      {{"self", {1, 2, 3, 4}, 2, P::E_SELF, false}, "none"},
      {{"most life", {1, 2, 3, 4}, 2, P::E_MOST_LIFE, false}, "none"},
      {{"max", {1, 2, 3, 4}, 2, P::E_MAX, false}, "none"},
      {{"an unknown priority", {1, 2, 3, 4}, 2, 99, false}, "none"},
      {{"an empty side", {}, 2, P::E_ALLS, false}, "none"},
  };
  for (const Case& c : cases) EXPECT_EQ(Places(Find(c.ask)), c.found) << c.ask.what;
}

// The random priorities: over many draws, each result has its size, distinct
// members from its pool, and every member of the pool comes up.
TEST_F(TargetFindingTest, EachRandomPriorityDrawsFromItsPool) {
  struct Case {
    Ask ask;
    size_t size;
    // The places a draw may take, as Places reads them: a string, where a
    // set in the table's rows had g++ 12 warn of uninitialised members.
    const char* pool;
  };
  const Case cases[] = {
      {{"random front", {1, 2, 3, 4}, 1, P::E_FRONT_RAND, false}, 1, "12"},
      {{"random front, nobody in front", {3, 4}, 1, P::E_FRONT_RAND, false}, 1, "34"},
      {{"random back", {1, 2, 3, 4}, 1, P::E_BACK_RAND, false}, 1, "34"},
      {{"random back, nobody behind", {1, 2}, 1, P::E_BACK_RAND, false}, 1, "12"},
      {{"random", {1, 2, 3, 4}, 1, P::E_ALL_RAND, false}, 1, "1234"},
      {{"random without self", {1, 2, 3, 4}, 1, P::E_ALL_RAND, true}, 1, "234"},
      {{"two at random", {1, 2, 3, 4}, 1, P::E_ALL_RAND_TWO, true}, 2, "1234"},  // without self not applied
      {{"three at random", {1, 2, 3, 4}, 1, P::E_ALL_RAND_THREE, false}, 3, "1234"},
      {{"three at random of two: both once", {2, 3}, 1, P::E_ALL_RAND_THREE, false}, 2, "23"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ask.what);
    std::set<int> seen;
    for (int draw = 0; draw < 40; ++draw) {
      const auto found = Find(c.ask);
      ASSERT_TRUE(found.has_value());
      ASSERT_EQ(found->size(), c.size);
      std::set<int> members;
      for (const QVCharacterEntity* e : *found) {
        EXPECT_TRUE(std::string(c.pool).find(std::to_string(e->m_standPos)) != std::string::npos)
            << "place " << e->m_standPos << " drawn, outside " << c.pool;
        members.insert(e->m_standPos);
      }
      EXPECT_EQ(members.size(), found->size()) << "a creature drawn twice";
      seen.insert(members.begin(), members.end());
    }
    std::string places;
    for (int p : seen) places += std::to_string(p);
    EXPECT_EQ(places, c.pool);
  }
  // Nobody left once my own place is set aside.
  EXPECT_EQ(Places(QVBattleDataMgr::FindCharacterListByPriority(Of({1}), 1, P::E_ALL_RAND, true, true)), "empty");
}

// A taunting enemy draws the front, back-reverse, random-back and random
// attacks; the other priorities and searches among partners pass it by.
TEST_F(TargetFindingTest, ATauntingEnemyDrawsOnlyItsFourPriorities) {
  At(3)->m_isInTaunt = true;
  const List side = Of({1, 2, 3, 4});
  for (int priority : {P::E_FRONT, P::E_BACK_REVERSE, P::E_BACK_RAND, P::E_ALL_RAND})
    EXPECT_EQ(Places(QVBattleDataMgr::FindCharacterListByPriority(side, 2, priority, false, true)), "3") << priority;
  EXPECT_EQ(Places(QVBattleDataMgr::FindCharacterListByPriority(side, 2, P::E_FRONT_ALL, false, true)), "12");
  EXPECT_EQ(Places(QVBattleDataMgr::FindCharacterListByPriority(side, 2, P::E_BACK_ALL, false, true)), "34");
  EXPECT_EQ(Places(QVBattleDataMgr::FindCharacterListByPriority(side, 2, P::E_ALL_WITHOUT_SELF, false, true)), "134");
  for (int draw = 0; draw < 20; ++draw) {
    const auto front = QVBattleDataMgr::FindCharacterListByPriority(side, 2, P::E_FRONT_RAND, false, true);
    ASSERT_TRUE(front && front->size() == 1u);
    EXPECT_LE(front->front()->m_standPos, 2);
    const auto two = QVBattleDataMgr::FindCharacterListByPriority(side, 2, P::E_ALL_RAND_TWO, false, true);
    ASSERT_TRUE(two.has_value());
    EXPECT_EQ(two->size(), 2u);
  }
  // Partners: no taunt, the front rule.
  EXPECT_EQ(Places(QVBattleDataMgr::FindCharacterListByPriority(side, 2, P::E_FRONT, false, false)), "2");
  EXPECT_EQ(Places(QVBattleDataMgr::FindCharacterListByPriority(side, 2, P::E_BACK_REVERSE, false, false)), "none");
}

// The lowest share of HP; on a tie the later one, and at full HP the last.
TEST_F(TargetFindingTest, LeastLifeTakesTheLowestShareAndTheLaterOnATie) {
  struct Case {
    const char* what;
    std::vector<std::int64_t> hp;  // of 100, places 1 to 4
    const char* found;
  };
  const Case cases[] = {
      {"the lowest share", {90, 30, 60, 100}, "2"},
      {"two at 40 %: the later", {40, 80, 40, 100}, "3"},
      {"all at full HP: the last", {100, 100, 100, 100}, "4"},
  };
  for (const Case& c : cases) {
    for (int p = 1; p <= 4; ++p) At(p)->SetCurrHp(c.hp[static_cast<size_t>(p - 1)]);
    EXPECT_EQ(Places(Find({c.what, {1, 2, 3, 4}, 1, P::E_LESS_LIFE, false})), c.found) << c.what;
  }
}

}  // namespace
