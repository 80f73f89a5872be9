#pragma once
// The compounding panel: the recipe of an equipment (materials with the
// counts held against the counts needed, gold and ore costs) and the chain of
// equipment stepped through to reach it (the breadcrumb, target first); an
// item without a recipe shows its ways to obtain instead. Compound sends one
// forging request; one-key forges a short material and then the target
// through QVOneKeyCompound. Built by the item information window and the
// creature equipment panel beside themselves. Main thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "client/net/qv_protocol.h"
#include "client/ui/qv_reply_table.h"
#include "client/ui/qv_ui_item_slot.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/uikit/touch.h"
#include "platform/uikit/ui_layout.h"
#include "platform/uikit/ui_widget.h"

class QVOneKeyCompound;

// A breadcrumb cell: a tap goes back to that equipment.
class QVEquipmentCompoundSlot : public QVUIItemBaseSlot {
 public:
  ENGINE_CLONEABLE(QVEquipmentCompoundSlot)
  QVEquipmentCompoundSlot() = default;
  engine::Handle<QVUIItemBaseSlot> slot;  // the cell itself

  void ClickHandler() override;
  bool Replace(QVUIItemBaseSlot*) override { return false; }

 protected:
  void Awake() override;
};

// A material cell: its name, the count held against the count needed; a tap
// steps into the material. Follows CST_MATERAL_NUM_SUBTRACT for its item.
class QVMateralCompoundSlot : public QVUIItemBaseSlot {
 public:
  ENGINE_CLONEABLE(QVMateralCompoundSlot)
  QVMateralCompoundSlot() = default;
  engine::Handle<uikit::UILabel> m_MateralNameLabel;
  int32_t m_currTempAmount = 0;
  int32_t m_needmateralNum = 0;

  // The base cell's backpack listeners are not wanted here.
  void Init() override {}
  void Deinit() override {}
  void ClickHandler() override;
  void SetAmountLabelEx(const std::string& text) { SetAmountLabelText(text); }
  // Shows the count held against the need, white with the shortage text
  // when short.
  void ShowHeld(int32_t held);

 protected:
  void FindWidgets() override;
  void OnEnableProc() override;
  void OnDisableProc() override;
  void Listen();
  void OnMaterialNumSubtract(int64_t itemId);
};

// The same cell as a reward cell of other screens: it follows
// CST_MATERAL_NUM_SUBTRACT, keeps the base cell's backpack listeners, and a
// tap does nothing.
class QVMateralForgingSlot : public QVMateralCompoundSlot {
 public:
  ENGINE_CLONEABLE(QVMateralForgingSlot)
  QVMateralForgingSlot() = default;
  static constexpr const char* kAsset = "Buildings/Blacksmith/UIMateralForgingSlot";

  void Init() override { QVUIItemBaseSlot::Init(); }
  void Deinit() override { QVUIItemBaseSlot::Deinit(); }
  void ClickHandler() override {}

 protected:
  void OnEnableProc() override;
};

// An item icon of the resource-gain tips; a tap does nothing.
class QVStartForgingSlot : public QVUIItemBaseSlot {
 public:
  ENGINE_CLONEABLE(QVStartForgingSlot)
  QVStartForgingSlot() = default;
  void ClickHandler() override {}
  bool Replace(QVUIItemBaseSlot*) override { return false; }
};

// A PvE level as a shortcut row: the chapter's picture and the level's name;
// a tap on a locked level says so.
class QVCompoundStageShortcutItem : public engine::Component, public uikit::TouchTarget {
 public:
  ENGINE_CLONEABLE(QVCompoundStageShortcutItem)
  engine::Handle<uikit::UISprite> m_iconSprite, m_itemBg;
  engine::Handle<uikit::UILabel> m_nameLabel;
  int32_t m_indexNum = 0;
  std::optional<LocalDataProto::QVLocalLevelInfo> m_levelInfo;

  void Show(int32_t levelId);
  void OnClick() override;

 protected:
  void Awake() override;
  void Start() override;
};

