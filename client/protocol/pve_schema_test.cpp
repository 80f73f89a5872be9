// Byte-exact encodings of the shared battle-report records and the PvE
// messages (chapters, sweeps and stamina, animal trial, raid and zodiac,
// ancient and tower records), computed by hand from the field tables.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "client/protocol/codec.h"
#include "client/protocol/schema_test_support.h"

namespace {

using namespace schema_test;
using namespace protocol;

// As a varint this is 80 80 80 80 08, five bytes. Squeezed through an int32 it would turn negative
// and take ten, so the rows that use it show that the id stays 64 bits wide.
constexpr std::int64_t kBigId = std::int64_t{1} << 31;  // one above the int32 range
// Seven key and value pairs, 14 bytes, which is why the strings that embed it put the length 0E in
// front. There is no pair for field 5 (key 28). A change to the fields this card writes at default
// means changing both this text and those lengths.
constexpr const char* kDefaultCard = "08 00 10 00 18 00 20 00 30 00 38 00 40 00";

// Rows named "defaults" have an empty setter and so list the fields that are written even at zero;
// whatever a fuller row adds is left out at its default. The records checked here also occur
// nested in messages further down, where their bytes reappear behind a key and a length.
TEST(PveSchema, SharedRecordsAndWorkedBytes) {
  RunTable({
      // The worked encodings.
      Make<Buff>("Buff 300", "08 AC 02", [](auto& r) { r.buffId = 300; }),
      Make<Buff>("Buff 300 for 2 rounds", "08 AC 02 10 02",
                 [](auto& r) {
                   // rounds adds 10 02 to the bytes of the row above, which leaves it unset and
                   // has no field 2 at all.
                   r.buffId = 300;
                   r.rounds = 2;
                 }),
      Make<PassLevelCS>("PassLevelCS of a lost battle in its fourth turn",
                        "08 04 10 FF FF FF FF FF FF FF FF FF 01 18 00 20 04",
                        [](auto& r) {
                          r.useTime = 4;
                          // The count is signed, and -1 takes the full ten varint bytes rather
                          // than one.
                          r.remainCardNum = -1;
                          // Zero is the default already, but the field is still written as 18 00.
                          // roundCount differs: the defaults row of this message has no field 4,
                          // so it appears here because it is 4.
                          r.damageCount = 0;
                          r.roundCount = 4;
                        }),
      Make<StartWipeSC>("StartWipeSC: a run with gold and an empty run", "0A 09 0A 07 08 81 C2 D7 2F 10 32 0A 00",
                        [](auto& r) {
                          // 100000001 takes four varint bytes, 81 C2 D7 2F. With its key and the
                          // count 10 32 the item is 7 bytes long, and the run around it adds its
                          // own key and length to reach 09.
                          AddItem(r.wipeResults.emplace_back().reward, 100000001, 50);
                          // A run without rewards still counts as an entry and goes out as 0A 00.
                          // Skipping empty records would make the list one run shorter for the
                          // reader.
                          r.wipeResults.emplace_back();
                        }),

      Make<Enemy>("Enemy: defaults", "10 00", [](auto&) {}),
      Make<Enemy>("Enemy: every field, floats at 12 to 15 and 17",
                  "08 01 10 02 18 03 20 04 28 05 30 06 38 07 40 08 5A 04 08 01 10 09 65 00 00 80 3F 6D 00 00 00 40"
                  " 75 00 00 80 BF 7D 00 00 00 3F 80 01 02 8D 01 00 00 C0 3F",
                  [](auto& r) {
                    // id is left out at 0 while enemyId is written, so a default enemy is 10 00
                    // and starts with field 2.
                    r.id = 1;
                    r.enemyId = 2;
                    r.personalityId = 3;
                    r.gender = 4;
                    r.petId = 5;
                    r.level = 6;
                    r.star = 7;
                    r.quality = 8;
                    // The ability list is field 11 (key 5A), so its bytes stand after quality,
                    // field 8, and before the floats.
                    auto& a = r.individualAbility.emplace_back();
                    a.type = 1;
                    a.value = 9;
                    r.x = 1.0f;
                    r.y = 2.0f;
                    r.z = -1.0f;
                    r.dir = 0.5f;
                    // Field 16 is the first whose key needs two bytes: 16 * 8 = 128 becomes 80 01.
                    // The float in field 17 likewise has the key 8D 01, from 17 * 8 + 5 = 141.
                    r.state = 2;
                    r.dogzTrialFloor = 1.5f;
                  }),
      Make<CurrCard>("CurrCard: defaults, HP 0 left out", "08 00", [](auto&) {}),
      Make<CurrCard>("CurrCard: every field",
                     "08 80 80 80 80 08 10 23 18 78 20 09 2A 04 08 07 10 00 32 04 08 03 10 02 3A 04 08 02 10 05",
                     [](auto& r) {
                       r.cardId = kBigId;
                       // HP 0 is dropped from this record, so a reader sees no field 2.
                       // AncientCardState, further down, does write its hp at 0.
                       r.hp = 35;
                       r.exp = 120;
                       r.level = 9;
                       // Setting just the skill still gives a 4-byte record, since times is
                       // written at zero as 10 00.
                       r.usedSkill.emplace_back().skillId = 7;
                       auto& b = r.buff.emplace_back();
                       b.buffId = 3;
                       b.rounds = 2;
                       auto& h = r.hardAbility.emplace_back();
                       h.type = 2;
                       h.value = 5;
                     }),
      Make<UsedSkill>("UsedSkill: defaults", "08 00 10 00", [](auto&) {}),
      Make<UsedSkill>("UsedSkill", "08 07 10 0C",
                      [](auto& r) {
                        r.skillId = 7;
                        r.times = 12;
                      }),
      Make<UsedItem>("UsedItem: defaults", "08 00 10 00", [](auto&) {}),
      Make<UsedItem>("UsedItem: a consumed berry", "08 A5 3F 10 00 18 05",
                     [](auto& r) {
                       // 8101 is 63 * 128 + 37, hence A5 3F. num stays unset and is written as 10
                       // 00, whereas cardId, field 3, is there because it is not zero.
                       r.itemId = 8101;
                       r.cardId = 5;
                     }),
      Make<CardFightingCapacity>("CardFightingCapacity: defaults", "08 00 10 00", [](auto&) {}),
      Make<CardFightingCapacity>("CardFightingCapacity", "08 05 10 D2 09 18 09",
                                 [](auto& r) {
                                   r.cardId = 5;
                                   // 1234 is 9 * 128 + 82, giving D2 09. The level behind it is
                                   // dropped when it is 0, so a record without one ends here.
                                   r.fightingCapacity = 1234;
                                   r.cardLv = 9;
                                 }),
      Make<PlayerInfoVerify>("PlayerInfoVerify: defaults", "08 00 10 00", [](auto&) {}),
      Make<PlayerInfoVerify>("PlayerInfoVerify: VIP not known yet", "08 1E 10 FF FF FF FF FF FF FF FF FF 01",
                             [](auto& r) {
                               r.playerLv = 30;
                               // The unknown level is sent as -1, a value distinct from level 0,
                               // which the defaults row writes as 10 00.
                               r.playerVipLv = -1;
                             }),
      Make<DropItems>("DropItems: defaults", "", [](auto&) {}),
      Make<DropItems>("DropItems: two items", "0A 04 08 01 10 02 0A 04 08 03 10 04",
                      [](auto& r) {
                        AddItem(r.rewardItems, 1, 2);
                        AddItem(r.rewardItems, 3, 4);
                      }),
  });

  // A known field under another wire type fails the whole message, so that
  // the handler logs and changes nothing instead of reading garbage.
  Buff buff;
  // The framing is valid, one payload byte as announced, so the wire type of field 1 is the sole
  // reason to refuse it.
  EXPECT_FALSE(Decode(Bytes("0A 01 00"), buff));  // buffId length-delimited
  Enemy enemy;
  // enemyId reads well and the failure comes at the second field: 60 is field 12 with wire type 0,
  // where x has to be fixed32 (key 65). One bad field fails the decode even after good ones.
  EXPECT_FALSE(Decode(Bytes("10 02 60 01"), enemy));  // x as a varint
  CurrCard card;
  // 28 is field 5 as a varint, but usedSkill holds records and needs key 2A. Repeated records are
  // held to their wire type just as single fields are.
  EXPECT_FALSE(Decode(Bytes("08 01 28 05"), card));  // a skill record as a varint
}

TEST(PveSchema, ChapterAndLevelMessages) {
  RunTable({
      Make<Chapter>("Chapter: defaults", "08 00", [](auto&) {}),
      Make<Chapter>("Chapter: chests 1 and 3 claimed", "08 0B 10 01 20 01",
                    [](auto& r) {
                      r.id = 11;
                      // Each chest has its own flag, and a false flag is not written. With chests
                      // 1 and 3 claimed, fields 2 and 4 are present and field 3 (key 18) is
                      // missing.
                      r.receivedReward1 = true;
                      r.receivedReward3 = true;
                    }),
      Make<Level>("Level: defaults, stars always written", "08 00 10 00", [](auto&) {}),
      Make<Level>("Level: every field", "08 0C 10 03 18 01 20 02 28 01",
                  [](auto& r) {
                    r.id = 12;
                    // star is written even at 0, as the defaults row shows; passed, attackTimes
                    // and boughtTimes are dropped at false or 0.
                    r.star = 3;
                    r.passed = true;
                    r.attackTimes = 2;
                    r.boughtTimes = 1;
                  }),
      Make<GetChaptersSC>("GetChaptersSC: defaults", "", [](auto&) {}),
      Make<GetChaptersSC>("GetChaptersSC: a chapter and a level", "0A 02 08 0B 12 04 08 0C 10 00",
                          [](auto& r) {
                            // A chapter with just an id is 2 bytes, whereas the level next to it
                            // is 4, because it also carries its zero stars.
                            r.chapters.emplace_back().id = 11;
                            r.levels.emplace_back().id = 12;
                          }),
      Make<StartLevelCS>("StartLevelCS: defaults", "08 00", [](auto&) {}),
      Make<StartLevelCS>("StartLevelCS from the team window", "08 0C 10 01",
                         [](auto& r) {
                           r.levelId = 12;
                           // The difficulty is dropped at 0, so the value 1 is what makes 10 01
                           // appear.
                           r.difficultyLevel = 1;
                         }),
      Make<StartLevelCS>("StartLevelCS: every field", "08 0C 10 01 1A 06 08 05 10 64 18 09 22 04 08 1E 10 02",
                         [](auto& r) {
                           r.levelId = 12;
                           r.difficultyLevel = 1;
                           auto& f = r.fights.emplace_back();
                           f.cardId = 5;
                           f.fightingCapacity = 100;
                           f.cardLv = 9;
                           // This record is optional and has to be created before its fields are
                           // set. Once created it would be written even with both levels at 0,
                           // since it always writes the two.
                           r.playerInfoVerify.emplace();
                           r.playerInfoVerify->playerLv = 30;
                           r.playerInfoVerify->playerVipLv = 2;
                         }),
      Make<StartLevelSC>("StartLevelSC: defaults", "", [](auto&) {}),
      Make<StartLevelSC>("StartLevelSC: a reward and an enemy", "0A 04 08 01 10 02 12 02 10 09",
                         [](auto& r) {
                           AddItem(r.reward, 1, 2);
                           // The enemy shrinks to 2 bytes, 10 09, because enemyId is the one field
                           // it writes at default.
                           r.enemy.emplace_back().enemyId = 9;
                         }),
      Make<PassLevelCS>("PassLevelCS: defaults, a won battle without a wiped field", "08 00 10 00 18 00", [](auto&) {}),
      Make<PassLevelCS>(
          "PassLevelCS: every field, the team under 11 and the items under 12",
          "08 03 10 00 18 FA 01 20 03 2A 04 08 05 10 64 32 04 08 1E 10 02 5A 02 08 05 62 05 08 A9 46 10 04",
          [](auto& r) {
            r.useTime = 3;
            // 250 is 1 * 128 + 122, so FA 01. remainCardNum is not set here and still stands
            // before it as 10 00.
            r.damageCount = 250;
            r.roundCount = 3;
            // The same fight record as in StartLevelCS, but under field 5 (key 2A) instead of 3,
            // and the verify record under 6 instead of 4. The numbers belong to the enclosing
            // message, so bytes cannot be copied from one to the other.
            auto& f = r.fights.emplace_back();
            f.cardId = 5;
            f.fightingCapacity = 100;
            r.playerInfoVerify.emplace();
            r.playerInfoVerify->playerLv = 30;
            r.playerInfoVerify->playerVipLv = 2;
            // Fields 11 and 12 have the keys 5A and 62. The card holds just its id, so it is 08
            // 05.
            r.currCard.emplace_back().cardId = 5;
            auto& used = r.usedItem.emplace_back();
            // 9001 is 70 * 128 + 41, or A9 46. This item has a count but no card, so field 3 is
            // absent, the reverse of the berry row above.
            used.itemId = 9001;
            used.num = 4;
          }),
      Make<PassLevelSC>("PassLevelSC: defaults, score 0 written", "08 00", [](auto&) {}),
      Make<PassLevelSC>("PassLevelSC: three stars and a reward", "08 03 12 04 08 01 10 02",
                        [](auto& r) {
                          // The score goes out even at 0, so a result without stars still has a
                          // body.
                          r.score = 3;
                          AddItem(r.reward, 1, 2);
                        }),
      Make<BuyLevelAttackTimesCS>("BuyLevelAttackTimesCS: defaults", "08 00", [](auto&) {}),
      Make<BuyLevelAttackTimesCS>("BuyLevelAttackTimesCS", "08 0C", [](auto& r) { r.levelId = 12; }),
      Make<ReceiveChapterRewardCS>("ReceiveChapterRewardCS: defaults", "08 00 10 00", [](auto&) {}),
      Make<ReceiveChapterRewardCS>("ReceiveChapterRewardCS: chest 3", "08 0B 10 03",
                                   [](auto& r) {
                                     r.chapterId = 11;
                                     r.step = 3;
                                   }),
      Make<ReceiveChapterRewardSC>("ReceiveChapterRewardSC: defaults", "", [](auto&) {}),
      Make<ReceiveChapterRewardSC>("ReceiveChapterRewardSC", "0A 04 08 01 10 02",
                                   [](auto& r) { AddItem(r.reward, 1, 2); }),
  });
  ExpectEmptyKeepsUnknown<GetChaptersCS>();
}

TEST(PveSchema, SweepAndStaminaMessages) {
  RunTable({
      Make<StartWipeCS>("StartWipeCS: defaults", "08 00 10 00", [](auto&) {}),
      Make<StartWipeCS>("StartWipeCS: five runs", "08 0C 10 05",
                        [](auto& r) {
                          r.levelId = 12;
                          // Both fields of this request are written at zero, so a body of 08 00 10
                          // 00 means level 0 and no runs, not missing data.
                          r.n = 5;
                        }),
      Make<WipeResult>("WipeResult: defaults", "", [](auto&) {}),
      Make<WipeResult>("WipeResult", "0A 04 08 01 10 02", [](auto& r) { AddItem(r.reward, 1, 2); }),
      Make<StartWipeSC>("StartWipeSC: defaults", "", [](auto&) {}),
      Make<WipeInfoSC>("WipeInfoSC: defaults", "08 00 10 00", [](auto&) {}),
      Make<WipeInfoSC>("WipeInfoSC", "08 03 10 3C",
                       [](auto& r) {
                         r.wipeTimes = 3;
                         r.remainingWipeCDTime = 60;
                       }),
      Make<GetActionPowerSC>("GetActionPowerSC: defaults", "08 00 10 00 18 00 20 00 28 00", [](auto&) {}),
      Make<GetActionPowerSC>("GetActionPowerSC", "08 50 10 01 18 00 20 AC 02 28 78",
                             [](auto& r) {
                               r.power = 80;
                               // The setter skips field 3, which therefore goes out as 18 00
                               // between prevTime and intervalTime. All five fields of this
                               // message are written at zero.
                               r.prevTime = 1;
                               r.intervalTime = 300;
                               r.maxPower = 120;
                             }),
      Make<RecoverFatigueSC>("RecoverFatigueSC: defaults", "08 00", [](auto&) {}),
      Make<RecoverFatigueSC>("RecoverFatigueSC", "08 5A", [](auto& r) { r.remainingRecoverTime = 90; }),
      Make<GetBuyFatigueInfoSC>("GetBuyFatigueInfoSC: defaults", "08 00 10 00 18 00", [](auto&) {}),
      Make<GetBuyFatigueInfoSC>("GetBuyFatigueInfoSC", "08 02 10 32 18 14",
                                [](auto& r) {
                                  // Here the remaining purchases are field 1 and are written at 0.
                                  r.remainingBuyTimes = 2;
                                  r.needCrystal = 50;
                                  r.addFatigue = 20;
                                }),
      Make<BugFatigueSC>("BugFatigueSC: defaults, no purchase left", "08 00 10 00", [](auto&) {}),
      Make<BugFatigueSC>("BugFatigueSC: one purchase left", "08 14 10 32 18 01",
                         [](auto& r) {
                           r.addFatigue = 20;
                           r.consumedCrystal = 50;
                           // In this message the remaining purchases are field 3 and are dropped
                           // at 0: no purchase left means the field is absent, and 18 01 appears
                           // for one.
                           r.remainingBuyTimes = 1;
                         }),
  });
}

TEST(PveSchema, AnimalTrialMessages) {
  RunTable({
      Make<DogzTrialInfoSC>("DogzTrialInfoSC: defaults", "", [](auto&) {}),
      Make<DogzTrialInfoSC>("DogzTrialInfoSC: every field", "08 01 10 04 18 01 20 4D 2A 04 08 01 10 02",
                            [](auto& r) {
                              // Nothing in this message is written at its default, so a player
                              // with every flag false, floor 0 and no items gets an empty body.
                              r.isCan = true;
                              r.floor = 4;
                              r.isGet = true;
                              r.itemId = 77;
                              AddItem(r.items, 1, 2);
                            }),
      Make<DogzTrialStartBattleCS>("DogzTrialStartBattleCS: defaults", "08 00", [](auto&) {}),
      Make<DogzTrialStartBattleCS>("DogzTrialStartBattleCS: two creatures",
                                   "08 4D 10 05 10 80 80 80 80 08 1A 04 08 05 10 64",
                                   [](auto& r) {
                                     r.itemId = 77;
                                     // Each number gets its own key, 10 05 and then 10 80 80 80 80
                                     // 08; the writer does not pack the list into one
                                     // length-delimited block. The second id shows that the
                                     // elements are 64 bits wide.
                                     r.petIs = {5, kBigId};
                                     auto& f = r.fights.emplace_back();
                                     f.cardId = 5;
                                     f.fightingCapacity = 100;
                                   }),
      Make<DogzTrialStartBattleSC>("DogzTrialStartBattleSC: defaults", "", [](auto&) {}),
      Make<DogzTrialStartBattleSC>("DogzTrialStartBattleSC: floor and enemy", "08 04 12 08 10 09 8D 01 00 00 C0 3F",
                                   [](auto& r) {
                                     r.floor = 4;
                                     auto& e = r.enemy.emplace_back();
                                     e.enemyId = 9;
                                     // Field 17 keeps its two-byte key inside the nested record,
                                     // so the enemy is 2 + 2 + 4 = 8 bytes long.
                                     e.dogzTrialFloor = 1.5f;
                                   }),
      Make<DogzTrialEndBattleCS>("DogzTrialEndBattleCS: defaults, a lost battle written", "08 00", [](auto&) {}),
      Make<DogzTrialEndBattleCS>("DogzTrialEndBattleCS: won, a berry", "08 01 12 07 08 A5 3F 10 00 18 05",
                                 [](auto& r) {
                                   // The result is written when false as well, so a lost battle
                                   // sends 08 00 rather than an empty body.
                                   r.isWin = true;
                                   auto& used = r.items.emplace_back();
                                   used.itemId = 8101;
                                   used.cardId = 5;
                                 }),
      Make<DogzTrialAwardCS>("DogzTrialAwardCS: type 0 is an empty body", "", [](auto&) {}),
      Make<DogzTrialAwardCS>("DogzTrialAwardCS: lock", "08 02", [](auto& r) { r.type = 2; }),
  });
  ExpectEmptyKeepsUnknown<DogzTrialInfoCS>();
}

TEST(PveSchema, RaidAndZodiacMessages) {
  RunTable({
      Make<DragonRaid>("DragonRaid: defaults", "08 00 10 00", [](auto&) {}),
      Make<DragonRaid>("DragonRaid", "08 03 10 02",
                       [](auto& r) {
                         r.id = 3;
                         r.difficultyLevel = 2;
                       }),
      Make<GetDragonRaidInfoSC>("GetDragonRaidInfoSC: defaults, attempts 0 written", "08 00", [](auto&) {}),
      Make<GetDragonRaidInfoSC>("GetDragonRaidInfoSC: a raid and two open entries",
                                "08 02 12 04 08 03 10 02 18 01 18 04",
                                [](auto& r) {
                                  // battleNum is a separate number, not the size of the battles
                                  // list, which has one entry here.
                                  r.battleNum = 2;
                                  auto& raid = r.battles.emplace_back();
                                  raid.id = 3;
                                  raid.difficultyLevel = 2;
                                  // Written one key per element, 18 01 18 04. The decode check at
                                  // the end of this test covers the packed form of the same field.
                                  r.openingIds = {1, 4};
                                }),
      Make<Sign>("Sign: defaults", "08 00 10 00 18 00 20 00 30 00 38 00", [](auto&) {}),
      Make<Sign>("Sign: every field", "08 01 10 02 18 03 20 04 28 05 28 06 30 32 38 01 40 07",
                 [](auto& r) {
                   r.zodiacId = 1;
                   r.clearanceTimes = 2;
                   r.difficultyLevel = 3;
                   r.curPos = 4;
                   // The two lists, fields 5 and 8, write nothing when empty, which explains the
                   // gap between keys 20 and 30 in the defaults row. With values, each element
                   // repeats the key: 28 05 28 06.
                   r.receivedRewards = {5, 6};
                   r.finishedPercent = 50;
                   r.resetTimes = 1;
                   r.attackTimes = {7};
                 }),
      Make<ZodiacInfoSC>("ZodiacInfoSC: defaults", "", [](auto&) {}),
      Make<ZodiacInfoSC>("ZodiacInfoSC: one sign", "0A 0C 08 00 10 00 18 00 20 00 30 00 38 00",
                         [](auto& r) { r.signs.emplace_back(); }),
      Make<ReceiveDiffLvRewardCS>("ReceiveDiffLvRewardCS: defaults", "08 00 10 00", [](auto&) {}),
      Make<ReceiveDiffLvRewardCS>("ReceiveDiffLvRewardCS", "08 01 10 03",
                                  [](auto& r) {
                                    r.zodiacId = 1;
                                    r.diffLv = 3;
                                  }),
      Make<ResetSignCS>("ResetSignCS: defaults", "08 00", [](auto&) {}),
      Make<ResetSignCS>("ResetSignCS", "08 04", [](auto& r) { r.zodiacId = 4; }),
      Make<PassBattleOfDragonRaidCS>("PassBattleOfDragonRaidCS: defaults", "", [](auto&) {}),
      Make<PassBattleOfDragonRaidCS>("PassBattleOfDragonRaidCS", "08 E7 07", [](auto& r) { r.damageCount = 999; }),
      Make<PassBattleOfDragonRaidSC>("PassBattleOfDragonRaidSC: defaults", "", [](auto&) {}),
      Make<PassBattleOfDragonRaidSC>("PassBattleOfDragonRaidSC: reward under 2", "12 04 08 01 10 02",
                                     [](auto& r) { AddItem(r.reward, 1, 2); }),
  });
  ExpectEmptyKeepsUnknown<GetDragonRaidInfoCS, GetZodiacInfoCS, ReceiveDiffLvRewardSC, ResetSignSC>();

  // The reader takes a list of numbers in both forms, even mixed in one message. 1A 02 01 04 is
  // field 3 as a block of two values and 18 06 is one more, appended after them. This is the case
  // where a second wire type for a known field is not an error.
  GetDragonRaidInfoSC raid;
  ASSERT_TRUE(Decode(Bytes("08 00 1A 02 01 04 18 06"), raid));  // packed, then one more
  EXPECT_EQ(raid.openingIds, (std::vector<std::int32_t>{1, 4, 6}));

  // Field 1 is not among the fields of this record, so 08 05 goes to the unknown-field store and
  // does not disturb the reward under field 2.
  PassBattleOfDragonRaidSC passed;
  ASSERT_TRUE(Decode(Bytes("08 05 12 04 08 01 10 02"), passed));
  ASSERT_EQ(passed.reward.size(), 1u);
  // Unknown fields are written after the known ones, so 08 05 moves from the front to the back.
  // Byte order can change in a round trip while the content stays.
  EXPECT_EQ(Hex(Encode(passed)), "12 04 08 01 10 02 08 05");
}

TEST(PveSchema, AncientAndTowerRecords) {
  // Built by joining onto a std::string, since two plain C strings cannot be added. The numbers
  // skip 12 (between 58 and 68), and robotRatio in field 16 needs the two-byte key 85 01.
  const std::string fullTarget =
      std::string("08 01 12 02 61 62 18 03 22 01 78 28 05 30 06 38 07 42 05 08 08 12 01 30 4A 0E ") + kDefaultCard +
      " 50 0A 58 0B 68 0D 70 0E 78 01 85 01 00 00 00 3F";
  // The target at the end is a default AncientTarget: six zero fields, 12 bytes, hence 42 0C. Both
  // strings are named locals, so the pointers from c_str() stay valid for the whole table run.
  const std::string fullInfo = std::string("08 01 10 02 18 03 22 01 31 2A 00 32 02 08 00 3A 0E ") + kDefaultCard +
                               " 42 0C 08 00 18 00 28 00 30 00 38 00 78 00";
  RunTable({
      Make<AncientTarget>("AncientTarget: defaults, no fields 10, 11, 13, 14 or 16",
                          "08 00 18 00 28 00 30 00 38 00 78 00", [](auto&) {}),
      Make<AncientTarget>("AncientTarget: every field", fullTarget.c_str(),
                          [](auto& r) {
                            r.playerId = 1;
                            r.name = "ab";
                            r.level = 3;
                            r.iconUrl = "x";
                            r.iconFrame = 5;
                            r.fightingCapacity = 6;
                            r.mainBuildingLevel = 7;
                            r.formation.emplace();
                            r.formation->type = 8;
                            // info is text, so "0" is the character byte 30 and not a zero.
                            r.formation->info = "0";
                            r.defCards.emplace_back();
                            r.weeklyPassBest = 10;
                            r.weeklyPassTotal = 11;
                            r.light = 13;
                            r.vipLv = 14;
                            // The robot flag is written when false too, as 78 00 in the defaults
                            // row, while the ratio is dropped at 0.0.
                            r.robot = true;
                            r.robotRatio = 0.5f;
                          }),
      Make<AncientInfoSC>("AncientInfoSC: defaults", "08 00 10 00 18 00", [](auto&) {}),
      Make<AncientInfoSC>("AncientInfoSC: every field", fullInfo.c_str(),
                          [](auto& r) {
                            r.lastPassMap = 1;
                            r.surplusExpeditonTimes = 2;
                            r.weeklyPassTimes = 3;
                            r.rewardReciveIds = "1";
                            // Set but empty gives 2A 00. The defaults row, where the string is
                            // unset, has no field 5, so the two states remain distinct on the
                            // wire.
                            r.weeklyRewardsReciveIds = "";
                            // Created without info, the formation is 32 02 08 00: type is written
                            // at 0 and the unset text is left out.
                            r.formation.emplace();
                            r.cards.emplace_back();
                            r.target.emplace();
                          }),
      Make<StartAncientCS>("StartAncientCS: defaults", "08 00", [](auto&) {}),
      Make<StartAncientCS>("StartAncientCS", "08 02 10 03 10 FF FF FF FF FF FF FF FF FF 01",
                           [](auto& r) {
                             r.mapId = 2;
                             // A negative element takes ten bytes like any other negative number,
                             // and it has a key of its own.
                             r.cardsIds = {3, -1};
                           }),
      Make<StartAncientSC>("StartAncientSC: defaults", "", [](auto&) {}),
      Make<StartAncientSC>("StartAncientSC", "0A 04 08 01 10 02", [](auto& r) { AddItem(r.reward, 1, 2); }),
      Make<AncientCardState>("AncientCardState: defaults, state 0 left out", "08 00 10 00 18 00 20 00", [](auto&) {}),
      Make<AncientCardState>("AncientCardState", "08 80 80 80 80 08 10 05 18 28 20 00 28 01",
                             [](auto& r) {
                               // Field 4 is not set here and goes out as 20 00, between hp and
                               // state. state is dropped at 0, so it shows up because it is 1.
                               r.id = kBigId;
                               r.cardId = 5;
                               r.hp = 40;
                               r.state = 1;
                             }),
      Make<EndAncientCS>("EndAncientCS: defaults", "08 00", [](auto&) {}),
      Make<EndAncientCS>("EndAncientCS: every field",
                         "08 01 12 08 08 00 10 00 18 00 20 00 1A 04 08 01 12 00 22 08 08 00 10 00 18 00 20 00",
                         [](auto& r) {
                           r.isWin = true;
                           r.cards.emplace_back();
                           r.formation.emplace();
                           r.formation->type = 1;
                           // The empty text adds 12 00 and makes the formation 4 bytes long.
                           // Without this assignment it would be 08 01 alone.
                           r.formation->info = "";
                           r.enemyCards.emplace_back();
                         }),
      Make<EndAncientSC>("EndAncientSC: defaults", "08 00 10 00", [](auto&) {}),
      Make<EndAncientSC>("EndAncientSC", "08 01 10 05",
                         [](auto& r) {
                           r.isWin = true;
                           r.lastPassMap = 5;
                         }),
      Make<GetAncientChestCS>("GetAncientChestCS: defaults", "08 00", [](auto&) {}),
      Make<GetAncientChestCS>("GetAncientChestCS", "08 03", [](auto& r) { r.chestId = 3; }),
      Make<GetAncientChestSC>("GetAncientChestSC: defaults", "", [](auto&) {}),
      Make<GetAncientChestSC>("GetAncientChestSC", "0A 04 08 01 10 02 12 03 31 2C 32",
                              [](auto& r) {
                                AddItem(r.reward, 1, 2);
                                // The ids travel as one string with commas, 31 2C 32, not as a
                                // repeated number.
                                r.rewardReciveIds = "1,2";
                              }),
      Make<GetTowerInfoSC>("GetTowerInfoSC: defaults, speed 0.0 left out", "08 00 10 00", [](auto&) {}),
      Make<GetTowerInfoSC>("GetTowerInfoSC: speed -0.0 left out", "08 00 10 00",
                           [](auto& r) { r.buildingRepairSpeed = -0.0f; }),
      Make<GetTowerInfoSC>("GetTowerInfoSC: speed 1.5 as fixed32", "08 02 10 3C 1D 00 00 C0 3F",
                           [](auto& r) {
                             r.lightId = 2;
                             r.remainTime = 60;
                             // The speed is fixed32 in field 3 (key 1D) and is dropped at zero.
                             // The row above does the same with -0.0, so the test for zero goes by
                             // value and not by bits.
                             r.buildingRepairSpeed = 1.5f;
                           }),
      Make<SelectLightCS>("SelectLightCS: defaults", "08 00", [](auto&) {}),
      Make<SelectLightCS>("SelectLightCS", "08 02", [](auto& r) { r.lightId = 2; }),
  });
  ExpectEmptyKeepsUnknown<GetAncientInfoCS, GetTowerInfoCS>();

  // Field 12 of an opponent is no field of ours: kept and written back.
  AncientTarget target;
  // 60 07 stands between known fields on purpose, to show where it ends up. The same key byte
  // makes an Enemy fail to decode, because field 12 is known there and has another type.
  ASSERT_TRUE(Decode(Bytes("08 01 60 07 18 00 28 00 30 00 38 00 78 00"), target));
  EXPECT_EQ(target.playerId, 1);
  // The known fields come first in number order and 60 07 follows at the end. name is still
  // absent, so decoding has not turned a missing string into an empty one.
  EXPECT_EQ(Hex(Encode(target)), "08 01 18 00 28 00 30 00 38 00 78 00 60 07");
}

}  // namespace
