/*
 * Answers requests for shop screens made through the shared QVShopScreens interface by handing
 * each to the window or manager that shows it. The gold, diamond and wheel requests need a manager
 * that already exists and do nothing without one, while the others call a window's create function
 * directly.
 */
#include "client/shop/qv_shop_area_screens.h"

#include "client/shop/qv_buy_gold_window.h"
#include "client/shop/qv_luck_wheel.h"
#include "client/shop/qv_mystical_shop.h"
#include "client/shop/qv_risker_shop.h"
#include "client/shop/qv_shop_mgr.h"

QVShopAreaScreens& QVShopAreaScreens::Instance() {
  static QVShopAreaScreens screens;
  return screens;
}

void QVShopAreaScreens::OpenHonourShop() { QVRiskerShopWindow::CreateArenaShop(); }

void QVShopAreaScreens::OpenBuyGold() { QVBuyGoldWindow::_Create(); }

void QVShopAreaScreens::ShowShopGoldTab() {
  if (QVShopMgr* shop = QVShopMgr::Instance()) shop->GoldGet();
}

void QVShopAreaScreens::ShowShopDiamondTab() {
  if (QVShopMgr* shop = QVShopMgr::Instance()) shop->DiamondGet();
}

// A null slot, or one that is not a goods cell of the item shops, fails the cast and is ignored.
void QVShopAreaScreens::BuyChestFromShop(QVUIItemBaseSlot* shopSlot) {
  if (auto* goods = dynamic_cast<QVRiskerItemSlot*>(shopSlot)) goods->RouteToCell();
}

// There is no default case, so a value outside these four opens nothing.
void QVShopAreaScreens::OpenRefreshingShop(RefreshingShopPage page) {
  switch (page) {
    case RefreshingShopPage::First: QVRiskerShopWindow::Create(); return;
    case RefreshingShopPage::Arena: QVRiskerShopWindow::CreateArenaShop(); return;
    case RefreshingShopPage::RealPvp: QVRiskerShopWindow::CreateLmShop(); return;
    case RefreshingShopPage::TwelveStars: QVRiskerShopWindow::CreateFsShop(); return;
  }
}

void QVShopAreaScreens::OpenMysticalShop() { QVMysticalShopPanel::Create(); }

void QVShopAreaScreens::RefreshLuckWheelOwnNotices() {
  if (QVluckWheelMgr* wheel = QVluckWheelMgr::Instance()) wheel->UpDataMesgUI();
}

void QVShopAreaScreens::RefreshLuckWheelNotices() {
  if (QVluckWheelMgr* wheel = QVluckWheelMgr::Instance()) wheel->SetWebUIData2();
}
