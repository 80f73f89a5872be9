/*
 * Checks QVUtils against tables of inputs and expected results, printing the offending input in
 * most loops when a row fails. The parsing tests hold malformed text to the zero it must give, and
 * the reply-count and date tests also read the log through a LogCapture. Several tests change
 * state of the whole process (the global locale, the screen aspect, TZ, the device clock) and put
 * it back at their end, so that later tests do not depend on the order.
 */
#include "client/core/qv_utils.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <locale>
#include <optional>
#include <string>

#include "client/core/qv_server_time.h"
#include "platform/engine/log.h"

namespace {

// Each text goes through both widths so that their limits show apart: 2147483648 is one past the
// 32-bit maximum and gives 0 from ParseInt but its value from ParseLong, while 9223372036854775808
// gives 0 from both. Leading zeros do not count towards overflow.
TEST(QVUtilsParse, Integers) {
  struct Case {
    const char* text;
    int as_int;
    int64_t as_long;
  };
  const Case cases[] = {
      {"", 0, 0},
      {"42", 42, 42},
      {"  42 \t", 42, 42},
      {"\n-17\r", -17, -17},
      {"+8", 8, 8},
      {"-0", 0, 0},
      {"4.2", 0, 0},
      {"1e3", 0, 0},
      {"12abc", 0, 0},
      {"0x1A", 0, 0},
      {"+", 0, 0},
      {"-", 0, 0},
      {"+-5", 0, 0},
      {"- 5", 0, 0},
      {"4 2", 0, 0},
      {"2147483647", 2147483647, 2147483647},
      {"-2147483648", -2147483647 - 1, -2147483648LL},
      {"2147483648", 0, 2147483648LL},
      {"9223372036854775807", 0, 9223372036854775807LL},
      {"9223372036854775808", 0, 0},
      {"00000000000000000000012", 12, 12},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(QVUtils::ParseInt(c.text), c.as_int) << '"' << c.text << '"';
    EXPECT_EQ(QVUtils::ParseLong(c.text), c.as_long) << '"' << c.text << '"';
  }
}

TEST(QVUtilsParse, RealsIgnoreTheProcessLocale) {
  // A global C++ locale with a decimal comma must not change anything.
  struct DecimalComma : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
  };
  // The new locale owns the facet and deletes it with its last reference. global() returns the
  // locale it replaces, kept here for the end of the test.
  const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new DecimalComma));

  struct Case {
    const char* text;
    double value;
  };
  // Group sizes are not checked, so "1,,2" reads as 12. A separator still needs a digit before it
  // and may not follow the decimal point, so ",5" and "1.000,5" give 0.
  const Case cases[] = {
      {"", 0},          {"1.5", 1.5},       {"  -2.25 ", -2.25},   {"+3", 3},         {".5", 0.5},
      {"5.", 5},        {"1e3", 1000},      {"2.5E-2", 0.025},     {"1e+2", 100},     {"1,000.5", 1000.5},
      {"1,,2", 12},     {",5", 0},          {"1.000,5", 0},        {"1.2.3", 0},      {".", 0},
      {"e5", 0},        {"1e", 0},          {"1e+", 0},            {"abc", 0},        {"NaN", 0},
      {"Infinity", 0},  {"0x10", 0},        {"1 2", 0},            {"--1", 0},        {"1e400", 0},
  };
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(QVUtils::ParseDouble(c.text), c.value) << '"' << c.text << '"';
    EXPECT_FLOAT_EQ(QVUtils::ParseFloat(c.text), static_cast<float>(c.value)) << '"' << c.text << '"';
  }
  // Out of range for float only.
  EXPECT_EQ(QVUtils::ParseFloat("1e39"), 0.0f);
  // The largest float is about 3.4e38, so 1e39 overflows it but is an ordinary double.
  EXPECT_DOUBLE_EQ(QVUtils::ParseDouble("1e39"), 1e39);
  EXPECT_EQ(QVUtils::ParseFloat("0.1"), 0.1f);  // rounded once, to the nearest float

  // Reached even after a failed check, since EXPECT records the failure and goes on; an ASSERT
  // would return early and leave the decimal comma to later tests.
  std::locale::global(previous);
}

