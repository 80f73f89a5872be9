/*
 * Answers the client code under test from plain public fields and records what that code asks for.
 * The client reaches a view, service or screen through its interface's Get(), and a ProviderSwap
 * inside each fake points that at the fake while it lives. A test creates the fake, fills the
 * fields or look-up functions, runs the client code and then reads the vectors and counters. Apart
 * from a few calls that move a fake's own state, actions only leave a record. Two fakes of the
 * same interface must end in the reverse order of their creation.
 */
#pragma once
// Test stand-ins for the player view, the creature and item views, the window
// services, the screens, the map view, the task view, the guild, the server
// list and the platform view: a player, creatures, items, a map, a task, a
// guild, servers and platform facts of the test's own, and windows, screens,
// travel and hand-ins that only record what they were asked for. Each
// installs itself for its lifetime and puts back what was installed before.
// Test helper; main thread.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "client/core/qv_map_view.h"
#include "client/core/qv_platform_view.h"
#include "client/core/qv_creature_view.h"
#include "client/core/qv_item_view.h"
#include "client/core/qv_player_view.h"
#include "client/core/qv_pve_view.h"
#include "client/core/qv_pvp_screens.h"
#include "client/core/qv_player_screens.h"
#include "client/core/qv_screens.h"
#include "client/core/qv_task_screens.h"
#include "client/core/qv_item_screens.h"
#include "client/core/qv_creature_screens.h"
#include "client/core/qv_world_screens.h"
#include "client/core/qv_pve_screens.h"
#include "client/core/qv_activity_screens.h"
#include "client/core/qv_guild_screens.h"
#include "client/core/qv_guild_view.h"
#include "client/core/qv_server_list_view.h"
#include "client/core/qv_shop_screens.h"
#include "client/core/qv_task_view.h"
#include "client/core/qv_window_services.h"
#include "platform/uikit/markup.h"
#include "generated/config/records.h"

namespace testkit {

// Installs a fake provider for its lifetime and puts back what was installed
// before; a fake holding one cannot be copied.
template <class Interface>
class ProviderSwap {
 public:
  using Pointer = std::remove_reference_t<decltype(Interface::Get())>*;
  // The earlier provider is read in the initialiser, before Install replaces it; read afterwards
  // it would be the fake itself. Get() is called only when something is installed, and null stands
  // for nothing.
  explicit ProviderSwap(Pointer fake) : previous_(Interface::Installed() ? &Interface::Get() : nullptr) {
    Interface::Install(fake);
  }
  // Puts null back when nothing was installed. If fake A is made before fake B, B has to end
  // first: the other way round A restores the provider from before it, and B then reinstalls the
  // pointer to A, which is gone.
  ~ProviderSwap() { Interface::Install(previous_); }
  ProviderSwap(const ProviderSwap&) = delete;
  ProviderSwap& operator=(const ProviderSwap&) = delete;

 private:
  Pointer previous_;
};

// The getters read the public fields afresh on each call, so a change made by the test shows at
// once. Nothing ties the fields together: exp does not raise level, and vipExpPercent does not
// follow vipLevel.
class FakePlayerView : public QVPlayerView {
 public:
  int64_t Id() const override { return id; }
  std::string Name() const override { return name; }
  int32_t Level() const override { return level; }
  int64_t Exp() const override { return exp; }
  int32_t VipLevel() const override { return vipLevel; }
  float VipExpPercent() const override { return vipExpPercent; }
  std::string GuildName() const override { return guildName; }
  int64_t CreateTime() const override { return createTime; }
  std::string Portrait() const override { return portrait; }
  std::string AvatarName() const override { return avatarName; }
  // Maps a currency to its own field. A kind without a case here falls out of the switch and
  // yields 0.
  int64_t Amount(QVCurrency kind) const override {
    switch (kind) {
      case QVCurrency::Gold: return gold;
      case QVCurrency::Crystal: return crystal;
      case QVCurrency::CityOre: return cityOre;
    }
    return 0;
  }
  int32_t Ap() const override { return ap; }
  int32_t Tired() const override { return tired; }
  // An item the map does not hold counts as 0. find is used because operator[] would insert an
  // entry, which a const method cannot do.
  int32_t ItemCount(int32_t itemId) const override {
    auto it = items.find(itemId);
    return it == items.end() ? 0 : it->second;
  }
  bool ShopClosed() const override { return shopClosed; }

