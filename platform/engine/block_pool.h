#pragma once
// Reused memory blocks for the engine's short-lived records (routine
// states and frames): a freed block waits in a per-thread list of its size class
// for the next request of that class instead of going back to the heap.
// Not for use outside platform/engine.

#include <cstddef>

namespace engine::detail {

void* PoolAllocate(std::size_t bytes);
// `bytes` as given to PoolAllocate.
void PoolFree(void* block, std::size_t bytes) noexcept;

// For std::allocate_shared.
template <class T>
struct PoolAllocator {
  using value_type = T;
  PoolAllocator() = default;
  template <class U>
  PoolAllocator(const PoolAllocator<U>&) noexcept {}  // NOLINT
  T* allocate(std::size_t n) { return static_cast<T*>(PoolAllocate(n * sizeof(T))); }
  void deallocate(T* p, std::size_t n) noexcept { PoolFree(p, n * sizeof(T)); }
  friend bool operator==(const PoolAllocator&, const PoolAllocator&) { return true; }
};

}  // namespace engine::detail
