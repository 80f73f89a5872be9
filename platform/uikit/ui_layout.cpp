/*
 * Places children in grids and tables and scrolls content behind a panel's clip window. Grids and
 * tables collect their children in sorted order, compute cells, write local positions and then
 * invoke onReposition. The scroll view works in its own local space, where content stays put and
 * the clip window moves; its scrolling ends in MoveRelative, which shifts the object and the clip
 * offset together. Drag forwarders and the centring component find a view and act through its
 * methods.
 */
#include "platform/uikit/ui_layout.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/uikit/ui_spring.h"

namespace uikit {

namespace {

// The sorts are stable, so children that compare equal keep their order under the parent. Custom
// without a comparison function leaves the list unsorted.
std::vector<engine::GameObject*> SortedChildren(const engine::GameObject* parent, bool hideInactive,
                                                Sorting sorting, const ChildOrder& custom) {
  std::vector<engine::GameObject*> list;
  for (engine::GameObject* c : parent->children())
    if (!hideInactive || c->activeSelf()) list.push_back(c);
  auto byName = [](engine::GameObject* a, engine::GameObject* b) { return a->name() < b->name(); };
  auto byX = [](engine::GameObject* a, engine::GameObject* b) {
    return a->transform().localPosition.x < b->transform().localPosition.x;
  };
  auto byY = [](engine::GameObject* a, engine::GameObject* b) {
    // Reversed comparison: y points up, so the topmost child comes first.
    return a->transform().localPosition.y > b->transform().localPosition.y;
  };
  switch (sorting) {
    case Sorting::Alphabetic: std::stable_sort(list.begin(), list.end(), byName); break;
    case Sorting::Horizontal: std::stable_sort(list.begin(), list.end(), byX); break;
    case Sorting::Vertical: std::stable_sort(list.begin(), list.end(), byY); break;
    case Sorting::Custom:
      if (custom) std::stable_sort(list.begin(), list.end(), custom);
      break;
    case Sorting::None: break;
  }
  return list;
}

Vector2 Scale2(const engine::GameObject* go) {
  engine::Vector3 s = go->transform().lossyScale();
  // A scale of practically zero is replaced by 1, because the callers divide by it.
  auto safe = [](float v) { return std::fabs(v) > 1e-12f ? v : 1.0f; };
  return {safe(s.x), safe(s.y)};
}

// A world rectangle in the local space of `space` (rotation ignored).
Bounds ToLocal(const engine::GameObject* space, const Bounds& world) {
  engine::Vector3 p = space->transform().position();
  Vector2 s = Scale2(space);
  Bounds b{(world.left - p.x) / s.x, (world.bottom - p.y) / s.y, (world.right - p.x) / s.x, (world.top - p.y) / s.y};
  // A negative scale mirrors the rectangle, so its edges are put back in order.
  if (b.left > b.right) std::swap(b.left, b.right);
  if (b.bottom > b.top) std::swap(b.bottom, b.top);
  return b;
}

// Bounds of the visible widgets on and under `go`, in the local space of
// `space`; nothing when there are none.
std::optional<Bounds> WidgetBounds(const engine::GameObject* go, const engine::GameObject* space) {
  std::optional<Bounds> out;
  for (const UIWidget* w : go->GetComponentsInChildren<UIWidget>()) {
    if (!w->enabled()) continue;
    Bounds b = ToLocal(space, w->worldBounds());
    if (out)
      out->Encapsulate(b);
    else
      out = b;
  }
  return out;
}

}  // namespace

std::vector<engine::GameObject*> UIGrid::GetChildList() const {
  return SortedChildren(gameObject(), hideInactive, sorting, onCustomSort);
}

void UIGrid::Reposition() {
  // Cleared before the work, so a request made by an onReposition handler is not lost.
  repositionNow = false;
  const std::vector<engine::GameObject*> list = GetChildList();
  std::vector<std::pair<int, int>> cells;
  int x = 0, y = 0, maxX = 0, maxY = 0;
  for (size_t i = 0; i < list.size(); ++i) {
    cells.emplace_back(x, y);
    maxX = std::max(maxX, x);
    maxY = std::max(maxY, y);
    if (arrangement == Arrangement::Horizontal) {
      // With maxPerLine 3, five children get cells (0,0), (1,0), (2,0), (0,1), (1,1). With 0 the
      // line never wraps.
      if (++x >= maxPerLine && maxPerLine > 0) {
        x = 0;
        ++y;
      }
    } else {
      if (++y >= maxPerLine && maxPerLine > 0) {
        y = 0;
        ++x;
      }
    }
  }
  // Share of the span left of / below the origin, by pivot column and row.
  const int p = static_cast<int>(pivot);
  // The pivot's value is read as row * 3 + column. In the middle column with maxX 2 and cells 100
  // wide, the shift is 100, so the columns land at -100, 0 and 100.
  const float shiftX = 0.5f * static_cast<float>(p % 3) * static_cast<float>(maxX) * cellWidth;
  // Negative because rows run downwards. In the middle row with maxY 1 and cells 80 high, the
  // shift is -40, so the rows land at 40 and -40.
  const float shiftY = -0.5f * static_cast<float>(p / 3) * static_cast<float>(maxY) * cellHeight;
  for (size_t i = 0; i < list.size(); ++i) {
    engine::Vector3& pos = list[i]->transform().localPosition;
    const engine::Vector3 cell{cells[i].first * cellWidth - shiftX, -cells[i].second * cellHeight - shiftY, pos.z};
    if (animateSmoothly) {
      SpringPosition::Begin(list[i], cell, 8);
    } else {
      // A spring left from an earlier animated layout could pull the child away from the position
      // set here.
      if (auto* spring = list[i]->GetComponent<SpringPosition>()) spring->set_enabled(false);
      pos = cell;
    }
  }
  onReposition.Invoke();
}

std::vector<engine::GameObject*> UITable::GetChildList() const {
  return SortedChildren(gameObject(), hideInactive, sorting, onCustomSort);
}

void UITable::Reposition() {
  repositionNow = false;
  std::vector<engine::GameObject*> list = GetChildList();
  // Each child's bounds relative to its own position.
  std::vector<Bounds> bounds;
  for (engine::GameObject* child : list) {
    std::optional<Bounds> b = WidgetBounds(child, gameObject());
    engine::Vector3 lp = child->transform().localPosition;
    // Subtracting the child's position leaves only how far its widgets reach around its origin, so
    // the result does not depend on where the last layout put it.
    Bounds rel = b ? Bounds{b->left - lp.x, b->bottom - lp.y, b->right - lp.x, b->top - lp.y} : Bounds{};
    bounds.push_back(rel);
  }
  // Without a column count everything goes in one row. The minimum of 1 keeps the divisions below
  // valid for an empty list.
  size_t perRow = columns > 0 ? static_cast<size_t>(columns) : std::max<size_t>(list.size(), 1);
  // Rounds up: 7 children in 3 columns need (7 + 2) / 3 = 3 rows.
  size_t rows = (list.size() + perRow - 1) / perRow;
  std::vector<float> colWidth(perRow, 0), rowHeight(rows, 0);
  for (size_t i = 0; i < list.size(); ++i) {
    colWidth[i % perRow] = std::max(colWidth[i % perRow], bounds[i].width());
    rowHeight[i / perRow] = std::max(rowHeight[i / perRow], bounds[i].height());
  }
  for (size_t i = 0; i < list.size(); ++i) {
    size_t col = i % perRow, row = i / perRow;
    float x0 = padding.x, y0 = padding.y;
    // Padding lies on both sides of a cell. With padding 5 and a first column 50 wide, column 0
    // starts at 5 and column 1 at 5 + 50 + 10 = 65.
    for (size_t c = 0; c < col; ++c) x0 += colWidth[c] + 2 * padding.x;
    for (size_t r = 0; r < row; ++r) y0 += rowHeight[r] + 2 * padding.y;
    engine::Vector3& pos = list[i]->transform().localPosition;
    // Aligns the widgets' left edge, not the child's origin: with x0 = 5 and left = -25 the origin
    // goes to 30.
    pos.x = x0 - bounds[i].left;
    // Downwards, the top edge sits at -y0; otherwise the bottom edge sits at y0 and rows grow
    // upwards.
    pos.y = direction == Direction::Down ? -y0 - bounds[i].top : y0 - bounds[i].bottom;
  }
  onReposition.Invoke();
}

Bounds UIScrollView::contentBounds() const {
  std::optional<Bounds> b = WidgetBounds(gameObject(), gameObject());
  return b ? *b : Bounds{};
}

Bounds UIScrollView::clipBounds() const {
  const UIPanel* p = panel();
  if (!p) return {};
  return Bounds::FromCenter({p->baseClipRegion.x + p->clipOffset.x, p->baseClipRegion.y + p->clipOffset.y},
                            p->baseClipRegion.width, p->baseClipRegion.height);
}

bool UIScrollView::shouldMove() const {
  Bounds content = contentBounds(), clip = clipBounds();
  // The small tolerance keeps rounding errors from making content that just fits count as too
  // large.
  bool wider = content.width() > clip.width() + 0.001f;
  bool taller = content.height() > clip.height() + 0.001f;
  switch (movement) {
    case Movement::Horizontal: return wider;
    case Movement::Vertical: return taller;
    case Movement::Unrestricted: return wider || taller;
  }
  return false;
}

bool UIScrollView::canDrag() const {
  return isActiveAndEnabled() && panel() && (!disableDragIfFits || shouldMove());
}

Vector2 UIScrollView::Allowed(Vector2 v) const {
  if (movement == Movement::Horizontal) v.y = 0;
  if (movement == Movement::Vertical) v.x = 0;
  return v;
}

void UIScrollView::MoveRelative(Vector2 relative) {
  UIPanel* p = panel();
  if (!p) return;
  engine::Vector3& pos = gameObject()->transform().localPosition;
  pos.x += relative.x;
  pos.y += relative.y;
  // The clip offset moves the opposite way, so at scale 1 the window stays still in the parent
  // while the content slides. Moving by (0, 30) raises the object 30 and lowers the window 30 in
  // local space.
  p->clipOffset = p->clipOffset - relative;
}

void UIScrollView::ResetPosition() {
  if (!panel()) return;
  Bounds content = contentBounds(), clip = clipBounds();
  // Brings the top left corners together: the clip's left edge moves by -(clip.left -
  // content.left), which puts it on content.left. An axis the movement excludes stays as it is.
  MoveRelative(Allowed({clip.left - content.left, clip.top - content.top}));
}

// 0 shows the left or top end and 1 the right or bottom end. A value outside 0..1 leaves that axis
// alone, so a caller can set just one.
void UIScrollView::SetDragAmount(float x, float y, bool /*updateScrollbars*/) {
  if (!panel()) return;
  Bounds content = contentBounds(), clip = clipBounds();
  Vector2 rel;
  if (x >= 0 && x <= 1) {
    const float range = std::max(0.0f, content.width() - clip.width());
    // With content 500 wide and a clip of 200 the range is 300, so x = 0.5 puts the clip's left
    // edge 150 past the content's. Content that fits has range 0 and is aligned left.
    rel.x = clip.left - content.left - x * range;
  }
  if (y >= 0 && y <= 1) {
    const float range = std::max(0.0f, content.height() - clip.height());
    rel.y = clip.top - content.top + y * range;
  }
  MoveRelative(Allowed(rel));
}

// Closes gaps between the content's edges and the clip's, and returns whether anything moved.
// Content no larger than the clip is aligned left and top.
bool UIScrollView::RestrictWithinBounds() {
  if (!panel()) return false;
  Bounds content = contentBounds(), clip = clipBounds();
  Vector2 rel;
  if (content.width() <= clip.width() || content.left > clip.left)
    rel.x = clip.left - content.left;
  else if (content.right < clip.right)
    rel.x = clip.right - content.right;
  if (content.height() <= clip.height() || content.top < clip.top)
    rel.y = clip.top - content.top;
  else if (content.bottom > clip.bottom)
    rel.y = clip.bottom - content.bottom;
  rel = Allowed(rel);
  if (std::fabs(rel.x) < 0.001f && std::fabs(rel.y) < 0.001f) return false;
  MoveRelative(rel);
  return true;
}

void UIScrollView::CenterOnLocalPoint(Vector2 point) {
  if (!panel()) return;
  Vector2 centre = clipBounds().center();
  // The result is not held within the content, so centring a child near an end can leave a gap
  // beside it.
  MoveRelative(Allowed(centre - point));
}

void UIScrollView::OnPress(bool pressed) {
  // A release ends the drag here; an OnDragEnd that follows finds dragging_ false and returns, so
  // onDragFinished is raised once.
  if (!pressed && dragging_) OnDragEnd();
}

void UIScrollView::OnDragStart() {
  if (!canDrag() || dragging_) return;
  dragging_ = true;
  onDragStarted.Invoke();
}

void UIScrollView::OnDrag(Vector2 delta) {
  // A drag can arrive without an accepted start, for instance when the content did not yet need
  // scrolling, so the start is tried again here.
  if (!dragging_) OnDragStart();
  if (!dragging_ || !canDrag()) return;
  Vector2 s = Scale2(gameObject());
  MoveRelative(Allowed({delta.x / s.x, delta.y / s.y}));
}

void UIScrollView::OnDragEnd() {
  if (!dragging_) return;
  dragging_ = false;
  // Pulls the content back before onDragFinished, so handlers see the final position.
  if (restrictWithinPanel) RestrictWithinBounds();
  onDragFinished.Invoke();
}

// Looked up afresh on each touch event, so reparenting the object or losing the assigned view
// takes effect at once. With no view found, the event is dropped.
UIScrollView* UIDragScrollView::Target() const {
  if (UIScrollView* s = scrollView.Get()) return s;
  return gameObject()->GetComponentInParent<UIScrollView>();
}

void UIDragScrollView::OnPress(bool pressed) {
  if (UIScrollView* s = Target()) s->OnPress(pressed);
}
void UIDragScrollView::OnDragStart() {
  if (UIScrollView* s = Target()) s->OnDragStart();
}
void UIDragScrollView::OnDrag(Vector2 delta) {
  if (UIScrollView* s = Target()) s->OnDrag(delta);
}
void UIDragScrollView::OnDragEnd() {
  if (UIScrollView* s = Target()) s->OnDragEnd();
}

UIScrollView* UICenterOnChild::Target() const { return gameObject()->GetComponentInParent<UIScrollView>(); }

namespace {

// A child's origin in the view's local space, through the local transforms
// in between (rotation ignored): unlike the world position it holds while a
// parent above the view is scaled to nothing, as a window is when it opens.
Vector2 OriginInView(const engine::GameObject* child, const engine::GameObject* view) {
  Vector2 p;
  for (const engine::GameObject* go = child; go; go = go->parent()) {
    // Stops before applying the view's own transform, leaving p in the view's space. A child at
    // (10, 0) under a grid at (100, 0) with scale 2 gives 100 + 2 * 10 = 120.
    if (go == view) return p;
    const engine::Vector3 lp = go->transform().localPosition, ls = go->transform().localScale;
    p = {lp.x + ls.x * p.x, lp.y + ls.y * p.y};
  }
  // Not under the view: by the world positions.
  const engine::Vector3 w = child->transform().position();
  // A rectangle of no size carries the point through ToLocal.
  return ToLocal(view, Bounds{w.x, w.y, w.x, w.y}).center();
}

}  // namespace

void UICenterOnChild::CenterOn(engine::GameObject* child) {
  UIScrollView* view = Target();
  if (!child || !view) return;
  view->CenterOnLocalPoint(OriginInView(child, view->gameObject()));
  // Stored before the event, so a handler already finds the new child recorded.
  centered_ = child;
  onCenter.Invoke(child);
}

void UICenterOnChild::Recenter() {
  UIScrollView* view = Target();
  if (!view) return;
  Vector2 centre = view->clipBounds().center();
  engine::GameObject* best = nullptr;
  float bestDistance = std::numeric_limits<float>::max();
  for (engine::GameObject* c : gameObject()->children()) {
    if (!c->activeSelf()) continue;
    Vector2 local = OriginInView(c, view->gameObject());
    float d = std::hypot(local.x - centre.x, local.y - centre.y);
    // The strict comparison keeps the earlier child when two are equally near.
    if (d < bestDistance) {
      bestDistance = d;
      best = c;
    }
  }
  // With no active child, best is still null and CenterOn returns without moving or raising
  // anything.
  CenterOn(best);
}

}  // namespace uikit
