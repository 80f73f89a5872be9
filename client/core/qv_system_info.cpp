/*
 * Joins device and screen properties into one line of key=value pairs on the first GetInfo call
 * and returns the cached line afterwards.
 */
#include "client/core/qv_system_info.h"

#include <fmt/format.h>

#include "platform/engine/application.h"

std::string QVSystemInfo::m_info;

std::string QVSystemInfo::EscapeValue(std::string_view value) {
  std::string out;
  out.reserve(value.size());
  for (char c : value) {
    // "%" is escaped as well, so an escape already present in a value survives decoding: "%26"
    // becomes "%2526".
    switch (c) {
      case '%': out += "%25"; break;
      case '&': out += "%26"; break;
      case '=': out += "%3D"; break;
      default: out += c;
    }
  }
  return out;
}

std::string QVSystemInfo::GetInfo() {
  // Empty means not built yet; a built line always holds the key names. Later changes, such as a
  // new screen size, do not show up.
  if (!m_info.empty()) return m_info;
  const engine::DeviceInfo& d = engine::SystemInfo::device();
  m_info = fmt::format(
      "deviceModel={}&deviceName={}&deviceUI={}&gpuID={}&gpuName={}&gpuVID={}&gpuVer={}&gpuMem={}"
      "&gpuPFR={}&gpuSL={}&cpuCount={}&sysMem={}&OS={}&dpi={}&screenSize={}x{}",
      EscapeValue(d.deviceModel), EscapeValue(d.deviceName), EscapeValue(d.deviceUniqueIdentifier),
      d.graphicsDeviceID, EscapeValue(d.graphicsDeviceName), d.graphicsDeviceVendorID,
      EscapeValue(d.graphicsDeviceVersion), d.graphicsMemorySize, d.graphicsPixelFillrate,
      d.graphicsShaderLevel, d.processorCount, d.systemMemorySize, EscapeValue(d.operatingSystem),
      engine::Screen::dpi(), engine::Screen::width(), engine::Screen::height());
  return m_info;
}
