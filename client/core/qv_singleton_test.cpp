/*
 * Exercises three kinds of singleton base: a plain one made once per type, a shared one with
 * OnCreate and OnRemove hooks, and one that is a scene component. The small classes at the top
 * count constructions or write to g_hooks, so a test can read what happened and in which order.
 * Their counters are static and outlive a test, while the fixture resets the engine, the A and B
 * instances and the hook list. Expected hook texts are therefore built from the ids of the objects
 * at hand, not from fixed numbers.
 */
#include "client/core/qv_singleton.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/application.h"
#include "platform/engine/scene_manager.h"
#include "platform/engine/scheduler.h"

namespace {

std::vector<std::string> g_hooks;

class QVCounted : public QVSingleton<QVCounted> {
 public:
  QVCounted() { ++constructed; }
  static inline int constructed = 0;
  int value = 0;
};
class QVOther : public QVSingleton<QVOther> {};

// Each Tag value makes a separate class with its own instance and its own `made` counter. A third
// A writes "A.OnCreate3", so a hook text tells both the type and the object it came from.
template <char Tag>
class Tagged : public HXFramework::Singleton<Tagged<Tag>> {
 public:
  Tagged() : id(++made) {}
  void OnCreate() override { g_hooks.push_back(std::string(1, Tag) + ".OnCreate" + std::to_string(id)); }
  void OnRemove() override { g_hooks.push_back(std::string(1, Tag) + ".OnRemove" + std::to_string(id)); }
  static inline int made = 0;
  int id;
  int data = 0;
};
using A = Tagged<'A'>;
using B = Tagged<'B'>;

class Reentrant : public HXFramework::Singleton<Reentrant> {
 public:
  // Releases again while the first Release is still running this hook. Were the hook run a second
  // time for it, `removes` would go past 1.
  void OnRemove() override {
    ++removes;
    GetInstance()->Release();  // must not recurse
  }
  static inline int removes = 0;
};

class Fragile : public HXFramework::Singleton<Fragile> {
 public:
  Fragile() {
    if (fail) throw std::runtime_error("no");
  }
  static inline bool fail = false;
};

class QVTestRunner : public QVMonoSingleton<QVTestRunner> {};

}  // namespace

namespace qvtest {
// Lives in a named namespace, because the created object's name is expected to carry it, as
// "qvtest.Runner".
class Runner : public QVMonoSingleton<Runner> {};
}  // namespace qvtest

namespace {

class SingletonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Reset();
    // GetInstance creates an object when there is none, so this call leaves A empty whatever the
    // test before did. It also writes hooks, which is why g_hooks is cleared only afterwards.
    A::GetInstance()->Release();
    B::GetInstance()->Release();
    g_hooks.clear();
    engine::SceneManager::RegisterScene("Start", [] {
      engine::GameObject::Create("InScene")->AddComponent<QVTestRunner>();
    });
    engine::SceneManager::RegisterScene("LoginWindow", [] {});
  }
  void TearDown() override { engine::Engine::Reset(); }
};

TEST_F(SingletonTest, PlainSingletonIsCreatedOnceAndPerType) {
  QVCounted* first = QVCounted::Instance();
  first->value = 7;
  EXPECT_EQ(QVCounted::Instance(), first);
  EXPECT_EQ(QVCounted::Instance()->value, 7);
  EXPECT_EQ(QVCounted::constructed, 1);  // no other test uses it
  EXPECT_NE(static_cast<void*>(QVOther::Instance()), static_cast<void*>(first));
}

TEST_F(SingletonTest, RecreateRemovesTheOldThenCreatesTheNew) {
  auto a1 = A::GetInstance();
  EXPECT_EQ(A::GetInstance(), a1);
  EXPECT_NE(static_cast<void*>(B::GetInstance().get()), static_cast<void*>(a1.get()));
  a1->data = 5;
  g_hooks.clear();
  auto a2 = A::GetInstance(true);
  // The order matters here: the old object hears of its removal before the new one hears of its
  // creation.
  EXPECT_EQ(g_hooks, (std::vector<std::string>{"A.OnRemove" + std::to_string(a1->id),
                                               "A.OnCreate" + std::to_string(a2->id)}));
  EXPECT_NE(a2, a1);
  EXPECT_EQ(A::GetInstance(), a2);
  EXPECT_EQ(a1->data, 5);  // still a working object for its holder
}

