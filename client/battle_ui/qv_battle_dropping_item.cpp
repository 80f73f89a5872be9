/*
 * Builds a dropped reward from a gold or chest model and carries it from its drop animation to its
 * removal. Create loads the model and adds the component, which subscribes to the clear and hide
 * events; Show then attaches a visible drop effect and a hidden take effect. Picking up and merely
 * disappearing share one routine and one flag, so whichever is asked for first wins. Gold is
 * announced at once and then rises while its colour fades, whereas a chest arranges its own
 * removal and passes its item to the pick-up window.
 */
#include "client/battle_ui/qv_battle_dropping_item.h"

#include <algorithm>

#include "client/battle/flow/qv_effect_property.h"
#include "client/core/qv_macro.h"
#include "client/core/qv_item_screens.h"
#include "client/ui/qv_ui_anim_helpers.h"
#include "client/ui/qv_widget_paths.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "platform/engine/scheduler.h"
#include "platform/engine/world_kinds.h"
#include "platform/events/messenger.h"

using events::Messenger;

namespace {

engine::GameObject* PlaceEffect(engine::GameObject* parent, const char* asset, bool visible) {
  engine::GameObject* eff = QVEffectProperty::CreateUiEffect(parent, asset);
  if (!eff) return nullptr;
  eff->transform().localPosition = {0, 0, 0};
  eff->transform().localScale = {1, 1, 1};
  eff->SetActive(visible);
  return eff;
}

}  // namespace

// Create runs this for each drop before it loads the model, so a kind is registered only while its
// name is still free.
void RegisterDroppingItemKinds() {
  using engine::ComponentRegistry;
  if (!ComponentRegistry::IsRegistered("QVBattleDroppingItem"))
    ComponentRegistry::Register<QVBattleDroppingItem>("QVBattleDroppingItem");
  if (!ComponentRegistry::IsRegistered("QVUIBattleDroppingSlot"))
    ComponentRegistry::Register<QVUIBattleDroppingSlot>("QVUIBattleDroppingSlot");
  if (!ComponentRegistry::IsRegistered("Animator")) ComponentRegistry::Register<engine::Animator>("Animator");
  // The gold model is the map's pick-up too, with its trigger.
  if (!ComponentRegistry::IsRegistered("BoxCollider3D")) engine::RegisterWorldComponentKinds();
}

engine::GameObject* QVBattleDroppingItem::Create(DroppingType type, const protocol::ItemMsg& info, std::int32_t amount) {
  const char* asset = nullptr;
  if (type == E_GOLD) asset = kGoldModel;
  else if (type == E_ITEM || type == E_CARD) asset = kChestModel;
  // E_NONE and E_MAX match neither branch above and end here without a log entry.
  if (!asset) return nullptr;
  RegisterDroppingItemKinds();
  const engine::GameObject* tpl = engine::Resources::Load(asset);
  if (!tpl) {
    engine::Debug::LogError(std::string("Dropped reward model missing: ") + asset);
    return nullptr;
  }
  engine::GameObject* go = engine::Instantiate(tpl);
  if (!go) return nullptr;
  auto* drop = go->AddComponent<QVBattleDroppingItem>();
  drop->Show(type, info, amount);
  return go;
}

void QVBattleDroppingItem::Awake() {
  m_animation = gameObject()->GetComponent<engine::Animator>();
  Messenger::AddListener(QVMacro::CST_BATTLE_CLEAR_DROPPING_ITEM, this, &QVBattleDroppingItem::ClearDroppingItem);
  Messenger::AddListener(QVMacro::CST_HIDE_BATTLE_UI_AND_MAP, this, &QVBattleDroppingItem::HideItem);
  Messenger::AddListener(QVMacro::CST_HIDE_BATTLE_UI, this, &QVBattleDroppingItem::HideItem);
  m_listening = true;
  if (m_animation) m_animation->Play("Drop");
}

void QVBattleDroppingItem::OnDestroy() {
  // Guards the removal so that it undoes just what Awake added.
  if (!m_listening) return;
  Messenger::RemoveListener(QVMacro::CST_BATTLE_CLEAR_DROPPING_ITEM, this, &QVBattleDroppingItem::ClearDroppingItem);
  Messenger::RemoveListener(QVMacro::CST_HIDE_BATTLE_UI_AND_MAP, this, &QVBattleDroppingItem::HideItem);
  Messenger::RemoveListener(QVMacro::CST_HIDE_BATTLE_UI, this, &QVBattleDroppingItem::HideItem);
  m_listening = false;
}

