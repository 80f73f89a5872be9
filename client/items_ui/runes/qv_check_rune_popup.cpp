/*
 * Shows one card's worn runes: SetData turns the card into a rune list that fills first the
 * position buttons, then the property rows. A record of another type, or one without a card,
 * changes nothing.
 */
#include "client/items_ui/runes/qv_check_rune_popup.h"
#include "client/ui/qv_widget_paths.h"

using namespace endeavor_ui;

void QVCheckRunePopup::Awake() {
  engine::GameObject* r = gameObject();
  m_AllEquipmentBtn = MakeEquipmentBtns(qvui::At(r, "RuneGroup/EndeavorEquiped"));
  m_closeBtn = qvui::At(r, "RuneGroup/Mask");
  m_Rows.Bind(qvui::At(r, "RuneGroup/EndeavorEquipedValue"), false);
  qvui::OnClick(m_closeBtn.Get(), [this] { F_Close(); });
}

void QVCheckRunePopup::SetData(const std::shared_ptr<WindowPopupModeBase>& data) {
  auto record = std::dynamic_pointer_cast<WP_CheckRunePopupData>(data);
  if (!record || !record->v_showCard) return;
  m_Card = record->v_showCard;
  const EndeavorList runes = EndeavorData::F_GetWaarData(*m_Card);
  if (!runes.empty()) F_SetTopRuneMode(runes);
  F_SetBottomMode(runes);
}

void QVCheckRunePopup::F_SetTopRuneMode(const EndeavorList& runes) {
  // Every button is set, so one whose position has no rune gets a null mode. The first rune found
  // at a position wins.
  for (UIEquipmentBtn& btn : m_AllEquipmentBtn) {
    EndeavorItemModePtr at;
    for (const auto& m : runes)
      if (m->v_Pos == btn.m_Pos) {
        at = m;
        break;
      }
    btn.F_SetMode(at, nullptr);
  }
}

void QVCheckRunePopup::F_SetBottomMode(const EndeavorList& runes) {
  if (runes.empty()) {
    // With nothing to sum, the old rows go and both hint labels take their place.
    DestroyChildren(m_Rows.m_Table ? m_Rows.m_Table->gameObject() : nullptr);
    qvui::Show(m_Rows.m_PropertyLabel, true);
    qvui::Show(m_Rows.m_SuitLabel, true);
    return;
  }
  m_Rows.Fill(runes, false);
}
