/*
 * Measures a turn by subtracting elapsed real time from the turn limit instead of counting ticks.
 * Messenger events reach the Show, Hide and TurnEndProcess handlers, which set the window and
 * start or stop two coroutines; these refresh m_countDown frame by frame and broadcast the
 * timeout. Both windows measure from one m_lastRealTime, so going from the own window to the
 * opponent's does not restart the turn. Awake publishes the instance that Current() returns, and
 * listening follows the component's enabled state.
 */
#include "client/battle/flow/qv_real_pvp_turn_clock.h"

#include <cmath>

#include "client/battle/state/qv_battle_data_mgr.h"
#include "client/core/qv_macro.h"
#include "platform/engine/scheduler.h"
#include "platform/events/messenger.h"

namespace {

QVRealPvpTurnClock*& Live() {
  static QVRealPvpTurnClock* clock = nullptr;
  return clock;
}

bool IsTeamBattle() {
  const QVInstanceType kind = QVBattleDataMgr::SharedInstance()->GetCurrInstanceType();
  return kind == QVInstanceType::E_PVP_ROYAL || kind == QVInstanceType::E_PVP_MULTY ||
         kind == QVInstanceType::E_PVE_DOUBLE;
}

double Now() { return engine::Time::realtimeSinceStartupAsDouble(); }

}  // namespace

QVRealPvpTurnClock* QVRealPvpTurnClock::Current() { return Live(); }

std::int32_t QVRealPvpTurnClock::SecondsPerTurn() { return IsTeamBattle() ? 15 : 10; }

void QVRealPvpTurnClock::Awake() {
  // The battle kind must already be set here, because this class does not read it again for the
  // limit.
  CST_MAX_COUNT_DOWN = SecondsPerTurn();
  m_countDown = CST_MAX_COUNT_DOWN;
  m_lastRealTime = Now();
  Live() = this;
}

void QVRealPvpTurnClock::OnDestroy() {
  // A newer clock may have taken the slot in its Awake; clearing without this check would drop
  // that one.
  if (Live() == this) Live() = nullptr;
}

void QVRealPvpTurnClock::OnEnable() { Listen(true); }
void QVRealPvpTurnClock::OnDisable() { Listen(false); }

void QVRealPvpTurnClock::Listen(bool on) {
  using events::Messenger;
  // Makes repeated calls harmless, so a handler is not registered twice.
  if (on == m_listening) return;
  m_listening = on;
  if (on) {
    Messenger::AddListener(QVMacro::RTP_SHOW_SELF_COUNT_DOWN, this, &QVRealPvpTurnClock::ShowSelfWaitingWindow);
    Messenger::AddListener(QVMacro::RTP_SHOW_OPPONENT_COUNT_DOWN, this,
                           &QVRealPvpTurnClock::ShowOpponentWaitingWindow);
    Messenger::AddListener(QVMacro::RTP_HIDE_COUNT_DOWN, this, &QVRealPvpTurnClock::HideCountDown);
    Messenger::AddListener(QVMacro::CST_BATTLE_TURN_END, this, &QVRealPvpTurnClock::TurnEndProcess);
    Messenger::AddListener(QVMacro::CST_BATTLE_RESET_COUNT_DOWN, this, &QVRealPvpTurnClock::TurnEndProcess);
  } else {
    Messenger::RemoveListener(QVMacro::RTP_SHOW_SELF_COUNT_DOWN, this, &QVRealPvpTurnClock::ShowSelfWaitingWindow);
    Messenger::RemoveListener(QVMacro::RTP_SHOW_OPPONENT_COUNT_DOWN, this,
                              &QVRealPvpTurnClock::ShowOpponentWaitingWindow);
    Messenger::RemoveListener(QVMacro::RTP_HIDE_COUNT_DOWN, this, &QVRealPvpTurnClock::HideCountDown);
    Messenger::RemoveListener(QVMacro::CST_BATTLE_TURN_END, this, &QVRealPvpTurnClock::TurnEndProcess);
    Messenger::RemoveListener(QVMacro::CST_BATTLE_RESET_COUNT_DOWN, this, &QVRealPvpTurnClock::TurnEndProcess);
  }
}

std::int32_t QVRealPvpTurnClock::Remaining() const {
  // Truncates toward zero: with a limit of 10 and 3.4 s gone, 6.6 gives 6. The result is already 0
  // once less than a full second is left.
  return static_cast<std::int32_t>(std::trunc(static_cast<double>(CST_MAX_COUNT_DOWN) - (Now() - m_lastRealTime)));
}

void QVRealPvpTurnClock::TurnEndProcess(std::int32_t /*turnCount*/) {
  // The count is restored along with the start time because DoOpponentWaitingProc tests
  // m_countDown before it recomputes it.
  m_countDown = CST_MAX_COUNT_DOWN;
  m_lastRealTime = Now();
}

void QVRealPvpTurnClock::ShowSelfWaitingWindow(bool isShow) {
  if (isShow) {
    m_lastRealTime = Now();
    isShowingCountDown = true;
    m_countDown = CST_MAX_COUNT_DOWN;
    m_window = Window::Self;
    m_opponentShown = false;
    StopCoroutine(kOpponentRoutine);
    StopCoroutine(kSelfRoutine);
    StartCoroutine(kSelfRoutine, UpdateSelfCountDown());
    return;
  }
  isShowingCountDown = false;
  StopCoroutine(kSelfRoutine);
  // m_lastRealTime stays as it is, so the opponent gets the rest: a choice sent after 4 of 10 s
  // opens that window 0.3 s later at 5.
  ShowOpponentWaitingWindow(true);
}

void QVRealPvpTurnClock::ShowOpponentWaitingWindow(bool isShow) {
  StopCoroutine(kSelfRoutine);
  StopCoroutine(kOpponentRoutine);
  m_opponentShown = false;
  if (isShow) {
    m_window = Window::Opponent;
    StartCoroutine(kOpponentRoutine, DoOpponentWaitingProc());
  } else {
    m_window = Window::Hidden;
  }
}

void QVRealPvpTurnClock::HideCountDown() {
  StopCoroutine(kSelfRoutine);
  StopCoroutine(kOpponentRoutine);
  m_opponentShown = false;
  m_window = Window::Hidden;
}

engine::Routine QVRealPvpTurnClock::UpdateSelfCountDown() {
  co_await engine::NextFrame();
  for (;;) {
    m_countDown = Remaining();
    if (m_countDown < 1) {
      // The handler sends the default command and moves to the opponent
      // window, which stops this routine: nothing may follow the broadcast.
      events::Messenger::Broadcast<>(QVMacro::RTP_OP_TIME_OUT);
      co_return;
    }
    co_await engine::NextFrame();
  }
}

engine::Routine QVRealPvpTurnClock::DoOpponentWaitingProc() {
  co_await engine::WaitForSeconds(kOpponentDelay);
  // Still the last own reading. After an own timeout it is below 1, so the window closes without a
  // second broadcast.
  if (m_countDown < 1) {
    m_window = Window::Hidden;
    co_return;
  }
  m_opponentShown = true;
  for (;;) {
    m_countDown = Remaining();
    if (m_countDown > 0) {
      co_await engine::NextFrame();
      continue;
    }
    if (IsTeamBattle()) events::Messenger::Broadcast<>(QVMacro::RTP_OP_TIME_OUT);
    co_return;
  }
}
