#pragma once
// The process clock and frame pump. Main thread only.
//
// Two virtual clocks: game time (scaled by timeScale) and real time since
// start-up (unscaled). Nothing reads the wall clock; tests and the headless
// app drive the pump. A frame runs, in order: Start of newly enabled
// components, due fixed steps, Update, due timed calls, due routines, LateUpdate, then the
// end of the frame (pending destroys, then pending scene loads).
//
// Frame step: one frame is 1/targetFrameRate seconds of real time. When
// nothing needs every frame, the pump jumps both clocks straight to the next
// due timed event (a timed call, a delayed destroy, a routine waiting game or
// real seconds), so long waits cost one frame. Something needs every frame
// when there is: a routine waiting for the next frame, a condition, a scene
// load or another routine that has ended; a component not yet started; an
// enabled, active component that asked for every frame
// (Component::SetWantsEveryFrame); a pending destroy or scene load; or a live
// PumpHold. Routines that poll (NextPoll, PollUntil) need every frame only
// until a frame has passed in which nothing happened: from then on the pump
// moves the clocks step by step, as the frames would, without running them,
// up to the first frame in which something is due. While an External hold is alive the clocks do not jump: a frame
// ends when the awaited work reports (work_signal.h) or a frame of wall time passes, and real time never runs more
// than a frame ahead of the wall, so time-outs keep their meaning while another thread (a socket, a worker) works.

#include <cstdint>
#include <functional>

namespace engine {

class Time {
 public:
  static float time();  // game time at the start of this frame
  static double timeAsDouble();
  static float deltaTime();  // game time of this frame's step
  static float unscaledDeltaTime();
  static float realtimeSinceStartup();
  static double realtimeSinceStartupAsDouble();
  static float timeScale();
  // Negative values are refused (logged, clamped to 0).
  static void set_timeScale(float scale);
  static int frameCount();
  // Fixed steps: every fixedDeltaTime of game time, at most
  // kMaxFixedStepsPerFrame in one frame (a longer frame drops the rest).
  static constexpr float fixedDeltaTime = 0.02f;
  static constexpr int kMaxFixedStepsPerFrame = 10;
  static float fixedTime();  // game time of the last fixed step
};

// Running totals of the engine's work since start-up, for benchmarks and
// profiles; Engine::Reset leaves them.
struct EngineCounters {
  std::uint64_t frames = 0;         // frames run
  std::uint64_t framesSkipped = 0;  // quiet frames the clocks moved through
  std::uint64_t objectsCreated = 0;
  std::uint64_t objectsDestroyed = 0;
  std::uint64_t componentsAdded = 0;
  std::uint64_t routinesStarted = 0;
  std::uint64_t timedCalls = 0;  // Invoke and InvokeRepeating
};

class Engine {
 public:
  static const EngineCounters& Counters();
  static void RunFrame();
  // Runs frames until `done` holds (checked before each frame) or
  // maxVirtualSeconds of real time have passed; true when `done` held.
  static bool RunUntil(const std::function<bool()>& done, double maxVirtualSeconds);
  // Runs frames for exactly `seconds` of real time (the last frame is cut
  // short to land on it).
  static void RunFor(double seconds);
  // True when nothing needs every frame (the next frame may jump).
  static bool IsIdle();
  static bool InFrame();
  // Tells the pump that state changed outside the engine's own calls (a
  // state machine's transition), so polls and timed looks get their next frame.
  static void NoteActivity();
  // Destroys every object (with their callbacks), drops routines, timed
  // calls, scenes, clocks, screen and application settings and reseeds the
  // random generator: a fresh process for the next test.
  static void Reset();
};

// Keeps the pump stepping every frame while alive.
class PumpHold {
 public:
  enum class Kind { Frames, External };
  explicit PumpHold(Kind kind = Kind::Frames);
  ~PumpHold();
  PumpHold(const PumpHold&) = delete;
  PumpHold& operator=(const PumpHold&) = delete;

 private:
  Kind kind_;
  unsigned generation_;
};

}  // namespace engine
