#pragma once
// What the characteristic windows share: lookups in the property table, the
// stone and piece labels, item icons, and the registration of the windows'
// layout kinds. Main thread only.

#include <cstdint>
#include <optional>
#include <string>

#include "generated/config/records.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"

namespace qv_property {

// The first characteristic with the id, or of the stone; nullptr when none.
const LocalDataProto::QVVxAbilityData* ById(int32_t characteristicId);
const LocalDataProto::QVVxAbilityData* ByStone(int32_t stoneId);
std::string GetCharacteristicName(int32_t characteristicId);
// The backpack count of an item: nullopt without an entry.
std::optional<int32_t> Owned(int32_t itemId);
// "name: count" of a stone, "name: 0" without a backpack entry.
std::string StoneLabel(int32_t stoneId);
// Owned against needed pieces: red and green when short, plain otherwise.
std::string PiecesLabel(int32_t owned, int32_t needed);
// An item cell ("Windows/QVItemIcon") of the item under `parent`, its own
// clicks off; nullptr (logged) when the asset is missing.
engine::GameObject* ItemIcon(int32_t itemId, engine::GameObject* parent, float scale);

// The layout kinds of the characteristic windows and the study page.
void RegisterKinds();

}  // namespace qv_property
