/*
 * Carries requests made through three abstract interfaces over to the city's windows, controllers
 * and main screen. Each of the three classes has one shared object and no fields of its own, so
 * the outcome of a call rests on which city objects exist at that moment. Calls aimed at the main
 * screen fetch it anew and skip the work when there is none; the announcement of opened functions
 * records its list instead. AddCityScreen is the step that puts the main screen and its companions
 * on a scene object.
 */
#include "client/city/qv_city_screens.h"

#include <memory>
#include <utility>

#include "client/battle/flow/qv_battle_entity_manager.h"
#include "client/city/qv_city_main_screen.h"
#include "client/city/qv_city_manager.h"
#include "client/city/qv_city_reward_btn.h"
#include "client/city/qv_currency_controller.h"
#include "client/city/qv_developer_browsers.h"
#include "client/city/qv_mount_panel.h"
#include "client/city/qv_mount_py_panel.h"
#include "client/city/qv_new_character_checker.h"
#include "client/city/qv_player_info_windows.h"
#include "client/city/qv_player_select_run.h"
#include "client/city/qv_reward_task_window.h"
#include "client/city/qv_show_elf.h"
#include "client/city/qv_task_controller.h"
#include "client/city/qv_task_submit_window.h"
#include "client/city/qv_tutorial_mgr.h"
#include "client/city/qv_user_account_upgrade_window.h"
#include "client/creatures/screens/qv_fun_collect_win.h"
#include "client/player/qv_function_open.h"
#include "client/player/qv_task_data_mgr.h"
#include "client/ui/qv_window_asset.h"
#include "client/world/qv_scene_data_mgr.h"
#include "platform/engine/log.h"

// Built on the first call and kept until the program ends; the language makes that first
// construction happen once even if threads race for it.
QVCityScreens& QVCityScreens::Instance() {
  static QVCityScreens screens;
  return screens;
}

QVCityTaskScreens& QVCityTaskScreens::Instance() {
  static QVCityTaskScreens screens;
  return screens;
}

QVCityPlayerScreens& QVCityPlayerScreens::Instance() {
  static QVCityPlayerScreens screens;
  return screens;
}

void QVCityPlayerScreens::OpenPlayerInfo(const protocol::ChallengeTarget& player) {
  PlayerInfoPanel::CreatePlayerInfoWin(player);
}

void QVCityPlayerScreens::ShowPlayerCard(const protocol::ChallengeTarget& player, bool isStatue) {
  QVShowPlayerInfoWindow::Create(player, isStatue);
}

void QVCityScreens::ShowBuyAp() { QVCurrencyController::GetInstance()->ShowBuyApWindow(); }

void QVCityScreens::GotoRecharge() { QVCurrencyController::GetInstance()->GotoRechargeWindow(); }

void QVCityScreens::OpenAccountUpgrade() { QVUserAccountUpgradeWindow::Create(); }

void QVCityTaskScreens::OpenTaskWindow() { QVTaskController::Get()->Open(); }

// All three arguments are int32_t, so a swapped pair still compiles: keep the order creature,
// count, task.
void QVCityTaskScreens::SubmitCreatures(int32_t petId, int32_t count, int32_t taskId) {
  QVTaskSubmitWindow::Create(petId, count, taskId);
}

// Reuses the caller's panel when it carries a QVPlayerInfoShowWindow: the player is shown in it
// and the same pointer comes back. A null panel, or one without that component, leads to a new
// window under parent, and the old object is left as it was. Callers should keep the returned
// pointer for the next call; it is null when no window was made.
engine::GameObject* QVCityPlayerScreens::ShowPlayerInfoPanel(const protocol::ChallengeTarget& player,
                                                       engine::GameObject* parent, engine::GameObject* panel) {
  if (auto* shown = panel ? panel->GetComponent<QVPlayerInfoShowWindow>() : nullptr) {
    shown->Show(player);
    return panel;
  }
  QVPlayerInfoShowWindow* made = QVPlayerInfoShowWindow::Create(player, parent);
  return made ? made->gameObject() : nullptr;
}

