/*
 * Carries a screen point into the world through each collider's own camera, sorts what it hits
 * topmost first, and sends touch events to the components of the winner. One process-wide state
 * links the calls: TouchDown stores the pressed object, TouchMove turns enough movement into a
 * drag, and TouchUp compares the object under the point with the pressed one to settle on a drop,
 * a click or neither. Tap, Press and Drag are built from those three. Objects are kept as handles
 * between steps, since a handler may destroy them.
 */
#include "platform/uikit/touch.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/application.h"
#include "platform/engine/camera.h"
#include "platform/engine/scheduler.h"
#include "platform/uikit/ui_widget.h"

namespace uikit {

namespace {

// How one object is seen: world = screen * scale + origin. The defaults leave points unchanged,
// which is the case without a camera.
struct View {
  const engine::Camera* camera = nullptr;
  Vector2 origin;
  Vector2 scale{1, 1};
};

View ViewOf(const engine::GameObject* go) {
  View v;
  v.camera = go->GetComponentInParent<engine::Camera>();
  if (v.camera) {
    const engine::Transform& t = v.camera->gameObject()->transform();
    engine::Vector3 p = t.position(), s = t.lossyScale();
    v.origin = {p.x, p.y};
    // The absolute value keeps a mirrored camera from flipping points, and a scale of practically
    // zero becomes 1 because ToScreen divides by it.
    v.scale = {std::fabs(s.x) > 1e-12f ? std::fabs(s.x) : 1.0f, std::fabs(s.y) > 1e-12f ? std::fabs(s.y) : 1.0f};
  }
  return v;
}

// With a camera at (5000, 0) and scale 1, screen (100, -50) becomes world (5100, -50); ToScreen is
// the exact reverse.
Vector2 ToWorld(const View& v, Vector2 screen) {
  return {screen.x * v.scale.x + v.origin.x, screen.y * v.scale.y + v.origin.y};
}
Vector2 ToScreen(const View& v, Vector2 world) {
  return {(world.x - v.origin.x) / v.scale.x, (world.y - v.origin.y) / v.scale.y};
}

int RaycastDepth(const engine::GameObject* go) {
  if (const auto* w = go->GetComponent<UIWidget>()) return w->depth;
  auto widgets = go->GetComponentsInChildren<UIWidget>();
  if (widgets.empty()) return 0;
  // Starting from a real widget and not from 0 keeps negative depths right: -5 and -2 give -2.
  int depth = widgets.front()->depth;
  for (const UIWidget* w : widgets) depth = std::max(depth, w->depth);
  return depth;
}

// Sibling indices from the root down, compared element by element. A parent's path, say {0, 2}, is
// a prefix of its child's {0, 2, 1} and so counts as smaller, which ranks the child above its
// parent.
std::vector<int> HierarchyOrder(const engine::GameObject* go) {
  std::vector<int> path;
  for (const engine::GameObject* g = go; g; g = g->parent()) path.push_back(g->GetSiblingIndex());
  std::reverse(path.begin(), path.end());
  return path;
}

struct Hit {
  engine::GameObject* object;
  float cameraDepth;
  int panelDepth;
  int widgetDepth;
  std::vector<int> order;
};

// The single touch in progress and the memory for double clicks. `down` is separate from `pressed`
// because a touch that hit nothing is still down.
struct State {
  engine::Handle<engine::GameObject> pressed;
  Vector2 pressPoint;
  Vector2 lastPoint;
  bool dragging = false;
  bool down = false;
  engine::Handle<engine::GameObject> lastClicked;
  double lastClickTime = 0;
};

State& S() {
  static auto* state = new State();
  return *state;
}

// Calls `event` on each enabled touch target of the object; safe when a
// handler destroys components or the object.
template <class F>
void Notify(engine::GameObject* go, F event) {
  if (!go) return;
  // The targets are gathered before the first call, because a handler may change the component
  // list being walked.
  std::vector<engine::Handle<engine::Component>> targets;
  for (engine::Component* c : go->components())
    if (dynamic_cast<TouchTarget*>(c)) targets.emplace_back(c);
  for (const auto& h : targets) {
    engine::Component* c = h.Get();
    // Tested just before each call, so a target that an earlier handler destroyed or disabled is
    // skipped.
    if (!c || c->isDestroying() || !c->enabled()) continue;
    event(*dynamic_cast<TouchTarget*>(c));
  }
}

}  // namespace

bool SendTouchMessage(engine::GameObject* object, std::string_view message, bool pressed) {
  if (!object) return false;
  bool any = false;
  auto send = [&](auto event) {
    Notify(object, [&](TouchTarget& t) {
      // Set from inside the callback, so an object whose targets are all disabled still reports
      // false.
      any = true;
      event(t);
    });
  };
  if (message == "OnClick") send([](TouchTarget& t) { t.OnClick(); });
  else if (message == "OnDoubleClick") send([](TouchTarget& t) { t.OnDoubleClick(); });
  else if (message == "OnPress") send([pressed](TouchTarget& t) { t.OnPress(pressed); });
  return any;
}

Bounds BoxCollider::worldBounds() const {
  const engine::Transform& t = gameObject()->transform();
  engine::Vector3 s = t.lossyScale(), p = t.position();
  float w = size.x, h = size.y;
  // Only a size of zero in both directions falls back to the widget; {100, 0} stays as it is.
  if (w == 0 && h == 0)
    if (const auto* widget = gameObject()->GetComponent<UIWidget>()) {
      w = static_cast<float>(widget->width);
      h = static_cast<float>(widget->height);
    }
  // The offset keeps the sign of the scale while the size drops it: at scale -2, a centre of 5
  // lies at -10 and a width of 130 becomes 260.
  Vector2 c{p.x + center.x * s.x, p.y + center.y * s.y};
  return Bounds::FromCenter(c, w * std::fabs(s.x), h * std::fabs(s.y));
}

UIEventListener* UIEventListener::Get(engine::GameObject* object) {
  if (!object) return nullptr;
  if (auto* l = object->GetComponent<UIEventListener>()) return l;
  return object->AddComponent<UIEventListener>();
}

void UIEventListener::SetClick(engine::GameObject* object, VoidDelegate fn) {
  if (UIEventListener* l = Get(object)) l->onClick = std::move(fn);
}

void UIEventListener::ClearClick(engine::GameObject* object) {
  if (UIEventListener* l = object ? object->GetComponent<UIEventListener>() : nullptr) l->onClick = nullptr;
}

// Each delegate is copied before the call: a handler may replace it or
// destroy this listener.
void UIEventListener::OnPress(bool pressed) {
  if (auto fn = onPress) fn(gameObject(), pressed);
}
void UIEventListener::OnClick() {
  if (auto fn = onClick) fn(gameObject());
}
void UIEventListener::OnDoubleClick() {
  if (auto fn = onDoubleClick) fn(gameObject());
}
void UIEventListener::OnDragStart() {
  if (auto fn = onDragStart) fn(gameObject());
}
void UIEventListener::OnDrag(Vector2 delta) {
  if (auto fn = onDrag) fn(gameObject(), delta);
}
void UIEventListener::OnDragEnd() {
  if (auto fn = onDragEnd) fn(gameObject());
}
void UIEventListener::OnDrop(engine::GameObject* dragged) {
  if (auto fn = onDrop) fn(gameObject(), dragged);
}

namespace {
// A finger comes down on the glass only: a point past the screen's edge
// reaches nothing, whatever a layout placed there.
bool OnScreen(Vector2 point) {
  return std::fabs(point.x) <= engine::Screen::width() / 2.0f && std::fabs(point.y) <= engine::Screen::height() / 2.0f;
}
}  // namespace

std::vector<engine::GameObject*> TouchDriver::RaycastAll(Vector2 screenPoint) {
  std::vector<Hit> hits;
  if (!OnScreen(screenPoint)) return {};
  for (BoxCollider* c : engine::FindObjectsOfType<BoxCollider>()) {
    if (!c->isActiveAndEnabled()) continue;
    engine::GameObject* go = c->gameObject();
    View view = ViewOf(go);
    if (view.camera && !view.camera->isActiveAndEnabled()) continue;
    // Worked out anew for each collider, as each may be seen through a different camera.
    Vector2 world = ToWorld(view, screenPoint);
    if (!c->worldBounds().Contains(world)) continue;
    if (go->GetComponent<UIWidget>() && FinalAlpha(go) < 0.001f) continue;
    const UIPanel* panel = go->GetComponentInParent<UIPanel>();
    if (panel && !panel->IsVisible(world)) continue;
    // An object with several colliders under the point is listed once.
    if (std::any_of(hits.begin(), hits.end(), [go](const Hit& h) { return h.object == go; })) continue;
    hits.push_back({go, view.camera ? view.camera->depth : 0.0f, panel ? panel->depth : 0, RaycastDepth(go),
                    HierarchyOrder(go)});
  }
  // The first difference decides, and bigger comes first at each level. Equal entries keep the
  // order in which they were found.
  std::stable_sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) {
    if (a.cameraDepth != b.cameraDepth) return a.cameraDepth > b.cameraDepth;
    if (a.panelDepth != b.panelDepth) return a.panelDepth > b.panelDepth;
    if (a.widgetDepth != b.widgetDepth) return a.widgetDepth > b.widgetDepth;
    return a.order > b.order;
  });
  std::vector<engine::GameObject*> out;
  for (const Hit& h : hits) out.push_back(h.object);
  return out;
}

