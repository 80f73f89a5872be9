/*
 * Fills one of the popup's two layouts and reports what the player picked. Awake wires the buttons
 * of both layouts, because the mode is not known until SetData brings its record. SetData then
 * builds the mode's buttons in a fixed order and restores their states by index. OnClickConfirmBtn
 * walks the same list, hands values and states to the mode's callback and closes.
 */
#include "client/items_ui/runes/ui_select_panel.h"
#include "client/ui/qv_widget_paths.h"

#include "platform/uikit/localization.h"

using namespace endeavor_ui;
using uikit::Localization;

void UISelectPanel::Awake() {
  engine::GameObject* r = gameObject();
  m_model1 = qvui::At(r, "Panel/Bg1");
  m_model2 = qvui::At(r, "Panel/Bg2");
  for (const char* path : {"Panel/Bg1/ConfirmBtn", "Panel/Bg2/ConfirmBtn"}) qvui::OnClick(qvui::At(r, path), [this] { OnClickConfirmBtn(); });
  for (const char* path : {"Panel/Bg1/CancelBtn", "Panel/Bg2/CancelBtn"}) qvui::OnClick(qvui::At(r, path), [this] { F_Close(); });
}

void UISelectPanel::SetData(const std::shared_ptr<WindowPopupModeBase>& data) {
  auto record = std::dynamic_pointer_cast<WP_UISelectPanelData>(data);
  if (!record) return;
  m_isAcquireWay = record->v_isAcquireWay;
  if (m_isAcquireWay)
    m_OnClickSelect2 = record->onClickSelect2;
  else
    m_OnClickSelect = record->onClickSelect;
  engine::GameObject* r = gameObject();
  const std::string bg = std::string("Panel/") + (m_isAcquireWay ? "Bg2" : "Bg1");
  static const char* const kColours[] = {"GREEN", "BLUE", "PURPLE", "ORANGE", "RED"};
  auto add = [&](const std::string& path, int32_t quality, int32_t star, const std::string& name, int32_t property) {
    engine::GameObject* go = qvui::At(r, path);
    if (!go) return;
    auto btn = std::make_shared<FiltrateBtn>(go);
    btn->SetBtn(quality, star, name, property);
    m_AllFiltrateBtn.push_back(std::move(btn));
  };
  // Buttons are added from the highest down, and the quality is one above the path number:
  // Quality_3 gets quality 4 and the colour PURPLE.
  for (int a = m_isAcquireWay ? 5 : 3; a >= 1; --a)
    add(bg + "/QualityGrid/Quality_" + std::to_string(a), a + 1, 0, Localization::Get(kColours[a - 1]), 0);
  for (int s = m_isAcquireWay ? 5 : 4; s >= 1; --s)
    add(bg + "/StarGrid/Star_" + std::to_string(s), static_cast<int32_t>(Quality::E_MAX), s,
        Localization::Format("FETTER_CONDITION_STAR", s), 0);
  if (m_isAcquireWay)
    for (int p = 1; p <= 6; ++p)
      add("Panel/Bg2/PropertyGrid/Property_" + std::to_string(p), static_cast<int32_t>(Quality::E_MAX), 0,
          Localization::Get("PERSON_" + std::to_string(p)), p);
  // Saved states fit by position, so they count only when the sizes agree. Otherwise, as on a
  // first opening with no states, the first green button alone is lit.
  if (record->BtnSelect.size() == m_AllFiltrateBtn.size()) {
    for (size_t i = 0; i < m_AllFiltrateBtn.size(); ++i) m_AllFiltrateBtn[i]->SetBtnIsVisible(record->BtnSelect[i]);
  } else {
    for (const auto& btn : m_AllFiltrateBtn)
      if (btn->GetQuality() == static_cast<int32_t>(Quality::E_GREEN)) {
        btn->SetBtnIsVisible(true);
        break;
      }
  }
  qvui::Show(m_model1, !m_isAcquireWay);
  qvui::Show(m_model2, m_isAcquireWay);
}

void UISelectPanel::OnClickConfirmBtn() {
  m_BtnSelect.clear();
  m_enQuality.clear();
  m_Star.clear();
  m_Property.clear();
  for (const auto& btn : m_AllFiltrateBtn) {
    const bool on = btn->GetBtnSelect();
    // Unlit buttons are recorded too, before the skip, which keeps the list as long as SetData's
    // size check expects.
    m_BtnSelect.push_back(on);
    if (!on) continue;
    // A zero star and a zero property mark a quality button.
    if (btn->GetStar() != 0)
      m_Star.push_back(btn->GetStar());
    else if (btn->GetProperty() != 0)
      m_Property.push_back(btn->GetProperty());
    else
      m_enQuality.push_back(static_cast<Quality>(btn->GetQuality()));
  }
  if (m_isAcquireWay) {
    if (m_OnClickSelect2) m_OnClickSelect2(m_enQuality, m_Star, m_Property, m_BtnSelect);
  } else if (m_OnClickSelect) {
    m_OnClickSelect(m_enQuality, m_Star, m_BtnSelect);
  }
  F_Close();
}
