#pragma once
// Start-up of the main city: the map's city screen with its currency bar,
// the replies the city keeps across scenes (mystical shop, timed reward,
// activity switches), and the screens (`QVCityScreens`) through which lower
// areas open the currency bar, the level-up window and the city screen.

class QVCityArea {
 public:
  static void Install();
  static void Uninstall();
  // Clears the city's shared state (the return to the login window).
  static void Release();
};
