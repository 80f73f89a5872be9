#include "client/battle/rules/qv_battle_clock.h"

#include <algorithm>
#include <iterator>
#include <limits>
#include <utility>

#include "client/battle/rules/qv_reused_slots.h"

namespace {

constexpr QVBattlePhase kPhases[] = {QVBattlePhase::Start,    QVBattlePhase::Update,     QVBattlePhase::Timed,
                                     QVBattlePhase::Routines, QVBattlePhase::LateUpdate, QVBattlePhase::EndOfFrame};

bool IsTimed(QVBattlePhase phase) {
  return phase == QVBattlePhase::Timed || phase == QVBattlePhase::Routines || phase == QVBattlePhase::EndOfFrame;
}

bool IsListed(QVBattlePhase phase) {
  return phase == QVBattlePhase::Update || phase == QVBattlePhase::Routines || phase == QVBattlePhase::LateUpdate;
}

// An id: the slot's use (odd while it holds an event) and the slot, with
// this mark for a carried one.
constexpr std::uint64_t kCarriedMark = std::uint64_t{1} << 63;
constexpr std::uint32_t kUseBits = 0x7fffffffu;

std::uint64_t IdOf(std::uint32_t use, std::uint32_t slot) {
  return (static_cast<std::uint64_t>(use & kUseBits) << 32) | slot;
}

}  // namespace

QVBattleClock::EventId QVBattleClock::Post(QVBattlePhase phase, float delaySeconds, std::uint64_t listing,
                                           Call call) {
  return Enqueue(phase, delaySeconds, listing, RoutineWait::Plain, kOpenLook, 0, std::move(call));
}

QVBattleClock::EventId QVBattleClock::PostEachFrame(std::uint64_t listing, Call call) {
  const EventId id = Enqueue(QVBattlePhase::Update, 0, listing, RoutineWait::Plain, kOpenLook, 0, std::move(call));
  m_events[static_cast<std::uint32_t>(id)].repeats = true;
  return id;
}

QVBattleClock::EventId QVBattleClock::PostRoutine(RoutineWait wait, float delaySeconds, std::uint64_t listing,
                                                  std::uint64_t lookMark, float every, Call call,
                                                  const Condition* condition) {
  const bool asks = condition && *condition && (wait == RoutineWait::FrameLook || wait == RoutineWait::TimedLook ||
                                                wait == RoutineWait::Pass);
  return Enqueue(QVBattlePhase::Routines, delaySeconds, listing, wait, lookMark, every, std::move(call),
                 asks ? condition : nullptr);
}

QVBattleClock::Key QVBattleClock::KeyOf(const Event& e) {
  return {e.phase == QVBattlePhase::Timed ? e.due : 0.0, IsListed(e.phase) ? e.listing : 0, e.order};
}

inline bool QVBattleClock::Eligible(QVBattlePhase phase, const Entry& entry) const {
  switch (phase) {
    case QVBattlePhase::Start:
      return entry.postFrame < m_now.frame;
    case QVBattlePhase::Update:
    case QVBattlePhase::LateUpdate: {
      const Event& e = m_events[entry.slot];
      return e.postPhase < m_phaseTurn || (e.postedAfter != kNotInWalk && e.listing > e.postedAfter);
    }
    case QVBattlePhase::Timed:
    case QVBattlePhase::Routines:
      return entry.postFrame < m_now.frame && entry.due <= m_now.time + kEpsilon;
    case QVBattlePhase::EndOfFrame:
      return entry.due <= m_now.time + kEpsilon;
  }
  return false;
}

inline bool QVBattleClock::AskLook(const Entry& entry, std::exception_ptr& thrown) {
  try {
    return (*entry.condition)();
  } catch (...) {
    thrown = std::current_exception();
    return false;
  }
}

inline bool QVBattleClock::Quiet(const Entry& entry) const {
  switch (entry.wait) {
    case RoutineWait::Pass:
      return true;
    case RoutineWait::FrameLook:
    case RoutineWait::TimedLook:
      return entry.lookMark == m_activity;
    case RoutineWait::Plain:
    case RoutineWait::ClockLook:
      return false;
  }
  return false;
}

