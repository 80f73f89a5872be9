#pragma once
// Start-up of the world map area: the battle's reads of the current area,
// the go-to routes and the scene changes behind the loading window
// (QVWorldHooks), a scene's set-up of the player interactions, and the
// settings window's account page, names and map switches.

class QVWorldArea {
 public:
  static void Install();
  static void Uninstall();
};
