// The client assembled exactly as the shipped program does: no hook, seam or
// reply route of the built areas may stay unset.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

#include "client/pvp/arena/qv_arena_mgr.h"
#include "client/creatures/growth/qv_character_equipment_slot.h"
#include "client/creatures/growth/qv_ui_equipment_panel.h"
#include "client/items_ui/qv_ui_back_use_item_window.h"
#include "client/creatures/exchange/qv_character_cultivate_panel.h"
#include "client/creatures/screens/qv_ui_character_skill_panel.h"
#include "client/creatures/screens/qv_enter_game_ui_mgr.h"
#include "client/creatures/screens/qv_new_fetter_coming_window.h"
#include "client/battle/flow/qv_attack_cntx.h"
#include "client/battle/state/qv_battle_creature_source.h"
#include "client/battle/state/qv_battle_data_mgr.h"
#include "client/battle/qv_instance_item.h"
#include "client/battle/flow/qv_battle_entity_manager.h"
#include "client/battle/presentation/qv_battle_item_mgr.h"
#include "client/battle/qv_battle_manager.h"
#include "client/battle/rules/qv_battle_team_source.h"
#include "client/battle/flow/qv_buffer_rules.h"
#include "client/battle/flow/qv_character_entity.h"
#include "client/battle/rules/qv_characteristic_context.h"
#include "client/battle/flow/qv_common_range_entity.h"
#include "client/battle/state/qv_game_utils.h"
#include "client/battle/rules/qv_real_pvp_layout.h"
#include "client/battle/presentation/qv_skill_preview.h"
#include "client/battle_ui/qv_battle_dropping_item.h"
#include "client/battle_ui/qv_battle_hp_bar.h"
#include "client/battle/flow/qv_battle_screen_view.h"
#include "client/battle_ui/qv_battle_result_modes.h"
#include "client/pvp/realtime/qv_real_pvp_data_mgr.h"
#include "client/city/qv_tutorial_data_mgr.h"
#include "client/city/qv_tutorial_mgr.h"
#include "client/city/qv_user_account_upgrade_window.h"
#include "client/app/qv_app_manager.h"
#include "client/core/qv_atlas_res_mgr.h"
#include "client/core/qv_avatar_mgr.h"
#include "client/core/qv_client_events.h"
#include "client/core/qv_file_utils.h"
#include "client/core/qv_reply_routes.h"
#include "client/core/qv_stored_settings.h"
#include "client/ui/qv_popup_window.h"
#include "client/player/qv_player.h"
#include "client/core/qv_window_services.h"
#include "client/core/qv_player_view.h"
#include "client/core/qv_player_screens.h"
#include "client/core/qv_screens.h"
#include "client/core/qv_task_screens.h"
#include "client/core/qv_shop_screens.h"
#include "client/core/qv_pvp_screens.h"
#include "client/core/qv_item_screens.h"
#include "client/core/qv_creature_screens.h"
#include "client/core/qv_world_screens.h"
#include "client/core/qv_pve_screens.h"
#include "client/core/qv_activity_screens.h"
#include "client/core/qv_guild_screens.h"
#include "client/core/qv_guild_view.h"
#include "client/core/qv_server_list_view.h"
#include "client/core/qv_creature_view.h"
#include "client/core/qv_item_view.h"
#include "client/core/qv_pve_view.h"
#include "client/core/qv_map_view.h"
#include "client/core/qv_platform_view.h"
#include "client/core/qv_task_view.h"
#include "client/items/qv_item_data_mgr.h"
#include "client/items_ui/qv_dynamic_chest_view_window.h"
#include "client/items_ui/qv_item_attr_show_panel.h"
#include "client/items_ui/qv_show_item_info_window.h"
#include "client/pve/qv_instance_data_mgr.h"
#include "client/pvp/realtime/royal/qv_royal_net_mgr.h"
#include "client/shop/qv_mystical_shop.h"
#include "client/shop/qv_real_pvp_shop.h"
#include "client/shop/qv_risker_shop.h"
#include "client/creatures/qv_ui_character_slot.h"
#include "client/creatures/screens/qv_down_formation_window.h"
#include "client/creatures/centre/elf_center_mgr.h"
#include "client/creatures/screens/qv_hand_book_panel.h"
#include "client/creatures/growth/qv_character_window.h"
#include "client/creatures/qv_character_data_mgr.h"
#include "client/creatures/screens/qv_ui_character_slot_family.h"
#include "client/config/qv_localization.h"
#include "client/login/qv_login_scene.h"
#include "client/net/qv_platform_data_mgr.h"
#include "client/startup/qv_first_battle.h"
#include "client/net/http_mgr.h"
#include "client/net/qv_protocol.h"
#include "client/startup/field_walk_test_support.h"
#include "client/startup/qv_client_startup.h"
#include "client/social/chat/qv_chatting_data_mgr.h"
#include "client/world/async_loading_scene.h"
#include "client/world/qv_scene_mgr.h"
#include "client/world/qv_city_main_ui_ctrl.h"
#include "client/world/qv_scene_data_mgr.h"
#include "client/world/qv_npc.h"
#include "client/startup/assembly_scan_test_support.h"
#include "client/startup/provider_scan_test_support.h"
#include "client/startup/seam_scan_test_support.h"
#include "client/creatures/screens/qv_fun_collect_win.h"
#include "client/ui/qv_reply_table.h"
#include "client/core/qv_install_record.h"
#include "client/config/qv_config_load.h"
#include "client/ui/qv_ui_data_mgr.h"
#include "client/ui/qv_ui_system.h"
#include "platform/engine/application.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/engine.h"
#include "platform/engine/resources.h"
#include "platform/engine/scene_manager.h"
#include "platform/engine/seam_probe.h"
#include "platform/events/messenger.h"
#include "platform/settings/settings_store.h"
#include "platform/uikit/ui_widget.h"

