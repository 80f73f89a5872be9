#include "platform/engine/scheduler.h"

#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <limits>
#include <mutex>
#include <optional>
#include <thread>
#include <type_traits>
#include <typeinfo>

#include "platform/engine/application.h"
#include "platform/engine/engine_internal.h"
#include "platform/engine/log.h"
#include "platform/engine/work_signal.h"

namespace engine {
namespace detail {

constinit WorldStorage g_world;
constinit EngineCounters g_counters;

namespace {

double FrameStep() { return GetWorld().frameStep; }

// The routine needs the next frame (see Access::NeedsFrames); an ended one
// waits on nothing.
bool WaitNeedsFrames(const RoutineState& s, bool pollsWait) {
  switch (s.wait.kind) {
    case WaitKind::GameTime:
    case WaitKind::RealTime: return false;
    case WaitKind::Routine: return !s.wait.awaited || s.wait.awaited->finished;
    case WaitKind::None: return !s.finished;
    default: return !(pollsWait && s.wait.poll);
  }
}

// A look that may find something new (activity since the last one): the
// skipper looks itself, and runs the frame only if the look would move on.
bool OpenLook(const RoutineState& s) {
  return s.wait.kind == WaitKind::GameTime && s.wait.every > 0 && s.wait.condition && s.owner &&
         s.wait.lookMark != GetWorld().activity;
}

// The routine that needed frames last time mostly still does (a loop
// waiting frame by frame): asked first, the walk is seldom needed. The
// answer is the same whichever routine is asked first.
constinit size_t g_lastNeed = 0;

// NeedsFrames' quick yes: holds, a load, or the last routine that needed
// frames; false leaves the answer open.
inline bool LastNeedStillNeeds(bool pollsWait) {
  const World& w = GetWorld();
  if (w.frameHolds > 0 || w.externalHolds > 0 || !w.loads.empty()) return true;
  return g_lastNeed < w.routines.size() && WaitNeedsFrames(*w.routines[g_lastNeed], pollsWait);
}

struct NextEvent {
  double dtReal = std::numeric_limits<double>::infinity();
  std::optional<double> gameTarget;
  std::optional<double> realTarget;
};

// The earliest timed event, as real seconds from now.
NextEvent FindNextEvent() {
  World& w = GetWorld();
  NextEvent next;
  auto game = [&](double due) {
    if (w.timeScale <= 0 && due > w.time) return;  // game time stands still
    const double dt = due <= w.time ? 0 : (due - w.time) / w.timeScale;
    if (dt < next.dtReal) next = {dt, due, std::nullopt};
  };
  auto real = [&](double due) {
    const double dt = std::max(0.0, due - w.real);
    if (dt < next.dtReal) next = {dt, std::nullopt, due};
  };
  for (const auto& t : w.timers)
    if (!t.cancelled) game(t.due);
  for (const auto& d : w.destroys) game(d.due);
  for (const auto& s : w.routines) {
    if (s->finished) continue;
    if (s->wait.kind == WaitKind::GameTime) game(s->wait.due);
    if (s->wait.kind == WaitKind::RealTime) real(s->wait.due);
  }
  return next;
}

// A paced frame of `step` real seconds: it ends when work has reported since
// the last frame began (all of the AwaitedWork being ready), or when the
// wall has caught up with the clock after the step. A clock further ahead
// of the wall than kMostAheadOfTheWall first waits for it, so real time keeps
// to the wall time that passed and time-outs mean real seconds, while every
// frame still moves the clocks by one step, as the frames without a hold do.
// The work paced frames wait for in full (AwaitedWork).
std::vector<const AwaitedWork*>& Awaited() {
  static std::vector<const AwaitedWork*> awaited;
  return awaited;
}

constexpr double kMostAheadOfTheWall = 0.25;  // real seconds
void Pace(double step) {
  World& w = GetWorld();
  using Clock = std::chrono::steady_clock;
  auto wallAt = [&w](double real) {
    return w.paceWall + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(real - w.paceReal));
  };
  const auto caughtUp = wallAt(w.real - kMostAheadOfTheWall);
  if (Clock::now() < caughtUp) std::this_thread::sleep_until(caughtUp);
  const auto deadline = wallAt(w.real + step);
  for (std::uint64_t mark = w.workSeen; WorkSignal::WaitSince(mark, deadline);) {
    mark = WorkSignal::Mark();  // before the look: a report after it wakes the next wait
    if (std::all_of(Awaited().begin(), Awaited().end(), [](const AwaitedWork* a) { return a->Ready(); })) break;
  }
}

// Whether a real-time wait (the earliest, or infinity) may stop a run of
// frames: the loops that move the clocks leave its test out when not.
inline bool RealMayFallDue(double realDue) { return realDue < std::numeric_limits<double>::infinity(); }

struct ClockRun {
  double time, real, before;  // the clocks after the run; the game clock a frame before
  int moved;                  // frames moved through
  bool blocked;               // stopped by a due event or the cap, not by a look
};

// The clocks summed frame by frame, as the frames would sum them, up to the
// frame in which something is due: a timed event or the cap (blocked, not
// moved into), an open look (not moved into) or a quiet one (moved into).
// Everything is passed by value, so the loop runs in registers; `kRealDue`:
// a real-time wait may fall due (else the cap, finite, stops the run first).
template <bool kRealDue>
ClockRun MoveClocks(double time, double real, double advance, double step, double capLimit, double gameDue,
                    double realDue, double openDue, double lookDue) {
  // Whichever of the game-clock dues comes first ends the run; which one it
  // was is sorted out only then.
  const double firstDue = std::min(gameDue, std::min(openDue, lookDue));
  ClockRun run{time, real, time, 0, false};
  for (;;) {
    const double nextTime = time + advance;
    const double nextReal = real + step;
    if (nextReal >= capLimit || (kRealDue && realDue <= nextReal + kClockEpsilon) ||
        firstDue <= nextTime + kClockEpsilon) {
      if (nextReal >= capLimit || gameDue <= nextTime + kClockEpsilon || realDue <= nextReal + kClockEpsilon) {
        run.blocked = true;
      } else if (!(openDue <= nextTime + kClockEpsilon)) {
        run.before = time;  // a quiet look falls due in this frame: moved into, then looked at
        time = nextTime;
        real = nextReal;
        ++run.moved;
      }
      break;
    }
    run.before = time;
    time = nextTime;
    real = nextReal;
    ++run.moved;
  }
  run.time = time;
  run.real = real;
  return run;
}

// The clocks as `frames` quiet frames moved through leave them (`before`: the
// game clock a frame before the last).
void EnterQuietFrames(double time, double real, double before, double step, int frames) {
  World& w = GetWorld();
  w.time = time;
  w.real = real;
  w.deltaTime = time - before;
  w.unscaledDeltaTime = step;
  w.frameCount += frames;
  MutableCounters().framesSkipped += static_cast<std::uint64_t>(frames);
}

// Moves the clocks a frame at a time while the next frame stays short of the
// cap and of the dues (the real one only when kRealDue); `before` follows the
// game clock a frame behind. The frames moved.
template <bool kRealDue>
[[gnu::always_inline]] inline int StepClocksShortOf(double& time, double& real, double& before, double advance,
                                                    double step, double capLimit, double gameDue, double realDue) {
  int moved = 0;
  for (;;) {
    const double nextTime = time + advance;
    const double nextReal = real + step;
    if (nextReal >= capLimit || (kRealDue && realDue <= nextReal + kClockEpsilon) ||
        gameDue <= nextTime + kClockEpsilon)
      return moved;
    before = time;
    time = nextTime;
    real = nextReal;
    ++moved;
  }
}

// The frames a run of frames surely moves through before a timed event, a
// real-time wait or the cap could stop it: the game clock (`time`, summed by
// `advance` a frame) stays short of `gameFirst` and the real one (`real`, by
// `step`) of `realFirst`, each by more than a frame beyond kClockEpsilon and
// the rounding of the sums.
int SureFrames(double time, double real, double advance, double step, double gameFirst, double realFirst) {
  static constexpr double kMost = 1 << 20;
  // Whole frames short of the limit, less one for the truncation and one as
  // the margin; none when the sums' rounding might come near that margin.
  auto framesShort = [](double clock, double by, double limit) {
    const double q = std::min((limit - clock) / by, kMost);
    if (!(q >= 3)) return 0.0;
    const double n = static_cast<double>(static_cast<int>(q) - 2);
    const double reach = std::abs(clock) + (n + 1) * by;
    return (n + 1) * reach * 0x1p-48 + 2 * kClockEpsilon < by ? n : 0.0;
  };
  // A game clock that stands still stops a run at once or never.
  const double game = advance > 0                         ? framesShort(time, advance, gameFirst)
                      : gameFirst <= time + kClockEpsilon ? 0.0
                                                          : kMost;
  return static_cast<int>(std::min(game, step > 0 ? framesShort(real, step, realFirst) : 0.0));
}

// The game and the real clock as a pair moved in one add (each element
// summed as alone, so as the frames would sum it).
using Clocks = double __attribute__((vector_size(16)));

// The clocks moved through quiet frames up to the first in which a timed
// event, a real-time wait or the cap falls due, which is not moved into. The
// frames surely short of them are only summed.
[[gnu::noinline]] void MoveClocksUntilDue(double step, double capLimit, double gameDue, double realDue) {
  World& w = GetWorld();
  const double advance = step * w.timeScale;
  double time = w.time, real = w.real, before = time;
  int moved = SureFrames(time, real, advance, step, gameDue, std::min(capLimit, realDue));
  if (moved > 0) {
    // Both clocks a frame at a time in one add of the pair, four frames a
    // round; `before` only for the last.
    Clocks clocks = {time, real};
    const Clocks frame = {advance, step};
    int left = moved;
    for (; left > 4; left -= 4) {
      clocks += frame;
      clocks += frame;
      clocks += frame;
      clocks += frame;
    }
    for (; left > 1; --left) clocks += frame;
    before = clocks[0];
    clocks += frame;
    time = clocks[0];
    real = clocks[1];
  }
  moved += StepClocksShortOf<true>(time, real, before, advance, step, capLimit, gameDue, realDue);
  if (moved > 0) EnterQuietFrames(time, real, before, step, moved);
}

// A quiet look as MoveThroughQuietLooks takes it round.
struct TakenLook {
  RoutineState* s;
  double due;    // timed: the game clock of the look; waiting for the next frame: the seconds from it
  double every;  // the seconds between looks
  int suspendFrame;
  bool nextFrame;  // looked again: its timed wait starts in the next frame
  bool looked;
};

struct LookRun {
  double time, real, before;  // the clocks after the run; the game clock a frame before
  int frame;                  // the frame count after it
};

// The frames of MoveThroughQuietLooks for several looks; `kRealDue`: a
// real-time wait may fall due.
template <bool kRealDue>
LookRun StepQuietLooks(TakenLook* looks, size_t n, int waiting, double lookDue, double time, double real, int frame,
                       double advance, double step, double capLimit, double gameDue, double realDue) {
  constexpr double kNow = -std::numeric_limits<double>::infinity();
  // The frames before the first in which a look or a timed event falls due,
  // or that follows a look (looks waiting for it), only move the clocks.
  double next = waiting > 0 ? kNow : std::min(lookDue, gameDue);
  double before = time;
  for (;;) {
    const double nextTime = time + advance;
    const double nextReal = real + step;
    const double gameNow = nextTime + kClockEpsilon;
    if (nextReal >= capLimit) break;
    if constexpr (kRealDue)
      if (realDue <= nextReal + kClockEpsilon) break;
    if (next <= gameNow && gameDue <= gameNow) break;
    before = time;
    time = nextTime;
    real = nextReal;
    ++frame;
    if (!(next <= gameNow)) continue;
    if (waiting > 0) {
      for (size_t i = 0; i < n; ++i) {
        TakenLook& l = looks[i];
        if (l.nextFrame) {
          l.due = time + l.due;
          l.suspendFrame = frame;
          l.nextFrame = false;
        }
      }
      waiting = 0;
    }
    lookDue = std::numeric_limits<double>::infinity();
    for (size_t i = 0; i < n; ++i) {
      TakenLook& l = looks[i];
      if (!l.nextFrame && l.due <= gameNow && l.suspendFrame < frame) {
        l.nextFrame = l.looked = true;
        l.due = l.every;
        l.suspendFrame = frame;
        ++waiting;
      } else {
        lookDue = std::min(lookDue, l.due);
      }
    }
    next = waiting > 0 ? kNow : std::min(lookDue, gameDue);
  }
  return {time, real, before, frame};
}

// StepQuietLooks for a single look (the usual case), which goes round two
// states: waiting for the next frame to start its timed wait, then timed
// until its look. The frames between only move the clocks, in a loop of
// their own that keeps everything in registers; the frame after a look
// follows it straight.
template <bool kRealDue>
[[gnu::always_inline]] inline LookRun StepOneQuietLook(double& lookDue, int& lookFrame, bool& lookNextFrame, bool& lookLooked, double every,
                         double time, double real, double before, int frame, double advance, double step,
                         double capLimit, double gameDue, double realDue) {
  double due = lookDue;
  int suspendFrame = lookFrame;
  bool nextFrame = lookNextFrame, looked = lookLooked;
  if (!nextFrame) goto timed;
  for (;;) {
    {
      // The frame after a look starts its timed wait, unless something else
      // falls due in it.
      const double nextTime = time + advance;
      const double nextReal = real + step;
      if (nextReal >= capLimit) break;
      if constexpr (kRealDue)
        if (realDue <= nextReal + kClockEpsilon) break;
      if (gameDue <= nextTime + kClockEpsilon) break;
      before = time;
      time = nextTime;
      real = nextReal;
      ++frame;
      due = time + due;
      suspendFrame = frame;
      nextFrame = false;
    }
  timed:
    // Timed: the frames before the look's (or a timed event's) only move the clocks.
    const double first = std::min(due, gameDue);
    double nextTime, nextReal;
    for (;;) {
      nextTime = time + advance;
      nextReal = real + step;
      if (nextReal >= capLimit) goto done;
      if constexpr (kRealDue)
        if (realDue <= nextReal + kClockEpsilon) goto done;
      if (first <= nextTime + kClockEpsilon) break;
      before = time;
      time = nextTime;
      real = nextReal;
      ++frame;
    }
    if (gameDue <= nextTime + kClockEpsilon) break;
    before = time;
    time = nextTime;
    real = nextReal;
    ++frame;
    // The run above stopped on the look's due (the timed event's is later).
    if (!(suspendFrame < frame)) goto timed;
    nextFrame = looked = true;
    due = every;
    suspendFrame = frame;
  }
done:
  lookDue = due;
  lookFrame = suspendFrame;
  lookNextFrame = nextFrame;
  lookLooked = looked;
  return {time, real, before, frame};
}

// Where the cycles of a single quiet look may go (StepQuietLookCycles), for
// the steps, the seconds between looks and the earlier of the cap and the
// real-time wait; the same for every run of a pump call, so kept.
struct CycleLimits {
  double advance = 0, step = 0, every = 0, realFirst = 0;
  // A run that starts with the game clock below this, either way, keeps it
  // growing by nearly its step in every frame: the run moves fewer frames
  // than the frame count holds (2^31), and it stays below 2^40 steps.
  double timeBelow = 0;
  // A cycle that starts with the real clock below this ends short of the cap
  // and the real-time wait.
  double realBelow = 0;
  bool cycles = false;  // no: frame by frame
};
constinit CycleLimits g_cycleLimits;

[[gnu::noinline]] void FindCycleLimits(double advance, double step, double every, double realFirst) {
  CycleLimits& c = g_cycleLimits;
  c = CycleLimits{advance, step, every, realFirst};
  // A look comes `every` after the frame that follows the last one: with the
  // clocks growing by nearly their steps, a cycle takes at most this many
  // frames. Else frame by frame.
  if (!(advance > 0 && step > 0 && every < 0x1p20 * advance)) return;
  const double frames = static_cast<int>(every / advance * (1 + 0x1p-10)) + 5;
  c.timeBelow = (0x1p40 - 0x1p33) * advance;
  c.realBelow = std::min(realFirst - frames * step * (1 + 0x1p-10) - 4 * kClockEpsilon, 0x1p40 * step);
  c.cycles = true;
}

[[gnu::always_inline]] inline const CycleLimits& CycleLimitsFor(double advance, double step, double every,
                                                                 double realFirst) {
  const CycleLimits& c = g_cycleLimits;
  if (!(c.advance == advance && c.step == step && c.every == every && c.realFirst == realFirst))
    FindCycleLimits(advance, step, every, realFirst);
  return c;
}

// StepOneQuietLook's cycles while none of them can reach the cap or a
// real-time wait: a cycle's frames ask only for the look's due or the timed
// event's, the earlier, and both clocks move in one add of the pair (each
// element summed as alone). True when the run ended at the timed event;
// false leaves the rest to StepOneQuietLook, from the start of a cycle.
template <bool kRealDue>
[[gnu::always_inline]] inline bool StepQuietLookCycles(double& lookDue, int& lookFrame, bool& lookNextFrame,
                                                       double every, double& time, double& real, double& before,
                                                       int& frame, double advance, double step, double capLimit,
                                                       double gameDue, double realDue, bool& looked) {
  if (lookNextFrame ? lookDue > every : lookDue > time + every) return false;  // no such cycle
  const double realFirst = kRealDue ? std::min(capLimit, realDue) : capLimit;
  const CycleLimits& limits = CycleLimitsFor(advance, step, every, realFirst);
  if (!limits.cycles || !(std::abs(time) < limits.timeBelow)) return false;
  const double realBelow = limits.realBelow;
  Clocks clocks = {time, real};
  const Clocks perFrame = {advance, step};
  Clocks last = {before, 0}, lastButOne;
  int at = frame;
  double due = lookDue;
  int suspendFrame = lookFrame;
  bool nextFrame = lookNextFrame, atEvent = false;
  if (!nextFrame) goto timed;
  for (;;) {
    if (!(clocks[1] < realBelow)) break;  // (not `>=`: a limit that is no number stops them too)
    {
      // The frame after a look starts its timed wait, unless the timed event
      // falls due in it.
      const Clocks next = clocks + perFrame;
      if (gameDue <= next[0] + kClockEpsilon) {
        atEvent = true;
        break;
      }
      last = clocks;
      clocks = next;
      ++at;
    }
    due = clocks[0] + due;
    suspendFrame = at;
    nextFrame = false;
    goto timedLoop;
  timed:
    if (!(clocks[1] < realBelow)) break;
  timedLoop : {
    // `at` counts the frames moved into before the one that stops the loop.
    const double first = std::min(due, gameDue);
    for (;;) {
      lastButOne = last;
      last = clocks;
      clocks += perFrame;
      if (first <= clocks[0] + kClockEpsilon) break;
      ++at;
    }
  }
    if (gameDue <= clocks[0] + kClockEpsilon) {
      // The timed event's frame is not moved into.
      clocks = last;
      last = lastButOne;
      atEvent = true;
      break;
    }
    // The look's frame, moved into.
    ++at;
    if (!(suspendFrame < at)) goto timed;
    nextFrame = looked = true;
    due = every;
    suspendFrame = at;
  }
  time = clocks[0];
  real = clocks[1];
  before = last[0];
  frame = at;
  lookDue = due;
  lookFrame = suspendFrame;
  lookNextFrame = nextFrame;
  return atEvent;
}

// A taken look's wait written back.
void PutBack(const TakenLook& l) {
  RoutineState& s = *l.s;
  s.suspendFrame = l.suspendFrame;
  s.wait.kind = l.nextFrame ? WaitKind::AfterNextFrame : WaitKind::GameTime;
  s.wait.due = l.due;
  if (l.looked) s.wait.lookMark = GetWorld().activity;
}

// MoveThroughQuietLooks for a single look (mostly the only one), taken round
// straight from its routine in separate locals, kept in registers; false
// when it is no quiet look to take round.
template <bool kRealDue>
[[gnu::always_inline]] inline bool MoveOneQuietLook(RoutineState& s, double step, double capLimit, double gameDue,
                                                    double realDue) {
  const WaitKind kind = s.wait.kind;
  if (s.finished || !(s.wait.every > 0) || (kind != WaitKind::GameTime && kind != WaitKind::AfterNextFrame))
    return false;
  World& w = GetWorld();
  double due = s.wait.due;
  int suspendFrame = s.suspendFrame;
  bool nextFrame = kind == WaitKind::AfterNextFrame, looked = false;
  const double every = s.wait.every;
  const double advance = step * w.timeScale;
  double time = w.time, real = w.real, before = time;
  int frame = w.frameCount;
  const LookRun run =
      StepQuietLookCycles<kRealDue>(due, suspendFrame, nextFrame, every, time, real, before, frame, advance, step,
                                    capLimit, gameDue, realDue, looked)
          ? LookRun{time, real, before, frame}
          : StepOneQuietLook<kRealDue>(due, suspendFrame, nextFrame, looked, every, time, real, before, frame,
                                       advance, step, capLimit, gameDue, realDue);
  const int moved = run.frame - w.frameCount;
  if (moved == 0) return true;
  EnterQuietFrames(run.time, run.real, run.before, step, moved);
  PutBack({&s, due, every, suspendFrame, nextFrame, looked});
  return true;
}

// The clocks moved frame by frame, as in the general loop of SkipQuietFrames,
// when the only routines that move are quiet looks (`looks`, some of them
// waiting for the next frame to start their timed wait): each look due
// in a frame finds what it found last time and looks again from the next
// frame, until a timed event or the cap stops the run (its frame runs). No
// hook or condition runs meanwhile, so nothing else changes: the looks are
// taken round in locals and their waits written back once.
[[gnu::noinline]] void MoveThroughQuietLooks(const std::vector<RoutineState*>& looks, double step, double capReal,
                                             double gameDue, double realDue) {
  World& w = GetWorld();
  const double advance = step * w.timeScale;
  const double capLimit = capReal - kClockEpsilon;
  const bool realTimed = RealMayFallDue(realDue);
  if (looks.size() == 1 && (realTimed ? MoveOneQuietLook<true>(*looks[0], step, capLimit, gameDue, realDue)
                                      : MoveOneQuietLook<false>(*looks[0], step, capLimit, gameDue, realDue)))
    return;
  // Mostly one or two: taken round in place.
  constexpr size_t kInPlace = 8;
  TakenLook inPlace[kInPlace];
  TakenLook* taken = inPlace;
  if (looks.size() > kInPlace) {
    thread_local std::vector<TakenLook> more;
    more.resize(looks.size());
    taken = more.data();
  }
  size_t n = 0;
  double lookDue = std::numeric_limits<double>::infinity();
  int waiting = 0;  // looks waiting for the next frame
  for (RoutineState* s : looks) {
    if (s->finished || !(s->wait.every > 0)) continue;
    if (s->wait.kind == WaitKind::GameTime) {
      taken[n++] = {s, s->wait.due, s->wait.every, s->suspendFrame, false, false};
      lookDue = std::min(lookDue, s->wait.due);
    } else if (s->wait.kind == WaitKind::AfterNextFrame) {
      taken[n++] = {s, s->wait.due, s->wait.every, s->suspendFrame, true, false};
      ++waiting;
    }
  }
  LookRun run;
  if (n == 1) {
    TakenLook& l = taken[0];
    run = realTimed ? StepOneQuietLook<true>(l.due, l.suspendFrame, l.nextFrame, l.looked, l.every, w.time, w.real,
                                             w.time, w.frameCount, advance, step, capLimit, gameDue, realDue)
                    : StepOneQuietLook<false>(l.due, l.suspendFrame, l.nextFrame, l.looked, l.every, w.time, w.real,
                                              w.time, w.frameCount, advance, step, capLimit, gameDue, realDue);
  } else {
    run = realTimed ? StepQuietLooks<true>(taken, n, waiting, lookDue, w.time, w.real, w.frameCount, advance, step,
                                           capLimit, gameDue, realDue)
                    : StepQuietLooks<false>(taken, n, waiting, lookDue, w.time, w.real, w.frameCount, advance, step,
                                            capLimit, gameDue, realDue);
  }
  const int moved = run.frame - w.frameCount;
  if (moved == 0) return;
  EnterQuietFrames(run.time, run.real, run.before, step, moved);
  for (size_t i = 0; i < n; ++i) PutBack(taken[i]);
}

// Set when the skipper found polled conditions false before this frame, no
// hook running before the frame's routines: the routine phase does not ask
// again one whose look mark is still the activity count.
constinit bool g_askedAhead = false;

// A per-frame poll whose next frame would change nothing: a condition
// (it reads state alone) that does not hold, noted as a look that found
// nothing; a routine stepping frame by frame may change something.
inline bool AsksNothingNew(RoutineState& s) {
  if (s.wait.kind != WaitKind::Condition || !s.owner || s.running) return false;
  try {
    if (s.wait.condition() == s.wait.want) return false;
  } catch (...) {
    return false;  // its frame runs, and logs what it throws
  }
  s.wait.lookMark = GetWorld().activity;
  g_askedAhead = true;
  return true;
}

// The frame to come would run no hook: no updater is awake or woken, no
// late updater, no fixed step or physics (SkipQuietFrames asks the rest).
inline bool NoHooksAhead() {
  const World& w = GetWorld();
  return w.awakeUpdaters == 0 && (w.updaterWakes == w.parkedLooked || w.parkedUpdaters.empty()) &&
         w.lateUpdaters.empty() && w.fixedStepWanted == 0 && PhysicsIdle();
}

// Moves the clocks through the frames that only polls would use, after a
// frame in which nothing happened (nothing but polls and counted frames may
// need frames; else it moves nothing): frame by frame with the same steps the
// frames would take (counted by the components that count frames),
// stopping before the first frame in which a timed event is due, a counting
// component would act, a look would find what it waits for, or the cap is
// reached. True when it stopped because
// nothing needs frames any more (timed polls started): the next frame may
// jump.
// `ahead`: the last frame was not quiet, but the next one would only ask
// conditions (no hook, no per-frame step of a routine): they are asked here,
// and when none holds, that frame is as quiet as one that ran.
[[gnu::always_inline]] inline bool SkipQuietFrames(double step, double capReal, bool ahead) {
  World& w = GetWorld();
  if (!Access::NothingElseMayNeedFrames() && Access::OthersNeedFrames(true)) return false;
  double gameDue = w.destroysDueFrom;
  double realDue = std::numeric_limits<double>::infinity();
  for (const auto& t : w.timers)
    if (!t.cancelled) gameDue = std::min(gameDue, t.due);
  // Timed polls counted from the next frame start in the first frame moved
  // through (one whose owner is gone ends there, so that frame runs); looks
  // that would find what they found last time are moved on as their frames
  // would move them.
  bool deferred = false;
  bool deferredOthers = false;  // some waiting for the next frame become no quiet look there
  double lookDue = std::numeric_limits<double>::infinity();
  double openDue = std::numeric_limits<double>::infinity();
  const bool counting = Access::Counting();
  // Only these move while frames are moved through; no routine starts or
  // ends meanwhile.
  std::vector<RoutineState*>& moving = w.quietMoving;
  moving.clear();
  bool perFramePolls = false;  // polls that keep needing frames however far the clocks move
  const std::uint64_t activity = w.activity;
  const size_t listed = w.routines.size();
  for (const auto& held : w.routines) {
    RoutineState* s = held.get();
    // Each wait sorted in one look at its kind, as WaitNeedsFrames(*s, true),
    // QuietLook and OpenLook sort it; an ended routine's wait is empty and
    // adds nothing.
    const WaitSpec& wait = s->wait;
    const WaitKind kind = wait.kind;
    // The usual kinds first: timed waits and looks, per-frame polls.
    if (kind == WaitKind::GameTime) {
      if (wait.every > 0 && wait.condition && s->owner) {  // a look: quiet, or open
        if (wait.lookMark == activity)
          lookDue = std::min(lookDue, wait.due);
        else
          openDue = std::min(openDue, wait.due);
        moving.push_back(s);
      } else {
        gameDue = std::min(gameDue, wait.due);
      }
      continue;
    }
    if (kind == WaitKind::Condition || kind == WaitKind::NextFrame) {
      if (!wait.poll) return false;
      // A condition that started a routine (it should not) moved the list.
      if (ahead && (!AsksNothingNew(*s) || w.routines.size() != listed)) return false;
      perFramePolls = true;
      continue;
    }
    switch (kind) {
      case WaitKind::RealTime: realDue = std::min(realDue, wait.due); break;
      case WaitKind::Routine:
        if (!wait.awaited || wait.awaited->finished) return false;
        break;
      case WaitKind::None:
        if (!s->finished) return false;
        break;
      case WaitKind::AfterNextFrame:
        if (!wait.poll || !s->owner) return false;
        deferred = true;
        if (!(wait.every > 0 && wait.condition && wait.lookMark == activity)) deferredOthers = true;
        moving.push_back(s);
        break;
      default:
        if (!wait.poll) return false;
        break;
    }
  }
  if (ahead && (counting || w.activity != activity)) return false;  // a condition noted activity
  const bool gameMoves = w.timeScale > 0;
  if (!std::isfinite(capReal) && !std::isfinite(realDue) &&
      !(gameMoves &&
        (deferred || counting || std::isfinite(gameDue) || std::isfinite(lookDue) || std::isfinite(openDue))))
    return false;
  // Uncapped, polls beside looks that keep finding nothing would be moved
  // through for ever: a bounded stretch, after which a frame runs.
  constexpr double kLongestQuietStretch = 3600;  // real seconds
  if (!std::isfinite(capReal)) capReal = w.real + kLongestQuietStretch;
  // The looks `picks` picks that are due in this frame look again (found
  // nothing); the earliest due of the others.
  auto lookAgain = [&](bool (*picks)(const RoutineState&)) {
    double rest = std::numeric_limits<double>::infinity();
    for (RoutineState* s : moving) {
      if (s->finished || !picks(*s)) continue;
      if (s->wait.due <= w.time + kClockEpsilon && s->suspendFrame < w.frameCount) {
        LookAgain(*s);
        deferred = true;
      } else {
        rest = std::min(rest, s->wait.due);
      }
    }
    return rest;
  };
  // Counted frames alone may never fall due (a timer that cannot fire): a
  // bounded stretch, after which a frame runs.
  int budget = 1 << 16;
  // Neither changes in the loop below: whether only looks and polls move.
  const bool looksAndPolls = !counting && perFramePolls;
  bool lookedFirst = false;  // the open looks were asked before the next frame
  for (;;) {
    if (looksAndPolls && moving.size() == 1 && deferredOthers && !std::isfinite(openDue) && !std::isfinite(lookDue) &&
        !RealMayFallDue(realDue) && w.activity == activity && moving[0]->wait.every > 0 &&
        moving[0]->wait.condition) {
      // A look after activity waiting for the next frame to start its timed
      // wait: moved into that frame, it is the open look below.
      RoutineState& s = *moving[0];
      const double time = w.time + step * w.timeScale;
      const double real = w.real + step;
      if (real >= capReal - kClockEpsilon || gameDue <= time + kClockEpsilon) return false;
      EnterQuietFrames(time, real, w.time, step, 1);
      deferred = deferredOthers = false;
      StartTimedPoll(s);
      openDue = s.wait.due;
    }
    if (looksAndPolls && moving.size() == 1 && std::isfinite(openDue) && !std::isfinite(lookDue) && !deferred &&
        !RealMayFallDue(realDue) && w.activity == activity) {
      // The usual stretch after activity: one open look beside polls. The
      // frames up to its look only move the clocks, it is asked before its
      // frame, and when it finds nothing the quiet looks' run below takes it
      // round from that frame on, as the loop would after a look.
      RoutineState& s = *moving[0];
      const double advance = step * w.timeScale;
      if (!(openDue <= w.time + advance + kClockEpsilon)) {
        // Up to the frame of the look or of a timed event, or the cap.
        const double capLimit = capReal - kClockEpsilon;
        double time = w.time, real = w.real, before = time;
        const int moved = StepClocksShortOf<false>(time, real, before, advance, step, capLimit,
                                                   std::min(gameDue, openDue), realDue);
        if (moved > 0) EnterQuietFrames(time, real, before, step, moved);
        if (real + step >= capLimit || gameDue <= time + advance + kClockEpsilon) return false;
      }
      bool found = true;
      try {
        found = s.wait.condition() == s.wait.want;
      } catch (...) {
        // the frame runs, and its look logs what it throws
      }
      if (found) return false;
      if (w.activity == activity)
        openDue = std::numeric_limits<double>::infinity();
      else
        lookedFirst = true;  // a condition noted activity: frame by frame from here
    }
    if (looksAndPolls && !deferredOthers && !std::isfinite(openDue) && w.activity == activity) {
      // Nothing but quiet looks moves from here on, and no hook or
      // condition runs: this loop would only take them round. Mostly a
      // single one, with no real-time wait: taken round here. With none,
      // the clocks move up to the next timed event.
      if (moving.empty()) {
        MoveClocksUntilDue(step, capReal - kClockEpsilon, gameDue, realDue);
        return false;
      }
      if (moving.size() != 1 || RealMayFallDue(realDue) ||
          !MoveOneQuietLook<false>(*moving[0], step, capReal - kClockEpsilon, gameDue, realDue))
        MoveThroughQuietLooks(moving, step, capReal, gameDue, realDue);
      return false;
    }
    // Open looks due in the next frame are looked at before it is moved
    // through (their conditions read state alone), and in it they look again.
    bool lookNow = std::exchange(lookedFirst, false);
    if (!lookNow && std::isfinite(openDue) && openDue <= w.time + step * w.timeScale + kClockEpsilon) {
      const double next = w.time + step * w.timeScale;
      bool allNow = true;  // no open look falls due later
      for (RoutineState* s : moving) {
        if (s->finished || !OpenLook(*s)) continue;
        if (s->wait.due > next + kClockEpsilon) {
          allNow = false;
          continue;
        }
        bool found = true;
        try {
          found = s->wait.condition() == s->wait.want;
        } catch (...) {
          // the frame runs, and its look logs what it throws
        }
        if (found) return false;
      }
      lookNow = true;
      // Having found nothing, each looks again in that frame just as a quiet
      // look due in it would: the quiet looks' loop above takes them round too.
      if (allNow && looksAndPolls && !deferredOthers && w.activity == activity) {
        openDue = std::numeric_limits<double>::infinity();
        continue;
      }
    }
    if (!counting && !deferred && !lookNow) {
      // Only the clocks move until a look falls due: summed step by step, as
      // the frames would sum them, in locals.
      const double advance = step * w.timeScale;
      const double capLimit = capReal - kClockEpsilon;
      const ClockRun run =
          RealMayFallDue(realDue)
              ? MoveClocks<true>(w.time, w.real, advance, step, capLimit, gameDue, realDue, openDue, lookDue)
              : MoveClocks<false>(w.time, w.real, advance, step, capLimit, gameDue, realDue, openDue, lookDue);
      if (run.moved > 0) EnterQuietFrames(run.time, run.real, run.before, step, run.moved);
      if (run.blocked) return false;
      if (lookDue > w.time + kClockEpsilon) continue;
    } else {
      const double time = w.time + step * w.timeScale;
      const double real = w.real + step;
      if (real >= capReal - kClockEpsilon || gameDue <= time + kClockEpsilon || realDue <= real + kClockEpsilon)
        return false;
      if (counting && (--budget == 0 || Access::CountersAct(static_cast<float>(time - w.time)))) return false;
      EnterQuietFrames(time, real, w.time, step, 1);
      if (counting) Access::CountQuietFrame(static_cast<float>(w.deltaTime));
      const bool started = deferred;
      if (deferred) {
        deferred = deferredOthers = false;
        for (RoutineState* s : moving) {
          if (s->finished || s->wait.kind != WaitKind::AfterNextFrame) continue;
          StartTimedPoll(*s);
          if (QuietLook(*s))
            lookDue = std::min(lookDue, s->wait.due);
          else if (OpenLook(*s))
            openDue = std::min(openDue, s->wait.due);
          else
            gameDue = std::min(gameDue, s->wait.due);
        }
      }
      if (lookNow) openDue = lookAgain(OpenLook);
      if (started && !perFramePolls && !Access::NeedsFrames()) return true;
      if (lookDue > w.time + kClockEpsilon) continue;
    }
    lookDue = lookAgain(QuietLook);
  }
}

enum class Asked { No, Yes, Threw };

// Whether the wait's condition has the value it waits for; one that throws is
// logged and its routine stopped. Inline: it is asked of every polling
// routine in every frame.
[[gnu::always_inline]] inline Asked AskCondition(RoutineState& s) {
  try {
    return s.wait.condition() == s.wait.want ? Asked::Yes : Asked::No;
  } catch (const std::exception& e) {
    WaitThrew(s, e.what());
    return Asked::Threw;
  }
}

// Due routines resume, in the order of the list. Part of the frame itself
// (inlined there): it runs in every frame.
[[gnu::always_inline]] inline void RunRoutinePhase() {
  World& w = GetWorld();
  const size_t count = w.routines.size();
  // The clocks and the frame stand still while routines run.
  const int frame = w.frameCount;
  const double gameNow = w.time + kClockEpsilon;
  const double realNow = w.real + kClockEpsilon;
  const bool askedAhead = std::exchange(g_askedAhead, false);
  // Found again after anything that runs code (a routine, a condition, an
  // end's destructors): a routine started there may move the list.
  const RoutineRef* base = w.routines.data();
  const RoutineRef* at = base;
  const RoutineRef* end = at + count;
  auto findAgain = [&w, &base, &at, &end, count] {
    const RoutineRef* list = w.routines.data();
    if (list == base) return;  // mostly nothing started, or room was left
    at = list + (at - base);
    end = list + count;
    base = list;
  };
  for (; at != end; ++at) {
    RoutineState* peek = at->get();  // kept alive by the list until the frame's end
    // Most routines wait on a time not yet come, a condition asked each frame
    // or a routine that runs yet (mostly resumed from its end): sorted on
    // their wait first, as an ended routine waits on nothing. One that is not
    // due needs no look at its owner: the routines of a component are stopped
    // before it is gone, so one left unfinished by a gone owner runs now (its
    // stop waits for its next suspension).
    const WaitKind kind = peek->wait.kind;
    if (kind == WaitKind::GameTime) {
      if (peek->wait.due > gameNow) continue;
    } else if (kind == WaitKind::Condition) {  // asked each frame (never a look: those are timed)
      if (peek->running || peek->suspendFrame >= frame) continue;
      // Found false before this frame, its owner there, and nothing happened
      // since: a destroy would have noted activity.
      if (askedAhead && peek->wait.lookMark == w.activity) continue;
      if (!peek->owner) {
        EndRoutine(*peek);
      } else if (AskCondition(*peek) == Asked::Yes) {
        ResumeHere(*peek);
      }
      findAgain();
      continue;
    } else if (kind == WaitKind::Routine) {
      if (peek->wait.awaited && !peek->wait.awaited->finished) continue;
    } else if (kind == WaitKind::RealTime) {
      if (peek->wait.due > realNow) continue;
    }
    if (peek->finished || peek->running || peek->suspendFrame >= frame) continue;
    RoutineState& s = *peek;
    if (!s.owner) {
      EndRoutine(s);
      findAgain();
      continue;
    }
    if (kind == WaitKind::AfterNextFrame) {
      StartTimedPoll(s);
      continue;
    }
    if (s.wait.every > 0 && s.wait.condition) {  // a look, due now
      const Asked found = AskCondition(s);
      findAgain();
      if (found == Asked::Threw) continue;
      if (found == Asked::No) {
        LookAgain(s);
        continue;
      }
      NoteActivity();  // the routine moves on
      ResumeHere(s);
      findAgain();
      continue;
    }
    // Waits that got this far without waiting on are due, but for a scene
    // load.
    if (kind != WaitKind::Async || LoadDone(s.wait)) ResumeHere(s);
    findAgain();
  }
}

// The clocks moved into a frame that is paced, jumps to the next timed
// event or is cut short by the cap (RunFrameCapped takes the usual step of
// one frame itself).
[[gnu::noinline]] void EnterFrameOther(double step, double capReal, bool needsFrames) {
  World& w = GetWorld();
  double dt = step;
  std::optional<double> gameTarget, realTarget;
  if (w.externalHolds > 0) {
    Pace(std::min(step, capReal - w.real));
  } else if (!needsFrames) {
    const NextEvent next = FindNextEvent();
    if (std::isfinite(next.dtReal)) {
      if (next.dtReal > step) {
        dt = next.dtReal;
        gameTarget = next.gameTarget;
        realTarget = next.realTarget;
      }
    } else if (std::isfinite(capReal)) {
      dt = std::max(step, capReal - w.real);  // nothing will happen before the cap
    }
  }
  if (w.real + dt >= capReal - kClockEpsilon) {
    dt = std::max(0.0, capReal - w.real);
    realTarget = capReal;
    gameTarget.reset();
  }

  const double before = w.time;
  if (gameTarget) {
    w.time = *gameTarget;
  } else {
    w.time += dt * w.timeScale;
  }
  w.real = realTarget ? *realTarget : w.real + dt;
  w.deltaTime = w.time - before;
  w.unscaledDeltaTime = dt;
}

// One frame, short of the real clock `capReal`; inlined where frames are
// run in a loop, so its set-up is not made again for each one.
[[gnu::always_inline]] inline void RunFrameCappedHere(double capReal) {
  World& w = GetWorld();
  if (w.inFrame) {
    Debug::LogError("RunFrame: called from inside a frame");
    return;
  }
  const double step = FrameStep();
  bool needsFrames = true;
  if (w.externalHolds == 0) {
    needsFrames = LastNeedStillNeeds(false) || Access::NeedsFramesPastLast(false);
    if (needsFrames) {
      if (w.quietMark == w.activity)
        needsFrames = !SkipQuietFrames(step, capReal, false);
      else if (NoHooksAhead())
        needsFrames = !SkipQuietFrames(step, capReal, true);
    }
  }
  // Mostly a frame of one step, short of the cap: the clocks move by it.
  if (needsFrames && w.externalHolds == 0 && !(w.real + step >= capReal - kClockEpsilon)) {
    const double before = w.time;
    w.time += step * w.timeScale;
    w.real += step;
    w.deltaTime = w.time - before;
    w.unscaledDeltaTime = step;
  } else {
    EnterFrameOther(step, capReal, needsFrames);
  }
  ++w.frameCount;
  ++MutableCounters().frames;

  const uint64_t activityBefore = w.activity;
  w.workSeen = WorkSignal::Mark();
  w.inFrame = true;
  // The phases' own quick outs are looked at here too: most frames have
  // nothing to start, no timed call and nothing to destroy.
  if (w.enables != w.enablesStarted) Access::RunStarts();
  RunFixedPhase();
  // Most frames have no updater awake (the battle's pause theirs while
  // idle) and no parked one woken: the pass would only note that.
  if (w.awakeUpdaters > 0 || (w.updaterWakes != w.parkedLooked && !w.parkedUpdaters.empty()))
    Access::RunUpdates(false);
  else
    w.parkedLooked = w.updaterWakes;
  TimerPhase();
  RunRoutinePhase();
  if (!w.lateUpdaters.empty()) Access::RunUpdates(true);
  if (!w.destroys.empty() || !w.loads.empty()) EndOfFrame();
  w.inFrame = false;
  Access::Compact();
  if (w.routineEnded) {
    std::erase_if(w.routines, [](const auto& s) { return s->finished; });
    w.routineEnded = false;
  }
  w.quietMark = w.activity == activityBefore ? w.activity : ~uint64_t{0};
}

void RunFrameCapped(double capReal) { RunFrameCappedHere(capReal); }

}  // namespace

[[gnu::hot]] void Access::RunStarts() {
  World& w = GetWorld();
  if (w.enables == w.enablesStarted) return;
  const uint64_t enables = w.enables;
  const size_t count = w.components.size();
  for (size_t i = w.startFrom; i < count; ++i) {
    Component* c = w.components[i];
    if (!c || c->started_ || !c->onEnabled_ || c->destroying_) continue;
    c->started_ = true;
    ListUpdater(*c);
    NoteActivity();
    GuardedHook(*c, "Start", [c] { c->Start(); });
  }
  // Enabled during the pass: maybe not reached, looked for next frame.
  if (w.enables == enables) {
    w.enablesStarted = enables;
    w.startFrom = count;
  }
}

namespace {

// Types whose components were found to have no Update (or no LateUpdate):
// the base hook ran, which only a type without its own reaches. Their later
// components are not listed for it at all. A type not kept here is only
// found out again by its first visit, and until then its components keep
// frames from being moved through: room for the client's many kinds.
struct HooklessTypes {
  static constexpr size_t kMost = 128;
  // Kept by the address of their type_info, in a table at most half full,
  // so a look ends at the type or at an empty slot within a few.
  static constexpr size_t kSlots = 2 * kMost;
  const std::type_info* slots[kSlots] = {};
  size_t size = 0;
  // The last type asked after and its answer: components are mostly made
  // in runs of one type (projectiles). An Add may turn a no into a yes.
  const std::type_info* asked = nullptr;
  bool answer = false;
  // The top byte of a multiplicative hash of the address.
  static_assert(kSlots == 256);
  static size_t FirstSlot(const std::type_info* type) {
    return static_cast<size_t>((reinterpret_cast<std::uintptr_t>(type) * 0x9E3779B97F4A7C15ull) >> 56);
  }
  // The type's slot, or the empty one where it would go.
  size_t SlotFor(const std::type_info* type) const {
    size_t i = FirstSlot(type);
    while (slots[i] && slots[i] != type) i = (i + 1) % kSlots;
    return i;
  }
  bool Has(const std::type_info* type) {
    if (type == asked) return answer;
    asked = type;
    answer = slots[SlotFor(type)] != nullptr;
    return answer;
  }
  void Add(const std::type_info* type) {
    asked = nullptr;
    if (size == kMost) return;
    const std::type_info*& slot = slots[SlotFor(type)];
    if (slot) return;
    slot = type;
    ++size;
  }
};
constinit HooklessTypes g_withoutUpdate;
constinit HooklessTypes g_withoutLateUpdate;

void DropUpdaterHoles(World& w) {
  if (!w.updaterHoles) return;
  std::erase(w.updaters, nullptr);
  std::erase(w.lateUpdaters, nullptr);
  w.updaterHoles = false;
}

}  // namespace

[[gnu::hot]] void Access::ListUpdater(Component& c) {
  World& w = GetWorld();
  const std::type_info* type = &typeid(c);
  if (!c.noUpdate_ && g_withoutUpdate.Has(type)) c.noUpdate_ = true;
  if (!c.noLateUpdate_ && g_withoutLateUpdate.Has(type)) c.noLateUpdate_ = true;
  if (c.noUpdate_ && c.noLateUpdate_) return;
  c.updaterListed_ = true;
  DropUpdaterHoles(w);
  // Mostly the newest: looked for from the back.
  auto insert = [&c](std::vector<Component*>& list) {
    auto at = list.end();
    while (at != list.begin() && (*(at - 1))->registryIndex_ > c.registryIndex_) --at;
    list.insert(at, &c);
  };
  if (!c.noUpdate_) {
    insert(w.updaters);
    c.inUpdateWalk_ = true;
    if (!c.updatePaused_) ++w.awakeUpdaters;
  }
  if (!c.noLateUpdate_) insert(w.lateUpdaters);
}

void Access::UnlistUpdater(Component& c) {
  World& w = GetWorld();
  c.updaterListed_ = false;
  if (c.inUpdateWalk_) {
    c.inUpdateWalk_ = false;
    if (!c.updatePaused_) --w.awakeUpdaters;
  }
  // Listed once at most, when it started: mostly among the newest, so looked
  // for from the back.
  for (auto* list : {&w.updaters, &w.lateUpdaters})
    for (auto at = list->rbegin(); at != list->rend(); ++at)
      if (*at == &c) {
        *at = nullptr;
        w.updaterHoles = true;
        break;
      }
  // Or parked instead; their order does not count.
  std::vector<Component*>& parked = w.parkedUpdaters;
  for (Component*& at : parked)
    if (at == &c) {
      at = parked.back();
      parked.pop_back();
      return;
    }
}

[[gnu::hot]] void Access::RunUpdates(bool late) {
  World& w = GetWorld();
  DropUpdaterHoles(w);
  // Entries are only cleared during a pass, never moved (but for parked ones
  // put back after the one visited); components started later wait for the
  // next frame. The list's storage is found again only after a hook ran (it
  // may have started components).
  if (late) {
    std::vector<Component*>& list = w.lateUpdaters;
    const size_t count = list.size();
    Component** entries = list.data();
    for (size_t k = 0; k < count; ++k) {
      Component* c = entries[k];
      if (!c || !c->onEnabled_ || c->destroying_) continue;
      if (c->noLateUpdate_) {
        entries[k] = nullptr;  // found to have none: left out from now on
        w.updaterHoles = true;
        g_withoutLateUpdate.Add(&typeid(*c));
        continue;
      }
      GuardedHook(*c, "LateUpdate", [c] { c->LateUpdate(); });
      entries = list.data();
    }
    return;
  }

  std::vector<Component*>& list = w.updaters;
  std::vector<Component*>& parked = w.parkedUpdaters;
  // Parked ones that are on again and after registry slot `after` go back
  // into the list, each at its place among the entries from `from` on; how
  // many went back.
  auto relist = [&w, &list, &parked](size_t from, size_t after) {
    size_t placed = 0;
    for (size_t i = 0; i < parked.size();) {
      Component* c = parked[i];
      if (!c->onEnabled_ || c->updatePaused_ || c->registryIndex_ < after) {
        ++i;
        continue;
      }
      size_t at = list.size();
      while (at > from && (!list[at - 1] || list[at - 1]->registryIndex_ > c->registryIndex_)) --at;
      list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), c);
      parked.erase(parked.begin() + static_cast<std::ptrdiff_t>(i));
      c->inUpdateWalk_ = true;
      ++w.awakeUpdaters;
      ++placed;
    }
    return placed;
  };
  if (w.updaterWakes != w.parkedLooked) {
    w.parkedLooked = w.updaterWakes;
    if (!parked.empty()) relist(0, 0);
  }
  // The flags a visit asks, as bytes next to each other (read as one word
  // when they are): on, started (every listed one is), not being destroyed,
  // with an update of its own.
  auto usual = [](const Component& c) {
    auto byte = [](const bool& flag) { return std::uint32_t{*reinterpret_cast<const unsigned char*>(&flag)}; };
    return (byte(c.onEnabled_) | byte(c.started_) << 8 | byte(c.destroying_) << 16 | byte(c.noUpdate_) << 24) ==
           0x0101u;
  };
  uint64_t wakes = w.updaterWakes;
  size_t count = list.size();
  Component** entries = list.data();
  // An entry taken out of the walk (not paused, so counted awake).
  auto takeOut = [&w, &entries](size_t k) {
    entries[k]->inUpdateWalk_ = false;
    entries[k] = nullptr;
    w.updaterHoles = true;
    --w.awakeUpdaters;
  };
  for (size_t k = 0; k < count; ++k) {
    Component* c = entries[k];
    if (!c || c->updatePaused_) continue;
    if (!usual(*c)) [[unlikely]] {
      if (!c->onEnabled_) {
        takeOut(k);  // parked till an enable finds it on again
        parked.push_back(c);
        continue;
      }
      if (c->destroying_) continue;
      if (c->noUpdate_) {
        takeOut(k);  // found to have none: left out from now on
        g_withoutUpdate.Add(&typeid(*c));
        continue;
      }
    }
    const size_t slot = c->registryIndex_;
    // Through a member pointer: a plain call is compiled with a guess at the
    // base's update (the only one in sight here), a test on every visit.
    constexpr void (Component::*update)() = &Component::Update;
    GuardedHook(*c, "Update", [c] { (c->*update)(); });
    entries = list.data();
    // A parked one the hook switched on (or resumed) updates in this pass
    // when it comes after this one, as it would have had it stayed listed.
    if (w.updaterWakes != wakes) [[unlikely]] {
      wakes = w.updaterWakes;
      if (!parked.empty()) {
        count += relist(k + 1, slot + 1);
        entries = list.data();
      }
    }
  }
}

