/*
 * Recycles a short list of row objects so that it can stand in for a longer scrolled one. Sorting
 * fixes the sibling order and, unless told otherwise, the starting positions, then hands over to
 * the wrapping pass, which Update repeats. A pass moves a row at most once and reports only the
 * rows it moved, through the item callback.
 */
#include "platform/uikit/ui_wrap_content.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/uikit/ui_widget.h"

namespace uikit {

UIPanel* UIWrapContent::Panel() const {
  // The search starts at the parent, so a panel on this same object is not used.
  for (engine::GameObject* go = gameObject()->parent(); go; go = go->parent())
    if (auto* p = go->GetComponent<UIPanel>()) return p;
  return nullptr;
}

void UIWrapContent::SortBasedOnScrollMovement() {
  // A copy, because SetSiblingIndex reorders the child list while the loop below still walks the
  // sorted rows.
  std::vector<engine::GameObject*> rows(gameObject()->children().begin(), gameObject()->children().end());
  // Top row first (vertical), leftmost first (horizontal).
  std::stable_sort(rows.begin(), rows.end(), [this](engine::GameObject* a, engine::GameObject* b) {
    const auto& pa = a->transform().localPosition;
    const auto& pb = b->transform().localPosition;
    return horizontal ? pa.x < pb.x : pa.y > pb.y;
  });
  for (size_t i = 0; i < rows.size(); ++i) {
    rows[i]->SetSiblingIndex(static_cast<int>(i));
    if (!m_dontResetChildPos) {
      const float step = static_cast<float>(i) * itemSize;
      rows[i]->transform().localPosition = horizontal ? engine::Vector3{step, 0, 0} : engine::Vector3{0, -step, 0};
    }
  }
  WrapContent();
}

bool UIWrapContent::WrapContent() {
  UIPanel* panel = Panel();
  const auto& children = gameObject()->children();
  if (!panel || children.empty() || itemSize <= 0) return true;
  // Half the rows' total length. With five rows of 100 it is 250: about a centre of 0, a row at y
  // = 300 is past it, jumps by 500 to -200 and gets index -2.
  const float extents = itemSize * static_cast<float>(children.size()) * 0.5f;
  // The visible region's centre in this container's space (the container
  // sits unscaled under the panel's object).
  engine::Vector3 offset{0, 0, 0};
  for (engine::GameObject* go = gameObject(); go && go != panel->gameObject(); go = go->parent())
    offset = offset + go->transform().localPosition;
  const float cx = panel->baseClipRegion.x + panel->clipOffset.x - offset.x;
  const float cy = panel->baseClipRegion.y + panel->clipOffset.y - offset.y;
  const bool limited = minIndex != maxIndex;
  bool allWithin = true;
  for (size_t i = 0; i < children.size(); ++i) {
    engine::GameObject* row = children[i];
    engine::Vector3 pos = row->transform().localPosition;
    const float distance = horizontal ? pos.x - cx : pos.y - cy;
    float shift = 0;
    if (distance < -extents) shift = extents * 2;
    else if (distance > extents) shift = -extents * 2;
    if (shift == 0) continue;
    float& axis = horizontal ? pos.x : pos.y;
    axis += shift;
    const int realIndex = static_cast<int>(std::lround(axis / itemSize));
    // A refused row keeps its old position, since pos is a local copy, and turns the result false.
    if (!limited || (minIndex <= realIndex && realIndex <= maxIndex)) {
      row->transform().localPosition = pos;
      UpdateItem(row, static_cast<int>(i));
    } else {
      allWithin = false;
    }
  }
  return allWithin;
}

void UIWrapContent::UpdateItem(engine::GameObject* row, int wrapIndex) {
  if (!onInitializeItem) return;
  const auto& pos = row->transform().localPosition;
  const int realIndex = static_cast<int>(std::lround((horizontal ? pos.x : pos.y) / itemSize));
  onInitializeItem(row, wrapIndex, realIndex);
}

}  // namespace uikit
