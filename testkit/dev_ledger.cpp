/*
 * Sums the trainer's purchases afresh on each call by walking the whole list, so no running total
 * has to be kept in step with it.
 */
#include "testkit/dev_ledger.h"

#include <algorithm>
#include <map>

namespace testkit {

int64_t DevLedger::Cents(int64_t sinceMs) const {
  int64_t sum = 0;
  for (const DevPurchase& p : purchases)
    if (p.atMs >= sinceMs) sum += p.cents;
  return sum;
}

int64_t DevLedger::Crystals(int64_t sinceMs) const {
  int64_t sum = 0;
  for (const DevPurchase& p : purchases)
    if (p.atMs >= sinceMs) sum += p.crystals;
  return sum;
}

int64_t DevLedger::CentsOnDay(int64_t day) const {
  int64_t sum = 0;
  for (const DevPurchase& p : purchases)
    if (DayOf(p.atMs) == day) sum += p.cents;
  return sum;
}

int32_t DevLedger::Days(int64_t sinceMs, int64_t minCents, int64_t carriedDay, int64_t carried) const {
  std::map<int64_t, int64_t> byDay;
  for (const DevPurchase& p : purchases)
    if (p.atMs >= sinceMs) byDay[DayOf(p.atMs)] += p.cents;
  const int64_t need = std::max<int64_t>(1, minCents);
  int32_t days = 0;
  for (const auto& [day, cents] : byDay) {
    // With 100 needed on the carried day, 60 carried and 50 paid here reach 110 and count, while
    // 100 carried does not count again. A day without a purchase in the span has no entry.
    const int64_t before = day == carriedDay ? carried : 0;
    if (before < need && before + cents >= need) ++days;  // a day reached before the ledger was counted then
  }
  return days;
}

}  // namespace testkit
