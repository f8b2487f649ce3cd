/*
 * Checks two helpers. MD5 gives the lowercase hex digest of the text's GBK bytes. DecompressStream
 * inflates a stream made by CompressConfigStream, passes plain text through unchanged and fails on
 * anything else.
 */
#include "core/app/SuiteCommon.h"
#include "core/config/ZlibStream.h"

#include <gtest/gtest.h>

using core::DecompressStream;
using core::MD5;

TEST(SuiteCommon, MD5MatchesTheDigestOfTheGbkBytes) {
    struct Case {
        const char* text;
        const char* digest;
    } cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"tulip482", "a97d9fc4d57ece4a09da22c270484360"},
        // "中文" is D6 D0 CE C4 in GBK; MySQL's md5() of those bytes.
        {"中文", "bcce109775e8e1972e9f5fcda3e12895"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MD5(c.text), c.digest) << c.text;
}

TEST(SuiteCommon, DecompressStreamAcceptsZlibAndPlainText) {
    std::string ini = "[OEMConfig]\r\nProductName=X\r\n";
    std::string packed;
    ASSERT_TRUE(core::CompressConfigStream(ini, packed));
    std::string out;
    ASSERT_TRUE(DecompressStream(packed, out));
    EXPECT_EQ(out, ini);
    out.clear();
    // Plain text is accepted as it stands, so an uncompressed configuration reads the same as a
    // packed one.
    ASSERT_TRUE(DecompressStream(ini, out));
    EXPECT_EQ(out, ini);
}

TEST(SuiteCommon, DecompressStreamRejectsOtherData) {
    std::string packed;
    ASSERT_TRUE(core::CompressConfigStream(std::string(5000, 'q'), packed));
    // A foreign binary header, a stream cut in half and empty input must each fail rather than
    // give partial output.
    for (const std::string& bad :
         {std::string("\x89PNG\r\n\x1a\n\0\0", 10), packed.substr(0, packed.size() / 2), std::string()}) {
        std::string out;
        EXPECT_FALSE(DecompressStream(bad, out));
    }
}