namespace {

// Names by the reason they are let off.
struct Reasons {
  std::map<std::string, std::string> m;
  void operator()(const char* why, std::initializer_list<const char*> names) {
    for (const char* n : names) m[n] = why;
  }
};

// Seams whose owner is not built yet, or that another part of the client
// fills while it runs, by the reason that stands above each group. An entry
// found set fails the test too, so the list shrinks as areas land.
const std::map<std::string, std::string>& Pending() {
  static const std::map<std::string, std::string> pending = [] {
    Reasons add;
    add("a test's own override; unset, the built-in behaviour serves",
        {"QVGameUtils::s_scriptedDrawForTests", "AsyncLoadingScene::s_progressForTests", "QVRoyalNetMgr::s_channelForTests"});
    add("the localisation component's when the application manager wakes it",
        {"Localization::SetLoadFunction"});
    add("a test's own override; unset, the system clock serves",
        {"QVServerTime::SetDeviceClock"});
    add("a test's own override; unset, the usage statistics are built and dropped",
        {"QVStatisticsSdk::SetTransportForTests"});
    return add.m;
  }();
  return pending;
}

// What start-up leaves in every static seam of the client.
std::map<std::string, bool> StaticSeams() {
  return {
      {"AsyncLoadingScene::s_progressForTests", bool(AsyncLoadingScene::s_progressForTests)},
      {"QVRoyalNetMgr::s_channelForTests", bool(QVRoyalNetMgr::s_channelForTests)},
      {"QVGameUtils::s_scriptedDrawForTests", bool(QVGameUtils::s_scriptedDrawForTests)},
  };
}

// What start-up leaves behind every static accessor of a function.
std::map<std::string, bool> AccessorSeams() { return {}; }

// What start-up leaves in every hook struct, member by member.
std::map<std::string, std::vector<bool>> StructSeams() { return {}; }

// Every seam the client declares, with whether it is filled now: hook struct
// members, static seams, accessors, setters (through their probes) and reply
// routes.
std::map<std::string, bool> SeamSnapshot() {
  const std::filesystem::path source(QV_SOURCE_DIR);
  static const seam_scan::Seams declared = seam_scan::ScanTree({source / "client", source / "platform"});
  std::map<std::string, bool> now;
  const auto structs = StructSeams();
  for (const auto& [name, members] : declared.structs) {
    auto it = structs.find(name);
    if (it == structs.end() || it->second.size() != members.size()) continue;  // the scan test reports it
    for (size_t i = 0; i < members.size(); ++i) now[name + "." + members[i]] = it->second[i];
  }
  for (const auto& [name, set] : StaticSeams()) now[name] = set;
  for (const auto& [name, set] : AccessorSeams()) now[name] = set;
  for (const std::string& name : declared.setters) {
    auto it = engine::SeamProbes::All().find(name);
    if (it != engine::SeamProbes::All().end()) now["setter " + name] = it->second();
  }
  for (int32_t id : QVAppManager::RoutedReplyIds()) now["reply " + std::to_string(id)] = QVReplyRoutes::Has(id);
  now["provider QVPlayerView"] = QVPlayerView::Installed();
  now["provider QVWindowServices"] = QVWindowServices::Installed();
  now["provider QVScreens"] = QVScreens::Installed();
  now["provider QVTaskScreens"] = QVTaskScreens::Installed();
  now["provider QVPlayerScreens"] = QVPlayerScreens::Installed();
  now["provider QVShopScreens"] = QVShopScreens::Installed();
  now["provider QVPvpScreens"] = QVPvpScreens::Installed();
  now["provider QVItemScreens"] = QVItemScreens::Installed();
  now["provider QVCreatureScreens"] = QVCreatureScreens::Installed();
  now["provider QVWorldScreens"] = QVWorldScreens::Installed();
  now["provider QVPveScreens"] = QVPveScreens::Installed();
  now["provider QVActivityScreens"] = QVActivityScreens::Installed();
  now["provider QVGuildScreens"] = QVGuildScreens::Installed();
  now["provider QVGuildView"] = QVGuildView::Installed();
  now["provider QVServerListView"] = QVServerListView::Installed();
  now["provider QVMapView"] = QVMapView::Installed();
  now["provider QVTaskView"] = QVTaskView::Installed();
  now["provider QVCreatureView"] = QVCreatureView::Installed();
  now["provider QVBattleCreatureSource"] = QVBattleCreatureSource::Installed();
  now["provider QVBattleTeamSource"] = QVBattleTeamSource::Installed();
  now["provider QVItemView"] = QVItemView::Installed();
  now["provider QVPveView"] = QVPveView::Installed();
  now["provider QVBattleResultModes"] = QVBattleResultModes::Installed();
  now["provider QVBattleScreenView"] = QVBattleScreenView::Installed();
  now["provider QVPlatformView"] = QVPlatformView::Installed();
  now["sprite atlas source"] = uikit::SpriteAtlasSource::Installed();
  now["client event listeners"] = QVClientEvents::ListenerCount() > 0;
  // Each route by its place among its id's routes, whichever area added it.
  for (const auto& [id, count] : QVReplyRoutes::Counts())
    for (size_t k = 1; k <= count; ++k) now["route " + std::to_string(k) + " of reply " + std::to_string(id)] = true;
  return now;
}

// A seam the snapshot does not name is an empty one.
bool Filled(const std::map<std::string, bool>& snapshot, const std::string& name) {
  auto it = snapshot.find(name);
  return it != snapshot.end() && it->second;
}

// Every seam whose state differs between the two snapshots.
void ExpectSameSeams(const std::map<std::string, bool>& before, const std::map<std::string, bool>& after,
                     const std::string& by) {
  std::set<std::string> names;
  for (const auto& [name, set] : before) names.insert(name);
  for (const auto& [name, set] : after) names.insert(name);
  for (const std::string& name : names)
    EXPECT_EQ(Filled(after, name), Filled(before, name))
        << name << (Filled(after, name) ? " stays filled after " : " is emptied by ") << by;
}

class ClientStartupTest : public testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Reset();
    events::Messenger::Reset();
    QVClientStartup::Install();
  }
  void TearDown() override {
    QVClientStartup::Uninstall();
    engine::Engine::Reset();
  }
};

