/*
 * Fills UI components with values from the JSON properties of a layout. RegisterComponentKinds
 * hands the engine's registry a name and an apply function for each kind. Each apply function
 * starts with ApplyWidget or ApplyComponent for the shared keys, then reads its own keys, and a
 * value of the wrong shape throws. Fields are written one after another as they are read, so a
 * throw leaves the earlier ones changed. The one state held here is the atlas resolver, which is
 * asked when a sprite names its atlas.
 */
#include "platform/uikit/component_kinds.h"

#include <stdexcept>
#include <string>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "platform/engine/component_registry.h"
#include "platform/engine/layout.h"
#include "platform/uikit/ui_controls.h"
#include "platform/uikit/ui_joystick.h"
#include "platform/uikit/ui_layout.h"
#include "platform/uikit/ui_spring.h"
#include "platform/uikit/ui_sprite_animation.h"
#include "platform/uikit/ui_widget.h"

namespace uikit {

namespace {

using nlohmann::json;
using engine::ComponentRegistry;

// Made on first use and never deleted, so it is usable whatever the order of static construction
// and destruction. It holds an empty function until SetAtlasResolver assigns one through the
// returned reference.
AtlasResolver& Resolver() {
  static auto* resolver = new AtlasResolver();
  return *resolver;
}

// An installed resolver has the final say: when it returns null, the search by name below is not
// tried.
UIAtlas* ResolveAtlas(std::string_view name) {
  if (Resolver()) return Resolver()(name);
  // The first object with a matching name wins; two atlases of the same name are not told apart.
  for (UIAtlas* a : engine::FindObjectsOfType<UIAtlas>(true))
    if (a->gameObject()->name() == name) return a;
  return nullptr;
}

// Every number of a layout is read with a range check (see engine::ReadNumber).
float Num(const json& v) { return engine::ReadNumber<float>(v); }

// Accepts two forms and throws on anything else. [1, 0.5, 0] becomes red 1, green 0.5 and blue 0
// with alpha 1; a fourth number replaces that alpha.
Color ReadColor(const json& v) {
  if (v.is_string()) {
    std::optional<Color> c = Color::FromHex(v.get<std::string>());
    if (!c) throw std::invalid_argument("colour must be \"rrggbb\" or \"rrggbbaa\"");
    return *c;
  }
  // The size is settled before an element is read, so at(0) to at(2) exist, and at(3) is touched
  // only when there are four.
  if (v.is_array() && (v.size() == 3 || v.size() == 4)) {
    Color c{Num(v.at(0)), Num(v.at(1)), Num(v.at(2)), 1};
    if (v.size() == 4) c.a = Num(v.at(3));
    return c;
  }
  throw std::invalid_argument("colour must be a hex text or 3 or 4 numbers");
}

// Needs exactly two elements: [10] and [10, 20, 0] both throw, so a third coordinate is not
// dropped silently.
Vector2 ReadVector2(const json& v) {
  if (!v.is_array() || v.size() != 2) throw std::invalid_argument("expected 2 numbers");
  return {Num(v.at(0)), Num(v.at(1))};
}

// Compares the text with each name exactly, case included: among UILabel's alignments "Left"
// matches, while "left" throws with that text in the message. A value that is not a string already
// throws from get. Callers have to name E, since it cannot be deduced from the nested braces.
template <class E>
E ReadEnum(const json& v, std::initializer_list<std::pair<const char*, E>> names) {
  std::string text = v.get<std::string>();
  for (const auto& [name, value] : names)
    if (text == name) return value;
  throw std::invalid_argument("unknown value \"" + text + "\"");
}

// Shared by UIGrid and UITable, so a name added here becomes valid for the "sorting" key of both.
Sorting ReadSorting(const json& v) {
  return ReadEnum<Sorting>(v, {{"None", Sorting::None},
                               {"Alphabetic", Sorting::Alphabetic},
                               {"Horizontal", Sorting::Horizontal},
                               {"Vertical", Sorting::Vertical},
                               {"Custom", Sorting::Custom}});
}

// T comes from the field passed in, so changing a field's type also changes what its JSON value is
// read as.
template <class T>
void Read(const json& props, const char* key, T& field) {
  engine::ReadField(props, key, field);
}

// Without the key the component keeps the state it has. A value that is not a JSON boolean, such
// as 1, throws from get<bool>.
void ApplyComponent(engine::Component& c, const json& props) {
  if (auto it = props.find("enabled"); it != props.end()) c.set_enabled(it->get<bool>());
}

// Shared by UIWidget, UILabel, UISprite and UITexture. The colour goes in before "alpha" because
// it brings an alpha of its own, 1 when three numbers are given; with both keys present the
// separate one is applied last.
void ApplyWidget(UIWidget& w, const json& props) {
  ApplyComponent(w, props);
  Read(props, "depth", w.depth);
  Read(props, "width", w.width);
  Read(props, "height", w.height);
  if (auto it = props.find("color"); it != props.end()) w.color = ReadColor(*it);
  // The test for the key matters: without it the fallback 1.0f would be set on widgets whose
  // properties leave "alpha" out.
  if (props.contains("alpha")) w.set_alpha(engine::ReadNumber<float>(props, "alpha", 1.0f));
}

// F is deduced, so a lambda can be passed as it is; T has to be named and must fit the component
// type the lambda takes.
template <class T, class F>
void Kind(const char* name, F apply) {
  ComponentRegistry::Register<T>(name, apply);
}

}  // namespace

// Counts for sprites applied from now on; atlases already set on sprites stay. An empty function
// brings back the search by object name in ResolveAtlas.
void SetAtlasResolver(AtlasResolver resolver) { Resolver() = std::move(resolver); }

// The name in each Kind call and the keys read inside it are what layouts write, so renaming one
// here breaks the layouts that use it, even when the C++ type or field stays the same.
void RegisterComponentKinds() {
  Kind<UIWidget>("UIWidget", [](UIWidget& w, const json& p) { ApplyWidget(w, p); });
  // "text", "fontSize", "supportEncoding", "applyGradient", "alignment".
  Kind<UILabel>("UILabel", [](UILabel& l, const json& p) {
    ApplyWidget(l, p);
    if (auto it = p.find("text"); it != p.end()) l.set_text(it->get<std::string>());
    Read(p, "fontSize", l.fontSize);
    Read(p, "supportEncoding", l.supportEncoding);
    Read(p, "applyGradient", l.applyGradient);
    // There is no default here: an absent "alignment" keeps the one the label has.
    if (auto it = p.find("alignment"); it != p.end())
      l.alignment = ReadEnum<UILabel::Alignment>(*it, {{"Automatic", UILabel::Alignment::Automatic},
                                                       {"Left", UILabel::Alignment::Left},
                                                       {"Center", UILabel::Alignment::Center},
                                                       {"Right", UILabel::Alignment::Right}});
  });
  // "atlas" (by name; an unknown one throws), "spriteName", "autoSnap",
  // "pixelPerfect" (size from the atlas now), "fillAmount".
  Kind<UISprite>("UISprite", [](UISprite& s, const json& p) {
    ApplyWidget(s, p);
    if (auto it = p.find("atlas"); it != p.end()) {
      std::string name = it->get<std::string>();
      UIAtlas* atlas = ResolveAtlas(name);
      // By now the keys shared by widgets are already on the sprite; they are not undone by this
      // throw.
      if (!atlas) throw std::invalid_argument("no atlas \"" + name + "\"");
      s.set_atlas(atlas);
    }
    if (auto it = p.find("spriteName"); it != p.end()) s.set_spriteName(it->get<std::string>());
    Read(p, "autoSnap", s.m_isAutoSnap);
    Read(p, "fillAmount", s.fillAmount);
    // Comes last, when the atlas and the sprite name are in place to take a size from. It also
    // follows ApplyWidget, so with "width" 50 and "pixelPerfect" true the size from the atlas is
    // the one that stays.
    if (p.value("pixelPerfect", false)) s.MakePixelPerfect();
  });
  // "mainTexture", "textureWidth", "textureHeight".
  Kind<UITexture>("UITexture", [](UITexture& t, const json& p) {
    ApplyWidget(t, p);
    Read(p, "mainTexture", t.mainTexture);
    // These two are separate from the widget's own "width" and "height", which ApplyWidget has
    // read.
    Read(p, "textureWidth", t.textureWidth);
    Read(p, "textureHeight", t.textureHeight);
  });
  // "sprites": [{"name", "x", "y", "width", "height"}], "shader", "texture".
  Kind<UIAtlas>("UIAtlas", [](UIAtlas& a, const json& p) {
    ApplyComponent(a, p);
    if (auto it = p.find("sprites"); it != p.end()) {
      // Entries are appended, so sprites the atlas already holds stay and come first.
      for (const json& s : *it) {
        // A fresh object for each entry, so a key left out cannot pick up the value of the sprite
        // before it.
        UISpriteData d;
        // "name" is the one key a sprite must have: at() throws when it is missing, with the
        // sprites before it already added.
        d.name = s.at("name").get<std::string>();
        Read(s, "x", d.x);
        Read(s, "y", d.y);
        Read(s, "width", d.width);
        Read(s, "height", d.height);
        a.spriteList.push_back(std::move(d));
      }
    }
    // Runs whether or not the keys are there, unlike the reads above. Each call makes a new
    // material in place of the atlas's earlier one and fills in the default shader name when
    // "shader" is absent.
    a.spriteMaterial = std::make_shared<UIMaterial>(
        UIMaterial{p.value("shader", std::string("Unlit/Transparent Colored")), p.value("texture", std::string())});
  });
  // Its one key besides "enabled" is "defaultSize".
  Kind<UIFont>("UIFont", [](UIFont& f, const json& p) {
    ApplyComponent(f, p);
    Read(p, "defaultSize", f.defaultSize);
  });
  // "depth", "alpha", "clipping" ("None", "SoftClip", "ConstrainButDontClip"),
  // "clipRegion" [x, y, width, height], "clipOffset" [x, y].
  Kind<UIPanel>("UIPanel", [](UIPanel& panel, const json& p) {
    ApplyComponent(panel, p);
    Read(p, "depth", panel.depth);
    Read(p, "alpha", panel.alpha);
    if (auto it = p.find("clipping"); it != p.end())
      panel.clipping = ReadEnum<Clipping>(*it, {{"None", Clipping::None},
                                                {"SoftClip", Clipping::SoftClip},
                                                {"ConstrainButDontClip", Clipping::ConstrainButDontClip}});
    if (auto it = p.find("clipRegion"); it != p.end()) {
      // [0, 0, 400, 300] is a region 400 wide and 300 high at 0, 0. The count is checked first, so
      // a shorter array fails with a message that names the key. "clipOffset" is kept apart and
      // not added in here.
      if (!it->is_array() || it->size() != 4) throw std::invalid_argument("clipRegion needs 4 numbers");
      panel.baseClipRegion = {Num(it->at(0)), Num(it->at(1)), Num(it->at(2)), Num(it->at(3))};
    }
    if (auto it = p.find("clipOffset"); it != p.end()) panel.clipOffset = ReadVector2(*it);
  });
  // "arrangement" ("Horizontal", "Vertical"), "sorting", "cellWidth",
  // "cellHeight", "maxPerLine", "hideInactive", "pivot" ("TopLeft", "Top",
  // ... "BottomRight").
  Kind<UIGrid>("UIGrid", [](UIGrid& g, const json& p) {
    ApplyComponent(g, p);
    if (auto it = p.find("arrangement"); it != p.end())
      g.arrangement = ReadEnum<UIGrid::Arrangement>(
          *it, {{"Horizontal", UIGrid::Arrangement::Horizontal}, {"Vertical", UIGrid::Arrangement::Vertical}});
    if (auto it = p.find("pivot"); it != p.end()) {
      using P = UIGrid::Pivot;
      g.pivot = ReadEnum<P>(*it, {{"TopLeft", P::TopLeft}, {"Top", P::Top}, {"TopRight", P::TopRight},
                                  {"Left", P::Left}, {"Center", P::Center}, {"Right", P::Right},
                                  {"BottomLeft", P::BottomLeft}, {"Bottom", P::Bottom},
                                  {"BottomRight", P::BottomRight}});
    }
    if (auto it = p.find("sorting"); it != p.end()) g.sorting = ReadSorting(*it);
    Read(p, "cellWidth", g.cellWidth);
    Read(p, "cellHeight", g.cellHeight);
    Read(p, "maxPerLine", g.maxPerLine);
    Read(p, "hideInactive", g.hideInactive);
  });
  // "columns", "direction" ("Down", "Up"), "sorting", "padding" [x, y],
  // "hideInactive".
  Kind<UITable>("UITable", [](UITable& t, const json& p) {
    ApplyComponent(t, p);
    Read(p, "columns", t.columns);
    if (auto it = p.find("direction"); it != p.end())
      t.direction = ReadEnum<UITable::Direction>(*it, {{"Down", UITable::Direction::Down}, {"Up", UITable::Direction::Up}});
    if (auto it = p.find("sorting"); it != p.end()) t.sorting = ReadSorting(*it);
    // Exactly two numbers, x then y; one number meant for both throws.
    if (auto it = p.find("padding"); it != p.end()) t.padding = ReadVector2(*it);
    Read(p, "hideInactive", t.hideInactive);
  });
  // "movement" ("Horizontal", "Vertical", "Unrestricted"),
  // "disableDragIfFits", "restrictWithinPanel".
  Kind<UIScrollView>("UIScrollView", [](UIScrollView& s, const json& p) {
    ApplyComponent(s, p);
    if (auto it = p.find("movement"); it != p.end())
      s.movement = ReadEnum<UIScrollView::Movement>(*it, {{"Horizontal", UIScrollView::Movement::Horizontal},
                                                          {"Vertical", UIScrollView::Movement::Vertical},
                                                          {"Unrestricted", UIScrollView::Movement::Unrestricted}});
    Read(p, "disableDragIfFits", s.disableDragIfFits);
    Read(p, "restrictWithinPanel", s.restrictWithinPanel);
  });
  // "target" [x, y, z], "strength".
  Kind<SpringPosition>("SpringPosition", [](SpringPosition& sp, const json& p) {
    ApplyComponent(sp, p);
    if (auto it = p.find("target"); it != p.end()) sp.target = engine::ReadVector3(*it);
    if (auto it = p.find("strength"); it != p.end()) sp.strength = Num(*it);
  });
  // Takes the same keys as SpringPosition: "target" [x, y, z] and "strength". Either may be left
  // out, and the spring then keeps its own value.
  Kind<SpringPanel>("SpringPanel", [](SpringPanel& sp, const json& p) {
    ApplyComponent(sp, p);
    if (auto it = p.find("target"); it != p.end()) sp.target = engine::ReadVector3(*it);
    if (auto it = p.find("strength"); it != p.end()) sp.strength = Num(*it);
  });
  // This kind and the next have no keys of their own; being registered lets a layout add them and
  // switch them with "enabled".
  Kind<UIDragScrollView>("UIDragScrollView", [](UIDragScrollView& d, const json& p) { ApplyComponent(d, p); });
  Kind<UICenterOnChild>("UICenterOnChild", [](UICenterOnChild& c, const json& p) { ApplyComponent(c, p); });
  // "center" [x, y, z], "size" [x, y, z] (zero: the widget's size).
  Kind<BoxCollider>("BoxCollider", [](BoxCollider& b, const json& p) {
    ApplyComponent(b, p);
    if (auto it = p.find("center"); it != p.end()) b.center = engine::ReadVector3(*it);
    if (auto it = p.find("size"); it != p.end()) b.size = engine::ReadVector3(*it);
  });
  Kind<UIEventListener>("UIEventListener", [](UIEventListener& l, const json& p) { ApplyComponent(l, p); });
  // "radius" (screen points; 0: half the collider's width).
  Kind<UIJoystick>("UIJoystick", [](UIJoystick& j, const json& p) {
    ApplyComponent(j, p);
    Read(p, "radius", j.radius);
  });
  // "framesPerSecond", "namePrefix", "loop", "snap".
  Kind<UISpriteAnimation>("UISpriteAnimation", [](UISpriteAnimation& a, const json& p) {
    ApplyComponent(a, p);
    Read(p, "framesPerSecond", a.framesPerSecond);
    Read(p, "namePrefix", a.namePrefix);
    Read(p, "loop", a.loop);
    Read(p, "snap", a.snap);
  });
  Kind<UIButton>("UIButton", [](UIButton& b, const json& p) { ApplyComponent(b, p); });
  // "group", "startsActive", "optionCanBeNone", "activeSprite" (path), "activate" (paths of the objects shown while on).
  Kind<UIToggle>("UIToggle", [](UIToggle& t, const json& p) {
    ApplyComponent(t, p);
    Read(p, "group", t.group);
    Read(p, "startsActive", t.startsActive);
    Read(p, "optionCanBeNone", t.optionCanBeNone);
    // This key and the next store paths only. No object is looked up here, so a toggle can be
    // filled in before the objects it names exist, and a path that leads nowhere does not fail at
    // this point.
    Read(p, "activeSprite", t.activeSpritePath);
    Read(p, "activate", t.activateObjectPaths);
  });
  // "value", "defaultText", "characterLimit", "label" (path), "inputType" ("Standard" or "Password").
  Kind<UIInput>("UIInput", [](UIInput& in, const json& p) {
    ApplyComponent(in, p);
    Read(p, "defaultText", in.defaultText);
    Read(p, "characterLimit", in.characterLimit);
    Read(p, "label", in.labelPath);
    if (auto it = p.find("inputType"); it != p.end())
      in.inputType = ReadEnum<UIInput::InputType>(
          *it, {{"Standard", UIInput::InputType::Standard}, {"Password", UIInput::InputType::Password}});
    // Set after the limit and the input type, so the setter runs with both already in place.
    if (auto it = p.find("value"); it != p.end()) in.set_value(it->get<std::string>());
  });
  // "value", "numberOfSteps", "foreground" (path).
  auto bar = [](UIProgressBar& b, const json& p) {
    // A named lambda because two kinds use it: a key added here reaches UIProgressBar and UISlider
    // alike.
    ApplyComponent(b, p);
    Read(p, "numberOfSteps", b.numberOfSteps);
    Read(p, "foreground", b.foregroundPath);
    // Set once the step count and the foreground path are in place. The test for the key keeps an
    // absent value from being set to 0.
    if (p.contains("value")) b.set_value(engine::ReadNumber<float>(p, "value", 0.0f));
  };
  Kind<UIProgressBar>("UIProgressBar", bar);
  // The slider is passed as the UIProgressBar it derives from. bar is captured by copy, because
  // the registered function outlives this call and its local variable.
  Kind<UISlider>("UISlider", [bar](UISlider& s, const json& p) { bar(s, p); });
  // "key".
  Kind<UILocalize>("UILocalize", [](UILocalize& l, const json& p) {
    ApplyComponent(l, p);
    // Stores the key only; no text is looked up here.
    Read(p, "key", l.key);
  });
}

}  // namespace uikit
