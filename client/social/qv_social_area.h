#pragma once
// Start-up of chat and mail: the chat store's reply route and the mailbox
// manager in the UI system under "QVMailbox". Call once at start-up, after
// the UI system exists.

class QVSocialArea {
 public:
  static void Install();
};
