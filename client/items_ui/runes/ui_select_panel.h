#pragma once
// The rune filter popup: quality and star buttons (material mode, 7) or
// quality, star and property buttons (search mode, 16). It hands back the
// chosen values and every button's state; the opener keeps the states and
// gives them back next time.

#include <memory>
#include <vector>

#include "client/items_ui/runes/endeavor_widgets.h"
#include "client/ui/qv_widget_paths.h"

class UISelectPanel : public WindowPopupBase {
 public:
  ENGINE_CLONEABLE(UISelectPanel)

  std::vector<Quality> m_enQuality;
  std::vector<int32_t> m_Star, m_Property;
  decltype(WP_UISelectPanelData::onClickSelect) m_OnClickSelect;
  decltype(WP_UISelectPanelData::onClickSelect2) m_OnClickSelect2;
  std::vector<bool> m_BtnSelect;
  std::vector<std::shared_ptr<FiltrateBtn>> m_AllFiltrateBtn;
  bool m_isAcquireWay = false;
  endeavor_ui::GoHandle m_model1, m_model2;

  void SetData(const std::shared_ptr<WindowPopupModeBase>& data) override;
  void F_Close() override { qvui::DestroyLater(gameObject()); }
  void OnClickConfirmBtn();

 protected:
  void Awake() override;
};
