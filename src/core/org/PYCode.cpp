/*
 * Converts GBK text to pinyin letters one byte pair at a time, choosing the mapping by the lead
 * byte. Rows A2, A3 and A6 have their own mappings, and every other double-byte code is looked up
 * in the syllable tables. The flags choose initials or whole syllables, '?' for codes without a
 * reading, and whether other characters are kept. PinyinInitials converts UTF-8 to GBK first and
 * then runs this with no flags and no length limit.
 */
#include "core/org/PYCode.h"

#include "core/org/PinyinTable.h"
#include "platform/TextCodec.h"

#include <cctype>

namespace core {

namespace {

// Row 0xA2: the numbered symbols as their numbers ("" for the other codes of the row).
std::string NumberedSymbol(unsigned trail) {
    struct Range {
        unsigned first, last;
    };
    static const Range ranges[] = {{0xA1, 0xAA}, {0xB1, 0xC4}, {0xC5, 0xD8},
                                   {0xD9, 0xE2}, {0xE5, 0xEE}, {0xF1, 0xFC}};
    for (const Range& r : ranges)
        if (trail >= r.first && trail <= r.last)
            return std::to_string(trail - r.first + 1);
    return std::string();
}

// Row 0xA6: the Greek capitals (A1-B8) and small letters (C1-D8) as Latin letters.
std::string GreekLetter(unsigned trail) {
    static const char* const letters[] = {"A", "B", "G", "D", "E", "Z", "E", "TH", "I",  "K",  "L",  "M",
                                          "N", "X", "O", "P", "R", "S", "T", "U",  "PH", "KH", "PS", "O"};
    if (trail >= 0xA1 && trail <= 0xB8)
        return letters[trail - 0xA1];
    if (trail >= 0xC1 && trail <= 0xD8)
        return letters[trail - 0xC1];
    return std::string();
}

bool IsAsciiLetterOrDigit(unsigned c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

std::string UpperAscii(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

} // namespace

std::string GbkToPinyin(std::string_view gbk, int flags, int maxLength) {
    const bool full = flags & kPinyinFullSyllables;
    const bool mark = flags & kPinyinMarkUnknown;
    const bool keep = flags & kPinyinKeepOthers;
    std::string out;
    size_t i = 0;
    while (i < gbk.size()) {
        unsigned lead = static_cast<unsigned char>(gbk[i]);
        // Some bytes are taken alone: any byte below 0x81, a lead byte at the end of the text, and
        // a lead byte followed by a byte below 0x40. In the last case the following byte is read
        // on the next pass.
        bool single = lead < 0x81 || i + 1 >= gbk.size() || static_cast<unsigned char>(gbk[i + 1]) < 0x40;
        if (single) {
            if (IsAsciiLetterOrDigit(lead))
                out += static_cast<char>(std::toupper(static_cast<int>(lead)));
            else if (keep)
                out += static_cast<char>(lead);
            ++i;
            continue;
        }
        unsigned trail = static_cast<unsigned char>(gbk[i + 1]);
        i += 2;
        if (lead == 0xA2) {
            if (trail >= 0xA1)
                out += NumberedSymbol(trail);
            else if (mark)
                out += '?';
        } else if (lead == 0xA3) {
            if (trail >= 0x80) {
                // Maps the row onto ASCII by subtracting 0x80, so trail 0xC1 becomes 'A'. These
                // characters are added as they are, without upper-casing.
                unsigned c = trail - 0x80;
                if (IsAsciiLetterOrDigit(c) || keep)
                    out += static_cast<char>(c);
            }
        } else if (lead == 0xA6) {
            out += GreekLetter(trail);
        } else {
            // Worked index: lead 0x82 and trail 0x41 give 1 * 191 + 1 = 192.
            unsigned index = (lead - 0x81) * 191 + (trail - 0x40);
            // A trail of 0xFF, or an index past the table, counts as a code with no reading.
            unsigned number = trail <= 0xFE && index < static_cast<unsigned>(pinyin::kCharacterCodes)
                                  ? pinyin::kCharacterSyllables[index]
                                  : 0;
            if (number == 0 || number > static_cast<unsigned>(pinyin::kSyllableCount)) {
                if (mark)
                    out += '?';
            } else {
                std::string syllable = pinyin::kSyllables[number];
                // Whole syllables are cut to six letters.
                out += full ? UpperAscii(syllable.substr(0, 6)) : UpperAscii(syllable.substr(0, 1));
            }
        }
    }
    // The limit applies to the finished output, so a whole syllable can be cut off in the middle.
    if (maxLength > 0 && out.size() > static_cast<size_t>(maxLength))
        out.resize(static_cast<size_t>(maxLength));
    return out;
}

std::string PinyinInitials(std::string_view utf8) {
    return GbkToPinyin(platform::Utf8ToGbk(utf8), 0, 0);
}

} // namespace core
