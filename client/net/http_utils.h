#pragma once
// URL form helpers: the form encoding of texts and dictionaries ("+" for a
// space, %XX in upper case for every byte but letters, digits, ".", "-" and
// "_"), its decoding, and a raw post whose callback takes the reply body.
// Texts are UTF-8 bytes throughout.

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>

class HttpUtils {
 public:
  using HttpCallback = std::function<void(const std::string& reply)>;

  static constexpr const char* hex16chars = "0123456789ABCDEF";

  static std::string UrlEncode(std::string_view text);
  // "+" gives a space and "%" with two hex digits (either case) their byte;
  // any other "%" stays as it is.
  static std::string UrlDecode(std::string_view text);
  // "key=value" pairs in the dictionary's order, each side encoded, joined
  // with "&".
  template <class V>
  static std::string Urlencode(const std::map<std::string, V>& dictionary) {
    std::string out;
    for (const auto& [key, value] : dictionary) {
      if (!out.empty()) out += '&';
      out += UrlEncode(key) + "=";
      if constexpr (std::is_convertible_v<const V&, std::string_view>) out += UrlEncode(value);
      else out += UrlEncode(std::to_string(value));
    }
    return out;
  }
  // Decodes the whole text, then adds each "&" piece with at least one "="
  // as key and value (the parts before the second "="). A key already in the
  // dictionary is logged and keeps its value; the answer is then false.
  static bool Urldecord(std::string_view url, std::map<std::string, std::string>& dictionary);
  static std::map<std::string, std::string> Urldecord(std::string_view url);
  // A raw post through the request manager, without the waiting window; the
  // callback takes the reply body (empty after a failure).
  static bool Post(const std::string& url, std::string data, HttpCallback callback);

  static bool Is16char(char c);
  // 0 to 15 for a hex digit, -1 for any other character.
  static int Get16Byte(char c);
};
