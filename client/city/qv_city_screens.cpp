#include "client/city/qv_city_screens.h"

#include <memory>
#include <utility>

#include "client/activities/qv_activity_ing_mgr.h"
#include "client/activities/qv_activity_mgr.h"
#include "client/activities/qv_notices_window.h"
#include "client/activities/qv_wheel_mg.h"
#include "client/city/qv_reward_task_window.h"
#include "client/creatures/exchange/qv_character_exchange_window.h"
#include "client/creatures/growth/qv_effort_value_gain_windows.h"
#include "client/creatures/growth/qv_get_character_window.h"
#include "client/creatures/screens/qv_fun_collect_win.h"
#include "client/guild/qv_guild_mgr.h"
#include "client/items_ui/qv_backpack_window.h"
#include "client/player/qv_task_data_mgr.h"
#include "client/pve/qv_pve_prepare_window.h"
#include "client/world/qv_map_window.h"
#include "client/world/qv_quick_recovery_window.h"
#include "client/world/qv_scene_data_mgr.h"
#include "client/activities/qv_popup_chain.h"
#include "client/battle/qv_battle_entity_manager.h"
#include "client/activities/qv_send_task.h"
#include "client/city/qv_city_main_screen.h"
#include "client/city/qv_city_manager.h"
#include "client/city/qv_city_reward_btn.h"
#include "client/city/qv_mount_panel.h"
#include "client/city/qv_mount_py_panel.h"
#include "client/city/qv_player_select_run.h"
#include "client/city/qv_currency_controller.h"
#include "client/city/qv_developer_browsers.h"
#include "client/city/qv_new_character_checker.h"
#include "client/city/qv_player_info_windows.h"
#include "client/city/qv_task_controller.h"
#include "client/city/qv_task_submit_window.h"
#include "client/city/qv_tutorial_mgr.h"
#include "client/city/qv_user_account_upgrade_window.h"
#include "client/creatures/growth/qv_character_window.h"
#include "client/items_ui/qv_choose_equipment_window.h"
#include "client/items_ui/qv_dropping_item_pick_up_window.h"
#include "client/items_ui/qv_item_shortcut_show_window.h"
#include "client/items_ui/qv_show_item_info_window.h"
#include "client/items_ui/qv_equipment_compound_panel.h"
#include "client/items_ui/qv_equipment_run.h"
#include "client/items_ui/qv_ui_back_use_item_window.h"
#include "client/items_ui/runes/qv_window_endeavor_popup.h"
#include "client/player/qv_function_open.h"
#include "client/pve/qv_champion_load_mgr.h"
#include "client/pve/qv_instance_prepare_window.h"
#include "client/ui/qv_ui_system.h"
#include "client/ui/qv_window_asset.h"
#include "client/world/qv_system_setting_window.h"
#include "platform/engine/log.h"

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

void QVCityScreens::ChooseCarriedItem(int32_t kind, std::function<void()> confirm, std::function<void()> cancel,
                                      std::shared_ptr<protocol::Card> card, int32_t pos) {
  QVChooseEquipmentWindow::Create(static_cast<QVChooseEquipmentWindow::EquipmentType>(kind), std::move(confirm),
                                  std::move(cancel), std::move(card), pos);
}

void QVCityScreens::OpenTaskWindow() { QVTaskController::Get()->Open(); }

void QVCityScreens::SubmitCreatures(int32_t petId, int32_t count, int32_t taskId) {
  QVTaskSubmitWindow::Create(petId, count, taskId);
}

void QVCityScreens::OpenRuneWindow(const protocol::Card& card) { QVWindowEndeavorPopUp::CreateWindow(card); }

engine::GameObject* QVCityScreens::CreateCompoundPanel(engine::GameObject* parent, QVUIItemBaseSlot* cell) {
  QVEquipmentCompoundPanel* panel = QVEquipmentCompoundPanel::CreateEquipmentCompound(parent, cell);
  return panel ? panel->gameObject() : nullptr;
}

engine::GameObject* QVCityScreens::ShowPlayerInfoPanel(const protocol::ChallengeTarget& player,
                                                       engine::GameObject* parent, engine::GameObject* panel) {
  if (auto* shown = panel ? panel->GetComponent<QVPlayerInfoShowWindow>() : nullptr) {
    shown->Show(player);
    return panel;
  }
  QVPlayerInfoShowWindow* made = QVPlayerInfoShowWindow::Create(player, parent);
  return made ? made->gameObject() : nullptr;
}

void QVCityScreens::PlacePlayerInfoPanel(engine::GameObject* panel, float y, float transY) {
  if (auto* shown = panel ? panel->GetComponent<QVPlayerInfoShowWindow>() : nullptr) shown->ResetPos(y, transY);
}