engine::GameObject* TouchDriver::Raycast(Vector2 screenPoint) {
  auto all = RaycastAll(screenPoint);
  return all.empty() ? nullptr : all.front();
}

Vector2 TouchDriver::ScreenPointOf(const engine::GameObject* object) { return ScreenPointAt(object, {0.5f, 0.5f}); }

Vector2 TouchDriver::ScreenPointAt(const engine::GameObject* object, Vector2 fraction) {
  if (!object) return {};
  Vector2 world;
  if (const auto* c = object->GetComponent<BoxCollider>()) {
    const Bounds b = c->worldBounds();
    world = {b.left + b.width() * fraction.x, b.bottom + b.height() * fraction.y};
  } else {
    engine::Vector3 p = object->transform().position();
    world = {p.x, p.y};
  }
  return ToScreen(ViewOf(object), world);
}

void TouchDriver::TouchDown(Vector2 screenPoint) {
  State& s = S();
  // A touch still holding an object is ended first, at its last point, so that object gets its
  // release before the new press starts.
  if (s.pressed) TouchUp(s.lastPoint);
  s.pressed = Raycast(screenPoint);
  // The state is complete before OnPress runs, so a handler that asks the driver sees the new
  // touch.
  s.pressPoint = s.lastPoint = screenPoint;
  s.dragging = false;
  s.down = true;
  Notify(s.pressed.Get(), [](TouchTarget& t) { t.OnPress(true); });
}