TEST_F(ClientStartupTest, LeavesNoHookSeamOrReplyRouteOfTheBuiltAreasUnset) {
  const std::filesystem::path source(QV_SOURCE_DIR);
  const seam_scan::Seams declared = seam_scan::ScanTree({source / "client", source / "platform"});
  ASSERT_FALSE(declared.statics.empty());

  std::set<std::string> unset;
  std::set<std::string> checked;
  const auto structs = StructSeams();
  for (const auto& [name, members] : declared.structs) {
    auto it = structs.find(name);
    if (it == structs.end()) {
      ADD_FAILURE() << "hook struct " << name << " is not checked here: add it to StructSeams";
      continue;
    }
    ASSERT_EQ(it->second.size(), members.size()) << name << ": the header and the struct disagree";
    for (size_t i = 0; i < members.size(); ++i) {
      checked.insert(name + "." + members[i]);
      if (!it->second[i]) unset.insert(name + "." + members[i]);
    }
  }
  for (const auto& [name, members] : structs)
    EXPECT_TRUE(declared.structs.count(name)) << name << " is no longer declared as a hook struct";

  // Each declared name is checked by its table, and each table entry is still declared.
  auto checkTable = [&](const std::set<std::string>& names, const std::map<std::string, bool>& table, const char* kind,
                        const char* tableName, bool someLeft = true) {
    if (someLeft) { EXPECT_FALSE(names.empty()) << "no " << kind << " found"; }
    for (const std::string& name : names) {
      auto it = table.find(name);
      if (it == table.end()) {
        ADD_FAILURE() << kind << " " << name << " is not checked here: add it to " << tableName;
        continue;
      }
      checked.insert(name);
      if (!it->second) unset.insert(name);
    }
    for (const auto& [name, set] : table) EXPECT_TRUE(names.count(name)) << kind << " " << name << " is gone";
  };
  checkTable(declared.statics, StaticSeams(), "static seam", "StaticSeams");
  // No accessor is left in the client; the scan still knows one when it reads one.
  checkTable(declared.accessors, AccessorSeams(), "accessor", "AccessorSeams", false);
  seam_scan::Seams sample;
  seam_scan::ScanHeader("class QVSampleSlot {\n public:\n  static std::function<void(int32_t id)>& OpenView();\n};\n", sample);
  EXPECT_EQ(sample.accessors, std::set<std::string>{"QVSampleSlot::OpenView"});
  // No hook struct is left either; the scan still knows one when it reads one.
  seam_scan::ScanHeader("struct QVSampleHooks {\n  std::function<void(int32_t id)> openView;\n};\n", sample);
  EXPECT_EQ(sample.structs, (std::map<std::string, std::vector<std::string>>{{"QVSampleHooks", {"openView"}}}));

  // A setter's slot answers through the probe its own file registers.
  ASSERT_FALSE(declared.setters.empty());
  for (const std::string& name : declared.setters) {
    auto it = engine::SeamProbes::All().find(name);
    if (it == engine::SeamProbes::All().end()) {
      ADD_FAILURE() << "setter " << name << " has no probe: register one beside its slot (engine::SeamProbes)";
      continue;
    }
    checked.insert(name);
    if (!it->second()) unset.insert(name);
  }

  for (int32_t id : QVAppManager::RoutedReplyIds()) {
    const std::string route = "reply " + std::to_string(id);
    checked.insert(route);
    if (!QVReplyRoutes::Has(id)) unset.insert(route);
  }

  for (const std::string& name : unset)
    EXPECT_TRUE(Pending().count(name)) << name << " is left unset at start-up";
  for (const auto& [name, why] : Pending()) {
    EXPECT_TRUE(checked.count(name)) << "pending seam " << name << " does not exist";
    EXPECT_TRUE(!checked.count(name) || unset.count(name)) << name << " is set now: remove it from Pending (" << why << ")";
  }
}

