/*
 * Keeps each call in m_pending and gives the clock only a small closure that finds it again by
 * key. After posts that closure, directly or through the carrier; when it runs, it takes its entry
 * out and calls it. m_carrying hands the name to Carry and Uncarry, whose own parameters lack it.
 */
#include "client/battle/rules/qv_battle_timers.h"

#include <algorithm>
#include <utility>

std::vector<std::vector<QVBattleTimers::Pending>>& QVBattleTimers::SpareLists() {
  static thread_local std::vector<std::vector<Pending>> spare;
  return spare;
}

QVBattleTimers::QVBattleTimers(QVBattleClock& clock, Carrier* carrier) : m_clock(clock), m_carrier(carrier) {
  if (auto& spare = SpareLists(); !spare.empty()) {
    m_pending = std::move(spare.back());
    spare.pop_back();
  }
}

QVBattleTimers::~QVBattleTimers() {
  for (const Pending& p : m_pending) {
    if (m_carrier)
      m_clock.Forget(p.id);
    else
      m_clock.Cancel(p.id);
  }
  // Kept for as many lists as a battle holds at once.
  constexpr std::size_t kMostSpare = 64;
  // A list that never allocated has no room worth keeping; clear destroys the stored calls but
  // leaves the capacity.
  if (auto& spare = SpareLists(); m_pending.capacity() > 0 && spare.size() < kMostSpare) {
    m_pending.clear();
    spare.push_back(std::move(m_pending));
  }
}

void QVBattleTimers::After(std::string_view name, float delaySeconds, std::function<void()> call) {
  const std::uint64_t key = ++m_lastKey;
  // Captures the key because the event id is known only once the post returns.
  auto run = [this, key] {
    auto it = std::find_if(m_pending.begin(), m_pending.end(), [key](const Pending& p) { return p.key == key; });
    if (it == m_pending.end()) return;
    // Moved out and erased before running, because the call may set or cancel timers and so shift
    // m_pending. IsPending no longer counts it while it runs.
    std::function<void()> due = std::move(it->call);
    m_pending.erase(it);
    due();
  };
  QVBattleClock::EventId id = 0;
  if (m_carrier) {
    m_carrying = name;
    id = m_clock.PostCarried(*this, QVBattlePhase::Timed, delaySeconds, std::move(run));
    m_carrying = {};
  } else {
    id = m_clock.Post(QVBattlePhase::Timed, delaySeconds, 0, std::move(run));
  }
  // A negative delay counts as 0, so at time 2.0 a delay of -1 is due at 2.0.
  const double due = m_clock.ReadNow().time + std::max(0.0, static_cast<double>(delaySeconds));
  m_pending.push_back({key, id, std::string(name), due, std::move(call)});
}

template <class Pred>
void QVBattleTimers::CancelWhere(Pred drop) {
  std::vector<Pending> dropped;
  // The stable partition keeps the order of setting, which FireNext needs to settle equal due
  // times.
  auto kept = std::stable_partition(m_pending.begin(), m_pending.end(), [&](const Pending& p) { return !drop(p); });
  std::move(kept, m_pending.end(), std::back_inserter(dropped));
  m_pending.erase(kept, m_pending.end());
  for (const Pending& p : dropped) {
    // Views a name owned by dropped, so it is cleared before that list goes.
    m_carrying = p.name;
    m_clock.Cancel(p.id);
  }
  m_carrying = {};
}

void QVBattleTimers::Cancel(std::string_view name) {
  CancelWhere([name](const Pending& p) { return p.name == name; });
}

void QVBattleTimers::CancelAll() {
  CancelWhere([](const Pending&) { return true; });
}

bool QVBattleTimers::IsPending(std::string_view name) const {
  return std::any_of(m_pending.begin(), m_pending.end(), [name](const Pending& p) { return p.name == name; });
}

void QVBattleTimers::FireNext() {
  // Keys rise with setting: the first of equal due times was set first.
  auto next = std::min_element(m_pending.begin(), m_pending.end(),
                               [](const Pending& a, const Pending& b) { return a.due < b.due; });
  if (next != m_pending.end()) m_clock.Fire(next->id);
}

void QVBattleTimers::Carry(QVBattleClock& /*clock*/, QVBattleClock::EventId /*id*/, QVBattlePhase /*phase*/,
                           float delaySeconds) {
  m_carrier->CarryTimer(m_carrying, delaySeconds);
}

// Removes by whole name, which fits CancelWhere only while its predicates drop all calls of a name
// or none.
void QVBattleTimers::Uncarry(QVBattleClock& /*clock*/, QVBattleClock::EventId /*id*/) {
  m_carrier->UncarryTimers(m_carrying);
}
