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

void InstallApp() { QVAppArea::Install(AppOptions()); }

// One area's installer and its undo.
struct Area {
  void (*install)();
  void (*uninstall)();
};

// Lowest first: an area fills the seams of those below it and chains onto
// what they installed, so the areas uninstall in reverse.
const std::vector<Area>& Areas() {
  static const std::vector<Area> areas = {
      {&QVNetArea::Install, &QVNetArea::Uninstall},
      {&QVUiArea::Install, &QVUiArea::Uninstall},
      {&InstallApp, &QVAppArea::Uninstall},
      {&QVItemsArea::Install, &QVItemsArea::Uninstall},
      {&QVLoginArea::Install, &QVLoginArea::Uninstall},
      {&QVPlayerArea::Install, &QVPlayerArea::Uninstall},
      {&QVBattleArea::Install, &QVBattleArea::Uninstall},
      {&QVCreaturesArea::Install, &QVCreaturesArea::Uninstall},
      {&QVItemsUiArea::Install, &QVItemsUiArea::Uninstall},
      {&QVBattleUiArea::Install, &QVBattleUiArea::Uninstall},
      {&QVSocialArea::Install, &QVSocialArea::Uninstall},
      {&QVWorldArea::Install, &QVWorldArea::Uninstall},
      {&QVPveArea::Install, &QVPveArea::Uninstall},
      {&QVShopArea::Install, &QVShopArea::Uninstall},
      {&QVGuildArea::Install, &QVGuildArea::Uninstall},
      {&QVPvpArea::Install, &QVPvpArea::Uninstall},
      {&QVActivitiesArea::Install, &QVActivitiesArea::Uninstall},
      {&QVCityArea::Install, &QVCityArea::Uninstall},
      {&QVFirstBattle::Install, &QVFirstBattle::Uninstall},
  };
  return areas;
}

// The component kinds each area's Install added, taken back after its
// Uninstall; a kind registered before the client was assembled stays.
std::vector<std::vector<std::string>>& AddedKinds() {
  static std::vector<std::vector<std::string>> added;
  return added;
}

std::vector<std::string> KindsAddedBy(void (*install)()) {
  const std::vector<std::string> before = engine::ComponentRegistry::Kinds();
  install();
  std::vector<std::string> added;
  for (std::string& kind : engine::ComponentRegistry::Kinds())
    if (!std::binary_search(before.begin(), before.end(), kind)) added.push_back(std::move(kind));
  return added;
}

}  // namespace

void QVClientStartup::Install(const QVAppOptions& options) {
  AppOptions() = options;
  QVAppBridge::Install();
  AddedKinds().clear();
  for (const Area& area : Areas()) AddedKinds().push_back(KindsAddedBy(area.install));
  engine::Debug::Log("client start-up: hooks and reply routes installed");
}

void QVClientStartup::Uninstall() {
  const std::vector<Area>& areas = Areas();
  std::vector<std::vector<std::string>>& added = AddedKinds();
  for (size_t i = areas.size(); i-- > 0;) {
    areas[i].uninstall();
    if (i < added.size())
      for (const std::string& kind : added[i]) engine::ComponentRegistry::Unregister(kind);
  }
  added.clear();
  QVAppBridge::Uninstall();
}
