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

QVBattleClock::Event QVBattleClock::NewEvent(QVBattlePhase phase, float delaySeconds, std::uint64_t listing,
                                             Call call) {
  const Now now = ReadNow();
  Event e;
  e.order = ++m_lastId;
  e.phase = phase;
  // A negative delay is none, as the engine's waits read it.
  e.due = IsTimed(phase) ? now.time + std::max(0.0, static_cast<double>(delaySeconds)) : 0.0;
  e.postFrame = now.frame;
  e.postPhase = m_phaseTurn;
  e.listing = listing;
  if (m_walkPhase == static_cast<int>(phase)) e.postedAfter = m_walkListing;
  e.call = std::move(call);
  return e;
}

QVBattleClock::EventId QVBattleClock::Post(QVBattlePhase phase, float delaySeconds, std::uint64_t listing,
                                           Call call) {
  return Enqueue(NewEvent(phase, delaySeconds, listing, std::move(call)), listing);
}

QVBattleClock::EventId QVBattleClock::PostRoutine(RoutineWait wait, float delaySeconds, std::uint64_t listing,
                                                  std::uint64_t lookMark, Call call) {
  Event e = NewEvent(QVBattlePhase::Routines, delaySeconds, listing, std::move(call));
  e.wait = wait;
  e.lookMark = lookMark;
  return Enqueue(std::move(e), listing);
}

QVBattleClock::Key QVBattleClock::KeyOf(const Event& e) {
  return {e.phase == QVBattlePhase::Timed ? e.due : 0.0, IsListed(e.phase) ? e.listing : 0, e.order};
}

QVBattleClock::Queue::iterator QVBattleClock::After(Queue& queue, const Key& key) {
  return std::upper_bound(queue.begin(), queue.end(), key, [](const Key& k, const Entry& e) { return k < e.key; });
}

QVBattleClock::EventId QVBattleClock::Enqueue(Event e, std::uint64_t listing) {
  e.listing = listing;
  const std::uint32_t slot = TakeReusedSlot(m_events, m_freeEvents);
  Event& kept = m_events[slot];
  e.use = kept.use + 1;
  kept = std::move(e);
  ++m_eventCount;
  const Key key = KeyOf(kept);
  const int phase = static_cast<int>(kept.phase);
  Queue& queue = m_queues[phase];
  ++m_live[phase];
  const EventId id = IdOf(kept.use, slot);
  // Mostly posted last in its phase, or as the next step of the event just
  // run, whose place in the walk is free: it takes that place.
  if (queue.empty() || queue.back().key < key) {
    queue.push_back({key, slot});
    return id;
  }
  // The next step of what runs: its place is the empty one just left.
  if (m_walkPhase == phase && m_walkIndex < queue.size()) {
    Entry& left = queue[m_walkIndex];
    if (left.slot == kGone && left.key < key &&
        (m_walkIndex + 1 == queue.size() || key < queue[m_walkIndex + 1].key)) {
      left = {key, slot};
      return id;
    }
  }
  const auto at = After(queue, key);
  if (at != queue.begin() && std::prev(at)->slot == kGone) {
    *std::prev(at) = {key, slot};
    return id;
  }
  queue.insert(at, Entry{key, slot});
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
    } else {
      queue.erase(it);
      ++m_queueShifts;
    }
    --m_live[static_cast<int>(e.phase)];
  }
  FreeEvent(static_cast<std::uint32_t>(slot));
  return true;
}

bool QVBattleClock::Eligible(const Event& e) const {
  switch (e.phase) {
    case QVBattlePhase::Start:
      return e.postFrame < m_now.frame;
    case QVBattlePhase::Update:
    case QVBattlePhase::LateUpdate:
      return e.postPhase < m_phaseTurn || (e.postedAfter != kNotInWalk && e.listing > e.postedAfter);
    case QVBattlePhase::Timed:
    case QVBattlePhase::Routines:
      return e.postFrame < m_now.frame && e.due <= m_now.time + kEpsilon;
    case QVBattlePhase::EndOfFrame:
      return e.due <= m_now.time + kEpsilon;
  }
  return false;
}

