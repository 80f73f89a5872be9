#pragma once
// The activities area's start-up of the paid offers and the lucky wheel: the windows' openers by
// name (the city's novice-bonus button and gift-pack reply, the market, the
// wheel), the application manager's route of the market data (7144), the
// last gift-pack reply kept for the city's opening, and the ticker redraw of
// the UI system's wheel notices.

class QVOffersPart {
 public:
  static void Install();
  static void Uninstall();
};
