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
    // A fired one-shot still listed: its callback runs, or threw.
    bool ended = false;
    void (*plain)() = nullptr;  // called instead of callBack when set
    TimerCallBack callBack;
    std::uint64_t serial = 0;  // tells this start from a later one of the same id
  };

  static void StartTimer(QVTimerID id, float delay, TimerCallBack callBack);
  static void StartTimer(QVTimerID id, float delay, TimerCallBack callBack, bool repeat);
  // A plain function is kept as its address, with no callable made for it.
  static void StartTimer(QVTimerID id, float delay, void (&callBack)());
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
  // The new timer of the id, listed; its callback is the caller's to set.
  static QVTimer* Begin(QVTimerID id, float delay, bool repeat);
  void Stop(QVTimerID id);
  void UpdateWants();
  // Takes the timers marked as ended off the running list.
  void DropEnded();
  // Update's pass over the running timers.
  [[gnu::noinline]] void CountFrame();
  // Runs the timer's callback; the list may change meanwhile.
  void Fire(QVTimer& timer);

  std::vector<QVTimer> m_timerList;
  bool m_anyEnded = false;  // some listed timer may be marked as ended
  std::uint64_t m_lastSerial = 0;
};
