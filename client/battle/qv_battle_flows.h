#pragma once
// A battle component's named flows (battle sequences): while the battle runs
// on the engine's frame pump, each is an engine routine of the component that
// carries it (QVCarrySequence), found and stopped by its name as the
// component's routines are; headless, each is a run of the battle clock's own
// sequences, owned by the component the same way.
//
//   QVBattleFlows m_flows{*this};  // the component's last member
//   m_flows.Start("Flow", Flow());
//   m_flows.Stop("Flow");

#include <string_view>

#include "client/battle/rules/qv_battle_sequence.h"
#include "platform/engine/routine.h"

namespace engine {
class Component;
}

class QVBattleFlows {
 public:
  // A started flow, kept to be stopped, set aside or rejoined.
  class Kept {
   public:
    Kept() = default;
    bool operator==(const Kept&) const = default;

   private:
    friend class QVBattleFlows;
    engine::RoutineHandle m_routine;
    QVBattleSequences::RunId m_run = 0;
  };

  explicit QVBattleFlows(engine::Component& host) : m_host(host) {}
  QVBattleFlows(const QVBattleFlows&) = delete;
  QVBattleFlows& operator=(const QVBattleFlows&) = delete;
  // Headless, the component's runs end with it, as its routines do.
  ~QVBattleFlows();

  // The flow's first part runs now. An inactive component starts none (an
  // error in the log, as for a routine).
  Kept Start(std::string_view name, QVBattleSequence sequence);
  // Ends the component's flows of that name (a child a flow awaits runs on).
  void Stop(std::string_view name);
  // Ends `flow` if it runs; `flow` is emptied.
  void Stop(Kept& flow);
  // Ends all the component's flows and routines.
  void StopAll();
  // A flow kept from one use to the next while it waits on a condition:
  // see QVBattleSequences::SetAside and Rejoin. False when it is gone, runs
  // or waits on anything else.
  bool SetAside(const Kept& flow);
  bool Rejoin(const Kept& flow);

 private:
  engine::Component& m_host;
};
