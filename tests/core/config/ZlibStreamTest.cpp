/*
 * Tests the config stream helpers. Compression must give a standard zlib stream at level 9, byte
 * for byte the same as compress2. Decompression must undo it across block boundaries and reject
 * foreign, empty, truncated or checksum-damaged input. Line ends are normalised to CRLF and a
 * final break is added.
 */
#include "core/config/ZlibStream.h"

#include <gtest/gtest.h>
#include <random>
#include <zlib.h>

using core::CompressConfigStream;
using core::DecompressConfigStream;

TEST(ZlibStream, CompressesAtLevelNineInTheZlibFormat) {
    std::string text = core::NormaliseLineEnds("abc");
    EXPECT_EQ(text, "abc\r\n");
    std::string out;
    ASSERT_TRUE(CompressConfigStream(text, out));
    // A zlib stream has a two-byte header and a four-byte Adler-32 trailer, so a valid one is at
    // least six bytes long.
    ASSERT_GE(out.size(), 6u);
    EXPECT_EQ(static_cast<unsigned char>(out[0]), 0x78);
    EXPECT_EQ(static_cast<unsigned char>(out[1]), 0xDA); // best compression
    // Same bytes as zlib's own one-shot compression at level 9.
    std::string expected(compressBound(5), '\0');
    uLongf size = expected.size();
    ASSERT_EQ(compress2(reinterpret_cast<Bytef*>(expected.data()), &size,
                        reinterpret_cast<const Bytef*>(text.data()), text.size(), 9),
              Z_OK);
    expected.resize(size);
    EXPECT_EQ(out, expected);
    std::string back;
    ASSERT_TRUE(DecompressConfigStream(out, back));
    EXPECT_EQ(back, "abc\r\n");
}

TEST(ZlibStream, RoundTripsAcrossBlockBoundaries) {
    std::mt19937 rng(7);
    // Sizes just below, at and above the block size, plus several blocks with a remainder, cover
    // each way the last block can end; zero covers the empty stream.
    for (size_t size : {size_t(0), core::kZlibBlockSize - 1, core::kZlibBlockSize, core::kZlibBlockSize + 1,
                        3 * core::kZlibBlockSize + 17}) {
        std::string data(size, '\0');
        for (auto& c : data)
            c = static_cast<char>(rng() % 7 == 0 ? rng() : 'a' + rng() % 3);
        std::string packed;
        std::string unpacked;
        ASSERT_TRUE(CompressConfigStream(data, packed)) << size;
        ASSERT_TRUE(DecompressConfigStream(packed, unpacked)) << size;
        EXPECT_EQ(unpacked, data) << size;
    }
}

TEST(ZlibStream, RejectsForeignAndTruncatedData) {
    std::string out;
    EXPECT_FALSE(DecompressConfigStream("[OEMConfig]\r\nProductName=x\r\n", out));
    EXPECT_FALSE(DecompressConfigStream("", out));
    std::string packed;
    std::string text(100000, 'x');
    // Every thirteenth byte is changed so that the stream stays long enough to be cut in the
    // middle of its data.
    for (size_t i = 0; i < text.size(); i += 13)
        text[i] = static_cast<char>('a' + i % 26);
    ASSERT_TRUE(CompressConfigStream(text, packed));
    std::string partial;
    // Half a stream fails, yet the bytes already inflated are kept and must be a correct prefix of
    // the text.
    EXPECT_FALSE(DecompressConfigStream(packed.substr(0, packed.size() / 2), partial));
    EXPECT_LT(partial.size(), text.size());
    EXPECT_EQ(partial, text.substr(0, partial.size())); // what was inflated before the cut stays
    std::string damaged = packed;
    damaged[damaged.size() - 1] ^= 0x55; // Adler-32 trailer
    std::string ignored;
    EXPECT_FALSE(DecompressConfigStream(damaged, ignored));
}

TEST(ZlibStream, NormalisesLineEndsToCrLf) {
    EXPECT_EQ(core::NormaliseLineEnds("a\nb\r\nc"), "a\r\nb\r\nc\r\n");
    EXPECT_EQ(core::NormaliseLineEnds("a\r\n"), "a\r\n");
    EXPECT_EQ(core::NormaliseLineEnds(""), "");
}