void Access::SendQuit() {
  World& w = GetWorld();
  const size_t count = w.components.size();
  for (size_t i = 0; i < count; ++i) {
    Component* c = w.components[i];
    if (c && c->awake_)
      Guarded(*c, "OnApplicationQuit", [c] { c->OnApplicationQuit(); });
  }
}

bool Access::NeedsFrames(bool pollsWait) { return LastNeedStillNeeds(pollsWait) || NeedsFramesPastLast(pollsWait); }

bool Access::NeedsFramesPastLast(bool pollsWait) {
  World& w = GetWorld();
  const size_t count = w.routines.size();
  for (size_t i = 0; i < count; ++i) {
    const RoutineState& s = *w.routines[i];
    if (WaitNeedsFrames(s, pollsWait)) {
      g_lastNeed = i;
      return true;
    }
  }
  return OthersNeedFrames(pollsWait);
}

[[gnu::hot]] bool Access::OthersNeedFrames(bool pollsWait) {
  World& w = GetWorld();
  if (w.frameHolds > 0 || w.externalHolds > 0 || !w.loads.empty()) return true;
  if (w.destroysDueFrom <= w.time + kClockEpsilon) return true;
  if (w.enables != w.enablesStarted)  // some may wait to start
    for (size_t i = w.startFrom; i < w.components.size(); ++i)
      if (const Component* c = w.components[i]; c && c->onEnabled_ && !c->destroying_ && !c->started_) return true;
  for (const Component* c : w.steppers)
    if (c->onEnabled_ && !c->destroying_ &&
        (!c->started_ || c->wantsEveryFrame_ || c->wantsFixedStep_ || !pollsWait))
      return true;
  return false;
}

