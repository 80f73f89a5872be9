#pragma once
// The platform's facts as the areas below the network layer read them: the
// channel's language locale, a file of the installed package, the model
// modes and what review mode is made of. The network area installs its view
// over the platform configuration and the channel SDK; until then a neutral
// view answers "en_US", no package file, every mode off, and logs the first
// question of each kind. Main thread only.

#include <optional>
#include <string>

class QVPlatformView {
 public:
  virtual ~QVPlatformView() = default;

  // The channel's language locale ("zh_CN", "en_US", ...); empty when the
  // platform names none.
  virtual std::string LanguageLocale() const = 0;
  // The locale asset names carry: the channel's, "en_US" when it names none.
  std::string AssetLocale() const;
  // The installed package's file of that asset name, as bytes; none when it
  // has none.
  virtual std::optional<std::string> PackageAsset(const std::string& assetName) const = 0;
  // The build carries the substitute models and their portrait atlases.
  virtual bool IsDoubleModels() const = 0;
  // The substitute models stand in for the real ones now.
  virtual bool IsFakeModel() const = 0;
  // The channel SDK's resource-switch flag: review mode needs it on.
  virtual bool IsResNeedSwitch() const = 0;
  // The number of the review UI variant.
  virtual int ReviewUiType() const = 0;

  // The installed view, or the neutral one.
  static const QVPlatformView& Get();
  // `view` answers from now on (kept, not owned); nullptr brings back the neutral view.
  static void Install(const QVPlatformView* view);
  static bool Installed();
};
