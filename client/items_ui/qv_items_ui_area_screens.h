/*
 * Declares the single object through which code that knows only QVItemScreens opens and closes
 * item windows. QVItemsUiArea::Install registers Instance() as the provider, and each override
 * forwards to a window class in the source file.
 */
#pragma once
// The answer of the item windows to the lower areas' requests for them.

#include "client/core/qv_item_screens.h"

class QVItemsUiAreaScreens final : public QVItemScreens {
 public:
  static QVItemsUiAreaScreens& Instance();

  void ChooseCarriedItem(int32_t kind, std::function<void()> confirm, std::function<void()> cancel,
                                 std::shared_ptr<protocol::Card> card, int32_t pos) override;
  void OpenRuneWindow(const protocol::Card& card) override;
  // Returns the panel's game object, or nullptr when no panel was created; UnsetCompoundButtons
  // looks for the compound component on such an object.
  engine::GameObject* CreateCompoundPanel(engine::GameObject* parent, QVUIItemBaseSlot* cell) override;
  void UnsetCompoundButtons(engine::GameObject* panel) override;
  void ShowItemShortcut(int32_t itemId, float x, float y) override;
  void CloseItemShortcut() override;
  void ShowItemInfo(QVUIItemBaseSlot* slot) override;
  std::shared_ptr<protocol::Card> ItemUseSkillCard() override;
  void ChooseItemUseSkill(int32_t skillId) override;
  void OpenBackpack() override;
  bool OpenPickUpWindow(const protocol::ItemMsg& item, engine::Vector3 at, bool needFlying) override;
  engine::GameObject* CreateEquipmentPage(engine::GameObject* root) override;
};
