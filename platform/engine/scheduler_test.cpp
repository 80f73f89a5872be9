#include "platform/engine/scheduler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/application.h"
#include "platform/engine/engine_internal.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/work_signal.h"

namespace engine {
namespace {

// A method name longer than the usual ones.
const std::string kLongPing = "PingUnderANameLongerThanTheNamesOfMostMethods";

// Records the game time of each step of its routines and timed calls.
class Host : public Component {
 public:
  Host() {
    BindMethod("Ping", &Host::Ping);
    BindMethod("Pong", &Host::Pong);
    BindMethod(kLongPing, &Host::Ping);
    BindRoutine("Waiter", &Host::Waiter);
  }
  std::vector<std::string> log;
  std::vector<double> at;
  std::function<void()> onUpdate;
  int pings = 0;

  void Mark(std::string what) {
    log.push_back(std::move(what));
    at.push_back(Time::timeAsDouble());
  }
  void Ping() {
    ++pings;
    Mark("ping");
  }
  void Pong() { Mark("pong"); }

  Routine Waiter() {
    Mark("waiter.begin");
    co_await WaitForSeconds(2.0f);
    Mark("waiter.end");
  }
  Routine Wait(float seconds, std::string tag) {
    co_await WaitForSeconds(seconds);
    Mark(tag);
  }
  Routine WaitRealtime(float seconds, std::string tag) {
    co_await WaitForSecondsRealtime(seconds);
    Mark(tag);
  }
  Routine Frames(int n) {
    for (int i = 0; i < n; ++i) {
      Mark("frame" + std::to_string(Time::frameCount()));
      co_await NextFrame();
    }
  }

 protected:
  void Update() override {
    if (onUpdate) onUpdate();
  }
};

// Counts live instances, to see a stopped routine's locals destroyed.
struct Guard {
  static inline int live = 0;
  Guard() { ++live; }
  Guard(const Guard&) = delete;
  ~Guard() { --live; }
};

class SchedulerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::Reset();
    host = GameObject::Create("host")->AddComponent<Host>();
    Engine::RunFrame();  // Start
  }
  void TearDown() override { Engine::Reset(); }
  Host* host = nullptr;
};

TEST_F(SchedulerTest, ARoutineWaitingTwoSecondsResumesThenAndTheClockJumps) {
  const double t0 = Time::timeAsDouble();
  const int f0 = Time::frameCount();
  auto r = host->StartCoroutine("Waiter");
  EXPECT_EQ(host->log, (std::vector<std::string>{"waiter.begin"}));  // first step at once
  EXPECT_TRUE(Engine::IsIdle());
  EXPECT_TRUE(Engine::RunUntil([&] { return !r.IsRunning(); }, 60));
  ASSERT_EQ(host->log.size(), 2u);
  EXPECT_DOUBLE_EQ(host->at[1], t0 + 2.0);
  EXPECT_LE(Time::frameCount() - f0, 2);  // one jump, not 60 frames
}

TEST_F(SchedulerTest, ManyWaitsRunInTheirOrderOfDueTime) {
  host->StartCoroutine(host->Wait(3.0f, "c"));
  host->StartCoroutine(host->Wait(0.5f, "a"));
  host->StartCoroutine(host->Wait(1.25f, "b"));
  Engine::RunFor(3600);
  EXPECT_EQ(host->log, (std::vector<std::string>{"a", "b", "c"}));
  const double t0 = 1.0 / 30;
  EXPECT_DOUBLE_EQ(host->at[0], t0 + 0.5);
  EXPECT_DOUBLE_EQ(host->at[1], t0 + 1.25);
  EXPECT_DOUBLE_EQ(host->at[2], t0 + 3.0);
  EXPECT_DOUBLE_EQ(Time::realtimeSinceStartupAsDouble(), t0 + 3600);
  EXPECT_LT(Time::frameCount(), 10);
}

TEST_F(SchedulerTest, NextFrameWaitsStepOneFrameAtTheTargetRate) {
  Application::set_targetFrameRate(40);
  const int f0 = Time::frameCount();
  host->StartCoroutine(host->Frames(3));
  EXPECT_FALSE(Engine::IsIdle());
  const double t0 = Time::timeAsDouble();
  Engine::RunFor(1.0);
  EXPECT_EQ(host->log.size(), 3u);
  EXPECT_EQ(host->log[2], "frame" + std::to_string(f0 + 2));
  EXPECT_NEAR(host->at[1] - host->at[0], 0.025, 1e-12);
  EXPECT_NEAR(Time::timeAsDouble(), t0 + 1.0, 1e-9);
}

// The frame step follows the target frame rate as it is set, falls back to
// 30 frames a second for a rate not above 0, and is back to that after a reset.
TEST_F(SchedulerTest, TheFrameStepFollowsTheTargetFrameRate) {
  struct Case {
    const char* name;
    int fps;
    bool reset;  // Engine::Reset after setting the rate
    double step;
  };
  const Case cases[] = {{"40 fps", 40, false, 1.0 / 40}, {"10 fps", 10, false, 1.0 / 10},
                        {"zero", 0, false, 1.0 / 30},    {"negative", -5, false, 1.0 / 30},
                        {"60 fps, then a reset", 60, true, 1.0 / 30}};
  for (const Case& c : cases) {
    Application::set_targetFrameRate(c.fps);
    if (c.reset) Engine::Reset();
    PumpHold hold;  // every frame is one step
    for (int i = 0; i < 3; ++i) {
      const double before = Time::realtimeSinceStartupAsDouble();
      Engine::RunFrame();
      EXPECT_EQ(Time::realtimeSinceStartupAsDouble(), before + c.step) << c.name;  // bit for bit
    }
  }
  Engine::Reset();
  host = nullptr;
}

TEST_F(SchedulerTest, TimeScaleSlowsGameTimeOnly) {
  Time::set_timeScale(0.5f);
  const double g0 = Time::timeAsDouble(), r0 = Time::realtimeSinceStartupAsDouble();
  bool realDone = false;
  auto real = [&]() -> Routine {
    co_await WaitForSecondsRealtime(1.0f);
    realDone = true;
  };
  host->StartCoroutine(real());
  host->StartCoroutine(host->Wait(1.0f, "game"));
  Engine::RunFor(1.0);
  EXPECT_TRUE(realDone);
  EXPECT_TRUE(host->log.empty());  // only half a game second has passed
  EXPECT_NEAR(Time::timeAsDouble() - g0, 0.5, 1e-9);
  EXPECT_NEAR(Time::realtimeSinceStartupAsDouble() - r0, 1.0, 1e-9);
  Engine::RunFor(1.0);
  EXPECT_EQ(host->log, (std::vector<std::string>{"game"}));
  EXPECT_NEAR(host->at[0], g0 + 1.0, 1e-9);

  Time::set_timeScale(0);
  host->log.clear();
  host->StartCoroutine(host->Wait(0.1f, "frozen"));
  Engine::RunFor(30);
  EXPECT_TRUE(host->log.empty());
  LogCapture log;
  Time::set_timeScale(-1);
  EXPECT_EQ(Time::timeScale(), 0);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "timeScale"));
}

TEST_F(SchedulerTest, ConditionsAndNestedRoutines) {
  bool open = false;
  auto inner = [&]() -> Routine {
    host->Mark("inner.begin");
    co_await WaitUntil([&] { return open; });
    host->Mark("inner.end");
  };
  auto outer = [&]() -> Routine {
    co_await inner();
    host->Mark("outer.after");
    co_await WaitWhile([&] { return open; });
    host->Mark("outer.end");
  };
  host->StartCoroutine(outer());
  Engine::RunFor(1);
  EXPECT_EQ(host->log, (std::vector<std::string>{"inner.begin"}));
  open = true;
  Engine::RunFrame();
  EXPECT_EQ(host->log, (std::vector<std::string>{"inner.begin", "inner.end", "outer.after"}));
  open = false;
  Engine::RunFrame();
  EXPECT_EQ(host->log.back(), "outer.end");
}

TEST_F(SchedulerTest, ARoutineCanAwaitAnotherByHandle) {
  auto other = host->StartCoroutine(host->Wait(1.0f, "other"));
  auto waiter = [&]() -> Routine {
    co_await other;
    host->Mark("after");
  };
  host->StartCoroutine(waiter());
  Engine::RunFor(2);
  EXPECT_EQ(host->log, (std::vector<std::string>{"other", "after"}));
  EXPECT_DOUBLE_EQ(host->at[1], host->at[0]);  // the same frame
}

TEST_F(SchedulerTest, RoutinesEndWithTheirObject) {
  bool reached = false;
  auto body = [&]() -> Routine {
    Guard g;
    co_await WaitForSeconds(1.0f);
    reached = true;
  };
  host->StartCoroutine(body());
  EXPECT_EQ(Guard::live, 1);
  Destroy(host->gameObject());
  Engine::RunFor(5);
  EXPECT_FALSE(reached);
  EXPECT_EQ(Guard::live, 0);
}

TEST_F(SchedulerTest, DeactivationStopsRoutinesButDisablingDoesNot) {
  auto a = host->StartCoroutine(host->Wait(1.0f, "a"));
  host->set_enabled(false);
  Engine::RunFor(2);
  EXPECT_EQ(host->log, (std::vector<std::string>{"a"}));
  auto b = host->StartCoroutine(host->Wait(1.0f, "b"));
  host->gameObject()->SetActive(false);
  EXPECT_FALSE(b.IsRunning());
  host->gameObject()->SetActive(true);
  Engine::RunFor(2);
  EXPECT_EQ(host->log, (std::vector<std::string>{"a"}));

  host->gameObject()->SetActive(false);
  LogCapture log;
  EXPECT_FALSE(host->StartCoroutine(host->Wait(1.0f, "c")).IsRunning());
  EXPECT_TRUE(log.Contains(LogLevel::Error, "inactive"));
}

TEST_F(SchedulerTest, StopByNameByHandleAndAll) {
  host->StartCoroutine("Waiter");
  host->StartCoroutine("Waiter");
  auto kept = host->StartCoroutine("keep", host->Wait(2.0f, "kept"));
  auto byHandle = host->StartCoroutine(host->Wait(2.0f, "handle"));
  host->StopCoroutine("Waiter");
  host->StopCoroutine(byHandle);
  EXPECT_FALSE(byHandle.IsRunning());
  Engine::RunFor(3);
  EXPECT_EQ(host->log, (std::vector<std::string>{"waiter.begin", "waiter.begin", "kept"}));
  host->log.clear();
  host->StartCoroutine("Waiter");
  host->StartCoroutine(host->Wait(1, "x"));
  host->StopAllCoroutines();
  Engine::RunFor(3);
  EXPECT_EQ(host->log, (std::vector<std::string>{"waiter.begin"}));
}

