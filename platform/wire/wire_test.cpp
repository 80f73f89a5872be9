/*
 * Pins the wire format from both sides: fields are written and compared as hex, and hand-built
 * byte strings are read back. Reading follows one order throughout: ReadFieldHeader takes a key
 * and gives its field number, or 0 at the end of the current item or the input, and then a typed
 * read, skip or copy takes the value. Nested items are bracketed by BeginNested and EndNested,
 * whose token ties the two calls together. Malformed input has to surface as DecodeError,
 * whichever call meets it. The conditional key reads and CountRun are also checked for what they
 * leave unread.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/wire/errors.h"
#include "platform/wire/reader.h"
#include "platform/wire/writer.h"
#include "platform/wire/hex_test_support.h"

namespace wire {
namespace {

using wire_test::Hex;

// Takes ints so that values above 0x7F can stand in the braces without a narrowing error; the cast
// keeps the low eight bits. Zero bytes are kept, since the string is built by appending and not
// from a C string.
std::string Bytes(std::initializer_list<int> values) {
  std::string s;
  for (int v : values) s += static_cast<char>(v);
  return s;
}

TEST(Writer, ValuesTakeTheirStandardForms) {
  Writer w;
  // An int32 is sign-extended to 64 bits before encoding, so -1 takes ten bytes: nine FF, each
  // carrying seven one bits, then 01 for the last bit.
  w.Int32Field(MakeKey(1, WireType::kVarint), -1);
  // The lowest 63 bits are zero and fill nine groups of seven, hence nine 80 bytes; bit 63 lands
  // in the tenth byte as 01.
  w.UInt64Field(MakeKey(2, WireType::kVarint), std::uint64_t{1} << 63);
  w.BoolField(MakeKey(3, WireType::kVarint), true);
  w.FloatField(MakeKey(4, WireType::kFixed32), 1.0f);
  w.StringField(MakeKey(5, WireType::kLengthDelimited), "abc");
  // This key needs two bytes: 100 * 8 + 0 = 800, whose low seven bits are 0x20, giving A0 and then
  // 800 >> 7 = 06. The value 300 splits the same way into AC 02.
  w.Int64Field(MakeKey(100, WireType::kVarint), 300);
  EXPECT_EQ(Hex(w.view()),
            "08 FF FF FF FF FF FF FF FF FF 01 "
            "10 80 80 80 80 80 80 80 80 80 01 "
            "18 01 25 00 00 80 3F 2A 03 61 62 63 A0 06 AC 02");
}

TEST(Writer, NestedLengthsAreFixedAtTheEndOfEachItem) {
  // Short items keep their one-byte prefix; long ones shift, at every level.
  for (std::size_t inner : {0u, 1u, 127u, 128u, 300u, 20000u}) {
    Writer w;
    const auto outer = w.BeginNested(MakeKey(1, WireType::kLengthDelimited));
    // The outer length is this field plus two bytes for the empty item. With 127 it is 1 + 1 + 127
    // + 2 = 131, so the outer prefix needs two bytes although the string's own length fits in one;
    // with 20000 the prefix needs three.
    w.StringField(MakeKey(2, WireType::kLengthDelimited), std::string(inner, 'x'));
    const auto empty = w.BeginNested(MakeKey(3, WireType::kLengthDelimited));
    w.EndNested(empty);
    w.EndNested(outer);
    // A field after the closed item shows that the write position moved along with the shifted
    // bytes; otherwise this key would overwrite the item's tail.
    w.BoolField(MakeKey(4, WireType::kVarint), true);

    Reader r(w.view());
    ASSERT_EQ(r.ReadFieldHeader(), 1u);
    const auto item = r.BeginNested();
    ASSERT_EQ(r.ReadFieldHeader(), 2u);
    EXPECT_EQ(r.ReadString(), std::string(inner, 'x'));
    ASSERT_EQ(r.ReadFieldHeader(), 3u);
    const auto e = r.BeginNested();
    EXPECT_EQ(r.ReadFieldHeader(), 0u);
    r.EndNested(e);
    // Zero here means the end of the outer item, not of the input: field 4 still follows and is
    // visible only after EndNested.
    EXPECT_EQ(r.ReadFieldHeader(), 0u) << inner;
    r.EndNested(item);
    ASSERT_EQ(r.ReadFieldHeader(), 4u);
    EXPECT_TRUE(r.ReadBool());
    EXPECT_EQ(r.ReadFieldHeader(), 0u);
  }
}

TEST(Writer, BareIntegerBody) {
  Writer w;
  WriteBareInteger(w, 0);
  EXPECT_EQ(Hex(w.Take()), "08 00");
  // Take resets the writer's pointers as well as handing over the bytes, so the size is 0 and not
  // that of the body just taken.
  EXPECT_EQ(w.size(), 0u);
}

TEST(Reader, AcceptsEachKindInItsAlternativeWireTypes) {
  // int32 as 32-bit and 64-bit, int64 as 32-bit (sign-extended), uint64 as
  // 32-bit (not), bool as 32-bit, float as a 64-bit double.
  const std::string in = Bytes({0x0D, 0xFE, 0xFF, 0xFF, 0xFF,                          // 1: fixed32 -2
                                0x09, 0x05, 0, 0, 0, 0, 0, 0, 0,                        // 1: fixed64 5
                                0x15, 0xFF, 0xFF, 0xFF, 0xFF,                           // 2: fixed32 -1
                                0x1D, 0xFF, 0xFF, 0xFF, 0xFF,                           // 3: fixed32
                                0x25, 0x01, 0, 0, 0,                                    // 4: fixed32 1
                                0x29, 0, 0, 0, 0, 0, 0, 0xF8, 0x3F});                   // 5: double 1.5
  Reader r(in);
  ASSERT_EQ(r.ReadFieldHeader(), 1u);
  EXPECT_EQ(r.ReadInt32(), -2);
  ASSERT_EQ(r.ReadFieldHeader(), 1u);
  EXPECT_EQ(r.ReadInt32(), 5);
  ASSERT_EQ(r.ReadFieldHeader(), 2u);
  EXPECT_EQ(r.ReadInt64(), -1);
  ASSERT_EQ(r.ReadFieldHeader(), 3u);
  // The same four FF bytes gave -1 for field 2; an unsigned read has to fill the upper half with
  // zeros, giving 4294967295.
  EXPECT_EQ(r.ReadUInt64(), 0xFFFFFFFFu);
  ASSERT_EQ(r.ReadFieldHeader(), 4u);
  EXPECT_TRUE(r.ReadBool());
  ASSERT_EQ(r.ReadFieldHeader(), 5u);
  // The double's bytes arrive lowest first, so the trailing F8 3F are the top of
  // 0x3FF8000000000000, which is 1.5 and survives narrowing exactly.
  EXPECT_EQ(r.ReadFloat(), 1.5f);
  EXPECT_EQ(r.ReadFieldHeader(), 0u);
}

TEST(Reader, HugeDoubleNarrowsToInfinity) {
  const std::string in = Bytes({0x09, 0, 0, 0, 0, 0, 0, 0xF0, 0x7F - 0x10});  // 2^1008 or so
  Reader r(in);
  ASSERT_EQ(r.ReadFieldHeader(), 1u);
  // The double is finite but far above the largest float, and the reader answers with infinity
  // where other malformed values throw.
  EXPECT_EQ(r.ReadFloat(), std::numeric_limits<float>::infinity());
}

// One malformed input, with the read to apply to every field found in it. The read matters as much
// as the bytes: 08 01 is a valid varint field and fails only when asked for as a string, float or
// message.
struct BadInput {
  const char* what;
  std::string bytes;
  enum Read { kInt32, kBool, kString, kFloat, kNested, kSkip } read;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as
// BadInput; failures then show the label and not the struct's raw bytes.
void PrintTo(const BadInput& c, std::ostream* os) { *os << c.what; }

class ReaderFails : public ::testing::TestWithParam<BadInput> {};

// The throw may come from the header or from the value read, since the whole loop sits inside
// EXPECT_THROW. A case fails if the loop reaches a header of 0 without an exception.
TEST_P(ReaderFails, WithDecodeError) {
  const BadInput& c = GetParam();
  Reader r(c.bytes);
  EXPECT_THROW(
      {
        while (r.ReadFieldHeader()) {
          switch (c.read) {
            case BadInput::kInt32: r.ReadInt32(); break;
            case BadInput::kBool: r.ReadBool(); break;
            case BadInput::kString: r.ReadString(); break;
            case BadInput::kFloat: r.ReadFloat(); break;
            case BadInput::kNested: {
              const auto item = r.BeginNested();
              while (r.ReadFieldHeader()) r.SkipField();
              r.EndNested(item);
              break;
            }
            case BadInput::kSkip: r.SkipField(); break;
          }
        }
      },
      DecodeError)
      << c.what;
}

// Some inputs are well formed up to one boundary. In "nested value past its item" the item is two
// bytes long, 0A 05, and its string claims five bytes that do exist in the input but lie outside
// the item, so the bound must be the item's end. The "hostile length" decodes to 2^63 - 1, which
// must be rejected against the bytes left before anything is sized by it.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReaderFails,
    ::testing::Values(
        BadInput{"bool 2", Bytes({0x08, 0x02}), BadInput::kBool},
        BadInput{"bool 2 as fixed32", Bytes({0x0D, 2, 0, 0, 0}), BadInput::kBool},
        BadInput{"int32 length-delimited", Bytes({0x0A, 0x01, 0x05}), BadInput::kInt32},
        BadInput{"string as varint", Bytes({0x08, 0x01}), BadInput::kString},
        BadInput{"float as varint", Bytes({0x08, 0x01}), BadInput::kFloat},
        BadInput{"message as varint", Bytes({0x08, 0x01}), BadInput::kNested},
        BadInput{"field number 0", Bytes({0x00, 0x01}), BadInput::kSkip},
        BadInput{"wire type 6", Bytes({0x0E, 0x01}), BadInput::kSkip},
        BadInput{"wire type 7", Bytes({0x0F, 0x01}), BadInput::kSkip},
        BadInput{"key cut short", Bytes({0x80}), BadInput::kSkip},
        BadInput{"varint cut short", Bytes({0x08, 0xFF, 0xFF}), BadInput::kInt32},
        BadInput{"two-byte varint cut short", Bytes({0x08, 0x80}), BadInput::kInt32},
        BadInput{"two-byte length cut short", Bytes({0x0A, 0x80}), BadInput::kString},
        BadInput{"one-byte length one past the end", Bytes({0x0A, 0x02, 0x61}), BadInput::kString},
        BadInput{"two-byte length past the end", Bytes({0x0A, 0x80, 0x01, 0x61}), BadInput::kNested},
        BadInput{"varint of eleven bytes", Bytes({0x08, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01}),
                 BadInput::kInt32},
        BadInput{"fixed32 cut short", Bytes({0x0D, 0x00, 0x00}), BadInput::kFloat},
        BadInput{"fixed64 cut short", Bytes({0x09, 0x00}), BadInput::kSkip},
        BadInput{"string past the end", Bytes({0x0A, 0x05, 0x61}), BadInput::kString},
        BadInput{"hostile length", Bytes({0x0A, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}), BadInput::kString},
        BadInput{"nested value past its item", Bytes({0x0A, 0x02, 0x0A, 0x05, 0x61, 0x62, 0x63, 0x64, 0x65}),
                 BadInput::kNested},
        BadInput{"group without end", Bytes({0x0B, 0x08, 0x01}), BadInput::kNested},
        BadInput{"group closed by another number", Bytes({0x0B, 0x14}), BadInput::kSkip},
        BadInput{"stray group end", Bytes({0x0C}), BadInput::kSkip},
        BadInput{"unknown group without end", Bytes({0x0B, 0x08, 0x01}), BadInput::kSkip}),
    [](const auto& info) {
      // Test names may hold only letters, digits and underscores, so "bool 2" becomes "bool_2".
      // Names must also be unique: two labels that differ only in punctuation would collide. The
      // cast is needed because isalnum is undefined for negative char values.
      std::string name;
      for (const char* p = info.param.what; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
      return name;
    });

TEST(Reader, GroupsReadAsNestedItemsAndSkipWhole) {
  // 1: group { 2: 7 }, 3: group { 4: group {} } skipped, 5: 1
  const std::string in = Bytes({0x0B, 0x10, 0x07, 0x0C, 0x1B, 0x23, 0x24, 0x1C, 0x28, 0x01});
  Reader r(in);
  ASSERT_EQ(r.ReadFieldHeader(), 1u);
  const auto item = r.BeginNested();
  ASSERT_EQ(r.ReadFieldHeader(), 2u);
  EXPECT_EQ(r.ReadInt32(), 7);
  // The group's end key 0C (1 * 8 + 4) closes the item and reads as 0, just as running out of a
  // length-delimited item does.
  EXPECT_EQ(r.ReadFieldHeader(), 0u);
  r.EndNested(item);
  ASSERT_EQ(r.ReadFieldHeader(), 3u);
  UnknownFields store;
  // The header has been read already, yet the copy must start with its key 1B and run through the
  // matching end key 1C, so that the stored bytes form a whole field when written out again.
  r.CopyFieldTo(store);
  EXPECT_EQ(Hex(store.data), "1B 23 24 1C");
  ASSERT_EQ(r.ReadFieldHeader(), 5u);
  EXPECT_EQ(r.ReadInt32(), 1);
  EXPECT_EQ(r.ReadFieldHeader(), 0u);
}

TEST(Reader, NestingDeeperThanTheLimitFails) {
  // Depth N: N group start keys of field 1, then N end keys.
  auto groups = [](int depth) { return std::string(depth, '\x0B') + std::string(depth, '\x0C'); };
  // A lambda cannot name itself, so it is handed itself as an argument in order to recurse.
  auto read_nested = [](Reader& r, auto& self) -> void {
    while (r.ReadFieldHeader()) {
      const auto item = r.BeginNested();
      self(r, self);
      r.EndNested(item);
    }
  };
  {
    const std::string in = groups(Reader::kMaxDepth);
    Reader r(in);
    EXPECT_NO_THROW(read_nested(r, read_nested));
  }
  {
    // One level more than the depth that just passed, so the two cases together fix the exact
    // boundary.
    const std::string in = groups(Reader::kMaxDepth + 1);
    Reader r(in);
    EXPECT_THROW(read_nested(r, read_nested), DecodeError);
  }
  {
    const std::string in = groups(100000);  // skipped as an unknown field: still limited
    Reader r(in);
    ASSERT_EQ(r.ReadFieldHeader(), 1u);
    EXPECT_THROW(r.SkipField(), DecodeError);
  }
}

TEST(Reader, IntegerListsMixPackedAndSingleEntries) {
  // 2: packed [1, 300], 2: 5, 3: 9, 2: packed [], 2: -1
  const std::string in = Bytes({0x12, 0x03, 0x01, 0xAC, 0x02, 0x10, 0x05, 0x18, 0x09, 0x12, 0x00, 0x10, 0xFF, 0xFF,
                                0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01});
  Reader r(in);
  std::vector<std::int32_t> two;
  std::vector<std::int64_t> three;
  while (const std::uint32_t f = r.ReadFieldHeader()) {
    // Field 3 splits the entries of field 2, so each list read has to append to what is there. The
    // run 01 AC 02 gives 1 and 300, the single entry 5, the empty run nothing, and the ten-byte
    // varint -1.
    if (f == 2) r.ReadInt32List(two);
    if (f == 3) r.ReadInt64List(three);
  }
  EXPECT_THAT(two, ::testing::ElementsAre(1, 300, 5, -1));
  EXPECT_THAT(three, ::testing::ElementsAre(9));
}

TEST(Reader, PackedRunCutShortFails) {
  const std::string in = Bytes({0x12, 0x02, 0x01, 0xFF});  // run ends inside a varint
  Reader r(in);
  std::vector<std::int32_t> out;
  ASSERT_EQ(r.ReadFieldHeader(), 2u);
  EXPECT_THROW(r.ReadInt32List(out), DecodeError);
}

TEST(Reader, ReadNextHeaderIfLeavesOtherFieldsAlone) {
  const std::string in = Bytes({0x08, 0x01, 0x10, 0x02, 0x08, 0x03});
  Reader r(in);
  ASSERT_EQ(r.ReadFieldHeader(), 1u);
  r.ReadInt32();
  // The next key is 10, field 2. A refusal must leave it unread, or the header read that follows
  // would take a value byte for a key.
  EXPECT_FALSE(r.ReadNextHeaderIf(1));
  ASSERT_EQ(r.ReadFieldHeader(), 2u);
  r.ReadInt32();
  EXPECT_TRUE(r.ReadNextHeaderIf(1));
  EXPECT_EQ(r.ReadInt32(), 3);
  EXPECT_FALSE(r.ReadNextHeaderIf(1));
  EXPECT_EQ(r.ReadFieldHeader(), 0u);
}

TEST(Reader, VarintsOfEveryLengthReadTheSameAtTheEndAndInside) {
  struct Case {
    std::string bytes;
    std::uint64_t value;
  };
  // Each byte carries seven bits, lowest group first: FF 7F is 127 + (127 << 7) = 16383, and one
  // more needs a third byte.
  const std::vector<Case> cases = {
      {Bytes({0x00}), 0},
      {Bytes({0x7F}), 127},
      {Bytes({0x80, 0x01}), 128},
      {Bytes({0xFF, 0x7F}), 16383},
      {Bytes({0x80, 0x80, 0x01}), 16384},
      {Bytes({0x80, 0x00}), 0},  // a longer form than needed
      {Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01}), ~std::uint64_t{0}},
  };
  for (const Case& c : cases) {
    // Placing each varint both last and before another field covers a reader that treats the two
    // positions differently; the field after it also proves that exactly the varint's own bytes
    // were consumed, even for the overlong 80 00.
    for (const bool last : {true, false}) {
      SCOPED_TRACE(Hex(c.bytes) + (last ? " at the end" : " inside"));
      const std::string in = "\x08" + c.bytes + (last ? "" : "\x10\x01");
      Reader r(in);
      ASSERT_EQ(r.ReadFieldHeader(), 1u);
      EXPECT_EQ(r.ReadUInt64(), c.value);
      if (!last) {
        ASSERT_EQ(r.ReadFieldHeader(), 2u);
        EXPECT_EQ(r.ReadInt32(), 1);
      }
      EXPECT_EQ(r.ReadFieldHeader(), 0u);
    }
  }
}

TEST(Reader, ReadKeyIfTakesOnlyItsExactKey) {
  // 1: 5 (varint), 1: fixed32 7, 23: "a" (two-byte key B A 01), 1 under a
  // two-byte form of its key
  const std::string in = Bytes({0x08, 0x05, 0x0D, 0x07, 0, 0, 0, 0xBA, 0x01, 0x01, 0x61, 0x88, 0x00, 0x03});
  Reader r(in);
  EXPECT_FALSE(r.ReadKeyIf<0x10u>());  // another field
  ASSERT_TRUE(r.ReadKeyIf<0x08u>());
  EXPECT_EQ(r.FieldNumber(), 1u);
  EXPECT_EQ(r.ReadInt32(), 5);
  EXPECT_FALSE(r.ReadKeyIf<0x08u>());  // the same field under another wire type
  ASSERT_EQ(r.ReadFieldHeader(), 1u);
  EXPECT_EQ(r.ReadInt32(), 7);
  EXPECT_FALSE(r.ReadKeyIf<0xBDu>());  // 23 as fixed32: second byte matches, first not
  // The template argument is the key's value, not its bytes: 23 * 8 + 2 = 186 = 0xBA, which as a
  // varint is BA 01.
  ASSERT_TRUE(r.ReadKeyIf<0xBAu>());
  EXPECT_EQ(r.FieldNumber(), 23u);
  EXPECT_EQ(r.ReadString(), "a");
  // 88 00 decodes to 8, the same key value, but only the shortest form is matched; ReadFieldHeader
  // still accepts it as field 1.
  EXPECT_FALSE(r.ReadKeyIf<0x08u>());  // not the standard one-byte form
  ASSERT_EQ(r.ReadFieldHeader(), 1u);
  EXPECT_EQ(r.ReadInt32(), 3);
  EXPECT_FALSE(r.ReadKeyIf<0x08u>());  // at the end
  EXPECT_FALSE(r.ReadKeyIf<0xBAu>());
  EXPECT_EQ(r.ReadFieldHeader(), 0u);
  // A two-byte key cut after its first byte is not taken.
  const std::string cut = Bytes({0xBA});
  Reader c(cut);
  EXPECT_FALSE(c.ReadKeyIf<0xBAu>());
  EXPECT_THROW(c.ReadFieldHeader(), DecodeError);
}

TEST(Reader, ReadByteVarintIfTakesASmallNumberWithItsKeyAndLeavesAnythingElse) {
  // 1: 5, 1: 300 (a two-byte value), 2: 7, 1: fixed32 1, then 1's key alone
  const std::string in = Bytes({0x08, 0x05, 0x08, 0xAC, 0x02, 0x10, 0x07, 0x0D, 1, 0, 0, 0, 0x08});
  Reader r(in);
  std::int32_t v = -1;
  ASSERT_TRUE((r.ReadByteVarintIf<0x08u>(v)));
  EXPECT_EQ(v, 5);
  EXPECT_EQ(r.Position(), 2u);
  EXPECT_FALSE((r.ReadByteVarintIf<0x08u>(v)));  // a longer value: left to the value read
  // A refusal gives back the key too, so the caller can fall through to ReadKeyIf and an ordinary
  // value read.
  EXPECT_EQ(r.Position(), 2u);
  ASSERT_TRUE(r.ReadKeyIf<0x08u>());
  EXPECT_EQ(r.ReadInt32(), 300);
  EXPECT_FALSE((r.ReadByteVarintIf<0x08u>(v)));  // another field
  std::uint64_t u = 0;
  ASSERT_TRUE((r.ReadByteVarintIf<0x10u>(u)));
  EXPECT_EQ(u, 7u);
  EXPECT_FALSE((r.ReadByteVarintIf<0x08u>(v)));  // the same field under another wire type
  ASSERT_EQ(r.ReadFieldHeader(), 1u);
  EXPECT_EQ(r.ReadInt32(), 1);
  EXPECT_FALSE((r.ReadByteVarintIf<0x08u>(v)));  // a key with no value after it
  // The refused calls left the output as the first success set it, so a caller's value is not
  // disturbed by a miss.
  EXPECT_EQ(v, 5);
  // Still before the last key: the earlier fields take 2 + 3 + 2 + 5 = 12 bytes.
  EXPECT_EQ(r.Position(), 12u);
  ASSERT_EQ(r.ReadFieldHeader(), 1u);
  EXPECT_THROW(r.ReadInt32(), DecodeError);
}

TEST(Reader, CountRunCountsTheEntriesThatFollowUnderTheSameKey) {
  struct Case {
    const char* what;
    std::string bytes;
    std::size_t count;
  };
  // The count includes the field whose header was just read, and stops at the first entry that has
  // another key or is incomplete. The two-byte case ends at BA 02, which shares its first byte
  // with BA 01, so both bytes must be compared. Groups are not counted past the first.
  const std::vector<Case> cases = {
      {"three texts", Bytes({0x0A, 0x01, 0x61, 0x0A, 0x00, 0x0A, 0x02, 0x62, 0x63}), 3},
      {"a run ends at another field", Bytes({0x0A, 0x00, 0x0A, 0x00, 0x10, 0x01, 0x0A, 0x00}), 2},
      {"a run ends at another wire type", Bytes({0x0A, 0x00, 0x0B, 0x0C}), 1},
      {"a cut entry is not counted", Bytes({0x0A, 0x00, 0x0A, 0x05, 0x61}), 1},
      {"a first entry past the end", Bytes({0x0A, 0x05}), 0},
      {"a length of two bytes", Bytes({0x0A, 0x80, 0x01}) + std::string(128, 'x') + Bytes({0x0A, 0x00}), 2},
      {"one-byte lengths around a longer one",
       Bytes({0x0A, 0x00, 0x0A, 0x80, 0x01}) + std::string(128, 'x') + Bytes({0x0A, 0x01, 0x61}), 3},
      {"a key with nothing after it", Bytes({0x0A, 0x00, 0x0A}), 1},
      {"varints", Bytes({0x08, 0x01, 0x08, 0xAC, 0x02, 0x08, 0x7F, 0x10, 0x01}), 3},
      {"a varint cut short", Bytes({0x08, 0x01, 0x08, 0xAC}), 1},
      {"fixed32 values", Bytes({0x0D, 1, 2, 3, 4, 0x0D, 5, 6, 7, 8, 0x0D, 9}), 2},
      {"two-byte keys", Bytes({0xBA, 0x01, 0x00, 0xBA, 0x01, 0x01, 0x61, 0xBA, 0x02, 0x00}), 2},
      {"a group counts as one", Bytes({0x0B, 0x0C, 0x0B, 0x0C}), 1},
  };
  for (const Case& c : cases) {
    Reader r(c.bytes);
    ASSERT_NE(r.ReadFieldHeader(), 0u) << c.what;
    EXPECT_EQ(r.CountRun(), c.count) << c.what;
    // The expected position is the length of the first key alone: two bytes for keys starting with
    // BA, one for the others.
    EXPECT_EQ(r.Position(), Hex(c.bytes).substr(0, 3) == "BA " ? 2u : 1u) << c.what << ": nothing is read";
  }
}

TEST(Reader, RecordListReadsFieldOneAndSkipsTheRest) {
  // 1: {1: 4}, 2: "zz", 1: {}, 1: {1: 5}
  const std::string in = Bytes({0x0A, 0x02, 0x08, 0x04, 0x12, 0x02, 0x7A, 0x7A, 0x0A, 0x00, 0x0A, 0x02, 0x08, 0x05});
  Reader r(in);
  std::vector<int> values;
  ReadRecordList(r, [&](Reader& item) {
    // Starts afresh for each record, so the empty one still reaches the callback and yields 0, not
    // the 4 before it.
    int v = 0;
    while (item.ReadFieldHeader()) v = item.ReadInt32();
    values.push_back(v);
  });
  EXPECT_THAT(values, ::testing::ElementsAre(4, 0, 5));
}

}  // namespace
}  // namespace wire
