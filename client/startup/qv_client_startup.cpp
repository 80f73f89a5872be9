#include "client/startup/qv_client_startup.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "client/activities/qv_safari_rank_item.h"
#include "client/battle_ui/qv_battle_camera.h"
#include "client/battle_ui/qv_ui_character_use_item_window.h"
#include "client/city/qv_ui_button_fold.h"
#include "client/app/qv_ext_res_download.h"
#include "client/creatures/bonds/qv_bond_kinds.h"
#include "client/creatures/centre/qv_property_common.h"
#include "client/creatures/growth/qv_character_growth_kinds.h"
#include "client/creatures/growth/qv_character_level_kinds.h"
#include "client/creatures/screens/qv_creature_widget_kinds.h"
#include "client/items_ui/qv_items_ui_widgets.h"
#include "client/pvp/realtime/gym/qv_character_show_item.h"
#include "client/pvp/realtime/royal/qv_ui_royal_rank.h"
#include "client/pvp/realtime/royal/qv_ui_royal_settlement.h"
#include "platform/engine/world_kinds.h"
#include "client/activities/qv_activities_area.h"
#include "client/battle/qv_battle_data_mgr.h"
#include "client/battle/qv_battle_entity_manager.h"
#include "client/battle/qv_battle_item_mgr.h"
#include "client/battle/qv_battle_manager.h"
#include "client/battle/qv_buffer_rules.h"
#include "client/battle/qv_bullet_manager.h"
#include "client/battle/qv_character_entity.h"
#include "client/battle/qv_characteristic_mgr.h"
#include "client/battle/qv_combatant_seams.h"
#include "client/battle/qv_skill_data_mgr.h"
#include "client/battle/qv_skill_info.h"
#include "client/battle_ui/qv_battle_dropping_item.h"
#include "client/battle_ui/qv_battle_hp_bar.h"
#include "client/battle_ui/qv_battle_result_sources.h"
#include "client/battle_ui/qv_battle_screen.h"
#include "client/city/qv_city_area.h"
#include "client/city/qv_player_info_windows.h"
#include "client/config/elf_centre_lookup.h"
#include "client/config/qv_config_load.h"
#include "client/config/qv_localization.h"
#include "client/guild/qv_guild_area.h"
#include "client/app/qv_app_manager.h"
#include "client/core/qv_atlas_res_mgr.h"
#include "client/core/qv_avatar_mgr.h"
#include "client/core/qv_file_utils.h"
#include "client/creatures/centre/elf_center_mgr.h"
#include "client/creatures/qv_creature_scene_hooks.h"
#include "client/creatures/centre/qv_learning_machine.h"
#include "client/creatures/exchange/qv_character_cultivate_panel.h"
#include "client/creatures/exchange/qv_character_exchange_window.h"
#include "client/creatures/growth/qv_character_drop_window.h"
#include "client/creatures/growth/qv_character_unlock_skill.h"
#include "client/creatures/growth/qv_get_character_window.h"
#include "client/creatures/growth/qv_character_window.h"
#include "client/creatures/growth/qv_ui_equipment_panel.h"
#include "client/creatures/screens/qv_ui_character_slot_family.h"
#include "client/creatures/qv_character_data_mgr.h"
#include "client/creatures/screens/qv_team_screens.h"
#include "client/creatures/screens/qv_fun_collect_win.h"
#include "client/items/qv_item_data_mgr.h"
#include "client/items_ui/qv_dropping_item_pick_up_window.h"
#include "client/items_ui/qv_equipment_compound_panel.h"
#include "client/items_ui/qv_item_attr_show_panel.h"
#include "client/items_ui/qv_items_ui_hooks.h"
#include "client/items_ui/runes/qv_window_endeavor_popup.h"
#include "client/core/qv_model_parts.h"
#include "client/login/qv_login_hooks.h"
#include "client/login/qv_login_scene.h"
#include "client/login/qv_privacy_window.h"
#include "client/net/http_mgr.h"
#include "client/net/qv_android_sdk_mgr.h"
#include "client/net/qv_login_window.h"
#include "client/net/qv_platform_data_mgr.h"
#include "client/net/qv_protocol.h"
#include "client/net/qv_sdk_call_params.h"
#include "client/net/qv_sdk_mgr.h"
#include "client/player/qv_badge_data_mgr.h"
#include "client/player/qv_player.h"
#include "client/pve/qv_pve_area.h"
#include "client/activities/qv_activity_mgr.h"
#include "client/items_ui/qv_choose_equipment_window.h"
#include "client/pvp/arena/qv_arena_chart.h"
#include "client/pvp/arena/qv_arena_mgr.h"
#include "client/shop/qv_real_pvp_shop.h"
#include "client/shop/qv_risker_shop.h"
#include "client/pvp/qv_pvp_area.h"
#include "client/pvp/realtime/gym/qv_road_museum_hooks.h"
#include "client/pvp/realtime/qv_real_pvp_hooks.h"
#include "client/shop/qv_shop_area.h"
#include "client/social/qv_social_area.h"
#include "client/player/qv_story_chat_data_mgr.h"
#include "client/player/qv_user_data_mgr.h"
#include "client/startup/qv_first_battle.h"
#include "client/ui/qv_come_up_tips_window.h"
#include "client/world/qv_entity_appearence.h"
#include "client/world/qv_scene_data_mgr.h"
#include "client/world/qv_world_area.h"
#include "client/ui/qv_marquee_window.h"
#include "client/ui/qv_overlay.h"
#include "client/ui/qv_query_window.h"
#include "client/ui/qv_ui_config_tables.h"
#include "client/ui/qv_ui_data_hooks.h"
#include "client/ui/qv_ui_item_slot.h"
#include "client/ui/qv_ui_slot_kinds.h"
#include "client/ui/qv_ui_system.h"
#include "platform/engine/application.h"
#include "platform/engine/input.h"
#include "platform/engine/log.h"
#include "platform/engine/scene_manager.h"
#include "platform/uikit/localization.h"

