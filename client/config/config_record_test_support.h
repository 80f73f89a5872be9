#pragma once
// Shared helpers of the config record byte tables: hex conversion and a
// table of (record, exact bytes) cases, each checked both ways, plus cases
// whose input is not in the written form (packed runs, repeated sub-records,
// unknown fields) and decodes to a record that writes the canonical bytes.

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "client/config/config_codec.h"
#include "client/config/qv_encrypt.h"
#include "client/config/qv_pb_file.h"
#include "client/core/qv_app_state.h"
#include "client/core/qv_file_utils.h"
#include "platform/wire/hex_test_support.h"

namespace config_record_test {

using wire_test::Bytes;
using wire_test::Hex;

struct RecordCase {
  const char* name;
  std::function<void()> run;
};

// The record built by `fill` encodes to `hex`; `hex` decodes to an equal
// record (then `check` runs on it) that encodes to `hex` again.
template <class T>
RecordCase Case(const char* name, std::function<void(T&)> fill, std::string hex,
                std::function<void(const T&)> check = nullptr) {
  return {name, [fill, check, hex = Hex(Bytes(hex))] {
            T sent;
            fill(sent);
            EXPECT_EQ(Hex(LocalDataProto::Encode(sent)), hex);
            T got;
            ASSERT_TRUE(LocalDataProto::Decode(Bytes(hex), got));
            EXPECT_TRUE(got == sent) << "decoded: " << Hex(LocalDataProto::Encode(got));
            if (!sent.extensionObject) {
              EXPECT_FALSE(got.extensionObject) << "field number unknown to the schema";
            }
            if (check) check(got);
            EXPECT_EQ(Hex(LocalDataProto::Encode(got)), hex);
          }};
}

// `input` decodes to the record built by `fill`, which encodes to `canonical`.
template <class T>
RecordCase Reads(const char* name, std::string input, std::function<void(T&)> fill, std::string canonical,
                 std::function<void(const T&)> check = nullptr) {
  return {name, [input = Bytes(input), fill, check, canonical = Hex(Bytes(canonical))] {
            T want;
            fill(want);
            T got;
            ASSERT_TRUE(LocalDataProto::Decode(input, got));
            EXPECT_TRUE(got == want) << "decoded: " << Hex(LocalDataProto::Encode(got));
            if (check) check(got);
            EXPECT_EQ(Hex(LocalDataProto::Encode(got)), canonical);
          }};
}

// Sets the given number fields to `first`, `first + 1`, ... in order, so each
// holds a value of its own and one read or written in another's place shows.
// In an every-field case `first` is the first field's number, so each field's
// bytes read as its key and its number ("30 06" for field 6).
template <class... Fields>
void Numbered(int first, Fields&... fields) {
  ((fields = static_cast<Fields>(first++)), ...);
}

inline void RunTable(const std::vector<RecordCase>& cases) {
  for (const RecordCase& c : cases) {
    SCOPED_TRACE(c.name);
    c.run();
  }
}

// Unknown bytes as a record's extension store holds them.
template <class T>
void Unknown(T& record, std::string_view hex) {
  record.GetExtensionObject(true)->Append(Bytes(hex));
}

// Reads the packed sample table `name` ("/Xml/RC2/scene.pb") into `into`,
// and checks that the file is exactly the scrambled config encoding of what
// was read: nothing the schema does not know, nothing the packer added.
template <class T>
void ReadSampleTable(const std::string& name, T& into) {
  QVAppState::ResetForTests();
  QVAppState::mStaDataPath = QV_SAMPLE_DATA_DIR;
  const bool read = LocalDataProto::ReadPbFile(name, into);
  QVAppState::ResetForTests();
  ASSERT_TRUE(read) << name;
  std::ifstream in(std::filesystem::path(QV_SAMPLE_DATA_DIR).string() + name, std::ios::binary);
  const std::string file(std::istreambuf_iterator<char>(in), {});
  std::string expect = LocalDataProto::Encode(into);
  QVEncrypt::VxMapEncrypt(QVFileUtils::TableKeys().tableFileKey, expect);
  EXPECT_EQ(Hex(file), Hex(expect)) << name;
}

}  // namespace config_record_test
