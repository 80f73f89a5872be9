/*
 * Exercises the string helpers through their public static functions, from character checks to
 * JSON. The e-mail scan is compared with a regular expression, on fixed texts and then on random
 * ones, and is separately given inputs of about a million characters. Localization and the device
 * clock are shared by the whole process, so the tests that set them also reset them. The JSON test
 * supplies its own record type with the two conversion functions that the templates look up.
 */
#include "client/core/qv_string_utils.h"

#include <gtest/gtest.h>

#include <random>
#include <regex>
#include <string>
#include <vector>

#include "client/core/qv_server_time.h"
#include "platform/uikit/localization.h"

namespace {

TEST(QVStringUtils, DigitAndLetterChecks) {
  EXPECT_TRUE(QVStringUtils::IsNumeric('0'));
  EXPECT_TRUE(QVStringUtils::IsNumeric('9'));
  EXPECT_FALSE(QVStringUtils::IsNumeric('a'));
  EXPECT_FALSE(QVStringUtils::IsNumeric('-'));

  // One text with the answer expected from each of four checks. The rows separate rules that look
  // alike: "0" is numeric but not a positive integer, and "1234" is a positive integer but one
  // digit short for IsQQ.
  struct Case {
    const char* text;
    bool numeric, qq, positive, alnum;
  };
  const Case cases[] = {
      {"", false, false, false, false},
      {"0", true, false, false, true},
      {"7", true, false, true, true},
      {"007", true, false, false, true},
      {"1234", true, false, true, true},
      {"12345", true, true, true, true},
      {"01234", true, false, false, true},
      {"123456789012345678901234567890", true, true, true, true},
      {"-5", false, false, false, false},
      {"+5", false, false, false, false},
      {"1.5", false, false, false, false},
      {" 12345", false, false, false, false},
      {"12345 ", false, false, false, false},
      {"abc123", false, false, false, true},
      {"ABCxyz", false, false, false, true},
      {"abc 123", false, false, false, false},
      {"abc\n", false, false, false, false},
      {"caf\xC3\xA9", false, false, false, false},
      {"\xEF\xBC\x91\xEF\xBC\x92\xEF\xBC\x93\xEF\xBC\x94\xEF\xBC\x95", false, false, false, false},  // full-width digits
  };
  for (const auto& c : cases) {
    EXPECT_EQ(QVStringUtils::IsNumeric(std::string_view(c.text)), c.numeric) << '"' << c.text << '"';
    EXPECT_EQ(QVStringUtils::IsQQ(c.text), c.qq) << '"' << c.text << '"';
    EXPECT_EQ(QVStringUtils::IsPositiveInt(c.text), c.positive) << '"' << c.text << '"';
    EXPECT_EQ(QVStringUtils::IsNumericAndEn(c.text), c.alnum) << '"' << c.text << '"';
  }
}

// The address pattern the check stands for, run by a backtracking engine.
const std::regex& EmailPattern() {
  // Compiled on the first call and then reused, since the random test searches with it 20000
  // times.
  static const std::regex pattern(
      R"([A-Za-z0-9](([_\.\-]?[a-zA-Z0-9]+)*)@([A-Za-z0-9]+)(([\.\-]?[a-zA-Z0-9]+)*)\.([A-Za-z]{2,}))");
  return pattern;
}

// Searches rather than matches the whole text, because IsEmail accepts an address anywhere. The
// size guard mirrors the one in IsEmail and changes no answer: the shortest text the pattern can
// find already has 6 characters.
bool PatternFinds(const std::string& text) { return text.size() >= 6 && std::regex_search(text, EmailPattern()); }

TEST(QVStringUtils, EmailAgreesWithThePattern) {
  const std::pair<const char*, bool> cases[] = {
      {"a@b.cd", true},
      {"a@b.c", false},
      {"a@b.c1", false},
      {"ab@c.d", false},
      {"a@bc.de", true},
      {"tavi.orrin-x_y@mail.example.com", true},
      {"please write to pemsly@mail.org today", true},
      {"@b.cd", false},
      {"a@.cd", false},
      {"a@b..cd", false},
      {"a@b-.cd", false},
      {"a@-b.cd", false},
      {"a@b.-cd", false},
      {"a.@b.cd", false},
      {"-a@b.cd", true},
      {"a_@b.cd", false},
      {"x a@b.cd", true},
      {"a@b.cd.", true},
      {"a@b.c.de", true},
      {"a@b.c-d.ef", true},
      {"a@b.1d", false},
      {"a@b.d1", false},
      {"a@@b.cd", false},
      {"a@b@c.de", true},
      {"a@b.cd@", true},
      {"a@b_c.de", false},
      {"a@b\xC3\xA9.cd", false},
      {"\xC3\xA9" "a@b.cd", true},
      {"a @b.cd", false},
      {"A1@B2.XY", true},
  };
  for (const auto& [text, expected] : cases) {
    const bool pattern = PatternFinds(text);
    EXPECT_EQ(QVStringUtils::IsEmail(text), pattern) << '"' << text << '"';
    // Checks the pattern against the hand-written column, so that a mistake in the pattern cannot
    // pass as agreement between the two.
    EXPECT_EQ(pattern, expected) << '"' << text << '"';
  }

  // Random texts shaped like near-addresses: name, "@", domain, ending, rest.
  std::mt19937 rng(12345);
  using Parts = std::vector<std::string_view>;
  const Parts names = {"a", "b1", "Z", "-", "_", ".", " ", "\xC3\xA9", "@"};
  const Parts domains = {"a", "xy", "9", "a-", "b.", ".", "-", "_", "@"};
  // ".cd" is listed twice, which gives it 2 chances in 8 and raises the share of texts that match.
  const Parts endings = {".cd", ".cd", ".c", ".1d", ".cd.", "-cd", "", ".x-y"};
  // Joins between `least` and `most` randomly picked parts, repeats allowed; with `least` 0 the
  // result may be empty.
  const auto draw = [&](const Parts& parts, int least, int most) {
    std::string out;
    for (int n = std::uniform_int_distribution<int>(least, most)(rng); n > 0; --n)
      out += parts[std::uniform_int_distribution<size_t>(0, parts.size() - 1)(rng)];
    return out;
  };
  int matches = 0;
  for (int i = 0; i < 20000; ++i) {
    // The order in which the operands of + draw from the generator is not fixed by the language,
    // so another compiler may build other texts from the same seed.
    const std::string text = draw(names, 1, 3) + "@" + draw(domains, 1, 3) + draw(endings, 1, 1) + draw(names, 0, 2);
    const bool pattern = PatternFinds(text);
    matches += pattern;
    // ASSERT ends the test at the first disagreement instead of reporting thousands.
    ASSERT_EQ(QVStringUtils::IsEmail(text), pattern) << '"' << text << '"';
  }
  EXPECT_GT(matches, 500);  // the sample reaches both answers
  EXPECT_LT(matches, 18000);
}

TEST(QVStringUtils, EmailCheckIsLinearOnHostileInput) {
  // Inputs that make a backtracking engine take exponential or quadratic time.
  const size_t n = 1 << 20;
  // Without an "@" the domain scan never starts.
  EXPECT_FALSE(QVStringUtils::IsEmail(std::string(n, 'a') + "!"));
  EXPECT_FALSE(QVStringUtils::IsEmail("a@" + std::string(n, 'a') + "!"));
  std::string alternating;
  for (size_t i = 0; i < n / 2; ++i) alternating += "a.";
  // Each "." is followed by just one letter, so a single domain scan runs over the whole text
  // until the doubled "." at the end stops it.
  EXPECT_FALSE(QVStringUtils::IsEmail("a@" + alternating + "."));
  std::string many_at;
  for (size_t i = 0; i < n / 4; ++i) many_at += "a@a.";
  // Here every fourth character is an "@" that starts a scan. Each scan ends at the next "@", so
  // the total work stays proportional to the length.
  EXPECT_FALSE(QVStringUtils::IsEmail(many_at));
  // The added letters complete the last domain, "a.ab", so the answer turns only at the very end
  // of the text.
  EXPECT_TRUE(QVStringUtils::IsEmail(many_at + "ab"));
  // Only the one character before "@" is looked at, however long the name is.
  EXPECT_TRUE(QVStringUtils::IsEmail(std::string(n, 'a') + "@b.cd"));
}

// Clears the localization table before and after each test, so that a factor set here cannot reach
// another test.
class CurrencyTest : public ::testing::Test {
 protected:
  void SetUp() override { uikit::Localization::Reset(); }
  void TearDown() override { uikit::Localization::Reset(); }
  // Makes a language whose only text is the factor and selects it. A later call within the same
  // test is expected to replace the earlier factor.
  static void SetFactor(std::string text) {
    uikit::Localization::Set("Money", {{"MONEY_TYPE_FACTOR", std::move(text)}});
    uikit::Localization::set_language("Money");
  }
};

TEST_F(CurrencyTest, CentsToDisplayCurrency) {
  EXPECT_EQ(QVStringUtils::GetRealCurrencyVal(600), 0.0);  // no text: factor 0
  SetFactor("0.01");
  EXPECT_EQ(QVStringUtils::GetRealCurrencyVal(600), 6.0);
  // The single-precision product is slightly off 19.99. Rounding turns it into 1999 / 100, the
  // same double as the literal, which is why exact comparison works.
  EXPECT_EQ(QVStringUtils::GetRealCurrencyVal(1999), 19.99);
  EXPECT_EQ(QVStringUtils::GetRealCurrencyVal(5), 0.05);
  EXPECT_EQ(QVStringUtils::GetRealCurrencyVal(-250), -2.5);
  // A double argument selects the other overload: 19.99 * 0.01 is about 0.1999, which rounds to
  // 0.2.
  EXPECT_EQ(QVStringUtils::GetRealCurrencyVal(19.99), 0.2);
  // Halfway cases go to the even digit.
  SetFactor("1");
  // 0.125 and 0.375 are exact in binary, so these are true ties: 12.5 goes down to 12 and 37.5 up
  // to 38.
  EXPECT_EQ(QVStringUtils::GetRealCurrencyVal(0.125), 0.12);
  EXPECT_EQ(QVStringUtils::GetRealCurrencyVal(0.375), 0.38);
  SetFactor("six");
  // A factor that is not a number parses as 0, so the price becomes 0 too.
  EXPECT_EQ(QVStringUtils::GetRealCurrencyVal(600), 0.0);
}

TEST(QVStringUtils, TextHelpers) {
  EXPECT_EQ(QVStringUtils::CentReplaceToUsd("6 Cent"), "6 USD");
  // The search is case-sensitive and resumes after each replaced word, so adjacent words are both
  // replaced.
  EXPECT_EQ(QVStringUtils::CentReplaceToUsd("CentCent cent Cen"), "USDUSD cent Cen");
  EXPECT_EQ(QVStringUtils::CentReplaceToUsd(""), "");

  QVServerTime::SetDeviceClock([] { return int64_t{1'700'000'000'042}; });
  const std::string line = QVStringUtils::GetLogStr("hello");
  QVServerTime::SetDeviceClock(nullptr);
  // The expected hour is computed rather than written out, because it depends on the time zone of
  // the machine. The milliseconds do not: they are the last three digits of the clock value.
  const QVDateTime t = QVServerTime::ToDateTime(1'700'000'000'042);
  char expected[64];
  std::snprintf(expected, sizeof expected, "hello, time: %02d:%02d:%02d, mill=42\n", t.Hour(), t.Minute(), t.Second());
  EXPECT_EQ(line, expected);
}

struct Record {
  int id = 0;
  std::string name;
};
// Both conversions must stay in the namespace of Record, where nlohmann::json finds them by
// argument-dependent lookup.
void to_json(nlohmann::json& j, const Record& r) { j = {{"id", r.id}, {"name", r.name}}; }
// at() throws on a missing key and get_to() on a wrong type. JsonDeserialize catches both and
// returns nothing.
void from_json(const nlohmann::json& j, Record& r) {
  j.at("id").get_to(r.id);
  j.at("name").get_to(r.name);
}

TEST(QVStringUtils, JsonRoundTripAndBadText) {
  const std::string text = QVStringUtils::JsonSerialize(Record{7, "Zibble"});
  EXPECT_EQ(text, R"({"id":7,"name":"Zibble"})");
  const auto back = QVStringUtils::JsonDeserialize<Record>(text);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->id, 7);
  EXPECT_EQ(back->name, "Zibble");

  EXPECT_FALSE(QVStringUtils::JsonDeserialize<Record>(""));
  engine::LogCapture log;
  // Two different failures: this text is valid JSON whose id is not a number, while the next one
  // does not parse at all. Each must log one error without quoting the input.
  EXPECT_FALSE(QVStringUtils::JsonDeserialize<Record>(R"({"id":"secret-token"})"));
  EXPECT_FALSE(QVStringUtils::JsonDeserialize<Record>("{not json secret-token"));
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 2u);
  EXPECT_FALSE(log.Contains("secret-token"));
}

}  // namespace
