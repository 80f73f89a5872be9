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
  void CloseNoticesWindow() override {}  // nothing is open
  bool ChampionRoadHasPet() override { return NoTeam(); }
  bool ChampionRoadAllDead() override { return NoTeam(); }
  bool NoTeam() {
    if (!asked.test(20)) engine::Debug::Log("screens: none installed; the champion road has no team");
    asked.set(20);
    return false;
  }

  std::bitset<32> asked;

 private:
  void Note(int screen, const char* what) {
    if (asked.test(screen)) return;
    asked.set(screen);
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
}

bool QVScreens::Installed() { return Current() != nullptr; }
