/*
 * Reports a changed value with `current` set, then restores the previous one so that nested
 * changes unwind.
 */
#include "platform/uikit/ui_popup_list.h"

namespace uikit {

UIPopupList* UIPopupList::current = nullptr;

void UIPopupList::set_value(std::string v) {
  if (v == value_) return;
  value_ = std::move(v);
  UIPopupList* before = current;
  current = this;
  onChange.Invoke();
  current = before;
}

}  // namespace uikit
