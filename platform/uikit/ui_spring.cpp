/*
 * Moves objects toward a target by a share of the remaining distance per frame. Begin finds or
 * adds the spring on an object and arms it; Update applies Step until it snaps, then disables the
 * component, which ends its per-frame calls, and reports. Retargeting reuses the component, so an
 * onFinished set earlier stays in place.
 */
#include "platform/uikit/ui_spring.h"

#include <cmath>

#include "platform/engine/scheduler.h"
#include "platform/uikit/ui_widget.h"

namespace uikit {

namespace {

// The step toward the target this frame; true when it arrived (snapped).
bool Step(engine::Vector3& at, engine::Vector3 target, float strength) {
  const engine::Vector3 left = target - at;
  if (left.magnitude() < 0.01f) {
    at = target;
    return true;
  }
  // The remainder shrinks by e^(-strength * dt), so two frames of 0.05 s cover as much as one of
  // 0.1 s: about 63% at strength 10.
  const float share = 1.0f - std::exp(-strength * engine::Time::deltaTime());
  at = at + left * share;
  return false;
}

}  // namespace

SpringPosition* SpringPosition::Begin(engine::GameObject* go, engine::Vector3 pos, float strength) {
  if (!go) return nullptr;
  auto* sp = go->GetComponent<SpringPosition>();
  if (!sp) sp = go->AddComponent<SpringPosition>();
  sp->target = pos;
  sp->strength = strength;
  sp->set_enabled(true);
  sp->SetWantsEveryFrame(true);
  return sp;
}

void SpringPosition::OnEnable() { SetWantsEveryFrame(true); }

void SpringPosition::Update() {
  engine::Vector3 at = gameObject()->transform().localPosition;
  const bool arrived = Step(at, target, strength);
  gameObject()->transform().localPosition = at;
  if (!arrived) return;
  // Disabled before the report so that the callback can call Begin again; running a copy lets it
  // replace onFinished meanwhile.
  set_enabled(false);
  if (auto fn = onFinished) fn();
}

SpringPanel* SpringPanel::Begin(engine::GameObject* go, engine::Vector3 pos, float strength) {
  if (!go) return nullptr;
  auto* sp = go->GetComponent<SpringPanel>();
  if (!sp) sp = go->AddComponent<SpringPanel>();
  sp->target = pos;
  sp->strength = strength;
  sp->set_enabled(true);
  sp->SetWantsEveryFrame(true);
  return sp;
}

void SpringPanel::OnEnable() { SetWantsEveryFrame(true); }

void SpringPanel::Update() {
  engine::Transform& t = gameObject()->transform();
  const engine::Vector3 before = t.localPosition;
  engine::Vector3 at = before;
  const bool arrived = Step(at, target, strength);
  t.localPosition = at;
  if (auto* panel = gameObject()->GetComponent<UIPanel>()) {
    // Uses the step really made, snap included, so the offsets add up to the whole distance.
    panel->clipOffset.x -= at.x - before.x;
    panel->clipOffset.y -= at.y - before.y;
  }
  if (!arrived) return;
  set_enabled(false);
  if (auto fn = onFinished) fn();
}

}  // namespace uikit