bool Access::Counting() {
  for (const Component* c : GetWorld().steppers)
    if (c->countsFrames_ && c->started_ && c->onEnabled_ && !c->destroying_) return true;
  return false;
}

bool Access::CountersAct(float deltaTime) {
  for (const Component* c : GetWorld().steppers) {
    if (!c->countsFrames_ || !c->started_ || !c->onEnabled_ || c->destroying_) continue;
    try {
      if (c->QuietFrameActs(deltaTime)) return true;
    } catch (...) {
      return true;  // its Update runs, and what it throws is logged there
    }
  }
  return false;
}

void Access::CountQuietFrame(float deltaTime) {
  // By index: the list is not expected to change here, but a count must not
  // walk a moved list.
  World& w = GetWorld();
  for (size_t i = 0; i < w.steppers.size(); ++i) {
    Component* c = w.steppers[i];
    if (!c->countsFrames_ || !c->started_ || !c->onEnabled_ || c->destroying_) continue;
    GuardedHook(*c, "CountQuietFrame", [c, deltaTime] { c->CountQuietFrame(deltaTime); });
  }
}

namespace {

// Out of line: most ends of frames have only destroys.
[[gnu::noinline]] void PerformLoads() {
  World& w = GetWorld();
  auto loads = std::move(w.loads);
  w.loads.clear();
  NoteActivity();
  for (const auto& load : loads) PerformLoad(load);
}

}  // namespace

