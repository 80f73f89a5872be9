#include "client/battle/rules/qv_turn_reactions.h"

#include <algorithm>
#include <cstddef>

void QVTurnReactions::Enrol(const void* who, Reaction onTurnStart, Reaction onTurnEnd) {
  Entry entry;
  entry.who = who;
  entry.held = std::make_unique<Held>(Held{std::move(onTurnStart), std::move(onTurnEnd)});
  entry.self = entry.held.get();
  if (entry.held->start) entry.start = [](void* self, std::int32_t turn) { static_cast<Held*>(self)->start(turn); };
  if (entry.held->end) entry.end = [](void* self, std::int32_t turn) { static_cast<Held*>(self)->end(turn); };
  Append(std::move(entry));
}

void QVTurnReactions::Enrol(const void* who, void* self, Call onTurnStart, Call onTurnEnd) {
  Entry entry;
  entry.who = who;
  entry.self = self;
  entry.start = onTurnStart;
  entry.end = onTurnEnd;
  Append(std::move(entry));
}

// Every form ends here: the participant listed once, at the end of the order.
void QVTurnReactions::Append(Entry entry) {
  if (!entry.who || IsEnrolled(entry.who)) return;
  entry.seq = m_nextSeq++;
  m_entries.push_back(std::move(entry));
}

void QVTurnReactions::Withdraw(const void* who) {
  if (!who) return;
  // Enrol lists a participant once, so the first match is the only one.
  auto it = std::find_if(m_entries.begin(), m_entries.end(), [who](const Entry& e) { return e.who == who; });
  if (it == m_entries.end()) return;
  it->who = nullptr;
  if (m_running != 0) {
    m_withdrawnInRun = true;
    return;
  }
  // Outside a run no other entry has lost its participant: this one goes alone.
  m_entries.erase(it);
}

void QVTurnReactions::DropWithdrawn() {
  std::erase_if(m_entries, [](const Entry& e) { return !e.who; });
}

bool QVTurnReactions::IsEnrolled(const void* who) {
  return std::any_of(m_entries.begin(), m_entries.end(), [who](const Entry& e) { return e.who == who; });
}

std::vector<const void*> QVTurnReactions::Order() {
  std::vector<const void*> out;
  for (const Entry& e : m_entries)
    if (e.who) out.push_back(e.who);
  return out;
}

void QVTurnReactions::RunTurnStart(std::int32_t turn) { Run(turn, true); }
void QVTurnReactions::RunTurnEnd(std::int32_t turn) { Run(turn, false); }

[[gnu::hot]] void QVTurnReactions::Run(std::int32_t turn, bool start) {
  // Nothing leaves the list while a run lasts, and those enrolled meanwhile
  // (also anew) come last with a number from `limit` on: they wait for the
  // next boundary.
  const std::uint64_t limit = m_nextSeq;
  ++m_running;
  // Found again by its number after each call (the list may have grown),
  // compared with the end rather than counted: an entry is not a power of
  // two in size.
  for (std::ptrdiff_t i = 0;; ++i) {
    const auto at = m_entries.cbegin() + i;
    if (at == m_entries.cend()) break;
    const Entry& e = *at;
    if (e.seq >= limit) break;
    if (!e.who) continue;
    // The list may grow during the call, moving the entry: it is not read
    // after. What the call runs on stays where it is.
    if (const Call call = start ? e.start : e.end) call(e.self, turn);
  }
  if (--m_running == 0) {
    if (m_withdrawnInRun) {
      m_withdrawnInRun = false;
      DropWithdrawn();
    }
    if (m_afterRun.empty()) return;
    std::vector<std::function<void()>> pending;
    pending.swap(m_afterRun);
    for (auto& fn : pending) fn();
  }
}

void QVTurnReactions::AfterRun(std::function<void()> fn) {
  if (fn) m_afterRun.push_back(std::move(fn));
}

void QVTurnReactions::ResetForTests() {
  m_entries.clear();
  m_nextSeq = 1;
  m_running = 0;
  m_withdrawnInRun = false;
  m_afterRun.clear();
}
