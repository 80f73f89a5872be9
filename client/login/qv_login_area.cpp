#include "client/login/qv_login_area.h"

#include <string>

#include "client/app/qv_app_manager.h"
#include "client/login/qv_login_scene.h"
#include "platform/engine/log.h"
#include "platform/engine/scene_manager.h"

void QVLoginArea::Install() {
  // The account server comes from the platform configuration, never from here.
  engine::SceneManager::RegisterScene(QVAppManager::GetLoginWindowSceneName(), [] {
    auto* scene = engine::GameObject::Create("LoginWindow")->AddComponent<QVLoginScene>();
    if (!scene->Open())
      engine::Debug::LogError(std::string("client start-up: the login layout \"") + QVLoginScene::kAsset + "\" is missing");
  });
}

void QVLoginArea::Uninstall() {
  engine::SceneManager::UnregisterScene(QVAppManager::GetLoginWindowSceneName());
}
