/*
 * Reads an XML text by recursive descent in one forward pass and builds a tree of elements that
 * own copies of their names and texts. A parser object holds the text and a cursor, which every
 * step moves forward. One recursive function reads an element from its opening '<' to its end tag
 * and calls itself for each child. Errors are thrown from any depth and caught in a single place,
 * where they become a null root and a message.
 */
#include "client/ui/qv_ui_xml.h"

#include <cctype>
#include <cstdint>
#include <stdexcept>

namespace {

// Bounds the recursion and so the call stack. The root is at depth 0, so 65 nested levels pass and
// the 66th fails.
constexpr int kMaxDepth = 64;

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
// The casts matter: std::isalnum is undefined for negative values. Bytes from 0x80 up are accepted
// as they are, so UTF-8 names pass undecoded.
bool IsNameChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.' || c == ':' ||
         static_cast<unsigned char>(c) >= 0x80;
}

std::string Trim(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && IsSpace(s[b])) ++b;
  while (e > b && IsSpace(s[e - 1])) --e;
  return std::string(s.substr(b, e - b));
}

// Expects a code point up to 0x10FFFF, which the caller has checked. For example 0xE9 takes the
// second branch: 0xC0 | 3 and 0x80 | 0x29 give the bytes C3 A9.
void AppendUtf8(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

class Parser {
 public:
  // Keeps a view, not a copy, so the text must outlive the parser.
  explicit Parser(std::string_view s) : s_(s) {}

  std::string_view s_;
  size_t p_ = 0;

  // The offset is the cursor's, counted after any byte order mark. For a bad entity it is the
  // start of the text run, because the cursor moves only after decoding.
  [[noreturn]] void Fail(const std::string& why) {
    throw std::runtime_error(why + " at offset " + std::to_string(p_));
  }
  bool StartsWith(std::string_view t) const { return s_.substr(p_, t.size()) == t; }
  void SkipSpace() {
    while (p_ < s_.size() && IsSpace(s_[p_])) ++p_;
  }
  void SkipPast(std::string_view end) {
    size_t at = s_.find(end, p_);
    if (at == std::string_view::npos) Fail("unterminated markup");
    p_ = at + end.size();
  }
  // Skips comments, declarations and processing instructions.
  bool SkipMisc() {
    // Must be tested before the plain "<!" below, which would end a comment at the first '>'
    // inside it.
    if (StartsWith("<!--")) {
      SkipPast("-->");
      return true;
    }
    if (StartsWith("<?")) {
      SkipPast("?>");
      return true;
    }
    if (StartsWith("<!")) {
      SkipPast(">");
      return true;
    }
    return false;
  }
  std::string Name() {
    size_t b = p_;
    while (p_ < s_.size() && IsNameChar(s_[p_])) ++p_;
    if (b == p_) Fail("expected a name");
    return std::string(s_.substr(b, p_ - b));
  }
  std::string Decode(std::string_view raw) {
    std::string out;
    for (size_t i = 0; i < raw.size(); ++i) {
      if (raw[i] != '&') {
        out += raw[i];
        continue;
      }
      size_t semi = raw.find(';', i);
      if (semi == std::string_view::npos) Fail("bad entity");
      std::string_view ent = raw.substr(i + 1, semi - i - 1);
      if (ent == "lt") out += '<';
      else if (ent == "gt") out += '>';
      else if (ent == "amp") out += '&';
      else if (ent == "quot") out += '"';
      else if (ent == "apos") out += '\'';
      else if (!ent.empty() && ent[0] == '#') {
        uint32_t cp = 0;
        const bool hex = ent.size() > 1 && (ent[1] == 'x' || ent[1] == 'X');
        std::string_view digits = ent.substr(hex ? 2 : 1);
        // Eight digits at most keep the sum within 32 bits even in hex (0xFFFFFFFF), so the range
        // check below sees the true value and not a wrapped one.
        if (digits.empty() || digits.size() > 8) Fail("bad character reference");
        for (char c : digits) {
          int d = std::isdigit(static_cast<unsigned char>(c)) ? c - '0'
                  : hex && std::isxdigit(static_cast<unsigned char>(c))
                      ? std::tolower(static_cast<unsigned char>(c)) - 'a' + 10
                      : -1;
          if (d < 0) Fail("bad character reference");
          // For "&#x41;" this gives 4, then 4 * 16 + 1 = 65, the letter A.
          cp = cp * (hex ? 16 : 10) + static_cast<uint32_t>(d);
        }
        if (cp > 0x10FFFF) Fail("bad character reference");
        AppendUtf8(out, cp);
      } else {
        Fail("unknown entity");
      }
      // Stops on the semicolon; the loop's own step then moves past it.
      i = semi;
    }
    return out;
  }
};

}  // namespace

