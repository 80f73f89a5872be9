/*
 * Runs the touch driver against a small window built from a layout, with each test starting from a
 * fresh engine and driver state. The fixture puts a listener on the retry button that records
 * clicks, and the tests then change depths, cameras, clips or active flags and check which object
 * takes a touch and which events follow. The helpers that list tappable objects, visible texts and
 * the tree are checked on the same window.
 */
#include "platform/uikit/touch.h"

#include <gtest/gtest.h>

#include "platform/engine/application.h"
#include "platform/engine/camera.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/engine.h"
#include "platform/engine/layout.h"
#include "platform/uikit/component_kinds.h"
#include "platform/uikit/inspect.h"
#include "platform/uikit/ui_controls.h"

namespace uikit {
namespace {

// A window as layouts describe it: a camera, a panel, a retry button with a
// label, and a full-screen blocker (inactive) above it.
constexpr const char* kWindow = R"({
  "name": "ResultWindow_UI Root",
  "children": [{
    "name": "Camera",
    "components": [{"kind": "Camera"}],
    "children": [
      {"name": "Panel", "components": [{"kind": "UIPanel", "depth": 1}], "children": [
        {"name": "RetryButton", "position": [100, -50, 0], "components": [
            {"kind": "UISprite", "width": 120, "height": 40, "depth": 3},
            {"kind": "BoxCollider"},
            {"kind": "UIButton"}],
          "children": [{"name": "Label", "components": [
            {"kind": "UILabel", "text": "[00ff00]Retry[-]", "depth": 4}]}]},
        {"name": "Title", "position": [0, 200, 0], "components": [
            {"kind": "UILabel", "text": "Defeat"}]}
      ]},
      {"name": "Blocker", "active": false, "components": [{"kind": "UIPanel", "depth": 10}], "children": [
        {"name": "Mask", "components": [
            {"kind": "UIWidget", "width": 1280, "height": 720},
            {"kind": "BoxCollider"}]}]}
    ]
  }]
})";

// Holds the window and its button for one test. The tests rely on the layout's numbers: the button
// is 120 by 40 at (100, -50) in a panel of depth 1, and the title is at (0, 200).
class TouchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Reset();
    TouchDriver::Reset();
    // The kinds must be known before the layout is built, since it names its components by kind.
    RegisterComponentKinds();
    // Registered only when absent, and remembered, so that TearDown removes just what this fixture
    // added and leaves an earlier registration alone.
    if (!engine::ComponentRegistry::IsRegistered("Camera")) {
      engine::ComponentRegistry::Register<engine::Camera>("Camera");
      ownsCamera_ = true;
    }
    root_ = engine::Layout::Build(kWindow, "ResultWindow.json");
    ASSERT_NE(root_, nullptr);
    button_ = root_->Find("Camera/Panel/RetryButton");
    ASSERT_NE(button_, nullptr) << DumpTree(root_);
    // Get adds the listener here, as the layout gives the button none. Tests that replace onClick
    // on this button no longer fill clicks_.
    UIEventListener::Get(button_)->onClick = [this](engine::GameObject* go) {
      clicks_.push_back(go->name());
    };
  }
  void TearDown() override {
    if (ownsCamera_) engine::ComponentRegistry::Unregister("Camera");
  }

  engine::GameObject* root_ = nullptr;
  engine::GameObject* button_ = nullptr;
  // Names of the clicked objects, in the order of their clicks.
  std::vector<std::string> clicks_;
  bool ownsCamera_ = false;
};

TEST_F(TouchTest, PressingTheButtonRunsItsHandlers) {
  int buttonClicks = 0;
  button_->GetComponent<UIButton>()->onClick.Add([&] {
    // `current` names the button whose handlers are running, so it is checked inside the handler.
    EXPECT_EQ(UIButton::current, button_->GetComponent<UIButton>());
    ++buttonClicks;
  });
  EXPECT_EQ(Press(button_), button_);
  EXPECT_EQ(clicks_, std::vector<std::string>{"RetryButton"});
  EXPECT_EQ(buttonClicks, 1);
  // Its collider takes the widget's size: an edge hits, just outside misses.
  EXPECT_EQ(TouchDriver::Tap({159, -31}), button_);
  // The button covers x from 40 to 160 and y from -70 to -30, so (159, -31) is just inside and x =
  // 161 just outside.
  EXPECT_EQ(TouchDriver::Tap({161, -50}), nullptr);
  // The colour tags of the label are left out of the visible text.
  EXPECT_EQ(VisibleTexts(root_), (std::vector<std::string>{"Retry", "Defeat"}));
}