[[gnu::hot]] void RunEndOfFrame() {
  World& w = GetWorld();
  auto& list = w.destroys;
  size_t done = 0;
  // Hooks may add to the list as it is worked through (and move it).
  for (size_t i = 0; i < list.size(); ++i) {
    PendingDestroy& d = list[i];
    if (d.due > w.time + kClockEpsilon) continue;
    d.due = -1;  // done
    ++done;
    NoteActivity();
    const LifePtr held = std::move(d.life);  // let go once this one is over
    if (!held->alive) continue;
    if (d.isObject)
      Access::DestroyObjectNow(static_cast<GameObject&>(*d.target));
    else
      Access::DestroyComponentNow(static_cast<Component&>(*d.target));
  }
  if (done == list.size()) {
    list.clear();
    w.destroysDueFrom = std::numeric_limits<double>::infinity();
  } else {
    if (done) std::erase_if(list, [](const PendingDestroy& d) { return d.due < 0; });
    w.destroysDueFrom = std::numeric_limits<double>::infinity();
    for (const PendingDestroy& d : list) w.destroysDueFrom = std::min(w.destroysDueFrom, d.due);
  }
  if (!w.loads.empty()) PerformLoads();
}

}  // namespace detail

using detail::GetWorld;

float Time::time() { return static_cast<float>(GetWorld().time); }
double Time::timeAsDouble() { return GetWorld().time; }
float Time::deltaTime() { return static_cast<float>(GetWorld().deltaTime); }
float Time::unscaledDeltaTime() { return static_cast<float>(GetWorld().unscaledDeltaTime); }
float Time::realtimeSinceStartup() { return static_cast<float>(GetWorld().real); }
double Time::realtimeSinceStartupAsDouble() { return GetWorld().real; }
float Time::timeScale() { return GetWorld().timeScale; }
int Time::frameCount() { return GetWorld().frameCount; }

