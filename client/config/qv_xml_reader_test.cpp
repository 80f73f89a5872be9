/*
 * Feeds small literal documents to TBXML and checks the tree, the trimmed texts, the attributes,
 * the errors and the character-buffer helpers. Parsing happens in the constructor, so each test
 * builds its own reader and then queries it, by name or through the raw element links. Element
 * pointers lead into blocks the reader owns, so a test must keep the reader alive while it uses
 * them.
 */
#include "client/config/qv_xml_reader.h"

#include <gtest/gtest.h>

namespace {

// The text of the element reached by a path of child names from the root.
std::string TextAt(const TBXML& xml, std::initializer_list<std::string_view> path) {
  const TBXMLElement* e = xml.GetRootXMLElement();
  // A name that is not found gives nullptr, and childElement answers nullptr for a null parent, so
  // a miss anywhere on the path carries through to the check below.
  for (std::string_view name : path) e = xml.childElement(name, e);
  // EXPECT rather than ASSERT, because a fatal assertion needs a function returning void. After a
  // miss the next line still runs and yields an empty string.
  EXPECT_NE(e, nullptr);
  return xml.textForElement(e);
}

TEST(TBXML, RowsAreWalkedThroughTheRawSiblingLink) {
  TBXML xml("<t><row><id> 7 </id></row><row><id>8</id></row><other><id>9</id></other></t>");
  const TBXMLElement* row = xml.childElement("row", xml.GetRootXMLElement());
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(xml.textForElement(xml.childElement("id", row)), "7");
  ASSERT_NE(row->nextSibling, nullptr);
  EXPECT_EQ(xml.textForElement(xml.childElement("id", row->nextSibling)), "8");
  // The raw link takes any name; the named query skips to a matching one.
  EXPECT_EQ(xml.elementName(row->nextSibling->nextSibling), "other");
  // The search starts after the given element: it passes over the second row and stops at the
  // third child.
  EXPECT_EQ(xml.nextSibling("other", row), row->nextSibling->nextSibling);
  EXPECT_EQ(xml.nextSibling("none", row), nullptr);
  EXPECT_EQ(row->nextSibling->previousSibling, row);
  EXPECT_EQ(row->parentElement, xml.GetRootXMLElement());
}

struct TextCase {
  const char* what;
  const char* document;
  // The list does not own its names. Their array lives as long as the cases table, because the
  // table is brace-initialised in place; a case copied out must not outlive it.
  std::initializer_list<std::string_view> path;
  const char* text;
};

TEST(TBXML, ElementTextsIncludingTheQuirks) {
  const TextCase cases[] = {
      {"trimmed text", "<a><b>\n\t x y \r\n</b></a>", {"b"}, "x y"},
      {"child closed by its own tag clears the parent's text", "<a><p>x<c>1</c></p></a>", {"p"}, ""},
      {"self-closing child keeps the parent's text", "<a><p>x<c/></p></a>", {"p"}, "x"},
      {"character data keeps a less-than sign", "<a><b><![CDATA[1<2]]></b></a>", {"b"}, "1<2"},
      {"two character-data sections join", "<a><b><![CDATA[x]]><![CDATA[y]]></b></a>", {"b"}, "xy"},
      {"text around character data", "<a><b>p <![CDATA[<q>]]> r</b></a>", {"b"}, "p <q> r"},
      {"a comment stays in the text", "<a><b>x<!-- c --></b></a>", {"b"}, "x<!-- c -->"},
      {"entities are not decoded", "<a><b>&amp;&lt;</b></a>", {"b"}, "&amp;&lt;"},
      {"stray > in text", "<a><b>1 > 0</b></a>", {"b"}, "1 > 0"},
      {"closing tags are not matched", "<a><b>v</x><c>w</c></a>", {"c"}, "w"},
      {"declaration and doctype are skipped", "<?xml version='1.0'?><!DOCTYPE a><a><b>1</b></a>", {"b"}, "1"},
      {"unicode white space trimmed", "<a><b>\xE3\x80\x80z\xC2\xA0</b></a>", {"b"}, "z"},
      {"non-ASCII text", "<a><b>\xE4\xBD\xA0\xE5\xA5\xBD</b></a>", {"b"}, "\xE4\xBD\xA0\xE5\xA5\xBD"},
      {"vertical tab is kept by the closing trim but not by getText", "<a><b>\vq</b></a>", {"b"}, "q"},
  };
  for (const TextCase& c : cases) {
    // Adds the case's description to a failure, since the assertion itself sits in a shared loop.
    SCOPED_TRACE(c.what);
    TBXML xml(c.document);
    EXPECT_EQ(TextAt(xml, c.path), c.text);
  }
}

TEST(TBXML, AttributesAndNames) {
  TBXML xml("<r><e a='1' b=\"it's\"/></r>");
  const TBXMLElement* e = xml.childElement("e", xml.GetRootXMLElement());
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(xml.valueOfAttributeForElement("a", e), "1");
  EXPECT_EQ(xml.valueOfAttributeForElement("b", e), "it's");
  // A missing attribute gives nullopt, which keeps it apart from an attribute whose value is
  // empty.
  EXPECT_EQ(xml.valueOfAttributeForElement("c", e), std::nullopt);
  ASSERT_NE(e->firstAttribute, nullptr);
  EXPECT_EQ(xml.attributeName(e->firstAttribute), "a");
  ASSERT_NE(e->firstAttribute->next, nullptr);
  EXPECT_EQ(e->firstAttribute->next->next, nullptr);
  EXPECT_EQ(e->firstChild, nullptr);
  // A position of -1 means no text, and textForElement turns it into an empty string.
  EXPECT_EQ(e->text, -1);
  EXPECT_EQ(xml.textForElement(e), "");

  // A tab after the name does not end it: no attributes, whole tag as name.
  TBXML tabbed("<r><e\ta='1'>x</e><f\nb='2'>y</f></r>");
  EXPECT_EQ(tabbed.childElement("e", tabbed.GetRootXMLElement()), nullptr);
  // The whole tag became the name, so a lookup by "e" cannot reach this element; the raw child
  // link does.
  const TBXMLElement* first = tabbed.GetRootXMLElement()->firstChild;
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->firstAttribute, nullptr);
  EXPECT_EQ(tabbed.elementName(first), "e\ta='1'");

