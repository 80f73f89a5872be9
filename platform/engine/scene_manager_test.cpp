/*
 * Tests how scene loads treat the objects of the global engine world: what a load destroys, what
 * outlives it, when it takes effect and what lookups find meanwhile. The fixture resets that world
 * around each test and registers two small scenes, which the tests load in turn. Marker is the
 * probe: a test can act inside a frame through its update callback, and its destruction leaves an
 * entry in a shared event list. A load asked for outside a frame is done at once, while one asked
 * for inside a frame, or asynchronously, waits for a frame's end.
 */
#include "platform/engine/scene_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/scheduler.h"

namespace engine {
namespace {

// Cleared in SetUp after Engine::Reset, so that anything the reset itself destroys leaves no entry
// for the test.
std::vector<std::string> g_events;

class Marker : public Component {
 public:
  std::function<void()> onUpdate;

 protected:
  void Update() override {
    // Calling an empty std::function throws, and most Markers have no callback.
    if (onUpdate) onUpdate();
  }
  void OnDestroy() override { g_events.push_back(name() + ".OnDestroy"); }
};

class SceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::Reset();
    g_events.clear();
    // Engine::Reset clears the scenes, so they are registered again after it for each test.
    SceneManager::RegisterScene("Start", [] { GameObject::Create("start")->AddComponent<Marker>(); });
    SceneManager::RegisterScene("LoginWindow", [] {
      GameObject::Create("login")->AddComponent<Marker>();
      GameObject::Create("loginUI");
    });
  }
  void TearDown() override { Engine::Reset(); }
};

// A child is in its root's scene, also once taken out to the root itself: a
// child of a kept object is kept, one of a scene's object goes with it.
TEST_F(SceneTest, AChildTakenOutToTheRootStaysInItsRootsScene) {
  SceneManager::LoadScene("Start");
  GameObject* kept = GameObject::Create("kept");
  GameObject* plain = GameObject::Create("plain");
  GameObject* keptKid = GameObject::Create("keptKid", kept);
  // A handle, not a raw pointer: the load below destroys this object, and the test must still be
  // able to ask whether it is there.
  Handle<GameObject> plainKid(GameObject::Create("plainKid", plain));
  DontDestroyOnLoad(kept);
  EXPECT_EQ(keptKid->sceneName(), kDontDestroyOnLoadScene);
  EXPECT_EQ(plainKid->sceneName(), "Start");
  keptKid->SetParent(nullptr);
  plainKid->SetParent(nullptr);
  EXPECT_TRUE(keptKid->isPersistent());
  EXPECT_EQ(plainKid->sceneName(), "Start");
  SceneManager::LoadScene("LoginWindow");
  EXPECT_FALSE(plainKid);
  EXPECT_EQ(keptKid->sceneName(), kDontDestroyOnLoadScene);
  EXPECT_EQ(GameObject::Create("late", keptKid)->sceneName(), kDontDestroyOnLoadScene);
}

TEST_F(SceneTest, LoadingDestroysThePreviousSceneButKeepsMarkedObjects) {
  SceneManager::LoadScene("Start");
  EXPECT_EQ(SceneManager::activeSceneName(), "Start");
  GameObject* app = GameObject::Create("AppManager");
  auto* kept = app->AddComponent<Marker>();
  GameObject::Create("child", app);
  DontDestroyOnLoad(app);
  Handle<GameObject> start(FindObjectOfType<Marker>()->gameObject());
  EXPECT_EQ(start->name(), "start");
  EXPECT_EQ(start->sceneName(), "Start");

  SceneManager::LoadScene("LoginWindow");
  EXPECT_FALSE(start);
  EXPECT_EQ(g_events, (std::vector<std::string>{"start.OnDestroy"}));
  EXPECT_EQ(SceneManager::activeSceneName(), "LoginWindow");
  EXPECT_EQ(FindObjectOfType<Marker>(), kept);
  EXPECT_NE(app->FindChild("child"), nullptr);
  // AppManager's and login's; neither loginUI nor child carries a Marker.
  EXPECT_EQ(FindObjectsOfType<Marker>().size(), 2u);
  // Counts the loads since the reset, Start and LoginWindow, not the scenes still present.
  EXPECT_EQ(SceneManager::loadedCount(), 2);
}

