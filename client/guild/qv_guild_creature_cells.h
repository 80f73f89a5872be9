#pragma once
// The creature cells the guild's creature lists share: a collection cell
// "Windows/ElfCenterIcon" holding a display-only creature slot, and the
// element badges on it. Main thread only.

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "generated/protocol/messages.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object.h"
#include "platform/engine/vector_math.h"

namespace qvguild {

using CellMap = std::map<int64_t, engine::Handle<engine::GameObject>>;

// A display-only slot of the card under `parent` at (0, -2, 0) and `scale`,
// its own name label hidden and its touches off; nullptr when it cannot be
// made.
engine::GameObject* ReviewSlot(const std::shared_ptr<protocol::Card>& card, engine::GameObject* parent, float scale);
// A list cell named `name` under `grid` with the card's slot inside, the
// card's serial id its cell id; nullptr (logged) when the cell asset is missing.
engine::GameObject* CreatureCell(engine::GameObject* grid, const std::string& name,
                                 const std::shared_ptr<protocol::Card>& card, float slotScale);

}  // namespace qvguild