TEST(QVUtilsParse, BoolsAndVectors) {
  for (const char* yes : {"true", "1"}) EXPECT_TRUE(QVUtils::ParseBool(yes)) << yes;
  // Unlike the number parsers, ParseBool accepts no surrounding white space.
  for (const char* no : {"", "True", "TRUE", "yes", "0", " true", "1 ", "01"}) EXPECT_FALSE(QVUtils::ParseBool(no)) << no;

  using V3 = std::array<float, 3>;
  using V2 = std::array<float, 2>;
  // Empty pieces go before the count is taken: this text splits into four, one of them empty,
  // which leaves the three needed.
  EXPECT_EQ(QVUtils::ParseVector3("1,,2,3"), (V3{1, 2, 3}));
  EXPECT_EQ(QVUtils::ParseVector3(",1.5, -2 ,3,"), (V3{1.5f, -2, 3}));
  EXPECT_EQ(QVUtils::ParseVector3("1,2"), (V3{0, 0, 0}));
  EXPECT_EQ(QVUtils::ParseVector3("1,2,3,4"), (V3{0, 0, 0}));
  EXPECT_EQ(QVUtils::ParseVector3(""), (V3{0, 0, 0}));
  EXPECT_EQ(QVUtils::ParseVector3("a,b,c"), (V3{0, 0, 0}));
  // A piece that is no number zeroes only its own component; a wrong count zeroes the whole
  // vector.
  EXPECT_EQ(QVUtils::ParseVector3("1,x,3"), (V3{1, 0, 3}));
  EXPECT_EQ(QVUtils::ParseVector2("3,4"), (V2{3, 4}));
  EXPECT_EQ(QVUtils::ParseVector2("3"), (V2{0, 0}));
  EXPECT_EQ(QVUtils::ParseVector2(",,,"), (V2{0, 0}));
}

// A count from a reply is used only inside the range the caller gives; a
// value beyond it is logged with what it counts and gives nothing.
TEST(QVUtils, ReplyCountsOutOfRangeAreLoggedAndRefused) {
  struct Case {
    int64_t value;
    int32_t lo, hi;
    std::optional<int32_t> out;
  };
  // Both bounds are inclusive. The row with 1 << 40 has all its low 32 bits clear, so narrowing it
  // before the range check would let it pass as 0.
  const Case cases[] = {
      {0, 0, QVUtils::kMaxReplyCount, 0},
      {28, 1, 28, 28},
      {QVUtils::kMaxReplyCount, 0, QVUtils::kMaxReplyCount, QVUtils::kMaxReplyCount},
      {-1, 0, QVUtils::kMaxReplyCount, std::nullopt},
      {INT32_MIN, 0, QVUtils::kMaxReplyCount, std::nullopt},
      {INT32_MAX, 0, QVUtils::kMaxReplyCount, std::nullopt},
      {int64_t{1} << 40, 0, QVUtils::kMaxReplyCount, std::nullopt},
      {0, 1, 10, std::nullopt},
  };
  for (const Case& c : cases) {
    // A fresh capture for each row, so that an error from an earlier row cannot satisfy this one.
    engine::LogCapture log;
    EXPECT_EQ(QVUtils::ReplyCount(c.value, "The day", c.lo, c.hi), c.out) << c.value;
    // Checked both ways: a refused value must be logged, and an accepted one must not be.
    EXPECT_EQ(log.Contains(engine::LogLevel::Error, "The day from the server is " + std::to_string(c.value)),
              !c.out.has_value())
        << c.value;
  }
}

TEST(QVUtils, ScreenAspectScale) {
  // Needs the aspect untouched or set to a class of scale 1, which is why the test ends by storing
  // E_16_9.
  EXPECT_EQ(QVUtils::GetScreenAspect(), 1.0f);  // not classified yet
  // The first four scales are 16:9 divided by the class's own ratio, for example (16/9) / (4/3) =
  // 1.3333. The wider 19.5:9 stays at 1 instead of going below it.
  const std::pair<ScreenAspect, float> cases[] = {
      {ScreenAspect::E_16_9, 1.0f},      {ScreenAspect::E_4_3, 1.3333333f}, {ScreenAspect::E_3_2, 1.1851851f},
      {ScreenAspect::E_16_10, 1.1111112f}, {ScreenAspect::E_19_5__9, 1.0f},  {ScreenAspect::E_MAX, 1.0f},
  };
  for (const auto& [aspect, scale] : cases) {
    QVUtils::m_staScreenAspect = aspect;
    EXPECT_EQ(QVUtils::GetScreenAspect(), scale);
  }
  QVUtils::m_staScreenAspect = ScreenAspect::E_16_9;
}

TEST(QVUtils, Md5OfTheUtf8Bytes) {
  EXPECT_EQ(QVUtils::GetMD5(""), "d41d8cd98f00b204e9800998ecf8427e");
  EXPECT_EQ(QVUtils::GetMD5("abc"), "900150983cd24fb0d6963f7d28e17f72");
  EXPECT_EQ(QVUtils::GetMD5("\xE5\xAE\xA0\xE7\x89\xA9\xE5\xB0\x8F\xE7\xB2\xBE\xE7\x81\xB5"),
            "5dadeb8cef1a0d24b63b7985dbcc90fe");
  // The last letter is a literal of its own because a hexadecimal escape takes every hex digit
  // that follows: joined, "\xB5A" would be one escape too large for a char.
  EXPECT_EQ(QVUtils::GetMD5("\xE5\xAE\xA0\xE7\x89\xA9\xE5\xB0\x8F\xE7\xB2\xBE\xE7\x81\xB5" "A"),
            "df4902899ee467522be182e2ac8ec2be");
  EXPECT_EQ(QVUtils::GetMD5("\xE5\xAE\xA0\xE7\x89\xA9\xE5\xB0\x8F\xE7\xB2\xBE\xE7\x81\xB5" "B"),
            "287368220258fe52858679396c9fc1d7");
  EXPECT_EQ(QVUtils::GetMD5(std::string("a\0b", 3)), QVUtils::GetMD5(std::string("a\0b", 3)));
  // Reading must not stop at the zero byte; if it did, both sides would be the digest of "a".
  EXPECT_NE(QVUtils::GetMD5(std::string("a\0b", 3)), QVUtils::GetMD5("a"));
}

