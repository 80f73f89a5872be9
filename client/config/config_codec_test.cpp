/*
 * Pins the config codec to exact bytes. The main test walks a table: each input is decoded into a
 * fresh record, the record and the number of logged errors are compared, and successful rows are
 * encoded again and held against their canonical bytes. Failing rows fix what the record still
 * holds after the fault. The smaller tests cover zero and NaN floats, decoding into a filled
 * record, bare lists and a record type without a schema.
 */
#include "client/config/config_codec.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "generated/config_cases/records.h"
#include "platform/engine/log.h"
#include "platform/wire/hex_test_support.h"

namespace {

using wire_test::Hex;

using ConfigCases::CaseItem;
using ConfigCases::CaseRecord;

// Appends byte by byte, so zeros inside the input survive; a string built from a plain literal
// would end at the first one.
std::string Bytes(std::initializer_list<int> values) {
  std::string s;
  for (int v : values) s += static_cast<char>(v);
  return s;
}

std::string Fixed64(std::uint64_t v) {
  std::string s;
  // Least significant byte first, as fixed64 travels: 1 shifted left by 32 gives 00 00 00 00 01 00
  // 00 00.
  for (int i = 0; i < 8; ++i) s += static_cast<char>(v >> (8 * i));
  return s;
}

// The wire carries the double's bit pattern, so it is copied, not converted: 1.5 is
// 0x3FF8000000000000 and comes out as six zero bytes, F8, 3F.
std::string DoubleBytes(double d) {
  std::uint64_t bits;
  std::memcpy(&bits, &d, 8);
  return Fixed64(bits);
}

CaseRecord Rec(const std::function<void(CaseRecord&)>& fill) {
  CaseRecord r;
  fill(r);
  return r;
}

CaseItem Item(int id) {
  CaseItem i;
  i.m_id = id;
  return i;
}

// Bytes in; the record they decode to; the bytes that record encodes to
// (nullopt: same as the input). A failing case gives the record as the
// failure left it.
struct Case {
  const char* name;
  std::string bytes;
  // False also means that exactly one error is expected in the log.
  bool ok;
  CaseRecord expect;
  std::optional<std::string> canonical;
};

TEST(ConfigCodec, DecodesAndEncodesByTheConfigRules) {
  // A negative int32 is sign-extended to 64 bits, and at seven bits a byte that needs nine full
  // bytes and a tenth for the last bit.
  const std::string minus_one = Bytes({0x08, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01});
  // A key is the field number times 8 plus the wire type: 08 is field 1 as a varint, 0D the same
  // field as fixed32, 2A field 5 with a length, 2B and 2C the start and end of field 5 as a group.
  const std::vector<Case> cases = {
      {"empty input is a default record", "", true, CaseRecord(), std::nullopt},
      {"-1 takes ten bytes", minus_one, true, Rec([](CaseRecord& r) { r.m_id = -1; }), std::nullopt},
      {"every scalar kind", Bytes({0x08, 0x05, 0x15, 0x00, 0x00, 0xC0, 0x3F, 0x18, 0x01, 0x22, 0x02, 'h', 'i', 0xA0, 0x01, 0x09}),
       true, Rec([](CaseRecord& r) {
         r.m_id = 5;
         r.m_rate = 1.5f;
         r.m_on = true;
         r.m_name = "hi";
         // Field 20 gives the key 160, too large for seven bits, hence the two bytes A0 01.
         r.m_far = 9;
       }),
       std::nullopt},
      {"a tiny float is written", Bytes({0x15, 0x01, 0x00, 0x00, 0x00}), true,
       Rec([](CaseRecord& r) { r.m_rate = std::numeric_limits<float>::denorm_min(); }), std::nullopt},
      {"explicit zeros read back as defaults and are not written",
       Bytes({0x08, 0x00, 0x15, 0x00, 0x00, 0x00, 0x80, 0x18, 0x00, 0x22, 0x00}), true, CaseRecord(), ""},
      {"an all-default sub-record is present", Bytes({0x2A, 0x00}), true,
       Rec([](CaseRecord& r) { r.m_part.emplace(); }), std::nullopt},
      {"a sub-record twice merges into one", Bytes({0x2A, 0x04, 0x08, 0x05, 0x10, 0x01, 0x2A, 0x06, 0x08, 0x06, 0x10, 0x02, 0x1A, 0x00}),
       true, Rec([](CaseRecord& r) {
         // The second 2A overwrites the scalar 5 with 6 but adds 2 to the list, so the two pieces
         // merge into one entry of six bytes. The empty field 3 at its end leaves nothing to write
         // back.
         r.m_part.emplace().m_a = 6;
         r.m_part->m_list = {1, 2};
       }),
       Bytes({0x2A, 0x06, 0x08, 0x06, 0x10, 0x01, 0x10, 0x02})},
      {"a record list split by another field keeps arrival order",
       Bytes({0x32, 0x00, 0x32, 0x02, 0x08, 0x01, 0x08, 0x05, 0x32, 0x02, 0x08, 0x03}), true, Rec([](CaseRecord& r) {
         r.m_id = 5;
         // 32 00 is an element with its fields at their defaults; it still takes a place in the
         // list. On encoding, the whole list follows field 1 in one run.
         r.m_items = {Item(0), Item(1), Item(3)};
       }),
       Bytes({0x08, 0x05, 0x32, 0x00, 0x32, 0x02, 0x08, 0x01, 0x32, 0x02, 0x08, 0x03})},
      {"an int list packed then unpacked", Bytes({0x3A, 0x03, 0x01, 0x02, 0x03, 0x38, 0x04}), true,
       Rec([](CaseRecord& r) { r.m_ids = {1, 2, 3, 4}; }), Bytes({0x38, 0x01, 0x38, 0x02, 0x38, 0x03, 0x38, 0x04})},
      {"list elements keep their zeros", Bytes({0x38, 0x00, 0x45, 0, 0, 0, 0, 0x4A, 0x00, 0x50, 0x00}), true,
       Rec([](CaseRecord& r) {
         // A zero scalar is left out, but leaving a zero out of a list would shorten it, so these
         // are written.
         r.m_ids = {0};
         r.m_weights = {0.0f};
         r.m_tags = {""};
         r.m_flags = {false};
       }),
       std::nullopt},
      {"a float list packed then unpacked", Bytes({0x42, 0x04, 0x00, 0x00, 0x80, 0x3F, 0x45, 0x00, 0x00, 0x00, 0x40}), true,
       Rec([](CaseRecord& r) { r.m_weights = {1.0f, 2.0f}; }),
       Bytes({0x45, 0x00, 0x00, 0x80, 0x3F, 0x45, 0x00, 0x00, 0x00, 0x40})},
      {"a bool list packed", Bytes({0x52, 0x02, 0x01, 0x00}), true, Rec([](CaseRecord& r) { r.m_flags = {true, false}; }),
       Bytes({0x50, 0x01, 0x50, 0x00})},
      {"an unknown field moves after the known ones", Bytes({0x08, 0x01, 0x58, 0x07, 0x18, 0x01}), true,
       Rec([](CaseRecord& r) {
         r.m_id = 1;
         r.m_on = true;
         // Field 11 has no member, so its key and value are kept raw and written back behind
         // fields 1 and 3.
         r.GetExtensionObject(true)->Append(Bytes({0x58, 0x07}));
       }),
       Bytes({0x08, 0x01, 0x18, 0x01, 0x58, 0x07})},
      {"descending field order", Bytes({0xA0, 0x01, 0x02, 0x18, 0x01, 0x08, 0x03}), true, Rec([](CaseRecord& r) {
         r.m_id = 3;
         r.m_on = true;
         r.m_far = 2;
       }),
       Bytes({0x08, 0x03, 0x18, 0x01, 0xA0, 0x01, 0x02})},
      {"the last scalar wins", Bytes({0x08, 0x01, 0x08, 0x02}), true, Rec([](CaseRecord& r) { r.m_id = 2; }),
       Bytes({0x08, 0x02})},
      {"int32 as fixed32", Bytes({0x0D, 0xFF, 0xFF, 0xFF, 0xFF}), true, Rec([](CaseRecord& r) { r.m_id = -1; }), minus_one},
      {"int32 as fixed64 in range", "\x09" + Fixed64(static_cast<std::uint64_t>(-7)), true,
       Rec([](CaseRecord& r) { r.m_id = -7; }), Bytes({0x08, 0xF9, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01})},
      {"int32 as fixed64 out of range fails", Bytes({0x18, 0x01}) + "\x09" + Fixed64(std::uint64_t{1} << 32), false,
       Rec([](CaseRecord& r) { r.m_on = true; }), std::nullopt},
      {"float as fixed64", "\x11" + DoubleBytes(1.5), true, Rec([](CaseRecord& r) { r.m_rate = 1.5f; }),
       Bytes({0x15, 0x00, 0x00, 0xC0, 0x3F})},
      {"float as varint fails", Bytes({0x10, 0x01}), false, CaseRecord(), std::nullopt},
      {"bool as fixed32", Bytes({0x1D, 0x01, 0x00, 0x00, 0x00}), true, Rec([](CaseRecord& r) { r.m_on = true; }),
       Bytes({0x18, 0x01})},
      {"bool 2 fails", Bytes({0x08, 0x04, 0x18, 0x02}), false, Rec([](CaseRecord& r) { r.m_id = 4; }), std::nullopt},
      {"string as varint fails", Bytes({0x20, 0x05}), false, CaseRecord(), std::nullopt},
      {"sub-record as a group", Bytes({0x2B, 0x08, 0x05, 0x2C}), true, Rec([](CaseRecord& r) { r.m_part.emplace().m_a = 5; }),
       Bytes({0x2A, 0x02, 0x08, 0x05})},
      {"list element as a group", Bytes({0x33, 0x08, 0x02, 0x34}), true, Rec([](CaseRecord& r) { r.m_items = {Item(2)}; }),
       Bytes({0x32, 0x02, 0x08, 0x02})},
      {"sub-record as varint fails", Bytes({0x28, 0x01}), false, CaseRecord(), std::nullopt},
      {"a group closed by another number fails", Bytes({0x2B, 0x08, 0x05, 0x34}), false, CaseRecord(), std::nullopt},
      {"a stray end-group key fails", Bytes({0x08, 0x01, 0x0C, 0x18, 0x01}), false, Rec([](CaseRecord& r) { r.m_id = 1; }),
       std::nullopt},
      {"field number 0 fails", Bytes({0x08, 0x01, 0x00, 0x01}), false, Rec([](CaseRecord& r) { r.m_id = 1; }), std::nullopt},
      {"a cut text keeps the fields before it", Bytes({0x08, 0x07, 0x22, 0x05, 'a', 'b'}), false,
       Rec([](CaseRecord& r) { r.m_id = 7; }), std::nullopt},
      {"a cut varint fails", Bytes({0x08, 0x80}), false, CaseRecord(), std::nullopt},
      {"a bad list element is not appended", Bytes({0x32, 0x00, 0x32, 0x03, 0x08, 0x01, 0x10}), false,
       Rec([](CaseRecord& r) { r.m_items = {Item(0)}; }), std::nullopt},
      {"a list element bad deep inside is not appended", Bytes({0x32, 0x00, 0x32, 0x04, 0x08, 0x01, 0x18, 0x80}), false,
       Rec([](CaseRecord& r) { r.m_items = {Item(0)}; }), std::nullopt},
      {"a cut entry of a run is not appended", Bytes({0x32, 0x02, 0x08, 0x01, 0x32, 0x05, 0x08}), false,
       Rec([](CaseRecord& r) { r.m_items = {Item(1)}; }), std::nullopt},
      {"a cut text of a text list is not appended", Bytes({0x4A, 0x01, 'a', 0x4A, 0x05, 'b'}), false,
       Rec([](CaseRecord& r) { r.m_tags = {"a"}; }), std::nullopt},
      {"a text list entry as varint fails", Bytes({0x4A, 0x01, 'a', 0x48, 0x01}), false,
       Rec([](CaseRecord& r) { r.m_tags = {"a"}; }), std::nullopt},
      {"a bad absent sub-record is not stored", Bytes({0x2A, 0x03, 0x08, 0x01, 0x18}), false, CaseRecord(), std::nullopt},
      {"a packed run cut mid-value keeps whole values", Bytes({0x42, 0x06, 0, 0, 0x80, 0x3F, 0, 0}), false,
       Rec([](CaseRecord& r) { r.m_weights = {1.0f}; }), std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CaseRecord got;
    // One capture per row, so the count below is that row's errors alone.
    engine::LogCapture log;
    EXPECT_EQ(LocalDataProto::Decode(c.bytes, got), c.ok);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), c.ok ? 0u : 1u) << log.Dump();
    // Checked for failed rows too, which shows what was kept and that no half-read element was
    // added.
    EXPECT_TRUE(got == c.expect) << Hex(LocalDataProto::Encode(got)) << " vs " << Hex(LocalDataProto::Encode(c.expect));
    if (c.ok) {
      EXPECT_EQ(Hex(LocalDataProto::Encode(got)), Hex(c.canonical.value_or(c.bytes)));
    }
  }
}

