#include "client/core/hx_encrypt_utils.h"

#include <fmt/format.h>
#include <openssl/evp.h>
#include <openssl/provider.h>

#include <memory>

#include "platform/engine/log.h"
#include "platform/settings/settings_store.h"

namespace HXFramework {

namespace {

using Bytes = EncryptUtils::Bytes;

bool Taken(int32_t i, int32_t interval) {
  return interval < 1 || i % (static_cast<int64_t>(interval) + 1) == 0;
}

bool RangeOk(const Bytes& source, int32_t offset, int32_t size, const char* what) {
  if (offset >= 0 && size >= 0 &&
      static_cast<size_t>(offset) + static_cast<size_t>(size) <= source.size())
    return true;
  engine::Debug::LogError(fmt::format("EncryptUtils.{}: range {}+{} is outside {} bytes", what,
                                      offset, size, source.size()));
  return false;
}

Bytes ToBytes(std::string_view text) { return Bytes(text.begin(), text.end()); }

// ---- DES ----

// Single DES lives in OpenSSL's legacy provider; a library context of our own
// keeps that out of everyone else's default context.
const EVP_CIPHER* DesCbc() {
  static const EVP_CIPHER* cipher = []() -> const EVP_CIPHER* {
    OSSL_LIB_CTX* ctx = OSSL_LIB_CTX_new();
    if (!ctx || !OSSL_PROVIDER_load(ctx, "legacy") || !OSSL_PROVIDER_load(ctx, "default")) {
      engine::Debug::LogError("EncryptUtils.DES: OpenSSL's legacy provider is not available");
      return nullptr;
    }
    EVP_CIPHER* des = EVP_CIPHER_fetch(ctx, "DES-CBC", nullptr);
    if (!des) engine::Debug::LogError("EncryptUtils.DES: DES-CBC is not available");
    return des;
  }();
  return cipher;
}

std::optional<Bytes> RunDes(const Bytes& src, const Bytes& key, bool encrypt) {
  const char* what = encrypt ? "EncryptUtils.DES.Encrypt" : "EncryptUtils.DES.Decrypt";
  if (key.size() != 8) {
    engine::Debug::LogError(fmt::format("{}: the key must be 8 bytes, not {}", what, key.size()));
    return std::nullopt;
  }
  const EVP_CIPHER* cipher = DesCbc();
  if (!cipher) return std::nullopt;
  std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(),
                                                                      &EVP_CIPHER_CTX_free);
  Bytes out(src.size() + 16);
  int written = 0, last = 0;
  const bool ok = ctx &&
                  EVP_CipherInit_ex2(ctx.get(), cipher, key.data(), key.data(), encrypt ? 1 : 0,
                                     nullptr) == 1 &&
                  EVP_CipherUpdate(ctx.get(), out.data(), &written, src.data(),
                                   static_cast<int>(src.size())) == 1 &&
                  EVP_CipherFinal_ex(ctx.get(), out.data() + written, &last) == 1;
  if (!ok) {
    engine::Debug::LogError(fmt::format("{}: bad input length, padding or key", what));
    return std::nullopt;
  }
  out.resize(static_cast<size_t>(written + last));
  if (out.empty()) return std::nullopt;
  return out;
}

// ---- ZED ----

uint8_t SettingByte(const char* key, int32_t fallback, int32_t low) {
  const auto& store = engine::SettingsStore::Shared();
  if (!store.HasKey(key)) return static_cast<uint8_t>(fallback);
  const int value = store.GetInt(key, fallback);
  if (value < low || value > 255) {
    engine::Debug::LogError(
        fmt::format("EncryptUtils.ZED: setting {} is out of range, using the default", key));
    return static_cast<uint8_t>(fallback);
  }
  return static_cast<uint8_t>(value);
}

// Scrambles (or unscrambles) buffer into dest, which has room for it.
void ByteLayer(const Bytes& buffer, const Bytes& keys, uint8_t* dest, bool scramble) {
  const size_t n = keys.size();
  const uint8_t indexKey = EncryptUtils::ZED::indexKey();
  const auto base = static_cast<uint8_t>(n + EncryptUtils::ZED::offsetKey());
  for (size_t i = 0; i < buffer.size(); ++i) {
    const uint8_t k = n == 0 ? 0 : keys[i % n];
    const auto p = static_cast<uint8_t>(indexKey - i % indexKey);
    const auto mask = static_cast<uint8_t>(k + p);
    dest[i] = scramble ? static_cast<uint8_t>((base + p + buffer[i] + k) ^ mask)
                       : static_cast<uint8_t>((buffer[i] ^ mask) - mask - base);
  }
}

int32_t ByteLayerInto(const Bytes& buffer, const Bytes& keys, Bytes& out, int32_t offset,
                      bool scramble) {
  if (offset < 0 || static_cast<size_t>(offset) + buffer.size() > out.size()) {
    engine::Debug::LogError(fmt::format("EncryptUtils.ZED: {} bytes do not fit at {} in {}",
                                        buffer.size(), offset, out.size()));
    return -1;
  }
  ByteLayer(buffer, keys, out.data() + offset, scramble);
  return offset + static_cast<int32_t>(buffer.size());
}

}  // namespace

