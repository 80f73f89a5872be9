#include "platform/wire/box.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace wire {
namespace {

// A record that holds another of its own kind, as nested records may.
struct Node {
  std::string name;
  Box<Node> next;
  bool operator==(const Node&) const = default;
};

enum class Side { kValue, kEmpty, kMovedFrom };

Box<Node> Make(Side side, const std::string& name) {
  Box<Node> box;
  if (side == Side::kEmpty) return box;
  box.emplace(Node{name, {}});
  box->next.emplace(Node{name + " tail", {}});
  if (side == Side::kMovedFrom) {
    Box<Node> taken(std::move(box));
  }
  return box;
}

TEST(Box, CopyAssignmentGivesAnEqualIndependentValue) {
  struct Case {
    Side to, from;
  };
  const Case cases[] = {
      {Side::kValue, Side::kValue},     {Side::kValue, Side::kEmpty},     {Side::kValue, Side::kMovedFrom},
      {Side::kEmpty, Side::kValue},     {Side::kEmpty, Side::kEmpty},     {Side::kMovedFrom, Side::kValue},
      {Side::kMovedFrom, Side::kEmpty}, {Side::kMovedFrom, Side::kMovedFrom},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "to " << static_cast<int>(c.to) << " from " << static_cast<int>(c.from));
    Box<Node> to = Make(c.to, "a long name that does not fit in place");
    const Box<Node> from = Make(c.from, "b");
    const Box<Node> kept = from;
    const Node* storage = to.get();

    to = from;
    EXPECT_TRUE(to == from);
    EXPECT_EQ(to.has_value(), from.has_value());
    if (!from) continue;
    EXPECT_NE(to.get(), from.get());
    // A held object takes the value where it is.
    if (storage) {
      EXPECT_EQ(to.get(), storage);
    }
    to->name = "changed";
    to->next->name = "changed";
    EXPECT_TRUE(from == kept);
  }
}

TEST(Box, CopyAssignmentFromItselfOrFromInsideItsValue) {
  Box<Node> self = Make(Side::kValue, "self");
  const Box<Node> before = self;
  Box<Node>& alias = self;
  self = alias;
  EXPECT_TRUE(self == before);

  // The source is owned by the value being replaced.
  Box<Node> chain = Make(Side::kValue, "head");
  chain->next->next.emplace(Node{"last", {}});
  chain = chain->next;
  ASSERT_TRUE(chain);
  EXPECT_EQ(chain->name, "head tail");
  ASSERT_TRUE(chain->next);
  EXPECT_EQ(chain->next->name, "last");
  EXPECT_FALSE(chain->next->next);

  // Its last link is empty: the value ends up empty-tailed, not freed under the copy.
  Box<Node> pair = Make(Side::kValue, "one");
  pair = pair->next;
  ASSERT_TRUE(pair);
  EXPECT_EQ(pair->name, "one tail");
  EXPECT_FALSE(pair->next);
}

}  // namespace
}  // namespace wire
