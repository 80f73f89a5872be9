#pragma once
// Field reader over a byte span, one field at a time:
//
//   while (uint32_t field = reader.ReadFieldHeader()) { switch (field) ... }
//
// ReadFieldHeader gives the field number, or 0 at the end of the current
// item (the whole input, a nested length-delimited span, or a group). Value
// reads check the current field's wire type against what the field's kind
// accepts. Every length is checked against what remains of the current item
// before anything is read or allocated; nesting is limited to kMaxDepth.
// Any malformed input throws DecodeError.
//
// Which wire types each kind accepts and which values fail are decided in the
// slow paths of reader.cpp (ReadIntegerOther, ReadBoolSlow, ReadFloatSlow,
// BeginGroup); the inline fast paths take only the standard form. A reader's
// Mode selects the rule set, so another set changes those functions only.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/wire/errors.h"
#include "platform/wire/unknown_fields.h"
#include "platform/wire/wire_type.h"

namespace wire {

// The rule set the reader applies. Messages: strict (a bool other than 0 or 1
// fails, a wrong wire type fails, ...). Config records: the same, and an int32
// that arrives as a 64-bit value must lie in the 32-bit range.
enum class Mode : std::uint8_t { kMessage, kConfig };

class Reader {
 public:
  static constexpr int kMaxDepth = 64;

  explicit Reader(std::string_view data, Mode mode = Mode::kMessage)
      : begin_(reinterpret_cast<const std::uint8_t*>(data.data())),
        p_(begin_),
        limit_(begin_ + data.size()),
        mode_(mode) {}

  Reader(const Reader&) = delete;
  Reader& operator=(const Reader&) = delete;

  // Next field of the current item: its number, or 0 at the item's end.
  std::uint32_t ReadFieldHeader() {
    field_start_ = p_;
    if (p_ >= limit_) [[unlikely]] return group_ == 0 ? 0 : EndOfItem();
    const std::uint8_t b = *p_;
    if (b < 0x80 && b >= 8) [[likely]] {
      const std::uint32_t type = b & 7;
      if (type != 4 && type <= 5) [[likely]] {
        ++p_;
        field_ = b >> 3;
        type_ = static_cast<WireType>(type);
        return field_;
      }
    }
    return ReadFieldHeaderSlow();
  }

  // Reads the next key only when it carries `field` (and a value-bearing wire
  // type); otherwise leaves the position alone.
  bool ReadNextHeaderIf(std::uint32_t field) {
    if (p_ >= limit_) return false;
    const std::uint8_t b = *p_;
    if (b < 0x80) [[likely]] {
      if ((b >> 3) != field) return false;
      const std::uint32_t type = b & 7;
      if (type == 4 || type > 5) return false;
      field_start_ = p_++;
      field_ = field;
      type_ = static_cast<WireType>(type);
      return true;
    }
    return ReadNextHeaderIfSlow(field);
  }

  // Reads the next key only when it is exactly `kKey` (field number and wire
  // type, as one or two bytes); otherwise leaves the position alone. The
  // generated readers try each field in schema order this way before they
  // fall back to the ReadFieldHeader loop.
  template <std::uint32_t kKey>
  bool ReadKeyIf() {
    static_assert(kKey >> 3 != 0 && kKey < (1u << 14) && (kKey & 7) <= 5 && (kKey & 7) != 3 && (kKey & 7) != 4,
                  "a one- or two-byte key of a value-bearing wire type");
    const std::uint8_t* at = p_;
    if constexpr (kKey < 0x80) {
      if (at >= limit_ || *at != kKey) return false;
      p_ = at + 1;
    } else {
      if (limit_ - at < 2 || at[0] != ((kKey & 0x7F) | 0x80) || at[1] != (kKey >> 7)) return false;
      p_ = at + 2;
    }
    field_start_ = at;
    field_ = kKey >> 3;
    type_ = static_cast<WireType>(kKey & 7);
    return true;
  }

