/*
 * Funnels the replaced operators new into Allocate or AllocateAligned and the operators delete
 * into Release, which keep four shared counters in step with the heap. Counted runs after an
 * allocation succeeds and Release subtracts before the block is freed, so a failed request leaves
 * the counts as they were. The bench_heap functions read the counters.
 */
#include "bench/heap_count.h"

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<std::int64_t> g_allocations{0};
std::atomic<std::int64_t> g_blocks{0};
std::atomic<std::size_t> g_bytes{0};
std::atomic<std::size_t> g_peak{0};

// The load and the store are separate: two threads that both read 5 both store 6, and one count is
// lost. The new value is returned so that Counted can compare it with the peak.
template <typename T>
T Bump(std::atomic<T>& counter, T by) {
  const T now = counter.load(std::memory_order_relaxed) + by;
  counter.store(now, std::memory_order_relaxed);
  return now;
}

void Counted(void* p) {
  Bump(g_allocations, std::int64_t{1});
  Bump(g_blocks, std::int64_t{1});
  if (!bench_heap::kCountBytes) return;
  const std::size_t live = Bump(g_bytes, malloc_usable_size(p));
  if (live > g_peak.load(std::memory_order_relaxed)) g_peak.store(live, std::memory_order_relaxed);
}

void* Allocate(std::size_t size) {
  // malloc(0) may return null, which would pass for a failure; one byte gives operator new a real
  // pointer.
  void* p = std::malloc(size == 0 ? 1 : size);
  if (!p) throw std::bad_alloc();
  Counted(p);
  return p;
}

void* AllocateAligned(std::size_t size, std::align_val_t align) {
  const auto a = static_cast<std::size_t>(align);
  // aligned_alloc wants a multiple of the alignment: 20 bytes at 16 become (20 + 15) / 16 * 16 =
  // 32.
  void* p = std::aligned_alloc(a, (size + a - 1) / a * a);
  if (!p) throw std::bad_alloc();
  Counted(p);
  return p;
}

void Release(void* p) noexcept {
  if (!p) return;
  Bump(g_blocks, std::int64_t{-1});
  // The usable size must be read before free, and matches what Counted added.
  if (bench_heap::kCountBytes) g_bytes.store(g_bytes.load(std::memory_order_relaxed) - malloc_usable_size(p), std::memory_order_relaxed);
  std::free(p);
}

}  // namespace

namespace bench_heap {
std::int64_t Allocations() { return g_allocations.load(); }
std::int64_t LiveBlocks() { return g_blocks.load(); }
std::size_t LiveBytes() { return g_bytes.load(); }
std::size_t PeakBytes() { return g_peak.load(); }
void ResetPeak() { g_peak.store(g_bytes.load()); }
}  // namespace bench_heap

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return Allocate(size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void* operator new(std::size_t size, std::align_val_t align) { return AllocateAligned(size, align); }
void* operator new[](std::size_t size, std::align_val_t align) { return AllocateAligned(size, align); }
void operator delete(void* p) noexcept { Release(p); }
void operator delete[](void* p) noexcept { Release(p); }
void operator delete(void* p, std::size_t) noexcept { Release(p); }
void operator delete[](void* p, std::size_t) noexcept { Release(p); }
void operator delete(void* p, std::align_val_t) noexcept { Release(p); }
void operator delete[](void* p, std::align_val_t) noexcept { Release(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { Release(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { Release(p); }