TEST_F(TouchTest, AFullScreenBlockerAboveTakesThePress) {
  engine::GameObject* blocker = root_->Find("Camera/Blocker");
  blocker->SetActive(true);
  // The mask and the button share a camera, so panel depth decides, 10 against 1, before widget
  // depths are compared. The mask's collider has no size of its own and takes the widget's 1280 by
  // 720, which covers the button.
  EXPECT_EQ(Press(button_), root_->Find("Camera/Blocker/Mask"));
  EXPECT_TRUE(clicks_.empty());
  blocker->SetActive(false);
  EXPECT_EQ(Press(button_), button_);
  EXPECT_EQ(clicks_.size(), 1u);
}

// What a player can reach and read: a blocker above covers the button, a
// clip moved off it hides it and its label alike.
TEST_F(TouchTest, TappablesAndTextsFollowWhatATapReaches) {
  // One state of the window with the tappable names and the texts expected in it.
  struct Case {
    const char* what;
    bool blocker;
    ClipRegion clip;  // a panel clip; zero size for none
    std::vector<std::string> tappables;
    std::vector<std::string> texts;
  };
  // A clip is given by its centre and size. {0, 150, 300, 200} covers y from 50 to 250, which
  // holds the title at 200 but not the button at -50; {0, 0, 400, 500} covers y from -250 to 250
  // and holds both. The blocker takes the taps but leaves the texts readable.
  const Case cases[] = {
      {"open window", false, {}, {"RetryButton"}, {"Retry", "Defeat"}},
      {"blocker above", true, {}, {}, {"Retry", "Defeat"}},
      {"clip over the title only", false, {0, 150, 300, 200}, {}, {"Defeat"}},
      {"clip over both", false, {0, 0, 400, 500}, {"RetryButton"}, {"Retry", "Defeat"}},
  };
  auto* panel = root_->Find("Camera/Panel")->GetComponent<UIPanel>();
  for (const Case& c : cases) {
    root_->Find("Camera/Blocker")->SetActive(c.blocker);
    // Set in both directions for each case, so that no clip carries over from the case before.
    panel->clipping = c.clip.width > 0 ? Clipping::SoftClip : Clipping::None;
    panel->baseClipRegion = c.clip;
    std::vector<std::string> names;
    for (engine::GameObject* go : Tappables({root_})) names.push_back(go->name());
    EXPECT_EQ(names, c.tappables) << c.what;
    // The button is the only tappable object any case expects, so it is reachable exactly when the
    // list is not empty.
    EXPECT_EQ(IsReachable(button_), !c.tappables.empty()) << c.what;
    EXPECT_EQ(VisibleTexts(root_), c.texts) << c.what;
  }
  // A label has no collider of its own: the tap at its centre reaches the button.
  EXPECT_FALSE(IsReachable(button_->Find("Label")));
  EXPECT_FALSE(IsReachable(nullptr));
}

TEST_F(TouchTest, NamedMessagesReachTheTargetsThatAnswer) {
  std::vector<bool> presses;
  UIEventListener::Get(button_)->onPress = [&](engine::GameObject*, bool down) { presses.push_back(down); };
  // Sent past the blocker: a message is not a touch.
  root_->Find("Camera/Blocker")->SetActive(true);
  // Goes straight to the button's components without a raycast, which is why the active blocker
  // does not matter.
  EXPECT_TRUE(SendTouchMessage(button_, "OnClick"));
  EXPECT_TRUE(SendTouchMessage(button_, "OnPress", true));
  EXPECT_TRUE(SendTouchMessage(button_, "OnPress", false));
  EXPECT_EQ(clicks_, std::vector<std::string>{"RetryButton"});
  EXPECT_EQ(presses, (std::vector<bool>{true, false}));
  // No answering component, an unknown name, no object: nothing, no error.
  engine::GameObject* label = button_->Find("Label");
  // The label has no touch target, and a message does not climb to the parent button.
  EXPECT_FALSE(SendTouchMessage(label, "OnClick"));
  // The button has targets, but an unknown name is sent to none of them, so the result is false.
  EXPECT_FALSE(SendTouchMessage(button_, "OnHover"));
  EXPECT_FALSE(SendTouchMessage(nullptr, "OnClick"));
  EXPECT_EQ(clicks_.size(), 1u);
}