void Time::set_timeScale(float scale) {
  if (!(scale >= 0)) {
    Debug::LogError(fmt::format("Time.timeScale: {} refused, using 0", scale));
    scale = 0;
  }
  if (GetWorld().timeScale != scale) detail::NoteActivity();
  GetWorld().timeScale = scale;
}

const EngineCounters& Engine::Counters() { return detail::MutableCounters(); }

void Engine::RunFrame() { detail::RunFrameCapped(std::numeric_limits<double>::infinity()); }

[[gnu::hot]] bool Engine::RunUntil(const std::function<bool()>& done, double maxVirtualSeconds) {
  auto& w = GetWorld();
  const double end = w.real + std::max(0.0, maxVirtualSeconds);
  while (!done()) {
    if (w.real >= end - detail::kClockEpsilon) return false;
    detail::RunFrameCappedHere(end);
  }
  return true;
}

void Engine::RunFor(double seconds) {
  auto& w = GetWorld();
  const double end = w.real + std::max(0.0, seconds);
  while (w.real < end - detail::kClockEpsilon) detail::RunFrameCapped(end);
}

bool Engine::IsIdle() { return !detail::Access::NeedsFrames(); }

bool Engine::InFrame() { return GetWorld().inFrame; }

[[gnu::hot]] void Engine::NoteActivity() { detail::NoteActivity(); }

