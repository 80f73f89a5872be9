#pragma once
// The activities area's start-up of the pop-ups after entering the city: the application
// manager's routes of the adverts (6507), the paid event (7110) and the
// themed event (7420) into their stores and the pop-up queue, the openers
// the city calls by name, the shop's and the map's ways into the chain, and
// the reset of the flags and adverts at logout.

class QVPopupsPart {
 public:
  static void Install();
  static void Uninstall();
};
