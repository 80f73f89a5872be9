#include "client/battle/rules/qv_battle_sequence.h"

#include <new>
#include <vector>

#include "client/battle/rules/qv_reused_slots.h"

// ---- the sequence ----

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kReuseFrames = false;
#else
constexpr bool kReuseFrames = true;
#endif

// A few frames given back, by size, kept for the next sequences of this
// thread. Plain (no destructor): a sequence may end after the thread's
// other objects are gone; the few kept are the process's to the end.
struct SpareFrames {
  static constexpr std::size_t kKept = 32;
  std::size_t count = 0;
  std::size_t sizes[kKept];
  void* frames[kKept];
};
constinit thread_local SpareFrames t_spare{};

}  // namespace

void* QVBattleSequence::promise_type::operator new(std::size_t size) {
  if (kReuseFrames) {
    SpareFrames& spare = t_spare;
    for (std::size_t i = spare.count; i-- > 0;) {
      if (spare.sizes[i] != size) continue;
      void* frame = spare.frames[i];
      --spare.count;
      spare.sizes[i] = spare.sizes[spare.count];
      spare.frames[i] = spare.frames[spare.count];
      return frame;
    }
  }
  return ::operator new(size);
}

void QVBattleSequence::promise_type::operator delete(void* frame, std::size_t size) noexcept {
  if (!frame) return;
  SpareFrames& spare = t_spare;
  if (kReuseFrames && spare.count < SpareFrames::kKept) {
    spare.sizes[spare.count] = size;
    spare.frames[spare.count] = frame;
    ++spare.count;
    return;
  }
  ::operator delete(frame, size);
}

bool QVBattleSequence::Step() {
  if (Done()) return true;
  Wait& wait = m_handle.promise().wait;
  // A child not taken by the driver goes with the step.
  if (wait.child) wait.child.destroy();
  wait = {};
  m_handle.resume();
  if (m_handle.done())
    if (std::exception_ptr thrown = std::exchange(m_handle.promise().thrown, {})) std::rethrow_exception(thrown);
  return m_handle.done();
}

const QVBattleSequence::Wait& QVBattleSequence::CurrentWait() const {
  static const Wait kNone;
  return Done() ? kNone : m_handle.promise().wait;
}

QVBattleSequence QVBattleSequence::TakeChild() {
  if (Done()) return {};
  return QVBattleSequence(std::exchange(m_handle.promise().wait.child, {}));
}

std::function<bool()> QVBattleSequence::TakeCondition() {
  if (Done()) return {};
  return std::exchange(m_handle.promise().wait.condition, {});
}

bool QVBattleSequence::ConditionHolds() const {
  const Wait& wait = CurrentWait();
  return wait.condition && wait.condition();
}

void QVBattleSequence::Destroy() {
  if (!m_handle) return;
  if (Handle child = std::exchange(m_handle.promise().wait.child, {})) child.destroy();
  std::exchange(m_handle, {}).destroy();
}

// ---- on the clock ----

QVBattleSequences::~QVBattleSequences() {
  for (Slot& slot : m_slots)
    if ((slot.use & 1u) && slot.run->pending) m_clock.Cancel(slot.run->pending);
}

QVBattleSequences::Run* QVBattleSequences::Find(RunId id) const {
  const auto slot = static_cast<std::uint32_t>(id);
  if (slot >= m_slots.size()) return nullptr;
  const Slot& s = m_slots[slot];
  return (s.use & 1u) && s.use == static_cast<std::uint32_t>(id >> 32) ? s.run.get() : nullptr;
}

QVBattleSequences::RunId QVBattleSequences::Add() {
  const std::uint32_t slot = TakeReusedSlot(m_slots, m_freeSlots);
  Slot& s = m_slots[slot];
  ++s.use;
  if (s.run)
    *s.run = Run{};
  else
    s.run = std::make_unique<Run>();
  ++m_count;
  return IdOf(s.use, slot);
}

void QVBattleSequences::Remove(RunId id) {
  const auto slot = static_cast<std::uint32_t>(id);
  Slot& s = m_slots[slot];
  ++s.use;
  if (s.run->name != 0) --m_names[s.run->name - 1].runs;
  s.run->sequence = {};
  m_freeSlots.push_back(slot);
  --m_count;
}

QVBattleSequences::RunId QVBattleSequences::Start(QVBattleSequence sequence) {
  return Begin(std::move(sequence), 0);
}

