/*
 * Checks the server clock's offset handling, the epoch conversions in fixed time zones, and the
 * civil fields of QVDateTime. The fixture replaces the process's time zone and the device clock
 * and resets the shared QVServerTime instance, so results depend neither on the machine nor on the
 * test order. Tests move time by changing now_ms_.
 */
#include "client/core/qv_server_time.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <limits>
#include <optional>
#include <string>

#include "platform/engine/log.h"

namespace {

// Fixes the time zone (POSIX rules, no zone files needed) and the device clock.
class ServerTimeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Saved before SetZone overwrites it; an empty optional records that TZ was not set, so
    // TearDown unsets it again.
    if (const char* tz = std::getenv("TZ")) old_tz_ = tz;
    // POSIX zone strings count hours west of UTC, so -8 means eight hours ahead.
    SetZone("XST-8");  // UTC+8, no daylight saving
    QVServerTime::SetDeviceClock([this] { return now_ms_; });
    auto& st = QVServerTime::getInstance();
    st.serverTime = 0;
    st.offsetTime = 0;
  }
  void TearDown() override {
    // The installed clock captures this fixture, so it must go before the fixture is destroyed.
    QVServerTime::SetDeviceClock(nullptr);
    if (old_tz_)
      setenv("TZ", old_tz_->c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }
  static void SetZone(const char* tz) {
    setenv("TZ", tz, 1);
    // localtime_r need not notice a changed TZ by itself; tzset makes the new zone take effect.
    tzset();
  }

  int64_t now_ms_ = 1'700'000'000'000;
  std::optional<std::string> old_tz_;
};

