/*
 * Formats values into texts with "{index,alignment:format}" items. Format scans the text and hands
 * each item's argument to FormatArg::ToString, which turns a number into a Decimal and passes it
 * to FormatNumber; that picks the fixed, general, integer or custom writer. Rounding and layout
 * work on decimal digits rather than on the binary value, so results do not carry binary noise.
 * Errors are logged and the scan goes on.
 */
#include "platform/uikit/text_format.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/engine/log.h"

namespace uikit {

namespace {

// A decimal number: 0.digits x 10^exp, digits without leading or trailing
// zeros (empty for zero).
struct Decimal {
  // The sign is kept apart from the digits, so rounding works on the magnitude and midpoints move
  // away from zero on both sides. 12.5 is held as digits "125" with exp 2.
  bool negative = false;
  std::string digits;
  int exp = 0;

  bool IsZero() const { return digits.empty(); }

  void Trim() {
    while (!digits.empty() && digits.back() == '0') digits.pop_back();
    size_t lead = 0;
    while (lead < digits.size() && digits[lead] == '0') ++lead;
    digits.erase(0, lead);
    // Each leading zero dropped moves the point by one place: "045" with exp 2 and "45" with exp 1
    // are both 4.5.
    exp -= static_cast<int>(lead);
    // Zero has one form, no digits and exp 0, which IsZero and the writers rely on.
    if (digits.empty()) exp = 0;
  }

  // Keeps `decimals` digits after the point, midpoints away from zero.
  void RoundToDecimals(int decimals) {
    if (digits.empty()) return;
    // The number of leading digits that survive. For 12.46 at one decimal it is 2 + 1 = 3, leaving
    // "124" and deciding by the 6.
    long keep = static_cast<long>(exp) + decimals;
    if (keep >= static_cast<long>(digits.size())) return;
    // The first digit lies at least one place beyond the rounding digit, as with 0.004 at one
    // decimal, so the value rounds to zero.
    if (keep < 0) {
      digits.clear();
      Trim();
      return;
    }
    bool up = digits[keep] >= '5';
    digits.resize(keep);
    if (up) {
      // Carries through trailing nines. When keep is 0 there is no digit to raise, i starts at -1
      // and the step below still inserts the 1: 0.5 at no decimals becomes 1.
      long i = keep - 1;
      for (; i >= 0; --i) {
        if (digits[i] == '9') {
          digits[i] = '0';
        } else {
          ++digits[i];
          break;
        }
      }
      // The carry ran off the front, so the number gains a place: 999.5 at no decimals turns "999"
      // into "1000" with exp 4, trimmed to "1" with exp 4.
      if (i < 0) {
        digits.insert(digits.begin(), '1');
        ++exp;
      }
    }
    Trim();
  }

