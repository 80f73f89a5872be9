#pragma once
// Item icons of the task screens: a slot filled with an item id and amount
// from the item table, and the item icon template with its slot.

#include <cstdint>
#include <string>

#include "platform/engine/game_object.h"

namespace qvtask {

inline constexpr const char* kItemIcon = "Windows/QVItemIcon";

// Fills the item slot on `go` (any slot kind) and builds its icon set; the
// name label "NameLabel", when present, shows the item's name by quality.
void FillItemSlot(engine::GameObject* go, int32_t itemId, int32_t amount, const std::string& iconName);
// An item icon under `parent` at `scale`; greyed when `gray`.
engine::GameObject* AddItemIcon(engine::GameObject* parent, int32_t itemId, int32_t amount, float scale, bool gray);

}  // namespace qvtask
