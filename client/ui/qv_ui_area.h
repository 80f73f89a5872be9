#pragma once
// Start-up of the UI layer: the component kinds of the common windows, the
// world and the model parts; the config load's UI table step, which then has
// the UI system read its own tables; the language the tables and texts start
// in, the gain tips' item icons, and the common windows as the window
// services of the layers below. Its Uninstall empties the UI hook
// structs whole, after every area above has taken its own members back.

class QVUiArea {
 public:
  static void Install();
  static void Uninstall();
};
