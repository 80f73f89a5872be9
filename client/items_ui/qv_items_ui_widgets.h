#pragma once
// What the item windows share beside the ui kit: item slot data and their
// layout kinds.

#include <cstdint>
#include <memory>
#include <string>

#include "client/ui/qv_ui_item_slot.h"

#include "platform/engine/game_object.h"
#include "platform/uikit/ui_widget.h"

namespace items_ui {

// The kit's InstantiateUnder for an item window's template, the item windows'
// kinds registered first.
engine::GameObject* InstantiateUnder(const char* asset, engine::GameObject* parent);

// Slot data for an item id: `held` when given, else the backpack's record,
// else a record of 0; nullptr (logged) for an id without a catalogue record.
std::shared_ptr<QVUIItemBaseItem> ItemDataOf(int32_t itemId, std::shared_ptr<protocol::ItemMsg> held = nullptr);

// The layout kinds of the item windows' own components.
void RegisterKinds();

}  // namespace items_ui
