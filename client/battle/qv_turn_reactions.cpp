#include "client/battle/qv_turn_reactions.h"

#include <algorithm>
#include <cstddef>

#include "client/core/qv_macro.h"
#include "platform/events/messenger.h"

void QVTurnReactions::Listen() {
  // Equal handlers are added once, so this is safe to repeat; it comes back
  // after the broadcaster was reset, and is skipped until then.
  const std::uint64_t resets = events::Messenger::ResetCount();
  if (m_listenedAt == resets) return;
  m_listenedAt = resets;
  events::Messenger::AddListener<std::int32_t>(QVMacro::CST_BATTLE_TURN_START, &QVTurnReactions::RunTurnStart);
  events::Messenger::AddListener<std::int32_t>(QVMacro::CST_BATTLE_TURN_END, &QVTurnReactions::RunTurnEnd);
}

void QVTurnReactions::Enrol(const void* who, Reaction onTurnStart, Reaction onTurnEnd) {
  Listen();
  if (!who || IsEnrolled(who)) return;
  std::unique_ptr<Entry> entry;
  if (m_spare.empty()) {
    entry = std::make_unique<Entry>();
  } else {
    entry = std::move(m_spare.back());
    m_spare.pop_back();
  }
  entry->who = who;
  entry->seq = m_nextSeq++;
  entry->start = std::move(onTurnStart);
  entry->end = std::move(onTurnEnd);
  m_entries.push_back(std::move(entry));
}

void QVTurnReactions::Withdraw(const void* who) {
  if (!who) return;
  // Enrol lists a participant once, so the first match is the only one.
  auto it = std::find_if(m_entries.begin(), m_entries.end(),
                         [who](const std::unique_ptr<Entry>& e) { return e->who == who; });
  if (it == m_entries.end()) return;
  (*it)->who = nullptr;
  if (m_running != 0) {
    m_withdrawnInRun = true;
    return;
  }
  // Outside a run no other entry has lost its participant: this one goes alone.
  Spare(*it);
  m_entries.erase(it);
}

void QVTurnReactions::Spare(std::unique_ptr<Entry>& e) {
  constexpr std::size_t kSpareKept = 64;
  if (m_spare.size() >= kSpareKept) return;
  e->start = nullptr;
  e->end = nullptr;
  m_spare.push_back(std::move(e));
}

void QVTurnReactions::DropWithdrawn() {
  for (std::unique_ptr<Entry>& e : m_entries)
    if (!e->who) Spare(e);
  std::erase_if(m_entries, [](const std::unique_ptr<Entry>& e) { return !e || !e->who; });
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
  m_spare.clear();
  m_nextSeq = 1;
  m_listenedAt = ~std::uint64_t{0};
  m_running = 0;
  m_withdrawnInRun = false;
  m_afterRun.clear();
}
