/*
 * Each drag event turns the model further from its current local rotation; with no model, nothing
 * happens.
 */
#include "client/core/qv_avatar_roation.h"

#include "platform/engine/vector_math.h"

void QVAvatarRoation::OnDrag(uikit::Vector2 delta) {
  engine::GameObject* avatar = m_avatar.Get();
  if (!avatar) return;
  engine::Transform& t = avatar->transform();
  t.localRotation = t.localRotation * engine::Quaternion::Euler(0, -delta.x, 0);
}