  int64_t id = 0;
  std::string name;
  int32_t level = 0;
  int64_t exp = 0;
  int32_t vipLevel = 0;
  float vipExpPercent = 0.0f;
  std::string guildName;
  int64_t createTime = 0;
  std::string portrait;
  std::string avatarName;
  int64_t gold = 0;
  int64_t crystal = 0;
  int64_t cityOre = 0;
  int32_t ap = 0;
  int32_t tired = 0;
  std::map<int32_t, int32_t> items;  // backpack counts by item id
  bool shopClosed = false;

 private:
  // The swap has to stay the last member: members are built in order and destroyed in reverse, so
  // the fake is installed only when its fields are ready and is taken out before they are
  // destroyed. The other fakes here rely on the same order.
  ProviderSwap<QVPlayerView> swap_{this};
};

// Owns `cards` (in that order) with the species rarities of `rarities` by serial id.
class FakeCreatureView : public QVCreatureView {
 public:
  // Goes through FindCard, so it shares its order and its null for no match; with two cards of one
  // id the first is returned.
  const protocol::Card* Card(int64_t serialId) const override {
    return FindCard([serialId](const protocol::Card& c) { return c.id == serialId; });
  }
  // Tries the cards in order and returns the first match, or null. The pointer leads into the
  // cards vector, so adding or removing cards may leave it dangling; look the card up again after
  // such a change.
  const protocol::Card* FindCard(const std::function<bool(const protocol::Card&)>& match) const override {
    for (const protocol::Card& c : cards)
      if (match(c)) return &c;
    return nullptr;
  }
  // Needs both the rarity entry and the card itself. A rarity left for a card no longer in cards
  // gives nothing, and so does a card without a rarity entry.
  std::optional<int32_t> Rarity(int64_t serialId) const override {
    auto it = rarities.find(serialId);
    if (it == rarities.end() || !Card(serialId)) return std::nullopt;
    return it->second;
  }
  const LocalDataProto::QVLocalCharacterInfo* Species(int32_t speciesId) const override {
    auto it = species.find(speciesId);
    return it == species.end() ? nullptr : it->second;
  }
  // Returns false with out untouched when no abilityOf is set; otherwise that function gets out to
  // fill and decides the result.
  bool BaseAbility(const protocol::Card& card, LocalDataProto::QVLocalAbilityInfo& out) const override {
    return abilityOf && abilityOf(card, out);
  }
  int32_t PveTeamCombatPower() const override { return teamCombatPower; }
  bool TeamHasImprovement() const override { return teamImprovable; }
  // The result is an optional, so an unset look-up and one that finds nothing look the same to the
  // caller.
  std::optional<QVAvatarMgr::Species> SpeciesModel(int32_t speciesId) const override {
    return speciesModel ? speciesModel(speciesId) : std::nullopt;
  }
  std::optional<QVAvatarMgr::Species> OwnedModel(int64_t serialId) const override {
    return ownedModel ? ownedModel(serialId) : std::nullopt;
  }
  // The address of a member, so never null: having no effects means an empty vector.
  const std::vector<QVAvatarMgr::BodyEffectInfo>* BodyEffects() const override { return &bodyEffects; }
  void AddUiAvatarAnimation(engine::GameObject* model) const override {
    if (uiAnimation) uiAnimation(model);
  }
  // training and bonded are separate sets and are not checked against cards, so a serial id can be
  // in both or belong to no card.
  bool InTraining(int64_t serialId) const override { return training.count(serialId) > 0; }
  bool InBond(int64_t serialId) const override { return bonded.count(serialId) > 0; }

  std::vector<protocol::Card> cards;
  std::map<int64_t, int32_t> rarities;
  std::map<int32_t, const LocalDataProto::QVLocalCharacterInfo*> species;  // kept, not owned
  std::function<bool(const protocol::Card&, LocalDataProto::QVLocalAbilityInfo&)> abilityOf;
  int32_t teamCombatPower = 0;
  bool teamImprovable = false;
  // The avatar models' look-ups (none when unset) and the window animation (nothing when unset).
  std::function<std::optional<QVAvatarMgr::Species>(int32_t speciesId)> speciesModel;
  std::function<std::optional<QVAvatarMgr::Species>(int64_t serialId)> ownedModel;
  std::vector<QVAvatarMgr::BodyEffectInfo> bodyEffects;
  std::function<void(engine::GameObject* model)> uiAnimation;
  // Serial ids in training and in bond groups.
  std::set<int64_t> training, bonded;

