/*
 * Declares a panel that is redrawn from one chosen star and a popup that returns such a star
 * through a callback, so neither needs to know the other's widgets.
 */
#pragma once
// Fusing: the fuse panel (target, runes needed, cost slots) and the target
// choice popup. Main thread only.

#include <functional>
#include <vector>

#include "client/items_ui/runes/endeavor_widgets.h"
#include "client/ui/qv_widget_paths.h"

// Owned amount of a cost item: the purse for gold and crystals, else the backpack.
int32_t EndeavorHeldAmount(int32_t itemId);

class UIFusePanel : public engine::Component {
 public:
  ENGINE_CLONEABLE(UIFusePanel)

  std::function<void(int32_t)> m_SelectTargetBack, m_FuseBtnBack;
  endeavor_ui::GoHandle m_AddTargerBtn, m_AddSprite, m_FuseBtn, m_TargetItemPos, m_Grid, m_BottomPart, m_NullTips,
      m_FuseCostItemPref, m_Effect;
  endeavor_ui::LabelHandle m_TargetLab, m_NeedLab;
  // 0 means that no target is chosen. The widgets follow only on RefreshPanel, so call it after
  // changing this value.
  int32_t m_TargetStar = 0;

  // The first callback hears each newly chosen star, the second the star to fuse when the button
  // is tapped.
  void SetData(std::function<void(int32_t)> callBack, std::function<void(int32_t)> clickFuseBtnBack);
  void RefreshPanel();
  void TargetSelectBack(int32_t targetStar);
  void ShowEffect(bool show) { qvui::Show(m_Effect, show); }
  void F_SetVisible(bool show) { gameObject()->SetActive(show); }
  void ClearData();
  void OnClickAddTarget();
  void OnClickFuse();

 protected:
  void Awake() override;
  void OnDisable() override;
};

class qvRuneFuseTargetSelectPanel : public WindowPopupBase {
 public:
  ENGINE_CLONEABLE(qvRuneFuseTargetSelectPanel)
  std::function<void(int32_t)> onConfirmBack;
  endeavor_ui::GoHandle m_Grid, m_ConfirmBtn, m_CancelBtn, m_CoverBg;
  std::vector<engine::Handle<UIEndeavorItem>> m_TargetItems;
  // Empty until the first tap, then one of m_TargetItems; OnClickConfirm reads the star from its
  // mode.
  engine::Handle<UIEndeavorItem> m_CurrentSelect;

  void SetData(const std::shared_ptr<WindowPopupModeBase>& data) override;
  void Init();
  void OnClickItemBack(const EndeavorItemModePtr& model);
  void OnClickConfirm();
  void OnClickCancel() { F_Close(); }
  // Confirm, cancel and a tap on the cover all end here.
  void F_Close() override { qvui::DestroyLater(gameObject()); }

 protected:
  void Awake() override;
};
