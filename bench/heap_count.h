#pragma once
// Heap accounting for a benchmark executable: heap_count.cpp replaces the
// global operator new and delete of the executable it is linked into and
// keeps counts of allocations, live blocks, live bytes and their peak. The
// counts are plain loads and stores (a locked add per allocation would cost
// a measurable share of what is measured): for benchmarks whose measured
// work runs on one thread.

#include <cstddef>
#include <cstdint>

namespace bench_heap {

std::int64_t Allocations();  // since start-up
std::int64_t LiveBlocks();
// Bytes are counted only in executables that define kCountBytes true (a
// size look-up per allocation and release costs more than the count).
extern const bool kCountBytes;
std::size_t LiveBytes();
std::size_t PeakBytes();
// The peak from here on starts at the bytes live now.
void ResetPeak();

}  // namespace bench_heap
