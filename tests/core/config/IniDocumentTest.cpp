#include "core/config/IniDocument.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using core::IniDocument;
using testsupport::Gbk;

namespace {

IniDocument Doc(const std::string& utf8WithLf) {
    return IniDocument::FromBytes(Gbk(utf8WithLf));
}

} // namespace

TEST(IniDocument, ReadsWithTheProfileRules) {
    IniDocument doc = Doc("[DBConfig]\n"
                          "IP = 10.0.0.1 \n"
                          "ip=second\n"
                          "Quoted=\"a b\"\n"
                          "Single=' x '\n"
                          "Half=\"open\n"
                          "Eq=a=b\n"
                          "no equals sign here\n"
                          "Empty=\n"
                          "[dbconfig]\n"
                          "Other=1\n"
                          "[中文节]\n"
                          "名称=文件柜\n");
    struct Case {
        const char* section;
        const char* key;
        std::optional<std::string> expected;
    } cases[] = {
        {"DBConfig", "IP", "10.0.0.1"},      // blanks dropped, first match wins
        {"dbconfig", "ip", "10.0.0.1"},      // names without regard to case
        {"DBConfig", "Quoted", "a b"},       // a pair of quotes is removed
        {"DBConfig", "Single", " x "},       // single quotes too, the inner blanks stay
        {"DBConfig", "Half", "\"open"},      // an unpaired quote stays
        {"DBConfig", "Eq", "a=b"},           // everything after the first "="
        {"DBConfig", "Empty", ""},           // empty, not missing
        {"DBConfig", "Other", std::nullopt}, // only the first matching section is read
        {"DBConfig", "no equals sign here", std::nullopt},
        {"中文节", "名称", "文件柜"},
        {"Missing", "IP", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(doc.Value(c.section, c.key), c.expected) << c.section << "/" << c.key;
}

TEST(IniDocument, WritesInPlaceAtSectionEndAndAtFileEnd) {
    IniDocument doc = Doc("[a]\nx=1\ny=2\n\n[b]\nz=3\n");
    ASSERT_TRUE(doc.SetValue("A", "X", "10"));   // replaced in place, the file's spelling of the key kept
    ASSERT_TRUE(doc.SetValue("a", "new", "n"));  // after the last line of the section, before the blank
    ASSERT_TRUE(doc.SetValue("c", "k", "v"));    // new section at the end
    ASSERT_TRUE(doc.SetValue("b", "empty", "")); // stored as "empty="
    EXPECT_EQ(doc.ToBytes(), "[a]\r\nx=10\r\ny=2\r\nnew=n\r\n\r\n[b]\r\nz=3\r\nempty=\r\n[c]\r\nk=v\r\n");
}

TEST(IniDocument, StoresValuesUnchangedAndKeepsUntouchedBytes) {
    // An invalid GBK byte in another line must survive a write byte for byte.
    std::string raw = "[s]\r\nbad=\xFF\xFE\r\nkey=old\r\n";
    IniDocument doc = IniDocument::FromBytes(raw);
    ASSERT_TRUE(doc.SetValue("s", "key", "  \"引号\"  "));
    EXPECT_EQ(doc.ToBytes(), "[s]\r\nbad=\xFF\xFE\r\nkey=  \"" + Gbk("引号") + "\"  \r\n");
    EXPECT_EQ(doc.Value("s", "key"), "引号");
}

TEST(IniDocument, LfOnlyAndMissingFinalBreakAreRead) {
    IniDocument doc = IniDocument::FromBytes("[s]\nk=v");
    EXPECT_EQ(doc.Value("s", "k"), "v");
    EXPECT_EQ(doc.ToBytes(), "[s]\r\nk=v\r\n");
    EXPECT_EQ(IniDocument::FromBytes("").ToBytes(), "");
}

TEST(IniDocument, RefusesNamesAndValuesThatWouldBreakTheFile) {
    IniDocument doc = Doc("[s]\nk=v\n");
    std::string before = doc.ToBytes();
    EXPECT_FALSE(doc.SetValue("", "k", "v"));
    EXPECT_FALSE(doc.SetValue("s", "", "v"));
    EXPECT_FALSE(doc.SetValue("s", "k", "line\r\n[DBConfig]\r\nIP=evil"));
    EXPECT_FALSE(doc.SetValue("s", "a=b", "v"));
    EXPECT_FALSE(doc.SetValue("x]y", "k", "v"));
    EXPECT_EQ(doc.ToBytes(), before);
}

TEST(IniDocument, ListsKeysOfTheFirstMatchingSection) {
    IniDocument doc = Doc("[OEMConfig]\nProductName=P\n\nTelPhone=\n[OEMConfig]\nLate=1\n");
    EXPECT_EQ(doc.Keys("oemconfig"), (std::vector<std::string>{"ProductName", "TelPhone"}));
    EXPECT_TRUE(doc.Keys("none").empty());
}