// StopAllCoroutines, and the end of the object, after the component's
// routines ended, handed on or started one another.
TEST_F(SchedulerTest, StopAllFindsEveryRoutineLeft) {
  auto nested = [](Host& self, float seconds, std::string tag) -> Routine {
    co_await self.Wait(seconds, tag);
    self.Mark("parent");
  };
  struct Case {
    const char* what;
    std::function<void(Host&)> setUp;  // then StopAllCoroutines and RunFor(3)
    std::vector<std::string> log;
  };
  const std::vector<Case> cases = {
      {"one started after all the others ended",
       [](Host& h) {
         h.StartCoroutine(h.Wait(0, "quick"));
         h.StartCoroutine("named", h.Wait(0, "named"));
         Engine::RunFor(1);
         h.StartCoroutine(h.Wait(1, "late"));
       },
       {"quick", "named"}},
      {"a child whose parent was stopped",
       [&](Host& h) { h.StopCoroutine(h.StartCoroutine(nested(h, 1, "child"))); },
       {}},
      {"a child whose parent was stopped by name",
       [&](Host& h) {
         h.StartCoroutine("parent", nested(h, 1, "child"));
         h.StopCoroutine("parent");
       },
       {}},
      {"one started by a routine as it ended",
       [](Host& h) {
         auto chain = [](Host& self) -> Routine {
           co_await NextFrame();
           self.StartCoroutine(self.Wait(1, "next"));
         };
         h.StartCoroutine(chain(h));
         Engine::RunFor(0.5);
       },
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    host->log.clear();
    c.setUp(*host);
    host->StopAllCoroutines();
    Engine::RunFor(3);
    EXPECT_EQ(host->log, c.log);
  }
  // The same end when the object goes inactive.
  host->log.clear();
  host->StopCoroutine(host->StartCoroutine(nested(*host, 1, "child")));
  host->gameObject()->SetActive(false);
  Engine::RunFor(3);
  EXPECT_TRUE(host->log.empty());
  host->gameObject()->SetActive(true);
}

// A routine's name is kept whole at every length, in place or not: a name
// that differs from it in its first, middle or last byte stops nothing, and
// the name itself stops it.
TEST_F(SchedulerTest, StopByNameComparesEveryByteOfNamesOfAnyLength) {
  for (size_t n = 1; n <= 42; ++n) {
    std::string name;
    for (size_t i = 0; i < n; ++i) name += static_cast<char>('a' + (i * 7) % 26);
    const RoutineHandle started = host->StartCoroutine(name, host->Wait(5, name));
    for (size_t at : {size_t{0}, n / 2, n - 1}) {
      std::string other = name;
      other[at] = '#';
      host->StopCoroutine(other);
      EXPECT_TRUE(started.IsRunning()) << n << " bytes, other at " << at;
    }
    host->StopCoroutine(name.substr(0, n - 1));
    EXPECT_TRUE(started.IsRunning()) << n << " bytes, a prefix";
    host->StopCoroutine(name);
    EXPECT_FALSE(started.IsRunning()) << n << " bytes";
  }
}

// In its second frame, stops the routines of `name` (itself among them): it
// goes on to its next wait, and no further.
Routine StopsItsName(Host& self, std::string name) {
  co_await NextFrame();
  self.StopCoroutine(name);
  self.Mark("stopper went on");
  co_await NextFrame();
  self.Mark("stopper after its wait");
}

// Stops by name after routines of the component have ended, started, or
// carry names longer than the usual method names, and from a routine of
// that name as it runs.
TEST_F(SchedulerTest, StopByNameFindsEveryRunningRoutineOfThatName) {
  const std::string longName(64, 'r');
  struct Case {
    const char* what;
    std::function<void(Host&)> setUp;  // then StopCoroutine(stopped) and RunFor(3)
    std::string stopped;
    std::vector<std::string> log;
  };
  const std::vector<Case> cases = {
      {"a long name, and one that only starts like it",
       [&](Host& h) {
         h.StartCoroutine(longName, h.Wait(1, "long"));
         h.StartCoroutine(longName + "x", h.Wait(1, "longer"));
         h.StartCoroutine(longName, h.Wait(2, "long2"));
       },
       longName, {"longer"}},
      {"started after others of the component ended",
       [](Host& h) {
         h.StartCoroutine("quick", h.Wait(0, "quick"));
         h.StartCoroutine(h.Wait(0, "plain"));
         Engine::RunFor(1);
         h.StartCoroutine("late", h.Wait(1, "late"));
       },
       "late", {"quick", "plain"}},
      {"only unnamed ones run besides",
       [](Host& h) {
         h.StartCoroutine(h.Wait(1, "unnamed"));
         h.StartCoroutine("named", h.Wait(1, "named"));
         h.StartCoroutine(h.Wait(2, "unnamed2"));
       },
       "named", {"unnamed", "unnamed2"}},
      {"started by a routine as it ends",
       [](Host& h) {
         auto chain = [](Host& self) -> Routine {
           co_await NextFrame();
           self.StartCoroutine("next", self.Wait(1, "next"));
         };
         h.StartCoroutine("first", chain(h));
         Engine::RunFor(0.5);
       },
       "next", {}},
      {"stopped while it runs, then started again under its name",
       [](Host& h) {
         auto restart = [](Host& self) -> Routine {
           self.StopCoroutine("again");
           self.StartCoroutine("again", self.Wait(1, "second"));
           co_await NextFrame();
           self.Mark("first went on");
         };
         h.StartCoroutine("again", restart(h));
         h.StartCoroutine("other", h.Wait(1, "other"));
       },
       "again", {"other"}},
      {"the last named one of the component, after others of other names and owners",
       [](Host& h) {
         auto marks = [](Host& on) -> Routine {
           co_await WaitForSeconds(1.0f);
           on.Mark("other owner");
         };
         h.gameObject()->AddComponent<Host>()->StartCoroutine("last", marks(h));
         h.StartCoroutine("first", h.Wait(1, "first"));
         h.StartCoroutine(h.Wait(1, "unnamed"));
         h.StartCoroutine("middle", h.Wait(1, "middle"));
         h.StartCoroutine("last", h.Wait(1, "last"));
       },
       "last", {"other owner", "first", "unnamed", "middle"}},
      {"after named ones that ended, were stopped by handle or by name",
       [](Host& h) {
         h.StartCoroutine("ends", h.Wait(0, "ends"));
         h.StopCoroutine(h.StartCoroutine("byHandle", h.Wait(1, "byHandle")));
         h.StartCoroutine("byName", h.Wait(1, "byName"));
         h.StopCoroutine("byName");
         Engine::RunFor(1);
         h.StartCoroutine("kept", h.Wait(1, "kept"));
         h.StartCoroutine("target", h.Wait(1, "target"));
       },
       "target", {"ends", "kept"}},
      {"two of the name, stopped by the first of them as it runs",
       [](Host& h) {
         h.StartCoroutine("both", StopsItsName(h, "both"));
         h.StartCoroutine("both", h.Wait(1, "waiter"));
         h.StartCoroutine("other", h.Wait(1, "other"));
       },
       "unknown", {"stopper went on", "other"}},
      {"two of the name, stopped by the second of them as it runs",
       [](Host& h) {
         h.StartCoroutine("both", h.Wait(1, "waiter"));
         h.StartCoroutine("both", StopsItsName(h, "both"));
         h.StartCoroutine("other", h.Wait(1, "other"));
       },
       "unknown", {"stopper went on", "other"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    host->log.clear();
    c.setUp(*host);
    host->StopCoroutine(c.stopped);
    Engine::RunFor(3);
    EXPECT_EQ(host->log, c.log);
    host->StopAllCoroutines();
  }
}

// Routines awaited by others, nested (co_await Child()) or by handle, when
// they end at once, are stopped from outside or stop others while they run.
// Each entry of the log is the tag and the frame it was made in, counted from
// the case's start.
TEST_F(SchedulerTest, AwaitedRoutinesHandOnInTheirFrameAndOrder) {
  struct Ctx {
    Host& h;
    int f0;
    std::vector<std::string> log;
    void Mark(const std::string& tag) { log.push_back(tag + "@" + std::to_string(Time::frameCount() - f0)); }
    Routine Wait(float seconds, std::string tag) {
      co_await WaitForSeconds(seconds);
      Mark(tag);
    }
    Routine Frames(int n, std::string tag) {
      for (int i = 0; i < n; ++i) co_await NextFrame();
      Mark(tag);
    }
    Routine Now(std::string tag) {
      Mark(tag);
      co_return;
    }
    Routine Nested(Routine child, std::string tag) {
      co_await std::move(child);
      Mark(tag);
    }
    Routine Awaits(RoutineHandle awaited, std::string tag) {
      co_await awaited;
      Mark(tag);
    }
    // Stops the routine named "parent" in its first step.
    Routine StopsParent() {
      h.StopCoroutine("parent");
      Mark("child.first");
      co_await NextFrame();
      Mark("child.end");
    }
    Routine NestedForWait(Routine child, std::string tag) {
      co_await EndsWithWaiter(std::move(child));
      Mark(tag);
    }
  };
  struct Case {
    const char* what;
    std::function<void(Ctx&)> run;  // then RunFor(3)
    std::vector<std::string> log;
  };
  const std::vector<Case> cases = {
      {"a child that ends at once hands on before its parent's start returns",
       [](Ctx& c) {
         c.h.StartCoroutine(c.Nested(c.Now("child"), "parent"));
         c.Mark("started");
       },
       {"child@0", "parent@0", "started@0"}},
      {"children of children hand on in the frame the innermost ends",
       [](Ctx& c) { c.h.StartCoroutine(c.Nested(c.Nested(c.Frames(2, "inner"), "middle"), "outer")); },
       {"inner@2", "middle@2", "outer@2"}},
      {"a child started after another routine resumes after it in a frame",
       [](Ctx& c) {
         auto late = [](Ctx& self) -> Routine {
           co_await NextFrame();
           co_await self.Frames(1, "child");
           self.Mark("parent");
         };
         c.h.StartCoroutine(late(c));
         c.h.StartCoroutine(c.Frames(2, "other"));
       },
       {"other@2", "child@2", "parent@2"}},
      {"the parent stopped: its child runs to its end alone",
       [](Ctx& c) {
         auto parent = c.h.StartCoroutine(c.Nested(c.Wait(1, "child"), "parent"));
         c.h.StopCoroutine(parent);
       },
       {"child@1"}},
      {"parent and child stopped together",
       [](Ctx& c) {
         c.h.StartCoroutine(c.Nested(c.Wait(1, "child"), "parent"));
         c.h.StopAllCoroutines();
       },
       {}},
      {"parent and child end with the object's activity",
       [](Ctx& c) {
         c.h.StartCoroutine(c.Nested(c.Wait(1, "child"), "parent"));
         c.h.gameObject()->SetActive(false);
         c.h.gameObject()->SetActive(true);
       },
       {}},
      {"the named parent stopped by name from its child's first step",
       [](Ctx& c) { c.h.StartCoroutine("parent", c.Nested(c.StopsParent(), "parent")); },
       {"child.first@0", "child.end@1"}},
      {"two waiters by handle go on in their start order, in the frame it ends",
       [](Ctx& c) {
         auto awaited = c.h.StartCoroutine(c.Frames(1, "awaited"));
         c.h.StartCoroutine(c.Awaits(awaited, "first"));
         c.h.StartCoroutine(c.Awaits(awaited, "second"));
       },
       {"awaited@1", "first@1", "second@1"}},
      {"the only waiter stopped and gone before the awaited one ends",
       [](Ctx& c) {
         auto awaited = c.h.StartCoroutine(c.Frames(3, "awaited"));
         {
           auto waiter = c.h.StartCoroutine(c.Awaits(awaited, "waiter"));
           c.h.StopCoroutine(waiter);
         }
         Engine::RunFrame();  // the stopped waiter leaves the list
         c.h.StartCoroutine(c.Awaits(awaited, "later"));
       },
       {"awaited@3", "later@3"}},
      {"the only waiter stopped and gone, and none waits when it ends",
       [](Ctx& c) {
         auto awaited = c.h.StartCoroutine(c.Frames(3, "awaited"));
         c.h.StopCoroutine(c.h.StartCoroutine(c.Awaits(awaited, "waiter")));
         Engine::RunFrame();  // the stopped waiter leaves the list and is freed
       },
       {"awaited@3"}},
      {"the only waiter stopped, then two more wait: both go on in their start order",
       [](Ctx& c) {
         auto awaited = c.h.StartCoroutine(c.Frames(2, "awaited"));
         c.h.StopCoroutine(c.h.StartCoroutine(c.Awaits(awaited, "stopped")));
         c.h.StartCoroutine(c.Awaits(awaited, "first"));
         c.h.StartCoroutine(c.Awaits(awaited, "second"));
       },
       {"awaited@2", "first@2", "second@2"}},
      {"a waiter stopped while another waits on",
       [](Ctx& c) {
         auto awaited = c.h.StartCoroutine(c.Frames(2, "awaited"));
         auto first = c.h.StartCoroutine(c.Awaits(awaited, "first"));
         c.h.StartCoroutine(c.Awaits(awaited, "second"));
         c.h.StopCoroutine(first);
       },
       {"awaited@2", "second@2"}},
      // Children there only for their waiter's wait (EndsWithWaiter).
      {"a child for the wait only that ends at once hands on before its parent's start returns",
       [](Ctx& c) {
         c.h.StartCoroutine(c.NestedForWait(c.Now("child"), "parent"));
         c.Mark("started");
       },
       {"child@0", "parent@0", "started@0"}},
      {"a child for the wait only resumes at its own place, after routines started before it",
       [](Ctx& c) {
         auto late = [](Ctx& self) -> Routine {
           co_await NextFrame();
           co_await EndsWithWaiter(self.Frames(1, "child"));
           self.Mark("parent");
         };
         c.h.StartCoroutine(late(c));
         c.h.StartCoroutine(c.Frames(2, "other"));
       },
       {"other@2", "child@2", "parent@2"}},
      {"children for the wait only, nested, hand on in the frame the innermost ends",
       [](Ctx& c) { c.h.StartCoroutine(c.NestedForWait(c.NestedForWait(c.Frames(2, "inner"), "middle"), "outer")); },
       {"inner@2", "middle@2", "outer@2"}},
      {"the parent stopped: its child for the wait only ends with it",
       [](Ctx& c) {
         auto parent = c.h.StartCoroutine(c.NestedForWait(c.Wait(1, "child"), "parent"));
         c.h.StopCoroutine(parent);
       },
       {}},
      {"the outer parent stopped: nested children for the wait only end with it",
       [](Ctx& c) {
         auto outer = c.h.StartCoroutine(c.NestedForWait(c.NestedForWait(c.Frames(2, "inner"), "middle"), "outer"));
         c.h.StopCoroutine(outer);
       },
       {}},
      {"the parent stopped by a routine before the child in the frame the child would end",
       [](Ctx& c) {
         auto stopper = [](Ctx& self) -> Routine {
           co_await WaitForSeconds(1);
           self.h.StopCoroutine("parent");
           self.Mark("stopper");
         };
         c.h.StartCoroutine(stopper(c));
         c.h.StartCoroutine("parent", c.NestedForWait(c.Wait(1, "child"), "parent"));
       },
       {"stopper@1"}},
      {"the named parent stopped by name from its child's first step takes the child along",
       [](Ctx& c) { c.h.StartCoroutine("parent", c.NestedForWait(c.StopsParent(), "parent")); },
       {"child.first@0"}},
      {"parent and child for the wait only end with the object's activity",
       [](Ctx& c) {
         c.h.StartCoroutine(c.NestedForWait(c.Wait(1, "child"), "parent"));
         c.h.gameObject()->SetActive(false);
         c.h.gameObject()->SetActive(true);
       },
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Ctx ctx{*host, Time::frameCount(), {}};
    c.run(ctx);
    Engine::RunFor(3);
    EXPECT_EQ(ctx.log, c.log);
    host->StopAllCoroutines();
    Engine::RunFrame();
  }
}

// A wait that holds already (a condition, an ended routine, a routine that
// ends at once) does not suspend; the wait after it is the only one that
// counts. The flag is set from outside between frames, at frame 2.
TEST_F(SchedulerTest, AWaitThatHoldsAtOnceLeavesNothingForTheNext) {
  struct Case {
    const char* what;
    std::function<Routine(Host&, const bool&)> body;  // marks "after" once the flag is seen
  };
  const std::vector<Case> cases = {
      {"a while-wait that holds, then an until-wait",
       [](Host& h, const bool& flag) -> Routine {
         co_await WaitWhile([] { return false; });
         co_await WaitUntil([&flag] { return flag; });
         h.Mark("after");
       }},
      {"a poll that holds, then an until-wait on an outside change",
       [](Host& h, const bool& flag) -> Routine {
         co_await PollUntil([] { return true; });
         co_await WaitUntil([&flag] { return flag; });
         h.Mark("after");
       }},
      {"an ended routine's handle, then an until-wait",
       [](Host& h, const bool& flag) -> Routine {
         auto ended = h.StartCoroutine(h.Wait(0, "ended"));
         h.StopCoroutine(ended);
         co_await ended;
         co_await WaitUntil([&flag] { return flag; });
         h.Mark("after");
       }},
      {"a child that ends at once, then an until-wait",
       [](Host& h, const bool& flag) -> Routine {
         auto quick = [](Host& self) -> Routine {
           self.Mark("child");
           co_return;
         };
         co_await quick(h);
         co_await WaitUntil([&flag] { return flag; });
         h.Mark("after");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    host->log.clear();
    bool flag = false;
    auto r = host->StartCoroutine(c.body(*host, flag));
    Engine::RunFrame();
    Engine::RunFrame();
    EXPECT_TRUE(r.IsRunning());
    flag = true;
    const double flipped = Time::timeAsDouble();
    Engine::RunFor(1);
    ASSERT_FALSE(host->log.empty());
    EXPECT_EQ(host->log.back(), "after");
    EXPECT_NEAR(host->at.back() - flipped, 1.0 / 30, 1e-9);  // seen in the first frame after
    EXPECT_FALSE(r.IsRunning());
    host->StopAllCoroutines();
    Engine::RunFrame();
  }
}

TEST_F(SchedulerTest, ARoutineThatThrowsIsLoggedAndEnds) {
  auto bad = [&]() -> Routine {
    co_await NextFrame();
    throw std::runtime_error("bad step");
  };
  auto r = host->StartCoroutine(bad());
  host->StartCoroutine(host->Wait(0.5f, "fine"));
  LogCapture log;
  Engine::RunFor(1);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "bad step"));
  EXPECT_FALSE(r.IsRunning());
  EXPECT_EQ(host->log, (std::vector<std::string>{"fine"}));
}

// A condition that throws ends its routine with a logged error, whether it
// throws at the look inside the co_await or at a later look of the frame
// pump; the routine's locals go with it and the other routines run on.
TEST_F(SchedulerTest, AConditionThatThrowsEndsItsRoutineWithALoggedError) {
  struct Case {
    const char* what;
    std::function<Routine(Host&, const int& looks)> body;  // marks "after" if it ever goes on
  };
  auto thrower = [](const int& looksBeforeThrow) {
    return [&looksBeforeThrow, seen = 0]() mutable -> bool {
      if (seen++ >= looksBeforeThrow) throw std::runtime_error("bad look");
      return false;
    };
  };
  const std::vector<Case> cases = {
      {"an until-wait", [&](Host& h, const int& n) -> Routine {
         Guard g;
         co_await WaitUntil(thrower(n));
         h.Mark("after");
       }},
      {"a while-wait", [&](Host& h, const int& n) -> Routine {
         Guard g;
         co_await WaitWhile([t = thrower(n)]() mutable { return !t(); });
         h.Mark("after");
       }},
      {"a poll", [&](Host& h, const int& n) -> Routine {
         Guard g;
         co_await PollUntil(thrower(n));
         h.Mark("after");
       }},
  };
  for (const Case& c : cases) {
    for (int looksBeforeThrow : {0, 2}) {
      SCOPED_TRACE(std::string(c.what) + ", throwing at look " + std::to_string(looksBeforeThrow));
      host->log.clear();
      LogCapture log;
      auto r = host->StartCoroutine(c.body(*host, looksBeforeThrow));
      host->StartCoroutine(host->Wait(0.5f, "fine"));
      Engine::RunFor(1);
      EXPECT_TRUE(log.Contains(LogLevel::Error, "bad look"));
      EXPECT_FALSE(r.IsRunning());
      EXPECT_EQ(Guard::live, 0);
      EXPECT_EQ(host->log, (std::vector<std::string>{"fine"}));
      Engine::RunFrame();
    }
  }
}

// A routine stopped between frames stays on the list until the end of the
// next frame: its condition is not asked again meanwhile, whether it waited
// on it or polled it.
TEST_F(SchedulerTest, AStoppedRoutinesConditionIsNotAskedAgain) {
  for (bool poll : {false, true}) {
    SCOPED_TRACE(poll ? "poll" : "wait");
    int asked = 0;
    auto body = [&]() -> Routine {
      auto never = [&] {
        ++asked;
        return false;
      };
      if (poll)
        co_await PollUntil(never);
      else
        co_await WaitUntil(never);
    };
    RoutineHandle r = host->StartCoroutine(body());
    Engine::RunFrame();
    EXPECT_EQ(asked, 2);  // at the wait, then in the frame
    host->StopCoroutine(r);
    Engine::RunFrame();
    Engine::RunFrame();
    EXPECT_EQ(asked, 2);
    EXPECT_FALSE(r.IsRunning());
  }
}

TEST_F(SchedulerTest, TimedCallsRunOnGameTimeAndCancelByName) {
  const double t0 = Time::timeAsDouble();
  host->Invoke("Ping", 1.5f);
  host->Invoke("Ping", 2.5f);
  host->Invoke("Pong", 2.0f);
  EXPECT_TRUE(host->IsInvoking("Ping"));
  Engine::RunFor(1.6);
  EXPECT_EQ(host->log, (std::vector<std::string>{"ping"}));
  EXPECT_DOUBLE_EQ(host->at[0], t0 + 1.5);
  host->CancelInvoke("Ping");  // every pending call of the name
  EXPECT_FALSE(host->IsInvoking("Ping"));
  EXPECT_TRUE(host->IsInvoking());
  Engine::RunFor(5);
  EXPECT_EQ(host->log, (std::vector<std::string>{"ping", "pong"}));
  EXPECT_FALSE(host->IsInvoking());
}

// A timed call of a member function needs no binding: it runs at its time,
// in the order made among the calls by name, and is cancelled and asked for
// by the name it is given, as a bound one is by its own.
TEST_F(SchedulerTest, ATimedCallOfAMemberRunsAndCancelsUnderItsGivenName) {
  struct Case {
    const char* name;
    std::string pingName;  // what the ping calls are made under
    void (*ping)(Host& host, float delay);
  };
  const Case cases[] = {
      {"bound name", "Ping", [](Host& h, float d) { h.Invoke("Ping", d); }},
      {"member under a name nothing binds", "Knock", [](Host& h, float d) { h.Invoke("Knock", &Host::Ping, d); }},
      {"member under a long name", kLongPing + "!", [](Host& h, float d) { h.Invoke(kLongPing + "!", &Host::Ping, d); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    const double t0 = Time::timeAsDouble();
    c.ping(*host, 1.5f);
    host->Invoke("Pong", 1.5f);
    c.ping(*host, 2.5f);
    EXPECT_TRUE(host->IsInvoking(c.pingName));
    EXPECT_EQ(host->IsInvoking("Ping"), c.pingName == "Ping");
    Engine::RunFor(1.6);
    EXPECT_EQ(host->log, (std::vector<std::string>{"ping", "pong"}));
    ASSERT_EQ(host->at.size(), 2u);
    EXPECT_DOUBLE_EQ(host->at[0], t0 + 1.5);
    host->CancelInvoke("Pong");  // another name leaves it
    EXPECT_TRUE(host->IsInvoking(c.pingName));
    host->CancelInvoke(c.pingName);
    EXPECT_FALSE(host->IsInvoking());
    Engine::RunFor(2);
    EXPECT_EQ(host->pings, 1);
  }
}

// A timed call made while others wait runs at its own time, also when it
// comes before all of them: made between frames, once some ran, beside a
// repeating one, or after a reset.
TEST_F(SchedulerTest, ATimedCallMadeLaterRunsAtItsOwnTime) {
  struct Case {
    const char* name;
    void (*first)(Host& host);  // the calls made at the start
    bool reset;                 // Engine::Reset before the late call (a new host makes it)
    std::vector<std::string> log;  // after the late call
  };
  const Case cases[] = {
      {"between frames", [](Host& h) { h.Invoke("Ping", 3.0f); }, false, {"pong", "ping"}},
      {"once some ran",
       [](Host& h) {
         h.Invoke("Ping", 0.25f);
         h.Invoke("Ping", 3.0f);
       },
       false, {"pong", "ping"}},
      {"beside a repeating one", [](Host& h) { h.InvokeRepeating("Ping", 0.5f, 2.0f); }, false, {"pong", "ping"}},
      {"after a reset", [](Host& h) { h.Invoke("Ping", 0.25f); }, true, {"pong"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    c.first(*host);
    Engine::RunFor(1.0);
    if (c.reset) SetUp();
    host->log.clear();
    host->at.clear();
    const double madeAt = Time::timeAsDouble();
    host->Invoke("Pong", 0.5f);
    Engine::RunFor(2.4);
    host->CancelInvoke();
    ASSERT_EQ(host->log, c.log);
    EXPECT_DOUBLE_EQ(host->at[0], madeAt + 0.5);
  }
}

TEST_F(SchedulerTest, TimedCallsOfLongNamesCancelByTheirWholeName) {
  host->Invoke(kLongPing, 1.0f);
  host->Invoke("Ping", 1.0f);
  EXPECT_TRUE(host->IsInvoking(kLongPing));
  EXPECT_FALSE(host->IsInvoking(kLongPing.substr(0, 40)));
  host->CancelInvoke(kLongPing + "x");
  host->CancelInvoke(kLongPing.substr(0, 40));
  EXPECT_TRUE(host->IsInvoking(kLongPing));
  host->CancelInvoke(kLongPing);
  EXPECT_FALSE(host->IsInvoking(kLongPing));
  Engine::RunFor(2);
  EXPECT_EQ(host->pings, 1);
}

TEST_F(SchedulerTest, RepeatingCallsKeepTheirRate) {
  const double t0 = Time::timeAsDouble();
  host->InvokeRepeating("Ping", 1.0f, 0.5f);
  Engine::RunFor(3.0 + 1e-6);
  EXPECT_EQ(host->pings, 5);  // 1, 1.5, 2, 2.5, 3
  EXPECT_DOUBLE_EQ(host->at[4], t0 + 3.0);
  host->CancelInvoke();
  Engine::RunFor(3);
  EXPECT_EQ(host->pings, 5);

  LogCapture log;
  host->InvokeRepeating("Ping", 0, 0);
  host->Invoke("Missing", 0);
  EXPECT_FALSE(host->IsInvoking());
  EXPECT_EQ(log.Count(LogLevel::Error), 2u);
}

TEST_F(SchedulerTest, AtOnceMeansTheNextFrame) {
  int frameOfCall = -1, resumedIn = -1;
  auto step = [&]() -> Routine {
    co_await NextFrame();
    resumedIn = Time::frameCount();
  };
  host->onUpdate = [&] {
    if (frameOfCall < 0) {
      frameOfCall = Time::frameCount();
      host->Invoke("Ping", 0);
      host->StartCoroutine(step());
    }
  };
  Engine::RunFrame();
  EXPECT_EQ(host->pings, 0);
  EXPECT_EQ(resumedIn, -1);
  Engine::RunFrame();
  EXPECT_EQ(host->pings, 1);
  EXPECT_EQ(resumedIn, frameOfCall + 1);
}

TEST_F(SchedulerTest, DestroyAfterADelayOfGameTime) {
  Handle<GameObject> go(GameObject::Create("fly"));
  const double t0 = Time::timeAsDouble();
  Destroy(go.Get(), 1.5f);
  Engine::RunUntil([&] { return !go; }, 10);
  EXPECT_FALSE(go);
  EXPECT_DOUBLE_EQ(Time::timeAsDouble(), t0 + 1.5);
}

// Runs a call as its object is destroyed.
class Farewell : public Component {
 public:
  std::function<void()> onDestroy;

 protected:
  void OnDestroy() override {
    if (onDestroy) onDestroy();
  }
};

// Each delayed destroy ends at its own time whatever the order they were
// asked for in: a later one first, an earlier one after it, some asked for
// from a destroy's hook, one after a reset that dropped a pending one.
TEST_F(SchedulerTest, DelayedDestroysEndAtTheirOwnTimes) {
  struct Ask {
    const char* name;
    float delay;
    const char* from;  // asked for as this one is destroyed; nullptr: at the start
  };
  const Ask asks[] = {
      {"late", 2.0f, nullptr},  {"early", 0.5f, nullptr}, {"fromEarly", 0.25f, "early"},
      {"nowWithEarly", 0.0f, "early"}, {"fromNow", 1.0f, "nowWithEarly"},
  };
  const double expected[] = {2.0, 0.5, 0.75, 0.5, 1.5};
  for (bool afterReset : {false, true}) {
    if (afterReset) {
      Destroy(GameObject::Create("dropped"), 0.1f);
      Engine::Reset();
      host = GameObject::Create("host")->AddComponent<Host>();
      Engine::RunFrame();
    }
    host->log.clear();
    host->at.clear();
    const double t0 = Time::timeAsDouble();
    std::vector<Farewell*> made;
    for (const Ask& ask : asks) made.push_back(GameObject::Create(ask.name)->AddComponent<Farewell>());
    for (size_t i = 0; i < made.size(); ++i) {
      const Ask& ask = asks[i];
      Farewell* self = made[i];
      self->onDestroy = [to = Handle<Host>(host), name = ask.name] {
        if (to) to->Mark(name);
      };
      if (!ask.from) {
        Destroy(self->gameObject(), ask.delay);
        continue;
      }
      for (size_t j = 0; j < made.size(); ++j) {
        if (std::string(asks[j].name) != ask.from) continue;
        Farewell* by = made[j];
        Handle<GameObject> target(self->gameObject());
        by->onDestroy = [previous = by->onDestroy, target, delay = ask.delay] {
          previous();
          Destroy(target.Get(), delay);
        };
      }
    }
    Engine::RunUntil([&] { return host->log.size() == std::size(asks); }, 10);
    ASSERT_EQ(host->log.size(), std::size(asks)) << "after reset " << afterReset;
    for (size_t i = 0; i < std::size(asks); ++i) {
      const auto it = std::find(host->log.begin(), host->log.end(), asks[i].name);
      ASSERT_NE(it, host->log.end()) << asks[i].name;
      EXPECT_NEAR(host->at[static_cast<size_t>(it - host->log.begin())] - t0, expected[i], 1e-6)
          << asks[i].name << " after reset " << afterReset;
    }
  }
}

TEST_F(SchedulerTest, WhatKeepsTheClockFromJumping) {
  host->StartCoroutine(host->Wait(2.0f, "w"));
  EXPECT_TRUE(Engine::IsIdle());
  for (auto kind : {PumpHold::Kind::Frames, PumpHold::Kind::External}) {
    PumpHold hold(kind);
    EXPECT_FALSE(Engine::IsIdle());
  }
  {
    PumpHold dropped;
    Engine::Reset();  // forgets the hold; its end must not unbalance the count
  }
  host = GameObject::Create("host")->AddComponent<Host>();
  Engine::RunFrame();
  host->StartCoroutine(host->Wait(2.0f, "w"));
  EXPECT_TRUE(Engine::IsIdle());
  host->SetWantsEveryFrame(true);
  EXPECT_FALSE(Engine::IsIdle());
  const int f0 = Time::frameCount();
  Engine::RunFor(2.0);
  EXPECT_EQ(Time::frameCount() - f0, 60);
  host->SetWantsEveryFrame(false);
  auto* fresh = GameObject::Create("new")->AddComponent<Host>();
  EXPECT_FALSE(Engine::IsIdle());  // not started yet
  Engine::RunFrame();
  EXPECT_TRUE(Engine::IsIdle());
  fresh->set_enabled(false);
  EXPECT_TRUE(Engine::IsIdle());
}

// While an External hold is alive a frame lasts until the work it holds for
// reports or the wall has caught up with the clock after its step: work that
// reports ends it at once, yet the clock never gets more than a quarter
// second (and a frame) ahead of the wall, and with no report it keeps to the
// wall, so a time-out means real seconds. Every frame moves the clocks by one
// step. Work awaited in full ends a frame only once it is all ready.
TEST_F(SchedulerTest, AnExternallyHeldFrameEndsWhenTheWorkReportsAndRealTimeKeepsToTheWall) {
  using Clock = std::chrono::steady_clock;
  auto seconds = [](Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); };
  auto reported = [] { std::thread([] { WorkSignal::Done(); }).join(); };
  Application::set_targetFrameRate(1);  // a whole second a frame when nothing reports
  {
    PumpHold hold(PumpHold::Kind::External);
    const auto wall0 = Clock::now();
    const double real0 = Time::realtimeSinceStartupAsDouble();
    reported();
    Engine::RunFrame();
    EXPECT_LT(seconds(wall0), 0.5);
    EXPECT_DOUBLE_EQ(Time::realtimeSinceStartupAsDouble() - real0, 1.0);
  }
  Application::set_targetFrameRate(4);
  {
    const auto wall0 = Clock::now();  // before the hold: the hold's wall is later
    const double real0 = Time::realtimeSinceStartupAsDouble();
    PumpHold hold(PumpHold::Kind::External);
    for (int i = 0; i < 3; ++i) {
      reported();
      Engine::RunFrame();
      EXPECT_LE(Time::realtimeSinceStartupAsDouble() - real0, seconds(wall0) + 0.25 + 0.25 + 1e-3) << i;
    }
    EXPECT_GE(seconds(wall0), 0.25) << "the third frame waited for the wall";
  }
  Application::set_targetFrameRate(10);
  {
    auto wall0 = Clock::now();
    PumpHold hold(PumpHold::Kind::External);
    bool ready = false;
    AwaitedWork awaited([&ready] { return ready; });
    reported();
    Engine::RunFrame();
    EXPECT_GE(seconds(wall0), 0.1) << "a report while the awaited work is not ready";
    ready = true;
    wall0 = Clock::now();
    reported();
    Engine::RunFrame();
    EXPECT_LT(seconds(wall0), 0.1 + 0.05);
  }
  Application::set_targetFrameRate(30);
  const auto wall0 = Clock::now();
  const double real0 = Time::realtimeSinceStartupAsDouble();
  const int f0 = Time::frameCount();
  {
    PumpHold hold(PumpHold::Kind::External);
    Engine::RunFor(0.1);  // nothing reports: the frames keep to the wall
  }
  EXPECT_GE(seconds(wall0), 0.1);
  EXPECT_NEAR(Time::realtimeSinceStartupAsDouble() - real0, 0.1, 1e-9);
  EXPECT_EQ(Time::frameCount() - f0, 3);
}

// A wait for another thread's work ends when the work reports, also when it
// reported before the wait began; else at its deadline.
TEST(WorkSignalTest, AWaitEndsWhenWorkReportsAfterItsMarkOrAtTheDeadline) {
  using Clock = std::chrono::steady_clock;
  const std::uint64_t mark = WorkSignal::Mark();
  EXPECT_FALSE(WorkSignal::WaitSince(mark, Clock::now() + std::chrono::milliseconds(20)));
  std::thread worker([] { WorkSignal::Done(); });
  EXPECT_TRUE(WorkSignal::WaitSince(mark, Clock::now() + std::chrono::seconds(30)));
  worker.join();
  EXPECT_NE(WorkSignal::Mark(), mark);
  EXPECT_TRUE(WorkSignal::WaitSince(mark, Clock::now()));  // reported already
}

// The pump knows what waits need frames without walking the routines: every
// wait counts while it lasts, and for nothing once its routine is stopped,
// loses its object or the engine is reset.
TEST_F(SchedulerTest, EveryWaitCountsForFramesUntilItsRoutineEnds) {
  struct Case {
    const char* name;
    std::function<Routine(Host*)> body;
    bool idleWhileWaiting;
  };
  const Case cases[] = {
      {"next frame", [](Host*) -> Routine { co_await NextFrame(); }, false},
      {"next poll", [](Host*) -> Routine { co_await NextPoll(); }, false},
      {"condition", [](Host*) -> Routine { co_await WaitUntil([] { return false; }); }, false},
      {"condition poll", [](Host*) -> Routine { co_await PollUntil([] { return false; }); }, false},
      {"timed poll from the next frame", [](Host*) -> Routine { co_await PollAfterNextFrame(1.0f); }, false},
      {"game seconds", [](Host*) -> Routine { co_await WaitForSeconds(5.0f); }, true},
      {"real seconds", [](Host*) -> Routine { co_await WaitForSecondsRealtime(5.0f); }, true},
      {"timed looks", [](Host*) -> Routine { co_await PollUntilEvery(1.0f, [] { return false; }); }, true},
      {"another routine", [](Host* h) -> Routine { co_await h->Wait(5.0f, "inner"); }, true},
  };
  enum class End { Stop, Deactivate, Destroy, Reset };
  for (const Case& c : cases) {
    for (End end : {End::Stop, End::Deactivate, End::Destroy, End::Reset}) {
      SCOPED_TRACE(std::string(c.name) + " ended by " + std::to_string(static_cast<int>(end)));
      Engine::Reset();
      auto* h = GameObject::Create("waiter")->AddComponent<Host>();
      Engine::RunFrame();
      ASSERT_TRUE(Engine::IsIdle());
      h->StartCoroutine(c.body(h));
      EXPECT_EQ(Engine::IsIdle(), c.idleWhileWaiting);
      switch (end) {
        case End::Stop: h->StopAllCoroutines(); break;
        case End::Deactivate: h->gameObject()->SetActive(false); break;
        case End::Destroy: DestroyImmediate(h->gameObject()); break;
        case End::Reset: Engine::Reset(); break;
      }
      EXPECT_TRUE(Engine::IsIdle());
      Engine::RunFrame();  // drops the ended routines from the list
      EXPECT_TRUE(Engine::IsIdle());
    }
  }
  host = GameObject::Create("host")->AddComponent<Host>();  // for TearDown
  Engine::RunFrame();
}

// A waiter stopped by its handle: a plainly awaited child goes on needing
// frames; one there only for the wait is gone at once, locals and all.
TEST_F(SchedulerTest, AChildForTheWaitOnlyLeavesNothingBehindItsStoppedWaiter) {
  struct Body {
    static Routine EveryFrame() {
      Guard g;
      for (;;) co_await NextFrame();
    }
    static Routine Plain() { co_await EveryFrame(); }
    static Routine ForWait() { co_await EndsWithWaiter(EveryFrame()); }
  };
  struct Case {
    const char* name;
    Routine (*waiter)();
    int childLocalsAfterStop;
    bool idleAfterStop;
  };
  const Case cases[] = {
      {"a plain child", &Body::Plain, 1, false},
      {"a child for the wait only", &Body::ForWait, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Guard::live = 0;
    auto waiter = host->StartCoroutine(c.waiter());
    Engine::RunFor(2);
    EXPECT_EQ(Guard::live, 1);
    host->StopCoroutine(waiter);
    EXPECT_FALSE(waiter.IsRunning());
    EXPECT_EQ(Guard::live, c.childLocalsAfterStop);
    EXPECT_EQ(Engine::IsIdle(), c.idleAfterStop);
    host->StopAllCoroutines();
    Engine::RunFrame();
    EXPECT_EQ(Guard::live, 0);
  }
}

// A routine started after others ended and were let go (their states come
// back for new starts) starts as a new one: no name, no stop asked, no
// waiter, not there only for a waiter's wait.
TEST_F(SchedulerTest, RoutinesStartedAfterOthersWereLetGoStartAsNew) {
  struct Body {
    static Routine EveryFrame(Host* self, std::string tag) {
      for (;;) {
        self->Mark(tag);
        co_await NextFrame();
      }
    }
    static Routine ForWait(Host* self) { co_await EndsWithWaiter(self->Wait(0.5f, "child")); }
    static Routine Plain(Host* self) { co_await EveryFrame(self, "plain child"); }
    static Routine StopsItself(Host* self) {
      co_await NextFrame();
      self->StopAllCoroutines();
      co_await NextFrame();
    }
    static Routine Awaits(RoutineHandle h) { co_await h; }
  };
  struct Case {
    const char* what;
    std::function<void()> before;  // runs routines to their ends
  };
  const Case cases[] = {
      {"one of a long name", [&] { host->StartCoroutine(kLongPing, host->Wait(0.5f, "named")); }},
      {"a child for its waiter's wait", [&] { host->StartCoroutine(Body::ForWait(host)); }},
      {"one stopped as it ran", [&] { host->StartCoroutine(Body::StopsItself(host)); }},
      {"one awaited by two", [&] {
         const RoutineHandle h = host->StartCoroutine(host->Wait(0.5f, "awaited"));
         host->StartCoroutine(Body::Awaits(h));
         host->StartCoroutine(Body::Awaits(h));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.before();
    Engine::RunFor(1);
    Engine::RunFrame();  // the ended ones leave the list
    host->log.clear();
    // The last state let go comes back first: `other` takes it. A routine
    // awaited plainly (a child, or by handle) outlives its stopped waiter; a
    // stop by the old name finds nothing.
    const RoutineHandle other = host->StartCoroutine(Body::EveryFrame(host, "other"));
    const RoutineHandle waiter = host->StartCoroutine(Body::Plain(host));
    const RoutineHandle onOther = host->StartCoroutine(Body::Awaits(other));
    host->StartCoroutine("Waiter");  // a named one, for the stop by name to look
    host->StopCoroutine(kLongPing);
    EXPECT_TRUE(other.IsRunning() && waiter.IsRunning() && onOther.IsRunning());
    host->StopCoroutine(waiter);
    host->StopCoroutine(onOther);
    Engine::RunFrame();
    EXPECT_TRUE(other.IsRunning());
    EXPECT_EQ(host->log, (std::vector<std::string>{"other", "plain child", "waiter.begin", "other", "plain child"}));
    host->StopAllCoroutines();
    host->log.clear();
    Engine::RunFrame();
  }
}

// Whichever routine needed frames when the pump last asked, the answer
// follows the routines as they are now: stopped ones, ones swept from the
// list and ones further along all count as they should.
TEST_F(SchedulerTest, IdleFollowsTheRoutinesLeftAfterTheOneThatNeededFramesEnds) {
  struct Body {
    static Routine EveryFrame() {
      for (;;) co_await NextFrame();
    }
    static Routine Long() { co_await WaitForSeconds(100.0f); }
  };
  enum Wait { Frames, Seconds };
  struct Case {
    const char* name;
    std::vector<Wait> waits;  // in the order started
    std::vector<size_t> stops;  // stopped one by one, asked after each
    std::vector<bool> idleAfter;
  };
  const Case cases[] = {
      {"a later one still needs frames", {Frames, Frames}, {0}, {false}},
      {"only timed waits are left", {Seconds, Frames}, {1}, {true}},
      {"the first needing one goes, then the last", {Frames, Seconds, Frames}, {0, 2}, {false, true}},
      {"the last needing one goes, then an earlier", {Seconds, Frames, Seconds, Frames}, {3, 1}, {false, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine::Reset();
    auto* h = GameObject::Create("waiter")->AddComponent<Host>();
    Engine::RunFrame();
    std::vector<RoutineHandle> started;
    for (Wait w : c.waits) started.push_back(h->StartCoroutine(w == Frames ? Body::EveryFrame() : Body::Long()));
    EXPECT_FALSE(Engine::IsIdle());
    for (size_t i = 0; i < c.stops.size(); ++i) {
      h->StopCoroutine(started[c.stops[i]]);
      EXPECT_EQ(Engine::IsIdle(), c.idleAfter[i]) << "after stop " << i;
      Engine::RunFrame();  // sweeps the ended ones from the list
      EXPECT_EQ(Engine::IsIdle(), c.idleAfter[i]) << "after the sweep " << i;
    }
  }
  host = GameObject::Create("host")->AddComponent<Host>();  // for TearDown
  Engine::RunFrame();
}

// A routine awaiting one that was stopped moves on in the next frame.
TEST_F(SchedulerTest, AWaitOnAStoppedRoutineNeedsItsFrame) {
  auto inner = host->StartCoroutine(host->Wait(5.0f, "inner"));
  struct Body {
    static Routine Run(Host* h, RoutineHandle awaited) {
      co_await awaited;
      h->Mark("moved on");
    }
  };
  host->StartCoroutine(Body::Run(host, inner));
  EXPECT_TRUE(Engine::IsIdle());
  host->StopCoroutine(inner);
  EXPECT_FALSE(Engine::IsIdle());
  Engine::RunFrame();
  EXPECT_EQ(host->log, (std::vector<std::string>{"moved on"}));
  EXPECT_TRUE(Engine::IsIdle());
}

// A handle kept after its routine went away, however it went: it answers
// "not running", still equals its copies and no other handle, can be stopped
// and awaited without effect (the waiter goes on in its next frame), and a
// routine started later never takes its place.
TEST_F(SchedulerTest, AHandleOutlivesItsRoutine) {
  struct Case {
    const char* what;
    std::function<void(RoutineHandle&)> end;  // ends the routine `h` holds
  };
  const Case cases[] = {
      {"ran to its end", [&](RoutineHandle&) { Engine::RunFor(2); }},
      {"stopped by handle", [&](RoutineHandle& h) { host->StopCoroutine(h); }},
      {"its component destroyed", [&](RoutineHandle&) {
         Destroy(host->gameObject());
         Engine::RunFrame();
       }},
      {"the engine reset", [&](RoutineHandle&) { Engine::Reset(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Engine::Reset();
    host = GameObject::Create("host")->AddComponent<Host>();
    Engine::RunFrame();
    RoutineHandle h = host->StartCoroutine(host->Wait(1.0f, "ended"));
    const RoutineHandle copy = h;
    ASSERT_TRUE(h.IsRunning());
    c.end(h);
    EXPECT_FALSE(h.IsRunning());
    EXPECT_FALSE(copy.IsRunning());
    EXPECT_TRUE(h == copy);
    EXPECT_FALSE(h == RoutineHandle{});

    // A fresh host, as after a reset or destroy; the old handle means nothing to it.
    Host* next = GameObject::Create("next")->AddComponent<Host>();
    Engine::RunFrame();
    const RoutineHandle later = next->StartCoroutine(next->Wait(1.0f, "later"));
    EXPECT_FALSE(h == later);
    next->StopCoroutine(h);
    EXPECT_TRUE(later.IsRunning());
    EXPECT_FALSE(h.IsRunning());

    struct Body {
      static Routine Run(Host* self, RoutineHandle awaited) {
        const int started = Time::frameCount();
        co_await awaited;
        self->Mark("went on after " + std::to_string(Time::frameCount() - started));
      }
    };
    next->StartCoroutine(Body::Run(next, h));
    Engine::RunFor(2);
    EXPECT_EQ(next->log, (std::vector<std::string>{"went on after 0", "later"}));
  }
}

// Handles copied, moved and let go at any point of their routine's life (at
// once, in the frame it ends in, after that frame, or held by the routine
// itself) answer alike while they are kept, and the routine's locals go once.
TEST_F(SchedulerTest, HandlesLetGoAtAnyPointAnswerAlike) {
  enum class Drop { AtOnce, InItsLastFrame, AfterItsLastFrame, ByItself };
  struct Case {
    const char* what;
    Drop drop;
  };
  const Case cases[] = {
      {"at once", Drop::AtOnce},
      {"in the frame it ends in", Drop::InItsLastFrame},
      {"after that frame", Drop::AfterItsLastFrame},
      {"by the routine itself", Drop::ByItself},
  };
  struct Body {
    static Routine Run(Host* self, std::vector<RoutineHandle>* own) {
      Guard g;
      co_await WaitForSeconds(1.0f);
      if (own) {
        self->Mark(!own->empty() && (*own)[0].IsRunning() ? "saw itself running" : "saw nothing");
        own->clear();
      }
    }
    static Routine DropLater(std::vector<RoutineHandle>* held) {
      co_await WaitForSeconds(1.0f);  // resumes after Run in the same frame
      for (const RoutineHandle& h : *held) EXPECT_FALSE(h.IsRunning());
      held->clear();
    }
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Engine::Reset();
    Guard::live = 0;
    host = GameObject::Create("host")->AddComponent<Host>();
    Engine::RunFrame();
    std::vector<RoutineHandle> held;
    RoutineHandle first = host->StartCoroutine(Body::Run(host, c.drop == Drop::ByItself ? &held : nullptr));
    held.push_back(first);
    RoutineHandle moved = std::move(first);
    held.push_back(moved);
    RoutineHandle assigned;
    assigned = held[0];
    held.push_back(std::move(assigned));
    EXPECT_EQ(Guard::live, 1);
    for (const RoutineHandle& h : held) EXPECT_TRUE(h.IsRunning() && h == held[0]);
    if (c.drop == Drop::AtOnce) held.clear();
    if (c.drop == Drop::InItsLastFrame) host->StartCoroutine(Body::DropLater(&held));
    moved = RoutineHandle{};
    Engine::RunFor(1.5);
    EXPECT_EQ(Guard::live, 0);
    for (const RoutineHandle& h : held) EXPECT_TRUE(!h.IsRunning() && h == held[0] && !(h == RoutineHandle{}));
    if (c.drop == Drop::ByItself) {
      EXPECT_EQ(host->log, std::vector<std::string>{"saw itself running"});
    }
    if (c.drop != Drop::AfterItsLastFrame) {
      EXPECT_TRUE(held.empty());
    }
    held.clear();
    Engine::RunFrame();
  }
}

// A poller of a flag, as a battle's loops poll their state; the flag is set
// by a timed call, a broadcast-like outside change or nothing at all.
class Poller : public Component {
 public:
  bool flag = false;
  int polls = 0;
  double sawAt = -1;
  int sawInFrame = -1;
  Poller() { BindMethod("Raise", &Poller::Raise); }
  void Raise() { flag = true; }
  Routine Poll(bool quiet) {
    for (;;) {
      ++polls;
      if (flag) break;
      if (quiet)
        co_await NextPoll();
      else
        co_await NextFrame();
    }
    sawAt = Time::timeAsDouble();
    sawInFrame = Time::frameCount();
  }
  // The same wait as a condition the pump asks each frame.
  Routine Ask() {
    co_await PollUntil([this] { return flag; });
    sawAt = Time::timeAsDouble();
    sawInFrame = Time::frameCount();
  }
};

// The same run frame by frame (NextFrame) and with polls (NextPoll): every
// step lands on the same frame and the same clock value, but the quiet
// frames in between are not run.
TEST_F(SchedulerTest, PollsLeaveTheFramesAndClocksAsTheyWereButRunFewerFrames) {
  struct Run {
    double sawAt, timerAt, end;
    int sawInFrame, frame, polls;
    std::uint64_t framesRun;
  };
  auto play = [](bool quiet) {
    Engine::Reset();
    auto* poller = GameObject::Create("poller")->AddComponent<Poller>();
    auto* host = GameObject::Create("host")->AddComponent<Host>();
    Engine::RunFrame();
    poller->StartCoroutine(poller->Poll(quiet));
    poller->Invoke("Raise", 1.234f);
    host->StartCoroutine(host->Wait(0.777f, "w"));
    const std::uint64_t before = Engine::Counters().frames;
    Engine::RunFor(3.0);
    return Run{poller->sawAt, host->at.at(0), Time::timeAsDouble(), poller->sawInFrame, Time::frameCount(),
               poller->polls, Engine::Counters().frames - before};
  };
  const Run frames = play(false);
  const Run polls = play(true);
  EXPECT_EQ(polls.sawAt, frames.sawAt);  // bit for bit
  EXPECT_EQ(polls.sawInFrame, frames.sawInFrame);
  EXPECT_EQ(polls.timerAt, frames.timerAt);
  EXPECT_EQ(polls.end, frames.end);
  EXPECT_EQ(polls.frame, frames.frame);
  EXPECT_GT(frames.polls, 30);
  EXPECT_LT(polls.polls, 8);
  EXPECT_LT(polls.framesRun * 5, frames.framesRun);
  host = nullptr;
}

// Whatever happens between frames or in one (a routine started, a state
// changed through the engine) gives the polls their next frame.
TEST_F(SchedulerTest, ActivityWakesPollsForTheNextFrame) {
  auto* poller = GameObject::Create("poller")->AddComponent<Poller>();
  Engine::RunFrame();
  host->StartCoroutine(host->Wait(5.0f, "late"));
  poller->StartCoroutine(poller->Poll(true));
  Engine::RunFrame();  // the start was activity: this frame runs, and its polls find nothing
  // Set from outside with a note, as a state machine does: the next frame runs.
  poller->flag = true;
  Engine::NoteActivity();
  const int frame = Time::frameCount();
  const double time = Time::timeAsDouble();
  Engine::RunFrame();
  EXPECT_EQ(poller->sawInFrame, frame + 1);
  EXPECT_NEAR(poller->sawAt, time + 1.0 / 30, 1e-9);
  EXPECT_TRUE(host->log.empty());

  // Unnoted, the change waits for the next frame that something needs.
  poller->flag = false;
  poller->StartCoroutine(poller->Poll(true));
  Engine::RunFrame();
  poller->flag = true;
  Engine::RunFrame();
  EXPECT_EQ(host->log, (std::vector<std::string>{"late"}));
  EXPECT_DOUBLE_EQ(poller->sawAt, host->at.at(0));
}

// A condition poll (PollUntil) and a timed poll (PollAfter) sleep the same way.
TEST_F(SchedulerTest, PollUntilAndPollAfterAreQuietToo) {
  bool ready = false;
  int checks = 0;
  struct Body {
    static Routine Run(bool* ready, int* checks, Host* host) {
      co_await PollUntil([=] {
        ++*checks;
        return *ready;
      });
      host->Mark("ready");
      co_await PollAfter(0.5f);
      host->Mark("after");
    }
  };
  host->StartCoroutine(Body::Run(&ready, &checks, host));
  host->Invoke("Ping", 2.0f);
  Engine::RunUntil([&] { return host->pings > 0; }, 10);
  EXPECT_LT(checks, 6);
  ready = true;
  Engine::NoteActivity();
  Engine::RunFor(1.0);
  EXPECT_EQ(host->log, (std::vector<std::string>{"ping", "ready", "after"}));
  EXPECT_NEAR(host->at[2] - host->at[1], 0.5, 1e-6);
}


// A loop that looks at a flag every 0.1 s counted from the frame after its
// last look, written three ways: NextPoll then PollAfter, PollAfterNextFrame,
// and PollUntilEvery. The looks, and the move on once the flag is up, land
// on the same frame and clock value, bit for bit, whether the frames between
// are quiet, forced by a per-frame routine, cut by a timed call, or the flag
// is raised from outside between frames. The later ways run fewer frames;
// looks that find nothing new cost no frame beside a per-frame poll.
class Looker : public Component {
 public:
  enum class Way { Plain, AfterNextFrame, Every, PlainFromNextFrame, EveryFromNextFrame };
  bool flag = false;
  float every = 0.1f;  // the seconds between looks
  bool noisy = false;  // each look notes activity, as one that touched state would
  std::vector<double> looks;
  std::vector<int> lookFrames;
  Looker() { BindMethod("Raise", &Looker::Raise); }
  void Raise() { flag = true; }
  void Look() {
    looks.push_back(Time::timeAsDouble());
    lookFrames.push_back(Time::frameCount());
  }
  Routine Run(Way way) {
    if (way == Way::Every || way == Way::EveryFromNextFrame) {
      auto look = [this] {
        if (noisy) Engine::NoteActivity();
        return flag;
      };
      if (way == Way::Every)
        co_await PollUntilEvery(every, look);
      else
        co_await PollUntilEveryFromNextFrame(every, look);
      Look();
      co_return;
    }
    if (way == Way::PlainFromNextFrame) co_await NextPoll();
    co_await PollAfter(every);
    for (;;) {
      Look();
      if (flag) break;
      if (way == Way::AfterNextFrame) {
        co_await PollAfterNextFrame(every);
      } else {
        co_await NextPoll();
        co_await PollAfter(every);
      }
    }
  }
};

TEST_F(SchedulerTest, TimedPollsFromTheNextFrameLookWhenNextPollAndPollAfterWould) {
  struct Case {
    const char* name;
    int busyFrames;    // a per-frame routine's frames from the start
    float waitAt;      // a timed wait of another routine, or none
    int frameRate;
    double outsideAt;  // the flag raised from outside, with a note, at this real time; else by a timed call
    bool poller = false;  // a per-frame poll runs beside, so the clocks step frame by frame
  };
  const Case cases[] = {{"quiet", 0, -1, 30, -1},          {"busy at first", 20, -1, 30, -1},
                        {"a wait between", 0, 0.45f, 30, -1}, {"both at 10 fps", 7, 0.3f, 10, -1},
                        {"both at 60 fps", 33, 0.72f, 60, -1}, {"raised from outside", 0, 0.45f, 30, 1.3},
                        {"beside a poll", 0, -1, 30, -1, true},   {"beside a poll, a wait", 12, 0.45f, 30, -1, true},
                        {"beside a poll, from outside", 0, -1, 30, 1.3, true}};
  struct Run {
    std::vector<double> looks;
    std::vector<int> lookFrames;
    double end;
    std::uint64_t framesRun;
  };
  for (const Case& c : cases) {
    auto play = [&](Looker::Way way) {
      Engine::Reset();
      Application::set_targetFrameRate(c.frameRate);
      auto* looker = GameObject::Create("looker")->AddComponent<Looker>();
      auto* other = GameObject::Create("other")->AddComponent<Host>();
      Engine::RunFrame();
      looker->StartCoroutine(looker->Run(way));
      if (c.outsideAt < 0) looker->Invoke("Raise", 1.234f);
      if (c.busyFrames > 0) other->StartCoroutine(other->Frames(c.busyFrames));
      if (c.waitAt >= 0) other->StartCoroutine(other->Wait(c.waitAt, "w"));
      if (c.poller) {
        auto* poller = GameObject::Create("poller")->AddComponent<Poller>();
        poller->StartCoroutine(poller->Poll(true));
      }
      const std::uint64_t before = Engine::Counters().frames;
      if (c.outsideAt >= 0) {
        Engine::RunFor(c.outsideAt);
        looker->flag = true;
        Engine::NoteActivity();
        Engine::RunFor(2.0 - c.outsideAt);
      } else {
        Engine::RunFor(2.0);
      }
      return Run{looker->looks, looker->lookFrames, Time::timeAsDouble(), Engine::Counters().frames - before};
    };
    const Run plain = play(Looker::Way::Plain);
    const Run deferred = play(Looker::Way::AfterNextFrame);
    const Run every = play(Looker::Way::Every);
    EXPECT_EQ(deferred.looks, plain.looks) << c.name;  // bit for bit
    EXPECT_EQ(deferred.lookFrames, plain.lookFrames) << c.name;
    EXPECT_EQ(deferred.end, plain.end) << c.name;
    EXPECT_GT(plain.looks.size(), 5u) << c.name;
    EXPECT_LE(deferred.framesRun, plain.framesRun) << c.name;
    ASSERT_EQ(every.looks.size(), 1u) << c.name;
    EXPECT_EQ(every.looks[0], plain.looks.back()) << c.name;
    EXPECT_EQ(every.lookFrames[0], plain.lookFrames.back()) << c.name;
    EXPECT_EQ(every.end, plain.end) << c.name;
    if (c.poller) {
      EXPECT_LT(every.framesRun, deferred.framesRun) << c.name;
    }
    else
      EXPECT_LE(every.framesRun, deferred.framesRun) << c.name;
    // The same, counted from the frame after the start.
    const Run plainNext = play(Looker::Way::PlainFromNextFrame);
    const Run everyNext = play(Looker::Way::EveryFromNextFrame);
    ASSERT_EQ(everyNext.looks.size(), 1u) << c.name;
    EXPECT_EQ(everyNext.looks[0], plainNext.looks.back()) << c.name;
    EXPECT_EQ(everyNext.lookFrames[0], plainNext.lookFrames.back()) << c.name;
    EXPECT_EQ(everyNext.end, plainNext.end) << c.name;
    EXPECT_LE(everyNext.framesRun, plainNext.framesRun) << c.name;
  }
  host = nullptr;
}

// Several looks of their own periods beside a per-frame poll: the pump takes
// them round between frames, and each moves on in the frame and at the clock
// value its NextPoll-then-PollAfter loop would, bit for bit, whether a timed
// wait, stretches cut short or a note from outside stop the moving.
TEST_F(SchedulerTest, SeveralLooksBesidePollsMoveOnWhenTheirLoopsWould) {
  struct Case {
    const char* name;
    std::vector<float> periods;
    float waitAt;      // a timed wait of another routine, or none
    double stretch;    // the pump runs for this much real time at a go
    double noteAt;     // a note from outside at this real time, or none
    float realWaitAt = -1;  // a wait of real time, or none
    float timeScale = 1;
    float raiseEvery = 0.37f;  // the flags are raised one after another, this far apart
    bool noisy = false;        // the looks note activity
    // The poll beside asks a condition and no update runs, as in a battle's
    // waits; the looks are also counted from the next frame.
    bool asks = false;
  };
  const Case cases[] = {{"two looks", {0.1f, 0.25f}, -1, 2.5, -1},
                        {"three looks and a wait", {0.07f, 0.1f, 0.3f}, 0.95f, 2.5, -1},
                        {"short stretches", {0.1f, 0.13f}, -1, 0.37, -1},
                        {"a note between", {0.05f, 0.2f}, 0.5f, 2.5, 0.8},
                        {"a wait due with the looks", {0.1f, 0.2f}, 0.4f, 2.5, -1},
                        {"stretches ending on looks", {0.1f, 0.05f}, -1, 0.2, -1},
                        {"one look, a wait, a note", {0.1f}, 0.3f, 0.5, 0.6},
                        {"a later look's flag up while a sooner one finds nothing", {0.3f, 0.05f}, -1, 2.5, -1},
                        {"one look, a real-time wait", {0.1f}, -1, 2.5, -1, 0.83f},
                        {"one look at half speed, both waits", {0.1f}, 0.35f, 2.5, -1, 0.61f, 0.5f},
                        {"one look that notes activity", {0.1f}, 0.3f, 0.5, -1, -1, 1, 0.37f, true},
                        {"two looks that note activity", {0.1f, 0.15f}, -1, 2.5, -1, -1, 1, 0.37f, true},
                        {"one look beside a condition", {0.1f}, 0.3f, 2.5, -1, -1, 1, 0.37f, false, true},
                        {"two looks beside a condition, a note", {0.1f, 0.15f}, 0.45f, 0.7, 0.8, -1, 1, 0.37f, false,
                         true},
                        {"a noisy look beside a condition", {0.1f}, 0.5f, 2.5, -1, -1, 1, 0.37f, true, true},
                        {"a look beside a condition, a wait due at once", {0.1f}, 0.01f, 2.5, -1, -1, 1, 0.37f, false,
                         true},
                        {"two looks slowed, a real-time wait", {0.1f, 0.15f}, -1, 1.1, -1, 0.61f, 0.6f},
                        {"more looks than are taken round in place",
                         {0.05f, 0.06f, 0.07f, 0.08f, 0.09f, 0.1f, 0.11f, 0.12f, 0.13f, 0.14f},
                         0.65f,
                         0.9,
                         -1,
                         1.07f,
                         1,
                         0.13f}};
  struct Run {
    std::vector<double> last;  // each looker's last look
    std::vector<int> lastFrame;
    std::vector<double> waitsAt;  // the other routines' ends, on the game clock
    double end;
    std::uint64_t framesRun;
  };
  for (const Case& c : cases) {
    auto play = [&](Looker::Way way) {
      Engine::Reset();
      std::vector<Looker*> lookers;
      for (size_t i = 0; i < c.periods.size(); ++i) {
        auto* looker = GameObject::Create("looker")->AddComponent<Looker>();
        looker->every = c.periods[i];
        looker->noisy = c.noisy;
        lookers.push_back(looker);
      }
      auto* other = GameObject::Create("other")->AddComponent<Host>();
      auto* poller = GameObject::Create("poller")->AddComponent<Poller>();
      Engine::RunFrame();
      if (c.asks) other->SetUpdatePaused(true);
      poller->StartCoroutine(c.asks ? poller->Ask() : poller->Poll(true));
      for (size_t i = 0; i < lookers.size(); ++i) {
        lookers[i]->StartCoroutine(lookers[i]->Run(way));
        lookers[i]->Invoke("Raise", 0.9f + c.raiseEvery * static_cast<float>(i));
      }
      if (c.waitAt >= 0) other->StartCoroutine(other->Wait(c.waitAt, "w"));
      if (c.realWaitAt >= 0) other->StartCoroutine(other->WaitRealtime(c.realWaitAt, "r"));
      Time::set_timeScale(c.timeScale);
      const std::uint64_t before = Engine::Counters().frames;
      const double end = Time::realtimeSinceStartupAsDouble() + 2.5;
      bool noted = c.noteAt < 0;
      while (Time::realtimeSinceStartupAsDouble() < end - 1e-9) {
        double until = std::min(end, Time::realtimeSinceStartupAsDouble() + c.stretch);
        if (!noted) until = std::min(until, c.noteAt);
        Engine::RunFor(until - Time::realtimeSinceStartupAsDouble());
        if (!noted && Time::realtimeSinceStartupAsDouble() >= c.noteAt - 1e-9) {
          Engine::NoteActivity();
          noted = true;
        }
      }
      Run run{{}, {}, other->at, Time::timeAsDouble(), Engine::Counters().frames - before};
      for (Looker* looker : lookers) {
        run.last.push_back(looker->looks.empty() ? -1 : looker->looks.back());
        run.lastFrame.push_back(looker->lookFrames.empty() ? -1 : looker->lookFrames.back());
      }
      return run;
    };
    std::vector<std::pair<Looker::Way, Looker::Way>> ways = {{Looker::Way::Plain, Looker::Way::Every}};
    if (c.asks) ways.emplace_back(Looker::Way::PlainFromNextFrame, Looker::Way::EveryFromNextFrame);
    for (const auto& [plainWay, everyWay] : ways) {
      const Run plain = play(plainWay);
      const Run every = play(everyWay);
      EXPECT_EQ(every.last, plain.last) << c.name;  // bit for bit
      EXPECT_EQ(every.lastFrame, plain.lastFrame) << c.name;
      EXPECT_EQ(every.waitsAt, plain.waitsAt) << c.name;
      EXPECT_EQ(plain.waitsAt.size(), (c.waitAt >= 0 ? 1u : 0u) + (c.realWaitAt >= 0 ? 1u : 0u)) << c.name;
      EXPECT_EQ(every.end, plain.end) << c.name;
      EXPECT_EQ(std::count(plain.last.begin(), plain.last.end(), -1.0), 0) << c.name;
      EXPECT_LT(every.framesRun, plain.framesRun) << c.name;
    }
  }
  host = nullptr;
}

// Routines started and stopped from another's resume, beside a per-frame
// poll: each step lands on the frame and clock value it has when every frame
// runs (a NextFrame loop beside), bit for bit; a wait stopped in the frame it
// began in stops no run of quiet frames; a routine started in a frame first
// moves on in a later one.
TEST_F(SchedulerTest, RoutinesStartedAndStoppedInAFrameKeepTheirFrames) {
  enum class Then { StartAndStop, NextFrame, Wait, Look, StopSibling };
  struct Case {
    const char* name;
    Then then;         // what the first routine does when it resumes
    float after;       // the first routine's wait
    float raiseAt;     // the flag the look waits for goes up then (by a timed call)
  };
  const Case cases[] = {{"a wait started and stopped", Then::StartAndStop, 0.5f, 2.5f},
                        {"a next-frame wait started", Then::NextFrame, 0.5f, 2.5f},
                        {"a timed wait started", Then::Wait, 0.4f, 2.5f},
                        {"a look started", Then::Look, 0.3f, 1.2f},
                        {"a waiting sibling stopped", Then::StopSibling, 0.6f, 2.5f}};
  struct Run {
    std::vector<std::string> log;
    std::vector<double> at;
    std::vector<int> frames;
    std::vector<double> frameTimes;  // of the frames that ran
  };
  for (const Case& c : cases) {
    auto play = [&](bool quiet) {
      Engine::Reset();
      auto* host = GameObject::Create("host")->AddComponent<Host>();
      auto* poller = GameObject::Create("poller")->AddComponent<Poller>();
      Run run;
      host->onUpdate = [&] { run.frameTimes.push_back(Time::timeAsDouble()); };
      Engine::RunFrame();
      poller->StartCoroutine(poller->Poll(quiet));
      poller->Invoke("Raise", c.raiseAt);
      auto mark = [&](std::string what) {
        host->Mark(std::move(what));
        run.frames.push_back(Time::frameCount());
      };
      struct Body {
        static Routine Next(std::function<void(std::string)> mark) {
          mark("next.begin");
          co_await NextFrame();
          mark("next.end");
        }
        static Routine Timed(std::function<void(std::string)> mark, float seconds) {
          co_await WaitForSeconds(seconds);
          mark("timed");
        }
        static Routine Look(std::function<void(std::string)> mark, Poller* p) {
          co_await PollUntilEvery(0.1f, [p] { return p->flag; });
          mark("look");
        }
      };
      RoutineHandle sibling = host->StartCoroutine(Body::Timed(mark, 1.0f));
      auto first = [&]() -> Routine {
        co_await WaitForSeconds(c.after);
        mark("first");
        switch (c.then) {
          case Then::StartAndStop: host->StopCoroutine(host->StartCoroutine(Body::Timed(mark, 0.7f))); break;
          case Then::NextFrame: host->StartCoroutine(Body::Next(mark)); break;
          case Then::Wait: host->StartCoroutine(Body::Timed(mark, 0.25f)); break;
          case Then::Look: host->StartCoroutine(Body::Look(mark, poller)); break;
          case Then::StopSibling: host->StopCoroutine(sibling); break;
        }
      };
      host->StartCoroutine(first());
      Engine::RunFor(3.0);
      run.log = host->log;
      run.at = host->at;
      return run;
    };
    const Run busy = play(false);
    const Run quiet = play(true);
    EXPECT_EQ(quiet.log, busy.log) << c.name;
    EXPECT_EQ(quiet.at, busy.at) << c.name;  // bit for bit
    EXPECT_EQ(quiet.frames, busy.frames) << c.name;
    EXPECT_LT(quiet.frameTimes.size() * 3, busy.frameTimes.size()) << c.name;
    if (c.then == Then::StartAndStop) {
      // Nothing is due at the stopped wait's time: no frame runs then.
      const double stoppedDue = quiet.at.at(0) + 0.7;
      for (double t : quiet.frameTimes) EXPECT_FALSE(t > stoppedDue - 1e-6 && t < stoppedDue + 1.0 / 30) << c.name;
    }
    if (c.then == Then::NextFrame) {
      ASSERT_EQ(quiet.frames.size(), 4u) << c.name;
      EXPECT_EQ(quiet.frames[2], quiet.frames[1] + 1) << c.name;  // begun in the first's frame, on in the next
    }
  }
  host = nullptr;
}

// A single frame asked for while only polls and looks that never find
// anything wait (nothing timed, no cap) still comes back: the quiet frames
// moved through are bounded, and the frame after them runs.
// Routines started while the routine phase walks the list, by a routine it
// resumes or by a condition it asks, and enough of them to move the list,
// leave the rest of the walk as it was: the routines after them still
// resume in that frame and in their order; the new ones in their own frames.
TEST_F(SchedulerTest, RoutinesStartedDuringTheWalkLeaveTheRestOfItAsItWas) {
  const std::pair<const char*, bool> cases[] = {{"by a resumed routine", false}, {"by a condition", true}};
  for (const auto& [name, byCondition] : cases) {
    SCOPED_TRACE(name);
    SetUp();
    std::vector<std::string> log;
    std::vector<int> frames;
    auto mark = [&log, &frames](std::string what) {
      log.push_back(std::move(what));
      frames.push_back(Time::frameCount());
    };
    const int at = Time::frameCount() + 5;
    struct Body {
      static Routine Child(std::function<void(std::string)> mark) {
        co_await NextFrame();
        if (mark) mark("child");
      }
      static Routine After(std::function<void(std::string)> mark, int at, std::string tag) {
        while (Time::frameCount() < at) co_await NextFrame();
        mark(tag);
      }
    };
    auto startMany = [&] {
      mark("starter");
      host->StartCoroutine(Body::Child(mark));
      for (int i = 1; i < 64; ++i) host->StartCoroutine(Body::Child(nullptr));
    };
    auto starter = [&]() -> Routine {
      if (byCondition) {
        co_await WaitUntil([&] {
          if (Time::frameCount() < at) return false;
          startMany();
          return true;
        });
      } else {
        co_await WaitUntil([&] { return Time::frameCount() >= at; });
        startMany();
      }
    };
    host->StartCoroutine(starter());
    host->StartCoroutine(Body::After(mark, at, "after.first"));
    host->StartCoroutine(Body::After(mark, at, "after.second"));
    Engine::RunFor(1.0);
    EXPECT_EQ(log, (std::vector<std::string>{"starter", "after.first", "after.second", "child"}));
    EXPECT_EQ(frames, (std::vector<int>{at, at, at, at + 1}));
  }
}

// A routine kept from one use to the next, set aside and then rejoined,
// acts where one stopped and started again would: not while set aside (and
// needing no frames then), at once when taken up (the first look is the
// caller's), then after the routines started in the meantime, and not again
// in the routine pass it was taken up in. The uses end and begin from outside the frames, or from a routine
// before or after the kept one in the list.
TEST_F(SchedulerTest, ARejoinedRoutineActsWhereARestartedOneWould) {
  enum class By { Outside, EarlierRoutine, LaterRoutine };
  const std::pair<const char*, By> cases[] = {
      {"from outside the frames", By::Outside},
      {"by a routine before it", By::EarlierRoutine},
      {"by a routine after it", By::LaterRoutine}};
  struct Run {
    std::vector<std::string> log;
    std::uint64_t frames;
  };
  struct Body {
    static void Take(const std::function<void(std::string)>& mark, int* items) {
      --*items;
      mark("runner");
    }
    // Takes an item whenever there is one: the first look at its start, the
    // next ones from the frame after it took one.
    static Routine Runner(std::function<void(std::string)> mark, int* items) {
      for (bool took = false;; took = true) {
        const auto found = [items] { return *items > 0; };
        if (took)
          co_await PollUntilFromNextFrame(found);
        else
          co_await PollUntil(found);
        Take(mark, items);
      }
    }
    // Takes one, looking from the next frame on.
    static Routine Other(std::function<void(std::string)> mark, int* items) {
      co_await PollUntilFromNextFrame([items] { return *items > 0; });
      --*items;
      mark("other");
    }
    static Routine Steps(std::vector<std::pair<float, std::function<void()>>> steps) {
      for (auto& [after, step] : steps) {
        co_await WaitForSeconds(after);
        step();
      }
    }
  };
  for (const auto& [name, by] : cases) {
    SCOPED_TRACE(name);
    auto play = [&, by = by](bool keep) {
      SetUp();
      Run run;
      auto mark = [&run](std::string tag) { run.log.push_back(tag + "@" + std::to_string(Time::frameCount())); };
      int items = 0;
      RoutineHandle runner;
      auto startRunner = [&] { runner = host->StartCoroutine(Body::Runner(mark, &items)); };
      auto end = [&] {
        if (!keep) return host->StopCoroutine(runner);
        EXPECT_TRUE(host->SetCoroutineAside(runner));
      };
      auto begin = [&] {
        if (!keep) return startRunner();
        EXPECT_TRUE(host->RejoinCoroutine(runner));
        if (items > 0) Body::Take(mark, &items);  // the look a start makes at once
      };
      const std::vector<std::pair<float, std::function<void()>>> steps = {
          {0.5f, end},
          {0.5f, [&] { ++items; }},  // nothing takes it meanwhile
          {1.0f,
           [&] {
             host->StartCoroutine(Body::Other(mark, &items));
             ++items;
             begin();
           }},
          {0.5f, [&] {
             end();
             begin();
             ++items;  // too late for its first look
           }}};
      const std::uint64_t before = Engine::Counters().frames;
      if (by == By::EarlierRoutine) host->StartCoroutine(Body::Steps(steps));
      startRunner();
      if (by == By::LaterRoutine) host->StartCoroutine(Body::Steps(steps));
      if (by == By::Outside) {
        for (const auto& [after, step] : steps) {
          Engine::RunFor(after);
          step();
        }
      }
      Engine::RunFor(3.0);
      run.frames = Engine::Counters().frames - before;
      EXPECT_EQ(items, 0);
      // Its routines read this call's locals: they end with it.
      host->StopAllCoroutines();
      return run;
    };
    const Run restarted = play(false);
    const Run kept = play(true);
    ASSERT_EQ(restarted.log.size(), 3u);
    EXPECT_EQ(kept.log, restarted.log);
    EXPECT_EQ(kept.frames, restarted.frames);
  }
  // Only a routine waiting on a condition can be kept so.
  RoutineHandle timed = host->StartCoroutine(host->Wait(1.0f, "timed"));
  EXPECT_FALSE(host->SetCoroutineAside(timed));
  EXPECT_FALSE(host->RejoinCoroutine(timed));
  Engine::RunFor(1.5);
  EXPECT_EQ(host->log, std::vector<std::string>{"timed"});
}

TEST_F(SchedulerTest, AFrameWithOnlyPollsAndLooksWaitingComesBack) {
  auto* looker = GameObject::Create("looker")->AddComponent<Looker>();
  auto* poller = GameObject::Create("poller")->AddComponent<Poller>();
  Engine::RunFrame();
  poller->StartCoroutine(poller->Poll(true));
  looker->StartCoroutine(looker->Run(Looker::Way::Every));
  Engine::RunFrame();  // the starts were activity: this frame runs
  const std::uint64_t before = Engine::Counters().frames;
  Engine::RunFrame();
  EXPECT_EQ(Engine::Counters().frames - before, 1u);
  EXPECT_GT(Time::timeAsDouble(), 1.0);  // quiet frames were moved through
  EXPECT_TRUE(looker->looks.empty());
  looker->flag = true;
  Engine::NoteActivity();
  Engine::RunFor(0.5);
  EXPECT_EQ(looker->looks.size(), 1u);
}

// A look after activity may see something new: the pump looks before moving
// through its frame, and runs the frame only when the look would move on.
TEST_F(SchedulerTest, ALookAfterActivityRunsAFrameOnlyToMoveOn) {
  auto* looker = GameObject::Create("looker")->AddComponent<Looker>();
  auto* poller = GameObject::Create("poller")->AddComponent<Poller>();
  Engine::RunFrame();
  poller->StartCoroutine(poller->Poll(true));  // frames are needed: quiet ones are moved through
  looker->StartCoroutine(looker->Run(Looker::Way::Every));
  Engine::RunFor(0.5);
  const std::uint64_t before = Engine::Counters().frames;
  for (int i = 0; i < 6; ++i) {
    Engine::NoteActivity();  // nothing changed, but the next look cannot know
    Engine::RunFor(0.5);
  }
  // After each note the polls get their frame, and each stretch ends on a frame
  // cut to its end; the looks between cost none.
  EXPECT_EQ(Engine::Counters().frames - before, 12u);
  EXPECT_TRUE(looker->looks.empty());
  looker->flag = true;
  Engine::NoteActivity();
  const int frame = Time::frameCount();
  Engine::RunFor(0.5);
  ASSERT_EQ(looker->lookFrames.size(), 1u);
  EXPECT_GT(looker->lookFrames[0], frame);
  EXPECT_LE(looker->lookFrames[0], frame + 5);  // within a look's 0.1 s and a frame
}

// PollUntilFromNextFrame moves on in the frame and at the clock value that
// NextPoll and then PollUntil would, never in the frame it waits in, and
// runs no more frames.
TEST_F(SchedulerTest, AConditionLookedAtFromTheNextFrameMovesOnWhenNextPollThenPollUntilWould) {
  struct Case {
    const char* name;
    bool upAtTheWait;  // the flag is already up when the routine waits
    double raiseAt;    // else raised by a timed call at this game time, or from outside (with a note) if negative
  };
  const Case cases[] = {{"up already", true, 0}, {"by a timed call", false, 1.234}, {"from outside", false, -0.9}};
  struct Seen {
    double at;
    int frame, waitFrame;
    std::uint64_t framesRun;
  };
  for (const Case& c : cases) {
    auto play = [&](bool fromNextFrame) {
      Engine::Reset();
      auto* poller = GameObject::Create("poller")->AddComponent<Poller>();
      Engine::RunFrame();
      poller->flag = c.upAtTheWait;
      int waitFrame = Time::frameCount();
      struct Body {
        static Routine Run(Poller* p, bool fromNextFrame) {
          if (fromNextFrame) {
            co_await PollUntilFromNextFrame([p] { return p->flag; });
          } else {
            co_await NextPoll();
            co_await PollUntil([p] { return p->flag; });
          }
          p->sawAt = Time::timeAsDouble();
          p->sawInFrame = Time::frameCount();
        }
      };
      poller->StartCoroutine(Body::Run(poller, fromNextFrame));
      if (!c.upAtTheWait && c.raiseAt > 0) poller->Invoke("Raise", static_cast<float>(c.raiseAt));
      const std::uint64_t before = Engine::Counters().frames;
      if (c.raiseAt < 0) {
        Engine::RunFor(-c.raiseAt);
        poller->flag = true;
        Engine::NoteActivity();
      }
      Engine::RunFor(2.0);
      return Seen{poller->sawAt, poller->sawInFrame, waitFrame, Engine::Counters().frames - before};
    };
    const Seen plain = play(false);
    const Seen next = play(true);
    EXPECT_EQ(next.at, plain.at) << c.name;  // bit for bit
    EXPECT_EQ(next.frame, plain.frame) << c.name;
    EXPECT_GT(next.frame, next.waitFrame) << c.name;
    EXPECT_LE(next.framesRun, plain.framesRun) << c.name;
  }
  host = nullptr;
}

// After activity, a frame that would only ask polled conditions is moved
// through when none of them holds: the waits move on in the same frame and at
// the same clock as waits asked in every frame that runs, and the frames in
// between are not run. One set by another routine in the frame is seen in
// that frame when that routine comes first in the list, else in the next.
TEST_F(SchedulerTest, AFrameAfterActivityThatWouldOnlyAskConditionsIsMovedThrough) {
  enum class Raise { ByTimedCall, FromOutside, ByRoutineBefore, ByRoutineAfter };
  struct Case {
    const char* name;
    Raise raise;
    // Polled, the frames that run: the one the flag goes up in, the next one
    // when the flag is seen only there, the one cut to end RunFor(0.9), the last.
    std::uint64_t framesRun;
  };
  const Case cases[] = {{"by a timed call", Raise::ByTimedCall, 2},
                        {"from outside", Raise::FromOutside, 3},
                        {"by a routine listed before", Raise::ByRoutineBefore, 2},
                        {"by a routine listed after", Raise::ByRoutineAfter, 3}};
  struct Seen {
    double at;
    int frame;
    std::uint64_t framesRun;
  };
  struct Body {
    static Routine Wait(Poller* p, bool polled) {
      if (polled)
        co_await PollUntil([p] { return p->flag; });
      else
        co_await WaitUntil([p] { return p->flag; });
      p->sawAt = Time::timeAsDouble();
      p->sawInFrame = Time::frameCount();
    }
    static Routine RaiseLater(Poller* p) {
      co_await WaitForSeconds(1.234f);
      p->flag = true;
    }
  };
  for (const Case& c : cases) {
    auto play = [&](bool polled) {
      Engine::Reset();
      auto* poller = GameObject::Create("poller")->AddComponent<Poller>();
      // The first frames find out that the poller has no update (a reset
      // forgets it): counted from here, frames run only for the wait.
      for (int i = 0; i < 3; ++i) Engine::RunFrame();
      if (c.raise == Raise::ByRoutineBefore) poller->StartCoroutine(Body::RaiseLater(poller));
      poller->StartCoroutine(Body::Wait(poller, polled));
      if (c.raise == Raise::ByRoutineAfter) poller->StartCoroutine(Body::RaiseLater(poller));
      if (c.raise == Raise::ByTimedCall) poller->Invoke("Raise", 1.234f);
      const std::uint64_t before = Engine::Counters().frames;
      if (c.raise == Raise::FromOutside) {
        Engine::RunFor(0.9);
        poller->flag = true;
        Engine::NoteActivity();
      }
      Engine::RunFor(2.0);
      return Seen{poller->sawAt, poller->sawInFrame, Engine::Counters().frames - before};
    };
    const Seen everyFrame = play(false);
    const Seen polled = play(true);
    EXPECT_GT(polled.at, 0.9) << c.name;
    EXPECT_EQ(polled.at, everyFrame.at) << c.name;  // bit for bit
    EXPECT_EQ(polled.frame, everyFrame.frame) << c.name;
    EXPECT_GT(everyFrame.framesRun, 25u) << c.name;
    EXPECT_EQ(polled.framesRun, c.framesRun) << c.name;
  }
  host = nullptr;
}

// Sums the frames' steps as a timer does, acting each time the sum reaches
// its delay; it counts frames (SetCountsFrames) or has every frame run.
class Summer : public Component {
 public:
  float delay = 0;
  float elapsed = 0;
  int left = 0;
  std::vector<double> actedAt;
  std::vector<int> actedIn;
  void Begin(float d, int times, bool counted) {
    delay = d;
    left = times;
    if (counted)
      SetCountsFrames(true);
    else
      SetWantsEveryFrame(true);
  }

 protected:
  void Update() override {
    if (left == 0) return;
    elapsed += Time::deltaTime();
    if (elapsed < delay) return;
    elapsed = 0;
    actedAt.push_back(Time::timeAsDouble());
    actedIn.push_back(Time::frameCount());
    if (--left == 0) {
      SetCountsFrames(false);
      SetWantsEveryFrame(false);
    }
  }
  bool QuietFrameActs(float deltaTime) const override { return left > 0 && elapsed + deltaTime >= delay; }
  void CountQuietFrame(float deltaTime) override {
    if (left > 0) elapsed += deltaTime;
  }
};

// Counted frames act on the frame and clock value they act on when every
// frame runs, bit for bit, alone or beside polls, waits and timed calls, at
// any rate or time scale; the quiet frames between are not run.
TEST_F(SchedulerTest, CountedFramesActWhenEveryFrameWould) {
  struct Case {
    const char* name;
    float delay;
    int times;
    int frameRate = 30;
    float timeScale = 1;
    bool poller = false;  // a per-frame poll beside
    float waitAt = -1;    // a timed wait of another routine, or none
    float callAt = -1;    // a timed call, or none
  };
  const Case cases[] = {{"alone", 0.8f, 1},
                        {"repeating", 0.3f, 4},
                        {"at once", 0, 2},
                        {"shorter than a frame", 0.01f, 3},
                        {"beside a poll", 0.7f, 2, 30, 1, true},
                        {"a wait between", 0.5f, 3, 30, 1, false, 0.45f},
                        {"a timed call between", 0.5f, 2, 30, 1, true, -1, 0.61f},
                        {"at 60 fps", 0.35f, 3, 60},
                        {"at 10 fps", 0.35f, 3, 10},
                        {"slowed", 0.4f, 2, 30, 0.5f, true, 0.3f}};
  struct Run {
    std::vector<double> actedAt;
    std::vector<int> actedIn;
    double end;
    int frame;
    std::uint64_t framesRun;
  };
  for (const Case& c : cases) {
    auto play = [&](bool counted) {
      Engine::Reset();
      Application::set_targetFrameRate(c.frameRate);
      Time::set_timeScale(c.timeScale);
      auto* summer = GameObject::Create("summer")->AddComponent<Summer>();
      auto* other = GameObject::Create("other")->AddComponent<Host>();
      Engine::RunFrame();
      summer->Begin(c.delay, c.times, counted);
      if (c.poller) {
        auto* poller = GameObject::Create("poller")->AddComponent<Poller>();
        poller->StartCoroutine(poller->Poll(true));
      }
      if (c.waitAt >= 0) other->StartCoroutine(other->Wait(c.waitAt, "w"));
      if (c.callAt >= 0) other->Invoke("Ping", c.callAt);
      const std::uint64_t before = Engine::Counters().frames;
      Engine::RunFor(3.0);
      return Run{summer->actedAt, summer->actedIn, Time::timeAsDouble(), Time::frameCount(),
                 Engine::Counters().frames - before};
    };
    const Run every = play(false);
    const Run counted = play(true);
    ASSERT_EQ(every.actedAt.size(), static_cast<size_t>(c.times)) << c.name;
    EXPECT_EQ(counted.actedAt, every.actedAt) << c.name;  // bit for bit
    EXPECT_EQ(counted.actedIn, every.actedIn) << c.name;
    EXPECT_EQ(counted.end, every.end) << c.name;
    EXPECT_EQ(counted.frame, every.frame) << c.name;
    if (c.delay > 0.2f) {
      EXPECT_LT(counted.framesRun * 2, every.framesRun) << c.name;
    }
    else
      EXPECT_LE(counted.framesRun, every.framesRun) << c.name;
  }
  host = nullptr;
}

// A count that never comes due still lets frames run now and then, and a
// stopped clock moves no count on.
TEST_F(SchedulerTest, CountedFramesThatNeverActKeepThePumpGoing) {
  auto* summer = GameObject::Create("summer")->AddComponent<Summer>();
  Engine::RunFrame();
  summer->Begin(std::numeric_limits<float>::infinity(), 1, true);
  EXPECT_FALSE(Engine::IsIdle());
  for (int i = 0; i < 4; ++i) Engine::RunFrame();
  EXPECT_GT(summer->elapsed, 0.1f);
  EXPECT_TRUE(summer->actedAt.empty());
  const float sum = summer->elapsed;
  Time::set_timeScale(0);
  Engine::RunFor(2.0);
  EXPECT_EQ(summer->elapsed, sum);
}

// Destroyed objects leave holes in the registry, squeezed out at a frame's
// end once they are a quarter of it, however they came: destroyed in the
// frame or at its end, in ones or in bursts, the same number again right
// after a squeeze, or while the registry grows.
TEST_F(SchedulerTest, EveryFrameEndsWithFewerThanAQuarterOfTheRegistryHoles) {
  struct Case {
    const char* name;
    std::vector<int> made;       // objects made in each frame, round and round
    std::vector<int> destroyed;  // of them destroyed at once (the rest at the frame's end)
    int kept;                    // made ones left alive, each frame
  };
  const Case cases[] = {
      {"one a frame, at the end", {1}, {0}, 0},
      {"one a frame, at once", {1}, {1}, 0},
      {"bursts of the same size", {6}, {3}, 0},
      {"a burst, then ones", {12, 1, 1, 1, 1, 1}, {12, 0, 1, 0, 1, 0}, 0},
      {"growing beside", {3, 5}, {1, 2}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine::Reset();
    const detail::World& w = detail::GetWorld();
    size_t squeezes = 0;
    for (int frame = 0; frame < 120; ++frame) {
      const size_t k = static_cast<size_t>(frame) % c.made.size();
      for (int i = 0; i < c.made[k]; ++i) {
        GameObject* go = GameObject::Create("brief")->AddComponent<Host>()->gameObject();
        if (i < c.kept) continue;
        if (i < c.destroyed[k] + c.kept)
          DestroyImmediate(go);
        else
          Destroy(go);
      }
      const size_t before = w.objects.size() + w.components.size();
      Engine::RunFrame();
      const size_t size = w.objects.size() + w.components.size();
      if (size < before) ++squeezes;
      ASSERT_LT(w.holes * 4, std::max<size_t>(size, 1)) << "frame " << frame;
    }
    EXPECT_GT(squeezes, 1u);
  }
  host = nullptr;
}

// Records the frame it started in.
class Starter : public Component {
 public:
  static inline std::vector<std::pair<int, int>> started;  // (id, frame)
  int id = 0;

 protected:
  void Start() override { started.emplace_back(id, Time::frameCount()); }
};

// A component made during a frame, after that frame's starts, starts in the
// next frame, also when the registry is squeezed at the end of the frame it
// was made in; one made disabled starts in the frame after it is enabled.
// Each starts once, in the order it was made.
TEST_F(SchedulerTest, ComponentsMadeBeforeASqueezeStartInTheNextFrame) {
  Starter::started.clear();
  struct Made {
    Handle<Starter> starter;
    int enableFrame;  // frame whose Update enables it (-1: made enabled)
  };
  std::vector<Made> made;
  std::vector<std::pair<int, int>> want;
  int frame = 0;
  host->onUpdate = [&] {
    for (int i = 0; i < 5; ++i) Destroy(GameObject::Create("brief")->AddComponent<Host>()->gameObject());
    auto* s = GameObject::Create("kept")->AddComponent<Starter>();
    s->id = static_cast<int>(made.size());
    const bool later = frame % 3 == 1;
    if (later) s->set_enabled(false);
    made.push_back({Handle<Starter>(s), later ? frame + 2 : -1});
    if (!later) want.emplace_back(s->id, Time::frameCount() + 1);
    for (Made& m : made)
      if (m.enableFrame == frame) {
        m.starter->set_enabled(true);
        want.emplace_back(m.starter->id, Time::frameCount() + 1);
      }
  };
  const size_t before = detail::GetWorld().components.size();
  for (; frame < 40; ++frame) Engine::RunFrame();
  host->onUpdate = nullptr;
  Engine::RunFrame();
  EXPECT_LT(detail::GetWorld().components.size(), before + 40 * 3);  // squeezed on the way
  // In each frame, in the order they were made.
  std::sort(want.begin(), want.end(), [](auto& a, auto& b) { return std::tie(a.second, a.first) < std::tie(b.second, b.first); });
  EXPECT_EQ(Starter::started, want);
}

}  // namespace
}  // namespace engine
