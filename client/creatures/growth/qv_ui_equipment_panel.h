#pragma once
// The pop-up panel of one equipment place of a creature: the item the place
// asks for or wears, its properties, the backpack count and the required
// level, with the put-on request (1411) and, in the detail and compound
// views, the items' compound panel beside it. A tap on one of the show
// panel's equipment places opens it. Main thread only.

#include <cstdint>
#include <functional>
#include <string>

#include "client/creatures/growth/qv_character_equipment_slot.h"
#include "client/ui/qv_reply_table.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/routine.h"
#include "platform/uikit/ui_widget.h"

class QVUIEquipmentPanel : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVUIEquipmentPanel)
  static constexpr const char* kAsset = "CommonWindows/EquipmentWindow_UI Root";
  static constexpr const char* kSlotAsset = "Backpack/UIEquipmentSlot";
  static constexpr float kFadeSeconds = 0.4f;

  engine::Handle<QVCharacterEquipmentSlot> m_currShowSlot;
  engine::Handle<QVCharacterEquipmentSlot> m_equipmentSlot;
  engine::Handle<uikit::UILabel> m_itemNameLabel, m_itemAmountLabel, m_itemDescLabel, m_eqDescLabel, m_requireLvLabel;
  engine::Handle<engine::GameObject> m_equipBtn, m_cancelBtn, m_useBtn, m_bgCollider, m_backBtn, m_improveBtn, m_detailBtn,
      m_getBtn, m_synthesisBtn;
  engine::Handle<engine::GameObject> m_slotRootTrans, m_AttrPanelTrans;
  engine::Handle<engine::GameObject> m_compoundPanel;
  bool isEquipBtnShow = false;
  bool isFirstEnter = true;

  static QVUIEquipmentPanel* Create(QVCharacterEquipmentSlot* slot);
  static QVUIEquipmentPanel* CreateForInfoShow(QVCharacterEquipmentSlot* slot);
  static QVUIEquipmentPanel* CreateForDetailShow(QVCharacterEquipmentSlot* slot);
  static QVUIEquipmentPanel* CreateForSynthesisShow(QVCharacterEquipmentSlot* slot);
  // The view a tap on a place opens: put on what is owned, the worn piece, its compound, else its detail.
  static QVUIEquipmentPanel* OpenFor(QVCharacterEquipmentSlot* slot);

  void ShowItemForWillEquip(QVCharacterEquipmentSlot* slot);
  void ShowItemForInfoShow(QVCharacterEquipmentSlot* slot);
  void ShowItemForDetailShow(QVCharacterEquipmentSlot* slot);
  void ShowItemForSynthesisShow(QVCharacterEquipmentSlot* slot);
  void ShowItemAttr(QVCharacterEquipmentSlot* slot);
  void UpdateEquipment();
  void CreateCompoundPanel();
  void ShowDetailPanel();
  void ShowSynthesisPanel() { ShowDetailPanel(); }
  void DoEquipEvent();
  void HidePanel();
  void HideAnimFinished();
  void GoImproveWindow() { HidePanel(); }
  void CompoundEqupmentSuccProc();
  void DelayToUpdate();
  // The displayed item's id (0 when none).
  int32_t ShownItemId() const;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  static QVUIEquipmentPanel* Open(QVCharacterEquipmentSlot* slot);
  bool TakePutOn();
  void ShowReviewOfSlot(QVCharacterEquipmentSlot* slot);
  void PutOnSucceeded();
  bool m_waitingPutOn = false;  // a put-on is out: no second one, and only its answer counts
  bool m_hiding = false;
  QVReplyTable m_replies{"QVUIEquipmentPanel"};
};
