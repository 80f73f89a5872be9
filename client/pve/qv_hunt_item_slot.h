#pragma once
// The item slots of the hunt's windows and the champion road's overview: an
// item icon made by item id (amount hidden) or from a backpack entry (amount
// shown), and a line of an item icon with a title and a number.

#include <cstdint>
#include <string>

#include "generated/protocol/messages.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"

class QVUIItemRewardSlot;
namespace uikit {
class UILabel;
class UISprite;
}  // namespace uikit

class HuntDetectItemSolt : public engine::Component {
 public:
  ENGINE_CLONEABLE(HuntDetectItemSolt)
  void ItemCreateById(std::int32_t itemId);
  void ItemCreateByMsg(const protocol::ItemMsg& msg);
  // The icon's sprite: sized, its depth set.
  uikit::UISprite* IconSprite() const;
  QVUIItemRewardSlot* Slot() const { return m_slot.Get(); }
  std::int32_t ItemId() const { return m_itemId; }

 private:
  void Make(std::int32_t itemId, std::int32_t amount, bool hideAmount);
  engine::Handle<QVUIItemRewardSlot> m_slot;
  std::int32_t m_itemId = 0;
};

// An icon with a text: "LbNum" shows the text, "ItemIcon" the sprite, "LbTitle" a title.
class HaveNumItem : public engine::Component {
 public:
  ENGINE_CLONEABLE(HaveNumItem)
  void InitBtyIcon(const std::string& sprName, const std::string& text);
  void InitByTile(const std::string& title, const std::string& number);
  std::string Text() const;

 protected:
  void Awake() override;

 private:
  uikit::UILabel* m_label = nullptr;
  uikit::UILabel* m_title = nullptr;
  uikit::UISprite* m_icon = nullptr;
};
