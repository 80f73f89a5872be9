#pragma once
// Start-up of chat, friends and mail: the chat and friend stores' reply
// routes, the mailbox manager in the UI system under "QVMailbox", and the
// social windows' ways to the creature windows and slots. Call once at start-up, after the UI system exists.

class QVSocialArea {
 public:
  static void Install();
  // Takes back what Install filled.
  static void Uninstall();
};
