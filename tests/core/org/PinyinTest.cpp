#include "core/org/PYCode.h"
#include "core/org/PinyinTable.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace core;
using testsupport::Gbk;

TEST(Pinyin, InitialsOfNamesMixedWithLettersAndDigits) {
    struct Case {
        const char* text;
        const char* initials;
    } cases[] = {
        {"张三", "ZS"},          {"Tom王", "TOMW"},      {"李-2", "L2"},
        {"系统管理员", "XTGLY"}, {"赵磊 abc", "ZLABC"},  {"", ""},
        {"王芳!?", "WF"},        {"刘洋2026", "LY2026"}, {"绿女", "LN"},
        {"中文ｗｅｂ", "ZWweb"}, // full-width letters keep their case
    };
    for (const auto& c : cases)
        EXPECT_EQ(PinyinInitials(c.text), c.initials) << c.text;
}

TEST(Pinyin, FullSyllablesOfTheFixedReadings) {
    struct Case {
        const char* character;
        const char* syllable;
    } cases[] = {{"中", "ZHONG"}, {"文", "WEN"},  {"张", "ZHANG"}, {"王", "WANG"}, {"李", "LI"},
                 {"赵", "ZHAO"},  {"钱", "QIAN"}, {"孙", "SUN"},   {"管", "GUAN"}, {"理", "LI"},
                 {"员", "YUAN"},  {"一", "YI"},   {"百", "BAI"},   {"行", "HANG"}, {"长", "ZHANG"},
                 {"重", "ZHONG"}, {"乐", "LE"},   {"单", "DAN"},   {"曾", "CENG"}, {"查", "CHA"},
                 {"沈", "SHEN"},  {"绿", "LV"},   {"女", "NV"}};
    for (const auto& c : cases)
        EXPECT_EQ(GbkToPinyin(Gbk(c.character), kPinyinFullSyllables, 0), c.syllable) << c.character;
}

TEST(Pinyin, NumberedSymbolsBecomeTheirNumbers) {
    struct Case {
        const char* bytes;
        const char* text;
    } cases[] = {
        {"\xA2\xA1", "1"}, {"\xA2\xAA", "10"}, // small roman numerals
        {"\xA2\xB1", "1"}, {"\xA2\xC4", "20"}, // numbers with a full stop
        {"\xA2\xC5", "1"}, {"\xA2\xD8", "20"}, // parenthesised numbers
        {"\xA2\xD9", "1"}, {"\xA2\xE2", "10"}, // circled numbers
        {"\xA2\xE5", "1"}, {"\xA2\xEE", "10"}, // parenthesised ideographs
        {"\xA2\xF1", "1"}, {"\xA2\xFC", "12"}, // roman numerals
        {"\xA2\xE3", ""},  {"\xA2\xFE", ""},   // other codes of the row
    };
    for (const auto& c : cases)
        EXPECT_EQ(GbkToPinyin(c.bytes, 0, 0), c.text) << c.text;
}

TEST(Pinyin, GreekLettersBecomeLatinLetters) {
    EXPECT_EQ(GbkToPinyin(Gbk("ΑΒΓΔ"), 0, 0), "ABGD");
    EXPECT_EQ(GbkToPinyin(Gbk("θφχψω"), 0, 0), "THPHKHPSO");
    // A code of the row outside the Greek letters adds nothing.
    EXPECT_EQ(GbkToPinyin("\xA6\xB9\xA6\xE0", 0, 0), "");
    EXPECT_EQ(PinyinInitials("李\xEF\xB8\xB5"), "L"); // U+FE35 lies in that row
}

TEST(Pinyin, FlagsMarkUnknownCharactersKeepOthersAndTheLengthCuts) {
    std::string text = Gbk("张、三-x");
    EXPECT_EQ(GbkToPinyin(text, 0, 0), "ZSX");
    EXPECT_EQ(GbkToPinyin(text, kPinyinMarkUnknown, 0), "Z?SX");
    EXPECT_EQ(GbkToPinyin(text, kPinyinKeepOthers, 0), "ZS-X");
    EXPECT_EQ(GbkToPinyin(text, kPinyinFullSyllables | kPinyinMarkUnknown, 0), "ZHANG?SANX");
    EXPECT_EQ(GbkToPinyin(text, kPinyinFullSyllables, 4), "ZHAN");
    // Row 0xA2 below its symbols counts as unknown.
    EXPECT_EQ(GbkToPinyin("\xA2\xA0", kPinyinMarkUnknown, 0), "?");
    EXPECT_EQ(GbkToPinyin("\xA2\xA0", 0, 0), "");
}

TEST(Pinyin, ALeadByteWithoutATrailIsOneCharacter) {
    // A lead byte at the end, or followed by a byte below 0x40, is taken alone.
    EXPECT_EQ(GbkToPinyin("a\xD5", 0, 0), "A");
    EXPECT_EQ(GbkToPinyin("\xD5"
                          "1b",
                          0, 0),
              "1B");
    EXPECT_EQ(GbkToPinyin("\xD5"
                          "1",
                          kPinyinKeepOthers, 0),
              "\xD5"
              "1");
    // A trail byte 0xFF is outside the table: no reading.
    EXPECT_EQ(GbkToPinyin("\xB0\xFF", kPinyinMarkUnknown, 0), "?");
}

TEST(Pinyin, EveryCommonCharacterHasAReading) {
    // The GB2312 characters (rows B0-F7, trails A1-FE; row D7 ends at F9) all have a syllable.
    int missing = 0;
    for (unsigned lead = 0xB0; lead <= 0xF7; ++lead) {
        unsigned lastTrail = lead == 0xD7 ? 0xF9 : 0xFE;
        for (unsigned trail = 0xA1; trail <= lastTrail; ++trail) {
            const char bytes[] = {static_cast<char>(lead), static_cast<char>(trail), 0};
            if (GbkToPinyin(bytes, kPinyinMarkUnknown, 0) == "?")
                ++missing;
        }
    }
    EXPECT_EQ(missing, 0);
    int withReading = 0;
    for (int i = 0; i < pinyin::kCharacterCodes; ++i)
        if (pinyin::kCharacterSyllables[i] != 0)
            ++withReading;
    EXPECT_GT(withReading, 20700);
    EXPECT_EQ(pinyin::kSyllables[0], std::string());
}
