/*
 * Holds the writer's slower paths, buffer growth and widening a nested item's length prefix, and
 * the bare-integer body.
 */
#include "platform/wire/writer.h"

#include <algorithm>

namespace wire {

void Writer::Grow(std::size_t n) {
  const std::size_t used = size();
  buf_.resize(std::max({used + n, buf_.size() * 2, std::size_t{128}}));
  Rebase(used);
}

void Writer::FixLongLength(Token token, std::size_t length) {
  std::size_t prefix = 1;
  for (std::uint64_t v = length; v >= 0x80; v >>= 7) ++prefix;
  Ensure(prefix - 1);
  // Computed only after Ensure, which may move the buffer; the token is an offset and stays valid.
  char* item = begin_ + token + 1;
  std::memmove(item + prefix - 1, item, length);
  PutVarint(begin_ + token, length);
  cur_ += prefix - 1;
}

void WriteBareInteger(Writer& writer, std::int64_t value) {
  writer.Int64Field(MakeKey(1, WireType::kVarint), value);
}

}  // namespace wire
