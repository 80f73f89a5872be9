/*
 * Keeps one process-wide close callback, empty until assigned, handed out by reference.
 */
#include "client/shop/qv_real_pvp_shop.h"

std::function<void()>& QVRealPvpShopPanel::CloseHonorShop() {
  static std::function<void()> close;
  return close;
}
