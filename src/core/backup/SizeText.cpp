/*
 * Writes a byte count in the largest unit that does not exceed it, with an exact rounding done in
 * 128-bit integers.
 */
#include "core/backup/SizeText.h"

namespace core {

std::string SizeText(std::uint64_t bytes) {
    constexpr std::uint64_t kKB = 1024, kMB = kKB * 1024, kGB = kMB * 1024;
    if (bytes <= kKB)
        return std::to_string(bytes) + "B";
    std::uint64_t unit = bytes <= kMB ? kKB : bytes <= kGB ? kMB : kGB;
    const char* suffix = unit == kKB ? "KB" : unit == kMB ? "MB" : "GB";
    // Hundredths, exactly, rounded half to even.
    unsigned __int128 scaled = static_cast<unsigned __int128>(bytes) * 100;
    unsigned __int128 hundredths = scaled / unit;
    unsigned __int128 rest = scaled % unit;
    // Example with 1152 bytes: 115200 / 1024 gives 112 with rest 512, an exact half, and 112 is
    // even, so the text is "1.12KB"; 1536 gives "1.5KB".
    if (rest * 2 > unit || (rest * 2 == unit && hundredths % 2 == 1))
        ++hundredths;
    std::string text = std::to_string(static_cast<std::uint64_t>(hundredths / 100));
    unsigned fraction = static_cast<unsigned>(hundredths % 100);
    // A zero fraction is left out, and a trailing zero is dropped.
    if (fraction != 0) {
        text += '.';
        text += static_cast<char>('0' + fraction / 10);
        if (fraction % 10 != 0)
            text += static_cast<char>('0' + fraction % 10);
    }
    return text + suffix;
}

} // namespace core
