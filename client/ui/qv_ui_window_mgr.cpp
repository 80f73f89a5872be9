/*
 * Keeps the stack of UI windows, keyed by window id, with the top one shown and those below it
 * switched off. The static calls pass to the one live manager and do nothing while there is none.
 * Opening, closing and showing send each window its message codes, and m_staCurrWindowId records
 * the id last brought to the front. The stack holds handles, so a window destroyed elsewhere
 * leaves an empty entry that is pruned or skipped. The manager's own object is switched on when a
 * window opens and off when _CloseWindow finds the stack empty.
 */
#include "client/ui/qv_ui_window_mgr.h"

#include <string>

#include "client/core/qv_macro.h"
#include "client/ui/qv_ui_cursor.h"
#include "client/ui/qv_ui_system.h"
#include "client/ui/qv_ui_widget_kinds.h"
#include "client/ui/qv_window_asset.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "platform/events/messenger.h"

using events::Messenger;

QVUIWindowMgr* QVUIWindowMgr::m_self = nullptr;
QVWindowID QVUIWindowMgr::m_staCurrWindowId = QVWindowID::E_WINDOW_ID_START;

// Does nothing by default, so an object that was given a plain QVUIWindow ignores every message.
void QVUIWindow::MsgProc(int /*msgID*/, void* /*userData*/) {}

namespace {
void SendMsg(QVUIWindow* wnd, int code) {
  if (wnd) wnd->MsgProc(code, nullptr);
}
}  // namespace

bool QVUIWindowMgr::CreateWindow(int wndID, engine::GameObject* go) {
  if (!m_self) return false;
  // Sent before the object is checked, so listeners hear it even when a null object makes the call
  // return false.
  Messenger::Broadcast<>(QVMacro::CST_UIWINDOW_CREATE);
  return m_self->_CreateWindow(wndID, go);
}

bool QVUIWindowMgr::CreateWindow(QVWindowID wndID, engine::GameObject* go) {
  return CreateWindow(static_cast<int>(wndID), go);
}

void QVUIWindowMgr::CloseWindow(int wndID) {
  if (m_self) m_self->_CloseWindow(wndID);
}

void QVUIWindowMgr::CloseWindow(QVWindowID wndID) { CloseWindow(static_cast<int>(wndID)); }

void QVUIWindowMgr::DestroyWindowOnly(QVWindowID wndID) {
  if (m_self) m_self->_DestroyWindow(static_cast<int>(wndID));
}

void QVUIWindowMgr::Awake() {
  m_self = this;
  m_staCurrWindowId = QVWindowID::E_WINDOW_ID_START;
  // _CloseWindow invokes the method by this string, so the two names must stay the same.
  BindMethod("DelayToSendTutorialMsg", &QVUIWindowMgr::DelayToSendTutorialMsg);
  engine::DontDestroyOnLoad(gameObject());
  engine::Resources::UnloadUnusedAssets();
  Messenger::AddListener(QVMacro::CST_UIWINDOW_CLOSE_ALL, this, &QVUIWindowMgr::CloseAll);
  Messenger::AddListener(QVMacro::CST_UIWINDOW_VISABLE, this, &QVUIWindowMgr::SetVisable);
  Messenger::AddListener(QVMacro::CST_UIWINDOW_HIDE_TOP_WINDOW, this, &QVUIWindowMgr::HideTopWindow);
  subscribed_ = true;
  if (!m_camera) m_camera = gameObject()->GetComponentInChildren<engine::Camera>(true);
  engine::GameObject* childRoot = gameObject()->Find("Camera/ChildRoot");
  if (!childRoot) {
    engine::Debug::LogError("QVUIWindowMgr: no \"Camera/ChildRoot\" under " + gameObject()->name());
    childRoot = gameObject();
  }
  // Has to run before the first window is opened, since _CreateWindow parents windows under the
  // object made here and falls back to the manager's own object without it.
  QVUISystem::Instance()->Init(childRoot);
  MakeDragCursor();
  // Hidden until the first window. The listeners stay registered while the object is off and are
  // removed only in OnDestroy.
  gameObject()->SetActive(false);
}

