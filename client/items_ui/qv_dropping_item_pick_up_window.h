#pragma once
// An item a creature dropped in battle flying from where it fell to the gold
// counter or the chest icon, reported (CST_BATTLE_REWARD_ITEM) when it
// arrives; an item that does not fly vanishes after 0.5 s unreported. One
// window, made once. Main thread only.

#include <cstdint>

#include "generated/protocol/messages.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/routine.h"

class QVDroppingItemPickUpWindow : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVDroppingItemPickUpWindow)
  static constexpr const char* kAsset = "CommonWindows/DroppingItemPickUp_UI Root";
  static inline const engine::Vector3 m_goldPos{-480, 264, 0};
  static inline const engine::Vector3 m_chestPos{-573, 264, 0};

  // Shows the item dropped at a screen point (pixels from the bottom left).
  static void Create(const protocol::ItemMsg& item, float x, float y, bool flyToChest);
  // Shows the item dropped at a world position, as the main camera sees it
  // (no main camera: the screen's centre, logged).
  static void CreateAtWorld(const protocol::ItemMsg& item, engine::Vector3 world, bool flyToChest);
  static QVDroppingItemPickUpWindow* m_self;
  // Where the icon starts in the 1280-wide layout for a screen point.
  static engine::Vector3 StartPosition(float x, float y, int screenWidth, float aspect);

  engine::Handle<engine::GameObject> m_itemRootTrans;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void Show(const protocol::ItemMsg& item, float x, float y, bool flyToChest);
};

// The flight of one icon: it waits 0.6 s, then moves to the target at 1500
// units a second, 200 faster every second; on arrival it reports the item.
class QVDroppingItemPickUpAnim : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVDroppingItemPickUpAnim)
  static constexpr float kWait = 0.6f;
  static constexpr float kSpeed = 1500;
  static constexpr float kSpeedGain = 200;

  static QVDroppingItemPickUpAnim* Create(engine::GameObject* icon, const protocol::ItemMsg& item,
                                          engine::Vector3 target);
  // The icon's scale t seconds (real time) after the flight began: it swells
  // to 1.2, settles at 1 and shrinks to 0.2 on its way.
  static engine::Vector3 ScaleAt(float t);
  engine::Vector3 m_targetPos;
  protocol::ItemMsg m_itemInfo;

 private:
  engine::Routine Fly();
  engine::Routine Scale();
  // On arrival: the icon goes and the item is reported.
  static void MoveToTargetFinished(engine::GameObject* icon, const protocol::ItemMsg& item);
};
