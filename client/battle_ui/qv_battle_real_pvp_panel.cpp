/*
 * Draws the turn clock of a real-time battle onto two child windows. Awake finds the windows and
 * labels by path, Start asks for per-frame updates when a clock exists, and Refresh reads the
 * clock anew, so the panel keeps no count of its own.
 */
#include "client/battle_ui/qv_battle_real_pvp_panel.h"

#include <algorithm>
#include <string>

#include "client/battle/flow/qv_real_pvp_turn_clock.h"
#include "client/ui/qv_widget_paths.h"

using qvui::Get;

namespace {

// 6 and more in yellow, 5 and less in red; a count run out reads "0".
void ShowCount(uikit::UILabel* yellow, uikit::UILabel* red, std::int32_t count) {
  if (count >= 6) {
    qvui::SetText(yellow, std::to_string(count));
    // The other label is blanked in the same call; otherwise the yellow 6 would stay beside the
    // red 5 when the count drops.
    qvui::SetText(red, "");
  } else {
    qvui::SetText(red, std::to_string(std::max(count, 0)));
    qvui::SetText(yellow, "");
  }
}

}  // namespace

void QVBattleRealPvpPanel::Awake() {
  engine::GameObject* go = gameObject();
  m_selfWaitingSet = qvui::At(go, "SelfWaitingSet");
  m_opponentWaitingSet = qvui::At(go, "OpponentWaitingSet");
  m_selfRedTimeLabel = Get<uikit::UILabel>(go, "SelfWaitingSet/RedTimeLabel");
  m_selfYellowTimeLabel = Get<uikit::UILabel>(go, "SelfWaitingSet/YellowTimeLabel");
  m_opponentRedTimeLabel = Get<uikit::UILabel>(go, "OpponentWaitingSet/RedTimeLabel");
  m_opponentYellowTimeLabel = Get<uikit::UILabel>(go, "OpponentWaitingSet/YellowTimeLabel");
}

void QVBattleRealPvpPanel::Start() {
  // Outside a real-time battle there is no clock and the template stays.
  SetWantsEveryFrame(QVRealPvpTurnClock::Current() != nullptr);
  Refresh();
}

void QVBattleRealPvpPanel::Refresh() {
  const QVRealPvpTurnClock* clock = QVRealPvpTurnClock::Current();
  // Start calls this without a clock too, so null is an ordinary case here.
  if (!clock) return;
  const bool self = clock->window() == QVRealPvpTurnClock::Window::Self;
  const bool opponent = clock->opponentShown();
  qvui::Show(m_selfWaitingSet.Get(), self);
  qvui::Show(m_opponentWaitingSet.Get(), opponent);
  // Labels are written just for a window that is showing, and both windows read the same
  // countDown().
  if (self) ShowCount(m_selfYellowTimeLabel.Get(), m_selfRedTimeLabel.Get(), clock->countDown());
  if (opponent) ShowCount(m_opponentYellowTimeLabel.Get(), m_opponentRedTimeLabel.Get(), clock->countDown());
}