TEST(ConfigCodec, ZeroFloatsAreLeftOutAndNaNIsWritten) {
  CaseRecord r;
  // Negative zero compares equal to 0, so it is left out as well; NaN does not, and takes a key
  // byte and four value bytes.
  r.m_rate = -0.0f;
  EXPECT_EQ(LocalDataProto::Encode(r), "");
  r.m_rate = std::numeric_limits<float>::quiet_NaN();
  const std::string bytes = LocalDataProto::Encode(r);
  EXPECT_EQ(bytes.size(), 5u);
  CaseRecord back;
  ASSERT_TRUE(LocalDataProto::Decode(bytes, back));
  EXPECT_TRUE(std::isnan(back.m_rate));
}

TEST(ConfigCodec, DecodingFillsInPlace) {
  // Nothing is cleared first: a second read keeps scalars and grows lists.
  const std::string bytes = Bytes({0x08, 0x03, 0x38, 0x01, 0x32, 0x00});
  CaseRecord r;
  // The bytes hold no name, so this text survives both reads. Field 1 is set to 3 twice, while
  // each read adds one number and one default item to the lists.
  r.m_name = "kept";
  ASSERT_TRUE(LocalDataProto::Decode(bytes, r));
  ASSERT_TRUE(LocalDataProto::Decode(bytes, r));
  EXPECT_EQ(r.m_id, 3);
  EXPECT_EQ(r.m_name, "kept");
  EXPECT_EQ(r.m_ids, (std::vector<std::int32_t>{1, 1}));
  EXPECT_EQ(r.m_items.size(), 2u);
}

