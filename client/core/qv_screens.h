#pragma once
// The screens of the upper areas as the areas below them open them: the
// profile windows of another player, the stamina purchase, the recharge page,
// the account level-up window, the carried-item chooser, the task screens,
// the notices window, the champion road screen, the city screen's red dots as
// chat and friends see them and the developers' browsers. The top area
// installs them; until then neutral ones log the first request of each kind
// and open nothing. The shop's windows are QVShopScreens, the PvP's
// QVPvpScreens: each area that owns windows others open declares and installs
// its own. Main thread only.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "generated/protocol/messages.h"
#include "platform/engine/game_object.h"
#include "platform/engine/vector_math.h"

class QVUIItemBaseSlot;
class QVCityMainUICtrl;
namespace LocalDataProto {
class QVLocalNpc;
}  // namespace LocalDataProto

class QVScreens {
 public:
  virtual ~QVScreens() = default;

  // The detail window of another player (an 8100 reply, a leaderboard row).
  virtual void OpenPlayerInfo(const protocol::ChallengeTarget& player) = 0;
  // The card of a player met on the map, or of a statue's trainer.
  virtual void ShowPlayerCard(const protocol::ChallengeTarget& player, bool isStatue) = 0;
  virtual void ShowBuyAp() = 0;
  // The shop on its diamond tab.
  virtual void GotoRecharge() = 0;
  virtual void OpenAccountUpgrade() = 0;
  // The carried-item chooser of a creature: kind kFruit (place 1) or
  // kHeldItem (place 2); the callbacks run on its confirm and cancel.
  static constexpr int32_t kFruit = 0;
  static constexpr int32_t kHeldItem = 1;
  virtual void ChooseCarriedItem(int32_t kind, std::function<void()> confirm, std::function<void()> cancel,
                                 std::shared_ptr<protocol::Card> card, int32_t pos) = 0;
  virtual void OpenTaskWindow() = 0;
  // The hand-in window of a task that asks for `count` creatures of `petId`.
  virtual void SubmitCreatures(int32_t petId, int32_t count, int32_t taskId) = 0;

  // Creature, arena and shop screens of the upper areas.
  // The rune window of a creature.
  virtual void OpenRuneWindow(const protocol::Card& card) = 0;
  // The compound panel of an equipment cell under `parent`; its object, or nullptr.
  virtual engine::GameObject* CreateCompoundPanel(engine::GameObject* parent, QVUIItemBaseSlot* cell) = 0;
  // The information panel of a looked-at player: made under `parent` when
  // `panel` is null, else `panel` shows the new player. Its object, or nullptr.
  virtual engine::GameObject* ShowPlayerInfoPanel(const protocol::ChallengeTarget& player, engine::GameObject* parent,
                                                  engine::GameObject* panel) = 0;
  // Places such a panel: its touch area at height y, the panel at transY.
  virtual void PlacePlayerInfoPanel(engine::GameObject* panel, float y, float transY) = 0;
  // The city screen, when it stands: its first-recharge refresh and its stamina countdown.
  virtual void RefreshCityRecharge() = 0;
  virtual void CountCityTiredTime() = 0;
  // The activity pop-up queue opens its next panel.
  virtual void OpenNextActivityPanel() = 0;
  // The open activity windows refresh after a recharge (VIP data, raid information).
  virtual void RefreshActivityWindows() = 0;
  // The ongoing-activities window's red marks by entry key; nullptr while there is none.
  virtual std::map<int, engine::Handle<engine::GameObject>>* ActivityRedMarks() = 0;
  // The settings window on its settings page (from a battle).
  virtual void OpenSettingPanel() = 0;
  // The item windows a slot opens: the shortcut card while it is held, and
  // the item information, which slots open only from the creature window.
  virtual void ShowItemShortcut(int32_t itemId, float x, float y) = 0;
  virtual void CloseItemShortcut() = 0;
  virtual bool CharacterWindowOpen() = 0;
  virtual void ShowItemInfo(QVUIItemBaseSlot* slot) = 0;

  // The NPCs' conversations: the notices window closes before one starts.
  virtual void CloseNoticesWindow() = 0;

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
  // The developers' browsers; they open in developer builds only.
  enum class DeveloperBrowser { Models, Items, Npcs, Trainers };
  virtual void OpenDeveloperBrowser(DeveloperBrowser browser) = 0;

