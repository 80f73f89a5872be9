/*
 * Fills item cells in two ways. HuntDetectItemSolt builds a slot object for an item and replaces
 * it on the next call, while HaveNumItem writes into labels and a sprite that it finds by name in
 * Awake.
 */
#include "client/pve/qv_hunt_item_slot.h"

#include "client/ui/qv_ui_slot_kinds.h"
#include "platform/engine/log.h"
#include "platform/uikit/ui_widget.h"

void HuntDetectItemSolt::Make(std::int32_t itemId, std::int32_t amount, bool hideAmount) {
  // Removed at once and not at the end of the frame, so the old and the new icon are never in the
  // cell together.
  if (QVUIItemRewardSlot* old = m_slot.Get()) engine::DestroyImmediate(old->gameObject());
  m_slot = nullptr;
  // Set before the icon is made: after a failure it names the requested item while m_slot stays
  // null.
  m_itemId = itemId;
  engine::GameObject* icon = QVUIItemRewardSlot::Create(itemId, amount, gameObject(), false, 0, hideAmount);
  if (!icon) {
    engine::Debug::LogWarning("HuntDetectItemSolt: no icon for item " + std::to_string(itemId));
    return;
  }
  m_slot = icon->GetComponent<QVUIItemRewardSlot>();
}

void HuntDetectItemSolt::ItemCreateById(std::int32_t itemId) { Make(itemId, 0, true); }
void HuntDetectItemSolt::ItemCreateByMsg(const protocol::ItemMsg& msg) { Make(msg.itemId, msg.itemCount, false); }

uikit::UISprite* HuntDetectItemSolt::IconSprite() const {
  // Null without a slot or without its icon set, so callers must check the result.
  QVUIItemRewardSlot* slot = m_slot.Get();
  if (!slot || !slot->m_itemIconSetCS) return nullptr;
  return slot->m_itemIconSetCS->m_iconSprite.Get();
}

void HaveNumItem::Awake() {
  auto label = [this](const char* name) -> uikit::UILabel* {
    engine::GameObject* go = gameObject()->FindDeep(name);
    return go ? go->GetComponent<uikit::UILabel>() : nullptr;
  };
  m_label = label("LbNum");
  m_title = label("LbTitle");
  if (engine::GameObject* go = gameObject()->FindDeep("ItemIcon")) m_icon = go->GetComponent<uikit::UISprite>();
}

void HaveNumItem::InitBtyIcon(const std::string& sprName, const std::string& text) {
  if (m_icon) m_icon->set_spriteName(sprName);
  if (m_label) m_label->set_text(text);
  else engine::Debug::LogWarning("HaveNumItem: no number label");
}

void HaveNumItem::InitByTile(const std::string& title, const std::string& number) {
  if (m_title) m_title->set_text(title);
  if (m_label) m_label->set_text(number);
}

std::string HaveNumItem::Text() const { return m_label ? m_label->text() : std::string(); }
