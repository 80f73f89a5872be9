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

  void OpenSettingPanel() override { Note(66, "settings window"); }
  void ShowItemShortcut(int32_t, float, float) override { Note(68, "item shortcut card"); }
  void CloseItemShortcut() override {}
  bool CharacterWindowOpen() override { return false; }
  void ShowItemInfo(QVUIItemBaseSlot*) override { Note(69, "item information window"); }
  void CloseNoticesWindow() override {}  // nothing is open
  bool ShowGetCharacterWindow(const protocol::Card&, const std::string&, std::function<void()>,
                              std::function<void()>, bool) override {
    Note(49, "new-creature window");
    return false;
  }
  void OpenQuickRecovery() override { Note(50, "quick recovery window"); }
  void BattleStartTutorial(int32_t) override {}  // no guide
  bool OpenPickUpWindow(const protocol::ItemMsg&, engine::Vector3, bool) override {
    Note(51, "pick-up window");
    return false;
  }
  void AnnounceOpenedFunctions(const std::vector<int32_t>&) override { Note(56, "new-function window"); }

  // The upper areas' pages and windows.
  std::shared_ptr<protocol::Card> ItemUseSkillCard() override { return nullptr; }  // no chooser is open
  void ChooseItemUseSkill(int32_t) override { Note(140, "item-use move chooser"); }
  std::optional<int32_t> DispatchTaskId() override { return std::nullopt; }  // no dispatch window is open
  engine::GameObject* CreateHubPage(HubPage page, engine::GameObject*) override {
    static const char* const kPages[] = {"collection hub's equipment page", "collection hub's mount page",
                                         "collection hub's mount training page", "collection hub's character page"};
    Note(141 + static_cast<int>(page), kPages[static_cast<int>(page)]);
    return nullptr;
  }
  void SetUpChampionRoad(engine::GameObject*) override { Note(145, "champion road screen"); }
  QVCityMainUICtrl* AddCityScreen(engine::GameObject*) override {
    Note(146, "full city screen");
    return nullptr;
  }
  void OpenLevelPrepare(const LocalDataProto::QVLocalNpc&) override { Note(148, "level prepare window"); }
  void HideMysticalShopButton() override {}  // no city screen stands
  void OpenCityCreaturePage(CityCreaturePage) override { Note(100, "city screen's creature page"); }
  void RaiseCityMailDot() override { Note(101, "city screen's mailbox dot"); }
  void HideCityNoviceBonus() override {}  // no city screen, no button
  void ShowEffortValueTips(int64_t) override { Note(102, "effort-value tips"); }
  void OpenCreatureExchange(bool) override { Note(103, "creature exchange window"); }
  void OpenCollection(CollectionTab) override { Note(104, "collection hub"); }
  void AnnounceBadge(int32_t) override { Note(105, "badge window"); }
  void OpenWorldMap() override { Note(106, "world map"); }
  void SeekNpc(int32_t) override { Note(107, "way to the NPC"); }
  void OpenBackpack() override { Note(110, "backpack"); }
  void OpenGuild() override { Note(111, "guild window"); }
  void OpenPveChapters() override { Note(112, "chapter window"); }
  void OpenRewardTasks() override { Note(113, "reward task window"); }
  void JumpToTaskTarget(int32_t) override { Note(114, "way to the task's target"); }
  void OpenActivityPage(const std::string&, int32_t) override { Note(115, "activity entry page"); }
  void CloseActivitySubPages() override {}  // no entry window, nothing to close
  void RefreshWheelNotices() override {}  // no wheel stands to show them
};

using Slot = QVProviderSlot<QVScreens, NeutralScreens>;

}  // namespace

QVScreens& QVScreens::Get() { return Slot::Get(); }
void QVScreens::Install(QVScreens* screens) { Slot::Install(screens); }
bool QVScreens::Installed() { return Slot::Installed(); }
