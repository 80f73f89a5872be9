#pragma once
// Start-up of the activities area: the activity table's loader, the entry
// window's and Four Kings' managers under their UI names, the activity
// tables read when the UI system reads its own, the application manager's routes
// of the activity switches (7140) and the periodic-welfare offer (7162), and
// the shop's refresh of the open activity windows after a purchase; with
// its parts: sign-in pass, pop-ups and the paid offers.

class QVActivitiesArea {
 public:
  static void Install();
  static void Uninstall();
};