QVBattleSequences::RunId QVBattleSequences::Start(QVBattleSequence sequence, const void* owner,
                                                 std::string_view name) {
  return Begin(std::move(sequence), 0, owner, name.empty() ? 0 : NameIndex(name, true));
}

std::uint32_t QVBattleSequences::NameIndex(std::string_view name, bool add) {
  for (std::size_t i = 0; i < m_names.size(); ++i)
    if (m_names[i].text == name) return static_cast<std::uint32_t>(i + 1);
  if (!add) return 0;
  m_names.push_back({std::string(name)});
  return static_cast<std::uint32_t>(m_names.size());
}

void QVBattleSequences::Stop(const void* owner, std::string_view name) {
  const std::uint32_t index = name.empty() ? 0 : NameIndex(name, false);
  if (index != 0 && m_names[index - 1].runs != 0) StopOwned(owner, index);
}

void QVBattleSequences::StopAll(const void* owner) { StopOwned(owner, kAnyName); }

void QVBattleSequences::StopOwned(const void* owner, std::uint32_t name) {
  // Stopping may end others' waits but starts nothing in this walk: ids first.
  std::vector<RunId> owned;
  for (std::size_t i = 0; i < m_slots.size(); ++i) {
    const Slot& slot = m_slots[i];
    if ((slot.use & 1u) && slot.run->owner == owner && (name == kAnyName || slot.run->name == name))
      owned.push_back(IdOf(slot.use, static_cast<std::uint32_t>(i)));
  }
  for (RunId id : owned) Stop(id);
}

QVBattleSequences::Run* QVBattleSequences::FindKeptWaiting(RunId id) const {
  Run* run = Find(id);
  if (!run || run->running || run->held || run->sequence.CurrentWait().kind != QVBattleSequence::WaitKind::Until)
    return nullptr;
  return run;
}

bool QVBattleSequences::SetAside(RunId id) {
  Run* run = FindKeptWaiting(id);
  if (!run) return false;
  if (run->aside) return true;
  m_clock.NoteActivity();
  if (run->pending) m_clock.Cancel(std::exchange(run->pending, 0));
  run->aside = true;
  return true;
}

bool QVBattleSequences::Rejoin(RunId id) {
  Run* run = FindKeptWaiting(id);
  if (!run) return false;
  if (run->pending) m_clock.Cancel(std::exchange(run->pending, 0));
  run->aside = false;
  run->listing = m_clock.NewListing();
  run->lookMark = QVBattleClock::kOpenLook;
  m_clock.NoteActivity();  // as a start would
  PostLook(id, 0, true);
  return true;
}

QVBattleSequences::RunId QVBattleSequences::Begin(QVBattleSequence sequence, RunId waiter, const void* owner,
                                                  std::uint32_t name) {
  if (!sequence) return 0;
  const RunId id = Add();
  Run& run = *Find(id);
  run.sequence = std::move(sequence);
  run.owner = owner;
  run.name = name;
  if (name != 0) ++m_names[name - 1].runs;
  ++m_begun;
  run.listing = m_clock.NewListing();
  Advance(id);
  // The waiter is told of the end only from here on: one in the first part
  // is no wait.
  Run* it = Find(id);
  if (!it) return 0;
  it->waiter = waiter;
  return id;
}

void QVBattleSequences::Advance(RunId id) {
  for (;;) {
    Run* it = Find(id);
    if (!it) return;
    // Found again after the step: the body may start or stop runs.
    it->running = true;
    it->lookMark = QVBattleClock::kOpenLook;
    m_clock.NoteActivity();
    bool ended = true;
    try {
      ended = it->sequence.Step();
    } catch (...) {
      // It ended there: its waiter goes on, the throw goes to the clock's caller.
      Find(id)->running = false;
      Ended(id);
      throw;
    }
    it = Find(id);
    Run& run = *it;
    run.running = false;
    if (ended) {
      Ended(id);
      return;
    }
    if (run.stopRequested) {  // stopped in its own step: it ends at this wait
      Stop(id);
      return;
    }
    const QVBattleSequence::Wait& wait = run.sequence.CurrentWait();
    switch (wait.kind) {
      case QVBattleSequence::WaitKind::NextFrame:
      case QVBattleSequence::WaitKind::Seconds: {
        const float delay = wait.kind == QVBattleSequence::WaitKind::Seconds ? wait.seconds : 0.0f;
        run.pending = m_clock.Post(QVBattlePhase::Routines, delay, run.listing, [this, id] {
          if (Run* found = Find(id); found) found->pending = 0;
          Advance(id);
        });
        return;
      }
      case QVBattleSequence::WaitKind::Child: {
        // The child's first part runs now; one that ends in it is no wait.
        if (Begin(run.sequence.TakeChild(), id, run.owner) != 0) return;
        continue;
      }
      case QVBattleSequence::WaitKind::Shown:
        if (!m_presentation) continue;  // nothing shows it: no wait
        run.held = true;
        m_presentation->Show(*this, id, *wait.shown);
        return;
      case QVBattleSequence::WaitKind::Until:
        if (wait.seconds > 0) {
          PostLook(id, wait.fromNextFrame ? 0.0f : wait.seconds, !wait.fromNextFrame);
          return;
        }
        if (!wait.fromNextFrame && run.sequence.ConditionHolds()) continue;  // holds: no wait
        PostLook(id, 0, true);
        return;
      case QVBattleSequence::WaitKind::None:
        continue;
    }
  }
}

