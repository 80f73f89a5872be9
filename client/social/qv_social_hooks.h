#pragma once
// What chat, mail, friends and friend fights ask of screens built elsewhere
// (the main city and its red dots, the other player's card and detail
// window, the creature show window, the new-creature window, the creature
// icon, the developers' model browser, the PvP rooms, the map's emoticon
// bubbles). The city screen and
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
  // The developers' item, NPC and trainer-model browsers.
  std::function<void()> openItemBrowser;
  std::function<void()> openNpcBrowser;
  std::function<void()> openHeroBrowser;
  // The new-creature window: the card, its shown name, the confirm and the
  // release callbacks.
  std::function<void(const protocol::Card&, const std::string&, std::function<void()>, std::function<void()>)>
      getCharacterWindow;
  // A creature icon under `parent` from a card (name shown); the icon object.
  std::function<engine::GameObject*(const protocol::Card&, engine::GameObject*)> reviewSlotByCard;
  // The item icon slot's fill by item id.
  std::function<void(engine::GameObject*, int32_t)> fillItemSlot;

  // The friends area's view of the city screen's friend and fold red dots.
  struct CityFriendRedPoints {
    bool screen = false;  // a city screen exists
    bool friendDot = false;
    bool foldDot = false;
  };
  std::function<CityFriendRedPoints()> cityFriendRedPoints;
  // The city screen's RedPointRemind (its friend-button dot from the store).
  std::function<void()> cityRedPointRemind;
  // Destroys the city screen's friend-button dot.
  std::function<void()> destroyCityFriendRedPoint;
  // The rooms of the real-time PvP screens: the private room for an
  // invitation, the ring room (opponent or none, ring name, number, the
  // opponent's readiness).
  std::function<void(const protocol::FriendFightMsg&)> openPrivatePvpRoom;
  std::function<void(const protocol::PVPPlayer*, const std::string&, int32_t, bool)> openRingPvpRoom;
  // An emoticon over the map figure of a player (nothing when not on the map).
  std::function<void(int32_t, const std::string&)> showTargetEmoticon;
  // A world chat line as a bubble over the sender's map figure (player id,
  // text, chat time; nothing when that player is not shown on the map).
  std::function<void(int32_t, const std::string&, uint64_t)> showPlayerDialog;

  static QVSocialHooks& Current();
  // Logs once per name that a hook is empty; false then.
  static bool Has(bool set, const char* name);
};
