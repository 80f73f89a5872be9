#pragma once
// The creature's equipment cells: one place of its quality-up equipment
// (the piece worn there with its improvement level, or the required piece,
// and one of four marks), and the held-item cell that opens the items'
// choose window. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>

#include "client/creatures/qv_ui_character_slot.h"
#include "client/ui/qv_ui_item_slot.h"
#include "generated/config/records.h"
#include "generated/protocol/messages.h"
#include "platform/uikit/ui_widget.h"

class QVCharacterShowPanel;

class QVCharacterEquipmentSlot : public QVUIItemBaseSlot {
 public:
  ENGINE_CLONEABLE(QVCharacterEquipmentSlot)
  using Entry = LocalDataProto::QVLocalCharacterUpgradeCond_Equipment;
  enum State : int32_t {
    E_NONE = 0,
    E_CAN_EQUIP = 1,
    E_EQUIPED = 2,
    E_CAN_SYNTHESIS = 3,
    E_MAGIC_FIND = 4,
    E_NO_DATA = 5,
    E_MAX = 6
  };
  enum Flag : int32_t {
    E_FLAG_NONE = 0,
    E_FLAG_CAN_EQUIP_NOW = 1,
    E_FLAG_CANT_EQUIP = 2,
    E_FLAG_CAN_SYNTHESIS = 3,
    E_FLAG_NO_EQUIPMENT = 4
  };

  QVCharacterEquipmentSlot() = default;

  State m_state = E_NONE;
  std::shared_ptr<Entry> m_upgradeCondEquip;
  std::shared_ptr<protocol::Equipment> m_equipmentInfo;
  engine::Handle<uikit::UILabel> m_improveLvLabel;
  engine::Handle<engine::GameObject> m_noEquipmentFlag, m_canEquipFlag, m_cantEquipFlag, m_canSynthesisFlag;
  std::shared_ptr<protocol::Card> m_characterInfo;
  std::shared_ptr<QVUICharacterBaseItem> m_characterSlotData;
  bool m_isShowNextLv = false;
  bool isReviewOnly = false;
  // A tap on a place with a piece to show (the show panel opens its equipment panel).
  std::function<void(QVCharacterEquipmentSlot* slot)> m_onTap;

  void Show(std::shared_ptr<Entry> equipment, std::shared_ptr<QVUICharacterBaseItem> characterSlotData, int32_t index,
            bool reviewOnly = false);
  // The required item id on its own (the show panel's places).
  void Show(int32_t itemId, std::shared_ptr<protocol::Card> card, int32_t index);
  void ShowFlag(int32_t flag);
  void UpdateImproveLvLabel();
  void SetShowNextLvFlag(bool yes) { m_isShowNextLv = yes; }
  void UpdateEquipmentState();
  void CompoundEqupmentSuccProc(int32_t itemId);
  State GetState() const { return m_state; }

  void Init() override;
  void Deinit() override;
  void ClickHandler() override;
  bool Replace(QVUIItemBaseSlot* slot) override;
  void Clear() override;

 protected:
  void FindWidgets() override;
};

// A held-item place of the show panel: a tap opens the choose window for
// the creature and the place (1 fruits, else held items).
class QVEquipmentTakeSlot : public QVUIItemBaseSlot {
 public:
  ENGINE_CLONEABLE(QVEquipmentTakeSlot)
  QVEquipmentTakeSlot() = default;

  std::shared_ptr<protocol::Card> m_cardInfo;
  int32_t m_itemIndex = 0;
  std::function<void()> m_leftTakeFinish, m_rightTakeFinish;  // the owning show panel's

  void SetInfo(std::shared_ptr<protocol::Card> card, int32_t pos) {
    m_cardInfo = std::move(card);
    m_itemIndex = pos;
  }
  void ClickHandler() override;
};
