#pragma once
// Field writer: appends protocol-buffers fields to a growable byte buffer.
//
// Nested items get a one-byte length prefix when they begin; EndNested fixes
// it, shifting the item's bytes when its length needs a longer varint (rare:
// only items of 128 bytes and more). Field helpers take the field key already
// combined (MakeKey), so generated code passes constants.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/wire/unknown_fields.h"
#include "platform/wire/wire_type.h"

namespace wire {

class Writer {
 public:
  Writer() = default;
  // Reuses `storage`'s capacity; its contents are dropped.
  explicit Writer(std::string storage) : buf_(std::move(storage)) {
    buf_.resize(buf_.capacity());
    Rebase(0);
  }

  Writer(const Writer&) = delete;
  Writer& operator=(const Writer&) = delete;

  // --- raw values ---
  void WriteVarint(std::uint64_t value) { cur_ = PutVarint(Ensure(kMaxVarint), value); }
  void WriteKey(std::uint32_t key) { WriteVarint(key); }
  void WriteHeader(std::uint32_t field, WireType type) { WriteKey(MakeKey(field, type)); }
  void WriteInt32(std::int32_t value) { WriteVarint(static_cast<std::uint64_t>(static_cast<std::int64_t>(value))); }
  void WriteInt64(std::int64_t value) { WriteVarint(static_cast<std::uint64_t>(value)); }
  void WriteUInt64(std::uint64_t value) { WriteVarint(value); }
  void WriteBool(bool value) { WriteVarint(value ? 1 : 0); }
  void WriteFixed32(std::uint32_t value) { cur_ = PutFixed32(Ensure(4), value); }
  void WriteFixed64(std::uint64_t value) {
    char* p = PutFixed32(Ensure(8), static_cast<std::uint32_t>(value));
    cur_ = PutFixed32(p, static_cast<std::uint32_t>(value >> 32));
  }
  void WriteFloat(float value) { WriteFixed32(FloatBits(value)); }
  // Length, then the bytes.
  void WriteString(std::string_view text) { cur_ = PutBytes(PutVarint(Ensure(kMaxVarint + text.size()), text.size()), text); }
  void WriteRaw(std::string_view bytes) {
    if (!bytes.empty()) cur_ = PutBytes(Ensure(bytes.size()), bytes);
  }
  void AppendUnknown(const UnknownFields& store) { WriteRaw(store.data); }

  // --- whole fields: key, then value, with one capacity check ---
  void VarintField(std::uint32_t key, std::uint64_t value) { cur_ = PutVarintField(Ensure(2 * kMaxVarint), key, value); }
  void Int32Field(std::uint32_t key, std::int32_t value) { cur_ = PutInt32Field(Ensure(2 * kMaxVarint), key, value); }
  void Int64Field(std::uint32_t key, std::int64_t value) { cur_ = PutInt64Field(Ensure(2 * kMaxVarint), key, value); }
  void UInt64Field(std::uint32_t key, std::uint64_t value) { cur_ = PutUInt64Field(Ensure(2 * kMaxVarint), key, value); }
  void BoolField(std::uint32_t key, bool value) { cur_ = PutBoolField(Ensure(kMaxVarint + 1), key, value); }
  void FloatField(std::uint32_t key, float value) { cur_ = PutFloatField(Ensure(kMaxVarint + 4), key, value); }
  void StringField(std::uint32_t key, std::string_view text) {
    char* p = PutKey(Ensure(2 * kMaxVarint + text.size()), key);
    cur_ = PutBytes(PutVarint(p, text.size()), text);
  }

