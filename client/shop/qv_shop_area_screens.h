#pragma once
// The shop's answer to the lower areas' requests for its windows.

#include "client/core/qv_shop_screens.h"

class QVShopAreaScreens final : public QVShopScreens {
 public:
  static QVShopAreaScreens& Instance();

  void OpenHonourShop() override;
  void OpenBuyGold() override;
  void ShowShopGoldTab() override;
  void ShowShopDiamondTab() override;
  void BuyChestFromShop(QVUIItemBaseSlot* shopSlot) override;
  void OpenRefreshingShop(RefreshingShopPage page) override;
  void OpenMysticalShop() override;
  void RefreshLuckWheelOwnNotices() override;
  void RefreshLuckWheelNotices() override;
};
