#pragma once
// The platform view over the platform configuration and the channel SDK.

#include "client/core/qv_platform_view.h"

class QVNetPlatformView final : public QVPlatformView {
 public:
  std::string LanguageLocale() const override;
  std::optional<std::string> PackageAsset(const std::string& assetName) const override;
  bool IsDoubleModels() const override;
  bool IsFakeModel() const override;
  bool IsResNeedSwitch() const override;
  int ReviewUiType() const override;

  static const QVNetPlatformView& Instance();
};
