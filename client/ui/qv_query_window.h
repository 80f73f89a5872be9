/*
 * Puts the behaviour in one base class and leaves two thin classes to hold an asset path and the
 * pointer to their single reusable instance. Callers use the static ShowQueryWindow overloads,
 * which get the instance from _Create and hand everything to SetInfo; the answer comes back later
 * through the callbacks. An empty callback is allowed and simply is not called.
 */
#pragma once
// The confirm dialog: a title, a body text in a scroll view, one button or a
// row of two, an optional check box, each answer tied to a callback. It is an
// overlay of its own, made on first use and reused; its animations run on
// real time, so it works while the game's time scale is 0. Main thread only.

#include <functional>
#include <string>
#include <string_view>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/uikit/ui_controls.h"
#include "platform/uikit/ui_layout.h"
#include "platform/uikit/ui_widget.h"

using Callback = std::function<void()>;
using CallbackBool = std::function<void(bool)>;

// Everything both dialog classes share; they differ in their asset only.
class QVQueryWindowBase : public engine::Component {
 public:
  // Replaces the whole question, even one still on screen, whose callbacks are then dropped
  // without being run. Empty title and button texts fall back to localized ones; content and
  // checkText are shown as given.
  void SetInfo(const std::string& title, const std::string& content, const std::string& confirmBtnText,
               const std::string& cancelBtnText, const std::string& checkText, Callback confirmCallback,
               Callback cancelCallback, CallbackBool checkCallback, bool isOneBtn, bool isCheck);
  // Does nothing while canClick() is false; otherwise go is compared with the button objects to
  // pick the callback.
  void BtnOnClickHandler(engine::GameObject* go);
  void OnConfirm(engine::GameObject* go);
  void OnCancel(engine::GameObject* go);
  // Passes on the box's current value and does not look at m_canClick, so it can report while the
  // dialog is still opening.
  void OnValueChange();
  // Opens the click gate without waiting for ShowWindow to settle.
  void CanBeClick() { m_canClick = true; }
  void _HideWindowProc();
  bool canClick() const { return m_canClick; }

  // A handle stays empty if the layout lacks its node, so test it before use.
  engine::Handle<uikit::UILabel> m_title;
  engine::Handle<uikit::UILabel> m_content;
  engine::Handle<uikit::UILabel> m_oneBtnLabel;
  engine::Handle<uikit::UILabel> m_twoBtnLeftLabel;
  engine::Handle<uikit::UILabel> m_twoBtnRightLabel;
  engine::Handle<uikit::UILabel> m_checkBoxLabel;
  engine::Handle<engine::GameObject> m_oneBtnGo;
  engine::Handle<engine::GameObject> m_twoBtnLeftGo;
  engine::Handle<engine::GameObject> m_twoBtnRightGo;
  engine::Handle<engine::GameObject> m_CheckBoxGo;
  engine::Handle<engine::GameObject> m_camera;
  // SetInfo overwrites the callbacks, possibly from inside one of them, so they are copied before
  // being called.
  Callback m_confirmCallback;
  Callback m_cancelCallback;
  CallbackBool m_CheckCallback;
  engine::Handle<uikit::UIToggle> m_Toggle;
  bool m_canClick = false;
  engine::Handle<uikit::UIScrollView> m_scrollView;

 protected:
  // The derived Awake and OnDestroy hide nothing of these: they must call them, or buttons stay
  // unwired and the toggle keeps its handler.
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // Creates the dialog of the class or reactivates it.
  template <class Self>
  static Self* CreateOrReuse(std::string_view asset);

 private:
  engine::Routine ShowWindow();
  engine::Routine HideWindow();
  void SetScale(float xy);
  // Identifies the handler on m_Toggle for removal in OnDestroy; 0 while there is none.
  int toggleToken_ = 0;
};

class QVQueryWindow : public QVQueryWindowBase {
 public:
  static constexpr const char* kAsset = "CommonWindows/QueryWindow_UI Root";

  // Returns at once and does not wait for an answer. With isOneBtn true only the confirm button
  // shows.
  static void ShowQueryWindow(const std::string& title, const std::string& content,
                              const std::string& confirmBtnText, const std::string& cancelBtnText,
                              Callback confirmCallback, Callback cancelCallback, bool isOneBtn);
  static void ShowQueryWindow(const std::string& title, const std::string& content,
                              const std::string& confirmBtnText, const std::string& cancelBtnText,
                              Callback confirmCallback, Callback cancelCallback);
  // Note the order: isCheck before isOneBtn.
  static void ShowQueryWindow(const std::string& title, const std::string& content,
                              const std::string& confirmBtnText, const std::string& cancelBtnText,
                              const std::string& checkText, Callback confirmCallback, Callback cancelCallback,
                              CallbackBool checkCallback, bool isCheck, bool isOneBtn);
  // Closes the dialog without running the confirm or cancel callback; does nothing if there is no
  // instance.
  static void HideWindowProc();
  // Shows the dialog as a side effect, still holding its last question, so follow it with SetInfo.
  // Null if the overlay could not be created.
  static QVQueryWindow* _Create();

  // Null until the first question and again after the object is destroyed; hiding the dialog
  // leaves it set.
  static QVQueryWindow* m_self;

 protected:
  void Awake() override;
  void OnDestroy() override;
};

// Has its own instance, so QVQueryWindow::HideWindowProc does not close it.
class QVBigQueryWindow : public QVQueryWindowBase {
 public:
  static constexpr const char* kAsset = "CommonWindows/BigQueryWindow_UI Root";

  static void ShowQueryWindow(const std::string& title, const std::string& content,
                              const std::string& confirmBtnText, const std::string& cancelBtnText,
                              Callback confirmCallback, Callback cancelCallback, bool isOneBtn);
  static void ShowQueryWindow(const std::string& title, const std::string& content,
                              const std::string& confirmBtnText, const std::string& cancelBtnText,
                              Callback confirmCallback, Callback cancelCallback);
  // Both flags are bool, so swapping them still compiles: true, false gives a check box with two
  // buttons, false, true one button and no box.
  static void ShowQueryWindow(const std::string& title, const std::string& content,
                              const std::string& confirmBtnText, const std::string& cancelBtnText,
                              const std::string& checkText, Callback confirmCallback, Callback cancelCallback,
                              CallbackBool checkCallback, bool isCheck, bool isOneBtn);
  static void HideWindowProc();
  static QVBigQueryWindow* _Create();

  static QVBigQueryWindow* m_self;

 protected:
  void Awake() override;
  void OnDestroy() override;
};
