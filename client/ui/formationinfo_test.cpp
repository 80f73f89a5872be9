/*
 * Checks the default team and the whole-entry comparison of ids on hand-written formation strings.
 */
#include "client/ui/formationinfo.h"

#include <gtest/gtest.h>

TEST(Formationinfo, StartsAsAnEmptyPveTeam) {
  Formationinfo info;
  EXPECT_EQ(info.m_FormationType, FORMATION_PVE);
  EXPECT_EQ(info.m_FormationInfo, "0,0,0,0,0,0");
}

TEST(Formationinfo, IsContainComparesWholeEntries) {
  struct Case {
    const char* text;
    int64_t id;
    bool expected;
  };
  // "101,205,0,0,0,0," yields a seventh, empty entry that equals no id; the empty text likewise
  // yields one empty entry, so even id 0 is absent.
  const Case cases[] = {
      {"112,0,0,0,0,0", 12, false}, {"0,12,0,0,0,0", 12, true},
      {"4518,0,0,0,0,0", 51, false}, {"101,205,0,0,0,0,", 205, true},
      {"0,0,0,0,0,9000000000", 9000000000, true}, {"-3,0", -3, true},
      {"", 0, false}, {"0,0,0,0,0,0", 0, true},
  };
  for (const Case& c : cases) {
    Formationinfo info;
    info.m_FormationInfo = c.text;
    EXPECT_EQ(info.IsContain(c.id), c.expected) << c.text << " / " << c.id;
  }
}
