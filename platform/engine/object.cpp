/*
 * Takes the memory of objects and of their Life records from the block pool; each block must go
 * back with the size it was asked for with.
 */
#include "platform/engine/object.h"

#include <new>

#include "platform/engine/block_pool.h"

namespace engine {

void* Object::operator new(std::size_t bytes) { return detail::PoolAllocate(bytes); }

void Object::operator delete(void* block, std::size_t bytes) noexcept { detail::PoolFree(block, bytes); }

[[gnu::hot]] Object::Object() : life_(detail::LifePtr::Make()) {}

namespace detail {

Life* NewLife() { return new (PoolAllocate(sizeof(Life))) Life{}; }

[[gnu::hot]] void FreeLife(Life* life) noexcept {
  // Placement new made it, so its destructor is called by hand.
  life->~Life();
  PoolFree(life, sizeof(Life));
}

}  // namespace detail

}  // namespace engine
