#pragma once
// Start-up of the login: the scene the application manager loads at start,
// on a session's expiry and after the first battle, the update link and
// quitting. Its Uninstall takes it back.

class QVLoginArea {
 public:
  static void Install();
  static void Uninstall();
};
