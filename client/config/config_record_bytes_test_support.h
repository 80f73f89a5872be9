#pragma once
// Exact-bytes checks of config record schemas: a record encodes to the
// given bytes, and those bytes decode to an equal record with no unknown
// field left over, so a wrong field number or value kind fails.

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
#include "client/core/qv_app_manager.h"
#include "client/core/qv_file_utils.h"

namespace config_bytes {

// "08 01" -> the bytes 0x08 0x01; white space is ignored.
inline std::string Bytes(std::string_view hex) {
  std::string out;
  int hi = -1;
  for (char ch : hex) {
    if (std::isspace(static_cast<unsigned char>(ch))) continue;
    const int v = std::isdigit(static_cast<unsigned char>(ch)) ? ch - '0' : std::toupper(ch) - 'A' + 10;
    if (hi < 0) {
      hi = v;
    } else {
      out.push_back(static_cast<char>(hi * 16 + v));
      hi = -1;
    }
  }
  return out;
}

inline std::string Hex(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char b : bytes) {
    if (!out.empty()) out.push_back(' ');
    out.push_back(kDigits[b >> 4]);
    out.push_back(kDigits[b & 15]);
  }
  return out;
}

// One record of a byte table, checked both ways by Run().
struct ByteCase {
  const char* name;
  std::function<void()> run;
};

template <class T>
ByteCase Case(const char* name, std::function<void(T&)> fill, std::string hex) {
  return {name, [fill, hex] {
            T record;
            fill(record);
            const std::string bytes = Bytes(hex);
            EXPECT_EQ(Hex(LocalDataProto::Encode(record)), Hex(bytes));
            T back;
            ASSERT_TRUE(LocalDataProto::Decode(bytes, back));
            EXPECT_FALSE(back.extensionObject) << "field number unknown to the schema";
            EXPECT_TRUE(back == record) << "decoded record differs from the encoded one";
          }};
}

inline void Run(const std::vector<ByteCase>& cases) {
  for (const ByteCase& c : cases) {
    SCOPED_TRACE(c.name);
    c.run();
  }
}

// Reads the packed sample table `name` ("/Xml/RC2/scene.pb") into `into`,
// and checks that the file is exactly the scrambled config encoding of what
// was read: nothing the schema does not know, nothing the packer added.
template <class T>
void ReadSampleTable(const std::string& name, T& into) {
  QVAppManager::ResetForTests();
  QVAppManager::mStaDataPath = QV_SAMPLE_DATA_DIR;
  const bool read = LocalDataProto::ReadPbFile(name, into);
  QVAppManager::ResetForTests();
  ASSERT_TRUE(read) << name;
  std::ifstream in(std::filesystem::path(QV_SAMPLE_DATA_DIR).string() + name, std::ios::binary);
  const std::string file(std::istreambuf_iterator<char>(in), {});
  std::string expect = LocalDataProto::Encode(into);
  QVEncrypt::VxMapEncrypt(QVFileUtils::TableKeys().tableFileKey, expect);
  EXPECT_EQ(Hex(file), Hex(expect)) << name;
}

}  // namespace config_bytes
