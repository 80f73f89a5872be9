#include "client/city/qv_city_screens.h"

#include <memory>
#include <utility>

#include "client/activities/qv_notices_window.h"
#include "client/city/qv_currency_controller.h"
#include "client/city/qv_player_info_windows.h"
#include "client/city/qv_task_controller.h"
#include "client/city/qv_task_submit_window.h"
#include "client/city/qv_user_account_upgrade_window.h"
#include "client/items_ui/qv_choose_equipment_window.h"
#include "client/pve/qv_champion_load_mgr.h"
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

void QVCityScreens::ChooseCarriedItem(int32_t kind, std::function<void()> confirm, std::function<void()> cancel,
                                      std::shared_ptr<protocol::Card> card, int32_t pos) {
  QVChooseEquipmentWindow::Create(static_cast<QVChooseEquipmentWindow::EquipmentType>(kind), std::move(confirm),
                                  std::move(cancel), std::move(card), pos);
}

void QVCityScreens::OpenTaskWindow() { QVTaskController::Get()->Open(); }

void QVCityScreens::SubmitCreatures(int32_t petId, int32_t count, int32_t taskId) {
  QVTaskSubmitWindow::Create(petId, count, taskId);
}

void QVCityScreens::CloseNoticesWindow() { QVNoticesWindow::CloseNitoceWindow(); }

// Without the road's screen no creature is placed, and none stands.
bool QVCityScreens::ChampionRoadHasPet() {
  const QVChampionLoadMgr* road = QVChampionLoadMgr::Instance();
  return road && road->IsHavePetIn();
}

bool QVCityScreens::ChampionRoadAllDead() {
  const QVChampionLoadMgr* road = QVChampionLoadMgr::Instance();
  return !road || road->IsAllPetIsDeath();
}
