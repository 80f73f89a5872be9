/*
 * Takes a question through one cycle: _Create supplies the dialog, SetInfo fills it and starts
 * ShowWindow, a click accepted by BtnOnClickHandler starts HideWindow and then runs the matching
 * callback, and HideWindow deactivates the object until the next question. m_canClick is the gate
 * between these phases: SetInfo clears it, the end of ShowWindow sets it and HideWindow clears it
 * again. SetInfo also stops both animations by name before it starts a new one, so the names must
 * match. The behaviour sits in the base class; a macro at the end defines the statics and
 * overrides of the two dialog classes.
 */
#include "client/ui/qv_query_window.h"

#include "client/core/qv_macro.h"
#include "client/ui/qv_overlay.h"
#include "client/ui/qv_widget_paths.h"
#include "platform/engine/log.h"
#include "platform/engine/scheduler.h"
#include "platform/events/messenger.h"
#include "platform/uikit/localization.h"
#include "platform/uikit/touch.h"

using events::Messenger;

// One pointer per class, set by its Awake and cleared by its OnDestroy, so the two dialogs are
// created and reused independently.
QVQueryWindow* QVQueryWindow::m_self = nullptr;
QVBigQueryWindow* QVBigQueryWindow::m_self = nullptr;

namespace {

const engine::Vector3 kRootPosition{0, 99, -1003};

// Handles that Awake could not fill are skipped, so a layout without, say, a check box still shows
// its question.
void SetText(const engine::Handle<uikit::UILabel>& label, const std::string& text) {
  if (label) label->set_text(text);
}

void SetActive(const engine::Handle<engine::GameObject>& go, bool on) {
  if (go) go->SetActive(on);
}

// Empty text asks for the default: an empty confirm text shows the localized entry for CONFIRM,
// while other text is shown as the caller gave it.
std::string OrKey(const std::string& text, std::string_view key) {
  return text.empty() ? uikit::Localization::Get(key) : text;
}

}  // namespace

// The broadcast goes out on each call, whether the dialog is created, reused or fails to load. A
// new root may already carry the component from its asset; one is added only if it does not.
// m_self is set by the class's Awake, not here, and the next call relies on it to find the
// instance.
template <class Self>
Self* QVQueryWindowBase::CreateOrReuse(std::string_view asset) {
  Messenger::Broadcast<>(QVMacro::CST_UIWINDOW_CREATE);
  if (Self::m_self) {
    Self::m_self->gameObject()->SetActive(true);
    return Self::m_self;
  }
  engine::GameObject* root = qvui::CreateOverlay(asset, kRootPosition);
  if (!root) return nullptr;
  Self* self = root->GetComponent<Self>();
  if (!self) self = root->AddComponent<Self>();
  return self;
}

void QVQueryWindowBase::Awake() {
  engine::GameObject* root = gameObject();
  m_camera = root->FindChild("Camera");
  engine::GameObject* cam = m_camera.Get();
  m_title = qvui::Get<uikit::UILabel>(cam, "Title");
  m_content = qvui::Get<uikit::UILabel>(cam, "ScrollView/Content");
  m_oneBtnGo = cam ? cam->Find("OneBtn") : nullptr;
  m_twoBtnLeftGo = cam ? cam->Find("TwoBtnLeft") : nullptr;
  m_twoBtnRightGo = cam ? cam->Find("TwoBtnRight") : nullptr;
  m_CheckBoxGo = cam ? cam->Find("CheckBox") : nullptr;
  m_oneBtnLabel = qvui::Get<uikit::UILabel>(cam, "OneBtn/Label");
  m_twoBtnLeftLabel = qvui::Get<uikit::UILabel>(cam, "TwoBtnLeft/Label");
  m_twoBtnRightLabel = qvui::Get<uikit::UILabel>(cam, "TwoBtnRight/Label");
  m_checkBoxLabel = qvui::Get<uikit::UILabel>(cam, "CheckBox/Label");
  // Only the camera and the buttons are reported; a missing title, content or check box passes
  // without a log line.
  if (!m_camera || !m_oneBtnGo || !m_twoBtnLeftGo || !m_twoBtnRightGo)
    engine::Debug::LogError("query dialog " + root->name() + ": its layout lacks the camera or a button");

  // Clicks reach BtnOnClickHandler by two routes: these listeners and the broadcast that OnEnable
  // subscribes to.
  for (const auto& btn : {m_oneBtnGo, m_twoBtnLeftGo, m_twoBtnRightGo})
    if (btn)
      if (auto* l = uikit::UIEventListener::Get(btn.Get()))
        qvui::OnClick(l->gameObject(), [this](engine::GameObject* go) { BtnOnClickHandler(go); });

  if (m_CheckBoxGo) m_Toggle = m_CheckBoxGo->GetComponent<uikit::UIToggle>();
  // Callers that pass a check callback expect it on every change of the box.
  if (m_Toggle) toggleToken_ = m_Toggle->onChange.Add([this] { OnValueChange(); });
  engine::DontDestroyOnLoad(root);
  m_scrollView = root->GetComponentInChildren<uikit::UIScrollView>(true);
}

