#pragma once
// The dev server's one record of a trainer's paid purchases: every order the
// channel confirms is written here once (money, crystals, time, kind), and
// every recharged figure a window shows is summed from it over the window's
// own span on top of what the stock data held before the ledger began.

#include <cstdint>
#include <limits>
#include <vector>

namespace testkit {

// The server's time zone, GMT+8, the one the city's clock shows: its days
// begin at midnight there and its daily hours are times of day there.
inline constexpr int64_t kDevServerZoneMs = 8 * 3600 * 1000;
inline constexpr int64_t kDevDayMs = 86'400'000;
// The crystal cards' rate: a crystal for every ten cents.
inline constexpr int64_t kDevCentsPerCrystal = 10;

enum class DevPurchaseKind { kCrystals, kMonthCard, kPass, kPack, kOffer };

struct DevPurchase {
  int32_t cents = 0;     // money paid, in the smallest unit
  int32_t crystals = 0;  // crystals bought (a first purchase's extra not counted)
  int64_t atMs = 0;      // the server's date, milliseconds since 1970
  DevPurchaseKind kind = DevPurchaseKind::kCrystals;
};

struct DevLedger {
  std::vector<DevPurchase> purchases;
  static constexpr int64_t kAlways = std::numeric_limits<int64_t>::min();
  // The server day of a date (ms since 1970), counted from the server's
  // midnight; every daily count of the dev server rolls on it.
  static int64_t DayOf(int64_t ms) {
    const int64_t local = ms + kDevServerZoneMs;
    return local >= 0 ? local / kDevDayMs : (local + 1) / kDevDayMs - 1;
  }
  // The date its server day `day` begins at.
  static int64_t DayStartMs(int64_t day) { return day * kDevDayMs - kDevServerZoneMs; }
  // Milliseconds from `ms` to the next server midnight (a whole day at midnight).
  static int64_t UntilNextDayMs(int64_t ms) { return DayStartMs(DayOf(ms) + 1) - ms; }

  int64_t Cents(int64_t sinceMs = kAlways) const;
  int64_t Crystals(int64_t sinceMs = kAlways) const;
  // Money paid, every kind of purchase alike, told in crystals at the crystal
  // cards' rate: what the crystal-counted recharge events count.
  int64_t RechargedCrystals(int64_t sinceMs = kAlways) const { return Cents(sinceMs) / kDevCentsPerCrystal; }
  // Money paid on one server day.
  int64_t CentsOnDay(int64_t day) const;
  // The server days from `sinceMs` on whose payments reach `minCents` (at
  // least one cent), each once; `carried` is money of day `carriedDay` paid
  // before the ledger began, which adds to that day's payments.
  int32_t Days(int64_t sinceMs, int64_t minCents, int64_t carriedDay = 0, int64_t carried = 0) const;
};

}  // namespace testkit
