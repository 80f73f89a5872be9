/*
 * Exercises the object pool against the engine's scenes and frames: lookup by name and type,
 * trimming, clearing, scene loads and objects destroyed elsewhere. Each test starts from an engine
 * reset with the "Gym" scene loaded. Tests hold handles where an object may die, so that its end
 * can be checked without touching a dead pointer, and run a frame before checking deferred
 * destroys.
 */
#include "client/core/qv_object_pool_mgr.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/engine.h"

namespace {

using engine::GameObject;
using engine::Handle;
using Type = QVObjectPoolMgr::ObjectPoolType;

// Gives each test a freshly reset engine and the pool singleton; the engine is reset again
// afterwards so that no objects carry over to the next test.
class ObjectPoolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Reset();
    engine::SceneManager::RegisterScene("Gym", [] { GameObject::Create("Slot"); });
    // An empty scene, loaded by tests to see what outlives leaving "Gym".
    engine::SceneManager::RegisterScene("City", [] {});
    engine::SceneManager::LoadScene("Gym");
    pool = QVObjectPoolMgr::GetInstance(true).get();
  }
  void TearDown() override { engine::Engine::Reset(); }

  static GameObject* Model(const std::string& name) { return GameObject::Create(name); }

  QVObjectPoolMgr* pool = nullptr;
};

TEST_F(ObjectPoolTest, ParkedObjectsAreHiddenAndComeBackByNameInParkingOrder) {
  EXPECT_EQ(pool->GetObject(Type::Pet, "25"), nullptr);
  EXPECT_FALSE(pool->HasPool(Type::Pet));  // a lookup creates no pool

  // Two objects share a name so that the order of return can be seen: the one parked first comes
  // back first.
  GameObject* first = Model("25");
  GameObject* second = Model("25");
  GameObject* other = Model("Tavik");
  pool->SaveObject(Type::Pet, first);
  pool->SaveObject(Type::Pet, second);
  pool->SaveObject(Type::Character, other);
  EXPECT_FALSE(first->activeSelf());
  EXPECT_EQ(first->parent(), pool->PoolParent());
  EXPECT_EQ(pool->PoolParent()->name(), "ObjectPool");
  EXPECT_TRUE(pool->PoolParent()->isPersistent());

  EXPECT_EQ(pool->GetObject(Type::Character, "25"), nullptr);  // pools are per type
  EXPECT_EQ(pool->GetObject(Type::Pet, "25"), first);
  EXPECT_EQ(pool->GetObject(Type::Pet, "25"), second);
  EXPECT_EQ(pool->GetObject(Type::Pet, "25"), nullptr);
  EXPECT_EQ(pool->GetObject(Type::Character, "tavik"), nullptr);  // exact names only
  EXPECT_EQ(pool->GetObject(Type::Character, "Tavik"), other);
  EXPECT_FALSE(second->activeSelf());  // the caller activates it
}

TEST_F(ObjectPoolTest, TrimKeepsTheFirstParked) {
  std::vector<Handle<GameObject>> parked;
  for (int i = 0; i < 25; ++i) {
    GameObject* go = Model("m" + std::to_string(i));
    parked.emplace_back(go);
    pool->SaveObject(Type::Character, go);
  }
  // A second pool below the limit shows that trimming counts each type on its own: 25 and 1 become
  // 20 and 1, not 20 in total.
  pool->SaveObject(Type::Pet, Model("lonely"));
  engine::Engine::RunFrame();
  EXPECT_EQ(pool->Pooled(Type::Character).size(), 25u);  // parking alone does not trim

  pool->CheckReachMax();
  engine::Engine::RunFrame();  // destroys complete at the end of the frame
  const auto left = pool->Pooled(Type::Character);
  ASSERT_EQ(left.size(), 20u);
  // The survivors are m0 to m19 in their parking order; m20 to m24, parked last, are the ones
  // destroyed.
  for (int i = 0; i < 20; ++i) EXPECT_EQ(left[i], parked[i].Get());
  for (int i = 20; i < 25; ++i) EXPECT_FALSE(parked[i]) << i;
  EXPECT_EQ(pool->Pooled(Type::Pet).size(), 1u);
}