TEST_F(SingletonTest, ReleaseAndCreateWithoutAnInstance) {
  auto a = A::GetInstance();
  a->Release();
  g_hooks.clear();
  a->Release();  // nothing shared: no hook
  EXPECT_TRUE(g_hooks.empty());
  auto fresh = A::GetInstance(true);  // nothing to remove
  EXPECT_EQ(g_hooks, (std::vector<std::string>{"A.OnCreate" + std::to_string(fresh->id)}));
  a->Release();  // on a stale object: removes the shared one all the same
  EXPECT_EQ(g_hooks.back(), "A.OnRemove" + std::to_string(fresh->id));
  // The access itself creates a new object, whose hook the next check reads. That check compares
  // only the start of the text, as the new id isn't at hand.
  EXPECT_NE(A::GetInstance(), fresh);
  EXPECT_EQ(g_hooks.back().rfind("A.OnCreate", 0), 0u);
}

TEST_F(SingletonTest, ReleaseFromInsideOnRemoveIsANoOp) {
  Reentrant::GetInstance();
  Reentrant::GetInstance()->Release();
  EXPECT_EQ(Reentrant::removes, 1);
  auto next = Reentrant::GetInstance();
  EXPECT_NE(next, nullptr);
}

TEST_F(SingletonTest, AFailedConstructionLeavesItEmpty) {
  // `old` stays held to the end, so its address can't be reused and the last comparison really
  // tells two objects apart.
  auto old = Fragile::GetInstance();
  Fragile::fail = true;
  EXPECT_THROW(Fragile::GetInstance(true), std::runtime_error);
  // The flag is static, so it must be lowered before the next access, which would throw as well.
  Fragile::fail = false;
  auto next = Fragile::GetInstance();
  EXPECT_NE(next, old);
}

TEST_F(SingletonTest, MonoSingletonPrefersAComponentInTheScene) {
  engine::SceneManager::LoadScene("Start");
  QVTestRunner* found = QVTestRunner::Instance();
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->name(), "InScene");
  EXPECT_FALSE(found->gameObject()->isPersistent());
  EXPECT_EQ(engine::FindObjectsOfType<QVTestRunner>().size(), 1u);

  // Gone with its scene: the next access searches again and creates one.
  engine::SceneManager::LoadScene("LoginWindow");
  QVTestRunner* made = QVTestRunner::Instance();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->name(), "QVTestRunner");
  EXPECT_TRUE(made->gameObject()->isPersistent());
  EXPECT_EQ(QVTestRunner::Instance(), made);
  // Loading "Start" builds a second runner on "InScene", yet the access below still gives `made`:
  // a live reference is used before any search of the scene.
  engine::SceneManager::LoadScene("Start");  // kept across the load
  EXPECT_EQ(QVTestRunner::Instance(), made);
}

TEST_F(SingletonTest, MonoSingletonIsCreatedWhenNoneExists) {
  qvtest::Runner* r = qvtest::Runner::Instance();
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->name(), "qvtest.Runner");
  EXPECT_EQ(qvtest::Runner::Instance(), r);
  EXPECT_EQ(engine::FindObjectsOfType<qvtest::Runner>().size(), 1u);

  engine::DestroyImmediate(r->gameObject());  // destroyed counts as empty
  qvtest::Runner* again = qvtest::Runner::Instance();
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(engine::FindObjectsOfType<qvtest::Runner>().size(), 1u);
}

TEST_F(SingletonTest, QuitDropsTheReferenceWithoutDestroying) {
  QVTestRunner* first = QVTestRunner::Instance();
  engine::Application::Quit();
  engine::Handle<QVTestRunner> kept(first);
  EXPECT_TRUE(kept);
  // Without this the search would find `first`, which is still alive, and no second runner would
  // be made. The `true` in the last count includes inactive objects, hence two.
  first->gameObject()->SetActive(false);  // hidden from the search
  QVTestRunner* second = QVTestRunner::Instance();
  EXPECT_NE(second, first);
  EXPECT_EQ(engine::FindObjectsOfType<QVTestRunner>(true).size(), 2u);
}

}  // namespace
