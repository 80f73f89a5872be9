#include "client/net/qv_sdk_settings.h"

QVSdkSettings& SdkSettings() {
  static QVSdkSettings settings;
  return settings;
}