  // A varint field under exactly `kKey` (a one-byte key) whose value is a
  // single byte, the usual small number, read whole: key and value in one
  // step, so the current field is not noted (nothing asks after it). False
  // leaves the position alone: ReadKeyIf and the value read take the rest.
  template <std::uint32_t kKey, class T>
  bool ReadByteVarintIf(T& out) {
    static_assert(kKey >> 3 != 0 && kKey < 0x80 && (kKey & 7) == 0, "a one-byte key of a varint");
    static_assert(std::is_integral_v<T> && !std::is_same_v<T, bool>, "a bool's value is checked");
    const std::uint8_t* at = p_;
    if (limit_ - at < 2 || at[0] != kKey || at[1] >= 0x80) return false;
    out = static_cast<T>(at[1]);
    p_ = at + 2;
    return true;
  }

  // How many entries the current field has in a row: this one and those
  // that follow it directly under the same key (a group counts as one). For
  // reserving a list, never an error: it stops at anything malformed.
  std::size_t CountRun() const;

  std::uint32_t FieldNumber() const { return field_; }
  WireType GetWireType() const { return type_; }
  Mode mode() const { return mode_; }
  std::size_t Position() const { return static_cast<std::size_t>(p_ - begin_); }
  int Depth() const { return depth_; }

  // --- values of the current field, by kind ---
  std::int32_t ReadInt32() {
    if (type_ == WireType::kVarint) [[likely]] return static_cast<std::int32_t>(RawVarint());
    return static_cast<std::int32_t>(ReadIntegerOther(Kind::kInt32));
  }
  std::int64_t ReadInt64() {
    if (type_ == WireType::kVarint) [[likely]] return static_cast<std::int64_t>(RawVarint());
    return static_cast<std::int64_t>(ReadIntegerOther(Kind::kInt64));
  }
  std::uint64_t ReadUInt64() {
    if (type_ == WireType::kVarint) [[likely]] return RawVarint();
    return ReadIntegerOther(Kind::kUInt64);
  }
  bool ReadBool() {
    if (type_ == WireType::kVarint && p_ < limit_ && *p_ <= 1) [[likely]] return *p_++ != 0;
    return ReadBoolSlow();
  }
  float ReadFloat() {
    if (type_ == WireType::kFixed32 && limit_ - p_ >= 4) [[likely]] {
      float f;
      std::memcpy(&f, p_, 4);
      p_ += 4;
      return f;
    }
    return ReadFloatSlow();
  }
  void ReadString(std::string& out) {
    if (type_ != WireType::kLengthDelimited) [[unlikely]] FailWireType("string");
    const std::size_t n = ReadLength();
    out.assign(reinterpret_cast<const char*>(p_), n);
    p_ += n;
  }
  std::string ReadString() {
    std::string s;
    ReadString(s);
    return s;
  }

  // --- nested items ---
  struct Item {
    const std::uint8_t* limit;
    std::uint32_t group;
  };
  // Opens the current field as a nested item: a length-delimited span, or a
  // group that runs to its closing key.
  Item BeginNested() {
    if (depth_ >= kMaxDepth) [[unlikely]] FailDepth();
    if (type_ == WireType::kLengthDelimited) [[likely]] {
      const std::size_t n = ReadLength();
      Item saved{limit_, group_};
      limit_ = p_ + n;
      group_ = 0;
      ++depth_;
      return saved;
    }
    return BeginGroup();
  }
  // Closes an item after its reader saw the end (ReadFieldHeader gave 0).
  void EndNested(Item saved) {
    --depth_;
    if (group_ == 0) p_ = limit_;
    limit_ = saved.limit;
    group_ = saved.group;
  }

  // --- lists ---
  // True while the open packed item holds another value.
  bool HasPackedValue() const { return p_ < limit_; }
  // Appends the current field to a list of integers: a packed run when it is
  // length-delimited, else one value; then any directly following entries of
  // the same field, in either form.
  void ReadInt32List(std::vector<std::int32_t>& out) { ReadIntegerList(out, Kind::kInt32); }
  void ReadInt64List(std::vector<std::int64_t>& out) { ReadIntegerList(out, Kind::kInt64); }
  void ReadUInt64List(std::vector<std::uint64_t>& out) { ReadIntegerList(out, Kind::kUInt64); }
  // The same for floats (a packed run holds 32-bit values) and bools (a
  // packed run holds varints, each 0 or 1).
  void ReadFloatList(std::vector<float>& out);
  void ReadBoolList(std::vector<bool>& out);

