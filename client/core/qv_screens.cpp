#include "client/core/qv_screens.h"

#include <bitset>
#include <string>

#include "platform/engine/log.h"

namespace {

class NeutralScreens final : public QVScreens {
 public:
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

  void OpenBuyGold() override { Note(askedShop, 0, "buy-gold dialog"); }
  void ShowShopDiamondTab() override { Note(askedShop, 1, "open shop's diamond tab"); }
  void OpenSettingPanel() override { Note(askedShop, 2, "settings window"); }
  void ShowItemShortcut(int32_t, float, float) override { Note(askedShop, 4, "item shortcut card"); }
  void CloseItemShortcut() override {}
  bool CharacterWindowOpen() override { return false; }
  void ShowItemInfo(QVUIItemBaseSlot*) override { Note(askedShop, 5, "item information window"); }
  void ShowShopGoldTab() override { Note(askedShop, 3, "open shop's gold tab"); }
  void CloseNoticesWindow() override {}  // nothing is open
  bool ChampionRoadHasPet() override { return NoTeam(); }
  bool ChampionRoadAllDead() override { return NoTeam(); }
  void AnnounceOpenedFunctions(const std::vector<int32_t>&) override { Note(56, "new-function window"); }
  bool NoTeam() {
    if (!asked.test(20)) engine::Debug::Log("screens: none installed; the champion road has no team");
    asked.set(20);
    return false;
  }

  std::bitset<64> asked;
  std::bitset<6> askedShop;

 private:
  void Note(int screen, const char* what) { Note(asked, screen, what); }
  template <std::size_t N>
  static void Note(std::bitset<N>& kinds, int screen, const char* what) {
    if (kinds.test(screen)) return;
    kinds.set(screen);
    engine::Debug::Log(std::string("screens: none installed; the ") + what + " does not open");
  }
};

NeutralScreens& Neutral() {
  static NeutralScreens screens;
  return screens;
}

QVScreens*& Current() {
  static QVScreens* screens = nullptr;
  return screens;
}

}  // namespace

QVScreens& QVScreens::Get() { return Current() ? *Current() : Neutral(); }

void QVScreens::Install(QVScreens* screens) {
  Current() = screens;
  Neutral().asked.reset();
  Neutral().askedShop.reset();
}

bool QVScreens::Installed() { return Current() != nullptr; }
