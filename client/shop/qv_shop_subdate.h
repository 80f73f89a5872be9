#pragma once
// The free-use countdown of a goods card: for entries 0 and 2 of the mall's
// expense list, the time until the next free use and, once it is due, the
// free text in place of the price. Main thread only.

#include <array>

#include "platform/engine/component.h"
#include "platform/uikit/ui_widget.h"

class QVShopSubdate : public engine::Component {
 public:
  // Countdown label i and price label j.
  void SetObj(uikit::UILabel* countdown, int i, uikit::UILabel* price, int j);
  void SetTimeGo(int i);

  std::array<engine::Handle<uikit::UILabel>, 2> m_TeroTimeGo;
  std::array<engine::Handle<uikit::UILabel>, 2> m_TeroMoney;

 protected:
  void Update() override;
};