// Fixes the zone at UTC+8 and feeds the device clock from now_ms_, so that local times come out
// the same on every machine.
class QVUtilsTime : public ::testing::Test {
 protected:
  void SetUp() override {
    // Copied into a string because the setenv below may invalidate the pointer getenv returned.
    if (const char* tz = std::getenv("TZ")) old_tz_ = tz;
    // POSIX counts zone offsets westwards, so -8 means eight hours east of UTC. tzset makes the C
    // library read the new value.
    setenv("TZ", "XST-8", 1);  // UTC+8
    tzset();
    QVServerTime::SetDeviceClock([this] { return now_ms_; });
  }
  void TearDown() override {
    // The installed clock captures this fixture, so it has to go before the fixture is destroyed.
    QVServerTime::SetDeviceClock(nullptr);
    if (!old_tz_.empty())
      setenv("TZ", old_tz_.c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }
  int64_t now_ms_ = 0;
  std::string old_tz_;
};

TEST_F(QVUtilsTime, CurrentTimeText) {
  // 01:05:03.042 UTC is 09:05:03.042 at UTC+8.
  now_ms_ = ((1 * 60 + 5) * 60 + 3) * 1000 + 42;
  // Clock fields are padded to two digits, the milliseconds are not padded at all.
  EXPECT_EQ(QVUtils::GetCurrTimeStr(), "09:05:03, mill=42");
  now_ms_ = 2 * 3'600'000 + 7;
  EXPECT_EQ(QVUtils::GetCurrTimeStr(), "10:00:00, mill=7");
}

TEST_F(QVUtilsTime, SecondsFromTheLocalEpoch) {
  // The local epoch at UTC+8 is 1970-01-01 08:00:00; the kind is not looked at.
  for (auto kind : {QVDateTimeKind::Local, QVDateTimeKind::Utc, QVDateTimeKind::Unspecified}) {
    // 08:00:10.500 less the local epoch of 08:00:00 is 10.5 seconds, whatever the kind.
    EXPECT_DOUBLE_EQ(QVUtils::ConvertDateTimeInt(QVDateTime::FromCivil(1970, 1, 1, 8, 0, 10, 500, kind)), 10.5);
  }
  const QVDateTime noon = QVDateTime::FromCivil(2024, 2, 29, 20, 30, 15, 0, QVDateTimeKind::Local);
  // 20:30:15 at UTC+8 is 12:30:15 UTC, so for a local reading the result equals the Unix time.
  EXPECT_DOUBLE_EQ(QVUtils::ConvertDateTimeInt(noon), 1'709'209'815.0);
  EXPECT_DOUBLE_EQ(QVUtils::ConvertDateTimeInt(QVDateTime::FromCivil(1970, 1, 1, 7, 0, 0)), -3600.0);

  EXPECT_EQ(QVUtils::ConvertIntDatetime(1'709'209'815.0, 0), noon);
  // 08:00:00 plus 10 seconds plus one zone hour.
  EXPECT_EQ(QVUtils::ConvertIntDatetime(10.0, 1).ToString(), "1970-01-01 09:00:10.000");
  // Rounded to whole milliseconds (1/4096 s and 1/1024 s).
  EXPECT_EQ(QVUtils::ConvertIntDatetime(0.000244140625, 0).ToString(), "1970-01-01 08:00:00.000");
  // 1/1024 s is 0.977 ms and rounds to 1; cutting off the fraction would give .000 here and
  // 08:00:00.000 in the negative case below.
  EXPECT_EQ(QVUtils::ConvertIntDatetime(0.0009765625, 0).ToString(), "1970-01-01 08:00:00.001");
  EXPECT_EQ(QVUtils::ConvertIntDatetime(-0.0009765625, 0).ToString(), "1970-01-01 07:59:59.999");
  EXPECT_EQ(QVUtils::ConvertIntDatetime(10.0, 0).Kind(), QVDateTimeKind::Local);

  engine::LogCapture log;
  EXPECT_EQ(QVUtils::ConvertIntDatetime(std::nan(""), 0).ToString(), "1970-01-01 08:00:00.000");
  EXPECT_EQ(QVUtils::ConvertIntDatetime(1e300, 0).Year(), 9999);
  EXPECT_EQ(QVUtils::ConvertIntDatetime(-HUGE_VAL, 0).Year(), 1);
  // One error for each of the three inputs: not a number, too late and too early. The last two end
  // in the years 9999 and 1.
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 3u);
}

}  // namespace
