#include "client/items_ui/qv_dropping_item_pick_up_window.h"

#include "client/core/qv_macro.h"
#include "client/core/qv_utils.h"
#include "client/items/qv_item.h"
#include "client/ui/qv_ui_anim_helpers.h"
#include "client/ui/qv_ui_slot_kinds.h"
#include "client/ui/qv_ui_widget_kinds.h"
#include "platform/engine/application.h"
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
  const float k = 1280.0f / static_cast<float>(screenWidth > 0 ? screenWidth : 1280);
  return {x * k - 640.0f, (y * k - 360.0f) * aspect + 100.0f, 0};
}

void QVDroppingItemPickUpWindow::Create(const protocol::ItemMsg& item, float x, float y, bool flyToChest) {
  if (!m_self) {
    qvui::RegisterWidgetKinds();
    engine::GameObject* tpl = engine::Resources::Load(kAsset);
    if (!tpl) {
      engine::Debug::LogError(std::string("QVDroppingItemPickUpWindow: missing window asset \"") + kAsset + "\"");
      return;
    }
    engine::GameObject* go = engine::Instantiate(tpl);
    if (!go) return;
    go->transform().SetPosition({225, 225, 225});
    go->AddComponent<QVDroppingItemPickUpWindow>();
  }
  if (m_self) m_self->Show(item, x, y, flyToChest);
}

void QVDroppingItemPickUpWindow::Awake() {
  m_itemRootTrans = gameObject()->Find("ItemRoot");
  m_self = this;
}

void QVDroppingItemPickUpWindow::OnDestroy() {
  if (m_self == this) m_self = nullptr;
}

void QVDroppingItemPickUpWindow::Show(const protocol::ItemMsg& item, float x, float y, bool flyToChest) {
  gameObject()->SetActive(true);
  engine::GameObject* root = m_itemRootTrans ? m_itemRootTrans.Get() : gameObject();
  const engine::Vector3 at = StartPosition(x, y, engine::Screen::width(), QVUtils::GetScreenAspect());
  QVUIItemReviewSlot* icon = QVUIItemReviewSlot::Create(root, at, true);
  if (!icon) return;
  icon->Create(item.itemId);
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
  anim->StartCoroutine("Fly", anim->Fly());
  return anim;
}

engine::Routine QVDroppingItemPickUpAnim::Fly() {
  co_await engine::WaitForSecondsRealtime(kWait);
  const protocol::ItemMsg item = m_itemInfo;
  QVMoveTowards::Create(
      gameObject(), kSpeed, kSpeedGain, m_targetPos,
      [item](engine::GameObject* moved) {
        engine::Destroy(moved);
        events::Messenger::Broadcast<std::int32_t, std::int32_t>(
            QVMacro::CST_BATTLE_REWARD_ITEM, item.itemId == QVItem::ID::E_GOLD ? kDroppedGold : kDroppedItem,
            item.itemCount);
      },
      true);
}
