/*
 * Answers requests for item windows by passing each one to the window or panel class that does the
 * work. This class adds no fields, so the methods share nothing here. QVItemsUiArea::Install hands
 * out the one instance as the QVItemScreens provider, and callers reach the windows through that
 * interface. Panels that go into a caller's own layout come back as game objects, or as nullptr
 * when none was made.
 */
#include "client/items_ui/qv_items_ui_area_screens.h"

#include <memory>
#include <utility>

#include "client/items_ui/qv_backpack_window.h"
#include "client/items_ui/qv_choose_equipment_window.h"
#include "client/items_ui/qv_dropping_item_pick_up_window.h"
#include "client/items_ui/qv_equipment_compound_panel.h"
#include "client/items_ui/qv_equipment_run.h"
#include "client/items_ui/qv_item_shortcut_show_window.h"
#include "client/items_ui/qv_show_item_info_window.h"
#include "client/items_ui/qv_ui_back_use_item_window.h"
#include "client/items_ui/runes/qv_window_endeavor_popup.h"

QVItemsUiAreaScreens& QVItemsUiAreaScreens::Instance() {
  static QVItemsUiAreaScreens screens;
  return screens;
}

void QVItemsUiAreaScreens::ChooseCarriedItem(int32_t kind, std::function<void()> confirm, std::function<void()> cancel,
                                      std::shared_ptr<protocol::Card> card, int32_t pos) {
  // The cast does no range check, so kind must already be a value of EquipmentType. The callbacks
  // and the card are moved on and must not be used here afterwards.
  QVChooseEquipmentWindow::Create(static_cast<QVChooseEquipmentWindow::EquipmentType>(kind), std::move(confirm),
                                  std::move(cancel), std::move(card), pos);
}

void QVItemsUiAreaScreens::OpenRuneWindow(const protocol::Card& card) { QVWindowEndeavorPopUp::CreateWindow(card); }

engine::GameObject* QVItemsUiAreaScreens::CreateCompoundPanel(engine::GameObject* parent, QVUIItemBaseSlot* cell) {
  QVEquipmentCompoundPanel* panel = QVEquipmentCompoundPanel::CreateEquipmentCompound(parent, cell);
  // A failed creation gives nullptr instead of a call through a null panel.
  return panel ? panel->gameObject() : nullptr;
}

void QVItemsUiAreaScreens::UnsetCompoundButtons(engine::GameObject* panel) {
  // A null panel and an object without the compound component both leave compound null, and the
  // call then does nothing.
  if (auto* compound = panel ? panel->GetComponent<QVEquipmentCompoundPanel>() : nullptr) compound->UnsetBtnsCallback();
}

void QVItemsUiAreaScreens::ShowItemShortcut(int32_t itemId, float x, float y) { QVItemShortcutShowWindow::Create(itemId, x, y); }

void QVItemsUiAreaScreens::CloseItemShortcut() { QVItemShortcutShowWindow::Close(); }

void QVItemsUiAreaScreens::ShowItemInfo(QVUIItemBaseSlot* slot) { QVShowItemInfoWindow::Create(slot); }

std::shared_ptr<protocol::Card> QVItemsUiAreaScreens::ItemUseSkillCard() { return QVUIBackUseItemWindow::ChooserCard(); }

void QVItemsUiAreaScreens::ChooseItemUseSkill(int32_t skillId) { QVUIBackUseItemWindow::ChooseSkill(skillId); }

void QVItemsUiAreaScreens::OpenBackpack() { QVBackpackWindow::Create(); }

bool QVItemsUiAreaScreens::OpenPickUpWindow(const protocol::ItemMsg& item, engine::Vector3 at, bool needFlying) {
  // The outcome of CreateAtWorld is not read here; the result true says only that the request was
  // passed on.
  QVDroppingItemPickUpWindow::CreateAtWorld(item, at, needFlying);
  return true;
}

engine::GameObject* QVItemsUiAreaScreens::CreateEquipmentPage(engine::GameObject* root) {
  qvEquipmentRun* equipment = qvEquipmentRun::Create(root);
  return equipment ? equipment->gameObject() : nullptr;
}
