#pragma once
// Controls: button, toggle (with groups), text input, progress bar and
// slider, and localised labels. Each reports changes through a callback list
// while its class's `current` names the control that changed.

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/uikit/touch.h"
#include "platform/uikit/ui_types.h"
#include "platform/uikit/ui_widget.h"

namespace uikit {

class UIButton : public engine::Component, public TouchTarget {
 public:
  ENGINE_CLONEABLE(UIButton)

  Callbacks<> onClick;
  static UIButton* current;

  // Enabled, with an enabled collider on its object (when it has one).
  bool isEnabled() const;
  // Switches the collider on the object.
  void set_isEnabled(bool on);

  // Usable: the button's first sprite back on its own atlas and its first
  // label's gradient on; not usable: the sprite gray and the gradient off.
  // The button's collider is enabled exactly when usable.
  static void SetUIButtonUsable(engine::GameObject* btn, bool usable);

  void OnClick() override;

  // No colour change of its own on hover and press (a copy drawn above a
  // mask keeps the look of the original).
  bool dontAutoChangeColor = false;
};

class UIToggle : public engine::Component, public TouchTarget {
 public:
  ENGINE_CLONEABLE(UIToggle)

  // Toggles of one group (not 0) are exclusive: turning one on turns the
  // others off first (each reporting its change).
  int group = 0;
  // The value it wakes with (no change reported).
  bool startsActive = false;
  // Whether the last toggle of a group that is on may be turned off.
  bool optionCanBeNone = false;
  // Shown while on (alpha 1), hidden while off (alpha 0).
  engine::Handle<UIWidget> activeSprite;
  // Layouts name it by path below the toggle's object.
  std::string activeSpritePath;
  Callbacks<> onChange;
  // Objects shown while on and hidden while off (a tab's pages).
  std::vector<engine::Handle<engine::GameObject>> activateObjects;
  // Layouts name them by path from the nearest ancestor that holds the path.
  std::vector<std::string> activateObjectPaths;
  static UIToggle* current;

  bool value() const { return value_; }
  void set_value(bool on) { Set(on, true); }
  void Set(bool on, bool notify = true);
  // The toggle of the group that is on; nullptr for none.
  static UIToggle* GetActiveToggle(int group);

  void OnClick() override;

 protected:
  void Awake() override;

 private:
  void Apply(bool on, bool notify);
  bool value_ = false;
};

class UIInput : public engine::Component, public TouchTarget {
 public:
  ENGINE_CLONEABLE(UIInput)

  // Password: the label shows one mask character per character typed; the
  // value stays as typed for the code.
  enum class InputType { Standard, Password };
  static constexpr char kPasswordMask = '*';

  // Shows the value (escaped when it reads markup; masked for a password), or
  // defaultText when the value is empty. Empty: the first label on or under
  // the object.
  engine::Handle<UILabel> label;
  std::string labelPath;  // layouts: path below the input's object
  std::string defaultText;
  // Most characters (code points) kept; 0 for no limit.
  int characterLimit = 0;
  InputType inputType = InputType::Standard;
  Callbacks<> onChange;
  Callbacks<> onSubmit;
  static UIInput* current;

  const std::string& value() const { return value_; }
  // Cut to the limit; reports a change.
  void set_value(std::string text);
  // Typing at the end of the value (as the keyboard does); typing over the
  // whole text when a tap has just selected it.
  void Insert(std::string_view typed);
  // The key that deletes: the selected text, or the last character.
  void DeleteBack();
  void Submit();
  bool isSelected() const { return selected_; }
  void set_isSelected(bool on) { selected_ = on; }

  // A tap focuses the field with all its text selected, so a remembered
  // value is typed over rather than added to.
  void OnClick() override {
    selected_ = true;
    allSelected_ = true;
  }

 protected:
  void Awake() override;

 private:
  void UpdateLabel();
  std::string value_;
  bool selected_ = false;
  bool allSelected_ = false;
};

class UIProgressBar : public engine::Component {
 public:
  ENGINE_CLONEABLE(UIProgressBar)

  // Its fill amount follows the value (when it is a sprite).
  engine::Handle<UIWidget> foregroundWidget;
  std::string foregroundPath;  // layouts: path below the bar's object
  // More than 1: the value snaps to that many evenly spaced steps.
  int numberOfSteps = 0;
  Callbacks<> onChange;
  static UIProgressBar* current;

  float value() const { return value_; }
  // Clamped to 0..1 (a value that is not a number gives 0, logged);
  // reports a change.
  void set_value(float v);

 protected:
  void Awake() override;
  void UpdateVisual();

 private:
  float value_ = 1;
};

// A progress bar the player drags: horizontal drags move the value by the
// drag's share of the foreground's width.
class UISlider : public UIProgressBar, public TouchTarget {
 public:
  ENGINE_CLONEABLE(UISlider)

  void OnDrag(Vector2 delta) override;
};

// Shows the localised text of `key` in the label on its object, and again
// whenever the language changes.
class UILocalize : public engine::Component {
 public:
  ENGINE_CLONEABLE(UILocalize)
  // Copies subscribe for themselves when enabled.
  UILocalize(const UILocalize& other) : engine::Component(other), key(other.key) {}
  UILocalize() = default;

  std::string key;
  void Refresh();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  int token_ = 0;
};

}  // namespace uikit
