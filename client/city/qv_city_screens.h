/*
 * Declares three final classes, each filling in one interface from client/core, so that code below
 * the city can call through the base type without including a city header. The window and
 * controller headers stay in the source file, which keeps them out of whatever includes this one.
 */
#pragma once
// The city's answer to the lower areas' requests for the city's own screens,
// its task screens and another player's profile.

#include "client/core/qv_player_screens.h"
#include "client/core/qv_screens.h"
#include "client/core/qv_task_screens.h"

// Most overrides act on the current city screen and are harmless to call while none exists.
class QVCityScreens final : public QVScreens {
 public:
  static QVCityScreens& Instance();

  void ShowBuyAp() override;
  void GotoRecharge() override;
  void OpenAccountUpgrade() override;

  CityDots CityScreenDots() override;
  void ChangeCityDot(CityDotChange change) override;
  void OpenDeveloperBrowser(DeveloperBrowser browser) override;
  void RefreshCityRecharge() override;
  void CountCityTiredTime() override;
  void AnnounceOpenedFunctions(const std::vector<int32_t>& moduleTypes) override;

  // Returns the page made under root, or null when it could not be made.
  engine::GameObject* CreateHubPage(HubPage page, engine::GameObject* root) override;
  QVCityMainUICtrl* AddCityScreen(engine::GameObject* go) override;
  void HideMysticalShopButton() override;
  void BattleStartTutorial(int32_t instanceId) override;
  void OpenCityCreaturePage(CityCreaturePage page) override;
  void RaiseCityMailDot() override;
  void HideCityNoviceBonus() override;
};

class QVCityTaskScreens final : public QVTaskScreens {
 public:
  static QVCityTaskScreens& Instance();

  void OpenTaskWindow() override;
  void SubmitCreatures(int32_t petId, int32_t count, int32_t taskId) override;
  void OpenRewardTasks() override;
  void JumpToTaskTarget(int32_t questId) override;
};

class QVCityPlayerScreens final : public QVPlayerScreens {
 public:
  static QVCityPlayerScreens& Instance();

  void OpenPlayerInfo(const protocol::ChallengeTarget& player) override;
  void ShowPlayerCard(const protocol::ChallengeTarget& player, bool isStatue) override;
  // Returns the panel now in use, which may differ from the one passed in; hand that one to
  // PlacePlayerInfoPanel.
  engine::GameObject* ShowPlayerInfoPanel(const protocol::ChallengeTarget& player, engine::GameObject* parent,
                                          engine::GameObject* panel) override;
  void PlacePlayerInfoPanel(engine::GameObject* panel, float y, float transY) override;
  void ShowCreature(const protocol::Card& card, const std::string& owner) override;
};
