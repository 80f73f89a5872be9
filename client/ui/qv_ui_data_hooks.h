#pragma once
// What the UI data store needs from areas that depend on the UI module and so
// cannot be called from here directly (creatures, items, the arena, the
// feature screens). Each area fills its members at
// start-up with QVUIDataHooks::Get(); a member left empty is logged where it is
// needed and the step is skipped. Main thread only.
//
// Creatures (client/creatures):
//   getPbCard(serialId)          the owned creature with that serial id, or null
//                                (QVCharacterDataMgr.GetPbCard); the pointer is
//                                read at once and not kept.
//   findCard(match)              the first owned creature, in the creature
//                                manager's order, that `match` accepts, or null
//                                (a walk of GetPbCharacterList).
//   getLocalCharacterOfCard(id)  the species record of an owned creature, or null
//                                (QVCharacterDataMgr.GetLocalCharacter by serial id).
// Items (client/items):
//   firstItemIdOfType(type)      id of the first item record of that type, 0 when none.
//   backpackCount(itemId)        how many of the item the backpack holds, 0 when none.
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
  std::function<const protocol::Card*(int64_t serialId)> getPbCard;
  std::function<const protocol::Card*(const std::function<bool(const protocol::Card&)>& match)> findCard;
  std::function<const LocalDataProto::QVLocalCharacterInfo*(int64_t serialId)> getLocalCharacterOfCard;

  std::function<int(int itemType)> firstItemIdOfType;
  std::function<int(int itemId)> backpackCount;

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
