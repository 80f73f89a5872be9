// The guild's creature list cells.
#include "client/guild/qv_guild_creature_cells.h"

#include "client/creatures/screens/qv_ui_character_slot_family.h"
#include "client/guild/qv_guild_common.h"
#include "client/ui/qv_cell_id.h"
#include "client/ui/qv_window_asset.h"
#include "platform/engine/physics.h"

namespace qvguild {

engine::GameObject* ReviewSlot(const std::shared_ptr<protocol::Card>& card, engine::GameObject* parent, float scale) {
  engine::GameObject* slot = QVUICharacterReviewSlot::CreateByCardInfo(card, true, parent);
  if (!slot) return nullptr;
  slot->transform().localPosition = {0, -2, 0};
  slot->transform().localScale = {scale, scale, scale};
  // With its collider off the slot cannot take a tap meant for the cell around it.
  if (auto* box = slot->GetComponent<engine::BoxCollider>()) box->set_enabled(false);
  return slot;
}

engine::GameObject* CreatureCell(engine::GameObject* grid, const std::string& name,
                                 const std::shared_ptr<protocol::Card>& card, float slotScale) {
  engine::GameObject* cell = qvui::PlaceAsset("Windows/ElfCenterIcon", "guild", grid, name);
  if (!cell) return nullptr;
  // The slot's result is not checked: if it cannot be made, the cell is still returned, carrying
  // its id but showing no creature. The card must not be null, since its id is read right after.
  ReviewSlot(card, cell, slotScale);
  qvui::SetCellId(cell, card->id);
  return cell;
}

}  // namespace qvguild
