#pragma once
// Reused memory blocks for short-lived records: a freed block waits in a
// per-thread list of its size class for the next request of that class
// instead of going back to the heap. The engine's own records (routine
// states and frames, objects, components and their lives, bound methods)
// use engine::detail; records of other areas made and let go by the dozen
// in every battle (the messenger's listeners, the battle's skill and wave
// records and status effects) use the public names at the end.

#include <cstddef>
#include <new>

namespace engine::detail {

namespace pool {

constexpr std::size_t kGrain = 64;
constexpr std::size_t kClasses = 128;       // blocks up to 8 KiB (a combatant's component) are kept
// Beyond this many blocks of a class, or this many bytes of it, freed blocks
// go back to the heap: the kept memory stays under a few MiB however the
// requests fall.
constexpr std::size_t kKeptPerClass = 256;
constexpr std::size_t kKeptBytesPerClass = std::size_t{128} << 10;
constexpr std::size_t KeptIn(std::size_t c) {
  const std::size_t bytes = (c + 1) * kGrain;
  return kKeptBytesPerClass / bytes < kKeptPerClass ? kKeptBytesPerClass / bytes : kKeptPerClass;
}
static_assert(KeptIn(0) == kKeptPerClass && KeptIn(kClasses - 1) == 16);

// Under the address sanitizer every block goes to the heap, so a use after
// its end is still caught.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooling = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kPooling = false;
#else
constexpr bool kPooling = true;
#endif
#else
constexpr bool kPooling = true;
#endif

// Each kept block holds the link to the next one of its class. Plain data
// with constant initialisation, so the per-thread lists need no construction
// or guard on each use; the blocks a thread keeps at its end stay with the
// process.
struct FreeBlock {
  FreeBlock* next;
};
struct FreeList {
  FreeBlock* head;
  std::size_t count;
};
inline thread_local constinit FreeList t_lists[kClasses] = {};

constexpr std::size_t ClassOf(std::size_t bytes) { return bytes == 0 ? 0 : (bytes - 1) / kGrain; }

// The heap side: a class with no kept block, a full class, or a size no class holds.
void* AllocateFromHeap(std::size_t bytes);
void ReturnToHeap(void* block, std::size_t bytes) noexcept;

}  // namespace pool

// Inline: a routine's start and end each take and give back two blocks.
inline void* PoolAllocate(std::size_t bytes) {
  const std::size_t c = pool::ClassOf(bytes);
  if (pool::kPooling && c < pool::kClasses) {
    pool::FreeList& list = pool::t_lists[c];
    if (pool::FreeBlock* block = list.head) {
      list.head = block->next;
      --list.count;
      return block;
    }
  }
  return pool::AllocateFromHeap(bytes);
}

// `bytes` as given to PoolAllocate.
inline void PoolFree(void* block, std::size_t bytes) noexcept {
  if (!block) return;
  const std::size_t c = pool::ClassOf(bytes);
  if (pool::kPooling && c < pool::kClasses) {
    pool::FreeList& list = pool::t_lists[c];
    if (list.count < pool::KeptIn(c)) {
      list.head = ::new (block) pool::FreeBlock{list.head};
      ++list.count;
      return;
    }
  }
  pool::ReturnToHeap(block, bytes);
}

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

namespace engine {

// The pool outside the engine: PoolAllocator<T> for containers and
// std::allocate_shared; PoolAllocate and PoolFree (given the same byte
// count) for a class's own operator new and delete. kPoolsBlocks is false
// where every block goes to the heap (under the address sanitizer), for
// records that keep memory of their own the same way.
using detail::PoolAllocate;
using detail::PoolFree;
template <class T>
using PoolAllocator = detail::PoolAllocator<T>;
inline constexpr bool kPoolsBlocks = detail::pool::kPooling;

}  // namespace engine
