#include "client/battle/rules/qv_battle_clock.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace {

constexpr QVBattlePhase kPhases[] = {QVBattlePhase::Start,    QVBattlePhase::Update,     QVBattlePhase::Timed,
                                     QVBattlePhase::Routines, QVBattlePhase::LateUpdate, QVBattlePhase::EndOfFrame};

bool IsTimed(QVBattlePhase phase) {
  return phase == QVBattlePhase::Timed || phase == QVBattlePhase::Routines || phase == QVBattlePhase::EndOfFrame;
}

bool IsListed(QVBattlePhase phase) {
  return phase == QVBattlePhase::Update || phase == QVBattlePhase::Routines || phase == QVBattlePhase::LateUpdate;
}

}  // namespace

QVBattleClock::Event QVBattleClock::NewEvent(QVBattlePhase phase, float delaySeconds, std::uint64_t listing,
                                             Call call) {
  const Now now = ReadNow();
  Event e;
  e.id = ++m_lastId;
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

QVBattleClock::EventId QVBattleClock::Enqueue(Event e, std::uint64_t listing) {
  const QVBattlePhase phase = e.phase;
  const EventId id = e.id;
  const Key key{phase == QVBattlePhase::Timed ? e.due : 0.0, IsListed(phase) ? listing : 0, id};
  m_index.emplace(id, std::make_pair(phase, key));
  QueueOf(phase).emplace(key, std::move(e));
  return id;
}

namespace {
// A carried id: this mark (the queues' ids count up from 1 and never reach
// it), the slot's use (odd while it holds an event) and the slot.
constexpr std::uint64_t kCarriedMark = std::uint64_t{1} << 63;
constexpr std::uint32_t kUseBits = 0x7fffffffu;
}  // namespace

QVBattleClock::EventId QVBattleClock::PostCarried(Carrier& carrier, QVBattlePhase phase, float delaySeconds,
                                                  Call call) {
  std::uint32_t slot;
  if (m_freeCarried.empty()) {
    slot = static_cast<std::uint32_t>(m_carried.size());
    m_carried.emplace_back();
  } else {
    slot = m_freeCarried.back();
    m_freeCarried.pop_back();
  }
  Carried& c = m_carried[slot];
  ++c.use;
  c.carrier = &carrier;
  c.call = std::move(call);
  ++m_carriedCount;
  const EventId id = kCarriedMark | (static_cast<std::uint64_t>(c.use & kUseBits) << 32) | slot;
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
  auto it = m_index.find(id);
  if (it == m_index.end()) return false;
  QueueOf(it->second.first).erase(it->second.second);
  m_index.erase(it);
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
  struct Walk {
    QVBattleClock& clock;
    ~Walk() { clock.m_walkPhase = -1; }
  } walk{*this};
  m_walkPhase = static_cast<int>(phase);
  // A call may post and cancel: the walk goes on after the key it ran, found
  // again each time. What a call posts in this turn is not eligible before
  // the key it ran, except for EndOfFrame, whose posts come after it.
  for (auto it = queue.begin(); it != queue.end();) {
    if (!Eligible(it->second)) {
      ++it;
      continue;
    }
    const Key key = it->first;
    m_walkListing = std::get<1>(key);
    // A look or a pass tells of what it finds itself.
    if (it->second.wait == RoutineWait::Plain) NoteActivity();
    Call call = std::move(it->second.call);
    m_index.erase(it->second.id);
    queue.erase(it);
    if (call) call();
    it = queue.upper_bound(key);
  }
}

void QVBattleClock::RunFrameAt(int frame, double time) {
  m_now = {frame, time};
  for (QVBattlePhase phase : kPhases) RunPhase(phase);
}

bool QVBattleClock::NeedsNextFrame() const {
  if (!QueueOf(QVBattlePhase::Start).empty() || !QueueOf(QVBattlePhase::Update).empty() ||
      !QueueOf(QVBattlePhase::LateUpdate).empty())
    return true;
  for (const auto& [key, e] : QueueOf(QVBattlePhase::EndOfFrame))
    if (e.due <= m_now.time + kEpsilon) return true;
  return false;
}

double QVBattleClock::NextDue() const {
  double due = std::numeric_limits<double>::infinity();
  for (QVBattlePhase phase : {QVBattlePhase::Timed, QVBattlePhase::Routines, QVBattlePhase::EndOfFrame})
    for (const auto& [key, e] : QueueOf(phase)) due = std::min(due, e.due);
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
      for (auto& [key, e] : QueueOf(QVBattlePhase::Routines))
        if (e.wait == RoutineWait::TimedLook && e.due <= time + kEpsilon) e.postFrame = m_now.frame + 1;
    }
  }
  RunFrameAt(m_now.frame + 1, time);
  return time;
}

bool QVBattleClock::PassedThrough(double time) const {
  // The pump passes through a frame only to start timed looks, when nothing
  // else would run in it: no start or updater, no timed call or destroy, no
  // step, no look each frame and no look that may see something new.
  if (!QueueOf(QVBattlePhase::Start).empty() || !QueueOf(QVBattlePhase::Update).empty() ||
      !QueueOf(QVBattlePhase::LateUpdate).empty())
    return false;
  for (QVBattlePhase phase : {QVBattlePhase::Timed, QVBattlePhase::EndOfFrame})
    for (const auto& [key, e] : QueueOf(phase))
      if (e.due <= time + kEpsilon) return false;
  bool passes = false, quietLooks = false;
  for (const auto& [key, e] : QueueOf(QVBattlePhase::Routines)) {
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
  m_index.clear();
  m_carried.clear();
  m_freeCarried.clear();
  m_carriedCount = 0;
  m_now = {};
  m_lastId = 0;
  m_lastListing = 0;
  m_phaseTurn = 0;
  m_activity = 0;
}
