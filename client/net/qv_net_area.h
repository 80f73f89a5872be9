#pragma once
// Start-up of the network and platform layer's reads: the platform view (the
// locale, the package's files, the model modes and review mode's sources the
// platform configuration and the channel SDK give) and the sprites' review
// variants. Main thread only.

class QVNetArea {
 public:
  static void Install();
  static void Uninstall();
};
