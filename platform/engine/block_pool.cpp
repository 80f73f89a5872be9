#include "platform/engine/block_pool.h"

#include <new>

namespace engine::detail {

namespace {

constexpr std::size_t kGrain = 64;
constexpr std::size_t kClasses = 32;         // blocks up to 2 KiB are kept
constexpr std::size_t kKeptPerClass = 256;   // beyond, freed blocks go back to the heap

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

// Each kept block holds the link to the next one of its class. Plain data, so
// the per-thread lists need no construction or guard on each use; the blocks a
// thread keeps at its end stay with the process.
struct FreeBlock {
  FreeBlock* next;
};
struct FreeList {
  FreeBlock* head;
  std::size_t count;
};
thread_local FreeList t_lists[kClasses];

std::size_t ClassOf(std::size_t bytes) { return bytes == 0 ? 0 : (bytes - 1) / kGrain; }

}  // namespace

void* PoolAllocate(std::size_t bytes) {
  const std::size_t c = ClassOf(bytes);
  if (!kPooling || c >= kClasses) return ::operator new(bytes);
  FreeList& list = t_lists[c];
  FreeBlock* block = list.head;
  if (!block) return ::operator new((c + 1) * kGrain);
  list.head = block->next;
  --list.count;
  return block;
}

void PoolFree(void* block, std::size_t bytes) noexcept {
  if (!block) return;
  const std::size_t c = ClassOf(bytes);
  if (!kPooling || c >= kClasses) {
    ::operator delete(block, bytes);
    return;
  }
  FreeList& list = t_lists[c];
  if (list.count >= kKeptPerClass) {
    ::operator delete(block, (c + 1) * kGrain);
    return;
  }
  list.head = ::new (block) FreeBlock{list.head};
  ++list.count;
}

}  // namespace engine::detail
