#pragma once
// The window stack: full-screen windows by id, one visible at a time. The
// manager sits on the UI root object (its UI camera and, below it,
// "Camera/ChildRoot"); every stacked window hangs under the named UI system's
// UI parent. Main thread only.

#include "client/core/qv_stack.h"
#include "client/ui/qv_window_id.h"
#include "platform/engine/camera.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"

class QVTutorialInfo;  // the record CST_FINISHED_TUTORIAL carries (null here)

// Base of the windows the stack manages.
class QVUIWindow : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVUIWindow)

  // Notices from the stack.
  enum : int { kMsgCreated = 1, kMsgShown = 3, kMsgHidden = 4, kMsgClosed = 5 };

  int m_wndID = 0;
  int WndID() const { return m_wndID; }
  void SetWndID(int id) { m_wndID = id; }

  virtual void MsgProc(int msgID, void* userData);
};

class QVUIWindowMgr : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVUIWindowMgr)
  static bool CreateWindow(int wndID, engine::GameObject* go);
  static bool CreateWindow(QVWindowID wndID, engine::GameObject* go);
  static void CloseWindow(int wndID);
  static void CloseWindow(QVWindowID wndID);
  static void DestroyWindowOnly(QVWindowID wndID);
  static QVUIWindowMgr* SharedInstance() { return m_self; }

  bool IsEmpty() const;
  bool _IsExist(int wndID) const;
  // The window on top; nullptr when the stack is empty.
  QVUIWindow* GetTop() const;
  int GetStackSize() const;

  void SetUICameraSize(int size);
  void ResetUICameraSize() { SetUICameraSize(4); }

  // Event handlers.
  void CloseAll();
  void SetVisable(bool visable);
  void HideTopWindow(bool hide);

  void DelayToSendTutorialMsg();

  static QVUIWindowMgr* m_self;
  static QVWindowID m_staCurrWindowId;

  engine::GameObject* m_wndRoot = nullptr;  // not used
  engine::Handle<engine::Camera> m_camera;
  // The UI root's size settings (set by SetUICameraSize).
  int m_manualHeight = 720;
  int m_minimumHeight = 720;
  int m_maximumHeight = 720;
  int m_manualWidth = 1280;
  float m_orthographicSize = 4;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  bool _CreateWindow(int wndID, engine::GameObject* go);
  void _CloseWindow(int wndID);
  void _DestroyWindow(int wndID);
  // Drops windows whose objects were destroyed behind the stack's back.
  void Prune();
  void MakeDragCursor();

  // The drag cursor's root this stack made; it goes with the stack.
  engine::Handle<engine::GameObject> m_cursorRoot;
  QVStack<engine::Handle<QVUIWindow>> m_wndStack;
  bool subscribed_ = false;
};
