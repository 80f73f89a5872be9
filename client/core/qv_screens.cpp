#include "client/core/qv_screens.h"

#include <string>

#include "client/core/qv_provider.h"

namespace {

class NeutralScreens final : public QVScreens, public QVNeutralLog {
 public:
  NeutralScreens() : QVNeutralLog("screens: none installed; the ", " does not open") {}

  void OpenPlayerInfo(const protocol::ChallengeTarget&) override { Note(0, "player detail window"); }
  void ShowPlayerCard(const protocol::ChallengeTarget&, bool) override { Note(1, "player card"); }
  void ShowBuyAp() override { Note(2, "stamina purchase window"); }
  void GotoRecharge() override { Note(3, "shop's diamond tab"); }
  void OpenAccountUpgrade() override { Note(4, "account level-up window"); }
  void OpenHonourShop() override { Note(5, "honour shop"); }
  void ChooseCarriedItem(int32_t, std::function<void()>, std::function<void()>, std::shared_ptr<protocol::Card>,
                         int32_t) override {
    Note(6, "carried-item chooser");
  }
  void OpenTaskWindow() override { Note(7, "task window"); }
  void SubmitCreatures(int32_t, int32_t, int32_t) override { Note(8, "task hand-in window"); }

  CityDots CityScreenDots() override {
    Note(9, "city screen");
    return {};
  }
  void ChangeCityDot(CityDotChange) override { Note(10, "city screen (its red dots)"); }
  void OpenDeveloperBrowser(DeveloperBrowser) override { Note(11, "developers' browser"); }
  void OpenPrivatePvpRoom(const protocol::FriendFightMsg&) override { Note(12, "private PvP room"); }
  void OpenRingPvpRoom(const protocol::PVPPlayer*, const std::string&, int32_t, bool) override {
    Note(13, "ring PvP room");
  }
  void OpenRuneWindow(const protocol::Card&) override { Note(40, "rune window"); }
  engine::GameObject* CreateCompoundPanel(engine::GameObject*, QVUIItemBaseSlot*) override {
    Note(41, "equipment compound panel");
    return nullptr;
  }
  engine::GameObject* ShowPlayerInfoPanel(const protocol::ChallengeTarget&, engine::GameObject*,
                                          engine::GameObject*) override {
    Note(42, "player information panel");
    return nullptr;
  }
  void PlacePlayerInfoPanel(engine::GameObject*, float, float) override { Note(43, "player information panel's place"); }
  void RefreshCityRecharge() override { Note(44, "city's first-recharge refresh"); }
  void CountCityTiredTime() override { Note(45, "city's stamina countdown"); }
  void OpenNextActivityPanel() override { Note(46, "activity pop-up queue"); }
  void RefreshActivityWindows() override { Note(47, "activity windows' refresh"); }
  std::map<int, engine::Handle<engine::GameObject>>* ActivityRedMarks() override {
    Note(48, "ongoing activities' red marks");
    return nullptr;
  }

  void OpenBuyGold() override { Note(64, "buy-gold dialog"); }
  void ShowShopDiamondTab() override { Note(65, "open shop's diamond tab"); }
  void OpenSettingPanel() override { Note(66, "settings window"); }
  void ShowItemShortcut(int32_t, float, float) override { Note(68, "item shortcut card"); }
  void CloseItemShortcut() override {}
  bool CharacterWindowOpen() override { return false; }
  void ShowItemInfo(QVUIItemBaseSlot*) override { Note(69, "item information window"); }
  void ShowShopGoldTab() override { Note(67, "open shop's gold tab"); }
  void CloseNoticesWindow() override {}  // nothing is open
  bool ChampionRoadHasPet() override { return NoTeam(); }
  bool ChampionRoadAllDead() override { return NoTeam(); }
  void AnnounceOpenedFunctions(const std::vector<int32_t>&) override { Note(56, "new-function window"); }
  bool NoTeam() {
    NoteLine(20, "screens: none installed; the champion road has no team");
    return false;
  }

};

using Slot = QVProviderSlot<QVScreens, NeutralScreens>;

}  // namespace

QVScreens& QVScreens::Get() { return Slot::Get(); }
void QVScreens::Install(QVScreens* screens) { Slot::Install(screens); }
bool QVScreens::Installed() { return Slot::Installed(); }
