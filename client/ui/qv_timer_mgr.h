#pragma once
// Named timers, ticked each frame on game time. A timer is keyed by its id
// alone: starting one cancels the running timer of the same id, whoever
// started it. Main thread only.

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/engine/component.h"

enum class QVTimerID : int {
  E_DELAY_SKIP_THIS_TURN = 0,
  E_UNKOWN_1 = 1,
  E_UNKOWN_2 = 2,
  E_STOP_ACTIVEEFFECT = 3,
  E_CHECK_IF_TURN_END = 4,
  E_LOAD_MAP_FINISHED = 5,
  E_RELEASE_UNUSED_MEM = 6,
};

using TimerCallBack = std::function<void()>;

class QVTimerMgr : public engine::Component {
 public:
  struct QVTimer {
    QVTimerID timerID = QVTimerID::E_DELAY_SKIP_THIS_TURN;
    float delay = 0;
    float elapsed = 0;
    bool repeate = false;
    TimerCallBack callBack;
    std::uint64_t serial = 0;  // tells this start from a later one of the same id
  };

  static void StartTimer(QVTimerID id, float delay, TimerCallBack callBack);
  static void StartTimer(QVTimerID id, float delay, TimerCallBack callBack, bool repeat);
  static void StopTimer(QVTimerID id);
  static bool IsRunning(QVTimerID id);

  static QVTimerMgr* m_self;

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;
  bool QuietFrameActs(float deltaTime) const override;
  void CountQuietFrame(float deltaTime) override;

 private:
  static void Begin(QVTimerID id, float delay, TimerCallBack&& callBack, bool repeat);
  void Stop(QVTimerID id);
  void UpdateWants();
  // Takes the timers listed as ended off the running list.
  void DropEnded();
  // Update's pass over the running timers.
  [[gnu::noinline]] void CountFrame();
  // Runs the timer's callback; the list may change meanwhile.
  void Fire(QVTimer& timer);

  std::vector<QVTimer> m_timerList;
  std::vector<std::uint64_t> m_endedList;  // serials of fired one-shots still listed
  std::uint64_t m_lastSerial = 0;
};
