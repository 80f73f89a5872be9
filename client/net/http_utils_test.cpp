/*
 * Checks the form helpers on fixed texts, with no server or frames: encoding and decoding against
 * each other, then queries read into a dictionary.
 */
#include "client/net/http_utils.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/engine/log.h"

namespace {

TEST(HttpUtilsTest, FormEncodingAndDecoding) {
  struct Case {
    std::string plain, encoded;
  } cases[] = {
      {"a b", "a+b"},
      {"x/y~z", "x%2Fy%7Ez"},
      {"Az09.-_", "Az09.-_"},
      {"50%", "50%25"},
      {"\xE6\x98\x9F", "%E6%98%9F"},  // the UTF-8 bytes, upper-case digits
  };
  // Each row is checked in both directions, so a new row needs an encoded form that is exactly
  // what the encoder writes.
  for (const Case& c : cases) {
    EXPECT_EQ(HttpUtils::UrlEncode(c.plain), c.encoded) << c.plain;
    EXPECT_EQ(HttpUtils::UrlDecode(c.encoded), c.plain) << c.encoded;
  }
  EXPECT_EQ(HttpUtils::UrlDecode("%20and%2f"), " and/");
  // "%zz" fails on its digits, "%4" on its length.
  EXPECT_EQ(HttpUtils::UrlDecode("%zz%4"), "%zz%4");  // not followed by two hex digits: plain
  EXPECT_EQ(HttpUtils::Urlencode(std::map<std::string, int>{{"lv", 12}, {"name", 3}}), "lv=12&name=3");
  EXPECT_EQ(HttpUtils::Urlencode(std::map<std::string, std::string>{{"q", "a b&c"}}), "q=a+b%26c");
  EXPECT_EQ(HttpUtils::Get16Byte('f'), 15);
  EXPECT_EQ(HttpUtils::Get16Byte('G'), -1);
}

TEST(HttpUtilsTest, DecodingAQueryIntoADictionary) {
  EXPECT_EQ(HttpUtils::Urldecord("uid=7&name=Old+Bell&flag&x=1=2"),
            (std::map<std::string, std::string>{{"name", "Old Bell"}, {"uid", "7"}, {"x", "1"}}));

  std::map<std::string, std::string> dictionary{{"uid", "1"}};
  engine::LogCapture log;
  // The repeated uid makes the answer false and keeps its old value "1", yet ch after it is still
  // added.
  EXPECT_FALSE(HttpUtils::Urldecord("uid=2&ch=9", dictionary));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "uid"));
  EXPECT_EQ(dictionary, (std::map<std::string, std::string>{{"ch", "9"}, {"uid", "1"}}));
}

}  // namespace
