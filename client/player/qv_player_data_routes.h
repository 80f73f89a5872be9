#pragma once
// The backpack replies the server sends whether or not a backpack screen is
// open: the whole backpack (7001) replaces the player's counters and the
// backpack, a change (7002) adds to them and, outside battle, shows a rising
// tip per gain and asks to ride a newly owned mount creature; a relogin
// (1004) empties the backpack; the own guild record (9000) names the
// player's guild. Main thread only.

#include <string>
#include <vector>

#include "generated/protocol/messages.h"

class QVPlayerDataRoutes {
 public:
  static void Install();

  // The rising tip of one gain: "{0} {1}G" for gold, "{0} x{1}" otherwise,
  // with {0} the quality-coloured item name.
  static std::string GainTipText(const protocol::ItemMsg& item);
  // The tips and mount requests of a change shown outside battle.
  static void ShowGains(const std::vector<protocol::ItemMsg>& itemList);
};
