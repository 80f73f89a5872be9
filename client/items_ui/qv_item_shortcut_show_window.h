#pragma once
// The item tooltip beside the finger while an item slot is held: name,
// required level, amount owned, price and description. One window, kept
// across scene loads, shown and hidden. Main thread only.

#include <cstdint>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/uikit/ui_widget.h"

class QVUIItemReviewSlot;

class QVItemShortcutShowWindow : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVItemShortcutShowWindow)
  static constexpr const char* kAsset = "CommonWindows/ItemShortcutShowWindow";
  static constexpr int m_windowWidth = 388;
  static constexpr int m_windowHeight = 244;

  // Shows the item at a screen point (pixels from the bottom left).
  static void Create(int32_t itemId, float x, float y);
  static void Close();
  static QVItemShortcutShowWindow* m_self;

  // Where the panel goes for a touch, in layout units of a 1280-wide layout
  // centred on 0: kept on screen sideways, above the finger when it is low.
  static engine::Vector3 PanelPosition(float x, float y, int screenWidth);

  engine::Handle<engine::GameObject> m_showPanelTrans, m_slotRootTrans, m_bgCollider, m_amountSet, m_priceSet;
  engine::Handle<uikit::UILabel> m_itemNameLabel, m_itemRqrLvLabel, m_keepAmountLabel, m_itemPriceLabel,
      m_itemDescLabel;
  engine::Handle<QVUIItemReviewSlot> m_slotCS;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void Show(int32_t itemId, float x, float y);
  void HideWindow() { gameObject()->SetActive(false); }
};
