#pragma once
// The battle bag's item cell: a tap offers its item to the battle
// (CST_BATTLE_PRE_USING_ITEM with the slot). The bag panel that lays the
// cells out belongs to the battle screen. Main thread only.

#include "client/core/qv_macro.h"
#include "client/ui/qv_ui_item_slot.h"
#include "platform/events/messenger.h"

class QVUIBattleUsingItemSlot : public QVUIItemBaseSlot {
 public:
  ENGINE_CLONEABLE(QVUIBattleUsingItemSlot)

  QVUIBattleUsingItemSlot() { m_eSlotType = E_TYPE_BATTLE_USING; }

  void ClickHandler() override {
    events::Messenger::Broadcast<QVUIBattleUsingItemSlot*>(QVMacro::CST_BATTLE_PRE_USING_ITEM, this);
  }
};