  // Character data inside a value is unwrapped; quotes of the other kind stay;
  // a value without a closing quote and a bare name are dropped.
  TBXML mixed("<r v='<![CDATA[a>b]]>c' w=\"x'y\" z bare='open/>");
  const TBXMLElement* root = mixed.GetRootXMLElement();
  // The > inside the character data does not end the tag, and the c after the section joins the
  // unwrapped a>b.
  EXPECT_EQ(mixed.valueOfAttributeForElement("v", root), "a>bc");
  EXPECT_EQ(mixed.valueOfAttributeForElement("w", root), "x'y");
  EXPECT_EQ(mixed.valueOfAttributeForElement("z", root), std::nullopt);
  EXPECT_EQ(mixed.valueOfAttributeForElement("bare", root), std::nullopt);
}

TEST(TBXML, DocumentsWithoutElementsAndErrors) {
  for (const char* doc : {"", "plain text", "<!-- only -->", "<?xml version='1.0'?>"}) {
    SCOPED_TRACE(doc);
    TBXML xml(doc);
    EXPECT_EQ(xml.GetRootXMLElement(), nullptr);
    // The null root goes straight into the query, so callers may chain lookups on a document
    // without elements.
    EXPECT_EQ(xml.childElement("row", xml.GetRootXMLElement()), nullptr);
    EXPECT_EQ(xml.textForElement(nullptr), "");
  }
  // A document may end right after a comment.
  TBXML ends("<a><b>1</b></a><!-- end -->");
  EXPECT_EQ(TextAt(ends, {"b"}), "1");

  struct Bad {
    const char* document;
    const char* message;
  };
  for (const Bad& b : {Bad{"<a><!-- never closed</a>", "--> not found, but should be"},
                       Bad{"<a><![CDATA[open</a>", "]]> not found, but should be"},
                       Bad{"<a><b", "<> not found, but should be"}}) {
    SCOPED_TRACE(b.document);
    try {
      // Building the reader is the whole test. Only TBXMLException is caught, so another exception
      // type fails the test too.
      TBXML xml(b.document);
      ADD_FAILURE() << "no error";
    } catch (const TBXMLException& e) {
      EXPECT_STREQ(e.what(), b.message);
    }
  }
}

