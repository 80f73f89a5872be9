/*
 * Parks objects as handles in one list per type and hands them back by searching that list from
 * the front. Handles let the pool notice objects destroyed elsewhere: lookups and trimming drop
 * the dead entries first, while clearing and listing step over them. A pool comes into being with
 * the first object parked in it and goes away when it is cleared.
 */
#include "client/core/qv_object_pool_mgr.h"

#include <algorithm>

#include "platform/engine/log.h"

void QVObjectPoolMgr::OnCreate() {
  m_ObjectPool.clear();
  EnsureParent();
}

engine::GameObject* QVObjectPoolMgr::EnsureParent() {
  // The parent is gone only when something destroyed it from outside (an
  // engine reset); a new one keeps parked objects out of the scene.
  if (engine::GameObject* parent = m_ObjectPoolParent.Get()) return parent;
  engine::GameObject* parent = engine::GameObject::Create("ObjectPool");
  engine::DontDestroyOnLoad(parent);
  m_ObjectPoolParent = parent;
  return parent;
}

void QVObjectPoolMgr::Prune(Pool& pool) {
  std::erase_if(pool, [](const engine::Handle<engine::GameObject>& h) { return !h; });
}

void QVObjectPoolMgr::SaveObject(ObjectPoolType type, engine::GameObject* object) {
  if (!object || !object->life()->alive) {
    engine::Debug::LogError("QVObjectPoolMgr.SaveObject: no object to park");
    return;
  }
  m_ObjectPool[type].emplace_back(object);
  object->SetParent(EnsureParent());
  object->SetActive(false);
}

engine::GameObject* QVObjectPoolMgr::GetObject(ObjectPoolType type, std::string_view resName) {
  auto it = m_ObjectPool.find(type);
  if (it == m_ObjectPool.end()) return nullptr;
  Pool& pool = it->second;
  // Must come before the search, which reads the name through every handle it visits.
  Prune(pool);
  auto found =
      std::find_if(pool.begin(), pool.end(), [&](const auto& h) { return h->name() == resName; });
  if (found == pool.end()) return nullptr;
  engine::GameObject* object = found->Get();
  pool.erase(found);
  return object;
}

void QVObjectPoolMgr::CheckReachMax() {
  for (auto& [type, pool] : m_ObjectPool) {
    Prune(pool);
    while (pool.size() > static_cast<size_t>(maxCount)) {
      engine::GameObject* last = pool.back().Get();
      // The entry leaves the list before its object is destroyed, since the destroy completes only
      // at the end of the frame and a lookup until then could hand the object out. With 25 parked,
      // the last five go.
      pool.pop_back();
      engine::Destroy(last);
    }
  }
}

void QVObjectPoolMgr::ClearPool(ObjectPoolType type) {
  auto it = m_ObjectPool.find(type);
  if (it == m_ObjectPool.end()) return;
  Pool pool = std::move(it->second);
  m_ObjectPool.erase(it);
  for (auto& object : pool)
    if (object) engine::Destroy(object.Get());
}

void QVObjectPoolMgr::ClearAllPool() {
  // The types are copied first because ClearPool erases map entries, which would invalidate the
  // iterator of a loop over the map itself.
  std::vector<ObjectPoolType> types;
  for (const auto& [type, pool] : m_ObjectPool) types.push_back(type);
  for (ObjectPoolType type : types) ClearPool(type);
}

std::vector<engine::GameObject*> QVObjectPoolMgr::Pooled(ObjectPoolType type) const {
  std::vector<engine::GameObject*> out;
  // Being const, this cannot prune, so it filters out dead handles instead.
  if (auto it = m_ObjectPool.find(type); it != m_ObjectPool.end())
    for (const auto& object : it->second)
      if (object) out.push_back(object.Get());
  return out;
}
