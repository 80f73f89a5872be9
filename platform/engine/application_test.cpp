/*
 * Exercises the engine's process-wide state: the random generator, the quit notice, and the
 * settable screen, application and device values. Every test starts from Engine::Reset, so it can
 * count on the defaults. Random results are checked against fixed numbers and by replaying a seed,
 * ranges by sampling, and quitting by counting calls on components in different activation states.
 */
#include "platform/engine/application.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/random.h"
#include "platform/engine/scheduler.h"

namespace engine {
namespace {

class EngineStateTest : public ::testing::Test {
 protected:
  // Reset on both sides: the state outlives a test, so leftovers would change the results of
  // whichever test runs next.
  void SetUp() override { Engine::Reset(); }
  void TearDown() override { Engine::Reset(); }
};

TEST_F(EngineStateTest, RandomIsTheSameXorshiftEverywhere) {
  Random::InitState(42);
  // Worked out by hand from the xorshift128 recurrence and the seeding rule.
  EXPECT_EQ(Random::NextUInt(), 4076870683u);
  EXPECT_EQ(Random::NextUInt(), 2922739962u);
  Random::InitState(42);
  std::vector<int> a, b;
  for (int i = 0; i < 50; ++i) a.push_back(Random::Range(0, 1000));
  Random::InitState(42);
  for (int i = 0; i < 50; ++i) b.push_back(Random::Range(0, 1000));
  EXPECT_EQ(a, b);
  Engine::Reset();  // reseeds with 0
  const uint32_t first = Random::NextUInt();
  Random::InitState(0);
  EXPECT_EQ(Random::NextUInt(), first);
}

TEST_F(EngineStateTest, RandomRangesKeepTheirBounds) {
  struct Case {
    int lo, hi, wantLo, wantHi;  // results within [wantLo, wantHi]
  };
  // The upper bound is left out, so 0 to 3 yields 0..2; equal bounds yield that value, and 10 to 4
  // is drawn as 4 to 10 but without 4's lower neighbours or 10, giving 4..9.
  const Case cases[] = {
      {0, 3, 0, 2},
      {-5, -4, -5, -5},
      {7, 7, 7, 7},
      {10, 4, 4, 9},  // swapped
      {INT_MIN, INT_MAX, INT_MIN, INT_MAX - 1},
  };
  Random::InitState(7);
  for (const auto& c : cases) {
    bool sawLo = false, sawHi = false;
    for (int i = 0; i < 2000; ++i) {
      const int v = Random::Range(c.lo, c.hi);
      ASSERT_GE(v, c.wantLo) << c.lo << ".." << c.hi;
      ASSERT_LE(v, c.wantHi) << c.lo << ".." << c.hi;
      sawLo |= v == c.wantLo;
      sawHi |= v == c.wantHi;
    }
    // Only narrow ranges must hit both ends within 2000 draws. The subtraction is done in long
    // long because the full-range case's difference does not fit an int.
    if (c.wantHi - static_cast<long long>(c.wantLo) < 10) {
      EXPECT_TRUE(sawLo && sawHi) << c.lo;
    }
  }
  // Float ranges may return their upper bound, unlike the integer ones.
  for (int i = 0; i < 2000; ++i) {
    const float f = Random::Range(-1.5f, 2.5f);
    ASSERT_GE(f, -1.5f);
    ASSERT_LE(f, 2.5f);
    const float v = Random::value();
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
  }
}

class QuitListener : public Component {
 public:
  int quits = 0;

 protected:
  void OnApplicationQuit() override { ++quits; }
};

TEST_F(EngineStateTest, QuitTellsAwakenedComponentsOnceAndDestroysNothing) {
  auto* active = GameObject::Create("a")->AddComponent<QuitListener>();
  GameObject* off = GameObject::Create("off");
  // Switched off before its listener is added, so that one never awakens; wasOn is switched off
  // only afterwards and still hears the quit.
  off->SetActive(false);
  auto* neverAwake = off->AddComponent<QuitListener>();
  GameObject* wasOn = GameObject::Create("wasOn");
  auto* slept = wasOn->AddComponent<QuitListener>();
  wasOn->SetActive(false);

  EXPECT_FALSE(Application::isQuitting());
  Application::Quit();
  Application::Quit();
  EXPECT_TRUE(Application::isQuitting());
  EXPECT_EQ(active->quits, 1);
  EXPECT_EQ(slept->quits, 1);
  EXPECT_EQ(neverAwake->quits, 0);
  // The true argument takes in listeners on inactive objects, so 3 shows that none was destroyed.
  EXPECT_EQ(FindObjectsOfType<QuitListener>(true).size(), 3u);
}

TEST_F(EngineStateTest, ScreenAndDeviceAreSettableStandIns) {
  EXPECT_EQ(Screen::width(), 1920);
  EXPECT_EQ(Screen::height(), 1080);
  Screen::SetResolution(1024, 768, true);
  EXPECT_EQ(Screen::width(), 1024);
  EXPECT_TRUE(Screen::fullScreen());
  LogCapture log;
  Screen::SetResolution(0, 768, false);
  EXPECT_EQ(Screen::width(), 1024);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "SetResolution"));

  Application::set_platform(RuntimePlatform::Android);
  EXPECT_EQ(Application::platformName(), "Android");
  Application::set_persistentDataPath("/tmp/x");
  DeviceInfo device;
  // Differs from the default 4096, so the check after the reset can tell the two apart.
  device.systemMemorySize = 2048;
  SystemInfo::SetDevice(device);
  EXPECT_EQ(SystemInfo::systemMemorySize(), 2048);
  Screen::set_sleepTimeout(SleepTimeout::NeverSleep);

  Engine::Reset();
  EXPECT_EQ(Screen::width(), 1920);
  EXPECT_EQ(Application::platform(), RuntimePlatform::LinuxPlayer);
  EXPECT_EQ(Application::persistentDataPath(), "persistent");
  EXPECT_EQ(SystemInfo::systemMemorySize(), 4096);
  EXPECT_EQ(Screen::sleepTimeout(), SleepTimeout::SystemSetting);
}

}  // namespace
}  // namespace engine
