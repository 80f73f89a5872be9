#pragma once
// The item detail panel: what an item can be compounded into, where it
// drops and which creatures can equip it, each section shown only when the
// item has entries for it. Made by Create under a parent and destroyed by
// its close controls. Main thread only.

#include <cstdint>

#include "client/ui/qv_ui_item_slot.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/uikit/ui_layout.h"

class QVItemShowDetailPanel : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVItemShowDetailPanel)
  static constexpr const char* kAsset = "Backpack/ShowDetailPanel";

  static QVItemShowDetailPanel* Create(engine::GameObject* parent, QVUIItemBaseSlot* slot, engine::Vector3 localPos);
  void ClosePanel();

  engine::Handle<engine::GameObject> m_canSynthesisPanel, m_canEquipPanel, m_gotWayPanel, m_closeBtn, m_bgCollider;
  engine::Handle<uikit::UIGrid> m_synthesisGrid, m_equipGrid, m_gotWayGrid;

 protected:
  void Awake() override;

 private:
  void Fill(const LocalDataProto::QVLocalItemInfo& info);
};
