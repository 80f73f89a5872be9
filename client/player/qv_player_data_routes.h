#pragma once
// The backpack replies the server sends whether or not a backpack screen is
// open: the whole backpack (7001, with the login data and again unasked) is a
// snapshot of the player's counters, a change (7002) adds to them. Main
// thread only.

class QVPlayerDataRoutes {
 public:
  static void Install();
};
