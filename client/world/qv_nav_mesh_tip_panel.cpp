/*
 * Animates a three-dot tip with one named coroutine that Show starts and Hide stops; Awake
 * publishes the panel as Instance for HideIfShown.
 */
#include "client/world/qv_nav_mesh_tip_panel.h"

#include <string>

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"

void QVNavMeshTipPanel::Awake() {
  Instance = this;
  NavPanel = gameObject()->FindChild("NavPanel");
  if (!NavPanel) {
    engine::Debug::LogWarning("QVNavMeshTipPanel: no \"NavPanel\" under the tip");
    return;
  }
  for (int i = 0; i < 3; ++i) {
    pointList[i] = NavPanel->FindChild("Point" + std::to_string(i));
    if (!pointList[i]) engine::Debug::LogWarning("QVNavMeshTipPanel: the tip lacks dot " + std::to_string(i));
  }
}

void QVNavMeshTipPanel::OnDestroy() {
  // A newer panel may have taken over Instance, which must then stay.
  if (Instance == this) Instance = nullptr;
}

void QVNavMeshTipPanel::Show() {
  // Stopping first keeps a repeated Show from running two routines on the same dots.
  StopCoroutine("PlayPoint");
  StartCoroutine("PlayPoint", PlayPoint());
  m_IsShow = true;
  if (NavPanel) NavPanel->SetActive(true);
}

void QVNavMeshTipPanel::Hide() {
  StopCoroutine("PlayPoint");
  m_IsShow = false;
  if (NavPanel) NavPanel->SetActive(false);
}

void QVNavMeshTipPanel::HideIfShown() {
  if (Instance) Instance->Hide();
}

engine::Routine QVNavMeshTipPanel::PlayPoint() {
  // One, two, then three dots are lit for 0.5 s each, so m_IsShow is tested every 1.5 s.
  do {
    for (int lit = 1; lit <= 3; ++lit) {
      for (int i = 0; i < 3; ++i)
        if (pointList[i]) pointList[i]->SetActive(i < lit);
      co_await engine::WaitForSeconds(kDotSeconds);
    }
  } while (m_IsShow);
}