// The broadcast is heard only while the object is active, so a hidden dialog takes no clicks from
// it; OnDisable undoes the subscription.
void QVQueryWindowBase::OnEnable() {
  m_canClick = false;
  Messenger::AddListener(QVMacro::CST_BTN_ONCLICK_BY_TIMESCALE_0, this, &QVQueryWindowBase::BtnOnClickHandler);
}

void QVQueryWindowBase::OnDisable() {
  CancelInvoke();
  Messenger::RemoveListener(QVMacro::CST_BTN_ONCLICK_BY_TIMESCALE_0, this, &QVQueryWindowBase::BtnOnClickHandler);
}

void QVQueryWindowBase::OnDestroy() {
  // The toggle's handler captures this, so it has to be removed before the object goes; a token of
  // 0 means none was added.
  if (m_Toggle && toggleToken_) m_Toggle->onChange.Remove(toggleToken_);
}

void QVQueryWindowBase::SetInfo(const std::string& title, const std::string& content,
                                const std::string& confirmBtnText, const std::string& cancelBtnText,
                                const std::string& checkText, Callback confirmCallback, Callback cancelCallback,
                                CallbackBool checkCallback, bool isOneBtn, bool isCheck) {
  SetText(m_content, content);
  SetText(m_checkBoxLabel, checkText);
  // The previous question may still be shrinking away; left running, HideWindow would deactivate
  // the object under the new one.
  StopCoroutine("HideWindow");
  SetText(m_title, OrKey(title, "TIP"));
  m_confirmCallback = std::move(confirmCallback);
  m_cancelCallback = std::move(cancelCallback);
  m_CheckCallback = std::move(checkCallback);
  // Confirm is the single button or the right one, cancel is the left one. BtnOnClickHandler
  // relies on the same mapping, so change both together. With one button, the cancel callback is
  // stored but no visible button leads to it.
  if (isOneBtn) {
    SetActive(m_twoBtnLeftGo, false);
    SetActive(m_twoBtnRightGo, false);
    SetActive(m_oneBtnGo, true);
    SetText(m_oneBtnLabel, OrKey(confirmBtnText, "CONFIRM"));
  } else {
    SetActive(m_twoBtnLeftGo, true);
    SetActive(m_twoBtnRightGo, true);
    SetActive(m_oneBtnGo, false);
    SetText(m_twoBtnRightLabel, OrKey(confirmBtnText, "CONFIRM"));
    SetText(m_twoBtnLeftLabel, OrKey(cancelBtnText, "CANCEL"));
  }
  SetActive(m_CheckBoxGo, isCheck);
  if (m_scrollView) m_scrollView->ResetPosition();
  // A new question restarts the opening rather than running two at once.
  StopCoroutine("ShowWindow");
  // If the dialog was already open this was true, and a click aimed at the old question could
  // answer the new one.
  m_canClick = false;
  StartCoroutine("ShowWindow", ShowWindow());
}

void QVQueryWindowBase::SetScale(float xy) {
  if (!m_camera) return;
  // A reference, because changes to a copy would not reach the transform; z keeps its value.
  engine::Vector3& s = m_camera->transform().localScale;
  s.x = xy;
  s.y = xy;
}

engine::Routine QVQueryWindowBase::ShowWindow() {
  const float growSpeed = 8;
  const float settleSpeed = 1;
  float last = engine::Time::realtimeSinceStartup();
  // The camera object is off for one frame. If the routine is stopped in that gap it stays off
  // until the next SetInfo runs ShowWindow again.
  SetActive(m_camera, false);
  SetScale(0.2f);
  co_await engine::NextFrame();
  SetActive(m_camera, true);
  // Read again so that the hidden frame does not count; otherwise a slow one would make the first
  // visible step jump.
  last = engine::Time::realtimeSinceStartup();
  co_await engine::NextFrame();
  float scale = 0.2f;
  for (;;) {
    const float now = engine::Time::realtimeSinceStartup();
    scale += (now - last) * growSpeed;
    last = now;
    // A long frame can carry the scale far past the peak (0.5 s adds 4), so it is cut to 1.05
    // before the way back begins.
    if (scale >= 1.05f) {
      SetScale(1.05f);
      scale = 1.05f;
      break;
    }
    SetScale(scale);
    co_await engine::NextFrame();
  }
  for (;;) {
    co_await engine::NextFrame();
    const float now = engine::Time::realtimeSinceStartup();
    scale -= (now - last) * settleSpeed;
    last = now;
    // Ends at exactly 1 whatever the last step was, and only here does the routine let clicks
    // through.
    if (scale < 1) {
      SetScale(1);
      m_canClick = true;
      co_return;
    }
    SetScale(scale);
  }
}

