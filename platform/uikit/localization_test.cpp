/*
 * Checks the dictionary parser and the static language table through the public calls, with texts
 * written in the test itself. The table is shared by the whole process, so the fixture clears it
 * around each test and a language or callback set in one cannot reach the next. The first two
 * tests use just the parser; the others register languages, switch between them and watch the
 * callbacks and the revision.
 */
#include "platform/uikit/localization.h"

#include <gtest/gtest.h>

#include "platform/engine/log.h"

namespace uikit {
namespace {

class LocalizationTest : public ::testing::Test {
 protected:
  void SetUp() override { Localization::Reset(); }
  void TearDown() override { Localization::Reset(); }
};

TEST_F(LocalizationTest, ReadsTheKeyValueFormat) {
  auto dict = Localization::ReadDictionary(
      "\xEF\xBB\xBF" "TIP = Tip\r\n"
      "URL=a=b\n"
      "no equals sign\n"
      " = empty key\n"
      "TIP=Later wins\n"
      "EMPTY=\n");
  // The size is checked before the lookups because operator[] on a map adds a missing key. A
  // lookup of EMPTY would read "" even if its line had been dropped, so the count of 3 is what
  // shows it was stored.
  EXPECT_EQ(dict.size(), 3u);
  EXPECT_EQ(dict["TIP"], "Later wins");
  EXPECT_EQ(dict["URL"], "a=b");
  EXPECT_EQ(dict["EMPTY"], "");
}

// A text keeps the spaces it is written with, so one joined to a number or
// another text reads apart ("Recharge " + "2600" + " crystals"); only the
// line break goes, and the blank of a padded "=".
TEST_F(LocalizationTest, AValueKeepsItsSpacesAndLosesItsLineBreak) {
  auto dict = Localization::ReadDictionary(
      "NEXT=Recharge \r\n  PLUS= extra\nBOTH= to go \nPADDED = a=b \nWIDE =  wide\nLAST=end");
  const std::pair<const char*, const char*> cases[] = {{"NEXT", "Recharge "}, {"PLUS", " extra"},
                                                        {"BOTH", " to go "},   {"PADDED", "a=b "},
                                                        {"WIDE", " wide"},     {"LAST", "end"}};
  for (const auto& [key, text] : cases) EXPECT_EQ(dict[key], text) << key;
  EXPECT_EQ(dict.size(), 6u);
}

TEST_F(LocalizationTest, LanguagesByNameAndLoader) {
  Localization::Set("Localization_en_US", {{"TIP", "Tip"}, {"LV", "Lv.{0:D2}"}});
  Localization::Set("Chinese", {{"TIP", "提示"}});
  int refreshed = 0;
  Localization::onLocalize().Add([&] { ++refreshed; });

  EXPECT_EQ(Localization::Get("TIP"), "TIP");  // no language yet: the key
  Localization::set_language("Localization_en_US");
  EXPECT_EQ(Localization::Get("TIP"), "Tip");
  EXPECT_EQ(Localization::Format("LV", 7), "Lv.07");
  EXPECT_EQ(Localization::Get("MISSING"), "MISSING");
  EXPECT_FALSE(Localization::Exists("MISSING"));
  Localization::set_language("Chinese");
  EXPECT_EQ(Localization::Get("TIP"), "提示");
  // Both Set calls ran before the callback was added, so the count is that of the two language
  // switches.
  EXPECT_EQ(refreshed, 2);

  // The loader answers for one name and returns nothing for others, which gives the test both a
  // language fetched on demand and one that cannot be found.
  Localization::SetLoadFunction([](std::string_view name) -> std::optional<std::string> {
    if (name == "Localization_kr") return std::string("TIP=팁\n");
    return std::nullopt;
  });
  Localization::set_language("Localization_kr");
  EXPECT_EQ(Localization::Get("TIP"), "팁");

  engine::LogCapture log;
  Localization::set_language("Localization_xx");
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Localization_xx"));
  EXPECT_EQ(Localization::language(), "Localization_kr");
}

TEST_F(LocalizationTest, RevisionMovesWithEveryChangeOfTheTexts) {
  std::uint64_t seen = Localization::Revision();
  // Moves `seen` up to the present revision, so each call reports just the changes made since the
  // call before it.
  auto moved = [&] {
    const bool changed = Localization::Revision() != seen;
    seen = Localization::Revision();
    return changed;
  };
  Localization::Set("Sample", {{"TIP", "Tip"}});
  EXPECT_TRUE(moved());
  Localization::set_language("Sample");
  EXPECT_TRUE(moved());
  EXPECT_EQ(Localization::Get("TIP"), "Tip");
  EXPECT_FALSE(moved());  // reading changes nothing
  Localization::Set("Sample", {{"TIP", "Other tip"}});
  EXPECT_TRUE(moved());
  {
    engine::LogCapture log;
    Localization::set_language("Unknown");  // refused: the texts stay
  }
  EXPECT_FALSE(moved());
  // Reset must not bring the counter back to the value last seen, or a caller holding old texts
  // would take them for current.
  Localization::Reset();
  EXPECT_TRUE(moved());
}

}  // namespace
}  // namespace uikit
