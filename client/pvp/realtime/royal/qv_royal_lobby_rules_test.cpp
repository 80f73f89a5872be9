// The royal lobby's rules: the order of the start checks, the clock, the
// seat colours and the team string.

#include "client/pvp/realtime/royal/qv_royal_lobby_rules.h"

#include <gtest/gtest.h>

#include "platform/uikit/localization.h"

namespace {

using namespace QVRoyalLobbyRules;

// Checks the lobby rules as plain functions, with no server or window. The refusal test swaps in
// its own language table and compares the text shown rather than the key, so a wrong order of
// checks appears as the wrong message. The colour and team tests pair seats and strings with
// literal results, including out-of-range seats and malformed places.
TEST(RoyalLobbyRules, ChallengesAreCheckedBeforeTheTeam) {
  const std::string before = uikit::Localization::language();
  uikit::Localization::Set("rules", {{"NO_CHALLENGE", "No challenges left"},
                                     {"PLEASE_CHOOSE_DEQUEUE_CHARACTER", "Choose your team first"},
                                     {"ROYAL_NEED_THREE", "Three creatures are needed"}});
  uikit::Localization::set_language("rules");
  struct Case {
    int challenges, filled;
    const char* shown;
  };
  for (const Case& c : {Case{0, 2, "No challenges left"}, Case{0, 0, "No challenges left"},
                        Case{3, 0, "Choose your team first"}, Case{3, 2, "Three creatures are needed"}}) {
    const auto refusal = StartMatchRefusal(c.challenges, c.filled);
    ASSERT_TRUE(refusal) << c.challenges << "/" << c.filled;
    EXPECT_EQ(uikit::Localization::Get(*refusal), c.shown) << c.challenges << "/" << c.filled;
  }
  EXPECT_EQ(StartMatchRefusal(3, 3), std::nullopt);
  if (!before.empty()) uikit::Localization::set_language(before);
}

TEST(RoyalLobbyRules, MatchingClock) {
  EXPECT_EQ(MatchingClock(1), "00:01");
  EXPECT_EQ(MatchingClock(75), "01:15");
  // 3600 seconds are 60 whole minutes, and 60 wraps to 0.
  EXPECT_EQ(MatchingClock(3600), "00:00");  // minutes of the span only
  EXPECT_EQ(MatchingClock(-4), "00:00");
}

TEST(RoyalLobbyRules, SeatColours) {
  // Both arrays are read by the same index, so seat 2 goes with Blue, seat 1 with Red, seat 4 with
  // Yellow and seat 3 with Green. Reordering one means reordering the other.
  const std::pair<std::int32_t, const char*> seats[] = {{2, "match2"}, {1, "match4"}, {4, "match5"}, {3, "match3"}};
  const char* illustrations[] = {"Blue", "Red", "Yellow", "Green"};
  for (size_t i = 0; i < 4; ++i) {
    const auto set = BoardColourSet(seats[i].first);
    ASSERT_TRUE(set);
    EXPECT_EQ(set->bg, seats[i].second);
    // Index 5 is the digit after the five letters of "match", so seat 1 with "match4" must give
    // "match_down_4" and "match_top_4".
    EXPECT_EQ(set->down, std::string("match_down_") + seats[i].second[5]);
    EXPECT_EQ(set->top, std::string("match_top_") + seats[i].second[5]);
    EXPECT_EQ(IllustrationColour(seats[i].first), illustrations[i]);
  }
  EXPECT_FALSE(BoardColourSet(5));
  EXPECT_EQ(IllustrationColour(0), "Red");
}

TEST(RoyalLobbyRules, TeamStringPlaces) {
  EXPECT_EQ(TeamPlaces("901,902,903,0,0,0"), (std::vector<std::int64_t>{901, 902, 903}));
  // An empty place in the middle does not end the count: 901 and 903 both count.
  EXPECT_EQ(FilledPlaces("901,0,903,0,0,0"), 2);
  EXPECT_EQ(FilledPlaces("901,904"), 2);  // short string: the rest is empty
  EXPECT_EQ(FilledPlaces("x1,-3,"), 0);   // nothing usable
  EXPECT_EQ(FilledPlaces(""), 0);
  EXPECT_EQ(FilledPlaces("0,0,0,905"), 0);  // only three places can fight
}

}  // namespace
