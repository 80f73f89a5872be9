#include "client/core/hx_encrypt_utils.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "client/core/hx_utils.h"
#include "platform/engine/log.h"
#include "platform/settings/settings_store.h"

namespace {

using HXFramework::EncryptUtils;
using HXFramework::Utils;
using Bytes = EncryptUtils::Bytes;

Bytes B(std::string_view s) { return Bytes(s.begin(), s.end()); }
Bytes Hex(std::string_view hex) {
  Bytes out;
  for (size_t i = 0; i + 1 < hex.size(); i += 2)
    out.push_back(static_cast<uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
  return out;
}

// ---- Utils ----

TEST(HXUtils, ToIntAndToBaseValue) {
  struct IntCase {
    std::string_view text;
    int32_t value;
  };
  for (const IntCase& c :
       {IntCase{"42", 42}, IntCase{" -7 ", -7}, IntCase{"+3", 3}, IntCase{"4.2", 0}, IntCase{"", 0},
        IntCase{std::string_view(), 0}, IntCase{"2147483648", 0}, IntCase{"12a", 0}})
    EXPECT_EQ(Utils::ToInt(c.text), c.value) << "'" << c.text << "'";

  EXPECT_EQ(Utils::ToBaseValue("42"), (std::variant<float, std::string>(42.0f)));
  EXPECT_EQ(Utils::ToBaseValue(" 1.5 "), (std::variant<float, std::string>(1.5f)));
  EXPECT_EQ(Utils::ToBaseValue("-2e3"), (std::variant<float, std::string>(-2000.0f)));
  for (std::string_view text : {"abc", "", "1.5x", "nan", "inf", "1e99"})
    EXPECT_EQ(Utils::ToBaseValue(text), (std::variant<float, std::string>(std::string(text))))
        << text;
}

// ---- In-place steps ----

TEST(EncryptUtils, InPlaceSteps) {
  Bytes five{1, 2, 3, 4, 5};
  EXPECT_EQ(EncryptUtils::Overturn(five, 0, 5, 0), (Bytes{5, 4, 3, 2, 1}));
  five = {1, 2, 3, 4, 5};
  EXPECT_EQ(EncryptUtils::Overturn(five, 0, 5, 1), (Bytes{5, 2, 3, 4, 1}));
  five = {1, 2, 3, 4, 5};
  EXPECT_EQ(EncryptUtils::Overturn(five, 1, 3, 0), (Bytes{1, 4, 3, 2, 5}));
  Bytes zeros(4, 0);
  EXPECT_EQ(EncryptUtils::Inversion(zeros, 0, 4, 1, 255), (Bytes{255, 0, 255, 0}));
  zeros.assign(4, 0);
  EXPECT_EQ(EncryptUtils::Inversion(zeros, 0, 4, 0, 0x1F0), (Bytes{0xF0, 0xF0, 0xF0, 0xF0}));
  Bytes one{250};
  EXPECT_EQ(EncryptUtils::Offset(one, 0, 1, 0, 10), (Bytes{4}));
  EXPECT_EQ(EncryptUtils::Offset(one, 0, 1, 0, -10), (Bytes{250}));
  Bytes seven{5, 6, 7};
  EXPECT_EQ(EncryptUtils::GetCheckDigit(seven, 0, 3), 3);
}

TEST(EncryptUtils, RangesOutsideTheArrayChangeNothing) {
  engine::LogCapture logs;
  const Bytes original{1, 2, 3, 4};
  Bytes b = original;
  EncryptUtils::Overturn(b, 2, 3, 0);
  EncryptUtils::Inversion(b, -1, 2, 0, 255);
  EncryptUtils::Offset(b, 0, 5, 0, 1);
  EXPECT_EQ(b, original);
  EXPECT_EQ(EncryptUtils::GetCheckDigit(b, 3, 2), 0);
  EXPECT_EQ(logs.Count(engine::LogLevel::Error), 4u);
}

// ---- Base64 ----

TEST(EncryptUtilsBase64, RfcVectorsBothWays) {
  const std::pair<const char*, const char*> vectors[] = {{"", ""},
                                                         {"f", "Zg=="},
                                                         {"fo", "Zm8="},
                                                         {"foo", "Zm9v"},
                                                         {"foob", "Zm9vYg=="},
                                                         {"fooba", "Zm9vYmE="},
                                                         {"foobar", "Zm9vYmFy"}};
  for (const auto& [plain, encoded] : vectors) {
    EXPECT_EQ(EncryptUtils::Base64::EncodeString(plain), encoded);
    EXPECT_EQ(EncryptUtils::Base64::DecodeString(encoded), plain);
  }
  const Bytes all = [] {
    Bytes b;
    for (int i = 0; i < 256; ++i) b.push_back(static_cast<uint8_t>(i));
    return b;
  }();
  EXPECT_EQ(EncryptUtils::Base64::Decode(EncryptUtils::Base64::Encode(all)), all);
}

TEST(EncryptUtilsBase64, InvalidTextIsRefused) {
  engine::LogCapture logs;
  for (const char* bad : {"Zm9v!", "Zm9", "Zg=", "Z===", "Zg==Zg==", "Zm 9v", "Zm9v\n", "=Zm9"}) {
    EXPECT_EQ(EncryptUtils::Base64::Decode(bad), std::nullopt) << bad;
    EXPECT_EQ(EncryptUtils::Base64::DecodeString(bad), std::nullopt) << bad;
  }
  EXPECT_TRUE(logs.Contains(engine::LogLevel::Error, "not valid Base64"));
}

// ---- DES ----

TEST(EncryptUtilsDES, KnownVectorAndRoundTrip) {
  // FIPS 81's ECB example (key 0123456789abcdef: "Now is t" -> 3fa40e8a984d4815)
  // seen through CBC with the key as IV: the first block is E(P xor key).
  const Bytes key = Hex("0123456789abcdef");
  Bytes first = Hex("4e6f772069732074");
  for (size_t i = 0; i < 8; ++i) first[i] ^= key[i];
  const auto out = EncryptUtils::DES::Encrypt(first, key);
  ASSERT_TRUE(out.has_value());
  ASSERT_EQ(out->size(), 16u);  // a whole block of padding follows
  EXPECT_EQ(Bytes(out->begin(), out->begin() + 8), Hex("3fa40e8a984d4815"));
  EXPECT_EQ(EncryptUtils::DES::Decrypt(*out, key), first);

  const Bytes secret = B("secret12");
  for (const std::string& text : {std::string("a"), std::string("exactly8"),
                                  std::string("a longer text of many blocks \xe4\xb8\xad")}) {
    const auto enc = EncryptUtils::DES::Encrypt(B(text), secret);
    ASSERT_TRUE(enc.has_value());
    EXPECT_EQ(enc->size(), (text.size() / 8 + 1) * 8);
    EXPECT_EQ(EncryptUtils::DES::Decrypt(*enc, secret), B(text));
  }
  // Nothing to give back: empty.
  EXPECT_EQ(EncryptUtils::DES::Decrypt(*EncryptUtils::DES::Encrypt({}, secret), secret),
            std::nullopt);
}

TEST(EncryptUtilsDES, BadKeysAndDataFailWithoutLeakingTheKey) {
  engine::LogCapture logs;
  EXPECT_EQ(EncryptUtils::DES::Encrypt(B("data"), B("secret")), std::nullopt);
  EXPECT_EQ(EncryptUtils::DES::Decrypt(Bytes(8, 0), B("secretkey")), std::nullopt);
  EXPECT_EQ(EncryptUtils::DES::Decrypt(Bytes(7, 0), B("secret12")), std::nullopt);  // not a block
  const Bytes enc = *EncryptUtils::DES::Encrypt(B("payload"), B("secret12"));
  const auto wrong = EncryptUtils::DES::Decrypt(enc, B("Secret12"));
  EXPECT_TRUE(!wrong || *wrong != B("payload"));
  EXPECT_GE(logs.Count(engine::LogLevel::Error), 3u);
  EXPECT_FALSE(logs.Contains("secret")) << logs.Dump();
}

// ---- ZED ----

class ZedTest : public ::testing::Test {
 protected:
  void TearDown() override {
    auto& store = engine::SettingsStore::Shared();
    store.DeleteKey(EncryptUtils::ZED::kOffsetKeySetting);
    store.DeleteKey(EncryptUtils::ZED::kIndexKeySetting);
  }
};

TEST_F(ZedTest, ByteLayerFollowsItsFormula) {
  // keys [1, 2], input [0]: k 1, p indexKey, ((2 + offsetKey) + p + 0 + 1) ^ (1 + p).
  const uint8_t p = EncryptUtils::ZED::indexKey();
  const auto expected =
      static_cast<uint8_t>((2 + EncryptUtils::ZED::offsetKey() + p + 1) ^ (1 + p));
  EXPECT_EQ(EncryptUtils::ZED::Encrypt(Bytes{0}, Bytes{1, 2}), Bytes{expected});
  EXPECT_EQ(EncryptUtils::ZED::offsetKey(), EncryptUtils::ZED::kDefaultOffsetKey);
  EXPECT_EQ(EncryptUtils::ZED::indexKey(), EncryptUtils::ZED::kDefaultIndexKey);

  Bytes out(6, 0xEE);
  EXPECT_EQ(EncryptUtils::ZED::Encrypt(Bytes{0}, Bytes{1, 2}, out, 2), 3);
  EXPECT_EQ(out, (Bytes{0xEE, 0xEE, expected, 0xEE, 0xEE, 0xEE}));
  Bytes back(1);
  EXPECT_EQ(EncryptUtils::ZED::Decrypt(Bytes{expected}, Bytes{1, 2}, back, 0), 1);
  EXPECT_EQ(back, Bytes{0});

  engine::LogCapture logs;
  EXPECT_EQ(EncryptUtils::ZED::Encrypt(Bytes{1, 2, 3}, Bytes{}, out, 4), -1);
  EXPECT_EQ(out, (Bytes{0xEE, 0xEE, expected, 0xEE, 0xEE, 0xEE}));
  EXPECT_TRUE(logs.Contains(engine::LogLevel::Error, "do not fit"));
}

TEST_F(ZedTest, EveryFormRoundTrips) {
  Bytes big;
  for (int i = 0; i < 300; ++i) big.push_back(static_cast<uint8_t>(i * 37 + 11));
  const std::vector<Bytes> buffers{{}, {0}, {255, 0, 128}, B("hello, world"), big};
  // Keys of every check digit parity and remainder, and none at all.
  const std::vector<Bytes> keys{{}, {1}, {2}, {5, 6, 7}, B("encryptKey"), Bytes(40, 0xFF)};
  for (const Bytes& key : keys)
    for (const Bytes& buffer : buffers) {
      const Bytes copy = buffer;
      const Bytes scrambled = EncryptUtils::ZED::EncryptE(buffer, key);
      EXPECT_EQ(buffer, copy);
      EXPECT_EQ(scrambled.size(), buffer.size());
      if (buffer.size() > 2) {
        EXPECT_NE(scrambled, buffer);
      }
      EXPECT_EQ(EncryptUtils::ZED::DecryptE(scrambled, key), buffer);
      EXPECT_EQ(EncryptUtils::ZED::Decrypt(EncryptUtils::ZED::Encrypt(buffer, key), key), buffer);
    }
  const Bytes data = B("\x01\x02payload");
  EXPECT_EQ(EncryptUtils::ZED::Decrypt(EncryptUtils::ZED::Encrypt(data, "pw"), "pw"), data);

  for (const char* text : {"", "plain text", "\xe4\xb8\xad\xe6\x96\x87 text"}) {
    const std::string enc = EncryptUtils::ZED::Encrypt(std::string_view(text), "key");
    EXPECT_TRUE(EncryptUtils::Base64::Decode(enc).has_value());
    EXPECT_EQ(EncryptUtils::ZED::Decrypt(enc, "key"), text);
    if (*text) {
      EXPECT_NE(EncryptUtils::ZED::Decrypt(enc, "other"), text);
    }
  }
  EXPECT_EQ(EncryptUtils::ZED::Decrypt("not base64!", "key"), std::nullopt);
}

TEST_F(ZedTest, ConstantsComeFromSettingsWithSafeDefaults) {
  auto& store = engine::SettingsStore::Shared();
  const Bytes data = B("same data");
  const Bytes before = EncryptUtils::ZED::EncryptE(data, B("k"));

  store.SetInt(EncryptUtils::ZED::kOffsetKeySetting, 3);
  store.SetInt(EncryptUtils::ZED::kIndexKeySetting, 200);
  const Bytes after = EncryptUtils::ZED::EncryptE(data, B("k"));
  EXPECT_NE(after, before);
  EXPECT_EQ(EncryptUtils::ZED::DecryptE(after, B("k")), data);

  engine::LogCapture logs;
  store.SetInt(EncryptUtils::ZED::kIndexKeySetting, 0);  // would divide by zero
  store.SetInt(EncryptUtils::ZED::kOffsetKeySetting, 300);
  EXPECT_EQ(EncryptUtils::ZED::indexKey(), EncryptUtils::ZED::kDefaultIndexKey);
  EXPECT_EQ(EncryptUtils::ZED::offsetKey(), EncryptUtils::ZED::kDefaultOffsetKey);
  EXPECT_EQ(EncryptUtils::ZED::EncryptE(data, B("k")), before);
  EXPECT_TRUE(logs.Contains(engine::LogLevel::Error, "ZED_INDEX_KEY"));
}

}  // namespace
