#pragma once
// Static helpers that list screens share. Main thread only.

#include <optional>
#include <string>
#include <vector>

#include <cstdint>

#include "platform/engine/game_object.h"
#include "platform/uikit/ui_layout.h"

class QVCommon {
 public:
  // Direct children in order; nothing when there is none.
  static std::optional<std::vector<engine::GameObject*>> GetChildArray(engine::GameObject* obj);
  // Destroys every direct child; how many.
  static int DestroyAllChildren(engine::GameObject* obj);
  static void DebugForEditor(const std::string& /*info*/) {}
  // A new object "awardView" with one icon per entry of the drop record
  // (none without a record): for type 0 review slots centred, entry k at
  // x = iconWidth * (k + 0.5 - count / 2); for any other type small task
  // icons from the left, at x = iconWidth * (k + 0.5).
  static engine::GameObject* CreateAwardView(int32_t dropId, float iconWidth, int32_t type);
  // A review slot of the item under `parent` at its origin, its amount
  // shown; null when the slot asset is missing.
  static engine::GameObject* CreateAwardIcon(engine::GameObject* parent, int32_t itemId, int32_t itemCount);
  // A small task icon of the item with its count, which drags the scroll
  // view it sits in; null for an item the table lacks.
  static engine::GameObject* CreateAwardIcon1(int32_t itemId, int32_t itemCount);
  // Fills the grid with one review slot per entry of the drop record (name
  // hidden, amount shown, scaled by `itemScale`), replacing what it held; a
  // drop id without a record leaves the grid as it was. `isShowBottom` has no
  // effect.
  static void CreateRewardItem(int32_t dropId, uikit::UIGrid* rewardGrid, float itemScale, bool isShowBottom);
  // Greys (or restores) every sprite of the root and its active descendants,
  // except those on objects named `exclude`.
  static void SetAllSpriteGray(engine::GameObject* root, const std::optional<std::string>& exclude);
  static void ResetAllSpriteGray(engine::GameObject* root, const std::optional<std::string>& exclude);
};
