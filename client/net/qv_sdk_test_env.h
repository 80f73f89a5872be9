#pragma once
// Test fixture base: every process-wide piece of the SDK layer back to its
// start-up state before and after each test.

#include <gtest/gtest.h>

#include "client/core/qv_app_state.h"
#include "client/core/qv_function_open_data_mgr.h"
#include "client/net/qv_android_sdk_mgr.h"
#include "client/net/qv_login_window.h"
#include "client/net/qv_platform_data_mgr.h"
#include "client/net/qv_sdk_call_params.h"
#include "client/net/qv_sdk_mgr.h"
#include "client/net/qv_sdk_settings.h"
#include "client/net/qv_statistics_sdk.h"
#include "platform/sdk/channel_sdk.h"
#include "platform/settings/settings_store.h"
#include "platform/uikit/localization.h"

class SdkLayerTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetAll(); }
  void TearDown() override { ResetAll(); }

  static void ResetAll() {
    SdkSettings() = QVSdkSettings{};
    sdk::ChannelSdk::Shared().Reset();
    QVLoginWindow::ResetLoginState();
    uikit::Localization::Reset();
    QVPlatformDataMgr::DestroyInstance();
    QVAppState::SetForApCheck(false);
    QVFunctionOpenDataMgr::Reset();
    QVStatisticsSdk::Reset();
    QVSdkMgr::m_staAdultState = "-1";
    QVAndroidSdkMgr::ResetSdkState();
    engine::SettingsStore::Shared().DeleteKey(QVPlatformDataMgr::kLocaleFlagKey);
  }

  static void OffDevice() { SdkSettings().platformKind = QVPlatformKind::E_OTHER; }
  static sdk::ChannelSdk& Sdk() { return sdk::ChannelSdk::Shared(); }
};
