#pragma once
// The activities fixture with the channel SDK stand-in pumping its
// callbacks, for the daily rewards and the quarterly pass.

#include "client/startup/activities_test_support.h"
#include "client/net/qv_android_sdk_mgr.h"
#include "client/player/qv_app_bridge.h"
#include "client/player/qv_other_data_mgr.h"
#include "platform/sdk/channel_sdk.h"

namespace activities_test {

class SignInPassTest : public ActivitiesTest {
 protected:
  void SetUp() override {
    QVOtherDataMgr::ResetForTests();
    sdk::ChannelSdk::Shared().Reset();
    QVAndroidSdkMgr::ResetSdkState();
    ActivitiesTest::SetUp();
    if (HasFatalFailure()) return;
    engine::GameObject::Create("SdkPump")->AddComponent<QVSdkCallbackPump>();
  }
  void TearDown() override {
    ActivitiesTest::TearDown();
    sdk::ChannelSdk::Shared().Reset();
    QVAndroidSdkMgr::ResetSdkState();
  }
  // Frames until every id has been answered since `from` and the client is idle.
  bool RepliedSince(size_t from, std::initializer_list<int32_t> ids) {
    return FramesUntil([&] {
      for (int32_t id : ids)
        if (std::find(seen.begin() + static_cast<long>(from), seen.end(), id) == seen.end()) return false;
      return HttpMgr::m_self->PendingCount() == 0;
    });
  }
  static std::string LabelOf(engine::GameObject* root, std::string_view path) { return Text(root, path); }
};

}  // namespace activities_test