// ---- in-place steps ----

Bytes& EncryptUtils::Overturn(Bytes& source, int32_t offset, int32_t size, int32_t interval) {
  if (!RangeOk(source, offset, size, "Overturn")) return source;
  for (int32_t i = 0; i < size / 2; ++i)
    if (Taken(i, interval)) std::swap(source[offset + i], source[offset + size - 1 - i]);
  return source;
}

Bytes& EncryptUtils::Inversion(Bytes& source, int32_t offset, int32_t size, int32_t interval,
                               int32_t inv) {
  if (!RangeOk(source, offset, size, "Inversion")) return source;
  const auto mask = static_cast<uint8_t>(inv & 0xFF);
  for (int32_t i = 0; i < size; ++i)
    if (Taken(i, interval)) source[offset + i] ^= mask;
  return source;
}

Bytes& EncryptUtils::Offset(Bytes& source, int32_t start, int32_t size, int32_t interval,
                            int32_t offsetValue) {
  if (!RangeOk(source, start, size, "Offset")) return source;
  const auto add = static_cast<uint8_t>(offsetValue & 0xFF);
  for (int32_t i = 0; i < size; ++i)
    if (Taken(i, interval)) source[start + i] = static_cast<uint8_t>(source[start + i] + add);
  return source;
}

int32_t EncryptUtils::GetCheckDigit(const Bytes& buffer, int32_t offset, int32_t size) {
  if (!RangeOk(buffer, offset, size, "GetCheckDigit")) return 0;
  int32_t digit = 0;
  for (int32_t i = 0; i < size; ++i) digit ^= buffer[offset + i] % 5;
  return digit;
}

// ---- Base64 ----

std::string EncryptUtils::Base64::Encode(const Bytes& bytes) {
  std::string text(4 * ((bytes.size() + 2) / 3), '\0');
  if (bytes.empty()) return text;
  const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), bytes.data(),
                                static_cast<int>(bytes.size()));
  text.resize(static_cast<size_t>(n));
  return text;
}

std::string EncryptUtils::Base64::EncodeString(std::string_view text) {
  return Encode(ToBytes(text));
}

std::optional<Bytes> EncryptUtils::Base64::Decode(std::string_view text) {
  // EVP_DecodeBlock skips blanks and keeps padding bytes: check strictly first.
  auto alphabet = [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
           c == '/';
  };
  size_t pad = 0;
  while (pad < 2 && pad < text.size() && text[text.size() - 1 - pad] == '=') ++pad;
  bool valid = text.size() % 4 == 0;
  for (size_t i = 0; valid && i < text.size() - pad; ++i) valid = alphabet(text[i]);
  if (!valid) {
    engine::Debug::LogError("EncryptUtils.Base64.Decode: the text is not valid Base64");
    return std::nullopt;
  }
  Bytes bytes(text.size() / 4 * 3);
  if (text.empty()) return bytes;
  const int n = EVP_DecodeBlock(bytes.data(), reinterpret_cast<const unsigned char*>(text.data()),
                                static_cast<int>(text.size()));
  if (n < 0 || static_cast<size_t>(n) < pad) {
    engine::Debug::LogError("EncryptUtils.Base64.Decode: the text is not valid Base64");
    return std::nullopt;
  }
  bytes.resize(static_cast<size_t>(n) - pad);
  return bytes;
}