TEST(ConfigCodec, BareListRoot) {
  // Item(0) encodes to an empty entry, 0A 00, which has to keep its place between the other two.
  std::vector<CaseItem> items = {Item(1), Item(0), Item(-2)};
  const std::string bytes = LocalDataProto::EncodeList(items);
  // Entries of another number are skipped.
  std::vector<CaseItem> back = {Item(9)};
  // 10 05 is a varint in field 2, passed over ahead of the list; the entries then line up behind
  // the Item(9) already there.
  ASSERT_TRUE(LocalDataProto::DecodeList(Bytes({0x10, 0x05}) + bytes, back));
  EXPECT_EQ(back, (std::vector<CaseItem>{Item(9), Item(1), Item(0), Item(-2)}));

  std::vector<CaseItem> none;
  EXPECT_TRUE(LocalDataProto::DecodeList("", none));
  EXPECT_TRUE(none.empty());
  // A cut entry is not appended.
  EXPECT_FALSE(LocalDataProto::DecodeList(bytes.substr(0, bytes.size() - 1), none));
  EXPECT_EQ(none, (std::vector<CaseItem>{Item(1), Item(0)}));
}

TEST(ConfigCodec, RecordsWithoutSchemaKeepEveryField) {
  // The three fields use three wire types, varint, length-delimited and fixed32, and must come
  // back byte for byte in the order they arrived.
  const std::string bytes = Bytes({0x08, 0x01, 0x12, 0x01, 'x', 0x1D, 1, 2, 3, 4});
  ConfigCases::CaseWithoutSchema r;
  ASSERT_TRUE(LocalDataProto::Decode(bytes, r));
  EXPECT_EQ(LocalDataProto::Encode(r), bytes);
}

}  // namespace
