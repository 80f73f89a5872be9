/*
 * Builds a hexagon mesh from six stat values and redraws it at once, over several frames or one
 * corner at a time. Start fixes the corner directions, indices and texture coordinates; after that
 * each drawing path sets radii with Place, expands them in CirclePoint and copies them out in
 * Upload, in that order. The arrays between these steps are shared, so the last path to run
 * decides what the mesh shows.
 */
#include "client/creatures/growth/qv_ability_charts.h"

#include <algorithm>
#include <cmath>

#include "client/creatures/growth/qv_character_window.h"
#include "client/creatures/growth/qv_ui_character_reset_panel.h"
#include "client/ui/qv_ui_system.h"
#include "platform/engine/log.h"
#include "platform/engine/scheduler.h"

void QVAbilityChart::Start() {
  Register();
  meshFilter = gameObject()->GetComponent<engine::MeshFilter>();
  if (!meshFilter) engine::Debug::LogWarning("QVAbilityChart: \"" + gameObject()->name() + "\" has no mesh filter");
  // x takes the sine and y the cosine, so corner 0 points straight up and corner 1 lies at about
  // (0.87, 0.5).
  for (int k = 0; k < kCorners; ++k) {
    // The angle uses 3.14159, not the full pi.
    const float theta = 2.0f * static_cast<float>(k) * 3.14159f / 6.0f;
    point[static_cast<size_t>(k)] = {std::sin(theta), std::cos(theta), 0};
  }
  for (int i = 0; i < kVertices; ++i) {
    tri[static_cast<size_t>(i)] = i;
    switch (i % 3) {
      case 0: uv[static_cast<size_t>(i)] = {0, 0}; break;
      case 1: uv[static_cast<size_t>(i)] = {0, 1}; break;
      default: uv[static_cast<size_t>(i)] = {1, 1}; break;
    }
  }
  // Must be set before the call below, which returns early without it.
  m_setUp = true;
  SetAbilityPoint();
}

void QVAbilityChart::OnDestroy() { Unregister(); }

void QVAbilityChart::Place(int k, float radius) {
  randomAdd[static_cast<size_t>(k)] = radius;
  circlePositon[static_cast<size_t>(k)] = point[static_cast<size_t>(k)] * radius;
}

// Triangle t is the centre, corner t and corner t + 1. The modulo closes the ring: triangle 5 ends
// at vertex 17, which is corner 0 again.
void QVAbilityChart::CirclePoint() {
  for (int t = 0; t < kCorners; ++t) {
    vertice[static_cast<size_t>(3 * t)] = {};
    vertice[static_cast<size_t>(3 * t + 1)] = circlePositon[static_cast<size_t>(t)];
    vertice[static_cast<size_t>(3 * t + 2)] = circlePositon[static_cast<size_t>((t + 1) % kCorners)];
  }
  temp1 = temp2 = 0;
}

void QVAbilityChart::Upload() {
  if (!meshFilter) return;
  engine::ProceduralMesh& m = meshFilter->mesh;
  m.Clear();
  m.vertices.assign(vertice.begin(), vertice.end());
  m.uv.assign(uv.begin(), uv.end());
  m.triangles.assign(tri.begin(), tri.end());
}

void QVAbilityChart::SetAbilityPoint() {
  if (!m_setUp || !meshFilter) return;
  // An empty or short list has no hexagon to draw.
  if (m_abilityList.size() < static_cast<size_t>(kCorners)) {
    if (!m_abilityList.empty())
      engine::Debug::LogWarning("QVAbilityChart: " + std::to_string(m_abilityList.size()) + " values, not drawn");
    return;
  }
  for (int k = 0; k < kCorners; ++k)
    Place(k, std::trunc(static_cast<float>(m_abilityList[static_cast<size_t>(k)]) * Scale()));
  CirclePoint();
  Upload();
  WriteNumbers();
}

// Takes the list by value because the routine runs on across frames after its caller has returned.
engine::Routine QVAbilityChart::MovePoints(std::vector<int32_t> next) {
  if (!m_setUp || !meshFilter) co_return;
  auto valueAt = [](const std::vector<int32_t>& list, int k) {
    return k < static_cast<int>(list.size()) ? static_cast<float>(list[static_cast<size_t>(k)]) : 0.0f;
  };
  const std::vector<int32_t> from = m_abilityList;
  float t = 0;
  for (;;) {
    t += engine::Time::deltaTime() * 1.5f;
    const float s = std::clamp(t, 0.0f, 1.0f);
    for (int k = 0; k < kCorners; ++k) {
      const float a = valueAt(from, k) * Scale();
      const float b = valueAt(next, k) * Scale();
      Place(k, a + (b - a) * s);
    }
    CirclePoint();
    Upload();
    // t must pass 1 while s is capped at 1, so the last upload sits exactly on the targets. With
    // frames of 0.1 s, t grows by 0.15 and the seventh step, 1.05, ends the move.
    if (t > 1.0f) {
      m_abilityList = next;
      if (m_abilityList.size() >= static_cast<size_t>(kCorners)) WriteNumbers();
      co_return;
    }
    co_await engine::NextFrame();
  }
}

void QVAbilityChart::Add(int corner, std::string_view how) {
  if (corner < 0 || corner >= kCorners) return;
  // Changes the drawn radius only: m_abilityList and the numbers keep their values, so the next
  // full draw replaces the step.
  float& r = randomAdd[static_cast<size_t>(corner)];
  if (how == "add") {
    if (r >= 10) {
      r = 10;
      return;
    }
    Place(corner, r + 1);
  } else if (how == "sub") {
    if (r <= 1) {
      r = 1;
      return;
    }
    Place(corner, r - 1);
  }
  CirclePoint();
  Upload();
}

void QVUICharacterDrawAblityLine::WriteNumbers() {
  // Another player's creature view shows its own numbers.
  if (QVUISystem* ui = QVUISystem::Instance())
    if (ui->parentTran && ui->parentTran->FindChild("QVShowElf")) return;
  // A window set in the handle wins over one found among the parents; with neither, nothing is
  // written.
  QVCharacterWindow* wnd = m_characterWindow.Get();
  if (!wnd) wnd = gameObject() ? gameObject()->GetComponentInParent<QVCharacterWindow>() : nullptr;
  if (!wnd) return;
  if (auto* panel = dynamic_cast<QVUICharacterResetPanel*>(wnd->m_resetPanel.Get())) panel->SetAbilityLabel(m_abilityList);
}