QVBattleClock::Queue::iterator QVBattleClock::After(Queue& queue, const Key& key) {
  return std::upper_bound(queue.begin(), queue.end(), key, [](const Key& k, const Entry& e) { return k < e.key; });
}

QVBattleClock::EventId QVBattleClock::Enqueue(QVBattlePhase phase, float delaySeconds, std::uint64_t listing,
                                              RoutineWait wait, std::uint64_t lookMark, float every,
                                              Call&& call, const Condition* condition) {
  const Now now = ReadNow();
  const std::uint32_t slot = TakeReusedSlot(m_events, m_freeEvents);
  Event& e = m_events[slot];
  ++e.use;
  e.order = ++m_lastId;
  e.phase = phase;
  // A negative delay is none, as the engine's waits read it.
  e.due = IsTimed(phase) ? now.time + std::max(0.0, static_cast<double>(delaySeconds)) : 0.0;
  e.postPhase = m_phaseTurn;
  e.listing = listing;
  e.postedAfter = m_walkPhase == static_cast<int>(phase) ? m_walkListing : kNotInWalk;
  e.call = std::move(call);
  e.repeats = false;
  ++m_eventCount;
  const Entry entry{KeyOf(e), slot, now.frame, e.due, wait, every, lookMark, condition, false};
  const int p = static_cast<int>(phase);
  Queue& queue = m_queues[p];
  ++m_live[p];
  const EventId id = IdOf(e.use, slot);
  // Mostly posted last in its phase, or as the next step of the event just
  // run, whose place in the walk is free: it takes that place.
  if (queue.empty() || queue.back().key < entry.key) {
    queue.push_back(entry);
    return id;
  }
  // The next step of what runs: its place is the empty one just left.
  if (m_walkPhase == p && m_walkIndex < queue.size()) {
    Entry& left = queue[m_walkIndex];
    if (left.slot == kGone && left.key < entry.key &&
        (m_walkIndex + 1 == queue.size() || entry.key < queue[m_walkIndex + 1].key)) {
      left = entry;
      return id;
    }
  }
  const auto at = After(queue, entry.key);
  if (at != queue.begin() && std::prev(at)->slot == kGone) {
    *std::prev(at) = entry;
    return id;
  }
  queue.insert(at, entry);
  ++m_queueShifts;
  return id;
}

std::size_t QVBattleClock::QueuedSlot(EventId id) const {
  const std::size_t none = m_events.size();
  if (id & kCarriedMark) return none;
  const std::uint32_t slot = static_cast<std::uint32_t>(id);
  if (slot >= m_events.size()) return none;
  const std::uint32_t use = m_events[slot].use;
  if (!(use & 1u) || (use & kUseBits) != static_cast<std::uint32_t>((id >> 32) & kUseBits)) return none;
  return slot;
}

void QVBattleClock::FreeEvent(std::uint32_t slot) {
  Event& e = m_events[slot];
  ++e.use;
  e.call = nullptr;
  m_freeEvents.push_back(slot);
  --m_eventCount;
}


QVBattleClock::EventId QVBattleClock::PostCarried(Carrier& carrier, QVBattlePhase phase, float delaySeconds,
                                                  Call call) {
  const std::uint32_t slot = TakeReusedSlot(m_carried, m_freeCarried);
  Carried& c = m_carried[slot];
  ++c.use;
  c.carrier = &carrier;
  c.call = std::move(call);
  ++m_carriedCount;
  const EventId id = kCarriedMark | IdOf(c.use, slot);
  carrier.Carry(*this, id, phase, delaySeconds);
  return id;
}

std::size_t QVBattleClock::CarriedSlot(EventId id) const {
  const std::size_t none = m_carried.size();
  if (!(id & kCarriedMark)) return none;
  const std::uint32_t slot = static_cast<std::uint32_t>(id);
  if (slot >= m_carried.size()) return none;
  const std::uint32_t use = m_carried[slot].use;
  if (!(use & 1u) || (use & kUseBits) != static_cast<std::uint32_t>((id >> 32) & kUseBits)) return none;
  return slot;
}

