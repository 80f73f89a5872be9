// Byte-exact encodings of the account-server login, registration and
// server-list messages, computed by hand from the schema.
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

TEST(AccountSchema, RecordsEncodeToHandCheckedBytes) {
  RunTable({
      Case<protocol::AccountInfo>(
          "AccountInfo: required text set empty is written",
          [](auto& r) { r.account = ""; }, "08 00 10 00 1A 00",
          [](const auto& r) {
            ASSERT_TRUE(r.account.has_value());
            EXPECT_EQ(*r.account, "");
          }),
      Case<protocol::AccountInfo>(
          "AccountInfo: absent required text and empty optional text are not",
          [](auto& r) { r.playerName = ""; }, "08 00 10 00",
          [](const auto& r) { EXPECT_FALSE(r.account.has_value()); }),
      Case<protocol::LoginWCS>(
          "LoginWCS: quick play writes account, platform and rapid only",
          [](auto& r) {
            r.account = "m";
            r.password = "";
            r.platform = "Quelda";
            r.rapid = true;
          },
          "0A 01 6D 22 06 51 75 65 6C 64 61 28 01",
          [](const auto& r) {
            EXPECT_EQ(r.account, "m");
            EXPECT_EQ(r.platform, "Quelda");
            EXPECT_TRUE(r.rapid);
          }),
      Case<protocol::LoginWSC>(
          "LoginWSC: nested server with profile, list with a negative entry, sparse 13 to 15",
          [](auto& r) {
            r.accountId = 1;
            r.code = "c";
            auto& srv = r.srvList.emplace_back();
            srv.srvId = 3;
            srv.srvName = "s";
            srv.recommend = true;
            srv.playerInfo.emplace();
            srv.playerInfo->id = 5;
            r.accountName = "n";
            r.shieldSys = {6, -1};
            r.phoneNum = -2;
            r.isOldAccount = true;
          },
          "08 01 12 01 63 22 15 08 03 12 01 73 20 00 28 01 3A 0A 08 05 18 00 20 00 30 00 38 00"
          " 3A 01 6E 58 06 58 FF FF FF FF FF FF FF FF FF 01 70 FE FF FF FF FF FF FF FF FF 01 78 01",
          [](const auto& r) {
            EXPECT_EQ(r.accountId, 1);
            ASSERT_EQ(r.srvList.size(), 1u);
            EXPECT_EQ(r.srvList[0].srvId, 3);
            EXPECT_TRUE(r.srvList[0].recommend);
            EXPECT_FALSE(r.srvList[0].srvUrl.has_value());
            ASSERT_TRUE(r.srvList[0].playerInfo);
            EXPECT_EQ(r.srvList[0].playerInfo->id, 5);
            EXPECT_FALSE(r.srvList[0].playerInfo->name.has_value());
            EXPECT_EQ(r.shieldSys, (std::vector<int32_t>{6, -1}));
            EXPECT_EQ(r.phoneNum, -2);
            EXPECT_TRUE(r.isOldAccount);
          }),
      Case<protocol::ServerListWCS>(
          "ServerListWCS: zero account id left out, empty required platform written",
          [](auto& r) { r.platform = ""; }, "12 00"),
      Case<protocol::RegisterCS>(
          "RegisterCS: required account and password, imei at 12 after the gap at 5",
          [](auto& r) {
            r.account = "";
            r.password = "";
            r.imei = "i";
          },
          "0A 00 1A 00 62 01 69",
          [](const auto& r) { EXPECT_EQ(r.imei, "i"); }),
      Case<protocol::PlatformInfo>(
          "PlatformInfo: text list keeps an empty element, int list a negative one",
          [](auto& r) {
            r.platform = "p";
            r.keys = {"a", ""};
            r.values = {0, -1};
          },
          "0A 01 70 12 01 61 12 00 18 00 18 FF FF FF FF FF FF FF FF FF 01",
          [](const auto& r) {
            EXPECT_EQ(r.keys, (std::vector<std::string>{"a", ""}));
            EXPECT_EQ(r.values, (std::vector<int32_t>{0, -1}));
          }),
  });
}

TEST(AccountSchema, ShieldSysReadsPackedForm) {
  protocol::LoginWSC r;
  ASSERT_TRUE(protocol::Decode(Bytes("5A 02 06 01"), r));
  EXPECT_EQ(r.shieldSys, (std::vector<int32_t>{6, 1}));
  EXPECT_EQ(Hex(protocol::Encode(r)), "08 00 58 06 58 01");
}

}  // namespace
