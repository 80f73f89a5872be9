/*
 * Asks QVEngineBattleClock::Headless() anew on each call and passes the work to the host
 * component's coroutines or to the clock's Sequences. Start fills just one field of Kept, so the
 * mode must not change while a flow is kept.
 */
#include "client/battle/qv_battle_flows.h"

#include <fmt/format.h>

#include "client/battle/qv_battle_clock_engine.h"
#include "client/battle/qv_battle_sequence_engine.h"
#include "platform/engine/component.h"
#include "platform/engine/log.h"

QVBattleFlows::~QVBattleFlows() {
  if (QVEngineBattleClock::Headless()) QVEngineBattleClock::Sequences().StopAll(this);
}

QVBattleFlows::Kept QVBattleFlows::Start(std::string_view name, QVBattleSequence sequence) {
  Kept kept;
  if (!QVEngineBattleClock::Headless()) {
    kept.m_routine = m_host.StartCoroutine(name, QVCarrySequence(std::move(sequence)));
    return kept;
  }
  // The headless path tests this itself before Sequences().Start, which would otherwise run the
  // flow's first part; the returned Kept is then empty, with m_run 0.
  if (!m_host.CanStartRoutines()) {
    engine::Debug::LogError(fmt::format(
        "Coroutine couldn't be started because the game object '{}' is inactive!", m_host.name()));
    return kept;
  }
  kept.m_run = QVEngineBattleClock::Sequences().Start(std::move(sequence), this, name);
  return kept;
}

void QVBattleFlows::Stop(std::string_view name) {
  if (QVEngineBattleClock::Headless())
    QVEngineBattleClock::Sequences().Stop(this, name);
  else
    m_host.StopCoroutine(name);
}

void QVBattleFlows::Stop(Kept& flow) {
  // `flow` is emptied before the stop, so code that runs during the stop finds no flow there; run
  // id 0 means none was started.
  Kept taken = std::exchange(flow, {});
  if (QVEngineBattleClock::Headless()) {
    if (taken.m_run) QVEngineBattleClock::Sequences().Stop(taken.m_run);
  } else {
    m_host.StopCoroutine(taken.m_routine);
  }
}

void QVBattleFlows::StopAll() {
  if (QVEngineBattleClock::Headless()) QVEngineBattleClock::Sequences().StopAll(this);
  // Headless too: what the presentation started on the component.
  m_host.StopAllCoroutines();
}

bool QVBattleFlows::SetAside(const Kept& flow) {
  return QVEngineBattleClock::Headless() ? QVEngineBattleClock::Sequences().SetAside(flow.m_run) : m_host.SetCoroutineAside(flow.m_routine);
}

bool QVBattleFlows::Rejoin(const Kept& flow) {
  return QVEngineBattleClock::Headless() ? QVEngineBattleClock::Sequences().Rejoin(flow.m_run) : m_host.RejoinCoroutine(flow.m_routine);
}
