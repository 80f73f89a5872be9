#pragma once
// Start-up of the creatures: the creature store with its routes and tables
// and its creature view (the avatar models' species and body effects too),
// the team screens and the collection hub, the creature centre, the learning
// machine and the exchange window, with their ways to the detail,
// new-creature and drop windows, and the battle's greeting of a caught
// creature.

class QVCreaturesArea {
 public:
  static void Install();
  static void Uninstall();
};
