// Byte-exact encodings of the evolution node, mega, talent, aptitude, bond,
// peak level and effort value messages, computed by hand from the schema.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "client/protocol/codec.h"
#include "client/protocol/schema_test_support.h"

namespace {

using namespace schema_test;

// As a varint this is 80 80 80 80 08: four empty 7-bit groups, then 8 for bit 31. Held in a signed
// 32-bit field it would turn negative and take ten bytes, so rows using it fail if an id is ever
// narrowed.
constexpr std::int64_t kBigId = std::int64_t{1} << 31;  // one above the int32 range

// Rows pair a label with the expected hex and a lambda that fills a default message. Each field
// starts with a tag, field number times 8 plus wire type: 08 is field 1 as a varint, 18 is field 3
// as a varint, 0A is field 1 with a length.
TEST(CreatureGrowthSchema, EvolutionNodeMessages) {
  RunTable({
      Make<protocol::NodeInfos>("NodeInfos: progress 0 written, no quests", "08 00 18 00", [](auto&) {}),
      Make<protocol::NodeInfos>("NodeInfos", "08 01 18 28", [](auto& r) {
        // Fields 1 and 3 give 08 01 and 18 28, as 40 is hex 28. The empty quest list, field 2,
        // leaves no trace between them.
        r.nodeId = 1;
        r.progress = 40;
      }),
      Make<protocol::EvolutionNodeInfoCS>("EvolutionNodeInfoCS", "08 05", [](auto& r) { r.cardId = 5; }),
      Make<protocol::EvolutionNodeCS>("EvolutionNodeCS: id 0 written", "08 00", [](auto&) {}),
      Make<protocol::EvolutionAttrCS>("EvolutionAttrCS", "08 80 80 80 80 08", [](auto& r) { r.cardId = kBigId; }),
      Make<protocol::EvolutionNodeInfoSC>("EvolutionNodeInfoSC: two nodes", "0A 04 08 01 18 00 0A 04 08 02 18 05",
                                          [](auto& r) {
                                            // Progress stays unset here and still appears as 18
                                            // 00, which makes both nested records four bytes long.
                                            // That is why each carries the length 04.
                                            r.nodeInfos.emplace_back().nodeId = 1;
                                            auto& b = r.nodeInfos.emplace_back();
                                            b.nodeId = 2;
                                            b.progress = 5;
                                          }),
      Make<protocol::EvolutionNodeUpgradeCS>("EvolutionNodeUpgradeCS: item 0 still written", "08 05 10 02 18 00",
                                             [](auto& r) {
                                               // The third field is left alone on purpose. It comes
                                               // out as 18 00, so in this message a zero item is
                                               // sent and not dropped.
                                               r.cardId = 5;
                                               r.nodeId = 2;
                                             }),
      Make<protocol::EvolutionNodeUpgradeSC>("EvolutionNodeUpgradeSC: no node writes nothing", "", [](auto&) {}),
      Make<protocol::EvolutionNodeUpgradeSC>("EvolutionNodeUpgradeSC: the node", "0A 04 08 03 18 07", [](auto& r) {
        // Despite the plural name this is a single optional record, not a list. Calling emplace
        // makes it present; without it the row above encodes to no bytes at all.
        auto& n = r.nodeInfos.emplace();
        n.nodeId = 3;
        n.progress = 7;
      }),
      Make<protocol::EvolutionAttr>("EvolutionAttr: zero amount left out", "08 01", [](auto& r) { r.addType = 1; }),
      Make<protocol::EvolutionAttr>("EvolutionAttr: factor 1.0 written", "1D 00 00 80 3F 20 01", [](auto& r) {
        // Tag 1D is field 3 as a four-byte float, stored low byte first: 1.0 is 3F800000 and
        // becomes 00 00 80 3F. The type stays 0 and is left out, so the message starts at field 3.
        r.addValue = 1.0f;
        r.valueType = 1;
      }),
      Make<protocol::EvolutionAttr>("EvolutionAttr: element-bound factor", "08 0D 10 63 1D 00 00 C0 3F 20 01",
                                    [](auto& r) {
                                      // With the type set, all four fields appear in number order:
                                      // 13 is 0D, 99 is 63, and 1.5 is 3FC00000 reversed to 00 00
                                      // C0 3F.
                                      r.addType = 13;
                                      r.zumiElement = 99;
                                      r.addValue = 1.5f;
                                      r.valueType = 1;
                                    }),
      Make<protocol::EvolutionAttrSC>("EvolutionAttrSC: bonus and float combat power", "0A 02 08 01 15 00 50 9A 44",
                                      [](auto& r) {
                                        // The nested bonus is only two bytes, since its zero
                                        // amount, element and value type are dropped. The outer
                                        // float follows with tag 15: 1234.5 is 449A5000, written
                                        // 00 50 9A 44.
                                        r.evolutionAttr.emplace_back().addType = 1;
                                        r.FightingCapacity = 1234.5f;
                                      }),
  });

  // The reading side of the empty reply: an empty body must decode successfully and leave the
  // optional node unset, not create one filled with zeros.
  protocol::EvolutionNodeUpgradeSC none;
  ASSERT_TRUE(protocol::Decode("", none));
  EXPECT_FALSE(none.nodeInfos);

  // A node's quests are task records, in field order; the quest's absent
  // required fields are written back as 0.
  protocol::NodeInfos node;
  // Block 12 04 holds one quest in which only fields 3 and 4 are present, giving task id 3 and
  // progress 1. The closing 18 00 is the progress of the node itself.
  ASSERT_TRUE(protocol::Decode(Bytes("08 01 12 04 18 03 20 01 18 00"), node));
  EXPECT_EQ(node.nodeId, 1);
  EXPECT_EQ(node.progress, 0);
  // The size is asserted, not just expected, because the next lines index element 0 and must not
  // run on an empty list.
  ASSERT_EQ(node.taskList.size(), 1u);
  EXPECT_EQ(node.taskList[0].taskId, 3);
  EXPECT_EQ(node.taskList[0].progress, 1);
  // The quest grows from 4 to 14 bytes, so its length changes from 04 to 0E. Fields 1, 2, 5, 6 and
  // 7 are added as zeros, which means decoding and encoding again need not give back the same
  // bytes.
  EXPECT_EQ(Hex(protocol::Encode(node)), "08 01 12 0E 08 00 10 00 18 03 20 01 28 00 30 00 38 00 18 00");
}

// Whether a zero is written depends on the message: MegaEvolveCS sends id 0 as 08 00, while
// UnLockMegaCS and UseItemAddMegaExpCS drop theirs. Do not carry the rule over from one request to
// a similar one.
TEST(CreatureGrowthSchema, MegaEvolutionMessages) {
  RunTable({
      Make<protocol::MegaEvolveCS>("MegaEvolveCS: id 0 written", "08 00", [](auto&) {}),
      Make<protocol::UseItemAddMegaExpCS>("UseItemAddMegaExpCS: all 0 is an empty body", "", [](auto&) {}),
      Make<protocol::UseItemAddMegaExpCS>("UseItemAddMegaExpCS", "08 05 10 0C 18 64", [](auto& r) {
        r.cardId = 5;
        r.megaCardId = 12;
        r.num = 100;
      }),
      Make<protocol::BattleUseItemForMegaCS>("BattleUseItemForMegaCS", "08 05 10 02", [](auto& r) {
        r.cardId = 5;
        r.costType = 2;
      }),
      Make<protocol::BattleUseItemForMegaSC>("BattleUseItemForMegaSC", "08 03", [](auto& r) { r.nowLevel = 3; }),
      Make<protocol::UnLockMegaCS>("UnLockMegaCS: id 0 left out", "", [](auto&) {}),
      Make<protocol::UnLockMegaCS>("UnLockMegaCS", "08 05", [](auto& r) { r.cardId = 5; }),
      Make<protocol::ChangeMegaCS>("ChangeMegaCS", "08 05 10 0C", [](auto& r) {
        r.cardId = 5;
        r.megaCardId = 12;
      }),
  });
  // This reply has no row in the table and so no expected bytes here; the helper takes it by type
  // alone.
  ExpectEmptyKeepsUnknown<protocol::MegaEvolveSC>();
}

TEST(CreatureGrowthSchema, TalentAndAptitudeMessages) {
  RunTable({
      Make<protocol::TalentsCS>("TalentsCS: read only is an empty body", "", [](auto&) {}),
      Make<protocol::TalentsCS>("TalentsCS: raise node 7", "08 07", [](auto& r) { r.skillId = 7; }),
      Make<protocol::TalentsSC>("TalentsSC: a node and an empty one", "0A 04 08 07 10 02 0A 00", [](auto& r) {
        // The second, untouched talent encodes as 0A 00, a header with length 0. List elements are
        // kept even when they have no content, so the receiver still counts two. The first one is
        // filled before the second is added, because adding may move the elements.
        auto& t = r.talents.emplace_back();
        t.skillId = 7;
        t.grade = 2;
        r.talents.emplace_back();
      }),
      Make<protocol::PetTalentInfoCS>("PetTalentInfoCS", "08 05", [](auto& r) { r.cardId = 5; }),
      Make<protocol::PetTalent>("PetTalent: closed slot writes nothing", "", [](auto&) {}),
      Make<protocol::PetTalent>("PetTalent: open slot", "48 01", [](auto& r) { r.locked = true; }),
      Make<protocol::PetTalent>(
          "PetTalent: every field",
          "08 01 10 0D 1D 00 00 40 40 20 01 28 02 35 00 00 C0 3F 38 01 40 1E 48 01"
          " 55 00 00 00 3F 5D 00 00 80 3E 62 01 41 6A 01 42",
          [](auto& r) {
            // The assignments follow field numbers 1 to 13, so the expected bytes can be read
            // alongside them. The tags run from 08 to 6A and all fit in one byte, as tags do up to
            // field 15.
            r.pos = 1;
            r.addType = 13;
            r.value = 3.0f;
            r.valueType = 1;
            r.refineAddType = 2;
            r.refineValue = 1.5f;
            r.refineValueType = 1;
            r.unlockLv = 30;
            // Judging by the labels above, true stands for an open slot and the unset value for a
            // closed one, which is the reverse of what the field name suggests.
            r.locked = true;
            r.value2 = 0.5f;
            r.refineValue2 = 0.25f;
            r.lvShow = "A";
            r.refineLvShow = "B";
          }),
      Make<protocol::PetTalentInfoSC>("PetTalentInfoSC", "0A 02 08 01 10 01", [](auto& r) {
        // The talent shrinks to 08 01 because its other fields are at their defaults, so the
        // length is 02. The flag follows as field 2, 10 01.
        r.petTalent.emplace_back().pos = 1;
        r.replaced = true;
      }),
      Make<protocol::PetTalentUnlockCS>("PetTalentUnlockCS: slot 0 written", "08 05 10 00",
                                        [](auto& r) { r.cardId = 5; }),
      Make<protocol::PetTalentRefineCS>("PetTalentRefineCS: kept slots", "08 05 10 01 10 03", [](auto& r) {
        // Each slot gets its own tag, 10 01 and then 10 03, instead of one packed block with a
        // length.
        r.cardId = 5;
        r.posions = {1, 3};
      }),
      Make<protocol::PetTalentReplaceCS>("PetTalentReplaceCS: as sent", "08 05", [](auto& r) { r.cardId = 5; }),
  });
}

TEST(CreatureGrowthSchema, BondMessages) {
  RunTable({
      Make<protocol::CombineSkillInfo>("CombineSkillInfo: value 0 written, level 0 not", "08 00 10 00",
                                       [](auto&) {}),
      Make<protocol::CombineSkillInfo>("CombineSkillInfo", "08 03 10 64 18 02", [](auto& r) {
        // Here the level is 2 and shows up as 18 02. In the default row above it is missing while
        // group and value are still sent as zeros.
        r.groupId = 3;
        r.value = 100;
        r.level = 2;
      }),
      Make<protocol::CombineSkillInfosSC>("CombineSkillInfosSC", "0A 06 08 03 10 64 18 02", [](auto& r) {
        auto& c = r.csinfos.emplace_back();
        c.groupId = 3;
        c.value = 100;
        c.level = 2;
      }),
      Make<protocol::UpCombineSkillCS>("UpCombineSkillCS", "08 03", [](auto& r) { r.groupId = 3; }),
      Make<protocol::Group>("Group: empty member text not written", "08 00", [](auto&) {}),
      Make<protocol::Group>("Group: two empty slots", "08 07 12 03 30 2C 30", [](auto& r) {
        // The text goes out as plain ASCII behind its length: 30 2C 30 is "0,0", three bytes. It
        // is the text "0" and not a number, so zero dropping does not touch it.
        r.groupId = 7;
        r.info = "0,0";
      }),
      Make<protocol::GroupsInfoSC>("GroupsInfoSC", "0A 07 08 07 12 03 30 2C 30", [](auto& r) {
        // The group body takes 2 bytes for the id, 2 for the text header and 3 for the text, which
        // gives the outer length 07.
        auto& g = r.groups.emplace_back();
        g.groupId = 7;
        g.info = "0,0";
      }),
      Make<protocol::UpdateGroupCS>("UpdateGroupCS", "08 07 12 04 31 32 2C 30", [](auto& r) {
        r.groupId = 7;
        r.info = "12,0";
      }),
  });

  // A missing text reads as an empty string, and an empty one is not written. For this record the
  // two states are therefore the same and cannot be told apart after a round trip.
  protocol::Group bare;
  ASSERT_TRUE(protocol::Decode(Bytes("08 07"), bare));
  EXPECT_EQ(bare.info, "");
}

TEST(CreatureGrowthSchema, PeakLevelMessages) {
  // Tag 0A, length 0A for ten bytes, then fields 1 to 5 as zeros. Three reply rows share it to
  // show that a state that is present but all zero still costs twelve bytes, unlike an absent one.
  constexpr const char* kZeroState = "0A 0A 08 00 10 00 18 00 20 00 28 00";
  RunTable({
      Make<protocol::PeakLevelChangeData>("PeakLevelChangeData: ten bytes of zeros", "08 00 10 00 18 00 20 00 28 00",
                                          [](auto&) {}),
      Make<protocol::PeakLevelChangeData>("PeakLevelChangeData: reward states unpacked, 0 kept",
                                          "08 03 10 96 01 18 04 20 01 28 D0 0F 30 00 30 01 30 02", [](auto& r) {
                                            // Values above 127 take two bytes, low group first:
                                            // 150 is 22 + 1 * 128, so 96 01, and 2000 is 80 + 15 *
                                            // 128, so D0 0F.
                                            r.level = 3;
                                            r.exp = 150;
                                            r.point = 4;
                                            r.spoint = 1;
                                            r.addPower = 2000;
                                            // Zero is a real list element here and must survive as
                                            // 30 00. Dropping it would shorten the list and shift
                                            // the later states.
                                            r.rewardGetState = {0, 1, 2};
                                          }),
      Make<protocol::PeakElement>("PeakElement: 0 points written", "08 03 10 00", [](auto& r) { r.typeNum = 3; }),
      Make<protocol::PeakLevelSC>("PeakLevelSC: state and distribution",
                                  "0A 0A 08 00 10 00 18 00 20 00 28 00 12 04 08 01 10 05", [](auto& r) {
                                    // An emplace with nothing set is enough to make the state
                                    // present, which produces the block of zeros before the
                                    // distribution.
                                    r.changeData.emplace();
                                    auto& e = r.peakElement.emplace_back();
                                    e.typeNum = 1;
                                    e.pointNum = 5;
                                  }),
      Make<protocol::PeakRestSC>("PeakRestSC: no state writes nothing", "", [](auto&) {}),
      Make<protocol::PeakRestSC>("PeakRestSC", "0A 0A 08 02 10 00 18 00 20 00 28 00",
                                 [](auto& r) { r.changeData.emplace().level = 2; }),
      Make<protocol::PeakRewardCS>("PeakRewardCS: first row", "08 00", [](auto&) {}),
      Make<protocol::PeakRewardSC>("PeakRewardSC", kZeroState, [](auto& r) { r.changeData.emplace(); }),
      Make<protocol::AddPointCS>("AddPointCS: empty list", "", [](auto&) {}),
      Make<protocol::AddPointCS>("AddPointCS: untouched type sent with 0", "0A 04 08 03 10 00",
                                 [](auto& r) { r.peakElement.emplace_back().typeNum = 3; }),
      Make<protocol::AddPointSC>("AddPointSC", kZeroState, [](auto& r) { r.changeData.emplace(); }),
      Make<protocol::PeakUpCS>("PeakUpCS: empty list", "", [](auto&) {}),
      Make<protocol::PeakUpCS>("PeakUpCS: one item kind", "0A 05 08 89 27 10 03", [](auto& r) {
        // 5001 is 9 + 39 * 128, so 89 27. With its tag that is three bytes, plus two for the
        // count, giving length 05.
        auto& i = r.usingItems.emplace_back();
        i.itemId = 5001;
        i.num = 3;
      }),
      Make<protocol::PeakUpSC>("PeakUpSC", kZeroState, [](auto& r) { r.changeData.emplace(); }),
  });

  // Tag 30 carries one value and tag 32 a packed run of the same field. The reader must accept
  // both forms mixed in one body and append in arrival order: 5, then 0 and 1, then 2.
  protocol::PeakLevelChangeData packed;
  ASSERT_TRUE(protocol::Decode(Bytes("30 05 32 02 00 01 30 02"), packed));
  EXPECT_EQ(packed.rewardGetState, (std::vector<std::int32_t>{5, 0, 1, 2}));

  // Two states in one reply merge; the leaderboard is read with them.
  protocol::PeakLevelSC reply;
  // Field 1 comes twice, first with level 3 and later with exp 5, with the leaderboard in between.
  // If the second block replaced the first instead of merging, the level would read 0.
  ASSERT_TRUE(protocol::Decode(Bytes("0A 02 08 03 1A 02 08 01 0A 02 10 05"), reply));
  ASSERT_TRUE(reply.changeData);
  EXPECT_EQ(reply.changeData->level, 3);
  EXPECT_EQ(reply.changeData->exp, 5);
  ASSERT_TRUE(reply.rankInfos);
  EXPECT_EQ(reply.rankInfos->type, 1);
  // The two blocks come back as one, ahead of field 3, with the remaining always-written fields
  // filled in as zeros.
  EXPECT_EQ(Hex(protocol::Encode(reply)), "0A 0A 08 03 10 05 18 00 20 00 28 00 1A 02 08 01");

  // Only the distribution is present, so no state may be invented when reading. Otherwise encoding
  // again would add a block of zeros in front.
  protocol::PeakLevelSC unranked;
  ASSERT_TRUE(protocol::Decode(Bytes("12 04 08 01 10 05"), unranked));
  EXPECT_FALSE(unranked.changeData);
  EXPECT_EQ(Hex(protocol::Encode(unranked)), "12 04 08 01 10 05");
}

TEST(CreatureGrowthSchema, EffortValueAndPersonalityMessages) {
  RunTable({
      Make<protocol::AddBaseStat>("AddBaseStat: both 0 written", "08 00 10 00", [](auto&) {}),
      Make<protocol::AddBaseStatCS>("AddBaseStatCS: empty list", "08 00", [](auto&) {}),
      Make<protocol::AddBaseStatCS>("AddBaseStatCS: 64-bit id, stats in order of first step",
                                    "08 80 80 80 80 08 12 04 08 06 10 03 12 04 08 01 10 00", [](auto& r) {
                                      // The stats keep the order in which they were added, 6
                                      // before 1, with no sorting. The second keeps its zero value
                                      // as 10 00, so both entries are four bytes long.
                                      r.cardId = kBigId;
                                      auto& a = r.add.emplace_back();
                                      a.abilityType = 6;
                                      a.value = 3;
                                      r.add.emplace_back().abilityType = 1;
                                    }),
      Make<protocol::UnlockBaseStatCS>("UnlockBaseStatCS", "08 80 80 80 80 08 10 04", [](auto& r) {
        r.cardId = kBigId;
        r.abilityType = 4;
      }),
      Make<protocol::ResetBaseStatCS>("ResetBaseStatCS", "08 80 80 80 80 08", [](auto& r) { r.cardId = kBigId; }),
      Make<protocol::ResetPersonalityCS>("ResetPersonalityCS", "08 80 80 80 80 08",
                                         [](auto& r) { r.cardId = kBigId; }),
      Make<protocol::ResetPersonalityCS>("ResetPersonalityCS: id 0 written", "08 00", [](auto&) {}),
  });
}

}  // namespace
