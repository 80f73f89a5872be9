#include "client/shop/qv_shop_area.h"

#include "client/shop/qv_shop_hooks.h"

void QVShopArea::Install() { QVShopHooks::Install(); }

void QVShopArea::Uninstall() { QVShopHooks::Uninstall(); }
