#include "client/items_ui/qv_items_ui_area.h"

#include "client/creatures/growth/qv_character_drop_window.h"
#include "client/creatures/growth/qv_character_equipment_slot.h"
#include "client/creatures/growth/qv_character_window.h"
#include "client/creatures/screens/qv_fun_collect_win.h"
#include "client/creatures/screens/qv_ui_character_skill_panel.h"
#include "client/items_ui/qv_ui_back_use_item_window.h"
#include "client/items_ui/qv_dynamic_chest_view_window.h"
#include "client/items_ui/qv_equipment_run.h"
#include "client/items_ui/qv_item_attr_show_panel.h"
#include "client/items_ui/qv_item_shortcut_show_window.h"
#include "client/items_ui/qv_items_ui_widgets.h"
#include "client/items_ui/qv_show_item_info_window.h"

void QVItemsUiArea::Install() {
  items_ui::RegisterKinds();
  QVItemWindowActions::Get().openDynamicChest = [](int32_t chestId) {
    QVDynamicChestViewWindow::Create(chestId, QVDynamicChestViewWindow::E_TYPE_OPEN);
  };
  QVItemWindowActions::Get().useOnCreature = [](int32_t itemId) { QVUIBackUseItemWindow::Create(itemId); };
  // A chest or gift that yields a creature shows the creature it drops.
  QVItemWindowActions::Get().showNewCreature = [](int32_t speciesId) { QVCharacterDropWindow::Create(speciesId); };
  QVFunCollectWin::s_createEquipmentPage = [](engine::GameObject* hub) -> engine::GameObject* {
    qvEquipmentRun* page = qvEquipmentRun::Create(hub);
    return page ? page->gameObject() : nullptr;
  };
  // The compact skill rows of the item-use window's move chooser.
  QVUICharacterReplaceSkillItem::s_itemUseCard = []() -> std::shared_ptr<protocol::Card> {
    QVUIBackUseItemWindow* window = QVUIBackUseItemWindow::GetInstance();
    QVUseItemShowPetSkillPanel* chooser = window ? window->m_showPetSkillPanel.Get() : nullptr;
    return chooser ? chooser->m_cardInfo : nullptr;
  };
  QVUICharacterReplaceSkillItem::s_itemUseChoose = [](int32_t skillId) {
    if (QVUIBackUseItemWindow* window = QVUIBackUseItemWindow::GetInstance()) window->m_skillItemId = skillId;
  };
}

void QVItemsUiArea::Uninstall() {
  QVItemWindowActions::Get().openDynamicChest = nullptr;
  QVItemWindowActions::Get().useOnCreature = nullptr;
  QVItemWindowActions::Get().showNewCreature = nullptr;
  QVFunCollectWin::s_createEquipmentPage = nullptr;
  QVUICharacterReplaceSkillItem::s_itemUseCard = nullptr;
  QVUICharacterReplaceSkillItem::s_itemUseChoose = nullptr;
}
