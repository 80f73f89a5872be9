#pragma once
// Start-up of the network and platform layer's reads: the model and atlas
// modes, the locale and the data folders the platform configuration gives,
// the SDK bridge's texts and back keys and the login window's texts. Main
// thread only.

class QVNetArea {
 public:
  static void Install();
  static void Uninstall();
};
