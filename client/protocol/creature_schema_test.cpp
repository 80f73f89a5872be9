// Byte-exact encodings of the creature record with its sub-records, the item
// record, and the creature, formation, feeding, improve, star, evolution and
// skill messages, computed by hand from the schema.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "client/protocol/codec.h"
#include "client/protocol/schema_test_support.h"

namespace {

using namespace schema_test;

// Fields 1 to 4 and 6 to 8, each as tag and 00, fourteen bytes in all. Number 5 is skipped, and
// the decoding test uses it as an unknown field.
constexpr const char* kDefaultCard = "08 00 10 00 18 00 20 00 30 00 38 00 40 00";

// The tail goes after field 8, so it may hold only higher field numbers in rising order, or
// unknown fields at the very end. A case that sets one of the first seven fields must spell out
// its bytes in full instead.
std::string CardWith(const std::string& tail) { return std::string(kDefaultCard) + " " + tail; }

// Case rows take the lambda that fills the record before the expected bytes, the reverse of Make,
// and may end with a second lambda that checks a record's values.
TEST(CreatureSchema, CardEncodingCases) {
  RunTable({
      Case<protocol::Card>("Card: defaults write the seven always-fields as 0", [](auto&) {},
                           kDefaultCard),
      Case<protocol::Card>(
          "Card: robotRatio 1.0 sits between mpPercent and abilityFix",
          [](auto& r) {
            // From field 16 on a tag needs two bytes. Field 31 is 248, written F8 01; field 32 as
            // a float is 261, written 85 02; field 33 with a length is 266, written 8A 02.
            r.mpPercent = 1;
            r.robotRatio = 1.0f;
            // Present but untouched, so only the header with length 00 is written. It must not
            // vanish the way a zero number does.
            r.abilityFix.emplace();
          },
          CardWith("F8 01 01 85 02 00 00 80 3F 8A 02 00"),
          [](const auto& r) {
            // Asserted first because the next line reads through the optional, which is undefined
            // when it is empty. The floats missing from the block read as 0.
            ASSERT_TRUE(r.abilityFix);
            EXPECT_EQ(r.abilityFix->totalHpFix, 0.0f);
          }),
      Case<protocol::Card>("Card: negative zero multiplier and empty name are left out",
                           [](auto& r) {
                             // Negative zero compares equal to zero, so it is dropped although its
                             // bits, 80000000, are not all zero. A test on the raw bits would
                             // write it and break this row.
                             r.robotRatio = -0.0f;
                             r.name = "";
                             r.hp = 0;
                           },
                           kDefaultCard),
      Case<protocol::Card>("Card: name A", [](auto& r) { r.name = "A"; }, CardWith("BA 01 01 41")),
      Case<protocol::Card>("Card: locked", [](auto& r) { r.locked = true; }, CardWith("90 01 01")),
      Case<protocol::Card>("Card: Z-skill buffs one header each, 0 kept",
                           [](auto& r) { r.zSkillBuffIds = {5, 0}; },
                           CardWith("98 04 05 98 04 00")),
      Case<protocol::Card>("Card: gender -1 as ten-byte varint", [](auto& r) { r.gender = -1; },
                           CardWith("70 FF FF FF FF FF FF FF FF FF 01")),
      Case<protocol::Card>(
          "Card: every field set, each to a value of its own",
          [](auto& r) {
            // Many values repeat their own field number, such as gender 14 or hp 21, so a wrong
            // tag is easy to spot. The id is 2 to the power 33 instead, giving 80 80 80 80 20, to
            // show that it keeps more than 32 bits.
            r.id = std::int64_t{1} << 33;
            r.cardId = 2;
            r.exp = 3;
            r.level = 4;
            r.strengthenExp = 6;
            r.strengthenLevel = 7;
            r.star = 8;
            // Only the item id is set, yet the block is eight bytes long, because an equipment
            // record writes all four of its fields even at zero.
            r.equipments.emplace_back().itemId = 9;
            auto& s = r.skills.emplace_back();
            s.skillId = 10;
            // The trailing underscore is needed because using is a C++ keyword. The flag is field
            // 4 of the skill, 20 01; the unset level, pp and order leave no bytes.
            s.using_ = true;
            r.runes.emplace_back().id = 11;
            r.runeSuits.emplace_back().runeSuitType = 12;
            auto& iv = r.individualAbility.emplace_back();
            iv.type = 1;
            iv.value = 13;
            r.gender = 14;
            r.personalityId = 15;
            // Field 16 is the first with a two-byte tag: 16 * 8 is 128, written 80 01, followed by
            // the value 10.
            r.quality = 16;
            r.individualAbilityResetTimes = 17;
            // A flag can only be written as 01, so here and in following the tag alone, 90 01 or
            // B0 01, tells which one was set.
            r.locked = true;
            r.resumeTimes = 19;
            r.remainingResumeTime = 20;
            r.hp = 21;
            r.following = true;
            r.name = "Pi";
            r.buff.emplace_back().buffId = 24;
            auto& ev = r.hardAbility.emplace_back();
            ev.type = 2;
            ev.value = 25;
            ev.baseStatId = 3;
            r.characteristicId = 26;
            // Two levels deep: the history entry wraps one ability. The inner body 08 03 10 1B is
            // four bytes, its header adds two, and the outer length becomes 06.
            auto& h = r.individualAbilitiesHistory.emplace_back().ability.emplace_back();
            h.type = 3;
            h.value = 27;
            r.fightingCapacity = 28;
            // The numbering jumps from 28 to 30 here, so field 29 has no member in this row and no
            // bytes in the expected text.
            r.hpPercent = 30;
            r.mpPercent = 31;
            r.robotRatio = 0.5f;
            // Only the third float is set, so the block holds one tag and four bytes, 1D 00 00 00
            // 40, with length 05.
            r.abilityFix.emplace().totalHpFix = 2.0f;
            // These multipliers are sums of a few powers of two, so they are exact as floats and
            // their bytes can be worked out by hand: 1.25 is 3FA00000, written 00 00 A0 3F.
            r.hpMaxAdd = 1.25f;
            r.physicalDamageAdd = 1.5f;
            r.physicalDefenceAdd = 1.75f;
            r.specialDamageAdd = 2.0f;
            r.specialDefenceAdd = 2.5f;
            r.speedAdd = 3.0f;
            r.skillStrengthAdd = 4.0f;
            r.battleAttributes.emplace_back().moduleId = 41;
            r.hpAddValue = 42;
            r.physicalDamageAddValue = 43;
            r.physicalDefenceAddValue = 44;
            r.specialDamageAddValue = 45;
            r.specialDefenceAddValue = 46;
            r.speedAddValue = 47;
            // The level is the second field of its record, so the body is 10 30. The card id stays
            // 0 and is dropped, unlike the ids of equipment or runes.
            r.megaInfo.emplace_back().megaLevel = 48;
            r.fettersbattleAttributeAdd.emplace_back().type = 51;
            r.zSkillGrade = 53;
            r.zSkillPP = 54;
            // Each value repeats the two-byte tag: 98 04 43 for 67, then 98 04 00 for the zero,
            // which stays in the list.
            r.zSkillBuffIds = {67, 0};
            // The index is left at 0 but still written as 08 00 before the item id, which brings
            // the block to four bytes.
            r.pStones.emplace_back().itemid = 68;
            r.skillStrengthAddValue = 70;
            r.isSecondCharacteristicOpen = true;
            r.secondCharacteristicId = 73;
          },
          "08 80 80 80 80 20 10 02 18 03 20 04 30 06 38 07 40 08"  // 1-8
          " 4A 08 08 09 10 00 18 00 20 00"                         // 9 equipments
          " 52 04 08 0A 20 01"                                     // 10 skills
          " 5A 08 08 0B 10 00 18 00 20 00"                         // 11 runes
          " 62 04 08 0C 10 00"                                     // 12 runeSuits
          " 6A 04 08 01 10 0D"                                     // 13 individualAbility
          " 70 0E 78 0F 80 01 10 88 01 11 90 01 01 98 01 13 A0 01 14 A8 01 15 B0 01 01"  // 14-22
          " BA 01 02 50 69"                                        // 23 name
          " C2 01 02 08 18"                                        // 24 buff
          " CA 01 06 08 02 10 19 18 03"                            // 25 hardAbility
          " D0 01 1A"                                              // 26
          " DA 01 06 0A 04 08 03 10 1B"                            // 27 history
          " E0 01 1C F0 01 1E F8 01 1F"                            // 28, 30, 31
          " 85 02 00 00 00 3F"                                     // 32 robotRatio
          " 8A 02 05 1D 00 00 00 40"                               // 33 abilityFix
          " 95 02 00 00 A0 3F 9D 02 00 00 C0 3F A5 02 00 00 E0 3F AD 02 00 00 00 40"  // 34-37
          " B5 02 00 00 20 40 BD 02 00 00 40 40 C5 02 00 00 80 40"  // 38-40
          " CA 02 02 08 29"                                        // 41 battleAttributes
          " D0 02 2A D8 02 2B E0 02 2C E8 02 2D F0 02 2E F8 02 2F"  // 42-47
          " 82 03 02 10 30"                                        // 48 megaInfo
          " 9A 03 02 08 33"                                        // 51 bond bonuses
          " A8 03 35 B0 03 36"                                     // 53, 54
          " 98 04 43 98 04 00"                                     // 67 zSkillBuffIds
          " A2 04 04 08 00 10 44"                                  // 68 pStones
          " B0 04 46 C0 04 01 C8 04 49",                           // 70, 72, 73
          [](const auto& r) {
            // Cut to 32 bits, this id would read as 0, so the check catches any narrowing. The
            // others sample a nested record, a text, a float and the last field.
            EXPECT_EQ(r.id, std::int64_t{1} << 33);
            ASSERT_EQ(r.hardAbility.size(), 1u);
            EXPECT_EQ(r.hardAbility[0].baseStatId, 3);
            EXPECT_EQ(r.name, "Pi");
            EXPECT_EQ(r.skillStrengthAdd, 4.0f);
            EXPECT_EQ(r.secondCharacteristicId, 73);
          }),
  });
}

// Covers what the encoding table cannot: bodies in a form or order that the encoder itself would
// not produce, and what becomes of them when written again.
TEST(CreatureSchema, CardDecodingCases) {
  // The packed form of the Z-skill buffs reads as the same list.
  protocol::Card packed;
  // Tag 9A 04 is field 67 with a length, followed by two bytes holding 5 and 0. Encoding again
  // yields one tag per value, so the packed form is accepted but not kept.
  ASSERT_TRUE(protocol::Decode(Bytes("9A 04 02 05 00"), packed));
  EXPECT_EQ(packed.zSkillBuffIds, (std::vector<std::int32_t>{5, 0}));
  // Passing the expected text through Bytes and Hex puts it in the same notation as the encoder's
  // output before the comparison.
  EXPECT_EQ(Hex(protocol::Encode(packed)), Hex(Bytes(CardWith("98 04 05 98 04 00"))));

  // An unknown field 5 comes back after field 73.
  protocol::Card unknown;
  // 28 09 is field 5 with value 9, which the record does not know. It has to be carried along, not
  // lost, but the encoder appends it after the known fields, so its position changes.
  ASSERT_TRUE(protocol::Decode(Bytes("28 09 C8 04 02"), unknown));
  EXPECT_EQ(unknown.secondCharacteristicId, 2);
  EXPECT_EQ(Hex(protocol::Encode(unknown)), Hex(Bytes(CardWith("C8 04 02 28 09"))));

  // An empty body is a default creature; HP 0 read back is left out again.
  protocol::Card empty;
  ASSERT_TRUE(protocol::Decode("", empty));
  EXPECT_EQ(empty, protocol::Card());
  protocol::Card fainted;
  // A8 01 00 is field 21, hp, sent explicitly as 0. The record does not remember that it was sent,
  // so after encoding again a reader cannot tell zero hp from hp that was not given.
  ASSERT_TRUE(protocol::Decode(Bytes("A8 01 00"), fainted));
  EXPECT_EQ(Hex(protocol::Encode(fainted)), Hex(Bytes(kDefaultCard)));

  // A NaN multiplier is not zero, so it is written.
  protocol::Card nan;
  // NaN compares unequal to everything, zero included, so the test that drops negative zero lets
  // it through. Its bits 7FC00000 appear as 00 00 C0 7F.
  nan.robotRatio = std::numeric_limits<float>::quiet_NaN();
  EXPECT_EQ(Hex(protocol::Encode(nan)), Hex(Bytes(CardWith("85 02 00 00 C0 7F"))));
}

TEST(CreatureSchema, SubRecordsEncodeEveryField) {
  RunTable({
      Make<protocol::Ability>("Ability: defaults", "08 00 10 00", [](auto&) {}),
      Make<protocol::Ability>("Ability: effort entry with its phase", "08 03 10 1F 18 07",
                              [](auto& r) {
                                // The phase is field 3 and is written only when set: the defaults
                                // row stops after type and value, while here 18 07 follows.
                                r.type = 3;
                                r.value = 31;
                                r.baseStatId = 7;
                              }),
      Make<protocol::Abilities>("Abilities: two values", "0A 04 08 01 10 02 0A 04 08 06 10 1F",
                                [](auto& r) {
                                  // The first entry is filled before the second is added, because
                                  // growing the list may move its elements and leave the earlier
                                  // reference dangling.
                                  auto& a = r.ability.emplace_back();
                                  a.type = 1;
                                  a.value = 2;
                                  auto& b = r.ability.emplace_back();
                                  b.type = 6;
                                  b.value = 31;
                                }),
      Make<protocol::AbilityFix>("AbilityFix: defaults write nothing", "", [](auto&) {}),
      Make<protocol::AbilityFix>("AbilityFix: three floats",
                                 "0D 00 00 C0 3F 15 00 00 00 40 1D 00 00 00 3F", [](auto& r) {
                                   r.totalDamageFix = 1.5f;
                                   r.totalDefenceFix = 2.0f;
                                   r.totalHpFix = 0.5f;
                                 }),
      Make<protocol::Skill>("Skill: defaults", "08 00", [](auto&) {}),
      Make<protocol::Skill>("Skill: battle skill", "08 AC 02 10 02 18 0F 20 01 28 03", [](auto& r) {
        // 300 is 44 + 2 * 128, so the low group with its continuation bit is AC and the next byte
        // is 02. Of the five fields only the id is written when zero.
        r.skillId = 300;
        r.level = 2;
        r.pp = 15;
        r.using_ = true;
        r.order = 3;
      }),
      Make<protocol::Equipment>("Equipment: all four always written", "08 01 10 02 18 03 20 04",
                                [](auto& r) {
                                  r.itemId = 1;
                                  r.strengthenLevel = 2;
                                  r.strengthenExp = 3;
                                  r.pos = 4;
                                }),
      Make<protocol::Rune>("Rune: 64-bit serial id", "08 FE FF FF FF FF FF FF FF FF 01 10 05 18 06 20 07",
                           [](auto& r) {
                             // A negative number is extended to 64 bits before it is split into
                             // 7-bit groups, so even -2 takes ten bytes: FE, eight times FF, then
                             // 01.
                             r.id = -2;
                             r.runeId = 5;
                             r.runeLevel = 6;
                             r.runeExp = 7;
                           }),
      Make<protocol::RuneSuit>("RuneSuit", "08 02 10 04", [](auto& r) {
        r.runeSuitType = 2;
        r.num = 4;
      }),
      Make<protocol::MegaEvolveInfo>("MegaEvolveInfo: defaults write nothing", "", [](auto&) {}),
      Make<protocol::MegaEvolveInfo>("MegaEvolveInfo", "08 09 10 02 18 AC 02", [](auto& r) {
        r.megaCardId = 9;
        r.megaLevel = 2;
        r.megaExp = 300;
      }),
      Make<protocol::FettersbattleAttributeAdd>("FettersbattleAttributeAdd: any element",
                                                "08 0F 15 00 00 C0 3F 18 63", [](auto& r) {
                                                  // Here the float is field 2, tag 15, and the element
                                                  // field 3, whereas EvolutionAttr has the element at
                                                  // 2 and the float at 3. The two records look alike
                                                  // but their bytes are not interchangeable.
                                                  r.type = 15;
                                                  r.value = 1.5f;
                                                  r.zumiElement = 99;
                                                }),
      Make<protocol::battleAttributeAdd>("battleAttributeAdd: defaults", "08 00", [](auto&) {}),
      Make<protocol::battleAttributeAdd>(
          "battleAttributeAdd: multipliers at 34 to 40",
          "08 03 95 02 00 00 80 3F 9D 02 00 00 A0 3F A5 02 00 00 C0 3F AD 02 00 00 E0 3F"
          " B5 02 00 00 00 40 BD 02 00 00 20 40 C5 02 00 00 40 40",
          [](auto& r) {
            // The seven multipliers use the same field numbers, 34 to 40, as those of the creature
            // record, so their tags match, from 95 02 to C5 02. Fields 2 to 33 are not used in
            // this row.
            r.moduleId = 3;
            r.hpMaxAdd = 1.0f;
            r.physicalDamageAdd = 1.25f;
            r.physicalDefenceAdd = 1.5f;
            r.specialDamageAdd = 1.75f;
            r.specialDefenceAdd = 2.0f;
            r.speedAdd = 2.5f;
            r.skillStrengthAdd = 3.0f;
          }),
      Make<protocol::pStone>("pStone: super groove 0 written, level 0 left out", "08 00 10 05",
                             [](auto& r) { r.itemid = 5; }),
      Make<protocol::pStone>("pStone: with level", "08 02 10 05 18 03", [](auto& r) {
        // The level is written only when it is not 0, so 18 03 appears here while the row above
        // ends after the item id.
        r.index = 2;
        r.itemid = 5;
        r.lv = 3;
      }),
      Make<protocol::Buff>("Buff", "08 03 10 02", [](auto& r) {
        r.buffId = 3;
        r.rounds = 2;
      }),
      Make<protocol::ItemMsg>("ItemMsg: a stack of 500", "08 81 C2 D7 2F 10 F4 03", [](auto& r) {
        // Splitting 100000001 into 7-bit groups from the low end gives 1, 66, 87 and 47. With the
        // continuation bit on all but the last, that is 81 C2 D7 2F.
        r.itemId = 100000001;
        r.itemCount = 500;
      }),
      Make<protocol::ItemMsg>("ItemMsg: defaults still write id and count", "08 00 10 00",
                              [](auto&) {}),
      Make<protocol::ItemMsg>("ItemMsg: unique stone with its level",
                              "08 01 10 FF FF FF FF FF FF FF FF FF 01 20 80 80 80 80 80 20 32 02 08 05 38 01",
                              [](auto& r) {
                                r.itemId = 1;
                                // The count is signed: -1 takes nine FF bytes and a 01. An
                                // unsigned or shortened encoding would not match.
                                r.itemCount = -1;
                                // The power 40 leaves five empty groups, 35 bits, and then 2 to
                                // the power 5, so the id ends in 20 after five 80 bytes.
                                r.id = std::int64_t{1} << 40;
                                r.stone.emplace().level = 5;
                                r.ps = true;
                              }),
  });
}

TEST(CreatureSchema, CreatureMessages) {
  RunTable({
      Make<protocol::GetCardsSC>("GetCardsSC: one new creature", "0A 0E 08 07 10 00 18 00 20 00 30 00 38 00 40 00 10 01",
                                 [](auto& r) {
                                   // The creature carries its seven always-written fields,
                                   // fourteen bytes, so its length is 0E even though only the id
                                   // was set.
                                   r.cards.emplace_back().id = 7;
                                   r.isAdd = true;
                                 }),
      Make<protocol::CardDataSC>("CardDataSC: defaults write nothing", "", [](auto&) {}),
      Make<protocol::CardDataSC>("CardDataSC", "08 03 10 04", [](auto& r) {
        r.resumeTimes = 3;
        r.boughtGoldTimes = 4;
      }),
      Make<protocol::CardLockCS>("CardLockCS: ids 7 and 9 unpacked", "08 07 08 09",
                                 [](auto& r) { r.cardId = {7, 9}; }),
      Make<protocol::CardChangeNameCS>("CardChangeNameCS: unset name not written", "08 07",
                                       [](auto& r) { r.cardId = 7; }),
      Make<protocol::CardChangeNameCS>("CardChangeNameCS: empty name written", "08 07 12 00",
                                       [](auto& r) {
                                         // Assigning an empty text is not the same as leaving it
                                         // alone: here 12 00 is written, while the row above
                                         // writes no name. The creature record's own name differs,
                                         // as an empty one is dropped there.
                                         r.cardId = 7;
                                         r.newName = "";
                                       }),
      Make<protocol::CardChangeNameCS>("CardChangeNameCS: new name", "08 07 12 02 42 6F", [](auto& r) {
        r.cardId = 7;
        r.newName = "Bo";
      }),
      Make<protocol::CardDecomposeCS>("CardDecomposeCS: 64-bit ids", "08 FF FF FF FF FF FF FF FF FF 01 08 80 80 80 80 10",
                                      [](auto& r) { r.usingCardIds = {-1, std::int64_t{1} << 32}; }),
      Make<protocol::CardResumeCS>("CardResumeCS: team order kept", "08 04 08 03",
                                   [](auto& r) { r.cardId = {4, 3}; }),
      Make<protocol::CardResetCS>("CardResetCS: preview of kind 0", "08 00 10 00", [](auto&) {}),
      Make<protocol::CardResetCS>("CardResetCS: confirmed with an item", "08 05 10 02 18 01 22 04 08 01 10 02",
                                  [](auto& r) {
                                    // The flag and the item list are extra to the preview form,
                                    // which sends just id and kind, both even at 0. An unset
                                    // confirm writes nothing, so a missing field 3 means not
                                    // confirmed.
                                    r.cardPId = 5;
                                    r.type = 2;
                                    r.confirm = true;
                                    auto& i = r.items.emplace_back();
                                    i.itemId = 1;
                                    i.itemCount = 2;
                                  }),
      Make<protocol::CardResetSC>("CardResetSC: two returned items", "0A 04 08 03 10 01 0A 04 08 00 10 00",
                                  [](auto& r) {
                                    // The second, untouched item still fills four bytes, 08 00 10
                                    // 00, because an item record always writes its id and count.
                                    auto& i = r.reward.emplace_back();
                                    i.itemId = 3;
                                    i.itemCount = 1;
                                    r.reward.emplace_back();
                                  }),
      Make<protocol::CardResetIndividualAbilityCS>("CardResetIndividualAbilityCS: locked stats in order",
                                                   "08 05 10 06 10 01", [](auto& r) {
                                                     // Stat 6 stays ahead of stat 1. The encoder neither
                                                     // sorts nor removes anything, so the caller decides
                                                     // the order on the wire.
                                                     r.cardId = 5;
                                                     r.lockAttrs = {6, 1};
                                                   }),
      Make<protocol::BackupIndividualAbilitiesCS>("BackupIndividualAbilitiesCS: id 0 written", "08 00",
                                                  [](auto&) {}),
      Make<protocol::RestoreIndividualAbilitiesCS>("RestoreIndividualAbilitiesCS: id 7 only", "08 07",
                                                   [](auto& r) { r.cardId = 7; }),
      Make<protocol::RestoreIndividualAbilitiesCS>("RestoreIndividualAbilitiesCS: with idx", "08 07 10 02",
                                                   [](auto& r) {
                                                     // Index 0 cannot be inferred from the shorter row
                                                     // above: there the field was simply left unset and
                                                     // no 10 tag is written.
                                                     r.cardId = 7;
                                                     r.idx = 2;
                                                   }),
      Make<protocol::SummonCardCS>("SummonCardCS: species 0 written", "08 00", [](auto&) {}),
      Make<protocol::SummonCardCS>("SummonCardCS", "08 19", [](auto& r) { r.cardModelId = 25; }),
      Make<protocol::GetPetIllustrationsCS>("GetPetIllustrationsCS: no area", "", [](auto&) {}),
      Make<protocol::GetPetIllustrationsCS>("GetPetIllustrationsCS: area 3 at field 5", "28 03",
                                            [](auto& r) { r.areaId = 3; }),
      Make<protocol::GetPetIllustrationsSC>("GetPetIllustrationsSC: texts, empty one kept, caught ids",
                                            "0A 02 32 35 0A 00 10 19 10 00", [](auto& r) {
                                              // The first list holds texts, so "25" is 32 35, and
                                              // the second holds numbers, so 25 is 19. An empty
                                              // text and a zero id both remain as elements, 0A 00
                                              // and 10 00.
                                              r.petIds = {"25", ""};
                                              r.caughtPetIds = {25, 0};
                                            }),
  });
}

TEST(CreatureSchema, FormationMessages) {
  RunTable({
      Make<protocol::Formation>("Formation: lineup 1,2", "08 01 12 03 31 2C 32", [](auto& r) {
        // The lineup travels as one ASCII text, 31 2C 32 for "1,2", and not as a list of numbers.
        // Its length byte therefore counts the comma too.
        r.type = 1;
        r.info = "1,2";
      }),
      Make<protocol::Formation>("Formation: unset lineup not written", "08 01", [](auto& r) { r.type = 1; }),
      Make<protocol::Formation>("Formation: empty lineup written", "08 01 12 00", [](auto& r) {
        // The lineup is optional, so an empty text counts as set and yields 12 00. Treating empty
        // as absent would make this row equal to the one above.
        r.type = 1;
        r.info = "";
      }),
      Make<protocol::GetFormationsSC>("GetFormationsSC: two lineups, arena follows PvE",
                                      "0A 05 08 01 12 01 35 0A 04 08 1A 12 00 10 01", [](auto& r) {
                                        // The first lineup is 08 01 12 01 35, five bytes. The
                                        // second has type 26, hex 1A, and an empty but present
                                        // text, which makes four.
                                        auto& a = r.formations.emplace_back();
                                        a.type = 1;
                                        a.info = "5";
                                        auto& b = r.formations.emplace_back();
                                        b.type = 26;
                                        b.info = "";
                                        r.usePVEFormation = true;
                                      }),
      Make<protocol::UpdateFormationCS>("UpdateFormationCS: false setting not written", "0A 05 08 02 12 01 37",
                                        [](auto& r) {
                                          // The setting is not touched here and leaves no bytes
                                          // after the lineup, whereas a true value in the reply
                                          // above adds 10 01.
                                          auto& f = r.formations.emplace_back();
                                          f.type = 2;
                                          f.info = "7";
                                        }),
      Make<protocol::EasyShuttleOfExitFormationCS>("EasyShuttleOfExitFormationCS: 64-bit id", "08 80 80 80 80 10",
                                                   [](auto& r) { r.petId = std::int64_t{1} << 32; }),
  });
}

TEST(CreatureSchema, FeedingImproveQualityStarAndEvolutionMessages) {
  RunTable({
      Make<protocol::CardUpgradeCS>("CardUpgradeCS: one creature eats one item kind",
                                    "0A 08 08 05 12 04 08 03 10 02", [](auto& r) {
                                      // Three levels of nesting: the item is 08 03 10 02, four
                                      // bytes; its header and the creature id add four more, so
                                      // the outer length is 08.
                                      auto& d = r.datalist.emplace_back();
                                      d.cardId = 5;
                                      auto& i = d.usingItems.emplace_back();
                                      i.itemId = 3;
                                      i.num = 2;
                                    }),
      Make<protocol::CardUpgradeData>("CardUpgradeData: id 0 written", "08 00", [](auto&) {}),
      Make<protocol::CardUpgradeUsingItem>("CardUpgradeUsingItem: both 0 written", "08 00 10 00", [](auto&) {}),
      Make<protocol::CardStrengthenCS>("CardStrengthenCS: materials one header each", "08 05 10 07 10 09",
                                       [](auto& r) {
                                         // Both materials repeat tag 10 in the given order. The
                                         // decoding test at the end of the file shows that the
                                         // packed form of this list is read as well.
                                         r.cardId = 5;
                                         r.usingCardIds = {7, 9};
                                       }),
      Make<protocol::CardUpQualityCS>("CardUpQualityCS: id 0 written", "08 00", [](auto&) {}),
      Make<protocol::CardUpStarCS>("CardUpStarCS", "08 03", [](auto& r) { r.cardId = 3; }),
      Make<protocol::CardEvolutionCS>("CardEvolutionCS: id above 32 bits", "08 80 80 80 80 10",
                                      [](auto& r) { r.cardId = std::int64_t{1} << 32; }),
  });
}

TEST(CreatureSchema, SkillAndZSkillMessages) {
  RunTable({
      Make<protocol::CardUpSkillsCS>("CardUpSkillsCS: one skill", "08 05 10 AC 02", [](auto& r) {
        // A list with one element looks just like a single number: this row and the next expect
        // the same bytes, 08 05 10 AC 02. The bytes alone do not tell which message they belong
        // to.
        r.cardId = 5;
        r.skillIds = {300};
      }),
      Make<protocol::CardStudySkillCS>("CardStudySkillCS: into a free place", "08 05 10 AC 02", [](auto& r) {
        r.cardId = 5;
        r.studySkillId = 300;
      }),
      Make<protocol::CardStudySkillCS>("CardStudySkillCS: replacing a skill", "08 05 10 AC 02 18 04",
                                       [](auto& r) {
                                         // The skill to be replaced is field 3 and appears only
                                         // when given. Leaving it out, as in the row above, is how
                                         // a free place is asked for.
                                         r.cardId = 5;
                                         r.studySkillId = 300;
                                         r.replaceSkillId = 4;
                                       }),
      Make<protocol::SwapSkillOrderCS>("SwapSkillOrderCS: new order", "08 05 10 03 10 01 10 02", [](auto& r) {
        // The position in the list is the information here, so 3, 1, 2 must come out in exactly
        // that order. With an empty list only the creature id is sent.
        r.cardId = 5;
        r.skillId = {3, 1, 2};
      }),
      Make<protocol::SwapSkillOrderCS>("SwapSkillOrderCS: empty order", "08 05", [](auto& r) { r.cardId = 5; }),
      Make<protocol::SkillRedPointCS>("SkillRedPointCS: false still written", "08 00 10 00", [](auto&) {}),
      Make<protocol::SkillRedPointCS>("SkillRedPointCS", "08 09 10 01", [](auto& r) {
        // Both fields are always written, so a false flag still goes out as 10 00, unlike most
        // optional settings, such as the unset confirm of CardResetCS.
        r.id = 9;
        r.redPoint = true;
      }),
      Make<protocol::ZSkillUpgradeCS>("ZSkillUpgradeCS: creature 0 is an empty body", "", [](auto&) {}),
      Make<protocol::ZSkillUpgradeCS>("ZSkillUpgradeCS: plain grade", "08 05", [](auto& r) { r.petId = 5; }),
      Make<protocol::ZSkillUpgradeCS>("ZSkillUpgradeCS: branching grade", "08 05 10 07", [](auto& r) {
        // The chosen buff is sent only on request. The plain row above stops after the creature
        // id, and with id 0 as well the whole body is empty.
        r.petId = 5;
        r.buffId = 7;
      }),
      Make<protocol::ZSkillChooseBuffCS>("ZSkillChooseBuffCS", "08 05 10 02 18 07", [](auto& r) {
        // The grade is field 2 here, which pushes the buff to field 3. In ZSkillUpgradeCS the buff
        // itself is field 2, so 10 07 and 18 07 name the same kind of value in different messages.
        r.petId = 5;
        r.skillGrade = 2;
        r.buffId = 7;
      }),
  });
}

TEST(CreatureSchema, ListsReadPackedAndEmptyRepliesKeepUnknownFields) {
  protocol::CardLockCS lock;
  // 0A 02 07 09 is a packed block of two one-byte ids. It must give the same list as 08 07 08 09,
  // which is also what the encoder writes back.
  ASSERT_TRUE(protocol::Decode(Bytes("0A 02 07 09"), lock));
  EXPECT_EQ(lock.cardId, (std::vector<std::int64_t>{7, 9}));
  EXPECT_EQ(Hex(protocol::Encode(lock)), "08 07 08 09");

  protocol::CardStrengthenCS improve;
  // The same check with a single field ahead of the list: 08 05 sets the creature id, then 12 02
  // 07 09 supplies both materials.
  ASSERT_TRUE(protocol::Decode(Bytes("08 05 12 02 07 09"), improve));
  EXPECT_EQ(improve.usingCardIds, (std::vector<std::int64_t>{7, 9}));

  // These replies have no table rows. A new reply without fields of its own belongs in this type
  // list.
  ExpectEmptyKeepsUnknown<protocol::CardLockSC, protocol::CardChangeNameSC, protocol::CardResumeSC,
                          protocol::CardResetIndividualAbilitySC, protocol::CardUpgradeSC,
                          protocol::CardStrengthenSC, protocol::CardUpQualitySC, protocol::CardUpStarSC,
                          protocol::CardEvolutionSC, protocol::CardStudySkillSC,
                          protocol::EasyShuttleOfExitFormationSC>();
}

}  // namespace
