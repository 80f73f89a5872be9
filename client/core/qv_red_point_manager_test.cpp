/*
 * Checks how a lit flag travels up the parent links, and what unregistering, loops, registering
 * again and releasing do to it. The tests share one singleton tree, which the fixture releases
 * after each of them so that no node carries over.
 */
#include "client/core/qv_red_point_manager.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using RedDots = QVRedPointManager<std::string>;

class RedPointTest : public ::testing::Test {
 protected:
  // Once a test calls Release itself, it has to ask GetInstance again instead of using this
  // pointer, as the last test does.
  void SetUp() override { dots = RedDots::GetInstance(true).get(); }
  void TearDown() override { RedDots::GetInstance()->Release(); }

  bool Lit(const std::string& id) const { return dots->IsEnabled(id); }

  RedDots* dots = nullptr;
};

TEST_F(RedPointTest, LeafLightsItsAncestorsAndClearsThem) {
  dots->Register("P", std::nullopt, false);
  dots->Register("Q", "P", false);
  dots->Register("R", "Q", true);
  // P's only child Q is off, so the first scan finds nothing; the second goes down into Q and
  // finds R lit.
  EXPECT_TRUE(Lit("P"));
  EXPECT_TRUE(Lit("Q"));
  EXPECT_TRUE(Lit("R"));
  EXPECT_FALSE(Lit("S"));

  EXPECT_TRUE(dots->SetEnable("R", false));
  EXPECT_FALSE(Lit("P"));
  EXPECT_FALSE(Lit("Q"));
  EXPECT_FALSE(Lit("R"));

  // A lit node in the middle lights only itself and what is above it.
  dots->SetEnable("Q", true);
  EXPECT_TRUE(Lit("P"));
  EXPECT_FALSE(Lit("R"));
}

TEST_F(RedPointTest, UnregisteringCutsTheChainButTheIdStaysLitFromBelow) {
  dots->Register("P", "", false);  // an empty text is no parent
  dots->Register("Q", "P", false);
  dots->Register("R", "Q", true);
  EXPECT_TRUE(dots->Unregister("Q"));
  EXPECT_FALSE(dots->Unregister("Q"));
  EXPECT_EQ(dots->Get("Q"), nullptr);
  // R still names Q, but no node links Q to P any more, so the walk from P finds no child.
  EXPECT_FALSE(Lit("P"));
  EXPECT_TRUE(Lit("Q"));  // no node of its own, lit through R
  ASSERT_NE(dots->Get("R"), nullptr);
  EXPECT_EQ(dots->Get("R")->parent, "Q");
  EXPECT_FALSE(dots->Get("P")->parent.has_value());
}

TEST_F(RedPointTest, LoopsInParentLinksEnd) {
  dots->Register("self", "self", false);
  // The node is its own child: its flag is off, and the walk skips the queried node instead of
  // entering it again.
  EXPECT_FALSE(Lit("self"));
  dots->SetEnable("self", true);
  EXPECT_TRUE(Lit("self"));

  dots->Register("A", "B", false);
  dots->Register("B", "A", false);
  // From A the walk enters B, whose only child is A, the queried node, and stops there.
  EXPECT_FALSE(Lit("A"));
  EXPECT_FALSE(Lit("B"));
  dots->SetEnable("B", true);
  EXPECT_TRUE(Lit("A"));
  EXPECT_TRUE(Lit("B"));

  // A longer ring, lit from a branch hanging off it.
  dots->Register("r1", "r3", false);
  dots->Register("r2", "r1", false);
  dots->Register("r3", "r2", false);
  dots->Register("leaf", "r2", false);
  for (const char* id : {"r1", "r2", "r3"}) EXPECT_FALSE(Lit(id)) << id;
  dots->SetEnable("leaf", true);
  // From r3 the walk goes r1, r2, leaf; from r1 it goes r2, leaf; r2 has leaf as a direct child.
  for (const char* id : {"r1", "r2", "r3"}) EXPECT_TRUE(Lit(id)) << id;
}

TEST_F(RedPointTest, RegisterAgainReplacesParentAndFlag) {
  dots->Register("P1", std::nullopt, false);
  dots->Register("P2", std::nullopt, false);
  dots->Register("C", "P1", true);
  EXPECT_TRUE(Lit("P1"));
  RedDots::QVRedValue* node = dots->Get("C");
  EXPECT_TRUE(dots->Register("C", "P2", true));
  EXPECT_EQ(dots->Get("C"), node);  // the same node
  // Links are read from the child's side, so replacing C's parent is enough to darken P1.
  EXPECT_FALSE(Lit("P1"));
  EXPECT_TRUE(Lit("P2"));
  dots->Register("C", "P2", false);
  EXPECT_FALSE(Lit("P2"));
  EXPECT_FALSE(dots->SetEnable("nobody", true));
  EXPECT_FALSE(dots->Unregister("nobody"));
}

TEST_F(RedPointTest, ReleaseStartsAFreshTree) {
  dots->Register("X", std::nullopt, true);
  // TearDown releases once more, which then drops the tree made by the calls below.
  RedDots::GetInstance()->Release();
  EXPECT_FALSE(RedDots::GetInstance()->IsEnabled("X"));
  EXPECT_EQ(RedDots::GetInstance()->Get("X"), nullptr);
}

}  // namespace
