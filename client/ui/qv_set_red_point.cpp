/*
 * Makes, places and destroys badge objects, and switches one button's own dot on or off. Badges
 * set by style are recorded in RedPoint, so a style can be closed or replaced later; those from
 * GetRedPoint and InitOperationRedPoint are only returned, and ClearRedPoint never reaches them.
 * QVButtonRedMgr does not use that map: while enabled it listens for two messages, and on either
 * one it asks QVCreatureView whether the dot should show.
 */
#include "client/ui/qv_set_red_point.h"

#include <memory>

#include "client/core/qv_creature_view.h"
#include "client/core/qv_macro.h"
#include "client/ui/qv_ui_system.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "platform/events/messenger.h"
#include "platform/uikit/ui_widget.h"

namespace {
// Returned by reference so that GetInstance can fill the pointer and Release can empty it. After a
// Release the next GetInstance makes a new object with an empty map, and pointers handed out
// before are dangling.
std::unique_ptr<QVSetRedPoint>& Shared() {
  static std::unique_ptr<QVSetRedPoint> self;
  return self;
}
}  // namespace

QVSetRedPoint* QVSetRedPoint::GetInstance() {
  if (!Shared()) Shared() = std::make_unique<QVSetRedPoint>();
  return Shared().get();
}

void QVSetRedPoint::Release() { Shared().reset(); }

engine::GameObject* QVSetRedPoint::MakeBadge(engine::GameObject* parent, engine::Vector3 pos) {
  if (!parent) return nullptr;
  engine::GameObject* asset = engine::Resources::Load("Windows/QVRedTip");
  if (!asset) {
    engine::Debug::LogError("QVSetRedPoint: asset Windows/QVRedTip is missing");
    return nullptr;
  }
  engine::GameObject* badge = QVUISystem::InstantiateObject(asset, parent);
  if (!badge) return nullptr;
  badge->transform().localPosition = pos;
  // The Sprite child is optional: without it, or without a UISprite on it, the badge is still
  // returned, just not resized.
  if (engine::GameObject* sprite = badge->FindChild("Sprite"))
    if (auto* s = sprite->GetComponent<uikit::UISprite>()) s->MakePixelPerfect();
  return badge;
}

void QVSetRedPoint::SetCityRedPoint(RenPointStyle Style, engine::GameObject* parent, engine::Vector3 RedPos) {
  // With no parent nothing changes: a badge the style already has stays up.
  if (!parent) return;
  // Closing first keeps one badge per style, even when the style moves to another parent. If
  // MakeBadge then fails, the style has no entry at all rather than a null one.
  CloseCityRedPoint(Style);
  if (engine::GameObject* badge = MakeBadge(parent, RedPos)) RedPoint[Style] = badge;
}

void QVSetRedPoint::CloseCityRedPoint(RenPointStyle Style) {
  auto it = RedPoint.find(Style);
  if (it == RedPoint.end()) return;
  // A handle that yields null leaves nothing to destroy, but its entry is still dropped.
  if (engine::GameObject* badge = it->second.Get()) engine::Destroy(badge);
  RedPoint.erase(it);
}

engine::GameObject* QVSetRedPoint::GetRedPoint(engine::GameObject* parent, engine::Vector3 RedPos) {
  return MakeBadge(parent, RedPos);
}

engine::GameObject* QVSetRedPoint::InitOperationRedPoint(engine::GameObject* go, engine::Vector3 redPos) {
  engine::GameObject* asset = engine::Resources::Load("Story/OperationRedPoint");
  if (!asset) {
    engine::Debug::LogError("QVSetRedPoint: asset Story/OperationRedPoint is missing");
    return nullptr;
  }
  engine::GameObject* badge = engine::Instantiate(asset, go);
  if (!badge) return nullptr;
  badge->transform().localScale = engine::Vector3::one();
  badge->transform().localPosition = redPos;
  return badge;
}

void QVSetRedPoint::ClearRedPoint() {
  for (auto& [style, badge] : RedPoint)
    if (engine::GameObject* go = badge.Get()) engine::Destroy(go);
  // Emptied after the walk, since erasing entries inside the loop would invalidate its iterator.
  RedPoint.clear();
}

// ---- Button badge -----------------------------------------------------------

void QVButtonRedMgr::Awake() {
  if (!m_redPoint) m_redPoint = gameObject()->FindDeep("RedPoint");
}

void QVButtonRedMgr::OnEnable() {
  events::Messenger::AddListener(QVMacro::CST_UPDATE_SPRITE_BTN_RED, this, &QVButtonRedMgr::UpdateRedPoint);
  events::Messenger::AddListener(QVMacro::CST_CHARACTER_UPDATE_RED_POINT, this, &QVButtonRedMgr::UpdateRedPoint);
}

void QVButtonRedMgr::OnDisable() {
  // Removes the same two pairs that OnEnable adds, so the two methods must change together.
  events::Messenger::RemoveListener(QVMacro::CST_UPDATE_SPRITE_BTN_RED, this, &QVButtonRedMgr::UpdateRedPoint);
  events::Messenger::RemoveListener(QVMacro::CST_CHARACTER_UPDATE_RED_POINT, this, &QVButtonRedMgr::UpdateRedPoint);
}

void QVButtonRedMgr::UpdateRedPoint() {
  if (engine::GameObject* dot = m_redPoint.Get())
    dot->SetActive(QVCreatureView::Get().TeamHasImprovement());
}
