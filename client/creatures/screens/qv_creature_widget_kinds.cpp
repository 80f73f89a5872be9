/*
 * Maps the type names used in layouts to the creature components they stand for, so a loaded
 * layout can create them. Plain widgets are registered by name alone, while cells also get a
 * reader that applies a few properties from the layout's JSON. Names already known are skipped, so
 * registration can be repeated. It has to run before any layout using these names is loaded.
 */
#include "client/creatures/screens/qv_creature_widget_kinds.h"

#include "client/creatures/exchange/qv_character_cultivate_panel.h"
#include "client/creatures/exchange/qv_character_exchange_window.h"
#include "client/creatures/exchange/qv_character_reset_sprite_panel.h"
#include "client/creatures/exchange/qv_ordinary_exchange_panel.h"
#include "client/creatures/exchange/qv_reset_exchange_panel.h"
#include "client/creatures/exchange/qv_shinning_exchange_panel.h"
#include "client/creatures/screens/qv_character_small_widgets.h"
#include "client/creatures/screens/qv_ui_character_handbook_panel.h"
#include "client/creatures/screens/qv_ui_character_list_item.h"
#include "client/creatures/screens/qv_ui_character_list_panel.h"
#include "client/creatures/screens/qv_down_formation_window.h"
#include "client/creatures/screens/qv_skill_show_window.h"
#include "client/creatures/screens/qv_ui_character_collected_panel.h"
#include "client/creatures/screens/qv_ui_character_icon_set.h"
#include "client/creatures/screens/qv_ui_character_slot_family.h"
#include "client/creatures/screens/qv_ui_team_base_slot.h"
#include "client/ui/qv_ui_widget_kinds.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/layout.h"

namespace {

// The first registration of a name wins: a second call, even with another type, changes nothing.
template <class T>
void Kind(const char* name) {
  if (!engine::ComponentRegistry::IsRegistered(name)) engine::ComponentRegistry::Register<T>(name);
}

// A cell kind whose layout may set its slot type, long press and index.
template <class T>
void Cell(const char* name) {
  // T must offer m_eSlotType, m_slotIndex and m_longPressable, as the reader below writes all
  // three.
  if (engine::ComponentRegistry::IsRegistered(name)) return;
  engine::ComponentRegistry::Register<T>(name, [](T& slot, const nlohmann::json& p) {
    // Each read passes the slot's present value as the default, so a property left out of the
    // layout keeps what the component set itself. The slot type is a plain number cast to the enum
    // without a range check, so layouts depend on the order of SlotType.
    slot.m_eSlotType = static_cast<QVUICharacterBaseSlot::SlotType>(
        engine::ReadNumber<int>(p, "slotType", static_cast<int>(slot.m_eSlotType)));
    slot.m_slotIndex = engine::ReadNumber<int>(p, "slotIndex", slot.m_slotIndex);
    // The JSON library's value() falls back only when the key is absent; a longPressable that
    // isn't a boolean throws.
    slot.m_longPressable = p.value("longPressable", slot.m_longPressable);
  });
}

}  // namespace

// The general UI kinds go first, so where a name is shared theirs is kept. A new creature widget
// needs a line here before layouts can name it: Cell if it should take slot properties, Kind
// otherwise.
void QVCreatureWidgetKinds::Register() {
  qvui::RegisterWidgetKinds();
  Kind<QVUICharacterIconSet>("QVUICharacterIconSet");
  Kind<QVUITeamIconSet>("QVUITeamIconSet");
  Kind<QVDownFormationWindow>("QVDownFormationWindow");
  Kind<QVSkillShowWindow>("QVSkillShowWindow");
  Kind<QVSkillShowItem>("QVSkillShowItem");
  Kind<QVUICharacterListItem>("QVUICharacterListItem");
  Kind<QVUnionSkillIcon>("QVUnionSkillIcon");
  // The layout name differs from the class here: layouts asking for the base slot get the plain
  // slot.
  Cell<QVUICharacterPlainSlot>("QVUICharacterBaseSlot");
  Cell<QVUICharacterReviewSlot>("QVUICharacterReviewSlot");
  Cell<QVUICharacterEnemySlot>("QVUICharacterEnemySlot");
  Cell<QVUICharacterStorageSlot>("QVUICharacterStorageSlot");
  Cell<QVUICharacterTeamSlot>("QVUICharacterTeamSlot");
  Cell<QVUICharacterExchangeSlot>("QVUICharacterExchangeSlot");
  Cell<QVUICharacterCollectedSlot>("QVUICharacterCollectedSlot");
  Cell<QVUICharacterEatingSlot>("QVUICharacterEatingSlot");
  Cell<QVUITrainingCharacterSlot>("QVUITrainingCharacterSlot");
  // These small widgets take no layout properties; apart from their handles they are filled
  // through their own update, Show, Create or SetCardData calls.
  Kind<QVCheckFieldCardBtnMgr>("QVCheckFieldCardBtnMgr");
  Kind<QVCharacterSmallEquipmentItem>("QVCharacterSmallEquipmentItem");
  Kind<QVCharacterItem>("QVCharacterItem");
  Kind<QVCharacterPropertyItem>("QVCharacterPropertyItem");
  Kind<QVCardItem>("QVCardItem");
  Kind<QVCharacterExchangeWindow>("QVCharacterExchangeWindow");
  Kind<QVCharacterCultivatePanel>("QVCharacterCultivatePanel");
  Kind<QVOrdinaryExchangePanel>("QVOrdinaryExchangePanel");
  Kind<QVCharacterResetSpritePanel>("QVCharacterResetSpritePanel");
  Kind<QVResetExchangePanel>("QVResetExchangePanel");
  Kind<QVShinningExchangePanel>("QVShinningExchangePanel");
  Cell<QVUIExchangedSlot>("QVUIExchangedSlot");
  Cell<QVUIChooseCardSlot>("QVUIChooseCardSlot");
  Cell<QVUISuppCardSlot>("QVUISuppCardSlot");
  Cell<QVResetChooseSlot>("QVResetChooseSlot");
  Cell<QVUICharacterShinningExcSlot>("QVUICharacterShinningExcSlot");
  Cell<QVUICharacterShinningMatSlot>("QVUICharacterShinningMatSlot");
  Kind<QVUICharacterListPanel>("QVUICharacterListPanel");
  Kind<QVUICharacterSummonedItem>("QVUICharacterSummonedItem");
  Kind<QVUICharacterUnsummonItem>("QVUICharacterUnsummonItem");
  Kind<QVUICharacterHandbookPanel>("QVUICharacterHandbookPanel");
  Cell<QVUICharacterHandbookSlot>("QVUICharacterHandbookSlot");
  // The string is what layouts refer to, so renaming a class must leave it unchanged or the
  // layouts must change with it.
  Kind<PropertyItem>("PropertyItem");
}
