#include "client/guild/qv_guild_area_screens.h"

#include <memory>
#include <utility>

#include "client/guild/qv_guild_mgr.h"

QVGuildAreaScreens& QVGuildAreaScreens::Instance() {
  static QVGuildAreaScreens screens;
  return screens;
}

void QVGuildAreaScreens::OpenGuild() { QVGuildMgr::GuildUI(); }
