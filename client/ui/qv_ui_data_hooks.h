#pragma once
// What the UI data store needs from areas that depend on the UI module and so
// cannot be called from here directly (the arena, the feature screens). Each area fills its members at
// start-up with QVUIDataHooks::Get(); a member left empty is logged where it is
// needed and the step is skipped. Main thread only.
//
// Arena (client/pvp):
//   arenaDan()                   the player's arena level (QVArenaMgr.GetArenaData().m_Dan).
//   arenaLevelRow(key)           the arena level row of that key (QVArenaMgr.m_ArenaXml), or null.
// Activities (client/activities):
//   activityGoPveGame(title, s)  QVActivityMgr.GoPveGame
// Feature actions (screens and controllers of other areas), by name; the
// argument is an id where the action takes one, else 0:
//   see QVUIDataMgr::kAction* for the names the go-to routing and the reply
//   handler use.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "client/config/qv_data_holders.h"
#include "client/config/qv_text_tables.h"
#include "generated/config/records.h"
#include "generated/protocol/messages.h"

struct QVUIDataHooks {


  std::function<int()> arenaDan;
  std::function<const ArenaXml*(int key)> arenaLevelRow;

  // QVActivityMgr.GoPveGame: the activity entry window's page.
  std::function<void(const std::string& title, int openStyle)> activityGoPveGame;

  using Action = std::function<void(int64_t arg)>;
  std::map<std::string, Action, std::less<>> actions;

  static QVUIDataHooks& Get();
  // Runs the named action; false (logged) when no area registered it.
  static bool Run(std::string_view action, int64_t arg = 0);
  // Whether an area registered the named action.
  static bool Has(std::string_view action);
};
