#pragma once
// Start-up of the player record's and the backpack's readers: the UI data
// store's player name and item counts, the story chats' language switch,
// the item names of the review build, and the backpack's release with the
// player's data at the return to the login window. Main thread only.

class QVPlayerArea {
 public:
  static void Install();
  static void Uninstall();
};
