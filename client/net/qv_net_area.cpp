#include "client/net/qv_net_area.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "client/core/qv_app_state.h"
#include "client/core/qv_atlas_res_mgr.h"
#include "client/core/qv_file_utils.h"
#include "client/net/qv_android_sdk_mgr.h"
#include "client/net/qv_platform_data_mgr.h"
#include "client/net/qv_protocol.h"

namespace {

QVPlatformDataMgr& Platform() { return *QVPlatformDataMgr::SharedInstance(); }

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
}

void QVNetArea::Uninstall() {
  QVAtlasResMgr::UninstallSpriteHooks();
  QVFileUtils::s_innerAssetFile = nullptr;
  QVFileUtils::s_languageLocale = nullptr;
  QVAtlasResMgr::SetEnvironment(QVAtlasResMgr::DefaultEnvironment());
}
