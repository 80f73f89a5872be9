#pragma once
// TBXML: the client's small in-place XML reader for its machine-written text
// tables. One pass over a copy of the document builds a tree of elements and
// attributes whose names and texts stay positions in the character buffer.
// Not a conforming parser: no entities, encodings, namespaces or DTD, and
// closing tags are not matched against their opening tags. A closed child
// clears its parent's text; only an unclosed comment, character-data section
// or tag is an error (TBXMLException). Each document belongs to one caller.

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

class TBXMLException : public std::runtime_error {
 public:
  static constexpr int64_t serialVersionUID = 1;
  explicit TBXMLException(const std::string& message) : std::runtime_error(message) {}
};

struct TBXMLAttribute {
  int name = -1;
  int value = -1;
  TBXMLAttribute* next = nullptr;
};

struct TBXMLElement {
  int name = -1;
  int text = -1;
  TBXMLAttribute* firstAttribute = nullptr;
  TBXMLElement* parentElement = nullptr;
  TBXMLElement* firstChild = nullptr;
  TBXMLElement* currentChild = nullptr;
  TBXMLElement* nextSibling = nullptr;
  TBXMLElement* previousSibling = nullptr;
};

class TBXML {
 public:
  static constexpr int MAX_ELEMENTS = 100;
  static constexpr int MAX_ATTRIBUTES = 100;
  static constexpr int TBXML_ATTRIBUTE_NAME_START = 0;
  static constexpr int TBXML_ATTRIBUTE_NAME_END = 1;
  static constexpr int TBXML_ATTRIBUTE_VALUE_START = 2;
  static constexpr int TBXML_ATTRIBUTE_VALUE_END = 3;
  static constexpr int TBXML_ATTRIBUTE_CDATA_END = 4;

  struct TBXMLElementBuffer {
    TBXMLElement elements[MAX_ELEMENTS];
    TBXMLElementBuffer* next = nullptr;
    TBXMLElementBuffer* previous = nullptr;
  };
  struct TBXMLAttributeBuffer {
    TBXMLAttribute attributes[MAX_ATTRIBUTES];
    TBXMLAttributeBuffer* next = nullptr;
    TBXMLAttributeBuffer* previous = nullptr;
  };

  // Parses at once; throws TBXMLException for an unclosed comment,
  // character-data section or tag. UTF-8 input (bad bytes become U+FFFD).
  explicit TBXML(std::string_view utf8Text);
  explicit TBXML(std::u16string text);

  TBXML(const TBXML&) = delete;
  TBXML& operator=(const TBXML&) = delete;
  TBXML(TBXML&&) = default;
  TBXML& operator=(TBXML&&) = default;

  TBXMLElement* GetRootXMLElement() const { return rootXMLElement; }

  // The first child of the parent (or sibling after the element) whose
  // trimmed name is exactly aName; nullptr when none or when given none.
  TBXMLElement* childElement(std::string_view aName, const TBXMLElement* aParentXMLElement) const;
  TBXMLElement* nextSibling(std::string_view aName, const TBXMLElement* aXMLElement) const;

  // Trimmed texts, UTF-8; empty for none.
  std::string textForElement(const TBXMLElement* element) const;
  std::string elementName(const TBXMLElement* element) const;
  std::string attributeName(const TBXMLAttribute* attribute) const;
  std::string attributeValue(const TBXMLAttribute* attribute) const;
  // The value of the element's first attribute named aName, in tag order.
  std::optional<std::string> valueOfAttributeForElement(std::string_view aName,
                                                        const TBXMLElement* aXMLElement) const;

  // The string at the position, trimmed of Unicode white space.
  std::string getText(int position) const;

  // Character-buffer helpers; a string at a position runs to the first NUL
  // or the buffer's end, and nothing past the buffer is ever read.
  int strlen(int position) const;
  int strstr(int position, std::u16string_view text) const;
  int strstr_s(int position, std::u16string_view text) const;
  int strpbrk(int position, std::u16string_view chars) const;
  int strpbrk_s(int position, std::u16string_view chars) const;
  int strncmp(int position, std::u16string_view text, int count) const;
  int memcmp(int position, std::u16string_view text, int count) const;
  int memcpy(int destination, int source, int count);
  void memset(int destination, char16_t character, int count);
  static bool isspace(char16_t c);

  const std::u16string& buffer() const { return bytes; }

 private:
  void decodeBytes();
  TBXMLElement* nextAvailableElement();
  TBXMLAttribute* nextAvailableAttribute();
  char16_t at(int position) const;
  void put(int position, char16_t c);
  void unwrapValueCData(int valueStart);

  std::u16string bytes;
  TBXMLElement* rootXMLElement = nullptr;
  TBXMLElementBuffer* currentElementBuffer = nullptr;
  TBXMLAttributeBuffer* currentAttributeBuffer = nullptr;
  int currentElement = 0;
  int currentAttribute = 0;
  std::vector<std::unique_ptr<TBXMLElementBuffer>> elementBlocks_;
  std::vector<std::unique_ptr<TBXMLAttributeBuffer>> attributeBlocks_;
};

// UTF-8 and UTF-16 conversions of the reader (bad input becomes U+FFFD).
std::u16string QVXmlUtf8ToUtf16(std::string_view text);
std::string QVXmlUtf16ToUtf8(std::u16string_view text);
