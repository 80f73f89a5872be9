#pragma once
// Tweens on the engine clock: the toolkit's widget tweens (scale, position,
// colour, height; once, looping or ping-pong) and a path move through given
// world points with easing. Each is a component on the object it animates and
// steps in Update on game time (real time with ignoreTimeScale), so the
// virtual clock drives it; while one plays the pump steps every frame.
// Main thread only.

#include <functional>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/vector_math.h"
#include "platform/uikit/ui_types.h"

namespace tween {

enum class EaseType {
  linear,
  easeInQuad,
  easeOutQuad,
  easeInOutQuad,
  easeInCubic,
  easeOutCubic,
  easeInOutCubic,
  easeInSine,
  easeOutSine,
  easeInOutSine,
};

// The eased share of a move at t in [0, 1]; 0 and 1 map to themselves.
float Ease(EaseType type, float t);

// Base of the widget tweens: a factor running 0..1 over `duration` seconds,
// sampled into the animated value.
class UITweener : public engine::Component {
 public:
  enum class Style { Once, Loop, PingPong };

  Style style = Style::Once;
  float duration = 1;
  bool ignoreTimeScale = false;
  EaseType ease = EaseType::linear;
  // Called once when a Once tween reaches its end.
  std::function<void()> onFinished;

  float tweenFactor() const { return factor_; }
  bool forward() const { return forward_; }
  // Plays from where the factor stands toward 1 (forward) or 0.
  void Play(bool forward);
  void PlayForward() { Play(true); }
  void PlayReverse() { Play(false); }
  // Factor back to the start of the current direction, value sampled there.
  void ResetToBeginning();
  // Applies the value at the factor (0 from, 1 to).
  void Sample(float factor);

 protected:
  virtual void OnSample(float eased) = 0;
  void OnEnable() override { SetWantsEveryFrame(true); }
  void OnDisable() override { SetWantsEveryFrame(false); }
  void Update() override;

 private:
  float factor_ = 0;
  bool forward_ = true;
};

class TweenScale : public UITweener {
 public:
  ENGINE_CLONEABLE(TweenScale)
  engine::Vector3 from = engine::Vector3::one();
  engine::Vector3 to = engine::Vector3::one();

 protected:
  void OnSample(float eased) override;
};

class TweenPosition : public UITweener {
 public:
  ENGINE_CLONEABLE(TweenPosition)
  engine::Vector3 from;
  engine::Vector3 to;

 protected:
  void OnSample(float eased) override;
};

// Local rotation as Euler angles in degrees, interpolated per axis (so a
// turn from 0 to 360 goes once round).
class TweenRotation : public UITweener {
 public:
  ENGINE_CLONEABLE(TweenRotation)
  engine::Vector3 from;
  engine::Vector3 to;

 protected:
  void OnSample(float eased) override;
};

// The colour of every widget on the object.
class TweenColor : public UITweener {
 public:
  ENGINE_CLONEABLE(TweenColor)
  uikit::Color from = uikit::Color::white();
  uikit::Color to = uikit::Color::white();

 protected:
  void OnSample(float eased) override;
};

// The alpha of every widget on the object (its colour stays).
class TweenAlpha : public UITweener {
 public:
  ENGINE_CLONEABLE(TweenAlpha)
  float from = 1;
  float to = 1;

 protected:
  void OnSample(float eased) override;
};

// The height of the object's widget.
class TweenHeight : public UITweener {
 public:
  ENGINE_CLONEABLE(TweenHeight)
  int from = 100;
  int to = 100;

 protected:
  void OnSample(float eased) override;
};

// Moves its object once along a smooth curve through world points (the
// curve passes every point, each segment taking an equal share of the time).
class PathMove : public engine::Component {
 public:
  ENGINE_CLONEABLE(PathMove)
  struct Options {
    float time = 1;
    EaseType easeType = EaseType::linear;
    bool moveToPath = true;    // jump to the first point first
    bool orientToPath = false; // face along the path while moving
    bool ignoreTimeScale = false;
  };
  // Adds a new path move to the object and starts it. Fewer than two points
  // only place the object (at the one point, if any).
  static PathMove* MoveTo(engine::GameObject* go, std::vector<engine::Vector3> path, Options options);
  // The point of the curve at share s in [0, 1].
  static engine::Vector3 PointOnPath(const std::vector<engine::Vector3>& path, float s);

  std::vector<engine::Vector3> path;
  Options options;
  float elapsed = 0;
  std::function<void()> onComplete;

 protected:
  void OnEnable() override { SetWantsEveryFrame(true); }
  void OnDisable() override { SetWantsEveryFrame(false); }
  void Start() override;
  void Update() override;

 private:
  void Place(float share);
};

// Registers the widget tweens that layouts may hold ("TweenAlpha": "from",
// "to", "duration", "enabled"; a disabled one waits to be switched on).
// Safe to call again.
void RegisterComponentKinds();

}  // namespace tween