TEST(TBXML, TrailingNulsAndBlocksOfSlots) {
  std::string doc = "<a><b>x</b></a>";
  // The NULs count towards the string's length and reach the reader; passed as a plain char
  // pointer, the document would end before them.
  doc.append(16, '\0');
  TBXML padded(doc);
  EXPECT_EQ(TextAt(padded, {"b"}), "x");

  // More elements and attributes than one block holds, all linked in order.
  std::string big = "<t>";
  // One t, 250 rows and 250 v make 501 elements, at least six blocks of 100; the 250 attributes
  // need at least three.
  for (int i = 0; i < 250; ++i) big += "<row n='" + std::to_string(i) + "'><v>" + std::to_string(i) + "</v></row>";
  big += "</t>";
  TBXML xml(big);
  int count = 0;
  for (const TBXMLElement* row = xml.childElement("row", xml.GetRootXMLElement()); row; row = row->nextSibling) {
    // The counter is also the expected value, so a lost, repeated or reordered row at a block
    // boundary shows up here.
    EXPECT_EQ(xml.textForElement(xml.childElement("v", row)), std::to_string(count));
    EXPECT_EQ(xml.valueOfAttributeForElement("n", row), std::to_string(count));
    ++count;
  }
  EXPECT_EQ(count, 250);
}

TEST(TBXML, BufferHelpers) {
  // The explicit length 5 keeps the inner NUL and what follows it: a, b, NUL, c, d at positions 0
  // to 4.
  TBXML xml(std::u16string(u"ab\0cd", 5));  // no element: nothing rewritten
  EXPECT_EQ(xml.strlen(0), 2);
  EXPECT_EQ(xml.strlen(3), 2);
  EXPECT_EQ(xml.strstr(0, u"b"), 1);
  EXPECT_EQ(xml.strstr(0, u"c"), -1);  // stops at the NUL
  EXPECT_EQ(xml.strstr(3, u"d"), 4);
  EXPECT_EQ(xml.strpbrk(0, u"xb"), 1);
  EXPECT_EQ(xml.strpbrk(3, u"a"), -1);
  EXPECT_THROW(xml.strstr_s(0, u"zz"), TBXMLException);
  EXPECT_EQ(xml.strncmp(0, u"ab", 2), 0);
  EXPECT_EQ(xml.strncmp(0, u"ax", 0), 0);
  EXPECT_LT(xml.strncmp(0, u"ac", 2), 0);
  EXPECT_EQ(xml.strncmp(3, u"cd", 3), 0);  // the buffer's end reads as NUL
  EXPECT_NE(xml.memcmp(0, u"abc", 3), 0);       // NUL is compared, not an end
  // The result is the difference of the first unequal characters: past c and d the buffer reads as
  // 0, against e.
  EXPECT_EQ(xml.strncmp(3, u"cdef", 4), -'e');
  // Backspace (8) counts as white space here and vertical tab (11) does not, unlike in the C
  // library's isspace.
  EXPECT_TRUE(TBXML::isspace(8));
  EXPECT_FALSE(TBXML::isspace(11));
  EXPECT_EQ(xml.getText(99), "");
}

}  // namespace