namespace {

QVPlayer& Player() { return *QVPlayer::sharedInstance(); }
QVPlatformDataMgr& Platform() { return *QVPlatformDataMgr::SharedInstance(); }

// The player record and the backpack for the UI data store, the item slots,
// the UI system, the SDK texts and the battle.
void InstallPlayerAndItems() {
  QVItemsUiHooks::Install();
  QVBattleDroppingItem::s_openPickUpWindow = &QVDroppingItemPickUpWindow::CreateAtWorld;
  QVItemDataMgr::InstallLoader();
  QVItemDataMgr::InstallReplyRoutes();
  QVLoginHooks::Get().changeItemNameToFake = [] { QVItemDataMgr::SharedInstance()->ChangeNameToFake(); };
  QVLoginHooks::Get().changeSceneNpcsToFake = [] { QVSceneDataMgr::SharedInstance()->ChangeCharacterResNameToFake(); };
  // The player area's release (record, unlock list, red dots), then the
  // backpack and the trainer's map state: the next account starts without
  // this one's walk target, portal or conversation.
  QVLoginHooks::Get().releasePlayerData = [releasePlayer = QVLoginHooks::Get().releasePlayerData] {
    if (releasePlayer) releasePlayer();
    QVItemDataMgr::SharedInstance()->ClearPbItemList();
    QVSceneDataMgr::ClearState();
  };

  QVUIDataHooks& ui = QVUIDataHooks::Get();
  ui.playerName = [] { return Player().GetName(); };
  ui.firstItemIdOfType = [](int type) { return QVItemDataMgr::GetFirstItemIdOfType(type); };
  ui.backpackCount = [](int itemId) { return QVItemDataMgr::SharedInstance()->GetPbItemCount(itemId); };

  // The item windows' hooks own the item lookups of the slots; the creature
  // lookup comes from the creature store.
  QVUIItemSlotHooks& slots = QVUIItemSlotHooks::Current();
  slots.getLocalCharacter = [](int32_t speciesId) {
    return QVCharacterDataMgr::SharedInstance()->GetLocalCharacter(speciesId);
  };

  // A gain's rising tip shows the item in a small slot.
  QVComeResourceWindow::SetIconPainter([](engine::GameObject* slot, int itemId) {
    auto item = std::make_shared<protocol::ItemMsg>();
    item->itemId = itemId;
    QVUIItemReviewSlot::Create(slot, {0, 0, 0}, true, std::move(item), true);
  });

  QVBattleItemMgr::s_playerTired = [] { return Player().GetTired(); };
  QVBattleManager::s_playerAp = [] { return Player().GetAp(); };
  QVBattleResultSources& results = QVBattleResultSources::Current();
  results.pvpBook = [] { return Player().GetPvpBook(); };
  results.lvNeedExp = [](std::int32_t lv) { return std::max(0, QVUserDataMgr::SharedInstance()->GetLvNeedExp(lv)); };
  results.avatarName = [] { return Player().m_avatarName; };
}

// The body effects of the creature-centre table in the avatar manager's form,
// rebuilt when the tables are reloaded.
const std::vector<QVAvatarMgr::BodyEffectInfo>* BodyEffects() {
  static std::shared_ptr<const LocalDataProto::QVElfCenterInfo> source;
  static std::vector<QVAvatarMgr::BodyEffectInfo> effects;
  const auto& table = QVConfigTables::Instance().elfCenter;
  if (table != source) {
    source = table;
    effects.clear();
    if (table) {
      for (const auto& row : table->m_avatarEffectInfoList) {
        QVAvatarMgr::BodyEffectInfo info;
        info.m_avatarName = row.m_avatarName;
        for (const auto& e : row.m_infoList) info.m_infoList.push_back({e.m_effectType, e.m_boneName, e.m_effectName});
        effects.push_back(std::move(info));
      }
    }
  }
  return &effects;
}

std::optional<QVAvatarMgr::Species> SpeciesOf(const LocalDataProto::QVLocalCharacterInfo* row) {
  if (!row) return std::nullopt;
  return QVAvatarMgr::Species{row->m_modelName, row->m_isFlash};
}

// Models and atlases: the platform's model modes and locale, the data folders.
void InstallModels() {
  QVAtlasResMgr::Environment atlas = QVAtlasResMgr::DefaultEnvironment();
  atlas.isDoubleModels = [] { return Platform().IsDoubleModels(); };
  atlas.isFakeModel = [] { return Platform().IsFakeModel(); };
  atlas.getLanguageLocale = [] { return Platform().GetLanguageLocale(); };
  atlas.getInnerDataPath = &QVAppManager::GetInnerDataPath;
  QVAtlasResMgr::SetEnvironment(std::move(atlas));

  QVAvatarMgr::Environment avatars;
  avatars.isFakeModel = [] { return Platform().IsFakeModel(); };
  avatars.getLocalCharacter = [](int speciesId) {
    return SpeciesOf(QVCharacterDataMgr::SharedInstance()->GetLocalCharacter(static_cast<int32_t>(speciesId)));
  };
  avatars.getOwnedCharacter = [](int64_t serialId) {
    return SpeciesOf(QVCharacterDataMgr::SharedInstance()->GetLocalCharacter(serialId));
  };
  avatars.getAvatarEffectInfoList = &BodyEffects;
  QVAvatarMgr::SetEnvironment(std::move(avatars));

  QVFileUtils::s_languageLocale = [] { return Platform().GetLanguageLocale(); };
  QVFileUtils::s_innerAssetFile = [](const std::string& name) -> std::optional<std::string> {
    std::optional<std::vector<uint8_t>> bytes = QVAndroidSdkMgr::SdkGetInnerAssetFile(name);
    if (!bytes) return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
  };
  // Sprites take the review variants while the game runs under review or with substitute models.
  QVAtlasResMgr::InstallSpriteHooks();
  QVCombatantSeams::s_setBallTexForReview = [](engine::GameObject* ball) {
    if (QVAppManager::IsApCheck()) QVAppManager::SetBallTexForReview(ball);
  };
}

// The battle: its data, abilities and screen, and the first battle of a new
// account launched from the login.
void InstallBattle() {
  QVCharacterDataMgr::Install();
  // The detail window's way back to the world map's nearest creature centre.
  QVCharacterWindowHooks::Get().openRuneWindow = [](const protocol::Card& card) { QVWindowEndeavorPopUp::CreateWindow(card); };
  QVCharacterWindowHooks::Get().transmitNearbyVxCenter = [] {
    QVSceneDataMgr::SharedInstance()->TransmitNearbyVxCenter();
  };
  // The equipment panel's property lines and compound panel, from the item windows.
  QVEquipmentPanelHooks::Get().equipmentPropertyText = &QVItemAttrShowPanel::EquipmentPropertyText;
  QVEquipmentPanelHooks::Get().createCompoundPanel = [](engine::GameObject* parent, QVUIItemBaseSlot* cell) {
    QVEquipmentCompoundPanel* panel = QVEquipmentCompoundPanel::CreateEquipmentCompound(parent, cell);
    return panel ? panel->gameObject() : nullptr;
  };
  QVSkillDataMgr::InstallLoader();
  QVCharacteristicMgr::InstallHooks();
  // A skill record that does not fit its profile is shown in a one-button dialog without a title.
  QVSkillInfo::SetTableErrorNotifier([](const std::string& text) {
    QVQueryWindow::ShowQueryWindow("", text, uikit::Localization::Get("CONFIRM"), "", nullptr, nullptr, true);
  });
  // Future Sight and Doom Desire strike with the projectile stored when they were used.
  QVBufferRules::seams().launchDelayedAttack = [](QVCharacterBuffer* delayed, QVCharacterEntity* target) {
    QVBulletManager::LaunchStoredAttack(delayed, target);
  };
  QVBattleDataMgr::InstallReplyRoutes();
  QVBattleScreen::InstallInBattleScene();
  QVMarqueeWindow::InstallReplyRoutes();
  QVMarqueeWindow::battleRunning = [] { return QVBattleEntityManager::GetInstance() != nullptr; };
  QVBadgeDataMgr::s_battleRunning = [] { return QVBattleEntityManager::GetInstance() != nullptr; };
  QVLoginScene::onFirstBattle = [](const QVLoginScene::FirstBattle& battle) { QVFirstBattle::Start(battle); };
  QVBattleEntityManager::s_backFromFirstBattle = &QVFirstBattle::BackToLogin;

  QVCharacterDataSources sources = QVCharacterDataMgr::Sources();
  sources.getLocalItemInfo = &QVItemDataMgr::GetLocalItemInfo;
  sources.currentSceneId = [] { return QVSceneDataMgr::SharedInstance()->currentSceneId(); };
  QVCharacterDataMgr::SetSources(std::move(sources));

  // A caught creature is greeted by the new-creature window; a window that
  // cannot open answers "keep" at once, so the battle never waits on it.
  QVCharacterEntity::s_showGetCharacterWindow = [](const protocol::Card& card, const std::string& name,
                                                   QVCharacterEntity::CatchAnswer keep,
                                                   QVCharacterEntity::CatchAnswer release, bool isToMail) {
    const bool releasable = static_cast<bool>(release);
    QVGetCharacterWindow* window =
        releasable ? QVGetCharacterWindow::Create(card, name, keep, std::move(release), isToMail)
                   : QVGetCharacterWindow::Create(card, name, keep, keep, isToMail, true);
    if (!window && keep) keep();
  };

  // The battle's level-ups open the creature level-up window and, after the battle, the skill offers.
  QVBattleHpBar::s_openLevelUpWindow = [](const protocol::Card& card) { return QVCharacterLevelUpWindow::Create(card); };
  QVBattleResultSources::Current().checkAndDoReplaceSkill = [](const std::vector<std::pair<protocol::Card, std::int32_t>>& cards) {
    std::vector<QVCharacterLevelUpUnlockSkill::CharacterInfo> list;
    for (const auto& [card, oldLv] : cards) list.push_back({oldLv, card});
    QVCharacterLevelUpUnlockSkill::CheckAndDoReplaceSkill(std::move(list));
  };
}

// The login: the scene the application manager loads at start, on a session's
// expiry and after the first battle; session ids and failures of the login
// replies, the update link, quitting, and the tables' language switch.
void InstallLogin() {
  // The account server comes from the platform configuration, never from here.
  engine::SceneManager::RegisterScene(QVAppManager::GetLoginWindowSceneName(), [] {
    auto* scene = engine::GameObject::Create("LoginWindow")->AddComponent<QVLoginScene>();
    if (!scene->Open())
      engine::Debug::LogError(std::string("client start-up: the login layout \"") + QVLoginScene::kAsset + "\" is missing");
  });
  // The login window's texts, the language the tables and texts start in: the platform's.
  QVLoginWindow::SetLocalizer([](std::string_view key) { return uikit::Localization::Get(key); });
  QVLocalization::SetLocaleSource([]() -> std::optional<std::string> { return Platform().GetLanguageLocale(); });
  QVNetworkProtocol::QVProtocol::SetLoginHooks(QVNetworkProtocol::QVProtocol::DefaultLoginHooks());
  QVLoginScene::openUrl = [](const std::string& url) { QVSdkMgr::OpenWebview(url); };
  // The SDK bridge's own popups speak the player's language; the back keys go to the SDK.
  QVAndroidSdkMgr::SetLocalizer([](std::string_view key) { return uikit::Localization::Get(key); });
  QVAndroidSdkMgr::SetBackKeySource([] {
    return engine::Input::GetKeyDown(engine::KeyCode::Escape) || engine::Input::GetKeyDown(engine::KeyCode::Home);
  });
  QVLoginScene::quitApplication = &engine::Application::Quit;
  QVPrivacyWindow::quitApplication = &engine::Application::Quit;
  QVUIConfigTables::Hooks tables = QVUIConfigTables::GetHooks();
  tables.isMultiLang = [] { return Platform().IsMultiLang(); };
  QVStoryChatDataMgr::isMultiLang = [] { return Platform().IsMultiLang(); };
  QVUIConfigTables::SetHooks(std::move(tables));
  // The opening's mascot changes faces on its skinned meshes.
  QVLoginHooks::Get().setEmoji = [](engine::GameObject* model, int face) {
    QVCharacterDataMgr::SetEmoji(QVModelUtils::SkinnedRenderers(model, true), face);
  };
  // The creation stage dresses its two heroes as the map does.
  QVLoginHooks::Get().createHeroAppearence = [](const std::string& model, bool review) -> engine::GameObject* {
    QVEntityAppearence* hero =
        review ? QVEntityAppearence::CreateAppearence(model, 0, false) : QVEntityAppearence::CreateAppearence(model);
    return hero ? hero->gameObject() : nullptr;
  };
}

// Load step 9 fills the config layer's copies of the UI text tables; the UI
// system then reads its own tables and runs the loads the feature areas hook
// in (sign-in, activities, the creature centre), as the step's name says.
// The arena's reads of the activity manager and its way to the honour shop.
void InstallArenaHooks() {
  QVArenaMgr::hooks().resetAllowance = [] {
    QVActivityMgr* entry = QVActivityMgr::Instance();
    return entry ? entry->m_PvpTimes : 0;
  };
  QVArenaMgr::hooks().openHonourShop = [] { QVRiskerShopWindow::CreateArenaShop(); };
  QVArenaMgr::hooks().chooseFruit = [](const protocol::Card& card) {
    QVChooseEquipmentWindow::Create(QVChooseEquipmentWindow::E_FRUIT, [] {}, [] {}, std::make_shared<protocol::Card>(card), 1);
  };
  QVArenaChartMgr::hooks().showProfile = [](const protocol::ChallengeTarget& playerInfo) {
    PlayerInfoPanel::CreatePlayerInfoWin(playerInfo);
  };
  QVRealPvpShopPanel::CloseHonorShop() = [] {
    if (QVArenaMgr* arena = QVArenaMgr::Instance()) arena->CloseHonorShop();
  };
}

// The gym showcase's NPC trainers and the place of its player panel.
void InstallGymHooks() {
  QVRoadMuseumHooks& gym = QVRoadMuseumHooks::Current();
  gym.getNpcInfo = [](int32_t npcId) { return QVSceneDataMgr::SharedInstance()->GetNpcInfo(npcId); };
  gym.placePlayerInfo = [](engine::GameObject* panel, float y, float transY) {
    if (auto* shown = panel ? panel->GetComponent<QVPlayerInfoShowWindow>() : nullptr) shown->ResetPos(y, transY);
  };
}

// Every component kind a window layout names, registered before any window
// opens rather than by the first window of each area.
void InstallLayoutKinds() {
  qvui::RegisterLayoutKinds();
  engine::RegisterWorldComponentKinds();
  QVModelUtils::EnsureComponentKinds();
  QVEntityAppearence::RegisterLayoutKinds();
  QVBattleScreen::RegisterLayoutKinds();
  RegisterBattleCameraKinds();
  RegisterDroppingItemKinds();
  battle_ui::RegisterUseItemWindowKinds();
  items_ui::RegisterKinds();
  QVCreatureWidgetKinds::Register();
  QVCharacterGrowthKinds::Register();
  QVCharacterLevelKinds::Register();
  QVBondKinds::Register();
  qv_property::RegisterKinds();
  QVExternalResDownloadWindow::RegisterKind();
  QVUIButtonFold::RegisterKind();
  SafariRankItem::RegisterKind();
  QVCharacterShowItem::RegisterKind();
  QVUIRoyalRank::RegisterKind();
  QVUIRoyalSettlement::RegisterKind();
}

void InstallUiTablesStep() {
  static const std::function<void()> configTables = QVConfigLoad::Steps()[8].run;
  QVConfigLoad::SetLoader(9, [] {
    configTables();
    if (QVUISystem* ui = QVUISystem::Instance()) ui->LoadXmlData();
  });
}

// Trainer models in windows come from the world map's appearance builder;
// the real-time rooms show players through the player info panel.
void InstallAppearances() {
  QVUISystem::hooks().createAppearence = [](const std::string& modelName) -> engine::GameObject* {
    QVEntityAppearence* model = QVEntityAppearence::CreateAppearence(modelName);
    return model ? model->gameObject() : nullptr;
  };
  QVRealPvpHooks::Current().createAppearence = [](const std::string& modelName,
                                                  engine::GameObject* parent) -> engine::GameObject* {
    QVEntityAppearence* model = QVEntityAppearence::CreateAppearence(modelName);
    if (!model) return nullptr;
    if (parent) model->gameObject()->SetParent(parent, false);
    return model->gameObject();
  };
  QVRealPvpHooks::Current().playerInfoShow = [](const protocol::ChallengeTarget& playerInfo, engine::GameObject* parent,
                                                engine::GameObject* panel) -> engine::GameObject* {
    if (auto* shown = panel ? panel->GetComponent<QVPlayerInfoShowWindow>() : nullptr) {
      shown->Show(playerInfo);
      return panel;
    }
    QVPlayerInfoShowWindow* made = QVPlayerInfoShowWindow::Create(playerInfo, parent);
    return made ? made->gameObject() : nullptr;
  };
}

// The creature centre, the learning machine and the exchange window, with
// their ways to the creature detail, the new-creature and drop windows.
void InstallCreatureCentre() {
  ElfCenterMgr::Install();
  ElfCenterMgr::InstallHomePage();
  QVLearningMachine::Install();
  QVSceneDataMgr::InstallCreatureHooks();
  QVCharacterExchangeWindow::InstallActions();
  QVExchangeHooks::Get().getCharacterWindow = [](const protocol::Card& card, const std::string& name,
                                                 std::function<void()> confirm, std::function<void()> cancel) {
    QVGetCharacterWindow::Create(card, name, std::move(confirm), std::move(cancel));
  };
  QVExchangeHooks::Get().characterDropWindow = [](int32_t speciesId) { QVCharacterDropWindow::Create(speciesId); };
  ElfCenterHooks::Current().openCharacterWindow = [](std::shared_ptr<protocol::Card> card) {
    if (card) QVCharacterWindow::Create(QVCharacterWindow::MakeItem(std::move(card)));
  };
  ElfCenterHooks::Current().checkAndDoReplaceSkill = [](const std::vector<std::pair<protocol::Card, int32_t>>& cards) {
    if (const auto& offer = QVBattleResultSources::Current().checkAndDoReplaceSkill) offer(cards);
    else engine::Debug::LogWarning("creature centre: no skill replacement offer yet");
  };
  QVUICharacterCollectedSlot::s_openCharacterWindow = [](std::shared_ptr<QVUICharacterBaseItem> item,
                                                          std::vector<QVUICharacterBaseSlot*> list) {
    // From the heroes window: the full growth view with its equip-all and improve-all buttons.
    if (item) QVCharacterWindow::Create(std::move(item), list, true, true);
  };
}

// What each step filled, emptied again. Hook structs several steps fill are
// emptied whole by the step that owns them.
void UninstallPlayerAndItems() {
  QVItemsUiHooks::Uninstall();
  QVBattleDroppingItem::s_openPickUpWindow = nullptr;
  QVUIDataHooks::Get() = QVUIDataHooks();
  QVUIItemSlotHooks::Current() = QVUIItemSlotHooks();
  QVComeResourceWindow::SetIconPainter(nullptr);
  QVBattleItemMgr::s_playerTired = nullptr;
  QVBattleManager::s_playerAp = nullptr;
  QVBattleResultSources::Current() = QVBattleResultSources();
}

void UninstallModels() {
  QVAtlasResMgr::SetEnvironment(QVAtlasResMgr::DefaultEnvironment());
  QVAvatarMgr::SetEnvironment({});
  QVFileUtils::s_languageLocale = nullptr;
  QVFileUtils::s_innerAssetFile = nullptr;
  QVAtlasResMgr::UninstallSpriteHooks();
  QVCombatantSeams::s_setBallTexForReview = nullptr;
}

void UninstallBattle() {
  QVCharacterDataMgr::Uninstall();
  QVCharacterWindowHooks::Get() = QVCharacterWindowHooks();
  QVEquipmentPanelHooks::Get() = QVEquipmentPanelHooks();
  QVCharacteristicMgr::UninstallHooks();
  QVSkillInfo::SetTableErrorNotifier(nullptr);
  QVBufferRules::seams().launchDelayedAttack = nullptr;
  QVBattleScreen::UninstallFromBattleScene();
  QVMarqueeWindow::battleRunning = nullptr;
  QVBadgeDataMgr::s_battleRunning = nullptr;
  QVLoginScene::onFirstBattle = nullptr;
  QVBattleEntityManager::s_backFromFirstBattle = nullptr;
  QVCharacterDataMgr::SetSources({});
  QVCharacterEntity::s_showGetCharacterWindow = nullptr;
  QVBattleHpBar::s_openLevelUpWindow = nullptr;
}

void UninstallLogin() {
  QVLoginHooks::Reset();
  QVLoginWindow::SetLocalizer(nullptr);
  QVLocalization::SetLocaleSource(nullptr);
  QVNetworkProtocol::QVProtocol::SetLoginHooks(QVNetworkProtocol::QVProtocol::DefaultLoginHooks());
  QVLoginScene::openUrl = nullptr;
  QVAndroidSdkMgr::SetLocalizer(nullptr);
  QVAndroidSdkMgr::SetBackKeySource(nullptr);
  QVLoginScene::quitApplication = nullptr;
  QVPrivacyWindow::quitApplication = nullptr;
  QVStoryChatDataMgr::isMultiLang = nullptr;
  QVUIConfigTables::SetHooks({});
}

void UninstallAppearances() {
  QVUISystem::SetHooks({});
  QVRealPvpHooks::Current() = QVRealPvpHooks();
}

void UninstallArenaHooks() {
  QVArenaMgr::hooks() = QVArenaMgr::Hooks();
  QVArenaChartMgr::hooks() = QVArenaChartMgr::Hooks();
  QVRealPvpShopPanel::CloseHonorShop() = nullptr;
}

void UninstallGymHooks() { QVRoadMuseumHooks::Current() = QVRoadMuseumHooks(); }

void UninstallCreatureCentre() {
  ElfCenterHooks::Current() = ElfCenterHooks();
  QVCreatureSceneHooks::Current() = QVCreatureSceneHooks();
  QVExchangeHooks::Get() = QVExchangeHooks();
  QVUICharacterCollectedSlot::s_openCharacterWindow = nullptr;
}

// One step of the assembly and its undo. Steps install in this order and
// uninstall in reverse, so a seam a later step chains onto an earlier one is
// taken back first.
struct AssemblyStep {
  void (*install)();
  void (*uninstall)();
};

const std::vector<AssemblyStep>& AssemblySteps() {
  static const std::vector<AssemblyStep> steps = {
      {&InstallUiTablesStep, nullptr},
      {&InstallPlayerAndItems, &UninstallPlayerAndItems},
      {&InstallModels, &UninstallModels},
      {&InstallBattle, &UninstallBattle},
      {&InstallLogin, &UninstallLogin},
      {&QVWorldArea::Install, &QVWorldArea::Uninstall},
      {&InstallAppearances, &UninstallAppearances},
      {&QVPvpArea::Install, &QVPvpArea::Uninstall},
      {&QVGuildArea::Install, &QVGuildArea::Uninstall},
      {&QVTeamScreens::Install, &QVTeamScreens::Uninstall},
      {&QVFunCollectWin::Install, nullptr},
      {&QVShopArea::Install, &QVShopArea::Uninstall},
      {&InstallArenaHooks, &UninstallArenaHooks},
      {&InstallGymHooks, &UninstallGymHooks},
      {&QVSocialArea::Install, &QVSocialArea::Uninstall},
      {&QVPveArea::Install, &QVPveArea::Uninstall},
      {&QVActivitiesArea::Install, &QVActivitiesArea::Uninstall},
      {&QVCityArea::Install, &QVCityArea::Uninstall},
      {&InstallCreatureCentre, &UninstallCreatureCentre},
  };
  return steps;
}

}  // namespace

void QVClientStartup::Install(const QVAppOptions& options) {
  InstallLayoutKinds();  // kinds stay registered for the process
  QVAppArea::Install(options);
  QVAppBridge::Install();
  for (const AssemblyStep& step : AssemblySteps()) step.install();
  engine::Debug::Log("client start-up: hooks and reply routes installed");
}

void QVClientStartup::Uninstall() {
  const std::vector<AssemblyStep>& steps = AssemblySteps();
  for (auto it = steps.rbegin(); it != steps.rend(); ++it)
    if (it->uninstall) it->uninstall();
  QVAppBridge::Uninstall();
  QVAppArea::Uninstall();
}
