#pragma once
// Per-field key checks of config record schemas: each field set alone to a
// sample value encodes to exactly its own key and that value, and decodes
// back with no unknown field, so a wrong field number or kind fails. One line
// per field:
//
//   QV_CONFIG_FIELD(QVLocalBuffInfo, m_propertyValue, 8, Float);

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "client/config/config_codec.h"
#include "client/config/config_record_test_support.h"
#include "platform/wire/box.h"

namespace config_field_keys {

// One sample value per field kind (lists get one element).
inline void SetOne(std::int32_t& v) { v = 7; }
inline void SetOne(float& v) { v = 1.0f; }
inline void SetOne(bool& v) { v = true; }
inline void SetOne(std::string& v) { v = "a"; }
template <class T>
void SetOne(wire::Box<T>& v) {
  v.ensure();
}
template <class T>
void SetOne(std::vector<T>& v) {
  v.emplace_back();
  if constexpr (std::is_same_v<T, std::int32_t> || std::is_same_v<T, float> || std::is_same_v<T, std::string>) {
    SetOne(v.back());
  }
}

enum class Kind { Int, Float, Bool, String, Record };

// The key of field `number` for `kind`, then the sample value's bytes.
inline std::string KeyAndValue(int number, Kind kind) {
  const unsigned wireType = kind == Kind::Float ? 5u : kind == Kind::String || kind == Kind::Record ? 2u : 0u;
  std::string out;
  for (std::uint32_t k = static_cast<std::uint32_t>(number) << 3 | wireType;; k >>= 7) {
    if (k < 0x80) {
      out.push_back(static_cast<char>(k));
      break;
    }
    out.push_back(static_cast<char>((k & 0x7F) | 0x80));
  }
  switch (kind) {
    case Kind::Int:
      return out + '\x07';
    case Kind::Float:
      return out + std::string("\x00\x00\x80\x3F", 4);
    case Kind::Bool:
      return out + '\x01';
    case Kind::String:
      return out + std::string(
                       "\x01"
                       "a",
                       2);
    case Kind::Record:
      return out + '\x00';
  }
  return out;
}

template <class T, class Set>
void ExpectField(const char* name, Set set, int number, Kind kind) {
  using config_record_test::Hex;
  SCOPED_TRACE(name);
  T record;
  set(record);
  const std::string want = KeyAndValue(number, kind);
  EXPECT_EQ(Hex(LocalDataProto::Encode(record)), Hex(want));
  T back;
  ASSERT_TRUE(LocalDataProto::Decode(want, back));
  EXPECT_FALSE(back.extensionObject) << "field number unknown to the schema";
  EXPECT_TRUE(back == record);
}

}  // namespace config_field_keys

#define QV_CONFIG_FIELD(T, member, number, kind) \
  ::config_field_keys::ExpectField<T>(           \
      #T "." #member, [](T& r) { ::config_field_keys::SetOne(r.member); }, number, ::config_field_keys::Kind::kind)
