/*
 * Turns its button between 0 and -45 degrees: a click flips the target and restarts the clock, and
 * the frame updates it switches on run until the angle read back shows the end pose.
 */
#include "client/city/qv_ui_button_fold.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/engine/component_registry.h"
#include "platform/engine/game_object.h"
#include "platform/engine/layout.h"
#include "platform/engine/scheduler.h"

void QVUIButtonFold::RegisterKind() {
  if (engine::ComponentRegistry::IsRegistered("QVUIButtonFold")) return;
  engine::ComponentRegistry::Register<QVUIButtonFold>("QVUIButtonFold", [](QVUIButtonFold& fold, const nlohmann::json& p) {
    const float speed = engine::ReadNumber(p, "speed", fold.m_speed);
    // A turn that never ends would keep every frame running.
    if (!(speed > 0)) throw std::invalid_argument("\"speed\": must be above 0");
    fold.m_speed = speed;
  });
}

void QVUIButtonFold::OnClick() {
  m_elapsedTime = 0;
  m_startFold = true;
  m_foldOn = !m_foldOn;
  SetWantsEveryFrame(true);
}

void QVUIButtonFold::Update() {
  if (!m_startFold) return;
  m_elapsedTime += engine::Time::deltaTime() * m_speed;
  // At speed 6, 0.1 s after the click the clock reads 0.6 and the angle is 27: folding sets -27,
  // unfolding -18.
  const float angle = 45.0f * std::clamp(m_elapsedTime, 0.0f, 1.0f);
  engine::Transform& t = gameObject()->transform();
  t.SetLocalEulerAngles({0, 0, m_foldOn ? -angle : angle - 45});
  // The turn ends at -45 (read back as 315) or at 0.
  float z = std::fmod(t.localEulerAngles().z, 360.0f);
  if (z < 0) z += 360;
  // Without the test for above 180, a fold still near 0 would count as finished.
  const bool done = m_foldOn ? z <= 315.001f && z > 180 : (z < 0.001f || z > 359.999f);
  if (done) {
    m_startFold = false;
    SetWantsEveryFrame(false);
  }
}
