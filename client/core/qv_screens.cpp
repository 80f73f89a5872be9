/*
 * Gives the screens interface one process-wide entry point and a fallback for the time before any
 * screens are installed. Get, Install and Installed go through the same provider slot, so callers
 * always receive an object to call. The fallback's methods either hand Note a number and a text or
 * do nothing, and those with a result return an empty one.
 */
#include "client/core/qv_screens.h"

#include <string>

#include "client/core/qv_provider.h"

namespace {

class NeutralScreens final : public QVScreens, public QVNeutralLog {
 public:
  NeutralScreens() : QVNeutralLog("screens: none installed; the ", " does not open") {}

  void ShowBuyAp() override { Note(4, "stamina purchase window"); }
  void GotoRecharge() override { Note(5, "shop's diamond tab"); }
  void OpenAccountUpgrade() override { Note(6, "account level-up window"); }

  void RefreshCityRecharge() override { Note(11, "city's first-recharge refresh"); }
  void CountCityTiredTime() override { Note(12, "city's stamina countdown"); }
  void AnnounceOpenedFunctions(const std::vector<int32_t>&) override { Note(13, "new-function window"); }
  CityDots CityScreenDots() override {
    Note(14, "city screen");
    // All three flags are false; screen = false tells the caller that no city screen stands.
    return {};
  }
  void ChangeCityDot(CityDotChange) override { Note(15, "city screen (its red dots)"); }
  QVCityMainUICtrl* AddCityScreen(engine::GameObject*) override {
    Note(16, "full city screen");
    return nullptr;
  }
  void HideMysticalShopButton() override {}  // no city screen stands
  void OpenCityCreaturePage(CityCreaturePage) override { Note(17, "city screen's creature page"); }
  void RaiseCityMailDot() override { Note(18, "city screen's mailbox dot"); }
  void HideCityNoviceBonus() override {}  // no city screen, no button

  engine::GameObject* CreateHubPage(HubPage page, engine::GameObject*) override {
    static const char* const kPages[] = {"collection hub's mount page", "collection hub's mount training page",
                                         "collection hub's character page"};
    // Mount gives 19, MountTraining 20 and Character 21, while 22 is taken below. kPages follows
    // the enum's order, so a new HubPage needs its text here and a free number.
    Note(19 + static_cast<int>(page), kPages[static_cast<int>(page)]);
    return nullptr;
  }
  void BattleStartTutorial(int32_t) override {}  // no guide
  void OpenDeveloperBrowser(DeveloperBrowser) override { Note(22, "developers' browser"); }
};

using Slot = QVProviderSlot<QVScreens, NeutralScreens>;

}  // namespace

QVScreens& QVScreens::Get() { return Slot::Get(); }
void QVScreens::Install(QVScreens* screens) { Slot::Install(screens); }
bool QVScreens::Installed() { return Slot::Installed(); }
