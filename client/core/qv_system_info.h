#pragma once
// The one-line device description sent to the servers, built once per run.
// Values are escaped ("%" "&" "=" as %25 %26 %3D) so that a device name with
// "&" or "=" cannot add or split keys. It holds the device's unique
// identifier: never log it. Main thread only.

#include <string>
#include <string_view>

class QVSystemInfo {
 public:
  static std::string GetInfo();
  static std::string EscapeValue(std::string_view value);
  static void ResetForTests() { m_info.clear(); }

  static std::string m_info;
};
