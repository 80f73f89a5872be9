#pragma once
// Parked scene objects (trainer and creature models) for reuse, grouped by
// pool type and found again by object name. Parked objects are inactive and
// hang under one "ObjectPool" object that is kept across scene loads. Main
// thread only.

#include <cstdint>
#include <map>
#include <string_view>
#include <vector>

#include "client/core/qv_singleton.h"
#include "platform/engine/game_object.h"

class QVObjectPoolMgr : public HXFramework::Singleton<QVObjectPoolMgr> {
 public:
  enum class ObjectPoolType : int32_t { Character = 0, Pet = 1 };

  static constexpr int32_t maxCount = 20;

  void OnCreate() override;

  // Parks the object: appended to its pool, moved under the pool parent and
  // deactivated. No size check; an object parked twice is listed twice.
  void SaveObject(ObjectPoolType type, engine::GameObject* object);
  // Takes the first parked object of that name out of its pool; it is still
  // inactive and under the pool parent. Empty when there is none.
  engine::GameObject* GetObject(ObjectPoolType type, std::string_view resName);
  // Destroys the objects parked last until each pool holds maxCount.
  void CheckReachMax();
  void ClearPool(ObjectPoolType type);
  void ClearAllPool();

  // Live parked objects of a type, in parking order.
  std::vector<engine::GameObject*> Pooled(ObjectPoolType type) const;
  bool HasPool(ObjectPoolType type) const { return m_ObjectPool.count(type) > 0; }
  engine::GameObject* PoolParent() const { return m_ObjectPoolParent.Get(); }

 private:
  using Pool = std::vector<engine::Handle<engine::GameObject>>;

  engine::GameObject* EnsureParent();
  // Drops objects destroyed behind the pool's back.
  static void Prune(Pool& pool);

  std::map<ObjectPoolType, Pool> m_ObjectPool;
  engine::Handle<engine::GameObject> m_ObjectPoolParent;
};
