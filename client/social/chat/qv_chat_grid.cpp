/*
 * Stacks a grid's children on request. A request made before Start is only remembered, and Start
 * carries it out; later ones run at once through Reposition, or through set_repositionNow, which
 * enables the component so that its next Update does the work.
 */
#include "client/social/chat/qv_chat_grid.h"

#include "platform/uikit/text_metrics.h"
#include "platform/uikit/ui_spring.h"

void QVChatStackGrid::Init() {
  m_initDoneBool = true;
  m_panel = gameObject()->GetComponentInParent<uikit::UIPanel>();
  m_drag = gameObject()->GetComponentInParent<uikit::UIScrollView>();
}

void QVChatStackGrid::set_repositionNow(bool now) {
  if (!now) return;
  m_repositionBool = true;
  set_enabled(true);
}

void QVChatStackGrid::Start() {
  if (!m_initDoneBool) Init();
  m_startedBool = true;
  // The first layout places the rows directly, without springs; the chosen setting is put back
  // afterwards.
  const bool smooth = m_animateSmoothlyBool;
  m_animateSmoothlyBool = false;
  Reposition();
  m_animateSmoothlyBool = smooth;
  set_enabled(false);
}

void QVChatStackGrid::Update() {
  if (m_repositionBool) Reposition();
  set_enabled(false);
}

void QVChatStackGrid::Reposition() {
  if (!m_startedBool) {
    m_repositionBool = true;
    return;
  }
  if (!m_initDoneBool) Init();
  m_repositionBool = false;
  float s = 0;
  for (engine::GameObject* child : gameObject()->children()) {
    if (m_hideInactiveBool && !child->activeSelf()) continue;
    engine::GameObject* backObject = child->FindChild("back");
    const auto* sprite = backObject ? backObject->GetComponent<uikit::UISprite>() : nullptr;
    // s is the height used so far: backs of 60, 80 and 60 give y 0, -60 and -140. A row without a
    // back sprite adds no height.
    const engine::Vector3 place{0, -s, child->transform().localPosition.z};
    if (m_animateSmoothlyBool) uikit::SpringPosition::Begin(child, place, 15);
    else child->transform().localPosition = place;
    s += sprite ? static_cast<float>(sprite->height) : 0.0f;
  }
  if (m_drag) m_drag->RestrictWithinBounds();
  if (onReposition) onReposition();
}
