#pragma once
// What both gym detail windows share: the gym tabs (one toggle per gym of
// the table in file order, named by the gym id, its label the gym's name).
// Main thread only.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/engine/game_object.h"

namespace uikit {
class UIGrid;
class UIPanel;
}  // namespace uikit

namespace qvgym {

// Tabs made from `tabTemplate` under `grid`, touches routed to `onTab`; the
// tab of `selectedGymId` is on. Nothing without a template or a grid (logged
// as `owner`).
void BuildGymTabs(engine::GameObject* tabTemplate, uikit::UIGrid* grid, int32_t selectedGymId,
                  std::function<void(engine::GameObject*)> onTab, const char* owner);
// The gym a touched tab stands for; 0 for none.
int32_t GymOfTab(const engine::GameObject* tab);
// The tab of a gym under `grid`; nullptr for none.
engine::GameObject* FindGymTab(uikit::UIGrid* grid, int32_t gymId);
// Back to the top of a list: the clip offset and the content's position.
void ResetScroll(uikit::UIPanel* panel, engine::GameObject* content);

}  // namespace qvgym
