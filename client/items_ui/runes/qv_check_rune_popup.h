#pragma once
// A read-only popup of the runes a creature wears: the six positions, the
// summed properties and the active set bonuses. Changes nothing.

#include <memory>
#include <vector>

#include "client/items_ui/runes/endeavor_wear_view.h"
#include "client/ui/qv_widget_paths.h"

class QVCheckRunePopup : public WindowPopupBase {
 public:
  ENGINE_CLONEABLE(QVCheckRunePopup)
  std::vector<UIEquipmentBtn> m_AllEquipmentBtn;
  endeavor_ui::GoHandle m_closeBtn;
  std::shared_ptr<protocol::Card> m_Card;
  // The rows share one table; the hints and templates are the value view's.
  EndeavorValueRows m_Rows;

  void SetData(const std::shared_ptr<WindowPopupModeBase>& data) override;
  void F_SetTopRuneMode(const EndeavorList& runes);
  void F_SetBottomMode(const EndeavorList& runes);
  void F_Close() override { qvui::DestroyLater(gameObject()); }

 protected:
  void Awake() override;
};
