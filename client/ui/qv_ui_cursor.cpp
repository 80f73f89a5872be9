#include "client/ui/qv_ui_cursor.h"

#include <algorithm>
#include <cmath>

#include "client/core/qv_macro.h"
#include "client/ui/qv_ui_item_slot.h"
#include "platform/engine/application.h"
#include "platform/events/messenger.h"
#include "platform/uikit/touch.h"

QVUICursor* QVUICursor::instance = nullptr;

namespace {
// The touch driver's primary pointer (the screen's centre before any touch)
// in screen pixels from the bottom left; its points have their origin at the
// screen's centre.
engine::Vector3 Pointer() {
  const uikit::Vector2 p = uikit::TouchDriver::pointerPosition();
  return {p.x + engine::Screen::width() / 2.0f, p.y + engine::Screen::height() / 2.0f, 0};
}
// Halves go to the even neighbour.
float RoundEven(float v) { return std::nearbyint(v); }
}  // namespace

void QVUICursor::Awake() { instance = this; }

void QVUICursor::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void QVUICursor::Start() {
  mTrans = &transform();
  if (!mSprite) mSprite = gameObject()->GetComponentInChildren<uikit::UISprite>(true);
  if (!uiCamera) uiCamera = gameObject()->GetComponentInParent<engine::Camera>();
  if (mSprite && mSprite->depth <= 99) mSprite->depth = 100;
  started_ = true;
  gameObject()->SetActive(false);
}

void QVUICursor::OnEnable() {
  events::Messenger::AddListener(QVMacro::CST_ONCLICK_EXT_PROC, this, &QVUICursor::Hide);
}

void QVUICursor::OnDisable() {
  events::Messenger::RemoveListener(QVMacro::CST_ONCLICK_EXT_PROC, this, &QVUICursor::Hide);
}

void QVUICursor::Set(engine::GameObject* go) {
  if (!instance) return;
  Clear();
  instance->gameObject()->SetActive(true);
  instance->SetCopy(go);
  instance->Place();
}

void QVUICursor::Clear() {
  if (!instance) return;
  instance->gameObject()->SetActive(false);
  if (engine::GameObject* copy = instance->m_copy.Get()) engine::DestroyImmediate(copy);
  instance->m_copy = nullptr;
}

void QVUICursor::SetCopy(engine::GameObject* go) {
  if (!go) return;
  engine::GameObject* copy = engine::Instantiate(go, gameObject());
  if (!copy) return;
  copy->transform().localScale = {1.2f, 1.2f, 1.2f};
  copy->transform().localPosition = {0, 0, 0};
  for (QVUIBaseSlot* slot : copy->GetComponents<QVUIBaseSlot>()) engine::DestroyImmediate(slot);
  for (uikit::BoxCollider* box : copy->GetComponents<uikit::BoxCollider>()) engine::DestroyImmediate(box);
  for (uikit::UIWidget* w : copy->GetComponentsInChildren<uikit::UIWidget>(true))
    if (dynamic_cast<uikit::UISprite*>(w) || dynamic_cast<uikit::UILabel*>(w)) w->depth += 100;
  m_copy = copy;
}

void QVUICursor::Place() {
  if (!mTrans) {
    if (!started_) mTrans = &transform();
    if (!mTrans) return;
  }
  engine::Vector3 p = Pointer();
  const float w = static_cast<float>(engine::Screen::width());
  const float h = static_cast<float>(engine::Screen::height());
  if (!uiCamera) {
    mTrans->localPosition = {RoundEven(p.x - w / 2), RoundEven(p.y - h / 2), p.z};
    return;
  }
  // Viewport fractions, clamped to the screen, mapped into the camera's UI
  // space (centred on the camera, one unit per pixel at scale 1).
  const float fx = std::clamp(w > 0 ? p.x / w : 0.5f, 0.0f, 1.0f);
  const float fy = std::clamp(h > 0 ? p.y / h : 0.5f, 0.0f, 1.0f);
  engine::Transform& cam = uiCamera->transform();
  const engine::Vector3 scale = cam.lossyScale();
  const engine::Vector3 origin = cam.position();
  mTrans->SetPosition({origin.x + (fx - 0.5f) * w * scale.x, origin.y + (fy - 0.5f) * h * scale.y, p.z});
  mTrans->localScale = engine::Vector3::one();
  engine::Vector3& local = mTrans->localPosition;
  local.z = -1000;
  // World units per screen pixel come from the camera object's scale: an
  // orthographic camera keeps the copy on whole-number local coordinates.
  if (uiCamera->orthographic) {
    local.x = RoundEven(local.x);
    local.y = RoundEven(local.y);
  }
}
