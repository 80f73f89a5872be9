#pragma once
// The city's screens as the areas below it reach them: the profile windows
// of another player, the stamina purchase and the recharge page, the account
// level-up window, the task screens, the city screen itself (its refreshes,
// red dots, creature pages, buttons), the collection hub's pages, the
// battle's start guides and the developers' browsers. The city installs them;
// until then neutral ones log the first request of each kind and open
// nothing. Every other area that owns windows others open declares its own
// (QVShopScreens, QVPvpScreens, QVItemScreens, QVCreatureScreens,
// QVWorldScreens, QVPveScreens, QVActivityScreens, QVGuildScreens).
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

  // The detail window of another player (an 8100 reply, a leaderboard row).
  virtual void OpenPlayerInfo(const protocol::ChallengeTarget& player) = 0;
  // The card of a player met on the map, or of a statue's trainer.
  virtual void ShowPlayerCard(const protocol::ChallengeTarget& player, bool isStatue) = 0;
  // The information panel of a looked-at player: made under `parent` when
  // `panel` is null, else `panel` shows the new player. Its object, or nullptr.
  virtual engine::GameObject* ShowPlayerInfoPanel(const protocol::ChallengeTarget& player, engine::GameObject* parent,
                                                  engine::GameObject* panel) = 0;
  // Places such a panel: its touch area at height y, the panel at transY.
  virtual void PlacePlayerInfoPanel(engine::GameObject* panel, float y, float transY) = 0;
  virtual void ShowBuyAp() = 0;
  // The shop on its diamond tab.
  virtual void GotoRecharge() = 0;
  virtual void OpenAccountUpgrade() = 0;

  // The task screens: the task window, the hand-in window of a task that
  // asks for `count` creatures of `petId`, the reward tasks, and the task
  // controller's walk to the target of a task.
  virtual void OpenTaskWindow() = 0;
  virtual void SubmitCreatures(int32_t petId, int32_t count, int32_t taskId) = 0;
  virtual void OpenRewardTasks() = 0;
  virtual void JumpToTaskTarget(int32_t questId) = 0;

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
  enum class HubPage { Equipment, Mount, MountTraining, Character };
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
