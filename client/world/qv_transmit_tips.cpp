/*
 * Fills and places the map's area panel and teleports from its button. Show records the area id
 * that OnTransmitClick reads later, so the button acts on the area last shown. If the area has no
 * row, Show returns early and the old content and id remain.
 */
#include "client/world/qv_transmit_tips.h"

#include "client/ui/qv_popup_window.h"
#include "client/ui/qv_widget_paths.h"
#include "client/world/qv_scene_data_mgr.h"
#include "platform/uikit/localization.h"
#include "platform/uikit/markup.h"
#include "platform/uikit/touch.h"
#include "platform/uikit/ui_widget.h"

void QVTransmitTips::Awake() {
  Instance = this;
  engine::GameObject* go = gameObject();
  m_panel = go->Find("Camera/Panel");
  if (auto* o = go->Find("Camera/Panel/AreaIcon")) areaIcon = o->GetComponent<uikit::UISprite>();
  if (auto* o = go->Find("Camera/Panel/AreaTitle")) areaName = o->GetComponent<uikit::UILabel>();
  if (auto* o = go->Find("Camera/Panel/AreaDes")) areaDes = o->GetComponent<uikit::UILabel>();
  transmitBtn = go->Find("Camera/Panel/TransmitBtn");
  if (auto* l = transmitBtn ? uikit::UIEventListener::Get(transmitBtn) : nullptr)
    qvui::OnClick(l->gameObject(), [this](engine::GameObject*) { OnTransmitClick(); });
  Hide();
}

void QVTransmitTips::OnDestroy() {
  // A newer panel may have taken over Instance; only its own entry is cleared.
  if (Instance == this) Instance = nullptr;
}

void QVTransmitTips::Show(std::int32_t areaId, const engine::GameObject* pos) {
  const auto* area = QVSceneDataMgr::SharedInstance()->GetAreaInfo(areaId);
  if (!area || !m_panel) return;
  if (areaIcon) areaIcon->set_spriteName(area->m_areaIcon);
  // Names and descriptions come from the table: shown as plain text.
  if (areaName) areaName->set_text(uikit::EscapeMarkup(area->m_areaName));
  if (areaDes) areaDes->set_text(uikit::EscapeMarkup(area->m_areaDescription));
  m_CurrentAreaId = areaId;
  if (pos) {
    engine::Vector3 at = pos->transform().localPosition;
    const float worldX = pos->transform().position().x;
    // The world x picks the side, the local position gets the shift: a point right of centre at
    // local x 300 puts the panel at 70, one left of centre at -300 puts it at -20.
    at.x += worldX > 0 ? -230.0f : (worldX < 0 ? 280.0f : 0.0f);
    m_panel->transform().localPosition = at;
  }
  m_panel->SetActive(true);
}

void QVTransmitTips::Hide() {
  if (m_panel) m_panel->SetActive(false);
}

void QVTransmitTips::OnTransmitClick() {
  QVSceneDataMgr* world = QVSceneDataMgr::SharedInstance();
  // Already in that area: a hint is shown and npcId is left alone.
  if (m_CurrentAreaId == world->currentSceneId()) {
    QVPopupWindow::ShowPopupWindow(uikit::Localization::Get("UNABLE_TRANSMIT_TIPS"));
    return;
  }
  QVSceneDataMgr::npcId = 0;
  world->TransmitToTargetForSceneId(m_CurrentAreaId, 0);
}
