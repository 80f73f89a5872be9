/*
 * Checks the UI kit's layouts, toggles, inputs, sliders, sprites, buttons and scroll views
 * headless, by building small object trees and comparing positions, values and callback records.
 * Trees come from AddComponent calls or from JSON layouts; the latter need RegisterComponentKinds
 * first, so that the builder knows the kit's kinds. Calls such as Reposition, set_value and
 * SetDragAmount are checked right after they return, while work left to Start or to a flag needs a
 * RunFrame. Touches go through TouchDriver, whose state is shared between tests like the engine's.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/layout.h"
#include "platform/uikit/inspect.h"
#include "platform/uikit/uikit.h"

namespace uikit {
namespace {

using engine::GameObject;

class WidgetsTest : public ::testing::Test {
 protected:
  // Engine, touch driver and atlas source are process-wide, so what one test leaves would
  // otherwise reach the next. Localization is not reset here: the test that uses it clears it
  // itself at both ends.
  void SetUp() override {
    engine::Engine::Reset();
    TouchDriver::Reset();
    SpriteAtlasSource::Install(nullptr);
  }
  static engine::Vector3 Pos(GameObject* go) { return go->transform().localPosition; }
};

// Hidden children take no cell: with b inactive, c is the second laid out and d the third, which
// at two per line starts the next row at y = -50.
TEST_F(WidgetsTest, GridRepositionsAtOnceAndSkipsHiddenChildren) {
  RegisterComponentKinds();
  GameObject* grid = engine::Layout::Build(R"({"name": "Grid",
      "components": [{"kind": "UIGrid", "cellWidth": 100, "cellHeight": 50, "maxPerLine": 2}],
      "children": [{"name": "a"}, {"name": "b", "active": false}, {"name": "c"}, {"name": "d"}]})",
                                           "grid.json");
  ASSERT_NE(grid, nullptr);
  engine::Engine::RunFrame();  // Start lays out
  auto* g = grid->GetComponent<UIGrid>();
  EXPECT_EQ(Pos(grid->Find("a")), (engine::Vector3{0, 0, 0}));
  EXPECT_EQ(Pos(grid->Find("c")), (engine::Vector3{100, 0, 0}));
  EXPECT_EQ(Pos(grid->Find("d")), (engine::Vector3{0, -50, 0}));

  // Swapping the roles of a and b leaves the number of visible children before c and d unchanged,
  // so their cells stay the same and b takes the first one.
  grid->Find("b")->SetActive(true);
  grid->Find("a")->SetActive(false);
  g->Reposition();
  EXPECT_EQ(Pos(grid->Find("b")), (engine::Vector3{0, 0, 0}));
  EXPECT_EQ(Pos(grid->Find("c")), (engine::Vector3{100, 0, 0}));
  EXPECT_EQ(Pos(grid->Find("d")), (engine::Vector3{0, -50, 0}));

  // Vertical arrangement fills downwards first, two cells to a column: b at the origin, c at y =
  // -50, then d at the top of the next column, x = 100.
  g->arrangement = UIGrid::Arrangement::Vertical;
  g->sorting = Sorting::Alphabetic;
  // d becomes the first sibling, so the result can hold only if the names, not the child order,
  // decide.
  grid->Find("d")->SetSiblingIndex(0);
  // The flag asks for a layout in the next frame, which clears it again.
  g->repositionNow = true;
  engine::Engine::RunFrame();
  EXPECT_FALSE(g->repositionNow);
  EXPECT_EQ(Pos(grid->Find("c")), (engine::Vector3{0, -50, 0}));
  EXPECT_EQ(Pos(grid->Find("d")), (engine::Vector3{100, 0, 0}));
}

// The pivot places the laid-out cells' centres about the origin: five
// children three to a row span two columns and one row.
TEST_F(WidgetsTest, GridPivotPlacesTheCellsAboutItsOrigin) {
  RegisterComponentKinds();
  // Before the pivot shift a is at (0, 0) and e, the fifth, at (100, -50). The cell centres span 2
  // x 100 across and 1 x 50 down, so Center shifts by (-100, 25), giving (-100, 25) and (0, -25),
  // and BottomRight by (-200, 50).
  const struct {
    const char* pivot;
    engine::Vector3 first, last;
  } cases[] = {
      {"TopLeft", {0, 0, 0}, {100, -50, 0}},
      {"Top", {-100, 0, 0}, {0, -50, 0}},
      {"Center", {-100, 25, 0}, {0, -25, 0}},
      {"BottomRight", {-200, 50, 0}, {-100, 0, 0}},
  };
  for (const auto& c : cases) {
    GameObject* grid = engine::Layout::Build(
        std::string(R"({"name": "Grid", "components": [{"kind": "UIGrid", "cellWidth": 100, "cellHeight": 50,
            "maxPerLine": 3, "pivot": ")") + c.pivot + R"("}],
            "children": [{"name": "a"}, {"name": "b"}, {"name": "c"}, {"name": "d"}, {"name": "e"}]})",
        "grid.json");
    ASSERT_NE(grid, nullptr) << c.pivot;
    grid->GetComponent<UIGrid>()->Reposition();
    EXPECT_EQ(Pos(grid->Find("a")), c.first) << c.pivot;
    EXPECT_EQ(Pos(grid->Find("e")), c.last) << c.pivot;
    engine::DestroyImmediate(grid);
  }
}

// A widget's pivot sits at its object's position: a tap there and across
// the rectangle from it reaches the widget, a tap on the other side misses.
TEST_F(WidgetsTest, TheWidgetsPivotSitsAtItsPosition) {
  // Bounds are left, bottom, right, top. A 100 x 40 sprite with its TopLeft at the origin extends
  // right to x = 100 and down to y = -40; with Right it extends left to -100 and keeps 20 above
  // and below.
  const struct {
    Pivot pivot;
    Bounds bounds;
  } cases[] = {
      {Pivot::Center, {-50, -20, 50, 20}},
      {Pivot::TopLeft, {0, -40, 100, 0}},
      {Pivot::Right, {-100, -20, 0, 20}},
      {Pivot::Bottom, {-50, 0, 50, 40}},
  };
  for (const auto& c : cases) {
    GameObject* go = GameObject::Create("Sprite");
    auto* sprite = go->AddComponent<UISprite>();
    sprite->width = 100;
    sprite->height = 40;
    sprite->pivot = c.pivot;
    EXPECT_EQ(sprite->worldBounds(), c.bounds) << static_cast<int>(c.pivot);
    engine::DestroyImmediate(go);
  }
}

TEST_F(WidgetsTest, TableLaysOutByWidgetSizes) {
  GameObject* table = GameObject::Create("Table");
  auto* t = table->AddComponent<UITable>();
  t->columns = 2;
  // Only the first entry names std::tuple: the element type is deduced from it and the braced ones
  // convert to it.
  for (auto [name, w, h] : {std::tuple{"a", 100, 40}, {"b", 60, 80}, {"c", 50, 20}}) {
    auto* widget = GameObject::Create(name, table)->AddComponent<UIWidget>();
    widget->width = w;
    widget->height = h;
  }
  t->Reposition();
  // Widgets are centred: a column's left edge at x0 puts the centre at x0 + w/2.
  EXPECT_EQ(Pos(table->Find("a")), (engine::Vector3{50, -20, 0}));
  // Column one is 100 wide (a), so b's centre is at 100 + 30. Row one is 80 high (b), so c's
  // centre is at -(80 + 10), while a keeps to the top of the row, at half its own 40.
  EXPECT_EQ(Pos(table->Find("b")), (engine::Vector3{130, -40, 0}));
  EXPECT_EQ(Pos(table->Find("c")), (engine::Vector3{25, -90, 0}));
}

TEST_F(WidgetsTest, ToggleGroupReportsEachChangeInOrder) {
  GameObject* tabs = GameObject::Create("Tabs");
  std::vector<std::string> changes;
  std::vector<UIToggle*> toggles;
  for (const char* name : {"Tab1", "Tab2", "Tab3"}) {
    GameObject* go = GameObject::Create(name, tabs);
    go->AddComponent<UIWidget>();
    go->AddComponent<BoxCollider>();
    GameObject* mark = GameObject::Create("Checkmark", go);
    auto* toggle = go->AddComponent<UIToggle>();
    toggle->group = 4;
    toggle->activeSprite = mark->AddComponent<UISprite>();
    // The callback takes no argument and learns which toggle changed from UIToggle::current, which
    // must therefore be set, with the value already changed, before the callbacks run.
    toggle->onChange.Add([&changes] {
      changes.push_back(UIToggle::current->name() + (UIToggle::current->value() ? " on" : " off"));
    });
    // The size before push_back is this toggle's index, so the tabs stand at 0, 200 and 400. A
    // default widget is 100 wide, so they do not overlap.
    go->transform().localPosition = {static_cast<float>(toggles.size()) * 200, 0, 0};
    toggles.push_back(toggle);
  }
  toggles[0]->set_value(true);
  Press(toggles[2]->gameObject());
  // Turning an option on also turns off the one that was on, and both report: a listener hears the
  // old tab go off before the new one comes on.
  EXPECT_EQ(changes, (std::vector<std::string>{"Tab1 on", "Tab1 off", "Tab3 on"}));
  EXPECT_EQ(UIToggle::GetActiveToggle(4), toggles[2]);
  EXPECT_EQ(toggles[0]->activeSprite->alpha(), 0.0f);
  EXPECT_EQ(toggles[2]->activeSprite->alpha(), 1.0f);

  changes.clear();
  Press(toggles[2]->gameObject());  // the group keeps one option on
  // Switching the chosen option off in code is refused just like pressing it, and nothing is
  // reported, until optionCanBeNone allows the group to be empty.
  toggles[2]->set_value(false);
  EXPECT_TRUE(changes.empty());
  toggles[2]->optionCanBeNone = true;
  toggles[2]->set_value(false);
  EXPECT_EQ(changes, std::vector<std::string>{"Tab3 off"});
  EXPECT_EQ(UIToggle::GetActiveToggle(4), nullptr);

  // A lone toggle just flips.
  auto* single = GameObject::Create("Check")->AddComponent<UIToggle>();
  single->set_value(true);
  single->set_value(false);
  EXPECT_FALSE(single->value());
}

TEST_F(WidgetsTest, TabTogglesShowTheirPagesFoundFromAnyAncestor) {
  RegisterComponentKinds();
  // The pages are not below the tabs: "Pages/A" is found from W, two levels above TabA. The path
  // "Nowhere" matches nothing, and the layout is still built.
  GameObject* root = engine::Layout::Build(R"({"name": "W", "children": [
      {"name": "Pages", "children": [{"name": "A"}, {"name": "B"}]},
      {"name": "Tabs", "children": [
        {"name": "TabA", "components": [{"kind": "UIToggle", "group": 6, "startsActive": true,
                                         "activate": ["Pages/A"]}]},
        {"name": "TabB", "components": [{"kind": "UIToggle", "group": 6, "activate": ["Pages/B", "Nowhere"]}]}]}
    ]})",
                                           "tabs.json");
  ASSERT_NE(root, nullptr);
  auto shown = [&] { return std::vector<bool>{root->Find("Pages/A")->activeSelf(), root->Find("Pages/B")->activeSelf()}; };
  // No frame has run yet: building alone applies startsActive, and page B is hidden because TabB
  // starts off.
  EXPECT_EQ(shown(), (std::vector<bool>{true, false}));
  // Turning TabB on also switches TabA off through group 6, which is what hides page A.
  root->Find("Tabs/TabB")->GetComponent<UIToggle>()->set_value(true);
  EXPECT_EQ(shown(), (std::vector<bool>{false, true}));
  // With false as the second argument the pages must still follow the toggle.
  root->Find("Tabs/TabA")->GetComponent<UIToggle>()->Set(true, false);
  EXPECT_EQ(shown(), (std::vector<bool>{true, false}));
}

TEST_F(WidgetsTest, InputKeepsTheLimitEscapesAndReports) {
  GameObject* go = GameObject::Create("NameInput");
  GameObject::Create("Label", go)->AddComponent<UILabel>();
  auto* input = go->AddComponent<UIInput>();
  input->characterLimit = 4;
  input->defaultText = "Enter a name";
  int changes = 0, submits = 0;
  input->onChange.Add([&] { ++changes; });
  input->onSubmit.Add([&] {
    EXPECT_EQ(UIInput::current, input);
    ++submits;
  });
  UILabel* label = go->Find("Label")->GetComponent<UILabel>();
  // The value is empty already, so this adds nothing to the count checked below, yet it brings the
  // default text into the label.
  input->set_value("");
  EXPECT_EQ(label->text(), "Enter a name");
  input->Insert("小火");
  // Two characters are in and the limit is four, so two of these three are taken. In UTF-8 the
  // four make twelve bytes; a limit of four bytes would have cut inside the second character.
  input->Insert("龙龙龙");
  EXPECT_EQ(input->value(), "小火龙龙");  // four characters, not bytes
  input->Insert("x");                      // full: no change
  EXPECT_EQ(changes, 2);
  // The limit cuts this to "[ff0", and the label must show those characters as typed, the bracket
  // included.
  input->set_value("[ff0000]");
  EXPECT_EQ(label->plainText(), "[ff0");
  input->Submit();
  EXPECT_EQ(submits, 1);
}

TEST_F(WidgetsTest, ProgressBarAndSliderClampAndReport) {
  GameObject* go = GameObject::Create("HpBar");
  auto* fill = GameObject::Create("Fill", go)->AddComponent<UISprite>();
  fill->width = 200;
  auto* slider = go->AddComponent<UISlider>();
  slider->foregroundWidget = fill;
  go->AddComponent<BoxCollider>()->size = {200, 20, 0};
  // Records the value at the moment of the report, so that a missing or surplus report shows up as
  // well as a wrong value.
  std::vector<float> seen;
  slider->onChange.Add([&] { seen.push_back(UIProgressBar::current->value()); });
  // The capture must exist before the loop, whose last value logs the error.
  engine::LogCapture log;
  // The repeated 0.25 reports nothing, 2 is clamped to 1 and -1 to 0. The NaN comes last and is
  // refused with an error, neither reported nor stored, so the fill stays at 0.
  for (float v : {0.25f, 0.25f, 2.0f, -1.0f, std::nanf("")}) slider->set_value(v);
  EXPECT_EQ(seen, (std::vector<float>{0.25f, 1.0f, 0.0f}));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "not a number"));
  EXPECT_EQ(fill->fillAmount, 0.0f);
  // From value 0, dragging 100 along the 200-wide bar ends at one half.
  TouchDriver::Drag({0, 0}, {100, 0});
  EXPECT_FLOAT_EQ(slider->value(), 0.5f);
  // Three steps allow 0, 0.5 and 1. The nearest to 0.7 is 0.5, since 0.7 x 2 = 1.4 rounds to 1
  // step of 0.5.
  slider->numberOfSteps = 3;
  slider->set_value(0.7f);
  EXPECT_EQ(slider->value(), 0.5f);
}

TEST_F(WidgetsTest, GrayModeSharesOneCopyPerAtlasAndRestores) {
  GameObject* atlasObject = GameObject::Create("CommonAtlas");
  auto* atlas = atlasObject->AddComponent<UIAtlas>();
  atlas->spriteList = {{"btn_ok", 0, 0, 120, 48}};
  atlas->spriteMaterial = std::make_shared<UIMaterial>(UIMaterial{"Unlit/Transparent Colored", "common.png"});
  auto* a = GameObject::Create("A")->AddComponent<UISprite>();
  auto* b = GameObject::Create("B")->AddComponent<UISprite>();
  for (UISprite* s : {a, b}) {
    s->set_atlas(atlas);
    s->set_spriteName("btn_ok");
  }
  a->MakePixelPerfect();
  EXPECT_EQ(a->width, 120);
  EXPECT_EQ(a->height, 48);

  a->SetGray();
  b->SetGray();
  // Asking again for a sprite that is already grey must neither copy the copy nor replace the
  // atlas to return to: the count of two atlases and the restore below depend on it.
  a->SetGray();
  ASSERT_TRUE(a->isGray());
  EXPECT_EQ(a->atlas(), b->atlas());
  EXPECT_EQ(a->atlas()->gameObject()->name(), "CommonAtlas(Clone)");
  EXPECT_EQ(a->atlas()->spriteMaterial->shader, "QV/UI/Transparent GrayColored");
  EXPECT_EQ(a->atlas()->spriteMaterial->mainTexture, "common.png");
  // The atlas holds its material by shared_ptr, so the grey copy needs a material of its own: a
  // new shader set on a shared one would turn the original atlas grey too.
  EXPECT_EQ(atlas->spriteMaterial->shader, "Unlit/Transparent Colored");
  EXPECT_EQ(a->spriteName(), "btn_ok");
  EXPECT_TRUE(a->atlas()->gameObject()->isPersistent());
  EXPECT_EQ(engine::FindObjectsOfType<UIAtlas>().size(), 2u);

  a->ResetOriginAtlas();
  EXPECT_EQ(a->atlas(), atlas);
  // A sprite without an atlas has nothing to copy or return to, so both calls leave it at null.
  auto* none = GameObject::Create("C")->AddComponent<UISprite>();
  none->SetGray();
  none->ResetOriginAtlas();
  EXPECT_EQ(none->atlas(), nullptr);
}

// An unusable button is drawn grey, its caption loses its gradient and it
// takes no tap; made usable again it is restored in all three.
TEST_F(WidgetsTest, AnUnusableButtonIsGreyAndIgnoresTaps) {
  GameObject* atlasObject = GameObject::Create("ButtonsAtlas");
  auto* atlas = atlasObject->AddComponent<UIAtlas>();
  // This atlas is given no material, and the grey copy must still be made.
  atlas->spriteList = {{"btn_claim", 0, 0, 120, 48}};
  GameObject* btnGo = GameObject::Create("ClaimButton");
  auto* face = btnGo->AddComponent<UISprite>();
  face->set_atlas(atlas);
  face->set_spriteName("btn_claim");
  face->width = 120;
  face->height = 48;
  auto* button = btnGo->AddComponent<UIButton>();
  auto* box = btnGo->AddComponent<BoxCollider>();
  // As large as the face, so that a tap at the button's screen point lands on the collider
  // whenever it is enabled.
  box->size = {120, 48, 1};
  auto* caption = GameObject::Create("Label", btnGo)->AddComponent<UILabel>();
  caption->applyGradient = true;
  int taps = 0;
  button->onClick.Add([&] { ++taps; });

  // One call on the button's object reaches three components: its own sprite and collider, and the
  // label on the child below it.
  UIButton::SetUIButtonUsable(btnGo, false);
  EXPECT_TRUE(face->isGray());
  EXPECT_FALSE(caption->applyGradient);
  EXPECT_FALSE(box->enabled());
  TouchDriver::Tap(TouchDriver::ScreenPointOf(btnGo));
  EXPECT_EQ(taps, 0);

  // The restore is tried after some engine time has passed, not just within the same frame.
  engine::Engine::RunFor(1);
  UIButton::SetUIButtonUsable(btnGo, true);
  EXPECT_FALSE(face->isGray());
  EXPECT_EQ(face->atlas(), atlas);
  EXPECT_TRUE(caption->applyGradient);
  EXPECT_TRUE(box->enabled());
  TouchDriver::Tap(TouchDriver::ScreenPointOf(btnGo));
  EXPECT_EQ(taps, 1);
}

TEST_F(WidgetsTest, ScrollViewResetsDragsAndCentres) {
  GameObject* view = GameObject::Create("ScrollView");
  auto* panel = view->AddComponent<UIPanel>();
  panel->clipping = Clipping::SoftClip;
  // The clip spans x = -100 to 100 and the four pages, 100 wide each, span -50 to 350. The content
  // is thus 400 wide with 200 visible, which leaves the view 200 to travel.
  panel->baseClipRegion = {0, 0, 200, 100};
  auto* scroll = view->AddComponent<UIScrollView>();
  scroll->movement = UIScrollView::Movement::Horizontal;
  GameObject* grid = GameObject::Create("Grid", view);
  auto* g = grid->AddComponent<UIGrid>();
  g->cellWidth = 100;
  for (const char* name : {"p1", "p2", "p3", "p4"}) {
    GameObject* page = GameObject::Create(name, grid);
    auto* w = page->AddComponent<UIWidget>();
    w->width = 100;
    w->height = 100;
    page->AddComponent<BoxCollider>();
    page->AddComponent<UIDragScrollView>();
  }
  g->Reposition();  // pages centred at x = 0, 100, 200, 300
  scroll->ResetPosition();
  // Subtracting the clip offset gives the content's left edge relative to the clip's centre, and
  // -100 is where the clip's own left edge lies.
  EXPECT_EQ(scroll->contentBounds().left - panel->clipOffset.x, -100.0f);
  EXPECT_EQ(view->transform().localPosition.x, -50.0f);  // content's left at the clip's left
  EXPECT_TRUE(scroll->shouldMove());

  // Drag amounts: 1 puts the last page at the clip's right, 0.5 half-way;
  // an amount outside 0..1 keeps the axis.
  scroll->SetDragAmount(1, 0, false);
  // Amount 1 brings the content's right edge, 350, to the clip's, 100, so the view goes to 100 -
  // 350 = -250. Amount 0 is the reset position, -50, and 0.5 lies half-way between them at -150.
  EXPECT_EQ(view->transform().localPosition.x, -250.0f);
  scroll->SetDragAmount(0.5f, -1, false);
  EXPECT_EQ(view->transform().localPosition.x, -150.0f);
  scroll->SetDragAmount(-1, 0, false);
  EXPECT_EQ(view->transform().localPosition.x, -150.0f);
  scroll->SetDragAmount(0, -1, false);
  EXPECT_EQ(view->transform().localPosition.x, -50.0f);

  auto* center = grid->AddComponent<UICenterOnChild>();
  GameObject* centred = nullptr;
  center->onCenter.Add([&](GameObject* go) { centred = go; });
  center->CenterOn(grid->Find("p3"));
  // No frame has run since CenterOn, so both the report and the move must happen inside the call.
  EXPECT_EQ(centred, grid->Find("p3"));
  EXPECT_EQ(view->transform().localPosition.x + 200, 0.0f);  // p3 sits at the clip's centre
  // The same while the window above the view is still scaled to nothing, as
  // a window is when it starts to open.
  scroll->ResetPosition();
  GameObject* window = GameObject::Create("Window");
  view->SetParent(window);
  // At scale 0 the world positions below the window fall on one point, so the distance to p3
  // cannot be measured in world space; the check holds only if centring works from local
  // positions.
  window->transform().localScale = {0, 0, 0};
  center->CenterOn(grid->Find("p3"));
  // The scale comes back before the drags below, which need pages with a real size on the screen.
  window->transform().localScale = engine::Vector3::one();
  EXPECT_EQ(view->transform().localPosition.x + 200, 0.0f);

  // Dragging a page drags the view; it is pulled back inside at the end.
  scroll->ResetPosition();
  TouchDriver::Drag(TouchDriver::ScreenPointOf(grid->Find("p2")), {-50, 0});
  EXPECT_EQ(view->transform().localPosition.x, -150.0f);
  // Far more than the 200 of travel, so the end position shows the pull-back: it is the same -250
  // as for drag amount 1.
  TouchDriver::Drag({0, 0}, {-1000, 0});
  EXPECT_EQ(view->transform().localPosition.x, -250.0f);  // last page at the clip's right
  scroll->set_enabled(false);  // drag off
  TouchDriver::Drag({0, 0}, {300, 0});
  EXPECT_EQ(view->transform().localPosition.x, -250.0f);
}

TEST_F(WidgetsTest, LayoutsMakeEveryKindWithItsValues) {
  RegisterComponentKinds();
  GameObject* atlasObject = GameObject::Create("IconAtlas");
  atlasObject->AddComponent<UIAtlas>()->spriteList = {{"101", 0, 0, 64, 64}};
  // The fixture leaves localization alone, so languages set elsewhere are cleared here before the
  // texts are installed.
  Localization::Reset();
  Localization::Set("en", {{"OK", "Okay"}});
  Localization::set_language("en");
  GameObject* root = engine::Layout::Build(R"({"name": "W", "components": [
      {"kind": "UIPanel", "depth": 3, "alpha": 0.5, "clipping": "SoftClip", "clipRegion": [0, 0, 10, 20]}],
    "children": [
      {"name": "Icon", "components": [{"kind": "UISprite", "atlas": "IconAtlas", "spriteName": "101",
                                       "pixelPerfect": true, "color": "ff000080", "depth": 2}]},
      {"name": "Ok", "components": [{"kind": "UILabel", "fontSize": 30}, {"kind": "UILocalize", "key": "OK"}]},
      {"name": "Check", "components": [{"kind": "UIToggle", "group": 2, "startsActive": true,
                                        "activeSprite": "Mark"}],
       "children": [{"name": "Mark", "components": [{"kind": "UISprite"}]}]},
      {"name": "Input", "components": [{"kind": "UIInput", "value": "abcdef", "characterLimit": 3}],
       "children": [{"name": "Text", "components": [{"kind": "UILabel"}]}]},
      {"name": "Pin", "components": [{"kind": "UIInput", "value": "火龙ab", "inputType": "Password"}],
       "children": [{"name": "Text", "components": [{"kind": "UILabel", "supportEncoding": true}]}]},
      {"name": "Bar", "components": [{"kind": "UIProgressBar", "value": 0.5, "foreground": "Fill"}],
       "children": [{"name": "Fill", "components": [{"kind": "UISprite"}]}]},
      {"name": "Off", "components": [{"kind": "BoxCollider", "enabled": false, "size": [10, 10, 0]}]}
    ]})",
                                           "w.json");
  ASSERT_NE(root, nullptr);
  auto* sprite = root->Find("Icon")->GetComponent<UISprite>();
  EXPECT_EQ(sprite->atlas(), atlasObject->GetComponent<UIAtlas>());
  // The size comes from the atlas entry through pixelPerfect; without it the widget's default of
  // 100 would remain.
  EXPECT_EQ(sprite->width, 64);
  EXPECT_EQ(sprite->color.r, 1.0f);
  // The last two digits of the colour, 80 in hexadecimal, are an alpha of 128 out of 255. The
  // panel above halves it, to about 0.251.
  EXPECT_FLOAT_EQ(sprite->finalAlpha(), 128 / 255.0f * 0.5f);
  EXPECT_EQ(root->GetComponent<UIPanel>()->baseClipRegion, (ClipRegion{0, 0, 10, 20}));
  EXPECT_EQ(root->Find("Ok")->GetComponent<UILabel>()->text(), "Okay");
  EXPECT_TRUE(root->Find("Check")->GetComponent<UIToggle>()->value());
  EXPECT_EQ(root->Find("Check/Mark")->GetComponent<UISprite>()->alpha(), 1.0f);
  // A value written in the layout is held to the character limit as well: "abcdef" with a limit of
  // 3 becomes "abc".
  EXPECT_EQ(root->Find("Input/Text")->GetComponent<UILabel>()->text(), "abc");
  // A password shows one mask per character; the code reads what was typed.
  EXPECT_EQ(root->Find("Pin/Text")->GetComponent<UILabel>()->text(), "****");
  EXPECT_EQ(root->Find("Pin")->GetComponent<UIInput>()->value(), "火龙ab");
  EXPECT_EQ(root->Find("Bar/Fill")->GetComponent<UISprite>()->fillAmount, 0.5f);
  EXPECT_FALSE(root->Find("Off")->GetComponent<BoxCollider>()->enabled());
  // The language switch reaches localised labels.
  Localization::Set("fr", {{"OK", "D'accord"}});
  Localization::set_language("fr");
  EXPECT_EQ(root->Find("Ok")->GetComponent<UILabel>()->text(), "D'accord");

  engine::LogCapture log;
  // A layout with an unknown name yields no object at all, and the error quotes the bad word so
  // that the layout's writer can find it. One capture serves the three cases because their words
  // differ.
  EXPECT_EQ(engine::Layout::Build(R"({"components": [{"kind": "UISprite", "atlas": "Nope"}]})", "bad.json"), nullptr);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Nope"));
  EXPECT_EQ(engine::Layout::Build(R"({"components": [{"kind": "UILabel", "alignment": "Sideways"}]})", "bad.json"), nullptr);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Sideways"));
  EXPECT_EQ(engine::Layout::Build(R"({"components": [{"kind": "UIInput", "inputType": "Hidden"}]})", "bad.json"), nullptr);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Hidden"));
  GameObject* right = engine::Layout::Build(R"({"components": [{"kind": "UILabel", "alignment": "Right"}]})", "ok.json");
  ASSERT_NE(right, nullptr);
  EXPECT_EQ(right->GetComponent<UILabel>()->alignment, UILabel::Alignment::Right);
  engine::DestroyImmediate(right);
  Localization::Reset();
}

TEST_F(WidgetsTest, LayoutNumbersOutOfRangeRejectTheLayout) {
  RegisterComponentKinds();
  // The limits are those of the field's type. 1e10 is too big for a 32-bit int, the grid's number
  // fits 64 bits but not 32, and 1e39 is finite as a double but above the largest float, about
  // 3.4e38. Converting a double outside the target's range is undefined behaviour in C++, so the
  // check has to come before the conversion.
  for (const char* component : {
           R"({"kind": "UIWidget", "width": 3.6e64})",
           R"({"kind": "UILabel", "fontSize": 1e10})",
           R"({"kind": "UIGrid", "maxPerLine": -9223372036854775808})",
           R"({"kind": "UIWidget", "alpha": 1e39})",
           R"({"kind": "UIWidget", "color": [1, 1e300, 1]})",
           R"({"kind": "UIPanel", "clipRegion": [0, 0, 1e300, 1]})",
           R"({"kind": "UIProgressBar", "value": -1e40})",
       }) {
    SCOPED_TRACE(component);
    engine::LogCapture log;
    // Numbers are refused here, not clamped: the progress bar's negative value rejects the layout,
    // although set_value turns a -1 into 0.
    EXPECT_EQ(engine::Layout::Build(std::string(R"({"name": "W", "components": [)") + component + "]}", "big.json"),
              nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "out of range")) << log.Dump();
    // A rejected tree must not leave widgets behind.
    EXPECT_TRUE(engine::FindObjectsOfType<UIWidget>(true).empty());
  }
  // Numbers in range still read, a whole float as an integer too.
  GameObject* ok = engine::Layout::Build(R"({"components": [{"kind": "UIWidget", "width": 120.0, "depth": -3}]})",
                                         "ok.json");
  ASSERT_NE(ok, nullptr);
  EXPECT_EQ(ok->GetComponent<UIWidget>()->width, 120);
  EXPECT_EQ(ok->GetComponent<UIWidget>()->depth, -3);
}

// A window closed after the look and another opened in its memory: the new
// one came into view, though it has the old one's address.
TEST_F(WidgetsTest, AWindowMadeWhereAClosedOneWasComesNewlyIntoView) {
  auto open = [](const char* name) {
    engine::GameObject* window = engine::GameObject::Create(name);
    engine::GameObject::Create("Title", window)->AddComponent<UIWidget>();
    return window;
  };
  engine::GameObject* old = open("OldWindow");
  const ShownSet before = ShownObjects();
  ASSERT_TRUE(before.count(old));
  // The address is kept for comparison only; nothing is read through it once the window is
  // destroyed.
  const void* at = old;
  engine::DestroyImmediate(old);
  // The block pool gives the freed memory out again; a few makes reach it.
  engine::GameObject* fresh = nullptr;
  // Windows made at other addresses stay alive, so their blocks are not handed out again and later
  // tries move on to different ones.
  for (int i = 0; i < 64 && !fresh; ++i)
    if (engine::GameObject* made = open("NewWindow"); static_cast<const void*>(made) == at) fresh = made;
  // Under a sanitizer's allocator freed memory is held back: nothing to test.
  if (!fresh) GTEST_SKIP() << "no object was made at the closed one's address";
  // This pointer equals the one found in the set above, so the set must tell objects apart by more
  // than their address.
  EXPECT_FALSE(before.count(fresh));
  // The search for new windows must agree with that: going by address alone, it would take the
  // fresh window for the one already seen and leave it out.
  const std::vector<engine::GameObject*> shown = NewlyShown(before);
  EXPECT_NE(std::find(shown.begin(), shown.end(), fresh), shown.end());
}

}  // namespace
}  // namespace uikit
