#pragma once
// The city area's start-up of the trainer's own pages and other players' profiles: the
// collection hub's mount and mount training pages, the profile windows and
// the creature detail window ("QVShowElf"), the skin screen.

class QVProfilePart {
 public:
  static void Install();
  static void Uninstall();
};