// The drag cursor stands on a root of its own beside the stack's root, which
// is hidden while the stack is empty: windows off the stack drag slots too.
void QVUIWindowMgr::MakeDragCursor() {
  // A cursor made elsewhere is used as it is; m_cursorRoot then stays empty, so OnDestroy does not
  // destroy what this manager did not make.
  if (QVUICursor::instance) return;
  qvui::RegisterWidgetKinds();
  engine::GameObject* root = qvui::InstantiateAsset("CommonWindows/UICursorRoot", "QVUIWindowMgr");
  if (!root) return;
  engine::DontDestroyOnLoad(root);
  m_cursorRoot = root;
}

void QVUIWindowMgr::OnDestroy() {
  if (subscribed_) {
    Messenger::RemoveListener(QVMacro::CST_UIWINDOW_CLOSE_ALL, this, &QVUIWindowMgr::CloseAll);
    Messenger::RemoveListener(QVMacro::CST_UIWINDOW_VISABLE, this, &QVUIWindowMgr::SetVisable);
    Messenger::RemoveListener(QVMacro::CST_UIWINDOW_HIDE_TOP_WINDOW, this, &QVUIWindowMgr::HideTopWindow);
    subscribed_ = false;
  }
  // Cleared only when it still points here, as a newer manager's Awake may already have taken it
  // over.
  if (m_self == this) m_self = nullptr;
  if (engine::GameObject* cursor = m_cursorRoot.Get()) engine::Destroy(cursor);
}

void QVUIWindowMgr::Prune() {
  auto& list = m_wndStack.GetDataList();
  // Goes from the end so that a removal does not shift the entries still to be looked at.
  for (int i = static_cast<int>(list.size()) - 1; i >= 0; --i)
    if (!list[static_cast<size_t>(i)]) m_wndStack.Remove(i);
}

bool QVUIWindowMgr::IsEmpty() const {
  for (const auto& w : m_wndStack.GetDataList())
    if (w) return false;
  return true;
}

bool QVUIWindowMgr::_IsExist(int wndID) const {
  for (const auto& w : m_wndStack.GetDataList())
    if (w && w->m_wndID == wndID) return true;
  return false;
}

QVUIWindow* QVUIWindowMgr::GetTop() const {
  const auto& list = m_wndStack.GetDataList();
  for (auto it = list.rbegin(); it != list.rend(); ++it)
    if (*it) return it->Get();
  return nullptr;
}

int QVUIWindowMgr::GetStackSize() const {
  int n = 0;
  for (const auto& w : m_wndStack.GetDataList())
    if (w) ++n;
  return n;
}

bool QVUIWindowMgr::_CreateWindow(int wndID, engine::GameObject* go) {
  if (!go) return false;
  // Keeps ids unique on the stack. With A below B, opening A again removes the old A, hides B and
  // leaves B below the new A.
  _CloseWindow(wndID);
  Prune();

  QVUIWindow* wnd = go->GetComponent<QVUIWindow>();
  if (!wnd) wnd = go->AddComponent<QVUIWindow>();

  if (QVUIWindow* top = GetTop()) {
    // Sent before the object is switched off, so the window handles it while still active.
    SendMsg(top, QVUIWindow::kMsgHidden);
    if (top->gameObject()) top->gameObject()->SetActive(false);
  }
  // The root goes on before the new window joins it: a window made active
  // and then parented under a root that is still off would be switched off
  // and on again, and enabled twice.
  gameObject()->SetActive(true);

  engine::GameObject* parent = QVUISystem::Instance()->parentTran.Get();
  if (!parent) parent = gameObject();
  go->SetParent(parent, false);
  go->transform().localPosition = engine::Vector3{};
  go->transform().localScale = engine::Vector3::one();
  // The window's OnEnable can run here, before it has its id and before it is on the stack.
  go->SetActive(true);

  wnd->m_wndID = wndID;
  m_wndStack.Push(engine::Handle<QVUIWindow>(wnd));
  SendMsg(wnd, QVUIWindow::kMsgCreated);
  SendMsg(wnd, QVUIWindow::kMsgShown);

  // Written after the messages, so a created or shown handler that reads it still finds the
  // earlier value.
  m_staCurrWindowId = static_cast<QVWindowID>(wndID);
  return true;
}

