#pragma once
// An item with a count beside it: the item's icon made by its id (the icon's
// own amount hidden) and the count in a label of the cell's own, as a paid
// event lists its rewards. Main thread only.

#include <cstdint>
#include <optional>

#include "generated/config/records.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"

class HuntDetectItemSolt;
namespace uikit {
class UILabel;
}

class QVItemWithNum : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVItemWithNum)
  // Nothing for an id below 1.
  void Init(std::int32_t id, std::int32_t num);

  engine::Handle<HuntDetectItemSolt> Item;  // the icon, on the child "Item"
  engine::Handle<uikit::UILabel> LbNum;     // the count, "LbNum"
  std::optional<LocalDataProto::QVLocalItemInfo> m_data;

 protected:
  void Awake() override;
};
