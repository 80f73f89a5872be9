#pragma once
// What chat and mail ask of screens built elsewhere (the main city, the
// other player's card, the creature show window, the new-creature window,
// the creature icon, the developers' model browser). The city screen and
// those windows' owners fill them at start-up; an empty one is logged and
// skipped. Main thread only.

#include <cstdint>
#include <functional>
#include <string>

#include "generated/protocol/messages.h"
#include "platform/engine/game_object.h"

struct QVSocialHooks {
  // The main city screen: whether it exists, its two chat red points, and
  // the panel alpha of the chat ticker it holds (its m_chatWindow).
  std::function<bool()> cityScreenExists;
  std::function<void(bool)> cityChatIsHaveRed;
  std::function<void(float)> setCityChatAlpha;
  // The hunting screen is shown.
  std::function<bool()> huntShown;
  // The other player's card (portrait, name, level, player id).
  std::function<void(const std::string&, const std::string&, int32_t, int32_t)> openPlayerCard;
  // The named creature show window for QVUIDataMgr's shown card.
  std::function<void()> showElf;
  // The developers' creature model browser.
  std::function<void()> openModelBrowser;
  // The new-creature window: the card, its shown name, the confirm and the
  // release callbacks.
  std::function<void(const protocol::Card&, const std::string&, std::function<void()>, std::function<void()>)>
      getCharacterWindow;
  // A creature icon under `parent` from a card (name shown); the icon object.
  std::function<engine::GameObject*(const protocol::Card&, engine::GameObject*)> reviewSlotByCard;
  // The item icon slot's fill by item id.
  std::function<void(engine::GameObject*, int32_t)> fillItemSlot;

  static QVSocialHooks& Current();
  // Logs once per name that a hook is empty; false then.
  static bool Has(bool set, const char* name);
};