void TouchDriver::TouchMove(Vector2 screenPoint) {
  State& s = S();
  Vector2 delta = screenPoint - s.lastPoint;
  s.lastPoint = screenPoint;
  if (!s.pressed) return;
  if (!s.dragging) {
    Vector2 moved = screenPoint - s.pressPoint;
    // Moves of 3 and 3 along x send nothing at first, then a drag start and one drag of 6. Exactly
    // 5 already starts a drag.
    if (std::hypot(moved.x, moved.y) < kDragThreshold) return;
    s.dragging = true;
    delta = moved;  // the movement under the threshold counts too
    Notify(s.pressed.Get(), [](TouchTarget& t) { t.OnDragStart(); });
  }
  Notify(s.pressed.Get(), [delta](TouchTarget& t) { t.OnDrag(delta); });
}

void TouchDriver::TouchUp(Vector2 screenPoint) {
  State& s = S();
  engine::Handle<engine::GameObject> pressed = s.pressed;
  // Cleared before any handler runs: during the release events pressedObject() is already nullptr.
  s.pressed.Reset();
  s.lastPoint = screenPoint;
  s.down = false;
  if (!pressed) return;
  // Looked up before the release events, so that what their handlers move or destroy does not
  // change the target.
  engine::Handle<engine::GameObject> under = Raycast(screenPoint);
  if (s.dragging) {
    if (under && under != pressed) {
      engine::GameObject* dragged = pressed.Get();
      Notify(under.Get(), [dragged](TouchTarget& t) { t.OnDrop(dragged); });
    }
    Notify(pressed.Get(), [](TouchTarget& t) { t.OnDragEnd(); });
  }
  Notify(pressed.Get(), [](TouchTarget& t) { t.OnPress(false); });
  // `pressed` is tested again because the handlers above may have destroyed the object. Releasing
  // over something else is no click either.
  if (s.dragging || !pressed || under != pressed) return;
  double now = engine::Time::realtimeSinceStartupAsDouble();
  bool isDouble = s.lastClicked == pressed && now - s.lastClickTime < kDoubleClickSeconds;
  // A double click empties the memory, so three quick clicks give click, click with double, click.
  s.lastClicked = isDouble ? engine::Handle<engine::GameObject>() : pressed;
  s.lastClickTime = now;
  Notify(pressed.Get(), [](TouchTarget& t) { t.OnClick(); });
  if (isDouble) Notify(pressed.Get(), [](TouchTarget& t) { t.OnDoubleClick(); });
}

engine::GameObject* TouchDriver::Tap(Vector2 screenPoint) {
  TouchDown(screenPoint);
  // Read between the two halves, since TouchUp clears it; nullptr when a press handler destroyed
  // the object.
  engine::GameObject* got = S().pressed.Get();
  TouchUp(screenPoint);
  return got;
}

engine::GameObject* TouchDriver::Press(const engine::GameObject* object) {
  if (!object) return nullptr;
  return Tap(ScreenPointOf(object));
}

engine::GameObject* TouchDriver::Drag(Vector2 from, Vector2 to, int steps) {
  TouchDown(from);
  engine::Handle<engine::GameObject> got = S().pressed;
  steps = std::max(steps, 1);
  for (int i = 1; i <= steps; ++i) {
    float f = static_cast<float>(i) / static_cast<float>(steps);
    // The last step has f = 1 and so ends on `to`; with 4 steps the first covers a quarter of the
    // way.
    TouchMove({from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f});
  }
  TouchUp(to);
  return got.Get();
}

engine::GameObject* TouchDriver::pressedObject() { return S().pressed.Get(); }

bool TouchDriver::pointerDown() { return S().down; }

Vector2 TouchDriver::pointerPosition() { return S().lastPoint; }

// An unfinished touch is dropped without a release event.
void TouchDriver::Reset() { S() = State(); }

}  // namespace uikit
