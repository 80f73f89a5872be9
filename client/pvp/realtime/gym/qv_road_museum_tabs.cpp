/*
 * Builds one toggle per gym of the table and later maps a touched tab to its gym, or a gym to its
 * tab. The tab's object name is the only link: the id is written there in decimal and parsed back
 * on each lookup, so renaming a tab breaks both directions.
 */
#include "client/pvp/realtime/gym/qv_road_museum_tabs.h"

#include <string>

#include "client/core/qv_utils.h"
#include "client/pvp/realtime/gym/qv_pvp_road_museum_data_mgr.h"
#include "client/ui/qv_widget_paths.h"
#include "platform/engine/log.h"
#include "platform/uikit/touch.h"
#include "platform/uikit/ui_controls.h"
#include "platform/uikit/ui_layout.h"
#include "platform/uikit/ui_widget.h"

namespace qvgym {

// Children already under the grid stay, so a second call on the same grid doubles the tabs.
void BuildGymTabs(engine::GameObject* tabTemplate, uikit::UIGrid* grid, int32_t selectedGymId,
                  std::function<void(engine::GameObject*)> onTab, const char* owner) {
  if (!tabTemplate || !grid) {
    engine::Debug::LogError(std::string(owner) + ": the gym tab template or its grid is missing; no tabs");
    return;
  }
  for (const auto& gym : QVPVPRoadMuseumDataMgr::GetInstance()->GetAllRoadMuseum()) {
    engine::GameObject* tab = engine::Instantiate(tabTemplate, grid->gameObject());
    if (!tab) continue;
    tab->set_name(std::to_string(gym.m_RoadMuseumId));
    if (engine::GameObject* label = tab->FindChild("Label"))
      if (auto* text = label->GetComponent<uikit::UILabel>()) text->set_text(gym.m_RoadMuseumName);
    // The handler is copied, not moved, because the next tab needs it too.
    qvui::OnClick(tab, onTab);
    tab->transform().localScale = engine::Vector3::one();
    tab->SetActive(true);
    if (auto* toggle = tab->GetComponent<uikit::UIToggle>()) toggle->Set(gym.m_RoadMuseumId == selectedGymId, false);
  }
  grid->Reposition();
}

int32_t GymOfTab(const engine::GameObject* tab) { return tab ? QVUtils::ParseInt(tab->name()) : 0; }

engine::GameObject* FindGymTab(uikit::UIGrid* grid, int32_t gymId) {
  if (!grid) return nullptr;
  for (engine::GameObject* tab : grid->gameObject()->children())
    if (GymOfTab(tab) == gymId) return tab;
  return nullptr;
}

// Scrolling shifts the two in opposite directions, say clip offset -120 with content at 120, so
// both return to zero together.
void ResetScroll(uikit::UIPanel* panel, engine::GameObject* content) {
  if (panel) panel->clipOffset = {};
  if (content) content->transform().localPosition = {};
}

}  // namespace qvgym
