#pragma once
// Containers that lay out their children: grid, table, scroll view (with
// drag-to-scroll on its items and centring on a child).

#include <functional>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/uikit/touch.h"
#include "platform/uikit/ui_types.h"
#include "platform/uikit/ui_widget.h"

namespace uikit {

enum class Sorting { None, Alphabetic, Horizontal, Vertical, Custom };
using ChildOrder = std::function<bool(engine::GameObject* a, engine::GameObject* b)>;

// Children in fixed-size cells, row by row (Horizontal) or column by column
// (Vertical), wrapping after maxPerLine (0: never). The pivot names the point
// of the laid-out cells' centres that sits at the grid's origin: TopLeft puts
// the first cell there, Top centres the columns under it.
class UIGrid : public engine::Component {
 public:
  ENGINE_CLONEABLE(UIGrid)
  enum class Arrangement { Horizontal, Vertical };
  using Pivot = uikit::Pivot;

  Arrangement arrangement = Arrangement::Horizontal;
  Pivot pivot = Pivot::TopLeft;
  Sorting sorting = Sorting::None;
  float cellWidth = 200;
  float cellHeight = 200;
  int maxPerLine = 0;
  // Inactive children take no cell.
  bool hideInactive = true;
  // Lay out again in the next frame.
  bool repositionNow = false;
  // Children glide to their cells instead of jumping.
  bool animateSmoothly = false;
  ChildOrder onCustomSort;
  Callbacks<> onReposition;

  // The children that take cells, in cell order.
  std::vector<engine::GameObject*> GetChildList() const;
  // Lays out at once.
  void Reposition();

 protected:
  void Start() override { Reposition(); }
  void Update() override {
    if (repositionNow) Reposition();
  }
};

// Children by their widgets' bounds: `columns` per row (0: one row), each
// column as wide as its widest child, each row as tall as its tallest.
class UITable : public engine::Component {
 public:
  ENGINE_CLONEABLE(UITable)
  enum class Direction { Down, Up };

  int columns = 0;
  Direction direction = Direction::Down;
  Sorting sorting = Sorting::None;
  Vector2 padding;
  bool hideInactive = true;
  bool repositionNow = false;
  ChildOrder onCustomSort;
  Callbacks<> onReposition;

  std::vector<engine::GameObject*> GetChildList() const;
  void Reposition();

 protected:
  void Start() override { Reposition(); }
  void Update() override {
    if (repositionNow) Reposition();
  }
};

// Sits on a clipping panel's object; dragging moves the content under the
// clip (the object moves and the clip offset moves back). Dragging is off
// while the component is disabled, or when disableDragIfFits and the content
// fits the clip. Positions are in the panel's local units.
class UIScrollView : public engine::Component, public TouchTarget {
 public:
  ENGINE_CLONEABLE(UIScrollView)
  enum class Movement { Horizontal, Vertical, Unrestricted };

  Movement movement = Movement::Horizontal;
  bool disableDragIfFits = false;
  // After a drag the content is pulled back to cover the clip.
  bool restrictWithinPanel = true;
  Callbacks<> onDragStarted;
  Callbacks<> onDragFinished;

  UIPanel* panel() const { return gameObject()->GetComponent<UIPanel>(); }
  // Bounds of the active widgets under it, in the panel's local space.
  Bounds contentBounds() const;
  // The clip region with its offset, in the panel's local space.
  Bounds clipBounds() const;
  bool shouldMove() const;
  bool canDrag() const;
  bool isDragging() const { return dragging_; }

  void MoveRelative(Vector2 relative);
  // Content's top left to the clip's top left (along the movement axes).
  void ResetPosition();
  // Places the content at a fraction of its scroll range on each axis of the
  // movement: 0 its left (top) edge at the clip's, 1 its right (bottom) edge
  // at the clip's; an amount outside 0..1 leaves that axis. There are no
  // scroll bars here, so `updateScrollbars` changes nothing.
  void SetDragAmount(float x, float y, bool updateScrollbars);
  // Pulls the content back to cover the clip; true when it moved.
  bool RestrictWithinBounds();
  // Moves the content so that the point (panel-local) sits at the clip's
  // centre, along the movement axes.
  void CenterOnLocalPoint(Vector2 point);

  void OnPress(bool pressed) override;
  void OnDragStart() override;
  void OnDrag(Vector2 delta) override;
  void OnDragEnd() override;

 private:
  Vector2 Allowed(Vector2 v) const;
  bool dragging_ = false;
};

// On a scroll view's item: dragging the item drags the scroll view.
class UIDragScrollView : public engine::Component, public TouchTarget {
 public:
  ENGINE_CLONEABLE(UIDragScrollView)

  // The scroll view to drive; empty: the nearest one above.
  engine::Handle<UIScrollView> scrollView;

  void OnPress(bool pressed) override;
  void OnDragStart() override;
  void OnDrag(Vector2 delta) override;
  void OnDragEnd() override;

 private:
  UIScrollView* Target() const;
};

// On the object whose children are the pages of a scroll view (usually its
// grid): centres the scroll view on one of them.
class UICenterOnChild : public engine::Component {
 public:
  ENGINE_CLONEABLE(UICenterOnChild)

  Callbacks<engine::GameObject*> onCenter;

  engine::GameObject* centeredObject() const { return centered_.Get(); }
  void CenterOn(engine::GameObject* child);
  // Centres on the active child nearest to the clip's centre.
  void Recenter();

 private:
  UIScrollView* Target() const;
  engine::Handle<engine::GameObject> centered_;
};

}  // namespace uikit
