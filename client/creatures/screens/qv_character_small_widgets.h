#pragma once
// Small creature widgets several screens share: the card button dot of the
// field creature list, the compact equipment cell of a quality-up place, the
// nature modifier row and the tag label. Main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/config/qv_data_holders.h"
#include "client/creatures/qv_character_data_mgr.h"
#include "client/creatures/qv_ui_character_slot.h"
#include "client/ui/qv_ui_item_slot.h"
#include "generated/protocol/messages.h"
#include "platform/engine/component.h"
#include "platform/uikit/ui_widget.h"

// The red dot of one card button: shown while the creature can grow now.
// While enabled it follows CST_UPDATE_FIELD_CARD_RED (its own card only) and
// CST_CHARACTER_UPDATE_RED_POINT.
class QVCheckFieldCardBtnMgr : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVCheckFieldCardBtnMgr)

  engine::Handle<engine::GameObject> m_redPoint;
  std::shared_ptr<protocol::Card> m_cardInfo;
  int64_t m_serdId = 0;

  void UpdateRedPoint(std::shared_ptr<protocol::Card> card);

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

class QVCharacterSmallEquipmentItem : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVCharacterSmallEquipmentItem)
  enum State : int32_t { E_NONE = 0, E_CAN_EQUIP, E_EQUIPED, E_CAN_SYNTHESIS, E_MAGIC_FIND, E_NO_DATA, E_MAX };
  enum Flag : int32_t {
    E_FLAG_NONE = 0,
    E_FLAG_CAN_EQUIP_NOW = 1,
    E_FLAG_CANT_EQUIP = 2,
    E_FLAG_CAN_SYNTHESIS = 3,
    E_FLAG_NO_EQUIPMENT = 4,
  };

  State m_state = E_NONE;
  const LocalDataProto::QVLocalCharacterUpgradeCond_Equipment* m_upgradeCondEquip = nullptr;
  protocol::Equipment m_equipmentInfo;
  std::shared_ptr<protocol::Card> m_characterInfo;
  std::shared_ptr<QVUICharacterBaseItem> m_characterSlotData;
  engine::Handle<QVUIItemBaseSlot> m_equpmentSlot;
  engine::Handle<engine::GameObject> m_noEquipmentFlag, m_canEquipFlag, m_cantEquipFlag, m_canSynthesisFlag;
  bool m_isShowNextLv = false;
  bool isReviewOnly = false;

  // Place `index` (1 to 6) of the creature for the species' required item there (or none).
  void Show(const LocalDataProto::QVLocalCharacterUpgradeCond_Equipment* equipment,
            std::shared_ptr<QVUICharacterBaseItem> characterSlotData, int32_t index, bool reviewOnly = false);
  void SetShowNextLvFlag(bool yes) { m_isShowNextLv = yes; }
  void ShowFlag(Flag flag);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void Refresh();
  int32_t index_ = 0;
};

class QVCharacterItem : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVCharacterItem)
  engine::Handle<uikit::UILabel> m_propertyLabel;
  engine::Handle<uikit::UISprite> m_arrow;
  void Show(const QVCharacterItemData& data);

 protected:
  void Awake() override;
};

class QVCharacterPropertyItem : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVCharacterPropertyItem)
  engine::Handle<uikit::UILabel> m_propertyLabel;
  engine::Handle<uikit::UISprite> m_propertyBg;
  void Create(const std::string& propertyName, const std::string& propertybg);
  // One element's entry: its shown name and background sprite.
  static CharacterPropertyItemdata SetCharacterPropertyItemdata(const std::string& propertyName,
                                                                const std::string& propertybg);
  // The species' elements (the second unless it is -1) as entries, and one
  // item each made from `tpl` under `grid`; the old ones are destroyed first.
  // The caller lays the grid out.
  static void Fill(int32_t speciesId, engine::GameObject* tpl, engine::GameObject* grid,
                   std::vector<CharacterPropertyItemdata>& entries, std::vector<engine::Handle<engine::GameObject>>& items);

 protected:
  void Awake() override;
};

// A small creature card: portrait, level, name, improvement, quality frame
// and background, and one "0" per star. Filled only when the caller names
// this widget's own object.
class QVCardItem : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVCardItem)
  void SetCardData(const std::string& objectName, const protocol::Card& card, float scale);
};
