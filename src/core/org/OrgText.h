#pragma once
// Character-wise helpers for the organisation pages' UTF-8 texts: counting and cutting to a limit.

#include <cstddef>
#include <string>
#include <string_view>

namespace core {

// The number of characters (code points) of UTF-8 text.
size_t CharacterCount(std::string_view text);

// The first `count` characters of UTF-8 text.
std::string CutToCharacters(std::string_view text, size_t count);

// The text without leading and trailing blanks, tabs and line breaks.
std::string TrimSpace(std::string_view text);

} // namespace core
