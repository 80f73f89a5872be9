// Byte-exact encodings of the version, device, channel and statistics messages,
// computed by hand from the schema.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "client/protocol/codec.h"
#include "client/protocol/schema_test_support.h"

namespace {

using namespace schema_test;

// Each row builds a message, compares its bytes and may add a lambda with further checks on field
// values. Zero numbers and empty text show the difference between required and optional fields: a
// required one is written as key plus 00, an optional one vanishes. In the CreateOrderWCS row, 1D
// is field 3 with the four-byte wire type, so a zero price still takes four bytes after its key.
TEST(VersionDeviceSchema, RecordsEncodeToHandCheckedBytes) {
  RunTable({
      Case<protocol::VersionWSC>(
          "VersionWSC: nothing set is an empty body", [](auto&) {}, "",
          [](const auto& r) {
            EXPECT_FALSE(r.ver);
            EXPECT_TRUE(r.res.empty());
          }),
      Case<protocol::VersionWSC>(
          "VersionWSC: nested version, package list in order, empty required text",
          [](auto& r) {
            // The nested version is optional and has to be created before its text can be set;
            // left alone, field 1 is not written at all.
            r.ver.emplace();
            r.ver->version = "2";
            auto& a = r.res.emplace_back();
            a.version = "3";
            a.url = "u";
            // Adding a second element may move the first, so the reference a must not be used from
            // here on. This package encodes as 12 02 0A 00: the empty version is written, the
            // unset url is not.
            r.res.emplace_back().version = "";
          },
          "0A 03 0A 01 32 12 06 0A 01 33 12 01 75 12 02 0A 00",
          [](const auto& r) {
            ASSERT_TRUE(r.ver);
            EXPECT_EQ(r.ver->version, "2");
            // The size is asserted, not just expected, because the indexing below would run past a
            // shorter list.
            ASSERT_EQ(r.res.size(), 2u);
            EXPECT_EQ(r.res[0].url, "u");
            EXPECT_EQ(r.res[1].version, "");
          }),
      Case<protocol::CheckShieldSysWSC>(
          "CheckShieldSysWSC: one field per number", [](auto& r) { r.shieldSys = {6, 1}; },
          "08 06 08 01"),
      Case<protocol::RegisterDeviceWCS>(
          "RegisterDeviceWCS: nine-byte tick count, empty ad fields left out, imei at 11",
          [](auto& r) {
            r.sys = "s";
            r.platform = "p";
            // The value lies between 2^59 and 2^60, so it needs 60 bits, which is nine groups of
            // seven.
            r.regTime = 638000000000000000;
            r.md5 = "";
            r.adPlatform = "";
            // Field 11 gives the key 11 * 8 + 2 = 90, or 5A.
            r.imei = "i";
          },
          "0A 01 73 12 01 70 18 80 80 CC B5 EA B3 A8 ED 08 22 00 5A 01 69",
          [](const auto& r) {
            EXPECT_EQ(r.regTime, 638000000000000000);
            EXPECT_EQ(r.imei, "i");
          }),
      Case<protocol::UpChannelIdCS>(
          "UpChannelIdCS: the push key", [](auto& r) { r.channelId = "k"; }, "0A 01 6B"),
      Case<protocol::UCGiftWCS>(
          "UCGiftWCS: negative player id takes ten bytes",
          [](auto& r) {
            r.ucAccountId = "u";
            // A negative number is sign-extended to 64 bits, and 64 bits need ten groups of seven.
            // The lowest group of -7 is 79, sent as F9 with the continuation bit.
            r.playerId = -7;
            r.giftId = "";
            r.content = "c";
          },
          "0A 01 75 10 F9 FF FF FF FF FF FF FF FF 01 1A 00 22 01 63",
          [](const auto& r) { EXPECT_EQ(r.playerId, -7); }),
      Case<protocol::UCGiftWSC>("UCGiftWSC: true result", [](auto& r) { r.result = true; }, "08 01"),
      Case<protocol::WinPushSC>("WinPushSC: false result is an empty body", [](auto&) {}, ""),
      Case<protocol::DDNRegisterBackWCS>(
          "DDNRegisterBackWCS: all numbers written, its required msg as well",
          [](auto& r) { r.msg = ""; }, "20 00 28 00 30 00 38 00 40 00 48 00 52 00"),
      Case<protocol::StatisticsWSC>(
          "StatisticsWSC: nested platform entries",
          [](auto& r) { r.info.emplace_back().platform = "a"; }, "0A 03 0A 01 61",
          [](const auto& r) {
            ASSERT_EQ(r.info.size(), 1u);
            EXPECT_EQ(r.info[0].platform, "a");
          }),
      Case<protocol::WinPushCS>(
          "WinPushCS: text list", [](auto& r) { r.pushs = {"x", ""}; }, "0A 01 78 0A 00"),
      Case<protocol::WebRequestWSC>(
          "WebRequestWSC: reponseBody", [](auto& r) { r.reponseBody = "b"; }, "0A 01 62"),
      Case<protocol::CreateOrderWCS>(
          "CreateOrderWCS: zero price written as a 32-bit float",
          [](auto& r) { r.serverId = -1; },
          "08 FF FF FF FF FF FF FF FF FF 01 10 00 1D 00 00 00 00 20 00"),
      Case<protocol::CreateOrderWSC>(
          "CreateOrderWSC: 64-bit order id", [](auto& r) { r.orderId = 4294967296; },
          "08 80 80 80 80 10"),
  });
}

TEST(VersionDeviceSchema, ReadsPackedListAndKeepsUnknownFields) {
  protocol::CheckShieldSysWSC shield;
  // One length-delimited field 1 holds both numbers here, while the table row above writes them as
  // two separate fields, 08 06 08 01. The reader has to accept both forms.
  ASSERT_TRUE(protocol::Decode(Bytes("0A 02 06 01"), shield));
  EXPECT_EQ(shield.shieldSys, (std::vector<int32_t>{6, 1}));

  // The push-key reply declares no field: whatever arrives is carried back.
  protocol::UPChannelIdSC ack;
  ASSERT_TRUE(protocol::Decode(Bytes("08 05 12 01 61"), ack));
  EXPECT_EQ(Hex(protocol::Encode(ack)), "08 05 12 01 61");
}

}  // namespace