void QVBattleClock::RunPhase(QVBattlePhase phase) {
  ++m_phaseTurn;
  Queue& queue = QueueOf(phase);
  // What ran leaves its place empty until the walk ends (kGone), so the
  // walk moves no entry and a step posted by what ran takes its place.
  struct Walk {
    QVBattleClock& clock;
    Queue& queue;
    ~Walk() {
      clock.m_walkPhase = -1;
      std::erase_if(queue, [](const Entry& e) { return e.slot == kGone; });
    }
  } walk{*this, queue};
  m_walkPhase = static_cast<int>(phase);
  // A call may post and cancel: the walk goes on after the key it ran, found
  // again each time. What a call posts in this turn is not eligible before
  // the key it ran, except for EndOfFrame, whose posts come after it.
  for (auto it = queue.begin(); it != queue.end();) {
    if (it->slot == kGone) {
      ++it;
      continue;
    }
    Event& e = m_events[it->slot];
    if (!Eligible(e)) {
      ++it;
      continue;
    }
    const Key key = it->key;
    m_walkListing = std::get<1>(key);
    m_walkIndex = static_cast<std::size_t>(it - queue.begin());
    const std::uint64_t shiftsBefore = m_queueShifts;
    // A look or a pass tells of what it finds itself.
    if (e.wait == RoutineWait::Plain) NoteActivity();
    Call call = std::move(e.call);
    FreeEvent(it->slot);
    it->slot = kGone;
    --m_live[static_cast<int>(phase)];
    if (call) call();
    // Nothing moved: the walk looks again at the place it ran (a step of
    // what ran may have taken it), else finds its way back by the key.
    it = m_queueShifts == shiftsBefore ? queue.begin() + static_cast<std::ptrdiff_t>(m_walkIndex) : After(queue, key);
  }
}

void QVBattleClock::RunFrameAt(int frame, double time) {
  m_frameDelta = time - m_now.time;
  m_now = {frame, time};
  for (QVBattlePhase phase : kPhases) RunPhase(phase);
}

bool QVBattleClock::NeedsNextFrame() const {
  if (Live(QVBattlePhase::Start) || Live(QVBattlePhase::Update) || Live(QVBattlePhase::LateUpdate))
    return true;
  for (const Entry& entry : QueueOf(QVBattlePhase::EndOfFrame))
    if (entry.slot != kGone && m_events[entry.slot].due <= m_now.time + kEpsilon) return true;
  return false;
}

double QVBattleClock::NextDue() const {
  double due = std::numeric_limits<double>::infinity();
  for (QVBattlePhase phase : {QVBattlePhase::Timed, QVBattlePhase::Routines, QVBattlePhase::EndOfFrame})
    for (const Entry& entry : QueueOf(phase))
      if (entry.slot != kGone) due = std::min(due, m_events[entry.slot].due);
  return due;
}

double QVBattleClock::RunFrame(double frameStep) {
  double time = m_now.time;
  const double due = NextDue();
  // As the pump steps: a frame step while anything needs every frame or the
  // next event is no further; else straight onto that event's time.
  if (!NeedsNextFrame() && due < std::numeric_limits<double>::infinity() && due - time > frameStep) {
    time = due;
  } else {
    time += frameStep;
    if (PassedThrough(time)) {
      // Its quiet looks stay due: they look in the next frame.
      for (const Entry& entry : QueueOf(QVBattlePhase::Routines)) {
        if (entry.slot == kGone) continue;
        if (Event& e = m_events[entry.slot]; e.wait == RoutineWait::TimedLook && e.due <= time + kEpsilon)
          e.postFrame = m_now.frame + 1;
      }
    }
  }
  RunFrameAt(m_now.frame + 1, time);
  return time;
}

bool QVBattleClock::PassedThrough(double time) const {
  // The pump passes through a frame only to start timed looks, when nothing
  // else would run in it: no start or updater, no timed call or destroy, no
  // step, no look each frame and no look that may see something new.
  if (Live(QVBattlePhase::Start) || Live(QVBattlePhase::Update) || Live(QVBattlePhase::LateUpdate))
    return false;
  for (QVBattlePhase phase : {QVBattlePhase::Timed, QVBattlePhase::EndOfFrame})
    for (const Entry& entry : QueueOf(phase))
      if (entry.slot != kGone && m_events[entry.slot].due <= time + kEpsilon) return false;
  bool passes = false, quietLooks = false;
  for (const Entry& entry : QueueOf(QVBattlePhase::Routines)) {
    if (entry.slot == kGone) continue;
    const Event& e = m_events[entry.slot];
    const bool dueThen = e.postFrame <= m_now.frame && e.due <= time + kEpsilon;
    switch (e.wait) {
      case RoutineWait::FrameLook:
        return false;
      case RoutineWait::Plain:
        if (dueThen) return false;
        break;
      case RoutineWait::Pass:
        passes = passes || dueThen;
        break;
      case RoutineWait::TimedLook:
        if (!dueThen) break;
        if (e.lookMark != m_activity) return false;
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
