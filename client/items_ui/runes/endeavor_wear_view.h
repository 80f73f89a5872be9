#pragma once
// The worn runes of a creature: the six positions and, beside them, the
// properties of all worn runes summed by kind and the active set bonuses.
// The rune window's wear panel and the read-only set view both draw them.

#include <memory>
#include <vector>

#include "client/items_ui/runes/endeavor_widgets.h"
#include "client/ui/qv_widget_paths.h"
#include "platform/uikit/ui_layout.h"

// One position of the six.
class UIEquipmentBtn {
 public:
  UIEquipmentBtn(engine::GameObject* bg, enEndeavorPosType pos);
  enEndeavorPosType m_Pos;
  endeavor_ui::GoHandle m_BG;
  EndeavorItemModePtr m_Mode;
  engine::Handle<UIEndeavorItem> m_ItemControl;
  endeavor_ui::GoHandle m_EffObj, m_SuitEff;
  bool isOneOpen = true;
  void F_SetMode(const EndeavorItemModePtr& mode, EndeavorCallback onClick);
};

// The six position buttons under a root, in their fixed order.
std::vector<UIEquipmentBtn> MakeEquipmentBtns(engine::GameObject* root);

class UIEndeavorEquiped : public engine::Component {
 public:
  ENGINE_CLONEABLE(UIEndeavorEquiped)
  std::vector<UIEquipmentBtn> m_AllEquipmentBtn;
  EndeavorCallback m_OnOpenItemInfoPanel;
  EndeavorList m_LastData;

  void F_SetMode(const EndeavorList& data, EndeavorCallback onOpenItemInfoPanel);
  EndeavorItemModePtr F_GetItemModeByPos(enEndeavorPosType pos) const;

 protected:
  void Awake() override;
};

// The summed property rows and the set rows; `table` holds the set rows and,
// when `propertyGrid` is none, the property rows too.
struct EndeavorValueRows {
  engine::Handle<uikit::UITable> m_Table;
  engine::Handle<uikit::UIGrid> m_PropertyGrid;
  endeavor_ui::GoHandle m_ClonePropertyObj, m_CloneEffectObj, m_PropertyLabel, m_SuitLabel;
  engine::Handle<uikit::UIScrollView> m_ScrollView;

  void Bind(engine::GameObject* root, bool ownGrid);
  // Rows for the runes. The set view (`equippedView` false) adds no set rows
  // without a property row and leaves the no-set hint as it is.
  void Fill(const EndeavorList& runes, bool equippedView = true);
  void CreateSuitItem(const LocalDataProto::QVLocalSuitType& suit, int32_t index);
};

class UIEndeavorEquipedValue : public engine::Component {
 public:
  ENGINE_CLONEABLE(UIEndeavorEquipedValue)
  EndeavorValueRows m_Rows;
  void F_SetMode(const EndeavorList& data) { m_Rows.Fill(data); }

 protected:
  void Awake() override { m_Rows.Bind(gameObject(), true); }
};

struct UIRightPanelMode {
  EndeavorList v_WearList;
  EndeavorCallback v_OnOpenItemInfoPanel;
};

class UIWearPanel {
 public:
  explicit UIWearPanel(engine::GameObject* root);
  engine::Handle<UIEndeavorEquiped> m_EndeavorEquiped;
  engine::Handle<UIEndeavorEquipedValue> m_EndeavorEquipedValue;
  endeavor_ui::GoHandle m_SelfObj;
  void F_SetMode(const EndeavorList& wearList, EndeavorCallback onOpenItemInfoPanel);
  EndeavorItemModePtr F_GetItemModeByPos(enEndeavorPosType pos) const;
  void F_SetVisible(bool visible) { qvui::Show(m_SelfObj, visible); }
};
