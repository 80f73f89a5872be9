#include "client/login/qv_login_area.h"

#include <string>

#include "client/app/qv_app_manager.h"
#include "client/login/qv_login_scene.h"
#include "client/login/qv_login_servers.h"
#include "platform/engine/log.h"
#include "platform/engine/scene_manager.h"
#include "client/core/qv_install_record.h"

namespace {

// What this area's Install put in place, for its Uninstall to take back.
QVInstallRecord& Record() {
  static QVInstallRecord record;
  return record;
}

}  // namespace

void QVLoginArea::Install() {
  // The account server comes from the platform configuration, never from here.
  engine::SceneManager::RegisterScene(QVAppManager::GetLoginWindowSceneName(), [] {
    auto* scene = engine::GameObject::Create("LoginWindow")->AddComponent<QVLoginScene>();
    if (!scene->Open())
      engine::Debug::LogError(std::string("client start-up: the login layout \"") + QVLoginScene::kAsset + "\" is missing");
  });
  Record().Did([] { engine::SceneManager::UnregisterScene(QVAppManager::GetLoginWindowSceneName()); });
  // The server list the areas above name servers from; each start-up waits for a list of its own.
  QVLoginServers::Instance().m_ServerItem.clear();
  Record().Provider<QVServerListView>(&QVLoginServers::Instance());
}

void QVLoginArea::Uninstall() { Record().Undo(); }
