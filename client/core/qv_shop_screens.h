#pragma once
// The shop's windows as the areas below it open them: the honour shop, the
// buy-gold dialog, the open shop's gold and diamond tabs, the refreshing and
// mystical shops, a chest bought through its goods cell, and the luck wheel's
// notice lists. The shop area installs them; until then neutral ones log the
// first request of each kind and open nothing. Main thread only.

class QVUIItemBaseSlot;

class QVShopScreens {
 public:
  virtual ~QVShopScreens() = default;

  // The refreshing shop's arena tab.
  virtual void OpenHonourShop() = 0;
  virtual void OpenBuyGold() = 0;
  // The open shop switches to its gold or diamond tab.
  virtual void ShowShopGoldTab() = 0;
  virtual void ShowShopDiamondTab() = 0;
  // A chest opened from a shop's goods is bought through that goods cell.
  virtual void BuyChestFromShop(QVUIItemBaseSlot* shopSlot) = 0;
  // The refreshing shop on one of its pages (OpenHonourShop: the arena's).
  enum class RefreshingShopPage { First, Arena, RealPvp, TwelveStars };
  virtual void OpenRefreshingShop(RefreshingShopPage page) = 0;
  virtual void OpenMysticalShop() = 0;
  // The luck wheel's notice lists changed: its own, and others'.
  virtual void RefreshLuckWheelOwnNotices() = 0;
  virtual void RefreshLuckWheelNotices() = 0;

  // The installed screens, or the neutral ones.
  static QVShopScreens& Get();
  // `screens` serve from now on (kept, not owned); nullptr brings back the neutral ones.
  static void Install(QVShopScreens* screens);
  static bool Installed();
};