// Each part switches one thing off, expects the press to reach nothing, and switches it on again
// so that the next part tests its own cause alone.
TEST_F(TouchTest, InactiveObjectsAndDisabledCollidersGetNothing) {
  auto* collider = button_->GetComponent<BoxCollider>();
  collider->set_enabled(false);
  EXPECT_EQ(Press(button_), nullptr);
  collider->set_enabled(true);

  root_->Find("Camera/Panel")->SetActive(false);
  EXPECT_EQ(Press(button_), nullptr);
  root_->Find("Camera/Panel")->SetActive(true);

  // A button made unusable ignores touches until made usable again.
  UIButton::SetUIButtonUsable(button_, false);
  EXPECT_EQ(Press(button_), nullptr);
  UIButton::SetUIButtonUsable(button_, true);
  EXPECT_EQ(Press(button_), button_);

  // A disabled camera delivers nothing to its objects.
  root_->Find("Camera")->GetComponent<engine::Camera>()->set_enabled(false);
  EXPECT_EQ(Press(button_), nullptr);
  // Only the press made after the button became usable again got through.
  EXPECT_EQ(clicks_.size(), 1u);
}

TEST_F(TouchTest, OrderIsCameraDepthThenPanelThenWidgetDepth) {
  // Makes an object whose collider has no size and so takes the widget's; only the widget depth
  // differs between callers.
  auto make = [](const char* name, engine::GameObject* parent, int depth) {
    auto* go = engine::GameObject::Create(name, parent);
    auto* w = go->AddComponent<UIWidget>();
    w->depth = depth;
    go->AddComponent<BoxCollider>();
    return go;
  };
  engine::GameObject* panel = root_->Find("Camera/Panel");
  engine::GameObject* low = make("Low", panel, 1);
  engine::GameObject* high = make("High", panel, 9);
  low->transform().localPosition = high->transform().localPosition = {100, -50, 0};
  EXPECT_EQ(TouchDriver::Tap({100, -50}), high);
  // One camera and one panel, so widget depths 9, 3 and 1 give the order. The button counts with
  // its own 3, not with its label's 4.
  EXPECT_EQ(TouchDriver::RaycastAll({100, -50}), (std::vector<engine::GameObject*>{high, button_, low}));

  // Another UI root under a deeper camera is above everything of this one.
  auto* otherRoot = engine::GameObject::Create("Popup_UI Root");
  auto* cam = engine::GameObject::Create("Camera", otherRoot);
  cam->AddComponent<engine::Camera>()->depth = 5;
  // The popup ends up at world x 5100, yet its camera's origin is subtracted and it appears at
  // screen (100, -50), over the button. Its widget depth of 0 does not hold it back, because
  // camera depth is compared first.
  cam->transform().localPosition = {5000, 0, 0};
  engine::GameObject* popup = make("Popup", cam, 0);
  popup->transform().localPosition = {100, -50, 0};
  EXPECT_EQ(TouchDriver::Tap({100, -50}), popup);
  // Fully transparent widgets are passed over.
  popup->GetComponent<UIWidget>()->set_alpha(0);
  EXPECT_EQ(TouchDriver::Tap({100, -50}), high);
}

// A touch comes down on the screen only: a UI root moved off it with no
// camera of its own is out of reach, and its own camera brings it back.
TEST_F(TouchTest, OnlyWhatLiesOnTheScreenTakesATouch) {
  auto* far = engine::GameObject::Create("FarWindow_UI Root");
  far->transform().localPosition = {0, 5000, 0};
  auto* button = engine::GameObject::Create("Button", far);
  button->AddComponent<UIWidget>();
  button->AddComponent<BoxCollider>();
  UIEventListener::Get(button)->onClick = [this](engine::GameObject* go) { clicks_.push_back(go->name()); };
  // Without a camera the button's screen point is its world point (0, 5000), far past the top
  // edge.
  EXPECT_EQ(Press(button), nullptr);
  EXPECT_FALSE(IsReachable(button));
  EXPECT_TRUE(Tappables({far}).empty());
  // The camera sits on the moved root itself, so the button now appears at screen (0, 0).
  far->AddComponent<engine::Camera>()->depth = 8;
  EXPECT_EQ(Press(button), button);
  EXPECT_EQ(clicks_, std::vector<std::string>{"Button"});
  // The screen's edge bounds the window's own button as well.
  EXPECT_EQ(TouchDriver::Tap({0, engine::Screen::height() / 2.0f + 1}), nullptr);
}

