// The guild features' arithmetic: list orders, bars, worth, connectors and
// the research factor's shown value.
#include <gtest/gtest.h>

#include <string>

#include "client/guild/qv_guild_feature_rules.h"
#include "platform/uikit/localization.h"

namespace {

struct Guardian {
  int32_t level;
  std::string owner;
};

TEST(GuildFeatureRulesTest, GuardiansListHighestFirstAndEqualLevelsSwap) {
  std::vector<Guardian> list = {{30, "A"}, {45, "x"}, {30, "B"}, {50, "y"}};
  qvguild::ExchangeSort(list, [](const Guardian& a, const Guardian& b) { return a.level > b.level; });
  std::vector<std::string> order;
  for (const Guardian& g : list) order.push_back(std::to_string(g.level) + g.owner);
  // The round for i = 0 leaves 50y, 30A, 30B, 45x. Swapping 45x into second place then sends 30A
  // behind 30B, so the two equal levels end up reversed.
  EXPECT_EQ(order, (std::vector<std::string>{"50y", "45x", "30B", "30A"}));
}

TEST(GuildFeatureRulesTest, StudyBarsCutToWholePercents) {
  struct Case {
    int32_t exp, needed;
    float bar;
  };
  // 15000 / 400 is 37.5 and is cut to 37; 39900 / 400 is 99.75 and stays short of full.
  for (const Case& c : {Case{150, 400, 0.37f}, Case{399, 400, 0.99f}, Case{0, 400, 0.0f}, Case{5, 0, 1.0f}})
    EXPECT_FLOAT_EQ(qvguild::StudyBar(c.exp, c.needed), c.bar) << c.exp << "/" << c.needed;
}

TEST(GuildFeatureRulesTest, StudyUpFactorAppliesToTheChosenElementOnly) {
  uikit::Localization::Reset();
  uikit::Localization::Set("t", {{"ACTIVITY_TITLE_496", "3"}, {"ACTIVITY_TITLE_497", "2"}});
  uikit::Localization::set_language("t");
  const float factor = qvguild::StudyUpFactor();
  EXPECT_FLOAT_EQ(factor, 1.5f);
  // 25 * 1.5 is 37.5, cut to 37.
  EXPECT_EQ(qvguild::StudyUpExp(25, true, factor), 37);
  EXPECT_EQ(qvguild::StudyUpExp(25, false, factor), 25);
  // A denominator that is no number: no bonus, never a division by zero.
  uikit::Localization::Set("t", {{"ACTIVITY_TITLE_496", "3"}, {"ACTIVITY_TITLE_497", "none"}});
  EXPECT_FLOAT_EQ(qvguild::StudyUpFactor(), 1.0f);
  uikit::Localization::Reset();
}

TEST(GuildFeatureRulesTest, ScienceConnectorsFollowTheFirstRow) {
  const auto seven = qvguild::ScienceConnectors(7, 1);
  ASSERT_EQ(seven.size(), 3u);
  // Each connector lies 135 below the one before it.
  const float ys[] = {73, -62, -197};
  for (size_t k = 0; k < 3; ++k) {
    EXPECT_FLOAT_EQ(seven[k].y, ys[k]);
    EXPECT_EQ(seven[k].first, k == 0);
  }
  // Eight nodes give as many connectors as seven, since (8 + 1) / 2 is cut to 4. With two nodes in
  // the first row none of them is marked first.
  const auto eight = qvguild::ScienceConnectors(8, 2);
  ASSERT_EQ(eight.size(), 3u);
  for (const auto& c : eight) EXPECT_FALSE(c.first);
  EXPECT_TRUE(qvguild::ScienceConnectors(7, 3).empty());
}

TEST(GuildFeatureRulesTest, ResearchFactorShowsRoundedBelowTheTopAndCutAtIt) {
  struct Case {
    float factor;
    bool next;
    int32_t shown;
  };
  // In single precision 1.05 * 100 falls just under 105: adding a half first gives 5, cutting at
  // once gives 104 - 100 = 4.
  for (const Case& c : {Case{1.05f, true, 5}, Case{1.05f, false, 4}, Case{1.02f, true, 2}, Case{1.0f, false, 0}})
    EXPECT_EQ(qvguild::ZumiResearchValue(c.factor, c.next), c.shown) << c.factor << " " << c.next;
}

}  // namespace
