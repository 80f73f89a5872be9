#include "client/core/qv_string_utils.h"

#include <fmt/format.h>

#include <cmath>

#include "client/core/qv_server_time.h"
#include "client/core/qv_utils.h"
#include "platform/uikit/localization.h"

namespace {

bool IsAsciiAlnum(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsAsciiAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Whether the text from `start` begins with a domain: alphanumeric runs
// joined by single "." or "-", then "." and two letters. Stops at the first
// character that cannot continue the domain, so the scans that start after
// different "@" never overlap.
bool DomainAt(std::string_view s, size_t start) {
  const size_t n = s.size();
  if (start >= n || !IsAsciiAlnum(s[start])) return false;
  for (size_t k = start + 1; k < n; ++k) {
    const char c = s[k];
    const bool after_alnum = IsAsciiAlnum(s[k - 1]);
    if (c == '.' && after_alnum && k + 2 < n && IsAsciiAlpha(s[k + 1]) && IsAsciiAlpha(s[k + 2])) return true;
    if (IsAsciiAlnum(c)) continue;
    if ((c == '.' || c == '-') && after_alnum) continue;
    return false;
  }
  return false;
}

float CurrencyFactor() { return QVUtils::ParseFloat(uikit::Localization::Get("MONEY_TYPE_FACTOR")); }

// To 2 decimal places, halfway cases to the even digit.
double Round2(double value) {
  if (!(std::fabs(value) < 1e16)) return value;
  return std::nearbyint(value * 100.0) / 100.0;
}

}  // namespace

bool QVStringUtils::IsNumeric(char c) { return c >= '0' && c <= '9'; }

bool QVStringUtils::IsNumeric(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text)
    if (!IsNumeric(c)) return false;
  return true;
}

bool QVStringUtils::IsQQ(std::string_view text) {
  return text.size() >= 5 && text.front() != '0' && IsNumeric(text);
}

bool QVStringUtils::IsPositiveInt(std::string_view text) {
  return !text.empty() && text.front() != '0' && IsNumeric(text);
}

bool QVStringUtils::IsEmail(std::string_view text) {
  // The shortest address, "a@b.cd", has 6 characters. An address is found
  // when some "@" follows a letter or digit (the name may be that one
  // character) and a domain follows it.
  if (text.size() < 6) return false;
  for (size_t i = 1; i < text.size(); ++i)
    if (text[i] == '@' && IsAsciiAlnum(text[i - 1]) && DomainAt(text, i + 1)) return true;
  return false;
}

bool QVStringUtils::IsNumericAndEn(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text)
    if (!IsAsciiAlnum(c)) return false;
  return true;
}

double QVStringUtils::GetRealCurrencyVal(int cents) {
  const float product = static_cast<float>(cents) * CurrencyFactor();
  return Round2(static_cast<double>(product));
}

double QVStringUtils::GetRealCurrencyVal(double amount) {
  return Round2(static_cast<double>(CurrencyFactor()) * amount);
}

std::string QVStringUtils::CentReplaceToUsd(std::string_view text) {
  std::string out;
  size_t start = 0;
  for (size_t at; (at = text.find("Cent", start)) != std::string_view::npos; start = at + 4) {
    out.append(text.substr(start, at - start));
    out += "USD";
  }
  out.append(text.substr(start));
  return out;
}

std::string QVStringUtils::GetLogStr(std::string_view text) {
  const QVDateTime now = QVServerTime::ToDateTime(QVServerTime::GetLocalTime());
  return fmt::format("{}, time: {:02}:{:02}:{:02}, mill={}\n", text, now.Hour(), now.Minute(), now.Second(),
                     now.Millisecond());
}