void QVBattleDroppingItem::Show(DroppingType type, const protocol::ItemMsg& info, std::int32_t amount) {
  m_droppingType = type;
  m_itemInfo = info;
  m_amount = amount;
  const bool gold = type == E_GOLD;
  m_dropEff = PlaceEffect(gameObject(), gold ? "Effects/UI/JW_Eff_SceneModel_Gold_01" : "Effects/UI/JW_Eff_SceneModel_Chest_01", true);
  // Stays hidden until PickUpRoutine shows it.
  m_takeEff = PlaceEffect(gameObject(), gold ? "Effects/UI/JW_Eff_SceneModel_Gold_02" : "Effects/UI/JW_Eff_SceneModel_Chest_02", false);
}

void QVBattleDroppingItem::DoPickUp(bool needFlying) {
  if (isClearing) return;
  // Not reset anywhere in this class: a drop that has begun to leave ignores later pick-up and
  // disappear requests alike.
  isClearing = true;
  StartCoroutine("PickUp", PickUpRoutine(needFlying, true));
}

void QVBattleDroppingItem::DoDisappearAnim() {
  if (isClearing) return;
  isClearing = true;
  // With announce false the drop leaves without its gold or item being counted.
  StartCoroutine("PickUp", PickUpRoutine(false, false));
}

engine::Routine QVBattleDroppingItem::PickUpRoutine(bool needFlying, bool announce) {
  if (m_animation) m_animation->Play("Get");
  qvui::Show(m_takeEff.Get(), true);
  engine::GameObject* go = gameObject();
  if (m_droppingType != E_GOLD) {
    // Comes before the early return so that a chest that merely disappears is removed too.
    QVGOKillSelf::Create(go, 1);
    if (!announce) co_return;
    co_await engine::WaitForSeconds(0.5f);
    const engine::Vector3 at = go->transform().position();
    // Success leaves the counting to the window; on failure the broadcast below does it, so the
    // item is counted by one of the two.
    if (!QVItemScreens::Get().OpenPickUpWindow(m_itemInfo, at, needFlying)) {
      engine::Debug::LogWarning("No pick-up window; the dropped item is counted at once");
      Messenger::Broadcast<std::int32_t, std::int32_t>(QVMacro::CST_BATTLE_REWARD_ITEM, m_droppingType, m_itemInfo.itemCount);
    }
    co_return;
  }
  if (announce) Messenger::Broadcast<std::int32_t, std::int32_t>(QVMacro::CST_BATTLE_REWARD_ITEM, E_GOLD, m_amount);
  qvui::Show(qvui::At(go, "Shadow"), false);
  engine::Vector3 target = go->transform().position();
  target.y += 3;
  // Gold has no QVGOKillSelf; the callback given to the mover destroys it.
  QVMoveTowards::Create(go, 3, 0, target, [](engine::GameObject* moved) { engine::Destroy(moved); }, false);
  StartCoroutine("Fade", FadeRoutine());
}

engine::Routine QVBattleDroppingItem::FadeRoutine() {
  const uikit::Color start = m_color;
  uikit::Color end = start;
  end.a = 0;
  float elapsed = 0;
  // Elapsed seconds serve directly as the blend factor, so a fade from alpha 1 is at 0.75 after a
  // quarter of a second. The end colour differs from the start in alpha alone, and the assignment
  // after the loop makes the final alpha exactly 0.
  while (elapsed <= 1) {
    const float t = std::min(elapsed, 1.0f);
    m_color = {start.r + (end.r - start.r) * t, start.g + (end.g - start.g) * t, start.b + (end.b - start.b) * t,
               start.a + (end.a - start.a) * t};
    co_await engine::NextFrame();
    elapsed += engine::Time::deltaTime();
  }
  m_color = end;
}

void QVBattleDroppingItem::HideItem(bool hide, bool hideDroppingItem) {
  // Listeners get both flags of the hide events; a drop reacts only if the second one includes
  // dropped items.
  if (!hideDroppingItem) return;
  // Sets plain white at full or zero alpha, replacing whatever colour was there.
  m_color = {1, 1, 1, hide ? 0.0f : 1.0f};
  qvui::Show(qvui::At(gameObject(), "Shadow"), !hide);
  qvui::Show(m_dropEff.Get(), !hide);
}

void QVBattleDroppingItem::DestroySelf() { engine::Destroy(gameObject()); }
