/*
 * Declares the views for strengthening a rune and for looking at one. The panel is a plain class
 * that wraps a root object handed to its constructor, while the two popups are cloneable
 * components that override SetData, F_Close and Awake of WindowPopupBase. The panel holds both
 * sides of an upgrade, the rune in m_Mode and the chosen materials in m_SelectList. Popups get
 * their content as a shared pointer to a base mode type.
 */
#pragma once
// The rune info popup, the strengthen panel and the strengthen success
// popup of the rune window. Main thread only.

#include <memory>
#include <vector>

#include "client/items_ui/runes/endeavor_widgets.h"
#include "client/ui/qv_widget_paths.h"
#include "platform/uikit/ui_controls.h"

class UIStrengthenPanel {
 public:
  explicit UIStrengthenPanel(engine::GameObject* root);

  endeavor_ui::GoHandle m_StrengthenItemParent;
  endeavor_ui::LabelHandle m_CurrentLevel, m_NextLevel, m_Exp;
  engine::Handle<uikit::UIProgressBar> m_ExpProgress;
  engine::Handle<uikit::UIGrid> m_Grid;
  endeavor_ui::GoHandle m_PropertyObj;
  endeavor_ui::LabelHandle m_CostLabel;
  endeavor_ui::GoHandle m_SelfObj;
  std::vector<UIPropertyItem> m_AllPropertyItem;
  EndeavorItemModePtr m_Mode;
  EndeavorList m_SelectList;
  endeavor_ui::GoHandle m_EffectObj, m_IntensifyMaxClose, m_IntensifyMaxOpen;
  int32_t m_CurrentLevelExp = 0;

  void F_SetMode(const EndeavorItemModePtr& mode);
  // False when the selection crossed the level cap and later materials lost their marks.
  bool F_SetSelectItemList(const EndeavorList& selectList);
  void SetExp(int32_t currentExp, int32_t maxExp);
  void ResetCost();
  void F_OpenEffect(std::function<void()> callback);
  // Returns a reference to the member, so it follows a later change of mode; copy the pointer to
  // hold on to one rune.
  const EndeavorItemModePtr& F_GetMode() const { return m_Mode; }
  // Touches neither m_Mode nor m_SelectList, so a hidden panel keeps its rune and its selection.
  void F_SetVisible(bool visible) { qvui::Show(m_SelfObj, visible); }
  void OnClickStrengthen();

 private:
  void CreateProperty();
};

class UIEndeavorItemInfoPupop : public WindowPopupBase {
 public:
  ENGINE_CLONEABLE(UIEndeavorItemInfoPupop)
  enum class enBtnType { Wear = 0, GetDown = 1 };

  endeavor_ui::GoHandle m_ItemInfoPanel;
  engine::Handle<uikit::UIGrid> m_Grid;
  std::shared_ptr<WP_EndeavorItemInfoData> m_Data;
  std::vector<endeavor_ui::GoHandle> m_Panels;  // the filled copies, in order

  void SetData(const std::shared_ptr<WindowPopupModeBase>& data) override;
  void F_Close() override;

 protected:
  void Awake() override;

 private:
  void FillPanel(engine::GameObject* panel, const EndeavorItemModePtr& mode, enBtnType btn);
};

class UIEndeavorStrengthenSuccessPanel : public WindowPopupBase {
 public:
  ENGINE_CLONEABLE(UIEndeavorStrengthenSuccessPanel)
  engine::Handle<uikit::UIGrid> m_Grid;
  endeavor_ui::GoHandle m_PropertyObj;

  void SetData(const std::shared_ptr<WindowPopupModeBase>& data) override;
  void F_Close() override;

 protected:
  void Awake() override;
};