// The player view reads the record, the window services open the common
// windows, the screens are the city's, the map view reads the world state and
// the task view is the city's while the client is assembled; taken apart, all are neutral again.
TEST_F(ClientStartupTest, TheProvidersServeUntilUninstall) {
  engine::Application::set_streamingAssetsPath(QV_UI_DATA_DIR);
  QVPlayer::sharedInstance()->SetName("Orvelle");
  QVPlayer::sharedInstance()->SetLv(17);
  EXPECT_EQ(QVPlayerView::Get().Name(), "Orvelle");
  EXPECT_EQ(QVPlayerView::Get().Level(), 17);
  QVWindowServices::Get().ShowPopup("Gate closed");
  ASSERT_NE(QVPopupWindow::m_self, nullptr);
  EXPECT_EQ(QVPopupWindow::m_self->m_contentLabel->text(), "Gate closed");

  EXPECT_TRUE(QVScreens::Installed());
  EXPECT_TRUE(QVTaskScreens::Installed());
  EXPECT_TRUE(QVPlayerScreens::Installed());
  // The launch reaches the areas that answer it: the world map's shown players.
  QVLaunchSettings launch;
  launch.playerDisplayCount = 7;
  QVClientEvents::RaiseLaunched(launch);
  EXPECT_EQ(QVSceneDataMgr::playerDisplayCount, 7);

  QVSceneDataMgr::SharedInstance()->SetCurrentSceneIdForTests(110000204);
  EXPECT_EQ(QVMapView::Get().CurrentSceneId(), 110000204);
  EXPECT_TRUE(QVTaskView::Installed());

  protocol::Card owned;
  owned.id = 4401;
  owned.cardId = 1001;
  QVCharacterDataMgr::SharedInstance()->AddPbCard(std::vector<protocol::Card>{owned});
  ASSERT_NE(QVCreatureView::Get().Card(4401), nullptr);
  EXPECT_EQ(QVCreatureView::Get().Card(4401)->cardId, 1001);
  // The result panels read the real-time PvP standing through the city.
  QVRealPvpDataMgr::SharedInstance()->m_medal = 12;
  EXPECT_EQ(QVBattleResultModes::Get().RealPvpMedal(), 12);
  // The item slots read the item table through the items area.
  EXPECT_TRUE(QVItemView::Installed());
  // The map's NPCs and the item windows read the PvE records through the PvE area.
  protocol::GetChaptersSC chapters;
  protocol::Level& passed = chapters.levels.emplace_back();
  passed.id = 5501;
  passed.passed = true;
  QVInstanceDataMgr::SharedInstance()->SetPbChapterList(chapters);
  EXPECT_TRUE(QVPveView::Get().LevelPassed(5501));
  // The locale the texts and pictures take is the platform configuration's.
  QVPlatformDataMgr::SharedInstance()->SetLanguageLocale("kr");
  EXPECT_EQ(QVPlatformView::Get().LanguageLocale(), "kr");
  EXPECT_TRUE(uikit::SpriteAtlasSource::Installed()) << "the sprites keep their gray copies with the atlases";

  QVClientStartup::Uninstall();
  EXPECT_EQ(QVClientEvents::ListenerCount(), 0u);
  EXPECT_FALSE(QVPlayerView::Installed());
  EXPECT_FALSE(QVWindowServices::Installed());
  EXPECT_FALSE(QVScreens::Installed());
  EXPECT_FALSE(QVTaskScreens::Installed());
  EXPECT_FALSE(QVPlayerScreens::Installed());
  EXPECT_EQ(QVPlayerView::Get().Level(), 0);
  EXPECT_FALSE(QVMapView::Installed());
  EXPECT_EQ(QVMapView::Get().CurrentSceneId(), 0);
  EXPECT_FALSE(QVTaskView::Installed());
  EXPECT_FALSE(QVTaskView::Get().CurrentMainTask());
  EXPECT_FALSE(QVCreatureView::Installed());
  EXPECT_EQ(QVCreatureView::Get().Card(4401), nullptr);
  QVCharacterDataMgr::SharedInstance()->ClearServerData();
  EXPECT_FALSE(QVBattleResultModes::Installed());
  EXPECT_EQ(QVBattleResultModes::Get().RealPvpMedal(), 0);
  EXPECT_FALSE(QVItemView::Installed());
  EXPECT_EQ(QVItemView::Get().ItemInfo(20001), nullptr);
  EXPECT_FALSE(QVPveView::Installed());
  EXPECT_FALSE(QVPveView::Get().LevelPassed(5501));
  QVInstanceDataMgr::ResetForTests();
  EXPECT_FALSE(QVPlatformView::Installed());
  EXPECT_EQ(QVPlatformView::Get().LanguageLocale(), "en_US");
  EXPECT_FALSE(uikit::SpriteAtlasSource::Installed());
  QVPlatformDataMgr::SharedInstance()->SetLanguageLocale("");
  engine::SettingsStore::Shared().DeleteKey(QVPlatformDataMgr::kLocaleFlagKey);
  QVRealPvpDataMgr::ResetForTests();
  QVClientStartup::Install();  // for the fixture's own uninstall
}

// Operations a shipped provider leaves to its interface's own answer, as
// "Implementation::Operation", by the reason that stands above each group.
// An entry the implementation answers itself fails the test too.
const std::map<std::string, std::string>& InterfaceAnswers() {
  static const std::map<std::string, std::string> kept = [] {
    Reasons add;
    add("the interface's own answer reads the loaded creature and item tables, the ones the collection reads",
        {"QVCreatureBattleSource::GetGrowSkillList(int32_t,vector<int32_t>&) const",
         "QVCreatureBattleSource::GetStudySkillList(int32_t,vector<int32_t>&) const"});
    return add.m;
  }();
  return kept;
}