engine::Routine QVQueryWindowBase::HideWindow() {
  const float growSpeed = 10;
  m_canClick = false;
  float last = engine::Time::realtimeSinceStartup();
  // Shrinks from the scale it finds, so closing from 1 takes about 1 / 10 = 0.1 s. Without a
  // camera it starts at 0 and the object is deactivated one frame later.
  float scale = m_camera ? m_camera->transform().localScale.x : 0;
  co_await engine::NextFrame();
  for (;;) {
    const float now = engine::Time::realtimeSinceStartup();
    scale -= (now - last) * growSpeed;
    last = now;
    if (scale <= 0) {
      SetScale(0);
      gameObject()->SetActive(false);
      co_return;
    }
    SetScale(scale);
    co_await engine::NextFrame();
  }
}

void QVQueryWindowBase::BtnOnClickHandler(engine::GameObject* go) {
  if (!m_canClick) return;
  // Started before the callback on purpose of order: a callback that opens a new question reaches
  // SetInfo, which stops this HideWindow. Started afterwards, it would close the new question.
  StartCoroutine("HideWindow", HideWindow());
  if (!go) return;
  if (go == m_oneBtnGo.Get() || go == m_twoBtnRightGo.Get()) {
    if (m_confirmCallback) {
      Callback cb = m_confirmCallback;  // the callback may open a new question
      cb();
    }
  } else if (go == m_twoBtnLeftGo.Get()) {
    if (m_cancelCallback) {
      Callback cb = m_cancelCallback;
      cb();
    }
  }
}

// Runs the callback alone: unlike BtnOnClickHandler it neither checks m_canClick nor closes the
// dialog. The copy keeps the function alive if the callback replaces the member through SetInfo.
void QVQueryWindowBase::OnConfirm(engine::GameObject*) {
  if (m_confirmCallback) {
    Callback cb = m_confirmCallback;
    cb();
  }
}

void QVQueryWindowBase::OnCancel(engine::GameObject*) {
  if (m_cancelCallback) {
    Callback cb = m_cancelCallback;
    cb();
  }
}

void QVQueryWindowBase::OnValueChange() {
  if (m_CheckCallback && m_Toggle) {
    CallbackBool cb = m_CheckCallback;
    cb(m_Toggle->value());
  }
}

// Closes at once, without the shrinking animation, and drops the cancel callback without running
// it.
void QVQueryWindowBase::_HideWindowProc() {
  m_cancelCallback = nullptr;
  gameObject()->SetActive(false);
}

// ---- the two classes ----

#define QV_QUERY_WINDOW_STATICS(Class)                                                                          \
  void Class::Awake() {                                                                                         \
    m_self = this;                                                                                              \
    QVQueryWindowBase::Awake();                                                                                 \
  }                                                                                                             \
  void Class::OnDestroy() {                                                                                     \
    QVQueryWindowBase::OnDestroy();                                                                             \
    if (m_self == this) m_self = nullptr;                                                                       \
  }                                                                                                             \
  Class* Class::_Create() { return CreateOrReuse<Class>(kAsset); }                                              \
  void Class::ShowQueryWindow(const std::string& title, const std::string& content,                             \
                              const std::string& confirmBtnText, const std::string& cancelBtnText,              \
                              Callback confirmCallback, Callback cancelCallback, bool isOneBtn) {               \
    if (Class* w = _Create())                                                                                   \
      w->SetInfo(title, content, confirmBtnText, cancelBtnText, "", std::move(confirmCallback),                 \
                 std::move(cancelCallback), nullptr, isOneBtn, false);                                          \
  }                                                                                                             \
  void Class::ShowQueryWindow(const std::string& title, const std::string& content,                             \
                              const std::string& confirmBtnText, const std::string& cancelBtnText,              \
                              Callback confirmCallback, Callback cancelCallback) {                              \
    ShowQueryWindow(title, content, confirmBtnText, cancelBtnText, std::move(confirmCallback),                  \
                    std::move(cancelCallback), false);                                                          \
  }                                                                                                             \
  void Class::ShowQueryWindow(const std::string& title, const std::string& content,                             \
                              const std::string& confirmBtnText, const std::string& cancelBtnText,              \
                              const std::string& checkText, Callback confirmCallback, Callback cancelCallback, \
                              CallbackBool checkCallback, bool isCheck, bool isOneBtn) {                        \
    if (Class* w = _Create())                                                                                   \
      w->SetInfo(title, content, confirmBtnText, cancelBtnText, checkText, std::move(confirmCallback),          \
                 std::move(cancelCallback), std::move(checkCallback), isOneBtn, isCheck);                       \
  }                                                                                                             \
  void Class::HideWindowProc() {                                                                                \
    if (m_self) m_self->_HideWindowProc();                                                                      \
  }

// Each expansion gives one class its own m_self and kAsset. OnDestroy clears m_self only if it
// still points at this object, so a newer instance is not forgotten. If _Create returns null, the
// question is dropped and no callback runs. The overloads without a check text pass isCheck as
// false, and the shortest one asks for two buttons. SetInfo takes isOneBtn before isCheck, the
// reverse of ShowQueryWindow, so the macro swaps them.
QV_QUERY_WINDOW_STATICS(QVQueryWindow)
QV_QUERY_WINDOW_STATICS(QVBigQueryWindow)