void QVCityScreens::RefreshCityRecharge() {
  if (QVCityMainScreen* city = QVCityMainScreen::Get()) city->ShowUpdateRechargePanel();
}

void QVCityScreens::CountCityTiredTime() {
  if (QVCityMainScreen* city = QVCityMainScreen::Get()) city->CountTiredTime();
}

void QVCityScreens::OpenNextActivityPanel() { QVCheckActivityPanelMgr::GetInstance()->OpenNextActivityPanel(); }

// After a diamond purchase the VIP level may have risen: the open entry
// window recounts and asks for the raid info again.
void QVCityScreens::RefreshActivityWindows() {
  QVActivityMgr* entry = QVActivityMgr::Instance();
  if (!entry || !QVUISystem::Instance()->IsOpened(QVActivityMgr::kUIName)) return;
  entry->InitVipData();
  entry->InitDateHttp();
}

std::map<int, engine::Handle<engine::GameObject>>* QVCityScreens::ActivityRedMarks() {
  QVActivityIngMgr* mgr = QVActivityIngMgr::Instance();
  return mgr ? &mgr->m_DicCardRedTipList : nullptr;
}

void QVCityScreens::OpenSettingPanel() { QVSystemSettingWindow::CreateSettingPanel(); }

void QVCityScreens::CloseNoticesWindow() { QVNoticesWindow::CloseNitoceWindow(); }

// Modules opened while no city screen stands or a battle runs wait in the
// record list for the screen's next idle moment.
void QVCityScreens::AnnounceOpenedFunctions(const std::vector<int32_t>& moduleTypes) {
  QVCityMainScreen* city = QVCityMainScreen::Get();
  const QVBattleEntityManager* battle = QVBattleEntityManager::GetInstance();
  if (!city || (battle && !battle->m_isBattleEnded)) return QVFunctionOpen::GetInstance()->RecordOpenFunction(moduleTypes);
  city->AnnounceOpenedFunctions(moduleTypes);
}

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
  switch (change) {
    case CityDotChange::ChatOn: return city->ChatIsHaveRed(true);
    case CityDotChange::ChatOff: return city->ChatIsHaveRed(false);
    case CityDotChange::FriendRemind: return city->RedPointRemind();
    case CityDotChange::FriendRemove: return city->DestroyFriendBtnRedPoint();
  }
}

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

void QVCityScreens::ShowItemShortcut(int32_t itemId, float x, float y) { QVItemShortcutShowWindow::Create(itemId, x, y); }

void QVCityScreens::CloseItemShortcut() { QVItemShortcutShowWindow::Close(); }

bool QVCityScreens::CharacterWindowOpen() { return QVCharacterWindow::GetInstance() != nullptr; }

void QVCityScreens::ShowItemInfo(QVUIItemBaseSlot* slot) { QVShowItemInfoWindow::Create(slot); }

// ---- the upper areas' pages and windows ----

std::shared_ptr<protocol::Card> QVCityScreens::ItemUseSkillCard() { return QVUIBackUseItemWindow::ChooserCard(); }

void QVCityScreens::ChooseItemUseSkill(int32_t skillId) { QVUIBackUseItemWindow::ChooseSkill(skillId); }

std::optional<int32_t> QVCityScreens::DispatchTaskId() {
  qvSendTaskMain* main = qvSendTaskMain::SharedInstance();
  if (!main) return std::nullopt;
  return main->m_sendTaskinfo.sendTaskId;
}

engine::GameObject* QVCityScreens::CreateHubPage(HubPage page, engine::GameObject* root) {
  switch (page) {
    case HubPage::Equipment: {
      qvEquipmentRun* equipment = qvEquipmentRun::Create(root);
      return equipment ? equipment->gameObject() : nullptr;
    }
    case HubPage::Mount: return MountPanel::Create(root);
    case HubPage::MountTraining: return MountPyPanel::Create(root);
    case HubPage::Character: {
      // The skin screen with its controller.
      engine::GameObject* go = qvui::InstantiateAsset(QVFunCollectWin::kCharacterPanelAsset, "QVPlayerSelectRun", root);
      if (!go) return nullptr;
      go->transform().localPosition = {};
      go->transform().localScale = engine::Vector3::one();
      if (!go->GetComponent<QVPlayerSelectRun>()) go->AddComponent<QVPlayerSelectRun>();
      return go;
    }
  }
  return nullptr;
}

void QVCityScreens::SetUpChampionRoad(engine::GameObject* uiRoot) { QVChampionLoadMgr::Create(uiRoot); }