// An interface's default answers empty or 0: a shipped provider that keeps
// one serves a neutral answer where the client expects the real one.
TEST_F(ClientStartupTest, EveryShippedProviderAnswersEachOperationOfItsInterface) {
  const std::filesystem::path source(QV_SOURCE_DIR);
  const auto kept = provider_scan::KeptDefaults(provider_scan::ScanTree({source / "client", source / "platform"}));
  for (const char* iface : {"QVBattleCreatureSource", "QVBattleTeamSource", "QVScreens", "QVBattleScreenView", "QVPlayerView"})
    ASSERT_TRUE(kept.count(iface)) << iface << " is not read as a provider interface";
  std::set<std::string> found;
  for (const auto& [iface, impls] : kept) {
    EXPECT_FALSE(impls.empty()) << iface << " has no shipped implementation";
    for (const auto& [impl, ops] : impls)
      for (const std::string& op : ops) {
        found.insert(impl + "::" + op);
        EXPECT_TRUE(InterfaceAnswers().count(impl + "::" + op))
            << impl << " leaves " << iface << "'s " << op << " to the interface's default";
      }
  }
  for (const auto& [name, why] : InterfaceAnswers())
    EXPECT_TRUE(found.count(name)) << name << " is answered by its implementation now: remove it (" << why << ")";

  // The scan tells overloads apart and sees an operation a provider leaves.
  provider_scan::Scan sample;
  provider_scan::ScanText(
      "class QVSampleView {\n public:\n  virtual ~QVSampleView() = default;\n"
      "  virtual int Count(const protocol::Card& card) const { return 0; }\n"
      "  virtual int Count(std::int32_t id) const = 0;\n  static void Install(QVSampleView* view);\n};\n"
      "class SampleNeutral final : public QVSampleView, public QVNeutralLog {};\n"
      "class QVSampleShop final : public QVSampleView {\n  int Count(std::int32_t) const override;\n};\n",
      sample);
  const auto sampleKept = provider_scan::KeptDefaults(sample);
  ASSERT_TRUE(sampleKept.count("QVSampleView"));
  EXPECT_EQ(sampleKept.at("QVSampleView"),
            (std::map<std::string, std::set<std::string>>{{"QVSampleShop", {"Count(constCard&) const"}}}));
}

// Names the client's code runs or opens that have nothing to open yet; the
// reason stands above each group. An entry that resolves fails the test too.
const std::map<std::string, std::string>& Waived() {
  static const std::map<std::string, std::string> waived = [] {
    Reasons add;
    add("the skill preview goes back to a city scene only when one is registered; the client's city is "
        "the map scene of its area, which it loads instead",
        {"scene City"});
    return add.m;
  }();
  return waived;
}

// Checks each name found: resolved, or waived; a waived name that resolves
// or is no longer found fails as well.
void ExpectResolved(const std::set<std::string>& found, const std::function<bool(const std::string&)>& resolves,
                    const char* what, const char* prefix) {
  ASSERT_FALSE(found.empty()) << "no " << what << " found in the sources";
  for (const std::string& name : found) {
    const bool waived = Waived().count(prefix + name) > 0;
    if (resolves(name)) {
      EXPECT_FALSE(waived) << what << " \"" << name << "\" resolves now: remove it from Waived";
    }
    else
      EXPECT_TRUE(waived) << what << " \"" << name << "\" does not resolve after start-up";
  }
}

TEST_F(ClientStartupTest, EveryWindowTheClientShowsByNameHasItsLayoutAndItsManager) {
  engine::Application::set_streamingAssetsPath(QV_UI_DATA_DIR);
  const std::set<std::string> names = assembly_scan::WindowNames(std::filesystem::path(QV_SOURCE_DIR) / "client");
  ASSERT_TRUE(names.count("QVActivity"));
  QVUISystem* ui = QVUISystem::Instance();
  ExpectResolved(
      names,
      [ui](const std::string& n) {
        if (!engine::Resources::Load("Windows/" + n)) return false;
        // A feature's window opens empty without its own manager.
        return !QVUISystem::IsFeatureUI(n) || (ui->GetUIMgr(n) && !ui->IsPlaceholderMgr(n));
      },
      "window", "window ");
}

// A scene the code loads, asks for or compares the active scene with is
// one the start-up registers.
TEST_F(ClientStartupTest, EverySceneNameTheCodeUsesIsRegistered) {
  const std::set<std::string> names = assembly_scan::SceneNamesInCode(std::filesystem::path(QV_SOURCE_DIR) / "client");
  ASSERT_TRUE(names.count(QVSkillActionReviewMgr::kSceneName));
  ExpectResolved(names, [](const std::string& n) { return engine::SceneManager::HasScene(n); }, "scene", "scene ");
}

TEST_F(ClientStartupTest, EveryComponentKindALayoutNamesIsRegistered) {
  const std::set<std::string> kinds = assembly_scan::LayoutKinds(QV_UI_DATA_DIR);
  ASSERT_TRUE(kinds.count("UILabel"));
  ExpectResolved(kinds, [](const std::string& k) { return engine::ComponentRegistry::IsRegistered(k); },
                 "layout kind", "kind ");
}

