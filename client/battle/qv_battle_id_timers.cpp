#include "client/battle/qv_battle_id_timers.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "client/battle/qv_battle_clock_engine.h"

namespace {

// The headless timers, counted as the manager counts its own.
struct Counted {
  struct Timer {
    QVTimerID id = QVTimerID::E_DELAY_SKIP_THIS_TURN;
    float delay = 0;
    float elapsed = 0;
    bool ended = false;  // fired, still listed until the count's end
    void (*plain)() = nullptr;
    std::function<void()> call;
  };
  std::vector<Timer> timers;
  QVBattleClock::EventId pending = 0;
};

Counted& Headless() {
  static auto* counted = new Counted();
  return *counted;
}

bool EraseFirst(std::vector<Counted::Timer>& timers, QVTimerID id) {
  const auto at = std::find_if(timers.begin(), timers.end(), [id](const Counted::Timer& t) { return t.id == id; });
  if (at == timers.end()) return false;
  timers.erase(at);
  return true;
}

void CountFrame();

// The count runs at the head of the next Update phase while a timer runs
// (listing 0 comes before every battle object's place).
void PostCount() {
  Counted& c = Headless();
  QVBattleClock& clock = QVEngineBattleClock::Clock();
  if (c.timers.empty()) {
    if (c.pending) clock.Cancel(std::exchange(c.pending, 0));
    return;
  }
  if (!clock.IsPending(c.pending)) c.pending = clock.Post(QVBattlePhase::Update, 0, 0, CountFrame);
}

void CountFrame() {
  Counted& c = Headless();
  c.pending = 0;
  const float dt = QVEngineBattleClock::DeltaTime();
  // By index: calls may start and stop timers meanwhile; one started here is
  // counted in this pass too, as the manager's own walk counts it.
  for (std::size_t i = 0; i < c.timers.size(); ++i) {
    Counted::Timer& counted = c.timers[i];
    if (counted.ended) continue;
    counted.elapsed += dt;
    if (counted.elapsed < counted.delay) continue;
    counted.elapsed = 0;
    counted.ended = true;
    if (void (*const plain)() = counted.plain) {
      plain();
    } else if (counted.call) {
      const std::function<void()> call = std::move(counted.call);
      call();
    }
  }
  std::erase_if(c.timers, [](const Counted::Timer& t) { return t.ended; });
  PostCount();
}

Counted::Timer& Begin(QVTimerID id, float delaySeconds) {
  Counted& c = Headless();
  EraseFirst(c.timers, id);
  Counted::Timer& timer = c.timers.emplace_back();
  timer.id = id;
  timer.delay = delaySeconds;
  return timer;
}

}  // namespace

void QVBattleIdTimers::Start(QVTimerID id, float delaySeconds, std::function<void()> call) {
  if (!QVEngineBattleClock::Headless()) return QVTimerMgr::StartTimer(id, delaySeconds, std::move(call));
  Begin(id, delaySeconds).call = std::move(call);
  PostCount();
}

void QVBattleIdTimers::Start(QVTimerID id, float delaySeconds, void (&call)()) {
  if (!QVEngineBattleClock::Headless()) return QVTimerMgr::StartTimer(id, delaySeconds, call);
  Begin(id, delaySeconds).plain = &call;
  PostCount();
}

bool QVBattleIdTimers::Available() { return QVEngineBattleClock::Headless() || QVTimerMgr::m_self; }