TEST_F(TouchTest, ClippedPanelsHideTheirItemsOutsideTheClip) {
  engine::GameObject* panel = root_->Find("Camera/Panel");
  auto* p = panel->GetComponent<UIPanel>();
  p->clipping = Clipping::SoftClip;
  // Covers -50 to 50 both ways around the panel's origin.
  p->baseClipRegion = {0, 0, 100, 100};
  EXPECT_EQ(Press(button_), nullptr);  // its centre (100, -50) is outside
  // The offset moves the clip's centre onto the button: x from 50 to 150 and y from -100 to 0.
  p->clipOffset = {100, -50};
  EXPECT_EQ(Press(button_), button_);
}

TEST_F(TouchTest, PressDoubleClickDragAndDrop) {
  std::vector<std::string> events;
  auto* l = UIEventListener::Get(button_);
  l->onPress = [&](engine::GameObject*, bool down) { events.push_back(down ? "down" : "up"); };
  l->onClick = [&](engine::GameObject*) { events.push_back("click"); };
  l->onDoubleClick = [&](engine::GameObject*) { events.push_back("double"); };
  l->onDragStart = [&](engine::GameObject*) { events.push_back("dragstart"); };
  l->onDrag = [&](engine::GameObject*, Vector2 d) { events.push_back("drag " + std::to_string(int(d.x))); };
  l->onDragEnd = [&](engine::GameObject*) { events.push_back("dragend"); };
  engine::GameObject* title = root_->Find("Camera/Panel/Title");
  // The title's label alone cannot be hit, so it gets a collider, with a size of its own, to
  // receive the drop.
  title->AddComponent<BoxCollider>()->size = {100, 30, 0};
  UIEventListener::Get(title)->onDrop = [&](engine::GameObject* self, engine::GameObject* dragged) {
    events.push_back(self->name() + " got " + dragged->name());
  };

  Press(button_);
  Press(button_);
  // Both clicks are reported as clicks, and the double click comes after the second one, not in
  // its place.
  EXPECT_EQ(events, (std::vector<std::string>{"down", "up", "click", "down", "up", "click", "double"}));
  events.clear();
  engine::Engine::RunFor(1.0);  // too late for a double click
  Press(button_);
  EXPECT_EQ(events, (std::vector<std::string>{"down", "up", "click"}));
  events.clear();

  // Two steps from (100, -50) to (0, 200) pass through (50, 75), so each moves x by -50. The first
  // is already past the threshold and brings the drag start with it. The drop comes before the
  // drag end and the release, and no click follows a drag.
  TouchDriver::Drag(TouchDriver::ScreenPointOf(button_), {0, 200}, 2);
  EXPECT_EQ(events, (std::vector<std::string>{"down", "dragstart", "drag -50", "drag -50", "Title got RetryButton",
                                              "dragend", "up"}));
}

TEST_F(TouchTest, AHandlerMayDestroyTheObjectItWasCalledFor) {
  UIEventListener::Get(button_)->onPress = [](engine::GameObject* go, bool down) {
    // Destroyed at once, while the press is still being delivered, so the release finds no pressed
    // object and sends neither an up event nor a click.
    if (down) engine::DestroyImmediate(go);
  };
  EXPECT_EQ(Press(button_), nullptr);  // gone by the time the press ended
  EXPECT_EQ(root_->Find("Camera/Panel/RetryButton"), nullptr);
  EXPECT_TRUE(clicks_.empty());
}

TEST_F(TouchTest, DumpShowsTheTree) {
  // Components appear in the order they were added, so the listener from the fixture comes last.
  // Unlike the visible texts, the dump keeps the markup tags.
  EXPECT_EQ(DumpTree(root_->Find("Camera/Panel")),
            "Panel [UIPanel]\n"
            "  RetryButton [UISprite, BoxCollider, UIButton, UIEventListener]\n"
            "    Label [UILabel \"[00ff00]Retry[-]\"]\n"
            "  Title [UILabel \"Defeat\"]\n");
  root_->Find("Camera/Panel/Title")->SetActive(false);
  button_->GetComponent<BoxCollider>()->set_enabled(false);
  EXPECT_NE(DumpTree(root_).find("Title (inactive)"), std::string::npos);
  // A minus sign marks a disabled component.
  EXPECT_NE(DumpTree(root_).find("-BoxCollider"), std::string::npos);
  // The inactive title is gone from the texts, while the button's label stays: a disabled collider
  // stops touches, not the display.
  EXPECT_EQ(VisibleTexts(root_), std::vector<std::string>{"Retry"});
}

}  // namespace
}  // namespace uikit
