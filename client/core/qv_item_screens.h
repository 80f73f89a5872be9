#pragma once
// The item windows as the areas below them open them: a creature's
// carried-item chooser, its rune window, an equipment cell's compound
// panel, the item shortcut card and information window a slot opens, the
// item-use window's move chooser, the backpack, a dropped item's pick-up and
// the collection hub's equipment page.
// The item windows' area installs them; until then neutral ones log the
// first request of each kind and open nothing. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>

#include "generated/protocol/messages.h"
#include "platform/engine/game_object.h"
#include "platform/engine/vector_math.h"

class QVUIItemBaseSlot;

class QVItemScreens {
 public:
  virtual ~QVItemScreens() = default;

  // The carried-item chooser of a creature: kind kFruit (place 1) or
  // kHeldItem (place 2); the callbacks run on its confirm and cancel.
  static constexpr int32_t kFruit = 0;
  static constexpr int32_t kHeldItem = 1;
  virtual void ChooseCarriedItem(int32_t kind, std::function<void()> confirm, std::function<void()> cancel,
                                 std::shared_ptr<protocol::Card> card, int32_t pos) = 0;
  // The rune window of a creature.
  virtual void OpenRuneWindow(const protocol::Card& card) = 0;
  // The compound panel of an equipment cell under `parent`; its object, or nullptr.
  virtual engine::GameObject* CreateCompoundPanel(engine::GameObject* parent, QVUIItemBaseSlot* cell) = 0;
  // Frees the buttons of a compound panel made above (before it fades out).
  virtual void UnsetCompoundButtons(engine::GameObject* /*panel*/) {}
  // The item windows a slot opens: the shortcut card while it is held, and
  // the item information.
  virtual void ShowItemShortcut(int32_t itemId, float x, float y) = 0;
  virtual void CloseItemShortcut() = 0;
  virtual void ShowItemInfo(QVUIItemBaseSlot* slot) = 0;
  // The item-use window's move chooser: the creature it shows (nullptr when
  // none is open), and the move picked on it.
  virtual std::shared_ptr<protocol::Card> ItemUseSkillCard() = 0;
  virtual void ChooseItemUseSkill(int32_t skillId) = 0;
  virtual void OpenBackpack() = 0;
  // The pick-up of a dropped item (where it lies on the screen, whether it
  // flies), whose window counts the reward when the flight ends; false when
  // none opens.
  virtual bool OpenPickUpWindow(const protocol::ItemMsg& item, engine::Vector3 at, bool needFlying) = 0;
  // The collection hub's equipment page made under `root`; its object, or nullptr.
  virtual engine::GameObject* CreateEquipmentPage(engine::GameObject* root) = 0;

  // The installed screens, or the neutral ones.
  static QVItemScreens& Get();
  // `screens` serve from now on (kept, not owned); nullptr brings back the neutral ones.
  static void Install(QVItemScreens* screens);
  static bool Installed();
};
