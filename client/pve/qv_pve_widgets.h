#pragma once
// What the PvE windows share beside the ui kit: the drop icons of a level or
// chest.

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/uikit/ui_layout.h"

namespace qvpve {

// Reward icons of a drop table under the grid: amount label hidden, the
// name label "x{amount}" in the item's quality colour. Gold, experience and
// the hidden ids report their amounts to `special` instead when it is set.
std::vector<engine::Handle<engine::GameObject>> AddDropIcons(
    std::int32_t dropId, uikit::UIGrid* grid,
    const std::function<bool(std::int32_t itemId, std::int32_t amount, engine::GameObject* icon)>& special = {});

}  // namespace qvpve
