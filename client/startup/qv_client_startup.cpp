/*
 * Assembles and takes apart the client from one ordered table of areas, each a name with an
 * install and an uninstall function. Install stores the application options, puts the app bridge
 * in place and then walks the table upwards; Uninstall walks it downwards and removes the bridge
 * last. A position in the table is the area's index everywhere, so the single-area calls, the list
 * of names and the record of added component kinds all line up by it. The options, the table and
 * that record are function-local statics, kept for the life of the process.
 */
#include "client/startup/qv_client_startup.h"

#include <algorithm>
#include <string>
#include <vector>

#include "client/activities/qv_activities_area.h"
#include "client/battle/qv_battle_area.h"
#include "client/battle_ui/qv_battle_ui_area.h"
#include "client/city/qv_city_area.h"
#include "client/creatures/qv_creatures_area.h"
#include "client/guild/qv_guild_area.h"
#include "client/items/qv_items_area.h"
#include "client/items_ui/qv_items_ui_area.h"
#include "client/login/qv_login_area.h"
#include "client/net/qv_net_area.h"
#include "client/player/qv_app_bridge.h"
#include "client/player/qv_player_area.h"
#include "client/pve/qv_pve_area.h"
#include "client/pvp/qv_pvp_area.h"
#include "client/shop/qv_shop_area.h"
#include "client/social/qv_social_area.h"
#include "client/startup/qv_first_battle.h"
#include "client/ui/qv_ui_area.h"
#include "client/world/qv_world_area.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/log.h"

namespace {

// The application layer's options of this start-up.
QVAppOptions& AppOptions() {
  static QVAppOptions options;
  return options;
}

// Adapts the app area to the table's argument-free signature. The options are read when this runs,
// not when the table is built, so they must be stored beforehand.
void InstallApp() { QVAppArea::Install(AppOptions()); }

// One area's installer and its undo.
struct Area {
  const char* name;
  void (*install)();
  void (*uninstall)();
};

// Lowest first: an area fills the seams of those below it and chains onto
// what they installed, so the areas uninstall in reverse.
const std::vector<Area>& Areas() {
  static const std::vector<Area> areas = {
      {"net", &QVNetArea::Install, &QVNetArea::Uninstall},
      {"ui", &QVUiArea::Install, &QVUiArea::Uninstall},
      {"app", &InstallApp, &QVAppArea::Uninstall},
      {"items", &QVItemsArea::Install, &QVItemsArea::Uninstall},
      {"login", &QVLoginArea::Install, &QVLoginArea::Uninstall},
      {"player", &QVPlayerArea::Install, &QVPlayerArea::Uninstall},
      {"battle", &QVBattleArea::Install, &QVBattleArea::Uninstall},
      {"creatures", &QVCreaturesArea::Install, &QVCreaturesArea::Uninstall},
      {"items_ui", &QVItemsUiArea::Install, &QVItemsUiArea::Uninstall},
      {"battle_ui", &QVBattleUiArea::Install, &QVBattleUiArea::Uninstall},
      {"social", &QVSocialArea::Install, &QVSocialArea::Uninstall},
      {"world", &QVWorldArea::Install, &QVWorldArea::Uninstall},
      {"pve", &QVPveArea::Install, &QVPveArea::Uninstall},
      {"shop", &QVShopArea::Install, &QVShopArea::Uninstall},
      {"guild", &QVGuildArea::Install, &QVGuildArea::Uninstall},
      {"pvp", &QVPvpArea::Install, &QVPvpArea::Uninstall},
      {"activities", &QVActivitiesArea::Install, &QVActivitiesArea::Uninstall},
      {"city", &QVCityArea::Install, &QVCityArea::Uninstall},
      {"first battle", &QVFirstBattle::Install, &QVFirstBattle::Uninstall},
  };
  return areas;
}

// The component kinds each area's Install added, taken back after its
// Uninstall; a kind registered before the area was installed stays.
std::vector<std::vector<std::string>>& AddedKinds() {
  // Sized once, on first use, with one slot per table entry, so slot i belongs to area i.
  static std::vector<std::vector<std::string>> added(Areas().size());
  return added;
}

}  // namespace

std::vector<std::string> QVClientStartup::AreaNames() {
  std::vector<std::string> names;
  for (const Area& area : Areas()) names.emplace_back(area.name);
  return names;
}

void QVClientStartup::InstallArea(size_t index) {
  // The assignment replaces the slot's earlier list, so pair each install with an uninstall before
  // repeating it. An index past the table throws std::out_of_range.
  AddedKinds().at(index) = engine::ComponentRegistry::KindsAddedBy(Areas().at(index).install);
}

void QVClientStartup::UninstallArea(size_t index) {
  Areas().at(index).uninstall();
  for (const std::string& kind : AddedKinds().at(index)) engine::ComponentRegistry::Unregister(kind);
  // Emptied so that a repeated uninstall does not unregister kinds that were registered again
  // since.
  AddedKinds().at(index).clear();
}

void QVClientStartup::Install(const QVAppOptions& options) {
  // Must come before the loop, because InstallApp reads these options when its turn comes.
  AppOptions() = options;
  QVAppBridge::Install();
  for (size_t i = 0; i < Areas().size(); ++i) InstallArea(i);
  engine::Debug::Trace("client start-up: hooks and reply routes installed");
}

void QVClientStartup::Uninstall() {
  // The test compares before it decrements, so the unsigned index cannot wrap: with 19 areas the
  // body sees 18 down to 0.
  for (size_t i = Areas().size(); i-- > 0;) UninstallArea(i);
  QVAppBridge::Uninstall();
}
