#include "platform/engine/block_pool.h"

namespace engine::detail::pool {

void* AllocateFromHeap(std::size_t bytes) {
  const std::size_t c = ClassOf(bytes);
  // A whole class's size, so the block can serve any request of its class later.
  if (kPooling && c < kClasses) return ::operator new((c + 1) * kGrain);
  return ::operator new(bytes);
}

void ReturnToHeap(void* block, std::size_t bytes) noexcept {
  const std::size_t c = ClassOf(bytes);
  if (kPooling && c < kClasses) {
    ::operator delete(block, (c + 1) * kGrain);
    return;
  }
  ::operator delete(block, bytes);
}

}  // namespace engine::detail::pool