const QVUIXmlElement* QVUIXmlElement::FirstChild(std::string_view name) const {
  for (const auto& c : children_)
    if (c->name_ == name) return c.get();
  return nullptr;
}

QVUIXmlDocument QVUIXmlDocument::Parse(std::string_view text) {
  QVUIXmlDocument doc;
  // Drops a UTF-8 byte order mark, which would otherwise count as text outside the root element.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  Parser ps(text);
  // A local class: it may reach the element's private members.
  struct Local {
    // Expects the cursor on the element's '<' and leaves it just past the element's end.
    static std::unique_ptr<QVUIXmlElement> Element(Parser& ps, int depth) {
      if (depth > kMaxDepth) ps.Fail("nesting too deep");
      ++ps.p_;  // '<'
      auto el = std::make_unique<QVUIXmlElement>();
      el->name_ = ps.Name();
      // Attributes are skipped (quoted values may hold '>').
      for (;;) {
        ps.SkipSpace();
        if (ps.p_ >= ps.s_.size()) ps.Fail("unterminated tag");
        char c = ps.s_[ps.p_];
        if (c == '/') {
          if (!ps.StartsWith("/>")) ps.Fail("bad tag end");
          ps.p_ += 2;
          // A self-closing element returns here with no text and no children.
          return el;
        }
        if (c == '>') {
          ++ps.p_;
          break;
        }
        ps.Name();
        ps.SkipSpace();
        if (ps.p_ >= ps.s_.size() || ps.s_[ps.p_] != '=') ps.Fail("expected '='");
        ++ps.p_;
        ps.SkipSpace();
        if (ps.p_ >= ps.s_.size() || (ps.s_[ps.p_] != '"' && ps.s_[ps.p_] != '\'')) ps.Fail("expected a quote");
        // The value ends only at the same kind of quote, so a double-quoted value may hold
        // apostrophes.
        const char q = ps.s_[ps.p_++];
        size_t end = ps.s_.find(q, ps.p_);
        if (end == std::string_view::npos) ps.Fail("unterminated attribute");
        ps.p_ = end + 1;
      }
      for (;;) {
        if (ps.p_ >= ps.s_.size()) ps.Fail("missing end tag of <" + el->name_ + ">");
        if (ps.StartsWith("</")) {
          ps.p_ += 2;
          std::string closing = ps.Name();
          if (closing != el->name_) ps.Fail("end tag </" + closing + "> does not match <" + el->name_ + ">");
          ps.SkipSpace();
          if (ps.p_ >= ps.s_.size() || ps.s_[ps.p_] != '>') ps.Fail("bad end tag");
          ++ps.p_;
          break;
        }
        // Has to come before SkipMisc, which would take the "<!" for a declaration and throw the
        // content away. The content is added as it stands, without decoding entities.
        if (ps.StartsWith("<![CDATA[")) {
          ps.p_ += 9;
          size_t end = ps.s_.find("]]>", ps.p_);
          if (end == std::string_view::npos) ps.Fail("unterminated CDATA");
          el->text_ += std::string(ps.s_.substr(ps.p_, end - ps.p_));
          ps.p_ = end + 3;
          continue;
        }
        if (ps.SkipMisc()) continue;
        if (ps.s_[ps.p_] == '<') {
          auto child = Element(ps, depth + 1);
          // The previous child is linked before the new one is stored. The pointer stays good
          // after the move, since only its owner changes, not the element's address.
          if (!el->children_.empty()) el->children_.back()->next_ = child.get();
          el->children_.push_back(std::move(child));
          continue;
        }
        size_t next = ps.s_.find('<', ps.p_);
        // With no further '<' the text runs to the end, and the next round fails with the missing
        // end tag.
        if (next == std::string_view::npos) next = ps.s_.size();
        el->text_ += ps.Decode(ps.s_.substr(ps.p_, next - ps.p_));
        ps.p_ = next;
      }
      // Trimmed once at the end, so pieces around children are joined with their inner spaces:
      // "<a> x <b/>y </a>" gives "x y".
      el->text_ = Trim(el->text_);
      return el;
    }
  };
  try {
    for (;;) {
      ps.SkipSpace();
      if (ps.p_ >= ps.s_.size()) ps.Fail("no root element");
      if (ps.SkipMisc()) continue;
      if (ps.s_[ps.p_] != '<') ps.Fail("text outside the root element");
      break;
    }
    doc.root_ = Local::Element(ps, 0);
  } catch (const std::exception& e) {
    doc.root_.reset();
    doc.error_ = e.what();
  }
  return doc;
}
