/*
 * Builds layouts from literal JSON against a small registry of test components and checks both the
 * resulting tree and the logged errors. Caption shows which values were present at wake time, and
 * Marker makes leftover objects countable. The fixture resets the engine and the registry around
 * each test, so kinds registered within one test do not reach the next.
 */
#include "platform/engine/layout.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/component_registry.h"
#include "platform/engine/log.h"
#include "platform/engine/scheduler.h"

namespace engine {
namespace {

// Records the text it had when it woke.
class Caption : public Component {
 public:
  ENGINE_CLONEABLE(Caption)
  std::string text;
  int size = 0;
  // A marker text that no layout here uses, so a component that never woke differs from one that
  // woke with empty text.
  std::string textAtAwake = "<no awake>";

 protected:
  void Awake() override { textAtAwake = text; }
};

class Marker : public Component {
 public:
  ENGINE_CLONEABLE(Marker)
};

class LayoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::Reset();
    ComponentRegistry::Clear();
    ComponentRegistry::Register<Caption>("Caption", [](Caption& c, const nlohmann::json& p) {
      c.text = p.value("text", std::string());
      // The fallback 0 makes this an int read, so a size beyond the int range throws instead of
      // wrapping.
      c.size = ReadNumber(p, "size", 0);
    });
    ComponentRegistry::Register<Marker>("Marker");
  }
  void TearDown() override {
    Engine::Reset();
    ComponentRegistry::Clear();
  }
  // Counts Marker components rather than root objects, so a tree shows up here only if its layout
  // includes a Marker.
  size_t Roots() const { return FindObjectsOfType<Marker>(true).size(); }
};

// Covers nesting two levels deep, an inactive leaf with its own scale, and an active Title whose
// Awake can be observed.
constexpr const char* kWindow = R"({
  "name": "RetryPanel", "layer": 5, "position": [0, -20, 0],
  "components": [{"kind": "Marker"}],
  "children": [
    {"name": "Camera", "children": [
      {"name": "RetryButton", "active": false, "scale": [2, 2, 1],
       "components": [{"kind": "Caption", "text": "Retry", "size": 24}]}
    ]},
    {"name": "Title", "components": [{"kind": "Caption", "text": "Lost"}]}
  ]
})";

TEST_F(LayoutTest, BuildsTreeWithValuesBeforeAwake) {
  GameObject* root = Layout::Build(kWindow, "RetryPanel.json");
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->name(), "RetryPanel");
  EXPECT_EQ(root->layer(), 5);
  EXPECT_EQ(root->transform().localPosition, (Vector3{0, -20, 0}));
  EXPECT_TRUE(root->activeSelf());

  // The path starts below the object searched, so the root's own name is left out.
  GameObject* button = root->Find("Camera/RetryButton");
  ASSERT_NE(button, nullptr);
  EXPECT_FALSE(button->activeSelf());
  EXPECT_EQ(button->transform().localScale, (Vector3{2, 2, 1}));
  auto* caption = button->GetComponent<Caption>();
  ASSERT_NE(caption, nullptr);
  EXPECT_EQ(caption->text, "Retry");
  EXPECT_EQ(caption->size, 24);

  // The title woke with its text already set.
  auto* title = root->Find("Title")->GetComponent<Caption>();
  // Had the component woken before its factory callback ran, this would hold an empty string.
  EXPECT_EQ(title->textAtAwake, "Lost");

  // A copy keeps the tree and is found by the clone's name.
  GameObject* copy = Instantiate(root);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->name(), "RetryPanel(Clone)");
  EXPECT_NE(copy->Find("Camera/RetryButton"), nullptr);
}

TEST_F(LayoutTest, BuildsUnderParentKeepingLocalPlace) {
  GameObject* parent = GameObject::Create("Anchor");
  parent->transform().localPosition = {100, 0, 0};
  GameObject* root = Layout::Build(kWindow, "RetryPanel.json", parent);
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->parent(), parent);
  // The parent sits at x = 100. Keeping the world position instead would have given a local x of
  // -100.
  EXPECT_EQ(root->transform().localPosition, (Vector3{0, -20, 0}));
  EXPECT_EQ(parent->Find("RetryPanel/Camera/RetryButton"), root->Find("Camera/RetryButton"));
}

