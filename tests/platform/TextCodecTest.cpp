#include "platform/TextCodec.h"

#include <gtest/gtest.h>

using platform::GbkToUtf8;
using platform::IsValidGbk;
using platform::Utf8ToGbk;

TEST(TextCodec, ChineseRoundTripsThroughGbk) {
    const std::string text = "Velto服务器管理中心：文件柜";
    std::string gbk = Utf8ToGbk(text);
    EXPECT_EQ(gbk.substr(0, 9), "Velto\xB7\xFE\xCE\xF1"); // 服务 in GBK
    EXPECT_EQ(GbkToUtf8(gbk), text);
    EXPECT_TRUE(IsValidGbk(gbk));
}

TEST(TextCodec, InvalidGbkBytesAreReplacedAndTheRestKept) {
    // 0x80 alone and a lead byte cut off at the end are not GBK.
    std::string bytes = std::string("a\xFF") + "b" + Utf8ToGbk("中") + "\x81";
    EXPECT_FALSE(IsValidGbk(bytes));
    EXPECT_EQ(GbkToUtf8(bytes), "a\xEF\xBF\xBD"
                                "b中\xEF\xBF\xBD");
}

TEST(TextCodec, CharactersWithoutGbkFormBecomeQuestionMarks) {
    // An emoji has no GBK form; invalid UTF-8 is replaced byte by byte; the text around survives.
    EXPECT_EQ(Utf8ToGbk("x\xF0\x9F\x98\x80y"), "x?y");
    EXPECT_EQ(Utf8ToGbk("x\xC3(y"), "x?(y");
}

TEST(TextCodec, AsciiAndEmptyPassUnchanged) {
    EXPECT_EQ(GbkToUtf8(""), "");
    EXPECT_EQ(Utf8ToGbk("key=value\r\n"), "key=value\r\n");
}
