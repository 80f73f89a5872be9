#pragma once
// The city's screens as the areas below it reach them: the stamina purchase
// and the recharge page, the account level-up window, the city screen itself
// (its refreshes, red dots, creature pages, buttons), the collection hub's
// mount and character pages, the battle's start guides and the developers'
// browsers. The city installs them; until then neutral ones log the first
// request of each kind and open nothing. The city's task screens and another
// player's profile have their own (QVTaskScreens, QVPlayerScreens); every
// other area that owns windows others open declares its own (QVShopScreens,
// QVPvpScreens, QVItemScreens, QVCreatureScreens, QVWorldScreens,
// QVPveScreens, QVActivityScreens, QVGuildScreens).
// Main thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "generated/protocol/messages.h"
#include "platform/engine/game_object.h"

class QVCityMainUICtrl;

class QVScreens {
 public:
  virtual ~QVScreens() = default;

  virtual void ShowBuyAp() = 0;
  // The shop on its diamond tab.
  virtual void GotoRecharge() = 0;
  virtual void OpenAccountUpgrade() = 0;

  // The city screen, when it stands: its first-recharge refresh and its stamina countdown.
  virtual void RefreshCityRecharge() = 0;
  virtual void CountCityTiredTime() = 0;
  // Modules the server just opened: the city screen queues a new-function
  // window for each, or keeps them for its next idle moment.
  virtual void AnnounceOpenedFunctions(const std::vector<int32_t>& moduleTypes) = 0;
  // The main city screen's red dots as the chat and friend windows see them.
  struct CityDots {
    bool screen = false;     // a city screen stands
    bool friendDot = false;  // on its friend button
    bool foldDot = false;    // on its fold button
  };
  virtual CityDots CityScreenDots() = 0;
  // ChatOn/ChatOff: both chat dots. FriendRemind: the friend button's dot
  // when the friend store holds a waiting request. FriendRemove: that dot goes.
  enum class CityDotChange { ChatOn, ChatOff, FriendRemind, FriendRemove };
  virtual void ChangeCityDot(CityDotChange change) = 0;
  // The full city screen added to `go`; nullptr leaves the map's least form to the caller.
  virtual QVCityMainUICtrl* AddCityScreen(engine::GameObject* go) = 0;
  // The city screen's mystical shop button goes when the shop's time is up.
  virtual void HideMysticalShopButton() = 0;
  // The city screen's creature pages; they open only while it stands.
  enum class CityCreaturePage { Experience, Own, Showcase, Bonds };
  virtual void OpenCityCreaturePage(CityCreaturePage page) = 0;
  // The city screen's mailbox dot; its novice bonus button goes.
  virtual void RaiseCityMailDot() = 0;
  virtual void HideCityNoviceBonus() = 0;

  // A page of the collection hub made under `root`; its object, or nullptr.
  // (Its equipment page is the item windows': QVItemScreens.)
  enum class HubPage { Mount, MountTraining, Character };
  virtual engine::GameObject* CreateHubPage(HubPage page, engine::GameObject* root) = 0;
  // The guides of a battle's start.
  virtual void BattleStartTutorial(int32_t instanceId) = 0;
  // The developers' browsers; they open in developer builds only.
  enum class DeveloperBrowser { Models, Items, Npcs, Trainers };
  virtual void OpenDeveloperBrowser(DeveloperBrowser browser) = 0;

  // The installed screens, or the neutral ones.
  static QVScreens& Get();
  // `screens` serve from now on (kept, not owned); nullptr brings back the neutral ones.
  static void Install(QVScreens* screens);
  static bool Installed();
};