TEST_F(LayoutTest, InactiveRootStaysAsleep) {
  GameObject* root = Layout::Build(
      R"({"name": "Hidden", "active": false, "components": [{"kind": "Caption", "text": "x"}]})",
      "Hidden.json");
  ASSERT_NE(root, nullptr);
  EXPECT_FALSE(root->activeSelf());
  // The text was applied, yet Awake never ran, because BuildTree does not activate a root marked
  // inactive.
  EXPECT_EQ(root->GetComponent<Caption>()->textAtAwake, "<no awake>");
}

// Each bad layout logs one error naming the source and the node, and leaves
// no object behind.
TEST_F(LayoutTest, BadLayoutsFailCleanly) {
  // The kind is registered, so it passes CheckNode; at() then throws for the absent key while
  // Populate is running. The return is there only to complete the signature.
  ComponentRegistry::Register("Throws", [](GameObject&, const nlohmann::json& p) -> Component* {
    (void)p.at("missing").get<int>();
    return nullptr;
  });
  struct Case {
    const char* text;
    const char* node;   // expected in the error
    const char* cause;  // expected in the error
    // False for faults that only a factory can find: Check accepts those layouts and Build still
    // fails.
    bool shapeError = true;  // Check finds it without building
  };
  // The second case fails after A, B and B's Marker have been made, so it exercises the cleanup.
  // The size 3.6e64 is far beyond int, and 4294967296 is 2^32, above the int maximum of
  // 2147483647. As a position, 3.6e64 exceeds the float maximum of about 3.4e38, which CheckVector
  // already finds.
  const std::vector<Case> cases = {
      {R"({"name": "A", "components": [{"kind": "Marker"}], "children": [
            {"name": "B", "components": [{"kind": "NoSuchKind"}]}]})",
       "node 'A/B'", "unknown component kind 'NoSuchKind'"},
      {R"({"name": "A", "children": [{"name": "B", "components": [{"kind": "Marker"},
            {"kind": "Throws"}]}]})",
       "node 'A/B'", "component 1 'Throws'", false},
      {R"({"name": "A", "position": [1, 2]})", "node 'A'", "\"position\""},
      {R"({"name": "A", "position": [3.6e64, 0, 0]})", "node 'A'", "out of range"},
      {R"({"name": "A", "components": [{"kind": "Caption", "size": 3.6e64}]})", "node 'A'", "\"size\"", false},
      {R"({"name": "A", "components": [{"kind": "Caption", "size": 4294967296}]})", "node 'A'", "out of range",
       false},
      {R"({"name": "A", "children": {"name": "B"}})", "node 'A'", "\"children\""},
      {R"({"name": "A", "children": [{"name": "B", "layer": "ui"}]})", "node 'A/B'", "\"layer\""},
      {R"({"name": "A", "components": [{"text": "no kind"}]})", "node 'A'", "no \"kind\""},
      {R"({"name": "A", "children": [)", "Broken.json", "not valid JSON"},
      {R"([1, 2])", "(root)", "must be an object"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Created anew for each case, so that the count below covers one layout only.
    LogCapture log;
    EXPECT_EQ(Layout::Build(c.text, "Broken.json"), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 1u) << log.Dump();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Broken.json")) << log.Dump();
    // Malformed JSON has no node to name, so that case expects the source name here instead.
    EXPECT_TRUE(log.Contains(LogLevel::Error, c.node)) << log.Dump();
    EXPECT_TRUE(log.Contains(LogLevel::Error, c.cause)) << log.Dump();
    EXPECT_EQ(Roots(), 0u);
    // Check must return a message exactly for the cases marked as shape errors, and an empty
    // string for the rest.
    EXPECT_EQ(Layout::Check(c.text, "Broken.json").empty(), !c.shapeError);
  }
}

TEST_F(LayoutTest, MissingFileIsAnError) {
  LogCapture log;
  // Opening the file fails, so BuildFile logs the path and returns before anything is parsed.
  EXPECT_EQ(Layout::BuildFile("/nonexistent/dir/Window.json"), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "/nonexistent/dir/Window.json"));
}

}  // namespace
}  // namespace engine
