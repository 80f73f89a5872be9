#include "client/ui/qv_timer_mgr.h"

#include <algorithm>

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/scheduler.h"

QVTimerMgr* QVTimerMgr::m_self = nullptr;

namespace {

// Timers that ran out and nothing holds any more, emptied, for the next start:
// battles start a timer for nearly every action.
constexpr size_t kSpareTimers = 8;

constinit std::vector<std::shared_ptr<QVTimerMgr::QVTimer>> s_spare;

void KeepSpare(std::shared_ptr<QVTimerMgr::QVTimer>& timer) {
  if (timer.use_count() != 1 || s_spare.size() >= kSpareTimers) return;
  timer->callBack = nullptr;
  s_spare.push_back(std::move(timer));
}

}  // namespace

void QVTimerMgr::Awake() {
  m_self = this;
  engine::DontDestroyOnLoad(gameObject());
}

void QVTimerMgr::OnDestroy() {
  if (m_self == this) m_self = nullptr;
}

void QVTimerMgr::StartTimer(QVTimerID id, float delay, TimerCallBack callBack) {
  Begin(id, delay, std::move(callBack), false);
}

void QVTimerMgr::StartTimer(QVTimerID id, float delay, TimerCallBack callBack, bool repeat) {
  Begin(id, delay, std::move(callBack), repeat);
}

void QVTimerMgr::Begin(QVTimerID id, float delay, TimerCallBack&& callBack, bool repeat) {
  if (!m_self) {
    engine::Debug::LogError("No timer manager");
    return;
  }
  std::shared_ptr<QVTimer> timer;
  if (s_spare.empty()) {
    timer = std::make_shared<QVTimer>(QVTimer{id, delay, 0, repeat, std::move(callBack)});
  } else {
    timer = std::move(s_spare.back());
    s_spare.pop_back();
    // Emptied when kept: only the new values to write.
    timer->timerID = id;
    timer->delay = delay;
    timer->elapsed = 0;
    timer->repeate = repeat;
    timer->callBack = std::move(callBack);
  }
  m_self->Stop(id);
  m_self->m_timerList.push_back(std::move(timer));
  m_self->UpdateWants();
}

void QVTimerMgr::StopTimer(QVTimerID id) {
  if (m_self) m_self->Stop(id);
}

bool QVTimerMgr::IsRunning(QVTimerID id) {
  if (!m_self) return false;
  return std::any_of(m_self->m_timerList.begin(), m_self->m_timerList.end(),
                     [id](const auto& t) { return t->timerID == id; });
}

void QVTimerMgr::Stop(QVTimerID id) {
  auto it = std::find_if(m_timerList.begin(), m_timerList.end(), [id](const auto& t) { return t->timerID == id; });
  if (it != m_timerList.end()) m_timerList.erase(it);
  UpdateWants();
}

void QVTimerMgr::UpdateWants() {
  // Timers count frames' time steps: every frame must be stepped while any
  // runs, but one in which none fires need not run.
  SetCountsFrames(!m_timerList.empty());
}

// The same float sums as Update's.
bool QVTimerMgr::QuietFrameActs(float deltaTime) const {
  return std::any_of(m_timerList.begin(), m_timerList.end(),
                     [deltaTime](const auto& t) { return t->elapsed + deltaTime >= t->delay; });
}

void QVTimerMgr::CountQuietFrame(float deltaTime) {
  for (const auto& timer : m_timerList) timer->elapsed += deltaTime;
}

void QVTimerMgr::DropEnded() {
  for (const auto& done : m_timerRemoveList) std::erase(m_timerList, done);
  for (auto& done : m_timerRemoveList) KeepSpare(done);
  m_timerRemoveList.clear();
}

void QVTimerMgr::Update() {
  // Most frames run no timer: answered without the counting pass's set-up.
  if (m_timerRemoveList.empty() && m_timerList.empty()) return;
  CountFrame();
}

void QVTimerMgr::CountFrame() {
  // Left listed by a callback that threw: those timers have ended.
  if (!m_timerRemoveList.empty()) DropEnded();
  if (m_timerList.empty()) return;  // nothing runs; the wish for frames was dropped with the last timer
  const float dt = engine::Time::deltaTime();
  // By index: callbacks may start and stop timers meanwhile.
  for (size_t i = 0; i < m_timerList.size(); ++i) {
    QVTimer& counted = *m_timerList[i];
    counted.elapsed += dt;
    if (counted.elapsed < counted.delay) continue;
    // Held while its callback runs, which may stop or replace it: a timer
    // held here is never handed out again meanwhile. One that ends is listed
    // for removal first, so a callback that throws cannot make it fire again.
    const std::shared_ptr<QVTimer> timer = m_timerList[i];
    if (!timer->repeate) m_timerRemoveList.push_back(timer);
    timer->elapsed = 0;
    if (timer->callBack) timer->callBack();
  }
  DropEnded();
  UpdateWants();
}
