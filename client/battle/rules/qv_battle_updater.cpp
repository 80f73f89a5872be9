#include "client/battle/rules/qv_battle_updater.h"

#include <utility>

QVBattleUpdater::QVBattleUpdater(QVBattleClock& clock, std::function<void()> step, Carrier* carrier)
    : m_clock(clock), m_step(std::move(step)), m_carrier(carrier), m_listing(clock.NewListing()) {
  if (!m_carrier) PostStep();
}

QVBattleUpdater::~QVBattleUpdater() {
  if (m_pending) m_clock.Cancel(m_pending);
}

void QVBattleUpdater::SetParked(bool parked) {
  if (m_parked == parked) return;
  m_parked = parked;
  if (m_carrier) {
    m_carrier->ParkUpdates(parked);
  } else if (parked) {
    m_clock.Cancel(std::exchange(m_pending, 0));
  } else if (!m_dormant) {
    PostStep();
  }
}

void QVBattleUpdater::SetDormant(bool dormant) {
  if (m_carrier || m_dormant == dormant) return;
  m_dormant = dormant;
  if (dormant)
    m_clock.Cancel(std::exchange(m_pending, 0));
  else if (!m_parked && !m_pending)
    PostStep();
}

// Out of line: on the engine's pump SetParked only tells its carrier, and
// this stays out of its way.
[[gnu::noinline]] void QVBattleUpdater::PostStep() {
  // Posted for every frame: a step that parks cancels it.
  m_pending = m_clock.PostEachFrame(m_listing, [this] { m_step(); });
}
