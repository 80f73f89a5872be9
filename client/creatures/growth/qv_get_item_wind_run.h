#pragma once
// The obtained-stone popup of the characteristic study: the stone it is
// opened with, its count and the characteristic it
// teaches; keep closes it, break down closes it and opens the break-down
// screen with this stone chosen first. Main thread only.

#include <vector>

#include "generated/protocol/messages.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/uikit/ui_widget.h"

class qvGetItemWindRun : public engine::Component {
 public:
  ENGINE_CLONEABLE(qvGetItemWindRun)
  static constexpr const char* kAsset = "Windows/QVPropertyStudySan2";

  // 0 the keep button, 1 the break-down button, 2 the icon's parent.
  std::vector<engine::Handle<engine::GameObject>> m_Obj;
  engine::Handle<uikit::UILabel> m_label;
  engine::Handle<engine::GameObject> m_icon;
  protocol::ItemMsg m_getWindItem;  // the stone shown

  // The popup of `item` under `parent`; nullptr when its asset is missing.
  static engine::GameObject* Open(engine::GameObject* parent, const protocol::ItemMsg& item);

 protected:
  void Awake() override;
  void Start() override;

 private:
  void Fill();
  void Keep();
  void BreakDown();
  bool m_closing = false;
};
