#pragma once
// A reward lying on the battlefield: a gold pile or a chest model that plays
// its drop animation and, when picked up, counts its gold into the HUD's loot
// counter at once or hands its item to the pick-up window, which counts it
// when its flight ends. A second pick-up request is ignored. Main thread only.

#include <cstdint>
#include <functional>

#include "client/ui/qv_ui_item_slot.h"
#include "generated/protocol/messages.h"
#include "platform/engine/animator.h"
#include "platform/engine/component.h"
#include "platform/engine/routine.h"
#include "platform/engine/vector_math.h"
#include "platform/uikit/ui_types.h"

void RegisterDroppingItemKinds();

class QVBattleDroppingItem : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVBattleDroppingItem)

  enum DroppingType : std::int32_t { E_NONE = 0, E_GOLD = 1, E_ITEM = 2, E_CARD = 3, E_MAX = 4 };

  static constexpr const char* kGoldModel = "Prefabs/Item/Models/Gold";
  static constexpr const char* kChestModel = "Prefabs/Item/Models/Chest";

  // The model with the reward on it; nullptr for a type that has no model
  // or a missing model asset (logged).
  static engine::GameObject* Create(DroppingType type, const protocol::ItemMsg& info, std::int32_t amount);

  void Show(DroppingType type, const protocol::ItemMsg& info, std::int32_t amount);
  void ClearDroppingItem(bool showFlyingAnim) { DoPickUp(showFlyingAnim); }
  void DoPickUp() { DoPickUp(true); }
  void DoPickUp(bool needFlying);
  void DoDisappearAnim();
  void HideItem(bool hide, bool hideDroppingItem);
  void DestroySelf();

  DroppingType type() const { return m_droppingType; }
  bool IsClearing() const { return isClearing; }

  engine::Handle<engine::Animator> m_animation;
  DroppingType m_droppingType = E_GOLD;
  std::int32_t m_amount = 0;
  protocol::ItemMsg m_itemInfo;
  engine::Handle<engine::GameObject> m_dropEff, m_takeEff;
  bool isClearing = false;
  // The model's material colour (the renderer's stand-in).
  uikit::Color m_color{1, 1, 1, 1};

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  engine::Routine PickUpRoutine(bool needFlying, bool announce);
  engine::Routine FadeRoutine();
  bool m_listening = false;
};

// The item cell of a dropped item: a long press shows the item's detail card
// at the cell, the release closes it (the base cell's long press).
class QVUIBattleDroppingSlot : public QVUIItemBaseSlot {
 public:
  ENGINE_CLONEABLE(QVUIBattleDroppingSlot)
};