bool QVBattleClock::TakeCarried(EventId id, Carrier** carrier, Call* call) {
  const std::size_t slot = CarriedSlot(id);
  if (slot == m_carried.size()) return false;
  Carried* c = &m_carried[slot];
  ++c->use;
  if (carrier) *carrier = c->carrier;
  if (call) *call = std::move(c->call);
  c->call = nullptr;
  c->carrier = nullptr;
  m_freeCarried.push_back(static_cast<std::uint32_t>(id));
  --m_carriedCount;
  return true;
}

bool QVBattleClock::Fire(EventId id) {
  Call call;
  if (!TakeCarried(id, nullptr, &call)) return false;
  if (call) call();
  return true;
}

bool QVBattleClock::Cancel(EventId id) {
  if (Carrier* carrier = nullptr; TakeCarried(id, &carrier)) {
    carrier->Uncarry(*this, id);
    return true;
  }
  const std::size_t slot = QueuedSlot(id);
  if (slot == m_events.size()) return false;
  const Event& e = m_events[slot];
  const Key key = KeyOf(e);
  Queue& queue = QueueOf(e.phase);
  auto it = std::lower_bound(queue.begin(), queue.end(), key, [](const Entry& a, const Key& k) { return a.key < k; });
  if (it != queue.end() && it->slot == slot) {
    // The phase being walked keeps its places until the walk ends.
    if (m_walkPhase == static_cast<int>(e.phase)) {
      it->slot = kGone;
      m_goneInWalk = true;
    } else {
      queue.erase(it);
      ++m_queueShifts;
    }
    --m_live[static_cast<int>(e.phase)];
  }
  FreeEvent(static_cast<std::uint32_t>(slot));
  return true;
}


void QVBattleClock::RunPhase(QVBattlePhase phase) {
  ++m_phaseTurn;
  Queue& queue = QueueOf(phase);
  if (queue.empty()) return;
  // What ran leaves its place empty until the walk ends (kGone), so the
  // walk moves no entry and a step posted by what ran takes its place.
  struct Walk {
    QVBattleClock& clock;
    Queue& queue;
    ~Walk() {
      clock.m_walkPhase = -1;
      if (std::exchange(clock.m_goneInWalk, false))
        std::erase_if(queue, [](const Entry& e) { return e.slot == kGone; });
    }
  } walk{*this, queue};
  m_walkPhase = static_cast<int>(phase);
  m_goneInWalk = false;
  // A call may post and cancel: the walk goes on after the key it ran, found
  // again each time. What a call posts in this turn is not eligible before
  // the key it ran, except for EndOfFrame, whose posts come after it.
  for (auto it = queue.begin(); it != queue.end();) {
    if (it->slot == kGone) {
      ++it;
      continue;
    }
    if (!Eligible(phase, *it)) {
      ++it;
      continue;
    }
    if (phase == QVBattlePhase::Routines && TakeOnQuiet(*it)) {
      ++it;
      continue;
    }
    // A look that brings its condition is asked here: finding nothing, it
    // looks again from where it stands, as its call would have it.
    if (it->condition && !it->foundAhead) {
      it->foundAhead = AskLook(*it, m_thrown);
      if (!it->foundAhead && !m_thrown) {
        it->lookMark = m_activity;
        TakeOnQuiet(*it);
        ++it;
        continue;
      }
    }
    Event& e = m_events[it->slot];
    const Key key = it->key;
    m_walkListing = std::get<1>(key);
    m_walkIndex = static_cast<std::size_t>(it - queue.begin());
    const std::uint64_t shiftsBefore = m_queueShifts;
    // A look or a pass tells of what it finds itself.
    if (it->wait == RoutineWait::Plain) NoteActivity();
    if (e.repeats) {
      // It stays where it is, as if posted again now at its own place: not
      // again in this walk. Its call is kept aside while it runs (a post may
      // move the slots) and put back unless it was cancelled meanwhile.
      e.postPhase = m_phaseTurn;
      e.postedAfter = e.listing;
      struct Kept {
        QVBattleClock& clock;
        std::uint32_t slot, use;
        Call call;
        ~Kept() {
          if (clock.m_events[slot].use == use) clock.m_events[slot].call = std::move(call);
        }
      } kept{*this, it->slot, e.use, std::move(e.call)};
      if (kept.call) kept.call();
    } else {
      Call call = std::move(e.call);
      FreeEvent(it->slot);
      it->slot = kGone;
      m_goneInWalk = true;
      --m_live[static_cast<int>(phase)];
      m_foundAhead = it->foundAhead;
      struct Answered {
        QVBattleClock& clock;
        ~Answered() {
          clock.m_foundAhead = false;
          clock.m_thrown = nullptr;
        }
      } answered{*this};
      if (call) call();
    }
    // Nothing moved: the walk looks again at the place it ran (a step of
    // what ran may have taken it), else finds its way back by the key.
    it = m_queueShifts == shiftsBefore ? queue.begin() + static_cast<std::ptrdiff_t>(m_walkIndex) : After(queue, key);
  }
}


