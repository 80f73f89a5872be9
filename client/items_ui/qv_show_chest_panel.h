#pragma once
// The chest preview inside the detail panel: what a catalogue chest holds
// (its drop record), opened on confirmation through the detail panel's use
// request. Main thread only.

#include <vector>

#include "client/ui/qv_ui_item_slot.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/uikit/ui_layout.h"

class QVItemAttrShowPanel;

class QVShowChestPanel : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVShowChestPanel)

  void Show(QVUIItemBaseSlot* slot);
  void ConfirmUseListen();
  void ClosePanel();

  engine::Handle<engine::GameObject> m_confirmBtn, m_bgCollider;
  engine::Handle<uikit::UIGrid> m_slotsGrid;
  engine::Handle<QVItemAttrShowPanel> itemAttrShowPanel;
  std::vector<engine::Handle<engine::GameObject>> m_slotsGoList;

 protected:
  void Awake() override;

 private:
  void DestroySlots();
};
