#include "client/net/qv_net_area.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "client/core/qv_app_state.h"
#include "client/core/qv_atlas_res_mgr.h"
#include "client/core/qv_file_utils.h"
#include "client/net/qv_android_sdk_mgr.h"
#include "client/net/qv_login_window.h"
#include "client/net/qv_platform_data_mgr.h"
#include "client/net/qv_protocol.h"
#include "platform/engine/input.h"
#include "platform/uikit/localization.h"

namespace {

QVPlatformDataMgr& Platform() { return *QVPlatformDataMgr::SharedInstance(); }

std::string Localized(std::string_view key) { return uikit::Localization::Get(key); }

}  // namespace

void QVNetArea::Install() {
  // Models and atlases: the platform's model modes and locale, the data folders.
  QVAtlasResMgr::Environment atlas = QVAtlasResMgr::DefaultEnvironment();
  atlas.isDoubleModels = [] { return Platform().IsDoubleModels(); };
  atlas.isFakeModel = [] { return Platform().IsFakeModel(); };
  atlas.getLanguageLocale = [] { return Platform().GetLanguageLocale(); };
  atlas.getInnerDataPath = &QVAppState::GetInnerDataPath;
  QVAtlasResMgr::SetEnvironment(std::move(atlas));
  QVFileUtils::s_languageLocale = [] { return Platform().GetLanguageLocale(); };
  QVFileUtils::s_innerAssetFile = [](const std::string& name) -> std::optional<std::string> {
    std::optional<std::vector<uint8_t>> bytes = QVAndroidSdkMgr::SdkGetInnerAssetFile(name);
    if (!bytes) return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
  };
  // Sprites take the review variants while the game runs under review or with substitute models.
  QVAtlasResMgr::InstallSpriteHooks();

  // The login window's and the SDK bridge's own popups speak the player's
  // language; the back keys go to the SDK.
  QVLoginWindow::SetLocalizer(&Localized);
  QVAndroidSdkMgr::SetLocalizer(&Localized);
  QVAndroidSdkMgr::SetBackKeySource([] {
    return engine::Input::GetKeyDown(engine::KeyCode::Escape) || engine::Input::GetKeyDown(engine::KeyCode::Home);
  });
}

void QVNetArea::Uninstall() {
  QVAndroidSdkMgr::SetBackKeySource(nullptr);
  QVAndroidSdkMgr::SetLocalizer(nullptr);
  QVLoginWindow::SetLocalizer(nullptr);
  QVAtlasResMgr::UninstallSpriteHooks();
  QVFileUtils::s_innerAssetFile = nullptr;
  QVFileUtils::s_languageLocale = nullptr;
  QVAtlasResMgr::SetEnvironment(QVAtlasResMgr::DefaultEnvironment());
}