bool QVBattleClock::TakeOnQuiet(Entry& entry) {
  if (!Quiet(entry)) return false;
  if (entry.wait == RoutineWait::Pass) {
    // The frame its look counts from: the look, its seconds on.
    entry.wait = RoutineWait::TimedLook;
    entry.due = m_now.time + std::max(0.0, static_cast<double>(entry.every));
  } else if (entry.wait == RoutineWait::TimedLook) {
    // Found nothing: its next seconds count from the next frame.
    entry.wait = RoutineWait::Pass;
    entry.due = m_now.time;
  }  // a look each frame looks again next frame
  entry.postFrame = m_now.frame;
  entry.foundAhead = false;
  return true;
}

bool QVBattleClock::LooksFindNothing() {
  // Nothing runs between these asks and the looks' own turns in this frame
  // (no start, update, timed call or step is due): each would find the same.
  for (Entry& entry : QueueOf(QVBattlePhase::Routines)) {
    if (entry.slot == kGone || !Eligible(QVBattlePhase::Routines, entry) || Quiet(entry)) continue;
    // A throw: its own turn asks again, and the throw goes on from there.
    std::exception_ptr threw;
    if (AskLook(entry, threw) || threw) {
      entry.foundAhead = !threw;
      return false;
    }
    // Found nothing: quiet from here, so its turn takes it on without a call.
    entry.lookMark = m_activity;
  }
  return true;
}

void QVBattleClock::EnterFrame(int frame, double time) {
  m_frameDelta = time - m_now.time;
  m_now = {frame, time};
}

void QVBattleClock::RunPhases() {
  for (QVBattlePhase phase : kPhases) {
    if (QueueOf(phase).empty())
      ++m_phaseTurn;  // the turn RunPhase counts for nothing
    else
      RunPhase(phase);
  }
}

void QVBattleClock::RunFrameAt(int frame, double time) {
  EnterFrame(frame, time);
  RunPhases();
}

bool QVBattleClock::EveryFrameLive() const {
  return Live(QVBattlePhase::Start) || Live(QVBattlePhase::Update) || Live(QVBattlePhase::LateUpdate);
}

inline double QVBattleClock::TimedAndDestroysDue(bool* destroyNow) const {
  double due = std::numeric_limits<double>::infinity();
  for (const Entry& entry : QueueOf(QVBattlePhase::Timed))
    if (entry.slot != kGone) {
      // In due order: the first is the earliest.
      due = entry.due;
      break;
    }
  for (const Entry& entry : QueueOf(QVBattlePhase::EndOfFrame)) {
    if (entry.slot == kGone) continue;
    due = std::min(due, entry.due);
    if (destroyNow) *destroyNow = *destroyNow || entry.due <= m_now.time + kEpsilon;
  }
  return due;
}

