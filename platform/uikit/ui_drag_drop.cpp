/*
 * Runs a drag from start to release. The start records the parent and switches the collider off,
 * moves shift the local position, and the end picks the new parent. Moves and ends without an
 * accepted start are ignored.
 */
#include "platform/uikit/ui_drag_drop.h"

#include "platform/uikit/ui_layout.h"

namespace uikit {

void UIDragDropItem::SetColliderEnabled(bool on) {
  if (auto* c = gameObject()->GetComponent<BoxCollider>()) c->set_enabled(on);
}

void UIDragDropItem::OnDragStart() {
  if (!interactable || !enabled()) return;
  dragging_ = true;
  m_startParent = gameObject()->parent();
  SetColliderEnabled(false);
  OnDragDropStart();
}

void UIDragDropItem::OnDrag(Vector2 delta) {
  if (dragging_) OnDragDropMove(delta);
}

void UIDragDropItem::OnDragEnd() {
  if (!dragging_) return;
  dragging_ = false;
  // Cast before the collider comes back on; otherwise the item itself could be hit.
  engine::GameObject* surface = TouchDriver::Raycast(TouchDriver::pointerPosition());
  SetColliderEnabled(true);
  OnDragDropRelease(surface);
  OnDragDropEnd();
}

void UIDragDropItem::OnDragDropMove(Vector2 delta) {
  engine::Vector3& p = transform().localPosition;
  p.x += delta.x;
  p.y += delta.y;
}

void UIDragDropItem::OnDragDropRelease(engine::GameObject* surface) {
  UIDragDropContainer* container = nullptr;
  for (engine::GameObject* up = surface; up && !container; up = up->parent())
    container = up->GetComponent<UIDragDropContainer>();
  engine::GameObject* target = m_startParent.Get();
  // A container's own target wins over the container. If neither a container nor the starting
  // parent exists any more, the item stays where it is.
  if (container) target = container->reparentTarget ? container->reparentTarget.Get() : container->gameObject();
  if (target && target != gameObject()->parent()) gameObject()->SetParent(target, true);
  if (engine::GameObject* p = gameObject()->parent())
    if (auto* grid = p->GetComponent<UIGrid>()) grid->repositionNow = true;
}

}  // namespace uikit