TEST_F(ClientStartupTest, TheLoginSceneIsTheRealLoginWindowOnTheConfiguredAccountServerAgainAfterTheFirstBattle) {
  engine::Application::set_streamingAssetsPath(QV_UI_DATA_DIR);
  QVPlatformDataMgr* platform = QVPlatformDataMgr::SharedInstance();
  EXPECT_EQ(QVLocalization::GetLocale(), platform->GetLanguageLocale()) << "the start-up names the locale's source";

  engine::SceneManager::LoadScene(QVAppManager::GetLoginWindowSceneName());
  engine::Engine::RunFrame();
  auto* scene = engine::FindObjectOfType<QVLoginScene>();
  ASSERT_NE(scene, nullptr) << "the login scene is an empty scene";
  ASSERT_NE(scene->window(), nullptr);
  EXPECT_EQ(scene->loginUrl, platform->GetLoginUrl()) << "the account server is the platform configuration's";
  EXPECT_NE(scene->Find("Camera/LoginPanel/ConfirmBtn"), nullptr);

  // Back from the first battle: a login scene of its own again.
  QVFirstBattle::BackToLogin();
  engine::Engine::RunFrame();
  engine::Engine::RunFrame();
  auto* again = engine::FindObjectOfType<QVLoginScene>();
  ASSERT_NE(again, nullptr);
  EXPECT_NE(again->window(), nullptr);
  EXPECT_EQ(engine::SceneManager::activeSceneName(), "LoginWindow");
}

// Back at the login window, the trainer's map state goes with the account:
// a walk target or portal left over would steer the next account's trainer.
TEST_F(ClientStartupTest, BackAtTheLoginWindowTheTrainersWalkPortalAndRecordedScenesAreGone) {
  engine::Application::set_streamingAssetsPath(QV_UI_DATA_DIR);
  QVSceneDataMgr* world = QVSceneDataMgr::SharedInstance();
  world->GetRecordSceneIdList("110000001_110000005");
  world->GetAreaRewardList("110000001");
  QVSceneDataMgr::m_CurrentTransmitName = "110000005_to_110000001";
  QVSceneDataMgr::npcId = 20001;
  QVSceneDataMgr::playerState = QVSceneDataMgr::PlayerState::Transmit;

  engine::SceneManager::LoadScene(QVAppManager::GetLoginWindowSceneName());
  engine::Engine::RunFrame();
  ASSERT_NE(engine::FindObjectOfType<QVLoginScene>(), nullptr);
  EXPECT_EQ(QVSceneDataMgr::m_CurrentTransmitName, "");
  EXPECT_EQ(QVSceneDataMgr::npcId, 0);
  EXPECT_EQ(QVSceneDataMgr::playerState, QVSceneDataMgr::PlayerState::Birth);
  EXPECT_FALSE(world->CheckRecordScene(110000001));
  EXPECT_TRUE(world->AreaRewardIdList().empty());
}

TEST_F(ClientStartupTest, BackAtTheLoginScreenTheLastLoginsChatIsForgotten) {
  engine::Application::set_streamingAssetsPath(QV_UI_DATA_DIR);
  QVChattingDataMgr* before = QVChattingDataMgr::SharedInstance();
  protocol::GetChatSC reply;
  protocol::ChatMsg line;
  line.chatTime = 1000;
  line.chatStr = "See you at the ferry";
  reply.worldChatList.push_back(line);
  reply.playerChatList.push_back(line);
  before->UpdateChattingMsgList(reply);
  before->IsShowChatState = false;
  ASSERT_TRUE(before->IsPrivateChatHaveRed);

  engine::SceneManager::LoadScene(QVAppManager::GetLoginWindowSceneName());
  engine::Engine::RunFrame();
  ASSERT_NE(engine::FindObjectOfType<QVLoginScene>(), nullptr);
  QVChattingDataMgr* after = QVChattingDataMgr::SharedInstance();
  EXPECT_TRUE(after->GetWorldChattingList().empty());
  EXPECT_TRUE(after->GetPrivateChattingList().empty());
  EXPECT_FALSE(after->IsPrivateChatHaveRed);
  EXPECT_TRUE(after->IsShowChatState);
}

TEST_F(ClientStartupTest, TheAdventureBattleIsTheFixedOneWaveBattleOnTheTownMap) {
  QVInstanceItem::TESTCASE_EnterBattle();
  const auto& battle = QVBattleDataMgr::SharedInstance()->m_currInstanceInfo;
  ASSERT_TRUE(battle.has_value());
  EXPECT_EQ(battle->m_id, 110109999);
  EXPECT_EQ(battle->m_type, QVInstanceType::E_TYPE_NORMAL);
  EXPECT_EQ(battle->m_mapIdNameList, std::vector<std::string>{"map_01_01"});
  ASSERT_TRUE(battle->m_localLevelInfo.has_value());
  EXPECT_EQ(battle->m_localLevelInfo->m_id, 110109999);
  ASSERT_EQ(battle->m_localLevelInfo->m_waveList.size(), 1u);
  EXPECT_EQ(battle->m_localLevelInfo->m_waveList[0].m_id, 1);
  EXPECT_EQ(battle->m_localLevelInfo->m_waveList[0].m_startDialog, 500020001);
  EXPECT_EQ(battle->m_localLevelInfo->m_waveList[0].m_endDialog, 500020007);
  QVBattleDataMgr::SharedInstance()->m_currInstanceInfo.reset();
}

