/*
 * Supplies the view that answers while no platform view is installed and passes the static calls
 * on to one shared slot. Note returns 0, so the flags and the number return it directly.
 */
#include "client/core/qv_platform_view.h"

#include "client/core/qv_provider.h"

namespace {

class NeutralPlatformView final : public QVPlatformView, public QVNeutralLog {
 public:
  NeutralPlatformView() : QVNeutralLog("platform view: no platform installed; ") {}

  // Note's int does not convert to a string, so the comma drops it after logging and the text is
  // what returns.
  std::string LanguageLocale() const override { return Note(0, "the locale is en_US"), "en_US"; }
  std::optional<std::string> PackageAsset(const std::string&) const override {
    return Note(1, "the package has no files"), std::nullopt;
  }
  bool IsDoubleModels() const override { return Note(2, "no substitute models"); }
  bool IsFakeModel() const override { return Note(3, "the real models show"); }
  bool IsResNeedSwitch() const override { return Note(4, "no resource switch"); }
  int ReviewUiType() const override { return Note(5, "review UI variant 0"); }
};

using Slot = QVProviderSlot<const QVPlatformView, NeutralPlatformView>;

}  // namespace

std::string QVPlatformView::AssetLocale() const {
  std::string locale = LanguageLocale();
  // An installed view may answer with an empty locale; asset names then carry "en_US", while
  // LanguageLocale itself still reads empty.
  return locale.empty() ? "en_US" : locale;
}

const QVPlatformView& QVPlatformView::Get() { return Slot::Get(); }
void QVPlatformView::Install(const QVPlatformView* view) { Slot::Install(view); }
bool QVPlatformView::Installed() { return Slot::Installed(); }
