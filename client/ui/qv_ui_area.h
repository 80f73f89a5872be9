#pragma once
// The UI area's part of the client's assembly: the common windows as the
// window services of the layers below.

class QVUIArea {
 public:
  static void Install();
  static void Uninstall();
};
