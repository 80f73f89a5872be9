#include "client/ui/qv_timer_mgr.h"

#include <algorithm>

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/scheduler.h"

QVTimerMgr* QVTimerMgr::m_self = nullptr;

namespace {

// The timer the test picks, erased; the lists hold a timer or two, walked
// plainly.
template <class Test>
bool EraseFirst(std::vector<QVTimerMgr::QVTimer>& timers, Test test) {
  for (auto it = timers.begin(); it != timers.end(); ++it)
    if (test(*it)) {
      timers.erase(it);
      return true;
    }
  return false;
}

struct IdIs {
  QVTimerID id;
  bool operator()(const QVTimerMgr::QVTimer& t) const { return t.timerID == id; }
};

}  // namespace

void QVTimerMgr::Awake() {
  m_self = this;
  engine::DontDestroyOnLoad(gameObject());
  UpdateWants();
}

void QVTimerMgr::OnDestroy() {
  if (m_self == this) m_self = nullptr;
}

[[gnu::hot]] void QVTimerMgr::StartTimer(QVTimerID id, float delay, TimerCallBack callBack) {
  if (QVTimer* timer = Begin(id, delay, false)) timer->callBack = std::move(callBack);
}

[[gnu::hot]] void QVTimerMgr::StartTimer(QVTimerID id, float delay, TimerCallBack callBack, bool repeat) {
  if (QVTimer* timer = Begin(id, delay, repeat)) timer->callBack = std::move(callBack);
}

[[gnu::hot]] void QVTimerMgr::StartTimer(QVTimerID id, float delay, void (&callBack)()) {
  if (QVTimer* timer = Begin(id, delay, false)) timer->plain = &callBack;
}

[[gnu::hot]] QVTimerMgr::QVTimer* QVTimerMgr::Begin(QVTimerID id, float delay, bool repeat) {
  if (!m_self) {
    engine::Debug::LogError("No timer manager");
    return nullptr;
  }
  QVTimerMgr& self = *m_self;
  // The running timer of the id is replaced. The wishes are asked once, after
  // the new one is listed, unless the list ran empty between, as a stop would.
  if (EraseFirst(self.m_timerList, IdIs{id}) && self.m_timerList.empty()) self.UpdateWants();
  QVTimer& timer = self.m_timerList.emplace_back();
  timer.timerID = id;
  timer.delay = delay;
  timer.repeate = repeat;
  timer.serial = ++self.m_lastSerial;
  self.UpdateWants();
  return &timer;
}

void QVTimerMgr::StopTimer(QVTimerID id) {
  if (m_self) m_self->Stop(id);
}

bool QVTimerMgr::IsRunning(QVTimerID id) {
  if (!m_self) return false;
  return std::any_of(m_self->m_timerList.begin(), m_self->m_timerList.end(), IdIs{id});
}

void QVTimerMgr::Stop(QVTimerID id) {
  EraseFirst(m_timerList, IdIs{id});
  UpdateWants();
}

void QVTimerMgr::UpdateWants() {
  // Timers count frames' time steps: every frame must be stepped while any
  // runs, but one in which none fires need not run. With nothing listed (an
  // ended one to drop is listed), the update walk leaves it out.
  const bool wanted = !m_timerList.empty();
  SetCountsFrames(wanted);
  SetUpdatePaused(!wanted);
}

// The same float sums as Update's.
bool QVTimerMgr::QuietFrameActs(float deltaTime) const {
  return std::any_of(m_timerList.begin(), m_timerList.end(),
                     [deltaTime](const QVTimer& t) { return t.elapsed + deltaTime >= t.delay; });
}

void QVTimerMgr::CountQuietFrame(float deltaTime) {
  for (QVTimer& timer : m_timerList) timer.elapsed += deltaTime;
}

// Inline in the frame's count, which calls it for every fired one-shot.
inline void QVTimerMgr::DropEnded() {
  // Mostly the one that just fired, and the last.
  while (!m_timerList.empty() && m_timerList.back().ended) m_timerList.pop_back();
  for (size_t i = m_timerList.size(); i-- > 0;)
    if (m_timerList[i].ended) m_timerList.erase(m_timerList.begin() + static_cast<std::ptrdiff_t>(i));
  m_anyEnded = false;
}

void QVTimerMgr::Update() {
  // Most frames run no timer: answered without the counting pass's set-up.
  if (m_timerList.empty()) return;
  CountFrame();
}

[[gnu::hot]] void QVTimerMgr::CountFrame() {
  // Left listed by a callback that threw: those timers have ended.
  if (m_anyEnded) {
    DropEnded();
    if (m_timerList.empty()) return UpdateWants();
  }
  const float dt = engine::Time::deltaTime();
  // By index: callbacks may start and stop timers meanwhile.
  for (size_t i = 0; i < m_timerList.size(); ++i) {
    QVTimer& counted = m_timerList[i];
    counted.elapsed += dt;
    if (counted.elapsed < counted.delay) continue;
    counted.elapsed = 0;
    Fire(counted);
  }
  if (m_anyEnded) DropEnded();
  UpdateWants();
}

[[gnu::hot]] void QVTimerMgr::Fire(QVTimer& timer) {
  // The callback runs from a local: it may stop or replace its own timer,
  // and what it captured lives to its end. A one-shot is marked as ended
  // first, so a callback that throws cannot make it fire again.
  if (void (*const plain)() = timer.plain) {
    if (!timer.repeate) timer.ended = m_anyEnded = true;
    plain();
    return;
  }
  if (!timer.repeate) {
    timer.ended = m_anyEnded = true;
    if (!timer.callBack) return;
    const TimerCallBack callBack = std::move(timer.callBack);
    callBack();
    return;
  }
  if (!timer.callBack) return;
  // A repeating one gets its callback back after the run, thrown or not,
  // unless it was stopped meanwhile.
  struct PutBack {
    QVTimerMgr& mgr;
    std::uint64_t serial;
    TimerCallBack callBack;
    ~PutBack() {
      for (QVTimer& t : mgr.m_timerList)
        if (t.serial == serial) {
          t.callBack = std::move(callBack);
          return;
        }
    }
  } held{*this, timer.serial, std::move(timer.callBack)};
  held.callBack();
}
