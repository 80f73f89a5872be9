#include <gtest/gtest.h>

#include "client/net/qv_android_sdk_mgr.h"
#include "client/net/qv_ios_sdk_mgr.h"
#include "client/net/qv_sdk_mgr.h"
#include "client/net/qv_sdk_test_env.h"
#include "platform/engine/log.h"

namespace {

using Getter = std::string (*)();

struct TextQuery {
  const char* method;
  Getter getter;
  const char* offDevice;  // nullptr: the placeholder
};

const std::vector<TextQuery> kTextQueries{
    {"GetPlatformData", &QVAndroidSdkMgr::SdkGetPlatformData, ""},
    {"GetUid", &QVAndroidSdkMgr::SdkGetUid, nullptr},
    {"GetUserName", &QVAndroidSdkMgr::SdkGetUserName, nullptr},
    {"GetGameKey", &QVAndroidSdkMgr::SdkGetGameKey, nullptr},
    {"GetChannelId", &QVAndroidSdkMgr::SdkGetChannelId, "Quelda"},
    {"GetSdkUid", &QVAndroidSdkMgr::SdkGetSdkUid, nullptr},
    {"GetThirdPartyUid", &QVAndroidSdkMgr::SdkGetThirdPartyUid, nullptr},
    {"GetToken", &QVAndroidSdkMgr::SdkGetToken, nullptr},
    {"GetImei", &QVAndroidSdkMgr::SdkGetImei, nullptr},
    {"GetMacAddress", &QVAndroidSdkMgr::SdkGetMacAddress, "abc..."},
    {"GetSubPlatform", &QVAndroidSdkMgr::GetSubPlatform, "Quelda_Simu"},
    {"GetPayInfo", &QVAndroidSdkMgr::SdkGetPayInfo, nullptr},
    {"SdkGetChargingAuthParam", &QVAndroidSdkMgr::SdkGetChargingAuthParam, nullptr},
};

class SdkQueriesTest : public SdkLayerTest {};

TEST_F(SdkQueriesTest, OnDeviceTextGettersPassTheSdksAnswerThrough) {
  for (const auto& q : kTextQueries) {
    SCOPED_TRACE(q.method);
    Sdk().EditScript([&](sdk::Script& s) { s.answers[q.method] = std::string("ans-") + q.method; });
    EXPECT_EQ(q.getter(), std::string("ans-") + q.method);
    ASSERT_EQ(Sdk().CallsTo(q.method).size(), 1u);
    EXPECT_TRUE(Sdk().CallsTo(q.method)[0].args.empty());
  }
}

TEST_F(SdkQueriesTest, OffDeviceNoCallIsMadeAndGettersGiveTheirValues) {
  OffDevice();
  SdkSettings().offDevicePlaceholder = "654321";
  for (const auto& q : kTextQueries) {
    SCOPED_TRACE(q.method);
    EXPECT_EQ(q.getter(), q.offDevice ? q.offDevice : "654321");
  }
  EXPECT_EQ(QVAndroidSdkMgr::SdkGetSplashType(), 0);
  EXPECT_EQ(QVAndroidSdkMgr::SdkGetCoverFileName(), "login_bg");
  EXPECT_EQ(QVAndroidSdkMgr::SdkGetLoadingFileName(), "loading_bg");
  EXPECT_EQ(QVAndroidSdkMgr::SdkGetInnerAssetFile("login_bg"), std::nullopt);
  EXPECT_FALSE(QVAndroidSdkMgr::IsLikeIphoneX());
  EXPECT_EQ(QVAndroidSdkMgr::SdkGetProductPrice(7, "6.00"), "6.00");
  EXPECT_TRUE(Sdk().Calls().empty());
}

TEST_F(SdkQueriesTest, CoverAndLoadingNamesNeedTheirWord) {
  struct Case {
    const char* answer;
    const char* cover;
    const char* loading;
  };
  for (const Case& c : std::vector<Case>{{"splash", "login_bg", "loading_bg"},
                                         {"my_login_v2", "my_login_v2", "loading_bg"},
                                         {"x_loading", "login_bg", "x_loading"},
                                         {"", "login_bg", "loading_bg"},
                                         {"LOGIN", "login_bg", "loading_bg"}}) {
    SCOPED_TRACE(c.answer);
    Sdk().EditScript([&](sdk::Script& s) {
      s.answers["GetGetCoverFileName"] = c.answer;
      s.answers["GetLoadingFileName"] = c.answer;
    });
    EXPECT_EQ(QVSdkMgr::GetCoverFileName(), c.cover);
    EXPECT_EQ(QVSdkMgr::GetLoadingFileName(), c.loading);
  }
}

TEST_F(SdkQueriesTest, TypedQueriesAndTheirArguments) {
  Sdk().EditScript([](sdk::Script& s) {
    s.splashType = 4;
    s.likeIphoneX = true;
    s.innerAssets["cover"] = {1, 2, 3};
  });
  EXPECT_EQ(QVAndroidSdkMgr::SdkGetSplashType(), 4);
  EXPECT_EQ(QVSdkMgr::GetSplashType(), 0);  // the facade answers by itself
  EXPECT_TRUE(QVAndroidSdkMgr::IsLikeIphoneX());
  EXPECT_EQ(QVAndroidSdkMgr::SdkGetInnerAssetFile("cover"), (std::vector<uint8_t>{1, 2, 3}));
  EXPECT_EQ(QVAndroidSdkMgr::SdkGetInnerAssetFile("other"), std::nullopt);
  EXPECT_EQ(Sdk().CallsTo("GetInnerAssetFile")[0].args, (sdk::Args{std::string("cover")}));

  EXPECT_EQ(QVAndroidSdkMgr::SdkGetProductPrice(12, "6.00"), "6.00");  // empty answer
  Sdk().EditScript([](sdk::Script& s) { s.answers["GetProductPrice"] = "HK$ 48"; });
  EXPECT_EQ(QVAndroidSdkMgr::SdkGetProductPrice(12, "6.00"), "HK$ 48");
  EXPECT_EQ(Sdk().CallsTo("GetProductPrice")[0].args, (sdk::Args{int32_t{12}}));
}

TEST_F(SdkQueriesTest, FacadeForwardsAndIdfaIsTheImei) {
  Sdk().EditScript([](sdk::Script& s) {
    s.answers["GetImei"] = "imei-1";
    s.answers["GetSdkUid"] = "sdk-uid";
    s.answers["GetToken"] = "tok";
    s.answers["GetChannelId"] = "sub-7";
  });
  EXPECT_EQ(QVSdkMgr::GetIdfa(), "imei-1");
  EXPECT_EQ(QVSdkMgr::GetImei(), "imei-1");
  EXPECT_EQ(QVSdkMgr::GetUserId(), "sdk-uid");
  EXPECT_EQ(QVSdkMgr::GetToken(), "tok");
  EXPECT_EQ(QVSdkMgr::GetSubChannelId(), "sub-7");
  EXPECT_EQ(QVPlatformDataMgr::GetSubPlatform(), "sub-7");
  EXPECT_EQ(QVSdkMgr::m_staAdultState, "-1");
}

TEST_F(SdkQueriesTest, AFailingSdkCallIsLoggedAndGivesTheOffDeviceValue) {
  Sdk().EditScript([](sdk::Script& s) {
    s.failing = {"GetChannelId", "GetToken", "GetInnerAssetFile"};
    s.answers["GetToken"] = "tok-s3cret";
  });
  engine::LogCapture log;
  EXPECT_EQ(QVAndroidSdkMgr::SdkGetChannelId(), "Quelda");
  EXPECT_EQ(QVAndroidSdkMgr::SdkGetToken(), SdkSettings().offDevicePlaceholder);
  EXPECT_EQ(QVAndroidSdkMgr::SdkGetInnerAssetFile("x"), std::nullopt);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "QVAndroidSdkMgr: SDK call GetChannelId failed"));
  EXPECT_FALSE(log.Contains("s3cret"));
}

TEST(IosSdkQueries, AnswerByThemselves) {
  EXPECT_EQ(QVIosSdkMgr::GetUserId(), "");
  EXPECT_EQ(QVIosSdkMgr::GetToken(), "");
  EXPECT_EQ(QVIosSdkMgr::GetIdfa(), "");
  EXPECT_EQ(QVIosSdkMgr::GetIPV6("10.0.0.1", 80), "10.0.0.1");
  EXPECT_EQ(QVIosSdkMgr::SdkGetPlatformFileName(), "QVPlatform.xml");
}

}  // namespace
