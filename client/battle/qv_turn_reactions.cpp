#include "client/battle/qv_turn_reactions.h"

#include <algorithm>
#include <cstddef>

#include "client/core/qv_macro.h"
#include "platform/events/messenger.h"

void QVTurnReactions::Listen() {
  // Equal handlers are added once, so this is safe to repeat; it also comes
  // back after the broadcaster was reset.
  events::Messenger::AddListener<std::int32_t>(QVMacro::CST_BATTLE_TURN_START, &QVTurnReactions::RunTurnStart);
  events::Messenger::AddListener<std::int32_t>(QVMacro::CST_BATTLE_TURN_END, &QVTurnReactions::RunTurnEnd);
}

void QVTurnReactions::Enrol(const void* who, Reaction onTurnStart, Reaction onTurnEnd) {
  Listen();
  if (!who || IsEnrolled(who)) return;
  m_entries.push_back({who, m_nextSeq++, std::move(onTurnStart), std::move(onTurnEnd)});
}

void QVTurnReactions::Withdraw(const void* who) {
  std::erase_if(m_entries, [who](const Entry& e) { return e.who == who; });
}

bool QVTurnReactions::IsEnrolled(const void* who) {
  return std::any_of(m_entries.begin(), m_entries.end(), [who](const Entry& e) { return e.who == who; });
}

std::vector<const void*> QVTurnReactions::Order() {
  std::vector<const void*> out;
  for (const Entry& e : m_entries) out.push_back(e.who);
  return out;
}

void QVTurnReactions::RunTurnStart(std::int32_t turn) { Run(turn, true); }
void QVTurnReactions::RunTurnEnd(std::int32_t turn) { Run(turn, false); }

void QVTurnReactions::Run(std::int32_t turn, bool start) {
  // The entries stay in ascending enrolment order, so the next one to run is
  // the first after the last that ran; those enrolled meanwhile (also anew)
  // have a number from `limit` on and wait for the next boundary.
  const std::uint64_t limit = m_nextSeq;
  std::uint64_t last = 0;
  std::size_t next = 0;  // where the next one is when nothing moved meanwhile
  ++m_running;
  for (;;) {
    auto it = m_entries.begin() + static_cast<std::ptrdiff_t>(std::min(next, m_entries.size()));
    const bool inPlace = it != m_entries.end() && it->seq > last && (it == m_entries.begin() || (it - 1)->seq <= last);
    if (!inPlace)
      it = std::upper_bound(m_entries.begin(), m_entries.end(), last,
                            [](std::uint64_t seq, const Entry& e) { return seq < e.seq; });
    if (it == m_entries.end() || it->seq >= limit) break;
    last = it->seq;
    next = static_cast<std::size_t>(it - m_entries.begin()) + 1;
    // Copied: the reaction may withdraw or enrol and move the entries.
    Reaction reaction = start ? it->start : it->end;
    if (reaction) reaction(turn);
  }
  if (--m_running == 0) {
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
  m_afterRun.clear();
}
