#pragma once
// The dev server's one record of a trainer's paid purchases: every order the
// channel confirms is written here once (money, crystals, time, kind), and
// every recharged figure a window shows is summed from it over the window's
// own span on top of what the stock data held before the ledger began.

#include <cstdint>
#include <limits>
#include <vector>

namespace testkit {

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
  static int64_t DayOf(int64_t ms) { return ms >= 0 ? ms / 86400000 : (ms + 1) / 86400000 - 1; }

  int64_t Cents(int64_t sinceMs = kAlways) const;
  int64_t Crystals(int64_t sinceMs = kAlways) const;
  // Money paid on one server day.
  int64_t CentsOnDay(int64_t day) const;
  // The server days from `sinceMs` on whose payments reach `minCents` (at
  // least one cent), each once; `carried` is money of day `carriedDay` paid
  // before the ledger began, which adds to that day's payments.
  int32_t Days(int64_t sinceMs, int64_t minCents, int64_t carriedDay = 0, int64_t carried = 0) const;
};

}  // namespace testkit
