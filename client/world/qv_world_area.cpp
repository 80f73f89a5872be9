#include "client/world/qv_world_area.h"

#include <cstdint>
#include <optional>
#include <string>

#include "client/app/qv_app_hooks.h"
#include "client/core/qv_function_open_data_mgr.h"
#include "client/core/qv_map_view.h"
#include "client/core/qv_name_random.h"
#include "client/creatures/growth/qv_character_window.h"
#include "client/creatures/growth/qv_get_character_window.h"
#include "client/login/qv_login_hooks.h"
#include "client/net/qv_sdk_mgr.h"
#include "client/player/qv_player.h"
#include "client/player/qv_user_data_mgr.h"
#include "client/ui/qv_system_setting_window.h"
#include "client/ui/qv_ui_system.h"
#include "client/world/qv_entity_appearence.h"
#include "client/world/qv_player_controller_entity.h"
#include "client/world/qv_scene_data_mgr.h"
#include "client/world/qv_world_map_view.h"
#include "client/world/qv_world_hooks.h"
#include "platform/engine/log.h"

namespace {

QVPlayer& Player() { return *QVPlayer::sharedInstance(); }

// The settings window's account page, names and switches.
void InstallSettingsWindow() {
  QVSystemSettingWindow::Hooks h = QVSystemSettingWindow::GetHooks();
  h.setPlayerName = [](const std::string& name) { Player().SetName(name); };
  h.isFuncOpen = [](int funcId) { return QVFunctionOpenDataMgr::IsFuncOpen(static_cast<FuncType>(funcId)); };
  h.randomName = [](const std::string& oldName) {
    QVNameRandom* names = QVNameRandom::SharedInstance();
    if (names->m_randNameList.empty()) names->LoadData();
    return names->GetRandName(oldName);
  };
  h.openUrl = [](const std::string& url) { QVSdkMgr::OpenWebview(url); };
  h.send = [](int32_t msgId, std::string body, bool needNetWait) {
    if (QVAppHooks::Get().sendToGameServer) QVAppHooks::Get().sendToGameServer(msgId, std::move(body), needNetWait);
  };
  // A gift code's creature: the new-creature window without the release button.
  h.showNewCreature = [](int cardId, const std::optional<protocol::Card>& card, std::function<void()> done) {
    if (card && QVGetCharacterWindow::CreateAndHideFreeBtn(*card, {}, done)) return;
    if (!card) engine::Debug::LogWarning("settings: the gift's creature " + std::to_string(cardId) + " came without its record");
    if (done) done();
  };
  h.lvNeedExp = [](int level) { return static_cast<int64_t>(QVUserDataMgr::SharedInstance()->GetLvNeedExp(level)); };
  // The map's controller and shown players: the trainer switches (and stores) its mode only on the map.
  h.isJoystick = [] { return QVSceneDataMgr::isJoystick(); };
  h.switchControllerMode = [](bool) {
    if (QVPlayerControllerEntity* trainer = QVPlayerControllerEntity::SharedInstance()) trainer->SwitchControllerMode();
  };
  h.playerDisplayCount = [] { return static_cast<int>(QVSceneDataMgr::playerDisplayCount); };
  h.setPlayerDisplayCount = [](int n) { QVSceneDataMgr::playerDisplayCount = n; };
  QVAppHooks::Get().setPlayerDisplayCount = [](int n) { QVSceneDataMgr::playerDisplayCount = n; };
  QVSystemSettingWindow::SetHooks(std::move(h));
}

// The map view of the areas below, the creature windows' way to the map,
// and the trainer models the login and the windows show.
void InstallCreatureWays() {
  QVMapView::Install(&QVWorldMapView::Instance());
  // The detail window's way back to the world map's nearest creature centre.
  QVCharacterWindowHooks::Get().transmitNearbyVxCenter = [] {
    QVSceneDataMgr::SharedInstance()->TransmitNearbyVxCenter();
  };
  // The creation stage dresses its two heroes as the map does.
  QVLoginHooks::Get().createHeroAppearence = [](const std::string& model, bool review) -> engine::GameObject* {
    QVEntityAppearence* hero =
        review ? QVEntityAppearence::CreateAppearence(model, 0, false) : QVEntityAppearence::CreateAppearence(model);
    return hero ? hero->gameObject() : nullptr;
  };
  // Trainer models in windows come from the world map's appearance builder.
  QVUISystem::hooks().createAppearence = [](const std::string& modelName) -> engine::GameObject* {
    QVEntityAppearence* model = QVEntityAppearence::CreateAppearence(modelName);
    return model ? model->gameObject() : nullptr;
  };
}

}  // namespace

void QVWorldArea::Install() {
  QVEntityAppearence::RegisterLayoutKinds();
  QVWorldHooks::Install();
  InstallSettingsWindow();
  QVLoginHooks& login = QVLoginHooks::Get();
  login.changeSceneNpcsToFake = [] { QVSceneDataMgr::SharedInstance()->ChangeCharacterResNameToFake(); };
  // After the backpack, the trainer's map state: the next account starts
  // without this one's walk target, portal or conversation.
  login.releasePlayerData = [before = login.releasePlayerData] {
    if (before) before();
    QVSceneDataMgr::ClearState();
  };
  InstallCreatureWays();
}

// The scene hooks go whole with the world's own; the login's release chain
// with the login hooks.
void QVWorldArea::Uninstall() {
  QVUISystem::hooks().createAppearence = nullptr;
  QVLoginHooks::Get().createHeroAppearence = nullptr;
  QVCharacterWindowHooks::Get().transmitNearbyVxCenter = nullptr;
  QVMapView::Install(nullptr);
  QVLoginHooks::Get().changeSceneNpcsToFake = nullptr;
  QVSystemSettingWindow::SetHooks({});
  QVWorldHooks::Uninstall();
}