 private:
  ProviderSwap<QVCreatureView> swap_{this};
};

// Item and drop records from the test's own look-ups (none when unset); names
// by quality as `nameByQuality` makes them, else escaped and uncoloured.
class FakeItemView : public QVItemView {
 public:
  // Null without a look-up. The pointer is passed through as the look-up returns it, so the record
  // must live as long as the code under test uses it.
  const LocalDataProto::QVLocalItemInfo* ItemInfo(int32_t itemId) const override {
    return itemInfo ? itemInfo(itemId) : nullptr;
  }
  const LocalDataProto::QVLocalItemDrop* DropInfo(int32_t dropId) const override {
    return dropInfo ? dropInfo(dropId) : nullptr;
  }
  // The fallback ignores quality. Escaping lets a name containing markup characters be shown as
  // text; a test that sets nameByQuality takes over the escaping too.
  std::string NameByQuality(const std::string& name, int32_t quality) const override {
    return nameByQuality ? nameByQuality(name, quality) : uikit::EscapeMarkup(name);
  }

  std::function<const LocalDataProto::QVLocalItemInfo*(int32_t itemId)> itemInfo;
  std::function<const LocalDataProto::QVLocalItemDrop*(int32_t dropId)> dropInfo;
  std::function<std::string(const std::string& name, int32_t quality)> nameByQuality;

 private:
  ProviderSwap<QVItemView> swap_{this};
};

// The PvE records of the test's own: open chapters, NPCs and levels, passed
// levels, level and chapter rows, and the champion road's team.
class FakePveView : public QVPveView {
 public:
  // Each question is a look-up in its own set. Opening a level here opens neither its NPC nor its
  // chapter, and a passed level need not be open, so a test has to fill every set its case depends
  // on.
  bool ChapterUnlocked(int32_t areaId) const override { return openChapters.count(areaId) > 0; }
  bool NpcUnlocked(int32_t npcId) const override { return openNpcs.count(npcId) > 0; }
  bool LevelUnlocked(int32_t levelId) const override { return openLevels.count(levelId) > 0; }
  bool LevelPassed(int32_t levelId) const override { return passedLevels.count(levelId) > 0; }
  // Points into the map, or null for an unknown id. Map entries stay in place when others are
  // added, so the pointer holds until its own entry is erased.
  const LocalDataProto::QVLocalLevelInfo* LevelInfo(int32_t levelId) const override {
    auto it = levels.find(levelId);
    return it == levels.end() ? nullptr : &it->second;
  }
  const LocalDataProto::QVLocalChapterInfo* ChapterInfo(int32_t chapterId) const override {
    auto it = chapters.find(chapterId);
    return it == chapters.end() ? nullptr : &it->second;
  }
  bool ChampionRoadHasPet() const override { return championHasPet; }
  bool ChampionRoadAllDead() const override { return championAllDead; }

  std::set<int32_t> openChapters, openNpcs, openLevels, passedLevels;
  std::map<int32_t, LocalDataProto::QVLocalLevelInfo> levels;
  std::map<int32_t, LocalDataProto::QVLocalChapterInfo> chapters;
  bool championHasPet = false;
  bool championAllDead = false;

 private:
  ProviderSwap<QVPveView> swap_{this};
};

// The player's own guild and its research, the test's own.
class FakeGuildView : public QVGuildView {
 public:
  // A reference to the public member, so edits by the test or by SetGuardian are seen through one
  // obtained earlier.
  const protocol::AllianceInfo& OwnGuild() const override { return guild; }
  const protocol::AllianceResearchInfoSC& Research() const override { return research; }
  // The one call that changes this fake: OwnGuild reports the new guardian straight away.
  void SetGuardian(int64_t petId) override { guild.guardianId = petId; }

  protocol::AllianceInfo guild;
  protocol::AllianceResearchInfoSC research;

 private:
  ProviderSwap<QVGuildView> swap_{this};
};

// The game servers of the last list, the test's own.
class FakeServerListView : public QVServerListView {
 public:
  const std::vector<protocol::ServerItem>& Servers() const override { return servers; }

  std::vector<protocol::ServerItem> servers;

