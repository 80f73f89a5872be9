#include "platform/engine/block_pool.h"

#include <array>
#include <new>
#include <vector>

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

struct FreeLists {
  std::array<std::vector<void*>, kClasses> lists;
  ~FreeLists() {
    for (std::size_t c = 0; c < kClasses; ++c)
      for (void* block : lists[c]) ::operator delete(block, (c + 1) * kGrain);
  }
};

FreeLists& Lists() {
  thread_local FreeLists lists;
  return lists;
}

std::size_t ClassOf(std::size_t bytes) { return bytes == 0 ? 0 : (bytes - 1) / kGrain; }

}  // namespace

void* PoolAllocate(std::size_t bytes) {
  const std::size_t c = ClassOf(bytes);
  if (!kPooling || c >= kClasses) return ::operator new(bytes);
  auto& list = Lists().lists[c];
  if (list.empty()) return ::operator new((c + 1) * kGrain);
  void* block = list.back();
  list.pop_back();
  return block;
}

void PoolFree(void* block, std::size_t bytes) noexcept {
  if (!block) return;
  const std::size_t c = ClassOf(bytes);
  if (!kPooling || c >= kClasses) {
    ::operator delete(block, bytes);
    return;
  }
  auto& list = Lists().lists[c];
  if (list.size() >= kKeptPerClass) {
    ::operator delete(block, (c + 1) * kGrain);
    return;
  }
  try {
    list.push_back(block);
  } catch (...) {
    ::operator delete(block, (c + 1) * kGrain);
  }
}

}  // namespace engine::detail
