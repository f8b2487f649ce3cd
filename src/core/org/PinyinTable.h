#pragma once
// The constant pinyin tables: the syllables and the syllable of every GBK double-byte code.

namespace core::pinyin {

// 126 lead bytes (0x81-0xFE) times 191 trail bytes (0x40-0xFE).
inline constexpr int kCharacterCodes = 126 * 191;

// Number of syllables; kSyllables[1..kSyllableCount] are lower-case Latin letters (v for u-umlaut).
extern const int kSyllableCount;
extern const char* const kSyllables[];
// The syllable number of a code, index (lead - 0x81) * 191 + (trail - 0x40); 0 when it has none.
extern const unsigned short kCharacterSyllables[kCharacterCodes];

} // namespace core::pinyin
