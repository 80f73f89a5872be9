#include "client/protocol/codec.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "platform/engine/log.h"
#include "platform/wire/hex_test_support.h"

namespace protocol {
namespace {

using wire_test::Hex;

std::string Unhex(std::string_view hex) { return wire_test::Bytes(hex); }

Ability MakeAbility(int type, int value, int base = 0) {
  Ability a;
  a.type = type;
  a.value = value;
  a.baseStatId = base;
  return a;
}

struct Worked {
  const char* what;
  std::function<std::string()> encode;
  const char* hex;
};

void PrintTo(const Worked& c, std::ostream* os) { *os << c.what; }

template <class T>
std::function<std::string()> Enc(std::function<void(T&)> fill) {
  return [fill] {
    T value;
    fill(value);
    return Encode(value);
  };
}

class WorkedEncodings : public ::testing::TestWithParam<Worked> {};

TEST_P(WorkedEncodings, GiveExactlyTheseBytes) {
  EXPECT_EQ(Hex(GetParam().encode()), GetParam().hex) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    Table, WorkedEncodings,
    ::testing::Values(
        Worked{"ErrSC abc 2", Enc<ErrSC>([](ErrSC& e) { e.msg = "abc"; e.code = 2; }), "0A 03 61 62 63 10 02"},
        Worked{"ErrSC empty -1", Enc<ErrSC>([](ErrSC& e) { e.code = -1; }),
               "10 FF FF FF FF FF FF FF FF FF 01"},
        Worked{"ErrSC code -1000 takes ten bytes", Enc<ErrSC>([](ErrSC& e) { e.code = -1000; }),
               "10 98 F8 FF FF FF FF FF FF FF 01"},
        Worked{"ErrSC defaults", Enc<ErrSC>([](ErrSC&) {}), ""},
        Worked{"Ability 5 -1 0", Enc<Ability>([](Ability& a) { a = MakeAbility(5, -1); }),
               "08 05 10 FF FF FF FF FF FF FF FF FF 01"},
        Worked{"Ability with baseStatId 7", Enc<Ability>([](Ability& a) { a = MakeAbility(5, -1, 7); }),
               "08 05 10 FF FF FF FF FF FF FF FF FF 01 18 07"},
        Worked{"Ability defaults: required 0 is written", Enc<Ability>([](Ability&) {}), "08 00 10 00"},
        Worked{"Abilities one entry", Enc<Abilities>([](Abilities& a) { a.ability.push_back(MakeAbility(1, 2)); }),
               "0A 04 08 01 10 02"},
        Worked{"Abilities empty list", Enc<Abilities>([](Abilities&) {}), ""},
        Worked{"AbilityFix 1.5 0 0", Enc<AbilityFix>([](AbilityFix& f) { f.totalDamageFix = 1.5f; }), "0D 00 00 C0 3F"},
        Worked{"optional float -0.0 is not written",
               Enc<AbilityFix>([](AbilityFix& f) { f.totalHpFix = -0.0f; }), ""},
        Worked{"optional float NaN is written",
               Enc<AbilityFix>([](AbilityFix& f) { f.totalHpFix = std::numeric_limits<float>::quiet_NaN(); }),
               "1D 00 00 C0 7F"},
        Worked{"LoginCS srvId 0", Enc<LoginCS>([](LoginCS& l) { l.account = "a"; l.ext = "adult=-1"; }),
               "0A 01 61 12 08 61 64 75 6C 74 3D 2D 31"},
        Worked{"required empty text is written, optional one is not",
               Enc<LoginCS>([](LoginCS& l) { l.account = ""; l.ext = ""; }), "0A 00"},
        Worked{"absent required text is not written", Enc<LoginCS>([](LoginCS&) {}), ""},
        Worked{"LoginSC defaults", Enc<LoginSC>([](LoginSC&) {}), "08 00"},
        Worked{"CreatePlayerCS female hero",
               Enc<CreatePlayerCS>([](CreatePlayerCS& c) { c.name = "x"; c.gender = 0; }), "0A 01 78"},
        Worked{"SelectRoleCS one starter", Enc<SelectRoleCS>([](SelectRoleCS& s) { s.selectedFormationIds = {0}; }),
               "08 00"},
        Worked{"PlayerSC defaults: required numbers only",
               Enc<PlayerSC>([](PlayerSC&) {}), "08 00 18 00 20 00 28 00 30 00 38 00 48 00"},
        Worked{"PlayerSC int64 createTime",
               Enc<PlayerSC>([](PlayerSC& p) { p.id = 7; p.name = "n"; p.iconId = ""; p.createTime = -2; p.allianceName = "g"; }),
               "08 07 12 01 6E 18 00 20 00 28 00 30 00 38 00 42 00 48 00 50 FE FF FF FF FF FF FF FF FF 01 5A 01 67"},
        Worked{"ServerStopSC", Enc<ServerStopSC>([](ServerStopSC& s) { s.count_down = 30; }), "08 1E"},
        Worked{"HeartBeatCS 0 writes nothing", Enc<HeartBeatCS>([](HeartBeatCS&) {}), ""},
        Worked{"bare integer 0", [] { return EncodeBareInteger(0); }, "08 00"},
        Worked{"AccPaGetEventSC lists only",
               Enc<AccPaGetEventSC>([](AccPaGetEventSC& a) { a.accpay = {1, 2, 0}; a.accpayNeedMoney = {300}; }),
               "10 01 10 02 10 00 18 AC 02"},
        Worked{"Card defaults", Enc<Card>([](Card&) {}), "08 00 10 00 18 00 20 00 30 00 38 00 40 00"}),
    [](const auto& info) {
      std::string name;
      for (const char* p = info.param.what; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
      return name;
    });

TEST(Records, ConstructorPresence) {
  LoginCS login;
  EXPECT_FALSE(login.account.has_value());  // required text: absent
  ASSERT_TRUE(login.ext.has_value());       // optional text: present and empty
  EXPECT_EQ(*login.ext, "");
  Card card;
  EXPECT_FALSE(card.abilityFix);
  EXPECT_EQ(card.extensionObject.get(), nullptr);
  EXPECT_EQ(card.GetExtensionObject(false), nullptr);
  EXPECT_NE(card.GetExtensionObject(true), nullptr);
  EXPECT_EQ(card.GetExtensionObject(false), card.GetExtensionObject(true));
}

TEST(Records, CopiesAreDeep) {
  Card a;
  a.abilityFix.emplace().totalHpFix = 2.0f;
  a.individualAbility.push_back(MakeAbility(1, 31));
  Card b = a;
  b.abilityFix->totalHpFix = 3.0f;
  EXPECT_EQ(a.abilityFix->totalHpFix, 2.0f);
  EXPECT_NE(a, b);
  b.abilityFix->totalHpFix = 2.0f;
  EXPECT_EQ(a, b);
}

TEST(Decode, EmptyBodyLeavesConstructorValues) {
  PlayerSC p;
  ASSERT_TRUE(Decode("", p));
  EXPECT_EQ(p, PlayerSC());
  EXPECT_FALSE(p.name.has_value());
  ErrSC e;
  ASSERT_TRUE(Decode("", e));
  EXPECT_EQ(*e.msg, "");
  EXPECT_EQ(e.code, 0);
}

TEST(Decode, ReadTextIsNeverAbsentAndLastScalarWins) {
  LoginCS l;
  ASSERT_TRUE(Decode(Unhex("0A 00 18 05 18 07 0A 01 62"), l));
  EXPECT_EQ(l.account, "b");
  EXPECT_EQ(l.srvId, 7);
  LoginCS empty;
  ASSERT_TRUE(Decode(Unhex("0A 00"), empty));
  EXPECT_EQ(empty.account, "");
}

TEST(Decode, HeartbeatBodyReadsAsTimestampZero) {
  HeartBeatCS h;
  h.serverSyncTimestamp = 9;
  ASSERT_TRUE(Decode(EncodeBareInteger(0), h));
  EXPECT_EQ(h.serverSyncTimestamp, 0);
}

TEST(Decode, IntegerListsAcceptPackedAndUnpackedInArrivalOrder) {
  for (const char* hex : {"12 03 01 02 03", "10 01 10 02 10 03"}) {
    AccPaGetEventSC a;
    ASSERT_TRUE(Decode(Unhex(hex), a)) << hex;
    EXPECT_THAT(a.accpay, ::testing::ElementsAre(1, 2, 3)) << hex;
  }
  AccPaGetEventSC mixed;
  // 2: [1, 2] packed, 3: 9, 2: 3, 3: [8] packed, 2: 4
  ASSERT_TRUE(Decode(Unhex("12 02 01 02 18 09 10 03 1A 01 08 10 04"), mixed));
  EXPECT_THAT(mixed.accpay, ::testing::ElementsAre(1, 2, 3, 4));
  EXPECT_THAT(mixed.accpayNeedMoney, ::testing::ElementsAre(9, 8));
  EXPECT_EQ(Hex(Encode(mixed)), "10 01 10 02 10 03 10 04 18 09 18 08");
}

TEST(Decode, UnknownFieldsAreKeptAndWrittenBackAfterKnownOnes) {
  // 99: varint 1, 2: -1... unknown 8 (string), 7: true, 50: fixed32, 60: group {1: 5}
  const std::string in = Unhex("98 06 01 42 02 61 62 38 01 95 03 01 02 03 04 E3 03 08 05 E4 03 10 02");
  AccPaGetEventSC a;
  ASSERT_TRUE(Decode(in, a));
  EXPECT_TRUE(a.hasData);
  EXPECT_THAT(a.accpay, ::testing::ElementsAre(2));
  ASSERT_TRUE(a.extensionObject);
  EXPECT_EQ(Hex(a.extensionObject->data), "98 06 01 42 02 61 62 95 03 01 02 03 04 E3 03 08 05 E4 03");
  EXPECT_EQ(Hex(Encode(a)), "10 02 38 01 98 06 01 42 02 61 62 95 03 01 02 03 04 E3 03 08 05 E4 03");
}

TEST(Decode, SingleNestedRecordArrivingTwiceIsMerged) {
  // abilityFix (33) twice: {1: 1.5} then {3: 2.0}; an empty one is present.
  Card c;
  ASSERT_TRUE(Decode(Unhex("8A 02 05 0D 00 00 C0 3F 8A 02 05 1D 00 00 00 40"), c));
  ASSERT_TRUE(c.abilityFix);
  EXPECT_EQ(c.abilityFix->totalDamageFix, 1.5f);
  EXPECT_EQ(c.abilityFix->totalHpFix, 2.0f);
  Card empty;
  ASSERT_TRUE(Decode(Unhex("8A 02 00"), empty));
  ASSERT_TRUE(empty.abilityFix);
  EXPECT_EQ(*empty.abilityFix, AbilityFix());
  EXPECT_EQ(Hex(Encode(empty)), "08 00 10 00 18 00 20 00 30 00 38 00 40 00 8A 02 00");
}

TEST(Decode, ListsOfRecordsAppendFreshElements) {
  Abilities a;
  a.ability.push_back(MakeAbility(9, 9));
  // 1: {1: 1, 3: 4}, 1: {2: 5} - the second element does not inherit from the first
  ASSERT_TRUE(Decode(Unhex("0A 04 08 01 18 04 0A 02 10 05"), a));
  ASSERT_EQ(a.ability.size(), 3u);
  EXPECT_EQ(a.ability[1], MakeAbility(1, 0, 4));
  EXPECT_EQ(a.ability[2], MakeAbility(0, 5));
}

// Readers take fields in schema order first; any other arrival gives the
// same record as it did before.
struct Arrival {
  const char* what;
  const char* hex;
  Abilities expected;
  const char* unknown;  // the unknown-field store of the list, or of its first element
};

void PrintTo(const Arrival& c, std::ostream* os) { *os << c.what; }

Abilities List(std::vector<Ability> elements) {
  Abilities a;
  a.ability = std::move(elements);
  return a;
}

class FieldArrival : public ::testing::TestWithParam<Arrival> {};

TEST_P(FieldArrival, ReadsTheSameRecord) {
  const Arrival& c = GetParam();
  Abilities a;
  ASSERT_TRUE(Decode(Unhex(c.hex), a)) << c.what;
  ASSERT_EQ(a.ability.size(), c.expected.ability.size()) << c.what;
  for (std::size_t i = 0; i < a.ability.size(); ++i) {
    EXPECT_EQ(a.ability[i].type, c.expected.ability[i].type) << c.what << " [" << i << "]";
    EXPECT_EQ(a.ability[i].value, c.expected.ability[i].value) << c.what << " [" << i << "]";
    EXPECT_EQ(a.ability[i].baseStatId, c.expected.ability[i].baseStatId) << c.what << " [" << i << "]";
  }
  const wire::Box<wire::UnknownFields>& store =
      a.extensionObject || a.ability.empty() ? a.extensionObject : a.ability[0].extensionObject;
  EXPECT_EQ(store ? Hex(store->data) : "", c.unknown) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FieldArrival,
    ::testing::Values(
        Arrival{"in schema order", "0A 06 08 03 10 05 18 07", List({MakeAbility(3, 5, 7)}), ""},
        Arrival{"reversed", "0A 06 18 07 10 05 08 03", List({MakeAbility(3, 5, 7)}), ""},
        Arrival{"a field twice: the last wins", "0A 06 08 01 10 05 08 02", List({MakeAbility(2, 5)}), ""},
        Arrival{"an unknown field between", "0A 06 08 01 28 07 10 02", List({MakeAbility(1, 2)}), "28 07"},
        Arrival{"an in-order field as fixed32", "0A 07 0D 03 00 00 00 10 02", List({MakeAbility(3, 2)}), ""},
        Arrival{"a longer key form than needed", "0A 05 88 00 05 10 02", List({MakeAbility(5, 2)}), ""},
        Arrival{"two-byte values", "0A 08 08 80 01 10 FF 7F 18 01", List({MakeAbility(128, 16383, 1)}), ""},
        Arrival{"list entries around an unknown field", "0A 02 08 01 12 00 0A 02 08 02",
                List({MakeAbility(1, 0), MakeAbility(2, 0)}), "12 00"},
        Arrival{"list entries as length-delimited, group, length-delimited", "0A 02 08 01 0B 08 02 0C 0A 02 08 03",
                List({MakeAbility(1, 0), MakeAbility(2, 0), MakeAbility(3, 0)}), ""},
        Arrival{"an empty entry in a run", "0A 00 0A 02 08 04", List({MakeAbility(0, 0), MakeAbility(4, 0)}), ""}),
    [](const auto& info) {
      std::string name;
      for (const char* p = info.param.what; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
      return name;
    });

TEST(Decode, GroupFormOfANestedRecordIsRead) {
  Abilities a;
  ASSERT_TRUE(Decode(Unhex("0B 08 03 10 04 0C"), a));
  ASSERT_EQ(a.ability.size(), 1u);
  EXPECT_EQ(a.ability[0], MakeAbility(3, 4));
}

TEST(Decode, RoundTripsEdgeValues) {
  PlayerSC p;
  p.id = std::numeric_limits<std::int32_t>::min();
  p.createTime = std::numeric_limits<std::int64_t>::min();
  p.name = std::string(300, 'n');  // a length of two bytes
  p.iconId = "";
  PlayerSC back;
  ASSERT_TRUE(Decode(Encode(p), back));
  EXPECT_EQ(back, p);

  AbilityFix f;
  f.totalHpFix = std::numeric_limits<float>::quiet_NaN();
  f.totalDamageFix = -std::numeric_limits<float>::infinity();
  AbilityFix g;
  ASSERT_TRUE(Decode(Encode(f), g));
  EXPECT_TRUE(std::isnan(g.totalHpFix));
  EXPECT_EQ(g.totalDamageFix, f.totalDamageFix);
}

struct Malformed {
  const char* what;
  const char* hex;
};

void PrintTo(const Malformed& c, std::ostream* os) { *os << c.what; }

class DecodeFails : public ::testing::TestWithParam<Malformed> {};

TEST_P(DecodeFails, AndLogsWhy) {
  engine::LogCapture log;
  Card c;
  std::string error;
  EXPECT_FALSE(Decode(Unhex(GetParam().hex), c, &error)) << GetParam().what;
  EXPECT_FALSE(error.empty());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "cannot decode Card"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DecodeFails,
    ::testing::Values(Malformed{"bool 2", "90 01 02"},                       // locked = 2
                      Malformed{"int32 sent length-delimited", "12 01 05"},   // cardId
                      Malformed{"text sent as varint", "B8 01 05"},           // name
                      Malformed{"float sent as varint", "80 02 01"},          // robotRatio
                      Malformed{"record sent as 32-bit", "8D 02 00 00 00 00"},  // abilityFix
                      Malformed{"list of int32 sent as group", "9B 04 9C 04"},  // zSkillBuffIds
                      Malformed{"field number 0", "00 01"},
                      Malformed{"wire type 6", "0E"},
                      Malformed{"wire type 7", "0F"},
                      Malformed{"truncated varint", "08 80"},
                      Malformed{"truncated text", "BA 01 05 41"},
                      Malformed{"nested length past the end", "8A 02 7F 0D"},
                      Malformed{"truncated float inside the record", "8A 02 03 0D 00 00"},
                      // in schema order, the way the readers take first
                      Malformed{"in-order field truncated", "08 01 10 80"},
                      Malformed{"in-order text past the end", "08 01 BA 01 02 41"},
                      Malformed{"text under its two-byte key as 32-bit", "BD 01 00 00 00 00"},
                      Malformed{"two-byte key cut after its first byte", "08 01 BA"},
                      Malformed{"list length cut short", "6A 80"},
                      Malformed{"second list entry past the end", "6A 02 08 01 6A 05 08 01"},
                      Malformed{"second list entry truncated inside", "6A 02 08 01 6A 02 08 80"},
                      Malformed{"list entry sent as varint", "6A 02 08 01 68 01"}),
    [](const auto& info) {
      std::string name;
      for (const char* p = info.param.what; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
      return name;
    });

TEST(Decode, HostileNestingFailsCleanly) {
  // individualAbilitiesHistory (27) as groups nested far deeper than the
  // schema allows: each level is an unknown group inside the last.
  std::string deep;
  for (int i = 0; i < 5000; ++i) deep += Unhex("DB 01");  // 27, start group
  Card c;
  EXPECT_FALSE(Decode(deep, c));
  // Deep length-delimited nesting below a known record is one unknown field:
  // kept as bytes, never parsed, so it costs no depth.
  std::string blob = Unhex("08 01");
  for (int i = 0; i < 300; ++i) {
    std::string outer = Unhex("2A");  // Ability field 5: unknown
    std::size_t n = blob.size();
    do {
      outer += static_cast<char>((n & 0x7F) | (n >= 0x80 ? 0x80 : 0));
      n >>= 7;
    } while (n != 0);
    blob = outer + blob;
  }
  Ability ability;
  ASSERT_TRUE(Decode(blob, ability));
  ASSERT_TRUE(ability.extensionObject);
  EXPECT_EQ(ability.extensionObject->data, blob);
}

TEST(DecodeList, ReadsEveryFieldOneEntry) {
  std::vector<Ability> list;
  ASSERT_TRUE(DecodeList(Unhex("0A 02 08 01 10 07 0A 00"), list));
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0], MakeAbility(1, 0));
  EXPECT_EQ(list[1], MakeAbility(0, 0));
  // The same bytes as Abilities with two entries.
  Abilities a;
  a.ability = list;
  EXPECT_EQ(Hex(Encode(a)), "0A 04 08 01 10 00 0A 04 08 00 10 00");
}

}  // namespace
}  // namespace protocol
