#pragma once
// The battle's clock as the engine runs it: its time is the engine's game
// clock and frame count, so pacing and time-outs stay the engine's.
//
// A headless battle (nothing shown, no server to wait for) runs on the
// battle clock alone instead: its events are not carried by engine objects,
// the clock steps its own frames and no engine frame runs.

#include <cstdint>

#include "client/battle/rules/qv_battle_clock.h"
#include "client/battle/rules/qv_battle_sequence.h"

namespace engine {
class Component;
class GameObject;
}  // namespace engine

class QVEngineBattleClock final : public QVBattleClock::Source {
 public:
  // The clock of the battle, read from the engine's game clock (or, headless,
  // its own frames).
  static QVBattleClock& Clock();

  // Battles run on the battle clock alone. Set between battles: the clock
  // starts again empty at frame 0, time 0.
  static void SetHeadless(bool headless);
  static bool Headless() { return s_headless; }
  // The battle flows of a headless battle, on its clock (made again with it).
  static QVBattleSequences& Sequences();

  // The battle's time, the last frame's step of it and its frame count: the
  // engine's game clock, or, headless, the battle clock's own.
  static double Time();
  static float DeltaTime();
  static int FrameCount();

  // A battle component's Start: the engine's pump runs it in the next frame;
  // headless, the clock's next Start phase does (call from Awake).
  static void StartOnBattleClock(engine::Component& component);
  // Destroys `object` at the end of the frame `delaySeconds` of game time
  // from now: the engine's delayed destroy, or, headless, the clock's.
  static void Destroy(engine::GameObject* object, float delaySeconds = 0);
  // The same for one component.
  static void Destroy(engine::Component* component, float delaySeconds = 0);

  // A count of flows begun: the engine's routines started, and, headless,
  // the runs the battle clock's sequences began in their place (children
  // too). Unchanged across a call: it began none.
  static std::uint64_t FlowsBegun();

  QVBattleClock::Now Read() const override;

 private:
  static inline bool s_headless = false;
};
