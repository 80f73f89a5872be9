#pragma once
// The time a player has per turn in a real-time battle, on real time since
// start-up (battle speed and pauses do not change it). It runs the own
// countdown while the player chooses and, once the choice is sent, the rest
// of the same time while the opponent chooses; when the own time runs out
// (and, in the team battles, the opponent's too) it broadcasts
// RTP_OP_TIME_OUT, on which the battle picks and sends the default command.
// The countdown panel only shows what this clock holds. It sits on the
// battle's own object and acts only in a real-time battle. Main thread only.

#include <cstdint>

#include "platform/engine/component.h"
#include "platform/engine/routine.h"

class QVRealPvpTurnClock : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVRealPvpTurnClock)

  enum class Window { Hidden, Self, Opponent };

  // The clock of the running battle; nullptr outside a real-time battle.
  static QVRealPvpTurnClock* Current();
  // Seconds per turn of the battle kind: 15 in the team battles, else 10.
  static std::int32_t SecondsPerTurn();

  void ShowSelfWaitingWindow(bool isShow);
  void ShowOpponentWaitingWindow(bool isShow);
  void HideCountDown();
  void TurnEndProcess(std::int32_t turnCount);

  Window window() const { return m_window; }
  // The opponent window is up (it opens 0.3 s after it is asked for, and
  // not at all when the time had already run out).
  bool opponentShown() const { return m_window == Window::Opponent && m_opponentShown; }
  // Whole seconds left, as last computed (never below 0 for display).
  std::int32_t countDown() const { return m_countDown; }
  std::int32_t maxCountDown() const { return CST_MAX_COUNT_DOWN; }

  std::int32_t CST_MAX_COUNT_DOWN = 10;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  static constexpr const char* kSelfRoutine = "UpdateSelfCountDown";
  static constexpr const char* kOpponentRoutine = "DoOpponentWaitingProc";
  static constexpr float kOpponentDelay = 0.3f;

  std::int32_t Remaining() const;
  engine::Routine UpdateSelfCountDown();
  engine::Routine DoOpponentWaitingProc();
  void Listen(bool on);

  std::int32_t m_countDown = 10;
  double m_lastRealTime = 0;
  bool isShowingCountDown = false;
  bool m_opponentShown = false;
  bool m_listening = false;
  Window m_window = Window::Hidden;
};