QVBattleClock::Dues QVBattleClock::EarliestDues() const {
  constexpr double kNone = std::numeric_limits<double>::infinity();
  Dues dues{kNone, kNone, kNone, kNone, false};
  dues.all = dues.busy = dues.runs = TimedAndDestroysDue(&dues.destroyNow);
  for (const Entry& entry : QueueOf(QVBattlePhase::Routines)) {
    if (entry.slot == kGone) continue;
    dues.all = std::min(dues.all, entry.due);
    if (Quiet(entry)) {
      // A poll each frame that found nothing, with nothing run since, would
      // find the same.
      if (entry.wait != RoutineWait::FrameLook) dues.busy = std::min(dues.busy, entry.due);
      continue;
    }
    dues.busy = std::min(dues.busy, entry.due);
    if (entry.condition)
      dues.looks = std::min(dues.looks, entry.due);
    else
      dues.runs = std::min(dues.runs, entry.due);
  }
  return dues;
}

QVBattleClock::FrameStep QVBattleClock::NextFrameAt(double frameStep, double busy, double all, bool nextFrame) const {
  FrameStep next{m_now.time, 1, true};
  // As the pump steps: a frame step while anything needs every frame or the
  // next event is no further; else straight onto that event's time, or,
  // while polls wait that would find nothing new, through their frames to
  // the first at that time (their looks there come in whole frames).
  if (!nextFrame && busy < std::numeric_limits<double>::infinity() && busy - next.time > frameStep) {
    next.stepped = false;
    if (all < busy) {
      next.time += frameStep;
      while (next.time + kEpsilon < busy) {
        next.time += frameStep;
        ++next.frames;
      }
    } else {
      next.time = busy;
    }
  } else {
    next.time += frameStep;
  }
  return next;
}

void QVBattleClock::PassThroughAt(double time) {
  if (!PassedThrough(time)) return;
  // Its quiet looks stay due: they look in the next frame.
  for (Entry& entry : QueueOf(QVBattlePhase::Routines)) {
    if (entry.slot != kGone && entry.wait == RoutineWait::TimedLook && entry.due <= time + kEpsilon)
      entry.postFrame = m_now.frame + 1;
  }
}

void QVBattleClock::TakeOnQuietFrame() {
  m_phaseTurn += std::size(kPhases);
  const double now = m_now.time + kEpsilon;
  for (Entry& entry : QueueOf(QVBattlePhase::Routines))
    if (entry.slot != kGone && entry.postFrame < m_now.frame && entry.due <= now) TakeOnQuiet(entry);
}

double QVBattleClock::RunFrame(double frameStep) {
  RunOneFrame(frameStep);
  return m_now.time;
}

bool QVBattleClock::RunOneFrame(double frameStep) {
  const Dues dues = EarliestDues();
  const bool everyFrame = EveryFrameLive();
  const FrameStep next = NextFrameAt(frameStep, dues.busy, dues.all, everyFrame || dues.destroyNow);
  if (next.stepped) PassThroughAt(next.time);
  EnterFrame(m_now.frame + next.frames, next.time);
  // What was posted before this frame is due in it by its time alone (a
  // passed-through frame holds back only quiet looks).
  const double now = next.time + kEpsilon;
  const FrameKind kind = everyFrame || dues.runs <= now ? FrameKind::Busy
                         : dues.looks <= now            ? FrameKind::Looks
                                                        : FrameKind::Quiet;
  if (kind == FrameKind::Busy || (kind == FrameKind::Looks && !LooksFindNothing())) {
    RunPhases();
    return true;
  }
  // Passes and quiet looks only, or looks that found nothing: each taken on
  // where it stands, no phase run.
  TakeOnQuietFrame();
  return false;
}

double QVBattleClock::RunFrames(double frameStep, double until) {
  while (m_now.time < until && !RunOneFrame(frameStep)) RunQuietStretch(frameStep, until);
  return m_now.time;
}

