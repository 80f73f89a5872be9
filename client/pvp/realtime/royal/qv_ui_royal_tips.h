#pragma once
// The escape-penalty tip: how many seconds are left before a player who
// left a royal battle may match again, counted down once a second to 0.
// Main thread only.

#include <cstdint>

#include "platform/engine/component.h"
#include "platform/engine/routine.h"

namespace uikit {
class UILabel;
}  // namespace uikit

class QVUIRoyalTips : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVUIRoyalTips)
  static constexpr const char* kAsset = "Battle/UIRotal_Tips";

  // Opens a tip for a penalty of `seconds`; nullptr (logged) without its asset.
  static QVUIRoyalTips* F_Create(int32_t seconds);
  void OnClickDelete();

  static inline int32_t m_LimitTime = 0;  // seconds of penalty left
  uikit::UILabel* m_TipsTitle = nullptr;
  uikit::UILabel* m_Content = nullptr;

 protected:
  void Awake() override;
  void Start() override;

 private:
  void ShowLeft();
  engine::Routine CountDown();
};
