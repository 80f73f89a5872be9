#pragma once
// A tab button: a toggle with a label whose click runs the virtual ClickObj
// (nothing in the base). Kinds of tab derive from it. Main thread only.

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/uikit/touch.h"
#include "platform/uikit/ui_controls.h"
#include "platform/uikit/ui_widget.h"
#include "client/ui/qv_widget_paths.h"

class TypeBaseBtn : public engine::Component {
 public:
  engine::Handle<uikit::UIToggle> m_toggle;
  engine::Handle<uikit::UILabel> uiLable;

  virtual void ClickObj() {}

 protected:
  void Awake() override {
    m_toggle = gameObject()->GetComponent<uikit::UIToggle>();
    if (engine::GameObject* label = gameObject()->Find("Label")) uiLable = label->GetComponent<uikit::UILabel>();
    qvui::OnClick(gameObject(), [this](engine::GameObject*) { ClickObj(); });
  }
};