TEST_F(SceneTest, ALoadAskedForDuringAFrameHappensAtItsEnd) {
  SceneManager::LoadScene("Start");
  auto* caller = FindObjectOfType<Marker>();
  bool stillThere = false;
  caller->onUpdate = [&] {
    SceneManager::LoadScene("LoginWindow");
    stillThere = SceneManager::activeSceneName() == "Start";
  };
  // One frame is enough: it starts the Marker, calls its Update, and performs the queued load only
  // after the routines have run.
  Engine::RunFrame();  // Start
  EXPECT_TRUE(stillThere);
  EXPECT_EQ(SceneManager::activeSceneName(), "LoginWindow");
}

TEST_F(SceneTest, AsyncLoadsCanBeAwaitedAndPolled) {
  GameObject* keeper = GameObject::Create("keeper");
  // The routine's host must outlive the load, as a routine whose owner is gone is ended instead of
  // resumed.
  DontDestroyOnLoad(keeper);
  auto* host = keeper->AddComponent<Marker>();
  std::string seen;
  // The closure is kept in a named variable because the coroutine reaches its captures through it
  // after suspending.
  auto load = [&]() -> Routine {
    co_await SceneManager::LoadSceneAsync("LoginWindow");
    seen = SceneManager::activeSceneName();
  };
  host->StartCoroutine(load());
  EXPECT_TRUE(seen.empty());
  EXPECT_TRUE(Engine::RunUntil([&] { return !seen.empty(); }, 5));
  EXPECT_EQ(seen, "LoginWindow");

  auto op = SceneManager::LoadSceneAsync("Start");
  EXPECT_FALSE(op->isDone());
  Engine::RunFrame();
  EXPECT_TRUE(op->isDone());
  EXPECT_FALSE(op->failed());
  EXPECT_EQ(SceneManager::activeSceneName(), "Start");
}

// A lookup from a dying object's OnDestroy must not hand out another dying one.
class Looker : public Component {
 public:
  // Static, so the result can be read after the Looker itself is destroyed.
  static inline bool looked = false;
  static inline Marker* seen = nullptr;

 protected:
  void OnDestroy() override {
    looked = true;
    seen = FindObjectOfType<Marker>(true);
  }
};

TEST_F(SceneTest, ObjectsBeingDestroyedAreNotFound) {
  SceneManager::LoadScene("Start");
  GameObject* looker = GameObject::Create("looker");
  looker->AddComponent<Looker>();
  GameObject::Create("dying", looker)->AddComponent<Marker>();
  SceneManager::LoadScene("LoginWindow");
  // Null is also the initial value of seen, so this proves that the lookup really ran.
  EXPECT_TRUE(Looker::looked);
  EXPECT_EQ(Looker::seen, nullptr);
}

TEST_F(SceneTest, AnUnknownSceneIsLoggedAndChangesNothing) {
  SceneManager::LoadScene("Start");
  LogCapture log;
  SceneManager::LoadScene("Nowhere");
  auto op = SceneManager::LoadSceneAsync("Nowhere");
  EXPECT_TRUE(op->isDone());
  EXPECT_TRUE(op->failed());
  EXPECT_EQ(log.Count(LogLevel::Error), 2u);
  // Loads are performed at a frame's end, so a wrongly queued one would show only after this
  // frame.
  Engine::RunFrame();
  EXPECT_EQ(SceneManager::activeSceneName(), "Start");
  EXPECT_NE(FindObjectOfType<Marker>(), nullptr);
}

}  // namespace
}  // namespace engine
