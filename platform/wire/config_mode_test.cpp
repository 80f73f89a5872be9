/*
 * Feeds hand-written wire bytes to a Reader in config mode and checks which values its scalar and
 * list reads accept. Each case reads the field header first, because the value reads choose their
 * decoding by the wire type it records. The integer test also runs the same bytes in message mode
 * to show where the two rule sets part.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/wire/errors.h"
#include "platform/wire/reader.h"

namespace wire {
namespace {

// The key 0x09 is field 1 with wire type 1 (64-bit); the value follows low byte first, so -1
// becomes 09 and eight FF bytes.
std::string Fixed64Field(std::uint64_t v) {
  std::string s = "\x09";
  for (int i = 0; i < 8; ++i) s += static_cast<char>(v >> (8 * i));
  return s;
}

TEST(ConfigMode, Int32FromA64BitValueMustFit) {
  const std::int64_t values[] = {INT32_MIN, -1, INT32_MAX, std::int64_t{INT32_MAX} + 1, std::int64_t{INT32_MIN} - 1};
  for (std::int64_t v : values) {
    SCOPED_TRACE(v);
    const bool fits = v >= INT32_MIN && v <= INT32_MAX;
    const std::string bytes = Fixed64Field(static_cast<std::uint64_t>(v));
    Reader config(bytes, Mode::kConfig);
    ASSERT_EQ(config.ReadFieldHeader(), 1u);
    if (fits) {
      EXPECT_EQ(config.ReadInt32(), v);
    } else {
      EXPECT_THROW(config.ReadInt32(), DecodeError);
    }
    // Lists take the same rule.
    Reader list(bytes, Mode::kConfig);
    ASSERT_EQ(list.ReadFieldHeader(), 1u);
    std::vector<std::int32_t> out;
    if (fits) {
      list.ReadInt32List(out);
      EXPECT_EQ(out, std::vector<std::int32_t>{static_cast<std::int32_t>(v)});
    } else {
      EXPECT_THROW(list.ReadInt32List(out), DecodeError);
      // The range check throws before anything is appended.
      EXPECT_TRUE(out.empty());
    }
    // Messages keep the low 32 bits, as before.
    Reader message(bytes);
    ASSERT_EQ(message.ReadFieldHeader(), 1u);
    // INT32_MAX + 1 has the low bits 0x80000000 and so reads as INT32_MIN.
    EXPECT_EQ(message.ReadInt32(), static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(v))));
  }
}

// The keys 0A, 0D and 09 all name field 1, as packed, 32-bit and 64-bit. Explicit lengths keep the
// zero bytes in the strings.
TEST(ConfigMode, FloatAndBoolLists) {
  // Packed, unpacked and fixed64 entries of one field join one list.
  const std::string floats = std::string("\x0A\x04\x00\x00\x80\x3F", 6) + std::string("\x0D\x00\x00\x00\x40", 5) +
                             std::string("\x09\x00\x00\x00\x00\x00\x00\x08\x40", 9) + "\x10\x01";
  Reader r(floats, Mode::kConfig);
  ASSERT_EQ(r.ReadFieldHeader(), 1u);
  std::vector<float> f;
  r.ReadFloatList(f);
  EXPECT_EQ(f, (std::vector<float>{1.0f, 2.0f, 3.0f}));
  // The list read must leave the key of field 2 unread.
  EXPECT_EQ(r.ReadFieldHeader(), 2u);

  const std::string bools = std::string("\x0A\x02\x01\x00\x08\x01", 6);
  Reader b(bools, Mode::kConfig);
  ASSERT_EQ(b.ReadFieldHeader(), 1u);
  std::vector<bool> out;
  b.ReadBoolList(out);
  EXPECT_EQ(out, (std::vector<bool>{true, false, true}));

  // A packed run of 1 and 2: the 2 fails, but the entry before it stays in the list.
  const std::string two("\x0A\x02\x01\x02", 4);
  Reader bad(two, Mode::kConfig);
  ASSERT_EQ(bad.ReadFieldHeader(), 1u);
  std::vector<bool> partial;
  EXPECT_THROW(bad.ReadBoolList(partial), DecodeError);
  EXPECT_EQ(partial, std::vector<bool>{true});
}

}  // namespace
}  // namespace wire
