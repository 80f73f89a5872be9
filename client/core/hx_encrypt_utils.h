#pragma once
// Byte scrambling and encodings. All static, stateless between calls and
// safe on any thread. Texts are converted to and from bytes as UTF-8.
//
// None of this is security: DES and ZED are obfuscation of data the client
// itself can read back. Keys are never logged.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace HXFramework {

class EncryptUtils {
 public:
  using Bytes = std::vector<uint8_t>;

  // The in-place steps below visit step i when `interval` < 1, otherwise
  // only when i is a multiple of interval + 1. A range outside the array is
  // logged and leaves the array unchanged.

  // Exchanges the bytes at offset + i and offset + size - 1 - i for
  // i < size / 2: the whole range reversed when interval < 1.
  static Bytes& Overturn(Bytes& source, int32_t offset, int32_t size, int32_t interval);
  // XORs the byte at offset + i with the low byte of inv.
  static Bytes& Inversion(Bytes& source, int32_t offset, int32_t size, int32_t interval,
                          int32_t inv);
  // Adds offsetValue (modulo 256) to the byte at start + i.
  static Bytes& Offset(Bytes& source, int32_t start, int32_t size, int32_t interval,
                       int32_t offsetValue);
  // XOR over the range of each byte modulo 5 (0 to 7); 0 for a bad range.
  static int32_t GetCheckDigit(const Bytes& buffer, int32_t offset, int32_t size);

  // RFC 4648 alphabet, "=" padding, no line breaks.
  class Base64 {
   public:
    static std::string Encode(const Bytes& bytes);
    static std::string EncodeString(std::string_view text);
    // nullopt (logged) for text that is not valid Base64.
    static std::optional<Bytes> Decode(std::string_view text);
    // nullopt on any failure.
    static std::optional<std::string> DecodeString(std::string_view text);
  };

  // DES-CBC with PKCS#7 padding; the 8-byte key is also the IV. nullopt when
  // the result has no bytes, and (logged) for a key that is not 8 bytes long,
  // a bad length or bad padding.
  class DES {
   public:
    static std::optional<Bytes> Encrypt(const Bytes& src, const Bytes& key);
    static std::optional<Bytes> Decrypt(const Bytes& src, const Bytes& key);
  };

  // A keyed byte scrambler. Its two constants are settings; data scrambled
  // with one pair is read back only with the same pair.
  class ZED {
   public:
    static constexpr const char* kOffsetKeySetting = "ZED_OFFSET_KEY";
    static constexpr const char* kIndexKeySetting = "ZED_INDEX_KEY";
    static constexpr int32_t kDefaultOffsetKey = 0x5A;
    static constexpr int32_t kDefaultIndexKey = 0x11;
    // The settings, or the defaults when unset or out of range (offsetKey
    // 0..255, indexKey 1..255; logged).
    static uint8_t offsetKey();
    static uint8_t indexKey();

    // The byte layer written into `out` from `offset`; returns offset plus
    // the buffer's length, or -1 (logged, nothing written) when it does not
    // fit.
    static int32_t Encrypt(const Bytes& buffer, const Bytes& keys, Bytes& out, int32_t offset);
    static int32_t Decrypt(const Bytes& buffer, const Bytes& keys, Bytes& out, int32_t offset);
    // The byte layer into a new array.
    static Bytes Encrypt(const Bytes& buffer, const Bytes& keys);
    static Bytes Decrypt(const Bytes& buffer, const Bytes& keys);
    static Bytes Encrypt(const Bytes& buffer, std::string_view password);
    static Bytes Decrypt(const Bytes& buffer, std::string_view password);
    // The full scrambler and its inverse; the buffer is left unchanged.
    static Bytes EncryptE(const Bytes& buffer, const Bytes& keys);
    static Bytes DecryptE(Bytes buffer, const Bytes& keys);
    // Text forms: Base64 of the scrambled UTF-8 bytes, and back (nullopt for
    // text that is not Base64).
    static std::string Encrypt(std::string_view src, std::string_view encryptKey);
    static std::optional<std::string> Decrypt(std::string_view src, std::string_view encryptKey);
  };
};

}  // namespace HXFramework
