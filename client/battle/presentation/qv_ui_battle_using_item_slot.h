#pragma once
// The battle bag's item cell: a tap offers its item to the battle
// (CST_BATTLE_PRE_USING_ITEM with the slot). The bag panel that lays the
// cells out belongs to the battle screen. Main thread only.

#include <memory>
#include <string>

#include "client/core/qv_macro.h"
#include "client/ui/qv_ui_item_slot.h"
#include "platform/events/messenger.h"
#include "platform/uikit/ui_widget.h"

class QVUIBattleUsingItemSlot : public QVUIItemBaseSlot {
 public:
  ENGINE_CLONEABLE(QVUIBattleUsingItemSlot)
  static constexpr const char* kAsset = "Backpack/UIBattleUsingItemSlot";

  QVUIBattleUsingItemSlot() { m_eSlotType = E_TYPE_BATTLE_USING; }

  // A cell for the backpack entry under `parent` (the entry is shared: what
  // the battle spends shows here). nullptr (logged) without the asset or the
  // item's record.
  static QVUIBattleUsingItemSlot* Create(std::shared_ptr<protocol::ItemMsg> item, engine::GameObject* parent);

  void ClickHandler() override {
    if (IsEmpty()) return;
    events::Messenger::Broadcast<QVUIBattleUsingItemSlot*>(QVMacro::CST_BATTLE_PRE_USING_ITEM, this);
  }
  // The count label again; a used-up cell goes away.
  void UpdateInfos();
  void SubItemAmount();
  void SetName(const std::string& name);

  engine::Handle<uikit::UILabel> m_nameLabel;

 protected:
  void FindWidgets() override;
  void OnEnableProc() override;
  void OnDisableProc() override;
};
