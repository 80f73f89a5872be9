#include "client/city/qv_city_screens.h"

#include <memory>

#include "client/city/qv_currency_controller.h"
#include "client/city/qv_player_info_windows.h"
#include "client/city/qv_task_controller.h"
#include "client/city/qv_task_submit_window.h"
#include "client/city/qv_user_account_upgrade_window.h"
#include "client/items_ui/qv_choose_equipment_window.h"
#include "client/shop/qv_risker_shop.h"

QVCityScreens& QVCityScreens::Instance() {
  static QVCityScreens screens;
  return screens;
}

void QVCityScreens::OpenPlayerInfo(const protocol::ChallengeTarget& player) {
  PlayerInfoPanel::CreatePlayerInfoWin(player);
}

void QVCityScreens::ShowPlayerCard(const protocol::ChallengeTarget& player, bool isStatue) {
  QVShowPlayerInfoWindow::Create(player, isStatue);
}

void QVCityScreens::ShowBuyAp() { QVCurrencyController::GetInstance()->ShowBuyApWindow(); }

void QVCityScreens::GotoRecharge() { QVCurrencyController::GetInstance()->GotoRechargeWindow(); }

void QVCityScreens::OpenAccountUpgrade() { QVUserAccountUpgradeWindow::Create(); }

void QVCityScreens::OpenHonourShop() { QVRiskerShopWindow::CreateArenaShop(); }

void QVCityScreens::ChooseFruit(const protocol::Card& card) {
  QVChooseEquipmentWindow::Create(QVChooseEquipmentWindow::E_FRUIT, [] {}, [] {}, std::make_shared<protocol::Card>(card), 1);
}

void QVCityScreens::OpenTaskWindow() { QVTaskController::Get()->Open(); }

void QVCityScreens::SubmitCreatures(int32_t petId, int32_t count, int32_t taskId) {
  QVTaskSubmitWindow::Create(petId, count, taskId);
}