 private:
  ProviderSwap<QVServerListView> swap_{this};
};

// Nothing is shown. Texts, times and queries are appended in call order, so a test can check both
// what was asked for and how often. Hiding the waiting window lowers only the waiting flag; the
// records stay until the test clears them.
class FakeWindowServices : public QVWindowServices {
 public:
  // Stores the time and raises the flag in one statement. waiting is a flag and not a depth: after
  // two shows one hide clears it, while waits still holds both times.
  void ShowWaitingWindow(float btnAppearTime) override { waits.push_back(btnAppearTime), waiting = true; }
  void HideWaitingWindow() override { waiting = false; }
  void WaitingRequestSent(float appearTime) override { requestWaits.push_back(appearTime); }
  void WaitingRequestDone() override { ++requestsDone; }
  void WaitingRequestFailed(bool offerRetry) override { failures.push_back(offerRetry); }
  void ShowPopup(const std::string& text) override { popups.push_back(text); }
  // The request is stored as a copy and not answered here; a test that needs an answer has to act
  // on the stored one.
  void ShowQuery(const QVQueryRequest& query) override { queries.push_back(query); }
  void AddComeUpTip(const std::string& text) override { tips.push_back(text); }
  void PreloadComeUpTips() override { ++tipPreloads; }

  std::vector<float> waits;  // ShowWaitingWindow's times, in order
  bool waiting = false;
  std::vector<float> requestWaits;
  int requestsDone = 0;
  std::vector<bool> failures;
  std::vector<std::string> popups;
  std::vector<QVQueryRequest> queries;
  std::vector<std::string> tips;
  int tipPreloads = 0;

