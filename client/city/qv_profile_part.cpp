#include "client/city/qv_profile_part.h"

#include "client/city/qv_mount_panel.h"
#include "client/city/qv_mount_py_panel.h"
#include "client/city/qv_player_select_run.h"
#include "client/city/qv_show_elf.h"
#include "client/creatures/screens/qv_fun_collect_win.h"
#include "client/ui/qv_ui_system.h"
#include "client/ui/qv_window_asset.h"
#include "platform/engine/log.h"

namespace {

engine::GameObject* SkinScreen(engine::GameObject* root) {
  engine::GameObject* go = qvui::InstantiateAsset(QVFunCollectWin::kCharacterPanelAsset, "QVPlayerSelectRun", root);
  if (!go) return nullptr;
  go->transform().localPosition = {};
  go->transform().localScale = engine::Vector3::one();
  if (!go->GetComponent<QVPlayerSelectRun>()) go->AddComponent<QVPlayerSelectRun>();
  return go;
}

}  // namespace

void QVProfilePart::Install() {
  QVFunCollectWin::s_createMountPage = [](engine::GameObject* root) { return MountPanel::Create(root); };
  QVFunCollectWin::s_createMountPyPage = [](engine::GameObject* root) { return MountPyPanel::Create(root); };
  QVFunCollectWin::s_createCharacterPage = &SkinScreen;
  QVUISystem* ui = QVUISystem::Instance();
  if (!dynamic_cast<QVShowElfMgr*>(ui->GetUIMgr(QVShowElf::kUIName))) {
    if (!ui->CreateUIMgr<QVShowElfMgr>()) engine::Debug::LogError("QVProfilePart: the UI system refused the creature detail");
  }
  engine::Debug::Log("city: the mount pages, the skin screen, the profile windows and the creature detail installed");
}

void QVProfilePart::Uninstall() {
  QVFunCollectWin::s_createMountPage = nullptr;
  QVFunCollectWin::s_createMountPyPage = nullptr;
  QVFunCollectWin::s_createCharacterPage = nullptr;
}
