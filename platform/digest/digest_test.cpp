/*
 * Checks the hexadecimal writer and the MD5 digest against fixed answers; 0x0f must come out as
 * 0f, so a dropped leading zero fails.
 */
#include "platform/digest/digest.h"

#include <gtest/gtest.h>

TEST(Digest, HexHasTwoLowerCaseDigitsPerByteAndMd5ItsKnownValues) {
  const unsigned char bytes[] = {0x00, 0x0f, 0xa5, 0xff};
  EXPECT_EQ(digest::LowerHex(bytes, sizeof bytes), "000fa5ff");
  EXPECT_EQ(digest::LowerHex(bytes, 0), "");
  EXPECT_EQ(digest::Md5Hex(""), "d41d8cd98f00b204e9800998ecf8427e");
  EXPECT_EQ(digest::Md5Hex("The quick brown fox jumps over the lazy dog"), "9e107d9d372bb6826bd81d3542a419d6");
}
