/*
 * Builds, without a login, enough of the client for a battle to run: tables, settings, window
 * stack, battle manager, timers and application manager. PrepareWholeClient does this in a fixed
 * order, since the tables need their keys and the scene template is loaded only after the asset
 * path has moved to the UI data. Last it wraps the current battle screen in ModelTolerantScreen,
 * which passes each call on to the wrapped screen and changes only the opening. It creates new
 * root objects at each call, so the engine should be reset before it is called again.
 */
#include "app/rtpvp_whole_client.h"

#include <iostream>

#include "client/battle/state/qv_battle_data_mgr.h"
#include "client/battle/qv_battle_manager.h"
#include "client/battle/flow/qv_battle_screen_view.h"
#include "client/battle_ui/qv_battle_ui_ctrl.h"
#include "client/config/qv_config_load.h"
#include "client/app/qv_app_manager.h"
#include "client/core/qv_file_utils.h"
#include "client/core/qv_macro.h"
#include "client/core/qv_window_services.h"
#include "client/startup/qv_client_startup.h"
#include "client/ui/qv_overlay.h"
#include "client/ui/qv_timer_mgr.h"
#include "client/ui/qv_ui_window_mgr.h"
#include "platform/engine/application.h"
#include "platform/engine/game_object.h"
#include "platform/engine/resources.h"
#include "platform/events/messenger.h"
#include "platform/settings/settings_store.h"

namespace rtpvp {

namespace {

// The client's battle screen, but a missing creature model does not end the battle.
class ModelTolerantScreen final : public QVBattleScreenView {
 public:
  // The wrapped screen, not owned. The methods below use it without a null check, so it must be
  // set before this object is installed.
  QVBattleScreenView* inner = nullptr;

  // The listener is taken off after inner has opened the screen, so that one registered during the
  // opening goes too. Without a HUD there is nothing to take off.
  void OpenBattleScreen(engine::GameObject* battleRoot) override {
    inner->OpenBattleScreen(battleRoot);
    if (QVBattleUICtrl* hud = QVBattleUICtrl::SharedInstance())
      events::Messenger::RemoveListener(QVMacro::CREATE_AVATAR_FAIL, hud, &QVBattleUICtrl::CreateAvatarFail);
  }
  void CloseBattleScreen() override { inner->CloseBattleScreen(); }
  int32_t CameraPositionMode() const override { return inner->CameraPositionMode(); }
  bool FeedbackShown() const override { return inner->FeedbackShown(); }
  void CreateFloatingText(engine::GameObject* parent, const std::string& text, engine::Vector3 position,
                          float flyingTime) override {
    inner->CreateFloatingText(parent, text, position, flyingTime);
  }
  void NpcOpeningDialog(const LocalDataProto::QVLocalNpc* npc, const std::string& line) override {
    inner->NpcOpeningDialog(npc, line);
  }
  void NpcClosingDialog(const LocalDataProto::QVLocalNpc* npc) override { inner->NpcClosingDialog(npc); }
  bool NpcDialogRunning() const override { return inner->NpcDialogRunning(); }
  bool BattleDialogProcessing() const override { return inner->BattleDialogProcessing(); }
  // The callbacks arrive by value and are moved on, so inner becomes their holder and nothing here
  // may use them afterwards.
  bool OpenCharacterChangeWindow(QVCharacterEntity* source, const std::vector<QVCharacterEntity*>& creatures,
                                 SwitchConfirm onConfirm, SwitchCancel onCancel, QVCharacterEntity* opponent,
                                 QVCharacterEntity* batonPassSource) override {
    return inner->OpenCharacterChangeWindow(source, creatures, std::move(onConfirm), std::move(onCancel), opponent,
                                            batonPassSource);
  }
  bool OpenUseItemWindow(const std::vector<QVCharacterEntity*>& creatures,
                         std::shared_ptr<QVUIItemBaseItem> item) override {
    return inner->OpenUseItemWindow(creatures, std::move(item));
  }
};

}  // namespace

bool Fail(const std::string& what) {
  std::cerr << "rtpvp_client: " << what << "\n";
  return false;
}

bool PrepareWholeClient() {
  QVAppManager::mStaDataPath = QV_SAMPLE_DATA_DIR;
  // During the table load the asset path names a folder apart from the UI data; the real UI path
  // is set once the tables are in.
  engine::Application::set_streamingAssetsPath(std::string(QV_SAMPLE_DATA_DIR) + "/no-package");
  // The keys must be in place before RunSteps reads the tables.
  QVFileUtils::SetTableKeys(QVTableKeys());
  QVClientStartup::Install();
  const QVConfigLoadResult loaded = QVConfigLoad::RunSteps();
  if (!loaded.ok) return Fail("tables: " + loaded.fileName + ": " + loaded.error);
  engine::SettingsStore::Shared().SetFloat("BattleSpeed", 0);
  engine::SettingsStore::Shared().SetInt("AutoPlay", 1);
  engine::Application::set_streamingAssetsPath(QV_UI_DATA_DIR);
  // Drops unused assets from before the path change, so that later loads look in the new folder.
  engine::Resources::UnloadUnusedAssets();
  qvui::RegisterLayoutKinds();

  engine::GameObject* root = engine::GameObject::Create("UIWindowRoot");
  // The inner Create runs first, giving UIWindowRoot/Camera/ChildRoot. The tree is complete before
  // the window manager is added to its root.
  engine::GameObject::Create("ChildRoot", engine::GameObject::Create("Camera", root));
  root->AddComponent<QVUIWindowMgr>();
  engine::GameObject* holder = engine::GameObject::Create("BattleManager");
  engine::GameObject* scene = engine::Resources::Load("Battle/BattleSceneRoot");
  if (!scene) return Fail("no battle scene template");
  // Switched off before it is copied; doing it afterwards would mean copying an active scene.
  scene->SetActive(false);
  holder->AddComponent<QVBattleManager>()->m_root = engine::Instantiate(scene, holder);
  engine::GameObject::Create("TimerMgr")->AddComponent<QVTimerMgr>();
  QVBattleDataMgr::SetIsAutoPlay(true);
  auto* app = engine::GameObject::Create("AppManager")->AddComponent<QVAppManager>();
  // Stopped right after the component is added, before a frame can run, because this function does
  // the start-up itself.
  app->StopCoroutine("CheckIfCanStart");
  QVWindowServices::Get().HideWaitingWindow();

  // The sample package holds no creature models: the battle screen would
  // take each missing model for a broken battle and close the channel.
  static ModelTolerantScreen screen;
  // Without this test a second call would make screen its own inner, and each forwarded call would
  // recurse without end. screen is static because it stays installed after this function returns.
  if (&QVBattleScreenView::Get() != &screen) {
    screen.inner = &QVBattleScreenView::Get();
    QVBattleScreenView::Install(&screen);
  }
  return true;
}

}  // namespace rtpvp