  // The upper areas' pages and windows as the creature, item, map and shop
  // screens reach them.
  // The item-use window's move chooser: the creature it shows (nullptr when
  // none is open), and the move picked on it.
  virtual std::shared_ptr<protocol::Card> ItemUseSkillCard() = 0;
  virtual void ChooseItemUseSkill(int32_t skillId) = 0;
  // The dispatch task the open dispatch window staffs; none without one.
  virtual std::optional<int32_t> DispatchTaskId() = 0;
  // A page of the collection hub made under `root`; its object, or nullptr.
  enum class HubPage { Equipment, Mount, MountTraining, Character };
  virtual engine::GameObject* CreateHubPage(HubPage page, engine::GameObject* root) = 0;
  // The champion road's screen under the road map's city HUD root.
  virtual void SetUpChampionRoad(engine::GameObject* uiRoot) = 0;
  // The full city screen added to `go`; nullptr leaves the map's least form to the caller.
  virtual QVCityMainUICtrl* AddCityScreen(engine::GameObject* go) = 0;
  // The window an item window's way to obtain opens: an NPC's level prepare window.
  virtual void OpenLevelPrepare(const LocalDataProto::QVLocalNpc& npc) = 0;
  // The city screen's mystical shop button goes when the shop's time is up.
  virtual void HideMysticalShopButton() = 0;
  // The feature screens that the UI store's go-to routes and notices, the
  // badge store, the map's buttons and the activities open; each opens in
  // the area that owns it.
  // The city screen's creature pages; they open only while it stands.
  enum class CityCreaturePage { Experience, Own, Showcase, Bonds };
  virtual void OpenCityCreaturePage(CityCreaturePage page) = 0;
  // The city screen's mailbox dot; its novice bonus button goes.
  virtual void RaiseCityMailDot() = 0;
  virtual void HideCityNoviceBonus() = 0;
  // The effort-value gain tips of a creature (0: none chosen).
  virtual void ShowEffortValueTips(int64_t cardId) = 0;
  // The creature exchange window; from another screen it opens on the page
  // the UI store's exchange style names.
  virtual void OpenCreatureExchange(bool fromOtherScreen) = 0;
  // The collection hub on one of its tabs, and a newly earned badge.
  enum class CollectionTab { Creatures, Mounts, Badges };
  virtual void OpenCollection(CollectionTab tab) = 0;
  virtual void AnnounceBadge(int32_t badgeId) = 0;
  // The world map window on its world page; the trainer walks to an NPC.
  virtual void OpenWorldMap() = 0;
  virtual void SeekNpc(int32_t npc) = 0;
  virtual void OpenBackpack() = 0;
  virtual void OpenGuild() = 0;
  virtual void OpenPveChapters() = 0;
  virtual void OpenRewardTasks() = 0;
  // The task controller walks to the target of a task.
  virtual void JumpToTaskTarget(int32_t questId) = 0;
  // The activity entry window: one of its mode pages, and its sub pages closing.
  virtual void OpenActivityPage(const std::string& title, int32_t openStyle) = 0;
  virtual void CloseActivitySubPages() = 0;
  // The prize wheel's notice list changed.
  virtual void RefreshWheelNotices() = 0;

  // The battle's windows of the upper areas: the new-creature window of a
  // catch (keep and, when it may be declined, release; false when none
  // opens: the creature is kept at once), quick recovery when the PvE team
  // has nobody standing, the guides of a battle's start, and the pick-up of
  // a dropped item (where it lies on the screen, whether it flies), whose
  // window counts the reward when the flight ends.
  virtual bool ShowGetCharacterWindow(const protocol::Card& card, const std::string& name, std::function<void()> keep,
                                      std::function<void()> release, bool isToMail) = 0;
  virtual void OpenQuickRecovery() = 0;
  virtual void BattleStartTutorial(int32_t instanceId) = 0;
  virtual bool OpenPickUpWindow(const protocol::ItemMsg& item, engine::Vector3 at, bool needFlying) = 0;

  // The installed screens, or the neutral ones.
  static QVScreens& Get();
  // `screens` serve from now on (kept, not owned); nullptr brings back the neutral ones.
  static void Install(QVScreens* screens);
  static bool Installed();
};
