#pragma once
// The city's answer to the lower areas' screen requests: each opens the
// window of the area that owns it.

#include "client/core/qv_screens.h"

class QVCityScreens final : public QVScreens {
 public:
  static QVCityScreens& Instance();

  void OpenPlayerInfo(const protocol::ChallengeTarget& player) override;
  void ShowPlayerCard(const protocol::ChallengeTarget& player, bool isStatue) override;
  void ShowBuyAp() override;
  void GotoRecharge() override;
  void OpenAccountUpgrade() override;
  void ChooseCarriedItem(int32_t kind, std::function<void()> confirm, std::function<void()> cancel,
                         std::shared_ptr<protocol::Card> card, int32_t pos) override;
  void OpenTaskWindow() override;
  void SubmitCreatures(int32_t petId, int32_t count, int32_t taskId) override;

  CityDots CityScreenDots() override;
  void ChangeCityDot(CityDotChange change) override;
  void OpenDeveloperBrowser(DeveloperBrowser browser) override;
  void OpenRuneWindow(const protocol::Card& card) override;
  engine::GameObject* CreateCompoundPanel(engine::GameObject* parent, QVUIItemBaseSlot* cell) override;
  engine::GameObject* ShowPlayerInfoPanel(const protocol::ChallengeTarget& player, engine::GameObject* parent,
                                          engine::GameObject* panel) override;
  void PlacePlayerInfoPanel(engine::GameObject* panel, float y, float transY) override;
  void RefreshCityRecharge() override;
  void CountCityTiredTime() override;
  void OpenNextActivityPanel() override;
  void RefreshActivityWindows() override;
  std::map<int, engine::Handle<engine::GameObject>>* ActivityRedMarks() override;
  void OpenSettingPanel() override;
  void ShowItemShortcut(int32_t itemId, float x, float y) override;
  void CloseItemShortcut() override;
  bool CharacterWindowOpen() override;
  void ShowItemInfo(QVUIItemBaseSlot* slot) override;
  void CloseNoticesWindow() override;
  void AnnounceOpenedFunctions(const std::vector<int32_t>& moduleTypes) override;

  std::shared_ptr<protocol::Card> ItemUseSkillCard() override;
  void ChooseItemUseSkill(int32_t skillId) override;
  std::optional<int32_t> DispatchTaskId() override;
  engine::GameObject* CreateHubPage(HubPage page, engine::GameObject* root) override;
  void SetUpChampionRoad(engine::GameObject* uiRoot) override;
  QVCityMainUICtrl* AddCityScreen(engine::GameObject* go) override;
  void OpenLevelPrepare(const LocalDataProto::QVLocalNpc& npc) override;
  void HideMysticalShopButton() override;
  bool ShowGetCharacterWindow(const protocol::Card& card, const std::string& name, std::function<void()> keep,
                              std::function<void()> release, bool isToMail) override;
  void OpenQuickRecovery() override;
  void BattleStartTutorial(int32_t instanceId) override;
  bool OpenPickUpWindow(const protocol::ItemMsg& item, engine::Vector3 at, bool needFlying) override;
  void OpenCityCreaturePage(CityCreaturePage page) override;
  void RaiseCityMailDot() override;
  void HideCityNoviceBonus() override;
  void ShowEffortValueTips(int64_t cardId) override;
  void OpenCreatureExchange(bool fromOtherScreen) override;
  void OpenCollection(CollectionTab tab) override;
  void AnnounceBadge(int32_t badgeId) override;
  void OpenWorldMap() override;
  void SeekNpc(int32_t npc) override;
  void OpenBackpack() override;
  void OpenGuild() override;
  void OpenPveChapters() override;
  void OpenRewardTasks() override;
  void JumpToTaskTarget(int32_t questId) override;
  void OpenActivityPage(const std::string& title, int32_t openStyle) override;
  void CloseActivitySubPages() override;
  void RefreshWheelNotices() override;
};
