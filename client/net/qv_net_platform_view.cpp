#include "client/net/qv_net_platform_view.h"

#include <cstdint>
#include <vector>

#include "client/net/qv_android_sdk_mgr.h"
#include "client/net/qv_platform_data_mgr.h"

namespace {

QVPlatformDataMgr& Platform() { return *QVPlatformDataMgr::SharedInstance(); }

}  // namespace

std::string QVNetPlatformView::LanguageLocale() const { return Platform().GetLanguageLocale(); }

std::optional<std::string> QVNetPlatformView::PackageAsset(const std::string& assetName) const {
  std::optional<std::vector<uint8_t>> bytes = QVAndroidSdkMgr::SdkGetInnerAssetFile(assetName);
  if (!bytes) return std::nullopt;
  return std::string(bytes->begin(), bytes->end());
}

bool QVNetPlatformView::IsDoubleModels() const { return Platform().IsDoubleModels(); }
bool QVNetPlatformView::IsFakeModel() const { return Platform().IsFakeModel(); }
bool QVNetPlatformView::IsResNeedSwitch() const { return QVAndroidSdkMgr::IsResNeedSwitch(); }
int QVNetPlatformView::ReviewUiType() const { return static_cast<int>(Platform().GetReviewUiType()); }

const QVNetPlatformView& QVNetPlatformView::Instance() {
  static const QVNetPlatformView view;
  return view;
}
