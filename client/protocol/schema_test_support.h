#pragma once
// Shared helpers of the schema byte tables: hex conversion and a table of
// (record, exact bytes) cases, each checked both ways.

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "client/protocol/codec.h"
#include "platform/wire/hex_test_support.h"

namespace schema_test {

using wire_test::Bytes;
using wire_test::Hex;

// One record, its exact bytes, and what decoding those bytes must give back.
struct WireCase {
  const char* name;
  std::string hex;
  std::function<std::string()> encode;
  std::function<void(std::string_view)> decode;  // checks fields, then re-encodes
};

// The record built by `fill` encodes to `hex`; `hex` decodes to an equal
// record (then `check` runs on it) that encodes to `hex` again.
template <class T>
WireCase Case(const char* name, std::function<void(T&)> fill, std::string hex,
              std::function<void(const T&)> check = nullptr) {
  WireCase c{name, Hex(Bytes(hex)), nullptr, nullptr};
  c.encode = [fill] {
    T r;
    fill(r);
    return protocol::Encode(r);
  };
  c.decode = [fill, check, hex = c.hex](std::string_view in) {
    T r;
    ASSERT_TRUE(protocol::Decode(in, r));
    T sent;
    fill(sent);
    EXPECT_TRUE(r == sent) << "decoded record differs from the encoded one";
    if (check) check(r);
    EXPECT_EQ(Hex(protocol::Encode(r)), hex);
  };
  return c;
}

// The same case with the bytes written before the fill.
template <class T, class F>
WireCase Make(const char* name, const char* hex, F fill) {
  return Case<T>(name, std::function<void(T&)>(fill), hex);
}

// Appends one item stack to a reward or cost list.
inline void AddItem(std::vector<protocol::ItemMsg>& list, std::int32_t id, std::int32_t count) {
  auto& item = list.emplace_back();
  item.itemId = id;
  item.itemCount = count;
}

inline void RunTable(const std::vector<WireCase>& cases) {
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Hex(c.encode()), c.hex);
    c.decode(Bytes(c.hex));
  }
}

// Records without fields write nothing and carry every received field through.
template <class... T>
void ExpectEmptyKeepsUnknown() {
  const std::string body = Bytes("08 07 12 01 41 1D 00 00 80 3F");
  (
      [&] {
        SCOPED_TRACE(typeid(T).name());
        EXPECT_EQ(protocol::Encode(T{}), "");
        T m;
        ASSERT_TRUE(protocol::Decode(body, m));
        EXPECT_EQ(Hex(protocol::Encode(m)), Hex(body));
      }(),
      ...);
}

}  // namespace schema_test
