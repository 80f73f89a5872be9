#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>

#include "client/protocol/codec.h"
#include "client/protocol/schema_test_support.h"

namespace {

using namespace schema_test;

using namespace protocol;

constexpr const char* kNeg1 = "FF FF FF FF FF FF FF FF FF 01";

std::string Join(std::initializer_list<std::string_view> parts) {
  std::string out;
  for (std::string_view p : parts) {
    if (!out.empty()) out.push_back(' ');
    out.append(p);
  }
  return out;
}

// Players, rankings, server and logs.
TEST(AdminSchema, PlayerRankingServerLogBytes) {
  const std::string rankingEntry = Join({"0A 01 31 1A 01 7A 30 03 38 80 80 80 80 80 01 48 FE", "FF FF FF FF FF FF FF FF 01"});
  const std::string bannedAccount = Join({"0A 10 08", kNeg1, "10 02 1A 01 61"});
  const std::string allInfoRequest = Join({"0A 01 70 12 03 69 6F 73 18", kNeg1});
  const std::string logsFromMinus1 = Join({"20", kNeg1, "28 00 30 00 38 00"});
  RunTable({
      Make<BannedListWCS>("defaults give an empty body", "", [](auto&) {}),
      Make<BannedListWCS>("page 20+10 with count", "08 14 10 0A 18 01",
                          [](auto& m) {
                            m.start = 20;
                            m.count = 10;
                            m.getmaxcount = true;
                          }),
      Make<GetBlacklistListWCS>("page 20+10 with count", "08 14 10 0A 18 01",
                                [](auto& m) {
                                  m.start = 20;
                                  m.count = 10;
                                  m.getmaxcount = true;
                                }),
      Make<BannedListWSC>("empty list and a count", "10 07", [](auto& m) { m.maxcount = 7; }),
      Make<BannedListWSC>("one banned account", bannedAccount.c_str(),
                          [](auto& m) {
                            auto& a = m.accountList.emplace_back();
                            a.accountId = -1;
                            a.playerId = 2;
                            a.account = "a";
                          }),
      Make<GetBlacklistListWSC>("empty list and a count", "10 07", [](auto& m) { m.maxcount = 7; }),
      Make<BannedPlayerWCS>("false flag is written", "08 05 10 00", [](auto& m) { m.playerId = 5; }),
      Make<SetBlacklistWCS>("enable 0", "08 05 10 00", [](auto& m) { m.playerId = 5; }),
      Make<SetBlacklistWCS>("enable is an integer", "08 05 10 02",
                            [](auto& m) {
                              m.playerId = 5;
                              m.enable = 2;
                            }),
      Make<GetPlayerInfoAllWCS>("empty required text", "0A 00", [](auto& m) { m.playerText = ""; }),
      Make<GetPlayerInfoAllWCS>("text, platform, negative server", allInfoRequest.c_str(),
                                [](auto& m) {
                                  m.playerText = "p";
                                  m.platform = "ios";
                                  m.SrvId = -1;
                                }),
      Make<GetPlayerInfoAllWSC>("nothing set", "08 00 18 00 28 00 30 00 38 00 40 00 48 00 50 00", [](auto&) {}),
      Make<GetPlayerInfoAllWSC>("texts, wide account, platform misspelt",
                                "08 01 12 01 6E 18 80 80 80 80 80 20 22 00 28 00 30 00 38 00 40 00 48 00 "
                                "50 00 5A 03 69 6F 73 62 02 65 6E",
                                [](auto& m) {
                                  m.playerId = 1;
                                  m.name = "n";
                                  m.accountId = int64_t{1} << 40;
                                  m.account = "";
                                  m.platfrom = "ios";
                                  m.locale = "en";
                                }),
      Make<ReadPlayerInfoWCS>("player text", "0A 01 61", [](auto& m) { m.playerText = "a"; }),
      Make<ReadPlayerInfoWSC>("no profile", "", [](auto&) {}),
      Make<ReadPlayerInfoWSC>("profile at defaults", "0A 0A 08 00 18 00 20 00 30 00 38 00",
                              [](auto& m) { m.playerInfo.emplace(); }),
      Make<UpdatePlayerWCS>("nothing set", "08 00 10 00", [](auto&) {}),
      Make<UpdatePlayerWCS>("wide account and a profile",
                            "08 80 80 80 80 80 20 10 03 1A 10 08 01 12 01 62 18 00 20 00 2A 01 75 30 00 38 00",
                            [](auto& m) {
                              m.accountId = int64_t{1} << 40;
                              m.srvId = 3;
                              m.playerInfo.emplace();
                              m.playerInfo->id = 1;
                              m.playerInfo->name = "b";
                              m.playerInfo->iconUrl = "u";
                            }),
      Make<GetRankingsWCS>("ranking 2", "08 02", [](auto& m) { m.rankType = 2; }),
      Make<GetRankingsWSC>("one entry at defaults", "0A 00", [](auto& m) { m.infos.emplace_back(); }),
      Make<RankingListInfo>("text ids and 64-bit values", rankingEntry.c_str(),
                            [](auto& m) {
                              m.id = "1";
                              m.name = "";
                              m.zoneId = "z";
                              m.pm = 3;
                              m.rankValue = int64_t{1} << 35;
                              m.rankTime = -2;
                            }),
      Make<GetServerInfoWSC>("defaults give an empty body", "", [](auto&) {}),
      Make<GetServerInfoWSC>("id and version", "08 04 12 01 76",
                             [](auto& m) {
                               m.serverId = 4;
                               m.version = "v";
                             }),
      Make<ServerStopWCS>("count_down 0, empty msg", "08 00", [](auto&) {}),
      Make<ServerStopWCS>("count_down and msg", "08 1E 12 01 78",
                          [](auto& m) {
                            m.count_down = 30;
                            m.msg = "x";
                          }),
      Make<GetLogsCS>("nothing set", "20 00 28 00 30 00 38 00", [](auto&) {}),
      Make<GetLogsCS>("negative start time", logsFromMinus1.c_str(), [](auto& m) { m.startTime = -1; }),
      Make<GetLogsCS>("texts and flag", "0A 00 12 01 61 1A 01 62 20 01 28 02 30 03 38 04 40 01",
                      [](auto& m) {
                        m.playerText = "";
                        m.type1 = "a";
                        m.type2 = "b";
                        m.startTime = 1;
                        m.endTime = 2;
                        m.limit = 3;
                        m.count = 4;
                        m.checkMaxCount = true;
                      }),
      Make<GetLogsSC>("empty list and a count", "10 07", [](auto& m) { m.maxCount = 7; }),
      Make<GetLogsSC>("one entry",
                      "0A 13 08 01 10 02 1A 01 6E 22 00 32 01 74 38 05 58 01 62 01 63 10 01",
                      [](auto& m) {
                        auto& e = m.logs.emplace_back();
                        e.id = 1;
                        e.playerId = 2;
                        e.name = "n";
                        e.type1 = "";
                        e.log_time = "t";
                        e.crysta = 5;
                        e.vip_level = 1;
                        e.content = "c";
                        m.maxCount = 1;
                      }),
      Make<LogItem>("nothing set", "08 00 10 00", [](auto&) {}),
      Make<LogItem>("empty name", "08 00 10 00 1A 00", [](auto& m) { m.name = ""; }),
      Make<LogItem>("amounts", "08 00 10 00 40 01 48 02 50 03",
                    [](auto& m) {
                      m.gold = 1;
                      m.action_power = 2;
                      m.level = 3;
                    }),
      Make<GetSystemLogCS>("path", "0A 01 61", [](auto& m) { m.logFileRelPath = "a"; }),
      Make<GetSystemLogSC>("empty content", "0A 00", [](auto& m) { m.content = ""; }),
      Make<IntMap>("zeros", "08 00 10 00", [](auto&) {}),
      Make<IntMap>("pair", "08 01 10 FF FF FF FF FF FF FF FF FF 01",
                   [](auto& m) {
                     m.k = 1;
                     m.v = -1;
                   }),
  });
}

TEST(AdminSchema, PlayerRecordsDecode) {
  ReadPlayerInfoWSC profile;
  ASSERT_TRUE(Decode(Bytes("0A 02 08 05 0A 03 12 01 78"), profile));  // field 1 twice: merged
  ASSERT_TRUE(profile.playerInfo);
  EXPECT_EQ(profile.playerInfo->id, 5);
  EXPECT_EQ(profile.playerInfo->name, "x");

  GetRankingsWSC ranking;
  ASSERT_TRUE(Decode(Bytes("0A 00 0A 09 38 80 80 80 80 80 01 30 02"), ranking));
  ASSERT_EQ(ranking.infos.size(), 2u);
  EXPECT_EQ(ranking.infos[0].id, "");
  EXPECT_EQ(ranking.infos[0].level, 0);
  EXPECT_EQ(ranking.infos[1].rankValue, int64_t{1} << 35);
  EXPECT_EQ(ranking.infos[1].pm, 2);

  GetPlayerInfoAllWSC all;
  ASSERT_TRUE(Decode(Bytes("18 80 80 80 80 80 20 5A 01 61"), all));
  EXPECT_EQ(all.accountId, int64_t{1} << 40);
  EXPECT_EQ(all.platfrom, "a");
}

// Notices, mail, chat, commands, bug reports and comments.
TEST(AdminSchema, NoticeMailChatBugCommentBytes) {
  const std::string gmError = Join({"10", kNeg1});
  const std::string bugleFull = Join({"0A 01 61 10 80 80 80 80 10 18 3C 20", kNeg1, "28 02 30 05"});
  const std::string mailFull = Join({"0A 02 68 69 12 03 31 2C 32 1A 04 08 07 10 01 1A 0D 08 08 10", kNeg1,
                                     "20 01 2A 01 63"});
  const std::string bugFull = Join({"08 01 10 02 1A 0A 08 00 18 00 20 00 30 00 38 00 22 01 62 2A 00 30", kNeg1,
                                    "42 01 64"});
  const std::string commentsFull =
      Join({"08 03 12 1C 08", kNeg1, "10 00 18 00 22 01 64 28 00 40 80 80 80 80 10 52 00"});
  const std::string deleteComment = Join({"08 01 10 02 18 03 20", kNeg1});
  RunTable({
      Make<GetBugleListWCS>("defaults give an empty body", "", [](auto&) {}),
      Make<GetBugleListWCS>("only getcount", "08 01", [](auto& m) { m.getcount = true; }),
      Make<GetBugleListWCS>("page", "10 02 18 03",
                            [](auto& m) {
                              m.start = 2;
                              m.count = 3;
                            }),
      Make<GetMailListWCS>("only getcount", "08 01", [](auto& m) { m.getcount = true; }),
      Make<BugleItem>("nothing set: id is number 6 and last", "10 00 18 00 20 00 30 00", [](auto&) {}),
      Make<GetBugleListWSC>("one notice", "0A 0B 0A 01 78 10 00 18 00 20 00 30 02",
                            [](auto& m) {
                              auto& b = m.list.emplace_back();
                              b.msgStr = "x";
                              b.id = 2;
                            }),
      Make<SendBugleWCS>("nothing set", "10 00 18 00 20 00", [](auto&) {}),
      Make<SendBugleWCS>("all fields", bugleFull.c_str(),
                         [](auto& m) {
                           m.msgStr = "a";
                           m.startTime = int64_t{1} << 32;
                           m.intervalTime = 60;
                           m.resetCount = -1;
                           m.loopCount = 2;
                           m.endTime = 5;
                         }),
      Make<RemoveBugleWCS>("writes id 0", "08 00", [](auto&) {}),
      Make<GetMailListWSC>("one mail with a wide time",
                           "0A 12 08 00 10 80 80 80 80 20 20 00 28 00 38 00 40 00 48 00 10 02",
                           [](auto& m) {
                             m.list.emplace_back().msgTime = int64_t{1} << 33;
                             m.maxcount = 2;
                           }),
      Make<SendMailWCS>("empty receiver", "12 00", [](auto& m) { m.recvId = ""; }),
      Make<SendMailWCS>("mail with items and card text", mailFull.c_str(),
                        [](auto& m) {
                          m.msgStr = "hi";
                          m.recvId = "1,2";
                          auto& a = m.itemList.emplace_back();
                          a.itemId = 7;
                          a.itemCount = 1;
                          auto& b = m.itemList.emplace_back();
                          b.itemId = 8;
                          b.itemCount = -1;
                          m.allSend = true;
                          m.card = "c";
                        }),
      Make<SendMailWSC>("time 0", "08 00", [](auto&) {}),
      Make<SendMailWSC>("largest unsigned time", "08 FF FF FF FF FF FF FF FF FF 01",
                        [](auto& m) { m.msgTime = UINT64_MAX; }),
      Make<SendMailWSC>("2^63", "08 80 80 80 80 80 80 80 80 80 01",
                        [](auto& m) { m.msgTime = uint64_t{1} << 63; }),
      Make<RemoveMailWCS>("mail 300", "08 AC 02", [](auto& m) { m.id = 300; }),
      Make<SendChatWCS>("empty text, private target", "0A 00 18 09",
                        [](auto& m) {
                          m.chatStr = "";
                          m.toplayerId = 9;
                        }),
      Make<SendChatWCS>("chat type", "0A 01 63 10 02",
                        [](auto& m) {
                          m.chatStr = "c";
                          m.chatType = 2;
                        }),
      Make<CGChatNoticeWCS>("notice", "0A 01 6D", [](auto& m) { m.msg = "m"; }),
      Make<CGChatNoticeWSC>("status 0, empty msg", "08 00", [](auto&) {}),
      Make<CGChatNoticeWSC>("status and msg", "08 01 12 01 6D",
                            [](auto& m) {
                              m.status = 1;
                              m.msg = "m";
                            }),
      Make<SendGMCmdWCS>("command", "0A 01 63", [](auto& m) { m.cmd = "c"; }),
      Make<SendGMCmdWSC>("empty output", "0A 00 10 00", [](auto& m) { m.retMsg = ""; }),
      Make<GetGMCmdTextWSC>("text", "0A 01 74", [](auto& m) { m.cmdText = "t"; }),
      Make<SendGMBSHWCS>("typed command", "0A 01 63 10 02",
                         [](auto& m) {
                           m.cmd = "c";
                           m.type = 2;
                         }),
      Make<SendGMBSHWSC>("negative code", gmError.c_str(), [](auto& m) { m.code = -1; }),
      Make<SendGMBSHWSC>("error text", "0A 00 10 00 1A 01 65",
                         [](auto& m) {
                           m.retMsg = "";
                           m.errorMsg = "e";
                         }),
      Make<BugItem>("nothing set", "08 00 10 00", [](auto&) {}),
      Make<BugItem>("report with profile and note time", bugFull.c_str(),
                    [](auto& m) {
                      m.id = 1;
                      m.playerId = 2;
                      m.playerInfo.emplace();
                      m.bugStr = "b";
                      m.time = "";
                      m.isDispose = -1;
                      m.disStr = "";
                      m.disTime = "d";
                    }),
      Make<GetBugCS>("start and count written at 0", "08 00 10 00", [](auto&) {}),
      Make<GetBugCS>("with max count", "08 05 10 0A 18 01",
                     [](auto& m) {
                       m.start = 5;
                       m.count = 10;
                       m.checkMaxCount = true;
                     }),
      Make<GetBugSC>("one report and a count", "0A 04 08 00 10 00 10 03",
                     [](auto& m) {
                       m.bugs.emplace_back();
                       m.maxCount = 3;
                     }),
      Make<RemoveBugCS>("report 4", "08 04", [](auto& m) { m.id = 4; }),
      Make<DisBugCS>("empty note", "08 00 12 00", [](auto& m) { m.disStr = ""; }),
      Make<WComInfo>("skills one field each", "08 00 10 00 18 00 28 00 30 03 30 07 40 00",
                     [](auto& m) { m.skills = {3, 7}; }),
      Make<GetCardCommInfosWCS>("card 0", "08 00", [](auto&) {}),
      Make<GetCardCommInfosWSC>("one comment", commentsFull.c_str(),
                                [](auto& m) {
                                  m.cardId = 3;
                                  auto& c = m.comInfos.emplace_back();
                                  c.id = -1;
                                  c.describe = "d";
                                  c.time = int64_t{1} << 32;
                                  c.iconUrl = "";
                                }),
      Make<DeleteCardCommInfoWCS>("negative entry id", deleteComment.c_str(),
                                  [](auto& m) {
                                    m.serverId = 1;
                                    m.playerId = 2;
                                    m.cardId = 3;
                                    m.id = -1;
                                  }),
      Make<DeleteCardCommInfoWSC>("code 0", "08 00", [](auto&) {}),
  });
}

TEST(AdminSchema, NoticeRecordsDecode) {
  // The wire cannot tell uint64 from int64; the record can.
  static_assert(std::is_same_v<decltype(SendMailWSC::msgTime), std::uint64_t>);
  SendMailWSC sent;
  ASSERT_TRUE(Decode(Bytes("08 FF FF FF FF FF FF FF FF FF 01"), sent));
  EXPECT_EQ(sent.msgTime, UINT64_MAX);

  WComInfo comment;  // packed skills, and a field 7 this record does not know
  ASSERT_TRUE(Decode(Bytes("08 00 10 00 18 00 28 00 32 02 03 07 38 05 40 00"), comment));
  EXPECT_EQ(comment.skills, (std::vector<int32_t>{3, 7}));
  EXPECT_EQ(Hex(Encode(comment)), "08 00 10 00 18 00 28 00 30 03 30 07 40 00 38 05");

  GetMailListWSC mails;
  ASSERT_TRUE(Decode(Bytes("0A 02 08 01 0A 02 08 02 10 02"), mails));
  ASSERT_EQ(mails.list.size(), 2u);
  EXPECT_EQ(mails.list[0].msgId, 1);
  EXPECT_EQ(mails.list[1].msgId, 2);
  EXPECT_EQ(mails.maxcount, 2);

  BugleItem notice;
  ASSERT_TRUE(Decode(Bytes("30 09 10 80 80 80 80 10"), notice));
  EXPECT_EQ(notice.id, 9);
  EXPECT_EQ(notice.startTime, int64_t{1} << 32);
}

// Activities, limited shop and extra drops.
TEST(AdminSchema, ActivityShopDropBytes) {
  const std::string activity = Join({"08", kNeg1,
                                     "2A 01 74 6A 01 72 80 01 07 C2 01 01 31 C2 01 01 32 E0 01 03 "
                                     "B2 02 01 78 CA 02 01 6D"});
  const std::string shop = Join({"08 01 10 00 18", kNeg1, "22 08 08 02 10 03 18 04 20 05 22 08 08 00 10 00 18 00 20 00"});
  const std::string activityList = Join({"0A 0F 08 01 18 02 30", kNeg1});
  const std::string result = Join({"0A 02 6F 6B 10", kNeg1});
  RunTable({
      Make<GetActivityListWCS>("defaults give an empty body", "", [](auto&) {}),
      Make<GetActivityListWCS>("one activity", "08 05", [](auto& m) { m.activityId = 5; }),
      Make<GetActivityListWSC>("one item", activityList.c_str(),
                               [](auto& m) {
                                 auto& a = m.activitys.emplace_back();
                                 a.id = 1;
                                 a.type = 2;
                                 a.endDayTime = -1;
                               }),
      Make<ActivityItem>("order and start", "08 00 20 01 28 02",
                         [](auto& m) {
                           m.order = 1;
                           m.startDayTime = 2;
                         }),
      Make<SetActivityWCS>("fresh record writes id as number 16", "80 01 00", [](auto&) {}),
      Make<SetActivityWCS>("id 5", "80 01 05", [](auto& m) { m.id = 5; }),
      Make<SetActivityWCS>("text lists keep empty elements", "62 00 62 01 61 80 01 00",
                           [](auto& m) { m.awards = {"", "a"}; }),
      Make<SetActivityWCS>("fields across the two-byte tags", activity.c_str(),
                           [](auto& m) {
                             m.enable = -1;
                             m.tital = "t";
                             m.requires_ = {"r"};
                             m.id = 7;
                             m.petIds = {"1", "2"};
                             m.winPhotoIndex = 3;
                             m.smjbCRstageRequires = {"x"};
                             m.multiLanguage = "m";
                           }),
      Make<SetActivityWSC>("defaults give an empty body", "", [](auto&) {}),
      Make<SetActivityWSC>("text first", result.c_str(),
                           [](auto& m) {
                             m.msg = "ok";
                             m.status = -1;
                           }),
      Make<LimitShopWCS>("shop with two offers", shop.c_str(),
                         [](auto& m) {
                           m.id = 1;
                           m.endTime = -1;
                           auto& a = m.items.emplace_back();
                           a.id = 2;
                           a.num = 3;
                           a.price = 4;
                           a.limit = 5;
                           m.items.emplace_back();
                         }),
      Make<LimitShopWSC>("status 0, msg unset", "08 00", [](auto&) {}),
      Make<LimitShopWSC>("msg set to empty", "08 00 12 00", [](auto& m) { m.msg = ""; }),
      Make<DropExtraWSC>("status 0, msg unset", "08 00", [](auto&) {}),
      Make<DropExtraWSC>("msg set to empty", "08 00 12 00", [](auto& m) { m.msg = ""; }),
      Make<DropExtraWCS>("one drop and ext",
                         "08 01 10 02 18 03 22 0C 08 04 12 01 64 50 05 5D 00 00 00 3F 2A 01 65",
                         [](auto& m) {
                           m.id = 1;
                           m.beginTime = 2;
                           m.endTime = 3;
                           auto& d = m.items.emplace_back();
                           d.dropId = 4;
                           d.dropDescription = "d";
                           d.num3 = 5;
                           d.probability3 = 0.5f;
                           m.ext = "e";
                         }),
      Make<DropExtraItem>("zero probability is left out", "", [](auto& m) { m.probability2 = 0.0f; }),
      Make<DropExtraItem>("first and last slot probabilities", "2D 00 00 80 3F 8D 01 00 00 00 C0",
                          [](auto& m) {
                            m.probability1 = 1.0f;
                            m.probability5 = -2.0f;
                          }),
      Make<DropExtraItem>("slots 2 and 4", "30 01 38 02 60 03 68 04 75 00 00 80 3F",
                          [](auto& m) {
                            m.item2 = 1;
                            m.num2 = 2;
                            m.item4 = 3;
                            m.num4 = 4;
                            m.probability4 = 1.0f;
                          }),
  });
}

// Exchange whitelist and card-package limits.
TEST(AdminSchema, ExchangeAndPackageLimitBytes) {
  const std::string offers = Join({"0A 1F 08 01 10 00 18 00 20 00 28 00 30 00 38 00 40 00 48 00 50", kNeg1, "58 02"});
  const std::string limits =
      Join({"0A 02 08 02 0A 15 08", kNeg1, "12 08 10 01 18 00 20 00 28 00"});
  const std::string setResult = Join({"08", kNeg1, "12 01 65"});
  RunTable({
      Make<BlinkExchangeWListCS>("fresh record", "", [](auto&) {}),
      Make<BlinkExchangeWListCS>("one offer id", "08 07", [](auto& m) { m.blinkId = 7; }),
      Make<BlinkExchangeWListSC>("one offer", offers.c_str(),
                                 [](auto& m) {
                                   auto& b = m.blinks.emplace_back();
                                   b.blinkCardId = 1;
                                   b.sonsumeItemNum2 = -1;
                                   b.weight = 2;
                                 }),
      Make<SetBlinkExchangeCS>("ids one field each", "08 03 08 05", [](auto& m) { m.blinkIds = {3, 5}; }),
      Make<SetBlinkExchangeSC>("fresh record", "", [](auto&) {}),
      Make<SetBlinkExchangeSC>("code and msg", setResult.c_str(),
                               [](auto& m) {
                                 m.code = -1;
                                 m.msg = "e";
                               }),
      Make<CGCardPackageTime>("fresh record writes all four", "10 00 18 00 20 00 28 00", [](auto&) {}),
      Make<CGCardPackageTimeLimit>("id with one time", "08 01 12 08 10 02 18 03 20 04 28 05",
                                   [](auto& m) {
                                     m.id = 1;
                                     auto& t = m.times.emplace_back();
                                     t.begin = 2;
                                     t.end = 3;
                                     t.beginShow = 4;
                                     t.endShow = 5;
                                   }),
      Make<CGCardPackageTimeLImitWCS>("two packages in order", limits.c_str(),
                                      [](auto& m) {
                                        m.infos.emplace_back().id = 2;
                                        auto& b = m.infos.emplace_back();
                                        b.id = -1;
                                        b.times.emplace_back().begin = 1;
                                      }),
      Make<CGCardPackageTimeLImitWSC>("status 0", "08 00", [](auto&) {}),
      Make<CGCardPackageTimeLImitWSC>("status and msg", "08 00 12 01 6D", [](auto& m) { m.msg = "m"; }),
  });
}

TEST(AdminSchema, ExchangeRecordsDecode) {
  SetBlinkExchangeCS ids;
  ASSERT_TRUE(Decode(Bytes("0A 02 03 05"), ids));
  EXPECT_EQ(ids.blinkIds, (std::vector<int32_t>{3, 5}));

  CGCardPackageTime time;  // numbered from 2: a field 1 is unknown and goes last
  ASSERT_TRUE(Decode(Bytes("08 07 10 01 18 00 20 00 28 00"), time));
  EXPECT_EQ(time.begin, 1);
  EXPECT_EQ(Hex(Encode(time)), "10 01 18 00 20 00 28 00 08 07");

  BlinkExchangeWListSC offers;
  ASSERT_TRUE(Decode(Bytes("0A 04 08 01 58 02 0A 02 08 02"), offers));
  ASSERT_EQ(offers.blinks.size(), 2u);
  EXPECT_EQ(offers.blinks[0].weight, 2);
  EXPECT_EQ(offers.blinks[1].blinkCardId, 2);
}

// Gift codes.
TEST(AdminSchema, GiftCodeBytes) {
  const std::string lookup = Join({"0A 01 4B 10 01 18", kNeg1, "2A 01 73 30 80 80 80 80 10 3A 01 61"});
  const std::string answer = Join({"08", kNeg1, "12 01 78 18 01 2A 01 6D"});
  const std::string reward = Join({"0A 01 6B 10", kNeg1});
  RunTable({
      Make<CDKey>("fresh code has no texts", "", [](auto&) {}),
      Make<CDKey>("global false is left out", "0A 01 61 12 00",
                  [](auto& m) {
                    m.key = "a";
                    m.award = "";
                  }),
      Make<GetCDKeyWCS>("fresh lookup", "", [](auto&) {}),
      Make<GetCDKeyWCS>("empty key is written", "0A 00", [](auto& m) { m.key = ""; }),
      Make<GetCDKeyWCS>("all but platform", lookup.c_str(),
                        [](auto& m) {
                          m.key = "K";
                          m.serverid = 1;
                          m.playerid = -1;
                          m.subPlatform = "s";
                          m.accountid = int64_t{1} << 32;
                          m.account = "a";
                        }),
      Make<GetCDKeyWSC>("enable 0", "08 00", [](auto&) {}),
      Make<GetCDKeyWSC>("enable 1, type 2", "08 01 20 02",
                        [](auto& m) {
                          m.enable = 1;
                          m.type = 2;
                        }),
      Make<GetCDKeyWSC>("texts and flag", answer.c_str(),
                        [](auto& m) {
                          m.enable = -1;
                          m.award = "x";
                          m.global = true;
                          m.msg = "m";
                        }),
      Make<UploadCDKeyWCS>("two codes in order", "0A 08 0A 01 61 12 01 62 18 01 0A 00",
                           [](auto& m) {
                             auto& a = m.key.emplace_back();
                             a.key = "a";
                             a.award = "b";
                             a.global = true;
                             m.key.emplace_back();
                           }),
      Make<SendCDKeyRewardFromUrlCS>("negative player", reward.c_str(),
                                     [](auto& m) {
                                       m.cdkey = "k";
                                       m.playerId = -1;
                                     }),
  });
}

TEST(AdminSchema, GiftCodesDecode) {
  UploadCDKeyWCS upload;
  ASSERT_TRUE(Decode(Bytes("0A 03 0A 01 61 0A 03 0A 01 62"), upload));
  ASSERT_EQ(upload.key.size(), 2u);
  EXPECT_EQ(upload.key[0].key, "a");
  EXPECT_EQ(upload.key[1].key, "b");
  EXPECT_FALSE(upload.key[1].award.has_value());

  GetCDKeyWCS lookup;
  ASSERT_TRUE(Decode(Bytes("30 80 80 80 80 10"), lookup));
  EXPECT_EQ(lookup.accountid, int64_t{1} << 32);
  EXPECT_FALSE(lookup.key.has_value());
  EXPECT_EQ(lookup.platform, "");
}

TEST(AdminSchema, FieldlessRecordsKeepUnknownFields) {
  ExpectEmptyKeepsUnknown<BannedPlayerWSC, SetBlacklistWSC, UpdatePlayerWSC, GetServerInfoWCS, ServerStopWSC>();
  ExpectEmptyKeepsUnknown<SendBugleWSC, RemoveBugleWSC, RemoveMailWSC, SendChatWSC, GetGMCmdTextWCS, RemoveBugSC,
                          DisBugSC>();
  ExpectEmptyKeepsUnknown<UploadCDKeyWSC, SendCDKeyRewardFromUrlSC>();
}

}  // namespace
