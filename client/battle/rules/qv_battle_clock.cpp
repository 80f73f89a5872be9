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

QVBattleClock::EventId QVBattleClock::Post(QVBattlePhase phase, float delaySeconds, std::uint64_t listing,
                                           Call call) {
  const Now now = ReadNow();
  Event e;
  e.id = ++m_lastId;
  e.phase = phase;
  // A negative delay is none, as the engine's waits read it.
  e.due = IsTimed(phase) ? now.time + std::max(0.0, static_cast<double>(delaySeconds)) : 0.0;
  e.postFrame = now.frame;
  e.postPhase = m_phaseTurn;
  e.call = std::move(call);
  const Key key{phase == QVBattlePhase::Timed ? e.due : 0.0, IsListed(phase) ? listing : 0, e.id};
  m_index.emplace(e.id, std::make_pair(phase, key));
  QueueOf(phase).emplace(key, std::move(e));
  return m_lastId;
}

QVBattleClock::EventId QVBattleClock::PostCarried(Carrier& carrier, QVBattlePhase phase, float delaySeconds,
                                                  Call call) {
  const EventId id = ++m_lastId;
  m_carried.emplace(id, Carried{&carrier, std::move(call)});
  carrier.Carry(*this, id, phase, delaySeconds);
  return id;
}

bool QVBattleClock::Fire(EventId id) {
  auto it = m_carried.find(id);
  if (it == m_carried.end()) return false;
  Call call = std::move(it->second.call);
  m_carried.erase(it);
  if (call) call();
  return true;
}

bool QVBattleClock::Cancel(EventId id) {
  if (auto carried = m_carried.find(id); carried != m_carried.end()) {
    Carrier* carrier = carried->second.carrier;
    m_carried.erase(carried);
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
      return e.postPhase < m_phaseTurn;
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
  // A call may post and cancel: the walk goes on after the key it ran, found
  // again each time. What a call posts in this turn is not eligible before
  // the key it ran, except for EndOfFrame, whose posts come after it.
  for (auto it = queue.begin(); it != queue.end();) {
    if (!Eligible(it->second)) {
      ++it;
      continue;
    }
    const Key key = it->first;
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
  if (!NeedsNextFrame() && due < std::numeric_limits<double>::infinity() && due - time > frameStep)
    time = due;
  else
    time += frameStep;
  RunFrameAt(m_now.frame + 1, time);
  return time;
}

void QVBattleClock::Reset() {
  for (Queue& q : m_queues) q.clear();
  m_index.clear();
  m_carried.clear();
  m_now = {};
  m_lastId = 0;
  m_lastListing = 0;
  m_phaseTurn = 0;
}
