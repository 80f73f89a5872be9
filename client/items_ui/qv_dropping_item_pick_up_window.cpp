/*
 * Places an icon for a dropped item on one shared window and chooses what becomes of it. A drop
 * given as a world point is first turned into screen pixels, then into layout units, and Show
 * creates the icon there. Gold and chest items get a QVDroppingItemPickUpAnim, whose two
 * coroutines run side by side, one for the movement and one for the size; other items get a timed
 * self-removal. The arrival callback destroys the icon and broadcasts the reward, so the battle
 * count changes when the icon lands and not when the item drops.
 */
#include "client/items_ui/qv_dropping_item_pick_up_window.h"

#include <algorithm>

#include "client/core/qv_macro.h"
#include "client/core/qv_utils.h"
#include "client/items/qv_item.h"
#include "client/ui/qv_ui_anim_helpers.h"
#include "client/ui/qv_ui_slot_kinds.h"
#include "client/ui/qv_ui_widget_kinds.h"
#include "client/ui/qv_window_asset.h"
#include "platform/engine/application.h"
#include "platform/engine/camera.h"
#include "platform/engine/scheduler.h"
#include "platform/tween/tween.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "platform/events/messenger.h"

namespace {
// How the battle counts a reward it is told of.
constexpr int32_t kDroppedGold = 1;
constexpr int32_t kDroppedItem = 2;
}  // namespace

QVDroppingItemPickUpWindow* QVDroppingItemPickUpWindow::m_self = nullptr;

engine::Vector3 QVDroppingItemPickUpWindow::StartPosition(float x, float y, int screenWidth, float aspect) {
  // A width of zero or less falls back to 1280, which gives a factor of 1 instead of a division by
  // zero.
  const float k = 1280.0f / static_cast<float>(screenWidth > 0 ? screenWidth : 1280);
  // The origin moves from the bottom left corner to the centre, and the icon is lifted by 100. On
  // a 1920-wide screen with aspect 1, the point (1920, 1080) scales to (1280, 720) and ends at
  // (640, 460).
  return {x * k - 640.0f, (y * k - 360.0f) * aspect + 100.0f, 0};
}

void QVDroppingItemPickUpWindow::Create(const protocol::ItemMsg& item, float x, float y, bool flyToChest) {
  if (!m_self) {
    qvui::RegisterWidgetKinds();
    engine::GameObject* go = qvui::InstantiateAsset(kAsset, "QVDroppingItemPickUpWindow");
    if (!go) return;
    go->transform().SetPosition({225, 225, 225});
    go->AddComponent<QVDroppingItemPickUpWindow>();
  }
  // Awake sets m_self while the component is being added, so a newly made window passes this test
  // too.
  if (m_self) m_self->Show(item, x, y, flyToChest);
}

void QVDroppingItemPickUpWindow::CreateAtWorld(const protocol::ItemMsg& item, engine::Vector3 world, bool flyToChest) {
  const float w = static_cast<float>(engine::Screen::width());
  const float h = static_cast<float>(engine::Screen::height());
  engine::Vector3 screen;  // pixels from the screen's centre
  if (const engine::Camera* camera = engine::Camera::main())
    screen = camera->WorldToScreenPoint(world);
  else
    engine::Debug::LogWarning("QVDroppingItemPickUpWindow: no main camera; the item starts at the screen's centre");
  // The camera's point counts from the centre, while Create expects pixels from the bottom left,
  // hence the added halves. Without a camera the zero vector gives the exact centre.
  Create(item, screen.x + w / 2, screen.y + h / 2, flyToChest);
}

void QVDroppingItemPickUpWindow::Awake() {
  m_itemRootTrans = gameObject()->Find("ItemRoot");
  m_self = this;
}

void QVDroppingItemPickUpWindow::OnDestroy() {
  // The comparison keeps a window that is going away from clearing the pointer to another one.
  if (m_self == this) m_self = nullptr;
}