  // Digits before the point ("" for a value below 1).
  std::string IntegerDigits() const {
    if (exp <= 0) return "";
    std::string out = digits.substr(0, std::min<size_t>(exp, digits.size()));
    // Puts back the zeros that Trim removed: digits "1" with exp 4 give "1000".
    out.append(exp - out.size(), '0');
    return out;
  }
  // Exactly `count` digits after the point.
  std::string FractionDigits(int count) const {
    std::string out;
    for (int i = 0; i < count; ++i) {
      // A position before the first digit or past the last one reads as 0, so 0.05, with digits
      // "5" and exp -1, gives "05" for two places.
      long pos = static_cast<long>(exp) + i;
      out += (pos >= 0 && pos < static_cast<long>(digits.size())) ? digits[pos] : '0';
    }
    return out;
  }
};

Decimal FromInteger(int64_t v) {
  Decimal d;
  d.negative = v < 0;
  // Negating in unsigned arithmetic keeps the smallest int64_t in range; negating it as a signed
  // value would overflow.
  uint64_t mag = d.negative ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
  d.digits = std::to_string(mag);
  // Must be set before Trim, while the length still counts trailing zeros: 1200 has exp 4 and
  // digits "12".
  d.exp = static_cast<int>(d.digits.size());
  d.Trim();
  return d;
}

// `significant` digits, rounded to nearest.
Decimal FromFloating(double v, int significant) {
  Decimal d;
  d.negative = std::signbit(v);
  char buf[64];
  // The scientific form gives one digit before the point, hence `significant - 1` after it. 1.005
  // at 15 digits prints as 1.00500000000000e+00, which drops the binary error below the midpoint.
  std::snprintf(buf, sizeof buf, "%.*e", significant - 1, std::fabs(v));
  std::string text = buf;
  size_t e = text.find('e');
  for (size_t i = 0; i < e; ++i)
    if (text[i] != '.') d.digits += text[i];
  // The printed exponent counts from behind the first digit, Decimal's from in front of it, so one
  // is added: 1.246e+01 gives exp 2.
  d.exp = std::atoi(text.c_str() + e + 1) + 1;
  d.Trim();
  return d;
}

std::string Group(const std::string& integer) {
  std::string out;
  for (size_t i = 0; i < integer.size(); ++i) {
    // A separator goes in where the number of digits left is a multiple of three: 1234567 gets one
    // before the 2 and one before the 5.
    if (i > 0 && (integer.size() - i) % 3 == 0) out += ',';
    out += integer[i];
  }
  return out;
}

std::string Signed(const Decimal& d, std::string body) {
  // Fixed and Custom call this after rounding, so -0.01 shown at one decimal has become zero and
  // loses its minus.
  return (d.negative && !d.IsZero()) ? "-" + body : body;
}

std::string Fixed(Decimal d, int decimals, bool grouped) {
  d.RoundToDecimals(decimals);
  std::string integer = d.IntegerDigits();
  if (integer.empty()) integer = "0";
  if (grouped) integer = Group(integer);
  std::string body = integer;
  if (decimals > 0) body += "." + d.FractionDigits(decimals);
  return Signed(d, body);
}

std::string General(const Decimal& d, int precision) {
  if (d.IsZero()) return "0";
  int sciExp = d.exp - 1;
  std::string body;
  // Scientific form is for values too large for the precision or below 0.0001: 1e15 at precision
  // 15 gives "1E+15", 0.000015 gives "1.5E-05", while 0.0001 stays positional.
  if (sciExp >= precision || sciExp < -4) {
    body = d.digits.substr(0, 1);
    if (d.digits.size() > 1) body += "." + d.digits.substr(1);
    char buf[16];
    std::snprintf(buf, sizeof buf, "E%c%02d", sciExp < 0 ? '-' : '+', std::abs(sciExp));
    body += buf;
  } else {
    std::string integer = d.IntegerDigits();
    body = integer.empty() ? "0" : integer;
    // The digits left of the point are taken off the total; a negative exp adds the leading zeros
    // instead. For 0.0015, "15" with exp -2 needs four places.
    int fraction = static_cast<int>(d.digits.size()) - d.exp;
    if (fraction > 0) body += "." + d.FractionDigits(fraction);
  }
  return Signed(d, body);
}

// Custom patterns: literals around '0'/'#' placeholders, '.', ',' and '%'.
std::string Custom(Decimal d, std::string_view pattern) {
  std::string prefix, suffix;
  int minInt = 0, fracMin = 0, fracMax = 0;
  bool seenPlaceholder = false, seenPoint = false, grouped = false, seenZero = false, percent = false;
  int intPlaceholders = 0;
  for (size_t i = 0; i < pattern.size(); ++i) {
    char c = pattern[i];
    if (c == '0' || c == '#') {
      seenPlaceholder = true;
      if (!seenPoint) {
        ++intPlaceholders;
        if (c == '0') seenZero = true;
        // Once a '0' has been seen, the later integer placeholders count as required too: "#,##0"
        // needs one digit, "0##" three.
        if (seenZero) ++minInt;
      } else {
        ++fracMax;
        // The last '0' after the point sets the minimum, so in ".0#0" all three places are shown.
        if (c == '0') fracMin = fracMax;
      }
    } else if (c == '.' && !seenPoint) {
      seenPoint = true;
      seenPlaceholder = true;
    } else if (c == ',' && seenPlaceholder && !seenPoint) {
      grouped = true;
    } else {
      std::string literal;
      if (c == '\\' && i + 1 < pattern.size()) {
        literal = pattern[++i];
      } else if (c == '\'' || c == '"') {
        size_t end = pattern.find(c, i + 1);
        if (end == std::string_view::npos) end = pattern.size();
        literal = pattern.substr(i + 1, end - i - 1);
        i = end;
      } else {
        if (c == '%') percent = true;
        literal = c;
      }
      (seenPlaceholder ? suffix : prefix) += literal;
    }
  }
  (void)intPlaceholders;
  if (percent) {
    // Multiplies by 100 by moving the point, before the rounding, so the pattern's decimals apply
    // to the percentage: 0.125 with "0.#%" gives 12.5%. Zero is skipped to keep its exp at 0.
    if (!d.IsZero()) d.exp += 2;
  }
  d.RoundToDecimals(fracMax);
  std::string integer = d.IntegerDigits();
  if (static_cast<int>(integer.size()) < minInt) integer.insert(0, minInt - integer.size(), '0');
  if (grouped) integer = Group(integer);
  std::string fraction = d.FractionDigits(fracMax);
  while (static_cast<int>(fraction.size()) > fracMin && fraction.back() == '0') fraction.pop_back();
  std::string body = integer;
  if (!fraction.empty()) body += "." + fraction;
  body = prefix + body + suffix;
  return Signed(d, body);
}

// "D2" -> ('D', 2); nullopt precision when no digits; false when `format` is
// not a standard format.
bool ParseStandard(std::string_view format, char& letter, int& precision, bool& hasPrecision) {
  // A standard format is one letter with at most two digits after it; other text is read as a
  // custom pattern.
  if (format.empty() || !std::isalpha(static_cast<unsigned char>(format[0])) || format.size() > 3)
    return false;
  for (size_t i = 1; i < format.size(); ++i)
    if (!std::isdigit(static_cast<unsigned char>(format[i]))) return false;
  letter = static_cast<char>(std::toupper(static_cast<unsigned char>(format[0])));
  hasPrecision = format.size() > 1;
  precision = hasPrecision ? std::atoi(std::string(format.substr(1)).c_str()) : 0;
  return true;
}

std::string FormatNumber(const Decimal& d, bool integral, int generalPrecision, std::string_view format) {
  if (format.empty()) return General(d, generalPrecision);
  char letter = 0;
  int precision = 0;
  bool hasPrecision = false;
  if (!ParseStandard(format, letter, precision, hasPrecision)) return Custom(d, format);
  switch (letter) {
    case 'D':
      // A fraction has no integer form, so it leaves the switch and gets the error and the general
      // form below.
      if (!integral) break;
      {
        std::string digits = d.IntegerDigits();
        if (digits.empty()) digits = "0";
        if (static_cast<int>(digits.size()) < precision) digits.insert(0, precision - digits.size(), '0');
        return Signed(d, digits);
      }
    case 'F':
      return Fixed(d, hasPrecision ? precision : 2, false);
    case 'N':
      return Fixed(d, hasPrecision ? precision : 2, true);
    case 'G':
      return General(d, hasPrecision && precision > 0 ? std::min(precision, generalPrecision) : generalPrecision);
    default:
      break;
  }
  engine::Debug::LogError("uikit::Format: format \"" + std::string(format) + "\" does not suit the value");
  return General(d, generalPrecision);
}

std::string FloatingSpecial(double v) {
  if (std::isnan(v)) return "NaN";
  return v < 0 ? "-Infinity" : "Infinity";
}

}  // namespace

std::string FormatArg::ToString(std::string_view format) const {
  // 19 digits hold any int64_t, so the general form of an integer does not turn scientific.
  if (const auto* i = std::get_if<int64_t>(&value_)) return FormatNumber(FromInteger(*i), true, 19, format);
  if (const auto* b = std::get_if<bool>(&value_)) return *b ? "True" : "False";
  if (const auto* s = std::get_if<std::string>(&value_)) return *s;
  double v = 0;
  int precision = 15;
  if (const auto* f = std::get_if<Single>(&value_)) {
    v = f->v;
    precision = 7;
  } else {
    v = std::get<double>(value_);
  }
  // Must come before FromFloating, which looks for the "e" of the printed number; infinity and NaN
  // print without one.
  if (!std::isfinite(v)) return FloatingSpecial(v);
  return FormatNumber(FromFloating(v, precision), false, precision, format);
}

std::string Format(std::string_view format, std::span<const FormatArg> args) {
  std::string out;
  out.reserve(format.size());
  for (size_t i = 0; i < format.size(); ++i) {
    char c = format[i];
    if (c == '}') {
      // A doubled brace is consumed as a pair; a single "}" outside an item is copied as it is.
      if (i + 1 < format.size() && format[i + 1] == '}') ++i;
      out += '}';
      continue;
    }
    if (c != '{') {
      out += c;
      continue;
    }
    if (i + 1 < format.size() && format[i + 1] == '{') {
      out += '{';
      ++i;
      continue;
    }
    size_t close = format.find('}', i);
    // Without a closing brace the item is the rest of the text, which is logged, copied and ends
    // the scan.
    std::string_view item = close == std::string_view::npos ? format.substr(i) : format.substr(i, close - i + 1);
    // {index[,alignment][:format]}
    std::string_view body = close == std::string_view::npos ? std::string_view() : item.substr(1, item.size() - 2);
    size_t colon = body.find(':');
    std::string_view head = body.substr(0, colon);
    std::string_view format = colon == std::string_view::npos ? std::string_view() : body.substr(colon + 1);
    size_t comma = head.find(',');
    std::string_view indexText = head.substr(0, comma);
    std::string_view alignText = comma == std::string_view::npos ? std::string_view() : head.substr(comma + 1);
    auto allDigits = [](std::string_view s, bool allowSign) {
      if (allowSign && !s.empty() && s[0] == '-') s.remove_prefix(1);
      // Six digits at most keep the atoi calls below within the range of int.
      if (s.empty() || s.size() > 6) return false;
      for (char d : s)
        if (!std::isdigit(static_cast<unsigned char>(d))) return false;
      return true;
    };
    if (close == std::string_view::npos || !allDigits(indexText, false) ||
        (comma != std::string_view::npos && !allDigits(alignText, true))) {
      engine::Debug::LogError("uikit::Format: malformed item " + std::string(item) + " in \"" +
                              std::string(format) + "\"");
      out += item;
      i += item.size() - 1;
      continue;
    }
    size_t index = static_cast<size_t>(std::atoi(std::string(indexText).c_str()));
    if (index >= args.size()) {
      engine::Debug::LogError("uikit::Format: no argument " + std::string(indexText) + " for \"" +
                              std::string(format) + "\"");
      out += item;
      i = close;
      continue;
    }
    std::string text = args[index].ToString(format);
    if (!alignText.empty()) {
      int align = std::atoi(std::string(alignText).c_str());
      size_t width = static_cast<size_t>(std::abs(align));
      if (text.size() < width) {
        // A positive alignment pads on the left, a negative one on the right: 7 with {0,4} gets
        // three blanks before it, with {0,-4} three after it. Longer text is not cut.
        if (align > 0)
          text.insert(0, width - text.size(), ' ');
        else
          text.append(width - text.size(), ' ');
      }
    }
    out += text;
    i = close;
  }
  return out;
}

}  // namespace uikit
