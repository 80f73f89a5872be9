#include "client/battle/rules/qv_turn_reactions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class TurnReactionsTest : public ::testing::Test {
 protected:
  void SetUp() override { QVTurnReactions::ResetForTests(); }
  void TearDown() override { QVTurnReactions::ResetForTests(); }
  void Enrol(const void* who, const std::string& name) {
    QVTurnReactions::Enrol(who, [this, name](int32_t) { m_log.push_back("start " + name); },
                           [this, name](int32_t) { m_log.push_back("end " + name); });
  }
  std::vector<std::string> m_log;
  int a = 0, b = 0, c = 0;
};

TEST_F(TurnReactionsTest, RunsInEnrolmentOrderAndReEnrolsAtTheBack) {
  Enrol(&a, "a");
  Enrol(&b, "b");
  Enrol(&c, "c");
  Enrol(&a, "a");  // already enrolled: keeps its place
  QVTurnReactions::Withdraw(&b);
  Enrol(&b, "b");  // back from the bench: last
  QVTurnReactions::RunTurnEnd(1);
  EXPECT_EQ(m_log, (std::vector<std::string>{"end a", "end c", "end b"}));
}

// Withdrawn outside a run and inside one, then enrolled again with other
// reactions: each comes back last with its new reactions, never its old ones.
TEST_F(TurnReactionsTest, AComebackRunsItsNewReactions) {
  Enrol(&a, "a");
  Enrol(&b, "b");
  QVTurnReactions::Withdraw(&a);
  Enrol(&c, "c");
  Enrol(&a, "a again");
  QVTurnReactions::RunTurnEnd(1);
  EXPECT_EQ(m_log, (std::vector<std::string>{"end b", "end c", "end a again"}));

  QVTurnReactions::ResetForTests();
  m_log.clear();
  QVTurnReactions::Enrol(&a, nullptr, [this](int32_t turn) {
    m_log.push_back("a");
    if (turn == 1) QVTurnReactions::Withdraw(&b);
  });
  Enrol(&b, "b");
  QVTurnReactions::RunTurnEnd(1);
  Enrol(&c, "c");
  Enrol(&b, "b again");
  QVTurnReactions::RunTurnEnd(2);
  EXPECT_EQ(m_log, (std::vector<std::string>{"a", "a", "end c", "end b again"}));
}

TEST_F(TurnReactionsTest, EnrolledDuringARunWaitsWithdrawnIsSkipped) {
  QVTurnReactions::Enrol(&a, nullptr, [this](int32_t) {
    m_log.push_back("a");
    Enrol(&c, "c");
    QVTurnReactions::Withdraw(&b);
  });
  Enrol(&b, "b");
  bool freed = false;
  QVTurnReactions::AfterRun([&] { freed = true; });
  QVTurnReactions::RunTurnEnd(1);
  EXPECT_EQ(m_log, (std::vector<std::string>{"a"}));
  EXPECT_TRUE(freed);
  m_log.clear();
  QVTurnReactions::RunTurnStart(2);
  EXPECT_EQ(m_log, (std::vector<std::string>{"start c"}));
}

// A reaction that changes the list (withdrawing one that ran, itself, or
// one still to come, sending one that ran to the back, enrolling many) leaves
// every other participant running once, in order, and the list as it asked.
TEST_F(TurnReactionsTest, ListChangedByAReactionStillRunsEachOnceInOrder) {
  struct Case {
    const char* name;
    std::vector<int> withdrawnByB;  // 0 a, 1 b, 2 c, 3 d
    bool reEnrolA;
    int newcomers;
    std::vector<std::string> ran;
    std::vector<int> after;  // the order once the run is over, newcomers left out
  };
  const Case cases[] = {
      {"one that ran", {0}, false, 0, {"end a", "b", "end c", "end d"}, {1, 2, 3}},
      {"itself", {1}, false, 0, {"end a", "b", "end c", "end d"}, {0, 2, 3}},
      {"one to come", {2}, false, 0, {"end a", "b", "end d"}, {0, 1, 3}},
      {"two that ran and to come", {0, 2}, false, 0, {"end a", "b", "end d"}, {1, 3}},
      {"one that ran, back again", {0}, true, 0, {"end a", "b", "end c", "end d"}, {1, 2, 3, 0}},
      {"itself, then many newcomers", {1}, false, 40, {"end a", "b", "end c", "end d"}, {0, 2, 3}},
  };
  int d = 0;
  const void* who[] = {&a, &b, &c, &d};
  std::vector<int> newcomers(40);
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    QVTurnReactions::ResetForTests();
    m_log.clear();
    Enrol(&a, "a");
    QVTurnReactions::Enrol(&b, nullptr, [&, this](int32_t) {
      m_log.push_back("b");
      for (int i : test.withdrawnByB) QVTurnReactions::Withdraw(who[i]);
      if (test.reEnrolA) Enrol(&a, "a");
      for (int i = 0; i < test.newcomers; ++i) Enrol(&newcomers[static_cast<size_t>(i)], "new");
      m_log.push_back("b");  // the reaction still runs whole
    });
    Enrol(&c, "c");
    Enrol(&d, "d");
    QVTurnReactions::RunTurnEnd(1);
    std::vector<std::string> ran = test.ran;
    ran.insert(ran.begin() + 2, "b");
    EXPECT_EQ(m_log, ran);
    std::vector<const void*> after;
    for (int i : test.after) after.push_back(who[i]);
    std::vector<const void*> order = QVTurnReactions::Order();
    order.resize(order.size() - static_cast<size_t>(test.newcomers));
    EXPECT_EQ(order, after);
  }
}

}  // namespace
