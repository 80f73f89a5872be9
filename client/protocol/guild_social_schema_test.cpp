// Byte-exact encodings of the guild, friend, friend-fight, chat, mail,
// profile, title, skin and badge messages, computed by hand from the schema,
// and the reader's rules on them: packed lists, merging, unknown fields and
// malformed bodies.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "client/protocol/codec.h"
#include "client/protocol/schema_test_support.h"

namespace {

using namespace schema_test;
using namespace protocol;
using ::testing::ElementsAre;

// A creature with every required field 0, and a player profile likewise.
constexpr const char* kCard = "08 00 10 00 18 00 20 00 30 00 38 00 40 00";
// Ten bytes, while kCard has fourteen, so the strings that embed them use the lengths 0A and 0E.
// Fields 2 and 5 are missing here because they are not written by default.
constexpr const char* kPlayer = "08 00 18 00 20 00 30 00 38 00";

// Rows built with Case take a std::string, which lets them append kPlayer or kCard to a prefix;
// some also carry a lambda that checks the values of a record.
TEST(GuildSocialSchema, GuildCoreBytes) {
  RunTable({
      Make<AllianceOperationCS>("luck wheel request: both zeros written", "08 00 10 00", [](auto&) {}),
      Make<AllianceOperationCS>("transfer the presidency", "08 01 10 C0 C4 07",
                                [](auto& m) {
                                  m.operType = 1;
                                  // 123456 is 64 + 68 * 128 + 7 * 16384, so the groups are sent as
                                  // C0 C4 07.
                                  m.targetId = 123456;
                                }),
      Make<AllianceInfo>("no guild: the five required numbers", "08 00 10 00 18 00 20 00 28 00", [](auto&) {}),
      Make<AllianceInfo>("president with name and a wide guardian id",
                         "08 00 10 07 18 00 20 00 28 02 32 04 4F 76 72 61 38 87 80 80 80 80 20",
                         [](auto& m) {
                           m.allianceId = 7;
                           m.postion = 2;
                           m.allianceName = "Ovra";
                           // The 7 fills the lowest group and bit 40 the sixth, giving 87 80 80 80
                           // 80 20. An id cut to 32 bits would be sent as a plain 07.
                           m.guardianId = (int64_t{1} << 40) + 7;
                         }),
      Make<CreateAllianceCS>("guild name", "0A 04 4F 76 72 61", [](auto& m) { m.name = "Ovra"; }),
      Make<AllianceInfoCS>("no fields", "", [](auto&) {}),
      Make<AllianceInfoSC>("defaults: required numbers only, texts absent",
                           "08 00 10 00 18 00 20 00 60 00 68 00 70 00", [](auto&) {}),
      Make<AllianceInfoSC>("member and technology lists between the numbers",
                           "08 05 10 03 18 01 20 00 2A 00 32 02 4F 76 "
                           "3A 14 08 09 12 01 6B 18 00 20 00 28 02 30 0C 3A 01 33 40 80 E9 0F "
                           "48 04 5A 06 08 01 10 02 18 00 60 2A 68 00 70 00",
                           [](auto& m) {
                             m.id = 5;
                             m.level = 3;
                             m.currentPop = 1;
                             // An empty text that is set is sent as 2A 00; in the row before,
                             // where nothing is assigned, field 5 does not appear at all.
                             m.annoucement = "";
                             m.name = "Ov";
                             // The member body is 20 bytes (14 in hex): 2 + 3 + 2 + 2 + 2 + 2 + 3
                             // + 4. Fields 3 and 4 stay at 0 and are still counted, so the length
                             // is wrong if they are left out.
                             auto& p = m.memberList.emplace_back();
                             p.id = 9;
                             p.name = "k";
                             p.postion = 2;
                             p.level = 12;
                             p.iconUrl = "3";
                             // Sent as 80 E9 0F, which is 0 + 105 * 128 + 15 * 16384 = 259200. A
                             // low group of zero is still sent, with its continuation bit.
                             p.lastOnlineTime = 259200;
                             m.iconNum = 4;
                             // Technologies are field 11 and go out between iconNum at 9 and the
                             // prayer count at 12. The third number of the entry is written at 0,
                             // so its body is 6 bytes.
                             auto& t = m.tecs.emplace_back();
                             t.type = 1;
                             t.tecLevel = 2;
                             m.allianceBlessNum = 42;
                           }),
      Make<AllianceJoinListSC>("hasApply 0 leaves out field 5", "18 00 20 00", [](auto&) {}),
      Make<AllianceJoinListSC>("one applied row, no field 7",
                               "0A 19 08 02 10 00 18 04 22 02 4F 76 2A 03 54 61 6D 30 06 40 01 48 0B 70 01 78 02 "
                               "18 03 20 01 28 02",
                               [](auto& m) {
                                 auto& r = m.alliances.emplace_back();
                                 r.id = 2;
                                 r.level = 4;
                                 r.name = "Ov";
                                 r.handName = "Tam";
                                 r.currnetPop = 6;
                                 r.applyed = true;
                                 r.iconId = 11;
                                 // This text behaves differently from name and handName: set to
                                 // empty it adds no bytes, and the row goes from 48 0B directly to
                                 // 70 01.
                                 r.notice = "";
                                 r.pvpScore = 1;
                                 r.arenaScore = 2;
                                 m.maxPage = 3;
                                 m.curPage = 1;
                                 // Field 5 is written because the value is not 0; the default row
                                 // above ends after fields 3 and 4.
                                 m.hasApply = 2;
                               }),
      Make<ApplyForAllianceRetCS>("reject all: false still written", "08 00 10 00", [](auto&) {}),
      Make<ApplyForAllianceSC>("changed row only", "0A 08 08 02 10 00 18 00 30 00", [](auto& m) {
        // emplace returns the new row, so its id can be set in the same statement. The row has 8
        // bytes: id, sort, level and member count, the last three at 0.
        m.changeItem.emplace().id = 2;
      }),
      Make<SetAllianceNoticeCS>("empty notice is still written", "0A 00", [](auto& m) { m.notice = ""; }),
      Make<AllianceRankingSC>("one list of kind 1, all servers", "0A 04 10 01 18 01",
                              [](auto& m) {
                                // The inner and outer records number their fields separately: 0A
                                // 04 opens the list entry, and the 10 01 18 01 inside are its own
                                // fields 2 and 3.
                                auto& l = m.items.emplace_back();
                                l.getType = 1;
                                l.scope = 1;
                              }),
      Make<AllianceLogListSC>("log line with seconds above the int32 range",
                              "0A 0B 08 00 12 01 78 18 80 BC C1 96 0B",
                              [](auto& m) {
                                auto& l = m.logMsgs.emplace_back();
                                l.content = "x";
                                // Above 2147483647, so the field must be wider than int32. The
                                // value takes five bytes, 80 BC C1 96 0B; a 32-bit signed copy
                                // would turn negative and take ten.
                                l.logTime = 3000000000;
                              }),
      Make<AllianceNoticeSC>("admitted to guild 7", "08 02 10 07",
                             [](auto& m) {
                               m.noticeType = 2;
                               m.targetId = 7;
                             }),
      Case<GetAllianceContributionRankSC>(
          "second list only, with the member's profile",
          [](auto& m) {
            // The entry goes into field 2 (tag 12), not field 1. Its 18 bytes are three numbers of
            // two bytes, the prefix 22 0A and the ten bytes of kPlayer.
            auto& r = m.rankInfo2.emplace_back();
            r.sort = 1;
            r.contribution = 80;
            r.player.emplace();
          },
          std::string("12 12 08 01 10 00 18 50 22 0A ") + kPlayer,
          [](const auto& m) {
            EXPECT_TRUE(m.rankInfo1.empty());
            ASSERT_TRUE(m.rankInfo2[0].player);
            // An absent name must stay absent and not turn into an empty text; has_value tells the
            // two apart.
            EXPECT_FALSE(m.rankInfo2[0].player->name.has_value());
          }),
  });

  ApplyForAllianceItem item;  // no head icon: the client falls back to a fixed sprite
  // The input stops after field 5, so the members checked below keep the values they had before
  // decoding.
  ASSERT_TRUE(Decode(Bytes("08 01 10 02 1A 01 61 20 03 28 04"), item));
  EXPECT_EQ(item.dan, 0);
  EXPECT_EQ(item.iconUrl, "");
  AllianceRanking row;
  ASSERT_TRUE(Decode(Bytes("08 01 10 01 18 01 30 01"), row));
  EXPECT_EQ(row.pvpScore, 0);
  EXPECT_EQ(row.arenaScore, 0);
  // Unlike iconUrl above, which reads as "" when it is missing, this text keeps a separate absent
  // state.
  EXPECT_FALSE(row.name.has_value());
}

// Covers guardians, worship, prayers and the guild boss. Several of these records hold an optional
// guild record or team, so the rows check absent, empty and filled sub-records as separate cases.
TEST(GuildSocialSchema, GuardianPrayerAndBossBytes) {
  RunTable({
      Make<ListGuardianCardCS>("guardian window: sort false, empty body", "", [](auto&) {}),
      Make<ListGuardianCardCS>("guild area: sort true", "08 01", [](auto& m) { m.sort = true; }),
      Make<SubmitGuardianCardCS>("withdrawal carries the 0", "08 00", [](auto&) {}),
      Make<SubmitGuardianCardCS>("wide instance id", "08 80 80 80 80 20",
                                 [](auto& m) { m.guardianId = int64_t{1} << 33; }),
      Case<ListGuardianCardSC>(
          "guardian with owner and creature",
          [](auto& m) {
            // 26 bytes in all (1A): 2 for the player id, 8 for the name, 2 for the creature's tag
            // and length and 14 for kCard.
            auto& g = m.guardians.emplace_back();
            g.playerId = 4;
            g.playerName = "Tamsel";
            g.guardian.emplace();
          },
          std::string("0A 1A 08 04 12 06 54 61 6D 73 65 6C 1A 0E ") + kCard),
      Make<StatueWorshipCS>("homage to a statue of type 9", "08 03 10 A9 46",
                            [](auto& m) {
                              m.worshipType = 3;
                              // 9001 is 41 + 70 * 128, which gives A9 46.
                              m.beWorshipId = 9001;
                            }),
      Make<GetAllianceStatueSC>("two statues", "0A 02 08 0A 0A 02 08 09",
                                [](auto& m) {
                                  // The larger type is added first and is sent first: a list keeps
                                  // insertion order and is not sorted.
                                  m.infos.emplace_back().type = 10;
                                  m.infos.emplace_back().type = 9;
                                }),
      Make<AllianceBlessAward>("box 0 unclaimed: both written", "08 00 10 00", [](auto&) {}),
      Make<AllianceBlessOnceSC>("no prayers left still carries field 3", "18 00", [](auto&) {}),
      Make<AllianceBlessOnceSC>("guild record, a claimed box, 2 prayers left",
                                "0A 0E 08 00 10 04 18 00 20 00 60 11 68 00 70 00 12 04 08 03 10 01 18 02",
                                [](auto& m) {
                                  // The guild record writes its seven numbers even when unset, so
                                  // changing two of them leaves the length at 14 (0E). Its text
                                  // fields stay absent and add nothing.
                                  m.allianceInfoSC.emplace();
                                  m.allianceInfoSC->level = 4;
                                  m.allianceInfoSC->allianceBlessNum = 17;
                                  auto& a = m.allianceBlessAward.emplace_back();
                                  a.awardId = 3;
                                  a.isGetAward = true;
                                  m.allianceBlessNumPerson = 2;
                                }),
      Make<AllianceBlessGetAwardSC>("no guild record", "12 04 08 01 10 00",
                                    [](auto& m) { m.allianceBlessAward.emplace_back().awardId = 1; }),
      Make<BlessAwardWiper>("empty", "", [](auto&) {}),
      Make<AllianceDungeonInfo>("locked boss", "08 00 10 00 18 00", [](auto&) {}),
      Make<AllianceDungeonRank>("all optional: defaults write nothing", "", [](auto&) {}),
      Make<AllianceDungeonRank>("ranked line", "08 01 12 02 4B 65 22 01 37 28 E8 07",
                                [](auto& m) {
                                  m.ranking = 1;
                                  m.name = "Ke";
                                  m.iconUrl = "7";
                                  // Field 5 with the value 104 + 7 * 128 = 1000, sent as E8 07. No
                                  // field 3 appears between the name and the portrait at field 4.
                                  m.hurtTotal = 1000;
                                }),
      Make<AllianceDungeonBossCS>("boss and its hit points", "08 02 10 C0 C4 07",
                                  [](auto& m) {
                                    m.dungeonId = 2;
                                    m.hpMax = 123456;
                                  }),
      Make<AllianceDungeonBossSC>("killed boss: a float zero is still written",
                                  "0D 00 00 00 00 10 00 28 00 30 00", [](auto&) {}),
      Make<AllianceDungeonBossSC>("37.5 percent left, ranking and an empty team",
                                  "0D 00 00 16 42 10 01 1A 02 08 01 22 00 28 02 30 09",
                                  [](auto& m) {
                                    // 37.5f is 0x42160000, sent lowest byte first as 00 00 16 42.
                                    // Tag 0D marks field 1 as a four-byte value, so it is not a
                                    // varint.
                                    m.dungeonProgress = 37.5f;
                                    m.challengeNum = 1;
                                    m.allianceDungeonRank.emplace_back().ranking = 1;
                                    // The team has no required numbers, so its body is empty and
                                    // 22 00 records just that it is there. The default row leaves
                                    // it out entirely.
                                    m.formation.emplace();
                                    m.buyTimes = 2;
                                    m.guildActive = 9;
                                  }),
      Make<CombFormation>("empty team", "", [](auto&) {}),
      Make<UpdateAllianceFormationCS>("team of one aide", "0A 02 10 05",
                                      [](auto& m) { m.formation.emplace().aide1CardPIds = {5}; }),
      Make<endAllianceFightCS>("no damage: fields 1, 3 and 4 only", "08 00 18 00 20 00", [](auto&) {}),
      Make<endAllianceFightCS>("win with damage and the player's levels",
                               "08 04 10 E8 07 18 01 20 00 32 0D 08 1E 10 FF FF FF FF FF FF FF FF FF 01",
                               [](auto& m) {
                                 m.dungeonId = 4;
                                 // Field 2 is optional: at 0, as in the row above, the bytes go
                                 // from field 1 to field 3.
                                 m.dmgCount = 1000;
                                 m.isWin = true;
                                 // Fills field 6, whose 13 bytes are a level (08 1E) and a -1 that
                                 // takes eleven bytes with its tag. Field 4 comes before it as 20
                                 // 00 although the lambda never sets it.
                                 m.playerInfoVerify.emplace();
                                 m.playerInfoVerify->playerLv = 30;
                                 m.playerInfoVerify->playerVipLv = -1;
                               }),
      Make<endAllianceFightSC>("rewards and ranking", "0A 04 08 65 10 02 10 03",
                               [](auto& m) {
                                 // The item's own 10 02 lies inside the length 04; the following
                                 // 10 03 is the ranking of the outer record.
                                 auto& i = m.itemsList.emplace_back();
                                 i.itemId = 101;
                                 i.itemCount = 2;
                                 m.ranking = 3;
                               }),
  });

  AllianceBlessGetAwardSC claim;
  ASSERT_TRUE(Decode(Bytes("12 04 08 01 10 01"), claim));
  // The body starts at field 2, so the optional guild record must still be empty after decoding;
  // code that reads it has to test for it first.
  EXPECT_FALSE(claim.allianceInfoSC);
  AllianceDungeonBossSC boss;
  ASSERT_TRUE(Decode(Bytes("0D 00 00 44 C1 10 00 28 00 30 00"), boss));
  // The bytes 00 00 44 C1 form 0xC1440000, which is exactly -12.25, so a plain equality test on
  // the float is enough.
  EXPECT_EQ(boss.dungeonProgress, -12.25f);
  EXPECT_FALSE(boss.formation);
}

// The default rows state by their labels which fields disappear at 0. Technologies, research, the
// guild tree and tasks differ in this, so each needs its own row.
TEST(GuildSocialSchema, ScienceTreeAndTaskBytes) {
  RunTable({
      Make<AllianceTecItem>("type 0 leaves out field 4", "08 00 10 00 18 00", [](auto&) {}),
      Make<AllianceTecInfoSC>("science and resources", "0A 08 08 03 10 01 18 05 20 02 10 07 10 00",
                              [](auto& m) {
                                auto& t = m.tecs.emplace_back();
                                t.tecId = 3;
                                t.level = 1;
                                t.exp = 5;
                                t.type = 2;
                                // The trailing 0 must be sent as 10 00, or the reader would get a
                                // list of one element.
                                m.resNums = {7, 0};
                              }),
      Make<UnlockAllianceTecCS>("level 0 leaves out field 3", "08 00 10 00", [](auto&) {}),
      Make<UnlockAllianceTecCS>("unlock to level 1", "08 07 10 03 18 01",
                                [](auto& m) {
                                  m.allianceId = 7;
                                  m.tecId = 3;
                                  m.level = 1;
                                }),
      Make<UpgradeAllianceTecCS>("every field required", "08 00 10 00 18 00", [](auto&) {}),
      Make<UpgradeAllianceResearchAttrCS>("two creatures of element 11", "08 07 10 0B 18 01 18 80 80 80 80 20",
                                          [](auto& m) {
                                            m.allianceId = 7;
                                            m.attrId = 11;
                                            // The elements need different widths: 1 takes one
                                            // byte, while 2^33 takes five, since 33 = 4 * 7 + 5
                                            // puts its bit in the fifth group as 20.
                                            m.usingIds = {1, int64_t{1} << 33};
                                          }),
      Make<AllianceResearchInfoSC>("research with unlocked entries", "0A 06 08 02 10 03 18 28 10 04",
                                   [](auto& m) {
                                     auto& a = m.attrs.emplace_back();
                                     a.attrId = 2;
                                     a.level = 3;
                                     a.exp = 40;
                                     // Plain numbers in field 2 follow the nested entries of field
                                     // 1. The prefix 0A 06 covers just the three members of the
                                     // entry above.
                                     m.unlockIds = {4};
                                   }),
      Make<AllianceWateringCS>("fertilise", "08 02", [](auto& m) { m.useType = 2; }),
      Make<PlayerAllianceTreeInfoSC>("fresh growing tree: fields 1 and 2 only", "08 00 10 01",
                                     [](auto& m) { m.curTreeStatus = 1; }),
      Make<PlayerAllianceTreeInfoSC>("bearing fruit, picked, count-down past the int32 range",
                                     "08 01 10 03 18 02 28 04 30 80 E4 97 D0 12 38 05 40 01",
                                     [](auto& m) {
                                       m.maturityNum = 1;
                                       m.curTreeStatus = 3;
                                       m.goldBuyTimes = 2;
                                       m.pickedTimes = 4;
                                       // 5000000000 does not fit in 32 bits, signed or unsigned.
                                       // It is sent as 80 E4 97 D0 12, where the last group
                                       // contributes 18 * 2^28.
                                       m.nextStageTime = 5000000000;
                                       m.treeLevel = 5;
                                       // Field 8, present because the flag is true; the fresh tree
                                       // above stops after field 2. No field 4 is written in
                                       // either row.
                                       m.curhasPicked = true;
                                     }),
      Make<AllianceTaskLog>("empty content is written", "08 00 12 00 18 00", [](auto& m) { m.content = ""; }),
      Make<AllianceTaskLog>("absent content is not", "08 00 18 00", [](auto&) {}),
      Make<GetAllianceTaskInfoSC>("eight required numbers and a log line",
                                  "08 00 10 00 18 0C 20 03 28 00 30 0A 38 00 40 00 4A 07 08 00 12 01 61 18 00",
                                  [](auto& m) {
                                    // The first two numbers are not set and still go out, as 08 00
                                    // 10 00, which leaves taskId at field 3 as 18 0C.
                                    m.taskId = 12;
                                    m.progress = 3;
                                    m.target = 10;
                                    m.log.emplace_back().content = "a";
                                  }),
      Make<SubmitAllianceTaskCS>("task and creatures unpacked", "08 0C 10 05 10 06",
                                 [](auto& m) {
                                   m.id = 12;
                                   // Both creature ids get their own tag, 10 05 10 06, although
                                   // the reader also takes them as one packed run.
                                   m.usingIds = {5, 6};
                                 }),
      Make<SubmitAllianceTaskSC>("nothing set", "", [](auto&) {}),
  });
}

// These records mix signed, unsigned and very large numbers, so several rows are about the width
// of a value and not about its presence.
TEST(GuildSocialSchema, FriendAndFriendFightBytes) {
  RunTable({
      Make<FriendData>("fields 1 and 6 only, offtime 0 written", "08 00 30 00", [](auto&) {}),
      Make<FriendData>("receive hidden: -1 as a ten-byte varint",
                       "08 03 28 FF FF FF FF FF FF FF FF FF 01 30 00",
                       [](auto& m) {
                         m.friendId = 3;
                         // Negative numbers cost ten bytes whatever their size. Field 5 is left
                         // out at 0, but -1 is not 0, so it appears, followed by the required 30
                         // 00.
                         m.vitGainSurplus = -1;
                       }),
      Make<FriendMsg>("ids and time written as 0", "08 00 10 00 18 00", [](auto&) {}),
      Make<FriendMsg>("time above 2^63", "08 01 10 02 18 85 80 80 80 80 80 80 80 80 01",
                      [](auto& m) {
                        m.msgId = 1;
                        m.friendId = 2;
                        // Bit 63 is the first bit of the tenth group (63 = 9 * 7), so the value
                        // ends in 01 after nine continued bytes. Stored as a signed 64-bit number
                        // it would read as negative.
                        m.msgTime = (uint64_t{1} << 63) + 5;
                      }),
      Make<GetFriendListSC>("a new one is the request body: empty", "", [](auto&) {}),
      Case<GetFriendListSC>(
          "friend with profile and counters",
          [](auto& m) {
            // The friend entry is 16 bytes (10 in hex): 08 08, then 12 0A with the ten bytes of
            // kPlayer, then 30 5A. The string appended after kPlayer thus finishes the entry
            // before the two outer counters.
            auto& f = m.friendList.emplace_back();
            f.friendId = 8;
            f.friendInfo.emplace();
            f.offtime = 90;
            m.vitGainCount = 1;
            m.vitGiveCount = 2;
          },
          std::string("0A 10 08 08 12 0A ") + kPlayer + " 30 5A 10 01 18 02"),
      Make<FindFriendCS>("recommendations: empty text, empty body", "", [](auto& m) { m.findStr = ""; }),
      Make<FindFriendCS>("search by name", "0A 06 54 61 6D 73 65 6C", [](auto& m) { m.findStr = "Tamsel"; }),
      Make<ConfirmFriendMsgCS>("both required", "08 00 10 00", [](auto&) {}),
      Make<FriendVitGiveSC>("counters after a gift", "08 03 10 00 18 00 20 04",
                            [](auto& m) {
                              m.friendId = 3;
                              // The two numbers between the id and this counter are not set, yet
                              // 10 00 18 00 is sent for them.
                              m.surplusCount = 4;
                            }),
      Make<SetBlacklistCS>("unblock", "08 09 10 00", [](auto& m) { m.playerId = 9; }),
      Case<GetBlacklistListSC>(
          "one blocked player", [](auto& m) { m.list.emplace_back(); }, std::string("0A 0A ") + kPlayer),
      Make<RecvFriendMsgSC>("no request inside", "", [](auto&) {}),
      Make<FriendFightMsg>("defaults: 1, 2, 3 and 10 in number order", "08 00 10 00 18 00 50 00", [](auto&) {}),
      Make<FriendFightMsg>("received invitation: index after the portrait, long count-down",
                           "08 05 10 06 18 00 20 81 80 80 80 08 2A 02 4B 65 30 0A 4A 01 33 50 0C",
                           [](auto& m) {
                             // Assigned first but sent last, since it is field 10; the order of
                             // the bytes follows field numbers and not the assignments.
                             m.indexId = 12;
                             m.attackeId = 5;
                             m.defendId = 6;
                             // This is 2^31 + 1, one step past what int32 can hold twice over:
                             // 2147483647 is its limit. The bytes are 81 80 80 80 08, with 8 *
                             // 2^28 in the last group.
                             m.lastTime = 2147483649;
                             m.name = "Ke";
                             m.level = 10;
                             m.iconUrl = "3";
                           }),
      Make<FriendFightCS>("as the client sends it: field 1 only", "08 06", [](auto& m) { m.targetId = 6; }),
      Make<FriendFightReplyCS>("only replyType 0", "18 00", [](auto&) {}),
      Make<FriendFightReplyCS>("accept invitation 12 of player 5", "08 05 10 0C 18 02",
                               [](auto& m) {
                                 // Player and invitation are fields 1 and 2 and vanish at 0, so
                                 // the default reply shows just 18 00.
                                 m.targetId = 5;
                                 m.indexId = 12;
                                 m.replyType = 2;
                               }),
      Make<FriendFightShieldCS>("shield off still written", "08 00", [](auto&) {}),
      Make<SeeOtherPlayerInfoCS>("no server or gym: field 1 only", "08 00", [](auto&) {}),
      Make<SeeOtherPlayerInfoCS>("gym avatar", "08 09 10 02 18 01",
                                 [](auto& m) {
                                   m.playerId = 9;
                                   m.serverId = 2;
                                   m.gymId = 1;
                                 }),
      Make<HPSeeOtherPlayerInfoSC>("no profile, isFriend false written", "10 00", [](auto&) {}),
      Make<PersonalInfoSC>("both figures", "08 1E 10 00", [](auto& m) { m.zumidexCount = 30; }),
  });

  FriendFightMsg fight;
  ASSERT_TRUE(Decode(Bytes("08 00 10 00 18 00 50 00"), fight));
  // Missing name and portrait are read as empty texts here and can be compared directly, while the
  // missing fight record stays an unset optional.
  EXPECT_EQ(fight.name, "");
  EXPECT_EQ(fight.iconUrl, "");
  EXPECT_FALSE(fight.pvpInfo);
}

// Treatment of empty text differs from type to type: ChatMsg sends it as 12 00, while BubblingCS
// drops it. The rows fix this for each message.
TEST(GuildSocialSchema, ChatMailAndNoticeBytes) {
  RunTable({
      Make<ChatMsg>("defaults: fields 1, 3 and 4", "08 00 18 00 20 00", [](auto&) {}),
      Make<ChatMsg>("empty text still written", "08 00 12 00 18 00 20 00", [](auto& m) { m.chatStr = ""; }),
      Make<ChatMsg>("creature showcase", "08 A9 46 12 03 61 2B 62 18 04 20 00 30 02 38 80 80 80 80 20",
                    [](auto& m) {
                      m.chatTime = 9001;
                      m.chatStr = "a+b";
                      // Field 4 follows as 20 00 although nothing sets it, because it is one of
                      // the three numbers ChatMsg writes by default.
                      m.sendID = 4;
                      m.msgType = 2;
                      m.petId = int64_t{1} << 33;
                    }),
      Make<GetChatCS>("ten lines", "08 0A", [](auto& m) { m.maxCount = 10; }),
      Make<GetChatSC>("one guild line and the reference time",
                      "12 06 08 05 18 00 20 00 20 85 80 80 80 80 80 80 80 80 01",
                      [](auto& m) {
                        // Nothing but the time is set, so the line is 08 05 and two numbers at 0,
                        // 6 bytes in all. Its text is absent and not empty, so there is no 12 00.
                        m.guidChatList.emplace_back().chatTime = 5;
                        m.prevChatTime = (uint64_t{1} << 63) + 5;
                      }),
      Make<SendChatCS>("world line: fields 1 and 2", "0A 02 68 69 10 01",
                       [](auto& m) {
                         m.chatStr = "hi";
                         m.chatType = 1;
                       }),
      Make<SendChatCS>("private line", "0A 02 68 69 10 03 18 09",
                       [](auto& m) {
                         m.chatStr = "hi";
                         m.chatType = 3;
                         // Field 3 appears only when it is not 0; the world line above leaves it
                         // alone and ends after the chat type.
                         m.toplayerId = 9;
                       }),
      Make<SendChatCS>("chatType 0 still written", "10 00", [](auto&) {}),
      Make<SendChatSC>("empty accepted text is not written", "08 07", [](auto& m) { m.chatTime = 7; }),
      Make<LastWorldChatSC>("one line", "0A 06 08 00 18 00 20 00", [](auto& m) { m.chat.emplace(); }),
      Make<ItemExhibitionCS>("an item: fields 1 and 3", "08 01 18 65",
                             [](auto& m) {
                               m.itemType = 1;
                               // The item and the creature have separate fields, 3 and 2, and the
                               // one not in use stays at 0 and is not sent.
                               m.itemId = 101;
                             }),
      Make<ItemExhibitionCS>("a creature: fields 1 and 2", "08 02 10 07",
                             [](auto& m) {
                               m.itemType = 2;
                               m.petId = 7;
                             }),
      Make<ItemExhibitionInfoCS>("both fields even at 0", "08 00 10 00", [](auto&) {}),
      Case<ItemExhibitionInfoSC>(
          "the shown creature", [](auto& m) { m.cardInfo.emplace(); }, std::string("0A 0E ") + kCard),
      Make<BubblingCS>("empty name: empty body", "", [](auto&) {}),
      Make<BubblingSC>("empty name, player 0: empty body", "", [](auto&) {}),
      Make<BubblingSC>("emoticon over player 4", "0A 02 65 31 10 04",
                       [](auto& m) {
                         m.bubblingStr = "e1";
                         m.playerId = 4;
                       }),
      Make<MailMsg>("defaults: 1, 2, 4, 5, 7, 8 and 9", "08 00 10 00 20 00 28 00 38 00 40 00 48 00", [](auto&) {}),
      Case<MailMsg>(
          "creature mail with sender and attachment",
          [](auto& m) {
            m.msgId = 3;
            // Set to empty, so 1A 00 goes out between the required fields 2 and 4; the default row
            // has no field 3.
            m.msgStr = "";
            // A default profile and a default creature are not empty on the wire: they add the
            // bodies kPlayer and kCard after the prefixes 32 0A and 5A 0E.
            m.playerInfo.emplace();
            m.mailType = 9;
            m.liveTime = 259200;
            auto& i = m.award_list.emplace_back();
            i.itemId = 101;
            i.itemCount = 1;
            m.card.emplace();
          },
          std::string("08 03 10 00 1A 00 20 00 28 00 32 0A ") + kPlayer +
              " 38 09 40 80 E9 0F 48 00 52 04 08 65 10 01 5A 0E " + kCard),
      Make<NoticeMsg>("absent text: fields 2, 3 and 4", "10 00 18 00 20 00", [](auto&) {}),
      Make<NoticeMsg>("empty text is written", "0A 00 10 00 18 64 20 03",
                      [](auto& m) {
                        // Distinguishes this row from the one above, where the text was never set
                        // and the bytes start at field 2.
                        m.msg = "";
                        m.msgType = 100;
                        m.loopCount = 3;
                      }),
      Make<GetMailCS>("as the client builds it: empty", "", [](auto&) {}),
      Make<GetMailExtCS>("take mail 3", "08 03", [](auto& m) { m.msgId = 3; }),
      Make<GetMailExtSC>("refused for reason 2", "08 01 10 02",
                         [](auto& m) {
                           m.code = 1;
                           // Both numbers are set to different values, so exchanged fields would
                           // show up as 08 02 10 01.
                           m.error = 2;
                         }),
      Make<CloseMsgCS>("mail 0 still written", "08 00", [](auto&) {}),
      Make<GetAllMainExtCS>("getMode 0: empty", "", [](auto&) {}),
      Make<GetAllMainExtCS>("getMode 3: field 2 alone", "10 03", [](auto& m) { m.getMode = 3; }),
      Make<GetNoticeCS>("nothing set", "", [](auto&) {}),
      Make<SendMsgCS>("absent text: field 2 only", "10 00", [](auto&) {}),
      Make<SendMsgSC>("time written at 0", "08 00", [](auto&) {}),
  });
}

// Records that sync a list to the client often end in an id that is written even at 0, which is
// why their default rows are not empty.
TEST(GuildSocialSchema, TitleSkinBadgeAndNameBytes) {
  RunTable({
      Make<BadgeInfo>("progress and need 0: field 1 alone", "08 00", [](auto&) {}),
      Make<BadgeInfoSyncS>("useBadgeId always written", "18 00", [](auto&) {}),
      Make<BadgeInfoSyncS>("update of one badge", "0A 04 08 05 10 02 10 01 18 05",
                           [](auto& m) {
                             // The badge's progress and the outer badgeInfoSync both use tag 10.
                             // The length 04 closes the badge, so the first is 10 02 and the
                             // second 10 01.
                             auto& b = m.badgeInfo.emplace_back();
                             b.badgeId = 5;
                             b.progress = 2;
                             m.badgeInfoSync = 1;
                             m.useBadgeId = 5;
                           }),
      Make<ChooseBadgeIdCS>("badge 5", "08 05", [](auto& m) { m.badgeId = 5; }),
      Make<TitleInfoSyncS>("a title with a day and an hour left",
                           "0A 06 08 02 10 90 BF 05 10 02",
                           [](auto& m) {
                             auto& t = m.titleInfo.emplace_back();
                             t.titleId = 2;
                             // 90000 is 86400 + 3600 and is sent as 90 BF 05: 16 + 63 * 128 + 5 *
                             // 16384.
                             t.titleTimeLimit = 90000;
                             m.titleId = 2;
                           }),
      Make<ChooseTitleIdCS>("title 0 still written", "08 00", [](auto&) {}),
      Make<RankingTitleListSC>("icon absent vs empty",
                               "0A 04 08 01 10 02 0A 06 08 03 10 00 1A 00",
                               [](auto& m) {
                                 // a is finished before the second emplace_back, which may move
                                 // the elements and leave the reference dangling.
                                 auto& a = m.titles.emplace_back();
                                 a.playerId = 1;
                                 a.titleId = 2;
                                 auto& b = m.titles.emplace_back();
                                 b.playerId = 3;
                                 // Set but empty, so this title ends in 1A 00 and is 6 bytes long;
                                 // the first never sets its icon and has 4.
                                 b.icon = "";
                               }),
      Make<SkinInfo>("no skins: the skin in use still written", "10 00", [](auto&) {}),
      Make<SkinInfoSyncS>("playerId always, skinChanged only when set", "18 00", [](auto&) {}),
      Make<SkinInfoSyncS>("skins of player 4", "0A 06 08 01 08 02 10 02 10 01 18 04",
                          [](auto& m) {
                            m.skinInfo.emplace();
                            // Both ids repeat tag 08 inside the nested record, whose 6 bytes also
                            // include its own titleId as 10 02.
                            m.skinInfo->skinIds = {1, 2};
                            m.skinInfo->titleId = 2;
                            m.skinChanged = 1;
                            m.playerId = 4;
                          }),
      Make<ChangeSkinIdCS>("skin 0 still written", "08 00", [](auto&) {}),
      Make<ResetNameCS>("empty name still written", "0A 00", [](auto& m) { m.resetName = ""; }),
      Make<ResetNameSC>("empty name: playerId alone", "08 00", [](auto& m) { m.resetName = ""; }),
      Make<ResetNameSC>("the player himself renamed", "08 FF FF FF FF FF FF FF FF FF 01 12 04 4F 76 72 61",
                        [](auto& m) {
                          // Field 1 is written whatever its value; at -1 it takes ten bytes after
                          // the tag. The name follows as field 2 because it is not empty.
                          m.playerId = -1;
                          m.resetName = "Ovra";
                        }),
      Make<ResetIconCS>("portrait 12", "0A 02 31 32", [](auto& m) { m.iconUrl = "12"; }),
      Make<ResetIconFrameCS>("frame 0 still written", "08 00", [](auto&) {}),
      Make<SendBugMsgCS>("empty report still written", "0A 00", [](auto& m) { m.bugStr = ""; }),
      Make<ComplainCS>("player 0 still written", "08 00", [](auto&) {}),
      Make<SettingCS>("both switches off: both written", "08 00 10 00", [](auto&) {}),
      Make<GetSettingInfoSC>("activity on, routine off", "08 01 10 00", [](auto& m) { m.actPush = 1; }),
  });

  ResetNameCS absent;  // the constructor leaves a required text absent
  EXPECT_FALSE(absent.resetName.has_value());
  // An absent required text does not make encoding fail: the result is simply an empty body,
  // unlike the 0A 00 sent for a text set to "".
  EXPECT_EQ(Encode(absent), "");
}

// Every integer list reads its packed and its unpacked form alike, and is
// written back unpacked.
TEST(GuildSocialSchema, IntegerListsReadPackedAndUnpacked) {
  // The unpacked text serves twice, as second input and as expected output, so it must list the
  // fields in the order the encoder writes them.
  struct ListCase {
    const char* name;
    const char* packed;
    const char* unpacked;
    // Hides the record type behind one signature, so cases for different messages can sit in the
    // same vector.
    std::function<bool(std::string_view, std::string_view)> same;  // both decode to equal records
  };
  // The argument is passed just for its type: the inner lambda makes two new records through
  // decltype, so cases share no state. The && chain stops at the first failure, so records are
  // compared only after both inputs have decoded.
  auto same = [](auto record) {
    return [](std::string_view a, std::string_view b) {
      decltype(record) x, y;
      return Decode(a, x) && Decode(b, y) && x == y && Encode(x) == b;
    };
  };
  // A packed prefix counts bytes, not values: 12 04 04 00 AC 02 holds three ids, 4, 0 and 300, in
  // four bytes. The last row starts with a single value, so its run must append and not replace.
  const std::vector<ListCase> cases = {
      {"CombFormation, all three groups", "0A 02 01 02 12 01 03 1A 06 FF FF FF FF FF 01",
       "08 01 08 02 10 03 18 FF FF FF FF FF 01", same(CombFormation{})},
      {"AllianceResearchInfoSC.unlockIds", "12 04 04 00 AC 02", "10 04 10 00 10 AC 02",
       same(AllianceResearchInfoSC{})},
      {"SkinInfo.skinIds", "0A 02 01 02 10 02", "08 01 08 02 10 02", same(SkinInfo{})},
      {"SubmitAllianceTaskCS.usingIds", "08 0C 12 06 80 80 80 80 20 05", "08 0C 10 80 80 80 80 20 10 05",
       same(SubmitAllianceTaskCS{})},
      {"UpgradeAllianceResearchAttrCS.usingIds", "08 00 10 00 1A 02 07 08", "08 00 10 00 18 07 18 08",
       same(UpgradeAllianceResearchAttrCS{})},
      {"AllianceTecInfoSC.resNums, packed run after a single value", "10 01 12 02 02 03",
       "10 01 10 02 10 03", same(AllianceTecInfoSC{})},
  };
  for (const auto& c : cases) {
    // Adds the case name to any failure reported in this pass, since the expectation itself is the
    // same line for all cases.
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(c.same(Bytes(c.packed), Bytes(c.unpacked)));
  }

  CombFormation team;
  ASSERT_TRUE(Decode(Bytes("0A 02 01 02 12 01 03 1A 06 FF FF FF FF FF 01"), team));
  EXPECT_THAT(team.mainCardPIds, ElementsAre(1, 2));
  EXPECT_THAT(team.aide1CardPIds, ElementsAre(3));
  // The shift binds tighter than the |, so this is bit 35 above 35 one bits, or 2^36 - 1 =
  // 68719476735. The input's 1A 06 therefore holds one six-byte value and not six small ones.
  EXPECT_THAT(team.aide2CardPIds, ElementsAre(int64_t{1} << 35 | 0x7FFFFFFFF));  // five full groups and a 1
}

TEST(GuildSocialSchema, SubRecordsMergeScalarsKeepTheLastListsGrow) {
  // Two occurrences of the changed row merge into one record.
  ApplyForAllianceSC changed;
  // The second 0A must not replace the first row: it carries sort and an empty name but neither id
  // nor applyed, so the checks below hold only if both parts end up in one record.
  ASSERT_TRUE(Decode(Bytes("0A 04 08 05 40 01 0A 04 10 07 22 00 10 02 10 03"), changed));
  ASSERT_TRUE(changed.changeItem);
  EXPECT_EQ(changed.changeItem->id, 5);
  EXPECT_TRUE(changed.changeItem->applyed);
  EXPECT_EQ(changed.changeItem->sort, 7);
  EXPECT_EQ(changed.changeItem->name, "");
  // Field 2 came as 2 and then 3; a plain number is overwritten where a sub-record is merged.
  EXPECT_EQ(changed.hasApply, 3);

  // A scalar met twice keeps the second value.
  AllianceOperationCS op;
  // The repeated operType is split by another field, so the later value has to win even when the
  // two are not adjacent, and targetId must be left as it was.
  ASSERT_TRUE(Decode(Bytes("08 01 10 04 08 03"), op));
  EXPECT_EQ(op.operType, 3);
  EXPECT_EQ(op.targetId, 4);

  // Decoding into a record that holds list elements appends to them.
  AllianceMemberSC members;
  const std::string one = Bytes("0A 0A 08 01 18 00 20 00 28 00 30 00");
  ASSERT_TRUE(Decode(one, members));
  // Decoding does not clear its target, so the second call adds to the member already there. A
  // caller that wants just the new list must pass a fresh record.
  ASSERT_TRUE(Decode(Bytes("0A 0A 08 02 18 00 20 00 28 00 30 00"), members));
  ASSERT_EQ(members.memberList.size(), 2u);
  EXPECT_EQ(members.memberList[0].id, 1);
  EXPECT_EQ(members.memberList[1].id, 2);
}

// A field number the type does not declare comes back after the known ones.
TEST(GuildSocialSchema, UndeclaredFieldsAreWrittenAfterTheKnownOnes) {
  // Input and output hold the same fields in a different order, so a case fails both when an
  // unknown field is lost and when it stays in its old place.
  struct UnknownCase {
    const char* name;
    const char* in;
    const char* out;
    std::function<std::string(std::string_view)> roundTrip;
  };
  // Decodes into a new record of the argument's type and encodes it again. A failed decode returns
  // a plain text instead of bytes, which then differs from the expected output and fails the case.
  auto through = [](auto record) {
    return [](std::string_view in) {
      decltype(record) r;
      return Decode(in, r) ? Encode(r) : std::string("decode failed");
    };
  };
  // Known fields are also put into number order: the fourth row sends field 10 before field 1 and
  // gets it back after field 3. In the last row the reordering happens inside the element, so its
  // length stays 07.
  const std::vector<UnknownCase> cases = {
      {"AllianceRanking's missing field 7", "38 05 08 01 10 00 18 00 30 00", "08 01 10 00 18 00 30 00 38 05",
       through(AllianceRanking{})},
      {"AllianceJoinListSC's missing field 2", "12 01 61 18 01 20 01", "18 01 20 01 12 01 61",
       through(AllianceJoinListSC{})},
      {"GetAllMainExtCS's field 1", "08 09 10 03", "10 03 08 09", through(GetAllMainExtCS{})},
      {"a newer FriendFightMsg field 12", "60 01 50 02 08 00 10 00 18 00", "08 00 10 00 18 00 50 02 60 01",
       through(FriendFightMsg{})},
      {"inside a list element", "0A 07 08 01 7A 01 78 18 00", "0A 07 08 01 18 00 7A 01 78",
       through(AllianceLogListSC{})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Both sides go through Hex, so a mismatch prints readable bytes and spacing in the expected
    // text does not matter.
    EXPECT_EQ(Hex(c.roundTrip(Bytes(c.in))), Hex(Bytes(c.out)));
  }
  ExpectEmptyKeepsUnknown<AllianceInfoCS, GetAllianceStatueCS, StatueWorshipSC>();
}

// Malformed bodies fail to decode, with the reason; the codec reports it and
// the reply's reader applies nothing.
TEST(GuildSocialSchema, MalformedBodiesFailToDecode) {
  // A case is just bytes and a decoder; the exact wording of the error is not part of it, so
  // messages can change without breaking the test.
  struct BadCase {
    const char* name;
    const char* hex;
    std::function<bool(std::string_view, std::string*)> decode;
  };
  // Turns a sample record into a decoder for its type. The record is local to the call and is
  // dropped with it, so whatever a failed decode left in it is never looked at.
  auto into = [](auto record) {
    return [](std::string_view bytes, std::string* why) {
      decltype(record) r;
      return Decode(bytes, r, why);
    };
  };
  // The nested case has a correct outer length: all 7 bytes are there, but the inner record ends
  // right after tag 50, so the missing value must be noticed inside it. Two other rows have intact
  // lengths and fail on the wire type alone.
  const std::vector<BadCase> cases = {
      {"truncated varint", "08 01 10", into(AllianceOperationCS{})},
      {"varint cut inside its continuation", "08 80 80", into(SubmitGuardianCardCS{})},
      {"text length past the end", "0A 05 4F 76", into(CreateAllianceCS{})},
      {"list element length past the end", "3A 09 08 00 18 00", into(AllianceInfoSC{})},
      {"truncated inside a nested record", "0A 07 08 00 10 00 18 00 50", into(FriendFightStatusSC{})},
      {"float cut short", "0D 00 00", into(AllianceDungeonBossSC{})},
      {"number sent length-delimited", "0A 01 00", into(ChatMsg{})},
      {"text sent as a varint", "08 01", into(ResetNameCS{})},
      {"packed list running past the end", "12 04 01 02", into(AllianceResearchInfoSC{})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Declared inside the loop so that it starts empty for each case; otherwise a reason left by
    // an earlier case could satisfy the check on this one.
    std::string why;
    EXPECT_FALSE(c.decode(Bytes(c.hex), &why));
    // A false result is not enough: the decoder must also give a reason.
    EXPECT_FALSE(why.empty());
  }
}

}  // namespace