 private:
  ProviderSwap<QVWindowServices> swap_{this};
};

// The screens of every area that owns windows others open, recorded; installed for all of them.
class FakeScreens : public QVScreens,
                    public QVTaskScreens,
                    public QVPlayerScreens,
                    public QVShopScreens,
                    public QVPvpScreens,
                    public QVItemScreens,
                    public QVCreatureScreens,
                    public QVWorldScreens,
                    public QVPveScreens,
                    public QVActivityScreens,
                    public QVGuildScreens {
 public:
  // Targets, cards and messages are stored as copies, here and below, so later changes by the
  // caller do not alter what the test reads.
  void OpenPlayerInfo(const protocol::ChallengeTarget& player) override { playerInfos.push_back(player); }
  void ShowPlayerCard(const protocol::ChallengeTarget& player, bool isStatue) override {
    playerCards.emplace_back(player, isStatue);
  }
  void ShowBuyAp() override { ++buyAp; }
  void GotoRecharge() override { ++recharges; }
  void OpenAccountUpgrade() override { ++accountUpgrades; }
  void OpenHonourShop() override { ++honourShops; }
  // Neither callback is kept or called, so the caller's follow-up does not run.
  void ChooseCarriedItem(int32_t kind, std::function<void()>, std::function<void()>, std::shared_ptr<protocol::Card> card,
                         int32_t pos) override {
    // A null card is recorded as a default-made one. The copy fixes the card as it was at the
    // call, even if the shared card changes later.
    choosers.push_back({kind, card ? *card : protocol::Card{}, pos});
  }
  void OpenTaskWindow() override { ++taskWindows; }
  void SubmitCreatures(int32_t petId, int32_t count, int32_t taskId) override {
    submits.push_back({petId, count, taskId});
  }

  CityDots CityScreenDots() override { return city; }
  // Each change is recorded, but only the two friend changes move city: FriendRemind sets
  // friendDot, FriendRemove clears it. Other changes leave the dots as the test set them.
  void ChangeCityDot(CityDotChange change) override {
    cityChanges.push_back(change);
    if (change == CityDotChange::FriendRemind) city.friendDot = true;
    if (change == CityDotChange::FriendRemove) city.friendDot = false;
  }
  void OpenDeveloperBrowser(DeveloperBrowser browser) override { browsers.push_back(browser); }
  void OpenPrivatePvpRoom(const protocol::FriendFightMsg& fight) override { privateRooms.push_back(fight); }
  void OpenRingPvpRoom(const protocol::PVPPlayer* opponent, const std::string& ringName, int32_t ringId,
                       bool isReady) override {
    // A null opponent becomes an empty optional, which keeps the case of no opponent apart from an
    // opponent with default fields.
    ringRooms.push_back({opponent ? std::optional<protocol::PVPPlayer>(*opponent) : std::nullopt, ringName, ringId, isReady});
  }
  // Creature, arena and shop screens: recorded; no compound panel is made.
  void OpenRuneWindow(const protocol::Card& card) override { runeWindows.push_back(card.id); }
  engine::GameObject* CreateCompoundPanel(engine::GameObject*, QVUIItemBaseSlot*) override {
    ++compoundPanels;
    return nullptr;
  }
  // A bare panel object stands for the one made.
  engine::GameObject* ShowPlayerInfoPanel(const protocol::ChallengeTarget& player, engine::GameObject* parent,
                                          engine::GameObject* panel) override {
    // Recorded before an object is made below, so reused tells whether the caller came with a
    // panel of its own.
    infoPanels.push_back({player, panel != nullptr});
    // A given panel is returned as it is, and parent is then not used; otherwise a new object is
    // made under parent.
    return panel ? panel : engine::GameObject::Create("PlayerInfoPanel", parent);
  }
  void PlacePlayerInfoPanel(engine::GameObject* panel, float y, float transY) override {
    infoPanelPlaces.push_back({panel, y, transY});
  }
  void ShowCreature(const protocol::Card& card, const std::string& owner) override {
    shownCreatures.emplace_back(card, owner);
  }
  void RefreshCityRecharge() override { ++cityRechargeRefreshes; }
  void CountCityTiredTime() override { ++cityTiredCounts; }
  void OpenNextActivityPanel() override { ++nextActivityPanels; }
  void RefreshActivityWindows() override { ++activityRefreshes; }
  // Hands out the fake's own map and never null, so marks the client adds or removes end up in
  // activityRedMarks, where a test can read them.
  std::map<int, engine::Handle<engine::GameObject>>* ActivityRedMarks() override { return &activityRedMarks; }
  void OpenBuyGold() override { ++buyGolds; }
  void ShowShopGoldTab() override { ++goldTabs; }
  void ShowShopDiamondTab() override { ++diamondTabs; }
  void OpenSettingPanel() override { ++settingPanels; }
  void ShowItemShortcut(int32_t itemId, float x, float y) override { shortcuts.push_back({itemId, x, y}); }
  void CloseItemShortcut() override { ++shortcutCloses; }
  bool CharacterWindowOpen() override { return characterWindowOpen; }
  // Only the address is kept, here as for the other slots and game objects. It can be compared at
  // any time, but read through it only while the object lives.
  void ShowItemInfo(QVUIItemBaseSlot* slot) override { itemInfos.push_back(slot); }
  struct Shortcut {
    int32_t itemId;
    float x, y;
  };
  std::vector<Shortcut> shortcuts;
  int shortcutCloses = 0;
  bool characterWindowOpen = false;
  std::vector<QVUIItemBaseSlot*> itemInfos;
  int buyGolds = 0;
  int goldTabs = 0;
  int diamondTabs = 0;
  int settingPanels = 0;

  void CloseNoticesWindow() override { ++noticesClosed; }
  void AnnounceOpenedFunctions(const std::vector<int32_t>& moduleTypes) override { announced.push_back(moduleTypes); }
  std::vector<std::vector<int32_t>> announced;  // the opened modules of each announcement

  struct Chooser {
    int32_t kind;
    protocol::Card card;
    int32_t pos;
  };
  struct Submit {
    int32_t petId, count, taskId;
  };
  std::vector<protocol::ChallengeTarget> playerInfos;
  std::vector<std::pair<protocol::ChallengeTarget, bool>> playerCards;
  std::vector<std::pair<protocol::Card, std::string>> shownCreatures;  // creature, owner
  int buyAp = 0;
  int recharges = 0;
  int accountUpgrades = 0;
  int honourShops = 0;
  std::vector<Chooser> choosers;
  int taskWindows = 0;
  std::vector<Submit> submits;
  // The city screen the fake answers with (none unless a test sets one); a
  // friend-dot change moves its friendDot like the real screen's button.
  CityDots city;
  std::vector<CityDotChange> cityChanges;
  std::vector<DeveloperBrowser> browsers;
  std::vector<protocol::FriendFightMsg> privateRooms;
  struct RingRoom {
    std::optional<protocol::PVPPlayer> opponent;
    std::string ringName;
    int32_t ringId;
    bool isReady;
  };
  std::vector<RingRoom> ringRooms;

  struct InfoPanel {
    protocol::ChallengeTarget player;
    bool reused;  // an existing panel shows the new player
  };
  struct Place {
    engine::GameObject* panel;
    float y, transY;
  };
  std::vector<int64_t> runeWindows;
  int compoundPanels = 0;
  std::vector<InfoPanel> infoPanels;
  std::vector<Place> infoPanelPlaces;
  int cityRechargeRefreshes = 0;
  int cityTiredCounts = 0;
  int nextActivityPanels = 0;
  int activityRefreshes = 0;
  std::map<int, engine::Handle<engine::GameObject>> activityRedMarks;
  int noticesClosed = 0;

  // The upper areas' pages and windows: recorded; a hub page named in
  // hubPageNames is made as a bare object of that name.
  std::shared_ptr<protocol::Card> ItemUseSkillCard() override { return itemUseCard; }
  void ChooseItemUseSkill(int32_t skillId) override { itemUseSkills.push_back(skillId); }
  std::optional<int32_t> DispatchTaskId() override { return dispatchTaskId; }
  // The page is recorded whether or not it can be made. A page without an entry in hubPageNames
  // gives null; with one, the object is made under root. find keeps the look-up from adding an
  // entry.
  engine::GameObject* CreateHubPage(HubPage page, engine::GameObject* root) override {
    hubPages.push_back(page);
    auto it = hubPageNames.find(page);
    return it == hubPageNames.end() ? nullptr : engine::GameObject::Create(it->second, root);
  }
  // Counts the request first, then returns null while equipmentPageName is empty.
  engine::GameObject* CreateEquipmentPage(engine::GameObject* root) override {
    ++equipmentPages;
    return equipmentPageName.empty() ? nullptr : engine::GameObject::Create(equipmentPageName, root);
  }
  void SetUpChampionRoad(engine::GameObject* uiRoot) override { championRoadRoots.push_back(uiRoot); }
  // Always null and not recorded, so the caller must cope with having no city screen.
  QVCityMainUICtrl* AddCityScreen(engine::GameObject*) override { return nullptr; }
  void OpenLevelPrepare(const LocalDataProto::QVLocalNpc& npc) override { levelPrepares.push_back(npc.m_id); }
  void OpenRoadMuseum() override { ++roadMuseums; }
  void HideMysticalShopButton() override { ++mysticalButtonHides; }
  void CloseHonourShop() override { ++honourShopCloses; }
  void BuyChestFromShop(QVUIItemBaseSlot* shopSlot) override { chestBuys.push_back(shopSlot); }

  std::shared_ptr<protocol::Card> itemUseCard;
  std::vector<int32_t> itemUseSkills;
  std::optional<int32_t> dispatchTaskId;
  std::vector<HubPage> hubPages;
  std::map<HubPage, std::string> hubPageNames;
  int equipmentPages = 0;
  std::string equipmentPageName;  // made as a bare object of that name when set
  std::vector<engine::GameObject*> championRoadRoots;
  std::vector<int32_t> levelPrepares;
  int roadMuseums = 0;
  int mysticalButtonHides = 0;
  int honourShopCloses = 0;
  std::vector<QVUIItemBaseSlot*> chestBuys;
  // Feature screens: each request recorded as the player would name it
  // ("collection: badges", "npc 110303801").
  void OpenCityCreaturePage(CityCreaturePage page) override {
    // Indexed by the enum's number, so the texts must stay in the order of CityCreaturePage with
    // one for each value; a value of 4 would read past the end. The same rule holds for the other
    // name tables below.
    static const char* const names[] = {"experience", "own", "showcase", "bonds"};
    features.push_back(std::string("creature page: ") + names[static_cast<int>(page)]);
  }
  void RaiseCityMailDot() override { features.push_back("mail dot"); }
  void HideCityNoviceBonus() override { features.push_back("novice bonus hidden"); }
  void ShowEffortValueTips(int64_t cardId) override { features.push_back("effort tips " + std::to_string(cardId)); }
  void OpenCreatureExchange(bool fromOtherScreen) override {
    features.push_back(fromOtherScreen ? "exchange from another screen" : "exchange");
  }
  void OpenCollection(CollectionTab tab) override {
    static const char* const names[] = {"creatures", "mounts", "badges"};
    features.push_back(std::string("collection: ") + names[static_cast<int>(tab)]);
  }
  void AnnounceBadge(int32_t badgeId) override { features.push_back("badge " + std::to_string(badgeId)); }
  void OpenWorldMap() override { features.push_back("world map"); }
  void SeekNpc(int32_t npc) override { features.push_back("npc " + std::to_string(npc)); }
  void OpenRefreshingShop(RefreshingShopPage page) override {
    static const char* const names[] = {"first", "arena", "real-time pvp", "twelve stars"};
    features.push_back(std::string("refreshing shop: ") + names[static_cast<int>(page)]);
  }
  void OpenMysticalShop() override { features.push_back("mystical shop"); }
  void OpenBackpack() override { features.push_back("backpack"); }
  void OpenGuild() override { features.push_back("guild"); }
  void OpenPveChapters() override { features.push_back("chapters"); }
  void OpenChampionChest(engine::GameObject*) override { features.push_back("champion chest"); }
  void OpenRewardTasks() override { features.push_back("reward tasks"); }
  void JumpToTaskTarget(int32_t questId) override { features.push_back("task target " + std::to_string(questId)); }
  // Title and style go into one text: the title Login with style 2 gives "activity page Login 2".
  void OpenActivityPage(const std::string& title, int32_t openStyle) override {
    features.push_back("activity page " + title + " " + std::to_string(openStyle));
  }
  void CloseActivitySubPages() override { features.push_back("activity sub pages closed"); }
  void OpenPvpScreen(PvpScreen screen) override {
    static const char* const names[] = {"gym", "real-time", "royal"};
    features.push_back(std::string("pvp: ") + names[static_cast<int>(screen)]);
  }
  void RefreshWheelNotices() override { features.push_back("wheel notices"); }
  void RefreshLuckWheelOwnNotices() override { features.push_back("luck wheel own notices"); }
  void RefreshLuckWheelNotices() override { features.push_back("luck wheel notices"); }
  // One list for all feature requests, in call order, so a test can check the order between
  // different screens. Changing a text above changes what tests have to expect here.
  std::vector<std::string> features;

  // The battle's windows: recorded; the new-creature window keeps at once
  // when the test has not set it to wait.
  bool ShowGetCharacterWindow(const protocol::Card& card, const std::string& name, std::function<void()> keep,
                              std::function<void()> release, bool) override {
    // releasable says whether the caller passed a release callback. That callback is not called,
    // only noted.
    newCreatures.push_back({card.id, name, static_cast<bool>(release)});
    // Runs after the record is made and before this call returns, so the caller must already be
    // ready for its own keep callback; an empty one is skipped.
    if (keep) keep();
    return true;
  }
  void OpenQuickRecovery() override { ++quickRecoveries; }
  void BattleStartTutorial(int32_t instanceId) override { battleGuides.push_back(instanceId); }
  // Returns true as if the window had opened; the position and the flag are not recorded.
  bool OpenPickUpWindow(const protocol::ItemMsg& item, engine::Vector3, bool) override {
    pickUps.push_back(item);
    return true;
  }
  struct NewCreature {
    int64_t cardSerial;
    std::string name;
    bool releasable;
  };
  std::vector<NewCreature> newCreatures;
  int quickRecoveries = 0;
  std::vector<int32_t> battleGuides;
  std::vector<protocol::ItemMsg> pickUps;

 private:
  // Each interface has its own installed provider, so each base needs its own swap, and this
  // converts to the matching base. A new base class needs a swap here as well, or the client would
  // keep finding the earlier provider. They are undone in reverse order, before the recorded
  // fields are destroyed.
  ProviderSwap<QVScreens> swap_{this};
  ProviderSwap<QVTaskScreens> taskSwap_{this};
  ProviderSwap<QVPlayerScreens> playerSwap_{this};
  ProviderSwap<QVShopScreens> shopSwap_{this};
  ProviderSwap<QVPvpScreens> pvpSwap_{this};
  ProviderSwap<QVItemScreens> itemsuiSwap_{this};
  ProviderSwap<QVCreatureScreens> creaturesSwap_{this};
  ProviderSwap<QVWorldScreens> worldSwap_{this};
  ProviderSwap<QVPveScreens> pveSwap_{this};
  ProviderSwap<QVActivityScreens> activitiesSwap_{this};
  ProviderSwap<QVGuildScreens> guildSwap_{this};
};

// The map of the test's own area, recorded areas and reward; travel and music
// are only recorded.
class FakeMapView : public QVMapView {
 public:
  int32_t CurrentSceneId() const override { return currentSceneId; }
  bool CheckRecordScene(int32_t areaId) const override { return recordedAreas.count(areaId) > 0; }
  bool CheckReceiveAreaReward() const override { return areaRewardReceived; }
  // The player never arrives: currentSceneId stays what the test set, here and in LoadScene. A
  // test that needs the arrival sets it itself.
  void TransmitToTargetForSceneId(int32_t areaId, int32_t buildingCategory) override {
    travels.emplace_back(areaId, buildingCategory);
  }
  void PlayCurrentSceneBgm(bool loop) override { bgmPlays.push_back(loop); }
  void ShowTargetEmoticon(int32_t playerId, const std::string& resName) override {
    emoticons.emplace_back(playerId, resName);
  }
  void ShowPlayerDialog(int32_t playerId, const std::string& text, uint64_t chatTime) override {
    chatBubbles.push_back({playerId, text, chatTime});
  }
  void TransmitNearbyVxCenter() override { ++centreTravels; }
  void BattleClosedOnMap() override { ++battlesClosed; }
  int battlesClosed = 0;
  void LoadScene(const std::string& scene, bool isLoadTileMap) override { sceneLoads.emplace_back(scene, isLoadTileMap); }
  // Made by `makeTrainer` (none when unset); the names asked are recorded.
  engine::GameObject* CreateTrainerModel(const std::string& modelName, bool review) override {
    // Recorded before the function is asked, so a request that yields null still shows.
    trainerModels.emplace_back(modelName, review);
    return makeTrainer ? makeTrainer(modelName, review) : nullptr;
  }
  void SetModelFace(engine::GameObject* model, int face) override { faces.emplace_back(model, face); }
  void BlinkModel(engine::GameObject* model, bool on) override { blinks.emplace_back(model, on); }