class QVEquipmentCompoundPanel : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVEquipmentCompoundPanel)
  using RspMsgCntx = QVNetworkProtocol::QVProtocol::RspMsgCntx;
  static constexpr const char* kAsset = "EquimentCompound/EquipmentCompoundWindow_UI Root";
  static constexpr const char* kMaterialAsset = "EquimentCompound/UIMateralCompoundSlot";
  static constexpr const char* kWayAsset = "EquimentCompound/CompoundStageShortcutItem";
  static constexpr int32_t E_FORGING_EQUIPMENT_1141 = 1141;
  static constexpr int32_t E_UPDATE_BACKPACK_7002 = 7002;
  // A forging without a reply frees the compound button again after this long.
  static constexpr float kReplyTimeout = 15.0f;

  // Makes the panel under the parent at (240, -20, -800) and shows the cell's
  // equipment; nullptr (logged) when the template or the item is missing.
  static QVEquipmentCompoundPanel* CreateEquipmentCompound(engine::GameObject* parent, QVUIItemBaseSlot* cell);
  static QVEquipmentCompoundPanel* GetInstance() { return s_live; }

  void Show(QVUIItemBaseSlot* cell);
  void UnsetBtnsCallback();
  void CompoundBtnListen() { CompoundEquipment(); }
  void BackCompoundBtnListen();
  void ClickCurrrEquipment();
  void CompoundEquipment();
  void OneKeyCompoundListen();
  // A tap on a breadcrumb cell.
  void OnBreadcrumbClick(QVUIItemBaseSlot* cell);
  // Light dots run along the shown material lines towards the product
  // (played after a successful forging).
  void ProgressEffectMove();
  // Slides the panel 280 to the right and back in depth.
  void MovePanel();

  int32_t TargetId() const;
  bool IsOneKeyRunning() const;

  engine::Handle<QVEquipmentCompoundSlot> m_currEquipmentSlot;
  engine::Handle<uikit::UIGrid> m_compoundNodeGrid;
  engine::Handle<QVUIItemBaseSlot> m_needCompoundEquipmentSlot;
  engine::Handle<uikit::UILabel> m_needCompoundEquipmentName, m_needGetEquipmentName;
  engine::Handle<uikit::UIGrid> m_compoundMateralNodeGrid;
  engine::Handle<uikit::UILabel> m_expendGoldLabel, m_expendOreLabel;
  std::vector<engine::Handle<QVMateralCompoundSlot>> m_materialsList;
  std::vector<engine::Handle<QVUIItemBaseSlot>> m_compoundEquipmentList;
  std::vector<engine::Handle<engine::GameObject>> m_getStageItemList;
  std::vector<int32_t> m_needMaterialNumList;
  std::vector<std::shared_ptr<protocol::ItemMsg>> m_haveMateraialNumList;
  engine::Handle<engine::GameObject> m_compoundState, m_GetEquipmentState;
  engine::Handle<uikit::UIGrid> m_gotWayGrid;
  engine::Handle<engine::GameObject> m_oneLine, m_twoLine, m_threeLine, m_fourLine, m_twoArrow, m_threeArrow;
  engine::Handle<engine::GameObject> m_compoundBtn, m_oneKeyCompoundBtn, m_backCompoundBtn;
  engine::Handle<engine::GameObject> m_nullCompoundStage, m_oneKeyCoverBg;
  int32_t m_compoundEquipmentId = 0;
  int32_t m_needCompoundGoldNum = 0;
  int32_t m_needCompoundOreNum = 0;
  engine::Handle<engine::GameObject> m_lineEffect;
  std::vector<engine::Handle<engine::GameObject>> m_lineEffectList;

 protected:
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void InitCompoundEquipment(const std::shared_ptr<QVUIItemBaseItem>& item);
  void GetEquipmentWay(const std::shared_ptr<QVUIItemBaseItem>& item);
  void CompoundNeedEquipmentListen(QVUIItemBaseSlot* cell);
  void ChooseActionButton();
  void ShowCompoundButton(bool oneKey);
  void SetCostLabels();
  void UpdateArrows();
  void ShowSelected(QVUIItemBaseSlot* cell);
  void DestroyWayRows();
  // A refused backpack change is not this panel's to show.
  void OnBackpackChanged(const protocol::UpdataItemMsgSC& change);
  QVReplyTable m_replies{"QVEquipmentCompoundPanel"};
  void SentForging(int32_t itemId);
  void FinishCompoundEquipment();
  void MaterialsAfterForging();
  void DelayOneKeyCoverBg();
  void DelayOneKey();
  void DelayUpdateSlotData();
  void ForgingTimedOut();
  void CreateLineEffect();
  void ClearEffect();
  void TrunLeft();
  void TrunRight();
  void _Delay();
  void Delay();
  void TurnInwards(bool rightHand);
  engine::GameObject* Dot(size_t i) const;

  engine::Handle<QVOneKeyCompound> m_oneKey;
  bool m_forgeInFlight = false;   // a forging request awaits its reply
  bool m_forgeConfirmed = false;  // its reply came, the backpack change not yet
  bool m_backpackChanged = false;
  int m_lineLayout = 0;        // materials of the line layout the dots run on (1 to 4)
  int32_t m_forgingId = 0;     // the item of the last forging request
  std::vector<int32_t> m_succeededIds;  // forged, CST_COMPOUND_SUCC still to come
  static QVEquipmentCompoundPanel* s_live;
};
