#pragma once
// A container that keeps a few row objects under a clipping panel and wraps
// them around as the panel scrolls: a row that leaves the visible region by
// more than half the rows' total extent jumps by that extent to the other
// side, provided its new index stays within [minIndex, maxIndex] (equal
// bounds: no limit), and is reported with its new index. Rows sit at
// multiples of itemSize along the axis; the index is the position divided by
// itemSize (downwards rows have negative indices).

#include <functional>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"

namespace uikit {

class UIPanel;

class UIWrapContent : public engine::Component {
 public:
  ENGINE_CLONEABLE(UIWrapContent)
  using OnInitializeItem = std::function<void(engine::GameObject* row, int wrapIndex, int realIndex)>;

  int itemSize = 100;
  bool horizontal = false;
  int minIndex = 0;
  int maxIndex = 0;
  // After sorting its rows at first activation, leave them where they are
  // instead of laying them out again at itemSize steps.
  bool m_dontResetChildPos = false;
  OnInitializeItem onInitializeItem;

  // Sorts the rows by position (and lays them out unless told not to), then
  // wraps them.
  void SortBasedOnScrollMovement();
  // Moves the rows that left the visible region; true when every row is
  // within the allowed index range.
  bool WrapContent();

 protected:
  void Start() override { SortBasedOnScrollMovement(); }
  void Update() override { WrapContent(); }

 private:
  UIPanel* Panel() const;
  void UpdateItem(engine::GameObject* row, int wrapIndex);
};

}  // namespace uikit
