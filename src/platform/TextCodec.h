#pragma once
// Conversion between the program's UTF-8 text and the GBK bytes of the suite's files.

#include <string>
#include <string_view>

namespace platform {

// GBK bytes to UTF-8. A byte sequence that is not valid GBK becomes U+FFFD; the rest is converted.
std::string GbkToUtf8(std::string_view gbk);

// UTF-8 text to GBK bytes. A character without a GBK form, or invalid UTF-8, becomes '?'.
std::string Utf8ToGbk(std::string_view utf8);

// True when the bytes are entirely valid GBK (ASCII included).
bool IsValidGbk(std::string_view bytes);

} // namespace platform
