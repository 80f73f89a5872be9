#pragma once
// Start-up of chat, friends and mail: the chat and friend stores' reply
// routes, the friends window's opening action and the mailbox
// manager in the UI system under "QVMailbox". Call once at start-up, after
// the UI system exists.

class QVSocialArea {
 public:
  static void Install();
};
