/*
 * Declares a tabbed rune list component with its two button holders, and a component that switches
 * between three detail panels. On the left, F_SetMode, F_SetStrengthMode and F_SetFuseMode replace
 * m_Data and settle the state, from which the private methods rebuild the grouped lists and cells.
 * The two components do not refer to each other: their owner connects them through the callbacks
 * and F_GetSelectList.
 */
#pragma once
// The two halves of the rune window: the rune list on the left (the bag by
// set or by position, strengthening and fusing material) and, on the right,
// the wear view, the strengthen panel or the fuse panel. Main thread only.

#include <map>
#include <memory>
#include <vector>

#include "client/items_ui/runes/endeavor_fuse.h"
#include "client/items_ui/runes/endeavor_strengthen.h"
#include "client/items_ui/runes/endeavor_wear_view.h"

// A plain object wrapped around one cloned set cell, not a component, so the engine does not keep
// it alive; whoever registers the cell's click must.
class UIEndeavorTypeBtn {
 public:
  explicit UIEndeavorTypeBtn(engine::GameObject* root);
  engine::Handle<uikit::UISprite> item_img;
  endeavor_ui::LabelHandle item_name, item_property;
  endeavor_ui::GoHandle item_btn;
  std::function<void(int32_t)> onClick;
  int32_t m_CurrentType = 0;
  void SetData(int32_t type, std::function<void(int32_t)> click);
};

class UIEndeavorBtnPage {
 public:
  explicit UIEndeavorBtnPage(engine::GameObject* root);
  endeavor_ui::LabelHandle num;
  engine::Handle<uikit::UISprite> bg;
  std::function<void(enEndeavorPosType)> m_OnClick;
  // One-based number on the button; 0 until F_SetMode is called.
  int32_t m_Shown = 0;
  void F_SetMode(enEndeavorPosType pos, std::function<void(enEndeavorPosType)> click);
  void F_SetState(bool on);
};

class UIEndeavorPopUpLeftPanel : public engine::Component {
 public:
  ENGINE_CLONEABLE(UIEndeavorPopUpLeftPanel)

  std::shared_ptr<UIBtn> m_TypeBtn, m_PosBtn;
  // The two EndLess objects are parents whose children are destroyed and rebuilt with each view;
  // the two Clone objects are hidden templates.
  endeavor_ui::GoHandle m_TypeEndLess, m_ItemEndLess, m_CloneTypeBtn, m_ClonePageBtn, m_PageGrid, m_PosViewObj;
  // The full list as handed in, sorted in place. The lists below are derived from it and hold the
  // same models.
  EndeavorList m_Data;
  std::vector<std::pair<int32_t, EndeavorList>> m_AllTypeData;  // by set, in order of first occurrence
  // Rebuilt by ShowPosView; a position without runes has no key.
  std::map<enEndeavorPosType, EndeavorList> m_AllPosData;
  // The runes on offer in the open list. Cells index into it, and F_GetSelectList reads the marks
  // from it.
  EndeavorList m_CurrentList;
  // Last position that had runes to show. It can differ from the state's v_ItemPos, which also
  // follows empty positions.
  enEndeavorPosType m_CurrentPos = enEndeavorPosType::Top;
  // Called with null when the filter popup has changed many marks at once.
  EndeavorCallback m_OnClickItem;
  std::function<void()> m_OnClickFuseBtn;
  UIPanelState m_CurrentPanelState;
  endeavor_ui::GoHandle m_NullTips;
  std::shared_ptr<UIDropDownMenu> m_DropDownMenu;
  endeavor_ui::GoHandle m_AllSelect, m_OneKeySelect, m_FuseRuleBtn, m_getWayBtn, m_fuseBtn;
  std::vector<bool> m_BtnSelectType;
  // 0 while no fuse target is chosen.
  int32_t m_FuseTargetStar = 0;
  engine::Handle<engine::GameObject> m_RuneView;  // the rune list's scroll view

  void F_SetMode(EndeavorList list, EndeavorCallback onClickItem, std::function<void()> onClickFuse);
  void F_SetStrengthMode(EndeavorList list, EndeavorCallback onClickItem);
  void F_SetFuseMode(EndeavorList list, int32_t targetStar);
  // Call after F_SetFuseMode, which supplies the list and the state this relies on.
  void F_SetFuseTargetSelect(int32_t star);
  EndeavorList F_GetSelectList() const;

  void OnClickBtn(enUIBtnType type);
  void OnClickBtnBack(enUIBtnType type);
  void ShowSetRunes(int32_t type);
  void ShowPosView(enEndeavorPosType pos);
  void OnClickEndeavorItem(const EndeavorItemModePtr& m);
  void OnClickOneKeySelect();
  void OnClickFuseRule();
  void OnAllSelect();
  void OnClickFuseBtn() {
    if (m_OnClickFuseBtn) m_OnClickFuseBtn();
  }
  // The sort menu: by stars ascending, by level descending.
  void OnClickSortStart();
  void OnClickSortLv();
  void OnOpenAcquireWayPopup();

 protected:
  void Awake() override;
  // The filter choice is remembered only while the panel stays enabled.
  void OnEnable() override { m_BtnSelectType.clear(); }

 private:
  void UpdatePanel();
  void GroupBySet();
  void ShowSetsView();
  void ShowRuneView(const EndeavorList& list, int32_t clipHeight, float y);
  void ShowMaterialView(const EndeavorList& list, bool strength);
  void RebuildPosButtons(enEndeavorPosType shown);
  void SetTopButtons(bool shown);
  void ApplyStateRules();
};

class UIEndeavorPopUpRightPanel : public engine::Component {
 public:
  ENGINE_CLONEABLE(UIEndeavorPopUpRightPanel)
  std::shared_ptr<UIStrengthenPanel> m_StrengthenPanel;
  std::shared_ptr<UIWearPanel> m_WearPanel;
  // A handle, not an owning pointer, because this panel is a component that belongs to its game
  // object.
  engine::Handle<UIFusePanel> m_FusePanel;

  void F_SetWearPanel(const UIRightPanelMode& mode);
  void F_SetSrengthenPanel(const EndeavorItemModePtr& mode);
  void F_SetFusePanel(std::function<void(int32_t)> onTarget, std::function<void(int32_t)> onFuse);
  bool F_SetSelectItemList(const EndeavorList& list);
  EndeavorItemModePtr F_GetItemModeByPos(enEndeavorPosType pos) const;
  void SetFusePanelEffect(bool show);
  // Still owned by this component; null before Awake.
  UIStrengthenPanel* F_GetStrengthenPanel() { return m_StrengthenPanel.get(); }

 protected:
  void Awake() override;

 private:
  void ShowOnly(int which);  // 0 wear, 1 strengthen, 2 fuse
};
