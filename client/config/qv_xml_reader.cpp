/*
 * Parses XML in place over one UTF-16 buffer. The constructor runs decodeBytes, which walks the
 * text once, writes NULs over the marks that bound names, values and text, and records their
 * positions in linked element and attribute nodes. Nodes therefore hold indexes into the buffer
 * and no strings; getText converts a piece to UTF-8 each time it is asked for. Searches stop at a
 * NUL, so the pass must always go on from behind its latest cut. A construct whose closing mark is
 * missing raises TBXMLException.
 */
#include "client/config/qv_xml_reader.h"

namespace {

constexpr std::u16string_view kCommentStart = u"<!--";
constexpr std::u16string_view kCommentEnd = u"-->";
constexpr std::u16string_view kCDataStart = u"<![CDATA[";
constexpr std::u16string_view kCDataEnd = u"]]>";

// Every code unit that is Unicode white space (all of it sits in the BMP).
bool IsUnicodeSpace(char16_t c) {
  // Wider than TBXML::isspace, which the parser uses: this set includes the no-break space and the
  // line separators, but not the backspace character. Only getText trims with it.
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
         c == 0x205F || c == 0x3000;
}

}  // namespace

// Malformed input never fails; it becomes U+FFFD. A bad or truncated lead byte uses up one byte,
// so E2 82 at the end of the text gives two replacement characters.
std::u16string QVXmlUtf8ToUtf16(std::string_view text) {
  std::u16string out;
  // Enough for any input, since no sequence yields more UTF-16 units than it has bytes; four bytes
  // give two units.
  out.reserve(text.size());
  size_t i = 0;
  auto cont = [&](size_t k) {
    return k < text.size() && (static_cast<unsigned char>(text[k]) & 0xC0) == 0x80;
  };
  while (i < text.size()) {
    const unsigned char b = static_cast<unsigned char>(text[i]);
    char32_t cp = 0xFFFD;
    size_t len = 1;
    // Leads C0 and C1 are left out because they could only encode ASCII in an overlong form.
    if (b < 0x80) {
      cp = b;
    } else if (b >= 0xC2 && b < 0xE0 && cont(i + 1)) {
      cp = ((b & 0x1Fu) << 6) | (text[i + 1] & 0x3F);
      len = 2;
    } else if (b >= 0xE0 && b < 0xF0 && cont(i + 1) && cont(i + 2)) {
      cp = ((b & 0x0Fu) << 12) | ((text[i + 1] & 0x3Fu) << 6) | (text[i + 2] & 0x3F);
      len = 3;
      // Overlong forms and encoded surrogates are replaced as a whole: len stays 3, so ED A0 80
      // gives one U+FFFD and not three.
      if (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
    } else if (b >= 0xF0 && b < 0xF5 && cont(i + 1) && cont(i + 2) && cont(i + 3)) {
      cp = ((b & 0x07u) << 18) | ((text[i + 1] & 0x3Fu) << 12) | ((text[i + 2] & 0x3Fu) << 6) |
           (text[i + 3] & 0x3F);
      len = 4;
      if (cp < 0x10000 || cp > 0x10FFFF) cp = 0xFFFD;
    }
    i += len;
    if (cp >= 0x10000) {
      // Splits the code point into a surrogate pair: U+1F600 leaves F600, whose upper bits 3D give
      // D83D and whose lower ten bits 200 give DE00.
      cp -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(cp));
    }
  }
  return out;
}

std::string QVXmlUtf16ToUtf8(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    char32_t cp = text[i];
    // A high surrogate counts only with a low one right behind it; the extra increment then skips
    // that second half. A lone half becomes U+FFFD.
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    } else if (cp >= 0xD800 && cp <= 0xDFFF) {
      cp = 0xFFFD;
    }
    if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  }
  return out;
}

TBXML::TBXML(std::string_view utf8Text) : TBXML(QVXmlUtf8ToUtf16(utf8Text)) {}

TBXML::TBXML(std::u16string text) : bytes(std::move(text)) { decodeBytes(); }

// Reading outside the buffer gives 0, which acts as the terminator for the scans below, so the
// text needs no NUL of its own at the end.
char16_t TBXML::at(int position) const {
  if (position < 0 || position >= static_cast<int>(bytes.size())) return 0;
  return bytes[static_cast<size_t>(position)];
}

void TBXML::put(int position, char16_t c) {
  if (position < 0 || position >= static_cast<int>(bytes.size())) return;
  bytes[static_cast<size_t>(position)] = c;
}

bool TBXML::isspace(char16_t c) {
  return c == 8 || c == 9 || c == 10 || c == 12 || c == 13 || c == 32;
}

// Stops at the first NUL, including those the parser has written, so after a cut it measures just
// that piece.
int TBXML::strlen(int position) const {
  int n = 0;
  while (at(position + n) != 0) ++n;
  return n;
}

