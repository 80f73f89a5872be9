#pragma once
// The area panel of the map window: an area's icon, name and description
// beside the map point clicked, and a button that teleports there.

#include <cstdint>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/vector_math.h"

namespace uikit {
class UILabel;
class UISprite;
}  // namespace uikit

class QVTransmitTips : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVTransmitTips)

  static constexpr const char* kAsset = "Windows/TransmitTips";
  static inline QVTransmitTips* Instance = nullptr;

  // Shows the area's panel beside the map point `pos` (a child of the
  // panel's parent); nothing for an area without a row.
  void Show(std::int32_t areaId, const engine::GameObject* pos);
  void Hide();
  void OnTransmitClick();

  std::int32_t m_CurrentAreaId = 0;
  engine::GameObject* panel() const { return m_panel; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  uikit::UISprite* areaIcon = nullptr;
  uikit::UILabel* areaName = nullptr;
  uikit::UILabel* areaDes = nullptr;
  engine::GameObject* transmitBtn = nullptr;
  engine::GameObject* m_panel = nullptr;
};