std::optional<std::string> EncryptUtils::Base64::DecodeString(std::string_view text) {
  auto bytes = Decode(text);
  if (!bytes) return std::nullopt;
  return std::string(bytes->begin(), bytes->end());
}

// ---- DES ----

std::optional<Bytes> EncryptUtils::DES::Encrypt(const Bytes& src, const Bytes& key) {
  return RunDes(src, key, true);
}

std::optional<Bytes> EncryptUtils::DES::Decrypt(const Bytes& src, const Bytes& key) {
  return RunDes(src, key, false);
}

// ---- ZED ----

uint8_t EncryptUtils::ZED::offsetKey() {
  return SettingByte(kOffsetKeySetting, kDefaultOffsetKey, 0);
}

uint8_t EncryptUtils::ZED::indexKey() { return SettingByte(kIndexKeySetting, kDefaultIndexKey, 1); }

int32_t EncryptUtils::ZED::Encrypt(const Bytes& buffer, const Bytes& keys, Bytes& out,
                                   int32_t offset) {
  return ByteLayerInto(buffer, keys, out, offset, true);
}

int32_t EncryptUtils::ZED::Decrypt(const Bytes& buffer, const Bytes& keys, Bytes& out,
                                   int32_t offset) {
  return ByteLayerInto(buffer, keys, out, offset, false);
}

Bytes EncryptUtils::ZED::Encrypt(const Bytes& buffer, const Bytes& keys) {
  Bytes out(buffer.size());
  ByteLayer(buffer, keys, out.data(), true);
  return out;
}

Bytes EncryptUtils::ZED::Decrypt(const Bytes& buffer, const Bytes& keys) {
  Bytes out(buffer.size());
  ByteLayer(buffer, keys, out.data(), false);
  return out;
}

Bytes EncryptUtils::ZED::Encrypt(const Bytes& buffer, std::string_view password) {
  return Encrypt(buffer, ToBytes(password));
}

Bytes EncryptUtils::ZED::Decrypt(const Bytes& buffer, std::string_view password) {
  return Decrypt(buffer, ToBytes(password));
}

Bytes EncryptUtils::ZED::EncryptE(const Bytes& buffer, const Bytes& keys) {
  const int32_t a = GetCheckDigit(keys, 0, static_cast<int32_t>(keys.size()));
  const auto size = static_cast<int32_t>(buffer.size());
  Bytes t = Encrypt(buffer, keys);
  Inversion(t, 0, size, a % 2, 255);
  Overturn(t, 0, size, a % 3);
  Offset(t, 0, size, a % 2, a % 128);
  return t;
}

Bytes EncryptUtils::ZED::DecryptE(Bytes buffer, const Bytes& keys) {
  const int32_t a = GetCheckDigit(keys, 0, static_cast<int32_t>(keys.size()));
  const auto size = static_cast<int32_t>(buffer.size());
  Offset(buffer, 0, size, a % 2, -a);
  Overturn(buffer, 0, size, a % 3);
  Inversion(buffer, 0, size, a % 2, 255);
  return Decrypt(buffer, keys);
}

std::string EncryptUtils::ZED::Encrypt(std::string_view src, std::string_view encryptKey) {
  return Base64::Encode(EncryptE(ToBytes(src), ToBytes(encryptKey)));
}

std::optional<std::string> EncryptUtils::ZED::Decrypt(std::string_view src,
                                                      std::string_view encryptKey) {
  auto bytes = Base64::Decode(src);
  if (!bytes) return std::nullopt;
  const Bytes plain = DecryptE(std::move(*bytes), ToBytes(encryptKey));
  return std::string(plain.begin(), plain.end());
}

}  // namespace HXFramework