// Returns a position in the whole buffer, not an offset from the start, and -1 for no match. A
// negative start is accepted and gives -1, so the result of a failed search can be passed straight
// in.
int TBXML::strstr(int position, std::u16string_view text) const {
  if (position < 0) return -1;
  // A match lies wholly inside the string: the text holds no NUL.
  for (int p = position; at(p) != 0; ++p) {
    size_t k = 0;
    while (k < text.size() && at(p + static_cast<int>(k)) == text[k]) ++k;
    if (k == text.size()) return p;
  }
  return -1;
}

// For marks that must be present: a miss throws instead of returning -1, which ends the parse.
int TBXML::strstr_s(int position, std::u16string_view text) const {
  const int found = strstr(position, text);
  if (found < 0) throw TBXMLException(QVXmlUtf16ToUtf8(text) + " not found, but should be");
  return found;
}

int TBXML::strpbrk(int position, std::u16string_view chars) const {
  if (position < 0) return -1;
  for (int p = position; at(p) != 0; ++p)
    if (chars.find(at(p)) != std::u16string_view::npos) return p;
  return -1;
}

int TBXML::strpbrk_s(int position, std::u16string_view chars) const {
  const int found = strpbrk(position, chars);
  if (found < 0) throw TBXMLException(QVXmlUtf16ToUtf8(chars) + " not found, but should be");
  return found;
}

int TBXML::strncmp(int position, std::u16string_view text, int count) const {
  for (int i = 0; i < count; ++i) {
    const int a = at(position + i);
    const int b = i < static_cast<int>(text.size()) ? text[static_cast<size_t>(i)] : 0;
    if (a != b) return a - b;
    if (a == 0) return 0;
  }
  return 0;
}

// Unlike strncmp it does not stop when both sides reach a NUL but compares all count units.
int TBXML::memcmp(int position, std::u16string_view text, int count) const {
  for (int i = 0; i < count; ++i) {
    const int a = at(position + i);
    const int b = i < static_cast<int>(text.size()) ? text[static_cast<size_t>(i)] : 0;
    if (a != b) return a - b;
  }
  return 0;
}

// Copies upwards one unit at a time, so overlapping ranges come out right only when the
// destination lies below the source. The calls in this file all move text down.
int TBXML::memcpy(int destination, int source, int count) {
  for (int i = 0; i < count; ++i) put(destination + i, at(source + i));
  return destination + count;
}

void TBXML::memset(int destination, char16_t character, int count) {
  for (int i = 0; i < count; ++i) put(destination + i, character);
}

// Hands out nodes from fixed-size blocks and adds a block when the last slot is taken. The blocks
// are held by pointer, so growing the list never moves a node and links between elements stay
// valid. The first element handed out becomes the root.
TBXMLElement* TBXML::nextAvailableElement() {
  if (!currentElementBuffer || currentElement >= MAX_ELEMENTS - 1) {
    auto block = std::make_unique<TBXMLElementBuffer>();
    block->previous = currentElementBuffer;
    if (currentElementBuffer) currentElementBuffer->next = block.get();
    currentElementBuffer = block.get();
    elementBlocks_.push_back(std::move(block));
    currentElement = 0;
    if (!rootXMLElement) rootXMLElement = &currentElementBuffer->elements[0];
  } else {
    ++currentElement;
  }
  return &currentElementBuffer->elements[currentElement];
}

TBXMLAttribute* TBXML::nextAvailableAttribute() {
  if (!currentAttributeBuffer || currentAttribute >= MAX_ATTRIBUTES - 1) {
    auto block = std::make_unique<TBXMLAttributeBuffer>();
    block->previous = currentAttributeBuffer;
    if (currentAttributeBuffer) currentAttributeBuffer->next = block.get();
    currentAttributeBuffer = block.get();
    attributeBlocks_.push_back(std::move(block));
    currentAttribute = 0;
  } else {
    ++currentAttribute;
  }
  return &currentAttributeBuffer->attributes[currentAttribute];
}

// Removes each "<![CDATA[" and its "]]>" from the NUL-ended value.
void TBXML::unwrapValueCData(int valueStart) {
  // Each removal moves the rest of the value down, including its NUL, hence the + 1. With a, a
  // section holding b, and then c, dropping the opening mark and then the closing one leaves abc.
  // The search resumes at the closing position, so section content is not scanned again.
  int from = valueStart;
  for (int open = strstr(from, kCDataStart); open >= 0; open = strstr(from, kCDataStart)) {
    memcpy(open, open + 9, strlen(open + 9) + 1);
    const int close = strstr_s(open, kCDataEnd);
    memcpy(close, close + 3, strlen(close + 3) + 1);
    from = close;
  }
}

