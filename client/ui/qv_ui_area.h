#pragma once
// Start-up of the UI layer: the component kinds of the common windows, the
// world and the model parts; the config load's UI table step, which then has
// the UI system read its own tables; and the common windows as the window
// services of the layers below. Its Uninstall takes them back.

class QVUiArea {
 public:
  static void Install();
  static void Uninstall();
};