// The city screen with its currency bar and reward button; every one carries the scene's manager.
QVCityMainUICtrl* QVCityScreens::AddCityScreen(engine::GameObject* go) {
  auto* screen = go->AddComponent<QVCityMainScreen>();
  if (engine::GameObject* bar = go->Find("CurrencyBar")) bar->AddComponent<QVCurrencyController>();
  if (engine::GameObject* reward = go->Find("Anchor-Top/RewardBtn")) reward->AddComponent<QVCityRewardBtn>();
  if (!go->GetComponent<QVCityManager>()) go->AddComponent<QVCityManager>();
  return screen;
}

void QVCityScreens::OpenLevelPrepare(const LocalDataProto::QVLocalNpc& npc) { QVInstancePrepareWindow::Create(npc); }

void QVCityScreens::HideMysticalShopButton() {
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

void QVCityScreens::ShowEffortValueTips(int64_t cardId) { QVEffortValueGainTipsWindow::Create(cardId); }

void QVCityScreens::OpenCreatureExchange(bool fromOtherScreen) {
  if (fromOtherScreen) QVCharacterExchangeWindow::OtherUICreate();
  else QVCharacterExchangeWindow::Create(QVCharacterExchangeWindow::E_EXCHANGE);
}

void QVCityScreens::OpenCollection(CollectionTab tab) {
  switch (tab) {
    case CollectionTab::Creatures: QVFunCollectWin::CreateWinByCharacter(); return;
    case CollectionTab::Mounts: QVFunCollectWin::CreateWinFirstZQ(); return;
    case CollectionTab::Badges: QVFunCollectWin::CreateWinFirstBadge(); return;
  }
}

void QVCityScreens::AnnounceBadge(int32_t badgeId) {
  protocol::BadgeInfo badge;
  badge.badgeId = badgeId;
  QVGetBadgeWindow::Create(badge);
}

void QVCityScreens::OpenWorldMap() {
  QVMapWindow::Create();
  if (QVMapWindow::Instance) QVMapWindow::Instance->SetWordMapUI();
}

void QVCityScreens::SeekNpc(int32_t npc) { QVSceneDataMgr::SeekNpc(npc); }

void QVCityScreens::OpenBackpack() { QVBackpackWindow::Create(); }

void QVCityScreens::OpenGuild() { QVGuildMgr::GuildUI(); }

void QVCityScreens::OpenPveChapters() { QVPvePrePareWindow::Create(nullptr); }

void QVCityScreens::OpenRewardTasks() { QVRewardTaskWindow::Create(); }

void QVCityScreens::JumpToTaskTarget(int32_t questId) {
  auto model = QVTaskModelManager::GetInstance()->Get(questId);
  if (!model) return engine::Debug::LogWarning("city: no task model " + std::to_string(questId) + " to jump to");
  QVTaskController::Get()->JumpToTaskTarget(model.get());
}

void QVCityScreens::OpenActivityPage(const std::string& title, int32_t openStyle) {
  if (QVActivityMgr* entry = QVActivityMgr::Instance()) entry->GoPveGame(title, openStyle);
}

void QVCityScreens::CloseActivitySubPages() {
  if (QVActivityMgr* entry = QVActivityMgr::Instance()) entry->CloseBzUi();
}

void QVCityScreens::RefreshWheelNotices() {
  if (QVWheelMG* wheel = QVWheelMG::SharedInstance()) wheel->UpdataMesg();
}

// A window that cannot open answers "keep" at once, so the battle never waits on it.
bool QVCityScreens::ShowGetCharacterWindow(const protocol::Card& card, const std::string& name,
                                           std::function<void()> keep, std::function<void()> release,
                                           bool isToMail) {
  const bool releasable = static_cast<bool>(release);
  QVGetCharacterWindow* window = releasable
                                     ? QVGetCharacterWindow::Create(card, name, keep, std::move(release), isToMail)
                                     : QVGetCharacterWindow::Create(card, name, keep, keep, isToMail, true);
  if (!window && keep) keep();
  return true;
}

void QVCityScreens::OpenQuickRecovery() { QVQuickRecoveryWindow::Create(); }

void QVCityScreens::BattleStartTutorial(int32_t instanceId) {
  QVTutorialMgr::CheckAndDoBattleStartTutorial(instanceId);
  QVWeakTutorialMgr::CheckAndDoBattleStartTutorial(instanceId);
}

bool QVCityScreens::OpenPickUpWindow(const protocol::ItemMsg& item, engine::Vector3 at, bool needFlying) {
  QVDroppingItemPickUpWindow::CreateAtWorld(item, at, needFlying);
  return true;
}
