/*
 * Turns touches and calls from code into state changes on the controls, then tells their
 * listeners. The value setters store the new value, redraw, and only then invoke the callbacks, so
 * a handler reads finished state. While callbacks run, a scope guard points the class's static
 * `current` at the control. Waking resolves layout paths into handles first and draws afterwards,
 * without reporting a change.
 */
#include "platform/uikit/ui_controls.h"

#include <algorithm>
#include <utility>
#include <cmath>
#include <vector>

#include "platform/engine/log.h"
#include "platform/engine/type_name.h"
#include "platform/uikit/localization.h"
#include "platform/uikit/markup.h"

namespace uikit {

namespace {
// Sets `slot` to `value` for its lifetime.
template <class T>
class Scoped {
 public:
  Scoped(T*& slot, T* value) : slot_(slot), old_(slot) { slot_ = value; }
  // Puts back the previous value rather than null, so callbacks can nest: if toggle A's handler
  // sets toggle B, `current` reads A, then B, then A again.
  ~Scoped() { slot_ = old_; }
  Scoped(const Scoped&) = delete;
  Scoped& operator=(const Scoped&) = delete;

 private:
  T*& slot_;
  T* old_;
};
}  // namespace

UIButton* UIButton::current = nullptr;
UIToggle* UIToggle::current = nullptr;
UIInput* UIInput::current = nullptr;
UIProgressBar* UIProgressBar::current = nullptr;

bool UIButton::isEnabled() const {
  if (!enabled()) return false;
  const BoxCollider* c = gameObject()->GetComponent<BoxCollider>();
  return !c || c->enabled();
}

// Leaves the component's own enabled flag alone, so isEnabled() stays false on a disabled button
// even after this turns the collider on. Without a collider it does nothing.
void UIButton::set_isEnabled(bool on) {
  if (BoxCollider* c = gameObject()->GetComponent<BoxCollider>()) c->set_enabled(on);
}

void UIButton::OnClick() {
  if (!isEnabled()) return;
  Scoped<UIButton> scope(current, this);
  onClick.Invoke();
}

void UIButton::SetUIButtonUsable(engine::GameObject* btn, bool usable) {
  if (!btn || !btn->GetComponent<UIButton>()) {
    engine::Debug::LogError("UIButton.SetUIButtonUsable: " + (btn ? btn->name() : std::string("null")) +
                            " has no button");
    return;
  }
  if (UISprite* sprite = btn->GetComponentInChildren<UISprite>(true)) {
    if (usable)
      sprite->ResetOriginAtlas();
    else
      sprite->SetGray();
  }
  if (UILabel* label = btn->GetComponentInChildren<UILabel>(true)) label->applyGradient = usable;
  if (BoxCollider* c = btn->GetComponent<BoxCollider>()) c->set_enabled(usable);
}

namespace {
// A handle that is already set wins over the path. A failed lookup is logged and leaves the handle
// empty, which the callers' later code tolerates.
template <class T>
void Link(engine::Handle<T>& handle, const std::string& path, const engine::GameObject* from) {
  if (handle || path.empty()) return;
  engine::GameObject* target = from->Find(path);
  handle = target ? target->GetComponent<T>() : nullptr;
  if (!handle)
    engine::Debug::LogError(from->name() + ": no " + engine::TypeName<T>() + " at \"" + path + "\"");
}
}  // namespace

void UIToggle::Awake() {
  Link(activeSprite, activeSpritePath, gameObject());
  for (const std::string& path : activateObjectPaths) {
    engine::GameObject* found = nullptr;
    // Starts at the parent and climbs until one ancestor resolves the path, so the nearest match
    // is taken when several would fit.
    for (engine::GameObject* at = gameObject()->parent(); at && !found; at = at->parent()) found = at->Find(path);
    if (found)
      activateObjects.emplace_back(found);
    else
      engine::Debug::LogError(gameObject()->name() + ": no object at \"" + path + "\" for the toggle to show");
  }
  // The paths are spent once resolved; kept, another pass over them would add the same objects
  // twice.
  activateObjectPaths.clear();
  // Goes straight to Apply because Set would return early when startsActive equals the initial
  // false, leaving the sprite and pages undrawn.
  Apply(startsActive, false);
}

UIToggle* UIToggle::GetActiveToggle(int group) {
  if (group == 0) return nullptr;
  for (UIToggle* t : engine::FindObjectsOfType<UIToggle>(true))
    if (t->group == group && t->value_) return t;
  return nullptr;
}

// Setting the current value again does nothing and reports nothing. When turning on, the rest of
// the group goes off before this toggle's value changes.
void UIToggle::Set(bool on, bool notify) {
  if (on == value_) return;
  if (group != 0) {
    if (!on && !optionCanBeNone) {
      bool otherOn = false;
      for (UIToggle* t : engine::FindObjectsOfType<UIToggle>(true))
        if (t != this && t->group == group && t->value_) otherOn = true;
      if (!otherOn) return;  // a group keeps one option on
    }
    if (on) {
      engine::Handle<UIToggle> self(this);
      // Handles are gathered before any handler runs, since a handler may destroy toggles of the
      // group, this one included; raw pointers from the search could dangle.
      std::vector<engine::Handle<UIToggle>> others;
      for (UIToggle* t : engine::FindObjectsOfType<UIToggle>(true))
        if (t != this && t->group == group) others.emplace_back(t);
      for (const auto& other : others) {
        // Uses Apply, not Set: Set would refuse to turn off the only toggle that is on when
        // optionCanBeNone is false.
        if (other && other->value_) other->Apply(false, notify);
        if (!self) return;  // a change handler destroyed it
      }
    }
  }
  Apply(on, notify);
}

// Does the change without any group checks; callers have made them. The value, sprite and objects
// are updated before onChange, so handlers see them in the new state.
void UIToggle::Apply(bool on, bool notify) {
  value_ = on;
  if (UIWidget* w = activeSprite.Get()) w->set_alpha(on ? 1.0f : 0.0f);
  for (const auto& go : activateObjects)
    if (go) go->SetActive(on);
  if (!notify) return;
  Scoped<UIToggle> scope(current, this);
  onChange.Invoke();
}

// Clicking the lit toggle of a group therefore leaves it on unless optionCanBeNone is set, because
// Set refuses the change.
void UIToggle::OnClick() { set_value(!value_); }

namespace {
// The first `limit` code points of UTF-8 text.
std::string CutToCodePoints(std::string text, int limit) {
  if (limit <= 0) return text;
  int count = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    // Bytes of the form 10xxxxxx continue a code point and are not counted, so a cut falls only
    // where a new one begins. With limit 2, "aéb" (4 bytes) is cut at index 3, giving "aé".
    if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
    if (count++ == limit) {
      text.resize(i);
      break;
    }
  }
  return text;
}

size_t CodePoints(const std::string& text) {
  return static_cast<size_t>(std::count_if(text.begin(), text.end(),
                                           [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}
}  // namespace

void UIInput::Awake() {
  Link(label, labelPath, gameObject());
  if (!label) label = gameObject()->GetComponentInChildren<UILabel>(true);
  // Text present before waking is held to the limit too, without raising onChange.
  value_ = CutToCodePoints(std::move(value_), characterLimit);
  UpdateLabel();
}

void UIInput::set_value(std::string text) {
  allSelected_ = false;
  text = CutToCodePoints(std::move(text), characterLimit);
  // Compared after the cut, so typing into a full field reports no change. The label is redrawn
  // either way.
  bool changed = text != value_;
  value_ = std::move(text);
  UpdateLabel();
  if (!changed) return;
  Scoped<UIInput> scope(current, this);
  onChange.Invoke();
}

void UIInput::Insert(std::string_view typed) {
  // Reads and clears the selection in one step: the first insertion after a tap replaces the text,
  // the next one appends.
  const bool over = std::exchange(allSelected_, false);
  set_value((over ? std::string() : value_) + std::string(typed));
}

void UIInput::DeleteBack() {
  if (std::exchange(allSelected_, false)) return set_value({});
  if (value_.empty()) return;
  // Steps back over continuation bytes to the start of the last code point. For "aé" (3 bytes) cut
  // goes from 2 to 1, leaving "a", not half a character.
  size_t cut = value_.size() - 1;
  while (cut > 0 && (static_cast<unsigned char>(value_[cut]) & 0xC0) == 0x80) --cut;
  set_value(value_.substr(0, cut));
}

void UIInput::Submit() {
  Scoped<UIInput> scope(current, this);
  onSubmit.Invoke();
}

void UIInput::UpdateLabel() {
  UILabel* l = label.Get();
  if (!l) return;
  // An empty value shows defaultText unmasked, even for a password. Escaping applies only when the
  // label reads markup; otherwise the escapes themselves would show.
  if (value_.empty())
    l->set_text(defaultText);
  else if (inputType == InputType::Password)
    l->set_text(std::string(CodePoints(value_), kPasswordMask));
  else
    l->set_text(l->supportEncoding ? EscapeMarkup(value_) : value_);
}

void UIProgressBar::set_value(float v) {
  // Must come before the clamp: a NaN passes through std::clamp and equals nothing, so every call
  // would count as a change.
  if (std::isnan(v)) {
    engine::Debug::LogError("UIProgressBar: value is not a number; using 0");
    v = 0;
  }
  v = std::clamp(v, 0.0f, 1.0f);
  // With 5 steps the values are 0, 0.25, 0.5, 0.75 and 1: 0.3 becomes round(1.2) / 4 = 0.25. A
  // single step would divide by zero, hence the test for more than 1.
  if (numberOfSteps > 1) v = std::round(v * (numberOfSteps - 1)) / (numberOfSteps - 1);
  if (v == value_) return;
  value_ = v;
  UpdateVisual();
  Scoped<UIProgressBar> scope(current, this);
  onChange.Invoke();
}

void UIProgressBar::Awake() {
  Link(foregroundWidget, foregroundPath, gameObject());
  UpdateVisual();
}

void UIProgressBar::UpdateVisual() {
  if (auto* sprite = dynamic_cast<UISprite*>(foregroundWidget.Get())) sprite->fillAmount = value_;
}

void UISlider::OnDrag(Vector2 delta) {
  const UIWidget* fg = foregroundWidget.Get();
  float width = fg ? static_cast<float>(fg->width) : 0;
  // No foreground, or one without width, gives no scale to drag by, so the drag is ignored. At
  // width 200 a drag of 20 adds 0.1 before clamping and snapping.
  if (width <= 0) return;
  set_value(value() + delta.x / width);
}

void UILocalize::Refresh() {
  if (UILabel* label = gameObject()->GetComponent<UILabel>()) label->set_text(Localization::Get(key));
}

void UILocalize::OnEnable() {
  // Refreshes first because the language may have changed while this was disabled and not
  // subscribed.
  Refresh();
  token_ = Localization::onLocalize().Add([this] { Refresh(); });
}

void UILocalize::OnDisable() {
  // The subscribed lambda holds `this`, so it must not outlive the enabled period.
  Localization::onLocalize().Remove(token_);
  token_ = 0;
}

}  // namespace uikit