TEST_F(ObjectPoolTest, PoolSurvivesSceneLoadsAndLeaksNothingIntoThem) {
  GameObject* slot = GameObject::Create("Slot");
  Handle<GameObject> kept = Model("Tavik");
  Handle<GameObject> taken = Model("Quenra");
  pool->SaveObject(Type::Character, kept.Get());
  pool->SaveObject(Type::Character, taken.Get());

  // The window takes one model back into its scene.
  GameObject* model = pool->GetObject(Type::Character, "Quenra");
  // Moving the model out from under the persistent pool parent ties it to the current scene again,
  // which is why the load below destroys it.
  model->SetParent(slot);
  model->SetActive(true);

  engine::SceneManager::LoadScene("City");
  EXPECT_TRUE(kept);    // parked: kept across the load
  EXPECT_FALSE(taken);  // handed out into the scene: gone with it
  EXPECT_EQ(pool->GetObject(Type::Character, "Quenra"), nullptr);
  EXPECT_EQ(pool->GetObject(Type::Character, "Tavik"), kept.Get());
  // The lookup just above took the object out of the pool, so it has to be parked again for the
  // clearing below to reach it.
  pool->SaveObject(Type::Character, kept.Get());

  // Clearing destroys what is parked; the parent stays.
  Handle<GameObject> parent = pool->PoolParent();
  pool->ClearAllPool();
  // Clearing only schedules the destroys, so the handle and the parent's child count are checked
  // after the frame has ended.
  engine::Engine::RunFrame();
  EXPECT_FALSE(kept);
  EXPECT_TRUE(parent);
  EXPECT_EQ(parent->childCount(), 0u);
  EXPECT_FALSE(pool->HasPool(Type::Character));
  pool->ClearAllPool();  // nothing to clear
}

TEST_F(ObjectPoolTest, ClearPoolLeavesTheOtherType) {
  Handle<GameObject> pet = Model("1");
  Handle<GameObject> trainer = Model("Tavik");
  pool->SaveObject(Type::Pet, pet.Get());
  pool->SaveObject(Type::Character, trainer.Get());
  pool->ClearPool(Type::Pet);
  engine::Engine::RunFrame();
  EXPECT_FALSE(pet);
  EXPECT_TRUE(trainer);
  EXPECT_EQ(pool->GetObject(Type::Pet, "1"), nullptr);
  // Clearing removed the pool's entry altogether; parking another object of the type creates it
  // anew.
  pool->SaveObject(Type::Pet, Model("2"));
  EXPECT_TRUE(pool->HasPool(Type::Pet));
  EXPECT_NE(pool->GetObject(Type::Pet, "2"), nullptr);
}

TEST_F(ObjectPoolTest, ObjectsDestroyedBehindThePoolsBackAreSkipped) {
  engine::LogCapture logs;
  Handle<GameObject> doomed = Model("Tavik");
  GameObject* survivor = Model("Tavik");
  pool->SaveObject(Type::Character, doomed.Get());
  pool->SaveObject(Type::Character, survivor);
  // Destroyed at once, without a frame, so the pool still lists a dead entry ahead of the
  // survivor. The lookup must drop it and return the second object of that name.
  engine::DestroyImmediate(doomed.Get());
  EXPECT_EQ(pool->GetObject(Type::Character, "Tavik"), survivor);

  // An engine reset takes the pool's parent with it: parking makes a new one,
  // so parked objects stay out of the scene.
  engine::Engine::Reset();
  engine::SceneManager::RegisterScene("City", [] {});
  GameObject* model = Model("Orvenn");
  pool->SaveObject(Type::Character, model);
  ASSERT_NE(pool->PoolParent(), nullptr);
  // The model was created as an ordinary scene object; it counts as persistent because parking put
  // it under the new pool parent.
  EXPECT_TRUE(model->isPersistent());
  engine::SceneManager::LoadScene("City");
  EXPECT_EQ(pool->GetObject(Type::Character, "Orvenn"), model);

  // Parking nothing is reported in the log and leaves the pool as it was.
  pool->SaveObject(Type::Character, nullptr);
  EXPECT_TRUE(logs.Contains(engine::LogLevel::Error, "SaveObject"));
}

}  // namespace