void QVUIWindowMgr::_CloseWindow(int wndID) {
  // An empty entry above the window would make it look as if it were not the top, and the one
  // below would never be shown.
  Prune();
  auto& list = m_wndStack.GetDataList();
  for (size_t i = 0; i < list.size(); ++i) {
    QVUIWindow* wnd = list[i].Get();
    if (!wnd || wnd->m_wndID != wndID) continue;
    // Worked out before Remove, because list refers to the live stack and shrinks with it.
    const bool wasTop = i + 1 == list.size();
    m_wndStack.Remove(static_cast<int32_t>(i));
    SendMsg(wnd, QVUIWindow::kMsgClosed);
    // Takes effect at the end of the frame, so wnd stays usable for the rest of this call.
    engine::Destroy(wnd->gameObject());
    if (wasTop) {
      if (QVUIWindow* top = GetTop()) {
        m_staCurrWindowId = static_cast<QVWindowID>(top->m_wndID);
        top->gameObject()->SetActive(true);
        SendMsg(top, QVUIWindow::kMsgShown);
      } else {
        m_staCurrWindowId = QVWindowID::E_WINDOW_ID_MAX;
        Invoke("DelayToSendTutorialMsg", 0.001f);
      }
    }
    break;
  }
  // Also reached when no window had the id, so closing an unknown id on an empty stack still hides
  // the root.
  if (IsEmpty()) gameObject()->SetActive(false);
}

// Unlike _CloseWindow, it neither shows the window below, nor updates the current id, nor hides
// the root.
void QVUIWindowMgr::_DestroyWindow(int wndID) {
  Prune();
  auto& list = m_wndStack.GetDataList();
  for (size_t i = 0; i < list.size(); ++i) {
    QVUIWindow* wnd = list[i].Get();
    if (!wnd || wnd->m_wndID != wndID) continue;
    m_wndStack.Remove(static_cast<int32_t>(i));
    SendMsg(wnd, QVUIWindow::kMsgClosed);
    engine::Destroy(wnd->gameObject());
    return;
  }
}

void QVUIWindowMgr::DelayToSendTutorialMsg() {
  Messenger::Broadcast<>(QVMacro::CST_UIWINDOW_EMPTY_BY_CLOSE);
  Messenger::Broadcast<const QVTutorialInfo*>(QVMacro::CST_FINISHED_TUTORIAL, nullptr);
  Messenger::Broadcast<bool>(QVMacro::CST_FINISHED_WEAK_TUTORIAL, true);
}

void QVUIWindowMgr::CloseAll() {
  // Copy first: a window's close code may touch the stack.
  std::vector<engine::Handle<QVUIWindow>> windows = m_wndStack.GetDataList();
  // Emptied before the close messages go out, so a handler that closes a window by id finds
  // nothing to close twice.
  m_wndStack.Clear();
  for (auto& h : windows) {
    if (QVUIWindow* wnd = h.Get()) {
      SendMsg(wnd, QVUIWindow::kMsgClosed);
      // The handle is tested again because the close message may have destroyed the object.
      // Destruction is immediate so that the windows are gone before unused assets are unloaded.
      if (h) engine::DestroyImmediate(wnd->gameObject());
    }
  }
  engine::Resources::UnloadUnusedAssets();
  m_staCurrWindowId = QVWindowID::E_WINDOW_ID_MAX;
}

void QVUIWindowMgr::SetVisable(bool visable) {
  // With no window there is nothing to show, so the root stays off; a request to hide is always
  // followed.
  if (visable && IsEmpty()) return;
  gameObject()->SetActive(visable);
}

void QVUIWindowMgr::HideTopWindow(bool hide) {
  QVUIWindow* top = GetTop();
  if (!top) return;
  // Hiding sends no message and leaves the current id alone; showing again sends the shown
  // message. The window keeps its place on the stack both ways.
  if (hide) {
    top->gameObject()->SetActive(false);
  } else {
    m_staCurrWindowId = static_cast<QVWindowID>(top->m_wndID);
    top->gameObject()->SetActive(true);
    SendMsg(top, QVUIWindow::kMsgShown);
  }
}

void QVUIWindowMgr::SetUICameraSize(int size) {
  if (size <= 0) {
    engine::Debug::LogError("QVUIWindowMgr.SetUICameraSize: size must be positive, got " + std::to_string(size));
    return;
  }
  // Whole-number division: size 2 gives 360 by 640, while size 3 gives 240 by 426 with the
  // fraction dropped.
  m_manualHeight = m_minimumHeight = m_maximumHeight = 720 / size;
  m_manualWidth = 1280 / size;
  m_orthographicSize = static_cast<float>(size);
}
