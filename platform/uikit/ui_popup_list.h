#pragma once
// A choice list: one of its items is the value; a change is reported with
// the class-wide `current` pointing at the list that changed (as toggles do).

#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/uikit/ui_types.h"

namespace uikit {

class UIPopupList : public engine::Component {
 public:
  ENGINE_CLONEABLE(UIPopupList)

  std::vector<std::string> items;
  Callbacks<> onChange;
  static UIPopupList* current;

  const std::string& value() const { return value_; }
  // Reports a change when the value differs.
  void set_value(std::string v);

 private:
  std::string value_;
};

}  // namespace uikit
