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
  // Fills the grid with one review slot per entry of the drop record (name
  // hidden, amount shown, scaled by `itemScale`), replacing what it held; a
  // drop id without a record leaves the grid as it was. `isShowBottom` has no
  // effect.
  // A new object "awardView" with one review slot per entry of the drop
  // record (none without a record): entry k at x = iconWidth * (k + 0.5 -
  // count / 2) for type 0 (centred), iconWidth * (k + 0.5) for any other.
  static engine::GameObject* CreateAwardView(int32_t dropId, float iconWidth, int32_t type);
  static void CreateRewardItem(int32_t dropId, uikit::UIGrid* rewardGrid, float itemScale, bool isShowBottom);
  // Greys (or restores) every sprite of the root and its active descendants,
  // except those on objects named `exclude`.
  static void SetAllSpriteGray(engine::GameObject* root, const std::optional<std::string>& exclude);
  static void ResetAllSpriteGray(engine::GameObject* root, const std::optional<std::string>& exclude);
};