void QVBattleSequences::PostLook(RunId id, float seconds, bool looks) {
  Run& run = *Find(id);
  using Wait = QVBattleClock::RoutineWait;
  const QVBattleSequence::Wait& waits = run.sequence.CurrentWait();
  const float every = waits.seconds;
  const Wait wait = !looks         ? Wait::Pass
                    : every > 0    ? Wait::TimedLook
                    : waits.poll   ? Wait::FrameLook
                                   : Wait::ClockLook;
  // The call holds only the sequences and the run, so posting it allocates
  // nothing. The clock takes a pass on to its look, and a look with nothing
  // new to see on to its next wait, itself; it asks a poll's condition (it
  // lives in the sequence's wait until the run goes on) and takes one that
  // finds nothing on too, so the call mostly runs for one that holds.
  const QVBattleClock::Condition* condition = waits.poll ? &waits.condition : nullptr;
  run.pending = m_clock.PostRoutine(wait, seconds, run.listing, run.lookMark, every, [this, id] {
    const bool foundAhead = m_clock.TakeFoundAhead();
    const std::exception_ptr thrown = m_clock.TakeThrown();
    Run* found = Find(id);
    if (!found) return;
    found->pending = 0;
    const float period = found->sequence.CurrentWait().seconds;
    bool holds = foundAhead;
    try {
      if (thrown) std::rethrow_exception(thrown);
      if (!holds) holds = found->sequence.ConditionHolds();
    } catch (...) {
      // As a step that throws: the run ends there, its waiter goes on.
      Ended(id);
      throw;
    }
    if (holds) {
      Advance(id);
    } else {
      // Not yet: each frame, or the poll's seconds from the next frame; the
      // next look sees nothing new unless something else runs first.
      found->lookMark = m_clock.Activity();
      PostLook(id, 0, period <= 0);
    }
  }, condition);
}

bool QVBattleSequences::Release(RunId id) {
  Run* it = Find(id);
  if (!it || !it->held) return false;
  it->held = false;
  Advance(id);
  return true;
}

void QVBattleSequences::Ended(RunId id) {
  Run* it = Find(id);
  if (!it) return;
  const RunId waiter = it->waiter;
  QVBattleSequence done = std::move(it->sequence);
  Remove(id);
  done = {};  // its locals go before the waiter goes on
  if (waiter && IsRunning(waiter)) Advance(waiter);
}

void QVBattleSequences::Stop(RunId id) {
  Run* it = Find(id);
  if (!it) return;
  if (it->running) {
    it->stopRequested = true;
    return;
  }
  m_clock.NoteActivity();
  if (it->pending) m_clock.Cancel(it->pending);
  // Its child runs on, waited for by none.
  for (Slot& slot : m_slots)
    if ((slot.use & 1u) && slot.run->waiter == id) slot.run->waiter = 0;
  const RunId waiter = it->waiter;
  QVBattleSequence stopped = std::move(it->sequence);
  Remove(id);
  stopped = {};
  // A stopped child's waiter goes on at its own place in the next routine
  // phase, as a routine whose awaited one was stopped does.
  if (Run* w = Find(waiter); w && !w->pending)
    w->pending = m_clock.Post(QVBattlePhase::Routines, 0, w->listing, [this, waiter] {
      if (Run* found = Find(waiter); found) {
        found->pending = 0;
        // It stood at its child's wait: the step goes past it.
        Advance(waiter);
      }
    });
}