void TBXML::decodeBytes() {
  int search = 0;
  // The innermost element still open; new elements are attached to it. Null outside the root.
  TBXMLElement* parent = nullptr;
  for (;;) {
    // Anything before the first tag is passed over, and running out of tags is the normal end of
    // the loop.
    const int lt = strstr(search, u"<");
    if (lt < 0) break;

    if (strncmp(lt, kCommentStart, 4) == 0) {
      // The search for the end begins behind the four opening characters, so their dashes cannot
      // double as the closing mark.
      search = strstr_s(lt + 4, kCommentEnd) + 3;
      continue;
    }

    if (strncmp(lt, kCDataStart, 9) == 0) {
      const int sectionEnd = strstr_s(lt + 9, kCDataEnd);
      // Finds the next real tag after this section and any that follow it. Their text is moved as
      // one block, so neighbouring sections holding a and b join to ab with no gap between them.
      int next = strstr_s(sectionEnd, u"<");
      while (strncmp(next, kCDataStart, 9) == 0) {
        const int end = strstr_s(next + 9, kCDataEnd);
        next = strstr_s(end, u"<");
      }
      // Slides the content over the 9-unit opening mark. For content x<y at 12 with lt at 3, it
      // lands at 3 to 5 and the search resumes at 6, so the < inside it is never taken for a tag.
      memcpy(lt, lt + 9, sectionEnd - lt - 9);
      search = sectionEnd - 9;
      memcpy(search, sectionEnd + 3, next - sectionEnd - 3);
      // Dropping the marks frees 9 + 3 units just before the next tag. They become spaces, which
      // keeps every later position unchanged and is trimmed off with the text.
      memset(next - 12, u' ', 12);
      continue;
    }

    int tagEnd = strpbrk_s(lt + 1, u"<>");
    // A > inside a CDATA section in an attribute value must not end the tag, so whole sections are
    // stepped over.
    while (strncmp(tagEnd, kCDataStart, 9) == 0) {
      const int end = strstr_s(tagEnd, kCDataEnd);
      tagEnd = strpbrk_s(end + 3, u"<>");
    }
    // Cuts the buffer at both ends of the tag: the first NUL ends the name and attributes, the
    // second ends the text in front of the tag. The search has to restart behind tagEnd, because
    // scans stop at these NULs.
    put(tagEnd, 0);
    put(lt, 0);
    search = tagEnd + 1;
    const int nameStart = lt + 1;
    const char16_t first = at(nameStart);

    // Declarations and document types produce no node.
    if (first == u'?' || first == u'!') continue;

    if (first == u'/') {
      // A closing tag closes the innermost open element; its name is not compared. With nothing
      // open it is passed over.
      if (!parent) continue;
      if (parent->text != -1) {
        int start = parent->text;
        while (isspace(at(start))) ++start;
        parent->text = start;
        // Trailing blanks are overwritten with NULs, while leading ones are skipped by moving the
        // start. Text made up of blanks alone ends up empty, not absent.
        for (int last = start + strlen(start) - 1; last > start && isspace(at(last)); --last)
          put(last, 0);
      }
      parent = parent->parentElement;
      // Once a child with its own closing tag has ended, the parent's text position is dropped, so
      // text in front of such a child is not kept.
      if (parent && parent->firstChild) parent->text = -1;
      continue;
    }

    // Must be read before the name is cut below, since in a tag without attributes the slash
    // itself is overwritten.
    const bool selfClosing = at(tagEnd - 1) == u'/';
    TBXMLElement* element = nextAvailableElement();
    element->name = nameStart;
    if (parent) {
      // The parent's currentChild is its last child, so appending needs no walk along the
      // siblings. An element outside any parent is linked to nothing.
      if (parent->currentChild) {
        parent->currentChild->nextSibling = element;
        element->previousSibling = parent->currentChild;
      } else {
        parent->firstChild = element;
      }
      parent->currentChild = element;
      element->parentElement = parent;
    }

    // No space or slash means there are no attributes, and the NUL at tagEnd already ends the
    // name.
    const int nameEnd = strpbrk(nameStart, u" /");
    if (nameEnd >= 0) {
      put(nameEnd, 0);
      int mode = TBXML_ATTRIBUTE_NAME_START;
      int attrName = -1;
      int attrValue = -1;
      char16_t quote = 0;
      TBXMLAttribute* lastAttribute = nullptr;
      // A small state machine over the rest of the tag. For id="7" the = is cut to end the name,
      // the value starts behind the first quote, and the second quote is cut and creates the node.
      // A name without a quoted value therefore never becomes an attribute.
      for (int p = nameEnd + 1; p <= tagEnd; ++p) {
        const char16_t c = at(p);
        switch (mode) {
          case TBXML_ATTRIBUTE_NAME_START:
            if (!isspace(c)) {
              attrName = p;
              mode = TBXML_ATTRIBUTE_NAME_END;
            }
            break;
          case TBXML_ATTRIBUTE_NAME_END:
            if (isspace(c) || c == u'=') {
              put(p, 0);
              mode = TBXML_ATTRIBUTE_VALUE_START;
            }
            break;
          case TBXML_ATTRIBUTE_VALUE_START:
            if (c == u'"' || c == u'\'') {
              attrValue = p + 1;
              // Remembering which quote opened the value lets the other kind appear inside it, as
              // in "it's".
              quote = c;
              mode = TBXML_ATTRIBUTE_VALUE_END;
            }
            break;
          case TBXML_ATTRIBUTE_VALUE_END:
            // Within a CDATA section a quote is plain content, so the end of the value is not
            // looked for until the section closes.
            if (c == u'<' && strncmp(p, kCDataStart, 9) == 0) {
              mode = TBXML_ATTRIBUTE_CDATA_END;
            } else if (c == quote) {
              put(p, 0);
              // Comes after the quote was cut, because the unwrapping measures the value up to its
              // NUL. It only moves text that the loop has already passed.
              unwrapValueCData(attrValue);
              TBXMLAttribute* attribute = nextAvailableAttribute();
              attribute->name = attrName;
              attribute->value = attrValue;
              if (lastAttribute)
                lastAttribute->next = attribute;
              else
                element->firstAttribute = attribute;
              lastAttribute = attribute;
              mode = TBXML_ATTRIBUTE_NAME_START;
            }
            break;
          case TBXML_ATTRIBUTE_CDATA_END:
            if (c == u']' && strncmp(p, kCDataEnd, 3) == 0) mode = TBXML_ATTRIBUTE_VALUE_END;
            break;
        }
      }
    }

    // A self-closing element never becomes the parent, so the tag after it is its sibling. For
    // others the text starts right behind the tag and is ended when the next tag's < is cut.
    if (!selfClosing) {
      parent = element;
      if (at(tagEnd + 1) != u'>') element->text = tagEnd + 1;
    }
  }
}

