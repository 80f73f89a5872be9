#pragma once
// What chat and friend fights ask of the map: emoticon and chat bubbles over
// other players' figures. The map fills them at start-up; an empty one is
// logged and skipped. Main thread only.

#include <cstdint>
#include <functional>
#include <string>

struct QVSocialHooks {
  // An emoticon over the map figure of a player (nothing when not on the map).
  std::function<void(int32_t, const std::string&)> showTargetEmoticon;
  // A world chat line as a bubble over the sender's map figure (player id,
  // text, chat time; nothing when that player is not shown on the map).
  std::function<void(int32_t, const std::string&, uint64_t)> showPlayerDialog;

  static QVSocialHooks& Current();
  // Logs once per name that a hook is empty; false then.
  static bool Has(bool set, const char* name);
};