// Takes the panel that ShowPlayerInfoPanel returned; null, or an object without the window
// component, is ignored.
void QVCityPlayerScreens::PlacePlayerInfoPanel(engine::GameObject* panel, float y, float transY) {
  if (auto* shown = panel ? panel->GetComponent<QVPlayerInfoShowWindow>() : nullptr) shown->ResetPos(y, transY);
}

void QVCityPlayerScreens::ShowCreature(const protocol::Card& card, const std::string& owner) {
  QVShowElfMgr::Open(card, owner);
}

void QVCityScreens::RefreshCityRecharge() {
  if (QVCityMainScreen* city = QVCityMainScreen::Get()) city->ShowUpdateRechargePanel();
}

void QVCityScreens::CountCityTiredTime() {
  if (QVCityMainScreen* city = QVCityMainScreen::Get()) city->CountTiredTime();
}

// Modules opened while no city screen stands or a battle runs wait in the
// record list for the screen's next idle moment.
void QVCityScreens::AnnounceOpenedFunctions(const std::vector<int32_t>& moduleTypes) {
  QVCityMainScreen* city = QVCityMainScreen::Get();
  const QVBattleEntityManager* battle = QVBattleEntityManager::GetInstance();
  // A missing battle manager counts as no battle. With a city screen up, a battle whose
  // m_isBattleEnded is false sends the list to the record; once the flag is true, the list goes to
  // the screen at once.
  if (!city || (battle && !battle->m_isBattleEnded)) return QVFunctionOpen::GetInstance()->RecordOpenFunction(moduleTypes);
  city->AnnounceOpenedFunctions(moduleTypes);
}

// Without a city screen the defaults go back untouched, so read the screen flag before trusting
// the two dots. Those tell whether the red point handles are set, not whether the objects are
// active.
QVScreens::CityDots QVCityScreens::CityScreenDots() {
  CityDots dots;
  if (QVCityMainScreen* city = QVCityMainScreen::Get()) {
    dots.screen = true;
    dots.friendDot = bool(city->m_friendBtnRedPoint);
    dots.foldDot = bool(city->m_foldBtnRedPoint);
  }
  return dots;
}

void QVCityScreens::ChangeCityDot(CityDotChange change) {
  QVCityMainScreen* city = QVCityMainScreen::Get();
  if (!city) return;
  // There is no default case: a new CityDotChange value does nothing here until it gets its own
  // line.
  switch (change) {
    case CityDotChange::ChatOn: return city->ChatIsHaveRed(true);
    case CityDotChange::ChatOff: return city->ChatIsHaveRed(false);
    case CityDotChange::FriendRemind: return city->RedPointRemind();
    case CityDotChange::FriendRemove: return city->DestroyFriendBtnRedPoint();
  }
}

// QV_DEVELOPER_TOOLS decides at compile time which body exists; without it every browser value
// ends in the same log warning.
void QVCityScreens::OpenDeveloperBrowser(DeveloperBrowser browser) {
#ifdef QV_DEVELOPER_TOOLS
  switch (browser) {
    case DeveloperBrowser::Models: QVNewCharacterChecker::Create(); return;
    case DeveloperBrowser::Items: QVItemIconCheck::Create(); return;
    case DeveloperBrowser::Npcs: QVNpcCheck::Create(); return;
    case DeveloperBrowser::Trainers: QVMainHeroChecker::Create(); return;
  }
#else
  (void)browser;
  engine::Debug::LogWarning("city: the developers' browsers are not built in; nothing opens");
#endif
}

// ---- the upper areas' pages and windows ----