void Engine::Reset() {
  auto& w = GetWorld();
  if (w.inFrame) {
    Debug::LogError("Engine::Reset: called from inside a frame");
    return;
  }
  w.loads.clear();
  w.destroys.clear();
  w.destroysDueFrom = std::numeric_limits<double>::infinity();
  detail::Access::DestroyAll();
  detail::ResetRoutinesAndTimers();
  w.destroys.clear();
  w.destroysDueFrom = std::numeric_limits<double>::infinity();
  w.loads.clear();
  detail::Access::Compact();
  detail::Scenes().clear();
  w.activeScene.clear();
  w.loadedCount = 0;
  w.loadingScene = false;
  w.time = w.real = w.deltaTime = w.unscaledDeltaTime = 0;
  w.timeScale = 1;
  w.frameCount = 0;
  detail::CountFixedSteps(w, 0);
  detail::ResetWorld3D();
  detail::NoteActivity();
  ++w.holdGeneration;
  w.frameHolds = w.externalHolds = 0;
  detail::ResetApplication();
  detail::ResetRandom();
  // Which types have no update is learnt by visiting them, and until then
  // their components keep frames from being skipped: forgotten, so that the
  // next test's frames skip as a fresh process's would.
  detail::g_withoutUpdate = {};
  detail::g_withoutLateUpdate = {};
}

