#pragma once
// Build settings of the channel SDK layer: which platform path the client
// takes, the value that stands in for the SDK's text answers off-device, and
// the build's defaults for the platform configuration. The zip password and
// the resource key are secrets: never logged.

#include <string>

// Phone with SDK: the channel SDK is present and answers (on this desktop
// build the stand-in in platform/sdk plays it). Other: no SDK; getters answer
// their off-device values and the platform configuration comes from a file.
enum class QVPlatformKind { E_PHONE_SDK, E_OTHER };

struct QVSdkSettings {
  QVPlatformKind platformKind = QVPlatformKind::E_PHONE_SDK;
  // Six decimal digits.
  std::string offDevicePlaceholder = "123456";
  // The account server, before the platform configuration names one.
  std::string defaultDomain = "http://127.0.0.1:9500";
  std::string innerZipPassword;
  std::string innerResEncryptKey;
};

// The process-wide settings; main thread.
QVSdkSettings& SdkSettings();
