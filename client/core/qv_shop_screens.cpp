/*
 * Routes requests for the shop's windows through one provider slot, with a fallback that opens
 * nothing. The fallback passes Note a different number for each kind of request, 0 to 6, and
 * ignores the arguments.
 */
#include "client/core/qv_shop_screens.h"

#include "client/core/qv_provider.h"

namespace {

class NeutralShopScreens final : public QVShopScreens, public QVNeutralLog {
 public:
  NeutralShopScreens() : QVNeutralLog("shop screens: none installed; the ", " does not open") {}

  void OpenHonourShop() override { Note(0, "honour shop"); }
  void OpenBuyGold() override { Note(1, "buy-gold dialog"); }
  void ShowShopGoldTab() override { Note(2, "open shop's gold tab"); }
  void ShowShopDiamondTab() override { Note(3, "open shop's diamond tab"); }
  void BuyChestFromShop(QVUIItemBaseSlot*) override { Note(4, "shop goods cell of the chest"); }
  // The four pages share number 5, so the log does not tell which one was asked for.
  void OpenRefreshingShop(RefreshingShopPage) override { Note(5, "refreshing shop"); }
  void OpenMysticalShop() override { Note(6, "mystical shop"); }
  // Nothing lists notices before the shop is in: nothing to say.
  void RefreshLuckWheelOwnNotices() override {}
  void RefreshLuckWheelNotices() override {}
};

using Slot = QVProviderSlot<QVShopScreens, NeutralShopScreens>;

}  // namespace

QVShopScreens& QVShopScreens::Get() { return Slot::Get(); }
void QVShopScreens::Install(QVShopScreens* screens) { Slot::Install(screens); }
bool QVShopScreens::Installed() { return Slot::Installed(); }
