#pragma once
// The pinyin converter: the romanised reading of GBK text, as initials or whole syllables.

#include <string>
#include <string_view>

namespace core {

// Flags of GbkToPinyin.
inline constexpr int kPinyinFullSyllables = 1; // whole syllables instead of initials
inline constexpr int kPinyinMarkUnknown = 2;   // "?" for a character without a reading
inline constexpr int kPinyinKeepOthers = 4;    // keep characters that are not letters or digits

// Walks GBK bytes: ASCII letters and digits upper-cased, Chinese characters as the upper-case first
// letter of their syllable (or the whole syllable), numbered symbols as their numbers, Greek letters
// as Latin letters, full-width letters and digits as themselves. A maxLength above 0 cuts the result.
std::string GbkToPinyin(std::string_view gbk, int flags, int maxLength);

// The pinyin initials of UTF-8 text ("张三" -> "ZS", "Tom王" -> "TOMW", "李-2" -> "L2").
std::string PinyinInitials(std::string_view utf8);

} // namespace core
