#pragma once
// A small reader for the UI's XML text tables: elements with their text,
// nested elements and next-sibling walking. Attributes, comments,
// declarations and CDATA-free processing instructions are skipped; the five
// predefined entities and numeric character references are decoded. A
// malformed text gives no root (and a message saying why).

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class QVUIXmlElement {
 public:
  const std::string& name() const { return name_; }
  // The element's own text (its character data, trimmed); "" for none.
  const std::string& text() const { return text_; }
  // The first child element with exactly that name; nullptr for none.
  const QVUIXmlElement* FirstChild(std::string_view name) const;
  // The next element on the same level, whatever its name; nullptr after the last.
  const QVUIXmlElement* NextSibling() const { return next_; }
  const std::vector<std::unique_ptr<QVUIXmlElement>>& children() const { return children_; }

 private:
  friend class QVUIXmlDocument;
  std::string name_;
  std::string text_;
  std::vector<std::unique_ptr<QVUIXmlElement>> children_;
  const QVUIXmlElement* next_ = nullptr;
};

class QVUIXmlDocument {
 public:
  // nullptr root and a non-empty error for an empty or broken text.
  static QVUIXmlDocument Parse(std::string_view text);

  const QVUIXmlElement* root() const { return root_.get(); }
  const std::string& error() const { return error_; }

 private:
  std::unique_ptr<QVUIXmlElement> root_;
  std::string error_;
};