  int32_t currentSceneId = 0;
  std::set<int32_t> recordedAreas;
  bool areaRewardReceived = false;
  std::vector<std::pair<int32_t, int32_t>> travels;  // area, building category
  std::vector<bool> bgmPlays;                         // the loop flag of each
  std::vector<std::pair<int32_t, std::string>> emoticons;  // player, emoticon
  struct ChatBubble {
    int32_t playerId;
    std::string text;
    uint64_t chatTime;
  };
  std::vector<ChatBubble> chatBubbles;
  int centreTravels = 0;
  std::vector<std::pair<std::string, bool>> sceneLoads;     // scene, with its tile map
  std::vector<std::pair<std::string, bool>> trainerModels;  // model name, review
  std::function<engine::GameObject*(const std::string& modelName, bool review)> makeTrainer;
  std::vector<std::pair<engine::GameObject*, int>> faces;
  std::vector<std::pair<engine::GameObject*, bool>> blinks;

 private:
  ProviderSwap<QVMapView> swap_{this};
};

// A current main task of the test's own; hand-ins are only recorded.
class FakeTaskView : public QVTaskView {
 public:
  std::optional<QVMainTask> CurrentMainTask() const override { return mainTask; }
  // mainTask is left as it is, so the completed task stays current until the test replaces it.
  void CompleteTask(const protocol::TaskData& task) override { completed.push_back(task); }
  void CheckRedPoint() override { ++redPointChecks; }
  // Walks (recorded) when the NPC is one of the main task's.
  bool MainTaskPathFinding(int32_t npcId) override {
    // npcId 0 is refused before the comparison, since a task whose completeNpc or conditionArgs is
    // 0 would otherwise match it. With completeNpc 5 and conditionArgs 7, both 5 and 7 pass and 6
    // does not.
    if (!mainTask || npcId == 0 || (mainTask->completeNpc != npcId && mainTask->conditionArgs != npcId)) return false;
    pathFindings.push_back(npcId);
    return true;
  }