void QVBattleClock::RunQuietStretch(double frameStep, double until) {
  // Nothing is posted, cancelled or run until a frame runs its phases: what
  // would run stays as it is and waits, the quiet looks each frame stay due
  // and quiet, and only the passes and quiet timed looks move, in place.
  constexpr double kNone = std::numeric_limits<double>::infinity();
  double busy = TimedAndDestroysDue(nullptr);  // the earliest due of what would run
  double frameLooks = kNone;
  bool eachFrame = false;  // a look each frame: no frame is passed through
  m_stretch.clear();
  for (Entry& entry : QueueOf(QVBattlePhase::Routines)) {
    if (entry.slot == kGone) continue;
    eachFrame = eachFrame || entry.wait == RoutineWait::FrameLook || entry.wait == RoutineWait::ClockLook;
    if (!Quiet(entry))
      busy = std::min(busy, entry.due);
    else if (entry.wait == RoutineWait::FrameLook)
      frameLooks = std::min(frameLooks, entry.due);
    else
      m_stretch.push_back(&entry);
  }
  bool entered = false;
  while (m_now.time < until) {
    double passes = kNone;
    for (const Entry* entry : m_stretch) passes = std::min(passes, entry->due);
    const double stepBusy = std::min(busy, passes);
    const FrameStep next = NextFrameAt(frameStep, stepBusy, std::min(stepBusy, frameLooks), false);
    // Something may run in that frame: it is the whole frame's to run.
    if (busy <= next.time + kEpsilon) break;
    if (next.stepped && !eachFrame) PassThroughAt(next.time);
    EnterFrame(m_now.frame + next.frames, next.time);
    m_phaseTurn += std::size(kPhases);
    const double now = m_now.time + kEpsilon;
    for (Entry* entry : m_stretch)
      if (entry->postFrame < m_now.frame && entry->due <= now) TakeOnQuiet(*entry);
    entered = true;
  }
  if (!entered) return;
  // The looks each frame, taken on in every frame they were due in: as the
  // last one leaves them.
  const double now = m_now.time + kEpsilon;
  for (Entry& entry : QueueOf(QVBattlePhase::Routines))
    if (entry.slot != kGone && entry.wait == RoutineWait::FrameLook && Quiet(entry) && entry.due <= now)
      entry.postFrame = m_now.frame;
}

bool QVBattleClock::PassedThrough(double time) const {
  // The pump passes through a frame only to start timed looks, when nothing
  // else would run in it: no start or updater, no timed call or destroy, no
  // step, no look each frame and no look that may see something new.
  if (EveryFrameLive()) return false;
  for (QVBattlePhase phase : {QVBattlePhase::Timed, QVBattlePhase::EndOfFrame})
    for (const Entry& entry : QueueOf(phase))
      if (entry.slot != kGone && entry.due <= time + kEpsilon) return false;
  bool passes = false, quietLooks = false;
  for (const Entry& entry : QueueOf(QVBattlePhase::Routines)) {
    if (entry.slot == kGone) continue;
    const bool dueThen = entry.postFrame <= m_now.frame && entry.due <= time + kEpsilon;
    switch (entry.wait) {
      case RoutineWait::FrameLook:
      case RoutineWait::ClockLook:
        return false;
      case RoutineWait::Plain:
        if (dueThen) return false;
        break;
      case RoutineWait::Pass:
        passes = passes || dueThen;
        break;
      case RoutineWait::TimedLook:
        if (!dueThen) break;
        if (entry.lookMark != m_activity) return false;
        quietLooks = true;
        break;
    }
  }
  return passes && quietLooks;
}

void QVBattleClock::Reset() {
  for (Queue& q : m_queues) q.clear();
  m_events.clear();
  m_freeEvents.clear();
  m_eventCount = 0;
  for (std::size_t& live : m_live) live = 0;
  m_carried.clear();
  m_freeCarried.clear();
  m_carriedCount = 0;
  m_now = {};
  m_frameDelta = 0;
  m_lastId = 0;
  m_lastListing = 0;
  m_phaseTurn = 0;
  m_activity = 0;
}
