/*
 * Animates objects frame by frame: elapsed time becomes a share from 0 to 1, an easing curve bends
 * it, and the result is blended between end values and written to a transform or to widgets. The
 * widget tweens share one Update for timing, looping and finishing, and differ only in how they
 * apply a sample. A path move keeps its own clock and destroys itself at the end, while a finished
 * widget tween is merely disabled and can be played again.
 */
#include "platform/tween/tween.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/engine/component_registry.h"
#include "platform/engine/layout.h"
#include "platform/engine/scheduler.h"
#include "platform/uikit/ui_widget.h"

namespace tween {

float Ease(EaseType type, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  constexpr float kPi = std::numbers::pi_v<float>;
  switch (type) {
    case EaseType::linear: return t;
    case EaseType::easeInQuad: return t * t;
    case EaseType::easeOutQuad: return t * (2 - t);
    // The second half mirrors the first, and both meet at 0.5: t = 0.25 gives 0.125, t = 0.75
    // gives 0.875.
    case EaseType::easeInOutQuad: return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
    case EaseType::easeInCubic: return t * t * t;
    case EaseType::easeOutCubic: {
      const float u = 1 - t;
      return 1 - u * u * u;
    }
    case EaseType::easeInOutCubic: {
      if (t < 0.5f) return 4 * t * t * t;
      const float u = 1 - t;
      return 1 - 4 * u * u * u;
    }
    // Returns the end exactly instead of relying on the cosine of a rounded pi.
    case EaseType::easeInSine: return t >= 1 ? 1 : 1 - std::cos(t * kPi / 2);
    case EaseType::easeOutSine: return std::sin(t * kPi / 2);
    case EaseType::easeInOutSine: return t >= 1 ? 1 : 0.5f * (1 - std::cos(t * kPi));
  }
  // Reached only for a value that is no enumerator; it then acts as linear.
  return t;
}

namespace {
float Step(bool ignoreTimeScale) {
  return ignoreTimeScale ? engine::Time::unscaledDeltaTime() : engine::Time::deltaTime();
}
float Lerp(float a, float b, float t) { return a + (b - a) * t; }
engine::Vector3 Lerp(engine::Vector3 a, engine::Vector3 b, float t) {
  return {Lerp(a.x, b.x, t), Lerp(a.y, b.y, t), Lerp(a.z, b.z, t)};
}
}  // namespace

// ---- widget tweens ----

void UITweener::Play(bool forward) {
  // The factor is kept, so a tween can turn round midway. After a full forward run it stands at 1,
  // and playing forward again finishes on the next step unless ResetToBeginning is called first.
  forward_ = forward;
  set_enabled(true);
  // Shows the current value at once instead of waiting for the next frame.
  Sample(factor_);
}

void UITweener::ResetToBeginning() {
  // Neither enables the tween nor changes its direction.
  factor_ = forward_ ? 0.0f : 1.0f;
  Sample(factor_);
}

void UITweener::Sample(float factor) { OnSample(Ease(ease, std::clamp(factor, 0.0f, 1.0f))); }

void UITweener::Update() {
  // A zero duration lands on the end in the first step.
  const float delta = duration > 0 ? Step(ignoreTimeScale) / duration : 1.0f;
  // With a duration of 0.2 s, a frame of 0.05 s moves the factor by 0.25.
  factor_ += forward_ ? delta : -delta;
  bool finished = false;
  switch (style) {
    case Style::Once:
      if (factor_ >= 1 || factor_ <= 0) {
        // Removes the overshoot, so the last sample lies exactly on an end.
        factor_ = std::clamp(factor_, 0.0f, 1.0f);
        finished = true;
      }
      break;
    case Style::Loop:
      // Keeps the overshoot, so the rhythm does not drift: 1.25 becomes 0.25, and -0.25 becomes
      // 0.75. Exactly 1 is left alone, so the end value can show.
      if (factor_ > 1) factor_ -= std::floor(factor_);
      else if (factor_ < 0) factor_ += std::ceil(-factor_);
      break;
    case Style::PingPong:
      // Bounce off either end, keeping the overshoot.
      if (factor_ > 1) {
        // 1.1 becomes 0.9, now running backward. The limit of 0 covers a frame so long that the
        // mirrored value would pass the other end.
        factor_ = std::max(0.0f, 2 - factor_);
        forward_ = false;
      } else if (factor_ < 0) {
        factor_ = std::min(1.0f, -factor_);
        forward_ = true;
      }
      break;
  }
  Sample(factor_);
  if (finished) {
    // Disabled before the callback, so that a callback which plays the tween again leaves it
    // enabled. The final value has been applied by then too.
    set_enabled(false);
    if (onFinished) {
      auto callback = onFinished;  // the callback may replace it
      callback();
    }
  }
}

void TweenScale::OnSample(float t) { transform().localScale = Lerp(from, to, t); }

void TweenPosition::OnSample(float t) { transform().localPosition = Lerp(from, to, t); }

void TweenRotation::OnSample(float t) { transform().SetLocalEulerAngles(Lerp(from, to, t)); }

void TweenColor::OnSample(float t) {
  const uikit::Color c{Lerp(from.r, to.r, t), Lerp(from.g, to.g, t), Lerp(from.b, to.b, t), Lerp(from.a, to.a, t)};
  for (uikit::UIWidget* w : gameObject()->GetComponents<uikit::UIWidget>()) w->color = c;
}

void TweenAlpha::OnSample(float t) {
  const float a = Lerp(from, to, t);
  for (uikit::UIWidget* w : gameObject()->GetComponents<uikit::UIWidget>()) w->set_alpha(a);
}

void TweenHeight::OnSample(float t) {
  // Unlike colour and alpha, this changes a single widget, and does nothing without one. Rounding
  // matters because a plain cast would turn 89.9 into 89.
  if (auto* w = gameObject()->GetComponent<uikit::UIWidget>())
    w->height = static_cast<int>(std::lround(Lerp(static_cast<float>(from), static_cast<float>(to), t)));
}

// ---- path move ----

engine::Vector3 PathMove::PointOnPath(const std::vector<engine::Vector3>& path, float s) {
  // Short paths are settled first, because the mirroring below reads the second point.
  if (path.empty()) return {};
  if (path.size() == 1) return path.front();
  // Catmull-Rom through every point, the ends extended by mirroring.
  std::vector<engine::Vector3> pts;
  pts.reserve(path.size() + 2);
  // The curve needs a neighbour on both sides of every section. With first points at x = 0 and x =
  // 2, the added one lies at x = -2.
  pts.push_back(path[0] + (path[0] - path[1]));
  pts.insert(pts.end(), path.begin(), path.end());
  const size_t n = path.size();
  pts.push_back(path[n - 1] + (path[n - 1] - path[n - 2]));
  // Three path points become five here and give two sections.
  const int sections = static_cast<int>(pts.size()) - 3;
  s = std::clamp(s, 0.0f, 1.0f);
  // At s = 1 with two sections, the floor gives 2; the cap makes it section 1 with u = 1, which is
  // the last point. Without it, pts[at + 3] would read past the end.
  const int at = std::min(static_cast<int>(std::floor(s * static_cast<float>(sections))), sections - 1);
  const float u = s * static_cast<float>(sections) - static_cast<float>(at);
  const engine::Vector3 a = pts[at], b = pts[at + 1], c = pts[at + 2], d = pts[at + 3];
  // Yields b at u = 0 and c at u = 1, so neighbouring sections join at the path's points; a and d
  // only shape the bend.
  auto axis = [u](float a, float b, float c, float d) {
    return 0.5f * ((-a + 3 * b - 3 * c + d) * (u * u * u) + (2 * a - 5 * b + 4 * c - d) * (u * u) +
                   (-a + c) * u + 2 * b);
  };
  return {axis(a.x, b.x, c.x, d.x), axis(a.y, b.y, c.y, d.y), axis(a.z, b.z, c.z, d.z)};
}

PathMove* PathMove::MoveTo(engine::GameObject* go, std::vector<engine::Vector3> path, Options options) {
  if (!go) return nullptr;
  // The current position becomes the first point, so even a path of one point then gives a real
  // move.
  if (!options.moveToPath) path.insert(path.begin(), go->transform().position());
  if (path.size() < 2) {
    // No component is made, so there is no completion callback; callers must expect the null
    // result.
    if (!path.empty()) go->transform().SetPosition(path.front());
    return nullptr;
  }
  auto* move = go->AddComponent<PathMove>();
  move->path = std::move(path);
  move->options = options;
  // Places the object before returning, so it is not seen at its old spot until the first update.
  move->Place(0);
  return move;
}

// Covers a component whose path was filled in by some other way than MoveTo.
void PathMove::Start() { Place(0); }

void PathMove::Place(float share) {
  const engine::Vector3 here = PointOnPath(path, share);
  transform().SetPosition(here);
  if (!options.orientToPath) return;
  // Face a point a little ahead (or, at the end, away from one behind).
  constexpr float kLookAhead = 0.05f;
  // At share 0.97, looking ahead would pass the end, so the direction is taken from 0.92 to here;
  // it still points forward along the path.
  engine::Vector3 dir = share + kLookAhead <= 1 ? PointOnPath(path, share + kLookAhead) - here
                                                : here - PointOnPath(path, share - kLookAhead);
  const float horizontal = std::sqrt(dir.x * dir.x + dir.z * dir.z);
  // Coinciding points give no direction, so the rotation stays as it was.
  if (horizontal == 0 && dir.y == 0) return;
  constexpr float kDeg = 180.0f / std::numbers::pi_v<float>;
  // Yaw 0 faces +z, and equal x and z give 45 degrees. Pitch is negated below because a positive
  // one tilts downward.
  const float yaw = std::atan2(dir.x, dir.z) * kDeg;
  const float pitch = -std::atan2(dir.y, horizontal) * kDeg;
  transform().SetRotation(engine::Quaternion::Euler(pitch, yaw, 0));
}

void PathMove::Update() {
  elapsed += Step(options.ignoreTimeScale);
  const float share = options.time > 0 ? std::min(1.0f, elapsed / options.time) : 1.0f;
  Place(Ease(options.easeType, share));
  if (share >= 1) {
    // Copied to a local so that the call does not depend on a component already handed over for
    // destruction.
    auto callback = onComplete;
    engine::Destroy(this);
    if (callback) callback();
  }
}

void RegisterComponentKinds() {
  engine::ComponentRegistry::Register<TweenAlpha>("TweenAlpha", [](TweenAlpha& t, const nlohmann::json& p) {
    // Touched only when present, and it must be a boolean, since the JSON library throws on
    // another type. Style and easing are not read, so they keep their defaults.
    if (auto it = p.find("enabled"); it != p.end()) t.set_enabled(it->get<bool>());
    t.from = engine::ReadNumber<float>(p, "from", t.from);
    t.to = engine::ReadNumber<float>(p, "to", t.to);
    t.duration = engine::ReadNumber<float>(p, "duration", t.duration);
  });
}

}  // namespace tween