// Returns a trimmed copy of the piece up to its NUL, or an empty string for a position outside the
// buffer. Entity references are returned as they stand in the text.
std::string TBXML::getText(int position) const {
  if (position < 0 || position >= static_cast<int>(bytes.size())) return {};
  int start = position;
  int end = position + strlen(position);
  while (start < end && IsUnicodeSpace(at(start))) ++start;
  while (end > start && IsUnicodeSpace(at(end - 1))) --end;
  return QVXmlUtf16ToUtf8(std::u16string_view(bytes).substr(static_cast<size_t>(start),
                                                             static_cast<size_t>(end - start)));
}

// Looks at direct children only and matches the full name with case. Together with nextSibling,
// which starts behind the given element, it walks all children of one name in document order.
TBXMLElement* TBXML::childElement(std::string_view aName, const TBXMLElement* aParentXMLElement) const {
  if (!aParentXMLElement) return nullptr;
  for (TBXMLElement* child = aParentXMLElement->firstChild; child; child = child->nextSibling)
    if (elementName(child) == aName) return child;
  return nullptr;
}

TBXMLElement* TBXML::nextSibling(std::string_view aName, const TBXMLElement* aXMLElement) const {
  if (!aXMLElement) return nullptr;
  for (TBXMLElement* next = aXMLElement->nextSibling; next; next = next->nextSibling)
    if (elementName(next) == aName) return next;
  return nullptr;
}

// An absent element, one without text and one with empty text all give an empty string.
std::string TBXML::textForElement(const TBXMLElement* element) const {
  return element && element->text != -1 ? getText(element->text) : std::string();
}

std::string TBXML::elementName(const TBXMLElement* element) const {
  return element && element->name != -1 ? getText(element->name) : std::string();
}

std::string TBXML::attributeName(const TBXMLAttribute* attribute) const {
  return attribute && attribute->name != -1 ? getText(attribute->name) : std::string();
}

std::string TBXML::attributeValue(const TBXMLAttribute* attribute) const {
  return attribute && attribute->value != -1 ? getText(attribute->value) : std::string();
}

// An empty optional means that the attribute is absent, while an attribute written with an empty
// value gives an empty string. If a name occurs twice, the first one answers.
std::optional<std::string> TBXML::valueOfAttributeForElement(std::string_view aName,
                                                             const TBXMLElement* aXMLElement) const {
  if (!aXMLElement) return std::nullopt;
  for (const TBXMLAttribute* a = aXMLElement->firstAttribute; a; a = a->next)
    if (attributeName(a) == aName) return attributeValue(a);
  return std::nullopt;
}