void QVDroppingItemPickUpWindow::Show(const protocol::ItemMsg& item, float x, float y, bool flyToChest) {
  gameObject()->SetActive(true);
  engine::GameObject* root = m_itemRootTrans ? m_itemRootTrans.Get() : gameObject();
  const engine::Vector3 at = StartPosition(x, y, engine::Screen::width(), QVUtils::GetScreenAspect());
  QVUIItemReviewSlot* icon = QVUIItemReviewSlot::Create(root, at, true);
  if (!icon) return;
  icon->Create(item.itemId);
  // Gold is tested first, so it flies to the gold counter whatever flyToChest says.
  if (item.itemId == QVItem::ID::E_GOLD)
    QVDroppingItemPickUpAnim::Create(icon->gameObject(), item, m_goldPos);
  else if (flyToChest)
    QVDroppingItemPickUpAnim::Create(icon->gameObject(), item, m_chestPos);
  else
    QVGOKillSelf::Create(icon->gameObject(), 0.5f);
}

QVDroppingItemPickUpAnim* QVDroppingItemPickUpAnim::Create(engine::GameObject* icon, const protocol::ItemMsg& item,
                                                           engine::Vector3 target) {
  auto* anim = icon->AddComponent<QVDroppingItemPickUpAnim>();
  anim->m_targetPos = target;
  anim->m_itemInfo = item;
  // Target and item must be stored before this, because Fly reads them from the members.
  anim->StartCoroutine("Fly", anim->Fly());
  anim->StartCoroutine("Scale", anim->Scale());
  return anim;
}

engine::Vector3 QVDroppingItemPickUpAnim::ScaleAt(float t) {
  auto flat = [](float s) { return engine::Vector3{s, s, 1}; };
  // Eased growth from 0.3 to 1.2. At t = 0.15 the ease is halfway, giving 0.3 + 0.9 * 0.5 = 0.75.
  // A negative t counts as 0.
  if (t < 0.3f) return flat(0.3f + 0.9f * tween::Ease(tween::EaseType::easeInOutQuad, std::max(t, 0.0f) / 0.3f));
  if (t < 0.45f) return flat(1.2f - 0.2f * (t - 0.3f) / 0.15f);
  if (t < 0.9f) return flat(1);
  // Linear shrink over half a second: at t = 1.15 it gives 1 - 0.8 * 0.25 / 0.5 = 0.6.
  if (t < 1.4f) return flat(1 - 0.8f * (t - 0.9f) / 0.5f);
  return flat(0.2f);
}

engine::Routine QVDroppingItemPickUpAnim::Scale() {
  const float start = engine::Time::realtimeSinceStartup();
  for (;;) {
    const float t = engine::Time::realtimeSinceStartup() - start;
    // The scale is written before the end test, so the last pass leaves the icon at exactly 0.2.
    gameObject()->transform().localScale = ScaleAt(t);
    if (t >= 1.4f) co_return;
    co_await engine::NextFrame();
  }
}

engine::Routine QVDroppingItemPickUpAnim::Fly() {
  co_await engine::WaitForSecondsRealtime(kWait);
  // The callback captures this copy and not the component, which sits on the very icon that the
  // callback destroys.
  const protocol::ItemMsg item = m_itemInfo;
  QVMoveTowards::Create(
      gameObject(), kSpeed, kSpeedGain, m_targetPos,
      [item](engine::GameObject* moved) { MoveToTargetFinished(moved, item); }, true);
}

void QVDroppingItemPickUpAnim::MoveToTargetFinished(engine::GameObject* icon, const protocol::ItemMsg& item) {
  engine::Destroy(icon);
  events::Messenger::Broadcast<std::int32_t, std::int32_t>(
      QVMacro::CST_BATTLE_REWARD_ITEM, item.itemId == QVItem::ID::E_GOLD ? kDroppedGold : kDroppedItem, item.itemCount);
}