namespace {

struct WorkState {
  std::mutex mutex;
  std::condition_variable cv;
  std::uint64_t done = 0;  // under mutex; read alone through g_workMark
};
// Read as every frame begins: there from the start, with no first-use check.
constinit std::atomic<std::uint64_t> g_workMark{0};

// Never destroyed: a worker still out at exit may signal it.
WorkState& Work() {
  static auto* state = new WorkState();
  return *state;
}

}  // namespace

void WorkSignal::Done() {
  WorkState& s = Work();
  {
    std::lock_guard lock(s.mutex);
    g_workMark.store(++s.done, std::memory_order_release);
  }
  s.cv.notify_all();
}

std::uint64_t WorkSignal::Mark() { return g_workMark.load(std::memory_order_acquire); }

AwaitedWork::AwaitedWork(std::function<bool()> ready) : ready_(std::move(ready)) {
  detail::Awaited().push_back(this);
}

AwaitedWork::~AwaitedWork() { std::erase(detail::Awaited(), this); }

bool WorkSignal::WaitSince(std::uint64_t mark, std::chrono::steady_clock::time_point deadline) {
  WorkState& s = Work();
  std::unique_lock lock(s.mutex);
  return s.cv.wait_until(lock, deadline, [&] { return s.done != mark; });
}

PumpHold::PumpHold(Kind kind) : kind_(kind), generation_(GetWorld().holdGeneration) {
  auto& w = GetWorld();
  if (kind_ == Kind::External) {
    if (w.externalHolds++ == 0) {
      w.paceWall = std::chrono::steady_clock::now();
      w.paceReal = w.real;
    }
  } else {
    ++w.frameHolds;
  }
}

PumpHold::~PumpHold() {
  auto& w = GetWorld();
  if (generation_ != w.holdGeneration) return;  // dropped by Engine::Reset
  if (kind_ == Kind::External)
    --w.externalHolds;
  else
    --w.frameHolds;
}

}  // namespace engine
