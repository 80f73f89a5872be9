#include "client/world/qv_world_hooks.h"

#include "client/battle/qv_battle_manager.h"
#include "client/battle/presentation/qv_skill_preview.h"
#include "platform/engine/scene_manager.h"
#include "client/config/qv_config_load.h"
#include "client/core/qv_app_state.h"
#include "client/core/qv_reply_routes.h"
#include "client/net/protocol_id.h"
#include "client/net/qv_platform_data_mgr.h"
#include "client/player/qv_player.h"
#include "client/world/async_loading_scene.h"
#include "client/world/qv_city_main_ui_ctrl.h"
#include "client/world/qv_inscense_win.h"
#include "client/world/qv_map_window.h"
#include "client/world/qv_quick_recovery_window.h"
#include "client/world/qv_scene_data_mgr.h"
#include "client/world/qv_scene_mgr.h"
#include "platform/engine/game_object.h"
#include "client/core/qv_install_record.h"

namespace QVWorldHooks {

namespace {

// The load step Install replaced, put back by Uninstall.
QVInstallRecord& LoaderRecord() {
  static QVInstallRecord record;
  return record;
}

// Whether Install registered the skill preview's scene, to take it back.
bool& PreviewSceneRegistered() {
  static bool registered = false;
  return registered;
}

// The incense route's owner.
const char kIncenseOwner = 0;

}  // namespace

void Install() {
  // An incense state while the city screen is away waits for the screen.
  QVReplyRoutes::Add(QVNetworkProtocol::ToInt(QVNetworkProtocol::ProtocolId::E_INSCENSE_INFO_1461), &kIncenseOwner,
                     [](const QVReplyFrame& frame) {
                       if (QVCityMainUICtrl::GetInstance()) return;
                       protocol::IncenseInfoSC info;
                       if (QVReplyRoutes::Decode(frame, info, "QVInsData", "incense state"))
                         QVInsData::GetInstance()->InsInfo = std::move(info);
                     });
  // The skill preview that the creature skill tab opens.
  if (!engine::SceneManager::HasScene(QVSkillActionReviewMgr::kSceneName)) {
    QVSkillActionReviewMgr::RegisterScene();
    PreviewSceneRegistered() = true;
  }
  QVConfigLoad::SetLoader(LoaderRecord(), 14, &QVSceneDataMgr::LoadSceneTable);
}

void Uninstall() {
  QVReplyRoutes::RemoveOwner(&kIncenseOwner);
  if (PreviewSceneRegistered()) engine::SceneManager::UnregisterScene(QVSkillActionReviewMgr::kSceneName);
  PreviewSceneRegistered() = false;
  LoaderRecord().Undo();
}

}  // namespace QVWorldHooks