TEST_F(ServerTimeTest, OffsetFollowsTheLastServerTime) {
  auto& st = QVServerTime::getInstance();
  EXPECT_EQ(st.GetServerTime(), now_ms_);  // no server time yet

  // Device clock 90 000 ms behind the server.
  EXPECT_EQ(st.SetServerTime(now_ms_ + 90'000), 90'000);
  EXPECT_EQ(st.serverTime, now_ms_ + 90'000);
  EXPECT_EQ(st.GetServerTime(), QVServerTime::GetLocalTime() + 90'000);

  // 0 changes nothing.
  EXPECT_EQ(st.SetServerTime(0), 0);
  EXPECT_EQ(st.offsetTime, 90'000);

  // The device clock is moved: the server clock moves with it until the next reading.
  now_ms_ += 3'600'000;
  // The stored offset stays at 90 000 ms, so moving the device clock one hour moves the server
  // clock one hour too.
  EXPECT_EQ(st.GetServerTime(), now_ms_ + 90'000);
  // A negative offset means the device clock is ahead of the server.
  EXPECT_EQ(st.SetServerTime(now_ms_ - 500), -500);
  EXPECT_EQ(st.GetServerTime(), now_ms_ - 500);

  const QVDateTime shown = st.GetServerDateTime();
  EXPECT_EQ(shown.Kind(), QVDateTimeKind::Local);
  EXPECT_EQ(QVServerTime::ToEpochTime(shown), now_ms_ - 500);
}

TEST_F(ServerTimeTest, HostileServerTimesAreIgnored) {
  engine::LogCapture log;
  auto& st = QVServerTime::getInstance();
  // Sets a known offset of 1 000 ms, so the loop can show that refused readings leave both fields
  // alone.
  st.SetServerTime(now_ms_ + 1'000);
  for (int64_t bad : {std::numeric_limits<int64_t>::max(), std::numeric_limits<int64_t>::min(),
                      QVServerTime::kMaxEpochMs + 1}) {
    EXPECT_EQ(st.SetServerTime(bad), 0);
    EXPECT_EQ(st.offsetTime, 1'000);
    EXPECT_EQ(st.serverTime, now_ms_ + 1'000);
  }
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 3u);

  // A device clock at the edge still gives a bounded server clock.
  st.SetServerTime(QVServerTime::kMaxEpochMs);
  // The offset is now 253 402 300 799 999 - 1 700 000 000 000, which is positive; adding it to the
  // largest int64 overflows, and the result is the upper bound.
  now_ms_ = std::numeric_limits<int64_t>::max();
  EXPECT_EQ(st.GetServerTime(), QVServerTime::kMaxEpochMs);
  // The value is clamped to 0001-01-01 00:00 UTC, and eight hours more is still year 1.
  EXPECT_EQ(QVServerTime::ToDateTime(std::numeric_limits<int64_t>::min()).Year(), 1);
}

TEST_F(ServerTimeTest, ConvertsBetweenEpochAndLocalTime) {
  const QVDateTime epoch = QVServerTime::ToDateTime(0);
  EXPECT_EQ(epoch.ToString(), "1970-01-01 08:00:00.000");
  EXPECT_EQ(epoch.Kind(), QVDateTimeKind::Local);
  EXPECT_EQ(QVServerTime::ToEpochTime(epoch), 0);

  // Sub-millisecond parts are truncated toward zero, on both sides of the epoch.
  const QVDateTime utc_epoch = QVDateTime::FromCivil(1970, 1, 1, 0, 0, 0, 0, QVDateTimeKind::Utc);
  EXPECT_EQ(QVServerTime::ToEpochTime(utc_epoch.AddTicks(9'000)), 0);
  EXPECT_EQ(QVServerTime::ToEpochTime(utc_epoch.AddTicks(-9'000)), 0);
  // 1.9 ms before the epoch becomes -1, where rounding down would give -2.
  EXPECT_EQ(QVServerTime::ToEpochTime(utc_epoch.AddTicks(-19'000)), -1);
  // The opposite direction rounds down to whole seconds when it looks up the zone, and the
  // millisecond itself is kept.
  EXPECT_EQ(QVServerTime::ToDateTime(-1).ToString(), "1970-01-01 07:59:59.999");

  // UTC is used unchanged; local and unspecified are taken as local.
  const auto at = [](QVDateTimeKind kind) { return QVDateTime::FromCivil(2024, 2, 29, 12, 30, 15, 250, kind); };
  const int64_t noon_utc = 1'709'209'815'250;
  EXPECT_EQ(QVServerTime::ToEpochTime(at(QVDateTimeKind::Utc)), noon_utc);
  // The same wall reading in a zone eight hours ahead happened eight hours earlier.
  EXPECT_EQ(QVServerTime::ToEpochTime(at(QVDateTimeKind::Local)), noon_utc - 8 * 3'600'000);
  EXPECT_EQ(QVServerTime::ToEpochTime(at(QVDateTimeKind::Unspecified)), noon_utc - 8 * 3'600'000);
}

TEST_F(ServerTimeTest, FollowsDaylightSavingRulesOfEachDate) {
  // Five hours behind UTC, four in summer, from the second Sunday of March to the first Sunday of
  // November.
  SetZone("EST5EDT,M3.2.0,M11.1.0");  // New York rules
  struct Case {
    int64_t epoch_ms;
    const char* local;
  };
  // The last two cases are 1 ms apart, yet the local reading jumps from 01:59:59.999 to 03:00. In
  // the repeated autumn hour two instants share one reading, so not every instant there could pass
  // the round trip below.
  const Case cases[] = {
      {1'704'110'400'000, "2024-01-01 07:00:00.000"},  // 12:00 UTC, standard time
      {1'719'835'200'000, "2024-07-01 08:00:00.000"},  // 12:00 UTC, daylight time
      {1'710'053'999'999, "2024-03-10 01:59:59.999"},  // just before the spring change
      {1'710'054'000'000, "2024-03-10 03:00:00.000"},
  };
  for (const auto& c : cases) {
    const QVDateTime local = QVServerTime::ToDateTime(c.epoch_ms);
    EXPECT_EQ(local.ToString(), c.local);
    EXPECT_EQ(QVServerTime::ToEpochTime(local), c.epoch_ms) << c.local;
  }
}

TEST(QVDateTime, CivilFieldsRoundTrip) {
  struct Case {
    int y, mo, d, h, mi, s, ms;
  };
  // Covers the last millisecond before the epoch, the leap day of 2000, the day after February in
  // 1900, which had no leap day, and both ends of the supported years.
  const Case cases[] = {{1970, 1, 1, 0, 0, 0, 0},       {1969, 12, 31, 23, 59, 59, 999},
                        {2000, 2, 29, 12, 0, 0, 1},     {1900, 3, 1, 6, 7, 8, 9},
                        {1, 1, 1, 0, 0, 0, 0},          {9999, 12, 31, 23, 59, 59, 999},
                        {2024, 12, 31, 1, 2, 3, 4}};
  for (const auto& c : cases) {
    const QVDateTime t = QVDateTime::FromCivil(c.y, c.mo, c.d, c.h, c.mi, c.s, c.ms);
    EXPECT_EQ(t.Year(), c.y);
    EXPECT_EQ(t.Month(), c.mo);
    EXPECT_EQ(t.Day(), c.d);
    EXPECT_EQ(t.Hour(), c.h);
    EXPECT_EQ(t.Minute(), c.mi);
    EXPECT_EQ(t.Second(), c.s);
    EXPECT_EQ(t.Millisecond(), c.ms);
  }
  EXPECT_EQ(QVDateTime::FromCivil(1, 1, 1).Ticks(), QVDateTime::kMinTicks);
  // Two days apart, because 2024 has a February 29.
  EXPECT_EQ(QVDateTime::FromCivil(2024, 3, 1).Ticks() - QVDateTime::FromCivil(2024, 2, 28).Ticks(),
            2 * QVDateTime::kTicksPerDay);

  engine::LogCapture log;
  // An impossible date gives a default QVDateTime and logs one error; the capture starts after the
  // valid dates, so it counts just these two.
  EXPECT_EQ(QVDateTime::FromCivil(2023, 2, 29), QVDateTime());
  EXPECT_EQ(QVDateTime::FromCivil(2023, 13, 1), QVDateTime());
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 2u);
  EXPECT_EQ(QVDateTime::FromTicks(std::numeric_limits<int64_t>::max(), QVDateTimeKind::Utc).Year(), 9999);
}

}  // namespace