TEST_F(ClientStartupTest, TheChampionRoadGoToLeavesNoEntryWindowOrGoToFlagBehind) {
  engine::Application::set_streamingAssetsPath(QV_UI_DATA_DIR);
  QVUIDataMgr* data = QVUIDataMgr::Instance();
  data->goActivityStyle() = 0;
  data->OpenUI(800300016);
  EXPECT_EQ(data->goActivityStyle(), 0) << "the entry window went with the other screens";
  EXPECT_FALSE(QVUISystem::Instance()->IsOpened("QVActivity"));
}

// Places that subscribe reply handlers for the process only once something
// after the start-up calls them, by the reason that stands above each group.
// An entry the start-up subscribes, or that subscribes nothing, fails too.
const std::map<std::string, std::string>& SubscribedLater() {
  static const std::map<std::string, std::string> later = [] {
    Reasons add;
    add("a named window's manager, made by its area's start-up: it hears its window's own requests from the window's "
        "first opening",
        {"QVArenaMgr::Init", "QVArenaChartMgr::Init", "QVEnterGameUIMgr::Init", "ElfCenterMgr::Init", "QVMailboxMgr::Init",
         "QVDefendCrystalMgr::Init", "QVActivityMgr::Init", "QVShopMgr::Init", "QVLightTempleMgr::Init",
         "QVGuildMgr::AddWebListener", "QVluckWheelMgr::AddWebListener", "QVActivityIngMgr::Subscribe",
         "QVRegnMgr::Subscribe"});
    add("the UI system's shared table listens from the UI system's Init, which the window root the boot step makes "
        "runs before the first request",
        {"QVUISystem::Init"});
    add("a window's own table or route, taken down when the window goes",
        {"QVActivityPreferentialMarketWindow::Awake", "QVNewbiePrivilegeWindow::Awake",
         "QVCharacterUnLockSkillWindow::Awake"});
    add("the friend-fight rules come with each login's first scene frame, which sets them up; the login's end "
        "takes them down",
        {"QVInteractionDataMgr::InitData"});
    return add.m;
  }();
  return later;
}

// Whether the scanned place subscribed something after `mark`.
bool SubscribedSince(const assembly_scan::SubscriptionSite& site, uint64_t mark) {
  std::vector<QVReplySite> now = QVReplyTable::StandingSites();
  for (const QVReplySite& route : QVReplyRoutes::Sites()) now.push_back(route);
  return std::ranges::any_of(now, [&](const QVReplySite& s) {
    return s.stamp > mark && assembly_scan::SameSite(site, s.file, s.function);
  });
}

// A reply handler kept for the process that only a store's first use
// subscribes misses every reply before that use (the login's own scene frame
// among them): each is subscribed by the start-up, its area's installer.
TEST(ClientStartupReplies, EveryHandlerKeptForTheProcessIsSubscribedByTheStartUp) {
  engine::Engine::Reset();
  events::Messenger::Reset();
  const std::set<assembly_scan::SubscriptionSite> sites =
      assembly_scan::SubscriptionSites(std::filesystem::path(QV_SOURCE_DIR) / "client");
  ASSERT_TRUE(sites.count({"client/world/qv_scene_data_mgr.cpp", "QVSceneDataMgr::InstallReplies"}));
  const uint64_t mark = QVReplySite::Latest();
  QVClientStartup::Install();
  std::set<std::string> found;
  for (const assembly_scan::SubscriptionSite& site : sites) {
    found.insert(site.function);
    const bool later = SubscribedLater().count(site.function) > 0;
    if (SubscribedSince(site, mark)) {
      EXPECT_FALSE(later) << site.function << " (" << site.file << ") is subscribed by the start-up now: remove it from SubscribedLater";
    } else {
      EXPECT_TRUE(later) << site.function << " (" << site.file
                         << ") subscribes reply handlers only when something makes or opens it: subscribe them from its area's installer";
    }
  }
  for (const auto& [name, why] : SubscribedLater())
    EXPECT_TRUE(found.count(name)) << name << " subscribes nothing any more: remove it from SubscribedLater (" << why << ")";
  QVClientStartup::Uninstall();
  engine::Engine::Reset();
}

// The scan finds a store of the usual shape that listens from its constructor.
TEST(ClientStartupReplies, TheScanFindsAStoreThatListensFromItsConstructor) {
  const std::filesystem::path root = std::filesystem::temp_directory_path() / ("qv_scan_" + std::to_string(::getpid()));
  std::filesystem::create_directories(root / "client" / "garden");
  std::ofstream(root / "client" / "garden" / "qv_seed_mgr.cpp")
      << "#include \"client/garden/qv_seed_mgr.h\"\n\n"
         "QVSeedMgr* QVSeedMgr::SharedInstance() {\n  static QVSeedMgr* self = new QVSeedMgr();\n  return self;\n}\n\n"
         "QVSeedMgr::QVSeedMgr() {\n  m_replies.On<protocol::SeedSC>(kSeeds, [this](const auto& m) { Take(m); })\n"
         "      .Listen();  // for the process\n}\n\n"
         "void QVSeedWindow::OnEnable() { m_replies.Listen(this); }\n";
  const auto sites = assembly_scan::SubscriptionSites(root / "client");
  std::filesystem::remove_all(root);
  EXPECT_EQ(sites, (std::set<assembly_scan::SubscriptionSite>{{"client/garden/qv_seed_mgr.cpp", "QVSeedMgr::QVSeedMgr"}}));
  EXPECT_TRUE(assembly_scan::SameSite(*sites.begin(), "/src/qv/client/garden/qv_seed_mgr.cpp", "QVSeedMgr::QVSeedMgr()"));
  EXPECT_FALSE(assembly_scan::SameSite(*sites.begin(), "/src/qv/client/garden/qv_seed_mgr.cpp", "void QVSeedMgr::Take()"));
}