  std::optional<QVMainTask> mainTask;
  std::vector<protocol::TaskData> completed;
  int redPointChecks = 0;
  std::vector<int32_t> pathFindings;

 private:
  ProviderSwap<QVTaskView> swap_{this};
};

// The platform's facts of the test's own: the locale, package files by asset
// name (none when unset), the model modes and review mode's sources.
class FakePlatformView : public QVPlatformView {
 public:
  std::string LanguageLocale() const override { return locale; }
  std::optional<std::string> PackageAsset(const std::string& assetName) const override {
    // With the function set, it alone decides which assets exist; an empty result means the
    // package has no such file.
    return packageAsset ? packageAsset(assetName) : std::nullopt;
  }
  // The three modes are independent: turning on fakeModel turns on neither doubleModels nor
  // resNeedSwitch.
  bool IsDoubleModels() const override { return doubleModels; }
  bool IsFakeModel() const override { return fakeModel; }
  bool IsResNeedSwitch() const override { return resNeedSwitch; }
  int ReviewUiType() const override { return reviewUiType; }

  // A fixed default, so code that depends on the locale gets the same answer on whatever machine
  // the test runs.
  std::string locale = "en_US";
  std::function<std::optional<std::string>(const std::string& assetName)> packageAsset;
  bool doubleModels = false;
  bool fakeModel = false;
  bool resNeedSwitch = false;
  int reviewUiType = 0;

 private:
  ProviderSwap<QVPlatformView> swap_{this};
};

}  // namespace testkit