engine::GameObject* QVCityScreens::CreateHubPage(HubPage page, engine::GameObject* root) {
  switch (page) {
    case HubPage::Mount: return MountPanel::Create(root);
    case HubPage::MountTraining: return MountPyPanel::Create(root);
    case HubPage::Character: {
      // The skin screen with its controller.
      engine::GameObject* go = qvui::InstantiateAsset(QVFunCollectWin::kCharacterPanelAsset, "QVPlayerSelectRun", root);
      // The asset may fail to load, and the lines below dereference go, so the null has to leave
      // here.
      if (!go) return nullptr;
      // Clears whatever offset and scale the instance came with, so the page sits at root's origin
      // at root's scale.
      go->transform().localPosition = {};
      go->transform().localScale = engine::Vector3::one();
      // The asset may already carry its controller; a second one on the same object would handle
      // the page twice.
      if (!go->GetComponent<QVPlayerSelectRun>()) go->AddComponent<QVPlayerSelectRun>();
      return go;
    }
  }
  // Reached for a page value that has no case above; callers get null, as for an asset that fails.
  return nullptr;
}

// The city screen with its currency bar and reward button; every one carries the scene's manager.
QVCityMainUICtrl* QVCityScreens::AddCityScreen(engine::GameObject* go) {
  // The screen is added without looking for an existing one, unlike the manager below, so call
  // this once per object. go must not be null; the bar and the reward button are optional, and
  // their paths are relative to go.
  auto* screen = go->AddComponent<QVCityMainScreen>();
  if (engine::GameObject* bar = go->Find("CurrencyBar")) bar->AddComponent<QVCurrencyController>();
  if (engine::GameObject* reward = go->Find("Anchor-Top/RewardBtn")) reward->AddComponent<QVCityRewardBtn>();
  if (!go->GetComponent<QVCityManager>()) go->AddComponent<QVCityManager>();
  return screen;
}

void QVCityScreens::HideMysticalShopButton() {
  // Both the screen and its button handle are checked, as the button can be unset while the screen
  // stands. Nothing in this class shows it again.
  if (QVCityMainScreen* city = QVCityMainScreen::Get(); city && city->m_mysticalShopBtn)
    city->m_mysticalShopBtn->SetActive(false);
}

void QVCityScreens::OpenCityCreaturePage(CityCreaturePage page) {
  QVCityMainScreen* city = QVCityMainScreen::Get();
  if (!city) return;
  switch (page) {
    case CityCreaturePage::Experience: return city->GoElfExpUI();
    case CityCreaturePage::Own: return city->GoElfMySelftUI();
    case CityCreaturePage::Showcase: return city->GoElfXGJSUI();
    case CityCreaturePage::Bonds: return city->GoFetterUI();
  }
}

void QVCityScreens::RaiseCityMailDot() {
  if (QVCityMainScreen* city = QVCityMainScreen::Get()) city->SetMailboxRed();
}

void QVCityScreens::HideCityNoviceBonus() {
  if (QVCityMainScreen* city = QVCityMainScreen::Get(); city && city->m_noviceBonusBtn)
    city->m_noviceBonusBtn->SetActive(false);
}

void QVCityTaskScreens::OpenRewardTasks() { QVRewardTaskWindow::Create(); }

void QVCityTaskScreens::JumpToTaskTarget(int32_t questId) {
  auto model = QVTaskModelManager::GetInstance()->Get(questId);
  if (!model) return engine::Debug::LogWarning("city: no task model " + std::to_string(questId) + " to jump to");
  // The controller gets a bare pointer; model holds the object for the length of this call.
  QVTaskController::Get()->JumpToTaskTarget(model.get());
}

// Both tutorial managers are asked, the weak one second, and the first has no way to stop the
// second.
void QVCityScreens::BattleStartTutorial(int32_t instanceId) {
  QVTutorialMgr::CheckAndDoBattleStartTutorial(instanceId);
  QVWeakTutorialMgr::CheckAndDoBattleStartTutorial(instanceId);
}

