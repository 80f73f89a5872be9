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
  m_entries.push_back(
      std::make_unique<Entry>(Entry{who, m_nextSeq++, std::move(onTurnStart), std::move(onTurnEnd)}));
}

void QVTurnReactions::Withdraw(const void* who) {
  if (!who) return;
  if (m_running == 0) {
    std::erase_if(m_entries, [who](const std::unique_ptr<Entry>& e) { return e->who == who; });
    return;
  }
  for (const std::unique_ptr<Entry>& e : m_entries) {
    if (e->who != who) continue;
    e->who = nullptr;
    m_withdrawnInRun = true;
  }
}

bool QVTurnReactions::IsEnrolled(const void* who) {
  return std::any_of(m_entries.begin(), m_entries.end(),
                     [who](const std::unique_ptr<Entry>& e) { return e->who == who; });
}

std::vector<const void*> QVTurnReactions::Order() {
  std::vector<const void*> out;
  for (const std::unique_ptr<Entry>& e : m_entries)
    if (e->who) out.push_back(e->who);
  return out;
}

void QVTurnReactions::RunTurnStart(std::int32_t turn) { Run(turn, true); }
void QVTurnReactions::RunTurnEnd(std::int32_t turn) { Run(turn, false); }

void QVTurnReactions::Run(std::int32_t turn, bool start) {
  // Nothing leaves the list while a run lasts, and those enrolled meanwhile
  // (also anew) come last with a number from `limit` on: they wait for the
  // next boundary.
  const std::uint64_t limit = m_nextSeq;
  ++m_running;
  for (std::size_t i = 0; i < m_entries.size(); ++i) {
    Entry& e = *m_entries[i];
    if (e.seq >= limit) break;
    if (!e.who) continue;
    // The entry outlives the call even if the reaction withdraws it.
    const Reaction& reaction = start ? e.start : e.end;
    if (reaction) reaction(turn);
  }
  if (--m_running == 0) {
    if (m_withdrawnInRun) {
      m_withdrawnInRun = false;
      std::erase_if(m_entries, [](const std::unique_ptr<Entry>& e) { return !e->who; });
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
