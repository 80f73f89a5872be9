#include "platform/engine/block_pool.h"

#include <gtest/gtest.h>

#include <vector>

namespace engine::detail {
namespace {

// Blocks freed in a burst: each class keeps at most its share, by count and
// by bytes, and the rest goes back to the heap.
TEST(BlockPoolTest, AClassKeepsAtMostItsShareOfFreedBlocks) {
  if (!pool::kPooling) GTEST_SKIP() << "every block goes to the heap under the address sanitizer";
  struct Case {
    std::size_t bytes;
    std::size_t kept;
  };
  for (const Case c : {Case{40, 256}, Case{1000, 128}, Case{4384, 29}, Case{8192, 16}}) {
    SCOPED_TRACE(c.bytes);
    const std::size_t cls = pool::ClassOf(c.bytes);
    std::vector<void*> blocks;
    // The blocks the class keeps already, then as many again and more.
    const std::size_t n = pool::t_lists[cls].count + 300;
    for (std::size_t i = 0; i < n; ++i) blocks.push_back(PoolAllocate(c.bytes));
    for (void* b : blocks) PoolFree(b, c.bytes);
    EXPECT_EQ(pool::t_lists[cls].count, c.kept);
    // Served from the kept ones first.
    void* again = PoolAllocate(c.bytes);
    EXPECT_EQ(pool::t_lists[cls].count, c.kept - 1);
    PoolFree(again, c.bytes);
  }
}

}  // namespace
}  // namespace engine::detail
