/*
 * Turns text into form encoding and back, byte by byte, and reads decoded queries into a
 * dictionary. Both directions rest on the same hex digit rules, and posts are handed to the
 * request manager, whose reply reaches the caller later through a callback.
 */
#include "client/net/http_utils.h"

#include <utility>
#include <vector>

#include "client/net/http_mgr.h"
#include "platform/engine/log.h"

namespace {

// Bytes from 0x80 up match none of the ranges, so each byte of a multi-byte UTF-8 character is
// escaped separately.
bool Unreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '-' ||
         c == '_';
}

// Gives at least one piece, even for empty text, and keeps empty ones: "a=" gives "a" and "". The
// pieces are views, so the text must outlive them.
std::vector<std::string_view> Split(std::string_view text, char at) {
  std::vector<std::string_view> pieces;
  for (size_t start = 0;;) {
    const size_t end = text.find(at, start);
    pieces.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) return pieces;
    start = end + 1;
  }
}

}  // namespace

std::string HttpUtils::UrlEncode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char ch : text) {
    // Where char is signed, a byte such as 0xE6 would be negative and index before the digit
    // table; as unsigned it gives 14 and 6, "%E6".
    const auto c = static_cast<unsigned char>(ch);
    if (c == ' ') {
      out += '+';
    } else if (Unreserved(c)) {
      out += ch;
    } else {
      out += '%';
      out += hex16chars[c >> 4];
      out += hex16chars[c & 15];
    }
  }
  return out;
}

std::string HttpUtils::UrlDecode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '+') {
      // Both digits must lie inside the text, so a "%4" at the end stays plain.
      out += ' ';
    } else if (c == '%' && i + 2 < text.size() && Is16char(text[i + 1]) && Is16char(text[i + 2])) {
      out += static_cast<char>(Get16Byte(text[i + 1]) * 16 + Get16Byte(text[i + 2]));
      // Skips the digits, so decoded output is not read again: "%2541" becomes "%41", not "A".
      i += 2;
    } else {
      out += c;
    }
  }
  return out;
}

bool HttpUtils::Urldecord(std::string_view url, std::map<std::string, std::string>& dictionary) {
  // Kept in a local because the pieces below are views into it.
  const std::string decoded = UrlDecode(url);
  bool ok = true;
  for (std::string_view piece : Split(decoded, '&')) {
    const std::vector<std::string_view> parts = Split(piece, '=');
    // "flag" has one part and is skipped; "x=1=2" has three and gives x the value "1".
    if (parts.size() < 2) continue;
    // emplace leaves an existing entry alone, and the loop goes on, so later keys are still added.
    if (!dictionary.emplace(std::string(parts[0]), std::string(parts[1])).second) {
      engine::Debug::LogError("HttpUtils.Urldecord: the key \"" + std::string(parts[0]) + "\" comes twice");
      ok = false;
    }
  }
  return ok;
}

std::map<std::string, std::string> HttpUtils::Urldecord(std::string_view url) {
  std::map<std::string, std::string> dictionary;
  Urldecord(url, dictionary);
  return dictionary;
}

bool HttpUtils::Post(const std::string& url, std::string data, HttpCallback callback) {
  // Returns before the reply is in; the true says nothing about the outcome. An empty callback is
  // allowed.
  QVNetworkProtocol::HttpMgr::HttpRequest(
      url,
      [callback = std::move(callback)](QVNetworkProtocol::HttpInterface& request) {
        if (callback) callback(request.httpData());
      },
      std::move(data), false);
  return true;
}

bool HttpUtils::Is16char(char c) { return Get16Byte(c) >= 0; }

int HttpUtils::Get16Byte(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}