  // --- fields the record does not know ---
  void SkipField();
  // Appends the current field, key and value as they arrived, to `store`.
  void CopyFieldTo(UnknownFields& store);

 private:
  enum class Kind : std::uint8_t { kInt32, kInt64, kUInt64, kBool, kFloat };

  std::uint64_t RawVarint() {
    if (limit_ - p_ >= 2) [[likely]] {
      const std::uint8_t b0 = p_[0];
      if (b0 < 0x80) {
        ++p_;
        return b0;
      }
      const std::uint8_t b1 = p_[1];
      if (b1 < 0x80) {
        p_ += 2;
        return (b0 & 0x7Fu) | static_cast<std::uint32_t>(b1) << 7;
      }
    } else if (p_ < limit_ && *p_ < 0x80) {
      return *p_++;
    }
    return RawVarintSlow();
  }
  std::size_t ReadLength() {
    if (p_ < limit_) [[likely]] {
      const std::size_t n = *p_;
      // A one-byte length that fits in what is left after it.
      if (n < 0x80 && n < static_cast<std::size_t>(limit_ - p_)) [[likely]] {
        ++p_;
        return n;
      }
    }
    return ReadLengthSlow();
  }
  std::size_t ReadLengthSlow();

  template <class T>
  void ReadIntegerList(std::vector<T>& out, Kind kind) {
    const std::uint32_t field = field_;
    if (out.empty() && type_ != WireType::kLengthDelimited) out.reserve(CountRun());
    do {
      if (type_ == WireType::kLengthDelimited) {
        const std::size_t n = ReadLength();
        const std::uint8_t* saved = limit_;
        limit_ = p_ + n;
        while (p_ < limit_) out.push_back(static_cast<T>(RawVarint()));
        limit_ = saved;
      } else if (type_ == WireType::kVarint) {
        out.push_back(static_cast<T>(RawVarint()));
      } else {
        out.push_back(static_cast<T>(ReadIntegerOther(kind)));
      }
    } while (ReadNextHeaderIf(field));
  }

  std::uint32_t EndOfItem();
  std::uint32_t ReadFieldHeaderSlow();
  bool ReadNextHeaderIfSlow(std::uint32_t field);
  std::uint64_t RawVarintSlow();
  std::uint64_t ReadIntegerOther(Kind kind);
  bool ReadBoolSlow();
  float ReadFloatSlow();
  Item BeginGroup();
  void SkipValue(std::uint32_t field, WireType type, int depth);
  std::uint32_t Fixed32();
  std::uint64_t Fixed64();

  [[noreturn]] void Fail(const std::string& what) const;
  [[noreturn]] void FailWireType(const char* kind) const;
  [[noreturn]] void FailDepth() const;

  const std::uint8_t* begin_;
  const std::uint8_t* p_;
  const std::uint8_t* limit_;            // end of the current item's span
  const std::uint8_t* field_start_ = nullptr;  // key of the current field
  std::uint32_t field_ = 0;
  WireType type_ = WireType::kVarint;
  std::uint32_t group_ = 0;              // number of the open group, 0 if none
  int depth_ = 0;
  Mode mode_;
};

// Reads a body that is a bare list of records: every entry of field 1 is one
// record, read by `read_one(reader)` inside its own item; other fields are
// skipped.
template <class ReadOne>
void ReadRecordList(Reader& reader, ReadOne&& read_one) {
  while (const std::uint32_t field = reader.ReadFieldHeader()) {
    if (field != 1) {
      reader.SkipField();
      continue;
    }
    const Reader::Item item = reader.BeginNested();
    read_one(reader);
    reader.EndNested(item);
  }
}

}  // namespace wire
