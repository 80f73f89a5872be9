/*
 * Decodes what the inline fast paths of Reader turn down, and also handles groups, skipping and
 * error reports. A header read records the field's number, wire type and key position; the value
 * reads then choose by that type and advance p_ towards limit_. Packed runs narrow limit_ to their
 * own span and restore it afterwards. A failure throws from wherever decoding stood, with p_ and
 * limit_ not rolled back, so a reader that has thrown should not be read further.
 */
#include "platform/wire/reader.h"

#include <cmath>
#include <limits>

namespace wire {

namespace {

const char* WireTypeName(WireType type) {
  switch (type) {
    case WireType::kVarint: return "varint";
    case WireType::kFixed64: return "64-bit";
    case WireType::kLengthDelimited: return "length-delimited";
    case WireType::kStartGroup: return "group start";
    case WireType::kEndGroup: return "group end";
    case WireType::kFixed32: return "32-bit";
  }
  return "?";
}

}  // namespace

// The offset is where reading stopped, which can be past the start of the faulty field: a bad
// length is reported after its own bytes.
void Reader::Fail(const std::string& what) const {
  throw DecodeError(what + " at byte " + std::to_string(p_ - begin_));
}

void Reader::FailWireType(const char* kind) const {
  Fail(std::string("field ") + std::to_string(field_) + ": a " + kind + " cannot be " +
       WireTypeName(type_));
}

void Reader::FailDepth() const {
  Fail("nesting deeper than " + std::to_string(kMaxDepth) + " items");
}

// Reached when the bytes run out with a group open. A group ends only at its closing key, never at
// the end of the span around it.
std::uint32_t Reader::EndOfItem() {
  if (group_ != 0) Fail("input ends inside group " + std::to_string(group_));
  return 0;
}

// Starts again from the first byte, since the fast path consumed nothing. Each byte adds seven
// bits, lowest first: AC 02 gives 0x2C + (2 << 7) = 300.
std::uint64_t Reader::RawVarintSlow() {
  std::uint64_t value = 0;
  for (int i = 0; i < 10; ++i) {
    if (p_ >= limit_) Fail("input ends inside a varint");
    const std::uint8_t b = *p_++;
    // Bits past the 64th (in the tenth byte) are dropped, as every encoder does.
    value |= static_cast<std::uint64_t>(b & 0x7F) << (7 * i);
    if (b < 0x80) return value;
  }
  Fail("varint longer than ten bytes");
}

std::size_t Reader::ReadLengthSlow() {
  const std::uint64_t n = RawVarint();
  const auto left = static_cast<std::uint64_t>(limit_ - p_);
  // Compared in 64 bits with the bytes left, before narrowing or adding to p_, so a huge length
  // cannot wrap round.
  if (n > left) {
    Fail("length " + std::to_string(n) + " runs past the end of its item (" + std::to_string(left) +
         " bytes left)");
  }
  return static_cast<std::size_t>(n);
}

// Walks with its own cursor and leaves the reader where it is. It expects p_ just after the
// current key, before the value is read. With 08 05 08 06 10 01 and p_ on the 05, it counts two
// entries and stops at key 10.
std::size_t Reader::CountRun() const {
  if (type_ == WireType::kStartGroup) return 1;
  const auto key_size = static_cast<std::size_t>(p_ - field_start_);
  const std::uint8_t first = *field_start_;
  const std::uint8_t* at = p_;
  std::size_t count = 0;
  if (key_size == 1 && type_ == WireType::kLengthDelimited) {
    // The usual run: one-byte keys and lengths. A longer length goes on in
    // the loop below, from that entry.
    while (at < limit_ && *at < 0x80) {
      const std::size_t n = *at++;
      if (n > static_cast<std::size_t>(limit_ - at)) return count;
      at += n;
      ++count;
      if (at >= limit_ || *at != first) return count;
      // Now past the repeated key, at the next length, which is where the general loop expects to
      // start if this one ends.
      ++at;
    }
  }
  for (;;) {
    // Past the entry's value.
    if (type_ == WireType::kVarint || type_ == WireType::kLengthDelimited) {
      std::uint64_t n;
      if (at < limit_ && *at < 0x80) [[likely]] {
        n = *at++;
      } else {
        n = 0;
        for (int shift = 0;; shift += 7) {
          // Shifts 0 to 63 cover ten bytes, the same limit as RawVarintSlow, but here an overlong
          // value ends the count instead of throwing.
          if (at >= limit_ || shift > 63) return count;
          const std::uint8_t b = *at++;
          n |= static_cast<std::uint64_t>(b & 0x7F) << shift;
          if (b < 0x80) break;
        }
      }
      if (type_ == WireType::kLengthDelimited) {
        if (n > static_cast<std::uint64_t>(limit_ - at)) return count;
        at += n;
      }
    } else {
      const std::ptrdiff_t n = type_ == WireType::kFixed32 ? 4 : 8;
      if (limit_ - at < n) return count;
      at += n;
    }
    ++count;
    // The same key again?
    if (static_cast<std::size_t>(limit_ - at) < key_size || *at != first) return count;
    // The first key byte was compared above, so only the rest of a longer key is left.
    if (key_size > 1 && std::memcmp(at + 1, field_start_ + 1, key_size - 1) != 0) return count;
    at += key_size;
  }
}

// Takes keys of several bytes and rejects bad ones. 82 01 is key 130: field 130 >> 3 = 16, wire
// type 130 & 7 = 2.
std::uint32_t Reader::ReadFieldHeaderSlow() {
  const std::uint64_t key = RawVarint();
  if (key > std::numeric_limits<std::uint32_t>::max()) Fail("field key out of range");
  const auto field = static_cast<std::uint32_t>(key >> 3);
  const auto type = static_cast<std::uint32_t>(key & 7);
  if (type > 5) Fail("wire type " + std::to_string(type));
  if (field == 0) Fail("field number 0");
  if (type == static_cast<std::uint32_t>(WireType::kEndGroup)) {
    // The closing key must carry the open group's number. It is consumed here and reported as 0
    // like any end of item, which is why EndNested leaves p_ alone for groups.
    if (group_ != 0 && field == group_) {
      field_ = field;
      type_ = WireType::kEndGroup;
      return 0;
    }
    Fail("group end " + std::to_string(field) + " without its start");
  }
  field_ = field;
  type_ = static_cast<WireType>(type);
  return field;
}

bool Reader::ReadNextHeaderIfSlow(std::uint32_t field) {
  const std::uint8_t* saved = p_;
  std::uint64_t key = 0;
  // Five bytes carry 35 bits, enough for any 32-bit key.
  for (int shift = 0; shift < 35; shift += 7) {
    if (p_ >= limit_) break;
    const std::uint8_t b = *p_++;
    key |= static_cast<std::uint64_t>(b & 0x7F) << shift;
    if (b < 0x80) {
      const auto type = static_cast<std::uint32_t>(key & 7);
      if (key >> 3 == field && key <= std::numeric_limits<std::uint32_t>::max() && type != 4 &&
          type <= 5) {
        // Written only on a match, so a failed probe leaves the current field's record intact.
        field_start_ = saved;
        field_ = field;
        type_ = static_cast<WireType>(type);
        return true;
      }
      break;
    }
  }
  // Not ours (or malformed): leave it to ReadFieldHeader.
  p_ = saved;
  return false;
}

std::uint32_t Reader::Fixed32() {
  if (limit_ - p_ < 4) Fail("input ends inside a 32-bit value");
  // Built from single bytes, so the result depends on neither the host's byte order nor alignment.
  std::uint32_t v = static_cast<std::uint32_t>(p_[0]) | static_cast<std::uint32_t>(p_[1]) << 8 |
                    static_cast<std::uint32_t>(p_[2]) << 16 | static_cast<std::uint32_t>(p_[3]) << 24;
  p_ += 4;
  return v;
}

std::uint64_t Reader::Fixed64() {
  const std::uint64_t lo = Fixed32();
  const std::uint64_t hi = Fixed32();
  return lo | hi << 32;
}

// Integers other than as varint: 32-bit (signed kinds sign-extend) and 64-bit.
std::uint64_t Reader::ReadIntegerOther(Kind kind) {
  switch (type_) {
    case WireType::kVarint:
      return RawVarint();
    case WireType::kFixed32: {
      const std::uint32_t v = Fixed32();
      // For these kinds FF FF FF FF is 4294967295; for int32 and int64 the cast below makes it -1.
      if (kind == Kind::kUInt64 || kind == Kind::kBool) return v;
      return static_cast<std::uint64_t>(static_cast<std::int64_t>(static_cast<std::int32_t>(v)));
    }
    case WireType::kFixed64: {
      const std::uint64_t v = Fixed64();
      // In message mode the full value goes back and ReadInt32 keeps its low 32 bits.
      if (kind == Kind::kInt32 && mode_ == Mode::kConfig) {
        const auto s = static_cast<std::int64_t>(v);
        if (s < std::numeric_limits<std::int32_t>::min() || s > std::numeric_limits<std::int32_t>::max()) {
          Fail("field " + std::to_string(field_) + ": 64-bit value " + std::to_string(s) +
               " is out of the int32 range");
        }
      }
      return v;
    }
    default:
      FailWireType(kind == Kind::kBool ? "bool" : kind == Kind::kUInt64 ? "uint64"
                   : kind == Kind::kInt64                               ? "int64"
                                                                         : "int32");
  }
}

// Also takes 0 and 1 in longer forms: the varint 81 00 is 1 and passes, while 02 fails.
bool Reader::ReadBoolSlow() {
  const std::uint64_t v = ReadIntegerOther(Kind::kBool);
  if (v > 1) Fail("field " + std::to_string(field_) + ": bool value " + std::to_string(v));
  return v != 0;
}

float Reader::ReadFloatSlow() {
  if (type_ == WireType::kFixed32) {
    const std::uint32_t bits = Fixed32();
    float f;
    std::memcpy(&f, &bits, 4);
    return f;
  }
  if (type_ == WireType::kFixed64) {
    const std::uint64_t bits = Fixed64();
    double d;
    std::memcpy(&d, &bits, 8);
    // Narrowing a finite double beyond float's range is undefined; IEEE gives infinity.
    if (std::isfinite(d) && std::fabs(d) > std::numeric_limits<float>::max()) {
      // So 1e300 becomes infinity. Infinities and NaN are not finite and take the plain cast
      // below.
      return d > 0 ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity();
    }
    return static_cast<float>(d);
  }
  FailWireType("float");
}

void Reader::ReadFloatList(std::vector<float>& out) {
  const std::uint32_t field = field_;
  // Counting pays off only for unpacked entries, one value each; a packed run counts as a single
  // entry whatever it holds.
  if (out.empty() && type_ != WireType::kLengthDelimited) out.reserve(CountRun());
  do {
    if (type_ == WireType::kLengthDelimited) {
      const std::size_t n = ReadLength();
      const std::uint8_t* saved = limit_;
      // With the limit narrowed, a run of 6 bytes yields one float and then fails on the 2 left
      // over, instead of reading into the next field.
      limit_ = p_ + n;
      while (p_ < limit_) {
        const std::uint32_t bits = Fixed32();
        float f;
        std::memcpy(&f, &bits, 4);
        out.push_back(f);
      }
      // Restored before the loop condition, which looks for the next key beyond this run.
      limit_ = saved;
    } else {
      out.push_back(ReadFloat());
    }
  } while (ReadNextHeaderIf(field));
}

void Reader::ReadBoolList(std::vector<bool>& out) {
  const std::uint32_t field = field_;
  do {
    if (type_ == WireType::kLengthDelimited) {
      const std::size_t n = ReadLength();
      const std::uint8_t* saved = limit_;
      limit_ = p_ + n;
      while (p_ < limit_) {
        const std::uint64_t v = RawVarint();
        if (v > 1) Fail("field " + std::to_string(field) + ": bool value " + std::to_string(v));
        out.push_back(v != 0);
      }
      limit_ = saved;
    } else {
      out.push_back(ReadBool());
    }
  } while (ReadNextHeaderIf(field));
}

Reader::Item Reader::BeginGroup() {
  if (type_ != WireType::kStartGroup) FailWireType("message");
  // BeginNested has already checked the depth. limit_ stays as it was because a group states no
  // length; the caller hands the saved pair to EndNested.
  Item saved{limit_, group_};
  group_ = field_;
  ++depth_;
  return saved;
}

// Nesting is tracked by recursion and the depth argument, so field_, type_, group_ and depth_ stay
// unchanged and need no restoring.
void Reader::SkipValue(std::uint32_t field, WireType type, int depth) {
  switch (type) {
    case WireType::kVarint:
      RawVarint();
      return;
    case WireType::kFixed64:
      Fixed64();
      return;
    case WireType::kFixed32:
      Fixed32();
      return;
    case WireType::kLengthDelimited:
      // The right side of += is evaluated first, so p_ already stands after the length bytes when
      // n is added.
      p_ += ReadLength();
      return;
    case WireType::kStartGroup:
      if (depth >= kMaxDepth) FailDepth();
      for (;;) {
        if (p_ >= limit_) Fail("input ends inside group " + std::to_string(field));
        const std::uint64_t key = RawVarint();
        const auto inner = static_cast<std::uint32_t>(key >> 3);
        const auto inner_type = static_cast<std::uint32_t>(key & 7);
        if (key > std::numeric_limits<std::uint32_t>::max() || inner == 0 || inner_type > 5) {
          Fail("bad field key inside group " + std::to_string(field));
        }
        if (inner_type == static_cast<std::uint32_t>(WireType::kEndGroup)) {
          if (inner != field) Fail("group " + std::to_string(field) + " closed by " + std::to_string(inner));
          return;
        }
        SkipValue(inner, static_cast<WireType>(inner_type), depth + 1);
      }
    case WireType::kEndGroup:
      break;
  }
  // Also reached by SkipField after a group's closing key, when type_ is kEndGroup and there is no
  // value to skip.
  Fail("unexpected group end");
}

void Reader::SkipField() { SkipValue(field_, type_, depth_); }

// Skipping first finds the field's end and validates it, so a malformed field throws before the
// store changes. The copy runs from the key to p_, including a group's closing key. field_start_
// must belong to the current field, which ReadByteVarintIf does not record.
void Reader::CopyFieldTo(UnknownFields& store) {
  SkipValue(field_, type_, depth_);
  store.data.append(reinterpret_cast<const char*>(field_start_),
                    static_cast<std::size_t>(p_ - field_start_));
}

}  // namespace wire
