/*
 * Keeps one process-wide list of listener pointers and turns each Raise call into a walk over it.
 * Add, Remove and the walks share that list without a lock.
 */
#include "client/core/qv_client_events.h"

#include <algorithm>

namespace {

std::vector<QVClientEvents*>& Listeners() {
  // Never deleted, so the list stays usable while other statics are destroyed at exit.
  static auto* listeners = new std::vector<QVClientEvents*>();
  return *listeners;
}

// A copy: a listener may add or remove listeners while it hears.
template <class Fn>
void Each(Fn fn) {
  const std::vector<QVClientEvents*> now = Listeners();
  // Looking each one up again skips a listener removed earlier in this round, whose pointer may be
  // dangling; one added meanwhile waits for the next round.
  for (QVClientEvents* l : now)
    if (std::find(Listeners().begin(), Listeners().end(), l) != Listeners().end()) fn(*l);
}

}  // namespace

void QVClientEvents::Add(QVClientEvents* listener) {
  auto& all = Listeners();
  if (listener && std::find(all.begin(), all.end(), listener) == all.end()) all.push_back(listener);
}

void QVClientEvents::Remove(QVClientEvents* listener) { std::erase(Listeners(), listener); }

size_t QVClientEvents::ListenerCount() { return Listeners().size(); }

void QVClientEvents::RaiseLaunched(const QVLaunchSettings& settings) {
  Each([&](QVClientEvents& l) { l.Launched(settings); });
}

void QVClientEvents::RaiseSessionEnded() {
  // Two full rounds, so no player data is released while another listener still holds server data.
  Each([](QVClientEvents& l) { l.ClearServerData(); });
  Each([](QVClientEvents& l) { l.ReleasePlayerData(); });
}

void QVClientEvents::RaiseReviewNames() {
  Each([](QVClientEvents& l) { l.UseReviewNames(); });
}

void QVClientEvents::RaiseUiTablesRead() {
  Each([](QVClientEvents& l) { l.UiTablesRead(); });
}

void QVClientEvents::RaiseFirstBattleChosen(const QVFirstBattleStart& battle) {
  Each([&](QVClientEvents& l) { l.FirstBattleChosen(battle); });
}

void QVClientEvents::RaiseFirstBattleLeft() {
  Each([](QVClientEvents& l) { l.FirstBattleLeft(); });
}