  // --- runs of fixed-size fields: one capacity check for the run ---
  //   char* p = w.Reserve(n);  p = Writer::PutInt32Field(p, key, v); ...  w.Commit(p);
  // `n` must cover the largest encoding of every field put before Commit.
  char* Reserve(std::size_t n) { return Ensure(n); }
  void Commit(char* p) { cur_ = p; }
  static char* PutInt32Field(char* p, std::uint32_t key, std::int32_t value) {
    return PutVarint(PutKey(p, key), static_cast<std::uint64_t>(static_cast<std::int64_t>(value)));
  }
  static char* PutInt64Field(char* p, std::uint32_t key, std::int64_t value) {
    return PutVarint(PutKey(p, key), static_cast<std::uint64_t>(value));
  }
  static char* PutUInt64Field(char* p, std::uint32_t key, std::uint64_t value) { return PutVarint(PutKey(p, key), value); }
  static char* PutVarintField(char* p, std::uint32_t key, std::uint64_t value) { return PutVarint(PutKey(p, key), value); }
  static char* PutBoolField(char* p, std::uint32_t key, bool value) {
    p = PutKey(p, key);
    *p = value ? 1 : 0;
    return p + 1;
  }
  static char* PutFloatField(char* p, std::uint32_t key, float value) { return PutFixed32(PutKey(p, key), FloatBits(value)); }

  // --- nested items ---
  using Token = std::size_t;
  // Writes the key of a length-delimited field and opens its item.
  Token BeginNested(std::uint32_t key) {
    char* p = PutKey(Ensure(kMaxVarint + 1), key);
    cur_ = p + 1;
    return static_cast<Token>(p - begin_);
  }
  // Opens an item whose key the caller has written already.
  Token BeginNested() {
    char* p = Ensure(1);
    cur_ = p + 1;
    return static_cast<Token>(p - begin_);
  }
  void EndNested(Token token) {
    const auto length = static_cast<std::size_t>(cur_ - begin_) - token - 1;
    if (length < 0x80) [[likely]] {
      begin_[token] = static_cast<char>(length);
      return;
    }
    FixLongLength(token, length);
  }

  // --- output ---
  std::size_t size() const { return static_cast<std::size_t>(cur_ - begin_); }
  std::string_view view() const { return std::string_view(begin_, size()); }
  // Hands the bytes over and leaves the writer empty.
  std::string Take() {
    buf_.resize(size());
    std::string out = std::move(buf_);
    buf_ = std::string();
    begin_ = cur_ = end_ = nullptr;
    return out;
  }
  // Empties the output, keeping the capacity.
  void Clear() { cur_ = begin_; }

  static constexpr std::size_t kMaxVarint = 10;

 private:
  char* Ensure(std::size_t n) {
    if (static_cast<std::size_t>(end_ - cur_) < n) [[unlikely]] Grow(n);
    return cur_;
  }
  void Grow(std::size_t n);
  void Rebase(std::size_t used) {
    begin_ = buf_.data();
    cur_ = begin_ + used;
    end_ = begin_ + buf_.size();
  }
  void FixLongLength(Token token, std::size_t length);

  static std::uint32_t FloatBits(float value) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, 4);
    return bits;
  }
  static char* PutVarint(char* p, std::uint64_t v) {
    while (v >= 0x80) {
      *p++ = static_cast<char>(v | 0x80);
      v >>= 7;
    }
    *p++ = static_cast<char>(v);
    return p;
  }
  static char* PutKey(char* p, std::uint32_t key) {
    if (key < 0x80) [[likely]] {
      *p = static_cast<char>(key);
      return p + 1;
    }
    return PutVarint(p, key);
  }
  static char* PutFixed32(char* p, std::uint32_t v) {
    p[0] = static_cast<char>(v);
    p[1] = static_cast<char>(v >> 8);
    p[2] = static_cast<char>(v >> 16);
    p[3] = static_cast<char>(v >> 24);
    return p + 4;
  }
  static char* PutBytes(char* p, std::string_view bytes) {
    if (!bytes.empty()) std::memcpy(p, bytes.data(), bytes.size());
    return p + bytes.size();
  }

  std::string buf_;  // the whole of it is usable space; [begin_, cur_) is the output
  char* begin_ = nullptr;
  char* cur_ = nullptr;
  char* end_ = nullptr;
};

// A body that is a bare integer rather than a record: field 1, varint.
void WriteBareInteger(Writer& writer, std::int64_t value);

}  // namespace wire
