#pragma once
// Small components that time, move or fade their object: delayed hide and
// self-destruction, show/hide after a time, delayed animation, straight and
// arced moves, panel alpha fades, flip-books, atlas cells and material
// tiles, and a panel stretched to the screen. Game time is the scaled clock.

#include <functional>
#include <map>
#include <string>

#include "client/core/qv_model_parts.h"
#include "platform/engine/animator.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/routine.h"
#include "platform/engine/vector_math.h"
#include "platform/tween/tween.h"
#include "platform/uikit/ui_atlas.h"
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

// At first activation pauses the animator and lets it run m_delay s later.
class DelayToPlayAnim : public engine::Component {
 public:
  ENGINE_CLONEABLE(DelayToPlayAnim)
  engine::Handle<engine::Animator> m_animator;
  float m_delay = 0;

 protected:
  void Awake() override { BindMethod("Play", &DelayToPlayAnim::Play); }
  void Start() override;

 private:
  void Play();
};

// At first activation, after m_delay s, cross-fades the object's clip
// animation to m_animName, looping or once.
class DelayToPlayAnimEx : public engine::Component {
 public:
  ENGINE_CLONEABLE(DelayToPlayAnimEx)
  std::string m_animName;
  float m_delay = 0;
  bool m_isLoop = false;

 protected:
  void Awake() override { BindMethod("Play", &DelayToPlayAnimEx::Play); }
  void Start() override;

 private:
  void Play();
  engine::Handle<QVAnimation> m_anim;
};

// A flip-book over all sprites of the sprite's atlas, m_Times frames a
// second; once through unless m_Loop.
class QVUIFlash : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVUIFlash)
  bool m_Loop = false;
  int32_t m_Times = 0;
  float m_GoTime = 0;
  float m_MaxTime = 0;
  bool m_bLooping = true;
  engine::Handle<uikit::UISprite> m_UISprite;
  int m_MaxSprint = 0;
  int m_NowSprint = 0;

 protected:
  void Start() override;
  void Update() override;

 private:
  void Step();
};

// A pop-in on real time each time the object is enabled: 0.2 up to 1.2,
// then back to 1.
class QVTweenScaleInOut : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVTweenScaleInOut)
  float m_zoomInSpeed = 8;
  float m_zoomOutSpeed = 1;

 protected:
  void OnEnable() override;

 private:
  engine::Routine Pop();
};

// Flies from m_starPos to m_endPos over and over while enabled.
class QVLoopFlying : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVLoopFlying)
  engine::Vector3 m_starPos;
  engine::Vector3 m_endPos;
  float m_speed = 20;

 protected:
  void OnEnable() override;

 private:
  engine::Routine Fly();
};

// Mirrors its object's world rotation once, at first activation.
class FlipEffect : public engine::Component {
 public:
  ENGINE_CLONEABLE(FlipEffect)

 protected:
  void Start() override;
};

// Steps the sprite's atlas entry through a grid of SpriteLine x SpriteRow
// cells every rate s; puts the entry back when disabled.
class OrderByAtlas : public engine::Component {
 public:
  ENGINE_CLONEABLE(OrderByAtlas)
  int SpriteLine = 2;
  int SpriteRow = 4;
  float rate = 0.1f;
  uikit::UISpriteData* m_spriteData = nullptr;
  int m_spriteX = 0, m_spriteY = 0, m_spriteWidth = 0, m_spriteHeight = 0;
  int m_curLine = 1;
  int m_curRow = 1;

 protected:
  void Awake() override { BindMethod("Step", &OrderByAtlas::Step); }
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Step();
  engine::Handle<uikit::UISprite> sprite_;
  engine::Handle<uikit::UIAtlas> atlas_;  // owner of m_spriteData
  std::string entryName_;
  uikit::UISpriteData* Entry();
};

// Steps the renderer's material through an XTile x YTile sheet of tiles,
// left to right and top to bottom, one tile every interval s.
class TextureTileAnimationEx : public engine::Component {
 public:
  ENGINE_CLONEABLE(TextureTileAnimationEx)
  int XTile = 1;
  int YTile = 1;
  float interval = 0.05f;
  bool loop = true;
  // The renderer's shared material rather than its own; our renderers hold
  // their own copies, so both are the renderer's first material.
  bool share = false;
  float _xRev = 1, _yRev = 1;
  float m_timer = 0;
  int index = 0;
  int tileCount = 1;
  QVMaterial* material = nullptr;
  uikit::Vector2 tileOffset;

 protected:
  void OnEnable() override;
  void OnDisable() override { SetWantsEveryFrame(false); }
  void Start() override;
  void Update() override;

 private:
  QVMaterial* Material();
  engine::Handle<QVRenderer> renderer_;  // owner of material
};

// Flies its object once along an arc through a raised middle point.
class QVParabolaMove : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVParabolaMove)
  static QVParabolaMove* Create(engine::GameObject* go, engine::Vector3 srcPos, engine::Vector3 destPos, float speed,
                                float hight, tween::EaseType easeType);
  // Height 2, linear.
  static QVParabolaMove* Create(engine::GameObject* go, engine::Vector3 srcPos, engine::Vector3 destPos, float speed);
  // Through srcPos, (destPos.x / 2, hight, destPos.z / 2) and destPos (world
  // positions), facing along the way, in 1 / speed s (1 s for no speed).
  void Move(engine::Vector3 srcPos, engine::Vector3 destPos, float speed, float hight, tween::EaseType easeType);
};

enum class ScreenDirection { horizontal = 0, vertical = 1 };

// At first activation stretches a clipping panel's clip region to the screen
// along one side, whose design length is `size`, and scales the object
// uniformly by its scale on the other side.
class SubPanelPosition : public engine::Component {
 public:
  ENGINE_CLONEABLE(SubPanelPosition)
  ScreenDirection screenDirection = ScreenDirection::horizontal;
  float size = 0;
  engine::Handle<engine::GameObject> parent;
  engine::Handle<engine::GameObject> child;
  float ScaleSize = 1;
  float rateX = 1, rateY = 1;
  engine::Handle<uikit::UIPanel> PanelScript;

 protected:
  void Start() override;
};

namespace qvui {

// Waits `seconds` of game time, then runs the step; started on the component
// whose step it is, so it ends with that component.
engine::Routine After(float seconds, std::function<void()> step);

}  // namespace qvui
