// The XML document class: selection, attributes, element creation and faithful saving.

#include "core/deploy/TXMLCtrl.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace testsupport;

namespace {

// The document mixes a declaration, a comment, CRLF line ends, a default namespace on list and a
// self-closing element, so a byte-exact save must keep each of them.
const char* kDoc = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                   "<!-- kept -->\r\n"
                   "<root>\r\n"
                   "  <list xmlns=\"urn:a\">\r\n"
                   "    <item Port=\"1\">x</item>\r\n"
                   "  </list>\r\n"
                   "  <plain/>\r\n"
                   "</root>\r\n";

TEST(TXMLCtrl, SavingWithoutChangesKeepsEveryByte) {
    TempDir dir;
    WriteFile(dir.path() + "a.xml", kDoc);
    core::TXMLCtrl xml;
    ASSERT_TRUE(xml.LoadFromFile(dir.path() + "a.xml"));
    EXPECT_EQ(xml.FileName(), dir.path() + "a.xml");
    // Save writes back to the file name used when loading.
    ASSERT_TRUE(xml.Save());
    EXPECT_EQ(ReadFile(dir.path() + "a.xml"), kDoc);
}

TEST(TXMLCtrl, LoadRefusesMissingAndMalformedFiles) {
    TempDir dir;
    core::TXMLCtrl xml;
    EXPECT_FALSE(xml.LoadFromFile(dir.path() + "missing.xml"));
    // Save fails after a failed load because there is no document or file to write.
    EXPECT_FALSE(xml.Save());
    core::TXMLCtrl bad;
    EXPECT_FALSE(bad.LoadFromFile(SourcePath("tests/fixtures/deploy/malformed.xml")));
}

TEST(TXMLCtrl, SelectionTakesTheFirstMatchAndBlankOrBadPathsNothing) {
    TempDir dir;
    WriteFile(dir.path() + "a.xml", "<r><i n=\"a\">1</i><i n=\"b\">2</i><i n=\"b\">3</i></r>");
    core::TXMLCtrl xml;
    ASSERT_TRUE(xml.LoadFromFile(dir.path() + "a.xml"));
    // The predicate matches two items, and the first in document order ("2") is returned.
    EXPECT_EQ(xml.NodeText(xml.SelectNode("r/i[@n=\"b\"]")), "2");
    core::TXMLNode root = xml.SelectNode("r");
    // Selecting relative to a node finds its first child i.
    EXPECT_EQ(xml.NodeText(xml.SelectNode(root, "i")), "1");
    // Blank, unparsable and unmatched paths give an empty node, which tests false; setting text
    // through an unmatched path fails.
    EXPECT_FALSE(xml.SelectNode("   "));
    EXPECT_FALSE(xml.SelectNode("r/i[@n="));
    EXPECT_FALSE(xml.SelectNode("r/none"));
    EXPECT_FALSE(xml.SetTextByPath("r/none", "x"));
}

TEST(TXMLCtrl, AttributesAreFoundWithoutRegardToCaseAndAddedOnRequest) {
    TempDir dir;
    WriteFile(dir.path() + "a.xml", kDoc);
    core::TXMLCtrl xml;
    ASSERT_TRUE(xml.LoadFromFile(dir.path() + "a.xml"));
    // "port" matches the existing "Port" attribute; the value changes but the stored name keeps
    // its capital letter.
    EXPECT_TRUE(xml.SetAttributeByPath("root/list/item", "port", "5223", false));
    // Without the add flag nothing is created; with it the attribute is added and appears in the
    // saved text, though both calls return false here.
    EXPECT_FALSE(xml.SetAttributeByPath("root/plain", "ip", "1.2.3.4", false));
    EXPECT_FALSE(xml.SetAttributeByPath("root/plain", "ip", "1.2.3.4", true));
    std::string saved = xml.SaveToText();
    EXPECT_NE(saved.find("<item Port=\"5223\">x</item>"), std::string::npos);
    EXPECT_NE(saved.find("<plain ip=\"1.2.3.4\"/>"), std::string::npos);
}

TEST(TXMLCtrl, CreatedElementsTakeTheirNamespaceAndIndentation) {
    TempDir dir;
    WriteFile(dir.path() + "a.xml", kDoc);
    core::TXMLCtrl xml;
    ASSERT_TRUE(xml.LoadFromFile(dir.path() + "a.xml"));
    core::TXMLNode list = xml.SelectNode("root/list");
    // A new child takes its siblings' indentation and CRLF; its namespace equals the inherited
    // default, so no xmlns is written.
    EXPECT_TRUE(xml.CreateElement(list, "item", "urn:a", "y", {"port", "2"}));
    // A child with no namespace inside a default-namespace parent gets xmlns=""; a one-entry
    // attribute list with no value adds no attribute.
    EXPECT_TRUE(xml.CreateElement(list, "item", "", "z", {"odd"}));
    core::TXMLNode root = xml.SelectNode("root");
    // A child in another namespace with no text is written self-closing with its own xmlns,
    // indented like the parent's other children.
    EXPECT_TRUE(xml.CreateElement(root, "extra", "urn:b", "", {}));
    std::string saved = xml.SaveToText();
    EXPECT_NE(saved.find("    <item Port=\"1\">x</item>\r\n    <item port=\"2\">y</item>\r\n"
                         "    <item xmlns=\"\">z</item>\r\n  </list>"),
              std::string::npos)
        << saved;
    EXPECT_NE(saved.find("  <plain/>\r\n  <extra xmlns=\"urn:b\"/>\r\n</root>"), std::string::npos) << saved;
    EXPECT_EQ(xml.ChildElements(list).size(), 3u);
    // Removing the first item also removes its attribute from the saved text.
    EXPECT_TRUE(xml.RemoveNode(xml.ChildElements(list)[0]));
    EXPECT_EQ(xml.SaveToText().find("Port=\"1\""), std::string::npos);
}

TEST(TXMLCtrl, ChineseCodePageDocumentsGetTheirOwnBytes) {
    TempDir dir;
    WriteFile(dir.path() + "g.xml",
              Gbk("<?xml version=\"1.0\" encoding=\"GB2312\"?>\n<r><a>旧</a><b>保留</b></r>\n"));
    core::TXMLCtrl xml;
    ASSERT_TRUE(xml.LoadFromFile(dir.path() + "g.xml"));
    EXPECT_EQ(xml.NodeText(xml.SelectNode("r/b")), "保留");
    // The new text is encoded back to GB2312 on save, while the declaration and the untouched
    // element stay byte-identical.
    ASSERT_TRUE(xml.SetTextByPath("r/a", "文件柜"));
    ASSERT_TRUE(xml.Save());
    EXPECT_EQ(ReadFile(dir.path() + "g.xml"),
              Gbk("<?xml version=\"1.0\" encoding=\"GB2312\"?>\n<r><a>文件柜</a><b>保留</b></r>\n"));
}

} // namespace
