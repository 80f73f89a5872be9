#pragma once
// Small components that time, move or fade their object: delayed hide and
// self-destruction, show/hide after a time, straight moves with
// acceleration and panel alpha fades. Game time is the scaled clock.

#include <functional>
#include <map>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/routine.h"
#include "platform/engine/vector_math.h"
#include "platform/uikit/ui_layout.h"
#include "platform/uikit/ui_widget.h"

// Deactivates its object m_delay s after its first activation.
class QVGODelayDeactive : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVGODelayDeactive)
  float m_delay = 1;
  static QVGODelayDeactive* Create(engine::GameObject* go, float delay);

 protected:
  void Start() override;
  void Awake() override { BindMethod("Deactive", &QVGODelayDeactive::Deactive); }

 private:
  void Deactive() { gameObject()->SetActive(false); }
};

// Destroys its object m_delay s after its first activation.
class QVGOKillSelf : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVGOKillSelf)
  float m_delay = 1;
  static QVGOKillSelf* Create(engine::GameObject* go, float delay);

 protected:
  void Start() override;
  void Awake() override { BindMethod("Kill", &QVGOKillSelf::Kill); }

 private:
  void Kill() { engine::Destroy(gameObject()); }
};

class ActiveAfterTime : public engine::Component {
 public:
  ENGINE_CLONEABLE(ActiveAfterTime)
  engine::Handle<engine::GameObject> m_whichOne;
  float delay = 0;

 protected:
  void Awake() override { BindMethod("Show", &ActiveAfterTime::Show); }
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Show();
};

class UnactiveAfterTime : public engine::Component {
 public:
  ENGINE_CLONEABLE(UnactiveAfterTime)
  engine::Handle<engine::GameObject> m_whichOne;
  float lifetime = 0;

 protected:
  void Awake() override { BindMethod("Hide", &UnactiveAfterTime::Hide); }
  void OnEnable() override;
  void OnDisable() override { CancelInvoke("Hide"); }

 private:
  void Hide();
};

// Moves its object straight to a target at a speed that grows by m_alpha
// per second.
class QVMoveTowards : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVMoveTowards)
  std::function<void(engine::GameObject*)> m_onFinished;
  bool m_isUI = false;
  float m_alpha = 0;
  engine::Vector3 m_targetPos;
  float m_speed = 0;

  static QVMoveTowards* Create(engine::GameObject* go, float speed, float aSpeed, engine::Vector3 targetPos,
                               std::function<void(engine::GameObject*)> onFinished, bool isUI);
  void MoveToPosition(float speed, engine::Vector3 targetPos,
                      std::function<void(engine::GameObject*)> onFinished = nullptr);

 private:
  engine::Routine MoveRoutine();
};

// Fades a clipping panel to full or to none; removes itself when done and
// calls back once.
class ToolkitPanelTweenAlpha : public engine::Component {
 public:
  ENGINE_CLONEABLE(ToolkitPanelTweenAlpha)
  float m_toAlpha = 0;
  float m_time = 1;
  engine::Handle<uikit::UIPanel> m_uiPanelCS;
  std::function<void()> m_finishedCallback;
  bool m_isAdd = false;
  float m_speed = 1;

  static ToolkitPanelTweenAlpha* AlphaTo(engine::GameObject* panelObject, float to, float time,
                                         std::function<void()> finishedCallback = nullptr);
  static void DestroyTweenAlpha(engine::GameObject* panelObject);

 protected:
  void Start() override;
  void Update() override;

 private:
  bool done_ = false;
};

// Hides its object and children at first activation, shows them again after
// delayTime s.
class Delay : public engine::Component {
 public:
  ENGINE_CLONEABLE(Delay)
  float delayTime = 1;

 protected:
  void Awake() override { BindMethod("ShowAll", &Delay::ShowAll); }
  void Start() override;

 private:
  void ShowAll();
};

// An effect that hides itself one second after each time it is shown.
class QVTeXiaoOver : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVTeXiaoOver)

 protected:
  void OnEnable() override;

 private:
  engine::Routine Over();
};

// Left and right buttons paging a scroll view centred on one page at a time.
class PageTurn : public engine::Component {
 public:
  ENGINE_CLONEABLE(PageTurn)
  engine::Handle<engine::GameObject> LeftBtn;
  engine::Handle<engine::GameObject> RightBtn;
  engine::Handle<uikit::UICenterOnChild> CurUICenterOnChild;

  void LeftBtnClick();
  void RightBtnClick();
  void SetLeftRightBtns();
  void Reset();
  void Init() { SetLeftRightBtns(); }
  int curPage() const { return m_curPage; }

 protected:
  void Start() override;
  void CenterOnCurrent();

  std::map<int, engine::Handle<engine::GameObject>> m_pagesDic;
  int m_perPageNum = 1;
  int m_curPage = 1;
};
