/*
 * Counts, cuts and trims UTF-8 text one byte at a time. A byte starts a code point unless it is a
 * continuation byte, so the text is never decoded or validated.
 */
#include "core/org/OrgText.h"

namespace core {

namespace {

bool StartsCharacter(char c) {
    // Continuation bytes have the form 10xxxxxx. Every other byte, ASCII included, counts as the
    // start of a character.
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
}

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

} // namespace

size_t CharacterCount(std::string_view text) {
    size_t count = 0;
    for (char c : text)
        if (StartsCharacter(c))
            ++count;
    return count;
}

std::string CutToCharacters(std::string_view text, size_t count) {
    size_t seen = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (StartsCharacter(text[i])) {
            // Returns at the start byte of character count+1, so the trailing bytes of a character
            // are never split. For example, "张三abc" cut to 2 returns its first six bytes, "张三".
            if (seen == count)
                return std::string(text.substr(0, i));
            ++seen;
        }
    }
    return std::string(text);
}

std::string TrimSpace(std::string_view text) {
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && IsSpace(text[begin]))
        ++begin;
    while (end > begin && IsSpace(text[end - 1]))
        --end;
    return std::string(text.substr(begin, end - begin));
}

} // namespace core
