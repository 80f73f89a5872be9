/*
 * Wires the city into the client's reply routes, screen providers and event listener, and clears
 * the city's stores. Install enters its routes, providers, listener and undo steps in one shared
 * install record, which Uninstall plays back through Undo. Route handlers pass a reply's data to a
 * store before they touch the screen, so a reply that comes while no city screen exists still
 * updates the data. Release empties the stores and is reached both from the login-return event and
 * from the record.
 */
#include "client/city/qv_city_area.h"

#include <cstdint>
#include <memory>
#include <string>

#include "client/activities/qv_local_activity_data_mgr.h"

#include "client/battle/flow/qv_battle_entity_manager.h"
#include "client/battle_ui/qv_battle_result_modes.h"
#include "client/city/qv_city_battle_results.h"
#include "client/city/qv_city_main_screen.h"
#include "client/city/qv_city_reward_btn.h"
#include "client/city/qv_city_screens.h"
#include "client/city/qv_profile_part.h"
#include "client/city/qv_currency_controller.h"
#include "client/city/qv_task_part.h"
#include "client/city/qv_tutorial_part.h"
#include "client/city/qv_ui_button_fold.h"
#include "client/core/qv_client_events.h"
#include "client/core/qv_reply_routes.h"
#include "client/world/qv_npc.h"
#include "client/player/qv_city_stores.h"
#include "client/player/qv_function_open.h"
#include "client/shop/qv_buy_gold_window.h"
#include "client/shop/qv_mystical_shop.h"
#include "generated/protocol/messages.h"
#include "platform/engine/log.h"
#include "client/core/qv_install_record.h"

namespace {

// Back at the login screen the city's stores start again.
struct CityEvents : QVClientEvents {
  void ReleasePlayerData() override { QVCityArea::Release(); }
};
CityEvents& Events() {
  static CityEvents listener;
  return listener;
}

constexpr int32_t kMysticalShop = 1221, kHeroState = 6508, kActSwitch = 7140;

// What this area's Install put in place, for its Uninstall to take back.
QVInstallRecord& Record() {
  // A function-local static, built on first use, so Install and Uninstall work on the same record.
  static QVInstallRecord record;
  return record;
}

// False when there is no battle manager at all, as well as when the manager's battle has ended.
bool BattleRunning() {
  QVBattleEntityManager* battle = QVBattleEntityManager::GetInstance();
  return battle && !battle->m_isBattleEnded;
}

// Takes a pointer to a member function so the check for a present city screen sits in one place;
// without a screen the call is dropped.
void OnScreen(void (QVCityMainScreen::*fn)()) {
  if (QVCityMainScreen* city = QVCityMainScreen::Get()) (city->*fn)();
}

void InstallRoutes(QVInstallRecord& record) {
  record.Route(kMysticalShop, [](const QVReplyFrame& frame) {
    protocol::GetBlackMarketStateSC msg;
    if (!QVReplyRoutes::Decode(frame, msg, "QVCityArea", "mystical shop state")) return;
    // The store takes the number in every case, while the on-screen countdown also needs at least
    // 1 left and no battle running. A reply of 0 therefore updates the store but starts no
    // countdown, and so does a reply of 300 in mid-battle.
    QVMysticalShopData::GetInstance()->GetMysticalRemainTime(msg.remaining);
    if (msg.remaining >= 1 && !BattleRunning()) OnScreen(&QVCityMainScreen::CountDownMysticalShopTime);
  });
  record.Route(kHeroState, [](const QVReplyFrame& frame) {
    protocol::HeroGetStateSC msg;
    if (!QVReplyRoutes::Decode(frame, msg, "QVCityArea", "reward state")) return;
    QVGetHeroData* hero = QVGetHeroData::GetInstance();
    // Must come before the button is set, because SetTime is fed from the store's fields and not
    // from the message.
    hero->SetState(msg);
    if (QVCityRewardBtn* button = QVCityRewardBtn::Instance())
      button->SetTime(hero->m_getHeroRemainTime, hero->m_getHerolastTime, hero->m_id);
  });
  // The activity store takes the switches first (its area installs before
  // this one); the screen then redraws its entries from the store.
  record.Route(kActSwitch, [](const QVReplyFrame&) {
    if (QVCityMainScreen* city = QVCityMainScreen::Get())
      city->CheckAcitityBtns(QVLocalActivityDataMgr::Instance()->GetActivitySwitchInfo().get());
  });
}

void InstallHooks(QVInstallRecord& record) {
  record.Provider<QVScreens>(&QVCityScreens::Instance());
  record.Provider<QVTaskScreens>(&QVCityTaskScreens::Instance());
  record.Provider<QVPlayerScreens>(&QVCityPlayerScreens::Instance());
  record.Provider<QVBattleResultModes>(&QVCityBattleResults::Instance());
  record.Listener(&Events());
}

}  // namespace

void QVCityArea::Install() {
  QVInstallRecord& record = Record();
  // Back at the login screen, and at Uninstall, the city's stores start again.
  record.Did(&QVCityArea::Release);
  InstallRoutes(record);
  InstallHooks(record);
  QVTaskPart::Install();
  // Paired with the Install just above it; the profile part instead receives the record itself.
  record.Did(&QVTaskPart::Uninstall);
  QVTutorialPart::Install();
  record.Did(&QVTutorialPart::Uninstall);
  QVProfilePart::Install(record);
  QVUIButtonFold::RegisterKind();
  engine::Debug::Trace("city: the city screen, its currency bar and routes installed");
}

// Touches stored data only and leaves routes, providers and the listener in place, so the area
// keeps working for the next login.
void QVCityArea::Release() {
  QVCurrencyController::ResetApContext();
  QVMysticalShopData::GetInstance()->ResetShopTime();
  QVGetTiredData::GetInstance()->ResetTiredTime();
  QVGetHeroData::GetInstance()->CleanGetHeroData();
  QVMineralData::GetInstance()->Reset();
}

void QVCityArea::Uninstall() { Record().Undo(); }