// What stands in every registry now: scenes, component kinds, each load
// step's loader (by its type), the UI managers an area made (a feature's
// placeholder is the UI system's own), the shared instances made under an
// install record, the notice tables listening and the client event listeners.
std::set<std::string> Registrations() {
  std::set<std::string> names;
  for (const std::string& scene : engine::SceneManager::SceneNames()) names.insert("scene " + scene);
  for (const std::string& kind : engine::ComponentRegistry::Kinds()) names.insert("kind " + kind);
  for (const QVConfigLoad::Step& step : QVConfigLoad::Steps())
    names.insert("loader of step " + std::to_string(step.number) + ": " + step.run.target_type().name());
  QVUISystem* ui = QVUISystem::Instance();
  for (const auto& [name, mgr] : ui->uiMgrs)
    if (!ui->IsPlaceholderMgr(name)) names.insert("UI manager " + name);
  std::map<std::string, int> made;
  for (const std::string& name : QVInstallRecord::MadeSingletons()) names.insert("made " + name + " #" + std::to_string(++made[name]));
  for (const QVReplySite& site : QVReplyTable::StandingSites())
    names.insert("notice table of " + site.function + " in " + std::filesystem::path(site.file).filename().string());
  names.insert("client event listeners: " + std::to_string(QVClientEvents::ListenerCount()));
  return names;
}

// Uninstall undoes every install, each area its own: what a test or a restart
// finds afterwards is what stood before the client was assembled, before the
// engine's reset would hide a scene or object left behind.
TEST(ClientStartupUninstall, LeavesEverySeamRouteSceneAndKindAsItStoodBeforeInstall) {
  engine::Engine::Reset();
  events::Messenger::Reset();
  QVUISystem::Instance()->ResetForTests();
  QVConfigLoad::ResetForTests();
  const std::map<std::string, bool> before = SeamSnapshot();
  const std::set<std::string> registeredBefore = Registrations();
  QVClientStartup::Install();
  const std::map<std::string, bool> installed = SeamSnapshot();
  const std::set<std::string> registeredInstalled = Registrations();
  QVClientStartup::Uninstall();
  const std::map<std::string, bool> after = SeamSnapshot();
  const std::set<std::string> registeredAfter = Registrations();
  engine::Engine::Reset();

  size_t filledByInstall = 0;
  for (const auto& [name, set] : installed) filledByInstall += set && !Filled(before, name);
  // Most of what start-up fills is reply routes and providers now, each of them by Install.
  for (const auto& [name, set] : installed)
    if (name.starts_with("provider ") || name.starts_with("reply ")) {
      EXPECT_TRUE(set && !Filled(before, name)) << name << " is not filled by Install";
    }
  EXPECT_GT(filledByInstall, 50u) << "the snapshot misses the seams start-up fills";
  ExpectSameSeams(before, after, "Uninstall");

  EXPECT_TRUE(registeredInstalled.count("scene " + QVAppManager::GetLoginWindowSceneName()));
  EXPECT_GT(registeredInstalled.size(), registeredBefore.size() + 50) << "start-up registers the layouts' kinds";
  for (const std::string& name : registeredAfter)
    EXPECT_TRUE(registeredBefore.count(name)) << name << " stays registered after Uninstall";
  for (const std::string& name : registeredBefore)
    EXPECT_TRUE(registeredAfter.count(name)) << name << " is unregistered by Uninstall";
}

// Each area's Uninstall undoes its own Install, with the areas below it in
// place: seams, routes, providers, scenes, kinds, loaders, the UI managers and
// shared instances it made, notice tables and listeners stand as they stood
// before it.
TEST(ClientStartupUninstall, EachAreaUndoesExactlyWhatItsInstallDid) {
  const std::vector<std::string> areas = QVClientStartup::AreaNames();
  ASSERT_GT(areas.size(), 10u);
  for (size_t i = 0; i < areas.size(); ++i) {
    SCOPED_TRACE(areas[i]);
    engine::Engine::Reset();
    events::Messenger::Reset();
    // No manager or loader left by an earlier case hides one this area leaves.
    QVUISystem::Instance()->ResetForTests();
    QVConfigLoad::ResetForTests();
    QVAppBridge::Install();
    for (size_t j = 0; j < i; ++j) QVClientStartup::InstallArea(j);
    const std::map<std::string, bool> before = SeamSnapshot();
    const std::set<std::string> registeredBefore = Registrations();
    QVClientStartup::InstallArea(i);
    QVClientStartup::UninstallArea(i);
    const std::map<std::string, bool> after = SeamSnapshot();
    const std::set<std::string> registeredAfter = Registrations();
    for (size_t j = i; j-- > 0;) QVClientStartup::UninstallArea(j);
    QVAppBridge::Uninstall();
    engine::Engine::Reset();

    ExpectSameSeams(before, after, areas[i] + "'s Uninstall");
    for (const std::string& name : registeredAfter)
      EXPECT_TRUE(registeredBefore.count(name)) << name << " stays after its Uninstall";
    for (const std::string& name : registeredBefore)
      EXPECT_TRUE(registeredAfter.count(name)) << name << " is taken by its Uninstall";
  }
}

}  // namespace
